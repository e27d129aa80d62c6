#pragma once

// FrmSales: the sales bill window.
//
// The header, the charges and the brokerage are boxes named as the design names them; the
// lines are a GridEditor (MSF1 with the editor Txt_Flex). The window keeps nothing open
// while the user types: Save hands the whole bill to vouchers::saveSalesBill, which writes
// it in one transaction (in Change taking the stored bill out of the ledger first), so
// Cancel only shows the stored bill again.
//
// Parts: frm_sales.cpp (layout, browsing and the buttons), frm_sales_fields.cpp (the rules of
// the header, charge and broker boxes), frm_sales_grid.cpp (the lines, the lot lookup and the
// totals).

#include <QDate>
#include <QHash>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

#include "ui/forms/record_form.h"
#include "vouchers/sales_bill.h"
#include "vouchers/sales_pending.h"
#include "vouchers/sales_store.h"

class QComboBox;
class QDateEdit;
class QFocusEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollBar;

namespace quill::ui {

class GridEditor;
class GridTotalsBar;

class FrmSales : public RecordForm {
    Q_OBJECT

  public:
    static inline const QString kCaption = QStringLiteral("Sales");

    // Grid columns.
    enum Column {
        ColCodeIt = 0,
        ColCodeGard = 1,
        ColCodeGrad = 2,
        ColItemCode = 3,
        ColGarden = 4,
        ColGrade = 5,
        ColInvoice = 6,
        ColPkg = 7,
        ColKg = 8,
        ColTotalKg = 9,
        ColShort = 10,
        ColNet = 11,
        ColRate = 12,
        ColAmount = 13,
        ColPending = 14,
        ColumnCount = 15
    };

    explicit FrmSales(app::Session& session, QWidget* parent = nullptr);
    ~FrmSales() override;

    // The bill on screen: its serial, 0 when none is shown.
    qint64 shownBillNo() const;
    // The bill as the boxes and the grid hold it now.
    vouchers::SalesBill gatherBill() const;
    GridEditor* grid() const { return m_grid; }

  protected:
    bool previewKey(QWidget* receiver, QKeyEvent* event) override;
    bool navigate(Navigate where) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // ---- frm_sales.cpp ----
    void buildWindow();
    QGroupBox* buildHeader();
    QGroupBox* buildCharges();
    QGroupBox* buildBroker();
    QGroupBox* buildTotal();
    QWidget* buildButtons();
    void setTabOrder();
    QLineEdit* addBox(const QString& name, int maxLength, int widthChars);
    QLabel* addAmountLabel(const QString& name);
    QLabel* addNameLabel(const QString& name, int minChars);

    void refreshList();
    void showAt(int index, bool browsing);
    void showBill(const vouchers::SalesBill& bill);
    void showNothing();
    void updateRecordLabel();
    void enterViewMode();
    void enterEntryMode(const QString& mode);
    void focusError(const data::Refusal& error);
    QString dbErrorText(const std::exception& e) const;

    void addBill();
    void changeBill();
    void saveBill();
    void cancelBill();
    void deleteBill();
    void findBill();
    void scrollTo(int index);

    // ---- frm_sales_fields.cpp ----
    using FieldCheck = std::function<bool(bool byEnter)>;
    void setUpFieldRules();
    void watch(QWidget* box, FieldCheck check);
    void fieldLeft(QWidget* box);
    bool runFieldCheck(QWidget* box, bool byEnter);
    bool enterOnField(QWidget* box);

    bool checkVch();
    bool checkBillDate();
    bool checkParty();
    bool checkCategory();
    bool checkTypedDate(QLineEdit* box);
    bool checkSalesAccount();
    bool checkPercent(QLineEdit* box);
    bool checkSalesTax();
    bool checkAmountBox(QLineEdit* box);
    bool checkBroker();
    void brokerHelp();

