#include "data/files.h"

#include <filesystem>
#include <system_error>

namespace quill::data {

bool File_Exists(const QString& path, QString* error) {
    if (error) error->clear();
    if (path.isEmpty()) return false;
    std::error_code ec;
    const auto status = std::filesystem::status(path.toStdString(), ec);
    if (ec) {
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

}  // namespace quill::data
