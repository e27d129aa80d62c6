// The utility panel as a user meets it: the start-up list of parties over their credit limit
// and its marker, the merge panel, the function-key texts, the report date and the year-end
// messages.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "app/utility_panel.h"
#include "core/yearend_fixture.h"
#include "data/book_lock.h"
#include "ui/app/mdi_main.h"
#include "ui/app/startup.h"
#include "ui/app_test_support.h"
#include "ui/forms/messages.h"
#include "ui/utility/frm_short.h"

using namespace quill;

namespace {

// Where the pictures of the documentation go when QUILL_SCREENSHOTS names a folder.
void keepPicture(QWidget* w, const QString& name) {
    // Does nothing unless QUILL_SCREENSHOTS is set; the picture is saved under `name` in that
    // folder.
    const QString dir = qEnvironmentVariable("QUILL_SCREENSHOTS");
    if (!dir.isEmpty()) w->grab().save(QDir(dir).filePath(name));
}

// Watches for modal dialogs while it lives and runs `step` on each.
class ModalWatch {
  public:
    // Polls every 10 ms for the active modal widget, so a dialog is seen only while an event loop
    // runs, such as the dialog's own. `m_last` keeps a handled dialog from being handled twice,
    // and because a QPointer turns null once its widget is deleted, a later dialog is never
    // mistaken for it. `seen` counts the distinct dialogs handled.
    explicit ModalWatch(std::function<void(QWidget*)> step) : m_step(std::move(step)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || w == m_last) return;
            m_last = w;
            ++seen;
            m_step(w);
        });
        m_timer.start(10);
    }
    int seen = 0;

  private:
    std::function<void(QWidget*)> m_step;
    QTimer m_timer;
    QPointer<QWidget> m_last;
};

// Reads column `c` of every row and expects each of those cells to hold an item.
QStringList column(const QTableWidget* grid, int c) {
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r) out << grid->item(r, c)->text();
    return out;
}

class UtilityPanelWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        f.addCompany(1, "HILL TRADERS", "03-04");
        // Logs in as the administrator for company 1 in year 03-04, with a report date of 1 Sep
        // 2003 that the report-date test reads back.
        app::LoginInfo& login = f.session.login();
        login.Uid = app::LoginInfo::kAdministratorUid;
        login.Usr_Name = app::LoginInfo::kAdministratorName;
        login.Co_Code = 1;
        login.Co_Name = "HILL TRADERS";
        login.Co_Year = "03-04";
        login.Op_Date = QDate(2003, 4, 1);
        login.Cl_Date = QDate(2004, 3, 31);
        login.Report_Date = QDate(2003, 9, 1);
    }

    // A sales party with its credit limit owing `owes`.
    void party(int code, const char* name, const char* limit, const char* owes) {
        // The credit limit passes through Money so it is stored as a money value, not as raw text.
        f.db().exec(
            "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Status, Mcode, \"limit\", Ac_Type, "
            "City) VALUES (?, ?, 7, '0', ?, ?, 2, 'SILIGURI')",
            {code, QString(name), code, data::Money::val(limit).toVariant()});
        // With no amount the party has no ledger row at all.
        if (QString(owes).isEmpty()) return;
        // One ledger row per party for year 03-04, using the party code as the voucher number.
        f.db().exec(
            "INSERT INTO Ledr_Data (Type, Co_Code, Co_Year, Vch_No, Vch, Vch_Date, Code_Ac, Amt, "
            "Sign) VALUES (6, 1, '03-04', ?, 'S', '2003-05-01', ?, ?, -1)",
            {code, code, data::Money::val(owes).toVariant()});
    }

    std::unique_ptr<ui::MDIMain> mainWindow() {
        auto w = std::make_unique<ui::MDIMain>(f.session);
        // Menu rights are applied before the window is shown, so entries open only as the
        // signed-in user's rights allow.
        w->applyMenuRights();
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }

    // The non-modal panel of that mode once the menu entry has opened it.
    ui::Frmshort* panel(const QString& mode) {
        // Waits for a visible Frmshort of that mode among the top-level widgets; if none appears
        // in time it returns null, and with several the last one found wins.
        ui::Frmshort* found = nullptr;
        test::waitFor([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<ui::Frmshort*>(w);
                    p && p->isVisible() && p->mode() == mode)
                    found = p;
            return found != nullptr;
        });
        return found;
    }

    // The marker file "OstGrdN.Set" inside the session's data folder.
    QString marker() const { return f.session.folder().markerFile("OstGrdN.Set"); }

    test::SessionFixture f;
    ui::MessageRecorder recorder;
};

}  // namespace

