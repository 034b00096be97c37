#include "console/ReceivePath.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "PubDef/Common/Errors.h"
#include "PubDef/Common/ScopedValue.h"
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

TReceivePath::~TReceivePath() {
    if (!FWired) return;
    TChannelHooks& h = FChannels.Hooks;
    h.ClientSocket1Read = nullptr;
    h.SvrSocketClientRead = nullptr;
    h.ParseInBuf = nullptr;
    h.SelectedConnections = nullptr;
    h.RemoveTerminal = nullptr;
    h.FrontEndClosed = nullptr;
    h.ChannelsClosed = nullptr;
    FChannels.FCommer.OnDataRecieve = nullptr;
    FChannels.FCommer.OnClosed = nullptr;
}

void TReceivePath::PlugEngine(TSendEngine& Engine, TFrontProc& Front) {
    FEngine = &Engine;
    FFront = &Front;
    TReceiveHooks& r = Core.Hooks;
    r.SendFrame = [this](const std::vector<uint8_t>& Unit, uint8_t Afn, uint16_t Fn, uint16_t Pn,
                         const TFrameSender& To) {
        return Answered([&] {
            TSendFrameStream s;
            s.Write(Unit.data(), Unit.size());
            FEngine->SendFrameTo(s, Afn, Fn, Pn, To);
        });
    };
    r.SendRequest = [this](uint8_t Afn, uint16_t Fn, uint16_t Pn, const TFrameSender& To) {
        return Answered([&] { FEngine->SendRequestTo(Afn, Fn, Pn, To); });
    };
    r.SendAnswer = [this](uint8_t Afn, uint16_t Fn, uint8_t PnKind, uint8_t Seq, const TFrameSender& To) {
        return Answered([&] { FEngine->SendAnswer(Afn, Fn, PnKind, Seq, To); });
    };
    Engine.Hooks.TermConnection = [this](int Item) { return ConnectionOf(Item); };
    FDispatch.PlugEngine(Engine);
}

