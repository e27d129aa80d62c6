/*
 * Reads, writes and checks the lines of the stock vouchers (returns and adjustments) against the
 * lots they take chests from. Detail rows are replaced as a whole on each save and read back
 * joined to the item, garden and grade masters. Before a save, readLots locks and reads the lots
 * the lines name. takeFromLots then fills each line from its lot and spends the lot's pending
 * chests, with the edited voucher's own chests given back by pendingWithOwn. After the rows are
 * written, refuseBelowZero refuses the save when any of those lots has more chests out than in.
 */
#include "vouchers/stock_lines.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "data/dialect.h"
#include "data/input_ranges.h"
#include "data/numbering.h"
#include "data/table_columns.h"
#include "vouchers/stock_vouchers.h"
#include "vouchers/voucher_kernel.h"
#include "vouchers/voucher_parts.h"

namespace quill::vouchers {

using data::Money;

// Pending carries the lot's chests still pending, so a line picked from an item lookup shows at
// once how many chests it may take.
SalesLine StockLot::toLine() const {
    SalesLine l;
    l.Code_It = Code_It;
    l.It_Code = It_Code;
    l.Code_Gard = Code_Gard;
    l.Code_Grad = Code_Grad;
    l.Gard_Name = Gard_Name;
    l.Grad_Name = Grad_Name;
    l.Invoice = Invoice;
    l.Per_Chest = Per_Chest;
    l.Pending = Pend_Qty;
    return l;
}

// The lot is read through readLots, so its Item_Mast row is locked as well. A zero or negative
// code, or a code with no row in the company, gives no line. The pending chests are narrowed to
// int.
std::optional<SalesLine> stockLotLine(data::Database& db, int Co_Code, qint64 Code_It) {
    const auto lots = stock::readLots(db, Co_Code, {Code_It});
    const auto it = lots.find(Code_It);
    if (Code_It <= 0 || it == lots.end()) return std::nullopt;
    SalesLine l;
    l.Code_It = Code_It;
    stock::fillFromLot(l, it->second);
    l.Pending = int(it->second.pending);
    return l;
}

QString morethanPendingMessage(const QString& itCode, int pending) {
    return QString("Lot %1: Pkg Cannot Be More Than Pending (%2)").arg(itCode).arg(pending);
}

// A Co_Code of 0 matches every company, through the "? = 0" term. The lots come ordered by company
// and then by code.
std::vector<qint64> lotsBelowZero(data::Database& db, int Co_Code) {
    std::vector<qint64> out;
    db.each(
        "SELECT Code_It FROM Stok_Bal WHERE (Co_Code = ? OR ? = 0) AND Chest_Out > Chest_In "
        "ORDER BY Co_Code, Code_It",
        {Co_Code, Co_Code}, [&](const QSqlQuery& q) { out.push_back(data::toInt(q.value(0))); });
    return out;
}

namespace stock {

namespace {

// Caches one table description per table name. The serialColumn of the first call for a table is
// the one kept for every later call with that name.
const data::Table<LotLineRow>& detailTable(const QString& table, const QString& serialColumn) {
    static std::map<QString, data::Table<LotLineRow>> tables;
    auto it = tables.find(table);
    if (it == tables.end()) it = tables.emplace(table, lotLineTable(table, serialColumn)).first;
    return it->second;
}

}  // namespace

qint64 insertUnderFreeSerial(data::Database& db, const QString& table, const QString& serialColumn,
                             int Co_Code, const QString& Co_Year, qint64& serial,
                             const std::function<qint64()>& next,
                             const std::function<bool(qint64)>& insert, ShownNumber& number,
                             QString& vch) {
    // A serial of zero or below means none was proposed, so the next one is asked for.
    if (serial <= 0) serial = next();
    const qint64 first = serial;
    const QString taken = "SELECT 1 FROM " + table + " WHERE Co_Code = ? AND Co_Year = ? AND " +
                          serialColumn + " = ?";
    // The probe checks the same key as the header, so a serial counts as taken only within this
    // company and year. When the shown number clashes instead, it is claimed again and its new
    // text goes to vch.
    serial = data::claimFreeNumber(
        serial,
        [&](qint64 s) {
            return db.exists(taken, {Co_Code, Co_Year, s});
        },
        insert,
        [&] {
            number.claim("txt_Vch");
            vch = number.value();
        });
    // The caller compares this with `serial`, which now holds the serial actually written, to tell
    // whether the voucher moved.
    return first;
}

void deleteLines(data::Database& db, const QString& table, const QString& serialColumn,
                 const QVariantList& key) {
    db.exec(detailTable(table, serialColumn).deleteSql(), key);
}

void writeLines(data::Database& db, const QString& table, const QString& serialColumn,
                const QVariantList& key, const std::vector<SalesLine>& lines,
                const std::vector<Money>& amounts) {
    const auto& t = detailTable(table, serialColumn);
    // The voucher's old rows are removed first, so a save replaces the whole set and lines dropped
    // in the window leave no rows behind.
    db.exec(t.deleteSql(), key);
    std::vector<QVariantList> rows;
    int sr = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const SalesLine& l = lines[i];
        // Lines without a lot leave no row. sr_no counts only the rows written, while the amount
        // is still taken by the line's own place. For lines [A, blank, B] with amounts [10, 0,
        // 20], the rows are sr 1 = A at 10 and sr 2 = B at 20. A line past the end of `amounts` is
        // written at zero.
        if (!l.hasLot()) continue;
        rows.push_back(t.insertValues(LotLineRow{++sr, l.Code_It, l.Pkg, l.Short, l.Rate,
                                                 i < amounts.size() ? amounts[i] : Money()},
                                      key));
    }
    t.insertAll(db, rows);
}

std::vector<SalesLine> loadLines(data::Database& db, const QString& table,
                                 const QString& serialColumn, const QVariantList& key) {
    std::vector<SalesLine> out;
    // The left joins keep a line whose item or names are gone, with empty text and zero codes. The
    // sr_no order gives back the order writeLines wrote. Pending is not read here.
    for (const QSqlRecord& r :
         db.rows("SELECT d.Code_It, d.Chest_Qty, d.Short_Qty, d.Rate, i.It_Code, i.Code_Gard, "
                 "i.Code_Grad, i.Invoice, i.Per_Chest, g.Gard_Name, r.Grad_Name FROM " +
                     table +
                     " d LEFT JOIN Item_Mast i ON i.Co_Code = d.Co_Code AND i.Code_It = d.Code_It "
                     "LEFT JOIN Gard_Mast g ON g.Code_Gard = i.Code_Gard "
                     "LEFT JOIN Grad_Mast r ON r.Code_Grad = i.Code_Grad "
                     "WHERE d.Co_Code = ? AND d.Co_Year = ? AND d." +
                     serialColumn + " = ? ORDER BY d.sr_no",
                 key)) {
        SalesLine l;
        l.Code_It = data::toInt(r.value("Code_It"));
        l.It_Code = data::text(r.value("It_Code"));
        l.Code_Gard = data::toInt(r.value("Code_Gard"));
        l.Code_Grad = data::toInt(r.value("Code_Grad"));
        l.Gard_Name = data::text(r.value("Gard_Name"));
        l.Grad_Name = data::text(r.value("Grad_Name"));
        l.Invoice = data::text(r.value("Invoice"));
        l.Per_Chest = Money::fromVariant(r.value("Per_Chest"));
        l.Pkg = int(data::toInt(r.value("Chest_Qty")));
        l.Short = Money::fromVariant(r.value("Short_Qty"));
        l.Rate = Money::fromVariant(r.value("Rate"));
        out.push_back(l);
    }
    return out;
}

std::map<qint64, Lot> readLots(data::Database& db, int Co_Code, const std::set<qint64>& codes) {
    std::map<qint64, Lot> lots;
    // With no codes it returns at once, so nothing is locked or queried.
    if (codes.empty()) return lots;
    QVariantList params;
    for (qint64 code : codes) params << code;
    // The placeholders are made before Co_Code is prepended, so there is one mark for each code
    // and Co_Code binds the first "?".
    const QString marks = data::inList(params);
    params.prepend(Co_Code);
    // The rows are locked in ascending Code_It order, so two saves over overlapping lots take
    // their locks in the same order.
    data::lockRows(db, "Item_Mast", "Co_Code = ? AND Code_It IN (" + marks + ") ORDER BY Code_It",
                   params);
    // A lot with no Stok_Bal row has 0 pending through COALESCE. A code missing from Item_Mast is
    // simply absent from the map.
    db.each(
        "SELECT i.Code_It, i.It_Code, i.Code_Gard, i.Code_Grad, i.Invoice, i.Per_Chest, "
        "i.Category, g.Gard_Name, r.Grad_Name, COALESCE(b.Chest_In - b.Chest_Out, 0), "
        "i.PCo_Year, i.PVch_No FROM Item_Mast i "
        "LEFT JOIN Gard_Mast g ON g.Code_Gard = i.Code_Gard "
        "LEFT JOIN Grad_Mast r ON r.Code_Grad = i.Code_Grad "
        "LEFT JOIN Stok_Bal b ON b.Co_Code = i.Co_Code AND b.Code_It = i.Code_It "
        "WHERE i.Co_Code = ? AND i.Code_It IN (" +
            marks + ")",
        params, [&](const QSqlQuery& q) {
            Lot l;
            l.It_Code = data::text(q.value(1));
            l.Code_Gard = data::toInt(q.value(2));
            l.Code_Grad = data::toInt(q.value(3));
            l.Invoice = data::text(q.value(4));
            l.Per_Chest = Money::fromVariant(q.value(5));
            l.Category = q.value(6);
            l.Gard_Name = data::text(q.value(7));
            l.Grad_Name = data::text(q.value(8));
            l.pending = data::toInt(q.value(9));
            l.PCo_Year = data::text(q.value(10));
            l.PVch_No = data::toInt(q.value(11));
            lots[data::toInt(q.value(0))] = l;
        });
    return lots;
}

void fillFromLot(SalesLine& line, const Lot& lot) {
    line.It_Code = lot.It_Code;
    line.Code_Gard = lot.Code_Gard;
    line.Code_Grad = lot.Code_Grad;
    line.Invoice = lot.Invoice;
    // The kg per chest is rounded half-even to one decimal, the precision the line's cell shows.
    // Code_It, Pkg, Short, Rate and Pending on the line are left as they are.
    line.Per_Chest = lot.Per_Chest.roundHalfEven(1);
    line.Gard_Name = lot.Gard_Name;
    line.Grad_Name = lot.Grad_Name;
}

// Chests of the same lot on several lines add up. Lines of lot 7 with Pkg 3 and 2 give {7: 5}.
std::map<qint64, int> chestsByLot(const std::vector<SalesLine>& lines) {
    std::map<qint64, int> out;
    for (const SalesLine& l : lines)
        if (l.hasLot()) out[l.Code_It] += l.Pkg;
    return out;
}

std::set<qint64> lotCodes(const std::vector<SalesLine>& lines) {
    std::set<qint64> out;
    for (const SalesLine& l : lines)
        if (l.hasLot()) out.insert(l.Code_It);
    return out;
}

// The returned index maps each kept line to its place before filtering. [A, blank, B] gives [0,
// 2], which takeFromLots uses as `at` so refusals point at the right row.
std::vector<int> keepLinesWithLot(std::vector<SalesLine>& lines) {
    std::vector<int> index;
    std::vector<SalesLine> kept;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].hasLot()) {
            index.push_back(int(i));
            kept.push_back(lines[i]);
        }
    lines = kept;
    return index;
}

