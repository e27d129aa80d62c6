#include "vouchers/purchase_store.h"

#include <algorithm>
#include <map>
#include <set>

#include "data/numbering.h"
#include "data/seed.h"
#include "ledger/monthly_totals.h"
#include "ledger/posting.h"

namespace quill::vouchers {

using data::Database;
using data::DbError;
using data::UnitOfWork;

namespace {

const char* const kCantDelete = "You Can`t Delete This Record";
constexpr int kSerialAttempts = 1000;

// A refusal found while saving; turned into PurchaseError by the caller.
struct Refusal {
    PurchaseError error;
};

[[noreturn]] void refuse(const QString& message, PurchaseField field, int line = -1) {
    throw Refusal{PurchaseError{message, field, line, false}};
}

QVariant codeOrNull(qint64 code) {
    return code == 0 ? QVariant(QMetaType::fromType<qlonglong>()) : QVariant(code);
}

ledger::MonthlyTotal purchaseTotalRow(const PurchaseVoucher& v) {
    ledger::MonthlyTotal t;
    t.Type = ledger::kPurchase;
    t.Co_Code = v.Co_Code;
    t.Co_Year = v.Co_Year;
    t.letters = "PU";
    t.Code_Ac = v.Pr_Code;
    t.Vch_Date = v.Vch_Date;
    t.Sign = ledger::kDebit;
    return t;
}

struct Garden {
    qint64 code = 0;
    QString shortName;
};

// Garden and grade of each line, read once from the masters.
class MasterCache {
  public:
    explicit MasterCache(Database& db) : m_db(db) {}

    std::optional<Garden> garden(qint64 code, const QString& shortName) {
        return find(m_gardens, code, shortName,
                    "SELECT Code_Gard, Gard_Code FROM Gard_Mast WHERE Code_Gard = ?",
                    "SELECT Code_Gard, Gard_Code FROM Gard_Mast WHERE Gard_Code = ?");
    }
    std::optional<Garden> grade(qint64 code, const QString& gradeCode) {
        return find(m_grades, code, gradeCode,
                    "SELECT Code_Grad, Grad_Code FROM Grad_Mast WHERE Code_Grad = ?",
                    "SELECT Code_Grad, Grad_Code FROM Grad_Mast WHERE Grad_Code = ?");
    }

  private:
    std::optional<Garden> find(std::map<QString, std::optional<Garden>>& cache, qint64 code,
                               const QString& text, const char* byCode, const char* byText) {
        const QString key = code != 0 ? QString::number(code) : "#" + text.trimmed().toUpper();
        auto it = cache.find(key);
        if (it != cache.end()) return it->second;
        const auto rows =
            code != 0 ? m_db.rows(byCode, {code}) : m_db.rows(byText, {text.trimmed().toUpper()});
        std::optional<Garden> found;
        if (!rows.empty())
            found = Garden{data::toInt(rows.front().value(0)), data::text(rows.front().value(1))};
        cache.emplace(key, found);
        return found;
    }

