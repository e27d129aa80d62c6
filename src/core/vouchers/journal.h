#pragma once

// Journal vouchers: a header account with a side ("Credit" or "Debit") and rows, each posted
// twice (Type 7): to the header account on the header's side and to the row's account on the
// other side, each with the other as contra. No monthly total rows.

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "app/login_info.h"
#include "data/database.h"
#include "data/money.h"
#include "data/refusal.h"

namespace quill::vouchers {

// The year-end voucher's shown number; the numbering leaves it out.
inline const QString kYearEndJournal = QStringLiteral("TJV");
// The closing-stock and opening-stock vouchers of the year end; the numbering leaves them out.
inline const QString kClosingStockJournal = QStringLiteral("STCL");
inline const QString kOpeningStockJournal = QStringLiteral("STOP");

struct JournalRow {
    qint64 Code_Ac = 0;
    QString Ac_Name;  // for display; filled when a voucher is loaded
    data::Money Vch_Amt;
    QString Vch_Desc;   // narration line 1
    QString Vch_Desc1;  // narration line 2
    bool hasAccount() const { return Code_Ac != 0; }
};

struct JournalVoucher {
    int Co_Code = 0;
    QString Co_Year;
    qint64 Vch_No = 0;
    QString Vch;
    QDate Vch_Date;
    qint64 Code = 0;     // the header account
    QString Sign = "C";  // "C" the header side is Credit, "D" Debit
    std::vector<JournalRow> rows;

    data::Money total() const;
};

enum class JournalMode { Add, Change };

struct JournalSaveResult {
    std::optional<data::Refusal> error;
    JournalVoucher saved;
    QStringList notices;
    bool ok() const { return !error.has_value(); }
};

qint64 nextJournalSerial(data::Database& db, int Co_Code, const QString& Co_Year);
QString nextJournalNumber(data::Database& db, int Co_Code, const QString& Co_Year);

// Writes the voucher and its postings in one transaction. A refusal names "txt_Vch",
// "DVch_Date", "Txt_Ac_Code", "Cmbsign", the grid ("MSF1") or a cell ("A/c Code", "Amount")
// with its line. Numbers as for the other vouchers (a proposed number taken meanwhile moves
// on, a typed one is refused with "Duplicate Entry").
JournalSaveResult saveJournal(data::Database& db, const app::LoginInfo& login,
                              const JournalVoucher& v, JournalMode mode,
                              const QString& proposedVch = QString());

// Writes the ledger rows of a stored voucher as its save does (within the caller's transaction).
void postJournal(data::Database& db, const JournalVoucher& v);

std::optional<data::Refusal> deleteJournal(data::Database& db, const app::LoginInfo& login,
                                           qint64 Vch_No);

std::optional<JournalVoucher> loadJournal(data::Database& db, int Co_Code, const QString& Co_Year,
                                          qint64 Vch_No);

struct JournalListEntry {
    qint64 Vch_No = 0;
    QString Vch;
    QDate Vch_Date;
    qint64 Code = 0;
    QString Sign;
};
std::vector<JournalListEntry> listJournals(data::Database& db, int Co_Code, const QString& Co_Year);

struct JournalFindRow {
    qint64 Vch_No = 0;
    QString Vch;
    QString Ac_Name;
    QString City;
    QDate Vch_Date;
    data::Money Amount;
};
std::vector<JournalFindRow> journalFindRows(data::Database& db, int Co_Code,
                                            const QString& Co_Year);

bool journalNumberTaken(data::Database& db, int Co_Code, const QString& Co_Year, const QString& Vch,
                        qint64 exceptVch_No = 0);

}  // namespace quill::vouchers
