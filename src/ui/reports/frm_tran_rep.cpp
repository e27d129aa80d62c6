/*
 * Builds a report window for one report code and runs that report. The constructor reads the
 * code's catalogue entry, builds the frames in order (type, date, output, printer, the optional
 * panels, the item range and the other inputs), sets the tab order and the dates, then shows only
 * the frames that the code and the chosen variant ask for. Typed names and codes are resolved
 * against the database, or through a lookup list, into m_account, m_accountType and the label
 * beside each box. ok() reads these, together with the visible boxes and panels, through
 * request(). It then checks the request, runs the report and passes the result to deliver() for
 * the screen, the printer or a file. One event filter on every focusable child handles Enter,
 * Escape, the copies list and upper-casing.
 */
#include "ui/reports/frm_tran_rep.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/session.h"
#include "gst/gstr1.h"
#include "reports/final_statements.h"
#include "reports/report_catalogue.h"
#include "reports/report_inputs.h"
#include "reports/report_run.h"
#include "reports/stock_reports.h"
#include "reports/text_channel.h"
#include "ui/app/form_registry.h"
#include "ui/app/mdi_main.h"
#include "ui/forms/busy_cursor.h"
#include "ui/forms/focus_colour.h"
#include "ui/forms/lookup.h"
#include "ui/forms/messages.h"
#include "ui/forms/written_files.h"
#include "ui/reports/code_range_panel.h"
#include "ui/reports/final_statements_panel.h"
#include "ui/reports/garden_choice.h"
#include "ui/reports/output/report_preview.h"
#include "ui/reports/output/report_print.h"
#include "ui/reports/output/text_viewer.h"
#include "ui/reports/outstanding_panel.h"
#include "ui/reports/register_panel.h"
#include "ui/reports/report_links.h"
#include "ui/reports/report_lookups_ui.h"
#include "ui/reports/stock_ageing_panel.h"
#include "ui/reports/stock_options_panel.h"

namespace quill::ui {

namespace {

using reports::DateInputs;
using reports::Destination;

// Title of every message box the form raises through say().
const QString kCaption = QStringLiteral("Reports");
// Shown in the printer label when there is no default printer. printerName() turns this same text
// back into an empty name, so the label never passes it on as a printer.
const QString kNoPrinter = QStringLiteral("No Printer Available");
// The copies list starts at 1 to 10. Pressing Down on the last row extends it one number at a time
// (see eventFilter).
constexpr int kFirstCopies = 10;

// Converts twips to pixels at 15 twips a pixel, rounded to the nearest: px(1700) = 1707 / 15 =
// 113, px(6600) = 440, px(22) = 1 and px(23) = 2.
constexpr int px(int twips) { return (twips + 7) / 15; }

// Takes both the main Return key and the keypad Enter.
bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

// A date box limited to a span of days. The limit is applied when the box is left, not per
// keystroke: a year from April to March could not be typed into otherwise (on the way from
// 31-03-2004 to 30-09-2003 the box would pass 30-09-2004).
class LimitedDateEdit : public QDateEdit {
  public:
    using QDateEdit::QDateEdit;
    // The limits are applied at once, so a date already in the box is pulled inside them.
    void setLimits(const QDate& first, const QDate& last) {
        m_first = first;
        m_last = last;
        keepWithin();
    }

  protected:
    // The base handler runs first, then the date is held to the span.
    void focusOutEvent(QFocusEvent* event) override {
        QDateEdit::focusOutEvent(event);
        keepWithin();
    }

  private:
    // An invalid limit leaves that side open. With the limits 01-04-2003 and 31-03-2004, a box
    // left at 15-03-2003 becomes 01-04-2003, and one left at 10-04-2004 becomes 31-03-2004.
    void keepWithin() {
        if (m_first.isValid() && date() < m_first) setDate(m_first);
        if (m_last.isValid() && date() > m_last) setDate(m_last);
    }
    QDate m_first;
    QDate m_last;
};

// Always makes a LimitedDateEdit. setDates relies on this when it casts m_from and m_to to that
// type.
QDateEdit* dateBox(const char* name, QWidget* parent) {
    auto* box = new LimitedDateEdit(parent);
    box->setObjectName(name);
    box->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    box->setCalendarPopup(true);
    box->setFixedWidth(px(1700));
    return box;
}

// The '&' in the caption marks the access key.
QRadioButton* option(const char* name, const char* caption, QWidget* parent) {
    auto* button = new QRadioButton(QString::fromLatin1(caption), parent);
    button->setObjectName(name);
    return button;
}

// Enter on a button is handled by the form's event filter, which clicks it. The width is 87
// pixels.
QPushButton* button(const char* name, const char* caption, QWidget* parent) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setFixedWidth(px(1300));
    return b;
}

// The label text is either a real printer name or kNoPrinter, never empty.
QString currentPrinterName() {
    const QString name = QPrinterInfo::defaultPrinterName();
    return name.isEmpty() ? kNoPrinter : name;
}

}  // namespace

