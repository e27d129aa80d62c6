#pragma once

#include <QDate>
#include <QWidget>
#include <functional>
#include <optional>

#include "data/money.h"
#include "reports/final_options.h"

class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace quill::app {
class Session;
}

namespace quill::ui {

// The report form's inputs of the trial balance and the final statements: the trial-balance
// options (FrmTrial), the closing stock (FrmClos), the balance sheet's shape and profit-share
// grid (Cmb_Shape, Fra_Blsht with MSF1, Txt_Flex and lbl_Profit) and the schedule range
// (Frm_Sched). It shows what its code asks for and gives the request its options.
class FinalStatementsPanel : public QWidget {
    Q_OBJECT

  public:
    // True for TRBL, TRAD, PANDL, BLSHT and SCHED.
    static bool handles(const QString& code);

    FinalStatementsPanel(app::Session& session, const QString& code,
                         std::function<QDate()> asOnDate, QWidget* parent = nullptr);

    reports::FinalStatementOptions options() const;
    // The controls in the order Enter walks them.
    QList<QWidget*> focusOrder() const;
    // The first control after the as-on date.
    QWidget* firstControl() const;
    // A key pressed in one of the panel's controls, before the form handles it; true when the
    // panel took it.
    bool takeKey(QObject* watched, QKeyEvent* key);
    // OK: false (and the focus placed) when the panel's inputs cannot be run yet: accounts
    // still in the dummy group open the utility panel's list of them (trading, profit and
    // loss, balance sheet); profit shares not totalling 100 are told ("The profit shares must
    // total 100 %.") and the focus goes to the shares grid.
    bool readyForOk();
    // False, after showing the utility panel's dummy-group list, while accounts are ungrouped.
    bool groupsPlaced();
    // Shows the closing stock by the chosen rate as on the form's date in TxtClos, and the
    // year's result. Nothing is valued before the focus first comes to the rate choice
    // (cmb_Eff) or the closing stock (TxtClos); then the stock is valued again only when the
    // date or the rate choice differs from the last valuation; else the kept value is shown.
    void valueStock();

    // The result shown in lbl_Profit (positive for a profit).
    data::Money profit() const { return m_net; }

  signals:
    // The shares total 100 and Enter was pressed: the output choice is next.
    void sharesComplete();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showProfit();
    void editCell(int row, int column);
    bool commitCell(bool enter);
    data::Money sharesTotal() const;
    void say(const QString& text);

    app::Session& m_session;
    QString m_code;
    std::function<QDate()> m_asOn;
    data::Money m_net;

    QGroupBox* m_trial = nullptr;
    QComboBox* m_single = nullptr;
    QComboBox* m_group = nullptr;
    QComboBox* m_closing = nullptr;
    QGroupBox* m_clos = nullptr;
    QComboBox* m_eff = nullptr;
    QLabel* m_closLabel = nullptr;
    QLineEdit* m_txtClos = nullptr;
    QComboBox* m_shape = nullptr;
    QGroupBox* m_blsht = nullptr;
    QTableWidget* m_grid = nullptr;
    QLineEdit* m_flex = nullptr;
    QLabel* m_profitCaption = nullptr;
    QLabel* m_profit = nullptr;
    QGroupBox* m_sched = nullptr;
    QLineEdit* m_fromSched = nullptr;
    QLineEdit* m_toSched = nullptr;
    int m_row = 0;
    int m_column = 0;
    bool m_valued = false;  // the clerk came to the stock: it is valued from now on
    // The last valuation and what it was made for.
    std::optional<data::Money> m_stock;
    QDate m_stockDate;
    reports::StockRateChoice m_stockRate = reports::StockRateChoice::MasterElseEffective;
};

}  // namespace quill::ui
