/*
 * Checks an outstanding-family request before it runs, and tells the form which boxes a choice
 * shows. checkOutstandingRequest settles the second choice the way the reports do, then runs the
 * checks of that report and choice in turn. It returns the first Refusal, naming the box to focus,
 * or an empty Refusal when every check passes. accountSpanOfType gives the lowest and highest
 * account of a ledger type. outstandingChoiceForm maps a code, variant and choice to the form's
 * heading and its date and range settings.
 */
#include <QSqlRecord>
#include <cmath>

#include "data/money.h"
#include "reports/outstanding_reports.h"

namespace quill::reports {

// Returns -1 when the text is not an amount or is negative. Otherwise it returns the amount
// rounded by roundHalfEven to no decimals, so 0 and any fraction pass the check.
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
    // An empty type stands for the first listed choice. A report with no choices accepts any type,
    // because the list test below is then skipped.
    const QString choice = opt.type.isEmpty() && !choices.isEmpty() ? choices.front() : opt.type;
    if (!choices.isEmpty() && !choices.contains(choice))
        return Refusal::of(
            Refusal::Kind::NotFound,
            QStringLiteral("There is no choice %1 of the report %2").arg(opt.type, r.code),
            QStringLiteral("cmbType"));

    // Example: limits 30, 60, 60, 120, 150 are refused at TDuDay3 (i = 2), because 60 does not
    // exceed 60.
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
        // The comma expression parses first and then tests ok, so an empty box and a text such as
        // 12a are refused. Zero and negative integers pass.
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
    // Both ends must be integers, and to may not be below from; equal ends pass. An empty box is
    // refused here even though the reports read an empty end as open.
    if (choice == "Select") {
        bool fromOk = false;
        bool toOk = false;
        const qint64 from = r.codeFrom.trimmed().toLongLong(&fromOk);
        const qint64 to = r.codeTo.trimmed().toLongLong(&toOk);
        if (!fromOk) return Refusal::invalid(t::kChooseCodes, QStringLiteral("TxtFrom"));
        if (!toOk || to < from) return Refusal::invalid(t::kChooseCodes, QStringLiteral("TxtTo"));
    }
    // With All Party off, these two reports need one chosen account.
    if ((r.code == "LIMIT" || r.code == "COCLBAL") && !opt.allParties && r.account <= 0)
        return Refusal::invalid(t::kChooseParty, QStringLiteral("TxtType1"));
    return {};
}

}  // namespace quill::reports

namespace quill::reports {

// AND binds tighter than OR, so the query selects the lowest-coded and the highest-coded account
// of the type. Ordered by code, front is the lowest and back the highest. A type with a single
// account returns one row, which serves as both ends; a type with no account gives nullopt.
std::optional<CodeSpan> accountSpanOfType(data::Database& db, int Ac_Type) {
    const auto rows = db.rows(
        "SELECT Code_Ac, Ac_Name FROM Acct_Mast WHERE Ac_Type = ? AND Code_Ac = "
        "(SELECT MIN(Code_Ac) FROM Acct_Mast WHERE Ac_Type = ?) OR Ac_Type = ? AND Code_Ac = "
        "(SELECT MAX(Code_Ac) FROM Acct_Mast WHERE Ac_Type = ?) ORDER BY Code_Ac",
        {Ac_Type, Ac_Type, Ac_Type, Ac_Type});
    if (rows.empty()) return std::nullopt;
    auto named = [](const QSqlRecord& r) {
        return NamedCode{data::toInt(r.value(0)), data::text(r.value(1)).trimmed()};
    };
    return CodeSpan{named(rows.front()), named(rows.back())};
}

// rangeType takes the values outstandSelection uses as partyType (2 receivable, 3 payable, 4
// Garden), and 1 for the broker choices. daysBeforeYear is set to 365 for the dated-range choices.
OutstandingChoiceForm outstandingChoiceForm(const QString& code, const QString& variant,
                                            const QString& choice) {
    OutstandingChoiceForm f;
    if (code == "INTCAL" || code == "CONFIRM" || (code == "OUTSTAND" && variant == "General")) {
        if (code == "CONFIRM" && variant == "Double")
            f.heading = QStringLiteral("Account Confirmation(Double) Report");
        if (code == "INTCAL" && variant == "Summary")
            f.heading = QStringLiteral("Interest Calculation Summary Report");
        f.byType = choice == "Type";
        f.codeRange = choice == "Select";
        return f;
    }
    if (code == "COBKWISE" || code == "CODUEBKWISE") {
        f.rangeType = 1;
        return f;
    }
    if (code != "OUTSTAND") return f;
    const bool receivable = variant == "Receivable";
    const QString side = receivable ? "Receivable" : "Payable";
    if (choice == "Datewise" || choice == "Promptwise") {
        f.heading = side + (choice == "Datewise" ? " Outstanding Date Wise Report"
                                                 : " Outstanding Prompt Wise Report");
        f.daysBeforeYear = 365;
    } else if (choice == "Partywise" || choice == "Garden") {
        f.heading = choice == "Garden" ? QStringLiteral("Consignment Payable")
                                       : side + " Outstanding Party Wise Report";
        f.asOn = true;
        f.withToDate = false;
        f.rangeType = choice == "Garden" ? 4 : (receivable ? 2 : 3);
    } else if (choice == "Brokerwise") {
        f.heading = QStringLiteral("Receivable Outstanding Broker Wise Report");
        f.daysBeforeYear = 365;
        f.rangeType = 1;
    } else if (choice == "Agening") {
        f.heading = side + " Outstanding Agening Wise Report";
        f.asOn = true;
        f.rangeType = receivable ? 2 : 3;
        f.ageing = true;
    }
    return f;
}

}  // namespace quill::reports
