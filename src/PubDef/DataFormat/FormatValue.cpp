/*
 * Turns typed text into a number that a field takes, or raises ConversionError with the reason. A
 * TFieldRange holds either a format's codec or a span of whole numbers. TypedValue reads text for
 * a codec range as a decimal number and passes other ranges to TypedWhole, which stays in int64.
 * Both trim, parse and then test the range, so text that is no number and a number out of range
 * get different messages.
 */
#include "PubDef/DataFormat/FormatValue.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"

TFieldRange TFieldRange::OfBytes(int Bytes) {
    // One byte gives 255 and two give 65535. From eight bytes on the shift would reach the full
    // width of int64, so the largest int64 is used.
    return Whole(0, Bytes >= 8 ? std::numeric_limits<int64_t>::max() : (int64_t{1} << (8 * Bytes)) - 1);
}

TFieldRange TFieldRange::OfDigits(int Digits) {
    int64_t max = 0;
    // Stops at 18 nines, because 19 of them overflow int64.
    for (int i = 0; i < Digits && i < 18; ++i) max = max * 10 + 9;
    return Whole(0, max);
}

TFieldRange TFieldRange::OfHexDigits(int Digits) {
    TB_ASSERT(Digits >= 1 && Digits <= 15, "1 to 15 hexadecimal digits");
    TFieldRange r = Whole(0, (int64_t{1} << (4 * Digits)) - 1);
    r.HexDigits = Digits;
    return r;
}

bool TFieldRange::Holds(double X) const {
    if (Codec) return FormatHolds(*Codec, X);
    // Rounded half to even to a whole number, as the formats round to their last digit.
    if (!std::isfinite(X) || std::fabs(X) >= 9e18) return false;
    return HoldsWhole(Round(X));
}

std::string TFieldRange::Text() const {
    if (Codec) return FloatToStr(Codec->Min) + "~" + FloatToStr(Codec->Max);
    if (HexDigits > 0) return IntToHex(static_cast<uint64_t>(Min), HexDigits) + "~" + IntToHex(static_cast<uint64_t>(Max), HexDigits);
    return Format("%d~%d", Min, Max) + (Also ? Format("或%d", *Also) : std::string());
}

std::string RangeRefusal(const TFieldRange& R) { return "数值范围为" + R.Text(); }

double TypedValue(const TFieldRange& R, std::string_view Text) {
    // The double is exact up to 2^53; a caller that needs larger whole numbers exactly calls
    // TypedWhole.
    if (!R.Decimal()) return static_cast<double>(TypedWhole(R, Text));
    TB_ASSERT(R.Codec->Encode != nullptr, "a format without a number to write takes no typed value");
    const std::string text = Trim(Text);
    const std::optional<double> x = TryStrToFloat(text);
    if (!x) throw InvalidValue(Text, text, TValueKind::Float);
    if (!R.Holds(*x)) throw ConversionError(RangeRefusal(R));
    return *x;
}

int64_t TypedWhole(const TFieldRange& R, std::string_view Text) {
    TB_ASSERT(!R.Decimal(), "a format field takes a decimal number (TypedValue)");
    const std::string text = Trim(Text);
    if (R.HexDigits > 0) {
        // A sign or a "$" or "0x" prefix is refused here, since plain hexadecimal digits are
        // expected.
        if (text.empty() || text.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos)
            throw InvalidValue(Text, text, TValueKind::Integer);
        // Leading zeros do not count as digits: "0000FF" fits a field of two digits and gives 255.
        const size_t first = text.find_first_not_of('0');
        if (first == std::string::npos) return 0;
        if (text.size() - first > static_cast<size_t>(R.HexDigits)) throw ConversionError(RangeRefusal(R));
        const int64_t v = static_cast<int64_t>(std::stoull(text.substr(first), nullptr, 16));
        if (!R.HoldsWhole(v)) throw ConversionError(RangeRefusal(R));
        return v;
    }
    const std::optional<int64_t> v = TryStrToInt64(text);
    if (!v) {
        // Decimal digits beyond int64 are a number too large, not a text that is none.
        const size_t digits = text.find_first_not_of("+-") == 1 ? 1 : 0;
        // "99999999999999999999" therefore gets the range message, while a lone "+" is reported as
        // no number.
        if (text.size() > digits && text.find_first_not_of("0123456789", digits) == std::string::npos)
            throw ConversionError(RangeRefusal(R));
        throw InvalidValue(Text, text, TValueKind::Integer);
    }
    if (!R.HoldsWhole(*v)) throw ConversionError(RangeRefusal(R));
    return *v;
}
