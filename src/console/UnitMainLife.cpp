#include "console/UnitMain.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QHostInfo>
#include <QLabel>
#include <QRadioButton>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <memory>

#include "PubDef/AFN05/TClassManager05.h"
#include "PubDef/AFN06/TClassManager06.h"
#include "PubDef/AFN09/TClassManager09.h"
#include "PubDef/AFN0A/TClassManager0A.h"
#include "PubDef/AFN0C/PubACFrmG1.h"
#include "PubDef/AFN0C/PubClsMgr0C.h"
#include "PubDef/AFN0D/PubClsMgr0D.h"
#include "PubDef/AFN0E/PubClsMgr0E.h"
#include "PubDef/AFN0F/TClassManager0F.h"
#include "PubDef/AFN10/TClassManager10.h"
#include "PubDef/Catalog/PubArgConst.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Globals.h"
#include "console/About.h"
#include "console/Channels.h"
#include "console/ConfigForm.h"
#include "console/SelfUpdate.h"
#include "console/TermList.h"
#include "console/TermType.h"
#include "console/ToolOpeners.h"
#include "console/frmServer.h"
#include "platform/Dialogs.h"
#include "platform/FtpServer.h"
#include "platform/Guarded.h"
#include "platform/IniFile.h"
#include "platform/UiPrompt.h"
#include "platform/WaitLoop.h"

// The main window's life (start, terminal type, registries, close), its settings, panes,
// status bar, self-update and FTP service; the window itself is built in UnitMain.cpp.


// ---------------------------------------------------------------- life

void TMainForm::FormCreate() {
    // The send engine (MAC queue, last frame, counters) and the reply dispatch (link fields,
    // reply flags) start from their own initial state.
    ReadConfig();
    // Every key of COMconfig.ini the channel dialog loads, so that a value refused is told now.
    CheckComConfig(*this);
    const TLoadLimits limits = ReadLoadLimits();
    logs_->SetMaxLines(limits.PaneMaxLines);
    FReceivePath.SplitFrameQuietMs = limits.SplitFrameQuietMs;
    logs_->FLogStamp.clear();
    FChannels.OpenChannel();
    RadioButtonNR->setChecked(true);
    MenuItem(QStringLiteral("BtnConfig"))->setVisible(true);
    tmrupdatefiles->start();
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_) return;
    shown_ = true;
    // After the window is up, as the first showing of the form runs.
    QTimer::singleShot(0, this, guarded([this] { FormShow(); }));
}

void TMainForm::FormShow() {
    ReadConfig();
    // The channel dialog, created and never shown, gives the web-service address.
    const TChannels::WebSettings web = FChannels.ReadWebSettings();
    {
        std::unique_ptr<TTermForm> form(new TTermForm(nullptr, windowTitle()));
        TermForm = form.get();
        if (Dialogs::exec(*form) != QDialog::Accepted) {
            form.reset();
            close();
            return;
        }
        FConfig.AddrType = ReadAddrType();
        SelectTermType(static_cast<uint8_t>(form->TermTypeRadio->ItemIndex()));
    }
    CreateRegistries();
    FChannels.SetWebService(web.address);
    FReceivePath.Core.FReplySeen = 0;
    RebuildArgConstList();
}

void TMainForm::SelectTermType(uint8_t Type) {
    FChannels.SvrSocketDeactivate();
    Globals().CurTermType = Type;
    if (Type > 6) return;
    FTermList.LoadTermList(Type);
    listLoaded_ = true;
    switch (Type) {
        case 0:
            ApplyMenuProfile0();
            break;
        case 1:
            ApplyMenuProfile1();
            break;
        case 2:
            ApplyMenuProfile2();
            break;
        case 3:
            ApplyMenuProfile3();
            break;
        case 4:
            ApplyMenuProfile4();
            break;
        case 5:
            ApplyMenuProfile5();
            break;
        default:
            ApplyMenuProfile6();
            break;
    }
    FChannels.SvrSocketReactivate();
    MenuItem(QStringLiteral("S1"))->setVisible(true);
    MenuItem(QStringLiteral("N1"))->setVisible(true);
}

void TMainForm::BtnSelectClick() {
    {
        std::unique_ptr<TTermForm> form(new TTermForm(this, windowTitle()));
        TermForm = form.get();
        if (Dialogs::exec(*form) == QDialog::Accepted) {
            FConfig.AddrType = ReadAddrType();
            SelectTermType(static_cast<uint8_t>(form->TermTypeRadio->ItemIndex()));
        }
    }
    // Also after Cancel: the registries and the catalogue follow the type in force.
    CreateRegistries();
    RebuildArgConstList();
}

