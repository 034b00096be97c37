#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <utility>

#include "PubDef/Common/Encoding.h"
#include "fakes/FileEvents.h"
#include "fakes/IniReports.h"
#include "fakes/RecordingPrompt.h"
#include "platform/Guarded.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "platform/RegistryStore.h"

namespace {
class IniFileTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const {
        return dir_.filePath(QString::fromStdString(name)).toStdString();
    }

    void WriteRaw(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::string ReadRaw(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    QTemporaryDir dir_;
};

// Settings text in UTF-8 and one line more, that line in GBK when gbkLine (a file edited with
// two editors).
std::string WithLine(const std::string& line, bool gbkLine) {
    return "[Config]\r\n名称=采集终端\r\n地址=4101-0A0B\r\n说明=通讯参数设置\r\n" + (gbkLine ? Utf8ToGbk(line) : line) +
           "\r\n";
}
}  // namespace

TEST_F(IniFileTest, MissingFileGivesDefaultsAndFirstWriteCreatesIt) {
    IniFile ini(Path("a.ini"));
    EXPECT_EQ(ini.ReadString("S", "k", "def"), "def");
    EXPECT_EQ(ini.ReadInteger("S", "k", 7), 7);
    EXPECT_TRUE(ini.ReadSection("S").empty());
    ini.WriteInteger("S", "k", 12);
    EXPECT_EQ(ReadRaw("a.ini"), "[S]\nk=12\n");
}

TEST_F(IniFileTest, ReadsLikeTheProfileFunctions) {
    WriteRaw("a.ini",
             "; comment\r\n"
             "[Config]\r\n"
             "  Alpha = 1\r\n"
             "Text=  two words \r\n"
             "Hex=$1F\r\n"
             "Hex2=0x10\r\n"
             "Bad=12abc\r\n"
             "Big=99999999999\r\n"
             "Empty=\r\n"
             "Alpha=2\r\n"
             "[ other ]\r\n"
             "x=y=z\r\n"
             "[config]\r\n"
             "Late=1\r\n");
    IniFile ini(Path("a.ini"));
    // Names match without regard to case or surrounding blanks; the first duplicate answers.
    EXPECT_EQ(ini.ReadInteger("CONFIG", "alpha", 0), 1);
    // Values are kept verbatim, leading and trailing blanks included.
    EXPECT_EQ(ini.ReadString("Config", "Text", ""), "  two words ");
    EXPECT_EQ(ini.ReadInteger("Config", "Hex", 0), 0x1F);
    EXPECT_EQ(ini.ReadInteger("Config", "Hex2", 0), 0x10);
    EXPECT_EQ(ini.ReadInteger("Config", "Bad", -1), -1);
    EXPECT_EQ(ini.ReadInteger("Config", "Big", -1), -1);
    EXPECT_EQ(ini.ReadString("Config", "Empty", "def"), "");
    EXPECT_EQ(ini.ReadInteger("Config", "Empty", 5), 5);
    EXPECT_EQ(ini.ReadString("other", "x", ""), "y=z");
    // Only the first section of a name is read.
    EXPECT_EQ(ini.ReadString("Config", "Late", "none"), "none");
    EXPECT_EQ(ini.ReadSection("Config"),
              (std::vector<std::string>{"Alpha", "Text", "Hex", "Hex2", "Bad", "Big", "Empty", "Alpha"}));
    EXPECT_TRUE(ini.SectionExists("OTHER"));
    EXPECT_FALSE(ini.SectionExists("none"));
}

TEST_F(IniFileTest, WritesThroughInPlaceAndKeepsEverythingElse) {
    WriteRaw("a.ini", "; head\r\n[A]\r\nOne=1\r\n\r\n[B]\r\nTwo=2\r\n");
    IniFile ini(Path("a.ini"));
    ini.WriteString("a", "ONE", " 11");  // existing key: value replaced, spelling kept
    ini.WriteInteger("A", "New", -3);    // new key: end of its section, before the blank line
    ini.WriteString("C", "Three", "3");  // new section: end of file
    EXPECT_EQ(ReadRaw("a.ini"), "; head\r\n[A]\r\nOne= 11\r\nNew=-3\r\n\r\n[B]\r\nTwo=2\r\n[C]\r\nThree=3\r\n");
    EXPECT_EQ(IniFile(Path("a.ini")).ReadString("A", "One", ""), " 11");

    ini.DeleteKey("B", "two");
    ini.DeleteKey("B", "missing");
    ini.EraseSection("a");
    ini.EraseSection("missing");
    EXPECT_EQ(ReadRaw("a.ini"), "; head\r\n[B]\r\n[C]\r\nThree=3\r\n");
}

// A file keeps its encoding and every byte nobody changed, whatever the change.
TEST_F(IniFileTest, WritesKeepTheEncodingAndEveryUntouchedByte) {
    const std::string gbkHead = Utf8ToGbk("[终端]\r\n名称=采集终端\r\n");
    struct Case {
        const char* name;
        std::string before;
        std::function<void(IniFile&)> change;
        std::string after;
        IniFile::TWriteEncoding encoding;
    };
    const Case cases[] = {
        {"GBK: a changed value and a new key are GBK, other sections as they were",
         gbkHead + "N=5\r\n\r\n" + Utf8ToGbk("[其它]\r\n说明=不动\r\n"),
         [](IniFile& i) {
             i.WriteInteger("终端", "N", 6);
             i.WriteString("终端", "备注", "新");
         },
         gbkHead + "N=6\r\n" + Utf8ToGbk("备注=新") + "\r\n\r\n" + Utf8ToGbk("[其它]\r\n说明=不动\r\n"),
         IniFile::TWriteEncoding::Gbk},
        {"GBK: bytes that are no GBK survive a write of another key",
         gbkHead + "K\xFF\xFE\x80\x81=\x81\r\nN=1\r\n", [](IniFile& i) { i.WriteInteger("终端", "N", 2); },
         gbkHead + "K\xFF\xFE\x80\x81=\x81\r\nN=2\r\n", IniFile::TWriteEncoding::Gbk},
        {"UTF-8 with a BOM stays so; a new section takes the file's line end",
         "\xEF\xBB\xBF[Config]\r\n名称=终端\r\nA3=1\r\n", [](IniFile& i) {
             i.WriteInteger("Config", "A3", 0);
             i.WriteString("UpdateProject", "版本", "三");
         },
         "\xEF\xBB\xBF[Config]\r\n名称=终端\r\nA3=0\r\n[UpdateProject]\r\n版本=三\r\n", IniFile::TWriteEncoding::Utf8},
        {"line ends kept line by line; a last line without one gets one when a line follows",
         "[A]\nx=1\r\ny=2", [](IniFile& i) { i.WriteString("A", "z", "3"); }, "[A]\nx=1\r\ny=2\nz=3\n",
         IniFile::TWriteEncoding::Utf8},
        {"an ASCII file takes the encoding asked for", "[S]\nk=1\n", [](IniFile& i) { i.WriteString("S", "名", "值"); },
         "[S]\nk=1\n" + Utf8ToGbk("名=值") + "\n", IniFile::TWriteEncoding::Gbk},
        {"a new file too", "", [](IniFile& i) { i.WriteString("节", "名", "值"); }, Utf8ToGbk("[节]\n名=值\n"),
         IniFile::TWriteEncoding::Gbk},
        {"the same value again writes nothing", gbkHead, [](IniFile& i) { i.WriteString("终端", "名称", "采集终端"); },
         gbkHead, IniFile::TWriteEncoding::Utf8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("c") + std::to_string(&c - cases) + ".ini";
        if (!c.before.empty()) WriteRaw(name, c.before);
        IniFile ini(Path(name), c.encoding);
        EXPECT_EQ(ini.Problem(), IniFile::TProblem::None);
        c.change(ini);
        EXPECT_EQ(ReadRaw(name), c.after);
    }
    // Reads give UTF-8 whatever the file holds.
    WriteRaw("r.ini", gbkHead);
    EXPECT_EQ(IniFile(Path("r.ini")).ReadString("终端", "名称", ""), "采集终端");
    EXPECT_EQ(IniFile(Path("r.ini")).Encoding(), IniFile::TWriteEncoding::Gbk);
}

// A file is read in the encoding that explains its bytes: UTF-8 text with a value of bytes
// that decode in neither stays UTF-8 (GBK pairs up nearly all of it, but into characters no
// GBK text is made of), GBK text stays GBK with or without such bytes. A write keeps one
// section, in the file's encoding, and every other byte.
TEST_F(IniFileTest, TheEncodingIsTheOneThatExplainsTheBytes) {
    const std::string stray = "K=\xFF\xFE\x80\x81\r\n";
    const std::string damagedChars = "Temp=25\x90\xB0" "C\r\nRange=\x85\xB1" "5%\r\nDelay=10\x97\xC2\xB5s\r\nUnit=\xE5\x8F\r\n"
                                     "No=12\xE5\x8F\xF0\xB7\r\n";
    const std::string damagedKeys = "Al\x8Dph=1\r\nChan\xE9"
                                    "elType=2\r\n";
    const std::string head = "[终端]\r\n名称=采集终端\r\n地址=4101-0A0B\r\n", tail = "说明=通讯参数\r\n";
    const std::string changedHead = "[终端]\r\n名称=集中器\r\n地址=4101-0A0B\r\n", added = "备注=新值\r\n";
    const struct {
        const char* name;
        std::string before;
        IniFile::TWriteEncoding encoding;
        std::string after;
    } cases[] = {
        {"UTF-8 with a stray value", head + stray + tail, IniFile::TWriteEncoding::Utf8,
         changedHead + stray + tail + added},
        // A lone byte before a letter reads as a GBK character too (8D 70), but tells nothing.
        {"UTF-8 with a damaged byte in a key", head + damagedKeys + tail, IniFile::TWriteEncoding::Utf8,
         changedHead + damagedKeys + tail + added},
        {"GBK", Utf8ToGbk(head + tail), IniFile::TWriteEncoding::Gbk, Utf8ToGbk(changedHead + tail + added)},
        {"GBK with a stray value", Utf8ToGbk(head) + stray + Utf8ToGbk(tail), IniFile::TWriteEncoding::Gbk,
         Utf8ToGbk(changedHead) + stray + Utf8ToGbk(tail + added)},
        {"a UTF-8 header is enough", "[终端]\r\n" + stray, IniFile::TWriteEncoding::Utf8,
         "[终端]\r\n" + stray + "名称=集中器\r\n" + added},
        {"no character but the stray ones: GBK, as any file that is not valid UTF-8", "[S]\r\n" + stray,
         IniFile::TWriteEncoding::Gbk, "[S]\r\n" + stray},
        // A damaged two-byte character among ASCII pairs up as a GBK character of names (90 B0, 85
        // B1), with a stray byte before it too (97 C2), as does a Chinese character cut to two bytes
        // or with a byte put in (号 E5 8F F0 B7: four bytes that start no character).
        {"UTF-8 with a damaged character among ASCII", head + damagedChars + tail, IniFile::TWriteEncoding::Utf8,
         changedHead + damagedChars + tail + added},
        // Read as GBK, 8B C3 is a character of names; beside a character of UTF-8 only it is none.
        {"one Chinese character and a damaged one", "[S]\r\nK=楼\r\nTP=na\x8B\xC3\xAFve\r\n",
         IniFile::TWriteEncoding::Utf8, "[S]\r\nK=楼\r\nTP=na\x8B\xC3\xAFve\r\n[终端]\r\n名称=集中器\r\n" + added},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRaw("e.ini", c.before);
        // Handles of either encoding read it the same way.
        for (auto handle : {IniFile::TWriteEncoding::Utf8, IniFile::TWriteEncoding::Gbk}) {
            IniFile ini(Path("e.ini"), handle);
            EXPECT_EQ(ini.Problem(), IniFile::TProblem::None);
            EXPECT_EQ(ini.Encoding(), c.encoding);
        }
    }
    // The stray value in its UTF-8 file is read without its stray bytes.
    WriteRaw("s.ini", head + stray + tail);
    EXPECT_EQ(IniFile(Path("s.ini")).ReadString("终端", "K", ""), "????");
    WriteRaw("s.ini", head + damagedChars + tail);
    EXPECT_EQ(IniFile(Path("s.ini")).ReadString("终端", "Temp", ""), "25??C");
    EXPECT_EQ(IniFile(Path("s.ini")).ReadString("终端", "Delay", ""), "10?µs");
    for (const auto& c : cases) {
        if (c.after == c.before) continue;
        SCOPED_TRACE(c.name);
        WriteRaw("w.ini", c.before);
        {
            IniFile ini(Path("w.ini"));
            IniFile::Batch batch(ini);
            ini.WriteString("终端", "名称", "集中器");
            ini.WriteString("终端", "备注", "新值");
            batch.Commit();
        }
        EXPECT_EQ(ReadRaw("w.ini"), c.after);
        IniFile again(Path("w.ini"));
        EXPECT_EQ(again.Encoding(), c.encoding);
        EXPECT_EQ(again.ReadString("终端", "备注", ""), "新值");
        EXPECT_EQ(again.ReadString("终端", "名称", ""), "集中器");
    }
}

// GBK given names and places: characters whose trail byte is ASCII (祎 B5 74, 玥 AB 68, 瑄 AC
// 75, 昇 95 4E; cut at that byte, the bytes before it would read as a UTF-8 character), and the
// hanzi GBK adds to GB2312, whose bytes may read as UTF-8 of no Chinese text (郑皓喆, 谢皓彧,
// 順德區 at a line's end), and words of rare characters whose UTF-8 reading holds a symbol of
// GBK's beside an ideograph or none (韦铚憕 as Greek Τ and 蜑, 鈮疻路 as ≯W·). Beside ordinary GBK
// words the file is GBK, every value, key and section
// as written, and a write of another key keeps every other byte; each written into a taken GBK
// file lands as GBK bytes.
TEST_F(IniFileTest, GbkNamesAndPlacesStayGbk) {
    ASSERT_EQ(Utf8ToGbk("郑皓喆"), "\xD6\xA3\xF0\xA9\x86\xB4");  // a Hebrew accent and U+291B4 as UTF-8
    ASSERT_EQ(Utf8ToGbk("順德區"), "\xED\x98\xB5\xC2\x85^");     // a Hangul syllable, U+0085 and "^"
    IniReports reports;
    const std::string words = "[终端]\r\n名称=采集终端\r\n";
    const std::set<std::string> rare = {"韦铚憕", "鈮疻路"};  // a file mostly of them is not told GBK
    for (const std::string name :
         {"婧祎", "宸玥", "瑾瑄", "昕玥", "澧昇路", "郑皓喆", "谢皓彧", "皓喆", "順德區", "韦铚憕", "鈮疻路"}) {
        SCOPED_TRACE(name);
        const std::string before =
            Utf8ToGbk(words + "操作员=" + name + "\r\n" + name + "=1\r\n[" + name + "]\r\n地址=" + name + "12号\r\n");
        WriteRaw("n.ini", before);
        {
            IniFile ini(Path("n.ini"));
            EXPECT_EQ(ini.Problem(), IniFile::TProblem::None);
            EXPECT_EQ(ini.Encoding(), IniFile::TWriteEncoding::Gbk);
            EXPECT_EQ(ini.ReadString("终端", "操作员", ""), name);
            EXPECT_EQ(ini.ReadString("终端", name, ""), "1");
            EXPECT_EQ(ini.ReadString(name, "地址", ""), name + "12号");
            ini.WriteString(name, "邮编", "528300");
        }
        EXPECT_EQ(ReadRaw("n.ini"), before + Utf8ToGbk("邮编=528300\r\n"));
        if (rare.count(name)) continue;
        WriteRaw("w.ini", Utf8ToGbk(words));
        {
            IniFile ini(Path("w.ini"));
            ini.WriteString("终端", "操作员", name);
            ini.WriteString(name, name, name);
        }
        EXPECT_EQ(ReadRaw("w.ini"),
                  Utf8ToGbk(words + "操作员=" + name + "\r\n[" + name + "]\r\n" + name + "=" + name + "\r\n"));
        IniFile again(Path("w.ini"));
        EXPECT_EQ(again.Encoding(), IniFile::TWriteEncoding::Gbk);
        EXPECT_EQ(again.ReadString(name, name, ""), name);
    }
    EXPECT_TRUE(reports.told.empty());
}

// A name holding a byte that decodes to no character is its line's own: no other name (the
// "?" reads show for the byte, or any other) reads, rewrites or deletes that line or section,
// and it stays the bytes it was.
TEST_F(IniFileTest, ANameWithAnUndecodableByteAnswersToNoOtherName) {
    const std::string damaged = "[Config]\r\nAlph\x8D=1\r\n[Conf\xFF]\r\nk=2\r\n";
    const struct {
        const char* name;
        std::string head;
    } files[] = {
        {"GBK", Utf8ToGbk("[终端]\r\n名称=采集终端\r\n")},
        {"UTF-8 with stray bytes", "[终端]\r\n名称=采集终端\r\n"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const std::string before = f.head + damaged;
        WriteRaw("d.ini", before);
        IniFile ini(Path("d.ini"));
        ASSERT_EQ(ini.Problem(), IniFile::TProblem::None);
        for (const char* key : {"Alph?", "alph?", "Alph\xFF", "Alph", "Alph\x8D"}) {
            EXPECT_EQ(ini.ReadString("Config", key, "def"), "def") << key;
            EXPECT_FALSE(ini.KeyExists("Config", key)) << key;
        }
        for (const char* section : {"Conf?", "Conf\xFF", "Conf"}) {
            EXPECT_FALSE(ini.SectionExists(section)) << section;
            EXPECT_EQ(ini.ReadString(section, "k", "def"), "def") << section;
        }
        // Listed as reads show it.
        EXPECT_EQ(ini.ReadSection("Config"), std::vector<std::string>{"Alph?"});
        ini.DeleteKey("Config", "Alph?");
        ini.EraseSection("Conf?");
        EXPECT_EQ(ReadRaw("d.ini"), before);
        ini.WriteString("Config", "Alph?", "3");
        ini.WriteString("Conf?", "k", "4");
        EXPECT_EQ(ReadRaw("d.ini"),
                  f.head + "[Config]\r\nAlph\x8D=1\r\nAlph?=3\r\n[Conf\xFF]\r\nk=2\r\n[Conf?]\r\nk=4\r\n");
        IniFile again(Path("d.ini"));
        EXPECT_EQ(again.ReadString("Config", "Alph?", ""), "3");
        EXPECT_EQ(again.ReadString("Conf?", "k", ""), "4");
        again.DeleteKey("Config", "Alph?");
        again.EraseSection("Conf?");
        EXPECT_EQ(ReadRaw("d.ini"), before);
    }
}

// A write that fails is told once per failure episode, with the file's path; what was written
// stays and goes with the next write that succeeds. The handler it passes says nothing more.
TEST_F(IniFileTest, AFailedWriteIsToldOncePerEpisodeAndWrittenLater) {
    IniReports reports;
    RecordingPrompt prompt;
    // A folder that is a regular file: no one, root included, writes in it.
    WriteRaw("parent", "a file");
    const std::string file = Path("parent/a.ini");
    IniFile ini(file);
    for (int i = 0; i < 3; ++i) {
        try {
            ini.WriteInteger("S", "k" + std::to_string(i), i);
            ADD_FAILURE() << "written";
        } catch (const IniFile::WriteError& e) {
            EXPECT_EQ(e.FileName(), file);
            EXPECT_EQ(e.Problem(), IniFile::TProblem::CannotWrite);
        }
    }
    RunGuarded([&] { ini.WriteInteger("S", "k3", 3); });
    EXPECT_TRUE(prompt.calls.empty());
    ASSERT_EQ(reports.told.size(), 1u);
    EXPECT_EQ(reports.told[0], std::make_pair(file, IniFile::TProblem::CannotWrite));
    const std::string text = IniFile::ReportText(file, IniFile::TProblem::CannotWrite);
    EXPECT_EQ(text.rfind("无法写入文件 " + file + "：", 0), 0u) << text;

    ASSERT_TRUE(QFile::remove(QString::fromStdString(Path("parent"))));
    ASSERT_TRUE(QDir(dir_.path()).mkdir("parent"));
    ini.WriteInteger("S", "k4", 4);
    EXPECT_EQ(ReadRaw("parent/a.ini"), "[S]\nk0=0\nk1=1\nk2=2\nk3=3\nk4=4\n");

    // Failing again: a new episode, told again.
    ASSERT_TRUE(QDir(QString::fromStdString(Path("parent"))).removeRecursively());
    WriteRaw("parent", "a file");
    EXPECT_THROW(ini.WriteInteger("S", "k5", 5), IniFile::WriteError);
    EXPECT_THROW(ini.WriteInteger("S", "k6", 6), IniFile::WriteError);
    EXPECT_EQ(reports.told.size(), 2u);

    // A disk that takes the first bytes of a write and no more: the file stays whole.
    const std::string small = "[S]\nk=1\nz=2\n";
    WriteRaw("small.ini", small);
    IniFile smallIni(Path("small.ini"));
    {
        FullDisk full(small.size());
        ASSERT_TRUE(full.ok());
        EXPECT_THROW(smallIni.WriteString("S", "k", "a value longer than what fits"), IniFile::WriteError);
    }
    EXPECT_EQ(ReadRaw("small.ini"), small);
    EXPECT_EQ(reports.told.size(), 3u);
    EXPECT_EQ(reports.told[2], std::make_pair(Path("small.ini"), IniFile::TProblem::CannotWrite));
}

// A file that is no UTF-8 or GBK text is named once and left as it is: reads give their
// defaults and writes never reach it.
TEST_F(IniFileTest, FilesThatAreNoTextAreReportedOnceAndNeverWritten) {
    std::string random;
    uint32_t x = 12345;
    for (int i = 0; i < 4096; ++i) random += static_cast<char>((x = x * 1103515245 + 12345) >> 24);
    // Fifty lines, the first n of them in GBK and the others in UTF-8, as a file edited with two
    // editors leaves it: Chinese in the key names or in the values.
    const auto twoEditors = [](int n, bool inKeys) {
        std::string text = "[Config]\r\n";
        for (int i = 1; i <= 50; ++i) {
            const std::string line = inKeys ? "通道名称" + std::to_string(i) + "=1\r\n"
                                            : "K" + std::to_string(i) + "=采集终端" + std::to_string(i) + "\r\n";
            text += i <= n ? Utf8ToGbk(line) : line;
        }
        return text;
    };
    const auto gbkWithUtf8Line = [](const std::string& line) {
        return Utf8ToGbk("[Config]\r\n名称=采集终端\r\n地址=4101-0A0B\r\n说明=通讯参数设置\r\n台区=城区一号台区\r\n") +
               line + "\r\n";
    };
    const std::u16string utf16 = u"[Config]\r\nAFN00Flag=1\r\n";
    const std::string utf16Bytes(reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2);
    const struct {
        const char* name;
        std::string bytes;
        IniFile::TProblem problem;
    } cases[] = {
        {"utf16bom.ini", "\xFF\xFE" + utf16Bytes, IniFile::TProblem::Utf16Or32},
        {"utf16.ini", utf16Bytes, IniFile::TProblem::NotText},
        {"utf32.ini", std::string("\x00\x00\xFE\xFF\x00\x00\x00[", 8), IniFile::TProblem::Utf16Or32},
        {"random.ini", random, IniFile::TProblem::NotText},
        {"mostly-no-gbk.ini", "[Config]\n" + std::string(40, '\xFF') + "=1\n", IniFile::TProblem::NotText},
        // A line of UTF-8 text and a line of GBK text: which one is the file's is anyone's guess.
        {"mixed.ini", "[Config]\r\n名称=采集终端\r\n" + Utf8ToGbk("说明=通讯参数设置\r\n"), IniFile::TProblem::Undecided},
        // However few the words of one encoding, either reading would lose them.
        {"keys-half.ini", twoEditors(25, true), IniFile::TProblem::Undecided},
        {"keys-mostly-gbk.ini", twoEditors(45, true), IniFile::TProblem::Undecided},
        {"keys-mostly-utf8.ini", twoEditors(5, true), IniFile::TProblem::Undecided},
        {"one-utf8-value.ini", twoEditors(49, false), IniFile::TProblem::Undecided},
        {"one-gbk-value.ini", twoEditors(1, false), IniFile::TProblem::Undecided},
        // A name of rare characters in UTF-8 pairs up into GBK characters too, all but its last byte.
        {"one-utf8-name.ini", Utf8ToGbk("[Config]\r\n名称=采集终端\r\n") + "操作员=郑皓喆\r\n",
         IniFile::TProblem::Undecided},
        // A Chinese value in UTF-8 with a symbol of GBK's pairs up as GBK characters of names.
        {"one-utf8-roman-numeral.ini", gbkWithUtf8Line("Name=配变Ⅱ型"), IniFile::TProblem::Undecided},
        {"one-utf8-circled-number.ini", gbkWithUtf8Line("Name=营业厅①"), IniFile::TProblem::Undecided},
        {"one-utf8-greek-letter.ini", gbkWithUtf8Line("Name=电阻Ω"), IniFile::TProblem::Undecided},
        {"one-utf8-numero.ini", gbkWithUtf8Line("Name=1号主变№2"), IniFile::TProblem::Undecided},
        // A line of GBK names in a UTF-8 file: no UTF-8, nor UTF-8 damaged in one place (李堃 C0 EE
        // 88 D2, 張偉 8F 88 82 A5), or only into a character of no text (侯嫴: a stray byte and
        // private use).
        {"one-gbk-name-li.ini", WithLine("Name=李堃", true), IniFile::TProblem::Undecided},
        {"one-gbk-name-zhang.ini", WithLine("Name=張偉", true), IniFile::TProblem::Undecided},
        {"one-gbk-name-liang.ini", WithLine("Name=梁暐力", true), IniFile::TProblem::Undecided},
        {"one-gbk-name-hou.ini", WithLine("Name=侯嫴", true), IniFile::TProblem::Undecided},
    };
    IniReports reports;
    auto& told = reports.told;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRaw(c.name, c.bytes);
        for (int run = 0; run < 2; ++run) {
            IniFile ini(Path(c.name));
            EXPECT_EQ(ini.Problem(), c.problem);
            EXPECT_EQ(ini.ReadInteger("Config", "AFN00Flag", 7), 7);
            // Every save that changed the file says that the change stays in memory: a write,
            // a batch once; a save with nothing new says nothing.
            reports.unsaved.clear();
            ini.WriteInteger("Config", "AFN00Flag", 0);
            IniFile::Batch batch(ini);
            ini.WriteString("UpdateProject", "ProjectVersion", "1");
            ini.WriteString("UpdateProject", "Other", "2");
            batch.Commit();
            ini.Flush();
            ini.WriteInteger("Config", "AFN00Flag", 0);
            const auto unsaved = std::make_pair(Path(c.name), c.problem);
            EXPECT_EQ(reports.unsaved, std::vector({unsaved, unsaved}));
            EXPECT_EQ(ini.ReadInteger("Config", "AFN00Flag", 7), 0);
        }
        EXPECT_EQ(ReadRaw(c.name), c.bytes);
    }
    ASSERT_EQ(told.size(), std::size(cases));
    for (size_t i = 0; i < told.size(); ++i) {
        EXPECT_EQ(told[i].first, Path(cases[i].name));
        EXPECT_EQ(told[i].second, cases[i].problem);
    }
    EXPECT_FALSE(IniFile::ProblemText(IniFile::TProblem::NotText).empty());
    EXPECT_TRUE(reports.taken.empty());

    // Mended, a file is taken and told so, once; left alone again, it is told again.
    const std::string mixed = Path("mixed.ini");
    WriteRaw("mixed.ini", "[Config]\r\nAFN00Flag=1\r\n");
    EXPECT_EQ(IniFile(mixed).ReadInteger("Config", "AFN00Flag", 7), 1);
    EXPECT_EQ(IniFile(mixed).ReadInteger("Config", "AFN00Flag", 7), 1);
    EXPECT_EQ(reports.taken, std::vector({std::make_pair(mixed, IniFile::TProblem::None)}));
    WriteRaw("mixed.ini", cases[5].bytes);
    EXPECT_EQ(IniFile(mixed).Problem(), IniFile::TProblem::Undecided);
    EXPECT_EQ(told.size(), std::size(cases) + 1);
    EXPECT_EQ(told.back(), std::make_pair(mixed, IniFile::TProblem::Undecided));
}

// The files of the GBK name lines that make a UTF-8 file mixed, whole in one encoding, read as
// written.
TEST_F(IniFileTest, NamesThatMakeAUtf8FileMixedReadInAFileOfOneEncoding) {
    for (const std::string name : {"李堃", "張偉", "梁暐力", "侯嫴"}) {
        const std::string text = WithLine("Name=" + name, false);
        for (const auto encoding : {IniFile::TWriteEncoding::Utf8, IniFile::TWriteEncoding::Gbk}) {
            SCOPED_TRACE(name + (encoding == IniFile::TWriteEncoding::Gbk ? " in GBK" : " in UTF-8"));
            WriteRaw("n.ini", encoding == IniFile::TWriteEncoding::Gbk ? Utf8ToGbk(text) : text);
            IniFile ini(Path("n.ini"));
            EXPECT_EQ(ini.Problem(), IniFile::TProblem::None);
            EXPECT_EQ(ini.Encoding(), encoding);
            EXPECT_EQ(ini.ReadString("Config", "Name", ""), name);
            EXPECT_EQ(ini.ReadString("Config", "说明", ""), "通讯参数设置");
        }
    }
}

// A file left alone: writing a key the value its reads gave (the program writing back a
// setting the operator left as it was) changes nothing a read sees and is not told; another
// value is, whichever handle of the file read or writes, until the file is taken.
TEST_F(IniFileTest, AWriteOfWhatReadsGaveIsNoChangeToTell) {
    IniReports reports;
    const auto unsavedSaves = [&reports] { return std::exchange(reports.unsaved, {}).size(); };
    const std::string mixed = "[Config]\r\n名称=采集终端\r\n" + Utf8ToGbk("说明=通讯参数设置\r\n");
    WriteRaw("c.ini", mixed);
    {
        const IniFile ini(Path("c.ini"));
        EXPECT_EQ(ini.ReadInteger("Config", "TermType", 0), 0);
        EXPECT_EQ(ini.ReadString("Server", "ServerAddress", "127.0.0.1"), "127.0.0.1");
        EXPECT_FALSE(ini.ReadBool("Config", "TP", false));
    }
    {
        IniFile ini(Path("c.ini"));
        IniFile::Batch batch(ini);
        ini.WriteInteger("config", "termtype", 0);
        ini.WriteString("Server", "ServerAddress", "127.0.0.1");
        ini.WriteBool("Config", "TP", false);
        batch.Commit();
        EXPECT_EQ(unsavedSaves(), 0u);
        ini.WriteInteger("Config", "TermType", 1);
        EXPECT_EQ(unsavedSaves(), 1u);
        ini.WriteString("UpdateProject", "ProjectVersion", "3.0.38");  // never read
        EXPECT_EQ(unsavedSaves(), 1u);
    }
    // Taken, then left alone again: what was read before tells nothing any more.
    WriteRaw("c.ini", "[Config]\r\n");
    EXPECT_EQ(IniFile(Path("c.ini")).Problem(), IniFile::TProblem::None);
    WriteRaw("c.ini", mixed);
    IniFile(Path("c.ini")).WriteString("Server", "ServerAddress", "127.0.0.1");
    EXPECT_EQ(unsavedSaves(), 1u);
    EXPECT_EQ(ReadRaw("c.ini"), mixed);
}

// Handles of one file open at once share one copy; a batch writes the changes of all of them
// once, when the outermost batch ends; a change made outside is read before the next write.
TEST_F(IniFileTest, BatchesWriteOnceAndHandlesShareOneCopy) {
    WriteRaw("a.ini", "[S]\nk=1\n");
    FileEvents events(dir_.path().toStdString());
    ASSERT_TRUE(events.ok());
    {
        IniFile first(Path("a.ini"));
        IniFile::Batch outer(first);
        first.WriteString("S", "k", "2");
        {
            IniFile second(Path("a.ini"));  // shares the copy: no second read
            EXPECT_EQ(second.ReadString("S", "k", ""), "2");
            IniFile::Batch inner(second);
            second.WriteString("T", "j", "3");
            inner.Commit();
        }
        FileEvents::Counts c = events.Take("a.ini");
        EXPECT_EQ(c.Opens, 1);
        EXPECT_EQ(c.Renames, 0);
        EXPECT_EQ(ReadRaw("a.ini"), "[S]\nk=1\n");
        events.Take("a.ini");
        outer.Commit();
        c = events.Take("a.ini");
        EXPECT_EQ(c.Opens, 0);
        EXPECT_EQ(c.Renames, 1);
        EXPECT_EQ(ReadRaw("a.ini"), "[S]\nk=2\n[T]\nj=3\n");
    }

    // Someone else writes the file: the next handle and the next write see it.
    IniFile kept(Path("a.ini"));
    WriteRaw("a.ini", "[S]\nk=9\nlonger=1\n");
    EXPECT_EQ(IniFile(Path("a.ini")).ReadString("S", "k", ""), "9");
    kept.WriteString("S", "new", "1");
    EXPECT_EQ(ReadRaw("a.ini"), "[S]\nk=9\nlonger=1\nnew=1\n");

    // A batch that cannot be written raises at its commit and writes nothing before.
    IniFile bad(Path("no/such/folder/a.ini"));
    IniFile::Batch batch(bad);
    EXPECT_NO_THROW(bad.WriteString("S", "k", "v"));
    EXPECT_THROW(batch.Commit(), IniFile::WriteError);
}

// A section deleted key by key and written again (as the terminal list does) keeps its order,
// and duplicates still answer first to last.
TEST_F(IniFileTest, ASectionRewrittenWholeKeepsOrderAndDuplicates) {
    std::string text = "[S]\n";
    for (int i = 1; i <= 300; ++i) text += "k" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    text += "dup=first\ndup=second\n\n[T]\nx=1\n[S]\nlate=1\n";
    WriteRaw("big.ini", text);
    IniFile ini(Path("big.ini"));
    IniFile::Batch batch(ini);
    for (int i = 1; i <= 300; ++i) ini.DeleteKey("S", "k" + std::to_string(i));
    for (int i = 1; i <= 200; ++i) ini.WriteString("S", "k" + std::to_string(i), "v");
    const std::vector<std::string> keys = ini.ReadSection("S");
    ASSERT_EQ(keys.size(), 202u);
    EXPECT_EQ(keys[0], "dup");
    EXPECT_EQ(keys[2], "k1");
    EXPECT_EQ(keys[201], "k200");
    EXPECT_EQ(ini.ReadString("S", "dup", ""), "first");
    ini.DeleteKey("S", "dup");
    EXPECT_EQ(ini.ReadString("S", "dup", ""), "second");  // the next duplicate answers
    ini.EraseSection("s");
    EXPECT_EQ(ini.ReadString("S", "late", ""), "1");  // and the next section of the name
    batch.Commit();
    EXPECT_EQ(ReadRaw("big.ini"), "[T]\nx=1\n[S]\nlate=1\n");
}

// A control character in what is written (a line end, tab or NUL pasted with a text, DEL, a C1
// character) is refused naming the field and the character, never written as a blank: the file
// stays byte for byte as it was, a batch's earlier writes dropped with it, in a UTF-8 file and a
// GBK one alike, in a value and in a new name; CheckString refuses it the same way.
TEST_F(IniFileTest, AControlCharacterIsRefusedNamingTheFieldAndNothingIsWritten) {
    const struct {
        std::string text;
        const char* why;
    } texts[] = {
        {"cmnet\r\n", "第6个字符是回车符"},
        {"cmnet\n", "最后一个字符是换行符"},
        {"cm\tnet", "第3个字符是制表符"},
        {std::string("cm\0net", 6), "第3个字符是空字符"},
        {"中国\x7F", "最后一个字符是控制字符(U+007F)"},
        {"专网\xC2\x85", "最后一个字符是控制字符(U+0085)"},
        {"a😀\x1B", "最后一个字符是控制字符(U+001B)"},
    };
    const struct {
        const char* name;
        std::function<void(IniFile&, const std::string&)> write;
        const char* field;
    } ways[] = {
        {"a value, named by the caller's label",
         [](IniFile& i, const std::string& t) { i.WriteString("网络", "APN", t, "接入点"); }, "接入点"},
        {"a value, named by its key", [](IniFile& i, const std::string& t) { i.WriteString("网络", "APN", t); }, "APN"},
        {"a new key's name", [](IniFile& i, const std::string& t) { i.WriteString("网络", t, "1"); }, nullptr},
        {"a new section's name", [](IniFile& i, const std::string& t) { i.WriteString(t, "k", "1"); }, "k"},
        {"a batch: its earlier writes go with it",
         [](IniFile& i, const std::string& t) {
             IniFile::Batch batch(i);
             i.WriteString("网络", "User", "张三");
             i.WriteString("新节", "k", "v");
             i.WriteString("网络", "APN", t, "APN");
             batch.Commit();
         },
         "APN"},
        {"checked for a write after the form",
         [](IniFile& i, const std::string& t) { i.CheckString("网络", "APN", t, "APN"); }, "APN"},
    };
    const std::string utf8 = "[网络]\r\nAPN=中国移动专网\r\nUser=李四\r\n";
    for (const bool gbk : {false, true}) {
        const std::string before = gbk ? Utf8ToGbk(utf8) : utf8;
        for (const auto& w : ways)
            for (const auto& t : texts) {
                SCOPED_TRACE(std::string(gbk ? "GBK, " : "UTF-8, ") + w.name + ": " + t.why);
                WriteRaw("c.ini", before);
                IniFile ini(Path("c.ini"));
                ASSERT_EQ(ini.Encoding(), gbk ? IniFile::TWriteEncoding::Gbk : IniFile::TWriteEncoding::Utf8);
                try {
                    w.write(ini, t.text);
                    ADD_FAILURE() << "not refused";
                } catch (const IniFile::Unsavable& e) {
                    // A name that holds the character is named by itself.
                    EXPECT_EQ(e.Field(), w.field ? std::string(w.field) : t.text);
                    EXPECT_EQ(e.Why(), t.why);
                    if (w.field) {
                        EXPECT_EQ(std::string(e.what()), std::string(w.field) + "：" + t.why);
                    }
                }
                EXPECT_EQ(ReadRaw("c.ini"), before);
                EXPECT_EQ(ini.ReadString("网络", "APN", ""), "中国移动专网");
                EXPECT_EQ(ini.ReadString("网络", "User", ""), "李四");
                EXPECT_FALSE(ini.SectionExists("新节"));
            }
    }
    // A new file is not made for it.
    EXPECT_THROW(IniFile(Path("new.ini")).WriteString("S", "k", "x\n"), IniFile::Unsavable);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Path("new.ini"))));
}

