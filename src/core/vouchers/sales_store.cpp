#include "vouchers/sales_store.h"

#include <QSqlRecord>
#include <map>
#include <set>

#include "data/numbering.h"
#include "vouchers/sales_pending.h"
#include "vouchers/sales_postings.h"

namespace quill::vouchers {

using data::Money;

namespace {

using Kind = SalesError::Kind;

SalesError headerError(Kind kind, const QString& message, const char* field) {
    return SalesError{kind, message, -1, field};
}

SalesError lineError(Kind kind, const QString& message, int line, const char* field) {
    return SalesError{kind, message, line, field};
}

// Rows a save or delete is about to rewrite are locked first on PostgreSQL, so that two
// workstations working on the same bill or lot take turns. SQLite locks the whole file for
// the transaction already.
QString forUpdate(data::Database& db) {
    return db.dialect() == data::Dialect::PostgreSQL ? " FOR UPDATE" : "";
}

bool accountExists(data::Database& db, qint64 code) {
    return code > 0 && db.exists("SELECT 1 FROM Acct_Mast WHERE Code_Ac = ?", {code});
}

bool billExists(data::Database& db, const app::LoginInfo& login, qint64 billNo) {
    return db.exists("SELECT 1 FROM Sales WHERE Co_Code = ? AND Co_Year = ? AND Bill_No = ?",
                     {login.Co_Code, login.Co_Year, billNo});
}

QString movedNotice(const QString& from, const QString& to) {
    return "Voucher No " + from + " is already Entered " + "\r" + "It's Replace By " + to;
}

// The bill's inputs at the precision their boxes show.
void normalizeInputs(SalesBill& bill) {
    bill.Vch = bill.Vch.trimmed();
    for (Money* m : {&bill.Disc_Prc, &bill.Del_Per, &bill.Oth_Chg1, &bill.ST_Prc, &bill.CST_Prc,
                     &bill.Sur_Prc, &bill.Oth_Chg2, &bill.Bk_Prc})
        *m = m->roundHalfEven(2);
    for (SalesLine& l : bill.lines) {
        l.Short = l.Short.roundHalfEven(1);
        l.Rate = l.Rate.roundHalfEven(2);
        l.Per_Chest = l.Per_Chest.roundHalfEven(1);
    }
}

const char* const kHeaderColumns[] = {
    "Vch",       "Bill_Date", "Code_Ac", "Sl_Code", "Chl_No",   "Chl_Date", "Transport", "Category",
    "Lr_No",     "Lr_Date",   "Duedays", "Net_Amt", "Disc_Prc", "Disc_Amt", "Del_Per",   "Del_Amt",
    "Oth_Chg1",  "ST_Prc",    "ST_Amt",  "CST_Prc", "CST_Amt",  "Sur_Prc",  "Sur_Amt",   "Oth_Chg2",
    "Round_Off", "BK_Code",   "Bk_Prc",  "Bk_Amt",  "Bk_Date",  "Brkg_Amt", "Tot_Amt"};

QVariantList headerValues(const SalesBill& b) {
    return {b.Vch,
            data::dateValue(b.Bill_Date),
            b.Code_Ac,
            b.Sl_Code,
            b.Chl_No,
            data::dateValue(b.Chl_Date),
            b.Transport,
            b.Category,
            b.Lr_No,
            data::dateValue(b.Lr_Date),
            b.Duedays,
            b.Net_Amt.toVariant(),
            b.Disc_Prc.toVariant(),
            b.Disc_Amt.toVariant(),
            b.Del_Per.toVariant(),
            b.Del_Amt.toVariant(),
            b.Oth_Chg1.toVariant(),
            b.ST_Prc.toVariant(),
            b.ST_Amt.toVariant(),
            b.CST_Prc.toVariant(),
            b.CST_Amt.toVariant(),
            b.Sur_Prc.toVariant(),
            b.Sur_Amt.toVariant(),
            b.Oth_Chg2.toVariant(),
            b.Round_Off.toVariant(),
            b.BK_Code,
            b.Bk_Prc.toVariant(),
            b.Bk_Amt.toVariant(),
            data::dateValue(b.Bk_Date),
            b.Brkg_Amt,
            b.Tot_Amt.toVariant()};
}

void insertHeader(data::Database& db, const SalesBill& b) {
    QStringList columns{"Co_Code", "Co_Year", "Bill_No"};
    for (const char* c : kHeaderColumns) columns << c;
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i) marks << "?";
    QVariantList values{b.Co_Code, b.Co_Year, b.Bill_No};
    values += headerValues(b);
    db.exec("INSERT INTO Sales (" + columns.join(", ") + ") VALUES (" + marks.join(", ") + ")",
            values);
}

void updateHeader(data::Database& db, const SalesBill& b) {
    QStringList sets;
    for (const char* c : kHeaderColumns) sets << QString(c) + " = ?";
    QVariantList values = headerValues(b);
    values << b.Co_Code << b.Co_Year << b.Bill_No;
    db.exec("UPDATE Sales SET " + sets.join(", ") +
                " WHERE Co_Code = ? AND Co_Year = ? AND Bill_No = ?",
            values);
}

void writeLines(data::Database& db, const SalesBill& b, const SalesTotals& totals) {
    db.exec("DELETE FROM Sales_Detl WHERE Co_Code = ? AND Co_Year = ? AND Bill_No = ?",
            {b.Co_Code, b.Co_Year, b.Bill_No});
    int sr = 0;
    for (size_t i = 0; i < b.lines.size(); ++i) {
        const SalesLine& l = b.lines[i];
        db.exec(
            "INSERT INTO Sales_Detl (Co_Code, Co_Year, Bill_No, sr_no, Code_It, Chest_Qty, "
            "Short_Qty, Rate, Amount) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {b.Co_Code, b.Co_Year, b.Bill_No, ++sr, l.Code_It, l.Pkg, l.Short.toVariant(),
             l.Rate.toVariant(), totals.lines[i].amount.toVariant()});
    }
}

}  // namespace

