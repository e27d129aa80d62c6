#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "data/database.h"
#include "masters/outcome.h"

namespace quill::masters {

// Grad_Mast: a grade. Code up to 8 characters, unique; code and name upper case and made
// only of letters, space, "(", ")" and "-".
struct Grade {
    qint64 Code_Grad = 0;
    QString Grad_Code;
    QString Grad_Name;
};

constexpr int kGradeCodeMax = 8;
constexpr int kGradeNameMax = 50;

namespace grade_texts {
inline const QString kCaption = QStringLiteral("Grade Master");
inline const QString kCodeBlank = QStringLiteral("Grade Code Blank Not Valid");
inline const QString kNameBlank = QStringLiteral("Grade Name Blank Not Valid");
inline const QString kNotFound = QStringLiteral("Your Grade Group Code Is Not Found");
inline const QString kRenumberSubject = QStringLiteral("Grade Group Code");
inline const QString kDeleteRefused = QStringLiteral("You can not Delete This Record..........");
inline const QString kCannotChange = QStringLiteral("You can not Change This Record..........");
inline const QString kConfirmDelete = QStringLiteral("Do You Want To Delete This Record");
}  // namespace grade_texts

// Keys the grade boxes accept (besides Backspace and Enter).
bool isGradeCharacter(QChar c);
// Every character acceptable (an empty text is).
bool isGradeText(const QString& text);

std::vector<Grade> listGrades(data::Database& db);  // by code
std::optional<Grade> findGrade(data::Database& db, qint64 code);
std::optional<Grade> findGradeByCode(data::Database& db, const QString& gradeCode);
qint64 proposeGradeCode(data::Database& db);  // Max_code over Code_Grad

// Leaving the boxes (`code` 0 while adding): "Grade Code Blank Not Valid", "Duplicate Entry"
// (another grade has the code), "Grade Name Blank Not Valid".
Outcome checkGradeCode(data::Database& db, qint64 code, const QString& gradeCode);
Outcome checkGradeName(const QString& name);

// Save: "Code Is Empty", "Name Is Empty", "Duplicate Entry"; a code over 8 characters or a
// character outside the grade set: "Invalid Entry". Add starts from the proposed code
// (grade.Code_Grad) and moves on while taken, with the notice "Your Grade Group Code is
// Entered By Other User" CR "Now Your Code is Changed as " + code. Change of a vanished
// grade: "Your Grade Group Code Is Not Found".
Outcome saveGrade(data::Database& db, Mode mode, const Grade& grade);

// Delete; a grade that lots use: "You can not Delete This Record..........".
Outcome deleteGrade(data::Database& db, qint64 code);

}  // namespace quill::masters
