#pragma once

#include <QString>

namespace quill::data {

// True when the file (or folder) exists; false when it does not. Any other failure to look
// (no permission on a folder on the way, an I/O error) counts as present, and the reason is
// put into *error when given, so the caller can show it.
bool File_Exists(const QString& path, QString* error = nullptr);

// True when the file or folder exists and its owner made it read-only: no write permission for
// anyone (chmod a-w), or none for the user running the program.
bool isReadOnly(const QString& path);

// The path itself, or the nearest folder above it that exists.
QString nearestExisting(const QString& path);

}  // namespace quill::data
