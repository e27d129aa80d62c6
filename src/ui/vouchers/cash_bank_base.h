#pragma once

// CashBankBase: the design the bank, cash and journal windows share, a VoucherForm.
//
// The header frame Frame1 names the voucher (txt_Vch, DVch_Date, the hidden serial txt_Vchno)
// and one account (Txt_Ac_Code, its name in lblAc_name). The detail frame Frame2 holds the
// party grid MSF1, the narration boxes Ac_desc and ac_desc2 under it (each the hidden column of
// the current row), the row buttons with the counter "Sr. No :" LblCount, and "Total" lbl_Tot.
// A window describes its columns and their roles (MoneyColumns), adds what it has of its own
// (the letter box, the side box) to the places left for it, and answers the hooks below.
//
// The account cell: digits only; Enter or leaving it looks the code up, an unknown code opens
// the account list ("ACCOUNT", F2 adds an account there); the name and the chosen code fill
// the row, and the row gets its serial number (the previous row's + 1). With the company's
// Fifo flag off only the last row's account may be changed. Enter on a known account goes to
// Ac_desc; Enter or Right (at the end of the text) in Ac_desc goes to ac_desc2, from there to
// what narrationsDone() names; Left (at the start) goes back. Enter on a non-zero amount
// goes to the row "&Add"; a zero amount keeps the editor ("Amount Must Be Enter" when the
// cell is left in another way).

#include <QDateEdit>
#include <QLineEdit>
#include <QString>
#include <vector>

#include "app/session.h"
#include "ui/forms/grid_editor.h"
#include "ui/forms/lookup.h"
#include "ui/forms/voucher_form.h"

class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;

namespace quill::app {
class Session;
}
namespace quill::masters {
struct Account;
}

namespace quill::ui {

// Where the grid of a money voucher keeps what (column numbers; -1: the grid has none), found
// by the columns' headings (moneyRoles).
struct MoneyColumns {
    int account = -1;   // "A/c Code": typed
    int name = -1;      // "A/C Name"
    int cheque = -1;    // "Chq No": typed (bank)
    int amount = -1;    // "Amount": typed
    int adjusted = -1;  // "Adj Amt": 0 for every row of these windows
    int serial = -1;    // "Sr No"
    int chosen = -1;    // "Code_Ac": the account as chosen
    int print = -1;     // "Yes/No" (or "Yes No"): letter flag "Y"/"N"
    int refNo = -1;     // "Ref No": letter number
    int bankName = -1;  // "Bank Name"
    int atPlace = -1;   // "At Place"
    int desc1 = -1;     // "Desc1": narration 1 (Ac_desc)
    int desc2 = -1;     // "Desc2": narration 2 (ac_desc2)
    int ddNo = -1;      // "DD No": draft number
};
MoneyColumns moneyRoles(const std::vector<GridColumn>& columns);

// What a money voucher window looks like.
struct MoneyLayout {
    QString numberCaption;            // "Tran No", "Vch No"
    QString dateCaption;              // "Tran Date", "Vch Date"
    QString accountCaption;           // "Bank Code", "Cash Code", "Code"
    std::vector<GridColumn> columns;  // their roles found by the headings
    int narration1Length = 49;
    int narration2Length = 50;
    QString linesTitle;  // title of the messages about the rows ("Bank", "Cash")
};

// The rows of the money vouchers: account code, name, the cheque number (`cheque`: the bank's;
// the other columns narrower to give it room), amount and adjusted amount, then the hidden
// columns headed `hidden`.
std::vector<GridColumn> accountLineColumns(bool cheque, std::initializer_list<const char*> hidden);

// FrmFind's rows from the core's find rows of a money voucher book.
template <class Row>
std::vector<QSqlRecord> moneyFindRows(const std::vector<Row>& found) {
    std::vector<QSqlRecord> rows;
    for (const Row& r : found)
        rows.push_back(lookupRow({{QStringLiteral("Vch"), r.Vch},
                                  {QStringLiteral("Ac_Name"), r.Ac_Name},
                                  {QStringLiteral("City"), r.City},
                                  {QStringLiteral("Vch_date"), r.Vch_Date.toString("dd-MM-yyyy")},
                                  {QStringLiteral("Amount"), r.Amount.toVariant()},
                                  {QStringLiteral("Vchdate"), r.Vch_Date},
                                  {QStringLiteral("serial"), r.Vch_No}}));
    return rows;
}

class CashBankBase : public VoucherForm {
    Q_OBJECT

