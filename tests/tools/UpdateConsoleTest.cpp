// The upgrade console: the upgrade file from real files, and the window with its server against
// loopback terminals, the workers' clock held and moved on by the test.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLabel>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <fstream>
#include <memory>
#include <sstream>

#include "fakes/HexText.h"
#include "fakes/IniReports.h"
#include "fakes/RecordingPrompt.h"
#include "fakes/TerminalSim.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "platform/WaitLoop.h"
#include "tools/UnitUpdate.h"
#include "tools/UpdateConsoleRig.h"
#include "tools/Upgrade/UpdatePara.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// ---- the upgrade file ---------------------------------------------------------------------

struct FileCase {
    int Block;
    size_t Size;
    std::vector<size_t> Segments;
};

class UpgradeFileLoad : public ::testing::TestWithParam<FileCase> {
protected:
    QTemporaryDir dir;
    std::string Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)).toStdString(); }
};

TEST_P(UpgradeFileLoad, CutsTheFileIntoSegments) {
    const FileCase c = GetParam();
    WriteFile(Path("app.out"), c.Size);
    TxUpdateFile f;
    f.FilePath = "  " + Path("app.out") + " ";
    f.Compress = false;
    f.BlockSize = c.Block;
    std::string message;
    ASSERT_TRUE(LoadUpgradeFile(f, message)) << message;
    EXPECT_EQ(f.Image.SegmentCount, static_cast<int>(c.Segments.size()));
    std::vector<size_t> sizes;
    bool last = false;
    for (int i = 0; !last; ++i) {
        const auto seg = f.Image.ReadUpgradeSegment(i, last);
        if (!seg.empty()) sizes.push_back(seg.size());
    }
    EXPECT_EQ(sizes, c.Segments);
    EXPECT_EQ(f.Image.FileName.Utf8(), "app.out");
}

INSTANTIATE_TEST_SUITE_P(Blocks, UpgradeFileLoad,
                         ::testing::Values(FileCase{1000, 2500, {1000, 1000, 500}},
                                           FileCase{1000, 3000, {1000, 1000, 1000}},
                                           FileCase{2995, 2996, {2995, 1}}));

TEST_F(UpgradeFileLoad, CompressedFileSendsTheDigestOfTheZFile) {
    WriteFile(Path("app.out"), 2500);
    std::ofstream(Path("app.out.Z"), std::ios::binary) << "abc";
    TxUpdateFile f;
    f.FilePath = Path("app.out");
    f.Compress = true;
    f.BlockSize = 1000;
    f.FileVer = "1.00";
    std::string message;
    ASSERT_TRUE(LoadUpgradeFile(f, message)) << message;
    const auto r = f.Image.BuildStartRecord();
    ASSERT_EQ(r.size(), 61u);
    // file size 2500, compressed size 3, flag 1; MD5("abc"); one segment of 1000
    EXPECT_EQ(Hex(std::vector<uint8_t>(r.begin() + 26, r.begin() + 35)), "C4 09 00 00 03 00 00 00 01");
    EXPECT_EQ(Hex(std::vector<uint8_t>(r.begin() + 39, r.begin() + 55)),
              "90 01 50 98 3C D2 4F B0 D6 96 3F 7D 28 E1 7F 72");
    EXPECT_EQ(Hex(std::vector<uint8_t>(r.begin() + 57, r.begin() + 61)), "01 00 E8 03");
}

TEST_F(UpgradeFileLoad, RefusesWhatCannotBeSent) {
    WriteFile(Path("app.out"), 2500);
    WriteFile(Path("big.out"), 32768);
    struct Bad {
        const char* File;
        bool Compress;
        int Block;
        std::string Message;
    };
    const std::string sizeText = "文件块大小必须在1到2995字节之间，且分段数不超过32767！";
    for (const Bad& b : {Bad{"app.out", false, 0, sizeText}, Bad{"app.out", false, 2996, sizeText},
                         Bad{"big.out", false, 1, sizeText}, Bad{"app.out", true, 1000, "打开" + Path("app.out") + ".Z文件异常！"},
                         Bad{"none.out", false, 1000, "打开" + Path("none.out") + "文件异常！"}}) {
        TxUpdateFile f;
        f.FilePath = Path(b.File);
        f.Compress = b.Compress;
        f.BlockSize = b.Block;
        std::string message;
        EXPECT_FALSE(LoadUpgradeFile(f, message)) << b.File << " " << b.Block;
        EXPECT_FALSE(f.Loaded());
        EXPECT_EQ(message, b.Message);
        EXPECT_TRUE(f.Image.BuildStartRecord().empty());
    }
}

