#include "data/schema_sql.h"

namespace quill::data::sql {

// Stock movements of every lot, without the lot's own columns: chests and shortage kg
// in (Sign 1: lots entered in the item master, purchases, consignments, sales returns)
// and out (Sign -1: sales, purchase returns, stock damage, chests a Part A/c. carried into a
// new consignment).
static const char* kStokMove = R"(CREATE VIEW Stok_Move AS
    SELECT Co_Code, Code_It, 1 AS Sign, COALESCE(Op_Chest, 0) AS Chest_Qty,
           COALESCE(OP_Short, 0) AS Short_Qty, PVch_Date AS Vch_Date, PCo_Year AS Co_Year,
           PVch_No AS Vch_No, '' AS Vch, 'OP' AS Vch_Type, COALESCE(Rate, 0) AS Rate
      FROM Item_Mast WHERE Flag = 0
    UNION ALL
    SELECT d.Co_Code, d.Code_It, 1, COALESCE(d.Chest_Qty, 0), COALESCE(d.Short_Qty, 0),
           h.Vch_Date, h.Co_Year, h.Vch_No, h.Vch, 'PU', COALESCE(d.Rate, 0)
      FROM Purchase_Detl d JOIN Purchase h
        ON h.Co_Code = d.Co_Code AND h.Co_Year = d.Co_Year AND h.Vch_No = d.Vch_No
    UNION ALL
    SELECT d.Co_Code, d.Code_It, 1, COALESCE(d.Chest_Qty, 0), COALESCE(d.T_Qty, 0),
           h.Arrival_Date, h.Co_Year, h.Vch_No, h.Vch, 'CN', 0
      FROM Consignment_Detl d JOIN Consignment h
        ON h.Co_Code = d.Co_Code AND h.Co_Year = d.Co_Year AND h.Vch_No = d.Vch_No
    UNION ALL
    SELECT d.Co_Code, d.Code_It, 1, COALESCE(d.Chest_Qty, 0), COALESCE(d.Short_Qty, 0),
           h.Bill_Date, h.Co_Year, h.Bill_No, h.Vch, 'SR', COALESCE(d.Rate, 0)
      FROM Sales_Return_Detl d JOIN Sales_Return h
        ON h.Co_Code = d.Co_Code AND h.Co_Year = d.Co_Year AND h.Bill_No = d.Bill_No
    UNION ALL
    SELECT d.Co_Code, d.Code_It, -1, COALESCE(d.Chest_Qty, 0), COALESCE(d.Short_Qty, 0),
           h.Bill_Date, h.Co_Year, h.Bill_No, h.Vch, 'SL', COALESCE(d.Rate, 0)
      FROM Sales_Detl d JOIN Sales h
        ON h.Co_Code = d.Co_Code AND h.Co_Year = d.Co_Year AND h.Bill_No = d.Bill_No
    UNION ALL
    SELECT d.Co_Code, d.Code_It, -1, COALESCE(d.Chest_Qty, 0), COALESCE(d.Short_Qty, 0),
           h.Vch_Date, h.Co_Year, h.Vch_No, h.Vch, 'PR', COALESCE(d.Rate, 0)
      FROM Purchase_Return_Detl d JOIN Purchase_Return h
        ON h.Co_Code = d.Co_Code AND h.Co_Year = d.Co_Year AND h.Vch_No = d.Vch_No
    UNION ALL
    SELECT d.Co_Code, d.Code_It, -1, COALESCE(d.Chest_Qty, 0), COALESCE(d.Short_Qty, 0),
           h.Vch_Date, h.Co_Year, h.Vch_No, h.Vch, 'SD', COALESCE(d.Rate, 0)
      FROM Stok_Aduj_Detl d JOIN Stok_Aduj h
        ON h.Co_Code = d.Co_Code AND h.Co_Year = d.Co_Year AND h.Vch_No = d.Vch_No
    UNION ALL
    SELECT Co_Code, Code_It, -1, COALESCE(Chest_Qty, 0), COALESCE(T_Qty, 0), Vch_Date, Co_Year,
           Vch_No, Vch, 'PA', 0
      FROM Cons_Detl_Part)";

static const char* kStokData = R"(CREATE VIEW Stok_Data AS
    SELECT m.Co_Code, m.Code_It, m.Sign, m.Chest_Qty, m.Short_Qty, m.Vch_Date, m.Co_Year,
           m.Vch_No, m.Vch, m.Vch_Type, m.Rate, i.It_Code, i.Code_Gard, i.Code_Grad, i.Invoice,
           i.Per_Chest, i.Category, i.PCo_Year, i.PVch_No, i.PVch_Date
      FROM Stok_Move m JOIN Item_Mast i ON i.Co_Code = m.Co_Code AND i.Code_It = m.Code_It)";

