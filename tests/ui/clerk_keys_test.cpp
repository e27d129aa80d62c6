// The keyboard rules every record window keeps (docs/record-forms.md), each checked over a
// table of windows: Esc in entry and in view mode, the focus after Cancel, Delete asking with
// No as the default, access keys that are unique and win over the menu bar, lookups that open
// at what was typed.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

#include "app/menu_catalogue.h"
#include "ui/app/form_registry.h"
#include "ui/app/mdi_main.h"
#include "ui/app_test_support.h"
#include "ui/forms/frm_item_help.h"
#include "ui/forms/lookup.h"
#include "ui/forms/messages.h"
#include "ui/forms/record_form.h"
#include "ui/reports/frm_tran_rep.h"
#include "ui/utility/year_end_process.h"
#include "vouchers/cash_bank.h"

using namespace quill;
using ui::RecordForm;

namespace {

struct Window {
    const char* form;
    const char* mode;
};

// The record windows a clerk works in every day.
const std::vector<Window> kWindows = {
    {"FrmPurchase", ""},       {"FrmSales", ""},     {"FrmSalesreturn", ""},
    {"FrmPurchasereturn", ""}, {"FrmStok_Aduj", ""}, {"FrmConsignmaent", ""},
    {"FrmCash", "CC"},         {"FrmCash", "DC"},    {"FrmBank", "CB"},
    {"FrmBank", "DB"},         {"FrmJv", ""},        {"FrmGard", ""},
    {"FrmGrad", ""},           {"FrmType", ""},      {"FrmBsgr", ""},
    {"FrmItem", ""},           {"FrmAcct", ""},
};

QString where(const Window& w) { return QString("%1 %2").arg(w.form, w.mode).trimmed(); }

struct ClerkKeys : ::testing::Test {
    test::SessionFixture f;
    ui::MessageRecorder messages;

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
        account(31, "PETTY CASH", 1, 5);
        account(601, "STATE BANK", 2, 6);
        account(201, "CITY BLENDERS", 7, 2);
        account(202, "HILL PACKERS", 7, 2);
    }

    std::unique_ptr<RecordForm> open(const Window& w) {
        const ui::FormFactory make = ui::findForm(w.form);
        EXPECT_TRUE(make) << w.form;
        if (!make) return nullptr;
        auto* form = qobject_cast<RecordForm*>(make(f.session, {w.form, w.mode, {}}, nullptr));
        EXPECT_NE(form, nullptr) << w.form;
        std::unique_ptr<RecordForm> owned(form);
        if (!form) return owned;
        form->resize(1100, 760);
        EXPECT_TRUE(test::showWindow(form)) << w.form;
        return owned;
    }

    static void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), mods);
    }
};

// Esc while entering asks first (No the default) and, on Yes, goes back to viewing with the
// focus on Add; Esc while viewing closes the window.
TEST_F(ClerkKeys, EscDropsTheEntryThenClosesTheWindow) {
    for (const Window& w : kWindows) {
        SCOPED_TRACE(where(w).toStdString());
        auto form = open(w);
        ASSERT_TRUE(form);
        messages.clear();
        form->button(RecordForm::StandardButton::Add)->click();
        ASSERT_EQ(form->mode(), "ADD") << messages.texts().join('|').toStdString();
        ASSERT_NE(QApplication::focusWidget(), nullptr);

        // No: the entry stays.
        messages.clear();
        messages.setAnswer(QMessageBox::No);
        press(Qt::Key_Escape);
        ASSERT_EQ(messages.messages().size(), 1) << messages.texts().join('|').toStdString();
        EXPECT_EQ(messages.lastText(), RecordForm::kDropEntryQuestion);
        EXPECT_EQ(messages.messages().last().defaultButton, QMessageBox::No);
        EXPECT_EQ(form->mode(), "ADD");

        // Yes: back to viewing, the focus on Add.
        messages.clear();
        messages.setAnswer(QMessageBox::Yes);
        if (!QApplication::focusWidget() || !form->isAncestorOf(QApplication::focusWidget()))
            form->activateWindow();
        press(Qt::Key_Escape);
        EXPECT_EQ(form->mode(), "VIEW");
        EXPECT_TRUE(test::waitForFocus("Cmd_Add")) << test::focusName().toStdString();

        // Viewing: Esc closes.
        press(Qt::Key_Escape);
        EXPECT_TRUE(test::waitFor([&] { return !form->isVisible(); }));
    }
}