// What the file holds already is no change: a value with a tab or a lone CR typed into the file
// by hand, read and written back as it was, and the name of a key that holds one, are taken
// without a word and leave the file as it was; a value that changes is refused as any other.
TEST_F(IniFileTest, AControlCharacterTheFileHoldsAlreadyIsNoChange) {
    const std::string utf8 = "[网络]\r\nAPN=cm\tnet\r\nNote=a\rb\r\nk\tx=1\r\n";
    for (const bool gbk : {false, true}) {
        SCOPED_TRACE(gbk ? "GBK" : "UTF-8");
        const std::string before = gbk ? Utf8ToGbk(utf8) : utf8;
        WriteRaw("h.ini", before);
        {
            IniFile ini(Path("h.ini"));
            IniFile::Batch batch(ini);
            for (const char* key : {"APN", "Note"}) ini.WriteString("网络", key, ini.ReadString("网络", key, ""));
            ini.CheckString("网络", "APN", "cm\tnet");
            batch.Commit();
            EXPECT_EQ(ReadRaw("h.ini"), before);
            EXPECT_THROW(ini.WriteString("网络", "APN", "cm\tnet2"), IniFile::Unsavable);
            EXPECT_EQ(ReadRaw("h.ini"), before);
            // A value without one replaces it; a key holding one is reached by its name.
            ini.WriteString("网络", "APN", "cmnet");
            ini.WriteString("网络", "k\tx", "2");
        }
        const std::string after = "[网络]\r\nAPN=cmnet\r\nNote=a\rb\r\nk\tx=2\r\n";
        EXPECT_EQ(ReadRaw("h.ini"), gbk ? Utf8ToGbk(after) : after);
    }
}

