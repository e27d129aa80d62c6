#include "data/edit_log.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "data/book_lock.h"
#include "data/schema.h"
#include "data/voucher_history.h"
#include "purchase_fixture.h"

using namespace quill;
using data::LogEntry;
using vouchers::PurchaseMode;

namespace {

class EditLog : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        if (IsSkipped()) return;
        test::seedPurchaseMasters(db());
        db().setEditor("ASHA", "DESK-1");
    }

    vouchers::PurchaseVoucher addPurchase(const QString& vch = "0001") {
        auto r = vouchers::savePurchase(db(), login, test::samplePurchase(vch), PurchaseMode::Add);
        EXPECT_TRUE(r.ok()) << (r.error ? r.error->message.toStdString() : "");
        return r.saved;
    }
    std::vector<LogEntry> history(qint64 Vch_No) {
        data::LogFilter f;
        f.Co_Code = 1;
        f.Co_Year = "04-05";
        f.Vch_No = Vch_No;
        f.voucherTables = {"Purchase", "Purchase_Detl"};
        return data::readEditLog(db(), f);
    }
    static const LogEntry::Change* change(const LogEntry& e, const QString& column) {
        for (const auto& c : e.changes)
            if (c.column.compare(column, Qt::CaseInsensitive) == 0) return &c;
        return nullptr;
    }
    // Tampering as a person with the file would: the guard triggers go first.
    void dropGuards() {
        if (db().dialect() == data::Dialect::SQLite) {
            db().exec("DROP TRIGGER Log_Keep_U");
            db().exec("DROP TRIGGER Log_Keep_D");
        } else {
            db().exec("DROP TRIGGER log_keep ON edit_log");
        }
    }

    app::LoginInfo login = test::purchaseLogin();
};

TEST_P(EditLog, AChangedPurchaseShowsOldAndNewAmountsUserAndTime) {
    auto v = addPurchase();
    v.lines[0].Rate = data::Money::val("12.00");  // 2 x 20.0 less 1.5 kg at 12.00: 462.00
    v.Oth_Amt = {data::Money::val("18.48"), data::Money::val("1.85"), {}, {}, {}};
    v.Round_Off = data::Money::val("-0.33");
    auto changed = vouchers::savePurchase(db(), login, v, PurchaseMode::Change);
    ASSERT_TRUE(changed.ok()) << changed.error->message.toStdString();

    const auto rows = history(v.Vch_No);
    const LogEntry* header = nullptr;
    for (const auto& e : rows)
        if (e.Op == "U" && e.Table_Name == "Purchase") header = &e;
    ASSERT_NE(header, nullptr);
    const auto* total = change(*header, "Tot_Amt");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->before, "402.00");
    EXPECT_EQ(total->after, "482.00");
    EXPECT_EQ(change(*header, "Pbill_No"), nullptr);  // unchanged columns are not listed
    EXPECT_EQ(header->User_Name, "ASHA");
    EXPECT_EQ(header->Workstation, "DESK-1");
    EXPECT_EQ(header->Changed_At.left(10), QDate::currentDate().toString(Qt::ISODate));
    // The line's rate: old and new.
    bool lineSeen = false;
    for (const auto& e : rows) {
        const auto* rate = change(e, "Rate");
        if (e.Table_Name == "Purchase_Detl" && rate && rate->after == "12.00") {
            lineSeen = true;
            EXPECT_TRUE(e.Op == "U" || e.Op == "I");
        }
    }
    EXPECT_TRUE(lineSeen);
    EXPECT_TRUE(data::verifyEditLog(db()).ok);
}

TEST_P(EditLog, ADeleteKeepsTheWholeVoucherInTheLog) {
    const auto v = addPurchase();
    ASSERT_FALSE(vouchers::deletePurchase(db(), login, v.Vch_No).has_value());
    const auto rows = history(v.Vch_No);
    const LogEntry* header = nullptr;
    const LogEntry* line = nullptr;
    for (const auto& e : rows) {
        if (e.Op != "D") continue;
        if (e.Table_Name == "Purchase") header = &e;
        if (e.Table_Name == "Purchase_Detl") line = &e;
    }
    ASSERT_NE(header, nullptr);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(change(*header, "Pbill_No")->before, "HB-77");
    EXPECT_EQ(change(*header, "Tot_Amt")->before, "402.00");
    EXPECT_EQ(change(*header, "Vch_Date")->before, "2004-05-10");
    EXPECT_EQ(change(*line, "Chest_Qty")->before, "2");
    EXPECT_EQ(change(*line, "Amount")->before, "385.00");
    EXPECT_TRUE(change(*line, "Amount")->after.isEmpty());
}

