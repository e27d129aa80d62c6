/*
 * Builds the rows and layouts of the stock reports: the stock statement (read whole or a part at a
 * time), the stock ledger, the sales and purchase registers, the master lists, stock damage and
 * consignments pending. stockReports registers them as ReportDefinitions, each pairing a rows
 * function, which reads the books into a RowSet of named fields, with a layout whose columns and
 * groups name those same fields. The statement takes each lot's chests now from Stok_Bal and works
 * back to the to-date and the from-date through the movements; the kg, rate and value of the
 * chests in hand come from the stock valuation. StockStatementParts keeps its place between calls:
 * open it first, then call read until it returns false. The file also gives a master's first and
 * last codes, the kind of range a report code takes and the last document number of a code's
 * table.
 */
#include "reports/stock_reports.h"

#include <map>

#include "ledger/posting.h"
#include "reports/amount_widths.h"
#include "reports/layout_columns.h"
#include "reports/long_read.h"
#include "reports/lot_reports.h"
#include "reports/notes_reports.h"
#include "reports/report_definitions.h"
#include "vouchers/stock_valuation.h"

namespace quill::reports {

namespace {

using data::Money;
using data::Refusal;

// Titles show dates as day/month/year with slashes, e.g. 5 March 2024 gives "05/03/2024".
QString dmySlash(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// Chest counts go into the same Money values as amounts and are shown by amount columns with no
// decimals; e.g. 12 chests becomes Money 12.
Money chests(qint64 n) { return Money::fromInt(n); }

// The lot-range and category conditions of the stock reports on Item_Mast i.
QString lotConditions(const ReportRequest& r, bool categories, QVariantList& params) {
    // Each condition starts with " AND ", so the caller appends the result after its own WHERE;
    // the bound values are appended to `params` in placeholder order, so the caller must have
    // pushed every earlier value first.
    QString where;
    // Only the "Range" variant limits the lots; "All" takes every lot. Both bounds are trimmed and
    // inclusive, and lot codes compare as text.
    if (r.variant == QLatin1String("Range")) {
        where += " AND i.It_Code >= ? AND i.It_Code <= ?";
        params << r.itemFrom.trimmed() << r.itemTo.trimmed();
    }
    // The stock ledger passes false and is limited by the lot range alone.
    if (!categories) return where;
    // "Consig" keeps category 0; "Purc" keeps category 1 for "RD", 2 for "OGS" and every category
    // but 0 for any other kind; any other source adds no category condition. E.g. "Purc" with
    // "OGS" appends " AND i.Category = ?" bound to 2.
    if (r.stockSource == QLatin1String("Consig")) {
        where += " AND i.Category = ?";
        params << 0;
    } else if (r.stockSource == QLatin1String("Purc")) {
        if (r.stockKind == QLatin1String("RD") || r.stockKind == QLatin1String("OGS")) {
            where += " AND i.Category = ?";
            params << (r.stockKind == QLatin1String("RD") ? 1 : 2);
        } else {
            where += " AND i.Category <> ?";
            params << 0;
        }
    }
    return where;
}

// Names a movement type for the ledger's Particulars; the lookup trims the code, but a code not in
// the map comes back as given, untrimmed.
QString movementName(const QString& type) {
    static const std::map<QString, QString> names = {
        {"OP", "Opening Stock"}, {"PU", "Purchase"}, {"CN", "Consignment"},
        {"SR", "Sales Return"},  {"SL", "Sales"},    {"PR", "Purchase Return"},
        {"SD", "Stock Damage"},  {"PA", "Part A/c."}};
    const auto it = names.find(type.trimmed());
    return it == names.end() ? type : it->second;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Stock statement and stock ledger

namespace {

// The order must match the values addStatementLot adds; the part reader hands the same list to
// RowParts, so the whole and the part readings give the same fields.
const QStringList kStatementFields = {"Code_It",    "It_Code", "Garden", "Grade", "Invoice",
                                      "Per_Chest",  "Opening", "In",     "Out",   "Closing",
                                      "Closing_Kg", "Rate",    "Value"};

// The lot's own columns both readings of the statement select first, in this order.
const char* const kStatementLotColumns =
    "SELECT i.Code_It, i.It_Code, g.Gard_Name, d.Grad_Name, i.Invoice, i.Per_Chest, i.Rate, "
    "i.Eff_Srate, b.Chest_In - b.Chest_Out AS Now_Chests";
// An inner join: a lot with no Stok_Bal row is left out of the statement altogether.
const char* const kStatementLotJoins =
    " JOIN Stok_Bal b ON b.Co_Code = i.Co_Code AND b.Code_It = i.Code_It";
// Left joins, so a lot without a garden or grade still appears, with its name empty.
const char* const kStatementNameJoins =
    " LEFT JOIN Gard_Mast g ON g.Code_Gard = i.Code_Gard "
    "LEFT JOIN Grad_Mast d ON d.Code_Grad = i.Code_Grad";

// The movements of the period per lot: after the to-date (signed), in and out within the
// dates.
const char* const kStatementSums =
    "SUM(CASE WHEN Vch_Date > ? THEN Sign * Chest_Qty ELSE 0 END) AS After_Chests, "
    "SUM(CASE WHEN Sign = 1 AND Vch_Date >= ? AND Vch_Date <= ? THEN Chest_Qty ELSE 0 END) "
    "AS In_Chests, "
    "SUM(CASE WHEN Sign = -1 AND Vch_Date >= ? AND Vch_Date <= ? THEN Chest_Qty ELSE 0 END) "
    "AS Out_Chests";

// Five dates in the order of the placeholders of kStatementSums: the to-date for After_Chests,
// then from and to for In_Chests, then from and to for Out_Chests. They must change together.
QVariantList statementSumParams(const ReportRequest& r) {
    return {data::dateValue(r.toDate), data::dateValue(r.fromDate), data::dateValue(r.toDate),
            data::dateValue(r.fromDate), data::dateValue(r.toDate)};
}

// One lot as the statement reads it: its own columns, its chests now and the movements of
// the period.
struct StatementLot {
    // Code_It is the lot's number; It_Code is the lot code as kept, trimmed only when shown.
    qint64 Code_It = 0;
    QString It_Code, garden, grade, invoice;
    Money perChest, masterRate, effectiveRate;
    // `now` is Stok_Bal's chests at present; `after` is the signed net of movements after the
    // to-date; `in` and `out` are the chests moved in and out within the dates.
    qint64 now = 0, after = 0, in = 0, out = 0;
    // The valuation's kg, rate and value when the lot has chests in hand on the to-date.
    const vouchers::StockValuationLot* inHand = nullptr;

    // Reads columns 0 to 8, which both readings select first through kStatementLotColumns; each
    // reading then reads its own columns from index 9.
    void readOwn(const data::Row& row) {
        Code_It = row.integer(0);
        It_Code = row.text(1);
        garden = row.text(2);
        grade = row.text(3);
        invoice = row.text(4);
        perChest = row.money(5);
        masterRate = row.money(6);
        effectiveRate = row.money(7);
        now = row.integer(8);
    }
};

// Adds the lot's line, unless nothing moved and nothing is held. The kg, rate and value of
// the chests in hand are the valuation's; a lot it does not hold is valued as it would be.
void addStatementLot(RowSet& set, const StatementLot& lot, vouchers::StockRate rate) {
    // The chests on the to-date: the balance now less the net movement after it. E.g. 40 now with
    // a net 5 in after the to-date gives 35.
    const qint64 closing = lot.now - lot.after;
    // Works back through the period: with closing 35, 20 in and 10 out, the opening is 35 - 20 +
    // 10 = 25.
    const qint64 opening = closing - lot.in + lot.out;
    // A lot is skipped only when all four counts are zero; a lot that holds chests but did not
    // move still gets its line.
    if (opening == 0 && lot.in == 0 && lot.out == 0 && closing == 0) return;
    const vouchers::StockValuationLot* hand = lot.inHand;
    // Without a valuation entry the kg is Per_Chest times the closing chests, with no shortage
    // taken off; e.g. 35 chests of 30.5 kg gives 1067.5.
    const Money kg = hand ? hand->kg : lot.perChest * closing;
    // Without a valuation entry the rate comes from the lot's master and effective rates under the
    // requested rate setting, and the value from that kg and rate.
    const Money lotRate =
        hand ? hand->rate : vouchers::lotRate(lot.masterRate, lot.effectiveRate, rate);
    const Money value = hand ? hand->value : vouchers::lotValue(kg, lotRate);
    // The values follow kStatementFields one for one; names are trimmed here, not when read.
    set.add({Value::count(lot.Code_It), Value::text(lot.It_Code.trimmed()),
             Value::text(lot.garden.trimmed()), Value::text(lot.grade.trimmed()),
             Value::text(lot.invoice.trimmed()), Value::money(lot.perChest),
             Value::money(chests(opening)), Value::money(chests(lot.in)),
             Value::money(chests(lot.out)), Value::money(chests(closing)), Value::money(kg),
             Value::money(lotRate), Value::money(value)});
}

}  // namespace

// Reads the statement whole in one query: each lot's own columns, its chests now and its period
// sums, valued against the company's full stock valuation for the to-date.
RowSet stockStatementRows(data::Database& db, const ReportRequest& r, RowSink* sink) {
    RowSet set;
    set.streamTo(sink);
    set.fields = kStatementFields;
    // Bound values in placeholder order: the five sum dates of the movement subquery, its Co_Code,
    // the Co_Code of the outer WHERE, then the lot-range and category values.
    QVariantList params = statementSumParams(r);
    params << r.Co_Code << r.Co_Code;
    const QString where = lotConditions(r, true, params);
    // Stok_Bal holds each lot's chests now; the movements after the to-date are taken off.
    // Kg, rate and value of the chests in hand come from the one stock valuation, as the year
    // end and the final statements take them.
    const vouchers::StockRate rate = vouchers::stockRateOf(r.rateFlag);
    SmallCache smallCache(db);
    // The valuation of the whole company on the to-date is worked out before any lot is read and
    // kept by Code_It, so each row looks up its lot's kg, rate and value.
    std::map<qint64, vouchers::StockValuationLot> inHand;
    for (const vouchers::StockValuationLot& lot :
         vouchers::valueStock(db, r.Co_Code, r.toDate, rate).lots)
        inHand.emplace(lot.Code_It, lot);
    // Read by position as the statement walks, in the order of its columns.
    StatementLot lot;
    // The movement sums are a grouped subquery left-joined to the lots; COALESCE makes a lot with
    // no movements read 0. Ordering by It_Code then Code_It keeps lots that share a code in a
    // fixed order.
    db.read(QLatin1String(kStatementLotColumns) +
                ", COALESCE(m.After_Chests, 0) AS After_Chests, COALESCE(m.In_Chests, 0) AS "
                "In_Chests, COALESCE(m.Out_Chests, 0) AS Out_Chests FROM Item_Mast i" +
                kStatementLotJoins + " LEFT JOIN (SELECT Co_Code, Code_It, " + kStatementSums +
                " FROM Stok_Move WHERE Co_Code = ? GROUP BY Co_Code, Code_It) m "
                "ON m.Co_Code = i.Co_Code AND m.Code_It = i.Code_It" +
                kStatementNameJoins + " WHERE i.Co_Code = ?" + where +
                " ORDER BY i.It_Code, i.Code_It",
            params, [&](const data::Row& row) {
                lot.readOwn(row);
                lot.after = row.integer(9);
                lot.in = row.integer(10);
                lot.out = row.integer(11);
                const auto held = inHand.find(lot.Code_It);
                // The pointer points into `inHand`, which outlives the call to addStatementLot
                // that reads it.
                lot.inHand = held != inHand.end() ? &held->second : nullptr;
                addStatementLot(set, lot, rate);
            });
    return set;
}

// ---- the statement a part at a time -------------------------------------------------------

std::unique_ptr<StockStatementParts> StockStatementParts::open(data::Database& db,
                                                               const ReportRequest& r) {
    // Lots are walked after the last one read by their code: a lot without a code would fall
    // out of that walk (and PostgreSQL sorts it last). Asked through the index of upper-case
    // codes (Item_Mast_ItCode_Upper), which holds the lots without one.
    if (db.exists("SELECT 1 FROM Item_Mast WHERE Co_Code = ? AND UPPER(It_Code) IS NULL",
                  {r.Co_Code}))
        return nullptr;
    // Returns nullptr when any lot of the company has no code; stks.parts then answers an empty
    // RowParts.
    return std::unique_ptr<StockStatementParts>(new StockStatementParts(db, r));
}

// The rate setting is resolved once here for every part; no rows are read until read is called.
StockStatementParts::StockStatementParts(data::Database& db, const ReportRequest& r)
    : m_db(db), m_request(r), m_rate(vouchers::stockRateOf(r.rateFlag)) {}

StockStatementParts::~StockStatementParts() = default;

// Adds the next `lots` lots to `sink` and returns true while another part may follow; the part
// that reaches the end adds its rows and still returns false.
bool StockStatementParts::read(RowSink& sink, int lots) {
    if (m_done) return false;
    // At least one lot per part, e.g. a request for 0 reads 1.
    lots = qMax(1, lots);
    const ReportRequest& r = m_request;
    // The lots in hand come from the kept valuation of the to-date while it is valid; once a
    // stock change has marked it (or the books keep none), the part's own lots are summed as
    // the valuation sums them, without waiting for every lot of the company.
    const bool kept = vouchers::stockValuationKept(m_db, r.Co_Code, r.toDate);
    // The next lots in code order after the last one read, through the index of the lots with
    // a code in code order (Item_Mast_Code_Order), with their chests in hand as kept.
    QVariantList params;
    // Bound values in placeholder order: the As_On date of the kept join (only when kept),
    // Co_Code, the last lot read (after the first part), the lot-range and category values, then
    // the LIMIT.
    if (kept) params << data::dateValue(r.toDate);
    params << r.Co_Code;
    QString after;
    // Keyset walk: the row-value comparison matches the ORDER BY, so after ("A10", 57) the next
    // part still reads a second "A10" lot numbered 58 and never rereads a lot. The first part has
    // no lower bound.
    if (m_any) {
        after = QStringLiteral(" AND (i.It_Code, i.Code_It) > (?, ?)");
        params << m_lastCode << m_lastCodeIt;
    }
    const QString where = lotConditions(r, true, params);
    // The part's size is the last bound value, for the LIMIT.
    params << lots;
    // A lot's chests and shortage in hand on the to-date, when it has chests in hand.
    struct Held {
        // Filled from Kept_Stock_Lot when the valuation is kept, otherwise from lotsInHand below;
        // inHand stays false for a lot with no chests in hand.
        qint64 chests = 0;
        Money shortKg;
        bool inHand = false;
    };
    // Parallel vectors: held[i] belongs to read[i].
    std::vector<StatementLot> read;
    std::vector<Held> held;
    read.reserve(size_t(lots));
    held.reserve(size_t(lots));
    // When no valuation is kept, two NULLs stand in the place of Chests and Short_Kg so columns 9
    // and 10 keep their positions; the NULL leaves inHand false until lotsInHand fills it.
    // "It_Code IS NOT NULL" keeps the walk to lots with a code, which open has checked.
    m_db.read(QLatin1String(kStatementLotColumns) +
                  (kept ? QStringLiteral(
                              ", k.Chests, k.Short_Kg FROM Item_Mast i%1 LEFT JOIN Kept_Stock_Lot "
                              "k ON k.Co_Code = i.Co_Code AND k.As_On = ? AND k.Code_It = "
                              "i.Code_It")
                              .arg(QLatin1String(kStatementLotJoins))
                        : QStringLiteral(", NULL, NULL FROM Item_Mast i") + kStatementLotJoins) +
                  kStatementNameJoins + " WHERE i.Co_Code = ? AND i.It_Code IS NOT NULL" + after +
                  where + " ORDER BY i.It_Code, i.Code_It LIMIT ?",
              params, [&](const data::Row& row) {
                  StatementLot lot;
                  lot.readOwn(row);
                  read.push_back(std::move(lot));
                  // A lot is in hand from the kept valuation only when its Kept_Stock_Lot row
                  // exists, i.e. Chests is not NULL.
                  held.push_back({row.integer(9), row.money(10), !row.isNull(9)});
              });
    // An empty part means the previous part ended exactly on the last lot; the reader is finished
    // and adds nothing.
    if (read.empty()) {
        m_done = true;
        return false;
    }
    // The last lot read is where the next part starts.
    m_any = true;
    m_lastCode = read.back().It_Code;
    m_lastCodeIt = read.back().Code_It;
    // A short part is the last: e.g. asking 1500 lots and reading 900 marks the reader done.
    if (int(read.size()) < lots) m_done = true;

    // The period's movements of these lots only (each stock table by its index of lots). The
    // list is as long as a full part, so that every part runs the one prepared statement.
    std::map<qint64, size_t> at;
    // Bound values: the five sum dates, Co_Code, then exactly `lots` lot numbers for the IN list.
    QVariantList sumParams = statementSumParams(r);
    sumParams << r.Co_Code;
    QString list;
    // The list always has `lots` placeholders; positions past the lots read are bound to -1. E.g.
    // a part of 160 that read 40 lots binds 40 numbers and 120 times -1.
    for (int i = 0; i < lots; ++i) {
        list += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
        sumParams << (size_t(i) < read.size() ? read[size_t(i)].Code_It : qint64(-1));
    }
    // Maps each lot number to its index in `read` and `held`.
    for (size_t i = 0; i < read.size(); ++i) at.emplace(read[i].Code_It, i);
    // Without a kept valuation only this part's lots are summed, as the valuation would sum them,
    // instead of valuing every lot of the company.
    if (!kept) {
        std::vector<qint64> codes;
        codes.reserve(read.size());
        for (const StatementLot& lot : read) codes.push_back(lot.Code_It);
        for (const auto& [code, inHand] :
             vouchers::lotsInHand(m_db, r.Co_Code, r.toDate, codes, size_t(lots)))
            held[at.at(code)] = {inHand.chests, inHand.shortKg, true};
    }
    // One grouped row per lot that moved; a lot without movements keeps its after, in and out at
    // zero.
    m_db.read(QStringLiteral("SELECT Code_It, ") + kStatementSums +
                  " FROM Stok_Move WHERE Co_Code = ? AND Code_It IN (" + list +
                  ") GROUP BY Code_It",
              sumParams, [&](const data::Row& row) {
                  const auto found = at.find(row.integer(0));
                  // Rows for numbers not among the lots read are skipped.
                  if (found == at.end()) return;
                  StatementLot& lot = read[found->second];
                  lot.after = row.integer(1);
                  lot.in = row.integer(2);
                  lot.out = row.integer(3);
              });

    RowSet set;
    set.fields = kStatementFields;
    set.streamTo(&sink);
    // One valuation record serves every lot: it is overwritten before each addStatementLot, which
    // reads it within the call.
    vouchers::StockValuationLot hand;
    for (size_t i = 0; i < read.size(); ++i) {
        StatementLot& lot = read[i];
        // A lot not in hand is left without a valuation and addStatementLot values it from
        // Per_Chest and the closing chests.
        if (held[i].inHand) {
            // Valued as valueStock values a kept lot.
            hand.chests = held[i].chests;
            // The kg of a lot in hand takes its shortage into account through lotKg, unlike the
            // fallback in addStatementLot.
            hand.kg = vouchers::lotKg(lot.perChest, hand.chests, held[i].shortKg);
            hand.rate = vouchers::lotRate(lot.masterRate, lot.effectiveRate, m_rate);
            hand.value = vouchers::lotValue(hand.kg, hand.rate);
            lot.inHand = &hand;
        }
        addStatementLot(set, lot, m_rate);
    }
    // The set hands its last row back instead of passing it on.
    if (!set.rows.empty()) sink.take(set.fields, std::move(set.rows.back()));
    // True asks the caller to read again.
    return !m_done;
}

Layout stockStatementLayout() {
    Layout l;
    l.code = QStringLiteral("STKS");
    // Field names must be among kStatementFields; Code_It is not shown, and the widths are those
    // of the text rendering.
    l.columns = {textColumn("It_Code", "Lot", 10),
                 textColumn("Garden", "Garden", 12),
                 textColumn("Grade", "Grade", 7),
                 textColumn("Invoice", "Inv.", 6),
                 amountColumn("Per_Chest", "Kg/Ch", 5, 1, false),
                 amountColumn("Opening", "Opening", 7, 0),
                 amountColumn("In", "In", 6, 0),
                 amountColumn("Out", "Out", 6, 0),
                 amountColumn("Closing", "Closing", 7, 0),
                 amountColumn("Closing_Kg", "Kg", 9, 1),
                 amountColumn("Rate", "Rate", 7, 2, false),
                 amountColumn("Value", "Value", kAmountWidth, 2)};
    // A lot code such as "VAL-CTC-V-1107-32.5" and a grade name such as "BROKEN ORANGE PEKOE"
    // show whole on the painted pages; the text keeps its columns.
    l.columns[0].paintWidth = 20;
    l.columns[2].paintWidth = 22;  // capitals are wider than the digits a character is
    l.columns[4].paintWidth = 6;   // room for the bold captions "Kg/Ch" and "Opening"
    l.columns[5].paintWidth = 8;
    // The total's label sits in column 0, the lot column.
    l.labelColumn = 0;
    l.reportTotalLabel = QStringLiteral("Total");
    l.linesPerPage = 60;
    return l;
}

// The stock ledger: for each lot, an opening line dated the from-date, then each movement within
// the dates, with a running chest balance the layout keeps.
RowSet stockLedgerRows(data::Database& db, const ReportRequest& r, RowSink* sink) {
    RowSet set;
    set.streamTo(sink);
    set.fields = {"Code_It", "Lot", "Date", "Particulars", "Vch", "In", "Out"};
    // Bound values: Co_Code, the to-date, then the lot range; the ledger takes no category
    // condition.
    QVariantList params{r.Co_Code, data::dateValue(r.toDate)};
    const QString where = lotConditions(r, false, params);
    // A Part A/c. carries a lot's chests on into a lot of a new consignment: the old lot's
    // line names the consignment they went into, the new lot's the one they came from.
    std::map<qint64, QString> carriedTo, broughtFrom;
    // One query for all the company's Part A/c. carries, so each ledger line looks up its
    // particulars in memory.
    for (const QSqlRecord& p :
         db.rows("SELECT p.Code_It, p.New_Code_It, p.Vch, n.Vch AS New_Vch FROM Cons_Detl_Part p "
                 "LEFT JOIN Item_Mast m ON m.Co_Code = p.Co_Code AND m.Code_It = p.New_Code_It "
                 "LEFT JOIN Consignment n ON n.Co_Code = m.Co_Code AND n.Co_Year = m.PCo_Year AND "
                 "n.Vch_No = m.PVch_No WHERE p.Co_Code = ? AND p.New_Code_It IS NOT NULL",
                 {r.Co_Code})) {
        // carriedTo maps the old lot to the voucher of the consignment the new lot came in, which
        // is empty when no consignment matches; broughtFrom maps the new lot to the Part A/c.
        // voucher. A later row for the same lot overwrites an earlier one.
        carriedTo[data::toInt(p.value("Code_It"))] = data::text(p.value("New_Vch")).trimmed();
        broughtFrom[data::toInt(p.value("New_Code_It"))] = data::text(p.value("Vch")).trimmed();
    }
    // E.g. a "PA" row of a carried lot reads "Carried to 45" and the "CN" row of the lot it went
    // into reads "Brought from PA-12"; a "PA" row with no known target falls back to its movement
    // name.
    auto particulars = [&](qint64 lot, const QString& type) {
        if (type == QLatin1String("PA")) {
            const auto to = carriedTo.find(lot);
            if (to != carriedTo.end() && !to->second.isEmpty()) return "Carried to " + to->second;
        } else if (type == QLatin1String("CN")) {
            const auto from = broughtFrom.find(lot);
            if (from != broughtFrom.end()) return "Brought from " + from->second;
        }
        return movementName(type);
    };
    // The movements come lot by lot: each lot's opening first, then its movements in the
    // period, so only the lot at hand is held.
    struct Move {
        // One movement within the dates of the lot at hand; `in` is true for a positive sign.
        QDate date;
        qint64 chests = 0;
        bool in = false;
        QString type, Co_Year, Vch;
        qint64 Vch_No = 0;
    };
    // The state of the lot being read: its number, whether any lot has started, its heading text,
    // its opening chests and its movements so far.
    qint64 code = 0;
    bool any = false;
    QString lot;
    qint64 opening = 0;
    std::vector<Move> moves;
    // Writes out the lot at hand. A positive opening goes in In and a negative one in Out, e.g. -3
    // shows 3 Out; a zero opening adds no line. Each movement carries the link stockMoveLink makes
    // from its type, year, number and voucher.
    auto flush = [&] {
        if (!any) return;
        if (opening != 0)
            set.add({Value::count(code), Value::text(lot), Value::date(r.fromDate),
                     Value::text(QStringLiteral("Opening Balance")), Value::text(QString()),
                     Value::money(chests(opening > 0 ? opening : 0)),
                     Value::money(chests(opening < 0 ? -opening : 0))});
        for (const Move& m : moves)
            set.add({Value::count(code), Value::text(lot), Value::date(m.date),
                     Value::text(particulars(code, m.type)), Value::text(m.Vch),
                     Value::money(chests(m.in ? m.chests : 0)),
                     Value::money(chests(m.in ? 0 : m.chests))},
                    stockMoveLink(m.type, m.Co_Year, m.Vch_No, m.Vch));
        // Reset so that the next lot starts from zero.
        moves.clear();
        opening = 0;
    };
    SmallCache smallCache(db);
    // Rows with no date are included and counted into the opening. The order keeps a lot's rows
    // together, by date, with movements in (Sign 1) before movements out on the same day.
    db.read(
        "SELECT m.Code_It, i.It_Code, g.Gard_Name, d.Grad_Name, i.Invoice, m.Sign, m.Chest_Qty, "
        "m.Vch_Date, m.Vch, m.Vch_Type, m.Co_Year, m.Vch_No FROM Stok_Move m "
        "JOIN Item_Mast i ON i.Co_Code = m.Co_Code AND i.Code_It = m.Code_It "
        "LEFT JOIN Gard_Mast g ON g.Code_Gard = i.Code_Gard "
        "LEFT JOIN Grad_Mast d ON d.Code_Grad = i.Code_Grad "
        "WHERE m.Co_Code = ? AND (m.Vch_Date IS NULL OR m.Vch_Date <= ?)" +
            // A day's movements of one side and number (a sale and a purchase return both
            // numbered 1) by voucher, type and chests: one order on every engine, and with it
            // the running balance.
            where +
            " ORDER BY i.It_Code, m.Code_It, m.Vch_Date, m.Sign DESC, m.Vch_No, m.Vch, "
            "m.Vch_Type, m.Co_Year, m.Chest_Qty",
        params, [&](const data::Row& row) {
            const qint64 rowCode = row.integer(0);
            // A new lot number writes out the previous lot first; the heading joins lot code,
            // garden, grade and invoice.
            if (!any || rowCode != code) {
                flush();
                any = true;
                code = rowCode;
                lot = row.text(1).trimmed() + "  " + row.text(2).trimmed() + " " +
                      row.text(3).trimmed() + "  Inv. " + row.text(4).trimmed();
            }
            const QDate date = data::toDate(row.value(7));
            const qint64 n = row.integer(6);
            const qint64 sign = row.integer(5);
            // Movements with no date or before the from-date only build the opening: from 1 April,
            // a purchase of 10 on 15 March and a sale of 4 on 20 March give an opening of 6. A lot
            // with no movements up to the to-date has no rows.
            if (!date.isValid() || date < r.fromDate) {
                opening += n * sign;
                return;
            }
            // Positions: 9 Vch_Type, 10 Co_Year, 8 Vch, 11 Vch_No.
            moves.push_back({date, n, sign > 0, row.text(9).trimmed(), row.text(10),
                             row.text(8).trimmed(), row.integer(11)});
        });
    // The last lot is written out here, as no later row triggers it.
    flush();
    return set;
}

Layout stockLedgerLayout() {
    Layout l;
    l.code = QStringLiteral("STKL");
    // In and Out are blank when zero, so each line shows one side.
    Column in = amountColumn("In", "In", 8, 0);
    in.blankZero = true;
    Column out = amountColumn("Out", "Out", 8, 0);
    out.blankZero = true;
    // The balance column shows kBalanceField, kept by the layout's RunningBalance of In and Out
    // starting from 0, with no decimals.
    Column balance{kBalanceField, QStringLiteral("Balance"), 9, Align::Right};
    balance.decimals = 0;
    l.columns = {Column{"Date", "Date", 10, Align::Left},
                 textColumn("Particulars", "Particulars", 21),
                 textColumn("Vch", "Vch. No.", 8),
                 in,
                 out,
                 balance};
    // Grouped by lot number with the lot heading text; each group closes with its total and
    // closing chests.
    GroupLevel lot;
    lot.keyField = QStringLiteral("Code_It");
    lot.headingField = QStringLiteral("Lot");
    lot.caption = QStringLiteral("Lot");
    lot.totalLabel = QStringLiteral("Total");
    lot.closingLabel = QStringLiteral("Closing Chests");
    l.groups = {lot};
    l.balance = RunningBalance{QStringLiteral("In"), QStringLiteral("Out"), 0};
    l.balance->carriedLabel = QStringLiteral("Chests c/f");
    l.balance->broughtLabel = QStringLiteral("Chests b/f");
    l.labelColumn = 1;
    l.linesPerPage = 60;
    return l;
}

// ---------------------------------------------------------------------------------------
// Sales and purchase registers

namespace {

// The register of sales bills (Sales) or of sales returns (Sales_Return).
RowSet salesRegisterRows(const ReportContext& c, const QString& header, const QString& detail,
                         int voucherType) {
    // Fields in the order of the values added below.
    RowSet set;
    set.fields = {"Date", "Vch",   "Party", "Broker", "Chests",
                  "Kg",   "Goods", "Taxes", "Others", "Total"};
    // Each bill's chests and kg are summed in one pass over the lines of the bills of the
    // period (one GROUP BY joined to the bills), not by two statements per bill. Lines are
    // joined to their lots by company and lot number: lot numbers are per company.
    const QString period = QStringLiteral(
        " WHERE %1.Co_Code = ? AND %1.Co_Year = ? AND %1.Bill_Date >= ? AND "
        "%1.Bill_Date <= ?");
    // The period values are bound twice, first for the subquery's bills (h), then for the outer
    // bills (s): Co_Code, Co_Year, from and to.
    const QVariantList periodParams{c.request.Co_Code, c.request.Co_Year,
                                    data::dateValue(c.request.fromDate),
                                    data::dateValue(c.request.toDate)};
    // The subquery is limited to the same company, year and dates as the outer bills, so joining
    // on Bill_No alone pairs each bill with its own sums. A line's kg is chests times Per_Chest
    // less its shortage, a NULL shortage counting as 0.
    c.db.read(
        "SELECT s.Bill_No, s.Vch, s.Bill_Date, a.Ac_Name, k.Ac_Name AS Bk_Name, s.Net_Amt, "
        "s.ST_Amt, s.Sur_Amt, s.CST_Amt, s.Disc_Amt, s.Del_Amt, s.Oth_Chg1, s.Oth_Chg2, "
        "s.Round_Off, s.Tot_Amt, x.Chests, x.Kg FROM " +
            header +
            " s LEFT JOIN (SELECT d.Bill_No, SUM(d.Chest_Qty) AS Chests, "
            "SUM(d.Chest_Qty * i.Per_Chest - COALESCE(d.Short_Qty, 0)) AS Kg FROM " +
            header + " h JOIN " + detail +
            " d ON d.Co_Code = h.Co_Code AND d.Co_Year = h.Co_Year AND d.Bill_No = h.Bill_No "
            "LEFT JOIN Item_Mast i ON i.Co_Code = d.Co_Code AND i.Code_It = d.Code_It" +
            period.arg(QLatin1String("h")) +
            " GROUP BY d.Bill_No) x ON x.Bill_No = s.Bill_No "
            "LEFT JOIN Acct_Mast a ON a.Code_Ac = s.Code_Ac "
            "LEFT JOIN Acct_Mast k ON k.Code_Ac = s.BK_Code" +
            period.arg(QLatin1String("s")) + " ORDER BY s.Bill_Date, s.Bill_No",
        periodParams + periodParams, [&](const data::Row& r) {
            // By position, in the order of the columns selected.
            const QString vch = r.text(1).trimmed();
            // Taxes is ST + surcharge + CST; Others is delivery + the two other charges +
            // round-off less discount, e.g. 100 + 20 + 0 + 0.40 - 50 = 70.40. Each line opens its
            // bill by voucher type, year and Bill_No.
            set.add(
                {Value::date(data::toDate(r.value(2))), Value::text(vch),
                 Value::text(r.text(3).trimmed()), Value::text(r.text(4).trimmed()),
                 Value::money(chests(r.integer(15))), Value::money(r.money(16)),
                 Value::money(r.money(5)), Value::money(r.money(6) + r.money(7) + r.money(8)),
                 Value::money(r.money(10) + r.money(11) + r.money(12) + r.money(13) - r.money(9)),
                 Value::money(r.money(14))},
                RowLink::voucher(voucherType, c.request.Co_Year, r.integer(0), vch));
        });
    return set;
}

// Landscape, as its ten columns are wider than a portrait page allows; the total's label goes in
// the Party column.
Layout salesRegisterLayout(const QString& code) {
    Layout l;
    l.code = code;
    l.variant = QStringLiteral("Register");
    l.columns = {Column{"Date", "Date", 10, Align::Left},
                 textColumn("Vch", "Bill No.", 8),
                 textColumn("Party", "Party", 22),
                 textColumn("Broker", "Broker", 14),
                 amountColumn("Chests", "Chests", 6, 0),
                 amountColumn("Kg", "Nett Kg", 9, 1),
                 amountColumn("Goods", "Goods", kAmountWidth, 2),
                 amountColumn("Taxes", "Taxes", kAmountWidth, 2),
                 amountColumn("Others", "Others", kAmountWidth, 2),
                 amountColumn("Total", "Bill Amount", kAmountWidth, 2)};
    l.labelColumn = 2;
    l.reportTotalLabel = QStringLiteral("Total");
    l.linesPerPage = 60;
    l.landscape = true;
    return l;
}

// The register of purchases (Purchase) or of purchase returns (Purchase_Return, which keeps no
// bill number and no rounding).
RowSet purchaseRegisterRows(const ReportContext& c, const QString& header, const QString& detail,
                            int voucherType) {
    // Returns are told by their header table; they select Chl_No in the place of Pbill_No and 0 in
    // the place of Round_Off, so the column positions are the same for both.
    const bool returns = header == QLatin1String("Purchase_Return");
    RowSet set;
    set.fields = {"Category", "Category_Name", "Date",   "Vch",  "Bill", "Party", "Chests",
                  "Kg",       "Goods",         "Others", "Total"};
    // Each voucher's chests and kg are summed in one GROUP BY over the lines of the vouchers
    // of the period, joined to the vouchers (as in the sales register).
    const QString period = QStringLiteral(
        " WHERE %1.Co_Code = ? AND %1.Co_Year = ? AND %1.Vch_Date >= ? AND "
        "%1.Vch_Date <= ?");
    // Bound twice as in the sales register: once for the subquery's vouchers, once for the outer
    // ones.
    const QVariantList periodParams{c.request.Co_Code, c.request.Co_Year,
                                    data::dateValue(c.request.fromDate),
                                    data::dateValue(c.request.toDate)};
    // Ordered by Category first, so the layout's Category group gets each category's vouchers
    // together.
    c.db.read(
        "SELECT p.Vch_No, p.Vch, p.Vch_Date, " +
            QString(returns ? "p.Chl_No AS Pbill_No, 0 AS Round_Off" : "p.Pbill_No, p.Round_Off") +
            ", p.Category, a.Ac_Name, p.Net_Amt, "
            "p.Oth_Amt1, p.Oth_Amt2, p.Oth_Amt3, p.Oth_Amt4, p.Oth_Amt5, p.Tot_Amt, "
            "x.Chests, x.Kg FROM " +
            header +
            " p LEFT JOIN (SELECT d.Vch_No, SUM(d.Chest_Qty) AS Chests, "
            "SUM(d.Chest_Qty * i.Per_Chest - COALESCE(d.Short_Qty, 0)) AS Kg FROM " +
            header + " h JOIN " + detail +
            " d ON d.Co_Code = h.Co_Code AND d.Co_Year = h.Co_Year AND d.Vch_No = h.Vch_No "
            "LEFT JOIN Item_Mast i ON i.Co_Code = d.Co_Code AND i.Code_It = d.Code_It" +
            period.arg(QLatin1String("h")) +
            " GROUP BY d.Vch_No) x ON x.Vch_No = p.Vch_No "
            "LEFT JOIN Acct_Mast a ON a.Code_Ac = p.Code_Ac" +
            period.arg(QLatin1String("p")) + " ORDER BY p.Category, p.Vch_Date, p.Vch_No",
        periodParams + periodParams, [&](const data::Row& r) {
            // By position, in the order of the columns selected.
            const int category = int(r.integer(5));
            const QString vch = r.text(1).trimmed();
            // Others is the five other amounts plus the round-off (column 4); the line opens its
            // voucher by type, year and Vch_No.
            set.add({Value::count(category),
                     Value::text(category == 1 ? QStringLiteral("OGS") : QStringLiteral("RD")),
                     Value::date(data::toDate(r.value(2))), Value::text(vch),
                     Value::text(r.text(3).trimmed()), Value::text(r.text(6).trimmed()),
                     Value::money(chests(r.integer(14))), Value::money(r.money(15)),
                     Value::money(r.money(7)),
                     Value::money(r.money(8) + r.money(9) + r.money(10) + r.money(11) +
                                  r.money(12) + r.money(4)),
                     Value::money(r.money(13))},
                    RowLink::voucher(voucherType, c.request.Co_Year, r.integer(0), vch));
        });
    return set;
}

Layout purchaseRegisterLayout(const QString& code) {
    Layout l;
    l.code = code;
    l.variant = QStringLiteral("Register");
    l.columns = {Column{"Date", "Date", 10, Align::Left},
                 textColumn("Vch", "Vch No.", 8),
                 textColumn("Bill", "Bill No.", 10),
                 textColumn("Party", "Party", 24),
                 amountColumn("Chests", "Chests", 6, 0),
                 amountColumn("Kg", "Nett Kg", 9, 1),
                 amountColumn("Goods", "Goods", kAmountWidth, 2),
                 amountColumn("Others", "Others", kAmountWidth, 2),
                 amountColumn("Total", "Bill Amount", kAmountWidth, 2)};
    // Groups by the Category number, with its name as the heading and a total per category.
    GroupLevel category;
    category.keyField = QStringLiteral("Category");
    category.headingField = QStringLiteral("Category_Name");
    category.caption = QStringLiteral("Category");
    category.totalLabel = QStringLiteral("Total");
    l.groups = {category};
    l.labelColumn = 3;
    l.reportTotalLabel = QStringLiteral("Grand Total");
    l.linesPerPage = 60;
    l.landscape = true;
    return l;
}

// ---------------------------------------------------------------------------------------
// Master lists

struct MasterList {
    const char* code;
    const char* title;
    // GROUP and PARTY ranges are numbers; the others compare as text.
    bool numeric;  // the range is of numbers
    // Only ITEM reads its range from the item boxes; the others read TxtFrom and TxtTo.
    bool items;    // the range is in Txt_ItemFrom/Txt_ItemTo
};

const MasterList kMasters[] = {
    {"GARDEN", "Garden Master ", false, false}, {"GRADE", "Grade Master ", false, false},
    {"ITEM", "Item Master ", false, true},      {"GROUP", "Group Master ", true, false},
    {"PARTY", "Party Master ", true, false},
};

// Each refusal names the box to correct. An empty bound refuses that box; for numeric masters a
// from that is not a number refuses the from box, and a to that is not a number or is below from
// refuses the to box. Text ranges compare as strings, e.g. GARDEN from "AB" to "AA" is refused at
// TxtTo.
Refusal checkMasterRange(const ReportContext& c, const MasterList& m) {
    const QString from = (m.items ? c.request.itemFrom : c.request.codeFrom).trimmed();
    const QString to = (m.items ? c.request.itemTo : c.request.codeTo).trimmed();
    const QString fromBox = m.items ? QStringLiteral("Txt_ItemFrom") : QStringLiteral("TxtFrom");
    const QString toBox = m.items ? QStringLiteral("Txt_ItemTo") : QStringLiteral("TxtTo");
    if (from.isEmpty()) return Refusal::invalid(report_texts::kChooseCodes, fromBox);
    if (to.isEmpty()) return Refusal::invalid(report_texts::kChooseCodes, toBox);
    if (m.numeric) {
        bool a = false, b = false;
        const qint64 f = from.toLongLong(&a), t = to.toLongLong(&b);
        if (!a) return Refusal::invalid(report_texts::kChooseCodes, fromBox);
        if (!b || t < f) return Refusal::invalid(report_texts::kChooseCodes, toBox);
    } else if (to < from) {
        return Refusal::invalid(report_texts::kChooseCodes, toBox);
    }
    return {};
}

// Chooses its query by master code; the field list differs per branch and must match
// masterLayout's columns for the same code.
RowSet masterRows(const ReportContext& c, const MasterList& m) {
    RowSet set;
    const QString code = QLatin1String(m.code);
    const QString from = (m.items ? c.request.itemFrom : c.request.codeFrom).trimmed();
    const QString to = (m.items ? c.request.itemTo : c.request.codeTo).trimmed();
    auto t = [](const QVariant& v) { return Value::text(data::text(v).trimmed()); };
    // Gardens and grades are read by their short code within the range, with no company condition.
    if (code == QLatin1String("GARDEN") || code == QLatin1String("GRADE")) {
        const bool garden = code == QLatin1String("GARDEN");
        set.fields = {"Code", "Short", "Name"};
        const QString sql =
            garden ? "SELECT Code_Gard, Gard_Code, Gard_Name FROM Gard_Mast WHERE Gard_Code >= ? "
                     "AND Gard_Code <= ? ORDER BY Gard_Code"
                   : "SELECT Code_Grad, Grad_Code, Grad_Name FROM Grad_Mast WHERE Grad_Code >= ? "
                     "AND Grad_Code <= ? ORDER BY Grad_Code";
        for (const QSqlRecord& r : c.db.rows(sql, {from, to}))
            set.add({Value::count(data::toInt(r.value(0))), t(r.value(1)), t(r.value(2))});
    } else if (code == QLatin1String("ITEM")) {
        // Only the item list streams to the sink, as it holds every lot of the company in the
        // range.
        set.fields = {"It_Code",   "Garden", "Grade",    "Invoice",
                      "Per_Chest", "Date",   "Category", "Rate"};
        set.streamTo(c.rowSink);
        // Read by position (a long list: every lot of the company).
        c.db.read(
            "SELECT i.It_Code, g.Gard_Name, d.Grad_Name, i.Invoice, i.Per_Chest, "
            "i.PVch_Date, i.Category, i.Rate FROM Item_Mast i "
            "LEFT JOIN Gard_Mast g ON g.Code_Gard = i.Code_Gard "
            "LEFT JOIN Grad_Mast d ON d.Code_Grad = i.Code_Grad "
            "WHERE i.Co_Code = ? AND i.It_Code >= ? AND i.It_Code <= ? "
            "ORDER BY i.It_Code, i.Code_It",
            {c.request.Co_Code, from, to}, [&](const data::Row& r) {
                // Category 0 shows as Consignment, 2 as OGS and any other value as RD.
                const int cat = int(r.integer(6));
                set.add({Value::text(r.text(0).trimmed()), Value::text(r.text(1).trimmed()),
                         Value::text(r.text(2).trimmed()), Value::text(r.text(3).trimmed()),
                         Value::money(r.money(4)), Value::date(data::toDate(r.value(5))),
                         Value::text(cat == 0   ? QStringLiteral("Consignment")
                                     : cat == 2 ? QStringLiteral("OGS")
                                                : QStringLiteral("RD")),
                         Value::money(r.money(7))});
            });
    } else if (code == QLatin1String("GROUP")) {
        // The range is bound as numbers; checkMasterRange has already refused texts that are not
        // numbers.
        set.fields = {"Code", "Name", "Under"};
        for (const QSqlRecord& r : c.db.rows(
                 "SELECT b.Gr_Code, b.Gr_Name, u.Gr_Name FROM Bsgr_Mast b LEFT JOIN Bsgr_Mast u "
                 "ON u.Gr_Code = b.Gr_Under WHERE b.Gr_Code >= ? AND b.Gr_Code <= ? "
                 "ORDER BY b.Gr_Code",
                 {from.toLongLong(), to.toLongLong()}))
            set.add({Value::count(data::toInt(r.value(0))), t(r.value(1)), t(r.value(2))});
    } else {
        // The remaining master, PARTY: accounts by Code_Ac with their group's name.
        set.fields = {"Code", "Name", "Address", "City", "Phone", "Group"};
        for (const QSqlRecord& r : c.db.rows(
                 "SELECT a.Code_Ac, a.Ac_Name, a.Add1, a.City, a.Phone, b.Gr_Name FROM Acct_Mast a "
                 "LEFT JOIN Bsgr_Mast b ON b.Gr_Code = a.Gr_Code WHERE a.Code_Ac >= ? AND "
                 "a.Code_Ac <= ? ORDER BY a.Code_Ac",
                 {from.toLongLong(), to.toLongLong()}))
            set.add({Value::count(data::toInt(r.value(0))), t(r.value(1)), t(r.value(2)),
                     t(r.value(3)), t(r.value(4)), t(r.value(5))});
    }
    return set;
}

// The columns of each branch name the fields masterRows gives for the same code.
Layout masterLayout(const MasterList& m) {
    Layout l;
    l.code = QLatin1String(m.code);
    const QString code = l.code;
    if (code == QLatin1String("GARDEN") || code == QLatin1String("GRADE"))
        l.columns = {Column{"Code", "No.", 6, Align::Right}, textColumn("Short", "Code", 8),
                     textColumn("Name", "Name", 40)};
    else if (code == QLatin1String("ITEM"))
        l.columns = {textColumn("It_Code", "Lot", 12),
                     textColumn("Garden", "Garden", 16),
                     textColumn("Grade", "Grade", 8),
                     textColumn("Invoice", "Invoice", 8),
                     amountColumn("Per_Chest", "Kg/Ch", 6, 1, false),
                     Column{"Date", "Date", 10, Align::Left},
                     textColumn("Category", "Category", 11),
                     amountColumn("Rate", "Rate", 9, 2, false)};
    else if (code == QLatin1String("GROUP"))
        l.columns = {Column{"Code", "Code", 6, Align::Right}, textColumn("Name", "Group", 36),
                     textColumn("Under", "Under", 30)};
    else
        l.columns = {Column{"Code", "Code", 6, Align::Right}, textColumn("Name", "Party", 30),
                     textColumn("Address", "Address", 24),    textColumn("City", "City", 14),
                     textColumn("Phone", "Phone", 14),        textColumn("Group", "Group", 20)};
    l.linesPerPage = 60;
    return l;
}

// ---------------------------------------------------------------------------------------
// Stock damage

RowSet stockDamageRows(const ReportContext& c) {
    // Fields in the order of the values added below; Vch_No and Voucher feed the layout's group.
    RowSet set;
    set.fields = {"Vch_No", "Voucher", "Lot",   "Garden", "Grade", "Invoice",
                  "Chests", "Kg",      "Short", "Rate",   "Amount"};
    // Voucher numbers compared as texts, as bound values; lines joined to their lots by
    // company and lot number.
    const auto rows = c.db.rows(
        "SELECT h.Vch_No, h.Vch, h.Vch_Date, h.Category, h.Con_Vch, h.Ref_No, h.Ref_Date, "
        "i.It_Code, "
        "g.Gard_Name, r.Grad_Name, i.Invoice, i.Per_Chest, d.Chest_Qty, d.Short_Qty, d.Rate, "
        "d.Amount FROM Stok_Aduj h JOIN Stok_Aduj_Detl d ON d.Co_Code = h.Co_Code AND "
        "d.Co_Year = h.Co_Year AND d.Vch_No = h.Vch_No JOIN Item_Mast i ON i.Co_Code = "
        "d.Co_Code AND i.Code_It = d.Code_It LEFT JOIN Gard_Mast g ON g.Code_Gard = i.Code_Gard "
        "LEFT JOIN Grad_Mast r ON r.Code_Grad = i.Code_Grad WHERE h.Co_Code = ? AND "
        "h.Co_Year = ? AND h.Vch >= ? AND h.Vch <= ? ORDER BY h.Vch_No, d.sr_no",
        {c.request.Co_Code, c.request.Co_Year, c.request.codeFrom.trimmed(),
         c.request.codeTo.trimmed()});
    // One line per detail row, in voucher number and line order.
    for (const QSqlRecord& r : rows) {
        const qint64 n = data::toInt(r.value("Chest_Qty"));
        // E.g. "Vch No. 7  Dt. 05-03-2024", then "  Consignment 12" or "  Purchase 12" when the
        // source voucher is set, then "  Ref. R5 Dt. ..." when a reference is set.
        QString voucher = "Vch No. " + data::text(r.value("Vch")).trimmed() + "  Dt. " +
                          data::toDate(r.value("Vch_Date")).toString("dd-MM-yyyy");
        const QString con = data::text(r.value("Con_Vch")).trimmed();
        // The source: a consignment (category 0) or, for a bought lot, its purchase.
        if (!con.isEmpty())
            voucher +=
                (data::toInt(r.value("Category")) == 0 ? "  Consignment " : "  Purchase ") + con;
        const QString ref = data::text(r.value("Ref_No")).trimmed();
        if (!ref.isEmpty())
            voucher += "  Ref. " + ref + " Dt. " +
                       data::toDate(r.value("Ref_Date")).toString("dd-MM-yyyy");
        // Kg is Per_Chest times chests with no shortage taken off; the shortage is shown in its
        // own column.
        set.add(
            {Value::count(data::toInt(r.value("Vch_No"))), Value::text(voucher),
             Value::text(data::text(r.value("It_Code")).trimmed()),
             Value::text(data::text(r.value("Gard_Name")).trimmed()),
             Value::text(data::text(r.value("Grad_Name")).trimmed()),
             Value::text(data::text(r.value("Invoice")).trimmed()), Value::money(chests(n)),
             Value::money(Money::fromVariant(r.value("Per_Chest")) * n),
             Value::money(Money::fromVariant(r.value("Short_Qty"))),
             Value::money(Money::fromVariant(r.value("Rate"))),
             Value::money(Money::fromVariant(r.value("Amount")))},
            RowLink::voucher(kStockDamageLink, c.request.Co_Year, data::toInt(r.value("Vch_No")),
                             data::text(r.value("Vch")).trimmed()));
    }
    return set;
}

Layout stockDamageLayout() {
    Layout l;
    // The code matches the one lastDocument uses for the stock adjustment vouchers.
    l.code = QStringLiteral("STDEMAGE");
    l.columns = {textColumn("Lot", "Lot", 12),
                 textColumn("Garden", "Garden", 14),
                 textColumn("Grade", "Grade", 8),
                 textColumn("Invoice", "Invoice", 8),
                 amountColumn("Chests", "Chests", 6, 0),
                 amountColumn("Kg", "Kg", 9, 1),
                 amountColumn("Short", "Short", 7, 1),
                 amountColumn("Rate", "Rate", 8, 2, false),
                 amountColumn("Amount", "Amount", kAmountWidth, 2)};
    // Grouped by voucher number, with the voucher text as the heading and a total per voucher.
    GroupLevel voucher;
    voucher.keyField = QStringLiteral("Vch_No");
    voucher.headingField = QStringLiteral("Voucher");
    voucher.caption = QStringLiteral("Voucher");
    voucher.totalLabel = QStringLiteral("Total");
    l.groups = {voucher};
    l.labelColumn = 0;
    l.reportTotalLabel = QStringLiteral("Grand Total");
    l.linesPerPage = 60;
    return l;
}

// ---------------------------------------------------------------------------------------
// Consignments pending

RowSet consignmentPendingRows(const ReportContext& c) {
    // Fields in the order of the values added below.
    RowSet set;
    set.fields = {"Vch_No",  "Consignment", "Lot",      "Garden", "Grade",
                  "Invoice", "Received",    "Disposed", "Pending"};
    // The chests still unsold and undamaged of each lot are its stock balance now.
    const auto rows = c.db.rows(
        "SELECT h.Vch_No, h.Vch, h.Arrival_Date, a.Ac_Name, i.It_Code, g.Gard_Name, "
        "r.Grad_Name, i.Invoice, d.Chest_Qty, b.Chest_In, b.Chest_Out FROM Consignment h "
        "JOIN Consignment_Detl d ON d.Co_Code = h.Co_Code AND d.Co_Year = h.Co_Year AND "
        "d.Vch_No = h.Vch_No JOIN Item_Mast i ON i.Co_Code = d.Co_Code AND i.Code_It = "
        "d.Code_It LEFT JOIN Stok_Bal b ON b.Co_Code = d.Co_Code AND b.Code_It = d.Code_It "
        "LEFT JOIN Acct_Mast a ON a.Code_Ac = h.Code_Ac LEFT JOIN Gard_Mast g ON g.Code_Gard = "
        "i.Code_Gard LEFT JOIN Grad_Mast r ON r.Code_Grad = i.Code_Grad WHERE h.Co_Code = ? AND "
        "h.Co_Year = ? AND h.Vch >= ? AND h.Vch <= ? ORDER BY h.Vch_No, d.Sr_No",
        {c.request.Co_Code, c.request.Co_Year, c.request.codeFrom.trimmed(),
         c.request.codeTo.trimmed()});
    // E.g. "Consignment 12  Dt. 05-03-2024  " followed by the sender's account name.
    for (const QSqlRecord& r : rows) {
        const QString heading = "Consignment " + data::text(r.value("Vch")).trimmed() + "  Dt. " +
                                data::toDate(r.value("Arrival_Date")).toString("dd-MM-yyyy") +
                                "  " + data::text(r.value("Ac_Name")).trimmed();
        // The lot's balance now, not as on a date: e.g. 50 in and 18 out gives 18 disposed and 32
        // pending, while Received shows the consignment line's own chests.
        const qint64 in = data::toInt(r.value("Chest_In"));
        const qint64 out = data::toInt(r.value("Chest_Out"));
        set.add({Value::count(data::toInt(r.value("Vch_No"))), Value::text(heading),
                 Value::text(data::text(r.value("It_Code")).trimmed()),
                 Value::text(data::text(r.value("Gard_Name")).trimmed()),
                 Value::text(data::text(r.value("Grad_Name")).trimmed()),
                 Value::text(data::text(r.value("Invoice")).trimmed()),
                 Value::money(chests(data::toInt(r.value("Chest_Qty")))), Value::money(chests(out)),
                 Value::money(chests(in - out))});
    }
    return set;
}

Layout consignmentPendingLayout() {
    Layout l;
    l.code = QStringLiteral("CONSIGNPEN");
    l.columns = {textColumn("Lot", "Lot", 12),
                 textColumn("Garden", "Garden", 14),
                 textColumn("Grade", "Grade", 8),
                 textColumn("Invoice", "Invoice", 8),
                 amountColumn("Received", "Received", 8, 0),
                 amountColumn("Disposed", "Sold/Dmg.", 9, 0),
                 amountColumn("Pending", "Pending", 8, 0)};
    GroupLevel consignment;
    consignment.keyField = QStringLiteral("Vch_No");
    consignment.headingField = QStringLiteral("Consignment");
    consignment.caption = QStringLiteral("Consignment");
    consignment.totalLabel = QStringLiteral("Total");
    l.groups = {consignment};
    l.labelColumn = 0;
    l.reportTotalLabel = QStringLiteral("Grand Total");
    l.linesPerPage = 60;
    return l;
}

// Voucher texts compare as strings, as the queries compare Vch: from "9" to "12" is refused, since
// "12" sorts before "9".
Refusal checkVoucherRange(const ReportContext& c) {
    const QString from = c.request.codeFrom.trimmed(), to = c.request.codeTo.trimmed();
    if (from.isEmpty())
        return Refusal::invalid(report_texts::kChooseCodes, QStringLiteral("TxtFrom"));
    if (to.isEmpty() || to < from)
        return Refusal::invalid(report_texts::kChooseCodes, QStringLiteral("TxtTo"));
    return {};
}

}  // namespace

// Presets a master's range to its first and last codes, with their names; when either query
// returns nothing the range stays empty.
MasterRange masterRangePreset(data::Database& db, const QString& code, int coCode) {
    MasterRange range;
    // Both queries take the same bound values.
    auto fill = [&](const QString& sqlFirst, const QString& sqlLast, const QVariantList& params) {
        const auto first = db.rows(sqlFirst, params);
        const auto last = db.rows(sqlLast, params);
        if (first.empty() || last.empty()) return;
        range.from = data::text(first.front().value(0)).trimmed();
        range.fromName = data::text(first.front().value(1)).trimmed();
        range.to = data::text(last.front().value(0)).trimmed();
        range.toName = data::text(last.front().value(1)).trimmed();
    };
    // The masters' tables are read without a company; lots are read for the given company and show
    // their code as their name.
    if (code == QLatin1String("GARDEN"))
        fill("SELECT Gard_Code, Gard_Name FROM Gard_Mast ORDER BY Gard_Code LIMIT 1",
             "SELECT Gard_Code, Gard_Name FROM Gard_Mast ORDER BY Gard_Code DESC LIMIT 1", {});
    else if (code == QLatin1String("GRADE"))
        fill("SELECT Grad_Code, Grad_Name FROM Grad_Mast ORDER BY Grad_Code LIMIT 1",
             "SELECT Grad_Code, Grad_Name FROM Grad_Mast ORDER BY Grad_Code DESC LIMIT 1", {});
    else if (code == QLatin1String("GROUP"))
        fill("SELECT Gr_Code, Gr_Name FROM Bsgr_Mast ORDER BY Gr_Code LIMIT 1",
             "SELECT Gr_Code, Gr_Name FROM Bsgr_Mast ORDER BY Gr_Code DESC LIMIT 1", {});
    else if (code == QLatin1String("PARTY"))
        fill("SELECT Code_Ac, Ac_Name FROM Acct_Mast ORDER BY Code_Ac LIMIT 1",
             "SELECT Code_Ac, Ac_Name FROM Acct_Mast ORDER BY Code_Ac DESC LIMIT 1", {});
    else if (code == QLatin1String("ITEM") || code == QLatin1String("STKL") ||
             code == QLatin1String("STKS"))
        fill("SELECT It_Code, It_Code FROM Item_Mast WHERE Co_Code = ? ORDER BY It_Code LIMIT 1",
             "SELECT It_Code, It_Code FROM Item_Mast WHERE Co_Code = ? ORDER BY It_Code DESC "
             "LIMIT 1",
             {coCode});
    return range;
}

// A code not in the table takes no range (None).
CodeRange codeRangeOf(const QString& code) {
    static const std::map<QString, CodeRange> ranges = {
        {"INVOICE", CodeRange::Documents},  {"PRECEIPT", CodeRange::Documents},
        {"DDLETTER", CodeRange::Documents}, {"ACSALE", CodeRange::Documents},
        {"GARDEN", CodeRange::ListCodes},   {"GRADE", CodeRange::ListCodes},
        {"GROUP", CodeRange::ListCodes},    {"PARTY", CodeRange::Accounts},
        {"ITEM", CodeRange::Items},         {"FFORM", CodeRange::Items},
        {"LOTTRACE", CodeRange::Items},     {"CRNT", CodeRange::Documents},
        {"DBNT", CodeRange::Documents},     {"PGWISESUM", CodeRange::Accounts}};
    // Lookup is by the exact code; no trimming or case folding.
    const auto it = ranges.find(code);
    return it == ranges.end() ? CodeRange::None : it->second;
}

// Gives the latest document of a code in the company and year, by its number, trimmed; empty when
// the code is unknown or the table has no rows.
QString lastDocument(data::Database& db, const QString& code, int coCode, const QString& coYear) {
    QString sql;
    if (code == QLatin1String("INVOICE"))
        sql = "SELECT Vch FROM Sales WHERE Co_Code = ? AND Co_Year = ? ORDER BY Bill_No DESC";
    else if (code == QLatin1String("PRECEIPT"))
        sql =
            "SELECT Ref_No FROM Tran_Data WHERE Co_Code = ? AND Co_Year = ? AND Sign = 'C' AND "
            "Ref_No > 0 ORDER BY Ref_No DESC";
    else if (code == QLatin1String("DDLETTER"))
        sql =
            "SELECT Ref_No FROM Tran_Data WHERE Co_Code = ? AND Co_Year = ? AND Type = 'B' AND "
            "Sign = 'D' AND Ref_No > 0 ORDER BY Ref_No DESC";
    else if (code == QLatin1String("STDEMAGE"))
        sql = "SELECT Vch FROM Stok_Aduj WHERE Co_Code = ? AND Co_Year = ? ORDER BY Vch_No DESC";
    else if (code == QLatin1String("CONSIGNPEN") || code == QLatin1String("CONSIGN") ||
             code == QLatin1String("ARRIVAL") || code == QLatin1String("CTOS"))
        sql =
            "SELECT Vch FROM Consignment WHERE Co_Code = ? AND Co_Year = ? ORDER BY Vch_No "
            "DESC";
    else if (code == QLatin1String("ACSALE"))
        sql =
            "SELECT Ac_No FROM Con_Status WHERE Co_Code = ? AND Co_Year = ? AND Ac_No IS NOT "
            "NULL ORDER BY Ac_No DESC";
    else if (code == QLatin1String("CRNT") || code == QLatin1String("DBNT"))
        return lastNote(db, code, coCode, coYear);
    else
        return {};
    // Every query ends in a descending ORDER BY, so LIMIT 1 takes the highest number.
    const auto rows = db.rows(sql + " LIMIT 1", {coCode, coYear});
    return rows.empty() ? QString() : data::text(rows.front().value(0)).trimmed();
}

std::vector<ReportDefinition> stockReports() {
    std::vector<ReportDefinition> out;
    // The two variants share every function; the variant only changes lotConditions, where "Range"
    // adds the lot range.
    for (const char* variant : {"All", "Range"}) {
        ReportDefinition stks;
        stks.code = QStringLiteral("STKS");
        stks.variant = QLatin1String(variant);
        stks.layout = stockStatementLayout;
        stks.rows = [](const ReportContext& c) {
            return stockStatementRows(c.db, c.request, c.rowSink);
        };
        // Without a part reader (a lot without a code), an empty RowParts is given.
        stks.parts = [](const ReportContext& c) {
            std::shared_ptr<StockStatementParts> parts = StockStatementParts::open(c.db, c.request);
            if (!parts) return RowParts{};
            // A few pages first, then larger parts.
            return RowParts{kStatementFields, [parts, first = true](RowSink& sink) mutable {
                                const int lots = first ? 160 : 1500;
                                first = false;
                                return parts->read(sink, lots);
                            }};
        };
        stks.formulas = [](const ReportContext& c, Formulas& f) {
            f.Title = "STOCK STATEMENT FROM  " + dmySlash(c.request.fromDate) + " TO " +
                      dmySlash(c.request.toDate);
            // FDATE is the from-date as "yyyy,MM,dd", e.g. "2024,04,01"; Rate_Flag is the first
            // character of the rate setting.
            f.values = {{"FDATE", c.request.fromDate.toString("yyyy,MM,dd")},
                        {"Rate_Flag", c.request.rateFlag.left(1)}};
        };
        out.push_back(stks);

        ReportDefinition stkl;
        stkl.code = QStringLiteral("STKL");
        stkl.variant = QLatin1String(variant);
        stkl.layout = stockLedgerLayout;
        stkl.rows = [](const ReportContext& c) {
            return stockLedgerRows(c.db, c.request, c.rowSink);
        };
        stkl.formulas = [](const ReportContext& c, Formulas& f) {
            f.Title = "STOCK LEDGER FROM  " + dmySlash(c.request.fromDate) + " TO " +
                      dmySlash(c.request.toDate);
            f.values = {{"FDATE", c.request.fromDate.toString("yyyy,MM,dd")}};
        };
        out.push_back(stkl);
    }

    // The registers: code, kind of voucher, title.
    struct Register {
        const char* code;
        bool sales;
        const char* header;
        const char* detail;
        const char* title;
        int voucherType;  // the voucher a line opens
    };
    // Sales and returns share the sales layout and rows; purchases and their returns share the
    // purchase ones, told apart by their tables.
    for (const Register& g :
         {Register{"SALE", true, "Sales", "Sales_Detl", "Sales Register Report From ",
                   ledger::kSales},
          Register{"SALERTN", true, "Sales_Return", "Sales_Return_Detl",
                   "Sales Return Register Report From ", ledger::kSalesReturn},
          Register{"PURCHASE", false, "Purchase", "Purchase_Detl",
                   "Category Wise Purchase Register Report From ", ledger::kPurchase},
          Register{"PURCHASERTN", false, "Purchase_Return", "Purchase_Return_Detl",
                   "Purchase_Return Register Report From ", ledger::kPurchaseReturn}}) {
        ReportDefinition d;
        d.code = QLatin1String(g.code);
        d.variant = QStringLiteral("Register");
        const QString code = d.code, header = QLatin1String(g.header),
                      detail = QLatin1String(g.detail), title = QLatin1String(g.title);
        if (g.sales) {
            d.layout = [code] { return salesRegisterLayout(code); };
            // Tables and voucher type are captured by value, so each definition keeps its own.
            d.rows = [header, detail, type = g.voucherType](const ReportContext& c) {
                return salesRegisterRows(c, header, detail, type);
            };
        } else {
            d.layout = [code] { return purchaseRegisterLayout(code); };
            d.rows = [header, detail, type = g.voucherType](const ReportContext& c) {
                return purchaseRegisterRows(c, header, detail, type);
            };
        }
        d.formulas = [title](const ReportContext& c, Formulas& f) {
            f.Title = title + dmySlash(c.request.fromDate) + " TO " + dmySlash(c.request.toDate);
        };
        out.push_back(d);
    }

    ReportDefinition damage;
    damage.code = QStringLiteral("STDEMAGE");
    damage.layout = stockDamageLayout;
    damage.rows = stockDamageRows;
    // Stock damage and consignments pending both take a voucher range and are refused with an
    // empty or reversed one.
    damage.check = checkVoucherRange;
    damage.formulas = [](const ReportContext& c, Formulas& f) {
        f.Title = QStringLiteral("Stock Damage Report ");
        // The second address line carries the address, city and pin.
        f.co_Add2 = c.company.Co_Add2.trimmed() + " " + c.company.Co_City.trimmed() + " - " +
                    c.company.Co_Pin.trimmed();
    };
    out.push_back(damage);

    ReportDefinition pending;
    pending.code = QStringLiteral("CONSIGNPEN");
    pending.layout = consignmentPendingLayout;
    pending.rows = consignmentPendingRows;
    pending.check = checkVoucherRange;
    // Consignments pending gives an empty title.
    pending.formulas = [](const ReportContext&, Formulas& f) { f.Title = QString(); };
    out.push_back(pending);

    // Each master's entry is captured by value, so every definition keeps its own code, title and
    // range kind.
    for (const MasterList& m : kMasters) {
        ReportDefinition d;
        d.code = QLatin1String(m.code);
        d.layout = [m] { return masterLayout(m); };
        d.rows = [m](const ReportContext& c) { return masterRows(c, m); };
        d.check = [m](const ReportContext& c) { return checkMasterRange(c, m); };
        d.formulas = [m](const ReportContext&, Formulas& f) { f.Title = QLatin1String(m.title); };
        out.push_back(d);
    }
    return out;
}

}  // namespace quill::reports
