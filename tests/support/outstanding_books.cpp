/*
 * Writes the outstanding books with plain SQL inserts into Comp_Mast, Acct_Mast, Acct_Odetl,
 * Sales, Sales_Return and Ledr_Data, not through the voucher saves. Everything happens inside one
 * UnitOfWork that commits at the end. Each sale writes its header and two ledger rows, and each
 * receipt writes two ledger rows, so every voucher balances. In these rows sign -1 is the debit
 * side and 1 the credit, as the Dr opening row and the credited receipts show. Every ledger and
 * sales row is in year 03-04.
 */
#include "support/outstanding_books.h"

#include "data/money.h"

namespace quill::test {

namespace {

using data::Money;

void company(data::Database& db, int code, const QString& year, const QString& name,
             const QString& fifo, const QDate& op, const QDate& cl) {
    db.exec(
        "INSERT INTO Comp_Mast (Co_Code, Co_Year, Co_Name, Co_Add1, Co_Add2, Fifo, Op_Date, "
        "Cl_Date) VALUES (?, ?, ?, '14 MISSION ROW', 'KOLKATA 700001', ?, ?, ?)",
        {code, year, name, fifo, data::dateValue(op), data::dateValue(cl)});
}

void account(data::Database& db, qint64 code, const QString& name, int group, int type,
             const QVariant& limit, int dueDays, const QString& showOut = QString(),
             qint64 mcode = 0, const QString& city = QString()) {
    // An empty showOut is stored as NULL, and limit goes in as given. A null QVariant (no limit)
    // and a zero Money therefore stay distinct.
    db.exec(
        "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Status, Mcode, \"limit\", Ac_Type, "
        "Duedays, City, Show_Out) VALUES (?, ?, ?, '0', ?, ?, ?, ?, ?, ?)",
        {code, name, group, mcode, limit, type, dueDays, city,
         showOut.isEmpty() ? QVariant() : QVariant(showOut)});
}

void ledger(data::Database& db, int co, int type, qint64 serial, const QString& vch,
            const QDate& date, qint64 ac, int sign, const QString& amount, qint64 other = 0) {
    // Every row has an empty Description and Key and Cr_Days 0. other is the contra account, kept
    // in P_Code.
    db.exec(
        "INSERT INTO Ledr_Data (Type, Co_Code, Co_Year, Vch_No, Vch, Vch_Date, Code_Ac, "
        "Description, Amt, Sign, Cr_Days, P_Code, Key) VALUES (?, ?, '03-04', ?, ?, ?, ?, '', ?, "
        "?, 0, ?, '')",
        {type, co, serial, vch, data::dateValue(date), ac, Money::val(amount).toVariant(), sign,
         other});
}

void sale(data::Database& db, int co, qint64 serial, const QString& vch, const QDate& date,
          qint64 party, const QString& amount, int dueDays, const QVariant& broker) {
    db.exec(
        "INSERT INTO Sales (Co_Code, Co_Year, Bill_No, Vch, Bill_Date, Code_Ac, Duedays, "
        "BK_Code, Tot_Amt) VALUES (?, '03-04', ?, ?, ?, ?, ?, ?, ?)",
        {co, serial, vch, data::dateValue(date), party, dueDays, broker,
         Money::val(amount).toVariant()});
    // The party is debited and account 17 credited, each naming the other in P_Code.
    ledger(db, co, 4, serial, vch, date, party, -1, amount, 17);
    ledger(db, co, 4, serial, vch, date, 17, 1, amount, party);
}

// A receipt: the party credited, the cash or bank account debited.
void receipt(data::Database& db, int co, int type, qint64 serial, const QString& vch,
             const QDate& date, qint64 party, qint64 book, const QString& amount) {
    ledger(db, co, type, serial, vch, date, party, 1, amount, book);
    ledger(db, co, type, serial, vch, date, book, -1, amount, party);
}

}  // namespace

OutstandingBooks fillOutstandingBooks(data::Database& db) {
    OutstandingBooks b;
    // None of the rows below is committed until work.commit() at the end.
    data::UnitOfWork work(db);
    company(db, 1, "03-04", "PLOVER TEA TRADERS", "Y", b.Op_Date, b.Cl_Date);
    company(db, 1, "04-05", "PLOVER TEA TRADERS", "Y", QDate(2004, 4, 1), QDate(2005, 3, 31));
    company(db, 2, "03-04", "ALDER TEA COMPANY", "Y", b.Op_Date, b.Cl_Date);
    company(db, 3, "03-04", "CEDAR TEA AGENCY", "N", b.Op_Date, b.Cl_Date);

    account(db, 30, "ASHA TEA CO", 7, 2, Money::fromInt(10000).toVariant(), 30, {}, 0, "SILIGURI");
    account(db, 31, "BINA STORES", 7, 2, QVariant(), 0, "Y");
    account(db, 32, "CHAND & SONS", 7, 2, Money().toVariant(), 0);
    account(db, 33, "ASHA TEA CO BRANCH", 7, 2, QVariant(), 0, {}, 30);
    account(db, 40, "RAM BROKER", 15, 1, QVariant(), 0);
    account(db, 60, "DEBIT PARTY", 5, 3, QVariant(), 0);
    account(db, 61, "CREDIT PARTY", 5, 3, QVariant(), 0);
    account(db, 62, "FREE DAYS PARTY", 5, 3, QVariant(), 0);
    account(db, 63, "OPENING PARTY", 5, 3, QVariant(), 0);
    account(db, 70, "STATE BANK", 2, 6, QVariant(), 0);

    // Company 1, party 30.
    const QVariant broker = 40;
    const QVariant none;
    // The two opening bills, in year '00-00', add up to 1500.00 + 2000.00 = 3500.00, the same as
    // the opening ledger row written next.
    db.exec(
        "INSERT INTO Acct_Odetl (Co_Code, Co_Year, Code_Ac, Vch_No, Vch_Date, Due_Days, Br_Code, "
        "Amount, Op_Sign) VALUES (1, '00-00', 30, 11, ?, 30, 40, ?, '1'), "
        "(1, '00-00', 30, 12, ?, 30, NULL, ?, '1')",
        {data::dateValue(QDate(2003, 2, 10)), Money::fromInt(1500).toVariant(),
         data::dateValue(QDate(2003, 3, 5)), Money::fromInt(2000).toVariant()});
    ledger(db, 1, 0, 0, "", QDate(2003, 3, 31), 30, -1, "3500");
    sale(db, 1, 1, "S/1", QDate(2003, 4, 10), 30, "5000", 30, broker);
    sale(db, 1, 2, "S/2", QDate(2003, 5, 15), 30, "3000", 15, none);
    sale(db, 1, 3, "S/3", QDate(2003, 6, 20), 30, "4000", 45, broker);
    receipt(db, 1, 8, 101, "C/1", QDate(2003, 4, 20), 30, 1, "2500");
    receipt(db, 1, 8, 102, "B/1", QDate(2003, 5, 20), 30, 70, "3000");
    ledger(db, 1, 7, 201, "J/1", QDate(2003, 6, 1), 30, 1, "500", 12);
    ledger(db, 1, 7, 201, "J/1", QDate(2003, 6, 1), 12, -1, "500", 30);
    db.exec(
        "INSERT INTO Sales_Return (Co_Code, Co_Year, Bill_No, Vch, Bill_Date, Code_Ac, Tot_Amt) "
        "VALUES (1, '03-04', 1, 'R/1', ?, 30, ?)",
        {data::dateValue(QDate(2003, 6, 25)), Money::fromInt(1000).toVariant()});
    ledger(db, 1, 6, 1, "R/1", QDate(2003, 6, 25), 30, 1, "1000", 17);
    ledger(db, 1, 6, 1, "R/1", QDate(2003, 6, 25), 17, -1, "1000", 30);
    ledger(db, 1, 7, 202, "J/2", QDate(2003, 6, 28), 30, -1, "200", 12);
    ledger(db, 1, 7, 202, "J/2", QDate(2003, 6, 28), 12, 1, "200", 30);
    // Up to the as-on date, party 30 stands at 3500 + 12000 + 200 - 2500 - 3000 - 500 - 1000 =
    // 8700.00 Dr. C/2 on 15-10-2003 brings it to 5700.00.
    receipt(db, 1, 8, 103, "C/2", QDate(2003, 10, 15), 30, 1, "3000");
    // Parties 31 and 32.
    sale(db, 1, 5, "S/5", QDate(2003, 7, 2), 31, "800", 0, none);
    sale(db, 1, 4, "S/4", QDate(2003, 7, 1), 32, "1000", 0, none);
    // Party 32 ends at 1000.00 Dr less 1500.00 Cr, a credit balance of 500.00.
    receipt(db, 1, 8, 104, "B/2", QDate(2003, 7, 5), 32, 70, "1500");

    // Company 2.
    sale(db, 2, 1, "S/1", QDate(2003, 8, 1), 30, "2500", 30, broker);
    receipt(db, 2, 8, 101, "C/1", QDate(2003, 8, 10), 30, 1, "1000");
    sale(db, 2, 2, "S/2", QDate(2003, 9, 1), 33, "500", 0, none);

    // Company 3: the interest accounts.
    ledger(db, 3, 4, 60, "S/60", QDate(2003, 4, 1), 60, -1, "10000");
    ledger(db, 3, 8, 60, "B/60", QDate(2003, 4, 16), 60, 1, "4000");
    ledger(db, 3, 8, 61, "B/61", QDate(2003, 3, 2), 61, 1, "5000");
    ledger(db, 3, 4, 62, "S/62", QDate(2003, 3, 20), 62, -1, "1000");
    ledger(db, 3, 0, 0, "", QDate(2003, 3, 31), 63, -1, "2000");
    work.commit();
    return b;
}

}  // namespace quill::test
