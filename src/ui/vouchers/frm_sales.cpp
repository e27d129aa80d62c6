#include "ui/vouchers/frm_sales.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/session.h"
#include "data/database.h"
#include "ui/app/form_registry.h"
#include "ui/forms/busy_cursor.h"
#include "ui/forms/field_checks.h"
#include "ui/forms/grid_editor.h"
#include "ui/forms/lookup.h"
#include "ui/forms/messages.h"

namespace quill::ui {

using data::Refusal;
using vouchers::SalesBill;

namespace {

QLabel* fieldCaption(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

// Label, then the boxes of one field side by side.
QWidget* row(QWidget* parent, std::initializer_list<QWidget*> parts, bool stretch = true) {
    auto* w = new QWidget(parent);
    auto* lay = new QHBoxLayout(w);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(4);
    for (QWidget* p : parts) {
        p->setParent(w);
        lay->addWidget(p);
    }
    if (stretch) lay->addStretch(1);
    return w;
}

}  // namespace

FrmSales::FrmSales(app::Session& session, QWidget* parent) : RecordForm(&session, parent) {
    setObjectName("FrmSales");
    setWindowTitle(kCaption);
    setNavigationKeys(true);
    buildWindow();
    setUpGrid();
    setUpFieldRules();
    setTabOrder();

    // A bill being browsed stays readable in its disabled boxes.
    setStyleSheet(styleSheet() +
                  " QLineEdit:disabled, QComboBox:disabled, QAbstractSpinBox:disabled,"
                  " QTableWidget:disabled { color: rgb(40, 40, 40); }");

    m_category->addItems(vouchers::salesCategoryNames());
    m_brkgBasis->addItems({"PKG", "AMT"});
    enterViewMode();
    refreshList();
    if (!m_bills.empty()) {
        showAt(int(m_bills.size()) - 1, false);
        if (m_shown) m_lastCategory = m_shown->Category;
    } else {
        showNothing();
    }
    m_loaded = true;
}

FrmSales::~FrmSales() = default;

qint64 FrmSales::shownBillNo() const { return m_shown ? m_shown->Bill_No : 0; }

// ---- building ---------------------------------------------------------------------------

QLineEdit* FrmSales::addBox(const QString& name, int maxLength, int widthChars) {
    auto* b = new QLineEdit(this);
    b->setObjectName(name);
    b->setMaxLength(maxLength);
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(QString(widthChars, QChar('8'))) + 14);
    return b;
}

QLabel* FrmSales::addAmountLabel(const QString& name) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance("888888888.88") + 12);
    return l;
}

QLabel* FrmSales::addNameLabel(const QString& name, int minChars) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QString(minChars, QChar('M'))) / 2 + 12);
    l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return l;
}

