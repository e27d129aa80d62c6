// The masters of a year under GST: the grade master's HSN code with the rate it takes, the
// account master's GSTIN and state; typed, and refused with the box named.

#include "gst/gst_masters.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "accounts_fixture.h"
#include "app/companies.h"
#include "codemasters_support.h"
#include "gst/gst_account_sales.h"
#include "masters/grades.h"
#include "ui/app/frm_comp.h"
#include "ui/masters/frm_acct.h"
#include "ui/masters/frm_grad.h"

using namespace quill;
using ui::FrmGrad;

namespace {

// Opens the grade master on a database holding one grade, BOP with code 1, and with year 03-04 of
// company 1 set under GST in state 19.
class GstGradeMaster : public test::CodeMasterWindowTest {
  protected:
    void SetUp() override {
        db().exec(
            "INSERT INTO Grad_Mast (Code_Grad, Grad_Code, Grad_Name) VALUES (1, 'BOP', 'BROKEN "
            "ORANGE PEKOE')");
        // The year's tax is written inside a unit of work and then committed; ASSERT_FALSE stops
        // the setup if setYearTax returns anything that tests true.
        data::UnitOfWork work(db());
        ASSERT_FALSE(gst::setYearTax(db(), 1, "03-04", {true, "19"}));
        work.commit();
    }
    // selectAll makes the typed text replace the box's contents; Return commits it and moves on,
    // and settle runs before the test checks anything.
    void enter(QLineEdit* box, const QString& typed) {
        box->selectAll();
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Return);
        settle();
    }
};

}  // namespace

TEST_F(GstGradeMaster, AGradeTakesItsHsnAndARateFromTheTable) {
    FrmGrad w(session());
    activate(w);
    auto* hsn = child<QLineEdit>(w, "txt_Hsn");
    auto* rate = child<QLabel>(w, "Lbl_Rate");
    // A grade without an HSN of its own is bulk black tea, 5 %.
    EXPECT_EQ(hsn->text(), "090240");
    EXPECT_EQ(rate->text(), "5.00 %");

    // The A here and the G later match the mnemonics of the standard captions &Add and Chan&ge.
    altKey(w, Qt::Key_A);
    EXPECT_EQ(hsn->text(), "090240");  // proposed for a new grade
    enter(child<QLineEdit>(w, "Txt_Grad_Code"), "gtea");
    enter(child<QLineEdit>(w, "Txt_Grad_Name"), "green tea");
    EXPECT_EQ(focusName(), "txt_Hsn");
    // Letters are not taken; a code with no rate is refused where it is typed.
    enter(hsn, "09x01");
    EXPECT_EQ(hsn->text(), "0901");
    EXPECT_EQ(messages.texts(), QStringList{"No GST Rate For This HSN Code"});
    EXPECT_EQ(focusName(), "txt_Hsn");
    EXPECT_FALSE(masters::findGradeByCode(db(), "GTEA"));
    // A code that has a rate shows it and sends the focus to Save, where Return saves the grade.
    enter(hsn, "090210");
    EXPECT_EQ(rate->text(), "5.00 %");
    EXPECT_EQ(focusName(), "Cmd_Save");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // A count still at one means saving added no message; if not, all the texts are printed.
    EXPECT_EQ(messages.texts().size(), 1) << messages.texts().join("|").toStdString();
    const auto added = masters::findGradeByCode(db(), "GTEA");
    ASSERT_TRUE(added);
    // gradeHsn reads the HSN stored for the grade's code, which shows that Save wrote it along
    // with the grade.
    EXPECT_EQ(gst::gradeHsn(db(), added->Code_Grad), "090210");

    // An empty HSN is refused on Save with the box named, and nothing is written.
    altKey(w, Qt::Key_G);
    hsn->clear();
    child<QPushButton>(w, "Cmd_Save")->click();
    settle();
    EXPECT_EQ(messages.texts().last(), "HSN Code Cannot Be Empty");
    EXPECT_EQ(focusName(), "txt_Hsn");
    EXPECT_EQ(gst::gradeHsn(db(), added->Code_Grad), "090210");
    // The window is saved as a picture only when QUILL_SCREENSHOT_DIR is set.
    if (const QString dir = qEnvironmentVariable("QUILL_SCREENSHOT_DIR"); !dir.isEmpty()) {
        QDir().mkpath(dir);
        EXPECT_TRUE(w.grab().save(QDir(dir).filePath("gst-grade.png")));
    }
}

