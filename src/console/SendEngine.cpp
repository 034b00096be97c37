#include "console/SendEngine.h"

#include <QDateTime>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/Share/PubShare.h"
#include "console/PnList.h"
#include "console/TermList.h"
#include "console/SecPolicy.h"
#include "platform/Guarded.h"
#include "platform/UiPrompt.h"
#include "platform/WaitLoop.h"

std::array<uint8_t, 4> Afn10F12PW{};

namespace {
constexpr unsigned kPaceMs = 500;
// How often the MAC queue's time-outs are looked at, in real time (the wait clock they are
// counted on may be held or run fast).
constexpr int kMacPollMs = 200;
// How long a request waits for the front-end link to come up (wait clock).
constexpr int kFrontConnectTimeoutMs = 5000;

// Characters pos.. of s (up to n), "" past the end.
std::string Sub(const std::string& s, size_t pos, size_t n = std::string::npos) {
    return pos < s.size() ? s.substr(pos, n) : std::string();
}

bool MacAfn(uint8_t afn) { return afn == 0x01 || afn == 0x04 || afn == 0x05 || afn == 0x0F || afn == 0x10; }

std::vector<uint8_t> BytesOf(const TMemoryStream& s) { return s.Bytes(); }

// What a frame the pane did not show (a file-transfer frame, AFN 0FH) is called when it did not
// go: a file segment (F1 whose unit carries data, not an FTP request) by its segment number, as
// the transfer lists show it.
std::string UnshownName(const TSendFrameStream& s) {
    constexpr size_t kUnitHead = 11;  // file, attribute, command, total, segment, length
    constexpr uint8_t kFtpCommand = 1;
    const uint8_t* unit = s.GetDataArea();
    if (s.GetFn() == 1 && unit && s.Size() >= 18 + kUnitHead + 2 && unit[2] != kFtpCommand &&
        (unit[9] | unit[10]) != 0) {
        const uint32_t segment = static_cast<uint32_t>(unit[5]) | static_cast<uint32_t>(unit[6]) << 8 |
                                 static_cast<uint32_t>(unit[7]) << 16 | static_cast<uint32_t>(unit[8]) << 24;
        return "文件传输报文（段号" + std::to_string(segment) + "）";
    }
    return "文件传输报文";
}
}  // namespace

void SetTargetConnection(TSendFrameStream& s, TermConnId id) {
    s.TargetSocket = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
}

TermConnId TargetConnection(const TSendFrameStream& s) {
    return static_cast<TermConnId>(reinterpret_cast<uintptr_t>(s.TargetSocket));
}

TSendEngine::TSendEngine(TMainStationConfigRecord& config, TChannelSettings& settings, TChannels& channels,
                         TTermList& terms)
    : config_(config),
      settings_(settings),
      channels_(channels),
      terms_(terms),
      macTimer_(std::make_unique<QTimer>()) {
    macTimer_->setInterval(kMacPollMs);
    QObject::connect(macTimer_.get(), &QTimer::timeout, macTimer_.get(), guarded([this] { MacTimeouts(); }));
    macGone_ = terms_.WhenGone([this](const std::vector<uint64_t>& ids) {
        DropQueued([&ids](const TMacQueued& q) { return std::find(ids.begin(), ids.end(), q.Entry) != ids.end(); },
                   [](const std::string& address) { return "终端" + address + "已不在列表中"; },
                   [](const QString& address, int frames) {
                       return QStringLiteral("终端%1已不在列表中，等待随机数的%2帧报文已丢弃。").arg(address).arg(frames);
                   });
    });
}

TSendEngine::~TSendEngine() {
    // The lists' watches drop nothing through an engine that is going.
    life_.reset();
    lists_ = {};
}

// ---------------------------------------------------------------- small services

void TSendEngine::Line(const std::string& text, uint8_t level) const {
    if (Hooks.OutputMessage) Hooks.OutputMessage(text, level);
}

std::string TSendEngine::NowText() {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toStdString();
}

std::string TSendEngine::CleanCaption(const std::string& caption, bool serverChannel) {
    std::string s = caption;
    if (!s.empty() && s.front() == '*') s.erase(0, 1);
    s = TTermList::RemoveChars(s, serverChannel ? "*" : "*#");
    return s;
}

void TSendEngine::FirstSendClear() {
    if (DownPaneTag != 0) return;
    if (Hooks.ClearDownPane) Hooks.ClearDownPane();
    DownPaneTag = 1;
}

void TSendEngine::SelectKeyGroup(uint8_t AFN) {
    switch (AFN) {
        case 0x01:
            EsamKeyGroup = 1;
            break;
        case 0x04:
            EsamKeyGroup = 2;
            break;
        case 0x05:
            EsamKeyGroup = 3;
            break;
        case 0x10:
            EsamKeyGroup = 4;
            break;
        default:
            break;
    }
    EsamKeyIndex = EsamKeyGroup + 31;
}

int TSendEngine::SelectedTerm() const { return terms_.FirstSelected(); }

void TSendEngine::NoTermWarning() const {
    Prompt().Warning(QStringLiteral("请选择终端!!!"), QStringLiteral("警告!!!"));
}

bool TSendEngine::CheckTermSelected() {
    if (SelectedTerm() >= 1) return true;
    NoTermWarning();
    return false;
}

