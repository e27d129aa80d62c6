#include "vouchers/cash_bank.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/test_database.h"
#include "vouchers/journal.h"

using namespace quill;
using data::Money;
using vouchers::CashBankMode;
using vouchers::CashBankRow;
using vouchers::CashBankVoucher;

namespace {

constexpr int kCash = 1;
constexpr int kBank = 601;
constexpr int kOtherBank = 602;
constexpr int kPartyA = 201;
constexpr int kPartyB = 202;

Money m(const char* text) { return Money::val(text); }

class MoneyVouchers : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        if (IsSkipped()) return;
        auto account = [&](int code, const char* name, int group, int type) {
            db().exec(
                "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Status, Mcode, Ac_Type, City) "
                "VALUES (?, ?, ?, '0', ?, ?, 'KOLKATA')",
                {code, QString(name), group, code, type});
        };
        account(kBank, "STATE BANK", 2, 6);
        account(kOtherBank, "CITY BANK", 2, 6);
        account(kPartyA, "CITY BLENDERS", 7, 2);
        account(kPartyB, "HILL PACKERS", 7, 2);
        login.Co_Code = 1;
        login.Co_Year = "04-05";
        login.Op_Date = QDate(2004, 4, 1);
        login.Cl_Date = QDate(2005, 3, 31);
    }

    static CashBankRow row(qint64 account, const char* amount, const char* narration = "") {
        CashBankRow r;
        r.Code_Ac = account;
        r.Vch_Amt = m(amount);
        r.Vch_Desc = narration;
        return r;
    }
    static CashBankVoucher voucher(const QString& book, const QString& sign, const QString& vch,
                                   QDate date, qint64 bookAccount) {
        CashBankVoucher v;
        v.Type = book;
        v.Sign = sign;
        v.Vch = vch;
        v.Vch_Date = date;
        v.Cb_Code = bookAccount;
        v.rows = {row(kPartyA, "500.00", "CHQ RECEIVED"), row(kPartyB, "250.50")};
        return v;
    }
    CashBankVoucher saved(const CashBankVoucher& v, CashBankMode mode = CashBankMode::Add) {
        const auto r = vouchers::saveCashBank(db(), login, v, mode);
        EXPECT_TRUE(r.ok()) << (r.error ? r.error->message.toStdString() : "");
        return r.saved;
    }
    qint64 count(const QString& sql, const QVariantList& params = {}) {
        return data::toInt(db().scalar(sql, params));
    }
    // The monthly total row of a key: amount and date, or none.
    std::optional<std::pair<Money, QDate>> total(const QString& key) {
        const auto rows =
            db().rows("SELECT Amt, Vch_Date, Sign, Type FROM Ledr_Data WHERE Key = ?", {key});
        if (rows.size() != 1) return std::nullopt;
        return std::make_pair(Money::fromVariant(rows[0].value(0)), data::toDate(rows[0].value(1)));
    }
    Money balance() {
        return Money::fromVariant(
            db().scalar("SELECT CAST(COALESCE(SUM(Sign * Amt), 0) AS BIGINT) FROM Ledr_Data"));
    }
    Money accountBalance(qint64 account) {
        return Money::fromVariant(db().scalar(
            "SELECT CAST(COALESCE(SUM(Sign * Amt), 0) AS BIGINT) FROM Ledr_Data WHERE Code_Ac = ?",
            {account}));
    }
    QStringList snapshot() {
        QStringList out;
        for (const char* t : {"Tran_Data", "Trnj_Data", "Ledr_Data"})
            for (const auto& r : db().rows(QString("SELECT * FROM %1").arg(t))) {
                QStringList values;
                for (int i = 0; i < r.count(); ++i) values << r.value(i).toString();
                out << values.join('|');
            }
        out.sort();
        return out;
    }

    app::LoginInfo login;
};

}  // namespace

