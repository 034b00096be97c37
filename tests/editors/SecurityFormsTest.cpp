// The AFN 06H security forms and their answer handlers, with the fake security libraries:
// each answer is handed to the handlers as the reply dispatch hands it, from terminal 1 unless
// a test says otherwise, and the frames the forms send are taken by a recording host with the
// terminal each went to. The state switch runs once more end to end, from the real menu item to
// a simulated terminal on loopback, while another terminal answers in its place.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "PubDef/AFN06/TAFN6_Basic_Class.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Receive/ReplyDispatcher.h"
#include "PubDef/Share/PubShare.h"
#include "console/Config.h"
#include "console/TermType.h"
#include "console/UnitMain.h"
#include "editors/A6Answers.h"
#include "editors/A6AuthSets.h"
#include "editors/A6Commands.h"
#include "editors/A6KeySets.h"
#include "editors/EditorBase.h"
#include "editors/WireEditors.h"
#include "fakes/MainFormEnv.h"
#include "fakes/RecordingPrompt.h"
#include "fakes/TerminalSim.h"
#include "fakes/LoopbackConsole.h"
#include "fakes/seclib/FakeSecLib.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

namespace {

// n bytes from first on, counting up.
std::vector<uint8_t> Seq(size_t n, uint8_t first = 0) {
    std::vector<uint8_t> b(n);
    // The cast wraps past FFH: Seq(257, 0x40) reaches FFH at index 191 and goes on with 00H at
    // index 192.
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(first + i);
    return b;
}
// Two digits for each byte, the form in which most of the fake library outputs are given; 200
// bytes make 400 characters.
std::string HexOf(const std::vector<uint8_t>& b) { return BytesToHex(b); }
// Works on its own copy, so the caller keeps the original order to compare with. Most library
// outputs go into the frames with their blocks in reversed byte order.
std::vector<uint8_t> Reversed(std::vector<uint8_t> b) {
    std::reverse(b.begin(), b.end());
    return b;
}
// Start and length are both cut to the data, so a frame shorter than expected makes the comparison
// fail instead of reading past its end.
std::vector<uint8_t> Slice(const std::vector<uint8_t>& b, size_t from, size_t n) {
    from = std::min(from, b.size());
    n = std::min(n, b.size() - from);
    return {b.begin() + static_cast<std::ptrdiff_t>(from), b.begin() + static_cast<std::ptrdiff_t>(from + n)};
}

struct TSent {
    uint16_t Fn;
    std::vector<uint8_t> Data;
    uint16_t To;  // the A2 of the terminal it went to
};

// Terminal 1234-a2, as a command takes it.
TSendTarget Terminal(uint16_t a2) { return {a2, Format("1234-%.4d", a2), 0x34, 0x12, a2, 0}; }

class SecurityForms : public ::testing::Test {
protected:
    void SetUp() override {
        // The program folder and the fake libraries share one temporary folder, so nothing a test
        // writes reaches a real configuration.
        SetProgramDir(dir.path().toStdString() + "/");
        fake.UseFor(dir.path().toStdString());
        Globals().Reset();
        // The serial the forms show and hand to the libraries as 0102030405060708, unless a test
        // stores another one through an F11 answer.
        EsamChipSerial = {1, 2, 3, 4, 5, 6, 7, 8};
        TEditorHost& h = EditorHost();
        h = TEditorHost{};
        // Read anew at each command, so a test can move the selection between a command and its
        // answer by assigning selected.
        h.TakeTarget = [this] { return selected; };
        // The two frame senders differ only in how the terminal is named, a target taken from the
        // selection or the sender of an answer. Both end in Record, which keeps its A2.
        h.SendFrameFor = [this](TSendFrameStream& s, uint8_t afn, uint16_t fn, uint16_t pn, TSendTarget& to) {
            return Record(s, afn, fn, pn, to.A2);
        };
        h.SendFrameTo = [this](TSendFrameStream& s, uint8_t afn, uint16_t fn, uint16_t pn, const TFrameSender& to) {
            return Record(s, afn, fn, pn, to.A2);
        };
        // Requests without data are kept as text in queries, apart from the frames in sent, for
        // example "06 F11 P0 to 1".
        h.SendRequestFor = [this](uint8_t afn, uint16_t fn, uint16_t pn, TSendTarget& to) {
            queries.push_back(Format("%.2x F%d P%d to %d", afn, fn, pn, to.A2));
            return true;
        };
        h.Downlink = [this](const std::string& t, uint8_t) { down.push_back(t); };
        h.Replies = &replies;
        h.Config = &config;
        // The handlers listen on the fixture's own subscriptions, so an answer reaches them only
        // through Answer().
        SubscribeA6Answers(replies, owner);
    }
    // The host's functions capture this fixture and the chip values are globals, so both are
    // cleared here; otherwise the next test would call into a destroyed fixture or start with this
    // test's chip.
    void TearDown() override {
        EditorHost() = TEditorHost{};
        EsamChipSerial = {};
        EsamCounter = {};
        EsamKeyVersion = {};
        EsamChipState = 0;
        Globals().Reset();
        SetProgramDir("");
    }

    // Keeps everything from the data area to the end of the stream. The checks on AFN and
    // measuring point hold for each frame recorded this way, so the tests compare only Fn, data
    // and terminal.
    bool Record(TSendFrameStream& s, uint8_t afn, uint16_t fn, uint16_t pn, uint16_t to) {
        EXPECT_EQ(afn, 0x06);
        EXPECT_EQ(pn, 0);
        sent.push_back({fn, std::vector<uint8_t>(s.GetDataArea(), s.Memory() + s.Size()), to});
        return true;
    }
    // The answer of Fn of terminal 1234-a2 as the dispatch hands it over (unit: the object it
    // loaded, if any).
    void Answer(int fn, const std::vector<uint8_t>& data, const TDebugOuputObject* unit = nullptr, uint16_t a2 = 1) {
        // The handlers tell the answering terminal by the address in the frame head, so it is
        // filled in here: A1 as 34H 12H, then A2 in head bytes 9 and 10, low byte first. The
        // default of 1 is also the terminal selected at the start.
        TSendFrameStream frame;
        frame.SetA1Low(0x34);
        frame.SetA1High(0x12);
        frame.GetHeadArea()[9] = static_cast<uint8_t>(a2);
        frame.GetHeadArea()[10] = static_cast<uint8_t>(a2 >> 8);
        replies.Publish(TReplyEvent{0x06, fn, frame, data.size(), unit, data.data()});
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const auto& c : prompt.calls) out.push_back(c.text);
        return out;
    }
    bool DownHas(const std::string& line) const { return std::find(down.begin(), down.end(), line) != down.end(); }
    std::vector<std::string> CallNames() const {
        std::vector<std::string> out;
        for (const auto& c : fake.Calls()) out.push_back(c.name);
        return out;
    }

