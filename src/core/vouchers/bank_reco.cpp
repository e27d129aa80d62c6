/*
 * Reads a bank's rows in the books and its statement lines, proposes how they pair up, and records
 * or undoes the pairings the user accepts. bankBookRows and recoLines both read Bank_Match but
 * ignore any match that brokenMatches reports, so such a match shows as unmatched. loadReco
 * deletes those matches through unmatch before it reads anything. proposeMatches runs fixed passes
 * in order: reference, single amount, several rows, several lines, then rules. Each pass skips
 * lines and rows that an earlier pass took. matchLines writes Bank_Match and stamps Clr_Date
 * inside one UnitOfWork, and saveVoucherForLine saves a new voucher and matches it inside the same
 * unit.
 */
#include "vouchers/bank_reco.h"

#include <QHash>
#include <QSet>
#include <QSettings>
#include <QSqlRecord>
#include <algorithm>
#include <functional>
#include <unordered_map>

namespace quill::vouchers {

using data::Money;

namespace {

// The rows of a bank in the books, from the bank's side (see the view TRAN): its own vouchers,
// other books' vouchers naming it, and journal rows on either side.
const char* const kBookRowsSql = R"(
    SELECT 'T', Co_Year, Type, Sign, Vch_No, Sr_No, Vch, Vch_Date, Chq_No, Vch_Amt,
           CASE WHEN Sign = 'C' THEN 1 ELSE -1 END, Code_Ac, Vch_Desc, Clr_Date
      FROM Tran_Data WHERE Co_Code = ? AND Cb_Code = ? AND Vch_Date >= ? AND Vch_Date <= ?
    UNION ALL
    SELECT 'T', Co_Year, Type, Sign, Vch_No, Sr_No, Vch, Vch_Date, Chq_No, Vch_Amt,
           CASE WHEN Sign = 'C' THEN -1 ELSE 1 END, Cb_Code, Vch_Desc, Clr_Date
      FROM Tran_Data WHERE Co_Code = ? AND Code_Ac = ? AND Vch_Date >= ? AND Vch_Date <= ?
    UNION ALL
    SELECT 'J', Co_Year, '', Sign, Vch_No, Sr_No, Vch, Vch_Date, '', Vch_Amt,
           CASE WHEN Sign = 'C' THEN -1 ELSE 1 END, Code_Ac, Vch_Desc, Clr_Date
      FROM Trnj_Data WHERE Co_Code = ? AND Code = ? AND Vch_Date >= ? AND Vch_Date <= ?
    UNION ALL
    SELECT 'J', Co_Year, '', Sign, Vch_No, Sr_No, Vch, Vch_Date, '', Vch_Amt,
           CASE WHEN Sign = 'C' THEN 1 ELSE -1 END, Code, Vch_Desc, Clr_Date
      FROM Trnj_Data WHERE Co_Code = ? AND Code_Ac = ? AND Vch_Date >= ? AND Vch_Date <= ?)";

// Cheque and reference numbers compare without spaces, punctuation and leading zeros.
QString referenceKey(const QString& s) {
    QString out;
    // Keeps only letters and digits, uppercased, then strips leading zeros: "00-123 4" becomes
    // "001234" and then "1234". Input that is all punctuation or all zeros yields an empty key,
    // and callers treat that as having no reference.
    for (const QChar c : s)
        if (c.isLetterOrNumber()) out += c.toUpper();
    while (out.startsWith('0')) out.remove(0, 1);
    return out;
}

QString dayText(const QDate& d) { return d.toString("dd-MM-yyyy"); }

QString daysApart(qint64 n) {
    // The sign of daysTo depends on which date comes first, so the magnitude is taken: -2 and 2
    // both give "2 days apart".
    n = n < 0 ? -n : n;
    return n == 0   ? QStringLiteral("same day")
           : n == 1 ? QStringLiteral("1 day apart")
                    : QString("%1 days apart").arg(n);
}

// A set of at most `maxParts` of `amounts` adding up to `target` (indexes into amounts), the
// first found in order; amounts all of target's sign.
bool findSum(const std::vector<qint64>& amounts, qint64 target, int maxParts,
             std::vector<size_t>& chosen) {
    // Depth-first search over ascending indexes; the first combination reached wins. Example:
    // amounts {500, 300, 200} with target 500 try 500 alone (rejected, one part), then 300 + 200,
    // giving chosen {1, 2}.
    std::vector<size_t> order(amounts.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::function<bool(size_t, qint64, int)> go = [&](size_t from, qint64 left, int parts) {
        // A remainder of zero counts only with two or more parts, so a single amount equal to the
        // target is never returned; that case belongs to the single-amount pass.
        if (left == 0) return chosen.size() >= 2;
        if (parts == 0) return false;
        for (size_t i = from; i < order.size(); ++i) {
            const qint64 a = amounts[order[i]];
            // Skips amounts of the wrong sign or any that would overshoot what is left; for a
            // negative target, a < left means more negative than the remainder.
            if ((target > 0 && (a <= 0 || a > left)) || (target < 0 && (a >= 0 || a < left)))
                continue;
            chosen.push_back(order[i]);
            if (go(i + 1, left - a, parts - 1)) return true;
            chosen.pop_back();
        }
        return false;
    };
    // chosen doubles as the recursion's path, so it must start empty; on failure it is left empty.
    chosen.clear();
    return go(0, target, maxParts);
}

// Matches one of whose book rows is gone or was written again (a voucher changed in its window
// loses its clearing date): they no longer hold and count as unmatched.
QSet<qint64> brokenMatches(data::Database& db, int Co_Code, qint64 bank) {
    // Finds match numbers with any book row (Tbl 'T' or 'J') for which no voucher row with those
    // keys still has a Clr_Date. Statement-line entries have a null Tbl and fall in neither
    // branch.
    QSet<qint64> out;
    db.each(
        "SELECT DISTINCT m.Match_No FROM Bank_Match m WHERE m.Co_Code = ? AND m.Cb_Code = ? AND "
        "((m.Tbl = 'T' AND NOT EXISTS (SELECT 1 FROM Tran_Data t WHERE t.Co_Code = m.Co_Code AND "
        "t.Co_Year = m.Co_Year AND t.Type = m.Type AND t.Sign = m.Sign AND t.Vch_No = m.Vch_No "
        "AND t.Sr_No = m.Sr_No AND t.Clr_Date IS NOT NULL)) OR (m.Tbl = 'J' AND NOT EXISTS "
        "(SELECT 1 FROM Trnj_Data j WHERE j.Co_Code = m.Co_Code AND j.Co_Year = m.Co_Year AND "
        "j.Vch_No = m.Vch_No AND j.Sr_No = m.Sr_No AND j.Clr_Date IS NOT NULL)))",
        {Co_Code, bank}, [&](const QSqlQuery& q) { out.insert(data::toInt(q.value(0))); });
    return out;
}

}  // namespace

QString BookRow::key() const {
    // The same joined form is built from Bank_Match in bankBookRows, with Type trimmed on both
    // sides, so the two keys meet in the hash lookup.
    return QStringList{Tbl, Co_Year, Type, Sign, QString::number(Vch_No), QString::number(Sr_No)}
        .join('|');
}

std::vector<BookRow> bankBookRows(data::Database& db, int Co_Code, qint64 bank, const QDate& from,
                                  const QDate& to, const QDate& clearedBy) {
    // An invalid bound is widened to a far date so the SQL needs no separate branch for an open
    // range.
    const QVariant f = data::dateValue(from.isValid() ? from : QDate(1900, 1, 1));
    const QVariant t = data::dateValue(to.isValid() ? to : QDate(9999, 12, 31));
    QVariantList params;
    // Each of the four SELECTs takes company, account and the two dates, in that order, so the
    // same four values repeat four times.
    for (int i = 0; i < 4; ++i) params << Co_Code << bank << f << t;
    std::vector<BookRow> out;
    db.each(kBookRowsSql, params, [&](const QSqlQuery& q) {
        BookRow r;
        r.Clr_Date = data::toDate(q.value(13));
        // Cleared rows are dropped after reading. A row with no Clr_Date, or cleared after
        // clearedBy, is kept; with clearedBy invalid, every row is kept.
        if (clearedBy.isValid() && r.Clr_Date.isValid() && r.Clr_Date <= clearedBy) return;
        r.Tbl = data::text(q.value(0));
        r.Co_Year = data::text(q.value(1));
        r.Type = data::text(q.value(2)).trimmed();
        r.Sign = data::text(q.value(3)).trimmed();
        r.Vch_No = data::toInt(q.value(4));
        r.Sr_No = int(data::toInt(q.value(5)));
        r.Vch = data::text(q.value(6)).trimmed();
        r.Vch_Date = data::toDate(q.value(7));
        r.Chq_No = data::text(q.value(8)).trimmed();
        // Column 10 is the ±1 the SQL chose per branch. For example, a 'C' row of the bank's own
        // voucher becomes +Vch_Amt, and the same row read from the party side becomes negative.
        r.Amt = Money::fromVariant(q.value(9)) * data::toInt(q.value(10));
        r.Other = data::toInt(q.value(11));
        r.Particulars = data::text(q.value(12)).trimmed();
        out.push_back(r);
    });
    // Names of the other accounts, and the matches of the rows.
    QHash<qint64, QString> names;
    // Account names are read once into a hash and looked up per row instead of joined in each of
    // the four SELECTs.
    for (const QSqlRecord& n : db.rows("SELECT Code_Ac, Ac_Name FROM Acct_Mast"))
        names.insert(data::toInt(n.value(0)), data::text(n.value(1)).trimmed());
    QHash<QString, qint64> matched;
    const QSet<qint64> broken = brokenMatches(db, Co_Code, bank);
    db.each(
        "SELECT Tbl, Co_Year, Type, Sign, Vch_No, Sr_No, Match_No FROM Bank_Match WHERE Co_Code "
        "= ? AND Cb_Code = ? AND Tbl IS NOT NULL",
        {Co_Code, bank}, [&](const QSqlQuery& q) {
            const QString key = QStringList{data::text(q.value(0)),
                                            data::text(q.value(1)),
                                            data::text(q.value(2)).trimmed(),
                                            data::text(q.value(3)),
                                            QString::number(data::toInt(q.value(4))),
                                            QString::number(data::toInt(q.value(5)))}
                                    .join('|');
            // Entries of a broken match are left out, so their rows keep Match_No 0 and show as
            // open.
            if (!broken.contains(data::toInt(q.value(6))))
                matched.insert(key, data::toInt(q.value(6)));
        });
    for (BookRow& r : out) {
        const QString name = names.value(r.Other);
        // Particulars becomes "account name - narration", or the name alone when the narration is
        // empty.
        r.Particulars = r.Particulars.isEmpty() ? name : name + " - " + r.Particulars;
        // Rows with no entry in Bank_Match get 0, which loadReco reads as unmatched.
        r.Match_No = matched.value(r.key(), 0);
    }
    // Sorting by date, then voucher number text, then serial gives proposeMatches its rows in date
    // order; its per-amount and per-reference lists rely on that order.
    std::sort(out.begin(), out.end(), [](const BookRow& a, const BookRow& b) {
        if (a.Vch_Date != b.Vch_Date) return a.Vch_Date < b.Vch_Date;
        if (a.Vch != b.Vch) return a.Vch < b.Vch;
        return a.Sr_No < b.Sr_No;
    });
    return out;
}

std::vector<RecoLine> recoLines(data::Database& db, int Co_Code, qint64 bank, const QDate& from,
                                const QDate& to) {
    std::vector<RecoLine> out;
    // One RecoLine is made for each statement line of the period, matched or not.
    for (const StatementLine& l : statementLines(db, Co_Code, bank, from, to)) out.push_back({l});
    QHash<qint64, std::pair<qint64, QString>> matched;
    const QSet<qint64> broken = brokenMatches(db, Co_Code, bank);
    db.each(
        "SELECT Line_Id, Match_No, Reason FROM Bank_Match WHERE Co_Code = ? AND Cb_Code = ? AND "
        "Line_Id IS NOT NULL",
        {Co_Code, bank}, [&](const QSqlQuery& q) {
            if (!broken.contains(data::toInt(q.value(1))))
                matched.insert(data::toInt(q.value(0)),
                               {data::toInt(q.value(1)), data::text(q.value(2))});
        });
    for (RecoLine& r : out) {
        // QHash::value returns a default pair (0, empty text) for a line with no live match.
        const auto m = matched.value(r.line.Line_Id);
        r.Match_No = m.first;
        r.reason = m.second;
    }
    return out;
}

std::vector<BankRule> bankRules(data::Database& db, int Co_Code, qint64 bank) {
    std::vector<BankRule> out;
    // Rules for this bank and rules with Cb_Code 0 are read in Rule_No order, so in proposeMatches
    // the lowest-numbered rule that fits wins. The LEFT JOIN keeps rules whose account is gone,
    // with an empty Ac_Name.
    for (const QSqlRecord& r : db.rows(
             "SELECT r.Rule_No, r.Cb_Code, r.Narr_Text, r.Code_Ac, a.Ac_Name FROM Bank_Rule r "
             "LEFT JOIN Acct_Mast a ON a.Code_Ac = r.Code_Ac WHERE r.Co_Code = ? AND (r.Cb_Code = "
             "0 OR r.Cb_Code = ?) ORDER BY r.Rule_No",
             {Co_Code, bank}))
        out.push_back({data::toInt(r.value(0)), data::toInt(r.value(1)), data::text(r.value(2)),
                       data::toInt(r.value(3)), data::text(r.value(4)).trimmed()});
    return out;
}

QString addBankRule(data::Database& db, int Co_Code, BankRule& rule) {
    // simplified() runs before the checks and is written back into rule: "  bank   charges "
    // becomes "bank charges" (12 characters).
    rule.Narr_Text = rule.Narr_Text.simplified();
    if (rule.Narr_Text.isEmpty()) return "Narration Text Blank Not Valid";
    if (rule.Narr_Text.size() > 40) return "Narration Text Is Longer Than 40 Characters";
    if (!db.exists("SELECT 1 FROM Acct_Mast WHERE Code_Ac = ?", {rule.Code_Ac}))
        return "Account Not Found";
    data::UnitOfWork work(db);
    // The next number is taken over the whole table, not per company, and is read inside the unit
    // of work before the insert; rule is updated with it.
    rule.Rule_No = data::toInt(db.scalar("SELECT COALESCE(MAX(Rule_No), 0) + 1 FROM Bank_Rule"));
    db.exec(
        "INSERT INTO Bank_Rule (Rule_No, Co_Code, Cb_Code, Narr_Text, Code_Ac) VALUES (?, ?, ?, "
        "?, ?)",
        {rule.Rule_No, Co_Code, rule.Cb_Code, rule.Narr_Text, rule.Code_Ac});
    work.commit();
    return QString();
}

void deleteBankRule(data::Database& db, int Co_Code, qint64 Rule_No) {
    db.exec("DELETE FROM Bank_Rule WHERE Co_Code = ? AND Rule_No = ?", {Co_Code, Rule_No});
}

int matchDaysSetting(const QString& settingsFile) {
    const QSettings s(settingsFile, QSettings::IniFormat);
    bool ok = false;
    const int days = s.value("bankreco/days").toInt(&ok);
    // A missing, non-numeric or out-of-range value falls back to 3: "90" gives 3, "abc" gives 3,
    // and "0" gives 0, which allows the same day only.
    return ok && days >= 0 && days <= 60 ? days : 3;
}

std::vector<Proposal> proposeMatches(const std::vector<StatementLine>& lines,
                                     const std::vector<BookRow>& rows,
                                     const std::vector<BankRule>& rules,
                                     const MatchOptions& options) {
    std::vector<Proposal> out;
    // These flags are shared by every pass and are what keep each line and row in at most one
    // proposal.
    std::vector<bool> lineUsed(lines.size(), false), rowUsed(rows.size(), false);

    // Rows by reference and amount, and by amount (each list in date order, as rows are).
    std::unordered_map<std::string, std::vector<size_t>> byReference;
    std::unordered_map<qint64, std::vector<size_t>> byAmount;
    for (size_t i = 0; i < rows.size(); ++i) {
        // The key joins the normalised cheque number with the signed raw amount, so a cheque with
        // the wrong amount, or on the other side, finds nothing.
        const QString ref = referenceKey(rows[i].Chq_No);
        if (!ref.isEmpty())
            byReference[(ref + '|' + QString::number(rows[i].Amt.raw())).toStdString()].push_back(
                i);
        byAmount[rows[i].Amt.raw()].push_back(i);
    }
    std::vector<size_t> byDate(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) byDate[i] = i;
    std::stable_sort(byDate.begin(), byDate.end(),
                     [&](size_t a, size_t b) { return rows[a].Vch_Date < rows[b].Vch_Date; });

    // (a) The reference against the cheque or draft number, for the same amount.
    for (size_t l = 0; l < lines.size(); ++l) {
        const QString ref = referenceKey(lines[l].Ref_No);
        if (ref.isEmpty()) continue;
        const auto it =
            byReference.find((ref + '|' + QString::number(lines[l].Amt.raw())).toStdString());
        if (it == byReference.end()) continue;
        // The lists are in row order, which is date order, so the earliest row still free is
        // taken.
        for (size_t r : it->second) {
            if (rowUsed[r]) continue;
            lineUsed[l] = rowUsed[r] = true;
            out.push_back({ProposalKind::Reference,
                           {lines[l].Line_Id},
                           {r},
                           0,
                           "cheque " + rows[r].Chq_No + " and amount"});
            break;
        }
    }
    // (b) The same amount on the same side within the days, the nearest first.
    for (size_t l = 0; l < lines.size(); ++l) {
        if (lineUsed[l]) continue;
        const auto it = byAmount.find(lines[l].Amt.raw());
        if (it == byAmount.end()) continue;
        size_t best = rows.size();
        // Starting at days + 1 keeps rows further away than days out. With strict <, a tie goes to
        // the earlier-dated row. For example, with days 3, rows 2 and 3 days off choose the one at
        // 2.
        qint64 bestGap = options.days + 1;
        for (size_t r : it->second) {
            if (rowUsed[r]) continue;
            const qint64 gap = std::llabs(rows[r].Vch_Date.daysTo(lines[l].Tr_Date));
            if (gap < bestGap) {
                bestGap = gap;
                best = r;
            }
        }
        if (best == rows.size()) continue;
        lineUsed[l] = rowUsed[best] = true;
        out.push_back({ProposalKind::Amount,
                       {lines[l].Line_Id},
                       {best},
                       0,
                       "amount " + lines[l].Amt.abs().toString(2) + ", " + daysApart(bestGap)});
    }
    // (c) One line against several rows that add up to it: the rows of one voucher first (a
    // deposit of several receipts), then any rows near the date.
    auto nearRows = [&](const QDate& day) {
        // lower_bound on the date-sorted index finds the first row dated on or after day - days;
        // the loop walks to day + days and takes only free rows. These are then ordered by
        // distance and cut to window, which bounds the findSum search.
        std::vector<size_t> near;
        const auto first =
            std::lower_bound(byDate.begin(), byDate.end(), day.addDays(-options.days),
                             [&](size_t r, const QDate& d) { return rows[r].Vch_Date < d; });
        for (auto it = first; it != byDate.end() && rows[*it].Vch_Date <= day.addDays(options.days);
             ++it)
            if (!rowUsed[*it]) near.push_back(*it);
        std::sort(near.begin(), near.end(), [&](size_t a, size_t b) {
            return std::llabs(rows[a].Vch_Date.daysTo(day)) <
                   std::llabs(rows[b].Vch_Date.daysTo(day));
        });
        if (int(near.size()) > options.window) near.resize(size_t(options.window));
        return near;
    };
    for (size_t l = 0; l < lines.size(); ++l) {
        if (lineUsed[l]) continue;
        const std::vector<size_t> near = nearRows(lines[l].Tr_Date);
        std::vector<size_t> found;
        // One voucher's rows.
        QHash<QString, std::vector<size_t>> vouchers;
        for (size_t r : near) {
            const BookRow& b = rows[r];
            // The key leaves out Sr_No, so all rows of one voucher that fall within the near set
            // are grouped. Rows of that voucher outside the set are not summed.
            vouchers[b.Tbl + '|' + b.Co_Year + '|' + b.Type + '|' + b.Sign + '|' +
                     QString::number(b.Vch_No)]
                .push_back(r);
        }
        QString why;
        // The loop stops at the first voucher whose rows total the line, in the hash's iteration
        // order.
        for (auto it = vouchers.cbegin(); it != vouchers.cend() && found.empty(); ++it) {
            Money sum;
            for (size_t r : it.value()) sum += rows[r].Amt;
            // At least two rows are required; a single row of equal amount is the single-amount
            // pass's case.
            if (it.value().size() >= 2 && sum == lines[l].Amt) {
                found = it.value();
                why = QString("the %1 rows of voucher %2 add up to it")
                          .arg(found.size())
                          .arg(rows[found.front()].Vch);
            }
        }
        if (found.empty()) {
            std::vector<qint64> amounts;
            for (size_t r : near) amounts.push_back(rows[r].Amt.raw());
            std::vector<size_t> chosen;
            if (findSum(amounts, lines[l].Amt.raw(), options.maxParts, chosen)) {
                // chosen holds indexes into near, and these are mapped back to indexes into rows.
                for (size_t c : chosen) found.push_back(near[c]);
                why = QString("%1 rows within %2 days add up to it")
                          .arg(found.size())
                          .arg(options.days);
            }
        }
        if (found.empty()) continue;
        // Row indexes are kept ascending in the proposal.
        std::sort(found.begin(), found.end());
        lineUsed[l] = true;
        for (size_t r : found) rowUsed[r] = true;
        out.push_back({ProposalKind::SeveralRows, {lines[l].Line_Id}, found, 0, why});
    }
    // (d) Several lines against one row (a payment the bank made in parts).
    std::vector<size_t> lineByDate;
    // Only lines left free by the earlier passes take part, kept in their input order.
    for (size_t l = 0; l < lines.size(); ++l)
        if (!lineUsed[l]) lineByDate.push_back(l);
    // Rows are visited in date order; each takes at most one group of lines.
    for (size_t r : byDate) {
        if (rowUsed[r]) continue;
        std::vector<size_t> near;
        for (size_t l : lineByDate)
            if (!lineUsed[l] &&
                std::llabs(rows[r].Vch_Date.daysTo(lines[l].Tr_Date)) <= options.days)
                near.push_back(l);
        // One line alone is not several; an equal single amount was offered to the single-amount
        // pass.
        if (near.size() < 2) continue;
        // The cut keeps the first lines in input order, not the nearest ones.
        if (int(near.size()) > options.window) near.resize(size_t(options.window));
        std::vector<qint64> amounts;
        for (size_t l : near) amounts.push_back(lines[l].Amt.raw());
        std::vector<size_t> chosen;
        if (!findSum(amounts, rows[r].Amt.raw(), options.maxParts, chosen)) continue;
        Proposal p{ProposalKind::SeveralLines,
                   {},
                   {r},
                   0,
                   QString("%1 lines within %2 days add up to voucher %3")
                       .arg(chosen.size())
                       .arg(options.days)
                       .arg(rows[r].Vch)};
        // The chosen lines are marked only once a sum is found, so a row that fails leaves the
        // lines free for later rows.
        for (size_t c : chosen) {
            lineUsed[near[c]] = true;
            p.lines.push_back(lines[near[c]].Line_Id);
        }
        rowUsed[r] = true;
        out.push_back(p);
    }
    // Rules: what is left and whose narration holds a rule's text becomes a new voucher.
    for (size_t l = 0; l < lines.size(); ++l) {
        if (lineUsed[l]) continue;
        // Rules arrive in Rule_No order and the first whose text appears in the narration,
        // ignoring case, wins. The proposal has no rows, and Code_Ac names the account for the new
        // voucher.
        for (const BankRule& rule : rules) {
            if (!lines[l].Narration.contains(rule.Narr_Text, Qt::CaseInsensitive)) continue;
            lineUsed[l] = true;
            out.push_back(
                {ProposalKind::Rule,
                 {lines[l].Line_Id},
                 {},
                 rule.Code_Ac,
                 "narration holds \"" + rule.Narr_Text + "\": a voucher to " +
                     (rule.Ac_Name.isEmpty() ? QString::number(rule.Code_Ac) : rule.Ac_Name)});
            break;
        }
    }
    return out;
}

RecoView loadReco(data::Database& db, int Co_Code, qint64 bank, const QDate& from, const QDate& to,
                  const MatchOptions& options) {
    RecoView v;
    // What a changed voucher broke is undone, so that its rows can be matched again.
    for (qint64 m : brokenMatches(db, Co_Code, bank)) unmatch(db, Co_Code, bank, m);
    v.lines = recoLines(db, Co_Code, bank, from, to);
    // Rows have no lower date bound, so an uncleared voucher from before from can still meet a
    // line in the period. clearedBy is left invalid, and Match_No 0 selects the open rows.
    for (BookRow& r : bankBookRows(db, Co_Code, bank, QDate(), to))
        if (r.Match_No == 0) v.rows.push_back(std::move(r));
    std::vector<StatementLine> open;
    for (const RecoLine& l : v.lines)
        if (l.Match_No == 0) open.push_back(l.line);
    // Only open lines are offered. Proposal row indexes point into v.rows.
    v.proposals = proposeMatches(open, v.rows, bankRules(db, Co_Code, bank), options);
    return v;
}

MatchResult matchLines(data::Database& db, int Co_Code, qint64 bank,
                       const std::vector<qint64>& lineIds, const std::vector<BookRow>& rows,
                       const QString& reason) {
    MatchResult out;
    // Both sides must be non-empty, since a match joins at least one line to at least one row.
    if (lineIds.empty() || rows.empty()) {
        out.error = "Select The Statement Lines And The Book Rows To Match";
        return out;
    }
    data::UnitOfWork work(db);
    Money lines, books;
    QDate cleared;
    for (qint64 id : lineIds) {
        const auto r = db.rows(
            "SELECT Amt, Tr_Date FROM Bank_Stmt WHERE Line_Id = ? AND Co_Code = ? AND Code_Ac = ?",
            {id, Co_Code, bank});
        if (r.empty()) {
            out.error = QString("Statement Line %1 Not Found").arg(id);
            return out;
        }
        if (db.exists("SELECT 1 FROM Bank_Match WHERE Line_Id = ?", {id})) {
            out.error = "The Statement Line Is Already Matched";
            return out;
        }
        lines += Money::fromVariant(r[0].value(0));
        // cleared starts invalid and ends as the latest date among the lines; it becomes every
        // row's Clr_Date.
        cleared = std::max(cleared, data::toDate(r[0].value(1)));
    }
    for (const BookRow& b : rows) {
        // Type is compared through COALESCE, so a journal row with an empty Type also finds an
        // entry stored as null.
        if (db.exists(
                "SELECT 1 FROM Bank_Match WHERE Co_Code = ? AND Cb_Code = ? AND Tbl = ? AND "
                "Co_Year = ? AND COALESCE(Type, '') = ? AND Sign = ? AND Vch_No = ? AND Sr_No = ?",
                {Co_Code, bank, b.Tbl, b.Co_Year, b.Type, b.Sign, b.Vch_No, b.Sr_No})) {
            out.error = "Voucher " + b.Vch + " Is Already Matched";
            return out;
        }
        books += b.Amt;
    }
    // Both totals are signed from the bank's side. For example, a line of 1,000 against rows of
    // 600 and 400 passes, while 600 and 300 is refused with "The Amounts Differ By 100.00".
    if (lines != books) {
        out.error = "The Amounts Differ By " + (lines - books).abs().toString(2);
        return out;
    }
    // Match numbers run per company and bank, taken inside the unit of work.
    out.Match_No =
        data::toInt(db.scalar("SELECT COALESCE(MAX(Match_No), 0) + 1 FROM Bank_Match WHERE Co_Code "
                              "= ? AND Cb_Code = ?",
                              {Co_Code, bank}));
    for (qint64 id : lineIds)
        db.exec(
            "INSERT INTO Bank_Match (Match_No, Co_Code, Cb_Code, Line_Id, Reason) VALUES (?, ?, ?, "
            "?, ?)",
            {out.Match_No, Co_Code, bank, id, reason.left(100)});
    for (const BookRow& b : rows) {
        db.exec(
            "INSERT INTO Bank_Match (Match_No, Co_Code, Cb_Code, Tbl, Co_Year, Type, Sign, Vch_No, "
            "Sr_No, Reason) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {out.Match_No, Co_Code, bank, b.Tbl, b.Co_Year, b.Type, b.Sign, b.Vch_No, b.Sr_No,
             reason.left(100)});
        // Journal rows are keyed without Type and Sign, following the keys of the Trnj_Data
        // branches above.
        if (b.Tbl == "T")
            db.exec(
                "UPDATE Tran_Data SET Clr_Date = ? WHERE Co_Code = ? AND Co_Year = ? AND Type = ? "
                "AND Sign = ? AND Vch_No = ? AND Sr_No = ?",
                {data::dateValue(cleared), Co_Code, b.Co_Year, b.Type, b.Sign, b.Vch_No, b.Sr_No});
        else
            db.exec(
                "UPDATE Trnj_Data SET Clr_Date = ? WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = "
                "? AND Sr_No = ?",
                {data::dateValue(cleared), Co_Code, b.Co_Year, b.Vch_No, b.Sr_No});
    }
    work.commit();
    return out;
}

