#include "tools/Upgrade/FilePropForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>
#include <fstream>
#include <string>

#include "PubDef/AFN13/Afn13Records.h"
#include "PubDef/Common/SysUtils.h"
#include "platform/FormBuilder.h"
#include "platform/Guarded.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "platform/TypedFields.h"
#include "platform/UiPrompt.h"
#include "platform/WaitLoop.h"

namespace {
const QString kTitle = QStringLiteral("系统提示");

// The size of the file, or -1 when it cannot be opened for reading.
int64_t OpenedSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return -1;
    return static_cast<int64_t>(in.tellg());
}

std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}
}  // namespace

Tfrm_FileProp::Tfrm_FileProp(const TxUpdateFile& props, const TxSocketPara& sw, QWidget* parent)
    : QDialog(parent), Props(props), switch_(sw) {
    setObjectName(QStringLiteral("frm_FileProp"));
    setWindowTitle(QStringLiteral("文件属性设置"));
    auto* layout = new QVBoxLayout(this);
    BuildControls(*this, *layout,
                  {Ctl::Group(QStringLiteral("选择升级文件"), 2),
                   Ctl::Edit("rzedtAddFile", QStringLiteral("文件路径：")),
                   Ctl::Button("rzbbtnFile", QStringLiteral("...")),
                   Ctl::EndGroup(),
                   Ctl::Edit("edtFileVer", QStringLiteral("文件版本："), QStringLiteral("1.00"), 4),
                   Ctl::RadioGroup("rgFileKind", QStringLiteral("文件类型"),
                                   {QStringLiteral("主程序"), QStringLiteral("规约库"), QStringLiteral("字库文件"),
                                    QStringLiteral("其它文件")},
                                   0),
                   Ctl::RadioGroup("rgTermOper", QStringLiteral("终端操作类型"),
                                   {QStringLiteral("无操作"), QStringLiteral("清空数据区"), QStringLiteral("清空参数区"),
                                    QStringLiteral("清空数据/参数区")},
                                   0),
                   Ctl::Combo("cbxBlockSize", QStringLiteral("文件块大小(Byte)："),
                              {QStringLiteral("256"), QStringLiteral("512"), QStringLiteral("1024"),
                               QStringLiteral("1400")})
                       .AsEditable(),
                   Ctl::Check("cbCompress", QStringLiteral("压缩文件"), true),
                   Ctl::Check("cbReboot", QStringLiteral("重启终端")),
                   Ctl::Edit("EditReboot", QStringLiteral("重启间隔时间(S)："), QStringLiteral("30")),
                   Ctl::Check("cbTurnAfter", QStringLiteral("升级后切换主站地址")),
                   Ctl::Button("rzbbtnAdd", QStringLiteral("确  认")),
                   Ctl::Button("Button1", QStringLiteral("取  消"))});
    auto* reboot = findChild<QCheckBox*>(QStringLiteral("cbReboot"));
    auto* interval = findChild<QLineEdit*>(QStringLiteral("EditReboot"));
    connect(reboot, &QCheckBox::toggled, interval, &QLineEdit::setEnabled);
    connect(findChild<QPushButton*>(QStringLiteral("rzbbtnFile")), &QPushButton::clicked, this,
            guarded([this] { rzbbtnFileClick(); }));
    connect(findChild<QPushButton*>(QStringLiteral("rzbbtnAdd")), &QPushButton::clicked, this,
            guarded([this] { rzbbtnAddClick(); }));
    connect(findChild<QPushButton*>(QStringLiteral("Button1")), &QPushButton::clicked, this, &QDialog::reject);
}

void Tfrm_FileProp::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    RunGuarded([this] { FormShow(); });
}

void Tfrm_FileProp::FormShow() {
    TControlValues v;
    v.Set("rzedtAddFile", Props.FilePath)
        .Set("edtFileVer", Props.FileVer)
        .SetInt("rgFileKind", Props.FileKind == kOtherKind ? 3 : Props.FileKind)
        .SetInt("rgTermOper", Props.TermOper)
        .SetInt("cbxBlockSize", -1)
        .SetChecked("cbCompress", Props.Compress)
        .SetChecked("cbReboot", Props.Reboot)
        .SetInt("EditReboot", Props.RebootTimes)
        .SetChecked("cbTurnAfter", Props.TurnAfter);
    WriteControls(*this, v);
    findChild<QComboBox*>(QStringLiteral("cbxBlockSize"))->setEditText(QString::number(Props.BlockSize));
    findChild<QLineEdit*>(QStringLiteral("EditReboot"))->setEnabled(Props.Reboot);
}

void Tfrm_FileProp::rzbbtnFileClick() {
    const QString file = Prompt().OpenFileName(QStringLiteral("选择升级文件"), QString::fromStdString(ProgramDir()),
                                               QStringLiteral("*.out (*.out);;*.* (*)"));
    if (!file.isEmpty()) findChild<QLineEdit*>(QStringLiteral("rzedtAddFile"))->setText(file);
}