void writeSalesBillRows(data::Database& db, const SalesBill& bill, const SalesTotals& totals) {
    insertHeader(db, bill);
    writeLines(db, bill, totals);
}

namespace {

// Reads each line's lot afresh (it must be a lot of the company and of the bill's kind) and
// checks the chests against what the lot has pending, the stored bill's own chests given back.
// `index` maps the kept lines to their place on the bill as the user sees it.
std::optional<SalesError> checkLots(data::Database& db, const app::LoginInfo& login,
                                    SalesBill& bill, const std::vector<int>& index,
                                    const std::vector<LotTaken>& storedLots) {
    std::set<qint64> codes;
    for (const SalesLine& l : bill.lines) codes.insert(l.Code_It);
    // Ascending order, so that two saves never wait for each other's lots crosswise.
    const QString lock = forUpdate(db);
    if (!lock.isEmpty())
        for (qint64 code : codes)
            db.exec("SELECT Code_It FROM Item_Mast WHERE Co_Code = ? AND Code_It = ?" + lock,
                    {login.Co_Code, code});

    std::map<qint64, int> available;
    for (qint64 code : codes) {
        const QVariant pending = db.scalar(
            "SELECT Tot_Qty - Tot_Sal_Qty FROM Pending_Item WHERE Co_Code = ? AND Code_It = ?",
            {login.Co_Code, code});
        int chests = int(data::toInt(pending));
        for (const LotTaken& t : storedLots)
            if (t.Code_It == code) chests += t.chests;
        available[code] = chests;
    }

    const bool consignment = bill.category() == SalesCategory::Consignment;
    for (size_t i = 0; i < bill.lines.size(); ++i) {
        SalesLine& l = bill.lines[i];
        const auto lot = db.rows(
            "SELECT i.It_Code, i.Code_Gard, i.Code_Grad, i.Invoice, i.Per_Chest, i.Category, "
            "g.Gard_Name, r.Grad_Name FROM Item_Mast i "
            "LEFT JOIN Gard_Mast g ON g.Code_Gard = i.Code_Gard "
            "LEFT JOIN Grad_Mast r ON r.Code_Grad = i.Code_Grad "
            "WHERE i.Co_Code = ? AND i.Code_It = ?",
            {login.Co_Code, l.Code_It});
        const bool ofKind = !lot.empty() && !lot.front().value("Category").isNull() &&
                            (data::toInt(lot.front().value("Category")) == 0) == consignment;
        if (!ofKind)
            return lineError(Kind::LotNotOffered, "Item Not Found In Pending Items", index[i],
                             "Item Code");
        const QSqlRecord& r = lot.front();
        l.It_Code = data::text(r.value("It_Code"));
        l.Code_Gard = data::toInt(r.value("Code_Gard"));
        l.Code_Grad = data::toInt(r.value("Code_Grad"));
        l.Invoice = data::text(r.value("Invoice"));
        l.Per_Chest = Money::fromVariant(r.value("Per_Chest")).roundHalfEven(1);
        l.Gard_Name = data::text(r.value("Gard_Name"));
        l.Grad_Name = data::text(r.value("Grad_Name"));
        if (l.Per_Chest <= Money())
            return lineError(Kind::NoKg, "Kg Cannot Be Empty", index[i], "Kg");

        int& left = available[l.Code_It];
        l.Pending = left;
        if (auto e = checkChests(l.Pkg, left, index[i])) return e;
        left -= l.Pkg;
    }
    return std::nullopt;
}

SalesBill billFrom(const QSqlRecord& r) {
    SalesBill b;
    b.Co_Code = int(data::toInt(r.value("Co_Code")));
    b.Co_Year = data::text(r.value("Co_Year"));
    b.Bill_No = data::toInt(r.value("Bill_No"));
    b.Vch = data::text(r.value("Vch"));
    b.Bill_Date = data::toDate(r.value("Bill_Date"));
    b.Code_Ac = data::toInt(r.value("Code_Ac"));
    b.Sl_Code = data::toInt(r.value("Sl_Code"));
    b.Chl_No = data::text(r.value("Chl_No"));
    b.Chl_Date = data::toDate(r.value("Chl_Date"));
    b.Transport = data::text(r.value("Transport"));
    b.Category = int(data::toInt(r.value("Category")));
    b.Lr_No = data::text(r.value("Lr_No"));
    b.Lr_Date = data::toDate(r.value("Lr_Date"));
    b.Duedays = int(data::toInt(r.value("Duedays")));
    b.Net_Amt = Money::fromVariant(r.value("Net_Amt"));
    b.Disc_Prc = Money::fromVariant(r.value("Disc_Prc"));
    b.Disc_Amt = Money::fromVariant(r.value("Disc_Amt"));
    b.Del_Per = Money::fromVariant(r.value("Del_Per"));
    b.Del_Amt = Money::fromVariant(r.value("Del_Amt"));
    b.Oth_Chg1 = Money::fromVariant(r.value("Oth_Chg1"));
    b.ST_Prc = Money::fromVariant(r.value("ST_Prc"));
    b.ST_Amt = Money::fromVariant(r.value("ST_Amt"));
    b.CST_Prc = Money::fromVariant(r.value("CST_Prc"));
    b.CST_Amt = Money::fromVariant(r.value("CST_Amt"));
    b.Sur_Prc = Money::fromVariant(r.value("Sur_Prc"));
    b.Sur_Amt = Money::fromVariant(r.value("Sur_Amt"));
    b.Oth_Chg2 = Money::fromVariant(r.value("Oth_Chg2"));
    b.Round_Off = Money::fromVariant(r.value("Round_Off"));
    b.BK_Code = data::toInt(r.value("BK_Code"));
    b.Bk_Prc = Money::fromVariant(r.value("Bk_Prc"));
    b.Bk_Amt = Money::fromVariant(r.value("Bk_Amt"));
    b.Bk_Date = data::toDate(r.value("Bk_Date"));
    b.Brkg_Amt = data::text(r.value("Brkg_Amt"));
    b.Tot_Amt = Money::fromVariant(r.value("Tot_Amt"));
    return b;
}

}  // namespace

