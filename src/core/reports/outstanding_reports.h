#pragma once

#include <QString>
#include <QStringList>

#include "data/refusal.h"
#include "reports/report_request.h"

namespace quill::reports {

struct ReportInfo;

// The second choice (cmbType) a code and variant offer, in the form's order; empty when none.
// OUTSTAND Receivable: Datewise, Partywise, Promptwise, Brokerwise, Agening; Payable:
// Datewise, Partywise, Promptwise, Garden, Agening; General, INTCAL and CONFIRM: All, Type,
// Select.
QStringList outstandingChoices(const QString& code, const QString& variant);

namespace outstanding_texts {
inline const QString kEnterDays = QStringLiteral("Enter Days...");
inline const QString kEnterCreditRate = QStringLiteral("Enter Credit Rete...");
inline const QString kEnterDebitRate = QStringLiteral("Enter Debit Rate...");
inline const QString kEnterPerDays =
    QStringLiteral("Please Enter Days For Interest Calculation...");
}  // namespace outstanding_texts

// The checks of the outstanding, credit-limit, confirmation and interest reports beyond the
// dates: the second choice, the ageing limits (rising strictly; the refusal names the first
// box out of order and has no message), the interest boxes, an account type or code range
// for "Type" and "Select", one party when "All Party" is not ticked.
data::Refusal checkOutstandingRequest(const ReportRequest& request);

// A whole per cent from a typed rate ("18.50" is 18, "17.50" is 18: halves to even); -1 when
// the text is no number.
int wholeRate(const QString& typed);

}  // namespace quill::reports

#include <optional>

#include "data/database.h"
#include "reports/report_inputs.h"

namespace quill::reports {

// The first and last account of a type by code (the presets of a party or broker range);
// nothing when the type has no account.
struct CodeSpan {
    NamedCode first;
    NamedCode last;
};
std::optional<CodeSpan> accountSpanOfType(data::Database& db, int Ac_Type);

// What choosing a variant of the outstanding report sets: the form's heading, whether it asks
// an as-on date, whether it asks a party (or broker, consignor) range and of which account
// type, and whether it asks the ageing limits.
struct OutstandingChoiceForm {
    QString heading;
    bool asOn = false;
    bool withToDate = true;  // an as-on date with a to-date beside it (ageing)
    int rangeType = 0;       // Ac_Type of TxtFrom/TxtTo; 0: no range
    bool ageing = false;
    bool byType = false;     // an account type chosen by name (TxtType)
    bool codeRange = false;  // an account code range of any type
    int daysBeforeYear = 0;  // the from-date preset this many days before the year's first day
};
OutstandingChoiceForm outstandingChoiceForm(const QString& code, const QString& variant,
                                            const QString& choice);

}  // namespace quill::reports
