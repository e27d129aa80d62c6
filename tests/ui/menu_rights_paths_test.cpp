// Every window asks for the right of its menu entry, whichever way it is opened: the menu,
// its action, another window (MDIMain::openForm), the window factory itself, a report's
// drill-down, and F2 in the account list.

#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "app/menu_catalogue.h"
#include "app/menu_rights.h"
#include "ledger/posting.h"
#include "reports/report_rows.h"
#include "ui/app/mdi_main.h"
#include "ui/app/window_runner.h"
#include "ui/app_test_support.h"
#include "ui/forms/frm_help.h"
#include "ui/forms/lookup.h"
#include "ui/forms/messages.h"
#include "ui/masters/frm_accth.h"
#include "ui/reports/report_links.h"

using namespace quill;
using quill::reports::RowLink;
using quill::ui::FormRequest;

namespace {

const QString kYear = QStringLiteral("03-04");

struct VoucherWindow {
    QString entry;
    FormRequest request;
    std::optional<RowLink> link;  // the drill-down of a report line, where there is one
};

std::vector<VoucherWindow> voucherWindows() {
    return {
        {"M201", {"FrmSales", "", ""}, RowLink::voucher(ledger::kSales, kYear, 1, "1")},
        {"M202", {"FrmPurchase", "", ""}, RowLink::voucher(ledger::kPurchase, kYear, 1, "1")},
        {"M204", {"FrmBank", "CB", ""}, RowLink::cashBank("B", "C", kYear, 1, "1")},
        {"M205", {"FrmBank", "DB", ""}, RowLink::cashBank("B", "D", kYear, 1, "1")},
        {"M207", {"FrmCash", "CC", ""}, RowLink::cashBank("C", "C", kYear, 1, "1")},
        {"M208", {"FrmCash", "DC", ""}, RowLink::cashBank("C", "D", kYear, 1, "1")},
        {"M210", {"FrmJv", "", ""}, RowLink::voucher(ledger::kJournal, kYear, 1, "1")},
        {"M212", {"FrmConsignmaent", "", ""}, std::nullopt},
        {"M213", {"FrmCon_Status", "", ""}, std::nullopt},
        {"M214", {"FrmStok_Aduj", "", ""}, std::nullopt},
        {"M216", {"FrmPurchasereturn", "", ""}, std::nullopt},
        {"M217", {"FrmSalesreturn", "", ""}, std::nullopt},
        {"M219", {"FrmBankReco", "", ""}, std::nullopt},
    };
}

enum class Path { Menu, MenuAction, OtherWindow, Factory, DrillDown };

const char* pathName(Path p) {
    switch (p) {
        case Path::Menu:
            return "menu";
        case Path::MenuAction:
            return "menu action";
        case Path::OtherWindow:
            return "another window";
        case Path::Factory:
            return "window factory";
        case Path::DrillDown:
            return "report drill-down";
    }
    return "";
}

class MenuRightsPaths : public ::testing::Test {
  protected:
    void SetUp() override {
        f.addCompany(1, "QUILL TRADERS", kYear);
        auto& login = f.session.login();
        login.Co_Code = 1;
        login.Co_Name = "QUILL TRADERS";
        login.Co_Year = kYear;
        login.Op_Date = QDate(2003, 4, 1);
        login.Cl_Date = QDate(2004, 3, 31);
        f.addUser(2, "CLERK", "REPORT CLERK");
        // Only the general ledger: the Reports menu and its General Ledger entry.
        f.grant(2, {"M3", "M310"});
        // Stand-ins for the voucher windows count what is made.
        for (const auto& v : voucherWindows()) {
            const QString name = v.request.formName;
            if (overrides.count(name.toStdString())) continue;
            overrides.emplace(
                name.toStdString(),
                std::make_unique<test::FormOverride>(
                    name,
                    [this, name](app::Session&, const FormRequest& r, QWidget* parent) -> QWidget* {
                        made << name + "/" + r.mode;
                        auto* w = new QWidget(parent);
                        w->setObjectName(name);
                        return w;
                    }));
        }
    }

    void signInAs(int uid, const QString& name) {
        f.session.login().Uid = uid;
        f.session.login().Usr_Name = name;
    }

    // Tries to open the window by the path; false when the path does not apply.
    bool open(ui::MDIMain& main, const VoucherWindow& v, Path path) {
        switch (path) {
            case Path::Menu:
                main.runEntry(v.entry);
                return true;
            case Path::MenuAction:
                main.entryAction(v.entry)->trigger();
                return true;
            case Path::OtherWindow:
                main.openForm(v.request);
                return true;
            case Path::Factory:
                delete ui::createWindow(f.session, v.request, &main);
                return true;
            case Path::DrillDown:
                if (!v.link) return false;
                ui::openReportLink(f.session, nullptr, *v.link);
                return true;
        }
        return false;
    }

    test::SessionFixture f;
    std::map<std::string, std::unique_ptr<test::FormOverride>> overrides;
    QStringList made;
};

}  // namespace

