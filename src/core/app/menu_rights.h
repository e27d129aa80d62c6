#pragma once

#include <QSet>
#include <QString>

#include "app/login_info.h"
#include "data/database.h"

namespace quill::app {

// Fills MenuMast from the menu catalogue when it is empty: one row per entry that is not a
// separator and not the Exit menu, Menu_Name being the caption without "&". Returns the
// number of rows written (0 when the table already had rows).
int seedMenuMast(data::Database& db);

// Menu rights are stored under this company id whatever company is open.
constexpr int kMenuRightsCoid = 1;

// Entries only the administrator may use: Create User and Menu Rights.
bool isAdministratorOnlyEntry(const QString& name);

// Names of the menu entries the signed-in user may use.
//  - the administrator: every entry;
//  - a user without Menu_Rights rows: the Security menu and its entries;
//  - a user with rows: Exit, the Security menu and its entries, separators, and every other
//    entry for which a row is stored.
// Create User and Menu Rights are never enabled for anyone but the administrator.
QSet<QString> enabledMenuEntries(data::Database& db, const LoginInfo& login);

// Whether the entry and every menu above it are among `enabled` (a granted entry under a menu
// that is not granted cannot be reached).
bool isEntryReachable(const QSet<QString>& enabled, const QString& name);

// The menu entries that open the window `formName` in `mode`: those naming both; failing that,
// every entry of the window (a mode no entry sets); the account dialog (FrmAccth) counts as
// the account master. Empty for a window that no entry opens (lookups, the start-up
// outstanding list), which anyone signed in may see.
QStringList entriesOpening(const QString& formName, const QString& mode);

// Whether the signed-in user may open that window, however it is asked for (menu, shortcut,
// a report's drill-down, another window): one of its entries must be reachable. When not,
// `refusal` receives the message to show.
bool mayOpenWindow(data::Database& db, const LoginInfo& login, const QString& formName,
                   const QString& mode, QString* refusal = nullptr);

// Whether the signed-in user may use the entry (it and the menus above it granted).
bool mayUseEntry(data::Database& db, const LoginInfo& login, const QString& name);

// The Menu_Rights rows (menuid) of a user.
QSet<QString> grantedMenuIds(data::Database& db, int uid);

}  // namespace quill::app
