/*
 * Drives one terminal's upgrade as a state machine that touches no socket: received bytes and
 * clock readings go in, and frames plus close and stop flags come out as a TUpgradeStep. Begin
 * starts the waits, Tick acts when the wait of the current state has run out, and OnBytes cuts
 * frames out of the reads and lets each reply move the state. A usual run goes from login through
 * version query, start and segments with checkpoints to the finish. Console commands change the
 * same FState and queue into the same FOut, so calls from different threads need the caller's
 * lock.
 */
#include "tools/Upgrade/UpgradeWorker.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include "PubDef/AFN04/PubA4FrmG1.h"
#include "PubDef/AFN09/TAFN09_Basic_Class.h"
#include "PubDef/AFN13/Afn13Records.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Frame/BareReadFrameStream.h"
#include "PubDef/Frame/PubFrmDef.h"

namespace {

constexpr uint8_t MasterStation = 8;

// Packs two decimal digits into one byte, so 37 becomes 0x37. Hundreds are dropped: 123 gives
// 0x23.
uint8_t ToBcd(uint8_t v) { return static_cast<uint8_t>((v % 10) | (((v / 10) % 10) << 4)); }

// The number of the hexadecimal or decimal digits, or -1.
int ParseDigits(const std::string& text, int base) {
    if (text.empty()) return -1;
    int v = 0;
    for (char c : text) {
        int d;
        if (std::isdigit(static_cast<unsigned char>(c)))
            d = c - '0';
        else if (base == 16 && std::isxdigit(static_cast<unsigned char>(c)))
            d = std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
        else
            return -1;
        v = v * base + d;
        // Checked after each digit, so v is at most 65535 before the next multiplication and
        // cannot overflow an int however long the text is.
        if (v > 0xFFFF) return -1;
    }
    return v;
}

}  // namespace

// High part, low part, then the address as four hexadecimal digits: 37, 1 and 0x12ab give
// "3701-12ab", the form SetFrontEnd parses.
std::string TxSession::AddressText() const { return Format("%.2d%.2d-%.4x", A1High, A1Low, TermAddr); }

bool AnyNetworkInterfaceUp() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return true;  // unknown: carry on
    bool up = false;
    // The loopback interface counts too, since just the IFF_UP flag is tested; the search ends at
    // the first match.
    for (ifaddrs* a = list; a != nullptr && !up; a = a->ifa_next) up = (a->ifa_flags & IFF_UP) != 0;
    ::freeifaddrs(list);
    return up;
}

std::string FrontEndChannelRequest(const std::string& AddressText) {
    const size_t dash = AddressText.find('-');
    // A missing dash or a bad number becomes address 0 rather than an error. "3701-12ab" gives
    // "ATCT3701+12ab+3001", and "3701" gives "ATCT3701+0000+3001".
    const int addr = dash == std::string::npos ? -1 : ParseDigits(AddressText.substr(dash + 1), 16);
    return "ATCT" + AddressText.substr(0, 4) + "+" + Format("%.4x", addr < 0 ? 0 : addr) + "+3001";
}

// The idle limit is converted to seconds here because Passed and Tick compare seconds: 5 minutes
// are kept as 300.
TUpgradeWorker::TUpgradeWorker(TUpgradeConsole& Console, const TUpgradeSettings& Settings,
                               const TUpgradeFrameSettings& Frames, TUpgradeVariant Variant)
    : NetworkPresent(AnyNetworkInterfaceUp),
      FConsole(Console),
      FFrames(Frames),
      FVariant(Variant),
      FIdleLimit(static_cast<int64_t>(Settings.IdleMinutes) * 60),
      FSegmentInterval(Settings.SegmentInterval),
      FReplyWait(Settings.ReplyWait),
      FCheckInterval(Settings.CheckInterval) {}

