// The connection's statements: prepared once and reused, many rows in few statements, a walk
// over rows that runs statements (its own among them), and no warning after a refused
// statement.

#include <gtest/gtest.h>

#include <QStringList>

#include "data/database.h"
#include "data/table_columns.h"
#include "support/test_database.h"

using namespace quill;

namespace {

QStringList g_messages;

void keepMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
    g_messages << message;
}

// Collects what Qt and its drivers report while it lives.
class MessageCatcher {
  public:
    MessageCatcher() : m_previous(qInstallMessageHandler(keepMessage)) { g_messages.clear(); }
    ~MessageCatcher() { qInstallMessageHandler(m_previous); }
    QStringList messages() const { return g_messages; }

  private:
    QtMessageHandler m_previous;
};

class DatabaseStatements : public test::EngineTest {
  protected:
    void addGarden(int code) {
        db().exec("INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (?, ?, ?)",
                  {code, QString("G%1").arg(code), QString("GARDEN %1").arg(code)});
    }
    qint64 gardens() { return data::toInt(db().scalar("SELECT COUNT(*) FROM Gard_Mast")); }
};

TEST_P(DatabaseStatements, AStatementIsPreparedOnceAndRunAgain) {
    const int before = db().cachedStatements();
    for (int code = 1; code <= 5; ++code) addGarden(code);
    for (int code = 1; code <= 6; ++code)
        EXPECT_EQ(db().exists("SELECT 1 FROM Gard_Mast WHERE Code_Gard = ?", {code}), code <= 5);
    EXPECT_EQ(db().cachedStatements(), before + 2);
    // A schema change starts afresh.
    db().exec("CREATE TABLE Scratch (Id INTEGER)");
    EXPECT_EQ(db().cachedStatements(), 0);
    EXPECT_TRUE(db().exists("SELECT 1 FROM Gard_Mast WHERE Code_Gard = ?", {5}));
}

TEST_P(DatabaseStatements, ManyRowsGoInFewStatements) {
    std::vector<QVariantList> rows;
    for (int code = 1; code <= 100; ++code)
        rows.push_back({code, QString("G%1").arg(code), QString("GARDEN %1").arg(code)});
    const int before = db().cachedStatements();
    data::insertRows(db(), "Gard_Mast", {"Code_Gard", "Gard_Code", "Gard_Name"}, rows);
    EXPECT_EQ(db().cachedStatements(), before + 2);  // 64 + 36 rows
    EXPECT_EQ(gardens(), 100);
    EXPECT_EQ(data::text(db().scalar("SELECT Gard_Name FROM Gard_Mast WHERE Code_Gard = 100")),
              "GARDEN 100");
}

TEST_P(DatabaseStatements, AWalkMayRunItsOwnStatementAgain) {
    for (int code = 1; code <= 3; ++code) addGarden(code);
    const QString sql = "SELECT Code_Gard FROM Gard_Mast WHERE Code_Gard >= ? ORDER BY Code_Gard";
    QStringList seen;
    db().each(sql, {1}, [&](const QSqlQuery& outer) {
        const qint64 from = data::toInt(outer.value(0));
        QStringList inner;
        db().each(sql, {from},
                  [&](const QSqlQuery& q) { inner << QString::number(data::toInt(q.value(0))); });
        seen << inner.join(",");
    });
    EXPECT_EQ(seen, QStringList({"1,2,3", "2,3", "3"}));
}

// A statement refused inside a savepoint: the transaction goes on with the same statement, and
// nothing is reported on the console (PostgreSQL used to warn "Unable to free statement").
TEST_P(DatabaseStatements, ARefusedStatementLeavesNoWarning) {
    MessageCatcher catcher;
    {
        data::UnitOfWork work(db());
        addGarden(1);
        for (int attempt = 0; attempt < 3; ++attempt) {
            data::UnitOfWork savepoint(db());
            try {
                addGarden(1);
                FAIL() << "a duplicate garden was accepted";
            } catch (const data::DbError& e) {
                EXPECT_EQ(e.kind(), data::DbError::Kind::Unique);
            }
        }
        addGarden(2);
        work.commit();
    }
    EXPECT_EQ(gardens(), 2);
    // A schema change empties the cache, which frees every statement.
    db().exec("CREATE TABLE Scratch (Id INTEGER)");
    EXPECT_TRUE(catcher.messages().isEmpty()) << catcher.messages().join("\n").toStdString();
}

}  // namespace

QUILL_ON_BOTH_ENGINES(DatabaseStatements);

// A PostgreSQL connection reads without JIT compilation (costly for the reports' statements).
TEST_P(DatabaseStatements, PostgresConnectionsRunWithoutJit) {
    if (db().dialect() != data::Dialect::PostgreSQL) GTEST_SKIP() << "PostgreSQL only";
    EXPECT_EQ(data::text(db().scalar("SELECT current_setting('jit')")), "off");
    auto other = testDatabase().openAnother();
    EXPECT_EQ(data::text(other->scalar("SELECT current_setting('jit')")), "off");
}
