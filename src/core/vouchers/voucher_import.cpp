/*
 * Imports the vouchers of one JSON file into one company and year, all inside a single unit of
 * work. importVouchers parses the file, selects the company year under the administrator login,
 * and dispatches each voucher by its "kind" to Importer (purchase, sales, cash or bank, journal)
 * or to the stock and consignment importers. Fields reads each JSON object and throws FileRefused
 * through refuse() on an unknown member or on a value of the wrong type or range. Each Importer
 * method builds its voucher, saves it in Add mode and appends a line to the outcome's report. The
 * first refusal ends the import: commit is never reached, and the outcome keeps only the error and
 * the voucher's index.
 */
#include "vouchers/voucher_import.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <cmath>

#include "app/companies.h"
#include "app/login_info.h"
#include "data/edit_log.h"
#include "data/input_ranges.h"
#include "data/text_rules.h"
#include "vouchers/cash_bank.h"
#include "vouchers/journal.h"
#include "vouchers/purchase_store.h"
#include "vouchers/sales_pending.h"
#include "vouchers/sales_store.h"
#include "vouchers/sales_totals.h"
#include "vouchers/voucher_import_consignment.h"

namespace quill::vouchers {

namespace {

namespace range = data::range;

// A voucher of the file that cannot be imported.
struct FileRefused {
    QString message;
};

// Every check below relies on this never returning, so a refusal unwinds straight to
// importVouchers and needs no return value or flag at the call site.
[[noreturn]] void refuse(const QString& message) { throw FileRefused{message}; }

// Reads the members of one JSON object, refusing unknown members and badly typed values.
class Fields {
  public:
    Fields(const QJsonValue& value, const QString& where, const QStringList& allowed)
        : m_where(where) {
        if (!value.isObject()) refuse(where + " must be an object");
        m_o = value.toObject();
        for (const QString& key : m_o.keys())
            if (!allowed.contains(key)) refuse(where + ": unknown member \"" + key + "\"");
    }

    // A member set to JSON null counts as absent. It therefore takes the default, and when it is
    // required it is reported as missing rather than as badly typed.
    bool has(const QString& key) const { return m_o.contains(key) && !m_o.value(key).isNull(); }
    QJsonValue value(const QString& key) const { return m_o.value(key); }

    // The text is trimmed before both checks. Surrounding spaces do not count against maxLength,
    // and a required member holding only spaces is reported missing.
    QString text(const QString& key, int maxLength, bool required = false) const {
        if (!has(key)) {
            if (required) missing(key);
            return QString();
        }
        const QJsonValue v = m_o.value(key);
        if (!v.isString()) refuse(name(key) + " must be text");
        const QString s = v.toString().trimmed();
        if (required && s.isEmpty()) missing(key);
        if (s.size() > maxLength)
            refuse(name(key) + " is longer than " + QString::number(maxLength) + " characters");
        const qsizetype control = data::controlCharacterAt(s);
        // The offending character is named by its code in four upper-case hex digits, so a tab is
        // reported as U+0009.
        if (control >= 0)
            refuse(name(key) + " holds the control character U+" +
                   QString::number(s[control].unicode(), 16).toUpper().rightJustified(4, '0'));
        return s;
    }

    // Only ISO text parses. A number, or a day-first string, gives an invalid QDate and is refused
    // instead of being guessed.
    QDate date(const QString& key, bool required = false) const {
        if (!has(key)) {
            if (required) missing(key);
            return QDate();
        }
        const QJsonValue v = m_o.value(key);
        const QDate d =
            v.isString() ? QDate::fromString(v.toString().trimmed(), Qt::ISODate) : QDate();
        if (!d.isValid()) refuse(name(key) + " must be a date written YYYY-MM-DD");
        return d;
    }

