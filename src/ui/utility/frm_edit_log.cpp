/*
 * Shows the edit log's recorded changes in a grid, and hands the same filter to the EDITLOG report
 * for preview or printing. The filter boxes feed filter() for the grid and request() for the
 * report, and checkFilter() must pass before either showLog() or run() does anything. showLog()
 * reads the entries into m_entries, and fillGrid() spreads each entry over as many grid lines as
 * it has changed columns. showVoucher() presets the boxes to one voucher's whole history.
 * openVoucherHistory() finds the book of a voucher window, opens this form and calls
 * showVoucher(); m_fromVoucher then changes where the focus lands and what closing does.
 */
#include "ui/utility/frm_edit_log.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/session.h"
#include "data/voucher_history.h"
#include "reports/report_run.h"
#include "ui/app/form_registry.h"
#include "ui/app/mdi_main.h"
#include "ui/app/window_runner.h"
#include "ui/forms/busy_cursor.h"
#include "ui/forms/messages.h"
#include "ui/reports/output/report_preview.h"
#include "ui/reports/report_links.h"

namespace quill::ui {

namespace {

const QString kAll = QStringLiteral("(All)");
const QString kFormName = QStringLiteral("FrmTranRep");  // M616 opens the code EDITLOG
const QString kReportCode = QStringLiteral("EDITLOG");

// The Edit Log takes the place of the report form for its code.
const bool registered =
    registerFormMode(kFormName, kReportCode,
                     [](app::Session& session, const FormRequest&, QWidget* parent) -> QWidget* {
                         // Registered at static initialisation: any request for this form name
                         // with mode EDITLOG builds this window instead, and the request's own
                         // contents are not used.
                         return new FrmEditLog(session, parent);
                     });

// Every date box shares one format and one floor. Because kBeginning is the minimum, the
// from-box's special value text is shown exactly when it sits at that date.
QDateEdit* dateBox(const char* name, QWidget* parent) {
    auto* d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    d->setCalendarPopup(true);
    d->setMinimumDate(FrmEditLog::kBeginning);
    return d;
}

// Index 0 is always the "(All)" entry, which chosen() reads as no restriction; the real items
// start at index 1.
QComboBox* choiceBox(const char* name, const QStringList& items, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItem(kAll);
    c->addItems(items);
    c->setMinimumContentsLength(14);
    return c;
}

// Cells can be selected but never edited. Only non-empty cells get a tooltip, so long old and new
// values can still be read in full.
QTableWidgetItem* cell(const QString& text) {
    auto* i = new QTableWidgetItem(text);
    i->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (!text.isEmpty()) i->setToolTip(text);
    return i;
}

// Gives an empty string for "(All)" (index 0) or for no selection (-1), else the trimmed text, so
// callers test isEmpty() for "no filter".
QString chosen(const QComboBox* box) {
    return box->currentIndex() <= 0 ? QString() : box->currentText().trimmed();
}

// Which voucher window is which book.
struct WindowBook {
    const char* window;
    const char* book;
};
// voucherBookOf() matches a window's object name against these entries before falling back to the
// window's caption.
constexpr WindowBook kWindowBooks[] = {
    {"FrmPurchase", "Purchase"},          {"FrmSales", "Sales"},
    {"FrmSalesreturn", "Sales Return"},   {"FrmPurchasereturn", "Purchase Return"},
    {"FrmStok_Aduj", "Stock Adjustment"}, {"FrmConsignmaent", "Consignment"},
    {"FrmCon_Status", "Account Sale"},    {"FrmJv", "Journal"},
};

}  // namespace

FrmEditLog::FrmEditLog(app::Session& session, QWidget* parent)
    : RecordForm(&session, parent), m_session(session) {
    setObjectName(QStringLiteral("FrmEditLog"));
    setWindowTitle(kCaption);
    setUpperCase(false);

    // A database failure here leaves the user and table lists empty but still builds the form, so
    // only "(All)" can be picked in those two boxes.
    QStringList users, tables, books;
    try {
        users = data::logUsers(session.db());
        tables = data::loggedTables(session.db());
        tables.sort(Qt::CaseInsensitive);
    } catch (const data::DbError& e) {
        Messages::warning(this, kCaption, e.message());
    }
    for (const data::VoucherBook& b : data::voucherBooks()) books << b.name;

    const QDate today = QDate::currentDate();
    m_from = dateBox("DTP_Fdate", this);
    m_from->setSpecialValueText(QStringLiteral("Beginning"));
    // The form opens on the last 30 days up to today.
    m_from->setDate(today.addDays(-30));
    m_to = dateBox("DTP_Tdate", this);
    m_to->setDate(today);
    m_user = choiceBox("Cmb_User", users, this);
    m_table = choiceBox("Cmb_Table", tables, this);
    m_voucher = choiceBox("Cmb_Voucher", books, this);
    m_vchNo = new QLineEdit(this);
    m_vchNo->setObjectName(QStringLiteral("NUM_Vch_No"));
    // Takes up to 9 characters. The text is read with toLongLong, so anything non-numeric counts
    // as 0.
    m_vchNo->setMaxLength(9);
    m_vchNo->setFixedWidth(90);

    auto* show = new QPushButton(QStringLiteral("&Show"), this);
    show->setObjectName(QStringLiteral("Cmd_Show"));
    connect(show, &QPushButton::clicked, this, [this] { showLog(); });
    auto* previewButton = new QPushButton(QStringLiteral("Pre&view"), this);
    previewButton->setObjectName(QStringLiteral("Cmd_Preview"));
    connect(previewButton, &QPushButton::clicked, this, &FrmEditLog::preview);
    auto* printButton = new QPushButton(QStringLiteral("&Print"), this);
    printButton->setObjectName(QStringLiteral("Cmd_Print"));
    connect(printButton, &QPushButton::clicked, this, &FrmEditLog::print);
    QPushButton* exit = createButton(StandardButton::Exit, this);
    // No button acts as the default, so Enter in a box does not press a button.
    for (QPushButton* b : {show, previewButton, printButton, exit}) b->setAutoDefault(false);

    auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    auto* filters = new QGridLayout;
    filters->addWidget(label(QStringLiteral("From"), m_from), 0, 0);
    filters->addWidget(m_from, 0, 1);
    filters->addWidget(label(QStringLiteral("To"), m_to), 0, 2);
    filters->addWidget(m_to, 0, 3);
    filters->addWidget(label(QStringLiteral("User"), m_user), 0, 4);
    filters->addWidget(m_user, 0, 5);
    filters->addWidget(label(QStringLiteral("Table"), m_table), 1, 0);
    filters->addWidget(m_table, 1, 1, 1, 3);
    filters->addWidget(label(QStringLiteral("Voucher"), m_voucher), 1, 4);
    filters->addWidget(m_voucher, 1, 5);
    filters->addWidget(label(QStringLiteral("No"), m_vchNo), 1, 6);
    filters->addWidget(m_vchNo, 1, 7);
    filters->addWidget(show, 1, 8);
    filters->setColumnStretch(9, 1);

    // Nine columns: the six head fields of an entry, then column, old value and new value.
    // fillGrid() writes to these indexes.
    m_grid = new QTableWidget(0, 9, this);
    m_grid->setObjectName(QStringLiteral("Grd_Log"));
    m_grid->setHorizontalHeaderLabels({"When", "User", "Workstation", "Table", "Op", "Row",
                                       "Column", "Old Value", QStringLiteral("\u2192 New Value")});
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setTabKeyNavigation(false);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    // One width per column, in the order of the headings above.
    const int widths[] = {150, 110, 90, 120, 60, 250, 110, 130, 130};
    for (int c = 0; c < 9; ++c) m_grid->setColumnWidth(c, widths[c]);
    m_grid->horizontalHeader()->setStretchLastSection(true);

    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("Lbl_Count"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_count);
    buttons->addStretch(1);
    buttons->addWidget(previewButton);
    buttons->addWidget(printButton);
    buttons->addWidget(exit);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(1200, 640);

    // Tab runs through the filter boxes left to right, then Show, the grid and the bottom buttons.
    setTabOrder(m_from, m_to);
    setTabOrder(m_to, m_user);
    setTabOrder(m_user, m_table);
    setTabOrder(m_table, m_voucher);
    setTabOrder(m_voucher, m_vchNo);
    setTabOrder(m_vchNo, show);
    setTabOrder(show, m_grid);
    setTabOrder(m_grid, previewButton);
    setTabOrder(previewButton, printButton);
    setTabOrder(printButton, exit);

    setMode(kView);
    m_count->setText(QStringLiteral("Choose the changes to see and press Show"));
}

// When a voucher book is chosen, the filter starts from that voucher's own history filter. The
// date, user and table fields are then applied on top of it. f.from keeps whatever the history
// filter set unless the from-date is past kBeginning, which is how "Beginning" means no lower
// limit.
data::LogFilter FrmEditLog::filter() const {
    data::LogFilter f;
    const app::LoginInfo& login = m_session.login();
    if (const data::VoucherBook* book = data::findVoucherBook(chosen(m_voucher)))
        f = data::voucherHistory(*book, login.Co_Code, login.Co_Year,
                                 m_vchNo->text().trimmed().toLongLong());
    if (m_from->date() > kBeginning) f.from = m_from->date();
    f.to = m_to->date();
    f.user = chosen(m_user);
    f.table = chosen(m_table);
    return f;
}

// Unlike filter(), this passes both dates as they stand, kBeginning included, along with the
// chosen voucher text and its number.
reports::ReportRequest FrmEditLog::request(reports::Destination destination) const {
    const app::LoginInfo& login = m_session.login();
    reports::ReportRequest r;
    r.code = kReportCode;
    r.Co_Code = login.Co_Code;
    r.Co_Year = login.Co_Year;
    r.fromDate = m_from->date();
    r.toDate = m_to->date();
    r.reportDate = login.Report_Date;
    r.destination = destination;
    r.logUser = chosen(m_user);
    r.logTable = chosen(m_table);
    r.logVoucher = chosen(m_voucher);
    r.logVchNo = m_vchNo->text().trimmed().toLongLong();
    return r;
}

// Runs before both reading and reporting, and equal dates pass. A chosen voucher needs a number
// above 0, so a blank or non-numeric box (read as 0) is refused and the focus goes back to it.
bool FrmEditLog::checkFilter() {
    if (m_from->date() > m_to->date()) {
        Messages::information(this, kCaption, QStringLiteral("Enter Proper Date..."));
        m_from->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (!chosen(m_voucher).isEmpty() && m_vchNo->text().trimmed().toLongLong() <= 0) {
        Messages::information(this, kCaption, QStringLiteral("Please Enter Voucher No..."));
        m_vchNo->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

bool FrmEditLog::showLog() {
    if (!checkFilter()) return false;
    {
        // The busy cursor covers both the read and the grid fill. restore() drops it early so the
        // warning is not shown under it.
        BusyCursor busy;
        try {
            m_entries = data::readEditLog(m_session.db(), filter());
        } catch (const data::DbError& e) {
            busy.restore();
            Messages::warning(this, kCaption, e.message());
            return false;
        }
        fillGrid();
    }
    m_grid->setFocus(Qt::OtherFocusReason);
    // The first line is made current only when there is one; an empty result leaves no current
    // cell.
    if (m_grid->rowCount() > 0) m_grid->setCurrentCell(0, 0);
    return true;
}

// Sizes the grid once: each entry takes one line per change, or one line when it has none. Entries
// with 0, 3 and 2 changes give 1 + 3 + 2 = 6 rows. Updates are switched off while filling, so the
// table repaints only once.
void FrmEditLog::fillGrid() {
    int lines = 0;
    for (const data::LogEntry& e : m_entries) lines += std::max<int>(1, int(e.changes.size()));
    m_grid->setUpdatesEnabled(false);
    m_grid->clearContents();
    m_grid->setRowCount(lines);
    const QColor shade = palette().color(QPalette::AlternateBase);
    int row = 0;
    for (size_t n = 0; n < m_entries.size(); ++n) {
        const data::LogEntry& e = m_entries[n];
        // Entries with Op "E" show no row key; the Row column stays blank for them.
        const bool event = e.Op == QLatin1String("E");
        const int first = row;
        const QStringList head{
            e.Changed_At.left(19), data::shownUser(e.User_Name), e.Workstation,
            e.Table_Name,          data::operationName(e.Op),    event ? QString() : e.Row_Key};
        for (int c = 0; c < head.size(); ++c) m_grid->setItem(row, c, cell(head[c]));
        // An entry without changes still moves on one line; otherwise its head shares the line of
        // its first change.
        if (e.changes.empty()) ++row;
        for (const data::LogEntry::Change& ch : e.changes) {
            m_grid->setItem(row, 6, cell(ch.column));
            m_grid->setItem(row, 7, cell(ch.before));
            m_grid->setItem(row, 8, cell(ch.after));
            ++row;
        }
        // Every other change shaded, so that its lines read as one.
        if (n % 2 == 1)
            for (int r = first; r < row; ++r)
                for (int c = 0; c < m_grid->columnCount(); ++c) {
                    // Empty cells get a blank item so the shade covers the whole line. In the
                    // six-row example, entry 1 (rows 1 to 3) is shaded, while entries 0 and 2 are
                    // not.
                    if (!m_grid->item(r, c)) m_grid->setItem(r, c, cell(QString()));
                    m_grid->item(r, c)->setBackground(shade);
                }
    }
    m_grid->setUpdatesEnabled(true);
    // Counts entries, not grid lines.
    m_count->setText(m_entries.size() == 1 ? QStringLiteral("1 Change")
                                           : QStringLiteral("%1 Changes").arg(m_entries.size()));
}

// findText gives -1 for an unknown book, which is clamped to index 0, "(All)". m_fromVoucher is
// set before showLog(), so focus and closing already follow the voucher path. The dates span
// kBeginning to today so the whole history shows.
void FrmEditLog::showVoucher(const QString& book, qint64 serial) {
    m_voucher->setCurrentIndex(std::max(0, m_voucher->findText(book.trimmed())));
    m_vchNo->setText(QString::number(serial));
    m_fromVoucher = true;
    m_from->setDate(kBeginning);
    m_to->setDate(QDate::currentDate());
    m_user->setCurrentIndex(0);
    m_table->setCurrentIndex(0);
    setWindowTitle(kCaption + QStringLiteral(" - ") + book.trimmed() +
                   QStringLiteral(" No %1").arg(serial));
    showLog();
}

void FrmEditLog::closeEvent(QCloseEvent* event) {
    RecordForm::closeEvent(event);
    // Only when the close went through, and only for a log opened from the menu rather than from a
    // voucher.
    if (event->isAccepted() && !m_fromVoucher) dropMainMenuOpen(QStringLiteral("M6"));
}

void FrmEditLog::showEvent(QShowEvent* event) {
    RecordForm::showEvent(event);  // queues its own placing of the focus first
    // Runs once per window; later shows leave the focus where it is.
    if (m_shown) return;
    m_shown = true;
    // Queued with zero delay so it runs after the base class's own queued focus placement and
    // overrides it.
    QTimer::singleShot(0, this, [this] {
        QWidget* target = m_fromVoucher ? static_cast<QWidget*>(m_grid) : m_from;
        target->setFocus(Qt::OtherFocusReason);
    });
}

void FrmEditLog::preview() { run(reports::Destination::Screen); }

void FrmEditLog::print() { run(reports::Destination::Printer); }

// Checks the filter, then builds and runs the report under a busy cursor. A refusal or a missing
// document is reported with the refusal message.
void FrmEditLog::run(reports::Destination destination) {
    if (!checkFilter()) return;
    const reports::ReportRequest r = request(destination);
    reports::ReportRun ran;
    {
        BusyCursor busy;
        ran = reports::runReport(m_session.db(), r);
    }
    if (!ran.ok() || !ran.document) {
        Messages::information(this, kCaption, ran.refusal.message);
        return;
    }
    if (destination == reports::Destination::Screen) {
        // Parented to the top-level window rather than this form; the preview shows its own
        // messages over itself.
        auto* preview = new ReportPreview(ran.document, kCaption, window());
        preview->setMessageHandler([preview](const QString& title, const QString& text) {
            Messages::information(preview, title, text);
        });
        connectReportLinks(m_session, preview);
        preview->showMaximized();
        return;
    }
    // Prints one copy. A cancel or a failure is reported; success is silent.
    const PrintOutcome printed = printReport(*ran.document, 1, QString(), kCaption, this);
    if (printed.kind == PrintOutcome::Kind::Cancelled)
        Messages::information(this, kCaption, reports::report_texts::kPrintCancelled);
    else if (printed.kind == PrintOutcome::Kind::Failed)
        Messages::information(this, kCaption, printed.error);
}

// Tries the object name first, through kWindowBooks; otherwise the window caption must name a
// voucher book. A null or unmatched window gives an empty string.
QString voucherBookOf(const QWidget* w) {
    if (!w) return QString();
    for (const WindowBook& b : kWindowBooks)
        if (w->objectName() == QLatin1String(b.window)) return QString::fromLatin1(b.book);
    const data::VoucherBook* book = data::findVoucherBook(w->windowTitle());
    return book ? book->name : QString();
}

FrmEditLog* openVoucherHistory(app::Session& session, QWidget* voucherWindow, qint64 serial) {
    const QString book = voucherBookOf(voucherWindow);
    // With no book, nothing is opened and the caller gets nullptr.
    if (book.isEmpty()) return nullptr;
    const FormRequest request{kFormName, kReportCode, QString()};
    FrmEditLog* log = nullptr;
    if (MDIMain* main = mainWindow()) {
        // qobject_cast gives nullptr if the opened form is not an FrmEditLog, and showVoucher is
        // then skipped.
        log = qobject_cast<FrmEditLog*>(main->openForm(request));
    } else {
        // Without a main window the form stands on its own and deletes itself on close.
        log = qobject_cast<FrmEditLog*>(createWindow(session, request, nullptr));
        if (log) {
            log->setAttribute(Qt::WA_DeleteOnClose);
            log->show();
            log->activateWindow();
        }
    }
    if (log) log->showVoucher(book, serial);
    return log;
}

}  // namespace quill::ui
