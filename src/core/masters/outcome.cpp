/*
 * Builds the Outcome values the masters return and turns database errors into the refusal text
 * each master window shows, choosing the Status by the error's kind.
 */
#include "masters/outcome.h"

namespace quill::masters {

Outcome Outcome::success(qint64 code, const QString& notice) {
    Outcome o;
    o.code = code;
    o.notice = notice;
    return o;
}

Outcome Outcome::refuse(Status status, const QString& message, const QString& field) {
    Outcome o;
    o.kind = status;
    o.message = message;
    o.field = field;
    return o;
}

// The two parts are joined by a carriage return, so subject "Account" and code 105 give "Your
// Account is Entered By Other User", CR, "Now Your Code is Changed as 105".
QString renumberNotice(const QString& subject, qint64 code) {
    return "Your " + subject + " is Entered By Other User" + "\r" + "Now Your Code is Changed as " +
           QString::number(code);
}

Outcome saveFailure(const data::DbError& e, const QString& cannotChange,
                    const QString& referenced) {
    switch (e.kind()) {
        case data::DbError::Kind::ForeignKey:
            return Outcome::refuse(Status::Referenced, referenced);
        case data::DbError::Kind::Unique:
        case data::DbError::Kind::NotNull:
            return Outcome::refuse(Status::Failed, cannotChange);
        // Any other kind shows the driver's native error number.
        default:
            return Outcome::refuse(Status::Failed,
                                   "You Can't Change Data Error No. : " + e.nativeCode());
    }
}

Outcome deleteFailure(const data::DbError& e, const QString& refused) {
    if (e.kind() == data::DbError::Kind::ForeignKey)
        return Outcome::refuse(Status::Referenced, refused);
    return Outcome::refuse(Status::Failed, e.nativeCode() + " " + e.message());
}

// Trims before upper-casing.
QString upperTrimmed(const QString& s) { return s.trimmed().toUpper(); }

}  // namespace quill::masters
