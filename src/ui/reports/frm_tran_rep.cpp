#include "ui/reports/frm_tran_rep.h"

#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QDateEdit>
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
#include "reports/report_catalogue.h"
#include "ui/app/form_registry.h"
#include "ui/app/mdi_main.h"
#include "ui/forms/focus_colour.h"
#include "ui/forms/messages.h"

namespace quill::ui {

namespace {

using reports::DateInputs;
using reports::Destination;

const QString kCaption = QStringLiteral("Reports");
const QString kNoPrinter = QStringLiteral("No Printer Available");
constexpr int kFirstCopies = 10;

constexpr int px(int twips) { return (twips + 7) / 15; }

bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

// A date box limited to a span of days. The limit is applied when the box is left, not per
// keystroke: a year from April to March could not be typed into otherwise (on the way from
// 31-03-2004 to 30-09-2003 the box would pass 30-09-2004).
class LimitedDateEdit : public QDateEdit {
  public:
    using QDateEdit::QDateEdit;
    void setLimits(const QDate& first, const QDate& last) {
        m_first = first;
        m_last = last;
        keepWithin();
    }

  protected:
    void focusOutEvent(QFocusEvent* event) override {
        QDateEdit::focusOutEvent(event);
        keepWithin();
    }

  private:
    void keepWithin() {
        if (m_first.isValid() && date() < m_first) setDate(m_first);
        if (m_last.isValid() && date() > m_last) setDate(m_last);
    }
    QDate m_first;
    QDate m_last;
};

QDateEdit* dateBox(const char* name, QWidget* parent) {
    auto* box = new LimitedDateEdit(parent);
    box->setObjectName(name);
    box->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    box->setCalendarPopup(true);
    box->setFixedWidth(px(1700));
    return box;
}

QRadioButton* option(const char* name, const char* caption, QWidget* parent) {
    auto* button = new QRadioButton(QString::fromLatin1(caption), parent);
    button->setObjectName(name);
    return button;
}

QPushButton* button(const char* name, const char* caption, QWidget* parent) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setFixedWidth(px(1300));
    return b;
}

QString currentPrinterName() {
    const QString name = QPrinterInfo::defaultPrinterName();
    return name.isEmpty() ? kNoPrinter : name;
}

}  // namespace

FrmTranRep::FrmTranRep(app::Session& session, const QString& reportCode, QWidget* parent)
    : QWidget(parent), m_session(session), m_code(reportCode) {
    setObjectName(QStringLiteral("FrmTranRep"));
    setWindowTitle(kCaption);
    m_info = reports::findReport(reportCode);
    const QColor focus = focusColor();
    setStyleSheet(QStringLiteral("QDateEdit:focus, QLineEdit:focus, QListWidget:focus, "
                                 "QRadioButton:focus, QPushButton:focus "
                                 "{ background-color: rgb(%1, %2, %3); }")
                      .arg(focus.red())
                      .arg(focus.green())
                      .arg(focus.blue()));

    m_heading = new QLabel(m_info ? QString::fromLatin1(m_info->heading) : reportCode, this);
    m_heading->setObjectName(QStringLiteral("Lbl_RptHead"));
    m_heading->setFont(QFont(QStringLiteral("Verdana"), 12, QFont::Bold));
    m_heading->setAlignment(Qt::AlignCenter);

    buildDateFrame();
    buildOutputFrame();
    buildPrinterFrame();

    auto* buttonFrame = new QWidget(this);
    buttonFrame->setObjectName(QStringLiteral("Frm_Button"));
    m_ok = button("CmdOk", "&OK", buttonFrame);
    m_cancel = button("Cmd_Cancel", "&Cancel", buttonFrame);
    auto* buttons = new QHBoxLayout(buttonFrame);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    connect(m_ok, &QPushButton::clicked, this, &FrmTranRep::ok);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);

    auto* panel = new QVBoxLayout;
    panel->setSpacing(px(150));
    panel->addWidget(m_heading);
    panel->addWidget(m_dateFrame);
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
    m_dateFrame->setFixedWidth(px(6600));
    m_outputFrame->setFixedWidth(px(6600));
    m_printerFrame->setFixedWidth(px(6600));

    setTabOrder(m_copies, m_ok);
    setTabOrder(m_ok, m_cancel);
    setTabOrder(m_cancel, m_property);

    setDates();
    showOutput(Destination::Screen);

    for (QWidget* w : findChildren<QWidget*>()) {
        if (w->focusPolicy() != Qt::NoFocus) w->installEventFilter(this);
    }
}

FrmTranRep::~FrmTranRep() = default;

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

