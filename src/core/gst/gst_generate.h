#pragma once

#include <QString>
#include <vector>

#include "app/login_info.h"
#include "data/database.h"

namespace quill::gst {

// The house's state in generated GST books: West Bengal, where the tea auctions are.
inline const QString kGeneratedHouseState = QStringLiteral("19");

// A well-formed GSTIN of `state` for a made-up PAN numbered `n` (check character worked out).
QString madeUpGstin(const QString& state, qint64 n);

// Puts a generated company year under GST (the house in kGeneratedHouseState with a GSTIN of
// its own) and gives the buyers GST data: of each three, one registered in the house's state,
// one registered in another state, one unregistered (every other one of those in another
// state). Writes in the caller's transaction.
void setUpGeneratedGst(data::Database& db, const app::LoginInfo& login,
                       const std::vector<qint64>& buyers);

}  // namespace quill::gst