// Sets up a front-end worker from its address text. All parts are parsed before the first field
// changes, so a false return leaves the worker as it was.
bool TUpgradeWorker::SetFrontEnd(const std::string& AddressText, bool Provincial) {
    // Four digits, a dash at index 4 and at least one address digit are needed; the substr calls
    // below rely on this length.
    if (AddressText.size() < 6 || AddressText[4] != '-') return false;
    const int high = ParseDigits(AddressText.substr(0, 2), 10);
    const int low = ParseDigits(AddressText.substr(2, 2), 10);
    const int addr = ParseDigits(AddressText.substr(5), 16);
    if (high < 0 || low < 0 || addr < 0) return false;
    FVariant = TUpgradeVariant::FrontEnd;
    FAddressText = AddressText;
    FSession.A1High = static_cast<uint8_t>(high);
    FSession.A1Low = static_cast<uint8_t>(low);
    FSession.TermAddr = static_cast<uint16_t>(addr);
    FSession.Seq = 0;
    FProvincial = Provincial;
    FGranted = false;
    // The request is plain text, not a protocol frame. It waits in FOut until the next step is
    // taken, and Tick holds the worker in Connected until the grant arrives.
    if (Provincial) {
        const std::string request = FrontEndChannelRequest(AddressText);
        FOut.emplace_back(request.begin(), request.end());
        FConsole.AddLogLine("下发请求连接命令：" + request + "  长度=" + std::to_string(request.size()));
    }
    return true;
}

// ---- frames ---------------------------------------------------------------------------------

std::vector<uint8_t> TUpgradeWorker::BuildFrame(uint8_t Afn, uint16_t Fn, const std::vector<uint8_t>& Data,
                                                bool Is16BytePW, const std::array<uint8_t, 16>& PW16, int PW1,
                                                int PW2) {
    // The order matters: header fields first, then the data at the end of the stream, then the
    // closing of the frame, the password and last the checksum, which must be computed over the
    // final bytes.
    TSendFrameStream s;
    s.SetAFN(Afn);
    s.SetDIR(0);
    s.SetPRM(1);
    s.SetFCB(0);
    s.SetFCV(0);
    s.SetFuncCodeByAFN();
    s.SetA1Low(ToBcd(FSession.A1Low));
    s.SetA1High(ToBcd(FSession.A1High));
    uint8_t* head = s.GetHeadPtr();
    // The address goes low byte first: 0x12ab is stored as ab, 12.
    head[9] = static_cast<uint8_t>(FSession.TermAddr & 0xFF);
    head[10] = static_cast<uint8_t>(FSession.TermAddr >> 8);
    s.SetMSA(MasterStation);
    s.SetGroupAddr(0);
    s.SetTpV(0);
    s.SetFIR(1);
    s.SetFIN(1);
    s.SetCON(1);
    // Four bits of the counter go out, so the number after 15 is 0 while FSession.Seq itself
    // counts on.
    s.SetSeq(static_cast<uint8_t>(FSession.Seq & 0x0F));
    s.SetPn(0);
    s.SetFn(Fn);
    s.Seek(0, TSeekOrigin::soEnd);
    if (!Data.empty()) s.Write(Data.data(), Data.size());
    s.Is16BytePW = Is16BytePW;
    s.PW16 = PW16;
    s.SetPWParams(PW1, PW2);
    s.FinishFrame(true);
    s.FillPW(true);
    s.FillCS();
    ++FSession.Seq;
    return s.Bytes();
}

// Uses the session's own password pair and never the 16-byte one; the upgrade, query and confirm
// frames go this way.
std::vector<uint8_t> TUpgradeWorker::WorkerFrame(uint8_t Afn, uint16_t Fn, const std::vector<uint8_t>& Data) {
    return BuildFrame(Afn, Fn, Data, false, {}, FSession.PW1, FSession.PW2);
}

// Uses the password settings of the console instead, including the 16-byte form. The address
// switch and its read-back are sent with these.
std::vector<uint8_t> TUpgradeWorker::ConsoleFrame(uint8_t Afn, uint16_t Fn, const std::vector<uint8_t>& Data) {
    return BuildFrame(Afn, Fn, Data, FFrames.Is16BytePW, FFrames.PW16, FFrames.PW1, FFrames.PW2);
}

