/*
 * Imports opening balances and pending bills for one company year from CSV text. It first checks
 * that the company year can take openings, then maps the header to column positions, then checks
 * every record: each line is either one account's balance or one pending bill of a party account.
 * Bills are then attached to their account's balance line and must add up to it. Only when no
 * problem at all was found are all balances and bills written through writeAccountOpening in one
 * unit of work; otherwise the problems come back sorted by line and nothing is written.
 */
#include "masters/openings_import.h"

#include <QRegularExpression>
#include <map>
#include <optional>

#include "app/company_years.h"
#include "data/edit_log.h"
#include "data/input_ranges.h"
#include "data/money.h"
#include "masters/accounts.h"
#include "masters/csv.h"

namespace quill::masters {

namespace {

namespace range = data::range;

// The columns a file may name, in any order and letter case; Code_Ac, Op_Bal and Op_Sign must be
// present.
const QStringList kColumns = {"Code_Ac",  "Op_Bal", "Op_Sign",  "Vch_No",
                              "Vch_Date", "Amount", "Due_Days", "Br_Code"};
// A line with any of these filled is a balance line; one with any bill column filled is a bill
// line.
const QStringList kBalanceColumns = {"Op_Bal", "Op_Sign"};
const QStringList kBillColumns = {"Vch_No", "Vch_Date", "Amount", "Due_Days", "Br_Code"};

struct AccountInfo {
    QString typeName;
    qint64 Ac_Type = 0;
};

// A balance line gathers its bills and their total only after every record has been read.
struct BalanceLine {
    int line = 0;
    data::Money amount;
    OpeningSign sign = OpeningSign::None;
    std::vector<PendingBill> bills;
    data::Money billTotal;
};

// One record's fields by column name (absent columns and empty fields read as empty).
class Fields {
  public:
    // `at` maps each kColumns index to the record's field number or -1; Fields keeps references,
    // so both must outlive it.
    Fields(const std::vector<int>& at, const csv::Record& r) : m_at(at), m_record(r) {}
    // A column the header lacks (-1) or a field past the record's end reads as empty; the text is
    // trimmed.
    QString text(const QString& column) const {
        const int i = int(kColumns.indexOf(column));
        const int f = m_at[size_t(i)];
        if (f < 0 || size_t(f) >= m_record.fields.size()) return {};
        return m_record.fields[size_t(f)].text.trimmed();
    }
    // A field of spaces only counts as not given.
    bool given(const QString& column) const { return !text(column).isEmpty(); }

