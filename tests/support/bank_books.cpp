/*
 * Sets up the bank reconciliation tests: the report books with the money books added, the path of
 * a statement fixture under the source tree, an import of one into bank MoneyBooks::kBank of
 * company 1, and an administrator login for the books' company and year.
 */
#include "support/bank_books.h"

#include <gtest/gtest.h>

#include "vouchers/bank_statement.h"

namespace quill::test {

ReportBooks fillBankBooks(data::Database& db) {
    const ReportBooks b = fillReportBooks(db, 4);
    fillMoneyBooks(db, b);
    return b;
}

QString bankFixture(const QString& file) {
    return QString(QUILL_SOURCE_DIR) + "/tests/fixtures/bank/" + file;
}

void importBankStatement(data::Database& db, const QString& file) {
    // The profile follows the extension: ".xlsx" gives 2, ".xls" gives 3, and anything else, such
    // as ".csv", gives 1.
    const int profile = file.endsWith(".xlsx") ? 2 : file.endsWith(".xls") ? 3 : 1;
    const auto r = vouchers::importStatement(db, 1, MoneyBooks::kBank, bankFixture(file),
                                             *vouchers::bankProfile(db, profile));
    ASSERT_TRUE(r.ok) << r.fault.text().toStdString();
}

app::LoginInfo bankLogin(const ReportBooks& b) {
    app::LoginInfo admin;
    admin.Uid = app::LoginInfo::kAdministratorUid;
    admin.Usr_Name = app::LoginInfo::kAdministratorName;
    admin.Co_Code = b.Co_Code;
    admin.Co_Year = b.Co_Year;
    admin.Op_Date = b.Op_Date;
    admin.Cl_Date = b.Cl_Date;
    return admin;
}

}  // namespace quill::test
