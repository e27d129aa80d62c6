#pragma once

// What the utility panel (Frmshort) reads and writes: the parties over or near their credit
// limit, the parties marked for the outstanding reports, the function-key and schedule texts,
// the accounts still in the dummy group, and the marker that switches the start-up list off.

#include <QString>
#include <optional>
#include <vector>

#include "data/database.h"
#include "data/money.h"
#include "data/paths.h"

namespace quill::app {

// ---- Parties over or near their credit limit ----

struct CreditLimitRow {
    qint64 Code_Ac = 0;
    QString Ac_Name;
    QString City;
    data::Money limit;
    data::Money outstanding;  // what the party owes (its closing debit balance)
};

struct CreditLimitLists {
    bool anyParty = false;                  // some active sales party has ledger rows at all
    std::vector<CreditLimitRow> overLimit;  // owes more than its limit
    std::vector<CreditLimitRow> nearLimit;  // owes more than 85 % of its limit, up to the limit
};

// The active sales parties (Status "0", type 2) of the company with their closing balance over
// the whole ledger, the accounts under one master party (Mcode) counted together, sorted in
// each list by name.
CreditLimitLists creditLimitLists(data::Database& db, int company);

// Which list a balance belongs in: 1 over the limit, 2 above 85 % of it, 0 neither.
int creditLimitList(data::Money outstanding, data::Money limit);

// The start-up list is shown while the marker Setings/OstGrdN.Set does not exist.
bool outstandingListWanted(const data::DataFolder& folder);
// Creates the marker (an empty file) or removes it; false with *error when that fails.
bool setOutstandingListWanted(const data::DataFolder& folder, bool wanted,
                              QString* error = nullptr);

// ---- Parties marked for the outstanding reports (Show_Out "Y") ----

struct MarkedParty {
    qint64 Code_Ac = 0;
    QString Ac_Name;
};
std::vector<MarkedParty> markedParties(data::Database& db);
// The marked party of exactly that name.
std::optional<MarkedParty> findMarkedParty(data::Database& db, const QString& name);
// Sets or clears the mark; false when there is no such account.
bool setPartyMarked(data::Database& db, qint64 code, bool marked);

// ---- Function-key and schedule texts (table Function) ----

struct FunctionText {
    int Fno = 0;
    QString Fkey;
    QString FDes;
};
// Function keys are the rows up to 100, schedules those above.
std::vector<FunctionText> functionTexts(data::Database& db, bool schedules);
void setFunctionDescription(data::Database& db, int fno, const QString& description);

// ---- Accounts still in the dummy group ----

constexpr int kDummyGroup = 999;
struct DummyGroupAccount {
    qint64 Code_Ac = 0;
    QString Ac_Name;
};
std::vector<DummyGroupAccount> dummyGroupAccounts(data::Database& db);

// The name of an account, or nothing when there is no such code.
std::optional<QString> accountName(data::Database& db, qint64 code);

}  // namespace quill::app
