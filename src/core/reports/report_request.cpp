/*
 * Builds the starting values of a report request and checks a request before it runs.
 * resolveReport finds the code's catalogue entry, picks its variant (the request's own or the
 * code's first) and looks up the definition for that variant. checkReportRequest runs the checks
 * in a fixed order and returns the first refusal, which names the form control to go back to. The
 * order is company and year, dates, variant inputs, outstanding options, book inputs, interest and
 * ageing boxes, then the output. defaultRequest fills in the signed-in company and year, the
 * default dates, and interest and ageing values for the codes whose frames show those boxes.
 */
#include "reports/report_request.h"

#include "app/login_info.h"
#include "reports/outstanding_reports.h"
#include "reports/report_catalogue.h"
#include "reports/report_definitions.h"
#include "reports/report_frames.h"
#include "reports/resolved_report.h"

namespace quill::reports {

namespace {

// A date counts only when it is valid and lies between the year's first and last day, both ends
// included, so a blank date box fails here.
bool within(const QDate& d, const QDate& first, const QDate& last) {
    return d.isValid() && d >= first && d <= last;
}

bool isFile(Destination d) { return d == Destination::TextFile || d == Destination::ExcelFile; }

data::Refusal checkDates(const ReportInfo& report, const ReportRequest& r, const QDate& opDate,
                         const QDate& clDate) {
    using data::Refusal;
    namespace t = report_texts;
    // Reports that do not check dates, or that take none, pass at once.
    if (!report.checksDates || report.dates == DateInputs::None) return {};
    // An as-on report checks only fromDate, the as-on date; toDate is not read.
    if (report.dates == DateInputs::AsOn) {
        if (!within(r.fromDate, opDate, clDate))
            return Refusal::invalid(t::kEnterProperDate, QStringLiteral("DTP_Fdate"));
        return {};
    }
    // A free from-date may lie outside the year as long as it is a valid date; the to-date must
    // still lie within the year.
    const bool fromOk =
        report.fromDateFree ? r.fromDate.isValid() : within(r.fromDate, opDate, clDate);
    if (!fromOk) return Refusal::invalid(t::kEnterProperDate, QStringLiteral("DTP_Fdate"));
    if (!within(r.toDate, opDate, clDate))
        return Refusal::invalid(t::kEnterProperDate, QStringLiteral("DTP_Tdate"));
    // A reversed span is refused at the from-date box. For example, a from-date later than the
    // to-date returns DTP_Fdate even though each date lies within the year.
    if (r.toDate < r.fromDate)
        return Refusal::invalid(t::kEnterProperDate, QStringLiteral("DTP_Fdate"));
    return {};
}

data::Refusal checkVariant(const ResolvedReport& report, const ReportRequest& r) {
    using data::Refusal;
    namespace t = report_texts;
    // A variant pointer of null with hasVariants set means the typed variant name matched none of
    // the code's variants (resolveReport), so it is refused as not found.
    if (!report.hasVariants) return {};
    const ReportVariant* v = report.variant;
    if (!v)
        return Refusal::of(Refusal::Kind::NotFound,
                           QStringLiteral("There is no variant %1 of the report %2")
                               .arg(r.variant, QLatin1String(report.info->code)),
                           QStringLiteral("Cmb_Detail"));
    switch (v->inputs) {
        case VariantInputs::None:
            break;
        case VariantInputs::Account:
            if (r.account <= 0) return Refusal::invalid(t::kChooseParty, QStringLiteral("TxtType"));
            break;
        case VariantInputs::AccountType:
            if (r.accountType <= 0)
                return Refusal::invalid(t::kChooseLedgerType, QStringLiteral("TxtType"));
            break;
        // Both ends must parse as whole numbers after trimming. For example, from "12" to "9"
        // parses but is refused at TxtTo, because 9 < 12.
        case VariantInputs::CodeRange: {
            bool fromOk = false;
            bool toOk = false;
            const qint64 from = r.codeFrom.trimmed().toLongLong(&fromOk);
            const qint64 to = r.codeTo.trimmed().toLongLong(&toOk);
            if (!fromOk) return Refusal::invalid(t::kChooseCodes, QStringLiteral("TxtFrom"));
            if (!toOk || to < from)
                return Refusal::invalid(t::kChooseCodes, QStringLiteral("TxtTo"));
            break;
        }
        // Item codes are compared as text, not as numbers. From "9" to "10" is refused at
        // Txt_ItemTo, because "10" sorts before "9".
        case VariantInputs::ItemRange:
            if (r.itemFrom.trimmed().isEmpty())
                return Refusal::invalid(t::kChooseCodes, QStringLiteral("Txt_ItemFrom"));
            if (r.itemTo.trimmed().isEmpty() || r.itemTo.trimmed() < r.itemFrom.trimmed())
                return Refusal::invalid(t::kChooseCodes, QStringLiteral("Txt_ItemTo"));
            break;
    }
    return {};
}

// The books and voucher prints need their book account and voucher range.
data::Refusal checkBookInputs(const ReportInfo& report, const ReportRequest& r) {
    using data::Refusal;
    namespace t = report_texts;
    const QString code = QLatin1String(report.code);
    const bool book = code == QLatin1String("BNBK") || code == QLatin1String("CSBK") ||
                      code == QLatin1String("BPMT") || code == QLatin1String("CPMT") ||
                      code == QLatin1String("BRS");
    // These five codes (BNBK, CSBK, BPMT, CPMT, BRS) need a book account chosen. The refusal
    // points at Cmb_Detail.
    if (book && r.account <= 0)
        return Refusal::invalid(t::kChooseBook, QStringLiteral("Cmb_Detail"));
    const bool vouchers = code == QLatin1String("BPMT") || code == QLatin1String("CPMT") ||
                          code == QLatin1String("JVCH");
    // For voucher ranges only presence is checked here: neither number form nor order is checked.
    if (vouchers) {
        if (r.codeFrom.trimmed().isEmpty())
            return Refusal::invalid(t::kChooseVouchers, QStringLiteral("TxtFrom"));
        if (r.codeTo.trimmed().isEmpty())
            return Refusal::invalid(t::kChooseVouchers, QStringLiteral("TxtTo"));
    }
    return {};
}

// The interest details and the ageing limits: each refusal names its box; rising due days are
// refused without a message.
data::Refusal checkOtherInputs(const ReportInfo& report, const ReportRequest& r) {
    using data::Refusal;
    namespace t = report_texts;
    // The code's frames decide which further boxes apply, so boxes that the form does not show are
    // never demanded.
    const ReportFrames frames = reportFrames(QLatin1String(report.code));
    if (frames.interest) {
        if (r.freeDays.trimmed().isEmpty())
            return Refusal::invalid(t::kEnterFreeDays, QStringLiteral("Txt_Idays"));
        if (r.creditRate.trimmed().isEmpty())
            return Refusal::invalid(t::kEnterCreditRate, QStringLiteral("TxtCrrate"));
        if (r.debitRate.trimmed().isEmpty())
            return Refusal::invalid(t::kEnterDebitRate, QStringLiteral("TxtDrrate"));
        if (r.perDays.trimmed().isEmpty())
            return Refusal::invalid(t::kEnterInterestDays, QStringLiteral("TxtDays"));
    }
    // A party, or a garden when the frame is the garden one, is required unless Check_All is
    // ticked.
    if (frames.partyOrGarden && !r.allParties && r.partyName.trimmed().isEmpty())
        return Refusal::invalid(frames.garden ? t::kChooseGarden : t::kChooseParty,
                                QStringLiteral("TxtType1"));
    // Each ageing limit must exceed the one before, compared as integers; text that is not a
    // number reads as 0. For example, 30, 60, 60 is refused at TDuDay3 (i = 2), with an empty
    // message.
    if (frames.dueDays) {
        for (int i = 1; i < r.dueDays.size(); ++i)
            if (r.dueDays[i].trimmed().toInt() <= r.dueDays[i - 1].trimmed().toInt())
                return Refusal::invalid(QString(), QStringLiteral("TDuDay%1").arg(i + 1));
    }
    return {};
}

}  // namespace

ReportDates defaultDates(const ReportInfo& report, const QDate& opDate, const QDate& clDate,
                         const QDate& today) {
    // Today is clamped into the year. A today after the last day gives clDate, and a today before
    // the first day gives opDate.
    QDate upToToday = today > clDate ? clDate : today;
    if (upToToday < opDate) upToToday = opDate;
    const QString code = QLatin1String(report.code);
    if (report.dates == DateInputs::AsOn) {
        // Trading and profit and loss are shown as on the year's last day, whatever today is.
        const bool yearEnd = code == QLatin1String("TRAD") || code == QLatin1String("PANDL");
        const QDate asOn = yearEnd ? clDate : upToToday;
        return {asOn, asOn};
    }
    return {opDate, upToToday};
}

// The destination is left at its default, the screen, with one copy. Boxes of frames the code
// lacks stay empty.
ReportRequest defaultRequest(const ReportInfo& report, const app::LoginInfo& login,
                             const QDate& today) {
    ReportRequest r;
    r.code = QLatin1String(report.code);
    r.Co_Code = login.Co_Code;
    r.Co_Year = login.Co_Year;
    const ReportDates dates = defaultDates(report, login.Op_Date, login.Cl_Date, today);
    r.fromDate = dates.fromDate;
    r.toDate = dates.toDate;
    const ReportFrames frames = reportFrames(r.code);
    // Interest starts at 0 free days and 18.00 for both rates over a 365-day year.
    if (frames.interest) {
        r.freeDays = QStringLiteral("0");
        r.creditRate = QStringLiteral("18.00");
        r.debitRate = QStringLiteral("18.00");
        r.perDays = QStringLiteral("365");
    }
    if (frames.dueDays) {
        r.dueDays = kDefaultDueDays;
        r.dateOn = QStringLiteral("D");
    }
    return r;
}

bool yearIsProper(const QDate& opDate, const QDate& clDate) {
    return opDate.isValid() && clDate.isValid() && clDate >= opDate;
}

// Resolves the code and then runs the full check, for callers that hold only the request.
data::Refusal checkReportRequest(const ReportRequest& r, const QDate& opDate, const QDate& clDate) {
    return checkReportRequest(resolveReport(r), r, opDate, clDate);
}

ResolvedReport resolveReport(const ReportRequest& r) {
    ResolvedReport out;
    out.info = findReport(r.code);
    // An unknown code returns with info null and no definition; callers test info first.
    if (!out.info) return out;
    const auto variants = reportVariants(r.code);
    out.hasVariants = !variants.empty();
    if (out.hasVariants) {
        // An empty variant means the code's first, the one Cmb_Detail starts on.
        out.variantName =
            r.variant.isEmpty() ? QString(QLatin1String(variants.front()->name)) : r.variant;
        // The first variant whose name matches is kept. No match leaves variant null, which
        // checkVariant refuses.
        for (const ReportVariant* v : variants)
            if (!out.variant && out.variantName == QLatin1String(v->name)) out.variant = v;
    }
    // For a code without variants, variantName stays empty and the definition is found by code
    // alone.
    out.definition = findDefinition(r.code, out.variantName);
    return out;
}

// A run needs a catalogue entry that is marked available and a definition. When the code has
// variants, the chosen variant must also exist and be marked available.
bool ResolvedReport::available() const {
    if (!info || !info->available || !definition) return false;
    return !hasVariants || (variant && variant->available);
}

data::Refusal checkReportRequest(const ResolvedReport& resolved, const ReportRequest& r,
                                 const QDate& opDate, const QDate& clDate) {
    using data::Refusal;
    namespace t = report_texts;
    const ReportInfo* report = resolved.info;
    if (!report) return Refusal::of(Refusal::Kind::NotFound, "There is no report " + r.code);
    // Company and year come before the dates, because the dates are checked against that year.
    if (r.Co_Code <= 0 || r.Co_Year.trimmed().isEmpty()) return Refusal::invalid(t::kChooseCompany);
    if (!yearIsProper(opDate, clDate)) return Refusal::invalid(t::kYearNotProper);

    if (const Refusal dates = checkDates(*report, r, opDate, clDate); dates.refused()) return dates;
    if (const Refusal inputs = checkVariant(resolved, r); inputs.refused()) return inputs;
    // Each check returns at its first refusal, so the user is sent to one box at a time, in the
    // form's order.
    if (const Refusal inputs = checkOutstandingRequest(r); inputs.refused()) return inputs;
    if (const Refusal inputs = checkBookInputs(*report, r); inputs.refused()) return inputs;
    if (const Refusal inputs = checkOtherInputs(*report, r); inputs.refused()) return inputs;

    // Files need a report that offers file output and a non-blank path. The refusal returns to
    // OptScr so another destination can be chosen.
    if (isFile(r.destination)) {
        if (!report->offersFiles)
            return Refusal::invalid(t::kNoFileOutput, QStringLiteral("OptScr"));
        if (r.filePath.trimmed().isEmpty())
            return Refusal::invalid(t::kEnterTargetFile, QStringLiteral("Txt_File"));
    }
    if (r.destination == Destination::Printer && r.copies < 1)
        return Refusal::invalid(t::kSelectCopies, QStringLiteral("List_Print"));
    return {};
}

// Makes the same choice as resolveReport does for variantName, without resolving the rest of the
// report.
QString effectiveVariant(const ReportRequest& r) {
    const auto variants = reportVariants(r.code);
    if (variants.empty()) return {};
    return r.variant.isEmpty() ? QString(QLatin1String(variants.front()->name)) : r.variant;
}

QString notAvailableText(const ReportInfo& report, const QString& variant) {
    // The variant is shown in brackets after the heading only when one is given.
    const QString name = variant.isEmpty()
                             ? QString(QLatin1String(report.heading))
                             : QLatin1String(report.heading) + QStringLiteral(" (") + variant + ')';
    return name + QStringLiteral(" is not available yet.");
}

}  // namespace quill::reports