void TUpgradeWorker::Send(std::vector<uint8_t> Frame) { FOut.push_back(std::move(Frame)); }

// Leaves FOut empty, so a frame is handed out once and is not written again with the next step.
std::vector<std::vector<uint8_t>> TUpgradeWorker::TakeFrames() { return std::exchange(FOut, {}); }

TUpgradeStep TUpgradeWorker::TakeStep() {
    TUpgradeStep step;
    step.Frames = TakeFrames();
    // Both flags stay set once raised, while the frames are emptied. Frames queued just before a
    // stop still leave with the step that reports it.
    step.Close = FClose;
    step.Stop = FEnded;
    return step;
}

void TUpgradeWorker::StopWorker(bool Close) {
    FEnded = true;
    // A close once asked for is kept: a later StopWorker(false) does not take it back.
    FClose = FClose || Close;
}

bool TUpgradeWorker::Passed(TUpgradeTime Since, TUpgradeTime Now, int64_t Seconds) const {
    // The division drops part seconds: after 2999 ms a wait of 3 has not passed, at 3000 ms it
    // has. A wait of 0 passes at once.
    return (Now - Since).count() / 1000 >= Seconds;
}

// ---- the loop -------------------------------------------------------------------------------

TUpgradeStep TUpgradeWorker::Begin(const std::function<TUpgradeTime()>& Clock) {
    // FT is what the state waits in Tick are measured from; FR is what the idle limit is measured
    // from.
    FState = TUpgradeState::Connected;
    FT = FR = FNow = Clock();
    if (FVariant == TUpgradeVariant::Server)
        FConsole.AddServerRow();
    else
        FConsole.UpdateFrontEndRow(FSession.AddressText());
    // The waits start once the row is there: the time the window took to serve the hand-over
    // is not the peer's.
    FT = FR = FNow = Clock();
    return TakeStep();
}

void TUpgradeWorker::Finish() {
    if (FVariant == TUpgradeVariant::Server) FConsole.RemoveServerRow();
}

