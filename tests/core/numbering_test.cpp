/*
 * Tests voucher numbering. nextVoucherNumber steps the digits of the last number by one, keeping
 * their width and any text before them. Max_code and Max_Vch give the next master code and the
 * next voucher number of a series from a query.
 */
#include "data/numbering.h"

#include <gtest/gtest.h>

#include "support/test_database.h"

using namespace quill;

TEST(Numbering, NextVoucherNumber) {
    struct Case {
        QVariant in;
        const char* out;
    } cases[] = {
        {QVariant(), "0001"},       {QVariant(QString()), "0001"}, {QVariant("0001"), "0002"},
        {QVariant("0009"), "0010"}, {QVariant("S0099"), "S0100"},  {QVariant("9999"), "10000"},
        {QVariant("A12B"), "A013"}, {QVariant("ABC"), ""},         {QVariant("X123456789"), ""},
        {QVariant("7"), "8"},
    };
    // "0009" becomes "0010" with its width kept, and "9999" widens to "10000"; "ABC" and
    // "X123456789" give an empty string.
    for (const Case& c : cases)
        EXPECT_EQ(data::nextVoucherNumber(c.in), QString(c.out)) << c.in.toString().toStdString();
}

class NumberingDb : public test::EngineTest {};

TEST_P(NumberingDb, MaxCodeAndMaxVch) {
    EXPECT_EQ(data::Max_code(db(), "SELECT MAX(Code_Gard) FROM Gard_Mast"), 1);
    db().exec("INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (7, 'A', 'A')");
    // Max_code gives one above the largest code, so after code 7 is added it gives 8.
    EXPECT_EQ(data::Max_code(db(), "SELECT MAX(Code_Gard) FROM Gard_Mast"), 8);

    const QString series = "SELECT Vch FROM Stok_Aduj WHERE Co_Code = ? AND Co_Year = ?";
    EXPECT_EQ(data::Max_Vch(db(), series, {1, "04-05"}), "0001");
    auto add = [&](int no, const QString& vch) {
        db().exec("INSERT INTO Stok_Aduj (Co_Code, Co_Year, Vch_No, Vch) VALUES (1, '04-05', ?, ?)",
                  {no, vch});
    };
    add(1, "9998");
    add(2, "9999");
    // With 9998 and 9999 stored, the next number is 10000.
    EXPECT_EQ(data::Max_Vch(db(), series, {1, "04-05"}), "10000");
    add(3, "10000");
    // The text maximum would be 9999 again; the numeric maximum keeps counting.
    EXPECT_EQ(data::Max_Vch(db(), series, {1, "04-05"}), "10001");
    // The series query is bound to company and year, so a year with no vouchers starts again at
    // 0001.
    EXPECT_EQ(data::Max_Vch(db(), series, {1, "05-06"}), "0001");
}

QUILL_ON_BOTH_ENGINES(NumberingDb);
