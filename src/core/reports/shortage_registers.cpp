#include "reports/shortage_registers.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "reports/layout_columns.h"
#include "reports/long_read.h"

namespace quill::reports {

namespace {

using data::Money;

QString dmySlash(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// A lot's own columns, the same on each of its movements.
struct LotInfo {
    QString It_Code;                      // as kept (the order of the register)
    QString lot, invoice, garden, grade;  // trimmed, as shown
    Money perChest;
    QDate PVch_Date;
    qint64 code = 0;
};

// One movement of a selected lot, counted under `counted` (see movements()); kept small, as
// every movement of the period is held to be put in order.
struct Movement {
    const LotInfo* own = nullptr;      // the movement's own lot
    const LotInfo* counted = nullptr;  // the lot it is counted under
    QDate Vch_Date;
    Money shortKg;
    qint32 chests = 0;
    quint16 year = 0;  // its Co_Year in Movements::years
    qint8 sign = 0;
    bool partAc : 1 = false;       // a Part A/c. row
    bool consignment : 1 = false;  // a consignment's receipt

    qint64 code() const { return own->code; }  // Code_It of its own lot
    qint64 lot() const { return counted->code; }
};

// The movements of the selected lots. Stok_Data joins each movement to its lot by company
// and lot number; the names come from the masters.
//
// A lot a Part A/c. carried into a new consignment stays one lot here: the new lot's
// movements are its parent's (the lot it came from, when that lot is selected too), and the
// carry itself (the parent's Part A/c. row and the new lot's receipt) moves nothing, so the
// carried chests and shortage are counted once. The rows come in report order with Code_It,
// PVch_Date and Co_Year of the lot they are counted under.
//
// The rows are read by position into small records, each lot's own columns kept once and the
// names of gardens, grades and years shared; they are put in order here.
struct Movements {
    std::deque<LotInfo> lots;
    std::unordered_map<qint64, const LotInfo*> lotOf;
    std::deque<Movement> rows;   // grows without moving what it holds
    std::vector<QString> years;  // trimmed
};

Movements movements(data::Database& db, const ReportRequest& r, bool itemWise) {
    QVariantList params{data::dateValue(r.fromDate), data::dateValue(r.toDate)};
    QString chosen = "s.PVch_Date >= ? AND s.PVch_Date <= ?";
    if (itemWise) {
        chosen += " AND s.PCo_Year = ?";
        params << r.Co_Year;
        if (!r.itemFrom.trimmed().isEmpty() || !r.itemTo.trimmed().isEmpty()) {
            chosen += " AND s.It_Code >= ? AND s.It_Code <= ?";
            params << r.itemFrom.trimmed() << r.itemTo.trimmed();
        }
    }
    const QVariantList chosenParams = params;
    params << r.Co_Code;
    params += chosenParams;
    params << r.Co_Code;

    // Which lot each carried lot came from, and which lots were carried on.
    std::map<qint64, qint64> parentOf;
    std::set<qint64> carriedOn;
    db.read(
        "SELECT Code_It, New_Code_It FROM Cons_Detl_Part WHERE Co_Code = ? AND "
        "New_Code_It IS NOT NULL",
        {r.Co_Code}, [&](const data::Row& p) {
            parentOf[p.integer(1)] = p.integer(0);
            carriedOn.insert(p.integer(0));
        });

    Movements m;
    std::unordered_set<qint64> chosenLots;
    std::map<QString, QString> names;  // one copy of each garden and grade
    auto shared = [&names](const QString& t) {
        auto kept = names.find(t);
        if (kept == names.end()) kept = names.emplace(t, t).first;
        return kept->second;
    };
    SmallCache smallCache(db);
    db.read(
        "SELECT s.Code_It, s.It_Code, s.Invoice, s.Per_Chest, s.PVch_Date, s.Sign, s.Chest_Qty, "
        "s.Short_Qty, s.Vch_Date, s.Vch_Type, s.Co_Year, g.Gard_Name, d.Grad_Name, "
        "CASE WHEN " +
            chosen +
            " THEN 1 ELSE 0 END AS Chosen FROM Stok_Data s "
            "LEFT JOIN Gard_Mast g ON g.Code_Gard = s.Code_Gard "
            "LEFT JOIN Grad_Mast d ON d.Code_Grad = s.Code_Grad "
            "WHERE s.Co_Code = ? AND ((" +
            chosen +
            ") OR s.Code_It IN (SELECT New_Code_It FROM Cons_Detl_Part WHERE Co_Code = ?))",
        params, [&](const data::Row& row) {
            const qint64 code = row.integer(0);
            auto own = m.lotOf.find(code);
            if (own == m.lotOf.end()) {
                LotInfo& info = m.lots.emplace_back();
                info.It_Code = row.text(1);
                info.lot = info.It_Code.trimmed();
                info.invoice = row.text(2).trimmed();
                info.perChest = row.money(3);
                info.PVch_Date = data::toDate(row.value(4));
                info.garden = shared(row.text(11).trimmed());
                info.grade = shared(row.text(12).trimmed());
                info.code = code;
                own = m.lotOf.emplace(code, &info).first;
            }
            if (row.integer(13) == 1) chosenLots.insert(code);
            const QString type = row.text(9).trimmed();
            const QString year = row.text(10).trimmed();
            auto y = std::find(m.years.begin(), m.years.end(), year);
            if (y == m.years.end()) y = m.years.insert(m.years.end(), year);
            Movement& k = m.rows.emplace_back();
            k.own = own->second;
            k.Vch_Date = data::toDate(row.value(8));
            k.chests = qint32(row.integer(6));
            k.shortKg = row.money(7);
            k.sign = qint8(row.integer(5));
            k.year = quint16(y - m.years.begin());
            k.partAc = type == QLatin1String("PA");
            k.consignment = type == QLatin1String("CN");
        });

    // The lot a lot is counted under: its parent's (and so on up) while the parent is here.
    auto counted = [&](qint64 code) {
        for (int guard = 0; guard < 100; ++guard) {
            const auto up = parentOf.find(code);
            if (up == parentOf.end() || !m.lotOf.count(up->second)) break;
            code = up->second;
        }
        return code;
    };
    const auto dropped = std::remove_if(m.rows.begin(), m.rows.end(), [&](Movement& k) {
        const qint64 lot = counted(k.code());
        k.counted = m.lotOf.at(lot);
        if (!chosenLots.count(lot)) return true;  // a carried lot of a lot not selected
        if (k.partAc && carriedOn.count(k.code())) return true;
        return k.consignment && lot != k.code();
    });
    m.rows.erase(dropped, m.rows.end());
    // By the lot counted under (its purchase date, code and key), then date, receipts first;
    // movements alike in all that by their own lot (its purchase date, code and key).
    std::sort(m.rows.begin(), m.rows.end(), [](const Movement& a, const Movement& b) {
        const auto key = [](const Movement& k) {
            return std::make_tuple(k.counted->PVch_Date, std::cref(k.counted->It_Code), k.lot(),
                                   k.Vch_Date, -k.sign, k.own->PVch_Date, std::cref(k.own->It_Code),
                                   k.code());
        };
        return key(a) < key(b);
    });
    return m;
}

}  // namespace

RowSet shortageRegisterRows(data::Database& db, const ReportRequest& r, RowSink* sink) {
    RowSet set;
    set.streamTo(sink);
    set.fields = {"Code_It", "Date", "Lot",      "Garden",    "Grade",    "Invoice",
                  "Chests",  "Kg",   "Short_In", "Short_Out", "Short_Bal"};
    const Movements m = movements(db, r, false);
    const std::deque<Movement>& rows = m.rows;
    size_t i = 0;
    while (i < rows.size()) {
        const Movement& first = rows[i];
        const qint64 code = first.lot();
        qint64 chestsIn = 0;
        Money shortIn, shortOut;
        size_t j = i;
        for (; j < rows.size() && rows[j].lot() == code; ++j) {
            if (rows[j].sign > 0) {
                chestsIn += rows[j].chests;
                shortIn += rows[j].shortKg;
            } else {
                shortOut += rows[j].shortKg;
            }
        }
        const LotInfo& own = *first.own;
        const Money perChest = own.perChest;
        set.add({Value::count(code), Value::date(first.counted->PVch_Date), Value::text(own.lot),
                 Value::text(own.garden), Value::text(own.grade), Value::text(own.invoice),
                 Value::money(Money::fromInt(chestsIn)), Value::money(perChest * chestsIn),
                 Value::money(shortIn), Value::money(shortOut), Value::money(shortIn - shortOut)});
        i = j;
    }
    return set;
}

Layout shortageRegisterLayout() {
    Layout l;
    l.code = QStringLiteral("GENERAL");
    l.columns = {Column{"Date", "Date", 10, Align::Left},
                 textColumn("Lot", "Lot", 10),
                 textColumn("Garden", "Garden", 14),
                 textColumn("Grade", "Grade", 7),
                 textColumn("Invoice", "Inv.", 6),
                 amountColumn("Chests", "Chests", 6, 0),
                 amountColumn("Kg", "Gross Kg", 9, 1),
                 blankZero(amountColumn("Short_In", "Short In", 9, 1)),
                 blankZero(amountColumn("Short_Out", "Short Out", 9, 1)),
                 amountColumn("Short_Bal", "Balance", 9, 1)};
    l.labelColumn = 1;
    l.reportTotalLabel = QStringLiteral("Total");
    l.linesPerPage = 60;
    return l;
}

RowSet shortagePeriodRows(data::Database& db, const ReportRequest& r, ShortagePeriod period,
                          RowSink* sink) {
    RowSet set;
    set.streamTo(sink);
    set.fields = {"Code_It",   "Heading",    "Period_Key", "Period",
                  "Chests_In", "Chests_Out", "Short_In",   "Short_Out"};
    struct Sums {
        QString shown;
        QDate day;  // the daily register's period: a date, as every date of its output
        qint64 in = 0, out = 0;
        Money shortIn, shortOut;
    };
    const Movements m = movements(db, r, true);
    const std::deque<Movement>& rows = m.rows;
    size_t i = 0;
    while (i < rows.size()) {
        const Movement& first = rows[i];
        const qint64 code = first.lot();
        const LotInfo& own = *first.own;
        const QString heading =
            own.lot + "  " + own.garden + " " + own.grade + "  Inv. " + own.invoice;
        std::map<QString, Sums> periods;  // in period order
        size_t j = i;
        for (; j < rows.size() && rows[j].lot() == code; ++j) {
            const QDate date = rows[j].Vch_Date;
            QString key, shown;
            switch (period) {
                case ShortagePeriod::Day:
                    key = date.toString(QStringLiteral("yyyy-MM-dd"));
                    shown = date.toString(QStringLiteral("dd-MM-yyyy"));
                    break;
                case ShortagePeriod::Month:
                    key = date.toString(QStringLiteral("yyyy-MM"));
                    shown = date.toString(QStringLiteral("MMM yyyy"));
                    break;
                case ShortagePeriod::Year:
                    key = shown = m.years[rows[j].year];
                    break;
            }
            Sums& s = periods[key];
            s.shown = shown;
            if (period == ShortagePeriod::Day) s.day = date;
            if (rows[j].sign > 0) {
                s.in += rows[j].chests;
                s.shortIn += rows[j].shortKg;
            } else {
                s.out += rows[j].chests;
                s.shortOut += rows[j].shortKg;
            }
        }
        for (const auto& [key, s] : periods)
            set.add({Value::count(code), Value::text(heading), Value::text(key),
                     s.day.isValid() ? Value::date(s.day) : Value::text(s.shown),
                     Value::money(Money::fromInt(s.in)), Value::money(Money::fromInt(s.out)),
                     Value::money(s.shortIn), Value::money(s.shortOut)});
        i = j;
    }
    return set;
}

Layout shortagePeriodLayout(const QString& code, ShortagePeriod period) {
    Layout l;
    l.code = code;
    const char* caption = period == ShortagePeriod::Day     ? "Date"
                          : period == ShortagePeriod::Month ? "Month"
                                                            : "Year";
    l.columns = {textColumn("Period", caption, 10),
                 blankZero(amountColumn("Chests_In", "Chests In", 9, 0)),
                 blankZero(amountColumn("Chests_Out", "Chests Out", 10, 0)),
                 blankZero(amountColumn("Short_In", "Short In", 9, 1)),
                 blankZero(amountColumn("Short_Out", "Short Out", 9, 1))};
    GroupLevel lot;
    lot.keyField = QStringLiteral("Code_It");
    lot.headingField = QStringLiteral("Heading");
    lot.caption = QStringLiteral("Lot");
    lot.totalLabel = QStringLiteral("Total");
    l.groups = {lot};
    l.labelColumn = 0;
    l.reportTotalLabel = QStringLiteral("Grand Total");
    l.linesPerPage = 60;
    return l;
}

std::vector<ReportDefinition> shortageRegisterReports() {
    std::vector<ReportDefinition> out;
    ReportDefinition general;
    general.code = QStringLiteral("GENERAL");
    general.layout = shortageRegisterLayout;
    general.rows = [](const ReportContext& c) {
        return shortageRegisterRows(c.db, c.request, c.rowSink);
    };
    general.formulas = [](const ReportContext& c, Formulas& f) {
        f.Title = "Shortage Register From " + dmySlash(c.request.fromDate) + " TO " +
                  dmySlash(c.request.toDate);
    };
    out.push_back(general);

    struct ItemWise {
        const char* code;
        ShortagePeriod period;
        const char* title;
    };
    for (const ItemWise& w :
         {ItemWise{"IDAILY", ShortagePeriod::Day, "Shortage Daily Register"},
          ItemWise{"IMONTHLY", ShortagePeriod::Month, "Shortage Monthly Register"},
          ItemWise{"IYEARLY", ShortagePeriod::Year, "Shortage Yearly Register"}}) {
        ReportDefinition d;
        d.code = QLatin1String(w.code);
        const QString code = d.code;
        const ShortagePeriod period = w.period;
        const QString title = QLatin1String(w.title);
        d.layout = [code, period] { return shortagePeriodLayout(code, period); };
        d.rows = [period](const ReportContext& c) {
            return shortagePeriodRows(c.db, c.request, period, c.rowSink);
        };
        d.formulas = [title](const ReportContext& c, Formulas& f) {
            f.Title = title + " From " + dmySlash(c.request.fromDate) + " TO " +
                      dmySlash(c.request.toDate);
        };
        out.push_back(d);
    }
    return out;
}

}  // namespace quill::reports
