#pragma once
// The contract every editor form shares: how an opener creates, shows and frees it, how it
// checks its fields and commits, how it asks the terminal for the current values, and where
// it keeps values between uses.
//
// An editor is a TEditorForm with its controls (FormBuilder.h), its commit checks in field
// order, and its query kind:
//
//   TA4F1SetForm::TA4F1SetForm(QWidget* owner) : TEditorForm(owner, "TA4F1SetForm", "终端通信参数设置", 1) {
//       Build({Ctl::Edit("RTSEdit", ...), ...});
//       Checks = {IntCheck("RTSEdit", 0, 255), ...};
//   }
//
// A form whose fields are only bound to its unit's is a flat editor (FlatEditor.h).
//
// Each form unit keeps one form variable (a QPointer, null while no instance exists); openers
// go through OpenEditor, which sets and clears it. Answers reach a form only through the
// handlers it subscribes while it is open (EditorEntry.h).
#include <QDialog>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "PubDef/AFN04/PubA4FrmBas.h"
#include "PubDef/Checks/PubCheck.h"
#include "PubDef/Monitor/DataStatistics.h"
#include "PubDef/Receive/ReplySubscriptions.h"
#include "platform/FormBuilder.h"
#include "platform/Dialogs.h"
#include "platform/EditorHost.h"
#include "platform/SecLibs.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TConsole;
struct TMainStationConfigRecord;
class TSendFrameStream;

// ---- what the editors need of the main console -------------------------------------------

// The one interface editors and tools send and show through. Unbound operations do nothing
// (and send nothing).
struct TEditorHost {
    // Owner of the editor forms.
    QPointer<QWidget> MainWindow;
    // On the front-end channel: reopens the link; still down: its message and SilentAbort.
    std::function<void()> CheckFrontLink;
    // While another wait runs, a command whose request would wait (a front-end link that is
    // down) is refused: its message and SilentAbort.
    std::function<void()> RefuseRequestWhileWaiting;
    // Completes and sends the frame of the stream (the 18-byte template and the data unit).
    std::function<bool(TSendFrameStream& Stream, uint8_t Afn, uint16_t Fn, uint16_t Pn)> SendFrame;
    // The same with DA1 and DA2 as given.
    std::function<bool(TSendFrameStream& Stream, uint8_t Afn, uint16_t Fn, uint8_t DA1, uint8_t DA2)> SendFrameDA;
    // A request without data unit; the Pn comes from the point dialog by kind.
    std::function<bool(uint8_t Afn, uint16_t Fn, uint8_t PnKind)> QueryFn;
    // A request without data unit for one Pn.
    std::function<bool(uint8_t Afn, uint16_t Fn, uint16_t Pn)> SendRequest;
    // The terminal selected now, as the target of a command that sends over time or after a
    // dialog, and a frame, a frame of several Pn of one group and a request without data unit
    // to such a command's terminal (platform/SendTarget.h).
    std::function<TSendTarget()> TakeTarget;
    std::function<bool(TSendFrameStream& Stream, uint8_t Afn, uint16_t Fn, uint16_t Pn, TSendTarget& Target)>
        SendFrameFor;
    // Whether such a command's terminal is still listed (unbound: it is).
    std::function<bool(const TSendTarget& Target)> Listed;
    std::function<bool(TSendFrameStream& Stream, uint8_t Afn, uint16_t Fn, uint8_t DA1, uint8_t DA2,
                       TSendTarget& Target)>
        SendFrameDAFor;
    std::function<bool(uint8_t Afn, uint16_t Fn, uint16_t Pn, TSendTarget& Target)> SendRequestFor;
    // What became of the frame of the last send.
    std::function<TSendOutcome()> Outcome;
    // The engine a command over time sends through, by its watch.
    ICommandSends* Commands = nullptr;
    // A frame that a received frame calls for, to that frame's sender.
    std::function<bool(TSendFrameStream& Stream, uint8_t Afn, uint16_t Fn, uint16_t Pn, const TFrameSender& To)>
        SendFrameTo;
    // Class-2 style request with a data time, and the curve request.
    std::function<void(uint8_t Afn, uint16_t Fn, uint8_t TagKind, uint8_t PnKind)> QueryHistory;
    std::function<void(uint8_t Afn, uint16_t Fn, uint8_t PnKind)> QueryCurve;
    // The downlink and uplink panes.
    std::function<void(const std::string& Text, uint8_t Level)> Downlink;
    std::function<void(const std::string& Text, uint8_t Level)> Uplink;
    // The replies forms and tools subscribe to while they are open.
    TReplySubscriptions* Replies = nullptr;
    // The data statistics table the reply dispatch fills (null: none); a form sets it while open.
    IDataStatisticsSink** Statistics = nullptr;
    // What a request to the selected terminal expects back: AFN, Fn and, with a tag kind other
    // than 0, the kind and the A.20 day (bytes 0-2); the terminal selected now is the one asked.
    std::function<void(uint8_t Afn, int16_t Fn, int TagKind, int Day)> SetTimeTagCheck;
    // "检查数据时标" is on; the waiting form of the reply time-tag check.
    std::function<bool()> CheckDateOn;
    std::function<void()> ShowWaitDate;
    // The frame settings in use (the terminal public keys among them); null when unbound.
    TMainStationConfigRecord* Config = nullptr;
    // The security libraries.
    IStationSec& (*StationSec)() = ::StationSec;
    IGridSec& (*GridSec)() = ::GridSec;
    ICipherBox& (*CipherBox)() = ::CipherBox;
};

