-- The floor of CSBK (scripts/report_sweep.py --floors): the statements of its figures on the
-- 100,000-voucher benchmark books, company 1, year 24-25, values in place.
SET jit = off;
SELECT T.Src, T.Co_Year, T.Book, T.Sign, T.Vch_No, T.Vch, T.Vch_Date, T.Sign1, T.Chq_No, T.Vch_Amt, T.Vch_Desc, T.Vch_Desc1, P.Ac_Name AS P_Name FROM TRAN T LEFT JOIN Acct_Mast P ON P.Code_Ac = T.Code_Ac WHERE T.Co_Code = 1 AND T.Cb_Code = 1 AND T.Vch_Date >= '2024-04-01' AND T.Vch_Date <= '2025-03-31' AND (T.Type = 8 OR T.Co_Year = '24-25') ORDER BY T.Vch_Date, T.Src, T.Vch, T.Vch_No, T.Sr_No;