    // A whole number within `r`; a value left out is `fallback`, unchecked.
    qint64 integer(const QString& key, bool required = false, qint64 fallback = 0,
                   const data::WholeRange& r = range::kInteger) const {
        // The fallback skips the range check, so defaults taken from the database (due days,
        // accounts) are passed on as they are.
        if (!has(key)) {
            if (required) missing(key);
            return fallback;
        }
        const QJsonValue v = m_o.value(key);
        // The -1.5 fallback is not whole, so a non-number cannot slip through the floor test. The
        // 9e15 bound keeps the value below 2^53, where doubles still hold every integer exactly,
        // so the cast to qint64 is exact. 12 and 12.0 give 12; 12.5 is refused.
        const double d = v.toDouble(-1.5);
        if (!v.isDouble() || d != std::floor(d) || std::fabs(d) > 9e15)
            refuse(name(key) + " must be a whole number");
        if (!r.contains(qint64(d))) refuse(name(key) + " must be " + data::rangeText(r));
        return qint64(d);
    }

    // Amounts, rates, percentages and weights are decimal text ("12.50"), never JSON numbers,
    // within `r` (any amount a voucher stores, signed or not, when none is given).
    Money amount(const QString& key, int decimals, bool required = false, bool signedValue = false,
                 std::optional<data::MoneyRange> r = std::nullopt) const {
        // The default range is chosen here because it depends on signedValue, and a default
        // argument cannot refer to another parameter.
        if (!r) r = signedValue ? range::kAmount : range::kPositiveAmount;
        if (!has(key)) {
            if (required) missing(key);
            return Money();
        }
        const QJsonValue v = m_o.value(key);
        if (!v.isString()) refuse(name(key) + " must be decimal text such as \"12.50\"");
        const QString s = v.toString().trimmed();
        const auto m = Money::parse(s);
        // Decimals are counted from the dot in the text itself, so trailing zeros count too. With
        // 2 decimals, "12.50" passes but "12.500" is refused, even though its value fits.
        const int dot = s.indexOf('.');
        if (!m || (dot >= 0 && s.size() - dot - 1 > decimals))
            refuse(name(key) + " must be a number with at most " + QString::number(decimals) +
                   " decimals, not \"" + s + "\"");
        // The sign is checked before the range, so a negative amount gets this message rather than
        // a range message.
        if (!signedValue && m->isNegative()) refuse(name(key) + " cannot be negative");
        if (!r->contains(*m)) refuse(name(key) + " must be " + data::rangeText(*r, decimals));
        return *m;
    }

    QJsonArray array(const QString& key, bool required = false) const {
        if (!has(key)) {
            if (required) missing(key);
            return {};
        }
        if (!m_o.value(key).isArray()) refuse(name(key) + " must be a list");
        return m_o.value(key).toArray();
    }

    // A list entry given by its caption (case-insensitive) or its index.
    int choice(const QString& key, const QStringList& captions, int fallback) const {
        // The list value is returned as an index into `captions`. A string that matches no caption
        // goes on to the number test, which it fails because it is not a double.
        if (!has(key)) return fallback;
        const QJsonValue v = m_o.value(key);
        if (v.isString())
            for (int i = 0; i < captions.size(); ++i)
                if (captions[i].compare(v.toString().trimmed(), Qt::CaseInsensitive) == 0) return i;
        // A whole number is taken as an index: with 3 captions, 0 to 2 pass and 3 or 1.5 are
        // refused.
        if (v.isDouble() && v.toDouble() == double(int(v.toDouble())) && v.toInt() >= 0 &&
            v.toInt() < captions.size())
            return v.toInt();
        refuse(name(key) + " must be one of \"" + captions.join("\", \"") + "\"");
    }

  private:
    QString name(const QString& key) const { return m_where + ": \"" + key + "\""; }
    [[noreturn]] void missing(const QString& key) const { refuse(name(key) + " is missing"); }

