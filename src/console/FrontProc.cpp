#include "console/FrontProc.h"

#include <QString>
#include <algorithm>

#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/Share/PubShare.h"
#include "console/Panes.h"
#include "console/SendEngine.h"
#include "console/TermList.h"
#include "console/frmServer.h"
#include "platform/IniFile.h"
#include "platform/UiPrompt.h"

namespace {
const std::string kDashes49(49, '-');
const std::string kDashes56(56, '-');
constexpr size_t kHexLineChars = 48;  // 16 bytes of "XX "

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

std::string EntryAddrText(const uint8_t* entry) {
    std::string text;
    FrontAddrText(entry, text);
    return text;
}
}  // namespace

void TFrontSeq::Step() {
    Low = static_cast<uint8_t>(Low + 64);  // 256 wraps to 0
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
    for (uint8_t b : m) cs = static_cast<uint8_t>(cs + b);
    m.push_back(cs);
    m.push_back(0x16);
    return m;
}

std::vector<uint8_t> FrontFrame::Archive(uint8_t seqLo, uint8_t seqHi, const std::string& caption,
                                         const std::string& ipText) {
    // The fixed bytes belong to the front-end processor's own protocol.
    std::vector<uint8_t> d = {0x00, 0x11, 0x22, 0x22, 0x22, 0x01, 0x71, 0x30};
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
    d.resize(43, 0x00);
    return Build(seqLo, seqHi, kArchiveKind, d);
}

std::vector<uint8_t> FrontFrame::Refresh(uint8_t seqLo, uint8_t seqHi) {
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
    std::vector<uint8_t> ip(4);
    IpStrToBytes(Text, ip.data());
    return ip;
}

void FrontAddrText(const uint8_t* Buf, std::string& Text) {
    std::string a2;
    PadText(IntToStr(Buf[3] | (Buf[4] << 8)), 4, '0', 1, a2);
    Text = Format("%.2x%.2x", Buf[1], Buf[2]) + "-" + a2;
}

// ---------------------------------------------------------------- TFrontProc

TFrontProc::TFrontProc(TSendEngine& engine) : engine_(engine) {}

void TFrontProc::Up(const std::string& text) {
    if (OutputMessage2) OutputMessage2(text, 0);
}

void TFrontProc::SendTermArchive(uint8_t SeqLo, uint8_t SeqHi) {
    TTermList& terms = engine_.Terms();
    const int item = terms.FirstSelected();
    if (item < 1) {
        Prompt().Warning(QStringLiteral("请选择终端!!!"), QStringLiteral("警告!!!"));
        return;
    }
    if (engine_.Settings().FChannelType != 1) {
        Prompt().Information(QStringLiteral("该通讯方式不需要下发终端档案！！！"), QStringLiteral("提示"));
        return;
    }
    const std::string ip = IniFile(ComConfigFileName()).ReadString("TCP/IP(客户端)", "IP地址", "");
    const std::vector<uint8_t> m =
        FrontFrame::Archive(SeqLo, SeqHi, TTermList::WithoutOnlineMark(terms.Caption(item)), ip);
    if (engine_.WriteBytes(1, m.data(), m.size(), kNoConnection)) {
        RedText = 1;
        engine_.Line("------------下发终端档案-------------------------");
        engine_.Line("Send Time : " + TSendEngine::NowText());
        engine_.Line(kDashes49);
        std::string hex;
        for (uint8_t b : m) hex += Format("%.2x ", b);
        for (size_t i = 0; i < hex.size(); i += kHexLineChars) engine_.Line(hex.substr(i, kHexLineChars));
        engine_.Line(kDashes49);
    } else {
        engine_.Line("下发终端资料失败！！！");
    }
    RedText = 0;
}

bool TFrontProc::SendFrontRefresh(uint8_t SeqLo, uint8_t SeqHi) {
    const std::vector<uint8_t> m = FrontFrame::Refresh(SeqLo, SeqHi);
    return engine_.WriteBytes(1, m.data(), m.size(), kNoConnection);
}