// m_info is looked up first because buildOutputFrame and setDates read it; it is null for a code
// missing from the catalogue. Controls with the focus are painted in the focus colour.
FrmTranRep::FrmTranRep(app::Session& session, const QString& reportCode, QWidget* parent)
    : QWidget(parent), m_session(session), m_code(reportCode) {
    setObjectName(QStringLiteral("FrmTranRep"));
    setWindowTitle(kCaption);
    m_info = reports::findReport(reportCode);
    const QColor focus = focusColor();
    setStyleSheet(QStringLiteral("QDateEdit:focus, QLineEdit:focus, QListWidget:focus, "
                                 "QComboBox:focus, QRadioButton:focus, QPushButton:focus "
                                 "{ background-color: rgb(%1, %2, %3); }")
                      .arg(focus.red())
                      .arg(focus.green())
                      .arg(focus.blue()));

    // A code missing from the catalogue is shown as its own heading.
    m_heading = new QLabel(m_info ? QString::fromLatin1(m_info->heading) : reportCode, this);
    m_heading->setObjectName(QStringLiteral("Lbl_RptHead"));
    m_heading->setFont(QFont(QStringLiteral("Verdana"), 12, QFont::Bold));
    m_heading->setAlignment(Qt::AlignCenter);

    buildTypeFrames();
    buildDateFrame();
    buildOutputFrame();
    buildPrinterFrame();
    // The panel exists only for codes it serves. m_outstanding stays null otherwise, and every
    // later use checks for that.
    if (OutstandingPanel::serves(reportCode)) m_outstanding = new OutstandingPanel(session, *this);
    m_items = new ItemRangeFrame(session, m_code, this);
    buildInputFrames();

    auto* buttonFrame = new QWidget(this);
    buttonFrame->setObjectName(QStringLiteral("Frm_Button"));
    m_ok = button("CmdOk", "&OK", buttonFrame);
    m_cancel = button("Cmd_Cancel", "&Cancel", buttonFrame);
    auto* buttons = new QHBoxLayout(buttonFrame);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    // The JSON button exists only for GSTR1. m_json stays null otherwise, which the tab-order code
    // checks.
    if (m_code == QLatin1String("GSTR1")) {
        m_json = button("CmdJson", "&JSON", buttonFrame);
        m_json->setToolTip(QStringLiteral("The month's GSTR-1 as the portal's JSON file"));
        buttons->addWidget(m_json);
        connect(m_json, &QPushButton::clicked, this, &FrmTranRep::writeJson);
    }
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    connect(m_ok, &QPushButton::clicked, this, &FrmTranRep::ok);
    // Cancel closes the form, which runs closeEvent and reopens the menu.
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);

    auto* panel = new QVBoxLayout;
    panel->setSpacing(px(150));
    panel->addWidget(m_heading);
    panel->addWidget(m_typeFrame);
    panel->addWidget(m_dateFrame);
    // The panel reads the as-on date through the lambda each time it needs it, so it always sees
    // the box's current date. When the shares are complete, the focus moves on to the Screen
    // option.
    if (FinalStatementsPanel::handles(m_code)) {
        m_final = new FinalStatementsPanel(
            session, m_code, [this] { return m_from->date(); }, this);
        m_final->setFixedWidth(px(6600));
        panel->addWidget(m_final);
        connect(m_final, &FinalStatementsPanel::sharesComplete, this,
                [this] { m_screen->setFocus(Qt::OtherFocusReason); });
    }
    if (StockOptionsPanel::handles(m_code)) panel->addWidget(new StockOptionsPanel(this));
    if (StockAgeingPanel::handles(m_code)) panel->addWidget(new StockAgeingPanel(this));
    panel->addWidget(m_optionFrame);
    panel->addWidget(m_partyFrame);
    if (m_outstanding) panel->addWidget(m_outstanding);
    // Frames made by buildInputFrames that this code does not use are null and left out.
    for (QWidget* f : {static_cast<QWidget*>(m_creditFrame), static_cast<QWidget*>(m_intFrame),
                       static_cast<QWidget*>(m_dueFrame), static_cast<QWidget*>(m_dtonFrame)})
        if (f) panel->addWidget(f);
    m_items->setFixedWidth(px(6600));
    panel->addWidget(m_items);
    panel->addWidget(m_outputFrame);
    panel->addWidget(m_printerFrame);
    panel->addWidget(buttonFrame);
    auto* column = new QHBoxLayout;
    column->addStretch(1);
    column->addLayout(panel);
    column->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(px(300), px(300), px(300), px(300));
    layout->addLayout(column);
    layout->addStretch(1);
    // Every frame gets the same width of 440 pixels, so the column lines up.
    for (QWidget* frame :
         {static_cast<QWidget*>(m_typeFrame), static_cast<QWidget*>(m_dateFrame),
          static_cast<QWidget*>(m_optionFrame), static_cast<QWidget*>(m_partyFrame)})
        frame->setFixedWidth(px(6600));
    m_outputFrame->setFixedWidth(px(6600));
    m_printerFrame->setFixedWidth(px(6600));
    if (m_outstanding) m_outstanding->setFixedWidth(px(6600));

    // The fixed part of the tab order runs from the variant list through the dates to the name box
    // and the code range. The chain below continues it.
    setTabOrder(m_detail, m_from);
    setTabOrder(m_from, m_to);
    setTabOrder(m_to, m_txtType);
    setTabOrder(m_txtType, m_txtFrom);
    setTabOrder(m_txtFrom, m_txtTo);
    QWidget* last = m_txtTo;
    QList<QWidget*> chain = {m_items->from(), m_items->to(), m_txtType1, m_checkAll, m_checkCr};
    chain << m_freeDays << m_creditRate << m_debitRate << m_perDays;
    for (QLineEdit* d : m_dueDays) chain << d;
    chain << m_dateOn << m_broker;
    for (QWidget* next : chain) {
        if (!next) continue;  // a frame this code does not have
        setTabOrder(last, next);
        last = next;
    }
    // The chain ends on the Screen option. The order then goes from the copies list to OK, Cancel
    // and Property.
    setTabOrder(last, m_screen);
    setTabOrder(m_copies, m_ok);
    setTabOrder(m_ok, m_cancel);
    // The JSON button is placed between OK and Cancel.
    if (m_json) {
        setTabOrder(m_ok, m_json);
        setTabOrder(m_json, m_cancel);
    }
    setTabOrder(m_cancel, m_property);
    // The stock options come after the item range; the ageing inputs come after the first date.
    // Both then lead to Screen.
    if (auto* stock = findChild<StockOptionsPanel*>())
        stock->placeInTabOrder(m_items->to(), m_screen);
    if (auto* ageing = findChild<StockAgeingPanel*>()) ageing->placeInTabOrder(m_from, m_screen);
    if (m_final) {
        // The final statements' inputs follow the as-on date.
        QWidget* previous = m_to;
        for (QWidget* w : m_final->focusOrder()) {
            setTabOrder(previous, w);
            previous = w;
        }
        // After the panel's last input the order returns to the name box.
        setTabOrder(previous, m_txtType);
    }

    // The date signal is connected after setDates. The defaults set there therefore do not start a
    // stock valuation.
    setDates();
    if (m_final && m_code != QLatin1String("SCHED")) {
        // The closing stock is valued when the panel is first shown, as on the date the box
        // holds, and again when the date changes.
        connect(m_from, &QDateEdit::dateChanged, m_final, [this] { m_final->valueStock(); });
    }
    // Runs only after every frame, m_items included, exists, since it sets their visibility.
    showVariantInputs();
    presetCodeRange(session, m_code, m_txtFrom, m_txtTo, m_label3, m_label4);
    // Created after showVariantInputs. When it exists, resolveCode hands the code boxes over to
    // it.
    if (RegisterPanel::serves(m_code)) m_registers = new RegisterPanel(session, *this);
    // The form opens with Screen chosen, so the file name and copies inputs start hidden.
    showOutput(Destination::Screen);

    // Only widgets that exist at this point are filtered, and each must be able to take the focus.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w->focusPolicy() != Qt::NoFocus) w->installEventFilter(this);
    }
}