    QTemporaryDir dir;
    FakeSecLib fake;
    RecordingPrompt prompt;
    TMainStationConfigRecord config;
    TReplySubscriptions replies;
    QObject owner;
    TSendTarget selected = Terminal(1);
    std::vector<TSent> sent;
    std::vector<std::string> queries, down;
};

// ---- public-key check ---------------------------------------------------------------------------

TEST_F(SecurityForms, PublicKeyCheckSendsF6OnlyWhenTheKeyVerifies) {
    struct Case {
        int result;
        std::vector<std::string> messages;
    };
    // Only result 1 counts as verified. Codes 102 and 100 have a message of their own, while 103
    // fails without one, so a missing message does not mean success.
    for (const Case& c : {Case{102, {"签名失败"}}, Case{100, {"打开端口失败"}}, Case{103, {}}, Case{1, {}}}) {
        SCOPED_TRACE(c.result);
        fake.Reset();
        prompt.calls.clear();
        sent.clear();
        fake.SetResult("VerifyPublicKey", c.result);
        // The signature comes from this function as 128 raw characters and goes into the frame
        // unchanged, unlike the hexadecimal text most other functions give.
        fake.SetOutput("VerifyPublicKey", 0, std::string(128, '\x5A'));
        DialogScript script;
        script.Then("TFPubKeyCheck", {{"cbPubKeyType", 1}, {"edtRandomNum", "0102030405060708"}}, "btnVerify");
        AFN6FN006Click();
        EXPECT_EQ(Messages(), c.messages);
        ASSERT_EQ(fake.CallTexts(), std::vector<std::string>{"VerifyPublicKey(1, 21, 0102030405060708)"});
        EXPECT_TRUE(FPubKeyCheck.isNull());
        if (c.result != 1) {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(script.leftOpen, QStringList{"TFPubKeyCheck"});  // the form stays open
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].Fn, 6);
        // 1 byte of key type, 8 of random number and 128 of signature make 137.
        ASSERT_EQ(sent[0].Data.size(), 137u);
        EXPECT_EQ(sent[0].Data[0], 2);  // item index + 1
        EXPECT_EQ(Slice(sent[0].Data, 1, 8), Seq(8, 1));
        EXPECT_EQ(Slice(sent[0].Data, 9, 128), std::vector<uint8_t>(128, 0x5A));
    }
}

// ---- F7 answers ---------------------------------------------------------------------------------

TEST_F(SecurityForms, KeyUpdateAnswerRunsGridSecForTheOpenFormOfItsType) {
    // The F7 answer is shared by several forms, and its first byte chooses between them: 4 and 5
    // belong to the registration form, 6 to the key pair update and 1 to the main control key
    // update. The forms exist throughout, but a handler finds one only through its global pointer.
    std::unique_ptr<TFA6F9Set> f9(new TFA6F9Set);
    std::unique_ptr<TFA6F10Set> f10(new TFA6F10Set);
    std::unique_ptr<TFA6F8N1Set> f81(new TFA6F8N1Set);
    // Each sequence started (its F7 sent).
    Press(*f9, "btnRegister");
    Press(*f10, "btnUpdate");
    Press(*f81, "btnUpdate");
    sent.clear();
    struct Case {
        const char* name;
        std::vector<uint8_t> answer;
        std::function<void()> arrange;
        std::vector<std::string> calls;
        std::vector<std::string> messages;
    };
    // Byte 0 is the key type, bytes 1 to 8 the terminal's random number, here 11H to 18H, and
    // bytes 9 to 16 the module serial. With 16 bytes the serial is one byte short and the answer
    // is dropped.
    auto answer = [](uint8_t type, size_t n = 17) {
        std::vector<uint8_t> a = Seq(n, 0x10);
        a[0] = type;
        return a;
    };
    // In the last two cases the library is called and fails. Code 105 has no text, so nothing is
    // shown; code 101 has one. Neither sends the next frame.
    const Case cases[] = {
        {"type 9 reaches no form", answer(9), [] {}, {}, {}},
        {"type 5 with the registration form closed", answer(5), [&] { FA6F9Set = nullptr; }, {}, {}},
        {"an answer without the module serial", answer(1, 16), [&] { FA6F8N1Set = f81.get(); }, {}, {}},
        {"a GridSec code outside the table", answer(4), [&] { FA6F9Set = f9.get(); fake.SetResult("TerminalRegister1", 105); },
         {"TerminalRegister1(1, 1112131415161718, 0000000000000000)"}, {}},
        {"a listed GridSec code", answer(6), [&] { FA6F10Set = f10.get(); fake.SetResult("UpdateTerminalSecretKey1", 101); },
         {"UpdateTerminalSecretKey1(1, , 1112131415161718, 0000000000000000)"}, {"主站产生会话密钥失败"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.Reset();
        prompt.calls.clear();
        // All pointers are cleared before arrange sets its own, so a form opened for the case
        // before cannot take the answer.
        FA6F9Set = nullptr;
        FA6F10Set = nullptr;
        FA6F8N1Set = nullptr;
        c.arrange();
        Answer(7, c.answer);
        EXPECT_EQ(fake.CallTexts(), c.calls);
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_TRUE(sent.empty());
    }
}

TEST_F(SecurityForms, RegistrationAnswerSendsF9FromTheBoxes) {
    std::unique_ptr<TFA6F9Set> form(new TFA6F9Set);
    FA6F9Set = form.get();
    SetControl(*form, "cbType", 1);
    Press(*form, "btnRegister");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Fn, 7);
    // The second item of cbType asks for key type 5, and the answer below has to carry the same
    // type.
    EXPECT_EQ(sent[0].Data, std::vector<uint8_t>{5});
    // Typed after the F7 request went out: the step reads the box when the answer arrives, so this
    // value reaches the F9 frame.
    form->SetText("edtZZRandomNum", "1122334455667788");
    fake.SetOutput("TerminalRegister1", 0, HexOf(Seq(128, 0x80)));
    std::vector<uint8_t> a = Seq(17, 0x20);
    a[0] = 5;
    Answer(7, a);
    EXPECT_EQ(form->Text("edtTRandomNum"), "2122232425262728");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].Fn, 9);
    // The F9 data: a first byte of 4, the master's random number, the terminal's random number out
    // of the answer and the signature, 1 + 8 + 8 + 128 = 145 bytes.
    std::vector<uint8_t> f9 = {4, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    for (uint8_t b : Seq(8, 0x21)) f9.push_back(b);
    for (uint8_t b : Seq(128, 0x80)) f9.push_back(b);
    EXPECT_EQ(sent[1].Data, f9);
}

