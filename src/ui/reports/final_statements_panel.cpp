/*
 * Builds the report form's inputs for the trial balance and the final statements, showing only the
 * group boxes the report code needs, and turns them into a FinalStatementOptions through
 * options(). The closing stock is valued late: the first focus on the rate choice or the stock box
 * sets m_valued, after which valueStock() reuses the kept m_stock unless the as-on date or the
 * rate changed, and showProfit() works out the year's result from the stock shown. Profit shares
 * are typed into one floating line edit laid over the grid cell being edited: editCell() places
 * it, and commitCell() writes it back and checks the total. The form must pass keys through
 * takeKey() and call readyForOk() before running.
 */
#include "ui/reports/final_statements_panel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/session.h"
#include "reports/final_statements.h"
#include "reports/report_inputs.h"
#include "ui/forms/amounts.h"
#include "ui/forms/lookup.h"
#include "ui/forms/messages.h"
#include "ui/utility/frm_short.h"

namespace quill::ui {

namespace {

using data::Money;

// Converts twips to pixels at 15 twips a pixel, rounded to nearest: px(1600) is 1607/15 = 107, and
// px(800) is 807/15 = 53.
constexpr int px(int twips) { return (twips + 7) / 15; }

// Columns of the profit-share grid; kName only shows the account name found for the code and is
// never edited itself.
enum GridColumn { kCode = 0, kName = 1, kPercent = 2, kValue = 3 };

QComboBox* choice(const char* name, const QStringList& items, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->addItems(items);
    return box;
}

bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

}  // namespace

bool FinalStatementsPanel::handles(const QString& code) {
    return QStringList{"TRBL", "TRAD", "PANDL", "BLSHT", "SCHED"}.contains(code);
}

FinalStatementsPanel::FinalStatementsPanel(app::Session& session, const QString& code,
                                           std::function<QDate()> asOnDate, QWidget* parent)
    : QWidget(parent), m_session(session), m_code(code), m_asOn(std::move(asOnDate)) {
    setObjectName(QStringLiteral("FinalStatementsPanel"));
    // What is shown depends only on the code fixed here: TRBL shows the options, BLSHT the shape
    // and shares, SCHED only the schedule range, and every code but SCHED the closing stock.
    const bool trbl = code == QLatin1String("TRBL");
    const bool blsht = code == QLatin1String("BLSHT");
    const bool sched = code == QLatin1String("SCHED");

    // Trial-balance options.
    m_trial = new QGroupBox(QStringLiteral("Option"), this);
    m_trial->setObjectName(QStringLiteral("FrmTrial"));
    m_single = choice("CmbSingle", {"S", "D"}, m_trial);
    m_group = choice("CmbGroup", {"N", "Y"}, m_trial);
    m_closing = choice("CmbClosing", {"Y", "N"}, m_trial);
    auto* trial = new QGridLayout(m_trial);
    trial->addWidget(new QLabel(QStringLiteral("Single/Double Side (S/D)"), m_trial), 0, 0);
    trial->addWidget(m_single, 0, 1);
    trial->addWidget(new QLabel(QStringLiteral("Groupwise Total      (Y/N)"), m_trial), 1, 0);
    trial->addWidget(m_group, 1, 1);
    trial->addWidget(new QLabel(QStringLiteral("Only Closing Balance (Y/N)"), m_trial), 2, 0);
    trial->addWidget(m_closing, 2, 1);
    trial->setColumnStretch(2, 1);
    // Double side always runs on closing balances only, because options() forces closingOnly, so
    // the box is enabled only for S.
    connect(m_single, &QComboBox::currentTextChanged, this,
            [this](const QString& side) { m_closing->setEnabled(side == QLatin1String("S")); });

    // Closing stock.
    m_clos = new QGroupBox(QStringLiteral("Closing Stock"), this);
    m_clos->setObjectName(QStringLiteral("FrmClos"));
    m_shape = choice("Cmb_Shape", {"I Shape", "T Shape"}, m_clos);
    m_eff = choice("cmb_Eff", {" ", "Effective", "Master"}, m_clos);
    // Effective is the default; index 0, the blank item, maps to MasterElseEffective in options().
    m_eff->setCurrentIndex(1);
    m_closLabel = new QLabel(QStringLiteral("Closing Stock"), m_clos);
    m_txtClos = new QLineEdit(m_clos);
    m_txtClos->setObjectName(QStringLiteral("TxtClos"));
    m_txtClos->setAlignment(Qt::AlignRight);
    // Up to 12 digits before the point and 2 after, with or without grouping commas.
    m_txtClos->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("(?:[0-9],?){0,12}(\\.[0-9]{0,2})?")), m_txtClos));
    m_txtClos->setFixedWidth(px(1600));
    m_closLabel->setBuddy(m_txtClos);
    auto* clos = new QHBoxLayout(m_clos);
    clos->addWidget(m_shape);
    clos->addWidget(m_eff);
    clos->addWidget(m_closLabel);
    clos->addWidget(m_txtClos);
    clos->addStretch(1);
    m_shape->setVisible(blsht);
    // The trial balance takes the valued stock as it is.
    m_closLabel->setVisible(!trbl);
    m_txtClos->setVisible(!trbl);
    // A stock typed by hand is rewritten as a two-decimal amount and the result worked out again,
    // so lbl_Profit and the share values follow it.
    connect(m_txtClos, &QLineEdit::editingFinished, this, [this] {
        m_txtClos->setText(typedAmount(m_txtClos->text()).toString(2));
        showProfit();
    });

    // Profit shares.
    m_blsht = new QGroupBox(QStringLiteral("Profit Transfer"), this);
    m_blsht->setObjectName(QStringLiteral("Fra_Blsht"));
    // One blank row at first; commitCell() appends a row each time a share is taken with Enter
    // while the total is still under 100.
    m_grid = new QTableWidget(1, 4, m_blsht);
    m_grid->setObjectName(QStringLiteral("MSF1"));
    m_grid->setHorizontalHeaderLabels({"  Transfer", "to A/c", "%     ", "Value     "});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->verticalHeader()->hide();
    const int widths[] = {800, 3400, 800, 1400};
    for (int c = 0; c < 4; ++c)
        m_grid->setColumnWidth(c,
                               qMax(px(widths[c]), m_grid->horizontalHeader()->sectionSizeHint(c)));
    // The account's name takes what the frame leaves, so every column stays in view.
    m_grid->horizontalHeader()->setSectionResizeMode(kName, QHeaderView::Stretch);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setFixedHeight(px(1800));
    // The grid's own edit triggers are off, so this editor, laid over the cell being edited, is
    // the only way to type into the grid.
    m_flex = new QLineEdit(m_grid->viewport());
    m_flex->setObjectName(QStringLiteral("Txt_Flex"));
    m_flex->hide();
    m_profitCaption = new QLabel(QStringLiteral("Profit Remain :"), m_blsht);
    m_profitCaption->setObjectName(QStringLiteral("lbl_ProfitCaption"));
    m_profit = new QLabel(QStringLiteral("0.00"), m_blsht);
    m_profit->setObjectName(QStringLiteral("lbl_Profit"));
    m_profit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* shares = new QVBoxLayout(m_blsht);
    shares->addWidget(m_grid);
    auto* profitRow = new QHBoxLayout;
    profitRow->addStretch(1);
    profitRow->addWidget(m_profitCaption);
    profitRow->addWidget(m_profit);
    shares->addLayout(profitRow);
    // A click on the name edits that row's code, since the name is filled from the account lookup.
    connect(m_grid, &QTableWidget::cellClicked, this,
            [this](int row, int column) { editCell(row, column == kName ? kCode : column); });

    // Schedules.
    m_sched = new QGroupBox(QStringLiteral("Select Schedule"), this);
    m_sched->setObjectName(QStringLiteral("Frm_Sched"));
    m_fromSched = new QLineEdit(m_sched);
    m_fromSched->setObjectName(QStringLiteral("TxtFSched"));
    m_toSched = new QLineEdit(m_sched);
    m_toSched->setObjectName(QStringLiteral("TxttoSched"));
    // Each bound is at most one letter; the validator lets a box stay empty, so an empty box is
    // refused only on Enter in takeKey().
    for (QLineEdit* box : {m_fromSched, m_toSched}) {
        box->setMaxLength(1);
        box->setFixedWidth(px(500));
        box->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z]?")), box));
    }
    auto* schedLayout = new QHBoxLayout(m_sched);
    schedLayout->addWidget(new QLabel(QStringLiteral("From Schedule"), m_sched));
    schedLayout->addWidget(m_fromSched);
    schedLayout->addWidget(new QLabel(QStringLiteral("To Schedule"), m_sched));
    schedLayout->addWidget(m_toSched);
    schedLayout->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_trial);
    layout->addWidget(m_clos);
    layout->addWidget(m_blsht);
    layout->addWidget(m_sched);
    m_trial->setVisible(trbl);
    m_clos->setVisible(!sched);
    m_blsht->setVisible(blsht);
    m_sched->setVisible(sched);

    // The stock is valued when the focus first comes to the rate choice or the closing stock
    // (eventFilter), then when the choice changes.
    connect(m_eff, &QComboBox::currentIndexChanged, this, [this] { valueStock(); });
    m_eff->installEventFilter(this);
    m_txtClos->installEventFilter(this);
}

