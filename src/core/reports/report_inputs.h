#pragma once

#include <QString>
#include <optional>

#include "data/database.h"

namespace quill::reports {

// A code chosen in one of the report form's boxes, with its name.
struct NamedCode {
    qint64 code = 0;
    QString name;
};

// The account of that exact name (names are kept upper case; the text is trimmed).
std::optional<NamedCode> accountByName(data::Database& db, const QString& name);
std::optional<NamedCode> accountByCode(data::Database& db, qint64 code);
// The account type of that exact name (Acct_Type.Tr_Name).
std::optional<NamedCode> accountTypeByName(data::Database& db, const QString& name);

}  // namespace quill::reports
