/*
 * Holds the list of GST state codes and checks GSTINs. charValue and valueChar map characters to
 * and from base-36 values. gstinCheckCharacter uses them to derive the check character. gstinFault
 * tests a GSTIN's length, characters, state code, PAN shape, registration character and check
 * character, in that order. checkGstin turns a fault into a Refusal for a named field and adds the
 * rules for empty text and state matching.
 */
#include "gst/gstin.h"

namespace quill::gst {

namespace {

int charValue(QChar c) {
    // Only ASCII digits and capital letters have a value. Lower case and every other character
    // give -1, which every caller treats as invalid.
    if (c >= '0' && c <= '9') return c.unicode() - '0';
    if (c >= 'A' && c <= 'Z') return c.unicode() - 'A' + 10;
    return -1;
}

// This is the inverse of charValue over 0 to 35: 10 gives 'A' and 35 gives 'Z'.
QChar valueChar(int v) { return v < 10 ? QChar('0' + v) : QChar('A' + v - 10); }

bool isLetter(QChar c) { return c >= 'A' && c <= 'Z'; }
bool isDigit(QChar c) { return c >= '0' && c <= '9'; }

}  // namespace

const std::vector<GstState>& gstStates() {
    // The table is built once, on the first call, and shared by every later call. stateName and
    // isStateCode search it in this order.
    static const std::vector<GstState> states = {
        {"01", "JAMMU AND KASHMIR"},
        {"02", "HIMACHAL PRADESH"},
        {"03", "PUNJAB"},
        {"04", "CHANDIGARH"},
        {"05", "UTTARAKHAND"},
        {"06", "HARYANA"},
        {"07", "DELHI"},
        {"08", "RAJASTHAN"},
        {"09", "UTTAR PRADESH"},
        {"10", "BIHAR"},
        {"11", "SIKKIM"},
        {"12", "ARUNACHAL PRADESH"},
        {"13", "NAGALAND"},
        {"14", "MANIPUR"},
        {"15", "MIZORAM"},
        {"16", "TRIPURA"},
        {"17", "MEGHALAYA"},
        {"18", "ASSAM"},
        {"19", "WEST BENGAL"},
        {"20", "JHARKHAND"},
        {"21", "ODISHA"},
        {"22", "CHHATTISGARH"},
        {"23", "MADHYA PRADESH"},
        {"24", "GUJARAT"},
        {"26", "DADRA AND NAGAR HAVELI AND DAMAN AND DIU"},
        {"27", "MAHARASHTRA"},
        {"29", "KARNATAKA"},
        {"30", "GOA"},
        {"31", "LAKSHADWEEP"},
        {"32", "KERALA"},
        {"33", "TAMIL NADU"},
        {"34", "PUDUCHERRY"},
        {"35", "ANDAMAN AND NICOBAR ISLANDS"},
        {"36", "TELANGANA"},
        {"37", "ANDHRA PRADESH"},
        {"38", "LADAKH"},
        {"97", "OTHER TERRITORY"},
    };
    return states;
}

QString stateName(const QString& code) {
    // This is a linear search by exact code. An unknown code returns an empty name, and
    // isStateCode relies on that to say no.
    for (const GstState& s : gstStates())
        if (s.code == code) return s.name;
    return QString();
}

bool isStateCode(const QString& code) { return !stateName(code).isEmpty(); }

QChar gstinCheckCharacter(const QString& first14) {
    // Only the first 14 characters are read, so gstinFault can pass the whole 15-character GSTIN.
    if (first14.size() < 14) return QChar(' ');
    int sum = 0;
    for (int i = 0; i < 14; ++i) {
        const int v = charValue(first14.at(i));
        if (v < 0) return QChar(' ');
        // Even indices weigh 1 and odd indices weigh 2. A product above 35 folds back; for
        // example, 35 x 2 = 70 counts as 70/36 + 70%36 = 1 + 34 = 35.
        const int product = v * (i % 2 == 0 ? 1 : 2);
        sum += product / 36 + product % 36;
    }
    // The outer mod 36 makes a sum divisible by 36 give '0' rather than an out-of-range value of
    // 36.
    return valueChar((36 - sum % 36) % 36);
}

std::optional<QString> gstinFault(const QString& gstin) {
    if (gstin.size() != 15) return QStringLiteral("GSTIN Must Have 15 Characters");
    // The character check runs before the state, PAN and check-character tests, so those tests
    // only ever see digits and capitals.
    for (QChar c : gstin)
        if (charValue(c) < 0) return QStringLiteral("GSTIN Takes Only Capital Letters And Digits");
    if (!isStateCode(gstin.left(2))) return QStringLiteral("GSTIN State Code Is Not A State");
    const QString pan = gstin.mid(2, 10);
    for (int i = 0; i < 10; ++i) {
        // PAN positions 0 to 4 and position 9 must be letters, and positions 5 to 8 must be
        // digits.
        const bool ok = i < 5 || i == 9 ? isLetter(pan.at(i)) : isDigit(pan.at(i));
        if (!ok) return QStringLiteral("GSTIN Does Not Hold A PAN");
    }
    // Only '0' is refused for the 13th character; any other digit or capital letter passes.
    if (gstin.at(12) == '0') return QStringLiteral("GSTIN Registration Number Cannot Be 0");
    if (gstinCheckCharacter(gstin) != gstin.at(14))
        return QStringLiteral("GSTIN Check Character Is Wrong");
    return std::nullopt;
}

std::optional<data::Refusal> checkGstin(const QString& gstin, const QString& field,
                                        const QString& stateCode, bool required) {
    if (gstin.isEmpty()) {
        if (required) return data::Refusal::invalid("GSTIN Cannot Be Empty", field);
        return std::nullopt;
    }
    if (auto fault = gstinFault(gstin)) return data::Refusal::invalid(*fault, field);
    // The state is compared only when stateCode is given, using the GSTIN's first two characters.
    if (!stateCode.isEmpty() && gstinState(gstin) != stateCode)
        return data::Refusal::invalid("GSTIN Does Not Belong To The State", field);
    return std::nullopt;
}

}  // namespace quill::gst