void TSendEngine::CheckFrontLink() {
    if (settings_.FChannelType != 1) return;
    TClientSocket& link = channels_.ClientSocket1;
    if (link.Connected()) return;
    // The link is opened and the request goes once it is up. The operator's command waits
    // for the connect; a socket, serial or timer handler never runs the message loop, so it
    // only starts the connect for the next request.
    const bool handler = InHandler();
    if (!handler) RefuseWhileWaiting();
    try {
        link.Open();
    } catch (const std::invalid_argument&) {
        // No address or no valid port: the link stays down.
    }
    // A command stopped while its frame waits for the connect (the operator's stop, its window
    // closed, its terminal gone) sends nothing after, and the link is not its to report.
    const auto wanted = [this] { return !wanted_ || wanted_(); };
    if (link.Active() && !handler)
        WaitUntil([&link, &wanted] { return link.Connected() || !link.Active() || !wanted(); }, kFrontConnectTimeoutMs,
                  "连接前置机");
    if (!wanted()) {
        outcome_ = TSendOutcome::NotSent("报文未发出：命令已停止");
        throw SilentAbort();
    }
    if (link.Connected()) return;
    outcome_ = TSendOutcome::NotSent("报文未发出：与前置机连接已断开");
    Line("与前置机连接已断开.请求未发送。");
    if (!handler) Prompt().Information(QStringLiteral("与前置机连接已断开."));
    throw SilentAbort();
}

void TSendEngine::NotSent(int channel, const TSendFrameStream* unshown) {
    const std::string reason = channel == 0 ? "串口未打开" : channel == 1 ? "与前置机连接已断开" : "终端连接已断开";
    if (unshown) return NotSentUnshown(*unshown, reason);
    outcome_.Kind = TSendOutcome::TKind::NotSent;
    outcome_.Why = "报文未发出：" + reason;
    Line("以上" + outcome_.Why + (channel == 1 ? "." : "。"));
    if (channel == 1 && !InHandler()) Prompt().Information(QStringLiteral("与前置机连接已断开."));
}

void TSendEngine::NotSentUnshown(const TSendFrameStream& s, const std::string& reason) {
    // No line: it would stand under the last frame shown, which may have gone. Told as a
    // message, which a command's watch holds and says once, as its own.
    outcome_.Kind = TSendOutcome::TKind::NotSent;
    outcome_.Why = UnshownName(s) + "未发出：" + reason;
    Prompt().Message(QString::fromStdString(outcome_.Why));
}

void TSendEngine::SetCheckDay(int Value) {
    CheckTagA20[0] = static_cast<uint8_t>(Value & 0xFF);
    CheckTagA20[1] = static_cast<uint8_t>((Value >> 8) & 0xFF);
    CheckTagA20[2] = static_cast<uint8_t>((Value >> 16) & 0xFF);
}

void TSendEngine::Pace(int mode) {
    if (Hooks.Delay)
        Hooks.Delay(kPaceMs);
    else
        ::Delay(kPaceMs, mode == 1 ? "分帧下发" : "组帧下发");
}

// ---------------------------------------------------------------- frame building

void TSendEngine::CaptionAddress(const std::string& caption, uint8_t& a1Low, uint8_t& a1High, int64_t& a2) const {
    // Characters 1-4 are A1 in hex (read as hex even when they hold decimal digits, which
    // stores them as BCD), character 5 the dash, the rest A2.
    a1Low = static_cast<uint8_t>(StrToInt("$" + Sub(caption, 2, 2)));
    a1High = static_cast<uint8_t>(StrToInt("$" + Sub(caption, 0, 2)));
    const std::string text = Sub(caption, 5);
    a2 = config_.AddrType != 0 ? StrToInt(text) : StrToInt("$" + text);
}

bool TSendEngine::Address(TSendFrameStream& s, const TAddressee& to, uint8_t AFN, uint8_t prm, std::string& caption) {
    const bool server = settings_.FChannelType == 2;
    s.SetDIR(0);
    s.SetPRM(prm);
    s.SetGroupAddr(0);
    s.SetTpV(config_.TP != 0 ? 1 : 0);
    if (server) {
        s.SetFCV(0);
        s.SetA3(config_.A3);
        s.SetFCB(0);
        s.SetCON(AFN != 0 ? 1 : 0);
    } else {
        s.SetFCV(config_.FCV != 0 ? 1 : 0);
        s.SetFCB(0);
        s.SetCON(1);
        s.SetA3(config_.A3);
    }
    s.OnOutput = [this](const std::string& text, uint8_t level) { Line(text, level); };
    s.SetMSA(config_.MSA);

    int64_t a2 = 0;
    if (to.To) {
        // The address bytes of the frame answered, as they came; the connection it came on.
        if (server) SetTargetConnection(s, to.To->Socket);
        s.SetA1Low(to.To->A1Low);
        s.SetA1High(to.To->A1High);
        a2 = to.To->A2;
        caption = to.To->Address;
    } else if (TSendTarget* t = to.For) {
        // The command's terminal: its entry wherever it is in the list now, the address taken
        // when the command started, the connection it is bound to now. Its answers are known on
        // the channel its frames now go out on: the terminal server's connection, none on the
        // others (a channel switched mid-command keeps them its own).
        const int item = TargetItem(*t);
        if (item < 1) {
            outcome_.Why = NotListedText(*t);
            return false;
        }
        t->Connection = kNoConnection;
        if (server) {
            const TermConnId conn = ConnectionOf(item);
            SetTargetConnection(s, conn);
            if (!terms_.IsOnline(item)) {
                const TToldAbout about({.Terminal = QString::fromStdString(t->Address)});
                outcome_.Why = "终端不在线！！！";
                Prompt().Message(QStringLiteral("终端不在线！！！"));
                return false;
            }
            t->Connection = conn;
        }
        s.SetA1Low(t->A1Low);
        s.SetA1High(t->A1High);
        a2 = t->A2;
        caption = t->Address;
    } else {
        const std::string& raw = terms_.Caption(to.Item);
        if (server) {
            SetTargetConnection(s, ConnectionOf(to.Item));
            if (raw.empty() || raw.front() != '*') {
                const TToldAbout about({.Terminal = QString::fromStdString(CleanCaption(raw, server))});
                outcome_.Why = "终端不在线！！！";
                Prompt().Message(QStringLiteral("终端不在线！！！"));
                return false;
            }
        }
        caption = CleanCaption(raw, server);
        uint8_t a1Low = 0, a1High = 0;
        CaptionAddress(caption, a1Low, a1High, a2);
        s.SetA1Low(a1Low);
        s.SetA1High(a1High);
    }
    uint8_t* head = s.GetHeadArea();
    head[9] = static_cast<uint8_t>(a2 & 0xFF);
    head[10] = static_cast<uint8_t>((a2 >> 8) & 0xFF);
    return true;
}