TEST_F(UtilityPanelWindow, StartUpShowsTheListUntilTheMarkerSaysNot) {
    // Limit and amount owed per party: 1000/1000 goes to the at-limit grid, 850 of 1000 to neither
    // grid, 1200.50 of 1000 over, a zero limit owing 10 over, and the party without a ledger row
    // to neither.
    party(301, "AT LIMIT", "1000", "1000");
    party(302, "AT 85 PERCENT", "1000", "850");
    party(303, "OVER LIMIT", "1000", "1200.50");
    party(304, "NO LIMIT", "0", "10");
    party(305, "NO LEDGER", "1000", "");

    ui::StartUp s(f.db(), f.session.folder());
    s.session()->login() = f.session.login();
    s.showMainWindow();
    // The watch answers the start-up list, which opens as a modal dialog during finish().
    ModalWatch watch([](QWidget* modal) {
        auto* form = qobject_cast<ui::Frmshort*>(modal);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), "Outstanding Party Name");
        EXPECT_EQ(form->size(), QSize(627, 533));
        auto* over = form->findChild<QTableWidget*>("GrdOver");
        auto* above = form->findChild<QTableWidget*>("GrdAbove");
        // NO LIMIT (304) comes before OVER LIMIT (303), so the rows are listed by name, not by
        // code.
        EXPECT_EQ(column(over, 0), QStringList({"NO LIMIT", "OVER LIMIT"}));
        // Balances show two decimals and thousands separators, as in 1200.50 becoming "1,200.50".
        EXPECT_EQ(column(over, 3), QStringList({"10.00", "1,200.50"}));
        EXPECT_EQ(column(over, 1), QStringList({"SILIGURI", "SILIGURI"}));
        EXPECT_EQ(column(above, 0), QStringList({"AT LIMIT"}));
        EXPECT_EQ(column(above, 2), QStringList({"1,000.00"}));
        EXPECT_EQ(over->horizontalHeaderItem(0)->text(), "Party Name");
        EXPECT_EQ(over->horizontalHeaderItem(3)->text(), "Out.Balance");
        EXPECT_TRUE(form->overLimitPrintout().contains("Outstandig Over Limit"));
        keepPicture(form, "start-up-over-limit.png");
        // Ticking the box before Exit is what writes the marker.
        form->findChild<QCheckBox*>("ChkShow")->setChecked(true);
        form->findChild<QPushButton*>("CmdExit")->click();
    });
    s.finish();
    EXPECT_EQ(watch.seen, 1);
    // The marker: one empty file in the data folder's Setings/.
    EXPECT_TRUE(QFileInfo::exists(marker()));
    EXPECT_EQ(QFileInfo(marker()).size(), 0);
    // Once the list closes, the Masters menu (M1) is left active.
    EXPECT_EQ(s.mainWindow()->menuBar()->activeAction(),
              s.mainWindow()->entryMenu("M1")->menuAction());

    // With the marker, the next start-up goes straight to the Masters menu.
    ui::StartUp again(f.db(), f.session.folder());
    again.session()->login() = f.session.login();
    again.showMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(again.mainWindow()));
    again.finish();
    QCoreApplication::processEvents();
    // Still one dialog: with the marker present no list opened.
    EXPECT_EQ(watch.seen, 1);
    EXPECT_EQ(again.mainWindow()->menuBar()->activeAction(),
              again.mainWindow()->entryMenu("M1")->menuAction());
}

TEST_F(UtilityPanelWindow, ClosingWithoutTheTickRemovesTheMarker) {
    party(303, "OVER LIMIT", "1000", "1200.50");
    // The list is set as not wanted first; the form shows that state as a ticked box.
    ASSERT_TRUE(app::setOutstandingListWanted(f.session.folder(), false));
    ui::Frmshort form(f.session, "OUTSTAND");
    ASSERT_TRUE(form.hasContent());
    auto* tick = form.findChild<QCheckBox*>("ChkShow");
    EXPECT_TRUE(tick->isChecked());
    tick->setChecked(false);
    form.show();
    // Escape without the tick removes the marker.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(QFileInfo::exists(marker()));
}