// Text a GBK file has no code for is refused naming its field, never written as "?": the file
// stays byte for byte as it was, a batch's earlier writes dropped with it. A UTF-8 file, or a
// new one that takes UTF-8, holds the same text.
TEST_F(IniFileTest, TextAGbkFileCannotHoldIsRefusedAndNothingIsWritten) {
    const std::string before = Utf8ToGbk("[网络]\r\nAPN=中国移动专网\r\n");
    struct Case {
        const char* name;
        std::function<void(IniFile&)> write;
        std::string refusal;
    };
    const Case cases[] = {
        {"a value, named by the caller's label", [](IniFile& i) { i.WriteString("网络", "APN", "cmnet😀", "接入点名称"); },
         "接入点名称：字符“😀”(U+1F600)不能用GBK编码保存到g.ini"},
        {"a value, named by its key", [](IniFile& i) { i.WriteString("网络", " APN ", "•"); },
         "APN：字符“•”(U+2022)不能用GBK编码保存到g.ini"},
        {"a new key's name", [](IniFile& i) { i.WriteString("网络", "名称🙂", "1"); },
         "名称🙂：字符“🙂”(U+1F642)不能用GBK编码保存到g.ini"},
        {"a new section's name", [](IniFile& i) { i.WriteString("区₩", "k", "1"); },
         "k：字符“₩”(U+20A9)不能用GBK编码保存到g.ini"},
        {"a byte that is no UTF-8", [](IniFile& i) { i.WriteString("网络", "APN", "a\xFF"); },
         "APN：字节FFH不是UTF-8字符，不能保存到g.ini"},
        {"a batch: its earlier writes go with it",
         [](IniFile& i) {
             IniFile::Batch batch(i);
             i.WriteString("网络", "APN", "3gnet");
             i.WriteString("新节", "k", "v");
             i.WriteString("网络", "用户", "张三😀");
         },
         "用户：字符“😀”(U+1F600)不能用GBK编码保存到g.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRaw("g.ini", before);
        IniFile ini(Path("g.ini"), IniFile::TWriteEncoding::Utf8);
        ASSERT_EQ(ini.Encoding(), IniFile::TWriteEncoding::Gbk);
        try {
            c.write(ini);
            ADD_FAILURE() << "not refused";
        } catch (const ConversionError& e) {
            EXPECT_EQ(std::string(e.what()), c.refusal);
        }
        EXPECT_EQ(ReadRaw("g.ini"), before);
        EXPECT_EQ(ini.ReadString("网络", "APN", ""), "中国移动专网");
        EXPECT_FALSE(ini.SectionExists("新节"));
        // What comes next is written as usual, in GBK.
        ini.WriteString("网络", "APN", "专网");
        EXPECT_EQ(ReadRaw("g.ini"), Utf8ToGbk("[网络]\r\nAPN=专网\r\n"));
    }
    // A batch refused commits nothing, and its handle goes on.
    WriteRaw("g.ini", before);
    {
        IniFile ini(Path("g.ini"));
        IniFile::Batch batch(ini);
        ini.WriteString("网络", "APN", "3gnet");
        EXPECT_THROW(ini.WriteString("网络", "APN", "😀"), IniFile::Unsavable);
        batch.Commit();
        EXPECT_EQ(ReadRaw("g.ini"), before);
    }
    // UTF-8 holds it all.
    WriteRaw("u.ini", "[网络]\nAPN=中国移动专网\n");
    IniFile(Path("u.ini")).WriteString("网络", "APN", "cmnet😀€");
    EXPECT_EQ(ReadRaw("u.ini"), "[网络]\nAPN=cmnet😀€\n");
    IniFile(Path("new.ini")).WriteString("网络", "APN", "😀");
    EXPECT_EQ(ReadRaw("new.ini"), "[网络]\nAPN=😀\n");
}

// Old rule against new: on every text the old write served soundly (GBK holds each character, so
// its bytes read back as the text), a GBK file gets the bytes it got before; every other text,
// which went as '?' before, is refused and the file keeps its bytes.
TEST_F(IniFileTest, AGbkFileGetsTheOldBytesWhereverTheOldWriteWasSound) {
    const std::vector<std::string> chars = {"a", "Z", "7", " ", "?", "=", "中", "网", "喆", "堃", "順", "①", "Ⅱ", "€",
                                            "℃", "é", "·", "—", "😀", "•", "₩", "ß", "ก", "\xFF"};
    uint32_t seed = 2024;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    const std::string head = Utf8ToGbk("[网络]\nAPN=中国移动\n");
    WriteRaw("g.ini", head);
    IniFile ini(Path("g.ini"));
    int sound = 0, refused = 0;
    for (int round = 0; round < 600; ++round) {
        std::string text;
        for (size_t n = (next() >> 16) % 8 + 1; n > 0; --n) text += chars[(next() >> 16) % chars.size()];
        SCOPED_TRACE(text);
        const std::string before = ReadRaw("g.ini");
        const std::string old = Utf8ToGbk(text);
        if (IsValidUtf8(text) && GbkToUtf8(old) == text) {
            ++sound;
            ini.WriteString("网络", "APN", text);
            EXPECT_EQ(ReadRaw("g.ini"), Utf8ToGbk("[网络]\nAPN=") + old + "\n");
        } else {
            ++refused;
            EXPECT_THROW(ini.WriteString("网络", "APN", text), IniFile::Unsavable);
            EXPECT_EQ(ReadRaw("g.ini"), before);
        }
    }
    EXPECT_GT(sound, 50);
    EXPECT_GT(refused, 50);
}

// A GBK file with stray bytes is taken while most of its non-ASCII bytes are GBK text; a
// write that would leave the strays in the majority would make the file refused next time.
TEST_F(IniFileTest, AWriteThatWouldMakeTheFileUnreadableFailsAndLeavesIt) {
    IniReports reports;
    std::string text = "[S]\r\n;" + std::string(17, '\xFF') + "\r\nk=";
    for (int i = 0; i < 26; ++i) text += "\xCA\xCA";
    text += "\r\n";
    WriteRaw("g.ini", text);
    {
        IniFile ini(Path("g.ini"));
        ASSERT_EQ(ini.Problem(), IniFile::TProblem::None);
        EXPECT_THROW(ini.WriteString("S", "k", "1"), IniFile::WriteError);
        // Nothing of it is kept, and the operator is told so.
        EXPECT_NE(ini.ReadString("S", "k", ""), "1");
        ASSERT_EQ(reports.told, std::vector({std::make_pair(Path("g.ini"), IniFile::TProblem::WriteRefused)}));
        const std::string said = IniFile::ReportText(Path("g.ini"), IniFile::TProblem::WriteRefused);
        EXPECT_NE(said.find("尚未写入的修改已放弃"), std::string::npos) << said;
        EXPECT_EQ(said.find("随下一次写入"), std::string::npos) << said;
        ini.WriteString("S", "other", "值");  // text added keeps the file taken
    }
    const std::string after = ReadRaw("g.ini");
    EXPECT_EQ(after.substr(0, text.size()), text);
    IniFile again(Path("g.ini"));
    EXPECT_EQ(again.Problem(), IniFile::TProblem::None);
    EXPECT_EQ(again.ReadString("S", "other", ""), "值");
}

// The last line of a file may end in a lone CR; when lines are added after it, it keeps it.
TEST_F(IniFileTest, ALastLineEndingInACarriageReturnKeepsItWhenLinesFollow) {
    WriteRaw("e.ini", "[a]\nk=1\n[b\r");
    {
        IniFile ini(Path("e.ini"));
        ini.WriteString("c", "k", "2");
    }
    EXPECT_EQ(ReadRaw("e.ini"), "[a]\nk=1\n[b\r\r\n[c]\nk=2\n");
    IniFile again(Path("e.ini"));
    EXPECT_EQ(again.ReadString("c", "k", ""), "2");
    EXPECT_FALSE(again.SectionExists("b"));  // the header is still "b\r", as it was
}

TEST_F(IniFileTest, UnwritableFileRaises) {
    IniFile ini(Path("no/such/folder/a.ini"));
    EXPECT_THROW(ini.WriteString("S", "k", "v"), IniFile::WriteError);
    // A name that cannot be opened at all reads as defaults and is never replaced.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.ini"));
    IniFile folder(Path("folder.ini"));
    EXPECT_EQ(folder.Problem(), IniFile::TProblem::CannotRead);
    EXPECT_EQ(folder.ReadString("S", "k", "def"), "def");
    EXPECT_THROW(folder.WriteString("S", "k", "v"), IniFile::WriteError);
    EXPECT_TRUE(QFileInfo(QString::fromStdString(Path("folder.ini"))).isDir());
}

TEST_F(IniFileTest, RegistryStoreKeepsBoolsInItsFile) {
    const std::string file = Path("cfg/Termbench/Registry.ini");
    RegistryStore store(file);
    const std::string key = "SOFTWARE\\Quillon\\QuillonServer\\DebugLog\\";
    EXPECT_FALSE(store.ReadBool(key, "MESSAGE", false));
    EXPECT_TRUE(store.ReadBool(key, "MESSAGE", true));
    store.WriteBool(key, "MESSAGE", true);
    store.WriteBool(key, "ERROR", false);
    RegistryStore again(file);
    EXPECT_TRUE(again.ReadBool(key, "MESSAGE", false));
    EXPECT_FALSE(again.ReadBool(key, "ERROR", true));
}

TEST(ProgramDir, IsTheExecutablesFolderUnlessOverridden) {
    const std::string exeDir = ProgramDir();
    ASSERT_FALSE(exeDir.empty());
    EXPECT_EQ(exeDir.back(), '/');
    EXPECT_TRUE(QFile::exists(QString::fromStdString(exeDir + "test_console")));
    SetProgramDir("/tmp/elsewhere");
    EXPECT_EQ(ProgramDir(), "/tmp/elsewhere/");
    EXPECT_EQ(ProgramFile("Config.INI"), "/tmp/elsewhere/Config.INI");
    SetProgramDir("");
    EXPECT_EQ(ProgramDir(), exeDir);
}

