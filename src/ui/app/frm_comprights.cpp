/*
 * Lets a user's company and menu rights be set: a user is picked in an editable combo, then
 * companies and menu entries are ticked in two trees and saved. The constructor builds the
 * widgets, fills both trees once and calls idle(), which enables only the user combo.
 * chooseUser(), run on Enter, Tab or leaving the combo, loads that user's saved rights into the
 * trees and unlocks editing. Grant saves the ticks and returns to idle; Grant All and Revoke All
 * first tick or untick everything. m_unticking stays set while code changes ticks, so
 * itemChanged() does not cascade.
 */
#include "ui/app/frm_comprights.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/session.h"
#include "app/user_admin.h"
#include "ui/app/form_registry.h"
#include "ui/app/mdi_main.h"
#include "ui/app/rights_trees.h"
#include "ui/forms/busy_cursor.h"
#include "ui/forms/focus_colour.h"
#include "ui/forms/messages.h"
#include "ui/masters/side_picture.h"

namespace quill::ui {

namespace {
// Converts twips to pixels at 15 per pixel, adding 7 to round to nearest; e.g. 10245 gives 10252 /
// 15 = 683 and 6390 gives 6397 / 15 = 426.
constexpr int px(int twips) { return (twips + 7) / 15; }
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }
}  // namespace

