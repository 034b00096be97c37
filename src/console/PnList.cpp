#include "console/PnList.h"

#include <string>

#include "PubDef/Common/Errors.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/FormatValue.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "platform/TypedFields.h"

std::vector<uint16_t> ReadPnList(std::string_view text, std::string_view label) {
    // A number past 2040 has no group of its own: its DA2 would wrap and name another point.
    // All points (65535) is no member of a list either.
    return ReadPnList(text, label, PnListRange());
}

std::vector<uint16_t> ReadPnList(std::string_view text, std::string_view label, const TFieldRange& range) {
    // A line end or tab between two points is named by its place in the list.
    NamedField(label, [&] { RefuseInnerControlChars(text); });
    std::vector<uint16_t> pns;
    size_t from = 0;
    for (;;) {
        const size_t comma = text.find(',', from);
        const std::string entry =
            Trim(text.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
        try {
            pns.push_back(static_cast<uint16_t>(TypedWhole(range, entry)));
        } catch (const ConversionError& e) {
            // A number past the range is named by its entry, as one that is no number is.
            std::string why = e.what();
            if (why == RangeRefusal(range)) why = "'" + entry + "' " + why;
            throw ConversionError(FieldRefusal(label, why));
        }
        if (comma == std::string_view::npos) break;
        from = comma + 1;
    }
    return pns;
}
