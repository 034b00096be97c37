#include "console/UnitMain.h"

#include <algorithm>
#include <map>
#include <set>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QTcpSocket>
#include <QProcess>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "PubDef/AFN05/TClassManager05.h"
#include "PubDef/AFN06/TClassManager06.h"
#include "PubDef/AFN09/TClassManager09.h"
#include "PubDef/AFN0A/TClassManager0A.h"
#include "PubDef/AFN0C/PubClsMgr0C.h"
#include "PubDef/AFN0D/PubClsMgr0D.h"
#include "PubDef/AFN0E/PubClsMgr0E.h"
#include "PubDef/AFN0F/TClassManager0F.h"
#include "PubDef/AFN10/TClassManager10.h"
#include "PubDef/Common/Globals.h"
#include "console/Channels.h"
#include "console/MenuTable.h"
#include "console/SelfUpdate.h"
#include "console/TermList.h"
#include "console/TermType.h"
#include "console/ToolOpeners.h"
#include "platform/ActionName.h"
#include "platform/Dialogs.h"
#include "platform/FtpServer.h"
#include "platform/Guarded.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "platform/SettingValues.h"
#include "platform/UiPrompt.h"
#include "platform/WaitLoop.h"

QPointer<TMainForm> MainForm;

std::function<void()> TMainForm::ApplicationTerminate = [] { QCoreApplication::quit(); };

QString MainCaption() {
    return QStringLiteral("Termbench (Q/GDW 376-2013) V%1 通用版").arg(QString::fromStdString(ProjectVersion));
}

namespace {
// A pane with its "记录日志" box above it.
QWidget* PanePanel(QPlainTextEdit* pane, QCheckBox* logBox) {
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(logBox);
    layout->addLayout(top);
    layout->addWidget(pane);
    return panel;
}

// The settings files left alone (no text, or text in two encodings), named in the status bar
// for as long as they are: nothing changed in them is saved. A change the operator makes to one
// is said in a box once the command is over, one box a file however often the command saved
// it; a handler's (a login's new entry) only by the status bar, so logins raise no box each.
class TIniFilesStatus : public QLabel {
public:
    TIniFilesStatus() {
        setObjectName(QStringLiteral("IniFilesStatus"));
        setStyleSheet(QStringLiteral("color: red"));
        hide();
    }
    // Problem None: taken again.
    void SetLeftAlone(const std::string& file, IniFile::TProblem problem) {
        if (problem == IniFile::TProblem::None)
            files_.erase(file);
        else
            files_[file] = problem;
        QStringList names, why;
        for (const auto& [f, p] : files_) {
            names << QFileInfo(QString::fromStdString(f)).fileName();
            why << QString::fromStdString(IniFile::ReportText(f, p));
        }
        setText(names.join(QStringLiteral("、")) + QStringLiteral(" 未被使用，修改不会保存"));
        setToolTip(why.join(QLatin1Char('\n')));
        setVisible(!files_.empty());
    }
    // On the window's thread.
    void TellUnsaved(const std::string& file, IniFile::TProblem problem) {
        if (!boxDue_.insert(file).second) return;
        QMetaObject::invokeMethod(
            this,
            [this, file, problem] {
                boxDue_.erase(file);
                Prompt().Warning(QString::fromStdString(IniFile::UnsavedText(file, problem)));
            },
            Qt::QueuedConnection);
    }

private:
    std::map<std::string, IniFile::TProblem> files_;
    std::set<std::string> boxDue_;
};

template <class T>
T* Named(T* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The system commands this window carries itself; the command units add theirs to the same
// dispatch table.
void RegisterMainMenuHandlers() {
    TMenuHandlers& h = MenuHandlers();
    h.SetByName("BtnServer", [](TMainForm& f, const TMenuRow&) { f.Channels().BtnServerClick(); });
    h.SetByName("BtnConfig", [](TMainForm& f, const TMenuRow&) { f.BtnConfigClick(); });
    h.SetByName("BtnClear", [](TMainForm& f, const TMenuRow&) { f.BtnClearClick(); });
    h.SetByName("N2", [](TMainForm& f, const TMenuRow&) { f.N2Click(); });
    h.SetByName("BtnSelect", [](TMainForm& f, const TMenuRow&) { f.BtnSelectClick(); });
    h.SetByName("MnIVersion", [](TMainForm& f, const TMenuRow&) { f.BtnAboutClick(); });
    h.SetByName("BtnExit", [](TMainForm& f, const TMenuRow&) { f.BtnExitClick(); });
    h.SetByName("F41", [](TMainForm& f, const TMenuRow&) { f.F41Click(); });
    h.SetByName("miUpdatePro", [](TMainForm& f, const TMenuRow&) { f.miUpdateProClick(); });
    RegisterToolOpeners(h);
}
}  // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent), FConsole(FConfig, *this, this) {
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(MainCaption());
    resize(1024, 700);

