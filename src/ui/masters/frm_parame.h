#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace quill::app {
class Session;
}

namespace quill::ui {

// Sales / Purchase Parameters: the accounts the stock vouchers post to (Parm_Parm). One
// grid row per parameter of the type ("SALE", or "PURC" for Util_Mode "PURCHASE"); the only
// editable column is "AC Code", typed in the box TxtPara laid over the current cell.
// Changing parameter 10, 11 or 12 moves the lots that still use the old account.
class FrmParame : public QDialog {
    Q_OBJECT

  public:
    // Grid columns.
    enum Column { ColCode = 0, ColCodeAc = 1, ColDescription = 2, ColAcCode = 3, ColAcName = 4 };

    FrmParame(app::Session& session, const QString& utilMode, QWidget* parent = nullptr);

    QString mode() const { return m_mode; }         // "VIEW" until saved, then "SAVE"
    QTableWidget* grid() const { return m_grid; }   // MsFlexPara
    QLineEdit* editor() const { return m_editor; }  // TxtPara
    bool isEditing() const;
    int editRow() const { return m_editRow; }  // grid row (0-based) of the open box, -1

    // Opens the box over the "AC Code" cell of a row, its text selected.
    void editRowCell(int row);
    void save();
    // Esc: while nothing is saved asks "Would you like to save" (Yes saves); then closes.
    void escape();
    // GST: the rate table's window (Cmd_Rates).
    void openRates();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;
    void showEvent(QShowEvent* event) override;

  private:
    void load();
    void fitDescriptions();
    // Validates the box: the account is looked up, else chosen in the account lookup.
    // False keeps the box open ("There is no Account", or nothing chosen).
    bool validateEditor();
    // Writes the box's number into its cell and hides the box.
    void writeEditor();
    void placeEditor();
    void enterPressed();
    void moveEditor(int step);
    void onCurrentCellChanged(int row, int column);

    app::Session& m_session;
    QString m_type;  // "SALE" or "PURC"
    QString m_mode = QStringLiteral("VIEW");
    QTableWidget* m_grid;
    QLineEdit* m_editor;
    QPushButton* m_save;
    QPushButton* m_exit;
    int m_editRow = -1;
    bool m_moving = false;
};

}  // namespace quill::ui