bool Tfrm_FileProp::RunCompressor(const std::string& path, int timeOutSeconds) {
    const IniFile ini(ProgramFile("Config.INI"));
    const std::string program = ini.ReadString("UPDATEINFO", "Compressor", kDefaultCompressor);
    // A ".Z" left from an earlier run must not pass for this run's output.
    QFile::remove(QString::fromStdString(path + ".Z"));
    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(ProgramDir()));
    const QFileInfo named(QString::fromStdString(program));
    const QString exe = named.isAbsolute() ? named.filePath() : QString::fromStdString(ProgramFile(program));
    // Starting counts against the same limit as running: a slow machine gets the whole time.
    int ended = 0;
    connect(&process, &QProcess::finished, this, [&ended] { ended = 1; });
    connect(&process, &QProcess::errorOccurred, this, [&ended](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) ended = 1;  // no compressor: the missing ".Z" tells
    });
    process.start(exe, {QStringLiteral("d"), QString::fromStdString(path)});
    if (WaitFlag(ended, timeOutSeconds * 1000, "压缩升级文件") == 0) return true;
    process.kill();
    process.waitForFinished(5000);
    return false;
}

void Tfrm_FileProp::rzbbtnAddClick() {
    // The compressor's run is waited for: while another wait runs nothing is checked, removed
    // or started.
    if (findChild<QCheckBox*>(QStringLiteral("cbCompress"))->isChecked()) RefuseWhileWaiting();
    // Conversions first, so a bad value changes nothing, each field whole in the order they
    // stand: the path before the version (whose edit's length the other controls' read checks).
    // The name and the version go into the start record as they stand: a name GBK cannot hold, a
    // version past its 4 bytes are refused naming the field. The console keeps the path and the
    // version in Config.INI once the dialog has closed: a text that file cannot hold (a GBK file
    // and "😀") is refused here too, naming its field.
    auto* pathEdit = findChild<QLineEdit*>(QStringLiteral("rzedtAddFile"));
    const std::string path = EditText(*pathEdit);
    if (path.empty()) {
        Prompt().Error(QStringLiteral("没有选择文件！"), kTitle);
        return;
    }
    const std::string config = ProgramFile("Config.INI");
    TxUpdateFile p = Props;
    p.FilePath = path;
    const TGbkText name = FocusRefused(*pathEdit, [&] {
        TGbkText n = NamedField(EditLabel(*this, "rzedtAddFile"), [&] { return UpgradeFileName(path); });
        CheckUpdateInfo(config, p, "FilePath");
        return n;
    });
    auto* verEdit = findChild<QLineEdit*>(QStringLiteral("edtFileVer"));
    FocusRefused(*verEdit, [&] {
        EditGbk(*verEdit, TUpgradeStartRecord::VersionBytes);
        p.FileVer = verEdit->text().toStdString();
        CheckUpdateInfo(config, p, "FileVer");
    });
    const TControlValues v = ReadControls(*this);
    // A block of 0 divides the file by nothing, and one past the largest is never sent: refused
    // here, not after the file was taken.
    auto* blockBox = findChild<QComboBox*>(QStringLiteral("cbxBlockSize"));
    const std::string blockText = blockBox->currentText().toStdString();
    const std::string blockLabel = EditLabel(*this, "cbxBlockSize");
    const auto block = static_cast<int>(FocusRefused(*blockBox, [&] {
        return NamedField(blockLabel, [&] {
            return TypedInteger(TFieldRange::Whole(1, TxUpdateFile::MaxBlockSize), blockText);
        });
    }));
    // One byte of the upgrade file's head: a larger interval is refused, not cut.
    const auto rebootTimes =
        static_cast<uint8_t>(EditWhole(v, "EditReboot", UpdateParaKeys().RebootTimes.Range, "重启间隔时间(S)"));
    const int kind = v.Index("rgFileKind");
    p.FileKind = static_cast<uint8_t>(kind == 3 ? kOtherKind : std::max(kind, 0));

    const int64_t size = OpenedSize(path);
    if (size < 0) {
        Prompt().Error(QStringLiteral("打开文件异常！"), kTitle);
        return;
    }
    p.Compress = v.Checked("cbCompress");
    uint32_t compressed = 0;
    if (p.Compress) {
        const int timeOut = IniFile(config).ReadInteger("UPDATEINFO", "CompressTimeOut", kDefaultCompressTimeOut);
        if (!RunCompressor(Trim(path), timeOut)) {
            Prompt().Error(QStringLiteral("压缩程序在%1秒内没有结束，已被终止！").arg(timeOut), kTitle);
            return;
        }
        const int64_t z = OpenedSize(path + ".Z");
        if (z < 0) {
            Prompt().Error(QStringLiteral("打开.Z文件异常！"), kTitle);
            return;
        }
        compressed = static_cast<uint32_t>(z);
    }
    // The segment number has 15 bits: a file of more blocks cannot be sent.
    const int64_t segments = ((p.Compress ? compressed : size) + block - 1) / block;
    if (segments > TxUpdateFile::MaxSegments) {
        FocusField(*blockBox);
        throw ConversionError(FieldRefusal(
            blockLabel, "文件分为" + std::to_string(segments) + "段，最多" + std::to_string(TxUpdateFile::MaxSegments) + "段"));
    }
    p.BlockSize = block;
    p.Reboot = v.Checked("cbReboot");
    p.RebootTimes = rebootTimes;
    p.TurnAfter = v.Checked("cbTurnAfter");
    p.TermOper = static_cast<uint8_t>(std::max(v.Index("rgTermOper"), 0));

    // A switch after the upgrade that would not go is told while the operator can still set
    // it; the properties are taken all the same (the address may be set after).
    WarnOfUnsentSwitch(switch_, p.TurnAfter);
    Props = p;
    FileName = name;
    FileSize = static_cast<uint32_t>(size);
    CompressedSize = compressed;
    accept();
}