    // Panes.
    auto* downEdit = Named(new QPlainTextEdit, "RichEdit1");
    downEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* upEdit = Named(new QPlainTextEdit, "RichEdit2");
    cbLogDown = Named(new QCheckBox(QStringLiteral("记录日志")), "cbLogDown");
    cbLogUp = Named(new QCheckBox(QStringLiteral("记录日志")), "cbLogUp");
    logs_ = std::make_unique<TPaneLogs>(downEdit, upEdit);
    RichEdit1 = &logs_->Down();
    RichEdit2 = &logs_->Up();
    // The version line, until the first send clears the pane.
    RichEdit1->Add(MainCaption().toStdString());

    // Uplink view and receive options.
    RadioButtonYS = Named(new QRadioButton(QStringLiteral("原始报文")), "RadioButtonYS");
    RadioButtonJG = Named(new QRadioButton(QStringLiteral("结构解析")), "RadioButtonJG");
    RadioButtonNR = Named(new QRadioButton(QStringLiteral("内容解析")), "RadioButtonNR");
    CheckBox1 = Named(new QCheckBox(QStringLiteral("屏蔽其它终端报文")), "CheckBox1");
    cbAutoTerAddr = Named(new QCheckBox(QStringLiteral("固定选择终端地址")), "cbAutoTerAddr");
    CbCheckDate = Named(new QCheckBox(QStringLiteral("检查数据时标")), "CbCheckDate");
    CBNonCheck = Named(new QCheckBox(QStringLiteral("不检验数据合法性")), "CBNonCheck");
    chk1 = Named(new QCheckBox(QStringLiteral("不校验MSA")), "chk1");
    auto* options = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{RadioButtonYS, RadioButtonJG, RadioButtonNR, CheckBox1,
                                                      cbAutoTerAddr, CbCheckDate, CBNonCheck, chk1})
        options->addWidget(w);
    options->addStretch();

    auto* paneSplitter = Named(new QSplitter(Qt::Vertical), "PaneSplitter");
    paneSplitter->addWidget(PanePanel(downEdit, cbLogDown));
    paneSplitter->addWidget(PanePanel(upEdit, cbLogUp));
    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addLayout(options);
    rightLayout->addWidget(paneSplitter, 1);

    // Terminal list, shown once a channel is opened.
    pnlTermList = Named(new QWidget, "pnlTermList");
    auto* listLayout = new QVBoxLayout(pnlTermList);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(new QLabel(QStringLiteral("终端列表")));
    LVTermList = new TTermListView(FTermList, pnlTermList);
    listLayout->addWidget(LVTermList, 1);
    pnlTermList->hide();

    auto* mainSplitter = Named(new QSplitter(Qt::Horizontal), "MainSplitter");
    mainSplitter->addWidget(pnlTermList);
    mainSplitter->addWidget(right);
    mainSplitter->setStretchFactor(1, 1);
    setCentralWidget(mainSplitter);

    // Status bar: channel, password, (unused), self-update.
    for (int width : {450, 350, 0, 50}) {
        auto* panel = new QLabel;
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(statusPanels_.size()));
        panel->setMinimumWidth(width);
        panel->setVisible(width > 0);
        statusBar()->addWidget(panel);
        statusPanels_.push_back(panel);
    }
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    auto* iniStatus = new TIniFilesStatus;
    statusBar()->addPermanentWidget(iniStatus);

    // toggled, not clicked: windows that tick a box from code switch its log on as well.
    connect(cbLogDown, &QCheckBox::toggled, this, guarded([this] { cbLogDownClick(); }));
    connect(cbLogUp, &QCheckBox::toggled, this, guarded([this] { cbLogUpClick(); }));

    TimerLog = Named(new QTimer(this), "TimerLog");
    TimerLog->setInterval(10000);
    connect(TimerLog, &QTimer::timeout, this, guarded([this] { TimerLogTimer(); }));
    TimerLog->start();
    // The self-update check and the cyclic clock query are driven by their own units.
    tmrupdatefiles = Named(new QTimer(this), "tmrupdatefiles");
    tmrupdatefiles->setInterval(600000);
    tmrQueryF1 = Named(new QTimer(this), "tmrQueryF1");
    connect(tmrupdatefiles, &QTimer::timeout, this, guarded([this] { tmrupdatefilesTimer(); }));
    connect(tmrQueryF1, &QTimer::timeout, this, guarded([this] { tmrQueryF1Timer(); }));

    selfUpdate_ = new TSelfUpdate(this);
    selfUpdate_->Downlink = [this](const std::string& text) { OutputMessage(text, 0); };
    selfUpdate_->SetStatusText = [this](int panel, const std::string& text) { SetStatusText(panel, text); };
    selfUpdate_->WriteConfig = [this] { WriteConfig(); };
    selfUpdate_->Restart = [this] {
        const QString program = QString::fromStdString(ProgramFile(selfUpdate_->ProgramFileName));
        close();
        QProcess::startDetached(program, {});
    };
    IdFTPServer1 = new TFtpServer(this);
    IdFTPServer1->AfterUserLogin = [this] { RunGuarded([this] { IdFTPServer1AfterUserLogin(); }); };

    WireConsole();

    RegisterMainMenuHandlers();
    BuildMenus();
    BuildHotKeys();
    // A refusal names the button or pop-up item the operator clicked.
    InstallInputTracker();
    // Where no window manager maximises the window, it still opens wide enough for its menus.
    if (const QScreen* s = screen()) resize(InitialSize(s->availableGeometry().size()));

    MainForm = this;
    // A settings file that cannot be read, or whose write failed, is named once; the message
    // waits for the event loop, since a file may be opened or written inside a handler or on a
    // worker thread. A write that fails while the program closes is named by the closing. A file
    // left alone stays named in the status bar until it is taken again.
    IniFile::SetReporter([this, iniStatus](const std::string& file, IniFile::TProblem problem,
                                           IniFile::TReport report) {
        if (report == IniFile::TReport::Unsaved) {
            if (!closed_ && QThread::currentThread() == thread() && !InHandler()) iniStatus->TellUnsaved(file, problem);
            return;
        }
        if (!IniFile::IsWriteProblem(problem))
            QMetaObject::invokeMethod(
                iniStatus, [iniStatus, file, problem] { iniStatus->SetLeftAlone(file, problem); },
                Qt::QueuedConnection);
        if (report == IniFile::TReport::Taken || (closed_ && IniFile::IsWriteProblem(problem))) return;
        const QString text = QString::fromStdString(IniFile::ReportText(file, problem));
        QMetaObject::invokeMethod(this, [text] { Prompt().Warning(text); }, Qt::QueuedConnection);
    });
    // A value that a frame or a channel would carry and its field cannot hold is told as a
    // file left alone is, once; what runs instead is the key's default. The values one reading
    // refused (the start's) are told in one box, a line each.
    SetRefusedSettingReporter([this](const TRefusedSetting& refused) {
        const QString text = QString::fromStdString(RefusedSettingText(refused));
        QMetaObject::invokeMethod(
            this,
            [this, text] {
                if (refusedSettings_.isEmpty())
                    QMetaObject::invokeMethod(
                        this,
                        [this] {
                            const QString all = refusedSettings_.join(QLatin1Char('\n'));
                            refusedSettings_.clear();
                            Prompt().Warning(all);
                        },
                        Qt::QueuedConnection);
                refusedSettings_ << text;
            },
            Qt::QueuedConnection);
    });
    FormCreate();
}

