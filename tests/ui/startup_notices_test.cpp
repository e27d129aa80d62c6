/*
 * Tests the startup path on books with two users and one backup record. StartUp shows the splash,
 * signs in through a dialog that signInWhenAsked answers, and shows the main window. Then
 * showNotices compares the last good backup with a given time. A MessageRecorder keeps the shown
 * messages, so the test can check their title, icon and text, and also the status bar's database
 * panel.
 */
#include "app/startup_notices.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/session.h"
#include "ledger/backup_rotation.h"
#include "ui/app/main_status_bar.h"
#include "ui/app/mdi_main.h"
#include "ui/app/startup.h"
#include "ui/app_test_support.h"
#include "ui/forms/messages.h"

using namespace quill;
using quill::ui::StartUp;

namespace {

// Sets up the answer before signIn opens the dialog: it fills txtUserName and clicks cmdOK.
void signInWhenAsked(const QString& usr) {
    // The user name is captured by value because the lambda may run after this function returns.
    test::whenModal([usr](QWidget* modal) {
        auto* user = modal->findChild<QLineEdit*>("txtUserName");
        ASSERT_TRUE(user);
        user->setText(usr);
        modal->findChild<QPushButton*>("cmdOK")->click();
    });
}

// Saves a picture of a window when QUILL_FORMS_PICTURES names a folder.
void picture(QWidget& w, const QString& file) {
    const QString dir = qEnvironmentVariable("QUILL_FORMS_PICTURES");
    // With the variable unset, no picture is saved and nothing is checked.
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    EXPECT_TRUE(w.grab().save(QDir(dir).filePath(file)));
}

TEST(StartupNotices, AClerksStartUpOnBooksWhoseLastGoodBackupIsThreeDaysOldSaysSo) {
    test::SessionFixture f;
    f.addUser(1, "ADMIN", "ADMINISTRATOR");
    f.addUser(2, "CLERK", "CLERK");
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // This is the only run recorded, three days before now, so it is the backup the notice
    // reports.
    ledger::recordBackupRun(f.db(), {now.addDays(-3), true, "/srv/backups/old", "checked"});

    ui::MessageRecorder recorder;
    StartUp s(f.db(), f.session.folder());
    s.showSplash();
    signInWhenAsked("CLERK");
    ASSERT_TRUE(s.signIn());
    s.showMainWindow();
    // Passing the same now used for the record keeps the age at exactly three days.
    s.showNotices(now);
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].title, "Notice");
    EXPECT_EQ(recorder.messages()[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(recorder.messages()[0].text.contains("The last good backup of the books was made"))
        << recorder.messages()[0].text.toStdString();
    EXPECT_TRUE(recorder.messages()[0].text.contains("(3 days ago)"));

    // The status bar names the books the program works on.
    QLabel* panel = s.mainWindow()->findChild<QLabel*>("PanelDatabase");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->text(), "Database : " + app::databaseShown(f.db().spec()));
    EXPECT_TRUE(panel->text().endsWith("/Quill.db"));
    picture(*s.mainWindow(), "startup_database_panel.png");

    // A backup of today: nothing to say.
    recorder.clear();
    // A good run one hour old is now the newest, so the same call at now shows no message.
    ledger::recordBackupRun(f.db(), {now.addSecs(-3600), true, "/srv/backups/new", "checked"});
    s.showNotices(now);
    EXPECT_TRUE(recorder.messages().isEmpty());
}

}  // namespace
