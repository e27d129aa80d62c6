#include "data/database.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSysInfo>
#include <QUrl>
#include <QUrlQuery>

#include "data/client_password.h"
#include "data/edit_log.h"
#include "data/files.h"

namespace quill::data {

namespace {
QAtomicInt g_connectionCounter;

const QString kLockedText = QStringLiteral("Books Are Locked Up To");

// Statements kept per connection before the cache is emptied (only between transactions).
constexpr int kStatementLimit = 400;

enum class StatementKind { Read, Write, SchemaChange, Other };

StatementKind kindOf(const QString& sql) {
    int i = 0;
    while (i < sql.size() && sql[i].isSpace()) ++i;
    int end = i;
    while (end < sql.size() && sql[end].isLetter()) ++end;
    const QString word = sql.mid(i, end - i).toUpper();
    if (word == "SELECT" || word == "WITH") return StatementKind::Read;
    if (word == "INSERT" || word == "UPDATE" || word == "DELETE") return StatementKind::Write;
    if (word == "CREATE" || word == "DROP" || word == "ALTER") return StatementKind::SchemaChange;
    return StatementKind::Other;
}

bool isPostgresUrl(const QString& url) {
    return url.startsWith("postgresql://", Qt::CaseInsensitive) ||
           url.startsWith("postgres://", Qt::CaseInsensitive);
}
}  // namespace

ConnectionSpec ConnectionSpec::parse(const QString& url, const QString& defaultPassword) {
    ConnectionSpec spec;
    if (!isPostgresUrl(url)) {
        spec.dialect = Dialect::SQLite;
        spec.path = url.startsWith("sqlite:", Qt::CaseInsensitive) ? url.mid(7) : url;
        if (spec.path.startsWith("//")) spec.path = spec.path.mid(2);
        return spec;
    }
    spec.dialect = Dialect::PostgreSQL;
    QUrl u(url);
    spec.host = u.host();
    spec.port = u.port(5432);
    spec.database = u.path().mid(1);
    spec.user = u.userName();
    QUrlQuery q(u);
    if (q.hasQueryItem("host")) spec.host = q.queryItemValue("host");
    if (spec.host.isEmpty()) spec.host = "localhost";
    if (!u.password().isEmpty())
        spec.password = u.password();
    else if (defaultPassword != QLatin1String(kBuiltInPassword) || !clientHasPassword(spec))
        spec.password = defaultPassword;
    return spec;
}

bool ConnectionSpec::usesBuiltInPassword() const {
    return dialect == Dialect::PostgreSQL && password == QLatin1String(kBuiltInPassword);
}

QString ConnectionSpec::display() const {
    if (dialect == Dialect::SQLite) return path;
    return QString("postgresql://%1@%2:%3/%4").arg(user, host).arg(port).arg(database);
}

DbError::DbError(Kind kind, const QString& message, const QString& nativeCode, const QString& sql)
    : std::runtime_error(message.toStdString()),
      m_kind(kind),
      m_message(message),
      m_nativeCode(nativeCode),
      m_sql(sql) {}

Database::Database(const ConnectionSpec& spec) : m_spec(spec) {
    m_name = QString("quill-%1").arg(g_connectionCounter.fetchAndAddRelaxed(1));
    const bool sqlite = spec.dialect == Dialect::SQLite;
    const QString driver = sqlite ? "QSQLITE" : "QPSQL";
    if (!QSqlDatabase::isDriverAvailable(driver))
        throw DbError(DbError::Kind::Connection,
                      QString("The database driver %1 is not installed").arg(driver));
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, m_name);
    if (sqlite) {
        auto refuse = [&](const QString& why) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            throw DbError(DbError::Kind::Connection, why);
        };
        // The file and the folder beside it (WAL mode writes there) must be writable; a
        // read-only one is said by its path and left as its owner made it.
        const QFileInfo info(spec.path);
        const QString folder = info.absolutePath();
        if (!info.exists()) {
            if (isReadOnly(folder))
                refuse(QString("Cannot create the database file %1: the folder %2 is read-only")
                           .arg(spec.path, folder));
            // Create the file readable by its owner only before SQLite opens it.
            QFile f(spec.path);
            if (!f.open(QIODevice::WriteOnly))
                refuse(QString("Cannot create the database file %1: %2")
                           .arg(spec.path, f.errorString()));
            f.close();
            QFile::setPermissions(spec.path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        } else if (isReadOnly(spec.path)) {
            refuse(QString("The database file %1 is read-only").arg(spec.path));
        } else if (isReadOnly(folder)) {
            refuse(QString("The folder %1 of the database file %2 is read-only")
                       .arg(folder, info.fileName()));
        }
        db.setDatabaseName(spec.path);
        db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=10000");
    } else {
        db.setHostName(spec.host);
        db.setPort(spec.port);
        db.setDatabaseName(spec.database);
        db.setUserName(spec.user);
        db.setPassword(spec.password);
        db.setConnectOptions("connect_timeout=10");
    }
    if (!db.open()) {
        QString why = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw DbError(DbError::Kind::Connection,
                      QString("Cannot open the database %1: %2").arg(spec.display(), why));
    }
    if (sqlite) {
        exec("PRAGMA foreign_keys = ON");
        exec("PRAGMA journal_mode = WAL");
        exec("PRAGMA synchronous = NORMAL");
        // Big books: keep up to 64 MB of the file in memory (the default is 2 MB).
        exec("PRAGMA cache_size = -65536");
        // The file may not be a database at all: reading the schema tells.
        scalar("SELECT count(*) FROM sqlite_master");
    }
    QString account = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    if (account.isEmpty()) account = QDir::home().dirName();
    setEditor(account, QSysInfo::machineHostName());
    if (!sqlite) {
        exec("SET client_min_messages TO WARNING");
        // The reports' statements read many rows once: compiling them (JIT, from server 11
        // on) costs more than it saves.
        if (toInt(scalar("SELECT current_setting('server_version_num')::int")) >= 110000)
            exec("SET jit = off");
    }
}

