#pragma once

// What every voucher save shares: the notice of a number that moved on, the rule for a shown
// number that another workstation took meanwhile, and the guard that keeps a lot's chests from
// falling below what other vouchers already took out of it. The save itself runs in one
// data::UnitOfWork, locks its number series and keeps its highest number (data::lockSeries,
// data::keepSeriesHighest), numbers new records with data::claimFreeNumber, declares its
// columns once with data::Table (lines in multi-row inserts) and posts through
// ledger::VoucherPosting. The lines it writes move the lots' stock balance by themselves (see
// data/stock_tables.h; vouchers/stock_balance.h checks and rebuilds it).

#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "app/login_info.h"
#include "data/database.h"
#include "data/money.h"
#include "data/refusal.h"

namespace quill::vouchers {

// "Voucher No " + from + " is already Entered " + "\r" + "It's Replace By " + to
QString movedNotice(const QString& from, const QString& to);

// The shown number (Vch) of a voucher being saved. A number the program proposed on Add moves
// on to the next free one when another workstation took it meanwhile; a number the user typed
// (or an import gave) that is taken is refused with "Duplicate Entry".
class ShownNumber {
  public:
    // `taken(vch)`: another voucher of the year has it; `next()`: the next free number.
    ShownNumber(QString vch, const QString& proposed, bool adding,
                std::function<bool(const QString&)> taken, std::function<QString()> next);
    const QString& value() const { return m_vch; }
    // Refuses or moves on when the number is taken; `field` is the box to focus.
    void claim(const QString& field);
    // Whether the number moved, and the notice to show when it did.
    bool moved() const { return m_vch != m_typed; }
    QString notice() const { return movedNotice(m_typed, m_vch); }

  private:
    QString m_vch;
    QString m_typed;
    bool m_movable;
    std::function<bool(const QString&)> m_taken;
    std::function<QString()> m_next;
};

// Chests taken out of a lot by every voucher (sales, returns to the supplier, damage).
int chestsTakenOut(data::Database& db, int Co_Code, qint64 Code_It);

// A voucher that gives lots their chests (a purchase, a consignment) may not, on Change, leave
// a lot with fewer chests than were already taken out of it. `given` is what the voucher now
// gives each of its stored lots (0 for a removed line); `where(lot)` names the line to focus
// (field and line of the refusal) and the lot's shown code. Refuses with
// "Lot <code>: <n> Chests Already Sold, Pkg Cannot Be Less Than <n>".
struct LotLine {
    QString code;
    QString field;
    int line = -1;
};
void checkChestsKept(data::Database& db, int Co_Code, const std::map<qint64, int>& given,
                     const std::function<LotLine(qint64)>& where);

// The number (Ac_No) of the account sale that closed the consignment a lot came in on; empty
// while the consignment is open or the lot is not a consigned one.
QString closingAccountSale(data::Database& db, int Co_Code, qint64 Code_It);
// "Lot <code>: Account Sale <number> Already Done for This Consignment Stock"
QString accountSaleDoneMessage(const QString& itCode, const QString& Ac_No);

// Refuses a date outside the login's year: "Voucher Date Must Be Within The Year <op> To <cl>".
void checkVoucherDate(const app::LoginInfo& login, const QDate& date, const QString& field);
// A shown number present and of at most 8 characters ("Voucher No. cannot Be Empty" on
// "txt_Vch"), then the date by checkVoucherDate.
void checkNumberAndDate(const app::LoginInfo& login, const QString& vch, const QDate& date,
                        const QString& dateField);
std::optional<data::Refusal> outsideYear(const app::LoginInfo& login, const QDate& date,
                                         const QString& field);

// The vouchers of `table` in one company and year, numbered by `serialColumn`: the next serial
// (highest + 1), and whether a voucher other than `except` has the shown number `vch`.
qint64 nextSerialIn(data::Database& db, const QString& table, const QString& serialColumn,
                    int Co_Code, const QString& Co_Year);
bool vchTakenIn(data::Database& db, const QString& table, const QString& serialColumn, int Co_Code,
                const QString& Co_Year, const QString& vch, qint64 except);

// A database failure during a save: kind Failed, "<step> failed: <database text>".
data::Refusal failedStep(const QString& step, const data::DbError& e);

}  // namespace quill::vouchers

namespace quill::vouchers {

// A lot (Item_Mast row) that a voucher bringing chests in creates: a purchase line, a
// consignment row, a lot carried into a new consignment.
struct NewLot {
    QString It_Code;
    qint64 Code_Gard = 0;
    qint64 Code_Grad = 0;
    QString Invoice;
    data::Money Per_Chest;
    QString PCo_Year;
    qint64 PVch_No = 0;
    QDate PVch_Date;
    data::Money Eff_Rate;
    data::Money Eff_Srate;
    int Op_Chest = 0;
    data::Money OP_Short;
    int Flag = 1;
    int Category = 0;
    qint64 Sl_Code = 0;
    qint64 Pr_Code = 0;
};

// Inserts the lots of one voucher (their PCo_Year and PVch_No name it) under one block of codes
// after the company's highest; when another workstation took some of them meanwhile, the
// voucher's own lots of the block are taken out again and the block moves past the other's.
// Returns the code of each lot, in order.
std::vector<qint64> insertLots(data::Database& db, int Co_Code, const std::vector<NewLot>& lots);
// Rewrites a stored lot of the voucher (Change keeps its code).
void updateLot(data::Database& db, int Co_Code, qint64 Code_It, const NewLot& lot);
// Reads a stored lot (nullopt when there is none).
std::optional<NewLot> loadLot(data::Database& db, int Co_Code, qint64 Code_It);

}  // namespace quill::vouchers
