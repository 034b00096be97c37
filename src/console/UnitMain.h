#pragma once
// The main window: owner of the channels, registries, frame settings, terminal list and
// panes. The logic lives in plain classes (settings, channels, panes and logs, terminal list,
// menu table); the window wires them to its controls.
//
// Life: the constructor runs FormCreate (configuration, channel open); the first showing
// runs FormShow (terminal type, registries); closing runs FormClose (list and settings
// saved) and ends the program.
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "console/Channels.h"
#include "console/Config.h"
#include "console/Console.h"
#include "console/FrameHelpers.h"
#include "console/FrontProc.h"
#include "console/Panes.h"
#include "console/ReceivePath.h"
#include "console/ReplyDispatch.h"
#include "console/SendEngine.h"
#include "console/TermList.h"

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QRadioButton;
class QTimer;
class TClassManager05;
class TClassManager06;
class TClassManager09;
class TClassManager0A;
class TClassManager0AA;
class TClassManager0C;
class TClassManager0D;
class TClassManager0E;
class TClassManager0F;
class TClassManager10;
class TCOMMER;
class TFtpServer;
class TSelfUpdate;
struct TMenuRow;

// The caption of the main window: title, standard, version and edition.
QString MainCaption();

class TMainForm : public QMainWindow, public TChannelSettings {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // Frame settings in use.
    TMainStationConfigRecord FConfig;

    // Config.INI -> FConfig and the channel settings; and back.
    void ReadConfig();
    void WriteConfig();
    // "报文配置": the frame-settings dialog; OK stores the settings.
    void BtnConfigClick();

    // The size the window opens at before it is maximised, on a screen with this much room:
    // wide enough for every menu of the menu bar where the screen allows it, 1024 x 700 at
    // least.
    QSize InitialSize(const QSize& available) const;

    // The window's events: creation (run by the constructor), first showing, closing.
    void FormCreate();
    void FormShow();
    void FormClose();
    // The terminal-type switch: list of the type, menu profile, server socket.
    void SelectTermType(uint8_t Type);
    // "选择终端类型": the chooser again; the registries and the parameter catalogue are built
    // anew whether it is confirmed or not.
    void BtnSelectClick();
    // The hot keys F1 to F9 (Qt key codes).
    void FormKeyDown(int key);
    // "版本信息".
    void BtnAboutClick();
    // "退出": closes the window, which saves and ends the program.
    void BtnExitClick();
    // "关闭串口" / "打开串口" (also F5): toggles the serial port by the SerialOpen flag alone.
    void N2Click();

    // "升级后台": the update server's address, then the self-update started.
    void miUpdateProClick();
    // Every ten minutes: the self-update, unless a file is being received.
    void tmrupdatefilesTimer();
    // The cyclic clock query: AFN 0CH F2 to its terminal; a frame that did not go stops the
    // timer, a web-service call that failed when it ended too, and the notice says why once,
    // whether the clock-query window exists or not. The window, while it exists, shows the
    // counters or says why it stopped.
    void tmrQueryF1Timer();
    // The clock query's run, for the clock-query window, open or opened again: the requests
    // sent and the answers of its terminal received, counted whether a window exists or not,
    // and why it stopped on its own (empty while it runs, after "停止" and before a first run).
    struct TQueryF1Run {
        int Sent = 0;
        int Received = 0;
        QString Stopped;
    };
    TQueryF1Run QueryF1Last;
    // The terminal the cyclic clock query is for, taken by "开始" (a timer switched on
    // otherwise takes the selected one at its first tick): every tick goes to it, whatever is
    // selected meanwhile, and only its answers are counted. When it leaves the list the
    // cycle stops, and the clock-query window and the notice say why.
    void TakeQueryF1Target();
    // "停止": what the cycle still has queued does not go.
    void StopQueryF1ByOperator();
    const TSendTarget& QueryF1Target() const { return queryF1Target_; }
    TSelfUpdate& SelfUpdate() { return *selfUpdate_; }

    // The FTP service terminals fetch upgrades from ([FTPServer] of Config.INI); the FTP
    // upgrade form starts and stops it. Start: false when the port could not be opened.
    bool StartFtpService();
    void StopFtpService();
    // A user logged in: the computer's name + "登录" in the downlink pane.
    void IdFTPServer1AfterUserLogin();
    TFtpServer* IdFTPServer1;

    // The menu profiles of the terminal types (2 to 6 change nothing).
    void ApplyMenuProfile0();
    void ApplyMenuProfile1();
    void ApplyMenuProfile2() {}
    void ApplyMenuProfile3() {}
    void ApplyMenuProfile4() {}
    void ApplyMenuProfile5() {}
    void ApplyMenuProfile6() {}

