/*
 * Checks a public key and updates or registers a terminal's keys and certificates. Most forms work
 * in two rounds: the button sends a first request, F7 or for certificates F15, the answer handlers
 * fill the form's edits, and a Send method reads the edits back and builds the frame that changes
 * something. The public key check instead leaves its result in Buffer for the code that opened the
 * dialog, and the symmetric key update asks the station library and sends straight away. Where an
 * edit must hold a fixed number of bytes, a wrong one stops the step before anything is sent.
 */
#include "editors/A6KeySets.h"

#include <QCheckBox>
#include <QComboBox>
#include <set>

#include "PubDef/AFN06/TAFN6_Basic_Class.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Share/PubShare.h"
#include "console/Config.h"
#include "console/SecPolicy.h"
#include "editors/EditorBase.h"
#include "platform/TypedFields.h"

QPointer<TFPubKeyCheck> FPubKeyCheck;
QPointer<TFA6F8N1Set> FA6F8N1Set;
QPointer<TFA6F8N2Set> FA6F8N2Set;
QPointer<TFA6F8N3Set> FA6F8N3Set;
QPointer<TFA6F8N8Set> FA6F8N8Set;
QPointer<TFA6F9Set> FA6F9Set;
QPointer<TFA6F10Set> FA6F10Set;
// Despite its name this is the form whose button sends F14.
QPointer<TFA6F13Set> FA6F13Set;
QPointer<TFA6F16Set> FA6F16Set;

namespace {
// Eight zero bytes as text, half the length of the random number the session forms use.
const QString kZeroRandom = QStringLiteral("0000000000000000");

// The bytes of a box of count bytes, read as every hex field is (TypedHex): every digit goes, or
// the box is refused naming it by its label ("签名数据：长度为129字节，应为128字节"), a digit past
// the count included, and the step sends nothing.
std::vector<uint8_t> Box(const TA6Form& f, const char* name, size_t count) {
    // The count is in bytes, so a box of 128 has to hold 256 digits.
    return NamedField(EditLabel(f, name), [&] { return TypedHex(f.Text(name), count); });
}

void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }

// F7 with the update type, to the form's terminal.
void SendF7(TA6Form& form, uint8_t type) {
    // The F8 forms pass 1, 2, 3 or 8, the registration form 4 or 5 and the asymmetric key update 6
    // or 7, so the type alone tells which procedure an F7 belongs to.
    auto unit = TAFN6_F7_Class::Create<TAFN6_F7_Class>();
    unit->Req.SetUint("RequestType", type);
    form.Send(7, [&unit](TMemoryStream& s) { unit->WriteToStream(s); });
}

// The master random number typed for a frame, its eight bytes: every digit goes, or it is refused
// naming the field before anything is asked or sent (a seventeenth digit was dropped).
std::vector<uint8_t> MasterRandom(const std::string& text) {
    return NamedField("主站随机数", [&] { return TypedHex(text, 8); });
}

// The random-number row of the master random number box.
std::vector<TControlDef> MasterRandomRow(const char* edit) {
    return {Ctl::Edit(edit, QStringLiteral("主站随机数"), kZeroRandom), Ctl::Button("btnRandom", QStringLiteral("生成随机数"))};
}
}  // namespace

// ---- F6 ---------------------------------------------------------------------------------------

TFPubKeyCheck::TFPubKeyCheck(QWidget* owner) : TA6Form(owner, "TFPubKeyCheck", QStringLiteral("公钥验证")) {
    std::vector<TControlDef> defs = {
        Ctl::Combo("cbPubKeyType", QStringLiteral("公钥类型"), {QStringLiteral("主控公钥验证"), QStringLiteral("主站公钥验证")})};
    for (auto& d : MasterRandomRow("edtRandomNum")) defs.push_back(d);
    defs.push_back(Ctl::Button("btnVerify", QStringLiteral("验证")));
    Build(defs);
    RandomButton("btnRandom", "edtRandomNum", 16, 16);
    OnClick("btnVerify", [this] { btnVerifyClick(); });
}

