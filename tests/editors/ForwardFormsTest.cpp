// The forwarding forms of AFN 10H, offscreen: opened by their menu commands, answered by a
// dialog script, their frames taken by a recording host; the batch meter task against the
// fake security library.
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>

#include "console/Config.h"
#include "console/SendEngine.h"
#include "editors/A10F12Set.h"
#include "editors/A10F9Set.h"
#include "editors/Tsend.h"
#include "fakes/RecordingEditorHost.h"
#include "fakes/seclib/FakeSecLib.h"
#include "platform/TreeList.h"

namespace {

// Key cipher bytes 00 to 1F as the library gives them.
const std::string kKey = "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F";

// Fixture for the AFN 10H forms. It adds the fake security library to the recording host and puts
// the two globals the batch task works with, EsamChipSerial and Afn10F12PW, into a known state
// before each test.
class ForwardForms : public RecordingEditorTest {
protected:
    void SetUp() override {
        // The base runs first, since the fake library is then set up in dir, which belongs to the
        // base fixture.
        RecordingEditorTest::SetUp();
        fake.UseFor(dir.path().toStdString());
        // The batch form opens with this serial in Edit2 as 0102030405060708, and the expected
        // MACVerify calls carry the same digits.
        EsamChipSerial = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
        // A password left by an earlier test would hide whether a commit has set one.
        Afn10F12PW = {};
    }
    void TearDown() override {
        EsamChipSerial = {};
        RecordingEditorTest::TearDown();
    }

    // Runs the command of a menu item as the menu does, with one step for its form.
    void Run(const char* item, const char* form, const DialogScript::Action& action) {
        // The step is queued before the command runs, because the form is answered during the run.
        // AllRun afterwards catches a form that did not open.
        script.Then(form, action);
        RecordingEditorTest::Run(item);
        EXPECT_TRUE(script.AllRun());
    }

