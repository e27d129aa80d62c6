#pragma once

#include <QString>
#include <utility>

namespace quill::data {

// Why a save or delete of a voucher or master was refused. Nothing was written: the checks
// run before anything is written, and a refusal met while writing rolls the transaction back.
struct Refusal {
    enum class Kind {
        None,        // not refused (a result that carries no refusal)
        Invalid,     // a check refused the input
        Duplicate,   // a number, code or name that must be unique is taken
        NotFound,    // the record is gone (another workstation deleted it meanwhile)
        Protected,   // a reserved record that cannot be changed or deleted
        Referenced,  // the record is still used elsewhere
        Failed,      // the database failed
    };

    Kind kind = Kind::None;
    QString message;  // the exact text the window shows
    // The control to focus: the objectName of a box, or for a grid line the field name of
    // its column ("Pkg", "Rate", ...).
    QString field;
    int line = -1;    // 0-based grid line (or index of a repeated box), -1 for none
    int column = -1;  // grid column, when the refusal knows it

    bool refused() const { return kind != Kind::None; }
    bool fromDatabase() const { return kind == Kind::Failed || kind == Kind::Referenced; }

    static Refusal of(Kind kind, const QString& message, const QString& field = QString(),
                      int line = -1) {
        Refusal r;
        r.kind = kind;
        r.message = message;
        r.field = field;
        r.line = line;
        return r;
    }
    static Refusal invalid(const QString& message, const QString& field = QString(),
                           int line = -1) {
        return of(Kind::Invalid, message, field, line);
    }
};

// Thrown by the checks inside a save and caught where the save returns its result; the
// transaction has rolled back by then.
struct Refused {
    Refusal refusal;
};

[[noreturn]] inline void refuse(Refusal refusal) { throw Refused{std::move(refusal)}; }
[[noreturn]] inline void refuse(const QString& message, const QString& field = QString(),
                                int line = -1) {
    throw Refused{Refusal::invalid(message, field, line)};
}

}  // namespace quill::data
