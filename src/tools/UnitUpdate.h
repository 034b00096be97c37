#pragma once
// "终端升级程序": upgrades many terminals at once. In server mode terminals connect to the
// console's own server and each connection gets a worker thread; in front-end mode the
// terminals of the address lists are reached through the front-end processor. One row per
// terminal with its mark and progress; the upgrade file is held in memory and served to the
// workers segment by segment; at most Max_Task upgrades run at once, started by hand or by the
// task timer; daily CSV logs go to "Log" beside the program.
#include <QDialog>
#include <QIcon>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Dialogs.h"
#include "tools/Upgrade/UpdatePara.h"
#include "tools/Upgrade/UpgradeLink.h"

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QTextEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

class TfrmUpdate : public QDialog, public TUpgradeWindow {
    Q_OBJECT
public:
    enum class TMark { New, Ready, Starting, Upgrading, Paused, Done, Failed };
    enum TColumn { colMark, colTime, colAddr, colState, colElapsed, colIp, colPort, colVendor, colModel, colVersion };

    explicit TfrmUpdate(QWidget* owner = nullptr);
    ~TfrmUpdate() override;

    // Settings and file (the settings dialogs use these).
    TxSocketPara UpdatePara;
    TxUpdateFile& File() { return file_.File(); }
    void LoadUpdatePara();
    void SaveUpdatePara(const TxSocketPara& Para);
    void LoadUpdateInfo();
    void SaveUpdateInfo();
    // Loads the upgrade file of the record; a message when it cannot.
    bool LoadUpgradeFile();
    bool StartServer();
    void StopServer();
    bool ServerActive() const;
    quint16 ServerPort() const;
    bool FrontEndMode() const;
    void SetFrontEndMode(bool On);

    // Commands.
    void rzbbtnMoveToUpDataClick();
    void btuPauseClick();
    void btuDeleteClick();
    void TermResetClick();
    void CancelUpdateClick();
    void ClientUpdateExecute();
    void AutoUpdateExecute();
    void AddUpdateTermClick();
    void N15Click();
    void N4Click();
    void RzToolButton2Click();
    void Clear_LogClick();
    void Timer_UpdateTimeTimer();
    void Timer_TasksTimer();

    // Front-end rows.
    void AddFrontEndRows(const std::string& List);
    void DropFrontEndRows(const std::string& List);
    void StartFrontEndWorker(const std::string& AddressText, QTreeWidgetItem* Row);

    // What the workers hand over (window's thread).
    void AddServerRow(TUpgradeLink& Worker) override;
    void RemoveServerRow(TUpgradeLink& Worker) override;
    void UpdateFrontEndRow(TUpgradeLink* Worker, const std::string& AddressText) override;
    bool ShowWorkerState(TUpgradeLink& Worker, const TxSession& Session, TUpgradeState State) override;
    bool ShowSegmentProgress(TUpgradeLink& Worker, int Segment) override;
    bool ShowResendProgress(TUpgradeLink& Worker, int Position, int MissingCount) override;
    void ShowTaskFailed(TUpgradeLink& Worker) override;
    std::vector<uint8_t> BuildStartRecord() override;
    std::vector<uint8_t> ReadUpgradeSegment(int Index, bool& Last) override;
    std::vector<uint8_t> BuildSwitchParams() override;
    void LogSwitchDone(TUpgradeLink& Worker) override;
    void AddLogLine(const std::string& Text) override;
    void WorkerGone(TUpgradeLink& Worker) override;

    // The rows and counters, for the settings dialogs and tests.
    int RunningCount() const { return running_; }
    int ConnectionCount() const { return connections_; }
    static TMark Mark(const QTreeWidgetItem& Row);
    static TUpgradeLink* RowWorker(const QTreeWidgetItem& Row);
    QTreeWidgetItem* RowOf(const TUpgradeLink& Worker) const;
    QTreeWidgetItem* RowOf(const std::string& AddressText) const;
    size_t WorkerCount() const { return hub_ ? hub_->Count() : 0; }
    std::vector<const TUpgradeLink*> Workers() const { return hub_ ? hub_->Workers() : std::vector<const TUpgradeLink*>{}; }
    // Called with the running count whenever it changes (tests watch the task limit).
    std::function<void(int)> OnRunningCount;

