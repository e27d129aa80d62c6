#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "data/database.h"
#include "reports/report_definitions.h"
#include "reports/report_layout.h"
#include "reports/report_request.h"
#include "reports/report_rows.h"

namespace quill::reports {

// Credit and debit notes (CRNT, DBNT): the journal vouchers of the company and year whose
// header side (Trnj_Data.Sign) is "C" (credit notes) or "D" (debit notes) and whose number
// (Vch) lies in codeFrom..codeTo, compared as numbers when both ends and the number are
// numbers, otherwise as texts. The year-end vouchers (TJV, STCL, STOP) are no notes. The
// party of a note is its header account (Trnj_Data.Code).
struct NoteKind {
    QString code;   // CRNT, DBNT
    QString sign;   // C, D
    QString title;  // "CREDIT NOTE", " DEBIT NOTE  "
    QString label;  // "CR.NOTE NO :", " DR.NOTE NO : "
};
const NoteKind& creditNote();
const NoteKind& debitNote();

// The text of the notes of the range, each on its own page, as many copies as asked.
QByteArray notesText(const ReportContext& c, const NoteKind& kind);
// The notes as rows (for the workbook): Vch_No, Note, Account, Narration, Narration2, Amount,
// Words (on a note's last row).
RowSet notesRows(const ReportContext& c, const NoteKind& kind);
Layout notesLayout(const NoteKind& kind);

// The last note of its kind in the company and year (the form's preset range); empty when
// there is none.
QString lastNote(data::Database& db, const QString& code, int coCode, const QString& coYear);

// Depreciation (DEPRICIATION): the fixed-asset accounts, those of the groups whose detail is
// "Depriciation" (Bsgr_Mast.Gr_Detail 0), from the company's ledger up to the year's last day:
// opening balance on the first day, additions (debits of the year), deductions (credits of
// the year whose other account is not an income or expense account), the depreciation of
// the year at the account's rate (Dep_Prc) on opening + additions - deductions, the closing
// written-down value, and the depreciation already written off (credits of the year against
// an income or expense account). Fields: Gr_Code, Group, Account, Rate, Opening, Additions,
// Deductions, Depreciation, Closing, Posted.
RowSet depreciationRows(data::Database& db, int coCode, const QDate& opDate, const QDate& clDate);
Layout depreciationLayout();

// ACSALE to the screen: the account sales of Ac_No codeFrom..codeTo (texts) that have lots.
// Per sale account its lots, its expenses (negative), its additions, the sale proceeds and
// the net proceeds with their sign; a proceeds figure below zero is owed by the consignor
// ("Due From You"). Fields: Vch_No, Sale_Account, Particulars, Chests, Kg, Short, Nett, Rate,
// Amount, Proceeds, Remark.
RowSet accountSaleRows(const ReportContext& c);
Layout accountSaleLayout();
void accountSaleFormulas(const ReportContext& c, Formulas& f);
// The account sale is printed as text everywhere but on the screen.
bool accountSaleAsText(const ReportContext& c);

std::vector<ReportDefinition> notesReports();

}  // namespace quill::reports
