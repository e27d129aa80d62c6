#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "data/database.h"
#include "data/money.h"
#include "vouchers/sales_bill.h"

namespace quill::vouchers {

// A lot with chests still unsold, as the item lookup of the sales bill lists it.
struct PendingLot {
    int Co_Code = 0;
    qint64 Code_It = 0;
    QString It_Code;
    qint64 Code_Gard = 0;
    QString Gard_Code;
    QString Gard_Name;
    qint64 Code_Grad = 0;
    QString Grad_Code;
    QString Grad_Name;
    QString Invoice;
    data::Money Per_Chest;
    int Tot_Qty = 0;       // chests taken in
    int Tot_Sal_Qty = 0;   // chests gone out, counting the bill being entered
    int Pend_Qty = 0;      // Tot_Qty - Tot_Sal_Qty
    data::Money ShortQty;  // shortage kg not yet charged
    int Category = 0;  // the lot's Item_Mast category (0 consignment, 1 "R.D", 2 "O.G.S", 3 other)

    // The grid line a chosen lot starts (codes, names, invoice, kg, Pending, and the lot's
    // remaining shortage when it is above 0).
    SalesLine toLine() const;
};

// Chests (and shortage) of one lot taken by a bill.
struct LotTaken {
    qint64 Code_It = 0;
    int chests = 0;
    data::Money shortKg;
};

// The lots of a bill's lines.
std::vector<LotTaken> lotsTaken(const std::vector<SalesLine>& lines);

// The stock of a lot is read from Pending_Item, which counts every stored Sales_Detl row as
// sold. A bill being entered is not stored yet: its own lines (onBill) are counted as sold
// here, and in Change mode the stored bill's own lines (storedBill) count as pending again,
// because the save replaces them. Nothing is written to the database for this.
struct BillInHand {
    std::vector<LotTaken> onBill;
    std::vector<LotTaken> storedBill;
};

// The pending lots of a company for a bill of `category`: lots held on consignment
// (Category 0) for a Consignment bill, the house's own lots (Category <> 0) for any other;
// only lots with chests pending, ordered by It_Code.
std::vector<PendingLot> pendingLots(data::Database& db, int coCode, SalesCategory category,
                                    const BillInHand& bill = {});

// One of those lots by its It_Code (compared without regard to case).
std::optional<PendingLot> findPendingLot(data::Database& db, int coCode, SalesCategory category,
                                         const QString& itCode, const BillInHand& bill = {});

// One of those lots by its code (Code_It).
std::optional<PendingLot> findPendingLotByCode(data::Database& db, int coCode,
                                               SalesCategory category, qint64 codeIt,
                                               const BillInHand& bill = {});

// Whether any lot of the category is pending ("No Record Found" when none).
bool hasPendingLots(data::Database& db, int coCode, SalesCategory category);

// The lines of a stored bill as taken lots (what Change counts as pending again).
std::vector<LotTaken> storedBillLots(data::Database& db, int coCode, const QString& coYear,
                                     qint64 billNo);

// The Pkg check of a line: 0 is refused ("Pkg Cannot Be Empty"), and so are more chests
// than the line's pending chests.
std::optional<data::Refusal> checkChests(int pkg, int pending, int line = -1);

}  // namespace quill::vouchers