FrmTranRep::~FrmTranRep() = default;

// Cmb_Detail lists the report's variants. The Select Type frame is hidden when a report has none,
// and request() then sends no variant. Choosing a variant resets the inputs through
// showVariantInputs.
void FrmTranRep::buildTypeFrames() {
    m_typeFrame = new QGroupBox(QStringLiteral("Select Type"), this);
    m_typeFrame->setObjectName(QStringLiteral("Frm_Type"));
    m_detail = new QComboBox(m_typeFrame);
    m_detail->setObjectName(QStringLiteral("Cmb_Detail"));
    m_cmbType = new QComboBox(m_typeFrame);
    m_cmbType->setObjectName(QStringLiteral("cmbType"));
    m_cmbType->hide();
    for (const reports::ReportVariant* v : reports::reportVariants(m_code))
        m_detail->addItem(QLatin1String(v->name));
    auto* type = new QHBoxLayout(m_typeFrame);
    type->addWidget(m_detail);
    type->addWidget(m_cmbType);
    type->addStretch(1);
    m_typeFrame->setVisible(m_detail->count() > 0);
    connect(m_detail, &QComboBox::currentIndexChanged, this, [this] { showVariantInputs(); });

    // The single name box, used for either a party or a ledger type, depending on the variant.
    m_optionFrame = new QGroupBox(QStringLiteral("Select Type"), this);
    m_optionFrame->setObjectName(QStringLiteral("FrmOption"));
    m_typeLabel = new QLabel(m_optionFrame);
    m_txtType = new QLineEdit(m_optionFrame);
    m_txtType->setObjectName(QStringLiteral("TxtType"));
    m_txtType->setMaxLength(50);
    m_typeLabel->setBuddy(m_txtType);
    auto* option = new QHBoxLayout(m_optionFrame);
    option->addWidget(m_typeLabel);
    option->addWidget(m_txtType, 1);

    m_partyFrame = new QGroupBox(QStringLiteral("Select Code"), this);
    m_partyFrame->setObjectName(QStringLiteral("Frm_Party"));
    m_txtFrom = new QLineEdit(m_partyFrame);
    m_txtFrom->setObjectName(QStringLiteral("TxtFrom"));
    m_txtTo = new QLineEdit(m_partyFrame);
    m_txtTo->setObjectName(QStringLiteral("TxtTo"));
    m_label3 = new QLabel(m_partyFrame);
    m_label3->setObjectName(QStringLiteral("Label3"));
    m_label4 = new QLabel(m_partyFrame);
    m_label4->setObjectName(QStringLiteral("Label4"));
    // Codes are at most 6 characters; the boxes are 67 pixels wide.
    for (QLineEdit* box : {m_txtFrom, m_txtTo}) {
        box->setMaxLength(6);
        box->setFixedWidth(px(1000));
    }
    auto* party = new QGridLayout(m_partyFrame);
    party->addWidget(new QLabel(QStringLiteral("From"), m_partyFrame), 0, 0);
    party->addWidget(m_txtFrom, 0, 1);
    party->addWidget(m_label3, 0, 2);
    party->addWidget(new QLabel(QStringLiteral("To"), m_partyFrame), 1, 0);
    party->addWidget(m_txtTo, 1, 1);
    party->addWidget(m_label4, 1, 2);
    party->setColumnStretch(2, 1);
}