// The file's name and version go into the start record in GBK as they stand: the name cut to its
// 25 bytes at a character's edge, the version whole in its 4; a name GBK cannot hold, a version
// past its field or with a character GBK lacks leave the file unloaded, naming the field.
TEST_F(UpgradeFileLoad, NameAndVersionGoInGbkWholeOrCutAtACharacterOrAreRefused) {
    struct Case {
        const char* Name;
        std::string Version;
        std::string NameHex;  // the 25 bytes, or the refusal
        std::string VersionHex;
    };
    const Case cases[] = {
        // Nine characters and ".out": 22 bytes of GBK (31 of UTF-8, which the field cut inside 件).
        {"九个汉字升级文件名.out", "1.00",
         "BE C5 B8 F6 BA BA D7 D6 C9 FD BC B6 CE C4 BC FE C3 FB 2E 6F 75 74 00 00 00", "31 2E 30 30"},
        // Thirteen characters: twelve go, never half of the thirteenth.
        {"一二三四五六七八九十一二三", "版本",
         "D2 BB B6 FE C8 FD CB C4 CE E5 C1 F9 C6 DF B0 CB BE C5 CA AE D2 BB B6 FE 00", "B0 E6 B1 BE"},
        {"app.out", "2.1", "61 70 70 2E 6F 75 74 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
         "32 2E 31 00"},
        {"升级😀.out", "1.00", "文件路径：字符“😀”(U+1F600)不能用GBK编码发送", ""},
        {"app.out", "1.001", "文件版本：长度为5字节，最多4字节", ""},
        {"app.out", "版本号", "文件版本：长度为6字节，最多4字节", ""},
        {"app.out", "v™", "文件版本：字符“™”(U+2122)不能用GBK编码发送", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " " + c.Version);
        const std::string path = dir.filePath(QString::fromUtf8(c.Name)).toStdString();
        WriteFile(path, 100);
        TxUpdateFile f;
        f.FilePath = path;
        f.Compress = false;
        f.FileVer = c.Version;
        std::string message;
        const bool loaded = LoadUpgradeFile(f, message);
        if (c.VersionHex.empty()) {
            EXPECT_FALSE(loaded);
            EXPECT_FALSE(f.Loaded());
            EXPECT_EQ(message, c.NameHex);
            EXPECT_TRUE(f.Image.BuildStartRecord().empty());
            continue;
        }
        ASSERT_TRUE(loaded) << message;
        const std::vector<uint8_t> r = f.Image.BuildStartRecord();
        ASSERT_EQ(r.size(), 61u);
        EXPECT_EQ(Hex(std::vector<uint8_t>(r.begin(), r.begin() + 25)), c.NameHex);
        EXPECT_EQ(Hex(std::vector<uint8_t>(r.begin() + 35, r.begin() + 39)), c.VersionHex);
    }
}

