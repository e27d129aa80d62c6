-- The floor of LEDR (scripts/report_sweep.py --floors): the statements of its figures on the
-- 100,000-voucher benchmark books, company 1, year 24-25, values in place.
SET jit = off;
SELECT L.Code_Ac, A.Ac_Name, A.City, L.Vch_Date, L.Vch_No, L.Vch, L.Type, L.Co_Year, L.Sign, L.Amt, P.Ac_Name AS P_Name, L.Description, L.Description1, L.Bill_No, L.Bill_Date, L.Key FROM Ledr_Data L JOIN Acct_Mast A ON A.Code_Ac = L.Code_Ac LEFT JOIN Acct_Mast P ON P.Code_Ac = L.P_Code WHERE L.Co_Code = 1 AND L.Code_Ac = 113 AND L.Vch_Date <= '2025-03-31' ORDER BY L.Vch_Date, L.Vch_No, L.Type, L.Sign, L.Vch, L.Amt;