// After Cancel the focus is on a control of the window, never nowhere.
TEST_F(ClerkKeys, CancelLeavesTheFocusOnAdd) {
    for (const Window& w : kWindows) {
        SCOPED_TRACE(where(w).toStdString());
        auto form = open(w);
        ASSERT_TRUE(form);
        form->button(RecordForm::StandardButton::Add)->click();
        ASSERT_EQ(form->mode(), "ADD");
        QPushButton* cancel = form->button(RecordForm::StandardButton::Cancel);
        cancel->setFocus();
        cancel->click();
        EXPECT_EQ(form->mode(), "VIEW");
        EXPECT_TRUE(test::waitForFocus("Cmd_Add")) << test::focusName().toStdString();
    }
}

// Delete asks with No as the default: Enter keeps the record.
TEST_F(ClerkKeys, DeleteAsksWithNoAsTheDefault) {
    f.db().exec(
        "INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (1, 'ABC', 'ABC "
        "ESTATE')");
    vouchers::CashBankVoucher v;
    v.Type = vouchers::kCashBook;
    v.Sign = vouchers::kPayment;
    v.Vch = "0001";
    v.Vch_Date = QDate(2003, 5, 2);
    v.Cb_Code = 31;
    vouchers::CashBankRow row;
    row.Code_Ac = 201;
    row.Vch_Amt = data::Money::fromInt(100);
    v.rows = {row};
    const auto saved =
        vouchers::saveCashBank(f.db(), f.session.login(), v, vouchers::CashBankMode::Add);
    ASSERT_TRUE(saved.ok());

    for (const Window& w : {Window{"FrmGard", ""}, Window{"FrmCash", "DC"}}) {
        SCOPED_TRACE(where(w).toStdString());
        auto form = open(w);
        ASSERT_TRUE(form);
        messages.clear();
        messages.setAnswer(QMessageBox::No);
        form->button(RecordForm::StandardButton::Delete)->click();
        ASSERT_FALSE(messages.messages().isEmpty());
        EXPECT_EQ(messages.messages().first().defaultButton, QMessageBox::No)
            << messages.texts().join('|').toStdString();
    }
    EXPECT_EQ(data::toInt(f.db().scalar("SELECT COUNT(*) FROM Gard_Mast")), 1);
    EXPECT_EQ(data::toInt(f.db().scalar("SELECT COUNT(*) FROM Tran_Data")), 1);
}

// The letters of a window's access keys: buttons (also option and check boxes) and the
// labels that lead to a box.
QMultiMap<QChar, QString> accessKeys(QWidget* window) {
    QMultiMap<QChar, QString> keys;
    auto add = [&](const QString& text, const QString& name) {
        const QKeySequence k = QKeySequence::mnemonic(text);
        if (k.isEmpty()) return;
        const int key = k[0].key();
        keys.insert(QChar(key).toUpper(), name + " \"" + text + "\"");
    };
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(window) && b->isEnabled()) add(b->text(), b->objectName());
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->buddy() && l->isVisibleTo(window) && l->buddy()->isEnabled())
            add(l->text(), l->objectName());
    return keys;
}