void TFPubKeyCheck::btnVerifyClick() {
    // An emptied box counts as the zero number, and the box is rewritten so that the operator sees
    // what is used.
    if (Text("edtRandomNum").empty()) SetText("edtRandomNum", kZeroRandom.toStdString());
    const std::string random = Text("edtRandomNum");
    const std::vector<uint8_t> bytes = MasterRandom(random);
    // Buffer is laid out as AFN6FN006Click reads it once the dialog is accepted: the random number
    // in bytes 0 to 7, the signature from byte 8 on.
    std::copy(bytes.begin(), bytes.end(), Buffer.begin());
    std::vector<uint8_t> out;
    // The first choice asks for 20 and the second for 21, while the frame built later carries 1 or
    // 2 for the same choices.
    const int r = EditorHost().GridSec().VerifyPublicKey(ESAMPort, 20 + Index("cbPubKeyType"), random, out);
    if (r == SecLibs::kGridSecOk) {
        // Cleared first so that nothing of an earlier try stays behind a short signature. An
        // output of 100 bytes fills bytes 8 to 107 and leaves zeros after them; one longer than
        // 128 is cut.
        std::fill(Buffer.begin() + 8, Buffer.end(), 0);
        std::copy_n(out.begin(), std::min<size_t>(out.size(), 128), Buffer.begin() + 8);
        // Accepting is what makes the opener send F6. After a failure the dialog stays open and
        // the operator can try again.
        accept();
    } else if (r == 100) {
        A6::Message("打开端口失败");
    } else if (r == 102) {
        A6::Message("签名失败");
    }
}

// ---- F7 and F8 --------------------------------------------------------------------------------

TFA6F8Set::TFA6F8Set(QWidget* owner, const char* className, const QString& caption, uint8_t type)
    : TA6Form(owner, className, caption), UpdateType(type) {
    // The controls depend on the type, and SendF8 asks for them by name. A box read there for some
    // type must therefore be created here for the same type.
    std::vector<TControlDef> defs;
    if (type != 3) defs.push_back(Ctl::Edit("edtModelIndex", QStringLiteral("模块序列号")));
    defs.push_back(Ctl::Edit("edtTRandomNum", QStringLiteral("终端随机数")));
    if (type == 3 || type == 8) defs.push_back(Ctl::Edit("edtPubKeyT", QStringLiteral("终端公钥")));
    if (type == 8) {
        defs.push_back(Ctl::Combo("cbType", QStringLiteral("更新类型"), {QStringLiteral("00"), QStringLiteral("01")}));
        QStringList keys;
        // The limit is hexadecimal: the lists run from "01" to "1E", 30 entries.
        for (int k = 1; k <= 0x1E; ++k) keys << QString::fromStdString(IntToHex(k, 2));
        for (const char* name : {"cbKey1", "cbKey2", "cbKey3", "cbKey4"})
            defs.push_back(Ctl::Combo(name, QStringLiteral("密钥编号"), keys));
    }
    if (type == 1 || type == 2) defs.push_back(Ctl::Edit("edtPubKey", QStringLiteral("主站公钥")));
    if (type == 3 || type == 8) defs.push_back(Ctl::Edit("edtSessionKey", QStringLiteral("会话密钥")));
    if (type == 3) defs.push_back(Ctl::Edit("edtPubKeyM", QStringLiteral("主站公钥密文")));
    if (type == 8) defs.push_back(Ctl::Edit("edtDownKey", QStringLiteral("下载密钥")));
    defs.push_back(Ctl::Edit("edtSignData", QStringLiteral("签名数据")));
    defs.push_back(Ctl::Button("btnUpdate", QStringLiteral("更新")));
    Build(defs);
    // Only a starting value that the operator can overwrite; without a configuration the edit is
    // left as built.
    if ((type == 3 || type == 8) && EditorHost().Config) SetText("edtPubKeyT", EditorHost().Config->PubKey1);
    OnClick("btnUpdate", [this] { btnUpdateClick(); });
}

