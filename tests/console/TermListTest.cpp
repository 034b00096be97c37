#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <sys/resource.h>
#include <zip.h>

#include "PubDef/Common/Encoding.h"
#include "console/AddTermForm.h"
#include "console/TermList.h"
#include "PubDef/Common/Format.h"
#include "fakes/FileEvents.h"
#include "fakes/IniReports.h"
#include "fakes/RecordingPrompt.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "platform/Spreadsheet.h"

namespace {

using Answer = UiPrompt::Answer;
using Strings = std::vector<std::string>;

std::string ReadFile(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

class TermListTest : public ::testing::Test {
protected:
    void SetUp() override { SetProgramDir(dir_.path().toStdString()); }
    void TearDown() override { SetProgramDir(""); }

    std::string Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)).toStdString(); }
    std::string IniPath() const { return Path("TermFile.ini"); }

    // The address items' captions.
    Strings Captions(const TTermList& l) const {
        Strings s;
        for (int i = 1; i < l.Count(); ++i) s.push_back(l.Caption(i));
        return s;
    }
    // The values "终端地址1" ... of a section, as many as it has keys.
    Strings Stored(const std::string& section) const {
        IniFile ini(IniPath());
        Strings s;
        const size_t n = ini.ReadSection(section).size();
        for (size_t i = 1; i <= n; ++i) s.push_back(ini.ReadString(section, "终端地址" + std::to_string(i), "?"));
        return s;
    }
    void Fill(TTermList& l, const Strings& captions) {
        for (const auto& c : captions) l.Add(c);
    }
    void SelectCaption(TTermList& l, const std::string& caption) {
        for (int i = 1; i < l.Count(); ++i)
            if (l.Caption(i) == caption) l.SetSelected(i, true);
    }

    // The type-0 section with n entries "1000-0001" ..., as lines of the file.
    static std::string Section0(int n) {
        std::string text = "[Hexwell采集终端]\r\n";
        for (int i = 1; i <= n; ++i) text += "终端地址" + std::to_string(i) + "=" + Address(0x1000, i) + "\r\n";
        return text;
    }
    static std::string Address(int a1, int a2) {
        char s[16];
        std::snprintf(s, sizeof s, "%04X-%04X", a1, a2);
        return s;
    }
    // The address of the k-th new terminal.
    static std::string NewAddress(int k) { return Address(0x2000, k + 1); }
    // A login of a terminal the list does not show (as the receive path adds it).
    static void Login(TTermList& l, const std::string& address) { l.WriteNewItem(l.Add("*" + address)); }

    QTemporaryDir dir_;
    TMainStationConfigRecord config_;
    RecordingPrompt prompt_;
};

const std::string kType0 = "Hexwell采集终端";

}  // namespace

// ---------------------------------------------------------------- names and the address check

TEST_F(TermListTest, TypeNamesAndUnknownType) {
    const Strings names = {
        "Hexwell采集终端", "Hexwell采集终端(Vavodo)", "专变终端", "公变终端", "负控终端", "Gprs H2表", "Gprs H3表"};
    for (int t = 0; t < 7; ++t) EXPECT_EQ(TTermList::TermTypeName(t), names[static_cast<size_t>(t)]);
    EXPECT_TRUE(prompt_.calls.empty());
    EXPECT_EQ(TTermList::TermTypeName(7), "");
    EXPECT_EQ(prompt_.onlyText(), "没有该类型终端!");
}

TEST_F(TermListTest, CheckTermAddrCases) {
    struct Case {
        int type;
        int addrType;
        std::string text;
        std::string verdict;
        std::string normalised;
    };
    const Case cases[] = {
        {0, 0, "1234000F", "合法", "1234-000F"},
        {0, 0, "123410000", "不合法", ""},          // 10000H passes FFFFH
        {0, 0, "12340001A", "合法", "1234-0001A"},  // a longer A2 is never cut
        {0, 0, "abcd0001", "合法", "abcd-0001"},
        {0, 0, "12341", "不合法", ""},  // fewer than 8 characters, also with an empty list
        {0, 0, "1234000100", "不合法", ""},
        {0, 0, "12G40001", "不合法", ""},
        {0, 0, "1234000G", "不合法", ""},
        {0, 0, "1234-001", "不合法", ""},
        {0, 1, "123465535", "合法", "1234-65535"},
        {0, 1, "123465536", "不合法", ""},
        {0, 1, "12340001", "合法", "1234-00001"},  // padded to 5 digits
        {0, 1, "123400A1", "不合法", ""},
        {2, 0, "12AB0001", "合法", "12AB-0001"},  // 专变终端: hex A1
        {3, 0, "12AB0001", "合法", "12AB-0001"},
        {1, 0, "12AB0001", "合法", "12AB-0001"},
        {4, 0, "12AB0001", "不合法", ""},  // 负控终端: decimal A1
        {5, 0, "12AB0001", "不合法", ""},
        {6, 0, "12AB0001", "不合法", ""},
        {6, 0, "12340001", "合法", "1234-0001"},
    };
    for (const Case& c : cases) {
        config_.AddrType = c.addrType;
        TTermList list(config_);
        list.LoadTermList(c.type);
        std::string norm;
        EXPECT_EQ(list.CheckTermAddr(c.text, &norm), c.verdict) << c.type << " " << c.text;
        if (!c.normalised.empty()) {
            EXPECT_EQ(norm, c.normalised) << c.text;
        }
    }
}

TEST_F(TermListTest, CheckTermAddrFindsEntriesOnlineOrNot) {
    TTermList list(config_);
    list.LoadTermList(0);
    Fill(list, {"*1234-0001", "1234-0002"});
    EXPECT_EQ(list.CheckTermAddr("12340001"), "已存在");
    EXPECT_EQ(list.CheckTermAddr("12340002"), "已存在");
    EXPECT_EQ(list.CheckTermAddr("12340003"), "合法");
    EXPECT_EQ(list.CheckTermAddr("1234003"), "不合法");
}

// ---------------------------------------------------------------- loading and saving

TEST_F(TermListTest, LoadReadsOnlyNumberedKeysOfTheModesLength) {
    WriteFile(IniPath(),
              "[公变终端]\n终端地址1=0001-0001\n终端地址2=0001-0002\n终端地址5=0001-0005\n"
              "[Hexwell采集终端]\n终端地址1=1234-0001\n终端地址2=1234-00002\n终端地址3=1234-0003\n");
    TTermList list(config_);
    list.LoadTermList(3);
    EXPECT_EQ(list.Caption(0), "公变终端");
    EXPECT_EQ(Captions(list), (Strings{"0001-0001", "0001-0002"}));  // "终端地址5" is never read

    list.LoadTermList(0);
    EXPECT_EQ(list.Caption(0), kType0);
    EXPECT_EQ(Captions(list), (Strings{"1234-0001", "1234-0003"}));
    config_.AddrType = 1;
    list.LoadTermList(0);
    EXPECT_EQ(Captions(list), (Strings{"1234-00002"}));

    list.LoadTermList(2);  // no section
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Caption(0), "专变终端");
}

// Given names whose GBK bytes end in an ASCII byte (祎 B5 74) or read as UTF-8 of no Chinese
// text (郑皓喆 D6 A3 F0 A9 86 B4) leave the file GBK.
TEST_F(TermListTest, GbkEncodedFileLoads) {
    for (const std::string name : {"婧祎", "郑皓喆", "谢皓彧"}) {
        SCOPED_TRACE(name);
        WriteFile(IniPath(), Utf8ToGbk("[Hexwell采集终端(Vavodo)]\r\n操作员=" + name +
                                       "\r\n终端地址1=4101-0A0B\r\n终端地址2=*bad\r\n终端地址3=4102-FFFF\r\n"));
        TTermList list(config_);
        list.LoadTermList(1);
        EXPECT_EQ(Captions(list), (Strings{"4101-0A0B", "4102-FFFF"}));
    }
}

