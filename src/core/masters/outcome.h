#pragma once

#include <QString>
#include <functional>

#include "data/database.h"
#include "data/refusal.h"

namespace quill::masters {

// Add or Change, as the master windows say it.
enum class Mode { Add, Change };

// How a save or delete ended: the refusal's kind, None when it was done.
using Status = data::Refusal::Kind;

// The result of a master save or delete: a refusal (`message` the exact text the window shows,
// `field` the control to focus, `line`/`column` a refused grid cell) or the code saved.
struct Outcome : data::Refusal {
    qint64 code = 0;  // the code saved
    QString notice;   // done only: warning to show first (the code moved on because it was taken)

    bool ok() const { return !refused(); }

    static Outcome success(qint64 code, const QString& notice = QString());
    static Outcome refuse(Status status, const QString& message, const QString& field = QString());
};

// Texts shared by several masters.
namespace texts {
inline const QString kNotOnProperRecordChange =
    QStringLiteral("Not On Proper Record\nChange Not Possible");
inline const QString kNotOnProperRecordDelete =
    QStringLiteral("Not On Proper Record\nDelete Not Possible");
inline const QString kCannotChangeRecord = QStringLiteral("You Can Not Change This Record");
inline const QString kCannotDeleteRecord = QStringLiteral("You Can Not Delete This Record");
inline const QString kReferencedSomeWhere =
    QStringLiteral("You Can't Change Code Becacuse It Referenced Some Where");
inline const QString kCodeIsEmpty = QStringLiteral("Code Is Empty");
inline const QString kNameIsEmpty = QStringLiteral("Name Is Empty");
inline const QString kDuplicateEntry = QStringLiteral("Duplicate Entry");
inline const QString kInvalidEntry = QStringLiteral("Invalid Entry");
}  // namespace texts

// "Your <subject> is Entered By Other User" CR "Now Your Code is Changed as <code>".
QString renumberNotice(const QString& subject, qint64 code);

// Database refusals of a save: a foreign-key refusal gives `referenced`, a unique or
// not-null refusal `cannotChange`, anything else "You Can't Change Data Error No. : " + number.
Outcome saveFailure(const data::DbError& e, const QString& cannotChange,
                    const QString& referenced = texts::kReferencedSomeWhere);

// Database refusals of a delete: a record still in use gives `refused` (status Referenced);
// anything else number + " " + description (status Failed).
Outcome deleteFailure(const data::DbError& e, const QString& refused);

// Upper-cased, trimmed text as the masters store names.
QString upperTrimmed(const QString& s);

}  // namespace quill::masters
