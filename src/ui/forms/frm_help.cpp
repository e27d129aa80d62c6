/*
 * Main lookup dialog for companies, groups, account types, items and accounts. The mode chooses
 * the name and code fields, the caption and hint, and which columns show: Place for ACCOUNT and
 * FIXACCT, Type only for ACCOUNT. Where hasBalances() holds, a closing-balance label follows the
 * current row, using balances read once in the constructor. F2 there ends the dialog with a
 * quick-add request, which showHelp turns into a call of the registered AccountQuickAdd hook.
 * Ctrl+Del in the company list deletes a company and reloads; if none remain, the dialog ends with
 * endProgram set.
 */
#include "ui/forms/frm_help.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QTableView>
#include <QVBoxLayout>

#include "app/companies.h"
#include "app/lookup_lists.h"
#include "app/menu_rights.h"
#include "app/session.h"
#include "ui/forms/amounts.h"
#include "ui/forms/messages.h"

namespace quill::ui {

namespace {

AccountQuickAdd& quickAddHook() {
    // A function-local static shared by setAccountQuickAdd and accountQuickAdd. Until it is set it
    // holds a default-constructed hook, which extraKey and showHelp test before use.
    static AccountQuickAdd hook;
    return hook;
}

const QString kDeleteTitle = QStringLiteral("Delete Company");

}  // namespace

void setAccountQuickAdd(AccountQuickAdd quickAdd) { quickAddHook() = std::move(quickAdd); }
AccountQuickAdd accountQuickAdd() { return quickAddHook(); }

QString FrmHelp::captionFor(const QString& mode, int type) {
    if (mode == "COMPANY") return "Select Your Company";
    if (mode == "GROUP") return "Select Group Code";
    if (mode == "ACCOUNT" || mode == "ACCOUNTCASH" || mode == "ACCOUNTBANK")
        return "Select Account Name";
    if (mode == "ACTYPE") return "Select Type";
    if (mode == "ITEM") return "Select Item Code";
    if (mode == "FIXACCT") {
        switch (type) {
            case 1:
                return "Select Broker";
            case 2:
                return "Select Sales Party";
            case 3:
                return "Select Purchase Party";
            case 4:
                return "Select Garden";
            default:
                return "Select Party";
        }
    }
    return QString();
}

FrmHelp::FrmHelp(app::Session& session, const QString& Help_Mode, int Help_Type,
                 const QString& companyYear, QWidget* parent)
    : LookupDialog(parent),
      m_session(session),
      m_mode(Help_Mode),
      m_type(Help_Type),
      m_year(companyYear.trimmed()) {
    setObjectName("FrmHelp");
    setWindowTitle(captionFor(m_mode, m_type));
    m_cancelIsEsc = false;

    if (m_mode == "COMPANY") {
        m_nameField = "coname";
        m_codeField = "Co_Code";
    } else if (m_mode == "GROUP") {
        m_nameField = "Gr_Name";
        m_codeField = "Gr_Code";
    } else if (m_mode == "ACTYPE") {
        m_nameField = "Tr_Name";
        m_codeField = "Tr_Code";
    } else if (m_mode == "ITEM") {
        m_nameField = "It_Code";
        m_codeField = "Code_It";
    } else {
        m_nameField = "Ac_Name";
        m_codeField = "Code_Ac";
    }

    if (m_mode == "ACCOUNT" || m_mode == "FIXACCT")
        hintLabel()->setText("Press F2 Key To Add A New Account");
    else if (m_mode == "COMPANY")
        hintLabel()->setText("Ctrl+Del To Delete Company");

    if (hasBalances()) {
        auto* row = new QHBoxLayout;
        m_balCaption = new QLabel("Closing Balance", this);
        m_balCaption->setObjectName("Lbl_BalCaption");
        m_balance = new QLabel("0.00", this);
        m_balance->setObjectName("Lbl_Balance");
        m_balance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_balance->setMinimumWidth(lookupPixels(1500));
        QFont bold = m_balance->font();
        bold.setBold(true);
        m_balance->setFont(bold);
        row->addStretch(1);
        row->addWidget(m_balCaption);
        row->addWidget(m_balance);
        mainColumn()->addLayout(row);
        try {
            // The balances of the open company are read once for the dialog's life. A database
            // error leaves the set empty.
            m_balances = app::closingBalances(m_session.db(), m_session.login().Co_Code);
        } catch (const data::DbError&) {
            m_balances.clear();
        }
    }
    if (m_mode == "COMPANY") buildWelcomePanel();

    // load must come after the balance label is built, because it calls currentRowChanged, which
    // fills that label for the first row.
    load();

    const bool place = m_mode == "ACCOUNT" || m_mode == "FIXACCT";
    const bool type = m_mode == "ACCOUNT";
    // The column indexes follow load's column list: 1 is Place, 3 is Type.
    grid()->setColumnHidden(1, !place);
    grid()->setColumnHidden(3, !type);
    int widthTwips = place ? 6850 : 5600;
    if (type) widthTwips += 1500;
    if (m_mode == "COMPANY") widthTwips = 7245;
    int extra = 0;
    if (place) {
        // A place longer than the design's column is shown whole; the dialog widens with it.
        const int design = grid()->columnWidth(1);
        grid()->resizeColumnToContents(1);
        const int wanted = grid()->columnWidth(1);
        // Example: a design width of 100 px whose contents need 130 leaves the column at 130 and
        // widens the dialog by 30. Contents needing 80 restore the column to 100.
        if (wanted <= design)
            grid()->setColumnWidth(1, design);
        else
            extra = wanted - design;
    }
    resize(lookupPixels(widthTwips) + extra, lookupPixels(5400));
    grid()->setFocus();
}

void FrmHelp::load() {
    std::vector<QSqlRecord> rows;
    try {
        rows = app::helpListRows(m_session.db(), m_session.login(), m_mode, m_type, m_year);
    } catch (const data::DbError&) {
        rows.clear();
    }
    setRows(std::move(rows), {{"Name", m_nameField, 4100},
                              {"Place", "City", 1250},
                              {"Code", m_codeField, 800},
                              {"Type", "Tr_Name", 1500}});
    // Called by hand so the balance label matches the row that is current after a reload.
    currentRowChanged(currentRow());
}

void FrmHelp::buildWelcomePanel() {
    auto* panel = new QFrame(this);
    panel->setObjectName("Frm_Welcome");
    panel->setFixedWidth(lookupPixels(1620));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 8, 4, 8);
    const QPixmap picture(m_session.folder().reportsDir() + "/welcome.dll");
    // A null pixmap, from a missing or unreadable file, leaves the panel with only the text lines.
    if (!picture.isNull()) {
        auto* image = new QLabel(panel);
        image->setObjectName("Img_Welcome");
        image->setPixmap(picture.scaledToWidth(lookupPixels(1620) - 10, Qt::SmoothTransformation));
        image->setAlignment(Qt::AlignCenter);
        layout->addWidget(image);
    }
    layout->addStretch(1);
    QFont big = font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.2);
    const char* names[] = {"Lbl_Welcome1", "Lbl_Welcome2", "Lbl_Welcome3"};
    const char* texts[] = {"Wel Come", "To", "Quillmere"};
    for (int i = 0; i < 3; ++i) {
        auto* line = new QLabel(texts[i], panel);
        line->setObjectName(names[i]);
        line->setFont(big);
        line->setAlignment(Qt::AlignCenter);
        line->setWordWrap(true);
        line->setStyleSheet("color: rgb(255, 174, 116);");
        layout->addWidget(line);
    }
    layout->addStretch(1);
    // Index 0 puts the panel to the left of the list.
    outerRow()->insertWidget(0, panel);
}