    QJsonObject m_o;
    QString m_where;
};

// Supplies the default due days. It is evaluated as an argument even when the voucher gives
// due_days, and before the party is known to exist.
int partyDueDays(data::Database& db, qint64 code) {
    return int(data::toInt(db.scalar("SELECT Duedays FROM Acct_Mast WHERE Code_Ac = ?", {code})));
}

// Looks up the account a parameter row names: the sales code uses 10 for a consignment bill and 12
// otherwise.
qint64 parameterAccount(data::Database& db, int code) {
    return data::toInt(db.scalar("SELECT Code_Ac FROM Parm_Parm WHERE Code = ?", {code}));
}

QString lineSuffix(int line) { return line >= 0 ? QString(" (line %1)").arg(line + 1) : QString(); }

class Importer {
  public:
    // Holds references only, so the database, login and outcome must outlive the importer. Each
    // method adds to m_out's report and counts.
    Importer(data::Database& db, const app::LoginInfo& login, ImportOutcome& out)
        : m_db(db), m_login(login), m_out(out) {}

    // An empty number takes the next purchase number. That number is also passed to the save as
    // `proposed`, which lets the save move it on and say so in a notice, while a number from the
    // file is used as given.
    void purchase(const Fields& f) {
        PurchaseVoucher v;
        QString proposed;
        v.Vch = f.text("number", 8);
        if (v.Vch.isEmpty())
            v.Vch = proposed = nextPurchaseNumber(m_db, m_login.Co_Code, m_login.Co_Year);
        v.Vch_Date = f.date("date", true);
        v.Code_Ac = f.integer("party", true, 0, range::kCode);
        // The default account comes from purchaseLotAccounts. Like every fallback it is queried
        // even when the file names an account.
        v.Pr_Code =
            f.integer("purchase_account", false, purchaseLotAccounts(m_db).Pr_Code, range::kCode);
        v.Pbill_No = f.text("party_bill_no", 15);
        v.Chl_No = f.text("challan_no", 15);
        v.Chl_Date = f.date("challan_date");
        v.Lr_No = f.text("lr_no", 20);
        v.Lr_Date = f.date("lr_date");
        v.Transport = f.text("transport", 35);
        v.Category = f.choice("category", purchaseCategoryNames(), 0);
        v.Duedays =
            int(f.integer("due_days", false, partyDueDays(m_db, v.Code_Ac), range::kDueDays));
        const QJsonArray lines = f.array("lines", true);
        for (int i = 0; i < lines.size(); ++i) {
            // Each line is its own object with its own allowed members. Only the garden is
            // required; pkg, kg, short and rate default to zero.
            const Fields l(lines[i], QString("line %1").arg(i + 1),
                           {"garden", "grade", "invoice", "pkg", "kg", "short", "rate"});
            PurchaseLine line;
            line.Gard_Code = l.text("garden", 4, true);
            line.Grad_Code = l.text("grade", 8);
            line.Invoice = l.text("invoice", 10);
            line.Pkg = int(l.integer("pkg", false, 0, range::kChests));
            line.Kg = l.amount("kg", 1, false, false, range::kKg);
            line.Short = l.amount("short", 1, false, false, range::kPurchaseShort);
            line.Rate = l.amount("rate", 2, false, false, range::kRate);
            v.lines.push_back(line);
        }
        // Charges: an amount given is taken as it stands; without one, a description with "%"
        // computes it as the window does on leaving the description.
        const QJsonArray charges = f.array("charges");
        // Charges fill the fixed slots Oth_Desc/Oth_Amt in file order. Beyond kPurchaseChargeCount
        // there is no slot, so the file is refused before any slot is written.
        if (charges.size() > kPurchaseChargeCount) refuse("at most 5 charges");
        // The net comes from the lines alone, before any charge is set. Each percentage charge is
        // computed on it, and the earlier charges already stored in v.Oth_Amt are passed along
        // too.
        const Money net = purchaseTotals(v).netAmount;
        for (int i = 0; i < charges.size(); ++i) {
            const Fields c(charges[i], QString("charge %1").arg(i + 1), {"description", "amount"});
            v.Oth_Desc[i] = c.text("description", 30);
            if (c.has("amount")) {
                v.Oth_Amt[i] = c.amount("amount", 2, false, true);
                continue;
            }
            const auto amount = chargeIfHeld(i, v.Oth_Desc[i], Money(), net, v.Oth_Amt, true);
            if (!amount) refuse(QString("charge %1: the amount is too large").arg(i + 1));
            v.Oth_Amt[i] = *amount;
        }
        // The totals are computed again once the charges are in. The round-off, when not given, is
        // proposed from this final total.
        const PurchaseTotals totals = purchaseTotals(v);
        if (totals.tooLarge) refuse("the total amount is too large");
        v.Round_Off = f.has("round_off") ? f.amount("round_off", 2, false, true)
                                         : proposeRoundOff(totals.total);

        const PurchaseSaveResult r = savePurchase(m_db, m_login, v, PurchaseMode::Add, proposed);
        // The save's own refusal becomes the file's refusal. Throwing here leaves this voucher and
        // all earlier ones uncommitted.
        if (!r.ok()) refuse(r.error->message + lineSuffix(r.error->line));
        // A notice may span several lines separated by "\r". Joining them with "; " keeps each
        // notice on one report line.
        for (QString notice : r.notices) m_out.report << "  " + notice.replace("\r", "; ");
        m_out.report << QString("purchase %1 of %2: serial %3, %4 lines, total %5")
                            .arg(r.saved.Vch, r.saved.Vch_Date.toString("dd-MM-yyyy"))
                            .arg(r.saved.Vch_No)
                            .arg(r.saved.lines.size())
                            .arg(r.saved.Tot_Amt.toString(2));
        ++m_out.purchases;
    }

