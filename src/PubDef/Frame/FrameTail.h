#pragma once
// The unfinished frame at the end of one connection's bytes. A read may end inside a frame:
// the bytes from a frame head (as the frame search takes one, FrameHead.h) whose frame runs
// past the read are kept, bounded by the longest frame, and put in
// front of the next read of the same connection, so a frame that arrives in pieces is handled
// once, whole. The kept bytes go when the connection closes (Drop) or when nothing came for a
// quiet time, measured on a clock the caller gives (Expired).
//
//   if (tail.Expired(now)) report(tail.Drop());
//   std::vector<uint8_t> bytes = tail.Join(read, count);   // the kept bytes, then the read
//   ... frames are cut from bytes up to offset pos ...
//   const size_t kept = tail.Keep(bytes.data(), bytes.size(), pos, now);
//   // bytes [pos, kept) cannot begin a frame; bytes from kept on wait for the next read
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "PubDef/Frame/FrameHead.h"

class TFrameTail {
public:
    using TTime = std::chrono::milliseconds;

    // The longest frame: head, user data, CS and end byte.
    static constexpr size_t MaxFrame = FrameHead::MaxFrame;
    static constexpr int DefaultQuietMs = 5000;

    // The first offset from `from` on where a frame head begins (FrameHead::Begins) whose
    // frame runs past size; size when there is none. Linear in the bytes scanned.
    static size_t UnfinishedFrameAt(const uint8_t* p, size_t size, size_t from = 0);

    // Milliseconds without a read after which the kept bytes are given up.
    int QuietMs = DefaultQuietMs;

    bool Empty() const { return bytes_.empty(); }
    size_t Size() const { return bytes_.size(); }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    // Whether bytes are kept and waited longer than QuietMs (by the caller's clock) for the rest.
    bool Expired(TTime now) const;
    // The kept bytes followed by count bytes of data; the tail is empty afterwards.
    std::vector<uint8_t> Join(const uint8_t* data, size_t count);
    // Keeps the unfinished frame that begins in bytes [from, size), stamped now, and gives
    // its offset; size when nothing is kept. What the tail held before is replaced.
    size_t Keep(const uint8_t* bytes, size_t size, size_t from, TTime now);
    // Empties the tail; gives what it held.
    std::vector<uint8_t> Drop();

private:
    std::vector<uint8_t> bytes_;
    TTime stamp_{0};
};