QGroupBox* FrmSales::buildHeader() {
    auto* box = new QGroupBox("Bill", this);
    box->setObjectName("Fra_Header");
    auto* g = new QGridLayout(box);
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(6);

    m_billNo = new QLineEdit(this);
    m_billNo->setObjectName("Txt_BillNo");
    m_billNo->hide();
    m_vch = addBox("txt_Vch", 8, 9);
    m_billDate = new QDateEdit(this);
    m_billDate->setObjectName("dtp_Bill_Date");
    m_billDate->setDisplayFormat("dd-MM-yyyy");
    m_billDate->setCalendarPopup(true);
    m_billDate->setFixedWidth(m_billDate->fontMetrics().horizontalAdvance("88-88-88888") + 40);
    m_acCode = addBox("Num_Ac_Code", 6, 7);
    m_acName = addNameLabel("Lbl_Ac_Name", 40);
    m_category = new QComboBox(this);
    m_category->setObjectName("cmb_Category");
    m_category->setMinimumWidth(m_category->fontMetrics().horizontalAdvance("Consignment") + 40);
    m_chlNo = addBox("txt_Chl_No", 15, 14);
    m_chlDate = addBox("dtp_Chl_Date", 10, 10);
    m_lrNo = addBox("txt_Lr_No", 20, 14);
    m_lrDate = addBox("dtp_Lr_Date", 10, 10);
    m_dueDays = addBox("Num_Duedays", 3, 4);
    m_recDate = addBox("dtp_Rec_Date", 10, 10);
    m_recDate->setReadOnly(true);
    m_recDate->setFocusPolicy(Qt::NoFocus);
    m_transport = addBox("txt_Transport", 35, 30);
    m_transport->setMinimumWidth(m_transport->width());
    m_transport->setMaximumWidth(QWIDGETSIZE_MAX);
    m_slCode = addBox("Num_Sl_Code", 6, 7);
    m_slName = addNameLabel("Lbl_Sl_Name", 30);

    g->addWidget(fieldCaption("BillNo", box), 0, 0);
    g->addWidget(row(box, {m_vch}), 0, 1);
    g->addWidget(fieldCaption("Bill  Date", box), 0, 2);
    g->addWidget(row(box, {m_billDate}), 0, 3);
    g->addWidget(fieldCaption("Category", box), 0, 4);
    g->addWidget(row(box, {m_category}), 0, 5);

    g->addWidget(fieldCaption("Party Code", box), 1, 0);
    g->addWidget(row(box, {m_acCode, m_acName}, false), 1, 1, 1, 3);
    g->addWidget(fieldCaption("Due Days", box), 1, 4);
    g->addWidget(row(box, {m_dueDays, fieldCaption("Due Date", box), m_recDate}), 1, 5);

    g->addWidget(fieldCaption("Challan No.", box), 2, 0);
    g->addWidget(row(box, {m_chlNo}), 2, 1);
    g->addWidget(fieldCaption("Date", box), 2, 2);
    g->addWidget(row(box, {m_chlDate}), 2, 3);
    g->addWidget(fieldCaption("L.R. No.", box), 2, 4);
    g->addWidget(row(box, {m_lrNo, fieldCaption("Date", box), m_lrDate}), 2, 5);

    g->addWidget(fieldCaption("Dispatch ", box), 3, 0);
    g->addWidget(row(box, {m_transport}, false), 3, 1, 1, 3);
    g->addWidget(fieldCaption("Sales Code", box), 3, 4);
    g->addWidget(row(box, {m_slCode, m_slName}, false), 3, 5);

    g->setColumnStretch(3, 1);
    g->setColumnStretch(5, 2);
    return box;
}

QGroupBox* FrmSales::buildCharges() {
    auto* box = new QGroupBox("Charges", this);
    box->setObjectName("Fra_Charges");
    auto* g = new QGridLayout(box);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(6);

    m_prcLess = addBox("Txt_Prc_Less", 5, 7);
    m_discAmt = addAmountLabel("Lbl_Disc_Amt");
    m_deli = addBox("Txt_Deli", 6, 7);
    m_delAmt = addAmountLabel("Lbl_Del_Amt");
    m_othChg = addBox("Txt_Oth_Chg", 6, 7);
    m_addLess = addBox("Txt_AddLess", 6, 7);
    m_stPrc = addBox("Txt_ST_Prc", 5, 7);
    m_stAmt = addAmountLabel("Lbl_ST_Amt");
    m_cstPrc = addBox("Txt_CST_Prc", 6, 7);
    m_cstAmt = addAmountLabel("Lbl_CST_Amt");
    m_surChg = addBox("Txt_Sur_Chg", 6, 7);
    m_surAmt = addAmountLabel("Lbl_Sur_Amt");
    for (QLineEdit* b : {m_prcLess, m_deli, m_othChg, m_addLess, m_stPrc, m_cstPrc, m_surChg})
        b->setAlignment(Qt::AlignRight);

    g->addWidget(fieldCaption("% Less.", box), 0, 0);
    g->addWidget(m_prcLess, 0, 1);
    g->addWidget(m_discAmt, 0, 2);
    g->addWidget(fieldCaption("Delivery (Rs.)", box), 1, 0);
    g->addWidget(m_deli, 1, 1);
    g->addWidget(m_delAmt, 1, 2);
    g->addWidget(fieldCaption("Add Other Charges", box), 2, 0);
    g->addWidget(m_othChg, 2, 1);
    g->addWidget(fieldCaption("Add/Less", box), 3, 0);
    g->addWidget(m_addLess, 3, 1);

    g->setColumnMinimumWidth(3, 18);
    g->addWidget(fieldCaption("Sales Tax %", box), 0, 4);
    g->addWidget(m_stPrc, 0, 5);
    g->addWidget(m_stAmt, 0, 6);
    g->addWidget(fieldCaption("C.S.T. %", box), 1, 4);
    g->addWidget(m_cstPrc, 1, 5);
    g->addWidget(m_cstAmt, 1, 6);
    g->addWidget(fieldCaption("Surcharge %", box), 2, 4);
    g->addWidget(m_surChg, 2, 5);
    g->addWidget(m_surAmt, 2, 6);
    g->setColumnStretch(7, 1);
    g->setRowStretch(4, 1);
    return box;
}

