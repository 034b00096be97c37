// The self-update client against a loopback update server, in a program folder of its own.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "PubDef/Common/Encoding.h"
#include "console/Config.h"
#include "console/SelfUpdate.h"
#include "console/UnitMain.h"
#include "fakes/MainFormEnv.h"
#include "fakes/RecordingPrompt.h"
#include "fakes/UpdateServer.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "fakes/SafetyBound.h"

namespace {
constexpr int kWaitMs = kSafetyBoundMs;
using Bytes = std::vector<uint8_t>;
using Fault = UpdateServer::Fault;

// Byte i is seed + 7 * i modulo 256: seed 1 gives 1, 8, 15, and at i = 37 the sum 260 wraps to 4.
// A shift by fewer than 256 bytes changes the content and so fails a comparison.
Bytes Pattern(size_t n, uint8_t seed) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(seed + i * 7);
    return b;
}

Bytes ReadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray a = f.readAll();
    return Bytes(a.begin(), a.end());
}

void WriteFile(const QString& path, const std::string& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), static_cast<qint64>(text.size()));
}

class SelfUpdateTest : public ::testing::Test {
protected:
    // The program folder must exist and be set before an update starts, since the configuration
    // and the installed files are looked up under it. The hooks keep the effects inside the test:
    // lines are collected, the version goes to this folder's configuration, and a restart is just
    // counted.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir().mkpath(Dir()));
        SetProgramDir(Dir().toStdString());
        savedVersion_ = ProjectVersion;
        UpdateFilesIP = "127.0.0.1";
        UpdateFilesPort = server.Port();
        update.ProgramFileName = "termbench";
        update.Downlink = [this](const std::string& s) { down.push_back(s); };
        update.WriteConfig = [] { IniFile(ConfigFileName()).WriteString("UpdateProject", "ProjectVersion", ProjectVersion); };
        update.Restart = [this] { ++restarts; };
    }
    // The version and the server address are globals shared with other tests of the process, so
    // they are put back here, also when a test ends early at an assertion.
    void TearDown() override {
        ProjectVersion = savedVersion_;
        UpdateFilesIP = kDefaultUpdateFilesIP;
        UpdateFilesPort = 9444;
        SetProgramDir("");
    }
    // The program folder, one below the temporary folder (to see files written beside it).
    QString Dir() const { return dir_.path() + "/prog/"; }
    bool TempExists() const { return QDir(Dir() + "TEMP").exists(); }
    // Runs the update until the server has n replies (and a little longer for the client).
    void RunUntilReplies(size_t n) {
        // The wait runs the event loop, which the exchange needs to move on. Replies already in
        // the list count towards n, so a caller that runs this more than once clears the list
        // first.
        update.StartSelfUpdate();
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.Replies.size() >= n; }, kWaitMs));
        QTest::qWait(50);
    }

    QTemporaryDir dir_;
    std::string savedVersion_;
    UpdateServer server;
    TSelfUpdate update;
    RecordingPrompt prompt;
    std::vector<std::string> down;
    int restarts = 0;
};

TEST_F(SelfUpdateTest, VersionDecidesAndTheOperatorConfirms) {
    struct Case {
        const char* local;
        std::array<uint8_t, 3> server;
        bool asked;
        UiPrompt::Answer answer;
        Bytes reply;
    };
    // The numbers are compared from the left: 2.9.99 is older than 3.0.38 although its later parts
    // are larger, and 4.0.0 is newer than 3.9.99. An equal version is not newer.
    const Case cases[] = {
        {"3.0.38", {3, 0, 38}, false, {}, {0x03, 0x04}},
        {"3.0.38", {2, 9, 99}, false, {}, {0x03, 0x04}},
        {"3.9.99", {4, 0, 0}, true, UiPrompt::Answer::Ok, {0x03, 0x01}},
        {"3.0.38", {3, 0, 39}, true, UiPrompt::Answer::Cancel, {0x03, 0x04}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.local);
        ProjectVersion = c.local;
        server.Version = c.server;
        server.Replies.clear();
        prompt.calls.clear();
        // An answer is queued only where a question will come; one left over could answer the
        // question of a later case.
        if (c.asked) prompt.answers.push_back(c.answer);
        RunUntilReplies(1);
        EXPECT_EQ(server.Replies.front(), c.reply);
        ASSERT_EQ(prompt.calls.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(prompt.calls[0].text, "程序有新版本，现在更新吗？升级过程可以继续工作^_^");
        }
        // Declined or not newer: the folder is gone.
        EXPECT_EQ(TempExists(), c.reply[1] == 0x01);
    }
}

