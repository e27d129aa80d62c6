#pragma once

// AccountEditor: the account record as both account windows edit it (FrmAcct, the full
// editor, and FrmAccth, the fixed-size dialog without the balance boxes and the brokerage
// controls). It holds every box of the record with its objectName and maximum length, the
// frames "Account Detail", "Contact Detail " and "Description" shown by the group's
// Gr_Detail, the pending-bill panel fra_Aduj, and the rules that run while a box is edited
// (look-ups of group, main code and type, the status and broker switches, formats and
// ranges). The window around it owns the mode, the buttons, the browsing, Save and Delete.
//
// Frames: Fra_General (code, name, group, status, main code, credit limit, opening balance,
// sign, type), Fra_AcDetail "Account Detail", Fra_Contact "Contact Detail ", Fra_Desc
// "Description", and in FrmAcct Fra_OpBal "Op Bal Info" with the read-only boxes TxtOp_Bal,
// TxtCredit, TxtDebit and TxtCl_Bal.

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "gst/gst_account_sales.h"
#include "gst/gst_masters.h"
#include "masters/accounts.h"

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace quill::app {
class Session;
}

namespace quill::ui {

class FieldChecks;
class PendingBillPanel;
class RecordForm;

class AccountEditor : public QWidget {
    Q_OBJECT

  public:
    enum class Variant { Full, Quick };

    AccountEditor(app::Session& session, RecordForm* form, Variant variant, QWidget* parent);

    Variant variant() const { return m_variant; }
    FieldChecks* checks() const { return m_checks; }
    PendingBillPanel* panel() const { return m_panel; }
    QLineEdit* box(const QString& objectName) const;
    QComboBox* list(const QString& objectName) const;

    // Showing a stored account (checks suspended meanwhile).
    void showRecord(const masters::AccountRecord& record);
    void showBalance(const masters::AccountBalance& balance);
    void clearBalance();
    // Nothing to show (an empty chart of accounts).
    void showNothing();

    // "&Add": every box emptied, the proposed code, Status "Main", Sign "Credit", Pending
    // Bill "Yes", brokerage basis "On Kg"; the name takes the focus.
    void startAdd(qint64 proposedCode);
    // "Chan&ge": the code stays fixed; the name takes the focus.
    void startChange();
    // After the window switched its controls between entry and view mode: the boxes that
    // keep a fixed state (the code box while changing, the read-only balances).
    void fixStates();

    qint64 code() const;
    QString name() const;
    // What the boxes hold, for masters::saveAccount.
    masters::AccountEntry entry() const;
    // A year under GST: the party's GSTIN and state as typed (Code_Ac 0); none otherwise.
    std::optional<gst::GstParty> gstEntry() const;
    std::optional<gst::ServiceChoice> serviceEntry() const;

    // Save's checks before the core is called: the name, group and type messages in that
    // order (information boxes titled with the window's caption), then the look-ups of the
    // boxes still to be confirmed. False with the focus on the box at fault.
    bool checkBeforeSave();
    // A refusal from the core: the message box and the focus on its box or grid cell.
    void showRefusal(const masters::Outcome& outcome);
    void focusBox(const QString& objectName);

    // The pending-bill panel, over the "Account Detail" frame.
    bool isPanelOpen() const;
    void openPanel();
    void closePanel();

    bool openingHidden() const { return m_openingHidden; }
    // The company-year row has Flag 1: no opening balance and sign, and no pending bills.
    void setOpeningHidden(bool hidden);

    // Frame rules, also used while a record is shown.
    void applyGroupDetail(int grDetail);
    void applyStatus(masters::AccountStatus status);
    void applyBroker(bool broker);

  signals:
    void panelOpened();
    void panelClosed();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLineEdit* addBox(const QString& name, int maxLength, const QString& pattern = QString());
    QLabel* caption(const QString& text, QWidget* buddy);
    QLabel* nameLabel(const QString& name);
    void build();
    QGroupBox* buildGeneral();
    QGroupBox* buildDetail();
    QGroupBox* buildContact();
    QGroupBox* buildDescription();
    QGroupBox* buildBalances();
    void installChecks();

    bool checkName();
    bool checkGroup();
    bool checkMainCode();
    bool checkType();
    void typeLeft();
    bool formatAmount(QLineEdit* box);
    bool checkPercent(QLineEdit* box);
    void signTouched();
    void statusChosen(int index);
    void setFrameEnabled(bool on);
    void focusLater(QWidget* w);
    bool isEntry() const;
    bool typeIsBroker() const;
    bool typeIsParty() const;

    app::Session& m_session;
    RecordForm* m_form;
    Variant m_variant;
    FieldChecks* m_checks = nullptr;
    QHash<QString, QLineEdit*> m_boxes;
    QHash<QString, QComboBox*> m_lists;

    QGroupBox* m_general = nullptr;
    QGroupBox* m_detail = nullptr;
    QGroupBox* m_contact = nullptr;
    QGroupBox* m_description = nullptr;
    QGroupBox* m_balances = nullptr;
    PendingBillPanel* m_panel = nullptr;
    QGridLayout* m_columns = nullptr;

    QLabel* m_groupName = nullptr;
    QLabel* m_mainName = nullptr;
    QLabel* m_mainCaption = nullptr;
    QLabel* m_limitCaption = nullptr;
    QLabel* m_opBalCaption = nullptr;
    QLabel* m_signCaption = nullptr;
    QLabel* m_dueCaption = nullptr;
    QLabel* m_brCaption = nullptr;
    QLabel* m_stCaption = nullptr;

    qint64 m_typeCode = 0;
    int m_grDetail = 1;
    bool m_detailShown = true;
    bool m_openingHidden = false;
    bool m_broker = false;
    bool m_showing = false;
    bool m_gstYear = false;  // txt_Gstin and cmb_State are shown
    masters::AccountStatus m_status = masters::AccountStatus::Main;
};

}  // namespace quill::ui