TSendTarget TSendEngine::TakeTarget() const { return TargetOf(SelectedTerm()); }

std::vector<TSendTarget> TSendEngine::TakeTargets() const {
    std::vector<TSendTarget> targets;
    for (int item : terms_.SelectedItems()) targets.push_back(TargetOf(item));
    return targets;
}

TSendTarget TSendEngine::TargetOf(int item) const {
    TSendTarget t;
    if (item < 1) return t;
    t.Address = CleanCaption(terms_.Caption(item), settings_.FChannelType == 2);
    int64_t a2 = 0;
    CaptionAddress(t.Address, t.A1Low, t.A1High, a2);
    t.A2 = static_cast<uint16_t>(a2 & 0xFFFF);
    t.Entry = terms_.EntryId(item);
    if (settings_.FChannelType == 2 && Hooks.TermConnection) t.Connection = Hooks.TermConnection(item);
    return t;
}

std::optional<TSendTarget> TSendEngine::CommandTarget() const {
    TSendTarget t = TakeTarget();
    if (t.Empty()) {
        NoTermWarning();
        return std::nullopt;
    }
    return t;
}

bool TSendEngine::Listed(const TSendTarget& Target) const {
    return terms_.Listed(Target.Entry, Target.Address);
}

std::shared_ptr<void> TSendEngine::WhenGone(std::function<void(const std::vector<uint64_t>& entries)> gone) {
    return terms_.WhenGone(std::move(gone));
}

void TSendEngine::DropCalls(const std::vector<uint64_t>& ids) { channels_.DropWebCalls(ids); }

bool TSendEngine::CallQueued(uint64_t id) const { return channels_.WebCallQueued(id); }

int TSendEngine::TargetItem(const TSendTarget& Target) const {
    const int item = terms_.EntryIndex(Target.Entry, Target.Address);
    if (item < 1) Prompt().Message(QString::fromStdString(NotListedText(Target) + "，报文未发送。"));
    return item;
}

TermConnId TSendEngine::ConnectionOf(int Item) const {
    return Hooks.TermConnection ? Hooks.TermConnection(Item) : kNoConnection;
}

void TSendEngine::Number(TSendFrameStream& s, bool server, std::optional<uint8_t> seq) {
    if (s.GetTpV() == 1) s.SetTp(static_cast<uint8_t>(SendCounter & 0xFF));
    s.SetSeq(seq ? *seq : static_cast<uint8_t>(Counter(server) & 0x0F));
}

void TSendEngine::Password(TSendFrameStream& s, bool withPW, bool f12Case) {
    s.Is16BytePW = config_.Is16BytePW == 1;
    s.FinishFrame(withPW);
    s.SetFuncCodeByAFN();
    s.SetPWParams(config_.PW1, config_.PW2);
    s.PW16 = config_.PW16;
    if (f12Case && s.GetAFN() == 0x10 && s.GetFn() == 12)
        for (int i = 0; i < 4; ++i) s.PW16[i] = Afn10F12PW[3 - i];
    s.FillPW(withPW);
    s.FillCS();
}

bool TSendEngine::StationMac(TSendFrameStream& s, const std::string& caption) {
    const std::string keySet = IntToHex(static_cast<uint8_t>(EsamKeyState), 2);
    const std::string serial = BytesToHex(EsamChipSerial.data(), EsamChipSerial.size());
    // From the AFN for (size - 30) bytes: the data unit, followed by the first six password
    // bytes when the frame has a time label.
    const int64_t n = std::clamp<int64_t>(static_cast<int64_t>(s.Size()) - 30, 0,
                                          std::max<int64_t>(static_cast<int64_t>(s.Size()) - 12, 0));
    const std::string frameText = BytesToHex(s.Memory() + 12, static_cast<size_t>(n));
    const bool group = config_.A3 == 1;
    const char* op = group ? "GroupBroadcast" : "MACVerify";

    std::string out;
    int code = 0;
    IStationSec* lib = nullptr;
    try {
        lib = &StationSec();
        lib->MS_OpenPort();
        if (group)
            code = lib->GroupBroadcast(keySet, IntToHex(static_cast<uint8_t>(EsamKeyGroup), 2), serial, 0,
                                       Sub(caption, 5), kMasterStationTime, frameText, out);
        else
            code = lib->MACVerify(keySet, EsamKeyIndex, serial, frameText, out);
        lib->MS_ClosePort();
    } catch (const SecLibError&) {
        // The library or its function is missing: no MAC, so no frame.
        try {
            if (lib) lib->MS_ClosePort();
        } catch (const SecLibError&) {}
        outcome_.Why = "连接加密机失败";
        Prompt().Message(QStringLiteral("连接加密机失败"));
        return false;
    }
    if (code != SecLibs::kStationSecOk) {
        outcome_.Why = SecLibs::ErrorLine(op, code);
        Line(outcome_.Why);
        return false;
    }
    std::string mac;
    if (group) {
        mac = out.size() > 8 ? out.substr(out.size() - 8) : out;
        Line("----------GroupBroadcast mac_str" + mac);
    } else {
        mac = out.substr(0, 8);
        Line("----------MACVerify mac_str" + out);
    }
    const std::vector<uint8_t> bytes = HexToBytes(mac, 4);
    std::copy(bytes.begin(), bytes.end(), Afn10F12PW.begin());
    for (int i = 0; i < 4; ++i) s.PW16[i] = bytes[3 - i];
    s.FillPW(true);
    s.FillCS();
    return true;
}

