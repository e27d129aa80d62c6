/*
 * Stores the account sale of a consignment: its record in Con_Status with number, date and form
 * fields; its deductions and additions in Con_Status_Detl; and its postings to the consignor in
 * Ledr_Data. accountSaleKind fills a VoucherKind with hooks that runVoucher and deleteVoucher
 * call. First come prepare for input checks and check against the books, which also fills
 * AccountSaleFigures; then header update, line rewrite, postings, and, on Part A/c., carryForward.
 * carryForward moves the unsold chests into a new consignment, and the delete hook undoes that
 * move. loadAccountSale reads the record, its lines and the sales of the consignment's lots, which
 * accountSaleTotals sums.
 */
#include <algorithm>

#include "data/dialect.h"
#include "data/input_ranges.h"
#include "data/numbering.h"
#include "data/table_columns.h"
#include "gst/gst_account_sales.h"
#include "ledger/posting.h"
#include "ledger/voucher_posting.h"
#include "vouchers/consignment.h"
#include "vouchers/consignment_internal.h"
#include "vouchers/voucher_kernel.h"
#include "vouchers/voucher_kind.h"
#include "vouchers/voucher_parts.h"

namespace quill::vouchers {

using data::UnitOfWork;

namespace {

// Refused when an Add or Part A/c. finds the record already numbered.
const char* const kAlreadyDone = "Account Sale Already Done for This Consignment Stock";

// Key order matches both the Table key columns and the "Co_Code = ? AND Co_Year = ? AND Vch_No =
// ?" placeholders used throughout.
QVariantList recordKey(int Co_Code, const QString& Co_Year, qint64 Vch_No) {
    return {Co_Code, Co_Year, Vch_No};
}

// The record of a consignment's account sale (Con_Status), and what a save writes of it.
const data::Table<AccountSale>& recordTable() {
    using A = AccountSale;
    // Built once, on first use; its key columns identify one consignment's record.
    static const data::Table<A> table(
        "Con_Status", {"Co_Code", "Co_Year", "Vch_No"},
        {data::column("Vch", &A::Vch), data::column("Ac_No", &A::Ac_No),
         data::column("Ac_Date", &A::Ac_Date), data::column("Ac1", &A::Ac1),
         data::column("Ac2", &A::Ac2), data::column("No", &A::No),
         data::column("Form_No", &A::Form_No), data::column("Form_Date", &A::Form_Date),
         data::column("Reserve_Amt", &A::Reserve_Amt), data::column("Tot_Chest", &A::Tot_Chest),
         data::column("Tot_Qty", &A::Tot_Qty), data::column("Flag", &A::Flag)});
    return table;
}
const data::Table<AccountSale>& savedTable() {
    // A save writes only these columns, so Vch, Reserve_Amt, Tot_Chest and Tot_Qty, which the
    // consignment sets, are never overwritten here.
    static const data::Table<AccountSale> table = recordTable().only(
        {"Form_No", "Form_Date", "Ac_No", "Ac_Date", "Ac1", "Ac2", "No", "Flag"});
    return table;
}

// The account sale's own ledger rows: Type 2 under the consignment's number, without the
// consignor rows of the sales bills ("CON_SAL" + bill) that share Type and number.
void deleteOwnPostings(Database& db, int Co_Code, const QString& Co_Year, qint64 Vch_No) {
    // COALESCE makes NULL and empty Key both count as the account sale's own rows.
    db.exec(
        "DELETE FROM Ledr_Data WHERE Co_Code = ? AND Co_Year = ? AND Type = ? AND Vch_No = ? "
        "AND COALESCE(Key, '') = ''",
        {Co_Code, Co_Year, int(ledger::kConsignmentSale), Vch_No});
}

// The year after `Co_Year` ("04-05" gives "05-06").
QString nextYear(const QString& Co_Year) {
    // Reads the first two digits: "99-00" gives 99, then 100 % 100 and 101 % 100, so "00-01". A
    // non-numeric prefix reads as 0 and gives "01-02".
    const int first = Co_Year.left(2).toInt();
    return QString("%1-%2")
        .arg((first + 1) % 100, 2, 10, QChar('0'))
        .arg((first + 2) % 100, 2, 10, QChar('0'));
}

// The consignment's account and its Vch, read in checkRecord and used by postings and
// carryForward.
struct Consignor {
    qint64 Code_Ac = 0;
    QString Vch;
};

// What the checks find and the completion makes: the consignor, and on Part A/c. the
// consignment the unsold chests went into.
struct AccountSaleFigures {
    Consignor consignor;
    std::optional<gst::DocumentTax> tax;  // a year under GST: the tax of the house's services
    // Set only by carryForward; otherwise saveAccountSale returns an empty year and 0.
    QString newCo_Year;
    qint64 newVch_No = 0;
};
using Step = VoucherStep<AccountSale, AccountSaleFigures>;

// Each amount is checked against the positive-amount range; the grid name and row index point the
// refusal at the row.
void checkLines(const std::vector<AccountSaleLine>& lines, const QString& grid) {
    for (int i = 0; i < int(lines.size()); ++i)
        data::checkRange(lines[size_t(i)].Amount, data::range::kPositiveAmount, "Amount", grid, i);
}

// The record against the books: made or not, complete or not, its number free, its accounts
// there, its consignor; then the number's parts and the flag.
void checkRecord(Step& s, AccountSale& a, AccountSaleMode mode) {
    // Dereferenced without a test, so this must run only after the kernel has loaded the stored
    // record.
    const AccountSale& stored = *s.stored;
    // Add and Part A/c. give the consignment its number; Change edits one already made.
    const bool numbering = mode != AccountSaleMode::Change;
    const bool complete = accountSaleComplete(stored);
    if (numbering && !stored.Ac_No.isEmpty()) refuse(kAlreadyDone);
    if (mode == AccountSaleMode::Add && !complete) refuse("Consignment Stock Not Completed");
    if (mode == AccountSaleMode::Part && complete)
        refuse("Consignment Stock Is Completed Part A/c. Not Possible");
    // In Change, a number is refused without a valid date; an empty number with no date is
    // allowed.
    if (mode == AccountSaleMode::Change && !a.Ac_No.isEmpty() && !a.Ac_Date.isValid())
        refuse("Account Sale Date Not Valid Blank", "dtp_acDate");
    const QVariantList key = recordKey(a.Co_Code, a.Co_Year, a.Vch_No);
    // Searched only when the number changes: the same number on another consignment of the company
    // and year is a duplicate.
    if (!a.Ac_No.isEmpty() && a.Ac_No != stored.Ac_No &&
        s.db.exists("SELECT 1 FROM Con_Status WHERE Co_Code = ? AND Co_Year = ? AND Ac_No = ? AND "
                    "Vch_No <> ?",
                    {a.Co_Code, a.Co_Year, a.Ac_No, a.Vch_No}))
        refuse(Refusal::of(Refusal::Kind::Duplicate, "Duplicate Entry", "txt_acno"));
    // Rows with account 0 are blank and skipped; a refusal names the grid (MSF1 deductions, MSF2
    // additions) and the row.
    for (const auto* lines : {&a.less, &a.add})
        for (int i = 0; i < int(lines->size()); ++i)
            if ((*lines)[size_t(i)].Code_Ac != 0 &&
                !accountExists(s.db, (*lines)[size_t(i)].Code_Ac))
                refuse("Account Not Found", lines == &a.less ? "MSF1" : "MSF2", i);
    const auto consignor = s.db.rows(
        "SELECT Code_Ac, Vch FROM Consignment WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ?",
        key);
    // Exactly one consignment row must match; none or several are refused.
    if (consignor.size() != 1) refuse("Some Problem found In Consignement");
    s.figures.consignor = {data::toInt(consignor.front().value(0)),
                           data::text(consignor.front().value(1))};
    // The number is split into its parts again when it changed or is being given; a Change that
    // keeps the number keeps the stored parts.
    const AccountSaleNumber number =
        a.Ac_No != stored.Ac_No || numbering
            ? accountSaleSeries(a.Ac_No)
            : AccountSaleNumber{stored.Ac_No, stored.Ac1, stored.Ac2, stored.No};
    a.Ac1 = number.Ac1;
    a.Ac2 = number.Ac2;
    a.No = number.No;
    // Part A/c. marks "P", Add clears the flag, and Change keeps what is stored.
    a.Flag = mode == AccountSaleMode::Part  ? QStringLiteral("P")
             : mode == AccountSaleMode::Add ? QString("")
                                            : stored.Flag;
    // Vch always comes from the stored record, never from the input.
    a.Vch = stored.Vch;
}

// The deductions ("L", from Sr_No 1) and additions ("A", from 1001), automatic ones too.
void writeLines(Step& s, const AccountSale& a) {
    // s.what names the step for the failure hook, which reports a database error with it.
    s.what = "Writing the deductions and additions";
    const QVariantList key = recordKey(a.Co_Code, a.Co_Year, a.Vch_No);
    // All lines go, automatic ones included, and are written again from the input.
    s.db.exec("DELETE FROM Con_Status_Detl WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ?", key);
    for (const auto* lines : {&a.less, &a.add}) {
        const bool less = lines == &a.less;
        std::vector<QVariantList> rows;
        // Deductions number 1, 2, … and additions 1001, 1002, …; rows with account 0 take no
        // number, so accounts 5, 0, 7 give Sr_No 1 and 2.
        int sr = less ? 0 : 1000;
        for (const AccountSaleLine& l : *lines)
            if (l.Code_Ac != 0)
                rows.push_back(key + QVariantList{++sr, l.Code_Ac, l.Amount.toVariant(),
                                                  QString(less ? "L" : "A"),
                                                  l.automatic
                                                      ? QVariant(QStringLiteral("Y"))
                                                      : QVariant(QMetaType::fromType<QString>())});
        data::insertRows(
            s.db, "Con_Status_Detl",
            {"Co_Code", "Co_Year", "Vch_No", "Sr_No", "Code_Ac", "Amount", "Sign", "Sign1"}, rows);
    }
    // The tax found in check is stored with the voucher; when no tax was found, nullopt is passed
    // on.
    gst::keepAccountSaleTax(s.db, s.login, s.figures.tax, a.Vch_No);
}

// A hand-entered deduction is charged to the consignor, an addition credited to him, once the
// account sale has its date.
void addPostings(Step& s, const AccountSale& a, ledger::VoucherPosting& posting) {
    const Consignor& c = s.figures.consignor;
    for (const auto* lines : {&a.less, &a.add})
        for (const AccountSaleLine& l : *lines) {
            // Blank, automatic, undated and non-positive lines post nothing.
            if (l.Code_Ac == 0 || l.automatic || !a.Ac_Date.isValid() || l.Amount <= Money())
                continue;
            ledger::PostingRow r =
                voucherRow(ledger::kConsignmentSale, a.Co_Code, a.Co_Year, a.Vch_No, c.Vch,
                           a.Ac_Date, c.Code_Ac, "Consignment", l.Amount, 0, l.Code_Ac);
            r.Bill_No = a.Ac_No;
            r.Bill_Date = a.Ac_Date;
            postPair(posting, r, lines == &a.less ? ledger::kDebit : ledger::kCredit);
        }
    // Tax is posted only where check found the year under GST.
    if (s.figures.tax) gst::postAccountSaleTax(*s.figures.tax, a, c.Code_Ac, c.Vch, posting);
}

// Part A/c.: the unsold chests of every lot go into a new consignment of the same consignor,
// dated the day after the account sale, each on a new lot; the old lot gives them up
// (Cons_Detl_Part). A sale dated the year's last day opens the consignment in the next year.
void carryForward(Step& s, const AccountSale& a) {
    s.what = "Carrying the unsold chests into a new consignment";
    Database& db = s.db;
    const Consignor& c = s.figures.consignor;
    // The new consignment starts as a copy of the old header, with freight and claim cleared and
    // no rows of its own.
    auto old = loadConsignment(db, a.Co_Code, a.Co_Year, a.Vch_No);
    if (!old) refuse("Some Problem found In Consignement");
    Consignment fresh = *old;
    // The year advances only when the sale date equals the login's Cl_Date; for example, "04-05"
    // becomes "05-06".
    fresh.Co_Year = a.Ac_Date == s.login.Cl_Date ? nextYear(a.Co_Year) : a.Co_Year;
    fresh.Arrival_Date = a.Ac_Date.addDays(1);
    fresh.Rp_Date = QDate::currentDate();
    fresh.Freight = Money();
    fresh.Claim = Money();
    fresh.rows.clear();

    struct Carried {
        ConsignmentRow old;
        int chests = 0;
        Money shortKg;
        qint64 chestsIn = 0;
    };
    std::vector<Carried> carried;
    for (const ConsignmentRow& r : old->rows) {
        const auto stock = db.rows(
            "SELECT Tot_Qty, Tot_Sal_Qty, ShortQty FROM Pending_Item WHERE Co_Code = ? AND "
            "Code_It = ?",
            {a.Co_Code, r.Code_It});
        if (stock.empty()) continue;
        const qint64 in = data::toInt(stock.front().value(0));
        // Pending chests are the lot's received quantity less its sold quantity: 40 in and 25 sold
        // carry 15. A lot with no stock row or nothing pending is skipped.
        const int pending = int(in - data::toInt(stock.front().value(1)));
        if (pending <= 0) continue;
        carried.push_back({r, pending, Money::fromVariant(stock.front().value(2)), in});
    }
    // A Part A/c. with nothing left unsold is refused.
    if (carried.empty()) refuse("Consignment Stock Is Completed Part A/c. Not Possible");

    int chests = 0;
    Money net;
    for (const Carried& k : carried) {
        chests += k.chests;
        // Net weight per lot is Kg times carried chests less its short weight: 30 kg × 15 − 2.5
        // gives 447.5.
        net += k.old.Kg * k.chests - k.shortKg;
    }
    fresh.Tot_Chest = chests;
    fresh.Tot_Qty = net;

    const data::VoucherSeries series = consignmentSeries(a.Co_Code, fresh.Co_Year);
    // The series is locked before its highest Vch is read and updated by keepSeriesHighest after
    // the insert.
    const QString kept = data::lockSeries(db, series);
    fresh.Vch = data::Max_Vch(db, series);
    fresh.Vch_No =
        data::Max_code(db, "SELECT MAX(Vch_No) FROM Consignment WHERE Co_Code = ? AND Co_Year = ?",
                       {a.Co_Code, fresh.Co_Year});
    // Copies the old header row in SQL, replacing year, number, Vch, the dates, the totals, and
    // freight and claim (set to 0).
    db.exec(
        "INSERT INTO Consignment (Co_Code, Co_Year, Vch_No, Vch, Arrival_Date, Rp_Date, "
        "Code_Ac, Ref_No, Ref_Date, Desp_From, Desp_To, Transport, Cn_No, Cn_Date, Freight, "
        "Fr_Codeac, Bill_Date, Claim, Cl_Codeac, Rec_Date, Reserve_Amt, Sample, Tot_Chest, "
        "Tot_Qty, Remarks) SELECT Co_Code, ?, ?, ?, ?, ?, Code_Ac, Ref_No, Ref_Date, "
        "Desp_From, Desp_To, Transport, Cn_No, Cn_Date, 0, Fr_Codeac, Bill_Date, 0, "
        "Cl_Codeac, Rec_Date, Reserve_Amt, Sample, ?, ?, Remarks FROM Consignment "
        "WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ?",
        {fresh.Co_Year, fresh.Vch_No, fresh.Vch, data::dateValue(fresh.Arrival_Date),
         data::dateValue(fresh.Rp_Date), fresh.Tot_Chest, fresh.Tot_Qty.toVariant(), a.Co_Code,
         a.Co_Year, a.Vch_No});
    data::keepSeriesHighest(db, series, kept, QString(), fresh.Vch);
    // The new consignment gets its own status record with an empty Ac_No, ready for its own
    // account sale, and the old reserve amount.
    db.exec(
        "INSERT INTO Con_Status (Co_Code, Co_Year, Vch_No, Vch, Ac_No, Reserve_Amt, "
        "Tot_Chest, Tot_Qty) VALUES (?, ?, ?, ?, '', ?, ?, ?)",
        {a.Co_Code, fresh.Co_Year, fresh.Vch_No, fresh.Vch, old->Reserve_Amt.toVariant(),
         fresh.Tot_Chest, fresh.Tot_Qty.toVariant()});

    // The new lots belong to the new consignment, so that their sales go to its account.
    std::vector<NewLot> lots;
    // Each new lot copies its old lot, points at the new consignment, and opens with the carried
    // chests and short weight; a missing lot is refused.
    for (const Carried& k : carried) {
        auto lot = loadLot(db, a.Co_Code, k.old.Code_It);
        if (!lot) refuse("Some Problem found In Consignement");
        lot->PCo_Year = fresh.Co_Year;
        lot->PVch_No = fresh.Vch_No;
        lot->PVch_Date = fresh.Arrival_Date;
        lot->Op_Chest = k.chests;
        lot->OP_Short = k.shortKg;
        lots.push_back(*lot);
    }
    // codes follows the order of carried, which the loop below indexes with k.
    const std::vector<qint64> codes = insertLots(db, a.Co_Code, lots);

    std::vector<QVariantList> parts, rows;
    int sr = 0;
    for (size_t k = 0; k < carried.size(); ++k) {
        const Carried& x = carried[k];
        // The old lot's Sr_No in the old consignment, recorded on its Cons_Detl_Part row.
        const QVariant oldSr = db.scalar(
            "SELECT Sr_No FROM Consignment_Detl WHERE Co_Code = ? AND Co_Year = ? AND "
            "Vch_No = ? AND Code_It = ?",
            {a.Co_Code, a.Co_Year, a.Vch_No, x.old.Code_It});
        // Links the old lot (Code_It) to the new lot (New_Code_It) that took its chests;
        // undoCarryForward finds the new consignment through this link.
        parts.push_back({a.Co_Code, a.Co_Year, a.Vch_No, oldSr, a.Vch, data::dateValue(a.Ac_Date),
                         x.old.Code_It, x.chests, x.shortKg.toVariant(), x.chestsIn,
                         x.shortKg.toVariant(), c.Code_Ac, codes[k]});
        // The new consignment's rows number from 1 in the order of carried.
        rows.push_back({a.Co_Code, fresh.Co_Year, fresh.Vch_No, ++sr, fresh.Vch, codes[k], x.chests,
                        x.shortKg.toVariant(), x.chests, x.shortKg.toVariant()});
    }
    data::insertRows(db, "Cons_Detl_Part",
                     {"Co_Code", "Co_Year", "Vch_No", "Sr_No", "Vch", "Vch_Date", "Code_It",
                      "Chest_Qty", "Smpl_Sort", "TChest_Qty", "T_Qty", "Code_Ac", "New_Code_It"},
                     parts);
    data::insertRows(db, "Consignment_Detl",
                     {"Co_Code", "Co_Year", "Vch_No", "Sr_No", "Vch", "Code_It", "Chest_Qty",
                      "Smpl_Sort", "TChest_Qty", "T_Qty"},
                     rows);
    s.figures.newCo_Year = fresh.Co_Year;
    s.figures.newVch_No = fresh.Vch_No;
}

// Undoes a Part A/c.: the new consignment (found through the lots it carried) goes with its
// lots, unless they were used; the carried chests come back to the old lots.
std::optional<Refusal> undoCarryForward(Database& db, int Co_Code, const QString& Co_Year,
                                        qint64 Vch_No) {
    // LEFT JOIN so that a missing new lot shows as a NULL year and blocks the undo.
    const auto parts = db.rows(
        "SELECT p.New_Code_It, i.PCo_Year, i.PVch_No FROM Cons_Detl_Part p "
        "LEFT JOIN Item_Mast i ON i.Co_Code = p.Co_Code AND i.Code_It = p.New_Code_It "
        "WHERE p.Co_Code = ? AND p.Co_Year = ? AND p.Vch_No = ?",
        {Co_Code, Co_Year, Vch_No});
    // No parts means no Part A/c. was made, so there is nothing to undo.
    if (parts.empty()) return std::nullopt;
    const Refusal cannot = Refusal::of(Refusal::Kind::Referenced, kCantDelete);
    QString newYear;
    qint64 newVch_No = 0;
    // The new consignment's year and number come from the parts' lots, the last one read being
    // used. Any chests already taken out of a carried lot refuse the undo.
    for (const QSqlRecord& p : parts) {
        if (p.value(1).isNull()) return cannot;
        newYear = data::text(p.value(1));
        newVch_No = data::toInt(p.value(2));
        if (chestsTakenOut(db, Co_Code, data::toInt(p.value(0))) > 0) return cannot;
    }
    // The new consignment must have no account sale, and none of its own lots may have chests
    // taken out.
    if (accountSaleMade(db, Co_Code, newYear, newVch_No)) return cannot;
    const auto fresh = loadConsignment(db, Co_Code, newYear, newVch_No);
    if (!fresh) return cannot;
    for (const ConsignmentRow& r : fresh->rows)
        if (chestsTakenOut(db, Co_Code, r.Code_It) > 0) return cannot;
    const QVariantList key{Co_Code, newYear, newVch_No};
    // Removes the links first, then the new consignment's consignment postings, its account sale
    // postings, lines, status record, rows and lots.
    db.exec("DELETE FROM Cons_Detl_Part WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ?",
            {Co_Code, Co_Year, Vch_No});
    db.exec("DELETE FROM Ledr_Data WHERE Co_Code = ? AND Co_Year = ? AND Type = ? AND Vch_No = ?",
            QVariantList{Co_Code, newYear, int(ledger::kConsignment), newVch_No});
    deleteOwnPostings(db, Co_Code, newYear, newVch_No);
    db.exec("DELETE FROM Con_Status_Detl WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ?", key);
    db.exec("DELETE FROM Con_Status WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ?", key);
    db.exec("DELETE FROM Consignment_Detl WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ?", key);
    for (const ConsignmentRow& r : fresh->rows)
        db.exec("DELETE FROM Item_Mast WHERE Co_Code = ? AND Code_It = ?", {Co_Code, r.Code_It});
    const data::VoucherSeries series = consignmentSeries(Co_Code, newYear);
    const QString kept = data::lockSeries(db, series);
    // The consignment is deleted under the series lock, and keepSeriesHighest is told its Vch is
    // gone.
    db.exec("DELETE FROM Consignment WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ?", key);
    data::keepSeriesHighest(db, series, kept, fresh->Vch, QString());
    return std::nullopt;
}

// An account sale: the consignment's record gets its number, date and hand-entered lines,
// whose postings go to the consignor; on Part A/c. the unsold chests go on into a new
// consignment (its own work). It is always a change of the record the consignment made; its
// delete takes the account sale back out and leaves the record.
const VoucherKind<AccountSale, AccountSaleFigures>& accountSaleKind(AccountSaleMode mode) {
    using A = AccountSale;
    // Builds one kind per mode; mode changes only the checks and whether carryForward runs.
    static const auto make = [](AccountSaleMode m) {
        VoucherKind<A, AccountSaleFigures> k;
        k.table = "Con_Status";
        k.serial = &A::Vch_No;
        k.load = &loadAccountSale;
        k.vch = &A::Ac_No;
        k.vchField = "txt_acno";
        // The account sale number is not kept as a series; only carryForward touches the
        // consignment series.
        k.keepsSeries = false;
        k.takesStockLock = true;
        // The number is checked with the record (checkRecord).
        k.vchTaken = [](const Step&, const A&, const QString&, qint64) { return false; };
        k.noun = "account sale";
        k.overflowField = "MSF1";
        k.notFound = Refusal::of(Refusal::Kind::NotFound, "Not On Proper Record");
        // Input-only checks run before any reading of the books; Add and Part A/c. need both
        // number and date.
        k.prepare = [m](Step& s, A& a) {
            const bool numbering = m != AccountSaleMode::Change;
            if (numbering && a.Ac_No.isEmpty())
                refuse("Account Sale No. Not Valid Blank", "txt_acno");
            if (numbering && !a.Ac_Date.isValid())
                refuse("Account Sale Date Not Valid Blank", "dtp_acDate");
            // The number is limited to 8 characters and the form number to 30.
            data::checkText(a.Ac_No, 8, "A/c Sale No", "txt_acno");
            data::checkText(a.Form_No, 30, "Form No", "txt_Form_No");
            if (a.Ac_Date.isValid()) checkVoucherDate(s.login, a.Ac_Date, "dtp_acDate");
            checkLines(a.less, "MSF1");
            checkLines(a.add, "MSF2");
        };
        // checkRecord must run first: the tax needs the consignor it finds.
        k.check = [m](Step& s, A& a) {
            checkRecord(s, a, m);
            s.figures.tax = gst::accountSaleTax(s.db, s.login, a, s.figures.consignor.Code_Ac);
        };
        // A refusal from the undo stops the delete.
        k.checkDelete = [](Step& s, const A& stored) {
            s.what = "Undoing the Part A/c.";
            if (auto refused =
                    undoCarryForward(s.db, stored.Co_Code, stored.Co_Year, stored.Vch_No))
                refuse(*refused);
        };
        k.updateHeader = [](Step& s, const A& a) {
            savedTable().update(s.db, a, recordKey(a.Co_Code, a.Co_Year, a.Vch_No));
        };
        k.writeLines = &writeLines;
        // Removes the stored tax and the hand-entered lines, keeps the automatic ones, and blanks
        // the number fields, leaving the record itself.
        k.deleteLines = [](Step& s, const A& stored) {
            s.what = "Clearing the account sale";
            gst::keepAccountSaleTax(s.db, s.login, std::nullopt, stored.Vch_No);
            const QVariantList key = recordKey(stored.Co_Code, stored.Co_Year, stored.Vch_No);
            s.db.exec(
                "DELETE FROM Con_Status_Detl WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ? AND "
                "Sign1 IS NULL",
                key);
            s.db.exec(
                "UPDATE Con_Status SET Ac_No = '', Ac_Date = NULL, Form_No = '', Ac1 = '', "
                "Ac2 = 0, No = 0, Form_Date = NULL, Flag = '' WHERE Co_Code = ? AND Co_Year = ? "
                "AND Vch_No = ?",
                key);
        };
        k.unpost = [](Step& s, const A& stored) {
            deleteOwnPostings(s.db, stored.Co_Code, stored.Co_Year, stored.Vch_No);
        };
        k.post = &addPostings;
        // Runs only on a Part A/c. save, never while deleting.
        k.own = [m](Step& s, const A& a) {
            if (m == AccountSaleMode::Part && !s.deleting()) carryForward(s, a);
        };
        k.failure = [](const Step& s, const DbError& e) -> std::optional<Refusal> {
            return failedStep(s.what, e);
        };
        return k;
    };
    // Built once and indexed by int(mode), so the order here must follow the values of
    // AccountSaleMode.
    static const VoucherKind<A, AccountSaleFigures> kinds[] = {
        make(AccountSaleMode::Add), make(AccountSaleMode::Part), make(AccountSaleMode::Change)};
    return kinds[int(mode)];
}

}  // namespace

// Chests and total weight count every sale; short weight, net weight and amount count only type 0
// sales. total is amount less deductions plus additions: 10000 − 500 + 200 gives 9700.
AccountSaleTotals accountSaleTotals(const AccountSale& a) {
    AccountSaleTotals t;
    for (const AccountSaleSale& s : a.sales) {
        t.chests += s.Chest_Qty;
        t.totalKg += s.totalKg();
        if (s.type != 0) continue;
        t.shortKg += s.Short_Qty;
        t.netKg += s.net();
        t.amount += s.Amount;
    }
    t.total = t.amount;
    for (const AccountSaleLine& l : a.less) t.total -= l.Amount;
    for (const AccountSaleLine& l : a.add) t.total += l.Amount;
    return t;
}

bool accountSaleComplete(const AccountSale& a) {
    // Complete when the chests in the sales equal the consignment's total chests.
    return accountSaleTotals(a).chests == a.Tot_Chest;
}

bool accountSaleSteady(const AccountSale& a) {
    const AccountSaleTotals t = accountSaleTotals(a);
    // Steady when the net total matches the reserve, or when there is no reserve and the sale is
    // numbered.
    return t.total == a.Reserve_Amt || (a.Reserve_Amt.isZero() && !a.Ac_No.isEmpty());
}

std::optional<AccountSale> loadAccountSale(Database& db, int Co_Code, const QString& Co_Year,
                                           qint64 Vch_No) {
    const QVariantList key = recordKey(Co_Code, Co_Year, Vch_No);
    auto found = loadHeader(db, recordTable(), &AccountSale::Vch_No, Co_Code, Co_Year, Vch_No);
    if (!found) return std::nullopt;
    AccountSale& a = *found;
    // Ordered by Sr_No, so deductions (from 1) come before additions (from 1001); Sign "A" goes to
    // add and any other sign to less.
    for (const QSqlRecord& l :
         db.rows("SELECT l.Code_Ac, a.Ac_Name, l.Amount, l.Sign, l.Sign1 FROM Con_Status_Detl l "
                 "LEFT JOIN Acct_Mast a ON a.Code_Ac = l.Code_Ac "
                 "WHERE l.Co_Code = ? AND l.Co_Year = ? AND l.Vch_No = ? ORDER BY l.Sr_No",
                 key)) {
        AccountSaleLine line;
        line.Code_Ac = data::toInt(l.value(0));
        line.Ac_Name = data::text(l.value(1));
        line.Amount = Money::fromVariant(l.value(2));
        line.automatic = data::text(l.value(4)) == "Y";
        (data::text(l.value(3)) == "A" ? a.add : a.less).push_back(line);
    }
    // The consignment's own lots first, then their sales and claims by lot: asked by the
    // consignment alone, the planner of an SQLite database without statistics reads every
    // sales line of the company.
    QVariantList salesKey = key;
    QStringList lots;
    // Collects the lots of category 0 that belong to this consignment, with one "?" per lot
    // appended to the key.
    db.each(
        "SELECT Code_It FROM Item_Mast WHERE Co_Code = ? AND PCo_Year = ? AND PVch_No = ? "
        "AND Category = 0",
        key, [&](const QSqlQuery& q) {
            lots << "?";
            salesKey << data::toInt(q.value(0));
        });
    // With no lots the sales query is not run, because an empty IN () list is not valid SQL.
    const std::vector<QSqlRecord> sales =
        lots.isEmpty()
            ? std::vector<QSqlRecord>()
            : db.rows(
                  "SELECT c.type, c.Code_It, i.It_Code, g.Gard_Code, g.Gard_Name, "
                  "r.Grad_Code, i.Invoice, c.Chest_Qty, i.Per_Chest, c.Short_Qty, c.Rate, "
                  "c.Amount FROM Cstatus c "
                  "JOIN Item_Mast i ON i.Co_Code = c.Co_Code AND i.Code_It = c.Code_It "
                  "LEFT JOIN Gard_Mast g ON g.Code_Gard = i.Code_Gard "
                  "LEFT JOIN Grad_Mast r ON r.Code_Grad = i.Code_Grad "
                  "WHERE c.Co_Code = ? AND c.Co_Year = ? AND c.Vch_No = ? AND c.Code_It IN (" +
                      lots.join(", ") + ") ORDER BY c.Ref_Date, c.Ref_No, c.Code_It",
                  salesKey);
    for (const QSqlRecord& s : sales) {
        AccountSaleSale x;
        x.type = int(data::toInt(s.value(0)));
        x.Code_It = data::toInt(s.value(1));
        x.It_Code = data::text(s.value(2));
        x.Gard_Code = data::text(s.value(3));
        // The garden name comes from the first sale that has one.
        if (a.Gard_Name.isEmpty()) a.Gard_Name = data::text(s.value(4));
        x.Grad_Code = data::text(s.value(5));
        x.Invoice = data::text(s.value(6));
        x.Chest_Qty = int(data::toInt(s.value(7)));
        x.Per_Chest = Money::fromVariant(s.value(8));
        x.Short_Qty = Money::fromVariant(s.value(9));
        x.Rate = Money::fromVariant(s.value(10));
        // Only type 0 sales carry an amount; other types read as zero.
        x.Amount = x.type == 0 ? Money::fromVariant(s.value(11)) : Money();
        a.sales.push_back(x);
    }
    // With no named sale, the name comes from the consignment's rows, first by Sr_No.
    if (a.Gard_Name.isEmpty())
        a.Gard_Name = data::text(db.scalar(
            "SELECT g.Gard_Name FROM Consignment_Detl d JOIN Item_Mast i ON i.Co_Code = "
            "d.Co_Code AND i.Code_It = d.Code_It JOIN Gard_Mast g ON g.Code_Gard = i.Code_Gard "
            "WHERE d.Co_Code = ? AND d.Co_Year = ? AND d.Vch_No = ? ORDER BY d.Sr_No",
            key));
    return found;
}

AccountSaleSaveResult saveAccountSale(Database& db, const app::LoginInfo& login,
                                      const AccountSale& a, AccountSaleMode mode) {
    // Every save is a Change of the record the consignment created; mode chooses the checks.
    const auto out = runVoucher(db, login, accountSaleKind(mode), VoucherOp::Change, a);
    // The new year and number are filled only by a Part A/c.
    return {out.error, out.saved, out.figures.newCo_Year, out.figures.newVch_No};
}

std::optional<Refusal> deleteAccountSale(Database& db, const app::LoginInfo& login, qint64 Vch_No) {
    // The Change kind serves here for every mode, since the delete hooks are the same in each.
    return deleteVoucher(db, login, accountSaleKind(AccountSaleMode::Change), Vch_No);
}

}  // namespace quill::vouchers
