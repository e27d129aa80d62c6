#include "vouchers/journal.h"

#include <QSqlRecord>

#include "data/dialect.h"
#include "data/input_ranges.h"
#include "data/numbering.h"
#include "data/table_columns.h"
#include "ledger/posting.h"
#include "ledger/voucher_posting.h"
#include "vouchers/voucher_kernel.h"

namespace quill::vouchers {

using data::Database;
using data::DbError;
using data::Money;
using data::Refusal;
using data::refuse;

namespace {

namespace field {
const QString Vch = QStringLiteral("txt_Vch");
const QString Date = QStringLiteral("DVch_Date");
const QString Header = QStringLiteral("Txt_Ac_Code");
const QString Side = QStringLiteral("Cmbsign");
const QString Grid = QStringLiteral("MSF1");
const QString Account = QStringLiteral("A/c Code");
const QString Amount = QStringLiteral("Amount");
const QString Narration1 = QStringLiteral("Ac_desc");
const QString Narration2 = QStringLiteral("ac_desc2");
}  // namespace field

struct StoredRow {
    qint64 Code = 0;
    QString Sign;
    QString Vch;
    QDate Vch_Date;
    int Sr_No = 0;
    JournalRow row;
};

const data::Table<StoredRow>& rowTable() {
    using S = StoredRow;
    static const data::Table<S> table(
        "Trnj_Data", {"Co_Code", "Co_Year", "Vch_No"},
        {data::column("Code", &S::Code),
         data::column("Sign", &S::Sign),
         data::column("Vch", &S::Vch),
         data::column("Vch_Date", &S::Vch_Date),
         data::column("Sr_No", &S::Sr_No),
         {"Code_Ac", [](const S& s) { return QVariant(s.row.Code_Ac); },
          [](S& s, const QVariant& x) { s.row.Code_Ac = data::toInt(x); }},
         {"Vch_Amt", [](const S& s) { return s.row.Vch_Amt.toVariant(); },
          [](S& s, const QVariant& x) { s.row.Vch_Amt = Money::fromVariant(x); }},
         {"Vch_Desc", [](const S& s) { return QVariant(s.row.Vch_Desc); },
          [](S& s, const QVariant& x) { s.row.Vch_Desc = data::text(x); }},
         {"Vch_Desc1", [](const S& s) { return QVariant(s.row.Vch_Desc1); },
          [](S& s, const QVariant& x) { s.row.Vch_Desc1 = data::text(x); }}});
    return table;
}

QVariantList voucherKey(const JournalVoucher& v) { return {v.Co_Code, v.Co_Year, v.Vch_No}; }

// Each row twice: the header account on the header's side, the row's account on the other.
ledger::VoucherPosting posting(const JournalVoucher& v) {
    const int headerSign = v.Sign == "C" ? ledger::kCredit : ledger::kDebit;
    ledger::VoucherPosting posting;
    for (const JournalRow& r : v.rows) {
        ledger::PostingRow p;
        p.Type = ledger::kJournal;
        p.Co_Code = v.Co_Code;
        p.Co_Year = v.Co_Year;
        p.Vch_No = v.Vch_No;
        p.Vch = v.Vch;
        p.Vch_Date = v.Vch_Date;
        p.Description = r.Vch_Desc.trimmed();
        p.Description1 = r.Vch_Desc1.trimmed();
        p.Amt = r.Vch_Amt;
        p.Code_Ac = v.Code;
        p.Sign = headerSign;
        p.P_Code = r.Code_Ac;
        posting.row(p);
        p.Code_Ac = r.Code_Ac;
        p.Sign = -headerSign;
        p.P_Code = v.Code;
        posting.row(p);
    }
    return posting;
}

// The shown numbers of the journals of a year; the year end's own vouchers are not part of it.
data::VoucherSeries journalSeries(int Co_Code, const QString& Co_Year) {
    data::VoucherSeries series{"Trnj_Data", "Trnj_Data", Co_Code, Co_Year};
    series.leftOut = {kYearEndJournal, kClosingStockJournal, kOpeningStockJournal};
    return series;
}

void removePostings(Database& db, const JournalVoucher& stored) {
    db.exec("DELETE FROM Ledr_Data WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ? AND Type = ?",
            {stored.Co_Code, stored.Co_Year, stored.Vch_No, int(ledger::kJournal)});
}

void checkVoucher(const app::LoginInfo& login, const JournalVoucher& v) {
    if (v.Vch.trimmed().isEmpty()) refuse("Voucher No. cannot Be Empty", field::Vch);
    data::checkText(v.Vch.trimmed(), 8, "Voucher No.", field::Vch);
    checkVoucherDate(login, v.Vch_Date, field::Date);
    if (v.Code == 0) refuse("Account Code cannot Be Empty", field::Header);
    if (v.Sign != "C" && v.Sign != "D") refuse("Invalid Entry", field::Side);
    if (v.rows.empty() || !v.rows.front().hasAccount())
        refuse(" Atleast one Item must be entered ", field::Grid, 0);
    for (int i = 0; i < int(v.rows.size()); ++i) {
        const JournalRow& r = v.rows[size_t(i)];
        if (!r.hasAccount()) continue;
        if (r.Vch_Amt <= Money()) refuse("Cheque Amount Cannot Be Empty", field::Amount, i);
        data::checkText(r.Vch_Desc.trimmed(), 38, "Narration", field::Narration1, i);
        data::checkText(r.Vch_Desc1, 39, "Narration", field::Narration2, i);
    }
}

JournalSaveResult save(Database& db, const app::LoginInfo& login, JournalVoucher v,
                       JournalMode mode, const QString& proposedVch) {
    JournalSaveResult result;
    v.Co_Code = login.Co_Code;
    v.Co_Year = login.Co_Year;
    v.Vch = v.Vch.trimmed();
    checkVoucher(login, v);
    std::vector<JournalRow> kept;
    for (JournalRow r : v.rows)
        if (r.hasAccount()) {
            r.Vch_Desc = r.Vch_Desc.trimmed() + " ";
            kept.push_back(r);
        }
    v.rows = kept;

    data::UnitOfWork work(db);
    if (!db.exists("SELECT 1 FROM Acct_Mast WHERE Code_Ac = ?", {v.Code}))
        refuse(QString("Account %1 Not Found").arg(v.Code), field::Header);
    for (int i = 0; i < int(v.rows.size()); ++i)
        if (!db.exists("SELECT 1 FROM Acct_Mast WHERE Code_Ac = ?", {v.rows[size_t(i)].Code_Ac}))
            refuse(QString("Account %1 Not Found").arg(v.rows[size_t(i)].Code_Ac), field::Account,
                   i);
    std::optional<JournalVoucher> stored;
    if (mode == JournalMode::Change) {
        data::lockRows(db, "Trnj_Data", "Co_Code = ? AND Co_Year = ? AND Vch_No = ?",
                       voucherKey(v));
        stored = loadJournal(db, v.Co_Code, v.Co_Year, v.Vch_No);
        if (!stored) refuse(Refusal::of(Refusal::Kind::NotFound, "Not On Proper Record"));
    }
    const qint64 self = mode == JournalMode::Change ? v.Vch_No : -1;
    const data::VoucherSeries series = journalSeries(v.Co_Code, v.Co_Year);
    const QString keptVch = data::lockSeries(db, series);
    ShownNumber number(
        v.Vch, proposedVch, mode == JournalMode::Add,
        [&](const QString& vch) { return journalNumberTaken(db, v.Co_Code, v.Co_Year, vch, self); },
        [&] { return data::Max_Vch(db, series); });
    number.claim(field::Vch);
    v.Vch = number.value();

    auto writeRow = [&](int index) {
        StoredRow s;
        s.Code = v.Code;
        s.Sign = v.Sign;
        s.Vch = v.Vch;
        s.Vch_Date = v.Vch_Date;
        s.Sr_No = index + 1;
        s.row = v.rows[size_t(index)];
        rowTable().insert(db, s, voucherKey(v));
    };
    qint64 proposedSerial = v.Vch_No;
    if (mode == JournalMode::Add) {
        if (v.Vch_No <= 0) v.Vch_No = nextJournalSerial(db, v.Co_Code, v.Co_Year);
        proposedSerial = v.Vch_No;
        v.Vch_No = data::insertUnderFreeNumber(
            db, v.Vch_No,
            [&](qint64 serial) {
                return db.exists(
                    "SELECT 1 FROM Trnj_Data WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ?",
                    {v.Co_Code, v.Co_Year, serial});
            },
            [&](qint64 serial) {
                v.Vch_No = serial;
                writeRow(0);
            });
        for (int i = 1; i < int(v.rows.size()); ++i) writeRow(i);
    } else {
        removePostings(db, *stored);
        db.exec(rowTable().deleteSql(), voucherKey(*stored));
        for (int i = 0; i < int(v.rows.size()); ++i) writeRow(i);
    }
    data::keepSeriesHighest(db, series, keptVch, stored ? stored->Vch : QString(), v.Vch);
    posting(v).post(db);
    work.commit();

    if (proposedSerial != v.Vch_No)
        result.notices << movedNotice(QString::number(proposedSerial), QString::number(v.Vch_No));
    if (number.moved()) result.notices << number.notice();
    result.saved = v;
    return result;
}

}  // namespace

Money JournalVoucher::total() const {
    Money sum;
    for (const JournalRow& r : rows)
        if (r.hasAccount()) sum += r.Vch_Amt;
    return sum;
}

qint64 nextJournalSerial(Database& db, int Co_Code, const QString& Co_Year) {
    return data::Max_code(
        db,
        "SELECT MAX(Vch_No) FROM Trnj_Data WHERE Co_Code = ? AND Co_Year = ? AND Vch NOT IN "
        "(?, ?, ?)",
        {Co_Code, Co_Year, kYearEndJournal, kClosingStockJournal, kOpeningStockJournal});
}

QString nextJournalNumber(Database& db, int Co_Code, const QString& Co_Year) {
    return data::Max_Vch(db, journalSeries(Co_Code, Co_Year));
}

void postJournal(Database& db, const JournalVoucher& v) { posting(v).post(db); }

JournalSaveResult saveJournal(Database& db, const app::LoginInfo& login, const JournalVoucher& v,
                              JournalMode mode, const QString& proposedVch) {
    JournalSaveResult result;
    try {
        return save(db, login, v, mode, proposedVch);
    } catch (const data::Refused& r) {
        result.error = r.refusal;
    } catch (const DbError& e) {
        result.error = failedStep("Saving the voucher", e);
    }
    return result;
}

std::optional<Refusal> deleteJournal(Database& db, const app::LoginInfo& login, qint64 Vch_No) {
    try {
        data::UnitOfWork work(db);
        data::lockRows(db, "Trnj_Data", "Co_Code = ? AND Co_Year = ? AND Vch_No = ?",
                       {login.Co_Code, login.Co_Year, Vch_No});
        const auto stored = loadJournal(db, login.Co_Code, login.Co_Year, Vch_No);
        if (!stored) return Refusal::of(Refusal::Kind::NotFound, "Not On Proper Record");
        const data::VoucherSeries series = journalSeries(login.Co_Code, login.Co_Year);
        const QString kept = data::lockSeries(db, series);
        removePostings(db, *stored);
        db.exec(rowTable().deleteSql(), voucherKey(*stored));
        data::keepSeriesHighest(db, series, kept, stored->Vch, QString());
        work.commit();
        return std::nullopt;
    } catch (const DbError& e) {
        if (e.kind() == DbError::Kind::ForeignKey)
            return Refusal::of(Refusal::Kind::Referenced, "You Can`t Delete This Record");
        return failedStep("Deleting the voucher", e);
    }
}

std::optional<JournalVoucher> loadJournal(Database& db, int Co_Code, const QString& Co_Year,
                                          qint64 Vch_No) {
    const auto rows =
        db.rows(rowTable().selectSql("Co_Code = ? AND Co_Year = ? AND Vch_No = ? ORDER BY Sr_No"),
                {Co_Code, Co_Year, Vch_No});
    if (rows.empty()) return std::nullopt;
    JournalVoucher v;
    v.Co_Code = Co_Code;
    v.Co_Year = Co_Year;
    v.Vch_No = Vch_No;
    for (const QSqlRecord& r : rows) {
        StoredRow s;
        rowTable().read(r, s);
        v.Code = s.Code;
        v.Sign = s.Sign;
        v.Vch = s.Vch;
        v.Vch_Date = s.Vch_Date;
        s.row.Ac_Name = data::text(
            db.scalar("SELECT Ac_Name FROM Acct_Mast WHERE Code_Ac = ?", {s.row.Code_Ac}));
        v.rows.push_back(s.row);
    }
    return v;
}

std::vector<JournalListEntry> listJournals(Database& db, int Co_Code, const QString& Co_Year) {
    std::vector<JournalListEntry> out;
    for (const QSqlRecord& r :
         db.rows("SELECT Vch_No, MIN(Vch), MIN(Vch_Date), MIN(Code), MIN(Sign) FROM Trnj_Data "
                 "WHERE Co_Code = ? AND Co_Year = ? GROUP BY Vch_No ORDER BY MIN(Vch), Vch_No",
                 {Co_Code, Co_Year}))
        out.push_back({data::toInt(r.value(0)), data::text(r.value(1)), data::toDate(r.value(2)),
                       data::toInt(r.value(3)), data::text(r.value(4))});
    return out;
}

std::vector<JournalFindRow> journalFindRows(Database& db, int Co_Code, const QString& Co_Year) {
    std::vector<JournalFindRow> out;
    for (const QSqlRecord& r :
         db.rows("SELECT a.Vch_No, a.Vch, b.Ac_Name, b.City, a.Vch_Date, a.Vch_Amt "
                 "FROM Trnj_Data a JOIN Acct_Mast b ON b.Code_Ac = a.Code_Ac "
                 "WHERE a.Co_Code = ? AND a.Co_Year = ? ORDER BY a.Vch, a.Vch_No, a.Sr_No",
                 {Co_Code, Co_Year}))
        out.push_back({data::toInt(r.value(0)), data::text(r.value(1)), data::text(r.value(2)),
                       data::text(r.value(3)), data::toDate(r.value(4)),
                       Money::fromVariant(r.value(5))});
    return out;
}

bool journalNumberTaken(Database& db, int Co_Code, const QString& Co_Year, const QString& Vch,
                        qint64 exceptVch_No) {
    return db.exists(
        "SELECT 1 FROM Trnj_Data WHERE Co_Code = ? AND Co_Year = ? AND Vch = ? AND Vch_No <> ?",
        {Co_Code, Co_Year, Vch.trimmed(), exceptVch_No});
}

}  // namespace quill::vouchers
