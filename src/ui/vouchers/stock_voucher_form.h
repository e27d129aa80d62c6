#pragma once

// The base of the stock-voucher windows that take chests of existing lots (stock damage, sales
// return, purchase return): the sales grid of 15 columns, its lot lookup and chest check, the
// sums under it, the buttons and browsing. Each window adds its header and charges and answers
// the hooks with its core functions.

#include <QString>
#include <functional>
#include <vector>

#include "data/money.h"
#include "ui/forms/voucher_form.h"
#include "ui/vouchers/sales_parts.h"
#include "vouchers/stock_vouchers.h"

class QComboBox;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace quill::app {
class Session;
}

namespace quill::ui {

class GridTotalsBar;

class StockVoucherForm : public VoucherForm, public SalesColumns {
    Q_OBJECT

  public:
    StockVoucherForm(app::Session& session, QWidget* parent);

  protected:
    // The header group (Fra_Header) and its grid's first line: "Vch No" (txt_Vch), the date
    // (dtp_Vch_Date) and "Category" (cmb_Category); the hidden serial box beside them.
    QGroupBox* buildHeader(const QString& serialName, const QString& dateCaption,
                           const QStringList& categories, QLineEdit*& serial, QLineEdit*& vch,
                           QDateEdit*& date, QComboBox*& category);
    // Lays out: the header group, the grid, `bottom` (charges and totals; may be null), the
    // buttons (the window's `own` after Exit) and browsing.
    void buildFrame(QGroupBox* header, QWidget* bottom, const QList<QPushButton*>& own = {});
    // The lots a line may take now (Pend_Qty is its limit); `row` is the line being entered.
    virtual std::vector<vouchers::StockLot> offeredLots(int row) = 0;
    // The line totals of the window (damage adds the shortage, the returns subtract it).
    virtual bool shortageAdds() const { return false; }
    // After the grid's totals: the window's own amounts.
    virtual void totalsChanged(data::Money netAmount) { (void)netAmount; }

    // Change: each stored line's Pending becomes what its lot allows with the voucher's own
    // chests given back.
    bool prepareChange() override;
    // No voucher shown: one blank line, no totals.
    void showNoVoucher() override;
    // The stored voucher whose own chests count as pending: the one changed, or the one shown
    // while Change prepares.
    qint64 ownSerial() const { return isViewMode() ? currentSerial() : changeSerial(); }

    // The core's list of the year as the window browses it (`withParty`: the name and city).
    static std::vector<VoucherEntry> browseEntries(
        const std::vector<vouchers::StockListEntry>& entries, bool withParty = true);
    // `lots` with the chests the voucher's other lines (all but `row`) take counted off.
    std::vector<vouchers::StockLot> lessOtherLines(std::vector<vouchers::StockLot> lots,
                                                   int row) const;
    std::vector<vouchers::SalesLine> gatherLines() const;
    void loadLines(const std::vector<vouchers::SalesLine>& lines);
    void computeTotals();
    QString accountName(qint64 code) const;
    // The leave-check of an account box: a code of the list (of `type`, 0 any) shows its name;
    // another opens the `helpMode` lookup ("FIXACCT" with the type, or "ACCOUNT"), and nothing
    // chosen keeps the focus. An empty box passes while saving (the save refuses it).
    bool checkAccount(QLineEdit* box, QLabel* name, int type, const QString& helpMode);
    data::Money netAmount() const { return m_net; }

    app::Session& m_session;

  private:
    bool checkItemCode(int row, QString& text);
    bool checkPkg(int row, QString& text);
    void fillLine(int row, const vouchers::SalesLine& line);

    SalesGridStrip m_strip;
    data::Money m_net;
};

// A caption and its box on a header grid: returns the box.
QLineEdit* addBox(QGridLayout* g, int row, int col, const QString& caption, const QString& name,
                  int maxLength, int widthTwips);
QDateEdit* addDate(QGridLayout* g, int row, int col, const QString& caption, const QString& name);

}  // namespace quill::ui
