// Database::read against the driver's rows (each): the same rows for bound values of every
// kind, the same values read, on both engines; and the pending lot list it reads, against
// the plain statement, on generated books.

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include "data/engine_read.h"
#include "support/test_database.h"
#include "vouchers/generator.h"
#include "vouchers/sales_pending.h"

using namespace quill;
using data::Money;

namespace {

class RowReader : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        if (IsSkipped()) return;
        // The probe table gives every test the same five rows: two with Num 42 whose texts differ
        // only in case (Ids 1 and 5), one wide integer with non-ASCII text (Id 2), one of nulls
        // (Id 3), and one with an empty, non-null text (Id 4).
        db().exec(
            "CREATE TABLE Row_Probe (Id INTEGER NOT NULL PRIMARY KEY, Num BIGINT, Txt "
            "VARCHAR(40), Real_Num DOUBLE PRECISION, Day DATE, Flag INTEGER)");
        // A null of string type, so the bound value still carries a text type while being null; it
        // is reused for row 3 here and as a bound null in the cases below.
        const QVariant noText(QMetaType::fromType<QString>());
        const QList<QVariantList> rows = {
            {1, qint64(42), QString("ABC-BOP-1"), 2.5, QDate(2024, 4, 1), 1},
            {2, qint64(9007199254740993), QString("Chá – 茶 ☕"), -0.125, QDate(2025, 3, 31), 0},
            {3, QVariant(), noText, QVariant(), data::dateValue(QDate()), QVariant()},
            {4, qint64(-7), QString(""), 1e12, QDate(2024, 4, 1), 1},
            {5, qint64(42), QString("abc-bop-1"), 0.0, QDate(2000, 1, 1), 0},
        };
        for (const QVariantList& r : rows)
            db().exec(
                "INSERT INTO Row_Probe (Id, Num, Txt, Real_Num, Day, Flag) VALUES (?, ?, ?, ?, ?, "
                "?)",
                r);
    }
    void TearDown() override {
        // The table exists only when SetUp ran past the skip, so it is dropped only then.
        if (!IsSkipped()) db().exec("DROP TABLE Row_Probe");
        test::EngineTest::TearDown();
    }

    // Every value of every row, read both ways, as text for the comparison.
    struct Read {
        // One QStringList per row, one entry per column, in the order the statement returned them.
        std::vector<QStringList> rows;
    };
    // Each column becomes "isNull|integer|text|money raw", so one equality checks the null flag
    // and all three conversions of the same value; the format must match byEngine's exactly, or
    // equal rows would compare unequal.
    Read byDriver(const QString& sql, const QVariantList& params, int columns) {
        Read out;
        db().each(sql, params, [&](const QSqlQuery& q) {
            QStringList r;
            for (int c = 0; c < columns; ++c)
                r << QString("%1|%2|%3|%4")
                         .arg(q.value(c).isNull())
                         .arg(data::toInt(q.value(c)))
                         .arg(data::text(q.value(c)))
                         .arg(Money::fromVariant(q.value(c)).raw());
            out.rows.push_back(r);
        });
        return out;
    }
    // The engine's counterpart of byDriver: the same four readings per column, taken through
    // data::Row instead of QSqlQuery.
    Read byEngine(const QString& sql, const QVariantList& params, int columns) {
        Read out;
        db().read(sql, params, [&](const data::Row& q) {
            QStringList r;
            for (int c = 0; c < columns; ++c)
                r << QString("%1|%2|%3|%4")
                         .arg(q.isNull(c))
                         .arg(q.integer(c))
                         .arg(q.text(c))
                         .arg(q.money(c).raw());
            out.rows.push_back(r);
        });
        return out;
    }
};

