/*
 * Tests the pick lists behind report range boxes: lookupRows lists what a box offers,
 * findLookupCode checks one typed code, and codeBoxLookup and itemBoxLookup map a report code to
 * the list of each box. The fixture gives company 1 of 03-04 three vouchers of every kind,
 * numbered 2, 1 and 10 in serial order, plus rows of the same kinds in company 2 and in company
 * 1's next year, so a dropped company or year filter shows up as an extra code. Every list and
 * search goes through scope(), which also names the bank whose payments are listed.
 */
#include "reports/report_lookups.h"

#include <gtest/gtest.h>

#include "support/test_database.h"

using namespace quill;
using reports::RangeLookup;

namespace {

// The year the scope looks at; voucher rows of kOtherYear must never appear in its lists.
const QString kYear = QStringLiteral("03-04");
const QString kOtherYear = QStringLiteral("04-05");
// Book account of every Tran_Data row and of the scope; a scope naming another bank lists no
// payments.
constexpr qint64 kBank = 904;

// The day passed in is the voucher's serial, so sales serial 1 falls on 1 May 2003.
QVariant d(int month, int day) { return data::dateValue(QDate(2003, month, day)); }

class ReportLookupsTest : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        // Filling is skipped when the base SetUp failed or was skipped, since there is no usable
        // database then.
        if (HasFatalFailure() || IsSkipped()) return;
        fill();
    }

    void exec(const QString& sql, const QVariantList& params) { db().exec(sql, params); }

    // Takes the lowest group code in Bsgr_Mast instead of a fixed one, so the account points at a
    // group the database holds.
    void account(qint64 code, const char* name, const char* city, int type) {
        exec(
            "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Ac_Type, City) VALUES (?, ?, "
            "(SELECT MIN(Gr_Code) FROM Bsgr_Mast), ?, ?)",
            {code, name, type, city});
    }

    // Company 1 of 03-04 holds what the lists must show, entered out of order; company 2 and
    // company 1's next year hold rows of the same kinds that must not show.
    void fill() {
        account(901, "TEA HOUSE", "SILIGURI", 2);
        account(902, "ASSAM GARDENS", "JORHAT", 4);
        account(903, "DOOARS ESTATES", "JALPAIGURI", 3);
        account(kBank, "STATE BANK", "SILIGURI", 6);
        exec(
            "INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (1, 'HAL', "
            "'HALMARI'), (2, 'AMB', 'AMBARI')",
            {});
        exec(
            "INSERT INTO Grad_Mast (Code_Grad, Grad_Code, Grad_Name) VALUES (1, 'BOP', "
            "'BROKEN ORANGE PEKOE'), (2, 'PD', 'PEKOE DUST')",
            {});
        struct Lot {
            int co, code;
            const char* itCode;
            int garden, grade;
            const char* year;
            int category, opening;
        };
        // Company 1 has lots of both years, so Lots lists all three and YearLots only the two of
        // 03-04; company 2's lot, also of 03-04, must appear in neither.
        const Lot lots[] = {{1, 1, "HAL/20", 1, 1, "03-04", 1, 7},
                            {1, 2, "AMB/3", 2, 2, "03-04", 0, 5},
                            {1, 3, "AMB/1", 2, 1, "04-05", 2, 4},
                            {2, 1, "ZZZ/9", 1, 1, "03-04", 1, 9}};
        for (const Lot& l : lots)
            exec(
                "INSERT INTO Item_Mast (Co_Code, Code_It, It_Code, Code_Gard, Code_Grad, "
                "PCo_Year, Category, Op_Chest, Flag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)",
                {l.co, l.code, l.itCode, l.garden, l.grade, l.year, l.category, l.opening});

        // (company, year, serial, number): the lists go by number, then serial.
        struct Vch {
            int co;
            QString year;
            int serial;
            const char* vch;
        };
        // The Vch texts are chosen so that their text order, 1, 10, 2, differs from both the
        // serial order 2, 1, 10 and the numeric order 1, 2, 10.
        const Vch vouchers[] = {{1, kYear, 1, "2"},
                                {1, kYear, 2, "1"},
                                {1, kYear, 3, "10"},
                                {2, kYear, 1, "0"},
                                {1, kOtherYear, 1, "00"}};
        for (const Vch& v : vouchers) {
            const QVariantList key = {v.co, v.year, v.serial, v.vch};
            exec(
                "INSERT INTO Sales (Co_Code, Co_Year, Bill_No, Vch, Bill_Date, Code_Ac, Tot_Amt) "
                "VALUES (?, ?, ?, ?, ?, 901, ?)",
                key + QVariantList{d(5, v.serial), qint64(v.serial) * 10000});
            exec(
                "INSERT INTO Purchase (Co_Code, Co_Year, Vch_No, Vch, Vch_Date, Code_Ac, "
                "Tot_Amt) VALUES (?, ?, ?, ?, ?, 903, ?)",
                key + QVariantList{d(6, v.serial), qint64(v.serial) * 20000});
            exec(
                "INSERT INTO Consignment (Co_Code, Co_Year, Vch_No, Vch, Arrival_Date, Code_Ac) "
                "VALUES (?, ?, ?, ?, ?, 902)",
                key + QVariantList{d(7, v.serial)});
            // The sale-account number is "A" plus the voucher's Vch, so company 1 of 03-04 gets
            // A2, A1 and A10.
            exec(
                "INSERT INTO Con_Status (Co_Code, Co_Year, Vch_No, Vch, Ac_No) VALUES (?, ?, ?, "
                "?, ?)",
                {v.co, v.year, v.serial, v.vch, QStringLiteral("A") + v.vch});
            // The damage row names no account; it links through Con_Vchno to the consignment of
            // the same serial, whose party the list shows.
            exec(
                "INSERT INTO Stok_Aduj (Co_Code, Co_Year, Vch_No, Vch, Vch_Date, Con_Vch, "
                "Con_Vchno, Category) VALUES (?, ?, ?, ?, ?, ?, ?, 0)",
                key + QVariantList{d(8, v.serial), v.vch, v.serial});
            // Two lines per journal and bank voucher, of 1.00 and 2.00, so a voucher's listed
            // amount is their sum, 3.00. The bank payment's first line is for 903 and its second
            // for 901.
            for (int sr = 1; sr <= 2; ++sr) {
                exec(
                    "INSERT INTO Trnj_Data (Co_Code, Co_Year, Code, Sign, Vch_No, Vch, "
                    "Vch_Date, Sr_No, Code_Ac, Vch_Amt) VALUES (?, ?, 901, 'C', ?, ?, ?, ?, "
                    "903, ?)",
                    {v.co, v.year, v.serial, v.vch, d(9, v.serial), sr, qint64(sr) * 10000});
                exec(
                    "INSERT INTO Tran_Data (Co_Code, Co_Year, Type, Sign, Cb_Code, Vch_No, Vch, "
                    "Vch_Date, Sr_No, Code_Ac, Vch_Amt) VALUES (?, ?, 'B', 'D', ?, ?, ?, ?, ?, "
                    "?, ?)",
                    {v.co, v.year, kBank, v.serial, v.vch, d(10, v.serial), sr, sr == 1 ? 903 : 901,
                     qint64(sr) * 10000});
            }
        }
        // A receipt into the bank and a sale account not yet numbered are no payments and
        // no account sales.
        exec(
            "INSERT INTO Tran_Data (Co_Code, Co_Year, Type, Sign, Cb_Code, Vch_No, Vch, "
            "Vch_Date, Sr_No, Code_Ac, Vch_Amt) VALUES (1, ?, 'B', 'C', ?, 9, '5', ?, 1, 901, 1)",
            {kYear, kBank, d(10, 9)});
        // Vch 10's sale account becomes unnumbered, so AccountSales lists only A1 and A2 and does
        // not find A10.
        exec("UPDATE Con_Status SET Ac_No = NULL WHERE Co_Code = 1 AND Co_Year = ? AND Vch_No = 3",
             {kYear});
    }

    // Company 1, year 03-04, bank 904: every list and search below is made from this scope.
    reports::LookupScope scope() const { return {1, kYear, kBank}; }

    // Returns only the codes, in the order lookupRows gives them.
    QStringList codes(RangeLookup kind) {
        QStringList out;
        for (const reports::LookupRow& r : reports::lookupRows(db(), kind, scope())) out << r.code;
        return out;
    }
};

}  // namespace

