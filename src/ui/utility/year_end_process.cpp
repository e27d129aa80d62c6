/*
 * Runs the year end from its menu command. It confirms with the user, asks which stock rate to
 * use, and has yearend::runYearEnd write the year's vouchers under a busy cursor. It then reports
 * the outcome, warns of lots valued at 0 and hands over to offerToLockTheYear. Declining a
 * confirmation or cancelling the rate question returns false before anything is written.
 * offerToLockTheYear can also be called on its own and returns whether the books were locked.
 */
#include "ui/utility/year_end_process.h"

#include <QDate>
#include <QStringList>

#include "app/menu_catalogue.h"
#include "app/session.h"
#include "data/book_lock.h"
#include "ui/app/form_registry.h"
#include "ui/app/mdi_main.h"
#include "ui/forms/busy_cursor.h"
#include "ui/forms/messages.h"
#include "yearend/year_end.h"

namespace quill::ui {

namespace texts = yearend::texts;

bool runYearEndProcess(app::Session& session, QWidget* parent) {
    const app::LoginInfo& login = session.login();
    // Without a signed-in company there is no year to close, so nothing is asked.
    if (!login.hasCompany()) return false;
    // Before the year has closed, vouchers still to come would miss the next year's openings.
    if (QDate::currentDate() < login.Cl_Date &&
        !Messages::question(
            parent, texts::kTitle,
            QStringLiteral("The Year %1 Closes On %2 And Today Is Before That Date.\nVouchers "
                           "Entered Later In The Year Will Not Be In The Next Year's Openings "
                           "Until The Year End Is Run Again.\nRun The Year End Now?")
                .arg(login.Co_Year.trimmed(), login.Cl_Date.toString("dd-MM-yyyy")),
            QMessageBox::No, QMessageBox::Warning))
        return false;
    // Asked on every run, after the early-date warning when that warning appears.
    if (!Messages::question(parent, texts::kTitle, texts::kSure)) return false;
    // Yes here means the effective stock rate and No the master rate, so only Cancel or closing
    // the box abandons the run.
    const auto answer = Messages::show(
        parent, {QMessageBox::Question, texts::kTitle, texts::kRateQuestion,
                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes});
    // Any answer other than Yes or No (Cancel, or closing the box) stops here with nothing
    // written.
    if (answer != QMessageBox::Yes && answer != QMessageBox::No) return false;
    const auto rate =
        answer == QMessageBox::Yes ? vouchers::StockRate::Effective : vouchers::StockRate::Master;

    yearend::YearEndOutcome outcome;
    {
        // The busy cursor lives only for the write, so it is back to normal before any message box
        // opens.
        BusyCursor wait;
        outcome = yearend::runYearEnd(session.db(), login.Co_Code, login.Co_Year, rate);
    }
    // Messages after a successful write carry the main window's title; with no main window the
    // caption is empty.
    const MDIMain* main = mainWindow();
    const QString caption = main ? main->windowTitle() : QString();
    // The outcome's error text is appended to a line telling the user nothing changed.
    if (!outcome.ok) {
        Messages::critical(parent, texts::kTitle,
                           "The year end was not written; nothing has changed.\n" + outcome.error);
        return false;
    }
    if (!outcome.nextYearFound) Messages::information(parent, caption, texts::kNoNextYear);
    Messages::information(parent, caption, outcome.message());
    // Lots without a rate are listed one per line; a lot with code "A1" holding 5 chests reads "A1
    // (5 chests)".
    if (!outcome.stock.withoutRate.empty()) {
        QStringList lots;
        for (const auto& lot : outcome.stock.withoutRate)
            lots << QString("%1 (%2 chests)").arg(lot.It_Code.trimmed()).arg(lot.chests);
        Messages::warning(parent, texts::kTitle,
                          "These lots have no rate and are valued at 0:\n" + lots.join("\n"));
    }
    // The lock offer's answer does not change the result: true means only that the vouchers were
    // written.
    offerToLockTheYear(session, parent);
    return true;
}

bool offerToLockTheYear(app::Session& session, QWidget* parent) {
    const app::LoginInfo& login = session.login();
    // Only an administrator is asked, and only when the year has a valid closing date to lock up
    // to.
    if (!login.isAdministrator() || !login.Cl_Date.isValid()) return false;
    try {
        const QDate upto = data::lockDate(session.db(), login.Co_Code);
        // A lock date on or after the closing date already covers the whole year; an invalid
        // (unset) lock date does not.
        if (upto.isValid() && upto >= login.Cl_Date) return false;  // locked already
        if (!Messages::question(
                parent, texts::kTitle,
                QStringLiteral("Lock The Books Up To %1, The Last Day Of The Year %2?\nNo "
                               "Voucher Dated On Or Before It Can Then Be Added, Changed Or "
                               "Deleted, And The Year End Of %2 Cannot Be Run Again Until The "
                               "Lock Date Is Moved Back.")
                    .arg(login.Cl_Date.toString("dd-MM-yyyy"), login.Co_Year.trimmed()),
                QMessageBox::No))
            return false;
        // setLockDate gives back an optional refusal text; when one is present the lock was not
        // set and that text is shown instead.
        const auto refused =
            data::setLockDate(session.db(), {login.Co_Code, login.Cl_Date, QString(), true});
        if (refused) {
            Messages::information(parent, texts::kTitle, *refused);
            return false;
        }
    } catch (const data::DbError& e) {
        // A database error while reading or setting the lock shows its message and reports false.
        Messages::warning(parent, texts::kTitle, e.message());
        return false;
    }
    Messages::information(parent, texts::kTitle, data::lockedMessage(login.Cl_Date));
    return true;
}

namespace {
// A command: it runs and leaves no window behind.
const bool registered =
    registerForm(app::kYearEndCommand,
                 [](app::Session& session, const FormRequest&, QWidget* parent) -> QWidget* {
                     // The result is not used because a command leaves no window; everything has
                     // already been reported through message boxes.
                     runYearEndProcess(session, parent);
                     return nullptr;
                 });
}  // namespace

}  // namespace quill::ui
