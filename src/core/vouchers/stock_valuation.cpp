#include "vouchers/stock_valuation.h"

#include <QStringList>
#include <atomic>

#include "data/stock_tables.h"

namespace quill::vouchers {

using data::Money;

namespace {

std::atomic<quint64> g_valuations{0};

// Signed chests and shortage kg of every lot of one company up to a date, from the opening lots
// of the item master and every stock table; the parameters to bind go to `params`. A table
// that names no date column counts all its rows.
QString movementsSql(int company, const QVariant& date, QVariantList& params) {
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
    return "SELECT i.Code_It, i.It_Code, i.Per_Chest, i.Rate, i.Eff_Srate, "
           "CAST(m.c AS BIGINT), CAST(m.s AS BIGINT) FROM (SELECT Co_Code, Code_It, SUM(c) AS c, "
           "SUM(s) AS s FROM (" +
           parts.join(" UNION ALL ") +
           ") u GROUP BY Co_Code, Code_It) m JOIN Item_Mast i ON i.Co_Code = m.Co_Code AND "
           "i.Code_It = m.Code_It WHERE m.c <> 0 ORDER BY i.Code_It";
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

quint64 stockValuationCount() { return g_valuations.load(); }

StockValuation valueStock(data::Database& db, int company, const QDate& asOf, StockRate rate) {
    ++g_valuations;
    QVariantList params;
    const QString sql = movementsSql(company, data::dateValue(asOf), params);

    StockValuation out;
    db.each(sql, params, [&](const QSqlQuery& q) {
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
    });
    return out;
}

}  // namespace quill::vouchers
