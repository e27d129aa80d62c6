/*
 * Prints one voucher as a catalogued report, straight to the printer. It checks that a number is
 * shown and that the report code is known and available, then asks the user. It then builds a
 * voucher print request for the login's company and year, runs it under a busy cursor, and hands
 * the resulting text to sendTextToPrinter.
 */
#include "ui/reports/voucher_printing.h"

#include "app/session.h"
#include "reports/account_books.h"
#include "reports/report_catalogue.h"
#include "reports/report_run.h"
#include "ui/forms/busy_cursor.h"
#include "ui/forms/messages.h"
#include "ui/reports/window_printing.h"

namespace quill::ui {

void printVoucher(app::Session& session, QWidget* window, const QString& caption,
                  const QString& code, qint64 book, const QString& vch) {
    if (vch.trimmed().isEmpty()) {
        Messages::information(window, caption,
                              QStringLiteral("Not On Proper Record Print Not Possible"));
        return;
    }
    const reports::ReportInfo* info = reports::findReport(code);
    // An unknown code stops silently; a known but unavailable one shows why.
    if (!info || !reports::isAvailable(code)) {
        if (info) Messages::information(window, caption, reports::notAvailableText(*info));
        return;
    }
    if (!Messages::question(window, caption, QStringLiteral("Do You Want To Print The Voucher ?")))
        return;
    const app::LoginInfo& login = session.login();
    const reports::ReportRequest request = reports::voucherPrintRequest(
        code, login.Co_Code, login.Co_Year, book, vch, login.Report_Date);
    BusyCursor busy;
    const reports::ReportRun run = reports::runReport(session.db(), request);
    // The cursor is restored before any message box can appear.
    busy.restore();
    if (!run.ok()) {
        Messages::information(window, caption, run.refusal.message);
        return;
    }
    sendTextToPrinter(session, window, caption, run.text);
}

}  // namespace quill::ui