void TMainForm::CreateRegistries() {
    const TDebugOuputEvent sink = [this](const std::string& text, uint8_t level) { OutputMessage(text, level); };
    // Each new registry replaces (and frees) the one before.
    FManager09 = std::make_unique<TClassManager09>(sink);
    FManager0A = std::make_unique<TClassManager0A>(sink);
    FManager0C = std::make_unique<TClassManager0C>(sink);
    FManager0D = std::make_unique<TClassManager0D>(sink);
    FManager0E = std::make_unique<TClassManager0E>(sink);
    FManager0AA = std::make_unique<TClassManager0AA>(sink);
    // The dispatch holds references to the registries: plugged again after every build.
    FReplyDispatch.PlugRegistries(FManager09.get(), FManager0A.get(), FManager0AA.get(), FManager0C.get(),
                                  FManager0D.get());
    FManager05 = std::make_unique<TClassManager05>(sink);
    FManager06 = std::make_unique<TClassManager06>(sink);
    FManager0F = std::make_unique<TClassManager0F>(sink);
    FManager10 = std::make_unique<TClassManager10>(sink);
    TReplyRegistries& commands = FReplyDispatch.Core.Registries;
    commands.Manager05 = ReplyUnitSource(*FManager05);
    commands.Manager06 = ReplyUnitSource(*FManager06);
    commands.Manager0F = ReplyUnitSource(*FManager0F);
    commands.Manager10 = ReplyUnitSource(*FManager10);
    ++registryBuilds_;
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (!closed_) {
        closed_ = true;
        RunGuarded([this] { FormClose(); });
    }
    event->accept();
}

void TMainForm::FormClose() {
    // A file that cannot be written now keeps nothing for a later write: the program ends. Each
    // is named once, saying so (also one whose failure was told before), and the closing goes on.
    std::vector<std::pair<std::string, IniFile::TProblem>> unsaved;
    const auto save = [&unsaved](const std::function<void()>& write) {
        RunGuarded([&] {
            try {
                write();
            } catch (const IniFile::WriteError& e) {
                const auto told = [&e](const auto& u) { return u.first == e.FileName(); };
                if (std::none_of(unsaved.begin(), unsaved.end(), told)) unsaved.emplace_back(e.FileName(), e.Problem());
            }
        });
    };
    // A list never loaded (the chooser cancelled) is not written: it would empty the section.
    if (listLoaded_) save([this] { FTermList.SaveTermList(); });
    save([] {
        IniFile ini(ConfigFileName());
        IniFile::Batch batch(ini);
        ini.WriteString("UpdateProject", "ProjectVersion", ProjectVersion);
        ini.WriteInteger("Config", "AFN00Flag", 0);
        ini.WriteInteger("Config", "A3", 0);
        ini.WriteInteger("Config", "ESAMEncrypt", 0);
        batch.Commit();
    });
    for (const auto& [file, problem] : unsaved)
        Prompt().Warning(QString::fromStdString(IniFile::ReportText(file, problem, true)));
    FConfig.AFN00Flag = 0;
    FConfig.A3 = 0;
    FConfig.ESAMEncrypt = 0;
    // A log that cannot be written is reported; the program still ends.
    RunGuarded([this] { FlushLogs(0); });
    tmrupdatefiles->stop();
    IdFTPServer1->Stop();
    // The messages of files the closing could not write are shown before the program ends.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    if (ApplicationTerminate) ApplicationTerminate();
}

void TMainForm::BtnAboutClick() {
    // A new box each time, freed at its close: none is kept for good.
    const std::unique_ptr<TAboutBox> box(new TAboutBox(nullptr, windowTitle()));
    AboutBox = box.get();
    Dialogs::exec(*box);
}

void TMainForm::BtnExitClick() { close(); }

// ---------------------------------------------------------------- status bar

void TMainForm::SetStatusText(int panel, const std::string& text) {
    if (panel >= 0 && panel < static_cast<int>(statusPanels_.size()))
        statusPanels_[static_cast<size_t>(panel)]->setText(QString::fromStdString(text));
}

std::string TMainForm::StatusText(int panel) const {
    if (panel < 0 || panel >= static_cast<int>(statusPanels_.size())) return {};
    return statusPanels_[static_cast<size_t>(panel)]->text().toStdString();
}

// ---------------------------------------------------------------- settings and panes

void TMainForm::ReadConfig() { ::ReadConfig(FConfig, *this); }

void TMainForm::WriteConfig() { ::WriteConfig(FConfig, *this); }

void TMainForm::BtnConfigClick() {
    ReadConfig();
    {
        std::unique_ptr<TConfigForm> form(new TConfigForm(this, FConfig));
        ConfigForm = form.get();
        if (Dialogs::exec(*form) == QDialog::Accepted) {
            TMainStationConfigRecord config;
            form->GetConfig(config);
            FConfig = config;
            WriteConfig();
        }
    }
    ReadConfig();
    // The bar shows the passwords the next frame carries, at once.
    FChannels.ShowPasswordStatus();
}

