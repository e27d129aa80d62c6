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

PendingLot lotFrom(const QSqlRecord& r) {
    PendingLot lot;
    lot.Co_Code = int(data::toInt(r.value("Co_Code")));
    lot.Code_It = data::toInt(r.value("Code_It"));
    lot.It_Code = data::text(r.value("It_Code"));
    lot.Code_Gard = data::toInt(r.value("Code_Gard"));
    lot.Gard_Code = data::text(r.value("Gard_Code"));
    lot.Gard_Name = data::text(r.value("Gard_Name"));
    lot.Code_Grad = data::toInt(r.value("Code_Grad"));
    lot.Grad_Code = data::text(r.value("Grad_Code"));
    lot.Grad_Name = data::text(r.value("Grad_Name"));
    lot.Invoice = data::text(r.value("Invoice"));
    lot.Per_Chest = Money::fromVariant(r.value("Per_Chest"));
    lot.Tot_Qty = int(data::toInt(r.value("Tot_Qty")));
    lot.Tot_Sal_Qty = int(data::toInt(r.value("Tot_Sal_Qty")));
    lot.ShortQty = Money::fromVariant(r.value("ShortQty"));
    lot.Category = int(data::toInt(r.value("Category")));
    return lot;
}

// The pending-lot query, optionally narrowed to one It_Code. Lots sold out in the database
// are read as well when the stored bill gives chests back to them.
std::vector<PendingLot> queryLots(data::Database& db, int coCode, SalesCategory category,
                                  const BillInHand& bill, const QString* itCode) {
    const auto adjust = adjustments(bill);
    QString sql =
        "SELECT p.Co_Code, p.Code_It, i.It_Code, i.Code_Gard, a.Gard_Code, a.Gard_Name, "
        "i.Code_Grad, b.Grad_Code, b.Grad_Name, i.Invoice, i.Per_Chest, p.Tot_Qty, "
        "p.Tot_Sal_Qty, p.ShortQty, i.Category "
        "FROM Pending_Item p "
        "JOIN Item_Mast i ON i.Co_Code = p.Co_Code AND i.Code_It = p.Code_It "
        "JOIN Gard_Mast a ON a.Code_Gard = i.Code_Gard "
        "JOIN Grad_Mast b ON b.Code_Grad = i.Code_Grad "
        "WHERE p.Co_Code = ?" +
        categoryCondition(category);
    QVariantList params{coCode};
    if (itCode) {
        sql += " AND UPPER(i.It_Code) = UPPER(?)";
        params << itCode->trimmed();
    }
    QStringList givenBack;
    for (const LotTaken& t : bill.storedBill) {
        givenBack << "?";
        params << t.Code_It;
    }
    sql += givenBack.isEmpty()
               ? QString(" AND p.Tot_Qty > p.Tot_Sal_Qty")
               : " AND (p.Tot_Qty > p.Tot_Sal_Qty OR p.Code_It IN (" + givenBack.join(", ") + "))";
    sql += " ORDER BY i.It_Code, p.Code_It";

    std::vector<PendingLot> out;
    for (const QSqlRecord& r : db.rows(sql, params)) {
        PendingLot lot = lotFrom(r);
        if (auto it = adjust.find(lot.Code_It); it != adjust.end()) {
            lot.Tot_Sal_Qty += it->second.chests;
            lot.ShortQty -= it->second.shortKg;
        }
        lot.Pend_Qty = lot.Tot_Qty - lot.Tot_Sal_Qty;
        if (lot.Pend_Qty > 0) out.push_back(lot);
    }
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
    return queryLots(db, coCode, category, bill, nullptr);
}

std::optional<PendingLot> findPendingLot(data::Database& db, int coCode, SalesCategory category,
                                         const QString& itCode, const BillInHand& bill) {
    if (itCode.trimmed().isEmpty()) return std::nullopt;
    auto lots = queryLots(db, coCode, category, bill, &itCode);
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
    for (const QSqlRecord& r :
         db.rows("SELECT Code_It, Chest_Qty, Short_Qty FROM Sales_Detl "
                 "WHERE Co_Code = ? AND Co_Year = ? AND Bill_No = ? ORDER BY sr_no",
                 {coCode, coYear, billNo}))
        out.push_back({data::toInt(r.value("Code_It")), int(data::toInt(r.value("Chest_Qty"))),
                       Money::fromVariant(r.value("Short_Qty"))});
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
