#include "data/database.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>
#include <QUrlQuery>

#include "data/files.h"

namespace quill::data {

namespace {
QAtomicInt g_connectionCounter;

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
    spec.password = u.password().isEmpty() ? defaultPassword : u.password();
    QUrlQuery q(u);
    if (q.hasQueryItem("host")) spec.host = q.queryItemValue("host");
    if (spec.host.isEmpty()) spec.host = "localhost";
    return spec;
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
        // The file may not be a database at all: reading the schema tells.
        exec("SELECT count(*) FROM sqlite_master");
    } else {
        exec("SET client_min_messages TO WARNING");
    }
}

Database::~Database() {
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
    }
    return DbError(kind, text, code, sql);
}

QSqlQuery Database::exec(const QString& sql, const QVariantList& params) {
    QSqlQuery q(handle());
    q.setForwardOnly(true);
    if (params.isEmpty()) {
        if (!q.exec(sql)) throw makeError(q.lastError(), sql);
        return q;
    }
    if (!q.prepare(sql)) throw makeError(q.lastError(), sql);
    for (int i = 0; i < params.size(); ++i) q.bindValue(i, params[i]);
    if (!q.exec()) throw makeError(q.lastError(), sql);
    return q;
}

int Database::execAffected(const QString& sql, const QVariantList& params) {
    return exec(sql, params).numRowsAffected();
}

QVariant Database::scalar(const QString& sql, const QVariantList& params) {
    QSqlQuery q = exec(sql, params);
    if (!q.next()) return QVariant();
    return q.value(0);
}

std::vector<QSqlRecord> Database::rows(const QString& sql, const QVariantList& params) {
    QSqlQuery q = exec(sql, params);
    std::vector<QSqlRecord> out;
    while (q.next()) out.push_back(q.record());
    return out;
}

bool Database::exists(const QString& sql, const QVariantList& params) {
    QSqlQuery q = exec(sql, params);
    return q.next();
}

void Database::begin() {
    if (m_depth == 0) {
        exec(m_spec.dialect == Dialect::SQLite ? "BEGIN IMMEDIATE" : "BEGIN");
    } else {
        exec(QString("SAVEPOINT quill_sp%1").arg(m_depth));
    }
    ++m_depth;
}

void Database::commit() {
    if (m_depth <= 0) return;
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
