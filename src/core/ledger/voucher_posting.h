#pragma once

#include <vector>

#include "data/database.h"
#include "data/money.h"
#include "ledger/monthly_totals.h"
#include "ledger/posting.h"

namespace quill::ledger {

// The ledger rows of one voucher, gathered and then written together: its own rows (a party,
// a broker, a consignor) and its shares of the monthly total rows. post() refuses a voucher
// whose debits and credits differ and writes nothing then.
//
//   VoucherPosting posting;
//   posting.row(partyRow);                          // Sign says the side
//   posting.monthly(purchaseTotal, v.Tot_Amt);      // the side of the total row
//   posting.post(db);                               // throws data::Refused when unbalanced
class VoucherPosting {
  public:
    void row(const PostingRow& row);
    // A share of a monthly total row: `amount` is added to the row on the side t.Sign says.
    void monthly(const MonthlyTotal& total, data::Money amount);

    data::Money debits() const;
    data::Money credits() const;
    bool balanced() const { return debits() == credits(); }

    // Writes every row; refuses (data::Refused, "Debit And Credit Are Not Equal") when the
    // voucher does not balance, before anything is written.
    void post(data::Database& db) const;

  private:
    struct Share {
        MonthlyTotal total;
        data::Money amount;
    };
    std::vector<PostingRow> m_rows;
    std::vector<Share> m_shares;
};

}  // namespace quill::ledger