void TFrontProc::RefMenuClick() {
    TTermList& terms = engine_.Terms();
    for (int i = 0; i < terms.Count(); ++i) {
        const std::string clean = TTermList::RemoveChars(terms.Caption(i), "*#");
        if (clean != terms.Caption(i)) terms.SetCaption(i, clean);
    }
    if (engine_.Settings().FChannelType != 1) return;
    RefreshSeq.Step();
    SendFrontRefresh(RefreshSeq.Low, RefreshSeq.High);
}

void TFrontProc::ShowFrontMessage(const std::string& Title, const std::string& HexText, const std::string& Result) {
    Up("-------------------" + Title + "-----------------");
    Up("Receive Time : " + TSendEngine::NowText());
    Up(kDashes56);
    Up(HexText);
    Up("结果：" + Result);
    Up(kDashes56);
}

void TFrontProc::FrontLoginNotice(const std::string& HexText, const std::string& Address) {
    TTermList& terms = engine_.Terms();
    for (int i = 1; i < terms.Count(); ++i) {
        if (terms.Caption(i) != Address) continue;
        ShowFrontMessage("终端登陆报文", HexText, "终端" + Address + "登陆成功！！！");
        terms.SetCaption(i, "*" + terms.Caption(i));
        return;
    }
}

void TFrontProc::FrontLogoutNotice(const std::string& HexText, const std::string& Address) {
    TTermList& terms = engine_.Terms();
    for (int i = 1; i < terms.Count(); ++i) {
        const std::string bare = TTermList::WithoutOnlineMark(terms.Caption(i));
        if (bare != Address) continue;
        ShowFrontMessage("终端退出登陆报文", HexText, "终端" + Address + "退出登陆！！！");
        terms.SetCaption(i, bare);
        return;
    }
}

void TFrontProc::ShowFrontOnlineList(const uint8_t* Buf, size_t Len) {
    // Entries of 8 bytes from offset 21 up to the first 16H; the address sits in entry
    // bytes 1 to 4 as in a notice.
    constexpr size_t kFirst = 21;
    const size_t end = FindEnd(Buf, Len, kFirst);
    const size_t count = end > kFirst + 1 ? (end - kFirst - 1) / 8 : 0;
    std::vector<std::string> online;
    for (size_t k = 0; k < count; ++k) {
        const size_t p = kFirst + 8 * k;
        if (p + 5 > Len) break;
        online.push_back(EntryAddrText(Buf + p));
    }
    TTermList& terms = engine_.Terms();
    for (int i = 1; i < terms.Count(); ++i) {
        const std::string bare = TTermList::WithoutOnlineMark(terms.Caption(i));
        const bool on = std::find(online.begin(), online.end(), bare) != online.end();
        const std::string caption = on ? "*" + bare : bare;
        if (caption != terms.Caption(i)) terms.SetCaption(i, caption);
    }
}

void TFrontProc::HandleFrontReply(const uint8_t* Buf, size_t Len) {
    if (!Buf || Len < 9) return;  // no kind byte
    const size_t end = FindEnd(Buf, Len, 0);
    const std::string hexText = HexPairs(Buf, end < Len ? end + 1 : Len);
    std::string bin;
    IntToBinText(Buf[8], bin);
    const std::string kind = Sub(bin, 2, 6);
    if (kind == "001000") {
        PaneColor = "橙色";
        TTermList& terms = engine_.Terms();
        const int item = terms.FirstSelected();
        const std::string caption = item >= 1 ? TTermList::WithoutOnlineMark(terms.Caption(item)) : std::string();
        ShowFrontMessage("下发终端档案返回报文", hexText, "下发终端" + caption + "的档案成功！！！");
    } else if (kind == "100001") {
        std::string address;
        FrontAddrText(Buf, address);
        PaneColor = "绿色";
        FrontLoginNotice(hexText, address);
    } else if (kind == "100010") {
        std::string address;
        FrontAddrText(Buf, address);
        PaneColor = "绿色";
        FrontLogoutNotice(hexText, address);
    } else if (kind == "000001") {
        ShowFrontOnlineList(Buf, Len);
    }
}
