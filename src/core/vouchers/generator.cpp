/*
 * Builds a reproducible synthetic trading house from one seed. First it creates the masters:
 * suppliers, buyers, brokers, a bank, and gardens and grades where none exist. Then, for each
 * company and year, it spreads purchases and sales evenly over the year's days, sending them
 * through a VoucherSink and telling gen::Stock about every saved line. Consignments, money
 * vouchers and stock vouchers follow, each year fed from its own seed. Between years it creates
 * the next year, carries the tax choice forward and runs the year end on the closed year. Every
 * count lands in GeneratorSummary, and any refusal throws std::runtime_error.
 */
#include "vouchers/generator.h"

#include <stdexcept>

#include "app/companies.h"
#include "app/login_info.h"
#include "data/numbering.h"
#include "data/seed.h"
#include "gst/gst_generate.h"
#include "gst/gst_masters.h"
#include "vouchers/cash_bank.h"
#include "vouchers/generator_parts.h"
#include "vouchers/journal.h"
#include "vouchers/stock_valuation.h"
#include "yearend/year_end.h"

namespace quill::vouchers {

namespace gen {

// The state advances by a fixed step and is then mixed, so the sequence depends only on the seed.
quint64 Random::next() {
    // splitmix64: the same sequence on every platform.
    quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Both ends are inclusive, so between(5, 60) yields one of 56 values. When hi ≤ lo it returns lo,
// which also avoids a zero modulus.
int Random::between(int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + int(next() % quint64(hi - lo + 1));
}

// Draws from 1 to 100, so chance(60) is true for 60 of those values. chance(0) is never true and
// chance(100) always is.
bool Random::chance(int percent) { return between(1, 100) <= percent; }

// Picks an integer in the inclusive range and multiplies it by 100 to get Money's raw units.
Money Random::amount(int loCents, int hiCents) {
    return Money::fromRaw(qint64(between(loCents, hiCents)) * 100);
}

}  // namespace gen

namespace {

using gen::Random;

const char* const kSyllables[] = {"AM", "BA",  "BOR", "CHA", "DI",  "DUM", "GA", "HAL", "JO", "KA",
                                  "LA", "MAN", "NA",  "PA",  "RAN", "SA",  "TA", "TOK", "U",  "ZU"};
const char* const kFirstNames[] = {"ANAND", "BHARAT",  "CHANDRA", "DEV",   "GOPAL",   "HARI",
                                   "JAY",   "KRISHNA", "LAXMI",   "MOHAN", "NARAYAN", "PRAKASH",
                                   "RAM",   "SHANKAR", "VIJAY",   "YOGESH"};
const char* const kTradeWords[] = {"TRADERS",  "BLENDERS", "AND SONS", "ENTERPRISES",
                                   "AGENCIES", "PACKERS",  "STORES",   "EXPORTS"};
const char* const kCities[] = {"KOLKATA", "GUWAHATI", "SILIGURI", "JORHAT", "DIBRUGARH",
                               "COCHIN",  "COONOOR",  "AMRITSAR", "KANPUR", "AHMEDABAD"};
// Short code and name pairs. When Grad_Mast is empty they are inserted in this order with codes 1
// upward.
const char* const kGrades[][2] = {
    {"BOP", "BROKEN ORANGE PEKOE"},
    {"BOPSM", "BROKEN ORANGE PEKOE SMALL"},
    {"BP", "BROKEN PEKOE"},
    {"OF", "ORANGE FANNINGS"},
    {"PF", "PEKOE FANNINGS"},
    {"PD", "PEKOE DUST"},
    {"DUST", "DUST"},
    {"CD", "CHURAMANI DUST"},
    {"RD", "RED DUST"},
    {"FOP", "FLOWERY ORANGE PEKOE"},
    {"GFOP", "GOLDEN FLOWERY ORANGE PEKOE"},
    {"TGFOP", "TIPPY GOLDEN FLOWERY OP"},
    {"OP", "ORANGE PEKOE"},
    {"BOPF", "BROKEN ORANGE PEKOE FANNINGS"},
};

// The array size is deduced by the template, so entries added to any table above are picked
// without other changes.
template <typename T, size_t N>
const T& pickFrom(Random& r, const T (&items)[N]) {
    return items[r.between(0, int(N) - 1)];
}

// Writes an account with Mcode equal to its code, Status '0', limit 0 and no pending bill, then
// returns the code so callers can pass code++.
qint64 insertAccount(data::Database& db, qint64 code, const QString& name, int group, int type,
                     int dueDays, const QString& city, const QString& stNo, Money depPrc) {
    db.exec(
        "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Status, Mcode, \"limit\", Ac_Type, "
        "Duedays, ST_No, Pending_Bill, City, Dep_Prc) VALUES (?, ?, ?, '0', ?, 0, ?, ?, ?, 0, ?, "
        "?)",
        {code, name, group, code, type, dueDays, stNo, city, depPrc.toVariant()});
    return code;
}

// Everything is written in one unit of work. Account codes run consecutively from the Max_code
// result. Random draws happen in a fixed order, so the same seed and the same existing tables give
// the same masters.
gen::Masters createMasters(data::Database& db, Random& r, GeneratorSummary& summary) {
    gen::Masters m;
    data::UnitOfWork work(db);
    qint64 code = data::Max_code(db, "SELECT MAX(Code_Ac) FROM Acct_Mast");
    auto partyName = [&](int n) {
        return QString("%1 %2 %3").arg(pickFrom(r, kFirstNames), pickFrom(r, kTradeWords)).arg(n);
    };
    for (int i = 1; i <= 25; ++i) {
        // Supplier due days are 15 to 60 in steps of 15; a draw of 3 gives 45. Buyers below may
        // also draw 0.
        const int due = 15 * r.between(1, 4);
        m.suppliers.push_back(
            {insertAccount(db, code++, partyName(i), 5, data::reserved::kTypePurchaseParty, due,
                           pickFrom(r, kCities), "", Money()),
             due});
    }
    for (int i = 1; i <= 60; ++i) {
        const int due = 15 * r.between(0, 4);
        m.buyers.push_back(
            {insertAccount(db, code++, partyName(i), 7, data::reserved::kTypeSalesParty, due,
                           pickFrom(r, kCities), "", Money()),
             due});
    }
    for (int i = 1; i <= 8; ++i) {
        // About 60% of brokers charge by "PKG" at 0.50, and the rest by "AMT" at 1.00.
        const bool perKg = r.chance(60);
        m.brokers.push_back(
            {insertAccount(db, code++,
                           QString("%1 BROKERS %2").arg(pickFrom(r, kFirstNames)).arg(i), 15,
                           data::reserved::kTypeBroker, 0, "KOLKATA", perKg ? "PKG" : "AMT",
                           perKg ? Money::val("0.50") : Money::val("1.00")),
             0});
    }
    m.bank = insertAccount(db, code++, "STATE BANK OF INDIA", 2, data::reserved::kTypeBank, 0,
                           "KOLKATA", "", Money());

    // Existing gardens and grades are reused. Only an empty table is filled.
    for (const auto& g :
         db.rows("SELECT Code_Gard, Gard_Code, Gard_Name FROM Gard_Mast ORDER BY Code_Gard"))
        m.gardens.push_back(
            {data::toInt(g.value(0)), data::text(g.value(1)), data::text(g.value(2))});
    if (m.gardens.empty()) {
        for (int i = 1; i <= 40; ++i) {
            QString name;
            for (int s = r.between(2, 3); s > 0; --s) name += pickFrom(r, kSyllables);
            // The short name is the first two letters plus a two-digit index, so syllables
            // "BA","KA" at i = 7 give "BA07" and "BAKA 7 ESTATE".
            const QString shortName = name.left(2) + QString::number(i).rightJustified(2, '0');
            name += QString(" %1 ESTATE").arg(i);
            db.exec("INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (?, ?, ?)",
                    {i, shortName, name});
            m.gardens.push_back({i, shortName, name});
        }
    }
    for (const auto& g :
         db.rows("SELECT Code_Grad, Grad_Code, Grad_Name FROM Grad_Mast ORDER BY Code_Grad"))
        m.grades.push_back(
            {data::toInt(g.value(0)), data::text(g.value(1)), data::text(g.value(2))});
    if (m.grades.empty()) {
        int i = 0;
        for (const auto& g : kGrades) {
            ++i;
            db.exec("INSERT INTO Grad_Mast (Code_Grad, Grad_Code, Grad_Name) VALUES (?, ?, ?)",
                    {i, QString(g[0]), QString(g[1])});
            m.grades.push_back({i, g[0], g[1]});
        }
    }
    // The summary is filled only after the commit, so a thrown error leaves no partial counts.
    work.commit();
    summary.purchaseParties = int(m.suppliers.size());
    summary.salesParties = int(m.buyers.size());
    summary.brokers = int(m.brokers.size());
    summary.gardens = int(m.gardens.size());
    summary.grades = int(m.grades.size());
    return m;
}

app::LoginInfo createCompany(data::Database& db, int openingYear, int n) {
    app::LoginInfo login;
    // The company code is taken from Max_code over Comp_Mast. Its year runs from 1 April of the
    // opening year to 31 March of the next.
    login.Co_Code = int(data::Max_code(db, "SELECT MAX(Co_Code) FROM Comp_Mast"));
    login.Co_Year = companyYear(openingYear);
    login.Co_Name = QString("SYNTHETIC TRADING HOUSE %1").arg(login.Co_Code);
    login.Op_Date = QDate(openingYear, 4, 1);
    login.Cl_Date = QDate(openingYear + 1, 3, 31);
    login.Uid = app::LoginInfo::kAdministratorUid;
    login.Usr_Name = app::LoginInfo::kAdministratorName;
    db.exec(
        "INSERT INTO Comp_Mast (Co_Code, Co_Year, Co_Name, Co_Add1, Co_City, Fifo, Op_Date, "
        "Cl_Date, Flag) VALUES (?, ?, ?, ?, ?, 'Y', ?, ?, 1)",
        {login.Co_Code, login.Co_Year, login.Co_Name, QString("%1 TEA GODOWN ROAD").arg(n),
         QString("KOLKATA"), data::dateValue(login.Op_Date), data::dateValue(login.Cl_Date)});
    return login;
}

PurchaseVoucher makePurchase(Random& r, const gen::Masters& m, const GeneratorOptions& o,
                             const QDate& date, qint64 serial, int& invoiceCounter) {
    PurchaseVoucher v;
    v.Vch_No = serial;
    v.Vch = QString::number(serial).rightJustified(5, '0');
    v.Vch_Date = date;
    const gen::Party& party = m.suppliers[r.between(0, int(m.suppliers.size()) - 1)];
    v.Code_Ac = party.code;
    v.Duedays = party.dueDays;
    v.Pr_Code = 16;  // PURCHASE
    v.Pbill_No = QString("PB/%1").arg(r.between(100, 99999));
    // A draw of 1–6 gives Category 0, 7–9 gives 1 and 10 gives 2, a 60/30/10 split.
    const int cat = r.between(1, 10);
    v.Category = cat <= 6 ? 0 : cat <= 9 ? 1 : 2;
    v.Transport = r.chance(50) ? "NORTH EAST CARRIERS" : "";
    v.Chl_No = r.chance(40) ? QString("CH/%1").arg(r.between(1, 9999)) : QString();
    v.Chl_Date = v.Chl_No.isEmpty() ? QDate() : date;
    // The line count is at least 1, even when maxLines is 0 or negative.
    const int lines = r.between(1, std::max(1, o.maxLines));
    for (int i = 0; i < lines; ++i) {
        PurchaseLine l;
        const gen::Garden& g = m.gardens[r.between(0, int(m.gardens.size()) - 1)];
        const gen::Garden& gr = m.grades[r.between(0, int(m.grades.size()) - 1)];
        l.Code_Gard = g.code;
        l.Gard_Code = g.shortName;
        l.Code_Grad = gr.code;
        l.Grad_Code = gr.shortName;
        // invoiceCounter belongs to the company and outlives each year, so invoice numbers keep
        // rising across years.
        l.Invoice = QString::number(++invoiceCounter);
        l.Pkg = r.between(5, 60);
        l.Kg = Money::fromRaw(qint64(r.between(200, 450)) * 1000);  // 20.0 .. 45.0
        // 40% of lines get a short of 1 to 30 times the raw step used for Kg.
        l.Short = r.chance(60) ? Money() : Money::fromRaw(qint64(r.between(1, 30)) * 1000);
        l.Rate = r.amount(9000, 45000);
        v.lines.push_back(l);
    }
    if (r.chance(50)) {
        v.Oth_Desc[0] = "4%";
        v.Oth_Desc[1] = "10%";
    }
    if (r.chance(20)) {
        v.Oth_Desc[2] = "HAMALI";
        v.Oth_Amt[2] = r.amount(5000, 50000);
    }
    // The charge rules must run before the round-off, because the round-off is proposed from the
    // total they produce.
    applyChargeRules(v, true);
    v.Round_Off = proposeRoundOff(purchaseTotals(v).total);
    return v;
}

}  // namespace

QString companyYear(int openingYear) {
    // Two-digit years joined by a dash; 1999 gives "99-00".
    return QString("%1-%2")
        .arg(openingYear % 100, 2, 10, QChar('0'))
        .arg((openingYear + 1) % 100, 2, 10, QChar('0'));
}

namespace {

// The cash account's balance over every posted row of the company (a debit positive).
Money cashInHand(data::Database& db, int Co_Code) {
    return -Money::fromVariant(
        db.scalar("SELECT SUM(Sign * Amt) FROM Ledr_Data WHERE Co_Code = ? AND Code_Ac = ?",
                  {Co_Code, data::reserved::kCashAccount}));
}

// Receipts from buyers, payments to suppliers by bank and cash, and journal set-offs, spread
// over the year; a random stream of their own, so the trade of the same seed stays the same.
int addMoneyVouchers(data::Database& db, const app::LoginInfo& login, const gen::Masters& m,
                     const GeneratorOptions& o, int count) {
    // Seeded from the run seed and the company code, so each company gets its own stream, and
    // adding money vouchers does not shift the purchase and sales draws of r.
    Random r(o.seed * 7919 + quint64(login.Co_Code));
    const int days = int(login.Op_Date.daysTo(login.Cl_Date)) + 1;
    auto fail = [](const data::Refusal& e) {
        throw std::runtime_error("generated money voucher refused: " + e.message.toStdString());
    };
    for (int i = 0; i < count; ++i) {
        // Spreads the dates evenly over the year: with 365 days and 36 vouchers, voucher 10 falls
        // on day 101.
        const QDate date = login.Op_Date.addDays(qint64(i) * days / std::max(1, count));
        // Kinds cycle by index: 0 is a bank receipt, 1 a bank payment, 2 a cash voucher and 3 a
        // journal set-off from a supplier to a buyer.
        const int kind = i % 4;
        if (kind == 3) {
            JournalVoucher j;
            j.Vch = nextJournalNumber(db, login.Co_Code, login.Co_Year);
            j.Vch_Date = date;
            j.Code = m.suppliers[size_t(r.between(0, int(m.suppliers.size()) - 1))].code;
            j.Sign = "D";
            j.rows = {{m.buyers[size_t(r.between(0, int(m.buyers.size()) - 1))].code,
                       {},
                       r.amount(50000, 500000),
                       "SET OFF",
                       ""}};
            const auto saved = saveJournal(db, login, j, JournalMode::Add);
            if (!saved.ok()) fail(*saved.error);
            continue;
        }
        CashBankVoucher v;
        v.Type = kind == 2 ? kCashBook : kBankBook;
        v.Sign = kind == 0 ? kReceipt : kPayment;
        // Cash goes out only while the cash account has it: else it comes in from buyers.
        const Money cashAmount = kind == 2 ? r.amount(50000, 1000000) : Money();
        // A cash payment is turned into a receipt unless cash in hand is at least three times the
        // amount.
        if (kind == 2 && cashInHand(db, login.Co_Code) < cashAmount * 3) v.Sign = kReceipt;
        v.Cb_Code = v.Type == kBankBook ? m.bank : 1;
        v.Vch = nextCashBankNumber(db, login.Co_Code, login.Co_Year, v.Type, v.Sign);
        v.Vch_Date = date;
        const auto& parties = v.Sign == kReceipt ? m.buyers : m.suppliers;
        // A cash voucher gets exactly one row carrying cashAmount, the amount just checked against
        // cash in hand. A bank voucher gets 1 to 3 rows with cheque numbers.
        for (int n = kind == 2 ? 1 : r.between(1, 3); n > 0; --n) {
            CashBankRow row;
            row.Code_Ac = parties[size_t(r.between(0, int(parties.size()) - 1))].code;
            row.Vch_Amt = kind == 2 ? cashAmount : r.amount(100000, 5000000);
            if (v.Type == kBankBook) row.Chq_No = QString::number(r.between(100000, 999999));
            row.Vch_Desc = v.Sign == kReceipt ? "AGAINST BILLS" : "ON ACCOUNT";
            v.rows.push_back(row);
        }
        const auto saved = saveCashBank(db, login, v, CashBankMode::Add);
        if (!saved.ok()) fail(*saved.error);
    }
    return count;
}

}  // namespace

// Companies are built one after another from one shared stream r. total counts only purchases and
// sales, for progress.
GeneratorSummary generateTradingHouse(data::Database& db, const GeneratorOptions& o) {
    GeneratorSummary summary;
    Random r(o.seed);
    const gen::Masters masters = createMasters(db, r, summary);
    gen::CoreSink coreSink;
    VoucherSink& sink = o.sink ? *o.sink : coreSink;
    const int years = std::max(1, o.years);
    const qint64 total = qint64(o.companies) * o.vouchersPerCompany * years;
    qint64 done = 0;
    for (int c = 1; c <= o.companies; ++c) {
        app::LoginInfo login;
        {
            data::UnitOfWork work(db);
            login = createCompany(db, o.openingYear, c);
            if (o.gst) {
                std::vector<qint64> buyers;
                for (const gen::Party& p : masters.buyers) buyers.push_back(p.code);
                gst::setUpGeneratedGst(db, login, buyers);
            }
            work.commit();
        }
        gen::Stock stock;
        int invoiceCounter = 0;
        for (int y = 0; y < years; ++y) {
            if (y > 0) {
                // The next year, made as Create Year makes it; the year before is closed by the
                // year end, which brings its stock in.
                app::Company next;
                next.Op_Date = login.Op_Date.addYears(1);
                next.Cl_Date = login.Cl_Date.addYears(1);
                // Create Year takes the current login as the year before. chooseCompanyYear then
                // moves the login to the new year, which is why the closed year is copied first.
                if (const auto refused = app::saveCompany(db, app::CompanyMode::Year, next, login))
                    throw std::runtime_error("Create Year refused: " +
                                             refused->message.toStdString());
                const QString closed = login.Co_Year;
                if (!app::chooseCompanyYear(db, login, login.Co_Code,
                                            app::yearText(next.Op_Date, next.Cl_Date)))
                    throw std::runtime_error("the new year cannot be opened");
                {
                    // Create Year proposes the choice of the year before.
                    data::UnitOfWork work(db);
                    gst::setYearTax(db, login.Co_Code, login.Co_Year,
                                    gst::proposedYearTax(db, login.Co_Code, closed));
                    work.commit();
                }
                // The year end runs on the closed year after the new year exists and has its tax.
                // Stock is reloaded afterwards so that sales draw on what the year end brought in.
                const auto ended =
                    yearend::runYearEnd(db, login.Co_Code, closed, StockRate::MasterElseEffective);
                if (!ended.ok) throw std::runtime_error(ended.error.toStdString());
                stock.reload(db, login.Co_Code, masters);
            }
            // The later years draw their own random numbers; the first keeps today's.
            GeneratorOptions yo = o;
            if (y > 0) yo.seed = o.seed + quint64(y) * 1000003ULL;
            GeneratedCompany company;
            company.Co_Code = login.Co_Code;
            company.Co_Year = login.Co_Year;
            company.Op_Date = login.Op_Date;
            company.Cl_Date = login.Cl_Date;
            qint64 purchaseSerial = 0;
            qint64 salesSerial = 0;
            const int days = int(login.Op_Date.daysTo(login.Cl_Date)) + 1;
            for (int i = 0; i < o.vouchersPerCompany; ++i) {
                const QDate date =
                    login.Op_Date.addDays(qint64(i) * days / std::max(1, o.vouchersPerCompany));
                // Buy while the godown is nearly empty, else sell about as often as asked.
                const bool sell = stock.pendingLots() >= 8 && r.chance(o.salesPercent);
                if (sell) {
                    const SalesBill bill =
                        gen::makeSalesBill(r, stock, masters, date, ++salesSerial, o.maxLines);
                    const SalesBill saved = sink.addSales(db, login, bill);
                    // The proposed serial is replaced by the saved number, because the sink may
                    // renumber. The next proposal then follows the saved one.
                    salesSerial = saved.Bill_No;
                    for (const SalesLine& l : saved.lines) stock.take(l.Code_It, l.Pkg);
                    ++company.sales;
                } else {
                    const PurchaseVoucher v =
                        makePurchase(r, masters, o, date, ++purchaseSerial, invoiceCounter);
                    const PurchaseVoucher saved = sink.addPurchase(db, login, v);
                    purchaseSerial = saved.Vch_No;
                    stock.add(saved, masters);
                    company.lots += int(saved.lines.size());
                    ++company.purchases;
                }
                if (o.progress) o.progress(++done, total);
            }
            sink.companyDone(db, login);
            // No vouchers asked for: none of any kind.
            if (o.vouchersPerCompany > 0) {
                company.consignments = gen::addConsignments(db, login, masters, yo);
                company.moneyVouchers =
                    addMoneyVouchers(db, login, masters, yo,
                                     o.moneyVouchersPerCompany >= 0 ? o.moneyVouchersPerCompany
                                                                    : o.vouchersPerCompany / 10);
                const gen::StockVoucherCounts stockVouchers = gen::addStockVouchers(
                    db, login, yo.seed,
                    o.stockVouchersPerCompany >= 0 ? o.stockVouchersPerCompany
                                                   : std::max(1, o.vouchersPerCompany / 20));
                company.damages = stockVouchers.damages;
                company.salesReturns = stockVouchers.salesReturns;
                company.purchaseReturns = stockVouchers.purchaseReturns;
            }
            if (years > 1) {
                // Each year of books that span years is closed by the year end (the last writes
                // its closing stock only).
                if (y + 1 == years) {
                    // Only the last year is closed here, because earlier years were closed when
                    // the next year opened.
                    const auto ended = yearend::runYearEnd(db, login.Co_Code, login.Co_Year,
                                                           StockRate::MasterElseEffective);
                    if (!ended.ok) throw std::runtime_error(ended.error.toStdString());
                }
            }
            summary.companies.push_back(company);
        }
    }
    return summary;
}

}  // namespace quill::vouchers
