/*
 * Shows the terminals being upgraded as rows of a list and starts, pauses, resets and cancels
 * their upgrades through workers, one TUpgradeLink per connection. Workers either come from the
 * listening server or, in front-end mode, are made here for a listed address; their reports reach
 * the hand-over methods, which find the row through rowOf_. A row's mark goes from New to Ready,
 * Starting, Upgrading and then Done or Failed, and the commands decide by it. Rows marked
 * Starting, Upgrading or Paused hold a task slot counted in running_, which is compared with
 * MaxTask before a start. The upgrade file is shared under file_'s lock.
 */
#include "tools/UnitUpdate.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QNetworkInterface>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/Format.h"
#include "platform/Dialogs.h"
#include "platform/FormBuilder.h"
#include "platform/Guarded.h"
#include "platform/ProgramDir.h"
#include "platform/UiPrompt.h"
#include "tools/Upgrade/FilePropForm.h"
#include "tools/Upgrade/SetTaskForm.h"
#include "tools/Upgrade/SysParaForm.h"

QPointer<TfrmUpdate> frmUpdate;

// A function-local static is built on first use, so code that fills in the links may run in any
// order, even during static initialisation. An entry may be empty; the users below test it before
// calling.
TUpdateConsoleLinks& UpdateConsoleLinks() {
    static TUpdateConsoleLinks links;
    return links;
}

namespace {

// Both values are stored on the colMark cell of a row: the mark as a number and the worker's
// pointer as an integer. Mark and RowWorker read them back.
constexpr int kMarkRole = Qt::UserRole;
constexpr int kWorkerRole = Qt::UserRole + 1;
const QString kNone = QStringLiteral("--");
const QString kTitle = QStringLiteral("系统提示");

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }
QString NowText() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }

// A text field of the worker record, up to its first zero byte: GBK, as every text of a frame,
// shown as the program shows text.
template <size_t N>
std::string FieldText(const std::array<char, N>& a) {
    // A field filled to its last byte has no zero, so n stops at N and the whole array is taken.
    // The length goes with the view, and nothing past the array is read.
    size_t n = 0;
    while (n < N && a[n] != '\0') ++n;
    return GbkToUtf8(std::string_view(a.data(), n));
}

// The file's version as its start record carries it, and so as a terminal it upgraded reports
// it: the whole version (a longer one is never loaded), read as FieldText reads a report.
std::string SentVersion(const TxUpdateFile& f) { return f.Loaded() ? f.Image.Version.Utf8() : f.FileVer; }

const char* MarkName(TfrmUpdate::TMark m) {
    switch (m) {
        case TfrmUpdate::TMark::New: return "新";
        case TfrmUpdate::TMark::Ready: return "就绪";
        case TfrmUpdate::TMark::Starting: return "开始";
        case TfrmUpdate::TMark::Upgrading: return "升级中";
        case TfrmUpdate::TMark::Paused: return "暂停";
        case TfrmUpdate::TMark::Done: return "完成";
        case TfrmUpdate::TMark::Failed: return "失败";
    }
    return "";
}

QStyle::StandardPixmap MarkPicture(TfrmUpdate::TMark m) {
    switch (m) {
        case TfrmUpdate::TMark::New: return QStyle::SP_FileIcon;
        case TfrmUpdate::TMark::Ready: return QStyle::SP_DialogYesButton;
        case TfrmUpdate::TMark::Starting: return QStyle::SP_MediaPlay;
        case TfrmUpdate::TMark::Upgrading: return QStyle::SP_ArrowUp;
        case TfrmUpdate::TMark::Paused: return QStyle::SP_MediaPause;
        case TfrmUpdate::TMark::Done: return QStyle::SP_DialogApplyButton;
        case TfrmUpdate::TMark::Failed: return QStyle::SP_MessageBoxCritical;
    }
    return QStyle::SP_FileIcon;
}
}  // namespace

// ---- creation -------------------------------------------------------------------------------

