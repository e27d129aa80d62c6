#pragma once

// What the stock vouchers' stores share: their detail tables, the lots of their lines read
// afresh, and the guards that keep every lot's chests at zero or above.

#include <QVariant>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "data/database.h"
#include "data/money.h"
#include "data/refusal.h"
#include "vouchers/sales_bill.h"
#include "vouchers/stock_vouchers.h"
#include "vouchers/voucher_kind.h"
#include "vouchers/voucher_parts.h"

namespace quill::vouchers {
class ShownNumber;
}

namespace quill::vouchers::stock {

// On Add, the serial a stock voucher's header is written under: `serial` (or `next()` when it
// is not given) or the first free one after it, in `table` keyed by Co_Code, Co_Year and
// `serialColumn`. `insert(serial)` writes the header under a serial and says whether it was
// free; when the shown number clashed instead, `number` claims it again into `vch`. Returns
// the serial first tried (for the notice when it moved) and sets `serial` to the one written.
qint64 insertUnderFreeSerial(data::Database& db, const QString& table, const QString& serialColumn,
                             int Co_Code, const QString& Co_Year, qint64& serial,
                             const std::function<qint64()>& next,
                             const std::function<bool(qint64)>& insert, ShownNumber& number,
                             QString& vch);

// The rows of a detail table (Sales_Return_Detl, Purchase_Return_Detl, Stok_Aduj_Detl) of one
// voucher, keyed by Co_Code, Co_Year and `serialColumn`.
void writeLines(data::Database& db, const QString& table, const QString& serialColumn,
                const QVariantList& key, const std::vector<SalesLine>& lines,
                const std::vector<data::Money>& amounts);
void deleteLines(data::Database& db, const QString& table, const QString& serialColumn,
                 const QVariantList& key);
// The lines with their lots' codes, names, invoice and kg.
std::vector<SalesLine> loadLines(data::Database& db, const QString& table,
                                 const QString& serialColumn, const QVariantList& key);

// A lot as it stands now.
struct Lot {
    QString It_Code, Invoice, Gard_Name, Grad_Name, PCo_Year;
    qint64 Code_Gard = 0, Code_Grad = 0, PVch_No = 0;
    data::Money Per_Chest;
    QVariant Category;
    qint64 pending = 0;  // chests in - chests out (Stok_Bal)
    bool consigned() const { return !Category.isNull() && Category.toInt() == 0; }
};
// The lots of `codes` in the company, locked against other saves (ascending order).
std::map<qint64, Lot> readLots(data::Database& db, int Co_Code, const std::set<qint64>& codes);

// Copies the lot's codes, names, invoice and kg into the line.
void fillFromLot(SalesLine& line, const Lot& lot);

// The chests of each lot on the lines.
std::map<qint64, int> chestsByLot(const std::vector<SalesLine>& lines);
std::set<qint64> lotCodes(const std::vector<SalesLine>& lines);

// Keeps the lines that have a lot; returns each kept line's place on the voucher.
std::vector<int> keepLinesWithLot(std::vector<SalesLine>& lines);

// After a voucher's lines are written: refuses (data::Refused, the transaction rolls back)
// when one of the lots has more chests gone out than in. `message(itCode, below)` gives the
// text; `line(code)` the line to focus (-1 for none).
void refuseBelowZero(
    data::Database& db, int Co_Code, const std::set<qint64>& codes,
    const std::function<data::Refusal(const QString& itCode, qint64 below, qint64 code)>& refusal);

// The line's checks common to the three vouchers: garden, grade, invoice, Pkg, Kg.
std::optional<data::Refusal> checkLineFields(const SalesLine& l, int n);
// The lines of a return or a damage: at least one, each by checkLineFields and its shortage in
// range; a `priced` line (the returns) needs a rate and some net kg.
std::optional<data::Refusal> checkLines(const std::vector<SalesLine>& lines, bool priced);
// The lines' figures at the precision their cells show (the kg only `withKg`).
void roundLines(std::vector<SalesLine>& lines, bool withKg = true);

// A lot as the item lookups list it, from a row whose columns are Code_It, It_Code, Code_Gard,
// Gard_Name, Code_Grad, Grad_Name, Invoice, Per_Chest, chests in and chests out.
StockLot stockLotFrom(const QSqlQuery& q);
// The lots of `sql` (those columns and the shortage left) with chests pending, the chests of
// the voucher being changed (`own`) given back.
std::vector<StockLot> lotsWithPending(data::Database& db, const QString& sql,
                                      const QVariantList& params, const std::map<qint64, int>& own);

// The vouchers of a year of a table with a party (serial, Vch, date, Code_Ac, Tot_Amt),
// ordered by number, as the windows browse them.
std::vector<StockListEntry> listWithParty(data::Database& db, const QString& table,
                                          const QString& serialColumn, const QString& dateColumn,
                                          int Co_Code, const QString& Co_Year);

// How a stock voucher's lines take their lots: which lots a line may take, the refusal of one
// it may not, the line's own checks once its lot's fields are in, and the refusal of more
// chests than are left.
struct LotRule {
    std::function<bool(const Lot&)> fits;
    QString notFound = QStringLiteral("Item Not Found In Pending Items");
    std::function<void(const SalesLine&, int at)> checkLine;
    std::function<QString(const QString& itCode, qint64 left)> tooMany = [](const QString& itCode,
                                                                            qint64 left) {
        return morethanPendingMessage(itCode, int(std::max<qint64>(left, 0)));
    };
};
// Fills each line from its lot (of `lots`, read by readLots) and takes its chests out of `left`
// (each lot's chests the voucher may take), refusing at the line's place `at`; `tooMany` is
// told the chests left as they are (below zero too).
void takeFromLots(std::vector<SalesLine>& lines, const std::vector<int>& at,
                  const std::map<qint64, Lot>& lots, std::map<qint64, qint64> left,
                  const LotRule& rule);
// Each lot's pending chests, with what the stored voucher's lines took given back.
std::map<qint64, qint64> pendingWithOwn(const std::map<qint64, Lot>& lots,
                                        const std::vector<SalesLine>* stored);
// takeFromLots over the lines' lots (readLots) from each lot's pending chests, what the stored
// voucher took given back.
template <class V, class F>
void takePending(VoucherStep<V, F>& s, V& v, const LotRule& rule) {
    const std::map<qint64, Lot> lots = readLots(s.db, s.login.Co_Code, lotCodes(v.lines));
    takeFromLots(v.lines, s.lineAt, lots,
                 pendingWithOwn(lots, s.stored ? &s.stored->lines : nullptr), rule);
}
// Refuses a save whose lots went below zero: "Lot <code>: Pkg Cannot Be More Than Pending (0)".
void refuseTakenBelowZero(data::Database& db, int Co_Code, const std::vector<SalesLine>& lines);

// The amount of each line of a voucher's totals.
template <class LineTotals>
std::vector<data::Money> amountsOf(const std::vector<LineTotals>& lines) {
    std::vector<data::Money> out;
    for (const LineTotals& t : lines) out.push_back(t.amount);
    return out;
}

// The stored voucher of a serial: its header (loadHeader) and its lines from `lineTable`.
template <class V>
std::optional<V> loadWithLines(data::Database& db, const data::Table<V>& header, qint64 V::*serial,
                               const QString& lineTable, int Co_Code, const QString& Co_Year,
                               qint64 number) {
    auto v = loadHeader(db, header, serial, Co_Code, Co_Year, number);
    if (v) v->lines = loadLines(db, lineTable, header.keys().back(), {Co_Code, Co_Year, number});
    return v;
}

// A stock voucher's kind: its header (keyed by Co_Code, Co_Year and its serial), its lines in
// `lineTable` under the same key, written at the amounts `totals(v).lines` gives and deleted
// with the voucher; an amount beyond the money range is refused on "Item Code".
template <class V, class F, class Totals>
VoucherKind<V, F> stockKind(const data::Table<V>& header, qint64 V::*serial,
                            std::optional<V> (*load)(data::Database&, int, const QString&, qint64),
                            const QString& lineTable, Totals (*totals)(const V&)) {
    VoucherKind<V, F> k;
    k.headed(header, serial, &V::Vch, load);
    k.overflowField = "Item Code";
    const QString column = k.serialColumn;
    k.writeLines = [=](VoucherStep<V, F>& s, const V& v) {
        writeLines(s.db, lineTable, column, {v.Co_Code, v.Co_Year, v.*serial}, v.lines,
                   amountsOf(totals(v).lines));
    };
    k.deleteLines = [=](VoucherStep<V, F>& s, const V& stored) {
        deleteLines(s.db, lineTable, column, {stored.Co_Code, stored.Co_Year, stored.*serial});
    };
    return k;
}

// A stock voucher's save through the kernel, as the windows are handed it.
template <class V, class F>
StockSaveResult saveStockVoucher(data::Database& db, const app::LoginInfo& login,
                                 const VoucherKind<V, F>& kind, StockMode mode, const V& v,
                                 const QString& proposedVch) {
    const VoucherOutcome<V, F> out = runVoucher(db, login, kind, addOrChange(mode), v, proposedVch);
    if (!out.ok()) return {out.error, 0, QString(), {}};
    return {std::nullopt, out.saved.*kind.serial, out.saved.*kind.vch, out.notices};
}
template <class V, class F>
std::optional<data::Refusal> deleteStockVoucher(data::Database& db, const app::LoginInfo& login,
                                                const VoucherKind<V, F>& kind, qint64 serial) {
    return deleteVoucher(db, login, kind, serial);
}

}  // namespace quill::vouchers::stock