  public:
    // Fixed size of the window's body.
    static constexpr int kWidthTwips = 11765;
    static constexpr int kHeightTwips = 7205;

    CashBankBase(app::Session& session, QWidget* parent = nullptr);
    ~CashBankBase() override;

    const MoneyColumns& roles() const { return m_roles; }

  protected:
    // Builds the window; the derived window's constructor calls it, adds its own controls,
    // then calls finishBuilding() and startBrowsing().
    void build(const MoneyLayout& layout);
    // Sets the tab order (header, grid, narrations, `afterNarrations`, row buttons, bar).
    void finishBuilding(const QList<QWidget*>& headerExtras,
                        const QList<QWidget*>& afterNarrations);

    // ---- the window's hooks ----
    // The list the header's unknown code opens ("ACCOUNTBANK", "ACCOUNTCASH", "ACCOUNT").
    virtual QString headerHelpMode() const = 0;
    // Whether a known account may stand in the header (its type).
    virtual bool headerAccepts(const masters::Account& account) const = 0;
    // Another voucher of the window's kind has the shown number.
    virtual bool numberTaken(const QString& vch, qint64 exceptSerial) = 0;
    // Enter or Right in ac_desc2: by default the grid's cell after the name (cheque or amount).
    virtual void narrationsDone(int row);
    // The current row changed (the letter labels follow it).
    virtual void rowShown(int row) { (void)row; }
    // The report that Print (CmdPrint) prints the voucher shown as: BPMT, CPMT, JVCH, or the
    // receipt print PRECEIPT.
    virtual QString printCode() const = 0;
    // The book account the print is for (bank and cash; 0 for a journal).
    virtual qint64 printBook() const { return headerAccount(); }
    // The book of the voucher ("B" bank, "C" cash; empty for a journal).
    virtual QString bookType() const { return QString(); }

    // ---- for the derived windows ----
    app::Session& session() const { return m_session; }
    QString accountName(qint64 code) const;
    // The grid focused on a cell of `row` (the editor closed: typing opens it).
    void focusCell(int row, int column);
    // Sum of the amounts into lbl_Tot.
    void computeTotal();
    // The header's account code (0 when empty).
    qint64 headerAccount() const;
    void setHeaderAccount(qint64 code);
    // Fills the header and the grid; the narrations and labels of row 1 follow.
    void showHeader(qint64 serial, const QString& vch, const QDate& date, qint64 account);
    void showRows(const QList<QStringList>& rows);
    // The company and year signed in, and the numbers and the date the header holds.
    template <class V>
    void gatherNumbers(V& v) const {
        v.Co_Code = m_session.login().Co_Code;
        v.Co_Year = m_session.login().Co_Year;
        v.Vch_No = m_txtVchno->text().toLongLong();
        v.Vch = m_txtVch->text().trimmed();
        v.Vch_Date = m_date->date();
    }
    // A blank voucher: numbers, the date Add starts from, no rows.
    void clearForAdd(qint64 serial, const QString& vch);
    void showNoVoucher() override;
    void modeSwitched() override;
    // CmdPrint: the voucher shown, to the printer.
    void printShownVoucher();
    bool previewKey(QWidget* receiver, QKeyEvent* event) override;

    // Controls.
    QGroupBox* m_frame1 = nullptr;
    QGroupBox* m_frame2 = nullptr;
    QGridLayout* m_headerGrid = nullptr;  // row 0: number and date; row 1: the account
    QGridLayout* m_sideGrid = nullptr;    // right of the narration boxes
    QLineEdit* m_txtVchno = nullptr;
    QLineEdit* m_txtVch = nullptr;
    QDateEdit* m_date = nullptr;
    QLineEdit* m_acCode = nullptr;
    QLabel* m_acName = nullptr;
    QLineEdit* m_desc1 = nullptr;
    QLineEdit* m_desc2 = nullptr;
    QLabel* m_total = nullptr;
    QPushButton* m_print = nullptr;  // CmdPrint
    QString m_proposedVch;           // the number Add offered

  private:
    bool checkNumber();
    bool checkDate();
    bool checkHeaderAccount();
    bool checkAccountCell(int row, QString& text);
    bool checkAmountCell(int row, QString& text);
    bool mayEditAccount(int row) const;
    bool narrationKey(QLineEdit* box, QKeyEvent* event);

    app::Session& m_session;
    MoneyColumns m_roles;
};

}  // namespace quill::ui