    void sales(const Fields& f) {
        SalesBill b;
        QString proposed;
        b.Vch = f.text("number", 8);
        if (b.Vch.isEmpty())
            b.Vch = proposed = nextSalesVch(m_db, m_login.Co_Code, m_login.Co_Year);
        b.Bill_Date = f.date("date", true);
        b.Code_Ac = f.integer("party", true, 0, range::kCode);
        // The category is read first because it selects the default sales account (parameter 10 or
        // 12) and the default surcharge.
        b.Category = f.choice("category", salesCategoryNames(), int(SalesCategory::Resale));
        b.Sl_Code =
            f.integer("sales_account", false,
                      parameterAccount(m_db, b.category() == SalesCategory::Consignment ? 10 : 12),
                      range::kCode);
        b.Chl_No = f.text("challan_no", 15);
        b.Chl_Date = f.date("challan_date");
        b.Lr_No = f.text("lr_no", 20);
        b.Lr_Date = f.date("lr_date");
        b.Transport = f.text("transport", 35);
        b.Duedays =
            int(f.integer("due_days", false, partyDueDays(m_db, b.Code_Ac), range::kDueDays));
        b.Disc_Prc = f.amount("discount_percent", 2, false, false, range::kPercent);
        b.Del_Per = f.amount("delivery_per_chest", 2);
        b.Oth_Chg1 = f.amount("other_charges", 2);
        b.ST_Prc = f.amount("sales_tax_percent", 2, false, false, range::kPercent);
        b.CST_Prc = f.amount("cst_percent", 2, false, false, range::kPercent);
        b.Sur_Prc =
            f.has("surcharge_percent")
                ? f.amount("surcharge_percent", 2, false, false, range::kPercent)
                : (salesCategoryRules(b.category()).salesTaxEnabled ? kDefaultSurchargePercent
                                                                    : Money());
        b.Oth_Chg2 = f.amount("add_less", 2, false, true);
        // The percentages as typed are kept so they can be compared after applyCategoryRules. A
        // tax, surcharge or CST rate the category does not use is refused instead of being
        // silently changed. Only these three fields are compared.
        const SalesBill typed = b;
        applyCategoryRules(b);
        const QString category = salesCategoryNames().value(b.Category);
        if (b.ST_Prc != typed.ST_Prc)
            refuse("\"sales_tax_percent\" is not used on a " + category + " bill");
        if (b.Sur_Prc != typed.Sur_Prc)
            refuse("\"surcharge_percent\" is not used on a " + category + " bill");
        if (b.CST_Prc != typed.CST_Prc)
            refuse("\"cst_percent\" is not used on a " + category + " bill");

        // The broker is any whole number, not range-checked as a code. When the broker is not in
        // Acct_Mast, the rate defaults to 0 and the basis to empty, which the PKG/AMT check then
        // refuses unless brokerage_basis is given.
        b.BK_Code = f.integer("broker");
        if (b.BK_Code != 0) {
            const auto broker =
                m_db.rows("SELECT Dep_Prc, ST_No FROM Acct_Mast WHERE Code_Ac = ?", {b.BK_Code});
            const Money rate =
                broker.empty() ? Money() : Money::fromVariant(broker.front().value(0));
            const QString basis = broker.empty() ? QString() : data::text(broker.front().value(1));
            b.Bk_Prc = f.has("brokerage_rate")
                           ? f.amount("brokerage_rate", 2, false, false, range::kPercent)
                           : rate;
            // The basis is upper-cased, so "pkg" is accepted as "PKG".
            b.Brkg_Amt = f.has("brokerage_basis") ? f.text("brokerage_basis", 3).toUpper()
                                                  : basis.trimmed().toUpper();
            if (b.Brkg_Amt != "PKG" && b.Brkg_Amt != "AMT")
                refuse("\"brokerage_basis\" must be \"PKG\" or \"AMT\"");
            b.Bk_Date = f.has("brokerage_date") ? f.date("brokerage_date") : b.Bill_Date;
        } else if (f.has("brokerage_rate") || f.has("brokerage_basis") || f.has("brokerage_date")) {
            refuse("brokerage is given without a \"broker\"");
        }

        const QJsonArray lines = f.array("lines", true);
        for (int i = 0; i < lines.size(); ++i) {
            const Fields l(lines[i], QString("line %1").arg(i + 1),
                           {"lot", "lot_code", "pkg", "short", "rate"});
            // Built from the lines already added, so the lookup can account for chests that
            // earlier lines of this bill take from the same lot.
            const BillInHand inHand{lotsTaken(b.lines), {}};
            std::optional<PendingLot> lot;
            // When both are given, lot_code decides and "lot" is never read.
            if (l.has("lot_code")) {
                const qint64 code = l.integer("lot_code", false, 0, range::kCode);
                lot = findPendingLotByCode(m_db, m_login.Co_Code, b.category(), code, inHand);
                if (!lot)
                    refuse(QString("line %1: lot %2 has no chests pending for a %3 bill")
                               .arg(i + 1)
                               .arg(code)
                               .arg(category));
            } else {
                const QString itCode = l.text("lot", 40, true);
                lot = findPendingLot(m_db, m_login.Co_Code, b.category(), itCode, inHand);
                if (!lot)
                    refuse(QString("line %1: lot %2 has no chests pending for a %3 bill")
                               .arg(i + 1)
                               .arg(itCode, category));
            }
            // The line starts from the lot (codes, names, invoice, kg, its short). A "short" in
            // the file replaces the lot's, and it may be negative here.
            SalesLine line = lot->toLine();
            line.Pkg = int(l.integer("pkg", false, 0, range::kChests));
            if (l.has("short")) line.Short = l.amount("short", 1, false, true, range::kSalesShort);
            line.Rate = l.amount("rate", 2, false, false, range::kRate);
            b.lines.push_back(line);
        }

        const SalesSaveResult r = saveSalesBill(m_db, m_login, b, SalesMode::Add, proposed);
        if (!r.ok()) refuse(r.error->message + lineSuffix(r.error->line));
        for (QString notice : r.notices) m_out.report << "  " + notice.replace("\r", "; ");
        m_out.report << QString("sales bill %1 of %2: bill no. %3, %4 lines, total %5")
                            .arg(r.saved.Vch, r.saved.Bill_Date.toString("dd-MM-yyyy"))
                            .arg(r.saved.Bill_No)
                            .arg(r.saved.lines.size())
                            .arg(r.saved.Tot_Amt.toString(2));
        ++m_out.sales;
    }