qint64 nextSalesBillNo(data::Database& db, int Co_Code, const QString& Co_Year) {
    return data::Max_code(db, "SELECT MAX(Bill_No) FROM Sales WHERE Co_Code = ? AND Co_Year = ?",
                          {Co_Code, Co_Year});
}

QString nextSalesVch(data::Database& db, int Co_Code, const QString& Co_Year) {
    return data::Max_Vch(db, "SELECT Vch FROM Sales WHERE Co_Code = ? AND Co_Year = ?",
                         {Co_Code, Co_Year});
}

QDate defaultSalesBillDate(const app::LoginInfo& login, const QDate& today) {
    if (login.Op_Date.isValid() && login.Cl_Date.isValid() &&
        (today < login.Op_Date || today > login.Cl_Date))
        return login.Cl_Date;
    return today;
}

std::optional<SalesError> checkSalesBill(const SalesBill& bill, const app::LoginInfo& login) {
    if (bill.Vch.trimmed().isEmpty())
        return headerError(Kind::NoBillNumber, "Bill No Cannot Be Empty", "txt_Vch");
    if (!bill.Bill_Date.isValid() || (login.Op_Date.isValid() && bill.Bill_Date < login.Op_Date) ||
        (login.Cl_Date.isValid() && bill.Bill_Date > login.Cl_Date))
        return headerError(Kind::DateOutsideYear, "Bill Date Is Not Within The Year",
                           "dtp_Bill_Date");
    if (bill.Category < 0 || bill.Category >= salesCategoryNames().size())
        return headerError(Kind::InvalidCategory, "Invalid Entry", "cmb_Category");
    if (bill.Code_Ac == 0)
        return headerError(Kind::NoParty, "Account Code cannot Be Empty", "Num_Ac_Code");
    if (bill.Sl_Code == 0)
        return headerError(Kind::NoSalesAccount, "Sales Code cannot Be Empty", "Num_Sl_Code");
    if (bill.lines.empty() || !bill.lines.front().hasLot())
        return lineError(Kind::NoItem, " Atleast one Item must be entered ", 0, "Item Code");
    for (size_t i = 0; i < bill.lines.size(); ++i) {
        const SalesLine& l = bill.lines[i];
        if (!l.hasLot()) continue;
        const int n = int(i);
        if (l.Grad_Name.trimmed().isEmpty())
            return lineError(Kind::NoGrade, "Grade Code Be Empty", n, "Grade");
        if (l.Invoice.trimmed().isEmpty())
            return lineError(Kind::NoInvoice, "Invoice Be Empty", n, "Invoice");
        if (l.Pkg <= 0) return lineError(Kind::NoPkg, "Pkg Cannot Be Empty", n, "Pkg");
        if (l.Per_Chest.roundHalfEven(1) <= Money())
            return lineError(Kind::NoKg, "Kg Cannot Be Empty", n, "Kg");
        if (l.Rate.roundHalfEven(2) <= Money())
            return lineError(Kind::NoRate, "Rate Cannot Be Empty", n, "Rate");
        const Money net = l.Per_Chest.roundHalfEven(1) * int64_t(l.Pkg) - l.Short.roundHalfEven(1);
        if (net <= Money())
            return lineError(Kind::NoNetKg, "Net Kg Must Be More Than 0", n, "Short");
    }
    if (bill.category() == SalesCategory::Consignment && bill.ST_Prc.roundHalfEven(2).isZero())
        return headerError(Kind::NoSalesTax, "Enter Sales Tax Percentage", "Txt_ST_Prc");
    return checkPercentages(bill);
}

