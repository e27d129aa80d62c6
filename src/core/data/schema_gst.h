#pragma once

#include "data/database.h"

namespace quill::data {

// Version 12: the goods and services tax. The rate table by HSN and from-date (Gst_Rate, with
// the rates of tea and of the house's services), which years are under GST and the house's
// state in them (Gst_Year), each party's GSTIN and state (Gst_Party), each grade's HSN
// (Gst_Grade), the tax of every document by head (Gst_Bill) and by line (Gst_Detl), and the
// GST parameters 13 to 18 (output and input CGST, SGST, IGST accounts). Years that exist get
// no Gst_Year row: they stay under the old charges.
void upgradeToGst(Database& db);

// Version 14: the GSTR-1 report (M326) joins a menu list filled by an earlier program, so that
// its rights can be granted.
void upgradeTo14(Database& db);

// Version 17: the SAC of the services the house renders on an account sale (Gst_Service: an
// account's own, and the default of account 0, commission agents' services); the GST
// parameters window (M617) joins a menu list filled by an earlier program.
void upgradeTo17(Database& db);

// The seed rows of the GST tables that are missing (the first rates, the parameters 13-18),
// as after a restore of books saved before version 12. Writes in the caller's transaction.
void seedGstRows(Database& db);

}  // namespace quill::data