frmComprights::frmComprights(app::Session& session, QWidget* parent)
    : QWidget(parent), m_session(session) {
    setObjectName("frmComprights");
    setWindowTitle("Menu Rights");
    setFixedSize(px(10245), px(6390));
    const QColor focus = focusColor();
    // The focused combo, tree or button is painted in the shared focus colour.
    setStyleSheet(QString("QComboBox:focus, QTreeWidget:focus, QPushButton:focus { "
                          "background-color: rgb(%1, %2, %3); }")
                      .arg(focus.red())
                      .arg(focus.green())
                      .arg(focus.blue()));

    auto* userFrame = new QGroupBox("Select User", this);
    userFrame->setObjectName("Fra_User");
    auto* picture =
        new SidePicture(session.folder().reportsDir() + "/Security.dll", "Security", userFrame);
    picture->setObjectName("Image1");
    picture->setMinimumHeight(px(1800));
    m_user = new QComboBox(userFrame);
    m_user->setObjectName("Dc_usrid");
    // Typed text is matched against existing users and never added as a new item.
    m_user->setEditable(true);
    m_user->setInsertPolicy(QComboBox::NoInsert);
    m_user->installEventFilter(this);
    // Key and focus events also reach the combo's line edit, so both are filtered.
    m_user->lineEdit()->installEventFilter(this);
    m_name = new QLabel(userFrame);
    m_name->setObjectName("Labusr_Name");
    auto* userLayout = new QVBoxLayout(userFrame);
    userLayout->addWidget(picture, 1);
    userLayout->addWidget(new QLabel("User Id", userFrame));
    userLayout->addWidget(m_user);
    userLayout->addWidget(new QLabel("Name", userFrame));
    userLayout->addWidget(m_name);

    auto tree = [this](QTreeWidget*& t, const QString& name, const QString& frame) {
        auto* box = new QGroupBox(frame, this);
        box->setObjectName("Fra_" + name);
        t = new QTreeWidget(box);
        t->setObjectName(name);
        t->setHeaderHidden(true);
        t->installEventFilter(this);
        auto* l = new QVBoxLayout(box);
        l->addWidget(t);
        return box;
    };
    QWidget* companyFrame = tree(m_companies, "Tv_comp", "Select Company");
    QWidget* menuFrame = tree(m_menus, "Tv", "Select Menu Rights");
    // Only the menu tree reacts to unticking; the company tree has no cascade.
    connect(m_menus, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item) { itemChanged(item); });

    auto button = [this](const QString& name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    m_revokeAll = button("CmdRevAll", "Revoke All");
    m_grant = button("CmdGrant", "Grant");
    m_grantAll = button("CmdGall", "Grant All");
    m_cancel = button("Cmd_Cancel", "Ca&ncel");
    m_exit = button("CmdExit", "E&xit");
    connect(m_revokeAll, &QPushButton::clicked, this, &frmComprights::revokeAll);
    connect(m_grant, &QPushButton::clicked, this, &frmComprights::grant);
    connect(m_grantAll, &QPushButton::clicked, this, &frmComprights::grantAll);
    connect(m_cancel, &QPushButton::clicked, this, &frmComprights::cancel);
    // Exit closes the enclosing MDI sub-window when hosted in one, otherwise the widget itself.
    connect(m_exit, &QPushButton::clicked, this, [this] {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
            frame->close();
        else
            close();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {m_revokeAll, m_grant, m_grantAll, m_cancel, m_exit})
        buttons->addWidget(b);
    auto* trees = new QHBoxLayout;
    trees->addWidget(userFrame, 2);
    trees->addWidget(companyFrame, 3);
    trees->addWidget(menuFrame, 4);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(trees, 1);
    layout->addLayout(buttons);

    fillCompanyTree(m_companies, session.db());
    fillMenuTree(m_menus, session.db());
    idle();
}

// Signals are blocked while the list is rebuilt; each item shows usr and carries uid as data, and
// nothing is left selected or typed.
void frmComprights::refreshUsers() {
    m_user->blockSignals(true);
    m_user->clear();
    for (const app::UserRecord& u : app::listUsers(m_session.db())) m_user->addItem(u.usr, u.uid);
    m_user->setCurrentIndex(-1);
    m_user->clearEditText();
    m_user->blockSignals(false);
}

// m_uid of 0 means no user is chosen; the event filter, showEvent and changeEvent all test it.
void frmComprights::idle() {
    m_uid = 0;
    refreshUsers();
    m_user->setEnabled(true);
    m_name->clear();
    for (QPushButton* b : {m_revokeAll, m_grant, m_grantAll}) b->setEnabled(false);
    // Guarded so the bulk untick does not run the cascade in itemChanged() for each node.
    m_unticking = true;
    tickAll(m_companies, false);
    tickAll(m_menus, false);
    m_unticking = false;
    m_companies->expandAll();
    m_menus->expandAll();
    m_companies->setEnabled(false);
    m_menus->setEnabled(false);
}

void frmComprights::chooseUser() {
    // m_choosing blocks re-entry from the deferred focus-out call while the message box is open.
    if (m_uid != 0 || m_choosing) return;
    const QString typed = m_user->currentText();
    if (typed.isEmpty()) {
        m_choosing = true;
        Messages::plain(this, windowTitle(), "Select User");
        m_choosing = false;
        m_user->setFocus();
        return;
    }
    const app::UserRecord* chosen = nullptr;
    const auto users = app::listUsers(m_session.db());
    // Matching is exact on the user id text; with duplicates the last match wins, and unknown text
    // returns silently with the combo still enabled.
    for (const app::UserRecord& u : users)
        if (u.usr == typed) chosen = &u;
    if (!chosen) return;
    m_uid = chosen->uid;
    m_name->setText(chosen->usrName);

    const app::UserRights rights = app::loadRights(m_session.db(), m_uid);
    m_unticking = true;
    // A company node's key minus its first character is read as an int company id; a key that does
    // not parse gives 0.
    for (QTreeWidgetItem* item : treeNodes(m_companies))
        item->setCheckState(0, rights.companies.contains(nodeKey(item).mid(1).toInt())
                                   ? Qt::Checked
                                   : Qt::Unchecked);
    for (QTreeWidgetItem* item : treeNodes(m_menus))
        item->setCheckState(0,
                            rights.menuIds.contains(nodeKey(item)) ? Qt::Checked : Qt::Unchecked);
    m_unticking = false;
    // Without the Masters menu none of its entries counts.
    if (QTreeWidgetItem* first = m_menus->topLevelItem(0);
        first && first->checkState(0) != Qt::Checked)
        itemChanged(first);

    m_user->setEnabled(false);
    m_companies->setEnabled(true);
    m_menus->setEnabled(true);
    for (QPushButton* b : {m_revokeAll, m_grant, m_grantAll}) b->setEnabled(true);
    m_companies->setFocus();
    // Gives the company tree a current item so keyboard navigation starts at the first company.
    if (!m_companies->currentItem() && m_companies->topLevelItemCount() > 0)
        m_companies->setCurrentItem(m_companies->topLevelItem(0));
}

void frmComprights::itemChanged(QTreeWidgetItem* item) {
    // Only unticks made outside code trigger the cascade; ticking a node never changes its
    // children.
    if (m_unticking || item->checkState(0) != Qt::Unchecked) return;
    m_unticking = true;
    const QString key = nodeKey(item);
    // Every node whose key starts with this key is unticked, this node included; e.g. unticking
    // "01" also clears "0101" and "0102".
    for (QTreeWidgetItem* other : treeNodes(m_menus))
        if (nodeKey(other).startsWith(key) && nodeKey(other).size() >= key.size())
            other->setCheckState(0, Qt::Unchecked);
    m_unticking = false;
}

void frmComprights::grant() {
    if (m_uid == 0) return;
    {
        // The cursor lives in this block so it is restored before idle() runs.
        BusyCursor wait;
        try {
            app::saveRights(m_session.db(), m_uid, tickedCompanies(m_companies),
                            tickedKeys(m_menus));
        } catch (const data::DbError& e) {
            // The cursor is restored before the error box; returning here keeps the user and ticks
            // on screen.
            wait.restore();
            Messages::critical(this, windowTitle(), e.nativeCode() + " : " + e.message());
            return;
        }
    }
    idle();
    m_user->setFocus();
}

// Ticks are set without cascading, then grant() saves them and returns the form to idle.
void frmComprights::grantAll() {
    m_unticking = true;
    tickAll(m_companies, true);
    tickAll(m_menus, true);
    m_unticking = false;
    grant();
}

void frmComprights::revokeAll() {
    m_unticking = true;
    tickAll(m_companies, false);
    tickAll(m_menus, false);
    m_unticking = false;
    grant();
}

void frmComprights::cancel() {
    idle();
    m_user->setFocus();
}

bool frmComprights::eventFilter(QObject* watched, QEvent* event) {
    // Only events from the combo or its line edit are acted on.
    const bool combo = watched == m_user || watched == m_user->lineEdit();
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter or Tab is consumed and chooses the typed user instead of moving focus.
        if (combo && (isEnter(key) || key == Qt::Key_Tab)) {
            chooseUser();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && combo && m_uid == 0 && !m_choosing) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        QWidget* to = QApplication::focusWidget();
        const bool toSelf = to == m_user || to == m_user->lineEdit();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !toSelf &&
            to != m_cancel && to != m_exit && m_user->isVisible())
            QTimer::singleShot(0, this, [this] { chooseUser(); });
    }
    return QWidget::eventFilter(watched, event);
}

void frmComprights::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Each showing with no user chosen reloads the user list and puts focus on the combo.
    if (m_uid == 0) {
        refreshUsers();
        m_user->setFocus();
    }
}

void frmComprights::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Reactivating the window reloads the list too, except while the choose-user message is open.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_uid == 0 && !m_choosing)
        refreshUsers();
}

void frmComprights::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Deferred to the event loop so it runs after the close completes.
    QTimer::singleShot(0, [] { dropMainMenuOpen("M5"); });
}

namespace {
// Registers the form by name at static initialisation; the request argument is ignored.
const bool registered =
    registerForm("frmComprights", [](app::Session& session, const FormRequest&, QWidget* parent) {
        return new frmComprights(session, parent);
    });
}  // namespace

}  // namespace quill::ui