// A voucher's history (the F12 key of the voucher windows): its header, lines and its own
// postings, and nothing of another book that numbers its vouchers alike.
TEST_P(EditLog, AVoucherHistoryTakesItsOwnRowsOnly) {
    auto v = addPurchase();
    v.lines[0].Rate = data::Money::val("12.00");
    ASSERT_TRUE(vouchers::savePurchase(db(), login, v, PurchaseMode::Change).ok());
    // Cash and bank receipts numbered 1 alike, written as a tool would.
    for (const char* type : {"B", "C"})
        db().exec(
            "INSERT INTO Tran_Data (Co_Code, Co_Year, Type, Sign, Vch_No, Vch, Vch_Date, "
            "Sr_No, Vch_Amt) VALUES (1, '04-05', ?, 'C', ?, '0001', '2004-05-10', 1, "
            "1000000)",
            {QString(type), v.Vch_No});

    const data::VoucherBook* purchase = data::findVoucherBook("purchase");
    ASSERT_NE(purchase, nullptr);
    QSet<QString> tables;
    for (const auto& e :
         data::readEditLog(db(), data::voucherHistory(*purchase, 1, "04-05", v.Vch_No))) {
        tables.insert(e.Table_Name.toLower());
        EXPECT_EQ(e.Vch_No, v.Vch_No);
        if (e.Table_Name.compare("Ledr_Data", Qt::CaseInsensitive) == 0) {
            EXPECT_TRUE(e.Row_Key.contains("=3,")) << e.Row_Key.toStdString();
        }
    }
    EXPECT_EQ(tables, (QSet<QString>{"purchase", "purchase_detl", "ledr_data"}));

    const auto bank = data::readEditLog(
        db(), data::voucherHistory(*data::findVoucherBook("Bank Receipt"), 1, "04-05", v.Vch_No));
    ASSERT_EQ(bank.size(), 1u);
    EXPECT_TRUE(bank[0].Row_Key.contains("=B,")) << bank[0].Row_Key.toStdString();
    EXPECT_EQ(data::readEditLog(db(), data::voucherHistory(*data::findVoucherBook("Cash Payment"),
                                                           1, "04-05", v.Vch_No))
                  .size(),
              0u);
    EXPECT_TRUE(data::logUsers(db()).contains("ASHA"));
}

TEST_P(EditLog, RowsWrittenByAToolAreLoggedAndSealedLater) {
    // On PostgreSQL a session of the program stages its rows and the database seals them at
    // commit; a tool's session does not (quill.stage is the program's own setting).
    const bool pg = db().dialect() == data::Dialect::PostgreSQL;
    if (pg) db().exec("SELECT set_config('quill.stage', '', false)");
    db().exec("UPDATE Gard_Mast SET Gard_Name = 'ABC TEA ESTATE' WHERE Code_Gard = 1");
    // Outside a transaction of the program: logged, not yet sealed.
    const auto unsealed = db().rows(
        "SELECT User_Name, Changes FROM Edit_Log WHERE Table_Name = 'Gard_Mast' AND Op = 'U' AND "
        "Hash IS NULL");
    ASSERT_EQ(unsealed.size(), 1u);
    EXPECT_TRUE(data::text(unsealed[0].value(1)).contains("ABC TEA ESTATE"));
    if (pg) EXPECT_EQ(data::text(unsealed[0].value(0)), "ASHA");  // the session's setting
    const auto verified = data::verifyEditLog(db());
    EXPECT_TRUE(verified.ok) << verified.message.toStdString();
    EXPECT_FALSE(db().exists("SELECT 1 FROM Edit_Log WHERE Hash IS NULL"));
    if (!pg) return;
    // The program's own statement outside a transaction: sealed by the database at its commit,
    // after the tool's row, and the chain verifies.
    db().exec("SELECT set_config('quill.stage', 'on', false)");
    db().exec("UPDATE Gard_Mast SET Gard_Name = 'ABC GARDEN' WHERE Code_Gard = 1");
    const auto sealed = db().rows(
        "SELECT Seal_No, User_Name FROM Edit_Log WHERE Table_Name = 'Gard_Mast' AND Op = 'U' "
        "ORDER BY Log_Id");
    ASSERT_EQ(sealed.size(), 2u);
    EXPECT_FALSE(sealed[1].value(0).isNull());
    EXPECT_GT(data::toInt(sealed[1].value(0)), data::toInt(sealed[0].value(0)));
    EXPECT_EQ(data::text(sealed[1].value(1)), "ASHA");
    EXPECT_FALSE(db().exists("SELECT 1 FROM Edit_Log WHERE Hash IS NULL"));
    EXPECT_TRUE(data::verifyEditLog(db()).ok);
}

TEST_P(EditLog, TheLogItselfCannotBeChangedOrDeleted) {
    addPurchase();
    EXPECT_THROW(db().exec("UPDATE Edit_Log SET User_Name = 'X'"), data::DbError);
    EXPECT_THROW(db().exec("DELETE FROM Edit_Log"), data::DbError);
}

// The tampering verify finds, each on fresh books: one row altered, one removed from the
// middle, the last one removed.
TEST_P(EditLog, VerifyPassesOnTheBooksAndNamesTheRowAlteredOrRemoved) {
    addPurchase();
    auto v = addPurchase("0002");  // a second purchase, then a change of it
    v.Pbill_No = "HB-78";
    ASSERT_TRUE(vouchers::savePurchase(db(), login, v, PurchaseMode::Change).ok());
    const auto good = data::verifyEditLog(db());
    ASSERT_TRUE(good.ok) << good.message.toStdString();
    ASSERT_GT(good.rows, 10);
    EXPECT_EQ(good.lastHash.size(), 64);
    dropGuards();

    const qint64 fifth = data::toInt(db().scalar("SELECT Log_Id FROM Edit_Log WHERE Seal_No = 5"));
    db().exec(
        "UPDATE Edit_Log SET Changes = REPLACE(Changes, '4020000', '4010000') WHERE "
        "Seal_No = 5");
    db().exec("UPDATE Edit_Log SET Row_Key = Row_Key || ' ' WHERE Seal_No = 5");
    auto altered = data::verifyEditLog(db());
    EXPECT_FALSE(altered.ok);
    EXPECT_EQ(altered.badSeal, 5);
    EXPECT_EQ(altered.badLogId, fifth);
    EXPECT_TRUE(altered.message.contains("altered")) << altered.message.toStdString();
    db().exec("UPDATE Edit_Log SET Row_Key = RTRIM(Row_Key) WHERE Seal_No = 5");
    db().exec(
        "UPDATE Edit_Log SET Changes = REPLACE(Changes, '4010000', '4020000') WHERE "
        "Seal_No = 5");
    // The chain holds again; only the missing guards are still told.
    const auto undone = data::verifyEditLog(db());
    ASSERT_EQ(undone.badSeal, 0);
    EXPECT_EQ(undone.message, "The edit log triggers have been removed or changed");

    db().exec("DELETE FROM Edit_Log WHERE Seal_No = 7");
    auto removed = data::verifyEditLog(db());
    EXPECT_FALSE(removed.ok);
    EXPECT_EQ(removed.badSeal, 7);
    EXPECT_TRUE(removed.message.contains("removed")) << removed.message.toStdString();
}

