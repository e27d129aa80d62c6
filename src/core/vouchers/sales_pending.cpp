#include "vouchers/sales_pending.h"

#include <QSqlRecord>
#include <map>

namespace quill::vouchers {

using data::Money;

namespace {

struct Adjustment {
    int chests = 0;
    Money shortKg;
};

std::map<qint64, Adjustment> adjustments(const BillInHand& bill) {
    std::map<qint64, Adjustment> out;
    for (const LotTaken& t : bill.onBill) {
        out[t.Code_It].chests += t.chests;
        out[t.Code_It].shortKg += t.shortKg;
    }
    for (const LotTaken& t : bill.storedBill) {
        out[t.Code_It].chests -= t.chests;
        out[t.Code_It].shortKg -= t.shortKg;
    }
    return out;
}

QString categoryCondition(SalesCategory category) {
    return category == SalesCategory::Consignment ? " AND i.Category = 0" : " AND i.Category <> 0";
}

// A row of the pending-lot query, read by position.
PendingLot lotFrom(const QSqlQuery& q) {
    PendingLot lot;
    lot.Co_Code = int(data::toInt(q.value(0)));
    lot.Code_It = data::toInt(q.value(1));
    lot.It_Code = data::text(q.value(2));
    lot.Code_Gard = data::toInt(q.value(3));
    lot.Gard_Code = data::text(q.value(4));
    lot.Gard_Name = data::text(q.value(5));
    lot.Code_Grad = data::toInt(q.value(6));
    lot.Grad_Code = data::text(q.value(7));
    lot.Grad_Name = data::text(q.value(8));
    lot.Invoice = data::text(q.value(9));
    lot.Per_Chest = Money::fromVariant(q.value(10));
    lot.Tot_Qty = int(data::toInt(q.value(11)));
    lot.Tot_Sal_Qty = int(data::toInt(q.value(12)));
    lot.ShortQty = Money::fromVariant(q.value(13));
    return lot;
}

// Which lots the query reads: all of a company, or one by its shown code or its code.
struct LotFilter {
    const QString* itCode = nullptr;
    std::optional<qint64> codeIt;
};

// The pending-lot query. Lots sold out in the database are read as well when the stored bill
// gives chests back to them. One lot is found through the index of its code (without regard to
// case) or its key.
std::vector<PendingLot> queryLots(data::Database& db, int coCode, SalesCategory category,
                                  const BillInHand& bill, const LotFilter& filter) {
    const auto adjust = adjustments(bill);
    QString sql =
        "SELECT i.Co_Code, i.Code_It, i.It_Code, i.Code_Gard, a.Gard_Code, a.Gard_Name, "
        "i.Code_Grad, b.Grad_Code, b.Grad_Name, i.Invoice, i.Per_Chest, p.Tot_Qty, "
        "p.Tot_Sal_Qty, p.ShortQty "
        "FROM Item_Mast i "
        "JOIN Pending_Item p ON p.Co_Code = i.Co_Code AND p.Code_It = i.Code_It "
        "JOIN Gard_Mast a ON a.Code_Gard = i.Code_Gard "
        "JOIN Grad_Mast b ON b.Code_Grad = i.Code_Grad "
        "WHERE i.Co_Code = ?" +
        categoryCondition(category);
    QVariantList params{coCode};
    if (filter.itCode) {
        sql += " AND UPPER(i.It_Code) = UPPER(?)";
        params << filter.itCode->trimmed();
    }
    if (filter.codeIt) {
        sql += " AND i.Code_It = ?";
        params << *filter.codeIt;
    }
    QStringList givenBack;
    for (const LotTaken& t : bill.storedBill) {
        givenBack << "?";
        params << t.Code_It;
    }
    sql += givenBack.isEmpty()
               ? QString(" AND p.Tot_Qty > p.Tot_Sal_Qty")
               : " AND (p.Tot_Qty > p.Tot_Sal_Qty OR p.Code_It IN (" + givenBack.join(", ") + "))";
    sql += " ORDER BY i.It_Code, i.Code_It";

    std::vector<PendingLot> out;
    db.each(sql, params, [&](const QSqlQuery& q) {
        PendingLot lot = lotFrom(q);
        if (auto it = adjust.find(lot.Code_It); it != adjust.end()) {
            lot.Tot_Sal_Qty += it->second.chests;
            lot.ShortQty -= it->second.shortKg;
        }
        lot.Pend_Qty = lot.Tot_Qty - lot.Tot_Sal_Qty;
        if (lot.Pend_Qty > 0) out.push_back(lot);
    });
    return out;
}

}  // namespace

SalesLine PendingLot::toLine() const {
    SalesLine line;
    line.Code_It = Code_It;
    line.It_Code = It_Code;
    line.Code_Gard = Code_Gard;
    line.Code_Grad = Code_Grad;
    line.Gard_Name = Gard_Name;
    line.Grad_Name = Grad_Name;
    line.Invoice = Invoice;
    line.Per_Chest = Per_Chest;
    line.Pending = Pend_Qty;
    if (ShortQty > Money()) line.Short = ShortQty;
    return line;
}

std::vector<LotTaken> lotsTaken(const std::vector<SalesLine>& lines) {
    std::vector<LotTaken> out;
    for (const SalesLine& l : lines)
        if (l.hasLot()) out.push_back({l.Code_It, l.Pkg, l.Short.roundHalfEven(1)});
    return out;
}

std::vector<PendingLot> pendingLots(data::Database& db, int coCode, SalesCategory category,
                                    const BillInHand& bill) {
    return queryLots(db, coCode, category, bill, {});
}

std::optional<PendingLot> findPendingLot(data::Database& db, int coCode, SalesCategory category,
                                         const QString& itCode, const BillInHand& bill) {
    if (itCode.trimmed().isEmpty()) return std::nullopt;
    auto lots = queryLots(db, coCode, category, bill, {&itCode, std::nullopt});
    if (lots.empty()) return std::nullopt;
    return lots.front();
}

std::optional<PendingLot> findPendingLotByCode(data::Database& db, int coCode,
                                               SalesCategory category, qint64 codeIt,
                                               const BillInHand& bill) {
    auto lots = queryLots(db, coCode, category, bill, {nullptr, codeIt});
    if (lots.empty()) return std::nullopt;
    return lots.front();
}

bool hasPendingLots(data::Database& db, int coCode, SalesCategory category) {
    return db.exists(
        "SELECT p.Code_It FROM Pending_Item p "
        "JOIN Item_Mast i ON i.Co_Code = p.Co_Code AND i.Code_It = p.Code_It "
        "WHERE p.Co_Code = ? AND p.Tot_Qty > p.Tot_Sal_Qty" +
            categoryCondition(category),
        {coCode});
}

std::vector<LotTaken> storedBillLots(data::Database& db, int coCode, const QString& coYear,
                                     qint64 billNo) {
    std::vector<LotTaken> out;
    db.each(
        "SELECT Code_It, Chest_Qty, Short_Qty FROM Sales_Detl "
        "WHERE Co_Code = ? AND Co_Year = ? AND Bill_No = ? ORDER BY sr_no",
        {coCode, coYear, billNo}, [&](const QSqlQuery& q) {
            out.push_back({data::toInt(q.value(0)), int(data::toInt(q.value(1))),
                           Money::fromVariant(q.value(2))});
        });
    return out;
}

std::optional<data::Refusal> checkChests(int pkg, int pending, int line) {
    if (pkg <= 0) return data::Refusal::invalid("Pkg Cannot Be Empty", "Pkg", line);
    if (pkg > pending)
        return data::Refusal::invalid(QString("Pkg Cannot Be More Than Pending (%1)").arg(pending),
                                      "Pkg", line);
    return std::nullopt;
}

}  // namespace quill::vouchers