// A GBK file keeps its encoding and every byte of what this run does not change; terminals
// that log in during one event-loop turn cost one write and no read.
TEST_F(TermListTest, LoginsOfOneTurnAreWrittenTogetherAndTheFileKeepsItsBytes) {
    const std::string other = Utf8ToGbk("[专变终端]\r\n; 备注：旧工具写的\r\n终端地址1=5678-0001\r\n");
    const std::string head = Utf8ToGbk("[Hexwell采集终端]\r\n终端地址1=1234-0001\r\n");
    WriteFile(IniPath(), head + "\r\n" + other);
    TTermList list(config_);
    list.LoadTermList(0);
    FileEvents events(dir_.path().toStdString());
    ASSERT_TRUE(events.ok());
    for (const char* login : {"*2222-0001", "*2222-0002", "*2222-0003"}) list.WriteNewItem(list.Add(login));
    EXPECT_EQ(ReadFile(IniPath()), head + "\r\n" + other);  // not yet: the turn goes on
    events.Take("TermFile.ini");
    QCoreApplication::processEvents();
    FileEvents::Counts c = events.Take("TermFile.ini");
    EXPECT_EQ(c.Opens, 0);
    EXPECT_EQ(c.Renames, 1);
    const std::string logins = "终端地址2=2222-0001\r\n终端地址3=2222-0002\r\n终端地址4=2222-0003\r\n";
    EXPECT_EQ(ReadFile(IniPath()), head + Utf8ToGbk(logins) + "\r\n" + other);

    // Closing writes the list once more, the same way.
    list.SetOnline(1, true);
    list.Add("3333-0001");
    events.Take("TermFile.ini");
    list.SaveTermList();
    c = events.Take("TermFile.ini");
    EXPECT_EQ(c.Opens, 0);
    EXPECT_EQ(c.Renames, 1);
    EXPECT_EQ(ReadFile(IniPath()), head + Utf8ToGbk(logins + "终端地址5=3333-0001\r\n") + "\r\n" + other);

    // A login whose turn never ended is written when its list goes.
    {
        TTermList late(config_);
        late.LoadTermList(0);
        late.WriteNewItem(late.Add("*4444-0001"));
    }
    EXPECT_NE(ReadFile(IniPath()).find(Utf8ToGbk("终端地址6=4444-0001\r\n")), std::string::npos);
    // ... or when another type is chosen: into the section of the type it logged in under.
    {
        TTermList other(config_);
        other.LoadTermList(0);
        other.WriteNewItem(other.Add("*5555-0001"));
        other.LoadTermList(1);
        EXPECT_TRUE(Stored("Hexwell采集终端(Vavodo)").empty());
    }
    EXPECT_EQ(Stored(kType0).back(), "5555-0001");
}

TEST_F(TermListTest, ALargeListIsReadOnceAndWrittenOnce) {
    std::string text = "[Hexwell采集终端]\n";
    for (int i = 1; i <= 20000; ++i) text += Format("终端地址%d=%04X-%04X\n", i, 0x1000 + i / 0x1000, i);
    WriteFile(IniPath(), text);
    FileEvents events(dir_.path().toStdString());
    ASSERT_TRUE(events.ok());
    TTermList list(config_);
    list.LoadTermList(0);
    ASSERT_EQ(list.Count(), 20001);
    FileEvents::Counts c = events.Take("TermFile.ini");
    EXPECT_EQ(c.Opens, 1);
    EXPECT_EQ(c.Renames, 0);
    list.Add("ABCD-0001");
    list.SaveTermList();
    c = events.Take("TermFile.ini");
    EXPECT_EQ(c.Opens, 0);
    EXPECT_EQ(c.Renames, 1);
    EXPECT_EQ(ReadFile(IniPath()), text + "终端地址20001=ABCD-0001\n");
}

// Terminals log in before the type is chosen (no list loaded yet), in the turn of the load,
// or after it: each is written after the keys the section has, every entry of the file stays
// as it was, and a terminal the file has already is listed once.
TEST_F(TermListTest, LoginsBeforeDuringAndAfterTheLoadKeepEveryEntry) {
    constexpr int kOld = 2000, kNew = 10;
    const std::string other = "\r\n[专变终端]\r\n终端地址1=5678-0001\r\n";
    std::string newKeys;
    Strings expected;
    for (int i = 1; i <= kOld; ++i) expected.push_back(Address(0x1000, i));
    for (int k = 0; k < kNew; ++k) {
        newKeys += "终端地址" + std::to_string(kOld + k + 1) + "=" + NewAddress(k) + "\r\n";
        expected.push_back(NewAddress(k));
    }
    enum Phase { BeforeTheChoice, InTheTurnOfTheLoad, AfterTheLoad };
    for (const bool gbk : {true, false}) {
        const auto encoded = [gbk](const std::string& text) { return gbk ? Utf8ToGbk(text) : text; };
        for (const Phase phase : {BeforeTheChoice, InTheTurnOfTheLoad, AfterTheLoad}) {
            SCOPED_TRACE(std::string(gbk ? "GBK, phase " : "UTF-8, phase ") + std::to_string(phase));
            const std::string before = encoded(Section0(kOld) + other);
            WriteFile(IniPath(), before);
            {
                TTermList list(config_);
                switch (phase) {
                case BeforeTheChoice:
                    for (int k = 0; k < kNew; ++k) Login(list, NewAddress(k));
                    Login(list, "1000-0005");  // in the file already
                    QCoreApplication::processEvents();
                    EXPECT_EQ(ReadFile(IniPath()), before);
                    list.LoadTermList(0);
                    break;
                case InTheTurnOfTheLoad:
                    for (int k = 0; k < kNew / 2; ++k) Login(list, NewAddress(k));
                    list.LoadTermList(0);
                    for (int k = kNew / 2; k < kNew; ++k) Login(list, NewAddress(k));
                    break;
                case AfterTheLoad:
                    list.LoadTermList(0);
                    for (int k = 0; k < kNew; ++k) Login(list, NewAddress(k));
                    break;
                }
                QCoreApplication::processEvents();
                EXPECT_EQ(ReadFile(IniPath()), encoded(Section0(kOld) + newKeys + other));
                ASSERT_EQ(list.Count(), kOld + kNew + 1);
                EXPECT_EQ(list.Caption(5), phase == BeforeTheChoice ? "*1000-0005" : "1000-0005");
                EXPECT_EQ(list.Caption(kOld + 1), "*" + NewAddress(0));
                list.SaveTermList();
                EXPECT_EQ(ReadFile(IniPath()), encoded(Section0(kOld) + newKeys + other));
            }
            TTermList again(config_);
            again.LoadTermList(0);
            EXPECT_EQ(Captions(again), expected);
        }
    }
}

