#pragma once

// The boxes of the sales window, built apart from its behaviour: the header, the charges,
// the brokerage and the bill amount groups; and the lot grid the sales window shares with the
// stock vouchers (sales return, purchase return, stock damage): its columns, lines, totals
// strip and the lots it looks up. The lot grid's columns are defined once with the purchase
// grid's (purchase_parts.h).

#include "ui/forms/lookup.h"
#include "ui/vouchers/purchase_parts.h"
#include "vouchers/sales_bill.h"
#include "vouchers/sales_totals.h"

namespace quill::ui {

// Grid columns of the sales lines.
struct SalesColumns {
    enum Column {
        ColCodeIt = 0,
        ColCodeGard = 1,
        ColCodeGrad = 2,
        ColItemCode = 3,
        ColGarden = 4,
        ColGrade = 5,
        ColInvoice = 6,
        ColPkg = 7,
        ColKg = 8,
        ColTotalKg = 9,
        ColShort = 10,
        ColNet = 11,
        ColRate = 12,
        ColAmount = 13,
        ColPending = 14,
        ColumnCount = 15
    };
};

struct SalesHeaderBoxes {
    QGroupBox* box = nullptr;
    QLineEdit* Txt_BillNo = nullptr;  // hidden: the internal serial
    QLineEdit* txt_Vch = nullptr;
    QDateEdit* dtp_Bill_Date = nullptr;
    QLineEdit* Num_Ac_Code = nullptr;
    QLabel* Lbl_Ac_Name = nullptr;
    QComboBox* cmb_Category = nullptr;
    QLineEdit* txt_Chl_No = nullptr;
    QLineEdit* dtp_Chl_Date = nullptr;  // typed dates
    QLineEdit* txt_Lr_No = nullptr;
    QLineEdit* dtp_Lr_Date = nullptr;
    QLineEdit* Num_Duedays = nullptr;
    QLineEdit* dtp_Rec_Date = nullptr;  // due date, shown only
    QLineEdit* txt_Transport = nullptr;
    QLineEdit* Num_Sl_Code = nullptr;
    QLabel* Lbl_Sl_Name = nullptr;
};
SalesHeaderBoxes buildSalesHeader(QWidget* parent);
// The bill's header shown in the boxes (not the names nor the due date), and taken back.
void showSalesHeader(const SalesHeaderBoxes& h, const vouchers::SalesBill& bill);
void gatherSalesHeader(const SalesHeaderBoxes& h, vouchers::SalesBill& bill);

struct SalesChargeBoxes {
    QGroupBox* box = nullptr;
    QLineEdit* Txt_Prc_Less = nullptr;
    QLabel* Lbl_Disc_Amt = nullptr;
    QLineEdit* Txt_Deli = nullptr;
    QLabel* Lbl_Del_Amt = nullptr;
    QLineEdit* Txt_Oth_Chg = nullptr;
    QLineEdit* Txt_AddLess = nullptr;
    QLineEdit* Txt_ST_Prc = nullptr;
    QLabel* Lbl_ST_Amt = nullptr;
    QLineEdit* Txt_CST_Prc = nullptr;
    QLabel* Lbl_CST_Amt = nullptr;
    QLineEdit* Txt_Sur_Chg = nullptr;
    QLabel* Lbl_Sur_Amt = nullptr;
};
SalesChargeBoxes buildSalesCharges(QWidget* parent);
// The bill's charges shown in the boxes, and taken back from them.
void showSalesCharges(const SalesChargeBoxes& c, const vouchers::SalesBill& bill);
void gatherSalesCharges(const SalesChargeBoxes& c, vouchers::SalesBill& bill);

struct SalesBrokerBoxes {
    QGroupBox* box = nullptr;
    QLineEdit* Txt_Broker = nullptr;
    QLabel* Lbl_Broker_Name = nullptr;
    QLineEdit* Txt_Brokerage = nullptr;
    QComboBox* CmbBrkg = nullptr;  // "PKG", "AMT"
    QLabel* Lbl_Bk_Amt = nullptr;
    QLineEdit* dtp_Brdate = nullptr;  // typed date
};
SalesBrokerBoxes buildSalesBroker(QWidget* parent);
// The broker taken from the boxes: a code above 0 brings its rate and date.
void gatherSalesBroker(const SalesBrokerBoxes& k, vouchers::SalesBill& bill);

struct SalesTotalBoxes {
    QGroupBox* box = nullptr;
    QLabel* Lbl_Goods = nullptr;
    QLabel* Lbl_Round_Off = nullptr;
    QLabel* Lbl_Tot_Amt = nullptr;
};
SalesTotalBoxes buildSalesTotal(QWidget* parent);
// The worked-out charges and the bill amount, grouped as amounts are shown.
void showSalesTotals(const SalesChargeBoxes& c, const SalesTotalBoxes& t,
                     const vouchers::SalesTotals& totals);

// The columns, with the checks the window hands to the Item Code and Pkg columns.
std::vector<GridColumn> salesGridColumns(GridColumn::Check itemCode, GridColumn::Check pkg);

// The lot grid of the sales bill and the stock vouchers (sales return, purchase return,
// stock damage), which share the columns above.
// The lines as the grid holds them, one a row.
std::vector<vouchers::SalesLine> salesGridLines(const GridEditor* grid);
// The grid filled with `lines` (no row when there are none).
void loadSalesGridLines(GridEditor* grid, const std::vector<vouchers::SalesLine>& lines);
// The totals strip under the lot grid.
struct SalesGridStrip {
    GridTotalsBar* bar = nullptr;  // Fra_Sums
    QLabel* pkg = nullptr;         // Lbl_Tot_Pkg
    QLabel* kg = nullptr;          // Lbl_Tot_Kg
    QLabel* shortKg = nullptr;     // Lbl_Tot_Short
    QLabel* net = nullptr;         // Lbl_Tot_Net
    QLabel* amount = nullptr;      // Lbl_Net_Amt
};
// Sets the grid up as a lot grid: the columns with the window's checks on the Item Code and
// Pkg cells, the names taking the room there is, `totals` after every change, the row counter
// captioned `srCaption`, and the totals strip between the grid and its buttons.
SalesGridStrip setUpSalesGrid(GridEditor* grid, GridColumn::Check itemCode, GridColumn::Check pkg,
                              std::function<void()> totals, const QString& srCaption);
// The sums of a table of sales lots (Fra_Sums), framed under their columns: chests, total kg,
// shortage, net kg and amount after `caption`, their labels named `names`. The table's columns
// are the lot grid's less `offset` (a table starting at a later column of the grid).
SalesGridStrip addSalesSums(QTableWidget* table, QWidget* parent, const QString& caption,
                            const std::array<QString, 5>& names, int offset = 0);
void showSalesGridTotals(const SalesGridStrip& strip, int chests, data::Money totalKg,
                         data::Money shortKg, data::Money netKg, data::Money amount);
// Whether the lot typed into `row` is the line's own lot again (any case): then `text` becomes
// the lot's code as the line holds it and the line stays as it is.
bool ownLotTypedAgain(const GridEditor* grid, int row, const QString& typed, QString& text);
// A row of the lot list that opens over the Item Code cell (a pending or a stock lot).
template <class Lot>
QSqlRecord lotHelpRow(const Lot& lot, const QString& typeText) {
    return lookupRow({{QStringLiteral("It_Code"), lot.It_Code},
                      {QStringLiteral("Gard_Name"), lot.Gard_Name},
                      {QStringLiteral("Grad_Name"), lot.Grad_Name},
                      {QStringLiteral("Type"), typeText},
                      {QStringLiteral("Tot_Qty"), lot.Tot_Qty},
                      {QStringLiteral("Pend_Qty"), lot.Pend_Qty},
                      {QStringLiteral("Code_It"), lot.Code_It},
                      {QStringLiteral("Invoice"), lot.Invoice}});
}
// A looked-up lot written into `row`: its codes, names, invoice, kg a chest and pending chests.
void fillSalesGridLot(GridEditor* grid, int row, const vouchers::SalesLine& lot);

}  // namespace quill::ui
