#pragma once

#include <QWidget>
#include <set>
#include <vector>

#include "reports/multiple_ledger.h"

class QDateEdit;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace quill::app {
class Session;
}

namespace quill::ui {

// "Multiple Ledger Print": every account in the grid DG1 (Name, Code, Type, Select); Enter
// marks or unmarks the current account, "Select All" and "UnSelect All" mark or clear them
// all; typing looks the current column up (Name and Type from the start of the text, Code the
// first code not below it) in Text1, Backspace shortens it, Left and Right clear it. OK prints
// the text ledger of the marked accounts from DTP_Fdate to DTP_Tdate, in the order of the
// column that had the focus, to the screen or the printer. The marks belong to this window
// alone (another workstation's marks never mix with them).
class FrmMLedger : public QWidget {
    Q_OBJECT

  public:
    FrmMLedger(app::Session& session, QWidget* parent = nullptr);

    void toggleCurrent();
    void markAll(bool on);
    void ok();
    std::vector<qint64> marked() const;
    QString searchText() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void fill();
    void search();

    app::Session& m_session;
    std::vector<reports::LedgerChoice> m_choices;
    std::set<qint64> m_marks;
    QTableWidget* m_grid = nullptr;
    QLineEdit* m_search = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QRadioButton* m_screen = nullptr;
    QRadioButton* m_printer = nullptr;
    int m_orderColumn = 0;
};

}  // namespace quill::ui
