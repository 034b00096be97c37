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
#include "platform/ProgramDir.h"
#include "platform/UiPrompt.h"

QPointer<TFUpdateFiles> FUpdateFiles;

namespace {
constexpr int kPart = 2048;  // data bytes of a full data message

QString Q(const std::string& s) { return QString::fromStdString(s); }

bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
    return s.size() >= prefix.size() && UpperCase(s.substr(0, prefix.size())) == UpperCase(prefix);
}

// A received name must stay a plain file name inside "TEMP" and the program folder.
void CheckFileName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\:") != std::string::npos)
        throw std::runtime_error("文件名不合法：" + name);
}

// Major, minor and build of a version text; missing parts count 0.
std::vector<int64_t> VersionNumbers(const std::string& text) {
    std::vector<int64_t> out;
    size_t start = 0;
    while (out.size() < 3) {
        const size_t dot = text.find('.', start);
        out.push_back(StrToInt(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start)));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    out.resize(3, 0);
    return out;
}
}  // namespace

TSelfUpdate::TSelfUpdate(QObject* parent) : QObject(parent) {
    ProgramFileName = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
    if (ProgramFileName.empty()) ProgramFileName = "termbench";
    stall_ = new QTimer(this);
    stall_->setSingleShot(true);
    connect(stall_, &QTimer::timeout, this, guarded([this] {
                if (running_ && !reading_) Abandon();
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

TSelfUpdate::~TSelfUpdate() {
    if (file_.is_open()) file_.close();
}

std::string TSelfUpdate::TempDir() { return ProgramDir() + "TEMP/"; }

bool TSelfUpdate::DeleteTempDir() {
    QDir temp(Q(TempDir()));
    if (!temp.exists()) return true;
    return temp.removeRecursively();
}

void TSelfUpdate::StartSelfUpdate() {
    if (!DeleteTempDir()) return;
    if (!QDir().mkpath(Q(TempDir()))) return;
    CloseFile(false);
    running_ = false;
    received_.clear();
    if (ClientSocket2->state() != QAbstractSocket::UnconnectedState) ClientSocket2->abort();
    ClientSocket2->connectToHost(Q(UpdateFilesIP), static_cast<quint16>(UpdateFilesPort));
}

void TSelfUpdate::Reply(std::initializer_list<uint8_t> bytes) {
    ClientSocket2->write(reinterpret_cast<const char*>(std::data(bytes)), static_cast<qint64>(bytes.size()));
}

void TSelfUpdate::CloseFile(bool keep) {
    if (file_.is_open()) {
        file_.close();
        if (keep && !fileName_.empty()) received_.push_back(fileName_);
    }
    size_ = 0;
    got_ = 0;
}

void TSelfUpdate::Abandon() {
    stall_->stop();
    if (file_.is_open()) {
        file_.close();
        QFile::remove(Q(TempDir() + fileName_));
    }
    size_ = 0;
    got_ = 0;
    running_ = false;
    received_.clear();
    ClientSocket2->abort();
    if (SetStatusText) SetStatusText(3, "连接断开");
    if (Downlink) Downlink("升级中断，未安装任何文件");
}

bool TSelfUpdate::AwaitingRestOfPart() const {
    return ClientSocket2->bytesAvailable() != kPart + 1 && size_ > got_ && size_ - got_ > kPart && got_ > 0;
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
        if (file_.is_open()) file_.close();
        Prompt().Message(QStringLiteral("升级过程出错！[%1]").arg(QString::fromStdString(e.what())));
    }
    // A server that goes quiet in the middle of a file ends the download.
    if (running_)
        stall_->start(StallMs);
    else
        stall_->stop();
}

void TSelfUpdate::HandleMessage(const std::vector<uint8_t>& msg) {
    switch (msg[0]) {
        case umFileName: {
            if (running_)
                CloseFile(got_ == size_);
            else if (file_.is_open())
                file_.close();  // announced but never sent: not installed
            size_ = 0;
            got_ = 0;
            running_ = false;
            const auto zero = std::find(msg.begin() + 1, msg.end(), 0);
            std::string name = GbkToUtf8(std::string(msg.begin() + 1, zero));
            if (StartsWithNoCase(name, "Termbench.exe")) name = "Termbench.exe";
            CheckFileName(name);
            fileName_ = name;
            const std::string path = TempDir() + name;
            QFile::remove(Q(path));
            file_.open(path, std::ios::binary | std::ios::trunc);
            if (!file_.is_open()) throw std::runtime_error("无法创建文件" + path);
            Reply({0x01, 0x05});
            break;
        }
        case umFileSize: {
            running_ = false;
            if (msg.size() < 9) throw std::runtime_error("文件长度消息不完整");
            uint64_t size = 0;
            for (int i = 8; i >= 1; --i) size = (size << 8) | msg[static_cast<size_t>(i)];
            size_ = size;
            Reply({0x05, 0x02});
            break;
        }
        case umFileData: {
            running_ = true;
            if (got_ < size_) {
                if (!file_.is_open()) throw std::runtime_error("没有打开的文件");
                // Never more than the announced size.
                const uint64_t n = std::min<uint64_t>(msg.size() - 1, size_ - got_);
                file_.write(reinterpret_cast<const char*>(msg.data() + 1), static_cast<std::streamsize>(n));
                if (!file_) throw std::runtime_error("写文件失败" + fileName_);
                got_ += msg.size() - 1;
                Reply({0x02, 0x02});
            } else {
                if (file_.is_open()) file_.close();
                size_ = 0;
                got_ = 0;
                Reply({0x04});
            }
            break;
        }
        case umVersion: {
            if (running_ && file_.is_open()) file_.close();
            running_ = false;
            if (msg.size() < 4) throw std::runtime_error("版本消息不完整");
            serverVersion_ = IntToStr(msg[1]) + "." + IntToStr(msg[2]) + "." + IntToStr(msg[3]);
            const std::vector<int64_t> local = VersionNumbers(ProjectVersion);
            const std::vector<int64_t> server{msg[1], msg[2], msg[3]};
            if (server > local &&
                Prompt().Box(UiPrompt::Icon::Information, {},
                             QStringLiteral("程序有新版本，现在更新吗？升级过程可以继续工作^_^"),
                             UiPrompt::Buttons::OkCancel) == UiPrompt::Answer::Ok) {
                Reply({0x03, 0x01});
                break;
            }
            Reply({0x03, 0x04});
            DeleteTempDir();
            break;
        }
        case umEnd:
            // Only a file received whole is installed.
            CloseFile(got_ == size_);
            running_ = false;
            if (SetStatusText) SetStatusText(3, "服务器版本：" + serverVersion_);
            FinishSelfUpdate();
            break;
        default:
            if (running_ && file_.is_open()) file_.close();
            running_ = false;
            break;
    }
}

void TSelfUpdate::FinishSelfUpdate() {
    const std::string folder = ProgramDir();
    for (const std::string& name : received_) {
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
    if (received_.empty()) return;
    ProjectVersion = serverVersion_;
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
    if (running_ && ClientSocket2->bytesAvailable() > 0) {
        Abandon();
        return;
    }
    if (file_.is_open()) {
        file_.close();
        QFile::remove(Q(TempDir() + fileName_));
    }
    size_ = 0;
    got_ = 0;
    running_ = false;
}

// ---------------------------------------------------------------- the dialog

TFUpdateFiles::TFUpdateFiles(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TFUpdateFiles"));
    setWindowTitle(QStringLiteral("升级后台"));
    edtServerIP = new QLineEdit(Q(UpdateFilesIP));
    edtServerIP->setObjectName(QStringLiteral("edtServerIP"));
    edtPort = new QLineEdit(QString::number(UpdateFilesPort));
    edtPort->setObjectName(QStringLiteral("edtPort"));
    btnUpdate = new QPushButton(QStringLiteral("升级"));
    btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
    btnUpdate->setDefault(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("服务器IP：")), 0, 0);
    layout->addWidget(edtServerIP, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("端口：")), 1, 0);
    layout->addWidget(edtPort, 1, 1);
    layout->addWidget(btnUpdate, 2, 1);
    connect(btnUpdate, &QPushButton::clicked, this, guarded([this] { btnUpdateClick(); }));
}

void TFUpdateFiles::btnUpdateClick() {
    const int port = static_cast<int>(StrToInt(edtPort->text().toStdString()));
    UpdateFilesIP = edtServerIP->text().toStdString();
    UpdateFilesPort = port;
    accept();
}
