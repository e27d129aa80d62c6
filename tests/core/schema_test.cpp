/*
 * Tests schema setup on each engine. A fresh database must get its tables, views and seed rows,
 * and a second run of ensureSchema must leave existing rows alone. Foreign-key and unique-key
 * violations must surface as DbError kinds, and a UnitOfWork must keep its writes only when
 * committed. Each test uses db() from the test::EngineTest fixture.
 */
#include "data/schema.h"

#include <gtest/gtest.h>

#include "data/seed.h"
#include "support/test_database.h"

using namespace quill;

// Empty fixture: every test gets db() and testDatabase() from test::EngineTest.
class Schema : public test::EngineTest {};

TEST_P(Schema, CreatesTablesViewsAndSeedRows) {
    EXPECT_EQ(data::schemaVersion(db()), data::kSchemaVersion);
    // Streaming the name makes a failure say which table is missing.
    for (const QString& t : data::tableOrder()) EXPECT_TRUE(db().tableExists(t)) << t.toStdString();
    // These names are the views, which tableExists must report as well.
    for (const char* v :
         {"Pending_Item", "Stok_Data", "Cstatus", "C_Sale", "Ledr_OpBl", "LOUT_DATA", "TRAN"})
        EXPECT_TRUE(db().tableExists(v)) << v;

    // No users are seeded, so the user table starts empty.
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM usermast")), 0);
    EXPECT_EQ(data::text(db().scalar("SELECT Tr_Name FROM Acct_Type WHERE Tr_Code = 1")), "BROKER");
    for (int code : {1, 2, 999})
        EXPECT_TRUE(db().exists("SELECT 1 FROM Bsgr_Mast WHERE Gr_Code = ?", {code}));
    for (int code = 1; code <= 8; ++code)
        EXPECT_TRUE(db().exists("SELECT 1 FROM Acct_Mast WHERE Code_Ac = ?", {code}));
    // Every parameter names an existing account.
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM Parm_Parm p JOIN Acct_Mast a "
                                      "ON a.Code_Ac = p.Code_Ac")),
              10);
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM Function")), 24);
    // TableSequence holds exactly one row per table in tableOrder.
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM TableSequence")),
              data::tableOrder().size());
}

TEST_P(Schema, ReopeningLeavesTheDatabaseAsItWas) {
    // Inserted before the schema runs again, so the count below shows ensureSchema kept existing
    // rows.
    db().exec("INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (1, 'AB', 'ABC')");
    EXPECT_EQ(data::ensureSchema(db()), data::kSchemaVersion);
    // A second connection to the same database must see the current version and no duplicate seed
    // rows; Acct_Type stays at 9, not 18.
    auto again = testDatabase().openAnother();
    EXPECT_EQ(data::ensureSchema(*again), data::kSchemaVersion);
    EXPECT_EQ(data::toInt(again->scalar("SELECT COUNT(*) FROM Gard_Mast")), 1);
    EXPECT_EQ(data::toInt(again->scalar("SELECT COUNT(*) FROM Acct_Type")), 9);
}

TEST_P(Schema, EngineRefusesDeletingWhatIsReferenced) {
    try {
        // Reaching FAIL means the delete went through; the engine must throw instead.
        db().exec("DELETE FROM Bsgr_Mast WHERE Gr_Code = 1");
        FAIL() << "a group that accounts use was deleted";
    } catch (const data::DbError& e) {
        EXPECT_EQ(e.kind(), data::DbError::Kind::ForeignKey);
    }
    // The refused delete must leave the group row in place.
    EXPECT_TRUE(db().exists("SELECT 1 FROM Bsgr_Mast WHERE Gr_Code = 1"));
}

TEST_P(Schema, VoucherNumbersAreUniquePerCompanyAndYear) {
    auto add = [&](int co, const char* year, int no, const char* vch) {
        db().exec("INSERT INTO Purchase (Co_Code, Co_Year, Vch_No, Vch) VALUES (?, ?, ?, ?)",
                  {co, QString(year), no, QString(vch)});
    };
    // The same number in another year or another company is accepted, so the uniqueness covers
    // company and year together.
    add(1, "04-05", 1, "0001");
    add(1, "05-06", 1, "0001");
    add(2, "04-05", 1, "0001");
    // Both a reused Vch_No with a new Vch and a new Vch_No with a reused Vch are refused, so each
    // column is unique within company and year.
    for (auto dup : {std::pair{1, "0002"}, std::pair{2, "0001"}}) {
        try {
            add(1, "04-05", dup.first, dup.second);
            FAIL() << "duplicate voucher accepted";
        } catch (const data::DbError& e) {
            EXPECT_EQ(e.kind(), data::DbError::Kind::Unique);
        }
    }
}

// The inner unit is never committed, so row 2 is undone while the outer commit keeps row 1. The
// second outer unit never commits, so row 3 is dropped at scope end. The count ends at 1 and no
// transaction stays open.
TEST_P(Schema, UnitOfWorkRollsBackUnlessCommitted) {
    {
        data::UnitOfWork work(db());
        db().exec("INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (1, 'A', 'A')");
        {
            data::UnitOfWork inner(db());
            db().exec(
                "INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (2, 'B', 'B')");
        }  // inner rolled back to its savepoint
        work.commit();
    }
    {
        data::UnitOfWork work(db());
        db().exec("INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (3, 'C', 'C')");
    }
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM Gard_Mast")), 1);
    EXPECT_TRUE(db().exists("SELECT 1 FROM Gard_Mast WHERE Code_Gard = 1"));
    EXPECT_EQ(db().transactionDepth(), 0);
}

QUILL_ON_BOTH_ENGINES(Schema);