void unmatch(data::Database& db, int Co_Code, qint64 bank, qint64 Match_No) {
    data::UnitOfWork work(db);
    // Each book row of the match loses its Clr_Date first. Then every Bank_Match entry of that
    // number, line and row alike, is deleted. An unknown number changes nothing.
    for (const QSqlRecord& r : db.rows(
             "SELECT Tbl, Co_Year, Type, Sign, Vch_No, Sr_No FROM Bank_Match WHERE Co_Code = ? AND "
             "Cb_Code = ? AND Match_No = ? AND Tbl IS NOT NULL",
             {Co_Code, bank, Match_No})) {
        if (data::text(r.value(0)) == "T")
            db.exec(
                "UPDATE Tran_Data SET Clr_Date = NULL WHERE Co_Code = ? AND Co_Year = ? AND Type = "
                "? AND Sign = ? AND Vch_No = ? AND Sr_No = ?",
                {Co_Code, r.value(1), r.value(2), r.value(3), r.value(4), r.value(5)});
        else
            db.exec(
                "UPDATE Trnj_Data SET Clr_Date = NULL WHERE Co_Code = ? AND Co_Year = ? AND Vch_No "
                "= ? AND Sr_No = ?",
                {Co_Code, r.value(1), r.value(4), r.value(5)});
    }
    db.exec("DELETE FROM Bank_Match WHERE Co_Code = ? AND Cb_Code = ? AND Match_No = ?",
            {Co_Code, bank, Match_No});
    work.commit();
}