// A file whose key names come in two encodings (edited with two editors) is named once and
// left byte for byte, whatever the list does: read either way, the entries of the other
// encoding would be lost to the list and their keys written a second time.
TEST_F(TermListTest, AFileOfKeyNamesInTwoEncodingsIsNamedAndLeftAsItIs) {
    IniReports reports;
    for (const int gbkKeys : {25, 45, 5}) {
        SCOPED_TRACE(std::to_string(gbkKeys) + " of 50 key names in GBK");
        const QString folder = dir_.filePath(QString::number(gbkKeys));
        ASSERT_TRUE(QDir().mkpath(folder));
        SetProgramDir(folder.toStdString());
        const std::string file = TTermList::TermFileName();
        std::string before = Utf8ToGbk("[Hexwell采集终端]\r\n");
        for (int i = 1; i <= 50; ++i) {
            const std::string line = "终端地址" + std::to_string(i) + "=" + Address(0x1000, i) + "\r\n";
            before += i <= gbkKeys ? Utf8ToGbk(line) : line;
        }
        WriteFile(file, before);
        {
            TTermList list(config_);
            list.LoadTermList(0);
            EXPECT_EQ(list.Count(), 1);
            DialogScript script;
            script.Then(QStringLiteral("TAddTermForm"), [&](QDialog& f) {
                SetControl(f, QStringLiteral("TermEdit"), QStringLiteral("56780001"));
                Press(f, QStringLiteral("SureButton"));
            });
            prompt_.answers = {Answer::Ok};
            list.AddMenuClick();
            EXPECT_TRUE(script.AllRun());
            Login(list, NewAddress(0));
            QCoreApplication::processEvents();
            EXPECT_EQ(Captions(list), (Strings{"5678-0001", "*" + NewAddress(0)}));
            list.SaveTermList();
        }
        EXPECT_EQ(ReadFile(file), before);
        EXPECT_EQ(reports.told, (std::vector{std::make_pair(file, IniFile::TProblem::Undecided)}));
        // The add and the login each said that the change is not saved; the close, which
        // changed nothing more, said nothing.
        EXPECT_EQ(reports.unsaved, std::vector(2, std::make_pair(file, IniFile::TProblem::Undecided)));
        reports.told.clear();
        reports.unsaved.clear();
    }
}

// Two instances in one program folder: each writes its new terminals after the keys the
// other wrote, and closing one leaves the other's keys.
TEST_F(TermListTest, ClosingOneOfTwoInstancesKeepsTheOthersKeys) {
    WriteFile(IniPath(), Section0(150));
    TTermList first(config_), second(config_);
    first.LoadTermList(0);
    second.LoadTermList(0);
    for (int k = 0; k < 50; ++k) Login(second, NewAddress(k));
    QCoreApplication::processEvents();
    Login(first, "3000-0001");
    QCoreApplication::processEvents();
    Strings all;
    for (int i = 1; i <= 150; ++i) all.push_back(Address(0x1000, i));
    for (int k = 0; k < 50; ++k) all.push_back(NewAddress(k));
    all.push_back("3000-0001");
    EXPECT_EQ(Stored(kType0), all);

    first.SaveTermList();
    EXPECT_EQ(Stored(kType0), all);
    second.SaveTermList();
    EXPECT_EQ(Stored(kType0), all);

    // Deleting in one keeps the other's keys too: the list is renumbered in its own keys.
    first.SetSelected(1, true);
    first.DelMenu1();
    Strings renumbered(all.begin() + 1, all.begin() + 150);
    renumbered.push_back("3000-0001");
    renumbered.insert(renumbered.end(), all.begin() + 150, all.end() - 1);
    EXPECT_EQ(Stored(kType0), renumbered);
    EXPECT_FALSE(IniFile(IniPath()).KeyExists(kType0, "终端地址201"));
}

// A full disk: the operator hears of it once, at the first login that cannot be written, with
// the file named; the logins stay listed, and the next write takes them all.
TEST_F(TermListTest, AFailedWriteIsToldOnceAndTheLoginsGoWithTheNextWrite) {
    IniReports reports;
    const std::string before = Section0(2000);
    WriteFile(IniPath(), before);
    TTermList list(config_);
    list.LoadTermList(0);
    {
        FullDisk full(1024);
        ASSERT_TRUE(full.ok());
        for (int k = 0; k < 10; ++k) Login(list, NewAddress(k));
        QCoreApplication::processEvents();
        ASSERT_EQ(reports.told.size(), 1u);
        EXPECT_EQ(reports.told[0], std::make_pair(IniPath(), IniFile::TProblem::CannotWrite));
        for (int k = 10; k < 20; ++k) Login(list, NewAddress(k));
        QCoreApplication::processEvents();
        EXPECT_THROW(list.SaveTermList(), IniFile::WriteError);
        EXPECT_EQ(reports.told.size(), 1u);
        EXPECT_EQ(ReadFile(IniPath()), before);
        EXPECT_EQ(list.Count(), 2021);
    }
    Login(list, NewAddress(20));
    QCoreApplication::processEvents();
    std::string written = before;
    for (int k = 0; k <= 20; ++k) written += "终端地址" + std::to_string(2001 + k) + "=" + NewAddress(k) + "\r\n";
    EXPECT_EQ(ReadFile(IniPath()), written);
    EXPECT_EQ(reports.told.size(), 1u);
    EXPECT_TRUE(prompt_.calls.empty());
}

// A deletion whose write failed still takes its key out with the next write that succeeds:
// the key is the list's own, not another instance's.
TEST_F(TermListTest, ADeletionWhoseWriteFailedGoesWithTheNextWrite) {
    IniReports reports;
    TTermList list(config_);
    list.LoadTermList(0);
    Fill(list, {"1234-0001", "1234-0002", "1234-0003"});
    list.SaveTermList();
    const std::string saved = ReadFile(IniPath());
    list.SetSelected(3, true);
    {
        FullDisk full(16);
        ASSERT_TRUE(full.ok());
        EXPECT_THROW(list.DelMenu1(), IniFile::WriteError);
        EXPECT_EQ(ReadFile(IniPath()), saved);
    }
    list.SaveTermList();
    EXPECT_EQ(ReadFile(IniPath()), "[Hexwell采集终端]\n终端地址1=1234-0001\n终端地址2=1234-0002\n");
    EXPECT_EQ(reports.told.size(), 1u);
}

TEST_F(TermListTest, SavedListReloadsTheSame) {
    TTermList list(config_);
    list.LoadTermList(0);
    Fill(list, {"1234-0001", "*1234-0002", "ABCD-FFFF"});
    list.SaveTermList();
    EXPECT_EQ(ReadFile(IniPath()),
              "[Hexwell采集终端]\n终端地址1=1234-0001\n终端地址2=1234-0002\n终端地址3=ABCD-FFFF\n");

    TTermList again(config_);
    again.LoadTermList(0);
    EXPECT_EQ(Captions(again), (Strings{"1234-0001", "1234-0002", "ABCD-FFFF"}));
    EXPECT_EQ(again.Caption(0), kType0);
}

TEST_F(TermListTest, EntriesOfTheOtherAddressModeSurviveEverySave) {
    // Hex entries around a decimal one. A run in either mode leaves the file byte for byte,
    // whatever the mode (a value outside 0 and 1 reads decimal lengths).
    const std::string file =
        "[Hexwell采集终端]\n终端地址1=1234-0001\n终端地址2=1234-00002\n终端地址3=1234-0003\n"
        "[公变终端]\n终端地址1=0001-0001\n";
    for (int addrType : {0, 1, 7}) {
        WriteFile(IniPath(), file);
        config_.AddrType = addrType;
        TTermList list(config_);
        list.LoadTermList(0);
        list.SaveTermList();
        EXPECT_EQ(ReadFile(IniPath()), file) << addrType;
    }

    // The list's own rewrites keep the hidden entry in its place and leave no stale key:
    // deleting the first hex entry, then adding a login, then closing.
    WriteFile(IniPath(), file);
    config_.AddrType = 0;
    TTermList list(config_);
    list.LoadTermList(0);
    list.SetSelected(1, true);
    list.DelMenu1();
    EXPECT_EQ(Stored(kType0), (Strings{"1234-00002", "1234-0003"}));
    list.WriteNewItem(list.Add("*1234-0004#"));
    QCoreApplication::processEvents();  // a login is written when the event-loop turn ends
    EXPECT_EQ(Stored(kType0), (Strings{"1234-00002", "1234-0003", "1234-0004"}));
    list.SaveTermList();
    EXPECT_EQ(Stored(kType0), (Strings{"1234-00002", "1234-0003", "1234-0004"}));
    list.LoadTermList(0);
    EXPECT_EQ(Captions(list), (Strings{"1234-0003", "1234-0004"}));
    config_.AddrType = 1;
    list.LoadTermList(0);
    EXPECT_EQ(Captions(list), (Strings{"1234-00002"}));
}