    FakeSecLib fake;
};

// Fills controls, presses "确定(&O)" presses times; closes the form when it is still open.
DialogScript::Action FillAndCommit(DialogScript::Fills fills, int presses = 1) {
    // The captures are copies, since the action runs after FillAndCommit has returned and its
    // parameters are gone.
    return [fills, presses](QDialog& d) {
        for (const auto& [name, value] : fills) SetControl(d, name, value);
        for (int i = 0; i < presses; ++i) Press(d, "CommitButton");
        // A form that accepted its commit has closed itself. One that refused it, or the
        // transparent forwarding form that stays open after sending, has to be closed here or the
        // command would not return.
        if (d.result() != QDialog::Accepted) Press(d, "CloseButton");
    };
}

TEST_F(ForwardForms, TransparentForwardingBuildsEachFrameFromTheFormAndRefusesBadInput) {
    struct TCase {
        const char* name;
        DialogScript::Fills fills;
        std::vector<TSent> sent;
        std::vector<std::string> prompts;
    };
    // Two digits make a byte, so 2050 digits are 1025 bytes, one more than the form takes.
    const std::string k1025(2050, '0');
    // A frame is port, control byte, two time-out bytes, the length low byte first, then the data.
    // With unit 1s the first time-out byte has its top bit set: 10 is 0A and goes out as 8A, which
    // leaves seven bits and the limit of 127. In the control word case port 31 is 1F, the line
    // settings together make D6, and ZJEdit at 0 turns C8 into 00. The time-out case has a bad
    // port as well, so its one message proves the order of the checks.
    const TCase cases[] = {
        {"initial settings, two lines", {{"Memo1", "68\n AA "}}, {{0x10, 1, 0, "02 6B 7F C8 02 00 68 AA"}}, {}},
        {"1s with 10, empty memo", {{"cbRecTimeUnit", "1s"}, {"BWEdit", "10"}}, {{0x10, 1, 0, "02 6B 8A C8 00 00"}}, {}},
        // A last character without its pair went out dropped ("12 345" as 12 34).
        {"odd last character", {{"Memo1", "12 345"}}, {}, {"转发内容：'12345' 不是成对的十六进制数字"}},
        {"control word",
         {{"PortEdit", "31"},
          {"BandBox", "9600"},
          {"StopBox", "2"},
          {"YwjyBox", QStringLiteral("无")},
          {"JoBox", QStringLiteral("奇校验")},
          {"WsBox", "7"},
          {"ZJEdit", "0"}},
         {{0x10, 1, 0, "1F D6 7F 00 00 00"}},
         {}},
        {"not hex", {{"Memo1", "68 6G"}}, {}, {"转发的数据错误！"}},
        {"1025 bytes", {{"Memo1", QString::fromStdString(k1025)}}, {}, {"转发的数据不能超过1024字节！"}},
        {"frame time-out first", {{"BWEdit", "128"}, {"PortEdit", "0"}}, {}, {"数值范围为0~127"}},
        {"port", {{"PortEdit", "32"}}, {}, {"数值范围为1~31"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists belong to the fixture and grow from run to run, so they are emptied for each
        // case.
        sent.clear();
        prompt.calls.clear();
        Run("AFN10F001", "TTSendForm", FillAndCommit(c.fills));
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(Texts(), c.prompts);
        // The global pointer to the form has to be null once the form is closed; a stale one would
        // refer to a form that is gone.
        EXPECT_TRUE(TSendForm.isNull());
    }
}

// The content refused for a digit without its pair keeps the form open with the text as typed;
// the digit's pair typed, the next press sends every byte the memo shows.
TEST_F(ForwardForms, TransparentForwardingRefusesADigitWithoutItsPairAndSendsItOnceCorrected) {
    // The form's state is noted inside the action and checked after the run, when the form itself
    // is gone.
    bool open = false;
    QString kept;
    Run("AFN10F001", "TTSendForm", [&](QDialog& d) {
        auto* memo = d.findChild<QPlainTextEdit*>("Memo1");
        // Real key presses are used here, so that the second half can go on typing where the
        // refused text ended.
        QTest::keyClicks(memo, QStringLiteral("68 AA"));
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, QStringLiteral("1"));
        Press(d, "CommitButton");
        open = d.isVisible();
        kept = memo->toPlainText();
        // The 6 lands behind the lone 1 and makes the byte 16, so the length in the frame is 3.
        // Blank and line break are dropped before pairing, as '68AA1' in the message shows.
        QTest::keyClicks(memo, QStringLiteral("6"));
        Press(d, "CommitButton");
        Press(d, "CloseButton");
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(kept, QStringLiteral("68 AA\n1"));
    EXPECT_EQ(Texts(), std::vector<std::string>{"转发内容：'68AA1' 不是成对的十六进制数字"});
    EXPECT_EQ(sent, (std::vector<TSent>{{0x10, 1, 0, "02 6B 7F C8 03 00 68 AA 16"}}));
}

TEST_F(ForwardForms, TransparentForwardingStaysOpenAndSendsOnEveryPressUpTo1024Bytes) {
    // 2048 digits are 1024 bytes, the largest content accepted. Its length 0400 hex goes out as 00
    // 04.
    const std::string k1024(2048, 'F');
    Run("AFN10F001", "TTSendForm", FillAndCommit({{"Memo1", QString::fromStdString(k1024)}}, 2));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], sent[1]);
    // Six bytes print as 17 characters, two digits each and five blanks between them, so substr(0,
    // 17) is the frame's head without the content.
    EXPECT_EQ((TSent{sent[0].Afn, sent[0].Fn, sent[0].Pn, sent[0].Data.substr(0, 17)}),
              (TSent{0x10, 1, 0, "02 6B 7F C8 00 04"}));
    // Each byte takes three characters, except the last, which has no blank behind it: 1030 bytes
    // give 3089.
    EXPECT_EQ(sent[0].Data.size(), static_cast<size_t>((6 + 1024) * 3 - 1));
    // The link is checked on each press, not once for the open form.
    EXPECT_EQ(linkChecks, 2);
}

TEST_F(ForwardForms, MeterForwardingFormsBuildTheirUnitOnCommit) {
    struct TCase {
        const char* item;
        const char* form;
        DialogScript::Action action;
        std::vector<TSent> sent;
        std::string prompt;  // a part of the only box shown
    };
    // F9 with three relay rows of which the second is deleted again.
    const auto relays = [](QDialog& d) {
        for (int i = 0; i < 3; ++i) Press(d, "btnAdd");
        auto* list = d.findChild<TTreeList*>("tlTrunkAddr");
        ASSERT_EQ(list->topLevelItemCount(), 3);
        // A new row starts with the number 0, so rows can be added before their numbers are known.
        EXPECT_EQ(list->topLevelItem(2)->text(0), "0");
        list->topLevelItem(0)->setText(0, "123456789012");
        list->topLevelItem(1)->setText(0, "7");
        list->topLevelItem(2)->setText(0, "9");
        // Delete works on the current row. Taking the middle one shows that the rows on both sides
        // survive in their order: the frame has 123456789012 and then 9.
        list->setCurrentItem(list->topLevelItem(1));
        Press(d, "btnDelete");
        EXPECT_EQ(d.findChild<QLabel*>("lblCount")->text(), "2");
        // The action made here is called at once on the open form, so the destination and data
        // item are filled after the rows and the commit comes last.
        FillAndCommit({{"medtDestAddr", "000000000001"}, {"cbDataIDType", "DL/T645-1997"}, {"medtDataID", "00009101"}})(
            d);
    };
    // Addresses go out as six bytes, low pair first: 123456789012 becomes 12 90 78 56 34 12. In F9
    // the relay count precedes the relays, and the destination, the type of the data item and its
    // four bytes follow. The F10 and F11 passwords take one byte a digit behind their count, so
    // "1234" is 04 01 02 03 04 and "90" is 02 09 00. The flag ahead of that count is 55 for the
    // closing permission and AA for the F10 form as it opens.
    const TCase cases[] = {
        {"AFN10F009",
         "TA10F9SetForm",
         FillAndCommit({{"medtDestAddr", "1"}}),
         {{0x10, 9, 0, "1F 00 01 00 00 00 00 00 01 00 00 01 00"}},
         ""},
        {"AFN10F009",
         "TA10F9SetForm",
         relays,
         {{0x10, 9, 0, "1F 02 12 90 78 56 34 12 09 00 00 00 00 00 01 00 00 00 00 00 00 01 91 00 00"}},
         ""},
        {"AFN10F009", "TA10F9SetForm", FillAndCommit({}), {}, "'' 不是有效的整数值"},
        {"AFN10F010",
         "TA10F10SetForm",
         FillAndCommit({{"cbRemotControlFlag", QStringLiteral("允许合闸")}, {"edtPWDDatas", "1234"}}),
         {{0x10, 10, 0, "01 00 00 00 00 00 00 00 55 04 01 02 03 04"}},
         ""},
        {"AFN10F010", "TA10F10SetForm", FillAndCommit({{"sedtComPort", 3}}), {{0x10, 10, 0, "03 00 00 00 00 00 00 00 AA 00"}}, ""},
        {"AFN10F010", "TA10F10SetForm", FillAndCommit({{"medtDestAddr", "12a"}}), {}, "'12a' 不是有效的整数值"},
        {"AFN10F010", "TA10F10SetForm", FillAndCommit({{"edtPWDDatas", "12x"}}), {}, "转发直接遥控命令密码：'x' 不是有效的整数值"},
        {"AFN10F011",
         "TA10F11SetForm",
         FillAndCommit({{"edtPWDDatas", "90"}}),
         {{0x10, 11, 0, "01 00 00 00 00 00 00 00 FF 02 09 00"}},
         ""},
        {"AFN10F013", "TA10F13SetForm", FillAndCommit({{"cbRemotControlFlag", 2}}), {{0x10, 13, 0, "02"}}, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.item);
        sent.clear();
        prompt.calls.clear();
        linkChecks = 0;
        Run(c.item, c.form, c.action);
        EXPECT_EQ(sent, c.sent);
        // One check for each frame sent and none for a refused form: the input is converted before
        // the link is looked at.
        EXPECT_EQ(linkChecks, static_cast<int>(c.sent.size()));
        if (c.prompt.empty()) {
            EXPECT_TRUE(prompt.calls.empty());
        } else {
            // Just a part is compared, since the box may put the name of the field in front of the
            // text.
            EXPECT_NE(prompt.onlyText().find(c.prompt), std::string::npos) << prompt.onlyText();
        }
    }
    EXPECT_TRUE(A10F9SetForm.isNull());
}

// ---- the batch meter task ----------------------------------------------------------------

TControlValues BatchValues(int type, bool broadcast, bool test, std::vector<std::string> meters) {
    TControlValues v;
    v.SetIndex("cbRemotControlFlag", type)
        .Set("Edit1", type == 1 ? "0404" : "0000")
        .Set("edtPWDDatas", type == 1 ? "62e2 1873" : "")
        .SetIndex("ComboBox1", 1)
        .Set("Edit2", "0102030405060708")
        .SetIndex("ComboBox2", 0)
        .SetIndex("ComboBox3", 3)
        .SetChecked("CheckBox1", broadcast)
        .SetChecked("CheckBox2", test);
    // The key column starts as "0", the value the commit replaces with the library's key.
    for (const std::string& m : meters) v.Table("tlTrunkAddr").push_back({{"MeterNo", m}, {"KeyCipher", "0"}});
    return v;
}

std::string UnitHex(TAFN10_F12_Class& unit) {
    TSendFrameStream s;
    unit.EncodeDataUnit(s);
    // The data unit starts 18 bytes into the stream; what stands before it is left out of the
    // comparison.
    return Hex(s.Memory() + 18, s.Size() - 18);
}

TEST_F(ForwardForms, BatchIdentityTaskAsksAKeyPerMeterAndMacsTheMirrorText) {
    fake.SetOutput("GetCipherMeterKey", 0, kKey);
    fake.SetOutput("MACVerify", 0, "A1B2C3D4E5");
    // With broadcast set, the library is asked with sixteen A digits in place of the meter number,
    // still once for each row. The dashes in the first number are dropped, giving 12345678.
    TControlValues v = BatchValues(0, true, false, {"0000-1234-5678", "99"});
    const auto done = CommitA10F12(v, StationSec(), [this](const std::string& l) { down.push_back(l); });
    ASSERT_TRUE(done.has_value());
    // This is format, type, length 2 low byte first, two zero data bytes, the meter count 2, then
    // number and key of each meter. Numbers are padded to 16 digits and their pairs reversed, so
    // 99 becomes 9900000000000000. The keys stand here as the library gave them, whereas the frame
    // carries them reversed.
    const std::string m =
        "0000"
        "00"
        "02"
        "00"
        "0000"
        "0200"
        "7856341200000000" +
        kKey + "9900000000000000" + kKey;
    EXPECT_EQ(done->Mac, m);
    EXPECT_EQ(fake.CallTexts(), (std::vector<std::string>{
                                    "MS_OpenPort()",
                                    "GetCipherMeterKey(1, AAAAAAAAAAAAAAAA, 0)",
                                    "GetCipherMeterKey(1, AAAAAAAAAAAAAAAA, 0)",
                                    "MACVerify(00, 35, 0102030405060708, " + m + ")",
                                    "MS_ClosePort()",
                                }));
    ASSERT_TRUE(done->PW.has_value());
    // The fake returns five bytes; the first four of them are the password's first four, in the
    // same order.
    EXPECT_EQ(Hex(done->PW->data(), 4), "A1 B2 C3 D4");
    // The commit writes into the values it was given, which is how the form can later show the
    // keys in its rows.
    EXPECT_EQ(v.Rows("tlTrunkAddr")[1].at("KeyCipher"), kKey);
    // The task data and the key ciphers go out reversed, the meter numbers as they are.
    const std::string reversedKey =
        "1F 1E 1D 1C 1B 1A 19 18 17 16 15 14 13 12 11 10 0F 0E 0D 0C 0B 0A 09 08 07 06 05 04 03 02 01 00";
    EXPECT_EQ(UnitHex(*done->Unit), "00 00 00 02 00 00 00 02 00 78 56 34 12 00 00 00 00 " + reversedKey +
                                        " 99 00 00 00 00 00 00 00 " + reversedKey);
    EXPECT_TRUE(down.empty());
}

TEST_F(ForwardForms, BatchTimeTaskTakesItsDataFromTheLibraryOrZerosInTestMode) {
    fake.SetOutput("GetCipherMeterKey", 0, kKey);
    fake.SetOutput("GenerateTimeTask", 0, "0A0B0C");
    fake.SetOutput("MACVerify", 0, "01020304");
    {
        TControlValues v = BatchValues(1, false, false, {"1"});
        const auto done = CommitA10F12(v, StationSec(), [](const std::string&) {});
        ASSERT_TRUE(done.has_value());
        EXPECT_EQ(v.Text("edtPWDDatas"), "62e21873");
        EXPECT_EQ(done->Mac,
                  "0404"
                  "01"
                  "03"
                  "00"
                  "0A0B0C"
                  "0100"
                  "0100000000000000" +
                      kKey);
        // The order matters: open, key, time task, MAC, close. The MAC covers the keys and the
        // task data, so both have to be there before it is asked for.
        const auto calls = fake.CallTexts();
        ASSERT_EQ(calls.size(), 5u);
        EXPECT_EQ(calls[1], "GetCipherMeterKey(1, 0000000000000001, 1)");
        EXPECT_EQ(calls[2], "GenerateTimeTask(4, 62e21873)");
        // 35 characters are the first twelve bytes. The task data 0A0B0C goes out as 0C 0B 0A,
        // though the MAC text above holds it unreversed.
        EXPECT_EQ(UnitHex(*done->Unit).substr(0, 35), "04 04 01 03 00 0C 0B 0A 01 00 01 00");
    }
    // Clears the recorded calls, so that the list below belongs to the second commit alone.
    fake.Reset();
    {
        TControlValues v = BatchValues(1, false, true, {"1"});
        const auto done = CommitA10F12(v, StationSec(), [](const std::string&) {});
        ASSERT_TRUE(done.has_value());
        // Test mode still opens and closes the reader but asks for no key, task or MAC. The unit
        // is filled with 40 zero bytes of task data (length 28 00) and a 32-byte zero key, and
        // there is no password to set.
        EXPECT_EQ(fake.CallTexts(), (std::vector<std::string>{"MS_OpenPort()", "MS_ClosePort()"}));
        EXPECT_FALSE(done->PW.has_value());
        const std::string zeros40 = Hex(std::vector<uint8_t>(40, 0).data(), 40);
        const std::string zeros32 = Hex(std::vector<uint8_t>(32, 0).data(), 32);
        EXPECT_EQ(UnitHex(*done->Unit), "04 04 01 28 00 " + zeros40 + " 01 00 01 00 00 00 00 00 00 00 " + zeros32);
    }
}

TEST_F(ForwardForms, BatchTaskWithoutRowsCountsNoMeters) {
    fake.SetOutput("MACVerify", 0, "01020304");
    TControlValues v = BatchValues(0, false, false, {});
    const auto done = CommitA10F12(v, StationSec(), [](const std::string&) {});
    ASSERT_TRUE(done.has_value());
    // Format, type, length 0 and count 0: seven bytes in all. Without meters the identity task has
    // no data bytes, where two meters gave it two.
    EXPECT_EQ(done->Mac,
              "0000"
              "00"
              "0000"
              "0000");
    EXPECT_EQ(UnitHex(*done->Unit), "00 00 00 00 00 00 00");
    EXPECT_EQ(fake.CallTexts().size(), 3u);  // open, MACVerify, close
}

TEST_F(ForwardForms, BatchTaskLibraryFailuresAndShortOutputsEndWithTheirLineAndTheReaderClosed) {
    struct TCase {
        const char* function;
        int code;
        std::string output;  // of the failing function
        std::string line;
    };
    // A result code other than 0 fails even with good output, and code 0 does not excuse bad
    // output. The shortened key is 31 bytes; with "0G" added it has its full length again but
    // holds a character that is no hex digit. Both end with the line for code 0.
    const TCase cases[] = {
        {"GetCipherMeterKey", 3, kKey, "----------GetCipherMeterKey error3"},
        {"GetCipherMeterKey", 0, kKey.substr(2), "----------GetCipherMeterKey error0"},
        {"GetCipherMeterKey", 0, kKey.substr(2) + "0G", "----------GetCipherMeterKey error0"},
        {"GenerateTimeTask", 7, "0A0B", "----------GenerateTimeTask error7"},
        {"GenerateTimeTask", 0, "", "----------GenerateTimeTask error0"},
        // A digit without its pair is no output: it went into the task dropped.
        {"GenerateTimeTask", 0, "0A0B0", "----------GenerateTimeTask error0"},
        {"MACVerify", 5, "01020304", "----------MACVerify error5"},
        {"MACVerify", 0, "0102", "----------MACVerify error0"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.line + " " + c.output);
        fake.Reset();
        // All three functions are first set to succeed and then one is spoiled, so the reported
        // line can come from that one alone.
        fake.SetOutput("GetCipherMeterKey", 0, kKey);
        fake.SetOutput("GenerateTimeTask", 0, "0A0B");
        fake.SetOutput("MACVerify", 0, "01020304");
        fake.SetOutput(c.function, 0, c.output);
        fake.SetResult(c.function, c.code);
        std::vector<std::string> lines;
        // Two meters, so a failing key call also shows that the task stops at the first error
        // instead of adding a line for each row.
        TControlValues v = BatchValues(1, false, false, {"1", "2"});
        EXPECT_FALSE(CommitA10F12(v, StationSec(), [&](const std::string& l) { lines.push_back(l); }).has_value());
        EXPECT_EQ(lines, std::vector<std::string>{c.line});
        const auto calls = fake.CallTexts();
        EXPECT_EQ(calls.back(), "MS_ClosePort()");
        // Closing once as the last call is required on each failing path: a reader left open or
        // closed twice would show here.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "MS_ClosePort()"), 1);
    }
}

// A meter number that is no number is named by its row before the reader opens: the library
// is not called, nothing is sent and the form keeps the rows as typed.
TEST_F(ForwardForms, BatchTaskNamesABadMeterNumberBeforeTheReaderOpens) {
    Run("AFN10F012", "TA10F12SetForm", [&](QDialog& d) {
        TControlValues v;
        // The first row is good despite its dash, so the message has to name row 2, counted from
        // 1.
        v.Table("tlTrunkAddr") = {{{"MeterNo", "0000-1234"}, {"KeyCipher", "0"}},
                                  {{"MeterNo", "12G4"}, {"KeyCipher", "0"}}};
        WriteControls(d, v);
        Press(d, "CommitButton");
        EXPECT_TRUE(d.isVisible());
        // The first row still has its dash, so the check did not write its normalised number back.
        EXPECT_EQ(ReadControls(d).Rows("tlTrunkAddr"), v.Rows("tlTrunkAddr"));
        Press(d, "CloseButton");
    });
    EXPECT_EQ(prompt.onlyText(), "第2行“表号”：'12G4' 不是有效的整数值");
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(fake.CallTexts().empty());
}

TEST_F(ForwardForms, BatchTaskFormSwitchesTaskTypesAndSendsNothingAfterAFailedMac) {
    fake.SetOutput("GetCipherMeterKey", 0, kKey);
    fake.SetOutput("GenerateTimeTask", 0, "0A0B");
    fake.SetResult("MACVerify", 5);
    // A recognisable old password, to prove below that a failed MAC leaves it as it was.
    Afn10F12PW = {9, 9, 9, 9};
    Run("AFN10F012", "TA10F12SetForm", [](QDialog& d) {
        EXPECT_EQ(d.findChild<QLineEdit*>("Edit2")->text(), "0102030405060708");
        auto* broadcast = d.findChild<QCheckBox*>("CheckBox1");
        EXPECT_TRUE(broadcast->isHidden());
        // The form opens on the time task, so the test goes to type 0 and back. Each change resets
        // format and task text and shows the broadcast box for type 0 only.
        SetControl(d, "cbRemotControlFlag", 0);
        EXPECT_EQ(d.findChild<QLineEdit*>("Edit1")->text(), "0000");
        EXPECT_EQ(d.findChild<QLineEdit*>("edtPWDDatas")->text(), "");
        EXPECT_FALSE(broadcast->isHidden());
        SetControl(d, "cbRemotControlFlag", 1);
        EXPECT_EQ(d.findChild<QLineEdit*>("Edit1")->text(), "0404");
        EXPECT_EQ(d.findChild<QLineEdit*>("edtPWDDatas")->text(), kA10F12TimeTaskText);
        EXPECT_TRUE(broadcast->isHidden());
        Press(d, "btnAdd");
        Press(d, "CommitButton");
        // The key cipher the library gave is shown in its row.
        EXPECT_EQ(d.findChild<TTreeList*>("tlTrunkAddr")->topLevelItem(0)->text(1).toStdString(), kKey);
        Press(d, "CloseButton");
    });
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(down, std::vector<std::string>{"----------MACVerify error5"});
    EXPECT_EQ(Hex(Afn10F12PW.data(), 4), "09 09 09 09");
    // The MAC failure ends the commit before the link check, so neither a check nor a frame
    // follows it.
    EXPECT_EQ(linkChecks, 0);
    EXPECT_TRUE(A10F12SetForm.isNull());
}

}  // namespace
