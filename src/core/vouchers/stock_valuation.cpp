#include "vouchers/stock_valuation.h"

#include <QStringList>

#include "data/stock_tables.h"

namespace quill::vouchers {

using data::Money;

namespace {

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

StockValuation valueStock(data::Database& db, int company, const QDate& asOf, StockRate rate) {
    QVariantList params;
    const QString sql = movementsSql(company, data::dateValue(asOf), params);

    StockValuation out;
    __int128 exact = 0;  // sum of kg x rate in raw units squared, rounded once at the end
    db.each(sql, params, [&](const QSqlQuery& q) {
        StockValuationLot lot;
        lot.Code_It = q.value(0).toLongLong();
        lot.It_Code = data::text(q.value(1));
        const Money perChest = Money::fromVariant(q.value(2));
        const Money master = Money::fromVariant(q.value(3));
        const Money effective = Money::fromVariant(q.value(4));
        lot.chests = q.value(5).toLongLong();
        const Money shortKg = Money::fromVariant(q.value(6));
        lot.kg = perChest * lot.chests - (shortKg > Money() ? shortKg : Money());
        switch (rate) {
            case StockRate::Effective:
                lot.rate = effective;
                break;
            case StockRate::Master:
                lot.rate = master;
                break;
            case StockRate::MasterElseEffective:
                lot.rate = master.isZero() ? effective : master;
                break;
        }
        lot.value = Money::product(lot.kg, lot.rate, 2);
        exact += __int128(lot.kg.raw()) * lot.rate.raw();
        out.lots.push_back(lot);
        if (lot.rate.isZero()) out.withoutRate.push_back(lot);
    });

    // Round the exact sum half-even to 2 decimals: raw^2 units are 10^-8.
    const __int128 unit = __int128(Money::kScale) * 100;  // 10^-8 -> 10^-2
    __int128 q = exact / unit, r = exact % unit;
    if (r < 0) r = -r;
    const __int128 twice = r * 2;
    if (twice > unit || (twice == unit && (q % 2) != 0)) q += exact < 0 ? -1 : 1;
    const __int128 raw = q * 100;  // 10^-2 -> raw 10^-4
    if (raw > INT64_MAX || raw < INT64_MIN) throw data::MoneyOverflow();
    out.value = Money::fromRaw(int64_t(raw));
    return out;
}

}  // namespace quill::vouchers