bool FinalStatementsPanel::eventFilter(QObject* watched, QEvent* event) {
    // The stock is valued when the clerk comes to it, not as the form opens.
    if (event->type() == QEvent::FocusIn && (watched == m_eff || watched == m_txtClos) &&
        !m_valued) {
        // Set before valueStock(), which returns early while it is false; it is never cleared, so
        // later focus changes do not value the stock again.
        m_valued = true;
        valueStock();
    }
    return QWidget::eventFilter(watched, event);
}

// isVisibleTo(this) gives the right order even before the panel itself is shown; TxtClos is
// skipped for TRBL, where it is hidden.
QList<QWidget*> FinalStatementsPanel::focusOrder() const {
    QList<QWidget*> order;
    if (m_trial->isVisibleTo(this)) order << m_single << m_group << m_closing;
    if (m_clos->isVisibleTo(this)) {
        if (m_shape->isVisibleTo(this)) order << m_shape;
        order << m_eff;
        if (m_txtClos->isVisibleTo(this)) order << m_txtClos;
    }
    if (m_blsht->isVisibleTo(this)) order << m_grid;
    if (m_sched->isVisibleTo(this)) order << m_fromSched << m_toSched;
    return order;
}

QWidget* FinalStatementsPanel::firstControl() const {
    const auto order = focusOrder();
    return order.isEmpty() ? nullptr : order.front();
}

