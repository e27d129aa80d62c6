/*
 * Checks the fixed menu catalogue and the MenuMast table that is seeded from it. The first tests
 * walk the catalogue in order, look entries up by name and compare captions, form names, modes,
 * shortcuts and flags. The MenuMast tests run on each engine through the EngineTest fixture and
 * count rows after seedMenuMast. Seeding fills only an empty table. A schema upgrade from version
 * 9 puts report entries missing from an already filled list back. Names are case sensitive: "m4"
 * exists while "M4" does not.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "app/menu_catalogue.h"
#include "app/menu_rights.h"
#include "data/schema.h"
#include "support/test_database.h"

using namespace quill;
using quill::app::MenuAction;

namespace {

// Adds each comparison's bool as 0 or 1, giving the number of catalogue entries that carry the
// action.
int count(MenuAction action) {
    int n = 0;
    for (const auto& e : app::menuCatalogue()) n += e.action == action;
    return n;
}

}  // namespace

// The catalogue holds 135 entries, 13 of them separators. Names never repeat, and each parent
// appears before any child, so the list can build the menus top-down in one pass.
TEST(AppMenuCatalogue, HoldsEveryEntryOnceInMenuOrder) {
    const auto& all = app::menuCatalogue();
    EXPECT_EQ(all.size(), 135u);
    QSet<QString> seen;
    for (const auto& e : all) {
        EXPECT_FALSE(seen.contains(e.name)) << e.name.toStdString();
        // A parent is listed before its entries.
        if (!e.parent.isEmpty()) {
            EXPECT_TRUE(seen.contains(e.parent)) << e.name.toStdString();
        }
        seen.insert(e.name);
    }
    QStringList top;
    // An empty parent name asks for the top-level menus. Children come back in catalogue order,
    // not sorted by name, which is why M107 sits between M103 and M104.
    for (const auto* e : app::menuChildren("")) top << e->name;
    EXPECT_EQ(top, QStringList({"M1", "M2", "M3", "m4", "M5", "M6", "M7", "M8"}));
    QStringList masters;
    for (const auto* e : app::menuChildren("M1")) masters << e->name;
    EXPECT_EQ(masters, QStringList({"M101", "M102", "M103", "M107", "M104", "M105", "M106"}));
    EXPECT_EQ(count(MenuAction::Separator), 13);
}

// Every case is an OpenForm entry. Captions keep their trailing and doubled spaces and their
// ampersands exactly as stored, because list names and display captions are derived from them.
TEST(AppMenuCatalogue, KeepsCaptionsAndActions) {
    struct Case {
        const char* name;
        const char* caption;
        const char* parent;
        const char* form;
        const char* mode;
        const char* after;
    };
    const Case cases[] = {
        {"M101", "&Ledger ", "M1", "FrmAcct", "", ""},
        {"M105", "G&rade  Master", "M1", "FrmGrad", "", ""},
        {"M205", "Bank &Payment", "M2", "FrmBank", "DB", ""},
        {"M207", "Cash &Receipt", "M2", "FrmCash", "CC", ""},
        {"M212", "C&onsignment", "M2", "FrmConsignmaent", "", ""},
        {"M30106", "&Account Master", "M301", "FrmTranRep", "PARTY", ""},
        {"M321", "Multiple Ledger", "M3", "FrmMLedger", "", ""},
        {"M40403", "Cash  Receipt", "M404", "FrmTranRep", "BOOKLIST3", ""},
        {"M40602", "&Profit && Loss ", "M406", "FrmTranRep", "PANDL", ""},
        {"M416", "'F' FormRep&ort", "m4", "FrmTranRep", "FFORM", ""},
        {"M501", "Create &User", "M5", "Frm_User", "CREATE", ""},
        {"M502", "Change &Password", "M5", "Frm_User", "CHANGE", ""},
        {"M506", "Create &Year", "M5", "frmcomp", "YEAR", ""},
        {"M507", "&Menu Rights", "M5", "frmComprights", "", ""},
        {"M601", "Con&trol Panel", "M6", "Frmshort", "CP", "Control Panel"},
        {"M604", "&Renumbering", "M6", "Frmshort", "RNB", " Renumbering"},
        {"M607", "S&chedule", "M6", "Frmshort", "SCHEDULE", ""},
        {"M610", "&Depriciation", "M6", "FrmTranRep", "DEPRICIATION", ""},
        {"M701", "&About Corvell", "M7", "AboutUS", "", ""},
    };
    for (const auto& c : cases) {
        const auto* e = app::findMenuEntry(c.name);
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_EQ(e->caption, c.caption) << c.name;
        EXPECT_EQ(e->parent, c.parent) << c.name;
        EXPECT_EQ(e->action, MenuAction::OpenForm) << c.name;
        EXPECT_EQ(e->formName, c.form) << c.name;
        EXPECT_EQ(e->mode, c.mode) << c.name;
        EXPECT_EQ(e->captionAfterOpen, c.after) << c.name;
    }
    // Single entries beside the table check the shortcut, the stock-voucher and menu-group flags,
    // and the actions other than OpenForm, down to M703 with no action at all.
    EXPECT_EQ(app::findMenuEntry("M609")->shortcut, "F11");
    EXPECT_TRUE(app::findMenuEntry("M202")->countsStockVoucher);
    EXPECT_TRUE(app::findMenuEntry("M212")->countsStockVoucher);
    EXPECT_FALSE(app::findMenuEntry("M201")->countsStockVoucher);
    EXPECT_TRUE(app::findMenuEntry("M3")->setsMenuGroup);
    EXPECT_TRUE(app::findMenuEntry("m4")->setsMenuGroup);
    EXPECT_EQ(app::findMenuEntry("M4"), nullptr);
    EXPECT_EQ(app::findMenuEntry("M612")->action, MenuAction::YearEnd);
    EXPECT_EQ(app::findMenuEntry("M613")->action, MenuAction::DeleteOutstandingMarker);
    EXPECT_EQ(app::findMenuEntry("M615")->action, MenuAction::LedgerReposting);
    EXPECT_EQ(app::findMenuEntry("M703")->action, MenuAction::None);
    EXPECT_EQ(app::findMenuEntry("M8")->action, MenuAction::Exit);
}

// menuListName drops every ampersand but keeps the spaces, so "&Profit && Loss " gives "Profit
// Loss ". displayCaption turns the doubled ampersand into one and loses the trailing space, giving
// "Profit & Loss". Inner double spaces, as in "Grade  Master", stay in both.
TEST(AppMenuCatalogue, CaptionTexts) {
    const auto* pl = app::findMenuEntry("M40602");
    EXPECT_EQ(pl->menuListName(), "Profit  Loss ");
    EXPECT_EQ(pl->displayCaption(), "Profit & Loss");
    EXPECT_EQ(app::findMenuEntry("M501")->menuListName(), "Create User");
    EXPECT_EQ(app::findMenuEntry("M105")->displayCaption(), "Grade  Master");
}

// Parameterised fixture; QUILL_ON_BOTH_ENGINES below runs each TEST_P once per engine, each time
// on a MenuMast that starts empty.
class AppMenuMast : public test::EngineTest {};

TEST_P(AppMenuMast, SeedsOneRowPerEntryOnce) {
    ASSERT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM MenuMast")), 0);
    // Seeding yields 121 rows, fewer than the catalogue's 135 entries. The checks below show that
    // no row is named '-', none has an id starting with M8, M107 and M418 are absent, and no
    // stored name keeps an ampersand.
    EXPECT_EQ(app::seedMenuMast(db()), 121);
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM MenuMast")), 121);
    // A second start adds nothing.
    EXPECT_EQ(app::seedMenuMast(db()), 0);
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM MenuMast")), 121);

    EXPECT_FALSE(db().exists("SELECT Menuid FROM MenuMast WHERE Menu_Name = '-'"));
    EXPECT_FALSE(db().exists("SELECT Menuid FROM MenuMast WHERE Menuid LIKE 'M8%'"));
    EXPECT_FALSE(db().exists("SELECT Menuid FROM MenuMast WHERE Menu_Name LIKE '%&%'"));
    EXPECT_FALSE(db().exists("SELECT Menuid FROM MenuMast WHERE Menuid IN ('M107', 'M418')"));

    struct Case {
        const char* id;
        const char* name;
    };
    for (const Case& c :
         {Case{"M1", "Masters"}, Case{"M101", "Ledger "}, Case{"M105", "Grade  Master"},
          Case{"m4", "Sp. Report"}, Case{"M40602", "Profit  Loss "}, Case{"M501", "Create User"},
          Case{"M5", "Security"}, Case{"M705", "Help"}}) {
        // In each sampled row only Menuid and Menu_Name vary; Tag, Seq, No, Obj and Seq_No hold
        // the same fixed values everywhere.
        const auto rows = db().rows(
            "SELECT Menu_Name, Tag, Seq, No, Obj, Seq_No FROM MenuMast WHERE Menuid = ?", {c.id});
        ASSERT_EQ(rows.size(), 1u) << c.id;
        const auto& r = rows.front();
        EXPECT_EQ(data::text(r.value(0)), c.name) << c.id;
        EXPECT_EQ(data::text(r.value(1)), "bv");
        EXPECT_EQ(data::text(r.value(2)), "wer");
        EXPECT_EQ(data::toInt(r.value(3)), 1);
        EXPECT_EQ(data::text(r.value(4)), "we");
        EXPECT_EQ(data::toInt(r.value(5)), 1);
    }
}

// One existing row is enough for seedMenuMast to leave the table as it is and insert nothing.
TEST_P(AppMenuMast, LeavesAFilledListAlone) {
    db().exec("INSERT INTO MenuMast (Menuid, Menu_Name) VALUES ('M1', 'Masters')");
    EXPECT_EQ(app::seedMenuMast(db()), 0);
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM MenuMast")), 1);
}

// Books whose list was filled by an earlier program gain the entries added since, on upgrade.
TEST_P(AppMenuMast, AnUpgradeAddsTheLaterReportsToAFilledList) {
    app::seedMenuMast(db());
    db().exec(
        "DELETE FROM MenuMast WHERE Menuid IN ('M322', 'M323', 'M219', 'M324', 'M325', 'M326', "
        "'M616', 'M617')");
    // Setting Schema_Info back to version 9 makes ensureSchema treat the books as older ones. Its
    // result must be 9, and each deleted entry must come back carrying its catalogue menuListName,
    // restoring the count of 121.
    db().exec("UPDATE Schema_Info SET Version = 9");
    EXPECT_EQ(data::ensureSchema(db()), 9);
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM MenuMast")), 121);
    EXPECT_EQ(data::text(db().scalar("SELECT Menu_Name FROM MenuMast WHERE Menuid = 'M323'")),
              app::findMenuEntry("M323")->menuListName());
    EXPECT_EQ(data::text(db().scalar("SELECT Menu_Name FROM MenuMast WHERE Menuid = 'M322'")),
              app::findMenuEntry("M322")->menuListName());
    for (const char* id : {"M219", "M324", "M325", "M326", "M616", "M617"})
        EXPECT_EQ(data::text(db().scalar("SELECT Menu_Name FROM MenuMast WHERE Menuid = ?",
                                         {QString(id)})),
                  app::findMenuEntry(id)->menuListName());
}

QUILL_ON_BOTH_ENGINES(AppMenuMast);
