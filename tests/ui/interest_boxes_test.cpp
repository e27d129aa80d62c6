// The interest boxes of the report form (INTCAL): digits only, and a rate or the days may not be
// left empty.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "ui/app_test_support.h"
#include "ui/forms/messages.h"
#include "ui/reports/frm_tran_rep.h"

using namespace quill;

namespace {

// The report form is opened in INTCAL mode for company 1, year 03-04, and the test waits until it
// is the active window, since the key clicks need focus there.
class InterestBoxes : public ::testing::Test {
  protected:
    void SetUp() override {
        f.addCompany(1, "PLOVER TEA TRADERS", "03-04");
        app::LoginInfo& login = f.session.login();
        login.Uid = 1;
        login.Usr_Name = "ADMINISTRATOR";
        login.Co_Code = 1;
        login.Co_Name = "PLOVER TEA TRADERS";
        login.Co_Year = "03-04";
        login.Op_Date = QDate(2003, 4, 1);
        login.Cl_Date = QDate(2004, 3, 31);
        // The form is built only after the login is filled in.
        form = std::make_unique<ui::FrmTranRep>(f.session, "INTCAL");
        form->resize(900, 1000);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // A box that is missing fails the test and gives a null pointer.
    QLineEdit* box(const char* name) {
        auto* b = form->findChild<QLineEdit*>(name);
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    static QString focusName() {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    // Focus arrives through events, so this waits until the box really has it.
    bool focusOn(QLineEdit* b) {
        b->setFocus(Qt::OtherFocusReason);
        return QTest::qWaitFor([&] { return QApplication::focusWidget() == b; });
    }
    // Empties the box by keys.
    static void empty(QLineEdit* b) {
        // The cursor goes to the end and each character is deleted by Backspace, so the box's key
        // handling sees every deletion.
        b->end(false);
        while (!b->text().isEmpty()) QTest::keyClick(b, Qt::Key_Backspace);
    }

    test::SessionFixture f;
    ui::MessageRecorder recorder;
    std::unique_ptr<ui::FrmTranRep> form;
};

}  // namespace

TEST_F(InterestBoxes, TakeOnlyDigits) {
    for (const char* name : {"Txt_Idays", "TxtCrrate", "TxtDrrate", "TxtDays"}) {
        QLineEdit* b = box(name);
        ASSERT_TRUE(focusOn(b)) << name;
        empty(b);
        // Letter, point and minus are dropped; only the digits 1 and 5 stay.
        QTest::keyClicks(b, "1a.5-");
        EXPECT_EQ(b->text(), "15") << name;
        // Backspace still edits the box after the filter.
        QTest::keyClick(b, Qt::Key_Backspace);
        EXPECT_EQ(b->text(), "1") << name;
        // Enter still moves on.
        QTest::keyClick(b, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != b; })) << name;
    }
    EXPECT_TRUE(recorder.messages().isEmpty());
}

TEST_F(InterestBoxes, ARateOrTheDaysLeftEmptyIsRefused) {
    struct Case {
        const char* box;
        const char* message;  // empty: leaving it empty is allowed
    };
    // Each rate and the interest days refuse an empty box; Txt_Idays may be left empty and lets
    // Enter move on.
    for (const Case& c : {Case{"TxtCrrate", "Please Enter Credit Interest %...."},
                          Case{"TxtDrrate", "Please Enter Debit Interest %..."},
                          Case{"TxtDays", "Please Enter Days For Interest Calculation..."},
                          Case{"Txt_Idays", ""}}) {
        recorder.clear();
        QLineEdit* b = box(c.box);
        ASSERT_TRUE(focusOn(b)) << c.box;
        // The box's text is put back after each case, so the next case starts from the form's own
        // values.
        const QString before = b->text();
        empty(b);
        QTest::keyClick(b, Qt::Key_Return);
        if (QString(c.message).isEmpty()) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != b; }));
            EXPECT_TRUE(recorder.messages().isEmpty()) << c.box;
        } else {
            // A refusal is one Information message titled Reports, and focus comes back to the
            // empty box.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.messages().isEmpty(); })) << c.box;
            EXPECT_EQ(recorder.texts(), QStringList{c.message});
            EXPECT_EQ(recorder.messages().front().title, "Reports");
            EXPECT_EQ(recorder.messages().front().icon, QMessageBox::Information);
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == b; }))
                << c.box << " " << focusName().toStdString();
        }
        b->setText(before);
    }
}