    // A bank or cash receipt or payment; `book` "B" or "C", `sign` "C" or "D".
    void cashBank(const Fields& f, const QString& book, const QString& sign) {
        CashBankVoucher v;
        v.Type = book;
        v.Sign = sign;
        QString proposed;
        v.Vch = f.text("number", 8);
        if (v.Vch.isEmpty())
            v.Vch = proposed =
                nextCashBankNumber(m_db, m_login.Co_Code, m_login.Co_Year, book, sign);
        v.Vch_Date = f.date("date", true);
        // Only a bank voucher must name its account. A cash voucher falls back to account 1; the
        // bank fallback 0 is never used, since a missing account is refused.
        v.Cb_Code = f.integer("account", book == kBankBook, book == kCashBook ? 1 : 0);
        const bool bank = book == kBankBook;
        const bool payment = sign == kPayment;
        // The allowed row members depend on the book: a cheque number only on the bank book, and
        // the draft members only on a bank payment. A cash row with a cheque_no is refused as
        // unknown.
        QStringList allowed = {"account", "amount", "narration", "narration2", "letter"};
        if (bank) allowed << "cheque_no";
        if (bank && payment)
            allowed << "draft_no"
                    << "draft_bank"
                    << "draft_at";
        const QJsonArray rows = f.array("rows", true);
        for (int i = 0; i < rows.size(); ++i) {
            const Fields r(rows[i], QString("row %1").arg(i + 1), allowed);
            CashBankRow row;
            row.Code_Ac = r.integer("account", true);
            row.Vch_Amt = r.amount("amount", 2, true);
            row.Vch_Desc = r.text("narration", 49);
            row.Vch_Desc1 = r.text("narration2", 50);
            row.Chq_No = r.text("cheque_no", 8);
            // "letter" must be a JSON boolean and becomes "Y"/"N". When absent, Print keeps the
            // row's default.
            if (r.has("letter")) {
                if (!r.value("letter").isBool())
                    refuse(QString("row %1: \"letter\" must be true or false").arg(i + 1));
                row.Print = r.value("letter").toBool() ? "Y" : "N";
            }
            // Absent members read as empty text, so cash rows and receipts store empty draft
            // fields.
            row.DD_No = r.text("draft_no", 8);
            row.Bank_Name = r.text("draft_bank", 50);
            row.Pay_At = r.text("draft_at", 30);
            v.rows.push_back(row);
        }
        const CashBankSaveResult r = saveCashBank(m_db, m_login, v, CashBankMode::Add, proposed);
        if (!r.ok()) refuse(r.error->message + lineSuffix(r.error->line));
        for (QString notice : r.notices) m_out.report << "  " + notice.replace("\r", "; ");
        m_out.report << QString("%1 %2 %3 of %4: serial %5, %6 rows, total %7")
                            .arg(bank ? "bank" : "cash", payment ? "payment" : "receipt",
                                 r.saved.Vch, r.saved.Vch_Date.toString("dd-MM-yyyy"))
                            .arg(r.saved.Vch_No)
                            .arg(r.saved.rows.size())
                            .arg(r.saved.total().toString(2));
        ++m_out.moneyVouchers;
    }

