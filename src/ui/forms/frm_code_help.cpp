/*
 * Lookup dialog for garden or grade codes. The mode picks the name, short-code and numeric-code
 * fields, and the rows are loaded once in the constructor. Choosing a row fills a HelpResult with
 * the name, short code, numeric code and whole record, then accepts. showCodeHelp returns an empty
 * result for a mode app::isCodeHelpMode refuses, reports an empty list, and otherwise starts the
 * search from the typed text in the short-code column.
 */
#include "ui/forms/frm_code_help.h"

#include <QLabel>
#include <QTableView>

#include "app/lookup_lists.h"
#include "app/session.h"
#include "ui/forms/messages.h"

namespace quill::ui {

QString FrmCodeHelp::captionFor(const QString& mode) {
    if (mode == "GARDEN") return "Select Garden Code";
    if (mode == "GRADE") return "Select Grade Code";
    return QString();
}

FrmCodeHelp::FrmCodeHelp(app::Session& session, const QString& Help_Mode, QWidget* parent)
    : LookupDialog(parent) {
    setObjectName("FrmCodeHelp");
    setWindowTitle(captionFor(Help_Mode));
    // Every mode other than GRADE takes the garden fields.
    if (Help_Mode == "GRADE") {
        m_nameField = "Grad_Name";
        m_shortField = "Grad_Code";
        m_codeField = "Code_Grad";
    } else {
        m_nameField = "Gard_Name";
        m_shortField = "Gard_Code";
        m_codeField = "Code_Gard";
    }
    hintLabel()->hide();
    std::vector<QSqlRecord> rows;
    try {
        rows = app::codeHelpRows(session.db(), Help_Mode);
    } catch (const data::DbError&) {
        rows.clear();
    }
    setRows(std::move(rows),
            {{"Name", m_nameField, 4100}, {"Code", m_shortField, 900}, {"Code", m_codeField, 800}});
    resize(lookupPixels(6300), lookupPixels(5400));
    grid()->setFocus();
}

SearchSpec FrmCodeHelp::searchSpec(int column) const {
    switch (column) {
        case 0:
            return {SearchSpec::Kind::Prefix, m_nameField, {m_nameField}};
        case 1:
            return {SearchSpec::Kind::Prefix, m_shortField, {m_shortField}};
        default:
            // The numeric-code column (2) and any other column have no search.
            return {};
    }
}

void FrmCodeHelp::choose(int row) {
    m_result = HelpResult();
    m_result.Help_Text = model()->text(row, m_nameField);
    m_result.Help_Text2 = model()->text(row, m_shortField);
    m_result.Help_Code = model()->value(row, m_codeField).toLongLong();
    m_result.row = model()->record(row);
    accept();
}

HelpResult showCodeHelp(QWidget* parent, app::Session& session, const QString& Help_Mode,
                        const QString& typed) {
    if (!app::isCodeHelpMode(Help_Mode)) return {};
    FrmCodeHelp dialog(session, Help_Mode, parent);
    if (dialog.rowCount() == 0) {
        Messages::information(parent, dialog.windowTitle(), "No. Record Found In This List");
        return {};
    }
    dialog.startAt(typed, 1);  // a cell holds the short code
    dialog.exec();
    return dialog.result();
}

}  // namespace quill::ui
