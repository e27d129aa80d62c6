#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <optional>
#include <vector>

namespace quill::reports {

enum class Align { Left, Right, Centre };

// The field name of the running-balance column.
inline const QString kBalanceField = QStringLiteral("@Balance");

// One column of a report: which field it shows, its caption, width (in characters of the
// text report; the painted page shares the width out in the same proportions), alignment
// and format.
struct Column {
    QString field;  // a field of the record source, or kBalanceField
    QString caption;
    int width = 10;
    Align align = Align::Left;
    int decimals = 2;        // amounts
    bool total = false;      // summed into the group and report totals
    bool blankZero = false;  // an amount of 0 is left blank
    bool drCr = false;       // an amount shown without its sign, followed by " Dr" or " Cr"
    QString dateFormat = QStringLiteral("dd-MM-yyyy");
    // Characters on the painted pages (screen, preview, PDF) when more than the text's width,
    // for long lot codes and names; 0: the text's width.
    int paintWidth = 0;

    int paintedWidth() const { return paintWidth > width ? paintWidth : width; }
};

// A line under a detail line holding one text field, written only when the field is not
// empty (a narration, a bill number).
struct NoteLine {
    QString field;
    QString caption;  // its column in the CSV and the spreadsheet
    int column = 0;   // starts under this column
    int width = 0;    // characters; 0 runs to the end of the line
};

// One level of grouping: a new group starts where the key field's value changes.
struct GroupLevel {
    QString keyField;
    QString headingField;  // shown emphasised above the group's lines; empty: no heading
    QString caption;       // the heading's column in the CSV
    QString totalLabel;    // a line of the total columns' sums at the group's end; empty: none
    QString closingLabel;  // a line with the running balance at the group's end; empty: none
    bool blankAfter = true;
};

// A balance carried from line to line: each detail line adds its debit and takes its
// credit; the balance column shows it. When a page breaks inside a run the page ends with
// "Balance c/f" and the next one starts with "Balance b/f", as printed books do.
struct RunningBalance {
    QString debitField;
    QString creditField;
    int resetLevel = 0;  // starts again at 0 with each group of this level; -1: one run
    QString carriedLabel = QStringLiteral("Balance c/f");
    QString broughtLabel = QStringLiteral("Balance b/f");
};

// The declared form of one report: columns, notes, groups, balance, totals and page length.
// The renderers read nothing else, so one layout gives the preview, the printed and PDF
// pages, the text report, the CSV and the spreadsheet alike.
struct Layout {
    QString code;     // Report_Code
    QString variant;  // Cmb_Detail choice, when the code has several
    std::vector<Column> columns;
    std::vector<NoteLine> notes;
    std::vector<GroupLevel> groups;  // outermost first
    std::optional<RunningBalance> balance;
    int labelColumn = 0;         // the column that carries the labels of totals and balances
    QString reportTotalLabel;    // sums of the total columns at the end; empty: none
    QString reportClosingLabel;  // the balance at the end; empty: none
    int linesPerPage = 60;       // lines of a page, heading included
    bool landscape = false;
    int gap = 1;  // spaces between columns

    int width() const;  // characters of a full line
    int columnIndex(const QString& field) const;
    int columnStart(int column) const;  // characters before the column
    // The same on the painted pages, where columns may be wider (Column::paintWidth).
    int paintedWidth() const;
    int paintedStart(int column) const;
};

// The formula values a layout is given: the company heading, the title, values of its own
// and the report date.
struct Formulas {
    QString co_name;
    QString co_Add1;
    QString co_Add2;
    QString Title;
    QList<QPair<QString, QString>> values;  // name, value (e.g. "S_DATE", "01-04-2003")
    QString Cdate;                          // "Date :" + the report date, or empty

    QString value(const QString& name) const;
};

}  // namespace quill::reports
