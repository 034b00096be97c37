// Start-up, type choice and closing of the main window, offscreen, in a temporary program
// folder, with the chooser answered by a dialog script.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "PubDef/AFN0C/PubClsMgr0C.h"
#include "PubDef/Catalog/PubArgConst.h"
#include "PubDef/Common/Globals.h"
#include "console/About.h"
#include "console/Channels.h"
#include "console/Config.h"
#include "console/SCommer.h"
#include "console/TermList.h"
#include "console/TermType.h"
#include "console/UnitMain.h"
#include "fakes/IniReports.h"
#include "fakes/LoopbackPeers.h"
#include "fakes/RecordingPrompt.h"
#include "fakes/TerminalSim.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

namespace {

// Runs the event loop until done() holds or ms milliseconds have passed. A timeout is not
// reported, so the checks after a call have to catch it. done() is asked first: when it already
// holds, no event is processed at all.
void Pump(const std::function<bool()>& done, int ms = 3000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Opens without text translation, so carriage returns and odd bytes come back as they are on disk
// and the byte-for-byte comparisons mean what they say. A file that is missing or cannot be opened
// gives the same empty string as an empty one.
std::string ReadAll(const std::string& file) {
    QFile f(QString::fromStdString(file));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

// Replaces the whole file. It returns void because ASSERT_TRUE needs that, and a failed open
// leaves only this helper: the test goes on with the failure recorded. The bytes are flushed when
// f is destroyed, so the file is complete on return.
void WriteAll(const std::string& file, const std::string& text) {
    QFile f(QString::fromStdString(file));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.data(), static_cast<qint64>(text.size()));
}

// The non-empty lines of a file.
std::vector<std::string> Lines(const std::string& file) {
    std::vector<std::string> out;
    std::string line;
    for (char c : ReadAll(file)) {
        if (c == '\n') {
            if (!line.empty()) out.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    // Text after the last newline is still a line, so a file without a final newline loses
    // nothing. For "a\r\n\nb" the result is "a" and "b".
    if (!line.empty()) out.push_back(line);
    return out;
}

// The parameter catalogue in use is marked by an Fn of its own; a catalogue built anew lacks
// the mark (its address tells nothing: the old one is freed first and its memory may be reused).
constexpr int kMarkFn = 9999;
// Needs an existing catalogue, since the pointer is used unchecked; the tests call it only after a
// TMainForm has been constructed.
void MarkCatalogue() { ArgConstList->AddItem(0, kMarkFn, "marked", 0); }
// With no catalogue at all the answer is false, so a catalogue that was freed and not replaced
// does not pass for a rebuilt one.
bool CatalogueBuiltAnew() { return ArgConstList && ArgConstList->IndexOfFn(kMarkFn) < 0; }

// A program folder of its own, no serial device, no real message boxes, and the end of the
// program recorded instead of done.
class Startup : public ::testing::Test {
protected:
    // Runs before a test makes its window, which matters because the window reads its settings and
    // opens its channel while it is being constructed. A folder that could not be created stops
    // the test here, before its body runs.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        SetProgramDir(dir.path().toStdString() + "/");
        TCOMMER::SetPortLister([] { return std::vector<std::string>{}; });
        Globals().Reset();
        // Counting instead of setting a flag lets the tests require exactly one end of the
        // program. The function is static and holds this fixture's address, so TearDown has to
        // replace it before the fixture is destroyed.
        TMainForm::ApplicationTerminate = [this] { ++terminated; };
    }
    // The windows are locals of the test bodies and are gone by now, so their destructors still
    // ran with the temporary folder and the recording hook in place. What is put back here is
    // static or global and would otherwise leak into the next test.
    void TearDown() override {
        TMainForm::ApplicationTerminate = [] { QCoreApplication::quit(); };
        TCOMMER::SetPortLister({});
        SetProgramDir("");
        Globals().Reset();
    }

    // The path is worked out at each call, so a test that moves the program folder half-way gets
    // paths in the new folder from then on.
    std::string File(const char* name) const { return ProgramFile(name); }

    // Shows the window and waits until the script has run and the first showing is over.
    void Start(TMainForm& form, DialogScript& script) {
        // The script must have its steps before this call. Both conditions are needed: the last
        // step may have run while the chooser it pressed a button in is still closing, and
        // TermForm turns null only once that is over.
        form.show();
        Pump([&] { return script.AllRun() && !TermForm; });
        // One more pass handles events that were still queued when the wait ended.
        QCoreApplication::processEvents();
    }

    QTemporaryDir dir;
    RecordingPrompt prompt;
    int terminated = 0;
};

// Each name serves twice: as a section of TermFile.ini and as the heading at item 0 of the
// terminal list. A change to one of them has to match both uses.
const char* const kType0 = "Hexwell采集终端";
const char* const kType1 = "Hexwell采集终端(Vavodo)";

TEST_F(Startup, CancelInTheChooserEndsTheProgramWritingOnlyTheResets) {
    WriteAll(File("Config.INI"), "[Config]\nAFN00Flag=1\nA3=1\nESAMEncrypt=1\nTermType=1\nAddrType=1\nMSA=5\n");
    const std::string termFile = std::string("[") + kType0 + "]\n终端地址1=1234-0001\n";
    WriteAll(File("TermFile.ini"), termFile);

    DialogScript script;
    QString status;
    // Starts at -2 because -1 is a real answer of a combo box without a selection; a handler that
    // never ran can thus be told from an empty control.
    int shownType = -2, shownMode = -2;
    // The controls are read before the button is pressed, while the dialog still exists; the
    // values are copied out and checked after the window has settled.
    script.Then("TTermForm", [&](QDialog& d) {
        auto& f = static_cast<TTermForm&>(d);
        status = f.StatusBar1->text();
        shownType = f.TermTypeRadio->ItemIndex();
        shownMode = f.CbTermAddrMode->currentIndex();
        Press(d, "Button2");
    });
    TMainForm form;
    Start(form, script);

    EXPECT_EQ(script.shown, QStringList{"TTermForm"});
    EXPECT_TRUE(script.errors.isEmpty()) << script.errors.join(";").toStdString();
    EXPECT_EQ(status, MainCaption());
    EXPECT_EQ(shownType, 1);
    EXPECT_EQ(shownMode, 1);
    EXPECT_EQ(terminated, 1);
    // The window was shown by Start, so being hidden again is an effect of the cancel.
    EXPECT_FALSE(form.isVisible());
    // Nothing of the first showing ran past the chooser.
    EXPECT_EQ(form.RegistryBuilds(), 0);
    EXPECT_EQ(form.FManager0C, nullptr);

    // The one-shot settings reset, the version written, nothing else touched.
    const std::vector<std::string> expected = {"[Config]",      "AFN00Flag=0",     "A3=0",
                                               "ESAMEncrypt=0", "TermType=1",      "AddrType=1",
                                               "MSA=5",         "[UpdateProject]", "ProjectVersion=" + ProjectVersion};
    // The order counts as well as the values: keys the file had are changed in place, MSA=5 and
    // the two type settings keep their lines, and the section that was not there comes at the end.
    // Blank lines are dropped by Lines and not compared.
    EXPECT_EQ(Lines(File("Config.INI")), expected);
    EXPECT_EQ(ReadAll(File("TermFile.ini")), termFile);
    EXPECT_TRUE(prompt.calls.empty());
}

// A Config.INI that is no UTF-8 or GBK text is named once and left byte for byte; the run
// goes on with the defaults.
TEST_F(Startup, AConfigFileThatIsNoTextIsNamedOnceAndLeftAsItIs) {
    // The literal has no byte order mark; the first case puts FF FE in front and copies the units
    // as bytes, two for each, in the byte order of a little-endian machine.
    const std::u16string utf16 = u"[Config]\r\nAFN00Flag=1\r\nTermType=1\r\n";
    std::string binary;
    // 7919 is odd, so every run of 256 steps passes through all byte values once, starting 13,
    // 252, 235. The 2048 bytes hold each value eight times, zero included, and are the same in
    // every run.
    for (int i = 0; i < 2048; ++i) binary += static_cast<char>((i * 7919 + 13) % 256);
    const std::pair<const char*, std::string> cases[] = {
        {"UTF-16", "\xFF\xFE" + std::string(reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2)},
        {"binary", binary},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // Each case gets a fresh folder, so neither sees files the other left. SetProgramDir has
        // to follow at once, before File is used for the write.
        QTemporaryDir own;
        SetProgramDir(own.path().toStdString() + "/");
        WriteAll(File("Config.INI"), bytes);
        prompt.calls.clear();
        DialogScript script;
        int shownType = -2;
        script.Then("TTermForm", [&](QDialog& d) {
            shownType = static_cast<TTermForm&>(d).TermTypeRadio->ItemIndex();
            Press(d, "Button2");
        });
        {
            // The inner block destroys the window before the file is read back, so a write made
            // during destruction would show up too. It also ends before the folder is removed.
            TMainForm form;
            Start(form, script);
            // The warning may come after the chooser has closed, so it is waited for separately;
            // the count of one is then checked after the window is gone.
            Pump([&] { return !prompt.calls.empty(); });
        }
        EXPECT_EQ(shownType, 0);  // the default, not the file's
        EXPECT_EQ(ReadAll(File("Config.INI")), bytes);
        ASSERT_EQ(prompt.calls.size(), 1u);
        EXPECT_EQ(prompt.calls[0].icon, UiPrompt::Icon::Warning);
        EXPECT_NE(prompt.calls[0].text.find(File("Config.INI")), std::string::npos) << prompt.calls[0].text;
    }
}

// A Config.INI whose MSA is 127 sends 127; one whose MSA is 200 (72 once cut to seven bits) is
// told at start, once, as a file left alone is, and the frames carry the default 0. The same
// start tells a terminal type, a parity and a web-service time-out no field holds, and leaves
// both files as they were.
TEST_F(Startup, ASettingPastItsFieldIsToldAtStartAndNeverSentCut) {
    // msa is the text put into the file and sent the value the frames must carry. The two differ
    // for 200, which has to go out as the default and not as its low seven bits.
    struct Case {
        const char* msa;
        int sent;
    };
    for (const Case& c : {Case{"127", 127}, Case{"200", 0}}) {
        SCOPED_TRACE(c.msa);
        QTemporaryDir own;
        SetProgramDir(own.path().toStdString() + "/");
        // The case with the bad MSA also gets the other bad settings, so one start has to report
        // all four; the good case has to stay silent.
        const bool bad = c.sent != 127;
        // Channel type 2 makes the program listen, so a simulated terminal can dial in and read
        // the frames that really go out.
        const std::string config = std::string("[Config]\nMSA=") + c.msa + "\nTermType=" + (bad ? "3" : "0") +
                                   "\n[Server]\nChannelType=2\nPort=" + std::to_string(ClosedLoopbackPort()) + "\n";
        const std::string com =
            bad ? "[串口]\n校验位=无效\n[WebService]\nWebService延时=0\n" : "[串口]\n校验位=偶校验\n";
        WriteAll(File("Config.INI"), config);
        WriteAll(File("COMconfig.ini"), com);
        prompt.calls.clear();
        DialogScript script;
        int shownType = -2;
        script.Then("TTermForm", [&](QDialog& d) {
            shownType = static_cast<TTermForm&>(d).TermTypeRadio->ItemIndex();
            Press(d, "Button1");
        });
        TMainForm form;
        Start(form, script);
        EXPECT_EQ(shownType, 0);
        ASSERT_EQ(form.RegistryBuilds(), 1);

        TerminalSim sim;
        // The port is asked from the open socket and not taken from the settings text, so a server
        // that failed to listen shows up in the connection check that follows.
        sim.DialServer(static_cast<quint16>(form.Channels().SvrSocket.ListeningPort()));
        ASSERT_TRUE(TerminalSim::WaitFor([&] { return sim.Connected(); }));
        sim.Login();
        // The answer to the login is waited for before the query, because on the server channel
        // the engine refuses a terminal that is not marked online and nothing would go out.
        ASSERT_TRUE(TerminalSim::WaitFor([&] { return !sim.ReceivedOf(0x00, 1).empty(); }));
        ASSERT_TRUE(form.SendEngine().QueryFn(0x0C, 2, 0));
        ASSERT_TRUE(TerminalSim::WaitFor([&] { return !sim.ReceivedOf(0x0C, 2).empty(); }));
        // The setting occupies the upper seven bits of A3, so the shift drops the lowest bit: 127
        // fits exactly, and a cut 200 would show as 72. Both the login answer and the query are in
        // Received, so the two ways of building a frame are covered.
        for (const TerminalSim::Frame& f : sim.Received) EXPECT_EQ(f.A3 >> 1, c.sent) << int(f.Afn);

        std::vector<std::string> told;
        for (const auto& call : prompt.calls) {
            EXPECT_EQ(call.icon, UiPrompt::Icon::Warning);
            told.push_back(call.text);
        }
        // What the window's creation read is told in one box, the chooser's in another.
        const std::vector<std::string> expected =
            bad ? std::vector<std::string>{
                      "文件 " + File("Config.INI") +
                          " 中 [Config] MSA=200 不是该项能取的值（0~127）：程序改用未设置该项时的值 0，该文件保持原样。\n"
                          "文件 " + File("COMconfig.ini") +
                          " 中 [串口] 校验位=无效 不是该项能取的值（无校验、奇校验、偶校验）：程序改用未设置该项时的值 "
                          "无校验，该文件保持原样。\n"
                          "文件 " + File("COMconfig.ini") +
                          " 中 [WebService] WebService延时=0 不是该项能取的值（1~86400）：程序改用未设置该项时的值 "
                          "10，该文件保持原样。",
                      "文件 " + File("Config.INI") +
                          " 中 [Config] TermType=3 不是该项能取的值（0~1）：程序改用未设置该项时的值 0，该文件保持原样。"}
                : std::vector<std::string>{};
        // Compares the number, the order and the full text of the boxes. In the bad case the first
        // box joins three settings with line breaks and the second names only TermType; in the
        // good case the list is empty.
        EXPECT_EQ(told, expected);
        // This file is compared as a whole because nothing in the run may write it. Config.INI
        // cannot be, since confirming the chooser changes it.
        EXPECT_EQ(ReadAll(File("COMconfig.ini")), com);
        // Only the chooser's OK wrote Config.INI: the type and address mode it confirmed.
        EXPECT_NE(ReadAll(File("Config.INI")).find(std::string("MSA=") + c.msa + "\n"), std::string::npos);
    }
}

TEST_F(Startup, CaptionsHaveTheirGlyphsAndTheDownlinkPaneStartsWithTheVersion) {
    // Every caption is Chinese: without a CJK font each menu draws as empty boxes.
    const QFontMetrics metrics(QApplication::font());
    for (const QChar c : QStringLiteral("终端"))
        EXPECT_TRUE(metrics.inFont(c)) << "no glyph for U+" << static_cast<int>(c.unicode());
    // The window is not shown in this test, so the first line of the pane has to come from its
    // construction.
    TMainForm form;
    ASSERT_GE(form.RichEdit1->LineCount(), 1);
    EXPECT_EQ(form.RichEdit1->Line(0), MainCaption().toStdString());
}

TEST_F(Startup, CancelWithoutConfigFileCreatesOnlyConfigIni) {
    DialogScript script;
    script.Then("TTermForm", {}, "Button2");
    TMainForm form;
    Start(form, script);
    EXPECT_EQ(terminated, 1);
    const std::vector<std::string> expected = {
        "[UpdateProject]", "ProjectVersion=" + ProjectVersion, "[Config]", "AFN00Flag=0", "A3=0", "ESAMEncrypt=0"};
    // With no file to start from, the order shows the order of writing: the version first, then
    // the three resets. TermType and AddrType are absent, because a cancelled chooser stores no
    // choice.
    EXPECT_EQ(Lines(File("Config.INI")), expected);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(File("TermFile.ini"))));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(File("COMconfig.ini"))));
}