// A step reads every digit of its boxes, each of its byte count exactly: a library output a byte
// long or short, or a master random number typed longer after the request went, is refused
// naming the box, and the step sends nothing (a digit past the count went unseen before).
TEST_F(SecurityForms, AStepSendsItsBoxesWholeOrIsRefusedNamingOne) {
    struct Case {
        const char* what;
        std::string random;
        size_t signBytes;
        std::string message;
    };
    const Case cases[] = {
        {"a signature a byte long", "1122334455667788", 129, "签名数据：长度为129字节，应为128字节"},
        {"a signature a byte short", "1122334455667788", 127, "签名数据：长度为127字节，应为128字节"},
        {"a random number a byte long", "112233445566778899", 128, "主站随机数：长度为9字节，应为8字节"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<TFA6F9Set> form(new TFA6F9Set);
        FA6F9Set = form.get();
        Press(*form, "btnRegister");
        // Drops the F7 request of the button, so an empty list afterwards means that the answer
        // sent nothing.
        sent.clear();
        prompt.calls.clear();
        form->SetText("edtZZRandomNum", c.random);
        fake.SetOutput("TerminalRegister1", 0, HexOf(Seq(c.signBytes, 0x80)));
        std::vector<uint8_t> a = Seq(17, 0x20);
        a[0] = 4;
        Answer(7, a);
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        EXPECT_TRUE(sent.empty());
        FA6F9Set = nullptr;
    }
}

// Four boxes are filled but 01 is chosen twice, which leaves three distinct keys, and the second
// library output holds 32 bytes for each: 3 * 32 = 96.
TEST_F(SecurityForms, SymmetricKeyUpdateCountsDistinctDownloadKeys) {
    std::unique_ptr<TFA6F8N8Set> form(new TFA6F8N8Set);
    FA6F8N8Set = form.get();
    Press(*form, "btnUpdate");
    // For type 0 the length is 8 + 128 + 96 + 128 = 360. For type 1 the 96 bytes of the second
    // output are left out, which gives 8 + 128 + 128 = 264.
    for (const auto& [type, length] : {std::pair{0, 360}, std::pair{1, 264}}) {
        SCOPED_TRACE(type);
        sent.clear();
        fake.Reset();
        fake.SetOutput("UpdateSM1Key", 0, HexOf(Seq(128, 1)));
        fake.SetOutput("UpdateSM1Key", 1, HexOf(Seq(96, 2)));
        fake.SetOutput("UpdateSM1Key", 2, HexOf(Seq(128, 3)));
        SetControl(*form, "cbType", type);
        SetControl(*form, "cbKey1", "01");
        SetControl(*form, "cbKey2", "02");
        SetControl(*form, "cbKey3", "01");
        SetControl(*form, "cbKey4", "03");
        std::vector<uint8_t> a = Seq(17, 0x30);
        a[0] = 8;
        Answer(7, a);
        ASSERT_EQ(fake.CallTexts().size(), 1u);
        // The serial 39H to 40H comes from the last eight bytes of the answer and the random
        // number 31H to 38H from the eight before them. The library gets all four chosen keys, the
        // repeated one included.
        EXPECT_EQ(fake.CallTexts()[0], Format("UpdateSM1Key(1, 393A3B3C3D3E3F40, 0%d, , 01, 02, 01, 03, 3132333435363738)", type));
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].Fn, 8);
        ASSERT_EQ(sent[0].Data.size(), 3u + static_cast<size_t>(length));
        EXPECT_EQ(sent[0].Data[0], 8);
        // The length is two bytes, low byte first, and does not count the type byte and itself:
        // 360 is sent as 68 01 and the data is 363 bytes long.
        EXPECT_EQ(sent[0].Data[1] | (sent[0].Data[2] << 8), length);
        EXPECT_EQ(Slice(sent[0].Data, 3 + length - 128, 128), Seq(128, 3));  // the signature last
    }
}

// ---- F14 --------------------------------------------------------------------------------------

TEST_F(SecurityForms, SymmetricKeyUpdateReversesOneBlockPerTickedKey) {
    std::unique_ptr<TFA6F13Set> form(new TFA6F13Set);
    SetControl(*form, "CheckBox1", true);
    SetControl(*form, "CheckBox10", true);
    // Each ticked box adds its number as two hexadecimal digits, so box 10 gives 0A.
    EXPECT_EQ(form->KeyNumbers(), "010A");
    // One leading byte and a block of 32 for each of the two ticked keys, 1 + 2 * 32 = 65.
    const std::vector<uint8_t> out = Seq(65);
    fake.SetOutput("SymmetricKeyUpdate", 0, HexOf(out));
    Press(*form, "btnOK");
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"MS_OpenPort", "SymmetricKeyUpdate", "MS_ClosePort"}));
    EXPECT_EQ(fake.Calls()[1].Text(), "SymmetricKeyUpdate(00, 2, 010A, 0102030405060708)");
    EXPECT_EQ(down, (std::vector<std::string>{"pesamno00", "----------SymmetricKeyUpdate re65"}));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Fn, 14);
    std::vector<uint8_t> f14 = {0, 0};
    // Each block is reversed by itself. Reversing the 64 bytes as one would also swap the two keys
    // against their numbers.
    for (auto b : Reversed(Slice(out, 1, 32))) f14.push_back(b);
    for (auto b : Reversed(Slice(out, 33, 32))) f14.push_back(b);
    EXPECT_EQ(sent[0].Data, f14);

    // "全选" ticks every one of the 46 boxes.
    SetControl(*form, "cbAll", true);
    // Two digits for each of the 46 boxes.
    EXPECT_EQ(form->KeyNumbers().size(), 92u);

    // Without the card-reader library: the message and no frame.
    IniFile(dir.path().toStdString() + "/Config.INI")
        .WriteString(SecLibs::kSection, "StationSec", dir.path().toStdString() + "/missing.so");
    // The library is already loaded from the earlier press; only after unloading does the changed
    // path in the configuration take effect.
    SecLibs::Unload();
    sent.clear();
    prompt.calls.clear();
    Press(*form, "btnOK");
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages()[0], "连接加密机失败");
    EXPECT_TRUE(sent.empty());
}

