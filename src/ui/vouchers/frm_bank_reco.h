#pragma once

#include <QDialog>
#include <QSet>
#include <QWidget>

#include "vouchers/bank_reco.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace quill::app {
class Session;
}

namespace quill::ui {

// "Bank Reconciliation" (Transaction menu): the bank's statement lines (Grd_Stmt) and the bank
// book's uncleared rows (Grd_Book) of a bank (Txt_Ac_Code) up to a date, side by side.
// Keys: Enter on a line accepts its proposal (Lbl_Why says why); Space marks a line or a row
// and "&Match" (Alt+M) joins the marked ones; Delete on a matched line unmatches it; "&New
// Voucher" (Alt+N) makes a bank voucher of the current unmatched line; Tab goes from one grid
// to the other. "&Import" reads a bank's file, "&Print" shows the reconciliation statement.
class FrmBankReco : public QWidget {
    Q_OBJECT

  public:
    explicit FrmBankReco(app::Session& session, QWidget* parent = nullptr);

    void show_();  // "&Show": reads the period again
    void acceptCurrent();
    void toggleMark();
    void matchMarked();
    void unmatchCurrent();
    void newVoucher();
    void importFile(const QString& path);
    void newProfile();
    const vouchers::RecoView& view() const { return m_view; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void fillGrids();
    void showWhy();
    const vouchers::Proposal* proposalOf(qint64 lineId) const;
    qint64 bank() const;

    app::Session& m_session;
    vouchers::RecoView m_view;
    QSet<qint64> m_markedLines;
    QSet<QString> m_markedRows;
    QLineEdit* m_bank = nullptr;
    QLabel* m_bankName = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QTableWidget* m_lines = nullptr;
    QTableWidget* m_rows = nullptr;
    QLabel* m_why = nullptr;
    QLabel* m_totals = nullptr;
};

// The new bank voucher of a statement line: its account (Txt_Ac_Code, proposed by a rule) and
// narration (Txt_Narration); "&Save" saves it through the bank voucher's own save.
class FrmBankRecoVoucher : public QDialog {
    Q_OBJECT

  public:
    FrmBankRecoVoucher(app::Session& session, qint64 bank, const vouchers::StatementLine& line,
                       qint64 proposedAccount, QWidget* parent = nullptr);
    void save();

  private:
    app::Session& m_session;
    qint64 m_bank;
    vouchers::StatementLine m_line;
    QLineEdit* m_account = nullptr;
    QLabel* m_accountName = nullptr;
    QLineEdit* m_narration = nullptr;
};

// "Bank Column Profile": a new profile from a bank's sample file. The file's header row fills
// the column choices (Cmb_Date, Cmb_Narr, Cmb_Ref, Cmb_Value, Cmb_Debit, Cmb_Credit,
// Cmb_Amount, Cmb_DrCr, Cmb_Balance), each guessed from its caption; the user names the profile
// (Txt_Name), chooses the date format (Cmb_Format) and the amount kind (Cmb_Kind), and saves.
class FrmBankProfile : public QDialog {
    Q_OBJECT

  public:
    explicit FrmBankProfile(app::Session& session, QWidget* parent = nullptr);
    bool loadSample(const QString& path);
    void save();
    int savedCode() const { return m_saved; }

  private:
    app::Session& m_session;
    QLineEdit* m_name = nullptr;
    QComboBox* m_format = nullptr;
    QComboBox* m_kind = nullptr;
    std::vector<std::pair<QString, QComboBox*>> m_columns;
    int m_skip = 0;
    int m_saved = 0;
};

}  // namespace quill::ui