TfrmUpdate::TfrmUpdate(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TfrmUpdate"));
    setWindowTitle(QStringLiteral("终端升级程序"));
    auto* layout = new QVBoxLayout(this);

    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    QMenu* sys = bar->addMenu(QStringLiteral("系统"));
    // The returned action lets the caller make it checkable or keep it. The slot copies fn,
    // because it runs long after this constructor has returned, and goes through guarded so that
    // an exception does not pass into Qt.
    const auto action = [this](QMenu* menu, const char* name, const QString& caption, void (TfrmUpdate::*fn)()) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, guarded([this, fn] { (this->*fn)(); }));
        return a;
    };
    ClientUpdate = action(sys, "ClientUpdate", QStringLiteral("通过前置机升级"), &TfrmUpdate::ClientUpdateToggled);
    ClientUpdate->setCheckable(true);
    AddUpdateTerm = action(sys, "AddUpdateTerm", QStringLiteral("添加升级终端"), &TfrmUpdate::AddUpdateTermClick);
    AutoUpdate = action(sys, "AutoUpdate", QStringLiteral("升级任务自动管理"), &TfrmUpdate::SaveUpdateInfo);
    AutoUpdate->setCheckable(true);
    action(sys, "N15", QStringLiteral("升级文件管理"), &TfrmUpdate::N15Click);
    action(sys, "N4", QStringLiteral("系统参数"), &TfrmUpdate::N4Click);
    QAction* help = bar->addAction(QStringLiteral("帮 助"));
    help->setObjectName(QStringLiteral("RzToolButton2"));
    connect(help, &QAction::triggered, this, guarded([this] { RzToolButton2Click(); }));

    auto* buttons = new QHBoxLayout;
    const auto button = [this, buttons](const char* name, const QString& caption, void (TfrmUpdate::*fn)()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, guarded([this, fn] { (this->*fn)(); }));
        buttons->addWidget(b);
        return b;
    };
    button("rzbbtnMoveToUpData", QStringLiteral("开始升级"), &TfrmUpdate::rzbbtnMoveToUpDataClick);
    btuPause = button("btuPause", QStringLiteral("暂停升级"), &TfrmUpdate::btuPauseClick);
    button("btuDelete", QStringLiteral("删除终端"), &TfrmUpdate::btuDeleteClick);
    button("TermReset", QStringLiteral("复位终端"), &TfrmUpdate::TermResetClick);
    button("CancelUpdate", QStringLiteral("取消升级"), &TfrmUpdate::CancelUpdateClick);
    CbLog = new QCheckBox(QStringLiteral("日志"), this);
    CbLog->setObjectName(QStringLiteral("CbLog"));
    CbLog->setChecked(true);
    buttons->addWidget(CbLog);
    cbVelmar = new QCheckBox(QStringLiteral("省级前置机"), this);
    cbVelmar->setObjectName(QStringLiteral("cbVelmar"));
    buttons->addWidget(cbVelmar);
    buttons->addStretch();
    layout->addLayout(buttons);

    rlvWaitTerm = new QTreeWidget(this);
    rlvWaitTerm->setObjectName(QStringLiteral("rlvWaitTerm"));
    rlvWaitTerm->setRootIsDecorated(false);
    rlvWaitTerm->setSelectionMode(QAbstractItemView::ExtendedSelection);
    rlvWaitTerm->setHeaderLabels({QString(), QStringLiteral("连接时间"), QStringLiteral("终端地址"),
                                  QStringLiteral("升级状态"), QStringLiteral("升级用时"), QStringLiteral("连接IP"),
                                  QStringLiteral("连接端口"), QStringLiteral("厂商编号"), QStringLiteral("终端型号"),
                                  QStringLiteral("版本号")});
    const int widths[] = {20, 132, 90, 80, 60, 110, 60, 60, 60, 50};
    for (int i = 0; i < 10; ++i) rlvWaitTerm->setColumnWidth(i, widths[i]);
    FitColumnsToTitles(*rlvWaitTerm);
    // The icon follows changes of the selection, not of the mark: a row paused while it stays
    // selected keeps the old icon until the selection changes.
    connect(rlvWaitTerm, &QTreeWidget::itemSelectionChanged, this, guarded([this] {
                // The pause button offers to resume while the selected row is paused.
                const auto rows = Selected();
                const bool paused = rows.size() == 1 && Mark(*rows.front()) == TMark::Paused;
                btuPause->setIcon(style()->standardIcon(paused ? QStyle::SP_MediaPlay : QStyle::SP_MediaPause));
            }));
    layout->addWidget(rlvWaitTerm, 3);

    rzredtLog = new QTextEdit(this);
    rzredtLog->setObjectName(QStringLiteral("rzredtLog"));
    rzredtLog->setReadOnly(true);
    rzredtLog->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* clear = new QAction(QStringLiteral("清  除"), rzredtLog);
    clear->setObjectName(QStringLiteral("Clear_Log"));
    connect(clear, &QAction::triggered, this, guarded([this] { Clear_LogClick(); }));
    rzredtLog->addAction(clear);
    layout->addWidget(rzredtLog, 1);

    auto* status = new QStatusBar(this);
    rzgstSession = new QLabel(status);
    rzgstSession->setObjectName(QStringLiteral("rzgstSession"));
    rzgstSocket = new QLabel(status);
    rzgstSocket->setObjectName(QStringLiteral("rzgstSocket"));
    rzgstFileInfo = new QLabel(status);
    rzgstFileInfo->setObjectName(QStringLiteral("rzgstFileInfo"));
    status->addWidget(rzgstSession);
    status->addWidget(rzgstSocket);
    status->addWidget(rzgstFileInfo, 1);
    layout->addWidget(status);

    Timer_UpdateTime = new QTimer(this);
    Timer_UpdateTime->setObjectName(QStringLiteral("Timer_UpdateTime"));
    Timer_UpdateTime->setInterval(1000);
    connect(Timer_UpdateTime, &QTimer::timeout, this, guarded([this] { Timer_UpdateTimeTimer(); }));
    Timer_Tasks = new QTimer(this);
    Timer_Tasks->setObjectName(QStringLiteral("Timer_Tasks"));
    Timer_Tasks->setInterval(30000);
    connect(Timer_Tasks, &QTimer::timeout, this, guarded([this] { Timer_TasksTimer(); }));

    // The hub comes first because the server is built on a reference to it. Both must exist before
    // the settings are loaded below, since loading publishes them to the server.
    hub_ = std::make_unique<TUpgradeHub>(*this);
    server_ = std::make_unique<TUpgradeServer>(*hub_);

    // FormCreate.
    SetConnections(0);
    rzgstSocket->setText(QStringLiteral("Socket服务：停止"));
    if (QFileInfo::exists(Q(IniName()))) {
        LoadUpdatePara();
        LoadUpdateInfo();
    }
    // setChecked does not emit triggered, so restoring the two options here neither saves them
    // again nor runs ClientUpdateToggled. The mode is therefore put into effect by hand just
    // below: rows for the listed addresses, or the server.
    ClientUpdate->setChecked(File().ClientUpdate);
    AutoUpdate->setChecked(File().AutoUpdate);
    if (FrontEndMode())
        AddFrontEndRows(UpdatePara.JoinedAddrList());
    else
        StartServer();
    AddUpdateTerm->setEnabled(FrontEndMode());
    Timer_UpdateTime->start();
    Timer_Tasks->start();
}

TfrmUpdate::~TfrmUpdate() { Shutdown(); }

std::string TfrmUpdate::IniName() const { return ProgramFile("Config.INI"); }

// May be called more than once; the flag makes later calls return at once. It is set before
// anything is stopped, because WorkerGone reads it to leave marks and counts alone, and the timer
// handlers read it so as not to start their timers again.
void TfrmUpdate::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    Timer_UpdateTime->stop();
    Timer_Tasks->stop();
    // No connection is taken any more, then every worker is stopped.
    if (server_) server_->Close();
    // Every worker is stopped; their hand-overs are refused until the last has ended.
    hub_->Close();
}

void TfrmUpdate::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // FormShow throws when the log folder can't be made. The guard catches that here, as an
    // exception must not travel through Qt's event delivery.
    RunGuarded([this] { FormShow(); });
}

// ---- settings -------------------------------------------------------------------------------

