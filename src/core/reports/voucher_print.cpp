// The printed payment and journal vouchers (BPMT, CPMT, JVCH) on 6-inch forms: each voucher
// in a box 80 wide, six entries a page, as many copies as asked, copy after copy.

#include "reports/account_books.h"
#include "reports/amount_words.h"
#include "reports/report_definitions.h"
#include "reports/text_writer.h"

namespace quill::reports {

namespace {

using text::cell;
using text::number;
using text::rule;

// Each entry takes two lines, an amount line and a narration line, so a full page of entries fills
// 12 lines of the box.
constexpr int kEntriesPerPage = 6;
// Every line of the box starts with this indent; the box itself is 80 wide, so each line is 86
// characters.
const QString kIndent(6, ' ');

enum class Kind { BankPayment, CashPayment, Journal };

// debit chooses the column in which amount prints: the debit column when true, otherwise the
// credit column.
struct Entry {
    QString name;
    data::Money amount;
    bool debit = true;
    QString narration;
};

// For payments, main is always 0 and sign is always "D", because the query selects the constant 0
// as Code and keeps only debit lines; total is the sum of all entry amounts.
struct Voucher {
    QString Vch;
    QDate date;
    qint64 main = 0;  // journal: the header account
    QString sign;     // journal: the header's side
    data::Money total;
    std::vector<Entry> entries;
};

// Voucher numbers compare as numbers when both are numbers, else as texts.
int compareNumbers(const QString& a, const QString& b) {
    // Both sides are trimmed first. "9" against "10" gives -1 because both parse as numbers, while
    // "A9" against "A10" falls back to text order and gives 1.
    bool okA = false, okB = false;
    const qint64 na = a.trimmed().toLongLong(&okA);
    const qint64 nb = b.trimmed().toLongLong(&okB);
    if (okA && okB) return na < nb ? -1 : (na > nb ? 1 : 0);
    return QString::compare(a.trimmed(), b.trimmed());
}

QString accountName(data::Database& db, qint64 code) {
    return data::text(db.scalar("SELECT Ac_Name FROM Acct_Mast WHERE Code_Ac = ?", {code}))
        .trimmed();
}

// Rows arrive ordered by Vch, Vch_No and Sr_No. Rows whose Vch lies outside codeFrom..codeTo are
// dropped, and consecutive rows are gathered into vouchers.
std::vector<Voucher> readVouchers(const ReportContext& c, Kind kind) {
    const ReportRequest& r = c.request;
    std::vector<QSqlRecord> rows;
    // Chq_No is selected as an empty constant so that journal rows have the same columns as
    // payment rows.
    if (kind == Kind::Journal) {
        rows = c.db.rows(
            "SELECT J.Vch, J.Vch_No, J.Vch_Date, J.Code, J.Sign, J.Vch_Amt, J.Vch_Desc, "
            "J.Vch_Desc1, '' AS Chq_No, A.Ac_Name FROM Trnj_Data J "
            "LEFT JOIN Acct_Mast A ON A.Code_Ac = J.Code_Ac "
            "WHERE J.Co_Code = ? AND J.Co_Year = ? ORDER BY J.Vch, J.Vch_No, J.Sr_No",
            {r.Co_Code, r.Co_Year});
    } else {
        // Payments come from the book r.account, Type "B" for bank or "C" for cash, and include
        // only the debit lines.
        rows = c.db.rows(
            "SELECT T.Vch, T.Vch_No, T.Vch_Date, 0 AS Code, T.Sign, T.Vch_Amt, T.Vch_Desc, "
            "T.Vch_Desc1, T.Chq_No, A.Ac_Name FROM Tran_Data T "
            "LEFT JOIN Acct_Mast A ON A.Code_Ac = T.Code_Ac "
            "WHERE T.Co_Code = ? AND T.Co_Year = ? AND T.Cb_Code = ? AND T.Type = ? "
            "AND T.Sign = 'D' ORDER BY T.Vch, T.Vch_No, T.Sr_No",
            {r.Co_Code, r.Co_Year, r.account,
             kind == Kind::BankPayment ? QStringLiteral("B") : QStringLiteral("C")});
    }
    std::vector<Voucher> out;
    qint64 serial = -1;
    for (const QSqlRecord& row : rows) {
        const QString vch = data::text(row.value("Vch")).trimmed();
        if (compareNumbers(vch, r.codeFrom) < 0 || compareNumbers(vch, r.codeTo) > 0) continue;
        const qint64 no = data::toInt(row.value("Vch_No"));
        const qint64 code = data::toInt(row.value("Code"));
        const QString sign = data::text(row.value("Sign")).trimmed();
        // A new voucher starts at the first row, when Vch_No changes, or, for journals, when the
        // header account or its side changes. For payments only Vch_No can differ, since Code and
        // Sign are constant.
        if (out.empty() || no != serial || out.back().main != code || out.back().sign != sign) {
            Voucher v;
            v.Vch = vch;
            v.date = data::toDate(row.value("Vch_Date"));
            v.main = code;
            v.sign = sign;
            out.push_back(v);
            serial = no;
        }
        Voucher& v = out.back();
        Entry e;
        e.name = data::text(row.value("Ac_Name")).trimmed();
        e.amount = data::Money::fromVariant(row.value("Vch_Amt"));
        const QString desc = data::text(row.value("Vch_Desc")).trimmed();
        const QString desc1 = data::text(row.value("Vch_Desc1")).trimmed();
        if (kind == Kind::Journal) {
            // A journal entry prints on the side opposite its row's Sign. A "D" row puts the
            // header account in the debit column and the entry in the credit column.
            e.debit = sign != QLatin1String("D");
            // The two description parts are joined without a space and cut to 78 characters, the
            // width of the narration cell.
            e.narration = (desc + desc1).left(78);
        } else {
            const QString chq = data::text(row.value("Chq_No")).trimmed();
            // Cheque "123", description "Rent" and an empty second part give "Chq No : 123 Rent";
            // with no cheque, the trim removes the leading space.
            e.narration =
                ((chq.isEmpty() ? QString() : "Chq No : " + chq) + ' ' + desc + ' ' + desc1)
                    .trimmed();
        }
        v.total += e.amount;
        v.entries.push_back(e);
    }
    // A from-number that is no voucher prints nothing.
    if (!out.empty() && compareNumbers(out.front().Vch, r.codeFrom) != 0) return {};
    return out;
}

class VoucherWriter {
  public:
    // The 6-inch page length is sent once, before the first voucher; the payment book's name is
    // looked up once and reused for every voucher.
    VoucherWriter(const ReportContext& c, Kind kind) : m_c(c), m_kind(kind) {
        m_w.raw(text::pageLengthInches(6));
        if (kind != Kind::Journal) m_book = accountName(c.db, c.request.account);
    }

