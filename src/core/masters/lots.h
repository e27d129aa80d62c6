#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "data/database.h"
#include "data/money.h"
#include "masters/outcome.h"

namespace quill::masters {

// Item_Mast: a lot of one company, with the names FrmItem shows beside the codes.
struct Lot {
    int Co_Code = 0;
    qint64 Code_It = 0;
    QString It_Code;
    qint64 Code_Gard = 0;
    qint64 Code_Grad = 0;
    QString Invoice;
    data::Money Per_Chest;
    QString PCo_Year;
    qint64 PVch_No = 0;
    QDate PVch_Date;
    data::Money Rate;
    data::Money Eff_Rate;
    data::Money Eff_Srate;
    std::optional<qint64> Op_Chest;
    std::optional<data::Money> OP_Short;
    std::optional<data::Money> Op_Stock;
    std::optional<data::Money> Op_Val;
    int Flag = 0;
    std::optional<int> Category;  // 0 "Consignment", 1 "R.D", 2 "O.G.S", 3 "Other"
    qint64 Sl_Code = 0;
    qint64 Pr_Code = 0;
    // Shown beside the codes.
    QString Gard_Code, Gard_Name, Grad_Code, Grad_Name, Sl_Name, Pr_Name;
};

// What FrmItem's boxes hold on Save. An opening figure left empty is not written.
struct LotEntry {
    qint64 Code_It = 0;                   // proposed (Add) or shown (Change)
    QString gardenShortName;              // TxtGCode
    QString gradeCode;                    // TxtGRCode
    QString Invoice;                      // TxtInvoiceNo
    data::Money Per_Chest;                // TxtPChest
    qint64 PVch_No = 0;                   // TxtPVNo
    QDate PVch_Date;                      // DVch_Date
    data::Money Rate;                     // TxtMRate
    std::optional<qint64> Op_Chest;       // TxtOSChest
    std::optional<data::Money> OP_Short;  // TxtOShort
    std::optional<data::Money> Op_Stock;  // TxtOSKg
    std::optional<data::Money> Op_Val;    // TxtOValue
    int Category = -1;                    // CmbCategory list index, -1 none chosen
    qint64 Sl_Code = 0;                   // TxtSACode
    qint64 Pr_Code = 0;                   // TxtPACode
};

namespace lot_texts {
inline const QString kCaption = QStringLiteral("Item Master");
inline const QString kGardenEmpty = QStringLiteral("Garden Code Can't Empty");
inline const QString kGradeEmpty = QStringLiteral("Grade Code Can't Empty");
inline const QString kInvoiceEmpty = QStringLiteral("Invoice Number Can't Empty or Zero");
inline const QString kPerChestEmpty = QStringLiteral("Per Chest Can't Empty");
inline const QString kVoucherNoEmpty = QStringLiteral("Purchase Voucher Number Can't Empty");
inline const QString kVoucherDateEmpty = QStringLiteral("Purchase Voucher Date Can't Empty");
inline const QString kCategoryEmpty = QStringLiteral("Category Can't Empty");
inline const QString kSalesAccountEmpty = QStringLiteral("Sales A/C Code Can't Empty");
inline const QString kPurchaseAccountEmpty = QStringLiteral("Purchase A/C Code Can't Empty");
inline const QString kEnterInvoice = QStringLiteral("Enter Invoice No");
inline const QString kEnterPerChest = QStringLiteral("Enter Per Chest");
inline const QString kEnterVoucherNo = QStringLiteral("Enter Purchase Voucher No");
inline const QString kNotFound = QStringLiteral("Your Item Code Is Not Found");
inline const QString kRenumberSubject = QStringLiteral("Item Code");
inline const QString kConfirmDelete = QStringLiteral("Do You Want To Delete From This Item");
inline const QString kDeleteRefused = QStringLiteral("You can not Delete this Record..........");
inline const QString kDeleteRefusedTitle = QStringLiteral("Grade Master");
}  // namespace lot_texts

// "Consignment", "R.D", "O.G.S", "Other".
const QStringList& lotCategoryNames();

// It_Code: garden short name + "-" + grade code + "-" + invoice + "-" + per chest ("#####0.0").
QString lotCodeLabel(const QString& gardenShortName, const QString& gradeCode,
                     const QString& invoice, data::Money perChest);

// Codes of the company's lots in browsing order, and one lot with its names.
std::vector<qint64> lotCodes(data::Database& db, int coCode);
std::optional<Lot> loadLot(data::Database& db, int coCode, qint64 codeIt);
qint64 proposeLotCode(data::Database& db, int coCode);  // Max_code over the company's lots

// The checks of Save in their order; the first fault with its text and box.
Outcome checkLot(data::Database& db, const LotEntry& entry);

// Save in one transaction: the checks, then Add (from the proposed code, moving on while
// the company has it, with the notice "Your Item Code is Entered By Other User" CR "Now
// Your Code is Changed as " + code; Flag 0) or Change ("Your Item Code Is Not Found" when
// gone). PCo_Year is the current year.
Outcome saveLot(data::Database& db, int coCode, const QString& coYear, Mode mode,
                const LotEntry& entry);

// Delete; a lot that vouchers use: "You can not Delete this Record..........".
Outcome deleteLot(data::Database& db, int coCode, qint64 codeIt);

// The stock panel: chests and kg in, out and in hand.
struct LotStock {
    qint64 inwardChests = 0;
    qint64 outwardChests = 0;
    qint64 closingChests = 0;
    data::Money inwardKg;   // one decimal
    data::Money outwardKg;  // as shown: the inward kg when all chests went out
    data::Money closingKg;  // 0 when no chest is left
    QString inwardKgText() const { return inwardKg.toString(1); }
    QString outwardKgText() const { return outwardKg.toString(1); }
    QString closingKgText() const { return closingKg.toString(1); }
};

// kg of a side = chests x per chest - shortage, rounded to one decimal.
LotStock computeLotStock(qint64 inwardChests, qint64 outwardChests, data::Money inwardShort,
                         data::Money outwardShort, data::Money perChest);
// The panel of one lot, from its stock balance (Stok_Bal).
LotStock lotStock(data::Database& db, int coCode, qint64 codeIt);

}  // namespace quill::masters
