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
#include "fakes/Clipboard.h"
#include "platform/PasteRule.h"
#include "fakes/HexText.h"
#include "fakes/MainFormEnv.h"
#include "fakes/RecordingPrompt.h"
#include "platform/Dialogs.h"
#include "platform/FormBuilder.h"
#include "platform/IniFile.h"
#include "tools/AFF1Set.h"
#include "tools/AFF97Set.h"
#include "tools/FileSegments.h"

namespace {
using Bytes = std::vector<uint8_t>;

// Copies n bytes starting at from, zero bytes included, since the string is built from iterators
// and does not end at a NUL. There is no bounds check: from + n must not pass the end of b, so
// callers check the unit's size first or pass a length taken from it.
std::string Text(const Bytes& b, size_t from, size_t n) { return std::string(b.begin() + from, b.begin() + from + n); }

// Fills the values FileTransferUnit reads: id and order are combo box indexes, comma and slash the
// two check boxes that put a separator before the user name and before the password. ComboBox2
// stays at index 1 in all cases.
TControlValues TransferValues(int id, int order, const char* dir, bool comma, bool slash) {
    TControlValues v;
    v.SetIndex("ComboBox1", id).SetIndex("ComboBox2", 1).SetIndex("ComboBox3", order);
    // The blanks around the user name are deliberate: the expected texts hold it without them, so
    // the cases also cover the trimming.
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
    // The last two header bytes are the data length, low byte first. With both boxes checked the
    // path takes 17 bytes, the comma 1, the user 6, the slash 1 and the password 6: 31, sent as 1F
    // 00. Without the slash it is 30 (1E 00), and the path alone is 17 (11 00). A unit without
    // data still carries a zero length, except with identifier 00H, which ends after five bytes.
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
        // The unit for identifier 00H has only five bytes, so a fixed head of 11 would run past
        // its end. With the smaller of the two, the data part of that unit comes out empty.
        const size_t head = std::min<size_t>(unit.size(), 11);
        EXPECT_EQ(Hex(Bytes(unit.begin(), unit.begin() + static_cast<long>(head))), c.header);
        EXPECT_EQ(Text(unit, head, unit.size() - head), c.data);
    }
}

