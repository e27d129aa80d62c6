// Books that carry from year to year: the closing stock counted once whether or not the year end
// has run, the result of a year carried into the next, the books opening at the ledger. A small
// fixture worked by hand, and a table of invariants over generated books of three years.

#include <gtest/gtest.h>

#include <QSqlRecord>
#include <algorithm>
#include <functional>
#include <iostream>

#include "app/companies.h"
#include "data/seed.h"
#include "ledger/reposting.h"
#include "ledger/year_balances.h"
#include "reports/account_books.h"
#include "reports/final_statements.h"
#include "reports/report_run.h"
#include "reports/stock_reports.h"
#include "support/final_books.h"
#include "support/test_database.h"
#include "vouchers/generator.h"
#include "vouchers/journal.h"
#include "vouchers/stock_valuation.h"
#include "yearend/year_end.h"

using namespace quill;
using data::Money;
using reports::FinalStatementOptions;
using reports::RowSet;

namespace {

Money m(const char* text) { return Money::val(text); }

Money sum(const RowSet& s, const char* field) {
    Money total;
    const int i = s.index(QLatin1String(field));
    for (const auto& row : s.rows) total += row.values[size_t(i)].asMoney();
    return total;
}

// A statement's line by its particulars on one side ("Dr" or "Cr"); 0 when absent.
Money line(const RowSet& s, const QString& particulars, const char* side) {
    for (const auto& row : s.rows)
        if (row.values[size_t(s.index("Particulars"))].asText() == particulars &&
            row.values[size_t(s.index("Side"))].asText() == QLatin1String(side))
            return row.values[size_t(s.index(side[0] == 'D' ? "Debit" : "Credit"))].asMoney();
    return Money();
}

// A trial balance line (closing only, single side): debit positive; 0 when absent.
Money tbLine(const RowSet& tb, qint64 code) {
    for (const auto& row : tb.rows)
        if (row.values[size_t(tb.index("Code_Ac"))].asCount() == code)
            return row.values[size_t(tb.index("Debit"))].asMoney() -
                   row.values[size_t(tb.index("Credit"))].asMoney();
    return Money();
}

// The closing balance of an account's ledger (debit positive), opening line included.
Money ledgerClosing(data::Database& db, int co, qint64 code, const QDate& from, const QDate& to) {
    const RowSet l = reports::ledgerRowsOf(db, co, {code}, from, to);
    return sum(l, "Debit") - sum(l, "Credit");
}

// A money book's opening line and closing balance (a receipt positive).
std::pair<Money, Money> bookEnds(data::Database& db, int co, const QString& year, qint64 book,
                                 const QDate& from, const QDate& to) {
    const RowSet s = reports::moneyBookRows(db, co, year, book, from, to);
    const Money opening = s.rows.front().values[size_t(s.index("Receipt"))].asMoney() -
                          s.rows.front().values[size_t(s.index("Payment"))].asMoney();
    return {opening, sum(s, "Receipt") - sum(s, "Payment")};
}

reports::ReportRequest request(const QString& code, int co, const QString& year,
                               const QDate& asOn) {
    reports::ReportRequest r;
    r.code = code;
    r.Co_Code = co;
    r.Co_Year = year;
    r.fromDate = r.toDate = asOn;
    return r;
}

app::LoginInfo admin(int co, const QString& year, const QDate& op, const QDate& cl) {
    app::LoginInfo l;
    l.Uid = app::LoginInfo::kAdministratorUid;
    l.Usr_Name = app::LoginInfo::kAdministratorName;
    l.Co_Code = co;
    l.Co_Year = year;
    l.Op_Date = op;
    l.Cl_Date = cl;
    return l;
}

// ---- Worked by hand ----
//
// Year 03-04: the partners bring 30,000.00 and 20,000.00 into the bank; goods bought for
// 40,000.00 and sold for 35,700.00; rent 9,900.00 paid by bank. One lot in hand all year: 10
// chests of 33 kg at 50.00 = 16,500.00. Gross profit 35,700 + 16,500 - 40,000 = 12,200.00; net
// profit 2,300.00, shared 60 : 40 = 1,380.00 and 920.00.
// Year 04-05 to 30-04-2004: a sale of 5,000.00 and rent of 1,000.00 by bank. The lot is still in
// hand (16,500.00 both as opening and closing stock): gross 5,000.00, net 4,000.00.
class HandBooks : public test::EngineTest {
  protected:
    static constexpr qint64 kA = 30, kB = 31, kBuyer = 32, kSupplier = 33, kBank = 34, kRent = 35;
    static constexpr qint64 kPurchase = 16, kSales = 17;
    int co = 0;
    const QDate op1{2003, 4, 1}, cl1{2004, 3, 31}, op2{2004, 4, 1}, cl2{2005, 3, 31};
    const QString y1 = "03-04", y2 = "04-05";