// The switch parameters as the settings hold them: each as it stands, or refused naming its field
// as "系统参数" labels it. A main address or port not set is no address: refused; an empty
// backup address goes as zeros.
TEST(SwitchParams, GoAsStoredOrAreRefusedNamingTheField) {
    struct Case {
        std::string MainIp, BackupIp, Apn;
        std::string Bytes;  // hex of the 28 bytes, or the refusal
        int MainPort = 9100;
    };
    const Case cases[] = {
        {"192.168.1.30", "", "中国移动专网",
         "C0 A8 01 1E 8C 23 00 00 00 00 F0 23 D6 D0 B9 FA D2 C6 B6 AF D7 A8 CD F8 00 00 00 00"},
        {"010.000.001.002", "10.0.0.2", "cmnet",
         "0A 00 01 02 8C 23 0A 00 00 02 F0 23 63 6D 6E 65 74 00 00 00 00 00 00 00 00 00 00 00"},
        {"1.2.3.4", "10.0.0.2", "中国移动专网中国",  // 16 bytes: the field full
         "01 02 03 04 8C 23 0A 00 00 02 F0 23 D6 D0 B9 FA D2 C6 B6 AF D7 A8 CD F8 D6 D0 B9 FA"},
        {"192.168.1.300", "10.0.0.2", "cmnet", "主用IP地址：IP地址设置不正确"},
        {"1.2.3", "10.0.0.2", "cmnet", "主用IP地址：IP地址设置不正确"},
        {"a.b.c.d", "10.0.0.2", "cmnet", "主用IP地址：IP地址设置不正确"},
        {"10.0.0.1", "10.0.0.256", "cmnet", "备用IP地址：IP地址设置不正确"},
        {"10.0.0.1", "10.0.0.2", "中国移动专网中国a", "APN：长度为17字节，最多16字节"},
        {"10.0.0.1", "10.0.0.2", "cm😀", "APN：字符“😀”(U+1F600)不能用GBK编码发送"},
        {"", "10.0.0.2", "cmnet", "主用IP地址：未设置"},
        {" ", "10.0.0.2", "cmnet", "主用IP地址：未设置"},
        {"0.0.0.0", "10.0.0.2", "cmnet", "主用IP地址：未设置"},
        {"000.000.000.000", "10.0.0.2", "cmnet", "主用IP地址：未设置"},
        {"", "10.0.0.2", "cmnet", "主用IP地址：未设置", 0},
        {"10.0.0.1", "10.0.0.2", "cmnet", "主用IP地址端口：未设置", 0},
        {"0.0.0.1", "0.0.0.0", "cmnet",
         "00 00 00 01 8C 23 00 00 00 00 F0 23 63 6D 6E 65 74 00 00 00 00 00 00 00 00 00 00 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.MainIp + " " + c.BackupIp + " " + c.Apn);
        TxSocketPara p;
        p.FMIP = c.MainIp;
        p.FMPort = c.MainPort;
        p.FBIP = c.BackupIp;
        p.FBPort = 9200;
        p.FAPN = c.Apn;
        std::string got;
        try {
            got = Hex(BuildSwitchParams(p));
        } catch (const ConversionError& e) {
            got = e.what();
        }
        EXPECT_EQ(got, c.Bytes);
        const bool refused = c.Bytes.find("：") != std::string::npos;
        EXPECT_EQ(SwitchRefusal(p), refused ? c.Bytes : "");
    }
}

TEST_F(UpgradeFileLoad, SettingsRoundTripAndKeepDefaults) {
    const std::string ini = Path("Config.INI");
    const TxSocketPara defaults = LoadUpdatePara(ini);
    EXPECT_EQ(defaults.SrvPort, 9001);
    EXPECT_EQ(defaults.MaxConnNum, 1000);
    EXPECT_EQ(defaults.FAPN, "VAZEV");
    TxSocketPara p = defaults;
    p.MaxThreadCach = 7;
    p.FMIP = "10.1.2.3";
    p.TermAddrList[4] = "9101-0001,";
    EXPECT_EQ(SaveUpdatePara(ini, p), p);
    EXPECT_EQ(IniFile(ini).ReadString("UPDATE_PARA", "MAX_THREADCACH", ""), "7");
    EXPECT_EQ(IniFile(ini).ReadString("AddrList", "TermAddrList5", ""), "9101-0001,");
}

// The keys whose values open the server or travel in the upgrade's frames, holding values past
// their fields: each gives its default and is told once; the others are read as they are. The
// server listens on a port of 1~65535; a switch port of 0 (no address set) travels as it is.
TEST_F(UpgradeFileLoad, SettingsPastTheirFieldGiveTheirDefaultsAndAreTold) {
    const std::string ini = Path("Config.INI");
    {
        std::ofstream out(ini, std::ios::binary);
        out << "[UPDATE_PARA]\nSRV_PORT=0\nFMPort=0\nFBPort=65536\nMainPort=7000\n"
               "[UPDATEINFO]\nFileKind=256\nRebootTimes=300\nTermOper=abc\nBlockSize=1024\n";
    }
    RefusedSettings refused;
    const TxSocketPara p = LoadUpdatePara(ini);
    TxUpdateFile f;
    f.FileKind = 1;
    LoadUpdateInfo(ini, f);
    LoadUpdatePara(ini);
    EXPECT_EQ(p.SrvPort, 9001);
    EXPECT_EQ(p.FMPort, 0);
    EXPECT_EQ(p.FBPort, 0);
    EXPECT_EQ(p.MainPort, 7000);
    EXPECT_EQ(f.FileKind, 1);
    EXPECT_EQ(f.RebootTimes, 30);
    EXPECT_EQ(f.TermOper, 0);
    EXPECT_EQ(f.BlockSize, 1024);
    EXPECT_EQ(refused.Said(),
              (std::vector<std::string>{"[UPDATE_PARA] SRV_PORT=0 -> 9001", "[UPDATE_PARA] FBPort=65536 -> 0",
                                        "[UPDATEINFO] FileKind=256 -> 1", "[UPDATEINFO] RebootTimes=300 -> 30",
                                        "[UPDATEINFO] TermOper=abc -> 0"}));
}

// A text the console's GBK settings file cannot hold is refused naming its field as the forms
// label it, and nothing of the save is written.
TEST_F(UpgradeFileLoad, ATextAGbkSettingsFileCannotHoldIsRefusedByItsLabel) {
    const std::string ini = Path("Config.INI");
    const std::string before = "[UPDATEINFO]\nFileVer=1.00\n; \xB0\xE6\xB1\xBE\n";  // GBK
    {
        std::ofstream out(ini, std::ios::binary);
        out << before;
    }
    TxUpdateFile f;
    f.FilePath = "/tmp/\xF0\x9F\x98\x80/app.out";
    f.FileVer = "1.01";
    try {
        SaveUpdateInfo(ini, f);
        ADD_FAILURE() << "saved";
    } catch (const IniFile::Unsavable& e) {
        EXPECT_EQ(e.Field(), "文件路径");
    }
    std::ifstream in(ini, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
}

// ---- the window and its server ------------------------------------------------------------

TEST_F(UpdateConsole, StartsAnUpgradeByHandAndLogsIt) {
    Open();
    LoadFile();
    TerminalSim& t = Dial(0x91, 0x01, 0x00AB);
    QTreeWidgetItem* row = Known(t, QStringLiteral("9101-00AB"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Text(row, TfrmUpdate::colVendor), QStringLiteral("TBSM"));
    EXPECT_EQ(Text(row, TfrmUpdate::colModel), QStringLiteral("00000001"));
    EXPECT_EQ(Text(row, TfrmUpdate::colVersion), QStringLiteral("1.02"));
    EXPECT_EQ(Text(row, TfrmUpdate::colIp), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(TfrmUpdate::Mark(*row), TfrmUpdate::TMark::Ready);
    EXPECT_EQ(form->rzgstSession->text(), QStringLiteral("终端总连接数(台)：1"));

    Select({row});
    prompt.answers = {UiPrompt::Answer::Yes};
    const std::string before = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss").toStdString();
    form->rzbbtnMoveToUpDataClick();
    const std::string after = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss").toStdString();
    EXPECT_EQ(form->RunningCount(), 1);
    const auto check = Log("ok_CHECK_");
    ASSERT_EQ(check.size(), 1u);
    EXPECT_TRUE(check[0] == "终端地址9101-00AB,升级开始时间" + before + ",版本1.00" ||
                check[0] == "终端地址9101-00AB,升级开始时间" + after + ",版本1.00")
        << check[0];

    ASSERT_TRUE(clock.StepUntil([&] { return Text(row, TfrmUpdate::colState) == QStringLiteral("升级完成"); }));
    EXPECT_EQ(TfrmUpdate::Mark(*row), TfrmUpdate::TMark::Done);
    EXPECT_EQ(form->RunningCount(), 0);
    EXPECT_TRUE(t.Upgrade.Complete());
    const auto upload = Log("ok_Upload_");
    ASSERT_EQ(upload.size(), 1u);
    EXPECT_THAT(upload[0], HasSubstr(",补招率0.00%,共用时"));
    EXPECT_THAT(upload[0], HasSubstr(",登陆0次"));
    ASSERT_EQ(Log("ok_success_").size(), 1u);
    EXPECT_THAT(Log("ok_success_")[0], HasSubstr(",已经升级成功,当前版本号为1.00"));
}

// The state column keeps its width; a deny's whole reason is the cell's tooltip and a line of
// the day's error log with the terminal's address.
TEST_F(UpdateConsole, ADeniedStartShowsItsWholeReasonAsTooltipAndLogsIt) {
    Open();
    LoadFile();
    TerminalSim& t = Dial(0x91, 0x01, 0x00AC);
    t.Upgrade.Deny[1] = 13;  // the start record: "检查MD5出错"
    QTreeWidgetItem* row = Known(t, QStringLiteral("9101-00AC"));
    ASSERT_NE(row, nullptr);
    Select({row});
    prompt.answers = {UiPrompt::Answer::Yes};
    form->rzbbtnMoveToUpDataClick();
    const QString reason = QStringLiteral("错误: 检查MD5出错");
    ASSERT_TRUE(clock.Settle());
    EXPECT_EQ(Text(row, TfrmUpdate::colState), reason);
    EXPECT_EQ(row->toolTip(TfrmUpdate::colState), reason);
    EXPECT_EQ(form->rlvWaitTerm->columnWidth(TfrmUpdate::colState), 80);
    EXPECT_EQ(TfrmUpdate::Mark(*row), TfrmUpdate::TMark::Failed);
    EXPECT_EQ(form->RunningCount(), 0);
    const auto lines = Log(TfrmUpdate::kErrorLog);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], ::testing::StartsWith("终端地址9101-00AC,时间"));
    EXPECT_THAT(lines[0], ::testing::EndsWith(",错误: 检查MD5出错"));
}

// A terminal that reports the file's version is switched to the addresses the settings hold, as
// they stand; settings stored where they cannot go are told in the notice, naming the field and
// the tool, and nothing is sent.
class SwitchConsole : public UpdateConsole {
    void Configure(IniFile& ini) override {
        ini.WriteBool("UPDATEINFO", "TurnAfter", true);
        ini.WriteString("UPDATEINFO", "FileVer", "1.02");  // the terminal's
        ini.WriteString("UPDATE_PARA", "FMIP", "192.168.1.300");
        ini.WriteInteger("UPDATE_PARA", "FMPort", 9100);
        ini.WriteString("UPDATE_PARA", "FBIP", "10.0.0.2");
        ini.WriteInteger("UPDATE_PARA", "FBPort", 9200);
        ini.WriteString("UPDATE_PARA", "FAPN", "中国移动专网");
    }
};

TEST_F(SwitchConsole, TheSwitchGoesAsStoredOrIsToldAndSendsNothing) {
    Open();
    TerminalSim& refused = Dial(0x91, 0x01, 0x0001);
    ASSERT_NE(Known(refused, QStringLiteral("9101-0001")), nullptr);
    ASSERT_TRUE(clock.Settle());
    EXPECT_EQ(prompt.Notices(), std::vector<std::string>{"切换主站地址未下发：主用IP地址：IP地址设置不正确"});
    ASSERT_EQ(prompt.Of(RecordingPrompt::Kind::Notice).size(), 1u);
    EXPECT_EQ(prompt.Of(RecordingPrompt::Kind::Notice)[0].about.Tool, QStringLiteral("终端升级程序"));
    EXPECT_TRUE(prompt.Of(RecordingPrompt::Kind::Box).empty());
    EXPECT_TRUE(refused.ReceivedOf(0x04, 3).empty());
    EXPECT_TRUE(Log("ok_KICKBACK_").empty());

    prompt.calls.clear();
    form->UpdatePara.FMIP = "192.168.1.30";
    TerminalSim& moved = Dial(0x91, 0x01, 0x0002);
    ASSERT_NE(Known(moved, QStringLiteral("9101-0002")), nullptr);
    ASSERT_TRUE(clock.StepUntil([&] { return Log("ok_KICKBACK_").size() == 1; }));
    EXPECT_TRUE(prompt.Notices().empty());
    EXPECT_EQ(Hex(moved.Upgrade.SwitchParams),
              "C0 A8 01 1E 8C 23 0A 00 00 02 F0 23 D6 D0 B9 FA D2 C6 B6 AF D7 A8 CD F8 00 00 00 00");
}

// The console as it comes, with no switch address set and the switch after the upgrade ticked,
// and terminals that report the file's version: a switch with no main address or port sends
// nothing, told once in the notice naming the field, and the pane says it did not go; with an
// address set it goes as stored.
class DefaultSwitchConsole : public UpdateConsole {
    void Configure(IniFile& ini) override {
        ini.DeleteKey("UPDATEINFO", "TurnAfter");
        ini.WriteString("UPDATEINFO", "FileVer", "1.02");  // the terminal's
    }
};

TEST_F(DefaultSwitchConsole, NoSwitchGoesWithoutAMainAddressAndPort) {
    Open();
    ASSERT_TRUE(form->File().TurnAfter);
    ASSERT_EQ(form->UpdatePara.FMIP, "");
    ASSERT_EQ(form->UpdatePara.FMPort, 0);
    const struct {
        const char* Ip;  // nullptr: as the settings come
        int Port;
        std::string Refusal;  // empty: the switch goes
    } cases[] = {
        {nullptr, 0, "主用IP地址：未设置"},
        {"0.0.0.0", 9100, "主用IP地址：未设置"},
        {"192.168.1.30", 0, "主用IP地址端口：未设置"},
        {"192.168.1.30", 9100, ""},
    };
    uint16_t a2 = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Ip ? c.Ip : "(default)") + ":" + std::to_string(c.Port));
        if (c.Ip) {
            form->UpdatePara.FMIP = c.Ip;
            form->UpdatePara.FMPort = c.Port;
        }
        prompt.calls.clear();
        form->rzredtLog->clear();
        TerminalSim& t = Dial(0x91, 0x01, ++a2);
        const std::string address = "9101-000" + std::to_string(a2);
        ASSERT_NE(Known(t, QString::fromStdString(address)), nullptr);
        if (c.Refusal.empty()) {
            ASSERT_TRUE(clock.StepUntil([&] { return Log("ok_KICKBACK_").size() == 1; }));
            EXPECT_TRUE(prompt.calls.empty());
            EXPECT_EQ(Hex(t.Upgrade.SwitchParams),
                      "C0 A8 01 1E 8C 23 00 00 00 00 00 00 56 41 5A 45 56 00 00 00 00 00 00 00 00 00 00 00");
        } else {
            ASSERT_TRUE(clock.Settle());
            EXPECT_TRUE(t.ReceivedOf(0x04, 3).empty());
            EXPECT_EQ(prompt.Notices(), std::vector<std::string>{"切换主站地址未下发：" + c.Refusal});
            ASSERT_EQ(prompt.calls.size(), 1u);
            EXPECT_EQ(prompt.calls[0].about.Tool, QStringLiteral("终端升级程序"));
            EXPECT_TRUE(Log("ok_KICKBACK_").empty());
        }
        // The pane says what became of the switch, once.
        const QString pane = form->rzredtLog->toPlainText();
        const QString said = QString::fromStdString(
            ">>[" + address + "]" + (c.Refusal.empty() ? "下发切换主站地址命令" : "切换主站地址未下发：" + c.Refusal));
        EXPECT_EQ(pane.count(QStringLiteral(">>[") + QString::fromStdString(address) + QStringLiteral("]切换")) +
                      pane.count(QStringLiteral(">>[") + QString::fromStdString(address) + QStringLiteral("]下发")),
                  1)
            << pane.toStdString();
        EXPECT_TRUE(pane.contains(said)) << pane.toStdString();
    }
}