// The rows of the type profiles: item, caption, visible at design, profile 0, profile 1
// ('s' show, 'h' hide, '-' untouched).
struct ProfileRow {
    const char* name;
    const char* caption;
    // Counts only for a profile marked '-'. AFN4FN204 is hidden at design and '-' in profile 0, so
    // type 0 must leave it hidden; AFN4FN240 is visible at design and must stay visible there.
    bool design;
    char p0;
    char p1;
};
const ProfileRow kProfiles[] = {
    {"AFN5FN060", "F60 切换到Shell", false, 's', '-'},
    {"AFN5FN061", "F61 切换到RS232", false, 's', '-'},
    {"AFN4FN203G", "203  通讯端口2配置参数", false, 's', 'h'},
    {"AFN4FN203", "203  扩展参数(Vavodo)", false, 'h', 's'},
    {"AFN4FN204G", "204  终端电能表/交流采样装置增补", false, 's', 'h'},
    {"AFN4FN204", "204  终端电能表/交流采样装置增补(Vavodo)", false, '-', 's'},
    {"AFN4FN208G", "208  通讯类增补参数配置", false, 's', 'h'},
    {"AFN4FN208", "208  通讯类增补参数配置(Vavodo)", false, 'h', 's'},
    {"AFN4FN215G", "215  测量点限值补充参数", false, 's', 'h'},
    {"AFN4FN215", "215  测量点限值补充参数(Vavodo)", false, 'h', 's'},
    {"AFN4FN219", "219 资产表号", true, 's', 'h'},
    {"AFN4FN219COR", "219 LCD参数信息(Vavodo)", true, 'h', 's'},
    {"AFN4FN220", "220 数据ID的状态信息(Vavodo)", false, 's', 'h'},
    {"AFN4FN220WJ", "220 终端上行通道方式", true, 'h', 's'},
    {"AFN4FN221", "221 电表信息(Vavodo)", false, '-', 's'},
    {"AFN4FN222", "222 参数版本(Vavodo)", false, 's', 'h'},
    {"N2221", "222 重点数据项(Vavodo)", true, 'h', 's'},
    {"N2191", "223 采集器是否带地址", true, 's', 'h'},
    {"AFN4FN223COR", "223 表序号映射信息(Vavodo)", true, 'h', 's'},
    {"AFN4FN224", "224 终端地址码(Ostrel)", true, 's', 'h'},
    {"AFN4FN224COR", "224 trace配置记录(Vavodo)", true, 'h', 's'},
    {"AFN4FN225COR", "225 终端脉冲端口信息(Vavodo)", true, 'h', 's'},
    {"AFN4FN240", "240 终端逻辑地址", true, '-', 's'},
    {"AFNAFN203G", "203 通讯端口2配置参数", false, 's', 'h'},
    {"AFNAFN203", "203 扩展参数(Vavodo)", false, 'h', 's'},
    {"AFNAFN204G", "204 终端电能表/交流采样装置增补", false, 's', 'h'},
    {"AFNAFN204", "204 终端电能表/交流采样装置增补(Vavodo)", false, 'h', 's'},
    {"AFNAFN208G", "208 通讯类增补参数配置", false, 's', 'h'},
    {"AFNAFN208", "208 通讯类增补参数配置(Vavodo)", false, 'h', 's'},
    {"AFNAFN215G", "215 测量点限值补充参数", false, 's', 'h'},
    {"AFNAFN215", "215 测量点限值补充参数(Vavodo)", false, 'h', 's'},
    {"AFNAFN219", "219 资产表号", true, 's', 'h'},
    {"AFNAFN219COR", "219 LCD参数信息(Vavodo)", true, 'h', 's'},
    {"AFNAFN220", "220 数据ID的状态信息(Vavodo)", false, 's', 'h'},
    {"AFNFN220WJ", "220 终端上行通道方式", true, 'h', 's'},
    {"AFNAFN221", "221 电表信息(Vavodo)", false, 'h', 's'},
    {"AFNAFN222", "222 参数版本", false, 's', 'h'},
    {"N2222", "222 重点数据项(Vavodo)", true, 'h', 's'},
    {"N2231", "223 采集器是否带地址", true, 's', 'h'},
    {"AFNAFN223COR", "223 表序号映射信息(Vavodo)", true, 'h', 's'},
    {"AFNAFN224COR", "224 trace配置记录(Vavodo)", true, 'h', 's'},
    {"AFNAFN225COR", "225 终端脉冲端口信息(Vavodo)", true, 'h', 's'},
    {"AFNAFN240", "240 终端逻辑地址", true, '-', 's'},
    {"AFN09F10", "010  终端支持的通信端口配置", true, 's', 'h'},
    {"AFN09F10COR", "010  本地通信模块版本信息(新376.1)", true, 'h', 's'},
    {"AFNCF012", "012  终端网络信号品质", false, 's', 'h'},
    {"AFNCF012COR", "012  控制输出回路开关接入状态量及变位标志(新376.1)", true, 'h', 's'},
};

