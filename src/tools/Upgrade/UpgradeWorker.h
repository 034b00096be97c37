#pragma once
// The upgrade worker: carries one terminal from its login through the version query, the start
// record, paced segments, status replies and resends to completion, and runs cancel, pause,
// reset and the master-station address switch.
//
// Qt-free and without threads: it is driven by the bytes read from the connection and by a
// clock. Its shell (a thread per connection) calls Begin once, then on every pass Tick(now) and,
// when bytes came, OnBytes(bytes, now); it writes the frames each step gives, whole and in
// order, closes the connection and ends when the step says so, and calls Finish when it ends.
// The console's commands (StartUpgrade ...) queue their frames; the next step hands them out
// (TakeFrames gives them at once). Everything the worker needs of the window and the upgrade
// file goes through TUpgradeConsole. Calls are not locked: the shell serialises them.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "PubDef/Frame/FrameTail.h"

// Milliseconds of the shell's clock (the wait clock, which a test may hold).
using TUpgradeTime = std::chrono::milliseconds;

// The codes the console sees.
enum class TUpgradeState : uint8_t {
    Connected = 0,
    LoggedIn = 1,
    QueryingVersion = 2,
    Starting = 3,
    Sending = 5,
    Resending = 6,
    Finishing = 7,
    Resetting = 9,
    Idle = 10,
    Checkpoint = 11,
    Switching = 12,
    Checking = 16,
};

// The worker record.
struct TxSession {
    static constexpr size_t MissingRoom = 2048;

    uint16_t TermAddr = 0;  // A2 of the terminal's last AFN 02H frame
    int Seq = 0;            // sequence counter; its low four bits go into SEQ
    uint8_t A1Low = 0;      // area code bytes, read as BCD
    uint8_t A1High = 0;
    uint8_t PW1 = 0;  // 2-byte password parameters of worker frames
    uint8_t PW2 = 0;
    std::array<char, 4> VendorCode{};
    std::array<char, 8> DeviceNo{};
    std::array<char, 4> SoftVersion{};
    std::array<uint8_t, 261> Bitmap{};  // at most 258 used
    std::array<int, MissingRoom> Missing{};
    int MissingCount = 0;
    int CurSegment = 0;   // highest segment sent or reported
    std::string Message;  // "错误: " and a text while a deny is shown

    // "%.2d%.2d-%.4x" of A1 high, A1 low and the terminal address.
    std::string AddressText() const;
};

// Copied from the console's settings when the worker is made.
struct TUpgradeSettings {
    int IdleMinutes = 16;      // TERMHB_DELAY
    int SegmentInterval = 1;   // COLLDATA_DELAY, seconds
    int ReplyWait = 5;         // Login_Delay, seconds
    int CheckInterval = 10;    // CheckoutPacks, segments
};

// The password mode and bytes of the console's frame settings, for the frames of the address
// switch and for reading received frames.
struct TUpgradeFrameSettings {
    bool Is16BytePW = false;
    std::array<uint8_t, 16> PW16{};
    int PW1 = 0;  // as the frame settings keep them: a frame refuses one past a byte
    int PW2 = 0;
};

// What the worker asks of the upgrade console (on the window's thread, in the shell).
class TUpgradeConsole {
public:
    virtual ~TUpgradeConsole() = default;
    // Server workers: a row when the worker starts, removed when it ends.
    virtual void AddServerRow() {}
    virtual void RemoveServerRow() {}
    // Front-end workers: the row of the address text.
    virtual void UpdateFrontEndRow(const std::string& /*AddressText*/) {}
    // After a login, a version answer or a deny; the console may start the upgrade or the
    // address switch from here. True when the row was new.
    virtual bool ShowWorkerState(const TxSession& Session, TUpgradeState State) = 0;
    // Before each new segment; 0: the upgrade is complete. False: the row is gone.
    virtual bool ShowSegmentProgress(int Segment) = 0;
    // After each resent segment (the count resent so far, from 1). False: give up.
    virtual bool ShowResendProgress(int Resent, int MissingCount) = 0;
    // The task ended on a deny without completing: its slot is freed, the row will be failed.
    virtual void ShowTaskFailed() = 0;
    // The 61-byte start record; empty when no file is loaded.
    virtual std::vector<uint8_t> BuildStartRecord() = 0;
    // The bytes of segment Index (from 0); empty with Last set past the last segment.
    virtual std::vector<uint8_t> ReadUpgradeSegment(int Index, bool& Last) = 0;
    // The 28 switch bytes; empty when the settings cannot go as they stand (the console tells
    // why), and the switch sends nothing. Asked once per switch, when it is to go.
    virtual std::vector<uint8_t> BuildSwitchParams() = 0;
    virtual void LogSwitchDone() = 0;
    // A line for the log pane (front-end channel messages).
    virtual void AddLogLine(const std::string& /*Text*/) {}
};

// What one step asks of the shell.
struct TUpgradeStep {
    std::vector<std::vector<uint8_t>> Frames;  // write each whole, in order
    bool Close = false;                         // close the connection
    bool Stop = false;                          // the worker ends
};

enum class TUpgradeVariant { Server, FrontEnd };

class TUpgradeWorker {
public:
    TUpgradeWorker(TUpgradeConsole& Console, const TUpgradeSettings& Settings, const TUpgradeFrameSettings& Frames,
                   TUpgradeVariant Variant = TUpgradeVariant::Server);