TEST_P(RowReader, ReadsEveryValueAsTheDriverDoes) {
    const QString sql = "SELECT Id, Num, Txt, Flag FROM Row_Probe ORDER BY Id";
    const Read engine = byEngine(sql, {}, 4);
    ASSERT_EQ(engine.rows.size(), 5u);
    EXPECT_EQ(engine.rows, byDriver(sql, {}, 4).rows);
    // Row index 1 is Id 2; its wide Num must come back whole as integer, text and money raw alike.
    EXPECT_EQ(engine.rows[1][1], "0|9007199254740993|9007199254740993|9007199254740993");
    EXPECT_EQ(engine.rows[1][2].section('|', 2, 2), QString("Chá – 茶 ☕"));
    // Row index 2 is Id 3, whose Num and Txt are null: the null flag is 1, the integer 0, the text
    // empty and the money raw 0, for both the typed and the untyped null.
    EXPECT_EQ(engine.rows[2][1], "1|0||0");
    EXPECT_EQ(engine.rows[2][2], "1|0||0");
    // Real numbers and dates: the same value as the driver's.
    std::vector<std::pair<QVariant, QVariant>> pairs;
    // Real numbers and dates are not part of the text readings above, so they are compared here as
    // values, row by row in the same order.
    db().read("SELECT Real_Num, Day FROM Row_Probe ORDER BY Id", {}, [&](const data::Row& q) {
        pairs.push_back({q.value(0), q.value(1)});
    });
    int i = 0;
    db().each("SELECT Real_Num, Day FROM Row_Probe ORDER BY Id", {}, [&](const QSqlQuery& q) {
        // Guards the index before pairs is read, should the driver walk return more rows than the
        // engine read.
        ASSERT_LT(size_t(i), pairs.size());
        EXPECT_EQ(pairs[size_t(i)].first.isNull(), q.value(0).isNull());
        if (!q.value(0).isNull())
            EXPECT_EQ(pairs[size_t(i)].first.toDouble(), q.value(0).toDouble());
        // Dates are compared after data::toDate, so a date read as a different variant type still
        // matches when the day is the same.
        EXPECT_EQ(data::toDate(pairs[size_t(i)].second), data::toDate(q.value(1)));
        ++i;
    });
    EXPECT_EQ(i, 5);
}

TEST_P(RowReader, BoundValuesOfEveryKindFindTheSameRows) {
    const QVariant noText(QMetaType::fromType<QString>());
    struct Case {
        const char* where;
        QVariantList params;
        std::vector<int> ids;
    };
    // Each case gives a condition, the values bound to it and the Ids it must find, ordered by Id;
    // integers are bound as int, qint64 and uint to check that the width of the bound value does
    // not change the match.
    std::vector<Case> cases = {
        {"Num = ?", {42}, {1, 5}},
        {"Num = ?", {qint64(9007199254740993)}, {2}},
        {"Num = ?", {uint(42)}, {1, 5}},
        {"Num > ? AND Num < ?", {qint64(-8), 43}, {1, 4, 5}},
        {"Txt = ?", {QString("ABC-BOP-1")}, {1}},
        {"Txt = ?", {QString("Chá – 茶 ☕")}, {2}},
        {"Txt = ?", {QString("")}, {4}},
        {"UPPER(Txt) = UPPER(?)", {QString("abc-bop-1")}, {1, 5}},
        {"Real_Num = ?", {2.5}, {1}},
        {"Real_Num < ?", {-0.1}, {2}},
        {"Day = ?", {QDate(2024, 4, 1)}, {1, 4}},
        {"Day = ?", {data::dateValue(QDate(2025, 3, 31))}, {2}},
        {"Flag = ?", {1}, {1, 4}},
        {"COALESCE(Txt, 'none') = COALESCE(?, 'none')", {noText}, {3}},
        {"COALESCE(Num, -1) = COALESCE(?, -1)", {QVariant(QMetaType::fromType<qint64>())}, {3}},
        {"Id IN (?, ?, ?)", {5, qint64(3), 1}, {1, 3, 5}},
    };
    if (db().dialect() == data::Dialect::SQLite) {  // PostgreSQL compares no integer to a bool
        cases.push_back({"Flag = ?", {true}, {1, 4}});
        cases.push_back({"Flag = ?", {false}, {2, 5}});
    }
    for (const Case& c : cases) {
        const QString sql =
            QString("SELECT Id, Num, Txt FROM Row_Probe WHERE %1 ORDER BY Id").arg(c.where);
        std::vector<int> ids;
        db().read(sql, c.params, [&](const data::Row& q) { ids.push_back(int(q.integer(0))); });
        EXPECT_EQ(ids, c.ids) << c.where;
        // Beyond the Ids, every reading of every found row must equal the driver's.
        EXPECT_EQ(byEngine(sql, c.params, 3).rows, byDriver(sql, c.params, 3).rows) << c.where;
    }
}

