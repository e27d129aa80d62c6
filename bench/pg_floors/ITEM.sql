-- The floor of ITEM (scripts/report_sweep.py --floors): the statements of its figures on the
-- 100,000-voucher benchmark books, company 1, year 24-25, values in place.
SELECT i.It_Code, g.Gard_Name, d.Grad_Name, i.Invoice, i.Per_Chest, i.PVch_Date, i.Category, i.Rate FROM Item_Mast i LEFT JOIN Gard_Mast g ON g.Code_Gard = i.Code_Gard LEFT JOIN Grad_Mast d ON d.Code_Grad = i.Code_Grad WHERE i.Co_Code = 1 AND i.It_Code >= 'A' AND i.It_Code <= 'ZZZZ' ORDER BY i.It_Code, i.Code_It;
