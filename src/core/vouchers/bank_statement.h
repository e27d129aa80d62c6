#pragma once

// The bank's statement: column profiles that read a bank's CSV, .xlsx and .xls exports, and
// the import of a statement's lines into Bank_Stmt. A file is read whole and checked first; a
// fault refuses it with the file, the line and the column, and nothing is written. Lines
// already imported (the same statement again, or one that overlaps it) are passed over.

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "data/database.h"
#include "data/money.h"

namespace quill::vouchers {

// How a profile reads the amount of a line.
enum class AmountKind {
    DebitCredit = 0,  // a withdrawal column and a deposit column
    Signed = 1,       // one amount, negative for a withdrawal
    DrCr = 2,         // one amount and a column saying "Dr" (withdrawal) or "Cr" (deposit)
};

// Bank_Profile: the captions of the columns a bank's file holds, found in its header row (the
// first row after Skip_Rows). Date_Format is written as Qt writes date formats ("dd MMM yyyy",
// "dd/MM/yy", "dd-MM-yyyy", "yyyy-MM-dd"); two-digit years fall in 2000-2099.
struct BankProfile {
    int Prof_Code = 0;
    QString Prof_Name;
    int Skip_Rows = 0;
    QString Date_Col;
    QString Date_Format;
    QString Narr_Col;
    QString Ref_Col;
    QString Value_Col;
    AmountKind Amount_Kind = AmountKind::DebitCredit;
    QString Debit_Col;
    QString Credit_Col;
    QString Amount_Col;
    QString DrCr_Col;
    QString Balance_Col;
};

std::vector<BankProfile> bankProfiles(data::Database& db);
std::optional<BankProfile> bankProfile(data::Database& db, int Prof_Code);
std::optional<BankProfile> bankProfileNamed(data::Database& db, const QString& name);
// Adds a profile (Prof_Code 0: the next code) or replaces one; returns its code. A refusal
// text when a column the kind needs is blank or the name is taken.
QString saveBankProfile(data::Database& db, BankProfile& p);

// One line of a statement. Amt is from the account holder's side: a deposit (the bank's
// credit) is positive, a withdrawal negative; Balance likewise (an overdraft is negative).
struct StatementLine {
    qint64 Line_Id = 0;  // 0 until stored
    QDate Tr_Date;
    QDate Value_Date;
    QString Narration;
    QString Ref_No;
    data::Money Amt;
    std::optional<data::Money> Balance;
    int File_Line = 0;  // 1-based row of the file
};

// Why a file was refused: "FILE, line 7, column "Debit": ..." .
struct StatementFault {
    QString file;
    int line = 0;    // 1-based row of the file; 0 for the file as a whole
    QString column;  // caption of the column, or empty
    QString message;
    QString text() const;
};

// The cells of a file's first sheet, row by row, as texts (numbers as plain decimals, dates of
// a spreadsheet as ISO dates). Reads .csv (comma, quotes doubled), .xlsx and .xls by the name's
// ending. A fault when the file cannot be read.
std::vector<QStringList> readSheet(const QString& path, StatementFault& fault);
std::vector<QStringList> readCsvSheet(const QByteArray& bytes);
bool readXlsxSheet(const QString& path, std::vector<QStringList>& rows, QString& error);
bool readXlsSheet(const QString& path, std::vector<QStringList>& rows, QString& error);

// Reads the lines of a sheet through a profile; rows whose date cell is empty after the first
// line end the statement (banks print totals and notes below it). The running balance, where
// the profile has one, must follow from line to line. nullopt with the fault on refusal.
std::optional<std::vector<StatementLine>> parseStatement(const std::vector<QStringList>& rows,
                                                         const BankProfile& profile,
                                                         const QString& fileName,
                                                         StatementFault& fault);

// Amounts as banks write them: "1,50,000.00", "-250.5", "(250.50)", "1,000.00 Cr"; empty is
// nullopt-with-ok (*empty set), text is nullopt.
std::optional<data::Money> parseBankAmount(QString text, bool* empty = nullptr);
QDate parseBankDate(const QString& text, const QString& format);

// The header row of a sample file for a new profile: the first of its first 30 rows with at
// least three captions and no amount or date among them; its 0-based index in `row`. Empty
// (and the fault set) when the file cannot be read or holds no such row.
QStringList sampleHeader(const QString& path, int& row, StatementFault& fault);
// A profile for a header, each column guessed from its caption ("Date", "Narration",
// "Withdrawal Amt.", "Dr/Cr", ...); the date format is left to the user.
BankProfile guessProfile(const QStringList& header);

// The first profile whose columns the file's header holds, or none.
std::optional<BankProfile> profileForFile(data::Database& db, const QString& path);

struct StatementImport {
    bool ok = false;
    StatementFault fault;
    int read = 0;     // lines in the file
    int added = 0;    // lines stored now
    int already = 0;  // lines stored by an earlier import
};

// Imports a statement of the bank account `Code_Ac` of company `Co_Code` in one transaction.
StatementImport importStatement(data::Database& db, int Co_Code, qint64 Code_Ac,
                                const QString& path, const BankProfile& profile);

// The statement lines of a bank between two dates (either may be null: open), in date order.
std::vector<StatementLine> statementLines(data::Database& db, int Co_Code, qint64 Code_Ac,
                                          const QDate& from, const QDate& to);

}  // namespace quill::vouchers
