#pragma once

#include <QDate>
#include <QString>
#include <memory>
#include <vector>

#include "data/database.h"
#include "data/money.h"

namespace quill::reports {

// One unpaid bill of a settlement: what a row of OutStd holds.
struct SettledBill {
    int Co_Code = 0;
    QDate billDate;
    QString billNo;
    qint64 party = 0;
    data::Money pending;
    data::Money amount;
    QDate dueDate;
    qint64 broker = 0;  // no broker is 0
};

// The sale parties' unpaid bills of one company (`Co_Code` > 0) or of every company (0),
// settled as OutstandingRun::settleReceivables settles them, in the order it writes them
// (company, party, bill date, bill number); nothing is written. A report reads these.
std::vector<SettledBill> settledReceivables(data::Database& db, int Co_Code, const QDate& upTo);

// The rows one run writes into the outstanding work table (OutStd). Every row carries the
// run's own id, so workstations preparing outstanding at once on one server never read or
// delete each other's rows. The rows are deleted when the run goes.
//
// A report's run is `Scope::Transaction`: its rows are written, read and dropped inside one
// transaction of its own that is rolled back when the run goes, so they are never committed
// and nothing is left to delete afterwards.
class OutstandingRun {
  public:
    enum class Scope { Committed, Transaction };
    explicit OutstandingRun(data::Database& db, Scope scope = Scope::Committed);
    ~OutstandingRun();
    OutstandingRun(const OutstandingRun&) = delete;
    OutstandingRun& operator=(const OutstandingRun&) = delete;

    const QString& id() const { return m_id; }

    // Settles the sale parties' bills of one company (`Co_Code` > 0) or of every company (0)
    // oldest first against their payments dated up to `upTo`, writing the unpaid bills.
    // Bills: the sales bills and the opening bills (Acct_Odetl, Op_Sign '1') dated up to
    // `upTo`, by date and bill number. Payments of a party in its company: its credits less
    // its debits other than opening and sales rows, up to `upTo`; a negative sum counts 0.
    // A party marked Show_Out "Y" is left out. Across companies every company is settled
    // once, with its own payments; each row keeps its Co_Code. Returns the rows written.
    int settleReceivables(int Co_Code, const QDate& upTo);

    // Empties this run's rows.
    void clear();

  private:
    data::Database& m_db;
    QString m_id;
    std::unique_ptr<data::UnitOfWork> m_work;  // Scope::Transaction: rolled back at the end
};

}  // namespace quill::reports
