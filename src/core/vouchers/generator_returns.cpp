// The stock vouchers of generated books: damage of bought lots, returns from buyers and returns
// to suppliers, after the trade of each company, saved through their core saves.

#include <QSqlRecord>
#include <algorithm>
#include <stdexcept>

#include "vouchers/generator_parts.h"
#include "vouchers/sales_store.h"
#include "vouchers/stock_vouchers.h"
#include "vouchers/voucher_kernel.h"

namespace quill::vouchers::gen {

namespace {

// Turns a refusal into std::runtime_error with the voucher kind in its text, so the caller sees
// which kind of generated voucher the core turned down.
[[noreturn]] void fail(const char* kind, const data::Refusal& e) {
    throw std::runtime_error(std::string("generated ") + kind +
                             " refused: " + e.message.toStdString());
}

}  // namespace

// Each of the `count` rounds makes at most one damage, one sales return and one purchase return,
// each kind drawing up to eight random candidates; a kind whose draws all find nothing adds
// nothing that round, so the counts returned can fall below `count`.
StockVoucherCounts addStockVouchers(data::Database& db, const app::LoginInfo& login, quint64 seed,
                                    int count) {
    StockVoucherCounts done;
    if (count <= 0) return done;
    // The multiplier differs from the consignments' 7919, so this stream never shares draws with
    // theirs; adding Co_Code gives each company its own sequence.
    Random r(seed * 104729 + quint64(login.Co_Code));
    const int co = login.Co_Code;
    const QString& year = login.Co_Year;
    // The purchases and bills are listed once, before the rounds, so vouchers saved below never
    // become candidates themselves.
    std::vector<qint64> purchases, bills;
    db.each("SELECT Vch_No FROM Purchase WHERE Co_Code = ? AND Co_Year = ? ORDER BY Vch_No",
            {co, year}, [&](const QSqlQuery& q) { purchases.push_back(data::toInt(q.value(0))); });
    db.each("SELECT Bill_No FROM Sales WHERE Co_Code = ? AND Co_Year = ? ORDER BY Bill_No",
            {co, year}, [&](const QSqlQuery& q) { bills.push_back(data::toInt(q.value(0))); });

    std::vector<StockLot> returnable = purchaseReturnLots(db, co, year);
    // Three days apart at the end of the year, closer when there are more than the year holds.
    const qint64 span = std::min<qint64>(qint64(count) * 3, login.Op_Date.daysTo(login.Cl_Date));
    for (int i = 0; i < count; ++i) {
        // Rounds end three days before the closing date: with count 4 and a 364-day year, span is
        // min(12, 364) = 12 and the dates are Cl_Date -12, -9, -6 and -3. With count 200, span is
        // 364 and integer division lets several rounds share a date.
        const QDate date = login.Cl_Date.addDays(-qint64(count - i) * span / count);

        // Damage: a chest or two of a lot of a purchase that still has some.
        for (int tries = 0; tries < 8 && !purchases.empty(); ++tries) {
            const qint64 source = purchases[size_t(r.between(0, int(purchases.size()) - 1))];
            // The lots of the drawn purchase as damageLots lists them; when it lists none, another
            // purchase is drawn.
            const auto lots = damageLots(db, co, year, false, source);
            if (lots.empty()) continue;
            const StockLot& lot = lots[size_t(r.between(0, int(lots.size()) - 1))];
            StockDamage d;
            d.Vch = nextDamageVch(db, co, year);
            d.Vch_Date = date;
            d.Category = r.between(1, 3);
            d.Con_Vchno = source;
            d.Con_Vch = data::text(db.scalar(
                "SELECT Vch FROM Purchase WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ?",
                {co, year, source}));
            SalesLine l = lot.toLine();
            // Never more chests than the lot has pending: a lot with Pend_Qty 1 gives between(1,
            // 1), so one chest.
            l.Pkg = r.between(1, std::min(2, lot.Pend_Qty));
            // A shortage only out of what the lot has not yet charged.
            const Money half = Money::val("0.5");
            // The shortage is half a kilo only when the coin toss fails and the lot still has at
            // least that much uncharged; otherwise it is zero.
            l.Short = r.chance(50) || lot.ShortQty < half ? Money() : half;
            l.Rate = r.amount(9000, 45000);
            d.lines = {l};
            const auto saved = saveDamage(db, login, d, StockMode::Add, d.Vch);
            if (!saved.ok()) fail("stock damage", *saved.error);
            ++done.damages;
            break;
        }

        // Sales return: a chest of a line of a sales bill, back from its buyer.
        for (int tries = 0; tries < 8 && !bills.empty(); ++tries) {
            const auto bill =
                loadSalesBill(db, co, year, bills[size_t(r.between(0, int(bills.size()) - 1))]);
            if (!bill || bill->lines.empty()) continue;
            const SalesLine& sold = bill->lines[size_t(r.between(0, int(bill->lines.size()) - 1))];
            // Chests of this lot sold in every year of the company, less those already returned: 5
            // sold and 5 returned leaves 0, so the bill is passed over.
            const qint64 back = data::toInt(db.scalar(
                "SELECT COALESCE((SELECT SUM(Chest_Qty) FROM Sales_Detl WHERE Co_Code = ? AND "
                "Code_It = ?), 0) - COALESCE((SELECT SUM(Chest_Qty) FROM Sales_Return_Detl WHERE "
                "Co_Code = ? AND Code_It = ?), 0)",
                {co, sold.Code_It, co, sold.Code_It}));
            // A lot of a consignment its account sale has closed comes back no more.
            if (back < 1 || !closingAccountSale(db, co, sold.Code_It).isEmpty()) continue;
            SalesReturn ret;
            ret.Vch = nextSalesReturnVch(db, co, year);
            // A return is never dated before its bill, so a bill later than the round's date moves
            // the return to the bill's date.
            ret.Bill_Date = std::max(date, bill->Bill_Date);
            ret.Code_Ac = bill->Code_Ac;
            ret.Sl_Code = bill->Sl_Code;
            ret.Category = bill->Category;
            ret.ST_Prc = bill->ST_Prc;
            ret.Sur_Prc = bill->Sur_Prc;
            ret.CST_Prc = bill->CST_Prc;
            ret.Chl_No = bill->Vch;
            ret.Chl_Date = bill->Bill_Date;
            ret.Lr_Date = ret.Bill_Date;
            ret.Duedays = bill->Duedays;
            // Half the returns of a brokered bill carry the same broker at a fixed 0.50.
            if (bill->BK_Code > 0 && r.chance(50)) {
                ret.BK_Code = bill->BK_Code;
                ret.Bk_Prc = Money::val("0.50");
                ret.Bk_Date = ret.Bill_Date;
            }
            SalesLine l = sold;
            l.Pkg = 1;
            // The return carries chests only, whatever shortage the sold line had.
            l.Short = Money();
            ret.lines = {l};
            const auto saved = saveSalesReturn(db, login, ret, StockMode::Add, ret.Vch);
            if (!saved.ok()) fail("sales return", *saved.error);
            ++done.salesReturns;
            break;
        }

        // Purchase return: a chest of a lot still in the godown, back to its supplier. The lots
        // in stock are listed once; the chosen lot's balance is read again.
        for (int tries = 0; tries < 8 && !returnable.empty(); ++tries) {
            StockLot& lot = returnable[size_t(r.between(0, int(returnable.size()) - 1))];
            const auto balance = db.rows(
                "SELECT Chest_In, Chest_Out, Short_In - Short_Out FROM Stok_Bal WHERE Co_Code = ? "
                "AND Code_It = ?",
                {co, lot.Code_It});
            if (balance.empty()) continue;
            // The lot's balance is taken afresh from Stok_Bal because damage and returns saved in
            // earlier rounds have changed it since the list was made.
            lot.Tot_Qty = int(data::toInt(balance.front().value(0)));
            lot.Tot_Sal_Qty = int(data::toInt(balance.front().value(1)));
            lot.Pend_Qty = lot.Tot_Qty - lot.Tot_Sal_Qty;
            lot.ShortQty = Money::fromVariant(balance.front().value(2));
            if (lot.Pend_Qty < 1) continue;
            // The lot's own purchase is found through Item_Mast's PCo_Year and PVch_No, so it can
            // lie in an earlier year than the one being generated.
            const auto source = db.rows(
                "SELECT p.Code_Ac, p.Vch, p.Vch_Date, d.Rate FROM Item_Mast i JOIN Purchase p ON "
                "p.Co_Code = i.Co_Code AND p.Co_Year = i.PCo_Year AND p.Vch_No = i.PVch_No "
                "JOIN Purchase_Detl d ON d.Co_Code = p.Co_Code AND d.Co_Year = p.Co_Year AND "
                "d.Vch_No = p.Vch_No AND d.Code_It = i.Code_It WHERE i.Co_Code = ? AND "
                "i.Code_It = ?",
                {co, lot.Code_It});
            if (!source.empty()) {
                PurchaseReturn ret;
                ret.Vch = nextPurchaseReturnVch(db, co, year);
                ret.Vch_Date = date;
                ret.Code_Ac = data::toInt(source.front().value("Code_Ac"));
                ret.Pr_Code = 16;  // PURCHASE
                ret.Chl_No = data::text(source.front().value("Vch"));
                ret.Chl_Date = data::toDate(source.front().value("Vch_Date"));
                ret.Lr_Date = date;
                ret.Category = r.between(0, 2);
                if (r.chance(30)) {
                    ret.Oth_Desc[0] = "CARTAGE";
                    ret.Oth_Amt[0] = r.amount(1000, 20000);
                }
                SalesLine l = lot.toLine();
                l.Pkg = 1;
                l.Rate = Money::fromVariant(source.front().value("Rate"));
                // A purchase rate of zero or less is replaced by a random one.
                if (l.Rate <= Money()) l.Rate = r.amount(9000, 45000);
                ret.lines = {l};
                const auto saved = savePurchaseReturn(db, login, ret, StockMode::Add, ret.Vch);
                if (!saved.ok()) fail("purchase return", *saved.error);
                ++done.purchaseReturns;
            }
            // Outside the if, so a lot whose purchase cannot be traced ends this round's purchase
            // return without drawing another lot.
            break;
        }
    }
    return done;
}

}  // namespace quill::vouchers::gen
