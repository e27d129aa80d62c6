/*
 * Base widget for record entry forms. It builds the standard named buttons and scroll bar,
 * switches controls between entry and viewing, clears fields, and filters keys for the controls
 * inside its window. The constructor installs the form as an application-wide event filter, so
 * eventFilter sees each key press first and passes keys aimed at its own controls to handleKey.
 * handleKey applies function keys, Esc, page navigation, Enter as Tab, digit-only boxes and
 * upper-casing in that order. Buttons are found again by object name, so buttonName,
 * navigationNames and createButton must agree. Function keys play stored key strings through
 * deliverKey, with m_playing counting the nesting.
 */
#include "ui/forms/record_form.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>

#include "app/function_keys.h"
#include "app/session.h"
#include "data/database.h"
#include "data/text_rules.h"
#include "ui/forms/grid_editor.h"
#include "ui/forms/messages.h"

namespace quill::ui {

QString positionText(int position, int count) {
    return QStringLiteral("Record %1 of %2").arg(position).arg(count);
}

// The new record is counted one past the existing ones. Example: count 7 gives "Record 8(New) of
// 7".
QString newPositionText(int count) {
    return QStringLiteral("Record %1(New) of %2").arg(count + 1).arg(count);
}

// Foreign-key refusals get the caller's wording; any other error shows the database's own message.
QString refusalText(const data::DbError& error, const QString& foreignKeyText) {
    if (error.kind() == data::DbError::Kind::ForeignKey) return foreignKeyText;
    return error.message();
}

// With no form, the box has an empty title and no parent.
void showRefusal(QWidget* form, const data::DbError& error, const QString& foreignKeyText) {
    Messages::warning(form, form ? form->window()->windowTitle() : QString(),
                      refusalText(error, foreignKeyText));
}

namespace {

// The focused control is painted in the focus colour. Grids keep their own look.
const char* const kFocusStyle =
    "QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QAbstractSpinBox:focus,"
    " QComboBox:focus, QPushButton:focus { background-color: rgb(187, 175, 243); }";

// A widget that is a part of another control (the line edit of a date box or list).
bool isPart(const QWidget* w) {
    const QWidget* p = w->parentWidget();
    return p && (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p));
}

bool isTextBox(const QWidget* w) {
    // A line edit inside a spin box or combo box counts as part of that control, not as a text
    // box.
    if (qobject_cast<const QLineEdit*>(w)) return !isPart(w);
    return qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

bool isFlexGrid(const QWidget* w) { return qobject_cast<const QTableWidget*>(w) != nullptr; }

// A bound grid or list of the window's own (not a grid's header, not a list's popup).
bool isDataGrid(const QWidget* w) {
    // QTableWidget is excluded here because it counts as an entry control. The loop rejects views
    // nested inside another view or inside a combo box.
    if (!qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QHeaderView*>(w) ||
        isFlexGrid(w))
        return false;
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QComboBox*>(p))
            return false;
    return true;
}

// The kinds AddMode enables and ViewMode disables.
bool isEntryControl(const QWidget* w) {
    return isTextBox(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QPushButton*>(w) || qobject_cast<const QDateTimeEdit*>(w) ||
           isFlexGrid(w) || qobject_cast<const QRadioButton*>(w);
}

const QStringList& navigationNames() {
    // Matched by object name. Save and Cancel are not listed, so as push buttons they are enabled
    // by AddMode and disabled by ViewMode.
    static const QStringList names{"Cmd_Add",      "Cmd_Change", "Cmd_Exit", "Cmd_First",
                                   "Cmd_Previous", "Cmd_Last",   "Cmd_Next", "Cmd_Delete",
                                   "Cmd_Find",     "Hsc_Scan"};
    return names;
}

bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

// Drops the keypad flag so number-pad keys compare equal to the main keys.
Qt::KeyboardModifiers plainMods(Qt::KeyboardModifiers m) { return m & ~Qt::KeypadModifier; }

}  // namespace

RecordForm::RecordForm(app::Session* session, QWidget* parent)
    : QWidget(parent), m_session(session) {
    setStyleSheet(QString::fromLatin1(kFocusStyle));
    // Filtering the whole application lets the form see key presses before the focused control
    // does. eventFilter narrows them to this window's controls.
    qApp->installEventFilter(this);
}

RecordForm::~RecordForm() = default;

void RecordForm::setMode(const QString& mode) {
    // Setting the same mode again emits nothing and leaves the grids alone. Every GridEditor child
    // is told whether the new mode is kView.
    if (m_mode == mode) return;
    m_mode = mode;
    for (GridEditor* grid : findChildren<GridEditor*>()) grid->setViewMode(mode == kView);
    emit modeChanged(mode);
}

QString RecordForm::buttonName(StandardButton which) {
    switch (which) {
        case StandardButton::Add:
            return QStringLiteral("Cmd_Add");
        case StandardButton::Change:
            return QStringLiteral("Cmd_Change");
        case StandardButton::Delete:
            return QStringLiteral("Cmd_Delete");
        case StandardButton::Save:
            return QStringLiteral("Cmd_Save");
        case StandardButton::Cancel:
            return QStringLiteral("Cmd_Cancel");
        case StandardButton::Find:
            return QStringLiteral("Cmd_Find");
        case StandardButton::Exit:
            return QStringLiteral("Cmd_Exit");
        case StandardButton::First:
            return QStringLiteral("Cmd_First");
        case StandardButton::Previous:
            return QStringLiteral("Cmd_Previous");
        case StandardButton::Next:
            return QStringLiteral("Cmd_Next");
        case StandardButton::Last:
            return QStringLiteral("Cmd_Last");
    }
    // Reached only for a value outside the listed cases.
    return QString();
}

QString RecordForm::buttonCaption(StandardButton which) {
    switch (which) {
        case StandardButton::Add:
            return QStringLiteral("&Add");
        case StandardButton::Change:
            return QStringLiteral("Chan&ge");
        case StandardButton::Delete:
            return QStringLiteral("&Delete");
        case StandardButton::Save:
            return QStringLiteral("&Save");
        case StandardButton::Cancel:
            return QStringLiteral("&Cancel");
        case StandardButton::Find:
            return QStringLiteral("F&ind");
        case StandardButton::Exit:
            return QStringLiteral("E&xit");
        case StandardButton::First:
            return QStringLiteral("&First");
        case StandardButton::Previous:
            return QStringLiteral("&Previous");
        case StandardButton::Next:
            return QStringLiteral("&Next");
        case StandardButton::Last:
            return QStringLiteral("&Last");
    }
    return QString();
}

QPushButton* RecordForm::createButton(StandardButton which, QWidget* parent) {
    auto* b = new QPushButton(buttonCaption(which), parent ? parent : this);
    b->setObjectName(buttonName(which));
    // Keeps the button from becoming auto-default on focus. Enter on a focused button is clicked
    // by handleKey instead.
    b->setAutoDefault(false);
    // Exit closes the form only while m_exitCloses is set; otherwise its click is left to other
    // connections.
    if (which == StandardButton::Exit)
        connect(b, &QPushButton::clicked, this, [this] {
            if (m_exitCloses) exitForm();
        });
    return b;
}

QScrollBar* RecordForm::createScrollBar(QWidget* parent) {
    auto* s = new QScrollBar(Qt::Horizontal, parent ? parent : this);
    s->setObjectName(QStringLiteral("Hsc_Scan"));
    return s;
}

QPushButton* RecordForm::button(StandardButton which) const {
    return findChild<QPushButton*>(buttonName(which));
}

QScrollBar* RecordForm::scrollBar() const {
    return findChild<QScrollBar*>(QStringLiteral("Hsc_Scan"));
}

// Inside an MDI area the frame is closed, so the subwindow goes away together with the form.
void RecordForm::exitForm() {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

// The order matters. Entry controls are enabled first, then named navigation buttons and bound
// grids are disabled, so a navigation push button enabled by the first pass ends up disabled. The
// name pass does not check the window.
void RecordForm::AddMode() {
    const QList<QWidget*> all = findChildren<QWidget*>();
    for (QWidget* w : all)
        if (w->window() == window() && isEntryControl(w)) w->setEnabled(true);
    for (QWidget* w : all)
        if (navigationNames().contains(w->objectName())) w->setEnabled(false);
    for (QWidget* w : all)
        if (w->window() == window() && isDataGrid(w)) w->setEnabled(false);
}

void RecordForm::ViewMode() {
    const QList<QWidget*> all = findChildren<QWidget*>();
    for (QWidget* w : all)
        if (w->window() == window() && isEntryControl(w)) w->setEnabled(false);
    for (QWidget* w : all)
        if (navigationNames().contains(w->objectName())) w->setEnabled(true);
    for (QWidget* w : all)
        if (w->window() == window() && isDataGrid(w)) w->setEnabled(true);
    // ViewMode may have disabled the focused control, so focus is moved to Add or Exit.
    settleFocus();
}

// Only the first show places focus.
void RecordForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_shownOnce) return;
    m_shownOnce = true;
    // The zero timer waits until showing has finished and Qt has given out focus. Enabled focus
    // already inside the form is kept; otherwise Add and then Exit are tried.
    QTimer::singleShot(0, this, [this] {
        QWidget* f = QApplication::focusWidget();
        if (f && isAncestorOf(f) && f->isEnabled()) return;
        for (StandardButton b : {StandardButton::Add, StandardButton::Exit}) {
            QPushButton* p = button(b);
            if (p && p->isEnabled() && p->isVisible()) {
                p->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    });
}

void RecordForm::settleFocus() {
    if (!isVisible()) return;
    QWidget* f = QApplication::focusWidget();
    // Focus counts as lost when nothing has it, or when a control of this form holds it while
    // disabled or hidden. Focus outside the form is left alone.
    const bool lost = !f || (isAncestorOf(f) && (!f->isEnabled() || !f->isVisible()));
    if (!lost) return;
    for (StandardButton b : {StandardButton::Add, StandardButton::Exit}) {
        QPushButton* p = button(b);
        if (p && p->isEnabled() && p->isVisible()) {
            p->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

// Only controls of this window are cleared. Txt_Grid line edits and the parts of spin or combo
// boxes keep their text, and date boxes are not touched.
void RecordForm::ClearScreen() {
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w->window() != window()) continue;
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (!isPart(e) &&
                e->objectName().compare(QLatin1String("Txt_Grid"), Qt::CaseInsensitive) != 0)
                e->clear();
        } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
            t->clear();
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
            p->clear();
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            // Index -1 shows no selection. An editable box also keeps its typed text, so that text
            // is cleared as well.
            c->setCurrentIndex(-1);
            if (c->isEditable()) c->clearEditText();
        } else if (auto* g = qobject_cast<QTableWidget*>(w)) {
            clearFlexGrid(g);
        }
    }
}

void RecordForm::clearFlexGrid(QTableWidget* grid) {
    // A table inside a GridEditor is reset through the editor. A plain table only loses its cell
    // contents and keeps its rows.
    if (auto* lines = qobject_cast<GridEditor*>(grid->parentWidget())) {
        lines->reset();
        return;
    }
    grid->clearContents();
}

// ---- keys ----

bool RecordForm::eventFilter(QObject* watched, QEvent* event) {
    const bool overriding = event->type() == QEvent::ShortcutOverride;
    // ShortcutOverride comes before the key press and decides whether a shortcut takes the key.
    // m_resending is above zero while handleKey sends an upper-cased copy, so that copy reaches
    // the control unfiltered.
    if ((event->type() != QEvent::KeyPress && !overriding) || m_resending > 0) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    // Only keys that reach a control inside this window, at the control itself (not again
    // while a key the control ignored travels up to its containers).
    if (!w || !isAncestorOf(w) || w->focusPolicy() == Qt::NoFocus) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (overriding) {
        // A button's access key of this window wins over the same letter of the menu bar
        // (Alt+S saves, Alt+I finds): the key comes to the window as a key press. Without a
        // clash the button's own shortcut does it.
        if (accessKeyButton(key) && menuBarHasKey(key)) {
            event->accept();
            return true;
        }
        return false;
    }
    if (menuBarHasKey(key)) {
        if (QAbstractButton* b = accessKeyButton(key)) {
            // As the button's own access key does.
            b->setFocus(Qt::ShortcutFocusReason);
            b->animateClick();
            return true;
        }
    }
    return handleKey(w, key);
}

bool RecordForm::menuBarHasKey(const QKeyEvent* e) const {
    // Only Alt alone, ignoring the keypad flag, can hit a menu mnemonic. The loop climbs from this
    // window to each parent's window, so menu bars of enclosing windows are checked too. Only menu
    // bars that are direct children of a window count.
    if (plainMods(e->modifiers()) != Qt::AltModifier) return false;
    const QKeySequence wanted(Qt::ALT | Qt::Key(e->key()));
    for (QWidget* top = window(); top;
         top = top->parentWidget() ? top->parentWidget()->window() : nullptr) {
        for (QMenuBar* bar : top->findChildren<QMenuBar*>(Qt::FindDirectChildrenOnly))
            for (QAction* a : bar->actions())
                if (a->isVisible() && QKeySequence::mnemonic(a->text()) == wanted) return true;
    }
    return false;
}

QAbstractButton* RecordForm::accessKeyButton(const QKeyEvent* e) const {
    if (plainMods(e->modifiers()) != Qt::AltModifier) return nullptr;
    const int k = e->key();
    // Only letters and digits can be access keys. Qt's codes for A to Z and 0 to 9 are contiguous,
    // so the range checks hold.
    if (!((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))) return nullptr;
    const QKeySequence wanted(Qt::ALT | Qt::Key(k));
    for (QAbstractButton* b : findChildren<QAbstractButton*>()) {
        // Buttons of nested windows and hidden or disabled buttons cannot take the key. The first
        // match in findChildren order wins.
        if (b->window() != window() || !b->isVisible() || !b->isEnabled()) continue;
        if (QKeySequence::mnemonic(b->text()) == wanted) return b;
    }
    return nullptr;
}

// The default takes nothing. An override sees the key before every other rule in handleKey and
// returns true to eat it.
bool RecordForm::previewKey(QWidget*, QKeyEvent*) { return false; }

// Navigation presses the named button, so the form's own click handler does the move. A missing or
// disabled button returns false and leaves the key to the control.
bool RecordForm::navigate(Navigate where) {
    StandardButton b = StandardButton::First;
    switch (where) {
        case Navigate::First:
            b = StandardButton::First;
            break;
        case Navigate::Previous:
            b = StandardButton::Previous;
            break;
        case Navigate::Next:
            b = StandardButton::Next;
            break;
        case Navigate::Last:
            b = StandardButton::Last;
            break;
    }
    QPushButton* button = this->button(b);
    if (!button || !button->isEnabled()) return false;
    button->click();
    return true;
}

bool RecordForm::isExcluded(QWidget* w, const QList<QPointer<QWidget>>& set) const {
    // Walks from w up to, but not including, the form, so a listed container excludes every
    // control inside it.
    for (QWidget* p = w; p && p != this; p = p->parentWidget())
        for (const auto& x : set)
            if (x == p) return true;
    return false;
}

bool RecordForm::enterGoesToControl(QWidget* w) const {
    // Enter stays with the control inside item views, the Txt_Flex editor, widgets with the
    // quillOwnEnter property, multi-line text boxes and anything under m_noEnterAsTab.
    if (isExcluded(w, m_noEnterAsTab)) return true;
    for (QWidget* p = w; p && p != this; p = p->parentWidget()) {
        if (qobject_cast<QAbstractItemView*>(p)) return true;
        if (p->objectName().compare(QLatin1String("Txt_Flex"), Qt::CaseInsensitive) == 0)
            return true;
        if (p->property("quillOwnEnter").toBool()) return true;
    }
    return qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
}

bool RecordForm::inCellEditor(QWidget* w) const {
    // The first Txt_Flex or Dtp_Flex found on the way up decides: the key counts as in a cell
    // editor only while that editor is shown.
    for (QWidget* p = w; p && p != this; p = p->parentWidget()) {
        const QString name = p->objectName();
        if (name.compare(QLatin1String("Txt_Flex"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("Dtp_Flex"), Qt::CaseInsensitive) == 0)
            return p->isVisible();
    }
    return false;
}

bool RecordForm::upperCaseApplies(QWidget* w) const {
    if (isExcluded(w, m_noUpperCase)) return false;
    // Read-only boxes, the parts of date and list boxes, and non-editable combo boxes are not
    // upper-cased.
    if (auto* e = qobject_cast<QLineEdit*>(w)) return !e->isReadOnly() && !isPart(e);
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->isEditable();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return !p->isReadOnly();
    if (auto* t = qobject_cast<QTextEdit*>(w)) return !t->isReadOnly();
    return false;
}

// The rules run in a fixed order and the first that applies decides. A return of true means the
// key is eaten.
bool RecordForm::handleKey(QWidget* receiver, QKeyEvent* e) {
    if (previewKey(receiver, e)) return true;
    const Qt::KeyboardModifiers mods = plainMods(e->modifiers());

    // While keys are being played, a function key among them is eaten without playing anything.
    if (m_functionKeys && app::functionNumber(e->key(), mods) != 0) {
        if (m_playing == 0) Func_Key(e->key(), mods);
        return true;
    }

    if (e->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        // Entering a record: Esc asks to drop it and goes back to viewing (an open cell
        // editor drops its own edit first).
        QPushButton* cancel = button(StandardButton::Cancel);
        if (isEntryMode() && !inCellEditor(receiver) && cancel && cancel->isEnabled() &&
            cancel->isVisible()) {
            // The default answer is No, so Enter on the question keeps the record.
            if (Messages::question(this, caption(), kDropEntryQuestion, QMessageBox::No)) {
                cancel->click();
                // If Cancel's handler left focus on a disabled or hidden control, focus moves to
                // Add or Exit.
                settleFocus();
            }
            return true;
        }
        // Outside entry, or with no usable Cancel, Esc presses Exit. With neither, the control
        // gets the key.
        QPushButton* exit = button(StandardButton::Exit);
        if (exit && exit->isEnabled() && exit->isVisible()) {
            exit->click();
            return true;
        }
        return false;
    }

    if (m_navigationKeys && mods == Qt::NoModifier) {
        std::optional<Navigate> where;
        switch (e->key()) {
            case Qt::Key_PageUp:
                where = Navigate::Previous;
                break;
            case Qt::Key_PageDown:
                where = Navigate::Next;
                break;
            case Qt::Key_Home:
                where = Navigate::First;
                break;
            case Qt::Key_End:
                where = Navigate::Last;
                break;
            default:
                break;
        }
        // Page keys on the Hsc_Scan scroll bar are left to it so it scrolls as usual. A navigation
        // that fails also passes the key on.
        if (where) {
            QWidget* f = focusTarget();
            const bool onScrollBar = f && f->objectName() == QLatin1String("Hsc_Scan");
            if (!onScrollBar && navigate(*where)) return true;
            return false;
        }
    }

    // Enter with Ctrl or Alt goes to the control. On a push button, Enter clicks it, and a
    // disabled button still eats the key.
    if (isEnter(e) && m_enterAsTab && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        if (auto* b = qobject_cast<QPushButton*>(receiver)) {
            if (b->isEnabled()) b->click();
            return true;
        }
        if (enterGoesToControl(receiver)) return false;
        focusNextControl();
        return true;
    }

    const QString text = e->text();
    if (text.isEmpty() || (mods & (Qt::ControlModifier | Qt::AltModifier))) return false;

    // NUM_ boxes refuse the whole key if any printable character gives Digit_Key 0. Control
    // characters pass through.
    if (receiver->objectName().startsWith(QLatin1String("NUM_"), Qt::CaseInsensitive)) {
        for (QChar c : text) {
            if (c.unicode() < 32 || c.unicode() == 127) continue;  // Backspace, Tab and the like
            if (data::Digit_Key(c.unicode()) == 0) return true;
        }
        return false;
    }

    // Lower-case text in an upper-casing control is replaced by a new key press carrying
    // upper-case text, and the original is eaten. Example: typing "a" sends "A" with the same key
    // code and modifiers.
    if (m_upperCase && text != text.toUpper() && upperCaseApplies(receiver)) {
        QKeyEvent upper(QEvent::KeyPress, e->key(), e->modifiers(), text.toUpper(),
                        e->isAutoRepeat(), ushort(e->count()));
        ++m_resending;
        QCoreApplication::sendEvent(receiver, &upper);
        --m_resending;
        return true;
    }
    return false;
}

// The application's focus widget is used when it lies inside the form. Otherwise the form's own
// focus child is used, which covers the time the window is inactive.
QWidget* RecordForm::focusTarget() const {
    QWidget* f = QApplication::focusWidget();
    if (f && isAncestorOf(f)) return f;
    f = focusWidget();
    if (f && isAncestorOf(f)) return f;
    return nullptr;
}

void RecordForm::focusNextControl() {
    QWidget* start = focusTarget();
    if (!start) start = this;
    QWidget* next = nullptr;
    // Follows the focus chain and stops on coming back round to the start. Controls outside the
    // form, without Tab focus, with a focus proxy, disabled or hidden are skipped. If none is
    // found, focus stays where it is.
    for (QWidget* w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain()) {
        if (w == this || !isAncestorOf(w)) continue;
        if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()) continue;
        if (!w->isEnabled() || !w->isVisibleTo(this)) continue;
        next = w;
        break;
    }
    if (!next) return;
    next->setFocus(Qt::TabFocusReason);
    // Selecting all lets the next typing replace the field. For a spin box's inner line edit, the
    // spin box does the selecting.
    if (auto* e = qobject_cast<QLineEdit*>(next))
        e->selectAll();
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(next->parentWidget()))
        s->selectAll();
}