    // The menu item (or the action of a menu or group) with this object name; nullptr when
    // there is none.
    QAction* MenuItem(const QString& name) const;
    // Runs the handler of the item, as a click does (nothing when it has none).
    void MenuClick(const std::string& name);
    // Enables the items that have a handler now (after more handlers were registered).
    void RefreshMenuHandlers();

    // The text sinks every registry and data unit writes through.
    void OutputMessage(const std::string& text, uint8_t level);
    void OutputMessage2(const std::string& text, uint8_t level);
    TPaneLogs& PaneLogs() { return *logs_; }
    void FlushLogs(int keep) { logs_->FlushLogs(keep); }
    // "清空信息": both panes emptied.
    void BtnClearClick();
    void cbLogDownClick();
    void cbLogUpClick();
    void TimerLogTimer();

    static bool CheckFrame(const uint8_t* data, int len) { return ::CheckFrame(data, len); }
    static uint8_t FrameChecksum(const uint8_t* data, int n) { return ::FrameChecksum(data, n); }
    static bool ReadIpEdit(QLineEdit* edit, uint8_t* ip) { return ::ReadIpEdit(edit, ip); }

    // The channels: serial component, front-end client, server socket, web service.
    TChannels& Channels() { return FChannels; }
    TCOMMER& FCommer();
    // The serial component's receive event (the receive path's).
    void SerialDataReceived(TCOMMER* Sender, const uint8_t* Buffer, uint16_t Length);

    // The send engine, the front-end processor messages, the reply dispatch and the receive
    // path the window owns.
    TSendEngine& SendEngine() { return FSend; }
    TFrontProc& FrontProc() { return FFront; }
    TReplyDispatch& ReplyDispatch() { return FReplyDispatch; }
    TReceivePath& ReceivePath() { return FReceivePath; }
    TConsole& Console() { return FConsole; }

    // The send operations (the engine's).
    bool SendFrame(TSendFrameStream& Stream, uint8_t AFN, uint16_t Fn, uint16_t Pn) {
        return FSend.SendFrame(Stream, AFN, Fn, Pn);
    }
    bool SendFrameDA(TSendFrameStream& Stream, uint8_t AFN, uint16_t Fn, uint8_t DA1, uint8_t DA2) {
        return FSend.SendFrameDA(Stream, AFN, Fn, DA1, DA2);
    }
    bool SendAnswerFrame(TSendFrameStream& Stream, uint8_t AFN, uint16_t Fn, uint16_t Pn, uint8_t SEQ,
                         const TFrameSender& To) {
        return FSend.SendAnswerFrame(Stream, AFN, Fn, Pn, SEQ, To);
    }
    bool SendDownloadFrame(TSendFrameStream& Stream, uint8_t AFN, uint16_t Fn, uint16_t Pn) {
        return FSend.SendDownloadFrame(Stream, AFN, Fn, Pn);
    }
    void SendStream(TSendFrameStream& Stream) { FSend.SendStream(Stream); }
    bool SendRequest(uint8_t AFN, uint16_t Fn, uint16_t Pn) { return FSend.SendRequest(AFN, Fn, Pn); }
    bool QueryFn(uint8_t AFN, uint16_t Fn, uint8_t PnKind) { return FSend.QueryFn(AFN, Fn, PnKind); }
    bool QueryHistory(uint8_t AFN, uint16_t Fn, uint8_t TagKind, uint8_t PnKind) {
        return FSend.QueryHistory(AFN, Fn, TagKind, PnKind);
    }
    void QueryCurve(uint8_t AFN, uint16_t Fn, uint8_t PnKind) { FSend.QueryCurve(AFN, Fn, PnKind); }
    // The time-tag wait box, modal until the awaited reply's tag is checked (or cancelled).
    void showwaitdate() { FReplyDispatch.showwaitdate(this); }
    void SendAnswer(uint8_t AFN, uint16_t Fn, uint8_t PnKind, uint8_t SEQ, const TFrameSender& To) {
        FSend.SendAnswer(AFN, Fn, PnKind, SEQ, To);
    }
    void CheckFrontLink() { FSend.CheckFrontLink(); }
    bool CheckTermSelected() { return FSend.CheckTermSelected(); }
    void F41Click() { FSend.F41Click(); }
    void SendTermArchive(uint8_t SeqLo, uint8_t SeqHi) { FFront.SendTermArchive(SeqLo, SeqHi); }
    void RefMenuClick() { FFront.RefMenuClick(); }

