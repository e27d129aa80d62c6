// The general ledger as the dot-matrix printer takes it (LEDR "All", "Type", "Range" and the
// multiple ledger): every account's rows up to the to-date, those before the from-date only
// making its opening balance.

#include "ledger/posting.h"
#include "ledger/year_balances.h"
#include "reports/account_books.h"
#include "reports/report_definitions.h"
#include "reports/text_writer.h"

namespace quill::reports {

namespace {

using text::cell;
using text::number;
using text::rule;

// Debit, credit and closing each hold 99,99,99,999.99 (13 characters without grouping); the
// closing balance's side follows as " Dr" or " Cr".
constexpr int kAmt = 13;
// 10 for the date, a space, 30 for the particulars, a space, 10 for the reference and a space: 53.
constexpr int kLead = 53;  // date, particulars and reference before the amounts
// The lead plus debit, credit and closing with a space between each; the Dr/Cr side of the closing
// falls outside the rule.
constexpr int kRule = kLead + 3 * kAmt + 2;
// Once more than this many lines are written, the printer gets a form feed; on screen the count is
// reset instead.
constexpr int kPageLines = 59;
// Padded to kLead so that the three captions stand over their amount columns.
const QString kColumns =
    QStringLiteral("Date       Perticulars                    Ref. No.").leftJustified(kLead) +
    text::cell(QStringLiteral("Debit"), kAmt, Align::Right) + ' ' +
    text::cell(QStringLiteral("Credit"), kAmt, Align::Right) + ' ' +
    text::cell(QStringLiteral("Closing"), kAmt, Align::Right);

QString dmy(const QDate& d) { return d.toString(QStringLiteral("dd-MM-yyyy")); }

QString rtrim(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' ')) --n;
    return s.left(n);
}

// The book a ledger row comes from.
QString bookTag(int type) {
    // Both consignment types print the same tag, and any other type prints nothing after the note.
    switch (type) {
        case ledger::kConsignment:
        case ledger::kConsignmentSale:
            return QStringLiteral("Consig");
        case ledger::kPurchase:
            return QStringLiteral("Purch");
        case ledger::kSales:
            return QStringLiteral("Sales");
        case ledger::kPurchaseReturn:
            return QStringLiteral("PurRet");
        case ledger::kSalesReturn:
            return QStringLiteral("SalRet");
        case ledger::kJournal:
            return QStringLiteral("Jrvch");
        case ledger::kCashBank:
            return QStringLiteral("Csbk");
        default:
            return {};
    }
}

// An amount in the debit or the credit column (each kAmt wide, a space between them).
QString amounts(const data::Money& debit, bool hasDebit, const data::Money& credit,
                bool hasCredit) {
    // An absent amount is kAmt spaces, so the column after it stays in place.
    return (hasDebit ? number(debit, 2, kAmt) : cell(QString(), kAmt, Align::Left)) + ' ' +
           (hasCredit ? number(credit, 2, kAmt) : cell(QString(), kAmt, Align::Left));
}
// The rule under the two amount columns.
QString amountRules(QChar c) { return rule(kAmt, c) + ' ' + rule(kAmt, c); }

class LedgerWriter {
  public:
    // Only output going somewhere other than the screen is paged with form feeds.
    LedgerWriter(const ReportContext& c)
        : m_c(c), m_printer(c.request.destination != Destination::Screen) {
        m_w.raw(text::kElite);
    }

