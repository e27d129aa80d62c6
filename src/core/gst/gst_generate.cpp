/*
 * Builds well-formed GST data for generated books. madeUpGstin turns a state code and a number
 * into a GSTIN with its check character. setUpGeneratedGst uses it to give the company year a
 * house GSTIN, put the year under GST, and spread the buyers over registered and unregistered
 * parties.
 */
#include "gst/gst_generate.h"

#include "gst/gst_masters.h"
#include "gst/gstin.h"

namespace quill::gst {

QString madeUpGstin(const QString& state, qint64 n) {
    const QString letters = "ABCDEFGHJKLMNPQRSTUVWXYZ";
    const QString pan = QString("AA%1C%2%3%4")
                            .arg(letters.at(int(n % letters.size())))
                            .arg(letters.at(int((n / 7) % letters.size())))
                            .arg(1000 + n % 9000, 4, 10, QChar('0'))
                            .arg(letters.at(int((n / 3) % letters.size())));
    // With state 19 and n = 10 the 14 characters are 19AALCB1010D1Z, and the check character is
    // worked out over them.
    const QString first14 = state + pan + "1Z";
    return first14 + gstinCheckCharacter(first14);
}

void setUpGeneratedGst(data::Database& db, const app::LoginInfo& login,
                       const std::vector<qint64>& buyers) {
    db.exec("UPDATE Comp_Mast SET GST_No = ? WHERE Co_Code = ? AND Co_Year = ?",
            {madeUpGstin(kGeneratedHouseState, login.Co_Code), login.Co_Code, login.Co_Year});
    // A refusal from setYearTax becomes an exception here rather than a return value.
    if (auto e = setYearTax(db, login.Co_Code, login.Co_Year, {true, kGeneratedHouseState}))
        throw std::runtime_error(e->message.toStdString());
    const char* const others[] = {"07", "27", "33", "18"};
    for (size_t i = 0; i < buyers.size(); ++i) {
        const qint64 code = buyers[i];
        // A buyer that already has GST data keeps it, but i still advances. The pattern therefore
        // follows each buyer's place in the list, not the number of rows written.
        if (db.exists("SELECT Code_Ac FROM Gst_Party WHERE Code_Ac = ?", {code})) continue;
        // The other state moves on every three buyers and wraps after four moves: buyers 3-5 use
        // the second code, and buyers 12-14 use the first again.
        const QString other = others[(i / 3) % 4];
        QString gstin;
        QString state;
        switch (i % 3) {
            case 0:
                state = kGeneratedHouseState;
                gstin = madeUpGstin(state, code);
                break;
            case 1:
                state = other;
                gstin = madeUpGstin(state, code);
                break;
            default:
                // The gstin stays empty here. Buyer 2 sits in the house state and buyer 5 in the
                // other state.
                state = (i / 3) % 2 ? other : kGeneratedHouseState;
                break;
        }
        db.exec("INSERT INTO Gst_Party (Code_Ac, Gstin, State) VALUES (?, ?, ?)",
                {code, gstin, state});
    }
}

}  // namespace quill::gst