// ---- F9, F10, F11 answers ---------------------------------------------------------------------

TEST_F(SecurityForms, RegisteredPublicKeyIsKeptOnlyForKeyPairs) {
    std::unique_ptr<TFA6F9Set> form(new TFA6F9Set);
    FA6F9Set = form.get();
    Press(*form, "btnRegister");
    // Longer than the form keeps: the box and the stored key both take the first 270 characters.
    const std::string key(300, 'B');
    fake.SetOutput("TerminalRegister2", 0, key);
    std::vector<uint8_t> a = Seq(257, 0x40);
    a[0] = 5;
    Answer(9, a);
    EXPECT_EQ(form->Text("edtPubKeyMi"), HexOf(Slice(a, 1, 256)));
    EXPECT_EQ(form->Text("edtPubKey"), std::string(270, 'B'));
    EXPECT_EQ(config.PubKey1 + config.PubKey2, "");
    IniFile ini(ConfigFileName());
    // The default "-" differs from an empty value, so "--" shows that neither entry was written
    // for type 5, not even as an empty one.
    EXPECT_EQ(ini.ReadString("TerminalRegister", "pubkey1", "-") + ini.ReadString("TerminalRegister", "pubkey2", "-"),
              "--");

    // The same answer with type 3 is the one that stores the key. It runs second, so the checks
    // before it see an untouched configuration.
    a[0] = 3;
    Answer(9, a);
    EXPECT_EQ(config.PubKey1, std::string(270, 'B'));
    EXPECT_EQ(IniFile(ConfigFileName()).ReadString("TerminalRegister", "pubkey1", ""), std::string(270, 'B'));
    EXPECT_EQ(config.PubKey2, "");

    // A short answer is not used.
    fake.Reset();
    // 256 bytes, one less than the type byte and the 256 key bytes need. The calls were reset just
    // before, so an empty list means that the library was not asked.
    Answer(9, Slice(a, 0, 256));
    EXPECT_TRUE(fake.Calls().empty());
}

