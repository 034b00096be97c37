#pragma once
// The parameter image (*.cfg) the production form ("生产调试") checks a terminal's parameter CRC
// against: only the CRC in its head is read. Without a window, so that its fuzz target reads a
// file as the form does.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace ParamImage {
// Size of a parameter image and the place of its CRC (high byte first).
inline constexpr size_t kSize = 61568;
inline constexpr size_t kCrcOffset = 61526;
// The CRC of an image file (zero-filled past its end); nothing when it cannot be opened.
std::optional<uint16_t> Crc(const std::string& path);
}  // namespace ParamImage
