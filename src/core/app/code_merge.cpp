/*
 * Merges one account code into another across the whole database. checkMerge refuses empty,
 * reserved, equal or unknown codes. mergeCodes runs all of its steps inside one UnitOfWork: it
 * logs an event and carries the outstanding-report mark over to the target account. It then
 * rewrites every account column to the target code, combines opening balances per company and
 * deletes the old Acct_Mast row. Finally it reposts every company's ledger and commits. A refusal
 * returns before any write, and any DbError resets the outcome to just the error message.
 */
#include "app/code_merge.h"

#include <vector>

#include "data/edit_log.h"
#include "data/money.h"
#include "ledger/reposting.h"

namespace quill::app {

using data::Money;

namespace {

// The table and column names are put into the SQL text with arg(), so only the fixed names in
// accountColumns are used here.
struct AccountColumn {
    const char* table;
    const char* column;
};

// Every column that holds an account code, voucher columns first.
const std::vector<AccountColumn>& accountColumns() {
    // The static list is built on first use and shared by every later call.
    static const std::vector<AccountColumn> columns = {
        {"Trnj_Data", "Code"},        {"Trnj_Data", "Code_Ac"},       {"Tran_Data", "Cb_Code"},
        {"Tran_Data", "Code_Ac"},     {"Sales_Return", "Code_Ac"},    {"Sales_Return", "BK_Code"},
        {"Sales_Return", "Sl_Code"},  {"Sales", "Code_Ac"},           {"Sales", "BK_Code"},
        {"Sales", "Sl_Code"},         {"Purchase_Return", "Code_Ac"}, {"Purchase", "Code_Ac"},
        {"Purchase", "Pr_Code"},      {"Parm_Parm", "Code_Ac"},       {"Item_Mast", "Sl_Code"},
        {"Item_Mast", "Pr_Code"},     {"Consignment", "Code_Ac"},     {"Consignment", "Fr_Codeac"},
        {"Consignment", "Cl_Codeac"}, {"Con_Status_Detl", "Code_Ac"}, {"Cons_Detl_Part", "Code_Ac"},
        {"Aduj_Data", "Code_Ac"},     {"Acct_Odetl", "Code_Ac"},      {"Acct_Odetl", "Br_Code"},
        {"Ledr_Data", "Code_Ac"},     {"Ledr_Data", "P_Code"},        {"OutStd", "Code_Ac"},
        {"OutStd", "Bk_Code"},        {"Acct_Mast", "Mcode"},
    };
    return columns;
}

// The opening balances of the existing code are added to those of the new code, company by
// company (Op_Sign 0 credit, 1 debit).
void mergeOpeningBalances(data::Database& db, qint64 existing, qint64 into) {
    // Each row is one company's opening balance for the code being removed.
    for (const QSqlRecord& r :
         db.rows("SELECT Co_Code, Op_Bal, Op_Sign FROM Acct_Opbl WHERE Code_Ac = ?", {existing})) {
        const QVariant company = r.value(0);
        // A debit (Op_Sign 1) becomes negative and a credit stays positive, so 500 debit gives
        // -500.
        auto signedOf = [](const QVariant& bal, const QVariant& sign) {
            const Money m = Money::fromVariant(bal);
            return data::toInt(sign) == 1 ? -m : m;
        };
        const Money moved = signedOf(r.value(1), r.value(2));
        const auto target =
            db.rows("SELECT Op_Bal, Op_Sign FROM Acct_Opbl WHERE Co_Code = ? AND Code_Ac = ?",
                    {company, into});
        // When the target has no opening row for this company, the old row is moved. It is
        // relabelled with the target code and takes the target account's Gr_Code.
        if (target.empty()) {
            db.exec(
                "UPDATE Acct_Opbl SET Code_Ac = ?, Gr_Code = (SELECT Gr_Code FROM Acct_Mast "
                "WHERE Code_Ac = ?) WHERE Co_Code = ? AND Code_Ac = ?",
                {into, into, company, existing});
            continue;
        }
        // Worked example: a target of 300 credit (+300) plus a moved 500 debit (-500) gives -200.
        // That is stored as Op_Bal 200 with Op_Sign 1 (debit), and the old row is deleted.
        const Money sum = signedOf(target.front().value(0), target.front().value(1)) + moved;
        db.exec("UPDATE Acct_Opbl SET Op_Bal = ?, Op_Sign = ? WHERE Co_Code = ? AND Code_Ac = ?",
                {sum.abs().toVariant(), sum.isNegative() ? 1 : 0, company, into});
        db.exec("DELETE FROM Acct_Opbl WHERE Co_Code = ? AND Code_Ac = ?", {company, existing});
    }
}

}  // namespace

std::optional<MergeRefusal> checkMerge(data::Database& db, qint64 existing, qint64 into) {
    // The existing code is checked first and then the target code. The bool passed to MergeRefusal
    // records which one was refused, so a zero or reserved existing code is reported ahead of the
    // target.
    for (const bool first : {true, false}) {
        const qint64 code = first ? existing : into;
        if (code == 0) return MergeRefusal{merge_texts::kEmpty, first};
        if (code < kFirstMergeableCode) return MergeRefusal{merge_texts::kReserved, first};
    }
    // Equal codes are checked only after both pass the range checks.
    if (existing == into) return MergeRefusal{merge_texts::kSame, false};
    // Both codes must have an Acct_Mast row.
    for (const bool first : {true, false})
        if (!db.exists("SELECT 1 FROM Acct_Mast WHERE Code_Ac = ?", {first ? existing : into}))
            return MergeRefusal{merge_texts::kUnknown, first};
    return std::nullopt;
}

MergeOutcome mergeCodes(data::Database& db, qint64 existing, qint64 into) {
    MergeOutcome out;
    try {
        data::UnitOfWork work(db);
        out.refusal = checkMerge(db, existing, into);
        if (out.refusal) return out;
        data::logEvent(db, "Merge Codes", {{"From", existing}, {"Into", into}});
        // A mark for the outstanding reports goes with the account.
        db.exec(
            "UPDATE Acct_Mast SET Show_Out = ? WHERE Code_Ac = ? AND EXISTS (SELECT 1 FROM "
            "Acct_Mast e WHERE e.Code_Ac = ? AND e.Show_Out = ?)",
            {QString("Y"), into, existing, QString("Y")});
        // Acct_Opbl is not in the list; its rows are merged separately below, because one company
        // may hold rows for both codes. Acct_Mast's Mcode is rewritten, but its Code_Ac is not, so
        // the old master row stays until it is deleted below.
        for (const AccountColumn& c : accountColumns())
            db.exec(QString("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(c.table, c.column),
                    {into, existing});
        mergeOpeningBalances(db, existing, into);
        db.exec("DELETE FROM Acct_Mast WHERE Code_Ac = ?", {existing});
        // The ledger of every company rebuilt from the merged vouchers.
        for (const QSqlRecord& r :
             db.rows("SELECT DISTINCT Co_Code FROM Comp_Mast ORDER BY Co_Code")) {
            // A reposting failure is raised as a DbError, so the catch below reports it and commit
            // is never reached.
            const auto reposted = ledger::repostLedger(db, int(r.value(0).toLongLong()));
            if (!reposted.ok) throw data::DbError(data::DbError::Kind::Other, reposted.error);
        }
        work.commit();
        out.ok = true;
    } catch (const data::DbError& e) {
        // Resetting the outcome clears any refusal or ok flag set earlier, so callers see only the
        // error.
        out = MergeOutcome{};
        out.error = e.message();
    }
    return out;
}

}  // namespace quill::app
