#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "support/stock_books.h"
#include "ui/app_test_support.h"
#include "ui/forms/messages.h"
#include "ui/reports/frm_tran_rep.h"

using namespace quill;
using quill::ui::FrmTranRep;

namespace {

// The report form on the stock books (tests/support/stock_books.h).
class TradeReportsForm : public ::testing::Test {
  protected:
    void SetUp() override {
        books = test::fillStockBooks(f.db());
        app::LoginInfo& login = f.session.login();
        login.Uid = 1;
        login.Usr_Name = "ADMINISTRATOR";
        login.Co_Code = books.Co_Code;
        login.Co_Name = "PLOVER TEA TRADERS";
        login.Co_Year = books.Co_Year;
        login.Op_Date = books.Op_Date;
        login.Cl_Date = books.Cl_Date;
    }
    FrmTranRep* open(const QString& code) {
        form = std::make_unique<FrmTranRep>(f.session, code);
        form->resize(900, 1000);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != nullptr; }));
        return form.get();
    }
    template <class T>
    T* get(const char* name) {
        T* child = form->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    static QString focusName() {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    static void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
    bool focusReaches(const char* name) {
        return QTest::qWaitFor([&] { return focusName() == QLatin1String(name); });
    }
    QByteArray readFile(const QString& name) const {
        QFile file(QDir(f.database.folder()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    test::SessionFixture f;
    test::StockBooks books;
    ui::MessageRecorder recorder;
    std::unique_ptr<FrmTranRep> form;
};

}  // namespace

// The stock statement's options by keys: the kind of lot opens only for purchase lots, and the
// choice reaches the statement written.
TEST_F(TradeReportsForm, StockStatementOptionsReachTheReport) {
    open("STKS");
    auto* frame = get<QGroupBox>("FrmTrial");
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->title(), "Option");
    auto* rate = get<QComboBox>("CmbSingle");
    auto* source = get<QComboBox>("CmbGroup");
    auto* kind = get<QComboBox>("CmbClosing");
    EXPECT_EQ(source->currentText(), "All");
    EXPECT_EQ(kind->currentText(), "All");
    EXPECT_FALSE(kind->isEnabled());
    QStringList captions;
    for (QLabel* l : frame->findChildren<QLabel*>()) captions << l->text();
    EXPECT_EQ(captions,
              (QStringList{"Value By Effective/Master Rate", "Purc./Consig./ALL", "RD/OGS/ALL"}));

    // Enter walks from the variant through the dates into the options.
    ASSERT_TRUE(focusReaches("Cmb_Detail"));
    key(Qt::Key_Return);
    ASSERT_TRUE(focusReaches("DTP_Fdate"));
    key(Qt::Key_Return);
    ASSERT_TRUE(focusReaches("DTP_Tdate"));
    key(Qt::Key_Return);
    ASSERT_TRUE(focusReaches("CmbSingle"));
    key(Qt::Key_Down);  // Effective
    EXPECT_EQ(rate->currentText(), "Effective");
    key(Qt::Key_Return);
    ASSERT_TRUE(focusReaches("CmbGroup"));
    key(Qt::Key_Up);  // Consig
    EXPECT_FALSE(kind->isEnabled());
    key(Qt::Key_Up);  // Purc
    EXPECT_EQ(source->currentText(), "Purc");
    EXPECT_TRUE(kind->isEnabled());
    key(Qt::Key_Return);
    ASSERT_TRUE(focusReaches("CmbClosing"));
    key(Qt::Key_Up);  // OGS
    reports::ReportRequest r = form->request();
    EXPECT_EQ(r.rateFlag, "Effective");
    EXPECT_EQ(r.stockSource, "Purc");
    EXPECT_EQ(r.stockKind, "OGS");
    key(Qt::Key_Return);
    ASSERT_TRUE(focusReaches("OptScr"));

    const QString dir = qEnvironmentVariable("QUILL_SCREENSHOT_DIR");
    if (!dir.isEmpty()) form->grab().save(QDir(dir).filePath("stock-statement-options.png"));

    get<QRadioButton>("OptTxt")->setChecked(true);
    get<QLineEdit>("Txt_File")->setText("stks_ogs.txt");
    form->ok();
    EXPECT_TRUE(recorder.messages().isEmpty()) << recorder.lastText().toStdString();
    const QByteArray ogs = readFile("stks_ogs.txt");
    EXPECT_TRUE(ogs.contains("MK/12"));
    EXPECT_FALSE(ogs.contains("AR/101"));
    EXPECT_FALSE(ogs.contains("CT/300"));

    // Consignment lots: the kind is closed and counts for nothing.
    source->setFocus();
    ASSERT_TRUE(focusReaches("CmbGroup"));
    key(Qt::Key_Down);  // Consig
    EXPECT_FALSE(kind->isEnabled());
    r = form->request();
    EXPECT_EQ(r.stockSource, "Consig");
    EXPECT_EQ(r.stockKind, "All");
    get<QLineEdit>("Txt_File")->setText("stks_consig.txt");
    form->ok();
    const QByteArray consig = readFile("stks_consig.txt");
    EXPECT_TRUE(consig.contains("CT/300"));
    EXPECT_FALSE(consig.contains("MK/12"));
}

// The garden summaries: the garden frame, the garden chosen by its name or from the list.
TEST_F(TradeReportsForm, GardenChosenByNameOrFromTheList) {
    open("GARDWISESUM");
    auto* credit = get<QGroupBox>("Frm_credit");
    EXPECT_TRUE(credit->isVisible());
    EXPECT_EQ(credit->title(), "Select Garden");
    auto* all = get<QCheckBox>("Check_All");
    EXPECT_EQ(all->text(), "All Garden");
    auto* detail = get<QComboBox>("Cmb_Detail");
    EXPECT_EQ(detail->count(), 2);
    EXPECT_EQ(detail->itemText(0), "Purchase");
    EXPECT_EQ(detail->itemText(1), "Consignment");
    EXPECT_FALSE(get<QWidget>("Frm_Party")->isVisible());

    // Nothing chosen: refused, the focus back in the box.
    get<QRadioButton>("OptTxt")->setChecked(true);
    get<QLineEdit>("Txt_File")->setText("gardens.txt");
    form->ok();
    EXPECT_EQ(recorder.texts(), QStringList{"Please Select Garden..."});
    ASSERT_TRUE(focusReaches("TxtType1"));

    // A name that is no garden opens the list; the garden chosen there is put in the box.
    QTest::keyClicks(QApplication::focusWidget(), "cast");
    QString listTitle;
    QTimer::singleShot(0, [&] {
        if (!QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; })) return;
        QWidget* list = QApplication::activeModalWidget();
        listTitle = list->windowTitle();
        QTest::keyClick(list->focusWidget() ? list->focusWidget() : list, Qt::Key_Down);
        QTest::keyClick(list->focusWidget() ? list->focusWidget() : list, Qt::Key_Return);
    });
    key(Qt::Key_Return);
    EXPECT_EQ(listTitle, "Select Garden Code");
    EXPECT_EQ(get<QLineEdit>("TxtType1")->text(), "CASTLETON");
    ASSERT_TRUE(focusReaches("Check_All"));

    recorder.clear();
    form->ok();
    EXPECT_TRUE(recorder.messages().isEmpty()) << recorder.lastText().toStdString();
    const QByteArray one = readFile("gardens.txt");
    EXPECT_TRUE(one.contains("CASTLETON"));
    EXPECT_FALSE(one.contains("ARYA"));

    // "All Garden" closes the box and takes every garden.
    QTest::keyClick(all, Qt::Key_Space);
    EXPECT_FALSE(get<QLineEdit>("TxtType1")->isEnabled());
    form->ok();
    const QByteArray every = readFile("gardens.txt");
    EXPECT_TRUE(every.contains("ARYA"));
    EXPECT_TRUE(every.contains("MAKAIBARI"));
}