SalesSaveResult saveSalesBill(data::Database& db, const app::LoginInfo& login,
                              const SalesBill& input, SalesMode mode, const QString& proposedVch) {
    SalesSaveResult result;
    result.proposedVch = proposedVch.trimmed();
    SalesBill bill = input;
    bill.Co_Code = login.Co_Code;
    bill.Co_Year = login.Co_Year;
    applyCategoryRules(bill);
    normalizeInputs(bill);
    if (auto e = checkSalesBill(bill, login)) {
        result.error = e;
        return result;
    }
    // Lines without a lot are neither checked nor saved.
    std::vector<int> index;
    std::vector<SalesLine> kept;
    for (size_t i = 0; i < bill.lines.size(); ++i)
        if (bill.lines[i].hasLot()) {
            index.push_back(int(i));
            kept.push_back(bill.lines[i]);
        }
    bill.lines = kept;

    data::UnitOfWork work(db);
    auto refuse = [&](SalesError e) {
        result.error = e;
        return result;
    };

    std::optional<SalesBill> stored;
    std::vector<LotTaken> storedLots;
    if (mode == SalesMode::Change) {
        db.exec("SELECT Bill_No FROM Sales WHERE Co_Code = ? AND Co_Year = ? AND Bill_No = ?" +
                    forUpdate(db),
                {login.Co_Code, login.Co_Year, bill.Bill_No});
        stored = loadSalesBill(db, login.Co_Code, login.Co_Year, bill.Bill_No);
        if (!stored) return refuse(headerError(Kind::NotFound, "Not On Proper Record", "txt_Vch"));
        storedLots = lotsTaken(stored->lines);
    }

    if (!isSalesParty(db, bill.Code_Ac))
        return refuse(
            headerError(Kind::NotSalesParty, "Party Is Not A Sales Party", "Num_Ac_Code"));
    if (!accountExists(db, bill.Sl_Code))
        return refuse(
            headerError(Kind::NoSalesAccount, "Sales Code cannot Be Empty", "Num_Sl_Code"));
    if (bill.BK_Code != 0 && !accountExists(db, bill.BK_Code))
        return refuse(headerError(Kind::UnknownBroker, "Broker Not Found", "Txt_Broker"));

    const bool vchMovable =
        mode == SalesMode::Add && !result.proposedVch.isEmpty() && bill.Vch == result.proposedVch;
    const QString typedVch = bill.Vch;
    if (salesVchTaken(db, login.Co_Code, login.Co_Year, bill.Vch,
                      mode == SalesMode::Change ? bill.Bill_No : 0)) {
        if (!vchMovable)
            return refuse(headerError(Kind::DuplicateBillNumber, "Duplicate Entry", "txt_Vch"));
        bill.Vch = nextSalesVch(db, login.Co_Code, login.Co_Year);
    }

    if (auto e = checkLots(db, login, bill, index, storedLots)) return refuse(*e);

    const SalesTotals totals = computeSalesTotals(bill);
    applyTotals(bill, totals);
    if (!bill.ST_Prc.isZero()) {
        bill.CST_Prc = Money();
        bill.CST_Amt = Money();
    }
    if (bill.BK_Code <= 0 || totals.brokerage.roundHalfEven(0).isZero()) {
        bill.Bk_Prc = Money();
        bill.Bk_Amt = Money();
        bill.Bk_Date = QDate();
    }
    bill.Brkg_Amt = brokerageBasisText(bill.basis());

    const SalesParameterAccounts parameters = readSalesParameters(db);
    for (const SalesBillPart& part : salesBillParts(bill, parameters))
        if (!accountExists(db, part.Code_Ac))
            return refuse(headerError(Kind::NoParameterAccount,
                                      QString("Sales Parameter %1 Has No Account").arg(part.code),
                                      "Num_Sl_Code"));

    if (mode == SalesMode::Add) {
        if (bill.Bill_No <= 0) bill.Bill_No = nextSalesBillNo(db, login.Co_Code, login.Co_Year);
        result.proposedBill_No = bill.Bill_No;
        for (int attempt = 0;; ++attempt) {
            while (billExists(db, login, bill.Bill_No)) ++bill.Bill_No;
            try {
                data::UnitOfWork savepoint(db);
                insertHeader(db, bill);
                savepoint.commit();
                break;
            } catch (const data::DbError& e) {
                // Another workstation saved the same serial or number meanwhile.
                if (e.kind() != data::DbError::Kind::Unique || attempt >= 50) throw;
                if (salesVchTaken(db, login.Co_Code, login.Co_Year, bill.Vch)) {
                    if (!vchMovable)
                        return refuse(
                            headerError(Kind::DuplicateBillNumber, "Duplicate Entry", "txt_Vch"));
                    bill.Vch = nextSalesVch(db, login.Co_Code, login.Co_Year);
                }
            }
        }
    } else {
        result.proposedBill_No = bill.Bill_No;
        removeSalesPostings(db, login, *stored, parameters);
        updateHeader(db, bill);
    }

    writeLines(db, bill, totals);
    std::vector<Money> amounts;
    for (const SalesLineTotals& t : totals.lines) amounts.push_back(t.amount);
    writeSalesPostings(db, login, bill, amounts, parameters);
    work.commit();

    if (bill.Bill_No != result.proposedBill_No)
        result.notices << movedNotice(QString::number(result.proposedBill_No),
                                      QString::number(bill.Bill_No));
    if (bill.Vch != typedVch) result.notices << movedNotice(typedVch, bill.Vch);
    result.saved = bill;
    result.totals = totals;
    return result;
}

