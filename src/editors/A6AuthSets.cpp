/*
 * Lets the operator authenticate against a terminal's security chip, switch its certificate state,
 * set its offline counter, authorise re-encryption and set up sessions. A confirm button starts a
 * sequence and sends its first frame; in the procedures of several steps the answer handlers then
 * write the reply into the form's edits and call the next step, which reads those edits back as
 * input for the station library. The edits therefore carry data between steps, while the chip
 * serial is kept in a member where later steps need it. Library output is text: it is turned into
 * bytes, checked for length and byte-reversed, and a step that fails on the way sends nothing.
 */
#include "editors/A6AuthSets.h"

#include "PubDef/AFN06/TAFN6_Basic_Class.h"
#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/Receive/ReplyDispatcher.h"
#include "PubDef/Share/PubShare.h"
#include "console/Config.h"
#include "console/SecPolicy.h"
#include "editors/EditorBase.h"
#include "platform/TypedFields.h"

// A QPointer turns null by itself when its form is destroyed, so code that reaches a form through
// these variables has to test for null first.
QPointer<TFA6F19Set> FA6F19Set;
QPointer<TFA6F20Set> FA6F20Set;
QPointer<TFA6F21Set> FA6F21Set;
QPointer<TFA6F12Set> FA6F12Set;
QPointer<TFA6F12SetNEW> FA6F12SetNEW;

namespace {
// The text of 16 zero bytes, two digits each, for the master random number edits of the state
// switch and session forms.
const QString kZero32 = QString(32, QLatin1Char('0'));

// The first count bytes of an output, reversed.
std::vector<uint8_t> ReversedHead(const std::vector<uint8_t>& b, size_t from, size_t count) {
    // The range starts at from, not at the head, and is not checked here: from + count must not
    // exceed b.size(), which is why the callers ask NeedBytes for the full length first. With from
    // 16 and count 4 the result is bytes 19, 18, 17, 16.
    std::vector<uint8_t> out(b.begin() + static_cast<std::ptrdiff_t>(from),
                             b.begin() + static_cast<std::ptrdiff_t>(from + count));
    ReverseBytes(out);
    return out;
}

std::string Len(size_t n) { return IntToStr(static_cast<int64_t>(n)); }
}  // namespace

// ---- state switch -----------------------------------------------------------------------------

TFA6F19Set::TFA6F19Set(QWidget* owner) : TA6Form(owner, "TFA6F19Set", QStringLiteral("状态切换")) {
    Build({Ctl::Combo("ComboBox1", QStringLiteral("密钥状态"), {QStringLiteral("00-第一套密钥"), QStringLiteral("01-第二套密钥")}),
           Ctl::Combo("cbType", QStringLiteral("切换类型"),
                      {QStringLiteral("00-从测试证书切换到正式证书"), QStringLiteral("01-从正式证书切换到测试证书")}),
           Ctl::Edit("Edit5", QStringLiteral("ESAM序列号")), Ctl::Edit("edtZZRandomNum", QStringLiteral("主站随机数"), kZero32),
           Ctl::Button("btnRandom", QStringLiteral("生成随机数")), Ctl::Edit("Edit1", QStringLiteral("随机数R4密文")),
           Ctl::Edit("Edit2", QStringLiteral("随机数R5")), Ctl::Edit("Edit4", QStringLiteral("随机数R6")),
           Ctl::Check("CheckBox1", QStringLiteral("只内外部认证")), Ctl::Button("btnOK", QStringLiteral("确认"))});
    // This edit only shows the serial. The steps below pass serial_ to the library, so typing here
    // does not change what they use.
    SetText("Edit5", A6::EsamSerial());
    RandomButton("btnRandom", "edtZZRandomNum", 32, 32);
    OnClick("btnOK", [this] { btnOKClick(); });
}

