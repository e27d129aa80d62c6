#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "data/database.h"

namespace quill::masters {

// The masters that move in and out as CSV files: "accounts" (Acct_Mast), "types"
// (Acct_Type), "groups" (Bsgr_Mast), "gardens" (Gard_Mast), "grades" (Grad_Mast).
// The header row names the table's columns; the format is described in docs/csv-format.md.
const QStringList& csvTables();
// The table's columns in the order an export writes them.
QStringList csvColumns(const QString& what);

struct CsvExport {
    bool ok = false;
    QString text;  // header and one line per row, by code
    int rows = 0;
    QString error;  // unknown table
};
CsvExport exportCsv(data::Database& db, const QString& what);

struct CsvProblem {
    int line = 0;  // line of the file where the record starts
    QString reason;
};

struct CsvImport {
    bool ok = false;
    int inserted = 0;
    int unchanged = 0;  // rows already in the database with the same values
    std::vector<CsvProblem> problems;
};

// Validates every record and reports every fault; writes nothing unless the whole file is
// valid, and then writes all new rows in one transaction. A row whose code is already in
// the database with exactly the same values is left as it is; with other values it is a
// fault.
CsvImport importCsv(data::Database& db, const QString& what, const QString& text);

}  // namespace quill::masters