    void journal(const Fields& f) {
        JournalVoucher v;
        QString proposed;
        v.Vch = f.text("number", 8);
        if (v.Vch.isEmpty())
            v.Vch = proposed = nextJournalNumber(m_db, m_login.Co_Code, m_login.Co_Year);
        v.Vch_Date = f.date("date", true);
        v.Code = f.integer("account", true);
        // The side is checked here because choice() would fall back to Credit silently. "Debit" or
        // 1 gives "D"; "Credit" or 0 gives "C".
        if (!f.has("side")) refuse("\"side\" is missing");
        v.Sign = f.choice("side", {"Credit", "Debit"}, 0) == 1 ? "D" : "C";
        const QJsonArray rows = f.array("rows", true);
        for (int i = 0; i < rows.size(); ++i) {
            const Fields r(rows[i], QString("row %1").arg(i + 1),
                           {"account", "amount", "narration", "narration2"});
            JournalRow row;
            row.Code_Ac = r.integer("account", true);
            row.Vch_Amt = r.amount("amount", 2, true);
            // The narrations are limited to 38 and 39 characters here, against 49 and 50 on cash
            // and bank rows.
            row.Vch_Desc = r.text("narration", 38);
            row.Vch_Desc1 = r.text("narration2", 39);
            v.rows.push_back(row);
        }
        const JournalSaveResult r = saveJournal(m_db, m_login, v, JournalMode::Add, proposed);
        if (!r.ok()) refuse(r.error->message + lineSuffix(r.error->line));
        for (QString notice : r.notices) m_out.report << "  " + notice.replace("\r", "; ");
        m_out.report << QString("journal %1 of %2: serial %3, %4 rows, total %5")
                            .arg(r.saved.Vch, r.saved.Vch_Date.toString("dd-MM-yyyy"))
                            .arg(r.saved.Vch_No)
                            .arg(r.saved.rows.size())
                            .arg(r.saved.total().toString(2));
        ++m_out.moneyVouchers;
    }

