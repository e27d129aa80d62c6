#pragma once

// FrmItem "Item Master": the company's lots (Item_Mast), an MDI child of fixed size
// (11600 x 7205 twips) opened from Masters > Item Master. Browse (Hsc_Scan, Cmd_First /
// Cmd_Last, "Record N of M", PageUp/PageDown/Home/End), Add, Change, Save, Cancel, Delete and
// Find ("ITEM" lookup); garden, grade and the sales and purchase accounts are looked up
// (the account lookups with the account quick-add); the lot code label It_Code is built from
// its parts; the stock panel ("Stock in Kgs.", "Stock in Chest") shows the lot's movements.
// Saves and deletes go through masters::saveLot/deleteLot.

#include <QHash>

#include "masters/lots.h"
#include "ui/forms/record_form.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace quill::app {
class Session;
}

namespace quill::ui {

class FieldChecks;
class ScrollBrowser;

class FrmItem : public RecordForm {
    Q_OBJECT

  public:
    explicit FrmItem(app::Session& session, QWidget* parent = nullptr);

    ScrollBrowser* browser() const { return m_browser; }
    qint64 currentCode() const;
    bool showLot(qint64 codeIt);
    QLineEdit* box(const QString& objectName) const { return m_boxes.value(objectName); }

    void addRecord();
    void changeRecord();
    void saveRecord();
    void cancelRecord();
    void deleteRecord();
    void findRecord();

  protected:
    bool navigate(Navigate where) override;
    void exitForm() override;
    bool previewKey(QWidget* receiver, QKeyEvent* event) override;

  private:
    QLineEdit* addBox(const QString& name, int maxLength, const QString& pattern = QString());
    QLabel* nameLabel(const QString& name);
    QGroupBox* buildLot();
    QGroupBox* buildStock();
    void installChecks();

    void display(qint64 code);
    void showStock(const masters::LotStock& stock);
    void clearStock();
    void toViewMode(qint64 code);
    void toEntryMode(const QString& mode);
    void reloadCodes(qint64 code);
    masters::LotEntry entry() const;
    void updateLotCode();

    bool checkGarden();
    bool checkGrade();
    bool checkAccount(QLineEdit* box, QLabel* name);
    bool formatNumber(QLineEdit* box, int decimals);

    app::Session& m_session;
    FieldChecks* m_checks;
    ScrollBrowser* m_browser;
    QHash<QString, QLineEdit*> m_boxes;
    QLabel* m_itCode;
    QLabel* m_gardenName;
    QLabel* m_gradeName;
    QLabel* m_salesName;
    QLabel* m_purchaseName;
    QDateEdit* m_date;
    QComboBox* m_category;
    QLabel* m_position;
    QHash<QString, QLabel*> m_stock;
    qint64 m_codeBeforeEntry = 0;
};

}  // namespace quill::ui
