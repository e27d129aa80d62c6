#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "data/database.h"
#include "masters/outcome.h"

namespace quill::masters {

// Bsgr_Mast: an account group.
struct Group {
    qint64 Gr_Code = 0;
    QString Gr_Name;
    int Gr_Type = 1;      // 1 Liabilities, 2 Assets, 3 Sales, 4 Purchase, 5 Income, 6 Expense
    qint64 Gr_Under = 0;  // parent group; 0 or empty stores the group's own code
    int Schedule = 1;     // 0 "Yes" (in the schedules), 1 "No"
    QString Schedule_No;  // stored only when Schedule is 0
    int Gr_Detail = 1;    // 0 "Depriciation", 1 "Details", 2 "Others"
};

namespace group_texts {
inline const QString kCaption = QStringLiteral("Group Master");
inline const QString kProtectedTitle = QStringLiteral("Account Type");
inline const QString kNameBlank = QStringLiteral("Group  Name Blank Not Valid");
inline const QString kScheduleNoBlank = QStringLiteral("Schedule No. Blank Not Valid");
inline const QString kNotFound = QStringLiteral("Your Department Group Code Is Not Found");
inline const QString kRenumberSubject = QStringLiteral("Department Group Code");
inline const QString kDeleteRefused = QStringLiteral("You can not Delete This Record..........");
inline const QString kCannotChange = QStringLiteral("You can not Change This Record..........");
inline const QString kConfirmDelete = QStringLiteral("Do You Want To Delete This Record");
}  // namespace group_texts

constexpr int kGroupTypeLiabilities = 1;
constexpr int kGroupTypeAssets = 2;
// "Liabilities", "Assets", "Sales", "Purchase", "Income", "Expense" (Gr_Type - 1).
const QStringList& groupTypeNames();
// "Depriciation", "Details", "Others" (Gr_Detail).
const QStringList& groupDetailNames();

// Groups 1 and 2 are fixed; 999 holds accounts not yet placed in a group.
bool isFixedGroup(qint64 code);

// The groups the window lists (999 is never offered), by code.
std::vector<Group> listGroups(data::Database& db);
std::optional<Group> findGroup(data::Database& db, qint64 code);
// Proposed code of a new group: Max_code over the codes other than 999.
qint64 proposeGroupCode(data::Database& db);

// Chan&ge / &Delete pressed on a group: codes 1, 2 and 999 give "You Can Not Change This
// Record" / "You Can Not Delete This Record" (status Protected).
Outcome checkGroupChangeable(qint64 code);
Outcome checkGroupDeletable(qint64 code);

// Leaving the name box: "Group  Name Blank Not Valid"; a name another group has:
// "Duplicate Entry". `code` is the group being edited (0 while adding).
Outcome checkGroupName(data::Database& db, qint64 code, const QString& name);
// Leaving the schedule-number box while Schedule is "Yes".
Outcome checkScheduleNo(const QString& scheduleNo);

// Save. Checks "Code Is Empty", "Name Is Empty", the fixed groups and duplicate names.
// Add starts from the proposed code (group.Gr_Code) and moves on while it is taken; the
// outcome's notice then reads "Your Department Group Code is Entered By Other User" CR
// "Now Your Code is Changed as " + code. Change of a vanished group: NotFound.
// Gr_Under 0 stores the group's own code; Schedule 1 stores an empty Schedule_No.
Outcome saveGroup(data::Database& db, Mode mode, const Group& group);

// Delete; codes 1, 2, 999 are Protected; a group that accounts use:
// "You can not Delete This Record..........".
Outcome deleteGroup(data::Database& db, qint64 code);

}  // namespace quill::masters
