#include "ui/vouchers/consignment_form.h"

#include <algorithm>

#include "app/session.h"
#include "data/database.h"
#include "vouchers/consignment.h"

namespace quill::ui {

ConsignmentForm::ConsignmentForm(app::Session& session, QWidget* parent, const QString& name,
                                 const QString& caption)
    : VoucherForm(session, parent), m_session(session) {
    setObjectName(name);
    setWindowTitle(caption);
}

void ConsignmentForm::startConsignments(QWidget* firstBox, bool bySerial) {
    m_bySerial = bySerial;
    setFirstBox(firstBox);
    setFindColumns({QStringLiteral("Vch"), QStringLiteral("Ac_Name"), QStringLiteral("City"),
                    QStringLiteral("Vch_date"), QStringLiteral("Ac_No1"),
                    QStringLiteral("Vchdate")});
    setReturnMenu(QStringLiteral("M2"));
    startBrowsing();
}

std::vector<VoucherEntry> ConsignmentForm::listVouchers() {
    const app::LoginInfo& login = m_session.login();
    std::vector<VoucherEntry> out;
    m_accountSaleText.clear();
    for (const vouchers::ConsignmentListEntry& e :
         vouchers::listConsignments(m_session.db(), login.Co_Code, login.Co_Year)) {
        out.push_back({e.Vch_No, e.Vch, e.Cn_Date, e.Ac_Name, e.City, data::Money()});
        m_accountSaleText[e.Vch_No] = e.Ac_No;
    }
    if (m_bySerial)
        std::sort(out.begin(), out.end(),
                  [](const VoucherEntry& a, const VoucherEntry& b) { return a.serial < b.serial; });
    return out;
}

std::vector<QSqlRecord> ConsignmentForm::findRows() const {
    std::vector<QSqlRecord> rows = VoucherForm::findRows();
    for (QSqlRecord& r : rows) {
        const auto it = m_accountSaleText.find(data::toInt(r.value(QStringLiteral("serial"))));
        r.setValue(QStringLiteral("Ac_No1"),
                   it == m_accountSaleText.end() ? QString() : it->second);
    }
    return rows;
}

}  // namespace quill::ui
