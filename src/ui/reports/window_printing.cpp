/*
 * Prints voucher documents from the voucher windows through the raw text channel. Each public
 * entry first calls mayPrint, which refuses when no voucher is shown and otherwise asks. It then
 * builds the document: receipts through voucherReceipts, or STDEMAGE and ACSALE through
 * printReportOf, which runs a voucher print request. The text goes to sendTextToPrinter, which
 * picks a printer, writes the text to the session folder's text report file and prints that file
 * once. Database errors are shown as warnings.
 */
#include "ui/reports/window_printing.h"

#include <QPrinterInfo>

#include "app/session.h"
#include "reports/account_books.h"
#include "reports/receipt_by_voucher.h"
#include "reports/report_run.h"
#include "reports/text_channel.h"
#include "ui/forms/busy_cursor.h"
#include "ui/forms/messages.h"

namespace quill::ui {

namespace {

const QString kNoRecord = QStringLiteral("Not On Proper Record Print Not Possible");
const QString kAsk = QStringLiteral("Do You Want To Print The Voucher ?");
const QString kCancelled = QStringLiteral("User Cancelled the printing");

// The refusal without a voucher, then the question; true to go on.
bool mayPrint(QWidget* window, const QString& caption, bool shown) {
    if (!shown) {
        Messages::information(window, caption, kNoRecord);
        return false;
    }
    return Messages::question(window, caption, kAsk);
}

// A report of the voucher `number` (its range from and to), as text, to the printer.
void printReportOf(app::Session& session, QWidget* window, const QString& caption,
                   const QString& code, const QString& number) {
    if (!mayPrint(window, caption, !number.trimmed().isEmpty())) return;
    const app::LoginInfo& login = session.login();
    const reports::ReportRequest request = reports::voucherPrintRequest(
        code, login.Co_Code, login.Co_Year, 0, number, login.Report_Date);
    reports::ReportRun run;
    try {
        // The BusyCursor lives only inside the try block, so the cursor is restored when the block
        // ends, even when the query throws, before the warning shows.
        BusyCursor busy;
        run = reports::runReport(session.db(), request);
    } catch (const data::DbError& e) {
        Messages::warning(window, caption, e.message());
        return;
    }
    if (!run.ok()) {
        Messages::information(window, caption, run.refusal.message);
        return;
    }
    sendTextToPrinter(session, window, caption, reports::textOf(run));
}

}  // namespace

bool sendTextToPrinter(app::Session& session, QWidget* window, const QString& caption,
                       const QByteArray& text) {
    // The system default printer comes first; without one, the first raw printer of the queue is
    // used.
    QString printer = QPrinterInfo::defaultPrinterName();
    if (printer.isEmpty()) {
        const QStringList queue = reports::rawPrinters();
        if (!queue.isEmpty()) printer = queue.front();
    }
    if (printer.isEmpty()) {
        Messages::critical(window, caption, QStringLiteral("No Default Printer Found"));
        return false;
    }
    // The text is written first, then printRaw reads it back from the session folder's
    // textReportFile by name.
    const reports::FileResult written = reports::writeTextReport(session.folder(), text);
    if (!written.ok) {
        Messages::information(window, caption, written.error);
        return false;
    }
    const reports::RawPrintResult printed =
        reports::printRaw(session.folder().textReportFile(), printer, 1);
    if (!printed.ok) {
        // A job cancelled before the queue took it gets its own message; other failures show
        // printRaw's error.
        Messages::information(window, caption, printed.cancelled ? kCancelled : printed.error);
        return false;
    }
    return true;
}

void printVoucherReceipts(app::Session& session, QWidget* window, const QString& caption,
                          const QString& book, qint64 bookAccount, qint64 serial) {
    // A serial of 0 or less counts as no voucher shown.
    if (!mayPrint(window, caption, serial > 0)) return;
    const app::LoginInfo& login = session.login();
    reports::ReceiptVoucher voucher;
    voucher.Co_Code = login.Co_Code;
    voucher.Co_Year = login.Co_Year;
    voucher.book = book;
    voucher.bookAccount = bookAccount;
    voucher.Vch_No = serial;
    reports::VoucherReceipts receipts;
    try {
        BusyCursor busy;
        receipts = reports::voucherReceipts(session.db(), voucher);
    } catch (const data::DbError& e) {
        Messages::warning(window, caption, e.message());
        return;
    }
    if (!receipts.ok()) {
        Messages::information(window, caption, receipts.refusal.message);
        return;
    }
    sendTextToPrinter(session, window, caption, receipts.text);
}

void printDamageVoucher(app::Session& session, QWidget* window, const QString& caption,
                        const QString& vch) {
    // The voucher number is used as both ends of the report's range.
    printReportOf(session, window, caption, QStringLiteral("STDEMAGE"), vch);
}

void printAccountSale(app::Session& session, QWidget* window, const QString& caption,
                      const QString& acNo) {
    printReportOf(session, window, caption, QStringLiteral("ACSALE"), acNo);
}

}  // namespace quill::ui
