// The stock vouchers of an import file: stock damage, sales returns and purchase returns, each
// through its window's save.

#include <QJsonArray>
#include <QJsonObject>
#include <cmath>

#include "data/input_ranges.h"
#include "data/text_rules.h"
#include "vouchers/sales_bill.h"
#include "vouchers/stock_vouchers.h"
#include "vouchers/voucher_import.h"

namespace quill::vouchers {

namespace {

namespace range = data::range;
using data::Money;

// Thrown by each failed check and caught only in importStockVoucher, which returns its message as
// the voucher's refusal.
struct Bad {
    QString message;
};
[[noreturn]] void bad(const QString& message) { throw Bad{message}; }

// The members of one object, unknown ones refused.
class Members {
  public:
    Members(const QJsonValue& v, const QString& where, const QStringList& allowed)
        : m_where(where) {
        if (!v.isObject()) bad(where + " must be an object");
        m_o = v.toObject();
        for (const QString& k : m_o.keys())
            if (!allowed.contains(k)) bad(where + ": unknown member \"" + k + "\"");
    }
    // A member set to JSON null counts as absent, so it takes the same default or "is missing"
    // refusal as a missing key.
    bool has(const QString& k) const { return m_o.contains(k) && !m_o.value(k).isNull(); }
    QString name(const QString& k) const {
        return m_where.isEmpty() ? "\"" + k + "\"" : m_where + ": \"" + k + "\"";
    }
    void missing(const QString& k) const { bad(name(k) + " is missing"); }

    QString text(const QString& k, int max, bool required = false) const {
        if (!has(k)) {
            if (required) missing(k);
            return {};
        }
        if (!m_o.value(k).isString()) bad(name(k) + " must be text");
        const QString s = m_o.value(k).toString().trimmed();
        if (required && s.isEmpty()) missing(k);
        if (s.size() > max)
            bad(name(k) + " is longer than " + QString::number(max) + " characters");
        // The first control character is named by its code point in upper-case hex, padded to four
        // digits: a tab gives U+0009.
        const qsizetype control = data::controlCharacterAt(s);
        if (control >= 0)
            bad(name(k) + " holds the control character U+" +
                QString::number(s[control].unicode(), 16).toUpper().rightJustified(4, '0'));
        return s;
    }
    QDate date(const QString& k, bool required = false) const {
        if (!has(k)) {
            if (required) missing(k);
            return {};
        }
        const QJsonValue v = m_o.value(k);
        const QDate d =
            v.isString() ? QDate::fromString(v.toString().trimmed(), Qt::ISODate) : QDate();
        if (!d.isValid()) bad(name(k) + " must be a date written YYYY-MM-DD");
        return d;
    }
    // An absent optional member returns `fallback` without the range check, so defaults such as
    // the parameter accounts below are taken as they are.
    qint64 integer(const QString& k, bool required, qint64 fallback,
                   const data::WholeRange& r) const {
        if (!has(k)) {
            if (required) missing(k);
            return fallback;
        }
        const QJsonValue v = m_o.value(k);
        const double d = v.toDouble(-1.5);
        if (!v.isDouble() || d != std::floor(d) || std::fabs(d) > 9e15)
            bad(name(k) + " must be a whole number");
        if (!r.contains(qint64(d))) bad(name(k) + " must be " + data::rangeText(r));
        return qint64(d);
    }
    Money amount(const QString& k, int decimals, const data::MoneyRange& r,
                 bool required = false) const {
        // A required amount must be present; an optional one left out gives a default Money and
        // skips the range check.
        if (!has(k)) {
            if (required) missing(k);
            return {};
        }
        const QJsonValue v = m_o.value(k);
        if (!v.isString()) bad(name(k) + " must be decimal text such as \"12.50\"");
        const QString s = v.toString().trimmed();
        const auto m = Money::parse(s);
        const int dot = s.indexOf('.');
        // Decimals are counted after the first dot: with decimals 1, "2.25" has 2 digits after it
        // and is refused, while "2.5" passes.
        if (!m || (dot >= 0 && s.size() - dot - 1 > decimals))
            bad(name(k) + " must be a number with at most " + QString::number(decimals) +
                " decimals, not \"" + s + "\"");
        if (!r.contains(*m)) bad(name(k) + " must be " + data::rangeText(r, decimals));
        return *m;
    }
    QJsonArray array(const QString& k, bool required = false) const {
        if (!has(k)) {
            if (required) missing(k);
            return {};
        }
        if (!m_o.value(k).isArray()) bad(name(k) + " must be a list");
        return m_o.value(k).toArray();
    }
    // Matches the trimmed text against `captions` ignoring case and returns the caption's index,
    // which is what the voucher stores; an absent or null member takes `fallback`, and text
    // matching no caption is refused with the captions listed.
    int choice(const QString& k, const QStringList& captions, int fallback) const {
        if (!has(k)) return fallback;
        const QString s = m_o.value(k).toString().trimmed();
        for (int i = 0; i < captions.size(); ++i)
            if (captions[i].compare(s, Qt::CaseInsensitive) == 0) return i;
        bad(name(k) + " must be one of \"" + captions.join("\", \"") + "\"");
    }

