/*
 * Loads and explains the answers of the AFN 06H security units. An answer passes through
 * LoadFromBuffer into a record, and Display then prints that record field by field. F12, F13, F15,
 * F17 and F18 turn their byte strings around in the record while loading, so their Display must
 * run after the load and must not reverse again. F12 and F13 also hand the reversed strings as hex
 * text to the callback in Globals(), if one is set.
 */
#include "PubDef/AFN06/TAFN6_Basic_Class.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "PubDef/Catalog/TA6ConstList.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "PubDef/Share/PubShare.h"

// ---- TAFN6_Basic_Class ------------------------------------------------------------------------

void TAFN6_Basic_Class::LoadFromBuffer(const uint8_t*, size_t) {}

std::string TAFN6_Basic_Class::CatalogName(int Fn) const { return NameIn(A6ConstList, Fn); }

std::string TAFN6_Basic_Class::GetFnTitle() const {
    return Format("F%d %s %s", GetFn(), GetFnName().c_str(), KindName(PnKindNames, GetPnKind()));
}

void TAFN6_Basic_Class::ReverseRun(uint8_t* Data, size_t Count) { ReverseBytes(Data, Count); }

bool TAFN6_Basic_Class::SignDataWanted() { return static_cast<bool>(Globals().A6SignData); }

// Tests the callback again, so a call without a listener does nothing.
void TAFN6_Basic_Class::HandSignData(const std::string& HexText) {
    if (Globals().A6SignData) Globals().A6SignData(HexText);
}

namespace {

// The hex text of every byte of a field of Rec (all its elements); bytes a short record does not
// hold read as zero.
template <class TRec>
std::string FieldHex(const TRec& Rec, typename TRec::TName F) {
    const TRecordView v = Rec.View();
    const size_t f = F.Index();
    const size_t from = v.Offsets[f], size = v.Count(f) * v.Fields[f].Size;
    // The comparison comes first because the subtraction is unsigned and would wrap when the
    // record ends before the field. Example: a 16-byte field at offset 20 in a record of 30 stored
    // bytes has 10 held bytes, giving 20 hex digits and then 12 zeros.
    const size_t held = v.Stored > from ? std::min(size, v.Stored - from) : 0;
    // An empty record holds no bytes at all (no pointer to offset from).
    std::string hex = held ? BytesToHex(v.Bytes + from, held) : std::string();
    hex.append(2 * (size - held), '0');
    return hex;
}

}  // namespace

// ---- units --------------------------------------------------------------------------------------

void TAFN6_F5_Class::Display() {
    BeginDisplay();
    OutputParts(0, "终端随机数", Rec.Text("TermRandom"));
    OutputParts(0, "模块序列号", Rec.Text("ModuleSerial"));
}

void TAFN6_F6_Class::Display() {
    BeginDisplay();
    OutputParts(0, "公钥类型", Rec.Text("KeyType"));
    OutputParts(0, "主站随机数", Rec.Text("MasterRandom"));
    OutputParts(0, "数据签名", Rec.Text("Signature"));
}

// Reads Rec, the answer; the request in Req is not shown.
void TAFN6_F7_Class::Display() {
    BeginDisplay();
    OutputParts(0, "请求类型", Rec.Text("RequestType"));
    OutputParts(0, "终端随机数", Rec.Text("TermRandom"));
    OutputParts(0, "模块序列号", Rec.Text("ModuleSerial"));
}

void TAFN6_F9_Class::Display() {
    BeginDisplay();
    OutputParts(0, "请求类型", Rec.Text("RequestType"));
    OutputParts(0, "终端公钥1/2+主站随机数", Rec.Text("PublicKey"));
}

void TAFN6_F10_Class::Display() {
    BeginDisplay();
    OutputParts(0, "请求类型", Rec.Text("RequestType"));
    OutputParts(0, "终端公钥1/2+主站随机数", Rec.Text("PublicKey"));
    OutputParts(0, "数据签名", Rec.Text("Signature"));
}

void TAFN6_F11_Class::Display() {
    BeginDisplay();
    // Reversed copies: the record keeps wire order, so every Display shows the same.
    auto reversed = [this](decltype(Rec)::TName F, size_t Count) {
        // Count is not checked against the layout, so it must equal the field's size there: 8, 16
        // and 8 bytes for the three calls below.
        std::vector<uint8_t> b(Rec.Ptr(F), Rec.Ptr(F) + Count);
        ReverseBytes(b);
        return BytesToHex(b);
    };
    OutputParts(0, "芯片序列号", reversed("ChipSerial", 8));
    OutputParts(0, "证书序列号", reversed("CertSerial", 16));
    // A number rather than a byte string, so it is not reversed; its 4 bytes make 8 hex digits.
    OutputParts(0, "计数器", IntToHex(Rec.Uint("Counter"), 8));
    OutputParts(0, "芯片状态", Rec.Text("ChipState"));
    OutputParts(0, "密钥版本", reversed("KeyVersion", 8));
}

void TAFN6_F12_Class::Clear() {
    New.Reset();
    Resumed.Reset();
    // Until a load decides otherwise, length and display follow the New record.
    FNewSession = true;
}