// The profile's rows against the menus after a first type choice of the run.
void ExpectProfile(TMainForm& form, int type) {
    for (const ProfileRow& r : kProfiles) {
        QAction* a = form.MenuItem(r.name);
        // Stops before the null pointer is used. It leaves only this function, so the rows after a
        // missing item are not checked while the calling test goes on.
        ASSERT_NE(a, nullptr) << r.name;
        EXPECT_EQ(a->text().toStdString(), r.caption) << r.name;
        const char p = type == 0 ? r.p0 : r.p1;
        // The fallback to the design state is why a first choice is required. After type 1 and
        // then type 0, AFN4FN204 would keep the visibility type 1 gave it, while this line would
        // expect it hidden.
        const bool visible = p == '-' ? r.design : p == 's';
        EXPECT_EQ(a->isVisible(), visible) << r.name << " in type " << type;
    }
    for (const char* menu :
         {"AFN5", "AFN4", "AFN1", "AFNA", "AFN9", "AFN8", "AFNB", "AFNC", "AFND", "AFNE", "AFN10", "S1", "N1"})
        EXPECT_TRUE(form.MenuItem(menu)->isVisible()) << menu;
    // Items the table does not name are all shown, groups included.
    for (const char* item : {"AFN4G28", "AFN4FN226COR", "AFNAG26", "AFNCG2", "AFNCF011", "AFNDFN001", "AFN5FN001",
                             "AFN5G8", "AFN10F013", "AFNEFN003", "AFN0BF2"})
        EXPECT_TRUE(form.MenuItem(item)->isVisible()) << item;
}

