// Arbitrary bytes as the terminal's answers to a remote upgrade: a status reply never takes more
// bitmap than its count asks for, 258 bytes or the bytes given, and answers for its segments
// only from those bytes; a deny item reads only its six bytes and its error text is valid UTF-8.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "FuzzCommon.h"
#include "PubDef/AFN13/Afn13Records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    TExactBytes bytes(Data, Size);

    TUpgradeStatusReply reply;
    const bool loaded = reply.Load(bytes.Data(), bytes.Size());
    FuzzCheck(loaded == (Size >= 4));
    if (loaded) {
        const size_t wanted = (static_cast<size_t>(reply.BitCount) + 7) / 8;
        FuzzCheck(reply.Bitmap.size() == std::min({wanted, TUpgradeStatusReply::MaxBitmapBytes, Size - 4}));
        FuzzCheck(std::equal(reply.Bitmap.begin(), reply.Bitmap.end(), Data + 4));
        for (int n = 0; n <= static_cast<int>(reply.Bitmap.size()) * 8 + 8; ++n) {
            const bool got = reply.Received(n);
            FuzzCheck(!got || (n >= 1 && static_cast<size_t>(n - 1) / 8 < reply.Bitmap.size()));
        }
    }

    TUpgradeDenyItem deny;
    const bool item = deny.Load(bytes.Data(), bytes.Size());
    FuzzCheck(item == (Size >= TUpgradeDenyItem::Size));
    FuzzCheck(IsValidUtf8(UpgradeErrorText(deny.Error)));
    return 0;
}
