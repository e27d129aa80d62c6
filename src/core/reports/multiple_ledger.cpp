/*
 * Lists every account with its type name for the multiple ledger's chooser, and prints the ledger
 * of the chosen accounts through the shared ledger text builder. The grid column that has the
 * focus sets the order of the accounts.
 */
#include "reports/multiple_ledger.h"

#include "reports/account_books.h"
#include "reports/report_definitions.h"

namespace quill::reports {

std::vector<LedgerChoice> ledgerChoices(data::Database& db) {
    std::vector<LedgerChoice> out;
    // The inner join leaves out any account whose Ac_Type has no row in Acct_Type. Rows come
    // sorted by name, and by code where names tie.
    for (const QSqlRecord& r :
         db.rows("SELECT A.Code_Ac, A.Ac_Name, T.Tr_Name, A.Ac_Type FROM Acct_Mast A "
                 "JOIN Acct_Type T ON A.Ac_Type = T.Tr_Code ORDER BY A.Ac_Name, A.Code_Ac"))
        out.push_back({data::toInt(r.value(0)), data::text(r.value(1)).trimmed(),
                       data::text(r.value(2)).trimmed(), data::toInt(r.value(3))});
    return out;
}

QByteArray multipleLedgerText(data::Database& db, const ReportRequest& request,
                              const std::vector<qint64>& accounts, LedgerOrder order) {
    const auto company = app::loadCompany(db, request.Co_Code, request.Co_Year.trimmed());
    // Empty bytes, with no ledger read, when no company matches the request's code and trimmed
    // year, or when no account is chosen.
    if (!company || accounts.empty()) return {};
    const ReportContext ctx{db, request, *company};
    // Name maps to ChosenByName and Type to ChosenByType. Code falls through to plain Chosen.
    const LedgerSelection selection = order == LedgerOrder::Name   ? LedgerSelection::ChosenByName
                                      : order == LedgerOrder::Type ? LedgerSelection::ChosenByType
                                                                   : LedgerSelection::Chosen;
    return ledgerText(ctx, selection, accounts);
}

}  // namespace quill::reports