// The file says type 0 and the script picks type 1, so every type 1 result below comes from the
// choice and not from the stored setting. Both sections have entries, so loading the wrong one
// would show.
TEST_F(Startup, ChoosingType1LoadsItsListAndAppliesItsProfile) {
    WriteAll(File("Config.INI"), "[Config]\nTermType=0\nAddrType=1\n");
    WriteAll(File("TermFile.ini"), std::string("[") + kType0 + "]\n终端地址1=1111-00001\n[" + kType1 +
                                       "]\n终端地址1=2222-00002\n终端地址2=3333-00003\n终端地址3=4444-0004\n");

    DialogScript script;
    script.Then("TTermForm", {{"TermTypeRadioItem1", true}, {"CbTermAddrMode", 1}}, "Button1");
    TMainForm form;
    // The mark goes in after construction and before the chooser, so its absence later means that
    // the type choice itself replaced the catalogue.
    MarkCatalogue();
    Start(form, script);
    ASSERT_TRUE(script.errors.isEmpty()) << script.errors.join(";").toStdString();
    EXPECT_EQ(terminated, 0);

    const IniFile config(File("Config.INI"));
    EXPECT_EQ(config.ReadInteger("Config", "TermType", -1), 1);
    EXPECT_EQ(config.ReadInteger("Config", "AddrType", -1), 1);
    EXPECT_EQ(form.FConfig.AddrType, 1);
    EXPECT_EQ(Globals().CurTermType, 1);

    // The type's list, in the decimal address mode (a 9-character entry is skipped).
    const TTermList& list = form.TermList();
    // Three items are the heading and two terminals: in address mode 1 the entries with five
    // digits after the hyphen are taken, and 4444-0004 has four.
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Caption(0), kType1);
    EXPECT_EQ(list.Caption(1), "2222-00002");
    EXPECT_EQ(list.Caption(2), "3333-00003");
    EXPECT_EQ(form.LVTermList->count(), 3);
    EXPECT_TRUE(form.pnlTermList->isVisibleTo(&form));

    ExpectProfile(form, 1);

    // Registries and catalogue built for type 1.
    EXPECT_EQ(form.RegistryBuilds(), 1);
    ASSERT_NE(form.FManager0C, nullptr);
    // Fn 12 has a different class for each type, which makes it a handy probe: TAFNC_F12COR_Class
    // for type 1, TAFNC_F12_Class for type 0.
    EXPECT_EQ(form.FManager0C->FindClassName(12), "TAFNC_F12COR_Class");
    EXPECT_TRUE(CatalogueBuiltAnew());
    EXPECT_EQ(ArgConstList->GetName(219), " LCD参数信息");
    EXPECT_TRUE(prompt.calls.empty());

    // Closing saves the list without online marks and never the heading.
    form.TermList().SetOnline(1, true);
    form.close();
    EXPECT_EQ(terminated, 1);
    const IniFile terms(File("TermFile.ini"));
    EXPECT_EQ(terms.ReadString(kType1, "终端地址1", ""), "2222-00002");
    EXPECT_EQ(terms.ReadString(kType1, "终端地址2", ""), "3333-00003");
    EXPECT_EQ(terms.ReadString(kType0, "终端地址1", ""), "1111-00001");
    EXPECT_EQ(terms.ReadString(kType1, "终端地址3", ""), "4444-0004");  // the other mode's entry stays
    // Item numbers become key numbers, and item 0 is the heading, so a key ending in 0 would mean
    // the heading had been saved as a terminal.
    for (const std::string& key : terms.ReadSection(kType1)) EXPECT_NE(key, "终端地址0");
    const IniFile after(File("Config.INI"));
    EXPECT_EQ(after.ReadString("UpdateProject", "ProjectVersion", ""), ProjectVersion);
    EXPECT_EQ(after.ReadInteger("Config", "AFN00Flag", -1), 0);
}

