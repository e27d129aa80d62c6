/*
 * Builds and runs the frame shared by the stock vouchers: a header group, the lot grid with its
 * totals strip, an optional bottom part and the button row. A voucher builds its header with
 * buildHeader, then calls buildFrame, then startRound. The StockRound it passes supplies the lots
 * on offer, tells whether shortage adds to or takes from the weight, and takes the net amount. The
 * grid hands typed Item Code and Pkg cells to checkItemCode and checkPkg. computeTotals rewrites
 * each line's kg, net and amount and the strip. prepareChange refreshes every row's pending chests
 * before editing.
 */
#include "ui/vouchers/stock_voucher_form.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/session.h"
#include "masters/accounts.h"
#include "ui/forms/amounts.h"
#include "ui/forms/grid_editor.h"
#include "ui/forms/grid_totals_bar.h"
#include "ui/forms/lookup.h"
#include "ui/forms/messages.h"
#include "ui/vouchers/voucher_parts.h"
#include "vouchers/sales_totals.h"

namespace quill::ui {

using data::Money;
using vouchers::SalesLine;

// The caption goes in `col` and the box in `col + 1`. A maxLength of 0 or less leaves Qt's own
// limit. The caption is the box's buddy, so its mnemonic moves focus to the box.
QLineEdit* addBox(QGridLayout* g, int row, int col, const QString& caption, const QString& name,
                  int maxLength, int widthTwips) {
    auto* label = new QLabel(caption, g->parentWidget());
    auto* box = new QLineEdit(g->parentWidget());
    box->setObjectName(name);
    if (maxLength > 0) box->setMaxLength(maxLength);
    box->setMinimumWidth(twipsToPixels(widthTwips));
    label->setBuddy(box);
    g->addWidget(label, row, col);
    g->addWidget(box, row, col + 1);
    return box;
}

QDateEdit* addDate(QGridLayout* g, int row, int col, const QString& caption, const QString& name) {
    auto* label = new QLabel(caption, g->parentWidget());
    auto* box = new QDateEdit(g->parentWidget());
    box->setObjectName(name);
    box->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    label->setBuddy(box);
    g->addWidget(label, row, col);
    g->addWidget(box, row, col + 1);
    return box;
}

QGroupBox* StockVoucherForm::buildHeader(const QString& serialName, const QString& dateCaption,
                                         const QStringList& categories, QLineEdit*& serial,
                                         QLineEdit*& vch, QDateEdit*& date, QComboBox*& category) {
    auto* box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("Fra_Header"));
    auto* g = new QGridLayout(box);
    // The serial box is kept out of the layout and hidden; it has only the name the caller gives.
    serial = new QLineEdit(box);
    serial->setObjectName(serialName);
    serial->hide();
    vch = addBox(g, 0, 0, QStringLiteral("Vch No"), QStringLiteral("txt_Vch"), 8, 1200);
    date = addDate(g, 0, 2, dateCaption, QStringLiteral("dtp_Vch_Date"));
    auto* categoryLabel = new QLabel(QStringLiteral("Category"), box);
    category = new QComboBox(box);
    category->setObjectName(QStringLiteral("cmb_Category"));
    category->addItems(categories);
    g->addWidget(categoryLabel, 0, 4);
    g->addWidget(category, 0, 5);
    return box;
}

StockVoucherForm::StockVoucherForm(app::Session& session, QWidget* parent, const QString& name,
                                   const QString& title)
    : VoucherForm(session, parent), m_session(session) {
    setObjectName(name);
    setWindowTitle(title);
}

// The round is stored before anything reads it. `chain` must not be empty, since its first widget
// becomes the first box. `datePrefix` forms two find columns, one with an underscore before "date"
// and one without. Browsing starts only once all of this is set.
void StockVoucherForm::startRound(StockRound round, const QList<QWidget*>& chain,
                                  const QString& datePrefix) {
    m_round = std::move(round);
    chainTabOrder(chain);
    setFirstBox(chain.first());
    setFindColumns({QStringLiteral("Vch"), QStringLiteral("Ac_Name"), QStringLiteral("City"),
                    datePrefix + QStringLiteral("_date"), QStringLiteral("Amount"),
                    datePrefix + QStringLiteral("date")});
    setNoVoucherText(QStringLiteral("No Record Exist"));
    setReturnMenu(QStringLiteral("M2"));
    startBrowsing();
}

