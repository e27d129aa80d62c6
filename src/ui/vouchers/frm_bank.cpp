/*
 * Registers the FrmBank window and builds its CashBankVariant: a bank-book form for receipts or
 * payments, chosen from the first character of the menu's mode text. variantFor fills the
 * captions, narration lengths, column roles and the grid's fourteen columns. Five of these show;
 * the other nine are hidden and hold the serial, letter, reference, draft and narration data that
 * the cash-bank code reads through the roles.
 */
#include "ui/vouchers/frm_bank.h"

#include "ui/app/form_registry.h"

namespace quill::ui {

namespace {

// The menu's mode text is Vch_Sign followed by Vch_Book ("CB", "DB").
const bool registered = registerForm(
    QStringLiteral("FrmBank"),
    [](app::Session& session, const FormRequest& request, QWidget* parent) -> QWidget* {
        // Any mode whose first character is not the payment sign opens a receipt form.
        const QString sign =
            request.mode.left(1) == vouchers::kPayment ? vouchers::kPayment : vouchers::kReceipt;
        return new FrmBank(session, sign, parent);
    });

}  // namespace

CashBankVariant FrmBank::variantFor(const QString& sign) {
    using K = GridColumn::Kind;
    const bool receipt = sign == vouchers::kReceipt;
    CashBankVariant v;
    v.book = vouchers::kBankBook;
    v.sign = receipt ? vouchers::kReceipt : vouchers::kPayment;
    v.caption = receipt ? kReceiptCaption : kPaymentCaption;
    v.headerHelpMode = QStringLiteral("ACCOUNTBANK");
    // Both sides get a letter box, but only payments enter a demand draft through the panel.
    v.letterBox = true;
    // Receipts show the caption Receipt, payments show Ltr :.
    v.letterCaption = receipt ? QStringLiteral("Receipt") : QStringLiteral("Ltr :");
    v.draftPanel = !receipt;

    MoneyLayout& l = v.layout;
    l.numberCaption = QStringLiteral("Tran No");
    l.dateCaption = QStringLiteral("Tran Date");
    l.accountCaption = QStringLiteral("Bank Code");
    l.linesTitle = QStringLiteral("Bank");
    l.narration1Length = 49;
    l.narration2Length = 50;
    // Each role is the index of its column in l.columns below, so the two lists must keep the same
    // order; for example print = 7 is the hidden Yes/No column.
    l.roles = {.account = 0,
               .name = 1,
               .cheque = 2,
               .amount = 3,
               .adjusted = 4,
               .serial = 5,
               .chosen = 6,
               .print = 7,
               .refNo = 8,
               .bankName = 9,
               .atPlace = 10,
               .desc1 = 11,
               .desc2 = 12,
               .ddNo = 13};
    // Only the first five columns show; A/c Code and Chq No take at most 6 and 8 digits, and
    // Amount is an editable decimal of up to 12 characters.
    l.columns = {
        {.heading = "A/c Code", .width = 700, .editable = true, .maxLength = 6, .digitsOnly = true},
        {.heading = "A/C Name", .width = 4900},
        {.heading = "Chq No",
         .width = 1400,
         .editable = true,
         .maxLength = 8,
         .alignment = Qt::AlignRight,
         .digitsOnly = true},
        {.heading = "Amount",
         .width = 1400,
         .editable = true,
         .kind = K::Decimal,
         .maxLength = 12,
         .amount = true},
        {.heading = "Adj Amt", .width = 1400, .kind = K::Decimal, .amount = true},
        {.heading = "Sr No", .hidden = true},
        {.heading = "Code_Ac", .hidden = true},
        {.heading = "Yes/No", .hidden = true},
        {.heading = "Ref No", .hidden = true},
        {.heading = "Bank Name", .hidden = true},
        {.heading = "At Place", .hidden = true},
        {.heading = "Desc1", .hidden = true},
        {.heading = "Desc2", .hidden = true},
        {.heading = "DD No", .hidden = true},
    };
    return v;
}

FrmBank::FrmBank(app::Session& session, const QString& sign, QWidget* parent)
    : CashBankForm(session, variantFor(sign), parent) {
    (void)registered;
    setObjectName(QStringLiteral("FrmBank"));
}

}  // namespace quill::ui
