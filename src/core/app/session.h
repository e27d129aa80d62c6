#pragma once

#include "app/login_info.h"
#include "data/database.h"
#include "data/paths.h"

namespace quill::app {

// What a program run holds: the one connection, the data folder and who is signed in.
class Session {
  public:
    Session(data::Database& db, const data::DataFolder& folder) : m_db(db), m_folder(folder) {}

    data::Database& db() const { return m_db; }
    const data::DataFolder& folder() const { return m_folder; }
    LoginInfo& login() { return m_login; }
    const LoginInfo& login() const { return m_login; }

  private:
    data::Database& m_db;
    data::DataFolder m_folder;
    LoginInfo m_login;
};

}  // namespace quill::app
