#pragma once

// The administrator's user tools: creating a user with his companies and menu entries,
// changing one's own password, and the rights editor's reading and writing of COMP_RIGHTS and
// Menu_Rights. Passwords follow the sign-in rule (passwords.h): compared without regard to case.

#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

#include "app/users.h"
#include "data/database.h"

namespace quill::app {

// A node of the company tree: one per company code (the first row of a code names it).
struct CompanyNode {
    int Co_Code = 0;
    QString Co_Name;
    QString key() const { return "C" + QString::number(Co_Code); }
};
std::vector<CompanyNode> companyNodes(data::Database& db);

// A node of the menu tree, in Menuid order: an id of 2 characters is a root; one of 4, 6, 8, 10
// or 12 characters hangs under the id of its first 2, 4, 6, 8 or 10 characters; other lengths
// are not shown.
struct MenuNode {
    QString Menuid;
    QString Menu_Name;
    QString parent;  // empty for a root
};
std::vector<MenuNode> menuNodes(data::Database& db);

// Whether a user id is taken (ids are compared as sign-in compares them, without regard to case).
bool userExists(data::Database& db, const QString& usr);

struct NewUser {
    QString usr;
    QString usrName;
    QString password;
    QList<int> companies;  // in tree order
    QStringList menuIds;   // in tree order
};

// Writes the user (uid = highest + 1), his companies and menu entries in one transaction and
// returns the uid. Throws data::Refused ("User Not Blank", "Duplicate User Name").
int createUser(data::Database& db, const NewUser& user);

enum class PasswordCheck { Ok, NoSingleUser, Incorrect };
// The old-password check of a change: the user's row must exist once, and the typed password
// must pass the sign-in rule.
PasswordCheck checkOldPassword(data::Database& db, int uid, const QString& typed);

// Stores the new password's hash after the checks of Save, in their order. Returns the check
// that failed, or Ok when it was stored; `mismatch` when the confirmation differs.
enum class PasswordChange { Stored, NoSingleUser, OldIncorrect, Mismatch };
PasswordChange changePassword(data::Database& db, int uid, const QString& oldPassword,
                              const QString& newPassword, const QString& confirmation);

// The users of the rights editor's list, by user id.
std::vector<UserRecord> listUsers(data::Database& db);

struct UserRights {
    QSet<int> companies;
    QSet<QString> menuIds;
};
UserRights loadRights(data::Database& db, int uid);

// Replaces the user's COMP_RIGHTS and Menu_Rights (coid 1) rows by the given ones, written in
// the order given, each once, in one transaction.
void saveRights(data::Database& db, int uid, const QList<int>& companies,
                const QStringList& menuIds);

}  // namespace quill::app