    void voucher(const Voucher& v) {
        heading(v);
        data::Money running;
        // A bank payment opens with the book's own line, showing the total in the credit column
        // only.
        if (m_kind == Kind::BankPayment) amountLine(m_book, data::Money(), false, v.total, true);
        if (m_kind == Kind::Journal) {
            const bool debit = v.sign == QLatin1String("D");
            // The header account shows the total in the debit column when the sign is "D",
            // otherwise in the credit column.
            amountLine(accountName(m_c.db, v.main), v.total, debit, v.total, !debit);
        }
        int onPage = 0;
        for (size_t i = 0; i < v.entries.size(); ++i) {
            // The check runs only when another entry is about to print, so exactly six entries
            // never force a page break. running holds the entries already printed, not the current
            // one.
            if (onPage == kEntriesPerPage) {
                // The page is full and more entries follow: carry the total over.
                boxRule('-');
                carried(QStringLiteral("B/F ..."), running);
                for (int k = 0; k < 3; ++k) emptyLine();
                m_w.formFeed();
                heading(v);
                carried(
                    m_kind == Kind::Journal ? QStringLiteral("B/F ...") : QStringLiteral("C/F ..."),
                    running);
                onPage = 0;
            }
            const Entry& e = v.entries[i];
            amountLine(e.name, e.amount, e.debit, e.amount, !e.debit);
            // The journal narration cell is one character narrower and is followed by one more
            // space, so both layouts reach the same closing bar in condensed pitch.
            const int width = m_kind == Kind::Journal ? 78 : 79;
            m_w.text(kIndent + '|');
            m_w.raw(text::kCondensed);
            m_w.text(cell(e.narration, width, Align::Left));
            m_w.raw(text::kElite);
            m_w.line(QString(m_kind == Kind::Journal ? 23 : 22, ' ') + '|');
            running += e.amount;
            ++onPage;
        }
        // Pads the last page up to 12 entry lines. For example, 4 entries on the page give k from
        // 8 to 11, which is 4 empty lines.
        for (int k = onPage * 2; k < kEntriesPerPage * 2; ++k) emptyLine();
        boxRule('-');
        // A cash payment has no label here; its total is spelled out in words below instead.
        const QString label = m_kind == Kind::Journal ? QStringLiteral("NET VOUCHER AMOUNT :  ")
                              : m_kind == Kind::BankPayment
                                  ? QStringLiteral("             TOTAL :  ")
                                  : QString();
        m_w.line(kIndent + '|' + cell(label, 47, Align::Right) + '|' + number(v.total, 2, 14) +
                 ' ' + number(v.total, 2, 14) + " |");
        boxRule('-');
        if (m_kind == Kind::CashPayment) {
            boxed(" Rupees :  " + amountInWordsShort(v.total) + '.');
            boxRule('-');
        }
        emptyWide();
        if (m_kind == Kind::Journal) {
            emptyWide();
            m_w.line(kIndent +
                     cell(QStringLiteral("|     Prepared By        Checked By   Dept. Head       "
                                         "Director/Proprietor"),
                          79, Align::Left) +
                     '|');
        } else {
            m_w.line(kIndent + '|' + QString(68, ' ') + "+--------+|");
            m_w.line(kIndent + '|' + QString(68, ' ') + "|        ||");
            m_w.line(kIndent +
                     cell(QStringLiteral("| Director/Proprietor            Prepared By            "
                                         "Checked By      "),
                          69, Align::Left) +
                     "+--------+|");
        }
        // Each voucher ends with a form feed, so the next voucher, or the next copy, starts on a
        // fresh form.
        boxRule('=');
        m_w.formFeed();
    }

