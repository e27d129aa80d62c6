/*
 * Settles sale parties' bills against their payments, oldest first, and keeps the unpaid ones per
 * run. settleCompany totals each party's payments, gathers its sales and opening bills, and sorts
 * them by party, date and serial. Payments clear the oldest bills first. The first bill they
 * cannot clear keeps the remainder pending, and every later bill stays pending in full.
 * settledReceivables returns the result without writing anything.
 * OutstandingRun::settleReceivables replaces the run's OutStd rows with it, tagging each row with
 * the run's id.
 */
#include "reports/outstanding_fifo.h"

#include <QUuid>
#include <algorithm>
#include <map>
#include <vector>

#include "data/money.h"
#include "data/table_columns.h"

namespace quill::reports {

namespace {

struct Bill {
    QDate date;
    qint64 number = 0;  // the bill's serial: ties of a date go by it
    QString no;         // the voucher code written as Bill_No
    qint64 party = 0;
    data::Money amount;
    int dueDays = 0;
    qint64 broker = 0;
};

}  // namespace

// Each run gets a fresh id. In Transaction scope, the unit of work opened here lives as long as
// the run and is never committed.
OutstandingRun::OutstandingRun(data::Database& db, Scope scope)
    : m_db(db), m_id(QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    if (scope == Scope::Transaction) m_work = std::make_unique<data::UnitOfWork>(db);
}

OutstandingRun::~OutstandingRun() {
    if (m_work) return;  // the rollback takes the rows
    // clear() can throw, and a destructor must not, so any error is swallowed here.
    try {
        clear();
    } catch (...) {
        // The rows of a run that cannot be deleted now belong to no later run.
    }
}

void OutstandingRun::clear() { m_db.exec("DELETE FROM OutStd WHERE Run_Id = ?", {m_id}); }

namespace {

// Settles one company's bills, adding its unpaid bills to `out`.
void settleCompany(data::Database& db, int Co_Code, const QDate& upTo,
                   std::vector<SettledBill>& out) {
    const QVariant to = data::dateValue(upTo);
    // The sale parties that take part, with their payments.
    std::map<qint64, data::Money> payments;
    // Rows with Sign 1 add their amount. Other rows subtract it unless their Type is 0 or 4, which
    // count 0. Only Ac_Type 2 accounts not marked Show_Out 'Y' take part, the same parties the
    // bill queries join.
    db.read(
        "SELECT L.Code_Ac, SUM(CASE WHEN L.Sign = 1 THEN L.Amt "
        "WHEN L.Type NOT IN (0, 4) THEN -L.Amt ELSE 0 END) "
        "FROM Ledr_Data L JOIN Acct_Mast A ON A.Code_Ac = L.Code_Ac "
        "WHERE L.Co_Code = ? AND L.Vch_Date <= ? AND A.Ac_Type = 2 "
        "AND COALESCE(A.Show_Out, '') <> 'Y' GROUP BY L.Code_Ac",
        {Co_Code, to}, [&](const data::Row& r) { payments[r.integer(0)] = r.money(1); });

    std::vector<Bill> bills;
    // Both bill queries return the same seven columns in the same order, so this one reader fills
    // a Bill from either table.
    auto read = [&](const QString& sql) {
        db.read(sql, {Co_Code, to}, [&](const data::Row& r) {
            Bill b;
            b.date = data::toDate(r.value(0));
            b.number = r.integer(1);
            b.no = r.text(2).trimmed();
            b.party = r.integer(3);
            b.amount = r.money(4);
            b.broker = r.integer(5);  // no broker is 0
            b.dueDays = int(r.integer(6));
            bills.push_back(std::move(b));
        });
    };
    const QString parties =
        " JOIN Acct_Mast A ON A.Code_Ac = B.Code_Ac AND A.Ac_Type = 2 "
        "AND COALESCE(A.Show_Out, '') <> 'Y' ";
    read(
        "SELECT B.Bill_Date, B.Bill_No, B.Vch, B.Code_Ac, B.Tot_Amt, B.BK_Code, B.Duedays "
        "FROM Sales B" +
        parties + "WHERE B.Co_Code = ? AND B.Bill_Date <= ?");
    // An opening bill's Vch_No serves as both its serial and its bill number.
    read(
        "SELECT B.Vch_Date, B.Vch_No, CAST(B.Vch_No AS VARCHAR(20)), B.Code_Ac, B.Amount, "
        "B.Br_Code, B.Due_Days FROM Acct_Odetl B" +
        parties + "WHERE B.Co_Code = ? AND B.Op_Sign = '1' AND B.Vch_Date <= ?");
    std::stable_sort(bills.begin(), bills.end(), [](const Bill& a, const Bill& b) {
        if (a.party != b.party) return a.party < b.party;
        if (a.date != b.date) return a.date < b.date;
        return a.number < b.number;
    });

    // -1 matches no party, so the first bill always loads its party's payments.
    qint64 party = -1;
    data::Money paid;
    for (const Bill& b : bills) {
        if (b.party != party) {
            party = b.party;
            const auto it = payments.find(party);
            paid = it == payments.end() || it->second.isNegative() ? data::Money() : it->second;
        }
        // Example: payments of 150 against bills of 100, 80 and 50. The 100 is cleared, leaving
        // 50. The 80 keeps 30 pending and uses up the payments, and the 50 stays pending in full.
        if (paid >= b.amount) {
            paid -= b.amount;
            continue;
        }
        const data::Money pending = b.amount - paid;
        paid = data::Money();
        out.push_back({Co_Code, b.date, b.no, b.party, pending, b.amount, b.date.addDays(b.dueDays),
                       b.broker});
    }
}

}  // namespace

std::vector<SettledBill> settledReceivables(data::Database& db, int Co_Code, const QDate& upTo) {
    std::vector<SettledBill> out;
    if (Co_Code > 0) {
        settleCompany(db, Co_Code, upTo, out);
    } else {
        // DISTINCT makes each company settle once, even when Comp_Mast lists it on several rows.
        std::vector<int> companies;
        db.read("SELECT DISTINCT Co_Code FROM Comp_Mast ORDER BY Co_Code", {},
                [&](const data::Row& r) { companies.push_back(int(r.integer(0))); });
        for (const int company : companies) settleCompany(db, company, upTo, out);
    }
    return out;
}

int OutstandingRun::settleReceivables(int Co_Code, const QDate& upTo) {
    // The old rows are cleared and the new ones written inside one unit of work, which is
    // committed only after both steps.
    data::UnitOfWork work(m_db);
    clear();
    // The unpaid bills go in multi-row inserts, not one statement each.
    std::vector<QVariantList> pendingRows;
    for (const SettledBill& b : settledReceivables(m_db, Co_Code, upTo))
        pendingRows.push_back({m_id, data::dateValue(b.billDate), b.billNo, b.party,
                               b.pending.toVariant(), b.amount.toVariant(),
                               data::dateValue(b.dueDate), b.broker, b.Co_Code});
    const int written = data::insertRows(m_db, "OutStd",
                                         {"Run_Id", "Bill_Date", "Bill_No", "Code_Ac", "Pend_Amt",
                                          "Bill_Amt", "Due_Date", "Bk_Code", "Co_Code"},
                                         pendingRows);
    work.commit();
    return written;
}

}  // namespace quill::reports
