#pragma once

// Short makers of the layouts' columns.

#include "reports/report_layout.h"

namespace quill::reports {

inline Column textColumn(const char* field, const char* caption, int width) {
    return Column{QLatin1String(field), QLatin1String(caption), width, Align::Left};
}

// A right-aligned figure of `decimals` places, summed into the totals unless `total` is false.
inline Column amountColumn(const char* field, const char* caption, int width, int decimals,
                           bool total = true) {
    Column c{QLatin1String(field), QLatin1String(caption), width, Align::Right};
    c.decimals = decimals;
    c.total = total;
    return c;
}

// The column with a 0 left blank.
inline Column blankZero(Column c) {
    c.blankZero = true;
    return c;
}

}  // namespace quill::reports