// One pass of the loop: a stale partial frame is dropped, the current state acts if its wait is
// over, and then the network and the idle limit are checked. Those checks come last, so frames
// queued by the state still go out in the same step.
TUpgradeStep TUpgradeWorker::Tick(TUpgradeTime Now) {
    FNow = Now;
    if (FEnded) return TakeStep();
    if (FTail.Expired(Now)) FTail.Drop();
    const bool front = FVariant == TUpgradeVariant::FrontEnd;
    switch (FState) {
        case TUpgradeState::Connected:
            if (front) {
                // Readiness first: a pass that comes late (a busy host, a slow hand-over) must
                // not end a worker whose channel and connection are ready.
                if ((!FProvincial || FGranted) && FLinkOpen)
                    FState = TUpgradeState::QueryingVersion;
                else if (Passed(FT, Now, FReplyWait))
                    StopWorker(true);
            } else if (Passed(FT, Now, FIdleLimit)) {
                // Received bytes move FR but not FT, so a terminal that keeps talking yet stays in
                // Connected is still closed when the limit is reached.
                StopWorker(true);
            }
            break;
        case TUpgradeState::LoggedIn:
            // FT still dates from Begin, as the login does not move it. With a reply wait of 5 s
            // and a login at 2 s, the state changes at 5 s and the first version query leaves at
            // 10 s.
            if (Passed(FT, Now, FReplyWait)) {
                FT = Now;
                FState = TUpgradeState::QueryingVersion;
            }
            break;
        case TUpgradeState::QueryingVersion:
            // The query is repeated at each reply wait until HandleVersion moves the state on.
            if (Passed(FT, Now, FReplyWait)) {
                FT = Now;
                Send(WorkerFrame(0x09, 1));
            }
            break;
        case TUpgradeState::Starting:
            if (Passed(FT, Now, 10LL * FReplyWait)) {
                FT = Now;
                // The record is built anew for each repeat, so it follows the console's present
                // choice; an empty one gives up the start and returns to Idle.
                const std::vector<uint8_t> record = FConsole.BuildStartRecord();
                if (record.empty())
                    FState = TUpgradeState::Idle;
                else
                    Send(WorkerFrame(Afn13, 1, record));
            }
            break;
        case TUpgradeState::Sending:
            if (Passed(FT, Now, FSegmentInterval)) {
                // Sending counts as activity. The terminal does not answer each segment, so a long
                // run without a report would otherwise reach the idle limit.
                FR = Now;
                SendNextSegment();
                // SendNextSegment may have moved to Checkpoint or Finishing; this also starts the
                // wait of that new state.
                FT = Now;
            }
            break;
        case TUpgradeState::Resending:
            if (Passed(FT, Now, FSegmentInterval)) {
                FR = FT = Now;
                ResendSegment();
                // The state is tested again because the progress call lets the window run
                // commands, and a pause or cancel made there must not be overwritten. With three
                // missing segments, positions 0, 1 and 2 are sent before the return to Sending.
                if (!FEnded && FState == TUpgradeState::Resending && ++FResendPos >= FSession.MissingCount) {
                    FResendPos = 0;
                    FState = TUpgradeState::Sending;
                }
            }
            break;
        case TUpgradeState::Finishing:
            // The finish request is repeated until a confirmation completes the upgrade or a
            // status reply names missing segments.
            if (Passed(FT, Now, 10LL * FReplyWait)) {
                FT = Now;
                Send(WorkerFrame(Afn13, 4));
            }
            break;
        case TUpgradeState::Resetting:
            Send(WorkerFrame(0x01, 1));
            break;
        case TUpgradeState::Checkpoint:
            // No report came in time: sending goes on with the next segment, and a later report
            // can still name the gaps.
            if (Passed(FT, Now, 10LL * FReplyWait)) {
                FState = TUpgradeState::Sending;
                FT = Now;
            }
            break;
        // Nothing is timed here; these states are left by a reply or a console command.
        case TUpgradeState::Idle:
        case TUpgradeState::Switching:
        case TUpgradeState::Checking:
            break;
    }
    // NetworkPresent can be replaced, and an empty function turns this check off.
    if (!FEnded && NetworkPresent && !NetworkPresent()) StopWorker(true);
    // The idle limit, for front-end workers too: a silent connection does not keep its worker.
    if (!FEnded && (Now - FR).count() / 1000 > FIdleLimit) StopWorker(true);
    return TakeStep();
}

TUpgradeStep TUpgradeWorker::OnBytes(const uint8_t* Data, size_t Size, TUpgradeTime Now) {
    FNow = Now;
    if (FEnded || Size == 0) return TakeStep();
    FR = Now;
    // A channel answer is plain text and takes the whole read, so it must be caught before the
    // bytes reach the frame parser.
    if (FVariant == TUpgradeVariant::FrontEnd && FProvincial && HandleChannelAnswer(Data, Size)) return TakeStep();

    // Bytes without a complete frame are dropped without a message.
    if (FTail.Expired(Now)) FTail.Drop();
    // Puts the unfinished rest of the last read in front of the new bytes, so a frame split over
    // two reads is found whole.
    const std::vector<uint8_t> bytes = FTail.Join(Data, Size);
    TBareReadFrameStream bare;
    bare.LoadBytes(bytes.data(), bytes.size());
    size_t consumed = 0;
    bool last = false;
    int len = 0;
    while (!FEnded && bare.ReadFrame(last, len)) {
        // ReadPtr counts from the start of what is left, while start and consumed count from the
        // start of bytes. A frame at 3 of length 20 sets consumed to 23; if the next lies at 0 of
        // the rest, it starts at 23.
        const size_t start = consumed + static_cast<size_t>(bare.ReadPtr);
        consumed = start + static_cast<size_t>(len);
        HandleUpgradeReply(bytes.data() + start, static_cast<size_t>(len));
        if (!bare.LoadRest()) break;
    }
    // What follows the last whole frame is kept with its time, so that it can expire if the
    // remainder does not come.
    if (!FEnded) FTail.Keep(bytes.data(), bytes.size(), consumed, Now);
    return TakeStep();
}

