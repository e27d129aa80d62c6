/*
 * Saves, loads and deletes sales bills, which take lots out of stock and post to the ledger.
 * salesHeaderColumns is shared with the sales return table; the bill's own table adds the
 * brokerage basis and the parameter accounts the bill posted to. billKind() wires the steps run by
 * runVoucher and deleteVoucher: form checks (checkSalesBill), the check against the books (lots
 * pending, returns naming the bill, totals, tax, part accounts), writing lines and tax, and
 * posting or unposting through the sales postings. checkInBooks fills the step's figures, which
 * writeLines and post then read.
 */
#include "vouchers/sales_store.h"

#include <QSqlRecord>
#include <map>
#include <set>
#include <tuple>

#include "data/dialect.h"
#include "data/input_ranges.h"
#include "data/numbering.h"
#include "data/table_columns.h"
#include "gst/gst_documents.h"
#include "vouchers/bill_checks.h"
#include "vouchers/sales_pending.h"
#include "vouchers/sales_postings.h"
#include "vouchers/stock_lines.h"
#include "vouchers/stock_vouchers.h"
#include "vouchers/voucher_kernel.h"
#include "vouchers/voucher_kind.h"
#include "vouchers/voucher_parts.h"

namespace quill::vouchers {

using data::Money;

namespace {

using Kind = data::Refusal::Kind;
namespace range = data::range;

// Builds a refusal for a header field; lineError adds the line index.
data::Refusal headerError(Kind kind, const QString& message, const char* field) {
    return data::Refusal::of(kind, message, field);
}

data::Refusal lineError(Kind kind, const QString& message, int line, const char* field) {
    return data::Refusal::of(kind, message, field, line);
}

}  // namespace

// The header columns of the Sales and Sales_Return tables alike: the voucher, date and accounts,
// the dispatch columns, then the charges and totals.
std::vector<data::Column<SalesBill>> salesHeaderColumns() {
    using B = SalesBill;
    std::vector<data::Column<SalesBill>> c = {
        data::column("Vch", &B::Vch), data::column("Bill_Date", &B::Bill_Date),
        data::column("Code_Ac", &B::Code_Ac), data::column("Sl_Code", &B::Sl_Code)};
    addDispatchColumns(c);
    c.insert(c.end(),
             {data::column("Disc_Prc", &B::Disc_Prc), data::column("Disc_Amt", &B::Disc_Amt),
              data::column("Del_Per", &B::Del_Per), data::column("Del_Amt", &B::Del_Amt),
              data::column("Oth_Chg1", &B::Oth_Chg1), data::column("ST_Prc", &B::ST_Prc),
              data::column("ST_Amt", &B::ST_Amt), data::column("CST_Prc", &B::CST_Prc),
              data::column("CST_Amt", &B::CST_Amt), data::column("Sur_Prc", &B::Sur_Prc),
              data::column("Sur_Amt", &B::Sur_Amt), data::column("Oth_Chg2", &B::Oth_Chg2),
              data::column("Round_Off", &B::Round_Off), data::column("BK_Code", &B::BK_Code),
              data::column("Bk_Prc", &B::Bk_Prc), data::column("Bk_Amt", &B::Bk_Amt),
              data::column("Bk_Date", &B::Bk_Date), data::column("Tot_Amt", &B::Tot_Amt)});
    return c;
}

namespace {

const data::Table<SalesBill>& headerTable() {
    using B = SalesBill;
    // The Sales table alone adds Brkg_Amt and one Ac_Parm column for each parameter code 2 to 8;
    // Parm_Ac entries 0 and 1 are not stored.
    static const data::Table<B> table = [] {
        std::vector<data::Column<B>> c = salesHeaderColumns();
        c.push_back(data::column("Brkg_Amt", &B::Brkg_Amt));
        for (int code = 2; code <= 8; ++code)
            c.push_back(
                {QString("Ac_Parm%1").arg(code),
                 [code](const B& b) { return data::codeOrNull(b.Parm_Ac[size_t(code)]); },
                 [code](B& b, const QVariant& x) { b.Parm_Ac[size_t(code)] = data::toInt(x); }});
        // The key columns match the order of billKey.
        return data::Table<B>("Sales", {"Co_Code", "Co_Year", "Bill_No"}, std::move(c));
    }();
    return table;
}

// Key values in the table's key order: company, year, bill number.
QVariantList billKey(const SalesBill& b) { return {b.Co_Code, b.Co_Year, b.Bill_No}; }

}  // namespace

// Header first, then the lines with the amounts the totals worked out for each line.
void writeSalesBillRows(data::Database& db, const SalesBill& bill, const SalesTotals& totals) {
    headerTable().insert(db, bill, billKey(bill));
    stock::writeLines(db, "Sales_Detl", "Bill_No", billKey(bill), bill.lines,
                      stock::amountsOf(totals.lines));
}

namespace {

// Chests of the stored bill's lots that came back on sales returns: the bill may not keep
// fewer of a lot than a return naming it (its challan) brought back, nor leave the company's
// sales of a lot below its returns (that would make chests out of nothing). `kept` gives what
// the bill keeps of each lot (nothing: the bill is deleted); `index` the lines as the user sees
// them (empty on delete).
std::optional<data::Refusal> checkReturnsKept(data::Database& db, const app::LoginInfo& login,
                                              const SalesBill& stored, const SalesBill* kept,
                                              const std::vector<int>& index) {
    // The returns that name this bill: their challan is its number, in its year or, when
    // their own year has no such bill, in any.
    const QString naming =
        "FROM Sales_Return r WHERE r.Co_Code = ? AND TRIM(r.Chl_No) = ? AND (r.Co_Year = ? OR "
        "NOT EXISTS (SELECT 1 FROM Sales x WHERE x.Co_Code = r.Co_Code AND "
        "x.Co_Year = r.Co_Year AND x.Vch = TRIM(r.Chl_No)))";
    // The bill's voucher text is trimmed to match TRIM(r.Chl_No).
    const QVariantList namingParams{login.Co_Code, stored.Vch.trimmed(), stored.Co_Year};
    std::map<qint64, int> had, keeps;
    // Chests per lot, summed over lines, so a lot entered on two lines counts once.
    for (const SalesLine& l : stored.lines) had[l.Code_It] += l.Pkg;
    if (kept)
        for (const SalesLine& l : kept->lines) keeps[l.Code_It] += l.Pkg;
    for (const auto& [lot, chests] : had) {
        // A lot the bill keeps at least as many chests of cannot be short of its returns.
        const int now = keeps.count(lot) ? keeps[lot] : 0;
        if (now >= chests) continue;
        QString namedVch;
        qint64 named = 0;
        db.each(
            "SELECT r.Vch, (SELECT COALESCE(SUM(d.Chest_Qty), 0) FROM Sales_Return_Detl d "
            "WHERE d.Co_Code = r.Co_Code AND d.Co_Year = r.Co_Year AND d.Bill_No = r.Bill_No "
            "AND d.Code_It = ?) " +
                naming + " ORDER BY r.Co_Year, r.Bill_No",
            QVariantList{lot} + namingParams, [&](const QSqlQuery& q) {
                const qint64 back = data::toInt(q.value(1));
                // Names the first naming return, by year and number, that brought back chests of
                // this lot.
                if (back > 0 && namedVch.isEmpty()) namedVch = data::text(q.value(0));
                named += back;
            });
        const qint64 sold = data::toInt(db.scalar(
            "SELECT COALESCE(SUM(Chest_Qty), 0) FROM Sales_Detl WHERE Co_Code = ? AND Code_It = ?",
            {login.Co_Code, lot}));
        const qint64 back = data::toInt(
            db.scalar("SELECT COALESCE(SUM(Chest_Qty), 0) FROM Sales_Return_Detl WHERE Co_Code = "
                      "? AND Code_It = ?",
                      {login.Co_Code, lot}));
        // Returns that the company's other sales of the lot cannot cover. Example: the stored bill
        // had 10 chests, other bills 5, returns 8 in all: 8 - 5 = 3.
        const qint64 byOthers = back - (sold - chests);
        // The bill must keep at least what its naming returns brought back and at least what the
        // other sales cannot cover. Example: naming 2, others 3, so least is 3.
        const qint64 least = std::max(named, byOthers);
        if (now >= least) continue;
        QString returnVch = namedVch;
        qint64 returned = named;
        // When the uncovered count decides, or no naming return had chests, the message names the
        // latest return of the lot in any year.
        if (byOthers > named || returnVch.isEmpty()) {
            returnVch = data::text(db.scalar(
                "SELECT r.Vch FROM Sales_Return r JOIN Sales_Return_Detl d ON d.Co_Code = "
                "r.Co_Code AND d.Co_Year = r.Co_Year AND d.Bill_No = r.Bill_No WHERE r.Co_Code = "
                "? AND d.Code_It = ? ORDER BY r.Bill_Date DESC, r.Co_Year DESC, r.Bill_No DESC",
                {login.Co_Code, lot}));
            returned = byOthers;
        }
        const QString itCode =
            data::text(db.scalar("SELECT It_Code FROM Item_Mast WHERE Co_Code = ? AND Code_It = ?",
                                 {login.Co_Code, lot}));
        const QString head =
            QString("Lot %1: %2 Chests Returned On %3, ").arg(itCode).arg(returned).arg(returnVch);
        // On delete (no kept bill) any shortfall blocks the delete.
        if (!kept)
            return headerError(Kind::Referenced, head + "You Can`t Delete This Record", "txt_Vch");
        int line = -1;
        for (size_t i = 0; i < kept->lines.size(); ++i)
            if (kept->lines[i].Code_It == lot) line = index.empty() ? int(i) : index[i];
        return data::Refusal::of(Kind::Invalid,
                                 head + QString("Pkg Cannot Be Less Than %1").arg(least),
                                 line < 0 ? "MSF1" : "Pkg", line);
    }
    // On delete, a return that names the bill blocks it even when the loop found no shortfall; MIN
    // picks the lowest voucher text.
    if (!kept) {
        const QString namer = data::text(db.scalar("SELECT MIN(r.Vch) " + naming, namingParams));
        if (!namer.isEmpty())
            return headerError(
                Kind::Referenced,
                QString("Sales Return %1 Names This Bill, You Can`t Delete This Record").arg(namer),
                "txt_Vch");
    }
    return std::nullopt;
}

}  // namespace

// Checks of the form alone, returning the first refusal in field order; lines without a lot are
// skipped, but the first line must have one.
std::optional<data::Refusal> checkSalesBill(const SalesBill& bill, const app::LoginInfo& login,
                                            bool gstYear) {
    if (bill.Vch.trimmed().isEmpty())
        return headerError(Kind::Invalid, "Bill No Cannot Be Empty", "txt_Vch");
    // An invalid date is always refused; each year limit applies only when the login's date is
    // valid.
    if (!bill.Bill_Date.isValid() || (login.Op_Date.isValid() && bill.Bill_Date < login.Op_Date) ||
        (login.Cl_Date.isValid() && bill.Bill_Date > login.Cl_Date))
        return headerError(Kind::Invalid, "Bill Date Is Not Within The Year", "dtp_Bill_Date");
    if (bill.Category < 0 || bill.Category >= salesCategoryNames().size())
        return headerError(Kind::Invalid, "Invalid Entry", "cmb_Category");
    if (bill.Code_Ac == 0)
        return headerError(Kind::Invalid, "Account Code cannot Be Empty", "Num_Ac_Code");
    if (bill.Sl_Code == 0)
        return headerError(Kind::Invalid, "Sales Code cannot Be Empty", "Num_Sl_Code");
    if (auto e = badDispatchText(bill, "Bill No", "Challan No.", "L.R. No.")) return e;
    if (auto e = data::outOfRange(bill.Duedays, range::kDueDays, "Due Days", "Num_Duedays"))
        return e;
    if (bill.lines.empty() || !bill.lines.front().hasLot())
        return lineError(Kind::Invalid, " Atleast one Item must be entered ", 0, "Item Code");
    for (size_t i = 0; i < bill.lines.size(); ++i) {
        const SalesLine& l = bill.lines[i];
        if (!l.hasLot()) continue;
        const int n = int(i);
        if (l.Grad_Name.trimmed().isEmpty())
            return lineError(Kind::Invalid, "Grade Code Be Empty", n, "Grade");
        if (l.Invoice.trimmed().isEmpty())
            return lineError(Kind::Invalid, "Invoice Be Empty", n, "Invoice");
        if (l.Pkg <= 0) return lineError(Kind::Invalid, "Pkg Cannot Be Empty", n, "Pkg");
        if (auto e = data::outOfRange(l.Pkg, range::kChests, "Pkg", "Pkg", n)) return e;
        if (l.Per_Chest.roundHalfEven(1) <= Money())
            return lineError(Kind::Invalid, "Kg Cannot Be Empty", n, "Kg");
        if (auto e = data::outOfRange(l.Per_Chest, range::kKg, "Kg", "Kg", n)) return e;
        if (auto e = data::outOfRange(l.Short, range::kSalesShort, "Short", "Short", n)) return e;
        if (l.Rate.roundHalfEven(2) <= Money())
            return lineError(Kind::Invalid, "Rate Cannot Be Empty", n, "Rate");
        if (auto e = data::outOfRange(l.Rate, range::kRate, "Rate", "Rate", n)) return e;
        // Net kg from kg rounded to 1 place and short rounded to 1 place. Example: kg 25.04
        // becomes 25.0, times 2 chests gives 50.0, less a short of 0.5 gives 49.5.
        const Money net = l.Per_Chest.roundHalfEven(1) * int64_t(l.Pkg) - l.Short.roundHalfEven(1);
        if (net <= Money())
            return lineError(Kind::Invalid, "Net Kg Must Be More Than 0", n, "Short");
    }
    return checkBillCharges(bill, gstYear);
}

namespace {

// What the bill's checks work out: its totals and, in a GST year, its tax.
struct SalesFigures : SalesTotals {
    // Empty outside a GST year; written after the lines when set.
    std::optional<gst::DocumentTax> tax;
};

// Each line takes its lot afresh (a lot of the company and of the bill's kind), within the
// chests the lot has pending, the stored bill's own given back.
void takeLots(VoucherStep<SalesBill, SalesFigures>& s, SalesBill& bill) {
    const bool consignment = bill.category() == SalesCategory::Consignment;
    stock::LotRule rule;
    rule.fits = [&](const stock::Lot& lot) {
        return !lot.Category.isNull() && lot.consigned() == consignment;
    };
    rule.checkLine = [](const SalesLine& l, int at) {
        if (l.Per_Chest <= Money()) data::refuse("Kg Cannot Be Empty", "Kg", at);
        if (auto e = data::outOfRange(l.Per_Chest, range::kKg, "Kg", "Kg", at)) data::refuse(*e);
        // The shortage against the lot's own kg (the line may have come with another).
        if (l.Per_Chest * int64_t(l.Pkg) - l.Short.roundHalfEven(1) <= Money())
            data::refuse("Net Kg Must Be More Than 0", "Short", at);
    };
    // The pending chests as they are, below zero too.
    rule.tooMany = [](const QString& it, qint64 left) {
        // `left` is passed as it is, below zero too.
        return morethanPendingMessage(it, int(left));
    };
    // Takes each line's lot within the pending chests; the checks above run per line at its user
    // index.
    stock::takePending(s, bill, rule);
}

// The bill against the books: its accounts, its lots, the returns that name it, its totals,
// its tax and the accounts its parts post to.
void checkInBooks(VoucherStep<SalesBill, SalesFigures>& s, SalesBill& bill) {
    data::Database& db = s.db;
    // Order matters: the lots are taken before checkReturnsKept compares the kept chests, and
    // before the totals are worked out from the lines.
    checkBillAccounts(db, bill, "Num_Ac_Code",
                      data::Refusal::invalid("Sales Code cannot Be Empty", "Num_Sl_Code"));
    takeLots(s, bill);
    if (s.stored)
        if (auto e = checkReturnsKept(db, s.login, *s.stored, &bill, s.lineAt)) data::refuse(*e);

    const SalesTotals totals = computeSalesTotals(bill);
    if (totals.tooLarge)
        data::refuse(data::Refusal::invalid("Total Amount Is Too Large", "Item Code"));
    settleBillTotals(bill, totals);
    // The basis text stored in Brkg_Amt follows the bill's brokerage basis.
    bill.Brkg_Amt = brokerageBasisText(bill.basis());
    s.figures.tax = gst::prepareSalesTax(db, s.login, bill, totals);

    const SalesParameterAccounts parameters = readSalesParameters(db);
    // The parameter accounts as they are now are stored on the bill, so a later unposting uses the
    // accounts it was posted to.
    bill.Parm_Ac = parameters.account;
    checkPartAccounts(db, bill, parameters, "Num_Sl_Code");
    // Stored last, so the step's totals are those the bill was settled with.
    static_cast<SalesTotals&>(s.figures) = totals;
}

// A sales bill: its lots go out; the buyer is debited, the broker credited, the bill's parts
// go to the "SL"/"SD" rows and a consigned lot's value to its consignor ("CS").
const VoucherKind<SalesBill, SalesFigures>& billKind() {
    using B = SalesBill;
    using Step = VoucherStep<B, SalesFigures>;
    static const VoucherKind<B, SalesFigures> kind = [] {
        VoucherKind<B, SalesFigures> k;
        // The Sales header table, keyed on Bill_No with Vch as the shown number, loaded through
        // loadSalesBill.
        k.headed(headerTable(), &B::Bill_No, &B::Vch, &loadSalesBill);
        k.overflowField = "Item Code";
        k.prepare = [](Step& s, B& bill) {
            s.lineAt = prepareBill(s.db, s.login, bill, &checkSalesBill);
        };
        k.check = [](Step& s, B& bill) { checkInBooks(s, bill); };
        k.checkDelete = [](Step& s, const B& stored) {
            // A bill with any lot already closed by an account sale cannot be deleted.
            if (closedLotsOn(s.db, "Sales_Detl", "Bill_No", s.login, stored.Bill_No))
                data::refuse(
                    headerError(Kind::Referenced, "You Can`t Delete This Record", "txt_Vch"));
            if (auto e = checkReturnsKept(s.db, s.login, stored, nullptr, {})) data::refuse(*e);
        };
        k.writeLines = [](Step& s, const B& bill) {
            // Lines first, with the amounts from the figures checkInBooks stored, then the tax.
            stock::writeLines(s.db, "Sales_Detl", "Bill_No", billKey(bill), bill.lines,
                              stock::amountsOf(s.figures.lines));
            if (s.figures.tax)
                gst::writeDocumentTax(s.db, s.login, *s.figures.tax, bill.Bill_No, bill.Vch);
        };
        k.deleteLines = [](Step& s, const B& stored) {
            // The tax goes before the lines, the reverse of writeLines.
            gst::removeDocumentTax(s.db, s.login, gst::kSalesBill, stored.Bill_No);
            stock::deleteLines(s.db, "Sales_Detl", "Bill_No", billKey(stored));
        };
        k.unpost = [](Step& s, const B& stored) { removeSalesPostings(s.db, s.login, stored); };
        k.post = [](Step& s, const B& bill, ledger::VoucherPosting& p) {
            addSalesPostings(s.db, s.login, bill, stock::amountsOf(s.figures.lines), p);
        };
        k.failure = [](const Step& s, const data::DbError& e) -> std::optional<data::Refusal> {
            // A foreign key failure on delete is reported as a referenced record; any other error
            // gets no refusal from here.
            if (s.deleting() && e.kind() == data::DbError::Kind::ForeignKey)
                return headerError(Kind::Referenced, "You Can`t Delete This Record", "txt_Vch");
            return std::nullopt;
        };
        return k;
    }();
    return kind;
}

}  // namespace

SalesSaveResult saveSalesBill(data::Database& db, const app::LoginInfo& login,
                              const SalesBill& input, SalesMode mode, const QString& proposedVch) {
    // The proposed number is trimmed before use, and the trimmed text is what the result echoes.
    const auto out =
        runVoucher(db, login, billKind(), addOrChange(mode), input, proposedVch.trimmed());
    return {out.error, out.proposedSerial, proposedVch.trimmed(),
            out.saved, out.figures,        out.notices};
}

std::optional<data::Refusal> deleteSalesBill(data::Database& db, const app::LoginInfo& login,
                                             qint64 Bill_No) {
    return deleteVoucher(db, login, billKind(), Bill_No);
}

std::optional<SalesBill> loadSalesBillHeader(data::Database& db, int Co_Code,
                                             const QString& Co_Year, qint64 Bill_No) {
    auto bill = loadHeader(db, headerTable(), &SalesBill::Bill_No, Co_Code, Co_Year, Bill_No);
    // Reads the bill's GST tax with readSalesTax's default kind, whereas returns pass
    // kSalesReturn.
    if (bill) gst::readSalesTax(db, *bill);
    return bill;
}

std::optional<SalesBill> loadSalesBill(data::Database& db, int Co_Code, const QString& Co_Year,
                                       qint64 Bill_No) {
    auto found = loadSalesBillHeader(db, Co_Code, Co_Year, Bill_No);
    if (!found) return std::nullopt;
    // Lines load only once the header has been found.
    found->lines = stock::loadLines(db, "Sales_Detl", "Bill_No", {Co_Code, Co_Year, Bill_No});
    return found;
}

void setChangePending(data::Database& db, SalesBill& bill) {
    const auto stored = storedBillLots(db, bill.Co_Code, bill.Co_Year, bill.Bill_No);
    for (SalesLine& l : bill.lines) {
        if (!l.hasLot()) continue;
        // Pending chests of the lot, with every lot the stored bill took of it added back.
        // Example: 4 pending and 6 taken by the bill gives 10.
        int pending = int(data::toInt(db.scalar(
            "SELECT Tot_Qty - Tot_Sal_Qty FROM Pending_Item WHERE Co_Code = ? AND Code_It = ?",
            {bill.Co_Code, l.Code_It})));
        for (const LotTaken& t : stored)
            if (t.Code_It == l.Code_It) pending += t.chests;
        l.Pending = pending;
    }
}

bool isSalesParty(data::Database& db, qint64 Code_Ac) {
    const QVariant type = db.scalar("SELECT Ac_Type FROM Acct_Mast WHERE Code_Ac = ?", {Code_Ac});
    // True only for an account whose Ac_Type is 2; a missing account or a null type gives false.
    return type.isValid() && !type.isNull() && data::toInt(type) == 2;
}

}  // namespace quill::vouchers
