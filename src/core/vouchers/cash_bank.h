#pragma once

// Bank and cash receipts and payments: one voucher names its book account (a bank or the
// cash account) and any number of party rows. Saving writes the rows to Tran_Data, one
// posting per party row (Type 8, Key "B" for the bank book, "C" for the cash book) and the
// book account's share of its "CR" (receipts) or "CP" (payments) monthly total row, in one
// transaction.

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "app/login_info.h"
#include "data/database.h"
#include "data/money.h"
#include "data/refusal.h"

namespace quill::vouchers {

// Tran_Data.Type: the book.
inline const QString kBankBook = QStringLiteral("B");
inline const QString kCashBook = QStringLiteral("C");
// Tran_Data.Sign: receipt or payment.
inline const QString kReceipt = QStringLiteral("C");
inline const QString kPayment = QStringLiteral("D");

// One party row. A row without an account is neither checked nor saved.
struct CashBankRow {
    qint64 Code_Ac = 0;
    QString Ac_Name;  // for display; filled when a voucher is loaded
    QString Chq_No;   // bank only
    data::Money Vch_Amt;
    QString Vch_Desc;   // narration line 1
    QString Vch_Desc1;  // narration line 2
    QString Print;      // letter: "Y", "N" or "" (never chosen)
    int Ref_No = 0;     // receipt or draft letter number
    QString Bank_Name;  // draft letter of a bank payment
    QString Pay_At;
    QString DD_No;

    bool hasAccount() const { return Code_Ac != 0; }
};

struct CashBankVoucher {
    int Co_Code = 0;
    QString Co_Year;
    QString Type = kBankBook;  // the book
    QString Sign = kReceipt;   // receipt or payment
    qint64 Vch_No = 0;         // internal serial
    QString Vch;               // shown number
    QDate Vch_Date;
    qint64 Cb_Code = 0;  // the bank or cash account
    std::vector<CashBankRow> rows;

    bool bank() const { return Type == kBankBook; }
    bool receipt() const { return Sign == kReceipt; }
    // Sum of the amounts of the rows with an account.
    data::Money total() const;
};

enum class CashBankMode { Add, Change };

struct CashBankSaveResult {
    std::optional<data::Refusal> error;
    CashBankVoucher saved;  // as stored: serial, number, letter numbers
    QStringList notices;    // a serial or proposed number that moved on
    bool ok() const { return !error.has_value(); }
};

// The book's account type: 6 bank, 5 cash.
int bookAccountType(const QString& book);

// Next serial and shown number of a book and side of the company and year.
qint64 nextCashBankSerial(data::Database& db, int Co_Code, const QString& Co_Year,
                          const QString& book, const QString& sign);
QString nextCashBankNumber(data::Database& db, int Co_Code, const QString& Co_Year,
                           const QString& book, const QString& sign);

// Next letter number of a side: the highest Ref_No of the company's and year's vouchers of
// that side in both books + 1, stepped past the numbers `onVoucher` already holds.
int nextLetterNumber(data::Database& db, int Co_Code, const QString& Co_Year, const QString& sign,
                     const std::vector<int>& onVoucher);

// Writes the voucher in one transaction. A refusal names the header box ("txt_Vch",
// "DVch_Date", "Txt_Ac_Code") or a grid cell ("A/c Code", "Amount") with its line, or the
// grid ("MSF1"). Add: `v.Vch_No` is the proposed serial (0: the next one), moved on when taken
// meanwhile; a proposed shown number (`proposedVch`) taken meanwhile moves on, a typed one is
// refused ("Duplicate Entry"). Change: the stored voucher's rows and postings are replaced and
// its total leaves its old monthly row. Rows marked for a letter ("Y") without a number get the
// next one.
CashBankSaveResult saveCashBank(data::Database& db, const app::LoginInfo& login,
                                const CashBankVoucher& v, CashBankMode mode,
                                const QString& proposedVch = QString());

// Deletes the voucher, its postings and its share of the monthly total in one transaction.
std::optional<data::Refusal> deleteCashBank(data::Database& db, const app::LoginInfo& login,
                                            const QString& book, const QString& sign,
                                            qint64 Vch_No);

std::optional<CashBankVoucher> loadCashBank(data::Database& db, int Co_Code, const QString& Co_Year,
                                            const QString& book, const QString& sign,
                                            qint64 Vch_No);

struct CashBankListEntry {
    qint64 Vch_No = 0;
    QString Vch;
    QDate Vch_Date;
    qint64 Cb_Code = 0;
};
// The vouchers of a book and side in browsing order (by shown number).
std::vector<CashBankListEntry> listCashBank(data::Database& db, int Co_Code, const QString& Co_Year,
                                            const QString& book, const QString& sign);

// One line of the find list: a voucher row with its party.
struct CashBankFindRow {
    qint64 Vch_No = 0;
    QString Vch;
    QString Ac_Name;
    QString City;
    QDate Vch_Date;
    data::Money Amount;
};
std::vector<CashBankFindRow> cashBankFindRows(data::Database& db, int Co_Code,
                                              const QString& Co_Year, const QString& book,
                                              const QString& sign);

// True when another voucher of the book and side (not `exceptVch_No`) has the shown number.
bool cashBankNumberTaken(data::Database& db, int Co_Code, const QString& Co_Year,
                         const QString& book, const QString& sign, const QString& Vch,
                         qint64 exceptVch_No = 0);

}  // namespace quill::vouchers