bool TUpgradeWorker::HandleChannelAnswer(const uint8_t* Data, size_t Size) {
    // False hands the bytes on to the frame parser; true means they are used up, even when the
    // code is incomplete.
    if (Size < 4 || std::memcmp(Data, "ATCT", 4) != 0) return false;
    // The code is read only when its four characters are there.
    if (Size < 8) return true;
    const std::string code(reinterpret_cast<const char*>(Data) + 4, 4);
    if (code == "0001") {
        // Tick needs this flag, besides an open link, before a provincial worker may query the
        // version.
        FGranted = true;
        FLogText = "请求成功，透明方式发送";
    } else if (code == "0002") {
        FLogText = "终端不在线";
    } else if (code == "0003") {
        FLogText = "通道繁忙，稍后重试";
    } else if (code == "0004") {
        FLogText = "升级未被许可";
    }
    if (!FLogText.empty()) FConsole.AddLogLine(FLogText);
    return true;
}

// ---- replies --------------------------------------------------------------------------------

void TUpgradeWorker::TellState() { FConsole.ShowWorkerState(FSession, FState); }

void TUpgradeWorker::HandleUpgradeReply(const uint8_t* Frame, size_t Size) {
    TBareReadFrameStream bare;
    bare.LoadBytes(Frame, Size);
    bool last = false;
    int len = 0;
    if (!bare.ReadFrame(last, len)) return;
    // The password length must match the settings, since it decides where the data area ends.
    const TReceiveFrameStream r(bare, FFrames.Is16BytePW ? 1 : 0);
    const uint8_t* data = r.GetDataArea();
    // A missing data area or a negative length becomes 0, so the handlers get a size they can
    // check.
    const size_t dataLen = data == nullptr ? 0 : static_cast<size_t>(std::max(0, r.Layout(true).DataLen()));
    const uint16_t fn = r.GetFn();
    const bool front = FVariant == TUpgradeVariant::FrontEnd;

    switch (r.GetAFN()) {
        case 0x02:
            if (fn == 1) FState = TUpgradeState::LoggedIn;
            // A server worker learns its terminal's address from this frame; a front-end worker
            // keeps the one given to SetFrontEnd.
            if (!front) {
                FSession.TermAddr = r.GetA2();
                FSession.A1Low = r.GetA1Low();
                FSession.A1High = r.GetA1High();
            }
            // Taken over before the confirmation is built, so the answer carries the number of the
            // frame it answers.
            FSession.Seq = r.GetSeq();
            if (FState == TUpgradeState::LoggedIn) TellState();
            Send(WorkerFrame(0x00, 1));
            break;
        case 0x09:
            if (fn == 1) HandleVersion(data, dataLen);
            break;
        case 0x00:
            if (fn == 1) {
                // A confirmation does not say what it confirms; the current state decides that,
                // and in other states it is ignored.
                if (FState == TUpgradeState::Starting) {
                    FState = TUpgradeState::Sending;
                } else if (FState == TUpgradeState::Finishing) {
                    // Idle is set before Complete, which for a front-end worker replaces it with
                    // Connected and stops the worker.
                    FState = TUpgradeState::Idle;
                    Complete();
                } else if (FState == TUpgradeState::Switching) {
                    // The confirmation alone does not prove the switch: the parameters are read
                    // back and compared in HandleSwitchCheck.
                    Send(ConsoleFrame(0x0A, 3));
                    FState = TUpgradeState::Checking;
                }
            } else if (fn == 2) {
                FState = TUpgradeState::Idle;
            } else if (fn == 3) {
                HandleDeny(data, dataLen);
            } else if (fn == 4 && front) {
                FSession.Message = "错误: 前置机没有找到该终端";
                TellState();
                // Cleared at once, so that the next state shown does not repeat the error.
                FSession.Message.clear();
                FState = TUpgradeState::Idle;
            }
            break;
        case 0x0A:
            if (fn == 3 && FState == TUpgradeState::Checking) HandleSwitchCheck(data, dataLen);
            break;
        case Afn13:
            if (fn == 3 || fn == 4) HandleStatusReply(data, dataLen);
            break;
        default:
            break;
    }
}

