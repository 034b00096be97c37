#pragma once
// The unfinished frame at the end of one connection's bytes. A read may end inside a frame:
// the bytes from a plausible frame head on are kept, bounded by the longest frame, and put in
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

class TFrameTail {
public:
    using TTime = std::chrono::milliseconds;

    // User data (C up to the byte before CS) a frame of the protocol carries: C, A, AFN, SEQ
    // and one DA/DT at least; the length field has 14 bits.
    static constexpr size_t MinUserData = 12;
    static constexpr size_t MaxUserData = 0x3FFF;
    // The longest frame: head, user data, CS and end byte.
    static constexpr size_t MaxFrame = MaxUserData + 8;
    static constexpr int DefaultQuietMs = 5000;

    // Whether the n bytes at p can begin a frame of the protocol: 68H, two equal length fields
    // with the protocol bits 10 and a user-data length that fits, 68H. Only the bytes there are
    // checked, so a head cut short by the end of a read is plausible.
    static bool PlausibleHead(const uint8_t* p, size_t n);
    // The first offset from `from` on where a plausible head begins whose frame runs past
    // size; size when there is none. Linear in the bytes scanned.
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