void TfrmUpdate::LoadUpdatePara() {
    UpdatePara = ::LoadUpdatePara(IniName());
    PublishWorkerSettings();
}
void TfrmUpdate::SaveUpdatePara(const TxSocketPara& Para) {
    // UpdatePara takes what the save returns rather than Para itself. If the save raises, the
    // assignment is not reached, and the console goes on with the settings it had.
    UpdatePara = ::SaveUpdatePara(IniName(), Para);
    PublishWorkerSettings();
}

void TfrmUpdate::PublishWorkerSettings() {
    // Gives the server the current settings. Front-end workers don't pass through here:
    // StartFrontEndWorker reads the same two sets when it makes one.
    if (server_) server_->SetWorkerSettings(WorkerSettings(), ConsoleFrameSettings());
}
void TfrmUpdate::LoadUpdateInfo() {
    std::lock_guard<std::mutex> g(file_.Lock());
    ::LoadUpdateInfo(IniName(), File());
}
void TfrmUpdate::SaveUpdateInfo() {
    // The menu's check marks hold the current options, so they are copied into the file record
    // before it is written. The "升级任务自动管理" action uses this method as its slot, which saves a
    // change at once.
    File().AutoUpdate = AutoUpdate->isChecked();
    File().ClientUpdate = ClientUpdate->isChecked();
    ::SaveUpdateInfo(IniName(), File());
}

bool TfrmUpdate::LoadUpgradeFile() {
    std::string message;
    bool ok;
    {
        // The lock ends with this block, before the message box. The box runs a message loop, and
        // a hand-over such as BuildStartRecord arriving in it takes the same non-recursive mutex.
        std::lock_guard<std::mutex> g(file_.Lock());
        ok = ::LoadUpgradeFile(File(), message);
    }
    if (!ok) {
        // No file is shown that is not loaded.
        rzgstFileInfo->clear();
        Prompt().Error(Q(message), kTitle);
        return false;
    }
    ShowFileInfo();
    return true;
}

void TfrmUpdate::ShowFileInfo() {
    const TxUpdateFile& f = File();
    rzgstFileInfo->setText(Q("Name: " + f.Image.FileName.Utf8() + "  Ver: " + f.FileVer + "  Size: " +
                             std::to_string(f.Image.FileSize) + "  Block: " + std::to_string(f.BlockSize)));
}

TUpgradeSettings TfrmUpdate::WorkerSettings() const {
    return {UpdatePara.TermHBDelay, UpdatePara.CollDataDelay, UpdatePara.LoginDelay, UpdatePara.CheckoutPacks};
}

TUpgradeFrameSettings TfrmUpdate::ConsoleFrameSettings() {
    const TUpdateConsoleLinks& links = UpdateConsoleLinks();
    // Without a link from the console the frame settings are the default ones.
    return links.FrameSettings ? links.FrameSettings() : TUpgradeFrameSettings{};
}

bool TfrmUpdate::StartServer() {
    // Published before listening, so that the settings are in place when the first connection is
    // taken.
    PublishWorkerSettings();
    if (!server_->Listen(QHostAddress::Any, static_cast<quint16>(UpdatePara.SrvPort))) {
        rzgstSocket->setText(QStringLiteral("Socket服务：停止"));
        rzgstSocket->setToolTip(QString());
        return false;
    }
    // The port shown is the one the server reports, not the configured number. The tooltip adds
    // the machine's IPv4 addresses a terminal could be pointed at; the loopback address is of no
    // use to one and is left out.
    const QString port = QString::number(server_->Port());
    rzgstSocket->setText(QStringLiteral("Socket服务[Port:") + port + QStringLiteral("]：启动"));
    QString hint = QStringLiteral("IP:\n");
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && a.toString() != QStringLiteral("127.0.0.1"))
            hint += a.toString() + QLatin1Char('\n');
    hint += QStringLiteral("--------------\nPort:") + port;
    rzgstSocket->setToolTip(hint);
    return true;
}

void TfrmUpdate::StopServer() {
    server_->Close();
    rzgstSocket->setText(QStringLiteral("Socket服务：停止"));
}

bool TfrmUpdate::ServerActive() const { return server_->IsListening(); }
quint16 TfrmUpdate::ServerPort() const { return server_->Port(); }
bool TfrmUpdate::FrontEndMode() const { return ClientUpdate->isChecked(); }

void TfrmUpdate::SetFrontEndMode(bool On) {
    // The action is triggered rather than merely checked, because the slot behind it also switches
    // the server and the rows. Triggering flips the check mark, so it must be skipped when the
    // mode is already the wanted one.
    if (FrontEndMode() != On) ClientUpdateExecute();
}

// ---- logs -----------------------------------------------------------------------------------

std::string TfrmUpdate::LogFileName(const std::string& Prefix) {
    // The date is read at each call, so a line written after midnight goes to the new day's file.
    // The prefix "ok_CHECK_" gives a name of that prefix, eight date digits and ".CSV" in the Log
    // folder.
    return ProgramFile("Log/" + Prefix + S(QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))) + ".CSV");
}

void TfrmUpdate::FormShow() {
    const QString folder = Q(ProgramFile("Log"));
    if (!QDir().mkpath(folder)) throw std::runtime_error("Cannot create " + ProgramDir() + "Log");
    for (const char* kind : kLogKinds) {
        const std::string name = LogFileName(kind);
        // The existence test is what keeps earlier lines: opening a stream this way truncates a
        // file that is already there.
        if (!QFileInfo::exists(Q(name))) std::ofstream(name, std::ios::binary);
    }
}

void TfrmUpdate::WriteLog(const std::string& Prefix, const std::string& Line) {
    if (!CbLog->isChecked()) return;
    const std::string name = LogFileName(Prefix);
    // Opened and closed for each line, so no handle is kept between lines. Append mode also
    // creates the file, which is needed for kinds FormShow did not prepare and for the first line
    // of a new day.
    std::FILE* f = std::fopen(name.c_str(), "ab");
    bool ok = f != nullptr;
    if (f) {
        ok = std::fputs((Line + "\r\n").c_str(), f) >= 0;
        // The call stands to the left of "&& ok" on purpose: flush and close run even after a
        // failed write, and the file is closed in every case, while one failure is enough to leave
        // ok false.
        ok = std::fflush(f) == 0 && ok;
        ok = std::fclose(f) == 0 && ok;
    }
    // A log that cannot be written never stops an upgrade.
    if (!ok) LogPane(S(NowText()) + " 写日志文件失败: " + name);
}

