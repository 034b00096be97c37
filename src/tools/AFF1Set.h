#pragma once
// "文件传输": AFN 0FH F1 to the selected terminal in one of three ways, by its 文件指令:
//   00H  the form sends a file in segments, each after the terminal confirmed the one before;
//   01H  the form collects the FTP path and account; on OK the menu command sends them;
//   02H  a group-address start, and after the terminal's answer the file in segments, one
//        per delay, without waiting for answers ("终端无应答" ticked).
// A transfer goes to the terminal selected when "确定/下发" or "续传" was pressed: its group
// start, every segment, resend and retry round, whatever the list selects meanwhile; only that
// terminal's answer moves it on, and the next segment leaves from the message loop. A
// web-service call of a segment that failed is a failed send. The no-answer timer runs while a
// segment is unanswered and after a segment that did not go. A segment that did not go stops the
// transfer (the row stopped, the file closed); unless it was the last, the timer runs on and its
// next tick goes on: three rounds of stop and resume when answers are awaited (every 30 s for as
// long as the sends fail), the next segment in the group way. Each failure is told in the
// notice, about the transfer and its terminal (a repeat counts on its entry); a transfer that
// stopped so and that no tick or round resumes has ended, told once. An answer ends the rounds.
// A transfer whose terminal leaves the list ends at once: its timer and retry rounds stop,
// nothing more is sent (the group way's remaining segments neither), and the operator is told
// once, in the notice. "取消/停止" drops the segment's call still queued.
//
// While the form exists, AFN 0FH F1 answers are not explained in the uplink pane; they reach
// the form unless the file-download window exists or "终端无应答" is ticked.
#include <QDialog>
#include <QFile>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "PubDef/Receive/ReplySubscriptions.h"
#include "console/SendEngine.h"
#include "platform/SendTarget.h"
#include "platform/UiPrompt.h"
#include "tools/FileSegments.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QSpinBox;
class QTimer;
class TControlValues;
class TMainForm;
class TTreeList;

// The fields of a row of tlDownFiles, in column order.
namespace SendFile {
inline constexpr const char* Segments = kSegmentsField;  // 总段数
inline constexpr const char* CurSeg = kCurSegField;     // 当前段标识
inline constexpr const char* SegSize = "segSize";   // 每段长度/字节
inline constexpr const char* Size = "fileSize";     // 文件大小/字节
}  // namespace SendFile

class TAFF1SetForm : public QDialog {
    Q_OBJECT
public:
    explicit TAFF1SetForm(QWidget* owner = nullptr);
    ~TAFF1SetForm() override;

    // Builds and sends one segment of the row from the open file.
    void SendSegment(int Row, int64_t Number);
    // An AFN 0FH F1 answer: the confirmed segment number (-1 the terminal's error).
    void HandleSegmentReply(int32_t Confirmed);

    void btnOKClick();      // "确定/下发"
    void btnCancelClick();  // "取消/停止"
    void RzBitBtn2Click();  // "续传"
    void btnOpenClick();    // "打开"
    void btnDelFileClick(); // "删除文件"
    void Timer2Timer();

    int RunningRow() const { return run_.Row; }
    int64_t CurrentSegment() const { return run_.Current; }
    TFileRows Rows() { return TFileRows(*tlDownFiles); }

    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QComboBox* ComboBox3;
    QCheckBox* CheckBox4;
    QLineEdit* Edit1;
    QCheckBox* CheckBox5;
    QLineEdit* edtMainDir;
    QLineEdit* edtUserName;
    QLineEdit* edtPWD;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QLineEdit* edtfileName;
    QSpinBox* edtSegSize;
    TTreeList* tlDownFiles;
    QTimer* Timer2;

private:
    // What a message of the transfer is about, for the notice: this window and its terminal.
    TAbout About() const;
    void edtfileNameChange();
    void edtSegSizeChange();
    void ComboBox3Change();
    void CheckBox4Click();
    // "确定/下发" and "续传" on the selected row from segment 0 or (resume) its 当前段标识; a
    // retry round's start keeps why it failed.
    void StartRow(bool resume, bool round = false);
    // "确定/下发" and "续传", the operator's (the selected terminal taken) or the form's own (the
    // transfer's terminal kept).
    void Send(bool takeTarget);
    void Resume(bool takeTarget);
    void TakeTarget();
    // The next step of the running transfer (its next segment, the group transfer after the
    // start), from the message loop; dropped when the transfer was stopped or started anew
    // meanwhile.
    void Later(const std::function<void()>& step);
    void Step(int serial, const std::function<void()>& step);
    void TickLogs();
    // One round of stop and resume after a tick without answer (the next a second later).
    void Round();
    // "取消/停止" without the operator (a round's): the timer and the row stop.
    void CancelRow();
    // The transfer stops: its timer, retry rounds and posted steps with it. Whether one was
    // under way.
    bool EndRun();
    // The segment did not go (its send, or its web-service call, failed): the transfer stops,
    // the row stopped and the file closed, the timer running on as the send left it. Whether
    // the tick or a round will resume it: then the watch tells the failure in the notice, else
    // the transfer has ended, told once.
    bool NotSent(const TSendOutcome& why);
    // A transfer stopped on its own that no tick or round resumes has ended: told once.
    void EndIfNothingResumes();
    // A send of a tick now would fall inside a send of the form's own, behind a web-service
    // call under way or queued, or inside another wait that refuses it (a front-end link that
    // is down).
    bool TickBlocked() const;
    // The operator's send while another wait runs, when it would wait: refused.
    void RefuseIfSendWaits() const;

    QGroupBox* gbNoAnswer_;
    QGroupBox* gbFtp_;
    QGroupBox* gbMessages_;
    // Starts with row 0 running (see the constructor).
    TSegmentRun run_;
    TSendTarget target_;  // the terminal of the transfer
    TCommandWatch watch_;  // ends the transfer when it stops on its own, and says so
    // Counts starts, stops and sends: a posted step is taken only when none of them came since.
    int serial_ = 0;
    bool groupStart_ = false;  // a group start was sent and its answer not taken yet
    uint8_t lastId_ = 0;
    uint8_t lastOrder_ = 0;
    TRetryRounds rounds_;
    // Why the transfer stopped on its own (a segment that did not go, a round's start that
    // failed), while a tick or round may resume it; cleared by a send that goes and by the
    // operator's start and stop.
    std::string stopped_;
    int calls_ = 0;     // sends of segments under way
    TReplySubscription replies_;
};

extern QPointer<TAFF1SetForm> AFF1SetForm;

// The FTP text of the form's values as its GBK bytes: the trimmed path; with 是否带逗号 ticked ","
// and the trimmed user name, "/" when 是否带'/' is ticked, and the trimmed password. A part with
// a character GBK lacks, or past the room of a segment, is refused naming its field.
std::string FtpBytes(const TControlValues& v);
// The data unit " 001 文件传输方式1" sends after OK, from the form's values (refused as FtpBytes).
std::vector<uint8_t> FileTransferUnit(const TControlValues& v);
// " 001 文件传输方式1": the form shown modally; OK sends its data unit as AFN 0FH F1, Pn 0.
void AFNFFN001Click(TMainForm& window);
