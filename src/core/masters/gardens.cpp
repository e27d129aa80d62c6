/*
 * Reads and writes the Gard_Mast garden master: listing, lookup by code or short name, checks as
 * each box is left, saving in add or change mode, and deleting. Short name and name go through
 * upperTrimmed before they are stored or compared. The uniqueness queries compare UPPER of the
 * stored column and leave out the garden's own code, so a change may keep its names. Save and
 * delete run inside a unit of work, and a database error is turned into a refusal with the garden
 * texts.
 */
#include "masters/gardens.h"

#include "data/numbering.h"

namespace quill::masters {

namespace {

// The code is read with toInt and the names with text.
Garden fromRecord(const QSqlRecord& r) {
    return Garden{data::toInt(r.value("Code_Gard")), data::text(r.value("Gard_Code")),
                  data::text(r.value("Gard_Name"))};
}

// Rows with the given code are left out; passing 0 leaves out only a row whose code is 0.
bool shortTaken(data::Database& db, qint64 code, const QString& shortName) {
    return db.exists("SELECT 1 FROM Gard_Mast WHERE UPPER(Gard_Code) = ? AND Code_Gard <> ?",
                     {upperTrimmed(shortName), code});
}

bool nameTaken(data::Database& db, qint64 code, const QString& name) {
    return db.exists("SELECT 1 FROM Gard_Mast WHERE UPPER(Gard_Name) = ? AND Code_Gard <> ?",
                     {upperTrimmed(name), code});
}

}  // namespace

std::vector<Garden> listGardens(data::Database& db) {
    std::vector<Garden> out;
    for (const auto& r :
         db.rows("SELECT Code_Gard, Gard_Code, Gard_Name FROM Gard_Mast ORDER BY Code_Gard"))
        out.push_back(fromRecord(r));
    return out;
}

std::optional<Garden> findGarden(data::Database& db, qint64 code) {
    const auto rows = db.rows(
        "SELECT Code_Gard, Gard_Code, Gard_Name FROM Gard_Mast WHERE Code_Gard = ?", {code});
    if (rows.empty()) return std::nullopt;
    return fromRecord(rows.front());
}

// The stored column is compared exactly, with no UPPER, so a match depends on short names being
// stored in their upperTrimmed form.
std::optional<Garden> findGardenByShortName(data::Database& db, const QString& shortName) {
    const auto rows =
        db.rows("SELECT Code_Gard, Gard_Code, Gard_Name FROM Gard_Mast WHERE Gard_Code = ?",
                {upperTrimmed(shortName)});
    if (rows.empty()) return std::nullopt;
    return fromRecord(rows.front());
}

// A blank name is reported before a taken one; success carries the code it was given.
Outcome checkGardenShortName(data::Database& db, qint64 code, const QString& shortName) {
    if (shortName.trimmed().isEmpty())
        return Outcome::refuse(Status::Invalid, garden_texts::kShortBlank);
    if (shortTaken(db, code, shortName))
        return Outcome::refuse(Status::Invalid, garden_texts::kShortExists);
    return Outcome::success(code);
}

Outcome checkGardenName(data::Database& db, qint64 code, const QString& name) {
    if (name.trimmed().isEmpty()) return Outcome::refuse(Status::Invalid, garden_texts::kNameBlank);
    if (nameTaken(db, code, name))
        return Outcome::refuse(Status::Invalid, garden_texts::kNameExists);
    return Outcome::success(code);
}

Outcome saveGarden(data::Database& db, Mode mode, const Garden& garden) {
    const QString shortName = upperTrimmed(garden.Gard_Code);
    const QString name = upperTrimmed(garden.Gard_Name);
    // Both emptiness checks run, and the short-name message overwrites the name message. A default
    // Outcome must count as ok for the save to go on.
    Outcome refused;
    if (name.isEmpty()) refused = Outcome::refuse(Status::Invalid, texts::kNameIsEmpty);
    if (shortName.isEmpty())
        refused = Outcome::refuse(Status::Invalid, garden_texts::kShortIsEmpty);
    if (!refused.ok()) return refused;
    // The lengths are measured after trimming.
    if (shortName.size() > kGardenShortMax || name.size() > kGardenNameMax)
        return Outcome::refuse(Status::Invalid, texts::kInvalidEntry);
    try {
        data::UnitOfWork work(db);
        // Adding uses 0, so the name checks look at every row.
        const qint64 own = mode == Mode::Add ? 0 : garden.Code_Gard;
        // The lookup runs inside the unit of work, so the checks and the write share one
        // transaction.
        if (mode == Mode::Change && !findGarden(db, own))
            return Outcome::refuse(Status::NotFound, garden_texts::kNotFound);
        if (nameTaken(db, own, name))
            return Outcome::refuse(Status::Invalid, garden_texts::kAlreadyEntered);
        if (shortTaken(db, own, shortName))
            return Outcome::refuse(Status::Invalid, garden_texts::kShortExists);
        qint64 code = garden.Code_Gard;
        if (mode == Mode::Add) {
            // Starts at the number Max_code gives. The exists probe lets insertUnderFreeNumber
            // move past a taken code, and the code it returns is the one reported.
            code = data::insertUnderFreeNumber(
                db, data::Max_code(db, "SELECT MAX(Code_Gard) FROM Gard_Mast"),
                [&](qint64 c) {
                    return db.exists("SELECT 1 FROM Gard_Mast WHERE Code_Gard = ?", {c});
                },
                [&](qint64 c) {
                    db.exec(
                        "INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (?, ?, ?)",
                        {c, shortName, name});
                });
        } else if (db.execAffected(
                       "UPDATE Gard_Mast SET Gard_Code = ?, Gard_Name = ? WHERE Code_Gard = ?",
                       {shortName, name, code}) == 0) {
            // No row was updated, so the garden vanished after the check above.
            return Outcome::refuse(Status::NotFound, garden_texts::kNotFound);
        }
        work.commit();
        return Outcome::success(code);
    } catch (const data::DbError& e) {
        return saveFailure(e, garden_texts::kCannotChange);
    }
}

// No deleted row means not found. A database refusal goes through deleteFailure with its own text.
Outcome deleteGarden(data::Database& db, qint64 code) {
    try {
        data::UnitOfWork work(db);
        if (db.execAffected("DELETE FROM Gard_Mast WHERE Code_Gard = ?", {code}) == 0)
            return Outcome::refuse(Status::NotFound, texts::kNotOnProperRecordDelete);
        work.commit();
        return Outcome::success(code);
    } catch (const data::DbError& e) {
        return deleteFailure(e, garden_texts::kDeleteRefused);
    }
}

}  // namespace quill::masters