void TfrmUpdate::LogPane(const std::string& Text) { rzredtLog->append(Q(Text)); }
void TfrmUpdate::AddLogLine(const std::string& Text) { LogPane(Text); }
void TfrmUpdate::Clear_LogClick() { rzredtLog->clear(); }

// ---- rows -----------------------------------------------------------------------------------

TfrmUpdate::TMark TfrmUpdate::Mark(const QTreeWidgetItem& Row) {
    return static_cast<TMark>(Row.data(colMark, kMarkRole).toInt());
}

TUpgradeLink* TfrmUpdate::RowWorker(const QTreeWidgetItem& Row) {
    // The row does not own the worker. The stored integer is 0 for a row without one, which reads
    // back as null; SetRowWorker has to clear it before the worker is destroyed.
    return reinterpret_cast<TUpgradeLink*>(Row.data(colMark, kWorkerRole).value<quintptr>());
}

void TfrmUpdate::SetMark(QTreeWidgetItem& Row, TMark M) {
    // Progress comes many times a second from many workers: the row changes only when its
    // mark does.
    const QVariant old = Row.data(colMark, kMarkRole);
    // The validity test matters for a new row: missing data reads as 0, and a mark numbered 0
    // would be taken for unchanged and left without icon and tooltip.
    if (old.isValid() && old.toInt() == static_cast<int>(M)) return;
    Row.setData(colMark, kMarkRole, static_cast<int>(M));
    QIcon& icon = markIcons_[static_cast<size_t>(M)];
    // Each picture is made on first use and kept, since the same seven icons serve all rows.
    if (icon.isNull()) icon = style()->standardIcon(MarkPicture(M));
    Row.setIcon(colMark, icon);
    Row.setToolTip(colMark, QString::fromUtf8(MarkName(M)));
}

void TfrmUpdate::SetState(QTreeWidgetItem& Row, const QString& Text, bool WholeAsTip) {
    Row.setText(colState, Text);
    const QString tip = WholeAsTip ? Text : QString();
    // A short state clears the tooltip of an earlier long message, which would otherwise stay on
    // the cell.
    if (Row.toolTip(colState) != tip) Row.setToolTip(colState, tip);
}

// Keeps both directions in step: the pointer stored in the row and the entry in rowOf_. Changing
// either one elsewhere would let a report reach the wrong row or a deleted one.
void TfrmUpdate::SetRowWorker(QTreeWidgetItem& Row, TUpgradeLink* Worker) {
    if (TUpgradeLink* old = RowWorker(Row)) {
        const auto it = rowOf_.find(old);
        // The entry is removed just when it still points to this row. If a worker was bound to row
        // A and then to row B, rowOf_ names B, and clearing A afterwards must not make B
        // unreachable.
        if (it != rowOf_.end() && it->second == &Row) rowOf_.erase(it);
    }
    Row.setData(colMark, kWorkerRole, QVariant::fromValue(reinterpret_cast<quintptr>(Worker)));
    if (Worker) rowOf_[Worker] = &Row;
}

void TfrmUpdate::DeleteRow(QTreeWidgetItem* Row) {
    // Unbound first, or rowOf_ would keep a pointer to freed memory. Deleting the item also takes
    // it out of the tree.
    SetRowWorker(*Row, nullptr);
    delete Row;
}

QTreeWidgetItem* TfrmUpdate::RowOf(const TUpgradeLink& Worker) const {
    // Null is a normal answer: the operator may have deleted the row while its worker still runs.
    // The hand-overs then have nothing to show and return.
    const auto it = rowOf_.find(&Worker);
    return it == rowOf_.end() ? nullptr : it->second;
}

QTreeWidgetItem* TfrmUpdate::RowOf(const std::string& AddressText) const {
    const QString text = Q(AddressText);
    for (int i = 0; i < rlvWaitTerm->topLevelItemCount(); ++i)
        if (rlvWaitTerm->topLevelItem(i)->text(colAddr) == text) return rlvWaitTerm->topLevelItem(i);
    return nullptr;
}

bool TfrmUpdate::StillSelected(QTreeWidgetItem* Row) const {
    // Compared as a pointer before it is read: the row may have been deleted meanwhile.
    return rlvWaitTerm->indexOfTopLevelItem(Row) >= 0 && Row->isSelected();
}

// The pointers are in list order and hold until rows can change. After a message box or a worker
// command they must be checked again, with StillSelected or RowOf.
std::vector<QTreeWidgetItem*> TfrmUpdate::Selected() const {
    std::vector<QTreeWidgetItem*> rows;
    for (int i = 0; i < rlvWaitTerm->topLevelItemCount(); ++i)
        if (rlvWaitTerm->topLevelItem(i)->isSelected()) rows.push_back(rlvWaitTerm->topLevelItem(i));
    return rows;
}

QTreeWidgetItem* TfrmUpdate::NewRow() {
    auto* row = new QTreeWidgetItem(rlvWaitTerm);
    // The placeholder is more than decoration: Timer_TasksTimer takes it in the version column to
    // mean that the terminal has not yet reported a version.
    for (int c = colTime; c <= colVersion; ++c) row->setText(c, kNone);
    row->setText(colTime, NowText());
    SetRowWorker(*row, nullptr);
    SetMark(*row, TMark::New);
    return row;
}

// One slot belongs to each task marked Starting, Upgrading or Paused. Code that moves a row out of
// these marks, or deletes it, gives the slot back exactly once by testing the mark before changing
// it. The count never goes below zero, and the callback is told at every call, changed or not.
void TfrmUpdate::SetRunning(int Count) {
    running_ = std::max(0, Count);
    if (OnRunningCount) OnRunningCount(running_);
}

void TfrmUpdate::SetConnections(int Count) {
    connections_ = std::max(0, Count);
    rzgstSession->setText(QStringLiteral("终端总连接数(台)：") + QString::number(connections_));
}

// ---- hand-overs -----------------------------------------------------------------------------

