/*
 * Adds the goods and services tax to the books in three upgrade steps and refills its seed rows.
 * Each step first creates its tables with IF NOT EXISTS. It then appends any new table to
 * TableSequence so that backups visit it, and adds its menu entry. Every insert is guarded by an
 * existence check, so running a step again adds nothing. upgradeToGst and upgradeTo17 both end
 * with seedGstRows, because the account-0 service row can only be written once Gst_Service exists.
 */
#include "data/schema_gst.h"

#include "data/money.h"

namespace quill::data {

namespace {

// One seed row of Gst_Rate: an HSN, its description and its rate.
struct RateSeed {
    const char* hsn;
    const char* description;
    // A whole percent such as 18, written through Money::fromInt so that it lands in the Money
    // scale of the Rate column rather than as the bare number.
    int percent;
};

// In force from 1 July 2017.
const RateSeed kRates[] = {
    {"0902", "TEA", 5},
    {"996111", "COMMISSION AGENTS' SERVICES", 18},
    {"996729", "STORAGE AND WAREHOUSING", 18},
    {"997152", "BROKERAGE", 18},
};

// One seed row of Parm_Parm, inserted with a NULL account and Type 'GST'.
struct ParameterSeed {
    int code;
    const char* description;
};

const ParameterSeed kParameters[] = {
    {13, "OUTPUT CGST"}, {14, "OUTPUT SGST"}, {15, "OUTPUT IGST"},
    {16, "INPUT CGST"},  {17, "INPUT SGST"},  {18, "INPUT IGST"},
};

}  // namespace

// Tables must exist before their TableSequence rows and seeds are written. Each new table is
// appended one past the current maximum sr_no, so with a maximum of 40, Gst_Rate gets 41 and
// Gst_Detl gets 46. The menu row is added only when MenuMast already holds rows.
void upgradeToGst(Database& db) {
    // Keyed by HSN and from-date, so one HSN can carry successive rates.
    db.exec(R"(CREATE TABLE IF NOT EXISTS Gst_Rate (
            Hsn VARCHAR(8) NOT NULL, From_Date DATE NOT NULL, Rate BIGINT NOT NULL,
            Description VARCHAR(50), PRIMARY KEY (Hsn, From_Date)))");
    db.exec(R"(CREATE TABLE IF NOT EXISTS Gst_Year (
            Co_Code INTEGER NOT NULL, Co_Year VARCHAR(5) NOT NULL, State VARCHAR(2),
            PRIMARY KEY (Co_Code, Co_Year)))");
    db.exec(R"(CREATE TABLE IF NOT EXISTS Gst_Party (
            Code_Ac INTEGER NOT NULL PRIMARY KEY, Gstin VARCHAR(15), State VARCHAR(2)))");
    db.exec(R"(CREATE TABLE IF NOT EXISTS Gst_Grade (
            Code_Grad INTEGER NOT NULL PRIMARY KEY, Hsn VARCHAR(8) NOT NULL))");
    // One tax row per document: Vch_Type joins the company, year and number key, so documents of
    // different kinds can share a number.
    db.exec(R"(CREATE TABLE IF NOT EXISTS Gst_Bill (
            Co_Code INTEGER NOT NULL, Co_Year VARCHAR(5) NOT NULL, Vch_Type VARCHAR(2) NOT NULL,
            Vch_No INTEGER NOT NULL, Vch VARCHAR(8), Vch_Date DATE, Code_Ac INTEGER,
            Gstin VARCHAR(15), State VARCHAR(2), Inter INTEGER, Ref_No INTEGER,
            Taxable BIGINT, CGST BIGINT, SGST BIGINT, IGST BIGINT, Tot_Amt BIGINT,
            Ac_CGST INTEGER, Ac_SGST INTEGER, Ac_IGST INTEGER,
            PRIMARY KEY (Co_Code, Co_Year, Vch_Type, Vch_No)))");
    // Serves reads of one company's bills over a date range.
    db.exec("CREATE INDEX IF NOT EXISTS Gst_Bill_Date ON Gst_Bill (Co_Code, Vch_Date)");
    // The lines of a Gst_Bill document: its four key columns plus Sr_No.
    db.exec(R"(CREATE TABLE IF NOT EXISTS Gst_Detl (
            Co_Code INTEGER NOT NULL, Co_Year VARCHAR(5) NOT NULL, Vch_Type VARCHAR(2) NOT NULL,
            Vch_No INTEGER NOT NULL, Sr_No INTEGER NOT NULL, Hsn VARCHAR(8), Rate BIGINT,
            Qty BIGINT, Taxable BIGINT, CGST BIGINT, SGST BIGINT, IGST BIGINT,
            PRIMARY KEY (Co_Code, Co_Year, Vch_Type, Vch_No, Sr_No)))");

    // Backups hold every table of the books in the order of TableSequence.
    for (const char* table :
         {"Gst_Rate", "Gst_Year", "Gst_Party", "Gst_Grade", "Gst_Bill", "Gst_Detl"})
        if (db.tableExists("TableSequence") &&
            !db.exists("SELECT Table_Name FROM TableSequence WHERE Table_Name = ?",
                       {QString(table)}))
            db.exec(
                "INSERT INTO TableSequence (Table_Name, sr_no) "
                "SELECT ?, COALESCE(MAX(sr_no), 0) + 1 FROM TableSequence",
                {QString(table)});

    // The summary return joins a menu list filled by an earlier program, so that its rights
    // can be granted.
    if (db.exists("SELECT Menuid FROM MenuMast") &&
        !db.exists("SELECT Menuid FROM MenuMast WHERE Menuid = 'M325'"))
        db.exec(
            "INSERT INTO MenuMast (Menuid, Menu_Name, Tag, Seq, No, Obj, Seq_No) "
            "VALUES ('M325', 'GSTR-3B Summary', 'bv', 'wer', 1, 'we', 1)");

    // Gst_Service does not exist yet at this point, so only the rates and parameters are seeded
    // here.
    seedGstRows(db);
}