void StockVoucherForm::buildFrame(QGroupBox* header, QWidget* bottom,
                                  const QList<QPushButton*>& own) {
    // Appended to the existing sheet, so disabled boxes and the grid show dark grey text instead
    // of Qt's faded one.
    setStyleSheet(styleSheet() +
                  QStringLiteral(" QLineEdit:disabled, QComboBox:disabled, "
                                 "QAbstractSpinBox:disabled, QTableWidget:disabled { color: "
                                 "rgb(40, 40, 40); }"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(10, 8, 10, 8);
    lay->setSpacing(8);
    lay->addWidget(header);

    auto* g = new GridEditor(this);
    g->setMinimumHeight(twipsToPixels(2600));
    setLinesGrid(g);
    lay->addWidget(g, 1);
    // The checks and the totals callback capture `this`.
    m_strip = setUpSalesGrid(
        g, [this](int row, QString& text) { return checkItemCode(row, text); },
        [this](int row, QString& text) { return checkPkg(row, text); }, [this] { computeTotals(); },
        QStringLiteral("Sr. No :"));
    if (bottom) lay->addWidget(bottom);

    const ButtonRow buttons = buildButtonRow(this, own);
    lay->addWidget(buttons.widget);
    setBrowseControls(buttons.scan, buttons.position);
}

// A code of 0 or below gives an empty name without a lookup; an unknown code also gives an empty
// name.
QString StockVoucherForm::accountName(qint64 code) const {
    if (code <= 0) return QString();
    if (auto a = masters::findAccount(m_session.db(), code)) return a->Ac_Name;
    return QString();
}

// A positive code is accepted when the account exists and its type matches; a type of 0 accepts
// any account. An empty or zero code is accepted only while saving, with the name cleared.
// Anything else opens the help list, and a Help_Code of 0 (nothing chosen) refuses.
bool StockVoucherForm::checkAccount(QLineEdit* box, QLabel* name, int type,
                                    const QString& helpMode) {
    const qint64 code = box->text().toLongLong();
    if (code > 0) {
        const auto account = masters::findAccount(m_session.db(), code);
        if (account && (type == 0 || account->Ac_Type == type)) {
            name->setText(account->Ac_Name);
            return true;
        }
    } else if (isSaving()) {
        name->clear();
        return true;
    }
    const HelpResult help = showHelp(this, m_session, helpMode, type);
    if (help.Help_Code == 0) return false;
    beginFilling();
    box->setText(QString::number(help.Help_Code));
    name->setText(help.Help_Text);
    endFilling();
    return true;
}

// Without the party, the name and city are blanked; the serial, number, date and amount stay.
std::vector<VoucherEntry> StockVoucherForm::browseEntries(
    const std::vector<vouchers::StockListEntry>& entries, bool withParty) {
    std::vector<VoucherEntry> out;
    for (const auto& e : entries)
        out.push_back({e.serial, e.Vch, e.date, withParty ? e.Ac_Name : QString(),
                       withParty ? e.City : QString(), e.amount});
    return out;
}

// The lines already on the voucher (all but `row`) count as taken.
std::vector<vouchers::StockLot> StockVoucherForm::offeredLots(int row) const {
    std::vector<vouchers::StockLot> lots = m_round.lots();
    const auto lines = gatherLines();
    for (auto& lot : lots)
        for (size_t i = 0; i < lines.size(); ++i)
            if (int(i) + 1 != row && lines[i].Code_It == lot.Code_It) lot.Pend_Qty -= lines[i].Pkg;
    return lots;
}

std::vector<SalesLine> StockVoucherForm::gatherLines() const { return salesGridLines(grid()); }

void StockVoucherForm::loadLines(const std::vector<SalesLine>& lines) {
    loadSalesGridLines(grid(), lines);
}

void StockVoucherForm::computeTotals() {
    // A change that fires before setUpSalesGrid has returned finds no strip and is ignored.
    if (!m_strip.bar) return;
    GridEditor* g = grid();
    int chests = 0;
    Money totalKg, shortKg, netKg, net;
    const std::vector<SalesLine> lines = gatherLines();
    for (size_t i = 0; i < lines.size(); ++i) {
        const SalesLine& l = lines[i];
        const int r = int(i) + 1;
        // Lines without a lot keep their cells as they are and add nothing to the sums.
        if (!l.hasLot()) continue;
        // Kg a chest is rounded to 1 decimal and the rate to 2. E.g. 30.04 kg and 5 chests give
        // 150.0. A shortage of 1.25 rounds to 1.2, giving a net of 148.8 when shortage subtracts.
        // A rate of 100 then gives 14880.00.
        const Money kg = l.Per_Chest.roundHalfEven(1) * int64_t(l.Pkg);
        const Money lineNet =
            m_round.shortageAdds ? kg + l.Short.roundHalfEven(1) : kg - l.Short.roundHalfEven(1);
        const Money amount = vouchers::exactProduct(l.Rate.roundHalfEven(2), lineNet, 2);
        g->setMoney(r, ColTotalKg, kg);
        g->setMoney(r, ColNet, lineNet);
        g->setMoney(r, ColAmount, amount);
        chests += l.Pkg;
        totalKg += kg;
        shortKg += l.Short.roundHalfEven(1);
        netKg += lineNet;
        net += amount;
    }
    showSalesGridTotals(m_strip, chests, totalKg, shortKg, netKg, net);
    m_net = net;
    if (m_round.totals) m_round.totals(net);
}

void StockVoucherForm::showNoVoucher() {
    // Resetting and then recomputing shows zeros in the strip and hands a net of 0 to the round.
    grid()->reset();
    computeTotals();
}

void StockVoucherForm::clearForNew() {
    ClearScreen();
    showNoVoucher();
}

bool StockVoucherForm::prepareChange() {
    GridEditor* g = grid();
    try {
        // Rows run from 1, and rows with no lot code are skipped. Pending is what the lot offers
        // this row, with other rows' chests taken off. A lot no longer offered gives 0, so any Pkg
        // is refused afterwards.
        for (int r = 1; r <= g->rowCount(); ++r) {
            const qint64 code = g->integer(r, ColCodeIt);
            if (code == 0) continue;
            int pending = 0;
            for (const vouchers::StockLot& l : offeredLots(r))
                if (l.Code_It == code) pending = l.Pend_Qty;
            g->setCellText(r, ColPending, QString::number(pending));
        }
    } catch (const data::DbError& e) {
        // Gathering the lots can fail with a DbError; it is shown, and editing does not begin.
        Messages::warning(this, caption(), e.message());
        return false;
    }
    return true;
}

bool StockVoucherForm::checkItemCode(int row, QString& text) {
    const QString typed = text.trimmed();
    // An empty cell is refused. Retyping the line's own lot keeps the line without a lookup.
    if (typed.isEmpty()) return false;
    if (ownLotTypedAgain(grid(), row, typed, text)) return true;
    std::vector<vouchers::StockLot> lots;
    if (!coreCall(this, caption(), [&] { lots = offeredLots(row); })) return false;
    const vouchers::StockLot* found = nullptr;
    for (const vouchers::StockLot& l : lots)
        if (l.It_Code.compare(typed, Qt::CaseInsensitive) == 0) found = &l;
    if (!found) {
        std::vector<QSqlRecord> rows;
        for (const vouchers::StockLot& p : lots) rows.push_back(lotHelpRow(p, QString()));
        const ItemHelpResult help = showItemHelp(this, std::move(rows), typed);
        if (!help.chosen()) return false;
        for (const vouchers::StockLot& l : lots)
            if (l.It_Code == help.Help_Text) found = &l;
        if (!found) return false;
    }
    // The line is filled first; the cell then takes the lot's own spelling of the code.
    fillLine(row, found->toLine());
    text = found->It_Code;
    return true;
}

void StockVoucherForm::fillLine(int row, const SalesLine& line) {
    fillSalesGridLot(grid(), row, line);
}

// More chests than the line's lot allows are refused naming the lot; the cell is emptied.
bool StockVoucherForm::checkPkg(int row, QString& text) {
    // Only the whole part of the typed number counts. Zero or fewer chests empty the editor and
    // are refused.
    const int pkg = int(Money::val(text).wholePart());
    if (pkg <= 0) {
        grid()->editor()->clear();
        return false;
    }
    // The pending cell holds what prepareChange or fillSalesGridLot wrote. E.g. 5 chests against 4
    // pending is refused with the lot's code named.
    const int pending = int(grid()->integer(row, ColPending));
    if (pkg > pending) {
        Messages::information(
            this, caption(),
            vouchers::morethanPendingMessage(grid()->cell(row, ColItemCode), pending));
        grid()->editor()->clear();
        return false;
    }
    return true;
}

}  // namespace quill::ui
