/*
 * Holds the rules shared by every voucher save: the notice for a number that moved on, the claim
 * of a shown number, the check that a lot keeps at least the chests already taken out of it, the
 * date and number checks, and the serial look-ups. ShownNumber is built with two callbacks, one
 * saying whether a number is taken and one giving the next number, and then claim() is called once
 * inside the save. The other functions each run one query or one check against the login's company
 * and year. They report problems through data::refuse.
 */
#include "vouchers/voucher_kernel.h"

#include "data/input_ranges.h"
#include "data/numbering.h"

namespace quill::vouchers {

QString movedNotice(const QString& from, const QString& to) {
    return "Voucher No " + from + " is already Entered " + "\r" + "It's Replace By " + to;
}

// A number can move on only on Add, and only when it equals the trimmed proposed number: vch " 105
// " with proposed "105" can move, while an empty proposal never can.
ShownNumber::ShownNumber(QString vch, const QString& proposed, bool adding,
                         std::function<bool(const QString&)> taken, std::function<QString()> next)
    : m_vch(vch.trimmed()),
      m_typed(m_vch),
      m_movable(adding && !proposed.trimmed().isEmpty() && m_vch == proposed.trimmed()),
      m_taken(std::move(taken)),
      m_next(std::move(next)) {}

void ShownNumber::claim(const QString& field) {
    if (!m_taken(m_vch)) return;
    if (!m_movable)
        data::refuse(data::Refusal::of(data::Refusal::Kind::Duplicate, "Duplicate Entry", field));
    // Asks next() at most kFreeNumberAttempts times and stops as soon as the current number is
    // free.
    for (int attempt = 0; attempt < data::kFreeNumberAttempts && m_taken(m_vch); ++attempt)
        m_vch = m_next();
    // next() may give an empty number or only taken ones; either ends as "Duplicate Entry" on the
    // same field.
    if (m_vch.isEmpty() || m_taken(m_vch))
        data::refuse(data::Refusal::of(data::Refusal::Kind::Duplicate, "Duplicate Entry", field));
}

int chestsTakenOut(data::Database& db, int Co_Code, qint64 Code_It) {
    return int(data::toInt(
        db.scalar("SELECT Tot_Sal_Qty FROM Pending_Item WHERE Co_Code = ? AND Code_It = ?",
                  {Co_Code, Code_It})));
}

void checkChestsKept(data::Database& db, int Co_Code, const std::map<qint64, int>& given,
                     const std::function<LotLine(qint64)>& where) {
    for (const auto& [lot, chests] : given) {
        const int taken = chestsTakenOut(db, Co_Code, lot);
        // A lot given 10 chests after 12 were taken out is refused with "Lot X: 12 Chests Already
        // Sold, Pkg Cannot Be Less Than 12". Here %2 appears twice and both are filled by `taken`.
        if (chests >= taken) continue;
        const LotLine at = where(lot);
        data::refuse(QString("Lot %1: %2 Chests Already Sold, Pkg Cannot Be Less Than %2")
                         .arg(at.code)
                         .arg(taken),
                     at.field, at.line);
    }
}

QString closingAccountSale(data::Database& db, int Co_Code, qint64 Code_It) {
    // Takes the largest non-empty Ac_No among the lot's Category 0 rows. The lot is matched to its
    // consignment status through PCo_Year and PVch_No.
    return data::text(db.scalar(
        "SELECT MAX(c.Ac_No) FROM Item_Mast i JOIN Con_Status c ON c.Co_Code = i.Co_Code AND "
        "c.Co_Year = i.PCo_Year AND c.Vch_No = i.PVch_No WHERE i.Co_Code = ? AND i.Code_It = ? "
        "AND i.Category = 0 AND COALESCE(c.Ac_No, '') <> ''",
        {Co_Code, Code_It}));
}

QString accountSaleDoneMessage(const QString& itCode, const QString& Ac_No) {
    return QString("Lot %1: Account Sale %2 Already Done for This Consignment Stock")
        .arg(itCode, Ac_No.trimmed());
}

std::optional<data::Refusal> outsideYear(const app::LoginInfo& login, const QDate& date,
                                         const QString& field) {
    // Both ends of the year are allowed. An invalid date is always refused.
    if (date.isValid() && date >= login.Op_Date && date <= login.Cl_Date) return std::nullopt;
    return data::Refusal::invalid("Voucher Date Must Be Within The Year " +
                                      login.Op_Date.toString("dd-MM-yyyy") + " To " +
                                      login.Cl_Date.toString("dd-MM-yyyy"),
                                  field);
}

void checkVoucherDate(const app::LoginInfo& login, const QDate& date, const QString& field) {
    if (auto e = outsideYear(login, date, field)) data::refuse(*e);
}

void checkNumberAndDate(const app::LoginInfo& login, const QString& vch, const QDate& date,
                        const QString& dateField) {
    if (vch.trimmed().isEmpty()) data::refuse("Voucher No. cannot Be Empty", "txt_Vch");
    data::checkText(vch.trimmed(), 8, "Voucher No.", "txt_Vch");
    checkVoucherDate(login, date, dateField);
}

qint64 nextSerialIn(data::Database& db, const QString& table, const QString& serialColumn,
                    int Co_Code, const QString& Co_Year) {
    return data::Max_code(
        db, "SELECT MAX(" + serialColumn + ") FROM " + table + " WHERE Co_Code = ? AND Co_Year = ?",
        {Co_Code, Co_Year});
}

bool vchTakenIn(data::Database& db, const QString& table, const QString& serialColumn, int Co_Code,
                const QString& Co_Year, const QString& vch, qint64 except) {
    // runVoucher passes `except` 0 on Add and the voucher's own serial on Change, so a voucher
    // never clashes with itself.
    return db.exists("SELECT 1 FROM " + table +
                         " WHERE Co_Code = ? AND Co_Year = ? AND Vch = ? AND " + serialColumn +
                         " <> ?",
                     {Co_Code, Co_Year, vch.trimmed(), except});
}

// Any other database error becomes "<step> failed: <text>", for example "Saving the voucher header
// failed: ...".
data::Refusal failedStep(const QString& step, const data::DbError& e) {
    // The database refused a row of a locked period: its words are the whole refusal.
    if (e.kind() == data::DbError::Kind::Locked) return data::Refusal::invalid(e.message());
    return data::Refusal::of(data::Refusal::Kind::Failed, step + " failed: " + e.message());
}

}  // namespace quill::vouchers
