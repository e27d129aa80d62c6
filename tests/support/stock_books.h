#pragma once

#include <QDate>

#include "data/database.h"

namespace quill::test {

// Books with every kind of stock voucher, for the stock reports and the printed documents,
// written row by row: company 1 "PLOVER TEA TRADERS" (full address, phones, tax numbers),
// year 03-04, and a company 2 whose lot and bill numbers repeat those of company 1.
//  lots 1-3 bought (purchases 1 and 2: RD and OGS), lot 4 entered in the item master,
//  lots 5-14 consigned (consignment 1 of HIMALAYAN GROWERS, ten lots);
//  sales 1 (every charge and a broker), 2 (resale), 3 (the consigned lots);
//  sales return 1, purchase return 1, stock damage 1 (a consigned lot);
//  the account sale AS/1 of consignment 1 with expenses and a claim; 'F' forms;
//  receipts 1 (bank) and 2 (cash), 3 (not to be printed); draft letters 1 and 2.
struct StockBooks {
    int Co_Code = 1;
    QString Co_Year = QStringLiteral("03-04");
    QDate Op_Date{2003, 4, 1};
    QDate Cl_Date{2004, 3, 31};
};
StockBooks fillStockBooks(data::Database& db);

}  // namespace quill::test
