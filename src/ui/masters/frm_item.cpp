/*
 * Shows and edits stock lots one at a time. A ScrollBrowser over the company's lot codes chooses
 * the shown lot, and display fills the boxes, name labels and stock panels from masters::loadLot
 * and masters::lotStock. Add and Change switch to entry mode, where FieldChecks run per-box checks
 * that look up garden, grade and account codes and fill in their names, and previewKey holds Enter
 * on required boxes. Save gathers the boxes into a LotEntry, hands it to masters::saveLot and
 * returns to view mode on the saved lot. Boxes are kept by object name in m_boxes, and checks are
 * suspended while code fills the boxes.
 */
#include "ui/masters/frm_item.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/session.h"
#include "masters/accounts.h"
#include "masters/gardens.h"
#include "masters/grades.h"
#include "ui/app/form_registry.h"
#include "ui/app/mdi_main.h"
#include "ui/forms/busy_cursor.h"
#include "ui/forms/field_checks.h"
#include "ui/forms/lookup.h"
#include "ui/forms/messages.h"
#include "ui/forms/scroll_browser.h"
#include "ui/masters/side_picture.h"

namespace quill::ui {

namespace lt = masters::lot_texts;

namespace {

constexpr int kWidthTwips = 11600;
constexpr int kHeightTwips = 7205;
// kDigits takes digits only. kDecimal takes digits with at most one dot, such as "12.5", ".5" or
// "12.". Both accept an empty box.
const QString kDigits = QStringLiteral("\\d*");
const QString kDecimal = QStringLiteral("\\d*\\.?\\d*");
const QString kInputErrorTitle = QStringLiteral("Input Error");
const QString kNoMasterRows = QStringLiteral("There is no Account");

bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

// A missing value shows as an empty box rather than as zero.
QString optionalText(const std::optional<data::Money>& m, int decimals) {
    return m ? m->toString(decimals) : QString();
}

// An empty box reads as absent, not zero, so an opening figure that was never entered stays apart
// from a 0.
std::optional<data::Money> optionalMoney(const QLineEdit* box) {
    const QString t = box->text().trimmed();
    if (t.isEmpty()) return std::nullopt;
    return data::Money::val(t);
}

}  // namespace

FrmItem::FrmItem(app::Session& session, QWidget* parent)
    : RecordForm(&session, parent), m_session(session) {
    setObjectName("FrmItem");
    setWindowTitle(lt::kCaption);
    setNavigationKeys(true);
    // Browsing shows the lot in disabled boxes: their text stays readable.
    setStyleSheet(styleSheet() +
                  " QLineEdit:disabled, QComboBox:disabled, QDateEdit:disabled"
                  " { color: palette(window-text); }");
    m_checks = new FieldChecks(this);

    // Everything lies on one panel of the window's fixed size.
    auto* body = new QWidget(this);
    body->setObjectName("Fra_Item");
    // The panel's size is given in twips and converted to pixels; the window cannot shrink below
    // it, and the outer layout centres it.
    body->setFixedSize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(body, 0, Qt::AlignCenter);
    setMinimumSize(body->size());

    auto* picture = new SidePicture(session.folder().reportsDir() + "/ItemM.dll", "Item", body);
    picture->setFixedWidth(twipsToPixels(1500));

    // A hidden box that holds the lot's numeric key, Code_It. display and addRecord fill it, and
    // entry reads it back. Because it is in m_boxes, it is cleared along with the others.
    auto* code = addBox("Txt_Code_It", 10);
    code->setParent(body);
    code->hide();
    auto* itCaption = new QLabel("Item Code", body);
    itCaption->setObjectName("Label_It_Code");
    // Shows It_Code; during entry, updateLotCode rebuilds it from the garden, grade, invoice and
    // per-chest boxes.
    m_itCode = new QLabel(body);
    m_itCode->setObjectName("Lbl_It_Code");
    QFont big = m_itCode->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    m_itCode->setFont(big);
    m_itCode->setMinimumWidth(twipsToPixels(4000));
    auto* header = new QHBoxLayout;
    header->addWidget(itCaption);
    header->addSpacing(8);
    header->addWidget(m_itCode, 1);

    QGroupBox* lot = buildLot();
    lot->setParent(body);
    QGroupBox* stock = buildStock();
    stock->setParent(body);

    auto* add = createButton(StandardButton::Add, body);
    auto* change = createButton(StandardButton::Change, body);
    auto* save = createButton(StandardButton::Save, body);
    auto* cancel = createButton(StandardButton::Cancel, body);
    auto* del = createButton(StandardButton::Delete, body);
    auto* find = createButton(StandardButton::Find, body);
    auto* exit = createButton(StandardButton::Exit, body);
    auto* first = createButton(StandardButton::First, body);
    first->setText("|<");
    first->setToolTip("First lot");
    auto* scroll = createScrollBar(body);
    auto* last = createButton(StandardButton::Last, body);
    last->setText(">|");
    last->setToolTip("Last lot");
    for (QPushButton* b : {first, last}) b->setFixedWidth(twipsToPixels(600));
    m_position = new QLabel(body);
    m_position->setObjectName("lblRecord");
    m_position->setMinimumWidth(twipsToPixels(2300));

    auto* browse = new QHBoxLayout;
    browse->setSpacing(4);
    browse->addWidget(first);
    browse->addWidget(scroll, 1);
    browse->addWidget(last);
    browse->addSpacing(10);
    browse->addWidget(m_position);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(5);
    for (QPushButton* b : {add, change, save, cancel, del, find, exit}) buttons->addWidget(b);

    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    column->addLayout(header);
    column->addWidget(lot);
    column->addWidget(stock);
    column->addStretch(1);
    column->addLayout(browse);
    column->addLayout(buttons);
    auto* lay = new QHBoxLayout(body);
    lay->setContentsMargins(8, 8, 8, 8);
    lay->setSpacing(8);
    lay->addWidget(picture);
    lay->addLayout(column, 1);

    installChecks();
    // The browser drives the scroll bar, the position label and the first and last buttons; the
    // two null slots are left empty. Each change of its current code calls display.
    m_browser = new ScrollBrowser({scroll, m_position, first, nullptr, nullptr, last}, this);
    connect(m_browser, &ScrollBrowser::currentChanged, this, [this](qint64 c) { display(c); });
    connect(add, &QPushButton::clicked, this, &FrmItem::addRecord);
    connect(change, &QPushButton::clicked, this, &FrmItem::changeRecord);
    connect(save, &QPushButton::clicked, this, &FrmItem::saveRecord);
    connect(cancel, &QPushButton::clicked, this, &FrmItem::cancelRecord);
    connect(del, &QPushButton::clicked, this, &FrmItem::deleteRecord);
    connect(find, &QPushButton::clicked, this, &FrmItem::findRecord);

    // The date and category are set before toViewMode loads the codes and shows the first lot.
    m_date->setDate(QDate::currentDate());
    m_category->setCurrentIndex(0);
    toViewMode(0);  // the last lot
}

// Registering each box under its name lets box(name) find it and lets the boxes be cleared
// together. An empty pattern means no validator. The box is parented to the form, and callers
// reparent it into their frame.
QLineEdit* FrmItem::addBox(const QString& name, int maxLength, const QString& pattern) {
    auto* b = new QLineEdit(this);
    b->setObjectName(name);
    b->setMaxLength(maxLength);
    if (!pattern.isEmpty())
        b->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), b));
    m_boxes.insert(name, b);
    return b;
}