// Works out which input frames the chosen variant and the report's code range call for. The name
// box appears for Account and AccountType variants. The code boxes appear for a CodeRange variant,
// or when the report's own range is neither None nor Items. The item range appears for an
// ItemRange variant or an Items range. For example, an Items report with a variant of no inputs
// shows the item range and hides the code boxes.
void FrmTranRep::showVariantInputs() {
    const reports::ReportVariant* v = reports::findVariant(m_code, m_detail->currentText());
    const reports::VariantInputs inputs = v ? v->inputs : reports::VariantInputs::None;
    const bool byName =
        inputs == reports::VariantInputs::Account || inputs == reports::VariantInputs::AccountType;
    m_optionFrame->setVisible(byName);
    const reports::CodeRange range = reports::codeRangeOf(m_code);
    m_partyFrame->setVisible(
        inputs == reports::VariantInputs::CodeRange ||
        (range != reports::CodeRange::None && range != reports::CodeRange::Items));
    m_items->setVisible(inputs == reports::VariantInputs::ItemRange ||
                        range == reports::CodeRange::Items);
    showCodeFrames();
    m_typeLabel->setText(inputs == reports::VariantInputs::Account
                             ? QStringLiteral("Select Party")
                             : QStringLiteral("Select Ledger Type"));
    // A name chosen for one variant means nothing to another.
    m_txtType->clear();
    // The resolved ids and the remembered name are cleared with the text, so request() sends
    // nothing from the old variant.
    m_account = 0;
    m_accountType = 0;
    m_resolvedName.clear();
    if (m_outstanding) m_outstanding->variantChanged();
}

// Returns true when there is nothing to resolve: no variant, or a hidden name box. It also returns
// true when the text is the name resolved last time, so a second Enter does not search again.
// Otherwise it looks the exact name up as an account or an account type. If that fails and lookup
// is allowed, it opens the matching list. A failure without lookup, or a list closed with no
// choice, returns false.
bool FrmTranRep::resolveName(bool lookup) {
    const reports::ReportVariant* v = reports::findVariant(m_code, m_detail->currentText());
    if (!v || !m_optionFrame->isVisibleTo(this)) return true;
    const bool account = v->inputs == reports::VariantInputs::Account;
    const QString text = m_txtType->text().trimmed();
    // An empty box never counts as already resolved.
    if (!text.isEmpty() && text == m_resolvedName) return true;
    // Cleared before the search, so a failed search leaves no stale id behind.
    m_account = 0;
    m_accountType = 0;
    m_resolvedName.clear();
    const auto found = account ? reports::accountByName(m_session.db(), text)
                               : reports::accountTypeByName(m_session.db(), text);
    qint64 code = found ? found->code : 0;
    QString name = found ? found->name : QString();
    if (!found) {
        if (!lookup) return false;
        // Parties of the sales list for the Main ledger; account types otherwise.
        const HelpResult h = account ? showHelp(this, m_session, QStringLiteral("FIXACCT"), 2)
                                     : showHelp(this, m_session, QStringLiteral("ACTYPE"));
        // Brings this window back to the front after the list closes.
        window()->activateWindow();  // back from the list
        if (!h.chosen()) {
            m_txtType->setFocus(Qt::OtherFocusReason);
            return false;
        }
        code = h.Help_Code;
        name = h.Help_Text.trimmed();
    }
    (account ? m_account : m_accountType) = code;
    m_txtType->setText(name);
    m_resolvedName = name;
    return true;
}

// resolveRangeCode gets the first say. When it returns a value, this report's range is its to
// resolve, and that value is the result. Otherwise, hidden boxes pass, the register panel takes
// the codes when present, and some ranges are taken exactly as typed. Only the rest are read as
// account numbers.
bool FrmTranRep::resolveCode(QLineEdit* box, QLabel* name, bool lookup) {
    if (const auto listed = resolveRangeCode(this, m_session, m_code, box, name, lookup))
        return *listed;
    if (!m_partyFrame->isVisibleTo(this)) return true;
    if (m_registers) return m_registers->resolveCode(box, name, lookup);
    // Codes without a list of their own are taken as typed.
    if (const auto range = reports::codeRangeOf(m_code);
        m_frames.documentRange || (m_frames.codeRange && m_code != QLatin1String("PARTY")) ||
        range == reports::CodeRange::Documents || range == reports::CodeRange::ListCodes)
        return true;
    bool ok = false;
    // Text that is not a whole number, such as "12A", sets ok to false and counts as not found.
    const qint64 code = box->text().trimmed().toLongLong(&ok);
    const auto found = ok ? reports::accountByCode(m_session.db(), code) : std::nullopt;
    if (found) {
        name->setText(found->name);
        return true;
    }
    name->clear();
    if (!lookup) return false;
    // A choice from the account list writes the chosen code back into the box and the account's
    // name into the label.
    const HelpResult h = showHelp(this, m_session, QStringLiteral("ACCOUNT"));
    window()->activateWindow();
    if (!h.chosen()) {
        box->setFocus(Qt::OtherFocusReason);
        return false;
    }
    box->setText(QString::number(h.Help_Code));
    name->setText(h.Help_Text.trimmed());
    return true;
}

// Used by ok() before the request is built. Empty boxes are not resolved and go into the request
// as they are. The steps run in order (name, From code, To code, item codes), and the first one
// that fails stops the rest, leaving the focus where that step put it.
bool FrmTranRep::resolveInputs() {
    if (m_optionFrame->isVisibleTo(this) && !m_txtType->text().trimmed().isEmpty() &&
        !resolveName(true))
        return false;
    if (m_partyFrame->isVisibleTo(this)) {
        if (!m_txtFrom->text().trimmed().isEmpty() && !resolveCode(m_txtFrom, m_label3, true))
            return false;
        if (!m_txtTo->text().trimmed().isEmpty() && !resolveCode(m_txtTo, m_label4, true))
            return false;
    }
    return resolveItemCodes(this, m_session, m_code);
}