// Each list holds the signed-in company's rows (of the year for vouchers), in list order.
TEST_P(ReportLookupsTest, EachListHoldsTheCompanysOwnRowsInOrder) {
    // Voucher lists come in text order of Vch; AccountSales leaves out the unnumbered A10; Lots
    // spans both years while YearLots keeps 03-04 only; Gardens yields no rows here.
    const struct {
        RangeLookup kind;
        QStringList expected;
    } cases[] = {
        {RangeLookup::SalesBills, {"1", "10", "2"}},
        {RangeLookup::Purchases, {"1", "10", "2"}},
        {RangeLookup::Consignments, {"1", "10", "2"}},
        {RangeLookup::StockDamages, {"1", "10", "2"}},
        {RangeLookup::JournalVouchers, {"1", "10", "2"}},
        {RangeLookup::BookPayments, {"1", "10", "2"}},
        {RangeLookup::AccountSales, {"A1", "A2"}},
        {RangeLookup::Lots, {"AMB/1", "AMB/3", "HAL/20"}},
        {RangeLookup::YearLots, {"AMB/3", "HAL/20"}},
        {RangeLookup::Gardens, {}},  // masters have their own lookups
    };
    for (const auto& c : cases) EXPECT_EQ(codes(c.kind), c.expected) << int(c.kind);
}