void TUpgradeWorker::HandleVersion(const uint8_t* Data, size_t Size) {
    auto unit = TAFN09_F1_Class::Create<TAFN09_F1_Class>();
    unit->LoadFromBuffer(Data, Size);
    // The session arrays set the copy lengths, so each must be no longer than the record field of
    // the same name.
    std::memcpy(FSession.VendorCode.data(), unit->Rec.Ptr("VendorCode"), FSession.VendorCode.size());
    std::memcpy(FSession.DeviceNo.data(), unit->Rec.Ptr("DeviceNo"), FSession.DeviceNo.size());
    std::memcpy(FSession.SoftVersion.data(), unit->Rec.Ptr("SoftVersion"), FSession.SoftVersion.size());
    // A late answer to a repeated query must not stop an upgrade or switch already under way.
    switch (FState) {
        case TUpgradeState::Connected:
        case TUpgradeState::LoggedIn:
        case TUpgradeState::QueryingVersion:
            FState = TUpgradeState::Idle;
            break;
        default:
            break;
    }
    TellState();
}

void TUpgradeWorker::Complete() {
    FConsole.ShowSegmentProgress(0);
    // A front-end worker returns to its first state, which ends it.
    if (FVariant == TUpgradeVariant::FrontEnd) {
        FState = TUpgradeState::Connected;
        StopWorker(true);
    }
}

void TUpgradeWorker::HandleDeny(const uint8_t* Data, size_t Size) {
    // Set before the item is read, so a denial that cannot be parsed also halts the worker.
    FState = TUpgradeState::Idle;
    TUpgradeDenyItem item;
    if (!item.Load(Data, Size) || item.Afn != Afn13 || item.Error > 19) return;
    if (item.Fn == 1 && item.Error == 1) {
        // Busy with this upgrade already: ask what it holds and go on from there.
        Send(WorkerFrame(Afn13, 3, TUpgradeSegmentRecord::StatusRequest()));
        // The reply to this request brings the highest segment held and the bitmap, from which
        // HandleStatusReply resumes.
        FState = TUpgradeState::Checkpoint;
        return;
    }
    // Functions 1 to 4 are those the worker sends as start, cancel, segment and finish; a refusal
    // of one ends the task and, for a front-end worker, the worker too.
    const bool endsTask = item.Fn >= 1 && item.Fn <= 4;
    if (endsTask) FConsole.ShowTaskFailed();
    if (item.Error != 1) {
        FSession.Message = "错误: " + (item.Error == 0 ? std::string("0") : UpgradeErrorText(item.Error));
        TellState();
        FSession.Message.clear();
    }
    if (endsTask && FVariant == TUpgradeVariant::FrontEnd) StopWorker(true);
}

