#pragma once

// A small company for the year end: years 04-05 and 05-06, three lots, sales on both sides of
// the closing date 31-03-2005 and a purchase after it.
//
//   lot 1: opening lot, 10 chests of 25.3 kg, shortage 3 kg, master rate 100.25, effective
//          120.333; 4 chests sold 01-02-2005, 5 more sold 10-05-2005.
//   lot 2: bought 01-06-2004, 20 chests of 30 kg, master rate 150, no effective rate; all 20
//          sold 10-05-2005.
//   lot 3: bought 15-04-2005 (next year), 8 chests of 20 kg, rates 90 / 95.
//   lot 4: opening lot, 5 chests of 10 kg all sold 01-02-2005 (nothing in hand).
//   lot 5: opening lot, 2 chests of 10 kg, shortage -1 kg (contributes its full weight),
//          master 50, effective 60.

#include <QDate>

#include "data/database.h"
#include "data/money.h"

namespace quill::test::yearend {

constexpr int kSupplier = 101;
constexpr int kParty = 201;

inline QVariant money(const char* text) { return data::Money::val(text).toVariant(); }

inline void addCompanyYear(data::Database& db, const char* year, QDate op, QDate cl) {
    db.exec(
        "INSERT INTO Comp_Mast (Co_Code, Co_Year, Co_Name, Op_Date, Cl_Date) VALUES (1, ?, "
        "'HILL TRADERS', ?, ?)",
        {QString(year), data::dateValue(op), data::dateValue(cl)});
}

inline void addLot(data::Database& db, int code, const char* kg, const char* master,
                   const char* effective, int flag, int opChest, const char* opShort, QDate date) {
    db.exec(
        "INSERT INTO Item_Mast (Co_Code, Code_It, It_Code, Invoice, Per_Chest, PCo_Year, PVch_No, "
        "PVch_Date, Rate, Eff_Srate, Op_Chest, OP_Short, Flag, Category) VALUES (1, ?, ?, ?, ?, "
        "'04-05', 0, ?, ?, ?, ?, ?, ?, 1)",
        {code, QString("LOT%1").arg(code), QString("INV%1").arg(code), money(kg),
         data::dateValue(date), money(master), money(effective), opChest, money(opShort), flag});
}

inline void addPurchase(data::Database& db, const char* year, int vchNo, QDate date, int lot,
                        int chests) {
    db.exec(
        "INSERT INTO Purchase (Co_Code, Co_Year, Vch_No, Vch, Vch_Date, Code_Ac) VALUES (1, ?, ?, "
        "?, ?, ?)",
        {QString(year), vchNo, QString("P%1").arg(vchNo), data::dateValue(date), kSupplier});
    db.exec(
        "INSERT INTO Purchase_Detl (Co_Code, Co_Year, Vch_No, sr_no, Code_It, Chest_Qty, "
        "Short_Qty, Rate, Amount) VALUES (1, ?, ?, 1, ?, ?, 0, 0, 0)",
        {QString(year), vchNo, lot, chests});
}

inline void addSale(data::Database& db, const char* year, int billNo, QDate date,
                    std::initializer_list<std::pair<int, int>> lines) {
    db.exec(
        "INSERT INTO Sales (Co_Code, Co_Year, Bill_No, Vch, Bill_Date, Code_Ac) VALUES (1, ?, ?, "
        "?, ?, ?)",
        {QString(year), billNo, QString("S%1").arg(billNo), data::dateValue(date), kParty});
    int sr = 1;
    for (const auto& [lot, chests] : lines)
        db.exec(
            "INSERT INTO Sales_Detl (Co_Code, Co_Year, Bill_No, sr_no, Code_It, Chest_Qty, "
            "Short_Qty, Rate, Amount) VALUES (1, ?, ?, ?, ?, ?, 0, 0, 0)",
            {QString(year), billNo, sr++, lot, chests});
}

inline void seed(data::Database& db, bool nextYear = true) {
    db.exec(
        "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Status, Mcode, Ac_Type, City) VALUES "
        "(?, 'HILL ESTATES', 5, '0', ?, 3, 'SILIGURI')",
        {kSupplier, kSupplier});
    db.exec(
        "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Status, Mcode, Ac_Type, City) VALUES "
        "(?, 'CITY BLENDERS', 7, '0', ?, 2, 'KOLKATA')",
        {kParty, kParty});
    addCompanyYear(db, "04-05", QDate(2004, 4, 1), QDate(2005, 3, 31));
    if (nextYear) addCompanyYear(db, "05-06", QDate(2005, 4, 1), QDate(2006, 3, 31));
    addLot(db, 1, "25.3", "100.25", "120.333", 0, 10, "3", QDate(2004, 4, 1));
    addLot(db, 2, "30", "150", "0", 1, 0, "0", QDate(2004, 6, 1));
    addLot(db, 3, "20", "90", "95", 1, 0, "0", QDate(2005, 4, 15));
    addLot(db, 4, "10", "70", "80", 0, 5, "0", QDate(2004, 4, 1));
    addLot(db, 5, "10", "50", "60", 0, 2, "-1", QDate());
    addPurchase(db, "04-05", 1, QDate(2004, 6, 1), 2, 20);
    addSale(db, "04-05", 1, QDate(2005, 2, 1), {{1, 4}, {4, 5}});
    if (nextYear) {
        addPurchase(db, "05-06", 1, QDate(2005, 4, 15), 3, 8);
        addSale(db, "05-06", 1, QDate(2005, 5, 10), {{1, 5}, {2, 20}});
    }
}

}  // namespace quill::test::yearend