void refuseBelowZero(data::Database& db, int Co_Code, const std::set<qint64>& codes,
                     const std::function<data::Refusal(const QString&, qint64, qint64)>& refusal) {
    if (codes.empty()) return;
    QVariantList params;
    for (qint64 code : codes) params << code;
    const QString marks = data::inList(params);
    params.prepend(Co_Code);
    // The inner join drops lots with no Item_Mast row. "Below" is positive, the chests out beyond
    // those in.
    const auto below = db.rows(
        "SELECT b.Code_It, i.It_Code, b.Chest_Out - b.Chest_In AS Below FROM Stok_Bal b "
        "JOIN Item_Mast i ON i.Co_Code = b.Co_Code AND i.Code_It = b.Code_It "
        "WHERE b.Co_Code = ? AND b.Code_It IN (" +
            marks + ") AND b.Chest_Out > b.Chest_In ORDER BY i.It_Code",
        params);
    // Only the first lot in It_Code order is reported, even when several lots went below zero.
    if (below.empty()) return;
    const QSqlRecord& r = below.front();
    data::refuse(refusal(data::text(r.value("It_Code")), data::toInt(r.value("Below")),
                         data::toInt(r.value("Code_It"))));
}

// The checks run in this order and the first failure wins, so an empty garden is reported before a
// bad Pkg. A Pkg of zero or below is refused as empty before its range is tried.
std::optional<data::Refusal> checkLineFields(const SalesLine& l, int n) {
    namespace range = data::range;
    if (l.Gard_Name.trimmed().isEmpty())
        return data::Refusal::invalid("Garden Code Be Empty", "Garden", n);
    if (l.Grad_Name.trimmed().isEmpty())
        return data::Refusal::invalid("Grade Code Be Empty", "Grade", n);
    if (l.Invoice.trimmed().isEmpty())
        return data::Refusal::invalid("Invoice Be Empty", "Invoice", n);
    if (l.Pkg <= 0) return data::Refusal::invalid("Pkg Cannot Be Empty", "Pkg", n);
    if (auto e = data::outOfRange(l.Pkg, range::kChests, "Pkg", "Pkg", n)) return e;
    // The kg is rounded before the test, as fillFromLot stores it. A kg of 0.04 rounds to 0.0 and
    // is refused as empty.
    if (l.Per_Chest.roundHalfEven(1) <= Money())
        return data::Refusal::invalid("Kg Cannot Be Empty", "Kg", n);
    if (auto e = data::outOfRange(l.Per_Chest, range::kKg, "Kg", "Kg", n)) return e;
    if (auto e = data::outOfRange(l.Rate, range::kRate, "Rate", "Rate", n)) return e;
    return std::nullopt;
}