void FrmTranRep::buildOutputFrame() {
    m_outputFrame = new QGroupBox(QStringLiteral("Output On"), this);
    m_outputFrame->setObjectName(QStringLiteral("Frm_OutPut"));
    m_screen = option("OptScr", "&Screen", m_outputFrame);
    m_printer = option("OptPrn", "&Printer", m_outputFrame);
    m_textFile = option("OptTxt", "&Text File", m_outputFrame);
    m_excelFile = option("OptExecl", "&Excel File", m_outputFrame);
    m_screen->setChecked(true);

    m_fileLabel = new QLabel(QStringLiteral("Target File"), m_outputFrame);
    m_file = new QLineEdit(m_outputFrame);
    m_file->setObjectName(QStringLiteral("Txt_File"));
    m_fileLabel->setBuddy(m_file);

    m_copiesLabel = new QLabel(QStringLiteral("Print Copies"), m_outputFrame);
    m_copies = new QListWidget(m_outputFrame);
    m_copies->setObjectName(QStringLiteral("List_Print"));
    for (int n = 1; n <= kFirstCopies; ++n) m_copies->addItem(QString::number(n));
    m_copies->setCurrentRow(0);
    m_copies->setFixedSize(px(900), px(1000));
    m_copiesLabel->setBuddy(m_copies);

    auto* options = new QHBoxLayout;
    for (QRadioButton* b : {m_screen, m_printer, m_textFile, m_excelFile}) {
        options->addWidget(b);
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

    if (m_info && !m_info->offersFiles) {
        m_textFile->hide();
        m_excelFile->hide();
    }
}

void FrmTranRep::buildPrinterFrame() {
    m_printerFrame = new QGroupBox(QStringLiteral("Printer Options"), this);
    m_printerFrame->setObjectName(QStringLiteral("Frame1"));
    m_printerName = new QLabel(currentPrinterName(), m_printerFrame);
    m_printerName->setObjectName(QStringLiteral("lbl_printername"));
    m_property = button("Cmd_Property", " P&roperty", m_printerFrame);
    auto* layout = new QHBoxLayout(m_printerFrame);
    layout->addWidget(m_printerName, 1);
    layout->addWidget(m_property);
    connect(m_property, &QPushButton::clicked, this, &FrmTranRep::choosePrinter);
}

void FrmTranRep::setDates() {
    const app::LoginInfo& login = m_session.login();
    const DateInputs dates = m_info ? m_info->dates : DateInputs::None;
    m_dateFrame->setVisible(dates != DateInputs::None);
    if (dates == DateInputs::None) return;

    const bool asOn = dates == DateInputs::AsOn;
    m_fromLabel->setText(asOn ? QStringLiteral("As On Date") : QStringLiteral("From Date"));
    m_toLabel->setVisible(!asOn);
    m_to->setVisible(!asOn);
    static_cast<LimitedDateEdit*>(m_to)->setLimits(login.Op_Date, login.Cl_Date);
    if (!m_info->fromDateFree)
        static_cast<LimitedDateEdit*>(m_from)->setLimits(login.Op_Date, login.Cl_Date);

    const reports::ReportDates start =
        reports::defaultDates(*m_info, login.Op_Date, login.Cl_Date, QDate::currentDate());
    m_from->setDate(start.fromDate);
    m_to->setDate(start.toDate);
}

Destination FrmTranRep::destination() const {
    if (m_printer->isChecked()) return Destination::Printer;
    if (m_textFile->isChecked()) return Destination::TextFile;
    if (m_excelFile->isChecked()) return Destination::ExcelFile;
    return Destination::Screen;
}

void FrmTranRep::showOutput(Destination d) {
    const bool toFile = d == Destination::TextFile || d == Destination::ExcelFile;
    const bool toPrinter = d == Destination::Printer;
    m_fileLabel->setVisible(toFile);
    m_file->setVisible(toFile);
    m_copiesLabel->setVisible(toPrinter);
    m_copies->setVisible(toPrinter);
    if (d == Destination::Screen) m_copies->setCurrentRow(0);
}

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
    r.destination = destination();
    const QListWidgetItem* copies = m_copies->currentItem();
    r.copies = copies ? copies->text().toInt() : 1;
    r.filePath = m_file->text().trimmed();
    return r;
}

void FrmTranRep::ok() {
    const app::LoginInfo& login = m_session.login();
    const data::Refusal refusal =
        reports::checkReportRequest(request(), login.Op_Date, login.Cl_Date);
    if (refusal.refused()) {
        Messages::information(this, kCaption, refusal.message);
        focusControl(refusal.field);
        return;
    }
    // No report of the catalogue is produced yet (docs/reports.md): say so and stay open.
    if (!m_info->available) {
        Messages::information(this, kCaption, reports::notAvailableText(*m_info));
        m_ok->setFocus(Qt::OtherFocusReason);
    }
}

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
    QWidget* w = objectName.isEmpty() ? nullptr : findChild<QWidget*>(objectName);
    if (!w || !w->isVisibleTo(this)) w = firstControl();
    // A date box taking the focus this way selects its day, ready to be typed over.
    w->setFocus(Qt::OtherFocusReason);
}

QWidget* FrmTranRep::firstControl() const {
    if (m_dateFrame->isVisibleTo(this)) return m_from;
    return m_screen;
}

void FrmTranRep::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_shown) return;
    m_shown = true;
    QTimer::singleShot(0, this, [this] { focusControl(QString()); });
}

bool FrmTranRep::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    if (isEnter(key)) {
        if (auto* b = qobject_cast<QPushButton*>(watched))
            b->click();
        else
            focusNextChild();
        return true;
    }
    // More copies than the list holds: Down on the last one offers the next number.
    if (watched == m_copies && key->key() == Qt::Key_Down &&
        m_copies->currentRow() == m_copies->count() - 1) {
        m_copies->addItem(QString::number(m_copies->count() + 1));
        m_copies->setCurrentRow(m_copies->count() - 1);
        return true;
    }
    // Typed letters are upper case, except in a file name.
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && edit != m_file && !qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) &&
        !key->text().isEmpty() && key->text() != key->text().toUpper()) {
        QKeyEvent upper(QEvent::KeyPress, key->key(), key->modifiers(), key->text().toUpper(),
                        key->isAutoRepeat(), ushort(key->count()));
        edit->event(&upper);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FrmTranRep::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (!event->isAccepted()) return;
    // Back to the menu the report came from.
    const QString menu = m_code == QLatin1String("DEPRICIATION")    ? QStringLiteral("M6")
                         : menuGroup() == QLatin1String("&Reports") ? QStringLiteral("M3")
                                                                    : QStringLiteral("m4");
    if (MDIMain* main = mainWindow())
        QTimer::singleShot(0, main, [main, menu] { main->dropMenuOpen(menu); });
}

namespace {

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
