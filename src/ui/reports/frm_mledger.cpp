/*
 * Lets the clerk mark any number of ledger accounts in a list and prints their ledgers for a date
 * range, either in the screen viewer or straight to a printer. The list is loaded once from
 * ledgerChoices(); marks are kept in m_marks by account code, and fill() redraws the Select column
 * from them. Keys typed on the grid drive the form: Enter flips a mark, printable keys build a
 * search shown in the read-only box, and the current column, moved with Left and Right, sets both
 * what the search matches and the report's order. ok() builds an LEDR request, writes its text to
 * the session folder's report file, then prints or views that file.
 */
#include "ui/reports/frm_mledger.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/session.h"
#include "reports/report_request.h"
#include "reports/text_channel.h"
#include "ui/app/form_registry.h"
#include "ui/forms/busy_cursor.h"
#include "ui/forms/messages.h"
#include "ui/reports/output/text_viewer.h"

namespace quill::ui {

namespace {

const QString kCaption = QStringLiteral("Multiple Ledger Print");
// kHidden holds the account type and is never shown.
enum Column { kName, kCode, kType, kSelect, kHidden };

QPushButton* button(const char* name, const char* caption, QWidget* parent) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// Registers the form under FrmMLedger as the program starts, so it can be opened by that name; the
// request itself is not used.
const bool registered =
    registerForm(QStringLiteral("FrmMLedger"),
                 [](app::Session& session, const FormRequest&, QWidget* parent) -> QWidget* {
                     return new FrmMLedger(session, parent);
                 });

}  // namespace

FrmMLedger::FrmMLedger(app::Session& session, QWidget* parent)
    : QWidget(parent), m_session(session) {
    (void)registered;
    setObjectName(QStringLiteral("FrmMLedger"));
    setWindowTitle(kCaption);
    const app::LoginInfo& login = session.login();

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("DG1"));
    m_grid->setColumnCount(5);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Code"),
                                       QStringLiteral("Type"), QStringLiteral("Select"),
                                       QString()});
    m_grid->setColumnHidden(kHidden, true);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->horizontalHeader()->setSectionResizeMode(kName, QHeaderView::Stretch);
    m_grid->verticalHeader()->hide();
    m_grid->installEventFilter(this);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("Text1"));
    // The box only echoes what is typed on the grid; it never takes the focus.
    m_search->setReadOnly(true);
    m_search->setFocusPolicy(Qt::NoFocus);

    m_from = new QDateEdit(this);
    m_from->setObjectName(QStringLiteral("DTP_Fdate"));
    m_to = new QDateEdit(this);
    m_to->setObjectName(QStringLiteral("DTP_Tdate"));
    for (QDateEdit* d : {m_from, m_to}) {
        d->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
        // Both dates are kept inside the login's financial year.
        d->setDateRange(login.Op_Date, login.Cl_Date);
    }
    const QDate today = QDate::currentDate();
    m_from->setDate(login.Op_Date);
    // Today clamped into the year: a date after Cl_Date gives Cl_Date, one before Op_Date gives
    // Op_Date.
    m_to->setDate(today > login.Cl_Date ? login.Cl_Date : qMax(today, login.Op_Date));

    m_screen = new QRadioButton(QStringLiteral("&Screen"), this);
    m_screen->setObjectName(QStringLiteral("OptScr"));
    m_screen->setChecked(true);
    m_printer = new QRadioButton(QStringLiteral("&Printer"), this);
    m_printer->setObjectName(QStringLiteral("OptPrn"));

    auto* selAll = button("Cmd_SelAll", "Select All", this);
    auto* unselAll = button("Cmd_UnSelAll", "UnSelect All", this);
    auto* okButton = button("Cmd_Ok", "&OK", this);
    auto* cancel = button("Cmd_Cancel", "&Cancel", this);
    connect(selAll, &QPushButton::clicked, this, [this] { markAll(true); });
    connect(unselAll, &QPushButton::clicked, this, [this] { markAll(false); });
    connect(okButton, &QPushButton::clicked, this, &FrmMLedger::ok);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);

    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("From Date"), this));
    dates->addWidget(m_from);
    dates->addWidget(new QLabel(QStringLiteral("To Date"), this));
    dates->addWidget(m_to);
    dates->addSpacing(20);
    dates->addWidget(m_screen);
    dates->addWidget(m_printer);
    dates->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(
        new QLabel(QStringLiteral("Press <<ENTER>> to Select UnSelect Ledger"), this));
    buttons->addStretch(1);
    for (QPushButton* b : {selAll, unselAll, okButton, cancel}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_search);
    layout->addWidget(m_grid, 1);
    layout->addLayout(dates);
    layout->addLayout(buttons);

    // Loaded once, so grid row r always stands for m_choices[r].
    m_choices = reports::ledgerChoices(session.db());
    fill();
}

void FrmMLedger::fill() {
    m_grid->setRowCount(int(m_choices.size()));
    for (int row = 0; row < int(m_choices.size()); ++row) {
        const reports::LedgerChoice& c = m_choices[size_t(row)];
        const QStringList values = {c.Ac_Name, QString::number(c.Code_Ac), c.Tr_Name,
                                    m_marks.count(c.Code_Ac) ? QStringLiteral("Y") : QString(),
                                    QString::number(c.Ac_Type)};
        for (int col = 0; col < values.size(); ++col) {
            auto* item = m_grid->item(row, col);
            // Existing items are reused, so fill() can run again after markAll() without
            // rebuilding the grid.
            if (!item) m_grid->setItem(row, col, item = new QTableWidgetItem);
            item->setText(values[col]);
        }
    }
    // The first row becomes current only when no row is, so a refill keeps the clerk's place.
    if (m_grid->currentRow() < 0 && m_grid->rowCount() > 0) m_grid->setCurrentCell(0, kName);
}