TMainForm::~TMainForm() {
    IniFile::SetReporter(nullptr);
    SetRefusedSettingReporter(nullptr);
    // The list widget calls into the list, which goes before the children do; the channels
    // (members) go before the widgets their hooks reach.
    delete pnlTermList;
}

void TMainForm::WireConsole() {
    FConsole.Downlink = [this](const std::string& text, uint8_t level) { OutputMessage(text, level); };
    FConsole.Uplink = [this](const std::string& text, uint8_t level) { OutputMessage2(text, level); };

    TChannelHooks& h = FChannels.Hooks;
    h.ClearUplink = [this] { RichEdit2->Clear(); };
    h.ShowTermList = [this] { pnlTermList->show(); };
    h.SetStatusText = [this](int panel, const std::string& text) { SetStatusText(panel, text); };
    h.SetSendInfoVisible = [this](bool visible) { LVTermList->SendInfo->setVisible(visible); };
    h.ShowRefMenu = [this] { LVTermList->RefMenu->setVisible(true); };
    FChannels.Owner = this;

    TSendHooks& s = FSend.Hooks;
    s.ClearDownPane = [this] { RichEdit1->Clear(); };
    s.CheckDateOn = [this] { return CbCheckDate->isChecked(); };
    // The dialogs (InputPn, InputTimeTag, InputCurveTag) are the editors' and are set where
    // they are wired.
    connect(LVTermList->RefMenu, &QAction::triggered, this, guarded([this] { FFront.RefMenuClick(); }));

    TReceivePath& r = FReceivePath;
    r.RadioButtonYS = RadioButtonYS;
    r.RadioButtonJG = RadioButtonJG;
    r.RadioButtonNR = RadioButtonNR;
    r.CBNonCheck = CBNonCheck;
    r.chk1 = chk1;
    r.CheckBox1 = CheckBox1;
    r.cbAutoTerAddr = cbAutoTerAddr;
    r.CbCheckDate = CbCheckDate;
    r.AppendUplink = [this](const std::string& text) { RichEdit2->Add(text); };
    r.FocusTerminal = [this](int item) {
        if (item >= 0 && item < LVTermList->count()) {
            LVTermList->setCurrentRow(item, QItemSelectionModel::NoUpdate);
            LVTermList->setFocus();
        }
    };
}

