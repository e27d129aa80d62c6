/*
 * Answers three questions about a path on disk: whether it is there, whether it is read-only, and
 * which folder above it is the nearest that exists. Each function stands alone and shares no
 * state.
 */
#include "data/files.h"

#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace quill::data {

bool File_Exists(const QString& path, QString* error) {
    if (error) error->clear();
    if (path.isEmpty()) return false;
    std::error_code ec;
    const auto status = std::filesystem::status(path.toStdString(), ec);
    if (ec) {
        // Only a missing path, or a path that runs through something that is not a folder, counts
        // as absent.
        if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory)
            return false;
        if (error)
            *error = QStringLiteral(" Error No. : %1 %2")
                         .arg(ec.value())
                         .arg(QString::fromStdString(ec.message()));
        return true;
    }
    return std::filesystem::exists(status);
}

bool isReadOnly(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return false;
    const auto anyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // isWritable judges the running user, and the mask catches a file that has no write bit for
    // anyone.
    return !info.isWritable() || !(info.permissions() & anyWrite);
}

QString nearestExisting(const QString& path) {
    QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (!QFileInfo::exists(p)) {
        const QString up = QFileInfo(p).absolutePath();
        // At the root, absolutePath gives back the path itself, so the loop stops there even when
        // nothing on the way exists.
        if (up == p) break;
        p = up;
    }
    return p;
}

}  // namespace quill::data
