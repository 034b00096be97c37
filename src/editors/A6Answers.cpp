/*
 * Carries the AFN 06H key and certificate exchanges forward by turning an answer of the terminal
 * into the next step. A handler tests the length and that the answer belongs to its open form,
 * copies the answer's fields into the form as hex text, and then has the form send or verify the
 * next part, in several cases after a GridSec call. The form's text boxes hold the state between
 * the steps; the chip data from F11 goes into shared Esam variables instead. SubscribeA6Answers
 * ties the handlers to their Fn.
 */
#include "editors/A6Answers.h"

#include <map>

#include "PubDef/AFN06/TAFN6_Basic_Class.h"
#include "PubDef/Share/PubShare.h"
#include "console/Config.h"
#include "console/ReplyDispatch.h"
#include "editors/A6AuthSets.h"
#include "editors/A6KeySets.h"
#include "editors/EditorBase.h"
#include "platform/Guarded.h"
#include "platform/IniFile.h"

namespace {

// The messages of GridSec results other than 1, by code; a code outside the table shows nothing.
using TCodes = std::map<int, const char*>;
// The tables are separate because a code's meaning depends on the call: 102 is a failed signature
// here but a failed encryption in the next table. Pass GridOk the table that belongs to the call.
const TCodes kKeyUpdateCodes = {{100, "打开端口失败"}, {101, "主站取随机数失败"}, {102, "签名失败"}};
const TCodes kSecretKey1Codes = {
    {100, "打开端口失败"}, {101, "主站产生会话密钥失败"}, {102, "加密失败"}, {103, "主站取随机数失败"}, {104, "签名失败"}};
const TCodes kRegister2Codes = {{100, "打开端口失败"}, {101, "解密失败"}, {102, "签名失败"}};
const TCodes kSecretKey2Codes = {{100, "打开端口失败"}, {101, "签名验证失败"}, {102, "解密失败"}, {103, "验证随机数失败"}};

// True on success; otherwise the code's message, if it has one.
bool GridOk(int result, const TCodes& codes) {
    // Callers return on false, so a failed step ends the sequence before anything more is sent,
    // even when the code has no message.
    if (result == SecLibs::kGridSecOk) return true;
    auto it = codes.find(result);
    if (it != codes.end()) A6::Message(it->second);
    return false;
}

// Hex text of bytes [from, from + count) of the answer.
std::string Hex(const TReplyEvent& e, size_t from, size_t count) { return BytesToHex(e.Bytes() + from, count); }

// Counts from the first data byte, type byte included. Hex does no bounds test of its own, so this
// must come before it.
bool Has(const TReplyEvent& e, size_t bytes) { return e.Bytes() != nullptr && e.DataLen >= bytes; }

// The terminal public key of a registration or update: the frame settings and Config.INI.
void StorePubKey(int which, const std::string& key) {
    // Any other number stores nothing; the F9 and F10 handlers pass 0 for a kind they do not know.
    // The running settings are updated as well as the INI file, so the new key counts without a
    // restart.
    if (which != 1 && which != 2) return;
    if (EditorHost().Config) (which == 1 ? EditorHost().Config->PubKey1 : EditorHost().Config->PubKey2) = key;
    IniFile(ConfigFileName()).WriteString("TerminalRegister", which == 1 ? "pubkey1" : "pubkey2", key);
}

// Longer results are cut to this length; substr leaves a shorter one as it is.
const size_t kPubKeyChars = 270;

}  // namespace

