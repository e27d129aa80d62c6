/*
 * Reads bank statement files into statement lines and stores them in Bank_Stmt. A file first
 * becomes rows of text cells: CSV is parsed here, and .xlsx and .xls go through readXlsxSheet and
 * readXlsSheet. parseStatement then walks those rows through a BankProfile. It finds the header
 * row by the date caption, maps each caption to a column index, converts dates and amounts, and
 * checks the running balance. importStatement chains readSheet, parseStatement and an account
 * check before writing, then inserts inside one unit of work, with each line keyed by a content
 * hash. Profiles live in Bank_Profile, and sampleHeader with guessProfile draft a new one from a
 * sample file.
 */
#include "vouchers/bank_statement.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlRecord>

namespace quill::vouchers {

using data::Money;

namespace {

// Every SELECT and the INSERT in saveBankProfile share this column list, so its order must match
// the positions read in profileFrom and the order of the INSERT's bound values.
const char* const kProfileColumns =
    "Prof_Code, Prof_Name, Skip_Rows, Date_Col, Date_Format, Narr_Col, Ref_Col, Value_Col, "
    "Amount_Kind, Debit_Col, Credit_Col, Amount_Col, DrCr_Col, Balance_Col";

// Reads by position a row selected with kProfileColumns; Amount_Kind comes back from the enum's
// stored integer value.
BankProfile profileFrom(const QSqlRecord& r) {
    BankProfile p;
    p.Prof_Code = int(data::toInt(r.value(0)));
    p.Prof_Name = data::text(r.value(1));
    p.Skip_Rows = int(data::toInt(r.value(2)));
    p.Date_Col = data::text(r.value(3));
    p.Date_Format = data::text(r.value(4));
    p.Narr_Col = data::text(r.value(5));
    p.Ref_Col = data::text(r.value(6));
    p.Value_Col = data::text(r.value(7));
    p.Amount_Kind = AmountKind(data::toInt(r.value(8)));
    p.Debit_Col = data::text(r.value(9));
    p.Credit_Col = data::text(r.value(10));
    p.Amount_Col = data::text(r.value(11));
    p.DrCr_Col = data::text(r.value(12));
    p.Balance_Col = data::text(r.value(13));
    return p;
}

// Blank optional captions are stored as NULL rather than as empty text, and non-blank ones lose
// their surrounding spaces.
QVariant orNull(const QString& s) { return s.trimmed().isEmpty() ? QVariant() : s.trimmed(); }

// Captions are compared after collapsing runs of white space and upper-casing, so " Txn  date" in
// a file matches a profile's "TXN DATE".
QString caption(const QString& s) { return s.simplified().toUpper(); }

// "(1,250.50)" and "1,250.50 Dr" read as negative.
QString amountText(const Money& m) { return m.toString(2); }

}  // namespace

QString StatementFault::text() const {
    QString s = QFileInfo(file).fileName();
    if (line > 0) s += QString(", line %1").arg(line);
    if (!column.isEmpty()) s += ", column \"" + column + "\"";
    return s + ": " + message;
}

// Returns every stored profile in Prof_Code order; profileForFile tries them in this order.
std::vector<BankProfile> bankProfiles(data::Database& db) {
    std::vector<BankProfile> out;
    for (const QSqlRecord& r :
         db.rows(QString("SELECT %1 FROM Bank_Profile ORDER BY Prof_Code").arg(kProfileColumns)))
        out.push_back(profileFrom(r));
    return out;
}

std::optional<BankProfile> bankProfile(data::Database& db, int Prof_Code) {
    const auto rows =
        db.rows(QString("SELECT %1 FROM Bank_Profile WHERE Prof_Code = ?").arg(kProfileColumns),
                {Prof_Code});
    if (rows.empty()) return std::nullopt;
    return profileFrom(rows.front());
}

// Loads every profile and compares each name case-insensitively with the trimmed name given, so
// the first match in Prof_Code order wins.
std::optional<BankProfile> bankProfileNamed(data::Database& db, const QString& name) {
    for (const BankProfile& p : bankProfiles(db))
        if (p.Prof_Name.compare(name.trimmed(), Qt::CaseInsensitive) == 0) return p;
    return std::nullopt;
}

// Returns an empty string on success and a refusal text otherwise; on success p holds the
// normalized name and, for a new profile, its assigned code. The name is upper-cased and
// space-collapsed first, so the duplicate check against UPPER(Prof_Name) compares like with like.
QString saveBankProfile(data::Database& db, BankProfile& p) {
    p.Prof_Name = p.Prof_Name.simplified().toUpper();
    if (p.Prof_Name.isEmpty()) return "Profile Name Blank Not Valid";
    if (p.Date_Col.trimmed().isEmpty()) return "Date Column Blank Not Valid";
    if (p.Date_Format.trimmed().isEmpty()) return "Date Format Blank Not Valid";
    // Each amount kind needs only its own columns; the columns of the other kinds may stay blank
    // and are then stored as NULL.
    switch (p.Amount_Kind) {
        case AmountKind::DebitCredit:
            if (p.Debit_Col.trimmed().isEmpty() || p.Credit_Col.trimmed().isEmpty())
                return "Debit And Credit Columns Blank Not Valid";
            break;
        case AmountKind::Signed:
            if (p.Amount_Col.trimmed().isEmpty()) return "Amount Column Blank Not Valid";
            break;
        case AmountKind::DrCr:
            if (p.Amount_Col.trimmed().isEmpty() || p.DrCr_Col.trimmed().isEmpty())
                return "Amount And Dr/Cr Columns Blank Not Valid";
            break;
    }
    data::UnitOfWork work(db);
    // The check leaves out the profile's own code, so saving a profile again under its own name is
    // not refused.
    if (db.exists("SELECT 1 FROM Bank_Profile WHERE UPPER(Prof_Name) = ? AND Prof_Code <> ?",
                  {p.Prof_Name, p.Prof_Code}))
        return "Duplicate Entry";
    // A new profile, with code 0, takes one more than the highest code, or 1 on an empty table;
    // the lookup runs in the same unit of work as the insert.
    if (p.Prof_Code == 0)
        p.Prof_Code =
            int(data::toInt(db.scalar("SELECT COALESCE(MAX(Prof_Code), 0) + 1 FROM Bank_Profile")));
    // Saving replaces the whole row: any old row for this code is deleted and all fourteen columns
    // are inserted afresh, in kProfileColumns order.
    db.exec("DELETE FROM Bank_Profile WHERE Prof_Code = ?", {p.Prof_Code});
    db.exec(QString("INSERT INTO Bank_Profile (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                    "?, ?)")
                .arg(kProfileColumns),
            {p.Prof_Code, p.Prof_Name, p.Skip_Rows, p.Date_Col.trimmed(), p.Date_Format.trimmed(),
             orNull(p.Narr_Col), orNull(p.Ref_Col), orNull(p.Value_Col), int(p.Amount_Kind),
             orNull(p.Debit_Col), orNull(p.Credit_Col), orNull(p.Amount_Col), orNull(p.DrCr_Col),
             orNull(p.Balance_Col)});
    work.commit();
    return QString();
}

// Before matching, spaces, thousands commas, the currency sign and a leading "Rs." are removed, so
// "Rs. 1,50,000.00" becomes "150000.00". *empty flags a cell that is blank or a lone dash; such a
// cell returns nullopt without counting as a fault.
std::optional<Money> parseBankAmount(QString s, bool* empty) {
    s = s.simplified();
    s.remove(' ');
    s.remove(',');
    s.remove(QChar(0x20B9));  // the rupee sign
    if (s.startsWith("Rs.", Qt::CaseInsensitive)) s = s.mid(3);
    if (empty) *empty = s.isEmpty() || s == "-";
    if (s.isEmpty() || s == "-") return std::nullopt;
    bool negative = false;
    const QString tail = s.right(2).toUpper();
    // A trailing Dr or Cr marks the side: "1,000.00 Dr" becomes -1000.00, while "1,000.00 Cr"
    // stays positive. A dot left just before the marker is dropped too.
    if (tail == "CR" || tail == "DR") {
        negative = tail == "DR";
        s.chop(2);
        if (s.endsWith('.')) s.chop(1);
    }
    // Parentheses flip the sign once more, so "(250.50)" gives -250.50 and "(250.50) Dr" comes out
    // positive.
    if (s.startsWith('(') && s.endsWith(')')) {
        negative = !negative;
        s = s.mid(1, s.size() - 2);
    }
    // Only plain decimals reach Money::parse: an optional sign, digits and at most four decimals.
    // Text such as "12.5.3" or "1e3" returns nullopt with *empty false, a fault for the caller; a
    // leading plus is stripped before parsing.
    static const QRegularExpression number(R"(^[+-]?\d+(\.\d{0,4})?$)");
    if (!number.match(s).hasMatch()) return std::nullopt;
    auto m = Money::parse(s.startsWith('+') ? s.mid(1) : s);
    if (!m) return std::nullopt;
    return negative ? -*m : *m;
}

// The spreadsheet forms are tried before the profile's format, so ISO dates and day serials from
// .xlsx or .xls cells parse whatever format the profile gives.
QDate parseBankDate(const QString& raw, const QString& format) {
    const QString s = raw.simplified();
    if (s.isEmpty()) return QDate();
    // Spreadsheet cells: an ISO date (with a time after it), or a day serial.
    static const QRegularExpression iso(R"(^(\d{4}-\d{2}-\d{2})([ T].*)?$)");
    if (const auto m = iso.match(s); m.hasMatch())
        return QDate::fromString(m.captured(1), Qt::ISODate);
    // A five-digit serial, with only zeros after any decimal point, counts days from 1899-12-30,
    // so 45306 gives 2024-01-15.
    static const QRegularExpression serial(R"(^\d{5}(\.0+)?$)");
    if (serial.match(s).hasMatch())
        return QDate(1899, 12, 30).addDays(s.section('.', 0, 0).toLongLong());
    // Month names in any case ("15 JAN 2024").
    QString t = s;
    static const QRegularExpression word("[A-Za-z]+");
    // Each run of letters gets an initial capital, so "15 JAN 2024" reads as "15 Jan 2024" for an
    // "MMM" format. The replacement keeps the text's length, so later match positions stay valid.
    for (auto it = word.globalMatch(s); it.hasNext();) {
        const auto m = it.next();
        t.replace(m.capturedStart(), m.capturedLength(),
                  m.captured().left(1).toUpper() + m.captured().mid(1).toLower());
    }
    QDate d = QDate::fromString(t, format);
    // Example: "15/01/24" with "dd/MM/yy" first gives 1924-01-15, and adding 100 years yields
    // 2024-01-15; a "yyyy" format is left alone.
    const bool shortYear = format.contains("yy") && !format.contains("yyyy");
    if (d.isValid() && shortYear) d = d.addYears(100);  // Qt reads "yy" as 19yy
    return d;
}

// Returns the lines oldest first, or nullopt with fault filled in; fault is written only on
// refusal. Line numbers in faults are 1-based, so row index r is reported as r + 1.
std::optional<std::vector<StatementLine>> parseStatement(const std::vector<QStringList>& rows,
                                                         const BankProfile& p,
                                                         const QString& fileName,
                                                         StatementFault& fault) {
    // refuse fills in the caller's fault and returns nullopt, which converts to the function's
    // optional result.
    auto refuse = [&](int line, const QString& column, const QString& message) {
        fault = {fileName, line, column, message};
        return std::nullopt;
    };
    // The header row: the first at or after Skip_Rows that holds the date's caption (banks
    // print the account's particulars above it).
    int headerRow = -1;
    // The search covers at most 50 rows from Skip_Rows and stops at the first row holding the date
    // caption. A refusal reports row Skip_Rows + 1, the first row searched.
    for (int r = p.Skip_Rows; r < int(rows.size()) && r < p.Skip_Rows + 50 && headerRow < 0; ++r)
        for (const QString& c : rows[size_t(r)])
            if (caption(c) == caption(p.Date_Col)) headerRow = r;
    if (headerRow < 0)
        return refuse(p.Skip_Rows + 1, p.Date_Col.trimmed(),
                      "no header row holds this column (profile " + p.Prof_Name + ")");
    const QStringList& header = rows[size_t(headerRow)];
    auto find = [&](const QString& name) {
        for (int i = 0; i < header.size(); ++i)
            if (caption(header[i]) == caption(name)) return i;
        return -1;
    };
    // at maps each wanted caption, keyed by the profile's own string, to its index. cell looks
    // captions up with the same strings, so a caption not wanted for this kind, such as Amount_Col
    // under DebitCredit, reads as empty.
    QHash<QString, int> at;
    QStringList wanted = {p.Date_Col, p.Narr_Col, p.Ref_Col, p.Value_Col, p.Balance_Col};
    if (p.Amount_Kind == AmountKind::DebitCredit) wanted << p.Debit_Col << p.Credit_Col;
    if (p.Amount_Kind != AmountKind::DebitCredit) wanted << p.Amount_Col;
    if (p.Amount_Kind == AmountKind::DrCr) wanted << p.DrCr_Col;
    // Blank optional captions are passed over, but every non-blank one must appear in the header.
    // A profile that names a narration column therefore refuses a file that lacks one.
    for (const QString& name : wanted) {
        if (name.trimmed().isEmpty()) continue;
        const int i = find(name);
        if (i < 0)
            return refuse(headerRow + 1, name.trimmed(),
                          "the column is not in the header row (profile " + p.Prof_Name + ")");
        at.insert(name, i);
    }
    auto cell = [&](const QStringList& row, const QString& name) {
        if (name.trimmed().isEmpty()) return QString();
        const int i = at.value(name, -1);
        // Rows shorter than the header read their missing trailing cells as empty.
        return i >= 0 && i < row.size() ? row[i].trimmed() : QString();
    };

    std::vector<StatementLine> lines;
    for (size_t r = size_t(headerRow) + 1; r < rows.size(); ++r) {
        const QStringList& row = rows[r];
        const int line = int(r) + 1;
        bool blank = true;
        // A row of only blank cells is skipped wherever it appears and never ends the statement.
        for (const QString& c : row) blank = blank && c.trimmed().isEmpty();
        if (blank) continue;
        const QString dateText = cell(row, p.Date_Col);
        QDate date = parseBankDate(dateText, p.Date_Format);
        const bool noAmount = cell(row, p.Amount_Col).isEmpty() &&
                              cell(row, p.Debit_Col).isEmpty() && cell(row, p.Credit_Col).isEmpty();
        // A row without a valid date is skipped before the first line, or ends the statement after
        // it, when it has no amount or no date text. A row with both date text and an amount, such
        // as "31/02/2024" beside 500.00, refuses the file instead.
        if (!date.isValid()) {
            // Before the first line and after the last, banks print openings, totals, notes.
            if (noAmount || dateText.isEmpty()) {
                if (lines.empty()) continue;
                break;
            }
            return refuse(line, p.Date_Col.trimmed(),
                          "\"" + dateText + "\" is not a date written " + p.Date_Format);
        }
        StatementLine l;
        l.File_Line = line;
        l.Tr_Date = date;
        // The value date is parsed only when the profile names its column and the cell is filled;
        // a filled cell that is not a date refuses the file.
        if (!p.Value_Col.trimmed().isEmpty() && !cell(row, p.Value_Col).isEmpty()) {
            l.Value_Date = parseBankDate(cell(row, p.Value_Col), p.Date_Format);
            if (!l.Value_Date.isValid())
                return refuse(
                    line, p.Value_Col.trimmed(),
                    "\"" + cell(row, p.Value_Col) + "\" is not a date written " + p.Date_Format);
        }
        // White space is collapsed first, then the narration is cut to 250 characters and the
        // reference to 40.
        l.Narration = cell(row, p.Narr_Col).simplified().left(250);
        l.Ref_No = cell(row, p.Ref_Col).simplified().left(40);
        if (l.Ref_No.endsWith(".0")) l.Ref_No.chop(2);  // a number cell of a spreadsheet

        // amount writes the fault itself for text that is not an amount and returns nullopt; its
        // callers then return nullopt with that fault. A blank cell comes back as nullopt with
        // empty set and counts as zero.
        auto amount = [&](const QString& column, bool& empty) -> std::optional<Money> {
            const QString t = cell(row, column);
            auto m = parseBankAmount(t, &empty);
            if (!m && !empty)
                fault = {fileName, line, column.trimmed(), "\"" + t + "\" is not an amount"};
            return m;
        };
        // Both columns must be non-negative, and at most one may be non-zero. Amt = credit -
        // debit, so a withdrawal of 500.00 with a blank deposit gives -500.00.
        if (p.Amount_Kind == AmountKind::DebitCredit) {
            bool noDebit = false, noCredit = false;
            const auto debit = amount(p.Debit_Col, noDebit);
            if (!debit && !noDebit) return std::nullopt;
            const auto credit = amount(p.Credit_Col, noCredit);
            if (!credit && !noCredit) return std::nullopt;
            const Money d = debit.value_or(Money()), c = credit.value_or(Money());
            if (d.isNegative()) return refuse(line, p.Debit_Col.trimmed(), "a negative amount");
            if (c.isNegative()) return refuse(line, p.Credit_Col.trimmed(), "a negative amount");
            if (!d.isZero() && !c.isZero())
                return refuse(line, p.Debit_Col.trimmed(), "both a withdrawal and a deposit");
            l.Amt = c - d;
        } else {
            bool empty = false;
            const auto a = amount(p.Amount_Col, empty);
            if (!a && !empty) return std::nullopt;
            l.Amt = a.value_or(Money());
            if (p.Amount_Kind == AmountKind::DrCr) {
                // The side cell is upper-cased and stripped of dots, so "Dr.", "d" and "Debit" all
                // mark a withdrawal. The amount must then be unsigned and is negated for a debit:
                // 750 with "Dr" gives -750.
                const QString side = cell(row, p.DrCr_Col).toUpper().remove('.');
                const bool debit = side == "DR" || side == "D" || side == "DEBIT";
                const bool credit = side == "CR" || side == "C" || side == "CREDIT";
                if (!debit && !credit)
                    return refuse(line, p.DrCr_Col.trimmed(),
                                  "\"" + cell(row, p.DrCr_Col) + "\" is neither Dr nor Cr");
                if (l.Amt.isNegative())
                    return refuse(line, p.Amount_Col.trimmed(), "a negative amount");
                if (debit) l.Amt = -l.Amt;
            }
        }
        // A line whose amount is zero, or blank in every amount column, is refused. The fault
        // names the debit column or the single amount column, depending on the kind.
        if (l.Amt.isZero())
            return refuse(line,
                          p.Amount_Kind == AmountKind::DebitCredit ? p.Debit_Col.trimmed()
                                                                   : p.Amount_Col.trimmed(),
                          "no amount");
        // Balance is optional on each line: a blank cell leaves it unset, and the running-balance
        // check then skips the pairs that include that line.
        if (!p.Balance_Col.trimmed().isEmpty()) {
            bool empty = false;
            const auto b = amount(p.Balance_Col, empty);
            if (!b && !empty) return std::nullopt;
            l.Balance = b;
        }
        lines.push_back(l);
    }
    if (lines.empty()) return refuse(0, QString(), "no statement lines");

    // The running balance follows from line to line, in the file's order (oldest first) or the
    // reverse (newest first, as some banks write it).
    const bool newestFirst = lines.front().Tr_Date > lines.back().Tr_Date;
    for (size_t i = 1; i < lines.size(); ++i) {
        const StatementLine& prev = lines[i - 1];
        const StatementLine& cur = lines[i];
        if (!prev.Balance || !cur.Balance) continue;
        // Oldest first, each balance is the previous balance plus this line's amount. Newest
        // first, the previous row is the later one, so this balance is the previous balance minus
        // the previous amount: 1000.00 after a deposit of 200.00 means 800.00 on the next row.
        const Money expected = newestFirst ? *prev.Balance - prev.Amt : *prev.Balance + cur.Amt;
        if (expected != *cur.Balance)
            return refuse(cur.File_Line, p.Balance_Col.trimmed(),
                          "the balance " + amountText(*cur.Balance) + " does not follow from " +
                              amountText(*prev.Balance) + " on line " +
                              QString::number(prev.File_Line) + " (" + amountText(expected) +
                              " expected)");
    }
    // Reversing after the check makes the returned lines oldest first, whatever the file's order.
    if (newestFirst) std::reverse(lines.begin(), lines.end());
    return lines;
}

// fault starts with the path and an empty message, so callers test the message, not the rows, to
// detect failure. Any ending other than xlsx or xls, including none, is read as CSV.
std::vector<QStringList> readSheet(const QString& path, StatementFault& fault) {
    fault = {path, 0, QString(), QString()};
    std::vector<QStringList> rows;
    const QString suffix = QFileInfo(path).suffix().toLower();
    QString error;
    if (suffix == "xlsx") {
        if (!readXlsxSheet(path, rows, error)) fault.message = error;
    } else if (suffix == "xls") {
        if (!readXlsSheet(path, rows, error)) fault.message = error;
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            fault.message = "cannot be read: " + file.errorString();
        else
            rows = readCsvSheet(file.readAll());
    }
    return rows;
}

// The bytes are decoded as UTF-8 and a leading byte-order mark is dropped. A comma ends a field,
// and CR, LF or CRLF ends a row. Inside quotes, a doubled quote gives one quote, and commas and
// line breaks are kept: a,"b ""x""",c gives a, b "x" and c.
std::vector<QStringList> readCsvSheet(const QByteArray& bytes) {
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    std::vector<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        // A quote in the middle of a field also opens quoted text, which lasts until the next lone
        // quote.
        if (c == '"') {
            quoted = true;
            any = true;
        } else if (c == ',') {
            row << field;
            field.clear();
            any = true;
        } else if (c == '\n' || c == '\r') {
            // A blank line gives a row with one empty cell, which parseStatement skips as blank.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            row << field;
            rows.push_back(row);
            row.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    // any records whether the unfinished last row has seen a quote, comma or character, so text
    // that ends with a line break adds no extra empty row.
    if (any || !field.isEmpty()) {
        row << field;
        rows.push_back(row);
    }
    return rows;
}

// Reads the whole file and scans its first 30 rows; row is set only when a header is found. A cell
// counts as a value when it parses as an amount or as a "dd-MM-yyyy", ISO or serial date, so a
// caption row holding a bare number such as 2024 is passed over.
QStringList sampleHeader(const QString& path, int& row, StatementFault& fault) {
    const std::vector<QStringList> rows = readSheet(path, fault);
    if (!fault.message.isEmpty()) return {};
    for (int r = 0; r < int(rows.size()) && r < 30; ++r) {
        int captions = 0;
        bool values = false;
        for (const QString& c : rows[size_t(r)]) {
            if (c.trimmed().isEmpty()) continue;
            ++captions;
            values = values || parseBankAmount(c) || parseBankDate(c, "dd-MM-yyyy").isValid();
        }
        if (captions >= 3 && !values) {
            row = r;
            QStringList header;
            for (const QString& c : rows[size_t(r)]) header << c.simplified();
            return header;
        }
    }
    fault = {path, 0, QString(), "no row of the file looks like a header row"};
    return {};
}

// Checks run in order, and each caption takes the first kind it matches: "Value Date" becomes the
// value column rather than the date, and "Debit Amount" becomes the debit column. Date, value,
// reference and narration keep the first matching caption; balance, Dr/Cr, debit, credit and
// amount keep the last.
BankProfile guessProfile(const QStringList& header) {
    BankProfile p;
    auto has = [](const QString& caption, std::initializer_list<const char*> words) {
        for (const char* w : words)
            if (caption.contains(QLatin1String(w), Qt::CaseInsensitive)) return true;
        return false;
    };
    for (const QString& c : header) {
        if (c.isEmpty()) continue;
        if (has(c, {"value"})) {
            if (p.Value_Col.isEmpty()) p.Value_Col = c;
        } else if (has(c, {"date", "dt"})) {
            if (p.Date_Col.isEmpty()) p.Date_Col = c;
        } else if (has(c, {"balance"})) {
            p.Balance_Col = c;
        } else if (has(c, {"dr/cr", "cr/dr", "type"})) {
            p.DrCr_Col = c;
        } else if (has(c, {"debit", "withdrawal"})) {
            p.Debit_Col = c;
        } else if (has(c, {"credit", "deposit"})) {
            p.Credit_Col = c;
        } else if (has(c, {"amount"})) {
            p.Amount_Col = c;
        } else if (has(c, {"chq", "cheque", "ref", "utr"})) {
            if (p.Ref_Col.isEmpty()) p.Ref_Col = c;
        } else if (has(c, {"narration", "description", "particulars", "remarks", "details"})) {
            if (p.Narr_Col.isEmpty()) p.Narr_Col = c;
        }
    }
    // When both debit and credit columns are found the kind is DebitCredit; otherwise a Dr/Cr
    // column gives DrCr, and anything else gives Signed, even when no amount column was found.
    p.Amount_Kind = !p.Debit_Col.isEmpty() && !p.Credit_Col.isEmpty() ? AmountKind::DebitCredit
                    : !p.DrCr_Col.isEmpty()                           ? AmountKind::DrCr
                                                                      : AmountKind::Signed;
    p.Date_Format = QStringLiteral("dd/MM/yyyy");
    return p;
}

// The file is read once, and each profile's parse is tried in Prof_Code order. A profile is taken
// unless its fault mentions "header row", so a profile that finds its columns but refuses a line
// is still returned; a file that cannot be read returns none.
std::optional<BankProfile> profileForFile(data::Database& db, const QString& path) {
    StatementFault fault;
    const std::vector<QStringList> rows = readSheet(path, fault);
    if (!fault.message.isEmpty()) return std::nullopt;
    for (const BankProfile& p : bankProfiles(db)) {
        fault = {};
        parseStatement(rows, p, path, fault);
        if (!fault.message.contains("header row")) return p;
    }
    return std::nullopt;
}

StatementImport importStatement(data::Database& db, int Co_Code, qint64 Code_Ac,
                                const QString& path, const BankProfile& profile) {
    StatementImport out;
    const std::vector<QStringList> rows = readSheet(path, out.fault);
    if (!out.fault.message.isEmpty()) return out;
    // Reading and parsing come before any write, so a refused file stores nothing and leaves ok
    // false with the fault set. read counts the parsed lines even when the account check then
    // fails.
    const auto lines = parseStatement(rows, profile, path, out.fault);
    if (!lines) return out;
    out.read = int(lines->size());
    // The account must exist in Acct_Mast with Ac_Type 6; otherwise a whole-file fault is returned
    // before the unit of work begins.
    if (!db.exists("SELECT 1 FROM Acct_Mast WHERE Code_Ac = ? AND Ac_Type = 6", {Code_Ac})) {
        out.fault = {path, 0, QString(), QString("account %1 is not a bank account").arg(Code_Ac)};
        return out;
    }
    data::UnitOfWork work(db);
    // Line_Id continues from the highest id in the table, across all companies and accounts, and
    // grows by one for each inserted line.
    qint64 next = data::toInt(db.scalar("SELECT COALESCE(MAX(Line_Id), 0) FROM Bank_Stmt")) + 1;
    // A line is known by what the bank printed; identical lines of a file by their order too.
    QHash<QString, int> seen;
    for (const StatementLine& l : *lines) {
        // The key text joins the date, raw amount, reference, upper-cased narration and raw
        // balance with the 0x1f separator, and Line_Key stores the SHA-1 hex digest of that text
        // plus an occurrence count. Two identical 100.00 charges on one day thus get counts 1 and
        // 2, and importing the same or an overlapping file again finds both keys.
        const QString content =
            QStringList{l.Tr_Date.toString(Qt::ISODate), QString::number(l.Amt.raw()), l.Ref_No,
                        l.Narration.toUpper(),
                        l.Balance ? QString::number(l.Balance->raw()) : QString()}
                .join('\x1f');
        const int occurrence = ++seen[content];
        const QString key = QString::fromLatin1(
            QCryptographicHash::hash((content + '\x1f' + QString::number(occurrence)).toUtf8(),
                                     QCryptographicHash::Sha1)
                .toHex());
        // Keys are checked per company and account, so the same line on another account is stored
        // again.
        if (db.exists("SELECT 1 FROM Bank_Stmt WHERE Co_Code = ? AND Code_Ac = ? AND Line_Key = ?",
                      {Co_Code, Code_Ac, key})) {
            ++out.already;
            continue;
        }
        db.exec(
            "INSERT INTO Bank_Stmt (Line_Id, Co_Code, Code_Ac, Tr_Date, Value_Date, Narration, "
            "Ref_No, Amt, Balance, Line_Key, File_Name, File_Line, Imp_Date) VALUES (?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {next++, Co_Code, Code_Ac, data::dateValue(l.Tr_Date), data::dateValue(l.Value_Date),
             l.Narration, l.Ref_No, l.Amt.toVariant(),
             l.Balance ? l.Balance->toVariant() : QVariant(), key,
             QFileInfo(path).fileName().left(255), l.File_Line,
             data::dateValue(QDate::currentDate())});
        ++out.added;
    }
    work.commit();
    out.ok = true;
    return out;
}

// An invalid from or to date is replaced by 1900-01-01 or 9999-12-31 to leave that end open. Lines
// of one date come in Line_Id order, which is import order, and Balance stays unset when its
// column is NULL.
std::vector<StatementLine> statementLines(data::Database& db, int Co_Code, qint64 Code_Ac,
                                          const QDate& from, const QDate& to) {
    std::vector<StatementLine> out;
    db.each(
        "SELECT Line_Id, Tr_Date, Value_Date, Narration, Ref_No, Amt, Balance, File_Line FROM "
        "Bank_Stmt WHERE Co_Code = ? AND Code_Ac = ? AND Tr_Date >= ? AND Tr_Date <= ? ORDER BY "
        "Tr_Date, Line_Id",
        {Co_Code, Code_Ac, data::dateValue(from.isValid() ? from : QDate(1900, 1, 1)),
         data::dateValue(to.isValid() ? to : QDate(9999, 12, 31))},
        [&](const QSqlQuery& q) {
            StatementLine l;
            l.Line_Id = data::toInt(q.value(0));
            l.Tr_Date = data::toDate(q.value(1));
            l.Value_Date = data::toDate(q.value(2));
            l.Narration = data::text(q.value(3));
            l.Ref_No = data::text(q.value(4));
            l.Amt = Money::fromVariant(q.value(5));
            if (!q.value(6).isNull()) l.Balance = Money::fromVariant(q.value(6));
            l.File_Line = int(data::toInt(q.value(7)));
            out.push_back(l);
        });
    return out;
}

}  // namespace quill::vouchers
