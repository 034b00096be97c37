#include "console/ReceivePath.h"

#include <QTimer>
#include <algorithm>
#include <cstring>
#include <vector>

#include "PubDef/Common/SysUtils.h"
#include "console/FrontProc.h"
#include "console/Panes.h"
#include "console/SCommer.h"
#include "console/SendEngine.h"
#include "console/TermList.h"
#include "platform/Guarded.h"
#include "platform/WaitLoop.h"

TReceivePath::TReceivePath(TMainStationConfigRecord& Config, TChannelSettings& Settings, TChannels& Channels,
                           TTermList& Terms, TReplyDispatch& Dispatch, QObject* Parent)
    : QObject(Parent),
      Core(Dispatch.Core),
      FConfig(Config),
      FSettings(Settings),
      FChannels(Channels),
      FTerms(Terms),
      FDispatch(Dispatch) {
    TReceiveHooks& r = Core.Hooks;
    r.Uplink = [this](const std::string& Text, uint8_t Level) {
        if (OutputMessage2) OutputMessage2(Text, Level);
    };
    r.Downlink = [this](const std::string& Text, uint8_t Level) {
        if (OutputMessage) OutputMessage(Text, Level);
    };
    r.SetPaneColor = [](const std::string& Color) { PaneColor = Color; };
    r.MarkTerminalOnline = [this](const std::string& Address, uint64_t Socket) { MarkTerminalOnline(Address, Socket); };
    r.ReselectKeptTerminal = [this] { ReselectKeptTerminal(); };
    r.MarkAnswered = [this](const std::string& Address, const std::string& Mark) { MarkAnswered(Address, Mark); };
}

void TReceivePath::PlugEngine(TSendEngine& Engine, TFrontProc& Front) {
    FEngine = &Engine;
    FFront = &Front;
    TReceiveHooks& r = Core.Hooks;
    r.SendFrame = [this](const std::vector<uint8_t>& Unit, uint8_t Afn, uint16_t Fn, uint16_t Pn) {
        TSendFrameStream s;
        s.Write(Unit.data(), Unit.size());
        FEngine->SendFrame(s, Afn, Fn, Pn);
    };
    r.SendRequest = [this](uint8_t Afn, uint16_t Fn, uint16_t Pn) { FEngine->SendRequest(Afn, Fn, Pn); };
    r.SendAnswer = [this](uint8_t Afn, uint16_t Fn, uint8_t PnKind, uint8_t Seq) {
        FEngine->SendAnswer(Afn, Fn, PnKind, Seq);
    };
    Engine.Hooks.TermConnection = [this](int Item) { return ConnectionOf(Item); };
    FDispatch.PlugEngine(Engine);
}

void TReceivePath::Wire() {
    TChannelHooks& h = FChannels.Hooks;
    h.ClientSocket1Read = [this] { ClientSocket1Read(); };
    h.SvrSocketClientRead = [this](TermConnId Socket) { SvrSocketClientRead(Socket); };
    h.ParseInBuf = [this](const uint8_t* Buf, int Len, TermConnId Socket) { ParseInBuf(Buf, Len, Socket); };
    h.SelectedConnections = [this] { return SelectedConnections(); };
    h.RemoveTerminal = [this](TermConnId Socket) { ForgetConnection(Socket); };
    FChannels.FCommer.OnDataRecieve = [this](TCOMMER* Sender, const uint8_t* Buffer, uint16_t Length) {
        SerialDataReceived(Sender, Buffer, Length);
    };
}

// ---- settings -------------------------------------------------------------------------------

void TReceivePath::RefreshSettings() {
    TReceiveSettings& s = Core.Settings;
    s.View = Checked(RadioButtonYS)   ? TReceiveSettings::vRaw
             : Checked(RadioButtonJG) ? TReceiveSettings::vStructure
                                      : TReceiveSettings::vContent;
    s.NonCheck = Checked(CBNonCheck);
    s.NoMsaCheck = Checked(chk1);
    s.OtherTermFilter = Checked(CheckBox1);
    s.MSA = FConfig.MSA;
    s.Is16BytePW = FConfig.Is16BytePW == 1;
    s.RanAFN02 = FConfig.RanAFN02;
    s.AddrType = FConfig.AddrType;
    s.ServerChannel = FSettings.FChannelType == 2;
    const int sel = FTerms.FirstSelected();
    s.SelectedCaption = sel > 0 ? FTerms.Caption(sel) : std::string();

    TReplySettings& d = FDispatch.Core.Settings;
    d.AFN00Flag = FConfig.AFN00Flag;
    d.AddrType = FConfig.AddrType;
    d.AutoTerAddr = Checked(cbAutoTerAddr);
    d.CheckDate = Checked(CbCheckDate);
}

void TReceivePath::ParseInBuf(const uint8_t* Buf, int Len, TermConnId Socket) {
    RefreshSettings();
    Core.ParseInBuf(Buf, Len, Socket);
}

void TReceivePath::ParseInBuf2(const uint8_t* Buf, int Len, TermConnId Socket) {
    RefreshSettings();
    Core.ParseInBuf2(Buf, Len, Socket);
}

void TReceivePath::ReturnAFN02(uint8_t Fn, uint16_t Pn) {
    RefreshSettings();
    Core.ReturnAFN02(Fn, Pn);
}

// ---- read events ------------------------------------------------------------------------------

