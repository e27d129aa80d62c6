/*
 * Fills a database with fixed stock books for the stock report and printed document tests. Two
 * companies are added through app::saveCompany, and every other row (accounts, gardens, grades,
 * lots, vouchers, detail rows, receipts and draft letters) is written as a plain INSERT. The local
 * helpers build those rows: insert makes the parameterised statement, account, lot and line fill
 * one kind of row each, and sale adds the columns every bill shares. Rows use the company codes
 * read back after saving, not fixed numbers. The amounts are chosen so that the detail rows add up
 * to their headers.
 */
#include "support/stock_books.h"

#include <gtest/gtest.h>

#include "app/companies.h"
#include "data/money.h"

namespace quill::test {

namespace {

using data::Money;

// The parse result is dereferenced unchecked, so every amount text given here must be a valid
// decimal.
QVariant m(const char* amount) { return Money::parse(QString::fromLatin1(amount))->toVariant(); }
// Dates go in as data::dateValue gives them, so they are stored in the same form the rest of the
// code uses.
QVariant d(int y, int mo, int day) { return data::dateValue(QDate(y, mo, day)); }

// A column/value count mismatch fails the test and returns from this helper before anything is
// written, with the table named in the message.
void insert(data::Database& db, const QString& table, const QStringList& columns,
            const QVariantList& values) {
    ASSERT_EQ(columns.size(), values.size()) << table.toStdString();
    QStringList marks;
    // One placeholder per column, for example three columns give "?, ?, ?".
    for (qsizetype i = 0; i < columns.size(); ++i) marks << "?";
    db.exec(
        "INSERT INTO " + table + " (" + columns.join(", ") + ") VALUES (" + marks.join(", ") + ")",
        values);
}

// Every account is written as a main account (Status "M") with 30 due days; the group and type
// codes are stored as passed.
void account(data::Database& db, qint64 code, const char* name, int group, int type,
             const char* add1, const char* add2, const char* city, qint64 pin) {
    insert(db, "Acct_Mast",
           {"Code_Ac", "Ac_Name", "Gr_Code", "Status", "Ac_Type", "Add1", "Add2", "City", "Pin",
            "Duedays"},
           {code, name, group, "M", type, add1, add2, city, pin, 30});
}

// Rate, Eff_Rate and Eff_Srate all get the same rate, and OP_Short is zero. vch goes to PVch_No: 1
// or 2 for the bought lots, 1 for the consigned lots, and 0 for lot 4. Only lot 4 passes opChest
// (8).
void lot(data::Database& db, int co, qint64 code, const char* itCode, int garden, int grade,
         const char* invoice, const char* perChest, const QString& year, qint64 vch,
         const QVariant& date, const char* rate, int flag, int category, int opChest = 0) {
    insert(db, "Item_Mast",
           {"Co_Code", "Code_It", "It_Code", "Code_Gard", "Code_Grad", "Invoice", "Per_Chest",
            "PCo_Year", "PVch_No", "PVch_Date", "Rate", "Eff_Rate", "Eff_Srate", "Op_Chest",
            "OP_Short", "Flag", "Category"},
           {co, code, itCode, garden, grade, invoice, m(perChest), year, vch, date, m(rate),
            m(rate), m(rate), opChest, m("0"), flag, category});
}

// Serves every detail table. serialColumn names the voucher key (Vch_No or Bill_No), sr is the row
// within the voucher and item the lot's Code_It.
void line(data::Database& db, const char* table, const char* serialColumn, int co,
          const QString& year, qint64 serial, int sr, qint64 item, int chests, const char* shortKg,
          const char* rate, const char* amount) {
    insert(db, table,
           {"Co_Code", "Co_Year", serialColumn, "sr_no", "Code_It", "Chest_Qty", "Short_Qty",
            "Rate", "Amount"},
           {co, year, serial, sr, item, chests, m(shortKg), m(rate), m(amount)});
}

// Each bill gets Sl_Code 17, 30 due days and Category 1. The extra lists are appended so that each
// bill sets only the charges it has, and insert checks that their lengths match.
void sale(data::Database& db, int co, const QString& year, qint64 bill, const char* vch,
          const QVariant& date, qint64 party, qint64 broker, const QStringList& extraColumns,
          const QVariantList& extraValues) {
    insert(db, "Sales",
           QStringList{"Co_Code", "Co_Year", "Bill_No", "Vch", "Bill_Date", "Code_Ac", "Sl_Code",
                       "BK_Code", "Duedays", "Category"} +
               extraColumns,
           QVariantList{co, year, bill, vch, date, party, 17, broker, 30, 1} + extraValues);
}

}  // namespace

StockBooks fillStockBooks(data::Database& db) {
    StockBooks b;
    app::LoginInfo admin;
    admin.Uid = app::LoginInfo::kAdministratorUid;
    admin.Usr_Name = app::LoginInfo::kAdministratorName;
    app::Company c;
    c.Co_Name = "PLOVER TEA TRADERS";
    c.Co_Add1 = "14 MISSION ROW";
    c.Co_Add2 = "2ND FLOOR";
    c.Co_City = "KOLKATA";
    c.Co_Pin = "700001";
    c.Co_Phone = "2248 1234";
    c.Co_Phone1 = "2475 9876";
    c.Co_Fax = "2248 1235";
    c.GST_No = "WBST 1234";
    c.CST_No = "CST 5678";
    c.Co_Logo = "DEALERS IN FINE TEAS";
    c.Fifo = "Y";
    c.Op_Date = b.Op_Date;
    c.Cl_Date = b.Cl_Date;
    // EXPECT_FALSE lets the fill go on after a refused save. b.Co_Code is read from c after the
    // save rather than assumed to be 1.
    auto error = app::saveCompany(db, app::CompanyMode::Add, c, admin);
    EXPECT_FALSE(error.has_value()) << (error ? error->message.toStdString() : "");
    b.Co_Code = c.Co_Code;
    app::Company other;
    other.Co_Name = "OTHER TEA COMPANY";
    other.Co_City = "GUWAHATI";
    other.Fifo = "Y";
    other.Op_Date = b.Op_Date;
    other.Cl_Date = b.Cl_Date;
    // The second company has the same year and dates, so only co2 keeps its rows apart from those
    // of company 1.
    error = app::saveCompany(db, app::CompanyMode::Add, other, admin);
    EXPECT_FALSE(error.has_value()) << (error ? error->message.toStdString() : "");
    const int co = b.Co_Code, co2 = other.Co_Code;
    const QString y = b.Co_Year;

    // 30 and 31 are the parties of the sales, 40 and 41 the sellers of purchases 1 and 2, 42 the
    // consignor, 50 the broker, and 60 the bank of the bank receipts and draft letters.
    account(db, 30, "SHREE TEA HOUSE", 7, 2, "12 HILL CART ROAD", "", "SILIGURI", 734001);
    account(db, 31, "DOOARS TEA MART", 7, 2, "MAIN ROAD", "NEAR STATION", "JALPAIGURI", 0);
    account(db, 40, "HILL VIEW ESTATES", 5, 3, "PO BOX 4", "", "DARJEELING", 734101);
    account(db, 41, "GREEN VALLEY TEA CO", 5, 3, "", "", "TEZPUR", 0);
    account(db, 42, "HIMALAYAN GROWERS", 16, 4, "MALL ROAD", "", "KURSEONG", 734203);
    account(db, 50, "J. THOMAS & CO", 15, 1, "", "", "KOLKATA", 0);
    account(db, 60, "STATE BANK OF INDIA", 2, 5, "", "", "KOLKATA", 0);

    for (const auto& [code, short_, name] :
         {std::tuple{1, "AR", "ARYA"}, {2, "CT", "CASTLETON"}, {3, "MK", "MAKAIBARI"}})
        insert(db, "Gard_Mast", {"Code_Gard", "Gard_Code", "Gard_Name"}, {code, short_, name});
    for (const auto& [code, short_, name] :
         {std::tuple{1, "BOP", "BOP"}, {2, "FTGFOP", "FTGFOP"}, {3, "CTC", "CTC"}})
        insert(db, "Grad_Mast", {"Code_Grad", "Grad_Code", "Grad_Name"}, {code, short_, name});

    // Purchases: RD (lots 1, 2) and OGS (lot 3); lot 4 from the item master.
    const QStringList purchase = {"Co_Code",  "Co_Year",  "Vch_No",  "Vch",
                                  "Vch_Date", "Pbill_No", "Code_Ac", "Pr_Code",
                                  "Category", "Net_Amt",  "Tot_Amt"};
    // Net_Amt is the sum of the two detail rows of voucher 1: 47840 + 37500 = 85340.
    insert(db, "Purchase", purchase,
           {co, y, 1, "1", d(2003, 4, 10), "HV/77", 40, 16, 0, m("85340"), m("85340")});
    insert(db, "Purchase", purchase,
           {co, y, 2, "2", d(2003, 5, 2), "GV/9", 41, 16, 1, m("45457.50"), m("45457.50")});
    lot(db, co, 1, "AR/101", 1, 1, "101", "30", y, 1, d(2003, 4, 10), "80", 1, 1);
    lot(db, co, 2, "CT/55", 2, 2, "55", "25", y, 1, d(2003, 4, 10), "150", 1, 1);
    lot(db, co, 3, "MK/12", 3, 3, "12", "32", y, 2, d(2003, 5, 2), "95", 1, 2);
    lot(db, co, 4, "AR/7", 1, 3, "7", "30", y, 0, d(2003, 4, 1), "70", 0, 1, 8);
    // Each amount is chests × kg per chest less the short, times the rate. For example, lot 1: 20
    // × 30 − 2 = 598 kg × 80 = 47840. Lot 2: 250 kg × 150 = 37500. Lot 3: 480 − 1.5 = 478.5 kg ×
    // 95 = 45457.50.
    line(db, "Purchase_Detl", "Vch_No", co, y, 1, 1, 1, 20, "2", "80", "47840");
    line(db, "Purchase_Detl", "Vch_No", co, y, 1, 2, 2, 10, "0", "150", "37500");
    line(db, "Purchase_Detl", "Vch_No", co, y, 2, 1, 3, 15, "1.5", "95", "45457.50");

    // Consignment 1: ten lots of HIMALAYAN GROWERS.
    insert(
        db, "Consignment",
        {"Co_Code", "Co_Year", "Vch_No", "Vch", "Arrival_Date", "Code_Ac", "Desp_From", "Desp_To",
         "Transport", "Cn_No", "Cn_Date", "Freight", "Reserve_Amt", "Tot_Chest", "Tot_Qty"},
        {co, y, 1, "1", d(2003, 5, 20), 42, "KURSEONG", "KOLKATA", "NORTH BENGAL CARRIERS",
         "NB/889", d(2003, 5, 14), m("1500"), m("250000"), 40, m("1200")});
    // Lots 5 to 14 get It_Code CT/300 to CT/309 and invoices 300 to 309, with garden and grade
    // cycling 1, 2, 3. Ten rows of 4 chests each give the header's Tot_Chest of 40, and 40 × 30 kg
    // gives its Tot_Qty of 1200.
    for (int i = 0; i < 10; ++i) {
        const qint64 code = 5 + i;
        lot(db, co, code, QString("CT/3%1").arg(i, 2, 10, QChar('0')).toLatin1().constData(),
            1 + i % 3, 1 + i % 3, QString("3%1").arg(i, 2, 10, QChar('0')).toLatin1().constData(),
            "30", y, 1, d(2003, 5, 20), "0", 1, 0);
        insert(db, "Consignment_Detl",
               {"Co_Code", "Co_Year", "Vch_No", "Sr_No", "Vch", "Code_It", "Chest_Qty", "T_Qty"},
               {co, y, 1, i + 1, "1", code, 4, m("0.5")});
    }

    // Sales 1: every charge and a broker.
    sale(db, co, y, 1, "1", d(2003, 5, 15), 30, 50,
         {"Chl_No",    "Chl_Date", "Lr_No",   "Lr_Date", "Transport", "Net_Amt",
          "Disc_Prc",  "Disc_Amt", "Del_Per", "Del_Amt", "Oth_Chg1",  "ST_Prc",
          "ST_Amt",    "Sur_Prc",  "Sur_Amt", "CST_Prc", "CST_Amt",   "Oth_Chg2",
          "Round_Off", "Bk_Prc",   "Bk_Amt",  "Tot_Amt"},
         {"DO/31",     d(2003, 5, 14), "LR 4471",    d(2003, 5, 16), "NORTH BENGAL CARRIERS",
          m("70590"),  m("1"),         m("705.90"),  m("5"),         m("85"),
          m("150"),    m("4"),         m("2804.76"), m("10"),        m("280.48"),
          m("2"),      m("1402.38"),   m("-50"),     m("0.28"),      m("1"),
          m("705.90"), m("74557")});
    // Lot 1: 8 × 30 − 0.5 = 239.5 kg × 120 = 28740. Lot 2: 100 kg × 210.50 = 21050. Lot 3: 160 kg
    // × 130 = 20800. Together these make the Net_Amt of 70590.
    line(db, "Sales_Detl", "Bill_No", co, y, 1, 1, 1, 8, "0.5", "120", "28740");
    line(db, "Sales_Detl", "Bill_No", co, y, 1, 2, 2, 4, "0", "210.50", "21050");
    // Bill 1's total traced: 70590 − 705.90 + 85 + 150 = 70119.10. ST 4% of that gives 2804.76,
    // surcharge 10% of ST gives 280.48, and CST 2% gives 1402.38. After Oth_Chg2 of −50 the sum is
    // 74556.72, and Round_Off 0.28 makes 74557. Bk_Amt is not part of Tot_Amt.
    line(db, "Sales_Detl", "Bill_No", co, y, 1, 3, 3, 5, "0", "130", "20800");
    // Sales 2: resale, no broker.
    sale(db, co, y, 2, "2", d(2003, 6, 20), 31, 0, {"Chl_No", "Net_Amt", "Tot_Amt"},
         {"DO/40", m("16200"), m("16200")});
    // Lot 4: 90 kg × 100 = 9000, plus lot 1: 60 kg × 120 = 7200, which matches the Net_Amt of
    // 16200.
    line(db, "Sales_Detl", "Bill_No", co, y, 2, 1, 4, 3, "0", "100", "9000");
    line(db, "Sales_Detl", "Bill_No", co, y, 2, 2, 1, 2, "0", "120", "7200");
    // Sales 3: the consigned lots, three chests of each.
    sale(db, co, y, 3, "3", d(2003, 7, 10), 30, 50, {"Net_Amt", "Tot_Amt"},
         {m("130500"), m("130500")});
    // Each consigned lot sells 3 chests of 30 kg, that is 90 kg, at 100, 110, … 190. The total is
    // 90 × 1450 = 130500, bill 3's Net_Amt. The Money values are turned back into text because
    // line takes texts.
    for (int i = 0; i < 10; ++i) {
        const Money rate = Money::fromInt(100 + 10 * i);
        const Money amount = Money::product(Money::fromInt(90), rate, 2);
        line(db, "Sales_Detl", "Bill_No", co, y, 3, i + 1, 5 + i, 3, "0",
             rate.toString(2).toLatin1().constData(), amount.toString(2).toLatin1().constData());
    }

    // Returns and damage.
    insert(db, "Sales_Return",
           {"Co_Code", "Co_Year", "Bill_No", "Vch", "Bill_Date", "Code_Ac", "Sl_Code", "BK_Code",
            "Net_Amt", "Tot_Amt"},
           {co, y, 1, "1", d(2003, 6, 25), 31, 17, 0, m("3600"), m("3600")});
    // One chest of lot 1: 30 kg × 120 = 3600, the return's Net_Amt.
    line(db, "Sales_Return_Detl", "Bill_No", co, y, 1, 1, 1, 1, "0", "120", "3600");
    insert(db, "Purchase_Return",
           {"Co_Code", "Co_Year", "Vch_No", "Vch", "Vch_Date", "Code_Ac", "Net_Amt", "Tot_Amt"},
           {co, y, 1, "1", d(2003, 5, 12), 41, m("6080"), m("6080")});
    // Two chests of lot 3: 64 kg × 95 = 6080.
    line(db, "Purchase_Return_Detl", "Vch_No", co, y, 1, 1, 3, 2, "0", "95", "6080");
    insert(db, "Stok_Aduj",
           {"Co_Code", "Co_Year", "Vch_No", "Vch", "Vch_Date", "Con_Vch", "Con_Vchno", "Category",
            "Ref_No", "Ref_Date"},
           {co, y, 1, "1", d(2003, 8, 1), "1", 1, 0, "CLM/5", d(2003, 7, 30)});
    // The damage is one chest of consigned lot 5 (Con_Vch "1", Con_Vchno 1): 30 kg × 100 = 3000.
    line(db, "Stok_Aduj_Detl", "Vch_No", co, y, 1, 1, 5, 1, "0", "100", "3000");

    // The account sale of consignment 1, and 'F' forms.
    insert(db, "Con_Status",
           {"Co_Code", "Co_Year", "Vch_No", "Vch", "Ac_No", "Ac_Date", "Form_No", "Form_Date",
            "Reserve_Amt", "Tot_Chest", "Tot_Qty", "Flag"},
           {co, y, 1, "1", "AS/1", d(2003, 8, 15), "ABC 100", d(2003, 8, 16), m("250000"), 40,
            m("1200"), "Y"});
    // Of these rows, 1500 equals consignment 1's Freight and 3000 equals the damage amount.
    const QStringList detl = {"Co_Code", "Co_Year", "Vch_No", "Sr_No",
                              "Code_Ac", "Amount",  "Sign",   "Sign1"};
    insert(db, "Con_Status_Detl", detl, {co, y, 1, 1, 3, m("1500"), "L", "Y"});
    insert(db, "Con_Status_Detl", detl, {co, y, 1, 2, 50, m("1174.50"), "L", "N"});
    insert(db, "Con_Status_Detl", detl, {co, y, 1, 3, 4, m("3000"), "A", "N"});
    insert(db, "Con_Status_Detl", detl, {co, y, 1, 4, 4, m("250"), "A", "N"});

    // Receipts (Sign C) and draft letters (bank, Sign D).
    const QStringList tran = {"Co_Code", "Co_Year",   "Type",     "Sign",      "Cb_Code",
                              "Vch_No",  "Vch",       "Vch_Date", "Sr_No",     "Code_Ac",
                              "Chq_No",  "Vch_Amt",   "Vch_Desc", "Vch_Desc1", "Print",
                              "Ref_No",  "Bank_Name", "Pay_At",   "DD_No"};
    // Every row fills all 19 columns, with QVariant() writing NULL. Bank rows use Type "B" and
    // Cb_Code 60, and cash rows use Type "C" and Cb_Code 1.
    insert(db, "Tran_Data", tran,
           {co, y, "B", "C", 60, 1, "1", d(2003, 5, 25), 1, 30, "123456", m("50000"),
            "AGAINST BILL NO 1", "24-05-2003", "Y", 1, QVariant(), QVariant(), QVariant()});
    insert(db, "Tran_Data", tran,
           {co, y, "C", "C", 1, 1, "1", d(2003, 6, 22), 1, 31, QVariant(), m("16200.50"),
            "AGAINST BILL NO 2", QVariant(), "Y", 2, QVariant(), QVariant(), QVariant()});
    // Print "N" marks the receipt that is not to be printed.
    insert(db, "Tran_Data", tran,
           {co, y, "C", "C", 1, 2, "2", d(2003, 6, 23), 1, 31, QVariant(), m("10"), "NOT PRINTED",
            QVariant(), "N", 3, QVariant(), QVariant(), QVariant()});
    insert(db, "Tran_Data", tran,
           {co, y, "B", "D", 60, 1, "1", d(2003, 5, 21), 1, 42, QVariant(), m("1234567"), "ADVANCE",
            QVariant(), "Y", 1, "STATE BANK OF INDIA", "KURSEONG", "DD445566"});
    insert(db, "Tran_Data", tran,
           {co, y, "B", "D", 60, 2, "2", d(2003, 6, 2), 1, 42, QVariant(), m("950"), QVariant(),
            QVariant(), "Y", 2, "UCO BANK", "KURSEONG", QVariant()});

    // Company 2 repeats lot 1 and bill 1: no report of company 1 may show them.
    lot(db, co2, 1, "ZZ/1", 3, 3, "999", "40", y, 1, d(2003, 4, 12), "60", 1, 1);
    // Voucher 1 of co2: 1 chest × 40 kg × 60 = 2400.
    insert(db, "Purchase", purchase,
           {co2, y, 1, "1", d(2003, 4, 12), "X/1", 41, 16, 0, m("2400"), m("2400")});
    line(db, "Purchase_Detl", "Vch_No", co2, y, 1, 1, 1, 1, "0", "60", "2400");
    // Bill 1 of co2, on party 30: 40 kg × 70 = 2800.
    sale(db, co2, y, 1, "1", d(2003, 4, 20), 30, 0, {"Net_Amt", "Tot_Amt"}, {m("2800"), m("2800")});
    line(db, "Sales_Detl", "Bill_No", co2, y, 1, 1, 1, 1, "0", "70", "2800");
    // Only Co_Code may differ from StockBooks' defaults.
    return b;
}

}  // namespace quill::test
