// The production set-up form with a recording editor host and answers through the real
// receive loop: the frames of its commands, its checks, its plans in Config.INI, the image
// CRC of real files and the address answers it takes while it shows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "PubDef/AFN0A/TClassManager0A.h"
#include "PubDef/AFN0C/PubClsMgr0C.h"
#include "PubDef/Receive/ReplyUnit.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Receive/ReceiveLoop.h"
#include "editors/EditorBase.h"
#include "editors/EditorEntry.h"
#include "fakes/Clipboard.h"
#include "fakes/FramesOfCommands.h"
#include "fakes/RecordingPrompt.h"
#include "fakes/SimTarget.h"
#include "fakes/TerminalSim.h"
#include "fakes/SafetyBound.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "tools/ParamImage.h"
#include "tools/frmProduce.h"

using ::testing::ElementsAre;

namespace {

// A command as the host hooks saw it. An empty data vector stands both for a query and for a frame
// whose stream has no data area, so tests that must tell them apart look at afn and fn.
struct SentFrame {
    uint8_t afn;
    uint16_t fn;
    std::vector<uint8_t> data;
};

// Commands leave the form through the hooks of EditorHost and land in `sent`, in the order they
// were given. Answers come in the other way: a TerminalSim builds a whole uplink frame, the loop
// parses it, and the dispatcher brings it to the form. Both ways run inside the call, so a test
// can check right after a press or a Receive without waiting.
class ProduceFormTest : public ::testing::Test {
protected:
    // No form is built here. Form() builds it at first use, so a test can still write Config.INI
    // beforehand and have the form start from it.
    void SetUp() override {
        // Points the program at the temporary directory, the same one Ini() opens, so what a test
        // writes there is what the form reads, and the other way round.
        SetProgramDir(dir.path().toStdString() + "/");
        Globals().Reset();
        dispatch.Registries.Manager0A = ReplyUnitSource(m0A);
        dispatch.Registries.Manager0C = &m0C;
        loop.Settings.MSA = 1;
        TEditorHost& h = EditorHost();
        // The host is one shared object, so it is put back to its defaults before the hooks are
        // set; a hook that a test adds, such as Outcome, does not carry over.
        h = TEditorHost{};
        h.Replies = &dispatch.Replies;
        // The data runs from the data area to the end of the stream's memory. The stream is copied
        // into a vector of its own, since the pointers are not kept past the call, and a null data
        // area is recorded as no data. Returning true reports the frame as gone.
        h.SendFrame = [this](TSendFrameStream& s, uint8_t afn, uint16_t fn, uint16_t) {
            const uint8_t* d = s.GetDataArea();
            const uint8_t* end = s.Memory() + s.Size();
            sent.push_back({afn, fn, d ? std::vector<uint8_t>(d, end) : std::vector<uint8_t>{}});
            return true;
        };
        // Queries go into the same list as frames, so SentFns() shows one order over both kinds.
        // They are recorded without data.
        h.QueryFn = [this](uint8_t afn, uint16_t fn, uint8_t) {
            sent.push_back({afn, fn, {}});
            return true;
        };
        SendCommandsThroughSendFrame(h);
        // The simulator's terminal is the one selected.
        h.TakeTarget = [this] { return selected; };
        // The hook reads this member at the moment it is called, so a test moves the selection
        // just by assigning `selected`, also between a request and its answer.
        selected = TargetOf(sim);
    }
    // The form goes first, while the host and the clock it may use still stand. The hooks capture
    // this fixture and the clock is static, so both are replaced before the fixture dies;
    // otherwise a later test could call into a destroyed object.
    void TearDown() override {
        form.reset();
        EditorHost() = TEditorHost{};
        TProduceForm::Clock = [] { return QDateTime::currentDateTime(); };
        SetProgramDir("");
    }

    // Builds the form at the first call and after each form.reset(), which is how a test gets
    // fresh defaults or a new reading of Config.INI. It is shown at once because a hidden form
    // takes no answers.
    TProduceForm& Form() {
        if (!form) {
            form = std::make_unique<TProduceForm>();
            form->show();
        }
        return *form;
    }
    // Goes through Form(), so the first Set of a test also builds the form. Anything the form
    // reads when it is built has to be in place before it.
    void Set(const char* name, const QVariant& value) { SetControl(Form(), QString::fromLatin1(name), value); }
    std::string Text(const char* name) { return Form().findChild<QLineEdit*>(name)->text().toStdString(); }
    // The message pane as lines, oldest first. Blank lines are dropped, so an empty pane gives an
    // empty list and a stray blank line would not be noticed.
    std::vector<std::string> Memo() {
        std::vector<std::string> lines;
        for (const QString& l : Form().findChild<QPlainTextEdit*>("InfoMemo")->toPlainText().split('\n', Qt::SkipEmptyParts))
            lines.push_back(l.toStdString());
        return lines;
    }
    std::vector<uint16_t> SentFns() const {
        std::vector<uint16_t> fns;
        for (const SentFrame& f : sent) fns.push_back(f.fn);
        return fns;
    }
    void Receive(uint8_t afn, uint16_t fn, std::vector<uint8_t> data) {
        ReceiveFrom(sim, kNoConnection, afn, fn, std::move(data));
    }
    // Builds a complete frame with the sender's own address and feeds it to the loop as bytes of
    // the given connection. Address and connection can thus be varied apart, which the test of the
    // terminal asked relies on.
    void ReceiveFrom(TerminalSim& from, uint64_t connection, uint8_t afn, uint16_t fn, std::vector<uint8_t> data) {
        TerminalSim::Uplink u;
        u.Afn = afn;
        u.Fn = fn;
        u.Data = std::move(data);
        const auto bytes = from.Build(u);
        loop.ParseInBuf(bytes.data(), static_cast<int>(bytes.size()), connection);
    }

