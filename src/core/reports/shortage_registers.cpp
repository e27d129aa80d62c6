#include "reports/shortage_registers.h"

#include <algorithm>
#include <map>
#include <set>

#include "reports/layout_columns.h"

namespace quill::reports {

namespace {

using data::Money;

QString dmySlash(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// The movements of the selected lots. Stok_Data joins each movement to its lot by company
// and lot number; the names come from the masters.
//
// A lot a Part A/c. carried into a new consignment stays one lot here: the new lot's
// movements are its parent's (the lot it came from, when that lot is selected too), and the
// carry itself (the parent's Part A/c. row and the new lot's receipt) moves nothing, so the
// carried chests and shortage are counted once. The rows come in report order with Code_It,
// PVch_Date and Co_Year of the lot they are counted under.
std::vector<QSqlRecord> movements(data::Database& db, const ReportRequest& r, bool itemWise) {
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
    auto rows = db.rows(
        "SELECT s.Code_It, s.It_Code, s.Invoice, s.Per_Chest, s.PVch_Date, s.Sign, s.Chest_Qty, "
        "s.Short_Qty, s.Vch_Date, s.Vch_Type, s.Co_Year, g.Gard_Name, d.Grad_Name, "
        "CASE WHEN " +
            chosen +
            " THEN 1 ELSE 0 END AS Chosen FROM Stok_Data s "
            "LEFT JOIN Gard_Mast g ON g.Code_Gard = s.Code_Gard "
            "LEFT JOIN Grad_Mast d ON d.Code_Grad = s.Code_Grad "
            "WHERE s.Co_Code = ? AND ((" +
            chosen +
            ") OR s.Code_It IN (SELECT New_Code_It FROM Cons_Detl_Part WHERE Co_Code = ?)) "
            "ORDER BY s.PVch_Date, s.It_Code, s.Code_It, s.Vch_Date, s.Sign DESC",
        params);

    // Which lot each carried lot came from, and which lots were carried on.
    std::map<qint64, qint64> parentOf;
    std::set<qint64> carriedOn;
    for (const QSqlRecord& p :
         db.rows("SELECT Code_It, New_Code_It FROM Cons_Detl_Part WHERE Co_Code = ? AND "
                 "New_Code_It IS NOT NULL",
                 {r.Co_Code})) {
        parentOf[data::toInt(p.value(1))] = data::toInt(p.value(0));
        carriedOn.insert(data::toInt(p.value(0)));
    }
    std::map<qint64, const QSqlRecord*> firstOf;  // a lot's first row, for its own columns
    std::set<qint64> chosenLots;
    for (const QSqlRecord& row : rows) {
        const qint64 code = data::toInt(row.value("Code_It"));
        firstOf.emplace(code, &row);
        if (data::toInt(row.value("Chosen")) == 1) chosenLots.insert(code);
    }
    // The lot a lot is counted under: its parent's (and so on up) while the parent is here.
    auto counted = [&](qint64 code) {
        for (int guard = 0; guard < 100; ++guard) {
            const auto up = parentOf.find(code);
            if (up == parentOf.end() || !firstOf.count(up->second)) break;
            code = up->second;
        }
        return code;
    };

    struct Move {
        qint64 lot;
        size_t row;
    };
    std::vector<Move> moves;
    for (size_t k = 0; k < rows.size(); ++k) {
        const qint64 code = data::toInt(rows[k].value("Code_It"));
        const qint64 under = counted(code);
        if (!chosenLots.count(under)) continue;  // a carried lot of a lot not selected
        const QString type = data::text(rows[k].value("Vch_Type")).trimmed();
        if (type == QLatin1String("PA") && carriedOn.count(code)) continue;
        if (type == QLatin1String("CN") && under != code) continue;
        moves.push_back({under, k});
    }
    std::stable_sort(moves.begin(), moves.end(), [&](const Move& a, const Move& b) {
        const QSqlRecord& la = *firstOf[a.lot];
        const QSqlRecord& lb = *firstOf[b.lot];
        const QDate da = data::toDate(la.value("PVch_Date")),
                    db_ = data::toDate(lb.value("PVch_Date"));
        if (da != db_) return da < db_;
        const QString ca = data::text(la.value("It_Code")), cb = data::text(lb.value("It_Code"));
        if (ca != cb) return ca < cb;
        if (a.lot != b.lot) return a.lot < b.lot;
        const QDate va = data::toDate(rows[a.row].value("Vch_Date"));
        const QDate vb = data::toDate(rows[b.row].value("Vch_Date"));
        if (va != vb) return va < vb;
        return data::toInt(rows[a.row].value("Sign")) > data::toInt(rows[b.row].value("Sign"));
    });
    std::vector<QSqlRecord> out;
    out.reserve(moves.size());
    for (const Move& m : moves) {
        QSqlRecord row = rows[m.row];
        const QSqlRecord& lot = *firstOf[m.lot];
        row.setValue("Code_It", m.lot);
        row.setValue("PVch_Date", lot.value("PVch_Date"));
        out.push_back(std::move(row));
    }
    return out;
}

QString name(const QSqlRecord& row, const char* field) {
    return data::text(row.value(field)).trimmed();
}

}  // namespace

RowSet shortageRegisterRows(data::Database& db, const ReportRequest& r) {
    RowSet set;
    set.fields = {"Code_It", "Date", "Lot",      "Garden",    "Grade",    "Invoice",
                  "Chests",  "Kg",   "Short_In", "Short_Out", "Short_Bal"};
    const auto rows = movements(db, r, false);
    size_t i = 0;
    while (i < rows.size()) {
        const QSqlRecord& first = rows[i];
        const qint64 code = data::toInt(first.value("Code_It"));
        qint64 chestsIn = 0;
        Money shortIn, shortOut;
        size_t j = i;
        for (; j < rows.size() && data::toInt(rows[j].value("Code_It")) == code; ++j) {
            const Money kg = Money::fromVariant(rows[j].value("Short_Qty"));
            if (data::toInt(rows[j].value("Sign")) > 0) {
                chestsIn += data::toInt(rows[j].value("Chest_Qty"));
                shortIn += kg;
            } else {
                shortOut += kg;
            }
        }
        const Money perChest = Money::fromVariant(first.value("Per_Chest"));
        set.add({Value::count(code), Value::date(data::toDate(first.value("PVch_Date"))),
                 Value::text(name(first, "It_Code")), Value::text(name(first, "Gard_Name")),
                 Value::text(name(first, "Grad_Name")), Value::text(name(first, "Invoice")),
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

RowSet shortagePeriodRows(data::Database& db, const ReportRequest& r, ShortagePeriod period) {
    RowSet set;
    set.fields = {"Code_It",   "Heading",    "Period_Key", "Period",
                  "Chests_In", "Chests_Out", "Short_In",   "Short_Out"};
    struct Sums {
        QString shown;
        QDate day;  // the daily register's period: a date, as every date of its output
        qint64 in = 0, out = 0;
        Money shortIn, shortOut;
    };
    const auto rows = movements(db, r, true);
    size_t i = 0;
    while (i < rows.size()) {
        const QSqlRecord& first = rows[i];
        const qint64 code = data::toInt(first.value("Code_It"));
        const QString heading = name(first, "It_Code") + "  " + name(first, "Gard_Name") + " " +
                                name(first, "Grad_Name") + "  Inv. " + name(first, "Invoice");
        std::map<QString, Sums> periods;  // in period order
        size_t j = i;
        for (; j < rows.size() && data::toInt(rows[j].value("Code_It")) == code; ++j) {
            const QDate date = data::toDate(rows[j].value("Vch_Date"));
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
                    key = shown = name(rows[j], "Co_Year");
                    break;
            }
            Sums& s = periods[key];
            s.shown = shown;
            if (period == ShortagePeriod::Day) s.day = date;
            const qint64 n = data::toInt(rows[j].value("Chest_Qty"));
            const Money kg = Money::fromVariant(rows[j].value("Short_Qty"));
            if (data::toInt(rows[j].value("Sign")) > 0) {
                s.in += n;
                s.shortIn += kg;
            } else {
                s.out += n;
                s.shortOut += kg;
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
    general.rows = [](const ReportContext& c) { return shortageRegisterRows(c.db, c.request); };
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
            return shortagePeriodRows(c.db, c.request, period);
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
