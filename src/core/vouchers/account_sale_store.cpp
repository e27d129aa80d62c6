#include <algorithm>

#include "data/dialect.h"
#include "data/input_ranges.h"
#include "data/numbering.h"
#include "data/table_columns.h"
#include "ledger/posting.h"
#include "ledger/voucher_posting.h"
#include "vouchers/consignment.h"
#include "vouchers/consignment_internal.h"
#include "vouchers/voucher_kernel.h"

namespace quill::vouchers {

using data::Database;
using data::DbError;
using data::Refusal;
using data::refuse;
using data::UnitOfWork;

namespace {

const char* const kCantDelete = "You Can`t Delete This Record";
const char* const kAlreadyDone = "Account Sale Already Done for This Consignment Stock";

namespace field {
const QString Number = QStringLiteral("txt_acno");
const QString Date = QStringLiteral("dtp_acDate");
const QString FormDate = QStringLiteral("txt_Form_Date");
const QString FormNo = QStringLiteral("txt_Form_No");
const QString Less = QStringLiteral("MSF1");
const QString Add = QStringLiteral("MSF2");
}  // namespace field

QVariantList recordKey(int Co_Code, const QString& Co_Year, qint64 Vch_No) {
    return {Co_Code, Co_Year, Vch_No};
}

// The account sale's own ledger rows: Type 2 under the consignment's number, without the
// consignor rows of the sales bills ("CON_SAL" + bill) that share Type and number.
void deleteOwnPostings(Database& db, int Co_Code, const QString& Co_Year, qint64 Vch_No) {
    db.exec(
        "DELETE FROM Ledr_Data WHERE Co_Code = ? AND Co_Year = ? AND Type = ? AND Vch_No = ? "
        "AND COALESCE(Key, '') = ''",
        {Co_Code, Co_Year, int(ledger::kConsignmentSale), Vch_No});
}

// The year after `Co_Year` ("04-05" gives "05-06").
QString nextYear(const QString& Co_Year) {
    const int first = Co_Year.left(2).toInt();
    return QString("%1-%2")
        .arg((first + 1) % 100, 2, 10, QChar('0'))
        .arg((first + 2) % 100, 2, 10, QChar('0'));
}

struct Consignor {
    qint64 Code_Ac = 0;
    QString Vch;
};

class AccountSaleWriter {
  public:
    AccountSaleWriter(Database& db, const app::LoginInfo& login, AccountSaleMode mode,
                      QString& step)
        : m_db(db), m_login(login), m_mode(mode), m_step(step) {}