TEST_F(UtilityPanelWindow, ANewDatabaseWithoutPartiesEndsAtTheMastersMenu) {
    ui::StartUp s(f.db(), f.session.folder());
    s.session()->login() = f.session.login();
    s.showMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(s.mainWindow()));
    // Rejects any dialog that does open, so a failing run cannot hang on it.
    ModalWatch watch([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    s.finish();
    QCoreApplication::processEvents();
    EXPECT_EQ(watch.seen, 0);
    EXPECT_EQ(s.mainWindow()->menuBar()->activeAction(),
              s.mainWindow()->entryMenu("M1")->menuAction());
}

TEST_F(UtilityPanelWindow, MergingPanelRefusesThenMerges) {
    party(301, "RAM TRADERS", "0", "100");
    party(302, "RAM TRADERS KOLKATA", "0", "50");
    auto w = mainWindow();
    // M608 opens the merge panel without blocking, so it is found by polling.
    w->findChild<QAction*>("M608")->trigger();
    ui::Frmshort* form = panel("MERGING");
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isModal());
    EXPECT_EQ(form->windowTitle(), " Merging Code");
    EXPECT_EQ(form->size(), QSize(531, 245));
    ASSERT_TRUE(test::waitForFocus("TxtFrom"));

    // Code 5 is a fixed account: refused, the focus back in its box, nothing merged.
    test::typeKeys("5");
    // Tab leaves the From box through whichever widget holds focus.
    QTest::keyClick(test::focused(), Qt::Key_Tab);
    ASSERT_TRUE(test::waitForFocus("TxtTo"));
    // Tab after the code fills the label with the account's name.
    test::typeKeys("302\t");
    ASSERT_TRUE(test::waitFor(
        [&] { return form->findChild<QLabel*>("LblTo")->text() == "RAM TRADERS KOLKATA"; }));
    form->findChild<QPushButton*>("CmdOk")->click();
    ASSERT_TRUE(test::waitForMessages(recorder, 1));
    EXPECT_EQ(recorder.messages().last().text, "You Can Not Merge This Code");
    EXPECT_EQ(recorder.messages().last().icon, QMessageBox::Critical);
    EXPECT_EQ(recorder.messages().last().title, " Merging Code");
    EXPECT_TRUE(test::waitForFocus("TxtFrom"));

    auto* from = form->findChild<QLineEdit*>("TxtFrom");
    // Sets the code directly, then Tab to look it up.
    from->setText("301");
    QTest::keyClick(from, Qt::Key_Tab);
    ASSERT_TRUE(test::waitFor(
        [&] { return form->findChild<QLabel*>("LblFrom")->text() == "RAM TRADERS"; }));
    keepPicture(form, "merging-code.png");
    form->findChild<QPushButton*>("CmdOk")->click();
    ASSERT_TRUE(test::waitForMessages(recorder, 2));
    EXPECT_EQ(recorder.messages().last().text, "Completed");
    // Account 301 is merged into 302: its master row and its ledger rows are gone.
    EXPECT_FALSE(f.db().exists("SELECT 1 FROM Acct_Mast WHERE Code_Ac = 301"));
    EXPECT_FALSE(f.db().exists("SELECT 1 FROM Ledr_Data WHERE Code_Ac = 301"));
    // The From box is cleared ready for another merge.
    EXPECT_TRUE(from->text().isEmpty());

    // Esc closes the panel and drops the Utility menu open.
    QPointer<ui::Frmshort> guard(form);
    QTest::keyClick(test::focused(), Qt::Key_Escape);
    EXPECT_TRUE(test::waitFor([&] { return !guard || !guard->isVisible(); }));
    EXPECT_EQ(w->menuBar()->activeAction(), w->entryMenu("M6")->menuAction());
}

TEST_F(UtilityPanelWindow, FunctionTextsAreEditedInPlace) {
    auto w = mainWindow();
    w->findChild<QAction*>("M605")->trigger();
    ui::Frmshort* form = panel("FUNCTION");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), " Function Key");
    auto* grid = form->findChild<QTableWidget*>("GrdFunction");
    ASSERT_GT(grid->rowCount(), 0);
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Function Key");
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), "Description");
    // The key column is fixed and only the description can be edited.
    EXPECT_FALSE(grid->item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(grid->item(0, 2)->flags() & Qt::ItemIsEditable);
    grid->item(0, 2)->setText("HILL");
    // Editing the first row's description writes it at once to the Function row with Fno 3.
    EXPECT_EQ(data::text(f.db().scalar("SELECT FDes FROM Function WHERE Fno = 3")), "HILL");
    form->close();

    // The key plays the new text in a window at once.
    w->findChild<QAction*>("M104")->trigger();
    ASSERT_TRUE(test::waitFor([&] { return w->findChild<QLineEdit*>("Txt_Gard_Code"); }));
    QWidget* garden = w->findChild<QLineEdit*>("Txt_Gard_Code")->parentWidget();
    // Climbs from the code box to its RecordForm so the access key is sent to the form.
    while (garden->parentWidget() && !garden->inherits("quill::ui::RecordForm"))
        garden = garden->parentWidget();
    test::pressAccessKey(garden, Qt::Key_A);
    ASSERT_TRUE(test::waitForFocus("Txt_Gard_Code"));
    // F3 types the text stored for Fno 3 into the focused box.
    QTest::keyClick(test::focused(), Qt::Key_F3);
    EXPECT_EQ(w->findChild<QLineEdit*>("Txt_Gard_Code")->text(), "HILL");
}

