#pragma once

#include <QByteArray>
#include <QSqlRecord>
#include <QString>
#include <vector>

#include "app/companies.h"

namespace quill::reports::documents {

// Refusals of the printed documents.
inline const QString kPartyNotFound = QStringLiteral("Party Code Not Found");
inline const QString kNothingInRange = QStringLiteral("There Is Nothing To Print In This Range...");

// The invoice's terms are printed condensed in this many characters, about kTermWidthPrinted
// characters of normal print; the charges follow them.
constexpr int kTermWidth = 70;
constexpr int kTermWidthPrinted = 41;

// The closing clause of the demand-draft letter.
inline const QString kDraftClause = QStringLiteral(
    " in your favour, as an advance against the consignment of tea to be despatched by you to "
    "us.");

// The house's fixed sentences: the jurisdiction and the place of delivery, naming the
// company's city.
QString jurisdiction(const app::Company& co);
QString deliveryCaption(const app::Company& co);

// The money and letter rows the receipts and draft letters are written from: the Tran_Data
// row (alias t) with its party's Ac_Name and City; the caller adds WHERE and ORDER BY.
QString tranRowsSelect();

// The money receipts (PRECEIPT) of `rows` (as tranRowsSelect() reads them), `copies` times.
QByteArray receiptText(const app::Company& co, const std::vector<QSqlRecord>& rows, int copies);

}  // namespace quill::reports::documents
