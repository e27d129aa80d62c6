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
    f.codeRange = in({"GARDEN", "GRADE", "GROUP", "PARTY", "OUTSTAND", "CODTWISE", "CODUEDWISE",
                      "COBKWISE", "CODUEBKWISE"});
    f.documentRange =
        in({"INVOICE", "PRECEIPT", "DDLETTER", "ACSALE", "CRNT", "DBNT", "JVCH", "BPMT", "CPMT",
            "STDEMAGE", "CONSIGN", "CONSIGNPEN", "ARRIVAL", "CTOS", "PTOS"});
    f.bookAccount = in({"BNBK", "CSBK", "BPMT", "CPMT"});
    f.bankBook = in({"BNBK", "BPMT"});
    f.itemRange = in({"ITEM", "FFORM", "IDAILY", "IMONTHLY", "IYEARLY", "STKL", "STKS"});
    f.partyOrGarden = in({"GARDWISESUM", "PGWISESUM", "LIMIT", "COCLBAL"});
    f.garden = in({"GARDWISESUM", "PGWISESUM"});
    f.aboveLimit = in({"LIMIT", "COCLBAL"});
    f.interest = in({"INTCAL"});
    f.dueDays = in({"OUTSTAND"});
    f.broker = in({"CODTWISE", "CODUEDWISE", "COBKWISE", "CODUEBKWISE"});
    return f;
}

}  // namespace quill::reports
