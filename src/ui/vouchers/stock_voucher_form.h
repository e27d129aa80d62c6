#pragma once

// The base of the stock-voucher windows that take chests of existing lots (stock damage, sales
// return, purchase return): the sales grid of 15 columns, its lot lookup and chest check, the
// sums under it, the buttons and browsing. StockVoucherRound runs the voucher's round over the
// core's functions of its kind; a window builds its header and charges, binds its boxes to the
// voucher's fields and names the lots its lines may take.
//
//   FrmPurchasereturn(...) : StockVoucherRound(session, parent, "FrmPurchasereturn",
//                                             "Purchase Return", purchaseReturnCore) {
//       ...                                   // header and charges, then buildFrame()
//       bindNumber(txt_Duedays, &PurchaseReturn::Duedays);  // shown and gathered
//       startRound({.lots = ..., .totals = ..., .fresh = ...}, tabChain, "Vch");
//   }

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "app/session.h"
#include "data/money.h"
#include "ui/forms/amounts.h"
#include "ui/forms/voucher_form.h"
#include "ui/vouchers/sales_parts.h"
#include "ui/vouchers/voucher_parts.h"
#include "vouchers/stock_vouchers.h"

class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;

namespace quill::ui {

// What a stock-voucher window adds to the shared round.
struct StockRound {
    // The lots of the voucher's kind a line may take (Pend_Qty its limit, the stored voucher's
    // own chests given back: ownSerial()); the other lines' chests are counted off by the base.
    std::function<std::vector<vouchers::StockLot>()> lots;
    // The line totals (damage adds the shortage, the returns subtract it).
    bool shortageAdds = false;
    // After the grid's totals: the window's own amounts.
    std::function<void(data::Money netAmount)> totals;
    // Add, once the next numbers are drawn: keeps what a new voucher keeps, clears the screen
    // (clearForNew()) and fills the defaults.
    std::function<void()> fresh;
    // After a save the core accepted.
    std::function<void()> saved;
};

class StockVoucherForm : public VoucherForm, public SalesColumns {
    Q_OBJECT

  public:
    StockVoucherForm(app::Session& session, QWidget* parent, const QString& name,
                     const QString& title);

  protected:
    // The header group (Fra_Header) and its grid's first line: "Vch No" (txt_Vch), the date
    // (dtp_Vch_Date) and "Category" (cmb_Category); the hidden serial box beside them.
    QGroupBox* buildHeader(const QString& serialName, const QString& dateCaption,
                           const QStringList& categories, QLineEdit*& serial, QLineEdit*& vch,
                           QDateEdit*& date, QComboBox*& category);
    // Lays out: the header group, the grid, `bottom` (charges and totals; may be null), the
    // buttons (the window's `own` after Exit) and browsing.
    void buildFrame(QGroupBox* header, QWidget* bottom, const QList<QPushButton*>& own = {});
    // Takes the window's part of the round, sets the Tab order `chain` (its first box is the
    // focus on Add and Change) and the find list's columns (their date fields `datePrefix` +
    // "_date" and + "date"), and shows the year's last voucher.
    void startRound(StockRound round, const QList<QWidget*>& chain, const QString& datePrefix);

    // Change: each stored line's Pending becomes what its lot allows with the voucher's own
    // chests given back.
    bool prepareChange() override;
    // No voucher shown: one blank line, no totals.
    void showNoVoucher() override;
    // Add: the screen emptied for a new voucher, one blank line.
    void clearForNew();
    // The stored voucher whose own chests count as pending: the one changed, or the one shown
    // while Change prepares.
    qint64 ownSerial() const { return isViewMode() ? currentSerial() : changeSerial(); }

    // The core's list of the year as the window browses it (`withParty`: the name and city).
    static std::vector<VoucherEntry> browseEntries(
        const std::vector<vouchers::StockListEntry>& entries, bool withParty = true);
    std::vector<vouchers::SalesLine> gatherLines() const;
    void loadLines(const std::vector<vouchers::SalesLine>& lines);
    void computeTotals();
    QString accountName(qint64 code) const;
    // The leave-check of an account box: a code of the list (of `type`, 0 any) shows its name;
    // another opens the `helpMode` lookup ("FIXACCT" with the type, or "ACCOUNT"), and nothing
    // chosen keeps the focus. An empty box passes while saving (the save refuses it).
    bool checkAccount(QLineEdit* box, QLabel* name, int type, const QString& helpMode);
    data::Money netAmount() const { return m_net; }
    const StockRound& round() const { return m_round; }

    app::Session& m_session;

  private:
    // The lots a line may take now: `row` is the line being entered.
    std::vector<vouchers::StockLot> offeredLots(int row) const;
    bool checkItemCode(int row, QString& text);
    bool checkPkg(int row, QString& text);
    void fillLine(int row, const vouchers::SalesLine& line);

    StockRound m_round;
    SalesGridStrip m_strip;
    data::Money m_net;
};

// The core's functions of one kind of stock voucher `V`.
template <class V>
struct StockCore {
    std::vector<vouchers::StockListEntry> (*list)(data::Database&, int, const QString&);
    std::optional<V> (*load)(data::Database&, int, const QString&, qint64);
    qint64 (*nextNo)(data::Database&, int, const QString&);
    QString (*nextVch)(data::Database&, int, const QString&);
    vouchers::StockSaveResult (*save)(data::Database&, const app::LoginInfo&, const V&,
                                      vouchers::StockMode, const QString&);
    std::optional<data::Refusal> (*remove)(data::Database&, const app::LoginInfo&, qint64);
    bool listsParty = true;  // the browsing list names the party and its city
    bool quietLoad = false;  // a failure while showing is not told
};

// The round of a stock voucher `V` over its core: the year's list, show, Add's numbers, save and
// delete. The header boxes are bound to V's fields: shown from a stored voucher, gathered for
// the save; `V::lines` is the grid's.
template <class V>
class StockVoucherRound : public StockVoucherForm {
  public:
    StockVoucherRound(app::Session& session, QWidget* parent, const QString& name,
                      const QString& title, const StockCore<V>& core)
        : StockVoucherForm(session, parent, name, title), m_core(core) {
        setCoreDelete(core.remove);
    }