// A value with a control character (a tab typed into the file by hand) is one the file takes
// only where it stands: the list leaves it under its own key and numbers the others around it,
// so no save is refused for it and no entry goes; a key freed before it is kept empty, as the
// load reads the keys up to the section's count.
TEST_F(TermListTest, AValueWithAControlCharacterKeepsItsKeyAndEverySaveGoes) {
    const std::string file =
        "[Hexwell采集终端]\n终端地址1=1234-0001\n终端地址2=1234-000\t\n终端地址3=1234-0003\n"
        "终端地址4=1234-0004\t\n终端地址5=1234-0005\n";
    WriteFile(IniPath(), file);
    TTermList list(config_);
    list.LoadTermList(0);
    EXPECT_EQ(Captions(list), (Strings{"1234-0001", "1234-000\t", "1234-0003", "1234-0005"}));
    list.SaveTermList();
    EXPECT_EQ(ReadFile(IniPath()), file);

    SelectCaption(list, "1234-0001");
    list.DelMenu1();
    EXPECT_EQ(Stored(kType0), (Strings{"1234-0003", "1234-000\t", "1234-0005", "1234-0004\t"}));
    for (const char* caption : {"1234-0003", "1234-0005"}) {
        SelectCaption(list, caption);
        list.DelMenu1();
    }
    EXPECT_EQ(Stored(kType0), (Strings{"", "1234-000\t", "", "1234-0004\t"}));
    list.LoadTermList(0);
    EXPECT_EQ(Captions(list), (Strings{"1234-000\t"}));
    Login(list, "2000-0001");
    QCoreApplication::processEvents();  // a login is written when the event-loop turn ends
    list.SaveTermList();
    EXPECT_EQ(Stored(kType0), (Strings{"2000-0001", "1234-000\t", "", "1234-0004\t"}));
    list.LoadTermList(0);
    EXPECT_EQ(Captions(list), (Strings{"2000-0001", "1234-000\t"}));
    // Deleted by the operator, it goes as any entry.
    SelectCaption(list, "1234-000\t");
    list.DelMenu1();
    EXPECT_EQ(Stored(kType0), (Strings{"2000-0001", "", "", "1234-0004\t"}));
    EXPECT_TRUE(prompt_.calls.empty());
}

TEST_F(TermListTest, MarksNeverReachTheFile) {
    // "*" online, "#" denied, "*" appended by a confirmation: none is part of the address.
    TTermList list(config_);
    list.LoadTermList(0);
    Fill(list, {"*1234-0001#", "1234-0002*", "#1234-0003"});
    list.SaveTermList();
    EXPECT_EQ(Stored(kType0), (Strings{"1234-0001", "1234-0002", "1234-0003"}));
    list.SetSelected(3, true);
    list.DelMenu1();
    EXPECT_EQ(Stored(kType0), (Strings{"1234-0001", "1234-0002"}));
    list.LoadTermList(0);
    EXPECT_EQ(Captions(list), (Strings{"1234-0001", "1234-0002"}));
}

TEST_F(TermListTest, OnlineMarks) {
    TTermList list(config_);
    list.LoadTermList(0);
    const int i = list.Add("1234-0001");
    std::vector<int> changes;  // the items the view is told of
    list.OnChanged = [&](int item) { changes.push_back(item); };
    list.SetOnline(i, true);
    EXPECT_EQ(list.Caption(i), "*1234-0001");
    EXPECT_TRUE(list.IsOnline(i));
    list.SetOnline(i, true);
    EXPECT_EQ(list.Caption(i), "*1234-0001");
    list.SetOnline(i, false);
    EXPECT_EQ(list.Caption(i), "1234-0001");
    EXPECT_EQ(changes, (std::vector<int>{i, i}));
    EXPECT_EQ(TTermList::RemoveChars("*1234-0001#*", "*#"), "1234-0001");
    EXPECT_EQ(TTermList::WithoutOnlineMark("**1234-0001"), "*1234-0001");
}

// ---------------------------------------------------------------- add, modify, delete

TEST_F(TermListTest, AddAsksAndWritesTheNormalisedAddress) {
    TTermList list(config_);
    list.LoadTermList(0);
    Fill(list, {"*1234-0001"});
    QString mode;
    DialogScript script;
    script.Then(QStringLiteral("TAddTermForm"), [&](QDialog& f) {
        mode = f.findChild<QLabel*>(QStringLiteral("Label2"))->text();
        SetControl(f, QStringLiteral("TermEdit"), QStringLiteral("5678000A"));
        Press(f, QStringLiteral("SureButton"));
    });
    prompt_.answers = {Answer::Ok};
    list.AddMenuClick();
    EXPECT_TRUE(script.AllRun());
    EXPECT_EQ(mode, QStringLiteral("1"));
    ASSERT_EQ(prompt_.calls.size(), 1u);
    EXPECT_EQ(prompt_.calls[0].text, "是否确定增加该终端！！！");
    EXPECT_EQ(prompt_.calls[0].title, "提示");
    EXPECT_EQ(prompt_.calls[0].buttons, UiPrompt::Buttons::OkCancel);
    EXPECT_EQ(Captions(list), (Strings{"*1234-0001", "5678-000A"}));
    EXPECT_EQ(Stored(kType0), (Strings{"1234-0001", "5678-000A"}));
}