reports::FinalStatementOptions FinalStatementsPanel::options() const {
    reports::FinalStatementOptions o;
    o.doubleSide = m_single->currentText() == QLatin1String("D");
    o.groupWise = m_group->currentText() == QLatin1String("Y");
    // Double side forces closing-only whatever CmbClosing shows, matching the disabled box.
    o.closingOnly = o.doubleSide || m_closing->currentText() == QLatin1String("Y");
    o.stockRate = m_eff->currentIndex() == 2   ? reports::StockRateChoice::Master
                  : m_eff->currentIndex() == 1 ? reports::StockRateChoice::Effective
                                               : reports::StockRateChoice::MasterElseEffective;
    // A box never come to holds no figure: the run values the stock.
    if (m_txtClos->isVisibleTo(this) && (m_valued || !m_txtClos->text().trimmed().isEmpty()))
        o.closingStock = typedAmount(m_txtClos->text());
    // The trial balance takes the stock as valued here (the same valuation) rather than
    // valuing it again in the run.
    else if (!m_txtClos->isVisibleTo(this) && m_stock && m_stockDate == m_asOn() &&
             m_stockRate == o.stockRate)
        o.closingStock = *m_stock;
    // Read even when the shape choice is hidden; it then keeps its first item, I Shape, and gives
    // false.
    o.tShape = m_shape->currentIndex() == 1;
    if (m_blsht->isVisibleTo(this)) {
        // A blank or non-numeric code gives 0 and the row is skipped, so the appended blank row
        // and a row left with Escape add no share; the percent is taken as it stands and is not
        // checked here.
        for (int r = 0; r < m_grid->rowCount(); ++r) {
            auto cell = [&](int c) {
                const QTableWidgetItem* item = m_grid->item(r, c);
                return item ? item->text().trimmed() : QString();
            };
            const qint64 code = cell(kCode).toLongLong();
            if (code == 0) continue;
            o.shares.push_back({code, Money::val(cell(kPercent))});
        }
    }
    // Upper-cased so that a and A ask for the same schedule.
    o.scheduleFrom = m_fromSched->text().trimmed().toUpper();
    o.scheduleTo = m_toSched->text().trimmed().toUpper();
    return o;
}