std::optional<data::Refusal> checkLines(const std::vector<SalesLine>& lines, bool priced) {
    if (lines.empty() || !lines.front().hasLot())
        return data::Refusal::invalid(" Atleast one Item must be entered ", "Item Code", 0);
    for (size_t i = 0; i < lines.size(); ++i) {
        const SalesLine& l = lines[i];
        if (!l.hasLot()) continue;
        // n is the line's place in `lines`, blank lines included, so it matches the row in the
        // window.
        const int n = int(i);
        if (auto e = checkLineFields(l, n)) return e;
        if (auto e = data::outOfRange(l.Short, data::range::kPurchaseShort, "Short", "Short", n))
            return e;
        if (!priced) continue;
        if (l.Rate <= Money()) return data::Refusal::invalid("Rate Cannot Be Empty", "Rate", n);
        // Net kg is the rounded kg per chest times Pkg, less the shortage. With 25.04 kg, 2 chests
        // and a shortage of 50.0, that is 25.0 × 2 − 50.0 = 0, which is refused.
        if (l.Per_Chest.roundHalfEven(1) * int64_t(l.Pkg) - l.Short <= Money())
            return data::Refusal::invalid("Net Kg Must Be More Than 0", "Short", n);
    }
    return std::nullopt;
}

// Shortage goes to one decimal and rate to two, both half-even. The kg is rounded only `withKg`.
void roundLines(std::vector<SalesLine>& lines, bool withKg) {
    for (SalesLine& l : lines) {
        l.Short = l.Short.roundHalfEven(1);
        l.Rate = l.Rate.roundHalfEven(2);
        if (withKg) l.Per_Chest = l.Per_Chest.roundHalfEven(1);
    }
}