  private:
    QJsonObject m_o;
    QString m_where;
};

// Reads the account code stored under `code` in Parm_Parm; the return branches below take their
// default accounts from here.
qint64 parameter(data::Database& db, int code) {
    return data::toInt(db.scalar("SELECT Code_Ac FROM Parm_Parm WHERE Code = ?", {code}));
}

// The lines: {"lot" or "lot_code", "pkg", "short", "rate"}.
std::vector<SalesLine> readLines(data::Database& db, int Co_Code, const Members& f) {
    // Each line names its lot either by lot_code, checked against kCode, or by lot text matched
    // against Item_Mast.It_Code ignoring case; lot_code wins when both appear.
    std::vector<SalesLine> out;
    const QJsonArray lines = f.array("lines", true);
    for (int i = 0; i < lines.size(); ++i) {
        const Members l(lines[i], QString("line %1").arg(i + 1),
                        {"lot", "lot_code", "pkg", "short", "rate"});
        qint64 code = 0;
        QString shown;
        if (l.has("lot_code")) {
            code = l.integer("lot_code", false, 0, range::kCode);
            shown = QString::number(code);
        } else {
            shown = l.text("lot", 40, true);
            code = data::toInt(db.scalar(
                "SELECT Code_It FROM Item_Mast WHERE Co_Code = ? AND UPPER(It_Code) = UPPER(?)",
                {Co_Code, shown}));
        }
        const auto line = stockLotLine(db, Co_Code, code);
        if (!line) bad(QString("line %1: there is no lot %2").arg(i + 1).arg(shown));
        SalesLine s = *line;
        s.Pkg = int(l.integer("pkg", true, 0, range::kChests));
        s.Short = l.amount("short", 1, range::kPurchaseShort);
        // The rate is required; the short may be left out and then stays a default Money.
        s.Rate = l.amount("rate", 2, range::kRate, true);
        out.push_back(s);
    }
    return out;
}

QString suffix(const data::Refusal& e) {
    return e.line >= 0 ? QString(" (line %1)").arg(e.line + 1) : QString();
}

void report(QStringList& out, const StockSaveResult& r) {
    // Each save notice is indented two spaces, and its carriage returns become "; " so a notice of
    // several lines stays one report line.
    for (QString notice : r.notices) out << "  " + notice.replace("\r", "; ");
}

}  // namespace

bool isStockVoucherKind(const QString& kind) {
    // The three kinds read by importStockVoucher; it reads any other kind as a purchase return.
    return kind == "stock_damage" || kind == "sales_return" || kind == "purchase_return";
}

// Reads one stock voucher and saves it in Add mode. Failed checks throw Bad and save refusals are
// returned at once with their line suffix; either way nothing reaches `out`, while a stored
// voucher adds its notices and then one summary line.
QString importStockVoucher(data::Database& db, const app::LoginInfo& login, const QJsonValue& v,
                           QStringList& out) {
    const int co = login.Co_Code;
    const QString& year = login.Co_Year;
    try {
        // For a value that is not an object, toObject() gives an empty object, so the kind is
        // empty and the purchase-return branch's Members refuses the value as not an object.
        const QString kind = v.toObject().value("kind").toString();
        if (kind == "stock_damage") {
            const Members f(
                v, QString(),
                {"kind", "number", "date", "category", "source", "ref_no", "ref_date", "lines"});
            StockDamage d;
            d.Vch = f.text("number", 8);
            QString proposed;
            // With no number in the file, the next damage number is proposed and used; `proposed`
            // stays empty when the file gave a number, and the save receives both.
            if (d.Vch.isEmpty()) d.Vch = proposed = nextDamageVch(db, co, year);
            d.Vch_Date = f.date("date", true);
            // An absent category takes index 1 of damageCategoryNames().
            d.Category = f.choice("category", damageCategoryNames(), 1);
            d.Con_Vch = f.text("source", 8, true);
            // The source voucher is looked up in Consignment or in Purchase as d.consignment()
            // decides, and its Vch_No becomes Con_Vchno; a null or invalid result refuses the
            // voucher.
            const QVariant source = db.scalar(
                QString("SELECT Vch_No FROM %1 WHERE Co_Code = ? AND Co_Year = ? AND Vch = ?")
                    .arg(d.consignment() ? "Consignment" : "Purchase"),
                {co, year, d.Con_Vch});
            if (source.isNull() || !source.isValid())
                bad(QString("there is no %1 voucher %2")
                        .arg(d.consignment() ? "consignment" : "purchase", d.Con_Vch));
            d.Con_Vchno = data::toInt(source);
            d.Ref_No = f.text("ref_no", 20);
            d.Ref_Date = f.date("ref_date");
            d.lines = readLines(db, co, f);
            const auto r = saveDamage(db, login, d, StockMode::Add, proposed);
            // A save refusal is returned without throwing, its line shown 1-based when not
            // negative.
            if (!r.ok()) return r.error->message + suffix(*r.error);
            report(out, r);
            out << QString("stock damage %1 of %2: serial %3, %4 lines")
                       .arg(r.Vch, d.Vch_Date.toString("dd-MM-yyyy"))
                       .arg(r.serial)
                       .arg(d.lines.size());
        } else if (kind == "sales_return") {
            const Members f(v, QString(),
                            {"kind",
                             "number",
                             "date",
                             "party",
                             "sales_return_account",
                             "category",
                             "sales_bill",
                             "sales_bill_date",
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
                             "brokerage_date",
                             "lines"});
            SalesReturn s;
            s.Vch = f.text("number", 8);
            QString proposed;
            if (s.Vch.isEmpty()) s.Vch = proposed = nextSalesReturnVch(db, co, year);
            s.Bill_Date = f.date("date", true);
            s.Code_Ac = f.integer("party", true, 0, range::kCode);
            s.Category = f.choice("category", salesCategoryNames(), 1);
            // The default account is Parm_Parm code 10 for category 0 and code 12 otherwise; being
            // an argument, the query runs even when the file names the account.
            s.Sl_Code = f.integer("sales_return_account", false,
                                  parameter(db, s.Category == 0 ? 10 : 12), range::kCode);
            s.Chl_No = f.text("sales_bill", 15);
            // Absent or null bill and LR dates default to the return's own date.
            s.Chl_Date = f.has("sales_bill_date") ? f.date("sales_bill_date") : s.Bill_Date;
            s.Lr_No = f.text("lr_no", 20);
            s.Lr_Date = f.has("lr_date") ? f.date("lr_date") : s.Bill_Date;
            s.Transport = f.text("transport", 35);
            s.Duedays = int(f.integer("due_days", false, 0, range::kDueDays));
            s.Disc_Prc = f.amount("discount_percent", 2, range::kPercent);
            s.Del_Per = f.amount("delivery_per_chest", 2, range::kPositiveAmount);
            s.Oth_Chg1 = f.amount("other_charges", 2, range::kPositiveAmount);
            s.ST_Prc = f.amount("sales_tax_percent", 2, range::kPercent);
            s.CST_Prc = f.amount("cst_percent", 2, range::kPercent);
            s.Sur_Prc = f.amount("surcharge_percent", 2, range::kPercent);
            s.Oth_Chg2 = f.amount("add_less", 2, range::kAmount);
            s.BK_Code = f.integer("broker", false, 0, range::kInteger);
            s.Bk_Prc = f.amount("brokerage_rate", 2, range::kPercent);
            s.Bk_Date = f.date("brokerage_date");
            s.lines = readLines(db, co, f);
            const auto r = saveSalesReturn(db, login, s, StockMode::Add, proposed);
            if (!r.ok()) return r.error->message + suffix(*r.error);
            report(out, r);
            // The total is taken by reloading the stored record by its serial; when the reload
            // finds nothing the total is left blank.
            const auto saved = loadSalesReturn(db, co, year, r.serial);
            out << QString("sales return %1 of %2: bill no. %3, %4 lines, total %5")
                       .arg(r.Vch, s.Bill_Date.toString("dd-MM-yyyy"))
                       .arg(r.serial)
                       .arg(s.lines.size())
                       .arg(saved ? saved->Tot_Amt.toString(2) : QString());
        } else {
            const Members f(v, QString(),
                            {"kind", "number", "date", "party", "purchase_return_account",
                             "purchase_voucher", "purchase_date", "lr_no", "lr_date", "transport",
                             "category", "due_days", "charges", "lines"});
            PurchaseReturn p;
            p.Vch = f.text("number", 8);
            QString proposed;
            if (p.Vch.isEmpty()) p.Vch = proposed = nextPurchaseReturnVch(db, co, year);
            p.Vch_Date = f.date("date", true);
            p.Code_Ac = f.integer("party", true, 0, range::kCode);
            // The default account is Parm_Parm code 11; this query also runs when the file names
            // the account.
            p.Pr_Code =
                f.integer("purchase_return_account", false, parameter(db, 11), range::kCode);
            p.Chl_No = f.text("purchase_voucher", 15);
            // Absent or null purchase and LR dates default to the return's own date.
            p.Chl_Date = f.has("purchase_date") ? f.date("purchase_date") : p.Vch_Date;
            p.Lr_No = f.text("lr_no", 20);
            p.Lr_Date = f.has("lr_date") ? f.date("lr_date") : p.Vch_Date;
            p.Transport = f.text("transport", 35);
            // An absent category takes index 0 of purchaseReturnCategoryNames().
            p.Category = f.choice("category", purchaseReturnCategoryNames(), 0);
            p.Duedays = int(f.integer("due_days", false, 0, range::kDueDays));
            const QJsonArray charges = f.array("charges");
            // The count is checked before any slot is written; charges fill Oth_Desc and Oth_Amt
            // slot by slot in file order, and slots after the list keep their defaults.
            if (charges.size() > 5) bad("at most 5 charges");
            for (int i = 0; i < charges.size(); ++i) {
                const Members c(charges[i], QString("charge %1").arg(i + 1),
                                {"description", "amount"});
                p.Oth_Desc[i] = c.text("description", 30);
                p.Oth_Amt[i] = c.amount("amount", 2, range::kAmount);
            }
            p.lines = readLines(db, co, f);
            const auto r = savePurchaseReturn(db, login, p, StockMode::Add, proposed);
            if (!r.ok()) return r.error->message + suffix(*r.error);
            report(out, r);
            // The total is read back from the stored record by its serial and is blank when the
            // reload finds nothing.
            const auto saved = loadPurchaseReturn(db, co, year, r.serial);
            out << QString("purchase return %1 of %2: serial %3, %4 lines, total %5")
                       .arg(r.Vch, p.Vch_Date.toString("dd-MM-yyyy"))
                       .arg(r.serial)
                       .arg(p.lines.size())
                       .arg(saved ? saved->Tot_Amt.toString(2) : QString());
        }
    } catch (const Bad& b) {
        // A failed check anywhere in the voucher ends here, and its message becomes the refusal
        // returned to the caller.
        return b.message;
    }
    return QString();
}

}  // namespace quill::vouchers
