/*
 * Builds two RecordForm windows for grid tests; each is laid out before its columns are set, and
 * each constructor ends with setMode followed by AddMode. PurchaseLikeForm has three hidden code
 * columns that its garden and grade checks fill through lookUp. Its totals callback computes the
 * derived weight and amount columns and writes their sum into the Lbl_Amount label. Its checks and
 * totalRuns counters let tests see how often the grid called back. PendingBillForm has five
 * editable columns, among them a Date kind and a SignedDecimal amount, and is put in change mode.
 */
#pragma once

// Test windows with line grids: a purchase-like 13-column grid and a pending-bill-like
// grid with a date column. Shared by the grid tests and the grid picture.

#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QVBoxLayout>

#include "ui/forms/grid_editor.h"
#include "ui/forms/messages.h"
#include "ui/forms/record_form.h"

namespace quill::test {

class PurchaseLikeForm : public ui::RecordForm {
  public:
    PurchaseLikeForm() : ui::RecordForm(nullptr) {
        using K = ui::GridColumn::Kind;
        setWindowTitle("Purchase");
        auto* lay = new QVBoxLayout(this);
        other = new QLineEdit(this);
        other->setObjectName("Txt_Transport");
        lay->addWidget(other);
        grid = new ui::GridEditor(this);
        lay->addWidget(grid);
        total = new QLabel(this);
        total->setObjectName("Lbl_Amount");
        lay->addWidget(total);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(createButton(StandardButton::Save));
        buttons->addWidget(createButton(StandardButton::Cancel));
        buttons->addStretch(1);
        lay->addLayout(buttons);

        // Columns are indexed by position: columns 1 and 2 receive the codes that the garden and
        // grade checks look up, and columns 8, 10 and 12 are left to totals.
        std::vector<ui::GridColumn> c(13);
        c[0] = {.heading = "Code_It", .hidden = true};
        c[1] = {.heading = "Code_Grad", .hidden = true};
        c[2] = {.heading = "Code_Grad", .hidden = true};
        // The check may rewrite the typed text through its reference; lookUp normalises it and
        // stores the garden's code in column 1.
        c[3] = {.heading = "Garden ",
                .width = 1100,
                .editable = true,
                .maxLength = 4,
                .upperCase = true,
                .required = true,
                .check = [this](int row, QString& t) { return lookUp(row, t, gardens, 1); }};
        c[4] = {.heading = "Grade ",
                .width = 1000,
                .editable = true,
                .maxLength = 8,
                .upperCase = true,
                .required = true,
                .check = [this](int row, QString& t) { return lookUp(row, t, grades, 2); }};
        c[5] = {.heading = "Invoice",
                .width = 1000,
                .editable = true,
                .maxLength = 10,
                .upperCase = true,
                .required = true};
        c[6] = {.heading = "Pkg",
                .width = 500,
                .editable = true,
                .kind = K::Integer,
                .maxLength = 3,
                .required = true};
        c[7] = {.heading = "Kg",
                .width = 600,
                .editable = true,
                .kind = K::Decimal,
                .maxLength = 4,
                .decimals = 1,
                .enterStep = 2,
                .required = true};
        c[8] = {.heading = "Total Kg", .width = 1000, .kind = K::Decimal, .decimals = 1};
        c[9] = {.heading = "Short",
                .width = 900,
                .editable = true,
                .kind = K::Decimal,
                .maxLength = 5,
                .decimals = 1,
                .enterStep = 2};
        c[10] = {.heading = "Net", .width = 1000, .kind = K::Decimal, .decimals = 1};
        c[11] = {.heading = "Rate",
                 .width = 1000,
                 .editable = true,
                 .kind = K::Decimal,
                 .maxLength = 10,
                 .required = true};
        c[12] = {.heading = "Amount", .width = 1400, .kind = K::Decimal};
        grid->setColumns(c);
        // The grid calls this back when it runs totals, as the picture test does with runTotals.
        grid->setTotals([this] { totals(); });
        setMode(kAdd);
        AddMode();
    }

    // Counts every call, then trims and upper-cases the text before the map lookup, so " cd"
    // matches CD, is written back as "CD" and puts 8 into codeColumn. An unknown key shows the
    // not-found message under the window's caption and returns false, leaving the text as typed.
    bool lookUp(int row, QString& text, const QMap<QString, int>& list, int codeColumn) {
        ++checks;
        const QString key = text.trimmed().toUpper();
        if (!list.contains(key)) {
            ui::Messages::information(this, caption(), "Record Does Not Found");
            return false;
        }
        text = key;
        grid->setCell(row, codeColumn, QString::number(list.value(key)));
        return true;
    }

    // For each grid row from 1 to rowCount: total kg = packages × kg, net = total kg − short,
    // amount = net × rate rounded half-even to 2 places. Row 101 of the picture test gives 2 ×
    // 20.0 = 40.0, then 40.0 − 1.5 = 38.5, then 38.5 × 10.00 = 385.00.
    void totals() {
        ++totalRuns;
        data::Money sum;
        for (int r = 1; r <= grid->rowCount(); ++r) {
            const data::Money totalKg =
                data::Money::fromInt(grid->integer(r, 6)) * grid->money(r, 7);
            const data::Money net = totalKg - grid->money(r, 9);
            const data::Money amount = (net * grid->money(r, 11)).roundHalfEven(2);
            grid->setMoney(r, 8, totalKg);
            grid->setMoney(r, 10, net);
            grid->setMoney(r, 12, amount);
            sum += amount;
        }
        // The label shows the sum of the already rounded amounts, not a rounding of an unrounded
        // sum.
        total->setText(sum.toString(2));
    }

    // Keys are upper case because lookUp upper-cases the text before it searches.
    QMap<QString, int> gardens{{"AB", 7}, {"CD", 8}};
    QMap<QString, int> grades{{"BOP", 3}, {"FOP", 4}};
    ui::GridEditor* grid;
    QLineEdit* other;
    QLabel* total;
    int checks = 0;
    int totalRuns = 0;
};

// The account master's pending-bill panel: five columns, a date among them.
class PendingBillForm : public ui::RecordForm {
  public:
    PendingBillForm() : ui::RecordForm(nullptr) {
        using K = ui::GridColumn::Kind;
        setWindowTitle("Account Master");
        auto* lay = new QVBoxLayout(this);
        grid = new ui::GridEditor(this);
        lay->addWidget(grid);
        // The ampersand makes E the button's mnemonic.
        grid->deleteButton()->setText("D&elete");
        std::vector<ui::GridColumn> c(5);
        c[0] = {.heading = "Vch. No",
                .width = 900,
                .editable = true,
                .kind = K::Integer,
                .maxLength = 5,
                .alignment = Qt::AlignLeft,
                .required = true};
        c[1] = {.heading = "Date", .width = 1200, .editable = true, .kind = K::Date};
        c[2] = {.heading = "Amount",
                .width = 1500,
                .editable = true,
                .kind = K::SignedDecimal,
                .maxLength = 12,
                .required = true};
        c[3] = {
            .heading = "Days", .width = 800, .editable = true, .kind = K::Integer, .maxLength = 3};
        c[4] = {.heading = "Br.Code",
                .width = 800,
                .editable = true,
                .kind = K::Integer,
                .maxLength = 4,
                .alignment = Qt::AlignLeft};
        grid->setColumns(c);
        setMode(kChange);
        AddMode();
    }
    ui::GridEditor* grid;
};

}  // namespace quill::test
