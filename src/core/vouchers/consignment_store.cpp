/*
 * Saves, loads, deletes and posts consignments. The header goes to Consignment, each graded row to
 * Consignment_Detl and to a new lot, and a matching account-sale record to Con_Status and
 * Con_Status_Detl. consignmentKind assembles the hooks that runVoucher and deleteVoucher drive.
 * prepare fills default charge accounts and checks the input. check verifies accounts and masters
 * and refuses changes once the account sale is made. The lot, row, posting and own hooks then
 * write the voucher. The functions after the anonymous namespace let the account sale test whether
 * it was made, rebuild the freight and claim posting, and load or save a consignment.
 */
#include <map>
#include <set>

#include "data/dialect.h"
#include "data/input_ranges.h"
#include "data/numbering.h"
#include "data/table_columns.h"
#include "ledger/posting.h"
#include "ledger/voucher_posting.h"
#include "vouchers/consignment.h"
#include "vouchers/consignment_internal.h"
#include "vouchers/master_codes.h"
#include "vouchers/purchase.h"
#include "vouchers/voucher_kernel.h"
#include "vouchers/voucher_kind.h"
#include "vouchers/voucher_parts.h"

namespace quill::vouchers {

using data::UnitOfWork;
namespace range = data::range;

namespace {

// Column map for the Consignment header, keyed by company, year and Vch_No. It is built once as a
// function-local static and shared by the kind, loadConsignment and postConsignmentCharges.
const data::Table<Consignment>& headerTable() {
    using C = Consignment;
    static const data::Table<C> table("Consignment", {"Co_Code", "Co_Year", "Vch_No"},
                                      {data::column("Vch", &C::Vch),
                                       data::column("Arrival_Date", &C::Arrival_Date),
                                       data::column("Rp_Date", &C::Rp_Date),
                                       data::codeColumn("Code_Ac", &C::Code_Ac),
                                       data::column("Ref_No", &C::Ref_No),
                                       data::column("Ref_Date", &C::Ref_Date),
                                       data::column("Desp_From", &C::Desp_From),
                                       data::column("Desp_To", &C::Desp_To),
                                       data::column("Transport", &C::Transport),
                                       data::column("Cn_No", &C::Cn_No),
                                       data::column("Cn_Date", &C::Cn_Date),
                                       data::column("Freight", &C::Freight),
                                       data::column("Fr_Codeac", &C::Fr_Codeac),
                                       data::column("Bill_Date", &C::Bill_Date),
                                       data::column("Claim", &C::Claim),
                                       data::column("Cl_Codeac", &C::Cl_Codeac),
                                       data::column("Rec_Date", &C::Rec_Date),
                                       data::column("Reserve_Amt", &C::Reserve_Amt),
                                       data::column("Sample", &C::Sample),
                                       data::column("Tot_Chest", &C::Tot_Chest),
                                       data::column("Tot_Qty", &C::Tot_Qty),
                                       data::column("Remarks", &C::Remarks)});
    return table;
}

// The order matches the table's three key columns and every WHERE clause below, which binds
// Co_Code, Co_Year, Vch_No in that order.
QVariantList voucherKey(const Consignment& c) { return {c.Co_Code, c.Co_Year, c.Vch_No}; }

// Each failed check refuses with the name of the input box to focus. The garden may be given
// either by its code or by its short text, and either one is enough.
void checkHeader(const app::LoginInfo& login, const Consignment& c) {
    if (c.Vch.trimmed().isEmpty()) refuse("Voucher No. cannot Be Empty", "txt_Vch");
    data::checkText(c.Vch.trimmed(), 8, "Con Tran No", "txt_Vch");
    if (c.Code_Ac == 0) refuse("Account Code cannot Be Empty", "Txt_Ac_Code");
    if (c.Code_Gard == 0 && c.Gard_Code.trimmed().isEmpty())
        refuse("Garden Code cannot Be Empty", "txt_Gard_Code");
    // An unset arrival date is accepted. Only a set one is passed to checkVoucherDate.
    if (c.Arrival_Date.isValid()) checkVoucherDate(login, c.Arrival_Date, "dtp_Arrival_Date");
    data::checkText(c.Ref_No, 15, "Ref No", "txt_Ref_No");
    data::checkText(c.Desp_From, 35, "Dispatch From", "txt_Desp_From");
    data::checkText(c.Desp_To, 35, "Dispatch To", "txt_Desp_To");
    data::checkText(c.Transport, 50, "Transport", "txt_Transport");
    data::checkText(c.Cn_No, 20, "CN No", "txt_Cn_No");
    data::checkText(c.Sample, 20, "Sample", "txt_Sample");
    data::checkText(c.Remarks, 100, "Remarks", "txt_Remarks");
    data::checkRange(c.Freight, range::kPositiveAmount, "Freight", "txt_Freight");
    data::checkRange(c.Claim, range::kPositiveAmount, "Claim", "txt_Claim");
    data::checkRange(c.Reserve_Amt, range::kPositiveAmount, "Res Amt", "txt_Reserve_Amt");
    data::checkRange(c.Tot_Chest, data::WholeRange{0, 9999}, "Chest", "txt_Tot_Chest");
}

// checkFilledLines visits the rows that have a grade and hands the lambda the row and its index,
// so each refusal can point at the grid row.
void checkRows(const Consignment& c) {
    checkFilledLines(c.rows, &ConsignmentRow::hasGrade, [](const ConsignmentRow& r, int i) {
        if (r.Grad_Code.trimmed().isEmpty()) refuse("Grade Code Be Empty", "Grade", i);
        data::checkText(r.Grad_Code.trimmed(), 8, "Grade", "Grade", i);
        checkNewLotLine(r.Invoice, r.Pkg, r.Kg, i);
        data::checkRange(r.Smpl_Sort, range::kPurchaseShort, "Smpl Short", "Smpl Short", i);
        data::checkRange(r.TChest_Qty, data::WholeRange{0, 999}, "Tnsprt Short", "Tnsprt Short", i);
        data::checkRange(r.T_Qty, range::kPurchaseShort, "Total Short Kg", "Total Short Kg", i);
        // Net kg is Kg × Pkg − T_Qty, and the sample short is not subtracted. Kg 25, Pkg 10 and
        // T_Qty 5 give 245, which passes; T_Qty 250 gives 0, which is refused.
        if (consignmentRowTotals(r).netKg <= Money())
            refuse("Net Kg Must Be More Than 0", "Total Short Kg", i);
    });
}

using ConsignmentStep = VoucherStep<Consignment>;

// Preloads the garden and every graded row's grade in one batch, then takes each of them. A code
// or text that does not resolve refuses on the given box and row. takeGarden also supplies
// Gard_Name.
void resolveMasters(Database& db, Consignment& c) {
    MasterCodes masters(db);
    std::vector<std::pair<qint64, QString>> grades;
    for (const ConsignmentRow& r : c.rows)
        if (r.hasGrade()) grades.push_back({r.Code_Grad, r.Grad_Code});
    masters.preload({{c.Code_Gard, c.Gard_Code}}, grades);
    c.Gard_Name = masters.takeGarden(c.Code_Gard, c.Gard_Code, "txt_Gard_Code").name;
    for (int i = 0; i < int(c.rows.size()); ++i) {
        ConsignmentRow& r = c.rows[size_t(i)];
        // Trimmed on every row, before blank rows are skipped, so the lot codes built later in
        // lotsOf and newLots use the trimmed invoice.
        r.Invoice = r.Invoice.trimmed();
        if (!r.hasGrade()) continue;
        masters.takeGrade(r.Code_Grad, r.Grad_Code, "Grade", i);
    }
}

// The rows that bring lots in, with their lots' shown codes.
std::vector<LotInLine> lotsOf(const Consignment& c) {
    // Keeps one entry per row so the positions line up with c.rows. Rows without a grade get −1 in
    // place of their index.
    std::vector<LotInLine> out;
    for (int i = 0; i < int(c.rows.size()); ++i) {
        const ConsignmentRow& r = c.rows[size_t(i)];
        out.push_back({r.hasGrade() ? i : -1, r.Code_It, r.Pkg,
                       lotDisplayCode(c.Gard_Code, r.Grad_Code, r.Invoice, r.Kg)});
    }
    return out;
}

std::vector<std::pair<NewLot, qint64*>> newLots(ConsignmentStep& s, Consignment& c) {
    const LotAccounts accounts = consignmentLotAccounts(s.db);
    std::vector<std::pair<NewLot, qint64*>> lots;
    for (ConsignmentRow& r : c.rows)
        if (r.hasGrade())
            lots.push_back(
                {{lotDisplayCode(c.Gard_Code, r.Grad_Code, r.Invoice, r.Kg), c.Code_Gard,
                  r.Code_Grad, r.Invoice, r.Kg, c.Co_Year, c.Vch_No, c.Arrival_Date, Money(),
                  Money(), r.Pkg, r.T_Qty, 1, 0, accounts.Sl_Code, accounts.Pr_Code},
                 &r.Code_It});
    return lots;
}

void writeRows(ConsignmentStep& s, const Consignment& c) {
    s.what = "Writing the consignment rows";
    // Deletes and reinserts all detail rows. Sr_No is renumbered over graded rows only, so rows
    // graded, blank, graded are stored as 1 and 2.
    s.db.exec("DELETE FROM Consignment_Detl WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ?",
              voucherKey(c));
    std::vector<QVariantList> rows;
    int sr = 0;
    for (const ConsignmentRow& r : c.rows) {
        if (!r.hasGrade()) continue;
        rows.push_back({c.Co_Code, c.Co_Year, c.Vch_No, ++sr, c.Vch, r.Code_It, r.Pkg,
                        r.Smpl_Sort.toVariant(), r.TChest_Qty, r.T_Qty.toVariant()});
    }
    data::insertRows(s.db, "Consignment_Detl",
                     {"Co_Code", "Co_Year", "Vch_No", "Sr_No", "Vch", "Code_It", "Chest_Qty",
                      "Smpl_Sort", "TChest_Qty", "T_Qty"},
                     rows);
}

// Keeps at most one automatic (Sign1 = 'Y') line per sign in step with a header amount. It finds
// the lowest automatic Sr_No for the sign. If the amount is zero or there is no account, it
// deletes that line. If the line exists, it updates the account and amount. Otherwise it inserts
// the line. Hand-entered lines are never touched.
void automaticLine(Database& db, const Consignment& c, const char* sign, int firstSr,
                   qint64 account, Money amount) {
    const QVariantList key = voucherKey(c);
    const QVariant sr = db.scalar(
        "SELECT MIN(Sr_No) FROM Con_Status_Detl WHERE Co_Code = ? AND Co_Year = ? AND "
        "Vch_No = ? AND Sign = ? AND Sign1 = 'Y'",
        key + QVariantList{QString(sign)});
    if (amount.isZero() || account == 0) {
        if (!sr.isNull())
            db.exec(
                "DELETE FROM Con_Status_Detl WHERE Co_Code = ? AND Co_Year = ? AND "
                "Vch_No = ? AND Sr_No = ?",
                key + QVariantList{sr});
        return;
    }
    if (!sr.isNull()) {
        db.exec(
            "UPDATE Con_Status_Detl SET Code_Ac = ?, Amount = ? WHERE Co_Code = ? AND "
            "Co_Year = ? AND Vch_No = ? AND Sr_No = ?",
            QVariantList{account, amount.toVariant()} + key + QVariantList{sr});
        return;
    }
    const QVariant last = db.scalar(
        "SELECT MAX(Sr_No) FROM Con_Status_Detl WHERE Co_Code = ? AND Co_Year = ? AND "
        "Vch_No = ? AND Sign = ?",
        key + QVariantList{QString(sign)});
    const qint64 next = last.isNull() ? firstSr : data::toInt(last) + 1;
    db.exec(
        "INSERT INTO Con_Status_Detl (Co_Code, Co_Year, Vch_No, Sr_No, Code_Ac, Amount, "
        "Sign, Sign1) VALUES (?, ?, ?, ?, ?, ?, ?, 'Y')",
        key + QVariantList{next, account, amount.toVariant(), QString(sign)});
}

// The account-sale record follows the consignment; its automatic freight ("L") and claim ("A")
// lines follow the freight and the claim; hand-entered lines stay.
void writeAccountSaleRecord(ConsignmentStep& s, const Consignment& c) {
    s.what = "Writing the account-sale record";
    // Totals over graded rows only, with net taken from consignmentRowTotals like the row check.
    // Rows of 10 chests / 245 kg and 5 / 120 give 15 chests and 365 kg.
    int chests = 0;
    Money net;
    for (const ConsignmentRow& r : c.rows)
        if (r.hasGrade()) {
            chests += r.Pkg;
            net += consignmentRowTotals(r).netKg;
        }
    const QVariantList key = voucherKey(c);
    // A new record is inserted with an empty Ac_No, which accountSaleMade reads as not made. A
    // change updates only these header columns, so Ac_No and any other columns stay as they were.
    if (s.adding())
        s.db.exec(
            "INSERT INTO Con_Status (Co_Code, Co_Year, Vch_No, Vch, Ac_No, Reserve_Amt, "
            "Tot_Chest, Tot_Qty) VALUES (?, ?, ?, ?, '', ?, ?, ?)",
            key + QVariantList{c.Vch, c.Reserve_Amt.toVariant(), chests, net.toVariant()});
    else
        s.db.exec(
            "UPDATE Con_Status SET Vch = ?, Reserve_Amt = ?, Tot_Chest = ?, Tot_Qty = ? "
            "WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ?",
            QVariantList{c.Vch, c.Reserve_Amt.toVariant(), chests, net.toVariant()} + key);
    // Freight lines start numbering at 1 and claim lines at 1001. prepare zeroed the account of
    // any zero amount, so a removed charge deletes its line.
    automaticLine(s.db, c, "L", 1, c.Fr_Codeac, c.Freight);
    automaticLine(s.db, c, "A", 1001, c.Cl_Codeac, c.Claim);
}

// Removes every ledger row of type kConsignment under this voucher number, which covers both the
// freight pair and the claim pair.
void removeFreightAndClaim(Database& db, const Consignment& c) {
    db.exec("DELETE FROM Ledr_Data WHERE Co_Code = ? AND Co_Year = ? AND Type = ? AND Vch_No = ?",
            {c.Co_Code, c.Co_Year, int(ledger::kConsignment), c.Vch_No});
}

// A consignment: its rows bring new lots in (Category 0), its freight and claim are posted and
// its account-sale record follows it.
const VoucherKind<Consignment>& consignmentKind() {
    using C = Consignment;
    using Step = ConsignmentStep;
    // Built once by an immediately invoked lambda and kept as a function-local static.
    static const VoucherKind<C> kind = [] {
        VoucherKind<C> k;
        k.headed(headerTable(), &C::Vch_No, &C::Vch, &loadConsignment);
        k.vchField = "txt_Vch";
        k.noun = "consignment";
        k.overflowField = "MSF1";
        k.notFound = Refusal::of(Refusal::Kind::NotFound, "Not On Proper Record");
        // The default account is filled first, then cleared when the amount is zero. A code typed
        // against a zero amount is therefore dropped before check looks it up.
        k.prepare = [](Step& s, C& c) {
            if (!c.Freight.isZero() && c.Fr_Codeac == 0) c.Fr_Codeac = kFreightAccount;
            if (c.Freight.isZero()) c.Fr_Codeac = 0;
            if (!c.Claim.isZero() && c.Cl_Codeac == 0) c.Cl_Codeac = kClaimAccount;
            if (c.Claim.isZero()) c.Cl_Codeac = 0;
            checkHeader(s.login, c);
            checkRows(c);
        };
        // Account code 0 is skipped, because an empty charge has no account. Rp_Date is stamped
        // with today's date only after every check has passed.
        k.check = [](Step& s, C& c) {
            auto account = [&](qint64 code, const QString& message, const QString& box) {
                if (code != 0 && !s.db.exists("SELECT 1 FROM Acct_Mast WHERE Code_Ac = ?", {code}))
                    refuse(message, box);
            };
            account(c.Code_Ac, "Party Code Not Found", "Txt_Ac_Code");
            account(c.Fr_Codeac, "Freight Account Not Found", "txt_fr_code");
            account(c.Cl_Codeac, "Claim Account Not Found", "txt_cl_code");
            resolveMasters(s.db, c);
            // s.stored holds the saved version while a change is made. Once Ac_No is set on the
            // account sale, the consignment is frozen. checkStoredLotsKept compares the new lot
            // list with the stored one.
            if (s.stored) {
                if (accountSaleMade(s.db, c.Co_Code, c.Co_Year, c.Vch_No))
                    refuse(Refusal::of(Refusal::Kind::Referenced,
                                       "Account Sale Already Done for This Consignment Stock"));
                checkStoredLotsKept(s.db, c.Co_Code, lotsOf(c), lotsOf(*s.stored), "Pkg", "MSF1");
            }
            c.Rp_Date = QDate::currentDate();
        };
        // Deletion is refused when the account sale is made or when any row's lot has had chests
        // taken out. Rows with Code_It 0 have no lot to test.
        k.checkDelete = [](Step& s, const C& old) {
            const Refusal cannot = Refusal::of(Refusal::Kind::Referenced, kCantDelete);
            if (accountSaleMade(s.db, old.Co_Code, old.Co_Year, old.Vch_No)) refuse(cannot);
            for (const ConsignmentRow& r : old.rows)
                if (r.Code_It != 0 && chestsTakenOut(s.db, old.Co_Code, r.Code_It) > 0)
                    refuse(cannot);
        };
        // bringsLotsIn wires the lot hooks and sets k.deleteLines. The wrapper below captures that
        // value, so it must come after this call.
        bringsLotsIn(k, &lotsOf, &newLots, &writeRows, "Consignment_Detl", false,
                     "Removing the lots of removed rows");
        // The account-sale lines and record are removed before the captured row deletion runs.
        // s.what is set before each stage so that a failure names the stage.
        k.deleteLines = [rows = k.deleteLines](Step& s, const C& old) {
            // Hand-entered lines of an account sale not yet made post nothing.
            s.what = "Deleting the account-sale record";
            const QVariantList key = voucherKey(old);
            s.db.exec(
                "DELETE FROM Con_Status_Detl WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ?",
                key);
            s.db.exec("DELETE FROM Con_Status WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ?",
                      key);
            s.what = "Deleting the consignment rows";
            rows(s, old);
            s.what = "Deleting the consignment";
        };
        k.unpost = [](Step& s, const C& stored) { removeFreightAndClaim(s.db, stored); };
        k.post = [](Step& s, const C& c, ledger::VoucherPosting& p) {
            s.what = "Posting the freight and claim";
            // Adding has no stored voucher to unpost, so any kConsignment ledger rows already
            // under this number are cleared here before the new posting is built.
            if (s.adding()) removeFreightAndClaim(s.db, c);
            p = consignmentPosting(c);
        };
        k.own = [](Step& s, const C& c) {
            // On delete, deleteLines has already removed the account-sale record, so it is
            // rewritten only on add and change.
            if (!s.deleting()) writeAccountSaleRecord(s, c);
        };
        return k;
    }();
    return kind;
}

}  // namespace

// ---- shared with the account sale ----

data::VoucherSeries consignmentSeries(int Co_Code, const QString& Co_Year) {
    return {"Consignment", "Consignment", Co_Code, Co_Year};
}

// Made means a Con_Status row whose Ac_No is not empty. COALESCE makes a NULL count as empty, and
// a missing row also counts as not made.
bool accountSaleMade(Database& db, int Co_Code, const QString& Co_Year, qint64 Vch_No) {
    return db.exists(
        "SELECT 1 FROM Con_Status WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ? AND "
        "COALESCE(Ac_No, '') <> ''",
        {Co_Code, Co_Year, Vch_No});
}

LotAccounts consignmentLotAccounts(Database& db) { return lotAccounts(db, 10); }

// Without an arrival date the posting is returned empty. Freight credits Fr_Codeac against the
// party, and claim credits the party against Cl_Codeac. A zero amount adds nothing. The CN number
// and date are carried as the bill.
ledger::VoucherPosting consignmentPosting(const Consignment& c) {
    ledger::VoucherPosting posting;
    if (!c.Arrival_Date.isValid()) return posting;
    // The freight credited to its account against the party, the claim to the party.
    auto pair = [&](qint64 credited, qint64 debited, Money amount) {
        if (amount.isZero()) return;
        ledger::PostingRow r =
            voucherRow(ledger::kConsignment, c.Co_Code, c.Co_Year, c.Vch_No, c.Vch, c.Arrival_Date,
                       credited, "Consignment", amount, ledger::kCredit, debited);
        r.Bill_No = c.Cn_No;
        r.Bill_Date = c.Cn_Date;
        postPair(posting, r, ledger::kCredit);
    };
    pair(c.Fr_Codeac, c.Code_Ac, c.Freight);
    pair(c.Code_Ac, c.Cl_Codeac, c.Claim);
    return posting;
}

// Clears the consignment's ledger rows, then reposts from the stored header alone, since the
// posting uses header fields only. If the header is not found, the rows stay cleared.
void postConsignmentCharges(Database& db, int Co_Code, const QString& Co_Year, qint64 Vch_No) {
    db.exec("DELETE FROM Ledr_Data WHERE Co_Code = ? AND Co_Year = ? AND Type = ? AND Vch_No = ?",
            {Co_Code, Co_Year, int(ledger::kConsignment), Vch_No});
    const auto c = loadHeader(db, headerTable(), &Consignment::Vch_No, Co_Code, Co_Year, Vch_No);
    if (c) consignmentPosting(*c).post(db);
}

// ---- public ----

ConsignmentRowTotals consignmentRowTotals(const ConsignmentRow& r) {
    // Kg 25, Pkg 10, Smpl_Sort 2 and T_Qty 5 give totalKg 250, afterSample 248 and netKg 245. The
    // net deducts only T_Qty.
    ConsignmentRowTotals t;
    t.totalKg = r.Kg * r.Pkg;
    t.afterSample = t.totalKg - r.Smpl_Sort;
    t.netKg = t.totalKg - r.T_Qty;
    return t;
}

QString consignmentReceivingPlace() { return QStringLiteral("OWN GODOWN, KOLKATA"); }

ConsignmentSaveResult saveConsignment(Database& db, const app::LoginInfo& login,
                                      const Consignment& c, ConsignmentMode mode,
                                      const QString& proposedVch) {
    // The mode is mapped to add or change, and runVoucher's result is converted to the consignment
    // result type.
    return runVoucher(db, login, consignmentKind(), addOrChange(mode), c, proposedVch)
        .result<ConsignmentSaveResult>();
}

std::optional<Refusal> deleteConsignment(Database& db, const app::LoginInfo& login, qint64 Vch_No) {
    return deleteVoucher(db, login, consignmentKind(), Vch_No);
}

std::optional<Consignment> loadConsignment(Database& db, int Co_Code, const QString& Co_Year,
                                           qint64 Vch_No) {
    // The lambda reads the record by position. Positions 1 to 4 are the four detail columns named
    // in the select text, and 5, 9 and 10 are the garden fields joined in by loadWithLots. The
    // garden is taken from the first row only.
    return loadWithLots<Consignment, ConsignmentRow>(
        db, headerTable(), &Consignment::Vch_No, &Consignment::rows, "Consignment_Detl",
        "d.Chest_Qty, d.Smpl_Sort, d.TChest_Qty, d.T_Qty", "Sr_No", Co_Code, Co_Year, Vch_No,
        [](Consignment& c, ConsignmentRow& r, const QSqlRecord& rec) {
            r.Pkg = int(data::toInt(rec.value(1)));
            r.Smpl_Sort = Money::fromVariant(rec.value(2));
            r.TChest_Qty = int(data::toInt(rec.value(3)));
            r.T_Qty = Money::fromVariant(rec.value(4));
            if (c.Code_Gard != 0) return;  // the garden of the first row is the consignment's
            c.Code_Gard = data::toInt(rec.value(5));
            c.Gard_Code = data::text(rec.value(9));
            c.Gard_Name = data::text(rec.value(10));
        });
}

}  // namespace quill::vouchers