// bills[2] is Vch 2, serial 1: party 901, dated 1 May, with Tot_Amt 10000 shown as 1.00.
TEST_P(ReportLookupsTest, RowsCarryWhatTheListsShow) {
    const auto bills = reports::lookupRows(db(), RangeLookup::SalesBills, scope());
    ASSERT_EQ(bills.size(), 3u);
    EXPECT_EQ(bills[2].code, "2");
    EXPECT_EQ(bills[2].name, "TEA HOUSE");
    EXPECT_EQ(bills[2].city, "SILIGURI");
    EXPECT_EQ(bills[2].date, QDate(2003, 5, 1));
    EXPECT_EQ(bills[2].amount.toString(2), "1.00");

    // A voucher's rows make one line: the total, and the party of its first row.
    const auto journals = reports::lookupRows(db(), RangeLookup::JournalVouchers, scope());
    // Journal 1 is serial 2, whose lines hold 1.00 and 2.00; its name is that of account 901 from
    // the Code column, not of 903 from Code_Ac.
    EXPECT_EQ(journals[0].amount.toString(2), "3.00");
    EXPECT_EQ(journals[0].name, "TEA HOUSE");
    const auto payments = reports::lookupRows(db(), RangeLookup::BookPayments, scope());
    // For payments the party is the first line's Code_Ac, 903.
    EXPECT_EQ(payments[0].amount.toString(2), "3.00");
    EXPECT_EQ(payments[0].name, "DOOARS ESTATES");
    EXPECT_TRUE(
        reports::lookupRows(db(), RangeLookup::BookPayments, {1, kYear, kBank + 1}).empty());

    // The other column of a consignment carries its Con_Status account number.
    const auto consignments = reports::lookupRows(db(), RangeLookup::Consignments, scope());
    EXPECT_EQ(consignments[0].name, "ASSAM GARDENS");
    EXPECT_EQ(consignments[0].other, "A1");  // its sale-account number
    const auto damages = reports::lookupRows(db(), RangeLookup::StockDamages, scope());
    EXPECT_EQ(damages[0].name, "ASSAM GARDENS");  // the consignment's party

    // HAL/20 sorts last; garden 1 and grade 1 give HALMARI and the grade's full name, and since
    // nothing in the fixture draws on the lot, its pending chests equal the opening 7.
    const auto lots = reports::lookupRows(db(), RangeLookup::Lots, scope());
    ASSERT_EQ(lots.size(), 3u);
    EXPECT_EQ(lots[2].name, "HALMARI");
    EXPECT_EQ(lots[2].other, "BROKEN ORANGE PEKOE");
    EXPECT_EQ(lots[2].category, 1);
    EXPECT_EQ(lots[2].totalChests, 7);
    EXPECT_EQ(lots[2].pendingChests, 7);
}