  private:
    const std::vector<int>& m_at;
    const csv::Record& m_record;
};

std::optional<qint64> wholeNumber(const QString& s) {
    // Up to 15 digits with an optional minus and nothing else, e.g. "007" gives 7 while "1.0" and
    // "+5" are refused.
    static const QRegularExpression whole("^-?[0-9]{1,15}$");
    if (!whole.match(s).hasMatch()) return std::nullopt;
    return s.toLongLong();
}

// An amount of at most two decimals, as the windows take it.
std::optional<data::Money> amount(const QString& s) {
    // Up to 13 whole digits and at most two decimals, e.g. "12.5" passes while "12.505" and ".5"
    // fail.
    static const QRegularExpression decimal("^-?[0-9]{1,13}(\\.[0-9]{1,2})?$");
    if (!decimal.match(s).hasMatch()) return std::nullopt;
    return data::Money::parse(s);
}

std::optional<OpeningSign> side(const QString& s) {
    // Case does not matter: "dr", "Debit" and "CR" are all accepted.
    const QString t = s.toUpper();
    if (t == "DR" || t == "DEBIT") return OpeningSign::Debit;
    if (t == "CR" || t == "CREDIT") return OpeningSign::Credit;
    return std::nullopt;
}

}  // namespace

QStringList openingsColumns() { return kColumns; }

OpeningsImport importOpenings(data::Database& db, int coCode, const QString& coYear,
                              const QString& text) {
    OpeningsImport result;
    auto problem = [&](int line, const QString& reason) {
        result.problems.push_back({line, reason});
    };

    // The company and year.
    const auto company = app::loadCompany(db, coCode, coYear.trimmed());
    if (!company) {
        problem(0, QString("--company %1 --year %2: there is no such company year")
                       .arg(coCode)
                       .arg(coYear));
        return result;
    }
    // A company year with Flag 1 takes no openings.
    if (company->Flag == 1) {
        problem(0, QString("--year %1: company %2 began as a new business in this year, which "
                           "takes no opening balances")
                       .arg(coYear)
                       .arg(coCode));
        return result;
    }
    // Openings go only into the first of the company's years; an empty year list skips this test.
    const QStringList years = app::companyYears(db, coCode);
    if (!years.isEmpty() && years.first() != company->Co_Year.trimmed()) {
        problem(0, QString("--year %1: opening balances are brought into the company's first "
                           "year, %2")
                       .arg(coYear, years.first()));
        return result;
    }

    // A parse error ends the import at once, reported at the line the parser gives.
    const csv::Document doc = csv::parse(text);
    if (!doc.error.isEmpty()) {
        problem(doc.errorLine, doc.error);
        return result;
    }
    if (doc.records.empty()) {
        problem(1, "the file is empty; the first line must name the columns");
        return result;
    }

    // Header.
    const csv::Record& header = doc.records.front();
    // at[i] becomes the field number of kColumns[i], or stays -1; names match after trimming and
    // without regard to case.
    std::vector<int> at(size_t(kColumns.size()), -1);
    bool headerOk = true;
    for (size_t f = 0; f < header.fields.size(); ++f) {
        const QString name = header.fields[f].text.trimmed();
        int c = -1;
        for (int i = 0; i < kColumns.size(); ++i)
            if (kColumns[i].compare(name, Qt::CaseInsensitive) == 0) c = i;
        // Unknown and repeated names are all reported before giving up, so one run shows every
        // header fault.
        if (c < 0) {
            problem(header.line, "wrong header: unknown column \"" + name + "\"; the columns are " +
                                     kColumns.join(","));
            headerOk = false;
        } else if (at[size_t(c)] >= 0) {
            problem(header.line, "wrong header: column " + kColumns[c] + " is named twice");
            headerOk = false;
        } else {
            at[size_t(c)] = int(f);
        }
    }
    for (const char* required : {"Code_Ac", "Op_Bal", "Op_Sign"})
        if (at[size_t(kColumns.indexOf(required))] < 0) {
            problem(header.line,
                    QString("wrong header: the required column %1 is missing").arg(required));
            headerOk = false;
        }
    if (!headerOk) return result;

    std::map<qint64, AccountInfo> accounts;
    // All accounts are read once; the type name decides whether one is a party, and Ac_Type 1
    // marks a broker.
    for (const auto& r : db.rows("SELECT a.Code_Ac, a.Ac_Type, t.Tr_Name FROM Acct_Mast a "
                                 "LEFT JOIN Acct_Type t ON t.Tr_Code = a.Ac_Type"))
        accounts[data::toInt(r.value(0))] = {data::text(r.value(2)).trimmed(),
                                             data::toInt(r.value(1))};

    std::map<qint64, BalanceLine> balances;  // by account
    struct BillLine {
        int line;
        qint64 code;
        PendingBill bill;
    };
    std::vector<BillLine> bills;

    // Record 0 is the header; `before` marks where this record's problems start, so a bill with
    // any fault is dropped.
    for (size_t r = 1; r < doc.records.size(); ++r) {
        const csv::Record& rec = doc.records[r];
        const size_t before = result.problems.size();
        auto bad = [&](const QString& field, const QString& reason) {
            problem(rec.line, field + ": " + reason);
        };
        // A record whose field count differs from the header's is reported once and not examined
        // further.
        if (rec.fields.size() != header.fields.size()) {
            problem(rec.line, QString("expected %1 fields, found %2")
                                  .arg(header.fields.size())
                                  .arg(rec.fields.size()));
            continue;
        }
        const Fields f(at, rec);

        // The account.
        qint64 code = 0;
        // code stays 0 for a bad account, which skips the duplicate and party checks while the
        // other fields are still checked.
        if (!f.given("Code_Ac")) {
            bad("Code_Ac", "is empty");
        } else if (const auto n = wholeNumber(f.text("Code_Ac")); !n) {
            bad("Code_Ac", "not a whole number: \"" + f.text("Code_Ac") + "\"");
        } else if (!accounts.count(*n)) {
            bad("Code_Ac", QString("no account %1").arg(*n));
        } else {
            code = *n;
        }

        // E.g. a line with Op_Bal 500 and Vch_No 12 is refused, while a line with none of these
        // filled is a balance line.
        bool isBalance = false, isBill = false;
        for (const QString& c : kBalanceColumns) isBalance = isBalance || f.given(c);
        for (const QString& c : kBillColumns) isBill = isBill || f.given(c);
        if (isBalance && isBill) {
            bad(kBillColumns.first(),
                "a line holds a balance (Op_Bal, Op_Sign) or a pending bill (Vch_No, Vch_Date, "
                "Amount, Due_Days, Br_Code), not both");
            continue;
        }
        // Balance lines are stored even with faults, since any problem stops all writing; only the
        // first line per account is kept.
        if (!isBill) {
            // A balance line (an empty one is a balance left out).
            BalanceLine b;
            b.line = rec.line;
            if (!f.given("Op_Bal")) {
                bad("Op_Bal", "is empty");
            } else if (const auto m = amount(f.text("Op_Bal")); !m) {
                bad("Op_Bal", "not an amount: \"" + f.text("Op_Bal") + "\"");
            } else if (!range::kPositiveAmount.contains(*m)) {
                bad("Op_Bal", "must be " + data::rangeText(range::kPositiveAmount, 2));
            } else {
                b.amount = *m;
            }
            // Only a nonzero amount needs a sign: Op_Bal 0 may leave Op_Sign empty and keeps sign
            // None, while 100 with no sign is refused; a bad Op_Bal leaves the amount zero, so no
            // sign complaint follows.
            if (f.given("Op_Sign")) {
                if (const auto s = side(f.text("Op_Sign")))
                    b.sign = *s;
                else
                    bad("Op_Sign", "must be Dr or Cr, not \"" + f.text("Op_Sign") + "\"");
            } else if (!b.amount.isZero()) {
                bad("Op_Sign", "is empty; a balance is Dr or Cr");
            }
            if (code != 0) {
                // A second balance for one account is reported with the first one's line.
                if (const auto seen = balances.find(code); seen != balances.end())
                    bad("Code_Ac", QString("account %1 is given twice (also on line %2)")
                                       .arg(code)
                                       .arg(seen->second.line));
                else
                    balances[code] = b;
            }
            continue;
        }

        // A pending bill.
        PendingBill bill;
        if (!f.given("Vch_No")) {
            bad("Vch_No", "is empty");
        } else if (const auto n = wholeNumber(f.text("Vch_No")); !n) {
            bad("Vch_No", "not a whole number: \"" + f.text("Vch_No") + "\"");
        } else if (!range::kCode.contains(*n)) {
            bad("Vch_No", "must be " + data::rangeText(range::kCode));
        } else {
            bill.Vch_No = *n;
        }
        if (!f.given("Vch_Date")) {
            bad("Vch_Date", "is empty");
        } else {
            // Only YYYY-MM-DD is read, and the bill must be dated before the year's opening date.
            bill.Vch_Date = QDate::fromString(f.text("Vch_Date"), Qt::ISODate);
            if (!bill.Vch_Date.isValid())
                bad("Vch_Date", "not a date (YYYY-MM-DD): \"" + f.text("Vch_Date") + "\"");
            else if (bill.Vch_Date >= company->Op_Date)
                bad("Vch_Date",
                    QString("%1 is not before the year's opening date %2")
                        .arg(f.text("Vch_Date"), company->Op_Date.toString(Qt::ISODate)));
        }
        if (!f.given("Amount")) {
            bad("Amount", "is empty");
        } else if (const auto m = amount(f.text("Amount")); !m) {
            bad("Amount", "not an amount: \"" + f.text("Amount") + "\"");
        } else if (m->isZero() || !range::kPositiveAmount.contains(*m)) {
            bad("Amount", "must be from 0.01 to " + range::kAmountMax.toString(2));
        } else {
            bill.Amount = *m;
        }
        // Due_Days and Br_Code are optional; when absent, the PendingBill defaults stand.
        if (f.given("Due_Days")) {
            const auto n = wholeNumber(f.text("Due_Days"));
            if (!n)
                bad("Due_Days", "not a whole number: \"" + f.text("Due_Days") + "\"");
            else if (!range::kDueDays.contains(*n))
                bad("Due_Days", "must be " + data::rangeText(range::kDueDays));
            else
                bill.Due_Days = int(*n);
        }
        if (f.given("Br_Code")) {
            const auto n = wholeNumber(f.text("Br_Code"));
            if (!n)
                bad("Br_Code", "not a whole number: \"" + f.text("Br_Code") + "\"");
            else if (*n != 0 && !(accounts.count(*n) && accounts[*n].Ac_Type == 1))
                bad("Br_Code", QString("%1 is not a broker account").arg(*n));
            else
                bill.Br_Code = *n;
        }
        // Only party-type accounts keep bills; isPartyType judges by the account's type name.
        if (code != 0 && !isPartyType(accounts[code].typeName))
            bad("Code_Ac", QString("account %1 is not a party (PURCHASE PARTY, SALES PARTY, FIX "
                                   "SARAFI or SARAFI); only parties keep pending bills")
                               .arg(code));
        // A bill is kept only when this record raised no problem, so the total check below sums
        // sound bills only.
        if (result.problems.size() == before) bills.push_back({rec.line, code, bill});
    }

    // Every bill belongs to a balance of the file, and the bills add up to it.
    for (const BillLine& b : bills) {
        // Attaching waits until every record is read, so bills may come before or after their
        // balance; a bill whose account has no balance line in the file is a fault even when the
        // account exists.
        const auto it = balances.find(b.code);
        if (it == balances.end()) {
            problem(b.line, QString("Code_Ac: the balance of account %1 is not in the file; "
                                    "its pending bills go with it")
                                .arg(b.code));
            continue;
        }
        it->second.bills.push_back(b.bill);
        it->second.billTotal += b.bill.Amount;
    }
    // E.g. bills of 300.00 and 150.00 against Op_Bal 500.00 are reported as adding up to 450.00; a
    // balance with no bills is not checked.
    for (const auto& [code, b] : balances)
        if (!b.bills.empty() && b.billTotal != b.amount)
            problem(b.line, QString("Op_Bal: the pending bills of account %1 add up to %2, not "
                                    "%3")
                                .arg(code)
                                .arg(b.billTotal.toString(2), b.amount.toString(2)));
    if (!result.problems.empty()) {
        // stable_sort keeps problems of one line in the order they were found.
        std::stable_sort(result.problems.begin(), result.problems.end(),
                         [](const CsvProblem& a, const CsvProblem& b) { return a.line < b.line; });
        return result;
    }

    // writeAccountOpening takes a LoginInfo, filled here from the company year that was checked
    // above.
    app::LoginInfo login;
    login.Co_Code = coCode;
    login.Co_Year = company->Co_Year.trimmed();
    login.Op_Date = company->Op_Date;
    login.Cl_Date = company->Cl_Date;
    // The log entry and every account's opening are written in one unit of work, committed only
    // after all of them.
    data::UnitOfWork work(db);
    data::logEvent(db, "Import Openings",
                   {{"Co_Code", coCode}, {"Accounts", int(balances.size())}});
    for (const auto& [code, b] : balances) {
        writeAccountOpening(db, login, code, b.amount, b.sign, b.bills);
        ++result.balances;
        result.bills += int(b.bills.size());
    }
    work.commit();
    result.ok = true;
    return result;
}

}  // namespace quill::masters
