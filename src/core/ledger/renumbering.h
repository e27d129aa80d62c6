#pragma once

// Renumbering: the vouchers of chosen kinds of one company and year get fresh, gap-free shown
// numbers (Vch "00001", "00002", ...) in the order of their dates and internal numbers. The
// internal numbers (Vch_No, Bill_No) do not change; the ledger rows of a renumbered voucher
// take its new number; a journal, bank or cash voucher keeps one number for all its lines.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "data/database.h"

namespace quill::ledger {

enum class RenumberKind {
    BankReceipt,
    BankPayment,
    CashReceipt,
    CashPayment,
    JournalVoucher,
    Purchase,
    PurchaseReturn,
    SalesReturn,
    Consignment,
    StockDamage,
};

namespace renumbering_texts {
inline const QString kStarts = QStringLiteral("Vouchar Renumbaring Starts....");
inline const QString kDoneBox = QStringLiteral("Renumbering Completed Successfully.");
inline const QString kDoneTitle = QStringLiteral("Renumbaring Vouchers");
inline const QString kDoneLabel = QStringLiteral("Renumbering Completed Successfully....");
inline const QString kCancel = QStringLiteral("Voucher Renumbring Cancel");
}  // namespace renumbering_texts

// The kinds as the panel lists them (check box captions), in panel order.
struct RenumberKindInfo {
    RenumberKind kind;
    QString caption;     // "Bank Receipt", ...
    QString startLabel;  // "Purchase Renumbaring Starts...."
    QString endLabel;    // "Purchase Renumbering Complete..."
};
const std::vector<RenumberKindInfo>& renumberKinds();

// Called with the label to show and the progress of the kind under way (n of count).
using RenumberProgress = std::function<void(const QString& label, int n, int count)>;

struct RenumberOutcome {
    int vouchers = 0;  // vouchers renumbered, all kinds together
};

// Renumbers the ticked kinds of company `coCode`, year `coYear`, in one transaction that has the
// books to itself (kinds run in the order Journal, Purchase, Purchase Return, Sales Return, Stock
// Damage, then bank and cash receipts and payments and consignments). Throws data::DbError; the
// books are unchanged then.
RenumberOutcome renumberVouchers(data::Database& db, int coCode, const QString& coYear,
                                 const std::vector<RenumberKind>& kinds,
                                 const RenumberProgress& progress = {});

}  // namespace quill::ledger
