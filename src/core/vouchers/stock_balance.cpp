/*
 * Compares each lot's kept stock balance in Stok_Bal with the balance its vouchers give, and can
 * rebuild the kept rows from the vouchers. Both sides are read into maps keyed by company and lot
 * code, so the comparison walks one map and looks up the other. A company code of 0 drops the
 * company filter from every query.
 */
#include "vouchers/stock_balance.h"

#include <map>

#include "data/dialect.h"
#include "data/stock_tables.h"

namespace quill::vouchers {

namespace {

using Key = std::pair<int, qint64>;

// Reads by position, so every query passed to read must return these six columns in this order.
LotBalance balanceFrom(const QSqlQuery& q) {
    LotBalance b;
    b.Co_Code = int(data::toInt(q.value(0)));
    b.Code_It = data::toInt(q.value(1));
    b.Chest_In = data::toInt(q.value(2));
    b.Chest_Out = data::toInt(q.value(3));
    b.Short_In = data::Money::fromVariant(q.value(4));
    b.Short_Out = data::Money::fromVariant(q.value(5));
    return b;
}

std::map<Key, LotBalance> read(data::Database& db, const QString& sql, const QVariantList& params) {
    std::map<Key, LotBalance> out;
    db.each(sql, params, [&](const QSqlQuery& q) {
        const LotBalance b = balanceFrom(q);
        // emplace keeps the first row when a company and lot repeat.
        out.emplace(Key{b.Co_Code, b.Code_It}, b);
    });
    return out;
}

const char* const kKeptColumns =
    "SELECT Co_Code, Code_It, Chest_In, Chest_Out, Short_In, Short_Out FROM Stok_Bal";

}  // namespace

std::optional<LotBalance> lotBalance(data::Database& db, int coCode, qint64 codeIt) {
    std::optional<LotBalance> out;
    db.each(QString(kKeptColumns) + " WHERE Co_Code = ? AND Code_It = ?", {coCode, codeIt},
            [&](const QSqlQuery& q) { out = balanceFrom(q); });
    return out;
}

std::vector<StockDifference> checkStockBalance(data::Database& db, int coCode) {
    const bool one = coCode != 0;
    const auto kept = read(db, QString(kKeptColumns) + (one ? " WHERE Co_Code = ?" : ""),
                           one ? QVariantList{coCode} : QVariantList{});
    const auto given = read(db, data::stockFromVouchersSql(one),
                            one ? data::stockFromVouchersParams(coCode) : QVariantList{});
    std::vector<StockDifference> out;
    // Lots the vouchers give come first, in key order, with kept missing when Stok_Bal has no row
    // for them; lots found only in Stok_Bal follow, with fromVouchers missing.
    for (const auto& [key, b] : given) {
        const auto k = kept.find(key);
        if (k == kept.end())
            out.push_back({std::nullopt, b});
        else if (!(k->second == b))
            out.push_back({k->second, b});
    }
    for (const auto& [key, b] : kept)
        if (!given.count(key)) out.push_back({b, std::nullopt});
    return out;
}

int rebuildStockBalance(data::Database& db, int coCode) {
    data::UnitOfWork work(db);
    // The check runs after the lock and inside the same transaction, so the count returned
    // describes the rows actually replaced. When nothing differs, nothing is deleted or inserted.
    data::lockTableForRebuild(db, "Stok_Bal");
    const int differing = int(checkStockBalance(db, coCode).size());
    if (differing == 0) return 0;
    const bool one = coCode != 0;
    db.exec(QString("DELETE FROM Stok_Bal") + (one ? " WHERE Co_Code = ?" : ""),
            one ? QVariantList{coCode} : QVariantList{});
    db.exec("INSERT INTO Stok_Bal (Co_Code, Code_It, Chest_In, Chest_Out, Short_In, Short_Out) " +
                data::stockFromVouchersSql(one),
            one ? data::stockFromVouchersParams(coCode) : QVariantList{});
    work.commit();
    return differing;
}

}  // namespace quill::vouchers
