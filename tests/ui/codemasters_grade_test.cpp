/*
 * Exercises the grade master window through the keyboard and buttons against Grad_Mast rows seeded
 * by addGrade. It checks the character filtering of the code and name boxes, the blank and
 * duplicate refusals, and the recovery when another user takes the proposed code. It also covers
 * the help panel, type-ahead search in the list and the modal quick add. Each test activates a
 * fresh window before typing and calls settle after a Return that may move focus.
 */
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

#include "app_test_support.h"
#include "codemasters_support.h"
#include "masters/grades.h"
#include "ui/forms/record_form.h"
#include "ui/masters/frm_grad.h"

using namespace quill;
using ui::FrmGrad;

namespace {

// Shares the code-master fixture and adds only direct row insertion for grades.
class GradeMasterWindow : public test::CodeMasterWindowTest {
  protected:
    // The code is chosen here, so the window's proposed code for a new grade is the next free one:
    // 2 after seeding 1.
    void addGrade(qint64 code, const QString& gradeCode, const QString& name) {
        db().exec("INSERT INTO Grad_Mast (Code_Grad, Grad_Code, Grad_Name) VALUES (?, ?, ?)",
                  {code, gradeCode, name});
    }
};

}  // namespace

TEST_F(GradeMasterWindow, AddChangeAndDeleteWithTheKeyboard) {
    addGrade(1, "BOP", "BROKEN ORANGE PEKOE");
    FrmGrad w(session());
    EXPECT_EQ(w.windowTitle(), "Grade Master");
    // The window size is given in twips and converted, and it is checked before the help panel can
    // change the height.
    EXPECT_EQ(w.size(), QSize(ui::twipsToPixels(11370), ui::twipsToPixels(6240)));
    activate(w);
    auto* code = child<QLineEdit>(w, "Txt_Grad_Code");
    auto* name = child<QLineEdit>(w, "Txt_Grad_Name");
    EXPECT_EQ(code->maxLength(), 8);
    EXPECT_EQ(code->text(), "BOP");
    // The first grade is both the list's current row and the one shown in the boxes.
    EXPECT_EQ(w.list()->current()->code, "BOP");

    altKey(w, Qt::Key_A);
    EXPECT_EQ(w.mode(), "ADD");
    EXPECT_EQ(focusName(), "Txt_Grad_Code");
    // Only letters, space, "(", ")" and "-" are taken; letters in capitals.
    QTest::keyClicks(code, "cd1(s)-.");
    // From "cd1(s)-." the digit "1" and the "." are dropped and the letters are raised, giving
    // "CD(S)-".
    EXPECT_EQ(code->text(), "CD(S)-");
    QTest::keyClick(code, Qt::Key_Return);
    settle();
    EXPECT_EQ(focusName(), "Txt_Grad_Name");
    QTest::keyClicks(name, "ctc dust 2");
    // The digit is dropped here too and the trailing space stays in the box. The saved name is
    // "CTC DUST" without it, so the text is trimmed on save.
    EXPECT_EQ(name->text(), "CTC DUST ");
    QTest::keyClick(name, Qt::Key_Return);
    settle();
    EXPECT_EQ(focusName(), "Cmd_Save");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
    const auto added = masters::findGradeByCode(db(), "CD(S)-");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->Code_Grad, 2);
    EXPECT_EQ(added->Grad_Name, "CTC DUST");
    EXPECT_EQ(w.list()->current()->key, 2);  // the last row

    // Change the shown grade: its own code passes the check.
    altKey(w, Qt::Key_G);
    EXPECT_EQ(focusName(), "Txt_Grad_Code");
    // Return on the unchanged code passes the duplicate check because the matching row is the
    // grade being changed.
    QTest::keyClick(code, Qt::Key_Return);
    settle();
    // Selecting first makes the typing replace the old name rather than add to it.
    name->selectAll();
    QTest::keyClicks(name, "dust");
    QTest::keyClick(name, Qt::Key_Return);
    settle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
    EXPECT_EQ(masters::findGrade(db(), 2)->Grad_Name, "DUST");

    altKey(w, Qt::Key_D);
    EXPECT_EQ(messages.texts(), QStringList{"Do You Want To Delete This Record"})
        << messages.texts().join("|").toStdString();
    EXPECT_FALSE(masters::findGrade(db(), 2));
    // Deleting the last row moves the current row back to grade 1.
    EXPECT_EQ(w.list()->current()->key, 1);
}

