// Arbitrary bytes as Base64 text through Basekit's decoder, and as data through its encoder and
// back: the decoder writes no more than its buffer size tells for the text and never reads past
// the text; encoded data decodes to itself.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzCommon.h"
#include "basekit/BKUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    const int n = static_cast<int>(size);
    const TExactBytes text(data, size);

    std::vector<uint8_t> decoded(static_cast<size_t>(Base64DecodeBufferSize(n)));
    int got = -1;
    DecodeBase64(reinterpret_cast<const char*>(text.Data()), n, decoded.data(), static_cast<int>(decoded.size()), &got);
    FuzzCheck(got >= 0 && static_cast<size_t>(got) <= decoded.size());

    std::vector<char> encoded(static_cast<size_t>(Base64EncodeBufferSize(n)));
    int length = -1;
    EncodeBase64(text.Data(), n, encoded.data(), static_cast<int>(encoded.size()), &length);
    FuzzCheck(length >= 0 && static_cast<size_t>(length) < encoded.size() && encoded[static_cast<size_t>(length)] == '\0');
    std::vector<uint8_t> back(static_cast<size_t>(Base64DecodeBufferSize(length)));
    int again = -1;
    DecodeBase64(encoded.data(), length, back.data(), static_cast<int>(back.size()), &again);
    FuzzCheck(again == n && std::memcmp(back.data(), data, size) == 0);
    return 0;
}
