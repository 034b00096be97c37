#pragma once
// What the file-download list (TFFileDownload) and the file-transfer form (TAFF1SetForm)
// share: the AFN 0FH F1 segment unit (11-byte header, then the data), the segment count of a
// file, the largest segment one frame carries, the read of one segment, their lists of files
// whose rows show a state picture, and the retry rounds after a tick without answer.
#include <QFile>
#include <QString>
#include <QStringList>
#include <exception>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QObject;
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
// when the start knew it (the file that did not open), else what it told last, else the
// error's own text ("'abc' 不是有效的整数值"), and for an abort that told nothing "报文未发出".
// Called inside the catch block of the start's error.
std::string StartFailureText(const std::string& why, const QStringList& told);

// The transfer of one row: the running row (-1 none), the segment last sent and not yet
// confirmed, and the row's open file.
struct TSegmentRun {
    int Row = -1;
    int64_t Current = 0;
    QFile File;

    void CloseFile() {
        if (File.isOpen()) File.close();
    }
    // The answer of the terminal for the running row (Row valid): the last segment confirmed
    // ends the run (row done, file closed); another confirmed steps to the next segment
    // (curSeg := it) and sends it; -1 at segment 0 shows refusedAtStart, later it sets curSeg
    // to the next segment, runs afterRefusal and shows the row stopped, the run kept until
    // stopped; any other number sends the current segment again.
    void OnAnswer(TFileRows& rows, int32_t confirmed, const QString& refusedAtStart,
                  const std::function<void(int64_t segment)>& send, const std::function<void()>& afterRefusal = {});
};

// The retry rounds of a transfer after a tick without answer: count rounds of the transfer's
// stop and resume (round), a second apart on the wait clock. They run from the message loop,
// never inside the tick, so the calls and answers of one round are handled before the next;
// a round that would fall inside a call (blocked: a web-service call under way or queued, a
// wait its send would be refused by) waits for the next second and is not used up. over runs
// after the last round. A round that raises ends the rounds.
class TRetryRounds {
public:
    TRetryRounds(QObject* owner, std::function<bool()> blocked, std::function<void()> round,
                 std::function<void()> over);
    // Rounds anew, replacing those still to come.
    void Start(int count);
    void Cancel();
    bool Running() const { return left_ > 0; }
    // Rounds that will still start: inside a round, those after it.
    int ToCome() const { return inRound_ ? left_ - 1 : left_; }

private:
    void Next(int run, int delayMs);
    void Round(int run);
    QObject* owner_;
    std::function<bool()> blocked_;
    std::function<void()> round_;
    std::function<void()> over_;
    int left_ = 0;
    bool inRound_ = false;
    int run_ = 0;  // counts starts and cancels: a round still posted of an earlier one is dropped
};
