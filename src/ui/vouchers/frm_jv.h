#pragma once

// FrmJv: journal vouchers, on the design of the bank and cash windows (CashBankBase). The
// header names an account and its side (Cmbsign "Credit"/"Debit"); every row is posted to that
// account on that side and to the row's account on the other, so a journal always balances.
// Numbering leaves the year-end voucher "TJV" out; save and delete are the core's
// (vouchers/journal.h), each one transaction.

#include "ui/vouchers/cash_bank_base.h"
#include "vouchers/journal.h"

class QComboBox;

namespace quill::ui {

class FrmJv : public CashBankBase {
    Q_OBJECT

  public:
    explicit FrmJv(app::Session& session, QWidget* parent = nullptr);

    // What the window holds now, as the core takes it.
    vouchers::JournalVoucher gather() const;

  protected:
    std::vector<VoucherEntry> listVouchers() override;
    bool showVoucher(qint64 serial) override;
    bool prepareAdd() override;
    VoucherSaved saveToCore(bool adding) override;
    std::vector<QSqlRecord> findRows() const override;

    QString headerHelpMode() const override { return QStringLiteral("ACCOUNT"); }
    bool headerAccepts(const masters::Account&) const override { return true; }
    QString printCode() const override { return QStringLiteral("JVCH"); }
    qint64 printBook() const override { return 0; }
    bool numberTaken(const QString& vch, qint64 exceptSerial) override;

  private:
    static MoneyLayout layout();

    QComboBox* m_side = nullptr;  // Cmbsign
};

}  // namespace quill::ui
