#pragma once

#include <QString>

namespace quill::reports {

// What the report form asks for beyond the variant and the dates, per report code.
struct ReportFrames {
    // Frm_Party (TxtFrom, TxtTo): account or master codes with their names in Label3/Label4
    // (an unknown code opens its list), or, for a document code, voucher or document numbers.
    bool codeRange = false;
    bool documentRange = false;
    bool bookAccount =
        false;               // Cmb_Detail lists the bank (BNBK, BPMT) or cash (CSBK, CPMT) accounts
    bool bankBook = false;   // the bank accounts (else the cash accounts)
    bool itemRange = false;  // Frm_Item (Txt_ItemFrom, Txt_ItemTo)
    bool partyOrGarden = false;  // Frm_credit (TxtType1, Check_All)
    bool garden = false;         // ... a garden ("Select Garden", "All Garden"), else a party
    bool aboveLimit = false;     // Check_Cr ("Above Credit Limit")
    bool interest = false;       // FrmInt
    bool dueDays = false;        // Frm_DueDays and Frm_Dton
    bool broker = false;         // Chk_Broker in Frm_Date
};

ReportFrames reportFrames(const QString& code);

}  // namespace quill::reports
