#pragma once

#include <QString>
#include <functional>

#include "data/database.h"

namespace quill::masters {

// Add or Change, as the master windows say it.
enum class Mode { Add, Change };

// How a save or delete ended.
enum class Status {
    Ok,
    Invalid,     // a check refused the input: information box, focus `field`
    NotFound,    // Change of a record someone else deleted meanwhile
    Protected,   // a reserved record that cannot be changed or deleted
    Referenced,  // the database refused: the record is still used elsewhere
    Failed,      // any other database error
};

// The result of a master save or delete. `message` is the exact text the window shows.
struct Outcome {
    Status status = Status::Ok;
    QString message;  // empty when Ok
    QString field;    // object name of the control to focus when a check refused
    int row = -1;     // grid row (0-based data row) of a refused grid cell, -1 otherwise
    int column = -1;  // grid column of a refused grid cell
    qint64 code = 0;  // the code saved
    QString notice;   // Ok only: warning to show first (the code moved on because it was taken)

    bool ok() const { return status == Status::Ok; }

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

// Inserts a new record under the first free code from `proposed` on: the code moves on by
// one while `taken` says it exists, and also when the insert meets a unique-key clash
// (another workstation took the code between the look-up and the insert). Runs inside
// the caller's transaction; returns the code used.
qint64 insertUnderFreeCode(data::Database& db, qint64 proposed,
                           const std::function<bool(qint64)>& taken,
                           const std::function<void(qint64)>& insert);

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
