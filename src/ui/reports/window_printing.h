#pragma once

// The Print buttons of the voucher windows that print a document of their own voucher through
// the text channel, without the report form: the bank and cash receipts (their money
// receipts), the stock damage (STDEMAGE) and the account sale (ACSALE).
//
// Each one: no voucher shown says "Not On Proper Record Print Not Possible"; otherwise it asks
// "Do You Want To Print The Voucher ?" and on Yes sends the document's text, once, to the
// default printer (else the first printer of the queue). What stops it is told in a box titled
// `caption`; a job interrupted before the queue took it says "User Cancelled the printing".

#include <QByteArray>
#include <QString>

class QWidget;

namespace quill::app {
class Session;
}

namespace quill::ui {

// Print of a bank ("B") or cash ("C") receipt voucher: the receipts of the voucher with the
// internal number `serial` (0: none shown) of the book account `bookAccount`.
void printVoucherReceipts(app::Session& session, QWidget* window, const QString& caption,
                          const QString& book, qint64 bookAccount, qint64 serial);

// Print of the stock-damage window: the STDEMAGE report of the voucher numbered `vch`
// (empty: none shown), as its text.
void printDamageVoucher(app::Session& session, QWidget* window, const QString& caption,
                        const QString& vch);

// Print of the account-sale window: the ACSALE statement of the account sale numbered `acNo`
// (empty: none shown, or not yet made).
void printAccountSale(app::Session& session, QWidget* window, const QString& caption,
                      const QString& acNo);

// Sends `text` to the printer as it stands; false (after telling why) when it was not sent.
bool sendTextToPrinter(app::Session& session, QWidget* window, const QString& caption,
                       const QByteArray& text);

}  // namespace quill::ui
