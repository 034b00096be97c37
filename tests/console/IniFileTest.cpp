#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "PubDef/Common/Encoding.h"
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

TEST_F(IniFileTest, GbkFileIsReadAndRewrittenAsUtf8) {
    const std::string utf8 = "[终端]\n名称=采集终端\nN=5\n";
    WriteRaw("gbk.ini", Utf8ToGbk(utf8));
    ASSERT_FALSE(IsValidUtf8(ReadRaw("gbk.ini")));
    IniFile ini(Path("gbk.ini"));
    EXPECT_EQ(ini.ReadString("终端", "名称", ""), "采集终端");
    ini.WriteInteger("终端", "N", 6);
    EXPECT_EQ(ReadRaw("gbk.ini"), "[终端]\n名称=采集终端\nN=6\n");
}

TEST_F(IniFileTest, UnwritableFileRaises) {
    IniFile ini(Path("no/such/folder/a.ini"));
    EXPECT_THROW(ini.WriteString("S", "k", "v"), std::runtime_error);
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
