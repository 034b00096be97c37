#include "console/SelfUpdate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <stdexcept>

#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/SysUtils.h"
#include "console/Config.h"
#include "platform/Guarded.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "platform/TypedFields.h"
#include "platform/UiPrompt.h"

QPointer<TFUpdateFiles> FUpdateFiles;

namespace {
constexpr int kPart = 2048;  // data bytes of a full data message

QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

TSelfUpdate::TSelfUpdate(QObject* parent) : QObject(parent) {
    ProgramFileName = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
    if (ProgramFileName.empty()) ProgramFileName = "termbench";
    receiver_.Reply = [this](const std::vector<uint8_t>& bytes) {
        ClientSocket2->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    };
    receiver_.AcceptNewer = [] {
        return Prompt().Box(UiPrompt::Icon::Information, {}, QStringLiteral("程序有新版本，现在更新吗？升级过程可以继续工作^_^"),
                            UiPrompt::Buttons::OkCancel) == UiPrompt::Answer::Ok;
    };
    receiver_.Declined = [] { DeleteTempDir(); };
    receiver_.Ended = [this] {
        if (SetStatusText) SetStatusText(3, "服务器版本：" + receiver_.ServerVersion());
        FinishSelfUpdate();
    };
    stall_ = new QTimer(this);
    stall_->setSingleShot(true);
    connect(stall_, &QTimer::timeout, this, guarded([this] {
                if (receiver_.Running() && !reading_) Abandon();
            }));
    ClientSocket2 = new QTcpSocket(this);
    ClientSocket2->setObjectName(QStringLiteral("ClientSocket2"));
    connect(ClientSocket2, &QTcpSocket::readyRead, this, guarded([this] { ClientSocket2Read(); }));
    connect(ClientSocket2, &QTcpSocket::disconnected, this, guarded([this] { ClientSocket2Disconnect(); }));
    connect(ClientSocket2, &QTcpSocket::errorOccurred, this, guarded([this](QAbstractSocket::SocketError e) {
                // The server closing after its end message is no error.
                if (e != QAbstractSocket::RemoteHostClosedError) ClientSocket2Error(static_cast<int>(e));
            }));
}

TSelfUpdate::~TSelfUpdate() { receiver_.CloseFile(); }

std::string TSelfUpdate::TempDir() { return ProgramDir() + "TEMP/"; }

bool TSelfUpdate::DeleteTempDir() {
    QDir temp(Q(TempDir()));
    if (!temp.exists()) return true;
    return temp.removeRecursively();
}

void TSelfUpdate::StartSelfUpdate() {
    if (!DeleteTempDir()) return;
    if (!QDir().mkpath(Q(TempDir()))) return;
    receiver_.Reset();
    if (ClientSocket2->state() != QAbstractSocket::UnconnectedState) ClientSocket2->abort();
    ClientSocket2->connectToHost(Q(UpdateFilesIP), static_cast<quint16>(UpdateFilesPort));
}

void TSelfUpdate::Abandon() {
    stall_->stop();
    receiver_.DropPartial(true);
    ClientSocket2->abort();
    if (SetStatusText) SetStatusText(3, "连接断开");
    if (Downlink) Downlink("升级中断，未安装任何文件");
}

bool TSelfUpdate::AwaitingRestOfPart() const {
    return ClientSocket2->bytesAvailable() != kPart + 1 && receiver_.Size() > receiver_.Got() &&
           receiver_.Size() - receiver_.Got() > kPart && receiver_.Got() > 0;
}

void TSelfUpdate::ClientSocket2Read() {
    // A question to the operator runs the message loop; a read notice meanwhile finds the
    // bytes taken.
    if (reading_) return;
    reading_ = true;
    struct TDone {
        bool& flag;
        ~TDone() { flag = false; }
    } done{reading_};

    if (SetStatusText) SetStatusText(3, "正在升级...");
    if (AwaitingRestOfPart()) {
        // The rest of a data part comes with a later read; a server that goes quiet in the
        // middle of it is given up by the stall timer.
        stall_->start(StallMs);
        return;
    }
    const QByteArray data = ClientSocket2->readAll();
    if (data.isEmpty()) return;
    const std::vector<uint8_t> msg(data.begin(), data.end());
    try {
        HandleMessage(msg);
    } catch (const std::exception& e) {
        receiver_.CloseFile();
        Prompt().Message(QStringLiteral("升级过程出错！[%1]").arg(QString::fromStdString(e.what())));
    }
    // A server that goes quiet in the middle of a file ends the download.
    if (receiver_.Running())
        stall_->start(StallMs);
    else
        stall_->stop();
}

void TSelfUpdate::HandleMessage(const std::vector<uint8_t>& msg) {
    receiver_.TempDir = TempDir();
    receiver_.LocalVersion = ProjectVersion;
    receiver_.HandleMessage(msg);
}

void TSelfUpdate::FinishSelfUpdate() {
    const std::string folder = ProgramDir();
    for (const std::string& name : receiver_.Received()) {
        const std::string target = name == "Termbench.exe" ? ProgramFileName : name;
        const QString dst = Q(folder + target);
        // The new file keeps the permissions of the one it replaces (the program stays runnable).
        std::optional<QFile::Permissions> perms;
        if (QFile::exists(dst)) {
            perms = QFile::permissions(dst);
            QFile::rename(dst, Q(TempDir() + target + "OLD"));
        }
        if (QFile::rename(Q(TempDir() + name), dst) && perms) QFile::setPermissions(dst, *perms);
    }
    if (receiver_.Received().empty()) return;
    ProjectVersion = receiver_.ServerVersion();
    if (WriteConfig) WriteConfig();
    if (Prompt().Box(UiPrompt::Icon::Information, {},
                     QStringLiteral("程序更新完毕，可查看版本信息获取新版本信息，重新打开软件？"),
                     UiPrompt::Buttons::OkCancel) == UiPrompt::Answer::Ok &&
        Restart)
        Restart();
}

void TSelfUpdate::ClientSocket2Error(int code) {
    if (Downlink) {
        Downlink("连接升级服务器失败！");
        Downlink("ERROR CODE=" + IntToStr(code));
    }
    if (SetStatusText) SetStatusText(3, "连接断开");
    ClientSocket2->abort();
}

void TSelfUpdate::ClientSocket2Disconnect() {
    if (SetStatusText) SetStatusText(3, "连接断开");
    if (reading_) return;
    // Dropped in the middle of a data part.
    if (receiver_.Running() && ClientSocket2->bytesAvailable() > 0) {
        Abandon();
        return;
    }
    receiver_.DropPartial(false);
}

// ---------------------------------------------------------------- the dialog

TFUpdateFiles::TFUpdateFiles(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TFUpdateFiles"));
    setWindowTitle(QStringLiteral("升级后台"));
    edtServerIP = new QLineEdit(Q(UpdateFilesIP));
    edtServerIP->setObjectName(QStringLiteral("edtServerIP"));
    edtPort = new QLineEdit(QString::number(UpdateFilesPort));
    edtPort->setObjectName(QStringLiteral("edtPort"));
    // Neither edit cuts what is pasted (Qt's default would at 32767 characters).
    for (QLineEdit* e : {edtServerIP, edtPort}) SetFieldLength(*e, 0);
    btnUpdate = new QPushButton(QStringLiteral("升级"));
    btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
    btnUpdate->setDefault(true);

    auto* layout = new QGridLayout(this);
    // Each label names its edit, in a refusal too.
    auto* ipLabel = new QLabel(QStringLiteral("服务器IP："));
    ipLabel->setBuddy(edtServerIP);
    auto* portLabel = new QLabel(QStringLiteral("端口："));
    portLabel->setBuddy(edtPort);
    layout->addWidget(ipLabel, 0, 0);
    layout->addWidget(edtServerIP, 0, 1);
    layout->addWidget(portLabel, 1, 0);
    layout->addWidget(edtPort, 1, 1);
    layout->addWidget(btnUpdate, 2, 1);
    connect(btnUpdate, &QPushButton::clicked, this, guarded([this] { btnUpdateClick(); }));
}

void TFUpdateFiles::btnUpdateClick() {
    // The port as UpdateFilesPort is read back at start.
    const int port =
        static_cast<int>(NamedField("端口", [&] { return TypedWhole(PortRange(), edtPort->text().toStdString()); }));
    const std::string ip = edtServerIP->text().toStdString();
    // Config.INI keeps it with every later save: a text the file cannot hold is refused here.
    IniFile(ConfigFileName()).CheckString("UpdateProject", "UpdateFilesIP", ip, "服务器IP");
    UpdateFilesIP = ip;
    UpdateFilesPort = port;
    accept();
}
