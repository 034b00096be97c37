#pragma once
// The fixed head of a frame as the frame search takes it: 68H, the length word and its copy,
// 68H. The user-data length L is the first length word shifted right by 2; the copy and the
// protocol bits are not looked at. The frame search and the joining of a frame that arrives in
// pieces both ask here, so a frame found whole in one read is also joined from several.
#include <cstddef>
#include <cstdint>

namespace FrameHead {

inline constexpr uint8_t StartByte = 0x68;
inline constexpr uint8_t EndByte = 0x16;
inline constexpr size_t Size = 6;
// Head, CS and end byte around the user data.
inline constexpr size_t Overhead = 8;
// The longest frame a length word can announce.
inline constexpr size_t MaxFrame = (0xFFFFu >> 2) + Overhead;

// Whether the n bytes at p can begin a head: only the bytes there are checked, so a head cut
// short by the end of the data can.
inline bool Begins(const uint8_t* p, size_t n) {
    return n > 0 && p[0] == StartByte && (n < Size || p[Size - 1] == StartByte);
}

// L of the whole head at p.
inline size_t UserDataLength(const uint8_t* p) { return static_cast<size_t>(p[1] | (p[2] << 8)) >> 2; }

}  // namespace FrameHead
