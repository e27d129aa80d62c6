/*
 * Base window for browsing consignments. buildTop lays out the top line: a button that opens the
 * paired window on the consignment shown, the browse controls and an optional heading.
 * startConsignments sets the find columns and starts browsing. listVouchers loads the year's
 * consignments and caches each one's Ac_No text by Vch_No, and findRows copies that cached text
 * into each find row's Ac_No1 column, so rows found before any load get an empty Ac_No1.
 * modeSwitched enables the other-window button only while viewing.
 */
#include "ui/vouchers/consignment_form.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "app/session.h"
#include "data/database.h"
#include "ui/app/mdi_main.h"
#include "ui/vouchers/voucher_parts.h"
#include "vouchers/consignment.h"

namespace quill::ui {

ConsignmentForm::ConsignmentForm(app::Session& session, QWidget* parent, const QString& name,
                                 const QString& caption, CoreDelete remove)
    : VoucherForm(session, parent), m_session(session) {
    setObjectName(name);
    setWindowTitle(caption);
    setCoreDelete(std::move(remove));
}

QVBoxLayout* ConsignmentForm::buildTop(const QString& caption, const QString& name,
                                       const QString& form, const QString& entry,
                                       const QString& heading) {
    // Appended to any style sheet already set, so disabled boxes keep dark grey, readable text.
    setStyleSheet(styleSheet() + QStringLiteral(" QLineEdit:disabled { color: rgb(64, 64, 64); }"));
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(10, 8, 10, 8);
    main->setSpacing(6);

    m_other = new QPushButton(caption, this);
    m_other->setObjectName(name);
    // The serial is read when the button is clicked, not when it is built. Nothing opens without a
    // main window or when the user may not use `entry`, and the serial is passed only if the
    // opened form is a ConsignmentForm.
    connect(m_other, &QPushButton::clicked, this, [this, form, entry] {
        const qint64 serial = currentSerial();
        MDIMain* mdi = mainWindow();
        if (!mdi || !mdi->isEntryEnabled(entry)) return;
        if (auto* other =
                qobject_cast<ConsignmentForm*>(mdi->openForm({form, QString(), QString()})))
            other->showConsignmentNo(serial);
    });
    const BrowseRow top = buildBrowseRow(this);
    // The button goes first in the browse row, with 12 pixels of space before the browse controls.
    top.layout->insertWidget(0, m_other);
    top.layout->insertSpacing(1, 12);
    if (!heading.isEmpty()) {
        auto* label = new QLabel(heading, this);
        label->setObjectName(QStringLiteral("lbl_Heading"));
        QFont big = label->font();
        big.setPointSize(big.pointSize() + 4);
        big.setBold(true);
        label->setFont(big);
        top.layout->addWidget(label);
    }
    main->addLayout(top.layout);
    setBrowseControls(top.scan, top.position);
    return main;
}

void ConsignmentForm::showConsignmentNo(qint64 Vch_No) {
    // While a voucher is being entered the request is ignored, so the entry on screen is not
    // replaced.
    if (isEntryMode()) return;
    reloadList(Vch_No);
}

void ConsignmentForm::modeSwitched() {
    if (m_other) m_other->setEnabled(isViewMode());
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
    // Cleared before each load so texts of consignments no longer listed do not stay in the cache.
    m_accountSaleText.clear();
    for (const vouchers::ConsignmentListEntry& e :
         vouchers::listConsignments(m_session.db(), login.Co_Code, login.Co_Year)) {
        // A consignment has no amount in this list, so the entry gets an empty data::Money().
        out.push_back({e.Vch_No, e.Vch, e.Cn_Date, e.Ac_Name, e.City, data::Money()});
        m_accountSaleText[e.Vch_No] = e.Ac_No;
    }
    // Without bySerial the core's list order is kept as it is.
    if (m_bySerial)
        std::sort(out.begin(), out.end(),
                  [](const VoucherEntry& a, const VoucherEntry& b) { return a.serial < b.serial; });
    return out;
}

std::vector<QSqlRecord> ConsignmentForm::findRows() const {
    std::vector<QSqlRecord> rows = VoucherForm::findRows();
    for (QSqlRecord& r : rows) {
        // A row whose serial is not in the cache gets an empty Ac_No1 rather than keeping an old
        // value.
        const auto it = m_accountSaleText.find(data::toInt(r.value(QStringLiteral("serial"))));
        r.setValue(QStringLiteral("Ac_No1"),
                   it == m_accountSaleText.end() ? QString() : it->second);
    }
    return rows;
}

}  // namespace quill::ui