namespace {

// Opens the account master on a database whose year 04-05 of company 1 is set under GST in state
// 19.
class GstAccountMaster : public test::MastersWindowTest {
  protected:
    void SetUp() override {
        data::UnitOfWork work(db());
        ASSERT_FALSE(gst::setYearTax(db(), 1, "04-05", {true, "19"}));
        work.commit();
    }
    // Returns an empty name when no widget has the focus, so checks compare against it instead of
    // dereferencing null.
    static QString focusName() {
        QWidget* f = QApplication::focusWidget();
        return f ? f->objectName() : QString();
    }
    // Focuses the box first so the keys reach it; Return then moves on and settle lets the window
    // react.
    static void typeInto(QWidget* box, const QString& text) {
        box->setFocus();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
        settle();
    }
};

}  // namespace

TEST_F(GstAccountMaster, APartysGstinIsCheckedAndSavedWithTheAccount) {
    using test::child;
    ui::MessageRecorder messages;
    ui::FrmAcct w(session());
    activate(w);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    // The test waits until the mode text reads ADD before it fills any box.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.mode() == "ADD"; }));
    // The code proposed for the new account is read now, so the record can be looked up by it
    // later, whether it was saved or refused.
    const qint64 code = child<QLineEdit>(w, "Txt_Code_Ac")->text().toLongLong();
    typeInto(child<QLineEdit>(w, "Txt_Ac_Name"), "ganga traders");
    typeInto(child<QLineEdit>(w, "Txt_Gr_Code"), "7");
    typeInto(child<QLineEdit>(w, "txt_Type"), "others");
    auto* gstin = child<QLineEdit>(w, "txt_Gstin");
    auto* state = child<QComboBox>(w, "cmb_State");
    // A wrong check character: refused on Save, the GSTIN box named, nothing written.
    gstin->setFocus();
    // The GSTIN is typed in lower case; both the saved value and the box later show it
    // upper-cased.
    QTest::keyClicks(gstin, "19aaach1234k1zq");
    state->setFocus();
    // The state is picked by its item data, the code "19", not by its shown text.
    state->setCurrentIndex(state->findData("19"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.texts().isEmpty(); }));
    EXPECT_EQ(messages.texts(), QStringList{"GSTIN Check Character Is Wrong"});
    EXPECT_EQ(w.mode(), "ADD");
    EXPECT_EQ(focusName(), "txt_Gstin");
    // Mode still ADD, focus on txt_Gstin and no account row together show that Save was refused
    // before anything was written.
    EXPECT_FALSE(masters::findAccount(db(), code));

    // Mended: saved with the account.
    gstin->selectAll();
    QTest::keyClicks(gstin, "19aaach1234k1zp");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.mode() == "VIEW"; }));
    EXPECT_EQ(messages.texts().size(), 1) << messages.texts().join("|").toStdString();
    ASSERT_TRUE(masters::findAccount(db(), code));
    const gst::GstParty party = gst::loadParty(db(), code);
    EXPECT_EQ(party.Gstin, "19AAACH1234K1ZP");
    EXPECT_EQ(party.State, "19");
    EXPECT_EQ(gstin->text(), "19AAACH1234K1ZP");
    picture(w, "gst-account.png");
}