int TAFN6_F12_Class::GetDataLength() const {
    // The fixed fields take 116 bytes and the certificate L - 114. With L = 614 that is 500 + 116
    // = 616 bytes, or L + 2.
    if (FNewSession) return New.Length() == 0 ? -1 : static_cast<int>(New.Length());
    return Resumed.Int("Length") - 58;
}

void TAFN6_F12_Class::LoadFromBuffer(const uint8_t* Data, size_t DataLen) {
    // Both layouts begin with the same four bytes, so either can read the session ID. Missing
    // bytes read as zero, so data that ends before the ID is taken as a new session.
    Resumed.Load(Data, DataLen);
    FNewSession = Resumed.Uint("SessionId") == 0;
    std::string sign;
    if (FNewSession) {
        // Drops the trial load, then reads the same bytes again under the layout that fits.
        Resumed.Reset();
        New.Load(Data, DataLen);
        ReverseFields(New, {"CrlSerial", "MasterCertSerial", "TermCert", "Eks2R2", "S2"});
        // Leaves only after the reversal, so Display shows the same text whether or not anyone
        // listens.
        if (!SignDataWanted()) return;
        // Two hex digits each: version 1 with session 0 gives "0100". The length field is not part
        // of the text.
        sign = Format("%.2x%.2x", New.Int("Version"), New.Int("SessionId"));
        using TName = decltype(New)::TName;
        // The order of this list is the order of the strings in the text handed over; it follows
        // the layout.
        for (const TName f : std::initializer_list<TName>{"CrlSerial", "MasterCertSerial", "TermCert", "Eks2R2", "S2"})
            sign += FieldHex(New, f);
    } else {
        ReverseFields(Resumed, {"Eks2R2", "R3", "MAC3"});
        if (!SignDataWanted()) return;
        sign = Format("%.2x%.2x", Resumed.Int("Version"), Resumed.Int("SessionId"));
        using TName = decltype(Resumed)::TName;
        for (const TName f : std::initializer_list<TName>{"Eks2R2", "R3", "MAC3"}) sign += FieldHex(Resumed, f);
    }
    HandSignData(sign);
}

void TAFN6_F12_Class::Display() {
    BeginDisplay();
    // Uses the choice made while loading; the other record is not read.
    if (FNewSession) {
        OutputParts(0, "数据长度 ", New.Text("Length"));
        OutputParts(0, "版本号 ", New.Text("Version"));
        OutputParts(0, "会话ID ", New.Text("SessionId"));
        OutputParts(0, "CRL序列号", FieldHex(New, "CrlSerial"));
        OutputParts(0, "主站证书序列号", FieldHex(New, "MasterCertSerial"));
        OutputParts(0, "终端证书", FieldHex(New, "TermCert"));
        OutputParts(0, "Eks2(R2)", FieldHex(New, "Eks2R2"));
        OutputParts(0, "签名数据S2", FieldHex(New, "S2"));
    } else {
        OutputParts(0, "数据长度 ", Resumed.Text("Length"));
        OutputParts(0, "版本号 ", Resumed.Text("Version"));
        OutputParts(0, "会话ID ", Resumed.Text("SessionId"));
        OutputParts(0, "Eks2(R2)", Resumed.Text("Eks2R2"));
        OutputParts(0, "R3", Resumed.Text("R3"));
        OutputParts(0, "MAC3", Resumed.Text("MAC3"));
    }
}

void TAFN6_F13_Class::LoadFromBuffer(const uint8_t* Data, size_t DataLen) {
    Rec.Load(Data, DataLen);
    ReverseFields(Rec, {"R3", "MAC3"});
    // Must follow the reversal, so that the listener gets the same byte order as Display shows.
    if (SignDataWanted()) HandSignData(Rec.Text("R3") + Rec.Text("MAC3"));
}

void TAFN6_F13_Class::Display() {
    BeginDisplay();
    OutputParts(0, "R3:", Rec.Text("R3"));
    OutputParts(0, "MAC3:", Rec.Text("MAC3"));
}

void TAFN6_F15_Class::LoadFromBuffer(const uint8_t* Data, size_t DataLen) {
    Rec.Load(Data, DataLen);
    ReverseFields(Rec, {"CertSerial", "PublicKey"});
}

void TAFN6_F15_Class::Display() {
    BeginDisplay();
    OutputParts(0, "证书序列号", Rec.Text("CertSerial"));
    OutputParts(0, "终端公钥", Rec.Text("PublicKey"));
}

void TAFN6_F17_Class::LoadFromBuffer(const uint8_t* Data, size_t DataLen) {
    Rec.Load(Data, DataLen);
    // Touches the answer only; R4 in Req was already reversed by its editor.
    ReverseFields(Rec, {"R4Cipher", "R5"});
}

void TAFN6_F17_Class::Display() {
    BeginDisplay();
    OutputParts(0, "随机数R4密文: ", Rec.Text("R4Cipher"));
    OutputParts(0, "随机数R5: ", Rec.Text("R5"));
}

// Request and answer share Rec, so loading the answer replaces the 16 bytes that WriteToStream
// sent.
void TAFN6_F18_Class::LoadFromBuffer(const uint8_t* Data, size_t DataLen) {
    Rec.Load(Data, DataLen);
    ReverseFields(Rec, {"R6"});
}

void TAFN6_F18_Class::Display() {
    BeginDisplay();
    OutputParts(0, "随机数R6: ", Rec.Text("R6"));
}