    Database& m_db;
    std::map<QString, std::optional<Garden>> m_gardens;
    std::map<QString, std::optional<Garden>> m_grades;
};

void checkWidth(const QString& value, int width, const QString& caption, PurchaseField field,
                int line = -1) {
    if (value.size() > width) refuse(caption + " Is Too Long", field, line);
}

// Checks that need no database, in the order the form reports them.
void checkHeader(const app::LoginInfo& login, const PurchaseVoucher& v) {
    if (v.Vch.trimmed().isEmpty())
        refuse("Voucher No. cannot Be Empty", PurchaseField::VoucherNumber);
    checkWidth(v.Vch.trimmed(), 8, "Voucher No.", PurchaseField::VoucherNumber);
    if (!v.Vch_Date.isValid() || v.Vch_Date < login.Op_Date || v.Vch_Date > login.Cl_Date)
        refuse("Voucher Date Must Be Within The Year " + login.Op_Date.toString("dd-MM-yyyy") +
                   " To " + login.Cl_Date.toString("dd-MM-yyyy"),
               PurchaseField::VoucherDate);
    if (v.Code_Ac == 0) refuse("Account Code cannot Be Empty", PurchaseField::Party);
    if (v.Pr_Code == 0) refuse("Purchase Code cannot Be Empty", PurchaseField::PurchaseAccount);
    if (v.Category < 0 || v.Category >= purchaseCategoryNames().size())
        refuse("Category cannot Be Empty", PurchaseField::Category);
    checkWidth(v.Pbill_No, 15, "Purc Bill No", PurchaseField::PartyBillNo);
    checkWidth(v.Chl_No, 15, "Challan No.", PurchaseField::Challan);
    checkWidth(v.Lr_No, 20, "L.R. No.", PurchaseField::LorryReceipt);
    checkWidth(v.Transport, 35, "Transport", PurchaseField::Transport);
    for (int i = 0; i < kPurchaseChargeCount; ++i)
        checkWidth(v.Oth_Desc[i], 30, "Description", PurchaseField::ChargeDescription, i);
}

void checkLines(const PurchaseVoucher& v) {
    if (v.lines.empty() || !v.lines.front().hasGarden())
        refuse(" Atleast one Item must be entered ", PurchaseField::Lines, 0);
    for (int i = 0; i < int(v.lines.size()); ++i) {
        const PurchaseLine& l = v.lines[i];
        if (!l.hasGarden()) continue;
        if (l.Code_Grad == 0 && l.Grad_Code.trimmed().isEmpty())
            refuse("Grade Code Be Empty", PurchaseField::Grade, i);
        if (l.Invoice.trimmed().isEmpty()) refuse("Invoice Be Empty", PurchaseField::Invoice, i);
        checkWidth(l.Invoice.trimmed(), 10, "Invoice", PurchaseField::Invoice, i);
        if (l.Pkg <= 0) refuse("Pkg Cannot Be Empty", PurchaseField::Pkg, i);
        if (l.Kg <= Money()) refuse("Kg Cannot Be Empty", PurchaseField::Kg, i);
        if (l.Rate <= Money()) refuse("Rate Cannot Be Empty", PurchaseField::Rate, i);
    }
}

// Tracks the step under way so that a database failure says what failed.
struct Step {
    QString what;
};

class PurchaseWriter {
  public:
    PurchaseWriter(Database& db, const app::LoginInfo& login, PurchaseMode mode, Step& step)
        : m_db(db), m_login(login), m_mode(mode), m_step(step), m_masters(db) {}

    PurchaseSaveResult save(PurchaseVoucher v) {
        PurchaseSaveResult result;
        v.Co_Code = m_login.Co_Code;
        v.Co_Year = m_login.Co_Year;
        v.Vch = v.Vch.trimmed();
        checkHeader(m_login, v);
        checkLines(v);

        UnitOfWork work(m_db);
        m_step.what = "Checking the voucher";
        if (!isPurchaseParty(m_db, v.Code_Ac))
            refuse("Party Code Is Not A Purchase Party", PurchaseField::Party);
        if (!m_db.exists("SELECT 1 FROM Acct_Mast WHERE Code_Ac = ?", {v.Pr_Code}))
            refuse("Purchase Code Not Found", PurchaseField::PurchaseAccount);
        resolveLines(v);

        std::optional<PurchaseVoucher> old;
        if (m_mode == PurchaseMode::Change) {
            old = loadPurchase(m_db, v.Co_Code, v.Co_Year, v.Vch_No);
            if (!old) refuse("Not On Proper Record", PurchaseField::None);
        }
        if (purchaseNumberTaken(m_db, v.Co_Code, v.Co_Year, v.Vch,
                                m_mode == PurchaseMode::Change ? v.Vch_No : -1))
            refuse("Duplicate Entry", PurchaseField::VoucherNumber);

        const PurchaseTotals totals = purchaseTotals(v);
        v.Net_Amt = totals.netAmount;
        v.Tot_Amt = totals.total;

        if (m_mode == PurchaseMode::Add) {
            if (v.Vch_No <= 0) v.Vch_No = nextPurchaseSerial(m_db, v.Co_Code, v.Co_Year);
            result.proposedVch_No = v.Vch_No;
            insertHeader(v);
        } else {
            result.proposedVch_No = v.Vch_No;
            updateHeader(v);
        }

        m_step.what = "Posting the party's credit";
        ledger::deleteVoucherPostings(m_db, v.Co_Code, v.Co_Year, ledger::kPurchase, v.Vch_No,
                                      ledger::kCredit);
        ledger::PostingRow party;
        party.Type = ledger::kPurchase;
        party.Co_Code = v.Co_Code;
        party.Co_Year = v.Co_Year;
        party.Vch_No = v.Vch_No;
        party.Vch = v.Vch;
        party.Vch_Date = v.Vch_Date;
        party.Code_Ac = v.Code_Ac;
        party.Description = "Purchase";
        party.Amt = v.Tot_Amt;
        party.Sign = ledger::kCredit;
        party.Cr_Days = v.Duedays;
        party.Bill_No = v.Pbill_No;
        party.Bill_Date = v.Vch_Date;
        party.P_Code = v.Pr_Code;
        ledger::insertPosting(m_db, party);

        m_step.what = "Updating the monthly total of the purchase account";
        postMonthlyTotal(v, old);

        writeLots(v, totals, old);
        writeDetails(v, totals);
        if (old) dropUnusedLots(v, *old);

        m_step.what = "Committing the voucher";
        work.commit();
        result.saved = std::move(v);
        return result;
    }