TEST_F(MenuRightsPaths, ALedgerClerkReachesNoVoucherWindowByAnyPath) {
    signInAs(2, "CLERK");
    ui::MDIMain main(f.session);
    main.applyMenuRights();
    ASSERT_TRUE(main.isEntryEnabled("M310"));
    for (const Path path :
         {Path::Menu, Path::MenuAction, Path::OtherWindow, Path::Factory, Path::DrillDown}) {
        for (const auto& v : voucherWindows()) {
            SCOPED_TRACE(std::string(pathName(path)) + " to " + v.entry.toStdString());
            ui::MessageRecorder messages;
            made.clear();
            if (!open(main, v, path)) continue;
            EXPECT_TRUE(made.isEmpty()) << made.join(", ").toStdString();
            EXPECT_TRUE(main.mdiArea()->subWindowList().isEmpty());
            // A path that could be taken says why nothing opens (the disabled menu offers none).
            if (path != Path::Menu && path != Path::MenuAction) {
                const QString caption = app::findMenuEntry(v.entry)->displayCaption();
                EXPECT_EQ(messages.texts(),
                          QStringList{"You have no right to " + caption +
                                      "; ask the administrator to grant it in Menu Rights."});
            }
        }
    }
}

// The same paths open every window for the administrator, and for a clerk granted the entry
// and its menu; an entry granted without its menu stays out of reach.
TEST_F(MenuRightsPaths, TheRightOfTheEntryAndItsMenuOpensIt) {
    signInAs(1, "ADMINISTRATOR");
    {
        ui::MDIMain main(f.session);
        main.applyMenuRights();
        for (const auto& v : voucherWindows()) {
            made.clear();
            open(main, v, Path::Factory);
            EXPECT_EQ(made, QStringList{v.request.formName + "/" + v.request.mode});
            if (v.link) {
                made.clear();
                open(main, v, Path::DrillDown);
                EXPECT_EQ(made, QStringList{v.request.formName + "/" + v.request.mode})
                    << v.entry.toStdString();
            }
        }
    }

    signInAs(2, "CLERK");
    f.grant(2, {"M205"});  // Bank Payment without the Transaction menu
    ui::MessageRecorder messages;
    made.clear();
    delete ui::createWindow(f.session, {"FrmBank", "DB", ""}, nullptr);
    EXPECT_TRUE(made.isEmpty());
    f.grant(2, {"M2"});
    delete ui::createWindow(f.session, {"FrmBank", "DB", ""}, nullptr);
    EXPECT_EQ(made, QStringList{"FrmBank/DB"});
    // The other side of the book is another entry.
    made.clear();
    delete ui::createWindow(f.session, {"FrmBank", "CB", ""}, nullptr);
    EXPECT_TRUE(made.isEmpty());
}

TEST(MenuRightsRules, EachWindowAsksForItsOwnEntry) {
    struct Case {
        QString form, mode;
        QStringList entries;
    };
    const std::vector<Case> cases = {
        {"FrmBank", "CB", {"M204"}},         {"FrmCash", "DC", {"M208"}},
        {"FrmBank", "XX", {"M204", "M205"}},  // a mode no entry sets: any of the window's
        {"FrmTranRep", "LEDR", {"M310"}},    {"FrmAccth", "EDIT:5", {"M101"}},
        {"FrmAccth", "", {"M101"}},          {"Frmshort", "RNB", {"M604"}},
        {"Frmshort", "OUTSTAND", {}},  // the list shown at sign-in
        {"LedgerReposting", "", {"M615"}},   {"NoSuchWindow", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::entriesOpening(c.form, c.mode), c.entries)
            << c.form.toStdString() << " " << c.mode.toStdString();

    const QSet<QString> granted{"M2", "M201", "M3", "M30101"};
    EXPECT_TRUE(app::isEntryReachable(granted, "M201"));
    EXPECT_FALSE(app::isEntryReachable(granted, "M202"));
    EXPECT_FALSE(app::isEntryReachable(granted, "M30101"));  // its sub-menu M301 is not granted
    EXPECT_FALSE(app::isEntryReachable({"M101"}, "M101"));
}

// F2 in the account list adds an account: the account master's right is needed for it.
TEST_F(MenuRightsPaths, F2AddsAnAccountOnlyWithTheAccountMasterRight) {
    f.db().exec(
        "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Ac_Type, City) "
        "VALUES (900, 'HILL ESTATES', 7, 2, 'SILIGURI')");
    const ui::AccountQuickAdd registered = ui::accountQuickAdd();
    int asked = 0;
    ui::setAccountQuickAdd([&asked](QWidget*, app::Session&) {
        ++asked;
        return std::optional<ui::NewAccount>(ui::NewAccount{901, "NEW PARTY"});
    });
    signInAs(2, "CLERK");
    // The quick-add itself asks as well, whoever calls it: no dialog, no account.
    bool dialogShown = false;
    {
        QTimer closer;  // a dialog that did come up is closed, so the test ends either way
        QObject::connect(&closer, &QTimer::timeout, [&dialogShown] {
            if (QWidget* d = QApplication::activeModalWidget()) {
                dialogShown = true;
                d->close();
            }
        });
        closer.start(10);
        EXPECT_FALSE(ui::runAccountQuickAdd(nullptr, f.session));
    }
    EXPECT_FALSE(dialogShown);
    for (const bool withRight : {false, true}) {
        SCOPED_TRACE(withRight ? "with the right" : "without it");
        if (withRight) f.grant(2, {"M1", "M101"});
        ui::MessageRecorder messages;
        ui::FrmHelp d(f.session, "ACCOUNT");
        d.show();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        QTest::keyClick(d.findChild<QTableView*>("DataGrid1"), Qt::Key_F2);
        EXPECT_EQ(d.quickAddRequested(), withRight);
        EXPECT_EQ(d.isVisible(), !withRight);
        EXPECT_EQ(messages.texts(),
                  withRight ? QStringList{}
                            : QStringList{"You have no right to Ledger; ask the administrator to "
                                          "grant it in Menu Rights."});
    }
    EXPECT_EQ(asked, 0);  // the dialog only asks; showHelp runs the quick-add
    ui::setAccountQuickAdd(registered);
}
