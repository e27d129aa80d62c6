/*
 * Turns the range and length checks of inputs into refusals. The outOfRange and badText forms
 * return the refusal, or nothing when the value passes. The check forms throw it through refuse.
 * One template serves both Money and whole-number ranges, since both carry low and high; rangeText
 * writes a range for messages.
 */
#include "data/input_ranges.h"

#include "data/text_rules.h"

namespace quill::data {

namespace {

template <typename T, typename R>
std::optional<Refusal> outside(T value, const R& r, const QString& caption, const QString& field,
                               int line) {
    // The upper bound is tested first, so a value above high always reads Too Large.
    if (value > r.high) return Refusal::invalid(caption + " Is Too Large", field, line);
    if (value < r.low)
        return Refusal::invalid(
            caption + (r.low == decltype(r.low){} ? " Cannot Be Negative" : " Is Too Small"), field,
            line);
    return std::nullopt;
}

}  // namespace

std::optional<Refusal> outOfRange(Money value, const MoneyRange& r, const QString& caption,
                                  const QString& field, int line) {
    return outside(value, r, caption, field, line);
}

std::optional<Refusal> outOfRange(qint64 value, const WholeRange& r, const QString& caption,
                                  const QString& field, int line) {
    return outside(value, r, caption, field, line);
}

void checkRange(Money value, const MoneyRange& r, const QString& caption, const QString& field,
                int line) {
    if (auto e = outOfRange(value, r, caption, field, line)) refuse(*e);
}

void checkRange(qint64 value, const WholeRange& r, const QString& caption, const QString& field,
                int line) {
    if (auto e = outOfRange(value, r, caption, field, line)) refuse(*e);
}

std::optional<Refusal> badText(const QString& value, int width, const QString& caption,
                               const QString& field, int line) {
    // Length is counted in UTF-16 units and is tested before control characters, so an over-long
    // text reports only its length.
    if (value.size() > width) return Refusal::invalid(caption + " Is Too Long", field, line);
    if (controlCharacterAt(value) >= 0)
        return Refusal::invalid(caption + " Holds A Control Character", field, line);
    return std::nullopt;
}

void checkText(const QString& value, int width, const QString& caption, const QString& field,
               int line) {
    if (auto e = badText(value, width, caption, field, line)) refuse(*e);
}

QString rangeText(const WholeRange& r) { return QString("from %1 to %2").arg(r.low).arg(r.high); }

QString rangeText(const MoneyRange& r, int decimals) {
    return "from " + r.low.toString(decimals) + " to " + r.high.toString(decimals);
}

}  // namespace quill::data