  private:
    void resolveLines(PurchaseVoucher& v) {
        for (int i = 0; i < int(v.lines.size()); ++i) {
            PurchaseLine& l = v.lines[i];
            l.Invoice = l.Invoice.trimmed();
            if (!l.hasGarden()) continue;
            const auto garden = m_masters.garden(l.Code_Gard, l.Gard_Code);
            if (!garden)
                refuse("Garden " + l.Gard_Code.trimmed() + " Not Found", PurchaseField::Garden, i);
            l.Code_Gard = garden->code;
            l.Gard_Code = garden->shortName;
            const auto grade = m_masters.grade(l.Code_Grad, l.Grad_Code);
            if (!grade)
                refuse("Grade " + l.Grad_Code.trimmed() + " Not Found", PurchaseField::Grade, i);
            l.Code_Grad = grade->code;
            l.Grad_Code = grade->shortName;
        }
    }

    QVariantList headerValues(const PurchaseVoucher& v) const {
        QVariantList values = {v.Vch,
                               data::dateValue(v.Vch_Date),
                               v.Pbill_No,
                               v.Code_Ac,
                               v.Pr_Code,
                               v.Chl_No,
                               data::dateValue(v.Chl_Date),
                               v.Transport,
                               v.Category,
                               v.Lr_No,
                               data::dateValue(v.Lr_Date),
                               v.Duedays,
                               v.Net_Amt.toVariant()};
        for (const QString& d : v.Oth_Desc) values << d;
        for (Money a : v.Oth_Amt) values << a.toVariant();
        values << v.Round_Off.toVariant() << v.Tot_Amt.toVariant();
        return values;
    }

    // Inserts the header under the first free serial from the proposed one. The insert runs in
    // a savepoint: when another workstation took the serial meanwhile, the unique key refuses
    // it, the savepoint is rolled back and the next serial is tried.
    void insertHeader(PurchaseVoucher& v) {
        m_step.what = "Saving the voucher header";
        const QString sql =
            "INSERT INTO Purchase (Vch, Vch_Date, Pbill_No, Code_Ac, Pr_Code, Chl_No, Chl_Date, "
            "Transport, Category, Lr_No, Lr_Date, Duedays, Net_Amt, Oth_Desc1, Oth_Desc2, "
            "Oth_Desc3, Oth_Desc4, Oth_Desc5, Oth_Amt1, Oth_Amt2, Oth_Amt3, Oth_Amt4, Oth_Amt5, "
            "Round_Off, Tot_Amt, Co_Code, Co_Year, Vch_No) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?)";
        for (int attempt = 0;; ++attempt) {
            while (m_db.exists(
                "SELECT 1 FROM Purchase WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ?",
                {v.Co_Code, v.Co_Year, v.Vch_No}))
                ++v.Vch_No;
            try {
                UnitOfWork savepoint(m_db);
                m_db.exec(sql, headerValues(v) << v.Co_Code << v.Co_Year << v.Vch_No);
                savepoint.commit();
                return;
            } catch (const DbError& e) {
                if (e.kind() != DbError::Kind::Unique || attempt >= kSerialAttempts) throw;
            }
            if (purchaseNumberTaken(m_db, v.Co_Code, v.Co_Year, v.Vch, -1))
                refuse("Duplicate Entry", PurchaseField::VoucherNumber);
            ++v.Vch_No;
        }
    }