void TSendEngine::Show(const TSendFrameStream& s, bool withPW) const {
    s.DumpRawFrame("Send Frame (" + NowText() + ")");
    s.AnalyzeFrame(nullptr, withPW);
}

// ---------------------------------------------------------------- channel writes

bool TSendEngine::WriteBytes(int channel, const uint8_t* data, size_t len, TermConnId target) {
    if (Hooks.OnWrite) Hooks.OnWrite(channel, std::vector<uint8_t>(data, data + len));
    if (channel < 0 || channel > 2 || channel != settings_.FChannelType) return false;
    return channels_.SendBytes(data, len, target);
}

uint64_t TSendEngine::WebSend(const std::string& caption, const TMemoryStream& frame, TWsSendKind kind, bool shown) {
    if (Hooks.OnWrite) Hooks.OnWrite(3, BytesOf(frame));
    return channels_.WebServiceSend(caption, frame, kind, webDone_, wanted_, shown);
}

bool TSendEngine::WriteFrame(int channel, TSendFrameStream& s, TermConnId target) {
    return WriteBytes(channel, s.Memory(), s.Size(), target);
}

// ---------------------------------------------------------------- send routines

std::optional<TSendEngine::TSendStart> TSendEngine::StartFrame(TSendFrameStream& s, uint8_t AFN, uint16_t Fn,
                                                               uint16_t Pn,
                                                               std::optional<std::pair<uint8_t, uint8_t>> da,
                                                               uint8_t prm, std::optional<uint8_t> seq, bool withPW,
                                                               bool f12Case, const TFrameSender* To,
                                                               TSendTarget* For) {
    // The identifier first: an Fn or Pn that DA/DT cannot name raises before anything changes.
    s.SetFn(Fn);
    s.SetPn(Pn);
    outcome_ = TSendOutcome::NotSent("报文未发出");
    FirstSendClear();
    SelectKeyGroup(AFN);
    TAddressee to{-1, To, For};
    if (!To && !For) to.Item = SelectedTerm();
    // Nothing selected now, or when the command started.
    if ((!To && !For && to.Item < 1) || (For && For->Empty())) {
        outcome_.Why = "请选择终端!!!";
        NoTermWarning();
        return std::nullopt;
    }
    if (To)
        outcome_.Terminal = To->Address;
    else if (For)
        outcome_.Terminal = For->Address;
    else
        outcome_.Terminal = CleanCaption(terms_.Caption(to.Item), settings_.FChannelType == 2);
    TSendStart start{settings_.FChannelType, false, {}};
    start.server = start.channel == 2;
    s.SetAFN(AFN);
    if (da) s.SetDA(da->first, da->second);
    if (!Address(s, to, AFN, prm, start.caption)) return std::nullopt;
    Number(s, start.server, seq);
    Password(s, withPW, f12Case);
    return start;
}

bool TSendEngine::ShowSending(const TSendFrameStream& s, const TSendStart& start, bool withPW) const {
    // File-transfer frames are not shown but on the terminal server.
    if (!start.server && s.GetAFN() == 0x0F) return false;
    Show(s, withPW);
    return true;
}

bool TSendEngine::DeliverFrame(TSendFrameStream& s, const TSendStart& start, bool shown, bool web, bool complain) {
    s.SetPosition(0);
    ++Counter(start.server);
    FLastFrame = s;
    FLastFrameKept = true;
    if (start.channel >= 0 && start.channel <= 2) {
        if (WriteFrame(start.channel, s, TargetConnection(s))) {
            outcome_.Kind = TSendOutcome::TKind::Went;
            outcome_.Why.clear();
            return true;
        }
        NotSent(start.channel, shown ? nullptr : &s);
        return false;
    }
    if (web && start.channel == 3) {
        const uint64_t call = WebSend(start.caption, s, TWsSendKind::Frame, shown);
        outcome_ = {TSendOutcome::TKind::Queued, {}, outcome_.Terminal, call};
        return false;
    }
    const QString channel = QStringLiteral("通讯方式出现异常！ERRORCODE=") + QString::number(start.channel);
    if (!shown) {
        NotSentUnshown(s, channel.toStdString());
        return false;
    }
    outcome_.Why = channel.toStdString();
    Line("以上报文未发出：" + outcome_.Why);
    if (complain) Prompt().Message(channel);
    return false;
}

bool TSendEngine::WebCallBusy() const { return settings_.FChannelType == 3 && channels_.WebCallsPending() > 0; }

bool TSendEngine::TickGivesWay() const { return WebCallBusy() || (WaitRunning() && RequestWaits()); }

bool TSendEngine::RequestWaits() const {
    return settings_.FChannelType == 1 && !channels_.ClientSocket1.Connected() && !InHandler();
}

void TSendEngine::RefuseRequestWhileWaiting() const {
    if (RequestWaits()) RefuseWhileWaiting();
}

bool TSendEngine::SendFrame(TSendFrameStream& Stream, uint8_t AFN, uint16_t Fn, uint16_t Pn) {
    return SendFrameOf(Stream, AFN, Fn, Pn, nullptr);
}

bool TSendEngine::SendFrameTo(TSendFrameStream& Stream, uint8_t AFN, uint16_t Fn, uint16_t Pn,
                              const TFrameSender& To) {
    return SendFrameOf(Stream, AFN, Fn, Pn, &To);
}

bool TSendEngine::SendFrameFor(TSendFrameStream& Stream, uint8_t AFN, uint16_t Fn, uint16_t Pn, TSendTarget& Target) {
    return SendFrameOf(Stream, AFN, Fn, Pn, nullptr, &Target);
}

