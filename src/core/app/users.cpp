/*
 * Looks up users for sign-in, seeds the first administrator and the first company right, and
 * counts sign-in attempts. SignIn::attempt goes through findUser and checkPassword, and once a
 * password is accepted it announces the workstation. The refusal count lives in the SignIn object,
 * so it spans one dialog's attempts.
 */
#include "app/users.h"

#include <QSysInfo>

#include "app/login_info.h"
#include "app/passwords.h"
#include "data/exclusive_use.h"

namespace quill::app {

namespace {
UserRecord toUser(const QSqlRecord& r) {
    UserRecord u;
    u.uid = int(data::toInt(r.value("uid")));
    u.usr = data::text(r.value("usr"));
    u.usrName = data::text(r.value("USR_NAME"));
    u.pwd = data::text(r.value("pwd"));
    u.state = data::text(r.value("State"));
    return u;
}
}  // namespace

bool hasUsers(data::Database& db) { return db.exists("SELECT uid FROM usermast"); }

bool ensureAdministrator(data::Database& db) {
    data::UnitOfWork work(db);
    // The check and the insert share one transaction, and when users are present nothing is
    // written.
    if (hasUsers(db)) return false;
    db.exec(
        "INSERT INTO usermast (uid, usr, USR_NAME, pwd, State) VALUES (?, ?, ?, ?, ?)",
        {LoginInfo::kAdministratorUid, "ADMIN", LoginInfo::kAdministratorName, QString(""), "Y"});
    work.commit();
    return true;
}

std::optional<UserRecord> findUser(data::Database& db, const QString& usr) {
    const auto rows = db.rows(
        "SELECT uid, usr, USR_NAME, pwd, State FROM usermast WHERE UPPER(usr) = UPPER(?) "
        "ORDER BY uid",
        {usr});
    if (rows.empty()) return std::nullopt;
    return toUser(rows.front());
}

bool checkPassword(const UserRecord& user, const QString& typed) {
    return passwordMatches(user.pwd, typed);
}

bool hasCompanies(data::Database& db) { return db.exists("SELECT Co_Code FROM Comp_Mast"); }

bool grantFirstCompany(data::Database& db, int uid) {
    data::UnitOfWork work(db);
    const QVariant code = db.scalar("SELECT MIN(Co_Code) FROM Comp_Mast");
    // MIN over an empty Comp_Mast yields a null value, so no right is written.
    if (!code.isValid() || code.isNull()) return false;
    if (db.exists("SELECT uid FROM COMP_RIGHTS WHERE uid = ? AND Co_Code = ?", {uid, code}))
        return false;
    db.exec("INSERT INTO COMP_RIGHTS (uid, Co_Code, Opn) VALUES (?, ?, ?)", {uid, code, "Y"});
    work.commit();
    return true;
}

SignIn::Result SignIn::attempt(const QString& usr, const QString& password) {
    // This is cleared first so that a refused or unknown attempt leaves user() empty.
    m_user.reset();
    const auto user = findUser(m_db, usr);
    if (!user) return Result::UnknownUser;
    if (checkPassword(*user, password)) {
        m_user = user;
        // Other workstations see who is signed in (restore and renumbering wait for them).
        data::announceWorkstation(m_db, user->usr + " on " + QSysInfo::machineHostName());
        return Result::Accepted;
    }
    // Unknown users return above and never count. The third refusal returns TooManyRefusals, and
    // any later refusal keeps returning it.
    ++m_refusals;
    return m_refusals >= kMaxRefusals ? Result::TooManyRefusals : Result::Refused;
}

}  // namespace quill::app
