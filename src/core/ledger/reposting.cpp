/*
 * Rebuilds a company's ledger table from its voucher tables as a fixed list of steps inside one
 * unit of work. The first step sets aside opening rows and purchase-return supplier rows under
 * negative types, because sources read them, and deletes the other live rows. Each later step
 * inserts the rows of one source, or groups line sources into monthly total rows. The last step
 * drops the set-aside rows. A lock date limits every step except the totals to rows dated after
 * it, and a data::DbError leaves the work uncommitted and is reported in the outcome.
 */
#include "ledger/reposting.h"

#include "data/book_lock.h"
#include "data/edit_log.h"
#include "data/sql_expressions.h"
#include "ledger/posting.h"
#include "ledger/reposting_sql.h"

namespace quill::ledger {

namespace reposting_texts {
// Builds the message around the database error text; an empty error still yields both fixed parts.
QString failure(const QString& error) {
    return "Problem found " + error + " in Ledger Reposting" + "\n" + "Reposting is canceled";
}
}  // namespace reposting_texts

namespace {

using data::Database;
using data::Dialect;
namespace ex = data::sql_expr;

// Step 1 keeps the rows the sources still read under Type = -1 - Type.
static_assert(kKeptOpening == -1 - kOpeningBalance);
// The mapping -1 - Type sends each type of 0 or above below zero, for example 0 to -1 and 5 to -6.
// Set-aside rows therefore never look like live ones, and the last step's Type < 0 delete finds
// them all.
static_assert(kKeptPurchaseReturn == -1 - kPurchaseReturn);

// The column order must match the order the row sources select in, because the inserts copy by
// position.
const char* kColumns =
    "Type, Co_Code, Co_Year, Vch_No, Vch, Vch_Date, Code_Ac, Description, Description1, Amt, "
    "Sign, Cr_Days, Bill_No, Bill_Date, P_Code, Key";

// One company value per "?" of a source; companyParameters 4 gives {co, co, co, co}.
QVariantList company(int Co_Code, int times) {
    QVariantList params;
    for (int i = 0; i < times; ++i) params << Co_Code;
    return params;
}

// Rows of the ledger reposting rewrites: those after the lock date (a row without a date is
// never locked) and the monthly total rows, which the database does not lock.
const char* kOpenRows =
    " AND (Vch_Date IS NULL OR Vch_Date > ? OR (Vch_No = 0 AND Type <> 0 AND "
    "COALESCE(Key, '') <> ''))";

// Without a lock date the clause is empty, and every row of the company is rewritten.
QString openRows(const QDate& lock) { return lock.isValid() ? kOpenRows : QString(); }

// The lock date goes last because the open-rows clause, or the final date filter, holds the last
// placeholder of each statement.
QVariantList withLock(QVariantList params, const QDate& lock) {
    if (lock.isValid()) params << data::dateValue(lock);
    return params;
}

// Writes the rows of a row source as they are; with a lock date only those after it.
void insertRows(Database& db, int Co_Code, const char* name, const QDate& lock) {
    const SourceQuery q = sourceQuery(name, db.dialect());
    // With no lock date, the source's SELECT feeds the insert directly.
    if (!lock.isValid()) {
        db.exec(QString("INSERT INTO Ledr_Data (") + kColumns + ") " + q.sql,
                company(Co_Code, q.companyParameters));
        return;
    }
    // The source's own WHERE cannot be changed, so the source is wrapped as a common table
    // expression and filtered there. Rows without a date pass, as in kOpenRows.
    db.exec(QString("WITH s (") + kColumns + ") AS (" + q.sql + ") INSERT INTO Ledr_Data (" +
                kColumns + ") SELECT " + kColumns +
                " FROM s WHERE s.Vch_Date IS NULL OR s.Vch_Date > ?",
            withLock(company(Co_Code, q.companyParameters), lock));
}

// Writes the monthly total rows of line sources: one row per company, year, kind, side, account
// and month, holding the sum of the lines and the latest of their dates. The lines of all the
// sources are added up before they are written, so an account that two sources post to (a
// sales account that is also a charge account) gets one row per key. `letters` is the SQL of
// the key's two letters, from the line's Sign1.
void insertTotals(Database& db, int Co_Code, const QStringList& names, const QString& letters) {
    const Dialect d = db.dialect();
    QStringList selects;
    // The placeholders of all unioned sources add up; the sales totals give 4 + 1 = 5 company
    // values.
    int parameters = 0;
    for (const QString& name : names) {
        const SourceQuery q = sourceQuery(name, d);
        selects << q.sql;
        parameters += q.companyParameters;
    }
    // The row's date is the latest line date of its group, and its month is the one the Key and
    // the description name.
    const QString latest = "MAX(l.Vch_Date1)";
    // Grouping by Sign1 keeps debit and credit shares apart, so MAX(Sign1) is simply the group's
    // sign. The Key is the letters, then the account padded to four digits, then the month;
    // letters "CP" with account 12 start "CP0012".
    const QString sql =
        QString("INSERT INTO Ledr_Data (") + kColumns +
        ") SELECT l.Type, l.Co_Code, l.Co_Year, 0, CAST(NULL AS VARCHAR(8)), " + latest +
        ", l.Code_Ac1, 'Total For ' || " + ex::monthNameAndYear(d, latest) +
        ", CAST(NULL AS VARCHAR(100)), CAST(SUM(l.Amt1) AS BIGINT), MAX(l.Sign1), 0, "
        "CAST(NULL AS VARCHAR(20)), CAST(NULL AS DATE), 0, " +
        letters + " || " + ex::zeroPadded(d, "l.Code_Ac1", 4) + " || " +
        ex::monthOfYear(d, latest) + " FROM (" + selects.join(" UNION ALL ") +
        ") l GROUP BY l.Type, l.Co_Code, l.Co_Year, l.Sign1, l.Code_Ac1, " +
        ex::monthOfYear(d, "l.Vch_Date1");
    // Total rows take no lock date. kOpenRows always counts rows with Vch_No 0, a Type other than
    // 0 and a Key as open, so the first step removed all of them.
    db.exec(sql, company(Co_Code, parameters));
}

// Quotes fixed letters as an SQL literal: "CP" becomes 'CP'.
QString fixed(const char* letters) { return QString("'%1'").arg(letters); }

// Picks the letters for each line by its sign: credit (Sign1 = 1) takes the first, debit the
// second. A sales account may therefore get both an "SL" and an "SD" row in one month.
QString bySide(const char* credit, const char* debit) {
    return QString("(CASE WHEN l.Sign1 = 1 THEN '%1' ELSE '%2' END)").arg(credit, debit);
}

// One step: the caption shown in progress, and the work it does given the database, company and
// lock date.
struct Step {
    QString what;
    std::function<void(Database&, int, const QDate&)> run;
};

// Built once. Order matters: the first step must set rows aside before sources read them, and
// Finishing must follow every source.
const std::vector<Step>& steps() {
    using namespace source;
    static const std::vector<Step> all = {
        {"Taking out the old postings",
         [](Database& db, int co, const QDate& lock) {
             ex::lockTableAgainstWriters(db, "Ledr_Data");
             // Sets aside opening rows and purchase-return supplier rows (Sign -1, with a real
             // voucher number, so not a monthly total) by negating their type. With a lock date
             // only open rows are set aside; locked ones stay as they are.
             db.exec(
                 "UPDATE Ledr_Data SET Type = -1 - Type WHERE Co_Code = ? AND (Type = 0 OR "
                 "(Type = 5 AND Sign = -1 AND Vch_No <> 0))" +
                     openRows(lock),
                 withLock({co}, lock));
             // Set-aside rows now have negative types and survive this delete, and so do locked
             // rows outside the open range.
             db.exec("DELETE FROM Ledr_Data WHERE Co_Code = ? AND Type >= 0" + openRows(lock),
                     withLock({co}, lock));
         }},
        {"Opening balances",
         [](Database& db, int co, const QDate& lock) { insertRows(db, co, L_Op_Bal, lock); }},
        {"Cash receipts",
         [](Database& db, int co, const QDate& lock) { insertRows(db, co, L_Csbk_1CC, lock); }},
        {"Bank receipts",
         [](Database& db, int co, const QDate& lock) { insertRows(db, co, L_Csbk_1CB, lock); }},
        {"Cash payments",
         [](Database& db, int co, const QDate& lock) { insertRows(db, co, L_Csbk_1DC, lock); }},
        {"Bank payments",
         [](Database& db, int co, const QDate& lock) { insertRows(db, co, L_Csbk_1DB, lock); }},
        {"Monthly totals of payments",
         [](Database& db, int co, const QDate&) {
             insertTotals(db, co, {L_Csbk_2C}, fixed("CP"));
         }},
        {"Monthly totals of receipts",
         [](Database& db, int co, const QDate&) {
             insertTotals(db, co, {L_Csbk_2D}, fixed("CR"));
         }},
        {"Journal vouchers",
         [](Database& db, int co, const QDate& lock) { insertRows(db, co, L_Jv_1, lock); }},
        {"Journal vouchers, other side",
         [](Database& db, int co, const QDate& lock) { insertRows(db, co, L_Jv_2, lock); }},
        {"Purchases",
         [](Database& db, int co, const QDate& lock) { insertRows(db, co, L_Pur_Cr, lock); }},
        {"Monthly totals of purchases",
         [](Database& db, int co, const QDate&) {
             insertTotals(db, co, {L_Pur_Dr_Itm}, fixed("PU"));
         }},
        {"Sales bills",
         [](Database& db, int co, const QDate& lock) { insertRows(db, co, L_Sal_Dr, lock); }},
        {"Monthly totals of sales",
         [](Database& db, int co, const QDate&) {
             // Both sales sources go through one grouping, so an account that is both a charge
             // account and a goods account gets one row per key rather than two.
             insertTotals(db, co, {Led_SlChg, L_Sal_Cr_Itm}, bySide("SL", "SD"));
         }},
        {"Brokerage",
         [](Database& db, int co, const QDate& lock) { insertRows(db, co, L_Bkr_Cr, lock); }},
        {"Sales returns",
         [](Database& db, int co, const QDate& lock) { insertRows(db, co, L_Srt_Cr, lock); }},
        {"Brokerage of sales returns",
         [](Database& db, int co, const QDate& lock) { insertRows(db, co, L_Bkr_Dr, lock); }},
        {"Monthly totals of sales returns",
         [](Database& db, int co, const QDate&) {
             insertTotals(db, co, {Led_SrChg}, bySide("RC", "SR"));
         }},
        {"Consignments and account sales",
         [](Database& db, int co, const QDate& lock) { insertRows(db, co, Led_Con, lock); }},
        {"Monthly totals of consigned-lot sales",
         [](Database& db, int co, const QDate&) {
             insertTotals(db, co, {L_Con_Dr_Itm}, fixed("CS"));
         }},
        {"Purchase returns",
         [](Database& db, int co, const QDate& lock) { insertRows(db, co, L_Prt_Dr, lock); }},
        {"Monthly totals of purchase returns",
         [](Database& db, int co, const QDate&) {
             insertTotals(db, co, {L_Prt_Cr_Itm}, fixed("PR"));
         }},
        {"Finishing",
         [](Database& db, int co, const QDate&) {
             // Drops the set-aside rows once every source that reads them has run.
             db.exec("DELETE FROM Ledr_Data WHERE Co_Code = ? AND Type < 0", {co});
         }},
    };
    return all;
}

}  // namespace

// Empty when the company has no lock date; otherwise the date shows as dd-MM-yyyy.
QString lockNote(const RepostingOutcome& outcome) {
    if (!outcome.lockedUpTo.isValid()) return QString();
    return "Ledger Rebuilt After The Lock Date " + outcome.lockedUpTo.toString("dd-MM-yyyy") +
           "; Postings Up To It Were Kept";
}

// Same order as repostLedger runs them, so progress step i is entry i - 1 here.
QStringList repostingSteps() {
    QStringList out;
    for (const Step& s : steps()) out << s.what;
    return out;
}

// A data::DbError does not leave this function: it is caught, its message is stored and ok stays
// false.
RepostingOutcome repostLedger(Database& db, int Co_Code, const RepostingProgress& progress) {
    RepostingOutcome outcome;
    const int count = int(steps().size());
    try {
        // Scoped to the try block, so a failure leaves it without a commit before the catch runs.
        data::UnitOfWork work(db);
        // Read inside the work, so one date governs every step and the outcome.
        outcome.lockedUpTo = data::lockDate(db, Co_Code);
        data::logEvent(
            db, "Reposting",
            {{"Co_Code", Co_Code}, {"After", outcome.lockedUpTo.toString("dd-MM-yyyy")}});
        for (int i = 0; i < count; ++i) {
            // Told before the step runs, counting from 1.
            if (progress) progress(i + 1, count, steps()[size_t(i)].what);
            steps()[size_t(i)].run(db, Co_Code, outcome.lockedUpTo);
        }
        // Counts the company's rows over all years, kept locked rows included.
        outcome.rows =
            data::toInt(db.scalar("SELECT COUNT(*) FROM Ledr_Data WHERE Co_Code = ?", {Co_Code}));
        work.commit();
        // Set only after the commit has returned.
        outcome.ok = true;
    } catch (const data::DbError& e) {
        outcome.error = e.message();
    }
    return outcome;
}

}  // namespace quill::ledger