// Each part of the FTP text goes as typed or is refused naming its field: a character GBK lacks,
// or more bytes than a segment has room for. What GBK holds goes as it always did.
TEST(FileTransferUnit, AnFtpTextIsSentWholeOrRefusedNamingItsPart) {
    // Turns both outcomes into one string, so a single table can expect either. A text that is
    // wrongly let through shows up as "sent" with its bytes in the failure message.
    const auto refusal = [](const TControlValues& v) {
        try {
            return "sent " + Hex(FileTransferUnit(v));
        } catch (const ConversionError& e) {
            return std::string(e.what());
        }
    };
    // A path of exactly the segment size leaves 0 bytes for what follows. The refusal then names
    // the user field, not the path, and gives 7 bytes: one more than the six characters of the
    // trimmed name.
    const std::string longest(kMaxSegmentSize, 'a');
    // In the last row 李 and 堃 take two bytes each (C0 EE, 88 D2) and € the single byte 80, so the
    // length field is 5 for three characters: it counts GBK bytes.
    const struct {
        const char* what;
        TControlValues values;
        std::string result;
    } cases[] = {
        {"the path", TransferValues(1, 1, "ftp://10.0.0.1/😀", false, false),
         "服务器程序文件路径：字符“😀”(U+1F600)不能用GBK编码发送"},
        {"the user", TransferValues(1, 1, "ftp://x", true, true).Set("edtUserName", "用户™"),
         "用户名：字符“™”(U+2122)不能用GBK编码发送"},
        {"the password", TransferValues(1, 1, "ftp://x", true, false).Set("edtPWD", "𠀀"),
         "密码：字符“𠀀”(U+20000)不能用GBK编码发送"},
        {"a path that fills the segment: no room for the user", TransferValues(1, 1, longest.c_str(), true, true),
         "用户名：长度为7字节，最多0字节"},
        {"李堃€ whole", TransferValues(1, 1, "李堃€", false, false), "sent 01 00 01 01 00 00 00 00 00 05 00 C0 EE 88 D2 80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(refusal(c.values), c.result);
    }
    // The other side of the limit: the same longest path with both boxes off is accepted, giving
    // the 11 header bytes plus a full segment.
    EXPECT_EQ(FileTransferUnit(TransferValues(1, 1, longest.c_str(), false, false)).size(), 11u + kMaxSegmentSize);
}

TEST(FileTransferForm, AnFtpTextItRefusesKeepsTheFormOpen) {
    MainFormEnv env;
    RecordingPrompt prompt;
    TAFF1SetForm form;
    DialogScript script;
    bool open = false;
    // The steps run while exec is showing the form. Visibility is read right after the press,
    // before reject closes the form, because afterwards it would no longer tell a refusal from an
    // accepted text.
    script.Then("TAFF1SetForm", [&](QDialog& d) {
        SetControl(d, "edtPWD", QStringLiteral("pw😀"));
        Press(d, "btnOK");
        open = d.isVisible();
        EXPECT_EQ(d.findChild<QLineEdit*>("edtPWD")->text(), QStringLiteral("pw😀"));
        // A form that stayed open has to be closed here or exec would not return. One that closed
        // by itself is left alone, so its own result reaches the check on exec.
        if (open) d.reject();
    });
    EXPECT_EQ(Dialogs::exec(form), QDialog::Rejected);
    EXPECT_TRUE(open);
    EXPECT_EQ(prompt.onlyText(), "密码：字符“😀”(U+1F600)不能用GBK编码发送");
}

// ---------------------------------------------------------------- F97

class FtpUpgradeFormTest : public ::testing::Test {
protected:
    // The form filled and "设置" pressed; the unit's bytes, or nothing when it stayed open.
    std::optional<Bytes> Set(const DialogScript::Fills& fills) {
        TAFF97SetForm form;
        DialogScript script;
        script.Then("TAFF97SetForm", fills, "btnOK");
        // Acceptance alone is not enough: the unit must exist too before it is dereferenced. The
        // bytes are returned by value, so they outlive the local form.
        if (Dialogs::exec(form) != QDialog::Accepted || !form.FDataUnit) return std::nullopt;
        TMemoryStream s;
        form.FDataUnit->WriteToStream(s);
        return s.Bytes();
    }
    MainFormEnv env;
    // Starts empty for each test but collects across several Set calls within one, so a test that
    // presses more than once clears the calls in between.
    RecordingPrompt prompt;
};

TEST_F(FtpUpgradeFormTest, FieldsArePaddedToTheirWidth) {
    const auto unit = Set({{"ipedtMainIP", "10.1.2.3"},
                           {"edtMainPort", " 21 "},
                           {"ipedtMinorIP", "192.168.0.9"},
                           {"edtMinorPort", "2121"},
                           {"edtUserName", "abcdefghij"},
                           {"edtPWD", "pwd"},
                           {"edtMainDir", "D:\\upgrade\\files\\v12"},
                           {"edtMinorDir", "/srv"},
                           {"edtIniFileName", "cfg.ini"},
                           {"edtFileName1", "app.bin"},
                           {"edtFileName2", ""},
                           {"edtFileName3", ""},
                           {"edtFileName4", QStringLiteral("升级012345")}});
    ASSERT_TRUE(unit);
    // Fixed layout: 8 bytes per server (16), user 10 at 16, password 10 at 26, main folder 20 at
    // 36, standby folder 20 at 56, ini name 10 at 76 and four file names of 10 from 86, which ends
    // at 126. The check is an ASSERT because the slices below would read past the end of a shorter
    // unit.
    ASSERT_EQ(unit->size(), 126u);
    const Bytes& b = *unit;
    // Each server is four address bytes, two zero bytes and the port, low byte first: 21 is 15 00,
    // and 2121 is 0849H, sent as 49 08. The blanks typed around 21 are dropped.
    EXPECT_EQ(Hex(Bytes(b.begin(), b.begin() + 16)), "0A 01 02 03 00 00 15 00 C0 A8 00 09 00 00 49 08");
    EXPECT_EQ(Text(b, 16, 10), "abcdefghij");  // 10 characters fill the field
    EXPECT_EQ(Hex(Bytes(b.begin() + 26, b.begin() + 36)), "70 77 64 00 00 00 00 00 00 00");
    EXPECT_EQ(Text(b, 36, 20), "D:\\upgrade\\files\\v12");  // 20 characters fill the field
    EXPECT_EQ(b[56], '/');
    EXPECT_EQ(Text(b, 76, 7), "cfg.ini");
    EXPECT_EQ(Text(b, 86, 7), "app.bin");
    EXPECT_EQ(Bytes(b.begin() + 96, b.begin() + 116), Bytes(20, 0));  // empty names
    // Two Chinese characters of two bytes each plus six digits make exactly 10 bytes, so the field
    // is full and has no padding.
    EXPECT_EQ(Hex(Bytes(b.begin() + 116, b.end())), "C9 FD BC B6 30 31 32 33 34 35");  // GBK, the last byte a digit
    EXPECT_TRUE(prompt.calls.empty());
}

// A text its field cannot hold whole (more bytes than the field, a character GBK lacks) is
// refused naming the field, and the form stays open: every text of the unit.
TEST_F(FtpUpgradeFormTest, ATextItsFieldCannotHoldKeepsTheFormOpen) {
    // The widths count GBK bytes, not characters. The main folder here has only 13 characters, but
    // its eight Chinese ones take two bytes each: 16 + 5 = 21, one over the limit. Where several
    // characters are missing from GBK, as in 한국, the message names the first.
    const struct {
        const char* edit;
        QString text;
        const char* refusal;
    } cases[] = {
        {"edtUserName", QStringLiteral("abcdefghijk"), "用户名：长度为11字节，最多10字节"},
        {"edtPWD", QStringLiteral("p😀"), "密码：字符“😀”(U+1F600)不能用GBK编码发送"},
        {"edtMainDir", QStringLiteral("D:\\升级\\1终端程序文件"), "服务器程序文件路径：长度为21字节，最多20字节"},
        {"edtMinorDir", QStringLiteral("/srv/𠀀"), "备用服务器文件路径：字符“𠀀”(U+20000)不能用GBK编码发送"},
        {"edtIniFileName", QStringLiteral("配置文件.ini"), "配置文件名：长度为12字节，最多10字节"},
        {"edtFileName1", QStringLiteral("한국.bin"), "程序文件名1：字符“한”(U+D55C)不能用GBK编码发送"},
        {"edtFileName2", QStringLiteral("a中中中中中"), "程序文件名2：长度为11字节，最多10字节"},
        {"edtFileName3", QStringLiteral("١.bin"), "程序文件名3：字符“١”(U+0661)不能用GBK编码发送"},
        {"edtFileName4", QStringLiteral("app™.bin"), "程序文件名4：字符“™”(U+2122)不能用GBK编码发送"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        prompt.calls.clear();
        // A new form for each row, so a bad text from the row before cannot cause the refusal.
        TAFF97SetForm form;
        DialogScript script;
        bool open = false;
        script.Then("TAFF97SetForm", [&](QDialog& d) {
            SetControl(d, c.edit, c.text);
            Press(d, "btnOK");
            open = d.isVisible();
            EXPECT_EQ(d.findChild<QLineEdit*>(c.edit)->text(), c.text);
            if (open) d.reject();
        });
        EXPECT_EQ(Dialogs::exec(form), QDialog::Rejected);
        EXPECT_TRUE(open);
        EXPECT_FALSE(form.FDataUnit);
        EXPECT_EQ(prompt.onlyText(), c.refusal);
    }
}

TEST_F(FtpUpgradeFormTest, DefaultsComeFromTheFtpServiceSettings) {
    // Must be written before Set builds the form, which takes its defaults from these settings.
    // Only the user is written; the password expected below is the default used when the file has
    // none.
    IniFile(env.File("Config.INI")).WriteString("FTPServer", "User", "station");
    const auto unit = Set({});
    ASSERT_TRUE(unit);
    // The explicit length keeps the NUL in the expected string. Comparing 8 bytes for a 7-letter
    // name shows that padding follows it directly.
    EXPECT_EQ(Text(*unit, 16, 8), std::string("station\0", 8));
    EXPECT_EQ(Text(*unit, 26, 7), std::string("qm417k\0", 7));
    // Both servers on the same default address, port 21, folder D:\qm417k.
    EXPECT_EQ(Bytes(unit->begin(), unit->begin() + 8), Bytes(unit->begin() + 8, unit->begin() + 16));
    EXPECT_EQ(Hex(Bytes(unit->begin() + 6, unit->begin() + 8)), "15 00");
    EXPECT_EQ(Text(*unit, 36, 10), std::string("D:\\qm417k\0", 10));
}

TEST_F(FtpUpgradeFormTest, BadPortOrAddressKeepsTheFormOpen) {
    // The second character is a small letter L, not the digit 1.
    EXPECT_FALSE(Set({{"edtMainPort", "2l"}}));
    ASSERT_EQ(prompt.calls.size(), 1u);
    // The message has to quote the typed text, so the user can see what was read as the port.
    EXPECT_NE(prompt.calls[0].text.find("2l"), std::string::npos);
    prompt.calls.clear();
    // A port past 16 bits is refused, not sent as its low 16 bits.
    EXPECT_FALSE(Set({{"edtMinorPort", "65536"}}));
    EXPECT_EQ(prompt.onlyText(), "FTP服务器备用端口号：数值范围为0~65535");
    prompt.calls.clear();
    EXPECT_FALSE(Set({{"ipedtMinorIP", "10.0.0.256"}}));
    EXPECT_EQ(prompt.onlyText(), "FTP服务器备用IP：IP地址设置不正确");
}

// An address pasted by any way (ctrl+V, shift+Insert, the edit's menu 粘贴, a drop) goes in whole
// past the key filter of digits and dots; "设置" reads one with blanks around it as the address,
// and refuses what is none naming the field, the edit keeping what was pasted. Typed keys are
// still filtered.
TEST_F(FtpUpgradeFormTest, AnAddressPastedByAnyWayIsTakenOrRefusedNamingIt) {
    // Each row sets either Refusal or Sent and leaves the other null; the loop branches on Sent.
    // In the last row "10.1." is five characters, so the carriage return is the sixth.
    const struct {
        const char* Edit;
        QString Pasted;
        const char* Refusal;  // none: sent as Sent, the unit's first 16 bytes
        const char* Sent;
    } cases[] = {
        {"ipedtMainIP", "10.1.2.3\r\n", nullptr, "0A 01 02 03 00 00 15 00 0A 00 00 09 00 00 15 00"},
        {"ipedtMainIP", "10.1.2.3 ", nullptr, "0A 01 02 03 00 00 15 00 0A 00 00 09 00 00 15 00"},
        {"ipedtMinorIP", "10.1.2.3\t", nullptr, "0A 00 00 01 00 00 15 00 0A 01 02 03 00 00 15 00"},
        {"ipedtMainIP", "10.1.2.x", "FTP服务器IP：IP地址设置不正确", nullptr},
        {"ipedtMinorIP", "10.1.2", "FTP服务器备用IP：IP地址设置不正确", nullptr},
        // Two cells: the line end between them is named by its place.
        {"ipedtMainIP", "10.1.\r\n2.3", "FTP服务器IP：第6个字符是回车符", nullptr},
    };
    for (const TPasteWay way : kPasteWays)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(PasteWayName(way)) + " " + c.Edit + " " + c.Pasted.toStdString());
            prompt.calls.clear();
            TAFF97SetForm form;
            DialogScript script;
            QString held, kept;
            bool open = false;
            script.Then("TAFF97SetForm", [&](QDialog& d) {
                SetControl(d, "ipedtMainIP", "10.0.0.1");
                SetControl(d, "ipedtMinorIP", "10.0.0.9");
                auto* edit = d.findChild<QLineEdit*>(c.Edit);
                PasteBy(way, *edit, c.Pasted);
                // Read before the press and again after it: held shows what the paste left in the
                // edit, kept whether a refusal changed it.
                held = edit->text();
                // Moves the focus away from the pasted edit, so finding it there after the press
                // proves that the refusal brought it back.
                d.findChild<QWidget*>("edtUserName")->setFocus();
                Press(d, "btnOK");
                open = d.isVisible();
                kept = edit->text();
                if (open) {
                    EXPECT_EQ(d.focusWidget(), edit);
                    d.reject();
                }
            });
            const bool accepted = Dialogs::exec(form) == QDialog::Accepted;
            // The edit must hold the pasted text alone, as OneLinePaste gives it, with nothing
            // left of the address set before.
            EXPECT_EQ(held, OneLinePaste(c.Pasted));
            if (c.Sent) {
                ASSERT_TRUE(accepted && form.FDataUnit);
                TMemoryStream s;
                form.FDataUnit->WriteToStream(s);
                const Bytes unit = s.Bytes();
                EXPECT_EQ(Hex(Bytes(unit.begin(), unit.begin() + 16)), c.Sent);
                EXPECT_TRUE(prompt.calls.empty());
                // An accepted row ends here; the checks below are for refused rows, where Refusal
                // is not null.
                continue;
            }
            EXPECT_TRUE(open);
            EXPECT_EQ(kept, held);
            EXPECT_EQ(prompt.onlyText(), c.Refusal);
        }
    TAFF97SetForm form;
    DialogScript script;
    QString typed;
    script.Then("TAFF97SetForm", [&](QDialog& d) {
        auto* edit = d.findChild<QLineEdit*>("ipedtMainIP");
        edit->clear();
        // The filter drops the letter a and the blank and lets the other keys through, which
        // leaves 10.1.2.3. The edit is cleared first so that only these keys count.
        QTest::keyClicks(edit, "10.1a.2 .3");
        typed = edit->text();
        d.reject();
    });
    Dialogs::exec(form);
    EXPECT_EQ(typed, "10.1.2.3");
}

// ---------------------------------------------------------------- the FTP service

TEST(FtpUpgradeForm, OpensAndClosesTheFtpService) {
    MainFormEnv env;
    RecordingPrompt prompt;
    quint16 port = 0;
    {
        // Listening on port 0 lets the system pick a free port. The inner block destroys the
        // probe, which releases the port for the service to listen on.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    // The port is stored before the window and the form are built, so that the service and the
    // client use the same one.
    IniFile(env.File("Config.INI")).WriteInteger("FTPServer", "Port", port);
    TMainForm window;
    TAFF97SetForm form(&window);

    // Runs a separate Python client and returns the first three characters of the login reply, or
    // "refused" when the connection fails with an OSError. Any other failure, such as a rejected
    // login or no python3, prints neither and so fails the comparison.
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
    // Checked before the button is pressed: it shows that nothing else answers on the port and
    // that building the form does not open the service by itself.
    EXPECT_EQ(login(), "refused");
    Press(form, "btnFtpOpen");
    EXPECT_EQ(login(), "230");
    Press(form, "btnFtpClose");
    EXPECT_EQ(login(), "refused");
    EXPECT_TRUE(prompt.calls.empty());
}
}  // namespace