TEST_F(SecurityForms, TerminalInformationStoresTheChipAndStartsTheCipherMachineSession) {
    // The F11 layout: the chip serial in bytes 0 to 7, the counter in 24 to 27, the chip state in
    // 28 and the key version in 29 to 36, 37 bytes in all. The bytes between serial and counter
    // stay zero because nothing here looks at them.
    std::vector<uint8_t> a(37, 0);
    for (size_t i = 0; i < 8; ++i) a[i] = static_cast<uint8_t>(i + 1);
    a[24] = 0x11, a[25] = 0x22, a[26] = 0x33, a[27] = 0x44, a[28] = 0x05;
    for (size_t i = 0; i < 8; ++i) a[29 + i] = static_cast<uint8_t>(0xA1 + i);
    EsamChipSerial = {};

    // A short answer stores nothing.
    Answer(11, Slice(a, 0, 36));
    EXPECT_EQ(EsamChipSerial, (std::array<uint8_t, 8>{}));

    // No form open: the chip information alone.
    Answer(11, a);
    // Serial and key version are stored in reversed byte order, 1 to 8 becoming 8 to 1, while the
    // counter below keeps the order it came in.
    EXPECT_EQ(EsamChipSerial, (std::array<uint8_t, 8>{8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(EsamKeyVersion, (std::array<uint8_t, 8>{0xA8, 0xA7, 0xA6, 0xA5, 0xA4, 0xA3, 0xA2, 0xA1}));
    EXPECT_EQ(EsamCounter, (std::array<uint8_t, 4>{0x11, 0x22, 0x33, 0x44}));
    EXPECT_EQ(EsamChipState, 5);
    EXPECT_TRUE(fake.Calls().empty());
    EXPECT_TRUE(sent.empty());

    // The cipher-machine form as created at start-up: F12 from its default choices, to the
    // terminal that sent the F11 answer.
    std::unique_ptr<TFA6F12SetNEW> box(new TFA6F12SetNEW);
    // No button is pressed, so this form is tied to no terminal and reacts to the F11 answer of
    // whichever terminal sends it. A form whose sequence was started takes only the answers of its
    // own terminal.
    FA6F12SetNEW = box.get();
    fake.SetOutput("Terminal_Formal_GetR1", 0, "R1");
    fake.SetOutput("Terminal_Formal_SessionInitRec", 0, HexOf(Seq(100)));
    fake.SetOutput("Terminal_Formal_SessionInitRec", 1, HexOf(Seq(16, 0x70)));
    fake.SetOutput("Terminal_Formal_SessionInitRec", 3, HexOf(Seq(48, 0x90)));  // out4 holds 99 characters
    Answer(11, a);
    EXPECT_EQ(fake.CallTexts(), (std::vector<std::string>{
                                    "Terminal_Formal_GetR1()",
                                    "Terminal_Formal_SessionInitRec(00, 0807060504030201, 01, 00, R1)"}));
    for (const char* line : {"Terminal_Formal_GetR1 return out5[0] len =2", "out5[0]: R1", "p1: 00",
                             "p2: 0807060504030201", "p3: 01", "p4: 00", "p5: R1",
                             "Terminal_Formal_SessionInitRec return out3[0] len =0", "out3[0]: ",
                             "Terminal_Formal_SessionInitRec return len1=336", "111111datalen = 168",
                             "22222datalen = 170"})
        EXPECT_TRUE(DownHas(line)) << line;
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Fn, 12);
    EXPECT_EQ(sent[0].To, 1);
    // Two bytes of length and the 170 bytes they announce, AA 00 low byte first.
    ASSERT_EQ(sent[0].Data.size(), 172u);
    EXPECT_EQ(Slice(sent[0].Data, 0, 4), (std::vector<uint8_t>{170, 0, 0x01, 0x00}));
    // Block bytes 3 to 86 (out1's first 84 bytes) reversed; the last 64 (from out2's fifth byte) reversed.
    EXPECT_EQ(sent[0].Data[4], 83);
    // The last byte of the frame is the first of its reversed block, the fifth byte of out2: 70H +
    // 4 = 74H.
    EXPECT_EQ(sent[0].Data[171], 0x74);
    // Another terminal's F11 answer is answered to it, whatever is selected.
    Answer(11, a, nullptr, 2);
    // Terminal 1 is still selected, yet the frame goes to terminal 2, the sender of the answer.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].Fn, 12);
    EXPECT_EQ(sent[1].To, 2);
    FA6F12SetNEW = nullptr;
}

// ---- sessions through the card reader ---------------------------------------------------------

TEST_F(SecurityForms, SessionRunsFromInitialisationToVerifiedNegotiation) {
    std::unique_ptr<TFA6F12Set> form(new TFA6F12Set);
    FA6F12Set = form.get();
    bool closed = false;
    // The form is not run as a dialog here, so its closing is seen through the rejected signal.
    QObject::connect(form.get(), &QDialog::rejected, [&closed] { closed = true; });
    Press(*form, "btnOK");
    // Pressing the button only asks for the chip information; each later step is driven by the
    // answer to the one before.
    EXPECT_EQ(queries, std::vector<std::string>{"06 F11 P0 to 1"});

    // F11: SessionInitRec's 200 bytes become F12.
    const std::vector<uint8_t> init = Seq(200);
    fake.SetOutput("SessionInitRec", 0, HexOf(init));
    std::vector<uint8_t> f11(37, 0);
    for (size_t i = 0; i < 8; ++i) f11[i] = static_cast<uint8_t>(i + 1);
    Answer(11, f11);
    // Call 0 opens the card reader, so the function under test is call 1. The serial 1 to 8 of the
    // answer arrives reversed.
    EXPECT_EQ(fake.Calls()[1].Text(),
              "SessionInitRec(0807060504030201, 00, 01, 00, 00000000000000000000000000000000)");
    EXPECT_TRUE(DownHas("len = 400"));
    ASSERT_EQ(sent.size(), 1u);
    const std::vector<uint8_t>& f12 = sent[0].Data;
    ASSERT_EQ(f12.size(), 202u);
    // C8 00 is the length 200, low byte first. The two bytes after it keep the library's order.
    EXPECT_EQ(Slice(f12, 0, 4), (std::vector<uint8_t>{0xC8, 0x00, 0x00, 0x01}));
    // The other bytes are cut into blocks of 114, 16, 4 and 64, each reversed by itself; with the
    // two bytes before them they make 200. A wrong cut would still give the right length, so each
    // block is compared separately.
    EXPECT_EQ(Slice(f12, 4, 114), Reversed(Slice(init, 2, 114)));  // bytes 3 to 116
    EXPECT_EQ(Slice(f12, 118, 16), Reversed(Slice(init, 116, 16)));
    EXPECT_EQ(Slice(f12, 134, 4), Reversed(Slice(init, 132, 4)));
    EXPECT_EQ(Slice(f12, 138, 64), Reversed(Slice(init, 136, 64)));

    // The F12 answer of a new session: its text goes to SessionKeyConsult, whose 181 bytes become F13.
    std::vector<uint8_t> answer(120, 0);
    // Byte 0 is the length of what follows the two length bytes, 118 of 120. Byte 3 stays zero,
    // which marks a new session.
    answer[0] = 118;
    auto unit = TAFN6_F12_Class::Create<TAFN6_F12_Class>();
    unit->LoadFromBuffer(answer.data(), answer.size());
    const std::vector<uint8_t> consult = Seq(181);
    fake.Reset();
    fake.SetOutput("SessionKeyConsult", 0, HexOf(consult));
    Answer(12, answer, unit.get());
    const std::string sign = form->Text("edtSignData");
    ASSERT_FALSE(sign.empty());
    // The signature text is read back from the form, so the check ties the library call to what
    // the box shows.
    EXPECT_EQ(fake.Calls()[1].Text(), "SessionKeyConsult(0807060504030201, 00, " + sign + ")");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].Fn, 13);
    // B5 00 is the length 181, followed by a block of 113 bytes and one of 4, each reversed. The
    // bytes after these two blocks are not compared here.
    EXPECT_EQ(Slice(sent[1].Data, 0, 2), (std::vector<uint8_t>{0xB5, 0x00}));
    EXPECT_EQ(Slice(sent[1].Data, 2, 113), Reversed(Slice(consult, 0, 113)));
    EXPECT_EQ(Slice(sent[1].Data, 115, 4), Reversed(Slice(consult, 113, 4)));

    // F13 verified: the message, and the form closes.
    EXPECT_FALSE(closed);
    Answer(13, Seq(20));
    EXPECT_EQ(Messages(), std::vector<std::string>{"会话协商验证成功!^_^"});
    EXPECT_TRUE(closed);

    // A restoring F12 answer goes to the recovery check instead.
    fake.Reset();
    fake.SetResult("SessionRecoveryVerify", 7);
    prompt.calls.clear();
    // Byte 3 set to 1 marks a restored session, which takes the recovery check and sends no F13;
    // the count of frames therefore stays at 2.
    answer[3] = 1;
    Answer(12, answer);
    EXPECT_EQ(fake.Calls()[1].name, "SessionRecoveryVerify");
    EXPECT_EQ(Messages(), std::vector<std::string>{"会话恢复验证失败"});
    EXPECT_EQ(sent.size(), 2u);
    FA6F12Set = nullptr;
}

// ---- state switch -----------------------------------------------------------------------------

TEST_F(SecurityForms, StateSwitchStopsAtItsFailuresAndAtAuthenticationOnly) {
    std::unique_ptr<TFA6F19Set> form(new TFA6F19Set);
    FA6F19Set = form.get();
    EXPECT_EQ(form->Text("Edit5"), "0102030405060708");

    // Internal authentication fails: the reader is closed, the message shown, nothing sent.
    fake.SetResult("InternalAuth", 3);
    Press(*form, "btnOK");
    // The reader is closed on the failing path too, and neither of the later steps is called.
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"MS_OpenPort", "InternalAuth", "MS_ClosePort"}));
    EXPECT_EQ(Messages(), std::vector<std::string>{"内部认证失败!"});
    EXPECT_TRUE(sent.empty());

    // "只内外部认证": the F18 answer fills Edit4 and nothing follows.
    fake.Reset();
    SetControl(*form, "CheckBox1", true);
    Answer(18, Seq(16, 0x40));
    // The box shows the answer in reversed byte order, as the certificate step would hand it to
    // the library. With the box ticked that step is not taken, so no library call follows.
    EXPECT_EQ(form->Text("Edit4"), HexOf(Reversed(Seq(16, 0x40))));
    EXPECT_TRUE(fake.Calls().empty());
    EXPECT_TRUE(sent.empty());
}