TEST_P(MoneyVouchers, ReceiptsAndPaymentsPostTheirRowsAndMonthlyTotals) {
    const auto receipt = saved(voucher("B", "C", "0001", QDate(2004, 5, 3), kBank));
    // Parties credited, the bank debited through its "CR" row.
    EXPECT_EQ(accountBalance(kPartyA), m("500.00"));
    EXPECT_EQ(accountBalance(kPartyB), m("250.50"));
    EXPECT_EQ(accountBalance(kBank), -m("750.50"));
    EXPECT_EQ(total("CR0601052004"), std::make_pair(m("750.50"), QDate(2004, 5, 3)));
    const auto party = db().rows(
        "SELECT Type, Vch_No, Vch, Description, P_Code, Key, Sign FROM Ledr_Data WHERE Code_Ac = ?",
        {kPartyA});
    ASSERT_EQ(party.size(), 1u);
    EXPECT_EQ(data::toInt(party[0].value("Type")), 8);
    EXPECT_EQ(data::text(party[0].value("Description")), "CHQ RECEIVED");
    EXPECT_EQ(data::toInt(party[0].value("P_Code")), kBank);
    EXPECT_EQ(data::text(party[0].value("Key")), "B");
    EXPECT_EQ(data::text(db().scalar("SELECT Vch_Desc FROM Tran_Data WHERE Sr_No = 1")),
              "CHQ RECEIVED ");

    // A payment of the same bank in the same month has its own "CP" row.
    const auto payment = saved(voucher("B", "D", "0001", QDate(2004, 5, 20), kBank));
    EXPECT_EQ(total("CP0601052004"), std::make_pair(m("750.50"), QDate(2004, 5, 20)));
    EXPECT_EQ(total("CR0601052004"), std::make_pair(m("750.50"), QDate(2004, 5, 3)));
    EXPECT_EQ(accountBalance(kPartyA), Money());
    EXPECT_EQ(balance(), Money());

    // A cash receipt with the same serial and sign keeps apart (Key "C").
    const auto cash = saved(voucher("C", "C", "0001", QDate(2004, 5, 4), kCash));
    EXPECT_EQ(cash.Vch_No, receipt.Vch_No);
    EXPECT_EQ(total("CR0001052004"), std::make_pair(m("750.50"), QDate(2004, 5, 4)));

    // Change: another month and another bank; the old row goes, the new one takes the total.
    CashBankVoucher changed = receipt;
    changed.Vch_Date = QDate(2004, 6, 9);
    changed.Cb_Code = kOtherBank;
    changed.rows[1].Vch_Amt = m("100.00");
    saved(changed, CashBankMode::Change);
    EXPECT_FALSE(total("CR0601052004").has_value());
    EXPECT_EQ(total("CR0602062004"), std::make_pair(m("600.00"), QDate(2004, 6, 9)));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledr_Data WHERE Type = 8 AND Key = 'C' AND Sign = 1"), 2);
    EXPECT_EQ(balance(), Money());

    // Delete leaves the other vouchers' rows.
    ASSERT_FALSE(vouchers::deleteCashBank(db(), login, "B", "C", receipt.Vch_No).has_value());
    EXPECT_FALSE(total("CR0602062004").has_value());
    EXPECT_TRUE(total("CR0001052004").has_value());
    EXPECT_TRUE(total("CP0601052004").has_value());
    ASSERT_FALSE(vouchers::deleteCashBank(db(), login, "B", "D", payment.Vch_No).has_value());
    ASSERT_FALSE(vouchers::deleteCashBank(db(), login, "C", "C", cash.Vch_No).has_value());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledr_Data"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Tran_Data"), 0);
}

TEST_P(MoneyVouchers, TwoVouchersShareTheMonthsRowAndItKeepsTheLatestDate) {
    const auto first = saved(voucher("B", "C", "0001", QDate(2004, 5, 3), kBank));
    const auto second = saved(voucher("B", "C", "0002", QDate(2004, 5, 21), kBank));
    EXPECT_EQ(total("CR0601052004"), std::make_pair(m("1501.00"), QDate(2004, 5, 21)));
    ASSERT_FALSE(vouchers::deleteCashBank(db(), login, "B", "C", second.Vch_No).has_value());
    EXPECT_EQ(total("CR0601052004"), std::make_pair(m("750.50"), QDate(2004, 5, 3)));
    ASSERT_FALSE(vouchers::deleteCashBank(db(), login, "B", "C", first.Vch_No).has_value());
    EXPECT_FALSE(total("CR0601052004").has_value());
}

