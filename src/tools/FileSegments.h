#pragma once
// What the file-download list (TFFileDownload) and the file-transfer form (TAFF1SetForm)
// share: the AFN 0FH F1 segment unit (11-byte header, then the data), the segment count of a
// file, the largest segment one frame carries, the read of one segment and their lists of files
// whose rows show a state picture. The run of a transfer that both drive: SegmentTransfer.h.
#include <QFile>
#include <QString>
#include <exception>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QTreeWidgetItem;
struct TReplyEvent;
class TTreeList;

// The most data bytes one segment may carry: the frame's 14-bit length less control field,
// address, AFN, SEQ, DA/DT, the segment header, a 16-byte password and a time label.
inline constexpr int kMaxSegmentSize = 0x3FFF - 12 - 11 - 16 - 6;

// Shown where a larger segment size is entered.
QString SegmentSizeTooLargeText();

// Segments of a file: size div segSize, plus one for a remainder (segSize > 0).
int64_t SegmentCount(int64_t fileSize, int64_t segSize);

// The attribute of segment number of total: 00H start or middle, 01H the last; nothing for a
// number at or past the total.
std::optional<uint8_t> SegmentAttribute(int64_t number, int64_t total);

// "发送文件出错！down.curSeg=" + number.
std::string SegmentErrorText(int64_t number);

struct TSegmentHeader {
    uint8_t FileId = 0;
    uint8_t Attribute = 0;
    uint8_t Command = 0;
    uint16_t Total = 0;
    uint32_t Segment = 0;
};

// The 11-byte header (its length field the data's size) followed by the data.
std::vector<uint8_t> SegmentUnit(const TSegmentHeader& header, const std::vector<uint8_t>& data);
// The first five header bytes alone, identifier 00H and total 0: the unit that clears the
// transferred file.
std::vector<uint8_t> ClearUnit(uint8_t attribute, uint8_t command);

// Up to segSize bytes of file from number × segSize; nothing for a negative number or a size
// outside 1 to kMaxSegmentSize.
std::vector<uint8_t> ReadSegment(QFile& file, int64_t number, int64_t segSize);

// The segment number an AFN 0FH F1 answer confirms (signed, little-endian); nothing for an
// answer shorter than 4 bytes.
std::optional<int32_t> ConfirmedSegment(const TReplyEvent& event);

// The fields both lists keep per row: the number of segments and the next segment to send.
inline constexpr const char* kSegmentsField = "fileSeg";
inline constexpr const char* kCurSegField = "curSeg";

// The state a row's picture shows.
enum class TRowState { Idle, Sending, Done };

// A list of files (a TTreeList) read and written by row index and field name.
class TFileRows {
public:
    explicit TFileRows(TTreeList& list) : list_(list) {}

    int Count() const;
    bool Valid(int row) const { return row >= 0 && row < Count(); }
    // The selected row, or -1.
    int Selected() const;
    std::string Text(int row, const char* field) const;
    void SetText(int row, const char* field, const std::string& text);
    TRowState State(int row) const;
    void SetState(int row, TRowState state);
    // A row with these fields at the end, idle.
    void Add(const std::vector<std::pair<const char*, std::string>>& fields);
    void Remove(int row);

private:
    QTreeWidgetItem* Item(int row) const;
    int Column(const char* field) const;
    TTreeList& list_;
};

// Opens a file read-only; false when it cannot be read (or is no file).
bool OpenForReading(QFile& file, const QString& name);
// "无法打开文件：" + name.
QString CannotOpenText(const QString& name);
// Why a start of a transfer that raised did not run, for the stop a retry round reports: why
// when the start knew it (the file that did not open), else the error's own text ("'abc' 不是有效
// 的整数值"), and for an abort "报文未发出". Called inside the catch block of the start's error.
std::string StartFailureText(const std::string& why);