// Only F7 goes out here. F8 needs the terminal's random number and a signature, so it has to wait
// for SendF8 after the answer.
void TFA6F8Set::btnUpdateClick() {
    StartSequence();
    SendF7(*this, UpdateType);
}

// Counts different key numbers, since the set keeps a repeated one once: 01, 01, 02, 03 gives 3,
// and SendF8 then wants 96 bytes in the download key box. It reads combos that only the type 8
// form has.
int TFA6F8Set::DownloadKeyCount() const {
    if (Text("cbType") == "01") return 0;
    std::set<std::string> keys;
    for (const char* name : {"cbKey1", "cbKey2", "cbKey3", "cbKey4"}) keys.insert(Text(name));
    return static_cast<int>(keys.size());
}

// Joins the boxes in a fixed order, key material first, then the terminal's random number and the
// signature. All boxes are read before the unit is created, so one of the wrong length ends the
// step with no frame begun.
void TFA6F8Set::SendF8() {
    std::vector<uint8_t> data;
    if (UpdateType == 1 || UpdateType == 2) {
        Append(data, Box(*this, "edtPubKey", 144));
    } else if (UpdateType == 3) {
        Append(data, Box(*this, "edtSessionKey", 128));
        Append(data, Box(*this, "edtPubKeyM", 144));
    } else {
        Append(data, Box(*this, "edtSessionKey", 128));
        // Without download keys ("01") the box is left out, whatever it shows.
        if (const int keys = DownloadKeyCount(); keys > 0)
            Append(data, Box(*this, "edtDownKey", 32 * static_cast<size_t>(keys)));
    }
    // These 136 bytes close every type. The total is 280 bytes for types 1 and 2, 408 for type 3,
    // and 264 plus 32 for each download key for type 8, so 392 with four keys.
    Append(data, Box(*this, "edtTRandomNum", 8));
    Append(data, Box(*this, "edtSignData", 128));
    auto unit = TAFN6_F8_Class::Create<TAFN6_F8_Class>();
    unit->Req.SetUint("Kind", UpdateType);
    unit->Req.SetUint("KeyLength", data.size());
    // KeyData is set one byte at a time by index, from 0 to KeyLength - 1, because its length
    // differs from type to type.
    for (size_t i = 0; i < data.size(); ++i) unit->Req.SetBytes("KeyData", &data[i], 1, i);
    Send(8, [&unit](TMemoryStream& s) { unit->WriteToStream(s); });
}

// The four forms differ only in this last number, which picks the controls, the type asked for in
// F7 and the kind sent in F8.
TFA6F8N1Set::TFA6F8N1Set(QWidget* owner) : TFA6F8Set(owner, "TFA6F8N1Set", QStringLiteral("主控公钥更新"), 1) {}
TFA6F8N2Set::TFA6F8N2Set(QWidget* owner) : TFA6F8Set(owner, "TFA6F8N2Set", QStringLiteral("主站公钥本地更新"), 2) {}
TFA6F8N3Set::TFA6F8N3Set(QWidget* owner) : TFA6F8Set(owner, "TFA6F8N3Set", QStringLiteral("主站公钥远程更新"), 3) {}
TFA6F8N8Set::TFA6F8N8Set(QWidget* owner) : TFA6F8Set(owner, "TFA6F8N8Set", QStringLiteral("终端对称密钥更新"), 8) {}

// ---- F9 ---------------------------------------------------------------------------------------

