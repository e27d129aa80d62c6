#include "reports/report_frames.h"

#include <QStringList>

namespace quill::reports {

ReportFrames reportFrames(const QString& code) {
    auto in = [&code](std::initializer_list<const char*> codes) {
        for (const char* c : codes)
            if (code == QLatin1String(c)) return true;
        return false;
    };
    ReportFrames f;
    f.codeRange = in({"GARDEN", "GRADE", "GROUP", "PARTY"});
    f.documentRange =
        in({"INVOICE", "PRECEIPT", "DDLETTER", "ACSALE", "CRNT", "DBNT", "JVCH", "BPMT", "CPMT",
            "STDEMAGE", "CONSIGN", "CONSIGNPEN", "ARRIVAL", "CTOS", "PTOS"});
    f.bookAccount = in({"BNBK", "CSBK", "BPMT", "CPMT", "BRS"});
    f.bankBook = in({"BNBK", "BPMT", "BRS"});
    f.itemRange =
        in({"ITEM", "FFORM", "IDAILY", "IMONTHLY", "IYEARLY", "STKL", "STKS", "LOTTRACE"});
    // The outstanding, credit-limit and interest codes have a panel of their own
    // (outstanding_panel.h); these frames serve the other codes.
    f.partyOrGarden = in({"GARDWISESUM", "PGWISESUM"});
    f.garden = f.partyOrGarden;
    return f;
}

}  // namespace quill::reports
