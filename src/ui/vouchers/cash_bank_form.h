#pragma once

// CashBankForm: the bank and cash voucher windows (FrmBank, FrmCash), one design told apart by
// a CashBankVariant: the book and side, the captions, the grid (the bank's has a cheque column
// and the draft columns), the header's account list, whether the letter box shows ("Ltr :" on
// bank vouchers, "Receipt" on receipts) and whether a payment's letter is a draft (the panel
// Frame3), and whether Add keeps the book account of the voucher shown before (cash).
//
// FrmBank: bank receipts and bank payments (the menu hands over the side as Vch_Sign: "C"
// receipt, "D" payment, followed by the book: "CB", "DB"). Rows carry a cheque number; a
// receipt row may carry a receipt letter, a payment row a demand draft.
// FrmCash: cash receipts and cash payments ("CC", "DC"): no cheque and no draft; only receipts
// show the receipt box; Add keeps the cash account of the voucher shown before.
//
// Numbering, checks, save and delete are the core's (vouchers/cash_bank.h), each save or delete
// one transaction there; nothing is held open while the user types.
//
// Parts: cash_bank_form.cpp (the voucher in and out of the window), cash_bank_letters.cpp (the
// letter box, the receipt numbers and the draft panel).

#include <QString>

#include "ui/vouchers/cash_bank_base.h"
#include "vouchers/cash_bank.h"

class QComboBox;
class QFrame;
class QPushButton;

namespace quill::ui {

struct CashBankVariant {
    QString formName;  // "FrmBank", "FrmCash"
    QString book;      // vouchers::kBankBook or kCashBook
    QString sign;      // vouchers::kReceipt or kPayment
    QString caption;
    MoneyLayout layout;
    QString headerHelpMode;          // "ACCOUNTBANK", "ACCOUNTCASH"
    bool letterBox = false;          // cmb_Print and lbl_Refno1 shown
    QString letterCaption;           // "Ltr :" or "Receipt"
    bool draftPanel = false;         // a payment's letter is a draft (bank payments)
    bool keepsAccountOnAdd = false;  // Add keeps the book account shown (cash)
};
// The window of `book` (vouchers::kBankBook, kCashBook) and `sign` (vouchers::kReceipt,
// kPayment).
CashBankVariant cashBankVariant(const QString& book, const QString& sign);

class CashBankForm : public CashBankBase {
    Q_OBJECT

  public:
    CashBankForm(app::Session& session, CashBankVariant variant, QWidget* parent = nullptr);
    ~CashBankForm() override;

    const CashBankVariant& variant() const { return m_v; }
    // What the window holds now, as the core takes it.
    vouchers::CashBankVoucher gather() const;

    // The letter box's choice (Enter or Right in cmb_Print).
    void chooseLetter();
    // "&Ok" of the draft panel.
    void acceptDraft();

  protected:
    std::vector<VoucherEntry> listVouchers() override;
    bool showVoucher(qint64 serial) override;
    void showNoVoucher() override;
    bool prepareAdd() override;
    void modeSwitched() override;
    VoucherSaved saveToCore(bool adding) override;
    std::vector<QSqlRecord> findRows() const override;

    QString headerHelpMode() const override { return m_v.headerHelpMode; }
    bool headerAccepts(const masters::Account& account) const override;
    bool numberTaken(const QString& vch, qint64 exceptSerial) override;
    void narrationsDone(int row) override;
    void rowShown(int row) override;
    bool previewKey(QWidget* receiver, QKeyEvent* event) override;
    QString printCode() const override;
    QString bookType() const override { return m_v.book; }

  private:
    // cash_bank_letters.cpp
    void buildLetters();
    void openDraftPanel(int row);
    void closeDraftPanel();
    void clearLetterLabels();
    int drawLetterNumber(const QString& side);
    void goToCheque(int row);

    CashBankVariant m_v;
    QComboBox* m_letter = nullptr;  // cmb_Print
    QLabel* m_letterCaption = nullptr;
    QLabel* m_refNoCaption = nullptr;
    QLabel* m_refNo = nullptr;          // lbl_Refno1
    QLabel* m_draftNo = nullptr;        // lbl_draft2
    QLabel* m_bank = nullptr;           // lbl_Bank
    QLabel* m_at = nullptr;             // lbl_At
    QFrame* m_frame3 = nullptr;         // the draft panel
    QLabel* m_panelRefNo = nullptr;     // lbl_RefNo
    QLineEdit* m_panelDraft = nullptr;  // txt_draft1
    QLineEdit* m_panelBank = nullptr;   // txt_Bank
    QLineEdit* m_panelAt = nullptr;     // txt_At
    QPushButton* m_panelOk = nullptr;   // Cmd_Back "&Ok"
    int m_draftRow = 0;
};

class FrmBank : public CashBankForm {
    Q_OBJECT
  public:
    FrmBank(app::Session& session, const QString& sign, QWidget* parent = nullptr)
        : CashBankForm(session, cashBankVariant(vouchers::kBankBook, sign), parent) {}
};

class FrmCash : public CashBankForm {
    Q_OBJECT
  public:
    FrmCash(app::Session& session, const QString& sign, QWidget* parent = nullptr)
        : CashBankForm(session, cashBankVariant(vouchers::kCashBook, sign), parent) {}
};

}  // namespace quill::ui