void FinalStatementsPanel::valueStock() {
    if (!m_valued) return;  // not asked for yet
    const QDate asOn = m_asOn();
    // The rate is read through options(), so it uses the same index-to-choice mapping as the
    // request.
    const reports::StockRateChoice rate = options().stockRate;
    // Only a new date or rate reads the database again; for example, Effective changed to Master
    // values the stock again, while the same date and rate just show m_stock again.
    if (!m_stock || asOn != m_stockDate || rate != m_stockRate) {
        const app::LoginInfo& login = m_session.login();
        m_stock = reports::statementClosingStock(m_session.db(), login.Co_Code, login.Op_Date, asOn,
                                                 rate);
        m_stockDate = asOn;
        m_stockRate = rate;
    }
    // This overwrites the box, so a stock typed by hand is replaced whenever valueStock() runs.
    m_txtClos->setText(m_stock->toString(2));
    showProfit();
}

void FinalStatementsPanel::showProfit() {
    const app::LoginInfo& login = m_session.login();
    // The account figures are read from the database on every call.
    const auto figures =
        reports::accountFigures(m_session.db(), login.Co_Code, login.Op_Date, m_asOn());
    // net() is positive for a profit; the label shows the size and the caption carries the sign,
    // so a net of -500 shows 500 under Loss Remain.
    m_net = reports::finalTotals(figures, typedAmount(m_txtClos->text())).net();
    m_profit->setText(amountText(m_net.abs()));
    m_profitCaption->setText(m_net.isNegative() ? QStringLiteral("Loss Remain")
                                                : QStringLiteral("Profit Remain :"));
    // The values of the shares follow the result.
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        const QTableWidgetItem* pct = m_grid->item(r, kPercent);
        // Rows without a percent get no value; the value cell is replaced, not edited.
        if (!pct || pct->text().trimmed().isEmpty()) continue;
        m_grid->setItem(
            r, kValue,
            new QTableWidgetItem(amountText(reports::shareValue(Money::val(pct->text()), m_net))));
    }
}

Money FinalStatementsPanel::sharesTotal() const {
    Money total;
    for (int r = 0; r < m_grid->rowCount(); ++r)
        if (const QTableWidgetItem* item = m_grid->item(r, kPercent))
            total += Money::val(item->text());
    return total;
}

void FinalStatementsPanel::editCell(int row, int column) {
    // Kept for commitCell(), which writes back to this cell even if the grid's current cell moves.
    m_row = row;
    m_column = column;
    m_grid->setCurrentCell(row, column);
    const QTableWidgetItem* item = m_grid->item(row, column);
    m_flex->setText(item ? item->text().trimmed() : QString());
    // A code takes up to 6 digits; a percent takes up to 12 characters of digits with at most one
    // point.
    m_flex->setMaxLength(column == kCode ? 6 : 12);
    m_flex->setValidator(nullptr);
    m_flex->setValidator(new QRegularExpressionValidator(
        QRegularExpression(column == kCode ? QStringLiteral("[0-9]*")
                                           : QStringLiteral("[0-9]*\\.?[0-9]*")),
        m_flex));
    // In viewport coordinates, since m_flex is a child of the viewport; the geometry is taken when
    // the editor opens.
    const QRect cell(m_grid->columnViewportPosition(column), m_grid->rowViewportPosition(row),
                     m_grid->columnWidth(column), m_grid->rowHeight(row));
    m_flex->setGeometry(cell);
    m_flex->show();
    // Selecting all lets the first typed key, inserted by takeKey(), replace the cell's old text.
    m_flex->selectAll();
    m_flex->setFocus(Qt::OtherFocusReason);
}

