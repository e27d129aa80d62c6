// The generator's consignments: consignors send lots, the lots are sold on consignment bills,
// and each consignment is settled by an account sale, whole or part (the rest carried into a
// new consignment, sold and settled in turn). Everything through the core saves.

#include <stdexcept>

#include "data/numbering.h"
#include "vouchers/consignment.h"
#include "vouchers/generator_parts.h"
#include "vouchers/sales_store.h"
#include "vouchers/stock_vouchers.h"

namespace quill::vouchers::gen {

namespace {

[[noreturn]] void fail(const data::Refusal& e) {
    throw std::runtime_error("generated consignment refused: " + e.message.toStdString());
}

// The house's consignors (account type 4), made once.
std::vector<qint64> consignors(data::Database& db) {
    std::vector<qint64> out;
    for (const QSqlRecord& r :
         db.rows("SELECT Code_Ac FROM Acct_Mast WHERE Ac_Type = 4 AND Ac_Name LIKE 'CONSIGNOR %' "
                 "ORDER BY Code_Ac"))
        out.push_back(data::toInt(r.value(0)));
    if (!out.empty()) return out;
    qint64 code = data::Max_code(db, "SELECT MAX(Code_Ac) FROM Acct_Mast");
    for (const char* name : {"CONSIGNOR HILLSIDE ESTATES", "CONSIGNOR RIVERBANK GARDENS"}) {
        db.exec(
            "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Status, Mcode, \"limit\", Ac_Type, "
            "Duedays, Pending_Bill, City, Dep_Prc) VALUES (?, ?, 16, '0', ?, 0, 4, 0, 0, "
            "'GUWAHATI', 0)",
            {code, QString(name), code});
        out.push_back(code++);
    }
    return out;
}

// The grid line of a row's lot.
SalesLine rowLine(const Masters& m, const Consignment& c, const ConsignmentRow& row) {
    SalesLine l;
    l.Code_It = row.Code_It;
    l.It_Code = c.Gard_Code + "-" + row.Grad_Code + "-" + row.Invoice + "-" + row.Kg.toString(1);
    l.Code_Gard = c.Code_Gard;
    l.Code_Grad = row.Code_Grad;
    l.Gard_Name = c.Gard_Name;
    for (const Garden& g : m.grades)
        if (g.code == row.Code_Grad) l.Grad_Name = g.name;
    l.Invoice = row.Invoice;
    l.Per_Chest = row.Kg;
    return l;
}

// Sells `chests` of each row's lot (0: none) on one consignment bill; returns the bill saved.
SalesBill sell(data::Database& db, const app::LoginInfo& login, const Masters& m, Random& r,
               const Consignment& c, const std::vector<int>& chests, const QDate& date) {
    SalesBill b;
    b.Vch = nextSalesVch(db, login.Co_Code, login.Co_Year);
    b.Bill_Date = date;
    b.Code_Ac = m.buyers[size_t(r.between(0, int(m.buyers.size()) - 1))].code;
    b.Sl_Code = data::toInt(db.scalar("SELECT Code_Ac FROM Parm_Parm WHERE Code = 10"));
    b.Category = int(SalesCategory::Consignment);
    b.ST_Prc = Money::val("4");
    b.Duedays = 30;
    b.Chl_No = "CN-" + b.Vch;
    b.Chl_Date = date;
    for (size_t i = 0; i < c.rows.size(); ++i) {
        if (chests[i] <= 0) continue;
        SalesLine l = rowLine(m, c, c.rows[i]);
        l.Pkg = chests[i];
        l.Rate = r.amount(9000, 26000);
        b.lines.push_back(l);
    }
    if (b.lines.empty()) return b;
    const auto saved = saveSalesBill(db, login, b, SalesMode::Add);
    if (!saved.ok()) fail(*saved.error);
    return saved.saved;
}

// A damage of one chest of a row's lot: a claim on the consignment.
void damage(data::Database& db, const app::LoginInfo& login, const Masters& m, Random& r,
            const Consignment& c, size_t row, const QDate& date) {
    StockDamage d;
    d.Vch = nextDamageVch(db, login.Co_Code, login.Co_Year);
    d.Vch_Date = date;
    d.Category = 0;
    d.Con_Vch = c.Vch;
    d.Con_Vchno = c.Vch_No;
    d.Ref_No = c.Cn_No;
    d.Ref_Date = c.Cn_Date;
    SalesLine l = rowLine(m, c, c.rows[row]);
    l.Pkg = 1;
    l.Rate = r.amount(9000, 26000);
    d.lines = {l};
    const auto saved = saveDamage(db, login, d, StockMode::Add, d.Vch);
    if (!saved.ok()) fail(*saved.error);
}

// A return of one chest of a row's lot from the buyer of `bill`, naming it.
qint64 giveBack(data::Database& db, const app::LoginInfo& login, const Masters& m,
                const Consignment& c, size_t row, const SalesBill& bill, const QDate& date) {
    SalesReturn ret;
    ret.Vch = nextSalesReturnVch(db, login.Co_Code, login.Co_Year);
    ret.Bill_Date = date;
    ret.Code_Ac = bill.Code_Ac;
    ret.Sl_Code = bill.Sl_Code;
    ret.Category = bill.Category;
    ret.ST_Prc = bill.ST_Prc;
    ret.Chl_No = bill.Vch;
    ret.Chl_Date = bill.Bill_Date;
    ret.Duedays = bill.Duedays;
    SalesLine l = rowLine(m, c, c.rows[row]);
    l.Pkg = 1;
    for (const SalesLine& sold : bill.lines)
        if (sold.Code_It == l.Code_It) l.Rate = sold.Rate;
    ret.lines = {l};
    const auto saved = saveSalesReturn(db, login, ret, StockMode::Add, ret.Vch);
    if (!saved.ok()) fail(*saved.error);
    return saved.serial;
}

// A consignment sold out through every kind of stock voucher: all but one chest of the first
// lot sold on bill 1, that chest damaged; a chest of the second lot back from the buyer, bill 1
// cut by one chest of it (no lower than the return), a chest of the first lot back and the
// return deleted, a bill of one chest deleted, the second lot's two chests sold on bill 2.
void sellThroughEveryVoucher(data::Database& db, const app::LoginInfo& login, const Masters& m,
                             Random& r, const Consignment& c, const QDate& arrival) {
    std::vector<int> chests;
    for (const ConsignmentRow& row : c.rows) chests.push_back(row.Pkg);
    chests[0] -= 1;
    SalesBill first = sell(db, login, m, r, c, chests, arrival.addDays(3));
    damage(db, login, m, r, c, 0, arrival.addDays(4));
    giveBack(db, login, m, c, 1, first, arrival.addDays(5));
    for (SalesLine& l : first.lines)
        if (l.Code_It == c.rows[1].Code_It) l.Pkg -= 1;
    const auto changed = saveSalesBill(db, login, first, SalesMode::Change);
    if (!changed.ok()) fail(*changed.error);
    const qint64 back = giveBack(db, login, m, c, 0, changed.saved, arrival.addDays(6));
    if (auto e = deleteSalesReturn(db, login, back)) fail(*e);
    std::vector<int> one(c.rows.size(), 0), two(c.rows.size(), 0);
    one[1] = 1;
    two[1] = 2;
    const SalesBill dropped = sell(db, login, m, r, c, one, arrival.addDays(6));
    if (auto e = deleteSalesBill(db, login, dropped.Bill_No)) fail(*e);
    sell(db, login, m, r, c, two, arrival.addDays(7));
}

void settle(data::Database& db, const app::LoginInfo& login, const QString& Co_Year, qint64 Vch_No,
            AccountSaleMode mode, const QDate& date, Random& r) {
    auto a = loadAccountSale(db, login.Co_Code, Co_Year, Vch_No);
    if (!a) throw std::runtime_error("generated account sale missing");
    const AccountSaleNumber next = nextAccountSaleNumber(db, login.Co_Code, login.Co_Year);
    a->Ac_No = next.Ac_No.isEmpty() ? QStringLiteral("AS0001") : next.Ac_No;
    a->Ac_Date = date;
    a->less.push_back({14, "", r.amount(20000, 150000), false});  // brokerage
    if (r.chance(40)) a->add.push_back({11, "", r.amount(5000, 30000), false});
    const auto saved = saveAccountSale(db, login, *a, mode);
    if (!saved.ok()) fail(*saved.error);
}

}  // namespace

int addConsignments(data::Database& db, const app::LoginInfo& login, const Masters& m,
                    const GeneratorOptions& o) {
    Random r(o.seed * 7919 + quint64(login.Co_Code));
    const std::vector<qint64> senders = consignors(db);
    const int count = std::max(2, o.vouchersPerCompany / 40);
    const int span = int(login.Op_Date.daysTo(login.Cl_Date)) - 40;
    int made = 0;
    for (int k = 0; k < count; ++k) {
        const QDate arrival = login.Op_Date.addDays(qint64(k) * span / count + 1);
        Consignment c;
        c.Vch = nextConsignmentNumber(db, login.Co_Code, login.Co_Year);
        c.Arrival_Date = arrival;
        c.Code_Ac = senders[size_t(k) % senders.size()];
        c.Desp_From = "ESTATE";
        c.Desp_To = consignmentReceivingPlace();
        c.Transport = "ROADWAYS";
        c.Cn_No = QString("CN%1").arg(r.between(1000, 9999));
        c.Cn_Date = arrival.addDays(-3);
        c.Freight = r.amount(50000, 300000).roundHalfEven(0);
        if (r.chance(30)) c.Claim = r.amount(10000, 80000).roundHalfEven(0);
        const Garden& garden = m.gardens[size_t(r.between(0, int(m.gardens.size()) - 1))];
        c.Code_Gard = garden.code;
        for (int n = r.between(2, 3); n > 0; --n) {
            ConsignmentRow row;
            row.Code_Grad = m.grades[size_t(r.between(0, int(m.grades.size()) - 1))].code;
            for (const Garden& g : m.grades)
                if (g.code == row.Code_Grad) row.Grad_Code = g.shortName;
            row.Invoice = QString("C%1-%2").arg(login.Co_Code).arg(k * 10 + n);
            if (login.Co_Year != companyYear(o.openingYear))  // a later year: lots of its own
                row.Invoice += "/" + login.Co_Year.left(2);
            row.Pkg = r.between(6, 24);
            row.Kg = Money::fromInt(r.between(25, 40));
            row.T_Qty = Money::fromInt(r.between(0, 3));
            c.rows.push_back(row);
        }
        const auto saved = saveConsignment(db, login, c, ConsignmentMode::Add);
        if (!saved.ok()) fail(*saved.error);
        ++made;
        const Consignment& stored = saved.saved;
        std::vector<int> all, part;
        for (const ConsignmentRow& row : stored.rows) {
            all.push_back(row.Pkg);
            part.push_back(row.Pkg / 2);
        }
        if (k % 2 == 0) {
            if (o.consignmentFlows)
                sellThroughEveryVoucher(db, login, m, r, stored, arrival);
            else
                sell(db, login, m, r, stored, all, arrival.addDays(5));
            settle(db, login, login.Co_Year, stored.Vch_No, AccountSaleMode::Add,
                   arrival.addDays(10), r);
            continue;
        }
        // Part sold: Part A/c., then the new consignment's lots are sold and settled.
        sell(db, login, m, r, stored, part, arrival.addDays(5));
        if (o.consignmentFlows) damage(db, login, m, r, stored, 0, arrival.addDays(6));
        settle(db, login, login.Co_Year, stored.Vch_No, AccountSaleMode::Part, arrival.addDays(10),
               r);
        const auto fresh = loadConsignment(
            db, login.Co_Code, login.Co_Year,
            data::toInt(db.scalar("SELECT MAX(Vch_No) FROM Consignment WHERE Co_Code = ? AND "
                                  "Co_Year = ?",
                                  {login.Co_Code, login.Co_Year})));
        if (!fresh) throw std::runtime_error("generated part account sale made no consignment");
        ++made;
        std::vector<int> rest;
        for (const ConsignmentRow& row : fresh->rows) rest.push_back(row.Pkg);
        sell(db, login, m, r, *fresh, rest, arrival.addDays(15));
        settle(db, login, login.Co_Year, fresh->Vch_No, AccountSaleMode::Add, arrival.addDays(20),
               r);
    }
    return made;
}

}  // namespace quill::vouchers::gen
