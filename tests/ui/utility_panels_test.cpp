#include "ui/ledger/utility_panels.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include "ui/app_test_support.h"

using namespace quill;

namespace {

class UtilityPanels : public ::testing::Test {
  protected:
    void SetUp() override {
        f.addUser(1, "ADMIN", "ADMINISTRATOR");
        f.addCompany(1, "FIRST TRADERS", "04-05");
        f.session.login().Uid = 1;
        f.session.login().Usr_Name = "ADMINISTRATOR";
        f.session.login().Co_Code = 1;
        f.session.login().Co_Year = "04-05";
        const int days[] = {3, 1, 2};
        for (int i = 0; i < 3; ++i)
            f.db().exec(
                "INSERT INTO Purchase (Co_Code, Co_Year, Vch_No, Vch, Vch_Date) "
                "VALUES (1, '04-05', ?, ?, ?)",
                {i + 1, QString("0000%1").arg(i + 1), data::dateValue(QDate(2004, 4, days[i]))});
    }
    QStringList shownNumbers() {
        QStringList out;
        for (const QSqlRecord& r : f.db().rows("SELECT Vch FROM Purchase ORDER BY Vch_No"))
            out << data::text(r.value(0));
        return out;
    }

    test::SessionFixture f;
    ui::MessageRecorder messages;
};

TEST_F(UtilityPanels, RenumberingByKeys) {
    ui::RenumberingPanel w(f.session);
    ASSERT_TRUE(test::showWindow(&w));
    EXPECT_EQ(w.windowTitle(), " Renumbering");
    QCheckBox* purchase = w.kindBox("Purchase");
    ASSERT_NE(purchase, nullptr);
    purchase->setFocus();
    test::typeKeys(" ");
    EXPECT_TRUE(purchase->isChecked());
    test::pressAccessKey(&w, Qt::Key_E);
    ASSERT_TRUE(test::waitForMessages(messages));
    EXPECT_EQ(messages.lastText(), "Renumbering Completed Successfully.");
    EXPECT_EQ(messages.messages().last().title, "Renumbaring Vouchers");
    EXPECT_EQ(shownNumbers(), (QStringList{"00003", "00001", "00002"}));
    EXPECT_FALSE(w.findChild<QWidget*>("PBar")->isVisible());
}

TEST_F(UtilityPanels, BackupAndRestoreFromTheControlPanel) {
    QTemporaryDir folder;
    ui::ControlPanel w(f.session);
    ASSERT_TRUE(test::showWindow(&w));
    EXPECT_EQ(w.windowTitle(), "Control Panel");

    w.setBackupFolder(folder.filePath("missing"));
    test::pressAccessKey(&w, Qt::Key_S);
    ASSERT_TRUE(test::waitForMessages(messages));
    EXPECT_TRUE(messages.lastText().contains("does not exist"))
        << messages.lastText().toStdString();

    w.setBackupFolder(QDir::toNativeSeparators(folder.path()));
    test::pressAccessKey(&w, Qt::Key_S);
    ASSERT_TRUE(test::waitForMessages(messages, 2));
    EXPECT_EQ(messages.lastText(), "Backup Completed Successfully");
    EXPECT_TRUE(QFile::exists(folder.filePath("Quill.ini")));

    f.db().exec("UPDATE Purchase SET Vch = 'X' || Vch");
    w.findChild<QTabWidget*>("SSTab1")->setCurrentIndex(1);
    w.setRestoreFolder(folder.path());
    test::pressAccessKey(&w, Qt::Key_T);
    ASSERT_TRUE(test::waitForMessages(messages, 4));  // the question, then the result
    EXPECT_EQ(messages.messages()[2].icon, QMessageBox::Question);
    EXPECT_EQ(messages.lastText(), "Restoring completed successfully");
    EXPECT_EQ(shownNumbers(), (QStringList{"00001", "00002", "00003"}));

    w.setRestoreFolder(folder.filePath("missing"));
    test::pressAccessKey(&w, Qt::Key_T);
    ASSERT_TRUE(test::waitForMessages(messages, 5));
    EXPECT_EQ(messages.lastText(), "Backup not found");
}

}  // namespace
