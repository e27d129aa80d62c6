#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "data/database.h"
#include "data/money.h"
#include "data/refusal.h"
#include "reports/final_options.h"
#include "reports/report_inputs.h"
#include "reports/report_layout.h"
#include "reports/report_request.h"
#include "reports/report_rows.h"

namespace quill::reports {

struct ReportContext;
struct ReportRun;
struct ReportRunMemo;

// Group types of Bsgr_Mast.Gr_Type.
enum GroupType : int {
    kLiabilities = 1,
    kAssets = 2,
    kSales = 3,
    kPurchases = 4,
    kIncome = 5,
    kExpenses = 6,
};

// One account's figures up to an as-on date; amounts are credit-positive (Sign x Amt) and
// taken to two decimals. Rows before the year's first day count only for the balance-sheet
// groups (liabilities and assets): the other groups start each year at nothing, and what their
// earlier rows add up to (the result of the years before) is the profit and loss account's
// opening (ledger/year_balances.h). The year end's closing-stock voucher of the year is left
// out: the statements put the closing stock in once themselves.
struct AccountFigures {
    qint64 Code_Ac = 0;
    QString Ac_Name;
    qint64 Ac_Type = 0;
    QString Tr_Name;
    qint64 Gr_Code = 0;
    QString Gr_Name;
    int Gr_Type = 0;
    int Schedule = 0;  // 0: the group is shown as one line, under its schedule number
    QString Schedule_No;
    data::Money opening;  // before the year's first day
    data::Money credit;   // credits of the year up to the as-on date
    data::Money debit;    // debits of the year up to the as-on date

    data::Money closing() const { return opening + credit - debit; }
};

// Every account of the company with ledger rows up to `asOn`, in code order.
std::vector<AccountFigures> accountFigures(data::Database& db, int coCode, const QDate& opDate,
                                           const QDate& asOn);
// How many times this process has summed the ledger per account (accountFigures): tests and
// benchmarks count them.
quint64 accountFiguresCount();

// The accounts' figures of a statement with the account masters they were read with.
struct StatementFigures {
    std::vector<AccountFigures> accounts;
    std::map<qint64, AccountFigures> masters;
};
StatementFigures statementFigures(data::Database& db, int coCode, const QDate& opDate,
                                  const QDate& asOn);
// The figures of a run's company and as-on date: summed once and kept in the run's memo.
std::shared_ptr<const StatementFigures> statementFigures(const ReportContext& c);

// The figures of the final accounts: sales and income credit-positive, purchases and
// expenses debit-positive, each to two decimals.
struct FinalTotals {
    data::Money sales;
    data::Money purchases;
    data::Money income;
    data::Money expenses;
    data::Money closingStock;

