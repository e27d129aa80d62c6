/*
 * Gives the vouchers of the chosen kinds of one company and year new shown numbers, counting from
 * 00001 in date order within each kind. renumberVouchers claims the affected tables inside one
 * unit of work and then runs renumberOne for each chosen Rule. renumberOne reads the vouchers'
 * internal numbers and moves every shown number aside under a "~" prefix. It then writes each new
 * number to the voucher rows, to their copy tables and to their ledger rows. The year's kept
 * series rows are deleted last, and nothing lasts until the single commit.
 */
#include "ledger/renumbering.h"

#include <algorithm>

#include "data/edit_log.h"
#include "data/exclusive_use.h"
#include "ledger/posting.h"

namespace quill::ledger {

namespace {

// How one kind is found and renumbered.
struct Rule {
    // The kind whose progress labels infoOf looks up, and which renumberVouchers matches against
    // the chosen kinds.
    RenumberKind kind;
    QString table;
    QString key;   // internal number (Vch_No or Bill_No)
    QString date;  // date column
    QString type;  // Tran_Data book and side, empty for other tables
    // Tran_Data side, "C" or "D". Besides filtering the voucher rows, it picks the ledger Sign of
    // the party rows: kCredit for "C", else kDebit.
    QString sign;
    int ledgerType = -1;  // Ledr_Data.Type of its postings; -1 for none
    QStringList copies;   // line tables that repeat the shown number
};

// The order of this list is the run order, whatever order the caller gives the kinds in. Four
// rules share Tran_Data and differ only by type and sign.
const std::vector<Rule>& rules() {
    static const std::vector<Rule> r = {
        {RenumberKind::JournalVoucher, "Trnj_Data", "Vch_No", "Vch_Date", {}, {}, kJournal, {}},
        {RenumberKind::Purchase, "Purchase", "Vch_No", "Vch_Date", {}, {}, kPurchase, {}},
        {RenumberKind::PurchaseReturn,
         "Purchase_Return",
         "Vch_No",
         "Vch_Date",
         {},
         {},
         kPurchaseReturn,
         {}},
        {RenumberKind::SalesReturn,
         "Sales_Return",
         "Bill_No",
         "Bill_Date",
         {},
         {},
         kSalesReturn,
         {}},
        {RenumberKind::StockDamage, "Stok_Aduj", "Vch_No", "Vch_Date", {}, {}, -1, {}},
        {RenumberKind::BankReceipt, "Tran_Data", "Vch_No", "Vch_Date", "B", "C", kCashBank, {}},
        {RenumberKind::BankPayment, "Tran_Data", "Vch_No", "Vch_Date", "B", "D", kCashBank, {}},
        {RenumberKind::CashReceipt, "Tran_Data", "Vch_No", "Vch_Date", "C", "C", kCashBank, {}},
        {RenumberKind::CashPayment, "Tran_Data", "Vch_No", "Vch_Date", "C", "D", kCashBank, {}},
        {RenumberKind::Consignment,
         "Consignment",
         "Vch_No",
         "Arrival_Date",
         {},
         {},
         kConsignment,
         {"Consignment_Detl"}},
    };
    return r;
}

// Linear search of the panel list; a kind missing from it would get the first entry's labels.
const RenumberKindInfo& infoOf(RenumberKind kind) {
    for (const auto& i : renumberKinds())
        if (i.kind == kind) return i;
    return renumberKinds().front();
}

// Returns how many vouchers of this rule got a number; every statement runs inside the caller's
// unit of work.
int renumberOne(data::Database& db, const Rule& rule, int coCode, const QString& coYear,
                const RenumberProgress& progress) {
    const RenumberKindInfo& info = infoOf(rule.kind);
    if (progress) progress(info.startLabel, 0, 0);

    // Tran_Data holds four sequences, so type and sign join the scope: bank receipts count 1..n
    // separately from cash payments.
    QString scope = " WHERE Co_Code = ? AND Co_Year = ?";
    QVariantList params{coCode, coYear};
    if (!rule.type.isEmpty()) {
        scope += " AND Type = ? AND Sign = ?";
        params << rule.type << rule.sign;
    }
    // One number per voucher, whatever the number of its lines; vouchers without a date first.
    std::vector<qint64> vouchers;
    // Grouping by the key gives one row per voucher however many lines it has, and MIN takes its
    // earliest line date. Ties fall back to the internal number. Example: keys 30 and 12 on the
    // same day and 9 with no date come out as 9, 12, 30, numbered 00001, 00002, 00003.
    db.each("SELECT " + rule.key + ", MIN(" + rule.date + ") AS d FROM " + rule.table + scope +
                " GROUP BY " + rule.key + " ORDER BY CASE WHEN MIN(" + rule.date +
                ") IS NULL THEN 0 ELSE 1 END, d, " + rule.key,
            params, [&](const QSqlQuery& q) { vouchers.push_back(q.value(0).toLongLong()); });
    const int count = int(vouchers.size());
    // With nothing to renumber, the end label is still sent so the panel finishes this kind.
    if (count == 0) {
        if (progress) progress(info.endLabel, 0, 0);
        return 0;
    }

    // First out of the way of the unique shown numbers, then the new numbers.
    db.exec(
        "UPDATE " + rule.table + " SET Vch = '~' || CAST(" + rule.key + " AS VARCHAR(12))" + scope,
        params);
    // Ledger rows belong to a voucher by posting type and internal number; monthly total rows
    // carry Vch_No 0, so they are never matched.
    QString ledgerWhere =
        "UPDATE Ledr_Data SET Vch = ? WHERE Co_Code = ? AND Co_Year = ? AND Type = ? AND "
        "Vch_No = ?";
    // For bank and cash the ledger Key holds the book letter, and only the party side is matched,
    // by its numeric sign.
    if (!rule.type.isEmpty()) ledgerWhere += " AND Key = ? AND Sign = ?";
    const int partySign = rule.sign == "C" ? kCredit : kDebit;

    for (int n = 1; n <= count; ++n) {
        const qint64 number = vouchers[size_t(n - 1)];
        // Zero-padded to five digits, so n = 7 gives "00007". A sixth digit is kept rather than
        // cut, so 123456 stays "123456".
        const QString vch = QString("%1").arg(n, 5, 10, QChar('0'));
        // Parameters run vch, company, year, then type and sign when present, then the key, in the
        // order of the placeholders.
        QVariantList one = params;
        one << number;
        db.exec("UPDATE " + rule.table + " SET Vch = ?" + scope + " AND " + rule.key + " = ?",
                QVariantList{vch} + one);
        // Copy tables are matched by company, year and key only, without type or sign.
        for (const QString& copy : rule.copies)
            db.exec("UPDATE " + copy + " SET Vch = ? WHERE Co_Code = ? AND Co_Year = ? AND " +
                        rule.key + " = ?",
                    {vch, coCode, coYear, number});
        // Stock adjustments that point at a consignment through Con_Vchno keep its shown number in
        // Con_Vch, so they take the new number too.
        if (rule.kind == RenumberKind::Consignment)
            db.exec(
                "UPDATE Stok_Aduj SET Con_Vch = ? WHERE Co_Code = ? AND Co_Year = ? AND "
                "Con_Vchno = ?",
                {vch, coCode, coYear, number});
        // Stock damage has ledgerType -1 and posts no ledger rows.
        if (rule.ledgerType >= 0) {
            QVariantList ledger{vch, coCode, coYear, rule.ledgerType, number};
            if (!rule.type.isEmpty()) ledger << rule.type << partySign;
            db.exec(ledgerWhere, ledger);
        }
        // Reported after each voucher as n of count, under the start label.
        if (progress) progress(info.startLabel, n, count);
    }
    if (progress) progress(info.endLabel, count, count);
    return count;
}

}  // namespace

const std::vector<RenumberKindInfo>& renumberKinds() {
    static const std::vector<RenumberKindInfo> kinds = {
        {RenumberKind::BankReceipt, "Bank Receipt", "Bank Receipt Renumbaring Starts....",
         "Bank Receipt Renumbering Complete..."},
        {RenumberKind::BankPayment, "Bank Payment", "Bank Payment Renumbaring Starts....",
         "Bank Payment Renumbering Complete..."},
        {RenumberKind::CashReceipt, "Cash Receipt", "Cash Receipt Renumbaring Starts....",
         "Cash Receipt Renumbering Complete..."},
        {RenumberKind::CashPayment, "Cash Payment", "Cash Payment Renumbaring Starts....",
         "Cash Payment Renumbering Complete..."},
        {RenumberKind::JournalVoucher, "Journal Voucher", "Journal Vouchar Renumbaring Starts....",
         "Journal Vouchar Renumbaring Complete...."},
        {RenumberKind::Purchase, "Purchase", "Purchase Renumbaring Starts....",
         "Purchase Renumbering Complete..."},
        {RenumberKind::PurchaseReturn, "Purchase Return", "Purchase Return Renumbaring Starts....",
         "Purchase Return Renumbering Complete..."},
        {RenumberKind::SalesReturn, "Sales Return", "Sales Return Renumbaring Starts....",
         "Sales Return Renumbering Complete..."},
        {RenumberKind::Consignment, "Consignment", "Consignment Renumbaring Starts....",
         "Consignment Renumbering Complete..."},
        {RenumberKind::StockDamage, "Stock Damage", "Stock Damage Renumbaring Starts....",
         "Stock Damage Renumbering Complete..."},
    };
    return kinds;
}

// Each rule runs at most once even if its kind is listed twice, because the loop walks rules() and
// only checks membership in kinds. On a data::DbError the unit of work is left uncommitted.
RenumberOutcome renumberVouchers(data::Database& db, int coCode, const QString& coYear,
                                 const std::vector<RenumberKind>& kinds,
                                 const RenumberProgress& progress) {
    RenumberOutcome outcome;
    data::UnitOfWork work(db);
    data::logEvent(db, "Renumbering",
                   {{"Co_Code", coCode}, {"Co_Year", coYear}, {"Kinds", int(kinds.size())}});
    // The tables this renumbering writes, collected so takeBooksAlone can claim them before any
    // change.
    QStringList tables;
    for (const Rule& rule : rules()) {
        if (std::find(kinds.begin(), kinds.end(), rule.kind) == kinds.end()) continue;
        // Tran_Data is added once, though four rules name it.
        if (!tables.contains(rule.table)) tables << rule.table << rule.copies;
    }
    // Any renumbering may also write Stok_Aduj for consignment copies, Ledr_Data and Vch_Series,
    // so these join the list.
    if (!tables.isEmpty())
        tables << "Stok_Aduj"
               << "Ledr_Data"
               << "Vch_Series";
    // Stok_Aduj is listed twice when stock damage is chosen.
    tables.removeDuplicates();
    data::takeBooksAlone(db, tables);
    if (progress) progress(renumbering_texts::kStarts, 0, 0);
    for (const Rule& rule : rules())
        if (std::find(kinds.begin(), kinds.end(), rule.kind) != kinds.end())
            outcome.vouchers += renumberOne(db, rule, coCode, coYear, progress);
    // The kept highest numbers of the year are read again from the vouchers by the next save.
    db.exec("DELETE FROM Vch_Series WHERE Co_Code = ? AND Co_Year = ?", {coCode, coYear});
    // Only here do the changes become lasting; an exception before this point leaves them
    // uncommitted.
    work.commit();
    return outcome;
}

}  // namespace quill::ledger