Database::~Database() {
    clearStatements();
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen()) {
            if (m_depth > 0) {
                QSqlQuery q(db);
                q.exec("ROLLBACK");
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase Database::handle() const { return QSqlDatabase::database(m_name, false); }

DbError Database::makeError(const QSqlError& err, const QString& sql) const {
    const QString code = err.nativeErrorCode();
    const QString text = err.databaseText().isEmpty() ? err.text() : err.databaseText();
    DbError::Kind kind = DbError::Kind::Other;
    if (m_spec.dialect == Dialect::PostgreSQL) {
        if (code == "23505")
            kind = DbError::Kind::Unique;
        else if (code == "23503")
            kind = DbError::Kind::ForeignKey;
        else if (code == "23502")
            kind = DbError::Kind::NotNull;
        else if (code == "40P01" || code == "55P03" || code == "40001")
            kind = DbError::Kind::Busy;
        else if (text.contains(kLockedText))
            kind = DbError::Kind::Locked;
    } else {
        // SQLite extended result codes: 2067 unique, 1555 primary key, 787 foreign key,
        // 1299 not null, 5 busy, 6 locked; the plain text is checked as well.
        if (code == "2067" || code == "1555" || text.contains("UNIQUE constraint"))
            kind = DbError::Kind::Unique;
        else if (code == "787" || text.contains("FOREIGN KEY constraint"))
            kind = DbError::Kind::ForeignKey;
        else if (code == "1299" || text.contains("NOT NULL constraint"))
            kind = DbError::Kind::NotNull;
        else if (code == "5" || code == "6" || text.contains("database is locked"))
            kind = DbError::Kind::Busy;
        else if (text.contains(kLockedText))
            kind = DbError::Kind::Locked;
    }
    if (kind == DbError::Kind::Locked) {
        // Only the refusal itself: "Books Are Locked Up To dd-mm-yyyy".
        const QString from = text.mid(text.indexOf(kLockedText));
        return DbError(kind, from.left(kLockedText.size() + 11).trimmed(), code, sql);
    }
    return DbError(kind, text, code, sql);
}

void Database::clearStatements() {
    if (m_walks > 0) return;
    m_statements.clear();
    m_engine.reset();
}

std::shared_ptr<Database::Statement> Database::run(const QString& sql, const QVariantList& params) {
    std::shared_ptr<Statement> s = m_statements.value(sql);
    if (!s || s->reading) {
        const bool keep = !s;  // a statement run again inside its own walk is not kept
        if (keep && m_statements.size() >= kStatementLimit && m_depth == 0) clearStatements();
        s = std::make_shared<Statement>();
        s->query = QSqlQuery(handle());
        s->query.setForwardOnly(forwardOnly());
        if (!s->query.prepare(sql)) throw makeError(s->query.lastError(), sql);
        if (keep) m_statements.insert(sql, s);
    }
    QSqlQuery& q = s->query;
    ++m_statementsRun;
    for (int i = 0; i < params.size(); ++i) q.bindValue(i, params[i]);
    if (!q.exec()) {
        const QSqlError error = q.lastError();
        q.finish();
        throw makeError(error, sql);
    }
    return s;
}

// SQLite steps through the rows as they are read. The PostgreSQL driver would stream a
// forward-only query row by row and drop the rest when another statement runs meanwhile, so
// there a query takes its rows whole and a walk may run other statements.
bool Database::forwardOnly() const { return m_spec.dialect == Dialect::SQLite; }

QSqlQuery Database::runOnce(const QString& sql, const QVariantList& params) {
    QSqlQuery q(handle());
    q.setForwardOnly(forwardOnly());
    ++m_statementsRun;
    if (params.isEmpty()) {
        if (!q.exec(sql)) throw makeError(q.lastError(), sql);
        return q;
    }
    if (!q.prepare(sql)) throw makeError(q.lastError(), sql);
    for (int i = 0; i < params.size(); ++i) q.bindValue(i, params[i]);
    if (!q.exec()) throw makeError(q.lastError(), sql);
    return q;
}

void Database::exec(const QString& sql, const QVariantList& params) {
    switch (kindOf(sql)) {
        case StatementKind::Write:
        case StatementKind::Read:
            run(sql, params)->query.finish();
            return;
        case StatementKind::SchemaChange:
            runOnce(sql, params);
            clearStatements();
            return;
        default:
            runOnce(sql, params);
    }
}

int Database::execAffected(const QString& sql, const QVariantList& params) {
    if (kindOf(sql) == StatementKind::SchemaChange || kindOf(sql) == StatementKind::Other)
        return runOnce(sql, params).numRowsAffected();
    const auto s = run(sql, params);
    const int n = s->query.numRowsAffected();
    s->query.finish();
    return n;
}

QVariant Database::scalar(const QString& sql, const QVariantList& params) {
    const auto s = run(sql, params);
    QVariant v = s->query.next() ? s->query.value(0) : QVariant();
    s->query.finish();
    return v;
}

std::vector<QSqlRecord> Database::rows(const QString& sql, const QVariantList& params) {
    const auto s = run(sql, params);
    std::vector<QSqlRecord> out;
    while (s->query.next()) out.push_back(s->query.record());
    s->query.finish();
    return out;
}

bool Database::exists(const QString& sql, const QVariantList& params) {
    const auto s = run(sql, params);
    const bool found = s->query.next();
    s->query.finish();
    return found;
}

void Database::each(const QString& sql, const QVariantList& params,
                    const std::function<void(const QSqlQuery&)>& row) {
    const auto s = run(sql, params);
    s->reading = true;
    ++m_walks;
    auto done = [&] {
        --m_walks;
        s->reading = false;
        s->query.finish();
    };
    try {
        while (s->query.next()) row(s->query);
    } catch (...) {
        done();
        throw;
    }
    done();
}

void Database::begin() {
    if (m_depth == 0) {
        // Made outside the transaction, so that a rollback keeps them (data/edit_log.cpp).
        if (m_spec.dialect == Dialect::SQLite && hasEditLog()) stageEditLog(*this);
        exec(m_spec.dialect == Dialect::SQLite ? "BEGIN IMMEDIATE" : "BEGIN");
        // SQLite has no session settings: the log triggers read the writer from Log_Who,
        // which only the one writing transaction of the file may hold (cleared at commit).
        if (m_spec.dialect == Dialect::SQLite && hasEditLog()) {
            try {
                exec("UPDATE Log_Who SET User_Name = ?, Workstation = ? WHERE Id = 1",
                     {m_editorUser, m_editorStation});
            } catch (...) {
                QSqlQuery q(handle());
                q.exec("ROLLBACK");
                throw;
            }
        }
    } else {
        exec(QString("SAVEPOINT quill_sp%1").arg(m_depth));
    }
    ++m_depth;
}

void Database::commit() {
    if (m_depth <= 0) return;
    if (m_depth == 1 && hasEditLog()) {
        // The rows the triggers wrote are sealed in the transaction that wrote them.
        try {
            sealEditLog(*this);
            if (m_spec.dialect == Dialect::SQLite)
                exec("UPDATE Log_Who SET User_Name = NULL, Workstation = NULL WHERE Id = 1");
        } catch (...) {
            rollback();
            throw;
        }
    }
    --m_depth;
    if (m_depth == 0) {
        try {
            exec("COMMIT");
        } catch (...) {
            QSqlQuery q(handle());
            q.exec("ROLLBACK");
            throw;
        }
    } else {
        exec(QString("RELEASE SAVEPOINT quill_sp%1").arg(m_depth));
    }
}

void Database::rollback() {
    if (m_depth <= 0) return;
    --m_depth;
    QSqlQuery q(handle());
    if (m_depth == 0) {
        q.exec("ROLLBACK");
    } else {
        q.exec(QString("ROLLBACK TO SAVEPOINT quill_sp%1").arg(m_depth));
        q.exec(QString("RELEASE SAVEPOINT quill_sp%1").arg(m_depth));
    }
}

bool Database::tableExists(const QString& name) {
    if (m_spec.dialect == Dialect::SQLite)
        return exists(
            "SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND lower(name) = lower(?)",
            {name});
    return exists(
        "SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() AND "
        "table_name = lower(?)",
        {name});
}

void Database::setEditor(const QString& user, const QString& workstation) {
    m_editorUser = user.left(60);
    m_editorStation = workstation.left(100);
    if (m_spec.dialect == Dialect::PostgreSQL)
        // quill.stage: the log triggers keep this session's new rows in a temporary table and
        // the database seals them into Edit_Log at commit (data/edit_log.cpp).
        exec(
            "SELECT set_config('quill.user', ?, false), set_config('quill.station', ?, false), "
            "set_config('quill.stage', 'on', false)",
            {m_editorUser, m_editorStation});
}

bool Database::hasEditLog() {
    if (!m_editLog) m_editLog = tableExists("Log_Seal");
    return m_editLog;
}

UnitOfWork::UnitOfWork(Database& db) : m_db(db) { m_db.begin(); }

UnitOfWork::~UnitOfWork() {
    if (m_open) m_db.rollback();
}

void UnitOfWork::commit() {
    if (!m_open) return;
    m_open = false;
    m_db.commit();
}

QDate toDate(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QDate();
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    const QString s = v.toString();
    return QDate::fromString(s.left(10), Qt::ISODate);
}

QVariant dateValue(const QDate& d) {
    if (!d.isValid()) return QVariant(QMetaType::fromType<QString>());
    return d.toString(Qt::ISODate);
}

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

qint64 toInt(const QVariant& v) { return v.isNull() ? 0 : v.toLongLong(); }

}  // namespace quill::data
