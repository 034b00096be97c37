/*
 * Sends the console's private requests on channel 1 and applies the messages that come back to the
 * terminal list. HandleFrontReply has the bytes parsed, sets the pane colour for the kinds that
 * print, and passes the result to a notice or list method. A leading "*" in a caption is the
 * online state: a login adds it, a logout removes it, and an online list sets it for the whole
 * list. Terminals are items 1 and up.
 */
#include "console/FrontProc.h"

#include <QString>
#include <algorithm>
#include <unordered_set>

#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/Share/PubShare.h"
#include "console/Panes.h"
#include "console/SendEngine.h"
#include "console/TermList.h"
#include "console/frmServer.h"
#include "platform/IniFile.h"
#include "platform/TypedFields.h"
#include "platform/UiPrompt.h"

namespace {
const std::string kDashes49(49, '-');
const std::string kDashes56(56, '-');
constexpr size_t kHexLineChars = 48;  // 16 bytes of "XX "
}  // namespace

// ---------------------------------------------------------------- TFrontProc

TFrontProc::TFrontProc(TSendEngine& engine) : engine_(engine) {}

// Without a connected pane the line is dropped.
void TFrontProc::Up(const std::string& text) {
    if (OutputMessage2) OutputMessage2(text, 0);
}

void TFrontProc::SendTermArchive(uint8_t SeqLo, uint8_t SeqHi) {
    TTermList& terms = engine_.Terms();
    // Item 0 is not a terminal, so a result below 1 counts as nothing selected.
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
    // The address travels as four bytes: one that is no such address is named where it is.
    const std::string where = "文件 " + ComConfigFileName() + " 中 [TCP/IP(客户端)] IP地址=" + ip;
    // The parsed bytes are dropped; the call is there to raise the error with the file and key
    // named. Archive parses the text again.
    NamedField(where, [&] { return ParseIpText(ip); });
    const std::vector<uint8_t> m =
        FrontFrame::Archive(SeqLo, SeqHi, TTermList::WithoutOnlineMark(terms.Caption(item)), ip);
    if (engine_.WriteBytes(1, m.data(), m.size(), kNoConnection)) {
        // Colours the lines of the log; it goes back to 0 below on both paths.
        RedText = 1;
        engine_.Line("------------下发终端档案-------------------------");
        engine_.Line("Send Time : " + TSendEngine::NowText());
        engine_.Line(kDashes49);
        std::string hex;
        for (uint8_t b : m) hex += Format("%.2x ", b);
        // Each byte takes three characters, so the 56-byte message has 168 and fills three lines
        // of 48 and one of 24.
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
    // The marks go before the request is sent, so that the list coming back sets them afresh. Item
    // 0 is included here.
    for (int i = 0; i < terms.Count(); ++i) {
        const std::string clean = TTermList::RemoveChars(terms.Caption(i), "*#");
        if (clean != terms.Caption(i)) terms.SetCaption(i, clean);
    }
    if (engine_.Settings().FChannelType != 1) return;
    // Stepped before sending, so the first refresh carries a low byte of 64.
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
    for (int i : terms.ItemsOf(Address)) {
        // A terminal already marked has "*" in its caption and does not match, so a repeated login
        // prints nothing and adds no second mark.
        if (terms.Caption(i) != Address) continue;
        ShowFrontMessage("终端登陆报文", HexText, "终端" + Address + "登陆成功！！！");
        terms.SetCaption(i, "*" + terms.Caption(i));
        return;
    }
}

void TFrontProc::FrontLogoutNotice(const std::string& HexText, const std::string& Address) {
    TTermList& terms = engine_.Terms();
    for (int i : terms.ItemsOf(Address)) {
        // The mark is taken off before comparing, so a logout is shown whether or not the terminal
        // was marked online.
        const std::string bare = TTermList::WithoutOnlineMark(terms.Caption(i));
        if (bare != Address) continue;
        ShowFrontMessage("终端退出登陆报文", HexText, "终端" + Address + "退出登陆！！！");
        terms.SetCaption(i, bare);
        return;
    }
}

void TFrontProc::ShowFrontOnlineList(const std::vector<std::string>& Online) {
    TTermList& terms = engine_.Terms();
    // A set, so that each caption needs one lookup and not a walk through the list.
    const std::unordered_set<std::string> online(Online.begin(), Online.end());
    for (int i = 1; i < terms.Count(); ++i) {
        const std::string bare = TTermList::WithoutOnlineMark(terms.Caption(i));
        const bool on = online.count(bare) != 0;
        const std::string caption = on ? "*" + bare : bare;
        // Captions that already show the right state are left alone.
        if (caption != terms.Caption(i)) terms.SetCaption(i, caption);
    }
}

void TFrontProc::HandleFrontReply(const uint8_t* Buf, size_t Len) {
    const TFrontReply reply = ParseFrontReply(Buf, Len);
    switch (reply.Kind) {
        case TFrontReply::TKind::ArchiveAnswer: {
            PaneColor = "橙色";
            TTermList& terms = engine_.Terms();
            const int item = terms.FirstSelected();
            // The parsed archive answer has no address, so the text names the terminal selected
            // when the answer arrives.
            const std::string caption =
                item >= 1 ? TTermList::WithoutOnlineMark(terms.Caption(item)) : std::string();
            ShowFrontMessage("下发终端档案返回报文", reply.HexText, "下发终端" + caption + "的档案成功！！！");
            break;
        }
        case TFrontReply::TKind::Login:
            PaneColor = "绿色";
            FrontLoginNotice(reply.HexText, reply.Address);
            break;
        case TFrontReply::TKind::Logout:
            PaneColor = "绿色";
            FrontLogoutNotice(reply.HexText, reply.Address);
            break;
        case TFrontReply::TKind::OnlineList:
            // Changes the marks without printing, so the pane colour stays as it was.
            ShowFrontOnlineList(reply.Online);
            break;
        case TFrontReply::TKind::Ignored:
            break;
    }
}