CashBankVoucher voucherForLine(const StatementLine& line, qint64 bank, qint64 account) {
    CashBankVoucher v;
    v.Type = kBankBook;
    // Zero counts as a receipt, since only a negative amount is a payment.
    v.Sign = line.Amt.isNegative() ? kPayment : kReceipt;
    v.Vch_Date = line.Tr_Date;
    v.Cb_Code = bank;
    CashBankRow row;
    row.Code_Ac = account;
    row.Vch_Amt = line.Amt.abs();
    const QString ref = line.Ref_No.trimmed();
    // The reference becomes a cheque number only when it is 1 to 8 digits after trimming: "004512"
    // is kept and "NEFT123" is dropped.
    bool digits = !ref.isEmpty() && ref.size() <= 8;
    for (const QChar c : ref) digits = digits && c.isDigit();
    if (digits) row.Chq_No = ref;
    // The narration is split into the first 49 characters and the next 50.
    row.Vch_Desc = line.Narration.left(49);
    row.Vch_Desc1 = line.Narration.mid(49, 50);
    row.Print = "N";
    v.rows.push_back(row);
    return v;
}

CashBankSaveResult saveVoucherForLine(data::Database& db, const app::LoginInfo& login, qint64 bank,
                                      const StatementLine& line, const CashBankVoucher& v) {
    data::UnitOfWork work(db);
    CashBankVoucher toSave = v;
    QString proposed;
    // When no number is given, the next one is proposed and passed to saveCashBank as the proposed
    // number.
    if (toSave.Vch.isEmpty())
        toSave.Vch = proposed =
            nextCashBankNumber(db, login.Co_Code, login.Co_Year, v.Type, v.Sign);
    CashBankSaveResult saved = saveCashBank(db, login, toSave, CashBankMode::Add, proposed);
    if (!saved.ok()) return saved;
    std::vector<BookRow> rows;
    // The voucher's rows are read back for its date and kept only if they belong to the saved
    // voucher. The match then uses the rows as stored, with their signs and serials.
    for (const BookRow& r : bankBookRows(db, login.Co_Code, bank, v.Vch_Date, v.Vch_Date))
        if (r.Tbl == "T" && r.Co_Year == login.Co_Year && r.Type == saved.saved.Type &&
            r.Sign == saved.saved.Sign && r.Vch_No == saved.saved.Vch_No)
            rows.push_back(r);
    const MatchResult m =
        matchLines(db, login.Co_Code, bank, {line.Line_Id}, rows, "new voucher " + saved.saved.Vch);
    // A failed match is returned as a refusal before the commit.
    if (!m.ok()) {
        saved.error = data::Refusal::invalid(m.error);
        return saved;
    }
    work.commit();
    return saved;
}

}  // namespace quill::vouchers
