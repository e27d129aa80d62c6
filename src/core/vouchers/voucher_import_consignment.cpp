// Consignments and account sales of a voucher file (docs/voucher-import.md), saved through the
// consignment core as the windows save them.

#include "vouchers/voucher_import_consignment.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cmath>

#include "data/input_ranges.h"
#include "data/text_rules.h"
#include "vouchers/consignment.h"

namespace quill::vouchers {

namespace {

// Carries a refusal's text from any failed check up to importConsignmentVoucher, the only place
// that catches it, so every check below can stop the voucher at once without returning through
// each reader.
struct Problem {
    QString message;
};

[[noreturn]] void problem(const QString& message) { throw Problem{message}; }

// The members of one object: unknown ones refused, each value of its type.
class Members {
  public:
    // Refuses the value at construction when it is not an object or holds a key outside `allowed`,
    // so a misspelt member fails the voucher instead of being ignored. `where` starts every
    // message, e.g. "row 2: ", and is empty for the voucher itself.
    Members(const QJsonValue& v, const QString& where, const QStringList& allowed)
        : m_where(where) {
        if (!v.isObject()) problem(where + " must be an object");
        m_o = v.toObject();
        for (const QString& key : m_o.keys())
            if (!allowed.contains(key)) problem(where + "unknown member \"" + key + "\"");
    }
    // A member set to JSON null counts as absent, so null and a missing key take the same default
    // or the same "is missing" refusal.
    bool has(const QString& k) const { return m_o.contains(k) && !m_o.value(k).isNull(); }
    // The text is trimmed before it is checked, so "  A1 " is stored as "A1"; a required member
    // holding only spaces is refused as missing, and maxLength counts the trimmed characters.
    QString text(const QString& k, int maxLength, bool required = false) const {
        if (!has(k)) {
            if (required) missing(k);
            return {};
        }
        if (!m_o.value(k).isString()) problem(name(k) + " must be text");
        const QString s = m_o.value(k).toString().trimmed();
        if (required && s.isEmpty()) missing(k);
        if (s.size() > maxLength)
            problem(name(k) + " is longer than " + QString::number(maxLength) + " characters");
        if (data::controlCharacterAt(s) >= 0) problem(name(k) + " holds a control character");
        return s;
    }
    QDate date(const QString& k, bool required = false) const {
        if (!has(k)) {
            if (required) missing(k);
            return {};
        }
        // Only text in YYYY-MM-DD form is read; a number, or text naming an impossible day such as
        // month 13, gives an invalid date and the voucher is refused.
        const QDate d = m_o.value(k).isString()
                            ? QDate::fromString(m_o.value(k).toString().trimmed(), Qt::ISODate)
                            : QDate();
        if (!d.isValid()) problem(name(k) + " must be a date written YYYY-MM-DD");
        return d;
    }
    qint64 whole(const QString& k, const data::WholeRange& r, bool required = false) const {
        if (!has(k)) {
            if (required) missing(k);
            return 0;
        }
        const QJsonValue v = m_o.value(k);
        // JSON numbers arrive as doubles: 12 and 12.0 pass as 12, 12.5 fails the floor test, and
        // the text "12" fails isDouble. The 9e15 bound keeps the value below 2^53, where each
        // whole double converts to qint64 exactly, before the range check.
        const double d = v.toDouble(-1.5);
        if (!v.isDouble() || d != std::floor(d) || std::fabs(d) > 9e15)
            problem(name(k) + " must be a whole number");
        if (!r.contains(qint64(d))) problem(name(k) + " must be " + data::rangeText(r));
        return qint64(d);
    }
    Money decimal(const QString& k, int decimals, const data::MoneyRange& r) const {
        // An absent or null amount gives a default Money and skips the range check, so an optional
        // amount is never refused for being missing.
        if (!has(k)) return Money();
        if (!m_o.value(k).isString()) problem(name(k) + " must be decimal text such as \"12.50\"");
        const QString s = m_o.value(k).toString().trimmed();
        const auto m = Money::parse(s);
        // Decimals are counted after the first dot of the trimmed text: with decimals 2, "12.505"
        // has 6 characters and its dot at index 2, and 6 - 2 - 1 = 3 > 2, so it is refused; "12"
        // and "12.5" pass.
        const int dot = s.indexOf('.');
        if (!m || (dot >= 0 && s.size() - dot - 1 > decimals))
            problem(name(k) + " must be a number with at most " + QString::number(decimals) +
                    " decimals, not \"" + s + "\"");
        if (!r.contains(*m)) problem(name(k) + " must be " + data::rangeText(r, decimals));
        return *m;
    }
    bool flag(const QString& k) const {
        if (!has(k)) return false;
        // Only JSON true or false is accepted; the text "true" or the number 1 is refused.
        if (!m_o.value(k).isBool()) problem(name(k) + " must be true or false");
        return m_o.value(k).toBool();
    }
    QJsonArray list(const QString& k, bool required = false) const {
        if (!has(k)) {
            if (required) missing(k);
            return {};
        }
        if (!m_o.value(k).isArray()) problem(name(k) + " must be a list");
        return m_o.value(k).toArray();
    }