// A sunken label for a looked-up name; the Ignored horizontal policy keeps a long name from
// widening the grid.
QLabel* FrmItem::nameLabel(const QString& name) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return l;
}

QGroupBox* FrmItem::buildLot() {
    auto* frame = new QGroupBox(this);
    frame->setObjectName("Fra_Lot");
    auto* g = new QGridLayout(frame);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(5);
    // A caption, its box and, spanning to `lastColumn`, a name label.
    auto put = [&](int row, int column, const QString& caption, QWidget* w, int width,
                   QWidget* extra = nullptr, int lastColumn = 0) {
        w->setParent(frame);
        if (width > 0) w->setFixedWidth(twipsToPixels(width));
        auto* l = new QLabel(caption, frame);
        l->setObjectName("Label_" + w->objectName());
        l->setBuddy(w);
        g->addWidget(l, row, column);
        g->addWidget(w, row, column + 1);
        if (extra) {
            extra->setParent(frame);
            // The name label runs from column + 2 to lastColumn. For example, column 4 with
            // lastColumn 7 starts at column 6 and spans 7 - 4 - 1 = 2 columns.
            g->addWidget(extra, row, column + 2, 1, lastColumn - column - 1);
        }
    };
    // Garden and grade: the box with its name right beside it, across the frame.
    auto putWide = [&](int row, const QString& caption, QLineEdit* w, QLabel* name) {
        w->setParent(frame);
        w->setFixedWidth(twipsToPixels(1000));
        name->setParent(frame);
        auto* l = new QLabel(caption, frame);
        l->setObjectName("Label_" + w->objectName());
        l->setBuddy(w);
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        line->addWidget(w);
        line->addWidget(name, 1);
        g->addWidget(l, row, 0);
        // The box and its name share one line across columns 1 to 7.
        g->addLayout(line, row, 1, 1, 7);
    };
    // Created in the order Enter walks them. Garden and grade take the whole width, then
    // the lot's own figures on the left and its opening stock and accounts on the right.
    m_gardenName = nameLabel("Lbl_GName");
    putWide(0, "Garden Code", addBox("TxtGCode", 8), m_gardenName);
    m_gradeName = nameLabel("Lbl_GRName");
    putWide(1, "Grade Code", addBox("TxtGRCode", 8), m_gradeName);
    put(2, 0, "Invoice No", addBox("TxtInvoiceNo", 10), 1400);
    QLineEdit* perChest = addBox("TxtPChest", 8, kDecimal);
    put(3, 0, "Per Chest", perChest, 1200);
    put(4, 0, "Purc Vch No", addBox("TxtPVNo", 4, kDigits), 1000);
    m_date = new QDateEdit(this);
    m_date->setObjectName("DVch_Date");
    m_date->setDisplayFormat("dd-MM-yyyy");
    m_date->setCalendarPopup(true);
    put(5, 0, "Purc Vch Date", m_date, 1600);
    QLineEdit* rate = addBox("TxtMRate", 13, kDecimal);
    put(6, 0, "Master Rate", rate, 1400);
    QLineEdit* effRate = addBox("TxtERate", 13);
    // The effective rate takes no focus, so Enter and Tab pass over it; it only shows the lot's
    // Eff_Rate.
    effRate->setFocusPolicy(Qt::NoFocus);
    put(7, 0, "Eff. Rate", effRate, 1400);

    put(2, 4, "Opp.Stock Chest", addBox("TxtOSChest", 8, kDigits), 1000);
    QLineEdit* opShort = addBox("TxtOShort", 8, kDecimal);
    put(3, 4, "Opp.Short", opShort, 1000);
    QLineEdit* opKg = addBox("TxtOSKg", 8, kDecimal);
    put(4, 4, "Opp.Stock In Kg", opKg, 1200);
    QLineEdit* opValue = addBox("TxtOValue", 13, kDecimal);
    put(5, 4, "Opp.Value", opValue, 1400);
    m_category = new QComboBox(this);
    m_category->setObjectName("CmbCategory");
    // The combo's index is stored as the lot's Category, so the order of these names fixes what
    // each stored value means.
    m_category->addItems(masters::lotCategoryNames());
    put(6, 4, "Sales/Purc Category", m_category, 1700);
    m_salesName = nameLabel("Lbl_SAName");
    put(7, 4, "Sales A/C Code", addBox("TxtSACode", 6, kDigits), 800, m_salesName, 7);
    m_purchaseName = nameLabel("Lbl_PAName");
    put(8, 4, "Purc A/C Code", addBox("TxtPACode", 6, kDigits), 800, m_purchaseName, 7);

    for (QLineEdit* w : {perChest, rate, effRate, opShort, opKg, opValue})
        w->setAlignment(Qt::AlignRight);
    g->setColumnMinimumWidth(3, 24);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(6, 2);
    return frame;
}