void TfrmUpdate::AddServerRow(TUpgradeLink& Worker) {
    // The worker's thread has started: it is counted here, on the window's thread.
    SetConnections(connections_ + 1);
    // The address column still holds the placeholder; the first state report fills it in.
    QTreeWidgetItem* row = NewRow();
    SetRowWorker(*row, &Worker);
    row->setText(colIp, Q(Worker.PeerIp()));
    row->setText(colPort, QString::number(Worker.PeerPort()));
}

// The connection is counted down even when the row is gone, because AddServerRow counted it
// regardless of what the operator did since. The slot is given back only if the row is still
// there; btuDeleteClick has already freed that of a deleted one.
void TfrmUpdate::RemoveServerRow(TUpgradeLink& Worker) {
    if (QTreeWidgetItem* row = RowOf(Worker)) {
        const TMark m = Mark(*row);
        if (m == TMark::Starting || m == TMark::Upgrading || m == TMark::Paused) SetRunning(running_ - 1);
        DeleteRow(row);
    }
    SetConnections(connections_ - 1);
}

void TfrmUpdate::UpdateFrontEndRow(TUpgradeLink* Worker, const std::string& AddressText) {
    // An address not yet listed gets a fresh row and nothing more. For a listed one a null Worker
    // changes nothing, so an address given twice still has one row, and a known terminal keeps its
    // mark and values.
    QTreeWidgetItem* row = RowOf(AddressText);
    if (!row) {
        row = NewRow();
        row->setText(colAddr, Q(AddressText));
        return;
    }
    if (Worker) {
        SetRowWorker(*row, Worker);
        row->setText(colIp, Q(Worker->PeerIp()));
        row->setText(colPort, QString::number(Worker->PeerPort()));
    }
}

void TfrmUpdate::WorkerGone(TUpgradeLink& Worker) {
    // Front-end rows stay with their last values.
    if (QTreeWidgetItem* row = RowOf(Worker)) {
        // The binding is cut even during shutdown, because the worker is about to go and its
        // pointer must not stay in the row. Marks and slots are left alone then. Done and Failed
        // rows keep their marks otherwise.
        SetRowWorker(*row, nullptr);
        if (shutDown_) return;
        switch (Mark(*row)) {
            case TMark::Ready:  // never started: it can be started again
                SetMark(*row, TMark::New);
                break;
            case TMark::Starting:
            case TMark::Upgrading:
            case TMark::Paused:  // the task ended with its connection: its slot is free
                SetRunning(running_ - 1);
                SetMark(*row, TMark::Failed);
                break;
            default:
                break;
        }
    }
}

bool TfrmUpdate::ShowWorkerState(TUpgradeLink& Worker, const TxSession& Session, TUpgradeState State) {
    const std::string address = Session.AddressText();
    const QString addr = Q(address);
    if (Worker.Kind() == TUpgradeLink::TKind::Server) {
        // A second connection of a terminal replaces the first.
        for (int i = 0; i < rlvWaitTerm->topLevelItemCount(); ++i) {
            QTreeWidgetItem* other = rlvWaitTerm->topLevelItem(i);
            TUpgradeLink* w = RowWorker(*other);
            if (other->text(colAddr) == addr && w && w != &Worker) w->Stop();
        }
    }
    QTreeWidgetItem* row = RowOf(Worker);
    if (!row) return false;
    row->setText(colTime, NowText());
    // An empty message is an ordinary report. With a message the row becomes Failed but no slot is
    // given back here: ShowTaskFailed does that, and it counts only while it still finds a mark
    // that holds a slot.
    if (Session.Message.empty()) {
        row->setText(colAddr, addr);
        SetState(*row, kNone);
    } else {
        // The column keeps its width: the whole text is the cell's tooltip and a line of the day log.
        SetState(*row, Q(Session.Message), true);
        WriteLog(kErrorLog, "终端地址" + S(row->text(colAddr)) + ",时间" + S(NowText()) + "," + Session.Message);
        SetMark(*row, TMark::Failed);
    }
    const std::string version = FieldText(Session.SoftVersion);
    row->setText(colVendor, Q(FieldText(Session.VendorCode)));
    row->setText(colModel, Q(FieldText(Session.DeviceNo)));
    row->setText(colVersion, Q(version));
    const std::string fileVer = SentVersion(File());
    if (!version.empty() && version != fileVer) {
        // StartUpgrade stands last because it acts: it is tried once the option, the mark and a
        // free slot allow it. Front-end rows are set to Ready before their worker is made, so
        // their first report can start the upgrade. Workers of the server are started by
        // Timer_TasksTimer instead.
        if (AutoUpdate->isChecked() && Mark(*row) == TMark::Ready && running_ < UpdatePara.MaxTask &&
            Worker.Kind() == TUpgradeLink::TKind::FrontEnd && Worker.StartUpgrade()) {
            SetMark(*row, TMark::Starting);
            SetRunning(running_ + 1);
        }
    } else if (!version.empty() && File().TurnAfter) {
        const std::string rowAddr = S(row->text(colAddr));
        // The pane says what became of the switch: it went, or why not (the settings' refusal,
        // told once in the notice by the switch's own bytes, or a worker that is not idle).
        std::string outcome = "切换主站地址未下发：终端不在空闲状态";
        // Here the terminal already reports the file's version and the file asks for the address
        // switch afterwards. The outcome set above stands for a terminal that is not idle, and
        // also for a start refused although the settings are in order.
        if (State == TUpgradeState::Idle) {
            WriteLog("state_CHECK_", "终端地址" + rowAddr + ",时间" + S(NowText()) + ",厂商编号" +
                                         S(row->text(colVendor)) + ",终端型号" + S(row->text(colModel)) +
                                         ",版本号" + S(row->text(colVersion)));
            if (Worker.StartAddressSwitch()) {
                outcome = "下发切换主站地址命令";
            } else if (const std::string refused = SwitchRefusal(UpdatePara); !refused.empty()) {
                outcome = "切换主站地址未下发：" + refused;
            }
        }
        LogPane(S(NowText()) + ">>[" + rowAddr + "]" + outcome);
    }
    // True is returned just for the report that turns New into Ready; later reports of the same
    // row return false. This comes after the automatic start above, so a row that was New cannot
    // be started by the same report.
    if (Mark(*row) == TMark::New) {
        SetMark(*row, TMark::Ready);
        LogPane(S(NowText()) + ">>更新数据：[" + S(row->text(colAddr)) + "]");
        return true;
    }
    return false;
}