TEST_F(SelfUpdateTest, FullExchangeInstallsEveryFileAndKeepsTheOldOnes) {
    WriteFile(Dir() + "termbench", "old program");
    QFile::setPermissions(Dir() + "termbench", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const Bytes program = Pattern(5000, 1);  // parts of 2048, 2048 and 904 bytes
    const Bytes config = Pattern(2048, 9);   // one full part
    server.Files = {{"TermBench.EXE", program}, {"Param.ini", config}};
    // One answer is for the version question and one for the offer to restart.
    prompt.answers = {UiPrompt::Answer::Ok, UiPrompt::Answer::Ok};
    // Nine replies: one to the version, five for the first file (two to begin it and one for each
    // of its three parts) and three for the second, which has one part.
    RunUntilReplies(9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return restarts == 1; }, kWaitMs));

    const std::vector<Bytes> expected = {{0x03, 0x01}, {0x01, 0x05}, {0x05, 0x02}, {0x02, 0x02}, {0x02, 0x02},
                                         {0x02, 0x02}, {0x01, 0x05}, {0x05, 0x02}, {0x02, 0x02}};
    EXPECT_EQ(server.Replies, expected);
    EXPECT_TRUE(server.Mismatches.empty());
    // TermBench.EXE from the server lands under ProgramFileName, while Param.ini keeps its name.
    EXPECT_EQ(ReadFile(Dir() + "termbench"), program);
    EXPECT_EQ(ReadFile(Dir() + "Param.ini"), config);
    EXPECT_TRUE(QFile::permissions(Dir() + "termbench") & QFile::ExeOwner);
    const QByteArray old = QByteArray::fromStdString("old program");
    EXPECT_EQ(ReadFile(Dir() + "TEMP/termbenchOLD"), Bytes(old.begin(), old.end()));
    EXPECT_EQ(ProjectVersion, "3.0.39");
    EXPECT_EQ(IniFile(ConfigFileName()).ReadString("UpdateProject", "ProjectVersion", ""), "3.0.39");
    EXPECT_EQ(prompt.calls.back().text, "程序更新完毕，可查看版本信息获取新版本信息，重新打开软件？");
    EXPECT_FALSE(update.Downloading());
}

TEST_F(SelfUpdateTest, BrokenTransfersInstallNothing) {
    struct Case {
        const char* what;
        Fault fault;
    };
    const Case cases[] = {{"silent stall", Fault::Stall},
                          {"half a part, then nothing", Fault::HalfPartStall},
                          {"half a part, then the drop", Fault::HalfPartDrop},
                          {"end before the file is whole", Fault::EarlyEnd}};
    // A silent transfer ends when the client's own limit runs out, so that limit is cut to 300 ms
    // here.
    update.StallMs = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectVersion = "3.0.38";
        server.Files = {{"new.bin", Pattern(6000, 3)}};
        server.FaultKind = c.fault;
        server.Replies.clear();
        prompt.answers = {UiPrompt::Answer::Ok};
        prompt.calls.clear();
        // As in the full exchange, the fourth reply answers the first part, 2048 of the 6000
        // bytes, so the transfer had really begun before it broke.
        RunUntilReplies(4);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !update.Downloading(); }, kWaitMs));
        // A late install or question would show up in this pause; without it the checks could pass
        // too early.
        QTest::qWait(100);
        EXPECT_FALSE(QFile::exists(Dir() + "new.bin"));
        EXPECT_EQ(ProjectVersion, "3.0.38");
        EXPECT_EQ(restarts, 0);
        EXPECT_EQ(prompt.calls.size(), 1u);  // the version question only
    }
}

TEST_F(SelfUpdateTest, NameWithAFolderPartWritesNothing) {
    // The backslash is refused like the slash, although on Linux it is an ordinary character in a
    // file name.
    for (const char* name : {"../x", "sub/x", "/tmp/x", "..\\x"}) {
        SCOPED_TRACE(name);
        server.Files = {{name, Pattern(10, 0)}};
        server.Replies.clear();
        prompt.calls.clear();
        prompt.answers = {UiPrompt::Answer::Ok};
        RunUntilReplies(1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return prompt.calls.size() == 2; }, kWaitMs));
        EXPECT_EQ(prompt.calls[1].text.rfind("升级过程出错！[", 0), 0u) << prompt.calls[1].text;
        EXPECT_EQ(server.Replies.size(), 1u);
        const auto entries = [](const QString& d) { return QDir(d).entryList(QDir::NoDotAndDotDot | QDir::AllEntries); };
        // The program folder lies one level down, so a file written through ../x would show up in
        // this listing.
        EXPECT_EQ(entries(dir_.path()), QStringList{"prog"});
        EXPECT_EQ(entries(Dir()), QStringList{"TEMP"});
        EXPECT_EQ(entries(Dir() + "TEMP"), QStringList());
    }
}