    void updateHeader(const PurchaseVoucher& v) {
        m_step.what = "Saving the voucher header";
        try {
            UnitOfWork savepoint(m_db);
            m_db.exec(
                "UPDATE Purchase SET Vch = ?, Vch_Date = ?, Pbill_No = ?, Code_Ac = ?, Pr_Code = "
                "?, "
                "Chl_No = ?, Chl_Date = ?, Transport = ?, Category = ?, Lr_No = ?, Lr_Date = ?, "
                "Duedays = ?, Net_Amt = ?, Oth_Desc1 = ?, Oth_Desc2 = ?, Oth_Desc3 = ?, "
                "Oth_Desc4 = ?, Oth_Desc5 = ?, Oth_Amt1 = ?, Oth_Amt2 = ?, Oth_Amt3 = ?, "
                "Oth_Amt4 = ?, Oth_Amt5 = ?, Round_Off = ?, Tot_Amt = ? "
                "WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ?",
                headerValues(v) << v.Co_Code << v.Co_Year << v.Vch_No);
            savepoint.commit();
        } catch (const DbError& e) {
            if (e.kind() == DbError::Kind::Unique)
                refuse("Duplicate Entry", PurchaseField::VoucherNumber);
            throw;
        }
    }

    // The old total leaves its old row (maybe another month or purchase account) and the new
    // total joins its row; the two rows are touched in key order so that two workstations
    // changing vouchers never wait on each other crosswise.
    void postMonthlyTotal(const PurchaseVoucher& v, const std::optional<PurchaseVoucher>& old) {
        const ledger::MonthlyTotal now = purchaseTotalRow(v);
        if (!old) {
            ledger::addToMonthlyTotal(m_db, now, v.Tot_Amt);
            return;
        }
        const ledger::MonthlyTotal before = purchaseTotalRow(*old);
        const QString oldKey = ledger::monthlyKey("PU", before.Code_Ac, before.Vch_Date);
        const QString newKey = ledger::monthlyKey("PU", now.Code_Ac, now.Vch_Date);
        if (newKey < oldKey) {
            ledger::addToMonthlyTotal(m_db, now, v.Tot_Amt);
            ledger::subtractFromMonthlyTotal(m_db, before, old->Tot_Amt, true);
        } else {
            ledger::subtractFromMonthlyTotal(m_db, before, old->Tot_Amt, true);
            ledger::addToMonthlyTotal(m_db, now, v.Tot_Amt);
        }
    }

    qint64 highestLotCode() {
        return data::Max_code(m_db, "SELECT MAX(Code_It) FROM Item_Mast WHERE Co_Code = ?",
                              {m_login.Co_Code});
    }

    void writeLots(PurchaseVoucher& v, const PurchaseTotals& totals,
                   const std::optional<PurchaseVoucher>& old) {
        m_step.what = "Writing the lots";
        const PurchaseLotAccounts accounts = purchaseLotAccounts(m_db);
        std::set<qint64> ownLots;  // lots of the stored voucher that a line may keep
        if (old)
            for (const PurchaseLine& l : old->lines)
                if (l.Code_It != 0) ownLots.insert(l.Code_It);
        qint64 nextCode = 0;
        for (int i = 0; i < int(v.lines.size()); ++i) {
            PurchaseLine& l = v.lines[i];
            if (!l.hasGarden()) continue;
            m_step.what = QString("Writing the lot of line %1").arg(i + 1);
            const Money rate = effectiveRate(l.Rate, v.Tot_Amt, v.Net_Amt, totals.netKg);
            const QVariantList values = {lotDisplayCode(l.Gard_Code, l.Grad_Code, l.Invoice, l.Kg),
                                         l.Code_Gard,
                                         l.Code_Grad,
                                         l.Invoice,
                                         l.Kg.toVariant(),
                                         v.Co_Year,
                                         v.Vch_No,
                                         data::dateValue(v.Vch_Date),
                                         rate.toVariant(),
                                         rate.toVariant(),
                                         l.Pkg,
                                         l.Short.toVariant(),
                                         1,
                                         v.Category + 1,
                                         codeOrNull(accounts.Sl_Code),
                                         codeOrNull(accounts.Pr_Code)};
            const bool keep = m_mode == PurchaseMode::Change && ownLots.erase(l.Code_It) > 0;
            if (keep) {
                m_db.exec(
                    "UPDATE Item_Mast SET It_Code = ?, Code_Gard = ?, Code_Grad = ?, Invoice = ?, "
                    "Per_Chest = ?, PCo_Year = ?, PVch_No = ?, PVch_Date = ?, Eff_Rate = ?, "
                    "Eff_Srate = ?, Op_Chest = ?, OP_Short = ?, Flag = ?, Category = ?, "
                    "Sl_Code = ?, Pr_Code = ? WHERE Co_Code = ? AND Code_It = ?",
                    QVariantList(values) << v.Co_Code << l.Code_It);
                continue;
            }
            if (nextCode == 0) nextCode = highestLotCode();
            l.Code_It = insertLot(values, nextCode);
            nextCode = l.Code_It + 1;
        }
    }