TFA6F9Set::TFA6F9Set(QWidget* owner) : TA6Form(owner, "TFA6F9Set", QStringLiteral("终端非对称密钥的注册")) {
    std::vector<TControlDef> defs = {Ctl::Combo(
        "cbType", QStringLiteral("密钥类型"), {QStringLiteral("3 终端非对称密钥对1注册"), QStringLiteral("4 终端非对称密钥对2注册")})};
    for (auto& d : MasterRandomRow("edtZZRandomNum")) defs.push_back(d);
    for (auto& d : {Ctl::Edit("edtTRandomNum", QStringLiteral("终端随机数")),
                    Ctl::Edit("edtSignData", QStringLiteral("签名数据")),
                    Ctl::Edit("edtPubKeyMi", QStringLiteral("终端公钥密文")),
                    Ctl::Edit("edtPubKey", QStringLiteral("终端公钥")), Ctl::Button("btnRegister", QStringLiteral("注册"))})
        defs.push_back(d);
    Build(defs);
    RandomButton("btnRandom", "edtZZRandomNum", 16, 16);
    OnClick("btnRegister", [this] { btnRegisterClick(); });
}

void TFA6F9Set::btnRegisterClick() {
    // The bytes are not kept: the call is made so that a bad number is refused before the sequence
    // starts. SendF9 reads the box again.
    MasterRandom(Text("edtZZRandomNum"));
    StartSequence();
    // Kept from the start, so that changing the combo while the answer is awaited does not change
    // the key named in F9. The F7 type is numbered differently: the first choice gives key kind 3
    // and type 4, the second 4 and 5.
    KeyKind = static_cast<uint8_t>(Index("cbType") + 3);
    SendF7(*this, static_cast<uint8_t>(Index("cbType") + 4));
}

// Expects the edits for the terminal's random number and the signature to be filled by the F7
// answer. Each box is checked as it is read, and a wrong one leaves by exception before Send, so a
// half-filled unit never goes out.
void TFA6F9Set::SendF9() {
    auto unit = TAFN6_F9_Class::Create<TAFN6_F9_Class>();
    unit->Req.SetUint("KeyType", KeyKind);
    unit->Req.SetBytes("MasterRandom", Box(*this, "edtZZRandomNum", 8).data(), 8);
    unit->Req.SetBytes("TermRandom", Box(*this, "edtTRandomNum", 8).data(), 8);
    unit->Req.SetBytes("Signature", Box(*this, "edtSignData", 128).data(), 128);
    Send(9, [&unit](TMemoryStream& s) { unit->WriteToStream(s); });
}

// ---- F10 --------------------------------------------------------------------------------------

TFA6F10Set::TFA6F10Set(QWidget* owner) : TA6Form(owner, "TFA6F10Set", QStringLiteral("终端非对称密钥更新")) {
    std::vector<TControlDef> defs = {Ctl::Combo(
        "cbType", QStringLiteral("密钥类型"), {QStringLiteral("5 终端非对称密钥对1更新"), QStringLiteral("6 终端非对称密钥对2更新")})};
    for (auto& d : MasterRandomRow("edtZZRandomNum")) defs.push_back(d);
    for (auto& d :
         {Ctl::Edit("edtTRandomNum", QStringLiteral("终端随机数")), Ctl::Edit("edtPubKey", QStringLiteral("终端当前公钥")),
          Ctl::Edit("edtSessionKey", QStringLiteral("会话密钥")), Ctl::Edit("edtSignData", QStringLiteral("签名数据")),
          Ctl::Edit("edtPubKeyMi", QStringLiteral("终端公钥密文")), Ctl::Edit("edtNewPubKey", QStringLiteral("终端新公钥")),
          Ctl::Button("btnUpdate", QStringLiteral("更新"))})
        defs.push_back(d);
    Build(defs);
    auto pubKey = [this](int index) {
        if (EditorHost().Config)
            SetText("edtPubKey", index == 1 ? EditorHost().Config->PubKey1 : EditorHost().Config->PubKey2);
    };
    // currentIndexChanged is emitted only when the index changes, so the key for the initial
    // choice has to be put in by hand.
    pubKey(0);
    connect(findChild<QComboBox*>(QStringLiteral("cbType")), &QComboBox::currentIndexChanged, this, pubKey);
    RandomButton("btnRandom", "edtZZRandomNum", 16, 16);
    OnClick("btnUpdate", [this] { btnUpdateClick(); });
}