    // Front-end workers: the address text ("9101-00AB") gives A1 and the terminal address; with
    // the provincial flag the channel request is queued and logged. False for a bad text.
    bool SetFrontEnd(const std::string& AddressText, bool Provincial);
    // Front-end workers: whether the connection to the front-end processor is open.
    void SetLinkOpen(bool Open) { FLinkOpen = Open; }
    // Whether the host has a network (every pass asks; none ends the worker).
    std::function<bool()> NetworkPresent;

    // The worker starts: Connected, the console's row, T := R := now (read after the row).
    TUpgradeStep Begin(const std::function<TUpgradeTime()>& Clock);
    TUpgradeStep Begin(TUpgradeTime Now) {
        return Begin([Now] { return Now; });
    }
    // One pass of the loop without bytes: the state's action, the network and idle checks.
    TUpgradeStep Tick(TUpgradeTime Now);
    // Bytes read from the connection: every complete frame in order. An unfinished frame at
    // the end is kept for the next bytes (FrameTail.h: only from a head the frame search
    // takes, bounded by the longest frame, given up after its quiet time on the shell's clock).
    TUpgradeStep OnBytes(const uint8_t* Data, size_t Size, TUpgradeTime Now);
    TUpgradeStep OnBytes(const std::vector<uint8_t>& Bytes, TUpgradeTime Now) {
        return OnBytes(Bytes.data(), Bytes.size(), Now);
    }
    // The worker has ended: the console's row goes (server workers).
    void Finish();

    // Console commands; each takes effect only in its state.
    bool StartUpgrade();               // Idle -> Starting, start record sent
    void PauseWorker(bool Pause);      // pause: state saved, Idle; resume: saved state back
    void RequestReset();               // Idle -> Resetting
    bool StartAddressSwitch();         // Idle -> Switching, switch parameters sent (none: stays Idle)
    void SendCancel();                 // AFN 13H F2, current segment 0, Idle; any state
    std::vector<std::vector<uint8_t>> TakeFrames();

    TUpgradeState State() const { return FState; }
    const TxSession& Session() const { return FSession; }
    TxSession& Session() { return FSession; }
    int SegmentInterval() const { return FSegmentInterval; }
    int CheckInterval() const { return FCheckInterval; }
    int ResendPosition() const { return FResendPos; }
    bool Ended() const { return FEnded; }
    // Set after a matching answer to the switch check.
    bool SwitchChecked() const { return FSwitchChecked; }

    // The record's parts, public for the tests of their rules.
    void HandleUpgradeReply(const uint8_t* Frame, size_t Size);
    void SendNextSegment();
    void BuildMissingSegmentList();
    void ResendSegment();

    // Worker frames: 2-byte password with the record's parameters where one is needed.
    std::vector<uint8_t> WorkerFrame(uint8_t Afn, uint16_t Fn, const std::vector<uint8_t>& Data = {});
    // The address switch's frames: the password of the console's frame settings.
    std::vector<uint8_t> ConsoleFrame(uint8_t Afn, uint16_t Fn, const std::vector<uint8_t>& Data = {});

private:
    std::vector<uint8_t> BuildFrame(uint8_t Afn, uint16_t Fn, const std::vector<uint8_t>& Data, bool Is16BytePW,
                                    const std::array<uint8_t, 16>& PW16, int PW1, int PW2);
    void Send(std::vector<uint8_t> Frame);
    TUpgradeStep TakeStep();
    void StopWorker(bool Close);
    void Complete();
    void HandleDeny(const uint8_t* Data, size_t Size);
    void HandleStatusReply(const uint8_t* Data, size_t Size);
    void HandleVersion(const uint8_t* Data, size_t Size);
    void HandleSwitchCheck(const uint8_t* Data, size_t Size);
    void TellState();
    bool HandleChannelAnswer(const uint8_t* Data, size_t Size);
    bool Passed(TUpgradeTime Since, TUpgradeTime Now, int64_t Seconds) const;
    int CheckEvery() const { return FCheckInterval < 1 ? 1 : FCheckInterval; }

    TUpgradeConsole& FConsole;
    TUpgradeFrameSettings FFrames;
    TUpgradeVariant FVariant;
    TxSession FSession;
    TUpgradeState FState = TUpgradeState::Connected;
    TUpgradeState FSaved = TUpgradeState::Idle;
    bool FPaused = false;
    int FResendPos = 0;
    int64_t FIdleLimit;  // seconds
    int FSegmentInterval;
    int FReplyWait;
    int FCheckInterval;
    TUpgradeTime FT{0};
    TUpgradeTime FR{0};
    TUpgradeTime FNow{0};
    size_t FBitmapBytes = 0;  // bitmap bytes of the last status reply
    TFrameTail FTail;
    std::vector<std::vector<uint8_t>> FOut;
    bool FEnded = false;
    bool FClose = false;
    bool FSwitchChecked = false;
    // The switch bytes last sent: the check answer is compared with what the terminal was told.
    std::vector<uint8_t> FSwitchSent;
    // Front-end workers.
    std::string FAddressText;
    bool FProvincial = false;
    bool FGranted = false;
    bool FLinkOpen = true;
    std::string FLogText;
};

// Whether any network interface (loopback included) is up.
bool AnyNetworkInterfaceUp();
// "ATCT" + the area code's four characters + "+" + the terminal address in four upper-case
// hexadecimal digits + "+3001".
std::string FrontEndChannelRequest(const std::string& AddressText);