// The program's one host.
TEditorHost& EditorHost();
// The same host as the interface forms and tools hold (platform/EditorHost.h).
IEditorHost& EditorHostInterface();
// Binds the host to the console and the main window.
void BindEditorHost(TConsole& console, QWidget* mainWindow);

// ---- commit checks -----------------------------------------------------------------------

class TEditorForm;

// One check of the commit, on the field named Control.
struct TFieldCheck {
    enum TKind { Int, Custom } Kind = Int;
    QString Control;
    int32_t Min = 0;
    int32_t Max = -1;  // below Min: no range test
    QString Name;      // empty: the messages read "数值"
    bool AllowNegative = false;
    std::function<void(TEditorForm&)> Run;  // Custom: raises through ShowCheckError
};

TFieldCheck IntCheck(const char* control, int32_t min, int32_t max, const QString& name = {},
                     bool allowNegative = false);
// The same check, its every refusal naming the field by its label ("终端集中抄表通信端口号：输入的
// 数值不正确!"): for a field a paste may put anything into, past its key filter.
TFieldCheck NamedIntCheck(const char* control, int32_t min, int32_t max);
TFieldCheck CustomCheck(std::function<void(TEditorForm&)> run);

// ---- buttons and queries -----------------------------------------------------------------

// Object names and captions of the three standard buttons; an empty name leaves the button out.
struct TButtonNames {
    const char* Commit = "CommitButton";
    QString CommitCaption = QStringLiteral("确定(&O)");
    const char* Close = "CloseButton";
    QString CloseCaption = QStringLiteral("取消(&C)");
    const char* Query = "QueryButton";
    QString QueryCaption = QStringLiteral("查询(&Q)");
};

namespace Buttons {
// CommitButton, CloseButton "取消(&C)", QueryButton "查询(&Q)".
TButtonNames Standard(const QString& commitCaption = QStringLiteral("确定(&O)"));
// BtnOK "确 定", BtnCancel "取 消", Button1 "查询".
TButtonNames Old();
// btnSet "设置", btnQuery "查询", btnExit "退出".
TButtonNames SetQueryExit();
// btnSet "设置", btnQuery "查询", btnCancel "取消".
TButtonNames SetQueryCancel();
}  // namespace Buttons

// How the query button asks the terminal.
struct TQuerySpec {
    enum TWay {
        None,             // no query button behaviour
        ByKind,           // QueryFn(Afn, Fn, Kind): kind 0 and 6 without dialog, the others with one
        PointRequest,     // SendRequest(Afn, Fn, ControlEdit) after the point check
        EmptyFrameWithPn,  // SendFrame(empty stream, Afn, Fn, ControlEdit or 65535 with "全体信息点")
        CountedTable       // the numbers from the parameter query dialog (GetParam.h), owned by the form
    } Way = ByKind;
    uint8_t Afn = 0x0A;
    uint8_t Kind = 0;
};

// ---- the form ----------------------------------------------------------------------------

class TEditorForm : public QDialog {
    Q_OBJECT
public:
    // The object name is the class name. Fn: the Fn the form works for (openers of forms that
    // serve several Fn set it again before showing).
    TEditorForm(QWidget* owner, const char* className, const QString& caption, uint16_t fn,
                const TButtonNames& buttons = Buttons::Standard());
    ~TEditorForm() override;

    // Point number checked on commit (forms that choose it themselves).
    uint16_t Pn = 0;
    uint16_t Fn = 0;
    // The data unit the form builds on commit (way 2); freed with the form.
    std::unique_ptr<TAFN4_ItemBasic_Class> DataUnit;
    // Writes a decoded data unit into the controls (forms whose answer fill hands it over).
    virtual void ShowParams(TAFN4_ItemBasic_Class& obj, uint16_t pn);

    QPushButton* CommitButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QPushButton* QueryButton = nullptr;
    // Point field: ControlEdit (initially "1") and, where all points may be addressed at
    // once, the box "全体信息点" (object name CheckBox1).
    QLineEdit* ControlEdit = nullptr;
    QCheckBox* AllPointsBox = nullptr;

    // Runs the checks in order, after the lengths of the form's edits (CheckFieldLengths); the
    // first failing one shows its message, focuses its field and abandons the commit (the form
    // stays open). Then Commit, then Accepted, unless the form sends by itself (SendsItself: it
    // stays open for the next send).
    void CommitButtonClick();
    // Runs EntryCheck first: a failing check has shown its message and the form stays open
    // with what was typed.
    void accept() override;
    // The checks of the editor's entry on what its command will send (EditorEntry.h), set when
    // the entry opens the form.
    std::function<void(TEditorForm&)> EntryCheck;
    void CloseButtonClick();
    virtual void QueryButtonClick();

