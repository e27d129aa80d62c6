#pragma once

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "data/client_password.h"
#include "data/row.h"

namespace quill::data {

struct EngineStatements;

enum class Dialect { SQLite, PostgreSQL };

// Where the books live: a SQLite file or a PostgreSQL server.
struct ConnectionSpec {
    Dialect dialect = Dialect::SQLite;
    QString path;  // SQLite file
    QString host;  // PostgreSQL host name or socket folder
    int port = 5432;
    QString database;
    QString user;
    QString password;  // empty: none is sent, and the client library finds its own

    // Accepts a file path, "sqlite:PATH", or "postgresql://user[:password]@host[:port]/db"
    // (also "postgres://", and "?host=/socket/dir" for a local socket). A password missing
    // from the URL is taken from defaultPassword, unless that is the built-in password and the
    // PostgreSQL client's own ways (PGPASSWORD, the password file) give one: then none is sent
    // and the client library uses theirs.
    static ConnectionSpec parse(const QString& url, const QString& defaultPassword = QString());
    QString display() const;  // the target without any password
    // True when the server is reached with the built-in password.
    bool usesBuiltInPassword() const;
};

class DbError : public std::runtime_error {
  public:
    // Locked: a voucher dated on or before the company's lock date (the message is "Books Are
    // Locked Up To dd-mm-yyyy").
    enum class Kind { Other, Unique, ForeignKey, NotNull, Busy, Connection, Locked };
    DbError(Kind kind, const QString& message, const QString& nativeCode = QString(),
            const QString& sql = QString());
    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }
    QString nativeCode() const { return m_nativeCode; }
    QString sql() const { return m_sql; }

  private:
    Kind m_kind;
    QString m_message;
    QString m_nativeCode;
    QString m_sql;
};

// The one connection of a program run. SQL is written with "?" placeholders and every
// value is bound; nothing from outside is ever spliced into the text.
//
// Statements that read or write rows (SELECT, INSERT, UPDATE, DELETE, WITH) are prepared once
// per connection and reused: on PostgreSQL a statement run again is one round trip instead of
// three (prepare, execute, deallocate). Other statements (transaction control, schema changes)
// run as they stand; a schema change empties the statement cache.
class Database {
  public:
    explicit Database(const ConnectionSpec& spec);  // opens; throws DbError
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Dialect dialect() const { return m_spec.dialect; }
    const ConnectionSpec& spec() const { return m_spec; }
    QSqlDatabase handle() const;

    // Runs one statement that returns no rows; throws DbError on failure. Rows are read with
    // rows(), each(), scalar() and exists().
    void exec(const QString& sql, const QVariantList& params = {});
    // Number of rows changed by a statement.
    int execAffected(const QString& sql, const QVariantList& params = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    std::vector<QSqlRecord> rows(const QString& sql, const QVariantList& params = {});
    bool exists(const QString& sql, const QVariantList& params = {});
    // Calls `row` for every row, read by position (q.value(0), ...): for long lists.
    void each(const QString& sql, const QVariantList& params,
              const std::function<void(const QSqlQuery&)>& row);
    // Calls `row` for every row of a long list, read from the engine itself without the
    // driver's copy of every value (row.h); `row` may run other statements. SQLite keeps the
    // statement prepared; PostgreSQL reads through a cursor a batch at a time (pg_read.cpp).
    void read(const QString& sql, const QVariantList& params,
              const std::function<void(const Row&)>& row);

    // Statements prepared and kept by this connection, and statements sent to the database
    // since it opened (for tests and benchmarks).
    int cachedStatements() const { return int(m_statements.size()); }
    qint64 statementsRun() const { return m_statementsRun; }

    // Transactions nest: the outermost is a real transaction, inner ones are savepoints.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return m_depth; }

    bool tableExists(const QString& name);

    // Who the edit log names for what this connection writes (the signed-in user and the
    // workstation); by default the account and host the program runs under.
    void setEditor(const QString& user, const QString& workstation);
    QString editorUser() const { return m_editorUser; }
    QString editorWorkstation() const { return m_editorStation; }
    // The books carry the edit log (schema 11 on): commits seal it.
    bool hasEditLog();

  private:
    struct Statement {
        QSqlQuery query;
        bool reading = false;  // each() is walking its rows
    };

    DbError makeError(const QSqlError& err, const QString& sql) const;
    // The prepared statement of `sql`, executed with `params`; throws DbError.
    std::shared_ptr<Statement> run(const QString& sql, const QVariantList& params);
    // A statement that is not kept (without parameters it is sent as it stands).
    QSqlQuery runOnce(const QString& sql, const QVariantList& params);
    void clearStatements();
    bool forwardOnly() const;

    ConnectionSpec m_spec;
    QString m_name;
    int m_depth = 0;
    QHash<QString, std::shared_ptr<Statement>> m_statements;
    int m_walks = 0;  // each() calls under way: the cache is not emptied meanwhile
    QString m_editorUser;
    QString m_editorStation;
    bool m_editLog = false;  // found once; not looked for again
    qint64 m_statementsRun = 0;
    std::shared_ptr<EngineStatements> m_engine;  // statements read() keeps on SQLite
};

// Commits at end of scope only when commit() was called; otherwise rolls back.
class UnitOfWork {
  public:
    explicit UnitOfWork(Database& db);
    ~UnitOfWork();
    UnitOfWork(const UnitOfWork&) = delete;
    UnitOfWork& operator=(const UnitOfWork&) = delete;
    void commit();

  private:
    Database& m_db;
    bool m_open = true;
};

// Reading helpers for values that come back from either engine.
QDate toDate(const QVariant& v);
QVariant dateValue(const QDate& d);  // a null date binds as SQL NULL
QString text(const QVariant& v);     // NULL reads as ""
qint64 toInt(const QVariant& v);     // NULL reads as 0

}  // namespace quill::data
