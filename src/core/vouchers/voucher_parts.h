#pragma once

// What several voucher kinds share beyond the kernel: a stored header read back, the ledger and
// monthly rows they post, and the lots a voucher that brings chests in writes and keeps.

#include <QDate>
#include <QSqlRecord>
#include <QString>
#include <functional>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "app/login_info.h"
#include "data/database.h"
#include "data/input_ranges.h"
#include "data/money.h"
#include "data/table_columns.h"
#include "ledger/monthly_totals.h"
#include "ledger/posting.h"
#include "ledger/voucher_posting.h"
#include "vouchers/voucher_kernel.h"
#include "vouchers/voucher_kind.h"

namespace quill::vouchers {

// The header of the stored voucher with this serial (keyed by Co_Code, Co_Year and the serial),
// its key members set; nullopt when there is none.
template <class V>
std::optional<V> loadHeader(data::Database& db, const data::Table<V>& table, qint64 V::*serial,
                            int Co_Code, const QString& Co_Year, qint64 number) {
    const auto rows = db.rows(table.selectSql(), {Co_Code, Co_Year, number});
    if (rows.empty()) return std::nullopt;
    V v;
    v.Co_Code = Co_Code;
    v.Co_Year = Co_Year;
    v.*serial = number;
    table.read(rows.front(), v);
    return v;
}

// Refuses lines whose first is not `filled`; then `check(line, index)` of every filled line.
template <class Line, class Filled, class Check>
void checkFilledLines(const std::vector<Line>& lines, Filled filled, Check check) {
    if (lines.empty() || !std::invoke(filled, lines.front()))
        data::refuse(" Atleast one Item must be entered ", "MSF1", 0);
    for (int i = 0; i < int(lines.size()); ++i)
        if (std::invoke(filled, lines[size_t(i)])) check(lines[size_t(i)], i);
}

// The dispatch columns a trade voucher's header shares (purchase, sales bill, both returns):
// challan, transport, category, lorry receipt, due days and net amount.
template <class V>
void addDispatchColumns(std::vector<data::Column<V>>& c) {
    c.insert(c.end(),
             {data::column("Chl_No", &V::Chl_No), data::column("Chl_Date", &V::Chl_Date),
              data::column("Transport", &V::Transport), data::column("Category", &V::Category),
              data::column("Lr_No", &V::Lr_No), data::column("Lr_Date", &V::Lr_Date),
              data::column("Duedays", &V::Duedays), data::column("Net_Amt", &V::Net_Amt)});
}
// The other charges (Oth_Desc1, Oth_Amt1 ...): all descriptions first, or each with its amount.
template <class V>
void addChargeColumns(std::vector<data::Column<V>>& c, int count, bool paired) {
    auto desc = [](int i) {
        return data::Column<V>{
            QString("Oth_Desc%1").arg(i + 1),
            [i](const V& v) { return QVariant(v.Oth_Desc[size_t(i)]); },
            [i](V& v, const QVariant& x) { v.Oth_Desc[size_t(i)] = data::text(x); }};
    };
    auto amount = [](int i) {
        return data::Column<V>{
            QString("Oth_Amt%1").arg(i + 1),
            [i](const V& v) { return v.Oth_Amt[size_t(i)].toVariant(); },
            [i](V& v, const QVariant& x) { v.Oth_Amt[size_t(i)] = data::Money::fromVariant(x); }};
    };
    for (int i = 0; i < count; ++i) {
        c.push_back(desc(i));
        if (paired) c.push_back(amount(i));
    }
    if (!paired)
        for (int i = 0; i < count; ++i) c.push_back(amount(i));
}

// The shown number, challan, lorry receipt and transport of a trade voucher within their
// widths (8, 15, 20, 35), refused under the captions its window gives the first three.
template <class V>
std::optional<data::Refusal> badDispatchText(const V& v, const char* vch, const char* challan,
                                             const char* lorry) {
    for (const auto& [text, width, caption, field] :
         {std::tuple{v.Vch, 8, vch, "txt_Vch"}, std::tuple{v.Chl_No, 15, challan, "txt_Chl_No"},
          std::tuple{v.Lr_No, 20, lorry, "txt_Lr_No"},
          std::tuple{v.Transport, 35, "Transport", "txt_Transport"}})
        if (auto e = data::badText(text, width, caption, field)) return e;
    return std::nullopt;
}

// One stored line of a purchase or a sales bill: the lot, chests, shortage, rate and amount;
// its table keyed by Co_Code, Co_Year and `serialColumn`.
struct LotLineRow {
    int sr_no = 0;
    qint64 Code_It = 0;
    int Chest_Qty = 0;
    data::Money Short_Qty;
    data::Money Rate;
    data::Money Amount;
};
data::Table<LotLineRow> lotLineTable(const QString& table, const QString& serialColumn);

// The stored lines of a voucher with their lots, keyed by Co_Code, Co_Year and Vch_No, in
// `order`: d.Code_It, the detail table's `columns` (as d.), then the lot's Code_Gard,
// Code_Grad, Invoice and Per_Chest and the garden's and grade's short names and names.
QString linesWithLotsSql(const QString& table, const QString& columns, const QString& order);
// Those lines read: each line's lot, invoice, kg and grade (and its garden and names when the
// line keeps them), then `detail(line, record)` its own columns (the record's values 1 on).
template <class Line>
std::vector<Line> readLinesWithLots(data::Database& db, const QString& table,
                                    const QString& columns, const QString& order,
                                    const QVariantList& key,
                                    const std::function<void(Line&, const QSqlRecord&)>& detail) {
    std::vector<Line> out;
    for (const QSqlRecord& r : db.rows(linesWithLotsSql(table, columns, order), key)) {
        const int n = r.count() - 8;  // the lot's first column
        Line l;
        l.Code_It = data::toInt(r.value(0));
        l.Code_Grad = data::toInt(r.value(n + 1));
        l.Invoice = data::text(r.value(n + 2));
        l.Kg = data::Money::fromVariant(r.value(n + 3));
        l.Grad_Code = data::text(r.value(n + 6));
        if constexpr (requires { l.Gard_Code; }) {
            l.Code_Gard = data::toInt(r.value(n));
            l.Gard_Code = data::text(r.value(n + 4));
            l.Gard_Name = data::text(r.value(n + 5));
            l.Grad_Name = data::text(r.value(n + 7));
        }
        detail(l, r);
        out.push_back(l);
    }
    return out;
}

// The stored header with this serial and its lines with their lots in `V::*lines` (as
// readLinesWithLots reads them, `detail(voucher, line, record)` reading the line's own columns);
// nullopt when there is none.
template <class V, class Line>
std::optional<V> loadWithLots(data::Database& db, const data::Table<V>& header, qint64 V::*serial,
                              std::vector<Line> V::*lines, const QString& table,
                              const QString& columns, const QString& order, int Co_Code,
                              const QString& Co_Year, qint64 number,
                              const std::function<void(V&, Line&, const QSqlRecord&)>& detail) {
    auto v = loadHeader(db, header, serial, Co_Code, Co_Year, number);
    if (!v) return v;
    (*v).*lines = readLinesWithLots<Line>(db, table, columns, order, {Co_Code, Co_Year, number},
                                          [&](Line& l, const QSqlRecord& r) { detail(*v, l, r); });
    return v;
}

// A voucher's row in the ledger: its type, company, year, serial, number and date, the account,
// what it says, the amount, the side and the other account (P_Code). Description1 and Key are
// empty; the days and the bill are the caller's to set.
ledger::PostingRow voucherRow(int Type, int Co_Code, const QString& Co_Year, qint64 Vch_No,
                              const QString& Vch, const QDate& Vch_Date, qint64 Code_Ac,
                              const QString& description, data::Money amount, int sign,
                              qint64 contra);
// Posts `r` on the side `sign` and its mirror: the other account (P_Code) on the other side,
// against the first.
void postPair(ledger::VoucherPosting& posting, ledger::PostingRow r, int sign);
// A voucher's share of a monthly total row ("PU", "PR", "SL" ...).
ledger::MonthlyTotal monthlyRow(int Type, int Co_Code, const QString& Co_Year,
                                const QString& letters, qint64 Code_Ac, const QDate& Vch_Date,
                                int sign);
// The latest date of the other vouchers of `table` in the month of `date` that post to the
// same account (`accountColumn` = `account`); `also` adds a condition ("AND Tot_Amt <> 0").
QDate latestOtherInMonth(data::Database& db, const QString& table, const QString& serialColumn,
                         const QString& accountColumn, int Co_Code, const QString& Co_Year,
                         qint64 account, const QDate& date, qint64 except,
                         const QString& also = QString());

// Whether the voucher of `table` that a return's challan names (its shown number) exists: in
// the year at hand first (by its index), then in any. An empty challan names none and passes.
bool challanFound(data::Database& db, const QString& table, int Co_Code, const QString& Co_Year,
                  const QString& Chl_No);
// Whether a line of the stored voucher `serial` of `table` (keyed by Co_Code, Co_Year and
// `serialColumn`) takes a lot whose consignment an account sale has closed.
bool closedLotsOn(data::Database& db, const QString& table, const QString& serialColumn,
                  const app::LoginInfo& login, qint64 serial);
// Whether an account exists (a code of 0 or less never does).
bool accountExists(data::Database& db, qint64 code);

// The accounts a new lot's sales and purchases go to: the purchase account of parameter 11,
// the sales account of `salesParameter` (12 for a purchase, 10 for a consignment).
struct LotAccounts {
    qint64 Sl_Code = 0;
    qint64 Pr_Code = 0;
};
LotAccounts lotAccounts(data::Database& db, int salesParameter);

// The invoice, chests and kg typed on line `row` of a voucher that brings lots in: present and
// within their ranges, refused on their column in that order.
void checkNewLotLine(const QString& Invoice, int Pkg, const data::Money& Kg, int row);

// A line that brings a lot in (a purchase line, a consignment row): its place on the form, its
// lot, the chests it gives and the lot's shown code. A line that no longer counts (its garden
// or grade cleared) has no place (-1) but may still name its stored lot.
struct LotInLine {
    int line = -1;
    qint64 Code_It = 0;
    int chests = 0;
    QString code;
};
// On Change: a stored lot that a line still holds may not fall below the chests already taken
// out of it (checkChestsKept); a removed line's lot gives none. Refuses on the line's
// `pkgField`, or on `linesField` when no line holds the lot any more.
void checkStoredLotsKept(data::Database& db, int Co_Code, const std::vector<LotInLine>& lines,
                         const std::vector<LotInLine>& stored, const QString& pkgField,
                         const QString& linesField);
// Writes each line's lot: a lot of the stored voucher (`own`) that a line holds is rewritten
// under its code, the other lines get new lots (one block of codes), whose codes go into the
// lines (`lots[k].second`).
void writeLotsOfLines(data::Database& db, int Co_Code, std::set<qint64> own,
                      const std::vector<std::pair<NewLot, qint64*>>& lots);
// The stored lots no line keeps go. With `keepUsed` a lot that another row still names stays.
void dropRemovedLots(data::Database& db, int Co_Code, const std::vector<LotInLine>& stored,
                     const std::set<qint64>& kept, bool keepUsed);
// Deletes the lots of a deleted voucher's lines.
void deleteLotsOf(data::Database& db, int Co_Code, const std::vector<LotInLine>& stored);

// The steps of a kind whose lines bring lots in (purchase, consignment). `lotsOf(v)` names the
// lines' lots. writeLines: the lots of `newLots(s, v)` (each counted line's lot and where its
// code goes) through writeLotsOfLines, the lines by `writeRows`, then (step `removed`) the
// stored lots no line keeps go: with `keepUsed` (the purchase) a lot that any line or another
// row still names stays. deleteLines: the rows of `lineTable` and the lines' lots. A delete a
// foreign key refuses says "You Can`t Delete This Record"; another failure names its step.
template <class V>
void bringsLotsIn(VoucherKind<V>& k, std::vector<LotInLine> (*lotsOf)(const V&),
                  std::vector<std::pair<NewLot, qint64*>> (*newLots)(VoucherStep<V>&, V&),
                  void (*writeRows)(VoucherStep<V>&, const V&), const QString& lineTable,
                  bool keepUsed, const QString& removed) {
    using Step = VoucherStep<V>;
    k.writeLines = [=](Step& s, V& v) {
        s.what = "Writing the lots";
        std::set<qint64> own, kept;
        if (s.stored)
            for (const LotInLine& l : lotsOf(*s.stored)) own.insert(l.Code_It);
        own.erase(0);
        writeLotsOfLines(s.db, v.Co_Code, own, newLots(s, v));
        writeRows(s, v);
        s.what = removed;
        for (const LotInLine& l : lotsOf(v))
            if (l.Code_It != 0 && (keepUsed || l.line >= 0)) kept.insert(l.Code_It);
        if (s.stored) dropRemovedLots(s.db, v.Co_Code, lotsOf(*s.stored), kept, keepUsed);
    };
    k.deleteLines = [=](Step& s, const V& old) {
        s.db.exec("DELETE FROM " + lineTable + " WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ?",
                  {old.Co_Code, old.Co_Year, old.Vch_No});
        s.what = "Deleting the lots";
        deleteLotsOf(s.db, old.Co_Code, lotsOf(old));
    };
    k.failure = [](const Step& s, const data::DbError& e) {
        if (s.deleting() && e.kind() == data::DbError::Kind::ForeignKey)
            return data::Refusal::of(data::Refusal::Kind::Referenced, kCantDelete);
        return failedStep(s.what, e);
    };
}

}  // namespace quill::vouchers
