/*
 * Builds the console's requests to a front-end processor and reads the messages coming back. Both
 * requests fill a data block and pass it to Build, which adds the header, the length, the sum and
 * the end byte. ParseFrontReply goes the other way: it takes the kind from the C byte and then
 * extracts an address or a list of addresses, in the same text form as a terminal's caption.
 */
#include "console/FrontFrame.h"

#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/Share/PubShare.h"

namespace {
// Unlike substr, a start past the end gives an empty text and does not throw.
std::string Sub(const std::string& s, size_t pos, size_t n = std::string::npos) {
    return pos < s.size() ? s.substr(pos, n) : std::string();
}

// Upper-case hex pairs separated by blanks.
std::string HexPairs(const uint8_t* buf, size_t len) {
    std::string s;
    for (size_t i = 0; i < len; ++i) {
        if (i) s += ' ';
        s += Format("%.2x", buf[i]);
    }
    return s;
}

// Offset of the first 16H at or after from, or len when there is none.
size_t FindEnd(const uint8_t* buf, size_t len, size_t from) {
    for (size_t i = from; i < len; ++i)
        if (buf[i] == 0x16) return i;
    return len;
}

// Entries of 8 bytes from offset 21 up to the first 16H; the address sits in entry bytes 1
// to 4 as in a notice.
std::vector<std::string> OnlineEntries(const uint8_t* Buf, size_t Len) {
    constexpr size_t kFirst = 21;
    const size_t end = FindEnd(Buf, Len, kFirst);
    // The byte before the 16H is left out of the entries. With the 16H at offset 38, (38 - 21 - 1)
    // / 8 gives 2 entries, at 21 and 29. The test before it keeps the unsigned subtraction from
    // wrapping.
    const size_t count = end > kFirst + 1 ? (end - kFirst - 1) / 8 : 0;
    std::vector<std::string> online;
    for (size_t k = 0; k < count; ++k) {
        const size_t p = kFirst + 8 * k;
        if (p + 5 > Len) break;
        std::string text;
        FrontAddrText(Buf + p, text);
        online.push_back(text);
    }
    return online;
}
}  // namespace

void TFrontSeq::Step() {
    Low = static_cast<uint8_t>(Low + 64);  // 256 wraps to 0
    // High counts 0 to 30: on reaching 31 it becomes 0 at once. It moves only on the step that
    // brings Low back to 0.
    if (Low == 0 && ++High == 31) High = 0;
}

// ---------------------------------------------------------------- message building

std::vector<uint8_t> FrontFrame::Build(uint8_t seqLo, uint8_t seqHi, uint8_t kind, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> m = {0x68,
                              0,
                              0,
                              0,
                              0,
                              seqLo,
                              seqHi,
                              0x68,
                              kind,
                              static_cast<uint8_t>(data.size() & 0xFF),
                              static_cast<uint8_t>((data.size() >> 8) & 0xFF)};
    m.insert(m.end(), data.begin(), data.end());
    uint8_t cs = 0;
    // This sum starts at the first 68H, while FrameChecksum starts at offset 6.
    for (uint8_t b : m) cs = static_cast<uint8_t>(cs + b);
    m.push_back(cs);
    m.push_back(0x16);
    return m;
}

std::vector<uint8_t> FrontFrame::Archive(uint8_t seqLo, uint8_t seqHi, const std::string& caption,
                                         const std::string& ipText) {
    // The fixed bytes belong to the front-end processor's own protocol.
    std::vector<uint8_t> d = {0x00, 0x11, 0x22, 0x22, 0x22, 0x01, 0x71, 0x30};
    // The caption is read as hex by position, skipping the dash at 4: "1234-0056" gives 12H, 34H
    // and then 56H, 00H.
    d.push_back(static_cast<uint8_t>(StrToInt("$" + Sub(caption, 0, 2))));
    d.push_back(static_cast<uint8_t>(StrToInt("$" + Sub(caption, 2, 2))));
    const int64_t a2 = StrToInt("$" + Sub(caption, 5));
    d.push_back(static_cast<uint8_t>(a2 & 0xFF));
    d.push_back(static_cast<uint8_t>((a2 >> 8) & 0xFF));
    d.push_back(0x07);
    const std::vector<uint8_t> ip = ParseIpText(ipText);
    d.insert(d.end(), ip.begin(), ip.end());
    d.push_back(0x11);
    d.push_back(0x11);
    // The 19 bytes so far are filled with zeros to 43; with the 13 bytes Build adds, the message
    // has kArchiveSize, 56.
    d.resize(43, 0x00);
    return Build(seqLo, seqHi, kArchiveKind, d);
}

std::vector<uint8_t> FrontFrame::Refresh(uint8_t seqLo, uint8_t seqHi) {
    // Ten data bytes and the 13 around them make kRefreshSize, 23.
    std::vector<uint8_t> d(10, 0x00);
    d.front() = 0xFF;
    d.back() = 0x7F;
    return Build(seqLo, seqHi, kRefreshKind, d);
}

// ---------------------------------------------------------------- text helpers

void IntToBinText(int Value, std::string& Text) { Text = IntToBinStr(Value, 0) + " "; }

void PadText(const std::string& Text, int Width, char Fill, uint8_t Left, std::string& Result) {
    Result = Text;
    if (static_cast<int>(Text.size()) >= Width) return;
    const std::string pad(static_cast<size_t>(Width) - Text.size(), Fill);
    Result = Left == 1 ? pad + Text : Text + pad;
}

std::vector<uint8_t> ParseIpText(const std::string& Text) {
    // This call fills the result; the loop below reads the parts again just to test their range.
    std::vector<uint8_t> ip(4);
    IpStrToBytes(Text, ip.data());
    // Each number is one byte of the message: one past it is refused, not sent as its low byte.
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const size_t dot = i < 3 ? Text.find('.', start) : std::string::npos;
        const int64_t n = StrToInt(Text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (n < 0 || n > 255) throw ConversionError("IP地址" + Text + "的每一段应为0~255");
        start = dot + 1;
    }
    return ip;
}

void FrontAddrText(const uint8_t* Buf, std::string& Text) {
    std::string a2;
    // Bytes 1 to 4 of 12H 34H 38H 00H give "1234-0056", since 38H is 56.
    PadText(IntToStr(Buf[3] | (Buf[4] << 8)), 4, '0', 1, a2);
    Text = Format("%.2x%.2x", Buf[1], Buf[2]) + "-" + a2;
}

// ---------------------------------------------------------------- reading a message

TFrontReply ParseFrontReply(const uint8_t* Buf, size_t Len) {
    TFrontReply r;
    if (!Buf || Len < 9) return r;  // no kind byte
    const size_t end = FindEnd(Buf, Len, 0);
    r.HexText = HexPairs(Buf, end < Len ? end + 1 : Len);
    std::string bin;
    IntToBinText(Buf[8], bin);
    // The digits have no leading zeros, so positions 2 to 7 are bits 5 to 0 only when bit 7 is
    // set. 88H is "10001000" and gives "001000", an archive answer; 08H is "1000" and matches no
    // kind.
    const std::string kind = Sub(bin, 2, 6);
    if (kind == "001000") {
        r.Kind = TFrontReply::TKind::ArchiveAnswer;
    } else if (kind == "100001" || kind == "100010") {
        r.Kind = kind == "100001" ? TFrontReply::TKind::Login : TFrontReply::TKind::Logout;
        FrontAddrText(Buf, r.Address);
    } else if (kind == "000001") {
        r.Kind = TFrontReply::TKind::OnlineList;
        r.Online = OnlineEntries(Buf, Len);
    }
    return r;
}