TEST_P(EditLog, RemovingTheLastRowsOrATriggerIsFound) {
    addPurchase();
    dropGuards();
    const qint64 last = data::toInt(db().scalar("SELECT MAX(Seal_No) FROM Edit_Log"));
    db().exec("DELETE FROM Edit_Log WHERE Seal_No = ?", {last});
    auto tail = data::verifyEditLog(db());
    EXPECT_FALSE(tail.ok);
    EXPECT_EQ(tail.badSeal, last);
}

TEST_P(EditLog, ADroppedLogTriggerIsMadeAgainAtStartAndSaysSo) {
    if (db().dialect() == data::Dialect::SQLite)
        db().exec("DROP TRIGGER Log_Gard_Mast_U");
    else
        db().exec("DROP TRIGGER log_gard_mast ON gard_mast");
    EXPECT_FALSE(data::verifyEditLog(db()).ok);
    data::ensureSchema(db());
    EXPECT_TRUE(db().exists("SELECT 1 FROM Edit_Log WHERE Op = 'E' AND Table_Name = ?",
                            {"Log Triggers Restored"}));
    db().exec("UPDATE Gard_Mast SET Gard_Name = 'ABC TEA ESTATE' WHERE Code_Gard = 1");
    EXPECT_TRUE(db().exists("SELECT 1 FROM Edit_Log WHERE Table_Name = 'Gard_Mast'"));
    EXPECT_TRUE(data::verifyEditLog(db()).ok);
}

TEST_P(EditLog, WorkAndScratchTablesAreNotLogged) {
    const QStringList logged = data::loggedTables(db());
    for (const char* t : {"OutStd", "Form_Rpt", "Temp_Sal", "Backup_Log", "Edit_Log", "Stok_Bal",
                          "Vch_Series", "Schema_Info", "Log_Seal", "Log_Who"})
        EXPECT_FALSE(logged.contains(t, Qt::CaseInsensitive)) << t;
    for (const char* t : {"Purchase", "Purchase_Detl", "Ledr_Data", "Acct_Mast", "Comp_Mast",
                          "usermast", "Menu_Rights", "Item_Mast", "Book_Lock", "Parm_Parm"})
        EXPECT_TRUE(logged.contains(t, Qt::CaseInsensitive)) << t;
}

