// The file-transfer data units of the AFN 0FH menu command, the FTP upgrade form's F97 unit
// (offscreen) and the FTP service opened and closed by that form, with a real FTP client.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QProcess>
#include <QTcpServer>
#include <QTest>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/UnitMain.h"
#include "fakes/HexText.h"
#include "fakes/MainFormEnv.h"
#include "fakes/RecordingPrompt.h"
#include "platform/Dialogs.h"
#include "platform/FormBuilder.h"
#include "platform/IniFile.h"
#include "tools/AFF1Set.h"
#include "tools/AFF97Set.h"

namespace {
using Bytes = std::vector<uint8_t>;

std::string Text(const Bytes& b, size_t from, size_t n) { return std::string(b.begin() + from, b.begin() + from + n); }

TControlValues TransferValues(int id, int order, const char* dir, bool comma, bool slash) {
    TControlValues v;
    v.SetIndex("ComboBox1", id).SetIndex("ComboBox2", 1).SetIndex("ComboBox3", order);
    v.Set("edtMainDir", dir).Set("edtUserName", " qm417k ").Set("edtPWD", "qm417k");
    v.SetChecked("CheckBox2", comma).SetChecked("CheckBox3", slash);
    return v;
}

TEST(FileTransferUnit, FtpTextAndHeaderByMode) {
    struct Case {
        const char* what;
        TControlValues values;
        const char* header;
        const char* data;
    };
    const Case cases[] = {
        {"both boxes", TransferValues(1, 1, " ftp://10.0.0.1/up ", true, true), "01 00 01 01 00 00 00 00 00 1F 00",
         "ftp://10.0.0.1/up,qm417k/qm417k"},
        {"no slash", TransferValues(1, 1, "ftp://10.0.0.1/up", true, false), "01 00 01 01 00 00 00 00 00 1E 00",
         "ftp://10.0.0.1/up,qm417kqm417k"},
        {"no comma: the path alone", TransferValues(2, 1, "ftp://10.0.0.1/up", false, true),
         "02 00 01 01 00 00 00 00 00 11 00", "ftp://10.0.0.1/up"},
        {"group start: no data", TransferValues(1, 2, "ftp://x", true, true), "01 01 02 01 00 00 00 00 00 00 00", ""},
        {"messages: attribute of 文件属性, no data", TransferValues(3, 0, "ftp://x", true, true),
         "03 01 00 01 00 00 00 00 00 00 00", ""},
        {"identifier 00H: five bytes", TransferValues(0, 1, "ftp://x", true, true), "00 00 01 00 00", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes unit = FileTransferUnit(c.values);
        const size_t head = std::min<size_t>(unit.size(), 11);
        EXPECT_EQ(Hex(Bytes(unit.begin(), unit.begin() + static_cast<long>(head))), c.header);
        EXPECT_EQ(Text(unit, head, unit.size() - head), c.data);
    }
}

// ---------------------------------------------------------------- F97

class FtpUpgradeFormTest : public ::testing::Test {
protected:
    // The form filled and "设置" pressed; the unit's bytes, or nothing when it stayed open.
    std::optional<Bytes> Set(const DialogScript::Fills& fills) {
        TAFF97SetForm form;
        DialogScript script;
        script.Then("TAFF97SetForm", fills, "btnOK");
        if (Dialogs::exec(form) != QDialog::Accepted || !form.FDataUnit) return std::nullopt;
        TMemoryStream s;
        form.FDataUnit->WriteToStream(s);
        return s.Bytes();
    }
    MainFormEnv env;
    RecordingPrompt prompt;
};

TEST_F(FtpUpgradeFormTest, FieldsAreCutOrPaddedToTheirWidth) {
    const auto unit = Set({{"ipedtMainIP", "10.1.2.3"},
                           {"edtMainPort", " 21 "},
                           {"ipedtMinorIP", "192.168.0.9"},
                           {"edtMinorPort", "2121"},
                           {"edtUserName", "abcdefghijkl"},
                           {"edtPWD", "pwd"},
                           {"edtMainDir", "D:\\upgrade\\files\\v12"},
                           {"edtMinorDir", "/srv"},
                           {"edtIniFileName", "cfg.ini"},
                           {"edtFileName1", "app.bin"},
                           {"edtFileName2", ""},
                           {"edtFileName3", ""},
                           {"edtFileName4", "0123456789X"}});
    ASSERT_TRUE(unit);
    ASSERT_EQ(unit->size(), 126u);
    const Bytes& b = *unit;
    EXPECT_EQ(Hex(Bytes(b.begin(), b.begin() + 16)), "0A 01 02 03 00 00 15 00 C0 A8 00 09 00 00 49 08");
    EXPECT_EQ(Text(b, 16, 10), "abcdefghij");  // 12 characters: the first 10
    EXPECT_EQ(Hex(Bytes(b.begin() + 26, b.begin() + 36)), "70 77 64 00 00 00 00 00 00 00");
    EXPECT_EQ(Text(b, 36, 20), "D:\\upgrade\\files\\v12");  // 20 characters fill the field
    EXPECT_EQ(b[56], '/');
    EXPECT_EQ(Text(b, 76, 7), "cfg.ini");
    EXPECT_EQ(Text(b, 86, 7), "app.bin");
    EXPECT_EQ(Bytes(b.begin() + 96, b.begin() + 116), Bytes(20, 0));  // empty names
    EXPECT_EQ(Text(b, 116, 10), "0123456789");
    EXPECT_TRUE(prompt.calls.empty());
}

TEST_F(FtpUpgradeFormTest, DefaultsComeFromTheFtpServiceSettings) {
    IniFile(env.File("Config.INI")).WriteString("FTPServer", "User", "station");
    const auto unit = Set({});
    ASSERT_TRUE(unit);
    EXPECT_EQ(Text(*unit, 16, 8), std::string("station\0", 8));
    EXPECT_EQ(Text(*unit, 26, 7), std::string("qm417k\0", 7));
    // Both servers on the same default address, port 21, folder D:\qm417k.
    EXPECT_EQ(Bytes(unit->begin(), unit->begin() + 8), Bytes(unit->begin() + 8, unit->begin() + 16));
    EXPECT_EQ(Hex(Bytes(unit->begin() + 6, unit->begin() + 8)), "15 00");
    EXPECT_EQ(Text(*unit, 36, 10), std::string("D:\\qm417k\0", 10));
}

TEST_F(FtpUpgradeFormTest, BadPortOrAddressKeepsTheFormOpen) {
    EXPECT_FALSE(Set({{"edtMainPort", "2l"}}));
    ASSERT_EQ(prompt.calls.size(), 1u);
    EXPECT_NE(prompt.calls[0].text.find("2l"), std::string::npos);
    prompt.calls.clear();
    // A port past 16 bits is refused, not sent as its low 16 bits.
    EXPECT_FALSE(Set({{"edtMinorPort", "65536"}}));
    EXPECT_EQ(prompt.onlyText(), "FTP服务器备用端口号：数值范围为0~65535");
    prompt.calls.clear();
    EXPECT_FALSE(Set({{"ipedtMinorIP", "10.0.0.256"}}));
    EXPECT_EQ(prompt.onlyText(), "IP地址设置不正确");
}

// ---------------------------------------------------------------- the FTP service

TEST(FtpUpgradeForm, OpensAndClosesTheFtpService) {
    MainFormEnv env;
    RecordingPrompt prompt;
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    IniFile(env.File("Config.INI")).WriteInteger("FTPServer", "Port", port);
    TMainForm window;
    TAFF97SetForm form(&window);

    const auto login = [port] {
        QProcess client;
        client.start("python3", {"-c",
                                 "import ftplib,sys\n"
                                 "try:\n"
                                 "  f=ftplib.FTP(); f.connect('127.0.0.1', int(sys.argv[1]))\n"
                                 "  print(f.login('qm417k','qm417k')[:3]); f.quit()\n"
                                 "except OSError as e: print('refused')\n",
                                 QString::number(port)});
        // Only a safety net: a Python process may take long on a busy machine.
        EXPECT_TRUE(QTest::qWaitFor([&] { return client.state() == QProcess::NotRunning; }, 600000));
        return QString::fromUtf8(client.readAllStandardOutput()).trimmed().toStdString();
    };
    EXPECT_EQ(login(), "refused");
    Press(form, "btnFtpOpen");
    EXPECT_EQ(login(), "230");
    Press(form, "btnFtpClose");
    EXPECT_EQ(login(), "refused");
    EXPECT_TRUE(prompt.calls.empty());
}
}  // namespace
