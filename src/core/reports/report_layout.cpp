/*
 * Measures a layout's lines in characters, in text and painted widths, and reads formula values by
 * name.
 */
#include "reports/report_layout.h"

namespace quill::reports {

// Widths 10, 12 and 8 with gap 1 give 30 + 2 = 32; no columns give 0.
int Layout::width() const {
    int w = 0;
    for (const Column& c : columns) w += c.width;
    if (!columns.empty()) w += gap * int(columns.size() - 1);
    return w;
}

int Layout::columnIndex(const QString& field) const {
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].field == field) return int(i);
    return -1;
}

// Column 2 after widths 10 and 12 starts at 10 + 1 + 12 + 1 = 24. An index past the end gives the
// full width plus one gap.
int Layout::columnStart(int column) const {
    int x = 0;
    for (int i = 0; i < column && i < int(columns.size()); ++i) x += columns[size_t(i)].width + gap;
    return x;
}

int Layout::paintedWidth() const {
    int w = 0;
    for (const Column& c : columns) w += c.paintedWidth();
    if (!columns.empty()) w += gap * int(columns.size() - 1);
    return w;
}

int Layout::paintedStart(int column) const {
    int x = 0;
    for (int i = 0; i < column && i < int(columns.size()); ++i)
        x += columns[size_t(i)].paintedWidth() + gap;
    return x;
}

// The first pair with that name wins; none gives an empty text.
QString Formulas::value(const QString& name) const {
    for (const auto& [n, v] : values)
        if (n == name) return v;
    return {};
}

}  // namespace quill::reports
