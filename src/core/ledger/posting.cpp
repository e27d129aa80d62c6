#include "ledger/posting.h"

namespace quill::ledger {

void insertPosting(data::Database& db, const PostingRow& r) {
    db.exec(
        "INSERT INTO Ledr_Data (Type, Co_Code, Co_Year, Vch_No, Vch, Vch_Date, Code_Ac, "
        "Description, Description1, Amt, Sign, Cr_Days, Bill_No, Bill_Date, P_Code, Key) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {r.Type, r.Co_Code, r.Co_Year, r.Vch_No, r.Vch, data::dateValue(r.Vch_Date), r.Code_Ac,
         r.Description, r.Description1, r.Amt.toVariant(), r.Sign, r.Cr_Days, r.Bill_No,
         data::dateValue(r.Bill_Date), r.P_Code, r.Key});
}

int deleteVoucherPostings(data::Database& db, int Co_Code, const QString& Co_Year, int Type,
                          qint64 Vch_No, int Sign) {
    return db.execAffected(
        "DELETE FROM Ledr_Data WHERE Co_Code = ? AND Co_Year = ? AND Type = ? AND Vch_No = ? "
        "AND Sign = ?",
        {Co_Code, Co_Year, Type, Vch_No, Sign});
}

}  // namespace quill::ledger
