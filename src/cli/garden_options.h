#pragma once

#include <QString>
#include <QStringList>

#include "data/database.h"
#include "reports/report_request.h"

namespace quill::cli {

// The garden summaries' options of `report` (GARDWISESUM, PGWISESUM): --garden CODE (the
// garden's short code, as in the garden master), --all-gardens ("All Garden"), --detail
// Purchase|Consignment (GARDWISESUM's Cmb_Detail).
struct GardenOptions {
    QString garden;
    bool allGardens = false;
    QString detail;
};

// Takes them out of `args`; returns an error text, empty when they are in order.
QString takeGardenOptions(QStringList& args, GardenOptions& options);

// Puts them into the request: the garden's name as TxtType1 holds it, Check_All, the variant.
// Returns an error text (an unknown garden), empty when they are in order.
QString applyGardenOptions(data::Database& db, const GardenOptions& options,
                           reports::ReportRequest& request);

inline const char* const kGardenOptionsHelp =
    "         --garden CODE | --all-gardens, --detail Purchase|Consignment (garden summaries)";

}  // namespace quill::cli
