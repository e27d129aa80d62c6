// Rows read straight from SQLite (Database::read): the statement is prepared on the
// connection the Qt driver opened, values are bound as the driver binds them, and each value
// is read from the engine's row only when it is asked for. PostgreSQL's walk is pg_read.cpp.

#include <sqlite3.h>

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QSqlDriver>
#include <QUuid>

#include "data/database.h"
#include "data/engine_read.h"

namespace quill::data {

namespace {

// Row keeps only a void pointer, and for engine reads it points at an EngineRow, so this casts it
// back.
const EngineRow& engineRow(void* row) { return *static_cast<const EngineRow*>(row); }
// On SQLite the EngineRow's statement is the sqlite3_stmt being stepped, so every column read sees
// the row the statement stands on now.
sqlite3_stmt* statementOf(void* row) {
    return static_cast<sqlite3_stmt*>(engineRow(row).statement);
}

// Statements read() keeps, like Database keeps the driver's.
constexpr int kEngineStatementLimit = 100;

// Owns one prepared statement and finalizes it when the last shared_ptr goes, so a read holding
// its own copy keeps the statement alive even if the cache is cleared meanwhile.
struct EngineStatement {
    sqlite3_stmt* stmt = nullptr;
    bool reading = false;  // a read() is walking its rows
    ~EngineStatement() { sqlite3_finalize(stmt); }
};

// The length is in bytes, two per UTF-16 unit ("abc" binds 6 bytes), and SQLITE_TRANSIENT makes
// SQLite copy the text, since the buffer belongs to a temporary QString.
int bindText(sqlite3_stmt* stmt, int i, const QString& text) {
    return sqlite3_bind_text16(stmt, i, text.utf16(), int(text.size() * sizeof(QChar)),
                               SQLITE_TRANSIENT);
}

// One value bound as the Qt SQLite driver binds it.
int bindValue(sqlite3_stmt* stmt, int i, const QVariant& v) {
    // Checked before the type, so a null QString, an invalid QDate or a null QUuid binds as SQL
    // NULL rather than as text.
    if (isNullValue(v)) return sqlite3_bind_null(stmt, i);
    switch (v.typeId()) {
        case QMetaType::QByteArray: {
            const QByteArray bytes = v.toByteArray();
            return sqlite3_bind_blob(stmt, i, bytes.constData(), int(bytes.size()),
                                     SQLITE_TRANSIENT);
        }
        case QMetaType::Int:
        case QMetaType::Bool:
            return sqlite3_bind_int(stmt, i, v.toInt());
        case QMetaType::Double:
            return sqlite3_bind_double(stmt, i, v.toDouble());
        // UInt goes through int64 so that a value above INT_MAX, such as 4000000000, keeps its
        // value.
        case QMetaType::UInt:
        case QMetaType::LongLong:
            return sqlite3_bind_int64(stmt, i, v.toLongLong());
        case QMetaType::QDateTime:
            return bindText(stmt, i, v.toDateTime().toString(Qt::ISODateWithMs));
        case QMetaType::QTime:
            return bindText(stmt, i, v.toTime().toString(u"hh:mm:ss.zzz"));
        // QDate, QString, QUuid and every other type bind as the text toString gives.
        default:
            return bindText(stmt, i, v.toString());
    }
}

}  // namespace

// Wider than QVariant::isNull: it also counts a held null QString or QByteArray and an invalid
// date, time or datetime, but an empty non-null QString is not null.
bool isNullValue(const QVariant& v) {
    if (v.isNull()) return true;
    switch (v.typeId()) {
        case QMetaType::QString:
            return static_cast<const QString*>(v.constData())->isNull();
        case QMetaType::QByteArray:
            return static_cast<const QByteArray*>(v.constData())->isNull();
        case QMetaType::QDate:
            return !v.toDate().isValid();
        case QMetaType::QTime:
            return !v.toTime().isValid();
        case QMetaType::QDateTime:
            return !v.toDateTime().isValid();
        case QMetaType::QUuid:
            return v.toUuid().isNull();
        default:
            return false;
    }
}

// Per-Database cache of prepared statements keyed by the exact SQL text, all on the one sqlite3
// connection taken from the Qt driver.
struct EngineStatements {
    sqlite3* connection = nullptr;
    QHash<QString, std::shared_ptr<EngineStatement>> kept;
};

// m_query is tested first because it is the only source set for a driver walk; otherwise a
// non-null batch means PostgreSQL and a null one means SQLite.
bool Row::isNull(int column) const {
    if (m_query) return m_query->value(column).isNull();
    if (const EngineRow& e = engineRow(m_engineRow); e.batch)
        return pg::isNull(e.batch, e.index, column);
    return sqlite3_column_type(statementOf(m_engineRow), column) == SQLITE_NULL;
}

QVariant Row::value(int column) const {
    if (m_query) return m_query->value(column);
    if (const EngineRow& e = engineRow(m_engineRow); e.batch)
        return pg::value(e.batch, e.index, column);
    sqlite3_stmt* stmt = statementOf(m_engineRow);
    // The type is that of the current row, so these reads are meaningful only inside the row
    // callback, while the statement stands on that row.
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_NULL:
            return QVariant();
        case SQLITE_INTEGER:
            return QVariant(qint64(sqlite3_column_int64(stmt, column)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(stmt, column));
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, column)),
                              sqlite3_column_bytes(stmt, column));
        // Only SQLITE_TEXT reaches here, and text() handles it directly, so value() and text()
        // never call each other in a loop.
        default:
            return text(column);
    }
}