    void setParty(qint64 code, const QString& name, std::optional<int> duedays);
    void setSalesAccount(qint64 code, const QString& name);
    // Broker 0 clears and disables the brokerage boxes; a broker fills them from its account.
    void applyBroker(qint64 code, bool takeRates);
    void setBrokerageEnabled(bool on);
    void applyCategoryRules(bool emptyBoxes);
    void updateDueDate();
    void copyBillDate();
    QDate billDate() const;

    // ---- frm_sales_grid.cpp ----
    void setUpGrid();
    bool checkItemCode(int row, QString& text);
    bool checkPkg(int row, QString& text);
    vouchers::BillInHand billInHand(int exceptRow) const;
    void fillLine(int row, const vouchers::SalesLine& line);
    void loadLines(const std::vector<vouchers::SalesLine>& lines);
    std::vector<vouchers::SalesLine> gatherLines() const;
    void computeTotals();
    void showCurrentPending();
    int gridColumnOf(const QString& field) const;

    // Controls.
    QLineEdit* m_billNo = nullptr;  // Txt_BillNo, hidden
    QLineEdit* m_vch = nullptr;
    QDateEdit* m_billDate = nullptr;
    QLineEdit* m_acCode = nullptr;
    QLabel* m_acName = nullptr;
    QComboBox* m_category = nullptr;
    QLineEdit* m_chlNo = nullptr;
    QLineEdit* m_chlDate = nullptr;
    QLineEdit* m_lrNo = nullptr;
    QLineEdit* m_lrDate = nullptr;
    QLineEdit* m_dueDays = nullptr;
    QLineEdit* m_recDate = nullptr;
    QLineEdit* m_transport = nullptr;
    QLineEdit* m_slCode = nullptr;
    QLabel* m_slName = nullptr;
    QLineEdit* m_prcLess = nullptr;
    QLabel* m_discAmt = nullptr;
    QLineEdit* m_deli = nullptr;
    QLabel* m_delAmt = nullptr;
    QLineEdit* m_othChg = nullptr;
    QLineEdit* m_stPrc = nullptr;
    QLabel* m_stAmt = nullptr;
    QLineEdit* m_cstPrc = nullptr;
    QLabel* m_cstAmt = nullptr;
    QLineEdit* m_surChg = nullptr;
    QLabel* m_surAmt = nullptr;
    QLineEdit* m_addLess = nullptr;
    QLabel* m_roundOff = nullptr;
    QLabel* m_totAmt = nullptr;
    QLabel* m_goods = nullptr;
    QLineEdit* m_broker = nullptr;
    QLabel* m_brokerName = nullptr;
    QLineEdit* m_brokerage = nullptr;
    QLabel* m_bkAmt = nullptr;
    QComboBox* m_brkgBasis = nullptr;
    QLineEdit* m_brDate = nullptr;
    GridEditor* m_grid = nullptr;
    GridTotalsBar* m_totalsBar = nullptr;
    QLabel* m_pending = nullptr;
    QLabel* m_record = nullptr;
    QScrollBar* m_scan = nullptr;

    // Records.
    std::vector<vouchers::SalesListEntry> m_bills;
    int m_index = -1;  // the shown entry of m_bills
    std::optional<vouchers::SalesBill> m_shown;

    // Entry.
    QString m_enteredVch;   // the number when Add or Change began
    QString m_proposedVch;  // the number Add offered
    qint64 m_appliedBroker = 0;
    qint64 m_appliedParty = 0;
    std::vector<vouchers::LotTaken> m_storedLots;  // Change: the stored bill's lines
    int m_lastCategory = -1;                       // remembered for the next Add
    bool m_chlDateTyped = false;
    bool m_lrDateTyped = false;
    bool m_loaded = false;   // set once the window is built; field checks run only then
    bool m_filling = false;  // the window itself is filling the boxes
    bool m_checking = false;
    int m_action = 0;  // counts the button actions, so that a late field check can tell
    QPointer<QWidget> m_checkedByEnter;  // its focus-out check already ran
    QHash<QWidget*, FieldCheck> m_checks;
};

}  // namespace quill::ui