// The channel is open before the type is chosen: terminals that log in meanwhile are listed
// once the list is loaded (once, if the file has them) and written after the file's keys. A
// write that fails is told once, in Chinese, naming the file; the closing writes what waited.
TEST_F(Startup, LoginsBeforeTheTypeIsChosenStayListedAndAFailedWriteIsToldOnce) {
    WriteAll(File("Config.INI"), "[Config]\nTermType=0\nAddrType=0\n");
    const std::string section = std::string("[") + kType0 + "]\n终端地址1=1234-0001\n终端地址2=1234-0002\n";
    WriteAll(File("TermFile.ini"), section);
    // Declared before the script because the step below captures it by reference and logs
    // terminals in while the chooser is still open.
    TMainForm form;
    DialogScript script;
    script.Then("TTermForm", [&](QDialog& d) {
        // One terminal is in the file and the other is not. The first must end up as a mark on its
        // existing entry, the second as a new entry behind the file's own.
        form.MarkTerminalOnline("1234-0002", 1);
        form.MarkTerminalOnline("1234-0003", 2);
        QCoreApplication::processEvents();
        Press(d, "Button1");
    });
    Start(form, script);
    ASSERT_TRUE(script.errors.isEmpty()) << script.errors.join(";").toStdString();
    const TTermList& list = form.TermList();
    // The heading, the two terminals of the file and one new login make four; a login listed twice
    // would give five.
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Caption(2), "*1234-0002");
    EXPECT_EQ(list.Caption(3), "*1234-0003");
    // The list is written some time after the login, so the test waits for the file to grow. The
    // exact comparison that follows also shows that the star stays out of the file and that
    // numbering goes on at 3.
    Pump([&] { return ReadAll(File("TermFile.ini")).size() > section.size(); });
    EXPECT_EQ(ReadAll(File("TermFile.ini")), section + "终端地址3=1234-0003\n");

    {
        // Writes fail while this object lives. The block ends before the window is closed, so that
        // the closing can save what waited.
        FullDisk full(16);
        ASSERT_TRUE(full.ok());
        form.MarkTerminalOnline("1234-0004", 3);
        Pump([&] { return !prompt.calls.empty(); });
        // A second login during the same failure must not bring a second box; the two passes of
        // the event loop give a write it may have queued the chance to run and fail.
        form.MarkTerminalOnline("1234-0005", 4);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        ASSERT_EQ(prompt.calls.size(), 1u);
        EXPECT_EQ(prompt.calls[0].icon, UiPrompt::Icon::Warning);
        const std::string& text = prompt.calls[0].text;
        EXPECT_EQ(text.rfind("无法写入文件 " + File("TermFile.ini") + "：", 0), 0u) << text;
        // A failed write has to leave the earlier content whole, neither emptied nor half written.
        EXPECT_EQ(ReadAll(File("TermFile.ini")), section + "终端地址3=1234-0003\n");
    }
    // Both terminals that could not be saved go out with this one write, in login order and with
    // the next free numbers, 4 and 5. The box count stays at one, since this write succeeds.
    form.close();
    EXPECT_EQ(terminated, 1);
    EXPECT_EQ(ReadAll(File("TermFile.ini")), section + "终端地址3=1234-0003\n终端地址4=1234-0004\n终端地址5=1234-0005\n");
    EXPECT_EQ(prompt.calls.size(), 1u);
}

