// The report form for the credit and debit notes, the depreciation statement (Utility menu)
// and the account sale on the screen.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ledger/posting.h"
#include "masters/accounts.h"
#include "support/stock_books.h"
#include "ui/app/mdi_main.h"
#include "ui/app_test_support.h"
#include "ui/forms/messages.h"
#include "ui/reports/frm_tran_rep.h"
#include "ui/reports/output/report_preview.h"
#include "ui/reports/output/text_viewer.h"
#include "vouchers/journal.h"

using namespace quill;
using quill::ui::FrmTranRep;

namespace {

using data::Money;

// Signs in as ADMINISTRATOR on the stock books' company and year with report date 31 March 2004,
// then adds three journal notes on account 3 and a 10 % fixed asset with an opening balance.
class NotesForm : public ::testing::Test {
  protected:
    void SetUp() override {
        books = test::fillStockBooks(f.db());
        app::LoginInfo& login = f.session.login();
        login.Uid = 1;
        login.Usr_Name = "ADMINISTRATOR";
        login.Co_Code = books.Co_Code;
        login.Co_Name = "PLOVER TEA TRADERS";
        login.Co_Year = books.Co_Year;
        login.Op_Date = books.Op_Date;
        login.Cl_Date = books.Cl_Date;
        login.Report_Date = QDate(2004, 3, 31);
        // Two credit notes and a debit note between them.
        journal(4, "C", QDate(2003, 6, 1), 3, "500");
        journal(4, "D", QDate(2003, 6, 2), 3, "120.25");
        journal(4, "C", QDate(2003, 6, 3), 3, "75");
        // A fixed asset at 10 %, its opening balance 40000.00.
        masters::AccountEntry e;
        e.account.Code_Ac = 80;
        e.account.Ac_Name = "FURNITURE AND FIXTURES";
        e.account.Gr_Code = 8;
        e.account.Ac_Type = 9;
        // At 10 % of the 40000 opening, DepreciationOnTheScreen expects depreciation 4000 and
        // closing 36000.
        e.account.Dep_Prc = Money::fromInt(10);
        ASSERT_TRUE(masters::saveAccount(f.db(), login, masters::Mode::Add, e).ok());
        ledger::PostingRow opening;
        opening.Type = ledger::kOpeningBalance;
        opening.Co_Code = books.Co_Code;
        opening.Co_Year = books.Co_Year;
        // The opening posting is dated the day before the books open.
        opening.Vch_Date = books.Op_Date.addDays(-1);
        opening.Code_Ac = 80;
        opening.Amt = Money::fromInt(40000);
        opening.Sign = ledger::kDebit;
        ledger::insertPosting(f.db(), opening);
    }
    // Stores a one-row journal with narration "Note " plus the amount text; the amount must parse,
    // as the optional is dereferenced without a check.
    void journal(qint64 header, const QString& sign, const QDate& date, qint64 account,
                 const QString& amount) {
        vouchers::JournalVoucher v;
        v.Co_Code = books.Co_Code;
        v.Co_Year = books.Co_Year;
        v.Vch_Date = date;
        v.Code = header;
        v.Sign = sign;
        v.Vch = vouchers::nextJournalNumber(f.db(), books.Co_Code, books.Co_Year);
        vouchers::JournalRow r;
        r.Code_Ac = account;
        r.Vch_Amt = *Money::parse(amount);
        r.Vch_Desc = "Note " + amount;
        v.rows = {r};
        const auto saved =
            vouchers::saveJournal(f.db(), f.session.login(), v, vouchers::JournalMode::Add);
        // An ASSERT in this void helper only returns from the helper, so SetUp goes on after a
        // refused save.
        ASSERT_TRUE(saved.ok()) << saved.error->message.toStdString();
    }
    FrmTranRep* open(const QString& code) {
        // A second open deletes the form opened before; each form is sized 900×900 and waited on
        // until exposed.
        form = std::make_unique<FrmTranRep>(f.session, code);
        form->resize(900, 900);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form.get();
    }
    template <class T>
    T* get(const char* name) {
        T* child = form->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    template <class T>
    T* shown() {
        // Polls the top-level widgets until a visible T appears; it returns null if qWaitFor times
        // out, and the last visible match in the list if there are several.
        T* found = nullptr;
        QTest::qWaitFor([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<T*>(w); p && p->isVisible()) found = p;
            return found != nullptr;
        });
        return found;
    }
    void picture(QWidget* w, const char* name) {
        const QString dir = qEnvironmentVariable("QUILL_SCREENSHOT_DIR");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        // The window is restored and sized to 1000×700, and events are processed so the grab shows
        // the laid-out window.
        w->showNormal();
        w->resize(1000, 700);
        QApplication::processEvents();
        ASSERT_TRUE(w->grab().save(QDir(dir).filePath(name)));
    }

    test::SessionFixture f;
    test::StockBooks books;
    ui::MessageRecorder recorder;
    std::unique_ptr<FrmTranRep> form;
};

}  // namespace

