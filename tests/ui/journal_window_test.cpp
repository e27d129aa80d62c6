// The journal voucher window: a header account and side, rows each posted twice.

#include <QTest>

#include "money_window_fixture.h"
#include "ui/vouchers/frm_jv.h"

using namespace quill;
using namespace quill::test;
using data::Money;

namespace {

using JournalWindow = MoneyWindow;

// The journal's postings: account, sign, amount and contra, in posting order.
QStringList journalPostings(data::Database& db) {
    // Only rows of Type 7 are read. Ordering by Amt DESC and then Sign DESC puts a voucher's
    // larger amounts first and, for equal amounts, sign 1 before sign -1. For the amounts used
    // here, each row's two postings therefore come out side by side, the sign 1 posting first.
    QStringList out;
    for (const QSqlRecord& r :
         db.rows("SELECT Code_Ac, Sign, Amt, P_Code FROM Ledr_Data WHERE Type = 7 ORDER BY "
                 "Vch_No, Amt DESC, Sign DESC"))
        out << QString("%1 %2 %3 %4")
                   .arg(data::toInt(r.value(0)))
                   .arg(data::toInt(r.value(1)))
                   .arg(Money::fromVariant(r.value(2)).toString(2))
                   .arg(data::toInt(r.value(3)));
    return out;
}

}  // namespace

// Runs once for each engine the parameterised fixture provides.
TEST_P(MoneyWindowEngines, JournalVoucherByKeys) {
    open<ui::FrmJv>();
    EXPECT_EQ(w->windowTitle(), "Journal Voucher");
    alt(Qt::Key_A);
    ASSERT_EQ(w->mode(), "ADD");
    EXPECT_EQ(text("txt_Vch"), "0001");
    // The two leading Returns accept the first header boxes as they stand, then 201 is typed as
    // the header account.
    keys("\n\n201\n");
    EXPECT_EQ(text("lblAc_name"), "CITY BLENDERS");
    ASSERT_EQ(focusName(), "Cmbsign");
    keys("\n");  // no side chosen yet: the focus stays
    ASSERT_EQ(focusName(), "Cmbsign");
    keys("c\n");
    EXPECT_EQ(text("Cmbsign"), "Credit");
    ASSERT_EQ(focusName(), "MSF1");
    // In the grid: account 16, then the two descriptions. The focus stays in the grid on column 2,
    // the amount.
    keys("16\nrate difference\nlot 118\n");
    ASSERT_EQ(focusName(), "MSF1");
    EXPECT_EQ(grid()->currentColumn(), 2);
    keys("500\n");
    // Return on the amount moves to cmd_adddtl. Return there starts the second row, filled with
    // account 17, two empty descriptions and 250.
    ASSERT_EQ(focusName(), "cmd_adddtl");
    keys("\n17\n\n\n250\n");
    // 500 + 250 = 750.00.
    EXPECT_EQ(text("lbl_Tot"), "750.00");
    grid()->setCurrentCell(1, 0);
    // Row 1 is the first voucher row here. ac_desc2 follows the current row and shows its second
    // description in upper case.
    EXPECT_EQ(text("ac_desc2"), "LOT 118");
    picture("journal-voucher.png");
    alt(Qt::Key_S);
    ASSERT_EQ(w->mode(), "VIEW") << messages.texts().join(" | ").toStdString();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();

    const auto stored = vouchers::loadJournal(db(), 1, "04-05", 1);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->Vch, "0001");
    EXPECT_EQ(stored->Code, kBlenders);
    EXPECT_EQ(stored->Sign, "C");
    ASSERT_EQ(stored->rows.size(), 2u);
    EXPECT_EQ(stored->rows[0].Code_Ac, 16);
    // The stored first description keeps a trailing space, while the Ac_desc box at the end shows
    // it without one.
    EXPECT_EQ(stored->rows[0].Vch_Desc, "RATE DIFFERENCE ");
    EXPECT_EQ(stored->rows[0].Vch_Desc1, "LOT 118");
    EXPECT_EQ(stored->rows[1].Vch_Amt, m("250"));
    // Each row twice: the header account credited, the row's account debited.
    EXPECT_EQ(journalPostings(db()), (QStringList{"201 1 500.00 16", "16 -1 500.00 201",
                                                  "201 1 250.00 17", "17 -1 250.00 201"}));
    EXPECT_EQ(text("Cmbsign"), "Credit");
    EXPECT_EQ(text("Ac_desc"), "RATE DIFFERENCE");
}