TEST_F(UtilityPanelWindow, ReportDateIsStoredOnOk) {
    auto w = mainWindow();
    w->findChild<QAction*>("M609")->trigger();
    ui::Frmshort* form = panel("REPORTDATE");
    ASSERT_NE(form, nullptr);
    auto* date = form->findChild<QDateEdit*>("DtpReport");
    // The box starts from the login's report date set in SetUp.
    EXPECT_EQ(date->date(), QDate(2003, 9, 1));
    EXPECT_EQ(date->displayFormat(), "dd-MM-yyyy");
    date->setDate(QDate(2004, 1, 15));
    form->findChild<QPushButton*>("CmdOk")->click();
    // Ok writes the chosen date back into the session's login.
    EXPECT_EQ(f.session.login().Report_Date, QDate(2004, 1, 15));
}

TEST_F(UtilityPanelWindow, YearEndAsksAndSaysWhatItWrote) {
    // The year-end fixture's company, in place of this one.
    f.db().exec("DELETE FROM Comp_Mast");
    test::yearend::seed(f.db());
    f.session.login().Co_Year = "04-05";
    auto w = mainWindow();
    w->setWindowTitle("HILL TRADERS(04-05)");
    recorder.setAnswer(QMessageBox::Yes);  // sure, and the effective rate
    // Triggered from the event loop so that waitForMessages can poll while the year-end run raises
    // its messages.
    QTimer::singleShot(0, w.get(), [&] { w->findChild<QAction*>("M612")->trigger(); });
    ASSERT_TRUE(test::waitForMessages(recorder, 4));
    // Messages in order: the confirmation, the rate question, the result and a fourth mentioning
    // LOT2.
    EXPECT_EQ(recorder.messages()[0].text, "Are You Sure ?");
    EXPECT_EQ(recorder.messages()[0].title, "Year End Process");
    EXPECT_EQ(recorder.messages()[1].buttons,
              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_TRUE(recorder.messages()[1].text.startsWith("Process With Effective Rate ?\n"));
    const ui::MessageRequest done = recorder.messages()[2];
    EXPECT_EQ(done.title, "HILL TRADERS(04-05)");
    EXPECT_EQ(done.text,
              "Closing Stock and Opening Stock J.V. Created Sucessfully\n Closing Stock : "
              "19105.55");
    EXPECT_TRUE(recorder.messages()[3].text.contains("LOT2"));
    // The run writes exactly two ledger rows with voucher type STCL.
    EXPECT_EQ(data::toInt(f.db().scalar("SELECT COUNT(*) FROM Ledr_Data WHERE Vch = 'STCL'")), 2);

    // The message as the user sees it.
    QMessageBox box(QMessageBox::Information, done.title, done.text, QMessageBox::Ok, w.get());
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    keepPicture(&box, "year-end-message.png");

    // Then it offers the administrator to lock the closed year (answered Yes here).
    ASSERT_TRUE(test::waitForMessages(recorder, 6));
    EXPECT_TRUE(recorder.messages()[4].text.startsWith("Lock The Books Up To 31-03-2004"));
    // The lock question defaults to No, though the recorder answers Yes.
    EXPECT_EQ(recorder.messages()[4].defaultButton, QMessageBox::No);
    EXPECT_EQ(recorder.messages()[5].text, "Books Are Locked Up To 31-03-2004");
    EXPECT_EQ(data::lockDate(f.db(), 1), QDate(2004, 3, 31));
    // A further setLockDate call for company 1 is refused once the books are locked.
    ASSERT_FALSE(data::setLockDate(f.db(), {1, QDate(), "year end run again", true}));

    // Cancel at the rate question writes nothing more.
    recorder.clear();
    // The journal table is emptied so any row written after Cancel would show.
    f.db().exec("DELETE FROM Trnj_Data");
    int asked = 0;
    // Answers Yes to the first question and Cancel to every later one; two questions in all show
    // the run stopped at the rate question.
    ui::Messages::setInterceptor([&](const ui::MessageRequest&) {
        return ++asked == 1 ? QMessageBox::Yes : QMessageBox::Cancel;
    });
    w->findChild<QAction*>("M612")->trigger();
    // Clears the interceptor so later tests get the normal message handling.
    ui::Messages::setInterceptor({});
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(data::toInt(f.db().scalar("SELECT COUNT(*) FROM Trnj_Data")), 0);
}

TEST_F(UtilityPanelWindow, ShowOutstandingMarksAndUnmarksParties) {
    party(301, "ALPHA STORES", "0", "");
    party(302, "ZED TRADERS", "0", "");
    f.db().exec("UPDATE Acct_Mast SET Show_Out = 'Y' WHERE Code_Ac = 302");
    auto w = mainWindow();
    w->findChild<QAction*>("M606")->trigger();
    ui::Frmshort* form = panel("OUTSTANDING");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), " Show Outstanding");
    auto* grid = form->findChild<QTableWidget*>("GrdShow");
    // Only party 302 is marked, so only it is listed.
    EXPECT_EQ(column(grid, 0), QStringList({"ZED TRADERS"}));
    ASSERT_TRUE(test::waitForFocus("txt_Name"));

    // A name that is not marked opens the sales-party lookup; the party chosen is saved.
    QString lookup;
    // Return in the lookup picks its current row and closes it.
    ModalWatch watch([&](QWidget* modal) {
        lookup = modal->objectName();
        auto* list = modal->findChild<QTableView*>("DataGrid1");
        ASSERT_NE(list, nullptr);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
    });
    // A name that is not in the list opens the lookup when Tab leaves the box.
    test::typeKeys("ALP\t");
    auto* name = form->findChild<QLineEdit*>("txt_Name");
    ASSERT_TRUE(test::waitFor([&] { return name->text() == "ALPHA STORES"; }));
    EXPECT_EQ(lookup, "FrmHelp");
    form->findChild<QPushButton*>("CmdSave")->click();
    // The saved party is added at the end, not in name order.
    EXPECT_EQ(column(grid, 0), QStringList({"ZED TRADERS", "ALPHA STORES"}));
    EXPECT_EQ(data::text(f.db().scalar("SELECT Show_Out FROM Acct_Mast WHERE Code_Ac = 301")), "Y");
    EXPECT_TRUE(name->text().isEmpty());

    grid->setCurrentCell(0, 0);
    form->findChild<QPushButton*>("CmdDelete")->click();
    EXPECT_EQ(column(grid, 0), QStringList({"ALPHA STORES"}));
    // Deleting the first row sets that party's Show_Out back to null.
    EXPECT_TRUE(f.db().scalar("SELECT Show_Out FROM Acct_Mast WHERE Code_Ac = 302").isNull());
    form->close();
}

