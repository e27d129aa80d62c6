#pragma once

#include <QString>
#include <optional>

#include "data/database.h"

namespace quill::app {

// A row of usermast.
struct UserRecord {
    int uid = 0;
    QString usr;      // the user id typed at sign-in
    QString usrName;  // USR_NAME, the full name
    QString pwd;      // Argon2id hash; empty for an empty password
    QString state;
};

// Adds the administrator (uid 1, "ADMIN", "ADMINISTRATOR", empty password, State "Y") when
// usermast has no row. True when it was added.
bool ensureAdministrator(data::Database& db);

bool hasUsers(data::Database& db);

// The user whose id is `usr` (compared without regard to case, as ids are typed in upper
// case), or nothing.
std::optional<UserRecord> findUser(data::Database& db, const QString& usr);

// Sign-in password rule (see passwordMatches).
bool checkPassword(const UserRecord& user, const QString& typed);

bool hasCompanies(data::Database& db);

// Gives `uid` the right to the first company (lowest Co_Code), unless he has it already.
// True when a COMP_RIGHTS row was written.
bool grantFirstCompany(data::Database& db, int uid);

// One sign-in dialog's attempts: an unknown user does not count; the third refused
// password ends the program.
class SignIn {
  public:
    enum class Result { UnknownUser, Accepted, Refused, TooManyRefusals };
    static constexpr int kMaxRefusals = 3;

    explicit SignIn(data::Database& db) : m_db(db) {}
    Result attempt(const QString& usr, const QString& password);
    int refusals() const { return m_refusals; }
    // The user of the last accepted attempt.
    const std::optional<UserRecord>& user() const { return m_user; }

  private:
    data::Database& m_db;
    int m_refusals = 0;
    std::optional<UserRecord> m_user;
};

}  // namespace quill::app
