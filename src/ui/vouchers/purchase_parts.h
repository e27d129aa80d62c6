#pragma once

// The boxes of the purchase window, built apart from its behaviour: the header group, the
// charges group and the grid's column table.

#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "ui/forms/grid_editor.h"
#include "vouchers/purchase.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace quill::ui {

class GridTotalsBar;

// Grid columns of the purchase lines.
namespace purchase_col {
enum : int {
    Code_It,
    Code_Gard,
    Code_Grad,
    Garden,
    Grade,
    Invoice,
    Pkg,
    Kg,
    TotalKg,
    Short,
    Net,
    Rate,
    Amount,
    Count
};
}  // namespace purchase_col

struct PurchaseHeaderBoxes {
    QGroupBox* box = nullptr;
    QLineEdit* txt_Vchno = nullptr;  // hidden: the internal serial
    QLineEdit* txt_Vch = nullptr;
    QDateEdit* dtp_Vch_Date = nullptr;
    QLineEdit* TxtPbill_No = nullptr;
    QLineEdit* Num_Ac_Code = nullptr;
    QLabel* Lbl_AcName = nullptr;
    QLineEdit* txt_Chl_No = nullptr;
    QDateEdit* dtp_Chl_Date = nullptr;
    QLineEdit* txt_Lr_No = nullptr;
    QDateEdit* dtp_Lr_Date = nullptr;
    QLineEdit* Num_Pr_Code = nullptr;
    QLabel* Lbl_PrName = nullptr;
    QComboBox* cmb_Category = nullptr;
    QLineEdit* Num_Duedays = nullptr;
    QDateEdit* dtp_Rec_Date = nullptr;  // due date, shown only
    QLineEdit* txt_Transport = nullptr;
};
PurchaseHeaderBoxes buildPurchaseHeader(QWidget* parent);

struct PurchaseChargeBoxes {
    QGroupBox* box = nullptr;
    std::array<QLineEdit*, vouchers::kPurchaseChargeCount> desc{};    // txt_Oth_Desc1..5
    std::array<QLineEdit*, vouchers::kPurchaseChargeCount> amount{};  // TxtOth_Amt1..5
    QLineEdit* TxtRound = nullptr;
    QLabel* Lbl_TotAmt = nullptr;  // beside "Total Amount"
};
PurchaseChargeBoxes buildPurchaseCharges(QWidget* parent);

// The columns of a lot grid, one definition for the purchase grid (the clerk types a new lot:
// garden, grade, invoice, pkg, kg, short and rate) and the sales grid (a stored lot chosen by its
// item code: pkg, short and rate typed; the lot's pending chests hidden at the end). Both: the
// hidden item, garden and grade codes, then garden, grade, invoice, pkg, kg, total kg, short,
// net, rate and amount.
enum class LotGrid { Purchase, Sales };
struct LotChecks {
    GridColumn::Check garden = {};    // purchase
    GridColumn::Check grade = {};     // purchase
    GridColumn::Check itemCode = {};  // sales
    GridColumn::Check pkg = {};       // sales
};
std::vector<GridColumn> lotGridColumns(LotGrid grid, LotChecks checks);

// The checks the window hands to the garden and grade columns.
std::vector<GridColumn> purchaseGridColumns(GridColumn::Check garden, GridColumn::Check grade);

// One sum under a lot grid: its column, its label's name, the widest text it shows and where
// the label goes.
struct LotSum {
    int column;
    QString name;
    QString widest;
    QLabel** label;
};
// The lot grid of a voucher that brings in new lots (purchase, consignment): its columns, the
// totals worked out on every change, `rowsShown` rows high, and the strip of sums between the
// table and the buttons: "Total :" under the invoice, a plain sum under each column of `sums`.
GridTotalsBar* setUpLotGrid(GridEditor* grid, std::vector<GridColumn> columns,
                            std::function<void()> totals, int rowsShown,
                            const std::vector<LotSum>& sums);

// The cells of a stored lot's row up to "Total Kg" (worked-out cells "0" until the totals).
QStringList lotRowStart(qint64 Code_It, qint64 Code_Gard, qint64 Code_Grad, const QString& garden,
                        const QString& grade, const QString& invoice, int pkg, data::Money kg);

// Width the grid needs to show every visible column without a horizontal scroll bar.
int purchaseGridWidth(const QTableWidget* table);

}  // namespace quill::ui