void TFA6F10Set::btnUpdateClick() {
    MasterRandom(Text("edtZZRandomNum"));
    StartSequence();
    // The first choice gives key kind 5 and F7 type 6, the second 6 and 7. A 6 in KeyKind and a 6
    // in the F7 type thus belong to different choices and must not be mixed up.
    KeyKind = static_cast<uint8_t>(Index("cbType") + 5);
    SendF7(*this, static_cast<uint8_t>(Index("cbType") + 6));
}

// Like SendF9, but with the 128-byte session key in addition. The key kind is the one stored at
// the start, whatever the combo shows by now.
void TFA6F10Set::SendF10() {
    auto unit = TAFN6_F10_Class::Create<TAFN6_F10_Class>();
    unit->Req.SetUint("KeyType", KeyKind);
    unit->Req.SetBytes("SessionKey", Box(*this, "edtSessionKey", 128).data(), 128);
    unit->Req.SetBytes("MasterRandom", Box(*this, "edtZZRandomNum", 8).data(), 8);
    unit->Req.SetBytes("TermRandom", Box(*this, "edtTRandomNum", 8).data(), 8);
    unit->Req.SetBytes("Signature", Box(*this, "edtSignData", 128).data(), 128);
    Send(10, [&unit](TMemoryStream& s) { unit->WriteToStream(s); });
}

// ---- F14 --------------------------------------------------------------------------------------

namespace {
// The numbers of the key boxes: 01 to 04 and 0A to 33.
std::vector<int> KeyBoxNumbers() {
    // Numbers 05 to 09 have no box. The result is 4 + 42 = 46 numbers in rising order, and both
    // the layout and the key list sent follow that order.
    std::vector<int> n = {1, 2, 3, 4};
    for (int k = 0x0A; k <= 0x33; ++k) n.push_back(k);
    return n;
}
// The name carries the number in decimal, the caption in hexadecimal: the box labelled 0A is
// "CheckBox10".
std::string KeyBoxName(int k) { return "CheckBox" + IntToStr(k); }
}  // namespace

TFA6F13Set::TFA6F13Set(QWidget* owner) : TA6Form(owner, "TFA6F13Set", QStringLiteral("对称密钥更新")) {
    std::vector<TControlDef> defs = {
        Ctl::Combo("ComboBox1", QStringLiteral("密钥版本"), {QStringLiteral("00-第一套密钥"), QStringLiteral("01-第二套密钥")}),
        Ctl::Check("cbAll", QStringLiteral("全选")), Ctl::Group(QStringLiteral("密钥编号"), 8)};
    // The control definitions get plain pointers into these strings, so the list is static and
    // outlives the constructor. It is filled once and must not grow later, as that could move the
    // strings and leave the pointers dangling.
    static std::vector<std::string> names;
    if (names.empty())
        for (int k : KeyBoxNumbers()) names.push_back(KeyBoxName(k));
    const std::vector<int> numbers = KeyBoxNumbers();
    for (size_t i = 0; i < numbers.size(); ++i)
        defs.push_back(Ctl::Check(names[i].c_str(), QString::fromStdString(IntToHex(numbers[i], 2))));
    defs.push_back(Ctl::EndGroup());
    defs.push_back(Ctl::Button("btnOK", QStringLiteral("确认")));
    Build(defs);
    // Works in both directions: ticking sets every key box and unticking clears every one, so a
    // selection made by hand is lost either way.
    connect(findChild<QCheckBox*>(QStringLiteral("cbAll")), &QCheckBox::toggled, this, [this](bool on) {
        for (int k : KeyBoxNumbers()) SetChecked(KeyBoxName(k).c_str(), on);
    });
    OnClick("btnOK", [this] { btnOKClick(); });
}