bool TfrmUpdate::ShowSegmentProgress(TUpgradeLink& Worker, int Segment) {
    QTreeWidgetItem* row = RowOf(Worker);
    if (!row) return false;
    // A positive number is a segment on its way: 3 of 120 shows "3/120". Going from Starting to
    // Upgrading leaves the count alone, as both marks hold the same slot. Zero or less means the
    // upgrade is complete.
    if (Segment > 0) {
        SetMark(*row, TMark::Upgrading);
        SetState(*row, QString::number(Segment) + QLatin1Char('/') + QString::number(File().Image.SegmentCount));
        return true;
    }
    const std::string addr = S(row->text(colAddr));
    const std::string now = S(NowText());
    WriteLog("ok_Upload_", "终端地址" + addr + ",升级完成时间" + now + ",补招率0.00%,共用时" +
                               S(row->text(colElapsed)) + ",登陆0次");
    WriteLog("ok_success_", "终端地址" + addr + ",时间" + now + ",已经升级成功,当前版本号为" + File().FileVer);
    // Done is set and the slot freed together. When the connection closes later, RemoveServerRow
    // or WorkerGone finds Done and does not free it a second time.
    SetMark(*row, TMark::Done);
    SetState(*row, QStringLiteral("升级完成"));
    SetRunning(running_ - 1);
    return false;
}

bool TfrmUpdate::ShowResendProgress(TUpgradeLink& Worker, int Position, int MissingCount) {
    QTreeWidgetItem* row = RowOf(Worker);
    // When as many segments are missing as the file has, this is not taken as a resend: with 120
    // segments and 120 missing the row is left as it is and the answer is false.
    if (!row || MissingCount >= File().Image.SegmentCount) return false;
    SetMark(*row, TMark::Upgrading);
    // Position 2 of 5 missing segments shows "R: 2/5"; position 5 of 5 shows the completion text.
    SetState(*row, Position == MissingCount
                               ? QStringLiteral("补包完成")
                               : QStringLiteral("R: ") + QString::number(Position) + QLatin1Char('/') +
                                     QString::number(MissingCount));
    return true;
}

void TfrmUpdate::ShowTaskFailed(TUpgradeLink& Worker) {
    // The terminal refused the upgrade: its slot is free again; the deny message marks the row.
    QTreeWidgetItem* row = RowOf(Worker);
    if (!row) return;
    // The mark is tested so that a task already ended, for instance by CancelUpdateClick, does not
    // give its slot back twice.
    const TMark m = Mark(*row);
    if (m == TMark::Starting || m == TMark::Upgrading || m == TMark::Paused) {
        SetRunning(running_ - 1);
        SetMark(*row, TMark::Failed);
    }
}

std::vector<uint8_t> TfrmUpdate::BuildStartRecord() {
    // The record is built under the same lock N15Click holds while it replaces the file's
    // properties, so it can't mix old and new ones.
    std::lock_guard<std::mutex> g(file_.Lock());
    return File().Image.BuildStartRecord();
}

std::vector<uint8_t> TfrmUpdate::ReadUpgradeSegment(int Index, bool& Last) {
    return file_.ReadUpgradeSegment(Index, Last);
}

std::vector<uint8_t> TfrmUpdate::BuildSwitchParams() { return SwitchParamsToSend(UpdatePara); }

void TfrmUpdate::LogSwitchDone(TUpgradeLink& Worker) {
    QTreeWidgetItem* row = RowOf(Worker);
    if (!row) return;
    // Makes the row current, which also selects it, so the operator sees which terminal has
    // switched.
    rlvWaitTerm->setCurrentItem(row);
    const std::string addr = S(row->text(colAddr));
    WriteLog("ok_KICKBACK_", "终端地址" + addr + ",切换时间" + S(NowText()) + ",切换主站" + UpdatePara.FMIP + ":" +
                                 std::to_string(UpdatePara.FMPort));
    LogPane(S(NowText()) + ">>[" + addr + "]断开与主站的连接!");
}

// ---- commands -------------------------------------------------------------------------------

void TfrmUpdate::rzbbtnMoveToUpDataClick() {
    const auto rows = Selected();
    if (rows.empty()) {
        Prompt().Warning(QStringLiteral("请选择需要升级的终端！"), kTitle);
        return;
    }
    // The file and the free slots are checked after the question has been answered, because the
    // box runs a message loop and both may change while it is open.
    if (Prompt().Question(QStringLiteral("确认要升级吗？"), kTitle) != UiPrompt::Answer::Yes) return;
    if (!File().Loaded()) {
        Prompt().Warning(QString::fromUtf8(UpdateTexts::kNoFile), kTitle);
        return;
    }
    if (running_ >= UpdatePara.MaxTask) {
        Prompt().Warning(QString::fromUtf8(UpdateTexts::kTasksFull), kTitle);
        return;
    }
    // Rows are taken by address: a row may go while a message box runs.
    std::vector<QString> addresses;
    std::vector<TUpgradeLink*> workers;
    for (QTreeWidgetItem* row : rows) workers.push_back(RowWorker(*row));
    for (size_t i = 0; i < rows.size(); ++i) {
        QTreeWidgetItem* row = rows[i];
        // Rows that went, or were deselected, since the list was taken are passed over without
        // being read.
        if (!StillSelected(row)) continue;
        const TMark m = Mark(*row);
        const std::string checkLine =
            "终端地址" + S(row->text(colAddr)) + ",升级开始时间" + S(NowText()) + ",版本" + File().FileVer;
        if (!FrontEndMode()) {
            TUpgradeLink* w = workers[i];
            // With the server the worker exists already, and the row must have reported or failed
            // before. The slot is taken after StartUpgrade has agreed, so a refused start costs
            // none.
            if (w && (m == TMark::Ready || m == TMark::Failed) && w->StartUpgrade()) {
                WriteLog("ok_CHECK_", checkLine);
                // Looked up again because the row may have gone while the command was being
                // handled; the old pointer is not used after it.
                row = RowOf(*w);
                if (!row) continue;
                SetMark(*row, TMark::Starting);
                SetRunning(running_ + 1);
            }
        } else if (m == TMark::New || m == TMark::Failed) {
            WriteLog("ok_CHECK_", checkLine);
            // Ready must be set before the worker exists, since ShowWorkerState starts Ready rows
            // alone. No slot is taken here; that happens there, when the start is accepted.
            SetMark(*row, TMark::Ready);
            StartFrontEndWorker(S(row->text(colAddr)), row);
        }
        // Tested after each row. With MaxTask 2, nothing running and five connected, ready rows
        // selected, two are started, the message appears and the other three keep their marks.
        if (running_ >= UpdatePara.MaxTask) {
            Prompt().Warning(QString::fromUtf8(UpdateTexts::kTasksFull), kTitle);
            return;
        }
    }
}