// A typed code is found in the company's own rows only; masters and lots without regard to
// case, and put back as kept.
TEST_P(ReportLookupsTest, FindsTypedCodesOfTheCompanyOnly) {
    // Typed text is trimmed, voucher numbers match as numbers so 0010 finds 10, and master codes
    // match in any case but come back as stored. Codes of company 2, of the next year, of a
    // receipt or of an unnumbered sale account are not found, and neither is an empty entry.
    const struct {
        RangeLookup kind;
        const char* typed;
        const char* found;  // nullptr: not found
    } cases[] = {
        {RangeLookup::SalesBills, "10", "10"},
        {RangeLookup::SalesBills, " 2 ", "2"},
        {RangeLookup::SalesBills, "0", nullptr},   // company 2's
        {RangeLookup::SalesBills, "00", nullptr},  // next year's
        {RangeLookup::Consignments, "0", nullptr},
        {RangeLookup::AccountSales, "A2", "A2"},
        {RangeLookup::AccountSales, "A10", nullptr},  // not yet numbered
        {RangeLookup::BookPayments, "5", nullptr},    // a receipt
        {RangeLookup::JournalVouchers, "1", "1"},
        {RangeLookup::BookPayments, "0010",
         "10"},  // numbers compare as numbers    {RangeLookup::Lots, "hal/20", "HAL/20"},
        {RangeLookup::Lots, "ZZZ/9", nullptr},
        {RangeLookup::YearLots, "AMB/1", nullptr},
        {RangeLookup::Gardens, "amb", "AMB"},
        {RangeLookup::Gardens, "XYZ", nullptr},
        {RangeLookup::Grades, "pd", "PD"},
        {RangeLookup::Groups, "ABC", nullptr},
        {RangeLookup::NonZeroNumber, "0", nullptr},
        {RangeLookup::NonZeroNumber, "", nullptr},
        {RangeLookup::NonZeroNumber, "7", "7"},
        {RangeLookup::SalesBills, "", nullptr},
    };
    for (const auto& c : cases) {
        const auto found = reports::findLookupCode(db(), c.kind, scope(), c.typed);
        if (!c.found) {
            EXPECT_FALSE(found) << int(c.kind) << " " << c.typed;
            continue;
        }
        ASSERT_TRUE(found) << int(c.kind) << " " << c.typed;
        EXPECT_EQ(found->code, c.found);
    }
    // A found master row also carries its name.
    const auto garden = reports::findLookupCode(db(), RangeLookup::Gardens, scope(), "HAL");
    ASSERT_TRUE(garden);
    EXPECT_EQ(garden->name, "HALMARI");
    // The group code is read from the database, so this check holds whatever groups the database
    // starts with.
    const QString group = data::text(db().scalar("SELECT MIN(Gr_Code) FROM Bsgr_Mast"));
    const auto found = reports::findLookupCode(db(), RangeLookup::Groups, scope(), group);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->code, group);
    EXPECT_FALSE(found->name.isEmpty());
}

// Instantiates the parameterized cases above; the mapping test below is a plain test and runs
// once.
QUILL_ON_BOTH_ENGINES(ReportLookupsTest);

// Which list each report code's boxes open.
TEST(ReportLookupKinds, EachCodeOpensTheListOfItsBoxes) {
    // Item reports open a lot list in the item box, IDAILY the list limited to the year, and
    // voucher reports their voucher list in the code box; PARTY, FFORM and LEDR open none.
    const struct {
        const char* code;
        RangeLookup codeBox, itemBox;
    } cases[] = {
        {"GARDEN", RangeLookup::Gardens, RangeLookup::None},
        {"GRADE", RangeLookup::Grades, RangeLookup::None},
        {"GROUP", RangeLookup::Groups, RangeLookup::None},
        {"PARTY", RangeLookup::None, RangeLookup::None},
        {"ITEM", RangeLookup::None, RangeLookup::Lots},
        {"FFORM", RangeLookup::None, RangeLookup::None},
        {"STKL", RangeLookup::None, RangeLookup::Lots},
        {"IDAILY", RangeLookup::None, RangeLookup::YearLots},
        {"INVOICE", RangeLookup::SalesBills, RangeLookup::None},
        {"JVCH", RangeLookup::JournalVouchers, RangeLookup::None},
        {"CRNT", RangeLookup::JournalVouchers, RangeLookup::None},
        {"BPMT", RangeLookup::BookPayments, RangeLookup::None},
        {"CPMT", RangeLookup::BookPayments, RangeLookup::None},
        {"STDEMAGE", RangeLookup::StockDamages, RangeLookup::None},
        {"ACSALE", RangeLookup::AccountSales, RangeLookup::None},
        {"CONSIGN", RangeLookup::Consignments, RangeLookup::None},
        {"CONSIGNPEN", RangeLookup::Consignments, RangeLookup::None},
        {"ARRIVAL", RangeLookup::Consignments, RangeLookup::None},
        {"CTOS", RangeLookup::Consignments, RangeLookup::None},
        {"PTOS", RangeLookup::Purchases, RangeLookup::None},
        {"PRECEIPT", RangeLookup::NonZeroNumber, RangeLookup::None},
        {"DDLETTER", RangeLookup::NonZeroNumber, RangeLookup::None},
        {"LEDR", RangeLookup::None, RangeLookup::None},
    };
    // Both functions take only the report code, so this runs without a database.
    for (const auto& c : cases) {
        EXPECT_EQ(reports::codeBoxLookup(c.code), c.codeBox) << c.code;
        EXPECT_EQ(reports::itemBoxLookup(c.code), c.itemBox) << c.code;
    }
}