SearchSpec FrmHelp::searchSpec(int column) const {
    switch (column) {
        case 0:
            return {SearchSpec::Kind::PrefixOrAfter, m_nameField, {m_nameField}};
        case 1:
            // Place takes no typed search but still sorts by City.
            return {SearchSpec::Kind::None, "City", {"City"}};
        case 2:
            return {SearchSpec::Kind::NumberAtLeast, m_codeField, {m_codeField}};
        case 3:
            return {SearchSpec::Kind::Prefix, "Tr_Name", {"Tr_Name"}};
        default:
            return {};
    }
}

void FrmHelp::choose(int row) {
    m_result = HelpResult();
    m_result.Help_Text = model()->text(row, m_nameField);
    m_result.Help_Code = model()->value(row, m_codeField).toLongLong();
    m_result.row = model()->record(row);
    accept();
}

void FrmHelp::clearChoice() {
    // Everything is reset except endProgram, which deleteCurrentCompany sets just before
    // QDialog::reject.
    const bool endProgram = m_result.endProgram;
    m_result = HelpResult();
    m_result.endProgram = endProgram;
    m_quickAdd = false;
}

bool FrmHelp::keyClearsText(int key) const { return key == Qt::Key_Left || key == Qt::Key_Right; }

bool FrmHelp::extraKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_F2 && hasBalances()) {
        // A new account is the account master's: its menu right is needed, as for the
        // garden and grade quick-adds.
        QString refusal;
        // mayOpenWindow fills refusal with the message shown. The key counts as used whether or
        // not the right is granted.
        if (!app::mayOpenWindow(m_session.db(), m_session.login(), QStringLiteral("FrmAccth"),
                                QString(), &refusal)) {
            Messages::information(this, windowTitle(), refusal);
            return true;
        }
        // Without a registered hook F2 does nothing further. With one, the dialog accepts with an
        // empty result and m_quickAdd set, which showHelp reads through quickAddRequested.
        if (accountQuickAdd()) {
            m_result = HelpResult();
            m_quickAdd = true;
            accept();
        }
        return true;
    }
    if (event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier) &&
        m_mode == "COMPANY") {
        deleteCurrentCompany();
        return true;
    }
    return false;
}

