#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "app/login_info.h"
#include "data/database.h"

namespace quill::vouchers {

// One voucher of an import file of kind "consignment" or "account_sale", saved through the
// consignment core inside the file's transaction. Returns why it was refused (empty when it was
// stored) and adds its lines to `report`.
QString importConsignmentVoucher(data::Database& db, const app::LoginInfo& login,
                                 const QJsonObject& voucher, QStringList& report);

}  // namespace quill::vouchers