std::optional<SalesError> deleteSalesBill(data::Database& db, const app::LoginInfo& login,
                                          qint64 Bill_No) {
    data::UnitOfWork work(db);
    db.exec("SELECT Bill_No FROM Sales WHERE Co_Code = ? AND Co_Year = ? AND Bill_No = ?" +
                forUpdate(db),
            {login.Co_Code, login.Co_Year, Bill_No});
    const auto stored = loadSalesBill(db, login.Co_Code, login.Co_Year, Bill_No);
    if (!stored) return headerError(Kind::NotFound, "Not On Proper Record", "txt_Vch");

    const SalesError cannot =
        headerError(Kind::CannotDelete, "You Can`t Delete This Record", "txt_Vch");
    if (db.exists("SELECT sd.Co_Code, sd.Code_It FROM Sales_Detl sd "
                  "JOIN Consignment_Detl cd ON cd.Co_Code = sd.Co_Code AND cd.Code_It = sd.Code_It "
                  "JOIN Con_Status c ON c.Co_Code = cd.Co_Code AND c.Co_Year = cd.Co_Year "
                  "AND c.Vch_No = cd.Vch_No "
                  "WHERE sd.Co_Code = ? AND sd.Co_Year = ? AND sd.Bill_No = ? AND c.Ac_No <> ''",
                  {login.Co_Code, login.Co_Year, Bill_No}))
        return cannot;
    try {
        removeSalesPostings(db, login, *stored, readSalesParameters(db));
        db.exec("DELETE FROM Sales_Detl WHERE Co_Code = ? AND Co_Year = ? AND Bill_No = ?",
                {login.Co_Code, login.Co_Year, Bill_No});
        db.exec("DELETE FROM Sales WHERE Co_Code = ? AND Co_Year = ? AND Bill_No = ?",
                {login.Co_Code, login.Co_Year, Bill_No});
    } catch (const data::DbError& e) {
        if (e.kind() == data::DbError::Kind::ForeignKey) return cannot;
        throw;
    }
    work.commit();
    return std::nullopt;
}

