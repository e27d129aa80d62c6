-- The floor of OUTSTAND (scripts/report_sweep.py --floors): the statements of its figures on the
-- 100,000-voucher benchmark books, company 1, year 24-25, values in place.
SET jit = off;
SELECT L.Code_Ac, SUM(CASE WHEN L.Sign = 1 THEN L.Amt WHEN L.Type NOT IN (0, 4) THEN -L.Amt ELSE 0 END) FROM Ledr_Data L JOIN Acct_Mast A ON A.Code_Ac = L.Code_Ac WHERE L.Co_Code = 1 AND L.Vch_Date <= '2025-03-31' AND A.Ac_Type = 2 AND COALESCE(A.Show_Out, '') <> 'Y' GROUP BY L.Code_Ac;
SELECT B.Bill_Date, B.Bill_No, B.Vch, B.Code_Ac, B.Tot_Amt, B.BK_Code, B.Duedays FROM Sales B JOIN Acct_Mast A ON A.Code_Ac = B.Code_Ac AND A.Ac_Type = 2 AND COALESCE(A.Show_Out, '') <> 'Y' WHERE B.Co_Code = 1 AND B.Bill_Date <= '2025-03-31';