    QByteArray bytes() const { return m_w.bytes(); }

  private:
    void heading(const Voucher& v) {
        const app::Company& co = m_c.company;
        boxRule('=');
        m_w.text(kIndent + '|');
        m_w.raw(text::kEmphasised);
        m_w.text(cell(co.Co_Name, 78, Align::Centre));
        m_w.raw(text::kElite);
        m_w.line(QStringLiteral("|"));
        // The title takes the rest of the 78 columns: 15 characters for "JOURNAL VOUCHER" and 20
        // for either payment title, exactly their lengths.
        const int addressWidth = m_kind == Kind::Journal ? 63 : 58;
        const QString title = m_kind == Kind::Journal ? QStringLiteral("JOURNAL VOUCHER")
                              : m_kind == Kind::BankPayment
                                  ? QStringLiteral("BANK PAYMENT VOUCHER")
                                  : QStringLiteral("CASH PAYMENT VOUCHER");
        m_w.text(kIndent + '|' + cell(' ' + co.Co_Add1, addressWidth, Align::Left));
        m_w.raw(text::kEmphasised);
        m_w.text(cell(title, 78 - addressWidth, Align::Left));
        m_w.raw(text::kElite);
        m_w.line(QStringLiteral("|"));
        boxed(' ' + co.Co_Add2);
        boxRule('-');
        boxed(" Voucher No   : " + cell(v.Vch, 10, Align::Left) + QString(22, ' ') +
              "Voucher Date : " + v.date.toString(QStringLiteral("dd-MM-yyyy")));
        // Only cash vouchers name the book on a "To:" line.
        if (m_kind == Kind::CashPayment)
            m_w.line(kIndent + cell("| To: " + cell(m_book, 48, Align::Left), 79, Align::Left) +
                     '|');
        boxRule('-');
        m_w.line(kIndent + '|' + cell(QStringLiteral("ACCOUNT NAME"), 47, Align::Centre) + '|' +
                 cell(QStringLiteral("DEBIT"), 14, Align::Right) + ' ' +
                 cell(QStringLiteral("CREDIT"), 14, Align::Right) + " |");
        boxRule('-');
    }
    void carried(const QString& label, const data::Money& total) {
        // A carried line always shows the running total in the debit column, and for journals in
        // the credit column as well.
        const bool both = m_kind == Kind::Journal;
        amountLine(cell(label, 47, Align::Right), total, true, total, both);
    }
    // The widths add up to the 80-wide box: bar 1, name 47, bar 1, debit 14, space 1, credit 14,
    // and " |" 2.
    void amountLine(const QString& name, const data::Money& debit, bool hasDebit,
                    const data::Money& credit, bool hasCredit) {
        m_w.line(kIndent + '|' + cell(name, 47, Align::Left) + '|' +
                 (hasDebit ? number(debit, 2, 14) : QString(14, ' ')) + ' ' +
                 (hasCredit ? number(credit, 2, 14) : QString(14, ' ')) + " |");
    }
    void boxed(const QString& t) { m_w.line(kIndent + '|' + cell(t, 78, Align::Left) + '|'); }
    // Keeps the column bar at position 48 so that empty rows line up with the amount lines (1 + 47
    // + 1 + 30 + 1 = 80).
    void emptyLine() { m_w.line(kIndent + '|' + QString(47, ' ') + '|' + QString(30, ' ') + '|'); }
    void emptyWide() { boxed(QString()); }
    void boxRule(QChar c) { m_w.line(kIndent + rule(80, c)); }

