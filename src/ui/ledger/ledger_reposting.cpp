/*
 * Runs the ledger rebuild behind a confirmation. The user is asked first. Then, under the wait
 * cursor, an application-modal progress dialog stays open while ledger::repostLedger works through
 * its steps. Each step is reported through a callback that relabels the dialog and pumps events.
 * The outcome is told afterwards: a critical message on failure, or an information box titled with
 * the main window's caption on success. A registration made at load time turns it into a command
 * that leaves no window open.
 */
#include "ui/ledger/ledger_reposting.h"

#include <QApplication>
#include <QProgressDialog>

#include "app/menu_catalogue.h"
#include "app/session.h"
#include "ledger/reposting.h"
#include "ui/app/form_registry.h"
#include "ui/app/mdi_main.h"
#include "ui/forms/messages.h"

namespace quill::ui {

namespace {

namespace texts = ledger::reposting_texts;

// The wait cursor while the ledger is rebuilt.
class WaitCursor {
  public:
    // The constructor and destructor pair keeps the override cursor balanced even if repostLedger
    // throws. Copying is deleted so that no copy could restore the cursor a second time.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QString stepText(int step, int steps, const QString& what) {
    return QString("Step %1 of %2: %3").arg(step).arg(steps).arg(what);
}

}  // namespace

bool runLedgerReposting(app::Session& session, QWidget* parent) {
    // Without a signed-in company there is nothing to rebuild, so it returns false before asking.
    if (!session.login().hasCompany()) return false;
    if (!Messages::question(parent, texts::kTitle, texts::kConfirm)) return false;

    ledger::RepostingOutcome outcome;
    {
        WaitCursor wait;
        // Modal, so that nothing else reaches the database while the transaction is open; the
        // events between the steps keep the window painted.
        QProgressDialog progress(parent);
        progress.setObjectName("LedgerRepostingProgress");
        progress.setWindowTitle(texts::kTitle);
        progress.setWindowModality(Qt::ApplicationModal);
        progress.setCancelButton(nullptr);
        // With auto close and auto reset off, setting the value to the maximum at the end does not
        // hide or reset the dialog before close() is called.
        progress.setAutoClose(false);
        progress.setAutoReset(false);
        progress.setMinimumDuration(0);
        progress.setMinimumWidth(360);
        const int steps = int(ledger::repostingSteps().size());
        progress.setRange(0, steps);
        progress.setValue(0);
        progress.setLabelText(stepText(1, steps, ledger::repostingSteps().value(0)));
        progress.show();
        QCoreApplication::processEvents();
        outcome = ledger::repostLedger(session.db(), session.login().Co_Code,
                                       [&](int step, int count, const QString& what) {
                                           progress.setLabelText(stepText(step, count, what));
                                           // The bar counts finished steps. At step 3 of 5 the
                                           // value is 2, and it reaches the maximum only after
                                           // repostLedger returns.
                                           progress.setValue(step - 1);
                                           QCoreApplication::processEvents();
                                       });
        progress.setValue(steps);
        progress.close();
    }
    if (!outcome.ok) {
        Messages::critical(parent, texts::kErrorTitle, texts::failure(outcome.error));
        return false;
    }
    const MDIMain* main = mainWindow();
    Messages::information(parent, main ? main->windowTitle() : QString(), texts::kDone);
    return true;
}

namespace {
// A command: it runs and leaves no window behind.
const bool registered =
    registerForm(app::kLedgerRepostingCommand,
                 [](app::Session& session, const FormRequest&, QWidget* parent) -> QWidget* {
                     // The result is dropped because runLedgerReposting has already told the user
                     // how it ended.
                     runLedgerReposting(session, parent);
                     return nullptr;
                 });
}  // namespace

}  // namespace quill::ui
