/*
 * Fills a new database with its starting rows, one Database::exec per row: account types, groups,
 * accounts, parameter rows, function-key rows and the TableSequence order. The fixed tables in the
 * anonymous namespace hold the data, and seedDatabase walks them in a set order. Each later table
 * names codes from an earlier one: accounts name group codes and type codes, and parameters name
 * account codes.
 */
#include "data/seed.h"

#include "data/money.h"
#include "data/schema.h"

namespace quill::data {

namespace {

// One row of Bsgr_Mast. `code` is written both as Gr_Code and as Gr_Under, so each seeded group
// sits under itself.
struct GroupSeed {
    int code;
    const char* name;
    int type;    // 1 Liabilities, 2 Assets, 3 Sales, 4 Purchase, 5 Income, 6 Expense
    int detail;  // 0 depreciation, 1 details, 2 neither
};

// `group` is a Gr_Code from kGroups. `type` is a Tr_Code, which is the 1-based position of a name
// in kTypes.
struct AccountSeed {
    int code;
    const char* name;
    int group;
    int type;
};

// `account` is a Code_Ac from kAccounts. `type` goes to Parm_Parm.Type as written, "SALE" or
// "PURC" here.
struct ParameterSeed {
    int code;
    const char* description;
    int account;
    const char* type;
};

const GroupSeed kGroups[] = {
    {1, "CASH IN HAND", 2, 2},      {2, "BANK ACCOUNTS", 2, 1},      {3, "CAPITAL ACCOUNT", 1, 1},
    {4, "LOANS (LIABILITY)", 1, 1}, {5, "SUNDRY CREDITORS", 1, 1},   {6, "DUTIES AND TAXES", 1, 2},
    {7, "SUNDRY DEBTORS", 2, 1},    {8, "FIXED ASSETS", 2, 0},       {9, "CURRENT ASSETS", 2, 2},
    {10, "SALES ACCOUNTS", 3, 2},   {11, "PURCHASE ACCOUNTS", 4, 2}, {12, "DIRECT EXPENSES", 4, 2},
    {13, "INDIRECT INCOME", 5, 2},  {14, "INDIRECT EXPENSES", 6, 2}, {15, "BROKERS", 1, 1},
    {16, "CONSIGNORS", 1, 1},       {17, "STOCK IN TRADE", 4, 2},    {999, "DUMMY GROUP", 1, 1},
};

// A name's position plus one becomes its Tr_Code, so this order fixes the codes: "CASH" is fifth
// and so matches reserved::kTypeCash = 5.
const char* const kTypes[] = {"BROKER", "SALES PARTY", "PURCHASE PARTY", "CONSIGNOR", "CASH",
                              "BANK",   "FIX SARAFI",  "SARAFI",         "OTHERS"};
// Must stay equal to the 1-based position of "OTHERS" in kTypes, the ninth entry.
constexpr int kTypeOthers = 9;

const AccountSeed kAccounts[] = {
    {1, "CASH", 1, reserved::kTypeCash},
    {2, "ROUND OFF", 14, kTypeOthers},
    {3, "FREIGHT", 12, kTypeOthers},
    {4, "CLAIM", 13, kTypeOthers},
    {5, "PROFIT AND LOSS A/C", 3, kTypeOthers},
    {6, "CLOSING STOCK (TRADING)", 17, kTypeOthers},
    {7, "CLOSING STOCK", 9, kTypeOthers},
    {8, "OPENING STOCK", 17, kTypeOthers},
    {9, "SALES TAX", 6, kTypeOthers},
    {10, "SURCHARGE", 6, kTypeOthers},
    {11, "DELIVERY CHARGES", 13, kTypeOthers},
    {12, "DISCOUNT AND OTHER CHARGES", 13, kTypeOthers},
    {13, "CENTRAL SALES TAX", 6, kTypeOthers},
    {14, "BROKERAGE", 14, kTypeOthers},
    {15, "CONSIGNMENT SALES", 10, kTypeOthers},
    {16, "PURCHASE", 11, kTypeOthers},
    {17, "SALES", 10, kTypeOthers},
};

const ParameterSeed kParameters[] = {
    {2, "ROUND OFF", 2, "SALE"},
    {3, "SALES TAX", 9, "SALE"},
    {4, "SURCHARGE", 10, "SALE"},
    {5, "DELIVERY CHARGES", 11, "SALE"},
    {6, "DISCOUNT AND OTHER CHARGES", 12, "SALE"},
    {7, "CENTRAL SALES TAX", 13, "SALE"},
    {8, "BROKERAGE", 14, "SALE"},
    {10, "SALES ACCOUNT OF CONSIGNED LOTS", 15, "PURC"},
    {11, "PURCHASE ACCOUNT OF LOTS", 16, "PURC"},
    {12, "SALES ACCOUNT OF BOUGHT LOTS", 17, "PURC"},
};

}  // namespace

void seedDatabase(Database& db) {
    // Counts up from 1 in array order, giving BROKER code 1 through OTHERS code 9.
    int code = 1;
    for (const char* name : kTypes)
        db.exec("INSERT INTO Acct_Type (Tr_Code, Tr_Name) VALUES (?, ?)", {code++, QString(name)});

    // Every seeded group gets Schedule 1 and an empty Schedule_No. Only the code, name, type and
    // detail come from the table.
    for (const GroupSeed& g : kGroups)
        db.exec(
            "INSERT INTO Bsgr_Mast (Gr_Code, Gr_Name, Gr_Type, Gr_Under, Schedule, Schedule_No, "
            "Gr_Detail) VALUES (?, ?, ?, ?, 1, '', ?)",
            {g.code, QString(g.name), g.type, g.code, g.detail});

    // Mcode repeats the account code. "limit" is quoted because LIMIT is an SQL keyword, and
    // Status goes in as the text '0'.
    for (const AccountSeed& a : kAccounts)
        db.exec(
            "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Status, Mcode, \"limit\", Ac_Type, "
            "Duedays, Pending_Bill, Dep_Prc, Add1, Add2, Add3, City) "
            "VALUES (?, ?, ?, '0', ?, 0, ?, 0, 1, 0, '', '', '', '')",
            {a.code, QString(a.name), a.group, a.code, a.type});

    // Parameter codes 1 and 9 are not seeded.
    for (const ParameterSeed& p : kParameters)
        db.exec("INSERT INTO Parm_Parm (Code, Description, Code_Ac, Type) VALUES (?, ?, ?, ?)",
                {p.code, QString(p.description), p.account, QString(p.type)});

    // Writes three rows per key from F3 to F10, 24 in all. For key 3 these are Fno 3 "F3", Fno 13
    // "Shift+F3" and Fno 23 "Alt+F3".
    for (int key = 3; key <= 10; ++key) {
        db.exec("INSERT INTO Function (Fno, Fkey, FDes) VALUES (?, ?, '')",
                {key, QString("F%1").arg(key)});
        db.exec("INSERT INTO Function (Fno, Fkey, FDes) VALUES (?, ?, '')",
                {key + 10, QString("Shift+F%1").arg(key)});
        db.exec("INSERT INTO Function (Fno, Fkey, FDes) VALUES (?, ?, '')",
                {key + 20, QString("Alt+F%1").arg(key)});
    }

    // sr_no counts from 1 in the order tableOrder() returns.
    int order = 1;
    for (const QString& table : tableOrder())
        db.exec("INSERT INTO TableSequence (Table_Name, sr_no) VALUES (?, ?)", {table, order++});
}

}  // namespace quill::data
