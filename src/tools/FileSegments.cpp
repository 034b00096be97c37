/*
 * Computes, reads and packs the segments in which a file is sent, and unpacks the terminal's
 * confirmation. A caller opens the file, takes the number of segments from its size, then per
 * segment reads the data and joins it to a header. The functions keep no state of their own; what
 * they need, the open file included, is passed in.
 */
#include "tools/FileSegments.h"

#include <QFileInfo>
#include <cstdint>

#include "PubDef/AFN0F/TAFNF_Base_Class.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/Receive/ReplySubscriptions.h"

QString SegmentSizeTooLargeText() {
    return QStringLiteral("每段大小不能超过%1字节！").arg(kMaxSegmentSize);
}

int64_t SegmentCount(int64_t fileSize, int64_t segSize) {
    // 1000 bytes in segments of 300 give 3 plus 1 for the remaining 100; 900 bytes give 3, and an
    // empty file gives 0.
    return fileSize / segSize + (fileSize % segSize != 0 ? 1 : 0);
}

std::optional<uint8_t> SegmentAttribute(int64_t number, int64_t total) {
    // Compared without a subtraction: a total from a list file may be any number.
    if (number >= total) return std::nullopt;
    // number is below total here, so number + 1 cannot overflow. Of 4 segments, number 3 gets 1
    // and the ones before get 0.
    return static_cast<uint8_t>(number + 1 == total ? 1 : 0);
}

std::string SegmentErrorText(int64_t number) { return "发送文件出错！down.curSeg=" + std::to_string(number); }

namespace {
TMemoryStream Header(const TSegmentHeader& h, size_t length) {
    auto unit = TAFNF_Base_Class::Create<TAFNF_F1_Class>();
    unit->Rec.SetUint("FileId", h.FileId);
    unit->Rec.SetUint("Attribute", h.Attribute);
    unit->Rec.SetUint("Command", h.Command);
    unit->Rec.SetUint("Total", h.Total);
    unit->Rec.SetUint("Segment", h.Segment);
    // Masked to the two bytes the length field has; a segment within kMaxSegmentSize fits
    // unchanged.
    unit->Rec.SetUint("SegmentLength", length & 0xFFFF);
    TMemoryStream s;
    unit->WriteToStream(s);
    return s;
}
}  // namespace

std::vector<uint8_t> SegmentUnit(const TSegmentHeader& header, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> bytes = Header(header, data.size()).Bytes();
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

std::vector<uint8_t> ClearUnit(uint8_t attribute, uint8_t command) {
    TSegmentHeader h;
    h.Attribute = attribute;
    h.Command = command;
    const std::vector<uint8_t> bytes = Header(h, 0).Bytes();
    // Identifier, attribute and command take one byte each and the total two, which makes five;
    // the segment number and length are cut off.
    return {bytes.begin(), bytes.begin() + 5};
}

std::vector<uint8_t> ReadSegment(QFile& file, int64_t number, int64_t segSize) {
    // A size from a list file may be anything: never more than a frame carries, never an
    // offset before the file or beyond what 64 bits hold.
    if (number < 0 || segSize < 1 || segSize > kMaxSegmentSize || number > INT64_MAX / segSize) return {};
    // Segment 3 at 300 bytes starts at offset 900. In a file of 1000 bytes the read then returns
    // the last 100, so a short result is normal at the end.
    if (!file.seek(number * segSize)) return {};
    const QByteArray b = file.read(segSize);
    return {b.begin(), b.end()};
}

std::optional<int32_t> ConfirmedSegment(const TReplyEvent& event) {
    const uint8_t* d = event.Bytes();
    if (!d || event.DataLen < 4) return std::nullopt;
    // Widened to unsigned before the shifts, so that a high top byte is not shifted into a sign
    // bit. Bytes FF FF FF FF become -1, the terminal's error; 05 01 00 00 become 261.
    return static_cast<int32_t>(static_cast<uint32_t>(d[0]) | static_cast<uint32_t>(d[1]) << 8 |
                                static_cast<uint32_t>(d[2]) << 16 | static_cast<uint32_t>(d[3]) << 24);
}

QString CannotOpenText(const QString& name) { return QStringLiteral("无法打开文件：") + name; }

std::string StartFailureText(const std::string& why) {
    if (!why.empty()) return why;
    try {
        // Rethrows the error being handled to sort it by type. Without an active exception this
        // would end the program.
        throw;
    } catch (const SilentAbort&) {
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
    }
    return "报文未发出";
}

bool OpenForReading(QFile& file, const QString& name) {
    // QFile must be closed before it takes another name, so the file open until now is closed even
    // when the new one then fails.
    if (file.isOpen()) file.close();
    file.setFileName(name);
    return QFileInfo(name).isFile() && file.open(QIODevice::ReadOnly);
}