void FrmMLedger::toggleCurrent() {
    const int row = m_grid->currentRow();
    if (row < 0) return;
    const qint64 code = m_choices[size_t(row)].Code_Ac;
    // erase returns 0 when the code was not marked, and only then is it inserted, so one call
    // flips the mark.
    if (!m_marks.erase(code)) m_marks.insert(code);
    m_grid->item(row, kSelect)->setText(m_marks.count(code) ? QStringLiteral("Y") : QString());
}

void FrmMLedger::markAll(bool on) {
    // Cleared first, so UnSelect All empties the marks and Select All marks each listed code once.
    m_marks.clear();
    if (on)
        for (const reports::LedgerChoice& c : m_choices) m_marks.insert(c.Code_Ac);
    fill();
}

// The codes come out in the container's order; the report's order is chosen separately in ok().
std::vector<qint64> FrmMLedger::marked() const { return {m_marks.begin(), m_marks.end()}; }

QString FrmMLedger::searchText() const { return m_search->text(); }

void FrmMLedger::search() {
    const QString text = m_search->text();
    if (text.isEmpty()) return;
    // The search follows the current column; Select, or no current column, searches by name.
    const int column = m_grid->currentColumn() < 0 ? kName : m_grid->currentColumn();
    for (int row = 0; row < int(m_choices.size()); ++row) {
        const reports::LedgerChoice& c = m_choices[size_t(row)];
        // In the code column the text is read as a number and the first row whose code is at least
        // that number matches, so typing 15 stops at the first code of 15 or more in list order;
        // names and types match by a case-insensitive prefix.
        const bool found = column == kCode   ? c.Code_Ac >= text.toLongLong()
                           : column == kType ? c.Tr_Name.startsWith(text, Qt::CaseInsensitive)
                                             : c.Ac_Name.startsWith(text, Qt::CaseInsensitive);
        // Nothing moves when no row matches.
        if (found) {
            m_grid->setCurrentCell(row, column);
            return;
        }
    }
}

bool FrmMLedger::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_grid || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            toggleCurrent();
            return true;
        case Qt::Key_Backspace:
            // chopped takes at most the text's length, so Backspace on an empty search removes
            // nothing and search() then returns at once.
            m_search->setText(
                m_search->text().chopped(qMin<qsizetype>(1, m_search->text().size())));
            search();
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right:
            // A column change starts a new search, and the key is passed on so that the grid
            // moves.
            m_search->clear();
            m_orderColumn = -1;
            return QWidget::eventFilter(watched, event);
        case Qt::Key_Escape:
            close();
            return true;
        default:
            break;
    }
    // Only printable text extends the search; it is upper-cased for display, while the matching
    // ignores case.
    if (!key->text().isEmpty() && key->text().at(0).isPrint()) {
        m_search->setText(m_search->text() + key->text().toUpper());
        search();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FrmMLedger::ok() {
    const app::LoginInfo& login = m_session.login();
    reports::ReportRequest r;
    r.code = QStringLiteral("LEDR");
    r.Co_Code = login.Co_Code;
    r.Co_Year = login.Co_Year;
    r.fromDate = m_from->date();
    r.toDate = m_to->date();
    r.reportDate = login.Report_Date;
    r.destination =
        m_printer->isChecked() ? reports::Destination::Printer : reports::Destination::Screen;
    // The column current when OK is pressed sets the order: Code, Type, else Name.
    const int column = m_grid->currentColumn();
    const reports::LedgerOrder order = column == kCode   ? reports::LedgerOrder::Code
                                       : column == kType ? reports::LedgerOrder::Type
                                                         : reports::LedgerOrder::Name;
    BusyCursor busy;
    const QByteArray text = reports::multipleLedgerText(m_session.db(), r, marked(), order);
    // Restored before any message box is shown.
    busy.restore();
    if (text.isEmpty()) {
        Messages::information(this, QStringLiteral("Quillmere"),
                              QStringLiteral("No Record To Print"));
        return;
    }
    // The text goes to the session folder's report file, which printRaw and the viewer both read
    // back.
    const reports::FileResult written = reports::writeTextReport(m_session.folder(), text);
    if (!written.ok) {
        Messages::information(this, kCaption, written.error);
        return;
    }
    // With no default printer, the first raw printer is used, if there is one.
    QString printer = QPrinterInfo::defaultPrinterName();
    if (printer.isEmpty() && !reports::rawPrinters().isEmpty())
        printer = reports::rawPrinters().front();
    if (r.destination == reports::Destination::Printer) {
        if (printer.isEmpty()) {
            Messages::critical(this, kCaption, QStringLiteral("No Default Printer Found"));
            return;
        }
        const reports::RawPrintResult printed =
            reports::printRaw(m_session.folder().textReportFile(), printer, 1);
        if (!printed.ok) Messages::information(this, kCaption, printed.error);
        return;
    }
    // The viewer is not modal and is parented to the top window, so this form stays open; it shows
    // the file and can print it to the same printer, one copy.
    auto* viewer = new TextReportViewer(m_session.folder().textReportFile(),
                                        QStringLiteral("General Ledger Report"), window());
    viewer->setPrinter(printer, 1);
    viewer->setMessageHandler([viewer](const QString& title, const QString& message) {
        Messages::information(viewer, title, message);
    });
    viewer->showMaximized();
}

}  // namespace quill::ui