    void SetUp() override {
        test::EngineTest::SetUp();
        if (IsSkipped()) return;
        app::Company c;
        c.Co_Name = "WREN TEA TRADERS";
        c.Fifo = "Y";
        c.Op_Date = op1;
        c.Cl_Date = cl1;
        ASSERT_FALSE(app::saveCompany(db(), app::CompanyMode::Add, c, admin(0, "", op1, cl1)));
        co = c.Co_Code;
        app::Company next;
        next.Op_Date = op2;
        next.Cl_Date = cl2;
        ASSERT_FALSE(app::saveCompany(db(), app::CompanyMode::Year, next, login1()));
        test::FinalBooks b;
        b.Co_Code = co;
        b.Co_Year = y1;
        const struct {
            qint64 code;
            const char* name;
            int group;
        } accounts[] = {{kA, "PARTNER A CAPITAL", 3}, {kB, "PARTNER B CAPITAL", 3},
                        {kBuyer, "CITY BLENDERS", 7}, {kSupplier, "HILL ESTATES", 5},
                        {kBank, "RIVER BANK", 2},     {kRent, "GODOWN RENT", 14}};
        for (const auto& a : accounts) test::addFinalAccount(db(), b, a.code, a.name, a.group);
        db().exec(
            "INSERT INTO Item_Mast (Co_Code, Code_It, It_Code, Invoice, Per_Chest, PCo_Year, "
            "PVch_No, PVch_Date, Rate, Eff_Srate, Eff_Rate, Op_Chest, OP_Short, Flag, Category) "
            "VALUES (?, 1, 'LOT1', 'INV1', ?, ?, 0, ?, ?, ?, ?, 10, 0, 0, 1)",
            {co, m("33").toVariant(), y1, data::dateValue(op1), m("50").toVariant(),
             m("50").toVariant(), m("50").toVariant()});

        journal(login1(), QDate(2003, 4, 1), kBank, "D", {{kA, "30000"}, {kB, "20000"}});
        journal(login1(), QDate(2003, 5, 10), kPurchase, "D", {{kSupplier, "40000"}});
        journal(login1(), QDate(2003, 8, 20), kBuyer, "D", {{kSales, "35700"}});
        journal(login1(), QDate(2003, 12, 1), kRent, "D", {{kBank, "9900"}});
        journal(login2(), QDate(2004, 4, 15), kBuyer, "D", {{kSales, "5000"}});
        journal(login2(), QDate(2004, 4, 20), kRent, "D", {{kBank, "1000"}});
    }

    app::LoginInfo login1() { return admin(co, y1, op1, cl1); }
    app::LoginInfo login2() { return admin(co, y2, op2, cl2); }

    void journal(const app::LoginInfo& l, const QDate& date, qint64 header, const char* sign,
                 std::initializer_list<std::pair<qint64, const char*>> rows) {
        vouchers::JournalVoucher v;
        v.Co_Code = l.Co_Code;
        v.Co_Year = l.Co_Year;
        v.Vch = vouchers::nextJournalNumber(db(), l.Co_Code, l.Co_Year);
        v.Vch_Date = date;
        v.Code = header;
        v.Sign = sign;
        for (const auto& [code, amount] : rows) v.rows.push_back({code, {}, m(amount), "", ""});
        const auto saved = vouchers::saveJournal(db(), l, v, vouchers::JournalMode::Add);
        ASSERT_TRUE(saved.ok()) << saved.error->message.toStdString();
    }