// Two hexadecimal digits for each ticked box without separators: 01 and 0A give "010A". The caller
// relies on that fixed width to get the count from the length.
std::string TFA6F13Set::KeyNumbers() const {
    std::string keys;
    for (int k : KeyBoxNumbers())
        if (Checked(KeyBoxName(k).c_str())) keys += IntToHex(k, 2);
    return keys;
}

void TFA6F13Set::btnOKClick() {
    StartSequence();
    const std::string keys = KeyNumbers();
    const int count = static_cast<int>(keys.size() / 2);
    const std::string version = A6::TwoDigits(Index("ComboBox1"));
    A6::StationStep({}, [&] {
        A6::Down("pesamno" + version);
        std::string out;
        const int r = EditorHost().StationSec().SymmetricKeyUpdate(version, count, keys, A6::EsamSerial(), out);
        if (r != SecLibs::kStationSecOk) return A6::Down(SecLibs::ErrorLine("SymmetricKeyUpdate", r));
        // One leading byte and 32 for each key, so three keys need 97 bytes.
        auto bytes = A6::NeedBytes("SymmetricKeyUpdate", r, out, 1 + 32 * static_cast<size_t>(count));
        if (!bytes) return;
        A6::Down("----------SymmetricKeyUpdate re" + IntToStr(static_cast<int64_t>(bytes->size())));
        // Each 32-byte block is reversed within itself, which keeps the leading byte and the order
        // of the keys. The first key lies in bytes 1 to 32, the second in 33 to 64.
        for (int i = 0; i < count; ++i) ReverseBytes(bytes->data() + 1 + 32 * i, 32);
        std::vector<uint8_t> data = {static_cast<uint8_t>(Index("ComboBox1"))};
        Append(data, *bytes);
        SendBytes(14, data);
    });
}

// ---- F15, F16 ---------------------------------------------------------------------------------

TFA6F16Set::TFA6F16Set(QWidget* owner) : TA6Form(owner, "TFA6F16Set", QStringLiteral("CA证书更新")) {
    Build({Ctl::Combo("ComboBox1", QStringLiteral("证书状态"), {QStringLiteral("00-测试状态"), QStringLiteral("01-正式状态")}),
           Ctl::Combo("ComboBox2", QStringLiteral("证书类型"), {QStringLiteral("00-终端证书"), QStringLiteral("01-CRL证书")}),
           Ctl::Edit("Edit2", QStringLiteral("终端证书序列号")), Ctl::Edit("Edit3", QStringLiteral("终端公钥")),
           Ctl::Button("btnOK", QStringLiteral("确认"))});
    OnClick("btnOK", [this] { btnOKClick(); });
}

// F15 only asks for the current certificate data; SendF16 must wait for the answer, as it hands
// Edit2 and Edit3 to the library.
void TFA6F16Set::btnOKClick() {
    StartSequence();
    Request(15);
}

void TFA6F16Set::SendF16() {
    A6::StationStep({.LogOpen = true}, [&] {
        std::string out;
        const int r = EditorHost().StationSec().CACertificateUpdate(
            A6::TwoDigits(Index("ComboBox1")), A6::TwoDigits(Index("ComboBox2")), Text("Edit2"), Text("Edit3"), out);
        if (r != SecLibs::kStationSecOk) return A6::Down(SecLibs::ErrorLine("CACertificateUpdate", r));
        // A certificate has no fixed length to ask for, so only text that does not convert to
        // bytes is refused here.
        std::optional<std::vector<uint8_t>> bytes = A6::OutBytes(out);
        if (!bytes) return A6::Down(SecLibs::ErrorLine("CACertificateUpdate", r));
        bytes->resize(std::min<size_t>(bytes->size(), 0xFFFF));  // the count is 16 bits
        // Reversed after the cut, so that an overlong certificate loses its tail and not its
        // start, and before the length is added, which keeps the length out of the reversal.
        ReverseBytes(*bytes);
        SendBytes(16, A6::WithLength(*bytes));
    });
}
