/*
 * Gathers the report definitions that each family's function returns into one list, built on first
 * use, and looks a definition up by code and variant. The list is a static, so the pointers
 * findDefinition returns stay valid for the program's life.
 */
#include "reports/report_definitions.h"

#include "gst/gst_reports.h"
#include "reports/bank_reco_report.h"
#include "reports/consignment_reports.h"
#include "reports/edit_log_report.h"
#include "reports/lot_reports.h"
#include "reports/notes_reports.h"
#include "reports/shortage_registers.h"
#include "reports/trade_registers.h"
#include "reports/trade_summaries.h"

namespace quill::reports {

const std::vector<ReportDefinition>& reportDefinitions() {
    // A function-local static is initialised once, and the language makes concurrent first calls
    // wait for it. The order of the appends fixes which definition findDefinition meets first.
    static const std::vector<ReportDefinition> all = [] {
        std::vector<ReportDefinition> d;
        for (auto& r : accountBookReports()) d.push_back(std::move(r));
        for (auto& r : outstandingReports()) d.push_back(std::move(r));
        for (auto& r : finalStatementReports()) d.push_back(std::move(r));
        for (auto& r : documentReports()) d.push_back(std::move(r));
        for (auto& r : stockReports()) d.push_back(std::move(r));
        for (auto& r : formRegisterReports()) d.push_back(std::move(r));
        for (auto& r : shortageRegisterReports()) d.push_back(std::move(r));
        for (auto& r : consignmentReports()) d.push_back(std::move(r));
        for (auto& r : tradeSummaryReports()) d.push_back(std::move(r));
        for (auto& r : notesReports()) d.push_back(std::move(r));
        for (auto& r : tradeRegisterReports()) d.push_back(std::move(r));
        for (auto& r : lotReports()) d.push_back(std::move(r));
        for (auto& r : gst::gstReports()) d.push_back(std::move(r));
        for (auto& r : bankRecoReports()) d.push_back(std::move(r));
        for (auto& r : editLogReports()) d.push_back(std::move(r));
        return d;
    }();
    return all;
}

// A linear scan with exact comparison. The default empty variant matches only a definition
// declared for a code of one form. The first match wins if a code and variant appear twice.
const ReportDefinition* findDefinition(const QString& code, const QString& variant) {
    for (const ReportDefinition& d : reportDefinitions())
        if (d.code == code && d.variant == variant) return &d;
    return nullptr;
}

}  // namespace quill::reports
