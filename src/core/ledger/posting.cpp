/*
 * Writes and deletes Ledr_Data postings. columns(), values() and the INSERT in insertPosting list
 * the same 16 fields in the same order, and insertPostings relies on columns() and values()
 * pairing up.
 */
#include "ledger/posting.h"

#include "data/table_columns.h"

namespace quill::ledger {

namespace {

const QStringList& columns() {
    static const QStringList names = {"Type",         "Co_Code",   "Co_Year", "Vch_No",
                                      "Vch",          "Vch_Date",  "Code_Ac", "Description",
                                      "Description1", "Amt",       "Sign",    "Cr_Days",
                                      "Bill_No",      "Bill_Date", "P_Code",  "Key"};
    return names;
}

// Dates are converted by dateValue and money by toVariant; the order must match columns().
QVariantList values(const PostingRow& r) {
    return {r.Type,         r.Co_Code,
            r.Co_Year,      r.Vch_No,
            r.Vch,          data::dateValue(r.Vch_Date),
            r.Code_Ac,      r.Description,
            r.Description1, r.Amt.toVariant(),
            r.Sign,         r.Cr_Days,
            r.Bill_No,      data::dateValue(r.Bill_Date),
            r.P_Code,       r.Key};
}

}  // namespace

bool insertPosting(data::Database& db, const PostingRow& r, bool skipClash) {
    const QString sql =
        "INSERT INTO Ledr_Data (Type, Co_Code, Co_Year, Vch_No, Vch, Vch_Date, Code_Ac, "
        "Description, Description1, Amt, Sign, Cr_Days, Bill_No, Bill_Date, P_Code, Key) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    if (!skipClash) {
        db.exec(sql, values(r));
        return true;
    }
    // ON CONFLICT DO NOTHING turns a unique-index refusal into zero affected rows, so the result
    // is true only when a row was actually inserted.
    return db.execAffected(sql + " ON CONFLICT DO NOTHING", values(r)) > 0;
}

void insertPostings(data::Database& db, const std::vector<PostingRow>& rows) {
    std::vector<QVariantList> all;
    for (const PostingRow& r : rows) all.push_back(values(r));
    // All rows go to insertRows at once, and it decides how they are batched into statements.
    data::insertRows(db, "Ledr_Data", columns(), all);
}

int deleteVoucherPostings(data::Database& db, int Co_Code, const QString& Co_Year, int Type,
                          qint64 Vch_No, int Sign) {
    // Returns 0 when the voucher has no rows on that side; that case is not an error.
    return db.execAffected(
        "DELETE FROM Ledr_Data WHERE Co_Code = ? AND Co_Year = ? AND Type = ? AND Vch_No = ? "
        "AND Sign = ?",
        {Co_Code, Co_Year, Type, Vch_No, Sign});
}

}  // namespace quill::ledger