void upgradeTo14(Database& db) {
    // An empty MenuMast is left empty; M326 is added only beside existing entries.
    if (db.exists("SELECT Menuid FROM MenuMast") &&
        !db.exists("SELECT Menuid FROM MenuMast WHERE Menuid = 'M326'"))
        db.exec(
            "INSERT INTO MenuMast (Menuid, Menu_Name, Tag, Seq, No, Obj, Seq_No) "
            "VALUES ('M326', 'GSTR-1 Outward Supplies', 'bv', 'wer', 1, 'we', 1)");
}

void upgradeTo17(Database& db) {
    db.exec(R"(CREATE TABLE IF NOT EXISTS Gst_Service (
            Code_Ac INTEGER NOT NULL PRIMARY KEY, Sac VARCHAR(8) NOT NULL))");
    if (db.tableExists("TableSequence") &&
        !db.exists("SELECT Table_Name FROM TableSequence WHERE Table_Name = 'Gst_Service'"))
        db.exec(
            "INSERT INTO TableSequence (Table_Name, sr_no) "
            "SELECT 'Gst_Service', COALESCE(MAX(sr_no), 0) + 1 FROM TableSequence");
    // The GST parameters window joins a menu list filled by an earlier program.
    if (db.exists("SELECT Menuid FROM MenuMast") &&
        !db.exists("SELECT Menuid FROM MenuMast WHERE Menuid = 'M617'"))
        db.exec(
            "INSERT INTO MenuMast (Menuid, Menu_Name, Tag, Seq, No, Obj, Seq_No) "
            "VALUES ('M617', 'GST Parameter', 'bv', 'wer', 1, 'we', 1)");
    // Now that Gst_Service exists, this call writes account 0's default, and the rates and
    // parameters already present are skipped.
    seedGstRows(db);
}

void seedGstRows(Database& db) {
    // A rate is skipped when any row for its HSN exists, whatever that row's from-date, so an HSN
    // that already carries a rate gets no seed row.
    for (const RateSeed& r : kRates)
        if (!db.exists("SELECT Hsn FROM Gst_Rate WHERE Hsn = ?", {QString(r.hsn)}))
            db.exec("INSERT INTO Gst_Rate (Hsn, From_Date, Rate, Description) VALUES (?, ?, ?, ?)",
                    {QString(r.hsn), dateValue(QDate(2017, 7, 1)),
                     Money::fromInt(r.percent).toVariant(), QString(r.description)});
    // A parameter code that already exists keeps its own description and account.
    for (const ParameterSeed& p : kParameters)
        if (!db.exists("SELECT Code FROM Parm_Parm WHERE Code = ?", {p.code}))
            db.exec(
                "INSERT INTO Parm_Parm (Code, Description, Code_Ac, Type) VALUES (?, ?, NULL, "
                "'GST')",
                {p.code, QString(p.description)});
    // The house's services on an account sale: commission agents' services unless an account
    // says otherwise.
    if (db.tableExists("Gst_Service") &&
        !db.exists("SELECT Code_Ac FROM Gst_Service WHERE Code_Ac = 0"))
        db.exec("INSERT INTO Gst_Service (Code_Ac, Sac) VALUES (0, '996111')");
}

}  // namespace quill::data