void HandleA6F7Answer(const TReplyEvent& e) {
    // The type byte has to be read before the required length is known, hence two length tests.
    if (!Has(e, 1)) return;
    const int type = e.Bytes()[0];
    IGridSec& grid = EditorHost().GridSec();
    // Types 1, 2 and 8 need the module serial (bytes 9-16), the others the random number alone.
    const bool serial = type == 1 || type == 2 || type == 8;
    // The type byte and eight random bytes make 9; the eight bytes of the serial bring it to 17.
    if (!Has(e, serial ? 17 : 9)) return;
    const std::string random = Hex(e, 1, 8);
    // Each type drives its form's sequence, and only with the answer of its terminal.
    const auto drives = [&e](const TA6Form* form) { return form && form->OwnAnswer(e); };
    if (type == 1 || type == 2) {
        // The cast gives both branches of the conditional a common type, so one sequence serves
        // the two forms and only the GridSec call differs.
        TFA6F8Set* form = type == 1 ? static_cast<TFA6F8Set*>(FA6F8N1Set.data()) : FA6F8N2Set.data();
        if (!drives(form)) return;
        form->SetText("edtModelIndex", Hex(e, 9, 8));
        form->SetText("edtTRandomNum", random);
        std::string pubKey, sign;
        const int r = type == 1 ? grid.UpdateMainPublicKey(ESAMPort, form->Text("edtModelIndex"),
                                                           form->Text("edtTRandomNum"), pubKey, sign)
                                : grid.UpdateMainStationPublicKey(ESAMPort, form->Text("edtModelIndex"),
                                                                  form->Text("edtTRandomNum"), pubKey, sign);
        // On failure the serial and random number stay visible in the form, but no F8 goes out.
        // The types below follow the same pattern.
        if (!GridOk(r, kKeyUpdateCodes)) return;
        form->SetText("edtPubKey", pubKey);
        form->SetText("edtSignData", sign);
        form->SendF8();
    } else if (type == 3) {
        // Here the terminal's public key is taken from the form, and the call returns a session
        // key in addition to the station's key and the signature.
        TFA6F8N3Set* form = FA6F8N3Set.data();
        if (!drives(form)) return;
        form->SetText("edtTRandomNum", random);
        std::string session, pubKeyM, sign;
        if (!GridOk(grid.UpdateMainStationPublicKeyXC(ESAMPort, form->Text("edtPubKeyT"), form->Text("edtTRandomNum"),
                                                      session, pubKeyM, sign),
                    kKeyUpdateCodes))
            return;
        form->SetText("edtSessionKey", session);
        form->SetText("edtPubKeyM", pubKeyM);
        form->SetText("edtSignData", sign);
        form->SendF8();
    } else if (type == 4 || type == 5) {
        // Both types drive the same form and call. The signature covers only this first half of
        // the registration; the F9 answer brings the rest to HandleA6F9Answer.
        TFA6F9Set* form = FA6F9Set.data();
        if (!drives(form)) return;
        form->SetText("edtTRandomNum", random);
        std::string sign;
        if (!GridOk(grid.TerminalRegister1(ESAMPort, random, form->Text("edtZZRandomNum"), sign), kKeyUpdateCodes))
            return;
        form->SetText("edtSignData", sign);
        form->SendF9();
    } else if (type == 6 || type == 7) {
        // First half of the key update. HandleA6F10Answer reads edtPubKey and edtZZRandomNum
        // again, so these boxes must keep their contents until that answer arrives.
        TFA6F10Set* form = FA6F10Set.data();
        if (!drives(form)) return;
        form->SetText("edtTRandomNum", random);
        std::string session, sign;
        if (!GridOk(grid.UpdateTerminalSecretKey1(ESAMPort, form->Text("edtPubKey"), random,
                                                  form->Text("edtZZRandomNum"), session, sign),
                    kSecretKey1Codes))
            return;
        form->SetText("edtSessionKey", session);
        form->SetText("edtSignData", sign);
        form->SendF10();
    } else if (type == 8) {
        // The key choices come from the form's own boxes. Three results are returned, and SendF8
        // follows only once all of them have been placed in the form.
        TFA6F8N8Set* form = FA6F8N8Set.data();
        if (!drives(form)) return;
        form->SetText("edtModelIndex", Hex(e, 9, 8));
        form->SetText("edtTRandomNum", random);
        std::string session, download, sign;
        if (!GridOk(grid.UpdateSM1Key(ESAMPort, form->Text("edtModelIndex"), form->Text("cbType"),
                                      form->Text("edtPubKeyT"), form->Text("cbKey1"), form->Text("cbKey2"),
                                      form->Text("cbKey3"), form->Text("cbKey4"), form->Text("edtTRandomNum"), session,
                                      download, sign),
                    kKeyUpdateCodes))
            return;
        form->SetText("edtSessionKey", session);
        form->SetText("edtDownKey", download);
        form->SetText("edtSignData", sign);
        form->SendF8();
    }
}