TEST_F(SecurityForms, ShortLibraryOutputsGiveTheErrorLineAndNoFrame) {
    std::unique_ptr<TFA6F19Set> f19(new TFA6F19Set);
    std::unique_ptr<TFA6F20Set> f20(new TFA6F20Set);
    std::unique_ptr<TFA6F21Set> f21(new TFA6F21Set);
    std::unique_ptr<TFA6F13Set> f13(new TFA6F13Set);
    // One ticked key needs 1 + 32 = 33 bytes of output, so the 32 of its case below are one short.
    SetControl(*f13, "CheckBox2", true);
    struct Case {
        const char* function;
        size_t bytes;
        std::function<void()> run;
        const char* line;
    };
    // Each output is exactly one byte shorter than its step needs, for example 15 for 16 or 19 for
    // 20. The external authentication and the state change are called directly, since the form
    // would otherwise wait for the F17 and F18 answers first.
    const Case cases[] = {
        {"InternalAuth", 15, [&] { Press(*f19, "btnOK"); }, "----------InternalAuth error0"},
        {"ExternalAuth", 15, [&] { f19->SendExternalAuth(); }, "----------ExternalAuth error0"},
        {"CertificateStateChange", 19, [&] { f19->SendStateChange(); }, "----------CertificateStateChange error0"},
        {"SetOfflineCounter", 19, [&] { Press(*f20, "btnOK"); }, "----------SetOfflineCounter error0"},
        {"ChangeDataAuthorize", 3, [&] { Press(*f21, "btnOK"); }, "----------ChangeDataAuthorize error0"},
        {"SymmetricKeyUpdate", 32, [&] { Press(*f13, "btnOK"); }, "----------SymmetricKeyUpdate error0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        fake.Reset();
        down.clear();
        fake.SetOutput(c.function, 0, HexOf(Seq(c.bytes)));
        c.run();
        EXPECT_TRUE(DownHas(c.line));
        EXPECT_TRUE(sent.empty());
    }

    // A random number other than 56 hex digits goes nowhere, refused naming the field.
    const std::string digits(56, '1');
    for (const auto& [text, refusal] :
         {std::pair{std::string(54, '1'), "随机数：'" + std::string(54, '1') + "' 不是56位十六进制数的随机数"},
          std::pair{digits + "\r\n", std::string("随机数：第57个字符是回车符")}}) {
        fake.Reset();
        prompt.calls.clear();
        SetControl(*f21, "edtZZRandomNum", QString::fromStdString(text));
        Press(*f21, "btnOK");
        EXPECT_TRUE(fake.Calls().empty());
        EXPECT_EQ(prompt.onlyText(), refusal);
        EXPECT_TRUE(sent.empty());
    }
}

TEST_F(SecurityForms, OffCounterAndReencryptionBuildTheirBlocks) {
    EsamCounter = {0x10, 0x00, 0x00, 0x00};
    std::unique_ptr<TFA6F20Set> f20(new TFA6F20Set);
    // The counter is kept low byte first and shown high byte first, so 10 00 00 00 reads 00000010.
    EXPECT_EQ(f20->Text("edtZZRandomNum"), "00000010");
    // A short entry is filled with zeros on the left to eight digits, as the library call below
    // shows.
    SetControl(*f20, "edtZZRandomNum", "1F");
    // Longer than needed: only the first 20 of the 24 bytes go into the frame, reversed as one
    // block.
    fake.SetOutput("SetOfflineCounter", 0, HexOf(Seq(24)));
    Press(*f20, "btnOK");
    EXPECT_EQ(fake.Calls()[1].Text(), "SetOfflineCounter(00, 0102030405060708, 0000001F)");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Fn, 20);
    EXPECT_EQ(sent[0].Data, Reversed(Seq(20)));

    // A reader that does not open: nothing, silently.
    fake.Reset();
    fake.SetResult("MS_OpenPort", 2);
    Press(*f20, "btnOK");
    // The reader is closed even after a failed opening, and the function itself is not reached.
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"MS_OpenPort", "MS_ClosePort"}));

    std::unique_ptr<TFA6F21Set> f21(new TFA6F21Set);
    EXPECT_EQ(f21->Text("edtZZRandomNum").size(), 56u);
    const std::vector<uint8_t> random = Seq(28, 0x40);
    SetControl(*f21, "edtZZRandomNum", QString::fromStdString(HexOf(random)));
    fake.Reset();
    // Five bytes, of which the frame takes the first four; the log line still reports all five.
    fake.SetOutput("ChangeDataAuthorize", 0, "AABBCCDDEE");
    Press(*f21, "btnOK");
    EXPECT_TRUE(DownHas("----------ChangeDataAuthorize len=5"));
    std::vector<uint8_t> block = random;
    for (uint8_t b : {0xAA, 0xBB, 0xCC, 0xDD}) block.push_back(b);
    // The second frame overall: the press with the failed reader added none.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].Fn, 21);
    // Random number and authorisation are joined first and then reversed as one block of 28 + 4 =
    // 32 bytes, so the frame starts with DD CC BB AA and goes on with the last byte of the random
    // number, 5BH.
    EXPECT_EQ(sent[1].Data, Reversed(block));
}

// ---- the sequence's terminal ------------------------------------------------------------------