bool RecordForm::Func_Key(int qtKey, Qt::KeyboardModifiers modifiers) {
    const int fno = app::functionNumber(qtKey, modifiers);
    if (fno == 0) return false;
    // Without a session the key is still eaten.
    if (!m_session) return true;
    std::optional<QString> text;
    try {
        text = app::functionKeyText(m_session->db(), fno);
    } catch (const data::DbError&) {
        return true;  // the keys are a convenience: a failing read plays nothing
    }
    // A missing or empty text plays nothing, but the key still counts as handled.
    if (text && !text->isEmpty()) playKeys(*text);
    return true;
}

bool RecordForm::playKeys(const QString& sendKeys) {
    const auto strokes = app::parseSendKeys(sendKeys);
    // A string that does not parse plays nothing and returns false.
    if (!strokes) return false;
    ++m_playing;
    for (const app::KeyStroke& s : *strokes) {
        // Each stroke goes to the control focused at that moment, so a stroke that moves focus
        // sends later strokes to the new control. Play stops if focus leaves the form.
        QWidget* target = focusTarget();
        if (!target) break;
        deliverKey(target, s.key, s.modifiers, s.text);
    }
    --m_playing;
    return true;
}

void RecordForm::deliverKey(QWidget* target, int key, Qt::KeyboardModifiers mods,
                            const QString& text) {
    // The press may close or delete the target, for example when Esc presses Exit; the guard then
    // skips the release.
    QPointer<QWidget> guard(target);
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(target, &press);
    if (!guard) return;
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QCoreApplication::sendEvent(guard, &release);
}

}  // namespace quill::ui