    AccountSaleSaveResult save(AccountSale a) {
        AccountSaleSaveResult result;
        a.Co_Code = m_login.Co_Code;
        a.Co_Year = m_login.Co_Year;
        a.Ac_No = a.Ac_No.trimmed();
        const bool numbering = m_mode != AccountSaleMode::Change;
        if (numbering && a.Ac_No.isEmpty())
            refuse("Account Sale No. Not Valid Blank", field::Number);
        if (numbering && !a.Ac_Date.isValid())
            refuse("Account Sale Date Not Valid Blank", field::Date);
        data::checkText(a.Ac_No, 8, "A/c Sale No", field::Number);
        data::checkText(a.Form_No, 30, "Form No", field::FormNo);
        if (a.Ac_Date.isValid()) checkVoucherDate(m_login, a.Ac_Date, field::Date);
        checkLines(a.less, field::Less);
        checkLines(a.add, field::Add);

        UnitOfWork work(m_db);
        const QVariantList key = recordKey(a.Co_Code, a.Co_Year, a.Vch_No);
        data::lockRows(m_db, "Con_Status", "Co_Code = ? AND Co_Year = ? AND Vch_No = ?", key);
        const auto stored = loadAccountSale(m_db, a.Co_Code, a.Co_Year, a.Vch_No);
        if (!stored) refuse(Refusal::of(Refusal::Kind::NotFound, "Not On Proper Record"));
        const bool complete = accountSaleComplete(*stored);
        if (numbering && !stored->Ac_No.isEmpty()) refuse(kAlreadyDone);
        if (m_mode == AccountSaleMode::Add && !complete) refuse("Consignment Stock Not Completed");
        if (m_mode == AccountSaleMode::Part && complete)
            refuse("Consignment Stock Is Completed Part A/c. Not Possible");
        if (m_mode == AccountSaleMode::Change && !a.Ac_No.isEmpty() && !a.Ac_Date.isValid())
            refuse("Account Sale Date Not Valid Blank", field::Date);
        if (!a.Ac_No.isEmpty() && a.Ac_No != stored->Ac_No &&
            m_db.exists("SELECT 1 FROM Con_Status WHERE Co_Code = ? AND Co_Year = ? AND "
                        "Ac_No = ? AND Vch_No <> ?",
                        {a.Co_Code, a.Co_Year, a.Ac_No, a.Vch_No}))
            refuse(Refusal::of(Refusal::Kind::Duplicate, "Duplicate Entry", field::Number));
        for (const auto* lines : {&a.less, &a.add})
            for (int i = 0; i < int(lines->size()); ++i) {
                const qint64 code = (*lines)[size_t(i)].Code_Ac;
                if (code != 0 && !m_db.exists("SELECT 1 FROM Acct_Mast WHERE Code_Ac = ?", {code}))
                    refuse("Account Not Found", lines == &a.less ? field::Less : field::Add, i);
            }
        const auto consignor = m_db.rows(
            "SELECT Code_Ac, Vch FROM Consignment WHERE Co_Code = ? AND Co_Year = ? AND "
            "Vch_No = ?",
            key);
        if (consignor.size() != 1) refuse("Some Problem found In Consignement");
        const Consignor c{data::toInt(consignor.front().value(0)),
                          data::text(consignor.front().value(1))};

        m_step = "Saving the account sale";
        if (a.Ac_No != stored->Ac_No || numbering) {
            const AccountSaleNumber series = accountSaleSeries(a.Ac_No);
            a.Ac1 = series.Ac1;
            a.Ac2 = series.Ac2;
            a.No = series.No;
        } else {
            a.Ac1 = stored->Ac1;
            a.Ac2 = stored->Ac2;
            a.No = stored->No;
        }
        a.Flag = m_mode == AccountSaleMode::Part  ? QStringLiteral("P")
                 : m_mode == AccountSaleMode::Add ? QString("")
                                                  : stored->Flag;
        a.Vch = stored->Vch;
        m_db.exec(
            "UPDATE Con_Status SET Form_No = ?, Form_Date = ?, Ac_No = ?, Ac_Date = ?, Ac1 = ?, "
            "Ac2 = ?, No = ?, Flag = ? WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ?",
            QVariantList{a.Form_No, data::dateValue(a.Form_Date), a.Ac_No,
                         data::dateValue(a.Ac_Date), a.Ac1, a.Ac2, a.No, a.Flag} +
                key);

        m_step = "Writing the deductions and additions";
        deleteOwnPostings(m_db, a.Co_Code, a.Co_Year, a.Vch_No);
        m_db.exec("DELETE FROM Con_Status_Detl WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ?",
                  key);
        ledger::VoucherPosting posting;
        writeLines(a, a.less, "L", 0, c, posting);
        writeLines(a, a.add, "A", 1000, c, posting);
        m_step = "Posting the account sale";
        posting.post(m_db);

        if (m_mode == AccountSaleMode::Part) carryForward(a, c, result);

        m_step = "Committing the account sale";
        work.commit();
        result.saved = std::move(a);
        return result;
    }

  private:
    static void checkLines(const std::vector<AccountSaleLine>& lines, const QString& grid) {
        for (int i = 0; i < int(lines.size()); ++i)
            data::checkRange(lines[size_t(i)].Amount, data::range::kPositiveAmount, "Amount", grid,
                             i);
    }