    TControlValues Values() const { return ReadControls(*this); }
    void SetValues(const TControlValues& values) { WriteControls(*this, values); }

    // The Pn of the point field: with "全体信息点" checked, "65535" is written into
    // ControlEdit first.
    uint16_t PointPn();
    // The check of the point field, as on commit.
    void CheckPoint();
    TFieldCheck PointCheck() const;

    QLineEdit* EditNamed(const QString& name) const;

protected:
    void Build(const std::vector<TControlDef>& defs);
    // The point field at the top of the form, with its label ("测量点号", "总加组",
    // "信息点标识" or "控制轮次") and check range; allPoints adds "全体信息点".
    void AddPointField(const QString& label, int32_t min, int32_t max, const QString& checkName, bool allPoints);
    // After the checks, before the form closes with Accepted (way 2 builds DataUnit here).
    virtual void Commit() {}

    std::vector<TFieldCheck> Checks;
    TQuerySpec Query;
    bool SendsItself = false;
    QVBoxLayout* Body = nullptr;

private:
    void RunCheck(const TFieldCheck& check);
    TFieldCheck point_;
};

// ---- the opening sequence ----------------------------------------------------------------

// A form variable of any form class: where it is and how a form of its class is made, read
// and stored, as plain functions, so that what works on it is compiled once for every class.
struct TFormVar {
    void* Var = nullptr;  // the QPointer<TForm>
    QDialog* (*New)(QWidget* owner) = nullptr;
    QDialog* (*Get)(void* var) = nullptr;
    void (*Set)(void* var, QDialog* form) = nullptr;

    template <class TForm>
    static TFormVar Of(QPointer<TForm>& var) {
        return {&var, [](QWidget* owner) -> QDialog* { return new TForm(owner); },
                [](void* v) -> QDialog* { return static_cast<QPointer<TForm>*>(v)->data(); },
                [](void* v, QDialog* form) { *static_cast<QPointer<TForm>*>(v) = static_cast<TForm*>(form); }};
    }
};

// Creates the form (owner: the main window) into var, presets it and runs it (Dialogs::Run:
// modally, or while a wait runs without a loop of its own, the rest then following its
// closing). When it closes with Accepted, onOk runs, otherwise onCancel. An instance already
// in var is freed first. The form is freed and var cleared in every case, exceptions
// included. The actions are kept until the form closes: they hold nothing of the caller's.
void OpenEditor(const TFormVar& var, const std::function<void(QDialog&)>& preset, std::function<void(QDialog&)> onOk,
                std::function<void()> onCancel = {});

template <class TForm>
void OpenEditor(QPointer<TForm>& var, const std::function<void(TForm&)>& preset,
                const std::function<void(TForm&)>& onOk) {
    using TAction = std::function<void(QDialog&)>;
    OpenEditor(TFormVar::Of(var),
               preset ? TAction([&preset](QDialog& f) { preset(static_cast<TForm&>(f)); }) : TAction(),
               onOk ? TAction([onOk](QDialog& f) { onOk(static_cast<TForm&>(f)); }) : TAction());
}

// ---- checks made by a build ----------------------------------------------------------------

// The integer check of a value a build reads: the same message as on the form, without focus;
// abandons the handler (SilentAbort). The entry runs the build before its form accepts, so the
// form stays open.
int32_t OpenerIntCheck(const TControlValues& values, const std::string& name, int32_t min, int32_t max,
                       const std::string& label = {});

// The point number typed into an edit of a form, refused naming the edit by its label when it is no
// number or one DA cannot name (PnRange: 0~2040 or 65535): a point is never sent as another.
uint16_t EditPn(const QLineEdit& edit);

// ---- texts of the wire --------------------------------------------------------------------

// Typed text's GBK bytes (TypedGbk, EditGbk) into a field of size bytes of a frame built without a
// record, from its first byte, the rest zero. A record's text field takes them with SetGbk.
void TextToField(const TGbkText& text, uint8_t* field, size_t size);
// Bytes as upper-case hexadecimal pairs, in order.
std::string HexDigits(const uint8_t* data, size_t size);
// Four octets as "%d.%d.%d.%d".
std::string DottedIp(const uint8_t* ip);
// A typed value without its surrounding blanks, and that text as a number (StrToInt's rules).
std::string TrimmedText(const TControlValues& v, const char* name);
int64_t TrimmedInt(const TControlValues& v, const char* name);
// A table row's cell without its blanks; "" when the row has no such column.
std::string TrimmedField(const TControlValues::TRow& row, const char* name);

// ---- values kept in Config.INI -----------------------------------------------------------

std::string ReadRemembered(std::string_view section, std::string_view key, std::string_view def);
int ReadRememberedInt(std::string_view section, std::string_view key, int def);
void WriteRemembered(std::string_view section, std::string_view key, std::string_view value);
