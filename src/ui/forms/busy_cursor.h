#pragma once

// BusyCursor: the wait cursor for as long as it lives (around a save, a delete, opening a
// window). restore() gives the normal pointer back early, before a message box.

#include <QApplication>

namespace quill::ui {

class BusyCursor {
  public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { restore(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    void restore() {
        if (m_on) QApplication::restoreOverrideCursor();
        m_on = false;
    }

  private:
    bool m_on = true;
};

}  // namespace quill::ui