StockLot stockLotFrom(const QSqlQuery& q) {
    StockLot l;
    l.Code_It = data::toInt(q.value(0));
    l.It_Code = data::text(q.value(1));
    l.Code_Gard = data::toInt(q.value(2));
    l.Gard_Name = data::text(q.value(3));
    l.Code_Grad = data::toInt(q.value(4));
    l.Grad_Name = data::text(q.value(5));
    l.Invoice = data::text(q.value(6));
    l.Per_Chest = Money::fromVariant(q.value(7));
    // Column 8 holds chests in and column 9 chests out. Pend_Qty and ShortQty are set by the
    // caller.
    l.Tot_Qty = int(data::toInt(q.value(8)));
    l.Tot_Sal_Qty = int(data::toInt(q.value(9)));
    return l;
}

std::vector<StockLot> lotsWithPending(data::Database& db, const QString& sql,
                                      const QVariantList& params,
                                      const std::map<qint64, int>& own) {
    std::vector<StockLot> out;
    db.each(sql, params, [&](const QSqlQuery& q) {
        StockLot l = stockLotFrom(q);
        const auto it = own.find(l.Code_It);
        // The edited voucher's own chests are taken off chests out, so they count as pending
        // again. With 10 in, 8 out and own 3, out becomes 5 and pending 5.
        if (it != own.end()) l.Tot_Sal_Qty -= it->second;
        l.Pend_Qty = l.Tot_Qty - l.Tot_Sal_Qty;
        l.ShortQty = Money::fromVariant(q.value(10));
        // Lots with nothing pending are left out, even after the voucher's own chests are given
        // back.
        if (l.Pend_Qty > 0) out.push_back(l);
    });
    return out;
}

