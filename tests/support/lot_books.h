#pragma once

#include <QDate>

#include "app/login_info.h"
#include "data/database.h"

namespace quill::test {

// Small books worked by hand for following lots, every voucher saved through the core saves as
// the windows save it: company 1 "LOT TRADERS", year 04-05. Voucher numbers are the user's
// ("P1", "S2", "SR1", ...), never the internal serials.
//
//  P1  05-04-2004 HILL ESTATES: lot A (ABC BOP 10 x 25.0 kg, 1.0 short, 150.00) and
//      lot B (ABC CTC 6 x 30.0 kg, 180.00)
//  CN01 10-04-2004 VALLEY ESTATE: lot X (VAL CTC 10 x 20.0 kg, 0.5 short), lot Y (VAL BOP
//      7 x 20.0 kg, 1.0 short)
//  S1  20-04-2004 CITY BLENDERS: A 4, B 2              SR1 25-04-2004: 1 chest of A back
//  S2  22-04-2004 HILL PACKERS: X 6, Y 3 (consigned)  D1  28-04-2004: Y 1 chest, 0.5 short
//  D2  28-04-2004 (of P1): B 1 chest                  PR1 30-04-2004: 1 chest of A to HILL ESTATES
//  S3  02-05-2004 CITY BLENDERS: X 2, Y 1
//  AS/1 10-05-2004 Part A/c. of CN01: X 2 and Y 2 carried into CN02 (11-05-2004) as X2, Y2
//  S4  20-05-2004 HILL PACKERS: X2 1
//  P2  15-06-2004: lot E (ABC BOP 5 x 40.0 kg, 200.00)  P3 20-07-2004: lot F (ABC CTC 8 x 25.0)
// In hand on 31-07-2004: A 6, B 3, X2 1, Y2 2, E 5, F 8.
struct LotBooks {
    app::LoginInfo login;
    qint64 lotA = 0, lotB = 0, lotX = 0, lotY = 0, lotX2 = 0, lotY2 = 0, lotE = 0, lotF = 0;
};
LotBooks fillLotBooks(data::Database& db);

}  // namespace quill::test