TEST_F(UtilityPanelWindow, DummyGroupListOpensEachAccountAndClosesWhenEmpty) {
    party(301, "UNSORTED PARTY", "0", "");
    // With the group the party helper gives, the list is empty, so the panel has nothing to show.
    EXPECT_FALSE(ui::Frmshort(f.session, "TRBL").hasContent());
    f.db().exec("UPDATE Acct_Mast SET Gr_Code = 999 WHERE Code_Ac = 301");
    QStringList opened;
    test::FormOverride account(
        "FrmAccth", [&](app::Session& s, const ui::FormRequest& r, QWidget* p) -> QWidget* {
            opened << r.mode;
            auto* d = new QDialog(p);
            // The user moves the account to a proper group and saves.
            test::whenModal([&s](QWidget* modal) {
                s.db().exec("UPDATE Acct_Mast SET Gr_Code = 7 WHERE Code_Ac = 301");
                static_cast<QDialog*>(modal)->accept();
            });
            return d;
        });
    ui::Frmshort form(f.session, "TRBL");
    ASSERT_TRUE(form.hasContent());
    auto* grid = form.findChild<QTableWidget*>("GrdDummy");
    EXPECT_EQ(column(grid, 0), QStringList({"UNSORTED PARTY"}));
    EXPECT_EQ(column(grid, 1), QStringList({"301"}));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    grid->setFocus();
    // Return opens the current account for editing by its code.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(opened, QStringList({"EDIT:301"}));
    // After the edit the list is empty again and the panel closes itself.
    EXPECT_TRUE(test::waitFor([&] { return !form.isVisible(); }));
}
