/*
 * Handles the garden summaries' options in two steps. takeGardenOptions strips them from the
 * argument list into a GardenOptions, leaving the rest for the report parser. applyGardenOptions
 * later moves them into a filled ReportRequest, looking the garden code up in the database to get
 * its name.
 */
#include "cli/garden_options.h"

#include "reports/report_catalogue.h"
#include "reports/trade_summaries.h"

namespace quill::cli {

QString takeGardenOptions(QStringList& args, GardenOptions& o) {
    QStringList rest;
    for (int i = 0; i < args.size(); ++i) {
        QString a = args[i];
        // --all-gardens is a bare flag and consumes no value.
        if (a == QLatin1String("--all-gardens")) {
            o.allGardens = true;
            continue;
        }
        QString value;
        if (a.startsWith("--") && a.contains('=')) {
            value = a.section('=', 1);
            a = a.section('=', 0, 0);
        } else if (a == QLatin1String("--garden") || a == QLatin1String("--detail")) {
            if (i + 1 >= args.size()) return "The option " + a + " needs a value";
            value = args[++i];
        } else {
            rest << a;
            continue;
        }
        if (a == QLatin1String("--garden"))
            o.garden = value.trimmed();
        else if (a == QLatin1String("--detail"))
            o.detail = value.trimmed();
        else
            rest << args[i];
    }
    // A single garden and all gardens cannot both be chosen.
    if (o.allGardens && !o.garden.isEmpty()) return "Give either --garden CODE or --all-gardens";
    args = rest;
    return {};
}

QString applyGardenOptions(data::Database& db, const GardenOptions& o, reports::ReportRequest& r) {
    if (!o.detail.isEmpty()) {
        // The detail is matched case-insensitively against the report's variant names. An
        // unmatched one is kept as typed.
        r.variant = o.detail;
        for (const reports::ReportVariant* v : reports::reportVariants(r.code))
            if (o.detail.compare(QLatin1String(v->name), Qt::CaseInsensitive) == 0)
                r.variant = QLatin1String(v->name);
    }
    if (o.allGardens) r.allParties = true;
    // The garden is applied after all gardens, so it clears allParties. Its code is upper-cased
    // before the lookup.
    if (!o.garden.isEmpty()) {
        const auto garden = reports::gardenByCode(db, o.garden.toUpper());
        if (!garden) return "There is no garden " + o.garden;
        r.partyName = garden->name;
        r.allParties = false;
    }
    return {};
}

}  // namespace quill::cli