bool TSendEngine::SendFrameOf(TSendFrameStream& Stream, uint8_t AFN, uint16_t Fn, uint16_t Pn,
                              const TFrameSender* To, TSendTarget* For) {
    const auto start = StartFrame(Stream, AFN, Fn, Pn, std::nullopt, 1, std::nullopt, true, true, To, For);
    if (!start) return false;
    if (config_.ESAMEncrypt == 1 && MacAfn(Stream.GetAFN()) && !StationMac(Stream, start->caption)) return false;
    const bool shown = ShowSending(Stream, *start, true);
    return DeliverFrame(Stream, *start, shown, true, true);
}

bool TSendEngine::SendFrameDA(TSendFrameStream& Stream, uint8_t AFN, uint16_t Fn, uint8_t DA1, uint8_t DA2) {
    return SendFrameDAOf(Stream, AFN, Fn, DA1, DA2, nullptr);
}

bool TSendEngine::SendFrameDAFor(TSendFrameStream& Stream, uint8_t AFN, uint16_t Fn, uint8_t DA1, uint8_t DA2,
                                 TSendTarget& Target) {
    return SendFrameDAOf(Stream, AFN, Fn, DA1, DA2, &Target);
}

bool TSendEngine::SendFrameDAOf(TSendFrameStream& Stream, uint8_t AFN, uint16_t Fn, uint8_t DA1, uint8_t DA2,
                                TSendTarget* For) {
    const auto start =
        StartFrame(Stream, AFN, Fn, 0, std::make_pair(DA1, DA2), 1, std::nullopt, true, false, nullptr, For);
    if (!start) return false;
    if (config_.ESAMEncrypt == 1 && MacAfn(Stream.GetAFN()) && !StationMac(Stream, start->caption)) return false;
    Show(Stream, true);
    return DeliverFrame(Stream, *start, true, true, false);
}

bool TSendEngine::SendAnswerFrame(TSendFrameStream& Stream, uint8_t AFN, uint16_t Fn, uint16_t Pn, uint8_t SEQ,
                                  const TFrameSender& To) {
    const auto start = StartFrame(Stream, AFN, Fn, Pn, std::nullopt, 0, SEQ, true, true, &To);
    if (!start) return false;
    const bool shown = ShowSending(Stream, *start, true);
    return DeliverFrame(Stream, *start, shown, false, true);
}

bool TSendEngine::SendDownloadFrame(TSendFrameStream& Stream, uint8_t AFN, uint16_t Fn, uint16_t Pn) {
    return SendDownloadFrameOf(Stream, AFN, Fn, Pn, nullptr);
}

bool TSendEngine::SendDownloadFrameFor(TSendFrameStream& Stream, uint8_t AFN, uint16_t Fn, uint16_t Pn,
                                       TSendTarget& Target) {
    return SendDownloadFrameOf(Stream, AFN, Fn, Pn, &Target);
}

bool TSendEngine::SendDownloadFrameOf(TSendFrameStream& Stream, uint8_t AFN, uint16_t Fn, uint16_t Pn,
                                      TSendTarget* For) {
    // The entry the frame goes to: the command's, or the one selected now.
    const uint64_t entry = For ? For->Entry : terms_.EntryId(std::max(SelectedTerm(), 0));
    const auto start = StartFrame(Stream, AFN, Fn, Pn, std::nullopt, 1, std::nullopt, false, true, nullptr, For);
    if (!start) return false;
    if (config_.ESAMEncrypt == 1 && MacAfn(Stream.GetAFN())) {
        ++Counter(start->server);
        // Queued before its random number is asked for: on the web-service channel the answer
        // comes inside the request's call.
        Stream.SetPosition(0);
        // The command sending it, if any, hears how it ends.
        const TMacQueued queued{.Frame = Stream,
                                .Address = start->caption,
                                .Entry = entry,
                                .Id = ++macIds_,
                                .Done = webDone_,
                                .Wanted = wanted_};
        FMacQueue.push_back(queued);
        if (!macTimer_->isActive()) macTimer_->start();
        // A frame whose request did not go out (or raised) is not left waiting.
        struct TUnlessAsked {
            TSendEngine& e;
            uint64_t id;
            bool asked = false;
            ~TUnlessAsked() {
                if (!asked) std::erase_if(e.FMacQueue, [this](const TMacQueued& q) { return q.Id == id; });
            }
        } unlessAsked{*this, queued.Id};
        // The random number of the frame's own terminal.
        For ? SendRequestFor(0x06, 5, 0, *For) : QueryFn(0x06, 5, 0);
        unlessAsked.asked = outcome_.Left();
        // The frame waits for its MAC (a call of the request is the frame's own); or the
        // request's why.
        if (outcome_.Left()) outcome_.Kind = TSendOutcome::TKind::Queued;
        return false;
    }
    const bool shown = ShowSending(Stream, *start, false);
    return DeliverFrame(Stream, *start, shown, false, true);
}

void TSendEngine::SendStream(TSendFrameStream& Stream, const std::string& address) {
    Show(Stream, true);
    FLastFrame = Stream;
    FLastFrameKept = true;
    outcome_ = TSendOutcome::NotSent("报文未发出", address);
    const int channel = settings_.FChannelType;
    switch (channel) {
        case 0:
        case 1:
        case 2:
            if (WriteFrame(channel, Stream, TargetConnection(Stream)))
                outcome_ = TSendOutcome::Went(address);
            else
                NotSent(channel);
            break;
        case 3: {
            std::string caption = address;
            if (caption.empty()) {
                const int item = SelectedTerm();
                if (item >= 1) caption = CleanCaption(terms_.Caption(item), false);
            }
            outcome_ = {TSendOutcome::TKind::Queued, {}, caption, WebSend(caption, Stream, TWsSendKind::Stream)};
            break;
        }
        default: {
            const QString text = QStringLiteral("连接类型出现异常！ERRORCODE=") + QString::number(channel);
            outcome_.Why = text.toStdString();
            Line("以上报文未发出：" + outcome_.Why);
            Prompt().Message(text);
            break;
        }
    }
}

