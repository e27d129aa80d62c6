#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "data/database.h"
#include "masters/outcome.h"

namespace quill::masters {

// Gard_Mast: a garden (estate of origin). Short name up to 4, name up to 50; both unique,
// upper case.
struct Garden {
    qint64 Code_Gard = 0;
    QString Gard_Code;  // short name
    QString Gard_Name;
};

constexpr int kGardenShortMax = 4;
constexpr int kGardenNameMax = 50;

namespace garden_texts {
inline const QString kCaption = QStringLiteral("Garden Master");
inline const QString kShortBlank = QStringLiteral("Garden's Short Name Blank Not Valid");
inline const QString kShortExists = QStringLiteral("Garden's Short Name Already Exists");
inline const QString kNameBlank = QStringLiteral("Garden Name Blank Not Valid");
inline const QString kNameExists = QStringLiteral("Garden Already Exists");
inline const QString kShortIsEmpty = QStringLiteral("Short Name Is Empty");
inline const QString kAlreadyEntered = QStringLiteral("Garden Master Already Entered");
inline const QString kNotFound = QStringLiteral("Type Is Not Found");
inline const QString kDeleteRefused = QStringLiteral("You can not Delete this Record..........");
inline const QString kCannotChange = QStringLiteral("You can not Change this Record..........");
inline const QString kConfirmDelete = QStringLiteral("Do You Wan't To Delete This Record");
}  // namespace garden_texts

std::vector<Garden> listGardens(data::Database& db);  // by code
std::optional<Garden> findGarden(data::Database& db, qint64 code);
std::optional<Garden> findGardenByShortName(data::Database& db, const QString& shortName);

// Leaving the boxes (`code` 0 while adding): blank or taken by another garden.
Outcome checkGardenShortName(data::Database& db, qint64 code, const QString& shortName);
Outcome checkGardenName(data::Database& db, qint64 code, const QString& name);

// Save: "Name Is Empty", then "Short Name Is Empty" (the later one wins when both are
// empty); a name another garden has: "Garden Master Already Entered"; a short name
// another garden has: "Garden's Short Name Already Exists"; a short name over 4 characters:
// "Invalid Entry". Add takes Max_code; Change of a vanished garden: "Type Is Not Found".
Outcome saveGarden(data::Database& db, Mode mode, const Garden& garden);

// Delete; a garden that lots use: "You can not Delete this Record..........".
Outcome deleteGarden(data::Database& db, qint64 code);

}  // namespace quill::masters
