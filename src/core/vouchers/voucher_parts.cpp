/*
 * Gives the voucher kinds' saves the pieces they share: ledger rows and their double posting, the
 * mapping and join query of lot lines, month and reference lookups, and checks on lot lines. The
 * lot helpers work on the Item_Mast rows behind a voucher's lines. Stored lots the lines still use
 * are checked for chests, owned lots are updated and others inserted with their new codes written
 * back through pointers, and lots left off the lines are deleted.
 */
#include "vouchers/voucher_parts.h"

#include <QSqlRecord>
#include <map>

#include "data/dialect.h"
#include "data/input_ranges.h"

namespace quill::vouchers {

// Description1 and Key are set empty, and the contra account goes into P_Code.
ledger::PostingRow voucherRow(int Type, int Co_Code, const QString& Co_Year, qint64 Vch_No,
                              const QString& Vch, const QDate& Vch_Date, qint64 Code_Ac,
                              const QString& description, data::Money amount, int sign,
                              qint64 contra) {
    ledger::PostingRow r;
    r.Type = Type;
    r.Co_Code = Co_Code;
    r.Co_Year = Co_Year;
    r.Vch_No = Vch_No;
    r.Vch = Vch;
    r.Vch_Date = Vch_Date;
    r.Code_Ac = Code_Ac;
    r.Description = description;
    r.Description1 = "";
    r.Amt = amount;
    r.Sign = sign;
    r.P_Code = contra;
    r.Key = "";
    return r;
}

// The row arrives by value, so the caller's copy is untouched. For example, Code_Ac 100, P_Code
// 200 and sign 1 post (100, contra 200, +1), then (200, contra 100, -1).
void postPair(ledger::VoucherPosting& posting, ledger::PostingRow r, int sign) {
    r.Sign = sign;
    posting.row(r);
    std::swap(r.Code_Ac, r.P_Code);
    r.Sign = -sign;
    posting.row(r);
}

// The key is company, year and the kind's serial column; a new Table is built on every call.
data::Table<LotLineRow> lotLineTable(const QString& table, const QString& serialColumn) {
    using R = LotLineRow;
    return data::Table<R>(
        table, {"Co_Code", "Co_Year", serialColumn},
        {data::column("sr_no", &R::sr_no), data::column("Code_It", &R::Code_It),
         data::column("Chest_Qty", &R::Chest_Qty), data::column("Short_Qty", &R::Short_Qty),
         data::column("Rate", &R::Rate), data::column("Amount", &R::Amount)});
}

// `columns` follow d.Code_It, then come eight lot columns. The serial filter is fixed as d.Vch_No,
// and `order` is prefixed with "d.". The left joins keep lines whose lot rows are missing, with
// nulls.
QString linesWithLotsSql(const QString& table, const QString& columns, const QString& order) {
    return "SELECT d.Code_It, " + columns +
           ", i.Code_Gard, i.Code_Grad, i.Invoice, i.Per_Chest, g.Gard_Code, g.Gard_Name, "
           "r.Grad_Code, r.Grad_Name FROM " +
           table +
           " d LEFT JOIN Item_Mast i ON i.Co_Code = d.Co_Code AND i.Code_It = d.Code_It "
           "LEFT JOIN Gard_Mast g ON g.Code_Gard = i.Code_Gard "
           "LEFT JOIN Grad_Mast r ON r.Code_Grad = i.Code_Grad "
           "WHERE d.Co_Code = ? AND d.Co_Year = ? AND d.Vch_No = ? ORDER BY d." +
           order;
}

ledger::MonthlyTotal monthlyRow(int Type, int Co_Code, const QString& Co_Year,
                                const QString& letters, qint64 Code_Ac, const QDate& Vch_Date,
                                int sign) {
    return {Type, Co_Code, Co_Year, letters, Code_Ac, Vch_Date, sign};
}

QDate latestOtherInMonth(data::Database& db, const QString& table, const QString& serialColumn,
                         const QString& accountColumn, int Co_Code, const QString& Co_Year,
                         qint64 account, const QDate& date, qint64 except, const QString& also) {
    // The range runs from the 1st to the day before the next month's 1st, so a date on the 15th of
    // a 30-day month searches the 1st to the 30th. `also` is appended with no parameters, so it
    // must carry literal conditions beginning with " AND".
    const QDate first(date.year(), date.month(), 1);
    return data::toDate(db.scalar("SELECT MAX(Vch_Date) FROM " + table +
                                      " WHERE Co_Code = ? AND Co_Year = ? AND " + accountColumn +
                                      " = ? AND Vch_Date >= ? AND Vch_Date <= ? AND " +
                                      serialColumn + " <> ?" + also,
                                  {Co_Code, Co_Year, account, data::dateValue(first),
                                   data::dateValue(first.addMonths(1).addDays(-1)), except}));
}

bool challanFound(data::Database& db, const QString& table, int Co_Code, const QString& Co_Year,
                  const QString& Chl_No) {
    const QString vch = Chl_No.trimmed();
    // An empty challan number counts as found. A number is looked for in this year first, then in
    // any year of the company.
    return vch.isEmpty() ||
           db.exists("SELECT 1 FROM " + table + " WHERE Co_Code = ? AND Co_Year = ? AND Vch = ?",
                     {Co_Code, Co_Year, vch}) ||
           db.exists("SELECT 1 FROM " + table + " WHERE Co_Code = ? AND Vch = ?", {Co_Code, vch});
}

bool closedLotsOn(data::Database& db, const QString& table, const QString& serialColumn,
                  const app::LoginInfo& login, qint64 serial) {
    // True when any lot on the voucher's lines also sits on a consignment line, of any year, whose
    // Con_Status has a non-empty Ac_No.
    return db.exists(
        "SELECT d.Co_Code, d.Code_It FROM " + table +
            " d JOIN Consignment_Detl cd ON cd.Co_Code = d.Co_Code AND cd.Code_It = d.Code_It "
            "JOIN Con_Status c ON c.Co_Code = cd.Co_Code AND c.Co_Year = cd.Co_Year "
            "AND c.Vch_No = cd.Vch_No WHERE d.Co_Code = ? AND d.Co_Year = ? AND d." +
            serialColumn + " = ? AND COALESCE(c.Ac_No, '') <> ''",
        {login.Co_Code, login.Co_Year, serial});
}

bool accountExists(data::Database& db, qint64 code) {
    // Codes of zero or below are refused without a query.
    return code > 0 && db.exists("SELECT 1 FROM Acct_Mast WHERE Code_Ac = ?", {code});
}

LotAccounts lotAccounts(data::Database& db, int salesParameter) {
    LotAccounts a;
    // Parameter row 11 gives Pr_Code and the row numbered salesParameter gives Sl_Code. A missing
    // row leaves its code at the default.
    for (const QSqlRecord& r : db.rows("SELECT Code, Code_Ac FROM Parm_Parm WHERE Code IN (?, ?)",
                                       {salesParameter, 11})) {
        if (data::toInt(r.value(0)) == 11)
            a.Pr_Code = data::toInt(r.value(1));
        else
            a.Sl_Code = data::toInt(r.value(1));
    }
    return a;
}

void checkNewLotLine(const QString& Invoice, int Pkg, const data::Money& Kg, int row) {
    using data::refuse;
    namespace range = data::range;
    // The empty checks come before each range check, so an empty value gets its own message.
    if (Invoice.trimmed().isEmpty()) refuse("Invoice Be Empty", "Invoice", row);
    data::checkText(Invoice.trimmed(), 10, "Invoice", "Invoice", row);
    if (Pkg <= 0) refuse("Pkg Cannot Be Empty", "Pkg", row);
    data::checkRange(Pkg, range::kChests, "Pkg", "Pkg", row);
    if (Kg <= data::Money()) refuse("Kg Cannot Be Empty", "Kg", row);
    data::checkRange(Kg, range::kKg, "Kg", "Kg", row);
}

void checkStoredLotsKept(data::Database& db, int Co_Code, const std::vector<LotInLine>& lines,
                         const std::vector<LotInLine>& stored, const QString& pkgField,
                         const QString& linesField) {
    // Every stored lot starts at 0 chests, and chests of current lines using it are added. For
    // example, stored lot 7 on lines of 10 and 5 gives 15, while a stored lot dropped from the
    // lines stays at 0. New lots are not counted.
    std::map<qint64, int> given;
    for (const LotInLine& l : stored)
        if (l.Code_It != 0) given[l.Code_It] = 0;
    for (const LotInLine& l : lines)
        if (l.line >= 0 && given.count(l.Code_It)) given[l.Code_It] += l.chests;
    checkChestsKept(db, Co_Code, given, [&](qint64 lot) {
        LotLine at;
        for (const LotInLine& l : lines)
            if (l.line >= 0 && l.Code_It == lot) {
                at.field = pkgField;
                at.line = l.line;
            }
        // When no current line holds the lot, at.line stays below zero and the error points at
        // linesField.
        if (at.line < 0) at.field = linesField;
        for (const LotInLine& l : stored)
            if (l.Code_It == lot) at.code = l.code;
        return at;
    });
}

void writeLotsOfLines(data::Database& db, int Co_Code, std::set<qint64> own,
                      const std::vector<std::pair<NewLot, qint64*>>& lots) {
    std::vector<NewLot> fresh;
    std::vector<qint64*> freshCodes;
    for (const auto& [lot, code] : lots) {
        // erase returns how many codes were removed, so each owned code is updated at most once; a
        // repeat of it goes to the inserts.
        if (own.erase(*code) > 0) {
            updateLot(db, Co_Code, *code, lot);
        } else {
            fresh.push_back(lot);
            freshCodes.push_back(code);
        }
    }
    const std::vector<qint64> codes = insertLots(db, Co_Code, fresh);
    // New codes are written through the pointers in the order the fresh lots were inserted, so
    // those pointers must stay valid until this returns.
    for (size_t k = 0; k < codes.size(); ++k) *freshCodes[k] = codes[k];
}

void dropRemovedLots(data::Database& db, int Co_Code, const std::vector<LotInLine>& stored,
                     const std::set<qint64>& kept, bool keepUsed) {
    for (const LotInLine& l : stored) {
        if (l.Code_It == 0 || kept.count(l.Code_It)) continue;
        const QString sql = "DELETE FROM Item_Mast WHERE Co_Code = ? AND Code_It = ?";
        // Without keepUsed, any delete error propagates.
        if (!keepUsed) {
            db.exec(sql, {Co_Code, l.Code_It});
            // The table name is passed both as the series name and as the table, so each kind's
            // shown-number series is looked up under its own table name.
            continue;
        }
        // Each delete runs under its own savepoint. A foreign-key refusal is swallowed, so a lot
        // still referenced elsewhere stays, while other errors are rethrown.
        try {
            data::UnitOfWork savepoint(db);
            db.exec(sql, {Co_Code, l.Code_It});
            savepoint.commit();
        } catch (const data::DbError& e) {
            if (e.kind() != data::DbError::Kind::ForeignKey) throw;
        }
    }
}

void deleteLotsOf(data::Database& db, int Co_Code, const std::vector<LotInLine>& stored) {
    QVariantList lots;
    for (const LotInLine& l : stored)
        if (l.Code_It != 0) lots << l.Code_It;
    // With no lot codes, no statement runs.
    if (lots.isEmpty()) return;
    const QString marks = data::inList(lots);
    // Co_Code is prepended because it binds the first placeholder, ahead of the IN list.
    lots.prepend(Co_Code);
    db.exec("DELETE FROM Item_Mast WHERE Co_Code = ? AND Code_It IN (" + marks + ")", lots);
}

}  // namespace quill::vouchers
