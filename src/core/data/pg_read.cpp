// Database::read on PostgreSQL: the statement runs as a cursor on the connection the Qt
// driver opened and its rows are fetched pg::kReadBatch at a time, so a long list is
// never held whole (the driver takes a whole result before its first row). Between two
// fetches the connection is free: the caller may run other statements for each row. A cursor
// lives in a transaction: a read outside one opens its own for the walk (a UnitOfWork of the
// caller's is meanwhile a savepoint of it) and ends it when the rows are read. Values
// are bound as text, the server inferring their types as it does for the driver's prepared
// statements, and each value is read from the fetched batch as the driver reads it.

#include <libpq-fe.h>

#include <QByteArray>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QUuid>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>

#include "data/database.h"
#include "data/engine_read.h"

namespace quill::data {

namespace {

// Type numbers of the server's built-in types, as the Qt driver tells them apart.
enum : Oid {
    kBool = 16,
    kBytes = 17,
    kInt8 = 20,
    kInt2 = 21,
    kRegProc = 24,
    kInt4 = 23,
    kXid = 28,
    kCid = 29,
    kFloat4 = 700,
    kFloat8 = 701,
    kAbsTime = 702,
    kRelTime = 703,
    kDate = 1082,
    kTime = 1083,
    kTimestamp = 1114,
    kTimestampTz = 1184,
    kTimeTz = 1266,
    kNumeric = 1700,
    kDriverOid = 2278,  // the number the driver takes for an oid
};

// The QVariant type the driver gives a column of the type.
QMetaType::Type variantType(Oid type) {
    switch (type) {
        case kBool:
            return QMetaType::Bool;
        case kInt8:
            return QMetaType::LongLong;
        case kInt2:
        case kInt4:
        case kDriverOid:
        case kRegProc:
        case kXid:
        case kCid:
            return QMetaType::Int;
        case kNumeric:
        case kFloat4:
        case kFloat8:
            return QMetaType::Double;
        case kAbsTime:
        case kRelTime:
        case kDate:
            return QMetaType::QDate;
        case kTime:
        case kTimeTz:
            return QMetaType::QTime;
        case kTimestamp:
        case kTimestampTz:
            return QMetaType::QDateTime;
        case kBytes:
            return QMetaType::QByteArray;
        default:
            return QMetaType::QString;
    }
}

const PGresult* resultOf(const void* batch) { return static_cast<const PGresult*>(batch); }

// "?" placeholders as the server numbers them ($1, $2, ...); quoted texts and names are left
// as they are.
QByteArray numberedPlaceholders(const QString& sql) {
    QString out;
    out.reserve(sql.size() + 16);
    QChar quote;
    int n = 0;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'?') {
            out += u'$' + QString::number(++n);
            continue;
        }
        out += c;
    }
    return out.toUtf8();
}

// A bound value as the text the server reads for it; a null QByteArray for NULL.
QByteArray boundText(const QVariant& v) {
    if (isNullValue(v)) return QByteArray();
    switch (v.typeId()) {
        case QMetaType::Bool:
            return v.toBool() ? "true" : "false";
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = v.toDouble();
            if (std::isnan(d)) return "NaN";
            if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
            return QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
        }
        case QMetaType::QByteArray: {
            const QByteArray bytes = v.toByteArray();
            return "\\x" + bytes.toHex();
        }
        case QMetaType::QDate:
            return v.toDate().toString(Qt::ISODate).toLatin1();
        case QMetaType::QTime:
            return v.toTime().toString(u"hh:mm:ss.zzz").toLatin1();
        case QMetaType::QDateTime:
            return v.toDateTime().toString(Qt::ISODateWithMs).toUtf8();
        default:
            return v.toString().toUtf8();
    }
}

struct ClearResult {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ClearResult>;

}  // namespace

namespace pg {

bool isNull(const void* batch, int row, int column) {
    return PQgetisnull(resultOf(batch), row, column) != 0;
}

QVariant value(const void* batch, int row, int column) {
    const PGresult* r = resultOf(batch);
    const QMetaType::Type type = variantType(PQftype(r, column));
    if (PQgetisnull(r, row, column)) return QVariant(QMetaType(type), nullptr);
    const char* text = PQgetvalue(r, row, column);
    const int size = PQgetlength(r, row, column);
    const QByteArray raw = QByteArray::fromRawData(text, size);
    switch (type) {
        case QMetaType::Bool:
            return QVariant(text[0] == 't');
        case QMetaType::LongLong:
            if (text[0] == '-') return QVariant(raw.toLongLong());
            return QVariant(raw.toULongLong());
        case QMetaType::Int:
            return QVariant(raw.toInt());
        case QMetaType::Double: {
            bool ok = false;
            double d = raw.toDouble(&ok);
            if (!ok) {
                if (qstricmp(text, "Infinity") == 0)
                    d = std::numeric_limits<double>::infinity();
                else if (qstricmp(text, "-Infinity") == 0)
                    d = -std::numeric_limits<double>::infinity();
                else
                    return QVariant();
            }
            return QVariant(d);
        }
        case QMetaType::QDate:
            return QVariant(QDate::fromString(QString::fromLatin1(raw), Qt::ISODate));
        case QMetaType::QTime:
            return QVariant(QTime::fromString(QString::fromLatin1(raw), Qt::ISODate));
        case QMetaType::QDateTime: {
            QString when = QString::fromLatin1(raw);
            if (when.size() < 10) return QVariant(QDateTime());
            when.replace(u' ', u'T');
            const QChar sign = when.size() >= 3 ? when[when.size() - 3] : QChar();
            if (sign == u'-' || sign == u'+') when += QStringLiteral(":00");
            const QDateTime dt = QDateTime::fromString(when, Qt::ISODate);
            return QVariant(dt.isValid() ? dt.toLocalTime() : QDateTime());
        }
        case QMetaType::QByteArray: {
            size_t length = 0;
            unsigned char* bytes =
                PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &length);
            QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(length));
            PQfreemem(bytes);
            return QVariant(out);
        }
        default:
            return QVariant(QString::fromUtf8(text, size));
    }
}

