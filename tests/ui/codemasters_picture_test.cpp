// Renders the code master windows, so their look can be checked by eye:
// QUILL_CODEMASTERS_PICTURES=/some/folder writes the PNGs there. Each window is shown as
// the main window shows it (a maximised child of an MDI area), or as a dialog.

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>

#include "app_test_support.h"
#include "codemasters_support.h"
#include "ui/masters/frm_bsgr.h"
#include "ui/masters/frm_gard.h"
#include "ui/masters/frm_grad.h"
#include "ui/masters/frm_parame.h"
#include "ui/masters/frm_type.h"

using namespace quill;

namespace {

// Fixture that adds picture saving and a cut-off text check to the shared code master fixture; it
// inherits the database, session and message recorder from there.
class CodeMasterPictures : public test::CodeMasterWindowTest {
  protected:
    // Does nothing unless the environment variable names a folder, so ordinary test runs write no
    // files. mkpath creates the folder and any missing parents, and a grab that cannot be saved
    // fails the test.
    void save(QWidget& w, const QString& name) {
        const QString dir = qEnvironmentVariable("QUILL_CODEMASTERS_PICTURES");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        ASSERT_TRUE(w.grab().save(QDir(dir).filePath(name)));
    }

    // The window as a maximised MDI child of a 1024 x 680 area.
    void inMdi(QWidget* form, const QString& name, const std::function<void()>& before = {}) {
        // The area lives on the stack and the form becomes the child of its subwindow, so Qt
        // deletes the form with the area when inMdi returns. That is why callers pass forms made
        // with new.
        QMdiArea area;
        area.resize(1024, 680);
        QMdiSubWindow* sub = area.addSubWindow(form);
        area.show();
        sub->showMaximized();
        area.activateWindow();
        // Waiting for the area to become active comes before the before step, so keys typed there
        // reach the form.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
        // The before step runs only once the window is shown maximised, so it can type into fields
        // or open help. settle then lets queued focus and timer work finish before any size is
        // measured.
        if (before) before();
        settle();
        // Nothing is cut off: every label and button shows its whole text.
        for (QLabel* l : form->findChildren<QLabel*>())
            if (l->isVisible() && !l->wordWrap()) {
                EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
            }
        for (QPushButton* b : form->findChildren<QPushButton*>())
            if (b->isVisible()) {
                // The '&' marks the access key and is not drawn, so it is removed before
                // measuring. For example, "&Save" is measured as "Save", and the button must be at
                // least that width plus 16 pixels.
                const int text = b->fontMetrics().horizontalAdvance(QString(b->text()).remove('&'));
                EXPECT_GE(b->width(), text + 16) << b->text().toStdString();
            }
        save(area, name);
    }
};

}  // namespace

TEST_F(CodeMasterPictures, TypeMaster) { inMdi(new ui::FrmType(session()), "type_master.png"); }

TEST_F(CodeMasterPictures, GroupMasterAdding) {
    auto* w = new ui::FrmBsgr(session());
    // The lambda keeps a raw pointer to the form. This works because the subwindow owns the form
    // until inMdi returns.
    inMdi(w, "group_master.png", [w] {
        w->add();
        QTest::keyClicks(w->findChild<QLineEdit*>("txt_Gr_Name"), "tea stock");
    });
}

TEST_F(CodeMasterPictures, GardenMaster) {
    // The three gardens give the list some rows to show in the picture.
    db().exec(
        "INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (1, 'AM', 'AMGOORIE'), "
        "(2, 'GV', 'GREEN VALLEY'), (3, 'SJ', 'SINGLIJAN')");
    inMdi(new ui::FrmGard(session()), "garden_master.png");
}

TEST_F(CodeMasterPictures, GradeMasterWithHelp) {
    db().exec(
        "INSERT INTO Grad_Mast (Code_Grad, Grad_Code, Grad_Name) VALUES (1, 'BOP', 'BROKEN ORANGE "
        "PEKOE'), "
        "(2, 'CD', 'CTC DUST'), (3, 'FOP', 'FLOWERY ORANGE PEKOE')");
    auto* w = new ui::FrmGrad(session());
    inMdi(w, "grade_master.png", [w] { w->toggleHelp(); });
    // A second grade window is shown on its own as a top-level window, with help open, so both
    // layouts get a picture.
    ui::FrmGrad alone(session());
    activate(alone);
    alone.toggleHelp();
    settle();
    save(alone, "grade_master_alone.png");
}

TEST_F(CodeMasterPictures, PurchaseParameters) {
    ui::FrmParame w(session(), "PURCHASE");
    activate(w);
    settle();
    // The cell editor must lie exactly over the account code cell of the first grid row.
    EXPECT_EQ(w.editor()->geometry(),
              w.grid()->visualItemRect(w.grid()->item(0, ui::FrmParame::ColAcCode)));
    save(w, "purchase_parameters.png");
    ui::FrmParame sales(session(), "SALE");
    activate(sales);
    settle();
    save(sales, "sales_parameters.png");
}

TEST_F(CodeMasterPictures, GardenQuickAdd) {
    QSize shown;
    // The handler passed to whenModal receives the dialog that quickAdd opens. It records the
    // dialog's size, saves a picture and clicks Cancel, so quickAdd returns false.
    test::whenModal([&](QWidget* w) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        settle();
        shown = w->size();
        save(*w, "garden_quick_add.png");
        w->findChild<QPushButton*>("Cmd_Cancel")->click();
    });
    EXPECT_FALSE(ui::FrmGard::quickAdd(nullptr, session(), "sj"));
    EXPECT_GE(shown.width(), 600);
}
