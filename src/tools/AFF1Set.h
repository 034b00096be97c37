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
// once, in the notice. "取消/停止" drops the segment's call still queued. Closing the form ends
// the transfer at once, whatever wait runs: nothing of it goes after, and its file is closed.
//
// Until the form closes, AFN 0FH F1 answers are not explained in the uplink pane; they reach
// the form unless a file-download window is open or "终端无应答" is ticked.
#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/FileSegments.h"
#include "tools/SegmentTransfer.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class TSpinBox;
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

    // Builds and sends one segment of the row from the open file.
    void SendSegment(int Row, int64_t Number) { run_.SendSegment(Row, Number); }
    // An AFN 0FH F1 answer: the confirmed segment number (-1 the terminal's error).
    void HandleSegmentReply(int32_t Confirmed);

    void btnOKClick();      // "确定/下发"
    void btnCancelClick();  // "取消/停止"
    void RzBitBtn2Click();  // "续传"
    void btnOpenClick();    // "打开"
    void btnDelFileClick(); // "删除文件"
    void Timer2Timer();

    int RunningRow() const { return run_.Row(); }
    int64_t CurrentSegment() const { return run_.Current(); }
    TFileRows Rows() { return TFileRows(*tlDownFiles); }
    // What the FTP way sends: the boxes of "数据内容" and the group "FTP方式传输". The fields of the
    // ways that send a file in messages (长度 among them, hidden meanwhile) are none of it.
    TControlValues FtpValues() const;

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
    TSpinBox* edtSegSize;
    TTreeList* tlDownFiles;
    QTimer* Timer2;

private:
    // While the operator types 文件地址 or 长度, nothing is checked: a readable file named with a
    // size a row takes (1 to kMaxSegmentSize) adds its row, one named while 长度 takes none waits
    // for a size that does, and a size a row takes goes into the selected row; anything else
    // changes nothing, without a word.
    void edtfileNameChange();
    void edtSegSizeChange();
    void AddFileRow(int64_t size, int segSize);
    // The operator's start of a way that sends a file ("确定/下发" for 00H and 02H with an
    // identifier other than 00H; "续传" checks 长度 alone), in the order of the fields: for the
    // group way "延时秒" a whole number of seconds ("延时秒：数值范围为1~2147483"), 文件地址 a
    // readable file ("文件地址：无法打开文件：…"), 长度 a size a row takes ("长度：请填写每段大小！",
    // "长度：每段大小不能超过…字节！"); a refusal names and focuses the field before anything is
    // sent, the form as it was.
    void CheckFileFields(bool start, bool group);
    void ComboBox3Change();
    void CheckBox4Click();
    // "确定/下发" and "续传", the operator's (the selected terminal taken) or the form's own (the
    // transfer's terminal kept: the group way after its start, a retry round).
    void Send(bool takeTarget);
    void Resume(bool takeTarget);
    // A segment of the row: identifier and instruction as the combo boxes show them (文件属性
    // set to the segment's), total and size from the row, the data reversed when "倒序" is
    // ticked.
    std::optional<TSegmentTransfer::TUnit> Unit(int row, int64_t number);
    void TickLogs();
    // The operator's send while another wait runs, when it would wait: refused.
    void RefuseIfSendWaits() const;

    QGroupBox* gbData_;
    QGroupBox* gbNoAnswer_;
    QGroupBox* gbFtp_;
    QGroupBox* gbMessages_;
    uint8_t lastId_ = 0;
    uint8_t lastOrder_ = 0;
    QString pendingFile_;        // named while 长度 took no row
    int groupDelayMs_ = 1000;    // the group way's delay its start checked
    TSegmentTransfer run_;  // the transfer the form drives; row 0 runs from the start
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