// Chests in and out per lot; pending chests = Tot_Qty - Tot_Sal_Qty. ShortQty is the
// shortage taken in less the shortage already charged out. Read from the stock balance that
// the stock tables keep (see data/stock_tables.h), one row per lot.
static const char* kPendingItem = R"(CREATE VIEW Pending_Item AS
    SELECT Co_Code, Code_It, Chest_In AS Tot_Qty, Chest_Out AS Tot_Sal_Qty,
           Short_In - Short_Out AS ShortQty
      FROM Stok_Bal)";

// Sales (type 0) and damage claims (type 1) of consigned lots, per consignment: the consignment
// that brought the lot in (a lot carried forward by a Part A/c. belongs to the new one). A sales
// return of a consigned lot is a sale row with negative chests, short and amount, so that the
// returned chests count as unsold again.
static const char* kCstatus = R"(CREATE VIEW Cstatus AS
    SELECT 0 AS type, c.Co_Code, c.Co_Year, c.Vch_No, c.Vch, d.Code_It, d.Chest_Qty,
           d.Short_Qty, d.Rate, COALESCE(d.Amount, 0) AS Amount, s.Bill_No AS Ref_No,
           s.Bill_Date AS Ref_Date
      FROM Sales_Detl d
      JOIN Sales s ON s.Co_Code = d.Co_Code AND s.Co_Year = d.Co_Year AND s.Bill_No = d.Bill_No
      JOIN Item_Mast i ON i.Co_Code = d.Co_Code AND i.Code_It = d.Code_It AND i.Category = 0
      JOIN Consignment c ON c.Co_Code = i.Co_Code AND c.Co_Year = i.PCo_Year
                        AND c.Vch_No = i.PVch_No
    UNION ALL
    SELECT 0, c.Co_Code, c.Co_Year, c.Vch_No, c.Vch, d.Code_It, -d.Chest_Qty,
           -COALESCE(d.Short_Qty, 0), d.Rate, -COALESCE(d.Amount, 0), s.Bill_No, s.Bill_Date
      FROM Sales_Return_Detl d
      JOIN Sales_Return s ON s.Co_Code = d.Co_Code AND s.Co_Year = d.Co_Year
                         AND s.Bill_No = d.Bill_No
      JOIN Item_Mast i ON i.Co_Code = d.Co_Code AND i.Code_It = d.Code_It AND i.Category = 0
      JOIN Consignment c ON c.Co_Code = i.Co_Code AND c.Co_Year = i.PCo_Year
                        AND c.Vch_No = i.PVch_No
    UNION ALL
    SELECT 1, c.Co_Code, c.Co_Year, c.Vch_No, c.Vch, d.Code_It, d.Chest_Qty, d.Short_Qty,
           d.Rate, COALESCE(d.Amount, 0), s.Vch_No, s.Vch_Date
      FROM Stok_Aduj_Detl d
      JOIN Stok_Aduj s ON s.Co_Code = d.Co_Code AND s.Co_Year = d.Co_Year AND s.Vch_No = d.Vch_No
      JOIN Item_Mast i ON i.Co_Code = d.Co_Code AND i.Code_It = d.Code_It AND i.Category = 0
      JOIN Consignment c ON c.Co_Code = i.Co_Code AND c.Co_Year = i.PCo_Year
                        AND c.Vch_No = i.PVch_No)";

static const char* kCSale = R"(CREATE VIEW C_Sale AS
    SELECT Co_Code, Co_Year, Vch_No, CAST(SUM(Amount) AS BIGINT) AS c_Amt
      FROM Cstatus WHERE type = 0 GROUP BY Co_Code, Co_Year, Vch_No)";

// Ledger rows with the party's credit days; an account's opening balance is replaced by
// its opening pending bills where it has any. An opening balance row is a dated row of its
// own: voucher "OPENING", number -1 (the ledger keeps it without either).
static const char* kLedrOpBl = R"(CREATE VIEW Ledr_OpBl AS
    SELECT l.Co_Code, l.Co_Year, l.Type,
           CASE WHEN l.Type = 0 THEN 'OPENING' ELSE l.Vch END AS Vch,
           CASE WHEN l.Type = 0 THEN -1 ELSE l.Vch_No END AS Vch_No, l.Vch_Date, l.Code_Ac,
           l.Amt, l.Sign,
           CASE WHEN COALESCE(l.Cr_Days, 0) = 0 THEN COALESCE(a.Duedays, 0)
                ELSE l.Cr_Days END AS Cr_Days,
           l.Bill_No, l.Bill_Date
      FROM Ledr_Data l JOIN Acct_Mast a ON a.Code_Ac = l.Code_Ac
     WHERE NOT (l.Type = 0 AND EXISTS (SELECT 1 FROM Acct_Odetl o
                                        WHERE o.Co_Code = l.Co_Code AND o.Code_Ac = l.Code_Ac))
    UNION ALL
    SELECT o.Co_Code, o.Co_Year, 0, CAST(o.Vch_No AS VARCHAR(8)), o.Vch_No, o.Vch_Date,
           o.Code_Ac, o.Amount, CASE WHEN o.Op_Sign = '0' THEN 1 ELSE -1 END,
           COALESCE(o.Due_Days, 0), CAST(o.Vch_No AS VARCHAR(20)), o.Vch_Date
      FROM Acct_Odetl o)";

