/*
 * Gathers a voucher's ledger rows and its shares of monthly total rows in memory. Nothing reaches
 * the database until post(), which checks that both sides are equal and then writes the rows
 * before the shares.
 */
#include "ledger/voucher_posting.h"

#include "data/refusal.h"

namespace quill::ledger {

using data::Money;

void VoucherPosting::row(const PostingRow& row) { m_rows.push_back(row); }

void VoucherPosting::monthly(const MonthlyTotal& total, Money amount) {
    // A zero share is dropped, so it adds to neither side and causes no update of its total row.
    if (!amount.isZero()) m_shares.push_back({total, amount});
}

Money VoucherPosting::debits() const {
    // Any sign other than kCredit counts as a debit, both here and for the shares below.
    Money sum;
    for (const PostingRow& r : m_rows)
        if (r.Sign != kCredit) sum += r.Amt;
    for (const Share& s : m_shares)
        if (s.total.Sign != kCredit) sum += s.amount;
    return sum;
}

Money VoucherPosting::credits() const {
    Money sum;
    for (const PostingRow& r : m_rows)
        if (r.Sign == kCredit) sum += r.Amt;
    for (const Share& s : m_shares)
        if (s.total.Sign == kCredit) sum += s.amount;
    return sum;
}

void VoucherPosting::post(data::Database& db) const {
    if (!balanced())
        data::refuse(data::Refusal::of(data::Refusal::Kind::Invalid,
                                       "Debit And Credit Are Not Equal (Debit " +
                                           debits().toString(2) + ", Credit " +
                                           credits().toString(2) + ")"));
    insertPostings(db, m_rows);
    for (const Share& s : m_shares) addToMonthlyTotal(db, s.total, s.amount);
}

}  // namespace quill::ledger
