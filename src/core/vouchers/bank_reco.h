#pragma once

// Bank reconciliation: the book's rows of a bank account beside the bank's statement lines
// (vouchers/bank_statement.h), proposals that join them (each saying why), and the matches the
// user accepts. A match joins one or more statement lines to one or more book rows of the same
// total; the book rows take the bank's date as their clearing date (Clr_Date). Nothing is
// matched without the user: proposals are only proposals.

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "app/login_info.h"
#include "data/database.h"
#include "data/money.h"
#include "vouchers/bank_statement.h"
#include "vouchers/cash_bank.h"

namespace quill::vouchers {

// A row of the bank book: a bank voucher's party row, a cash or bank voucher of another book
// with this bank as its party, or a journal row on either side.
struct BookRow {
    QString Tbl;  // "T" Tran_Data, "J" Trnj_Data
    QString Co_Year;
    QString Type;  // Tran_Data.Type ("B", "C"); empty for a journal
    QString Sign;
    qint64 Vch_No = 0;
    int Sr_No = 0;
    QString Vch;
    QDate Vch_Date;
    QString Chq_No;
    data::Money Amt;   // from the bank's side in the books: a receipt positive, a payment negative
    qint64 Other = 0;  // the other account
    QString Particulars;
    QDate Clr_Date;
    qint64 Match_No = 0;

    bool receipt() const { return !Amt.isNegative(); }
    QString key() const;  // "T|04-05|B|D|12|3"
};

// The book rows of a bank dated up to `to` (and from `from`, when valid): all of them, or only
// those not cleared on or before `clearedBy` (when valid).
std::vector<BookRow> bankBookRows(data::Database& db, int Co_Code, qint64 bank, const QDate& from,
                                  const QDate& to, const QDate& clearedBy = QDate());

// A statement line with its match, if any.
struct RecoLine {
    StatementLine line;
    qint64 Match_No = 0;
    QString reason;  // of the match
};
std::vector<RecoLine> recoLines(data::Database& db, int Co_Code, qint64 bank, const QDate& from,
                                const QDate& to);

// Bank_Rule: a narration holding Narr_Text proposes the account Code_Ac (for a new voucher).
struct BankRule {
    qint64 Rule_No = 0;
    qint64 Cb_Code = 0;  // 0: every bank
    QString Narr_Text;
    qint64 Code_Ac = 0;
    QString Ac_Name;
};
std::vector<BankRule> bankRules(data::Database& db, int Co_Code, qint64 bank);
// Adds a rule; a refusal text, or empty.
QString addBankRule(data::Database& db, int Co_Code, BankRule& rule);
void deleteBankRule(data::Database& db, int Co_Code, qint64 Rule_No);

enum class ProposalKind { Reference, Amount, SeveralRows, SeveralLines, Rule };

struct MatchOptions {
    int days = 3;      // an amount matches a row this many days either side
    int maxParts = 4;  // rows (or lines) that may add up to one line (or row)
    int window = 24;   // nearest candidates a sum is looked for among
};

// The days either side from the data folder's settings ("bankreco/days"), 3 when unset.
int matchDaysSetting(const QString& settingsFile);

struct Proposal {
    ProposalKind kind = ProposalKind::Amount;
    std::vector<qint64> lines;  // Line_Id
    std::vector<size_t> rows;   // indexes into the book rows given
    qint64 Code_Ac = 0;         // Rule: the account of the new voucher
    QString reason;             // why, in the user's words
};

// Proposals for the unmatched lines and uncleared rows given; each line and row is in at most
// one proposal. Pure: the same for the window, the command line and the benchmark.
std::vector<Proposal> proposeMatches(const std::vector<StatementLine>& lines,
                                     const std::vector<BookRow>& rows,
                                     const std::vector<BankRule>& rules,
                                     const MatchOptions& options = {});

// The lines and rows of a bank in a period (rows: dated up to `to`, not yet cleared), read and
// proposed.
struct RecoView {
    std::vector<RecoLine> lines;  // every line of the period, matched or not
    std::vector<BookRow> rows;    // uncleared rows up to `to`
    std::vector<Proposal> proposals;
};
RecoView loadReco(data::Database& db, int Co_Code, qint64 bank, const QDate& from, const QDate& to,
                  const MatchOptions& options = {});

// Joins the lines and book rows (keys) in one transaction; their totals must agree and none may
// be matched already. The rows take the latest line's date as their clearing date. The new
// Match_No, or a refusal text.
struct MatchResult {
    qint64 Match_No = 0;
    QString error;
    bool ok() const { return error.isEmpty(); }
};
MatchResult matchLines(data::Database& db, int Co_Code, qint64 bank,
                       const std::vector<qint64>& lineIds, const std::vector<BookRow>& rows,
                       const QString& reason);
// Undoes a match: its rows lose their clearing date.
void unmatch(data::Database& db, int Co_Code, qint64 bank, qint64 Match_No);

// A bank voucher for a statement line nothing in the books stands for (charges, interest, a
// direct credit): a receipt for a deposit, a payment for a withdrawal, dated the line's date,
// one row of `account` with the line's amount, reference (as cheque number, when it is one)
// and narration; saved through the bank voucher's own save and matched to the line, in one
// transaction.
CashBankVoucher voucherForLine(const StatementLine& line, qint64 bank, qint64 account);
CashBankSaveResult saveVoucherForLine(data::Database& db, const app::LoginInfo& login, qint64 bank,
                                      const StatementLine& line, const CashBankVoucher& v);

}  // namespace quill::vouchers
