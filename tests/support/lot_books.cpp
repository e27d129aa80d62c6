/*
 * Builds the hand-worked lot books by saving every voucher through the same save functions the
 * entry windows use, so stock, lots and postings come out as those saves make them. fillLotBooks
 * creates the company and seeds the masters. It then saves purchases, a consignment, sales, a
 * sales return, two damages, a purchase return, a part account sale and two more purchases, in
 * date order. Each lot code is read back from its detail table right after its voucher is saved
 * and kept in LotBooks. The order matters because every sale, return or damage line is filled from
 * the lot's stock at the moment it is built.
 */
#include "support/lot_books.h"

#include <gtest/gtest.h>

#include "app/companies.h"
#include "core/sales_fixture.h"
#include "vouchers/consignment.h"
#include "vouchers/purchase_store.h"
#include "vouchers/sales_store.h"
#include "vouchers/stock_vouchers.h"

namespace quill::test {

namespace {

using data::Money;
using namespace quill::vouchers;

// Shorthand for Money::val, so the amounts below stay as written text such as "25.0".
Money val(const char* text) { return Money::val(text); }

// The lot of line `sr` of a purchase or consignment.
qint64 lotOf(data::Database& db, const char* table, const QString& year, qint64 serial, int sr) {
    // The save assigns the lot, so it is read back as Code_It of the detail row. The query is
    // fixed to company 1, the company these books create, and the table name is pasted in as text.
    return data::toInt(db.scalar("SELECT Code_It FROM " + QLatin1String(table) +
                                     " WHERE Co_Code = 1 AND Co_Year = ? AND Vch_No = ? AND "
                                     "Sr_No = ?",
                                 {year, serial, sr}));
}

// One purchase line of garden 1 "ABC". gradeCode and grade go together, as 1 BOP and 2 CTC in the
// calls below, and kg is the weight of one chest.
PurchaseLine purchaseLine(const char* grade, qint64 gradeCode, const char* invoice, int pkg,
                          const char* kg, const char* shortKg, const char* rate) {
    PurchaseLine l;
    l.Code_Gard = 1;
    l.Gard_Code = "ABC";
    l.Code_Grad = gradeCode;
    l.Grad_Code = grade;
    l.Invoice = invoice;
    l.Pkg = pkg;
    l.Kg = val(kg);
    l.Short = val(shortKg);
    l.Rate = val(rate);
    return l;
}

// Saves a purchase from sales::kSupplier in Add mode, with the bill number built from the voucher
// ("P1" gives "HE/P1") and 30 due days. It returns the internal serial Vch_No, which lotOf needs
// rather than the user's voucher text.
qint64 purchase(data::Database& db, const app::LoginInfo& login, const char* vch, QDate date,
                int category, std::vector<PurchaseLine> lines) {
    PurchaseVoucher v;
    v.Vch = vch;
    v.Vch_Date = date;
    v.Code_Ac = sales::kSupplier;
    v.Pr_Code = 16;
    v.Pbill_No = QString("HE/%1").arg(vch);
    v.Category = category;
    v.Duedays = 30;
    v.lines = std::move(lines);
    const auto saved = savePurchase(db, login, v, PurchaseMode::Add, vch);
    EXPECT_TRUE(saved.ok()) << vch << ": "
                            << (saved.ok() ? "" : saved.error->message.toStdString());
    return saved.saved.Vch_No;
}

// Starts from the lot's line as stockLotLine reads it now, then overrides the chests, short and
// rate. value_or keeps an unknown lot from dereferencing an empty optional and leaves a default
// line instead.
SalesLine lineOf(data::Database& db, qint64 lot, int pkg, const char* shortKg, const char* rate) {
    SalesLine l = stockLotLine(db, 1, lot).value_or(SalesLine());
    l.Pkg = pkg;
    l.Short = val(shortKg);
    l.Rate = val(rate);
    return l;
}

qint64 sell(data::Database& db, const app::LoginInfo& login, const char* vch, QDate date,
            qint64 party, SalesCategory category, std::vector<SalesLine> lines) {
    SalesBill b = sales::bill(vch, date, int(category));
    b.Code_Ac = party;
    b.ST_Prc = val("4");
    // Consignment sales take Sl_Code from Code_Ac of the Parm_Parm row with Code 10; other
    // categories keep what sales::bill set. ST_Prc is 4 on every bill here.
    if (category == SalesCategory::Consignment)
        b.Sl_Code = data::toInt(db.scalar("SELECT Code_Ac FROM Parm_Parm WHERE Code = 10"));
    b.lines = std::move(lines);
    const auto saved = saveSalesBill(db, login, b, SalesMode::Add, vch);
    EXPECT_TRUE(saved.ok()) << vch << ": "
                            << (saved.ok() ? "" : saved.error->message.toStdString());
    return saved.saved.Bill_No;
}

}  // namespace

LotBooks fillLotBooks(data::Database& db) {
    LotBooks b;
    app::LoginInfo admin;
    admin.Uid = app::LoginInfo::kAdministratorUid;
    admin.Usr_Name = app::LoginInfo::kAdministratorName;
    app::Company c;
    c.Co_Name = "LOT TRADERS";
    c.Co_Add1 = "7 NETAJI SUBHAS ROAD";
    c.Co_City = "KOLKATA";
    c.Co_Pin = "700001";
    c.Fifo = "Y";
    c.Op_Date = QDate(2004, 4, 1);
    c.Cl_Date = QDate(2005, 3, 31);
    const auto error = app::saveCompany(db, app::CompanyMode::Add, c, admin);
    EXPECT_FALSE(error.has_value()) << (error ? error->message.toStdString() : "");
    sales::seedMasters(db);
    b.login = sales::login();
    b.login.Co_Code = c.Co_Code;
    b.login.Co_Name = c.Co_Name;
    b.login.Uid = admin.Uid;
    b.login.Usr_Name = admin.Usr_Name;
    const app::LoginInfo& login = b.login;
    const QString year = login.Co_Year;

    // P1: lots A and B.
    const qint64 p1 = purchase(db, login, "P1", QDate(2004, 4, 5), 0,
                               {purchaseLine("BOP", 1, "A101", 10, "25.0", "1.0", "150.00"),
                                purchaseLine("CTC", 2, "A102", 6, "30.0", "0", "180.00")});
    b.lotA = lotOf(db, "Purchase_Detl", year, p1, 1);
    b.lotB = lotOf(db, "Purchase_Detl", year, p1, 2);

    // CN01: lots X and Y.
    Consignment cn;
    cn.Vch = "CN01";
    cn.Arrival_Date = QDate(2004, 4, 10);
    cn.Code_Ac = sales::kConsignor;
    cn.Desp_From = "VALLEY";
    cn.Desp_To = consignmentReceivingPlace();
    cn.Transport = "ROAD CARRIERS";
    cn.Cn_No = "LR-501";
    cn.Cn_Date = QDate(2004, 4, 6);
    cn.Tot_Chest = 17;
    // The totals match the rows. 10 + 7 = 17 chests, and 10 x 20.0 + 7 x 20.0 = 340.0 kg, less the
    // 0.5 and 1.0 of T_Qty, gives 338.5.
    cn.Tot_Qty = val("338.5");
    cn.Gard_Code = "VAL";
    ConsignmentRow x;
    x.Grad_Code = "CTC";
    x.Invoice = "V201";
    x.Pkg = 10;
    x.Kg = val("20.0");
    x.Smpl_Sort = val("0.5");
    x.T_Qty = val("0.5");
    ConsignmentRow y;
    y.Grad_Code = "BOP";
    y.Invoice = "V202";
    y.Pkg = 7;
    y.Kg = val("20.0");
    y.Smpl_Sort = val("1.0");
    y.T_Qty = val("1.0");
    cn.rows = {x, y};
    const auto consigned = saveConsignment(db, login, cn, ConsignmentMode::Add);
    EXPECT_TRUE(consigned.ok()) << (consigned.ok() ? "" : consigned.error->message.toStdString());
    const qint64 cn1 = consigned.saved.Vch_No;
    b.lotX = lotOf(db, "Consignment_Detl", year, cn1, 1);
    b.lotY = lotOf(db, "Consignment_Detl", year, cn1, 2);

    // S1's serial is kept because SR1 loads the bill. S2 sells consigned X 6 and Y 3, leaving X 4
    // and Y 4.
    const qint64 s1 =
        sell(db, login, "S1", QDate(2004, 4, 20), sales::kParty, SalesCategory::Resale,
             {lineOf(db, b.lotA, 4, "0.4", "160.00"), lineOf(db, b.lotB, 2, "0", "190.00")});
    sell(db, login, "S2", QDate(2004, 4, 22), sales::kOtherParty, SalesCategory::Consignment,
         {lineOf(db, b.lotX, 6, "0", "120.00"), lineOf(db, b.lotY, 3, "0", "110.00")});

    // SR1: a chest of A back from S1.
    {
        auto bill = loadSalesBill(db, login.Co_Code, year, s1);
        EXPECT_TRUE(bill.has_value());
        SalesReturn ret;
        ret.Vch = "SR1";
        ret.Bill_Date = QDate(2004, 4, 25);
        ret.Code_Ac = sales::kParty;
        // Sl_Code and the challan date are copied from S1 as loaded, tying the return to the bill
        // it reverses.
        ret.Sl_Code = bill->Sl_Code;
        ret.Category = int(SalesCategory::Resale);
        ret.Chl_No = "S1";
        ret.Chl_Date = bill->Bill_Date;
        ret.Lr_Date = ret.Bill_Date;
        ret.Duedays = 30;
        ret.lines = {lineOf(db, b.lotA, 1, "0", "160.00")};
        const auto saved = saveSalesReturn(db, login, ret, StockMode::Add, ret.Vch);
        EXPECT_TRUE(saved.ok()) << (saved.ok() ? "" : saved.error->message.toStdString());
    }

    // D1: a chest of Y (consignment CN01); D2: a chest of B (purchase P1).
    auto damage = [&](const char* vch, int category, const QString& source, qint64 sourceNo,
                      qint64 lot, const char* shortKg, const char* rate) {
        // Category is 0 for a damage against a consignment and 1 for one against a purchase, as
        // the two calls use it. Con_Vch and Con_Vchno carry the source voucher's text and serial.
        StockDamage d;
        d.Vch = vch;
        d.Vch_Date = QDate(2004, 4, 28);
        d.Category = category;
        d.Con_Vch = source;
        d.Con_Vchno = sourceNo;
        d.lines = {lineOf(db, lot, 1, shortKg, rate)};
        const auto saved = saveDamage(db, login, d, StockMode::Add, d.Vch);
        EXPECT_TRUE(saved.ok()) << vch << ": "
                                << (saved.ok() ? "" : saved.error->message.toStdString());
    };
    // After these two damages, A has 10 - 4 + 1 = 7 chests, B has 6 - 2 - 1 = 3 and Y has 7 - 3 -
    // 1 = 3.
    damage("D1", 0, "CN01", cn1, b.lotY, "0.5", "60.00");
    damage("D2", 1, "P1", p1, b.lotB, "0", "90.00");

    // PR1: a chest of A back to HILL ESTATES.
    {
        PurchaseReturn ret;
        ret.Vch = "PR1";
        ret.Vch_Date = QDate(2004, 4, 30);
        ret.Code_Ac = sales::kSupplier;
        ret.Pr_Code = 16;
        ret.Chl_No = "P1";
        ret.Chl_Date = QDate(2004, 4, 5);
        ret.Lr_Date = ret.Vch_Date;
        ret.Category = 0;
        ret.lines = {lineOf(db, b.lotA, 1, "0", "150.00")};
        const auto saved = savePurchaseReturn(db, login, ret, StockMode::Add, ret.Vch);
        EXPECT_TRUE(saved.ok()) << (saved.ok() ? "" : saved.error->message.toStdString());
    }

    // S3 leaves X 4 - 2 = 2 and Y 3 - 1 = 2, the four chests the part account carries over.
    sell(db, login, "S3", QDate(2004, 5, 2), sales::kParty, SalesCategory::Consignment,
         {lineOf(db, b.lotX, 2, "0", "125.00"), lineOf(db, b.lotY, 1, "0", "115.00")});

    // AS/1: Part A/c. of CN01; the 4 chests left go into CN02.
    {
        auto a = loadAccountSale(db, login.Co_Code, year, cn1);
        EXPECT_TRUE(a.has_value());
        a->Ac_No = "AS/1";
        a->Ac_Date = QDate(2004, 5, 10);
        const auto saved = saveAccountSale(db, login, *a, AccountSaleMode::Part);
        EXPECT_TRUE(saved.ok()) << (saved.ok() ? "" : saved.error->message.toStdString());
        b.lotX2 = lotOf(db, "Consignment_Detl", saved.newCo_Year, saved.newVch_No, 1);
        b.lotY2 = lotOf(db, "Consignment_Detl", saved.newCo_Year, saved.newVch_No, 2);
    }

    // S4 leaves X2 with 1 chest. Since PR1 took A down to 6, the stock in hand is A 6, B 3, X2 1
    // and Y2 2 before P2 and P3 add E 5 and F 8.
    sell(db, login, "S4", QDate(2004, 5, 20), sales::kOtherParty, SalesCategory::Consignment,
         {lineOf(db, b.lotX2, 1, "0", "130.00")});

    const qint64 p2 = purchase(db, login, "P2", QDate(2004, 6, 15), 0,
                               {purchaseLine("BOP", 1, "A103", 5, "40.0", "0", "200.00")});
    b.lotE = lotOf(db, "Purchase_Detl", year, p2, 1);
    // P3 is saved with category 1, while P1 and P2 use category 0.
    const qint64 p3 = purchase(db, login, "P3", QDate(2004, 7, 20), 1,
                               {purchaseLine("CTC", 2, "A104", 8, "25.0", "0", "170.00")});
    b.lotF = lotOf(db, "Purchase_Detl", year, p3, 1);
    return b;
}

}  // namespace quill::test
