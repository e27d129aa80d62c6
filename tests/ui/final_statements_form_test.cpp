/*
 * Drives the final-statements form (FrmTranRep) with real key presses and focus moves, against
 * books the test support fills into the fixture's database. The tests check which frames each
 * report code shows, how the trial-balance choices land in the form's request, when the closing
 * stock is valued, and the profit-share grid with the transfer it writes. They also cover the
 * schedule checks and the refusal over ungrouped accounts, and that the previews' titles and
 * Debit/Credit totals agree. Every test opens its form through the fixture's open(), which waits
 * for the window and a focused widget before any key is sent. Pictures are saved only when
 * QUILL_SCREENSHOT_DIR is set.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "reports/final_statements.h"
#include "support/final_books.h"
#include "ui/app_test_support.h"
#include "ui/forms/amounts.h"
#include "ui/forms/messages.h"
#include "ui/reports/frm_tran_rep.h"
#include "ui/reports/output/report_preview.h"
#include "ui/utility/frm_short.h"
#include "vouchers/stock_valuation.h"

using namespace quill;
using quill::ui::FrmTranRep;

namespace {

class FinalStatementsForm : public ::testing::Test {
  protected:
    // The login is pointed at the filled company and year, so the form works over the books' own
    // opening and closing dates; the trial-balance test expects the request's fromDate to equal
    // Cl_Date because of this.
    void SetUp() override {
        books = test::fillFinalBooks(f.db());
        app::LoginInfo& login = f.session.login();
        login.Uid = 1;
        login.Usr_Name = "ADMINISTRATOR";
        login.Co_Code = books.Co_Code;
        login.Co_Name = "PLOVER TEA TRADERS";
        login.Co_Year = books.Co_Year;
        login.Op_Date = books.Op_Date;
        login.Cl_Date = books.Cl_Date;
    }
    // Replacing form destroys any earlier one. The waits matter because enter() and type() send
    // keys to QApplication::focusWidget(), which is null until the shown window takes the focus.
    FrmTranRep* open(const QString& code) {
        form = std::make_unique<FrmTranRep>(f.session, code);
        form->resize(900, 1000);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != nullptr; }));
        return form.get();
    }
    // Looks only under the current form, so a form must be open. A missing name fails the test
    // without stopping it, and the name appears in the message.
    template <class T>
    T* get(const char* name) {
        T* child = form->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // Empty when nothing has the focus, so a comparison with a name just fails.
    static QString focusName() {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    static void enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }
    static void type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    // Polls, because focus moves made by the form can arrive through later events. It gives false
    // once qWaitFor's default timeout passes.
    bool focusReaches(const char* name) {
        return QTest::qWaitFor([&] { return focusName() == QLatin1String(name); });
    }

    // Members are destroyed in reverse order, so form goes first, while the session, books and
    // recorder it may use still exist.
    test::SessionFixture f;
    test::FinalBooks books;
    // The tests read the messages the form raised through recorder.texts() and lastText().
    ui::MessageRecorder recorder;
    std::unique_ptr<FrmTranRep> form;
};

TEST_F(FinalStatementsForm, FramesShownPerCode) {
    struct Case {
        const char* code;
        bool trial, clos, txtClos, shape, blsht, sched;
    };
    // For example, BLSHT shows FrmClos, TxtClos, Cmb_Shape and Fra_Blsht. SCHED shows only
    // Frm_Sched, and TRBL shows FrmTrial and FrmClos but not TxtClos.
    for (const Case& c : {Case{"TRBL", true, true, false, false, false, false},
                          Case{"TRAD", false, true, true, false, false, false},
                          Case{"PANDL", false, true, true, false, false, false},
                          Case{"BLSHT", false, true, true, true, true, false},
                          Case{"SCHED", false, false, false, false, false, true}}) {
        open(c.code);
        EXPECT_EQ(get<QGroupBox>("FrmTrial")->isVisible(), c.trial) << c.code;
        EXPECT_EQ(get<QGroupBox>("FrmClos")->isVisible(), c.clos) << c.code;
        EXPECT_EQ(get<QLineEdit>("TxtClos")->isVisible(), c.txtClos) << c.code;
        EXPECT_EQ(get<QComboBox>("Cmb_Shape")->isVisible(), c.shape) << c.code;
        EXPECT_EQ(get<QGroupBox>("Fra_Blsht")->isVisible(), c.blsht) << c.code;
        EXPECT_EQ(get<QGroupBox>("Frm_Sched")->isVisible(), c.sched) << c.code;
        // The report heading is expected visible for every code.
        EXPECT_EQ(get<QLabel>("Lbl_RptHead")->isVisible(), true);
        // Drops this code's form before the next one is built, so only one form exists at a time.
        form.reset();
    }
}

// The form opens with the focus on the as-on date, and Enter moves it to CmbSingle.
TEST_F(FinalStatementsForm, TrialBalanceOptionsByKeys) {
    open("TRBL");
    ASSERT_TRUE(focusReaches("DTP_Fdate"));
    enter();
    ASSERT_TRUE(focusReaches("CmbSingle"));
    EXPECT_EQ(get<QComboBox>("cmb_Eff")->currentText(), "Effective");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // D
    // Choosing double side disables the closing-stock choice.
    EXPECT_FALSE(get<QComboBox>("CmbClosing")->isEnabled());
    enter();
    ASSERT_TRUE(focusReaches("CmbGroup"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // Y
    // The request is read straight from the form; OK is never pressed here.
    const reports::ReportRequest r = form->request();
    EXPECT_TRUE(r.statements.doubleSide);
    EXPECT_TRUE(r.statements.groupWise);
    EXPECT_FALSE(r.statements.closingStock.has_value());  // valued at the run
    // The as-on date defaults to the year's closing date.
    EXPECT_EQ(r.fromDate, books.Cl_Date);
}

// Types a closing stock of 483.75 into the balance sheet, giving a profit of 18,000.00. It then
// fills the shares grid by keys: OK is refused until the shares total 100, and is accepted after
// that.
TEST_F(FinalStatementsForm, ProfitSharesByKeysWriteTheTransfer) {
    open("BLSHT");
    auto* clos = get<QLineEdit>("TxtClos");
    clos->setFocus();
    ASSERT_TRUE(focusReaches("TxtClos"));
    // The whole text is selected so the typed figure replaces it rather than adding to it.
    clos->selectAll();
    type("483.75");
    enter();
    EXPECT_EQ(get<QLabel>("lbl_Profit")->text(), "18,000.00");

    // OK before the shares total 100: said, and the focus goes to the shares.
    get<QRadioButton>("OptTxt")->setChecked(true);
    get<QLineEdit>("Txt_File")->setText("sheet.txt");
    form->ok();
    EXPECT_EQ(recorder.texts(), QStringList{reports::kSharesNot100});
    EXPECT_TRUE(focusReaches("MSF1"));
    recorder.clear();

    auto* grid = get<QTableWidget>("MSF1");
    ASSERT_TRUE(focusReaches("MSF1"));
    // Enter on the grid opens its editor, Txt_Flex. The first figure typed is an account code; the
    // account's name fills column 1 and the focus moves on to the share.
    enter();
    ASSERT_TRUE(focusReaches("Txt_Flex"));
    type("30");
    enter();
    EXPECT_EQ(grid->item(0, 1)->text(), "RAM PRASAD CAPITAL");
    type("60");
    enter();
    EXPECT_EQ(grid->item(0, 2)->text(), "60.00");
    // The share is 60 of the 18,000.00 profit: 18,000.00 x 60 / 100 = 10,800.00.
    EXPECT_EQ(grid->item(0, 3)->text(), "10,800.00");
    // Completing the first line opens a second line for the next partner.
    ASSERT_EQ(grid->rowCount(), 2);
    type("31");
    enter();
    type("50");  // 110 in all: the focus stays
    enter();
    EXPECT_EQ(focusName(), "Txt_Flex");
    // Ctrl+A selects the refused 50, so typing 40 replaces it and the total becomes 60 + 40 = 100.
    // The focus then leaves the grid for the output choice.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    type("40");
    enter();
    ASSERT_TRUE(focusReaches("OptScr"));

    get<QRadioButton>("OptTxt")->setChecked(true);
    form->ok();
    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.lastText().toStdString();
    // Two transfer rows are counted: the shares grid holds two partners.
    EXPECT_EQ(data::toInt(f.db().scalar("SELECT COUNT(*) FROM Trnj_Data WHERE Vch = 'TJV'")), 2);
    // The text output is written into the database's folder under the name given in Txt_File.
    QFile written(QDir(f.database.folder()).filePath("sheet.txt"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("RAM PRASAD CAPITAL"));
}

// The stock is valued, and the year's result shown, when the clerk comes to the rate choice
// (with the form's own as-on date) and again whenever the valuation is changed: no loss that
// is not there.
TEST_F(FinalStatementsForm, StockIsValuedWhenComeToAndOnEveryChoice) {
    // Computed once from the filled books for the whole year. With each valuation it gives the net
    // the labels must show.
    const auto figures =
        reports::accountFigures(f.db(), books.Co_Code, books.Op_Date, books.Cl_Date);
    for (const char* code : {"TRAD", "PANDL", "BLSHT"}) {
        SCOPED_TRACE(code);
        open(code);
        auto* eff = get<QComboBox>("cmb_Eff");
        ASSERT_EQ(eff->currentText(), "Effective");
        // Opening the form values nothing, so the box is still empty.
        EXPECT_EQ(get<QLineEdit>("TxtClos")->text(), "");  // not valued as the form opens
        eff->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(focusReaches("cmb_Eff"));
        // The expected value comes from the same valuation call, at the form's as-on date, which
        // is still the year's closing date.
        const data::Money effective = reports::valueClosingStock(
            f.db(), books.Co_Code, books.Cl_Date, reports::StockRateChoice::Effective);
        EXPECT_EQ(get<QLineEdit>("TxtClos")->text(), effective.toString(2));
        const data::Money net = reports::finalTotals(figures, effective).net();
        // The label shows the net without its sign; the caption alone tells a loss from a profit.
        EXPECT_EQ(get<QLabel>("lbl_Profit")->text(), ui::amountText(net.abs()));
        EXPECT_EQ(get<QLabel>("lbl_ProfitCaption")->text(),
                  net.isNegative() ? "Loss Remain" : "Profit Remain :");
        // A typed figure is replaced by the core's value when the choice changes.
        get<QLineEdit>("TxtClos")->setText("483.75");
        // Changing the rate choice values the stock again, overwriting the typed 483.75.
        eff->setCurrentIndex(2);  // Master
        EXPECT_EQ(get<QLineEdit>("TxtClos")->text(),
                  reports::valueClosingStock(f.db(), books.Co_Code, books.Cl_Date,
                                             reports::StockRateChoice::Master)
                      .toString(2));
        form.reset();
    }
}

// Opening the form values nothing; coming to the rate choice values the stock once; Enter on
// it shows the kept value without valuing again; a new rate choice or as-on date values it
// once more.
TEST_F(FinalStatementsForm, StockIsValuedOncePerDateAndChoice) {
    for (const char* code : {"TRBL", "TRAD", "PANDL", "BLSHT"}) {
        SCOPED_TRACE(code);
        // The valuation counter is never reset between forms, so each code measures from its own
        // starting count.
        const quint64 before = vouchers::stockValuationCount();
        open(code);
        auto* clos = get<QLineEdit>("TxtClos");
        auto* eff = get<QComboBox>("cmb_Eff");
        EXPECT_EQ(vouchers::stockValuationCount() - before, 0u);
        // Moving the date away and back before the rate choice is reached must not trigger a
        // valuation.
        get<QDateEdit>("DTP_Fdate")->setDate(books.Cl_Date.addDays(-2));
        get<QDateEdit>("DTP_Fdate")->setDate(books.Cl_Date);
        EXPECT_EQ(vouchers::stockValuationCount() - before, 0u);  // nor a new date before it
        eff->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(focusReaches("cmb_Eff"));
        EXPECT_EQ(vouchers::stockValuationCount() - before, 1u);
        const QString effective = clos->text();
        EXPECT_FALSE(effective.isEmpty());
        // Leaving and coming back with the same date and choice reuses the kept value.
        clos->setFocus(Qt::OtherFocusReason);  // the box after it values nothing more
        eff->setFocus(Qt::OtherFocusReason);
        EXPECT_EQ(vouchers::stockValuationCount() - before, 1u);

        // Enter on the choice writes the kept value back over the typed figure, without a second
        // valuation.
        clos->setText("483.75");
        QTest::keyClick(eff, Qt::Key_Return);
        EXPECT_EQ(clos->text(), effective);
        EXPECT_EQ(vouchers::stockValuationCount() - before, 1u);

        eff->setCurrentIndex(2);  // Master
        // Each new rate choice costs exactly one more valuation.
        EXPECT_EQ(vouchers::stockValuationCount() - before, 2u);
        EXPECT_EQ(clos->text(), reports::valueClosingStock(f.db(), books.Co_Code, books.Cl_Date,
                                                           reports::StockRateChoice::Master)
                                    .toString(2));

        // A fresh count, so the date change below is measured on its own.
        const quint64 beforeDate = vouchers::stockValuationCount();
        auto* asOn = get<QDateEdit>("DTP_Fdate");
        asOn->setDate(books.Cl_Date.addDays(-1));
        EXPECT_EQ(vouchers::stockValuationCount() - beforeDate, 1u);
        EXPECT_EQ(clos->text(),
                  reports::valueClosingStock(f.db(), books.Co_Code, books.Cl_Date.addDays(-1),
                                             reports::StockRateChoice::Master)
                      .toString(2));
        // The form as valued, when QUILL_SCREENSHOT_DIR names a folder.
        if (const QString dir = qEnvironmentVariable("QUILL_SCREENSHOT_DIR"); !dir.isEmpty())
            form->grab().save(QDir(dir).filePath(QStringLiteral("final_statements_%1.png")
                                                     .arg(QString::fromLatin1(code).toLower())));
        form.reset();
    }
}

// An extra account with a large debit turns the year's result into a loss. With the closing stock
// typed as 0, the label shows the loss as a positive amount under the "Loss Remain" caption.
TEST_F(FinalStatementsForm, ALossReadsLossRemain) {
    open("PANDL");
    test::addFinalAccount(f.db(), books, 40, "BAD DEBTS", 14);
    // The ledger row posts to account 40 with Sign -1, dated inside the filled year.
    f.db().exec(
        "INSERT INTO Ledr_Data (Type, Co_Code, Co_Year, Vch_No, Vch, Vch_Date, Code_Ac, Amt, "
        "Sign) VALUES (7, ?, ?, 1, 'J/1', ?, 40, 200000000, -1)",
        {books.Co_Code, books.Co_Year, data::dateValue(QDate(2003, 6, 1))});
    // Reopening builds a new form, which reads the account and ledger row added after the first
    // form opened.
    open("BLSHT");
    auto* clos = get<QLineEdit>("TxtClos");
    clos->setFocus();
    ASSERT_TRUE(focusReaches("TxtClos"));
    clos->selectAll();
    type("0");
    enter();
    EXPECT_EQ(get<QLabel>("lbl_Profit")->text(), "2,483.75");
    EXPECT_EQ(get<QLabel>("lbl_ProfitCaption")->text(), "Loss Remain");
}

// Enter on an empty schedule box raises its message and keeps the focus there. Typed letters are
// upper-cased.
TEST_F(FinalStatementsForm, ScheduleBoxesAndUngroupedAccounts) {
    open("SCHED");
    get<QLineEdit>("TxtFSched")->setFocus();
    ASSERT_TRUE(focusReaches("TxtFSched"));
    enter();
    EXPECT_EQ(recorder.lastText(), "Please Enter From Schedule...");
    EXPECT_EQ(focusName(), "TxtFSched");
    type("a");
    EXPECT_EQ(get<QLineEdit>("TxtFSched")->text(), "A");
    enter();
    ASSERT_TRUE(focusReaches("TxttoSched"));
    enter();
    EXPECT_EQ(recorder.lastText(), "Please Enter To Schedule...");

    // An account still in the dummy group: OK opens the utility panel's list of them, modal,
    // and no statement is written.
    test::addFinalAccount(f.db(), books, 41, "NEW PARTY", 999);
    open("TRAD");
    get<QRadioButton>("OptTxt")->setChecked(true);
    get<QLineEdit>("Txt_File")->setText("trad.txt");
    QString shown;
    // Queued before ok(), because the modal panel blocks ok() until it closes. The timer runs
    // inside the panel's event loop, waits for the panel, records its mode and rejects it, which
    // lets ok() return.
    QTimer::singleShot(0, [&] {
        QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; });
        if (auto* panel = qobject_cast<ui::Frmshort*>(QApplication::activeModalWidget())) {
            shown = panel->mode();
            panel->reject();
        }
    });
    form->ok();
    EXPECT_EQ(shown, "TRBL");
    // No file is written when the panel is shown.
    EXPECT_FALSE(QFile::exists(QDir(f.database.folder()).filePath("trad.txt")));
}

// Screen: the trial balance and the balance sheet open in the preview. Their pictures (and the
// balance sheet's form) go to docs/screenshots when QUILL_SCREENSHOT_DIR names that folder.
TEST_F(FinalStatementsForm, TrialBalanceAndBalanceSheetOnTheScreen) {
    // An empty value turns the picture step off.
    const QString dir = qEnvironmentVariable("QUILL_SCREENSHOT_DIR");
    // Searches every top-level widget for a visible preview and keeps the last one found. When a
    // preview is found, its window title is checked as well.
    auto preview = [&](const char* title) {
        ui::ReportPreview* found = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<ui::ReportPreview*>(w); p && p->isVisible()) found = p;
            return found != nullptr;
        }));
        if (found) EXPECT_EQ(found->windowTitle(), title);
        return found;
    };
    auto picture = [&](QWidget* w, const char* name) {
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        w->showNormal();
        w->resize(1000, 760);
        QApplication::processEvents();
        ASSERT_TRUE(w->grab().save(QDir(dir).filePath(name)));
    };

    open("TRBL");
    // The grouped trial balance is chosen by setting the combo directly, without key presses.
    get<QComboBox>("CmbGroup")->setCurrentText("Y");
    form->ok();
    ui::ReportPreview* tb = preview("Trial Balance Report");
    ASSERT_NE(tb, nullptr);
    // The title carries the as-on date, which is the first year's closing date by default.
    EXPECT_EQ(tb->document().formulas().Title, "TRIAL BALANCE AS ON 31/03/2004");
    tb->close();
    // Closed and deleted, so the next search over the top-level widgets cannot return this
    // preview.
    delete tb;

    open("BLSHT");
    auto* clos = get<QLineEdit>("TxtClos");
    clos->setFocus();
    ASSERT_TRUE(focusReaches("TxtClos"));
    clos->selectAll();
    // The typed stock replaces the box's text; the grid below then gets accounts 30 and 31 with
    // shares of 60 and 40, which total 100.
    type("2500.50");
    enter();
    get<QTableWidget>("MSF1")->setFocus();
    ASSERT_TRUE(focusReaches("MSF1"));
    enter();
    for (const char* typed : {"30", "60", "31", "40"}) {
        type(typed);
        enter();
    }
    // The focus reaching OptScr shows that the grid accepted the shares.
    ASSERT_TRUE(focusReaches("OptScr"));
    if (!dir.isEmpty()) {
        QApplication::processEvents();
        ASSERT_TRUE(form->grab().save(QDir(dir).filePath("balance-sheet-form.png")));
    }
    form->ok();
    ui::ReportPreview* sheet = preview("Balancesheet Report");
    ASSERT_NE(sheet, nullptr);
    // An empty recorder means OK raised no message, such as the shares warning.
    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.lastText().toStdString();
    sheet->close();
    delete sheet;
}

// A second year, after the year end and the profit transfer of the first: the trial balance and
// the balance sheet balance. Their pictures go to docs/screenshots when QUILL_SCREENSHOT_DIR
// names that folder.
TEST_F(FinalStatementsForm, SecondYearTrialBalanceAndBalanceSheetOnTheScreen) {
    // The first year is closed and its profit transferred before the second year is added. The
    // login then moves to that year, so the forms report on it.
    const test::FinalBooks second = test::addSecondFinalYear(f.db(), books);
    app::LoginInfo& login = f.session.login();
    login.Co_Year = second.Co_Year;
    login.Op_Date = second.Op_Date;
    login.Cl_Date = second.Cl_Date;
    const QString dir = qEnvironmentVariable("QUILL_SCREENSHOT_DIR");
    auto preview = [&](const char* title) {
        ui::ReportPreview* found = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<ui::ReportPreview*>(w); p && p->isVisible()) found = p;
            return found != nullptr;
        }));
        if (found) EXPECT_EQ(found->windowTitle(), title);
        return found;
    };
    auto picture = [&](QWidget* w, const char* name) {
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        w->showNormal();
        w->resize(1000, 760);
        QApplication::processEvents();
        ASSERT_TRUE(w->grab().save(QDir(dir).filePath(name)));
    };
    // Sums two columns, looked up by name, over every row of a report document. For example, the
    // trial balance's Debit and Credit must come out equal.
    auto totals = [](const reports::ReportDocument& d, const char* left, const char* right) {
        const reports::RowSet& rows = d.rows();
        data::Money l, r;
        for (const auto& row : rows.rows) {
            l += row.values[size_t(rows.index(left))].asMoney();
            r += row.values[size_t(rows.index(right))].asMoney();
        }
        return std::make_pair(l, r);
    };

    open("TRBL");
    get<QComboBox>("CmbGroup")->setCurrentText("Y");
    form->ok();
    ui::ReportPreview* tb = preview("Trial Balance Report");
    ASSERT_NE(tb, nullptr);
    // The as-on date now defaults to the second year's closing date.
    EXPECT_EQ(tb->document().formulas().Title, "TRIAL BALANCE AS ON 31/03/2005");
    const auto [debit, credit] = totals(tb->document(), "Debit", "Credit");
    EXPECT_EQ(debit, credit);
    tb->setZoom(100);
    picture(tb, "trial-balance.png");
    tb->close();
    delete tb;

    open("BLSHT");
    get<QComboBox>("cmb_Eff")->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(focusReaches("cmb_Eff"));
    // The closing stock is valued when the rate choice gets the focus. The box shows plain
    // two-decimal text, with no thousands separator.
    EXPECT_EQ(get<QLineEdit>("TxtClos")->text(), "16500.00");
    get<QTableWidget>("MSF1")->setFocus();
    ASSERT_TRUE(focusReaches("MSF1"));
    enter();
    for (const char* typed : {"30", "60", "31", "40"}) {
        type(typed);
        enter();
    }
    ASSERT_TRUE(focusReaches("OptScr"));
    form->ok();
    ui::ReportPreview* sheet = preview("Balancesheet Report");
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.lastText().toStdString();
    // The balance sheet's two sides are read from its Debit and Credit columns.
    const auto [liabilities, assets] = totals(sheet->document(), "Debit", "Credit");
    EXPECT_EQ(liabilities, assets);
    sheet->setZoom(100);
    picture(sheet, "balance-sheet.png");
    sheet->close();
    delete sheet;
}

}  // namespace
