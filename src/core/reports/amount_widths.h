#pragma once

namespace quill::reports {

// Widths of the layouts' amount columns: the largest amount a report shows, 99,99,99,999.99,
// with its sign: "-9999999999.99" in an amount column, "9999999999.99 Dr" in a Dr/Cr column.
// Narrower columns and why: docs/reports.md, "Amount columns".
inline constexpr int kAmountWidth = 14;
inline constexpr int kDrCrAmountWidth = 16;

}  // namespace quill::reports