// The last grid column stretches, so the dates stay on the left.
void FrmTranRep::buildDateFrame() {
    m_dateFrame = new QGroupBox(QStringLiteral("Date Range"), this);
    m_dateFrame->setObjectName(QStringLiteral("Frm_Date"));
    m_from = dateBox("DTP_Fdate", m_dateFrame);
    m_to = dateBox("DTP_Tdate", m_dateFrame);
    m_fromLabel = new QLabel(QStringLiteral("From Date"), m_dateFrame);
    m_toLabel = new QLabel(QStringLiteral("To Date"), m_dateFrame);
    m_fromLabel->setBuddy(m_from);
    m_toLabel->setBuddy(m_to);
    auto* grid = new QGridLayout(m_dateFrame);
    grid->addWidget(m_fromLabel, 0, 0);
    grid->addWidget(m_from, 0, 1);
    grid->addWidget(m_toLabel, 0, 2);
    grid->addWidget(m_to, 0, 3);
    grid->setColumnStretch(4, 1);
}

// The access keys of the form stay clear of one another and of the menu bar's (Masters,
// Transaction, Reports, Sp. Report, Security, Utility, Help, Exit): Scree&n, &Printer,
// Te&xt File, Exce&l File, Propert&y, &OK, &Cancel.
void FrmTranRep::buildOutputFrame() {
    m_outputFrame = new QGroupBox(QStringLiteral("Output On"), this);
    m_outputFrame->setObjectName(QStringLiteral("Frm_OutPut"));
    m_screen = option("OptScr", "Scree&n", m_outputFrame);
    m_printer = option("OptPrn", "&Printer", m_outputFrame);
    m_textFile = option("OptTxt", "Te&xt File", m_outputFrame);
    m_excelFile = option("OptExecl", "Exce&l File", m_outputFrame);
    m_screen->setChecked(true);

    m_fileLabel = new QLabel(QStringLiteral("Target File"), m_outputFrame);
    m_file = new QLineEdit(m_outputFrame);
    m_file->setObjectName(QStringLiteral("Txt_File"));
    m_fileLabel->setBuddy(m_file);

    m_copiesLabel = new QLabel(QStringLiteral("Print Copies"), m_outputFrame);
    m_copies = new QListWidget(m_outputFrame);
    m_copies->setObjectName(QStringLiteral("List_Print"));
    // Row 0 is one copy.
    for (int n = 1; n <= kFirstCopies; ++n) m_copies->addItem(QString::number(n));
    m_copies->setCurrentRow(0);
    m_copies->setFixedSize(px(900), px(1000));
    m_copiesLabel->setBuddy(m_copies);

    auto* options = new QHBoxLayout;
    for (QRadioButton* b : {m_screen, m_printer, m_textFile, m_excelFile}) {
        options->addWidget(b);
        // Only the button being switched on reacts. Each change of choice therefore calls
        // showOutput once, although the button switched off also emits toggled.
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on) showOutput(destination());
        });
    }
    options->addStretch(1);
    auto* target = new QGridLayout;
    target->addWidget(m_fileLabel, 0, 0);
    target->addWidget(m_file, 0, 1);
    target->addWidget(m_copiesLabel, 1, 0, Qt::AlignTop);
    target->addWidget(m_copies, 1, 1, Qt::AlignLeft);
    target->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(m_outputFrame);
    layout->addLayout(options);
    layout->addLayout(target);

    // Without a catalogue entry, both file options stay available.
    if (m_info && !m_info->offersFiles) {
        m_textFile->hide();
        m_excelFile->hide();
    }
}

// The label's text is the printer used for every print from this form. printerName() reads it, and
// choosePrinter changes it.
void FrmTranRep::buildPrinterFrame() {
    m_printerFrame = new QGroupBox(QStringLiteral("Printer Options"), this);
    m_printerFrame->setObjectName(QStringLiteral("Frame1"));
    m_printerName = new QLabel(currentPrinterName(), m_printerFrame);
    m_printerName->setObjectName(QStringLiteral("lbl_printername"));
    m_property = button("Cmd_Property", " Propert&y", m_printerFrame);
    auto* layout = new QHBoxLayout(m_printerFrame);
    layout->addWidget(m_printerName, 1);
    layout->addWidget(m_property);
    connect(m_property, &QPushButton::clicked, this, &FrmTranRep::choosePrinter);
}

// A code missing from the catalogue counts as having no dates, so the date frame is hidden. An
// as-on report shows one box, with the To box hidden. The To date is always held to the financial
// year. The From date is held to it too, unless the report allows a free From date.
void FrmTranRep::setDates() {
    const app::LoginInfo& login = m_session.login();
    const DateInputs dates = m_info ? m_info->dates : DateInputs::None;
    m_dateFrame->setVisible(dates != DateInputs::None);
    if (dates == DateInputs::None) return;

    const bool asOn = dates == DateInputs::AsOn;
    m_fromLabel->setText(asOn ? QStringLiteral("As On Date") : QStringLiteral("From Date"));
    m_toLabel->setVisible(!asOn);
    m_to->setVisible(!asOn);
    // keepWithin runs on setLimits and on leaving the box only. The defaults set below are
    // therefore held to these limits when the box is next left, not here.
    static_cast<LimitedDateEdit*>(m_to)->setLimits(login.Op_Date, login.Cl_Date);
    if (!m_info->fromDateFree)
        static_cast<LimitedDateEdit*>(m_from)->setLimits(login.Op_Date, login.Cl_Date);

    const reports::ReportDates start =
        reports::defaultDates(*m_info, login.Op_Date, login.Cl_Date, QDate::currentDate());
    m_from->setDate(start.fromDate);
    m_to->setDate(start.toDate);
}

