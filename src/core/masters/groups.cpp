/*
 * Reads and writes account groups in Bsgr_Mast for the group window: listing, finding, proposing a
 * code, the checks run on leaving a box, and the save and delete. saveGroup repeats the blank,
 * fixed-group and duplicate-name checks inside one UnitOfWork, so whatever passed when a box was
 * left is tested again against the rows as they stand at save time. Add hands its insert to
 * insertUnderFreeNumber, which starts from the proposed code and moves on while codeTaken reports
 * it used. The three reserved codes are refused before any database work in change and delete.
 */
#include "masters/groups.h"

#include "data/numbering.h"
#include "data/seed.h"

namespace quill::masters {

namespace {

// The int members are narrowed from the 64-bit values data::toInt reads; the record must come from
// a query selecting kColumns.
Group fromRecord(const QSqlRecord& r) {
    Group g;
    g.Gr_Code = data::toInt(r.value("Gr_Code"));
    g.Gr_Name = data::text(r.value("Gr_Name"));
    g.Gr_Type = int(data::toInt(r.value("Gr_Type")));
    g.Gr_Under = data::toInt(r.value("Gr_Under"));
    g.Schedule = int(data::toInt(r.value("Schedule")));
    g.Schedule_No = data::text(r.value("Schedule_No"));
    g.Gr_Detail = int(data::toInt(r.value("Gr_Detail")));
    return g;
}

// Shared by listGroups and findGroup so both select the shape fromRecord expects.
const char* kColumns = "Gr_Code, Gr_Name, Gr_Type, Gr_Under, Schedule, Schedule_No, Gr_Detail";

// Both sides are compared upper-cased and trimmed, so " cash " and "CASH" clash; the group with
// `code` itself is left out, and 0 while adding compares against every group with a nonzero code.
bool nameTaken(data::Database& db, qint64 code, const QString& name) {
    return db.exists("SELECT 1 FROM Bsgr_Mast WHERE UPPER(TRIM(Gr_Name)) = ? AND Gr_Code <> ?",
                     {upperTrimmed(name), code});
}

// Serves as the "taken" test while numbering a new group and to confirm that a group being changed
// still exists.
bool codeTaken(data::Database& db, qint64 code) {
    return db.exists("SELECT 1 FROM Bsgr_Mast WHERE Gr_Code = ?", {code});
}

}  // namespace

const QStringList& groupTypeNames() {
    static const QStringList names = {"Liabilities", "Assets", "Sales",
                                      "Purchase",    "Income", "Expense"};
    return names;
}

const QStringList& groupDetailNames() {
    static const QStringList names = {"Depriciation", "Details", "Others"};
    return names;
}

// Only these three reserved codes are fixed; every change and delete path asks this first.
bool isFixedGroup(qint64 code) {
    return code == data::reserved::kCashGroup || code == data::reserved::kBankGroup ||
           code == data::reserved::kDummyGroup;
}

// The dummy group stays in the table but is filtered out here, so the window never lists it.
std::vector<Group> listGroups(data::Database& db) {
    std::vector<Group> out;
    for (const auto& r : db.rows(
             QString("SELECT %1 FROM Bsgr_Mast WHERE Gr_Code <> ? ORDER BY Gr_Code").arg(kColumns),
             {data::reserved::kDummyGroup}))
        out.push_back(fromRecord(r));
    return out;
}

// Unlike listGroups, this returns the dummy group too when asked for its code.
std::optional<Group> findGroup(data::Database& db, qint64 code) {
    const auto rows =
        db.rows(QString("SELECT %1 FROM Bsgr_Mast WHERE Gr_Code = ?").arg(kColumns), {code});
    if (rows.empty()) return std::nullopt;
    return fromRecord(rows.front());
}

// The dummy code is left out of the maximum, so it never becomes the base of a proposal.
qint64 proposeGroupCode(data::Database& db) {
    return data::Max_code(db, "SELECT MAX(Gr_Code) FROM Bsgr_Mast WHERE Gr_Code <> ?",
                          {data::reserved::kDummyGroup});
}

Outcome checkGroupChangeable(qint64 code) {
    if (isFixedGroup(code)) return Outcome::refuse(Status::Protected, texts::kCannotChangeRecord);
    return Outcome::success(code);
}

Outcome checkGroupDeletable(qint64 code) {
    if (isFixedGroup(code)) return Outcome::refuse(Status::Protected, texts::kCannotDeleteRecord);
    return Outcome::success(code);
}

Outcome checkGroupName(data::Database& db, qint64 code, const QString& name) {
    if (name.trimmed().isEmpty())
        return Outcome::refuse(Status::Invalid, group_texts::kNameBlank, "txt_Gr_Name");
    if (nameTaken(db, code, name))
        return Outcome::refuse(Status::Invalid, texts::kDuplicateEntry, "txt_Gr_Name");
    return Outcome::success(code);
}

// The schedule number belongs to no record of its own, so success carries code 0.
Outcome checkScheduleNo(const QString& scheduleNo) {
    if (scheduleNo.trimmed().isEmpty())
        return Outcome::refuse(Status::Invalid, group_texts::kScheduleNoBlank, "Txt_Schedule_No");
    return Outcome::success(0);
}

Outcome saveGroup(data::Database& db, Mode mode, const Group& group) {
    // A zero code means the code box was empty; it is refused before the name is looked at.
    if (group.Gr_Code == 0)
        return Outcome::refuse(Status::Invalid, texts::kCodeIsEmpty, "Txt_Gr_Code");
    // The name is stored in the same upper-cased, trimmed form nameTaken compares in.
    const QString name = upperTrimmed(group.Gr_Name);
    if (name.isEmpty()) return Outcome::refuse(Status::Invalid, texts::kNameIsEmpty, "txt_Gr_Name");
    if (mode == Mode::Change && isFixedGroup(group.Gr_Code))
        return Outcome::refuse(Status::Protected, texts::kCannotChangeRecord);
    // Any Schedule other than 0 is stored as 1; Schedule_No is kept only for 0, so Schedule 1 with
    // "A7" saves an empty number.
    const int schedule = group.Schedule == 0 ? 0 : 1;
    const QString scheduleNo = schedule == 0 ? group.Schedule_No.trimmed() : QString();
    // The existence and duplicate checks run inside the unit of work so they see the state the
    // write goes into; a return before commit() ends the work without committing it.
    try {
        data::UnitOfWork work(db);
        if (mode == Mode::Change && !codeTaken(db, group.Gr_Code))
            return Outcome::refuse(Status::NotFound, group_texts::kNotFound);
        // While adding, 0 is passed so every existing group's name counts; while changing, the
        // group's own row is skipped.
        if (nameTaken(db, mode == Mode::Add ? 0 : group.Gr_Code, name))
            return Outcome::refuse(Status::Invalid, texts::kDuplicateEntry, "txt_Gr_Name");
        // The parent depends on the code finally used: an Add proposed as 12 with Gr_Under 0 or 12
        // that is moved to 13 stores 13 as its own parent.
        auto under = [&](qint64 code) {
            // The under-group box holds the proposed code when it names the group itself.
            if (group.Gr_Under == 0 || group.Gr_Under == group.Gr_Code) return code;
            return group.Gr_Under;
        };
        qint64 code = group.Gr_Code;
        QString notice;
        if (mode == Mode::Add) {
            // insertUnderFreeNumber gets a taken-test and an inserter and returns the code the row
            // went in under.
            code = data::insertUnderFreeNumber(
                db, group.Gr_Code, [&](qint64 c) { return codeTaken(db, c); },
                [&](qint64 c) {
                    db.exec(
                        "INSERT INTO Bsgr_Mast (Gr_Code, Gr_Name, Gr_Type, Gr_Under, Schedule, "
                        "Schedule_No, "
                        "Gr_Detail) VALUES (?, ?, ?, ?, ?, ?, ?)",
                        {c, name, group.Gr_Type, under(c), schedule, scheduleNo, group.Gr_Detail});
                });
            // Only a moved code produces the renumber notice, carrying the code actually saved.
            if (code != group.Gr_Code) notice = renumberNotice(group_texts::kRenumberSubject, code);
        } else {
            const int n = db.execAffected(
                "UPDATE Bsgr_Mast SET Gr_Name = ?, Gr_Type = ?, Gr_Under = ?, Schedule = ?, "
                "Schedule_No = ?, "
                "Gr_Detail = ? WHERE Gr_Code = ?",
                {name, group.Gr_Type, under(code), schedule, scheduleNo, group.Gr_Detail, code});
            // Zero updated rows means the group vanished between the existence check and the
            // update.
            if (n == 0) return Outcome::refuse(Status::NotFound, group_texts::kNotFound);
        }
        work.commit();
        return Outcome::success(code, notice);
    } catch (const data::DbError& e) {
        // Any DbError inside the unit of work becomes an Outcome through saveFailure, with the
        // group's cannot-change text.
        return saveFailure(e, group_texts::kCannotChange);
    }
}

Outcome deleteGroup(data::Database& db, qint64 code) {
    // Fixed groups are refused before a unit of work is opened.
    if (isFixedGroup(code)) return Outcome::refuse(Status::Protected, texts::kCannotDeleteRecord);
    try {
        data::UnitOfWork work(db);
        // Zero deleted rows means no such group; a delete the database refuses raises DbError and
        // goes to deleteFailure with kDeleteRefused.
        if (db.execAffected("DELETE FROM Bsgr_Mast WHERE Gr_Code = ?", {code}) == 0)
            return Outcome::refuse(Status::NotFound, texts::kNotOnProperRecordDelete);
        work.commit();
        return Outcome::success(code);
    } catch (const data::DbError& e) {
        return deleteFailure(e, group_texts::kDeleteRefused);
    }
}

}  // namespace quill::masters