qint64 Row::integer(int column) const {
    if (m_query) return toInt(m_query->value(column));
    if (const EngineRow& e = engineRow(m_engineRow); e.batch)
        return pg::integer(e.batch, e.index, column);
    sqlite3_stmt* stmt = statementOf(m_engineRow);
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_NULL:
            return 0;
        case SQLITE_INTEGER:
            return sqlite3_column_int64(stmt, column);
        default:
            // Floats and text go through the QVariant conversion, so text that is not a number
            // reads as 0.
            return value(column).toLongLong();
    }
}

QString Row::text(int column) const {
    if (m_query) return data::text(m_query->value(column));
    if (const EngineRow& e = engineRow(m_engineRow); e.batch)
        return pg::text(e.batch, e.index, column);
    sqlite3_stmt* stmt = statementOf(m_engineRow);
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_NULL:
            return QString();
        case SQLITE_TEXT: {
            const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
            // Reading with the byte count keeps text intact past an embedded NUL.
            return QString::fromUtf8(utf8, sqlite3_column_bytes(stmt, column));
        }
        default:
            return value(column).toString();
    }
}

Money Row::money(int column) const {
    return isNull(column) ? Money() : Money::fromRaw(integer(column));
}

void Database::read(const QString& sql, const QVariantList& params,
                    const std::function<void(const Row&)>& row) {
    // With too many values for one server statement, the driver's walk via each() is used, which
    // fetches the whole result.
    if (m_spec.dialect != Dialect::SQLite && params.size() > pg::kMostValues) {
        // More values than the server takes bound to one statement: the driver's walk, which
        // writes them into the statement it executes, and takes the whole result.
        each(sql, params, [&](const QSqlQuery& q) { row(Row(&q)); });
        return;
    }
    if (m_spec.dialect != Dialect::SQLite) {
        pg::read(
            *this, m_statementsRun, [&](const QSqlError& e) { return makeError(e, sql); }, sql,
            params, [&](const EngineRow& e) { row(Row(const_cast<EngineRow*>(&e))); });
        return;
    }
    // The connection is taken from the driver once; any handle whose type is not "sqlite3*" is
    // reported as a Connection error.
    if (!m_engine) {
        const QVariant h = handle().driver()->handle();
        if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
            throw DbError(DbError::Kind::Connection, "The SQLite connection cannot be reached",
                          QString(), sql);
        m_engine = std::make_shared<EngineStatements>();
        m_engine->connection = *static_cast<sqlite3* const*>(h.constData());
    }
    // A local copy keeps the cache alive for this walk even if m_engine is replaced during a
    // callback.
    const std::shared_ptr<EngineStatements> engine = m_engine;  // kept while the rows are read
    sqlite3* connection = engine->connection;
    auto fail = [&](int code) {
        const QString text = QString::fromUtf8(sqlite3_errmsg(connection));
        const int extended = sqlite3_extended_errcode(connection);
        // Only the low byte is the primary code, so extended codes of SQLITE_BUSY or SQLITE_LOCKED
        // also count as Busy.
        const bool busy = (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
        return DbError(busy ? DbError::Kind::Busy : DbError::Kind::Other, text,
                       QString::number(extended), sql);
    };

    std::shared_ptr<EngineStatement> s = engine->kept.value(sql);
    // A statement already being walked cannot be stepped again without spoiling the outer walk, so
    // a nested read of the same SQL prepares a fresh one.
    if (!s || s->reading) {
        const bool keep = !s;  // a statement read again inside its own walk is not kept
        // The whole cache is emptied at the limit, but only when no transaction depth and no walk
        // is open, so it can grow past 100 meanwhile.
        if (keep && engine->kept.size() >= kEngineStatementLimit && m_depth == 0 && m_walks == 0)
            engine->kept.clear();
        s = std::make_shared<EngineStatement>();
        const QByteArray text = sql.toUtf8();
        const int rc = sqlite3_prepare_v3(connection, text.constData(), int(text.size()),
                                          keep ? SQLITE_PREPARE_PERSISTENT : 0, &s->stmt, nullptr);
        if (rc != SQLITE_OK) throw fail(rc);
        if (keep) engine->kept.insert(sql, s);
    }
    sqlite3_stmt* stmt = s->stmt;
    ++m_statementsRun;
    // Counted before binding, so a rejected parameter count is still counted: SQL with two "?" and
    // one value throws here.
    if (sqlite3_bind_parameter_count(stmt) != params.size())
        throw DbError(DbError::Kind::Other, "Parameter count mismatch", QString(), sql);
    for (int i = 0; i < params.size(); ++i)
        if (const int rc = bindValue(stmt, i + 1, params[i]); rc != SQLITE_OK) {
            // Reset before throwing so the kept statement is not left mid-use for its next read.
            sqlite3_reset(stmt);
            throw fail(rc);
        }

    s->reading = true;
    ++m_walks;
    // Undoes the flag and walk count, then resets and clears bindings so the kept statement
    // carries no values into its next use.
    auto done = [&] {
        --m_walks;
        s->reading = false;
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    };
    try {
        // One EngineRow and one Row serve the whole walk; the Row reads lazily, so its values
        // follow each step and mean nothing after the callback returns.
        EngineRow standing;
        standing.statement = stmt;
        const Row current(static_cast<void*>(&standing));
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) row(current);
        if (rc != SQLITE_DONE) throw fail(rc);
    } catch (...) {
        done();
        throw;
    }
    done();
}

}  // namespace quill::data