TEST_P(MoneyVouchers, ReceiptLettersShareOneSeriesAcrossBankAndCash) {
    CashBankVoucher bank = voucher("B", "C", "0001", QDate(2004, 5, 3), kBank);
    bank.rows[0].Print = "Y";
    bank.rows[1].Print = "Y";
    bank = saved(bank);
    EXPECT_EQ(bank.rows[0].Ref_No, 1);
    EXPECT_EQ(bank.rows[1].Ref_No, 2);
    CashBankVoucher cash = voucher("C", "C", "0001", QDate(2004, 5, 4), kCash);
    cash.rows[0].Print = "Y";
    cash.rows[0].Ref_No = 3;  // given on screen already: the next one steps past it
    cash.rows[1].Print = "Y";
    cash = saved(cash);
    EXPECT_EQ(cash.rows[0].Ref_No, 3);
    EXPECT_EQ(cash.rows[1].Ref_No, 4);
    EXPECT_EQ(vouchers::nextLetterNumber(db(), 1, "04-05", "C", {}), 5);
    // Payments have their own series; a row without a letter stores 0 and no draft texts.
    CashBankVoucher payment = voucher("B", "D", "0001", QDate(2004, 5, 4), kBank);
    payment.rows[0].Print = "Y";
    payment.rows[0].DD_No = "778899";
    payment.rows[0].Bank_Name = "STATE BANK";
    payment.rows[0].Pay_At = "KOLKATA";
    payment.rows[1].Print = "N";
    payment.rows[1].Ref_No = 9;
    payment.rows[1].DD_No = "1";
    payment = saved(payment);
    EXPECT_EQ(payment.rows[0].Ref_No, 1);
    const auto rows =
        db().rows("SELECT Ref_No, DD_No, Bank_Name FROM Tran_Data WHERE Sign = 'D' ORDER BY Sr_No");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(data::text(rows[0].value(1)), "778899");
    EXPECT_EQ(data::toInt(rows[1].value(0)), 0);
    EXPECT_TRUE(rows[1].value(1).isNull());
    EXPECT_TRUE(rows[1].value(2).isNull());
}

TEST_P(MoneyVouchers, RefusalsWriteNothing) {
    saved(voucher("B", "C", "0001", QDate(2004, 5, 3), kBank));
    struct Case {
        const char* what;
        QString book;
        std::function<void(CashBankVoucher&)> spoil;
        const char* message;
        const char* field;
        int line;
    } cases[] = {
        {"no bank", "B", [](CashBankVoucher& v) { v.Cb_Code = 0; }, "Bank Code cannot Be Empty",
         "Txt_Ac_Code", -1},
        {"a party as the bank", "B", [](CashBankVoucher& v) { v.Cb_Code = kPartyA; },
         "Bank Code Is Not A Bank Account", "Txt_Ac_Code", -1},
        {"a bank as the cash account", "C", [](CashBankVoucher& v) { v.Cb_Code = kBank; },
         "Cash Code Is Not A Cash Account", "Txt_Ac_Code", -1},
        {"no rows", "B", [](CashBankVoucher& v) { v.rows.clear(); },
         " Atleast one Item must be entered ", "MSF1", 0},
        {"first row without account", "B", [](CashBankVoucher& v) { v.rows[0].Code_Ac = 0; },
         " Atleast one Item must be entered ", "MSF1", 0},
        {"bank amount 0", "B", [](CashBankVoucher& v) { v.rows[1].Vch_Amt = Money(); },
         " Amount Cannot Be Empty", "Amount", 1},
        {"cash amount 0", "C", [](CashBankVoucher& v) { v.rows[1].Vch_Amt = Money(); },
         "Amount Cannot Be Empty", "Amount", 1},
        {"unknown account", "B", [](CashBankVoucher& v) { v.rows[1].Code_Ac = 999; },
         "Account 999 Not Found", "A/c Code", 1},
        {"date outside the year", "B", [](CashBankVoucher& v) { v.Vch_Date = QDate(2005, 4, 1); },
         "Voucher Date Must Be Within The Year 01-04-2004 To 31-03-2005", "DVch_Date", -1},
        {"number taken", "B", [](CashBankVoucher& v) { v.Vch = "0001"; }, "Duplicate Entry",
         "txt_Vch", -1},
        {"letters in the cheque", "B", [](CashBankVoucher& v) { v.rows[0].Chq_No = "12A"; },
         "Invalid Entry", "Chq No", 0},
    };
    const QStringList before = snapshot();
    for (const Case& c : cases) {
        CashBankVoucher v =
            voucher(c.book, "C", "0002", QDate(2004, 5, 9), c.book == "B" ? kBank : kCash);
        c.spoil(v);
        const auto r = vouchers::saveCashBank(db(), login, v, CashBankMode::Add);
        ASSERT_FALSE(r.ok()) << c.what;
        EXPECT_EQ(r.error->message, c.message) << c.what;
        EXPECT_EQ(r.error->field, c.field) << c.what;
        EXPECT_EQ(r.error->line, c.line) << c.what;
        EXPECT_EQ(snapshot(), before) << c.what;
    }
    // A row without an account further down is skipped, not refused.
    CashBankVoucher v = voucher("B", "C", "0002", QDate(2004, 5, 9), kBank);
    v.rows.push_back(row(0, "0"));
    EXPECT_EQ(saved(v).rows.size(), 2u);
}

