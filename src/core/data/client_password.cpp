#include "data/client_password.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "data/database.h"

namespace quill::data {

namespace {

// The socket folder the client library takes for "localhost" in the password file.
const QString kDefaultSocketFolder = QStringLiteral("/var/run/postgresql");

// The fields of one line, with "\" escapes undone; empty when the line has fewer than five.
QStringList fieldsOf(const QString& line) {
    QStringList fields;
    QString field;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == '\\' && i + 1 < line.size()) {
            field += line[++i];
        } else if (c == ':') {
            if (fields.size() == 4) break;  // the password ends at a colon not escaped
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field;
    return fields.size() == 5 ? fields : QStringList();
}

bool matches(const QString& field, const QString& value) { return field == "*" || field == value; }

}  // namespace

QString passwordFilePath() {
    const QString named = qEnvironmentVariable("PGPASSFILE");
    if (!named.isEmpty()) return named;
    return QDir::home().filePath(".pgpass");
}

std::optional<QString> passwordFromFile(const QString& file, const QString& host, int port,
                                        const QString& database, const QString& user) {
    const QFileInfo info(file);
    if (!info.exists() || !info.isFile()) return std::nullopt;
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (info.permissions() & others) return std::nullopt;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QString hostName =
        host.isEmpty() || host == kDefaultSocketFolder ? QStringLiteral("localhost") : host;
    const QString portText = QString::number(port);
    while (!f.atEnd()) {
        QString line = QString::fromUtf8(f.readLine());
        while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
        if (line.isEmpty() || line.startsWith('#')) continue;
        const QStringList fields = fieldsOf(line);
        if (fields.isEmpty()) continue;
        if (matches(fields[0], hostName) && matches(fields[1], portText) &&
            matches(fields[2], database) && matches(fields[3], user))
            return fields[4];
    }
    return std::nullopt;
}

bool clientHasPassword(const ConnectionSpec& spec) {
    if (!qEnvironmentVariable("PGPASSWORD").isEmpty()) return true;
    const auto password =
        passwordFromFile(passwordFilePath(), spec.host, spec.port, spec.database, spec.user);
    return password && !password->isEmpty();
}

}  // namespace quill::data