    // rows[begin, end) must all belong to one account and be in date order, as ledgerText's
    // grouping provides. The opening correction and the rows before the from-date count in the
    // totals as well as in the opening balance.
    void account(const std::vector<QSqlRecord>& rows, size_t begin, size_t end) {
        const QDate from = m_c.request.fromDate;
        data::Money balance, debits, credits;
        // The year's rule for what an account brings in (ledger/year_balances.h).
        const data::Money correction = ledger::openingCorrection(
            m_c.db, m_c.request.Co_Code, data::toInt(rows[begin].value("Code_Ac")), from);
        // The correction's side follows its sign: a negative correction adds its absolute value to
        // the credits.
        balance += correction;
        (correction.isNegative() ? credits : debits) += correction.abs();
        size_t i = begin;
        // Rows dated before the from-date are only summed into the opening balance and are not
        // printed.
        for (; i < end && data::toDate(rows[i].value("Vch_Date")) < from; ++i) {
            const data::Money amt = data::Money::fromVariant(rows[i].value("Amt"));
            if (data::toInt(rows[i].value("Sign")) == ledger::kDebit) {
                balance += amt;
                debits += amt;
            } else {
                balance -= amt;
                credits += amt;
            }
        }
        // Also skips an account whose only effect is a correction that cancels with its earlier
        // rows.
        if (i == end && balance.isZero()) return;  // nothing of this account in the period
        const QSqlRecord& first = rows[begin];
        QString name = data::text(first.value("Ac_Name")).trimmed();
        const QString city = data::text(first.value("City")).trimmed();
        if (!city.isEmpty()) name += "," + city;

        // A line count of 0 means a fresh page, either the first or one after a form feed, so the
        // page heading comes first.
        if (m_w.lineCount() == 0) pageHeading();
        accountHeading(name);
        if (!balance.isZero()) {
            const bool dr = !balance.isNegative();
            const QString lead = dmy(from) + ' ' +
                                 cell(QStringLiteral("Opening Balance "), 30, Align::Left) + ' ' +
                                 QString(10, ' ') + ' ';
            // A debit opening balance goes in the debit column; a credit one is shifted kAmt + 1
            // characters into the credit column.
            m_w.line(dr ? lead + number(balance, 2, kAmt) + " Dr"
                        : lead + QString(kAmt + 1, ' ') + number(balance.abs(), 2, kAmt) + " Cr");
        }
        for (; i < end; ++i) {
            const QSqlRecord& r = rows[i];
            // After a form feed the account's heading is repeated with the page heading, so a
            // continued account stays named.
            if (m_w.lineCount() == 0) {
                pageHeading();
                accountHeading(name);
            }
            const bool debit = data::toInt(r.value("Sign")) == ledger::kDebit;
            const data::Money amt = data::Money::fromVariant(r.value("Amt"));
            if (debit) {
                balance += amt;
                debits += amt;
            } else {
                balance -= amt;
                credits += amt;
            }
            const QString other = data::text(r.value("P_Name")).trimmed();
            const QString description = data::text(r.value("Description")).trimmed();
            // A row naming the other party reads "To party" on the debit side and "By party" on
            // the credit side; a row without one shows its description.
            const QString particulars =
                other.isEmpty() ? description : (debit ? "To " : "By ") + other;
            m_w.line(rtrim(dmy(data::toDate(r.value("Vch_Date"))) + ' ' +
                           cell(particulars, 30, Align::Left) + ' ' +
                           cell(data::text(r.value("Vch")).trimmed(), 10, Align::Left) + ' ' +
                           amounts(amt, debit, amt, !debit) + ' ' + number(balance.abs(), 2, kAmt) +
                           (balance.isNegative() ? " Cr" : " Dr")));
            const int type = int(data::toInt(r.value("Type")));
            const QString billNo = data::text(r.value("Bill_No")).trimmed();
            QString note;
            // The second line of a row carries the consignment note or sale account number for the
            // two consignment types, and the description for the rest.
            if (type == ledger::kConsignment)
                note = "C.N. No. " + billNo + " Dt. " + dmy(data::toDate(r.value("Bill_Date")));
            else if (type == ledger::kConsignmentSale)
                note = "Sale Account No. " + billNo;
            else
                note = description;
            m_w.line(rtrim(QString(11, ' ') + cell(note, 30, Align::Left) + ' ' + bookTag(type)));
            const QString desc1 = data::text(r.value("Description1")).trimmed();
            // The extra description line only prints for types numbered above kConsignmentSale.
            if (!desc1.isEmpty() && type > ledger::kConsignmentSale)
                m_w.line(QString(11, ' ') + desc1);
            if (m_w.lineCount() > kPageLines) {
                if (m_printer) {
                    m_w.formFeed();
                } else {
                    // On screen the count restarts at 1 instead of 0, so the headings are not
                    // repeated and no page break is written.
                    m_w.setLineCount(1);
                }
            }
        }
        // Covers a page break that fell right after the last row, so the totals do not start a
        // page without headings.
        if (m_w.lineCount() == 0) {
            pageHeading();
            accountHeading(name);
        }
        const QString pad(kLead, ' ');
        m_w.line(pad + amountRules('-'));
        // The totals include the opening correction and the rows before the from-date, which also
        // make up the opening balance.
        m_w.line(cell(QStringLiteral("           Transaction Total :"), 52, Align::Left) + ' ' +
                 amounts(debits, true, credits, true));
        if (!balance.isZero()) {
            const bool dr = !balance.isNegative();
            // The closing balance stands on the other side, so that both sides agree.
            m_w.line(dmy(m_c.request.toDate) + ' ' +
                     cell(QStringLiteral("Closing Balance    :"), 41, Align::Left) + ' ' +
                     amounts(balance.abs(), !dr, balance.abs(), dr));
        }
        m_w.line(pad + amountRules('-'));
        // After the closing balance is set on the lighter side, both columns total the larger of
        // the two sums, which is printed on both sides.
        const data::Money larger = debits > credits ? debits : credits;
        m_w.line(pad + amounts(larger, true, larger, true));
        m_w.line(pad + amountRules('='));
        m_w.blank();
        m_w.blank();
    }