TEST_P(RowReader, KeptStatementsSurviveNestingFailuresAndSchemaChanges) {
    const QString sql = "SELECT Id FROM Row_Probe WHERE Num = ? ORDER BY Id";
    // The same statement inside its own walk.
    std::vector<std::pair<int, int>> pairs;
    // The same statement is read again inside its own callback, so a kept statement must not be
    // reused while its outer walk is still open; the pairs are the cross product of Ids {1, 5}
    // with themselves.
    db().read(sql, {42}, [&](const data::Row& outer) {
        db().read(sql, {42}, [&](const data::Row& inner) {
            pairs.push_back({int(outer.integer(0)), int(inner.integer(0))});
        });
    });
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{1, 1}, {1, 5}, {5, 1}, {5, 5}}));
    // A walk left by an exception, then the statement again.
    EXPECT_THROW(db().read(sql, {42}, [](const data::Row&) { throw std::runtime_error("x"); }),
                 std::runtime_error);
    int n = 0;
    db().read(sql, {42}, [&](const data::Row&) { ++n; });
    EXPECT_EQ(n, 2);
    // A new column, then the kept statement and one that reads the column.
    db().exec("ALTER TABLE Row_Probe ADD COLUMN Extra INTEGER");
    // Extra is Id * 10 for Ids 1 to 5, so its sum is 10 + 20 + 30 + 40 + 50 = 150.
    db().exec("UPDATE Row_Probe SET Extra = Id * 10");
    n = 0;
    db().read(sql, {42}, [&](const data::Row&) { ++n; });
    EXPECT_EQ(n, 2);
    qint64 sum = 0;
    db().read("SELECT Extra FROM Row_Probe", {}, [&](const data::Row& q) { sum += q.integer(0); });
    EXPECT_EQ(sum, 150);
    // Refusals: a wrong statement; on SQLite a wrong number of values, as the driver refuses it.
    EXPECT_THROW(db().read("SELECT Nothing FROM Row_Probe", {}, [](const data::Row&) {}),
                 data::DbError);
    if (db().dialect() == data::Dialect::SQLite) {
        // The statement has one placeholder; binding none or two values must raise DbError on
        // SQLite.
        EXPECT_THROW(db().read(sql, {}, [](const data::Row&) {}), data::DbError);
        EXPECT_THROW(db().read(sql, {1, 2}, [](const data::Row&) {}), data::DbError);
    }
    n = 0;
    // After the refusals the kept statement still reads both rows.
    db().read(sql, {42}, [&](const data::Row&) { ++n; });
    EXPECT_EQ(n, 2);
}

TEST_P(RowReader, ValuesOfEveryKindAsTheDriverGivesThem) {
    // Computed columns (a product, a running SUM window and a product with a real) are included,
    // so the engine must give the same variant type as the driver for expressions too, not only
    // for stored columns.
    const QString sql =
        "SELECT Id, Num, Txt, Real_Num, Day, Flag, Num * 2, SUM(Num) OVER (ORDER BY Id), "
        "Id * 1.5 FROM Row_Probe ORDER BY Id";
    std::vector<QVariantList> engine;
    db().read(sql, {}, [&](const data::Row& q) {
        QVariantList r;
        for (int c = 0; c < 9; ++c) r << q.value(c);
        engine.push_back(r);
    });
    size_t i = 0;
    db().each(sql, {}, [&](const QSqlQuery& q) {
        ASSERT_LT(i, engine.size());
        for (int c = 0; c < 9; ++c) {
            const QVariant& mine = engine[i][c];
            EXPECT_EQ(mine.isNull(), q.value(c).isNull()) << "row " << i << " column " << c;
            if (q.value(c).isNull()) continue;
            // Type ids are checked before equality, because QVariant equality alone can hold
            // across different types.
            EXPECT_EQ(mine.typeId(), q.value(c).typeId()) << "row " << i << " column " << c;
            EXPECT_EQ(mine, q.value(c)) << "row " << i << " column " << c;
        }
        ++i;
    });
    EXPECT_EQ(i, 5u);
}