  private:
    QString name(const QString& k) const { return m_where + "\"" + k + "\""; }
    [[noreturn]] void missing(const QString& k) const { problem(name(k) + " is missing"); }
    QJsonObject m_o;
    QString m_where;
};

namespace range = data::range;

QString refusalText(const data::Refusal& r) {
    return r.line >= 0 ? r.message + " (line " + QString::number(r.line + 1) + ")" : r.message;
}

// Reads a consignment and its lot rows into a Consignment and saves it in Add mode. Lines reach
// `report` only after the save succeeds, so a refused voucher leaves `report` as it was.
void consignment(data::Database& db, const app::LoginInfo& login, const QJsonObject& o,
                 QStringList& report) {
    const Members m(o, QString(),
                    {"kind",
                     "number",
                     "arrival_date",
                     "consignor",
                     "ref_no",
                     "ref_date",
                     "dispatch_from",
                     "dispatch_to",
                     "transport",
                     "cn_no",
                     "cn_date",
                     "freight",
                     "freight_account",
                     "freight_paid_on",
                     "claim",
                     "claim_account",
                     "claim_received_on",
                     "reserve_amount",
                     "sample",
                     "chests",
                     "kg",
                     "remarks",
                     "garden",
                     "rows"});
    Consignment c;
    c.Vch = m.text("number", 8);
    // With no number in the file, the next consignment number is proposed and used; `proposed`
    // stays empty when the file gave a number, and the save receives it beside c.Vch.
    const QString proposed =
        c.Vch.isEmpty() ? nextConsignmentNumber(db, login.Co_Code, login.Co_Year) : QString();
    if (c.Vch.isEmpty()) c.Vch = proposed;
    c.Arrival_Date = m.date("arrival_date");
    c.Code_Ac = m.whole("consignor", range::kCode, true);
    c.Ref_No = m.text("ref_no", 15);
    c.Ref_Date = m.date("ref_date");
    c.Desp_From = m.text("dispatch_from", 35);
    // Only an absent or null member takes consignmentReceivingPlace(); an empty text written in
    // the file stays empty.
    c.Desp_To = m.has("dispatch_to") ? m.text("dispatch_to", 35) : consignmentReceivingPlace();
    c.Transport = m.text("transport", 50);
    c.Cn_No = m.text("cn_no", 20);
    c.Cn_Date = m.date("cn_date");
    c.Freight = m.decimal("freight", 2, range::kPositiveAmount);
    c.Fr_Codeac = m.whole("freight_account", range::kInteger);
    c.Bill_Date = m.date("freight_paid_on");
    c.Claim = m.decimal("claim", 2, range::kPositiveAmount);
    c.Cl_Codeac = m.whole("claim_account", range::kInteger);
    c.Rec_Date = m.date("claim_received_on");
    c.Reserve_Amt = m.decimal("reserve_amount", 2, range::kPositiveAmount);
    c.Sample = m.text("sample", 20);
    c.Tot_Chest = int(m.whole("chests", data::WholeRange{0, 9999}));
    c.Tot_Qty = m.decimal("kg", 1, range::kPurchaseShort);
    c.Remarks = m.text("remarks", 100);
    c.Gard_Code = m.text("garden", 4, true);
    int n = 0;
    // The "rows" member must be present as a list; an empty list passes this reader and goes to
    // saveConsignment as it is.
    for (const QJsonValue& v : m.list("rows", true)) {
        ++n;
        // n counts from 1, so messages read "row 1: ...".
        const Members r(
            v, QString("row %1: ").arg(n),
            {"grade", "invoice", "pkg", "kg", "sample_short", "transport_short", "total_short"});
        ConsignmentRow row;
        row.Grad_Code = r.text("grade", 8, true);
        row.Invoice = r.text("invoice", 10, true);
        row.Pkg = int(r.whole("pkg", range::kChests, true));
        row.Kg = r.decimal("kg", 1, range::kKg);
        row.Smpl_Sort = r.decimal("sample_short", 1, range::kPurchaseShort);
        row.TChest_Qty = int(r.whole("transport_short", data::WholeRange{0, 999}));
        // Without total_short the total short is sample_short plus transport_short made a Money by
        // Money::fromInt: sample_short "1.5" with transport_short 2 gives 3.5.
        row.T_Qty = r.has("total_short") ? r.decimal("total_short", 1, range::kPurchaseShort)
                                         : row.Smpl_Sort + Money::fromInt(row.TChest_Qty);
        c.rows.push_back(row);
    }
    const auto saved = saveConsignment(db, login, c, ConsignmentMode::Add, proposed);
    // A save refusal is thrown as a Problem carrying the save's text and 1-based line.
    if (!saved.ok()) problem(refusalText(*saved.error));
    // The save's notices come before the stored line, which reads e.g. "consignment 0012 stored as
    // 45 (3 lots)", 45 being saved.saved.Vch_No.
    report << saved.notices;
    report << QString("consignment %1 stored as %2 (%3 lots)")
                  .arg(saved.saved.Vch)
                  .arg(saved.saved.Vch_No)
                  .arg(saved.saved.rows.size());
}

// Finds an existing consignment by its voucher text in the login's company and year, loads its
// account-sale record, puts the file's header and less/add lines on it and saves it.
void accountSale(data::Database& db, const app::LoginInfo& login, const QJsonObject& o,
                 QStringList& report) {
    const Members m(
        o, QString(),
        {"kind", "consignment", "number", "date", "part", "form_no", "form_date", "less", "add"});
    const QString vch = m.text("consignment", 8, true);
    const QVariant serial =
        db.scalar("SELECT Vch_No FROM Consignment WHERE Co_Code = ? AND Co_Year = ? AND Vch = ?",
                  {login.Co_Code, login.Co_Year, vch});
    // An invalid result from the lookup is taken as no such consignment.
    if (!serial.isValid()) problem("consignment " + vch + " does not exist");
    auto a = loadAccountSale(db, login.Co_Code, login.Co_Year, data::toInt(serial));
    if (!a) problem("consignment " + vch + " has no account-sale record");
    // Only an absent or null number takes nextAccountSaleNumber; an empty text written in the file
    // stays empty.
    a->Ac_No = m.has("number") ? m.text("number", 8)
                               : nextAccountSaleNumber(db, login.Co_Code, login.Co_Year).Ac_No;
    a->Ac_Date = m.date("date", true);
    a->Form_No = m.text("form_no", 30);
    a->Form_Date = m.date("form_date");
    // One reader fills both sides; messages name the side and the 1-based position, e.g. "less 2:
    // ". Lines are appended to whatever lines the loaded record already holds.
    for (const char* side : {"less", "add"}) {
        int n = 0;
        for (const QJsonValue& v : m.list(side)) {
            ++n;
            const Members l(v, QString("%1 %2: ").arg(side).arg(n), {"account", "amount"});
            // The account and amount come from the file; the two other fields are set to an empty
            // text and false.
            AccountSaleLine line{l.whole("account", range::kCode, true), QString(),
                                 l.decimal("amount", 2, range::kPositiveAmount), false};
            (QString(side) == "less" ? a->less : a->add).push_back(line);
        }
    }
    // "part" chooses Part mode; the report line then names the consignment number and year into
    // which the save carried the unsold chests.
    const bool part = m.flag("part");
    const auto saved =
        saveAccountSale(db, login, *a, part ? AccountSaleMode::Part : AccountSaleMode::Add);
    if (!saved.ok()) problem(refusalText(*saved.error));
    QString line = QString("account sale %1 of consignment %2 stored").arg(saved.saved.Ac_No, vch);
    if (part)
        line += QString(", the unsold chests carried into consignment %1 of %2")
                    .arg(saved.newVch_No)
                    .arg(saved.newCo_Year);
    report << line;
}

}  // namespace

// "account_sale" goes to accountSale and every other kind to consignment, whose member list
// accepts "kind" without checking its value. A Problem becomes the returned message; an empty
// result means the voucher was stored.
QString importConsignmentVoucher(data::Database& db, const app::LoginInfo& login,
                                 const QJsonObject& voucher, QStringList& report) {
    try {
        if (voucher.value("kind").toString() == "account_sale")
            accountSale(db, login, voucher, report);
        else
            consignment(db, login, voucher, report);
    } catch (const Problem& p) {
        return p.message;
    }
    return QString();
}

}  // namespace quill::vouchers