TEST_F(GradeMasterWindow, RefusalsAndTheCodeTakenByAnotherUser) {
    addGrade(1, "BOP", "BROKEN ORANGE PEKOE");
    FrmGrad w(session());
    activate(w);
    auto* code = child<QLineEdit>(w, "Txt_Grad_Code");
    auto* name = child<QLineEdit>(w, "Txt_Grad_Name");
    child<QPushButton>(w, "Cmd_Add")->click();

    struct Case {
        QLineEdit* box;
        const char* typed;
        const char* message;
        // Each case expects one message titled "Grade Master", with focus kept in the box that was
        // refused.
        const char* valid;  // left in the box afterwards, so that it may be left
    } cases[] = {
        {code, "", "Grade Code Blank Not Valid", "FOP"},
        {code, "bop", "Duplicate Entry", "FOP"},
        {name, "", "Grade Name Blank Not Valid", "FLOWERY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        messages.clear();
        c.box->setFocus();
        c.box->clear();
        QTest::keyClicks(c.box, c.typed);
        QTest::keyClick(c.box, Qt::Key_Return);
        settle();
        ASSERT_EQ(messages.texts(), QStringList{c.message})
            << messages.texts().join("|").toStdString();
        EXPECT_EQ(messages.messages().first().title, "Grade Master");
        EXPECT_EQ(QApplication::focusWidget(), c.box);
        c.box->setText(c.valid);
    }
    messages.clear();
    code->clear();
    name->clear();
    child<QPushButton>(w, "Cmd_Save")->click();
    // With both boxes empty, Save reports only the code check.
    EXPECT_EQ(messages.texts(), QStringList{"Code Is Empty"})
        << messages.texts().join("|").toStdString();

    // The proposed code 2 is taken meanwhile: the next free one is used and named.
    messages.clear();
    code->setText("FOP");
    name->setText("FLOWERY ORANGE PEKOE");
    // The window proposed code 2 when Add was clicked. Inserting 2 now, before Save, makes the
    // save find the code taken.
    addGrade(2, "PD", "PEKOE DUST");
    child<QPushButton>(w, "Cmd_Save")->click();
    // The text joins its two parts with a carriage return, and the whole string is compared
    // exactly.
    ASSERT_EQ(messages.texts(),
              QStringList{
                  "Your Grade Group Code is Entered By Other User\rNow Your Code is Changed as 3"})
        << messages.texts().join("|").toStdString();
    // The grade is stored under code 3, the next free code after 1 and 2, and the window goes back
    // to view mode.
    EXPECT_EQ(masters::findGrade(db(), 3)->Grad_Code, "FOP");
    EXPECT_EQ(w.mode(), "VIEW");
}

TEST_F(GradeMasterWindow, AGradeWithLotsIsNotDeleted) {
    addGrade(1, "BOP", "BROKEN ORANGE PEKOE");
    // The lot refers to grade 1, so the delete is refused after the question.
    addLot(1, QVariant(), 1, 17, 16);
    FrmGrad w(session());
    activate(w);
    child<QPushButton>(w, "Cmd_Delete")->click();
    ASSERT_EQ(messages.texts(), (QStringList{"Do You Want To Delete This Record",
                                             "You can not Delete This Record.........."}))
        << messages.texts().join("|").toStdString();
    EXPECT_TRUE(masters::findGrade(db(), 1));
}

TEST_F(GradeMasterWindow, HelpTogglesThePanel) {
    FrmGrad w(session());
    activate(w);
    auto* help = child<QPushButton>(w, "Cmd_Help");
    // The button text shows the panel's state: ">>" when closed and "<<" when open.
    EXPECT_EQ(help->text(), "&Help >>");
    EXPECT_FALSE(w.helpShown());
    help->click();
    EXPECT_EQ(help->text(), "&Help <<");
    EXPECT_TRUE(child<QFrame>(w, "Fra_Help")->isVisible());
    // Opening the panel grows the window from 6240 to 7275 twips high, and closing it gives back
    // 6240.
    EXPECT_EQ(w.height(), ui::twipsToPixels(7275));
    help->click();
    EXPECT_EQ(help->text(), "&Help >>");
    EXPECT_FALSE(w.helpShown());
    EXPECT_EQ(w.height(), ui::twipsToPixels(6240));
    // The help button works in every mode.
    child<QPushButton>(w, "Cmd_Add")->click();
    EXPECT_TRUE(help->isEnabled());
    child<QPushButton>(w, "Cmd_Cancel")->click();
    EXPECT_TRUE(help->isEnabled());
}

TEST_F(GradeMasterWindow, TypingInTheCodeColumnSearchesTheGradeCodes) {
    addGrade(1, "BOP", "BROKEN ORANGE PEKOE");
    addGrade(2, "BP", "BROKEN PEKOE");
    addGrade(3, "CD", "CTC DUST");
    FrmGrad w(session());
    activate(w);
    auto* view = w.list()->view();
    view->setFocus();
    // The search text builds up: "b" and then "bp" select BP, the one code starting with "BP". The
    // boxes follow the selected row.
    QTest::keyClicks(view, "bp");
    EXPECT_EQ(w.list()->current()->code, "BP");
    EXPECT_EQ(child<QLineEdit>(w, "Txt_Grad_Name")->text(), "BROKEN PEKOE");
    // Backspace cuts the search to "B", and "O" makes it "BO", which only BOP matches.
    QTest::keyClick(view, Qt::Key_Backspace);
    QTest::keyClick(view, Qt::Key_O);
    EXPECT_EQ(w.list()->current()->code, "BOP");
}

TEST_F(GradeMasterWindow, QuickAddHandsTheNewGradeBack) {
    addGrade(1, "BOP", "BROKEN ORANGE PEKOE");
    QString shownCode;
    QString focused;
    bool done = false;
    test::whenModal([&](QWidget* w) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        auto* form = qobject_cast<FrmGrad*>(w);
        ASSERT_NE(form, nullptr);
        // gradeDone is read while the modal form still exists, because the form is gone after
        // quickAdd returns.
        done = form->gradeDone();
        shownCode = w->findChild<QLineEdit*>("Txt_Grad_Code")->text();
        focused = focusName();
        auto* name = w->findChild<QLineEdit*>("Txt_Grad_Name");
        QTest::keyClicks(name, "golden tips");
        QTest::keyClick(name, Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    const std::optional<ui::NewGrade> created = FrmGrad::quickAdd(nullptr, session(), "gt");
    EXPECT_TRUE(done);
    EXPECT_EQ(shownCode, "GT");
    EXPECT_EQ(focused, "Txt_Grad_Name");
    ASSERT_TRUE(created);
    // The new grade gets code 2, the next after the seeded 1, and its code text is upper-cased
    // from "gt".
    EXPECT_EQ(created->New_Grad_Code, 2);
    EXPECT_EQ(created->New_Grade_Text, "GT");
    EXPECT_EQ(created->New_Grad_Name, "GOLDEN TIPS");
    EXPECT_EQ(masters::findGradeByCode(db(), "GT")->Grad_Name, "GOLDEN TIPS");

    // Cancel gives back no grade, stores nothing and shows no message.
    test::whenModal([](QWidget* w) { w->findChild<QPushButton*>("Cmd_Cancel")->click(); });
    EXPECT_FALSE(FrmGrad::quickAdd(nullptr, session(), "XX"));
    EXPECT_FALSE(masters::findGradeByCode(db(), "XX"));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
}
