#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "reports/report_run.h"
#include "support/stock_books.h"
#include "ui/app_test_support.h"
#include "ui/forms/messages.h"
#include "ui/reports/frm_tran_rep.h"
#include "ui/reports/output/report_preview.h"
#include "vouchers/generator.h"
#include "vouchers/stock_valuation.h"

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

namespace {

// The report form on generated books of a few hundred lots, long enough that the stock
// statement comes to the screen a part at a time.
class LongStockStatement : public ::testing::Test {
  protected:
    void SetUp() override {
        vouchers::GeneratorOptions options;
        options.companies = 1;
        options.vouchersPerCompany = 120;
        options.seed = 14;
        options.openingYear = 2003;
        options.moneyVouchersPerCompany = 0;
        co = vouchers::generateTradingHouse(f.db(), options).companies.front();
        app::LoginInfo& login = f.session.login();
        login.Uid = 1;
        login.Usr_Name = "ADMINISTRATOR";
        login.Co_Code = co.Co_Code;
        login.Co_Year = co.Co_Year;
        login.Op_Date = co.Op_Date;
        login.Cl_Date = co.Cl_Date;
    }
    void TearDown() override {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (qobject_cast<ui::ReportPreview*>(t)) delete t;
    }

    // The statement of the year, as the command line asks it (read whole).
    reports::ReportRequest wholeYear() const {
        reports::ReportRequest whole;
        whole.code = "STKS";
        whole.variant = "All";
        whole.Co_Code = co.Co_Code;
        whole.Co_Year = co.Co_Year;
        whole.fromDate = co.Op_Date;
        whole.toDate = co.Cl_Date;
        return whole;
    }

    // Shows the form, presses Return on its OK and gives the preview it opened (none: null).
    ui::ReportPreview* okToPreview(FrmTranRep& form) {
        form.resize(900, 700);
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        auto* ok = form.findChild<QPushButton*>("CmdOk");
        ok->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(ok, Qt::Key_Return);
        ui::ReportPreview* preview = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<ui::ReportPreview*>(t)) preview = p;
        return preview;
    }

    // Every line of every page of `d` reads as the whole run lays it out.
    static void expectPagesOf(const reports::ReportDocument& d,
                              const reports::ReportDocument& whole) {
        ASSERT_EQ(d.pageCount(), whole.pageCount());
        for (int p = 0; p < whole.pageCount(); ++p) {
            const reports::Page got = d.page(p);
            const reports::Page want = whole.page(p);
            ASSERT_EQ(got.lines.size(), want.lines.size()) << "page " << p;
            for (size_t i = 0; i < got.lines.size(); ++i)
                for (int c = 0; c < int(want.lines[i].cells.size()); ++c)
                    ASSERT_EQ(d.cellText(got.lines[i], c), whole.cellText(want.lines[i], c))
                        << "page " << p << " line " << i;
        }
    }

    test::SessionFixture f;
    vouchers::GeneratedCompany co;
    ui::MessageRecorder recorder;
};

}  // namespace

// OK shows the statement's first page while its later lots are still to be read ("Page 1 of
// 2+"); the rest is read as the window waits, or at once when a key asks for the last page;
// the pages and the total are those of the statement read whole.
TEST_F(LongStockStatement, FirstPageBeforeTheRestAndPagingByKeys) {
    const reports::ReportRun wholeRun = reports::runReport(f.db(), wholeYear());
    ASSERT_TRUE(wholeRun.document);
    const int pages = wholeRun.document->pageCount();
    ASSERT_GE(pages, 5);

    for (const bool waitForTheRest : {false, true}) {
        FrmTranRep form(f.session, "STKS");
        ui::ReportPreview* preview = okToPreview(form);
        EXPECT_TRUE(recorder.messages().isEmpty()) << recorder.lastText().toStdString();
        ASSERT_NE(preview, nullptr);
        auto* label = preview->findChild<QLabel*>("lblPage");
        // Nothing painted yet: only the first part has been read.
        EXPECT_TRUE(preview->reading());
        EXPECT_LT(preview->pageCount(), pages);
        EXPECT_TRUE(label->text().startsWith("Page 1 of ")) << label->text().toStdString();
        EXPECT_TRUE(label->text().endsWith('+')) << label->text().toStdString();
        const QString shots = qEnvironmentVariable("QUILL_STKS_SHOT_DIR");
        if (!shots.isEmpty() && !waitForTheRest) {
            // The first page as painted before the rest is read.
            QDir().mkpath(shots);
            preview->resize(1100, 800);
            ASSERT_TRUE(preview->grab().save(QDir(shots).filePath("stks-first.png")));
        }
        ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
        EXPECT_TRUE(QTest::qWaitFor([&] { return preview->paintedPages() >= 1; }));

        if (waitForTheRest) {
            // The parts come one after another while the window waits.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !preview->reading(); }));
            EXPECT_EQ(label->text(), QStringLiteral("Page 1 of %1").arg(pages));
            QTest::keyClick(preview, Qt::Key_PageDown);
            EXPECT_EQ(preview->currentPage(), 1);
            EXPECT_EQ(label->text(), QStringLiteral("Page 2 of %1").arg(pages));
            QTest::keyClick(preview, Qt::Key_PageUp);
            EXPECT_EQ(preview->currentPage(), 0);
        } else {
            // Ctrl+End reads the rest at once and goes to the last page, with the total.
            QTest::keyClick(preview, Qt::Key_End, Qt::ControlModifier);
            EXPECT_FALSE(preview->reading());
            EXPECT_EQ(preview->currentPage(), pages - 1);
            EXPECT_EQ(label->text(), QStringLiteral("Page %1 of %1").arg(pages));
        }
        const reports::ReportDocument& d = preview->document();
        expectPagesOf(d, *wholeRun.document);
        EXPECT_EQ(d.page(pages - 1).lines.back().kind, reports::LineKind::ReportTotal);

        if (!shots.isEmpty()) {
            preview->resize(1100, 800);
            QApplication::processEvents();
            ASSERT_TRUE(preview->grab().save(
                QDir(shots).filePath(waitForTheRest ? "stks-whole.png" : "stks-last.png")));
        }
        delete preview;
    }
}