// Builds two panels, kilograms and chests, each with inward, outward and closing values under
// captions, with the closing value in bold. The value labels are kept in m_stock by object name
// for showStock and clearStock.
QGroupBox* FrmItem::buildStock() {
    auto* frame = new QGroupBox(this);
    frame->setObjectName("Fra_Stock");
    auto* row = new QHBoxLayout(frame);
    row->setSpacing(12);
    const struct {
        const char* title;
        const char* frameName;
        const char* names[3];
    } panels[] = {
        {"Stock in Kgs.", "Fra_StockKg", {"lblInKg", "lblOutKg", "lblClKg"}},
        {"Stock in Chest", "Fra_StockChest", {"lblInChest", "lblOutChest", "lblClChest"}}};
    const char* captions[] = {"Inward", "Outward", "Clos. Stock"};
    for (const auto& p : panels) {
        auto* box = new QGroupBox(p.title, frame);
        box->setObjectName(p.frameName);
        auto* g = new QGridLayout(box);
        g->setHorizontalSpacing(10);
        g->setVerticalSpacing(2);
        for (int i = 0; i < 3; ++i) {
            auto* c = new QLabel(captions[i], box);
            c->setAlignment(Qt::AlignCenter);
            auto* v = new QLabel(box);
            v->setObjectName(p.names[i]);
            v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            v->setFrameShape(QFrame::StyledPanel);
            v->setFrameShadow(QFrame::Sunken);
            v->setMinimumWidth(twipsToPixels(1100));
            if (i == 2) {
                QFont f = v->font();
                f.setBold(true);
                v->setFont(f);
            }
            g->addWidget(c, 0, i);
            g->addWidget(v, 1, i);
            m_stock.insert(p.names[i], v);
        }
        row->addWidget(box, 1);
    }
    // A flat frame with no border, so only the two inner panels show.
    frame->setFlat(true);
    frame->setStyleSheet("QGroupBox#Fra_Stock { border: none; margin: 0; padding: 0; }");
    row->setContentsMargins(0, 0, 0, 0);
    return frame;
}

