#include "PubDef/Frame/FrameTail.h"

#include <cstring>
#include <utility>

namespace {

constexpr uint8_t StartByte = 0x68;
constexpr uint8_t ProtocolBits = 0x02;  // D1 D0 of the length field: 10

}  // namespace

bool TFrameTail::PlausibleHead(const uint8_t* p, size_t n) {
    if (n == 0 || p[0] != StartByte) return false;
    if (n >= 2 && (p[1] & 0x03) != ProtocolBits) return false;
    if (n >= 3) {
        const size_t l = static_cast<size_t>(p[1] | (p[2] << 8)) >> 2;
        if (l < MinUserData || l > MaxUserData) return false;
    }
    if (n >= 4 && p[3] != p[1]) return false;
    if (n >= 5 && p[4] != p[2]) return false;
    if (n >= 6 && p[5] != StartByte) return false;
    return true;
}

size_t TFrameTail::UnfinishedFrameAt(const uint8_t* p, size_t size, size_t from) {
    size_t i = from;
    while (i < size) {
        const void* hit = std::memchr(p + i, StartByte, size - i);
        if (hit == nullptr) break;
        i = static_cast<size_t>(static_cast<const uint8_t*>(hit) - p);
        const size_t n = size - i;
        if (PlausibleHead(p + i, n)) {
            // Without its length the frame cannot be complete yet.
            if (n < 3) return i;
            const size_t l = static_cast<size_t>(p[i + 1] | (p[i + 2] << 8)) >> 2;
            if (n < l + 8) return i;
        }
        ++i;
    }
    return size;
}

bool TFrameTail::Expired(TTime now) const {
    return !bytes_.empty() && now - stamp_ > TTime(QuietMs < 0 ? 0 : QuietMs);
}

std::vector<uint8_t> TFrameTail::Join(const uint8_t* data, size_t count) {
    std::vector<uint8_t> joined = std::move(bytes_);
    bytes_.clear();
    if (data != nullptr && count > 0) joined.insert(joined.end(), data, data + count);
    return joined;
}

size_t TFrameTail::Keep(const uint8_t* bytes, size_t size, size_t from, TTime now) {
    const size_t at = bytes == nullptr || from >= size ? size : UnfinishedFrameAt(bytes, size, from);
    // Copied before the old contents go: the bytes may be the tail's own.
    std::vector<uint8_t> kept;
    if (at < size) kept.assign(bytes + at, bytes + size);
    bytes_ = std::move(kept);
    if (!bytes_.empty()) stamp_ = now;
    return at;
}

std::vector<uint8_t> TFrameTail::Drop() {
    std::vector<uint8_t> held = std::move(bytes_);
    bytes_.clear();
    return held;
}
