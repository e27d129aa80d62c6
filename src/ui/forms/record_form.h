#pragma once

// RecordForm: the base of every master and voucher window.
//
// A window derives from RecordForm instead of QWidget, builds its controls (giving each the
// objectName of the design), and composes what it needs:
//
//   class FrmGard : public RecordForm {
//   public:
//       FrmGard(app::Session& s, QWidget* parent) : RecordForm(&s, parent) {
//           setWindowTitle("Garden Master");
//           auto* add = createButton(StandardButton::Add);      // Cmd_Add "&Add"
//           auto* save = createButton(StandardButton::Save);    // Cmd_Save "&Save"
//           ...                                                 // lay them out as usual
//           setNavigationKeys(true);        // PageUp/PageDown/Home/End browse
//           excludeFromUpperCase(txtMail);  // typed letters are upper-cased elsewhere
//           setMode(kView); ViewMode();
//       }
//   };
//
// What the base does by itself, for every control inside the window:
// - paints the control that has the focus RGB(187,175,243) (one style sheet rule);
// - Enter moves to the next control in tab order (Tab) and selects a text box's whole
//   text; a focused push button is clicked instead; grids, the grid editor Txt_Flex,
//   widgets with the dynamic property "quillOwnEnter" set to true (and everything inside
//   them) and controls passed to excludeFromEnterAsTab() get the Enter themselves;
// - typed letters in text boxes and editable lists become upper case (setUpperCase(false)
//   turns this off, excludeFromUpperCase() exempts single controls);
// - text boxes whose objectName starts with "NUM_" (any case) take digits and Backspace only;
// - Esc: while a record is entered (Add, Change) it asks kDropEntryQuestion (No the default)
//   and on Yes clicks Cmd_Cancel, back to viewing; an open cell editor takes its Esc first;
//   in view mode it clicks Cmd_Exit when it is enabled, closing the window;
// - after ViewMode() (Cancel, Save, Delete) a focus that was lost goes to Cmd_Add (or
//   Cmd_Exit), never to nothing;
// - with setNavigationKeys(true): PageUp, PageDown, Home and End run navigate() (by default
//   a click on Cmd_Previous/Cmd_Next/Cmd_First/Cmd_Last when that button is enabled),
//   unless the focus is on the scroll bar Hsc_Scan;
// - a button's access key (Alt+letter) clicks it even where the menu bar has the same
//   letter (Alt+S Save, Alt+I Find under the main window's "&Sp. Report", "Ut&ility");
// - F3-F10, alone or with Shift or Alt, play the stored text of table Function into the
//   focused control (Func_Key).
// A window that wants a key first overrides previewKey().
//
// The mode text ("VIEW", "ADD", "CHANGE") is kept by setMode()/mode() (which also puts the
// window's GridEditors into view mode or out of it); AddMode() and
// ViewMode() switch the controls between entry and browsing; ClearScreen() empties them.
// Sizes in twips go through twipsToPixels().

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class QAbstractButton;
class QKeyEvent;
class QPushButton;
class QScrollBar;
class QTableWidget;

namespace quill::app {
class Session;
}
namespace quill::data {
class DbError;
}

namespace quill::ui {

// 15 twips to a pixel.
constexpr int twipsToPixels(int twips) { return (twips + 7) / 15; }

// The caption of a record position: "Record 3 of 10".
QString positionText(int position, int count);
// While adding: "Record 11(New) of 10".
QString newPositionText(int count);

// The text a window shows when the database refuses a save or delete: for a row that
// is still referenced (DbError kind ForeignKey) the window's fixed text, otherwise the
// database's own message.
QString refusalText(const data::DbError& error,
                    const QString& foreignKeyText = QStringLiteral("You Can`t Delete This Record"));
// Shows refusalText() in a warning box titled with the window's caption.
void showRefusal(QWidget* form, const data::DbError& error,
                 const QString& foreignKeyText = QStringLiteral("You Can`t Delete This Record"));

class RecordForm : public QWidget {
    Q_OBJECT

  public:
    static inline const QString kView = QStringLiteral("VIEW");
    static inline const QString kAdd = QStringLiteral("ADD");
    static inline const QString kChange = QStringLiteral("CHANGE");
    static inline const QString kDropEntryQuestion =
        QStringLiteral("Do You Want To Drop This Entry And Go Back To Viewing?");

    enum class StandardButton {
        Add,
        Change,
        Delete,
        Save,
        Cancel,
        Find,
        Exit,
        First,
        Previous,
        Next,
        Last
    };
    enum class Navigate { First, Previous, Next, Last };

    // `session` gives the function-key texts; without one F3-F10 do nothing.
    explicit RecordForm(app::Session* session, QWidget* parent = nullptr);
    ~RecordForm() override;

    app::Session* session() const { return m_session; }
    // Title of the window's message boxes.
    QString caption() const { return windowTitle(); }

