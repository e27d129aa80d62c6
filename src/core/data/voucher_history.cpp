/*
 * Lists each voucher book with the tables its rows live in, plus the column conditions that single
 * out its rows where a table is shared. It turns a book, company, year and number into an edit-log
 * filter. postings(), table() and money() build the table entries, findVoucherBook looks a book up
 * by name, and logUsers reads the distinct users of Edit_Log.
 */
#include "data/voucher_history.h"

namespace quill::data {

namespace {

// Ledr_Data.Type of the kinds whose postings carry their own serial (ledger/posting.h). The
// bank and cash books share one type and number their vouchers each on its own, so their
// postings cannot be told apart by the log and are left out of their history.
std::pair<QString, QStringList> postings(int type) {
    // The condition is kept as text: postings(4) gives {"Ledr_Data", {"Type=4"}}.
    return {QStringLiteral("Ledr_Data"), {QStringLiteral("Type=%1").arg(type)}};
}

std::pair<QString, QStringList> table(const char* name) { return {QString(name), {}}; }

// money("B", "C") gives Tran_Data with the parts "Type=B" and "Sign=C". The four bank and cash
// books all share Tran_Data and differ only in these two parts.
std::pair<QString, QStringList> money(const char* type, const char* sign) {
    return {QStringLiteral("Tran_Data"),
            {QStringLiteral("Type=") + type, QStringLiteral("Sign=") + sign}};
}

}  // namespace

const std::vector<VoucherBook>& voucherBooks() {
    static const std::vector<VoucherBook> books = {
        {"Purchase", {table("Purchase"), table("Purchase_Detl"), postings(3)}},
        {"Sales", {table("Sales"), table("Sales_Detl"), postings(4)}},
        {"Sales Return", {table("Sales_Return"), table("Sales_Return_Detl"), postings(6)}},
        {"Purchase Return", {table("Purchase_Return"), table("Purchase_Return_Detl"), postings(5)}},
        {"Stock Adjustment", {table("Stok_Aduj"), table("Stok_Aduj_Detl")}},
        {"Consignment",
         {table("Consignment"), table("Consignment_Detl"), table("Cons_Detl_Part"), postings(1)}},
        {"Account Sale", {table("Con_Status"), table("Con_Status_Detl"), postings(2)}},
        {"Bank Receipt", {money("B", "C")}},
        {"Bank Payment", {money("B", "D")}},
        {"Cash Receipt", {money("C", "C")}},
        {"Cash Payment", {money("C", "D")}},
        {"Journal", {table("Trnj_Data"), postings(7)}},
    };
    return books;
}

const VoucherBook* findVoucherBook(const QString& name) {
    for (const VoucherBook& b : voucherBooks())
        if (b.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0) return &b;
    return nullptr;
}

LogFilter voucherHistory(const VoucherBook& book, int Co_Code, const QString& Co_Year,
                         qint64 serial) {
    LogFilter f;
    f.Co_Code = Co_Code;
    f.Co_Year = Co_Year;
    f.Vch_No = serial;
    // A table named twice in a book enters voucherTables once. Only entries that carry parts add a
    // pair to voucherKeys.
    for (const auto& [t, parts] : book.tables) {
        if (!f.voucherTables.contains(t)) f.voucherTables << t;
        if (!parts.isEmpty()) f.voucherKeys.push_back({t, parts});
    }
    return f;
}

QStringList logUsers(Database& db) {
    QStringList users;
    for (const QSqlRecord& r :
         db.rows("SELECT DISTINCT User_Name FROM Edit_Log WHERE User_Name IS NOT NULL ORDER BY 1"))
        users << r.value(0).toString();
    return users;
}

}  // namespace quill::data
