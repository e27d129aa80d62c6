/*
 * Lists, in creation order, every CREATE TABLE and CREATE INDEX statement of a new database, from
 * the system tables (schema version, companies, users, rights, menus, backup order) through the
 * masters, stock vouchers, consignments and money vouchers to the report work tables. No statement
 * carries IF NOT EXISTS, so the list only suits an empty database; the GST tables come from the
 * upgrade functions instead. Voucher tables come in header and detail pairs: a detail row repeats
 * its header's key, adds sr_no and points at Item_Mast by company and lot code. Each referenced
 * master is listed before the tables that reference it.
 */
#include "data/schema_sql.h"

namespace quill::data::sql {

// Column kinds: amounts, rates, percentages and kg are BIGINT ten-thousandths (see Money);
// chests and codes are INTEGER; dates are DATE (ISO text in SQLite).
const QStringList& tableStatements() {
    // Built once on the first call and kept until the program exits. Keep these rules when
    // changing it. Every header with a _Vch index is unique both by number and by its Vch text
    // within a company and year. "limit" is quoted because it is an SQL keyword. Tables without a
    // primary key, such as Ledr_Data, Temp_Sal and OutStd, accept duplicate rows. Ledr_Data_Total
    // allows only one row per company, year and Key among rows with Vch_No 0, a nonzero Type and a
    // nonempty Key, so inserting a second monthly total for the same Key fails.
    static const QStringList statements = {
        R"(CREATE TABLE Schema_Info (Version INTEGER NOT NULL))",

        R"(CREATE TABLE Comp_Mast (
            Co_Code INTEGER NOT NULL, Co_Year VARCHAR(5) NOT NULL, Co_Name VARCHAR(50) NOT NULL,
            Co_Add1 VARCHAR(40), Co_Add2 VARCHAR(40), Co_Add3 VARCHAR(40), Co_City VARCHAR(20),
            Co_Pin VARCHAR(6), Ho_Add1 VARCHAR(40), Ho_Add2 VARCHAR(40), Ho_Add3 VARCHAR(40),
            Ho_City VARCHAR(20), Ho_Pin VARCHAR(7), Co_Phone VARCHAR(40), Co_Phone1 VARCHAR(40),
            Co_Fax VARCHAR(40), Co_Mail VARCHAR(35), Co_Web VARCHAR(40), CST_No VARCHAR(40),
            GST_No VARCHAR(40), Co_Logo VARCHAR(50), Pan_No VARCHAR(30), Tds_No VARCHAR(30),
            Fifo VARCHAR(1), Sal_Int VARCHAR(6), Op_Date DATE NOT NULL, Cl_Date DATE NOT NULL,
            Flag INTEGER,
            PRIMARY KEY (Co_Code, Co_Year)))",
        R"(CREATE UNIQUE INDEX Comp_Mast_Name ON Comp_Mast (Co_Name, Co_Year))",

