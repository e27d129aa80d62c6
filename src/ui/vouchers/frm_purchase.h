#pragma once

// FrmPurchase: the purchase voucher window. It shows and browses the year's purchases and
// gathers a voucher while it is entered; numbering, totals, checks, save and delete are the
// purchase core's (vouchers/purchase_store.h), each save or delete one transaction there.
// Nothing is held open while the user types: Change takes effect only on Save, so Cancel
// simply shows the stored voucher again.

#include <QDate>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

#include "ui/data/record_form.h"
#include "ui/vouchers/purchase_parts.h"
#include "vouchers/purchase_store.h"

class QLabel;
class QPushButton;
class QScrollBar;

namespace quill::app {
class Session;
}

namespace quill::ui {

class GridEditor;

class FrmPurchase : public RecordForm {
    Q_OBJECT

  public:
    static inline const QString kCaption = QStringLiteral("Purchase");

    explicit FrmPurchase(app::Session& session, QWidget* parent = nullptr);
    ~FrmPurchase() override;

    // The date Add starts from (today unless a test or a demo says otherwise).
    void setToday(const QDate& today) { m_today = today; }

    // The button actions (also run by their clicks).
    void addVoucher();
    void changeVoucher();
    bool saveVoucher();
    void cancelEntry();
    void deleteVoucher();
    void findVoucher();

    // Browsing: the voucher at a position (0-based) of the year's list.
    void showAt(int index);
    int voucherCount() const { return int(m_list.size()); }
    int currentIndex() const { return m_index; }
    // The serial of the voucher shown (0 when none).
    qint64 currentSerial() const;

    // What the window holds now, as the core takes it.
    vouchers::PurchaseVoucher gather() const;

    GridEditor* grid() const { return m_grid; }

  protected:
    bool navigate(Navigate where) override;
    bool previewKey(QWidget* receiver, QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // A header box checked when it is left (the design's Validate).
    struct FieldCheck {
        QWidget* widget = nullptr;
        std::function<bool()> check;
        bool alwaysOnEnter = false;  // Enter checks even an unchanged value (opens the lookup)
        QString validated;           // the value last accepted
    };

    void buildWindow();
    void buildChecks();
    void setTabOrderChain();
    void reloadList();
    void showVoucher(const vouchers::PurchaseVoucher& v);
    void showEmpty();
    void showLast();
    void showSerial(qint64 serial);
    void enterMode(const QString& mode);
    void toViewMode();
    void updateScanLabel();
    void updateNavigation();

    // Field checks.
    bool checkVoucherNumber();
    bool checkVoucherDate();
    bool checkParty();
    bool checkPurchaseAccount();
    bool checkGarden(int row, QString& text);
    bool checkGrade(int row, QString& text);
    FieldCheck* fieldCheck(QWidget* w);
    static QString fieldValue(QWidget* w);
    void markChecksValid();
    void runDeferredCheck(QWidget* w);
    bool runPendingChecks();
    bool mayOpenMenuEntry(const QString& entry) const;

    // Charges, round-off and totals.
    void leaveChargeDescription(int index);
    void enterRoundOff();
    void formatAmountBox(QLineEdit* box);
    void computeTotals();
    void updateDueDate();
    void showLineNames(int row);

    void reportError(const data::Refusal& error);
    void focusError(const data::Refusal& error);
    QString accountName(qint64 code) const;

    app::Session& m_session;
    PurchaseHeaderBoxes m_h;
    PurchaseChargeBoxes m_c;
    GridEditor* m_grid = nullptr;
    ColumnLabelsBar* m_totalsBar = nullptr;
    QLabel* m_totPkg = nullptr;
    QLabel* m_totKg = nullptr;
    QLabel* m_totShort = nullptr;
    QLabel* m_totNet = nullptr;
    QLabel* m_netAmt = nullptr;
    QLabel* m_gardName = nullptr;
    QLabel* m_gradName = nullptr;
    QLabel* m_scanLabel = nullptr;
    QScrollBar* m_scan = nullptr;

    std::vector<vouchers::PurchaseListEntry> m_list;
    int m_index = -1;           // position of the shown voucher in m_list
    qint64 m_changeSerial = 0;  // the voucher being changed
    QString m_proposedVch;      // the number Add offered
    int m_lastCategory = 0;     // the category chosen on the previous voucher
    bool m_loaded = false;      // field checks run only once the window shows a voucher
    bool m_displaying = false;  // the scroll bar is being set by the program
    QDate m_today;
    std::vector<FieldCheck> m_checks;
};

}  // namespace quill::ui