    void writeLines(const AccountSale& a, const std::vector<AccountSaleLine>& lines,
                    const char* sign, int firstSr, const Consignor& c,
                    ledger::VoucherPosting& posting) {
        std::vector<QVariantList> rows;
        int sr = firstSr;
        for (const AccountSaleLine& l : lines) {
            if (l.Code_Ac == 0) continue;
            rows.push_back({a.Co_Code, a.Co_Year, a.Vch_No, ++sr, l.Code_Ac, l.Amount.toVariant(),
                            QString(sign),
                            l.automatic ? QVariant(QStringLiteral("Y"))
                                        : QVariant(QMetaType::fromType<QString>())});
            if (l.automatic || !a.Ac_Date.isValid() || l.Amount <= Money()) continue;
            // A deduction is charged to the consignor, an addition credited to him.
            const bool deduction = QString(sign) == "L";
            posting.row(row(a, c, c.Code_Ac, l.Code_Ac, l.Amount,
                            deduction ? ledger::kDebit : ledger::kCredit));
            posting.row(row(a, c, l.Code_Ac, c.Code_Ac, l.Amount,
                            deduction ? ledger::kCredit : ledger::kDebit));
        }
        data::insertRows(
            m_db, "Con_Status_Detl",
            {"Co_Code", "Co_Year", "Vch_No", "Sr_No", "Code_Ac", "Amount", "Sign", "Sign1"}, rows);
    }

    static ledger::PostingRow row(const AccountSale& a, const Consignor& c, qint64 account,
                                  qint64 contra, Money amount, int sign) {
        ledger::PostingRow r;
        r.Type = ledger::kConsignmentSale;
        r.Co_Code = a.Co_Code;
        r.Co_Year = a.Co_Year;
        r.Vch_No = a.Vch_No;
        r.Vch = c.Vch;
        r.Vch_Date = a.Ac_Date;
        r.Code_Ac = account;
        r.Description = "Consignment";
        r.Description1 = "";
        r.Amt = amount;
        r.Sign = sign;
        r.Cr_Days = 0;
        r.Bill_No = a.Ac_No;
        r.Bill_Date = a.Ac_Date;
        r.P_Code = contra;
        r.Key = "";
        return r;
    }