// Bill-wise outstanding rows: a debit positive, a credit negative, with the voucher and the
// credit days of the row.
static const char* kLoutData = R"(CREATE VIEW LOUT_DATA AS
    SELECT Co_Code, Code_Ac, Vch_Date, Type, Amt * Sign * -1 AS Out_Amt, Co_Year, Vch, Vch_No,
           Cr_Days
      FROM Ledr_OpBl)";

// The bank and cash books' record source: every money row seen from the book account
// (Cb_Code) it moves. Src 1: the book's own vouchers; 2: journals whose header account is the
// book; 3: journals whose row account is the book; 4: bank and cash vouchers of another book
// where the book is the party (a transfer). Code_Ac is the other account, Sign1 1 a receipt
// into the book (debit) and -1 a payment out of it. Callers filter by company, book and dates.
static const char* kTran = R"(CREATE VIEW TRAN AS
    SELECT 1 AS Src, Co_Code, Co_Year, Cb_Code, 8 AS Type, Type AS Book, Sign, Vch_No, Vch,
           Vch_Date, Sr_No, Code_Ac, CASE WHEN Sign = 'C' THEN 1 ELSE -1 END AS Sign1, Chq_No,
           Vch_Amt, COALESCE(Vch_Desc, '') || COALESCE(Vch_Desc1, '') AS Desc1, Vch_Desc,
           Vch_Desc1, COALESCE(Ref_No, 0) AS Ref_No, Bank_Name, Pay_At,
           CASE WHEN Sign = 'C' THEN Vch_Amt ELSE 0 END AS Rec_Amt,
           CASE WHEN Sign = 'D' THEN Vch_Amt ELSE 0 END AS Pay_Amt
      FROM Tran_Data
    UNION ALL
    SELECT 2, Co_Code, Co_Year, Code, 7, 'J', Sign, Vch_No, Vch, Vch_Date, Sr_No, Code_Ac,
           CASE WHEN Sign = 'C' THEN -1 ELSE 1 END, '', Vch_Amt,
           COALESCE(Vch_Desc, '') || COALESCE(Vch_Desc1, ''), Vch_Desc, Vch_Desc1, 0, '', '',
           CASE WHEN Sign = 'C' THEN 0 ELSE Vch_Amt END,
           CASE WHEN Sign = 'C' THEN Vch_Amt ELSE 0 END
      FROM Trnj_Data
    UNION ALL
    SELECT 3, Co_Code, Co_Year, Code_Ac, 7, 'J', Sign, Vch_No, Vch, Vch_Date, Sr_No, Code,
           CASE WHEN Sign = 'C' THEN 1 ELSE -1 END, '', Vch_Amt,
           COALESCE(Vch_Desc, '') || COALESCE(Vch_Desc1, ''), Vch_Desc, Vch_Desc1, 0, '', '',
           CASE WHEN Sign = 'C' THEN Vch_Amt ELSE 0 END,
           CASE WHEN Sign = 'C' THEN 0 ELSE Vch_Amt END
      FROM Trnj_Data
    UNION ALL
    SELECT 4, Co_Code, Co_Year, Code_Ac, 8, Type, Sign, Vch_No, Vch, Vch_Date, Sr_No, Cb_Code,
           CASE WHEN Sign = 'C' THEN -1 ELSE 1 END, Chq_No, Vch_Amt,
           COALESCE(Vch_Desc, '') || COALESCE(Vch_Desc1, ''), Vch_Desc, Vch_Desc1,
           COALESCE(Ref_No, 0), Bank_Name, Pay_At,
           CASE WHEN Sign = 'C' THEN 0 ELSE Vch_Amt END,
           CASE WHEN Sign = 'C' THEN Vch_Amt ELSE 0 END
      FROM Tran_Data)";

const QStringList& viewNames() {
    static const QStringList names = {"TRAN",    "LOUT_DATA",    "Ledr_OpBl", "C_Sale",
                                      "Cstatus", "Pending_Item", "Stok_Data", "Stok_Move"};
    return names;
}

const QStringList& viewStatements() {
    static const QStringList statements = {kStokMove, kStokData, kPendingItem, kCstatus,
                                           kCSale,    kLedrOpBl, kLoutData,    kTran};
    return statements;
}

}  // namespace quill::data::sql
