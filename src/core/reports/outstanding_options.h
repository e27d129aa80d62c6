#pragma once

#include <QString>
#include <array>

namespace quill::reports {

// What the outstanding, credit-limit, confirmation and interest reports ask for beyond the
// dates and the account choice: the second choice of the form (cmbType), the ageing limits,
// the broker choice, the credit-limit boxes and the interest boxes.
struct OutstandingOptions {
    // cmbType: OUTSTAND "Datewise", "Partywise", "Promptwise", "Brokerwise", "Garden",
    // "Agening" or "All", "Type", "Select" (General); INTCAL and CONFIRM "All", "Type",
    // "Select". Empty: the first the form lists.
    QString type;
    std::array<int, 5> dueDays{30, 60, 90, 120, 150};  // TDuDay1..TDuDay5
    QChar dateOn = QLatin1Char('D');                   // Cmb_Dateon: D due date, B bill date
    bool withBroker = false;                           // Chk_Broker ("Broker")
    bool allParties = true;                            // Check_All ("All Party")
    bool aboveLimit = false;                           // Check_Cr ("Above Credit Limit")
    // FrmInt, as typed: Txt_Idays, TxtCrrate, TxtDrrate, TxtDays.
    QString freeDays = QStringLiteral("0");
    QString creditRate = QStringLiteral("18.00");
    QString debitRate = QStringLiteral("18.00");
    QString perDays = QStringLiteral("365");
};

}  // namespace quill::reports