// Rows of a long read are fetched a batch at a time on PostgreSQL: none is lost or read twice
// at the edge of a batch, whatever the caller runs on the connection for each row.
TEST_P(RowReader, LongReadsKeepEveryRowAtTheEdgesOfTheirBatches) {
    // The counts below sit on each side of one and two batch sizes, where a row could be dropped
    // or repeated when the next batch is fetched.
    constexpr int B = data::pg::kReadBatch;
    const QString sql =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "SELECT i, 'row ' || i FROM n ORDER BY i";
    for (const int count : {1, B - 1, B, B + 1, 2 * B, 2 * B + 1}) {
        std::vector<int> seen;
        db().read(sql, {count}, [&](const data::Row& q) {
            seen.push_back(int(q.integer(0)));
            EXPECT_EQ(q.text(1), QString("row %1").arg(q.integer(0)));
        });
        ASSERT_EQ(int(seen.size()), count);
        for (int k = 0; k < count; ++k) ASSERT_EQ(seen[size_t(k)], k + 1) << count;
        // A read that opens its own transaction for batching must close it before it returns.
        EXPECT_EQ(db().transactionDepth(), 0);
    }

    // Statements run for the rows on either side of each edge: a look-up, a nested read of
    // its own batches, and a write in a unit of work of its own that stays written.
    auto edge = [](int i) { return i % B <= 1 || i % B == B - 1; };
    int edges = 0;
    for (int i = 1; i <= 2 * B + 1; ++i) edges += edge(i) ? 1 : 0;
    ASSERT_EQ(edges, 7);  // 1, B - 1, B, B + 1, 2B - 1, 2B, 2B + 1
    auto walk = [&] {
        std::vector<int> seen;
        int nested = 0;
        db().read(sql, {2 * B + 1}, [&](const data::Row& q) {
            const int i = int(q.integer(0));
            seen.push_back(i);
            if (!edge(i)) return;
            // Inserted rows have Ids of 1000 and above, so this count of the five probe rows does
            // not change during the walk.
            EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM Row_Probe WHERE Id < 100")), 5);
            // A nested read of B + 1 rows crosses one batch edge of its own while the outer read
            // is paused in the middle of its batches.
            db().read(sql, {B + 1}, [&](const data::Row&) { ++nested; });
            data::UnitOfWork work(db());
            // Each edge row inserts Id 1000 + i, so the Ids do not repeat within one walk.
            db().exec("INSERT INTO Row_Probe (Id, Num) VALUES (?, ?)", {1000 + i, i});
            work.commit();
        });
        EXPECT_EQ(int(seen.size()), 2 * B + 1);
        for (int k = 0; k < int(seen.size()); ++k) EXPECT_EQ(seen[size_t(k)], k + 1);
        // Every edge row runs one nested read of B + 1 rows.
        EXPECT_EQ(nested, edges * (B + 1));
    };
    walk();
    EXPECT_EQ(db().transactionDepth(), 0);
    const auto other = testDatabase().openAnother();
    // A second connection sees one row per edge, so each unit of work's commit was written outside
    // the walk's own transaction.
    EXPECT_EQ(data::toInt(other->scalar("SELECT COUNT(*) FROM Row_Probe WHERE Id >= 1000")), edges);

    // The same inside a unit of work of the caller's: its savepoints, then rolled back.
    db().exec("DELETE FROM Row_Probe WHERE Id >= 1000");
    {
        // The outer unit is never committed, so its scope's end undoes every insert the walk made,
        // as the zero count below shows.
        data::UnitOfWork outer(db());
        walk();
        // Inside the caller's unit the depth is still 1 after the walk, so the walk's inner units
        // did not leave the outer one open or end it.
        EXPECT_EQ(db().transactionDepth(), 1);
    }
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM Row_Probe WHERE Id >= 1000")), 0);

    // A read left by an exception ends its transaction or its cursor; the next one reads all.
    EXPECT_THROW(db().read(sql, {B + 5},
                           [](const data::Row& q) {
                               // Throws at row B + 2, after the first batch edge has been crossed.
                               if (q.integer(0) == B + 2) throw std::runtime_error("stop");
                           }),
                 std::runtime_error);
    EXPECT_EQ(db().transactionDepth(), 0);
    {
        data::UnitOfWork outer(db());
        EXPECT_THROW(db().read(sql, {B + 5},
                               [](const data::Row& q) {
                                   // Here the throw comes at row 3 inside the caller's unit; the
                                   // following read must still return all B + 5 rows and leave the
                                   // depth at 1.
                                   if (q.integer(0) == 3) throw std::runtime_error("stop");
                               }),
                     std::runtime_error);
        int n = 0;
        db().read(sql, {B + 5}, [&](const data::Row&) { ++n; });
        EXPECT_EQ(n, B + 5);
        EXPECT_EQ(db().transactionDepth(), 1);
    }
}