    // New lot under the highest code of the company + 1; a code taken meanwhile by another
    // workstation is refused by the key, and the next highest is tried.
    qint64 insertLot(const QVariantList& values, qint64 code) {
        for (int attempt = 0;; ++attempt) {
            try {
                UnitOfWork savepoint(m_db);
                m_db.exec(
                    "INSERT INTO Item_Mast (It_Code, Code_Gard, Code_Grad, Invoice, Per_Chest, "
                    "PCo_Year, PVch_No, PVch_Date, Eff_Rate, Eff_Srate, Op_Chest, OP_Short, Flag, "
                    "Category, Sl_Code, Pr_Code, Co_Code, Code_It) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    QVariantList(values) << m_login.Co_Code << code);
                savepoint.commit();
                return code;
            } catch (const DbError& e) {
                if (e.kind() != DbError::Kind::Unique || attempt >= kSerialAttempts) throw;
            }
            code = std::max(code + 1, highestLotCode());
        }
    }

    void writeDetails(const PurchaseVoucher& v, const PurchaseTotals& totals) {
        m_step.what = "Writing the voucher lines";
        m_db.exec("DELETE FROM Purchase_Detl WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ?",
                  {v.Co_Code, v.Co_Year, v.Vch_No});
        int sr = 0;
        for (int i = 0; i < int(v.lines.size()); ++i) {
            const PurchaseLine& l = v.lines[i];
            if (!l.hasGarden()) continue;
            m_db.exec(
                "INSERT INTO Purchase_Detl (Co_Code, Co_Year, Vch_No, sr_no, Code_It, Chest_Qty, "
                "Short_Qty, Rate, Amount) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {v.Co_Code, v.Co_Year, v.Vch_No, ++sr, l.Code_It, l.Pkg, l.Short.toVariant(),
                 l.Rate.toVariant(), totals.lines[i].amount.toVariant()});
        }
    }

    // A lot whose line was removed during Change goes with it, unless another voucher (a sale)
    // still uses it; then it stays.
    void dropUnusedLots(const PurchaseVoucher& v, const PurchaseVoucher& old) {
        m_step.what = "Removing the lots of removed lines";
        std::set<qint64> kept;
        for (const PurchaseLine& l : v.lines)
            if (l.Code_It != 0) kept.insert(l.Code_It);
        for (const PurchaseLine& l : old.lines) {
            if (l.Code_It == 0 || kept.count(l.Code_It)) continue;
            try {
                UnitOfWork savepoint(m_db);
                m_db.exec("DELETE FROM Item_Mast WHERE Co_Code = ? AND Code_It = ?",
                          {v.Co_Code, l.Code_It});
                savepoint.commit();
            } catch (const DbError& e) {
                if (e.kind() != DbError::Kind::ForeignKey) throw;
            }
        }
    }

