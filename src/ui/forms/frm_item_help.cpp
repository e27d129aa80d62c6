/*
 * Shows the caller's lot rows in a modal lookup and returns the lot the user picks. showItemHelp
 * builds the dialog and reports "no record" without showing it when there are no rows. Otherwise
 * it starts the search at the typed text, runs the dialog, and returns m_result. choose fills
 * m_result with the row's It_Code and whole record and accepts; if no row is chosen, the result
 * stays default-constructed. Only the first three columns are searchable.
 */
#include "ui/forms/frm_item_help.h"

#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>

#include "ui/forms/messages.h"

namespace quill::ui {

FrmItemHelp::FrmItemHelp(std::vector<QSqlRecord> rows, QWidget* parent) : LookupDialog(parent) {
    setObjectName("FrmItemHelp");
    setWindowTitle("Find Record");
    m_cancelIsEsc = false;
    hintLabel()->hide();
    // Each column is a heading, a record field and a design width. fitColumnsToContents may widen
    // these widths but never narrows them.
    setRows(std::move(rows), {{"Item Code", "It_Code", 1800},
                              {"Garden Name", "Gard_Name", 2600},
                              {"Grade_Name", "Grad_Name", 1300},
                              {"Type", "Type", 700},
                              {"Tot Chest", "Tot_Qty", 900},
                              {"Pending", "Pend_Qty", 900}});
    fitColumnsToContents();
    grid()->setFocus();
}

// Lot codes and garden and grade names run long: each column is at least as wide as its
// longest text (and its heading), and the dialog as wide as its columns, within the screen.
void FrmItemHelp::fitColumnsToContents() {
    QTableView* g = grid();
    int width = 0;
    for (int c = 0; c < model()->columnCount(); ++c) {
        // resizeColumnToContents overwrites the width, so the design width is read first and then
        // kept as a minimum.
        const int design = g->columnWidth(c);
        g->resizeColumnToContents(c);
        g->setColumnWidth(c, qMax(design, g->columnWidth(c)));
        width += g->columnWidth(c);
    }
    // Room for the frame on both sides, the vertical scroll bar and 24 pixels of slack. For
    // example, 700 px of columns, a 1 px frame and a 17 px scroll bar give 743.
    width += 2 * g->frameWidth() + g->verticalScrollBar()->sizeHint().width() + 24;
    // The width is capped at the screen's available width less 40 pixels.
    if (const QScreen* s = screen()) width = qMin(width, s->availableGeometry().width() - 40);
    // The qMax comes after the screen cap, so the design width of 8900 still wins on a narrow
    // screen. The height is always the design height.
    resize(qMax(lookupPixels(8900), width), lookupPixels(5400));
}

SearchSpec FrmItemHelp::searchSpec(int column) const {
    static const char* fields[] = {"It_Code", "Gard_Name", "Grad_Name"};
    // "Type" and the two quantity columns have no search, so they get an empty spec.
    if (column < 0 || column > 2) return {};
    return {SearchSpec::Kind::PrefixOrAfter, fields[column], {fields[column]}};
}

void FrmItemHelp::choose(int row) {
    m_result.Help_Text = model()->text(row, "It_Code");
    m_result.row = model()->record(row);
    accept();
}

ItemHelpResult showItemHelp(QWidget* parent, std::vector<QSqlRecord> rows, const QString& typed) {
    FrmItemHelp dialog(std::move(rows), parent);
    // An empty list shows the message and returns an empty result without running the dialog.
    if (dialog.rowCount() == 0) {
        Messages::information(parent, dialog.windowTitle(), "No. Record Found In This List");
        return {};
    }
    dialog.startAt(typed);
    dialog.exec();
    return dialog.result();
}

}  // namespace quill::ui