// The notes start at the last note of their kind; an empty range is refused in the form.
TEST_F(NotesForm, NotesStartAtTheLastNoteOfTheirKind) {
    struct Case {
        const char* code;
        const char* last;
    };
    // Each pass opens a fresh form, so after the loop form holds the DBNT form used for the
    // empty-range check.
    for (const Case& c : {Case{"CRNT", "0003"}, Case{"DBNT", "0002"}}) {
        open(c.code);
        EXPECT_TRUE(get<QWidget>("Frm_Party")->isVisible()) << c.code;
        EXPECT_FALSE(get<QWidget>("Frm_Date")->isVisible()) << c.code;
        EXPECT_EQ(get<QLineEdit>("TxtFrom")->text(), c.last) << c.code;
        EXPECT_EQ(get<QLineEdit>("TxtTo")->text(), c.last) << c.code;
    }
    // Clearing From leaves an empty range: one refusal message, and the focus returns to TxtFrom.
    get<QLineEdit>("TxtFrom")->clear();
    form->ok();
    ASSERT_EQ(recorder.texts(), QStringList{"Please Enter Proper Code Range..."});
    EXPECT_TRUE(QTest::qWaitFor([&] { return get<QLineEdit>("TxtFrom")->hasFocus(); }));
}

// On the screen the credit note is its text in the viewer.
TEST_F(NotesForm, CreditNoteOnTheScreen) {
    open("CRNT");
    // From 1 to the preset 0003 covers both credit notes; the debit note 0002 is not a credit
    // note, hence two pages.
    get<QLineEdit>("TxtFrom")->setText("1");
    form->ok();
    auto* viewer = shown<ui::TextReportViewer>();
    ASSERT_NE(viewer, nullptr) << recorder.texts().join('|').toStdString();
    EXPECT_EQ(viewer->pageCount(), 2);  // notes 0001 and 0003
    EXPECT_TRUE(viewer->plainText().contains("CR.NOTE NO : 0003"));
    // 75 is the amount of credit note 0003, written out in words.
    EXPECT_TRUE(viewer->plainText().contains("Rupees : Seventy Five Only"));
    picture(viewer, "credit-note.png");
    viewer->close();
    // The viewer is a top-level window, not a child of the form, so the test deletes it itself.
    delete viewer;
}

// Utility > Depriciation asks for nothing and shows the statement of the year.
TEST_F(NotesForm, DepreciationOnTheScreen) {
    open("DEPRICIATION");
    EXPECT_FALSE(get<QWidget>("Frm_Party")->isVisible());
    EXPECT_FALSE(get<QWidget>("Frm_Date")->isVisible());
    form->ok();
    auto* preview = shown<ui::ReportPreview>();
    ASSERT_NE(preview, nullptr) << recorder.texts().join('|').toStdString();
    EXPECT_EQ(preview->document().formulas().Title,
              "DEPRICIATION REPORT FROM 01/04/2003 TO 31/03/2004");
    ASSERT_EQ(preview->document().rows().rows.size(), 1u);
    const auto& row = preview->document().rows().rows[0];
    EXPECT_EQ(row.values[2].asText(), "FURNITURE AND FIXTURES");
    EXPECT_EQ(row.values[7].asMoney(), Money::fromInt(4000));   // depreciation
    // Closing 36000 = opening 40000 − depreciation 4000 (10 %).
    EXPECT_EQ(row.values[8].asMoney(), Money::fromInt(36000));  // closing
    preview->setZoom(100);
    picture(preview, "depreciation.png");
    preview->close();
    delete preview;
}

// Utility > Depriciation opens the report form on the depreciation statement.
TEST_F(NotesForm, TheUtilityMenuOpensIt) {
    ui::MDIMain main(f.session);
    main.applyMenuRights();
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    // The administrator's rights enable M610, the Utility menu's Depriciation entry.
    main.findChild<QAction*>("M610")->trigger();
    FrmTranRep* report = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // The report form is looked up among the main window's children, since it opens inside the
        // MDI area.
        report = main.findChild<FrmTranRep*>();
        return report && report->isVisible();
    }));
    EXPECT_EQ(report->findChild<QLabel*>("Lbl_RptHead")->text(), "Depriciation Report");
    report->ok();
    auto* preview = shown<ui::ReportPreview>();
    ASSERT_NE(preview, nullptr) << recorder.texts().join('|').toStdString();
    EXPECT_EQ(preview->document().layout().code, "DEPRICIATION");
    // No message came up anywhere between the menu and the preview.
    EXPECT_TRUE(recorder.texts().isEmpty());
    preview->close();
    delete preview;
}

// The account sale goes to the screen as a layout, with the net owed or due.
TEST_F(NotesForm, AccountSaleOnTheScreenIsALayout) {
    open("ACSALE");
    // The account-sale range is preset to the voucher AS/1.
    EXPECT_EQ(get<QLineEdit>("TxtFrom")->text(), "AS/1");
    form->ok();
    auto* preview = shown<ui::ReportPreview>();
    ASSERT_NE(preview, nullptr) << recorder.texts().join('|').toStdString();
    EXPECT_EQ(preview->document().layout().code, "ACSALE");
    EXPECT_EQ(preview->document().formulas().Title, "SALE ACCOUNT FROM AS/1 TO AS/1");
    preview->setZoom(100);
    picture(preview, "account-sale-layout.png");
    preview->close();
    delete preview;
}