// The typed cell taken into the grid. False keeps the focus in it.
bool FinalStatementsPanel::commitCell(bool enter) {
    const QString typed = m_flex->text().trimmed();
    if (m_column == kCode) {
        // An empty code refuses Enter but lets a commit from OK pass, leaving the row blank so
        // that options() skips it.
        if (typed.isEmpty()) return !enter;
        const auto found = reports::accountByCode(m_session.db(), typed.toLongLong());
        qint64 code = found ? found->code : 0;
        QString name = found ? found->name : QString();
        // An unknown code is refused without Enter; with Enter the ACCOUNT help list is offered
        // and the account chosen there replaces the typed code.
        if (!found) {
            if (!enter) return false;
            const HelpResult h = showHelp(this, m_session, QStringLiteral("ACCOUNT"));
            window()->activateWindow();
            if (!h.chosen()) {
                m_flex->setFocus(Qt::OtherFocusReason);
                return false;
            }
            code = h.Help_Code;
            name = h.Help_Text.trimmed();
        }
        m_grid->setItem(m_row, kCode, new QTableWidgetItem(QString::number(code)));
        m_grid->setItem(m_row, kName, new QTableWidgetItem(name));
        if (enter) editCell(m_row, kPercent);
        return true;
    }
    // A share: formatted, the shares may not pass 100 nor be 0.
    const Money pct = Money::val(typed).roundHalfEven(2);
    // Written before the check so that sharesTotal() counts it; a refused value stays in the grid,
    // with the focus kept in the editor.
    m_grid->setItem(m_row, kPercent, new QTableWidgetItem(pct.toString(2)));
    const Money total = sharesTotal();
    // For example, shares of 60 and 50 total 110, so the second is refused; a zero share is
    // refused even when the others reach 100.
    if (total > Money::fromInt(100) || total <= Money() || pct.isZero()) {
        m_flex->setText(pct.toString(2));
        m_flex->selectAll();
        m_flex->setFocus(Qt::OtherFocusReason);
        return false;
    }
    m_grid->setItem(m_row, kValue,
                    new QTableWidgetItem(amountText(reports::shareValue(pct, m_net))));
    // Without Enter (a commit from OK) the share is kept and no row is added.
    if (!enter) return true;
    // At exactly 100 the editor closes and the form goes on to its output choice; below 100 a new
    // row opens at its code, so 60 then 40 ends after the second row.
    if (total == Money::fromInt(100)) {
        m_flex->hide();
        emit sharesComplete();
        return true;
    }
    m_grid->insertRow(m_grid->rowCount());
    editCell(m_grid->rowCount() - 1, kCode);
    return true;
}

bool FinalStatementsPanel::takeKey(QObject* watched, QKeyEvent* key) {
    // Enter or any text key on the grid opens the editor on the current row, in the percent column
    // only if that column is current, else in the code column; a typed key replaces the selected
    // text.
    if (watched == m_grid && (isEnter(key) || !key->text().isEmpty())) {
        editCell(qMax(0, m_grid->currentRow()),
                 m_grid->currentColumn() == kPercent ? kPercent : kCode);
        if (!isEnter(key)) m_flex->insert(key->text());
        return true;
    }
    if (watched == m_flex && isEnter(key)) {
        // The result is not needed: a refusal has already kept the focus in the editor.
        commitCell(true);
        return true;
    }
    if (watched == m_flex && key->key() == Qt::Key_Escape) {
        // Escape drops the typed text without writing it back.
        m_flex->hide();
        m_grid->setFocus(Qt::OtherFocusReason);
        return true;
    }
    // Leaving a schedule box empty is refused.
    if ((watched == m_fromSched || watched == m_toSched) && isEnter(key)) {
        auto* box = static_cast<QLineEdit*>(watched);
        if (box->text().trimmed().isEmpty()) {
            say(box == m_fromSched ? QStringLiteral("Please Enter From Schedule...")
                                   : QStringLiteral("Please Enter To Schedule..."));
            box->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    // Values the stock on Enter in the rate choice but returns false, so the form still moves the
    // focus on.
    if (watched == m_eff && isEnter(key)) valueStock();
    return false;
}

bool FinalStatementsPanel::groupsPlaced() {
    // Only the trading, profit and loss and balance-sheet runs need every account in a group; TRBL
    // and SCHED pass.
    const bool finalAccounts = QStringList{"TRAD", "PANDL", "BLSHT"}.contains(m_code);
    if (!finalAccounts || reports::ungroupedAccounts(m_session.db()).empty()) return true;
    // The utility panel lists the accounts still in the dummy group, to be placed in groups.
    Frmshort panel(m_session, QStringLiteral("TRBL"), window());
    if (panel.hasContent()) panel.exec();
    return false;
}

bool FinalStatementsPanel::readyForOk() {
    if (!groupsPlaced()) return false;
    // An open share cell is committed without Enter, leaving a bad code or percent for the share
    // check below.
    if (m_flex->isVisible()) commitCell(false);
    if (m_blsht->isVisibleTo(this)) {
        const data::Refusal refused = checkProfitShares(options().shares);
        if (refused.refused()) {
            // Said, and the shares are where the clerk puts it right.
            m_flex->hide();
            say(refused.message);
            const int row = qMax(0, m_grid->currentRow());
            const QTableWidgetItem* code = m_grid->item(row, kCode);
            m_grid->setFocus(Qt::OtherFocusReason);
            // The focus goes to the percent when the row has a code, else to the code.
            m_grid->setCurrentCell(row,
                                   code && !code->text().trimmed().isEmpty() ? kPercent : kCode);
            return false;
        }
    }
    return true;
}

void FinalStatementsPanel::say(const QString& text) {
    Messages::information(this, QStringLiteral("Reports"), text);
}

}  // namespace quill::ui