// After a clerk's change to a sale of the year the kept closing stock is marked: OK still
// shows the first page without valuing every lot, and the statement read to its end is the
// one run whole afterwards.
TEST_F(LongStockStatement, FirstPageAfterAStockChange) {
    const reports::ReportRequest whole = wholeYear();
    ASSERT_TRUE(reports::runReport(f.db(), whole).document);  // keeps the valuation
    ASSERT_TRUE(vouchers::stockValuationKept(f.db(), co.Co_Code, co.Cl_Date));
    f.db().exec(
        "UPDATE Sales_Detl SET Short_Qty = COALESCE(Short_Qty, 0) + 25000 WHERE Co_Code = ? AND "
        "Bill_No = (SELECT MAX(Bill_No) FROM Sales WHERE Co_Code = ? AND Bill_Date <= ?)",
        {co.Co_Code, co.Co_Code, data::dateValue(co.Cl_Date)});
    ASSERT_FALSE(vouchers::stockValuationKept(f.db(), co.Co_Code, co.Cl_Date));

    const quint64 fresh = vouchers::freshStockValuationCount();
    FrmTranRep form(f.session, "STKS");
    ui::ReportPreview* preview = okToPreview(form);
    EXPECT_TRUE(recorder.messages().isEmpty()) << recorder.lastText().toStdString();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->reading());
    EXPECT_EQ(vouchers::freshStockValuationCount(), fresh);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview->paintedPages() >= 1; }));
    const QString shots = qEnvironmentVariable("QUILL_STKS_SHOT_DIR");
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        preview->resize(1100, 800);
        QApplication::processEvents();
        ASSERT_TRUE(preview->grab().save(QDir(shots).filePath("stks-after-change.png")));
    }
    QTest::keyClick(preview, Qt::Key_End, Qt::ControlModifier);
    EXPECT_FALSE(preview->reading());
    EXPECT_EQ(vouchers::freshStockValuationCount(), fresh);

    const reports::ReportRun wholeRun = reports::runReport(f.db(), whole);
    ASSERT_TRUE(wholeRun.document);
    EXPECT_EQ(vouchers::freshStockValuationCount(), fresh + 1);
    expectPagesOf(preview->document(), *wholeRun.document);
    delete preview;
}

// A part that cannot be read stops the reading with the database's message; the preview stays
// marked unfinished and refuses to print or save a statement without its later lots.
TEST_F(LongStockStatement, APartThatCannotBeReadLeavesTheStatementUnfinished) {
    FrmTranRep form(f.session, "STKS");
    ui::ReportPreview* preview = okToPreview(form);
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->reading());
    f.db().exec("DROP VIEW Stok_Move");  // the later parts read the lots' movements through it

    EXPECT_TRUE(QTest::qWaitFor([&] { return !preview->reading(); }));
    EXPECT_EQ(recorder.messages().size(), 1);
    const QString failure = recorder.lastText();
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_TRUE(preview->findChild<QLabel*>("lblPage")->text().endsWith('+'));
    QTemporaryDir dir;
    const reports::FileResult saved =
        preview->saveAs(ui::ReportPreview::Export::Csv, dir.filePath("stks.csv"));
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.error, failure);
    EXPECT_FALSE(QFile::exists(dir.filePath("stks.csv")));
    EXPECT_EQ(preview->print().kind, ui::PrintOutcome::Kind::Failed);
}
