#pragma once

#include <QString>

class QWidget;

namespace quill::app {
class Session;
}

namespace quill::ui {

// The Print button of the sales, bank, cash and journal windows: prints the voucher shown
// (its shown number `vch`, of the book account `book` for bank and cash) as the report
// `code` (BPMT, CPMT, JVCH), to the printer, without showing the report form. Asks "Do You
// Want To Print The Voucher ?" first; tells what stops it in a box titled `caption`.
void printVoucher(app::Session& session, QWidget* window, const QString& caption,
                  const QString& code, qint64 book, const QString& vch);

}  // namespace quill::ui