// The party-gardenwise summary asks a party range beside the garden; the purchase to sale a
// voucher range.
TEST_F(TradeReportsForm, PartyRangeAndVoucherRange) {
    open("PGWISESUM");
    EXPECT_TRUE(get<QWidget>("Frm_credit")->isVisible());
    EXPECT_TRUE(get<QWidget>("Frm_Party")->isVisible());
    get<QLineEdit>("TxtFrom")->setText("30");
    get<QLineEdit>("TxtTo")->setText("31");
    get<QCheckBox>("Check_All")->setChecked(true);
    get<QRadioButton>("OptTxt")->setChecked(true);
    get<QLineEdit>("Txt_File")->setText("pg.txt");
    form->ok();
    EXPECT_TRUE(recorder.messages().isEmpty()) << recorder.lastText().toStdString();
    EXPECT_EQ(get<QLabel>("Label3")->text(), "SHREE TEA HOUSE");
    EXPECT_TRUE(readFile("pg.txt").contains("Partywise Summary For 01/04/2003"));

    open("PTOS");
    EXPECT_TRUE(get<QWidget>("Frm_Party")->isVisible());
    EXPECT_EQ(form->findChild<QWidget*>("Frm_credit"), nullptr);
    get<QLineEdit>("TxtFrom")->setText("2");
    get<QLineEdit>("TxtTo")->setText("1");
    form->ok();
    EXPECT_EQ(recorder.lastText(), "Please Enter Proper Code Range...");
}