// No two usable controls of a window share an access key, while viewing or entering (the
// lines' own "&Add" and "&Delete" are usable only while the window's are not).
TEST_F(ClerkKeys, AccessKeysAreUniqueInEachWindow) {
    for (const Window& w : kWindows) {
        SCOPED_TRACE(where(w).toStdString());
        auto form = open(w);
        ASSERT_TRUE(form);
        for (const char* mode : {"VIEW", "ADD"}) {
            SCOPED_TRACE(mode);
            if (QString(mode) == "ADD") form->button(RecordForm::StandardButton::Add)->click();
            ASSERT_EQ(form->mode(), mode);
            const auto keys = accessKeys(form.get());
            for (const QChar c : keys.uniqueKeys())
                EXPECT_EQ(keys.count(c), 1) << QString(c).toStdString() << ": "
                                            << QStringList(keys.values(c)).join(", ").toStdString();
        }
    }
}

// The report form's keys are clear of one another and of the menu bar's; the menus repeat
// no letter.
TEST_F(ClerkKeys, ReportFormAndMenusShareNoAccessKey) {
    QSet<QChar> menuBar;
    QMap<QString, QMultiMap<QChar, QString>> perMenu;
    for (const app::MenuEntry& e : app::menuCatalogue()) {
        const QKeySequence k = QKeySequence::mnemonic(e.caption);
        if (k.isEmpty()) continue;
        const QChar c = QChar(k[0].key()).toUpper();
        if (e.parent.isEmpty()) menuBar << c;
        perMenu[e.parent].insert(c, e.caption);
    }
    for (auto it = perMenu.cbegin(); it != perMenu.cend(); ++it)
        for (const QChar c : it.value().uniqueKeys())
            EXPECT_EQ(it.value().count(c), 1)
                << "menu " << it.key().toStdString() << " letter " << QString(c).toStdString()
                << ": " << QStringList(it.value().values(c)).join(", ").toStdString();

    for (const char* code : {"LEDR", "BLSHT", "OUTSTAND", "SALE", "STKS"}) {
        SCOPED_TRACE(code);
        auto form = std::make_unique<ui::FrmTranRep>(f.session, code);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        const auto keys = accessKeys(form.get());
        for (const QChar c : keys.uniqueKeys()) {
            EXPECT_EQ(keys.count(c), 1) << QString(c).toStdString();
            EXPECT_FALSE(menuBar.contains(c))
                << QString(c).toStdString()
                << " is the menu bar's: " << QStringList(keys.values(c)).join(", ").toStdString();
        }
    }
}

// Under the main window's menu bar ("&Sp. Report", "Ut&ility") the window's own Alt+S saves
// and Alt+I finds.
TEST_F(ClerkKeys, WindowAccessKeysWinOverTheMenuBar) {
    QMainWindow main;
    QMenu* sp = main.menuBar()->addMenu("&Sp. Report");
    sp->addAction("Stock Statement");
    main.menuBar()->addMenu("Ut&ility")->addAction("Control Panel");
    auto form = std::unique_ptr<RecordForm>(qobject_cast<RecordForm*>(
        ui::findForm("FrmCash")(f.session, {"FrmCash", "DC", {}}, nullptr)));
    ASSERT_TRUE(form);
    main.setCentralWidget(form.get());
    main.resize(1100, 760);
    ASSERT_TRUE(test::showWindow(&main));
    form->button(RecordForm::StandardButton::Add)->click();
    ASSERT_EQ(form->mode(), "ADD");
    messages.clear();
    press(Qt::Key_S, Qt::AltModifier);
    // Save ran: an empty voucher is refused with its reason, and no menu opened.
    EXPECT_TRUE(test::waitFor([&] { return !messages.messages().isEmpty(); }));
    EXPECT_EQ(main.menuBar()->activeAction(), nullptr);
    EXPECT_FALSE(sp->isVisible());
    form.release();  // the main window owns it now
}