void TfrmUpdate::btuPauseClick() {
    const auto rows = Selected();
    if (rows.empty()) {
        Prompt().Warning(QStringLiteral("请选择需要暂停的终端！"), kTitle);
        return;
    }
    for (QTreeWidgetItem* row : rows) {
        if (!StillSelected(row)) continue;
        TUpgradeLink* w = RowWorker(*row);
        if (!w) continue;
        const TMark m = Mark(*row);
        // One button serves both ways: Upgrading is paused, Paused goes on, and rows with other
        // marks are passed over. A paused task keeps its slot, so the count is not touched.
        if (m != TMark::Upgrading && m != TMark::Paused) continue;
        w->PauseWorker(m == TMark::Upgrading);
        // A task that ended while its command waited keeps the mark it ended with.
        QTreeWidgetItem* still = RowOf(*w);
        if (still && Mark(*still) == m) SetMark(*still, m == TMark::Upgrading ? TMark::Paused : TMark::Upgrading);
    }
}

void TfrmUpdate::btuDeleteClick() {
    const auto rows = Selected();
    if (rows.empty()) {
        Prompt().Warning(QStringLiteral("请选择需要删除的终端！"), kTitle);
        return;
    }
    for (QTreeWidgetItem* row : rows) {
        TUpgradeLink* w = RowWorker(*row);
        const TMark m = Mark(*row);
        // An upgrading worker is not told to stop; its row alone goes, and its later reports find
        // no row. The pointer and the mark are read first because DeleteRow destroys both.
        if (w && m != TMark::Upgrading) w->Stop();
        // The slot of a deleted task is free again (its worker finds no row when it ends).
        if (m == TMark::Starting || m == TMark::Upgrading || m == TMark::Paused) SetRunning(running_ - 1);
        DeleteRow(row);
    }
}

void TfrmUpdate::TermResetClick() {
    const auto rows = Selected();
    if (rows.empty()) {
        Prompt().Warning(QStringLiteral("请选择需要复位的终端！"), kTitle);
        return;
    }
    if (Prompt().Question(QStringLiteral("确认要复位终端吗？"), kTitle) != UiPrompt::Answer::Yes) return;
    // The selection is read afresh: rows may have gone while the question was open, which makes
    // the earlier list good for nothing but the test for an empty selection. Upgrading terminals
    // are not reset.
    for (QTreeWidgetItem* row : Selected()) {
        if (!StillSelected(row)) continue;
        TUpgradeLink* w = RowWorker(*row);
        if (w && Mark(*row) != TMark::Upgrading) w->RequestReset();
    }
}

void TfrmUpdate::CancelUpdateClick() {
    const auto rows = Selected();
    if (rows.empty()) {
        Prompt().Warning(QStringLiteral("请选择需要取消的终端！"), kTitle);
        return;
    }
    for (QTreeWidgetItem* row : rows) {
        if (!StillSelected(row)) continue;
        const TMark m = Mark(*row);
        if (m == TMark::Failed) continue;
        // A paused task holds its slot too.
        if (m == TMark::Upgrading || m == TMark::Starting || m == TMark::Paused) SetRunning(running_ - 1);
        // The mark becomes Failed before the worker is told, so whatever the cancel brings back, a
        // refusal or a closed connection, finds no slot left to free.
        SetMark(*row, TMark::Failed);
        SetState(*row, kNone);
        row->setText(colElapsed, kNone);
        if (TUpgradeLink* w = RowWorker(*row)) w->SendCancel();
    }
}

void TfrmUpdate::ClientUpdateExecute() { ClientUpdate->trigger(); }

void TfrmUpdate::ClientUpdateToggled() {
    // Qt has already flipped the check mark when this slot runs, so FrontEndMode answers with the
    // new mode.
    AddUpdateTerm->setEnabled(FrontEndMode());
    SaveUpdateInfo();
    if (FrontEndMode()) {
        StopServer();
    } else {
        // Runs from the end because deleting a row moves the later ones up; a forward loop would
        // skip the row after each deleted one. Front-end rows have no meaning for the server,
        // which makes its own as terminals connect.
        for (int i = rlvWaitTerm->topLevelItemCount() - 1; i >= 0; --i) {
            QTreeWidgetItem* row = rlvWaitTerm->topLevelItem(i);
            if (TUpgradeLink* w = RowWorker(*row)) w->Stop();
            DeleteRow(row);
        }
        StartServer();
    }
}

void TfrmUpdate::AutoUpdateExecute() { AutoUpdate->trigger(); }

void TfrmUpdate::AddUpdateTermClick() {
    // The address-list dialog edits UpdatePara's lists and saves them.
    {
        Tfrm_SetTask dialog(*this, this);
        Dialogs::exec(dialog);
    }
    // New addresses are added first and those no longer listed dropped afterwards. Rows in both
    // lists are never rebuilt, so they keep their marks, values and workers.
    const std::string list = UpdatePara.JoinedAddrList();
    AddFrontEndRows(list);
    DropFrontEndRows(list);
}