std::optional<SalesBill> loadSalesBill(data::Database& db, int Co_Code, const QString& Co_Year,
                                       qint64 Bill_No) {
    const auto header =
        db.rows("SELECT * FROM Sales WHERE Co_Code = ? AND Co_Year = ? AND Bill_No = ?",
                {Co_Code, Co_Year, Bill_No});
    if (header.empty()) return std::nullopt;
    SalesBill bill = billFrom(header.front());
    for (const QSqlRecord& r :
         db.rows("SELECT d.Code_It, d.Chest_Qty, d.Short_Qty, d.Rate, i.It_Code, i.Code_Gard, "
                 "i.Code_Grad, i.Invoice, i.Per_Chest, g.Gard_Name, r.Grad_Name FROM Sales_Detl d "
                 "LEFT JOIN Item_Mast i ON i.Co_Code = d.Co_Code AND i.Code_It = d.Code_It "
                 "LEFT JOIN Gard_Mast g ON g.Code_Gard = i.Code_Gard "
                 "LEFT JOIN Grad_Mast r ON r.Code_Grad = i.Code_Grad "
                 "WHERE d.Co_Code = ? AND d.Co_Year = ? AND d.Bill_No = ? ORDER BY d.sr_no",
                 {Co_Code, Co_Year, Bill_No})) {
        SalesLine l;
        l.Code_It = data::toInt(r.value("Code_It"));
        l.It_Code = data::text(r.value("It_Code"));
        l.Code_Gard = data::toInt(r.value("Code_Gard"));
        l.Code_Grad = data::toInt(r.value("Code_Grad"));
        l.Gard_Name = data::text(r.value("Gard_Name"));
        l.Grad_Name = data::text(r.value("Grad_Name"));
        l.Invoice = data::text(r.value("Invoice"));
        l.Per_Chest = Money::fromVariant(r.value("Per_Chest"));
        l.Pkg = int(data::toInt(r.value("Chest_Qty")));
        l.Short = Money::fromVariant(r.value("Short_Qty"));
        l.Rate = Money::fromVariant(r.value("Rate"));
        bill.lines.push_back(l);
    }
    return bill;
}

