/*
 * Adds to the report form FrmTranRep the boxes that the outstanding, credit-limit, confirmation
 * and interest reports need, and keeps the form's own boxes in step with the chosen variant and
 * choice. The constructor builds the groups, hands the interest boxes to the form, and shows the
 * groups the report code calls for. variantChanged refills cmbType from
 * reports::outstandingChoices and then runs choiceChanged. choiceChanged applies
 * reports::outstandingChoiceForm to the heading, the ageing frames, the dates and the account
 * range. fill copies the boxes into a ReportRequest; resolveParty turns the typed party name into
 * m_partyCode, which fill reads.
 */
#include "ui/reports/outstanding_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/session.h"
#include "reports/outstanding_reports.h"
#include "reports/report_catalogue.h"
#include "ui/forms/lookup.h"
#include "ui/reports/frm_tran_rep.h"

namespace quill::ui {

namespace {

// Width follows the allowed length at 14 pixels a character plus 16: 3 characters give 58, and 5
// give 86.
QLineEdit* box(const char* name, int maxLength, const QString& text, QWidget* parent) {
    auto* b = new QLineEdit(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setMaxLength(maxLength);
    b->setFixedWidth(maxLength * 14 + 16);
    return b;
}

}  // namespace

bool OutstandingPanel::serves(const QString& code) {
    // Exact, case-sensitive match on the report code.
    static const QStringList codes = {"OUTSTAND", "INTCAL",     "CONFIRM",  "LIMIT",      "COCLBAL",
                                      "CODTWISE", "CODUEDWISE", "COBKWISE", "CODUEBKWISE"};
    return codes.contains(code);
}

OutstandingPanel::OutstandingPanel(app::Session& session, FrmTranRep& form)
    : QWidget(&form), m_session(session), m_form(form) {
    setObjectName(QStringLiteral("OutstandingPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_dueFrame = new QGroupBox(QStringLiteral("Due Days  :"), this);
    m_dueFrame->setObjectName(QStringLiteral("Frm_DueDays"));
    auto* due = new QHBoxLayout(m_dueFrame);
    const char* names[] = {"TDuDay1", "TDuDay2", "TDuDay3", "TDuDay4", "TDuDay5"};
    const int presets[] = {30, 60, 90, 120, 150};
    // Five ageing limits, preset from 30 to 150 days; the validator accepts whole numbers from 0
    // to 999.
    for (size_t i = 0; i < 5; ++i) {
        m_dueDays[i] = box(names[i], 3, QString::number(presets[i]), m_dueFrame);
        m_dueDays[i]->setValidator(new QIntValidator(0, 999, m_dueDays[i]));
        due->addWidget(m_dueDays[i]);
    }
    due->addStretch(1);
    layout->addWidget(m_dueFrame);

    m_dateOnFrame = new QGroupBox(QStringLiteral("Bill Date \\ Due Date  :"), this);
    m_dateOnFrame->setObjectName(QStringLiteral("Frm_Dton"));
    m_dateOn = new QComboBox(m_dateOnFrame);
    m_dateOn->setObjectName(QStringLiteral("Cmb_Dateon"));
    // fill passes the first letter of the chosen item as the request's date basis, with D when the
    // combo is empty.
    m_dateOn->addItems({QStringLiteral("D"), QStringLiteral("B")});
    auto* dton = new QHBoxLayout(m_dateOnFrame);
    dton->addWidget(m_dateOn);
    dton->addStretch(1);
    layout->addWidget(m_dateOnFrame);

    m_broker = new QCheckBox(QStringLiteral("Broker"), this);
    m_broker->setObjectName(QStringLiteral("Chk_Broker"));
    layout->addWidget(m_broker);

    m_creditFrame = new QGroupBox(QStringLiteral("Select Party"), this);
    m_creditFrame->setObjectName(QStringLiteral("Frm_credit"));
    m_party = new QLineEdit(m_creditFrame);
    m_party->setObjectName(QStringLiteral("TxtType1"));
    m_party->setMaxLength(50);
    m_allParties = new QCheckBox(QStringLiteral("All Party"), m_creditFrame);
    m_allParties->setObjectName(QStringLiteral("Check_All"));
    // All Party is checked before the toggled handler below is connected, so the party box is
    // disabled by hand here to match.
    m_allParties->setChecked(true);
    m_party->setEnabled(false);
    m_aboveLimit = new QCheckBox(QStringLiteral("Above Credit Limit"), m_creditFrame);
    m_aboveLimit->setObjectName(QStringLiteral("Check_Cr"));
    auto* credit = new QGridLayout(m_creditFrame);
    credit->addWidget(m_party, 0, 0, 1, 2);
    credit->addWidget(m_allParties, 1, 0);
    credit->addWidget(m_aboveLimit, 1, 1);
    layout->addWidget(m_creditFrame);
    // Switching to all parties clears the typed name; resolveParty then returns true without a
    // search.
    connect(m_allParties, &QCheckBox::toggled, this, [this](bool all) {
        m_party->setEnabled(!all);
        if (all) m_party->clear();
    });

    m_interestFrame = new QGroupBox(QStringLiteral("Select Interest Details"), this);
    m_interestFrame->setObjectName(QStringLiteral("FrmInt"));
    m_freeDays = box("Txt_Idays", 3, QStringLiteral("0"), m_interestFrame);
    m_creditRate = box("TxtCrrate", 5, QStringLiteral("18.00"), m_interestFrame);
    m_debitRate = box("TxtDrrate", 5, QStringLiteral("18.00"), m_interestFrame);
    m_perDays = box("TxtDays", 3, QStringLiteral("365"), m_interestFrame);
    // The form's own rules for its interest boxes: digits and Backspace only, and a rate or
    // the days may not be left empty.
    m_form.m_freeDays = m_freeDays;
    m_form.m_creditRate = m_creditRate;
    m_form.m_debitRate = m_debitRate;
    m_form.m_perDays = m_perDays;
    auto* interest = new QGridLayout(m_interestFrame);
    const std::pair<const char*, QLineEdit*> boxes[] = {{"Int. FreeDays", m_freeDays},
                                                        {"Credit Rate", m_creditRate},
                                                        {"Debit Rate", m_debitRate},
                                                        {"Per Days", m_perDays}};
    // column / 4 is 0 for all four boxes, so the captions fill row 0 and the boxes row 1, one
    // column each.
    int column = 0;
    for (const auto& [caption, edit] : boxes) {
        auto* label = new QLabel(QLatin1String(caption), m_interestFrame);
        label->setBuddy(edit);
        interest->addWidget(label, column / 4, column % 4);
        interest->addWidget(edit, column / 4 + 1, column % 4);
        ++column;
    }
    layout->addWidget(m_interestFrame);

    // The ageing frames stay hidden until choiceChanged finds a choice that asks for them.
    const QString code = m_form.reportCode();
    m_interestFrame->setVisible(code == "INTCAL");
    m_creditFrame->setVisible(code == "LIMIT" || code == "COCLBAL");
    m_broker->setVisible(code == "CODTWISE" || code == "CODUEDWISE");
    m_dueFrame->hide();
    m_dateOnFrame->hide();
    connect(m_form.m_cmbType, &QComboBox::currentIndexChanged, this, [this] { choiceChanged(); });
}

void OutstandingPanel::variantChanged() {
    const QString code = m_form.reportCode();
    const QString variant = m_form.m_detail->currentText();
    const QStringList choices = reports::outstandingChoices(code, variant);
    {
        // Signals are blocked while the list is rebuilt, so choiceChanged runs once below on the
        // full list, not on each clear and insertion.
        const QSignalBlocker block(m_form.m_cmbType);
        m_form.m_cmbType->clear();
        m_form.m_cmbType->addItems(choices);
    }
    // With no choices cmbType is hidden, and fill then leaves the request's type unset.
    m_form.m_cmbType->setVisible(!choices.isEmpty());
    choiceChanged();
}

void OutstandingPanel::choiceChanged() {
    const QString code = m_form.reportCode();
    const QString variant = m_form.m_detail->currentText();
    const QString choice = m_form.m_cmbType->currentText();
    const reports::OutstandingChoiceForm f = reports::outstandingChoiceForm(code, variant, choice);
    const app::LoginInfo& login = m_session.login();
    const reports::ReportInfo* info = m_form.report();

    // The choice's own heading wins; an empty one falls back to the catalogue heading for the
    // report, when there is one.
    m_form.m_heading->setText(f.heading.isEmpty() && info ? QLatin1String(info->heading)
                                                          : f.heading);
    m_dueFrame->setVisible(f.ageing);
    m_dateOnFrame->setVisible(f.ageing);

    // Dates: an as-on date (with the to-date beside it for the ageing) or a range.
    if (code == "OUTSTAND") {
        m_form.m_fromLabel->setText(f.asOn ? QStringLiteral("As On Date")
                                           : QStringLiteral("From Date"));
        m_form.m_toLabel->setVisible(f.withToDate);
        m_form.m_to->setVisible(f.withToDate);
        // Later steps win: an ageing choice starts at the opening date even when daysBeforeYear is
        // set. A plain as-on choice uses today, held back to the closing date when today is later.
        if (f.daysBeforeYear > 0) m_form.m_from->setDate(login.Op_Date.addDays(-f.daysBeforeYear));
        if (f.ageing) m_form.m_from->setDate(login.Op_Date);
        if (f.asOn && !f.ageing) {
            const QDate today = QDate::currentDate();
            m_form.m_from->setDate(today > login.Cl_Date ? login.Cl_Date : today);
        }
    }

    // The account type by name, or a range of codes.
    m_form.m_optionFrame->setVisible(f.byType);
    if (f.byType) m_form.m_typeLabel->setText(QStringLiteral("Select Ledger Type"));
    // The range boxes are emptied on every choice so a range from the previous choice is not
    // carried over. Only a ledger type refills them, with the first and last account of that type
    // by code; a plain code range shows the frame empty.
    const bool range = f.rangeType > 0 || f.codeRange;
    m_form.m_partyFrame->setVisible(range);
    m_form.m_txtFrom->clear();
    m_form.m_txtTo->clear();
    m_form.m_label3->clear();
    m_form.m_label4->clear();
    if (f.rangeType > 0) {
        if (const auto span = reports::accountSpanOfType(m_session.db(), f.rangeType)) {
            m_form.m_txtFrom->setText(QString::number(span->first.code));
            m_form.m_label3->setText(span->first.name);
            m_form.m_txtTo->setText(QString::number(span->last.code));
            m_form.m_label4->setText(span->last.name);
        }
    }
}

void OutstandingPanel::fill(reports::ReportRequest& r) const {
    reports::OutstandingOptions& o = r.outstanding;
    // isVisibleTo(&m_form) asks whether the box would show within the form, so the answer does not
    // depend on the form window being on screen.
    if (m_form.m_cmbType->isVisibleTo(&m_form)) o.type = m_form.m_cmbType->currentText();
    for (size_t i = 0; i < 5; ++i) {
        bool ok = false;
        const int n = m_dueDays[i]->text().trimmed().toInt(&ok);
        // An empty or non-numeric limit is sent as -1.
        o.dueDays[i] = ok ? n : -1;
    }
    o.dateOn =
        m_dateOn->currentText().isEmpty() ? QLatin1Char('D') : m_dateOn->currentText().front();
    o.withBroker = m_broker->isChecked();
    o.allParties = m_allParties->isChecked();
    o.aboveLimit = m_aboveLimit->isChecked();
    // The party's code goes in only when the party frame is shown and one party is asked for; it
    // stays 0 until resolveParty has found one.
    if (m_creditFrame->isVisibleTo(&m_form) && !o.allParties) r.account = m_partyCode;
    // Free days, rates and days are passed on as typed, unparsed.
    o.freeDays = m_freeDays->text();
    o.creditRate = m_creditRate->text();
    o.debitRate = m_debitRate->text();
    o.perDays = m_perDays->text();
}

bool OutstandingPanel::resolveParty(bool lookup) {
    // There is nothing to resolve when no single party is asked for.
    if (!m_creditFrame->isVisibleTo(&m_form) || m_allParties->isChecked()) return true;
    const QString text = m_party->text().trimmed();
    // A name that still matches the last one found needs no new search.
    if (!text.isEmpty() && text == m_partyName) return true;
    // Code and name are reset first, so a failed search or a cancelled list leaves no old party
    // behind for fill.
    m_partyCode = 0;
    m_partyName.clear();
    // An exact search by the typed name comes first, and the found account's own spelling replaces
    // the text.
    if (const auto found = reports::accountByName(m_session.db(), text)) {
        m_partyCode = found->code;
        m_partyName = found->name;
        m_party->setText(found->name);
        return true;
    }
    // Without lookup the caller only learns that the name matched nothing.
    if (!lookup) return false;
    const HelpResult h = showHelp(&m_form, m_session, QStringLiteral("FIXACCT"), 2);
    // The list is shown separately, so the form's window is activated again once it returns.
    m_form.window()->activateWindow();
    if (!h.chosen()) {
        // When nothing is chosen, focus returns to the party box for another try.
        m_party->setFocus(Qt::OtherFocusReason);
        return false;
    }
    m_partyCode = h.Help_Code;
    m_partyName = h.Help_Text.trimmed();
    m_party->setText(m_partyName);
    return true;
}

}  // namespace quill::ui
