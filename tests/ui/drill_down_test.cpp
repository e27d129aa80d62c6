// The drill-down round trip: a report line opens its voucher at the row of the party the line
// is about; Esc on the voucher comes back to the same line of the report, which has the
// keyboard again. Every voucher kind of the ledger opens in its window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "ledger/posting.h"
#include "reports/account_books.h"
#include "reports/report_document.h"
#include "ui/app/mdi_main.h"
#include "ui/app_test_support.h"
#include "ui/forms/grid_editor.h"
#include "ui/forms/messages.h"
#include "ui/forms/voucher_form.h"
#include "ui/reports/output/report_preview.h"
#include "ui/reports/report_links.h"
#include "vouchers/cash_bank.h"

using namespace quill;
using reports::RowLink;
using reports::Value;

namespace {

struct DrillDown : ::testing::Test {
    test::SessionFixture f;
    ui::MessageRecorder messages;
    std::unique_ptr<ui::MDIMain> main;
    QPointer<ui::ReportPreview> preview;
    qint64 serial = 0;
    QString vch;

    void SetUp() override {
        f.addCompany(1, "TEST TRADERS", "03-04");
        app::LoginInfo& l = f.session.login();
        l.Co_Code = 1;
        l.Co_Name = "TEST TRADERS";
        l.Co_Year = "03-04";
        l.Op_Date = QDate(2003, 4, 1);
        l.Cl_Date = QDate(2004, 3, 31);
        l.Uid = 1;
        l.Usr_Name = "ADMINISTRATOR";
        l.Fifo = true;
        auto account = [&](int code, const char* name, int group, int type) {
            f.db().exec(
                "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Status, Mcode, Ac_Type, "
                "Duedays, City) VALUES (?, ?, ?, '0', ?, ?, 30, 'KOLKATA')",
                {code, QString(name), group, code, type});
        };
        account(601, "STATE BANK", 2, 6);
        account(201, "CITY BLENDERS", 7, 2);
        account(202, "HILL PACKERS", 7, 2);
        account(203, "RIVER TEA CO", 7, 2);
        // A bank receipt from three parties; the report line is about the second.
        vouchers::CashBankVoucher v;
        v.Type = vouchers::kBankBook;
        v.Sign = vouchers::kReceipt;
        v.Vch = "0001";
        v.Vch_Date = QDate(2003, 5, 2);
        v.Cb_Code = 601;
        for (int code : {201, 202, 203}) {
            vouchers::CashBankRow row;
            row.Code_Ac = code;
            row.Chq_No = QString::number(400000 + code);
            row.Vch_Amt = data::Money::fromInt(code * 10);
            v.rows.push_back(row);
        }
        const auto saved =
            vouchers::saveCashBank(f.db(), f.session.login(), v, vouchers::CashBankMode::Add);
        ASSERT_TRUE(saved.ok());
        serial = saved.saved.Vch_No;
        vch = saved.saved.Vch;

        main = std::make_unique<ui::MDIMain>(f.session);
        main->applyMenuRights();
        main->resize(1100, 800);
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    }
    void TearDown() override {
        delete preview.data();
        if (main) main->mdiArea()->closeAllSubWindows();
    }

    // HILL PACKERS' ledger on the screen: an opening line, then the bank receipt.
    ui::ReportPreview* openLedger(const RowLink& receipt) {
        reports::RowSet rows;
        rows.fields = {"Code_Ac", "Account", "Date",      "Particulars", "Vch",
                       "Debit",   "Credit",  "Narration", "Narration1"};
        auto line = [&](const QDate& date, const char* particulars, const QString& number,
                        qint64 credit, const RowLink& link) {
            rows.add({Value::count(202), Value::text("HILL PACKERS"), Value::date(date),
                      Value::text(particulars), Value::text(number), Value::money(data::Money()),
                      Value::money(data::Money::fromInt(credit)), Value(), Value()},
                     link);
        };
        line(QDate(2003, 4, 20), "To SALES", "S/1", 0,
             RowLink::voucher(ledger::kSales, "03-04", 999, "S/1"));
        line(QDate(2003, 5, 2), "By STATE BANK", vch, 2020, receipt);
        auto document = std::make_shared<reports::ReportDocument>(
            reports::ledgerMainLayout(), reports::Formulas{}, std::move(rows));
        preview = new ui::ReportPreview(document, "General Ledger Report", main.get());
        ui::connectReportLinks(f.session, preview);
        preview->resize(1000, 700);
        preview->show();
        preview->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(preview));
        return preview;
    }

