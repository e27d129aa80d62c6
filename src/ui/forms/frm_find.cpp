/*
 * Voucher lookup dialog built from a FindRequest. Five named fields become columns, and a column
 * whose field name is empty is hidden. The rows move into the model, while the copy kept in
 * m_request drops them and serves only for its field names. Typing searches by prefix in the
 * current column, mostly sorting with Col_Fld1 as the second key. Choosing a row returns Col_Fld1
 * as Find_Vch, Col_Fld2 as Help_Text, and the whole record.
 */
#include "ui/forms/frm_find.h"

#include <QLabel>
#include <QTableView>

#include "ui/forms/messages.h"

namespace quill::ui {

namespace {
QStringList nonEmpty(std::initializer_list<QString> fields) {
    QStringList out;
    for (const QString& f : fields)
        if (!f.isEmpty()) out << f;
    return out;
}
}  // namespace

FrmFind::FrmFind(const FindRequest& request, QWidget* parent)
    : LookupDialog(parent), m_request(request) {
    setObjectName("FrmFind");
    setWindowTitle("Help List");
    hintLabel()->hide();
    std::vector<QSqlRecord> rows = request.rows;
    // Only the field names and flags are needed later, by searchSpec and choose.
    m_request.rows.clear();
    const QString fields[] = {request.Col_Fld1, request.Col_Fld2, request.Col_Fld3,
                              request.Col_Fld4, request.Col_Fld5};
    const int widths[] = {1000, 3000, 1400, 1200, 1400};
    QList<LookupColumn> columns;
    for (int i = 0; i < 5; ++i) {
        // The heading is the field name with underscores as spaces, so "Vch_No" is headed "Vch
        // No". A column is a money column when moneyFields holds its name in any letter case.
        LookupColumn c{QString(fields[i]).replace('_', ' '), fields[i], widths[i]};
        c.money = request.moneyFields.contains(fields[i], Qt::CaseInsensitive);
        columns << c;
    }
    setRows(std::move(rows), columns);
    for (int i = 0; i < 5; ++i) grid()->setColumnHidden(i, fields[i].isEmpty());
    resize(lookupPixels(8600), lookupPixels(5400));
    grid()->setFocus();
}

SearchSpec FrmFind::searchSpec(int column) const {
    const FindRequest& r = m_request;
    switch (column) {
        case 0:
            return {SearchSpec::Kind::Prefix, r.Col_Fld1, nonEmpty({r.Col_Fld1})};
        case 1:
            return {SearchSpec::Kind::Prefix, r.Col_Fld2, nonEmpty({r.Col_Fld2, r.Col_Fld1})};
        case 2:
            return {SearchSpec::Kind::Prefix, r.Col_Fld3, nonEmpty({r.Col_Fld3, r.Col_Fld1})};
        case 3:
            return {SearchSpec::Kind::Prefix, r.Col_Fld4,
                    nonEmpty({r.Col_Fld6.isEmpty() ? r.Col_Fld4 : r.Col_Fld6, r.Col_Fld1})};
        case 4:
            // The amount as the list shows it.
            return {SearchSpec::Kind::Prefix, r.Col_Fld5, nonEmpty({r.Col_Fld5})};
        default:
            return {};
    }
}

QStringList FrmFind::headingSort(int column) const {
    // Clicking the third heading sorts by that field alone, without the Col_Fld1 second key its
    // search uses.
    if (column == 2) return nonEmpty({m_request.Col_Fld3});
    return searchSpec(column).sortFields;
}

void FrmFind::choose(int row) {
    m_result.Find_Vch = model()->text(row, m_request.Col_Fld1);
    m_result.Help_Text = model()->text(row, m_request.Col_Fld2);
    m_result.row = model()->record(row);
    accept();
}

FindResult showFind(QWidget* parent, const FindRequest& request) {
    FrmFind dialog(request, parent);
    if (dialog.rowCount() == 0) {
        Messages::information(parent, dialog.windowTitle(), "No. Record Found In This List");
        return {};
    }
    dialog.exec();
    return dialog.result();
}

}  // namespace quill::ui