// Books written by versions 11 to 14 hold rows of the earlier form (an insert's and a
// delete's columns as [null, new] and [old, null]), sealed by the earlier sealer in the
// program. After the upgrade they verify and read as before, the rows written after them join
// the chain, and an altered or removed row of either form is still named.
TEST_P(EditLog, AnUpgradeFrom14KeepsTheEarlierRowsReadableAndVerified) {
    const auto seal = db().rows("SELECT Seal_No, Hash FROM Log_Seal WHERE Id = 1");
    qint64 sealNo = data::toInt(seal.front().value(0));
    QString previous = data::text(seal.front().value(1));
    const QVariantList earlier[] = {
        {"2004-05-10 10:00:00.000", "ASHA", "DESK-1", "Purchase", "I", 1, "04-05", 7,
         "Co_Code=1, Co_Year=04-05, Vch_No=7",
         R"({"Pbill_No":[null,"HB-70"],"Tot_Amt":[null,4020000],"Vch_Date":[null,"2004-05-10"]})"},
        {"2004-05-10 10:01:00.000", "ASHA", QVariant(), "Purchase", "U", 1, "04-05", 7,
         "Co_Code=1, Co_Year=04-05, Vch_No=7", R"({"Tot_Amt":[4020000,4820000]})"},
        {"2004-05-10 10:02:00.000", "RAVI", "DESK-2", "Purchase", "D", 1, "04-05", 7,
         "Co_Code=1, Co_Year=04-05, Vch_No=7",
         R"({"Pbill_No":["HB-70",null],"Tot_Amt":[4820000,null]})"},
    };
    for (const QVariantList& row : earlier) {
        QStringList fields{previous, QString::number(++sealNo)};
        for (const QVariant& v : row)
            fields << (v.isNull() ? QString(QChar(0x2400)) : v.toString());
        previous = QString::fromLatin1(
            QCryptographicHash::hash(fields.join(QChar(0x1f)).toUtf8(), QCryptographicHash::Sha256)
                .toHex());
        db().exec(
            "INSERT INTO Edit_Log (Changed_At, User_Name, Workstation, Table_Name, Op, Co_Code, "
            "Co_Year, Vch_No, Row_Key, Changes, Seal_No, Hash) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?)",
            row + QVariantList{sealNo, previous});
    }
    db().exec("UPDATE Log_Seal SET Seal_No = ?, Hash = ? WHERE Id = 1", {sealNo, previous});
    const qint64 firstEarlier = sealNo - 2;
    ASSERT_TRUE(data::verifyEditLog(db()).ok);

    db().exec("UPDATE Schema_Info SET Version = 14");
    data::dropLogTriggers(db());
    EXPECT_EQ(data::ensureSchema(db()), 14);
    EXPECT_EQ(data::schemaVersion(db()), data::kSchemaVersion);
    EXPECT_TRUE(data::logTriggersComplete(db()));
    // The seal's index holds the sealed rows only, and keeps their numbers unique.
    const QString index = data::text(
        db().scalar(db().dialect() == data::Dialect::SQLite
                        ? "SELECT sql FROM sqlite_master WHERE name = 'Edit_Log_Seal'"
                        : "SELECT indexdef FROM pg_indexes WHERE schemaname = current_schema() AND "
                          "indexname = 'edit_log_seal'"));
    EXPECT_TRUE(index.contains("IS NOT NULL", Qt::CaseInsensitive)) << index.toStdString();
    EXPECT_THROW(db().exec("INSERT INTO Edit_Log (Changed_At, Table_Name, Op, Seal_No, Hash) "
                           "VALUES ('2004-05-10', 'Purchase', 'U', ?, 'x')",
                           {firstEarlier}),
                 data::DbError);
    const auto v = addPurchase();  // rows of the later form after the earlier ones
    const auto verified = data::verifyEditLog(db());
    ASSERT_TRUE(verified.ok) << verified.message.toStdString();
    // The upgrade's event and the purchase's four rows (header, lot, line, posting), sealed
    // after the earlier rows (and any rows of the seeding left unsealed before them).
    EXPECT_GE(verified.rows, sealNo + 5);

    const auto rows = history(7);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(change(rows[0], "Pbill_No")->after, "HB-70");
    EXPECT_TRUE(change(rows[0], "Pbill_No")->before.isEmpty());
    EXPECT_EQ(change(rows[0], "Tot_Amt")->after, "402.00");
    EXPECT_EQ(change(rows[1], "Tot_Amt")->before, "402.00");
    EXPECT_EQ(change(rows[1], "Tot_Amt")->after, "482.00");
    EXPECT_EQ(rows[1].Workstation, "");
    EXPECT_EQ(change(rows[2], "Tot_Amt")->before, "482.00");
    EXPECT_TRUE(change(rows[2], "Tot_Amt")->after.isEmpty());
    EXPECT_EQ(rows[2].User_Name, "RAVI");
    // The later form reads alike: the new purchase's header with its values.
    const auto added = history(v.Vch_No);
    const LogEntry* header = nullptr;
    for (const auto& e : added)
        if (e.Table_Name == "Purchase" && e.Op == "I") header = &e;
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(change(*header, "Pbill_No")->after, "HB-77");
    EXPECT_EQ(change(*header, "Tot_Amt")->after, "402.00");

    dropGuards();
    const qint64 later =
        data::toInt(db().scalar("SELECT MAX(Seal_No) FROM Edit_Log WHERE Table_Name = 'Purchase'"));
    db().exec("UPDATE Edit_Log SET Changes = REPLACE(Changes, 'HB-77', 'HB-17') WHERE Seal_No = ?",
              {later});
    auto altered = data::verifyEditLog(db());
    EXPECT_FALSE(altered.ok);
    EXPECT_EQ(altered.badSeal, later);
    db().exec("UPDATE Edit_Log SET Changes = REPLACE(Changes, 'HB-17', 'HB-77') WHERE Seal_No = ?",
              {later});
    db().exec("DELETE FROM Edit_Log WHERE Seal_No = ?", {firstEarlier + 1});
    auto removed = data::verifyEditLog(db());
    EXPECT_FALSE(removed.ok);
    EXPECT_EQ(removed.badSeal, firstEarlier + 1);
    EXPECT_TRUE(removed.message.contains("removed")) << removed.message.toStdString();
}

// Books of version 17 with log rows, one of them a tool's left unsealed: the upgrade makes the
// triggers of version 19 (on PostgreSQL a statement function per table, the rows of the
// program's sessions staged and sealed by the database at commit), the chain goes on and
// verifies, and a row altered afterwards is still found.
TEST_P(EditLog, AnUpgradeFrom17KeepsTheChainAndSealsTheNewRowsAfterIt) {
    const bool pg = db().dialect() == data::Dialect::PostgreSQL;
    const auto before = addPurchase("0001");
    if (pg) db().exec("SELECT set_config('quill.stage', '', false)");  // a tool's session
    db().exec("UPDATE Gard_Mast SET Gard_Name = 'ABC TEA ESTATE' WHERE Code_Gard = 1");
    if (pg) db().exec("SELECT set_config('quill.stage', 'on', false)");
    ASSERT_TRUE(db().exists("SELECT 1 FROM Edit_Log WHERE Hash IS NULL"));
    const qint64 rows17 = data::toInt(db().scalar("SELECT COUNT(*) FROM Edit_Log"));

    db().exec("UPDATE Schema_Info SET Version = 17");
    data::dropLogTriggers(db());
    if (pg)  // the shared statement function of version 17
        db().exec(
            "CREATE FUNCTION quill_log_rows() RETURNS trigger LANGUAGE plpgsql AS $f$ BEGIN "
            "RETURN NULL; END $f$");
    EXPECT_EQ(data::ensureSchema(db()), 17);
    EXPECT_EQ(data::schemaVersion(db()), data::kSchemaVersion);
    EXPECT_TRUE(data::logTriggersComplete(db()));
    if (pg) {
        EXPECT_FALSE(
            db().exists("SELECT 1 FROM pg_proc WHERE proname = 'quill_log_rows' AND "
                        "pronamespace = current_schema()::regnamespace"));
        EXPECT_TRUE(
            db().exists("SELECT 1 FROM pg_proc WHERE proname = "
                        "'quill_log_rows_purchase_detl' AND pronamespace = "
                        "current_schema()::regnamespace"));
    }
    // The tool's row and the upgrade's event are sealed at the upgrade's commit.
    EXPECT_FALSE(db().exists("SELECT 1 FROM Edit_Log WHERE Hash IS NULL"));
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM Edit_Log")), rows17 + 1);

    const auto after = addPurchase("0002");
    EXPECT_FALSE(db().exists("SELECT 1 FROM Edit_Log WHERE Hash IS NULL"));
    const auto verified = data::verifyEditLog(db());
    ASSERT_TRUE(verified.ok) << verified.message.toStdString();
    EXPECT_EQ(verified.rows, data::toInt(db().scalar("SELECT COUNT(*) FROM Edit_Log")));
    // The new purchase's rows follow the upgrade's event in the chain and read as before.
    const qint64 event = data::toInt(
        db().scalar("SELECT Seal_No FROM Edit_Log WHERE Op = 'E' AND Table_Name = 'Schema "
                    "Upgrade' ORDER BY Seal_No DESC"));
    const qint64 firstNew =
        data::toInt(db().scalar("SELECT MIN(Seal_No) FROM Edit_Log WHERE Vch_No = ? AND "
                                "Table_Name = 'Purchase'",
                                {after.Vch_No}));
    EXPECT_GT(firstNew, event);
    ASSERT_EQ(history(before.Vch_No).size(), history(after.Vch_No).size());
    const auto rows = history(after.Vch_No);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().User_Name, "ASHA");
    EXPECT_EQ(rows.front().Workstation, "DESK-1");
    EXPECT_EQ(change(rows.front(), "Pbill_No")->after, "HB-77");

    dropGuards();
    db().exec("UPDATE Edit_Log SET Changes = REPLACE(Changes, 'HB-77', 'HB-17') WHERE Seal_No = ?",
              {firstNew});
    const auto altered = data::verifyEditLog(db());
    EXPECT_FALSE(altered.ok);
    EXPECT_EQ(altered.badSeal, firstNew);
}