TCOMMER& TMainForm::FCommer() { return FChannels.FCommer; }

void TMainForm::SerialDataReceived(TCOMMER* Sender, const uint8_t* Buffer, uint16_t Length) {
    FReceivePath.SerialDataReceived(Sender, Buffer, Length);
}

// ---------------------------------------------------------------- menus

QSize TMainForm::InitialSize(const QSize& available) const {
    const int menus = menuBar()->sizeHint().width();
    return {std::max(1024, std::min(menus, available.width())), std::min(700, available.height())};
}

void TMainForm::BuildMenus() {
    std::map<std::string, QMenu*> menus;
    for (const TMenuRow& row : MenuTable()) {
        const QString name = QString::fromStdString(row.Name);
        const QString caption = QString::fromStdString(row.Caption);
        QMenu* parentMenu = row.Parent.empty() ? nullptr : menus.at(row.Parent);
        QAction* action = nullptr;
        if (row.Kind == TMenuKind::Menu) {
            auto* menu = parentMenu ? parentMenu->addMenu(caption) : menuBar()->addMenu(caption);
            menu->setObjectName(name);
            menus[row.Name] = menu;
            action = menu->menuAction();
        } else {
            action = parentMenu ? parentMenu->addAction(caption) : menuBar()->addAction(caption);
            if (!row.Shortcut.empty()) action->setShortcut(QKeySequence(QString::fromStdString(row.Shortcut)));
            const TMenuRow* r = &row;
            connect(action, &QAction::triggered, this, guarded([this, r] { RunMenuRow(*r); }));
        }
        action->setObjectName(name);
        action->setVisible(row.Design);
        menuItems_[name] = action;
    }
    RefreshMenuHandlers();
}

