/*
 * Builds the small Utility dialogs, one per mode string: party credit-limit lists, marked
 * outstanding parties, the report date, function and schedule texts, account code merging and the
 * dummy-group list. The constructor takes caption, size and placement from kPanels, then fills one
 * frame through the matching build method or a builder added with registerUtilityPanel(); if
 * nothing builds the mode, hasContent() is false. Line edits pass focus-out to eventFilter(),
 * which queues account lookups, and m_checking keeps those lookups from re-entering. done() is the
 * single exit, guarded by m_closing. The registered "Frmshort" factory loads panels with retry on
 * database failure and keeps one open panel per mode for the non-blocking ones.
 */
#include "ui/utility/frm_short.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableWidget>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include "app/code_merge.h"
#include "app/session.h"
#include "app/utility_panel.h"
#include "data/database.h"
#include "ui/app/form_registry.h"
#include "ui/app/mdi_main.h"
#include "ui/app/window_runner.h"
#include "ui/forms/amounts.h"
#include "ui/forms/busy_cursor.h"
#include "ui/forms/lookup.h"
#include "ui/forms/messages.h"

namespace quill::ui {

namespace {

// Converts twips to pixels at 15 twips per pixel, rounded: 7800 gives (7800 + 7) / 15 = 520, and
// 20 gives 1.
constexpr int px(int twips) { return (twips + 7) / 15; }

// A function-local static, so the table exists on first use even when registerUtilityPanel() runs
// from another file's static initialiser.
QHash<QString, UtilityPanelBuilder>& extraPanels() {
    static QHash<QString, UtilityPanelBuilder> panels;
    return panels;
}

// Size and placement per mode, in twips. Captions are used as written, leading spaces included.
struct PanelInfo {
    const char* mode;
    const char* caption;
    int width, height, top;  // twips; top -1: centred
};

const PanelInfo kPanels[] = {
    {"OUTSTAND", "Outstanding Party Name", 9400, 8000, 800},
    {"OUTSTANDING", " Show Outstanding", 9370, 4800, -1},
    {"REPORTDATE", " Report Date", 4200, 1900, -1},
    {"FUNCTION", " Function Key", 7800, 6600, 1050},
    {"SCHEDULE", "Schedule", 7800, 7600, 1050},
    {"MERGING", " Merging Code", 7970, 3675, -1},
    {"TRBL", "Utility", 7800, 6600, -1},
    {"RNB", " Renumbering", 8400, 5700, -1},
    {"CP", "Control Panel", 8400, 5700, -1},
};

// A linear search; returns nullptr for any mode not listed.
const PanelInfo* panelInfo(const QString& mode) {
    for (const PanelInfo& p : kPanels)
        if (mode == p.mode) return &p;
    return nullptr;
}

QTableWidget* makeGrid(QWidget* parent, const QString& name, const QStringList& headings,
                       const QList<int>& widthsTwips) {
    auto* grid = new QTableWidget(0, int(headings.size()), parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(headings);
    grid->verticalHeader()->setVisible(false);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Widths may cover only some columns; the last column stretches whatever width it was given.
    for (int i = 0; i < widthsTwips.size(); ++i) grid->setColumnWidth(i, px(widthsTwips[i]));
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// Amounts are right-aligned. Whether a cell can be edited is left to the grid's edit triggers and
// the item flags.
QTableWidgetItem* cell(const QString& text, bool amount = false) {
    auto* item = new QTableWidgetItem(text);
    if (amount) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QLabel* title(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

QPushButton* button(const QString& name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// Sets the grid's row count to the list's size and writes party, place, limit and outstanding
// balance, with the last two right-aligned.
void fillLimitGrid(QTableWidget* grid, const std::vector<app::CreditLimitRow>& rows) {
    grid->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        grid->setItem(i, 0, cell(rows[size_t(i)].Ac_Name));
        grid->setItem(i, 1, cell(rows[size_t(i)].City));
        grid->setItem(i, 2, cell(amountText(rows[size_t(i)].limit), true));
        grid->setItem(i, 3, cell(amountText(rows[size_t(i)].outstanding), true));
    }
}

// Runs a step that reads or writes the books; a database failure is said, not thrown on.
bool guarded(QWidget* parent, const QString& title, const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const data::DbError& e) {
        Messages::warning(parent, title, e.message());
        return false;
    }
}

}  // namespace

// A later registration for the same mode replaces the earlier one. It always returns true, so it
// can initialise a static bool at load time.
bool registerUtilityPanel(const QString& mode, UtilityPanelBuilder builder) {
    extraPanels().insert(mode, std::move(builder));
    return true;
}

// Unknown modes get "Utility".
QString Frmshort::captionOf(const QString& mode) {
    const PanelInfo* p = panelInfo(mode);
    return p ? QString(p->caption) : QString("Utility");
}

// Unknown modes get 7800 x 6600 twips, which is 520 x 440 pixels.
QSize Frmshort::sizeOf(const QString& mode) {
    const PanelInfo* p = panelInfo(mode);
    return p ? QSize(px(p->width), px(p->height)) : QSize(px(7800), px(6600));
}

Frmshort::Frmshort(app::Session& session, const QString& mode, QWidget* parent)
    : QDialog(parent), m_session(session), m_mode(mode) {
    setObjectName("Frmshort");
    setWindowTitle(captionOf(mode));
    resize(sizeOf(mode));
    BusyCursor wait;  // while the panel loads
    // Built-in modes are tested before registered ones, so a registered builder under one of these
    // names is never used. For registered modes, the frame's object name is "Fra" plus the mode.
    if (mode == "OUTSTAND") {
        buildOutstand(frame("FraOutstand"));
    } else if (mode == "OUTSTANDING") {
        buildOutstanding(frame("FraShowOut"));
    } else if (mode == "REPORTDATE") {
        buildReportDate(frame("FraReportDate"));
    } else if (mode == "FUNCTION" || mode == "SCHEDULE") {
        buildFunctions(frame("FraFunction"), mode == "SCHEDULE");
    } else if (mode == "MERGING") {
        buildMerging(frame("FraMerging"));
    } else if (mode == "TRBL") {
        buildDummyGroup(frame("FraDummy"));
    } else if (const UtilityPanelBuilder build = extraPanels().value(mode)) {
        build(session, *this, frame("Fra" + mode));
    } else {
        // Nothing builds this mode; the factory discards the dialog.
        m_hasContent = false;
    }
    // Centred across the main window, less 20 twips; some panels sit at a fixed top.
    if (const QWidget* main = mainWindow()) {
        const PanelInfo* p = panelInfo(mode);
        const QRect area = main->geometry();
        // Centred horizontally, then shifted left by px(20), which is 1 pixel.
        const int left = area.left() + (area.width() - width()) / 2 - px(20);
        // A non-negative top is an offset from the main window's top (OUTSTAND: px(800) = 53
        // pixels); -1 or an unlisted mode centres vertically instead. The max keeps the dialog
        // from starting above the main window.
        const int top = p && p->top >= 0 ? area.top() + px(p->top)
                                         : area.top() + (area.height() - height()) / 2;
        move(left, std::max(area.top(), top));
    }
}

// Gives the dialog its layout and a styled frame that fills it; the build methods place their
// widgets inside the returned frame.
QWidget* Frmshort::frame(const QString& name) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto* f = new QFrame(this);
    f->setObjectName(name);
    f->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(f);
    return f;
}

// ---- OUTSTAND ----

void Frmshort::buildOutstand(QWidget* f) {
    // Whether the panel has anything to show comes from the lists' anyParty flag, not from the
    // rows read.
    const auto lists = app::creditLimitLists(m_session.db(), m_session.login().Co_Code);
    m_hasContent = lists.anyParty;
    auto* layout = new QVBoxLayout(f);
    const QStringList headings = {"Party Name", "Place", "Limit", "Out.Balance"};
    const QList<int> widths = {3500, 1200, 1200, 1200};
    layout->addWidget(title("List Of Party (Over Limit)", f));
    m_over = makeGrid(f, "GrdOver", headings, widths);
    layout->addWidget(m_over);
    layout->addWidget(title("List Of Party (Above 85 %)", f));
    m_above = makeGrid(f, "GrdAbove", headings, widths);
    layout->addWidget(m_above);
    fillLimitGrid(m_over, lists.overLimit);
    fillLimitGrid(m_above, lists.nearLimit);
    m_dontShow = new QCheckBox("Don't Show Me This List Every Time", f);
    m_dontShow->setObjectName("ChkShow");
    // The check box shows the opposite of the stored preference; done() writes it back inverted.
    m_dontShow->setChecked(!app::outstandingListWanted(m_session.folder()));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_dontShow);
    buttons->addStretch();
    auto* print = button("CmdPrint", "&Print", f);
    auto* exit = button("CmdExit", "E&xit", f);
    buttons->addWidget(print);
    buttons->addWidget(exit);
    layout->addLayout(buttons);
    connect(print, &QPushButton::clicked, this, &Frmshort::printOverLimit);
    // Exit accepts and Esc rejects through keyPressEvent, but both reach done(), which saves the
    // check box.
    connect(exit, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    exit->setFocus();
}

// Builds HTML for the two grids as they stand, with every text escaped. Missing cells print empty,
// and the two amount columns are right-aligned.
QString Frmshort::overLimitPrintout() const {
    const app::LoginInfo& login = m_session.login();
    auto table = [](const QString& heading, const QTableWidget* grid) {
        QString html = "<h3>" + heading.toHtmlEscaped() +
                       "</h3><table width='100%' cellspacing='0' cellpadding='2' border='1'>"
                       "<tr><th align='left'>Party Name</th><th align='left'>Place</th>"
                       "<th align='right'>Limit</th><th align='right'>Out.Balance</th></tr>";
        for (int r = 0; r < grid->rowCount(); ++r) {
            html += "<tr>";
            for (int c = 0; c < 4; ++c)
                html += QString("<td align='%1'>%2</td>")
                            .arg(c >= 2 ? "right" : "left",
                                 grid->item(r, c) ? grid->item(r, c)->text().toHtmlEscaped()
                                                  : QString());
            html += "</tr>";
        }
        return html + "</table>";
    };
    return "<h2 align='center'>" + login.Co_Name.toHtmlEscaped() + "</h2><p align='center'>" +
           login.Co_Add1.toHtmlEscaped() + "<br>" + login.Co_Add2.toHtmlEscaped() +
           "</p><h3 align='center'>Outstandig Over Limit</h3>" +
           table("List Of Party (Over Limit)", m_over) +
           table("List Of Party (Above 85 %)", m_above);
}

// The lambda uses the stack document, which outlives it because exec() blocks until the preview is
// closed; every page request repaints from it.
void Frmshort::printOverLimit() {
    QPrintPreviewDialog preview(this);
    preview.setObjectName("LimitOverPreview");
    preview.setWindowTitle("Outstandig Over Limit");
    QTextDocument document;
    document.setHtml(overLimitPrintout());
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [&document](QPrinter* printer) { document.print(printer); });
    preview.setWindowState(Qt::WindowMaximized);
    preview.exec();
}

// ---- OUTSTANDING ----

void Frmshort::buildOutstanding(QWidget* f) {
    auto* layout = new QVBoxLayout(f);
    auto* line = new QHBoxLayout;
    auto* label = new QLabel("Party &Name", f);
    auto* name = new QLineEdit(f);
    name->setObjectName("txt_Name");
    name->setMaxLength(50);
    label->setBuddy(name);
    line->addWidget(label);
    line->addWidget(name, 1);
    auto* save = button("CmdSave", "&Save", f);
    auto* remove = button("CmdDelete", "&Delete", f);
    auto* exit = button("CmdExit", "E&xit", f);
    line->addWidget(save);
    line->addWidget(remove);
    line->addWidget(exit);
    layout->addLayout(line);
    layout->addWidget(title("List Of Party ", f));
    m_grid = makeGrid(f, "GrdShow", {"Party Name", "Code"}, {3500, 1200});
    layout->addWidget(m_grid);
    for (const auto& p : app::markedParties(m_session.db())) {
        const int r = m_grid->rowCount();
        m_grid->insertRow(r);
        m_grid->setItem(r, 0, cell(p.Ac_Name));
        m_grid->setItem(r, 1, cell(QString::number(p.Code_Ac), true));
    }
    // Leaving the name box with text in it triggers checkMarkedName() through eventFilter().
    name->installEventFilter(this);
    connect(save, &QPushButton::clicked, this, [this, name] {
        // A save with no code chosen yet runs the check first. If a code is still not set
        // afterwards, for instance because a check was already running, nothing is saved.
        if (m_chosenCode == 0 && !checkMarkedName()) return;
        if (m_chosenCode == 0) return;
        if (!guarded(this, windowTitle(),
                     [&] { app::setPartyMarked(m_session.db(), m_chosenCode, true); }))
            return;
        // A grid row is added only if the code is not already listed, so saving the same party
        // twice leaves one line.
        bool listed = false;
        for (int r = 0; r < m_grid->rowCount(); ++r)
            listed = listed || m_grid->item(r, 1)->text() == QString::number(m_chosenCode);
        if (!listed) {
            const int r = m_grid->rowCount();
            m_grid->insertRow(r);
            m_grid->setItem(r, 0, cell(name->text()));
            m_grid->setItem(r, 1, cell(QString::number(m_chosenCode), true));
        }
        // The code is cleared after each save, so the next name has to be checked again.
        m_chosenCode = 0;
        name->clear();
        name->setFocus();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        const int r = m_grid->currentRow();
        // Nothing happens without a current row that holds a code.
        if (r < 0 || !m_grid->item(r, 1)) return;
        const qint64 code = m_grid->item(r, 1)->text().toLongLong();
        if (!guarded(this, windowTitle(),
                     [&] { app::setPartyMarked(m_session.db(), code, false); }))
            return;
        // The row is removed only after the database change succeeded.
        m_grid->removeRow(r);
    });
    connect(exit, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    name->setFocus();
}

// The name box: a marked party of that name, else the party lookup. False keeps the focus.
bool Frmshort::checkMarkedName() {
    // Returns true without any lookup when the box is missing or a check is already running. The
    // rollback clears m_checking on every return, and it stops the focus changes caused by the
    // lookup dialog from re-entering here.
    auto* name = findChild<QLineEdit*>("txt_Name");
    if (!name || m_checking) return true;
    const QScopedValueRollback<bool> guard(m_checking, true);
    std::optional<app::MarkedParty> found;
    if (!guarded(this, windowTitle(),
                 [&] { found = app::findMarkedParty(m_session.db(), name->text().trimmed()); }))
        return false;
    if (found) {
        m_chosenCode = found->Code_Ac;
        return true;
    }
    // When no marked party has that name, the lookup list opens. Cancelling it clears the code and
    // puts the focus back in the box.
    const HelpResult help = showHelp(this, m_session, "FIXACCT", 2);
    if (!help.chosen()) {
        m_chosenCode = 0;
        name->setFocus();
        return false;
    }
    // A pick replaces the typed name with the chosen party's text.
    m_chosenCode = help.Help_Code;
    name->setText(help.Help_Text);
    return true;
}

// ---- REPORTDATE ----

void Frmshort::buildReportDate(QWidget* f) {
    auto* layout = new QGridLayout(f);
    auto* label = new QLabel("Report  Date", f);
    auto* date = new QDateEdit(f);
    date->setObjectName("DtpReport");
    date->setDisplayFormat("dd-MM-yyyy");
    date->setCalendarPopup(true);
    const QDate current = m_session.login().Report_Date;
    // An invalid report date in the login falls back to today.
    date->setDate(current.isValid() ? current : QDate::currentDate());
    label->setBuddy(date);
    auto* ok = button("CmdOk", "&Ok", f);
    auto* cancel = button("CmdCancel", "&Cancel", f);
    layout->addWidget(label, 0, 0);
    layout->addWidget(date, 0, 1, 1, 2);
    layout->addWidget(ok, 1, 1);
    layout->addWidget(cancel, 1, 2);
    connect(ok, &QPushButton::clicked, this, [this, date] {
        // Ok writes the date straight into the session's login; Cancel leaves it unchanged.
        m_session.login().Report_Date = date->date();
        done(QDialog::Accepted);
    });
    connect(cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    date->setFocus();
}

// ---- FUNCTION and SCHEDULE ----

void Frmshort::buildFunctions(QWidget* f, bool schedules) {
    auto* layout = new QVBoxLayout(f);
    m_grid = makeGrid(f, "GrdFunction",
                      {QString(), schedules ? "Schedule" : "Function Key", "Description"},
                      {500, 1600, 4800});
    // Cell selection and key-triggered editing replace makeGrid's read-only row setup. Only the
    // description column remains editable, because the flags below lock the other two.
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    const auto rows = app::functionTexts(m_session.db(), schedules);
    m_grid->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        auto* fno = cell(QString::number(rows[size_t(i)].Fno), true);
        auto* key = cell(rows[size_t(i)].Fkey);
        fno->setFlags(fno->flags() & ~Qt::ItemIsEditable);
        key->setFlags(key->flags() & ~Qt::ItemIsEditable);
        m_grid->setItem(i, 0, fno);
        m_grid->setItem(i, 1, key);
        m_grid->setItem(i, 2, cell(rows[size_t(i)].FDes));
    }
    // Edits go straight to the table.
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // The connection is made after filling, so the initial setItem calls write nothing. Only
        // description cells with a number in column 0 are saved, keyed by that number. A failed
        // write is reported, but the grid keeps the typed text.
        if (item->column() != 2 || !m_grid->item(item->row(), 0)) return;
        const int fno = m_grid->item(item->row(), 0)->text().toInt();
        guarded(this, windowTitle(),
                [&] { app::setFunctionDescription(m_session.db(), fno, item->text()); });
    });
    auto* exit = button("CmdExit", "E&xit", f);
    auto* line = new QHBoxLayout;
    line->addStretch();
    line->addWidget(exit);
    layout->addWidget(m_grid);
    layout->addLayout(line);
    connect(exit, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    m_grid->setFocus();
    // Starts on the first description cell.
    if (m_grid->rowCount() > 0) m_grid->setCurrentCell(0, 2);
}

// ---- MERGING ----

void Frmshort::buildMerging(QWidget* f) {
    auto* layout = new QGridLayout(f);
    // Each row has a caption, a 9-character code box and a sunken label that checkMergeCode()
    // fills with the account name. The box's focus-out goes through eventFilter().
    auto add = [&](int row, const QString& caption, const QString& box, const QString& label) {
        auto* l = new QLabel(caption, f);
        auto* edit = new QLineEdit(f);
        edit->setObjectName(box);
        edit->setMaxLength(9);
        edit->setValidator(nullptr);
        l->setBuddy(edit);
        auto* name = new QLabel(f);
        name->setObjectName(label);
        name->setFrameShape(QFrame::Panel);
        name->setFrameShadow(QFrame::Sunken);
        name->setMinimumWidth(px(4200));
        layout->addWidget(l, row, 0);
        layout->addWidget(edit, row, 1);
        layout->addWidget(name, row, 2);
        edit->installEventFilter(this);
    };
    add(0, "Existing Code", "TxtFrom", "LblFrom");
    add(1, "New Code", "TxtTo", "LblTo");
    auto* ok = button("CmdOk", "&Ok", f);
    auto* exit = button("CmdExit", "E&xit", f);
    auto* line = new QHBoxLayout;
    line->addStretch();
    line->addWidget(ok);
    line->addWidget(exit);
    layout->addLayout(line, 2, 0, 1, 3);
    layout->setColumnStretch(2, 1);
    connect(ok, &QPushButton::clicked, this, &Frmshort::mergeCodes);
    connect(exit, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    findChild<QLineEdit*>("TxtFrom")->setFocus();
}

// A code box: its account's name beside it, else the account lookup. False keeps the focus.
bool Frmshort::checkMergeCode(bool existing) {
    // Works on TxtFrom/LblFrom or TxtTo/LblTo. The text is read with toLongLong, so a non-numeric
    // entry is looked up as code 0.
    auto* box = findChild<QLineEdit*>(existing ? "TxtFrom" : "TxtTo");
    auto* label = findChild<QLabel*>(existing ? "LblFrom" : "LblTo");
    if (!box || !label || m_checking) return true;
    const QScopedValueRollback<bool> guard(m_checking, true);
    const qint64 code = box->text().trimmed().toLongLong();
    std::optional<QString> name;
    if (!guarded(this, windowTitle(), [&] { name = app::accountName(m_session.db(), code); }))
        return false;
    if (name) {
        label->setText(*name);
        return true;
    }
    // For an unknown code the account lookup opens. Cancelling clears the name label and keeps the
    // focus in the box; a pick writes the chosen code and name back.
    const HelpResult help = showHelp(this, m_session, "ACCOUNT");
    if (!help.chosen()) {
        label->clear();
        box->setFocus();
        return false;
    }
    box->setText(QString::number(help.Help_Code));
    label->setText(help.Help_Text);
    return true;
}

// Takes both boxes as they stand, whether or not they were checked, and leaves the decision to the
// merge. A refusal is shown as critical and sends the focus to the box it concerns; any other
// failure is a warning. Success clears both boxes and labels for the next pair.
void Frmshort::mergeCodes() {
    auto* from = findChild<QLineEdit*>("TxtFrom");
    auto* to = findChild<QLineEdit*>("TxtTo");
    const qint64 existing = from->text().trimmed().toLongLong();
    const qint64 into = to->text().trimmed().toLongLong();
    app::MergeOutcome outcome;
    {
        BusyCursor wait;
        // The busy cursor covers only the merge call, so the messages below appear with the normal
        // cursor.
        outcome = app::mergeCodes(m_session.db(), existing, into);
    }
    if (outcome.refusal) {
        Messages::critical(this, windowTitle(), outcome.refusal->message);
        (outcome.refusal->onExisting ? from : to)->setFocus();
        return;
    }
    if (!outcome.ok) {
        Messages::warning(this, windowTitle(), outcome.error);
        return;
    }
    Messages::information(this, windowTitle(), app::merge_texts::kDone);
    from->clear();
    to->clear();
    findChild<QLabel*>("LblFrom")->clear();
    findChild<QLabel*>("LblTo")->clear();
    from->setFocus();
}

// ---- TRBL ----

void Frmshort::buildDummyGroup(QWidget* f) {
    auto* layout = new QVBoxLayout(f);
    layout->addWidget(title("List Of Party(Dummy Group)", f));
    m_grid = makeGrid(f, "GrdDummy", {"Name", "Code"}, {4500, 1200});
    layout->addWidget(m_grid);
    auto* exit = button("CmdExit", "E&xit", f);
    auto* line = new QHBoxLayout;
    line->addStretch();
    line->addWidget(exit);
    layout->addLayout(line);
    connect(exit, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { openDummyAccount(row); });
    m_grid->installEventFilter(this);
    fillDummyGroup();
    // An empty list means no content, and the factory then drops the panel without a message.
    m_hasContent = m_grid->rowCount() > 0;
    m_grid->setFocus();
    if (m_grid->rowCount() > 0) m_grid->setCurrentCell(0, 0);
}

void Frmshort::fillDummyGroup() {
    const auto rows = app::dummyGroupAccounts(m_session.db());
    // Resets the row count to the current list, so rows for accounts that are gone since the last
    // fill disappear.
    m_grid->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        m_grid->setItem(i, 0, cell(rows[size_t(i)].Ac_Name));
        m_grid->setItem(i, 1, cell(QString::number(rows[size_t(i)].Code_Ac), true));
    }
}

void Frmshort::openDummyAccount(int row) {
    if (row < 0 || !m_grid->item(row, 1)) return;
    const QString code = m_grid->item(row, 1)->text();
    // The account form opens with mode "EDIT:" plus the code, is run through execWindow, and is
    // deleted here afterwards.
    if (QWidget* w = createWindow(m_session, {"FrmAccth", "EDIT:" + code, QString()}, this)) {
        execWindow(w);
        delete w;
    }
    // Back again: the list as it is now; nothing left, nothing to show.
    guarded(this, windowTitle(), [this] { fillDummyGroup(); });
    // The panel closes itself once no dummy-group account remains.
    if (m_grid->rowCount() == 0) done(QDialog::Accepted);
}

// ---- Common ----

bool Frmshort::eventFilter(QObject* watched, QEvent* event) {
    // Focus-out during closing is ignored, so no lookup starts on a dialog that is going away.
    if (event->type() == QEvent::FocusOut && !m_closing) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Only tab, back-tab, mouse and other focus moves count; focus lost to another window or a
        // popup starts no lookup.
        const bool leaving = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                             reason == Qt::MouseFocusReason || reason == Qt::OtherFocusReason;
        auto* box = qobject_cast<QLineEdit*>(watched);
        // A blank box starts no lookup on focus-out, and nothing is queued while a check is
        // running, such as while its lookup dialog holds the focus.
        if (leaving && box && !box->text().trimmed().isEmpty() && !m_checking) {
            const QString name = box->objectName();
            // After the focus has moved, so that the lookup opens over a settled window.
            QTimer::singleShot(0, this, [this, name] {
                // The dialog may have begun closing between queueing and running.
                if (m_closing) return;
                if (name == "txt_Name") {
                    // The code is cleared first, so a name edited after an earlier pick is checked
                    // again.
                    m_chosenCode = 0;
                    checkMarkedName();
                } else if (name == "TxtFrom" || name == "TxtTo") {
                    checkMergeCode(name == "TxtFrom");
                }
            });
        }
    }
    // Enter on the dummy-group grid opens the current account and is consumed, so it never reaches
    // keyPressEvent's move-to-next handling.
    if (event->type() == QEvent::KeyPress && watched == m_grid && m_mode == "TRBL") {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            openDummyAccount(m_grid->currentRow());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Frmshort::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Esc rejects through done(), so the OUTSTAND preference is saved on this path too.
    if (key == Qt::Key_Escape) {
        done(QDialog::Rejected);
        return;
    }
    // A plain Enter clicks a focused button and otherwise moves on to the next field. Enter with
    // any modifier goes to QDialog.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        if (auto* b = qobject_cast<QPushButton*>(focusWidget())) {
            b->click();
            return;
        }
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Frmshort::done(int result) {
    // Only the first call does anything. m_closing stops repeat closes and also silences the
    // queued focus-out lookups while the dialog goes away.
    if (m_closing) return;
    m_closing = true;
    if (m_mode == "OUTSTAND" && m_dontShow) {
        QString error;
        // A failure to store the preference is shown, but the dialog still closes.
        if (!app::setOutstandingListWanted(m_session.folder(), !m_dontShow->isChecked(), &error))
            Messages::critical(this, windowTitle(), error);
    }
    QDialog::done(result);
    static const QStringList utilityModes = {"CP",       "RNB",     "FUNCTION",  "OUTSTANDING",
                                             "SCHEDULE", "MERGING", "REPORTDATE"};
    // Only for these modes; OUTSTAND, TRBL and registered modes not in the list skip this.
    if (utilityModes.contains(m_mode)) dropMainMenuOpen("M6");
}

namespace {

// The Utility menu's panels, one per mode, shown without blocking.
QHash<QString, QPointer<Frmshort>>& openPanels() {
    // A QPointer turns null when its panel is deleted, which WA_DeleteOnClose does on close, so a
    // closed mode reads as not open.
    static QHash<QString, QPointer<Frmshort>> panels;
    return panels;
}

// A failure while a panel loads: Abort ends the program, Retry loads it again, Ignore goes on
// without it.
template <typename Make>
Frmshort* loadPanel(QWidget* parent, const QString& mode, Make make) {
    // The loop is left only through a return: the made panel, or nullptr after Abort or Ignore.
    // Abort asks the main window, when there is one, to exit, and still returns nullptr.
    for (;;) {
        try {
            return make();
        } catch (const data::DbError& e) {
            const auto answer = Messages::show(
                parent, {QMessageBox::Information, Frmshort::captionOf(mode),
                         e.nativeCode() + " : " + e.message(),
                         QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore,
                         QMessageBox::Retry});
            if (answer == QMessageBox::Retry) continue;
            if (answer == QMessageBox::Abort)
                if (MDIMain* main = mainWindow()) main->exitProgram();
            return nullptr;
        }
    }
}

const bool registered = registerForm(
    "Frmshort", [](app::Session& session, const FormRequest& request, QWidget* parent) -> QWidget* {
        const QString mode = request.mode;
        auto make = [&] { return new Frmshort(session, mode, parent); };
        // These two modes are returned to the caller when they have content and dropped silently
        // when they do not. They are not tracked in openPanels().
        if (mode == "OUTSTAND" || mode == "TRBL") {
            Frmshort* form = loadPanel(parent, mode, make);
            if (!form) return nullptr;
            if (form->hasContent()) return form;
            delete form;
            return nullptr;
        }
        // When a panel of this mode is already open, it is brought to the front instead of making
        // a second one.
        if (QPointer<Frmshort> open = openPanels().value(mode)) {
            open->raise();
            open->activateWindow();
            return nullptr;
        }
        Frmshort* form = loadPanel(parent, mode, make);
        if (!form) return nullptr;
        // An empty panel is deleted and reported by its caption, with leading spaces trimmed.
        if (!form->hasContent()) {
            delete form;
            Messages::information(parent, "Quillmere",
                                  Frmshort::captionOf(mode).trimmed() + " is not available yet.");
            return nullptr;
        }
        // The panel is non-blocking and deletes itself on close. The factory returns nullptr
        // because the panel looks after itself once shown.
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->setModal(false);
        openPanels().insert(mode, form);
        form->show();
        form->raise();
        form->activateWindow();
        return nullptr;
    });

}  // namespace

}  // namespace quill::ui
