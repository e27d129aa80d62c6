#include "vouchers/sales_pending.h"

#include <QSqlRecord>
#include <map>
#include <unordered_map>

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

// Which lots the query reads: all of a company, or one by its code.
struct LotFilter {
    std::optional<qint64> codeIt;
    bool all() const { return !codeIt; }
};

// Code, short code and name of every garden or grade (short tables, read whole for a list).
struct Name {
    QString code;
    QString name;
};
std::unordered_map<qint64, Name> namesOf(data::Database& db, const char* sql) {
    std::unordered_map<qint64, Name> out;
    db.each(sql, {}, [&](const QSqlQuery& q) {
        out[data::toInt(q.value(0))] = {data::text(q.value(1)), data::text(q.value(2))};
    });
    return out;
}

// The pending lots of a company, or one of them. The list reads the lots with their balances
// in code order (one index walk, one balance row per lot) and takes the garden and grade
// names from the masters read once; one lot is read by its key. Lots sold out in the database
// are read as well when the stored bill gives chests back to them.
std::vector<PendingLot> queryLots(data::Database& db, int coCode, SalesCategory category,
                                  const BillInHand& bill, const LotFilter& filter) {
    const auto adjust = adjustments(bill);
    const bool list = filter.all();
    std::unordered_map<qint64, Name> gardens, grades;
    std::vector<PendingLot> out;
    // The list walks the lots in code order and finds each one's balance; when fewer than half
    // of the company's lots are in stock it is cheaper to walk the balances, find the lots in
    // stock and sort them (on SQLite a CROSS JOIN keeps the balances the outer walk; elsewhere
    // it is the plain join).
    bool fromBalance = false;
    if (list) {
        gardens = namesOf(db, "SELECT Code_Gard, Gard_Code, Gard_Name FROM Gard_Mast");
        grades = namesOf(db, "SELECT Code_Grad, Grad_Code, Grad_Name FROM Grad_Mast");
        qint64 lots = 0, inStock = 0;
        db.read(
            "SELECT COUNT(*), SUM(CASE WHEN Tot_Qty > Tot_Sal_Qty THEN 1 ELSE 0 END) "
            "FROM Pending_Item WHERE Co_Code = ?",
            {coCode}, [&](const data::Row& q) {
                lots = q.integer(0);
                inStock = q.integer(1);
            });
        fromBalance = inStock * 2 < lots;
        // A list of many thousand lots grown entry by entry spends more on moving its entries
        // into ever larger fresh memory than on reading them: room for every lot of the
        // company in stock is made first.
        out.reserve(size_t(inStock) + bill.storedBill.size());
    }
    QString sql = !list ? "SELECT i.Code_It, i.It_Code, i.Invoice, i.Per_Chest, p.Tot_Qty, "
                          "p.Tot_Sal_Qty, p.ShortQty, i.Code_Gard, i.Code_Grad, a.Gard_Code, "
                          "a.Gard_Name, b.Grad_Code, b.Grad_Name, i.Category "
                          "FROM Item_Mast i "
                          "JOIN Pending_Item p ON p.Co_Code = i.Co_Code AND p.Code_It = i.Code_It "
                          "JOIN Gard_Mast a ON a.Code_Gard = i.Code_Gard "
                          "JOIN Grad_Mast b ON b.Code_Grad = i.Code_Grad "
                          "WHERE i.Co_Code = ?"
                  : fromBalance
                      ? "SELECT i.Code_It, i.It_Code, i.Invoice, i.Per_Chest, p.Tot_Qty, "
                        "p.Tot_Sal_Qty, p.ShortQty, i.Code_Gard, i.Code_Grad, i.Category "
                        "FROM Pending_Item p CROSS JOIN Item_Mast i "
                        "WHERE p.Co_Code = ? AND i.Co_Code = p.Co_Code AND i.Code_It = p.Code_It"
                      : "SELECT i.Code_It, i.It_Code, i.Invoice, i.Per_Chest, p.Tot_Qty, "
                        "p.Tot_Sal_Qty, p.ShortQty, i.Code_Gard, i.Code_Grad, i.Category "
                        "FROM Item_Mast i "
                        "JOIN Pending_Item p ON p.Co_Code = i.Co_Code AND p.Code_It = i.Code_It "
                        "WHERE i.Co_Code = ?";
    sql += categoryCondition(category);
    QVariantList params{coCode};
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

    db.read(sql, params, [&](const data::Row& q) {
        PendingLot& lot = out.emplace_back();
        lot.Co_Code = coCode;
        lot.Code_It = q.integer(0);
        lot.It_Code = q.text(1);
        lot.Invoice = q.text(2);
        lot.Per_Chest = q.money(3);
        lot.Tot_Qty = int(q.integer(4));
        lot.Tot_Sal_Qty = int(q.integer(5));
        lot.ShortQty = q.money(6);
        lot.Code_Gard = q.integer(7);
        lot.Code_Grad = q.integer(8);
        lot.Category = int(q.integer(list ? 9 : 13));
        if (list) {
            const auto garden = gardens.find(lot.Code_Gard);
            const auto grade = grades.find(lot.Code_Grad);
            if (garden == gardens.end() || grade == grades.end()) {
                out.pop_back();
                return;
            }
            lot.Gard_Code = garden->second.code;
            lot.Gard_Name = garden->second.name;
            lot.Grad_Code = grade->second.code;
            lot.Grad_Name = grade->second.name;
        } else {
            lot.Gard_Code = q.text(9);
            lot.Gard_Name = q.text(10);
            lot.Grad_Code = q.text(11);
            lot.Grad_Name = q.text(12);
        }
        if (!adjust.empty())
            if (auto it = adjust.find(lot.Code_It); it != adjust.end()) {
                lot.Tot_Sal_Qty += it->second.chests;
                lot.ShortQty -= it->second.shortKg;
            }
        lot.Pend_Qty = lot.Tot_Qty - lot.Tot_Sal_Qty;
        if (lot.Pend_Qty <= 0) out.pop_back();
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
    // The lots of that code first (through the index of the code without regard to case),
    // then each by its key: written as one statement, the planner of an SQLite database
    // without statistics would walk every lot of the company instead.
    std::vector<qint64> codes;
    db.each("SELECT Code_It FROM Item_Mast WHERE Co_Code = ? AND UPPER(It_Code) = UPPER(?)",
            {coCode, itCode.trimmed()},
            [&](const QSqlQuery& q) { codes.push_back(data::toInt(q.value(0))); });
    std::optional<PendingLot> first;
    for (qint64 code : codes) {
        const auto lots = queryLots(db, coCode, category, bill, {code});
        if (lots.empty()) continue;
        const PendingLot& lot = lots.front();
        if (!first ||
            std::pair(lot.It_Code, lot.Code_It) < std::pair(first->It_Code, first->Code_It))
            first = lot;
    }
    return first;
}

std::optional<PendingLot> findPendingLotByCode(data::Database& db, int coCode,
                                               SalesCategory category, qint64 codeIt,
                                               const BillInHand& bill) {
    auto lots = queryLots(db, coCode, category, bill, {codeIt});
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
