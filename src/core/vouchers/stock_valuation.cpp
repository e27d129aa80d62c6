#include "vouchers/stock_valuation.h"

#include <QStringList>
#include <atomic>
#include <optional>

#include "data/stock_tables.h"

namespace quill::vouchers {

using data::Money;

namespace {

std::atomic<quint64> g_valuations{0};
std::atomic<quint64> g_fresh{0};

// Books of schema 15 on keep valued closing stock (see data/kept_stock.h).
bool keptStockKept(data::Database& db) { return db.tableExists("Kept_Stock"); }

// Signed chests and shortage kg of every lot of one company up to a date, summed per lot
// (Co_Code, Code_It, c, s), from the opening lots of the item master and every stock table;
// the parameters to bind go to `params`. A table that names no date column counts all its rows.
// With `lots`, only those lots (each table searched by its index of lots), the list padded to
// `listLength` entries with lots that cannot be.
QString lotSumsSql(int company, const QVariant& date, QVariantList& params,
                   const std::vector<qint64>* lots = nullptr, size_t listLength = 0) {
    QStringList parts;
    parts << "SELECT Co_Code, Code_It, COALESCE(Op_Chest, 0) AS c, COALESCE(OP_Short, 0) AS s "
             "FROM Item_Mast WHERE Co_Code = ? AND Flag = 0 AND (PVch_Date IS NULL OR "
             "PVch_Date <= ?)";
    params << company << date;
    for (const data::StockTable& t : data::stockTables()) {
        const QString sign = t.sign > 0 ? QString() : QString("-");
        QString from = t.table + " d";
        if (!t.header.isEmpty())
            from += " JOIN " + t.header +
                    " h ON h.Co_Code = d.Co_Code AND h.Co_Year = " + "d.Co_Year AND h." + t.number +
                    " = d." + t.number;
        QString where = " WHERE d.Co_Code = ?";
        params << company;
        if (!t.date.isEmpty()) {
            const QString dated = (t.header.isEmpty() ? "d." : "h.") + t.date;
            where += " AND (" + dated + " IS NULL OR " + dated + " <= ?)";
            params << date;
        }
        parts << "SELECT d.Co_Code, d.Code_It, " + sign + "COALESCE(d." + t.chests + ", 0), " +
                     sign + "COALESCE(d." + t.shortKg + ", 0) FROM " + from + where;
    }
    QString only;
    if (lots) {
        // Each part of the union is narrowed by the list (both engines push it down).
        QStringList list;
        for (size_t i = 0; i < qMax(listLength, lots->size()); ++i) {
            list << QStringLiteral("?");
            params << (i < lots->size() ? (*lots)[i] : qint64(-1));
        }
        only = " WHERE u.Code_It IN (" + list.join(", ") + ")";
    }
    return "SELECT Co_Code, Code_It, SUM(c) AS c, SUM(s) AS s FROM (" + parts.join(" UNION ALL ") +
           ") u" + only + " GROUP BY Co_Code, Code_It";
}

// The lots in hand with what values them, by Code_It: Code_It, It_Code, Per_Chest, Rate,
// Eff_Srate, chests, shortage kg.
QString movementsSql(int company, const QVariant& date, QVariantList& params) {
    return "SELECT i.Code_It, i.It_Code, i.Per_Chest, i.Rate, i.Eff_Srate, "
           "CAST(m.c AS BIGINT), CAST(m.s AS BIGINT) FROM (" +
           lotSumsSql(company, date, params) +
           ") m JOIN Item_Mast i ON i.Co_Code = m.Co_Code AND "
           "i.Code_It = m.Code_It WHERE m.c <> 0 ORDER BY i.Code_It";
}

// The same from a kept valuation that is still valid (no rows when there is none).
const QString kKeptSql = QStringLiteral(
    "SELECT i.Code_It, i.It_Code, i.Per_Chest, i.Rate, i.Eff_Srate, l.Chests, l.Short_Kg "
    "FROM Kept_Stock k JOIN Kept_Stock_Lot l ON l.Co_Code = k.Co_Code AND l.As_On = k.As_On "
    "JOIN Item_Mast i ON i.Co_Code = l.Co_Code AND i.Code_It = l.Code_It "
    "WHERE k.Co_Code = ? AND k.As_On = ? AND k.Valid = 1 ORDER BY l.Code_It");

const QString kKeptThereSql =
    QStringLiteral("SELECT 1 FROM Kept_Stock WHERE Co_Code = ? AND As_On = ? AND Valid = 1");

// Kept valuations of a company beyond this many (the oldest kept first) are dropped.
constexpr int kKeptPerCompany = 6;

void addLot(StockValuation& out, const QSqlQuery& q, StockRate rate) {
    StockValuationLot lot;
    lot.Code_It = q.value(0).toLongLong();
    lot.It_Code = data::text(q.value(1));
    lot.chests = q.value(5).toLongLong();
    lot.kg = lotKg(Money::fromVariant(q.value(2)), lot.chests, Money::fromVariant(q.value(6)));
    lot.rate = lotRate(Money::fromVariant(q.value(3)), Money::fromVariant(q.value(4)), rate);
    lot.value = lotValue(lot.kg, lot.rate);
    out.value += lot.value;
    out.lots.push_back(lot);
    if (lot.rate.isZero()) out.withoutRate.push_back(lot);
}

// Reads the kept valuation of the date when there is a valid one.
std::optional<StockValuation> readKept(data::Database& db, const QVariantList& key,
                                       StockRate rate) {
    StockValuation out;
    db.each(kKeptSql, key, [&](const QSqlQuery& q) { addLot(out, q, rate); });
    if (out.lots.empty() && !db.exists(kKeptThereSql, key)) return std::nullopt;
    return out;
}

// Sums the lots and keeps them, then reads them back, in one transaction that first takes the
// company's row of Kept_Stock_Gen: a stock change of another connection takes that row before
// it marks the kept valuations, so it either waits for this keep and then marks it, or is
// committed before the sums are read. Throws DbError when the books cannot be written.
StockValuation keep(data::Database& db, int company, const QVariant& date, StockRate rate) {
    const QVariantList key{company, date};
    data::UnitOfWork work(db);
    db.exec(
        "INSERT INTO Kept_Stock_Gen (Co_Code, Gen) VALUES (?, 0) ON CONFLICT (Co_Code) DO "
        "UPDATE SET Gen = Kept_Stock_Gen.Gen",
        {company});
    if (auto kept = readKept(db, key, rate)) {  // another workstation kept it meanwhile
        work.commit();
        return *kept;
    }
    // Valuations no longer valid, and the oldest beyond the few kept, go with their lots.
    QVariantList dropped;
    int valid = 0;
    for (const QSqlRecord& r : db.rows("SELECT As_On, Valid FROM Kept_Stock WHERE Co_Code = ? "
                                       "ORDER BY Kept_No DESC",
                                       {company})) {
        if (data::toInt(r.value(1)) == 1 && ++valid < kKeptPerCompany) continue;
        dropped << r.value(0);
    }
    dropped << date;
    for (const QVariant& asOn : dropped) {
        db.exec("DELETE FROM Kept_Stock_Lot WHERE Co_Code = ? AND As_On = ?", {company, asOn});
        db.exec("DELETE FROM Kept_Stock WHERE Co_Code = ? AND As_On = ?", {company, asOn});
    }
    QVariantList params{company, date};
    db.exec(
        "INSERT INTO Kept_Stock_Lot (Co_Code, As_On, Code_It, Chests, Short_Kg) "
        "SELECT ?, ?, Code_It, CAST(c AS BIGINT), CAST(s AS BIGINT) FROM (" +
            lotSumsSql(company, date, params) + ") m WHERE m.c <> 0",
        params);
    db.exec(
        "INSERT INTO Kept_Stock (Co_Code, As_On, Valid, Kept_No) SELECT ?, ?, 1, COALESCE(MAX("
        "Kept_No), 0) + 1 FROM Kept_Stock WHERE Co_Code = ?",
        {company, date, company});
    auto kept = readKept(db, key, rate);
    work.commit();
    return *kept;
}

}  // namespace

Money lotRate(Money master, Money effective, StockRate rate) {
    switch (rate) {
        case StockRate::Effective:
            return effective;
        case StockRate::Master:
            return master;
        case StockRate::MasterElseEffective:
            break;
    }
    return master.isZero() ? effective : master;
}

Money lotKg(Money perChest, qint64 chests, Money shortKg) {
    return perChest * chests - (shortKg > Money() ? shortKg : Money());
}

Money lotValue(Money kg, Money rate) { return Money::product(kg, rate, 2); }

StockRate stockRateOf(const QString& choice) {
    const QString c = choice.trimmed();
    if (c.startsWith(QLatin1Char('E'), Qt::CaseInsensitive)) return StockRate::Effective;
    if (c.startsWith(QLatin1Char('M'), Qt::CaseInsensitive)) return StockRate::Master;
    return StockRate::MasterElseEffective;
}

bool stockValuationKept(data::Database& db, int company, const QDate& asOf) {
    return asOf.isValid() && keptStockKept(db) &&
           db.exists(kKeptThereSql, {company, data::dateValue(asOf)});
}

std::map<qint64, LotInHand> lotsInHand(data::Database& db, int company, const QDate& asOf,
                                       const std::vector<qint64>& lots, size_t listLength) {
    std::map<qint64, LotInHand> out;
    if (lots.empty()) return out;
    QVariantList params;
    const QString sql = "SELECT Code_It, CAST(c AS BIGINT), CAST(s AS BIGINT) FROM (" +
                        lotSumsSql(company, data::dateValue(asOf), params, &lots, listLength) +
                        ") m WHERE m.c <> 0";
    db.read(sql, params, [&](const data::Row& row) {
        out.emplace(row.integer(0), LotInHand{row.integer(1), row.money(2)});
    });
    return out;
}

quint64 stockValuationCount() { return g_valuations.load(); }

quint64 freshStockValuationCount() { return g_fresh.load(); }

StockValuation valueStock(data::Database& db, int company, const QDate& asOf, StockRate rate) {
    ++g_valuations;
    const QVariant date = data::dateValue(asOf);
    if (asOf.isValid() && keptStockKept(db)) {
        if (auto kept = readKept(db, {company, date}, rate)) return *kept;
        try {
            auto kept = keep(db, company, date, rate);
            ++g_fresh;
            return kept;
        } catch (const data::DbError&) {
            // Books that cannot be written now (read only, busy) are valued without keeping.
        }
    }
    ++g_fresh;
    QVariantList params;
    const QString sql = movementsSql(company, date, params);
    StockValuation out;
    db.each(sql, params, [&](const QSqlQuery& q) { addLot(out, q, rate); });
    return out;
}

}  // namespace quill::vouchers