// A table wider than one json_object call takes (60 columns) is logged whole, and a row of a
// statement of many rows each on its own row of the log.
TEST_P(EditLog, WideTablesAndManyRowStatementsAreLoggedWhole) {
    QStringList columns{"Id INTEGER NOT NULL PRIMARY KEY"};
    for (int i = 1; i <= 70; ++i) columns << QString("C%1 INTEGER").arg(i);
    db().exec("CREATE TABLE Wide_Test (" + columns.join(", ") + ")");
    data::createLogTriggers(db());
    db().exec(
        "INSERT INTO Wide_Test (Id, C1, C61, C70) VALUES (1, 11, 611, 701), (2, 12, 612, 702)");
    db().exec("DELETE FROM Wide_Test WHERE Id = 2");
    data::LogFilter f;
    f.table = "Wide_Test";
    const auto rows = data::readEditLog(db(), f);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Op, "I");
    EXPECT_EQ(rows[0].changes.size(), 4u);
    EXPECT_EQ(change(rows[0], "C61")->after, "611");
    EXPECT_EQ(change(rows[0], "C70")->after, "701");
    EXPECT_EQ(change(rows[1], "C70")->after, "702");
    EXPECT_EQ(rows[2].Op, "D");
    EXPECT_EQ(change(rows[2], "C70")->before, "702");
    EXPECT_TRUE(change(rows[2], "C70")->after.isEmpty());
    EXPECT_TRUE(data::verifyEditLog(db()).ok);
}

// A part of a transaction rolled back to its savepoint leaves no row in the log, nor does a
// transaction rolled back whole; the rest is logged, sealed in the order written, and verifies.
TEST_P(EditLog, ARolledBackSavepointOrTransactionLeavesNoLogRows) {
    auto gardens = [&] {
        QStringList names;
        for (const QSqlRecord& r :
             db().rows("SELECT Changes FROM Edit_Log WHERE Table_Name = 'Gard_Mast' ORDER BY "
                       "Seal_No"))
            names << data::text(r.value(0));
        return names.join('|');
    };
    {
        data::UnitOfWork work(db());
        db().exec("UPDATE Gard_Mast SET Gard_Name = 'FIRST' WHERE Code_Gard = 1");
        {
            data::UnitOfWork part(db());
            db().exec("UPDATE Gard_Mast SET Gard_Name = 'UNDONE' WHERE Code_Gard = 1");
            addPurchase("0009");
        }  // rolled back to its savepoint
        {
            data::UnitOfWork part(db());
            db().exec("UPDATE Gard_Mast SET Gard_Name = 'KEPT' WHERE Code_Gard = 1");
            part.commit();
        }
        work.commit();
    }
    {
        data::UnitOfWork work(db());
        db().exec("UPDATE Gard_Mast SET Gard_Name = 'NEVER' WHERE Code_Gard = 1");
    }  // rolled back whole
    const QString logged = gardens();
    EXPECT_TRUE(logged.contains("FIRST")) << logged.toStdString();
    EXPECT_TRUE(logged.contains("KEPT")) << logged.toStdString();
    EXPECT_FALSE(logged.contains("UNDONE")) << logged.toStdString();
    EXPECT_FALSE(logged.contains("NEVER")) << logged.toStdString();
    EXPECT_LT(logged.indexOf("FIRST"), logged.indexOf("KEPT"));
    EXPECT_FALSE(db().exists("SELECT 1 FROM Edit_Log WHERE Table_Name = 'Purchase'"));
    EXPECT_FALSE(db().exists("SELECT 1 FROM Edit_Log WHERE Hash IS NULL"));
    if (db().dialect() == data::Dialect::SQLite)
        EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM temp.quill_log_new")), 0);
    const auto v = data::verifyEditLog(db());
    EXPECT_TRUE(v.ok) << v.message.toStdString();
}