// The four options share one parent, so at most one is checked. Screen is the result when none of
// the other three is.
Destination FrmTranRep::destination() const {
    if (m_printer->isChecked()) return Destination::Printer;
    if (m_textFile->isChecked()) return Destination::TextFile;
    if (m_excelFile->isChecked()) return Destination::ExcelFile;
    return Destination::Screen;
}

// The file name appears only for text and Excel output, and the copies list only for the printer.
// Going back to Screen resets the copies to one.
void FrmTranRep::showOutput(Destination d) {
    const bool toFile = d == Destination::TextFile || d == Destination::ExcelFile;
    const bool toPrinter = d == Destination::Printer;
    m_fileLabel->setVisible(toFile);
    m_file->setVisible(toFile);
    m_copiesLabel->setVisible(toPrinter);
    m_copies->setVisible(toPrinter);
    if (d == Destination::Screen) m_copies->setCurrentRow(0);
}

// Builds the request from what is visible. An as-on report sends its one date as both From and To.
// Boxes in hidden frames are left out. The copies are read from the current row's text (the third
// row gives 3), or 1 when no row is current. Each panel present adds its own part, and fillInputs
// adds the remaining frames last.
reports::ReportRequest FrmTranRep::request() const {
    reports::ReportRequest r;
    const app::LoginInfo& login = m_session.login();
    r.code = m_code;
    r.Co_Code = login.Co_Code;
    r.Co_Year = login.Co_Year;
    const DateInputs dates = m_info ? m_info->dates : DateInputs::None;
    if (dates != DateInputs::None) {
        r.fromDate = m_from->date();
        r.toDate = dates == DateInputs::AsOn ? m_from->date() : m_to->date();
    }
    if (m_detail->count() > 0) r.variant = m_detail->currentText();
    r.account = m_account;
    r.accountType = m_accountType;
    if (m_partyFrame->isVisibleTo(this)) {
        r.codeFrom = m_txtFrom->text().trimmed();
        r.codeTo = m_txtTo->text().trimmed();
    }
    if (m_items->isVisibleTo(this)) {
        r.itemFrom = m_items->from()->text().trimmed();
        r.itemTo = m_items->to()->text().trimmed();
    }
    r.reportDate = login.Report_Date;
    r.destination = destination();
    const QListWidgetItem* copies = m_copies->currentItem();
    r.copies = copies ? copies->text().toInt() : 1;
    r.filePath = m_file->text().trimmed();
    if (m_outstanding) m_outstanding->fill(r);
    if (m_final) r.statements = m_final->options();
    if (auto* stock = findChild<StockOptionsPanel*>()) stock->fill(r);
    if (auto* ageing = findChild<StockAgeingPanel*>()) ageing->fill(r);
    if (m_registers) m_registers->fill(r);
    fillInputs(r);
    return r;
}