void TReceivePath::Wire() {
    FWired = true;
    TChannelHooks& h = FChannels.Hooks;
    h.ClientSocket1Read = [this] { ClientSocket1Read(); };
    h.SvrSocketClientRead = [this](TermConnId Socket) { SvrSocketClientRead(Socket); };
    h.ParseInBuf = [this](const uint8_t* Buf, int Len, TermConnId) { WebServiceReply(Buf, Len); };
    h.FrontEndClosed = [this] { FrontEndClosed(); };
    h.ChannelsClosed = [this](bool switched) { ChannelsClosed(switched); };
    h.SelectedConnections = [this] { return SelectedConnections(); };
    h.RemoveTerminal = [this](TermConnId Socket) { ForgetConnection(Socket); };
    FChannels.FCommer.OnDataRecieve = [this](TCOMMER* Sender, const uint8_t* Buffer, uint16_t Length) {
        SerialDataReceived(Sender, Buffer, Length);
    };
    FChannels.FCommer.OnClosed = [this](TCOMMER*) { SerialClosed(); };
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

// Every way into the parser is a handler (THandlerScope): the socket, serial and web-service
// reads, the line's turns, the burst timer and the frame parser. What a frame's handling has
// to say is the handler sink's and the notice's, never a box.

void TReceivePath::ParseInBuf(const uint8_t* Buf, int Len, TermConnId Socket) {
    const THandlerScope handler;
    RefreshSettings();
    Core.ParseInBuf(Buf, Len, Socket);
}

void TReceivePath::ParseInBuf2(const uint8_t* Buf, int Len, TermConnId Socket) {
    const THandlerScope handler;
    RefreshSettings();
    Core.ParseInBuf2(Buf, Len, Socket);
}

bool TReceivePath::Answered(const std::function<void()>& Send) {
    try {
        Send();
    } catch (const SilentAbort&) {
        // Refused (the front-end link is down, or another wait runs) and told: the frame it
        // answers is still shown, and the rest of the read handled.
        return false;
    }
    return FEngine->Outcome().Left();
}

// ---- read events ------------------------------------------------------------------------------

TFrameTail::TTime TReceivePath::Now() const {
    if (Clock) return Clock();
    return std::chrono::duration_cast<TFrameTail::TTime>(std::chrono::steady_clock::now().time_since_epoch());
}

TReceivePath::TSource& TReceivePath::Source(TSourceKey Key) { return FSources[Key]; }

class TReceivePath::TBusyRead {
public:
    TBusyRead(TReceivePath& Path, TSourceKey Key, TSource& Src) : FPath(Path), FKey(Key), FSrc(Src) { Src.Busy = true; }
    ~TBusyRead() {
        FSrc.Busy = false;
        if (FSrc.Gone) FPath.FSources.erase(FKey);
    }
    TBusyRead(const TBusyRead&) = delete;
    TBusyRead& operator=(const TBusyRead&) = delete;

private:
    TReceivePath& FPath;
    TSourceKey FKey;
    TSource& FSrc;
};

size_t TReceivePath::TailSize(TermConnId Socket) const {
    const auto it = FSources.find(Socket);
    return it == FSources.end() ? 0 : it->second.Tail.Size();
}

size_t TReceivePath::FrontEndTailSize() const { return TailSize(kFrontEndSource); }

size_t TReceivePath::SerialTailSize() const { return TailSize(kSerialSource); }

void TReceivePath::Plain(const std::string& Text) {
    if (AppendUplink)
        AppendUplink(Text);
    else if (OutputMessage2)
        OutputMessage2(Text, 0);
}

void TReceivePath::ParseRead(TSourceKey Key, TSource& Src, const uint8_t* Buf, int Len, TermConnId Socket) {
    RefreshSettings();
    Src.Tail.QuietMs = SplitFrameQuietMs;
    // The terminals its frames mark online are bound to the source (a handler that waits may
    // run the read of another source meanwhile).
    const TScopedValue<TSourceKey> reading(FReading, Key);
    Core.ParseInBuf(Buf, Len, Socket, &Src.Tail, Now());
}

qint64 TReceivePath::Waiting(TSourceKey Key) const {
    if (Key == kFrontEndSource) return FChannels.ClientSocket1.ReceiveLength();
    return FChannels.SvrSocket.ReceiveLength(Key);
}

qint64 TReceivePath::ReadBytes(TSourceKey Key, uint8_t* Buf, qint64 Max) {
    if (Key == kFrontEndSource) return FChannels.ClientSocket1.ReceiveBuf(Buf, Max);
    return FChannels.SvrSocket.ReceiveBuf(Key, Buf, Max);
}

bool TReceivePath::PassSpent() {
    if (!FPassOpen) {
        FPassOpen = true;
        FPass.start();
        // The next pass of the message loop starts a new budget.
        QTimer::singleShot(0, this, [this] { FPassOpen = false; });
        return false;
    }
    return FPass.elapsed() >= PassBudgetMs;
}

void TReceivePath::WaitTurn(TSourceKey Key, bool Drain, bool AfterPause) {
    TSource& src = Source(Key);
    src.Deferred = true;
    src.Drain = Drain;
    src.AfterPause = AfterPause;
    if (!src.InLine) {
        src.InLine = true;
        FTurns.push_back(Key);
    }
    if (FTurnsArmed) return;
    FTurnsArmed = true;
    QTimer::singleShot(0, this, [this] { ServeTurns(); });
}

void TReceivePath::ServeTurns() {
    FTurnsArmed = false;
    while (!FTurns.empty() && !PassSpent()) {
        const TSourceKey key = FTurns.front();
        FTurns.pop_front();
        const auto it = FSources.find(key);
        if (it == FSources.end() || !it->second.InLine) continue;
        TSource& src = it->second;
        src.InLine = src.Deferred = false;
        if (key != kFrontEndSource && !FChannels.SvrSocket.HasConnection(key)) continue;
        // One connection's failure is reported and ends only its turn.
        RunGuarded([&, drain = src.Drain, afterPause = src.AfterPause] {
            if (drain)
                DrainSocket(key, afterPause);
            else if (Waiting(key) > 0)
                ReadSocket(key, true);
        });
    }
    // The rest in a later pass: the window repaints in between.
    if (!FTurns.empty() && !FTurnsArmed) {
        FTurnsArmed = true;
        QTimer::singleShot(0, this, [this] { ServeTurns(); });
    }
}

void TReceivePath::ReadLater(TSourceKey Key) { WaitTurn(Key, false, false); }

void TReceivePath::ReadSocket(TSourceKey Key, bool InTurn) {
    TSource& src = Source(Key);
    // A read that waits takes these bytes as well; a read under way (its handler waiting for
    // something) looks for them when it ends.
    if (src.Deferred || src.Busy) return;
    // Many connections ready at once are read over several passes of the message loop, so
    // the window repaints and its timers run in between. While connections wait in the line, a
    // read event joins it behind them: a connection whose bytes came later never goes first.
    // A read in its turn was let in by the line: asking again could send it back for ever.
    if (!InTurn && (!FTurns.empty() || PassSpent())) {
        ReadLater(Key);
        return;
    }
    const qint64 n = Waiting(Key);
    Plain("接收报文长度=" + IntToStr(n));
    if (n <= (Key == kFrontEndSource ? kFrontEndThreshold : kServerThreshold)) {
        DrainSocket(Key, false);
        return;
    }
    // A large burst is given 100 ms to arrive whole before it is cut, in its turn.
    src.Deferred = true;
    QTimer::singleShot(100, this, [this, Key] {
        const auto it = FSources.find(Key);
        if (it != FSources.end() && it->second.Deferred) WaitTurn(Key, true, true);
    });
}

void TReceivePath::DrainSocket(TSourceKey Key, bool AfterPause) {
    const THandlerScope handler;
    {
        TSource& src = Source(Key);
        if (src.Busy) return;
        qint64 n = Waiting(Key);
        if (AfterPause) Plain("22接收报文长度=" + IntToStr(n));
        const bool frontEnd = Key == kFrontEndSource;
        const TermConnId socket = frontEnd ? kNoConnection : Key;
        const TBusyRead busy(*this, Key, src);
        std::vector<uint8_t> buf(kReadBufferSize);
        while (n > 0 && !src.Gone) {
            std::fill(buf.begin(), buf.end(), 0);
            const qint64 got = ReadBytes(Key, buf.data(), kReadBufferSize);
            const int a = got > 0 ? static_cast<int>(got) : 0;
            if (frontEnd && buf[12] == 0x08) FDispatch.Core.Afn08DataLen = NoteAfn08Length(buf.data(), a);
            if (frontEnd && buf[0] == 0x68 && buf[7] == 0x68) {
                // A private frame of the front-end processor ends the read.
                if (FFront) FFront->HandleFrontReply(buf.data(), static_cast<size_t>(a));
                break;
            }
            if (a > 0) ParseRead(Key, src, buf.data(), a, socket);
            n -= kReadBufferSize;
            // A peer that streams faster than its bytes are cut gets its turn, not the pass.
            if (n > 0 && PassSpent()) break;
        }
    }
    // Bytes that stayed in the socket (more came, or the read stopped early): Qt signals them
    // no more.
    if (FSources.count(Key) && Waiting(Key) > 0) ReadLater(Key);
}

void TReceivePath::ClientSocket1Read() { ReadSocket(kFrontEndSource, false); }

void TReceivePath::SvrSocketClientRead(TermConnId Socket) {
    if (Socket == kNoConnection || !FChannels.SvrSocket.HasConnection(Socket)) return;
    ReadSocket(Socket, false);
}

void TReceivePath::ParseBlock(TSourceKey Key, const uint8_t* Buf, int Len) {
    TSource& src = Source(Key);
    if (Buf && Len > 0)
        src.Queued.emplace_back(Buf, Buf + Len);
    else
        src.Queued.emplace_back();
    // A block that comes while a handler of the read under way waits is taken up, in order,
    // when that read ends.
    if (!src.Busy) DrainQueued(Key);
}

void TReceivePath::DrainQueued(TSourceKey Key) {
    const THandlerScope handler;
    for (;;) {
        const auto it = FSources.find(Key);
        if (it == FSources.end() || it->second.Busy || it->second.Queued.empty()) return;
        TSource& src = it->second;
        const std::vector<uint8_t> block = std::move(src.Queued.front());
        src.Queued.erase(src.Queued.begin());
        const TBusyRead busy(*this, Key, src);
        ParseRead(Key, src, block.data(), static_cast<int>(block.size()), kNoConnection);
    }
}

void TReceivePath::SerialDataReceived(TCOMMER*, const uint8_t* Buffer, uint16_t Length) {
    Plain("接收报文长度=" + IntToStr(Length));
    std::vector<uint8_t> buf(kReadBufferSize, 0);
    const size_t n = std::min<size_t>(Length, buf.size());
    if (Buffer && n) std::memcpy(buf.data(), Buffer, n);
    ParseBlock(kSerialSource, buf.data(), static_cast<int>(n));
}

void TReceivePath::WebServiceReply(const uint8_t* Buffer, int Length) { ParseBlock(kWebSource, Buffer, Length); }

void TReceivePath::CloseSource(TSourceKey Key) {
    const auto it = FSources.find(Key);
    if (it == FSources.end()) return;
    TSource& src = it->second;
    src.Queued.clear();
    Core.DropTail(src.Tail);
    if (src.Busy)
        src.Gone = true;
    else
        FSources.erase(it);
}

void TReceivePath::FrontEndClosed() {
    CloseSource(kFrontEndSource);
    Forget(kFrontEndSource);
}

void TReceivePath::SerialClosed() {
    CloseSource(kSerialSource);
    Forget(kSerialSource);
}

void TReceivePath::ChannelsClosed(bool switched) {
    // The serial port and the front-end link told their closing already when they were open;
    // the web service keeps nothing open and is left only here.
    for (TSourceKey key : {kSerialSource, kFrontEndSource, kWebSource}) Forget(key);
    // Frames waiting for a random number are the closed channel's.
    if (FEngine) FEngine->ChannelsClosed(switched);
}

// ---- the terminal list ------------------------------------------------------------------------

std::string TReceivePath::AddressKey(const std::string& Caption) { return TTermList::RemoveChars(Caption, "*# "); }

void TReceivePath::MarkTerminalOnline(const std::string& Address, TermConnId Socket) {
    const std::string address = AddressKey(Address);
    // Looked up by address: a frame costs the same however long the list.
    const auto& found = FTerms.ItemsOf(address);
    const auto it =
        std::find_if(found.begin(), found.end(), [&](int i) { return AddressKey(FTerms.Caption(i)) == address; });
    const int listed = it != found.end() ? *it : -1;
    // "固定选择终端地址" keeps the operator's choice: the frame's terminal is marked (or added)
    // but not selected, so the next query goes where the operator chose. Without it the
    // selection follows the last frame.
    const bool keep = Checked(cbAutoTerAddr);
    const int sel = FTerms.FirstSelected();
    if (sel > 0) {
        if (keep) {
            KeptTermCaption = FTerms.Caption(sel);
        } else {
            // The terminal selected already stays so: a stream of its frames changes nothing.
            for (int i : FTerms.SelectedItems())
                if (i != listed) FTerms.SetSelected(i, false);
        }
    }
    // A frame without a connection binds its terminal to the source it was read from; one
    // handed in directly (ParseInBuf) binds it to nothing.
    const TSourceKey source = Socket != kNoConnection ? Socket : FReading;
    if (source != kNoConnection) Bind(address, source);
    if (listed > 0) {
        if (!FTerms.IsOnline(listed)) FTerms.SetCaption(listed, "*" + address);
        if (!keep && !FTerms.Selected(listed)) FTerms.SetSelected(listed, true);
        return;
    }
    const int added = FTerms.Add("*" + address);
    if (!keep) FTerms.SetSelected(added, true);
    // One key: rewriting the whole list at every login would stall a busy server channel.
    FTerms.WriteNewItem(added);
}

void TReceivePath::ReselectKeptTerminal() {
    for (int i : FTerms.ItemsOf(KeptTermCaption)) {
        if (FTerms.Caption(i) != KeptTermCaption) continue;
        FTerms.SetSelected(i, true);
        if (FocusTerminal) FocusTerminal(i);
        return;
    }
}

void TReceivePath::MarkAnswered(const std::string& Address, const std::string& Mark) {
    // A copy: a changed caption may move in the index.
    const std::vector<int> found = FTerms.ItemsOf(Address);
    for (int i : found)
        if (TTermList::RemoveChars(FTerms.Caption(i), "-*#") == Address) FTerms.SetCaption(i, FTerms.Caption(i) + Mark);
}

TermConnId TReceivePath::ConnectionOf(int Item) const {
    if (Item < 0 || Item >= FTerms.Count()) return kNoConnection;
    const auto it = FBinding.find(AddressKey(FTerms.Caption(Item)));
    if (it == FBinding.end()) return kNoConnection;
    // The serial port, the front-end link and the web service are no connection of their own.
    const auto last = std::find_if(it->second.rbegin(), it->second.rend(), IsServerConnection);
    return last == it->second.rend() ? kNoConnection : *last;
}

std::vector<TermConnId> TReceivePath::SelectedConnections() const {
    std::vector<TermConnId> ids;
    for (int i : FTerms.SelectedItems()) ids.push_back(ConnectionOf(i));
    return ids;
}

void TReceivePath::Bind(const std::string& Address, TSourceKey Source) {
    std::vector<TSourceKey>& sources = FBinding[Address];
    if (!sources.empty() && sources.back() == Source) return;
    // The terminal came (back) on this source: its connection is the one requests go to now. A
    // source it used before stays bound until it closes.
    const auto was = std::find(sources.begin(), sources.end(), Source);
    if (was != sources.end())
        sources.erase(was);
    else
        FBound[Source].push_back(Address);
    sources.push_back(Source);
}

void TReceivePath::ForgetConnection(TermConnId Socket) {
    if (Socket == kNoConnection) return;
    CloseSource(Socket);
    Forget(Socket);
}

void TReceivePath::Forget(TSourceKey Source) {
    const auto bound = FBound.find(Source);
    if (bound == FBound.end()) return;
    for (const std::string& address : bound->second) {
        const auto it = FBinding.find(address);
        if (it == FBinding.end()) continue;
        std::erase(it->second, Source);
        // Offline only when no source of the terminal is left.
        if (!it->second.empty()) continue;
        for (int i : FTerms.ItemsOf(address))
            if (AddressKey(FTerms.Caption(i)) == address) FTerms.SetOnline(i, false);
        FBinding.erase(it);
    }
    FBound.erase(bound);
}