void setChangePending(data::Database& db, SalesBill& bill) {
    const auto stored = storedBillLots(db, bill.Co_Code, bill.Co_Year, bill.Bill_No);
    for (SalesLine& l : bill.lines) {
        if (!l.hasLot()) continue;
        int pending = int(data::toInt(db.scalar(
            "SELECT Tot_Qty - Tot_Sal_Qty FROM Pending_Item WHERE Co_Code = ? AND Code_It = ?",
            {bill.Co_Code, l.Code_It})));
        for (const LotTaken& t : stored)
            if (t.Code_It == l.Code_It) pending += t.chests;
        l.Pending = pending;
    }
}

std::vector<SalesListEntry> listSalesBills(data::Database& db, int Co_Code,
                                           const QString& Co_Year) {
    std::vector<SalesListEntry> out;
    for (const QSqlRecord& r :
         db.rows("SELECT a.Bill_No, a.Vch, a.Bill_Date, a.Code_Ac, b.Ac_Name, b.City, a.Tot_Amt "
                 "FROM Sales a LEFT JOIN Acct_Mast b ON b.Code_Ac = a.Code_Ac "
                 "WHERE a.Co_Code = ? AND a.Co_Year = ? ORDER BY a.Vch, a.Bill_No",
                 {Co_Code, Co_Year})) {
        SalesListEntry e;
        e.Bill_No = data::toInt(r.value("Bill_No"));
        e.Vch = data::text(r.value("Vch"));
        e.Bill_Date = data::toDate(r.value("Bill_Date"));
        e.Code_Ac = data::toInt(r.value("Code_Ac"));
        e.Ac_Name = data::text(r.value("Ac_Name"));
        e.City = data::text(r.value("City"));
        e.Tot_Amt = Money::fromVariant(r.value("Tot_Amt"));
        out.push_back(e);
    }
    return out;
}

bool salesVchTaken(data::Database& db, int Co_Code, const QString& Co_Year, const QString& Vch,
                   qint64 exceptBill_No) {
    return db.exists(
        "SELECT 1 FROM Sales WHERE Co_Code = ? AND Co_Year = ? AND Vch = ? AND Bill_No <> ?",
        {Co_Code, Co_Year, Vch.trimmed(), exceptBill_No});
}

bool isSalesParty(data::Database& db, qint64 Code_Ac) {
    const QVariant type = db.scalar("SELECT Ac_Type FROM Acct_Mast WHERE Code_Ac = ?", {Code_Ac});
    return type.isValid() && !type.isNull() && data::toInt(type) == 2;
}

}  // namespace quill::vouchers
