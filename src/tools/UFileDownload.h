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
// segment's call still queued.
//
// While the window exists it takes every AFN 0FH F1 answer (before the file-transfer form);
// such answers are not explained in the uplink pane.
#include <QDialog>
#include <QDomDocument>
#include <QFile>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PubDef/Receive/ReplySubscriptions.h"
#include "console/SendEngine.h"
#include "platform/SendTarget.h"
#include "platform/UiPrompt.h"
#include "tools/FileSegments.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;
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
    QSpinBox* edtSegSize;
    QLineEdit* edtfileName;
};

class TFFileDownload : public QDialog {
    Q_OBJECT
public:
    explicit TFFileDownload(QWidget* owner = nullptr);
    ~TFFileDownload() override;

    // Builds and sends one segment of the row's open file.
    void SendSegment(int Row, int64_t Number);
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
    void Timer2Timer();
    // The tick would fall inside a send of the transfer's own, behind a web-service call under
    // way or queued, or inside another wait that refuses its send (a front-end link that is
    // down).
    bool TickBlocked() const;

    int RunningRow() const { return run_.Row; }
    int64_t CurrentSegment() const { return run_.Current; }
    TFileRows Rows() { return TFileRows(*tlDownFiles); }

    TTreeList* tlDownFiles;
    QCheckBox* cbNoPass;
    QStatusBar* StatusBar1;
    QTimer* Timer2;

private:
    // What a message of the transfer is about, for the notice: this window and its terminal.
    TAbout About() const;
    void LoadFileList();
    // "重新下传" and "续传" (resume: from the row's curSeg); a retry round keeps the transfer's
    // terminal, the operator's press takes the selected one.
    void StartRow(bool resume, bool round = false);
    // One retry round: "停止下传" and "续传" as if clicked, to the transfer's terminal.
    void Round();
    void RoundsOver();
    // "停止下传" without the operator (a round's): the timer and the row stop.
    void StopRow();
    // The segment did not go (its send, or its web-service call, failed): the transfer stops,
    // the row stopped and the file closed, the timer running on as the send left it. Whether
    // the tick or a round will resume it: then the watch tells the failure in the notice, else
    // the transfer has ended, told once.
    bool NotSent(const TSendOutcome& why);
    // The running transfer stops: the timer and posted segments with it. Whether one was
    // under way.
    bool EndRun();
    // The next segment of the running transfer, from the message loop; dropped when the
    // transfer was stopped or started anew meanwhile.
    void SendLater(int64_t segment);
    void SendNext(int serial, int64_t segment);

    QDomDocument doc_;
    QString declaration_;
    bool listRefused_ = false;  // the file exists and was refused: never written over
    TSegmentRun run_;
    TSendTarget target_;  // the terminal of the transfer
    TCommandWatch watch_;  // ends the transfer when it stops on its own, and says so
    // Counts starts, stops and sends: a posted segment goes only when none of them came since.
    int serial_ = 0;
    int sending_ = 0;  // sends of segments running
    TRetryRounds rounds_;
    // Why the transfer stopped on its own (a segment that did not go, a round's start that
    // failed), while a tick or round may resume it; cleared by a send that goes and by the
    // operator's start and stop.
    std::string stopped_;
    TReplySubscription replies_;
};

extern QPointer<TFFileDownload> FFileDownload;

// ff01.xml in the program's folder.
std::string DownFileListName();