// Alt+G starts editing the saved voucher. Switching Credit to Debit and saving rewrites every
// posting, with the header account on sign -1 and each row account on sign 1.
TEST_F(JournalWindow, ChangingTheSideReversesEveryPosting) {
    vouchers::JournalVoucher v;
    v.Vch = "0001";
    v.Vch_Date = QDate(2004, 7, 1);
    v.Code = kBlenders;
    v.Sign = "C";
    v.rows = {{16, "", m("500"), "A", ""}, {17, "", m("250"), "B", ""}};
    ASSERT_TRUE(vouchers::saveJournal(db(), login(), v, vouchers::JournalMode::Add).ok());
    open<ui::FrmJv>();
    EXPECT_EQ(text("Cmbsign"), "Credit");
    alt(Qt::Key_G);
    get<QComboBox>("Cmbsign")->setFocus();
    keys("d\n");
    EXPECT_EQ(text("Cmbsign"), "Debit");
    alt(Qt::Key_S);
    ASSERT_EQ(w->mode(), "VIEW") << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(journalPostings(db()), (QStringList{"16 1 500.00 201", "201 -1 500.00 16",
                                                  "17 1 250.00 201", "201 -1 250.00 17"}));
    EXPECT_EQ(text("Cmbsign"), "Debit");
}

TEST_F(JournalWindow, CancelAfterChangeLeavesEveryRow) {
    vouchers::JournalVoucher v;
    v.Vch = "0001";
    v.Vch_Date = QDate(2004, 7, 1);
    v.Code = kBlenders;
    v.Sign = "D";
    // The last field of a row is the second description: the first row's X is what ac_desc2 shows
    // after Cancel.
    v.rows = {{16, "", m("500"), "A", "X"}, {17, "", m("250"), "B", ""}};
    ASSERT_TRUE(vouchers::saveJournal(db(), login(), v, vouchers::JournalMode::Add).ok());
    const QStringList before = snapshot();
    open<ui::FrmJv>();
    alt(Qt::Key_G);
    keys("\n\n202\n");
    keys("c\n");
    // Row 2, column 2 is the second row's amount, 250.00 before the edit.
    grid()->setCurrentCell(2, 2);
    keys("99\n");
    get<QLineEdit>("ac_desc2")->setFocus();
    keys("more");
    grid()->addDetail();
    keys("14\n");
    EXPECT_EQ(grid()->rowCount(), 3);
    // Cancel comes after changes to the header account, the side, an amount, a description and the
    // row count. The database snapshot and every box return to the saved voucher.
    alt(Qt::Key_C);
    ASSERT_EQ(w->mode(), "VIEW");
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(text("Txt_Ac_Code"), "201");
    EXPECT_EQ(text("Cmbsign"), "Debit");
    ASSERT_EQ(grid()->rowCount(), 2);
    EXPECT_EQ(cell(2, 2), "250.00");
    EXPECT_EQ(text("ac_desc2"), "X");
    EXPECT_EQ(text("lbl_Tot"), "750.00");
}

// The year-end voucher "TJV" is listed and shown, but the numbering leaves it out.
TEST_F(JournalWindow, NumberingLeavesTheYearEndVoucherOut) {
    // Vch_Amt 1000000 is shown as 100.00, four implied decimals.
    db().exec(
        "INSERT INTO Trnj_Data (Co_Code, Co_Year, Code, Sign, Vch_No, Vch, Vch_Date, Sr_No, "
        "Code_Ac, Vch_Amt, Vch_Desc, Vch_Desc1) VALUES (1, '04-05', 201, 'C', 9, 'TJV', ?, 1, 16, "
        "1000000, '', '')",
        {data::dateValue(QDate(2005, 3, 31))});
    open<ui::FrmJv>();
    EXPECT_EQ(text("txt_Vch"), "TJV");
    EXPECT_EQ(text("lbl_Tot"), "100.00");
    alt(Qt::Key_A);
    // Add still starts at 0001 and number 1, so TJV's Vch_No 9 does not push the numbering.
    EXPECT_EQ(text("txt_Vch"), "0001");
    EXPECT_EQ(text("txt_Vchno"), "1");
}