void TFA6F19Set::btnOKClick() {
    StartSequence();
    // The sequence works with the chip serial of its start, whatever F11 answer comes later.
    serial_ = A6::EsamSerial();
    std::string out;
    int r = 0;
    // The result leaves the lambda through r, so it is judged only after StationStep has finished
    // with the call.
    A6::StationStep({.FailOnOne = false}, [&] { r = EditorHost().StationSec().InternalAuth(out); });
    if (r != SecLibs::kStationSecOk) return A6::Message("内部认证失败!");
    auto bytes = A6::NeedBytes("InternalAuth", r, out, 16);
    if (!bytes) return;
    auto unit = TAFN6_F17_Class::Create<TAFN6_F17_Class>();
    // The reversed bytes are a temporary that lives until the end of this statement, so the
    // pointer must not be used in a later one.
    unit->Req.SetBytes("R4", ReversedHead(*bytes, 0, 16).data(), 16);
    Send(17, [&unit](TMemoryStream& s) { unit->WriteToStream(s); });
}

// Needs the F17 answer in Edit1 and Edit2 before it is called, as both are input to ExternalAuth
// beside the key state and the serial of the start. If the call fails or gives too few bytes, F18
// is not sent and the sequence stops here.
void TFA6F19Set::SendExternalAuth() {
    A6::StationStep({.LogOpen = true}, [&] {
        std::string out;
        const int r = EditorHost().StationSec().ExternalAuth(A6::TwoDigits(Index("ComboBox1")), serial_,
                                                             Text("Edit1"), Text("Edit2"), out);
        if (r != SecLibs::kStationSecOk) return A6::Down(SecLibs::ErrorLine("ExternalAuth", r));
        auto bytes = A6::NeedBytes("ExternalAuth", r, out, 16);
        if (!bytes) return;
        auto unit = TAFN6_F18_Class::Create<TAFN6_F18_Class>();
        unit->Rec.SetBytes("R6", ReversedHead(*bytes, 0, 16).data(), 16);
        Send(18, [&unit](TMemoryStream& s) { unit->WriteToStream(s); });
    });
}

// Takes Edit4, which must hold the random number of the F18 answer by now. The 20 bytes asked of
// the library are two fields, 16 bytes and then 4.
void TFA6F19Set::SendStateChange() {
    A6::StationStep({.LogOpen = true}, [&] {
        std::string out;
        const int r = EditorHost().StationSec().CertificateStateChange(
            A6::TwoDigits(Index("ComboBox1")), A6::TwoDigits(Index("cbType")), serial_, Text("Edit4"), out);
        if (r != SecLibs::kStationSecOk) return A6::Down(SecLibs::ErrorLine("CertificateStateChange", r));
        auto bytes = A6::NeedBytes("CertificateStateChange", r, out, 20);
        if (!bytes) return;
        A6::Down("----------CertificateStateChange re=" + Len(bytes->size()));
        std::vector<uint8_t> data = {static_cast<uint8_t>(Index("cbType"))};
        // The two fields are reversed one by one, so each keeps its place; reversing all 20 bytes
        // at once would put the short one first. For switch type 1 the data unit is 01, then bytes
        // 15 down to 0, then 19 down to 16, 21 bytes in all.
        for (uint8_t b : ReversedHead(*bytes, 0, 16)) data.push_back(b);
        for (uint8_t b : ReversedHead(*bytes, 16, 4)) data.push_back(b);
        SendBytes(19, data);
    });
}

// ---- offline counter --------------------------------------------------------------------------

TFA6F20Set::TFA6F20Set(QWidget* owner) : TA6Form(owner, "TFA6F20Set", QStringLiteral("置离线计数器")) {
    Build({Ctl::Combo("cbType", QStringLiteral("密钥状态"), {QStringLiteral("00:第一套密钥"), QStringLiteral("01:第二套密钥")}),
           Ctl::Edit("Edit1", QStringLiteral("ESAM序列号")), Ctl::Edit("edtZZRandomNum", QStringLiteral("离线计数器数量")),
           Ctl::Button("btnOK", QStringLiteral("确认"))});
    SetText("Edit1", A6::EsamSerial());
    // EsamCounter holds the lowest byte first: 01 02 00 00 becomes 0x00000201 and is shown as
    // "00000201". The casts come before the shifts so that the top byte is not shifted into the
    // sign bit of an int.
    const uint32_t counter = static_cast<uint32_t>(EsamCounter[0]) | (static_cast<uint32_t>(EsamCounter[1]) << 8) |
                             (static_cast<uint32_t>(EsamCounter[2]) << 16) | (static_cast<uint32_t>(EsamCounter[3]) << 24);
    SetText("edtZZRandomNum", IntToHex(counter, 8));
    OnClick("btnOK", [this] { btnOKClick(); });
}

