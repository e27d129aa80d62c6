/*
 * Works out GST on the house's services charged to a consignor through an account sale's
 * deductions, stores and posts that tax, and keeps each account's SAC choice in Gst_Service.
 * serviceSac and the choice functions read and write Gst_Service rows. accountSaleTax turns the
 * deductions into a DocumentTax; keepAccountSaleTax writes or removes it through the document-tax
 * storage, and postAccountSaleTax adds its ledger rows to the voucher's posting.
 * accountSaleTaxPreview runs the same calculation but turns refusals and money overflows into no
 * result.
 */
#include "gst/gst_account_sales.h"

#include <QSqlRecord>

#include "ledger/posting.h"
#include "vouchers/voucher_parts.h"

namespace quill::gst {

using data::Money;

namespace {

const char* const kNoSacRate = "No GST Rate For This SAC Code";

}  // namespace

QString serviceSac(data::Database& db, qint64 Code_Ac) {
    // One query fetches both the account's own row and account 0's default row. Descending Code_Ac
    // puts the account's own row first, so account 57 with a row of its own beats account 0, and
    // without one the default is used.
    const auto rows = db.rows(
        "SELECT Code_Ac, Sac FROM Gst_Service WHERE Code_Ac IN (?, 0) ORDER BY Code_Ac DESC",
        {Code_Ac});
    // An own row holding an empty text yields empty (no tax) rather than falling back to the
    // default. No rows at all also yield empty.
    return rows.empty() ? QString() : data::text(rows.front().value(1)).trimmed();
}

std::optional<data::Refusal> saveServiceSac(data::Database& db, qint64 Code_Ac, const QString& sac,
                                            const QDate& date) {
    const QString code = sac.trimmed();
    // Only a non-empty code is checked; the empty code is the stored mark for "no tax".
    if (!code.isEmpty()) {
        if (!isHsnCode(code))
            return data::Refusal::invalid("SAC Code Must Be 4, 6 Or 8 Digits", "txt_Sac");
        if (!rateOn(loadRates(db), code, date))
            return data::Refusal::invalid(kNoSacRate, "txt_Sac");
    }
    // The delete and the insert are committed together by work.commit(), so the account is left
    // with exactly one row.
    data::UnitOfWork work(db);
    db.exec("DELETE FROM Gst_Service WHERE Code_Ac = ?", {Code_Ac});
    // An empty code (no tax) is stored as an empty text, not a missing value.
    db.exec("INSERT INTO Gst_Service (Code_Ac, Sac) VALUES (?, ?)",
            {Code_Ac, code.isEmpty() ? QString("") : code});
    work.commit();
    return std::nullopt;
}

void removeServiceSac(data::Database& db, qint64 Code_Ac) {
    if (Code_Ac != 0) db.exec("DELETE FROM Gst_Service WHERE Code_Ac = ?", {Code_Ac});
}

ServiceChoice accountServiceChoice(data::Database& db, qint64 Code_Ac) {
    const auto rows = db.rows("SELECT Sac FROM Gst_Service WHERE Code_Ac = ?", {Code_Ac});
    // Account 0 is the default itself, so it always reports Default, even when its row exists.
    // With no row, any account reads as Default.
    if (Code_Ac == 0 || rows.empty()) return {};
    const QString sac = data::text(rows.front().value(0)).trimmed();
    // A stored empty code reads back as NoTax, which is how saveServiceSac records that choice.
    if (sac.isEmpty()) return {ServiceChoice::Kind::NoTax, QString()};
    return {ServiceChoice::Kind::Own, sac};
}

std::optional<data::Refusal> saveServiceChoice(data::Database& db, qint64 Code_Ac,
                                               const ServiceChoice& choice, const QDate& date) {
    switch (choice.kind) {
        case ServiceChoice::Kind::Default:
            removeServiceSac(db, Code_Ac);
            return std::nullopt;
        case ServiceChoice::Kind::NoTax:
            return saveServiceSac(db, Code_Ac, QString(), date);
        case ServiceChoice::Kind::Own:
            // Without this check, a blank Own code would be stored as empty and read back as
            // NoTax.
            if (choice.sac.trimmed().isEmpty())
                return data::Refusal::invalid("Enter The SAC Code", "txt_Sac");
            return saveServiceSac(db, Code_Ac, choice.sac, date);
    }
    return std::nullopt;
}

std::optional<DocumentTax> accountSaleTax(data::Database& db, const app::LoginInfo& login,
                                          const vouchers::AccountSale& a, qint64 consignor) {
    // With no date, or in a year not under GST, there is no tax, and the party is not checked.
    if (!a.Ac_Date.isValid()) return std::nullopt;
    const GstYear year = yearTax(db, login.Co_Code, login.Co_Year);
    if (!year.gst) return std::nullopt;
    const GstParty party = loadParty(db, consignor);
    if (auto e = checkParty(party)) data::refuse(e->message);

    DocumentTax doc;
    doc.Vch_Type = kAccountSale;
    doc.Vch = a.Ac_No;
    doc.Vch_Date = a.Ac_Date;
    doc.Code_Ac = consignor;
    doc.Gstin = party.Gstin;
    // A consignor with no state counts as being in the house's state, so it is charged CGST +
    // SGST.
    doc.State = party.State.isEmpty() ? year.State : party.State;
    doc.supply = supplyBetween(year.State, doc.State);
    const std::vector<GstRate> rates = loadRates(db);
    std::vector<TaxLineInput> in;
    for (int i = 0; i < int(a.less.size()); ++i) {
        const vouchers::AccountSaleLine& l = a.less[size_t(i)];
        // Lines with no account, automatic lines, and amounts of zero or below are skipped. A line
        // whose account's SAC is empty is skipped just below.
        if (l.Code_Ac == 0 || l.automatic || l.Amount <= Money()) continue;
        TaxLineInput t;
        t.hsn = serviceSac(db, l.Code_Ac);
        if (t.hsn.isEmpty()) continue;
        const auto rate = rateOn(rates, t.hsn, a.Ac_Date);
        // The refusal carries i, the line's position in a.less, counting skipped lines too, so it
        // names the row as the user sees it.
        if (!rate) data::refuse(data::Refusal::invalid(kNoSacRate, "MSF1", i));
        // Rounded half to even at two places: 10.125 becomes 10.12 and 10.135 becomes 10.14.
        t.value = l.Amount.roundHalfEven(2);
        t.rate = *rate;
        in.push_back(t);
        // One zero quantity per taxed line keeps doc.quantities aligned by index with the tax
        // lines that writeDocumentTax stores as Qty.
        doc.quantities.push_back(Money());
    }
    if (in.empty()) return std::nullopt;
    doc.tax = computeTax(in, Money(), doc.supply);
    doc.total = doc.tax.taxable + doc.tax.tax();
    doc.accounts = outputAccounts(db);
    // A head with no tax gets account 0. A head with tax but no output account configured refuses
    // the save, naming parameter kOutputCgst + i (CGST, SGST, IGST in that order).
    const Money heads[] = {doc.tax.cgst, doc.tax.sgst, doc.tax.igst};
    for (size_t i = 0; i < 3; ++i) {
        if (heads[i].isZero())
            doc.accounts[i] = 0;
        else if (doc.accounts[i] == 0)
            data::refuse(QString("Sales Parameter %1 Has No Account").arg(kOutputCgst + int(i)));
    }
    return doc;
}

void keepAccountSaleTax(data::Database& db, const app::LoginInfo& login,
                        const std::optional<DocumentTax>& tax, qint64 Vch_No) {
    // writeDocumentTax deletes the stored rows first, so saving again replaces the tax rather than
    // adding a second copy.
    if (tax)
        writeDocumentTax(db, login, *tax, Vch_No, tax->Vch);
    else
        removeDocumentTax(db, login, kAccountSale, Vch_No);
}

void postAccountSaleTax(const DocumentTax& tax, const vouchers::AccountSale& a, qint64 consignor,
                        const QString& Vch, ledger::VoucherPosting& posting) {
    const Money heads[] = {tax.tax.cgst, tax.tax.sgst, tax.tax.igst};
    // Each head with tax posts a pair of equal rows: the consignor debited and the output account
    // credited, each naming the other as contra. Heads with no tax post nothing.
    auto row = [&](qint64 account, qint64 contra, Money amount, int sign) {
        ledger::PostingRow r =
            vouchers::voucherRow(ledger::kConsignmentSale, a.Co_Code, a.Co_Year, a.Vch_No, Vch,
                                 a.Ac_Date, account, "Consignment", amount, sign, contra);
        // The rows carry the account sale's number and date as their bill number and bill date.
        r.Bill_No = a.Ac_No;
        r.Bill_Date = a.Ac_Date;
        posting.row(r);
    };
    for (size_t i = 0; i < 3; ++i) {
        if (heads[i].isZero()) continue;
        row(consignor, tax.accounts[i], heads[i], ledger::kDebit);
        row(tax.accounts[i], consignor, heads[i], ledger::kCredit);
    }
}

std::vector<std::pair<QString, Money>> accountSaleTaxHeads(data::Database& db, int Co_Code,
                                                           const QString& Co_Year, qint64 Vch_No) {
    std::vector<std::pair<QString, Money>> out;
    const auto doc = loadDocumentTax(db, Co_Code, Co_Year, kAccountSale, Vch_No);
    if (!doc) return out;
    // Heads are listed in the order CGST, SGST, IGST, and any head that is not zero is included.
    for (const auto& [head, amount] :
         {std::pair{"CGST", doc->tax.cgst}, std::pair{"SGST", doc->tax.sgst},
          std::pair{"IGST", doc->tax.igst}})
        if (!amount.isZero()) out.emplace_back(QString(head), amount);
    return out;
}

std::optional<TaxTotals> accountSaleTaxPreview(data::Database& db, const app::LoginInfo& login,
                                               const vouchers::AccountSale& a) {
    try {
        // The consignor is taken from the consignment with the account sale's key. If there is no
        // such row, or its Code_Ac is NULL, there is no preview.
        const QVariant consignor = db.scalar(
            "SELECT Code_Ac FROM Consignment WHERE Co_Code = ? AND Co_Year = ? AND "
            "Vch_No = ?",
            {a.Co_Code, a.Co_Year, a.Vch_No});
        if (!consignor.isValid() || consignor.isNull()) return std::nullopt;
        const auto doc = accountSaleTax(db, login, a, data::toInt(consignor));
        if (!doc) return std::nullopt;
        return doc->tax;
    } catch (const data::Refused&) {
        return std::nullopt;
    } catch (const data::MoneyOverflow&) {
        return std::nullopt;
    }
}

}  // namespace quill::gst