    QString mode() const { return m_mode; }
    void setMode(const QString& mode);
    bool isViewMode() const { return m_mode == kView; }
    bool isEntryMode() const { return m_mode == kAdd || m_mode == kChange; }

    // The standard buttons with their objectName and caption (Cmd_Add "&Add", ...). Cmd_Exit
    // closes the window unless the window connects its own handler (setExitClosesForm(false)).
    QPushButton* createButton(StandardButton which, QWidget* parent = nullptr);
    // The record scroll bar Hsc_Scan (horizontal).
    QScrollBar* createScrollBar(QWidget* parent = nullptr);
    QPushButton* button(StandardButton which) const;  // nullptr when not created
    QScrollBar* scrollBar() const;
    static QString buttonName(StandardButton which);
    static QString buttonCaption(StandardButton which);
    void setExitClosesForm(bool on) { m_exitCloses = on; }

    // Entry mode: text boxes, lists, push buttons, date boxes, flex grids (QTableWidget) and
    // option buttons enabled; then Cmd_Add, Cmd_Change, Cmd_Exit, Cmd_First, Cmd_Previous,
    // Cmd_Last, Cmd_Next, Cmd_Delete, Cmd_Find and Hsc_Scan disabled; data grids (other
    // item views) disabled.
    void AddMode();
    // Browse mode: the mirror image of AddMode().
    void ViewMode();
    // Empties every text box but Txt_Grid, takes the selection from every list, clears the
    // flex grids.
    void ClearScreen();

    // Keys.
    void setUpperCase(bool on) { m_upperCase = on; }
    bool upperCase() const { return m_upperCase; }
    void excludeFromUpperCase(QWidget* w) { m_noUpperCase.append(w); }
    void setEnterAsTab(bool on) { m_enterAsTab = on; }
    void excludeFromEnterAsTab(QWidget* w) { m_noEnterAsTab.append(w); }
    void setNavigationKeys(bool on) { m_navigationKeys = on; }
    void setFunctionKeys(bool on) { m_functionKeys = on; }

    // Plays the stored text of F3-F10 (with Shift or Alt) into the focused control.
    // True when the key is one of them (even when nothing is stored).
    bool Func_Key(int qtKey, Qt::KeyboardModifiers modifiers);
    // Plays a text in send-keys notation into the focused control, key by key (the form's
    // own key rules apply to each key). False when the text is malformed.
    bool playKeys(const QString& sendKeys);

    // Moves the focus to the next control in tab order, as Enter does.
    void focusNextControl();
    // When the focus is nowhere (or on a control of the window that is now disabled or
    // hidden): puts it on Cmd_Add, or Cmd_Exit when Add is not usable.
    void settleFocus();

  protected:
    // Runs for PageUp/PageDown/Home/End when navigation keys are on; true when handled.
    virtual bool navigate(Navigate where);
    // Sees every key pressed inside the window before anything else; true eats it.
    virtual bool previewKey(QWidget* receiver, QKeyEvent* event);
    // Cmd_Exit's default: closes the window (its MDI frame when it has one).
    virtual void exitForm();
    // How ClearScreen() clears a flex grid (QTableWidget): empties its cells; a GridEditor's
    // grid is reset to its heading and one blank row.
    virtual void clearFlexGrid(QTableWidget* grid);

    bool eventFilter(QObject* watched, QEvent* event) override;
    // A window that opens (also beside another, as the account sale beside its consignment)
    // starts with the focus in itself: on Cmd_Add, or Cmd_Exit, unless it placed it already.
    void showEvent(QShowEvent* event) override;

  private:
    bool handleKey(QWidget* receiver, QKeyEvent* event);
    bool enterGoesToControl(QWidget* w) const;
    bool inCellEditor(QWidget* w) const;
    // The visible, enabled button of this window whose access key the key is (Alt+letter).
    QAbstractButton* accessKeyButton(const QKeyEvent* e) const;
    // The key (Alt+letter) is also the access key of a menu of the menu bar above.
    bool menuBarHasKey(const QKeyEvent* e) const;
    bool upperCaseApplies(QWidget* w) const;
    bool isExcluded(QWidget* w, const QList<QPointer<QWidget>>& set) const;
    QWidget* focusTarget() const;
    void deliverKey(QWidget* target, int key, Qt::KeyboardModifiers mods, const QString& text);

    app::Session* m_session;
    QString m_mode = kView;
    bool m_upperCase = true;
    bool m_enterAsTab = true;
    bool m_navigationKeys = false;
    bool m_functionKeys = true;
    bool m_exitCloses = true;
    int m_resending = 0;
    bool m_shownOnce = false;
    int m_playing = 0;
    QList<QPointer<QWidget>> m_noUpperCase;
    QList<QPointer<QWidget>> m_noEnterAsTab;

  signals:
    void modeChanged(const QString& mode);
};

}  // namespace quill::ui