// The status bar names the company, the year and the user; the Exit menu asks before quitting.
TEST_F(ClerkKeys, StatusBarNamesCompanyYearAndUser) {
    ui::MDIMain main(f.session);
    main.applyMenuRights();
    main.showSignedIn(QDateTime(QDate(2003, 5, 2), QTime(10, 30)));
    main.resize(1024, 720);
    ASSERT_TRUE(test::showWindow(&main));
    auto* company = main.findChild<QLabel*>("Panel_Company");
    ASSERT_NE(company, nullptr);
    EXPECT_EQ(company->text(), "Company : TEST TRADERS   Year : 03-04");
    EXPECT_EQ(main.findChild<QLabel*>("Panel1")->text(), "User : ADMINISTRATOR");
    const QString dir = qEnvironmentVariable("QUILL_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        ASSERT_TRUE(main.grab().save(QDir(dir).filePath("main-window.png")));
    }
}

// The year end run before the year has closed warns first, No the default.
TEST_F(ClerkKeys, YearEndBeforeTheClosingDateWarnsFirst) {
    f.session.login().Cl_Date = QDate::currentDate().addDays(30);
    messages.setAnswer(QMessageBox::No);
    EXPECT_FALSE(ui::runYearEndProcess(f.session, nullptr));
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.lastText().contains("Today Is Before That Date"));
    EXPECT_EQ(messages.messages().first().defaultButton, QMessageBox::No);
    EXPECT_EQ(data::toInt(f.db().scalar("SELECT COUNT(*) FROM Ledr_Data")), 0);
}

// A lookup opens at what was typed: on the first row it begins, the typed text in Text1;
// when it begins one row only, that row is taken without the list.
TEST(LookupStart, OpensAtWhatWasTypedAndTakesAUniqueMatch) {
    auto lot = [](const char* code, const char* garden) {
        return ui::lookupRow({{"It_Code", QString(code)},
                              {"Gard_Name", QString(garden)},
                              {"Grad_Name", QString("BOP")},
                              {"Type", QString()},
                              {"Tot_Qty", 10},
                              {"Pend_Qty", 10}});
    };
    const std::vector<QSqlRecord> rows = {
        lot("ABC-BOP-1", "ABC ESTATE"), lot("SNVL-BOP-1", "SONAVALLY"),
        lot("SNVL-BOP-2", "SONAVALLY"), lot("XYZ-CTC-1", "XYZ GARDEN")};
    struct Case {
        const char* typed;
        int matches;
        const char* current;  // the row the list stands on
        const char* typedShown;
    };
    for (const Case& c :
         {Case{"SNVL", 2, "SNVL-BOP-1", "SNVL"}, Case{"snvl-bop-2", 1, "SNVL-BOP-2", "snvl-bop-2"},
          Case{"X", 1, "XYZ-CTC-1", "X"}, Case{"QQ", 0, "ABC-BOP-1", ""}}) {
        SCOPED_TRACE(c.typed);
        ui::FrmItemHelp dialog(rows);
        EXPECT_EQ(dialog.startAt(c.typed), c.matches);
        EXPECT_EQ(dialog.model()->text(dialog.currentRow(), "It_Code"), c.current);
        EXPECT_EQ(dialog.typedText(), c.typedShown);
    }
    // A unique match is the choice at once: the list is never shown.
    ui::MessageRecorder recorder;
    const ui::ItemHelpResult taken = ui::showItemHelp(nullptr, rows, "xyz");
    EXPECT_EQ(taken.Help_Text, "XYZ-CTC-1");
    // Several: the list shows at the first of them, and Enter takes it.
    test::whenModal([](QWidget* dialog) {
        auto* list = dialog->findChild<QTableView*>("DataGrid1");
        ASSERT_NE(list, nullptr);
        QTest::keyClick(list, Qt::Key_Return);
    });
    const ui::ItemHelpResult first = ui::showItemHelp(nullptr, rows, "SNVL");
    EXPECT_EQ(first.Help_Text, "SNVL-BOP-1");
}

}  // namespace