void TfrmUpdate::N15Click() {
    Tfrm_FileProp dialog(File(), UpdatePara, this);
    if (Dialogs::exec(dialog) == QDialog::Accepted) {
        // The dialog's properties; the console's actions; the image follows below.
        TxUpdateFile taken = std::move(dialog.Props);
        // The check marks in the menu decide the two options, not the copies that went through the
        // dialog.
        taken.AutoUpdate = AutoUpdate->isChecked();
        taken.ClientUpdate = ClientUpdate->isChecked();
        // Config.INI first: a save that is refused or fails raises here, and the console keeps
        // the file it has, as Config.INI does.
        ::SaveUpdateInfo(IniName(), taken);
        {
            std::lock_guard<std::mutex> g(file_.Lock());
            // The loaded image moves into the new properties, so the record stays whole until
            // LoadUpgradeFile runs just below. The lock covers both moves, and a reader that takes
            // it sees the state before or after, not between.
            taken.Image = std::move(File().Image);
            File() = std::move(taken);
        }
        LoadUpgradeFile();
        return;
    }
    // A cancel reloads the file with the properties it has.
    LoadUpgradeFile();
    SaveUpdateInfo();
}

void TfrmUpdate::N4Click() {
    Tfrm_SysPara dialog(*this, this);
    Dialogs::exec(dialog);
}

void TfrmUpdate::RzToolButton2Click() {
    Prompt().Information(QStringLiteral("一、请认真检查升级文件路径！\r\r二、请认真检查升级文件版本号！\r\r"
                                        "三、请认真检查升级文件类型！\r\r四、请认真检查系统参数内容！"),
                         QStringLiteral("提示信息"));
}

void TfrmUpdate::AddFrontEndRows(const std::string& List) {
    // Each address must be closed by a comma: "11,22," gives 11 and 22, while "11,22" gives 11
    // alone, since text after the last comma is not read. An empty list adds nothing.
    size_t start = 0;
    for (size_t comma = List.find(','); comma != std::string::npos; comma = List.find(',', start)) {
        UpdateFrontEndRow(nullptr, List.substr(start, comma - start));
        start = comma + 1;
    }
}

void TfrmUpdate::DropFrontEndRows(const std::string& List) {
    // Split by the same rule as in AddFrontEndRows, so both agree on what is listed.
    std::vector<std::string> listed;
    size_t start = 0;
    for (size_t comma = List.find(','); comma != std::string::npos; comma = List.find(',', start)) {
        listed.push_back(List.substr(start, comma - start));
        start = comma + 1;
    }
    for (int i = rlvWaitTerm->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* row = rlvWaitTerm->topLevelItem(i);
        if (std::find(listed.begin(), listed.end(), S(row->text(colAddr))) != listed.end()) continue;
        // A row with a worker is not deleted here: the worker is told to stop, and its end is
        // handled by WorkerGone. Going from the end keeps the remaining indexes right when a row
        // is deleted.
        if (TUpgradeLink* w = RowWorker(*row))
            w->Stop();
        else
            DeleteRow(row);
    }
}

void TfrmUpdate::StartFrontEndWorker(const std::string& AddressText, QTreeWidgetItem* Row) {
    const TUpdateConsoleLinks& links = UpdateConsoleLinks();
    // Without a link from the console the front-end processor is looked for on this machine.
    const auto [host, port] = links.FrontEnd ? links.FrontEnd() : std::pair<std::string, int>{"127.0.0.1", 8602};
    // The hub becomes the owner of the worker and gives back a plain pointer. Binding it to the
    // row is what lets RowOf find the row for its reports; a null pointer leaves the row without a
    // worker.
    TUpgradeLink* w = hub_->Adopt(std::make_unique<TClientThread>(*hub_, WorkerSettings(), ConsoleFrameSettings(), host,
                                                                   port, AddressText, cbVelmar->isChecked()));
    if (Row && w) SetRowWorker(*Row, w);
}

// ---- timers ---------------------------------------------------------------------------------

void TfrmUpdate::Timer_UpdateTimeTimer() {
    // Stopped for the time of the pass, so the next second is counted from its end and ticks don't
    // pile up behind a long list.
    Timer_UpdateTime->stop();
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < rlvWaitTerm->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = rlvWaitTerm->topLevelItem(i);
        if (Mark(*row) != TMark::Upgrading) continue;
        // The time column, set by the last state report, is the starting point, so the text must
        // keep the format NowText writes; otherwise the placeholder is shown. 3725 seconds give
        // "01:02:05". A paused row keeps its last figure, and once resumed the pause is included.
        const QDateTime since = QDateTime::fromString(row->text(colTime), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        row->setText(colElapsed, since.isValid()
                                     ? QTime(0, 0).addSecs(static_cast<int>(since.secsTo(now))).toString(
                                           QStringLiteral("hh:mm:ss"))
                                     : kNone);
    }
    if (!shutDown_) Timer_UpdateTime->start();
}

void TfrmUpdate::Timer_TasksTimer() {
    // Nothing is started until the list has at least MaxTask rows, nor while the slots are full.
    // These returns come before the timer is stopped, so it goes on ticking.
    if (!AutoUpdate->isChecked() || rlvWaitTerm->topLevelItemCount() < UpdatePara.MaxTask ||
        running_ >= UpdatePara.MaxTask)
        return;
    Timer_Tasks->stop();
    const QString fileVer = Q(SentVersion(File()));
    // In front-end mode the loop ends at once, as ShowWorkerState starts those rows from their
    // reports.
    for (int i = 0; i < rlvWaitTerm->topLevelItemCount() && !FrontEndMode(); ++i) {
        QTreeWidgetItem* row = rlvWaitTerm->topLevelItem(i);
        const QString ver = row->text(colVersion);
        TUpgradeLink* w = RowWorker(*row);
        // Passes over rows without a worker, without a reported version, already at the file's
        // version or not Ready.
        if (!w || ver.isEmpty() || ver == kNone || ver == fileVer || Mark(*row) != TMark::Ready) continue;
        if (w->StartUpgrade()) {
            if (QTreeWidgetItem* still = RowOf(*w)) {
                SetMark(*still, TMark::Starting);
                SetRunning(running_ + 1);
            }
        }
        // One attempt per tick, whether the worker agreed or not. With MaxTask 5 and three
        // running, filling both free slots takes at least two ticks, 30 seconds apart.
        break;
    }
    if (!shutDown_) Timer_Tasks->start();
}