void HandleA6F9Answer(const TReplyEvent& e) {
    TFA6F9Set* form = FA6F9Set.data();
    // One kind byte and 256 enciphered bytes make 257.
    if (!form || !form->OwnAnswer(e) || !Has(e, 257)) return;
    const std::string enciphered = Hex(e, 1, 256);
    form->SetText("edtPubKeyMi", enciphered);
    std::string out;
    if (!GridOk(EditorHost().GridSec().TerminalRegister2(ESAMPort, enciphered, out), kRegister2Codes)) return;
    // Cut once, so that the box and the stored setting hold the same text.
    const std::string key = out.substr(0, kPubKeyChars);
    form->SetText("edtPubKey", key);
    const int kind = e.Bytes()[0];
    // Kind 3 goes to the first key and kind 4 to the second. These numbers are not the F7 types,
    // where 4 and 5 lead to this form.
    StorePubKey(kind == 3 ? 1 : kind == 4 ? 2 : 0, key);
}

void HandleA6F10Answer(const TReplyEvent& e) {
    TFA6F10Set* form = FA6F10Set.data();
    if (!form || !form->OwnAnswer(e) || !Has(e, 281)) return;
    // 144 bytes from offset 1 end at 144, and the signature starts at 153 and ends at 280, hence
    // the 281 above. The eight bytes between them are not used.
    form->SetText("edtPubKeyMi", Hex(e, 1, 144));
    form->SetText("edtSignData", Hex(e, 153, 128));
    std::string out;
    if (!GridOk(EditorHost().GridSec().UpdateTerminalSecretKey2(ESAMPort, form->Text("edtSignData"),
                                                                form->Text("edtPubKeyMi"), form->Text("edtPubKey"),
                                                                form->Text("edtZZRandomNum"), out),
                kSecretKey2Codes))
        return;
    const std::string key = out.substr(0, kPubKeyChars);
    form->SetText("edtNewPubKey", key);
    const int kind = e.Bytes()[0];
    // Kinds 5 and 6 select the first and second key; with another kind the new key is shown but
    // not stored.
    StorePubKey(kind == 5 ? 1 : kind == 6 ? 2 : 0, key);
}

void HandleA6F11Answer(const TReplyEvent& e) {
    // The highest index read below is 36.
    if (!Has(e, 37)) return;
    const uint8_t* d = e.Bytes();
    // The shared chip data is filled in for any sufficiently long answer, whether or not a form is
    // open, and before the forms start their session.
    EsamChipState = d[28];
    // Serial and key version arrive in the opposite byte order and are turned round: entry 0 of
    // the serial is d[7], entry 0 of the version is d[36]. The counter, d[24] to d[27], keeps its
    // order.
    for (size_t i = 0; i < 8; ++i) EsamChipSerial[i] = d[7 - i];
    for (size_t i = 0; i < 8; ++i) EsamKeyVersion[i] = d[36 - i];
    for (size_t i = 0; i < 4; ++i) EsamCounter[i] = d[24 + i];
    if (FA6F12Set && FA6F12Set->OwnAnswer(e)) FA6F12Set->SendSessionInit();
    // This form gets the answer itself and no OwnAnswer test is made here, unlike for the form
    // above.
    if (FA6F12SetNEW) FA6F12SetNEW->SendSessionInit(e);
}

