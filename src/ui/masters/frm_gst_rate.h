#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace quill::app {
class Session;
}

namespace quill::ui {

// GST Rates: the rows of the rate table (HSN or SAC code, from-date, rate, description) in the
// grid MsFlexRate, the current row in the boxes below it. New clears the boxes for a row of its
// own; a row picked in the grid keeps its code and date and changes its rate and description.
// Enter moves on, Alt+N new, Alt+S saves, Alt+D deletes, Esc closes.
class FrmGstRate : public QDialog {
    Q_OBJECT

  public:
    enum Column { ColHsn = 0, ColFrom = 1, ColRate = 2, ColDescription = 3 };

    explicit FrmGstRate(app::Session& session, QWidget* parent = nullptr);

    QTableWidget* grid() const { return m_grid; }
    bool isNew() const { return m_new; }

    void newRow();
    void save();
    void deleteRow();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void load(const QString& hsn = QString(), const QDate& from = QDate());
    void showRow(int row);
    void focusBox(const QString& name);

    app::Session& m_session;
    QTableWidget* m_grid;
    QLineEdit* m_hsn;
    QDateEdit* m_from;
    QLineEdit* m_rate;
    QLineEdit* m_description;
    QPushButton* m_newButton;
    QPushButton* m_save;
    QPushButton* m_delete;
    QPushButton* m_exit;
    bool m_new = false;
    bool m_loading = false;
};

}  // namespace quill::ui
