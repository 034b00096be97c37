#pragma once
// "文件下装": a list of files to send to the selected terminal, one at a time, in AFN 0FH F1
// segments, each after the terminal has confirmed the one before. Each row keeps the next
// segment to send, so a transfer can be resumed; the list is kept in ff01.xml beside the
// program. The window also asks the provincial front-end processor for a channel to the
// selected terminal ("ATCT").
//
// A transfer goes to the terminal selected when "重新下传" or "续传" was pressed: every segment,
// resend and retry round of it, whatever the list selects meanwhile; only that terminal's
// answer sends the next segment, which leaves from the message loop. A web-service call of a
// segment that failed is a failed send. The no-answer timer runs while a segment is unanswered
// and after a segment that did not go; its tick gives way to a call under way. A segment that
// did not go stops the transfer (the row stopped, the file closed) and the timer's tick retries
// it as it does an unanswered one, in three rounds a second apart that run from the message
// loop (each round's call ends before the next round): each failure is told in the notice,
// about the transfer and its terminal (a repeat counts on its entry), and once the rounds are
// over with nothing running the transfer has ended, told once. An answer ends the rounds. A
// transfer whose terminal leaves the list ends at once: its timer and retry rounds stop,
// nothing more is sent, and the operator is told once, in the notice. "停止下传" drops the
// segment's call still queued. Closing the window ends the transfer at once, whatever wait runs:
// nothing of it goes after, its file is closed, and later answers no longer reach it.
//
// Until the window closes it takes every AFN 0FH F1 answer (before the file-transfer form);
// such answers are not explained in the uplink pane.
#include <QDialog>
#include <QDomDocument>
#include <QFile>
#include <QPointer>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/FileSegments.h"
#include "tools/SegmentTransfer.h"

class QCheckBox;
class QLineEdit;
class TSpinBox;
class QStatusBar;
class QTimer;
class TTreeList;

// The fields of a row of tlDownFiles (and the attributes of a downFile element), in column
// order.
namespace DownFile {
inline constexpr const char* Name = "fileName";
inline constexpr const char* Id = "fileID";
inline constexpr const char* Order = "fileOrder";
inline constexpr const char* Size = "fileSize";
inline constexpr const char* Segments = kSegmentsField;
inline constexpr const char* SegSize = "segSize";
inline constexpr const char* CurSeg = kCurSegField;
}  // namespace DownFile

// "添加下装文件": a file, its identifier and instruction and the segment size.
class TFaddDownFile : public QDialog {
    Q_OBJECT
public:
    explicit TFaddDownFile(QWidget* owner = nullptr);

    // "确定": the checks in order (each failure keeps the dialog open), then OK.
    void btnOKClick();
    // "浏览": the file address from a file-open dialog.
    void btnBrowseClick();

    // The new row, set by "确定".
    std::vector<std::pair<const char*, std::string>> Row;

    QLineEdit* edtFileID;
    QLineEdit* edtFileOrder;
    TSpinBox* edtSegSize;
    QLineEdit* edtfileName;
};

class TFFileDownload : public QDialog {
    Q_OBJECT
public:
    explicit TFFileDownload(QWidget* owner = nullptr);

    // Builds and sends one segment of the row's open file.
    void SendSegment(int Row, int64_t Number) { run_.SendSegment(Row, Number); }
    // An AFN 0FH F1 answer: the confirmed segment number (-1 the terminal's error).
    void HandleSegmentReply(int32_t Confirmed);
    // The rows into ff01.xml (made when missing); the number of rows, or -1 when the file was
    // refused at loading and is left alone.
    int SaveFileList();

    void btnDownAllClick();       // "重新下传"
    void btnDownContinueClick();  // "续传"
    void btnStopClick();          // "停止下传"
    void RzBitBtn3Click();        // "添加文件"
    void btnSaveClick();          // "保存"
    void btndelClick();           // "删除所选"
    void btnVelmarClick();        // the channel request to the provincial front-end processor
    // No answer within 5 s: three rounds of stop and resume.
    void Timer2Timer() { run_.Tick(); }

    int RunningRow() const { return run_.Row(); }
    int64_t CurrentSegment() const { return run_.Current(); }
    TFileRows Rows() { return TFileRows(*tlDownFiles); }

    TTreeList* tlDownFiles;
    QCheckBox* cbNoPass;
    QStatusBar* StatusBar1;
    QTimer* Timer2;

private:
    void LoadFileList();
    // "重新下传" and "续传" (resume: from the row's curSeg); a retry round keeps the transfer's
    // terminal, the operator's press takes the selected one.
    void StartRow(bool resume, bool round = false);
    // A segment of the row: its identifier, instruction, total and size from the row, each
    // refused when no frame can carry it.
    std::optional<TSegmentTransfer::TUnit> Unit(int row, int64_t number);

    QDomDocument doc_;
    QString declaration_;
    bool listRefused_ = false;  // the file exists and was refused: never written over
    TSegmentTransfer run_;  // the transfer the form drives
};

extern QPointer<TFFileDownload> FFileDownload;

// ff01.xml in the program's folder.
std::string DownFileListName();