void FrmHelp::currentRowChanged(int row) {
    if (!m_balance) return;
    m_balance->setText(balanceText());
    (void)row;
}

QString FrmHelp::balanceText() const {
    if (!m_balance) return QString();
    const int row = currentRow();
    if (row < 0) return QStringLiteral("0.00");
    // The text from shownBalance is regrouped, so "-1500.00" shows as "-1,500.00"; an empty text
    // stays empty.
    return groupedAmount(
        app::shownBalance(m_balances, model()->value(row, m_codeField).toLongLong()));
}

void FrmHelp::deleteCurrentCompany() {
    const int row = currentRow();
    if (row < 0 || rowCount() == 0) return;
    const int code = int(model()->value(row, m_codeField).toLongLong());
    app::LoginInfo& login = m_session.login();
    // A non-administrator gets no confirmation: deleteCompany is called directly and any message
    // it returns is shown as information. An administrator is asked first, with No as the default
    // button.
    if (!login.isAdministrator()) {
        const auto refusal = app::deleteCompany(m_session.db(), login, code);
        if (refusal) Messages::information(this, kDeleteTitle, refusal->message);
        return;
    }
    if (!Messages::question(this, kDeleteTitle, "Are You Sure To Delete This Company",
                            QMessageBox::No, QMessageBox::Critical))
        return;
    if (const auto error = app::deleteCompany(m_session.db(), login, code)) {
        Messages::critical(this, kDeleteTitle, error->message);
        return;
    }
    if (login.Co_Code == code) {
        // The company that was open is gone: nothing is open any more.
        login.Co_Code = 0;
        login.Co_Name.clear();
        login.Co_Year.clear();
        login.Co_Add1.clear();
        login.Co_Add2.clear();
        login.Op_Date = QDate();
        login.Cl_Date = QDate();
    }
    // The list is reloaded so the deleted company no longer appears.
    load();
    // With no company left, the caller receives a result whose only set field is endProgram.
    if (rowCount() == 0) {
        m_result = HelpResult();
        m_result.endProgram = true;
        QDialog::reject();
    }
}

HelpResult showHelp(QWidget* parent, app::Session& session, const QString& Help_Mode, int Help_Type,
                    const QString& companyYear, const QString& typed) {
    // A mode isHelpMode refuses returns an empty result without building the dialog.
    if (!app::isHelpMode(Help_Mode)) return {};
    FrmHelp dialog(session, Help_Mode, Help_Type, companyYear, parent);
    if (dialog.rowCount() == 0) {
        Messages::information(parent, dialog.windowTitle(), "No. Record Found In This List");
        return {};
    }
    dialog.startAt(typed);
    dialog.exec();
    // After F2 the dialog's own result is empty. The account the hook adds fills Help_Code and
    // Help_Text and sets Help_New, and a missing hook or an empty return gives an empty result.
    if (dialog.quickAddRequested()) {
        HelpResult result;
        if (const AccountQuickAdd quickAdd = accountQuickAdd()) {
            if (const auto account = quickAdd(parent, session)) {
                result.Help_Code = account->New_Ac_Code;
                result.Help_Text = account->New_Ac_Name;
                result.Help_New = true;
            }
        }
        return result;
    }
    return dialog.result();
}

}  // namespace quill::ui