// What an account's deductions on an account sale carry: its own SAC (checked, the box named),
// or no GST for a cost passed on at cost; an account left alone takes the default.
TEST_F(GstAccountMaster, AnAccountsSacOrNoGstIsSavedWithTheAccount) {
    using test::child;
    ui::MessageRecorder messages;
    ui::FrmAcct w(session());
    activate(w);
    // Each call starts a new account with group 7 and type others and returns the code proposed
    // for it.
    auto add = [&](const char* name) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.mode() == "ADD"; }));
        const qint64 code = child<QLineEdit>(w, "Txt_Code_Ac")->text().toLongLong();
        typeInto(child<QLineEdit>(w, "Txt_Ac_Name"), name);
        typeInto(child<QLineEdit>(w, "Txt_Gr_Code"), "7");
        typeInto(child<QLineEdit>(w, "txt_Type"), "others");
        return code;
    };
    auto save = [&] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        settle();
    };
    auto* sac = child<QLineEdit>(w, "txt_Sac");
    auto* service = child<QComboBox>(w, "cmb_Sac");

    const qint64 agent = add("auction house");
    sac->setFocus();
    // Typing into the SAC box is enough to switch the service choice to Own SAC.
    QTest::keyClicks(sac, "12");
    EXPECT_EQ(service->currentText(), "Own SAC");
    save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.texts().isEmpty(); }));
    // Two digits fail the 4, 6 or 8 digit rule, so the account is not written.
    EXPECT_EQ(messages.texts(), QStringList{"SAC Code Must Be 4, 6 Or 8 Digits"});
    EXPECT_EQ(focusName(), "txt_Sac");
    EXPECT_FALSE(masters::findAccount(db(), agent));
    sac->selectAll();
    QTest::keyClicks(sac, "996729");
    save();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.mode() == "VIEW"; }));
    const gst::ServiceChoice own = gst::accountServiceChoice(db(), agent);
    EXPECT_EQ(own.kind, gst::ServiceChoice::Kind::Own);
    EXPECT_EQ(own.sac, "996729");
    EXPECT_EQ(gst::serviceSac(db(), agent), "996729");

    const qint64 insurance = add("insurance at cost");
    service->setFocus();
    // Index 2 is the No GST choice; it is saved as NoTax, and the account then gives an empty SAC.
    service->setCurrentIndex(2);
    save();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.mode() == "VIEW"; }));
    EXPECT_EQ(gst::accountServiceChoice(db(), insurance).kind, gst::ServiceChoice::Kind::NoTax);
    EXPECT_EQ(gst::serviceSac(db(), insurance), "");
    EXPECT_EQ(service->currentText(), "No GST");

    // An account whose choice is left alone saves as Default and takes kCommissionSac as its SAC.
    const qint64 plain = add("plain charges");
    save();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.mode() == "VIEW"; }));
    EXPECT_EQ(gst::accountServiceChoice(db(), plain).kind, gst::ServiceChoice::Kind::Default);
    EXPECT_EQ(gst::serviceSac(db(), plain), gst::kCommissionSac);
    // Only the one refusal was shown across all three accounts.
    EXPECT_EQ(messages.texts().size(), 1) << messages.texts().join("|").toStdString();
    picture(w, "gst-account-sac.png");
}

