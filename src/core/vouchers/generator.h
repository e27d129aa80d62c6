#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

#include "app/login_info.h"
#include "data/database.h"
#include "vouchers/purchase.h"
#include "vouchers/sales_bill.h"

namespace quill::vouchers {

// Where generated vouchers go. The default saves each through the core (savePurchase,
// saveSalesBill), exactly as the windows do; a benchmark may store background volume faster.
class VoucherSink {
  public:
    virtual ~VoucherSink() = default;
    // Each returns the voucher as stored (serial, lot codes of the lines).
    virtual PurchaseVoucher addPurchase(data::Database& db, const app::LoginInfo& login,
                                        const PurchaseVoucher& v) = 0;
    virtual SalesBill addSales(data::Database& db, const app::LoginInfo& login,
                               const SalesBill& bill) = 0;
    // After the last voucher of a company.
    virtual void companyDone(data::Database&, const app::LoginInfo&) {}
};

// A synthetic trading house for demonstrations, tests and benchmarks: companies with one or
// more years each, purchase and sales parties, brokers, gardens, grades, and purchases and sales
// bills saved through the same core calls as the windows. The same seed gives the same books.
struct GeneratorOptions {
    int companies = 1;
    int vouchersPerCompany = 200;  // purchases and sales bills together
    quint64 seed = 1;
    int openingYear = 2024;  // the year opens on 1 April of it
    // Years of books per company: with more than one, each year is closed by the year end and
    // each later year made by Create Year (the trade, consignments, money and stock vouchers
    // of each year as of the first; the stock in hand carries over).
    int years = 1;
    int maxLines = 6;       // lines per voucher: 1 .. maxLines
    int salesPercent = 55;  // share of sales bills once there is stock to sell
    // Bank and cash receipts and payments and journal vouchers after the trade of each
    // company (saved through their core saves); -1: a tenth of vouchersPerCompany.
    int moneyVouchersPerCompany = -1;
    // Stock damage, sales returns and purchase returns (each) after the trade; -1: a twentieth
    // of vouchersPerCompany, at least 1.
    int stockVouchersPerCompany = -1;
    // The consignments' lots also go through damage, returns (one deleted), a sales bill
    // changed below its sale and one deleted, before their account sales.
    bool consignmentFlows = false;
    // Every year under the goods and services tax (the buyers registered in the house's state,
    // in other states, or not at all); false: the old charges.
    bool gst = false;
    VoucherSink* sink = nullptr;  // none: the core saves
    // vouchersPerCompany 0 makes no vouchers of any kind.
    // Called after every voucher with (done, total).
    std::function<void(qint64, qint64)> progress;
};

struct GeneratedCompany {
    int Co_Code = 0;
    QString Co_Year;
    QDate Op_Date;
    QDate Cl_Date;
    int purchases = 0;
    int sales = 0;
    int lots = 0;
    int moneyVouchers = 0;  // bank, cash and journal vouchers
    int damages = 0;
    int salesReturns = 0;
    int purchaseReturns = 0;
    int consignments = 0;  // Part A/c. ones included
};

struct GeneratorSummary {
    std::vector<GeneratedCompany> companies;  // one per company and year, in that order
    int purchaseParties = 0;
    int salesParties = 0;
    int brokers = 0;
    int gardens = 0;
    int grades = 0;
};

// Adds the companies after the highest existing company code, and the parties, a bank, gardens
// and grades they trade with (gardens and grades already present are reused). Every voucher is
// saved in a transaction of its own. Throws std::runtime_error when a voucher is refused (a
// fault of the generator) and data::DbError when the database fails.
GeneratorSummary generateTradingHouse(data::Database& db, const GeneratorOptions& options);

// The year text of a year opening in `openingYear`: 2024 -> "24-25".
QString companyYear(int openingYear);

}  // namespace quill::vouchers
