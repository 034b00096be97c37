// Arbitrary bytes as a file sent in AFN 0FH F1 segments, with the list's values (segment size,
// total, the segment to send) of the input's choice, as the download list and the file-transfer
// form read them from their rows: a segment is sent only while its number is below the total,
// holds exactly the file's bytes from its offset (never more than one segment), and its unit
// carries them behind the 11-byte header; the terminal's answer gives the segment it confirms
// only from four bytes that are there.
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzCommon.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "PubDef/Receive/ReplySubscriptions.h"
#include "tools/FileSegments.h"

namespace {

int64_t Int64At(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return static_cast<int64_t>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Bytes 0-7: the segment size, 8-15: the total, 16-23: the segment number (signed,
    // little-endian), 24: the file identifier, 25: the instruction. The rest is the file, and
    // also the data unit of the terminal's answer.
    if (size < 26) return 0;
    const int64_t segSize = Int64At(data);
    const int64_t total = Int64At(data + 8);
    const int64_t number = Int64At(data + 16);
    const uint8_t id = data[24];
    const uint8_t order = data[25];
    data += 26;
    size -= 26;

    const std::string path = FuzzTempDir() + "segments.bin";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    QFile file;
    FuzzCheck(OpenForReading(file, QString::fromStdString(path)));

    const std::optional<uint8_t> attribute = SegmentAttribute(number, total);
    FuzzCheck(attribute.has_value() == (number < total));
    if (attribute) {
        FuzzCheck(*attribute == (number == total - 1 ? 1 : 0));
        const std::vector<uint8_t> segment = ReadSegment(file, number, segSize);
        FuzzCheck(segment.size() <= static_cast<size_t>(kMaxSegmentSize));
        if (!segment.empty()) {
            FuzzCheck(number >= 0 && segSize > 0 && static_cast<uint64_t>(segment.size()) <= static_cast<uint64_t>(segSize));
            const uint64_t at = static_cast<uint64_t>(number) * static_cast<uint64_t>(segSize);
            FuzzCheck(at + segment.size() <= size && std::memcmp(segment.data(), data + at, segment.size()) == 0);
        }
        const std::vector<uint8_t> unit = SegmentUnit(
            {id, *attribute, order, static_cast<uint16_t>(total), static_cast<uint32_t>(number)}, segment);
        FuzzCheck(unit.size() == 11 + segment.size());
        FuzzCheck(unit[0] == id && unit[1] == *attribute && unit[2] == order);
        FuzzCheck(static_cast<size_t>(unit[9] | (unit[10] << 8)) == (segment.size() & 0xFFFF));
        FuzzCheck(segment.empty() || std::memcmp(unit.data() + 11, segment.data(), segment.size()) == 0);
    }

    // The answer: its data unit from the frame's data area, or from the bytes themselves.
    TBasciFrameStream frame;
    frame.SetPosition(18);
    const TExactBytes answer(data, size);
    frame.Write(answer.Data(), size);
    const TReplyEvent fromFrame{0x0F, 1, frame, size};
    const TReplyEvent fromBytes{0x0F, 1, frame, size, nullptr, answer.Data()};
    for (const TReplyEvent* event : {&fromFrame, &fromBytes}) {
        const std::optional<int32_t> confirmed = ConfirmedSegment(*event);
        FuzzCheck(confirmed.has_value() == (size >= 4));
        if (confirmed) FuzzCheck(std::memcmp(&*confirmed, data, 4) == 0);
    }
    return 0;
}