// The company wizard proposes GST for a new company (its state and GSTIN checked, the box
// named); Create Year proposes the choice of the year open.
namespace {

class GstCompanyWizard : public ::testing::Test {
  protected:
    // Members are built in declaration order, so m_db exists before m_folder and m_session are
    // made from it. A logged-in user is set before any window opens.
    GstCompanyWizard() : m_folder(m_db.folder()), m_session(m_db.db(), m_folder) {
        m_session.login().Uid = 1;
        m_session.login().Usr_Name = "ADMINISTRATOR";
    }
    data::Database& db() { return m_db.db(); }
    static void activate(QWidget& w) {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    template <typename T>
    static T* child(QWidget& w, const char* name) {
        T* c = w.findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    test::TestDatabase m_db{data::Dialect::SQLite};
    data::DataFolder m_folder;
    app::Session m_session;
};

}  // namespace

TEST_F(GstCompanyWizard, ANewCompanyIsProposedGstAndANewYearTakesTheOpenYearsChoice) {
    ui::MessageRecorder messages;
    {
        // The wizard lives in its own block, so it is destroyed before the stored company and year
        // are read.
        ui::FrmComp w(m_session, app::CompanyMode::Add);
        // With today set to 1 July 2017, the new company's first year is 17-18, the year read
        // after the block.
        w.setToday(QDate(2017, 7, 1));
        activate(w);
        auto* tax = child<QComboBox>(w, "cmb_Tax");
        auto* state = child<QComboBox>(w, "cmb_State");
        EXPECT_EQ(tax->currentText(), "GST");
        EXPECT_EQ(state->currentData().toString(), "19");
        QTest::keyClicks(child<QLineEdit>(w, "Co_Name"), "QUILL TRADERS");
        child<QLineEdit>(w, "Fifo")->setText("Y");
        // A GSTIN of another state than the one chosen: refused, the box named.
        child<QLineEdit>(w, "GST_No")->setText("33AAACH7409R1Z8");
        child<QPushButton>(w, "cmdFinish")->click();
        EXPECT_EQ(messages.texts(), QStringList{"GSTIN Does Not Belong To The State"});
        EXPECT_EQ(w.page(), 3);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "GST_No");
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Comp_Mast").toInt(), 0);

        // Tamil Nadu chosen by keys on the state box: saved under GST there.
        child<QTabWidget>(w, "SSTab1")->setCurrentIndex(0);
        state->setFocus();
        state->setCurrentIndex(state->findData("33"));
        child<QPushButton>(w, "cmdFinish")->click();
        EXPECT_EQ(messages.texts().size(), 1) << messages.texts().join("|").toStdString();
        ASSERT_TRUE(w.finished());
    }
    const gst::GstYear first = gst::yearTax(db(), 1, "17-18");
    EXPECT_TRUE(first.gst);
    EXPECT_EQ(first.State, "33");

