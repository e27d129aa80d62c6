#pragma once

#include <QHash>

#include "data/money.h"
#include "ui/forms/lookup.h"
#include "ui/forms/lookup_dialog.h"

namespace quill::ui {

// The account, group, account type, lot and company lookup. Columns: 0 "Name", 1 "Place"
// (ACCOUNT and FIXACCT), 2 "Code", 3 "Type" (ACCOUNT). The ACCOUNT and FIXACCT lists show
// the current row's closing balance (Lbl_BalCaption, Lbl_Balance) and take F2 for a new
// account; the COMPANY list shows a welcome panel (Frm_Welcome) and deletes the current
// company on Ctrl+Del.
class FrmHelp : public LookupDialog {
    Q_OBJECT
  public:
    FrmHelp(app::Session& session, const QString& Help_Mode, int Help_Type = 0,
            const QString& companyYear = QString(), QWidget* parent = nullptr);

    static QString captionFor(const QString& Help_Mode, int Help_Type);

    QString helpMode() const { return m_mode; }
    HelpResult result() const { return m_result; }
    // F2 was pressed and a quick-add is registered: the caller runs it after the dialog.
    bool quickAddRequested() const { return m_quickAdd; }
    // The balance text shown for the current row ("" in lists without balances).
    QString balanceText() const;

  protected:
    SearchSpec searchSpec(int column) const override;
    void choose(int row) override;
    void clearChoice() override;
    bool keyClearsText(int key) const override;
    bool extraKey(QKeyEvent* event) override;
    void currentRowChanged(int row) override;

  private:
    void load();
    void buildWelcomePanel();
    void deleteCurrentCompany();
    bool hasBalances() const { return m_mode == "ACCOUNT" || m_mode == "FIXACCT"; }

    app::Session& m_session;
    QString m_mode;
    int m_type;
    QString m_year;
    QString m_nameField;
    QString m_codeField;
    HelpResult m_result;
    bool m_quickAdd = false;
    QHash<qint64, data::Money> m_balances;
    QLabel* m_balCaption = nullptr;
    QLabel* m_balance = nullptr;
};

}  // namespace quill::ui