        R"(CREATE TABLE usermast (
            uid INTEGER NOT NULL PRIMARY KEY, usr VARCHAR(50) NOT NULL, USR_NAME VARCHAR(100),
            pwd VARCHAR(255), State VARCHAR(1)))",
        R"(CREATE UNIQUE INDEX usermast_usr ON usermast (usr))",

        R"(CREATE TABLE COMP_RIGHTS (
            uid INTEGER NOT NULL, Co_Code INTEGER NOT NULL, Opn VARCHAR(1),
            PRIMARY KEY (uid, Co_Code)))",

        R"(CREATE TABLE MenuMast (
            Menuid VARCHAR(12) NOT NULL PRIMARY KEY, Menu_Name VARCHAR(100), Tag VARCHAR(10),
            Seq VARCHAR(10), No INTEGER, Obj VARCHAR(10), Seq_No INTEGER))",

        R"(CREATE TABLE Menu_Rights (
            Menuid VARCHAR(12) NOT NULL, uid INTEGER NOT NULL, coid INTEGER NOT NULL,
            all_rht VARCHAR(1), PRIMARY KEY (coid, uid, Menuid)))",

        R"(CREATE TABLE Function (
            Fno INTEGER NOT NULL PRIMARY KEY, Fkey VARCHAR(50), FDes VARCHAR(255)))",

        R"(CREATE TABLE TableSequence (
            Table_Name VARCHAR(40) NOT NULL PRIMARY KEY, sr_no INTEGER NOT NULL))",

        // Masters
        R"(CREATE TABLE Acct_Type (
            Tr_Code INTEGER NOT NULL PRIMARY KEY, Tr_Name VARCHAR(50) NOT NULL))",
        R"(CREATE UNIQUE INDEX Acct_Type_Name ON Acct_Type (Tr_Name))",

        R"(CREATE TABLE Bsgr_Mast (
            Gr_Code INTEGER NOT NULL PRIMARY KEY, Gr_Name VARCHAR(50) NOT NULL,
            Gr_Type INTEGER NOT NULL, Gr_Under INTEGER, Schedule INTEGER,
            Schedule_No VARCHAR(1), Gr_Detail INTEGER))",
        R"(CREATE UNIQUE INDEX Bsgr_Mast_Name ON Bsgr_Mast (Gr_Name))",

        R"(CREATE TABLE Acct_Mast (
            Code_Ac INTEGER NOT NULL PRIMARY KEY, Ac_Name VARCHAR(50) NOT NULL,
            Gr_Code INTEGER NOT NULL REFERENCES Bsgr_Mast (Gr_Code),
            Status VARCHAR(1), Mcode INTEGER, "limit" BIGINT,
            Ac_Type INTEGER REFERENCES Acct_Type (Tr_Code),
            Ledger VARCHAR(30), Cont_Prsn VARCHAR(50), Duedays INTEGER, ST_No VARCHAR(40),
            CST_No VARCHAR(40), PAN_No VARCHAR(30), Pending_Bill INTEGER, Add1 VARCHAR(35),
            Add2 VARCHAR(35), Add3 VARCHAR(35), City VARCHAR(20), Pin INTEGER,
            Phone VARCHAR(40), PhoneR VARCHAR(40), Fax VARCHAR(40), Mail VARCHAR(35),
            Mobile VARCHAR(30), Dep_Prc BIGINT, Prnt VARCHAR(1), Show_Out VARCHAR(1)))",
        R"(CREATE INDEX Acct_Mast_Name ON Acct_Mast (Ac_Name))",
        R"(CREATE INDEX Acct_Mast_Type ON Acct_Mast (Ac_Type))",
        R"(CREATE INDEX Acct_Mast_Group ON Acct_Mast (Gr_Code))",

        R"(CREATE TABLE Acct_Opbl (
            Co_Code INTEGER NOT NULL, Code_Ac INTEGER NOT NULL REFERENCES Acct_Mast (Code_Ac),
            Gr_Code INTEGER, Op_Bal BIGINT, Op_Sign INTEGER,
            PRIMARY KEY (Co_Code, Code_Ac)))",

        R"(CREATE TABLE Acct_Odetl (
            Co_Code INTEGER NOT NULL, Co_Year VARCHAR(5), Code_Ac INTEGER NOT NULL
            REFERENCES Acct_Mast (Code_Ac), Vch_No INTEGER, Vch_Date DATE, Due_Days INTEGER,
            Br_Code INTEGER, Amount BIGINT, Op_Sign VARCHAR(1)))",
        R"(CREATE INDEX Acct_Odetl_Account ON Acct_Odetl (Co_Code, Code_Ac))",

        R"(CREATE TABLE Parm_Parm (
            Code INTEGER NOT NULL PRIMARY KEY, Description VARCHAR(50),
            Code_Ac INTEGER REFERENCES Acct_Mast (Code_Ac), Type VARCHAR(4)))",

        R"(CREATE TABLE Gard_Mast (
            Code_Gard INTEGER NOT NULL PRIMARY KEY, Gard_Code VARCHAR(4) NOT NULL,
            Gard_Name VARCHAR(50) NOT NULL))",
        R"(CREATE UNIQUE INDEX Gard_Mast_Code ON Gard_Mast (Gard_Code))",
        R"(CREATE UNIQUE INDEX Gard_Mast_Name ON Gard_Mast (Gard_Name))",

        R"(CREATE TABLE Grad_Mast (
            Code_Grad INTEGER NOT NULL PRIMARY KEY, Grad_Code VARCHAR(8) NOT NULL,
            Grad_Name VARCHAR(50)))",
        R"(CREATE UNIQUE INDEX Grad_Mast_Code ON Grad_Mast (Grad_Code))",

        R"(CREATE TABLE Item_Mast (
            Co_Code INTEGER NOT NULL, Code_It INTEGER NOT NULL, It_Code VARCHAR(40),
            Code_Gard INTEGER REFERENCES Gard_Mast (Code_Gard),
            Code_Grad INTEGER REFERENCES Grad_Mast (Code_Grad),
            Invoice VARCHAR(10), Per_Chest BIGINT, PCo_Year VARCHAR(5), PVch_No INTEGER,
            PVch_Date DATE, Rate BIGINT, Eff_Rate BIGINT, Eff_Srate BIGINT, Op_Chest INTEGER,
            OP_Short BIGINT, Op_Stock BIGINT, Op_Val BIGINT, Flag INTEGER, Category INTEGER,
            Sl_Code INTEGER REFERENCES Acct_Mast (Code_Ac),
            Pr_Code INTEGER REFERENCES Acct_Mast (Code_Ac),
            PRIMARY KEY (Co_Code, Code_It)))",
        R"(CREATE INDEX Item_Mast_ItCode ON Item_Mast (Co_Code, It_Code))",
        R"(CREATE INDEX Item_Mast_Voucher ON Item_Mast (Co_Code, PCo_Year, PVch_No))",

        // Stock vouchers
        R"(CREATE TABLE Purchase (
            Co_Code INTEGER NOT NULL, Co_Year VARCHAR(5) NOT NULL, Vch_No INTEGER NOT NULL,
            Vch VARCHAR(8) NOT NULL, Vch_Date DATE, Pbill_No VARCHAR(15),
            Code_Ac INTEGER REFERENCES Acct_Mast (Code_Ac),
            Pr_Code INTEGER REFERENCES Acct_Mast (Code_Ac), Chl_No VARCHAR(15), Chl_Date DATE,
            Transport VARCHAR(35), Category INTEGER, Lr_No VARCHAR(20), Lr_Date DATE,
            Duedays INTEGER, Net_Amt BIGINT, Oth_Desc1 VARCHAR(30), Oth_Desc2 VARCHAR(30),
            Oth_Desc3 VARCHAR(30), Oth_Desc4 VARCHAR(30), Oth_Desc5 VARCHAR(30), Oth_Amt1 BIGINT,
            Oth_Amt2 BIGINT, Oth_Amt3 BIGINT, Oth_Amt4 BIGINT, Oth_Amt5 BIGINT, Round_Off BIGINT,
            Tot_Amt BIGINT,
            PRIMARY KEY (Co_Code, Co_Year, Vch_No)))",
        R"(CREATE UNIQUE INDEX Purchase_Vch ON Purchase (Co_Code, Co_Year, Vch))",

        R"(CREATE TABLE Purchase_Detl (
            Co_Code INTEGER NOT NULL, Co_Year VARCHAR(5) NOT NULL, Vch_No INTEGER NOT NULL,
            sr_no INTEGER NOT NULL, Code_It INTEGER NOT NULL, Chest_Qty INTEGER,
            Short_Qty BIGINT, Rate BIGINT, Amount BIGINT,
            PRIMARY KEY (Co_Code, Co_Year, Vch_No, sr_no),
            FOREIGN KEY (Co_Code, Code_It) REFERENCES Item_Mast (Co_Code, Code_It)))",
        R"(CREATE INDEX Purchase_Detl_Item ON Purchase_Detl (Co_Code, Code_It))",

        R"(CREATE TABLE Sales (
            Co_Code INTEGER NOT NULL, Co_Year VARCHAR(5) NOT NULL, Bill_No INTEGER NOT NULL,
            Vch VARCHAR(8) NOT NULL, Bill_Date DATE, Code_Ac INTEGER REFERENCES Acct_Mast (Code_Ac),
            Sl_Code INTEGER REFERENCES Acct_Mast (Code_Ac), Chl_No VARCHAR(15), Chl_Date DATE,
            Transport VARCHAR(35), Category INTEGER, Lr_No VARCHAR(20), Lr_Date DATE,
            Duedays INTEGER, Net_Amt BIGINT, Disc_Prc BIGINT, Disc_Amt BIGINT, Del_Per BIGINT,
            Del_Amt BIGINT, Oth_Chg1 BIGINT, ST_Prc BIGINT, ST_Amt BIGINT, CST_Prc BIGINT,
            CST_Amt BIGINT, Sur_Prc BIGINT, Sur_Amt BIGINT, Oth_Chg2 BIGINT, Round_Off BIGINT,
            BK_Code INTEGER, Bk_Prc BIGINT, Bk_Amt BIGINT, Bk_Date DATE, Brkg_Amt VARCHAR(3),
            Tot_Amt BIGINT,
            PRIMARY KEY (Co_Code, Co_Year, Bill_No)))",
        R"(CREATE UNIQUE INDEX Sales_Vch ON Sales (Co_Code, Co_Year, Vch))",

        R"(CREATE TABLE Sales_Detl (
            Co_Code INTEGER NOT NULL, Co_Year VARCHAR(5) NOT NULL, Bill_No INTEGER NOT NULL,
            sr_no INTEGER NOT NULL, Code_It INTEGER NOT NULL, Chest_Qty INTEGER,
            Short_Qty BIGINT, Rate BIGINT, Amount BIGINT,
            PRIMARY KEY (Co_Code, Co_Year, Bill_No, sr_no),
            FOREIGN KEY (Co_Code, Code_It) REFERENCES Item_Mast (Co_Code, Code_It)))",
        R"(CREATE INDEX Sales_Detl_Item ON Sales_Detl (Co_Code, Code_It))",

        R"(CREATE TABLE Sales_Return (
            Co_Code INTEGER NOT NULL, Co_Year VARCHAR(5) NOT NULL, Bill_No INTEGER NOT NULL,
            Vch VARCHAR(8) NOT NULL, Bill_Date DATE, Code_Ac INTEGER REFERENCES Acct_Mast (Code_Ac),
            Sl_Code INTEGER REFERENCES Acct_Mast (Code_Ac), Chl_No VARCHAR(15), Chl_Date DATE,
            Transport VARCHAR(35), Category INTEGER, Lr_No VARCHAR(20), Lr_Date DATE,
            Duedays INTEGER, Net_Amt BIGINT, Disc_Prc BIGINT, Disc_Amt BIGINT, Del_Per BIGINT,
            Del_Amt BIGINT, Oth_Chg1 BIGINT, ST_Prc BIGINT, ST_Amt BIGINT, CST_Prc BIGINT,
            CST_Amt BIGINT, Sur_Prc BIGINT, Sur_Amt BIGINT, Oth_Chg2 BIGINT, Round_Off BIGINT,
            BK_Code INTEGER, Bk_Prc BIGINT, Bk_Amt BIGINT, Bk_Date DATE, Tot_Amt BIGINT,
            PRIMARY KEY (Co_Code, Co_Year, Bill_No)))",
        R"(CREATE UNIQUE INDEX Sales_Return_Vch ON Sales_Return (Co_Code, Co_Year, Vch))",

        R"(CREATE TABLE Sales_Return_Detl (
            Co_Code INTEGER NOT NULL, Co_Year VARCHAR(5) NOT NULL, Bill_No INTEGER NOT NULL,
            sr_no INTEGER NOT NULL, Code_It INTEGER NOT NULL, Chest_Qty INTEGER,
            Short_Qty BIGINT, Rate BIGINT, Amount BIGINT,
            PRIMARY KEY (Co_Code, Co_Year, Bill_No, sr_no),
            FOREIGN KEY (Co_Code, Code_It) REFERENCES Item_Mast (Co_Code, Code_It)))",
        R"(CREATE INDEX Sales_Return_Detl_Item ON Sales_Return_Detl (Co_Code, Code_It))",

        R"(CREATE TABLE Purchase_Return (
            Co_Code INTEGER NOT NULL, Co_Year VARCHAR(5) NOT NULL, Vch_No INTEGER NOT NULL,
            Vch VARCHAR(8) NOT NULL, Vch_Date DATE, Code_Ac INTEGER REFERENCES Acct_Mast (Code_Ac),
            Chl_No VARCHAR(15), Chl_Date DATE, Transport VARCHAR(35), Category INTEGER,
            Lr_No VARCHAR(20), Lr_Date DATE, Duedays INTEGER, Net_Amt BIGINT,
            Oth_Desc1 VARCHAR(30), Oth_Desc2 VARCHAR(30), Oth_Desc3 VARCHAR(30),
            Oth_Desc4 VARCHAR(30), Oth_Desc5 VARCHAR(30), Oth_Amt1 BIGINT, Oth_Amt2 BIGINT,
            Oth_Amt3 BIGINT, Oth_Amt4 BIGINT, Oth_Amt5 BIGINT, Tot_Amt BIGINT,
            PRIMARY KEY (Co_Code, Co_Year, Vch_No)))",
        R"(CREATE UNIQUE INDEX Purchase_Return_Vch ON Purchase_Return (Co_Code, Co_Year, Vch))",

        R"(CREATE TABLE Purchase_Return_Detl (
            Co_Code INTEGER NOT NULL, Co_Year VARCHAR(5) NOT NULL, Vch_No INTEGER NOT NULL,
            sr_no INTEGER NOT NULL, Code_It INTEGER NOT NULL, Chest_Qty INTEGER,
            Short_Qty BIGINT, Rate BIGINT, Amount BIGINT,
            PRIMARY KEY (Co_Code, Co_Year, Vch_No, sr_no),
            FOREIGN KEY (Co_Code, Code_It) REFERENCES Item_Mast (Co_Code, Code_It)))",
        R"(CREATE INDEX Purchase_Return_Detl_Item ON Purchase_Return_Detl (Co_Code, Code_It))",

        R"(CREATE TABLE Stok_Aduj (
            Co_Code INTEGER NOT NULL, Co_Year VARCHAR(5) NOT NULL, Vch_No INTEGER NOT NULL,
            Vch VARCHAR(8) NOT NULL, Vch_Date DATE, Con_Vch VARCHAR(8), Con_Vchno INTEGER,
            Category INTEGER, Ref_No VARCHAR(20), Ref_Date DATE,
            PRIMARY KEY (Co_Code, Co_Year, Vch_No)))",
        R"(CREATE UNIQUE INDEX Stok_Aduj_Vch ON Stok_Aduj (Co_Code, Co_Year, Vch))",

        R"(CREATE TABLE Stok_Aduj_Detl (
            Co_Code INTEGER NOT NULL, Co_Year VARCHAR(5) NOT NULL, Vch_No INTEGER NOT NULL,
            sr_no INTEGER NOT NULL, Code_It INTEGER NOT NULL, Chest_Qty INTEGER,
            Short_Qty BIGINT, Rate BIGINT, Amount BIGINT,
            PRIMARY KEY (Co_Code, Co_Year, Vch_No, sr_no),
            FOREIGN KEY (Co_Code, Code_It) REFERENCES Item_Mast (Co_Code, Code_It)))",
        R"(CREATE INDEX Stok_Aduj_Detl_Item ON Stok_Aduj_Detl (Co_Code, Code_It))",

        // Scratch rows of a sales bill being entered, kept per workstation session.
        R"(CREATE TABLE Temp_Sal (
            Session_Id VARCHAR(40), Co_Code INTEGER, Code_It INTEGER, Qty INTEGER,
            Sal_Qty INTEGER, Short_Qty BIGINT))",

        R"(CREATE TABLE Aduj_Data (
            Co_Code INTEGER NOT NULL, Co_Year VARCHAR(5), Code_Ac INTEGER, Vch_No INTEGER,
            Vch_Date DATE, Amt BIGINT, Sign INTEGER))",

        // Consignments
        R"(CREATE TABLE Consignment (
            Co_Code INTEGER NOT NULL, Co_Year VARCHAR(5) NOT NULL, Vch_No INTEGER NOT NULL,
            Vch VARCHAR(8) NOT NULL, Arrival_Date DATE, Rp_Date DATE,
            Code_Ac INTEGER REFERENCES Acct_Mast (Code_Ac), Ref_No VARCHAR(15), Ref_Date DATE,
            Desp_From VARCHAR(35), Desp_To VARCHAR(35), Transport VARCHAR(50), Cn_No VARCHAR(20),
            Cn_Date DATE, Freight BIGINT, Fr_Codeac INTEGER, Bill_Date DATE, Claim BIGINT,
            Cl_Codeac INTEGER, Rec_Date DATE, Reserve_Amt BIGINT, Sample VARCHAR(20),
            Tot_Chest INTEGER, Tot_Qty BIGINT, Remarks VARCHAR(100),
            PRIMARY KEY (Co_Code, Co_Year, Vch_No)))",
        R"(CREATE UNIQUE INDEX Consignment_Vch ON Consignment (Co_Code, Co_Year, Vch))",

        R"(CREATE TABLE Consignment_Detl (
            Co_Code INTEGER NOT NULL, Co_Year VARCHAR(5) NOT NULL, Vch_No INTEGER NOT NULL,
            Sr_No INTEGER NOT NULL, Vch VARCHAR(8), Code_It INTEGER NOT NULL, Chest_Qty INTEGER,
            Smpl_Sort BIGINT, TChest_Qty BIGINT, T_Qty BIGINT,
            PRIMARY KEY (Co_Code, Co_Year, Vch_No, Sr_No),
            FOREIGN KEY (Co_Code, Code_It) REFERENCES Item_Mast (Co_Code, Code_It)))",
        R"(CREATE INDEX Consignment_Detl_Item ON Consignment_Detl (Co_Code, Code_It))",

        R"(CREATE TABLE Con_Status (
            Co_Code INTEGER NOT NULL, Co_Year VARCHAR(5) NOT NULL, Vch_No INTEGER NOT NULL,
            Vch VARCHAR(8), Ac_No VARCHAR(8), Ac_Date DATE, Ac1 VARCHAR(8), Ac2 INTEGER,
            No INTEGER, Form_No VARCHAR(30), Form_Date DATE, Reserve_Amt BIGINT,
            Tot_Chest INTEGER, Tot_Qty BIGINT, Flag VARCHAR(1),
            PRIMARY KEY (Co_Code, Co_Year, Vch_No)))",

        R"(CREATE TABLE Con_Status_Detl (
            Co_Code INTEGER NOT NULL, Co_Year VARCHAR(5) NOT NULL, Vch_No INTEGER NOT NULL,
            Sr_No INTEGER NOT NULL, Code_Ac INTEGER REFERENCES Acct_Mast (Code_Ac),
            Amount BIGINT, Sign VARCHAR(1), Sign1 VARCHAR(1),
            PRIMARY KEY (Co_Code, Co_Year, Vch_No, Sr_No)))",

        R"(CREATE TABLE Cons_Detl_Part (
            Co_Code INTEGER NOT NULL, Co_Year VARCHAR(5) NOT NULL, Vch_No INTEGER NOT NULL,
            Sr_No INTEGER NOT NULL, Vch VARCHAR(8), Vch_Date DATE, Code_It INTEGER,
            Chest_Qty INTEGER, Smpl_Sort BIGINT, TChest_Qty BIGINT, T_Qty BIGINT, Code_Ac INTEGER))",
        R"(CREATE INDEX Cons_Detl_Part_Vch ON Cons_Detl_Part (Co_Code, Co_Year, Vch_No))",

        // Money vouchers and the ledger
        R"(CREATE TABLE Tran_Data (
            Co_Code INTEGER NOT NULL, Co_Year VARCHAR(5) NOT NULL, Type VARCHAR(1) NOT NULL,
            Sign VARCHAR(1) NOT NULL, Cb_Code INTEGER REFERENCES Acct_Mast (Code_Ac),
            Vch_No INTEGER NOT NULL, Vch VARCHAR(8), Vch_Date DATE, Sr_No INTEGER NOT NULL,
            Code_Ac INTEGER REFERENCES Acct_Mast (Code_Ac), Chq_No VARCHAR(8), Vch_Amt BIGINT,
            Vch_Desc VARCHAR(50), Vch_Desc1 VARCHAR(50), Print VARCHAR(1), Ref_No INTEGER,
            Bank_Name VARCHAR(50), Pay_At VARCHAR(30), DD_No VARCHAR(8),
            PRIMARY KEY (Co_Code, Co_Year, Type, Sign, Vch_No, Sr_No)))",
        R"(CREATE INDEX Tran_Data_Vch ON Tran_Data (Co_Code, Co_Year, Type, Sign, Vch))",
        R"(CREATE INDEX Tran_Data_Book ON Tran_Data (Co_Code, Cb_Code, Vch_Date))",

        R"(CREATE TABLE Trnj_Data (
            Co_Code INTEGER NOT NULL, Co_Year VARCHAR(5) NOT NULL,
            Code INTEGER REFERENCES Acct_Mast (Code_Ac), Sign VARCHAR(1), Vch_No INTEGER NOT NULL,
            Vch VARCHAR(8), Vch_Date DATE, Sr_No INTEGER NOT NULL,
            Code_Ac INTEGER REFERENCES Acct_Mast (Code_Ac), Vch_Amt BIGINT,
            Vch_Desc VARCHAR(100), Vch_Desc1 VARCHAR(100),
            PRIMARY KEY (Co_Code, Co_Year, Vch_No, Sr_No)))",
        R"(CREATE INDEX Trnj_Data_Vch ON Trnj_Data (Co_Code, Co_Year, Vch))",

        R"(CREATE TABLE Ledr_Data (
            Type INTEGER NOT NULL, Co_Code INTEGER NOT NULL, Co_Year VARCHAR(5) NOT NULL,
            Vch_No INTEGER, Vch VARCHAR(8), Vch_Date DATE,
            Code_Ac INTEGER NOT NULL REFERENCES Acct_Mast (Code_Ac), Description VARCHAR(100),
            Description1 VARCHAR(100), Amt BIGINT NOT NULL, Sign INTEGER NOT NULL,
            Cr_Days INTEGER, Bill_No VARCHAR(20), Bill_Date DATE, P_Code INTEGER,
            Key VARCHAR(20)))",
        R"(CREATE INDEX Ledr_Data_Voucher ON Ledr_Data (Co_Code, Co_Year, Type, Vch_No))",
        R"(CREATE INDEX Ledr_Data_Account ON Ledr_Data (Co_Code, Code_Ac, Vch_Date))",
        R"(CREATE INDEX Ledr_Data_Key ON Ledr_Data (Co_Code, Co_Year, Key))",
        // One monthly total row per account, month and kind (see ledger/monthly_totals.h).
        R"(CREATE UNIQUE INDEX Ledr_Data_Total ON Ledr_Data (Co_Code, Co_Year, Key)
            WHERE Vch_No = 0 AND Type <> 0 AND Key <> '')",

        // Work tables of the reports
        R"(CREATE TABLE OutStd (
            Bill_Date DATE, Bill_No VARCHAR(20), Code_Ac INTEGER, Pend_Amt BIGINT, Bill_Amt BIGINT,
            Due_Date DATE, Bk_Code INTEGER, Co_Code INTEGER))",

        R"(CREATE TABLE Form_Rpt (
            Sr_No INTEGER, Form_No VARCHAR(30), Issue_Date DATE, Issue_To VARCHAR(50),
            Place VARCHAR(50), Amount BIGINT))",
    };
    // Every call returns the same list by const reference, so callers can read it but cannot
    // change it.
    return statements;
}

}  // namespace quill::data::sql