QGroupBox* FrmSales::buildBroker() {
    auto* box = new QGroupBox("Brokerage", this);
    box->setObjectName("Fra_Broker");
    auto* g = new QGridLayout(box);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(6);

    m_broker = addBox("Txt_Broker", 6, 7);
    m_brokerName = addNameLabel("Lbl_Broker_Name", 26);
    m_brokerage = addBox("Txt_Brokerage", 6, 7);
    m_brokerage->setAlignment(Qt::AlignRight);
    m_brkgBasis = new QComboBox(this);
    m_brkgBasis->setObjectName("CmbBrkg");
    m_bkAmt = addAmountLabel("Lbl_Bk_Amt");
    m_brDate = addBox("dtp_Brdate", 10, 10);

    g->addWidget(fieldCaption("Broker (F1)", box), 0, 0);
    g->addWidget(row(box, {m_broker, m_brokerName}, false), 0, 1, 1, 3);
    g->addWidget(fieldCaption("Brokerage ", box), 1, 0);
    g->addWidget(row(box, {m_brokerage, m_brkgBasis}), 1, 1);
    g->addWidget(fieldCaption("Amount", box), 1, 2);
    g->addWidget(m_bkAmt, 1, 3);
    g->addWidget(fieldCaption("Date", box), 2, 0);
    g->addWidget(row(box, {m_brDate}), 2, 1);
    g->setColumnStretch(1, 1);
    g->setRowStretch(3, 1);
    return box;
}

QGroupBox* FrmSales::buildTotal() {
    auto* box = new QGroupBox("Bill Amount", this);
    box->setObjectName("Fra_Total");
    auto* g = new QGridLayout(box);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(6);
    m_goods = addAmountLabel("Lbl_Goods");
    m_roundOff = addAmountLabel("Lbl_Round_Off");
    m_totAmt = addAmountLabel("Lbl_Tot_Amt");
    QFont big = m_totAmt->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.35);
    m_totAmt->setFont(big);
    m_totAmt->setMinimumWidth(QFontMetrics(big).horizontalAdvance("88888888.88") + 16);
    m_totAmt->setStyleSheet(
        "QLabel { background-color: white; color: rgb(0, 0, 128); padding: 2px 4px; }");

    g->addWidget(fieldCaption("Goods Value", box), 0, 0);
    g->addWidget(m_goods, 0, 1);
    g->addWidget(fieldCaption("Round Off", box), 1, 0);
    g->addWidget(m_roundOff, 1, 1);
    auto* total = fieldCaption("Total Amount", box);
    QFont bold = total->font();
    bold.setBold(true);
    total->setFont(bold);
    g->addWidget(total, 2, 0);
    g->addWidget(m_totAmt, 2, 1);
    g->setRowStretch(3, 1);
    return box;
}

QWidget* FrmSales::buildButtons() {
    auto* w = new QWidget(this);
    auto* lay = new QHBoxLayout(w);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(6);
    using B = StandardButton;
    for (B b : {B::Add, B::Change, B::Save, B::Cancel, B::Delete, B::Find, B::Exit}) {
        QPushButton* p = createButton(b, w);
        p->setMinimumWidth(twipsToPixels(1150));
        lay->addWidget(p);
    }
    lay->addSpacing(16);
    QPushButton* first = createButton(B::First, w);
    m_scan = createScrollBar(w);
    m_scan->setMinimumWidth(twipsToPixels(2400));
    QPushButton* last = createButton(B::Last, w);
    lay->addWidget(first);
    lay->addWidget(m_scan, 1);
    lay->addWidget(last);
    m_record = new QLabel(w);
    m_record->setObjectName("Lbl_Record");
    m_record->setMinimumWidth(fontMetrics().horizontalAdvance("Record 8888(New) of 8888") + 8);
    m_record->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lay->addWidget(m_record);

    connect(button(B::Add), &QPushButton::clicked, this, [this] { addBill(); });
    connect(button(B::Change), &QPushButton::clicked, this, [this] { changeBill(); });
    connect(button(B::Save), &QPushButton::clicked, this, [this] { saveBill(); });
    connect(button(B::Cancel), &QPushButton::clicked, this, [this] { cancelBill(); });
    connect(button(B::Delete), &QPushButton::clicked, this, [this] { deleteBill(); });
    connect(button(B::Find), &QPushButton::clicked, this, [this] { findBill(); });
    connect(first, &QPushButton::clicked, this, [this] { scrollTo(0); });
    connect(last, &QPushButton::clicked, this, [this] { scrollTo(int(m_bills.size()) - 1); });
    connect(m_scan, &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_filling && isViewMode() && value != m_index) showAt(value, true);
    });
    return w;
}