// A write that fails while the program closes is lost with it: each file is named once,
// saying the change was not saved, also the one whose failure was told before the closing.
TEST_F(Startup, AWriteThatFailsAtCloseSaysTheChangeWasNotSaved) {
    WriteAll(File("Config.INI"), "[Config]\nTermType=0\nAddrType=0\n");
    const std::string section = std::string("[") + kType0 + "]\n终端地址1=1234-0001\n";
    WriteAll(File("TermFile.ini"), section);
    DialogScript script;
    script.Then("TTermForm", {}, "Button1");
    TMainForm form;
    Start(form, script);
    ASSERT_TRUE(script.errors.isEmpty()) << script.errors.join(";").toStdString();
    // Lives to the end of the test, so the writes at closing fail as well. It is set up only after
    // the start, which needs to write normally.
    FullDisk full(16);
    ASSERT_TRUE(full.ok());
    form.MarkTerminalOnline("1234-0002", 1);
    // Waits for the failure before the closing. Its text promises that the change goes out with
    // the next write, which is true only while the program keeps running.
    Pump([&] { return !prompt.calls.empty(); });
    ASSERT_EQ(prompt.calls.size(), 1u);
    EXPECT_NE(prompt.calls[0].text.find("随下一次写入一并写入"), std::string::npos) << prompt.calls[0].text;

    form.close();
    EXPECT_EQ(terminated, 1);
    // One box from before the closing and one for each of the two files at the closing.
    ASSERT_EQ(prompt.calls.size(), 3u);
    for (const std::string& file : {File("TermFile.ini"), File("Config.INI")}) {
        // The search starts at the second box, because the first names TermFile.ini too and would
        // hide a missing message at closing.
        const auto said = std::find_if(prompt.calls.begin() + 1, prompt.calls.end(), [&](const auto& c) {
            return c.text.rfind("无法写入文件 " + file + "：", 0) == 0;
        });
        ASSERT_NE(said, prompt.calls.end()) << file;
        EXPECT_EQ(said->icon, UiPrompt::Icon::Warning);
        EXPECT_NE(said->text.find("程序正在退出，此次修改未保存。"), std::string::npos) << said->text;
        // The promise of a next write must be gone from the text now, since no later write will
        // come.
        EXPECT_EQ(said->text.find("随下一次写入"), std::string::npos) << said->text;
    }
    EXPECT_EQ(ReadAll(File("TermFile.ini")), section);
}

// The folder is empty, so the type comes from the script alone and the rows marked '-' are still
// in their design state when the profile is checked.
TEST_F(Startup, Type0ProfileFromAFreshStart) {
    DialogScript script;
    script.Then("TTermForm", {{"TermTypeRadioItem0", true}}, "Button1");
    TMainForm form;
    Start(form, script);
    EXPECT_EQ(Globals().CurTermType, 0);
    EXPECT_EQ(form.TermList().Caption(0), kType0);
    ExpectProfile(form, 0);
    EXPECT_EQ(form.FManager0C->FindClassName(12), "TAFNC_F12_Class");
}

// Every menu the terminal type shows is on the menu bar, none behind its overflow mark, once
// the window has the size it opens at on a screen wide enough (1920 pixels); on a 1366-pixel
// screen the window stays on the screen.
TEST_F(Startup, WindowOpensWideEnoughForEveryMenu) {
    for (int type : {0, 1}) {
        SCOPED_TRACE(type);
        DialogScript script;
        script.Then("TTermForm", {{QStringLiteral("TermTypeRadioItem%1").arg(type), true}}, "Button1");
        TMainForm form;
        Start(form, script);
        // The size is worked out for a given screen and set by hand, so the result does not depend
        // on the offscreen platform's own screen. The event pass after it lets the menu bar lay
        // itself out before its geometry is read.
        form.resize(form.InitialSize(QSize(1920, 1080)));
        QCoreApplication::processEvents();
        QMenuBar* bar = form.menuBar();
        int shown = 0;
        for (QAction* a : bar->actions()) {
            if (!a->isVisible()) continue;
            ++shown;
            // An item the bar could not place has no valid rectangle. right() is the last column
            // inside the rectangle, so being below the width means that the whole item fits.
            const QRect r = bar->actionGeometry(a);
            EXPECT_TRUE(r.isValid() && r.right() < bar->width()) << a->text().toStdString();
        }
        // Guards the loop against passing with nothing to check, as it skips hidden menus.
        EXPECT_GE(shown, 19);
        // This is the name Qt gives the button that opens the menus that did not fit. It may not
        // exist or may exist hidden; both mean no overflow.
        const auto* overflow = bar->findChild<QWidget*>(QStringLiteral("qt_menubar_ext_button"));
        EXPECT_TRUE(!overflow || overflow->isHidden());
        // Only the window size is limited here; whether all menus fit at that width is not asked.
        const QSize small = form.InitialSize(QSize(1366, 728));
        EXPECT_LE(small.width(), 1366);
        EXPECT_LE(small.height(), 728);
    }
}

