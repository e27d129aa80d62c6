#pragma once

#include <QString>

namespace quill::data {

// True when the file (or folder) exists; false when it does not. Any other failure to look
// (no permission on a folder on the way, an I/O error) counts as present, and the reason is
// put into *error when given, so the caller can show it.
bool File_Exists(const QString& path, QString* error = nullptr);

}  // namespace quill::data
