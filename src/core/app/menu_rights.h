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

// The Menu_Rights rows (menuid) of a user.
QSet<QString> grantedMenuIds(data::Database& db, int uid);

}  // namespace quill::app