// Every sequence started for terminal 1, the selection then moved to terminal 2, which answers
// the same Fn first: its answer calls no library and sends nothing; terminal 1's answer then
// takes the step, and the step goes to terminal 1.
TEST_F(SecurityForms, OnlyTheAnswerOfTheSequencesTerminalDrivesIt) {
    std::vector<std::unique_ptr<QDialog>> forms;
    // Creates the form class that the global pointer points to and registers the new form there,
    // where the answer handlers look for it. The list owns the form until the end of the case.
    auto open = [&forms](auto& var) -> QDialog& {
        auto* form = new std::remove_pointer_t<decltype(var.data())>;
        forms.emplace_back(form);
        var = form;
        return *form;
    };
    auto f7 = [](uint8_t type) {
        std::vector<uint8_t> a = Seq(17, 0x10);
        a[0] = type;
        return a;
    };
    auto withFirst = [](std::vector<uint8_t> a, uint8_t first) {
        a[0] = first;
        return a;
    };
    // The information of a chip whose serial starts with first.
    auto f11 = [](uint8_t first) {
        // The serial alone is filled in. f11(1) gives 1 to 8, which the libraries receive as
        // 0807060504030201, so a call with that text can only stem from terminal 1's answer.
        std::vector<uint8_t> a(37, 0);
        for (size_t i = 0; i < 8; ++i) a[i] = static_cast<uint8_t>(first + i);
        return a;
    };
    const std::vector<uint8_t> f12 = withFirst(std::vector<uint8_t>(120, 0), 118);  // a new session
    struct Case {
        const char* name;
        // Brings the sequence to the point where the answer under test is the next one it waits
        // for, including the earlier answers where it needs them.
        std::function<void()> start;
        int fn;
        std::vector<uint8_t> answer;
        std::string call;  // the start of the library call the answer drives
        uint16_t step;     // the Fn it sends, 0 for none
    };
    const Case cases[] = {
        {"主控公钥更新", [&] { Press(open(FA6F8N1Set), "btnUpdate"); }, 7, f7(1), "UpdateMainPublicKey(", 8},
        {"主站公钥远程更新", [&] { Press(open(FA6F8N3Set), "btnUpdate"); }, 7, f7(3), "UpdateMainStationPublicKeyXC(", 8},
        {"终端对称密钥更新", [&] { Press(open(FA6F8N8Set), "btnUpdate"); }, 7, f7(8), "UpdateSM1Key(", 8},
        {"非对称密钥注册", [&] { Press(open(FA6F9Set), "btnRegister"); }, 7, f7(4), "TerminalRegister1(", 9},
        {"注册的公钥", [&] { Press(open(FA6F9Set), "btnRegister"); }, 9, withFirst(Seq(257), 3), "TerminalRegister2(", 0},
        {"非对称密钥更新", [&] { Press(open(FA6F10Set), "btnUpdate"); }, 7, f7(6), "UpdateTerminalSecretKey1(", 10},
        {"更新的公钥", [&] { Press(open(FA6F10Set), "btnUpdate"); }, 10, withFirst(Seq(281), 5),
         "UpdateTerminalSecretKey2(", 0},
        {"CA证书更新", [&] { Press(open(FA6F16Set), "btnOK"); }, 15, Seq(80), "CACertificateUpdate(", 16},
        {"会话初始化", [&] { Press(open(FA6F12Set), "btnOK"); }, 11, f11(1), "SessionInitRec(0807060504030201", 12},
        // Terminal 2's F11 in between stores its chip; the session keeps terminal 1's.
        {"会话密钥协商",
         [&] {
             Press(open(FA6F12Set), "btnOK");
             Answer(11, f11(1));
             // Overwrites the stored chip serial between two steps of terminal 1's session. The
             // expected call still begins with terminal 1's serial, so the session must keep its
             // own copy.
             Answer(11, f11(0x11), nullptr, 2);
         },
         12, f12, "SessionKeyConsult(0807060504030201", 13},
        {"会话协商验证",
         [&] {
             Press(open(FA6F12Set), "btnOK");
             Answer(11, f11(1));
             Answer(12, f12);
         },
         13, Seq(20), "SessionConsultVerify(", 0},
        {"外部认证", [&] { Press(open(FA6F19Set), "btnOK"); }, 17, Seq(32), "ExternalAuth(", 18},
        {"证书状态切换",
         [&] {
             Press(open(FA6F19Set), "btnOK");
             Answer(17, Seq(32));
         },
         18, Seq(16), "CertificateStateChange(", 19},
        {"密码机会话", [&] { Press(open(FA6F12SetNEW), "btnOK"); }, 11, f11(1), "Terminal_Formal_SessionInitRec(", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.Reset();
        // Outputs of the length each step asks for, numbered by position. A short one would end
        // the step with an error and hide whether the right terminal drove it.
        for (const auto& [function, sizes] : std::vector<std::pair<const char*, std::vector<size_t>>>{
                 {"UpdateMainPublicKey", {144, 128}},      {"UpdateMainStationPublicKeyXC", {128, 144, 128}},
                 {"UpdateSM1Key", {128, 32, 128}},         {"TerminalRegister1", {128}},
                 {"TerminalRegister2", {135}},             {"UpdateTerminalSecretKey1", {128, 128}},
                 {"UpdateTerminalSecretKey2", {135}},      {"CACertificateUpdate", {4}},
                 {"SessionInitRec", {200}},                {"SessionKeyConsult", {181}},
                 {"InternalAuth", {16}},                   {"ExternalAuth", {16}},
                 {"CertificateStateChange", {20}},         {"Terminal_Formal_SessionInitRec", {100, 16}}})
            for (size_t i = 0; i < sizes.size(); ++i) fake.SetOutput(function, static_cast<int>(i), HexOf(Seq(sizes[i])));
        selected = Terminal(1);
        c.start();
        // The selection moves before any answer under test comes, so a step sent to the current
        // selection instead of the sequence's terminal would show up with A2 2.
        selected = Terminal(2);
        sent.clear();
        // Starting a sequence may call the libraries itself, as the internal authentication does,
        // so only calls beyond this count belong to the answers.
        const size_t before = fake.Calls().size();

        // The data is the same for both terminals; only the address in the frame head differs.
        Answer(c.fn, c.answer, nullptr, 2);
        EXPECT_EQ(fake.Calls().size(), before);
        EXPECT_TRUE(sent.empty());

        Answer(c.fn, c.answer, nullptr, 1);
        const auto calls = fake.CallTexts();
        // Looks only at the calls made since the count was taken and compares the start of the
        // text, since the later arguments do not matter here. The min keeps the range valid if
        // there are fewer calls than before.
        EXPECT_TRUE(std::any_of(calls.begin() + static_cast<std::ptrdiff_t>(std::min(before, calls.size())), calls.end(),
                                [&c](const std::string& t) { return t.rfind(c.call, 0) == 0; }));
        if (c.step == 0) {
            EXPECT_TRUE(sent.empty());
        } else {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].Fn, c.step);
            // Terminal 2 is selected at this moment, so the 1 can only come from the sequence
            // itself.
            EXPECT_EQ(sent[0].To, 1);
        }
        // Destroys the forms of this case before the next one opens its own.
        forms.clear();
    }
}

// ---- device commands --------------------------------------------------------------------------

TEST_F(SecurityForms, CipherMachineConnectReportsItsResult) {
    fake.SetResult("ConnectDevice", 3);
    DialogScript script;
    script.Then("TFUpdateFiles2", {{"edtServerIP", "127.0.0.1"}}, "btnUpdate");
    N14Click();
    // The script sets only the address; the other two arguments are what the form supplies by
    // itself. The result 3 ends up as the last digit of the message below.
    EXPECT_EQ(fake.CallTexts(), std::vector<std::string>{"ConnectDevice(127.0.0.1, 6666, 10)"});
    EXPECT_EQ(down, std::vector<std::string>{"打开设备1失败3"});
}

