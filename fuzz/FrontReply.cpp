// Arbitrary bytes as one read of the front-end processor's socket taken for a private message:
// the reading never goes past the bytes given, and what it says agrees with a plain model of
// the message (kind from bits 5-0 of C when bit 7 is set, hex text up to the first 16H, the
// notice's address, the online list's entries up to the first 16H from offset 21).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCommon.h"
#include "PubDef/Common/Format.h"
#include "console/FrontFrame.h"

namespace {

std::string AddrAt(const uint8_t* p) {
    std::string a2 = std::to_string(p[3] | (p[4] << 8));
    if (a2.size() < 4) a2.insert(0, 4 - a2.size(), '0');
    return Format("%.2x%.2x", p[1], p[2]) + "-" + a2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TExactBytes bytes(data, size);
    const TFrontReply r = ParseFrontReply(bytes.Data(), size);
    if (size < 9) {
        FuzzCheck(r.Kind == TFrontReply::TKind::Ignored && r.HexText.empty());
        return 0;
    }

    size_t shown = 0;
    while (shown < size && data[shown] != 0x16) ++shown;
    shown = shown < size ? shown + 1 : size;
    FuzzCheck(r.HexText.size() == 3 * shown - 1);
    for (size_t i = 0; i < shown; ++i) FuzzCheck(r.HexText.compare(3 * i, 2, Format("%.2x", data[i])) == 0);

    using K = TFrontReply::TKind;
    K kind = K::Ignored;
    if (data[8] & 0x80) {
        switch (data[8] & 0x3F) {
            case 0x08: kind = K::ArchiveAnswer; break;
            case 0x21: kind = K::Login; break;
            case 0x22: kind = K::Logout; break;
            case 0x01: kind = K::OnlineList; break;
        }
    }
    FuzzCheck(r.Kind == kind);
    FuzzCheck(r.Address == (kind == K::Login || kind == K::Logout ? AddrAt(data) : std::string()));

    if (kind == K::OnlineList) {
        size_t end = 21;
        while (end < size && data[end] != 0x16) ++end;
        size_t k = 0;
        for (; end > 22 && k < (end - 22) / 8 && 21 + 8 * k + 5 <= size; ++k)
            FuzzCheck(k < r.Online.size() && r.Online[k] == AddrAt(data + 21 + 8 * k));
        FuzzCheck(r.Online.size() == k);
    } else {
        FuzzCheck(r.Online.empty());
    }
    return 0;
}
