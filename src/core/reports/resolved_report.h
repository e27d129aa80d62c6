#pragma once

#include <QDate>
#include <QString>

#include "data/refusal.h"

namespace quill::reports {

struct ReportInfo;
struct ReportVariant;
struct ReportDefinition;
struct ReportRequest;

// A request's report looked up once: its catalogue entry, the variant it runs (its own, or the
// code's first) and the definition that produces it. A run resolves its request once and
// passes this on.
struct ResolvedReport {
    const ReportInfo* info = nullptr;  // nullptr: there is no such report
    bool hasVariants = false;
    QString variantName;                           // effectiveVariant(); empty without variants
    const ReportVariant* variant = nullptr;        // that variant's entry; nullptr when unknown
    const ReportDefinition* definition = nullptr;  // nullptr: not built
    // The report, and its variant where it has variants, can be produced.
    bool available() const;
};

ResolvedReport resolveReport(const ReportRequest& request);

// checkReportRequest (report_request.h) of a request already resolved.
data::Refusal checkReportRequest(const ResolvedReport& report, const ReportRequest& request,
                                 const QDate& opDate, const QDate& clDate);

}  // namespace quill::reports
