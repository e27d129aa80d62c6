#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "data/money.h"

namespace quill::reports {

// How the closing stock is valued (cmb_Eff): " " the lot's rate when it has one, else its
// effective sale rate; "Effective" the effective sale rate; "Master" the lot's rate.
enum class StockRateChoice { MasterElseEffective, Effective, Master };

// One row of the balance sheet's profit-share grid (MSF1): the partner's account and share.
struct ProfitShare {
    qint64 Code_Ac = 0;
    data::Money percent;  // "###0.00"
};

// What the trial balance, the final accounts and the schedules are asked for beyond the as-on
// date.
struct FinalStatementOptions {
    bool doubleSide = false;                                 // CmbSingle "D"
    bool groupWise = false;                                  // CmbGroup "Y"
    bool closingOnly = true;                                 // CmbClosing "Y" (single side only)
    StockRateChoice stockRate = StockRateChoice::Effective;  // cmb_Eff
    std::optional<data::Money> closingStock;                 // TxtClos; none: the valuation's
    bool tShape = false;                                     // Cmb_Shape "T Shape"
    std::vector<ProfitShare> shares;                         // MSF1
    QString scheduleFrom;                                    // TxtFSched
    QString scheduleTo;                                      // TxttoSched
};

}  // namespace quill::reports
