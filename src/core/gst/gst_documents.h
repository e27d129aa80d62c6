#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "app/login_info.h"
#include "data/database.h"
#include "gst/gst_masters.h"
#include "gst/gst_sales.h"
#include "vouchers/sales_bill.h"
#include "vouchers/sales_totals.h"

namespace quill::gst {

// Kinds of documents whose tax Gst_Bill keeps (Vch_Type).
inline const QString kSalesBill = QStringLiteral("SL");
inline const QString kSalesReturn = QStringLiteral("SR");
inline const QString kPurchase = QStringLiteral("PU");
inline const QString kPurchaseReturn = QStringLiteral("PR");

// The tax of one document as Gst_Bill and Gst_Detl keep it: the party's GSTIN and the place of
// supply as they stood when it was saved, the tax by head and by line, the accounts it went to.
struct DocumentTax {
    QString Vch_Type;
    qint64 Vch_No = 0;
    QString Vch;
    QDate Vch_Date;
    qint64 Code_Ac = 0;
    QString Gstin;  // the party's; empty: unregistered
    QString State;  // place of supply
    Supply supply = Supply::IntraState;
    qint64 Ref_No = 0;  // a return: the bill it names
    data::Money total;  // the document's total (invoice value)
    TaxTotals tax;
    std::vector<data::Money> quantities;  // net kg of each line
    TaxAccounts accounts{};
};

// For the sales save, after the goods' totals are applied. In a year under the old charges:
// nothing. In a GST year: works out the tax of the bill (the party's state, else the house's;
// each line's HSN from its grade, its rate from the table on the bill date), writes the bill's
// amounts (applyGstTotals) and the output accounts it posts to. Refuses (data::Refused) a line
// whose grade's HSN has no rate on the bill date ("No GST Rate For This HSN Code", column
// "Grade"), a party whose GST data fails its check ("Num_Ac_Code").
std::optional<DocumentTax> prepareSalesTax(data::Database& db, const app::LoginInfo& login,
                                           vouchers::SalesBill& bill,
                                           const vouchers::SalesTotals& goods);

// The tax lines of a sales bill (HSN and rate of each line's grade on the bill date).
// Refuses as prepareSalesTax does.
std::vector<TaxLineInput> salesTaxLines(data::Database& db, const vouchers::SalesBill& bill,
                                        const vouchers::SalesTotals& goods);

// Writes (replacing) a document's tax rows, numbered `Vch_No` / `Vch`.
void writeDocumentTax(data::Database& db, const app::LoginInfo& login, DocumentTax tax,
                      qint64 Vch_No, const QString& Vch);
void removeDocumentTax(data::Database& db, const app::LoginInfo& login, const QString& Vch_Type,
                       qint64 Vch_No);
std::optional<DocumentTax> loadDocumentTax(data::Database& db, int Co_Code, const QString& Co_Year,
                                           const QString& Vch_Type, qint64 Vch_No);

// For the sales-return save, as prepareSalesTax: a return (the credit note of the bill it names
// by its challan number, Chl_No = the bill's number) reverses that bill's tax on the goods it
// takes back: the bill's party GSTIN and place of supply, the rates in force on the bill's
// date; a return naming no bill of a GST year takes the party's and its own date's.
std::optional<DocumentTax> prepareReturnTax(data::Database& db, const app::LoginInfo& login,
                                            vouchers::SalesBill& r,
                                            const vouchers::SalesTotals& goods);

// Fills a loaded bill's (or return's) Gst_Amt and Gst_Ac from its stored tax of kind
// `Vch_Type` (0 when it has none).
void readSalesTax(data::Database& db, vouchers::SalesBill& bill,
                  const QString& Vch_Type = kSalesBill);

}  // namespace quill::gst
