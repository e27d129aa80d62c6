#pragma once

// The boxes of the sales window, built apart from its behaviour: the header, the charges,
// the brokerage and the bill amount groups, and the grid's column table.

#include <QWidget>
#include <vector>

#include "ui/forms/grid_editor.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;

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

struct SalesTotalBoxes {
    QGroupBox* box = nullptr;
    QLabel* Lbl_Goods = nullptr;
    QLabel* Lbl_Round_Off = nullptr;
    QLabel* Lbl_Tot_Amt = nullptr;
};
SalesTotalBoxes buildSalesTotal(QWidget* parent);

// The columns, with the checks the window hands to the Item Code and Pkg columns.
std::vector<GridColumn> salesGridColumns(GridColumn::Check itemCode, GridColumn::Check pkg);

}  // namespace quill::ui
