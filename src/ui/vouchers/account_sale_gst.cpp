/*
 * Adds a GST amount box to a row of the account-sale window and fills it with the tax that
 * gst::accountSaleTaxPreview computes. setUpAccountSaleGst is called while building and returns
 * null outside a GST year. showAccountSaleGst takes that label and returns zero without doing
 * anything when it is null, so callers can call it whatever the year.
 */
#include "ui/vouchers/account_sale_gst.h"

#include <QBoxLayout>
#include <QLabel>

#include "app/session.h"
#include "gst/gst_account_sales.h"
#include "ui/forms/amounts.h"
#include "ui/vouchers/gst_strip.h"

namespace quill::ui {

QLabel* setUpAccountSaleGst(app::Session& session, QBoxLayout* row) {
    if (!signedInYearIsGst(session)) return nullptr;
    QWidget* parent = row->parentWidget();
    auto* amount = new QLabel(parent);
    amount->setObjectName(QStringLiteral("lbl_Gst"));
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    amount->setFrameShape(QFrame::StyledPanel);
    amount->setFrameShadow(QFrame::Sunken);
    // The minimum width fits an eight-digit amount with two decimals in the label's font, plus 12
    // pixels for the sunken frame.
    amount->setMinimumWidth(amount->fontMetrics().horizontalAdvance(QStringLiteral("88888888.88")) +
                            12);
    row->addWidget(new QLabel(QStringLiteral("GST"), parent));
    row->addWidget(amount);
    return amount;
}

data::Money showAccountSaleGst(app::Session& session, QLabel* label,
                               const vouchers::AccountSale& a) {
    if (!label) return {};
    std::optional<gst::TaxTotals> tax;
    // A database error leaves the tax empty, so the box shows zero instead of raising an error
    // while the sale is typed.
    try {
        tax = gst::accountSaleTaxPreview(session.db(), session.login(), a);
    } catch (const data::DbError&) {
    }
    const data::Money amount = tax ? tax->tax() : data::Money();
    label->setText(amountText(amount));
    return amount;
}

}  // namespace quill::ui