  private:
    data::Database& m_db;
    const app::LoginInfo& m_login;
    ImportOutcome& m_out;
};

}  // namespace

ImportOutcome importVouchers(data::Database& db, const QByteArray& json) {
    ImportOutcome out;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    // A parse error stops the import before the database is touched. failedIndex 0 marks a fault
    // of the file as a whole, and the offset counts characters from the start of the text.
    if (parseError.error != QJsonParseError::NoError) {
        out.failedIndex = 0;
        out.error = QString("the file is not valid JSON: %1 at character %2")
                        .arg(parseError.errorString())
                        .arg(parseError.offset);
        return out;
    }
    // `index` is 1-based while a voucher is in hand and 0 before the loop. `which` names what is
    // being read, so a refusal can be placed.
    int index = 0;
    QString which = "the file";
    try {
        if (!doc.isObject()) refuse("the file must hold one object");
        const Fields top(doc.object(), "the file", {"company", "year", "vouchers"});
        app::LoginInfo login;
        // Every voucher is saved under the administrator login, whatever user runs the import.
        login.Uid = app::LoginInfo::kAdministratorUid;
        login.Usr_Name = app::LoginInfo::kAdministratorName;
        const int company = int(top.integer("company", true, 0, range::kCode));
        const QString year = top.text("year", 5, true);
        if (!app::chooseCompanyYear(db, login, company, year))
            refuse(QString("company %1 has no year %2").arg(company).arg(year));
        const QJsonArray vouchers = top.array("vouchers", true);

        // A single unit of work spans the log event and every voucher. It is committed only below,
        // after the last voucher has saved.
        data::UnitOfWork work(db);
        data::logEvent(db, "Import Vouchers",
                       {{"Co_Code", company}, {"Co_Year", year}, {"Vouchers", vouchers.size()}});
        Importer importer(db, login, out);
        for (const QJsonValue& value : vouchers) {
            ++index;
            // toObject() of a non-object is empty, so `which` reads "no kind" and the voucher
            // falls through to the unknown-kind refusal.
            const QJsonObject o = value.toObject();
            const QString kind = o.value("kind").toString();
            const QString number = o.value("number").toString().trimmed();
            which = QString("voucher %1 (%2 %3)")
                        .arg(index)
                        .arg(kind.isEmpty() ? "no kind" : kind, number.isEmpty() ? "new" : number);
            // Each kind passes its own list of allowed top-level members to Fields, and the
            // importer method reads only those members.
            if (kind == "purchase") {
                importer.purchase(
                    Fields(value, which,
                           {"kind", "number", "date", "party", "purchase_account", "party_bill_no",
                            "challan_no", "challan_date", "lr_no", "lr_date", "transport",
                            "category", "due_days", "charges", "round_off", "lines"}));
            } else if (kind == "sales") {
                importer.sales(Fields(value, which,
                                      {"kind",
                                       "number",
                                       "date",
                                       "party",
                                       "sales_account",
                                       "category",
                                       "challan_no",
                                       "challan_date",
                                       "lr_no",
                                       "lr_date",
                                       "transport",
                                       "due_days",
                                       "discount_percent",
                                       "delivery_per_chest",
                                       "other_charges",
                                       "sales_tax_percent",
                                       "cst_percent",
                                       "surcharge_percent",
                                       "add_less",
                                       "broker",
                                       "brokerage_rate",
                                       "brokerage_basis",
                                       "brokerage_date",
                                       "lines"}));
            } else if (kind == "bank_receipt" || kind == "bank_payment" || kind == "cash_receipt" ||
                       kind == "cash_payment") {
                importer.cashBank(
                    Fields(value, which, {"kind", "number", "date", "account", "rows"}),
                    kind.startsWith("bank") ? kBankBook : kCashBook,
                    kind.endsWith("receipt") ? kReceipt : kPayment);
            } else if (kind == "journal") {
                importer.journal(
                    Fields(value, which, {"kind", "number", "date", "account", "side", "rows"}));
            } else if (isStockVoucherKind(kind)) {
                // The stock and consignment importers return an empty string on success and a
                // message otherwise, which is raised here as the voucher's refusal. Only stock
                // vouchers are counted in the outcome.
                const QString refused = importStockVoucher(db, login, value, out.report);
                if (!refused.isEmpty()) refuse(refused);
                ++out.stockVouchers;
            } else if (kind == "consignment" || kind == "account_sale") {
                const QString refused = importConsignmentVoucher(db, login, o, out.report);
                if (!refused.isEmpty()) refuse(refused);
            } else {
                refuse(
                    "\"kind\" must be \"purchase\", \"sales\", \"bank_receipt\", "
                    "\"bank_payment\", \"cash_receipt\", \"cash_payment\", \"journal\", "
                    "\"stock_damage\", \"sales_return\" or \"purchase_return\"");
            }
        }
        // Checked after the loop: with no vouchers the loop does nothing, and refusing here keeps
        // the log event from being committed.
        if (vouchers.isEmpty()) refuse("the file holds no vouchers");
        work.commit();
        out.ok = true;
        return out;
    } catch (const FileRefused& r) {
        // Messages from a voucher's own Fields already begin with `which`. Other messages get the
        // voucher's name only when a voucher was in hand; file-level ones stand alone.
        out.error = r.message.startsWith(which) ? r.message
                    : index > 0                 ? which + ": " + r.message
                                                : r.message;
    } catch (const data::MoneyOverflow&) {
        out.error = (index > 0 ? which + ": " : QString()) + "an amount is too large";
    } catch (const data::DbError& e) {
        out.error = (index > 0 ? which + ": " : QString()) + "the database refused: " + e.message();
    }
    // Because commit was not reached, the counts and report of the vouchers handled before the
    // failure are cleared, and failedIndex names the voucher that stopped the import.
    out.failedIndex = index;
    out.purchases = 0;
    out.sales = 0;
    out.moneyVouchers = 0;
    out.stockVouchers = 0;
    out.report.clear();
    return out;
}

}  // namespace quill::vouchers