// ---- end to end -------------------------------------------------------------------------------

// The real main window on the front-end channel to a simulated terminal that answers F17 and
// F18, with the fake libraries: "019 状态切换(新376.1)" sends F17, F18 and F19 in turn, each to
// that terminal, though before each of its answers another terminal behind the processor beats
// (so the selection moves to it) and answers the same Fn.
class SecurityEndToEnd : public LoopbackConsoleTest {
protected:
    void SetUp() override {
        EsamChipSerial = {};  // no chip serial read from the terminal yet
        LoopbackConsoleTest::SetUp();
    }
    // The fake libraries are set up for the folder of the main window's environment, not for a
    // folder of this class.
    void Configure(IniFile&) override { fake.UseFor(env.dir.path().toStdString()); }
    FakeSecLib fake;
};

TEST_F(SecurityEndToEnd, StateSwitchFromTheMenuSendsF17F18AndF19ToItsTerminalAlone) {
    EXPECT_FALSE(FA6F12SetNEW.isNull());  // the start-up instance

    const std::vector<uint8_t> r4 = Seq(16, 0x10), r5 = Seq(16, 0x20), r6 = Seq(16, 0x30);
    // The F17 answer is two random numbers of 16 bytes in a row; the external authentication needs
    // both.
    std::vector<uint8_t> f17 = r4;
    f17.insert(f17.end(), r5.begin(), r5.end());
    sim.Canned[{0x06, 17}] = f17;
    sim.Canned[{0x06, 18}] = r6;
    fake.SetOutput("InternalAuth", 0, HexOf(Seq(16, 0x50)));
    fake.SetOutput("ExternalAuth", 0, HexOf(Seq(16, 0x60)));
    fake.SetOutput("CertificateStateChange", 0, HexOf(Seq(20, 0x70)));
    TerminalSim other;
    other.A2 = 2;
    uint8_t seq = 0;
    sim.OnFrame = [&](const TerminalSim::Frame& f) {
        // The other terminal interferes only with the two requests whose answers drive a next
        // step.
        if (f.Afn != 0x06 || (f.Fn != 17 && f.Fn != 18)) return;
        TerminalSim::Uplink answer;
        answer.Afn = 0x06;
        answer.Fn = f.Fn;
        // The false answers have the right lengths, 32 and 16 bytes, so only their sender can rule
        // them out. Their bytes start at A0H, and would be seen in the library arguments checked
        // below if one were used.
        answer.Data = Seq(f.Fn == 17 ? 32 : 16, 0xA0);
        sim.SendRaw(other.LinkBytes(3, ++seq));
        sim.SendRaw(other.Build(answer));
    };

    script.Then("TFA6F19Set", [&](QDialog& d) {
        SetControl(d, "cbType", 1);
        Press(d, "btnOK");
        // The frames run while the dialog is open, so it must stay open until F19 has reached the
        // simulator; closing it earlier would end the sequence.
        EXPECT_TRUE(TerminalSim::WaitFor([&] { return !sim.ReceivedOf(0x06, 19).empty(); }));
        d.reject();
    });
    // Returns only after the script has closed the dialog, so all three frames have arrived when
    // the checks below start.
    window->MenuItem(QStringLiteral("AFN6FN019"))->trigger();
    EXPECT_TRUE(FA6F19Set.isNull());

    // Exactly one of each: an accepted answer of the other terminal would have sent a step a
    // second time.
    ASSERT_EQ(sim.ReceivedOf(0x06, 17).size(), 1u);
    ASSERT_EQ(sim.ReceivedOf(0x06, 18).size(), 1u);
    ASSERT_EQ(sim.ReceivedOf(0x06, 19).size(), 1u);
    for (uint16_t fn : {17, 18, 19}) EXPECT_EQ(sim.ReceivedOf(0x06, fn)[0].A2, 1) << fn;
    // The beats of the other terminal have moved the selection away from terminal 1, so the A2 of
    // the frames above cannot come from the selection.
    EXPECT_EQ(window->TermList().SelectedItems().size(), 1u);
    EXPECT_FALSE(window->TermList().Selected(1));
    // The data units (the frames' 2-byte password follows them).
    auto unit = [&](uint16_t fn, size_t n) { return Slice(sim.ReceivedOf(0x06, fn)[0].Data, 0, n); };
    EXPECT_EQ(unit(17, 16), Reversed(Seq(16, 0x50)));
    EXPECT_EQ(unit(18, 16), Reversed(Seq(16, 0x60)));
    // The F19 data is 1 + 16 + 4 = 21 bytes: the chosen type, then the first 16 bytes of the
    // library output reversed, then its last 4, 80H to 83H, reversed by themselves.
    std::vector<uint8_t> f19 = {1};
    for (uint8_t b : Reversed(Seq(16, 0x70))) f19.push_back(b);
    for (uint8_t b : Reversed(Seq(4, 0x80))) f19.push_back(b);
    EXPECT_EQ(unit(19, 21), f19);
    const auto calls = fake.Calls();
    for (const char* step : {"ExternalAuth", "CertificateStateChange"})
        EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [step](const auto& c) { return c.name == step; }), 1) << step;
    const auto ext = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.name == "ExternalAuth"; });
    ASSERT_NE(ext, calls.end());
    // Both random numbers of the F17 answer reach the library, each reversed by itself and in the
    // order they were sent.
    EXPECT_EQ(ext->args, (std::vector<std::string>{"00", "0000000000000000", HexOf(Reversed(r4)), HexOf(Reversed(r5))}));
    const auto sw = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.name == "CertificateStateChange"; });
    ASSERT_NE(sw, calls.end());
    // The second argument is the type chosen in the dialog, the last one the F18 answer reversed.
    EXPECT_EQ(sw->args, (std::vector<std::string>{"00", "01", "0000000000000000", HexOf(Reversed(r6))}));

    // "005 读取终端随机数": the request, with the MAC release disarmed for its answer.
    window->MenuItem(QStringLiteral("AFN6FN005"))->trigger();
    EXPECT_EQ(window->ReplyDispatch().Core.FMacArmed, 0);
    EXPECT_TRUE(TerminalSim::WaitFor([&] { return sim.ReceivedOf(0x06, 5).size() == 1; }));
}

}  // namespace