// A text the list would refuse is refused while the dialog is open, with the reason, so the
// operator corrects it there; the dialog closes only on a text the list takes (or Cancel). The
// address the list takes stands under the edit from the start, as the refusal states it.
TEST_F(TermListTest, AddRefusesBeforeTheDialogClosesAndSaysWhy) {
    const std::string illegal = "该终端地址不合法！！！\n地址应为";
    const std::string hexRule = illegal + "4位16进制行政区码加4位16进制终端地址，不带“-”，如12340001";
    const std::string decRule = illegal + "4位16进制行政区码加5位10进制终端地址(不大于65535)，不带“-”，如123400001";
    struct Case {
        int addrType;
        QString typed;
        std::string refusal;  // empty: taken, and the question follows
    };
    const Case cases[] = {
        {1, QStringLiteral("12340001"), "该终端地址已经存！！！"},  // differs only by the "*"
        {1, QStringLiteral("123465536"), decRule},
        {0, QStringLiteral("12400"), hexRule},  // "12G4-00Z1" once the filter dropped G, -, Z
        {1, QStringLiteral("12340002"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        config_.AddrType = c.addrType;
        TTermList list(config_);
        list.LoadTermList(0);
        Fill(list, {c.addrType ? "*1234-00001" : "*1234-0001"});
        prompt_.calls.clear();
        // The refusal's OK, or the question's Cancel.
        prompt_.answers = {c.refusal.empty() ? Answer::Cancel : Answer::Ok};
        bool openAfterOk = false;
        DialogScript script;
        script.Then(QStringLiteral("TAddTermForm"), [&](QDialog& f) {
            const auto* rule = f.findChild<QLabel*>(QStringLiteral("LblRule"));
            EXPECT_TRUE(rule->isVisible());
            EXPECT_EQ(illegal + rule->text().toStdString(), c.addrType ? decRule : hexRule);
            SetControl(f, QStringLiteral("TermEdit"), c.typed);
            Press(f, QStringLiteral("SureButton"));
            openAfterOk = f.isVisible();
            if (openAfterOk) Press(f, QStringLiteral("CancelButton"));
        });
        list.AddMenuClick();
        EXPECT_EQ(openAfterOk, !c.refusal.empty());
        ASSERT_EQ(prompt_.calls.size(), 1u);
        if (c.refusal.empty()) {
            EXPECT_EQ(prompt_.calls[0].text, "是否确定增加该终端！！！");
        } else {
            EXPECT_EQ(prompt_.calls[0].text, c.refusal);
            EXPECT_EQ(prompt_.calls[0].title, "警告");
        }
        EXPECT_EQ(list.Count(), 2);
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(IniPath())));

    prompt_.calls.clear();
    TTermList list(config_);
    DialogScript cancel;
    cancel.Then(QStringLiteral("TAddTermForm"), {}, QStringLiteral("CancelButton"));
    list.AddMenuClick();
    EXPECT_TRUE(prompt_.calls.empty());
}

TEST_F(TermListTest, ModifyMovesTheEntryToTheEnd) {
    TTermList list(config_);
    list.LoadTermList(0);
    Fill(list, {"1234-0001", "*1234-0002", "1234-0003"});
    list.SaveTermList();
    SelectCaption(list, "*1234-0002");
    QString preset;
    QString mode;
    DialogScript script;
    script.Then(QStringLiteral("TAddTermForm"), [&](QDialog& f) {
        preset = f.findChild<QLineEdit*>(QStringLiteral("TermEdit"))->text();
        mode = f.findChild<QLabel*>(QStringLiteral("Label2"))->text();
        SetControl(f, QStringLiteral("TermEdit"), QStringLiteral("12340009"));
        Press(f, QStringLiteral("SureButton"));
    });
    prompt_.answers = {Answer::Ok};
    list.ModMenuClick();
    EXPECT_EQ(preset, QStringLiteral("12340002"));
    EXPECT_EQ(mode, QStringLiteral("2"));
    EXPECT_EQ(prompt_.onlyText(), "是否确定修改该终端！！！");
    EXPECT_EQ(Captions(list), (Strings{"1234-0001", "1234-0003", "1234-0009"}));
    EXPECT_EQ(Stored(kType0), (Strings{"1234-0001", "1234-0003", "1234-0009"}));
}

TEST_F(TermListTest, ModifyWithoutSelectionOrToAnExistingAddress) {
    TTermList list(config_);
    list.LoadTermList(0);
    Fill(list, {"1234-0001", "1234-0002"});
    list.ModMenuClick();
    EXPECT_EQ(prompt_.onlyText(), "未选择终端！！！");
    EXPECT_EQ(prompt_.calls[0].title, "警告");

    // Its own address: taken, and nothing changes; another entry's: refused in the dialog.
    prompt_.calls.clear();
    SelectCaption(list, "1234-0001");
    bool openAfterOk = true;
    DialogScript script;
    script.Then(QStringLiteral("TAddTermForm"), [&](QDialog& f) {
        SetControl(f, QStringLiteral("TermEdit"), QStringLiteral("12340001"));
        Press(f, QStringLiteral("SureButton"));
        openAfterOk = f.isVisible();
    });
    list.ModMenuClick();
    EXPECT_FALSE(openAfterOk);
    EXPECT_TRUE(prompt_.calls.empty());
    script.Then(QStringLiteral("TAddTermForm"), [&](QDialog& f) {
        SetControl(f, QStringLiteral("TermEdit"), QStringLiteral("12340002"));
        Press(f, QStringLiteral("SureButton"));
        openAfterOk = f.isVisible();
        Press(f, QStringLiteral("CancelButton"));
    });
    list.ModMenuClick();
    EXPECT_TRUE(openAfterOk);
    EXPECT_EQ(prompt_.onlyText(), "该终端地址已经存！！！");
    EXPECT_EQ(Captions(list), (Strings{"1234-0001", "1234-0002"}));
}

TEST_F(TermListTest, DeleteRemovesTheFirstSelectedOnly) {
    TTermList list(config_);
    list.LoadTermList(0);
    Fill(list, {"1234-0001", "*1234-0002", "1234-0003", "1234-0004"});
    list.SaveTermList();
    SelectCaption(list, "*1234-0002");
    SelectCaption(list, "1234-0004");

    prompt_.answers = {Answer::Cancel};
    list.DelMenuClick();
    EXPECT_EQ(prompt_.onlyText(), "是否确定删除所选终端！！！");
    EXPECT_EQ(list.Count(), 5);

    prompt_.answers = {Answer::Ok};
    list.DelMenuClick();
    EXPECT_EQ(Captions(list), (Strings{"1234-0001", "1234-0003", "1234-0004"}));
    EXPECT_EQ(Stored(kType0), (Strings{"1234-0001", "1234-0003", "1234-0004"}));

    // DelMenu1 asks nothing.
    prompt_.calls.clear();
    list.DelMenu1();
    EXPECT_TRUE(prompt_.calls.empty());
    EXPECT_EQ(Stored(kType0), (Strings{"1234-0001", "1234-0003"}));

    // Nothing selected: nothing to delete.
    list.DelMenuClick();
    EXPECT_TRUE(prompt_.calls.empty());
    EXPECT_EQ(list.Count(), 3);
}

// A command holds its terminal's entry id: every way an entry leaves the list tells it, once,
// and an entry that stays is never named.
TEST_F(TermListTest, EveryWayAnEntryLeavesTellsTheCommandsThatHoldIt) {
    TTermList list(config_);
    list.LoadTermList(0);
    Fill(list, {"1234-0001", "1234-0002", "1234-0003"});
    list.SaveTermList();
    std::vector<uint64_t> told;
    auto handle = list.WhenGone([&](const std::vector<uint64_t>& ids) { told.insert(told.end(), ids.begin(), ids.end()); });
    const uint64_t id1 = list.EntryId(1), id2 = list.EntryId(2), id3 = list.EntryId(3);

    SelectCaption(list, "1234-0002");
    list.DelMenu1();  // deleted
    EXPECT_EQ(told, (std::vector<uint64_t>{id2}));
    EXPECT_FALSE(list.Listed(id2, "1234-0002"));
    EXPECT_TRUE(list.Listed(id1, "1234-0001"));

    told.clear();
    SelectCaption(list, "1234-0001");
    DialogScript script;
    script.Then(QStringLiteral("TAddTermForm"), {{QStringLiteral("TermEdit"), QStringLiteral("12340009")}},
                QStringLiteral("SureButton"));
    prompt_.answers = {Answer::Ok};
    list.ModMenuClick();  // modified: another terminal now
    EXPECT_EQ(told, (std::vector<uint64_t>{id1}));

    told.clear();
    list.LoadTermList(0);  // the list loaded again: every entry is new
    EXPECT_EQ(told.size(), 2u);
    EXPECT_NE(std::find(told.begin(), told.end(), id3), told.end());
    EXPECT_FALSE(list.Listed(id3, "1234-0003"));

    // A dropped handle hears nothing more.
    told.clear();
    handle.reset();
    SelectCaption(list, "1234-0003");
    list.DelMenu1();
    EXPECT_TRUE(told.empty());
}

// ---------------------------------------------------------------- import and export

TEST_F(TermListTest, ExportThenImportRestoresTheList) {
    TTermList list(config_);
    list.LoadTermList(0);
    Fill(list, {"0012-0001", "*1234-00AB", "ABCD-FFFF"});
    list.SaveTermList();

    const std::string book = Path("列表");  // no extension: ".xlsx" is added
    prompt_.files = {QString::fromStdString(book)};
    list.exportaddrClick();
    ASSERT_EQ(prompt_.calls.size(), 2u);
    EXPECT_EQ(prompt_.calls[1].text, "保存了 3 项");
    EXPECT_EQ(prompt_.calls[1].buttons, UiPrompt::Buttons::Ok);
    const Spreadsheet::Table table = Spreadsheet::ReadXlsx(book + ".xlsx").ToTable();
    EXPECT_EQ(table, (Spreadsheet::Table{{"终端地址"}, {"00120001"}, {"*123400AB"}, {"ABCDFFFF"}}));

    // Replacing the list: the old keys go, the imported entries are saved later.
    prompt_.calls.clear();
    prompt_.files = {QString::fromStdString(book + ".xlsx")};
    prompt_.answers = {Answer::Ok};
    list.importaddrClick();
    EXPECT_EQ(prompt_.calls.size(), 2u);
    EXPECT_EQ(prompt_.calls[1].text, "是否删除原来的终端地址");
    EXPECT_EQ(prompt_.calls[1].title, "注意");
    EXPECT_EQ(Captions(list), (Strings{"0012-0001", "1234-00AB", "ABCD-FFFF"}));
    EXPECT_TRUE(Stored(kType0).empty());

    // Keeping it: entries already there are skipped.
    prompt_.files = {QString::fromStdString(book + ".xlsx")};
    prompt_.answers = {Answer::Cancel};
    list.SetCaption(3, "ABCD-FFFE");
    list.importaddrClick();
    EXPECT_EQ(Captions(list), (Strings{"0012-0001", "1234-00AB", "ABCD-FFFE", "ABCD-FFFF"}));
}

TEST_F(TermListTest, ImportRestoresDroppedZerosAndStopsAtTheFirstEmptyRow) {
    Spreadsheet::WriteXlsx(Path("in.xlsx"),
                           {{"地址"}, {"120001"}, {"1234XYZ1"}, {"#1234-0002"}, {"00000000"}, {"12340003"}});
    TTermList list(config_);
    list.LoadTermList(0);
    prompt_.files = {QString::fromStdString(Path("in.xlsx"))};
    prompt_.answers = {Answer::Ok};
    list.importaddrClick();
    EXPECT_EQ(Captions(list), (Strings{"0012-0001"}));
}

TEST_F(TermListTest, DecimalModeAddressesSurviveExportAndImport) {
    // Nine digits per address: cut to eight they would come back as other terminals.
    config_.AddrType = 1;
    TTermList list(config_);
    list.LoadTermList(0);
    Fill(list, {"1234-65535", "*0012-00001"});
    prompt_.files = {QString::fromStdString(Path("dec.xlsx")), QString::fromStdString(Path("dec.xlsx"))};
    list.exportaddrClick();
    prompt_.answers = {Answer::Ok};
    list.importaddrClick();
    EXPECT_EQ(Captions(list), (Strings{"1234-65535", "0012-00001"}));
}

TEST_F(TermListTest, UnreadableWorkbookLeavesListAndFileAlone) {
    TTermList list(config_);
    list.LoadTermList(0);
    Fill(list, {"1234-0001"});
    list.SaveTermList();
    WriteFile(Path("old.xls"), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'));
    prompt_.files = {QString::fromStdString(Path("old.xls"))};
    prompt_.answers = {Answer::Ok};
    list.importaddrClick();
    ASSERT_EQ(prompt_.calls.size(), 3u);
    EXPECT_EQ(prompt_.calls[2].icon, UiPrompt::Icon::Error);
    EXPECT_NE(prompt_.calls[2].text.find(".xls"), std::string::npos) << prompt_.calls[2].text;
    EXPECT_EQ(Captions(list), (Strings{"1234-0001"}));
    EXPECT_EQ(Stored(kType0), (Strings{"1234-0001"}));
}

TEST_F(TermListTest, ExportFileTypes) {
    TTermList list(config_);
    list.LoadTermList(0);
    Fill(list, {"1234-0001"});
    // Another extension ends the handler silently; ".xls" cannot be written and says so.
    prompt_.files = {QString::fromStdString(Path("list.txt")), QString::fromStdString(Path("list.xls")), QString()};
    list.exportaddrClick();
    EXPECT_TRUE(prompt_.calls.size() == 1u && prompt_.calls[0].kind == RecordingPrompt::Kind::SaveFile);
    list.exportaddrClick();
    ASSERT_EQ(prompt_.calls.size(), 3u);
    EXPECT_EQ(prompt_.calls[2].icon, UiPrompt::Icon::Error);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("list.xls"))));
    list.exportaddrClick();  // cancelled
    EXPECT_EQ(prompt_.calls.size(), 4u);
}

