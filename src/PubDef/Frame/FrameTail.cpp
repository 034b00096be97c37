/*
 * Scans the uncut end of a read for a frame that runs past it, stores those bytes and hands them
 * back in front of the next read. Keep stamps what it stores and Expired compares that stamp with
 * the caller's time, so both times must come from the same clock.
 */
#include "PubDef/Frame/FrameTail.h"

#include <cstring>
#include <utility>

size_t TFrameTail::UnfinishedFrameAt(const uint8_t* p, size_t size, size_t from) {
    size_t i = from;
    while (i < size) {
        const void* hit = std::memchr(p + i, FrameHead::StartByte, size - i);
        if (hit == nullptr) break;
        i = static_cast<size_t>(static_cast<const uint8_t*>(hit) - p);
        const size_t n = size - i;
        if (FrameHead::Begins(p + i, n)) {
            // A head cut short cannot end a whole frame.
            if (n < FrameHead::Size || n < FrameHead::UserDataLength(p + i) + FrameHead::Overhead) return i;
        }
        // Only one byte is stepped over, even when a whole frame begins here, so that a head lying
        // inside this frame's bytes is still found.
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