// Steps run in order: resolve the typed inputs, the outstanding party, the final statements'
// readiness and the garden choice. The request is then checked against the financial year and the
// variant's availability. Each failure shows its message, moves the focus and returns without
// running the report.
void FrmTranRep::ok() {
    if (!resolveInputs()) return;
    if (m_outstanding && !m_outstanding->resolveParty(true)) return;
    if (m_final && !m_final->readyForOk()) return;
    if (m_frames.garden && !chooseGardenByName(this, m_session, m_txtType1, m_checkAll)) return;
    const app::LoginInfo& login = m_session.login();
    reports::ReportRequest r = request();
    // On screen a long statement shows its first page while the rest is read.
    r.firstPageFirst = r.destination == Destination::Screen;
    const data::Refusal refusal = reports::checkReportRequest(r, login.Op_Date, login.Cl_Date);
    if (refusal.refused()) {
        // A refusal without a message only sends the focus back (the ageing limits).
        if (!refusal.message.isEmpty()) say(refusal.message);
        // An unknown or hidden field name sends the focus to the first visible input instead.
        focusControl(refusal.field);
        return;
    }
    const QString variant = reports::effectiveVariant(r);
    if (!reports::isAvailable(m_code, variant)) {
        say(reports::notAvailableText(*m_info, variant));
        m_ok->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The form says what it is doing while the report is prepared (typing waits for it).
    BusyCursor busy;
    const QString heading = m_heading->text();
    m_heading->setText(heading + QStringLiteral(" - preparing..."));
    // Lets the heading repaint before the run blocks the form. Only user input is held back, so
    // nothing typed reaches the form meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The balance sheet replaces the profit transfer by the grid's shares as it runs.
    const reports::ReportRun run = m_code == QLatin1String("BLSHT")
                                       ? reports::runBalanceSheet(m_session.db(), r)
                                       : reports::runReport(m_session.db(), r);
    m_heading->setText(heading);
    // The cursor and heading are restored before any message or output window opens.
    busy.restore();
    if (!run.ok()) {
        say(run.refusal.message);
        focusControl(run.refusal.field);
        return;
    }
    deliver(run, r);
}

// Writes the GSTR-1 JSON for the month of the From date into the session folder. Returns the path,
// or an empty string after any refusal or failure. The dates must share a year and a month:
// 01-04-2024 to 30-04-2024 passes, but 01-04-2024 to 01-05-2024 is refused. The file for April
// 2024 is GSTR1-042024.json.
QString FrmTranRep::writeJson() {
    const QDate month = m_from->date();
    if (m_to->date().year() != month.year() || m_to->date().month() != month.month()) {
        say(
            QStringLiteral("The GSTR-1 File Holds One Month: From And To Dates Must Be In One "
                           "Month"));
        m_to->setFocus(Qt::OtherFocusReason);
        return QString();
    }
    const QString path =
        QDir(m_session.folder().dir())
            .filePath(QStringLiteral("GSTR1-%1.json").arg(month.toString("MMyyyy")));
    QString error;
    try {
        // A database error is turned into a message like any other write error.
        error = gst::writeGstr1(m_session.db(), m_session.login().Co_Code, month, path);
    } catch (const data::DbError& e) {
        error = e.message();
    }
    if (!error.isEmpty()) {
        say(error);
        return QString();
    }
    announceWrittenFile(path);
    say(QStringLiteral("GSTR-1 Of %1 Written To %2")
            .arg(month.toString("MM-yyyy"), QDir::toNativeSeparators(path)));
    m_json->setFocus(Qt::OtherFocusReason);
    return path;
}

void FrmTranRep::say(const QString& text) { Messages::information(this, kCaption, text); }

// An empty name is given when the label shows no printer.
QString FrmTranRep::printerName() const {
    const QString name = m_printerName->text();
    return name == kNoPrinter ? QString() : name;
}

// Sends a finished run to where the request points. A document run is captioned with the catalogue
// heading; a text run uses its own heading. When the output is not the screen, any unread rest of
// a long run is read in full first. Only the preview reads it page by page, after showing the
// first page.
void FrmTranRep::deliver(const reports::ReportRun& run, const reports::ReportRequest& r) {
    if (!run.notice.isEmpty()) Messages::information(this, run.noticeTitle, run.notice);
    const QString caption = run.document ? QLatin1String(m_info->heading) : run.heading;
    QWidget* owner = window();
    if (run.rest && r.destination != Destination::Screen) run.rest->readAll();
    switch (r.destination) {
        case Destination::Screen:
            if (run.document) {
                // The preview belongs to the main window, not to this form. Its default is one
                // copy on the chosen printer, and report links inside it are connected to the
                // session.
                auto* preview = new ReportPreview(run.document, caption, owner);
                preview->setPrinter(printerName(), 1);
                preview->setMessageHandler([preview](const QString& title, const QString& text) {
                    Messages::information(preview, title, text);
                });
                connectReportLinks(m_session, preview);
                connect(preview, &ReportPreview::fileWritten, this, &announceWrittenFile);
                // Closing the preview comes back to the form, its OK button in focus.
                connect(preview, &QObject::destroyed, this, [this] { comeBackToOk(); });
                preview->readRestAfterFirstPage(run.rest);
                preview->showMaximized();
            } else {
                // Text output goes through the session's text report file, which the viewer then
                // opens.
                const reports::FileResult written =
                    reports::writeTextReport(m_session.folder(), run.text);
                if (!written.ok) return say(written.error);
                auto* viewer =
                    new TextReportViewer(m_session.folder().textReportFile(), caption, owner);
                viewer->setPrinter(printerName(), 1);
                viewer->setMessageHandler([viewer](const QString& title, const QString& text) {
                    Messages::information(viewer, title, text);
                });
                viewer->showMaximized();
            }
            return;
        case Destination::Printer:
            if (run.document) {
                const PrintOutcome printed =
                    printReport(*run.document, r.copies, printerName(), caption, this);
                if (printed.kind == PrintOutcome::Kind::Cancelled)
                    say(reports::report_texts::kPrintCancelled);
                else if (printed.kind == PrintOutcome::Kind::Failed)
                    say(printed.error);
            } else {
                const reports::FileResult written =
                    reports::writeTextReport(m_session.folder(), run.text);
                if (!written.ok) return say(written.error);
                // If the text already holds its copies, one copy is sent. For example, with 3
                // copies asked for and copies already in the text, the printer gets 1.
                const reports::RawPrintResult printed = reports::printRaw(
                    m_session.folder().textReportFile(), printerName(),
                    run.copiesInText || reports::textHoldsCopies(r) ? 1 : r.copies);
                if (!printed.ok) say(printed.error);
            }
            return;
        case Destination::TextFile:
        case Destination::ExcelFile: {
            // The typed name is resolved against the session folder for the chosen file type.
            const QString path =
                reports::targetFilePath(r.filePath, r.destination, m_session.folder().dir());
            const reports::FileResult written = reports::writeRunToFile(run, r.destination, path);
            if (!written.ok) return say(written.error);
            announceWrittenFile(path);
            return;
        }
    }
}

// Does nothing if the form was closed while the preview was open.
void FrmTranRep::comeBackToOk() {
    if (!isVisible()) return;
    window()->raise();
    window()->activateWindow();
    m_ok->setFocus(Qt::OtherFocusReason);
}

// With no printers installed, the label falls back to the no-printer text. The QPrinter is kept
// between calls, so the dialog reopens with the last setup. Only an accepted dialog changes the
// label.
void FrmTranRep::choosePrinter() {
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        Messages::critical(this, kCaption, QStringLiteral("No Default Printer Found"));
        m_printerName->setText(kNoPrinter);
        return;
    }
    if (!m_printerSetup) m_printerSetup = std::make_unique<QPrinter>();
    QPrintDialog dialog(m_printerSetup.get(), this);
    if (dialog.exec() == QDialog::Accepted) m_printerName->setText(m_printerSetup->printerName());
}