TEST_F(TermListTest, ExportReplacesAnExistingWorkbook) {
    Spreadsheet::WriteXlsx(Path("out.xlsx"), {{"old"}, {"1"}, {"2"}, {"3"}});
    TTermList list(config_);
    list.LoadTermList(0);
    Fill(list, {"1234-0001"});
    prompt_.files = {QString::fromStdString(Path("out.xlsx"))};
    list.exportaddrClick();
    ASSERT_EQ(prompt_.calls.size(), 2u);
    EXPECT_EQ(prompt_.calls[1].text, "保存了 1 项");
    EXPECT_EQ(Spreadsheet::ReadXlsx(Path("out.xlsx")).ToTable(), (Spreadsheet::Table{{"终端地址"}, {"12340001"}}));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 1);  // no temporary left
}

// ---------------------------------------------------------------- archive counters, drawing, view

TEST_F(TermListTest, ArchiveCountersStepAndWrap) {
    TTermList list(config_);
    std::vector<std::pair<int, int>> sent;
    list.SendTermArchive = [&](uint8_t lo, uint8_t hi) { sent.emplace_back(lo, hi); };
    for (int i = 0; i < 31 * 4 + 1; ++i) list.SendInfoClick();
    ASSERT_EQ(sent.size(), 125u);
    EXPECT_EQ(sent[0], std::make_pair(64, 0));
    EXPECT_EQ(sent[2], std::make_pair(192, 0));
    EXPECT_EQ(sent[3], std::make_pair(0, 1));
    EXPECT_EQ(sent[122], std::make_pair(192, 30));
    EXPECT_EQ(sent[123], std::make_pair(0, 0));  // high reached 31
    EXPECT_EQ(sent[124], std::make_pair(64, 0));
}

TEST_F(TermListTest, SelectedItemsAreRedOnceClicked) {
    TTermList list(config_);
    list.LoadTermList(0);
    Fill(list, {"1234-0001", "1234-0002"});
    list.SetSelected(2, true);
    EXPECT_FALSE(list.LVTermListCustomDrawItem(2));  // no click yet
    list.LVTermListClick();
    EXPECT_TRUE(list.LVTermListCustomDrawItem(2));
    EXPECT_FALSE(list.LVTermListCustomDrawItem(1));
    list.SetSelected(2, false);
    list.SetSelected(1, true);
    EXPECT_TRUE(list.LVTermListCustomDrawItem(1));  // marks are rebuilt only by a click
    EXPECT_EQ(list.FirstSelected(), 1);
}