    // Opens the file anew at each call, so a read after a click sees what the form has stored by
    // then.
    IniFile Ini() { return IniFile(dir.filePath("Config.INI").toStdString()); }

    QTemporaryDir dir;
    RecordingPrompt prompt;
    TClassManager0A m0A;
    TClassManager0C m0C{nullptr};
    // Declared after the two managers it points to and before the loop that refers to it. Members
    // are destroyed in reverse order, so nothing here outlives what it uses.
    TReplyDispatcher dispatch;
    TReceiveLoop loop{dispatch};
    TerminalSim sim;
    std::vector<SentFrame> sent;
    TSendTarget selected;  // what TakeTarget gives
    std::unique_ptr<TProduceForm> form;
};

// Digits are packed two to a byte, the first in the high half, and F fills what is left: "123"
// gives 0x12 0x3F and then 0xFF. The 16 bytes also cover the empty SMEdit, which turns into filler
// alone.
TEST_F(ProduceFormTest, MasterNumberIsPaddedWithFillerDigits) {
    Set("CBLock", false);
    Set("CBF4", true);
    Set("ZEdit", "123");
    Set("SMEdit", "");
    Press(Form(), "BtnCommParamSet");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].afn, 0x04);
    EXPECT_EQ(sent[0].fn, 4);
    std::vector<uint8_t> expected = {0x12, 0x3F};
    expected.resize(16, 0xFF);
    EXPECT_EQ(sent[0].data, expected);
    EXPECT_THAT(Memo(), ElementsAre("发送：设置通讯参数F4..."));
}

// Every ticked group's fields are checked before the first frame goes: a field refused in any
// group, the last one's too, sends nothing (not even the groups before it) and empties no pane.
TEST_F(ProduceFormTest, AFieldRefusedInAnyGroupSendsNothing) {
    // A fresh form starts locked, with the communication edits read-only, so it is unlocked before
    // they are filled.
    Set("CBLock", false);
    struct Case {
        std::vector<const char*> Groups;
        const char* Edit;
        QString Text;
        std::string Refusal;
        const char* Focus;  // the edit the refusal focuses, if any
    };
    // The length limit counts GBK bytes: "a" and eight Chinese characters are only 9 characters
    // but 1 + 8 * 2 = 17 bytes, one too many. Positions in the refusals count from 1, so in
    // "138\r\n00" the carriage return is the 4th character. A null Focus means the focus is not
    // checked for that case.
    const Case cases[] = {
        {{"CBF1", "CBF3"}, "APNEdit", QStringLiteral("cm😀"), "APN：字符“😀”(U+1F600)不能用GBK编码发送", "APNEdit"},
        {{"CBF1", "CBF3"}, "APNEdit", QStringLiteral("a中中中中中中中中"), "APN：长度为17字节，最多16字节", "APNEdit"},
        {{"CBF1", "CBF3"}, "BackIPEdit", QStringLiteral("192.168.1.300"), "IP地址设置不正确", nullptr},
        {{"CBF1", "CBF3", "CBF7"},
         "edtUserName",
         QStringLiteral("abcd"),
         "输入的用户名和定义的长度不一致",
         "edtUserName"},
        // F4 is checked before F7, below it: named as this form labels it, a line end by its place.
        {{"CBF1", "CBF3", "CBF7", "CBF4"}, "ZEdit", QStringLiteral("12a"), "主站号码：'a' 不是有效的整数值", "ZEdit"},
        {{"CBF1", "CBF3", "CBF4"}, "ZEdit", QStringLiteral("138\r\n00"), "主站号码：第4个字符是回车符", "ZEdit"},
        {{"CBF1", "CBF3", "CBF7", "CBF4"}, "SMEdit", QStringLiteral("138 00"), "短信中心：第4个字符是空格", "SMEdit"},
    };
    // Set once for all cases, as the form is kept between them: "abc" agrees with this length and
    // "abcd" does not.
    Set("edtUserNameLen", "3");
    Form().activateWindow();
    // Qt gives keyboard focus only within the active window, and the edit a refusal focuses is
    // compared below, so the test waits here until the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form(), kSafetyBoundMs));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Edit);
        // Groups and texts are put back to good values before the one bad text is set. The form is
        // shared by the cases, so a bad text left from the case before would otherwise be refused
        // in its place.
        for (const char* g : {"CBF1", "CBF3", "CBF4", "CBF7"}) Set(g, false);
        for (const char* g : c.Groups) Set(g, true);
        Set("APNEdit", QStringLiteral("cmnet"));
        Set("BackIPEdit", QStringLiteral("10.0.0.2"));
        Set("edtUserName", QStringLiteral("abc"));
        Set("ZEdit", QStringLiteral("123"));
        Set("SMEdit", QStringLiteral("456"));
        Set(c.Edit, c.Text);
        prompt.calls.clear();
        Press(Form(), "BtnCommParamSet");
        ASSERT_EQ(prompt.calls.size(), 1u);
        // Only the start is compared, so a refusal may go on after the part given in the table.
        EXPECT_THAT(prompt.calls.back().text, ::testing::StartsWith(c.Refusal));
        if (c.Focus) {
            EXPECT_EQ(prompt.calls.back().focus, Form().findChild<QLineEdit*>(c.Focus));
        }
        // `sent` is not cleared inside the loop, so a frame that slipped out in an earlier case
        // would show here too.
        EXPECT_TRUE(sent.empty());
        EXPECT_TRUE(Memo().empty());
    }
    // Put right, every group goes; the pane is emptied by the F1 step only, so all lines stay.
    Set("ZEdit", QStringLiteral("123"));
    // The last case left all four groups ticked, so with both numbers good again this one press
    // has to send the four of them.
    Set("SMEdit", QStringLiteral("456"));
    prompt.calls.clear();
    Press(Form(), "BtnCommParamSet");
    EXPECT_TRUE(prompt.calls.empty());
    // The frames do not go in the order of their numbers: F4 comes last, after F7. The lines of
    // the pane follow the same order.
    EXPECT_THAT(SentFns(), ElementsAre(1, 3, 7, 4));
    EXPECT_THAT(Memo(), ElementsAre("发送：设置通讯参数F1...", "发送：设置通讯参数F3...", "发送：设置通讯参数F7...",
                                    "发送：设置通讯参数F4..."));
    // The default plan's F1: RTS 50, delay 1, time-out 5 with 3 retries, all confirmed, heartbeat 15.
    EXPECT_EQ(sent[0].data, (std::vector<uint8_t>{50, 1, 0x05, 0x30, 0x07, 15}));
}