    // The receive operations (the receive path's and the dispatch's).
    void ParseInBuf(const uint8_t* Buf, int Len, TermConnId Socket) { FReceivePath.ParseInBuf(Buf, Len, Socket); }
    void ParseInBuf2(const uint8_t* Buf, int Len, TermConnId Socket) { FReceivePath.ParseInBuf2(Buf, Len, Socket); }
    bool dealRcvObj(TBasciFrameStream& Frame, TermConnId Socket, int& DataLen, int Index) {
        return FReplyDispatch.dealRcvObj(Frame, Socket, DataLen, Index);
    }
    void MarkTerminalOnline(const std::string& Address, TermConnId Socket) {
        FReceivePath.MarkTerminalOnline(Address, Socket);
    }

    // The terminal list of the current type, and its widget.
    TTermList& TermList() { return FTermList; }
    TTermListView* LVTermList;
    QWidget* pnlTermList;

    // Status-bar panels 0 (channel), 1 (password), 2, 3.
    void SetStatusText(int panel, const std::string& text);
    std::string StatusText(int panel) const;

    // The registries, built again at every type choice: take them from here each time.
    std::unique_ptr<TClassManager09> FManager09;
    std::unique_ptr<TClassManager0A> FManager0A;
    std::unique_ptr<TClassManager0C> FManager0C;
    std::unique_ptr<TClassManager0D> FManager0D;
    std::unique_ptr<TClassManager0E> FManager0E;
    std::unique_ptr<TClassManager0AA> FManager0AA;
    std::unique_ptr<TClassManager05> FManager05;
    std::unique_ptr<TClassManager06> FManager06;
    std::unique_ptr<TClassManager0F> FManager0F;
    std::unique_ptr<TClassManager10> FManager10;
    // Counts the builds of the registries (one per FormShow or type choice).
    int RegistryBuilds() const { return registryBuilds_; }

    // Application.Terminate: ends the message loop. Tests replace it.
    static std::function<void()> ApplicationTerminate;

    // The downlink and uplink panes; windows add plain lines with Add (in the pane's current
    // colour) and read them through the pane (its widget is Edit(), object name as the pane's).
    TPane* RichEdit1;
    TPane* RichEdit2;
    QCheckBox* cbLogDown;
    QCheckBox* cbLogUp;
    QRadioButton* RadioButtonYS;
    QRadioButton* RadioButtonJG;
    QRadioButton* RadioButtonNR;
    QCheckBox* CheckBox1;
    QCheckBox* cbAutoTerAddr;
    QCheckBox* CbCheckDate;
    QCheckBox* CBNonCheck;
    QCheckBox* chk1;
    QTimer* TimerLog;
    QTimer* tmrupdatefiles;
    QTimer* tmrQueryF1;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TSendTarget queryF1Target_;
    TCommandWatch queryF1Watch_;  // sends the cycle's frames, ends it when it stops on its own
    TReplySubscription queryF1Replies_;  // the answers of the cycle's terminal, counted
    void BuildMenus();
    void BuildHotKeys();
    // The cyclic clock query ends on its own (the end of queryF1Watch_, which tells the
    // notice): the timer off, why kept for a window opened later, and its window, while it
    // exists, says why.
    void StopQueryF1(const QString& why);
    // The counters into the clock-query window, if one exists.
    void ShowQueryF1Counters();
    void WireConsole();
    // The ten registries (those built so far) and the AFN 04H catalogue, built anew.
    void CreateRegistries();
    void ApplyMenuProfile(int type);
    void RunMenuRow(const TMenuRow& row);

    std::unique_ptr<TPaneLogs> logs_;
    TSelfUpdate* selfUpdate_;
    // Channels, terminal list, send engine, front-end messages, dispatch and receive path.
    TConsole FConsole;
    TChannels& FChannels = FConsole.Channels;
    TTermList& FTermList = FConsole.Terms;
    TSendEngine& FSend = FConsole.Send;
    TFrontProc& FFront = FConsole.Front;
    TReplyDispatch& FReplyDispatch = FConsole.Dispatch;
    TReceivePath& FReceivePath = FConsole.Receive;
    std::map<QString, QAction*> menuItems_;
    std::vector<QLabel*> statusPanels_;
    bool shown_ = false;
    // Settings values refused and not shown yet: those read together are told in one box.
    QStringList refusedSettings_;
    std::atomic<bool> closed_ = false;  // the reporter of failed writes reads it on any thread
    bool listLoaded_ = false;
    int registryBuilds_ = 0;
};

// The one main window of the process; null before it is created and after it is freed.
extern QPointer<TMainForm> MainForm;