void FrmSales::buildWindow() {
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(10, 8, 10, 8);
    lay->setSpacing(8);
    lay->addWidget(buildHeader());

    m_grid = new GridEditor(this);
    m_grid->setMinimumHeight(twipsToPixels(2600));
    lay->addWidget(m_grid, 1);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    bottom->addWidget(buildCharges(), 5);
    bottom->addWidget(buildBroker(), 4);
    bottom->addWidget(buildTotal(), 2);
    lay->addLayout(bottom);
    lay->addWidget(buildButtons());
}

void FrmSales::setTabOrder() {
    const QList<QWidget*> chain = {m_vch,
                                   m_billDate,
                                   m_acCode,
                                   m_category,
                                   m_chlNo,
                                   m_chlDate,
                                   m_lrNo,
                                   m_lrDate,
                                   m_dueDays,
                                   m_transport,
                                   m_slCode,
                                   m_grid->table(),
                                   m_grid->addButton(),
                                   m_prcLess,
                                   m_deli,
                                   m_othChg,
                                   m_stPrc,
                                   m_cstPrc,
                                   m_surChg,
                                   m_addLess,
                                   m_broker,
                                   m_brokerage,
                                   m_brkgBasis,
                                   m_brDate,
                                   button(StandardButton::Save),
                                   button(StandardButton::Cancel),
                                   m_grid->deleteButton(),
                                   button(StandardButton::Add),
                                   button(StandardButton::Change),
                                   button(StandardButton::Delete),
                                   button(StandardButton::Find),
                                   button(StandardButton::Exit),
                                   button(StandardButton::First),
                                   m_scan,
                                   button(StandardButton::Last)};
    for (int i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// ---- records ----------------------------------------------------------------------------

void FrmSales::refreshList() {
    const app::LoginInfo& login = session()->login();
    try {
        m_bills = vouchers::listSalesBills(session()->db(), login.Co_Code, login.Co_Year);
    } catch (const data::DbError& e) {
        m_bills.clear();
        Messages::warning(this, caption(), e.message());
    }
    m_filling = true;
    m_scan->setRange(0, qMax(0, int(m_bills.size()) - 1));
    m_filling = false;
}

void FrmSales::showAt(int index, bool browsing) {
    if (index < 0 || index >= int(m_bills.size())) {
        showNothing();
        return;
    }
    const app::LoginInfo& login = session()->login();
    std::optional<SalesBill> bill;
    try {
        bill = vouchers::loadSalesBill(session()->db(), login.Co_Code, login.Co_Year,
                                       m_bills[size_t(index)].Bill_No);
    } catch (const data::DbError& e) {
        Messages::warning(this, caption(), e.message());
    }
    if (!bill) {
        // Deleted at another workstation meanwhile.
        refreshList();
        if (m_bills.empty())
            showNothing();
        else
            showAt(int(m_bills.size()) - 1, browsing);
        return;
    }
    m_index = index;
    showBill(*bill);
    if (browsing && isViewMode()) m_grid->table()->setEnabled(true);
}

void FrmSales::showNothing() {
    m_filling = true;
    m_grid->setChecksEnabled(false);
    ClearScreen();
    for (QLabel* l : {m_acName, m_slName, m_brokerName, m_discAmt, m_delAmt, m_stAmt, m_cstAmt,
                      m_surAmt, m_roundOff, m_totAmt, m_goods, m_bkAmt})
        l->clear();
    m_shown.reset();
    m_index = -1;
    m_grid->reset();
    computeTotals();
    m_record->setText("No Record Exist");
    m_grid->setChecksEnabled(true);
    m_filling = false;
}

void FrmSales::updateRecordLabel() {
    if (m_index >= 0) m_record->setText(positionText(m_index + 1, int(m_bills.size())));
    m_filling = true;
    if (m_index >= 0) m_scan->setValue(m_index);
    m_filling = false;
}

void FrmSales::enterViewMode() {
    m_grid->cancelEditor();
    setMode(kView);
    ViewMode();
    m_grid->table()->setEnabled(false);
}

void FrmSales::enterEntryMode(const QString& mode) {
    setMode(mode);
    AddMode();
    m_grid->table()->setEnabled(true);
    applyCategoryRules(mode == kAdd);
    setBrokerageEnabled(m_broker->text().toLongLong() > 0);
}

void FrmSales::scrollTo(int index) {
    if (!isViewMode() || m_bills.empty()) return;
    index = qBound(0, index, int(m_bills.size()) - 1);
    showAt(index, true);
}

bool FrmSales::navigate(Navigate where) {
    if (!isViewMode() || m_bills.empty()) return false;
    switch (where) {
        case Navigate::First:
            scrollTo(0);
            break;
        case Navigate::Previous:
            scrollTo(m_index - 1);
            break;
        case Navigate::Next:
            scrollTo(m_index + 1);
            break;
        case Navigate::Last:
            scrollTo(int(m_bills.size()) - 1);
            break;
    }
    return true;
}

QString FrmSales::dbErrorText(const std::exception& e) const {
    if (const auto* db = dynamic_cast<const data::DbError*>(&e)) {
        const QString code = db->nativeCode().trimmed();
        return code.isEmpty() ? db->message() : code + " : " + db->message();
    }
    return QString::fromLocal8Bit(e.what());
}

void FrmSales::focusError(const data::Refusal& error) {
    if (error.line >= 0) {
        const int row = error.line + 1;
        if (row <= m_grid->rowCount()) m_grid->editCell(row, gridColumnOf(error.field));
        return;
    }
    if (auto* w = findChild<QWidget*>(error.field)) {
        if (w->isEnabled()) focusBox(w);
    }
}

// ---- buttons ----------------------------------------------------------------------------

void FrmSales::addBill() {
    ++m_action;
    const app::LoginInfo& login = session()->login();
    qint64 billNo = 0;
    QString vch;
    try {
        billNo = vouchers::nextSalesBillNo(session()->db(), login.Co_Code, login.Co_Year);
        vch = vouchers::nextSalesVch(session()->db(), login.Co_Code, login.Co_Year);
    } catch (const data::DbError& e) {
        Messages::warning(this, caption(), dbErrorText(e));
        return;
    }
    const QString slCode = m_slCode->text();
    const QString slName = m_slName->text();
    showNothing();
    m_filling = true;
    m_slCode->setText(slCode);
    m_slName->setText(slName);
    m_billNo->setText(QString::number(billNo));
    m_vch->setText(vch);
    m_proposedVch = vch;
    m_enteredVch = vch;
    m_record->setText(newPositionText(int(m_bills.size())));
    m_storedLots.clear();
    m_appliedBroker = 0;
    m_appliedParty = 0;
    m_chlDateTyped = false;
    m_lrDateTyped = false;
    m_billDate->setDate(vouchers::defaultSalesBillDate(login, QDate::currentDate()));
    m_category->setCurrentIndex(m_lastCategory >= 0 ? m_lastCategory
                                                    : int(vouchers::SalesCategory::Resale));
    m_surChg->setText(vouchers::kDefaultSurchargePercent.toString(2));
    enterEntryMode(kAdd);
    updateDueDate();
    computeTotals();
    m_filling = false;
    m_vch->setFocus(Qt::OtherFocusReason);
    m_vch->selectAll();
}

void FrmSales::changeBill() {
    ++m_action;
    if (!m_shown) {
        Messages::information(this, caption(), "Not On Proper Record");
        return;
    }
    const app::LoginInfo& login = session()->login();
    SalesBill bill = *m_shown;
    try {
        m_storedLots =
            vouchers::storedBillLots(session()->db(), login.Co_Code, login.Co_Year, bill.Bill_No);
        vouchers::setChangePending(session()->db(), bill);
    } catch (const data::DbError& e) {
        Messages::warning(this, caption(), dbErrorText(e));
        return;
    }
    m_filling = true;
    for (size_t i = 0; i < bill.lines.size() && int(i) < m_grid->rowCount(); ++i)
        m_grid->setCell(int(i) + 1, ColPending, QString::number(bill.lines[i].Pending));
    m_enteredVch = m_vch->text().trimmed();
    m_proposedVch.clear();
    m_appliedBroker = bill.BK_Code;
    m_appliedParty = bill.Code_Ac;
    m_chlDateTyped = true;
    m_lrDateTyped = true;
    enterEntryMode(kChange);
    m_filling = false;
    showCurrentPending();
    m_vch->setFocus(Qt::OtherFocusReason);
    m_vch->selectAll();
}

void FrmSales::saveBill() {
    ++m_action;
    if (!isEntryMode()) return;
    if (!m_grid->closeEditor()) return;
    const app::LoginInfo& login = session()->login();
    const SalesBill bill = gatherBill();

    auto refuse = [this](const data::Refusal& e) {
        if (e.message == " Atleast one Item must be entered ") {
            Messages::critical(this, caption(), e.message);
        } else if (e.field == "Txt_ST_Prc" && e.message == "Enter Sales Tax Percentage") {
            Messages::plain(this, caption(), e.message);
            m_stPrc->clear();
        } else {
            Messages::information(this, caption(), e.message);
        }
        focusError(e);
    };
    if (auto e = vouchers::checkSalesBill(bill, login)) {
        refuse(*e);
        return;
    }

    vouchers::SalesSaveResult result;
    try {
        BusyCursor wait;
        result = vouchers::saveSalesBill(
            session()->db(), login, bill,
            mode() == kAdd ? vouchers::SalesMode::Add : vouchers::SalesMode::Change, m_proposedVch);
    } catch (const data::DbError& e) {
        Messages::warning(this, caption(), dbErrorText(e));
        return;
    }
    if (!result.ok()) {
        refuse(*result.error);
        return;
    }
    for (const QString& notice : result.notices) Messages::information(this, caption(), notice);

    m_lastCategory = result.saved.Category;
    enterViewMode();
    refreshList();
    int index = int(m_bills.size()) - 1;
    for (size_t i = 0; i < m_bills.size(); ++i)
        if (m_bills[i].Bill_No == result.saved.Bill_No) index = int(i);
    showAt(index, false);
    button(StandardButton::Add)->setFocus(Qt::OtherFocusReason);
}

void FrmSales::cancelBill() {
    ++m_action;
    if (!isEntryMode()) return;
    const bool wasAdd = mode() == kAdd;
    const qint64 billNo = shownBillNo();
    enterViewMode();
    refreshList();
    int index = int(m_bills.size()) - 1;
    if (!wasAdd)
        for (size_t i = 0; i < m_bills.size(); ++i)
            if (m_bills[i].Bill_No == billNo) index = int(i);
    showAt(index, false);
    button(StandardButton::Add)->setFocus(Qt::OtherFocusReason);
}

void FrmSales::deleteBill() {
    if (!isViewMode()) return;
    if (!m_shown) {
        Messages::information(this, caption(), "Not On Proper Record");
        return;
    }
    if (!Messages::question(this, caption(), "Do You Want To Delete This Record")) return;
    std::optional<data::Refusal> error;
    try {
        BusyCursor wait;
        error = vouchers::deleteSalesBill(session()->db(), session()->login(), m_shown->Bill_No);
    } catch (const data::DbError& e) {
        showRefusal(this, e);
        return;
    }
    if (error) {
        Messages::information(this, caption(), error->message);
        return;
    }
    refreshList();
    showAt(int(m_bills.size()) - 1, false);
    button(StandardButton::Add)->setFocus(Qt::OtherFocusReason);
}

void FrmSales::findBill() {
    if (!isViewMode()) return;
    if (m_bills.empty()) {
        Messages::information(this, caption(), "No Record Found");
        return;
    }
    FindRequest request;
    for (const vouchers::SalesListEntry& e : m_bills)
        request.rows.push_back(lookupRow({{"Inv_No", e.Vch},
                                          {"Ac_Name", e.Ac_Name},
                                          {"City", e.City},
                                          {"Inv_Date", e.Bill_Date.toString("dd-MM-yyyy")},
                                          {"Amount", e.Tot_Amt.toVariant()},
                                          {"Billdate", e.Bill_Date},
                                          {"Bill_No", e.Bill_No}}));
    request.Col_Fld1 = "Inv_No";
    request.Col_Fld2 = "Ac_Name";
    request.Col_Fld3 = "City";
    request.Col_Fld4 = "Inv_Date";
    request.Col_Fld5 = "Amount";
    request.Col_Fld6 = "Billdate";
    request.moneyFields = {"Amount"};
    const FindResult found = showFind(this, request);
    if (!found.chosen()) return;
    const qint64 billNo = data::toInt(found.row.value("Bill_No"));
    for (size_t i = 0; i < m_bills.size(); ++i)
        if (m_bills[i].Bill_No == billNo) {
            showAt(int(i), true);
            return;
        }
}

namespace {
const bool registered = registerForm(
    "FrmSales", [](app::Session& session, const FormRequest&, QWidget* parent) -> QWidget* {
        return new FrmSales(session, parent);
    });
}  // namespace

}  // namespace quill::ui