TEST_P(MoneyVouchers, AProposedNumberTakenMeanwhileMovesOn) {
    saved(voucher("B", "C", "0001", QDate(2004, 5, 3), kBank));
    CashBankVoucher v = voucher("B", "C", "0001", QDate(2004, 5, 4), kBank);
    v.Vch_No = 1;
    const auto r = vouchers::saveCashBank(db(), login, v, CashBankMode::Add, "0001");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.saved.Vch, "0002");
    EXPECT_EQ(r.saved.Vch_No, 2);
    EXPECT_EQ(r.notices,
              (QStringList{"Voucher No 1 is already Entered \rIt's Replace By 2",
                           "Voucher No 0001 is already Entered \rIt's Replace By 0002"}));
}

TEST_P(MoneyVouchers, AJournalPostsEachRowTwice) {
    vouchers::JournalVoucher v;
    v.Vch = "0001";
    v.Vch_Date = QDate(2004, 6, 1);
    v.Code = kPartyA;
    v.Sign = "C";
    v.rows = {{kPartyB, {}, m("500.00"), "TRANSFER", ""}, {kBank, {}, m("250.00"), "", "NOTE"}};
    auto r = vouchers::saveJournal(db(), login, v, vouchers::JournalMode::Add);
    ASSERT_TRUE(r.ok()) << r.error->message.toStdString();
    const auto postings = [&] {
        QStringList out;
        for (const auto& row :
             db().rows("SELECT Code_Ac, Sign, Amt, P_Code, Type FROM Ledr_Data ORDER BY Code_Ac, "
                       "Amt"))
            out << QString("%1 %2 %3 %4 %5")
                       .arg(data::toInt(row.value(0)))
                       .arg(data::toInt(row.value(1)))
                       .arg(Money::fromVariant(row.value(2)).toString(2))
                       .arg(data::toInt(row.value(3)))
                       .arg(data::toInt(row.value(4)));
        return out;
    };
    EXPECT_EQ(postings(), (QStringList{"201 1 250.00 601 7", "201 1 500.00 202 7",
                                       "202 -1 500.00 201 7", "601 -1 250.00 201 7"}));
    // The header side reversed reverses every posting.
    vouchers::JournalVoucher debit = r.saved;
    debit.Sign = "D";
    ASSERT_TRUE(vouchers::saveJournal(db(), login, debit, vouchers::JournalMode::Change).ok());
    EXPECT_EQ(postings(), (QStringList{"201 -1 250.00 601 7", "201 -1 500.00 202 7",
                                       "202 1 500.00 201 7", "601 1 250.00 201 7"}));
    // The year-end voucher is left out of the numbering.
    db().exec(
        "INSERT INTO Trnj_Data (Co_Code, Co_Year, Vch_No, Vch, Sr_No, Code_Ac) "
        "VALUES (1, '04-05', 50, 'TJV', 1, 201)");
    EXPECT_EQ(vouchers::nextJournalSerial(db(), 1, "04-05"), 2);
    EXPECT_EQ(vouchers::nextJournalNumber(db(), 1, "04-05"), "0002");
    ASSERT_FALSE(vouchers::deleteJournal(db(), login, r.saved.Vch_No).has_value());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledr_Data"), 0);
    EXPECT_EQ(vouchers::listJournals(db(), 1, "04-05").size(), 1u);  // TJV
}

QUILL_ON_BOTH_ENGINES(MoneyVouchers);