// A version is GBK in both directions: the file's goes out so in the start record, and a
// terminal's report is read so. The one reported back is the file's, and a terminal that runs it
// is switched, not upgraded again.
class ChineseVersionConsole : public UpdateConsole {
    void Configure(IniFile& ini) override {
        ini.WriteBool("UPDATEINFO", "TurnAfter", true);
        ini.WriteString("UPDATEINFO", "FileVer", "版本");
        ini.WriteString("UPDATE_PARA", "FMIP", "192.168.1.30");
        ini.WriteInteger("UPDATE_PARA", "FMPort", 9100);
    }
};

TEST_F(ChineseVersionConsole, ATerminalReportingTheFilesVersionInGbkRunsItAndIsSwitched) {
    Open();
    TerminalSim& t = Dial(0x91, 0x01, 0x0003);
    t.SoftVersion = "\xB0\xE6\xB1\xBE";  // 版本
    QTreeWidgetItem* row = Known(t, QStringLiteral("9101-0003"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Text(row, TfrmUpdate::colVersion), QStringLiteral("版本"));
    ASSERT_TRUE(clock.StepUntil([&] { return Log("ok_KICKBACK_").size() == 1; }));
    EXPECT_TRUE(prompt.Notices().empty());
}

TEST_F(UpdateConsole, ASecondConnectionOfATerminalReplacesTheFirst) {
    Open();
    TerminalSim& first = Dial(0x91, 0x01, 0x0001);
    Known(first, QStringLiteral("9101-0001"));
    TerminalSim& second = Dial(0x91, 0x01, 0x0001);
    ASSERT_TRUE(Until([&] { return form->rlvWaitTerm->topLevelItemCount() == 2; }));
    second.Login();
    ASSERT_TRUE(Until([&] { return !first.Connected(); }));
    ASSERT_TRUE(Until([&] { return form->rlvWaitTerm->topLevelItemCount() == 1; }));
    EXPECT_TRUE(second.Connected());
    EXPECT_EQ(form->rzgstSession->text(), QStringLiteral("终端总连接数(台)：1"));
}

TEST_F(UpdateConsole, CancelChangesNothingOnAFailedRowAndFreesAStartingOne) {
    Open();
    LoadFile();
    TerminalSim& t = Dial(0x91, 0x01, 0x0002);
    QTreeWidgetItem* row = Known(t, QStringLiteral("9101-0002"));
    t.AnswerRequests = false;  // the start record stays unconfirmed
    Select({row});
    prompt.answers = {UiPrompt::Answer::Yes};
    form->rzbbtnMoveToUpDataClick();
    ASSERT_EQ(TfrmUpdate::Mark(*row), TfrmUpdate::TMark::Starting);
    ASSERT_EQ(form->RunningCount(), 1);

    form->CancelUpdateClick();
    EXPECT_EQ(form->RunningCount(), 0);
    EXPECT_EQ(TfrmUpdate::Mark(*row), TfrmUpdate::TMark::Failed);
    EXPECT_EQ(Text(row, TfrmUpdate::colState), QStringLiteral("--"));
    ASSERT_TRUE(clock.Settle());
    EXPECT_EQ(t.ReceivedOf(0x13, 2).size(), 1u);

    form->CancelUpdateClick();
    ASSERT_TRUE(clock.Settle());
    EXPECT_EQ(form->RunningCount(), 0);
    EXPECT_EQ(t.ReceivedOf(0x13, 2).size(), 1u);
    EXPECT_EQ(TfrmUpdate::Mark(*row), TfrmUpdate::TMark::Failed);
}

TEST_F(UpdateConsole, CommandsWithoutSelectionOrFileSaySo) {
    Open();
    TerminalSim& t = Dial(0x91, 0x01, 0x0003);
    QTreeWidgetItem* row = Known(t, QStringLiteral("9101-0003"));
    form->rlvWaitTerm->clearSelection();
    form->rzbbtnMoveToUpDataClick();
    form->btuPauseClick();
    form->btuDeleteClick();
    form->TermResetClick();
    form->CancelUpdateClick();
    Select({row});
    prompt.answers = {UiPrompt::Answer::Yes};
    form->rzbbtnMoveToUpDataClick();
    std::vector<std::string> texts;
    for (const auto& c : prompt.calls) texts.push_back(c.text);
    EXPECT_THAT(texts, ElementsAre("请选择需要升级的终端！", "请选择需要暂停的终端！", "请选择需要删除的终端！",
                                   "请选择需要复位的终端！", "请选择需要取消的终端！", "确认要升级吗？",
                                   "没有升级文件！"));
    EXPECT_EQ(prompt.calls[0].title, "系统提示");
    EXPECT_EQ(prompt.calls[0].icon, UiPrompt::Icon::Warning);
    EXPECT_EQ(TfrmUpdate::Mark(*row), TfrmUpdate::TMark::Ready);
}

TEST_F(UpdateConsole, ShowingTheWindowAgainKeepsTheDaysLines) {
    Open();
    for (const char* kind : TfrmUpdate::kLogKinds) EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(TfrmUpdate::LogFileName(kind))));
    std::ofstream(TfrmUpdate::LogFileName("ok_CHECK_"), std::ios::app) << "first line\r\n";
    form.reset();
    Open();
    EXPECT_THAT(Log("ok_CHECK_"), ElementsAre("first line"));
}

