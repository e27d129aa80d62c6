#pragma once

#include <QString>
#include <vector>

namespace quill::app {

// What choosing a menu entry does.
enum class MenuAction {
    Menu,                     // a menu or sub-menu: opens its entries
    Separator,                // a "-" line
    OpenForm,                 // opens the window `formName` with `mode`
    YearEnd,                  // the year-end process (registered as "YearEndProcess")
    LedgerReposting,          // ledger reposting (registered as "LedgerReposting")
    DeleteOutstandingMarker,  // deletes Setings/OstGrdN.Set
    Exit,                     // ends the program at once
    None,                     // nothing happens
};

// One entry of the main window's menu bar.
struct MenuEntry {
    QString name;     // M1, M101, ..., m4 (stored as is in MenuMast and Menu_Rights)
    QString caption;  // with "&" access keys, spaces kept
    QString parent;   // empty for a top-level menu
    MenuAction action = MenuAction::None;
    QString formName;          // window opened (OpenForm) or command run (YearEnd, LedgerReposting)
    QString mode;              // Report_Code, Util_Mode, Comp_Mode, Vch_Sign+Vch_Book, Chg_Pwd
    QString captionAfterOpen;  // set on the window once it is open
    QString shortcut;          // key sequence text, e.g. "F11"
    bool countsStockVoucher = false;  // purchase and consignment: counted while open
    bool setsMenuGroup = false;       // the two report menus: opening sets Menu_Group

    bool isSeparator() const { return action == MenuAction::Separator; }
    bool isMenu() const { return action == MenuAction::Menu; }
    bool isTopLevel() const { return parent.isEmpty(); }
    // Caption with every "&" removed (the MenuMast text).
    QString menuListName() const;
    // Caption as it reads on screen: access-key marks removed, "&&" read as "&", trimmed.
    QString displayCaption() const;
};

// Every entry of the menu bar, in menu order (a parent always precedes its entries).
const std::vector<MenuEntry>& menuCatalogue();

// The entry of that name, or nullptr.
const MenuEntry* findMenuEntry(const QString& name);

// The entries directly under `parent` ("" for the top-level menus), in menu order.
std::vector<const MenuEntry*> menuChildren(const QString& parent);

// Mode texts handed to the cash and bank windows and the user window.
QString voucherMode(const QString& vchSign, const QString& vchBook);  // "C"+"B" -> "CB"
constexpr const char* kChgPwdCreate = "CREATE";
constexpr const char* kChgPwdChange = "CHANGE";

// Window names of the commands that are not windows of their own.
constexpr const char* kYearEndCommand = "YearEndProcess";
constexpr const char* kLedgerRepostingCommand = "LedgerReposting";

// Name of the marker file that suppresses the outstanding list at start-up.
constexpr const char* kOutstandingMarker = "OstGrdN.Set";

}  // namespace quill::app