    QTreeWidget* rlvWaitTerm;
    QTextEdit* rzredtLog;
    QCheckBox* CbLog;
    QCheckBox* cbVelmar;
    QLabel* rzgstSession;
    QLabel* rzgstSocket;
    QLabel* rzgstFileInfo;
    QPushButton* btuPause;
    QAction* ClientUpdate;
    QAction* AutoUpdate;
    QAction* AddUpdateTerm;
    QTimer* Timer_UpdateTime;
    QTimer* Timer_Tasks;

    // The five daily logs.
    static constexpr const char* kLogKinds[5] = {"ok_CHECK_", "ok_Upload_", "ok_success_", "ok_KICKBACK_",
                                                 "state_CHECK_"};
    // The daily log of the errors a row shows (a terminal's deny), made by its first line.
    static constexpr const char* kErrorLog = "err_Upload_";
    static std::string LogFileName(const std::string& Prefix);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void ClientUpdateToggled();
    void FormShow();
    void Shutdown();
    void SetMark(QTreeWidgetItem& Row, TMark M);
    // The state cell; WholeAsTip: the text is its tooltip too (an error wider than the column).
    void SetState(QTreeWidgetItem& Row, const QString& Text, bool WholeAsTip = false);
    void SetRowWorker(QTreeWidgetItem& Row, TUpgradeLink* Worker);
    void DeleteRow(QTreeWidgetItem* Row);
    // The settings new server workers copy.
    void PublishWorkerSettings();
    void SetRunning(int Count);
    void SetConnections(int Count);
    void WriteLog(const std::string& Prefix, const std::string& Line);
    void LogPane(const std::string& Text);
    std::vector<QTreeWidgetItem*> Selected() const;
    // A worker's command serves the hand-over it waits on, which may delete rows: a row taken
    // before a command is checked with this before it is used again.
    bool StillSelected(QTreeWidgetItem* Row) const;
    QTreeWidgetItem* NewRow();
    TUpgradeSettings WorkerSettings() const;
    static TUpgradeFrameSettings ConsoleFrameSettings();
    std::string IniName() const;
    void ShowFileInfo();

    TLockedUpgradeFile file_;
    std::unique_ptr<TUpgradeHub> hub_;
    std::unique_ptr<TUpgradeServer> server_;  // goes before the hub it feeds
    // The row of each worker that has one (a thousand rows are looked up many times a second).
    std::unordered_map<const TUpgradeLink*, QTreeWidgetItem*> rowOf_;
    std::array<QIcon, 7> markIcons_;
    int running_ = 0;
    int connections_ = 0;
    bool shutDown_ = false;
    // Closing the window shuts the console down for good: no connection is taken and every
    // worker and timer stops; the next choice of the menu makes a new console.
    TOnClose closed_{*this, [this] { Shutdown(); }};
};

extern QPointer<TfrmUpdate> frmUpdate;

// What the console takes from the main console (set where the form is registered).
struct TUpdateConsoleLinks {
    // The password mode and bytes of the main console's frame settings.
    std::function<TUpgradeFrameSettings()> FrameSettings;
    // The front-end processor's host and port of the main console's settings.
    std::function<std::pair<std::string, int>()> FrontEnd;
};
// The links, made on first use: the registration sets them while the program's files are
// initialised, in an order C++ leaves open.
TUpdateConsoleLinks& UpdateConsoleLinks();

// Texts of the console.
namespace UpdateTexts {
inline constexpr const char* kNoFile = "没有升级文件！";
inline constexpr const char* kTasksFull = "升级任务已满！请稍再试！";
}  // namespace UpdateTexts
