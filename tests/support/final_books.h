#pragma once

#include <QDate>

#include "data/database.h"

namespace quill::test {

// Books for the final statements: company "PLOVER TEA TRADERS", year 03-04 (01-04-2003 to
// 31-03-2004), two partners with opening capital, a buyer, a supplier, a bank, fixed assets,
// expenses and income, and two groups shown as one line under a schedule number (A:
// administrative expenses, B: loans). Every voucher is posted on both sides in April and May.
//   opening: partners 30 and 31 credit 50000.00 and 30000.00; cash 20000.00 and bank 60000.00
//   debit; net profit of the year before the closing stock 17516.25.
struct FinalBooks {
    int Co_Code = 1;
    QString Co_Year = QStringLiteral("03-04");
    QDate Op_Date{2003, 4, 1};
    QDate Cl_Date{2004, 3, 31};
    static constexpr qint64 kPartnerA = 30;
    static constexpr qint64 kPartnerB = 31;
    static constexpr qint64 kBuyer = 32;
    static constexpr qint64 kSupplier = 33;
    static constexpr qint64 kBank = 34;
    static constexpr qint64 kRent = 35;
    static constexpr qint64 kInterest = 36;
    static constexpr qint64 kFurniture = 37;
    static constexpr qint64 kTelephone = 38;
    static constexpr qint64 kLoan = 39;
};
FinalBooks fillFinalBooks(data::Database& db);

// A second year (04-05) of the final books: a lot in hand since 01-05-2003 (12 chests of 25 kg at
// 55.00: 16,500.00), Create Year, the year end of 03-04, its profit transferred 60 : 40 to the
// partners, and a purchase, a sale, rent and a receipt in the new year. Returns the new year.
FinalBooks addSecondFinalYear(data::Database& db, const FinalBooks& first);

// Adds an account of `group` (999: not yet in a group) to the books.
void addFinalAccount(data::Database& db, const FinalBooks& b, qint64 code, const QString& name,
                     qint64 group);

}  // namespace quill::test
