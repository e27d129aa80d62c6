// delete KIND NUMBER: the window's delete from the command line, on the stock books of
// tests/support/stock_books.h (company 1, year 03-04).

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

#include "cli/commands.h"
#include "data/database.h"
#include "data/schema.h"
#include "support/books_dump.h"
#include "support/stock_books.h"

using namespace quill;

namespace {

struct CliRun {
    int rc = -1;
    QString out;
    QString err;
};

// Each test gets a fresh Quill.db holding the schema and the stock books.
class CliDeleteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        data::Database db(spec());
        data::ensureSchema(db);
        test::fillStockBooks(db);
    }
    data::ConnectionSpec spec() const {
        return data::ConnectionSpec::parse(QDir(m_dir.path()).filePath("Quill.db"));
    }
    CliRun run(const QStringList& args) {
        CliRun r;
        QTextStream out(&r.out);
        QTextStream err(&r.err);
        r.rc = cli::run(QStringList{"--data-dir", m_dir.path()} + args, out, err);
        out.flush();
        err.flush();
        return r;
    }
    // Always passes company 1 and year 03-04, which the messages then name.
    CliRun remove(const QString& kind, const QString& number) {
        return run({"delete", kind, number, "--company", "1", "--year", "03-04"});
    }
    // The dump taken before and after an attempt shows that a refused delete changed nothing.
    QMap<QString, QStringList> books() {
        data::Database db(spec());
        return test::dumpBooks(db);
    }
    // Opens its own connection, so it sees what the tool wrote.
    qint64 count(const QString& sql) {
        data::Database db(spec());
        return data::toInt(db.scalar(sql));
    }

    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(CliDeleteTest, RefusalsArePrintedAndDeleteNothing) {
    const auto before = books();
    // Each case gives the kind, the number and the exact refusal line that comes before "Nothing
    // was deleted".
    const struct {
        const char* kind;
        const char* number;
        const char* err;
    } cases[] = {
        // Lots of the purchase were sold.
        {"purchase", "1", "purchase 1: You Can`t Delete This Record\n"},
        // Its lots belong to consignment 1, closed by account sale AS/1.
        {"sales", "3", "sales 3: You Can`t Delete This Record\n"},
        {"stock_damage", "1", "stock_damage 1: You Can`t Delete This Record\n"},
        {"consignment", "1", "consignment 1: You Can`t Delete This Record\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const CliRun r = remove(c.kind, c.number);
        EXPECT_EQ(r.rc, 1);
        // Every refusal gives code 1, writes only to stderr and leaves the books equal to the
        // first dump.
        EXPECT_EQ(r.err.toStdString(), std::string(c.err) + "Nothing was deleted\n");
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(books() == before);
    }

    // A missing number or year gives code 1 with its own message. An unknown kind, or a missing
    // company and year, is a usage error with code 2.
    const CliRun missing = remove("sales", "9");
    EXPECT_EQ(missing.rc, 1);
    EXPECT_EQ(missing.err, "No sales numbered 9 in company 1, year 03-04\n");
    const CliRun noYear = run({"delete", "sales", "2", "--company", "1", "--year", "09-10"});
    EXPECT_EQ(noYear.rc, 1);
    EXPECT_EQ(noYear.err, "Company 1 has no year 09-10\n");
    const CliRun unknown = remove("invoice", "2");
    EXPECT_EQ(unknown.rc, 2);
    EXPECT_TRUE(
        unknown.err.startsWith("Unknown kind of voucher invoice\nusage: quillmere-cli "
                               "delete KIND NUMBER"));
    const CliRun bare = run({"delete", "sales", "2"});
    EXPECT_EQ(bare.rc, 2);
    EXPECT_TRUE(bare.err.startsWith("usage: quillmere-cli delete KIND NUMBER"));
    EXPECT_TRUE(books() == before);
}

TEST_F(CliDeleteTest, DeletesAVoucherByTheNumberTheUserGaveIt) {
    // While return 1 names bill 2 (whose lot 1 it brought a chest of), the bill stays.
    {
        data::Database db(spec());
        // Pointing Chl_No of return 1 at '2' ties the return to bill 2, so deleting the bill is
        // refused while the return exists.
        db.exec("UPDATE Sales_Return SET Chl_No = '2' WHERE Co_Code = 1 AND Bill_No = 1");
    }
    // The lot's It_Code is read from the books because the refusal names the lot by it.
    const QString lot1 = [&] {
        data::Database db(spec());
        return data::text(
            db.scalar("SELECT It_Code FROM Item_Mast WHERE Co_Code = 1 AND "
                      "Code_It = 1"));
    }();
    const auto before = books();
    const CliRun named = remove("sales", "2");
    EXPECT_EQ(named.rc, 1);
    EXPECT_EQ(named.err, "sales 2: Lot " + lot1 +
                             ": 1 Chests Returned On 1, You Can`t Delete This Record\n"
                             "Nothing was deleted\n");
    EXPECT_TRUE(books() == before);

    // Deleting the return removes both its header and its detail rows.
    const CliRun r = remove("sales_return", "1");
    EXPECT_EQ(r.rc, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Deleted sales_return 1 of company 1, year 03-04\n");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Sales_Return WHERE Co_Code = 1"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Sales_Return_Detl WHERE Co_Code = 1"), 0);
    // Company 2 has its own vouchers of the same numbers; they stay.
    const CliRun again = remove("sales_return", "1");
    EXPECT_EQ(again.rc, 1);
    EXPECT_EQ(again.err, "No sales_return numbered 1 in company 1, year 03-04\n");

    // With the return gone, nothing names bill 2 any more, so the same delete now succeeds.
    const CliRun sale = remove("sales", "2");
    EXPECT_EQ(sale.rc, 0) << sale.err.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Sales WHERE Co_Code = 1 AND Vch = '2'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Sales_Detl WHERE Co_Code = 1 AND Bill_No = 2"), 0);
}