TEST_F(TermListTest, LookupsByAddressTheSelectionAndTheViewFollowEveryChange) {
    // An address twice, and a value of the other address mode after the third entry.
    WriteFile(IniPath(),
              "[Hexwell采集终端]\n终端地址1=1234-0001\n终端地址2=1234-0002\n终端地址3=1234-0001\n"
              "终端地址4=1234-00005\n终端地址5=1234-0003\n");
    TTermList list(config_);
    TTermListView view(list);
    const auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        std::vector<int> selected;
        for (int i = 1; i < list.Count(); ++i) {
            std::vector<int> same;
            for (int j = 1; j < list.Count(); ++j)
                if (TTermList::LookupKey(list.Caption(j)) == TTermList::LookupKey(list.Caption(i))) same.push_back(j);
            EXPECT_EQ(list.ItemsOf(list.Caption(i)), same) << list.Caption(i);
            if (list.Selected(i)) selected.push_back(i);
        }
        EXPECT_EQ(list.SelectedItems(), selected);
        EXPECT_EQ(list.FirstSelected(), selected.empty() ? -1 : selected.front());
        ASSERT_EQ(view.count(), list.Count());
        for (int i = 0; i < list.Count(); ++i) {
            EXPECT_EQ(view.item(i)->text().toStdString(), list.Caption(i)) << i;
            EXPECT_EQ(view.item(i)->isSelected(), list.Selected(i)) << i;
        }
    };
    list.LoadTermList(0);
    check("loaded");
    EXPECT_EQ(list.ItemsOf("*12340001#"), (std::vector<int>{1, 3}));  // marks and "-" do not count
    EXPECT_TRUE(list.ItemsOf("1234-0009").empty());
    EXPECT_TRUE(list.ItemsOf(kType0).empty());  // the heading is no address

    list.SetSelected(3, true);
    list.SetSelected(4, true);
    list.SetCaption(2, "*1234-0002#");
    list.SetCaption(1, "1234-0007");
    list.Add("*1234-0008");
    check("changed");
    EXPECT_EQ(list.CheckTermAddr("12340007"), TTermList::kExists);
    EXPECT_EQ(list.CheckTermAddr("12340008"), TTermList::kExists);  // online

    list.DelMenu1();  // the first selected, in the middle
    check("deleted in the middle");
    EXPECT_EQ(Captions(list), (Strings{"1234-0007", "*1234-0002#", "1234-0003", "*1234-0008"}));
    list.SetSelected(3, false);
    list.SetSelected(4, true);
    list.DelMenu1();  // the last
    check("deleted at the end");
    EXPECT_EQ(list.CheckTermAddr("12340008"), TTermList::kLegal);
    // A login after the deletions goes under the key after the entries and the kept value.
    list.WriteNewItem(list.Add("*1234-0009"));
    list.FlushNewItems();
    EXPECT_EQ(Stored(kType0), (Strings{"1234-0007", "1234-0002", "1234-00005", "1234-0003", "1234-0009"}));

    list.LoadTermList(0);
    check("loaded again");
}

TEST_F(TermListTest, ViewShowsTheListAndFeedsTheSelectionBack) {
    TTermList list(config_);
    TTermListView view(list);
    list.LoadTermList(0);
    Fill(list, {"1234-0001", "*1234-0002"});
    ASSERT_EQ(view.count(), 3);
    EXPECT_EQ(view.objectName(), QStringLiteral("LVTermList"));
    EXPECT_EQ(view.item(0)->text(), QString::fromStdString(kType0));
    EXPECT_EQ(view.item(2)->text(), QStringLiteral("*1234-0002"));
    view.item(2)->setSelected(true);
    EXPECT_EQ(list.FirstSelected(), 2);
    list.SetOnline(2, false);
    EXPECT_EQ(view.item(2)->text(), QStringLiteral("1234-0002"));
    EXPECT_TRUE(view.item(2)->isSelected());

    const Strings names = {"AddMenu", "ModMenu", "DelMenu", "SendInfo", "RefMenu", "importaddr", "exportaddr"};
    const QStringList texts = {QStringLiteral("增加(&A)"), QStringLiteral("修改(&M)"), QStringLiteral("删除(&D)"),
                               QStringLiteral("下发(&S)"), QStringLiteral("刷新(&R)"), QStringLiteral("导入"),
                               QStringLiteral("导出")};
    const auto actions = view.PopupMenu1->actions();
    ASSERT_EQ(actions.size(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(actions[i]->objectName().toStdString(), names[static_cast<size_t>(i)]);
        EXPECT_EQ(actions[i]->text(), texts[i]);
    }
    // The menu runs the handlers: delete asks first.
    prompt_.answers = {Answer::Ok};
    view.DelMenu->trigger();
    EXPECT_EQ(prompt_.onlyText(), "是否确定删除所选终端！！！");
    EXPECT_EQ(view.count(), 2);
}

// ---------------------------------------------------------------- spreadsheet files

namespace {

// A workbook as a spreadsheet application writes it: numbers, shared strings with rich-text
// runs and phonetic hints, inline strings, booleans, gaps between rows and cells.
// The process's peak resident size so far.
long PeakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

const char* const kHandMadeStrings =
    R"(<?xml version="1.0" encoding="UTF-8"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>终端地址</t></si><si><r><rPr><b/></rPr><t>表</t></r><r><t xml:space="preserve"> 号 </t></r><rPh sb="0" eb="1"><t>ビョウ</t></rPh></si><si><t>A_x000D_B</t></si></sst>)";

void WriteHandMadeWorkbook(const std::string& path, const std::string& sheetXml,
                           const std::string& stringsXml = kHandMadeStrings) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    auto add = [&](const char* name, const std::string& text) {
        char* copy = static_cast<char*>(malloc(text.size()));
        memcpy(copy, text.data(), text.size());
        zip_source_t* s = zip_source_buffer(z, copy, text.size(), 1);
        ASSERT_GE(zip_file_add(z, name, s, ZIP_FL_OVERWRITE), 0);
    };
    add("xl/workbook.xml",
        R"(<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="数据" sheetId="3" r:id="rId7"/><sheet name="B" sheetId="1" r:id="rId1"/></sheets></workbook>)");
    add("xl/_rels/workbook.xml.rels",
        R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/first.xml"/><Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="strings.xml"/></Relationships>)");
    add("xl/strings.xml", stringsXml);
    add("xl/worksheets/sheet1.xml", "<worksheet/>");
    add("xl/worksheets/first.xml", sheetXml);
    ASSERT_EQ(zip_close(z), 0);
}

}  // namespace

TEST_F(TermListTest, SpreadsheetRoundTripKeepsTextAsTyped) {
    const Spreadsheet::Table rows = {
        {"终端地址", "表号", "备注"}, {"000123456789", "123456789012", "0012"}, {}, {"", "", "中文 and ASCII"},
        {"1.50", "1E5", "=1+1"},
    };
    const std::string book = Path("往返.xlsx");
    Spreadsheet::WriteXlsx(book, rows);
    Spreadsheet::Table back = Spreadsheet::ReadXlsx(book).ToTable();
    ASSERT_EQ(back.size(), rows.size());
    for (size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(back[r], rows[r]) << "row " << r + 1;
}

TEST_F(TermListTest, SpreadsheetColumnWidthsCountCjkDouble) {
    EXPECT_EQ(Spreadsheet::TextWidth("终端地址"), 8);
    EXPECT_EQ(Spreadsheet::TextWidth("12345678"), 8);
    EXPECT_EQ(Spreadsheet::TextWidth("Gprs H2表"), 9);
    EXPECT_EQ(Spreadsheet::TextWidth("ＡＢ"), 4);

    const std::string book = Path("w.xlsx");
    Spreadsheet::WriteXlsx(book, {{"终端地址终端地址", "1234567812345678", "a"}});
    int err = 0;
    zip_t* z = zip_open(book.c_str(), ZIP_RDONLY, &err);
    ASSERT_NE(z, nullptr);
    zip_file_t* f = zip_fopen(z, "xl/worksheets/sheet1.xml", 0);
    ASSERT_NE(f, nullptr);
    QByteArray xml(1 << 16, '\0');
    xml.resize(static_cast<qsizetype>(zip_fread(f, xml.data(), static_cast<zip_uint64_t>(xml.size()))));
    zip_fclose(f);
    zip_discard(z);
    std::map<int, double> widths;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"col")
            widths[r.attributes().value(QLatin1StringView("min")).toInt()] =
                r.attributes().value(QLatin1StringView("width")).toDouble();
    }
    ASSERT_EQ(widths.count(1), 1u);
    ASSERT_EQ(widths.count(2), 1u);
    EXPECT_NEAR(widths[1], widths[2], 1.0);  // eight CJK characters as wide as sixteen digits
    EXPECT_GE(widths[1], 16.0);
    EXPECT_EQ(widths.count(3), 0u);  // a short column keeps the default width
}

