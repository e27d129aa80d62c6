/*
 * Drives the form's own boxes for the trade registers without adding widgets of its own. The
 * constructor ties Cmb_Detail to variantChanged and cmbType to choiceChanged, sets the tab order,
 * and runs variantChanged once. variantChanged refills cmbType from reports::registerChoices.
 * choiceChanged sets the heading and stores the choice's RegisterRange in m_range, which decides
 * the range frames shown and whether resolveCode checks codes at all. fill copies the choice into
 * the request.
 */
#include "ui/reports/register_panel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "app/session.h"
#include "data/seed.h"
#include "reports/outstanding_reports.h"
#include "reports/report_catalogue.h"
#include "ui/forms/lookup.h"
#include "ui/reports/code_range_panel.h"
#include "ui/reports/frm_tran_rep.h"

namespace quill::ui {

namespace {

using reports::RegisterRange;

// The plain register variant has no choice form, so it asks for no range and puts no choice into
// the request.
bool isRegisterVariant(const QString& variant) {
    return variant == reports::register_variants::kRegister;
}

}  // namespace

bool RegisterPanel::serves(const QString& code) { return reports::isTradeRegister(code); }

RegisterPanel::RegisterPanel(app::Session& session, FrmTranRep& form)
    : QObject(&form), m_session(session), m_form(form) {
    setObjectName(QStringLiteral("RegisterPanel"));
    // After the form has shown the variant's own frames.
    connect(m_form.m_detail, &QComboBox::currentIndexChanged, this, [this] { variantChanged(); });
    connect(m_form.m_cmbType, &QComboBox::currentIndexChanged, this, [this] { choiceChanged(); });
    // Enter in Cmb_Detail goes on to the choice, and from there to the dates.
    QWidget::setTabOrder(m_form.m_detail, m_form.m_cmbType);
    QWidget::setTabOrder(m_form.m_cmbType, m_form.m_from);
    // Run once so that cmbType and the range frames match the variant already selected when the
    // panel is made.
    variantChanged();
}

void RegisterPanel::variantChanged() {
    const QStringList choices =
        reports::registerChoices(m_form.reportCode(), m_form.m_detail->currentText());
    {
        // Blocked so that choiceChanged does not run on a half-filled list; it runs once, below.
        const QSignalBlocker block(m_form.m_cmbType);
        m_form.m_cmbType->clear();
        m_form.m_cmbType->addItems(choices);
    }
    m_form.m_cmbType->setVisible(!choices.isEmpty());
    choiceChanged();
}

void RegisterPanel::choiceChanged() {
    const QString code = m_form.reportCode();
    const QString variant = m_form.m_detail->currentText();
    const auto f = isRegisterVariant(variant) ? std::nullopt
                                              : reports::registerChoiceForm(
                                                    code, variant, m_form.m_cmbType->currentText());
    // m_range is kept for resolveCode, which checks codes only for a party or broker range.
    m_range = f ? f->range : RegisterRange::None;
    const reports::ReportInfo* info = m_form.report();
    // The label has no buddy, so an ampersand shows as it stands.
    m_form.m_heading->setText(f ? f->heading
                                : (info ? QLatin1String(info->heading) : QString(code)));

    // Party and broker ranges use Frm_Party and an item range uses Frm_Item; the code boxes and
    // their names are cleared on every choice.
    const bool codes = m_range == RegisterRange::Parties || m_range == RegisterRange::Brokers;
    m_form.m_partyFrame->setVisible(codes);
    m_form.m_items->setVisible(m_range == RegisterRange::Items);
    m_form.m_txtFrom->clear();
    m_form.m_txtTo->clear();
    m_form.m_label3->clear();
    m_form.m_label4->clear();
    if (!codes) return;
    // The range starts with the first and last party (or broker) by code.
    const int type = m_range == RegisterRange::Brokers ? data::reserved::kTypeBroker
                                                       : reports::registerPartyType(code);
    // With no accounts of the type, the boxes stay empty.
    if (const auto span = reports::accountSpanOfType(m_session.db(), type)) {
        m_form.m_txtFrom->setText(QString::number(span->first.code));
        m_form.m_label3->setText(span->first.name);
        m_form.m_txtTo->setText(QString::number(span->last.code));
        m_form.m_label4->setText(span->last.name);
    }
}

void RegisterPanel::fill(reports::ReportRequest& r) const {
    // For the plain register, registerChoice keeps whatever value the request already had.
    if (!isRegisterVariant(m_form.m_detail->currentText()))
        r.registerChoice = m_form.m_cmbType->currentText();
}

bool RegisterPanel::resolveCode(QLineEdit* box, QLabel* name, bool lookup) {
    if (m_range != RegisterRange::Parties && m_range != RegisterRange::Brokers) return true;
    bool ok = false;
    // Text that is not a whole number is not searched and counts as not found.
    const qint64 typed = box->text().trimmed().toLongLong(&ok);
    const auto found =
        ok ? reports::registerRangeAccount(m_session.db(), m_form.reportCode(), m_range, typed)
           : std::nullopt;
    if (found) {
        name->setText(found->name);
        return true;
    }
    // A miss clears the shown name, so no old name stays beside a code that matches nothing.
    name->clear();
    if (!lookup) return false;
    // The register's parties (sale or purchase parties), or the brokers.
    const int type = m_range == RegisterRange::Brokers
                         ? data::reserved::kTypeBroker
                         : reports::registerPartyType(m_form.reportCode());
    // The list offers accounts of the same type the range was filled from.
    const HelpResult h = showHelp(&m_form, m_session, QStringLiteral("FIXACCT"), type);
    m_form.window()->activateWindow();
    if (!h.chosen()) {
        box->setFocus(Qt::OtherFocusReason);
        return false;
    }
    box->setText(QString::number(h.Help_Code));
    name->setText(h.Help_Text.trimmed());
    return true;
}

}  // namespace quill::ui
