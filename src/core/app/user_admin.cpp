/*
 * Reads the company and menu trees, creates users, changes passwords and replaces a user's rights.
 * Every password goes through hashPassword and passwordMatches, so it is stored and compared in
 * upper case. Each writing step runs in a data::UnitOfWork and commits only on the success path;
 * otherwise it returns or throws before the commit.
 */
#include "app/user_admin.h"

#include "app/menu_rights.h"
#include "app/passwords.h"
#include "data/refusal.h"

namespace quill::app {

std::vector<CompanyNode> companyNodes(data::Database& db) {
    std::vector<CompanyNode> nodes;
    QSet<int> seen;
    for (const QSqlRecord& r :
         db.rows("SELECT Co_Code, Co_Name FROM Comp_Mast ORDER BY Co_Code, Co_Year")) {
        const int code = int(data::toInt(r.value(0)));
        // Rows come ordered by year within each code, so the name from the earliest year names the
        // node.
        if (seen.contains(code)) continue;
        seen.insert(code);
        nodes.push_back({code, data::text(r.value(1))});
    }
    return nodes;
}

std::vector<MenuNode> menuNodes(data::Database& db) {
    std::vector<MenuNode> nodes;
    QSet<QString> shown;
    for (const QSqlRecord& r : db.rows("SELECT Menuid, Menu_Name FROM MenuMast ORDER BY Menuid")) {
        const QString id = data::text(r.value(0));
        const int length = int(id.size());
        // Odd lengths and lengths outside 2 to 12 are dropped, and so are their children, which
        // then find no shown parent.
        if (length < 2 || length > 12 || length % 2 != 0) continue;
        const QString parent = length == 2 ? QString() : id.left(length - 2);
        // A node whose parent is not shown has nowhere to hang.
        if (!parent.isEmpty() && !shown.contains(parent)) continue;
        shown.insert(id);
        nodes.push_back({id, data::text(r.value(1)), parent});
    }
    return nodes;
}

bool userExists(data::Database& db, const QString& usr) {
    return db.exists("SELECT uid FROM usermast WHERE UPPER(usr) = UPPER(?)", {usr});
}

int createUser(data::Database& db, const NewUser& user) {
    // This is checked before the transaction opens, so a blank id writes nothing.
    if (user.usr.isEmpty()) data::refuse("User Not Blank", "TxtUser");
    data::UnitOfWork work(db);
    if (userExists(db, user.usr))
        data::refuse(
            data::Refusal::of(data::Refusal::Kind::Duplicate, "Duplicate User Name", "TxtUser"));
    // The next uid is one above the highest, and it is read inside the same transaction as the
    // duplicate check.
    const int uid = int(data::toInt(db.scalar("SELECT MAX(uid) FROM usermast"))) + 1;
    db.exec("INSERT INTO usermast (uid, usr, USR_NAME, pwd) VALUES (?, ?, ?, ?)",
            {uid, user.usr, user.usrName, hashPassword(user.password)});
    saveRights(db, uid, user.companies, user.menuIds);
    work.commit();
    return uid;
}

namespace {
std::vector<QSqlRecord> userRows(data::Database& db, int uid) {
    return db.rows("SELECT pwd FROM usermast WHERE uid = ?", {uid});
}
}  // namespace

PasswordCheck checkOldPassword(data::Database& db, int uid, const QString& typed) {
    const auto rows = userRows(db, uid);
    // Both zero rows and a uid present more than once count as no single user.
    if (rows.size() != 1) return PasswordCheck::NoSingleUser;
    return passwordMatches(data::text(rows.front().value(0)), typed) ? PasswordCheck::Ok
                                                                     : PasswordCheck::Incorrect;
}

PasswordChange changePassword(data::Database& db, int uid, const QString& oldPassword,
                              const QString& newPassword, const QString& confirmation) {
    data::UnitOfWork work(db);
    // The old password is checked before the confirmation, so a wrong old password is reported
    // even when the two new ones differ.
    switch (checkOldPassword(db, uid, oldPassword)) {
        case PasswordCheck::NoSingleUser:
            return PasswordChange::NoSingleUser;
        case PasswordCheck::Incorrect:
            return PasswordChange::OldIncorrect;
        case PasswordCheck::Ok:
            break;
    }
    if (newPassword != confirmation) return PasswordChange::Mismatch;
    db.exec("UPDATE usermast SET pwd = ? WHERE uid = ?", {hashPassword(newPassword), uid});
    work.commit();
    return PasswordChange::Stored;
}

std::vector<UserRecord> listUsers(data::Database& db) {
    std::vector<UserRecord> users;
    for (const QSqlRecord& r : db.rows("SELECT uid, usr, USR_NAME FROM usermast ORDER BY usr")) {
        UserRecord u;
        u.uid = int(data::toInt(r.value(0)));
        u.usr = data::text(r.value(1));
        u.usrName = data::text(r.value(2));
        users.push_back(u);
    }
    return users;
}

UserRights loadRights(data::Database& db, int uid) {
    UserRights rights;
    for (const QSqlRecord& r : db.rows("SELECT Co_Code FROM COMP_RIGHTS WHERE uid = ?", {uid}))
        rights.companies.insert(int(data::toInt(r.value(0))));
    rights.menuIds = grantedMenuIds(db, uid);
    return rights;
}

void saveRights(data::Database& db, int uid, const QList<int>& companies,
                const QStringList& menuIds) {
    data::UnitOfWork work(db);
    // Every company row of the user is removed, but only the Menu_Rights rows of kMenuRightsCoid;
    // rows with other coids stay.
    db.exec("DELETE FROM COMP_RIGHTS WHERE uid = ?", {uid});
    QSet<int> written;
    for (int code : companies) {
        // A repeated code is written once, at its first position.
        if (written.contains(code)) continue;
        written.insert(code);
        db.exec("INSERT INTO COMP_RIGHTS (Co_Code, uid, Opn) VALUES (?, ?, 'Y')", {code, uid});
    }
    db.exec("DELETE FROM Menu_Rights WHERE coid = ? AND uid = ?", {kMenuRightsCoid, uid});
    QSet<QString> ids;
    for (const QString& id : menuIds) {
        if (ids.contains(id)) continue;
        ids.insert(id);
        db.exec("INSERT INTO Menu_Rights (Menuid, uid, coid, all_rht) VALUES (?, ?, ?, 'Y')",
                {id, uid, kMenuRightsCoid});
    }
    work.commit();
}

}  // namespace quill::app
