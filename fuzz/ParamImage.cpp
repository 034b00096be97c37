// Arbitrary bytes as the parameter image (*.cfg) chosen in the production form: its CRC is the
// two bytes at the CRC's place, high byte first, of the image zero-filled past the file's end,
// whatever the file's size.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

#include "FuzzCommon.h"
#include "tools/ParamImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = FuzzTempDir() + "image.cfg";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::optional<uint16_t> crc = ParamImage::Crc(path);
    const auto at = [&](size_t i) { return i < size ? data[i] : uint8_t{0}; };
    FuzzCheck(crc && *crc == ((at(ParamImage::kCrcOffset) << 8) | at(ParamImage::kCrcOffset + 1)));
    return 0;
}