    // Year mode proposes from the open year, so 17-18 is chosen first; its GST choice and state 33
    // are what the new year's boxes start with.
    ASSERT_TRUE(app::chooseCompanyYear(db(), m_session.login(), 1, "17-18"));
    ui::FrmComp year(m_session, app::CompanyMode::Year);
    year.setToday(QDate(2018, 6, 1));
    activate(year);
    EXPECT_EQ(child<QComboBox>(year, "cmb_Tax")->currentText(), "GST");
    EXPECT_EQ(child<QComboBox>(year, "cmb_State")->currentData().toString(), "33");
    if (const QString dir = qEnvironmentVariable("QUILL_SCREENSHOT_DIR"); !dir.isEmpty()) {
        QDir().mkpath(dir);
        EXPECT_TRUE(year.grab().save(QDir(dir).filePath("gst-create-year.png")));
    }
    // Dates from 1 April 2018 to 31 March 2019 make the new year 18-19.
    child<QDateEdit>(year, "Op_Date")->setDate(QDate(2018, 4, 1));
    child<QDateEdit>(year, "Cl_Date")->setDate(QDate(2019, 3, 31));
    child<QPushButton>(year, "cmdFinish")->click();
    EXPECT_EQ(messages.texts().size(), 1) << messages.texts().join("|").toStdString();
    EXPECT_TRUE(gst::isGstYear(db(), 1, "18-19"));
    EXPECT_EQ(gst::yearTax(db(), 1, "18-19").State, "33");
}

// Change Information shows the open year's choice; a year without bills changes its state,
// one with bills under GST keeps its choice (refused, the box named).
TEST_F(GstCompanyWizard, ChangeInformationChangesTheYearsStateWhereItsBillsAllow) {
    ui::MessageRecorder messages;
    {
        ui::FrmComp w(m_session, app::CompanyMode::Add);
        w.setToday(QDate(2017, 7, 1));
        activate(w);
        QTest::keyClicks(child<QLineEdit>(w, "Co_Name"), "QUILL TRADERS");
        child<QLineEdit>(w, "Fifo")->setText("Y");
        child<QPushButton>(w, "cmdFinish")->click();
        ASSERT_TRUE(w.finished()) << messages.texts().join("|").toStdString();
    }
    ASSERT_TRUE(app::chooseCompanyYear(db(), m_session.login(), 1, "17-18"));
    // Opens Change Information, sets the state by its data code, presses Finish and returns the
    // name of the widget left with the focus, or an empty name if none has it.
    auto change = [&](const char* state) {
        ui::FrmComp w(m_session, app::CompanyMode::Change);
        activate(w);
        auto* tax = child<QComboBox>(w, "cmb_Tax");
        auto* box = child<QComboBox>(w, "cmb_State");
        EXPECT_EQ(tax->currentText(), "GST");
        box->setCurrentIndex(box->findData(state));
        if (const QString dir = qEnvironmentVariable("QUILL_SCREENSHOT_DIR"); !dir.isEmpty())
            EXPECT_TRUE(w.grab().save(QDir(dir).filePath("gst-change-information.png")));
        child<QPushButton>(w, "cmdFinish")->click();
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    };
    change("33");
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
    EXPECT_EQ(gst::yearTax(db(), 1, "17-18").State, "33");

    // One bill of the year under GST is enough to lock the year's tax choice.
    db().exec(
        "INSERT INTO Gst_Bill (Co_Code, Co_Year, Vch_Type, Vch_No, Vch, Vch_Date, Code_Ac) "
        "VALUES (1, '17-18', 'SL', 1, '0001', ?, 0)",
        {data::dateValue(QDate(2017, 7, 2))});
    // The refusal puts the focus on the tax box, and the year's state stays 33.
    EXPECT_EQ(change("19"), "cmb_Tax");
    EXPECT_EQ(messages.texts(), QStringList{"The Year Has Bills Under GST: Its Tax Cannot Change"});
    EXPECT_EQ(gst::yearTax(db(), 1, "17-18").State, "33");
}

// Change Information in a GST year: a number kept from before GST does not stop other changes;
// a GSTIN typed anew is checked as on Add, the box named and nothing written.
TEST_F(GstCompanyWizard, ChangeInformationChecksAGstinTypedAnew) {
    ui::MessageRecorder messages;
    {
        ui::FrmComp w(m_session, app::CompanyMode::Add);
        w.setToday(QDate(2017, 7, 1));
        activate(w);
        QTest::keyClicks(child<QLineEdit>(w, "Co_Name"), "QUILL TRADERS");
        child<QLineEdit>(w, "Fifo")->setText("Y");
        child<QPushButton>(w, "cmdFinish")->click();
        ASSERT_TRUE(w.finished()) << messages.texts().join("|").toStdString();
    }
    // GST_No is set directly in the table to a value that is not a valid GSTIN, so the first
    // Change shows that a number left untouched is not checked again.
    db().exec("UPDATE Comp_Mast SET GST_No = 'G-77' WHERE Co_Code = 1");
    ASSERT_TRUE(app::chooseCompanyYear(db(), m_session.login(), 1, "17-18"));
    auto change = [&](const char* gstin) {
        ui::FrmComp w(m_session, app::CompanyMode::Change);
        activate(w);
        // A null gstin leaves the box as it was loaded.
        if (gstin) child<QLineEdit>(w, "GST_No")->setText(gstin);
        child<QPushButton>(w, "cmdFinish")->click();
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    };
    auto stored = [&] { return db().scalar("SELECT GST_No FROM Comp_Mast").toString(); };
    change(nullptr);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
    EXPECT_EQ(stored(), "G-77");

    // A GSTIN typed anew is checked as on Add: the wrong check character sends the focus back to
    // GST_No, and the stored number stays.
    EXPECT_EQ(change("19AAACH1234K1ZQ"), "GST_No");
    EXPECT_EQ(messages.texts(), QStringList{"GSTIN Check Character Is Wrong"});
    EXPECT_EQ(stored(), "G-77");

    change("19AAACH1234K1ZP");
    EXPECT_EQ(messages.texts().size(), 1) << messages.texts().join("|").toStdString();
    EXPECT_EQ(stored(), "19AAACH1234K1ZP");
}