void FrmTranRep::focusControl(const QString& objectName) {
    // An empty name always falls through to the first control.
    QWidget* w = objectName.isEmpty() ? nullptr : findChild<QWidget*>(objectName);
    if (!w || !w->isVisibleTo(this)) w = firstControl();
    // A date box taking the focus this way selects its day, ready to be typed over.
    w->setFocus(Qt::OtherFocusReason);
}

// The first visible input, in the order of the form. The Screen option is the result when no input
// frame shows.
QWidget* FrmTranRep::firstControl() const {
    if (m_typeFrame->isVisibleTo(this)) return m_detail;
    if (m_dateFrame->isVisibleTo(this)) return m_from;
    if (m_partyFrame->isVisibleTo(this)) return m_txtFrom;
    if (m_items->isVisibleTo(this)) return m_items->from();
    if (m_creditFrame && m_creditFrame->isVisibleTo(this)) return m_txtType1;
    if (m_intFrame && m_intFrame->isVisibleTo(this)) return m_freeDays;
    return m_screen;
}

// Acts on the first show only. The zero timer puts the focus after the window has finished
// showing.
void FrmTranRep::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_shown) return;
    m_shown = true;
    QTimer::singleShot(0, this, [this] { focusControl(QString()); });
}

// Keys pass through handlers in order: the final statements panel, refuseKey, Escape, Enter, the
// copies list, then upper-casing. The first handler to claim a key stops the rest.
bool FrmTranRep::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) refuseLeaving(watched);
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (m_final && m_final->takeKey(watched, key)) return true;
    if (refuseKey(watched, key)) return true;
    if (key->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    // Enter clicks a focused button. In an input box it resolves the box first, and moves the
    // focus on only when that succeeds.
    if (isEnter(key)) {
        if (auto* b = qobject_cast<QPushButton*>(watched)) {
            b->click();
            return true;
        }
        // A name or code must be found (or chosen in its lookup) before the focus moves on.
        if (watched == m_txtType && !resolveName(true)) return true;
        if (watched == m_txtFrom && !resolveCode(m_txtFrom, m_label3, true)) return true;
        if (watched == m_txtTo && !resolveCode(m_txtTo, m_label4, true)) return true;
        if (m_frames.garden && watched == m_txtType1 &&
            !chooseGardenByName(this, m_session, m_txtType1, m_checkAll))
            return true;
        if (!resolveItemCode(this, m_session, m_code, watched, true)) return true;
        focusNextChild();
        return true;
    }
    // More copies than the list holds: Down on the last one offers the next number.
    if (watched == m_copies && key->key() == Qt::Key_Down &&
        m_copies->currentRow() == m_copies->count() - 1) {
        // Down on row 10 adds "11" and selects it.
        m_copies->addItem(QString::number(m_copies->count() + 1));
        m_copies->setCurrentRow(m_copies->count() - 1);
        return true;
    }
    // Typed letters are upper case, except in a file name.
    auto* edit = qobject_cast<QLineEdit*>(watched);
    // The line edit inside a date box is skipped, as are the file name and keys whose text is
    // already upper case, such as digits. The key is sent again to the box in upper case ("a" as
    // "A"), and the original key is swallowed.
    if (edit && edit != m_file && !qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) &&
        !key->text().isEmpty() && key->text() != key->text().toUpper()) {
        QKeyEvent upper(QEvent::KeyPress, key->key(), key->modifiers(), key->text().toUpper(),
                        key->isAutoRepeat(), ushort(key->count()));
        edit->event(&upper);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Only a close that was accepted reopens a menu.
void FrmTranRep::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (!event->isAccepted()) return;
    // Back to the menu the report came from.
    const bool utility =
        m_code == QLatin1String("DEPRICIATION") || m_code == QLatin1String("EDITLOG");
    // Two utility codes go back to M6, a report from the Reports menu goes back to M3, and any
    // other goes back to m4.
    const QString menu = utility                                    ? QStringLiteral("M6")
                         : menuGroup() == QLatin1String("&Reports") ? QStringLiteral("M3")
                                                                    : QStringLiteral("m4");
    // Deferred, so the menu opens after the close has finished.
    if (MDIMain* main = mainWindow())
        QTimer::singleShot(0, main, [main, menu] { main->dropMenuOpen(menu); });
}

namespace {

// Registered when the program starts. A form request's mode is taken as the report code. If the
// login year fails yearIsProper, no form is made: the message is shown and the program's exit is
// queued.
const bool registered = registerForm(
    QStringLiteral("FrmTranRep"),
    [](app::Session& session, const FormRequest& request, QWidget* parent) -> QWidget* {
        const app::LoginInfo& login = session.login();
        if (!reports::yearIsProper(login.Op_Date, login.Cl_Date)) {
            // Nothing can be reported on such a year: the program ends.
            Messages::critical(parent, kCaption, reports::report_texts::kYearNotProper);
            if (MDIMain* main = mainWindow())
                QMetaObject::invokeMethod(main, &MDIMain::exitProgram, Qt::QueuedConnection);
            return nullptr;
        }
        return new FrmTranRep(session, request.mode, parent);
    });

}  // namespace

}  // namespace quill::ui