// SQLite: the program's transactions stage their rows and write them once, sealed; a tool's
// connection (no staging of its own: another program, an earlier version, the sqlite3 shell)
// writes into Edit_Log unsealed, even inside its own transaction, and the program's next commit
// seals the tool's rows first and its own after them.
TEST_P(EditLog, AToolsWritesAreLoggedAndSealedBeforeTheProgramsNextRows) {
    if (db().dialect() != data::Dialect::SQLite) GTEST_SKIP() << "SQLite only";
    addPurchase();
    EXPECT_FALSE(db().exists("SELECT 1 FROM Edit_Log WHERE Hash IS NULL"));
    const qint64 before = data::toInt(db().scalar("SELECT MAX(Seal_No) FROM Edit_Log"));
    {
        QSqlDatabase tool = QSqlDatabase::addDatabase("QSQLITE", "edit-log-tool");
        tool.setDatabaseName(db().spec().path);
        ASSERT_TRUE(tool.open());
        QSqlQuery q(tool);
        ASSERT_TRUE(q.exec("BEGIN"));
        ASSERT_TRUE(q.exec("UPDATE Gard_Mast SET Gard_Name = 'BY TOOL' WHERE Code_Gard = 1"));
        ASSERT_TRUE(q.exec("COMMIT"));
        q = QSqlQuery();
        tool.close();
    }
    QSqlDatabase::removeDatabase("edit-log-tool");
    const auto toolRows =
        db().rows("SELECT User_Name, Hash FROM Edit_Log WHERE Changes LIKE '%BY TOOL%'");
    ASSERT_EQ(toolRows.size(), 1u);
    EXPECT_TRUE(toolRows[0].value(0).isNull());  // "(outside the program)"
    EXPECT_TRUE(toolRows[0].value(1).isNull());
    addPurchase("0002");
    const auto sealed = db().rows(
        "SELECT Seal_No, Log_Id, Table_Name, User_Name FROM Edit_Log WHERE Seal_No > ? ORDER BY "
        "Seal_No",
        {before});
    ASSERT_GT(sealed.size(), 2u);
    EXPECT_EQ(data::text(sealed[0].value(2)), "Gard_Mast");
    EXPECT_TRUE(sealed[0].value(3).isNull());
    for (size_t i = 1; i < sealed.size(); ++i) {
        EXPECT_EQ(data::toInt(sealed[i].value(0)), before + qint64(i) + 1);
        EXPECT_GT(data::toInt(sealed[i].value(1)), data::toInt(sealed[i - 1].value(1)));
        EXPECT_EQ(data::text(sealed[i].value(3)), "ASHA");
    }
    EXPECT_FALSE(db().exists("SELECT 1 FROM Edit_Log WHERE Hash IS NULL"));
    const auto v = data::verifyEditLog(db());
    EXPECT_TRUE(v.ok) << v.message.toStdString();
    EXPECT_EQ(v.rows, before + qint64(sealed.size()));
    // A second connection of the program stages on its own and joins the same chain.
    data::Database second(db().spec());
    second.setEditor("RAVI", "DESK-2");
    {
        data::UnitOfWork work(second);
        second.exec("UPDATE Gard_Mast SET Gard_Name = 'BY RAVI' WHERE Code_Gard = 1");
        work.commit();
    }
    EXPECT_TRUE(db().exists(
        "SELECT 1 FROM Edit_Log WHERE User_Name = 'RAVI' AND Hash IS NOT NULL AND Seal_No = ?",
        {v.rows + 1}));
    EXPECT_TRUE(data::verifyEditLog(db()).ok);
}

// A change that changes nothing writes no row, nor does a change of the ledger's monthly total
// rows (derived from the vouchers, rewritten by every save); a real change is logged.
TEST_P(EditLog, AChangeOfNothingAndOfTheMonthlyTotalsIsNotLogged) {
    addPurchase();
    const QString total = "Vch_No = 0 AND Type <> 0 AND COALESCE(Key, '') <> '' AND Co_Code = 1";
    ASSERT_TRUE(db().exists("SELECT 1 FROM Ledr_Data WHERE " + total));
    auto rows = [&] { return data::toInt(db().scalar("SELECT COUNT(*) FROM Edit_Log")); };
    const qint64 before = rows();
    db().exec("UPDATE Gard_Mast SET Gard_Name = Gard_Name");
    db().exec("UPDATE Ledr_Data SET Amt = Amt + 1 WHERE " + total);
    EXPECT_EQ(rows(), before);
    db().exec("UPDATE Gard_Mast SET Gard_Name = 'ABC TEA ESTATE' WHERE Code_Gard = 1");
    db().exec("UPDATE Ledr_Data SET Description = 'CHANGED' WHERE Vch_No <> 0 AND Co_Code = 1");
    EXPECT_EQ(rows(),
              before + 1 +
                  data::toInt(db().scalar("SELECT COUNT(*) FROM Ledr_Data WHERE Vch_No <> 0 AND "
                                          "Co_Code = 1")));
    EXPECT_TRUE(data::verifyEditLog(db()).ok);
}