void TFA6F20Set::btnOKClick() {
    StartSequence();
    // Leading zeros typed or not make no difference: "1F" goes to the library as "0000001F".
    const std::string counter = PadLeftZero(Text("edtZZRandomNum"), 8);
    A6::StationStep({.FailOnOne = false, .FailOnAny = true}, [&] {
        std::string out;
        const int r = EditorHost().StationSec().SetOfflineCounter(A6::TwoDigits(Index("cbType")), A6::EsamSerial(),
                                                                  counter, out);
        if (r != SecLibs::kStationSecOk) return A6::Down(SecLibs::ErrorLine("SetOfflineCounter", r));
        auto bytes = A6::NeedBytes("SetOfflineCounter", r, out, 20);
        // Unlike the 16 and 4 bytes of the state switch, these 20 bytes are reversed as a single
        // block.
        if (bytes) SendBytes(20, ReversedHead(*bytes, 0, 20));
    });
}

// ---- re-encryption authorisation --------------------------------------------------------------

TFA6F21Set::TFA6F21Set(QWidget* owner) : TA6Form(owner, "TFA6F21Set", QStringLiteral("转加密授权")) {
    Build({Ctl::Edit("edtZZRandomNum", QStringLiteral("随机数")), Ctl::Button("btnRandom", QStringLiteral("生成随机数")),
           Ctl::Button("btnOK", QStringLiteral("确认"))});
    SetText("edtZZRandomNum", A6::RandomDigits(64, 56));
    RandomButton("btnRandom", "edtZZRandomNum", 64, 56);
    OnClick("btnOK", [this] { btnOKClick(); });
}

void TFA6F21Set::btnOKClick() {
    const std::string random = Text("edtZZRandomNum");
    // The random number is 28 bytes exactly: a shorter or longer text goes nowhere, nor one with a
    // line end pasted into it, refused naming the field.
    NamedField(EditLabel(*this, "edtZZRandomNum"), [&] {
        RefuseControlChars(random);
        if (random.size() != 56) throw ConversionError("'" + random + "' 不是56位十六进制数的随机数");
    });
    // Started only after the check above, so a refused random number begins no sequence.
    StartSequence();
    const std::vector<uint8_t> randomBytes = HexToBytes(random, 28);
    std::string out;
    int r = 0;
    A6::StationStep({.FailOnOne = false}, [&] { r = EditorHost().StationSec().ChangeDataAuthorize(random, out); });
    if (r != SecLibs::kStationSecOk) return A6::Down(SecLibs::ErrorLine("ChangeDataAuthorize", r));
    const std::optional<std::vector<uint8_t>> bytes = A6::OutBytes(out);
    // Logged before the length is tested, so unusable output leaves a trace too; text that does
    // not convert to bytes counts as 0.
    A6::Down("----------ChangeDataAuthorize len=" + Len(bytes ? bytes->size() : 0));
    if (!bytes || bytes->size() < 4) return A6::Down(SecLibs::ErrorLine("ChangeDataAuthorize", r));
    std::vector<uint8_t> block = randomBytes;
    // Only the first four output bytes are used. With the 28 random bytes they make a block of 32,
    // and since the whole block is then reversed, those four lead the data unit, last byte first,
    // followed by the random number from its end to its start.
    block.insert(block.end(), bytes->begin(), bytes->begin() + 4);
    ReverseBytes(block);
    SendBytes(21, block);
}

// ---- sessions ---------------------------------------------------------------------------------

TA6SessionForm::TA6SessionForm(QWidget* owner, const char* className)
    : TA6Form(owner, className, QStringLiteral("会话初始化/恢复")) {
    Build({Ctl::Combo("ComboBox1", QStringLiteral("证书类型"), {QStringLiteral("00:测试证书"), QStringLiteral("01:正式证书")}),
           Ctl::Combo("cbType", QStringLiteral("会话类型"), {QStringLiteral("0:协商新的会话"), QStringLiteral("1:恢复上一个会话")}),
           Ctl::Edit("edtZZRandomNum", QStringLiteral("主站随机数"), kZero32),
           Ctl::Button("btnRandom", QStringLiteral("生成随机数")), Ctl::Edit("edtSignData", QStringLiteral("数据")),
           Ctl::Button("btnOK", QStringLiteral("确认"))});
    RandomButton("btnRandom", "edtZZRandomNum", 32, 32);
    OnClick("btnOK", [this] { btnOKClick(); });
}