void TSendEngine::F41Click() {
    const int channel = settings_.FChannelType;
    outcome_ = TSendOutcome::NotSent("报文未发出");
    // Only the serial port and the front-end processor resend: on the others nothing goes, so
    // nothing is shown as sent.
    // Before the first frame there is no last command: the blank frame is nobody's.
    const QString why = !FLastFrameKept ? QStringLiteral("还没有发送过报文")
                        : channel == 2  ? QStringLiteral("TCP/IP(服务端)通讯方式不重发报文")
                        : channel == 3  ? QStringLiteral("WebService通讯方式不重发报文")
                        : channel != 0 && channel != 1
                            ? QStringLiteral("连接类型出现异常！ERRORCODE=") + QString::number(channel)
                            : QString();
    if (!why.isEmpty()) {
        outcome_.Why = why.toStdString();
        Prompt().Message(FLastFrameKept
                             ? QStringLiteral("重发上次命令未执行：%1，仅串口和TCP/IP(客户端)重发上次报文。").arg(why)
                             : QStringLiteral("重发上次命令未执行：%1。").arg(why));
        return;
    }
    TSendFrameStream copy = FLastFrame;
    copy.OnOutput = [this](const std::string& text, uint8_t level) { Line(text, level); };
    Show(copy, true);
    if (WriteFrame(channel, copy, kNoConnection))
        outcome_.Kind = TSendOutcome::TKind::Went;
    else
        NotSent(channel);
}

void TSendEngine::MacAfterRandom(const TBasciFrameStream& Reply, uint64_t Socket) {
    // The first waiting frame of the terminal that answered: its address, on the connection
    // the frame goes out on. Frames of other terminals before it wait on.
    const auto it = std::find_if(FMacQueue.begin(), FMacQueue.end(), [&](const TMacQueued& q) {
        const TSendFrameStream& f = q.Frame;
        return !q.Ready && Reply.GetA1LowByte() == f.GetA1LowByte() && Reply.GetA1HighByte() == f.GetA1HighByte() &&
               Reply.GetA2() == f.GetA2() && Socket == TargetConnection(f);
    });
    if (it == FMacQueue.end()) return;
    const TToldAbout about({.Terminal = QString::fromStdString(it->Address)});
    // Terminal random number (8 bytes) and module serial number (8 bytes), in wire order.
    const uint8_t* data = Reply.GetDataArea();
    if (!data || Reply.Size() < 18 + 16) return;
    const std::string termRandom = BytesToHex(data, 8);
    const std::string moduleSerial = BytesToHex(data + 8, 8);
    if (config_.Is16BytePW != 1) {
        Prompt().Message(QStringLiteral("ESAM加密不支持2字节密码"));
        return;
    }
    TSendFrameStream& frame = it->Frame;
    // The queued frames carry no password field, so the application layer up to the byte
    // before CS is the data unit followed by the time label, if any.
    const size_t end = frame.Size() >= 2 ? frame.Size() - 2 : 0;
    const std::string dataText = end > 12 ? BytesToHex(frame.Memory() + 12, end - 12) : std::string();
    const std::string afnCode = SecLibs::CalMAC1AfnCode(frame.GetAFN());
    std::string out;
    int code = 0;
    try {
        code = GridSec().CalMAC1(ESAMPort, moduleSerial, termRandom, afnCode, dataText, out);
    } catch (const SecLibError&) {
        code = SecLibs::kGridSecPortFailed;
    }
    const char* failed = nullptr;
    switch (code) {
        case SecLibs::kGridSecOk: {
            const std::vector<uint8_t> mac = HexToBytes(Sub(out, 0, 8), 4);
            std::copy(mac.begin(), mac.end(), frame.PW16.begin());
            // No password field to take the MAC: writing one would overwrite the end of the
            // data unit, so only the checksum is renewed.
            frame.FillCS();
            it->Ready = true;
            SendReady(it->Id);
            return;
        }
        case SecLibs::kGridSecPortFailed:
            failed = "打开端口失败";
            break;
        case 101:
            failed = "主站取随机数失败";
            break;
        case 102:
            failed = "签名失败";
            break;
        default:
            return;  // a code the engine does not know: the frame stays queued
    }
    const TMacQueued dropped = std::move(*it);
    FMacQueue.erase(it);
    if (!NotSentToItsCommand(dropped, failed)) Prompt().Message(QString::fromUtf8(failed));
}

bool TSendEngine::NotSentToItsCommand(const TMacQueued& q, const std::string& why) {
    if (!q.Done) return false;
    const TToldAbout about({.Terminal = QString::fromStdString(q.Address)});
    bool taken = false;
    RunGuarded([&] { taken = q.Done(TWsResult{false, false, why, 0, q.Address}); });
    return taken;
}