    QByteArray bytes() const { return m_w.bytes(); }

  private:
    void pageHeading() {
        const app::Company& co = m_c.company;
        m_w.companyHeading(co.Co_Name, co.Co_Add1, co.Co_Add2);
        const QDate today =
            m_c.request.reportDate.isValid() ? m_c.request.reportDate : QDate::currentDate();
        m_w.line(cell("Ledger Report From " + dmy(m_c.request.fromDate) + " to " +
                          dmy(m_c.request.toDate),
                      62, Align::Left) +
                 "Date : " + dmy(today));
    }
    void accountHeading(const QString& name) {
        m_w.line(rule(kRule));
        m_w.heading(name);
        m_w.line(rule(kRule));
        m_w.line(kColumns);
        m_w.line(rule(kRule));
    }

    const ReportContext& m_c;
    bool m_printer;
    text::TextWriter m_w;
};

}  // namespace

// Rows for every account are read in one query and split into accounts by Code_Ac. The sort keeps
// each account's rows together and in date order, which LedgerWriter::account needs.
QByteArray ledgerText(const ReportContext& c, LedgerSelection selection,
                      const std::vector<qint64>& accounts) {
    const ReportRequest& r = c.request;
    QString where;
    QVariantList params{r.Co_Code, data::dateValue(r.toDate)};
    QString order = QStringLiteral("L.Code_Ac");
    switch (selection) {
        case LedgerSelection::All:
            break;
        case LedgerSelection::Type:
            where = QStringLiteral(" AND A.Ac_Type = ?");
            params << r.accountType;
            break;
        case LedgerSelection::Range:
            where = QStringLiteral(" AND L.Code_Ac >= ? AND L.Code_Ac <= ?");
            params << r.codeFrom.trimmed().toLongLong() << r.codeTo.trimmed().toLongLong();
            break;
        case LedgerSelection::Chosen:
        case LedgerSelection::ChosenByName:
        case LedgerSelection::ChosenByType: {
            // A chosen selection with no accounts gives no report rather than every account.
            if (accounts.empty()) return {};
            QStringList marks;
            for (const qint64 code : accounts) {
                marks << QStringLiteral("?");
                params << code;
            }
            where = " AND L.Code_Ac IN (" + marks.join(',') + ")";
            // Sorting by name or by type keeps Code_Ac as the next key, so two accounts with the
            // same name or type still come out as separate runs.
            if (selection == LedgerSelection::ChosenByName)
                order = QStringLiteral("A.Ac_Name, L.Code_Ac");
            else if (selection == LedgerSelection::ChosenByType)
                order = QStringLiteral("A.Ac_Type, L.Code_Ac");
            break;
        }
    }
    const auto rows = c.db.rows(
        "SELECT L.Code_Ac, A.Ac_Name, A.City, L.Vch_Date, L.Vch_No, L.Vch, L.Type, L.Sign, "
        "L.Amt, P.Ac_Name AS P_Name, L.Description, L.Description1, L.Bill_No, L.Bill_Date "
        "FROM Ledr_Data L JOIN Acct_Mast A ON A.Code_Ac = L.Code_Ac "
        "LEFT JOIN Acct_Mast P ON P.Code_Ac = L.P_Code "
        "WHERE L.Co_Code = ? AND L.Vch_Date <= ?" +
            where + " ORDER BY " + order + ", L.Vch_Date, L.Vch_No, L.Type, L.Sign, L.Vch, L.Amt",
        params);
    if (rows.empty()) return {};
    LedgerWriter writer(c);
    size_t begin = 0;
    // Each run of equal Code_Ac values is one account, handed to the writer as a half-open range.
    while (begin < rows.size()) {
        const qint64 code = data::toInt(rows[begin].value("Code_Ac"));
        size_t end = begin;
        while (end < rows.size() && data::toInt(rows[end].value("Code_Ac")) == code) ++end;
        writer.account(rows, begin, end);
        begin = end;
    }
    return writer.bytes();
}

std::vector<ReportDefinition> ledgerTextReports() {
    std::vector<ReportDefinition> list;
    // Only the All, Type and Range selections are registered as LEDR variants here.
    const std::pair<const char*, LedgerSelection> variants[] = {
        {"All", LedgerSelection::All},
        {"Type", LedgerSelection::Type},
        {"Range", LedgerSelection::Range},
    };
    for (const auto& [name, selection] : variants) {
        ReportDefinition d;
        d.code = QStringLiteral("LEDR");
        d.variant = QLatin1String(name);
        d.text = [selection](const ReportContext& c) { return ledgerText(c, selection); };
        // Empty output is reported with this text.
        d.emptyText = QStringLiteral("No Record To Print");
        list.push_back(std::move(d));
    }
    return list;
}

}  // namespace quill::reports
