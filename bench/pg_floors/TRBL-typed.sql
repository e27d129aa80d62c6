-- The floor of TRBL-typed (scripts/report_sweep.py --floors): the statements of its figures on the
-- 100,000-voucher benchmark books, company 1, year 24-25, values in place.
SET jit = off;
SELECT Code_Ac, SUM(CASE WHEN Vch_Date < '2024-04-01' THEN Sign * Amt ELSE 0 END), SUM(CASE WHEN Vch_Date >= '2024-04-01' AND Sign = 1 THEN Amt ELSE 0 END), SUM(CASE WHEN Vch_Date >= '2024-04-01' AND Sign = -1 THEN Amt ELSE 0 END) FROM Ledr_Data WHERE Co_Code = 1 AND Vch_Date <= '2025-03-31' AND NOT (Type = 7 AND COALESCE(Vch, '') = 'STCL' AND Vch_Date >= '2024-04-01') GROUP BY Code_Ac ORDER BY Code_Ac;
