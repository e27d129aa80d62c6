#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "data/database.h"
#include "reports/report_inputs.h"
#include "reports/report_layout.h"
#include "reports/report_request.h"
#include "reports/report_rows.h"

namespace quill::reports {

struct ReportDefinition;

// The Detail and Summary choices of the trade registers SALE, SALERTN, PURCHASE and
// PURCHASERTN (their Register choice is in stock_reports.cpp).
//
// The variants are named as Cmb_Detail lists them: "Register", "Detail " (with its trailing
// space) and "Summary". The command line matches "detail" to "Detail ".
namespace register_variants {
inline const QString kRegister = QStringLiteral("Register");
inline const QString kDetail = QStringLiteral("Detail ");
inline const QString kSummary = QStringLiteral("Summary");
}  // namespace register_variants

// The four register codes.
bool isTradeRegister(const QString& code);
// Sales and sales returns (else purchases and purchase returns).
bool isSalesRegister(const QString& code);
// The party type of a register's parties: 2 sale parties, 3 purchase parties.
int registerPartyType(const QString& code);

// The second choices (cmbType) of a register's variant, in the form's order; none for the
// Register variant.
QStringList registerChoices(const QString& code, const QString& variant);

// What the range boxes of a choice hold.
enum class RegisterRange {
    None,     // no range
    Parties,  // TxtFrom/TxtTo: party account codes of the register's party type
    Brokers,  // TxtFrom/TxtTo: broker account codes
    Items,    // Txt_ItemFrom/Txt_ItemTo: lot codes (It_Code, texts)
};

// How one choice selects and groups. `grouping` names what a Detail groups by or a Summary
// has a line per: "Date", "Party", "Item", "Broker", "Category", "DateParty", "DateItem".
struct RegisterChoiceForm {
    QString variant;  // "Detail " or "Summary"
    QString choice;   // the cmbType text
    QString grouping;
    bool byDates = false;  // the dates select; otherwise every voucher of the year
    RegisterRange range = RegisterRange::None;
    QString heading;  // Lbl_RptHead: "Sale Summary Item Wise Report"
    QString title;    // the report title before its dates: "Sale Summary Report (Item Wise)"
};

// The form of a variant and choice (an empty choice is the first); nothing when the code,
// variant or choice is not one of the registers'.
std::optional<RegisterChoiceForm> registerChoiceForm(const QString& code, const QString& variant,
                                                     const QString& choice);

// The account of that code when it is of the range's type (a party of the register's party
// type, or a broker); nothing otherwise.
std::optional<NamedCode> registerRangeAccount(data::Database& db, const QString& code,
                                              RegisterRange range, qint64 accountCode);

// Record sources. Detail: one row per voucher line selected, in the order of its grouping.
// Fields: Group_Key, Group_Name, Date, Vch, Party, Broker, Lot, Garden, Grade, Chests, Kg,
// Rate, Amount. Summary: one row per party, lot, category, date and party, or date and lot.
// Fields: Date, Code, Name, Garden, Grade, Chests, Kg, Amount.
RowSet registerDetailRows(data::Database& db, const ReportRequest& r);
RowSet registerSummaryRows(data::Database& db, const ReportRequest& r);
Layout registerDetailLayout(const QString& code, const QString& grouping);
Layout registerSummaryLayout(const QString& code, const QString& grouping);

// The Detail and Summary definitions of the four registers.
std::vector<ReportDefinition> tradeRegisterReports();

}  // namespace quill::reports