qint64 integer(const void* batch, int row, int column) {
    const PGresult* r = resultOf(batch);
    if (PQgetisnull(r, row, column)) return 0;
    const Oid type = PQftype(r, column);
    if (type == kInt8 || type == kInt2 || type == kInt4 || type == kNumeric) {
        // A whole number read as it is written (a sum of integers is a numeric).
        bool ok = false;
        const qint64 n =
            QByteArray::fromRawData(PQgetvalue(r, row, column), PQgetlength(r, row, column))
                .toLongLong(&ok);
        if (ok) return n;
    }
    return value(batch, row, column).toLongLong();
}

QString text(const void* batch, int row, int column) {
    const PGresult* r = resultOf(batch);
    if (PQgetisnull(r, row, column)) return QString();
    if (variantType(PQftype(r, column)) == QMetaType::QString)
        return QString::fromUtf8(PQgetvalue(r, row, column), PQgetlength(r, row, column));
    return value(batch, row, column).toString();
}

void read(Database& db, qint64& statementsRun,
          const std::function<DbError(const QSqlError&)>& error, const QString& sql,
          const QVariantList& params, const std::function<void(const EngineRow&)>& row) {
    const QVariant h = db.handle().driver()->handle();
    // The driver names the handle's type by the structure behind PGconn.
    if (!h.isValid() ||
        (qstrcmp(h.typeName(), "pg_conn*") != 0 && qstrcmp(h.typeName(), "PGconn*") != 0))
        throw DbError(DbError::Kind::Connection, "The PostgreSQL connection cannot be reached",
                      QString(), sql);
    PGconn* connection = *static_cast<PGconn* const*>(h.constData());
    auto fail = [&](const PGresult* r) {
        const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        const QString message =
            QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(connection)).trimmed();
        return error(QSqlError(QStringLiteral("QPSQL: Unable to read the rows"), message,
                               QSqlError::StatementError,
                               state ? QString::fromLatin1(state) : QString()));
    };
    auto command = [&](const QByteArray& text, ExecStatusType expected) {
        Result r(PQexec(connection, text.constData()));
        if (!r || PQresultStatus(r.get()) != expected) throw fail(r.get());
        return r;
    };

    std::vector<QByteArray> values;
    values.reserve(size_t(params.size()));
    for (const QVariant& v : params) values.push_back(boundText(v));
    std::vector<const char*> pointers;
    for (const QByteArray& v : values) pointers.push_back(v.isNull() ? nullptr : v.constData());

    // A cursor lives in a transaction: the one under way, or the read's own.
    const bool own = db.transactionDepth() == 0;
    if (own) db.begin();
    static std::atomic<qint64> cursors = 0;
    const QByteArray cursor = "quill_read" + QByteArray::number(++cursors);
    try {
        ++statementsRun;
        const QByteArray declare =
            "DECLARE " + cursor + " NO SCROLL CURSOR FOR " + numberedPlaceholders(sql);
        {
            Result r(PQexecParams(connection, declare.constData(), int(pointers.size()), nullptr,
                                  pointers.data(), nullptr, nullptr, 0));
            if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK) throw fail(r.get());
        }
        const qint64 declared = statementsRun;
        const QByteArray fetch =
            "FETCH FORWARD " + QByteArray::number(kReadBatch) + " FROM " + cursor;
        for (;;) {
            const Result batch = command(fetch, PGRES_TUPLES_OK);
            const int n = PQntuples(batch.get());
            EngineRow current;
            current.batch = batch.get();
            for (current.index = 0; current.index < n; ++current.index) row(current);
            if (n < kReadBatch) break;
        }
        if (!own) {
            command("CLOSE " + cursor, PGRES_COMMAND_OK);
        } else if (statementsRun == declared) {
            db.rollback();  // nothing but the read ran in its transaction
        } else {
            db.commit();
        }
    } catch (...) {
        if (own) {
            db.rollback();
        } else {
            // The cursor goes with the transaction if this fails too.
            Result r(PQexec(connection, ("CLOSE " + cursor).constData()));
        }
        throw;
    }
}

}  // namespace pg

}  // namespace quill::data
