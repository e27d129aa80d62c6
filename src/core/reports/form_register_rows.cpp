/*
 * Keeps one report run's lines in the shared table Form_Rpt under a fresh UUID. The constructor
 * makes the id, add inserts one line per call, rows reads the lines back by Sr_No, and the
 * destructor deletes them. Every statement filters on that id, so a run reads and removes only its
 * own lines.
 */
#include "reports/form_register_rows.h"

#include <QUuid>

namespace quill::reports {

FormRegisterRun::FormRegisterRun(data::Database& db)
    : m_db(db), m_id(QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

// Every exception is swallowed, because a destructor that throws while the stack is unwinding
// would end the program.
FormRegisterRun::~FormRegisterRun() {
    try {
        m_db.exec("DELETE FROM Form_Rpt WHERE Run_Id = ?", {m_id});
    } catch (...) {
        // A lost connection leaves the rows behind; no other run reads them.
    }
}

// Each call is its own insert. Sr_No is stored as given, so callers decide the order rows()
// returns.
void FormRegisterRun::add(const FormRegisterRow& r) {
    m_db.exec(
        "INSERT INTO Form_Rpt (Run_Id, Sr_No, Form_No, Issue_Date, Issue_To, Place, Amount) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)",
        {m_id, r.Sr_No, r.Form_No, data::dateValue(r.Issue_Date), r.Issue_To, r.Place,
         r.Amount.toVariant()});
}

std::vector<FormRegisterRow> FormRegisterRun::rows() const {
    std::vector<FormRegisterRow> out;
    for (const QSqlRecord& r :
         m_db.rows("SELECT Sr_No, Form_No, Issue_Date, Issue_To, Place, Amount FROM Form_Rpt "
                   "WHERE Run_Id = ? ORDER BY Sr_No",
                   {m_id})) {
        FormRegisterRow row;
        // The integer read back is narrowed to int.
        row.Sr_No = int(data::toInt(r.value(0)));
        row.Form_No = data::text(r.value(1));
        row.Issue_Date = data::toDate(r.value(2));
        row.Issue_To = data::text(r.value(3));
        row.Place = data::text(r.value(4));
        row.Amount = data::Money::fromVariant(r.value(5));
        out.push_back(row);
    }
    return out;
}

}  // namespace quill::reports