// Nothing is computed yet, because SessionInitRec and its cipher machine counterpart need the chip
// serial that the F11 answer brings. Each derived form goes on from there in its own
// SendSessionInit.
void TA6SessionForm::btnOKClick() {
    StartSequence();
    Request(11);
}

TFA6F12Set::TFA6F12Set(QWidget* owner) : TA6SessionForm(owner, "TFA6F12Set") {
    // The F12 and F13 units hand their strings over as they are read, whichever terminal's
    // answer they are; the text goes into edtSignData when the answer is the sequence's own.
    Globals().A6SignData = [p = QPointer<TFA6F12Set>(this)](const std::string& hex) {
        if (p) p->answerText_ = hex;
    };
}

// Has to run before VerifyRecovery, SendKeyConsult or VerifyConsult, which take their input from
// edtSignData and not from answerText_.
void TFA6F12Set::TakeAnswerText() { SetText("edtSignData", answerText_); }

// The callback is a single global slot that each constructor of this class overwrites and each
// destructor empties. Two of these forms must therefore not overlap: the older one, on closing,
// would cut the newer one off from its answers.
TFA6F12Set::~TFA6F12Set() { Globals().A6SignData = nullptr; }

void TFA6F12Set::SendSessionInit() {
    // The chip serial of the terminal's own F11 answer, kept for the steps that follow.
    serial_ = A6::EsamSerial();
    const std::string random = Text("edtZZRandomNum");
    A6::Down("随机数:" + random);
    A6::Down("ESAM序列号:" + serial_);
    A6::StationStep({}, [&] {
        std::string out;
        const int r = EditorHost().StationSec().SessionInitRec(serial_, A6::TwoDigits(Index("ComboBox1")), "01",
                                                               A6::TwoDigits(Index("cbType")), random, out);
        if (r != SecLibs::kStationSecOk) return A6::Down(SecLibs::ErrorLine("SessionInitRec", r));
        // Shows the library's text for now; TakeAnswerText replaces it with the terminal's answer
        // before the next step reads the edit.
        SetText("edtSignData", out);
        A6::Down("len = " + Len(out.size()));
        auto bytes = A6::NeedBytes("SessionInitRec", r, out, 86);
        if (!bytes) return;
        // The order matters: the block is cut to what a 16-bit length can express, then reversed,
        // and the length is put in front last, so that it counts the bytes really sent and is not
        // caught by the reversal.
        bytes->resize(std::min<size_t>(bytes->size(), 0xFFFF));
        A6::ReverseF12Block(*bytes);
        SendBytes(12, A6::WithLength(*bytes));
    });
}

// Checks the terminal's answer against the serial kept by SendSessionInit. Here 0 is success and
// closes the form; any other result leaves it open.
void TFA6F12Set::VerifyRecovery() {
    int r = 0;
    A6::StationStep({.FailOnOne = false}, [&] {
        r = EditorHost().StationSec().SessionRecoveryVerify(serial_, Text("edtSignData"));
    });
    if (r != 0) return A6::Message("会话恢复验证失败");
    A6::Message("会话恢复验证成功!^_^");
    reject();
}

void TFA6F12Set::SendKeyConsult() {
    A6::StationStep({}, [&] {
        std::string out;
        const int r = EditorHost().StationSec().SessionKeyConsult(serial_, A6::TwoDigits(Index("ComboBox1")),
                                                                  Text("edtSignData"), out);
        if (r != SecLibs::kStationSecOk) return A6::Down("SessionKeyConsult error" + IntToStr(r));
        const std::optional<std::vector<uint8_t>> all = A6::OutBytes(out);
        // Text that does not convert and output under 181 bytes end the step alike. The line then
        // shows the success code, since the call itself went well and only its output cannot be
        // used.
        if (!all || all->size() < 181) return A6::Down("SessionKeyConsult error" + IntToStr(r));
        std::vector<uint8_t> bytes(all->begin(),
                                   all->begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(all->size(), 0xFFFF)));
        A6::ReverseF13Block(bytes);
        SendBytes(13, A6::WithLength(bytes));
    });
}

