#pragma once

#include <QStringList>

namespace quill::data::sql {

const QStringList& tableStatements();
const QStringList& viewNames();       // in drop order (dependants first)
const QStringList& viewStatements();  // in create order

}  // namespace quill::data::sql