TEST_F(UpdateConsole, TaskTimerStartsOnlyRowsThatNeedTheFile) {
    Open();
    LoadFile();
    form->AutoUpdate->setChecked(true);
    TerminalSim& same = Dial(0x91, 0x01, 0x0010);
    same.Canned[{0x09, 1}] = [] {
        std::vector<uint8_t> d;
        for (char ch : std::string("TBSM00000001") + "1.00") d.push_back(static_cast<uint8_t>(ch));
        d.resize(41, 0);
        return d;
    }();
    QTreeWidgetItem* sameRow = Known(same, QStringLiteral("9101-0010"));
    TerminalSim& silent = Dial(0x91, 0x01, 0x0011);
    silent.AnswerRequests = false;
    silent.Login();
    ASSERT_TRUE(clock.Settle());
    ASSERT_NE(form->RowOf("9101-0011"), nullptr);
    QTreeWidgetItem* silentRow = form->RowOf("9101-0011");
    ASSERT_EQ(TfrmUpdate::Mark(*silentRow), TfrmUpdate::TMark::Ready);

    struct Tick {
        int MaxTask;
        bool NewerTerminal;
        int Running;
    };
    QTreeWidgetItem* olderRow = nullptr;
    for (const Tick& k : {Tick{2, false, 0}, Tick{4, true, 0}, Tick{3, true, 1}}) {
        if (k.NewerTerminal && !olderRow) olderRow = Known(Dial(0x91, 0x01, 0x0012), QStringLiteral("9101-0012"));
        form->UpdatePara.MaxTask = k.MaxTask;
        form->Timer_TasksTimer();
        EXPECT_EQ(form->RunningCount(), k.Running) << "Max_Task " << k.MaxTask;
    }
    EXPECT_EQ(TfrmUpdate::Mark(*sameRow), TfrmUpdate::TMark::Ready);
    EXPECT_EQ(TfrmUpdate::Mark(*silentRow), TfrmUpdate::TMark::Ready);
    EXPECT_EQ(TfrmUpdate::Mark(*olderRow), TfrmUpdate::TMark::Starting);
}