    // Part A/c.: the unsold chests of every lot go into a new consignment of the same consignor,
    // dated the day after the account sale, each on a new lot; the old lot gives them up
    // (Cons_Detl_Part). A sale dated the year's last day opens the consignment in the next year.
    void carryForward(const AccountSale& a, const Consignor& c, AccountSaleSaveResult& result) {
        m_step = "Carrying the unsold chests into a new consignment";
        auto old = loadConsignment(m_db, a.Co_Code, a.Co_Year, a.Vch_No);
        if (!old) refuse("Some Problem found In Consignement");
        Consignment fresh = *old;
        fresh.Co_Year = a.Ac_Date == m_login.Cl_Date ? nextYear(a.Co_Year) : a.Co_Year;
        fresh.Arrival_Date = a.Ac_Date.addDays(1);
        fresh.Rp_Date = QDate::currentDate();
        fresh.Freight = Money();
        fresh.Claim = Money();
        fresh.rows.clear();

        struct Carried {
            ConsignmentRow old;
            int chests = 0;
            Money shortKg;
            qint64 chestsIn = 0;
        };
        std::vector<Carried> carried;
        for (const ConsignmentRow& r : old->rows) {
            const auto stock = m_db.rows(
                "SELECT Tot_Qty, Tot_Sal_Qty, ShortQty FROM Pending_Item WHERE Co_Code = ? AND "
                "Code_It = ?",
                {a.Co_Code, r.Code_It});
            if (stock.empty()) continue;
            const qint64 in = data::toInt(stock.front().value(0));
            const int pending = int(in - data::toInt(stock.front().value(1)));
            if (pending <= 0) continue;
            carried.push_back({r, pending, Money::fromVariant(stock.front().value(2)), in});
        }
        if (carried.empty()) refuse("Consignment Stock Is Completed Part A/c. Not Possible");

        int chests = 0;
        Money net;
        for (const Carried& k : carried) {
            chests += k.chests;
            net += k.old.Kg * k.chests - k.shortKg;
        }
        fresh.Tot_Chest = chests;
        fresh.Tot_Qty = net;

        const data::VoucherSeries series = consignmentSeries(a.Co_Code, fresh.Co_Year);
        const QString kept = data::lockSeries(m_db, series);
        fresh.Vch = data::Max_Vch(m_db, series);
        fresh.Vch_No = data::Max_code(
            m_db, "SELECT MAX(Vch_No) FROM Consignment WHERE Co_Code = ? AND Co_Year = ?",
            {a.Co_Code, fresh.Co_Year});
        m_db.exec(
            "INSERT INTO Consignment (Co_Code, Co_Year, Vch_No, Vch, Arrival_Date, Rp_Date, "
            "Code_Ac, Ref_No, Ref_Date, Desp_From, Desp_To, Transport, Cn_No, Cn_Date, Freight, "
            "Fr_Codeac, Bill_Date, Claim, Cl_Codeac, Rec_Date, Reserve_Amt, Sample, Tot_Chest, "
            "Tot_Qty, Remarks) SELECT Co_Code, ?, ?, ?, ?, ?, Code_Ac, Ref_No, Ref_Date, "
            "Desp_From, Desp_To, Transport, Cn_No, Cn_Date, 0, Fr_Codeac, Bill_Date, 0, "
            "Cl_Codeac, Rec_Date, Reserve_Amt, Sample, ?, ?, Remarks FROM Consignment "
            "WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ?",
            {fresh.Co_Year, fresh.Vch_No, fresh.Vch, data::dateValue(fresh.Arrival_Date),
             data::dateValue(fresh.Rp_Date), fresh.Tot_Chest, fresh.Tot_Qty.toVariant(), a.Co_Code,
             a.Co_Year, a.Vch_No});
        data::keepSeriesHighest(m_db, series, kept, QString(), fresh.Vch);
        m_db.exec(
            "INSERT INTO Con_Status (Co_Code, Co_Year, Vch_No, Vch, Ac_No, Reserve_Amt, "
            "Tot_Chest, Tot_Qty) VALUES (?, ?, ?, ?, '', ?, ?, ?)",
            {a.Co_Code, fresh.Co_Year, fresh.Vch_No, fresh.Vch, old->Reserve_Amt.toVariant(),
             fresh.Tot_Chest, fresh.Tot_Qty.toVariant()});

        // The new lots belong to the new consignment, so that their sales go to its account.
        std::vector<NewLot> lots;
        for (const Carried& k : carried) {
            auto lot = loadLot(m_db, a.Co_Code, k.old.Code_It);
            if (!lot) refuse("Some Problem found In Consignement");
            lot->PCo_Year = fresh.Co_Year;
            lot->PVch_No = fresh.Vch_No;
            lot->PVch_Date = fresh.Arrival_Date;
            lot->Op_Chest = k.chests;
            lot->OP_Short = k.shortKg;
            lots.push_back(*lot);
        }
        const std::vector<qint64> codes = insertLots(m_db, a.Co_Code, lots);

        std::vector<QVariantList> parts, rows;
        int sr = 0;
        for (size_t k = 0; k < carried.size(); ++k) {
            const Carried& x = carried[k];
            const QVariant oldSr = m_db.scalar(
                "SELECT Sr_No FROM Consignment_Detl WHERE Co_Code = ? AND Co_Year = ? AND "
                "Vch_No = ? AND Code_It = ?",
                {a.Co_Code, a.Co_Year, a.Vch_No, x.old.Code_It});
            parts.push_back({a.Co_Code, a.Co_Year, a.Vch_No, oldSr, a.Vch,
                             data::dateValue(a.Ac_Date), x.old.Code_It, x.chests,
                             x.shortKg.toVariant(), x.chestsIn, x.shortKg.toVariant(), c.Code_Ac,
                             codes[k]});
            rows.push_back({a.Co_Code, fresh.Co_Year, fresh.Vch_No, ++sr, fresh.Vch, codes[k],
                            x.chests, x.shortKg.toVariant(), x.chests, x.shortKg.toVariant()});
        }
        data::insertRows(
            m_db, "Cons_Detl_Part",
            {"Co_Code", "Co_Year", "Vch_No", "Sr_No", "Vch", "Vch_Date", "Code_It", "Chest_Qty",
             "Smpl_Sort", "TChest_Qty", "T_Qty", "Code_Ac", "New_Code_It"},
            parts);
        data::insertRows(m_db, "Consignment_Detl",
                         {"Co_Code", "Co_Year", "Vch_No", "Sr_No", "Vch", "Code_It", "Chest_Qty",
                          "Smpl_Sort", "TChest_Qty", "T_Qty"},
                         rows);
        result.newCo_Year = fresh.Co_Year;
        result.newVch_No = fresh.Vch_No;
    }

