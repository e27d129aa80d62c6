#pragma once

// ConsignmentForm: the base of the two consignment windows, the consignment (FrmConsignmaent)
// and its account sale (FrmCon_Status). Both browse and find the year's consignments; the find
// list's fifth column reads the account-sale number, "All Item Sold" or nothing.

#include <QSqlRecord>
#include <QString>
#include <map>
#include <vector>

#include "ui/forms/voucher_form.h"

class QPushButton;
class QVBoxLayout;

namespace quill::app {
class Session;
}

namespace quill::ui {

class ConsignmentForm : public VoucherForm {
    Q_OBJECT

  public:
    // `name`, `caption` and the core's delete of the window's kind.
    ConsignmentForm(app::Session& session, QWidget* parent, const QString& name,
                    const QString& caption, CoreDelete remove);

    // Shows the consignment with this internal number (the other window's button), unless a
    // voucher is being entered.
    void showConsignmentNo(qint64 Vch_No);

  protected:
    // The window's column of parts with its top line: the button to the other window
    // (`caption`, `name`; it opens the window `form` on the consignment shown when the user
    // may open the menu entry `entry`, and is enabled only while browsing), browsing and,
    // after them, a large bold `heading` (lbl_Heading; none when empty).
    QVBoxLayout* buildTop(const QString& caption, const QString& name, const QString& form,
                          const QString& entry, const QString& heading = QString());

    // After the window's own set-up: the focus box of Add and Change, the find list's columns,
    // the menu dropped open on closing; then the year's last consignment is shown (`bySerial`:
    // browsed in the order of the internal numbers, else in the core's list order).
    void startConsignments(QWidget* firstBox, bool bySerial = false);

    std::vector<VoucherEntry> listVouchers() override;
    std::vector<QSqlRecord> findRows() const override;
    void modeSwitched() override;

    app::Session& m_session;

  private:
    QPushButton* m_other = nullptr;
    bool m_bySerial = false;
    std::map<qint64, QString> m_accountSaleText;  // by Vch_No
};

}  // namespace quill::ui
