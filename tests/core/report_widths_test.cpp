// Every amount column of every report layout holds 99,99,99,999.99 with its sign: a balance of
// a crore or more never prints as "####".

#include <gtest/gtest.h>

#include <QSet>

#include "reports/final_statements.h"
#include "reports/report_definitions.h"
#include "reports/report_document.h"
#include "reports/text_writer.h"

using namespace quill;
using namespace quill::reports;
using data::Money;

namespace {

// The largest amount a report shows, and its negative.
const Money kLargest = Money::parse("9999999999.99").value();

// Right-aligned columns of two decimals that are not amounts, or narrower for a reason
// docs/reports.md ("Amount columns") gives: codes and serial numbers, rates (at most 99,999.99
// a kg) and percentages (at most 99.99), and the trial balance's side columns, whose figures
// are never negative (the column is the side).
bool exempt(const QString& code, const Column& c) {
    static const QSet<QString> codes = {"Code_Ac", "Code", "Sr_No"};
    if (codes.contains(c.field)) return true;
    if (c.field == "Rate" || c.caption.contains("Rate") || c.caption.contains('%')) return true;
    return code.startsWith("TRBL") && c.width >= 13 && !c.drCr;
}

struct Named {
    QString name;
    Layout layout;
};

std::vector<Named> allLayouts() {
    std::vector<Named> out;
    for (const ReportDefinition& d : reportDefinitions())
        if (d.layout) out.push_back({d.code + " " + d.variant, d.layout()});
    // Layouts that follow the request.
    for (bool doubleSide : {false, true})
        for (bool closingOnly : {true, false}) {
            FinalStatementOptions o;
            o.doubleSide = doubleSide;
            o.closingOnly = closingOnly;
            out.push_back({QString("TRBL double=%1 closing=%2").arg(doubleSide).arg(closingOnly),
                           trialBalanceLayout(o)});
        }
    out.push_back({"SCHED", scheduleLayout()});
    return out;
}

}  // namespace

// A table of every layout's amount columns x the largest amount, both signs: the text cell
// fits its column, so the text report shows no '#'.
TEST(ReportWidths, EveryAmountColumnHoldsTheLargestAmountWithItsSign) {
    int checked = 0;
    for (const Named& n : allLayouts()) {
        for (const Column& c : n.layout.columns) {
            if (c.align != Align::Right || c.decimals != 2 || exempt(n.name, c)) continue;
            for (const Money v : {kLargest, -kLargest}) {
                const QString shown = ReportDocument::cellText(c, Value::money(v));
                EXPECT_LE(shown.size(), c.width)
                    << n.name.toStdString() << " column " << c.field.toStdString() << " ("
                    << c.caption.toStdString() << ") width " << c.width << ": "
                    << shown.toStdString();
                if (!c.drCr) {
                    EXPECT_FALSE(text::number(v, 2, c.width).contains('#'));
                }
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 50);
}