TEST_F(TermListTest, SpreadsheetReadsWhatOtherProgramsWrite) {
    const std::string book = Path("hand.xlsx");
    WriteHandMadeWorkbook(book, R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="A1" t="s"><v>0</v></c><c r="C1" t="s"><v>1</v></c></row>
<row r="2"><c r="A2"><v>1.23456789012E+11</v></c><c r="B2" s="1"><v>5.0</v></c><c r="C2"><v>-0.25</v></c><c r="D2"><v>1.5E-3</v></c></row>
<row r="4"><c r="A4" t="inlineStr"><is><t>00120001</t></is></c><c r="B4" t="b"><v>1</v></c><c r="C4" t="str"><f>A1</f><v>公式</v></c><c r="D4" t="s"><v>2</v></c><c r="E4" t="s"><v>99</v></c></row>
<row><c><v>7</v></c><c><v>8</v></c></row>
</sheetData></worksheet>)");
    const Spreadsheet::Table t = Spreadsheet::ReadXlsx(book).ToTable();
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[0], (Spreadsheet::Row{"终端地址", "", "表 号 "}));
    EXPECT_EQ(t[1], (Spreadsheet::Row{"123456789012", "5", "-0.25", "0.0015"}));
    EXPECT_TRUE(t[2].empty());
    EXPECT_EQ(t[3], (Spreadsheet::Row{"00120001", "TRUE", "公式", "A\rB"}));  // bad index: empty, dropped
    EXPECT_EQ(t[4], (Spreadsheet::Row{"7", "8"}));
}

TEST_F(TermListTest, SpreadsheetPlainNumbers) {
    const std::pair<std::string, std::string> cases[] = {
        {"123456789012", "123456789012"},
        {"1.23456789012E+11", "123456789012"},
        {"5.0", "5"},
        {"0012", "12"},
        {"-0.0", "0"},
        {"1E-3", "0.001"},
        {"2.5e2", "250"},
        {"120001", "120001"},
        {"abc", "abc"},
        {"1.2.3", "1.2.3"},
        {"1E", "1E"},
        {"1E999999", "1E999999"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Spreadsheet::PlainNumber(in), out) << in;
}

TEST_F(TermListTest, SpreadsheetRefusesOtherFilesClearly) {
    auto message = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const Spreadsheet::Error& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_NE(message([&] { Spreadsheet::WriteXlsx(Path("a.xls"), {{"x"}}); }).find(".xlsx"), std::string::npos);
    EXPECT_NE(message([&] { Spreadsheet::WriteXlsx(Path("a.csv"), {{"x"}}); }).find(".xlsx"), std::string::npos);
    WriteFile(Path("text.xlsx"), "终端地址\n12340001\n");
    EXPECT_NE(message([&] { Spreadsheet::ReadXlsx(Path("text.xlsx")); }).find("不是 .xlsx"), std::string::npos);
    EXPECT_NE(message([&] { Spreadsheet::ReadXlsx(Path("missing.xlsx")); }).find("无法打开文件"), std::string::npos);
    WriteHandMadeWorkbook(Path("broken.xlsx"), "<worksheet><sheetData><row><c>");
    EXPECT_NE(message([&] { Spreadsheet::ReadXlsx(Path("broken.xlsx")); }).find("已损坏"), std::string::npos);
}

// Memory follows the cells present, not the sheet's extent; references past the format's
// limits and parts that inflate beyond reason are refused with a message.
TEST_F(TermListTest, SpreadsheetLimits) {
    const auto sheet = [](const std::string& rows) {
        return "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" + rows +
               "</sheetData></worksheet>";
    };
    const auto message = [&](const std::string& xml) {
        WriteHandMadeWorkbook(Path("limits.xlsx"), xml);
        try {
            Spreadsheet::ReadXlsx(Path("limits.xlsx"));
        } catch (const Spreadsheet::Error& e) {
            return std::string(e.what());
        }
        return std::string("read");
    };
    // Every row's last cell at column XFD: dense rows would take 16,384 cells each.
    std::string wide;
    for (int r = 1; r <= 2000; ++r)
        wide += "<row r=\"" + std::to_string(r) + "\"><c r=\"XFD" + std::to_string(r) + "\"><v>" + std::to_string(r) + "</v></c></row>";
    const long peakBefore = PeakRssKb();
    WriteHandMadeWorkbook(Path("wide.xlsx"), sheet(wide + "<row r=\"1048576\"><c r=\"XFD1048576\" t=\"inlineStr\"><is><t>末</t></is></c></row>"));
    const Spreadsheet::Sheet read = Spreadsheet::ReadXlsx(Path("wide.xlsx"));
    EXPECT_LT(PeakRssKb() - peakBefore, 64 * 1024);
    EXPECT_EQ(read.CellCount(), 2001u);
    EXPECT_EQ(read.RowCount(), 1048576u);
    EXPECT_EQ(read.Text(1999, 16383), "2000");
    EXPECT_EQ(read.Text(1048575, 16383), "末");
    EXPECT_EQ(read.Text(1048575, 0), "");

    const struct {
        const char* name;
        std::string rows;
        const char* said;
    } refused[] = {
        {"a column past XFD", "<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>", "XFE1"},
        {"a row past 1,048,576", "<row><c r=\"A1048577\"><v>1</v></c></row>", "A1048577"},
        {"a row element past it", "<row r=\"1048577\"><c><v>1</v></c></row>", "1048577"},
        {"a cell after XFD without a reference", "<row r=\"1\"><c r=\"XFD1\"><v>1</v></c><c><v>2</v></c></row>", "超出"},
        {"a huge row number", "<row><c r=\"A99999999999999999999\"><v>1</v></c></row>", "超出"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const std::string said = message(sheet(c.rows));
        EXPECT_NE(said.find("超出"), std::string::npos) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
    // A part that inflates beyond 32 MB (a few KB in the archive).
    EXPECT_NE(message(sheet("<row><c><v>1</v></c></row>" + std::string(40 << 20, ' '))).find("过大"), std::string::npos);

    // One shared string of 1 MB named by 100 cells: 100 MB of text from a few KB of archive.
    std::string cells;
    for (int c = 0; c < 100; ++c) cells += "<c t=\"s\"><v>0</v></c>";
    WriteHandMadeWorkbook(Path("copies.xlsx"), sheet("<row>" + cells + "</row>"),
                          "<sst><si><t>" + std::string(1 << 20, 'x') + "</t></si></sst>");
    try {
        Spreadsheet::ReadXlsx(Path("copies.xlsx"));
        ADD_FAILURE() << "read";
    } catch (const Spreadsheet::Error& e) {
        EXPECT_NE(std::string(e.what()).find("文字过多"), std::string::npos) << e.what();
    }
}

TEST_F(TermListTest, SpreadsheetFailedWriteKeepsTheOldFile) {
    const std::string book = Path("keep.xlsx");
    Spreadsheet::WriteXlsx(book, {{"old"}});
    const std::string before = ReadFile(book);
    EXPECT_THROW(Spreadsheet::WriteXlsx(book, {{std::string(40000, 'x')}}), Spreadsheet::Error);
    EXPECT_EQ(ReadFile(book), before);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(TermListTest, ListAndViewMayGoInEitherOrder) {
    // The main window frees its list before its child widgets.
    auto list = std::make_unique<TTermList>(config_);
    auto view = std::make_unique<TTermListView>(*list);
    list->LoadTermList(0);
    list->Add("1234-0001");
    list.reset();
    EXPECT_EQ(view->count(), 0);
    view->DelMenu->trigger();
    view->selectAll();
    view.reset();

    TTermList kept(config_);
    { TTermListView gone(kept); }
    kept.Add("1234-0001");  // no call into the freed view
    EXPECT_EQ(kept.Count(), 2);
    EXPECT_TRUE(prompt_.calls.empty());
}
