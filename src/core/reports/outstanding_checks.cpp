#include <cmath>

#include "data/money.h"
#include "reports/outstanding_reports.h"

namespace quill::reports {

int wholeRate(const QString& typed) {
    const auto m = data::Money::parse(typed.trimmed());
    if (!m || m->isNegative()) return -1;
    return int(m->roundHalfEven(0).wholePart());
}

data::Refusal checkOutstandingRequest(const ReportRequest& r) {
    using data::Refusal;
    namespace t = report_texts;
    namespace o = outstanding_texts;
    const QString variant = effectiveVariant(r);
    const QStringList choices = outstandingChoices(r.code, variant);
    const OutstandingOptions& opt = r.outstanding;
    const QString choice = opt.type.isEmpty() && !choices.isEmpty() ? choices.front() : opt.type;
    if (!choices.isEmpty() && !choices.contains(choice))
        return Refusal::of(
            Refusal::Kind::NotFound,
            QStringLiteral("There is no choice %1 of the report %2").arg(opt.type, r.code),
            QStringLiteral("cmbType"));

    if (r.code == "OUTSTAND" && choice == "Agening") {
        // Receivable and payable alike: the five limits rise strictly; no message, the focus
        // goes to the first box out of order.
        for (int i = 0; i < 5; ++i) {
            const bool bad = opt.dueDays[size_t(i)] < 0 ||
                             (i > 0 && opt.dueDays[size_t(i)] <= opt.dueDays[size_t(i - 1)]);
            if (bad) return Refusal::invalid(QString(), QStringLiteral("TDuDay%1").arg(i + 1));
        }
    }
    if (r.code == "INTCAL") {
        bool ok = false;
        if (opt.freeDays.trimmed().isEmpty() || (opt.freeDays.trimmed().toInt(&ok), !ok))
            return Refusal::invalid(o::kEnterDays, QStringLiteral("Txt_Idays"));
        if (wholeRate(opt.creditRate) < 0)
            return Refusal::invalid(o::kEnterCreditRate, QStringLiteral("TxtCrrate"));
        if (wholeRate(opt.debitRate) < 0)
            return Refusal::invalid(o::kEnterDebitRate, QStringLiteral("TxtDrrate"));
        // "Per Days" divides the interest: 0 is refused as an empty box is.
        if (opt.perDays.trimmed().toInt(&ok) <= 0 || !ok)
            return Refusal::invalid(o::kEnterPerDays, QStringLiteral("TxtDays"));
    }
    if (choice == "Type" && r.accountType <= 0)
        return Refusal::invalid(t::kChooseLedgerType, QStringLiteral("TxtType"));
    if (choice == "Select") {
        bool fromOk = false;
        bool toOk = false;
        const qint64 from = r.codeFrom.trimmed().toLongLong(&fromOk);
        const qint64 to = r.codeTo.trimmed().toLongLong(&toOk);
        if (!fromOk) return Refusal::invalid(t::kChooseCodes, QStringLiteral("TxtFrom"));
        if (!toOk || to < from) return Refusal::invalid(t::kChooseCodes, QStringLiteral("TxtTo"));
    }
    if ((r.code == "LIMIT" || r.code == "COCLBAL") && !opt.allParties && r.account <= 0)
        return Refusal::invalid(t::kChooseParty, QStringLiteral("TxtType1"));
    return {};
}

}  // namespace quill::reports