void TSendEngine::SendReady(uint64_t id) {
    const auto it = std::find_if(FMacQueue.begin(), FMacQueue.end(), [id](const TMacQueued& q) { return q.Id == id; });
    // Dropped meanwhile (its terminal left the list, the channel was switched).
    if (it == FMacQueue.end()) return;
    // The random number came inside a web-service call (a handler): the frame's own call goes
    // from the message loop, once no other wait runs there.
    const auto later = [this, id](int ms) {
        QTimer::singleShot(ms, macTimer_.get(), [this, id] { RunGuarded([&] { SendReady(id); }); });
    };
    if (settings_.FChannelType == 3 && (InHandler() || WaitRunning())) return later(InHandler() ? 0 : ClockInterval(100));
    const TMacQueued queued = std::move(*it);
    FMacQueue.erase(it);
    // Its command was stopped meanwhile: it does not go.
    if (queued.Wanted && !queued.Wanted()) return;
    TSendFrameStream ready = queued.Frame;
    ready.OnOutput = [this](const std::string& text, uint8_t level) { Line(text, level); };
    // The frame is its command's: the end of its call reaches the command, and so does a frame
    // that did not go, said once by the command (what the send told is kept back for it); the
    // command's stop drops its call.
    const TWsDone outer = std::exchange(webDone_, queued.Done);
    std::function<bool()> outerWanted = std::exchange(wanted_, queued.Wanted);
    struct TRestore {
        TWsDone& done;
        const TWsDone& outer;
        std::function<bool()>& wanted;
        std::function<bool()>& outerWanted;
        ~TRestore() {
            done = outer;
            wanted = std::move(outerWanted);
        }
    } const restore{webDone_, outer, wanted_, outerWanted};
    TToldHold hold;
    SendStream(ready, queued.Address);
    if (!outcome_.Left() && queued.Done) {
        const std::string why = NotSentWhy(outcome_, hold);
        if (!NotSentToItsCommand(queued, why)) Prompt().Message(QString::fromStdString(why));
    }
}

void TSendEngine::DropQueued(const std::function<bool(const TMacQueued&)>& which,
                             const std::function<std::string(const std::string& address)>& why,
                             const std::function<QString(const QString& address, int frames)>& text) {
    std::vector<TMacQueued> gone;
    for (auto it = FMacQueue.begin(); it != FMacQueue.end();) {
        if (!which(*it)) {
            ++it;
            continue;
        }
        gone.push_back(std::move(*it));
        it = FMacQueue.erase(it);
    }
    if (FMacQueue.empty()) macTimer_->stop();
    // Told from the list's change, a tick or a channel switch: the notice's, never a box.
    const THandlerScope told;
    // Per terminal, in queue order: how many of its frames no command took.
    std::vector<std::pair<std::string, int>> dropped;
    for (const TMacQueued& q : gone) {
        if (NotSentToItsCommand(q, why(q.Address))) continue;
        const auto d =
            std::find_if(dropped.begin(), dropped.end(), [&](const auto& p) { return p.first == q.Address; });
        if (d == dropped.end())
            dropped.emplace_back(q.Address, 1);
        else
            ++d->second;
    }
    for (const auto& [address, frames] : dropped) Prompt().Message(text(QString::fromStdString(address), frames));
}

void TSendEngine::MacTimeouts() {
    DropQueued([](const TMacQueued& q) { return !q.Ready && q.Deadline.Passed(); },
               [](const std::string& address) {
                   return "终端" + address + "在" + std::to_string(kMacWaitMs / 1000) + "秒内未回复随机数";
               },
               [](const QString& address, int frames) {
                   return QStringLiteral("终端%1在%2秒内未回复随机数，等待随机数的%3帧报文已丢弃。")
                       .arg(address)
                       .arg(kMacWaitMs / 1000)
                       .arg(frames);
               });
}

void TSendEngine::ChannelsClosed(bool switched) {
    const QString how = switched ? QStringLiteral("通讯方式已切换") : QStringLiteral("通讯方式已重新打开");
    DropQueued([](const TMacQueued&) { return true; }, [&how](const std::string&) { return how.toStdString(); },
               [&how](const QString& address, int frames) {
                   return QStringLiteral("%1，终端%2等待随机数的%3帧报文已丢弃。").arg(how, address).arg(frames);
               });
}

// ---------------------------------------------------------------- requests

bool TSendEngine::SendWithData(uint8_t AFN, uint16_t Fn, uint16_t Pn, const std::vector<uint8_t>& data,
                               TSendTarget* For) {
    TSendFrameStream s;
    if (!data.empty()) s.Write(data.data(), data.size());
    return SendFrameOf(s, AFN, Fn, Pn, nullptr, For);
}

bool TSendEngine::SendRequest(uint8_t AFN, uint16_t Fn, uint16_t Pn) {
    CheckFrontLink();
    return SendWithData(AFN, Fn, Pn, {});
}

bool TSendEngine::SendRequestFor(uint8_t AFN, uint16_t Fn, uint16_t Pn, TSendTarget& Target) {
    CheckFrontLink();
    return SendWithData(AFN, Fn, Pn, {}, &Target);
}

bool TSendEngine::SendRequestTo(uint8_t AFN, uint16_t Fn, uint16_t Pn, const TFrameSender& To) {
    CheckFrontLink();
    TSendFrameStream s;
    return SendFrameTo(s, AFN, Fn, Pn, To);
}

std::optional<std::vector<uint16_t>> TSendEngine::PnListOf(const TPnInput& input) const {
    // The point dialog refuses such a list before it closes; this guards every other caller.
    try {
        return ReadPnList(input.PnList, "点号");
    } catch (const ConversionError& e) {
        Prompt().Message(QString::fromStdString(e.what()));
        return std::nullopt;
    }
}

