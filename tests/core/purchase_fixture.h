/*
 * Seeds a test company with accounts, gardens and grades, builds sample purchase vouchers and
 * lines from plain text figures, and offers read helpers over the voucher tables. purchaseLogin
 * and seedPurchaseMasters describe the same company: code 1, year 04-05, running from 2004-04-01
 * to 2005-03-31. seedPurchaseMasters must run on the test database before any voucher built here
 * is saved, because the sample voucher refers to account 101, garden ABC and grade BOP. The
 * snapshot and balance helpers read rows back so tests can compare whole tables before and after a
 * save.
 */
#pragma once

#include <gtest/gtest.h>

#include <QSqlRecord>
#include <QStringList>

#include "app/login_info.h"
#include "data/database.h"
#include "support/test_database.h"
#include "vouchers/purchase_store.h"

namespace quill::test {

// A company year 04-05 with two purchase parties (101, 102), a sales party (201), a second
// purchase account (301), gardens ABC/XYZ and grades BOP/CTC.
inline app::LoginInfo purchaseLogin() {
    // The opening and closing dates here match the Comp_Mast row seeded below, so both sources
    // give the same year bounds.
    app::LoginInfo login;
    login.Co_Code = 1;
    login.Co_Name = "TEST TRADERS";
    login.Co_Year = "04-05";
    login.Op_Date = QDate(2004, 4, 1);
    login.Cl_Date = QDate(2005, 3, 31);
    return login;
}

inline void seedPurchaseMasters(data::Database& db) {
    db.exec(
        "INSERT INTO Comp_Mast (Co_Code, Co_Year, Co_Name, Op_Date, Cl_Date) VALUES (1, '04-05', "
        "'TEST TRADERS', ?, ?)",
        {data::dateValue(QDate(2004, 4, 1)), data::dateValue(QDate(2005, 3, 31))});
    // Each account gets its own code as Mcode, status '0' and 30 due days; only the group and
    // Ac_Type differ between the four accounts.
    auto account = [&](int code, const char* name, int group, int type) {
        db.exec(
            "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Status, Mcode, Ac_Type, Duedays) "
            "VALUES (?, ?, ?, '0', ?, ?, 30)",
            {code, QString(name), group, code, type});
    };
    account(101, "HILL ESTATES", 5, 3);
    account(102, "RIVER GARDENS", 5, 3);
    account(201, "CITY BLENDERS", 7, 2);
    account(301, "PURCHASE O.G.S", 11, 9);
    db.exec(
        "INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (1, 'ABC', 'ABC ESTATE')");
    db.exec(
        "INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (2, 'XYZ', 'XYZ GARDEN')");
    db.exec(
        "INSERT INTO Grad_Mast (Code_Grad, Grad_Code, Grad_Name) VALUES (1, 'BOP', 'BROKEN ORANGE "
        "PEKOE')");
    db.exec(
        "INSERT INTO Grad_Mast (Code_Grad, Grad_Code, Grad_Name) VALUES (2, 'CTC', 'CRUSH TEAR "
        "CURL')");
}

// The figures are parsed from text with Money::val, so "20.0" and "10.00" keep exactly the
// decimals written; codes and the invoice are stored as given, with no trimming or case change
// here.
inline vouchers::PurchaseLine purchaseLine(const char* garden, const char* grade,
                                           const char* invoice, int pkg, const char* kg,
                                           const char* shortKg, const char* rate) {
    vouchers::PurchaseLine l;
    l.Gard_Code = garden;
    l.Grad_Code = grade;
    l.Invoice = invoice;
    l.Pkg = pkg;
    l.Kg = data::Money::val(kg);
    l.Short = data::Money::val(shortKg);
    l.Rate = data::Money::val(rate);
    return l;
}

// 2 chests of 20.0 kg, 1.5 short, at 10.00: 385.00; 4% tax, 10% surcharge, round-off 0.06 ->
// 402.00.
inline vouchers::PurchaseVoucher samplePurchase(const QString& vch = "0001",
                                                QDate date = QDate(2004, 5, 10)) {
    vouchers::PurchaseVoucher v;
    v.Vch = vch;
    v.Vch_Date = date;
    v.Pbill_No = "HB-77";
    v.Code_Ac = 101;
    v.Pr_Code = 16;
    v.Duedays = 30;
    v.Category = 1;
    // There are five charge slots, and unused ones stay empty; 15.40 and 1.54 are fixed amounts
    // that match 4% of 385.00 and 10% of 15.40.
    v.Oth_Desc = {"4%", "10%", "", "", ""};
    v.Oth_Amt = {data::Money::val("15.40"), data::Money::val("1.54"), {}, {}, {}};
    v.Round_Off = data::Money::val("0.06");
    v.lines = {purchaseLine("ABC", "BOP", "INV1", 2, "20.0", "1.5", "10.00")};
    return v;
}

// Reads the single value of an aggregate query as an integer, e.g. a COUNT(*) or SUM of chests.
inline qint64 countRows(data::Database& db, const QString& sql, const QVariantList& params = {}) {
    return data::toInt(db.scalar(sql, params));
}

// Every row of the tables a voucher save writes, as text, for "nothing changed" checks.
inline QStringList voucherTablesSnapshot(data::Database& db) {
    QStringList out;
    for (const char* table : {"Purchase", "Purchase_Detl", "Item_Mast", "Sales", "Sales_Detl",
                              "Ledr_Data", "Acct_Mast", "Acct_Opbl", "Acct_Odetl"}) {
        QStringList rows;
        // Field names are lowercased so the text does not depend on the case in which the engine
        // reports column names.
        for (const QSqlRecord& r : db.rows(QString("SELECT * FROM %1").arg(table))) {
            QStringList fields;
            for (int i = 0; i < r.count(); ++i)
                fields << r.fieldName(i).toLower() + "=" + r.value(i).toString();
            rows << fields.join("|");
        }
        // Sorting makes the snapshot independent of the order in which the engine returns rows.
        rows.sort();
        // Each table contributes a "name: count" line before its rows, so an emptied table still
        // differs from a filled one.
        out << QString(table) + ": " + QString::number(rows.size()) << rows;
    }
    return out;
}

// Sum(Sign x Amt) over every ledger row of the company: 0 when debits equal credits.
inline data::Money ledgerBalance(data::Database& db) {
    // COALESCE gives 0 on an empty ledger instead of NULL, so a ledger with no rows also counts as
    // balanced.
    return data::Money::fromVariant(
        db.scalar("SELECT COALESCE(SUM(Sign * Amt), 0) FROM Ledr_Data WHERE Co_Code = 1"));
}

}  // namespace quill::test
