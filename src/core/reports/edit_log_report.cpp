/*
 * Builds the EDITLOG report from the edit log. editLogRows reads the log entries that match the
 * request's filter and flattens each one into report rows, one row per changed column. The entry's
 * own cells (time, user, table, operation, key) appear only on its first row. editLogLayout gives
 * the landscape column layout, and editLogReports joins the rows, the layout and a title that
 * repeats each filter into one definition.
 */
#include "reports/edit_log_report.h"

#include "data/edit_log.h"
#include "data/voucher_history.h"
#include "reports/layout_columns.h"

namespace quill::reports {

// When logVoucher names a known voucher book, the filter starts from that voucher's history.
// Otherwise it starts as a default LogFilter. The dates, user and table are set afterwards in both
// cases, so they override whatever voucherHistory put in those fields.
RowSet editLogRows(data::Database& db, const ReportRequest& r) {
    data::LogFilter f;
    if (const data::VoucherBook* book = data::findVoucherBook(r.logVoucher))
        f = data::voucherHistory(*book, r.Co_Code, r.Co_Year, r.logVchNo);
    f.from = r.fromDate;
    f.to = r.toDate;
    f.user = r.logUser.trimmed();
    f.table = r.logTable.trimmed();
    RowSet set;
    set.fields = {"When", "User", "Table", "Op", "Key", "Column", "Old", "New"};
    for (const data::LogEntry& e : data::readEditLog(db, f)) {
        // For the operation "E" the row key is left blank.
        const QString key = e.Op == "E" ? QString() : e.Row_Key;
        auto first = [&](const QString& column, const QString& before, const QString& after) {
            set.add({Value::text(e.Changed_At.left(19)), Value::text(data::shownUser(e.User_Name)),
                     Value::text(e.Table_Name), Value::text(data::operationName(e.Op)),
                     Value::text(key), Value::text(column), Value::text(before),
                     Value::text(after)});
        };
        // An entry that changed no columns still gets one row, with blank Column, Old and New
        // cells, so it is not dropped from the report.
        if (e.changes.empty()) {
            first(QString(), QString(), QString());
            continue;
        }
        // For example, an entry with three changed columns gives three rows. The first row carries
        // all eight cells; the next two carry only Column, Old and New, so they read as one block.
        bool opened = false;
        for (const auto& c : e.changes) {
            if (!opened) {
                first(c.column, c.before, c.after);
                opened = true;
                continue;
            }
            set.add({Value::text(QString()), Value::text(QString()), Value::text(QString()),
                     Value::text(QString()), Value::text(QString()), Value::text(c.column),
                     Value::text(c.before), Value::text(c.after)});
        }
    }
    return set;
}

Layout editLogLayout() {
    Layout l;
    l.code = QStringLiteral("EDITLOG");
    l.columns = {textColumn("When", "When", 19),     textColumn("User", "User", 12),
                 textColumn("Table", "Table", 17),   textColumn("Op", "Op", 6),
                 textColumn("Key", "Row", 34),       textColumn("Column", "Column", 14),
                 textColumn("Old", "Old Value", 16), textColumn("New", "New Value", 16)};
    l.linesPerPage = 60;
    l.landscape = true;
    return l;
}

std::vector<ReportDefinition> editLogReports() {
    ReportDefinition d;
    d.code = QStringLiteral("EDITLOG");
    d.layout = editLogLayout;
    d.rows = [](const ReportContext& c) { return editLogRows(c.db, c.request); };
    d.formulas = [](const ReportContext& c, Formulas& f) {
        f.Title = "Edit Log From " + c.request.fromDate.toString("dd/MM/yyyy") + " To " +
                  c.request.toDate.toString("dd/MM/yyyy");
        if (!c.request.logUser.trimmed().isEmpty())
            f.Title += ", User " + c.request.logUser.trimmed();
        if (!c.request.logTable.trimmed().isEmpty())
            f.Title += ", Table " + c.request.logTable.trimmed();
        // The title names the voucher only when findVoucherBook recognises it, which is the same
        // test editLogRows uses before narrowing the filter to that voucher.
        if (data::findVoucherBook(c.request.logVoucher))
            f.Title += QStringLiteral(", %1 No %2")
                           .arg(c.request.logVoucher.trimmed())
                           .arg(c.request.logVchNo);
    };
    return {d};
}

}  // namespace quill::reports