void FrmItem::installChecks() {
    m_checks->add(box("TxtGCode"), [this] { return checkGarden(); });
    m_checks->add(box("TxtGRCode"), [this] { return checkGrade(); });
    // The per-chest check always accepts: it reformats the box to one decimal and rebuilds the lot
    // code.
    m_checks->add(box("TxtPChest"), [this] {
        formatNumber(box("TxtPChest"), 1);
        updateLotCode();
        return true;
    });
    m_checks->add(box("TxtMRate"), [this] { return formatNumber(box("TxtMRate"), 2); });
    m_checks->add(box("TxtOShort"), [this] { return formatNumber(box("TxtOShort"), 1); });
    m_checks->add(box("TxtOSKg"), [this] { return formatNumber(box("TxtOSKg"), 1); });
    m_checks->add(box("TxtOValue"), [this] { return formatNumber(box("TxtOValue"), 2); });
    m_checks->add(box("TxtSACode"), [this] { return checkAccount(box("TxtSACode"), m_salesName); });
    m_checks->add(box("TxtPACode"),
                  [this] { return checkAccount(box("TxtPACode"), m_purchaseName); });
    // textEdited fires only on typing, not on setText, so display's fills do not call
    // updateLotCode; the label still follows each keystroke in these three boxes.
    for (const char* n : {"TxtGCode", "TxtGRCode", "TxtInvoiceNo"})
        connect(box(n), &QLineEdit::textEdited, this, [this] { updateLotCode(); });
}

// ---- showing ----

qint64 FrmItem::currentCode() const { return m_browser->currentCode(); }

// Only works in view mode. If the browser does not hold the code, the code list is reloaded aimed
// at it, and the result says whether that lot is now shown.
bool FrmItem::showLot(qint64 codeIt) {
    if (!isViewMode()) return false;
    if (m_browser->moveToCode(codeIt)) return true;
    reloadCodes(codeIt);
    return currentCode() == codeIt;
}

