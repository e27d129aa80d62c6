/*
 * Stores damage vouchers, which take chests and shortage of lots out of one purchase or
 * consignment of the year. computeDamageTotals values the lines, and checkDamage runs the checks
 * that need no database. damageKind fills the hooks of the shared stock-voucher save and delete:
 * preparing and checking lines, guarding deletes and stock levels, and posting. A consignment
 * damage is also the consignment's claim: the stored damage's amount leaves Claim, the new one
 * enters it, and the claim line of its account-sale status is rewritten.
 */
#include <QSqlRecord>

#include "data/dialect.h"
#include "data/input_ranges.h"
#include "data/numbering.h"
#include "data/table_columns.h"
#include "data/text_rules.h"
#include "ledger/posting.h"
#include "ledger/voucher_posting.h"
#include "vouchers/sales_totals.h"
#include "vouchers/stock_lines.h"
#include "vouchers/stock_vouchers.h"
#include "vouchers/voucher_kernel.h"
#include "vouchers/voucher_parts.h"

namespace quill::vouchers {

using data::Money;
using Kind = data::Refusal::Kind;

const QStringList& damageCategoryNames() {
    static const QStringList names = {"Consignment", "Resale", "O.G.S", "Other"};
    return names;
}

// Halves round up and other amounts round half to even, so 2.5 gives 3 (half to even would give 2)
// and 2.4 gives 2. The whole part comes from integer division, which truncates toward zero, so
// -2.5 is not matched and half to even gives -2.
Money wholeAmountHalfUp(Money amount) {
    const int64_t unit = Money::val("1").raw();
    const Money whole = Money::fromRaw(amount.raw() / unit * unit);
    if (amount - whole == Money::val("0.5")) return whole + Money::val("1");
    return amount.roundHalfEven(0);
}

DamageTotals computeDamageTotals(const StockDamage& d) {
    DamageTotals t;
    // Unlike a sales line, shortage is added to the total kg, and kg times chests is not rounded
    // again. For example, 24.96 kg on 4 chests gives 25.0 x 4 = 100.0; with 0.5 short the net is
    // 100.5, and at a rate of 12.00 the amount is 1206.00.
    for (const SalesLine& l : d.lines) {
        DamageLineTotals lt;
        if (l.hasLot()) {
            lt.totalKg = l.Per_Chest.roundHalfEven(1) * int64_t(l.Pkg);
            lt.net = lt.totalKg + l.Short.roundHalfEven(1);
            lt.amount = exactProduct(l.Rate.roundHalfEven(2), lt.net, 2);
            t.chests += l.Pkg;
            t.totalKg += lt.totalKg;
            t.shortKg += l.Short.roundHalfEven(1);
            t.netKg += lt.net;
            t.amount += lt.amount;
        }
        // A line without a lot still gets an all-zero entry, so t.lines stays index-aligned with
        // d.lines.
        t.lines.push_back(lt);
    }
    t.voucherAmount = wholeAmountHalfUp(t.amount);
    return t;
}

namespace {

const data::Table<StockDamage>& headerTable() {
    using D = StockDamage;
    static const data::Table<D> table(
        "Stok_Aduj", {"Co_Code", "Co_Year", "Vch_No"},
        {data::column("Vch", &D::Vch), data::column("Vch_Date", &D::Vch_Date),
         data::column("Con_Vch", &D::Con_Vch), data::column("Con_Vchno", &D::Con_Vchno),
         data::column("Category", &D::Category), data::column("Ref_No", &D::Ref_No),
         data::column("Ref_Date", &D::Ref_Date)});
    return table;
}

// The source's lot codes (its lines).
std::set<qint64> sourceLots(data::Database& db, int Co_Code, const QString& Co_Year,
                            bool consignment, qint64 source) {
    std::set<qint64> out;
    db.each(QString("SELECT Code_It FROM %1 WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ?")
                .arg(consignment ? "Consignment_Detl" : "Purchase_Detl"),
            {Co_Code, Co_Year, source},
            [&](const QSqlQuery& q) { out.insert(data::toInt(q.value(0))); });
    return out;
}

std::optional<data::Refusal> checkDamage(const StockDamage& d, const app::LoginInfo& login) {
    if (d.Vch.trimmed().isEmpty())
        return data::Refusal::invalid("Vch No Cannot Be Empty", "txt_Vch");
    if (auto e = data::badText(d.Vch, 8, "Vch No", "txt_Vch")) return e;
    if (auto e = outsideYear(login, d.Vch_Date, "dtp_Vch_Date")) return e;
    // Category indexes damageCategoryNames, so it must lie from 0 to the list's size minus one.
    if (d.Category < 0 || d.Category >= damageCategoryNames().size())
        return data::Refusal::invalid("Invalid Entry", "cmb_Category");
    if (d.Con_Vchno <= 0) return data::Refusal::invalid("Tran No Cannot Be Empty", "txt_Con");
    if (auto e = data::badText(d.Ref_No, 20, "Lr No", "txt_Ref_No")) return e;
    return stock::checkLines(d.lines, false);
}

// The damage's value as the consignment's claim and line 1001 of its account sale.
void writeClaim(data::Database& db, const app::LoginInfo& login, qint64 consignment, Money amount) {
    // A claim of zero or less sets the claim and its account to 0 and leaves no claim line.
    const bool none = amount <= Money();
    db.exec(
        "UPDATE Consignment SET Claim = ?, Cl_Codeac = ? WHERE Co_Code = ? AND Co_Year = ? AND "
        "Vch_No = ?",
        {(none ? Money() : amount).toVariant(), none ? 0 : kClaimAccount, login.Co_Code,
         login.Co_Year, consignment});
    // The old claim lines (Sr_No above 1000, Sign1 'Y') are deleted before the new one is
    // inserted, so rewriting the claim never leaves two.
    db.exec(
        "DELETE FROM Con_Status_Detl WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ? AND "
        "Sr_No > 1000 AND Sign1 = 'Y'",
        {login.Co_Code, login.Co_Year, consignment});
    if (!none)
        db.exec(
            "INSERT INTO Con_Status_Detl (Co_Code, Co_Year, Vch_No, Sr_No, Code_Ac, Amount, Sign, "
            "Sign1) VALUES (?, ?, ?, 1001, ?, ?, 'A', 'Y')",
            {login.Co_Code, login.Co_Year, consignment, kClaimAccount, amount.toVariant()});
    postConsignmentCharges(db, login.Co_Code, login.Co_Year, consignment);
}

// The consignment's claim is the sum of its damages: a damage adds its amount (`delta` > 0)
// and takes it back out on change or delete (`delta` < 0).
void moveClaim(data::Database& db, const app::LoginInfo& login, qint64 consignment, Money delta) {
    // A zero delta writes nothing. Example: a claim of 500 whose stored damage of 200 changes to
    // 250 goes to 500 - 200 = 300, then 300 + 250 = 550.
    if (delta.isZero()) return;
    const Money claim = Money::fromVariant(
        db.scalar("SELECT Claim FROM Consignment WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ?",
                  {login.Co_Code, login.Co_Year, consignment}));
    writeClaim(db, login, consignment, claim + delta);
}

// The whole amount of a stored damage, from its stored lines.
Money storedAmount(data::Database& db, const StockDamage& d) {
    // Rounded with the same wholeAmountHalfUp rule that gives a new damage its voucherAmount.
    return wholeAmountHalfUp(Money::fromVariant(
        db.scalar("SELECT CAST(SUM(Amount) AS BIGINT) FROM Stok_Aduj_Detl WHERE Co_Code = ? AND "
                  "Co_Year = ? AND Vch_No = ?",
                  {d.Co_Code, d.Co_Year, d.Vch_No})));
}

// Refuses a damage of a lot whose consignment an account sale has closed (its claim would
// change an issued account sale).
void refuseClosedLots(data::Database& db, const app::LoginInfo& login,
                      const std::vector<SalesLine>& lines, const QString& field,
                      const std::vector<int>& index) {
    // Each line's lot is looked up, and any non-empty account-sale number refuses that line. With
    // no index, the refusal points at the field rather than at a row.
    for (size_t i = 0; i < lines.size(); ++i) {
        const QString acNo = closingAccountSale(db, login.Co_Code, lines[i].Code_It);
        if (!acNo.isEmpty())
            data::refuse(data::Refusal::of(Kind::Referenced,
                                           accountSaleDoneMessage(lines[i].It_Code, acNo), field,
                                           index.empty() ? -1 : index[i]));
    }
}

// After the lines are written: a damage's shortage may not take a lot's uncharged shortage
// below zero.
void refuseShortBelowZero(data::Database& db, const app::LoginInfo& login,
                          const std::vector<SalesLine>& lines, const std::vector<int>& index) {
    // Runs after the lines are written, so Stok_Bal already includes this damage's shortage.
    // Shortage is summed per lot over all lines, so the message can add back all of this damage's
    // shortage on that lot.
    std::map<qint64, Money> ownShort;
    for (const SalesLine& l : lines) ownShort[l.Code_It] += l.Short;
    for (size_t i = 0; i < lines.size(); ++i) {
        const SalesLine& l = lines[i];
        if (l.Short <= Money()) continue;
        const Money left = Money::fromVariant(
            db.scalar("SELECT Short_In - Short_Out FROM Stok_Bal WHERE Co_Code = ? AND Code_It = ?",
                      {login.Co_Code, l.Code_It}));
        if (!left.isNegative()) continue;
        // This is the shortage before this damage, shown as 0 when even that was negative. For
        // example, a balance of -0.5 plus 2.0 of this damage's own shortage reports 1.5.
        const Money had = left + ownShort[l.Code_It];
        data::refuse(QString("Lot %1: Short Cannot Be More Than The Lot's Shortage (%2)")
                         .arg(l.It_Code, (had.isNegative() ? Money() : had).toString(1)),
                     "Short", index[i]);
    }
}

}  // namespace

std::optional<StockDamage> loadDamage(data::Database& db, int Co_Code, const QString& Co_Year,
                                      qint64 Vch_No) {
    return stock::loadWithLines(db, headerTable(), &StockDamage::Vch_No, "Stok_Aduj_Detl", Co_Code,
                                Co_Year, Vch_No);
}

namespace {

// A damage: its lots out of a purchase or consignment of the year; a consignment damage is
// also the consignment's claim (taken out with the stored damage, put in with the new one).
const VoucherKind<StockDamage>& damageKind() {
    using D = StockDamage;
    using Step = VoucherStep<D>;
    // Built once, on first use, by an immediately called lambda. The generic stock kind supplies
    // loading, the detail table and the totals, and the lambdas assigned below add the damage's
    // own rules.
    static const VoucherKind<D> kind = [] {
        auto k = stock::stockKind<D, std::monostate>(headerTable(), &D::Vch_No, &loadDamage,
                                                     "Stok_Aduj_Detl", &computeDamageTotals);
        // Lines are rounded before they are checked, then lines without a lot are dropped.
        // s.lineAt keeps what keepLinesWithLot returns, and it is later passed as the row index
        // for refusals on the kept lines.
        k.prepare = [](Step& s, D& d) {
            stock::roundLines(d.lines, false);
            if (auto e = checkDamage(d, s.login)) data::refuse(*e);
            s.lineAt = stock::keepLinesWithLot(d.lines);
        };
        k.check = [](Step& s, D& d) {
            const bool consignment = d.consignment();
            // A stored consignment damage whose lots an account sale has closed cannot be changed
            // either. The refusal points at the voucher field, not at a row.
            if (s.stored && s.stored->consignment())
                refuseClosedLots(s.db, s.login, s.stored->lines, "txt_Vch", {});
            if (!s.db.exists(
                    QString("SELECT 1 FROM %1 WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ?")
                        .arg(consignment ? "Consignment" : "Purchase"),
                    {s.login.Co_Code, s.login.Co_Year, d.Con_Vchno}))
                data::refuse("Tran No Not Found", "txt_Con");
            // Every lot must be one of the source's, of its kind, with the chests pending (the
            // stored damage's own given back).
            const std::set<qint64> ofSource =
                sourceLots(s.db, s.login.Co_Code, s.login.Co_Year, consignment, d.Con_Vchno);
            stock::LotRule rule;
            // A lot fits only when its consigned kind matches the damage's kind. Net kg here is kg
            // per chest times chests plus shortage, and it must be above 0.
            rule.fits = [&](const stock::Lot& lot) { return lot.consigned() == consignment; };
            rule.checkLine = [&](const SalesLine& l, int at) {
                if (!ofSource.count(l.Code_It))
                    data::refuse("Item Not Found In Pending Items", "Item Code", at);
                if (l.Per_Chest.roundHalfEven(1) * int64_t(l.Pkg) + l.Short <= Money())
                    data::refuse("Net Kg Must Be More Than 0", "Short", at);
            };
            stock::takePending(s, d, rule);
            // For a consignment damage, closed lots are checked after takePending, and s.lineAt
            // gives each refusal its row.
            if (consignment) refuseClosedLots(s.db, s.login, d.lines, "Item Code", s.lineAt);
        };
        k.checkDelete = [](Step& s, const D& stored) {
            if (closedLotsOn(s.db, "Stok_Aduj_Detl", "Vch_No", s.login, stored.Vch_No))
                data::refuse(
                    data::Refusal::of(Kind::Referenced, "You Can`t Delete This Record", "txt_Vch"));
        };
        k.checkStock = [](Step& s, const D& d) {
            // Deleting needs neither check; on a save both run after the lines are written.
            if (s.deleting()) return;
            stock::refuseTakenBelowZero(s.db, s.login.Co_Code, d.lines);
            refuseShortBelowZero(s.db, s.login, d.lines, s.lineAt);
        };
        k.unpost = [](Step& s, const D& stored) {
            // unpost takes the stored amount out of the claim, and own (skipped on delete) puts
            // the new voucherAmount in, so the claim stays the sum of the consignment's damages.
            if (stored.consignment())
                moveClaim(s.db, s.login, stored.Con_Vchno, -storedAmount(s.db, stored));
        };
        k.own = [](Step& s, const D& d) {
            if (!s.deleting() && d.consignment())
                moveClaim(s.db, s.login, d.Con_Vchno, computeDamageTotals(d).voucherAmount);
        };
        return k;
    }();
    return kind;
}

}  // namespace

StockSaveResult saveDamage(data::Database& db, const app::LoginInfo& login, const StockDamage& d,
                           StockMode mode, const QString& proposedVch) {
    return stock::saveStockVoucher(db, login, damageKind(), mode, d, proposedVch);
}

std::optional<data::Refusal> deleteDamage(data::Database& db, const app::LoginInfo& login,
                                          qint64 Vch_No) {
    return stock::deleteStockVoucher(db, login, damageKind(), Vch_No);
}

}  // namespace quill::vouchers