    Database& m_db;
    const app::LoginInfo& m_login;
    AccountSaleMode m_mode;
    QString& m_step;
};

// Undoes a Part A/c.: the new consignment (found through the lots it carried) goes with its
// lots, unless they were used; the carried chests come back to the old lots.
std::optional<Refusal> undoCarryForward(Database& db, int Co_Code, const QString& Co_Year,
                                        qint64 Vch_No) {
    const auto parts = db.rows(
        "SELECT p.New_Code_It, i.PCo_Year, i.PVch_No FROM Cons_Detl_Part p "
        "LEFT JOIN Item_Mast i ON i.Co_Code = p.Co_Code AND i.Code_It = p.New_Code_It "
        "WHERE p.Co_Code = ? AND p.Co_Year = ? AND p.Vch_No = ?",
        {Co_Code, Co_Year, Vch_No});
    if (parts.empty()) return std::nullopt;
    const Refusal cannot = Refusal::of(Refusal::Kind::Referenced, kCantDelete);
    QString newYear;
    qint64 newVch_No = 0;
    for (const QSqlRecord& p : parts) {
        if (p.value(1).isNull()) return cannot;
        newYear = data::text(p.value(1));
        newVch_No = data::toInt(p.value(2));
        if (chestsTakenOut(db, Co_Code, data::toInt(p.value(0))) > 0) return cannot;
    }
    if (accountSaleMade(db, Co_Code, newYear, newVch_No)) return cannot;
    const auto fresh = loadConsignment(db, Co_Code, newYear, newVch_No);
    if (!fresh) return cannot;
    for (const ConsignmentRow& r : fresh->rows)
        if (chestsTakenOut(db, Co_Code, r.Code_It) > 0) return cannot;
    const QVariantList key{Co_Code, newYear, newVch_No};
    db.exec("DELETE FROM Cons_Detl_Part WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ?",
            {Co_Code, Co_Year, Vch_No});
    db.exec("DELETE FROM Ledr_Data WHERE Co_Code = ? AND Co_Year = ? AND Type = ? AND Vch_No = ?",
            QVariantList{Co_Code, newYear, int(ledger::kConsignment), newVch_No});
    deleteOwnPostings(db, Co_Code, newYear, newVch_No);
    db.exec("DELETE FROM Con_Status_Detl WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ?", key);
    db.exec("DELETE FROM Con_Status WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ?", key);
    db.exec("DELETE FROM Consignment_Detl WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ?", key);
    for (const ConsignmentRow& r : fresh->rows)
        db.exec("DELETE FROM Item_Mast WHERE Co_Code = ? AND Code_It = ?", {Co_Code, r.Code_It});
    const data::VoucherSeries series = consignmentSeries(Co_Code, newYear);
    const QString kept = data::lockSeries(db, series);
    db.exec("DELETE FROM Consignment WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ?", key);
    data::keepSeriesHighest(db, series, kept, fresh->Vch, QString());
    return std::nullopt;
}

}  // namespace

AccountSaleTotals accountSaleTotals(const AccountSale& a) {
    AccountSaleTotals t;
    for (const AccountSaleSale& s : a.sales) {
        t.chests += s.Chest_Qty;
        t.totalKg += s.totalKg();
        if (s.type != 0) continue;
        t.shortKg += s.Short_Qty;
        t.netKg += s.net();
        t.amount += s.Amount;
    }
    t.total = t.amount;
    for (const AccountSaleLine& l : a.less) t.total -= l.Amount;
    for (const AccountSaleLine& l : a.add) t.total += l.Amount;
    return t;
}

bool accountSaleComplete(const AccountSale& a) {
    return accountSaleTotals(a).chests == a.Tot_Chest;
}

bool accountSaleSteady(const AccountSale& a) {
    const AccountSaleTotals t = accountSaleTotals(a);
    return t.total == a.Reserve_Amt || (a.Reserve_Amt.isZero() && !a.Ac_No.isEmpty());
}

std::optional<AccountSale> loadAccountSale(Database& db, int Co_Code, const QString& Co_Year,
                                           qint64 Vch_No) {
    const QVariantList key = recordKey(Co_Code, Co_Year, Vch_No);
    const auto rows = db.rows(
        "SELECT Vch, Ac_No, Ac_Date, Ac1, Ac2, No, Form_No, Form_Date, Reserve_Amt, Tot_Chest, "
        "Tot_Qty, Flag FROM Con_Status WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ?",
        key);
    if (rows.empty()) return std::nullopt;
    const QSqlRecord& r = rows.front();
    AccountSale a;
    a.Co_Code = Co_Code;
    a.Co_Year = Co_Year;
    a.Vch_No = Vch_No;
    a.Vch = data::text(r.value(0));
    a.Ac_No = data::text(r.value(1));
    a.Ac_Date = data::toDate(r.value(2));
    a.Ac1 = data::text(r.value(3));
    a.Ac2 = int(data::toInt(r.value(4)));
    a.No = int(data::toInt(r.value(5)));
    a.Form_No = data::text(r.value(6));
    a.Form_Date = data::toDate(r.value(7));
    a.Reserve_Amt = Money::fromVariant(r.value(8));
    a.Tot_Chest = int(data::toInt(r.value(9)));
    a.Tot_Qty = Money::fromVariant(r.value(10));
    a.Flag = data::text(r.value(11));
    for (const QSqlRecord& l :
         db.rows("SELECT l.Code_Ac, a.Ac_Name, l.Amount, l.Sign, l.Sign1 FROM Con_Status_Detl l "
                 "LEFT JOIN Acct_Mast a ON a.Code_Ac = l.Code_Ac "
                 "WHERE l.Co_Code = ? AND l.Co_Year = ? AND l.Vch_No = ? ORDER BY l.Sr_No",
                 key)) {
        AccountSaleLine line;
        line.Code_Ac = data::toInt(l.value(0));
        line.Ac_Name = data::text(l.value(1));
        line.Amount = Money::fromVariant(l.value(2));
        line.automatic = data::text(l.value(4)) == "Y";
        (data::text(l.value(3)) == "A" ? a.add : a.less).push_back(line);
    }
    // The consignment's own lots first, then their sales and claims by lot: asked by the
    // consignment alone, the planner of an SQLite database without statistics reads every
    // sales line of the company.
    QVariantList salesKey = key;
    QStringList lots;
    db.each(
        "SELECT Code_It FROM Item_Mast WHERE Co_Code = ? AND PCo_Year = ? AND PVch_No = ? "
        "AND Category = 0",
        key, [&](const QSqlQuery& q) {
            lots << "?";
            salesKey << data::toInt(q.value(0));
        });
    const std::vector<QSqlRecord> sales =
        lots.isEmpty()
            ? std::vector<QSqlRecord>()
            : db.rows(
                  "SELECT c.type, c.Code_It, i.It_Code, g.Gard_Code, g.Gard_Name, "
                  "r.Grad_Code, i.Invoice, c.Chest_Qty, i.Per_Chest, c.Short_Qty, c.Rate, "
                  "c.Amount FROM Cstatus c "
                  "JOIN Item_Mast i ON i.Co_Code = c.Co_Code AND i.Code_It = c.Code_It "
                  "LEFT JOIN Gard_Mast g ON g.Code_Gard = i.Code_Gard "
                  "LEFT JOIN Grad_Mast r ON r.Code_Grad = i.Code_Grad "
                  "WHERE c.Co_Code = ? AND c.Co_Year = ? AND c.Vch_No = ? AND c.Code_It IN (" +
                      lots.join(", ") + ") ORDER BY c.Ref_Date, c.Ref_No, c.Code_It",
                  salesKey);
    for (const QSqlRecord& s : sales) {
        AccountSaleSale x;
        x.type = int(data::toInt(s.value(0)));
        x.Code_It = data::toInt(s.value(1));
        x.It_Code = data::text(s.value(2));
        x.Gard_Code = data::text(s.value(3));
        if (a.Gard_Name.isEmpty()) a.Gard_Name = data::text(s.value(4));
        x.Grad_Code = data::text(s.value(5));
        x.Invoice = data::text(s.value(6));
        x.Chest_Qty = int(data::toInt(s.value(7)));
        x.Per_Chest = Money::fromVariant(s.value(8));
        x.Short_Qty = Money::fromVariant(s.value(9));
        x.Rate = Money::fromVariant(s.value(10));
        x.Amount = x.type == 0 ? Money::fromVariant(s.value(11)) : Money();
        a.sales.push_back(x);
    }
    if (a.Gard_Name.isEmpty())
        a.Gard_Name = data::text(db.scalar(
            "SELECT g.Gard_Name FROM Consignment_Detl d JOIN Item_Mast i ON i.Co_Code = "
            "d.Co_Code AND i.Code_It = d.Code_It JOIN Gard_Mast g ON g.Code_Gard = i.Code_Gard "
            "WHERE d.Co_Code = ? AND d.Co_Year = ? AND d.Vch_No = ? ORDER BY d.Sr_No",
            key));
    return a;
}

std::vector<qint64> listAccountSales(Database& db, int Co_Code, const QString& Co_Year) {
    std::vector<qint64> out;
    for (const QSqlRecord& r :
         db.rows("SELECT Vch_No FROM Con_Status WHERE Co_Code = ? AND Co_Year = ? ORDER BY Vch_No",
                 {Co_Code, Co_Year}))
        out.push_back(data::toInt(r.value(0)));
    return out;
}

AccountSaleNumber accountSaleSeries(const QString& Ac_No) {
    AccountSaleNumber n;
    n.Ac_No = Ac_No.trimmed();
    int first = 0;
    while (first < n.Ac_No.size() && !n.Ac_No[first].isDigit()) ++first;
    n.Ac1 = n.Ac_No.left(first);
    int end = first;
    while (end < n.Ac_No.size() && n.Ac_No[end].isDigit()) ++end;
    n.Ac2 = int(n.Ac_No.size()) - first;
    n.No = end > first ? n.Ac_No.mid(first, end - first).toInt() : 0;
    return n;
}

AccountSaleNumber nextAccountSaleNumber(Database& db, int Co_Code, const QString& Co_Year) {
    AccountSaleNumber n;
    const auto rows = db.rows(
        "SELECT Ac1, Ac2, No FROM Con_Status WHERE Co_Code = ? AND Co_Year = ? AND "
        "COALESCE(Ac_No, '') <> '' AND COALESCE(No, 0) <> 0 ORDER BY No DESC LIMIT 1",
        {Co_Code, Co_Year});
    if (rows.empty()) return n;
    n.Ac1 = data::text(rows.front().value(0));
    n.Ac2 = std::clamp(int(data::toInt(rows.front().value(1))), 1, 7);
    n.No = int(data::toInt(rows.front().value(2))) + 1;
    n.Ac_No = n.Ac1 + QString("%1").arg(n.No, n.Ac2, 10, QChar('0'));
    return n;
}

QString proposedAccountSaleNumber(Database& db, int Co_Code, const QString& Co_Year) {
    const AccountSaleNumber next = nextAccountSaleNumber(db, Co_Code, Co_Year);
    if (!next.Ac_No.isEmpty()) return next.Ac_No;
    QString prefix;
    int digits = 4;
    const auto rows = db.rows(
        "SELECT s.Ac1, s.Ac2 FROM Con_Status s JOIN Comp_Mast c ON c.Co_Code = s.Co_Code AND "
        "c.Co_Year = s.Co_Year WHERE s.Co_Code = ? AND s.Co_Year <> ? AND "
        "COALESCE(s.Ac_No, '') <> '' AND COALESCE(s.No, 0) <> 0 ORDER BY c.Op_Date DESC, "
        "s.No DESC LIMIT 1",
        {Co_Code, Co_Year});
    if (!rows.empty()) {
        prefix = data::text(rows.front().value(0));
        digits = std::clamp(int(data::toInt(rows.front().value(1))), 1, 7);
    }
    return prefix + QString("%1").arg(1, digits, 10, QChar('0'));
}

AccountSaleSaveResult saveAccountSale(Database& db, const app::LoginInfo& login,
                                      const AccountSale& a, AccountSaleMode mode) {
    QString step = "Checking the account sale";
    AccountSaleSaveResult result;
    try {
        AccountSaleWriter writer(db, login, mode, step);
        return writer.save(a);
    } catch (const data::Refused& r) {
        result.error = r.refusal;
    } catch (const data::MoneyOverflow&) {
        result.error = Refusal::invalid("Total Amount Is Too Large", field::Less);
    } catch (const DbError& e) {
        result.error = failedStep(step, e);
    }
    return result;
}

std::optional<Refusal> deleteAccountSale(Database& db, const app::LoginInfo& login, qint64 Vch_No) {
    QString step = "Reading the account sale";
    try {
        UnitOfWork work(db);
        const QVariantList key = recordKey(login.Co_Code, login.Co_Year, Vch_No);
        data::lockRows(db, "Con_Status", "Co_Code = ? AND Co_Year = ? AND Vch_No = ?", key);
        if (!db.exists("SELECT 1 FROM Con_Status WHERE Co_Code = ? AND Co_Year = ? AND "
                       "Vch_No = ?",
                       key))
            return Refusal::of(Refusal::Kind::NotFound, "Not On Proper Record");
        step = "Undoing the Part A/c.";
        if (auto refused = undoCarryForward(db, login.Co_Code, login.Co_Year, Vch_No))
            return refused;
        step = "Taking the account sale out of the ledger";
        deleteOwnPostings(db, login.Co_Code, login.Co_Year, Vch_No);
        step = "Clearing the account sale";
        db.exec(
            "DELETE FROM Con_Status_Detl WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ? AND "
            "Sign1 IS NULL",
            key);
        db.exec(
            "UPDATE Con_Status SET Ac_No = '', Ac_Date = NULL, Form_No = '', Ac1 = '', Ac2 = 0, "
            "No = 0, Form_Date = NULL, Flag = '' WHERE Co_Code = ? AND Co_Year = ? AND "
            "Vch_No = ?",
            key);
        work.commit();
        return std::nullopt;
    } catch (const DbError& e) {
        return failedStep(step, e);
    }
}

}  // namespace quill::vouchers