void TUpgradeWorker::HandleSwitchCheck(const uint8_t* Data, size_t Size) {
    // Compared with the bytes sent, not asked of the console again: settings changed meanwhile
    // are not what the terminal holds, and a refusal would be told of a switch that went.
    const std::vector<uint8_t>& wanted = FSwitchSent;
    if (Size < TUpgradeSwitchParams::Size || wanted.size() != TUpgradeSwitchParams::Size) return;
    static_assert(Afn4F3Layout.FixedSize == TUpgradeSwitchParams::Size);
    auto unit = TAFN4_ItemBasic_Class::Create<TAFN4_F3_Class>();
    unit->Rec.Load(Data, TUpgradeSwitchParams::Size);
    TRecord<Afn4F3Layout> want;
    want.Load(wanted.data(), wanted.size());
    const auto& got = unit->Rec;
    // Fields are compared one by one, so a difference in a field not named below does not count
    // against the switch.
    const auto same = [&](TFieldName<Afn4F3Layout> Field) {
        const size_t n = Afn4F3Layout.Fields[Field.Index()].Size;
        return std::equal(got.Ptr(Field), got.Ptr(Field) + n, want.Ptr(Field));
    };
    if (same("MainIp") && same("MainPort") && same("BackupIp") && same("BackupPort") && same("Apn")) {
        FSwitchChecked = true;
        FConsole.LogSwitchDone();
        FState = TUpgradeState::Idle;
    }
}

void TUpgradeWorker::HandleStatusReply(const uint8_t* Data, size_t Size) {
    TUpgradeStatusReply reply;
    if (!reply.Load(Data, Size)) return;
    // The larger number wins. A late reply with 32 does not pull a worker at 40 back, while a new
    // worker at 0 told 120 goes on with segment 121.
    FSession.CurSegment = std::max<int>(FSession.CurSegment, reply.Highest);
    FSession.Bitmap.fill(0);
    std::copy(reply.Bitmap.begin(), reply.Bitmap.end(), FSession.Bitmap.begin());
    // Limits the later scan to bytes really received; the zeros after them would otherwise read as
    // missing segments.
    FBitmapBytes = reply.Bitmap.size();
    // A late reply must not restart a worker that is paused, cancelled, resetting or switching.
    switch (FState) {
        case TUpgradeState::Starting:
        case TUpgradeState::Sending:
        case TUpgradeState::Resending:
        case TUpgradeState::Finishing:
        case TUpgradeState::Checkpoint:
            BuildMissingSegmentList();
            break;
        default:
            break;
    }
}

// ---- segments -------------------------------------------------------------------------------

void TUpgradeWorker::BuildMissingSegmentList() {
    // A set bit means the segment is held, lowest bit first, with numbers from 1. Bytes 0xFB, 0x01
    // and CurSegment 10 give 3 and 10 as missing; 11 to 16 are also clear but not sent yet. Gaps
    // beyond MissingRoom wait for a later report.
    FSession.MissingCount = 0;
    FResendPos = 0;
    for (size_t i = 0; i < FBitmapBytes && FSession.MissingCount < static_cast<int>(TxSession::MissingRoom); ++i) {
        for (int j = 0; j < 8; ++j) {
            if ((FSession.Bitmap[i] >> j) & 1) continue;
            const int number = static_cast<int>(i) * 8 + j + 1;
            if (number > FSession.CurSegment) continue;
            FSession.Missing[static_cast<size_t>(FSession.MissingCount++)] = number;
            if (FSession.MissingCount == static_cast<int>(TxSession::MissingRoom)) break;
        }
    }
    if (FSession.MissingCount > 0) {
        FState = TUpgradeState::Resending;
        return;
    }
    // A clean line: feed faster, poll less.
    if (FSegmentInterval > 2) {
        // Interval 9 and check 10 become 4 and 30 after one report without gaps, then 2 and 80
        // after the next, and stay there.
        FSegmentInterval = std::max(2, FSegmentInterval / 2);
        FCheckInterval = std::min(80, FCheckInterval * 3);
    }
    // In Finishing all segments are out, so the worker keeps waiting for the confirmation instead
    // of reading on.
    if (FState != TUpgradeState::Finishing) FState = TUpgradeState::Sending;
}

