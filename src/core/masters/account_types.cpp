/*
 * Reads and writes the Acct_Type table of account types. Every lookup maps rows through
 * fromRecord. checkAccountTypeName serves the name box, while saveAccountType repeats the name
 * checks inside a unit of work, picks a free code on Add and turns engine errors into Outcome
 * refusals. deleteAccountType leaves reference checks to the engine and maps its error through
 * deleteFailure.
 */
#include "masters/account_types.h"

#include "data/numbering.h"

namespace quill::masters {

namespace {

AccountType fromRecord(const QSqlRecord& r) {
    return AccountType{data::toInt(r.value("Tr_Code")), data::text(r.value("Tr_Name"))};
}

// Compares trimmed upper-case forms on both sides and skips the type's own code, so renaming a
// type to its own name in another case is accepted.
bool nameTaken(data::Database& db, qint64 code, const QString& name) {
    return db.exists("SELECT 1 FROM Acct_Type WHERE UPPER(TRIM(Tr_Name)) = ? AND Tr_Code <> ?",
                     {upperTrimmed(name), code});
}

}  // namespace

std::vector<AccountType> listAccountTypes(data::Database& db) {
    std::vector<AccountType> out;
    for (const auto& r : db.rows("SELECT Tr_Code, Tr_Name FROM Acct_Type ORDER BY Tr_Code"))
        out.push_back(fromRecord(r));
    return out;
}

std::optional<AccountType> findAccountType(data::Database& db, qint64 code) {
    const auto rows = db.rows("SELECT Tr_Code, Tr_Name FROM Acct_Type WHERE Tr_Code = ?", {code});
    if (rows.empty()) return std::nullopt;
    return fromRecord(rows.front());
}

std::optional<AccountType> findAccountTypeByName(data::Database& db, const QString& name) {
    // Matches the trimmed input exactly, case included, against the stored name; when names
    // repeat, the lowest code wins.
    const auto rows =
        db.rows("SELECT Tr_Code, Tr_Name FROM Acct_Type WHERE Tr_Name = ? ORDER BY Tr_Code",
                {name.trimmed()});
    if (rows.empty()) return std::nullopt;
    return fromRecord(rows.front());
}

Outcome checkAccountTypeName(data::Database& db, qint64 code, const QString& name) {
    // The blank check comes before any query, so an empty box reads nothing.
    if (name.trimmed().isEmpty())
        return Outcome::refuse(Status::Invalid, type_texts::kNameBlank, "Txt_Name");
    if (nameTaken(db, code, name))
        return Outcome::refuse(Status::Invalid, type_texts::kNameExists, "Txt_Name");
    return Outcome::success(code);
}

Outcome saveAccountType(data::Database& db, Mode mode, const AccountType& type) {
    const QString name = type.Tr_Name.trimmed();
    if (name.isEmpty()) return Outcome::refuse(Status::Invalid, texts::kNameIsEmpty, "Txt_Name");
    try {
        data::UnitOfWork work(db);
        // The own code is 0 on Add, so the name check excludes no existing type.
        const qint64 own = mode == Mode::Add ? 0 : type.Tr_Code;
        if (mode == Mode::Change && !findAccountType(db, own))
            return Outcome::refuse(Status::NotFound, type_texts::kNotFound);
        if (nameTaken(db, own, name))
            return Outcome::refuse(Status::Invalid, type_texts::kAlreadyEntered, "Txt_Name");
        qint64 code = type.Tr_Code;
        if (mode == Mode::Add) {
            // The existence probe and the insert run inside the same unit of work; the code
            // returned is the one actually inserted.
            code = data::insertUnderFreeNumber(
                db, data::Max_code(db, "SELECT MAX(Tr_Code) FROM Acct_Type"),
                [&](qint64 c) {
                    return db.exists("SELECT 1 FROM Acct_Type WHERE Tr_Code = ?", {c});
                },
                [&](qint64 c) {
                    db.exec("INSERT INTO Acct_Type (Tr_Code, Tr_Name) VALUES (?, ?)", {c, name});
                });
        } else {
            // This is a second not-found guard: zero affected rows give the same refusal as the
            // lookup above.
            if (db.execAffected("UPDATE Acct_Type SET Tr_Name = ? WHERE Tr_Code = ?",
                                {name, code}) == 0)
                return Outcome::refuse(Status::NotFound, type_texts::kNotFound);
        }
        work.commit();
        return Outcome::success(code);
    } catch (const data::DbError& e) {
        // The engine's refusals of this form: a clash or a reference.
        if (e.kind() == data::DbError::Kind::Unique)
            return Outcome::refuse(Status::Failed, texts::kReferencedSomeWhere);
        return saveFailure(e, type_texts::kCannotChange);
    }
}

Outcome deleteAccountType(data::Database& db, qint64 code) {
    try {
        data::UnitOfWork work(db);
        // Zero affected rows mean no such code; an engine refusal, such as a type still in use,
        // arrives as a DbError and goes through deleteFailure.
        if (db.execAffected("DELETE FROM Acct_Type WHERE Tr_Code = ?", {code}) == 0)
            return Outcome::refuse(Status::NotFound, texts::kNotOnProperRecordDelete);
        work.commit();
        return Outcome::success(code);
    } catch (const data::DbError& e) {
        return deleteFailure(e, type_texts::kDeleteRefused);
    }
}

}  // namespace quill::masters