    data::Money gross() const { return sales + closingStock - purchases; }
    data::Money net() const { return gross() + income - expenses; }
};
FinalTotals finalTotals(const std::vector<AccountFigures>& figures, data::Money closingStock);

// Accounts not yet placed in a group (group 999), in code order, and the refusal that names
// them (the trading, profit and loss and balance sheet do not run while there are any).
std::vector<NamedCode> ungroupedAccounts(data::Database& db);
data::Refusal ungroupedRefusal(const std::vector<NamedCode>& accounts);

// The closing stock of a request: the typed value (TxtClos); else, once the year end has
// posted the year's closing-stock voucher (on or before the as-on date), the value it posted;
// else the stock valued at the as-on date by the chosen rate (kept in `memo` when given, so
// one run values it once).
data::Money closingStockOf(data::Database& db, const ReportRequest& request,
                           ReportRunMemo* memo = nullptr);
// The closing stock of the year opening on `opDate` as on `asOn` without a typed value: the
// posted year end's value, else the valuation at the rate (taken from `memo` when it holds it).
data::Money statementClosingStock(data::Database& db, int coCode, const QDate& opDate,
                                  const QDate& asOn, StockRateChoice rate,
                                  ReportRunMemo* memo = nullptr);
// Whether the year's closing-stock voucher (STCL) is posted between the dates, and its value.
bool closingStockPosted(data::Database& db, int coCode, const QDate& opDate, const QDate& asOn);
data::Money postedClosingStock(data::Database& db, int coCode, const QDate& opDate,
                               const QDate& asOn);
// The chests in hand on `asOn` at the chosen rate, to two decimals (cmb_Eff, TxtClos).
data::Money valueClosingStock(data::Database& db, int coCode, const QDate& asOn,
                              StockRateChoice rate);

// Trial balance. Single side: one line per account with a balance, its debit or credit
// (only closing balances), or its opening, the year's debits and credits and its closing
// balance; group-wise, under each group's heading with the group's total, else in account
// type order. Double side: the debit balances and the credit balances side by side (with
// group-wise, one line per group). The closing stock is shown as a debit of the closing-stock
// account and a credit of the trading closing-stock account. Each line links to its
// account's ledger for the year up to the as-on date.
RowSet trialBalanceRows(data::Database& db, int coCode, const QDate& opDate, const QDate& asOn,
                        const FinalStatementOptions& options, data::Money closingStock);
Layout trialBalanceLayout(const FinalStatementOptions& options);

// Trading, profit and loss and balance sheet (I shape): Particulars, a debit (or liabilities)
// column and a credit (or assets) column that total alike.
RowSet tradingRows(data::Database& db, int coCode, const QDate& opDate, const QDate& asOn,
                   data::Money closingStock);
RowSet profitAndLossRows(data::Database& db, int coCode, const QDate& opDate, const QDate& asOn,
                         data::Money closingStock);
RowSet balanceSheetRows(data::Database& db, int coCode, const QDate& opDate, const QDate& asOn,
                        data::Money closingStock);
Layout statementLayout(const QString& code, const QString& debitCaption,
                       const QString& creditCaption);

// Schedules: the accounts of every group shown as one line (Schedule 0) whose schedule number
// lies in the range (compared as text), under the group's heading with its total.
inline const QString kEnterFromSchedule =
    QStringLiteral("Please Enter the From Value of Schedule....");
inline const QString kEnterToSchedule = QStringLiteral("Please Enter the To Value of Schedule....");
RowSet scheduleRows(data::Database& db, int coCode, const QDate& opDate, const QDate& asOn,
                    const QString& from, const QString& to);
Layout scheduleLayout();

// The trading account, profit and loss account and balance sheet as T-shaped text for the
// dot-matrix printer, `copies` times over.
QByteArray tShapeStatements(data::Database& db, int coCode, const QString& coName,
                            const QString& add1, const QString& add2, const QDate& opDate,
                            const QDate& asOn, data::Money closingStock, int copies);
// Copies a run's text holds itself (the T-shaped statements to the printer), so the printer
// queue is asked for one.
bool textHoldsCopies(const ReportRequest& request);

// Profit shares: refused unless every share lies above 0 and they total exactly 100.
inline const QString kSharesNot100 = QStringLiteral("The profit shares must total 100 %.");
data::Refusal checkProfitShares(const std::vector<ProfitShare>& shares);
// A share's value of the profit or loss: percent x |net| / 100, to two decimals.
data::Money shareValue(data::Money percent, data::Money net);

// The profit-transfer journal (Trnj_Data "TJV", number 9999, main account 5) of the company
// and year, replaced: a row per share to the partner's account, debiting the profit and
// loss account for a profit, crediting it for a loss, with its ledger postings. Other
// workstations wait for the replacement to finish.
void writeProfitTransfer(data::Database& db, int coCode, const QString& coYear, const QDate& asOn,
                         const std::vector<ProfitShare>& shares, data::Money net);

// A balance sheet run that first replaces the profit transfer by the request's shares, in one
// transaction with the reading of the statement: two workstations never see each other's
// transfer in their statements.
ReportRun runBalanceSheet(data::Database& db, const ReportRequest& request);

}  // namespace quill::reports