void TReceivePath::ReadSocket(const std::function<qint64()>& Waiting,
                              const std::function<qint64(uint8_t*, qint64)>& Read, int Threshold, bool FrontEnd,
                              TermConnId Socket) {
    auto plain = [this](const std::string& Text) {
        if (AppendUplink)
            AppendUplink(Text);
        else if (OutputMessage2)
            OutputMessage2(Text, 0);
    };
    qint64 n = Waiting();
    plain("接收报文长度=" + IntToStr(n));
    if (n > Threshold) {
        Delay(100);
        n = Waiting();
        plain("22接收报文长度=" + IntToStr(n));
    }
    std::vector<uint8_t> buf(kReadBufferSize);
    while (n > 0) {
        std::fill(buf.begin(), buf.end(), 0);
        const qint64 got = Read(buf.data(), kReadBufferSize);
        const int a = got > 0 ? static_cast<int>(got) : 0;
        if (FrontEnd && buf[12] == 0x08) FDispatch.Core.Afn08DataLen = NoteAfn08Length(buf.data(), a);
        if (FrontEnd && buf[0] == 0x68 && buf[7] == 0x68) {
            // A private frame of the front-end processor ends the read.
            if (FFront) FFront->HandleFrontReply(buf.data(), static_cast<size_t>(a));
            break;
        }
        if (a > 0) ParseInBuf(buf.data(), a, Socket);
        n -= kReadBufferSize;
    }
}

void TReceivePath::ReadAgainLater(const std::function<qint64()>& Waiting, const std::function<void()>& Read) {
    if (Waiting() <= 0) return;
    QTimer::singleShot(0, this, guarded([Waiting, Read] {
                           if (Waiting() > 0) Read();
                       }));
}

void TReceivePath::ClientSocket1Read() {
    TClientSocket& s = FChannels.ClientSocket1;
    const auto waiting = [&s] { return s.ReceiveLength(); };
    ReadSocket(
        waiting, [&s](uint8_t* b, qint64 m) { return s.ReceiveBuf(b, m); }, 1000, true, kNoConnection);
    ReadAgainLater(waiting, [this] { ClientSocket1Read(); });
}

void TReceivePath::SvrSocketClientRead(TermConnId Socket) {
    TServerSocket& s = FChannels.SvrSocket;
    const auto waiting = [&s, Socket] { return s.ReceiveLength(Socket); };
    ReadSocket(
        waiting, [&s, Socket](uint8_t* b, qint64 m) { return s.ReceiveBuf(Socket, b, m); }, 2000, false, Socket);
    ReadAgainLater(waiting, [this, Socket] { SvrSocketClientRead(Socket); });
}

void TReceivePath::SerialDataReceived(TCOMMER*, const uint8_t* Buffer, uint16_t Length) {
    if (AppendUplink)
        AppendUplink("接收报文长度=" + IntToStr(Length));
    else if (OutputMessage2)
        OutputMessage2("接收报文长度=" + IntToStr(Length), 0);
    std::vector<uint8_t> buf(kReadBufferSize, 0);
    const size_t n = std::min<size_t>(Length, buf.size());
    if (Buffer && n) std::memcpy(buf.data(), Buffer, n);
    ParseInBuf(buf.data(), static_cast<int>(n), kNoConnection);
}

// ---- the terminal list ------------------------------------------------------------------------

std::string TReceivePath::AddressKey(const std::string& Caption) { return TTermList::RemoveChars(Caption, "*# "); }

void TReceivePath::MarkTerminalOnline(const std::string& Address, TermConnId Socket) {
    const std::string address = AddressKey(Address);
    const int sel = FTerms.FirstSelected();
    if (sel > 0) {
        if (Checked(cbAutoTerAddr)) {
            KeptTermCaption = FTerms.Caption(sel);
        } else {
            for (int i = 1; i < FTerms.Count(); ++i)
                if (FTerms.Selected(i)) FTerms.SetSelected(i, false);
        }
    }
    FBinding[address] = Socket;
    for (int i = 0; i < FTerms.Count(); ++i) {
        if (AddressKey(FTerms.Caption(i)) != address) continue;
        if (!FTerms.IsOnline(i)) FTerms.SetCaption(i, "*" + address);
        FTerms.SetSelected(i, true);
        return;
    }
    const int added = FTerms.Add("*" + address);
    FTerms.SetSelected(added, true);
    // One key: rewriting the whole list at every login would stall a busy server channel.
    FTerms.WriteNewItem(added);
}

void TReceivePath::ReselectKeptTerminal() {
    for (int i = 1; i < FTerms.Count(); ++i) {
        if (FTerms.Caption(i) != KeptTermCaption) continue;
        FTerms.SetSelected(i, true);
        if (FocusTerminal) FocusTerminal(i);
        return;
    }
}

void TReceivePath::MarkAnswered(const std::string& Address, const std::string& Mark) {
    for (int i = 1; i < FTerms.Count(); ++i)
        if (TTermList::RemoveChars(FTerms.Caption(i), "-*#") == Address) FTerms.SetCaption(i, FTerms.Caption(i) + Mark);
}

TermConnId TReceivePath::ConnectionOf(int Item) const {
    if (Item < 0 || Item >= FTerms.Count()) return kNoConnection;
    const auto it = FBinding.find(AddressKey(FTerms.Caption(Item)));
    return it == FBinding.end() ? kNoConnection : it->second;
}

std::vector<TermConnId> TReceivePath::SelectedConnections() const {
    std::vector<TermConnId> ids;
    for (int i = 1; i < FTerms.Count(); ++i)
        if (FTerms.Selected(i)) ids.push_back(ConnectionOf(i));
    return ids;
}

void TReceivePath::ForgetConnection(TermConnId Socket) {
    for (auto it = FBinding.begin(); it != FBinding.end();) {
        if (it->second != Socket) {
            ++it;
            continue;
        }
        for (int i = 1; i < FTerms.Count(); ++i)
            if (AddressKey(FTerms.Caption(i)) == it->first) FTerms.SetOnline(i, false);
        it = FBinding.erase(it);
    }
}