    ui::VoucherForm* activeVoucher() {
        QMdiSubWindow* sub = main->mdiArea()->activeSubWindow();
        return sub ? qobject_cast<ui::VoucherForm*>(sub->widget()) : nullptr;
    }
};

TEST_F(DrillDown, EscOnTheVoucherComesBackToTheSameLine) {
    ui::ReportPreview* p = openLedger(RowLink::cashBank("B", "C", "03-04", serial, vch));
    // Down to the receipt's line, Enter opens it.
    auto onReceipt = [&] {
        const int at = p->selectedLine();
        return at >= 0 && p->document().page(0).lines[size_t(at)].link.Vch_No == serial;
    };
    for (int i = 0; i < 6 && !onReceipt(); ++i) QTest::keyClick(p, Qt::Key_Down);
    ASSERT_TRUE(onReceipt());
    const int line = p->selectedLine();
    ASSERT_GE(line, 0);
    QTest::keyClick(p, Qt::Key_Return);

    ui::VoucherForm* voucher = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (voucher = activeVoucher()) != nullptr; }));
    EXPECT_EQ(voucher->objectName(), "FrmBank");
    EXPECT_EQ(voucher->currentSerial(), serial);
    // At the row of the party the line is about.
    ui::GridEditor* grid = voucher->grid();
    ASSERT_NE(grid, nullptr);
    int codeColumn = -1;
    for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->column(c).heading.trimmed() == "Code_Ac") codeColumn = c;
    ASSERT_GE(codeColumn, 0);
    EXPECT_EQ(grid->currentRow(), 2);
    EXPECT_EQ(grid->cell(grid->currentRow(), codeColumn).trimmed(), "202");

    const QString dir = qEnvironmentVariable("QUILL_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        QApplication::processEvents();
        ASSERT_TRUE(main->grab().save(QDir(dir).filePath("drill-down-voucher.png")));
    }

    // Esc: the voucher closes and the report has the keyboard again, on the same line.
    ASSERT_TRUE(test::waitFor([&] {
        return QApplication::focusWidget() && voucher->isAncestorOf(QApplication::focusWidget());
    }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(test::waitFor([&] { return activeVoucher() == nullptr; }));
    EXPECT_TRUE(QTest::qWaitForWindowActive(p));
    EXPECT_EQ(p->selectedPage(), 0);
    EXPECT_EQ(p->selectedLine(), line);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    if (!dir.isEmpty()) ASSERT_TRUE(p->grab().save(QDir(dir).filePath("drill-down-back.png")));
    // The same Enter opens it again: the keys work at once.
    QTest::keyClick(p, Qt::Key_Return);
    EXPECT_TRUE(test::waitFor([&] { return activeVoucher() != nullptr; }));
}

// Each voucher kind of a ledger line opens its window (a voucher not there any more shows the
// window at its last voucher); none is "cannot be opened from here".
TEST_F(DrillDown, EveryVoucherKindOpensItsWindow) {
    ui::ReportPreview* p = openLedger(RowLink::cashBank("B", "C", "03-04", serial, vch));
    struct Kind {
        int type;
        const char* window;
    };
    for (const Kind& k :
         {Kind{ledger::kPurchase, "FrmPurchase"}, Kind{ledger::kSales, "FrmSales"},
          Kind{ledger::kSalesReturn, "FrmSalesreturn"},
          Kind{ledger::kPurchaseReturn, "FrmPurchasereturn"}, Kind{ledger::kJournal, "FrmJv"},
          Kind{ledger::kConsignment, "FrmConsignmaent"},
          Kind{ledger::kConsignmentSale, "FrmCon_Status"}}) {
        SCOPED_TRACE(k.window);
        messages.clear();
        ui::openReportLink(f.session, p, RowLink::voucher(k.type, "03-04", 1, "1"));
        ui::VoucherForm* voucher = nullptr;
        ASSERT_TRUE(test::waitFor([&] { return (voucher = activeVoucher()) != nullptr; }));
        EXPECT_EQ(voucher->objectName(), k.window);
        EXPECT_FALSE(messages.texts().join('|').contains("cannot be opened"));
        main->mdiArea()->closeAllSubWindows();
    }
}

}  // namespace