bool TSendEngine::SendPnList(const std::vector<uint16_t>& pns, int mode, uint8_t AFN, uint16_t Fn,
                             const std::vector<uint8_t>& data, TSendTarget& target) {
    // A list is a command over time: it ends at its first frame that did not go (a call of it
    // that fails later too: what it still has queued is dropped), told once, and when its
    // terminal leaves the list.
    // Each list has a watch of its own, kept while calls of it may end: a list sent while
    // another's calls wait leaves those to their own list.
    TCommandWatch& watch = lists_.Start();
    // Whether the list's loop runs: its end, once the loop has returned, finds nothing under way
    // but the calls it still had.
    const auto running = std::make_shared<bool>(true);
    watch.Arm(*this, {target}, mode == 1 ? "分帧下发" : "组帧下发",
              [running](const TSendOutcome&) { return std::exchange(*running, false); });
    struct TOver {
        bool& running;
        ~TOver() { running = false; }
    } over{*running};
    bool result = false;
    // One frame of the list; false once the list has ended.
    const auto frame = [&](const std::function<bool()>& send) {
        if (!watch.Running()) return false;
        const TSendOutcome outcome = watch.Send([&] { result = send(); });
        if (!outcome.Left() || !watch.Running()) return false;
        Pace(mode);
        return watch.Running();
    };
    if (mode == 1) {
        for (uint16_t pn : pns)
            if (!frame([&] { return SendWithData(AFN, Fn, pn, data, &target); })) return false;
        return result;
    }
    std::array<uint8_t, 256> groups{};
    for (uint16_t pn : pns) {
        if (pn == 0) {
            if (!frame([&] { return SendWithData(AFN, Fn, 0, data, &target); })) return false;
        } else {
            groups[(pn - 1) / 8] |= static_cast<uint8_t>(1u << ((pn - 1) % 8));
        }
    }
    for (size_t g = 0; g < groups.size(); ++g) {
        if (groups[g] == 0) continue;
        const bool more = frame([&] {
            TSendFrameStream s;
            if (!data.empty()) s.Write(data.data(), data.size());
            return SendFrameDAFor(s, AFN, Fn, groups[g], static_cast<uint8_t>(g + 1), target);
        });
        if (!more) return false;
    }
    return result;
}

bool TSendEngine::QueryFn(uint8_t AFN, uint16_t Fn, uint8_t PnKind) {
    // A list is paced, a single request waits when the front-end link must connect first:
    // either is refused before its dialog when another wait runs.
    if (PnKind == 1 || PnKind == 2)
        RefuseWhileWaiting();
    else
        RefuseRequestWhileWaiting();
    if (PnKind == 0 || PnKind == 6) {
        CheckFrontLink();
        return SendWithData(AFN, Fn, PnKind == 6 ? 1 : 0, {});
    }
    // What follows the dialog goes to the terminal selected now: frames that come while the
    // dialog is open or a list is paced may select others.
    std::optional<TSendTarget> target = CommandTarget();
    if (!target) return false;
    const bool list = PnKind == 1 || PnKind == 2;
    const std::optional<TPnInput> input = Hooks.InputPn ? Hooks.InputPn(PnKind, !list) : std::nullopt;
    if (!input) return false;
    if (list) {
        const auto pns = PnListOf(*input);
        if (!pns) return false;
        CheckFrontLink();
        return SendPnList(*pns, input->Mode, AFN, Fn, {}, *target);
    }
    CheckFrontLink();
    return SendWithData(AFN, Fn, input->Pn, {}, &*target);
}

void TSendEngine::SendAnswer(uint8_t AFN, uint16_t Fn, uint8_t PnKind, uint8_t SEQ, const TFrameSender& To) {
    (void)AFN;  // a confirmation is always AFN 00H
    (void)PnKind;
    // Sent from the receive path's read handler: it never waits for the front-end link.
    const THandlerScope handler;
    CheckFrontLink();
    TSendFrameStream s;
    SendAnswerFrame(s, 0x00, Fn, 0, SEQ, To);
}

bool TSendEngine::QueryHistory(uint8_t AFN, uint16_t Fn, uint8_t TagKind, uint8_t PnKind) {
    // A paced list, or a single request whose link must connect first: refused before its
    // dialogs.
    if (PnKind != 0)
        RefuseWhileWaiting();
    else
        RefuseRequestWhileWaiting();
    // Its frames go to the terminal selected now, whatever its dialogs and a paced list let
    // select meanwhile; the time-tag check judges that terminal's answer alone.
    std::optional<TSendTarget> target = CommandTarget();
    if (!target) return false;
    CheckAfn = AFN;
    CheckFn = static_cast<int16_t>(Fn);
    CheckTarget = *target;
    std::optional<TPnInput> input;
    std::vector<uint16_t> pns;
    if (PnKind != 0) {
        input = Hooks.InputPn ? Hooks.InputPn(PnKind, false) : std::nullopt;
        if (!input) return false;
        const auto list = PnListOf(*input);
        if (!list) return false;
        pns = *list;
    }
    const std::optional<std::vector<uint8_t>> tag = Hooks.InputTimeTag ? Hooks.InputTimeTag(TagKind) : std::nullopt;
    if (!tag) return false;
    if (Hooks.CheckDateOn && Hooks.CheckDateOn()) {
        const std::vector<uint8_t>& t = *tag;
        if (TagKind == 5) {
            CheckTagKind = 5;
            std::copy_n(t.begin(), std::min(t.size(), CheckTagA15.size()), CheckTagA15.begin());
        } else if (TagKind == 3) {
            CheckTagKind = 3;
            std::copy_n(t.begin(), std::min(t.size(), CheckTagA20.size()), CheckTagA20.begin());
        } else {
            CheckTagKind = 2;
            std::copy_n(t.begin(), std::min(t.size(), CheckTagA21.size()), CheckTagA21.begin());
        }
    }
    CheckFrontLink();
    if (PnKind == 0) return SendWithData(AFN, Fn, 0, *tag, &*target);
    return SendPnList(pns, input->Mode, AFN, Fn, *tag, *target);
}

void TSendEngine::QueryCurve(uint8_t AFN, uint16_t Fn, uint8_t PnKind) {
    RefuseWhileWaiting();  // a paced list
    std::optional<TSendTarget> target = CommandTarget();
    if (!target) return;
    const std::optional<TPnInput> input = Hooks.InputPn ? Hooks.InputPn(PnKind, false) : std::nullopt;
    if (!input) return;
    const auto pns = PnListOf(*input);
    if (!pns) return;
    const auto tag = Hooks.InputCurveTag ? Hooks.InputCurveTag() : std::nullopt;
    if (!tag) return;
    CheckFrontLink();
    SendPnList(*pns, input->Mode, AFN, Fn, std::vector<uint8_t>(tag->begin(), tag->end()), *target);
}