// Only the login company's lots are listed.
void FrmItem::reloadCodes(qint64 code) {
    m_browser->setCodes(masters::lotCodes(m_session.db(), m_session.login().Co_Code), code);
}

// Does nothing outside view mode. A code of 0, or a lot that no longer loads, clears every box,
// name and stock figure. Checks are suspended during the fill and resumed on both return paths.
// Zero voucher numbers and account codes show as empty boxes, an invalid voucher date leaves the
// date box as it was, and a missing category shows a blank combo (index -1).
void FrmItem::display(qint64 code) {
    if (!isViewMode()) return;
    const int co = m_session.login().Co_Code;
    const auto lot = code ? masters::loadLot(m_session.db(), co, code) : std::nullopt;
    m_checks->setSuspended(true);
    if (!lot) {
        for (QLineEdit* b : std::as_const(m_boxes)) b->clear();
        for (QLabel* l : {m_itCode, m_gardenName, m_gradeName, m_salesName, m_purchaseName})
            l->clear();
        clearStock();
        m_checks->setSuspended(false);
        return;
    }
    box("Txt_Code_It")->setText(QString::number(lot->Code_It));
    m_itCode->setText(lot->It_Code);
    box("TxtGCode")->setText(lot->Gard_Code);
    m_gardenName->setText(lot->Gard_Name);
    box("TxtGRCode")->setText(lot->Grad_Code);
    m_gradeName->setText(lot->Grad_Name);
    box("TxtInvoiceNo")->setText(lot->Invoice);
    box("TxtPChest")->setText(lot->Per_Chest.toString(1));
    box("TxtPVNo")->setText(lot->PVch_No ? QString::number(lot->PVch_No) : QString());
    if (lot->PVch_Date.isValid()) m_date->setDate(lot->PVch_Date);
    box("TxtERate")->setText(lot->Eff_Rate.toString(2));
    box("TxtMRate")->setText(lot->Rate.toString(2));
    box("TxtOSChest")->setText(lot->Op_Chest ? QString::number(*lot->Op_Chest) : QString());
    box("TxtOShort")->setText(optionalText(lot->OP_Short, 1));
    box("TxtOSKg")->setText(optionalText(lot->Op_Stock, 1));
    box("TxtOValue")->setText(optionalText(lot->Op_Val, 2));
    m_category->setCurrentIndex(lot->Category ? *lot->Category : -1);
    box("TxtSACode")->setText(lot->Sl_Code ? QString::number(lot->Sl_Code) : QString());
    m_salesName->setText(lot->Sl_Name);
    box("TxtPACode")->setText(lot->Pr_Code ? QString::number(lot->Pr_Code) : QString());
    m_purchaseName->setText(lot->Pr_Name);
    showStock(masters::lotStock(m_session.db(), co, code));
    m_checks->setSuspended(false);
}

// Kilogram figures come pre-formatted from LotStock; chest counts are shown as plain integers.
void FrmItem::showStock(const masters::LotStock& s) {
    m_stock.value("lblInKg")->setText(s.inwardKgText());
    m_stock.value("lblOutKg")->setText(s.outwardKgText());
    m_stock.value("lblClKg")->setText(s.closingKgText());
    m_stock.value("lblInChest")->setText(QString::number(s.inwardChests));
    m_stock.value("lblOutChest")->setText(QString::number(s.outwardChests));
    m_stock.value("lblClChest")->setText(QString::number(s.closingChests));
}

void FrmItem::clearStock() {
    for (QLabel* l : std::as_const(m_stock)) l->clear();
}

void FrmItem::toViewMode(qint64 code) {
    // The mode must be view before reloadCodes, because reloading makes the browser call display,
    // which returns early outside view mode.
    setMode(kView);
    ViewMode();
    m_browser->setActive(true);
    box("TxtERate")->setEnabled(false);
    setFunctionKeys(false);  // the function keys type into entry boxes only
    reloadCodes(code);
}