TEST_F(SelfUpdateTest, RefusedConnectionIsReported) {
    UpdateFilesPort = 1;  // nothing listens there
    update.StartSelfUpdate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return down.size() >= 2; }, kWaitMs));
    EXPECT_EQ(down[0], "连接升级服务器失败！");
    EXPECT_EQ(down[1].rfind("ERROR CODE=", 0), 0u);
}

// The window: "升级后台" takes the server and connects; a tick while a file is being
// received does not connect again.
TEST(SelfUpdateWindow, DialogConnectsAndATickDuringADownloadDoesNotReconnect) {
    MainFormEnv env;
    const std::string saved = ProjectVersion;
    ProjectVersion = "3.0.38";
    UpdateServer server;
    server.Files = {{"big.bin", Pattern(9000, 5)}};
    server.FaultKind = Fault::Stall;
    // 9000 bytes make five parts, four of 2048 and one of 808, so a stall after two keeps the
    // client in the middle of the download.
    server.FaultAfterParts = 2;
    RecordingPrompt prompt;
    prompt.answers = {UiPrompt::Answer::Ok};
    {
        TMainForm form;
        DialogScript script;
        // The script has to be in place before the menu click, which shows the dialog modally and
        // returns after it closes.
        script.Then("TFUpdateFiles",
                    {{"edtServerIP", QStringLiteral("127.0.0.1")}, {"edtPort", QString::number(server.Port())}},
                    "btnUpdate");
        form.MenuClick("miUpdatePro");
        EXPECT_TRUE(script.AllRun());
        EXPECT_EQ(UpdateFilesIP, "127.0.0.1");
        EXPECT_EQ(IniFile(env.File("Config.INI")).ReadInteger("UpdateProject", "UpdateFilesPort", 0), server.Port());
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.Replies.size() >= 4 && form.SelfUpdate().Downloading(); }, kWaitMs));
        EXPECT_EQ(form.StatusText(3), "正在升级...");
        // Calls the timer's handler directly instead of waiting for a tick; the pause after it
        // gives a second connection time to reach the server's count.
        form.tmrupdatefilesTimer();
        QTest::qWait(100);
        EXPECT_EQ(server.Connections, 1);
    }
    ProjectVersion = saved;
    UpdateFilesIP = kDefaultUpdateFilesIP;
    UpdateFilesPort = 9444;
}

// A port that is no number, or none the connection carries, keeps the dialog open and the port
// in use (70000 would connect to 4464); so does an address a GBK Config.INI cannot keep, which
// every later save of the file would refuse.
TEST(SelfUpdateWindow, PortThatIsNoNumberOrPastTwoBytesKeepsTheDialogOpen) {
    MainFormEnv env;
    {
        // The Chinese text makes this a GBK file, and the block closes it before the dialog uses
        // it. The emoji has no GBK code, which is why the last case cannot be saved.
        QFile config(QString::fromStdString(ConfigFileName()));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(QByteArray::fromStdString(Utf8ToGbk("[说明]\r\n名称=主站\r\n")));
    }
    const std::string ipBefore = UpdateFilesIP;
    const int portBefore = UpdateFilesPort;
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"edtPort", "9x"}, {"edtPort", "70000"}, {"edtPort", "0"}, {"edtServerIP", "主站😀"}};
    for (const auto& [edit, typed] : cases) {
        SCOPED_TRACE(typed);
        RecordingPrompt prompt;
        TFUpdateFiles form;
        form.findChild<QLineEdit*>(edit)->setText(QString::fromUtf8(typed));
        form.show();
        Press(form, "btnUpdate");
        EXPECT_TRUE(form.isVisible());
        ASSERT_EQ(prompt.calls.size(), 1u);
        // The message begins with the label of the field that was refused, and for the address it
        // also names the character that cannot be kept.
        EXPECT_EQ(prompt.calls[0].text.rfind(std::string(edit) == "edtPort" ? "端口：" : "服务器IP：字符“😀”", 0), 0u)
            << prompt.calls[0].text;
        // Both settings are checked in each case, since a field that is fine must not be taken
        // over when the other is refused.
        EXPECT_EQ(UpdateFilesPort, portBefore);
        EXPECT_EQ(UpdateFilesIP, ipBefore);
    }
}
}  // namespace