// More values than PostgreSQL takes bound to one statement (a stock statement's part of
// every lot lists them all) are still read, on the driver's walk.
TEST_P(RowReader, MoreValuesThanTheServerBindsAreRead) {
    if (db().dialect() == data::Dialect::SQLite) GTEST_SKIP() << "SQLite takes 32,766 values";
    // Ten more placeholders than the PostgreSQL limit, so the values cannot all be bound to one
    // statement.
    const int n = data::pg::kMostValues + 10;
    QVariantList ids;
    QStringList marks;
    for (int i = 0; i < n; ++i) {
        // Even positions give 1, 2, 3 and so on, and odd positions give negative numbers; only Ids
        // 1 to 5 exist, so exactly those five are found.
        ids << (i % 2 == 0 ? i / 2 + 1 : -i);
        marks << "?";
    }
    std::vector<int> seen;
    db().read("SELECT Id FROM Row_Probe WHERE Id IN (" + marks.join(", ") + ") ORDER BY Id", ids,
              [&](const data::Row& q) { seen.push_back(int(q.integer(0))); });
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5}));
}

QUILL_ON_BOTH_ENGINES(RowReader);

// The pending list against the plain statement of the same rows (read through the driver),
// on generated books: company 1 traded (most lots sold: the list walks the balances),
// company 2 only bought (most lots in stock: the list walks the lots in code order).
class PendingOnGeneratedBooks : public test::EngineTest {};

// Builds the expected pending list of one company straight from the tables, one line per lot
// joined with '|', in the same field order as listed(); category is pasted into the WHERE clause,
// and -1 is bound for the lot when none is given back.
QStringList expectedLots(data::Database& db, int co, const char* category,
                         std::optional<qint64> givenBack = std::nullopt) {
    QStringList out;
    db.each(QString("SELECT i.Code_It, i.It_Code, i.Invoice, i.Per_Chest, p.Tot_Qty, "
                    "p.Tot_Sal_Qty, p.ShortQty, i.Code_Gard, a.Gard_Code, a.Gard_Name, "
                    "i.Code_Grad, b.Grad_Code, b.Grad_Name, i.Category FROM Item_Mast i "
                    "JOIN Pending_Item p ON p.Co_Code = i.Co_Code AND p.Code_It = i.Code_It "
                    "JOIN Gard_Mast a ON a.Code_Gard = i.Code_Gard "
                    "JOIN Grad_Mast b ON b.Code_Grad = i.Code_Grad "
                    "WHERE i.Co_Code = ? AND %1 AND (p.Tot_Qty > p.Tot_Sal_Qty OR i.Code_It = ?) "
                    "ORDER BY i.It_Code, i.Code_It")
                .arg(category),
            {co, givenBack.value_or(-1)}, [&](const QSqlQuery& q) {
                // The lot given back is kept even when sold out, and its sold count is lowered by
                // one chest, so its pending quantity rises by one.
                const bool back = givenBack && data::toInt(q.value(0)) == *givenBack;
                const qint64 sold = data::toInt(q.value(5)) - (back ? 1 : 0);
                QStringList f;
                for (int c : {0, 1, 2}) f << data::text(q.value(c));
                f << Money::fromVariant(q.value(3)).toString(4)
                  << QString::number(data::toInt(q.value(4))) << QString::number(sold)
                  << QString::number(data::toInt(q.value(4)) - sold)
                  << Money::fromVariant(q.value(6)).toString(4);
                // The garden and grade codes and names and the category close the line, after the
                // quantities.
                for (int c : {7, 8, 9, 10, 11, 12, 13}) f << data::text(q.value(c));
                out << f.join('|');
            });
    return out;
}