void FrmItem::toEntryMode(const QString& mode) {
    // The shown code is remembered so Cancel, or a failed save, can return to it. The browser is
    // made inactive so the shown lot cannot move during entry.
    m_codeBeforeEntry = currentCode();
    setMode(mode);
    AddMode();
    m_browser->setActive(false);
    setFunctionKeys(true);
    // The effective rate comes from the vouchers; it is never typed here.
    box("TxtERate")->setEnabled(false);
}

void FrmItem::exitForm() {
    RecordForm::exitForm();
    // Back to the Masters menu.
    dropMainMenuOpen("M1");
}

bool FrmItem::navigate(Navigate where) {
    // Refused outside view mode and when there are no lots to move through.
    if (!isViewMode() || m_browser->count() == 0) return false;
    m_browser->go(where);
    return true;
}

// ---- entry ----

void FrmItem::updateLotCode() {
    // Only during entry, so the stored It_Code shown while browsing is never replaced. The typed
    // texts are upper-cased, as entry does before saving.
    if (!isEntryMode()) return;
    m_itCode->setText(masters::lotCodeLabel(
        box("TxtGCode")->text().toUpper(), box("TxtGRCode")->text().toUpper(),
        box("TxtInvoiceNo")->text().toUpper(), data::Money::val(box("TxtPChest")->text())));
}

bool FrmItem::formatNumber(QLineEdit* b, int decimals) {
    // An empty box stays empty; otherwise it is rewritten by Money's own formatting to `decimals`
    // places. The result is always true, so formatting never blocks a check.
    if (!b->text().trimmed().isEmpty()) b->setText(data::Money::val(b->text()).toString(decimals));
    return true;
}

// An empty garden is accepted and clears the name. Typed text is looked up as a short name, and on
// a match the box is replaced by the stored Gard_Code. If the garden master is empty, the check
// fails with a warning. Otherwise the GARDEN lookup opens with the typed text; cancelling it fails
// the check, and a choice puts its Help_Text2 in the box and its Help_Text in the name.
bool FrmItem::checkGarden() {
    QLineEdit* b = box("TxtGCode");
    const QString typed = b->text().trimmed().toUpper();
    if (typed.isEmpty()) {
        m_gardenName->clear();
        return true;
    }
    data::Database& db = m_session.db();
    if (const auto garden = masters::findGardenByShortName(db, typed)) {
        b->setText(garden->Gard_Code);
        m_gardenName->setText(garden->Gard_Name);
        updateLotCode();
        return true;
    }
    if (masters::listGardens(db).empty()) {
        Messages::warning(this, kInputErrorTitle, kNoMasterRows);
        return false;
    }
    const HelpResult chosen = showCodeHelp(this, m_session, "GARDEN", typed);
    if (!chosen.chosen()) return false;
    b->setText(chosen.Help_Text2);
    m_gardenName->setText(chosen.Help_Text);
    updateLotCode();
    return true;
}

// Same pattern as checkGarden, but the typed text is matched as a grade code against the grade
// master, and the GRADE lookup is used.
bool FrmItem::checkGrade() {
    QLineEdit* b = box("TxtGRCode");
    const QString typed = b->text().trimmed().toUpper();
    if (typed.isEmpty()) {
        m_gradeName->clear();
        return true;
    }
    data::Database& db = m_session.db();
    if (const auto grade = masters::findGradeByCode(db, typed)) {
        b->setText(grade->Grad_Code);
        m_gradeName->setText(grade->Grad_Name);
        updateLotCode();
        return true;
    }
    if (masters::listGrades(db).empty()) {
        Messages::warning(this, kInputErrorTitle, kNoMasterRows);
        return false;
    }
    const HelpResult chosen = showCodeHelp(this, m_session, "GRADE", typed);
    if (!chosen.chosen()) return false;
    b->setText(chosen.Help_Text2);
    m_gradeName->setText(chosen.Help_Text);
    updateLotCode();
    return true;
}