void TMainForm::RefreshMenuHandlers() {
    for (const TMenuRow& row : MenuTable()) {
        if (row.Kind == TMenuKind::Menu) continue;
        // Items whose command is not there yet are shown disabled.
        menuItems_.at(QString::fromStdString(row.Name))
            ->setEnabled(row.Kind == TMenuKind::None || MenuHandlers().Find(row) != nullptr);
    }
}

QAction* TMainForm::MenuItem(const QString& name) const {
    auto it = menuItems_.find(name);
    return it == menuItems_.end() ? nullptr : it->second;
}

void TMainForm::RunMenuRow(const TMenuRow& row) {
    // What the command refuses names it by its caption.
    const TActionScope action(ActionCaption(QString::fromStdString(row.Caption)));
    if (const TMenuHandlers::Handler* h = MenuHandlers().Find(row)) (*h)(*this, row);
}

void TMainForm::MenuClick(const std::string& name) {
    if (const TMenuRow* row = FindMenuRow(name)) RunMenuRow(*row);
}

void TMainForm::ApplyMenuProfile(int type) {
    for (const auto& [name, visible] : MenuProfile(type)) MenuItem(QString::fromStdString(name))->setVisible(visible);
}

void TMainForm::ApplyMenuProfile0() { ApplyMenuProfile(0); }

void TMainForm::ApplyMenuProfile1() { ApplyMenuProfile(1); }

// ---------------------------------------------------------------- hot keys

void TMainForm::BuildHotKeys() {
    for (int key : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F9}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, this, guarded([this, key] { FormKeyDown(key); }));
    }
}

void TMainForm::FormKeyDown(int key) {
    switch (key) {
        case Qt::Key_F1:
            MenuClick("BtnServer");
            break;
        case Qt::Key_F2:
            MenuClick("BtnConfig");
            break;
        case Qt::Key_F3:
            MenuClick("BtnClear");
            break;
        case Qt::Key_F4:
            MenuClick("F41");
            break;  // resend of the last frame
        case Qt::Key_F5:
            N2Click();
            break;
        case Qt::Key_F6:
            MenuClick("N3");
            break;  // automatic calibration
        case Qt::Key_F7:
            MenuClick("N6");
            break;  // manual calibration
        case Qt::Key_F9:
            MenuClick("AFN09F1");
            break;  // AFN 09H F1, Pn kind 0: the terminal version
        default:
            break;
    }
}

void TMainForm::N2Click() {
    TChannels& ch = FChannels;
    QAction* n2 = MenuItem(QStringLiteral("N2"));
    if (ch.SerialOpen == 1) {
        ch.FCommer.ClosePort();
        ch.SerialOpen = 0;
        n2->setText(QStringLiteral("打开串口"));
        OutputMessage("关闭串口成功！！！", 0);
    } else {
        ch.OpenSerial();
        // Set whatever the result: the next toggle closes.
        ch.SerialOpen = 1;
        n2->setText(QStringLiteral("关闭串口"));
    }
}
