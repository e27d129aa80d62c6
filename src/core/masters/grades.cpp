/*
 * Reads and writes the Grad_Mast grade master: listing, lookup, checks as each box is left,
 * saving, and deleting. The grade code and name accept only ASCII letters, space, parentheses and
 * hyphen; CSV import uses the same test through isGradeText. Only the grade code must be unique,
 * compared upper case against other rows. Adding takes the caller's code or proposes one, and it
 * returns a notice when a different free number had to be used.
 */
#include "masters/grades.h"

#include "data/numbering.h"

namespace quill::masters {

namespace {

Grade fromRecord(const QSqlRecord& r) {
    return Grade{data::toInt(r.value("Code_Grad")), data::text(r.value("Grad_Code")),
                 data::text(r.value("Grad_Name"))};
}

// Only Grad_Code is unique; two grades may share a name. The own code is left out of the check.
bool codeTaken(data::Database& db, qint64 code, const QString& gradeCode) {
    return db.exists("SELECT 1 FROM Grad_Mast WHERE UPPER(Grad_Code) = ? AND Code_Grad <> ?",
                     {upperTrimmed(gradeCode), code});
}

}  // namespace

// ASCII letters only, so digits and accented letters are refused.
bool isGradeCharacter(QChar c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ' || c == '(' || c == ')' ||
           c == '-';
}

// An empty text passes, so callers check for blanks first.
bool isGradeText(const QString& text) {
    for (QChar c : text)
        if (!isGradeCharacter(c)) return false;
    return true;
}

std::vector<Grade> listGrades(data::Database& db) {
    std::vector<Grade> out;
    for (const auto& r :
         db.rows("SELECT Code_Grad, Grad_Code, Grad_Name FROM Grad_Mast ORDER BY Code_Grad"))
        out.push_back(fromRecord(r));
    return out;
}

std::optional<Grade> findGrade(data::Database& db, qint64 code) {
    const auto rows = db.rows(
        "SELECT Code_Grad, Grad_Code, Grad_Name FROM Grad_Mast WHERE Code_Grad = ?", {code});
    if (rows.empty()) return std::nullopt;
    return fromRecord(rows.front());
}

std::optional<Grade> findGradeByCode(data::Database& db, const QString& gradeCode) {
    const auto rows =
        db.rows("SELECT Code_Grad, Grad_Code, Grad_Name FROM Grad_Mast WHERE Grad_Code = ?",
                {upperTrimmed(gradeCode)});
    if (rows.empty()) return std::nullopt;
    return fromRecord(rows.front());
}

// The starting number for a new grade, from Max_code over Code_Grad.
qint64 proposeGradeCode(data::Database& db) {
    return data::Max_code(db, "SELECT MAX(Code_Grad) FROM Grad_Mast");
}

Outcome checkGradeCode(data::Database& db, qint64 code, const QString& gradeCode) {
    if (gradeCode.trimmed().isEmpty())
        return Outcome::refuse(Status::Invalid, grade_texts::kCodeBlank);
    if (codeTaken(db, code, gradeCode))
        return Outcome::refuse(Status::Invalid, texts::kDuplicateEntry);
    return Outcome::success(code);
}

Outcome checkGradeName(const QString& name) {
    if (name.trimmed().isEmpty()) return Outcome::refuse(Status::Invalid, grade_texts::kNameBlank);
    // No code is involved, so success carries 0.
    return Outcome::success(0);
}

Outcome saveGrade(data::Database& db, Mode mode, const Grade& grade) {
    const QString gradeCode = upperTrimmed(grade.Grad_Code);
    const QString name = upperTrimmed(grade.Grad_Name);
    // Stops at the first empty value, code before name; a second empty value is not reported.
    if (gradeCode.isEmpty()) return Outcome::refuse(Status::Invalid, texts::kCodeIsEmpty);
    if (name.isEmpty()) return Outcome::refuse(Status::Invalid, texts::kNameIsEmpty);
    // Length and characters are checked after upperTrimmed.
    if (gradeCode.size() > kGradeCodeMax || name.size() > kGradeNameMax ||
        !isGradeText(gradeCode) || !isGradeText(name))
        return Outcome::refuse(Status::Invalid, texts::kInvalidEntry);
    try {
        data::UnitOfWork work(db);
        if (mode == Mode::Change && !findGrade(db, grade.Code_Grad))
            return Outcome::refuse(Status::NotFound, grade_texts::kNotFound);
        if (codeTaken(db, mode == Mode::Add ? 0 : grade.Code_Grad, gradeCode))
            return Outcome::refuse(Status::Invalid, texts::kDuplicateEntry);
        qint64 code = grade.Code_Grad;
        QString notice;
        if (mode == Mode::Add) {
            // A positive code from the caller is tried first. If that number is taken,
            // insertUnderFreeNumber may store the grade under another number.
            const qint64 proposed = grade.Code_Grad > 0 ? grade.Code_Grad : proposeGradeCode(db);
            code = data::insertUnderFreeNumber(
                db, proposed,
                [&](qint64 c) {
                    return db.exists("SELECT 1 FROM Grad_Mast WHERE Code_Grad = ?", {c});
                },
                [&](qint64 c) {
                    db.exec(
                        "INSERT INTO Grad_Mast (Code_Grad, Grad_Code, Grad_Name) VALUES (?, ?, ?)",
                        {c, gradeCode, name});
                });
            // The notice tells the user the grade was stored under a different code from the one
            // proposed.
            if (code != proposed) notice = renumberNotice(grade_texts::kRenumberSubject, code);
        } else if (db.execAffected(
                       "UPDATE Grad_Mast SET Grad_Code = ?, Grad_Name = ? WHERE Code_Grad = ?",
                       {gradeCode, name, code}) == 0) {
            // No row was updated, so the grade vanished after the lookup above.
            return Outcome::refuse(Status::NotFound, grade_texts::kNotFound);
        }
        work.commit();
        return Outcome::success(code, notice);
    } catch (const data::DbError& e) {
        return saveFailure(e, grade_texts::kCannotChange);
    }
}

// No deleted row means not found. A database refusal becomes the grade's delete text.
Outcome deleteGrade(data::Database& db, qint64 code) {
    try {
        data::UnitOfWork work(db);
        if (db.execAffected("DELETE FROM Grad_Mast WHERE Code_Grad = ?", {code}) == 0)
            return Outcome::refuse(Status::NotFound, texts::kNotOnProperRecordDelete);
        work.commit();
        return Outcome::success(code);
    } catch (const data::DbError& e) {
        return deleteFailure(e, grade_texts::kDeleteRefused);
    }
}

}  // namespace quill::masters