void TUpgradeWorker::SendNextSegment() {
    bool last = false;
    // CurSegment is the number of the last segment sent, counted from 1, and so also the index,
    // counted from 0, of the next one to read.
    const std::vector<uint8_t> segment = FConsole.ReadUpgradeSegment(FSession.CurSegment, last);
    // Empty with last set means the end of the file, so the finish is requested; empty without it
    // means nothing could be read, and the worker goes Idle.
    if (segment.empty()) {
        if (last) {
            FState = TUpgradeState::Finishing;
            Send(WorkerFrame(Afn13, 4));
        } else {
            FState = TUpgradeState::Idle;
        }
        return;
    }
    ++FSession.CurSegment;
    // A refusal from the window stops the worker before this segment is queued.
    if (!FConsole.ShowSegmentProgress(FSession.CurSegment)) {
        StopWorker(true);
        return;
    }
    // The last segment asks for a report whatever its number, so gaps at the end of the file are
    // found before the finish.
    const bool report = last || FSession.CurSegment % CheckEvery() == 0;
    if (report) FState = TUpgradeState::Checkpoint;
    if (TUpgradeSegmentRecord::Fits(segment.size()))
        Send(WorkerFrame(Afn13, 3,
                         TUpgradeSegmentRecord::Build(static_cast<uint16_t>(FSession.CurSegment), report,
                                                      segment.data(), segment.size())));
}

void TUpgradeWorker::ResendSegment() {
    if (FResendPos >= FSession.MissingCount) return;
    const int number = FSession.Missing[static_cast<size_t>(FResendPos)];
    bool last = false;
    // Missing holds numbers from 1, the console reads by index from 0: segment 3 is read at 2.
    const std::vector<uint8_t> segment = FConsole.ReadUpgradeSegment(number - 1, last);
    if (!segment.empty() && TUpgradeSegmentRecord::Fits(segment.size()))
        Send(WorkerFrame(Afn13, 3,
                         TUpgradeSegmentRecord::Build(static_cast<uint16_t>(number), false, segment.data(),
                                                      segment.size())));
    if (!FConsole.ShowResendProgress(FResendPos + 1, FSession.MissingCount)) {
        Send(WorkerFrame(0x01, 1));
        StopWorker(true);
    }
}

// ---- console commands -----------------------------------------------------------------------

bool TUpgradeWorker::StartUpgrade() {
    if (FState != TUpgradeState::Idle) return false;
    const std::vector<uint8_t> record = FConsole.BuildStartRecord();
    // The state changes after this test, so a failed start leaves the worker Idle. CurSegment is
    // not reset, so sending continues after the segments already counted.
    if (record.empty()) return false;
    FState = TUpgradeState::Starting;
    Send(WorkerFrame(Afn13, 1, record));
    return true;
}

void TUpgradeWorker::PauseWorker(bool Pause) {
    // A second pause is ignored; it would otherwise save Idle over the state to return to.
    if (Pause && !FPaused) {
        FSaved = FState;
        FState = TUpgradeState::Idle;
        FPaused = true;
    } else if (!Pause && FPaused) {
        FState = FSaved;
        FPaused = false;
    }
}

void TUpgradeWorker::RequestReset() {
    if (FState == TUpgradeState::Idle) FState = TUpgradeState::Resetting;
}

bool TUpgradeWorker::StartAddressSwitch() {
    if (FState != TUpgradeState::Idle) return false;
    // Settings that cannot go as they stand give no bytes (the console has told why): nothing
    // is sent and the worker stays Idle.
    const std::vector<uint8_t> params = FConsole.BuildSwitchParams();
    if (params.size() != TUpgradeSwitchParams::Size) return false;
    FState = TUpgradeState::Switching;
    // Kept for HandleSwitchCheck, which compares the read-back with these bytes.
    FSwitchSent = params;
    Send(ConsoleFrame(0x04, 3, params));
    return true;
}

// Works from any state. The count returns to 0, so the next upgrade starts with the first segment.
void TUpgradeWorker::SendCancel() {
    Send(WorkerFrame(Afn13, 2));
    FSession.CurSegment = 0;
    FState = TUpgradeState::Idle;
    // Without this, a later resume would bring back the state saved before the cancel.
    FPaused = false;
}