    Database& m_db;
    const app::LoginInfo& m_login;
    PurchaseMode m_mode;
    Step& m_step;
    MasterCache m_masters;
};

}  // namespace

QString PurchaseSaveResult::serialMovedMessage() const {
    return "Voucher No " + QString::number(proposedVch_No) + " is already Entered " + "\r" +
           "It's Replace By " + QString::number(saved.Vch_No);
}

QDate defaultPurchaseDate(const app::LoginInfo& login, const QDate& today) {
    return today >= login.Op_Date && today <= login.Cl_Date ? today : login.Cl_Date;
}

qint64 nextPurchaseSerial(Database& db, int Co_Code, const QString& Co_Year) {
    return data::Max_code(db, "SELECT MAX(Vch_No) FROM Purchase WHERE Co_Code = ? AND Co_Year = ?",
                          {Co_Code, Co_Year});
}

QString nextPurchaseNumber(Database& db, int Co_Code, const QString& Co_Year) {
    return data::Max_Vch(db, "SELECT Vch FROM Purchase WHERE Co_Code = ? AND Co_Year = ?",
                         {Co_Code, Co_Year});
}

PurchaseSaveResult savePurchase(Database& db, const app::LoginInfo& login, const PurchaseVoucher& v,
                                PurchaseMode mode) {
    Step step;
    try {
        PurchaseWriter writer(db, login, mode, step);
        return writer.save(v);
    } catch (const Refusal& r) {
        PurchaseSaveResult result;
        result.error = r.error;
        return result;
    } catch (const DbError& e) {
        PurchaseSaveResult result;
        result.error =
            PurchaseError{step.what + " failed: " + e.message(), PurchaseField::None, -1, true};
        return result;
    }
}

std::optional<PurchaseError> deletePurchase(Database& db, const app::LoginInfo& login,
                                            qint64 Vch_No) {
    QString step = "Reading the voucher";
    try {
        UnitOfWork work(db);
        const auto old = loadPurchase(db, login.Co_Code, login.Co_Year, Vch_No);
        if (!old) return PurchaseError{"Not On Proper Record", PurchaseField::None, -1, false};
        step = "Removing the party's credit";
        ledger::deleteVoucherPostings(db, login.Co_Code, login.Co_Year, ledger::kPurchase, Vch_No,
                                      ledger::kCredit);
        step = "Updating the monthly total of the purchase account";
        ledger::subtractFromMonthlyTotal(db, purchaseTotalRow(*old), old->Tot_Amt, true);
        step = "Deleting the voucher lines";
        db.exec("DELETE FROM Purchase_Detl WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ?",
                {login.Co_Code, login.Co_Year, Vch_No});
        step = "Deleting the lots";
        for (const PurchaseLine& l : old->lines)
            if (l.Code_It != 0)
                db.exec("DELETE FROM Item_Mast WHERE Co_Code = ? AND Code_It = ?",
                        {login.Co_Code, l.Code_It});
        step = "Deleting the voucher";
        db.exec("DELETE FROM Purchase WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ?",
                {login.Co_Code, login.Co_Year, Vch_No});
        work.commit();
        return std::nullopt;
    } catch (const DbError& e) {
        if (e.kind() == DbError::Kind::ForeignKey)
            return PurchaseError{kCantDelete, PurchaseField::None, -1, true};
        return PurchaseError{step + " failed: " + e.message(), PurchaseField::None, -1, true};
    }
}

std::optional<PurchaseVoucher> loadPurchase(Database& db, int Co_Code, const QString& Co_Year,
                                            qint64 Vch_No) {
    const auto headers =
        db.rows("SELECT * FROM Purchase WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ?",
                {Co_Code, Co_Year, Vch_No});
    if (headers.empty()) return std::nullopt;
    const QSqlRecord& h = headers.front();
    PurchaseVoucher v;
    v.Co_Code = Co_Code;
    v.Co_Year = Co_Year;
    v.Vch_No = Vch_No;
    v.Vch = data::text(h.value("Vch"));
    v.Vch_Date = data::toDate(h.value("Vch_Date"));
    v.Pbill_No = data::text(h.value("Pbill_No"));
    v.Code_Ac = data::toInt(h.value("Code_Ac"));
    v.Pr_Code = data::toInt(h.value("Pr_Code"));
    v.Chl_No = data::text(h.value("Chl_No"));
    v.Chl_Date = data::toDate(h.value("Chl_Date"));
    v.Transport = data::text(h.value("Transport"));
    v.Category = int(data::toInt(h.value("Category")));
    v.Lr_No = data::text(h.value("Lr_No"));
    v.Lr_Date = data::toDate(h.value("Lr_Date"));
    v.Duedays = int(data::toInt(h.value("Duedays")));
    v.Net_Amt = Money::fromVariant(h.value("Net_Amt"));
    for (int i = 0; i < kPurchaseChargeCount; ++i) {
        v.Oth_Desc[i] = data::text(h.value(QString("Oth_Desc%1").arg(i + 1)));
        v.Oth_Amt[i] = Money::fromVariant(h.value(QString("Oth_Amt%1").arg(i + 1)));
    }
    v.Round_Off = Money::fromVariant(h.value("Round_Off"));
    v.Tot_Amt = Money::fromVariant(h.value("Tot_Amt"));

    const auto lines = db.rows(
        "SELECT d.Code_It, d.Chest_Qty, d.Short_Qty, d.Rate, i.Code_Gard, i.Code_Grad, i.Invoice, "
        "i.Per_Chest, g.Gard_Code, g.Gard_Name, r.Grad_Code, r.Grad_Name "
        "FROM Purchase_Detl d "
        "LEFT JOIN Item_Mast i ON i.Co_Code = d.Co_Code AND i.Code_It = d.Code_It "
        "LEFT JOIN Gard_Mast g ON g.Code_Gard = i.Code_Gard "
        "LEFT JOIN Grad_Mast r ON r.Code_Grad = i.Code_Grad "
        "WHERE d.Co_Code = ? AND d.Co_Year = ? AND d.Vch_No = ? ORDER BY d.sr_no",
        {Co_Code, Co_Year, Vch_No});
    for (const QSqlRecord& r : lines) {
        PurchaseLine l;
        l.Code_It = data::toInt(r.value("Code_It"));
        l.Pkg = int(data::toInt(r.value("Chest_Qty")));
        l.Short = Money::fromVariant(r.value("Short_Qty"));
        l.Rate = Money::fromVariant(r.value("Rate"));
        l.Code_Gard = data::toInt(r.value("Code_Gard"));
        l.Code_Grad = data::toInt(r.value("Code_Grad"));
        l.Invoice = data::text(r.value("Invoice"));
        l.Kg = Money::fromVariant(r.value("Per_Chest"));
        l.Gard_Code = data::text(r.value("Gard_Code"));
        l.Gard_Name = data::text(r.value("Gard_Name"));
        l.Grad_Code = data::text(r.value("Grad_Code"));
        l.Grad_Name = data::text(r.value("Grad_Name"));
        v.lines.push_back(l);
    }
    return v;
}

std::vector<PurchaseListEntry> listPurchases(Database& db, int Co_Code, const QString& Co_Year) {
    std::vector<PurchaseListEntry> out;
    for (const QSqlRecord& r :
         db.rows("SELECT p.Vch_No, p.Vch, p.Vch_Date, p.Code_Ac, a.Ac_Name, a.City, p.Tot_Amt "
                 "FROM Purchase p LEFT JOIN Acct_Mast a ON a.Code_Ac = p.Code_Ac "
                 "WHERE p.Co_Code = ? AND p.Co_Year = ? ORDER BY p.Vch, p.Vch_No",
                 {Co_Code, Co_Year})) {
        PurchaseListEntry e;
        e.Vch_No = data::toInt(r.value("Vch_No"));
        e.Vch = data::text(r.value("Vch"));
        e.Vch_Date = data::toDate(r.value("Vch_Date"));
        e.Code_Ac = data::toInt(r.value("Code_Ac"));
        e.Ac_Name = data::text(r.value("Ac_Name"));
        e.City = data::text(r.value("City"));
        e.Tot_Amt = Money::fromVariant(r.value("Tot_Amt"));
        out.push_back(e);
    }
    return out;
}

bool purchaseNumberTaken(Database& db, int Co_Code, const QString& Co_Year, const QString& Vch,
                         qint64 exceptVch_No) {
    return db.exists(
        "SELECT 1 FROM Purchase WHERE Co_Code = ? AND Co_Year = ? AND Vch = ? AND Vch_No <> ?",
        {Co_Code, Co_Year, Vch.trimmed(), exceptVch_No});
}

bool isPurchaseParty(Database& db, qint64 Code_Ac) {
    return db.exists("SELECT 1 FROM Acct_Mast WHERE Code_Ac = ? AND Ac_Type = ?",
                     {Code_Ac, data::reserved::kTypePurchaseParty});
}

PurchaseLotAccounts purchaseLotAccounts(Database& db) {
    PurchaseLotAccounts a;
    for (const QSqlRecord& r :
         db.rows("SELECT Code, Code_Ac FROM Parm_Parm WHERE Code IN (11, 12)")) {
        if (data::toInt(r.value(0)) == 11)
            a.Pr_Code = data::toInt(r.value(1));
        else
            a.Sl_Code = data::toInt(r.value(1));
    }
    return a;
}

}  // namespace quill::vouchers
