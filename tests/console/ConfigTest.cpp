/*
 * Checks how the station record, the channel settings and a few globals travel to and from
 * Config.INI. WriteConfig and ReadConfig are run against a file in a temporary program folder, and
 * the tests look at the file separately through IniFile or write its bytes themselves. Records and
 * globals are filled with other values before a read, so that what is found afterwards must have
 * come from the file or from a default. Values that a field cannot hold are replaced by the
 * default and told once, which RefusedSettings collects. The last test carries the settings on
 * into a frame built by the send engine.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <iterator>

#include "PubDef/Common/Encoding.h"
#include "console/Config.h"
#include "fakes/ConsoleRig.h"
#include "fakes/IniReports.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

namespace {
// ReadConfig also writes to globals, so the fixture saves three of them before each test and puts
// them back, besides giving the test a folder of its own.
class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetProgramDir(dir_.path().toStdString());
        // Filled by position, so this list and the members of saved_ must keep the same order.
        saved_ = {ESAMPort, UpdateFilesPort, UpdateFilesIP};
    }
    void TearDown() override {
        SetProgramDir("");
        ESAMPort = saved_.port;
        UpdateFilesPort = saved_.updPort;
        UpdateFilesIP = saved_.updIp;
    }
    // Opens the file by its current name on each call, so a test sees what has been written up to
    // then.
    IniFile Ini() const { return IniFile(ConfigFileName()); }

    QTemporaryDir dir_;
    struct {
        int port;
        int updPort;
        std::string updIp;
    } saved_{};
};
}  // namespace

TEST_F(ConfigTest, FileLivesInTheProgramFolder) {
    EXPECT_EQ(ConfigFileName(), dir_.path().toStdString() + "/Config.INI");
}

TEST_F(ConfigTest, MissingFileGivesEveryDefault) {
    TMainStationConfigRecord c;
    // Values that differ from the defaults, so that a field ReadConfig failed to set would show.
    c.MSA = 9;
    c.PubKey1 = "old";
    c.SetParamsFlag = 1;
    c.AddrType = 1;
    TChannelSettings ch;
    ch.FServerAddress = "x";
    ch.FBaudRate = 1;
    ESAMPort = 5;
    UpdateFilesPort = 1;
    UpdateFilesIP = "x";
    ReadConfig(c, ch);
    EXPECT_EQ(c.MSA, 0);
    EXPECT_EQ(c.Is16BytePW, 0);
    EXPECT_EQ(c.PubKey1, "");
    // Not kept in the file.
    EXPECT_EQ(c.SetParamsFlag, 1);
    // AddrType has a reader of its own, ReadAddrType, and ReadConfig leaves the field as it found
    // it.
    EXPECT_EQ(c.AddrType, 1);
    EXPECT_EQ(ch.FServerAddress, "127.0.0.1");
    EXPECT_EQ(ch.FServerPort, 8602);
    EXPECT_EQ(ch.FListenPort, 8601);
    EXPECT_EQ(ch.FChannelType, 0);
    EXPECT_EQ(ch.FComId, 1);
    EXPECT_EQ(ch.FComParity, 0);
    EXPECT_EQ(ch.FBaudRate, 9600);
    EXPECT_EQ(ESAMPort, 1);
    EXPECT_EQ(UpdateFilesPort, 9444);
    EXPECT_EQ(UpdateFilesIP, kDefaultUpdateFilesIP);
}

TEST_F(ConfigTest, WritesEveryKeyAndReadsThemBack) {
    TMainStationConfigRecord c;
    c.AFN00Flag = 1;
    c.Is16BytePW = 0;
    c.PW1 = 123;
    c.PW2 = 77;
    c.AFN06PW = 1;
    c.A2 = 4660;
    c.A11 = 17;
    c.A12 = 52;
    c.MSA = 3;
    c.A3 = 1;
    c.RanAFN02 = 0x81;
    c.TP = 1;
    c.FCV = 1;
    c.ESAMEncrypt = 1;
    TChannelSettings ch;
    ch.FServerAddress = "10.1.2.3";
    ch.FServerPort = 9000;
    ch.FListenPort = 9001;
    ch.FChannelType = 2;
    ch.FComId = 4;
    ch.FComParity = 2;
    ch.FBaudRate = 115200;
    ESAMPort = 6;
    UpdateFilesIP = "10.9.9.9";
    UpdateFilesPort = 1234;
    WriteConfig(c, ch);

    const IniFile ini = Ini();
    // Listed in the order the keys stand in the file, because the names are also compared with the
    // section as a whole. That comparison shows too that 2-byte mode writes no PW3 to PW16 into a
    // new file.
    const std::vector<std::pair<std::string, int>> config = {
        {"Is16BytePW", 0}, {"PW1", 123},      {"PW2", 77}, {"AFN00Flag", 1}, {"ESAMEncrypt", 1},
        {"ESAMPort", 6},   {"A2", 4660},      {"A11", 17}, {"A12", 52},      {"A3", 1},
        {"AFN06PW", 1},    {"RanAFN02", 129}, {"MSA", 3},  {"TP", 1},        {"FCV", 1}};
    std::vector<std::string> names;
    for (const auto& [key, value] : config) {
        EXPECT_EQ(ini.ReadInteger("Config", key, -1), value) << key;
        names.push_back(key);
    }
    EXPECT_EQ(ini.ReadSection("Config"), names);
    // The key names are part of the file format, odd spellings included: with another name the
    // value in an existing file would be missed and the default taken.
    EXPECT_EQ(ini.ReadSection("Server"), (std::vector<std::string>{"ServerAddress", "ServerPort", "Port", "ChannelType",
                                                                   "Comid", "ComParity", "BaudRare"}));
    EXPECT_EQ(ini.ReadInteger("Server", "BaudRare", 0), 115200);
    EXPECT_EQ(ini.ReadString("UpdateProject", "ProjectVersion", ""), ProjectVersion);
    EXPECT_EQ(ini.ReadString("UpdateProject", "UpdateFilesIP", ""), "10.9.9.9");
    // The public keys are the answer handlers' to write.
    EXPECT_FALSE(ini.SectionExists("TerminalRegister"));

    // A new record and altered globals, so the values below can have come from nowhere but the
    // file.
    TMainStationConfigRecord r;
    TChannelSettings rch;
    ESAMPort = 1;
    UpdateFilesIP.clear();
    UpdateFilesPort = 0;
    ReadConfig(r, rch);
    EXPECT_EQ(r.AFN00Flag, 1);
    EXPECT_EQ(r.PW1, 123);
    EXPECT_EQ(r.PW2, 77);
    EXPECT_EQ(r.AFN06PW, 1);
    EXPECT_EQ(r.A2, 4660);
    EXPECT_EQ(r.A11, 17);
    EXPECT_EQ(r.A12, 52);
    EXPECT_EQ(r.MSA, 3);
    EXPECT_EQ(r.A3, 1);
    EXPECT_EQ(r.RanAFN02, 0x81);
    EXPECT_EQ(r.TP, 1);
    EXPECT_EQ(r.FCV, 1);
    EXPECT_EQ(r.ESAMEncrypt, 1);
    EXPECT_EQ(rch.FServerAddress, "10.1.2.3");
    EXPECT_EQ(rch.FServerPort, 9000);
    EXPECT_EQ(rch.FListenPort, 9001);
    EXPECT_EQ(rch.FChannelType, 2);
    EXPECT_EQ(rch.FComId, 4);
    EXPECT_EQ(rch.FComParity, 2);
    EXPECT_EQ(rch.FBaudRate, 115200);
    EXPECT_EQ(ESAMPort, 6);
    EXPECT_EQ(UpdateFilesIP, "10.9.9.9");
    EXPECT_EQ(UpdateFilesPort, 1234);
}

// Both password modes share the keys PW1 and PW2. 16-byte mode writes PW1 to PW16, 2-byte mode
// just the first two, so the rest survive a change of mode.
TEST_F(ConfigTest, PasswordModeChangeKeepsTheOtherStoredBytes) {
    TMainStationConfigRecord c;
    TChannelSettings ch;
    c.Is16BytePW = 1;
    for (int i = 0; i < 16; ++i) c.PW16[i] = static_cast<uint8_t>(0xA0 + i);
    WriteConfig(c, ch);
    EXPECT_EQ(Ini().ReadInteger("Config", "PW16", -1), 0xAF);

    c.Is16BytePW = 0;
    c.PW1 = 100;
    c.PW2 = 200;
    WriteConfig(c, ch);
    const IniFile ini = Ini();
    EXPECT_EQ(ini.ReadInteger("Config", "PW1", -1), 100);
    EXPECT_EQ(ini.ReadInteger("Config", "PW2", -1), 200);
    // Keys count from 1 and the array from 0: PW3 holds PW16[2] = 0xA2, and PW16 holds PW16[15] =
    // 0xAF.
    for (int i = 3; i <= 16; ++i) EXPECT_EQ(ini.ReadInteger("Config", "PW" + std::to_string(i), -1), 0xA0 + i - 1);

    // Back to 16 bytes in the file: PW1 and PW2 are now the first two password bytes.
    Ini().WriteInteger("Config", "Is16BytePW", 1);
    TMainStationConfigRecord r;
    // A marker: the reader must leave it alone in 16-byte mode, although the file has a PW1 key
    // with 100 in it.
    r.PW1 = 5;
    ReadConfig(r, ch);
    EXPECT_EQ(r.PW16[0], 100);
    EXPECT_EQ(r.PW16[1], 200);
    EXPECT_EQ(r.PW16[15], 0xAF);
    EXPECT_EQ(r.PW1, 5);  // the 2-byte parameters are not read in 16-byte mode
}

TEST_F(ConfigTest, ReadsAFileWrittenInGbk) {
    const std::string text =
        "; 主站配置文件\r\n"
        "[Config]\r\n"
        "MSA=12\r\n"
        "A2=300\r\n"
        "[TerminalRegister]\r\n"
        "pubkey1=公钥一\r\n"
        "pubkey2=04AB\r\n"
        "[Server]\r\n"
        "ServerAddress=192.168.0.7\r\n"
        "BaudRare=2400\r\n";
    {
        // Binary, so the GBK bytes and the line ends reach the file unchanged. The block closes
        // the stream before ReadConfig opens the file.
        std::ofstream out(ConfigFileName(), std::ios::binary);
        out << Utf8ToGbk(text);
    }
    TMainStationConfigRecord c;
    TChannelSettings ch;
    ReadConfig(c, ch);
    EXPECT_EQ(c.MSA, 12);
    EXPECT_EQ(c.A2, 300);
    // The text comes back as UTF-8, so the reader has converted it. Keys that are absent from this
    // file are no obstacle.
    EXPECT_EQ(c.PubKey1, "公钥一");
    EXPECT_EQ(c.PubKey2, "04AB");
    EXPECT_EQ(ch.FServerAddress, "192.168.0.7");
    EXPECT_EQ(ch.FBaudRate, 2400);
}

TEST_F(ConfigTest, LoadLimitsTakeTheirDefaultsForMissingOrUnusableValues) {
    TLoadLimits l = ReadLoadLimits();
    EXPECT_EQ(l.SplitFrameQuietMs, 5000);
    EXPECT_EQ(l.PaneMaxLines, 20000);
    {
        IniFile ini = Ini();
        ini.WriteInteger("Receive", "SplitFrameQuietMs", 1500);
        ini.WriteInteger("Panes", "MaxLines", 300);
    }
    l = ReadLoadLimits();
    EXPECT_EQ(l.SplitFrameQuietMs, 1500);
    EXPECT_EQ(l.PaneMaxLines, 300);
    {
        IniFile ini = Ini();
        // Zero is a number but no usable limit, and "many" is no number at all; both lead to the
        // same defaults as a missing key.
        ini.WriteInteger("Receive", "SplitFrameQuietMs", 0);
        ini.WriteString("Panes", "MaxLines", "many");
    }
    l = ReadLoadLimits();
    EXPECT_EQ(l.SplitFrameQuietMs, 5000);
    EXPECT_EQ(l.PaneMaxLines, 20000);
}

// Every key that a frame or a channel carries, holding a value its field cannot: each reader
// gets the key's default, each value is told once with the file, the key, what was found and
// what runs instead, and the file keeps its bytes.
TEST_F(ConfigTest, ValuesPastTheirFieldGiveTheDefaultAndAreToldOnce) {
    // Four of these values are accepted: Is16BytePW=0, ChannelType=1, TP=2 and FCV=-1. The other
    // twenty lie just outside their field or are no number, such as 65536 for a word, 256 for a
    // byte, and abc.
    const std::string text =
        "[Config]\nIs16BytePW=0\nPW1=256\nPW2=-1\nAFN00Flag=2\nESAMEncrypt=5\nESAMPort=10\nA2=65536\nA11=256\n"
        "A12=abc\nA3=2\nAFN06PW=2\nRanAFN02=256\nMSA=200\nTP=2\nFCV=-1\nAddrType=2\n"
        "[Server]\nServerPort=0\nPort=70000\nChannelType=1\nComid=0\nComParity=3\nBaudRare=49\n"
        "[UpdateProject]\nUpdateFilesPort=-5\n[FTPServer]\nPort=0\n";
    {
        std::ofstream out(ConfigFileName(), std::ios::binary);
        out << text;
    }
    // Has to exist before the first read, as it collects the refusals while they are being told.
    RefusedSettings refused;
    TMainStationConfigRecord c;
    // Filled with 9 so that the zeros checked below can only be defaults put there by the read.
    c.PW1 = c.PW2 = c.AFN00Flag = c.ESAMEncrypt = c.A2 = c.A11 = c.A12 = c.AFN06PW = c.MSA = c.TP = c.FCV = 9;
    c.A3 = c.RanAFN02 = 9;
    TChannelSettings ch;
    ReadConfig(c, ch);
    EXPECT_EQ(ReadAddrType(), 0);
    EXPECT_EQ(ReadFtpSettings().Port, 21);
    // In the order of telling: first what ReadConfig goes through, then AddrType and the FTP port,
    // whose own readers are called after it.
    const std::vector<std::string> expected = {
        "[Config] PW1=256 -> 0",         "[Config] PW2=-1 -> 0",         "[Config] AFN00Flag=2 -> 0",
        "[Config] ESAMEncrypt=5 -> 0",   "[Config] ESAMPort=10 -> 1",    "[Config] A2=65536 -> 0",
        "[Config] A11=256 -> 0",         "[Config] A12=abc -> 0",        "[Config] A3=2 -> 0",
        "[Config] AFN06PW=2 -> 0",       "[Config] RanAFN02=256 -> 0",   "[Config] MSA=200 -> 0",
        "[Server] ServerPort=0 -> 8602", "[Server] Port=70000 -> 8601",  "[Server] Comid=0 -> 1",
        "[Server] ComParity=3 -> 0",     "[Server] BaudRare=49 -> 9600", "[UpdateProject] UpdateFilesPort=-5 -> 9444",
        "[Config] AddrType=2 -> 0",      "[FTPServer] Port=0 -> 21"};
    EXPECT_EQ(refused.Said(), expected);
    for (const TRefusedSetting& r : refused.told) EXPECT_EQ(r.File, ConfigFileName());
    for (int v :
         {c.PW1, c.PW2, c.AFN00Flag, c.ESAMEncrypt, c.A2, c.A11, c.A12, c.AFN06PW, c.MSA, int{c.A3}, int{c.RanAFN02}})
        EXPECT_EQ(v, 0);
    // The time label and FCV flags are on for every value but 0: taken as they are.
    EXPECT_EQ(c.TP, 2);
    EXPECT_EQ(c.FCV, -1);
    EXPECT_EQ(ESAMPort, 1);
    EXPECT_EQ(ch.FServerPort, 8602);
    EXPECT_EQ(ch.FListenPort, 8601);
    EXPECT_EQ(ch.FChannelType, 1);
    EXPECT_EQ(ch.FComId, 1);
    EXPECT_EQ(ch.FComParity, 0);
    EXPECT_EQ(ch.FBaudRate, 9600);
    EXPECT_EQ(UpdateFilesPort, 9444);

    // Read again (every window and dialog does): nothing told twice, the file as it was.
    ReadConfig(c, ch);
    EXPECT_EQ(refused.told.size(), expected.size());
    // Compared byte for byte with what was written, so replacing a value in memory must not lead
    // to a corrected file.
    std::ifstream in(ConfigFileName(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);

    // Index 11 is the twelfth refusal, the MSA. Its range starts at 0 here, as 0 is the value of
    // an unset key, while the dialog takes 1 to 127.
    const std::string said = RefusedSettingText(refused.told[11]);
    EXPECT_EQ(said, "文件 " + ConfigFileName() +
                        " 中 [Config] MSA=200 不是该项能取的值（0~127）：程序改用未设置该项时的值 0，该文件保持原样。");
}

// Numbers as ReadInteger reads them (hexadecimal too), the edges of each field, an empty value;
// a refused value is told again once the key held a usable one between, or another refused one.
TEST_F(ConfigTest, ValuesWithinTheirFieldAreTakenAndARefusalIsToldAgainAfterAFix) {
    RefusedSettings refused;
    TMainStationConfigRecord c;
    TChannelSettings ch;
    // Stores one MSA text and reads the whole configuration again, so the other keys in the file
    // are judged anew with each call.
    const auto read = [&](const std::string& msa) {
        Ini().WriteString("Config", "MSA", msa);
        ReadConfig(c, ch);
        return c.MSA;
    };
    {
        IniFile ini = Ini();
        IniFile::Batch batch(ini);
        ini.WriteInteger("Config", "Is16BytePW", 1);
        // The dollar sign marks a hexadecimal number, as 0x does: $FF is 255, the largest byte.
        // PW4 is the one value in this batch that does not fit.
        ini.WriteString("Config", "PW3", "$FF");
        ini.WriteString("Config", "PW4", "300");
        ini.WriteString("Config", "A2", "65535");
        ini.WriteString("Config", "RanAFN02", "0x81");
        ini.WriteString("Config", "ESAMPort", "9");
        ini.WriteString("Server", "Port", "1");
        ini.WriteString("Server", "ServerPort", "65535");
        ini.WriteString("Server", "BaudRare", "4000000");
        batch.Commit();
    }
    // $7F is 127, the top of the MSA range, while 0x80 further down is 128 and the first value
    // refused.
    EXPECT_EQ(read("$7F"), 127);
    EXPECT_EQ(c.PW16[2], 0xFF);
    EXPECT_EQ(c.PW16[3], 0);
    EXPECT_EQ(c.A2, 65535);
    EXPECT_EQ(c.RanAFN02, 0x81);
    EXPECT_EQ(ESAMPort, 9);
    EXPECT_EQ(ch.FListenPort, 1);
    EXPECT_EQ(ch.FServerPort, 65535);
    EXPECT_EQ(ch.FBaudRate, 4000000);
    EXPECT_EQ(refused.Said(), std::vector<std::string>{"[Config] PW4=300 -> 0"});

    // From here the telling depends on the value told last for the key: 0x80 is told, its repeat
    // is not, 300 is told as a different value, and after the usable 5 the same 0x80 is told once
    // more. PW4 still holds 300 throughout and is not told again.
    refused.told.clear();
    EXPECT_EQ(read("0x80"), 0);
    EXPECT_EQ(read("0x80"), 0);
    EXPECT_EQ(read("300"), 0);
    EXPECT_EQ(read("5"), 5);
    EXPECT_EQ(read(""), 0);  // a key left empty is a key without a value: not told
    EXPECT_EQ(read("0x80"), 0);
    EXPECT_EQ(refused.Said(),
              (std::vector<std::string>{"[Config] MSA=0x80 -> 0", "[Config] MSA=300 -> 0", "[Config] MSA=0x80 -> 0"}));
}

// TP and FCV are read as the send engine tests them: 0 off, any other whole number on, taken
// without a word.
TEST_F(ConfigTest, TimeLabelAndFcvAreOnForEveryValueButZero) {
    for (const char* value : {"0", "1", "2", "-1", "255"}) {
        SCOPED_TRACE(value);
        {
            IniFile ini = Ini();
            IniFile::Batch batch(ini);
            ini.WriteString("Config", "MSA", "1");
            ini.WriteString("Config", "TP", value);
            ini.WriteString("Config", "FCV", value);
            batch.Commit();
        }
        RefusedSettings refused;
        ConsoleRig rig(0);
        // Reads straight into the rig's own record and settings, so the engine builds its frame
        // from what the file said.
        ReadConfig(rig.config, rig.settings);
        EXPECT_TRUE(refused.told.empty());
        rig.terms->Add("1234-0001");
        rig.terms->SetSelected(1, true);
        rig.engine->SendRequest(0x0C, 2, 0);
        ASSERT_EQ(rig.written.size(), 1u);
        const std::vector<uint8_t>& frame = rig.written[0];
        const bool on = std::string(value) != "0";
        // Stops the test on a wrong length before single bytes are looked at. The frame has 20
        // bytes without the label and 20 + 6 = 26 with it.
        ASSERT_EQ(frame.size(), on ? 26u : 20u);  // the six bytes of the time label
        // One bit stands for the setting in each place, so 2, -1 and 255 must give the same set
        // bit as 1; the number itself does not go into the frame.
        EXPECT_EQ((frame[13] & 0x80) != 0, on);   // TpV
        EXPECT_EQ((frame[6] & 0x10) != 0, on);    // FCV
    }
}