// Shared by the sales and purchase account boxes. Their validators allow digits only, so the typed
// code is read as a number. A Help_Code of 0 from the ACCOUNT lookup means nothing was picked, and
// the check fails.
bool FrmItem::checkAccount(QLineEdit* b, QLabel* name) {
    const QString typed = b->text().trimmed();
    if (typed.isEmpty()) {
        name->clear();
        return true;
    }
    if (const auto account = masters::findAccount(m_session.db(), typed.toLongLong())) {
        name->setText(account->Ac_Name);
        return true;
    }
    // The account lookup; F2 there creates a new account and hands it back.
    const HelpResult chosen = showHelp(this, m_session, "ACCOUNT");
    if (chosen.Help_Code == 0) return false;
    b->setText(QString::number(chosen.Help_Code));
    name->setText(chosen.Help_Text);
    return true;
}

// Acts only on Enter in entry mode. Returning true swallows Enter and keeps focus in the box;
// returning false lets Enter move on. The invoice and purchase voucher number must not be empty. A
// per-chest value that Money reads as zero is cleared and refused; any other value is reformatted
// and the lot code is refreshed.
bool FrmItem::previewKey(QWidget* receiver, QKeyEvent* e) {
    if (!isEnter(e) || !isEntryMode()) return false;
    const QString n = receiver->objectName();
    auto refuse = [&](const QString& text) {
        Messages::information(this, caption(), text);
        receiver->setFocus(Qt::OtherFocusReason);
        return true;
    };
    if (n == QLatin1String("TxtInvoiceNo") && box(n)->text().trimmed().isEmpty())
        return refuse(lt::kEnterInvoice);
    if (n == QLatin1String("TxtPChest")) {
        if (data::Money::val(box(n)->text()).isZero()) {
            box(n)->clear();
            return refuse(lt::kEnterPerChest);
        }
        formatNumber(box(n), 1);
        updateLotCode();
    }
    if (n == QLatin1String("TxtPVNo") && box(n)->text().trimmed().isEmpty())
        return refuse(lt::kEnterVoucherNo);
    return false;
}

// Text fields are trimmed and upper-cased. An empty numeric box gives 0 through toLongLong. The
// opening chests are left unset when empty, and the other opening figures use optionalMoney, so
// absent differs from zero. A blank category is passed as -1.
masters::LotEntry FrmItem::entry() const {
    masters::LotEntry e;
    e.Code_It = box("Txt_Code_It")->text().toLongLong();
    e.gardenShortName = box("TxtGCode")->text().trimmed().toUpper();
    e.gradeCode = box("TxtGRCode")->text().trimmed().toUpper();
    e.Invoice = box("TxtInvoiceNo")->text().trimmed().toUpper();
    e.Per_Chest = data::Money::val(box("TxtPChest")->text());
    e.PVch_No = box("TxtPVNo")->text().trimmed().toLongLong();
    e.PVch_Date = m_date->date();
    e.Rate = data::Money::val(box("TxtMRate")->text());
    if (!box("TxtOSChest")->text().trimmed().isEmpty())
        e.Op_Chest = box("TxtOSChest")->text().trimmed().toLongLong();
    e.OP_Short = optionalMoney(box("TxtOShort"));
    e.Op_Stock = optionalMoney(box("TxtOSKg"));
    e.Op_Val = optionalMoney(box("TxtOValue"));
    e.Category = m_category->currentIndex();
    e.Sl_Code = box("TxtSACode")->text().trimmed().toLongLong();
    e.Pr_Code = box("TxtPACode")->text().trimmed().toLongLong();
    return e;
}

// ---- the buttons ----

void FrmItem::addRecord() {
    if (!isViewMode()) return;
    toEntryMode(kAdd);
    // Checks are suspended while the boxes are cleared and the proposed key is written, so no
    // check reacts to those changes.
    m_checks->setSuspended(true);
    for (QLineEdit* b : std::as_const(m_boxes)) b->clear();
    for (QLabel* l : {m_itCode, m_gardenName, m_gradeName, m_salesName, m_purchaseName}) l->clear();
    clearStock();
    const qint64 code = masters::proposeLotCode(m_session.db(), m_session.login().Co_Code);
    box("Txt_Code_It")->setText(QString::number(code));
    m_browser->showNewPosition();
    m_date->setDate(QDate::currentDate());
    m_checks->setSuspended(false);
    box("TxtGCode")->setFocus(Qt::OtherFocusReason);
}