// Turns the lots into the same '|'-joined lines as expectedLots, so the two lists compare as text,
// line by line and in order.
QStringList listed(const std::vector<vouchers::PendingLot>& lots) {
    QStringList out;
    for (const vouchers::PendingLot& l : lots)
        out << QStringList{QString::number(l.Code_It),
                           l.It_Code,
                           l.Invoice,
                           l.Per_Chest.toString(4),
                           QString::number(l.Tot_Qty),
                           QString::number(l.Tot_Sal_Qty),
                           QString::number(l.Pend_Qty),
                           l.ShortQty.toString(4),
                           QString::number(l.Code_Gard),
                           l.Gard_Code,
                           l.Gard_Name,
                           QString::number(l.Code_Grad),
                           l.Grad_Code,
                           l.Grad_Name,
                           QString::number(l.Category)}
                   .join('|');
    return out;
}

TEST_P(PendingOnGeneratedBooks, ListEqualsThePlainStatement) {
    vouchers::GeneratorOptions traded;
    traded.vouchersPerCompany = 160;
    traded.seed = 11;
    // Two generator runs fill the books; the second copies the first's options but has no sales,
    // money or stock vouchers.
    vouchers::generateTradingHouse(db(), traded);
    vouchers::GeneratorOptions bought = traded;
    bought.vouchersPerCompany = 60;
    bought.salesPercent = 0;
    bought.moneyVouchersPerCompany = 0;
    bought.stockVouchersPerCompany = 0;
    vouchers::generateTradingHouse(db(), bought);

    for (int co : {1, 2}) {
        const qint64 lots =
            data::toInt(db().scalar("SELECT COUNT(*) FROM Pending_Item WHERE Co_Code = ?", {co}));
        const qint64 inStock = data::toInt(db().scalar(
            "SELECT COUNT(*) FROM Pending_Item WHERE Co_Code = ? AND Tot_Qty > Tot_Sal_Qty", {co}));
        // These checks confirm that the generated books are shaped as the class comment says; if
        // they are not, the test stops here instead of comparing lists that do not show the case.
        if (co == 1)
            ASSERT_LT(inStock * 2, lots) << "company 1 should have sold most of its lots";
        else
            ASSERT_GE(inStock * 2, lots) << "company 2 should have most of its lots in stock";
        // More than 20 lots in stock, so the lists compared below are not trivially short.
        ASSERT_GT(inStock, 20);
        const QStringList own =
            listed(vouchers::pendingLots(db(), co, vouchers::SalesCategory::Resale));
        // Resale lists the lots whose category is not 0, and Consignment lists those whose
        // category is 0.
        EXPECT_EQ(own, expectedLots(db(), co, "i.Category <> 0")) << "company " << co;
        EXPECT_EQ(listed(vouchers::pendingLots(db(), co, vouchers::SalesCategory::Consignment)),
                  expectedLots(db(), co, "i.Category = 0"))
            << "company " << co;
    }

    // A bill being changed gives a chest back to a lot it sold out.
    const QVariant soldOut = db().scalar(
        "SELECT MIN(p.Code_It) FROM Pending_Item p JOIN Item_Mast i ON i.Co_Code = p.Co_Code AND "
        "i.Code_It = p.Code_It WHERE p.Co_Code = 1 AND p.Tot_Qty = p.Tot_Sal_Qty AND "
        "i.Category <> 0");
    ASSERT_FALSE(soldOut.isNull());
    vouchers::BillInHand hand;
    // The bill in hand holds one chest of that lot, which the list must count as back in stock.
    hand.storedBill.push_back({data::toInt(soldOut), 1, Money()});
    const QStringList withBack =
        listed(vouchers::pendingLots(db(), 1, vouchers::SalesCategory::Resale, hand));
    EXPECT_EQ(withBack, expectedLots(db(), 1, "i.Category <> 0", data::toInt(soldOut)));
    // Giving back the chest adds exactly that one sold-out lot to the list.
    EXPECT_EQ(withBack.size(),
              listed(vouchers::pendingLots(db(), 1, vouchers::SalesCategory::Resale)).size() + 1);
}

// Runs every test of the suite on each engine, as RowReader is run above.
QUILL_ON_BOTH_ENGINES(PendingOnGeneratedBooks);

}  // namespace
