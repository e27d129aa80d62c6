/*
 * Turns two sets of books into comparable text and plants hard rows in them. dumpBooks reads every
 * table a backup holds, plus Stok_Bal but not Edit_Log, prints each value by its catalogue column
 * kind, and keys the sorted rows by lower-case table name. addAwkwardRows inserts fourteen
 * accounts named with difficult texts and vouchers of many kinds pointing at them. It takes
 * company, year and lot from rows already there, so it needs a company with lots first.
 */
#include "support/books_dump.h"

#include "data/table_catalogue.h"
#include "ledger/backup.h"

namespace quill::test {

QMap<QString, QStringList> dumpBooks(data::Database& db) {
    QMap<QString, QStringList> out;
    QStringList tables = ledger::backupTables(db);
    // Appended to the backup's tables so the stock balance is compared as well.
    tables << "Stok_Bal";
    // The edit log is not the books: a restore adds its own rows to it (docs/edit-log.md).
    tables.removeIf(
        [](const QString& t) { return t.compare("Edit_Log", Qt::CaseInsensitive) == 0; });
    for (const QString& t : tables) {
        // Value i is printed with the kind of catalogue column i, which relies on tableColumns
        // listing columns in the order SELECT * returns them.
        const auto columns = data::tableColumns(db, t);
        QStringList rows;
        db.each("SELECT * FROM " + t, {}, [&](const QSqlQuery& q) {
            QStringList values;
            for (int i = 0; i < int(columns.size()); ++i) {
                const QVariant v = q.value(i);
                // Null is written as <NULL> while texts are bracketed, so Null and an empty text
                // differ: the empty text prints as [].
                if (v.isNull()) {
                    values << "<NULL>";
                    continue;
                }
                switch (columns[size_t(i)].kind) {
                    case data::ColumnInfo::Kind::Integer:
                        // Printing through toLongLong gives the same text for the same number
                        // whatever QVariant type the driver returns.
                        values << QString::number(v.toLongLong());
                        break;
                    case data::ColumnInfo::Kind::Date:
                        values << data::toDate(v).toString(Qt::ISODate);
                        break;
                    default:
                        // The brackets keep outer spaces visible: "  spaces kept  " prints as [
                        // spaces kept  ].
                        values << "[" + v.toString() + "]";
                }
            }
            rows << values.join('|');
        });
        // Sorting removes any dependence on the order in which the engine returns rows.
        rows.sort();
        // Lower-case keys let tables named with different case on two engines meet.
        out.insert(t.toLower(), rows);
    }
    return out;
}

void addAwkwardRows(data::Database& db) {
    // Line breaks and tabs are control characters, which no window or import stores and a
    // restore refuses; the texts here come near them.
    const QStringList nasty = {
        "tilde ~ in the middle",
        "#$",
        "~",
        "no-break\u00A0space",
        "line\u2028separator",
        "braces {|} and \u00FF",
        "\"double\" and 'single' quotes",
        "Assam — Dooars ü é ß € Чай 茶",
        "emoji 😀 here",
        "  spaces kept  ",
        "last plain } then \u00A0",
        "#$#$",
        "Table_Names=AcctBOF",
        "EOF",
    };
    // Pre-increment gives the accounts codes 9001 to 9014. The vouchers below refer to 9001 to
    // 9007.
    int code = 9000;
    for (const QString& name : nasty) {
        db.exec(
            "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Status, Ac_Type, Add1, Add2, "
            "City, \"limit\") VALUES (?, ?, 7, '0', 2, ?, ?, ?, ?)",
            {++code, name, QString(""), QVariant(QMetaType::fromType<QString>()), name.left(20),
             qlonglong(-1234567890123LL)});
    }
    const int co = int(data::toInt(db.scalar("SELECT MIN(Co_Code) FROM Comp_Mast")));
    const QString year =
        data::text(db.scalar("SELECT Co_Year FROM Comp_Mast WHERE Co_Code = ?", {co}));
    // The lowest lot of that company carries every detail line below.
    const qint64 lot =
        data::toInt(db.scalar("SELECT MIN(Code_It) FROM Item_Mast WHERE Co_Code = ?", {co}));
    const QVariant date = data::dateValue(QDate(2024, 5, 17));
    // A Null typed as a string, in contrast to the empty QString("") used for Ref_No and Add1.
    const QVariant none = QVariant(QMetaType::fromType<QString>());

    db.exec(
        "INSERT INTO Sales_Return (Co_Code, Co_Year, Bill_No, Vch, Bill_Date, Code_Ac, Transport, "
        "Tot_Amt) VALUES (?, ?, 9001, '09001', ?, 9001, ?, 125000)",
        {co, year, date, nasty[3]});
    db.exec(
        "INSERT INTO Sales_Return_Detl (Co_Code, Co_Year, Bill_No, sr_no, Code_It, Chest_Qty, "
        "Short_Qty, Rate, Amount) VALUES (?, ?, 9001, 1, ?, 1, 5000, 1250000, 125000)",
        {co, year, lot});
    db.exec(
        "INSERT INTO Purchase_Return (Co_Code, Co_Year, Vch_No, Vch, Vch_Date, Code_Ac, "
        "Oth_Desc1, Tot_Amt) VALUES (?, ?, 9001, 'PR/9001', ?, 9002, ?, 99)",
        {co, year, date, nasty[0]});
    db.exec(
        "INSERT INTO Purchase_Return_Detl (Co_Code, Co_Year, Vch_No, sr_no, Code_It, Chest_Qty, "
        "Short_Qty, Rate, Amount) VALUES (?, ?, 9001, 1, ?, 1, 0, 10000, 10000)",
        {co, year, lot});
    db.exec(
        "INSERT INTO Stok_Aduj (Co_Code, Co_Year, Vch_No, Vch, Vch_Date, Ref_No, Ref_Date) "
        "VALUES (?, ?, 9001, '09001', ?, ?, NULL)",
        {co, year, date, QString("")});
    db.exec(
        "INSERT INTO Stok_Aduj_Detl (Co_Code, Co_Year, Vch_No, sr_no, Code_It, Chest_Qty, "
        "Short_Qty, Rate, Amount) VALUES (?, ?, 9001, 1, ?, 1, 0, 0, 0)",
        {co, year, lot});
    db.exec(
        "INSERT INTO Consignment (Co_Code, Co_Year, Vch_No, Vch, Arrival_Date, Code_Ac, "
        "Remarks, Desp_From, Freight) VALUES (?, ?, 9001, '09001', ?, 9003, ?, ?, 0)",
        {co, year, date, nasty[7], nasty[1]});
    db.exec(
        "INSERT INTO Consignment_Detl (Co_Code, Co_Year, Vch_No, Sr_No, Vch, Code_It, Chest_Qty, "
        "T_Qty) VALUES (?, ?, 9001, 1, '09001', ?, 3, 30000)",
        {co, year, lot});
    db.exec(
        "INSERT INTO Con_Status (Co_Code, Co_Year, Vch_No, Vch, Form_No, Flag) "
        "VALUES (?, ?, 9001, '09001', ?, 'Y')",
        {co, year, nasty[2]});
    db.exec(
        "INSERT INTO Con_Status_Detl (Co_Code, Co_Year, Vch_No, Sr_No, Code_Ac, Amount, Sign) "
        "VALUES (?, ?, 9001, 1, 9004, -5, 'D')",
        {co, year});
    db.exec(
        "INSERT INTO Cons_Detl_Part (Co_Code, Co_Year, Vch_No, Sr_No, Vch, Vch_Date, Code_It, "
        "Chest_Qty) VALUES (?, ?, 9001, 1, NULL, ?, ?, 2)",
        {co, year, date, lot});
    db.exec(
        "INSERT INTO Acct_Odetl (Co_Code, Co_Year, Code_Ac, Vch_No, Vch_Date, Amount, Op_Sign) "
        "VALUES (?, ?, 9005, 7, ?, 1, '')",
        {co, year, date});
    db.exec(
        "INSERT INTO Aduj_Data (Co_Code, Co_Year, Code_Ac, Vch_No, Vch_Date, Amt, Sign) "
        "VALUES (?, ?, 9006, 1, NULL, 0, 1)",
        {co, year});
    db.exec("INSERT INTO Temp_Sal (Session_Id, Co_Code, Code_It, Qty) VALUES (?, ?, ?, 1)",
            {nasty[8], co, lot});
    db.exec("INSERT INTO OutStd (Bill_Date, Bill_No, Code_Ac, Pend_Amt) VALUES (?, ?, 9007, 3)",
            {date, nasty[11]});
    db.exec("INSERT INTO Form_Rpt (Sr_No, Form_No, Issue_To, Place) VALUES (1, ?, ?, ?)",
            {nasty[12], nasty[13], none});
    db.exec("INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (900, '~#$', ?)",
            {nasty[4]});
    // Changes an existing Function row instead of inserting one; when no row has Fno 3, nothing
    // changes.
    db.exec("UPDATE Function SET FDes = ? WHERE Fno = 3", {nasty[5]});
}

}  // namespace quill::test