void HandleA6F12Answer(const TReplyEvent& e) {
    if (!FA6F12Set || !FA6F12Set->OwnAnswer(e) || !Has(e, 4)) return;
    // The text the unit's loading handed over.
    FA6F12Set->TakeAnswerText();
    // The fourth byte decides the path: nonzero leads to verifying a recovered session, zero to a
    // new key agreement, whose answer HandleA6F13Answer takes up.
    if (e.Bytes()[3] != 0)
        FA6F12Set->VerifyRecovery();
    else
        FA6F12Set->SendKeyConsult();
}

void HandleA6F13Answer(const TReplyEvent& e) {
    if (!FA6F12Set || !FA6F12Set->OwnAnswer(e) || !Has(e, 20)) return;
    // The text must be taken over before the verification on the next line, just as for F12.
    FA6F12Set->TakeAnswerText();
    FA6F12Set->VerifyConsult();
}

void HandleA6F15Answer(const TReplyEvent& e) {
    TFA6F16Set* form = FA6F16Set.data();
    if (!form || !form->OwnAnswer(e) || !Has(e, 80)) return;
    // Typed wraps the lambda into a handler, which is called at once with the answer, so both
    // boxes are filled before SendF16. The 80 bytes asked for above are a 16-byte serial and a
    // 64-byte key.
    Typed<TAFN6_F15_Class>([form](const TAFN6_F15_Class& unit, const TReplyEvent&) {
        form->SetText("Edit2", BytesToHex(unit.Rec.Ptr("CertSerial"), 16));
        form->SetText("Edit3", BytesToHex(unit.Rec.Ptr("PublicKey"), 64));
    })(e);
    form->SendF16();
}

void HandleA6F17Answer(const TReplyEvent& e) {
    TFA6F19Set* form = FA6F19Set.data();
    if (!form || !form->OwnAnswer(e) || !Has(e, 32)) return;
    // Two fields of 16 bytes each, matching the 32 tested above; the external authentication
    // follows once they are in the boxes.
    Typed<TAFN6_F17_Class>([form](const TAFN6_F17_Class& unit, const TReplyEvent&) {
        form->SetText("Edit1", BytesToHex(unit.Rec.Ptr("R4Cipher"), 16));
        form->SetText("Edit2", BytesToHex(unit.Rec.Ptr("R5"), 16));
    })(e);
    form->SendExternalAuth();
}

void HandleA6F18Answer(const TReplyEvent& e) {
    TFA6F19Set* form = FA6F19Set.data();
    if (!form || !form->OwnAnswer(e) || !Has(e, 16)) return;
    Typed<TAFN6_F18_Class>([form](const TAFN6_F18_Class& unit, const TReplyEvent&) {
        form->SetText("Edit4", BytesToHex(unit.Rec.Ptr("R6"), 16));
    })(e);
    // A ticked box ends the sequence here, with the received value shown in Edit4; otherwise the
    // state change follows on its own.
    if (!form->Checked("CheckBox1")) form->SendStateChange();
}

void SubscribeA6Answers(TReplySubscriptions& replies, QObject& owner) {
    using THandler = void (*)(const TReplyEvent&);
    // Pairs of Fn and handler. An Fn that is not listed, such as 8 or 16, gets no handler from
    // here.
    const std::pair<int, THandler> handlers[] = {
        {7, HandleA6F7Answer},   {9, HandleA6F9Answer},   {10, HandleA6F10Answer},
        {11, HandleA6F11Answer}, {12, HandleA6F12Answer}, {13, HandleA6F13Answer},
        {15, HandleA6F15Answer}, {17, HandleA6F17Answer}, {18, HandleA6F18Answer}};
    for (const auto& entry : handlers) {
        // Copied out of the local table, because the subscribed lambda is called after this
        // function has returned.
        const THandler handler = entry.second;
        // A failing step (a box whose text is no hex) is reported; the dispatch goes on.
        SubscribeWhileOpen(replies, owner, 0x06, entry.first,
                           [handler](const TReplyEvent& e) { RunGuarded([&] { handler(e); }); });
    }
}
