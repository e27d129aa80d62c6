#pragma once

// ScrollBrowser: browsing a master's records by position, as the account and item windows
// do it: the scroll bar Hsc_Scan runs from 1 to the record count and stands at the shown
// record, the label reads "Record 3 of 10", and the first/previous/next/last buttons (those
// the window has) move along. At either end the buttons of that end are disabled.
//
// The browser knows the records only by their codes in browsing order; the window shows a
// record when currentChanged(code) arrives, and browsed() follows every move the user asked
// for (the scroll bar, the buttons, go()). The voucher windows keep their buttons and scroll
// bar enabled at the ends (setButtonsFollowEnds(false)); there the window's modes decide.

#include <QObject>
#include <QPointer>
#include <vector>

#include "ui/forms/record_form.h"

class QLabel;
class QPushButton;
class QScrollBar;

namespace quill::ui {

class ScrollBrowser : public QObject {
    Q_OBJECT

  public:
    struct Controls {
        QScrollBar* scrollBar = nullptr;  // Hsc_Scan
        QLabel* position = nullptr;       // "Record N of M"
        QPushButton* first = nullptr;
        QPushButton* previous = nullptr;
        QPushButton* next = nullptr;
        QPushButton* last = nullptr;
    };

    ScrollBrowser(const Controls& controls, QObject* parent);

    // New list of codes; stays on `code` when it is in the list, else on the last record.
    void setCodes(std::vector<qint64> codes, qint64 code = 0);
    const std::vector<qint64>& codes() const { return m_codes; }
    int count() const { return int(m_codes.size()); }
    int position() const { return m_index + 1; }  // 1-based; 0 when there is no record
    bool hasCurrent() const { return m_index >= 0 && m_index < count(); }
    qint64 currentCode() const { return hasCurrent() ? m_codes[size_t(m_index)] : 0; }

    // Moves to a record and emits currentChanged (also when it is the same record).
    bool moveToCode(qint64 code);
    void moveToPosition(int position);  // 1-based, clamped
    void first();
    void previous();
    void next();
    void last();
    // One of the four moves above, as a window's navigation keys ask for it.
    void go(RecordForm::Navigate where);
    // The first code after `code` in browsing order; 0 when none follows.
    qint64 codeAfter(qint64 code) const;

    // "Record 11(New) of 10" while adding.
    void showNewPosition();
    // In view mode the buttons follow the position; in entry mode (inactive) the window keeps
    // them disabled and the browser leaves them alone.
    void setActive(bool on);
    void setButtonsFollowEnds(bool on) { m_followEnds = on; }
    void updateButtons();

  signals:
    void currentChanged(qint64 code);
    void browsed();

  private:
    void apply(int index);

    Controls m_c;
    std::vector<qint64> m_codes;
    int m_index = -1;
    bool m_moving = false;
    bool m_active = true;
    bool m_followEnds = true;
};

}  // namespace quill::ui
