#pragma once

#include <QString>
#include <optional>

namespace quill::data {

struct ConnectionSpec;

// The password a PostgreSQL URL without one has always opened the server with; stored settings
// rely on it, so it stays the default.
inline constexpr const char* kBuiltInPassword = "PLOVERS";

// The PostgreSQL client's own ways to a password, read by the rules the client library (libpq)
// reads them when the program sends none: the PGPASSWORD environment variable, else the
// password file (PGPASSFILE, else ~/.pgpass).
bool clientHasPassword(const ConnectionSpec& spec);

// The password file the client library reads: PGPASSFILE, else ~/.pgpass.
QString passwordFilePath();

// The password of the first line of a password file that matches the server, port, database
// and user ("host:port:database:user:password", "*" matching anything, "\" escaping ":" and
// "\"). None when the file is missing, is not a plain file, may be read or written by others
// than its owner (the client library passes over such a file), or holds no matching line.
// A socket folder matches the host "localhost" when it is the default one.
std::optional<QString> passwordFromFile(const QString& file, const QString& host, int port,
                                        const QString& database, const QString& user);

}  // namespace quill::data