// QDialog rejects on Esc by default, while this chooser has to accept. Type 1 is picked first, so
// a confirmed choice differs from the default 0 both in memory and in the file.
TEST_F(Startup, EscConfirmsTheChooser) {
    DialogScript script;
    script.Then("TTermForm", [](QDialog& d) {
        SetControl(d, "TermTypeRadioItem1", true);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    TMainForm form;
    Start(form, script);
    EXPECT_TRUE(script.leftOpen.isEmpty());
    EXPECT_EQ(terminated, 0);
    EXPECT_EQ(Globals().CurTermType, 1);
    EXPECT_EQ(IniFile(File("Config.INI")).ReadInteger("Config", "TermType", -1), 1);
}

// Separates two effects of the chooser: the registries are rebuilt however it closes, while the
// type, the list heading and the file change only when it is confirmed.
TEST_F(Startup, ChoosingTheTypeAgainRebuildsRegistriesAlsoOnCancel) {
    DialogScript script;
    script.Then("TTermForm", {{"TermTypeRadioItem0", true}}, "Button1");
    TMainForm form;
    Start(form, script);
    ASSERT_EQ(form.RegistryBuilds(), 1);

    // These pointers are only compared later, never followed, as their objects are freed by the
    // rebuild. A different address is certain only while the new registry is created before the
    // old one goes; otherwise its memory could be used again.
    const auto* reg0C = form.FManager0C.get();
    const auto* reg0A = form.FManager0A.get();
    const auto* reg09 = form.FManager09.get();
    const auto* reg0D = form.FManager0D.get();
    const auto* reg0E = form.FManager0E.get();
    const auto* reg0AA = form.FManager0AA.get();
    const auto* reg05 = form.FManager05.get();
    const auto* reg10 = form.FManager10.get();
    ASSERT_NE(form.FManager06.get(), nullptr);
    ASSERT_NE(form.FManager0F.get(), nullptr);
    // The command families' registries answer the reply dispatch.
    const TReplyRegistries& plugged = form.ReplyDispatch().Core.Registries;
    EXPECT_TRUE(plugged.Manager05 && plugged.Manager06 && plugged.Manager0F && plugged.Manager10);
    // Set after the first build, so only the rebuild below can remove it.
    MarkCatalogue();
    // Another type is selected and then cancelled. Were the selection taken over in spite of the
    // cancel, the checks for type 0 below would fail.
    script.Then("TTermForm", {{"TermTypeRadioItem1", true}}, "Button2");
    // The call returns once the chooser has closed, so the results can be checked at once without
    // pumping events.
    form.BtnSelectClick();
    EXPECT_TRUE(script.AllRun());
    EXPECT_EQ(form.RegistryBuilds(), 2);
    EXPECT_NE(form.FManager0C.get(), reg0C);
    EXPECT_NE(form.FManager0A.get(), reg0A);
    EXPECT_NE(form.FManager09.get(), reg09);
    EXPECT_NE(form.FManager0D.get(), reg0D);
    EXPECT_NE(form.FManager0E.get(), reg0E);
    EXPECT_NE(form.FManager0AA.get(), reg0AA);
    EXPECT_NE(form.FManager05.get(), reg05);
    EXPECT_NE(form.FManager10.get(), reg10);
    EXPECT_TRUE(CatalogueBuiltAnew());
    // The type stays as it was, and so does the file.
    EXPECT_EQ(Globals().CurTermType, 0);
    EXPECT_EQ(form.TermList().Caption(0), kType0);
    EXPECT_EQ(IniFile(File("Config.INI")).ReadInteger("Config", "TermType", -1), 0);

    // Confirmed: the new type's registries and names.
    script.Then("TTermForm", {{"TermTypeRadioItem1", true}}, "Button1");
    form.BtnSelectClick();
    EXPECT_EQ(form.RegistryBuilds(), 3);
    EXPECT_EQ(Globals().CurTermType, 1);
    EXPECT_EQ(form.FManager0C->FindClassName(12), "TAFNC_F12COR_Class");
    EXPECT_EQ(ArgConstList->GetName(219), " LCD参数信息");
    EXPECT_EQ(form.TermList().Caption(0), kType1);
}

TEST_F(Startup, StatusBarShowsTheChannelOpenedAtCreation) {
    // Constructed but never shown: the channel is opened and the status bar filled before any type
    // is chosen. With no settings file the values are the defaults, and the empty port list makes
    // the open fail on any machine.
    TMainForm form;
    EXPECT_EQ(form.StatusText(0), "【当前通讯方式】：COM1 [9600] Parity = 无校验 8,1");
    EXPECT_EQ(form.StatusText(1), "PW1 = 0  PW2 = 0");
    // The serial device is missing: reported, and the program runs on.
    EXPECT_NE(form.RichEdit1->Text().find("指定的通信口不存在"), std::string::npos);
    EXPECT_TRUE(form.RadioButtonNR->isChecked());
    EXPECT_TRUE(form.tmrupdatefiles->isActive());
    EXPECT_EQ(form.windowTitle(), MainCaption());
}

// The handler is called directly, so the test needs neither a shown window nor keyboard focus.
TEST_F(Startup, F5TogglesTheSerialPortByItsFlagAlone) {
    TMainForm form;
    ASSERT_EQ(form.Channels().SerialOpen, 0);
    form.BtnClearClick();
    // The open fails (no device), yet the flag and the caption say open.
    form.FormKeyDown(Qt::Key_F5);
    // The flag follows the key and not the result of the open. The next press must therefore take
    // the closing branch even though no port was ever open.
    EXPECT_EQ(form.Channels().SerialOpen, 1);
    EXPECT_EQ(form.MenuItem("N2")->text(), "关闭串口");
    form.FormKeyDown(Qt::Key_F5);
    EXPECT_EQ(form.Channels().SerialOpen, 0);
    EXPECT_EQ(form.MenuItem("N2")->text(), "打开串口");
    EXPECT_EQ(form.RichEdit1->Line(form.RichEdit1->LineCount() - 1), "关闭串口成功！！！");
}

TEST_F(Startup, HotKeysOpenTheirCommands) {
    TMainForm form;
    DialogScript script;
    script.Then("TSetServerForm", {}, "BtnCancel");
    script.Then("TConfigForm", {}, "BitBtn2");
    // Each key opens a dialog that blocks until its script step closes it, so the steps have to be
    // queued beforehand and in the order of the keys.
    form.FormKeyDown(Qt::Key_F1);
    form.FormKeyDown(Qt::Key_F2);
    EXPECT_EQ(script.shown, (QStringList{"TSetServerForm", "TConfigForm"}));
    EXPECT_TRUE(script.errors.isEmpty()) << script.errors.join(";").toStdString();

    // Each pane gets a line first, so clearing just one would leave the sum above zero.
    form.RichEdit1->Add("x");
    form.RichEdit2->Add("y");
    form.FormKeyDown(Qt::Key_F3);
    EXPECT_EQ(form.RichEdit1->LineCount() + form.RichEdit2->LineCount(), 0);

    // F6 and F7: the automatic and the manual calibration forms; commands whose units are not
    // there yet do nothing.
    script.Then("TfrmVerifyMain", [](QDialog& d) { d.reject(); });
    script.Then("TA5F5XForm", {}, "BtnCancel");
    // Four keys are sent but only two names may be added to the list, in key order; this shows
    // that F4 and F9 open no dialog.
    for (int key : {Qt::Key_F4, Qt::Key_F6, Qt::Key_F7, Qt::Key_F9}) form.FormKeyDown(key);
    EXPECT_EQ(script.shown, (QStringList{"TSetServerForm", "TConfigForm", "TfrmVerifyMain", "TA5F5XForm"}));
    // F12 is not sent through FormKeyDown: it is bound as the shortcut of a menu item, so the
    // binding itself is checked.
    EXPECT_EQ(form.MenuItem("P1")->shortcut(), QKeySequence(Qt::Key_F12));
}

TEST_F(Startup, AboutBoxShowsTheCaptionAndHotKeys) {
    TMainForm form;
    DialogScript script;
    QString label;
    QString memo;
    // A QPointer turns null when its object is destroyed, so it can tell that a box is gone
    // without touching freed memory. The label and the memo text are copied inside the handler for
    // the same reason.
    std::vector<QPointer<TAboutBox>> shown;
    script.Then("TAboutBox", [&](QDialog& d) {
        auto& box = static_cast<TAboutBox&>(d);
        label = box.Label2->text();
        memo = box.Memo1->toPlainText();
        shown.emplace_back(&box);
        Press(d, "OKButton");
    });
    script.Then("TAboutBox", [&](QDialog& d) {
        shown.emplace_back(static_cast<TAboutBox*>(&d));
        Press(d, "OKButton");
    });
    // A new box each time, freed at its close.
    for (int click = 1; click <= 2; ++click) {
        form.MenuClick("MnIVersion");
        // Comes before back(), which must not be called on an empty vector, and shows that each
        // click opened one more box.
        ASSERT_EQ(shown.size(), static_cast<size_t>(click));
        EXPECT_TRUE(shown.back().isNull()) << click;
        EXPECT_TRUE(AboutBox.isNull()) << click;
    }
    EXPECT_EQ(label, "\r" + form.windowTitle());
    const QStringList lines = {"快捷键：",
                               "",
                               "F1:打开【通讯方式\r】",
                               "F2:打开【报文配置】",
                               "F3:清除窗体信息",
                               "F4:重复发送上次报文",
                               "F5:打开/关闭串口",
                               "F6:打开【自动校表】",
                               "F7:打开【手动校表】",
                               "F9:查询终端版本【测试通道】",
                               "F12:打开【生产调试】"};
    EXPECT_EQ(TAboutBox::HotKeyLines(), lines);
    // Only both ends of the memo are compared; the full list, with the carriage return in its F1
    // line, is checked above on the strings, because a text control need not return that character
    // unchanged.
    EXPECT_TRUE(memo.startsWith("快捷键："));
    EXPECT_TRUE(memo.endsWith("F9:查询终端版本【测试通道】\nF12:打开【生产调试】"));
}

TEST_F(Startup, ExitClosesAndSaves) {
    DialogScript script;
    script.Then("TTermForm", {{"TermTypeRadioItem0", true}, {"CbTermAddrMode", 0}}, "Button1");
    TMainForm form;
    Start(form, script);
    // Added straight to the list, without a login, and in the nine-character form of address mode
    // 0 chosen above, so only the saving at exit can bring it into the file.
    form.TermList().Add("1234-0001");
    form.MenuClick("BtnExit");
    EXPECT_EQ(terminated, 1);
    EXPECT_EQ(IniFile(File("TermFile.ini")).ReadString(kType0, "终端地址1", ""), "1234-0001");
    EXPECT_EQ(IniFile(File("Config.INI")).ReadInteger("Config", "ESAMEncrypt", -1), 0);
}

}  // namespace
