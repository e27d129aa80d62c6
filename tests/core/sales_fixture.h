/*
 * Shared helpers for the sales tests: a fixed login for company 1 in year 04-05, seeding that
 * writes master, lot and voucher rows straight into the tables, builders for a bill header and its
 * grid lines, and read-backs over Ledr_Data and the sales tables. seedMasters must run before
 * lineFor, because lineFor joins the garden and grade rows it inserts and returns an empty line
 * without them. Tests then build with bill() and lineFor(), save, and check with ledgerBalance,
 * totalRow, count or snapshot.
 */
#pragma once

#include <gtest/gtest.h>

#include <QSqlRecord>
#include <QStringList>

#include "app/login_info.h"
#include "data/database.h"
#include "data/money.h"
#include "support/test_database.h"
#include "vouchers/sales_bill.h"

namespace quill::test::sales {

// Company 1, year 04-05 (1 April 2004 to 31 March 2005).
inline app::LoginInfo login() {
    app::LoginInfo l;
    l.Co_Code = 1;
    l.Co_Name = "TEST TRADERS";
    l.Co_Year = "04-05";
    l.Op_Date = QDate(2004, 4, 1);
    l.Cl_Date = QDate(2005, 3, 31);
    return l;
}

// Accounts beside the seeded ones (sales account 17, charge accounts 2 and 9-14 of the
// parameters 2-8, consigned-lot sales account 15).
constexpr int kParty = 201;
constexpr int kOtherParty = 202;
constexpr int kSupplier = 101;
constexpr int kBroker = 401;
constexpr int kConsignor = 501;
// Matches the Sl_Code 17 that addPurchasedLot writes on each purchased lot.
constexpr int kSalesAccount = 17;
// Matches the Sl_Code 15 that addConsignedLot writes on each consigned lot.
constexpr int kConsignedSalesAccount = 15;
constexpr int kOtherSalesAccount = 18;

inline void seedMasters(data::Database& db) {
    // Inserts one account with Mcode equal to its code, 30 due days and city KOLKATA; depPrc is
    // parsed as Money.
    auto account = [&](int code, const char* name, int group, int type, const char* stNo,
                       const char* depPrc) {
        db.exec(
            "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Status, Mcode, Ac_Type, "
            "Duedays, ST_No, Dep_Prc, City) VALUES (?, ?, ?, '0', ?, ?, 30, ?, ?, 'KOLKATA')",
            {code, QString(name), group, code, type, QString(stNo),
             data::Money::val(depPrc).toVariant()});
    };
    account(kParty, "CITY BLENDERS", 7, 2, "", "0");
    account(kOtherParty, "HILL PACKERS", 7, 2, "", "0");
    account(kSupplier, "HILL ESTATES", 5, 3, "", "0");
    // The broker carries PKG in ST_No and 0.50 in Dep_Prc.
    account(kBroker, "PRIME BROKERS", 15, 1, "PKG", "0.50");
    account(kConsignor, "VALLEY ESTATE", 16, 4, "", "0");
    account(kOtherSalesAccount, "SALES EXPORT", 10, 9, "", "0");
    // Purchased lots use garden ABC and grade BOP (code 1); consigned lots use VAL and CTC (code
    // 2).
    db.exec(
        "INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (1, 'ABC', 'ABC ESTATE')");
    db.exec("INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (2, 'VAL', 'VALLEY')");
    db.exec(
        "INSERT INTO Grad_Mast (Code_Grad, Grad_Code, Grad_Name) VALUES (1, 'BOP', 'BROKEN ORANGE "
        "PEKOE')");
    db.exec(
        "INSERT INTO Grad_Mast (Code_Grad, Grad_Code, Grad_Name) VALUES (2, 'CTC', 'CRUSH TEAR "
        "CURL')");
}

// A lot bought on purchase voucher `vchNo` (one line per lot); category 1 "R.D", 2 "O.G.S",
// 3 "Other".
inline void addPurchasedLot(data::Database& db, int codeIt, const char* itCode, const char* kg,
                            int chests, int category = 1, int vchNo = 1,
                            const char* shortKg = "0") {
    // The Purchase header is written only for the first lot on a voucher. Its Category is one less
    // than the lot's, so category 2 stores 1 on Purchase and 2 on Item_Mast.
    if (!db.exists("SELECT 1 FROM Purchase WHERE Co_Code = 1 AND Co_Year = '04-05' AND Vch_No = ?",
                   {vchNo}))
        db.exec(
            "INSERT INTO Purchase (Co_Code, Co_Year, Vch_No, Vch, Vch_Date, Code_Ac, Pr_Code, "
            "Category) VALUES (1, '04-05', ?, ?, ?, ?, 16, ?)",
            {vchNo, QString("P%1").arg(vchNo), data::dateValue(QDate(2004, 4, 5)), kSupplier,
             category - 1});
    db.exec(
        "INSERT INTO Item_Mast (Co_Code, Code_It, It_Code, Code_Gard, Code_Grad, Invoice, "
        "Per_Chest, PCo_Year, PVch_No, PVch_Date, Flag, Category, Sl_Code, Pr_Code) "
        "VALUES (1, ?, ?, 1, 1, ?, ?, '04-05', ?, ?, 1, ?, 17, 16)",
        {codeIt, QString(itCode), QString("INV%1").arg(codeIt), data::Money::val(kg).toVariant(),
         vchNo, data::dateValue(QDate(2004, 4, 5)), category});
    // Next sr_no on the voucher is the existing detail rows plus one, so the second lot added to
    // voucher 1 gets 2.
    const int sr =
        int(data::toInt(db.scalar(
            "SELECT COUNT(*) FROM Purchase_Detl WHERE Co_Code = 1 AND Vch_No = ?", {vchNo}))) +
        1;
    // The lot's chests go on the purchase detail with its short weight and a rate of 0.
    db.exec(
        "INSERT INTO Purchase_Detl (Co_Code, Co_Year, Vch_No, sr_no, Code_It, Chest_Qty, "
        "Short_Qty, Rate) VALUES (1, '04-05', ?, ?, ?, ?, ?, 0)",
        {vchNo, sr, codeIt, chests, data::Money::val(shortKg).toVariant()});
}

// A lot received on consignment voucher `vchNo` of year `coYear` from kConsignor, with its
// Con_Status row (no account sale yet).
inline void addConsignedLot(data::Database& db, int codeIt, const char* itCode, const char* kg,
                            int chests, int vchNo = 1, const char* coYear = "04-05") {
    // Consignment and its Con_Status row are written once per year and voucher. An empty Ac_No
    // means no account sale; AnAccountSaleStopsTheDelete sets it and clears it again.
    if (!db.exists("SELECT 1 FROM Consignment WHERE Co_Code = 1 AND Co_Year = ? AND Vch_No = ?",
                   {QString(coYear), vchNo})) {
        db.exec(
            "INSERT INTO Consignment (Co_Code, Co_Year, Vch_No, Vch, Arrival_Date, Code_Ac) "
            "VALUES (1, ?, ?, ?, ?, ?)",
            {QString(coYear), vchNo, QString("C%1").arg(vchNo), data::dateValue(QDate(2004, 4, 2)),
             kConsignor});
        db.exec(
            "INSERT INTO Con_Status (Co_Code, Co_Year, Vch_No, Vch, Ac_No) VALUES (1, ?, ?, ?, '')",
            {QString(coYear), vchNo, QString("C%1").arg(vchNo)});
    }
    // The lot links back to its consignment through PCo_Year and PVch_No and carries Category 0
    // and Sl_Code 15.
    db.exec(
        "INSERT INTO Item_Mast (Co_Code, Code_It, It_Code, Code_Gard, Code_Grad, Invoice, "
        "Per_Chest, PCo_Year, PVch_No, PVch_Date, Flag, Category, Sl_Code, Pr_Code) "
        "VALUES (1, ?, ?, 2, 2, ?, ?, ?, ?, ?, 1, 0, 15, 16)",
        {codeIt, QString(itCode), QString("CN%1").arg(codeIt), data::Money::val(kg).toVariant(),
         QString(coYear), vchNo, data::dateValue(QDate(2004, 4, 2))});
    // Sr_No is counted within the same year and voucher, starting at 1.
    const int sr = int(data::toInt(db.scalar(
                       "SELECT COUNT(*) FROM Consignment_Detl WHERE Co_Code = 1 AND Co_Year = ? "
                       "AND Vch_No = ?",
                       {QString(coYear), vchNo}))) +
                   1;
    db.exec(
        "INSERT INTO Consignment_Detl (Co_Code, Co_Year, Vch_No, Sr_No, Vch, Code_It, "
        "Chest_Qty, T_Qty) VALUES (1, ?, ?, ?, ?, ?, ?, 0)",
        {QString(coYear), vchNo, sr, QString("C%1").arg(vchNo), codeIt, chests});
}

// A grid line for a lot as the window fills it from the pending-lot lookup.
inline vouchers::SalesLine lineFor(data::Database& db, int codeIt, int pkg, const char* shortKg,
                                   const char* rate) {
    const auto r = db.rows(
        "SELECT i.It_Code, i.Code_Gard, i.Code_Grad, i.Invoice, i.Per_Chest, g.Gard_Name, "
        "b.Grad_Name FROM Item_Mast i JOIN Gard_Mast g ON g.Code_Gard = i.Code_Gard "
        "JOIN Grad_Mast b ON b.Code_Grad = i.Code_Grad WHERE i.Co_Code = 1 AND i.Code_It = ?",
        {codeIt});
    vouchers::SalesLine l;
    // An unknown lot, or one whose garden or grade is missing from the masters, yields a default
    // SalesLine.
    if (r.empty()) return l;
    l.Code_It = codeIt;
    l.It_Code = data::text(r[0].value("It_Code"));
    l.Code_Gard = data::toInt(r[0].value("Code_Gard"));
    l.Code_Grad = data::toInt(r[0].value("Code_Grad"));
    l.Invoice = data::text(r[0].value("Invoice"));
    l.Per_Chest = data::Money::fromVariant(r[0].value("Per_Chest"));
    l.Gard_Name = data::text(r[0].value("Gard_Name"));
    l.Grad_Name = data::text(r[0].value("Grad_Name"));
    // Pkg, Short and Rate come from the caller; the rest mirrors the lot's master row.
    l.Pkg = pkg;
    l.Short = data::Money::val(shortKg);
    l.Rate = data::Money::val(rate);
    return l;
}

// A bill header of category `category` dated `date` for kParty on kSalesAccount.
inline vouchers::SalesBill bill(const QString& vch, QDate date, int category = 1) {
    // The challan number is "CH-" plus the bill number, dated with the bill; Bk_Date and the lines
    // are not set here.
    vouchers::SalesBill b;
    b.Vch = vch;
    b.Bill_Date = date;
    b.Code_Ac = kParty;
    b.Sl_Code = kSalesAccount;
    b.Category = category;
    b.Duedays = 30;
    b.Chl_No = "CH-" + vch;
    b.Chl_Date = date;
    return b;
}

inline data::Money money(const char* text) { return data::Money::val(text); }

// Sum(Sign x Amt) over every ledger row: 0 when debits equal credits.
inline data::Money ledgerBalance(data::Database& db) {
    // COALESCE turns an empty ledger into 0 rather than NULL, and the cast to BIGINT gives
    // fromVariant an integer on either engine.
    return data::Money::fromVariant(
        db.scalar("SELECT CAST(COALESCE(SUM(Sign * Amt), 0) AS BIGINT) FROM Ledr_Data"));
}

inline qint64 count(data::Database& db, const QString& sql, const QVariantList& params = {}) {
    // Returns any scalar as an integer, so tests also use it for sums and stored codes.
    return data::toInt(db.scalar(sql, params));
}

// The monthly total row of a key ("SL0017052004"), if any.
struct TotalRow {
    bool found = false;
    int Type = 0;
    data::Money Amt;
    int Sign = 0;
    QDate Vch_Date;
    QString Description;
};
inline TotalRow totalRow(data::Database& db, const QString& key) {
    // Only rows with Vch_No 0 are read as total rows.
    const auto r = db.rows(
        "SELECT Type, Amt, Sign, Vch_Date, Description FROM Ledr_Data WHERE Co_Code = 1 AND "
        "Key = ? AND Vch_No = 0",
        {key});
    TotalRow t;
    // Anything but exactly one match, including a duplicated total row, reads as not found.
    if (r.size() != 1) return t;
    t.found = true;
    t.Type = int(data::toInt(r[0].value("Type")));
    t.Amt = data::Money::fromVariant(r[0].value("Amt"));
    t.Sign = int(data::toInt(r[0].value("Sign")));
    t.Vch_Date = data::toDate(r[0].value("Vch_Date"));
    t.Description = data::text(r[0].value("Description"));
    return t;
}

// Every row of the tables a sales save writes, as text, in a fixed order.
inline QStringList snapshot(data::Database& db) {
    // Each row becomes lowercased name=value pairs joined by '|'. Two snapshots taken around a
    // call compare equal only if it wrote nothing to these tables.
    QStringList out;
    const char* queries[] = {
        "SELECT * FROM Sales ORDER BY Co_Code, Co_Year, Bill_No",
        "SELECT * FROM Sales_Detl ORDER BY Co_Code, Co_Year, Bill_No, sr_no",
        "SELECT * FROM Ledr_Data ORDER BY Co_Code, Co_Year, Type, Vch_No, Code_Ac, Key, Sign, Amt",
        "SELECT * FROM Temp_Sal",
    };
    for (const char* q : queries)
        for (const QSqlRecord& r : db.rows(q)) {
            QStringList fields;
            for (int i = 0; i < r.count(); ++i)
                fields << r.fieldName(i).toLower() + "=" + r.value(i).toString();
            out << fields.join("|");
        }
    return out;
}

}  // namespace quill::test::sales
