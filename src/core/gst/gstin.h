#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "data/refusal.h"

namespace quill::gst {

// A state or union territory as the GSTIN and the place of supply name it: the two-digit code
// of the GST state list and its name.
struct GstState {
    QString code;  // "19"
    QString name;  // "WEST BENGAL"
};

// Every state and territory that registers taxpayers, in code order.
const std::vector<GstState>& gstStates();
// The state of a code ("19" -> "WEST BENGAL"); empty for a code that is no state.
QString stateName(const QString& code);
bool isStateCode(const QString& code);

// The check character of a GSTIN from its first 14 characters: each character's value
// (0-9, then A-Z as 10-35) times 1 or 2 (odd and even places from the left), every product
// taken as its quotient plus remainder by 36, summed; the check is (36 - sum mod 36) mod 36
// written back as a character. A space for text that is not 14 such characters.
QChar gstinCheckCharacter(const QString& first14);

// What is wrong with a GSTIN (upper case expected), or nothing:
//  15 characters; the first two a state code; characters 3-12 a PAN (five letters, four
//  digits, a letter); the 13th the registration number within the PAN (1-9, A-Z); the 14th a
//  letter or digit; the 15th the check character.
std::optional<QString> gstinFault(const QString& gstin);

// A GSTIN typed in box `field`, checked; when `stateCode` is given the GSTIN must belong to
// that state. Empty text is allowed (an unregistered party) unless `required`.
std::optional<data::Refusal> checkGstin(const QString& gstin, const QString& field,
                                        const QString& stateCode = QString(),
                                        bool required = false);

// The state code inside a GSTIN (its first two characters).
inline QString gstinState(const QString& gstin) { return gstin.left(2); }

}  // namespace quill::gst