void TMainForm::OutputMessage(const std::string& text, uint8_t level) { logs_->OutputMessage(text, level); }

void TMainForm::OutputMessage2(const std::string& text, uint8_t level) { logs_->OutputMessage2(text, level); }

void TMainForm::BtnClearClick() { logs_->Clear(); }

void TMainForm::cbLogDownClick() { logs_->SetLogDown(cbLogDown->isChecked()); }

void TMainForm::cbLogUpClick() { logs_->SetLogUp(cbLogUp->isChecked()); }

void TMainForm::TimerLogTimer() {
    TimerLog->stop();
    try {
        logs_->FlushLogs(50);
    } catch (...) {
        TimerLog->start();
        throw;
    }
    TimerLog->start();
}

// ---------------------------------------------------------------- self-update, timers, FTP

void TMainForm::miUpdateProClick() {
    ReadConfig();
    std::unique_ptr<TFUpdateFiles> form(new TFUpdateFiles(this));
    FUpdateFiles = form.get();
    if (Dialogs::exec(*form) != QDialog::Accepted) return;
    selfUpdate_->ClientSocket2->abort();
    tmrupdatefiles->stop();
    tmrupdatefiles->start();
    WriteConfig();
    selfUpdate_->StartSelfUpdate();
}

void TMainForm::tmrupdatefilesTimer() {
    if (!selfUpdate_->Downloading()) selfUpdate_->StartSelfUpdate();
}

void TMainForm::tmrQueryF1Timer() {
    // Driven by a timer: the query does not wait for the front-end link (a link that is down
    // stops the cycle, told once). On the web-service channel a tick gives way to a call under
    // way or queued (the cycle's own, the operator's): skipped without being counted.
    const THandlerScope handler;
    if (FSend.WebCallBusy()) return;
    // Its messages name the cycle, whose window may be gone (the terminal: the send's own).
    const TToldAbout about({.Tool = QStringLiteral("定时查询日历时钟")});
    if (queryF1Target_.Empty()) TakeQueryF1Target();
    if (queryF1Watch_.Gone()) return;
    // A frame that did not go, or a call of it that fails later, stops the cycle (the watch
    // says why, once).
    if (!queryF1Watch_.Send([this] { FSend.SendRequestFor(0x0C, 2, 0, queryF1Target_); }).Left()) return;
    ++QueryF1Last.Sent;
    ShowQueryF1Counters();
}

void TMainForm::ShowQueryF1Counters() {
    if (const TToolForm* tool = FindToolForm("mniN6"))
        if (QDialog* form = tool->Current()) QMetaObject::invokeMethod(form, "ShowCounters");
}

void TMainForm::StopQueryF1(const QString& why) {
    tmrQueryF1->stop();
    // The cycle has ended: a timer switched on again takes its terminal anew.
    queryF1Target_ = {};
    queryF1Watch_.Disarm();
    QueryF1Last.Stopped = why;
    if (const TToolForm* tool = FindToolForm("mniN6"))
        if (QDialog* form = tool->Current()) QMetaObject::invokeMethod(form, "StopQuery", Q_ARG(QString, why));
}

void TMainForm::TakeQueryF1Target() {
    queryF1Target_ = FSend.TakeTarget();
    // Every way the cycle stops on its own (its terminal gone, a send or a call that failed)
    // ends here and is told once by the watch.
    queryF1Watch_.Arm(FSend, {queryF1Target_}, "定时查询日历时钟", [this](const TSendOutcome& why) {
        // A cycle switched off keeps its terminal until it is switched on again.
        if (!tmrQueryF1->isActive()) {
            queryF1Target_ = {};
            return false;
        }
        StopQueryF1(QString::fromStdString(why.Why));
        return true;
    });
    // Only the answers of the cycle's terminal count, whether its window is open or not.
    queryF1Replies_ = ReplyDispatch().Replies().Subscribe(
        0x0C, 2, Typed<TAFNC_F2_Class>([this](const TAFNC_F2_Class&, const TReplyEvent& event) {
            if (!queryF1Target_.Answered(event)) return;
            ++QueryF1Last.Received;
            ShowQueryF1Counters();
        }));
}

void TMainForm::StopQueryF1ByOperator() {
    // What the cycle still has queued does not go; a call of it under way ends unheard.
    queryF1Watch_.Disarm();
}

bool TMainForm::StartFtpService() {
    TFtpSettings settings = ReadFtpSettings();
    QDir().mkpath(QString::fromStdString(settings.Home));
    if (IdFTPServer1->Start(settings)) return true;
    OutputMessage("FTP服务启动失败：" + IdFTPServer1->ErrorText(), 0);
    return false;
}

void TMainForm::StopFtpService() { IdFTPServer1->Stop(); }

void TMainForm::IdFTPServer1AfterUserLogin() { OutputMessage(QHostInfo::localHostName().toStdString() + "登录", 0); }
