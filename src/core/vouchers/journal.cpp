/*
 * Keeps journal vouchers as rows of Trnj_Data, where every row repeats the header columns and the
 * rows together form the voucher. journalKind configures a VoucherKind once with the journal's
 * numbering, row checks, ledger removal and posting. saveJournal and deleteJournal run that kind
 * through runVoucher and deleteVoucher. Posting goes through addPostings, which postJournal also
 * uses, so a re-post writes the same ledger rows as a save.
 */
#include "vouchers/journal.h"

#include "data/dialect.h"
#include "data/input_ranges.h"
#include "data/numbering.h"
#include "data/table_columns.h"
#include "ledger/posting.h"
#include "ledger/voucher_posting.h"
#include "vouchers/row_vouchers.h"
#include "vouchers/voucher_kernel.h"
#include "vouchers/voucher_kind.h"
#include "vouchers/voucher_parts.h"

namespace quill::vouchers {

namespace {

using Record = RowRecord<JournalVoucher, JournalRow>;

const data::Table<Record>& rowTable() {
    // Built once on first use. Rows are keyed by Co_Code, Co_Year and Vch_No.
    static const data::Table<Record> table(
        "Trnj_Data", {"Co_Code", "Co_Year", "Vch_No"},
        {Record::head_("Code", &JournalVoucher::Code), Record::head_("Sign", &JournalVoucher::Sign),
         Record::head_("Vch", &JournalVoucher::Vch),
         Record::head_("Vch_Date", &JournalVoucher::Vch_Date), Record::place(),
         Record::row_("Code_Ac", &JournalRow::Code_Ac),
         Record::row_("Vch_Amt", &JournalRow::Vch_Amt),
         Record::row_("Vch_Desc", &JournalRow::Vch_Desc),
         Record::row_("Vch_Desc1", &JournalRow::Vch_Desc1)});
    return table;
}

// Each row twice: the header account on the header's side, the row's account on the other.
void addPostings(const JournalVoucher& v, ledger::VoucherPosting& posting) {
    for (const JournalRow& r : v.rows) {
        // The pair is built with the header account (v.Code) as the account and the row account as
        // its contra. postPair receives the header's side: "C" means credit, and any other Sign
        // means debit.
        ledger::PostingRow p =
            voucherRow(ledger::kJournal, v.Co_Code, v.Co_Year, v.Vch_No, v.Vch, v.Vch_Date, v.Code,
                       r.Vch_Desc.trimmed(), r.Vch_Amt, ledger::kCredit, r.Code_Ac);
        p.Description1 = r.Vch_Desc1.trimmed();
        p.Key = QString();  // a journal leaves it empty
        postPair(posting, p, v.Sign == "C" ? ledger::kCredit : ledger::kDebit);
    }
}

// The shown numbers of the journals of a year; the year end's own vouchers are not part of it.
data::VoucherSeries journalSeries(int Co_Code, const QString& Co_Year) {
    // Both table arguments name Trnj_Data.
    data::VoucherSeries series{"Trnj_Data", "Trnj_Data", Co_Code, Co_Year};
    series.leftOut = {kYearEndJournal, kClosingStockJournal, kOpeningStockJournal};
    return series;
}

// The journal: its rows are the voucher (no header table); each row posts twice.
const VoucherKind<JournalVoucher>& journalKind() {
    using J = JournalVoucher;
    using Step = VoucherStep<J>;
    static const VoucherKind<J> kind = [] {
        // Builds on the generic row-voucher kind, with no header table and no extra state
        // (std::monostate), then replaces the steps below.
        auto k = rowsKind<J, std::monostate>(rowTable());
        k.series = [](const Step& s, const J&) {
            return journalSeries(s.login.Co_Code, s.login.Co_Year);
        };
        k.nextSerial = [](const Step& s, const J&) {
            return nextJournalSerial(s.db, s.login.Co_Code, s.login.Co_Year);
        };
        k.load = &loadJournal;
        k.prepare = [](Step& s, J& v) {
            // Besides the header account check, the sign must be exactly "C" or "D"; anything else
            // is refused on "Cmbsign".
            checkRowVoucher(s.login, v, v.Code, "Account Code cannot Be Empty", [&] {
                if (v.Sign != "C" && v.Sign != "D") refuse("Invalid Entry", "Cmbsign");
            });
            for (int i = 0; i < int(v.rows.size()); ++i) {
                const JournalRow& r = v.rows[size_t(i)];
                // Rows without an account are skipped here and dropped afterwards. Each refusal's
                // index i is therefore the row's place in the grid as entered.
                if (!r.hasAccount()) continue;
                // A zero or negative amount on a row with an account is refused.
                if (r.Vch_Amt <= Money()) refuse("Cheque Amount Cannot Be Empty", "Amount", i);
                // Narration 1 is trimmed before its 38-character check; narration 2 is checked as
                // typed against 39.
                data::checkText(r.Vch_Desc.trimmed(), 38, "Narration", "Ac_desc", i);
                data::checkText(r.Vch_Desc1, 39, "Narration", "ac_desc2", i);
            }
            // The empty rows are dropped only after every row has been checked.
            keepRowsWithAccount(v.rows);
        };
        k.check = [](Step& s, J& v) {
            // The header account must exist in Acct_Mast before the rows' accounts are checked.
            if (!s.db.exists("SELECT 1 FROM Acct_Mast WHERE Code_Ac = ?", {v.Code}))
                refuse(QString("Account %1 Not Found").arg(v.Code), "Txt_Ac_Code");
            checkRowAccounts(s.db, v.rows);
        };
        k.unpost = [](Step& s, const J& stored) {
            // Removes every ledger row of this voucher number with the journal type, which covers
            // both postings of every row.
            s.db.exec(
                "DELETE FROM Ledr_Data WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ? AND "
                "Type = ?",
                {stored.Co_Code, stored.Co_Year, stored.Vch_No, int(ledger::kJournal)});
        };
        k.post = [](Step&, const J& v, ledger::VoucherPosting& p) { addPostings(v, p); };
        return k;
    }();
    return kind;
}

}  // namespace

Money JournalVoucher::total() const { return rowsTotal(rows); }

QString nextJournalNumber(Database& db, int Co_Code, const QString& Co_Year) {
    // The next shown number comes from Max_Vch over the year's journal series, so the year-end
    // numbers are left out.
    return data::Max_Vch(db, journalSeries(Co_Code, Co_Year));
}

void postJournal(Database& db, const JournalVoucher& v) {
    ledger::VoucherPosting posting;
    addPostings(v, posting);
    posting.post(db);
}

JournalSaveResult saveJournal(Database& db, const app::LoginInfo& login, const JournalVoucher& v,
                              JournalMode mode, const QString& proposedVch) {
    // addOrChange maps JournalMode to the kernel's mode; the kernel's result is converted into a
    // JournalSaveResult.
    return runVoucher(db, login, journalKind(), addOrChange(mode), v, proposedVch)
        .result<JournalSaveResult>();
}

std::optional<Refusal> deleteJournal(Database& db, const app::LoginInfo& login, qint64 Vch_No) {
    return deleteVoucher(db, login, journalKind(), Vch_No);
}

std::optional<JournalVoucher> loadJournal(Database& db, int Co_Code, const QString& Co_Year,
                                          qint64 Vch_No) {
    // Loads by the table key (Co_Code, Co_Year, Vch_No).
    return loadRowVoucher(db, rowTable(), {Co_Code, Co_Year, Vch_No});
}

}  // namespace quill::vouchers
