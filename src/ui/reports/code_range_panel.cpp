/*
 * ItemRangeFrame is a From/To pair of lot-code boxes that fills itself from masterRangePreset for
 * "ITEM" the first time it is shown. With the "FFORM" code it counts as preset from the start, so
 * its boxes stay empty. presetCodeRange fills a report form's own From/To boxes by the range kind
 * that codeRangeOf returns: the last document in both boxes for documents, the first and last
 * codes with their names for accounts and list codes, and nothing for the rest.
 */
#include "ui/reports/code_range_panel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "app/session.h"
#include "reports/report_lookups.h"
#include "reports/stock_reports.h"

namespace quill::ui {

ItemRangeFrame::ItemRangeFrame(app::Session& session, const QString& code, QWidget* parent)
    : QGroupBox(QStringLiteral("Select Code"), parent), m_session(session) {
    setObjectName(QStringLiteral("Frm_Item"));
    m_from = new QLineEdit(this);
    m_from->setObjectName(QStringLiteral("Txt_ItemFrom"));
    m_to = new QLineEdit(this);
    m_to->setObjectName(QStringLiteral("Txt_ItemTo"));
    for (QLineEdit* box : {m_from, m_to}) box->setMaxLength(40);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("From"), this), 0, 0);
    grid->addWidget(m_from, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("To"), this), 1, 0);
    grid->addWidget(m_to, 1, 1);
    grid->setColumnStretch(1, 1);
    // Marking FFORM as already preset means showEvent never fills the boxes.
    m_preset = code == QLatin1String("FFORM");  // form numbers are typed
}

void ItemRangeFrame::showEvent(QShowEvent* event) {
    QGroupBox::showEvent(event);
    if (m_preset) return;
    // The flag is set before the lookup, so a later hide and show does not overwrite a range the
    // user has typed.
    m_preset = true;
    const reports::MasterRange r = reports::masterRangePreset(
        m_session.db(), QStringLiteral("ITEM"), m_session.login().Co_Code);
    m_from->setText(r.from);
    m_to->setText(r.to);
}

void presetCodeRange(app::Session& session, const QString& code, QLineEdit* from, QLineEdit* to,
                     QLabel* fromName, QLabel* toName) {
    const app::LoginInfo& login = session.login();
    // Voucher numbers run to 8 characters.
    if (reports::listsVouchers(reports::codeBoxLookup(code))) {
        from->setMaxLength(8);
        to->setMaxLength(8);
    }
    switch (reports::codeRangeOf(code)) {
        case reports::CodeRange::Documents: {
            from->setMaxLength(8);
            to->setMaxLength(8);
            // The same number goes in both boxes, so by default the range covers just the last
            // document.
            const QString last =
                reports::lastDocument(session.db(), code, login.Co_Code, login.Co_Year);
            from->setText(last);
            to->setText(last);
            return;
        }
        case reports::CodeRange::Accounts:
        case reports::CodeRange::ListCodes: {
            const reports::MasterRange r =
                reports::masterRangePreset(session.db(), code, login.Co_Code);
            from->setText(r.from);
            to->setText(r.to);
            fromName->setText(r.fromName);
            toName->setText(r.toName);
            return;
        }
        // These kinds leave the boxes' text as it was.
        case reports::CodeRange::None:
        case reports::CodeRange::Items:
            return;
    }
}

}  // namespace quill::ui
