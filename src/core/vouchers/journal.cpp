#include "vouchers/journal.h"

#include <QSqlRecord>

#include "data/dialect.h"
#include "data/input_ranges.h"
#include "data/numbering.h"
#include "data/table_columns.h"
#include "ledger/posting.h"
#include "ledger/voucher_posting.h"
#include "vouchers/voucher_kernel.h"
#include "vouchers/voucher_kind.h"
#include "vouchers/voucher_parts.h"

namespace quill::vouchers {

namespace {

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
void addPostings(const JournalVoucher& v, ledger::VoucherPosting& posting) {
    const int headerSign = v.Sign == "C" ? ledger::kCredit : ledger::kDebit;
    for (const JournalRow& r : v.rows) {
        ledger::PostingRow p =
            voucherRow(ledger::kJournal, v.Co_Code, v.Co_Year, v.Vch_No, v.Vch, v.Vch_Date, v.Code,
                       r.Vch_Desc.trimmed(), r.Vch_Amt, headerSign, r.Code_Ac);
        p.Description1 = r.Vch_Desc1.trimmed();
        p.Key = QString();  // a journal leaves it empty
        posting.row(p);
        p.Code_Ac = r.Code_Ac;
        p.Sign = -headerSign;
        p.P_Code = v.Code;
        posting.row(p);
    }
}

// The shown numbers of the journals of a year; the year end's own vouchers are not part of it.
data::VoucherSeries journalSeries(int Co_Code, const QString& Co_Year) {
    data::VoucherSeries series{"Trnj_Data", "Trnj_Data", Co_Code, Co_Year};
    series.leftOut = {kYearEndJournal, kClosingStockJournal, kOpeningStockJournal};
    return series;
}

void checkVoucher(const app::LoginInfo& login, const JournalVoucher& v) {
    if (v.Vch.trimmed().isEmpty()) refuse("Voucher No. cannot Be Empty", "txt_Vch");
    data::checkText(v.Vch.trimmed(), 8, "Voucher No.", "txt_Vch");
    checkVoucherDate(login, v.Vch_Date, "DVch_Date");
    if (v.Code == 0) refuse("Account Code cannot Be Empty", "Txt_Ac_Code");
    if (v.Sign != "C" && v.Sign != "D") refuse("Invalid Entry", "Cmbsign");
    if (v.rows.empty() || !v.rows.front().hasAccount())
        refuse(" Atleast one Item must be entered ", "MSF1", 0);
    for (int i = 0; i < int(v.rows.size()); ++i) {
        const JournalRow& r = v.rows[size_t(i)];
        if (!r.hasAccount()) continue;
        if (r.Vch_Amt <= Money()) refuse("Cheque Amount Cannot Be Empty", "Amount", i);
        data::checkText(r.Vch_Desc.trimmed(), 38, "Narration", "Ac_desc", i);
        data::checkText(r.Vch_Desc1, 39, "Narration", "ac_desc2", i);
    }
}

// Row `index` of the voucher (its first row stands for the header: false when the serial is
// taken).
bool insertRow(Database& db, const JournalVoucher& v, int index) {
    StoredRow s{v.Code, v.Sign, v.Vch, v.Vch_Date, index + 1, v.rows[size_t(index)]};
    if (index > 0) {
        rowTable().insert(db, s, voucherKey(v));
        return true;
    }
    return rowTable().insertUnlessClash(db, s, voucherKey(v));
}

// The journal: its rows are the voucher (no header table); each row posts twice.
const VoucherKind<JournalVoucher>& journalKind() {
    using J = JournalVoucher;
    using Step = VoucherStep<J>;
    static const VoucherKind<J> kind = [] {
        VoucherKind<J> k;
        k.table = "Trnj_Data";
        k.serial = &J::Vch_No;
        k.load = &loadJournal;
        k.vch = &J::Vch;
        k.vchField = "txt_Vch";
        k.notFound = Refusal::of(Refusal::Kind::NotFound, "Not On Proper Record");
        k.series = [](const Step& s, const J&) {
            return journalSeries(s.login.Co_Code, s.login.Co_Year);
        };
        k.nextSerial = [](const Step& s, const J&) {
            return nextJournalSerial(s.db, s.login.Co_Code, s.login.Co_Year);
        };
        k.prepare = [](Step& s, J& v) {
            checkVoucher(s.login, v);
            std::vector<JournalRow> kept;
            for (JournalRow r : v.rows)
                if (r.hasAccount()) {
                    r.Vch_Desc = r.Vch_Desc.trimmed() + " ";
                    kept.push_back(r);
                }
            v.rows = kept;
        };
        k.check = [](Step& s, J& v) {
            auto exists = [&](qint64 code) {
                return s.db.exists("SELECT 1 FROM Acct_Mast WHERE Code_Ac = ?", {code});
            };
            if (!exists(v.Code)) refuse(QString("Account %1 Not Found").arg(v.Code), "Txt_Ac_Code");
            for (int i = 0; i < int(v.rows.size()); ++i)
                if (!exists(v.rows[size_t(i)].Code_Ac))
                    refuse(QString("Account %1 Not Found").arg(v.rows[size_t(i)].Code_Ac),
                           "A/c Code", i);
        };
        k.insertHeader = [](Step& s, const J& v) { return insertRow(s.db, v, 0); };
        k.writeLines = [](Step& s, const J& v) {
            if (!s.adding()) s.db.exec(rowTable().deleteSql(), voucherKey(v));
            for (int i = s.adding() ? 1 : 0; i < int(v.rows.size()); ++i) insertRow(s.db, v, i);
        };
        k.deleteLines = [](Step& s, const J& stored) {
            s.db.exec(rowTable().deleteSql(), voucherKey(stored));
        };
        k.unpost = [](Step& s, const J& stored) {
            s.db.exec(
                "DELETE FROM Ledr_Data WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ? AND "
                "Type = ?",
                {stored.Co_Code, stored.Co_Year, stored.Vch_No, int(ledger::kJournal)});
        };
        k.post = [](Step&, const J& v, ledger::VoucherPosting& p) { addPostings(v, p); };
        k.failure = [](const Step& s, const DbError& e) {
            if (s.deleting() && e.kind() == DbError::Kind::ForeignKey)
                return Refusal::of(Refusal::Kind::Referenced, "You Can`t Delete This Record");
            return failedStep(s.deleting() ? "Deleting the voucher" : "Saving the voucher", e);
        };
        return k;
    }();
    return kind;
}

}  // namespace

Money JournalVoucher::total() const {
    Money sum;
    for (const JournalRow& r : rows)
        if (r.hasAccount()) sum += r.Vch_Amt;
    return sum;
}

QString nextJournalNumber(Database& db, int Co_Code, const QString& Co_Year) {
    return data::Max_Vch(db, journalSeries(Co_Code, Co_Year));
}

void postJournal(Database& db, const JournalVoucher& v) {
    ledger::VoucherPosting posting;
    addPostings(v, posting);
    posting.post(db);
}

JournalSaveResult saveJournal(Database& db, const app::LoginInfo& login, const JournalVoucher& v,
                              JournalMode mode, const QString& proposedVch) {
    const auto out =
        runVoucher(db, login, journalKind(),
                   mode == JournalMode::Add ? VoucherOp::Add : VoucherOp::Change, v, proposedVch);
    return {out.error, out.saved, out.notices};
}

std::optional<Refusal> deleteJournal(Database& db, const app::LoginInfo& login, qint64 Vch_No) {
    return deleteVoucher(db, login, journalKind(), Vch_No);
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

}  // namespace quill::vouchers
