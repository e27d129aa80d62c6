#include "ui/vouchers/frm_purchase.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/session.h"
#include "masters/accounts.h"
#include "masters/gardens.h"
#include "masters/grades.h"
#include "ui/app/form_registry.h"
#include "ui/app/mdi_main.h"
#include "ui/data/grid_editor.h"
#include "ui/data/lookup.h"
#include "ui/data/messages.h"

namespace quill::ui {

using data::Money;
namespace pc = purchase_col;

namespace {

const QString kNotOnRecord = QStringLiteral("Not On Proper Record");
const QString kAccountMissing = QStringLiteral("### Not Found ###");

class WaitCursor {
  public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

const bool registered =
    registerForm(QStringLiteral("FrmPurchase"),
                 [](app::Session& session, const FormRequest&, QWidget* parent) -> QWidget* {
                     return new FrmPurchase(session, parent);
                 });

}  // namespace

FrmPurchase::FrmPurchase(app::Session& session, QWidget* parent)
    : RecordForm(&session, parent), m_session(session), m_today(QDate::currentDate()) {
    (void)registered;
    setObjectName(QStringLiteral("FrmPurchase"));
    setWindowTitle(kCaption);
    buildWindow();
    buildChecks();
    setTabOrderChain();
    setNavigationKeys(true);

    setMode(kView);
    ViewMode();
    reloadList();
    showLast();
    m_loaded = true;
}

FrmPurchase::~FrmPurchase() = default;

// ---- building ----

void FrmPurchase::buildWindow() {
    // A shown voucher is read in disabled boxes: keep their text dark enough to read.
    setStyleSheet(
        styleSheet() +
        QStringLiteral(" QLineEdit:disabled, QAbstractSpinBox:disabled, QComboBox:disabled"
                       " { color: rgb(64, 64, 64); }"));

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(10, 8, 10, 8);
    main->setSpacing(8);

    m_h = buildPurchaseHeader(this);
    main->addWidget(m_h.box);

    // The lines, their totals and the names of the current line's garden and grade.
    auto* linesBox = new QGroupBox(QStringLiteral("Item Detail"), this);
    linesBox->setObjectName(QStringLiteral("Fra_Grid"));
    auto* linesLayout = new QVBoxLayout(linesBox);
    m_grid = new GridEditor(linesBox);
    m_grid->setColumns(
        purchaseGridColumns([this](int row, QString& text) { return checkGarden(row, text); },
                            [this](int row, QString& text) { return checkGrade(row, text); }));
    m_grid->setTotals([this] { computeTotals(); });
    QTableWidget* table = m_grid->table();
    table->setFixedWidth(purchaseGridWidth(table));
    table->setMinimumHeight(table->verticalHeader()->defaultSectionSize() * 8 +
                            table->horizontalHeader()->sizeHint().height() + 4);

    m_totalsBar = new ColumnLabelsBar(table, m_grid);
    m_totalsBar->addLabel(pc::Invoice, QStringLiteral("Label_Total"))
        ->setText(QStringLiteral("Total :"));
    m_totPkg = m_totalsBar->addLabel(pc::Pkg, QStringLiteral("Lbl_TotPkg"));
    m_totKg = m_totalsBar->addLabel(pc::TotalKg, QStringLiteral("Lbl_TotKg"));
    m_totShort = m_totalsBar->addLabel(pc::Short, QStringLiteral("Lbl_TotShort"));
    m_totNet = m_totalsBar->addLabel(pc::Net, QStringLiteral("Lbl_TotNet"));
    m_netAmt = m_totalsBar->addLabel(pc::Amount, QStringLiteral("Lbl_NetAmt"));
    QFont bold = m_netAmt->font();
    bold.setBold(true);
    for (QLabel* l : {m_totPkg, m_totKg, m_totShort, m_totNet, m_netAmt}) l->setFont(bold);

    auto* names = new QWidget(m_grid);
    auto* namesLayout = new QHBoxLayout(names);
    namesLayout->setContentsMargins(0, 0, 0, 0);
    auto nameLabel = [&](const QString& caption, const QString& objectName) {
        auto* c = new QLabel(caption, names);
        auto* l = new QLabel(names);
        l->setObjectName(objectName);
        l->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        l->setMinimumWidth(twipsToPixels(3000));
        namesLayout->addWidget(c);
        namesLayout->addWidget(l, 1);
        return l;
    };
    m_gardName = nameLabel(QStringLiteral("Garden Name"), QStringLiteral("Lbl_GardName"));
    namesLayout->addSpacing(12);
    m_gradName = nameLabel(QStringLiteral("Grade Name"), QStringLiteral("Lbl_GradName"));
    names->setFixedWidth(table->width());

    if (auto* gridLayout = qobject_cast<QVBoxLayout*>(m_grid->layout())) {
        gridLayout->insertWidget(1, m_totalsBar);
        gridLayout->insertWidget(2, names);
    }
    linesLayout->addWidget(m_grid);

    m_c = buildPurchaseCharges(this);
    auto* middle = new QHBoxLayout;
    middle->setSpacing(10);
    middle->addWidget(linesBox);
    middle->addWidget(m_c.box, 0, Qt::AlignTop);
    middle->addStretch(1);
    main->addLayout(middle, 1);

    // Browsing.
    auto* nav = new QHBoxLayout;
    QPushButton* first = createButton(StandardButton::First);
    QPushButton* last = createButton(StandardButton::Last);
    m_scan = createScrollBar();
    m_scan->setMinimumWidth(twipsToPixels(4500));
    m_scanLabel = new QLabel(this);
    m_scanLabel->setObjectName(QStringLiteral("Lbl_ScanCode"));
    m_scanLabel->setMinimumWidth(twipsToPixels(2800));
    nav->addWidget(first);
    nav->addWidget(m_scan, 1);
    nav->addWidget(last);
    nav->addSpacing(12);
    nav->addWidget(m_scanLabel);
    nav->addStretch(1);
    main->addLayout(nav);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (StandardButton b :
         {StandardButton::Add, StandardButton::Change, StandardButton::Save, StandardButton::Cancel,
          StandardButton::Delete, StandardButton::Find, StandardButton::Exit}) {
        QPushButton* button = createButton(b);
        button->setMinimumWidth(twipsToPixels(1300));
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    main->addLayout(buttons);

    connect(button(StandardButton::Add), &QPushButton::clicked, this, &FrmPurchase::addVoucher);
    connect(button(StandardButton::Change), &QPushButton::clicked, this,
            &FrmPurchase::changeVoucher);
    connect(button(StandardButton::Save), &QPushButton::clicked, this, [this] { saveVoucher(); });
    connect(button(StandardButton::Cancel), &QPushButton::clicked, this, &FrmPurchase::cancelEntry);
    connect(button(StandardButton::Delete), &QPushButton::clicked, this,
            &FrmPurchase::deleteVoucher);
    connect(button(StandardButton::Find), &QPushButton::clicked, this, &FrmPurchase::findVoucher);
    connect(first, &QPushButton::clicked, this, [this] { navigate(Navigate::First); });
    connect(last, &QPushButton::clicked, this, [this] { navigate(Navigate::Last); });
    connect(m_scan, &QScrollBar::valueChanged, this, [this](int value) {
        if (m_displaying || !isViewMode()) return;
        showAt(value - 1);
        // Browsing opens the lines for looking through.
        m_grid->table()->setEnabled(true);
    });
    connect(m_grid, &GridEditor::currentCellChanged, this,
            [this](int row, int) { showLineNames(row); });
    connect(m_h.cmb_Category, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (isEntryMode() && index >= 0) m_lastCategory = index;
    });
    connect(m_h.dtp_Vch_Date, &QDateEdit::dateChanged, this, [this] { updateDueDate(); });
    connect(m_h.Num_Duedays, &QLineEdit::textChanged, this, [this] { updateDueDate(); });
}

void FrmPurchase::buildChecks() {
    m_checks = {
        {m_h.txt_Vch, [this] { return checkVoucherNumber(); }, true, {}},
        {m_h.dtp_Vch_Date, [this] { return checkVoucherDate(); }, true, {}},
        {m_h.Num_Ac_Code, [this] { return checkParty(); }, true, {}},
        {m_h.Num_Pr_Code, [this] { return checkPurchaseAccount(); }, true, {}},
    };
}

// Enter visits the header in the design's order, then the lines, then the charges; from
// the detail "&Add" button Tab goes on to the charges, and Enter from the round-off lands
// on "&Save".
void FrmPurchase::setTabOrderChain() {
    QList<QWidget*> chain = {m_h.txt_Vch,       m_h.dtp_Vch_Date, m_h.TxtPbill_No,
                             m_h.Num_Ac_Code,   m_h.txt_Chl_No,   m_h.dtp_Chl_Date,
                             m_h.txt_Lr_No,     m_h.dtp_Lr_Date,  m_h.Num_Pr_Code,
                             m_h.cmb_Category,  m_h.Num_Duedays,  m_h.dtp_Rec_Date,
                             m_h.txt_Transport, m_grid->table(),  m_grid->addButton()};
    for (int i = 0; i < vouchers::kPurchaseChargeCount; ++i)
        chain << m_c.desc[size_t(i)] << m_c.amount[size_t(i)];
    chain << m_c.TxtRound << button(StandardButton::Save) << button(StandardButton::Cancel)
          << m_grid->deleteButton() << button(StandardButton::Add) << button(StandardButton::Change)
          << button(StandardButton::Delete) << button(StandardButton::Find)
          << button(StandardButton::Exit) << button(StandardButton::First) << m_scan
          << button(StandardButton::Last);
    for (int i = 0; i + 1 < chain.size(); ++i) setTabOrder(chain[i], chain[i + 1]);
}

// ---- the list and showing ----

void FrmPurchase::reloadList() {
    const app::LoginInfo& login = m_session.login();
    try {
        m_list = vouchers::listPurchases(m_session.db(), login.Co_Code, login.Co_Year);
    } catch (const data::DbError& e) {
        m_list.clear();
        Messages::warning(this, caption(), e.message());
    }
    m_displaying = true;
    m_scan->setRange(m_list.empty() ? 0 : 1, int(m_list.size()));
    m_displaying = false;
}

qint64 FrmPurchase::currentSerial() const {
    return m_index >= 0 && m_index < int(m_list.size()) ? m_list[size_t(m_index)].Vch_No : 0;
}

void FrmPurchase::showAt(int index) {
    if (index < 0 || index >= int(m_list.size())) return;
    std::optional<vouchers::PurchaseVoucher> v;
    const app::LoginInfo& login = m_session.login();
    try {
        v = vouchers::loadPurchase(m_session.db(), login.Co_Code, login.Co_Year,
                                   m_list[size_t(index)].Vch_No);
    } catch (const data::DbError& e) {
        Messages::warning(this, caption(), e.message());
        return;
    }
    if (!v) {  // gone meanwhile (another workstation)
        reloadList();
        showLast();
        return;
    }
    m_index = index;
    m_displaying = true;
    m_scan->setValue(index + 1);
    m_displaying = false;
    showVoucher(*v);
}

void FrmPurchase::showSerial(qint64 serial) {
    for (int i = 0; i < int(m_list.size()); ++i)
        if (m_list[size_t(i)].Vch_No == serial) {
            showAt(i);
            return;
        }
    showLast();
}

void FrmPurchase::showLast() {
    if (m_list.empty())
        showEmpty();
    else
        showAt(int(m_list.size()) - 1);
}

void FrmPurchase::showEmpty() {
    const bool loaded = m_loaded;
    m_loaded = false;
    m_grid->setChecksEnabled(false);
    ClearScreen();
    m_index = -1;
    m_h.Lbl_AcName->clear();
    m_h.Lbl_PrName->clear();
    m_gardName->clear();
    m_gradName->clear();
    // No voucher: the dates show the day a new one would start with.
    const QDate date = vouchers::defaultPurchaseDate(m_session.login(), m_today);
    for (QDateEdit* d : {m_h.dtp_Vch_Date, m_h.dtp_Chl_Date, m_h.dtp_Lr_Date}) d->setDate(date);
    updateDueDate();
    computeTotals();
    updateScanLabel();
    markChecksValid();
    m_grid->setChecksEnabled(true);
    m_loaded = loaded;
}

void FrmPurchase::showVoucher(const vouchers::PurchaseVoucher& v) {
    const bool loaded = m_loaded;
    m_loaded = false;
    m_grid->setChecksEnabled(false);

    m_h.txt_Vchno->setText(QString::number(v.Vch_No));
    m_h.txt_Vch->setText(v.Vch);
    m_h.dtp_Vch_Date->setDate(v.Vch_Date);
    m_h.TxtPbill_No->setText(v.Pbill_No);
    m_h.Num_Ac_Code->setText(v.Code_Ac ? QString::number(v.Code_Ac) : QString());
    m_h.Lbl_AcName->setText(accountName(v.Code_Ac));
    m_h.txt_Chl_No->setText(v.Chl_No);
    m_h.dtp_Chl_Date->setDate(v.Chl_Date.isValid() ? v.Chl_Date : v.Vch_Date);
    m_h.txt_Lr_No->setText(v.Lr_No);
    m_h.dtp_Lr_Date->setDate(v.Lr_Date.isValid() ? v.Lr_Date : v.Vch_Date);
    m_h.Num_Pr_Code->setText(v.Pr_Code ? QString::number(v.Pr_Code) : QString());
    m_h.Lbl_PrName->setText(accountName(v.Pr_Code));
    m_h.cmb_Category->setCurrentIndex(
        v.Category >= 0 && v.Category < m_h.cmb_Category->count() ? v.Category : -1);
    m_h.Num_Duedays->setText(QString::number(v.Duedays));
    m_h.txt_Transport->setText(v.Transport);
    for (int i = 0; i < vouchers::kPurchaseChargeCount; ++i) {
        m_c.desc[size_t(i)]->setText(v.Oth_Desc[size_t(i)]);
        m_c.amount[size_t(i)]->setText(v.Oth_Amt[size_t(i)].toString(2));
    }
    m_c.TxtRound->setText(v.Round_Off.toString(2));
    updateDueDate();

    QList<QStringList> rows;
    for (const vouchers::PurchaseLine& l : v.lines)
        rows << QStringList{QString::number(l.Code_It),
                            QString::number(l.Code_Gard),
                            QString::number(l.Code_Grad),
                            l.Gard_Code,
                            l.Grad_Code,
                            l.Invoice,
                            QString::number(l.Pkg),
                            l.Kg.toString(1),
                            QStringLiteral("0"),
                            l.Short.toString(1),
                            QStringLiteral("0"),
                            l.Rate.toString(2),
                            QStringLiteral("0")};
    if (rows.isEmpty())
        m_grid->removeAllRows();
    else
        m_grid->loadRows(rows);
    computeTotals();
    showLineNames(1);
    updateScanLabel();
    markChecksValid();
    m_grid->setChecksEnabled(true);
    m_loaded = loaded;
    if (rows.isEmpty()) {
        m_scanLabel->setText(QStringLiteral("No Record Exist"));
        Messages::information(this, caption(), QStringLiteral("Record Not Found In Detail Table"));
    }
}

QString FrmPurchase::accountName(qint64 code) const {
    if (code == 0) return QString();
    try {
        if (auto a = masters::findAccount(m_session.db(), code)) return a->Ac_Name;
    } catch (const data::DbError&) {
    }
    return kAccountMissing;
}

void FrmPurchase::updateScanLabel() {
    const int count = int(m_list.size());
    if (mode() == kAdd)
        m_scanLabel->setText(newPositionText(count));
    else
        m_scanLabel->setText(positionText(m_index < 0 ? 0 : m_index + 1, count));
}

bool FrmPurchase::navigate(Navigate where) {
    if (!isViewMode() || m_list.empty()) return false;
    int target = m_index;
    switch (where) {
        case Navigate::First:
            target = 0;
            break;
        case Navigate::Previous:
            target = qMax(0, m_index - 1);
            break;
        case Navigate::Next:
            target = qMin(int(m_list.size()) - 1, m_index + 1);
            break;
        case Navigate::Last:
            target = int(m_list.size()) - 1;
            break;
    }
    m_scan->setValue(target + 1);  // shows it and opens the lines for looking through
    return true;
}

// ---- modes ----

void FrmPurchase::enterMode(const QString& mode) {
    setMode(mode);
    AddMode();
    m_h.dtp_Rec_Date->setEnabled(false);
    updateScanLabel();
}

void FrmPurchase::toViewMode() {
    setMode(kView);
    ViewMode();
}

void FrmPurchase::addVoucher() {
    if (!isViewMode()) return;
    const app::LoginInfo& login = m_session.login();
    const QString prCode = m_h.Num_Pr_Code->text();
    qint64 serial = 0;
    QString number;
    vouchers::PurchaseLotAccounts parameters;
    try {
        serial = vouchers::nextPurchaseSerial(m_session.db(), login.Co_Code, login.Co_Year);
        number = vouchers::nextPurchaseNumber(m_session.db(), login.Co_Code, login.Co_Year);
        m_proposedVch = number;
        if (prCode.isEmpty()) parameters = vouchers::purchaseLotAccounts(m_session.db());
    } catch (const data::DbError& e) {
        Messages::warning(this, caption(), e.message());
        return;
    }

    m_loaded = false;
    ClearScreen();
    // The purchase account stays from the voucher shown; the first time it is the one the
    // parameters give new lots.
    const qint64 pr = prCode.isEmpty() ? parameters.Pr_Code : prCode.toLongLong();
    m_h.Num_Pr_Code->setText(pr ? QString::number(pr) : QString());
    m_h.Lbl_PrName->setText(accountName(pr));
    m_h.txt_Vchno->setText(QString::number(serial));
    m_h.txt_Vch->setText(number);
    enterMode(kAdd);
    m_grid->reset();
    m_h.Lbl_AcName->clear();
    m_gardName->clear();
    m_gradName->clear();

    const QDate date = vouchers::defaultPurchaseDate(login, m_today);
    m_h.dtp_Vch_Date->setDate(date);
    m_h.dtp_Chl_Date->setDate(date);
    m_h.dtp_Lr_Date->setDate(date);
    m_h.cmb_Category->setCurrentIndex(m_lastCategory);
    updateDueDate();
    computeTotals();
    markChecksValid();
    m_loaded = true;
    m_h.txt_Vch->setFocus(Qt::OtherFocusReason);
    m_h.txt_Vch->selectAll();
}

void FrmPurchase::changeVoucher() {
    if (!isViewMode()) return;
    if (currentSerial() == 0) {
        Messages::information(this, caption(), kNotOnRecord);
        return;
    }
    m_changeSerial = currentSerial();
    enterMode(kChange);
    markChecksValid();
    m_h.txt_Vch->setFocus(Qt::OtherFocusReason);
    m_h.txt_Vch->selectAll();
}

bool FrmPurchase::saveVoucher() {
    if (!isEntryMode()) return false;
    if (m_grid->isEditing() && !m_grid->closeEditor()) return false;
    if (!runPendingChecks()) return false;

    const vouchers::PurchaseVoucher v = gather();
    const vouchers::PurchaseMode how =
        mode() == kAdd ? vouchers::PurchaseMode::Add : vouchers::PurchaseMode::Change;
    vouchers::PurchaseSaveResult result;
    {
        WaitCursor wait;
        result =
            vouchers::savePurchase(m_session.db(), m_session.login(), v, how,
                                   how == vouchers::PurchaseMode::Add ? m_proposedVch : QString());
    }
    if (!result.ok()) {
        reportError(*result.error);
        focusError(*result.error);
        return false;
    }
    m_lastCategory = v.Category;
    m_h.txt_Vchno->setText(QString::number(result.saved.Vch_No));
    m_h.txt_Vch->setText(result.saved.Vch);
    for (const QString& notice : result.notices) Messages::information(this, caption(), notice);
    m_loaded = false;
    toViewMode();
    reloadList();
    showSerial(result.saved.Vch_No);
    m_loaded = true;
    button(StandardButton::Add)->setFocus(Qt::OtherFocusReason);
    return true;
}

void FrmPurchase::cancelEntry() {
    if (!isEntryMode()) return;
    m_grid->cancelEditor();
    const bool wasChange = mode() == kChange;
    m_loaded = false;
    toViewMode();
    reloadList();
    if (wasChange)
        showSerial(m_changeSerial);
    else
        showLast();
    m_loaded = true;
    button(StandardButton::Add)->setFocus(Qt::OtherFocusReason);
}

void FrmPurchase::deleteVoucher() {
    if (!isViewMode()) return;
    const qint64 serial = currentSerial();
    if (serial == 0) {
        Messages::information(this, caption(), kNotOnRecord);
        return;
    }
    if (!Messages::question(this, caption(), QStringLiteral("Do You Want To Delete This Record")))
        return;
    std::optional<data::Refusal> error;
    {
        WaitCursor wait;
        error = vouchers::deletePurchase(m_session.db(), m_session.login(), serial);
    }
    if (error) {
        Messages::warning(this, caption(), error->message);
        return;
    }
    m_loaded = false;
    reloadList();
    showLast();
    m_loaded = true;
}

void FrmPurchase::findVoucher() {
    if (!isViewMode()) return;
    if (m_list.empty()) {
        Messages::information(this, caption(), QStringLiteral("No Record Found"));
        return;
    }
    const bool postgres = m_session.db().dialect() == data::Dialect::PostgreSQL;
    const QString shownDate = postgres ? QStringLiteral("to_char(a.Vch_Date, 'DD-MM-YYYY')")
                                       : QStringLiteral("strftime('%d-%m-%Y', a.Vch_Date)");
    FindRequest request;
    request.Query_Text =
        QStringLiteral(
            "SELECT a.Tot_Amt AS Amount, a.Vch, b.City, a.Vch_No, %1 AS Vch_date, "
            "a.Vch_Date AS Vchdate, a.Code_Ac, b.Ac_Name FROM Purchase a, Acct_Mast b "
            "WHERE a.Co_Code = ? AND a.Co_Year = ? AND a.Code_Ac = b.Code_Ac ORDER BY a.Vch")
            .arg(shownDate);
    request.params = {m_session.login().Co_Code, m_session.login().Co_Year};
    request.Col_Fld1 = QStringLiteral("Vch");
    request.Col_Fld2 = QStringLiteral("Ac_Name");
    request.Col_Fld3 = QStringLiteral("City");
    request.Col_Fld4 = QStringLiteral("Vch_date");
    request.Col_Fld5 = QStringLiteral("Amount");
    request.Col_Fld6 = QStringLiteral("Vchdate");
    request.moneyFields = {QStringLiteral("Amount")};
    const FindResult found = showFind(this, m_session, request);
    if (!found.chosen()) return;
    const qint64 serial = data::toInt(found.row.value(QStringLiteral("Vch_No")));
    for (int i = 0; i < int(m_list.size()); ++i)
        if (m_list[size_t(i)].Vch_No == serial) {
            showAt(i);
            m_grid->table()->setEnabled(true);
            return;
        }
}

void FrmPurchase::closeEvent(QCloseEvent* event) {
    RecordForm::closeEvent(event);
    if (event->isAccepted()) dropMainMenuOpen(QStringLiteral("M2"));
}

// ---- gathering ----

vouchers::PurchaseVoucher FrmPurchase::gather() const {
    vouchers::PurchaseVoucher v;
    const app::LoginInfo& login = m_session.login();
    v.Co_Code = login.Co_Code;
    v.Co_Year = login.Co_Year;
    v.Vch_No = m_h.txt_Vchno->text().toLongLong();
    v.Vch = m_h.txt_Vch->text().trimmed();
    v.Vch_Date = m_h.dtp_Vch_Date->date();
    v.Pbill_No = m_h.TxtPbill_No->text().trimmed();
    v.Code_Ac = m_h.Num_Ac_Code->text().toLongLong();
    v.Pr_Code = m_h.Num_Pr_Code->text().toLongLong();
    v.Chl_No = m_h.txt_Chl_No->text().trimmed();
    v.Chl_Date = m_h.dtp_Chl_Date->date();
    v.Transport = m_h.txt_Transport->text().trimmed();
    v.Category = m_h.cmb_Category->currentIndex();
    v.Lr_No = m_h.txt_Lr_No->text().trimmed();
    v.Lr_Date = m_h.dtp_Lr_Date->date();
    v.Duedays = m_h.Num_Duedays->text().toInt();
    for (int i = 0; i < vouchers::kPurchaseChargeCount; ++i) {
        v.Oth_Desc[size_t(i)] = m_c.desc[size_t(i)]->text().trimmed();
        v.Oth_Amt[size_t(i)] = Money::val(m_c.amount[size_t(i)]->text());
    }
    v.Round_Off = Money::val(m_c.TxtRound->text());
    for (int r = 1; r <= m_grid->rowCount(); ++r) {
        vouchers::PurchaseLine l;
        l.Code_It = m_grid->integer(r, pc::Code_It);
        l.Code_Gard = m_grid->integer(r, pc::Code_Gard);
        l.Code_Grad = m_grid->integer(r, pc::Code_Grad);
        l.Gard_Code = m_grid->cell(r, pc::Garden).trimmed();
        l.Grad_Code = m_grid->cell(r, pc::Grade).trimmed();
        l.Invoice = m_grid->cell(r, pc::Invoice).trimmed();
        l.Pkg = int(m_grid->integer(r, pc::Pkg));
        l.Kg = m_grid->money(r, pc::Kg);
        l.Short = m_grid->money(r, pc::Short);
        l.Rate = m_grid->money(r, pc::Rate);
        v.lines.push_back(l);
    }
    return v;
}

// ---- totals, charges, round-off ----

void FrmPurchase::computeTotals() {
    const vouchers::PurchaseVoucher v = gather();
    const vouchers::PurchaseTotals t = vouchers::purchaseTotals(v);
    for (int r = 1; r <= m_grid->rowCount(); ++r) {
        const vouchers::PurchaseLineTotals lt =
            vouchers::purchaseLineTotals(v.lines[size_t(r - 1)]);
        m_grid->setMoney(r, pc::TotalKg, lt.totalKg);
        m_grid->setMoney(r, pc::Net, lt.net);
        m_grid->setMoney(r, pc::Amount, lt.amount);
    }
    m_totPkg->setText(Money::fromInt(t.pkg).toString(1));
    m_totKg->setText(t.totalKg.toString(1));
    m_totShort->setText(t.shortKg.toString(1));
    m_totNet->setText(t.netKg.toString(1));
    m_netAmt->setText(t.netAmount.toString(2));
    m_c.Lbl_TotAmt->setText(t.total.toString(2));
}

void FrmPurchase::leaveChargeDescription(int index) {
    const vouchers::PurchaseVoucher v = gather();
    const Money net = vouchers::purchaseTotals(v).netAmount;
    const Money amount = vouchers::chargeOnLeave(
        index, v.Oth_Desc[size_t(index)], v.Oth_Amt[size_t(index)], net, v.Oth_Amt, mode() == kAdd);
    m_c.amount[size_t(index)]->setText(amount.toString(2));
    computeTotals();
}

void FrmPurchase::enterRoundOff() {
    vouchers::PurchaseVoucher v = gather();
    v.Round_Off = Money();
    const Money before = vouchers::purchaseTotals(v).total;
    const Money proposal = vouchers::proposeRoundOff(before);
    m_c.TxtRound->setText(proposal.toString(2));
    m_c.Lbl_TotAmt->setText((before + proposal).toString(2));
}

void FrmPurchase::formatAmountBox(QLineEdit* box) {
    box->setText(Money::val(box->text()).toString(2));
    computeTotals();
}

void FrmPurchase::updateDueDate() {
    m_h.dtp_Rec_Date->setDate(m_h.dtp_Vch_Date->date().addDays(m_h.Num_Duedays->text().toInt()));
}

void FrmPurchase::showLineNames(int row) {
    QString garden, grade;
    const qint64 gardenCode = m_grid->integer(row, pc::Code_Gard);
    const qint64 gradeCode = m_grid->integer(row, pc::Code_Grad);
    try {
        if (gardenCode != 0)
            if (auto g = masters::findGarden(m_session.db(), gardenCode)) garden = g->Gard_Name;
        if (gradeCode != 0)
            if (auto g = masters::findGrade(m_session.db(), gradeCode)) grade = g->Grad_Name;
    } catch (const data::DbError&) {
    }
    m_gardName->setText(garden);
    m_gradName->setText(grade);
}

}  // namespace quill::ui