std::vector<StockListEntry> listWithParty(data::Database& db, const QString& table,
                                          const QString& serialColumn, const QString& dateColumn,
                                          int Co_Code, const QString& Co_Year) {
    std::vector<StockListEntry> out;
    // %1 is the table, %2 the serial column and %3 the date column. The left join keeps vouchers
    // whose account is gone, with an empty name and city.
    db.each(QString("SELECT a.%2, a.Vch, a.%3, a.Code_Ac, b.Ac_Name, b.City, a.Tot_Amt "
                    "FROM %1 a LEFT JOIN Acct_Mast b ON b.Code_Ac = a.Code_Ac "
                    "WHERE a.Co_Code = ? AND a.Co_Year = ? ORDER BY a.Vch, a.%2")
                .arg(table, serialColumn, dateColumn),
            {Co_Code, Co_Year}, [&](const QSqlQuery& q) {
                StockListEntry e;
                e.serial = data::toInt(q.value(0));
                e.Vch = data::text(q.value(1));
                e.date = data::toDate(q.value(2));
                e.Code_Ac = data::toInt(q.value(3));
                e.Ac_Name = data::text(q.value(4));
                e.City = data::text(q.value(5));
                e.amount = Money::fromVariant(q.value(6));
                out.push_back(e);
            });
    return out;
}

void takeFromLots(std::vector<SalesLine>& lines, const std::vector<int>& at,
                  const std::map<qint64, Lot>& lots, std::map<qint64, qint64> left,
                  const LotRule& rule) {
    for (size_t i = 0; i < lines.size(); ++i) {
        SalesLine& l = lines[i];
        const auto lot = lots.find(l.Code_It);
        // `at` must hold one place for each line. A lot not read, or one the rule rejects, refuses
        // the save at that line's place.
        if (lot == lots.end() || !rule.fits(lot->second))
            data::refuse(rule.notFound, "Item Code", at[i]);
        fillFromLot(l, lot->second);
        if (rule.checkLine) rule.checkLine(l, at[i]);
        // `left` is a copy, so spending chests here leaves the caller's map unchanged. Pending
        // shows the chests left before this line takes its own. With 5 left and two lines of 3 for
        // the same lot, the first line shows 5 and leaves 2. The second shows 2 and is refused
        // through tooMany(code, 2).
        qint64& chests = left[l.Code_It];
        l.Pending = int(chests);
        if (l.Pkg > chests) data::refuse(rule.tooMany(l.It_Code, chests), "Pkg", at[i]);
        chests -= l.Pkg;
    }
}

std::map<qint64, qint64> pendingWithOwn(const std::map<qint64, Lot>& lots,
                                        const std::vector<SalesLine>* stored) {
    // With a null `stored` (an Add) the result is just each lot's pending. When editing, pending 2
    // with 3 chests on the stored lines gives 5.
    std::map<qint64, qint64> left;
    for (const auto& [code, lot] : lots) left[code] = lot.pending;
    if (stored)
        for (const auto& [code, chests] : chestsByLot(*stored)) left[code] += chests;
    return left;
}

void refuseTakenBelowZero(data::Database& db, int Co_Code, const std::vector<SalesLine>& lines) {
    // The shortfall and lot code are ignored. The text always names a pending of 0, and no line is
    // given to focus.
    refuseBelowZero(db, Co_Code, lotCodes(lines), [](const QString& itCode, qint64, qint64) {
        return data::Refusal::invalid(morethanPendingMessage(itCode, 0), "Pkg");
    });
}

}  // namespace stock
}  // namespace quill::vouchers
