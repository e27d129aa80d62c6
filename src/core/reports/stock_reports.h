#pragma once

#include <QDate>
#include <QString>
#include <memory>

#include "data/database.h"
#include "reports/report_layout.h"
#include "reports/report_request.h"
#include "reports/report_rows.h"
#include "vouchers/stock_valuation.h"

namespace quill::reports {

// Stock statement (STKS): one row per lot of the company with stock to the to-date, in lot
// code order. The lot's balance now is read from the stock balance (Stok_Bal); the movements
// after the to-date are taken off it, and those within the dates make the chests in and out.
// The closing kg, rate and value of the chests in hand are those of the stock valuation
// (vouchers::valueStock at the to-date, the rate choice of rateFlag), so the statement's total
// is the closing stock of the trial balance and the year end. Fields: Code_It, It_Code, Garden,
// Grade, Invoice, Per_Chest, Opening, In, Out, Closing, Closing_Kg, Rate, Value.
RowSet stockStatementRows(data::Database& db, const ReportRequest& r, RowSink* sink = nullptr);
Layout stockStatementLayout();

// The stock statement a part at a time, in its order (lot code, then lot number): each part
// reads the next lots after the last one read, with the period's movements of those lots
// only, so that its first page is on screen before its last lot is read. The lines are those
// of stockStatementRows, the lots in hand valued from the kept valuation of the to-date, or,
// when a stock change has marked it, from the part's own lots summed as the valuation sums
// them (vouchers::lotsInHand).
class StockStatementParts {
  public:
    // None when the lots cannot be walked so (a lot of the company without a code): read
    // stockStatementRows instead.
    static std::unique_ptr<StockStatementParts> open(data::Database& db, const ReportRequest& r);
    ~StockStatementParts();
    // Passes the lines of the next `lots` lots to `sink`; false once no lot is left.
    bool read(RowSink& sink, int lots);

  private:
    StockStatementParts(data::Database& db, const ReportRequest& r);

    data::Database& m_db;
    ReportRequest m_request;
    vouchers::StockRate m_rate;
    bool m_any = false;
    bool m_done = false;
    QString m_lastCode;  // the last lot read, as stored
    qint64 m_lastCodeIt = 0;
};

// Stock ledger (STKL): per lot, its opening chests on the from-date and each movement to the
// to-date with the running balance. Fields: Code_It, Lot, Date, Particulars, Vch, In, Out.
RowSet stockLedgerRows(data::Database& db, const ReportRequest& r, RowSink* sink = nullptr);
Layout stockLedgerLayout();

// The code range the master lists start with: the first and last code of the list and their
// names. Gardens and grades by their code, groups and accounts by their number (the lowest
// and highest, so that every group lies within it), lots by their code in the company.
struct MasterRange {
    QString from, to;
    QString fromName, toName;
};
MasterRange masterRangePreset(data::Database& db, const QString& code, int coCode);

// Which code range the report form asks of a stock, master or document code beyond its
// variants: document numbers (TxtFrom/TxtTo, no lookup), account codes (TxtFrom/TxtTo, the
// account list), list codes of gardens, grades and groups (TxtFrom/TxtTo), or lot and form
// numbers (Txt_ItemFrom/Txt_ItemTo).
enum class CodeRange { None, Documents, Accounts, ListCodes, Items };
CodeRange codeRangeOf(const QString& code);

// The range a document code starts with: its last document (the last sales bill, receipt,
// draft letter, account sale, credit or debit note of the company and year), from and to
// alike; empty when none.
QString lastDocument(data::Database& db, const QString& code, int coCode, const QString& coYear);

}  // namespace quill::reports