  protected:
    // A header part shown from the voucher and gathered back into it (either may be empty).
    void bind(std::function<void(const V&)> show, std::function<void(V&)> gather) {
        m_fields.push_back({std::move(show), std::move(gather)});
    }
    // A text box: shown as stored, gathered trimmed.
    template <class F>
    void bindText(QLineEdit* box, F field) {
        bind([=](const V& v) { box->setText(std::invoke(field, v)); },
             [=](V& v) { std::invoke(field, v) = box->text().trimmed(); });
    }
    // A number box (`blankZero`: 0 shows nothing).
    template <class F>
    void bindNumber(QLineEdit* box, F field, bool blankZero = false) {
        bind(
            [=](const V& v) {
                const auto n = std::invoke(field, v);
                box->setText(blankZero && n == 0 ? QString() : QString::number(n));
            },
            [=](V& v) {
                auto& n = std::invoke(field, v);
                n = std::remove_reference_t<decltype(n)>(box->text().toLongLong());
            });
    }
    // An amount box: 0 shows nothing, two decimals otherwise; gathered as typed.
    template <class F>
    void bindAmount(QLineEdit* box, F field) {
        bind(
            [=](const V& v) {
                const data::Money& m = std::invoke(field, v);
                box->setText(m.isZero() ? QString() : m.toString(2));
            },
            [=](V& v) { std::invoke(field, v) = typedAmount(box->text()); });
    }
    // A date box (a voucher without the date leaves the box as it is).
    template <class F>
    void bindDate(QDateEdit* box, F field) {
        bind([=](const V& v) { box->setDate(std::invoke(field, v)); },
             [=](V& v) { std::invoke(field, v) = box->date(); });
    }
    // A date typed in a text box ("dd-mm-yyyy").
    template <class F>
    void bindDateText(QLineEdit* box, F field) {
        bind([=](const V& v) { box->setText(dateText(std::invoke(field, v))); },
             [=](V& v) { std::invoke(field, v) = shownDate(box); });
    }
    // A list's position.
    template <class F>
    void bindIndex(QComboBox* box, F field) {
        bind([=](const V& v) { box->setCurrentIndex(std::invoke(field, v)); },
             [=](V& v) { std::invoke(field, v) = box->currentIndex(); });
    }
    // The boxes that show the drawn numbers of a new voucher (serial, Vch).
    void setNumberBoxes(QLineEdit* serial, QLineEdit* vch) {
        m_serialBox = serial;
        m_vchBox = vch;
    }

    // The voucher as the boxes and the grid hold it.
    V gather() const {
        V v;
        for (const Field& f : m_fields)
            if (f.gather) f.gather(v);
        v.lines = gatherLines();
        return v;
    }

    std::vector<VoucherEntry> listVouchers() override {
        const app::LoginInfo& login = m_session.login();
        return browseEntries(m_core.list(m_session.db(), login.Co_Code, login.Co_Year),
                             m_core.listsParty);
    }

    bool showVoucher(qint64 serial) override {
        std::optional<V> v;
        if (m_core.quietLoad) {
            const app::LoginInfo& login = m_session.login();
            try {
                v = m_core.load(m_session.db(), login.Co_Code, login.Co_Year, serial);
            } catch (const data::DbError&) {
                return false;
            }
        } else if (!loadOfYear(this, caption(), m_session, v, m_core.load, serial)) {
            return false;
        }
        if (!v) return false;
        for (const Field& f : m_fields)
            if (f.show) f.show(*v);
        loadLines(v->lines);
        computeTotals();
        return true;
    }

    bool prepareAdd() override {
        const app::LoginInfo& login = m_session.login();
        qint64 serial = 0;
        QString vch;
        if (!coreCall(this, caption(), [&] {
                serial = m_core.nextNo(m_session.db(), login.Co_Code, login.Co_Year);
                vch = m_core.nextVch(m_session.db(), login.Co_Code, login.Co_Year);
            }))
            return false;
        round().fresh();
        if (m_serialBox) m_serialBox->setText(QString::number(serial));
        if (m_vchBox) m_vchBox->setText(vch);
        m_proposedVch = vch;
        return true;
    }

    VoucherSaved saveToCore(bool adding) override {
        const auto result =
            m_core.save(m_session.db(), m_session.login(), gather(),
                        adding ? vouchers::StockMode::Add : vouchers::StockMode::Change,
                        adding ? m_proposedVch : QString());
        if (result.ok() && round().saved) round().saved();
        return savedFrom(result, result.serial);
    }

  private:
    struct Field {
        std::function<void(const V&)> show;
        std::function<void(V&)> gather;
    };
    StockCore<V> m_core;
    std::vector<Field> m_fields;
    QLineEdit* m_serialBox = nullptr;
    QLineEdit* m_vchBox = nullptr;
    QString m_proposedVch;
};

// A caption and its box on a header grid: returns the box.
QLineEdit* addBox(QGridLayout* g, int row, int col, const QString& caption, const QString& name,
                  int maxLength, int widthTwips);
QDateEdit* addDate(QGridLayout* g, int row, int col, const QString& caption, const QString& name);

}  // namespace quill::ui
