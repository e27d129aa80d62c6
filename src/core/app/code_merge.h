#pragma once

// Merging one account code into another: every row that names the existing code is moved to
// the new code, the opening balances are added together, the existing account is removed and
// the ledger of every company is reposted, all in one transaction.

#include <QString>
#include <optional>

#include "data/database.h"

namespace quill::app {

namespace merge_texts {
inline const QString kEmpty = QStringLiteral("Code IS Not Empty");
inline const QString kReserved = QStringLiteral("You Can Not Merge This Code");
inline const QString kSame = QStringLiteral("You Can Not Merge A Code Into Itself");
inline const QString kUnknown = QStringLiteral("Code Not Found");
inline const QString kDone = QStringLiteral("Completed");
}  // namespace merge_texts

// Codes 1 to 8 are fixed accounts of the chart: they are never merged.
constexpr qint64 kFirstMergeableCode = 9;

struct MergeRefusal {
    QString message;
    bool onExisting = true;  // which code it is about: the existing one or the new one
};

// Checks in order: existing code 0, existing below 9, the same for the new code, the two codes
// equal, either code unknown.
std::optional<MergeRefusal> checkMerge(data::Database& db, qint64 existing, qint64 into);

struct MergeOutcome {
    bool ok = false;
    std::optional<MergeRefusal> refusal;  // a check failed: nothing was done
    QString error;                        // the database failed: nothing was changed
};

MergeOutcome mergeCodes(data::Database& db, qint64 existing, qint64 into);

}  // namespace quill::app
