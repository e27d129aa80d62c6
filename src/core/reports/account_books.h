#pragma once

#include <QDate>
#include <memory>
#include <optional>

#include "app/companies.h"
#include "data/database.h"
#include "reports/report_layout.h"
#include "reports/report_request.h"
#include "reports/report_rows.h"

namespace quill::reports {

class ReportDocument;

// General ledger, "Main": the ledger of every account that shares the chosen account's main
// code (Acct_Mast.Mcode; an account without one stands alone), for the company's ledger
// rows up to the to-date. Rows before the from-date make each account's opening balance.
// Fields: Code_Ac, Account, Date, Particulars, Vch, Debit, Credit, Narration, Narration1.
RowSet ledgerMainRows(data::Database& db, int coCode, qint64 account, const QDate& fromDate,
                      const QDate& toDate);
Layout ledgerMainLayout();
// The same ledger for the accounts given, each on its own, in that order.
RowSet ledgerRowsOf(data::Database& db, int coCode, const std::vector<qint64>& accounts,
                    const QDate& fromDate, const QDate& toDate);
// One account's ledger from `fromDate` to `toDate`, laid out as the "Main" ledger: what a
// line of a book or statement that stands for an account opens.
std::shared_ptr<ReportDocument> accountLedgerDocument(data::Database& db,
                                                      const app::Company& company, qint64 account,
                                                      const QDate& fromDate, const QDate& toDate,
                                                      const QDate& reportDate);

// What a ledger row with a voucher stands for (fields Type, Co_Year, Vch_No, Vch, Sign, Key).
RowLink ledgerVoucherLink(const QSqlRecord& r);

struct ReportContext;
struct ReportDefinition;

// Which accounts the text ledger prints: every account, those of the request's account type,
// the request's code range (TxtFrom..TxtTo), or the accounts given (the multiple ledger),
// in code order, by name or by type.
enum class LedgerSelection { All, Type, Range, Chosen, ChosenByName, ChosenByType };
// The text ledger's bytes; empty when no row is selected.
QByteArray ledgerText(const ReportContext& c, LedgerSelection selection,
                      const std::vector<qint64>& accounts = {});

// The bank or cash book of `book` from the four kinds of money rows (view TRAN): an opening
// line, then one line per row by date. Fields: Book, BookName, Date, Vch, Particulars, Chq_No,
// Receipt, Payment, Narration.
RowSet moneyBookRows(data::Database& db, int coCode, const QString& coYear, qint64 book,
                     const QDate& fromDate, const QDate& toDate,
                     std::optional<data::Money> opening = std::nullopt);
// The book's balance before `fromDate` (a debit positive): its account's ledger balance
// (the opening entry and every posted row before the date, of every year).
data::Money moneyBookOpening(data::Database& db, int coCode, const QString& coYear, qint64 book,
                             const QDate& fromDate);

// The accounts a book may be kept for: bank (account type 6) or cash (5), by name.
struct BookAccount {
    qint64 code = 0;
    QString name;
};
std::vector<BookAccount> bookAccounts(data::Database& db, bool bank);

// What a voucher window's Print asks for: its voucher (shown number) of the book account
// `book` (bank and cash; 0 for a journal) printed once, to the printer.
ReportRequest voucherPrintRequest(const QString& code, int coCode, const QString& coYear,
                                  qint64 book, const QString& vch, const QDate& reportDate);

// Definitions of the text ledgers, the money books and lists, and the voucher prints.
std::vector<ReportDefinition> ledgerTextReports();    // ledger_text.cpp
std::vector<ReportDefinition> moneyBookReports();     // money_books.cpp
std::vector<ReportDefinition> voucherPrintReports();  // voucher_print.cpp

}  // namespace quill::reports