    const ReportContext& m_c;
    Kind m_kind;
    QString m_book;
    text::TextWriter m_w;
};

// No vouchers yields empty bytes. Copies repeat the whole run of vouchers rather than each voucher
// in turn, and a copies value of zero or less still prints once.
QByteArray voucherText(const ReportContext& c, Kind kind) {
    const std::vector<Voucher> vouchers = readVouchers(c, kind);
    if (vouchers.empty()) return {};
    VoucherWriter writer(c, kind);
    for (int copy = 0; copy < qMax(1, c.request.copies); ++copy)
        for (const Voucher& v : vouchers) writer.voucher(v);
    return writer.bytes();
}

}  // namespace

// Builds a request for a single voucher: from and to are the same trimmed number, sent to the
// printer as one copy.
ReportRequest voucherPrintRequest(const QString& code, int coCode, const QString& coYear,
                                  qint64 book, const QString& vch, const QDate& reportDate) {
    ReportRequest r;
    r.code = code;
    r.Co_Code = coCode;
    r.Co_Year = coYear;
    r.account = book;
    r.codeFrom = vch.trimmed();
    r.codeTo = vch.trimmed();
    r.destination = Destination::Printer;
    r.copies = 1;
    r.reportDate = reportDate;
    return r;
}

std::vector<ReportDefinition> voucherPrintReports() {
    std::vector<ReportDefinition> list;
    // The three codes share voucherText and differ only by the Kind that each lambda captures by
    // value.
    const std::pair<const char*, Kind> kinds[] = {
        {"BPMT", Kind::BankPayment}, {"CPMT", Kind::CashPayment}, {"JVCH", Kind::Journal}};
    for (const auto& [code, kind] : kinds) {
        ReportDefinition d;
        d.code = QLatin1String(code);
        d.text = [kind](const ReportContext& c) { return voucherText(c, kind); };
        d.emptyText = QStringLiteral("No record found to print");
        list.push_back(std::move(d));
    }
    return list;
}

}  // namespace quill::reports
