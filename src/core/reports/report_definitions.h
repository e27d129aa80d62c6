#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "app/companies.h"
#include "data/database.h"
#include "data/money.h"
#include "reports/report_layout.h"
#include "reports/report_request.h"
#include "reports/report_rows.h"

namespace quill::reports {

struct StatementFigures;  // final_statements.h

// What one run works out once and its parts share: the closing stock valued per (company,
// as-on date, rate choice). It lives for the run only, so no save can leave it stale.
struct ReportRunMemo {
    std::map<std::tuple<int, qint64, int>, data::Money> closingStock;
    // The final statements' accounts summed from the ledger per (company, year's first day,
    // as-on date): one sum for a statement's rows, its headings' figures and the profit transfer.
    std::map<std::tuple<int, qint64, qint64>, std::shared_ptr<const StatementFigures>>
        statementFigures;
    // A bank or cash book's opening per (company, book, from-date): its first row and its
    // formula Acctopbl.
    std::map<std::tuple<int, qint64, qint64>, data::Money> bookOpening;
};

// What a report's functions are given: the books, the checked request and the company-year
// row the request names.
struct ReportContext {
    data::Database& db;
    const ReportRequest& request;
    const app::Company& company;
    // A report may leave a message for whoever asked (e.g. "No Record Found"): its title and
    // text.
    QString* noticeTitle = nullptr;
    QString* notice = nullptr;
    ReportRunMemo* memo = nullptr;  // the run's shared results; none: nothing is kept
    // Where a long source may pass its rows as it reads them (RowSet::streamTo); none: the
    // rows are returned in the set.
    RowSink* rowSink = nullptr;
};

// A source read a part at a time in report order: its fields, and a reader that passes the
// next part's rows to the sink and says whether any are left.
struct RowParts {
    QStringList fields;
    std::function<bool(RowSink&)> read;
    explicit operator bool() const { return bool(read); }
};

// How one report code (and variant) is produced. A layout report declares its layout, the
// record source that reads its rows and the formulas it sets (title, values of its own);
// every renderer then reads it. A text report writes its own bytes through the text
// channel's writer (text_writer.h), for the dot-matrix forms whose every byte is given.
struct ReportDefinition {
    QString code;     // Report_Code
    QString variant;  // Cmb_Detail choice; empty for a code of one form
    std::function<Layout()> layout;
    std::function<RowSet(const ReportContext&)> rows;
    std::function<void(const ReportContext&, Formulas&)> formulas;
    std::function<QByteArray(const ReportContext&)> text;
    // A layout that depends on the request (the second choice of the form); used in place of
    // `layout` when set.
    std::function<Layout(const ReportContext&)> layoutFor;

    // What a text report says when it finds nothing to print (its text is then empty).
    QString emptyText;
    bool copiesInText = false;  // the text writes each copy itself (the printed documents)

    bool isText() const { return bool(text); }

    // For a code whose form follows the request (the balance sheet's shape): whether its text
    // is written instead of its layout (may be empty).
    std::function<bool(const ReportContext&)> textFor;
    // A long source that can also be read a part at a time (ReportRequest::firstPageFirst);
    // none from it when these books cannot be read so, and `rows` is read whole.
    std::function<RowParts(const ReportContext&)> parts;
    // A refusal of the report's own, checked before anything is read (may be empty).
    std::function<data::Refusal(const ReportContext&)> check;
};

// Every report that can be produced, one definition per code and variant.
const std::vector<ReportDefinition>& reportDefinitions();
const ReportDefinition* findDefinition(const QString& code, const QString& variant = QString());

// The definitions of each family, in the files that hold them.
std::vector<ReportDefinition> accountBookReports();  // account_books.cpp
std::vector<ReportDefinition> outstandingReports();  // outstanding_reports.cpp
// The trial balance, trading, profit and loss, balance sheet and schedules.
std::vector<ReportDefinition> finalStatementReports();  // final_statements.cpp
std::vector<ReportDefinition> accountBookReports();     // account_books.cpp
std::vector<ReportDefinition> documentReports();        // documents.cpp
std::vector<ReportDefinition> stockReports();           // stock_reports.cpp
std::vector<ReportDefinition> formRegisterReports();    // form_register.cpp

}  // namespace quill::reports