// A row's key is read alike by an insert, a change and a delete (on PostgreSQL the statement
// functions read it from the row, the row trigger through jsonb): a date in the key is written
// as yyyy-mm-dd whatever the session's date style, and texts with quotes, backslashes and line
// breaks keep them in the values. On PostgreSQL both the program's session (rows staged and
// sealed at commit) and a tool's (rows written straight) are checked.
TEST_P(EditLog, ARowKeyAndItsValuesReadAlikeInAnInsertAChangeAndADelete) {
    const bool pg = db().dialect() == data::Dialect::PostgreSQL;
    const QString odd = "TEA \"GREEN\" \\ LEAF\nSECOND";
    for (const bool tool : {false, true}) {
        if (tool && !pg) break;
        if (pg) {
            db().exec("SELECT set_config('quill.stage', ?, false)", {tool ? "" : "on"});
            db().exec("SET DateStyle = 'SQL, DMY'");
        }
        const QString hsn = tool ? "0904" : "0903";
        db().exec("INSERT INTO Gst_Rate (Hsn, From_Date, Rate, Description) VALUES (?, ?, ?, ?)",
                  {hsn, "2024-04-01", 50000, odd});
        db().exec("UPDATE Gst_Rate SET Rate = 120000 WHERE Hsn = ?", {hsn});
        db().exec("DELETE FROM Gst_Rate WHERE Hsn = ?", {hsn});
        if (pg) db().exec("SET DateStyle = 'ISO, MDY'");
        data::LogFilter f;
        f.table = "Gst_Rate";
        std::vector<LogEntry> rows;
        for (auto& e : data::readEditLog(db(), f))
            if (e.Row_Key.contains(hsn)) rows.push_back(e);
        ASSERT_EQ(rows.size(), 3u) << (tool ? "tool" : "program");
        EXPECT_EQ(rows[0].Op, "I");
        EXPECT_EQ(rows[1].Op, "U");
        EXPECT_EQ(rows[2].Op, "D");
        for (const auto& e : rows)
            EXPECT_EQ(e.Row_Key.toLower(), "hsn=" + hsn + ", from_date=2024-04-01")
                << e.Op.toStdString();
        EXPECT_EQ(change(rows[0], "Description")->after, odd);
        EXPECT_EQ(change(rows[0], "From_Date")->after, "2024-04-01");
        EXPECT_EQ(change(rows[0], "Rate")->after, "5.00");
        EXPECT_EQ(change(rows[1], "Rate")->before, "5.00");
        EXPECT_EQ(change(rows[1], "Rate")->after, "12.00");
        EXPECT_EQ(change(rows[2], "Description")->before, odd);
        EXPECT_EQ(change(rows[2], "Rate")->before, "12.00");
    }
    if (pg) db().exec("SELECT set_config('quill.stage', 'on', false)");
    const auto verified = data::verifyEditLog(db());
    EXPECT_TRUE(verified.ok) << verified.message.toStdString();
}

// Books of version 19 (on PostgreSQL the rows' values written through jsonb, "key": value with
// spaces, keys in jsonb's order): the upgrade makes the statement functions of version 20, the
// rows after it are written in the table's column order, the earlier rows still read and
// verify, and the chain goes on across them.
TEST_P(EditLog, AnUpgradeFrom19KeepsTheChainAndTheEarlierRowsRead) {
    const bool pg = db().dialect() == data::Dialect::PostgreSQL;
    const auto before = addPurchase("0001");
    db().exec("UPDATE Schema_Info SET Version = 19");
    if (pg) {
        data::dropLogTriggers(db());
        // The statement function of version 19 for the purchase header: the row's values
        // through to_jsonb, the key read from them.
        db().exec(R"(CREATE OR REPLACE FUNCTION quill_log_rows_purchase() RETURNS trigger
LANGUAGE plpgsql AS $f$
BEGIN
  INSERT INTO edit_log (changed_at, user_name, workstation, table_name, op, co_code, co_year,
                        vch_no, row_key, changes)
  SELECT to_char(clock_timestamp(), 'YYYY-MM-DD HH24:MI:SS.MS'), 'ASHA', 'DESK-1', 'Purchase',
         left(TG_OP, 1), (j->>'co_code')::int, j->>'co_year', (j->>'vch_no')::int,
         'co_code=' || coalesce(j->>'co_code', '') || ', co_year=' || coalesce(j->>'co_year', '')
         || ', vch_no=' || coalesce(j->>'vch_no', ''), j::text
    FROM (SELECT to_jsonb(r) AS j FROM quill_new r OFFSET 0) x;
  RETURN NULL;
END $f$)");
        db().exec(
            "CREATE TRIGGER log_purchase_i AFTER INSERT ON purchase REFERENCING NEW TABLE AS "
            "quill_new FOR EACH STATEMENT EXECUTE FUNCTION quill_log_rows_purchase()");
    }
    const auto v19 = addPurchase("0002");
    data::dropLogTriggers(db());
    if (pg)
        EXPECT_TRUE(
            db().exists("SELECT 1 FROM Edit_Log WHERE Table_Name = 'Purchase' AND "
                        "Vch_No = ? AND Changes LIKE '%\"co_code\": 1%'",
                        {v19.Vch_No}));
    EXPECT_EQ(data::ensureSchema(db()), 19);
    EXPECT_EQ(data::schemaVersion(db()), data::kSchemaVersion);
    EXPECT_TRUE(data::logTriggersComplete(db()));

    const auto after = addPurchase("0003");
    if (pg) {
        // The new form: the table's column order, no spaces.
        const QString written = data::text(
            db().scalar("SELECT Changes FROM Edit_Log WHERE Table_Name = 'Purchase' AND Op = "
                        "'I' AND Vch_No = ?",
                        {after.Vch_No}));
        EXPECT_TRUE(written.startsWith(R"({"co_code":1,"co_year":"04-05","vch_no":)"))
            << written.toStdString();
    }
    const auto verified = data::verifyEditLog(db());
    ASSERT_TRUE(verified.ok) << verified.message.toStdString();
    EXPECT_EQ(verified.rows, data::toInt(db().scalar("SELECT COUNT(*) FROM Edit_Log")));
    // The header reads alike in both forms, and so does its key.
    auto header = [&](qint64 Vch_No) {
        for (const auto& e : history(Vch_No))
            if (e.Table_Name == "Purchase" && e.Op == "I") return e;
        return LogEntry();
    };
    for (const auto& v : {before, v19, after}) {
        const LogEntry e = header(v.Vch_No);
        ASSERT_EQ(e.Op, "I") << v.Vch_No;
        EXPECT_EQ(e.Row_Key.toLower(),
                  QString("co_code=1, co_year=04-05, vch_no=%1").arg(v.Vch_No));
        EXPECT_EQ(change(e, "Tot_Amt")->after, "402.00");
        EXPECT_EQ(change(e, "Vch")->after, v.Vch);
    }
    EXPECT_EQ(history(before.Vch_No).size(), history(after.Vch_No).size());

    dropGuards();
    const qint64 earlier = data::toInt(db().scalar(
        "SELECT Seal_No FROM Edit_Log WHERE Table_Name = 'Purchase' AND Op = 'I' AND Vch_No = ?",
        {v19.Vch_No}));
    db().exec(
        "UPDATE Edit_Log SET Changes = REPLACE(Changes, '4020000', '4020001') WHERE "
        "Seal_No = ?",
        {earlier});
    const auto altered = data::verifyEditLog(db());
    EXPECT_FALSE(altered.ok);
    EXPECT_EQ(altered.badSeal, earlier);
}

