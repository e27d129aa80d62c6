#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "data/database.h"
#include "data/money.h"

namespace quill::reports {

// One line of the 'F' form register's work table (Form_Rpt).
struct FormRegisterRow {
    int Sr_No = 0;
    QString Form_No;
    QDate Issue_Date;
    QString Issue_To;
    QString Place;
    data::Money Amount;
    bool operator==(const FormRegisterRow&) const = default;
};

// The rows one report run writes into Form_Rpt: they carry the run's own id, so two
// workstations filling the table at once never see or remove each other's rows. The run's
// rows are removed when it ends.
class FormRegisterRun {
  public:
    explicit FormRegisterRun(data::Database& db);
    ~FormRegisterRun();
    FormRegisterRun(const FormRegisterRun&) = delete;
    FormRegisterRun& operator=(const FormRegisterRun&) = delete;

    const QString& id() const { return m_id; }
    void add(const FormRegisterRow& row);
    // This run's rows, by Sr_No.
    std::vector<FormRegisterRow> rows() const;

  private:
    data::Database& m_db;
    QString m_id;
};

}  // namespace quill::reports