// A text the frame cannot carry whole is refused naming its field before its group is sent,
// pasted past the edit's 16 characters too (the edit keeps it whole); what GBK holds goes as typed.
TEST_F(ProduceFormTest, ATextItsFieldCannotHoldIsRefusedNamingTheField) {
    Set("CBLock", false);
    Set("CBF3", true);
    // The first text has 9 characters but 17 GBK bytes and is refused by bytes. The last has 17
    // characters, which are 17 bytes as well, and is refused by characters, so the character limit
    // is judged before the byte limit.
    for (const auto& [apn, refusal] : {std::pair{QStringLiteral("a中中中中中中中中"), "APN：长度为17字节，最多16字节"},
                                       std::pair{QStringLiteral("cm😀"), "APN：字符“😀”(U+1F600)不能用GBK编码发送"},
                                       std::pair{QStringLiteral("cmnet.sgcc.gd.apn"), "APN：长度为17个字符，最多16个字符"}}) {
        prompt.calls.clear();
        PasteOver(*Form().findChild<QLineEdit*>("APNEdit"), apn);
        Press(Form(), "BtnCommParamSet");
        EXPECT_EQ(prompt.onlyText(), refusal);
        EXPECT_TRUE(sent.empty());
        EXPECT_EQ(Form().findChild<QLineEdit*>("APNEdit")->text(), apn);
    }
    // Two characters make four GBK bytes, C0 EE 88 D2, and zeros fill the field up to 16. The APN
    // is the last field of F3, so it is taken from the end of the data.
    Set("APNEdit", QStringLiteral("李堃"));
    Press(Form(), "BtnCommParamSet");
    ASSERT_EQ(sent.size(), 1u);
    const std::vector<uint8_t>& f3 = sent[0].data;
    ASSERT_GE(f3.size(), 16u);
    EXPECT_EQ(std::vector<uint8_t>(f3.end() - 16, f3.end()),
              (std::vector<uint8_t>{0xC0, 0xEE, 0x88, 0xD2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    sent.clear();
    prompt.calls.clear();
    // With F3 unticked, F7 is the one group left to judge and send, so the refusal comes from its
    // user name.
    Set("CBF3", false);
    Set("CBF7", true);
    Set("edtUserNameLen", "3");
    Set("edtUserName", QStringLiteral("u™"));
    Press(Form(), "BtnCommParamSet");
    EXPECT_EQ(prompt.onlyText(), "用户名：字符“™”(U+2122)不能用GBK编码发送");
    EXPECT_TRUE(sent.empty());
}

// A sequence whose frame did not go (its terminal offline) ends there: nothing after it, and
// one notice names why and the sequence.
TEST_F(ProduceFormTest, ASequenceEndsAtItsFirstFrameThatDidNotGoToldOnce) {
    // SendFrame still returns true and records the frame; it is this outcome that tells the form
    // the frame did not go. That is why F1 appears in `sent` although the terminal counts as
    // offline, while F3 and F4 are not tried.
    EditorHost().Outcome = [] { return TSendOutcome::NotSent("终端不在线！！！", "1234-0001"); };
    for (const char* g : {"CBF1", "CBF3", "CBF4"}) Set(g, true);
    // The form is still locked here: reading parameters does not need CBLock cleared.
    Press(Form(), "BtnCommParamGet");
    EXPECT_THAT(SentFns(), ElementsAre(1));
    EXPECT_EQ(prompt.Notices(), std::vector<std::string>{"终端不在线，生产调试已停止。"});
    // The failure is told as a notice and not also as a message box, so the user hears of it once.
    EXPECT_TRUE(prompt.Of(RecordingPrompt::Kind::Box).empty());
}

TEST_F(ProduceFormTest, NothingTickedOrABadAddressSendsNothing) {
    Press(Form(), "BtnCommParamSet");
    EXPECT_EQ(prompt.onlyText(), "请至少选择一个参数！！");
    Press(Form(), "BtnCommParamGet");
    // The calls are not cleared between presses, so from the second refusal on the newest one is
    // looked at instead of asking for the only one.
    EXPECT_EQ(prompt.calls.back().text, "请至少选择一个参数！！");

    Set("CBLock", false);
    Set("CBF3", true);
    Set("ProxyIPEdit", "1.2.3.256");  // checked though not sent
    Press(Form(), "BtnCommParamSet");
    EXPECT_EQ(prompt.calls.back().text, "IP地址设置不正确");
    EXPECT_TRUE(sent.empty());
}

TEST_F(ProduceFormTest, AddressIsSentInTheChosenFormatAndFn) {
    struct Case {
        const char* fnRadio;
        const char* formatRadio;
        const char* address;
        uint16_t fn;
        std::vector<uint8_t> data;
    };
    // The area code is read as hex and sent low byte first, so "9101" becomes 01 91. The address
    // follows in the same byte order, read as hex or decimal by the format button: "00AB" and
    // "171" both give AB 00. The choice rb240 sends its address by F250, just as rb250 does.
    const Case cases[] = {
        {"rb201", "rb16", "00AB", 201, {0x01, 0x91, 0xAB, 0x00}},
        {"rb201", "rb10", "171", 201, {0x01, 0x91, 0xAB, 0x00}},
        {"rb250", "rb10", "2", 250, {0x01, 0x91, 0x02, 0x00}},
        {"rb240", "rb16", "0102", 250, {0x01, 0x91, 0x02, 0x01}},
        {"rb201", "rb16", "FFFF", 201, {0x01, 0x91, 0xFF, 0xFF}},
        {"rb250", "rb10", "65535", 250, {0x01, 0x91, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        sent.clear();
        Set(c.fnRadio, true);
        Set(c.formatRadio, true);
        Set("XzqhEdit", "9101");
        Set("RtuAddrEdit", c.address);
        Press(Form(), "BtnAddrParamSet");
        ASSERT_EQ(sent.size(), 1u) << c.address;
        EXPECT_EQ(sent[0].fn, c.fn) << c.address;
        EXPECT_EQ(sent[0].data, c.data) << c.address;
    }
    // Six addresses were sent on one form, yet one line is left: each press of this button empties
    // the pane before it writes.
    EXPECT_THAT(Memo(), ElementsAre("发送：设置终端地址..."));
    Set("RtuAddrEdit", "");
    Press(Form(), "BtnAddrParamSet");
    EXPECT_EQ(prompt.calls.back().text, "请输入值！");
}

// No command is pressed in this test, so the form takes address answers it did not ask for. Hex is
// shown with four digits, 00AB, and decimal without leading zeros, 171.
TEST_F(ProduceFormTest, AddressAnswersFillInTheChosenFormat) {
    Set("rb16", true);
    Receive(0x0A, 201, {0x01, 0x91, 0xAB, 0x00});
    EXPECT_EQ(Text("XzqhEdit"), "9101");
    EXPECT_EQ(Text("RtuAddrEdit"), "00AB");
    Set("rb10", true);
    Receive(0x0A, 89, {0x01, 0x91, 0xAB, 0x00});
    EXPECT_EQ(Text("RtuAddrEdit"), "171");
    // F240 is decimal only while "240" is chosen.
    Receive(0x0A, 240, {0x01, 0x91, 0xAB, 0x00});
    EXPECT_EQ(Text("RtuAddrEdit"), "00AB");
    Set("rb240", true);
    Receive(0x0A, 240, {0x01, 0x91, 0xAB, 0x00});
    EXPECT_EQ(Text("RtuAddrEdit"), "171");
    // Answers add to the pane without emptying it, unlike the sending of an address, so all four
    // lines are still there.
    EXPECT_THAT(Memo(), ElementsAre("接收：终端地址参数", "接收：终端地址参数", "接收：终端地址参数", "接收：终端地址参数"));
    Form().hide();
    Receive(0x0A, 201, {0x02, 0x91, 0x01, 0x00});
    EXPECT_EQ(Text("XzqhEdit"), "9101");  // a hidden form takes nothing
}

// The F89 answer fills the form once, whichever entry of F89 comes first: an entry without a
// production fill placed before the one with it, or after it.
TEST_F(ProduceFormTest, AddressAnswerFillsOnceWhateverEntryOfItsFnComesFirst) {
    for (const char* item : {"AFN4FN089", "AFN4FN089ZZ"}) {
        SCOPED_TRACE(item);
        TEditorEntry extra;
        extra.MenuItems = {item};
        extra.Fn = 89;
        ASSERT_TRUE(AddEditorEntry(std::move(extra)));
        // A new form starts with an empty pane, so one line after the answer proves that the form
        // was filled once in this round.
        form.reset();
        Set("rb10", true);
        Receive(0x0A, 89, {0x01, 0x91, 0xAB, 0x00});
        // Taken out before the checks and before the next round, so that just one extra entry is
        // registered at a time.
        EXPECT_TRUE(RemoveEditorEntry(item));
        EXPECT_THAT(Memo(), ElementsAre("接收：终端地址参数"));
        EXPECT_EQ(Text("XzqhEdit"), "9101");
        EXPECT_EQ(Text("RtuAddrEdit"), "171");
    }
}

// A verdict is on the answer of the terminal asked (A), though the selection moved to B after
// the request: B's answer, and one with A's address on another connection, say nothing, even
// when they would give the other verdict.
TEST_F(ProduceFormTest, VerdictsComeOnlyFromTheTerminalAsked) {
    // Another address than that of `sim`, so the two terminals differ by address as well as by
    // connection.
    TerminalSim b;
    b.A2 = 2;
    struct Answer {
        uint8_t afn;
        uint16_t fn;
        std::vector<uint8_t> data;
    };
    struct Case {
        const char* button;
        Answer others;  // of B, and of A's address on another connection
        Answer own;
        std::vector<std::string> memo;
        const char* rtuTime;  // the terminal's clock the form shows
    };
    const std::vector<uint8_t> clock = {0x30, 0x20, 0x10, 0x16, 0xE3, 0x25};
    // The answers of the others are chosen to give themselves away. 4660 is 0x1234, so 34 12 would
    // report a match while the asked terminal's 35 12 reports an error; for the clock setting, Fn
    // 1 would confirm while the asked terminal denies with Fn 2. The clock answers are alike, so
    // there the time edit, still empty before the own answer, makes the difference.
    const Case cases[] = {
        {"BtnCheck",
         {0x0C, 203, {0x34, 0x12, 0x00, 0x00}},
         {0x0C, 203, {0x35, 0x12, 0x00, 0x00}},
         {"发送：召测终端参数CRC F203...", "接收：参数校验错误！！！！！！！！！"},
         ""},
        {"BtnGetTime",
         {0x0C, 2, clock},
         {0x0C, 2, clock},
         {"发送：读取终端时间命令...", "接收：终端时间返回"},
         "2025-3-16 10:20:30"},
        {"BtnSetTime", {0x00, 1, {}}, {0x00, 2, {}}, {"发送：系统对时命令...", "接收：终端否认！"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        form.reset();
        // Has to be set before the press, because the form binds its request to the terminal
        // selected at that moment.
        selected = TargetOf(sim, 7);
        Set("Crc16Edit", "4660");
        Press(Form(), c.button);
        selected = TargetOf(b, 8);  // B beat meanwhile
        ReceiveFrom(b, 8, c.others.afn, c.others.fn, c.others.data);
        ReceiveFrom(sim, 9, c.others.afn, c.others.fn, c.others.data);
        EXPECT_EQ(Text("RtuTimeEdit"), "");
        ReceiveFrom(sim, 7, c.own.afn, c.own.fn, c.own.data);
        // The whole pane is compared, so a line written for one of the two foreign answers would
        // fail here even if the right verdict followed it.
        EXPECT_EQ(Memo(), c.memo);
        EXPECT_EQ(Text("RtuTimeEdit"), c.rtuTime);
    }
}

TEST_F(ProduceFormTest, CalibrationCommandsSendTheirValues) {
    struct Case {
        const char* radio;
        std::vector<std::pair<const char*, QVariant>> fills;
        uint16_t fn;
        std::vector<uint8_t> data;
    };
    // F223 sends the number in front of the dash of each choice, so "5-57.7V" and "6-20A" give 5
    // and 6. F220 and F221 send a 4-byte single, low byte first: 1.5 is 0x3FC00000 and goes as 00
    // 00 C0 3F. F222 sends six signed 32-bit numbers, low byte first, so 256 goes as 00 01 00 00
    // and -1 as four FF.
    const Case cases[] = {
        {"RadioButton4", {{"cbVoltage", "5-57.7V"}, {"cbCurrent", "6-20A"}}, 223, {5, 6}},
        {"RadioButton4", {}, 223, {4, 2}},
        {"RadioButton1", {{"DataEdit", "1.5"}}, 220, {0x00, 0x00, 0xC0, 0x3F}},
        {"RadioButton2", {{"DataEdit", "-2"}}, 221, {0x00, 0x00, 0x00, 0xC0}},
        {"RadioButton1", {{"DataEdit", "3.4E38"}}, 220, {0x9E, 0xC9, 0x7F, 0x7F}},  // about the largest single
        {"RadioButton3",
         {{"PAEdit", "1"}, {"PBEdit", "-1"}, {"PCEdit", "2"}, {"QAEdit", "3"}, {"QBEdit", "4"}, {"QCEdit", "256"}},
         222,
         {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 0, 1, 0, 0}},
        // The largest and smallest numbers the fields hold.
        {"RadioButton3",
         {{"PAEdit", "2147483647"}, {"PBEdit", "-2147483648"}, {"PCEdit", "0"}, {"QAEdit", "0"}, {"QBEdit", "0"},
          {"QCEdit", "0"}},
         222,
         {0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The second case fills nothing and expects the defaults 4 and 2. On a form kept from the
        // first case it would find 5 and 6 still chosen.
        form.reset();
        sent.clear();
        Set(c.radio, true);
        for (const auto& [name, value] : c.fills) Set(name, value);
        Press(Form(), "Button1");
        ASSERT_EQ(sent.size(), 1u) << c.fn;
        EXPECT_EQ(sent[0].afn, 0x05);
        EXPECT_EQ(sent[0].fn, c.fn);
        EXPECT_EQ(sent[0].data, c.data) << c.fn;
        EXPECT_THAT(Memo(), ElementsAre("发送：控制命令参数F" + std::to_string(c.fn) + "..."));
    }
    // Only the choices of the chosen Fn show.
    EXPECT_TRUE(Form().findChild<QWidget*>("PAEdit")->isVisible());
    EXPECT_FALSE(Form().findChild<QWidget*>("DataEdit")->isVisible());
    EXPECT_FALSE(Form().findChild<QWidget*>("cbVoltage")->isVisible());
    sent.clear();
    // The other five edits keep their numbers from the last case, so the one empty edit is enough
    // to stop the command.
    Set("QCEdit", "");
    Press(Form(), "Button1");
    EXPECT_EQ(prompt.calls.back().text, "请输入数值！");
    EXPECT_TRUE(sent.empty());
}

// A number its field does not hold is refused naming the edit: nothing is sent, nothing is written
// into the message pane and the text stays.
TEST_F(ProduceFormTest, NumbersPastTheirFieldAreRefusedByName) {
    struct Case {
        const char* button;
        std::vector<std::pair<const char*, QVariant>> fills;
        const char* edit;  // the edit refused
        const char* text;
        std::string refusal;
    };
    // The integer cases lie just past their range: 2147483648 is one above the largest signed
    // 32-bit number, and hex 10000 is 65536, one above FFFF. The area code is held to 0000~FFFF
    // even with rb10 chosen, as the format button governs the terminal address alone. In the first
    // case the other five edits are filled because an empty one is refused with a different text.
    const Case cases[] = {
        {"Button1", {{"RadioButton3", true}, {"PAEdit", "1"}, {"PBEdit", "1"}, {"PCEdit", "1"}, {"QAEdit", "1"}, {"QBEdit", "1"}},
         "QCEdit", "2147483648", "QC：数值范围为-2147483648~2147483647"},
        {"Button1", {{"RadioButton2", true}}, "DataEdit", "3.5E38", "数据内容：数值范围为-3.4E38~3.4E38"},
        {"BtnAddrParamSet", {{"rb16", true}, {"XzqhEdit", "9101"}}, "RtuAddrEdit", "10000", "终端地址：数值范围为0000~FFFF"},
        {"BtnAddrParamSet", {{"rb10", true}, {"XzqhEdit", "9101"}}, "RtuAddrEdit", "65536", "终端地址：数值范围为0~65535"},
        {"BtnAddrParamSet", {{"rb10", true}, {"RtuAddrEdit", "1"}}, "XzqhEdit", "91010", "行政区域码：数值范围为0000~FFFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        form.reset();
        sent.clear();
        prompt.calls.clear();
        for (const auto& [name, value] : c.fills) Set(name, value);
        // Set after the radio buttons of the fills, so the text is judged under the format or
        // command already chosen.
        Set(c.edit, c.text);
        Press(Form(), c.button);
        EXPECT_EQ(prompt.onlyText(), c.refusal);
        EXPECT_TRUE(sent.empty());
        EXPECT_TRUE(Memo().empty());
        EXPECT_EQ(Text(c.edit), c.text);
    }
}

// Each choice of "校表控制命令" shows its edits with their labels and hides the others with
// theirs; the group keeps its size.
TEST_F(ProduceFormTest, CalibrationChoiceShowsEachEditWithItsLabel) {
    const struct {
        const char* radio;
        QStringList shown;
    } choices[] = {{"RadioButton3", {"PA", "PB", "PC", "QA", "QB", "QC"}},
                   {"RadioButton1", {"数据内容"}},
                   {"RadioButton4", {"电压", "电流"}},
                   {"RadioButton2", {"数据内容"}}};
    auto* group = Form().findChild<QWidget*>("GroupCali");
    // Taken before the first choice is made and compared after each one, so hidden edits and
    // labels must go on taking up their room.
    const QSize size = group->sizeHint();
    for (const auto& c : choices) {
        SCOPED_TRACE(c.radio);
        Set(c.radio, true);
        QStringList shown;
        for (QLabel* label : group->findChildren<QLabel*>()) {
            // The label finds its edit through Qt's buddy link, so a label added to this group
            // without a buddy fails here.
            ASSERT_NE(label->buddy(), nullptr) << label->text().toStdString();
            EXPECT_EQ(label->isVisible(), label->buddy()->isVisible()) << label->text().toStdString();
            if (label->isVisible()) shown << label->text();
        }
        // The order counts as well: the labels are listed in the order findChildren gives them.
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(group->sizeHint(), size);
    }
}

TEST_F(ProduceFormTest, ClockIsSetWithTheIsoWeekday) {
    struct Case {
        QDateTime now;
        std::vector<uint8_t> data;
    };
    // Seconds, minutes, hours, day, month and year go as BCD in that order, with the weekday in
    // the top three bits of the month byte. 0xE3 is 111 0 0011: weekday 7, month 03. 0x32 is 001 1
    // 0010: weekday 1, month 12. Qt's dayOfWeek() counts the same way, from Monday 1 to Sunday 7.
    const Case cases[] = {
        {QDateTime(QDate(2025, 3, 16), QTime(10, 20, 30)), {0x30, 0x20, 0x10, 0x16, 0xE3, 0x25}},  // Sunday 7
        {QDateTime(QDate(2024, 12, 30), QTime(23, 59, 5)), {0x05, 0x59, 0x23, 0x30, 0x32, 0x24}},  // Monday 1
    };
    for (const Case& c : cases) {
        sent.clear();
        // The time is copied into the lambda, because TProduceForm::Clock is static and outlasts
        // the loop's case. The same form sends both times, so it asks the clock at the press and
        // not when it is built.
        TProduceForm::Clock = [now = c.now] { return now; };
        Press(Form(), "BtnSetTime");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].afn, 0x05);
        EXPECT_EQ(sent[0].fn, 31);
        EXPECT_EQ(sent[0].data, c.data);
    }
    EXPECT_THAT(Memo(), ElementsAre("发送：系统对时命令..."));
}

TEST_F(ProduceFormTest, ImageCrcReadsTheZeroFilledImage) {
    struct Case {
        size_t size;
        size_t crcAt;
        uint16_t crc;
    };
    // The CRC stands at offset 61526, high byte first: 12 34 is 4660. A file of 61527 bytes ends
    // after the high byte and the missing low byte counts as zero, so 0x1200 gives 4608. A file of
    // 100 bytes does not reach the offset and gives 0, and what follows the CRC in the longest
    // file changes nothing.
    const Case cases[] = {{61568, 61526, 4660}, {70000, 61526, 4660}, {61527, 61526, 4608}, {100, 0, 0}};
    for (const Case& c : cases) {
        // Filled with 0x55 so that a read at a wrong offset gives a value no case expects.
        QByteArray bytes(static_cast<qsizetype>(c.size), '\x55');
        if (c.crcAt + 1 < c.size) bytes[c.crcAt + 1] = 0x34;
        if (c.crcAt && c.crcAt < c.size) bytes[c.crcAt] = 0x12;
        // Comes after the two writes because with crcAt 0 the first of them has put 0x34 into byte
        // 1, which this wipes again.
        if (c.crcAt == 0) bytes.fill(0);
        const QString path = dir.filePath(QString("image%1.cfg").arg(c.size));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        EXPECT_EQ(ParamImage::Crc(path.toStdString()), c.crc) << c.size;
    }
    // A file that is not there gives no value at all, which keeps it apart from an image whose CRC
    // is 0.
    EXPECT_EQ(ParamImage::Crc(dir.filePath("none.cfg").toStdString()), std::nullopt);

    // Queues the path the file dialog will return; the file was written by the first case above.
    prompt.files.push_back(dir.filePath("image61568.cfg"));
    Press(Form(), "BtnSeekFile");
    EXPECT_EQ(Text("Crc16Edit"), "4660");
    EXPECT_EQ(prompt.calls.back().title, "请选择你要导入的文件：");
    Press(Form(), "BtnCheck");
    EXPECT_THAT(SentFns(), ElementsAre(203));
    EXPECT_THAT(Memo(), ElementsAre("发送：召测终端参数CRC F203..."));
    // The terminal sends its CRC low byte first, 34 12, while the image holds it high byte first,
    // 12 34. Both are 4660, so the check succeeds.
    Receive(0x0C, 203, {0x34, 0x12, 0x00, 0x00});
    EXPECT_THAT(Memo(), ElementsAre("发送：召测终端参数CRC F203...", "接收：参数校验成功！"));
}

TEST_F(ProduceFormTest, PlansAreSectionsOfTheirOwnEntry) {
    // Both keys are written before the first Form() call, since the form picks its plan and loads
    // that section when it is built.
    Ini().WriteString("ProducePlan6", "APN", "six");
    Ini().WriteInteger("ProducePlan", "ProducePlanIndex", 6);
    EXPECT_EQ(Form().findChild<QComboBox*>("CBPlan")->currentIndex(), 6);
    EXPECT_EQ(Text("APNEdit"), "six");
    EXPECT_EQ(Text("MastPortEdit"), "8601");  // missing keys take their defaults
    EXPECT_EQ(Text("SMEdit"), "0000000000000000");

    // Locked: no saving.
    Form().BtnPlanClick();
    // The handler was called directly because BtnPlan is disabled while the form is locked. It
    // refuses by itself as well, so the lock does not rest on the button alone.
    EXPECT_EQ(prompt.calls.back().text, "参数锁定，禁止修改参数！");
    EXPECT_EQ(prompt.calls.back().title, "系统提示");

    Set("CBLock", false);
    SetControl(Form(), "CBPlan", 5);  // the first "方案5"
    // Loads the chosen plan into the edits, so it has to run before "five" is typed; the other way
    // round the loading would overwrite it.
    Form().CBPlanSelect();
    Set("APNEdit", "five");
    Set("cb2Type", false);
    // Queued ahead of the click, because the question is asked and answered inside it.
    prompt.answers.push_back(UiPrompt::Answer::Yes);
    Form().BtnPlanClick();
    // The click makes two calls, the question and then the message that it is saved, so the
    // question is the last but one.
    EXPECT_EQ(prompt.calls[prompt.calls.size() - 2].text, "即将存储为方案[方案5]，确定？");
    EXPECT_EQ(prompt.calls.back().text, "保存完成！");
    EXPECT_EQ(Ini().ReadString("ProducePlan5", "APN", ""), "five");
    EXPECT_EQ(Ini().ReadString("ProducePlan5", "2Type", ""), "0");
    EXPECT_EQ(Ini().ReadString("ProducePlan6", "APN", ""), "six");
    // Saving a plan also makes it the current one, the plan the next form starts with.
    EXPECT_EQ(Ini().ReadInteger("ProducePlan", "ProducePlanIndex", -1), 5);

    SetControl(Form(), "CBPlan", 6);
    Form().CBPlanSelect();
    EXPECT_EQ(Text("APNEdit"), "six");
    // Plan 6 has no 2Type key, so the box returns to its default, ticked, and does not keep the
    // unticked state saved with plan 5.
    EXPECT_TRUE(Form().findChild<QCheckBox*>("cb2Type")->isChecked());
}

TEST_F(ProduceFormTest, AddressFnFollowsTermAddrFN) {
    struct Case {
        int stored;
        const char* ticked;
    };
    // Just 201 ticks rb201. The others fall to rb250, the stored 240 too, although the form has a
    // rb240 button.
    for (const Case& c : {Case{201, "rb201"}, Case{250, "rb250"}, Case{240, "rb250"}, Case{7, "rb250"}}) {
        // The old form is dropped before the new value is written, and Form() below builds the one
        // that reads it.
        form.reset();
        Ini().WriteInteger("Production", "TermAddrFN", c.stored);
        EXPECT_TRUE(Form().findChild<QRadioButton*>(c.ticked)->isChecked()) << c.stored;
    }
    // Pressing a format button also stores an Fn: hex stores 250, over the 7 left by the last
    // case, and decimal stores 201. Setting the buttons with Set, as the address test does, still
    // sends by F201 when rb201 is chosen with rb16.
    Press(Form(), "rb16");
    EXPECT_EQ(Ini().ReadInteger("Production", "TermAddrFN", 0), 250);
    Press(Form(), "rb10");
    EXPECT_EQ(Ini().ReadInteger("Production", "TermAddrFN", 0), 201);
}

TEST_F(ProduceFormTest, LockMakesTheCommunicationGroupsReadOnly) {
    // A form without a stored plan starts locked. Edits turn read-only, so their text can still be
    // read and copied, while the save button and the combo box are disabled.
    EXPECT_TRUE(Form().findChild<QLineEdit*>("APNEdit")->isReadOnly());
    EXPECT_FALSE(Form().findChild<QWidget*>("BtnPlan")->isEnabled());
    EXPECT_FALSE(Form().findChild<QWidget*>("cbProxyType")->isEnabled());
    Set("CBLock", false);
    EXPECT_FALSE(Form().findChild<QLineEdit*>("APNEdit")->isReadOnly());
    EXPECT_FALSE(Form().findChild<QLineEdit*>("edtPWD")->isReadOnly());
    EXPECT_TRUE(Form().findChild<QWidget*>("CBPlan")->isEnabled());
    EXPECT_FALSE(Form().findChild<QLineEdit*>("XzqhEdit")->isReadOnly());  // not a communication group
}

}  // namespace