// --- Lock dates

class LockDates : public EditLog {};

TEST_P(LockDates, AVoucherInALockedPeriodCannotBeAddedChangedOrDeleted) {
    auto v = addPurchase();  // 10-05-2004
    ASSERT_FALSE(data::setLockDate(db(), {1, QDate(2004, 5, 31), QString(), false}).has_value());
    const QStringList before = test::voucherTablesSnapshot(db());
    const QString message = "Books Are Locked Up To 31-05-2004";

    auto fresh = test::samplePurchase("0002", QDate(2004, 5, 20));
    auto added = vouchers::savePurchase(db(), login, fresh, PurchaseMode::Add);
    ASSERT_FALSE(added.ok());
    EXPECT_EQ(added.error->message, message);

    v.Pbill_No = "HB-99";
    auto changed = vouchers::savePurchase(db(), login, v, PurchaseMode::Change);
    ASSERT_FALSE(changed.ok());
    EXPECT_EQ(changed.error->message, message);

    auto deleted = vouchers::deletePurchase(db(), login, v.Vch_No);
    ASSERT_TRUE(deleted.has_value());
    EXPECT_EQ(deleted->message, message);

    // By SQL straight into the books, a header or one of its lines.
    try {
        db().exec("UPDATE Purchase_Detl SET Rate = 1 WHERE Vch_No = ?", {v.Vch_No});
        ADD_FAILURE() << "the line was changed";
    } catch (const data::DbError& e) {
        EXPECT_EQ(e.kind(), data::DbError::Kind::Locked);
        EXPECT_EQ(e.message(), message);
    }
    EXPECT_THROW(db().exec("DELETE FROM Purchase"), data::DbError);
    EXPECT_EQ(test::voucherTablesSnapshot(db()), before);

    // After the lock date the books are open.
    auto later = vouchers::savePurchase(
        db(), login, test::samplePurchase("0002", QDate(2004, 6, 1)), PurchaseMode::Add);
    EXPECT_TRUE(later.ok()) << later.error->message.toStdString();
}

TEST_P(LockDates, MovingTheLockBackNeedsTheAdministratorAndAReasonAndIsLogged) {
    ASSERT_FALSE(data::setLockDate(db(), {1, QDate(2004, 6, 30), QString(), false}).has_value());
    EXPECT_EQ(data::lockDate(db(), 1), QDate(2004, 6, 30));
    auto clerk = data::setLockDate(db(), {1, QDate(2004, 4, 30), "wrong bill", false});
    ASSERT_TRUE(clerk.has_value());
    EXPECT_EQ(*clerk, "Only The Administrator Can Move The Lock Date Back");
    auto noReason = data::setLockDate(db(), {1, QDate(2004, 4, 30), " ", true});
    ASSERT_TRUE(noReason.has_value());
    EXPECT_EQ(data::lockDate(db(), 1), QDate(2004, 6, 30));

    ASSERT_FALSE(
        data::setLockDate(db(), {1, QDate(2004, 4, 30), "HB-77 billed twice", true}).has_value());
    EXPECT_EQ(data::lockDate(db(), 1), QDate(2004, 4, 30));
    data::LogFilter f;
    const auto rows = data::readEditLog(db(), f);
    const LogEntry* event = nullptr;
    for (const auto& e : rows)
        if (e.Op == "E" && e.Table_Name == "Lock Date Moved Back") event = &e;
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->User_Name, "ASHA");
    EXPECT_EQ(change(*event, "Reason")->after, "HB-77 billed twice");
    EXPECT_EQ(change(*event, "From")->after, "30-06-2004");
    EXPECT_EQ(change(*event, "To")->after, "30-04-2004");
    // And the message of a refusal names the new date.
    auto added = vouchers::savePurchase(
        db(), login, test::samplePurchase("0002", QDate(2004, 4, 20)), PurchaseMode::Add);
    ASSERT_FALSE(added.ok());
    EXPECT_EQ(added.error->message, "Books Are Locked Up To 30-04-2004");
}

QUILL_ON_BOTH_ENGINES(EditLog);
QUILL_ON_BOTH_ENGINES(LockDates);

}  // namespace
