/*
 * Builds the "LEDR" "Main" ledger report. ledgerRowsOf reads each account's Ledr_Data rows up to
 * the to-date and folds those before the from-date into an "Opening Balance" row. It then adds one
 * report row per remaining line, with its debit or credit, particulars, narration and a link to
 * the voucher or account. ledgerMainLayout groups those rows by account with a running Dr/Cr
 * balance, totals and closing balances. accountLedgerDocument prints one account this way, and
 * accountBookReports registers Main ahead of the other account-book families.
 */
#include "reports/account_books.h"

#include "ledger/posting.h"
#include "ledger/year_balances.h"
#include "reports/amount_widths.h"
#include "reports/report_definitions.h"
#include "reports/report_document.h"

namespace quill::reports {

namespace {

const QString kOpeningBalance = QStringLiteral("Opening Balance");

// The accounts of the "Main" ledger: those sharing the chosen account's main code.
std::vector<qint64> mainLedgerAccounts(data::Database& db, qint64 account) {
    // A main code of zero or below leaves the account alone; otherwise every account sharing it is
    // listed in code order, with the chosen account as the fallback when none is found.
    const qint64 mcode =
        data::toInt(db.scalar("SELECT Mcode FROM Acct_Mast WHERE Code_Ac = ?", {account}));
    if (mcode <= 0) return {account};
    std::vector<qint64> codes;
    for (const QSqlRecord& r :
         db.rows("SELECT Code_Ac FROM Acct_Mast WHERE Mcode = ? ORDER BY Code_Ac", {mcode}))
        codes.push_back(data::toInt(r.value(0)));
    if (codes.empty()) codes.push_back(account);
    return codes;
}

// One row of an account's ledger, read by position (ledgerRowsOf's statement).
struct LedgerLine {
    QString acName, city;
    QDate date;
    qint64 serial = 0;
    QString vch;
    int type = 0;
    QString year;
    int sign = 0;
    data::Money amt;
    QString otherName, description, description1, billNo;
    QDate billDate;
    QString key;
};

LedgerLine ledgerLine(const data::Row& r) {
    LedgerLine l;
    // Position 0 (L.Code_Ac) is not read; positions 1 to 15 follow the SELECT in ledgerRowsOf, so
    // reordering its columns means reordering these reads.
    l.acName = r.text(1);
    l.city = r.text(2);
    l.date = data::toDate(r.value(3));
    l.serial = r.integer(4);
    l.vch = r.text(5);
    l.type = int(r.integer(6));
    l.year = r.text(7);
    l.sign = int(r.integer(8));
    l.amt = r.money(9);
    l.otherName = r.text(10);
    l.description = r.text(11);
    l.description1 = r.text(12);
    l.billNo = r.text(13);
    l.billDate = data::toDate(r.value(14));
    l.key = r.text(15);
    return l;
}

// "Name, City", or the name alone when the city is blank; this overload serves an account with no
// ledger rows, read from Acct_Mast.
QString accountHeading(const QSqlRecord& r) {
    const QString name = data::text(r.value("Ac_Name")).trimmed();
    const QString city = data::text(r.value("City")).trimmed();
    return city.isEmpty() ? name : name + ", " + city;
}

QString accountHeading(const LedgerLine& r) {
    const QString name = r.acName.trimmed();
    const QString city = r.city.trimmed();
    return city.isEmpty() ? name : name + ", " + city;
}

// The narration under a ledger line: the consignment note or sale account of a consignment
// row, the bill of a purchase or the delivery order of a sale, the typed narration of a
// journal or cash and bank voucher (unless the particulars already show it).
QString narration(const LedgerLine& r, bool particularsAreDescription) {
    const QString billNo = r.billNo.trimmed();
    switch (r.type) {
        // Consignment rows always get this text, even with an empty bill number; bill "17" gives
        // "C.N. No. 17 Dt. " followed by the bill date as dd-MM-yyyy.
        case ledger::kConsignment:
            return "C.N. No. " + billNo + " Dt. " + r.billDate.toString("dd-MM-yyyy");
        case ledger::kConsignmentSale:
            return "Sale Account No. " + billNo;
        case ledger::kPurchase:
        case ledger::kPurchaseReturn:
            return billNo.isEmpty() ? QString() : "Bill No. " + billNo;
        case ledger::kSales:
        case ledger::kSalesReturn:
            return billNo.isEmpty() ? QString() : "D.O. No. " + billNo;
        case ledger::kJournal:
        case ledger::kCashBank:
            // particularsAreDescription is true when the line names no other account, so the
            // description already shows as particulars and is not repeated.
            return particularsAreDescription ? QString() : r.description.trimmed();
        default:
            return {};
    }
}

RowLink voucherLinkOf(int type, const QString& year, qint64 serial, const QString& shown, int sign,
                      const QString& key) {
    // Cash and bank links also carry the trimmed key and the side.
    if (type == ledger::kCashBank) {
        // The party's row: a credit comes from a receipt, a debit from a payment.
        const QString side = sign == ledger::kCredit ? QStringLiteral("C") : QStringLiteral("D");
        return RowLink::cashBank(key.trimmed(), side, year, serial, shown);
    }
    return RowLink::voucher(type, year, serial, shown);
}

}  // namespace

// Builds the same link as the ledger rows, read by column name from any record holding Type,
// Co_Year, Vch_No, Vch, Sign and Key.
RowLink ledgerVoucherLink(const QSqlRecord& r) {
    return voucherLinkOf(int(data::toInt(r.value("Type"))), data::text(r.value("Co_Year")),
                         data::toInt(r.value("Vch_No")), data::text(r.value("Vch")).trimmed(),
                         int(data::toInt(r.value("Sign"))), data::text(r.value("Key")));
}

RowSet ledgerMainRows(data::Database& db, int coCode, qint64 account, const QDate& fromDate,
                      const QDate& toDate) {
    // Expands the chosen account to its main ledger, so every account sharing its main code gets
    // its own section.
    return ledgerRowsOf(db, coCode, mainLedgerAccounts(db, account), fromDate, toDate);
}

RowSet ledgerRowsOf(data::Database& db, int coCode, const std::vector<qint64>& accounts,
                    const QDate& fromDate, const QDate& toDate) {
    RowSet set;
    set.fields = {"Code_Ac", "Account", "Date",      "Particulars", "Vch",
                  "Debit",   "Credit",  "Narration", "Narration1"};
    for (const qint64 code : accounts) {
        std::vector<LedgerLine> rows;
        // No lower date bound: earlier rows are read too, and the date ordering puts them first so
        // the loop below can sum them.
        db.read(
            "SELECT L.Code_Ac, A.Ac_Name, A.City, L.Vch_Date, L.Vch_No, L.Vch, L.Type, "
            "L.Co_Year, L.Sign, L.Amt, P.Ac_Name AS P_Name, L.Description, L.Description1, "
            "L.Bill_No, L.Bill_Date, L.Key "
            "FROM Ledr_Data L JOIN Acct_Mast A ON A.Code_Ac = L.Code_Ac "
            "LEFT JOIN Acct_Mast P ON P.Code_Ac = L.P_Code "
            "WHERE L.Co_Code = ? AND L.Code_Ac = ? AND L.Vch_Date <= ? "
            "ORDER BY L.Vch_Date, L.Vch_No, L.Type, L.Sign, L.Vch, L.Amt",
            {coCode, code, data::dateValue(toDate)},
            [&](const data::Row& r) { rows.push_back(ledgerLine(r)); });
        // Rows before the from-date only make the opening balance (a debit is positive), by
        // the rule of the year (ledger/year_balances.h): the profit and loss account may open
        // at the earlier years' result without a row of its own.
        data::Money opening = ledger::openingCorrection(db, coCode, code, fromDate);
        // An account with no rows and no opening is left out; one with only an opening still gets
        // a section, named from its master.
        if (rows.empty() && opening.isZero()) continue;
        QString heading;
        if (rows.empty()) {
            const auto master =
                db.rows("SELECT Ac_Name, City FROM Acct_Mast WHERE Code_Ac = ?", {code});
            // An account missing from Acct_Mast is skipped even when it has an opening.
            if (master.empty()) continue;
            heading = accountHeading(master.front());
        } else {
            heading = accountHeading(rows.front());
        }
        const RowLink accountLink = RowLink::account(code, fromDate, toDate);

        size_t first = 0;
        // Earlier rows add to the opening, debit plus and credit minus: a correction of 0, a debit
        // of 500 and a credit of 200 give 300, shown under Debit; -300 would show 300 under
        // Credit.
        while (first < rows.size() && rows[first].date < fromDate) {
            const data::Money amt = rows[first].amt;
            opening += rows[first].sign == ledger::kDebit ? amt : -amt;
            ++first;
        }
        bool opened = false;
        auto add = [&](std::vector<Value> values, RowLink link) {
            ReportRow& row = set.add(std::move(values), std::move(link));
            // Only each account's first row carries the group link spanning the report period;
            // opened restarts for every account.
            if (!opened) row.groupLink = accountLink;
            opened = true;
        };
        // The opening row links to the account up to the day before the from-date.
        if (!opening.isZero()) {
            add({Value::count(code), Value::text(heading), Value::date(fromDate),
                 Value::text(kOpeningBalance), Value::text(QString()),
                 Value::money(opening.isNegative() ? data::Money() : opening),
                 Value::money(opening.isNegative() ? -opening : data::Money()), Value(), Value()},
                RowLink::account(code, QDate(), fromDate.addDays(-1)));
        }
        for (size_t i = first; i < rows.size(); ++i) {
            const LedgerLine& r = rows[i];
            const bool debit = r.sign == ledger::kDebit;
            const data::Money amt = r.amt;
            const QString other = r.otherName.trimmed();
            // With another account named, particulars read "To" it for a debit and "By" it for a
            // credit; otherwise the line's own description.
            const QString particulars =
                other.isEmpty() ? r.description.trimmed() : (debit ? "To " : "By ") + other;
            const int type = r.type;
            const QString desc1 = r.description1.trimmed();
            const qint64 serial = r.serial;
            const QDate date = r.date;
            // A row with serial 0 links instead to the account from the first of its month to its
            // date, so a row on the 17th covers days 1 to 17.
            const RowLink link =
                serial != 0 ? voucherLinkOf(type, r.year, serial, r.vch.trimmed(), r.sign, r.key)
                            : RowLink::account(code, QDate(date.year(), date.month(), 1), date);
            // Narration1 shows description1 only for types numbered above kConsignmentSale.
            add({Value::count(code), Value::text(heading), Value::date(date),
                 Value::text(particulars), Value::text(r.vch.trimmed()),
                 Value::money(debit ? amt : data::Money()),
                 Value::money(debit ? data::Money() : amt),
                 Value::text(narration(r, other.isEmpty())),
                 Value::text(type > ledger::kConsignmentSale ? desc1 : QString())},
                link);
        }
    }
    return set;
}

Layout ledgerMainLayout() {
    Layout l;
    l.code = QStringLiteral("LEDR");
    l.variant = QStringLiteral("Main");
    // Money columns add to the totals and print blank for zero.
    auto money = [](const char* field, const char* caption) {
        Column c{QLatin1String(field), QLatin1String(caption), kAmountWidth, Align::Right};
        c.total = true;
        c.blankZero = true;
        return c;
    };
    Column balance{kBalanceField, QStringLiteral("Balance"), kDrCrAmountWidth, Align::Right};
    balance.drCr = true;
    l.columns = {
        Column{"Date", "Date", 10, Align::Left},
        Column{"Particulars", "Particulars", 30, Align::Left},
        Column{"Vch", "Vch. No.", 10, Align::Left},
        money("Debit", "Debit"),
        money("Credit", "Credit"),
        balance,
    };
    l.notes = {NoteLine{"Narration", "Narration", 1, 41},
               NoteLine{"Narration1", "Narration 2", 1, 41}};
    GroupLevel account;
    account.keyField = QStringLiteral("Code_Ac");
    account.headingField = QStringLiteral("Account");
    account.caption = QStringLiteral("Account");
    account.totalLabel = QStringLiteral("Total");
    account.closingLabel = QStringLiteral("Closing Balance");
    l.groups = {account};
    // The balance runs from the Debit and Credit columns.
    l.balance = RunningBalance{QStringLiteral("Debit"), QStringLiteral("Credit"), 0};
    // Total and closing labels go in column index 1, Particulars.
    l.labelColumn = 1;
    l.reportTotalLabel = QStringLiteral("Grand Total");
    l.reportClosingLabel = QStringLiteral("Net Balance");
    l.linesPerPage = 60;
    return l;
}

std::shared_ptr<ReportDocument> accountLedgerDocument(data::Database& db,
                                                      const app::Company& company, qint64 account,
                                                      const QDate& fromDate, const QDate& toDate,
                                                      const QDate& reportDate) {
    Formulas f;
    f.co_name = company.Co_Name;
    f.co_Add1 = company.Co_Add1;
    f.co_Add2 = company.Co_Add2;
    f.Title = QStringLiteral("LEDGER REPORT FROM %1 TO %2")
                  .arg(fromDate.toString("dd/MM/yyyy"), toDate.toString("dd/MM/yyyy"));
    f.values = {{"S_DATE", fromDate.toString("yyyy,MM,dd")},
                {"E_DATE", toDate.toString("yyyy,MM,dd")}};
    // Without a valid report date the heading shows today's date.
    f.Cdate = QStringLiteral("Date :") +
              (reportDate.isValid() ? reportDate : QDate::currentDate()).toString("dd-MM-yyyy");
    // Only the given account is printed; unlike the registered Main report, it is not expanded to
    // its main ledger.
    return std::make_shared<ReportDocument>(
        ledgerMainLayout(), std::move(f),
        ledgerRowsOf(db, company.Co_Code, {account}, fromDate, toDate));
}

std::vector<ReportDefinition> accountBookReports() {
    ReportDefinition main;
    main.code = QStringLiteral("LEDR");
    main.variant = QStringLiteral("Main");
    main.layout = ledgerMainLayout;
    main.rows = [](const ReportContext& c) {
        return ledgerMainRows(c.db, c.request.Co_Code, c.request.account, c.request.fromDate,
                              c.request.toDate);
    };
    main.formulas = [](const ReportContext& c, Formulas& f) {
        const QDate from = c.request.fromDate;
        const QDate to = c.request.toDate;
        f.Title = QStringLiteral("LEDGER REPORT FROM %1 TO %2")
                      .arg(from.toString("dd/MM/yyyy"), to.toString("dd/MM/yyyy"));
        f.values = {{"S_DATE", from.toString("yyyy,MM,dd")}, {"E_DATE", to.toString("yyyy,MM,dd")}};
    };
    std::vector<ReportDefinition> all{main};
    // Main comes first, then the text, money-book and voucher-print definitions in that order.
    for (auto* family : {&ledgerTextReports, &moneyBookReports, &voucherPrintReports})
        for (ReportDefinition& d : (*family)()) all.push_back(std::move(d));
    return all;
}

}  // namespace quill::reports