    RowSet tb(const QString& year, const QDate& op, const QDate& asOn,
              const FinalStatementOptions& o = {}) {
        return reports::trialBalanceRows(
            db(), co, op, asOn, o, reports::closingStockOf(db(), request("TRBL", co, year, asOn)));
    }

    void transfer() {
        auto r = request("BLSHT", co, y1, cl1);
        r.statements.shares = {{kA, m("60")}, {kB, m("40")}};
        const auto run = reports::runBalanceSheet(db(), r);
        ASSERT_TRUE(run.ok()) << run.refusal.message.toStdString();
    }
};

// The closing stock counts once in the closed year, before and after the year end.
TEST_P(HandBooks, ClosingStockCountsOnceBeforeAndAfterTheYearEnd) {
    for (const bool ended : {false, true}) {
        if (ended) ASSERT_TRUE(yearend::runYearEnd(db(), co, y1, vouchers::StockRate::Master).ok);
        const RowSet t = tb(y1, op1, cl1);
        EXPECT_EQ(tbLine(t, data::reserved::kClosingStockAccount), m("16500")) << ended;
        EXPECT_EQ(tbLine(t, data::reserved::kClosingStockTradingAccount), -m("16500")) << ended;
        EXPECT_EQ(sum(t, "Debit"), sum(t, "Credit")) << ended;
        const Money stock = reports::closingStockOf(db(), request("TRAD", co, y1, cl1));
        EXPECT_EQ(stock, m("16500"));
        const RowSet trading = reports::tradingRows(db(), co, op1, cl1, stock);
        EXPECT_EQ(line(trading, "GROSS PROFIT", "Dr"), m("12200")) << ended;
        const RowSet pl = reports::profitAndLossRows(db(), co, op1, cl1, stock);
        EXPECT_EQ(line(pl, "NET PROFIT", "Dr"), m("2300")) << ended;
        const RowSet sheet = reports::balanceSheetRows(db(), co, op1, cl1, stock);
        EXPECT_EQ(sum(sheet, "Debit"), sum(sheet, "Credit")) << ended;
        // Partners 50,000 + supplier 40,000 + profit 2,300 against bank 40,100 + buyer 35,700 +
        // stock 16,500.
        EXPECT_EQ(sum(sheet, "Debit"), m("92300")) << ended;
    }
    // The profit transfer after the year end shares 2,300.00.
    transfer();
    const auto figures = reports::accountFigures(db(), co, op1, cl1);
    for (const auto& f : figures) {
        if (f.Code_Ac == kA) EXPECT_EQ(f.closing(), m("31380"));
        if (f.Code_Ac == kB) EXPECT_EQ(f.closing(), m("20920"));
    }
    // Each ledger closes on its trial-balance line, the closing-stock accounts included.
    const RowSet t = tb(y1, op1, cl1);
    for (const auto& row : t.rows) {
        const qint64 code = row.values[size_t(t.index("Code_Ac"))].asCount();
        EXPECT_EQ(ledgerClosing(db(), co, code, op1, cl1), tbLine(t, code)) << code;
    }
}

// The second year balances: the first year's result is carried by the profit and loss
// account, the stock by the year end's vouchers, the bank book opens at the ledger.
TEST_P(HandBooks, TheSecondYearBalancesWithAndWithoutATransfer) {
    ASSERT_TRUE(yearend::runYearEnd(db(), co, y1, vouchers::StockRate::Master).ok);
    const QDate asOn(2004, 4, 30);
    for (const bool transferred : {false, true}) {
        if (transferred) transfer();
        const RowSet t = tb(y2, op2, asOn);
        EXPECT_EQ(sum(t, "Debit"), m("113800")) << transferred;
        EXPECT_EQ(sum(t, "Credit"), m("113800")) << transferred;
        // Without the transfer the year's result stays on the profit and loss account.
        EXPECT_EQ(tbLine(t, data::reserved::kProfitTransferAccount),
                  transferred ? Money() : -m("2300"));
        EXPECT_EQ(tbLine(t, kA), transferred ? -m("31380") : -m("30000"));
        EXPECT_EQ(tbLine(t, data::reserved::kOpeningStockAccount), m("16500"));
        EXPECT_EQ(tbLine(t, data::reserved::kClosingStockAccount), m("16500"));
        FinalStatementOptions full;
        full.closingOnly = false;
        const RowSet f = tb(y2, op2, asOn, full);
        EXPECT_EQ(sum(f, "OpDebit"), m("92300")) << transferred;
        EXPECT_EQ(sum(f, "OpCredit"), m("92300")) << transferred;
        const Money stock = reports::closingStockOf(db(), request("BLSHT", co, y2, asOn));
        const RowSet sheet = reports::balanceSheetRows(db(), co, op2, asOn, stock);
        EXPECT_EQ(sum(sheet, "Debit"), m("96300")) << transferred;
        EXPECT_EQ(sum(sheet, "Credit"), m("96300")) << transferred;
        EXPECT_EQ(line(sheet, "PROFIT AND LOSS A/C", "Dr"), transferred ? m("4000") : m("6300"));
        // The profit and loss account's ledger opens at the carried result.
        EXPECT_EQ(ledgerClosing(db(), co, data::reserved::kProfitTransferAccount, op2, asOn),
                  tbLine(t, data::reserved::kProfitTransferAccount));
    }
    // The bank book opens at 40,100.00 (the first year's journal rows counted) and closes at
    // the ledger.
    const auto [opening, closing] = bookEnds(db(), co, y2, kBank, op2, asOn);
    EXPECT_EQ(opening, m("40100"));
    EXPECT_EQ(closing, m("39100"));
    EXPECT_EQ(closing, ledgerClosing(db(), co, kBank, op2, asOn));
    // Sales of the first year do not open the second year's sales ledger.
    EXPECT_EQ(ledgerClosing(db(), co, kSales, op2, asOn), -m("5000"));
}

QUILL_ON_BOTH_ENGINES(HandBooks);

// ---- Generated books of three years ----

class GeneratedYears : public test::EngineTest {};

struct Year {
    int co;
    QString year;
    QDate op, cl;
};

TEST_P(GeneratedYears, InvariantsHoldInEveryYearOfEveryCompany) {
    vouchers::GeneratorOptions options;
    options.companies = 2;
    options.vouchersPerCompany = 60;
    options.years = 3;
    options.seed = 11;
    const auto summary = vouchers::generateTradingHouse(db(), options);
    ASSERT_EQ(summary.companies.size(), 6u);
    std::vector<Year> years;
    for (const auto& c : summary.companies)
        years.push_back({c.Co_Code, c.Co_Year, c.Op_Date, c.Cl_Date});

    constexpr qint64 kPartnerA = 99001, kPartnerB = 99002;
    test::FinalBooks partners;
    partners.Co_Code = years.front().co;
    partners.Co_Year = years.front().year;
    test::addFinalAccount(db(), partners, kPartnerA, "PARTNER ONE CAPITAL", 3);
    test::addFinalAccount(db(), partners, kPartnerB, "PARTNER TWO CAPITAL", 3);

    std::vector<QString> failures;
    int checks = 0;
    auto check = [&](bool ok, const Year& y, const QString& what) {
        ++checks;
        if (!ok) failures.push_back(QString("company %1 year %2: %3").arg(y.co).arg(y.year, what));
    };
    auto netOf = [&](const Year& y) {
        const Money stock = reports::closingStockOf(db(), request("PANDL", y.co, y.year, y.cl));
        return reports::finalTotals(reports::accountFigures(db(), y.co, y.op, y.cl), stock).net();
    };

    for (size_t n = 0; n < years.size(); ++n) {
        const Year& y = years[n];
        const Money stock = reports::closingStockOf(db(), request("TRBL", y.co, y.year, y.cl));
        const Money posted = reports::postedClosingStock(db(), y.co, y.op, y.cl);

        // The trial balance balances in every variant, the closing stock counted once.
        for (const bool doubleSide : {false, true})
            for (const bool groupWise : {false, true})
                for (const bool closingOnly : {true, false}) {
                    if (doubleSide && !closingOnly) continue;
                    FinalStatementOptions o;
                    o.doubleSide = doubleSide;
                    o.groupWise = groupWise;
                    o.closingOnly = closingOnly;
                    const RowSet t = reports::trialBalanceRows(db(), y.co, y.op, y.cl, o, stock);
                    const QString v = QString("TB %1%2%3")
                                          .arg(doubleSide ? "D" : "S", groupWise ? "G" : "",
                                               closingOnly ? "" : " full");
                    check(sum(t, "Debit") == sum(t, "Credit"), y, v + " debit = credit");
                    if (!closingOnly) {
                        check(sum(t, "OpDebit") == sum(t, "OpCredit"), y, v + " opening");
                        check(sum(t, "ClDebit") == sum(t, "ClCredit"), y, v + " closing");
                    }
                }
        const RowSet t = reports::trialBalanceRows(db(), y.co, y.op, y.cl, {}, stock);
        check(posted == stock, y, "year end's closing stock = the statements' closing stock");
        check(tbLine(t, data::reserved::kClosingStockAccount) == stock, y,
              "closing stock account once");
        check(tbLine(t, data::reserved::kClosingStockTradingAccount) == -stock, y,
              "trading closing stock once");

        // Trading, profit and loss and the balance sheet agree with the trial balance.
        const auto figures = reports::accountFigures(db(), y.co, y.op, y.cl);
        const reports::FinalTotals totals = reports::finalTotals(figures, stock);
        Money tbResult;  // what the trial balance's revenue lines add up to
        for (const auto& row : t.rows) {
            const qint64 code = row.values[size_t(t.index("Code_Ac"))].asCount();
            const int type = int(data::toInt(db().scalar(
                "SELECT B.Gr_Type FROM Acct_Mast A JOIN Bsgr_Mast B ON B.Gr_Code = A.Gr_Code "
                "WHERE A.Code_Ac = ?",
                {code})));
            if (!ledger::carriesBalance(type)) tbResult -= tbLine(t, code);
        }
        check(tbResult == totals.net(), y, "trial balance's result = net");
        const RowSet trading = reports::tradingRows(db(), y.co, y.op, y.cl, stock);
        check(sum(trading, "Debit") == sum(trading, "Credit"), y, "trading sides");
        const RowSet pl = reports::profitAndLossRows(db(), y.co, y.op, y.cl, stock);
        check(sum(pl, "Debit") == sum(pl, "Credit"), y, "P&L sides");
        check(line(pl, "NET PROFIT", "Dr") - line(pl, "NET LOSS", "Cr") == totals.net(), y,
              "P&L net");
        const RowSet before = reports::balanceSheetRows(db(), y.co, y.op, y.cl, stock);
        check(sum(before, "Debit") == sum(before, "Credit"), y, "BS before the transfer");
        auto r = request("BLSHT", y.co, y.year, y.cl);
        r.statements.shares = {{kPartnerA, m("60")}, {kPartnerB, m("40")}};
        const auto run = reports::runBalanceSheet(db(), r);
        check(run.ok(), y, "transfer runs");
        const RowSet after = reports::balanceSheetRows(db(), y.co, y.op, y.cl, stock);
        check(sum(after, "Debit") == sum(after, "Credit"), y, "BS after the transfer");
        check(sum(after, "Debit") == sum(before, "Debit"), y, "BS total kept by the transfer");

        // Each ledger closes on its trial-balance line.
        const RowSet t2 = reports::trialBalanceRows(db(), y.co, y.op, y.cl, {}, stock);
        for (const auto& row : t2.rows) {
            const qint64 code = row.values[size_t(t2.index("Code_Ac"))].asCount();
            check(ledgerClosing(db(), y.co, code, y.op, y.cl) == tbLine(t2, code), y,
                  QString("ledger of %1 = its TB line").arg(code));
        }

        // Each bank and cash book opens and closes at its account's ledger balance; cash never
        // goes below nothing.
        for (const bool bank : {true, false})
            for (const auto& book : reports::bookAccounts(db(), bank)) {
                const auto [opening, closing] = bookEnds(db(), y.co, y.year, book.code, y.op, y.cl);
                check(opening == ledger::openingBalance(db(), y.co, book.code, y.op), y,
                      QString("book %1 opening").arg(book.code));
                check(closing == ledgerClosing(db(), y.co, book.code, y.op, y.cl), y,
                      QString("book %1 closing").arg(book.code));
                if (!bank) {
                    const RowSet s =
                        reports::moneyBookRows(db(), y.co, y.year, book.code, y.op, y.cl);
                    Money running;
                    for (const auto& l : s.rows) {
                        running += l.values[size_t(s.index("Receipt"))].asMoney() -
                                   l.values[size_t(s.index("Payment"))].asMoney();
                        check(!running.isNegative(), y, "cash below nothing");
                    }
                }
            }

        // The stock statement's closing value = the year end's closing stock = the next
        // year's opening stock.
        reports::ReportRequest stks = request("STKS", y.co, y.year, y.cl);
        stks.fromDate = y.op;
        check(sum(reports::stockStatementRows(db(), stks), "Value") == posted, y,
              "stock statement = year end");
        if (n + 1 < years.size() && years[n + 1].co == y.co) {
            const Year& next = years[n + 1];
            const Money opening = -Money::fromVariant(db().scalar(
                "SELECT SUM(Sign * Amt) FROM Ledr_Data WHERE Co_Code = ? AND Code_Ac = ? AND "
                "Vch = ? AND Vch_Date >= ? AND Vch_Date <= ?",
                {y.co, data::reserved::kOpeningStockAccount, vouchers::kOpeningStockJournal,
                 data::dateValue(next.op), data::dateValue(next.cl)}));
            check(opening == posted, y, "next year's opening stock");
        }
    }

    // Each balance-sheet account's closing is its opening in the next year; the profit and
    // loss account's closing with the year's result is its next opening.
    for (size_t n = 0; n + 1 < years.size(); ++n) {
        const Year& y = years[n];
        const Year& next = years[n + 1];
        if (next.co != y.co) continue;
        const Money net = netOf(y);
        const auto closing = reports::accountFigures(db(), y.co, y.op, y.cl);
        const auto opening = reports::accountFigures(db(), y.co, next.op, next.op);
        auto openingOf = [&](qint64 code) {
            for (const auto& f : opening)
                if (f.Code_Ac == code) return f.opening;
            return Money();
        };
        for (const auto& f : closing) {
            if (!ledger::carriesBalance(f.Gr_Type)) continue;
            Money carried = f.closing();
            if (f.Code_Ac == data::reserved::kProfitTransferAccount) carried += net;
            // The year end's closing stock (left out of the figures) opens the next year.
            if (f.Code_Ac == data::reserved::kClosingStockAccount)
                carried -= reports::postedClosingStock(db(), y.co, y.op, y.cl);
            check(openingOf(f.Code_Ac) == carried, y, QString("account %1 carried").arg(f.Code_Ac));
        }
    }

    // Reposting gives back the ledger row for row.
    for (const int co : {years.front().co, years.back().co}) {
        auto rows = [&] {
            QStringList out;
            for (const QSqlRecord& r :
                 db().rows("SELECT Type, Co_Year, Vch_No, Vch, Vch_Date, Code_Ac, Amt, Sign, "
                           "P_Code, Cr_Days, Bill_No, Key FROM Ledr_Data WHERE Co_Code = ?",
                           {co})) {
                QStringList f;
                for (int i = 0; i < r.count(); ++i)
                    f << (r.fieldName(i).compare("Vch_Date", Qt::CaseInsensitive) == 0
                              ? data::toDate(r.value(i)).toString(Qt::ISODate)
                              : r.value(i).toString());
                out << f.join('|');
            }
            std::sort(out.begin(), out.end());
            return out;
        };
        const QStringList saved = rows();
        ASSERT_TRUE(ledger::repostLedger(db(), co).ok);
        const QStringList rebuilt = rows();
        if (rebuilt != saved)
            failures.push_back(QString("company %1: reposting changes the ledger").arg(co));
    }

    for (const QString& f : failures) ADD_FAILURE() << f.toStdString();
    EXPECT_GT(checks, 500);
    std::cout << checks << " invariants checked\n";
    EXPECT_TRUE(failures.empty()) << failures.size() << " invariants failed";
}

QUILL_ON_BOTH_ENGINES(GeneratedYears);

}  // namespace