void FrmItem::changeRecord() {
    if (!isViewMode()) return;
    // A current code of 0 means no lot is shown, so there is nothing to change.
    if (currentCode() == 0) {
        Messages::information(this, caption(), masters::texts::kNotOnProperRecordChange);
        return;
    }
    toEntryMode(kChange);
    box("TxtGCode")->setFocus(Qt::OtherFocusReason);
}

void FrmItem::saveRecord() {
    if (!isEntryMode()) return;
    // Nothing is saved unless every field check passes. The busy cursor lasts only for the saveLot
    // call.
    if (!m_checks->runAll()) return;
    const masters::Mode mode = this->mode() == kAdd ? masters::Mode::Add : masters::Mode::Change;
    const app::LoginInfo& login = m_session.login();
    masters::Outcome outcome;
    {
        BusyCursor busy;
        outcome = masters::saveLot(m_session.db(), login.Co_Code, login.Co_Year, mode, entry());
    }
    if (!outcome.ok()) {
        switch (outcome.kind) {
            // The refusal names a field. Line edits are found through box(), but the date and the
            // combo are not in m_boxes, so those two names are mapped by hand.
            case masters::Status::Invalid: {
                Messages::information(this, caption(), outcome.message);
                QWidget* w = box(outcome.field);
                if (outcome.field == QLatin1String("DVch_Date")) w = m_date;
                if (outcome.field == QLatin1String("CmbCategory")) w = m_category;
                if (w) w->setFocus(Qt::OtherFocusReason);
                return;
            }
            // The lot is gone, so the form returns to view mode on the last lot.
            case masters::Status::NotFound:
                Messages::critical(this, caption(), outcome.message);
                toViewMode(0);
                return;
            // Any other failure returns to the lot that was shown before entry began.
            default:
                Messages::warning(this, caption(), outcome.message);
                toViewMode(m_codeBeforeEntry);
                return;
        }
    }
    // A notice on a successful save is still shown as a warning, before moving to the saved lot.
    if (!outcome.notice.isEmpty()) Messages::warning(this, caption(), outcome.notice);
    toViewMode(outcome.code);
    button(StandardButton::Add)->setFocus();
}

void FrmItem::cancelRecord() {
    if (!isEntryMode()) return;
    toViewMode(m_codeBeforeEntry);
}

// The question defaults to No. A Referenced refusal gets its own title, and on any failure the lot
// is shown again. The code to show next is taken from the browser's list before it is reloaded
// without the deleted lot.
void FrmItem::deleteRecord() {
    if (!isViewMode()) return;
    const qint64 code = currentCode();
    if (code == 0) {
        Messages::information(this, caption(), masters::texts::kNotOnProperRecordDelete);
        return;
    }
    if (!Messages::question(this, lt::kCaption, lt::kConfirmDelete, QMessageBox::No)) return;
    masters::Outcome outcome;
    {
        BusyCursor busy;
        outcome = masters::deleteLot(m_session.db(), m_session.login().Co_Code, code);
    }
    if (!outcome.ok()) {
        Messages::warning(
            this, outcome.kind == masters::Status::Referenced ? lt::kDeleteRefusedTitle : caption(),
            outcome.message);
        display(code);
        return;
    }
    reloadCodes(m_browser->codeAfter(code));
}

void FrmItem::findRecord() {
    if (!isViewMode()) return;
    // A Help_Code of 0 means the lookup closed without a choice.
    const HelpResult chosen = showHelp(this, m_session, "ITEM");
    if (chosen.Help_Code != 0) showLot(chosen.Help_Code);
}

namespace {
// The static initialiser registers the factory when the program starts; the FormRequest is
// ignored.
const bool registered = registerForm(
    "FrmItem", [](app::Session& session, const FormRequest&, QWidget* parent) -> QWidget* {
        return new FrmItem(session, parent);
    });
}  // namespace

}  // namespace quill::ui
