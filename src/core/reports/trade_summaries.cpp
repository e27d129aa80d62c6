#include "reports/trade_summaries.h"

#include <QSet>

#include "ledger/posting.h"
#include "reports/amount_widths.h"
#include "reports/layout_columns.h"
#include "reports/long_read.h"
#include "vouchers/stock_valuation.h"

namespace quill::reports {

namespace {

using data::Money;
using data::Refusal;

QString name(const QSqlRecord& row, const char* field) {
    return data::text(row.value(field)).trimmed();
}

QString dmySlash(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

Refusal checkVoucherRange(const ReportContext& c) {
    const QString from = c.request.codeFrom.trimmed(), to = c.request.codeTo.trimmed();
    if (from.isEmpty())
        return Refusal::invalid(report_texts::kChooseCodes, QStringLiteral("TxtFrom"));
    if (to.isEmpty() || to < from)
        return Refusal::invalid(report_texts::kChooseCodes, QStringLiteral("TxtTo"));
    return {};
}

// One garden must be chosen by its name, unless every garden is.
Refusal checkGarden(const ReportContext& c) {
    if (c.request.allParties) return {};
    if (!gardenByName(c.db, c.request.partyName))
        return Refusal::invalid(report_texts::kChooseGarden, QStringLiteral("TxtType1"));
    return {};
}

Refusal checkPartyGarden(const ReportContext& c) {
    bool fromOk = false, toOk = false;
    const qint64 from = c.request.codeFrom.trimmed().toLongLong(&fromOk);
    const qint64 to = c.request.codeTo.trimmed().toLongLong(&toOk);
    if (!fromOk) return Refusal::invalid(report_texts::kChooseCodes, QStringLiteral("TxtFrom"));
    if (!toOk || to < from)
        return Refusal::invalid(report_texts::kChooseCodes, QStringLiteral("TxtTo"));
    return checkGarden(c);
}

// The chosen garden's number, 0 for every garden.
qint64 chosenGarden(data::Database& db, const ReportRequest& r) {
    if (r.allParties) return 0;
    const auto g = gardenByName(db, r.partyName);
    return g ? g->code : -1;  // none found selects nothing
}

}  // namespace

std::optional<NamedCode> gardenByName(data::Database& db, const QString& gardName) {
    if (gardName.trimmed().isEmpty()) return std::nullopt;
    const auto rows = db.rows("SELECT Code_Gard, Gard_Name FROM Gard_Mast WHERE Gard_Name = ?",
                              {gardName.trimmed()});
    if (rows.empty()) return std::nullopt;
    return NamedCode{data::toInt(rows.front().value(0)), name(rows.front(), "Gard_Name")};
}

std::optional<NamedCode> gardenByCode(data::Database& db, const QString& gardCode) {
    if (gardCode.trimmed().isEmpty()) return std::nullopt;
    const auto rows = db.rows("SELECT Code_Gard, Gard_Name FROM Gard_Mast WHERE Gard_Code = ?",
                              {gardCode.trimmed()});
    if (rows.empty()) return std::nullopt;
    return NamedCode{data::toInt(rows.front().value(0)), name(rows.front(), "Gard_Name")};
}

namespace {

// What took chests out of a bought lot, as purchase-to-sale lists it.
enum PtosKind { kPtosSale = 1, kPtosReturn = 2, kPtosDamage = 3, kPtosPurchaseReturn = 4 };
QString ptosKindName(int kind) {
    switch (kind) {
        case kPtosReturn:
            return QStringLiteral("Sales Return");
        case kPtosDamage:
            return QStringLiteral("Stock Damage");
        case kPtosPurchaseReturn:
            return QStringLiteral("Pur. Return");
        default:
            return QStringLiteral("Sale");
    }
}
int ptosLinkKind(int kind) {
    switch (kind) {
        case kPtosReturn:
            return ledger::kSalesReturn;
        case kPtosDamage:
            return kStockDamageLink;
        case kPtosPurchaseReturn:
            return ledger::kPurchaseReturn;
        default:
            return ledger::kSales;
    }
}

}  // namespace

RowSet purchaseToSaleRows(data::Database& db, const ReportRequest& r, RowSink* sink) {
    RowSet set;
    set.fields = {"Vch_No", "Purchase",    "Lot",     "Garden",    "Grade",
                  "Bought", "Particulars", "Bill_No", "Bill_Date", "Party",
                  "Chests", "Net_Kg",      "Rate",    "Amount",    "Pending"};
    set.streamTo(sink);
    // The purchases' lines, and which purchases they are.
    const QString lines =
        " FROM Purchase p JOIN Purchase_Detl d ON d.Co_Code = p.Co_Code AND d.Co_Year = "
        "p.Co_Year AND d.Vch_No = p.Vch_No";
    const QString chosen =
        " WHERE p.Co_Code = ? AND p.Co_Year = ? AND p.Vch_Date >= ? AND p.Vch_Date <= ? "
        "AND p.Vch >= ? AND p.Vch <= ?";
    const QVariantList params = {r.Co_Code,
                                 r.Co_Year,
                                 data::dateValue(r.fromDate),
                                 data::dateValue(r.toDate),
                                 r.codeFrom.trimmed(),
                                 r.codeTo.trimmed()};
    // The lots of the purchases; a lot is joined by its company and number.
    const QString lotsSql =
        "SELECT p.Vch_No, p.Vch, p.Vch_Date, p.Pbill_No, a.Ac_Name, d.sr_no, d.Code_It, "
        "d.Chest_Qty, i.It_Code, g.Gard_Name, r.Grad_Name, b.Chest_In, b.Chest_Out" +
        lines +
        " JOIN Item_Mast i ON i.Co_Code = d.Co_Code AND i.Code_It = d.Code_It "
        "LEFT JOIN Stok_Bal b ON b.Co_Code = d.Co_Code AND b.Code_It = d.Code_It "
        "LEFT JOIN Acct_Mast a ON a.Code_Ac = p.Code_Ac "
        "LEFT JOIN Gard_Mast g ON g.Code_Gard = i.Code_Gard "
        "LEFT JOIN Grad_Mast r ON r.Code_Grad = i.Code_Grad" +
        chosen + " ORDER BY p.Vch_No, d.sr_no";
    // Every sale, sales return, damage and purchase return of those lots, of the same company
    // in any year: what took chests out of the lot (a return brings them back: negative).
    const QString salesSql =
        "SELECT d.Vch_No, d.sr_no, x.Kind, x.Co_Year, x.Bill_No, x.Bill, x.Bill_Date, "
        "a.Ac_Name, x.Chest_Qty, x.Short_Qty, x.Rate, x.Amount, i.Per_Chest" +
        lines +
        " JOIN Item_Mast i ON i.Co_Code = d.Co_Code AND i.Code_It = d.Code_It JOIN ("
        "SELECT 1 AS Kind, s.Co_Code, s.Code_It, h.Co_Year, h.Bill_No, h.Vch AS Bill, "
        "h.Bill_Date, h.Code_Ac, s.Chest_Qty, s.Short_Qty, s.Rate, s.Amount, s.sr_no FROM "
        "Sales_Detl s JOIN Sales h ON h.Co_Code = s.Co_Code AND h.Co_Year = s.Co_Year AND "
        "h.Bill_No = s.Bill_No "
        "UNION ALL SELECT 2, s.Co_Code, s.Code_It, h.Co_Year, h.Bill_No, h.Vch, h.Bill_Date, "
        "h.Code_Ac, s.Chest_Qty, s.Short_Qty, s.Rate, s.Amount, s.sr_no FROM "
        "Sales_Return_Detl s JOIN Sales_Return h ON h.Co_Code = s.Co_Code AND h.Co_Year = "
        "s.Co_Year AND h.Bill_No = s.Bill_No "
        "UNION ALL SELECT 3, s.Co_Code, s.Code_It, h.Co_Year, h.Vch_No, h.Vch, h.Vch_Date, "
        "NULL, s.Chest_Qty, s.Short_Qty, s.Rate, s.Amount, s.sr_no FROM Stok_Aduj_Detl s "
        "JOIN Stok_Aduj h ON h.Co_Code = s.Co_Code AND h.Co_Year = s.Co_Year AND h.Vch_No = "
        "s.Vch_No "
        "UNION ALL SELECT 4, s.Co_Code, s.Code_It, h.Co_Year, h.Vch_No, h.Vch, h.Vch_Date, "
        "h.Code_Ac, s.Chest_Qty, s.Short_Qty, s.Rate, s.Amount, s.sr_no FROM "
        "Purchase_Return_Detl s JOIN Purchase_Return h ON h.Co_Code = s.Co_Code AND "
        "h.Co_Year = s.Co_Year AND h.Vch_No = s.Vch_No"
        ") x ON x.Co_Code = d.Co_Code AND x.Code_It = d.Code_It "
        "LEFT JOIN Acct_Mast a ON a.Code_Ac = x.Code_Ac" +
        chosen + " ORDER BY d.Vch_No, d.sr_no, x.Bill_Date, x.Kind, x.Co_Year, x.Bill_No, x.sr_no";

    // The lots, read by position and kept small: each purchase's heading once, the names of
    // gardens and grades shared. The sales are not kept: they come in the lots' order (both
    // statements are ordered by the purchase's number and the line's), each line is made as
    // it is read, and a lot none of them reaches is listed as not sold.
    struct Purchase {
        qint64 vchNo = 0;
        QString vch;
        QString heading;
    };
    struct Lot {
        qint64 srNo = 0;
        qint64 chests = 0;
        qint64 pending = 0;
        qint32 purchase = 0;  // index into purchases
        QString lot, garden, grade;
    };
    std::vector<Purchase> purchases;
    std::vector<Lot> lots;
    QSet<QString> names;
    auto shared = [&](const QString& s) { return *names.insert(s); };
    SmallCache smallCache(db);
    db.read(lotsSql, params, [&](const data::Row& row) {
        const qint64 vchNo = row.integer(0);
        if (purchases.empty() || purchases.back().vchNo != vchNo) {
            Purchase p;
            p.vchNo = vchNo;
            p.vch = row.text(1).trimmed();
            p.heading = "Purchase " + p.vch + "  Dt. " +
                        data::toDate(row.value(2)).toString("dd-MM-yyyy") + "  " +
                        row.text(4).trimmed();
            if (const QString bill = row.text(3).trimmed(); !bill.isEmpty())
                p.heading += "  Bill " + bill;
            purchases.push_back(std::move(p));
        }
        Lot l;
        l.purchase = qint32(purchases.size() - 1);
        l.srNo = row.integer(5);
        l.chests = row.integer(7);
        l.lot = row.text(8).trimmed();
        l.garden = shared(row.text(9).trimmed());
        l.grade = shared(row.text(10).trimmed());
        l.pending = row.integer(11) - row.integer(12);
        lots.push_back(std::move(l));
    });

    // The lot's own values, which stand on its first line.
    auto lotValues = [&](const Lot& l) {
        const Purchase& p = purchases[size_t(l.purchase)];
        return std::vector<Value>{Value::count(p.vchNo), Value::text(p.heading),
                                  Value::text(l.lot),    Value::text(l.garden),
                                  Value::text(l.grade),  Value::money(Money::fromInt(l.chests))};
    };
    auto purchaseLink = [&](const Lot& l) {
        const Purchase& p = purchases[size_t(l.purchase)];
        return RowLink::voucher(ledger::kPurchase, r.Co_Year, p.vchNo, p.vch);
    };
    // A lot not sold yet: its own line, all of it pending.
    auto unsold = [&](const Lot& l) {
        std::vector<Value> values = lotValues(l);
        values.insert(values.end(), {Value(), Value(), Value(), Value(), Value(), Value(), Value(),
                                     Value(), Value::money(Money::fromInt(l.pending))});
        set.add(std::move(values), purchaseLink(l));
    };
    size_t at = 0;            // the lot the sales have reached
    bool atHasLines = false;  // a line of it has been made
    auto keyOf = [&](size_t i) {
        return std::pair{purchases[size_t(lots[i].purchase)].vchNo, lots[i].srNo};
    };
    db.read(salesSql, params, [&](const data::Row& s) {
        const std::pair<qint64, qint64> key{s.integer(0), s.integer(1)};
        while (at < lots.size() && keyOf(at) < key) {
            if (!atHasLines) unsold(lots[at]);
            ++at;
            atHasLines = false;
        }
        if (at == lots.size() || keyOf(at) != key) return;  // not a lot listed
        const Lot& l = lots[at];
        const bool firstLine = !atHasLines;
        atHasLines = true;
        const int kind = int(s.integer(2));
        // A sales return brings chests, kg and amount back; damage and purchase returns
        // take chests out without a sale amount.
        const qint64 sign = kind == kPtosReturn ? -1 : 1;
        const qint64 n = sign * s.integer(8);
        std::vector<Value> values =
            firstLine ? lotValues(l)
                      : std::vector<Value>{Value::count(key.first),
                                           Value::text(purchases[size_t(l.purchase)].heading),
                                           Value(),
                                           Value(),
                                           Value(),
                                           Value()};
        const Money shortKg = Money::fromVariant(s.value(9)) * sign;
        // A damage's kg is its voucher's: the chests' kg and the shortage charged with them.
        const Money gross = Money::fromVariant(s.value(12)) * n;
        const Money net = kind == kPtosDamage ? gross + shortKg : gross - shortKg;
        const bool sale = kind == kPtosSale || kind == kPtosReturn;
        const QString bill = s.text(5).trimmed();
        values.insert(values.end(),
                      {Value::text(ptosKindName(kind)), Value::text(bill),
                       Value::date(data::toDate(s.value(6))), Value::text(s.text(7).trimmed()),
                       Value::money(Money::fromInt(n)), Value::money(net),
                       Value::money(Money::fromVariant(s.value(10))),
                       sale ? Value::money(Money::fromVariant(s.value(11)) * sign) : Value(),
                       firstLine ? Value::money(Money::fromInt(l.pending)) : Value()});
        set.add(std::move(values),
                RowLink::voucher(ptosLinkKind(kind), s.text(3).trimmed(), s.integer(4), bill));
    });
    for (; at < lots.size(); ++at, atHasLines = false)
        if (!atHasLines) unsold(lots[at]);
    return set;
}

Layout purchaseToSaleLayout() {
    Layout l;
    l.code = QStringLiteral("PTOS");
    l.columns = {textColumn("Lot", "Lot", 10),
                 textColumn("Garden", "Garden", 12),
                 textColumn("Grade", "Grade", 7),
                 amountColumn("Bought", "Bought", 6, 0),
                 textColumn("Particulars", "Particulars", 12),
                 textColumn("Bill_No", "Vch. No.", 8),
                 Column{QStringLiteral("Bill_Date"), QStringLiteral("Bill Date"), 10, Align::Left},
                 textColumn("Party", "Party", 18),
                 amountColumn("Chests", "Out", 6, 0),
                 amountColumn("Net_Kg", "Nett Kg", 9, 1),
                 amountColumn("Rate", "Rate", 8, 2, false),
                 amountColumn("Amount", "Amount", kAmountWidth, 2),
                 amountColumn("Pending", "Pending", 7, 0)};
    GroupLevel purchase;
    purchase.keyField = QStringLiteral("Vch_No");
    purchase.headingField = QStringLiteral("Purchase");
    purchase.caption = QStringLiteral("Purchase");
    purchase.totalLabel = QStringLiteral("Total");
    l.groups = {purchase};
    l.labelColumn = 0;
    l.reportTotalLabel = QStringLiteral("Grand Total");
    l.linesPerPage = 60;
    l.landscape = true;
    return l;
}

RowSet gardenSummaryRows(data::Database& db, const ReportRequest& r) {
    RowSet set;
    set.fields = {"Code_Gard", "Garden", "Gard_Code", "Lots", "Chests", "Net_Kg", "Value"};
    const bool consignment = r.variant == QLatin1String("Consignment");
    QString sql =
        "SELECT i.Code_It, i.Code_Gard, g.Gard_Name, g.Gard_Code, i.Per_Chest, i.Rate, "
        "i.Eff_Srate, "
        "i.Flag, "
        "i.Op_Chest, i.OP_Short, pd.c AS P_Chests, pd.s AS P_Short, cd.c AS C_Chests, "
        "cd.s AS C_Short "
        "FROM Item_Mast i LEFT JOIN Gard_Mast g ON g.Code_Gard = i.Code_Gard "
        // Each lot's purchase and consignment lines summed in one GROUP BY per table (not four
        // statements per lot).
        "LEFT JOIN (SELECT Code_It, SUM(Chest_Qty) AS c, SUM(Short_Qty) AS s FROM Purchase_Detl "
        "WHERE Co_Code = ? GROUP BY Code_It) pd ON pd.Code_It = i.Code_It "
        "LEFT JOIN (SELECT Code_It, SUM(Chest_Qty) AS c, SUM(T_Qty) AS s FROM Consignment_Detl "
        "WHERE Co_Code = ? GROUP BY Code_It) cd ON cd.Code_It = i.Code_It "
        "WHERE i.Co_Code = ? AND i.PVch_Date >= ? AND i.PVch_Date <= ?";
    QVariantList params = {r.Co_Code, r.Co_Code, r.Co_Code, data::dateValue(r.fromDate),
                           data::dateValue(r.toDate)};
    sql += consignment ? " AND i.Category = ?" : " AND (i.Category IS NULL OR i.Category <> ?)";
    params << 0;
    // The chests a Part A/c. carried into a new lot were received with the lot they came from:
    // a carried lot counts only when that lot lies outside the dates. The carried lots are
    // found once (not searched among every Part A/c. of the company for each lot: SQLite has
    // no index on New_Code_It and took 13 s at 30,000 vouchers).
    sql +=
        " AND i.Code_It NOT IN (SELECT p.New_Code_It FROM Cons_Detl_Part p JOIN Item_Mast o ON "
        "o.Co_Code = p.Co_Code AND o.Code_It = p.Code_It WHERE p.Co_Code = ? AND "
        "p.New_Code_It IS NOT NULL AND o.PVch_Date >= ? AND o.PVch_Date <= ?)";
    params << r.Co_Code << data::dateValue(r.fromDate) << data::dateValue(r.toDate);
    if (const qint64 garden = chosenGarden(db, r); garden != 0) {
        sql += " AND i.Code_Gard = ?";
        params << garden;
    }
    sql += " ORDER BY g.Gard_Name, i.Code_Gard, i.Code_It";

    struct Sums {
        QString name, code;
        qint64 lots = 0, chests = 0;
        Money kg, value;
    };
    std::vector<std::pair<qint64, Sums>> gardens;  // in garden-name order
    const vouchers::StockRate rate = vouchers::stockRateOf(r.rateFlag);
    // Read by position, in the order of the columns selected.
    db.read(sql, params, [&](const data::Row& row) {
        const qint64 garden = row.integer(1);
        if (gardens.empty() || gardens.back().first != garden) {
            gardens.push_back({garden, Sums{}});
            gardens.back().second.name = row.text(2).trimmed();
            gardens.back().second.code = row.text(3).trimmed();
        }
        Sums& s = gardens.back().second;
        // Chests received: purchase and consignment lines, and a master lot's opening chests.
        qint64 chests = row.integer(10) + row.integer(12);
        Money shortKg = row.money(11) + row.money(13);
        if (row.integer(7) == 0) {
            chests += row.integer(8);
            shortKg += row.money(9);
        }
        const Money kg = row.money(4) * chests - shortKg;
        ++s.lots;
        s.chests += chests;
        s.kg += kg;
        // Valued as the stock valuation values a lot (its rate by the rate choice).
        s.value += vouchers::lotValue(kg, vouchers::lotRate(row.money(5), row.money(6), rate));
    });
    for (const auto& [code, s] : gardens)
        set.add({Value::count(code), Value::text(s.name), Value::text(s.code),
                 Value::money(Money::fromInt(s.lots)), Value::money(Money::fromInt(s.chests)),
                 Value::money(s.kg), Value::money(s.value)});
    return set;
}

Layout gardenSummaryLayout() {
    Layout l;
    l.code = QStringLiteral("GARDWISESUM");
    l.columns = {
        textColumn("Garden", "Garden", 28),       textColumn("Gard_Code", "Code", 5),
        amountColumn("Lots", "Lots", 5, 0),       amountColumn("Chests", "Chests", 7, 0),
        amountColumn("Net_Kg", "Nett Kg", 11, 1), amountColumn("Value", "Value", kAmountWidth, 2)};
    l.labelColumn = 0;
    l.reportTotalLabel = QStringLiteral("Total");
    l.linesPerPage = 60;
    return l;
}

RowSet partyGardenSummaryRows(data::Database& db, const ReportRequest& r) {
    RowSet set;
    set.fields = {"Code_Ac", "Party", "Garden", "Bills", "Chests", "Net_Kg", "Amount"};
    // One GROUP BY of the sale lines by party and garden: the bills counted once each, the net
    // kg of each line (its lot's kg per chest times its chests, less its shortage) summed. Each
    // sale line is read with its own company's lot, whichever companies are taken.
    QString sql =
        "SELECT h.Code_Ac, a.Ac_Name, a.City, g.Gard_Name, COUNT(DISTINCT h.Co_Code || '/' || "
        "h.Co_Year || '/' || h.Bill_No), CAST(SUM(COALESCE(s.Chest_Qty, 0)) AS BIGINT), "
        "CAST(SUM(COALESCE(i.Per_Chest, 0) * COALESCE(s.Chest_Qty, 0) - COALESCE(s.Short_Qty, "
        "0)) AS BIGINT), CAST(SUM(COALESCE(s.Amount, 0)) AS BIGINT) FROM Sales h "
        "JOIN Sales_Detl s ON s.Co_Code = h.Co_Code AND s.Co_Year = h.Co_Year AND s.Bill_No = "
        "h.Bill_No JOIN Item_Mast i ON i.Co_Code = s.Co_Code AND i.Code_It = s.Code_It "
        "LEFT JOIN Acct_Mast a ON a.Code_Ac = h.Code_Ac "
        "LEFT JOIN Gard_Mast g ON g.Code_Gard = i.Code_Gard "
        "WHERE h.Code_Ac >= ? AND h.Code_Ac <= ? AND h.Bill_Date >= ? AND h.Bill_Date <= ?";
    QVariantList params = {r.codeFrom.trimmed().toLongLong(), r.codeTo.trimmed().toLongLong(),
                           data::dateValue(r.fromDate), data::dateValue(r.toDate)};
    // One garden: the request's company only. "All Garden": every company.
    if (const qint64 garden = chosenGarden(db, r); garden != 0) {
        sql += " AND h.Co_Code = ? AND i.Code_Gard = ?";
        params << r.Co_Code << garden;
    }
    sql += " GROUP BY h.Code_Ac, a.Ac_Name, a.City, g.Gard_Name ORDER BY h.Code_Ac, g.Gard_Name";

    struct Sums {
        qint64 party = 0;
        QString partyName, garden;
        qint64 bills = 0, chests = 0;
        Money kg, amount;
    };
    std::vector<Sums> lines;
    // Read by position, in the order of the columns selected. A garden's line is its name's
    // (names are kept trimmed and unique, so each name is one group).
    db.read(sql, params, [&](const data::Row& row) {
        const qint64 party = row.integer(0);
        const QString garden = row.text(3).trimmed();
        if (lines.empty() || lines.back().party != party || lines.back().garden != garden) {
            Sums s;
            s.party = party;
            s.partyName = row.text(1).trimmed();
            if (const QString city = row.text(2).trimmed(); !city.isEmpty())
                s.partyName += ", " + city;
            s.garden = garden;
            lines.push_back(std::move(s));
        }
        Sums& s = lines.back();
        s.bills += row.integer(4);
        s.chests += row.integer(5);
        s.kg += row.money(6);
        s.amount += row.money(7);
    });
    for (const Sums& s : lines) {
        ReportRow& row =
            set.add({Value::count(s.party), Value::text(s.partyName), Value::text(s.garden),
                     Value::money(Money::fromInt(s.bills)), Value::money(Money::fromInt(s.chests)),
                     Value::money(s.kg), Value::money(s.amount)},
                    RowLink::account(s.party, r.fromDate, r.toDate));
        row.groupLink = RowLink::account(s.party, r.fromDate, r.toDate);
    }
    return set;
}

Layout partyGardenSummaryLayout() {
    Layout l;
    l.code = QStringLiteral("PGWISESUM");
    l.columns = {textColumn("Garden", "Garden", 28), amountColumn("Bills", "Bills", 5, 0),
                 amountColumn("Chests", "Chests", 7, 0), amountColumn("Net_Kg", "Nett Kg", 11, 1),
                 amountColumn("Amount", "Amount", kAmountWidth, 2)};
    GroupLevel party;
    party.keyField = QStringLiteral("Code_Ac");
    party.headingField = QStringLiteral("Party");
    party.caption = QStringLiteral("Party");
    party.totalLabel = QStringLiteral("Party Total");
    l.groups = {party};
    l.labelColumn = 0;
    l.reportTotalLabel = QStringLiteral("Grand Total");
    l.linesPerPage = 60;
    return l;
}

std::vector<ReportDefinition> tradeSummaryReports() {
    std::vector<ReportDefinition> out;
    ReportDefinition toSale;
    toSale.code = QStringLiteral("PTOS");
    toSale.layout = purchaseToSaleLayout;
    toSale.rows = [](const ReportContext& c) {
        return purchaseToSaleRows(c.db, c.request, c.rowSink);
    };
    toSale.check = checkVoucherRange;
    toSale.formulas = [](const ReportContext& c, Formulas& f) {
        f.Title = "Purchase to Sale From " + dmySlash(c.request.fromDate) + " TO " +
                  dmySlash(c.request.toDate);
    };
    out.push_back(toSale);

    for (const char* variant : {"Purchase", "Consignment"}) {
        ReportDefinition gardens;
        gardens.code = QStringLiteral("GARDWISESUM");
        gardens.variant = QLatin1String(variant);
        gardens.layout = [variant] {
            Layout l = gardenSummaryLayout();
            l.variant = QLatin1String(variant);
            return l;
        };
        gardens.rows = [](const ReportContext& c) { return gardenSummaryRows(c.db, c.request); };
        gardens.check = checkGarden;
        gardens.formulas = [](const ReportContext&, Formulas& f) {
            f.Title = QStringLiteral("Gardenwise Summary");
        };
        out.push_back(gardens);
    }

    ReportDefinition parties;
    parties.code = QStringLiteral("PGWISESUM");
    parties.layout = partyGardenSummaryLayout;
    parties.rows = [](const ReportContext& c) { return partyGardenSummaryRows(c.db, c.request); };
    parties.check = checkPartyGarden;
    parties.formulas = [](const ReportContext& c, Formulas& f) {
        f.Title = "Partywise Summary For " + dmySlash(c.request.fromDate);
    };
    out.push_back(parties);
    return out;
}

}  // namespace quill::reports
