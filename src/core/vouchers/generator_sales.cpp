/*
 * Builds random sales bills from the stock of open lots and saves generated vouchers. Stock keeps
 * each open lot in m_lots, keyed by Code_It, and records the order lots arrived in m_order. The
 * lots come from add, after a purchase is saved, or from reload, which reads the balances.
 * makeSalesBill draws distinct lots from that stock, and the caller is expected to call take for
 * what a saved bill sold, so later bills see the reduced balances. CoreSink passes each voucher to
 * the ordinary save in Add mode and turns any refusal into a std::runtime_error.
 */
#include <algorithm>
#include <set>
#include <stdexcept>

#include "vouchers/generator_parts.h"
#include "vouchers/purchase_store.h"
#include "vouchers/sales_store.h"
#include "vouchers/sales_totals.h"

namespace quill::vouchers::gen {

void Stock::add(const PurchaseVoucher& saved, const Masters& masters) {
    // Linear search over the master list by code; a code not in the list gives an empty name
    // rather than a failure.
    auto nameOf = [](const std::vector<Garden>& list, qint64 code) {
        for (const Garden& g : list)
            if (g.code == code) return g.name;
        return QString();
    };
    for (const PurchaseLine& l : saved.lines) {
        // A line whose Code_It is still 0 has no lot of its own and is not added to the stock.
        if (l.Code_It == 0) continue;
        OpenLot lot;
        lot.Code_It = l.Code_It;
        lot.It_Code = lotDisplayCode(l.Gard_Code, l.Grad_Code, l.Invoice, l.Kg);
        lot.Code_Gard = l.Code_Gard;
        lot.Code_Grad = l.Code_Grad;
        lot.Gard_Name = nameOf(masters.gardens, l.Code_Gard);
        lot.Grad_Name = nameOf(masters.grades, l.Code_Grad);
        lot.Invoice = l.Invoice;
        lot.Per_Chest = l.Kg;
        lot.Rate = l.Rate;
        lot.pending = l.Pkg;
        // The lot's pending chests start as all the chests bought on the line (Pkg).
        m_lots[lot.Code_It] = lot;
        m_order.push_back(lot.Code_It);
    }
}

void Stock::reload(data::Database& db, int Co_Code, const Masters& masters) {
    auto nameOf = [](const std::vector<Garden>& list, qint64 code) {
        for (const Garden& g : list)
            if (g.code == code) return g.name;
        return QString();
    };
    // Both containers are emptied first, so reload replaces the stock instead of adding to it.
    m_lots.clear();
    m_order.clear();
    // Only lots with a positive balance (Chest_In - Chest_Out > 0) and a category other than 0 are
    // read, ordered by Code_It, so m_order follows the lot codes.
    db.each(
        "SELECT i.Code_It, i.It_Code, i.Code_Gard, i.Code_Grad, i.Invoice, i.Per_Chest, "
        "i.Eff_Rate, b.Chest_In - b.Chest_Out FROM Item_Mast i JOIN Stok_Bal b ON b.Co_Code = "
        "i.Co_Code AND b.Code_It = i.Code_It WHERE i.Co_Code = ? AND i.Category <> 0 AND "
        "b.Chest_In - b.Chest_Out > 0 ORDER BY i.Code_It",
        {Co_Code}, [&](const QSqlQuery& q) {
            OpenLot lot;
            lot.Code_It = q.value(0).toLongLong();
            lot.It_Code = data::text(q.value(1)).trimmed();
            lot.Code_Gard = q.value(2).toLongLong();
            lot.Code_Grad = q.value(3).toLongLong();
            lot.Gard_Name = nameOf(masters.gardens, lot.Code_Gard);
            lot.Grad_Name = nameOf(masters.grades, lot.Code_Grad);
            lot.Invoice = data::text(q.value(4)).trimmed();
            lot.Per_Chest = Money::fromVariant(q.value(5));
            // The effective rate is rounded to two decimals, halves to even, before lines are
            // priced from it.
            lot.Rate = Money::fromVariant(q.value(6)).roundHalfEven(2);
            lot.pending = int(q.value(7).toLongLong());
            m_lots[lot.Code_It] = lot;
            m_order.push_back(lot.Code_It);
        });
}

void Stock::take(qint64 Code_It, int chests) {
    auto it = m_lots.find(Code_It);
    // An unknown lot code is ignored.
    if (it == m_lots.end()) return;
    it->second.pending -= chests;
    // The lot stays while chests remain. For example, pending 5 after taking 3 leaves 2 and is
    // kept; taking 5 leaves 0, so the lot is dropped from both the map and the order.
    if (it->second.pending > 0) return;
    m_lots.erase(it);
    m_order.erase(std::find(m_order.begin(), m_order.end(), Code_It));
}

SalesBill makeSalesBill(Random& r, Stock& stock, const Masters& masters, const QDate& date,
                        qint64 serial, int maxLines) {
    SalesBill bill;
    bill.Bill_No = serial;
    // The serial is padded with zeros to five characters, so 42 becomes "00042". A longer serial
    // is kept whole, because rightJustified does not truncate by default.
    bill.Vch = QString::number(serial).rightJustified(5, '0');
    bill.Bill_Date = date;
    const Party& buyer = masters.buyers[r.between(0, int(masters.buyers.size()) - 1)];
    bill.Code_Ac = buyer.code;
    bill.Duedays = buyer.dueDays;
    bill.Sl_Code = 17;  // SALES
    // A kind from 1 to 7 gives Resale, 8 or 9 gives OGS, and 10 gives Other.
    const int kind = r.between(1, 10);
    bill.Category = int(kind <= 7   ? SalesCategory::Resale
                        : kind <= 9 ? SalesCategory::OGS
                                    : SalesCategory::Other);
    if (bill.category() == SalesCategory::OGS) {
        bill.ST_Prc = Money::fromInt(4);
        bill.Sur_Prc = Money::fromInt(10);
    } else if (bill.category() == SalesCategory::Other) {
        bill.CST_Prc = Money::fromInt(2);
    }
    // Called after the category percentages are set, so it works on the bill as filled in so far.
    applyCategoryRules(bill);
    bill.Chl_No = QString("DC/%1").arg(serial);
    bill.Chl_Date = date;
    bill.Transport = r.chance(50) ? "BY ROAD" : "";
    if (r.chance(20)) bill.Disc_Prc = Money::fromInt(1);
    if (r.chance(30)) bill.Del_Per = Money::fromInt(2);
    // In 40 per cent of bills a broker is added. Of those, 60 per cent use "PKG" at 0.50 and the
    // rest use "AMT" at 1.00.
    if (r.chance(40)) {
        const Party& broker = masters.brokers[r.between(0, int(masters.brokers.size()) - 1)];
        bill.BK_Code = broker.code;
        const bool perKg = r.chance(60);
        bill.Brkg_Amt = perKg ? "PKG" : "AMT";
        bill.Bk_Prc = perKg ? Money::val("0.50") : Money::val("1.00");
        bill.Bk_Date = date;
    }

    // Lines out of distinct lots, older lots more often.
    const int wanted = std::min(stock.pendingLots(), r.between(1, std::max(1, maxLines)));
    std::set<qint64> used;
    // Picking a lot that is already on the bill wastes a try. The cap of 4 × wanted tries ends the
    // loop, so a bill can have fewer lines than wanted.
    for (int tries = 0; int(bill.lines.size()) < wanted && tries < 4 * wanted; ++tries) {
        const int span = stock.pendingLots();
        const int index =
            r.chance(70) ? r.between(0, std::min(span, 40) - 1) : r.between(0, span - 1);
        const OpenLot& lot = stock.at(index);
        if (!used.insert(lot.Code_It).second) continue;
        SalesLine l;
        l.Code_It = lot.Code_It;
        l.It_Code = lot.It_Code;
        l.Code_Gard = lot.Code_Gard;
        l.Code_Grad = lot.Code_Grad;
        l.Gard_Name = lot.Gard_Name;
        l.Grad_Name = lot.Grad_Name;
        l.Invoice = lot.Invoice;
        l.Per_Chest = lot.Per_Chest;
        l.Pending = lot.pending;
        // Half the lines sell the lot's whole pending balance; the others sell a random part of
        // it, from 1 chest upward.
        l.Pkg = r.chance(50) ? lot.pending : r.between(1, lot.pending);
        l.Short = r.chance(70) ? Money() : Money::fromRaw(qint64(r.between(1, 10)) * 1000);
        // Sold at 5 to 25 per cent over the purchase rate, to the paisa.
        l.Rate = exactPercent(lot.Rate, Money::fromInt(r.between(105, 125)), 2);
        bill.lines.push_back(l);
    }
    return bill;
}

PurchaseVoucher CoreSink::addPurchase(data::Database& db, const app::LoginInfo& login,
                                      const PurchaseVoucher& v) {
    // The saved voucher is returned, not v, because the save can change the voucher it writes.
    const PurchaseSaveResult saved = savePurchase(db, login, v, PurchaseMode::Add);
    if (!saved.ok())
        throw std::runtime_error(
            ("The generated purchase " + v.Vch + " was refused: " + saved.error->message)
                .toStdString());
    return saved.saved;
}

SalesBill CoreSink::addSales(data::Database& db, const app::LoginInfo& login,
                             const SalesBill& bill) {
    // Same handling as addPurchase: a refused bill throws with its Vch number and the refusal
    // message.
    const SalesSaveResult saved = saveSalesBill(db, login, bill, SalesMode::Add);
    if (!saved.ok())
        throw std::runtime_error(
            ("The generated sales bill " + bill.Vch + " was refused: " + saved.error->message)
                .toStdString());
    return saved.saved;
}

}  // namespace quill::vouchers::gen
