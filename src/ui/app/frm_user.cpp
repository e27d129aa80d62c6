/*
 * Runs a fixed-size form in two modes chosen through the form registry. In Create mode, a
 * three-step wizard on a QStackedWidget takes the user id, formal name and password, then
 * companies, then menu rights. Close on the Created page writes the new user through createUser.
 * In Change mode only the change page shows, with its own Save and Cancel, and save() changes the
 * signed-in user's password. Box checks run on Enter and on focus loss in eventFilter; m_checking
 * keeps the focus moves that checks make from starting new checks, and m_closing stops checks
 * while the form closes.
 */
#include "ui/app/frm_user.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/menu_catalogue.h"
#include "app/session.h"
#include "app/user_admin.h"
#include "data/refusal.h"
#include "ui/app/form_registry.h"
#include "ui/app/mdi_main.h"
#include "ui/app/rights_trees.h"
#include "ui/forms/focus_colour.h"
#include "ui/forms/messages.h"
#include "ui/masters/side_picture.h"

namespace quill::ui {

namespace {

// Twips to pixels, as in the other forms: px(8205) = 547 and px(5745) = 383 give the fixed size
// set below.
constexpr int px(int twips) { return (twips + 7) / 15; }
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

const QString kCaption = QStringLiteral("User Creation");
QString stepCaption(int step) {
    return QString("Quillmere Step %1 of 3 of User Creation").arg(step);
}

// These values are used as stack indexes, so their order must match the order in which the
// constructor adds pages: Step1 is 0 and Changed is 5.
enum Page { Step1, Companies, Menus, Created, Change, Changed };

// Typed letters become upper case.
class UpperCase : public QValidator {
  public:
    using QValidator::QValidator;
    // Returns Acceptable every time, so nothing is refused; typed or pasted text is stored in
    // upper case.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

QLineEdit* passwordBox(const QString& name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setEchoMode(QLineEdit::Password);
    box->setMaxLength(50);
    return box;
}

}  // namespace

Frm_User::Frm_User(app::Session& session, Mode mode, QWidget* parent)
    : QWidget(parent), m_session(session), m_mode(mode) {
    setObjectName("Frm_User");
    setWindowTitle(kCaption);
    setFixedSize(px(8205), px(5745));
    const QColor focus = focusColor();
    setStyleSheet(QString("QLineEdit:focus, QTreeWidget:focus { background-color: rgb(%1, %2, "
                          "%3); }")
                      .arg(focus.red())
                      .arg(focus.green())
                      .arg(focus.blue()));

    auto* picture = new SidePicture(session.folder().reportsDir() + "/Pid.dll", "User", this);
    picture->setObjectName("Image1");
    picture->setFixedWidth(px(2400));

    m_title = new QLabel(kCaption, this);
    m_title->setObjectName("lblTitle");
    QFont big = m_title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    m_title->setFont(big);

    m_pages = new QStackedWidget(this);
    m_pages->addWidget(buildStep1());
    // buildTreePage sets m_companies and m_menus through its reference argument, so both trees
    // exist before they are filled below.
    m_pages->addWidget(buildTreePage(m_companies, "Tv_comp", "Please Select Company Name"));
    m_pages->addWidget(buildTreePage(m_menus, "Tv", "Select Menu Rights"));
    m_pages->addWidget(
        buildFinishPage("Fra_Finish", {"Congratulations", "User Created ", "Sucessfully"}));
    m_pages->addWidget(buildChangePage());
    m_pages->addWidget(buildFinishPage(
        "Fra_Changed", {"Password Changed Sucessfully", "It Is Afected From Next Logoin"}));

    auto button = [this](const QString& name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    m_back = button("Cmd_Back", "&Back");
    m_next = button("Cmd_Next", "&Next");
    m_cancel = button("Cmd_Cancel", "&Cancel");
    m_all = button("Cmd_Select", "&All");
    connect(m_back, &QPushButton::clicked, this, &Frm_User::back);
    connect(m_next, &QPushButton::clicked, this, &Frm_User::next);
    connect(m_cancel, &QPushButton::clicked, this, &Frm_User::closeForm);
    connect(m_all, &QPushButton::clicked, this, &Frm_User::selectAll);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_all);
    buttons->addStretch(1);
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    buttons->addWidget(m_cancel);

    auto* right = new QVBoxLayout;
    right->addWidget(m_title);
    right->addWidget(m_pages, 1);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(picture);
    layout->addLayout(right, 1);

    // The company tree is filled in both modes; the menu tree only in Create mode.
    fillCompanyTree(m_companies, session.db());
    if (m_mode == Mode::Create) {
        fillMenuTree(m_menus, session.db());
        showStep(Step1);
        m_user->setFocus();
    } else {
        setWindowTitle("Change Password");
        m_title->setText("Change Password For User " + session.login().Usr_Name);
        // Change mode uses the Save and Cancel buttons on its own page in place of the wizard
        // buttons.
        for (QPushButton* b : {m_back, m_next, m_cancel, m_all}) b->hide();
        m_pages->setCurrentIndex(Change);
        m_oldPass->setFocus();
    }
}

QWidget* Frm_User::buildStep1() {
    auto* page = new QWidget(this);
    auto* names = new QGroupBox("Please provide Username and formal name", page);
    names->setObjectName("Fra_User");
    m_user = new QLineEdit(names);
    m_user->setObjectName("TxtUser");
    m_user->setMaxLength(50);
    m_userName = new QLineEdit(names);
    m_userName->setObjectName("TxtUserName");
    m_userName->setMaxLength(50);
    // Refuses slashes and digits anywhere in the formal name.
    m_userName->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[^/0-9]*"), m_userName));
    auto* namesForm = new QFormLayout(names);
    namesForm->addRow("User ID", m_user);
    namesForm->addRow("Formal Name", m_userName);

    auto* passwords = new QGroupBox("Please Provide Password", page);
    passwords->setObjectName("Fra_Password");
    m_password = passwordBox("TxtPassword", passwords);
    m_confirm = passwordBox("TxtConpsph", passwords);
    m_password->setValidator(new UpperCase(m_password));
    m_confirm->setValidator(new UpperCase(m_confirm));
    auto* passwordForm = new QFormLayout(passwords);
    passwordForm->addRow("Password", m_password);
    passwordForm->addRow("Confirm Password", m_confirm);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(names);
    layout->addWidget(passwords);
    layout->addStretch(1);
    for (QLineEdit* box : {m_user, m_userName, m_password, m_confirm})
        box->installEventFilter(this);
    return page;
}

QWidget* Frm_User::buildTreePage(QTreeWidget*& tree, const QString& name, const QString& frame) {
    auto* box = new QGroupBox(frame, this);
    box->setObjectName("Fra_" + name);
    tree = new QTreeWidget(box);
    tree->setObjectName(name);
    tree->setHeaderHidden(true);
    // Enter in either tree is caught by eventFilter and moves focus to Next.
    tree->installEventFilter(this);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(tree);
    return box;
}

QWidget* Frm_User::buildFinishPage(const QString& name, const QStringList& lines) {
    auto* page = new QWidget(this);
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    auto* picture = new QLabel(page);
    picture->setObjectName(name + "_Picture");
    picture->setAlignment(Qt::AlignCenter);
    const QPixmap congrat(m_session.folder().reportsDir() + "/Congrat.dll");
    // Without a loadable Congrat.dll the picture label stays empty. Otherwise the picture is
    // scaled to fit within 333 x 133 pixels.
    if (!congrat.isNull())
        picture->setPixmap(
            congrat.scaled(px(5000), px(2000), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    layout->addStretch(1);
    layout->addWidget(picture);
    QFont font = this->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.5);
    int i = 0;
    for (const QString& text : lines) {
        auto* label = new QLabel(text, page);
        // Labels are numbered from 1 in list order, e.g. Fra_Finish_Line1 for the first line.
        label->setObjectName(QString("%1_Line%2").arg(name).arg(++i));
        label->setAlignment(Qt::AlignCenter);
        label->setFont(font);
        layout->addWidget(label);
    }
    layout->addStretch(1);
    return page;
}

QWidget* Frm_User::buildChangePage() {
    auto* box = new QGroupBox("Please Enter Your Password", this);
    box->setObjectName("Fra_Change");
    m_oldPass = passwordBox("Txt_OldPass", box);
    m_newPass = passwordBox("Txt_NewPass", box);
    m_confPass = passwordBox("Txt_ConfPass", box);
    auto* form = new QFormLayout;
    form->addRow("Enter Your Old Password", m_oldPass);
    form->addRow("Enter New Password", m_newPass);
    form->addRow("Confirm New Password", m_confPass);
    m_save = new QPushButton("&Save", box);
    m_save->setObjectName("Cmd_Save");
    m_cnl = new QPushButton("&Cancel", box);
    m_cnl->setObjectName("Cmd_Cnl");
    for (QPushButton* b : {m_save, m_cnl}) b->setAutoDefault(false);
    connect(m_save, &QPushButton::clicked, this, &Frm_User::save);
    connect(m_cnl, &QPushButton::clicked, this, &Frm_User::closeForm);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_cnl);
    auto* layout = new QVBoxLayout(box);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addLayout(buttons);
    for (QLineEdit* b : {m_oldPass, m_newPass, m_confPass}) b->installEventFilter(this);
    return box;
}

int Frm_User::page() const { return m_pages->currentIndex(); }

void Frm_User::showStep(int step) {
    m_pages->setCurrentIndex(step);
    // Back works only between the tree steps, and All applies only to the trees.
    m_back->setEnabled(step == Companies || step == Menus);
    m_all->setVisible(step == Companies || step == Menus);
    m_next->setText(step == Menus ? "&Finish" : "&Next");
    // The Created page is the last page: only Close remains, and pressing it runs writeUser
    // through next().
    if (step == Created) {
        m_next->setText("Close");
        m_back->hide();
        m_cancel->hide();
        m_all->hide();
        m_next->setFocus();
    }
}

void Frm_User::next() {
    const int step = page();
    // The user record is written only here, when Close is pressed on the Created page, not when
    // Finish first shows that page.
    if (step == Created) {
        writeUser();
        return;
    }
    // An empty user id sends any step back to the first page.
    if (m_user->text().isEmpty()) {
        Messages::plain(this, windowTitle(), "User Not Blank");
        m_pages->setCurrentIndex(Step1);
        showStep(Step1);
        m_user->setFocus();
        return;
    }
    if (step == Step1) {
        // The comparison is repeated here, so a mismatch never reaches the finish page.
        if (!checkConfirmation()) return;
        // Checked again here because the focus-loss check is skipped in some cases, e.g. when the
        // box loses focus to a window switch.
        if (app::userExists(m_session.db(), m_user->text())) {
            Messages::critical(this, windowTitle(), "Duplicate User Name");
            m_user->setFocus();
            return;
        }
        setWindowTitle(stepCaption(2));
        showStep(Companies);
        m_companies->setFocus();
        // Makes the first company current when nothing is, so keyboard use has a starting item.
        if (!m_companies->currentItem() && m_companies->topLevelItemCount() > 0)
            m_companies->setCurrentItem(m_companies->topLevelItem(0));
    } else if (step == Companies) {
        setWindowTitle(stepCaption(3));
        showStep(Menus);
        m_menus->setFocus();
        if (!m_menus->currentItem() && m_menus->topLevelItemCount() > 0)
            m_menus->setCurrentItem(m_menus->topLevelItem(0));
    } else if (step == Menus) {
        showStep(Created);
    }
}

void Frm_User::back() {
    // Back from any other page does nothing.
    if (page() == Companies) {
        setWindowTitle(stepCaption(1));
        showStep(Step1);
        m_user->setFocus();
    } else if (page() == Menus) {
        setWindowTitle(stepCaption(2));
        showStep(Companies);
        m_companies->setFocus();
    }
}

void Frm_User::selectAll() {
    // Ticks every node of the tree on the current step only.
    if (page() == Companies) tickAll(m_companies, true);
    if (page() == Menus) tickAll(m_menus, true);
    m_next->setFocus();
}

bool Frm_User::checkConfirmation() {
    // On a mismatch only the confirmation box is cleared; the password stays.
    if (m_confirm->text() == m_password->text()) return true;
    Messages::information(this, windowTitle(), "Invalid password, try again!");
    m_confirm->clear();
    m_confirm->setFocus();
    return false;
}

// Returns whether focus may leave box. Boxes without a rule always pass.
bool Frm_User::checkLeaving(QLineEdit* box) {
    if (box == m_user) {
        if (m_user->text().isEmpty()) {
            Messages::information(this, windowTitle(), "Please Enter User Login Name");
            return false;
        }
        if (app::userExists(m_session.db(), m_user->text())) {
            Messages::critical(this, windowTitle(), "Duplicate User Name");
            return false;
        }
    } else if (box == m_confirm) {
        if (!checkConfirmation()) return false;
    } else if (box == m_oldPass) {
        switch (app::checkOldPassword(m_session.db(), m_session.login().Uid, m_oldPass->text())) {
            case app::PasswordCheck::NoSingleUser:
                Messages::critical(this, windowTitle(), "Some Problem In User Master ");
                // Shows the error but still lets focus leave; save() reports the same case and
                // then stops.
                return true;
            case app::PasswordCheck::Incorrect:
                Messages::critical(this, windowTitle(), "Password is Incorrect");
                return false;
            case app::PasswordCheck::Ok:
                break;
        }
    } else if (box == m_confPass) {
        if (m_confPass->text() != m_newPass->text()) {
            Messages::critical(this, windowTitle(), "Password D'nt Match");
            return false;
        }
    }
    return true;
}

void Frm_User::save() {
    QLineEdit* focusBox = nullptr;
    try {
        // All three texts are passed again, so Save acts on changePassword's result whatever the
        // earlier focus checks showed.
        switch (app::changePassword(m_session.db(), m_session.login().Uid, m_oldPass->text(),
                                    m_newPass->text(), m_confPass->text())) {
            case app::PasswordChange::NoSingleUser:
                Messages::critical(this, windowTitle(), "Some Problem In User Master ");
                return;
            case app::PasswordChange::OldIncorrect:
                Messages::critical(this, windowTitle(), "Old Password is Incorrect");
                focusBox = m_oldPass;
                break;
            case app::PasswordChange::Mismatch:
                Messages::critical(this, windowTitle(), "Password D'nt Match");
                focusBox = m_confPass;
                break;
            case app::PasswordChange::Stored:
                break;
        }
    } catch (const data::DbError& e) {
        Messages::critical(this, windowTitle(), e.nativeCode() + " : " + e.message());
        return;
    }
    if (focusBox) {
        // Set while moving focus, so the FocusOut of the box being left runs no check and shows no
        // message.
        m_checking = true;
        focusBox->setFocus();
        focusBox->selectAll();
        m_checking = false;
        return;
    }
    m_pages->setCurrentIndex(Changed);
    m_save->hide();
    m_cnl->setText("Close");
    // The change page holds the button; the finish page takes its place.
    m_cnl->setParent(m_pages->widget(Changed));
    m_pages->widget(Changed)->layout()->addWidget(m_cnl);
    m_cnl->show();
    m_cnl->setFocus();
    emit passwordChanged();
}

void Frm_User::writeUser() {
    app::NewUser user;
    user.usr = m_user->text();
    user.usrName = m_userName->text();
    user.password = m_password->text();
    user.companies = tickedCompanies(m_companies);
    user.menuIds = tickedKeys(m_menus);
    try {
        m_createdUid = app::createUser(m_session.db(), user);
    } catch (const data::Refused& r) {
        Messages::critical(this, windowTitle(), r.refusal.message);
        return;
    } catch (const data::DbError& e) {
        Messages::critical(this, windowTitle(), e.nativeCode() + " : " + e.message());
        return;
    }
    emit userCreated(m_createdUid);
    closeForm();
}

void Frm_User::closeForm() {
    // Set first, so the focus losses that happen while the form closes run no checks.
    m_closing = true;
    // Inside the main window the form sits in an MDI frame, and the frame is closed in place of
    // the widget.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

void Frm_User::closeEvent(QCloseEvent* event) {
    m_closing = true;
    QWidget::closeEvent(event);
    // Queued so dropMainMenuOpen runs after the close has finished. The lambda captures nothing
    // from the form.
    QTimer::singleShot(0, [] { dropMainMenuOpen("M5"); });
}

bool Frm_User::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* tree = qobject_cast<QTreeWidget*>(watched);
        // Enter in a tree only moves focus to Next; it never advances the wizard by itself.
        if (tree && isEnter(key)) {
            m_next->setFocus();
            return true;
        }
        auto* box = qobject_cast<QLineEdit*>(watched);
        // Escape closes the form only from the three change-page boxes.
        if (box && key == Qt::Key_Escape &&
            (box == m_oldPass || box == m_newPass || box == m_confPass)) {
            closeForm();
            return true;
        }
        if (box && isEnter(key)) {
            if (box == m_confirm || box == m_confPass) {
                // The last box of its frame: the check decides where the focus goes.
                m_checking = true;
                const bool ok = checkLeaving(box);
                // A non-blank matching confirmation goes on to Next (Save).
                if (ok && box == m_confirm && !box->text().isEmpty()) m_next->setFocus();
                if (ok && box == m_confPass) m_save->setFocus();
                // A failed check selects the text so retyping replaces it. Focus stays in the box
                // because Enter was consumed.
                if (!ok) box->selectAll();
                m_checking = false;
                return true;
            }
            // In other boxes Enter acts like Tab. Leaving m_user or m_oldPass this way runs their
            // focus-loss check below.
            focusNextChild();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && !m_checking && !m_closing) {
        auto* box = qobject_cast<QLineEdit*>(watched);
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Window switches and popups do not count as leaving the box and are not checked.
        if (!box || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        // Only these four boxes have a check on leaving.
        if (box != m_user && box != m_confirm && box != m_oldPass && box != m_confPass)
            return false;
        // Leaving for Cancel or Back checks nothing.
        QWidget* to = QApplication::focusWidget();
        // A hidden box means its page was switched away, so it is not checked either.
        if (to == m_cancel || to == m_cnl || to == m_back || !box->isVisible()) return false;
        m_checking = true;
        const bool ok = checkLeaving(box);
        m_checking = false;
        if (!ok) {
            // The refocus is queued because the focus change is still in progress. Using box as
            // the context drops the call if the box is destroyed first. m_checking keeps the
            // refocus from checking the box it takes focus from.
            QTimer::singleShot(0, box, [this, box] {
                m_checking = true;
                box->setFocus();
                box->selectAll();
                m_checking = false;
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}

namespace {
// Registers the form during static initialisation. A request with mode kChgPwdChange opens Change
// mode; any other mode opens Create.
const bool registered = registerForm(
    "Frm_User", [](app::Session& session, const FormRequest& request, QWidget* parent) {
        return new Frm_User(
            session,
            request.mode == app::kChgPwdChange ? Frm_User::Mode::Change : Frm_User::Mode::Create,
            parent);
    });
}  // namespace

}  // namespace quill::ui