// The last step of a new session: it needs the F13 answer in edtSignData, and like VerifyRecovery
// it closes the form only on 0.
void TFA6F12Set::VerifyConsult() {
    int r = 0;
    A6::StationStep({.FailOnOne = false}, [&] { r = EditorHost().StationSec().SessionConsultVerify(Text("edtSignData")); });
    if (r != 0) return A6::Message("会话协商验证失败");
    A6::Message("会话协商验证成功!^_^");
    reject();
}

TFA6F12SetNEW::TFA6F12SetNEW(QWidget* owner) : TA6SessionForm(owner, "TFA6F12SetNEW") {}

void TFA6F12SetNEW::SendSessionInit(const TReplyEvent& f11) {
    // A started sequence takes its own terminal's answer only.
    if (!Target().Empty() && !OwnAnswer(f11)) return;
    ICipherBox& box = EditorHost().CipherBox();
    std::string r1;
    // The random number comes from the cipher machine here, so this variant does not read
    // edtZZRandomNum.
    box.Terminal_Formal_GetR1(r1);
    A6::Down("Terminal_Formal_GetR1 return out5[0] len =" + Len(r1.size()));
    A6::Down("out5[0]: " + r1);
    const std::string cert = A6::TwoDigits(Index("ComboBox1"));
    const std::string serial = A6::EsamSerial();
    const std::string session = A6::TwoDigits(Index("cbType"));
    A6::Down("p1: " + cert);
    A6::Down("p2: " + serial);
    A6::Down("p3: 01");
    A6::Down("p4: " + session);
    A6::Down("p5: " + r1);
    std::string out[4];
    const int r = box.Terminal_Formal_SessionInitRec(cert, serial, "01", session, r1, out[0], out[1], out[2], out[3]);
    // All four outputs are logged before the result is tested, so a failed call leaves them in the
    // pane as well.
    for (int i = 0; i < 4; ++i) {
        const std::string n = IntToStr(i + 1);
        A6::Down("Terminal_Formal_SessionInitRec return out" + n + "[0] len =" + Len(out[i].size()));
        A6::Down("out" + n + "[0]: " + out[i]);
    }
    if (r != SecLibs::kCipherBoxOk) return A6::Down(SecLibs::ErrorLine("Terminal_Formal_SessionInitRec", r));
    // The third output is logged but not sent: eight zero digits, four bytes, take its place
    // between the second and the fourth.
    const std::string text = out[0] + out[1] + "00000000" + out[3];
    SetText("edtSignData", text);
    A6::Down("Terminal_Formal_SessionInitRec return len1=" + Len(text.size()));
    A6::Down("----Terminal_Formal_SessionInitRec return text------" + text);
    const std::optional<std::vector<uint8_t>> bytes = A6::OutBytes(text);
    if (!bytes) return A6::Down(SecLibs::ErrorLine("Terminal_Formal_SessionInitRec", r));
    A6::Down("111111datalen = " + Len(bytes->size()));
    // These two bytes are added here, while the card reader form sends the library's output
    // without such a head. They count towards the minimum below: 84 bytes from the machine are
    // just enough, as 84 + 2 = 86.
    std::vector<uint8_t> block = {0x01, static_cast<uint8_t>(Index("cbType"))};
    block.insert(block.end(), bytes->begin(), bytes->end());
    A6::Down("22222datalen = " + Len(block.size()));
    // A block too long for the 16-bit length is refused here, where the card reader form cuts it.
    if (block.size() < 86 || block.size() > 0xFFFF)
        return A6::Down(SecLibs::ErrorLine("Terminal_Formal_SessionInitRec", r));
    A6::ReverseF12Block(block);
    if (!Target().Empty()) {
        SendBytes(12, A6::WithLength(block));
        return;
    }
    // Not started by the operator (the instance made at start-up): F12 answers the terminal
    // whose F11 answer it was computed from.
    const int addrType = EditorHost().Config ? EditorHost().Config->AddrType : 0;
    A6::SendTo(TFrameSender::Of(f11.Frame, f11.Socket, addrType), 12, A6::Bytes(A6::WithLength(block)));
}
