// The upgrade worker on a fake clock: the terminal's frames go in as bytes, the worker's frames
// are read back with the terminal simulator's own codec.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fakes/HexText.h"
#include "fakes/FakeUpgradeConsole.h"
#include "fakes/TerminalSim.h"
#include "tools/Upgrade/UpgradeWorker.h"

using ::testing::ElementsAre;
using Frame = TerminalSim::Frame;
using S = TUpgradeState;

namespace {

// Holds one worker and the only clock it sees. A test builds the worker with Make or one of the
// ...At helpers, moves time with At and answers as the terminal with Feed; Take collects whatever
// the worker gives back. Nothing happens between these calls, so every wait can be checked to the
// second.
class UpgradeWorkerTest : public ::testing::Test {
public:
    FakeUpgradeConsole console;
    TUpgradeSettings settings{16, 1, 5, 10};
    TUpgradeFrameSettings frames;
    std::unique_ptr<TUpgradeWorker> w;
    TerminalSim term;
    TUpgradeTime now{0};
    std::vector<std::vector<uint8_t>> raw;  // every frame the worker wrote
    // The same frames as raw, decoded; tests clear it or look at its end, since it grows over the
    // whole test.
    std::vector<Frame> sent;
    // Both flags latch: once a step has set them they stay set, also for a new worker from Make,
    // until the test clears them.
    bool closed = false;
    bool stopped = false;

    void SetUp() override { console.LoadFile(2500, 100); }  // 25 segments

    // Replaces any earlier worker, so settings and frames have to be changed before this call. A
    // front-end worker is not begun here, because SetFrontEnd must come before Begin.
    void Make(int sec, TUpgradeVariant variant = TUpgradeVariant::Server) {
        now = TUpgradeTime(sec * 1000);
        w = std::make_unique<TUpgradeWorker>(console, settings, frames, variant);
        // Stubbed so that the result does not hang on the interfaces of the machine running the
        // test.
        w->NetworkPresent = [] { return true; };
        if (variant == TUpgradeVariant::Server) Take(w->Begin(now));
    }
    std::vector<Frame> Take(const TUpgradeStep& step) {
        std::vector<Frame> out;
        for (const auto& f : step.Frames) {
            raw.push_back(f);
            // Parse gets a copy, which leaves the bytes in raw as the worker wrote them.
            std::vector<uint8_t> buf = f;
            for (Frame& p : TerminalSim::Parse(buf)) out.push_back(p);
        }
        sent.insert(sent.end(), out.begin(), out.end());
        closed = closed || step.Close;
        stopped = stopped || step.Stop;
        return out;
    }
    // StartUpgrade, StartAddressSwitch and SendCancel return no step; their frames wait in the
    // worker's queue. Taking them at once keeps them apart from the frames of the next pass.
    std::vector<Frame> TakeQueued() { return Take(TUpgradeStep{w->TakeFrames(), false, false}); }
    // Sets the clock to an absolute second and runs a single pass, however far the jump: At(5)
    // followed by At(10) is two passes, not one for each second between.
    std::vector<Frame> At(int sec) {
        now = TUpgradeTime(sec * 1000);
        return Take(w->Tick(now));
    }
    // The bytes arrive at the current time and no pass is run, so a change of state seen right
    // after Feed comes from the frame alone.
    std::vector<Frame> Feed(const TerminalSim::Uplink& u) { return Take(w->OnBytes(term.Build(u), now)); }

    static TerminalSim::Uplink Up(uint8_t afn, uint16_t fn, std::vector<uint8_t> data = {}) {
        TerminalSim::Uplink u;
        u.Afn = afn;
        u.Fn = fn;
        u.Data = std::move(data);
        u.Func = 8;
        return u;
    }
    static TerminalSim::Uplink Login(uint8_t seq) {
        TerminalSim::Uplink u = Up(0x02, 1);
        u.Prm = u.Con = true;
        u.Func = 9;
        u.Seq = seq;
        return u;
    }
    // Sixteen characters of text, filled up with zeros to 41 bytes. Feeding it takes a querying
    // worker to Idle.
    static TerminalSim::Uplink Version() {
        const std::string text = std::string("TBSM") + "00000001" + "0.99";
        std::vector<uint8_t> d(text.begin(), text.end());
        d.resize(41, 0x00);
        return Up(0x09, 1, d);
    }
    // One denied item: the AFN of the refused frame, four bytes naming its Fn, and the reason
    // code.
    static TerminalSim::Uplink Deny(uint16_t fn, uint8_t code) {
        uint8_t dadt[4];
        TerminalSim::EncodeDADT(0, fn, dadt);
        return Up(0x00, 3, {0x13, dadt[0], dadt[1], dadt[2], dadt[3], code});
    }
    // A status reply of `bits` segments, the highest received, and a bitmap of `fill` bytes.
    static TerminalSim::Uplink Status(int bits, int highest, uint8_t fill, size_t bytes = 0) {
        std::vector<uint8_t> d = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                                  static_cast<uint8_t>(highest), static_cast<uint8_t>(highest >> 8)};
        // One bit for each segment, set when it was received: fill 0xFF reports all as received,
        // 0x00 all as missing. Without a given length the bitmap is rounded up to whole bytes, so
        // 25 segments take (25 + 7) / 8 = 4.
        d.resize(4 + (bytes ? bytes : static_cast<size_t>((bits + 7) / 8)), fill);
        return Up(0x13, 3, d);
    }

    // Each brings the worker into its state with the base of its wait (T) at sec.
    void LoggedInAt(int sec) {
        Make(sec);
        Feed(Login(1));
    }
    void QueryingAt(int sec) {
        // The login is put 5 s earlier because LoggedIn lasts that long; the pass at sec then
        // makes the change, and the query's own wait starts at sec.
        LoggedInAt(sec - 5);
        At(sec);
    }
    void IdleAt(int sec) {
        // The answer comes before the query has gone out, which happens 5 s after sec. The worker
        // takes it all the same, and Idle starts exactly at sec.
        QueryingAt(sec);
        Feed(Version());
    }
    void StartingAt(int sec) {
        IdleAt(sec);
        // A failed ASSERT returns from this helper only; the calling test runs on, so its own
        // state checks still matter.
        ASSERT_TRUE(w->StartUpgrade());
        TakeQueued();
    }
    void SendingAt(int sec) {
        // The terminal's confirmation of the start record moves the worker to Sending at sec; the
        // first segment goes one interval later.
        StartingAt(sec);
        Feed(Up(0x00, 1));
    }
    void CheckpointAt(int sec) {
        // With an interval of 1 the very first segment asks for a report, so one pass reaches
        // Checkpoint. The change stays in the fixture's settings.
        settings.CheckInterval = 1;
        SendingAt(sec - 1);
        At(sec);
    }
    void ResendingAt(int sec) {
        CheckpointAt(sec);
        // The highest received is 1, so of the 25 bits shown as missing just segment 1 enters the
        // list, and a single resend empties it.
        Feed(Status(25, 1, 0x00));
    }
    void FinishingAt(int sec) {
        // A file of one block makes the first segment also the last. For sec 1000 the segment goes
        // at 949, its checkpoint runs out unanswered 50 s later at 999, and the pass at 1000 finds
        // nothing left to send.
        console.LoadFile(100, 100);
        SendingAt(sec - 52);
        At(sec - 51);  // the only segment: Checkpoint
        At(sec - 1);   // Sending
        At(sec);       // no further segment: Finishing
    }
    void SwitchingAt(int sec) {
        IdleAt(sec);
        ASSERT_TRUE(w->StartAddressSwitch());
        TakeQueued();
    }

    // Segment numbers (with bit 15) of the AFN 13H F3 frames among frames.
    static std::vector<int> SegmentWords(const std::vector<Frame>& frames) {
        // A status request is an F3 frame as well and shows up here as 0x8000: segment 0 with the
        // report bit.
        std::vector<int> out;
        for (const Frame& f : frames)
            if (f.Afn == 0x13 && f.Fn == 3 && f.Data.size() >= 2) out.push_back(f.Data[0] | (f.Data[1] << 8));
        return out;
    }
};

// One state's timing: how to enter it at T, how long it stays quiet, and what the pass at T + Wait
// does.
struct StateRow {
    const char* Name;
    std::function<void(UpgradeWorkerTest&, int)> Enter;
    S Entered;
    int Wait;  // seconds from T
    int Afn;   // the frame sent when the wait has passed; -1 none
    int Fn;
    S Next;
    bool Closes;
};

}  // namespace

TEST_F(UpgradeWorkerTest, EveryStateWaitsItsTimeThenActs) {
    // The 600 s rows of Idle, Switching and Checking show that these states do nothing of their
    // own for that long; the idle limit comes later.
    const StateRow rows[] = {
        {"Connected", [](auto& t, int s) { t.Make(s); }, S::Connected, 960, -1, 0, S::Connected, true},
        {"LoggedIn", [](auto& t, int s) { t.LoggedInAt(s); }, S::LoggedIn, 5, -1, 0, S::QueryingVersion, false},
        {"QueryingVersion", [](auto& t, int s) { t.QueryingAt(s); }, S::QueryingVersion, 5, 0x09, 1,
         S::QueryingVersion, false},
        {"Starting", [](auto& t, int s) { t.StartingAt(s); }, S::Starting, 50, 0x13, 1, S::Starting, false},
        {"Sending", [](auto& t, int s) { t.SendingAt(s); }, S::Sending, 1, 0x13, 3, S::Sending, false},
        {"Resending", [](auto& t, int s) { t.ResendingAt(s); }, S::Resending, 1, 0x13, 3, S::Sending, false},
        {"Finishing", [](auto& t, int s) { t.FinishingAt(s); }, S::Finishing, 50, 0x13, 4, S::Finishing, false},
        {"Checkpoint", [](auto& t, int s) { t.CheckpointAt(s); }, S::Checkpoint, 50, -1, 0, S::Sending, false},
        {"Idle", [](auto& t, int s) { t.IdleAt(s); }, S::Idle, 600, -1, 0, S::Idle, false},
        {"Switching", [](auto& t, int s) { t.SwitchingAt(s); }, S::Switching, 600, -1, 0, S::Switching, false},
        {"Checking",
         [](auto& t, int s) {
             // The confirmation is fed at s itself, so the wait of Checking has the same base as
             // that of Switching.
             t.SwitchingAt(s);
             t.Feed(t.Up(0x00, 1));
         },
         S::Checking, 600, -1, 0, S::Checking, false},
    };
    for (const StateRow& row : rows) {
        SCOPED_TRACE(row.Name);
        // CheckpointAt changes the check interval and FinishingAt the file, so both are put back
        // before the next row.
        settings = TUpgradeSettings{16, 1, 5, 10};
        console = FakeUpgradeConsole();
        console.LoadFile(2500, 100);
        sent.clear();
        closed = stopped = false;
        // Far enough from zero for the helpers that step back: Finishing logs in at 1000 - 52 - 5
        // = 943.
        const int e = 1000;
        row.Enter(*this, e);
        ASSERT_EQ(w->State(), row.Entered);
        // One second short of the wait nothing may go out and the state must hold; this pins the
        // limit from below, as the next pass does from above.
        EXPECT_TRUE(At(e + row.Wait - 1).empty());
        EXPECT_EQ(w->State(), row.Entered);
        const std::vector<Frame> got = At(e + row.Wait);
        if (row.Afn < 0) {
            EXPECT_TRUE(got.empty());
        } else {
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0].Afn, row.Afn);
            EXPECT_EQ(got[0].Fn, row.Fn);
        }
        EXPECT_EQ(w->State(), row.Next);
        EXPECT_EQ(closed, row.Closes);
        EXPECT_EQ(stopped, row.Closes);
    }
}

TEST_F(UpgradeWorkerTest, ResetRepeatsOnEveryPassWithTheTwoBytePassword) {
    IdleAt(100);
    w->RequestReset();
    // There is no wait between the repeats: the first pass falls in the very second Idle began,
    // and three passes give three frames.
    for (int pass = 0; pass < 3; ++pass) {
        const auto got = At(100 + pass);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].Afn, 0x01);
        EXPECT_EQ(got[0].Fn, 1);
        EXPECT_EQ(got[0].Data.size(), 2u);  // the password, no data unit
    }
    EXPECT_EQ(w->State(), S::Resetting);
}

TEST_F(UpgradeWorkerTest, LoginIsConfirmedWithItsSequenceAndTheCounterGoesOn) {
    Make(0);
    EXPECT_EQ(console.Rows, 1);
    Feed(Login(5));
    ASSERT_EQ(raw.size(), 1u);
    // The length word 0x0032 holds the length above its two low bits: 0x32 >> 2 = 12 bytes, from
    // 40 to the last 00. These add up to 0x10D, whose low byte 0D is the checksum. The 5 in 75 is
    // the login's sequence number.
    EXPECT_EQ(Hex(raw[0]), "68 32 00 32 00 68 40 34 12 01 00 10 00 75 00 00 01 00 0D 16");
    EXPECT_EQ(w->State(), S::LoggedIn);
    ASSERT_EQ(console.Reports.size(), 1u);
    EXPECT_EQ(console.Reports[0].State, S::LoggedIn);
    EXPECT_EQ(console.Reports[0].Address, "1234-0001");

    At(5);
    const auto query = At(10);
    ASSERT_EQ(query.size(), 1u);
    EXPECT_EQ(query[0].Afn, 0x09);
    EXPECT_EQ(query[0].C, 0x40);
    // One above the 0x75 of the confirmation: the worker's own counter carries on from the login's
    // number.
    EXPECT_EQ(query[0].Seq, 0x76);
    EXPECT_EQ(query[0].A3, 0x10);
    w->Finish();
    EXPECT_EQ(console.Rows, 0);
}

TEST_F(UpgradeWorkerTest, EveryFrameOfARead_AndATailKeptForTheNext) {
    Make(0);
    // The lone 0x68 looks like the start of a frame, so the search has to go on behind it to find
    // the logins.
    std::vector<uint8_t> bytes = {0x00, 0x68, 0x16};  // noise
    for (uint8_t seq : {1, 2}) {
        const auto f = term.Build(Login(seq));
        bytes.insert(bytes.end(), f.begin(), f.end());
    }
    const auto third = term.Build(Login(3));
    // Seven bytes end just behind the six-byte head: the length is known, the frame is not
    // complete, and the tail must be kept.
    bytes.insert(bytes.end(), third.begin(), third.begin() + 7);
    auto got = Take(w->OnBytes(bytes, now));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].Seq, 0x71);
    EXPECT_EQ(got[1].Seq, 0x72);
    got = Take(w->OnBytes(std::vector<uint8_t>(third.begin() + 7, third.end()), now));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].Seq, 0x73);
}

TEST_F(UpgradeWorkerTest, NoiseBeforeALoginNeverHoldsItBack) {
    const std::vector<std::vector<uint8_t>> noises = {
        {0x68, 0xFE, 0xFF, 0xFE, 0xFF, 0x68},  // a head of the longest frame
        {0x68, 0x32, 0x00, 0x36, 0x00, 0x68},  // length fields that differ
        {0x68, 0x31, 0x00, 0x31, 0x00, 0x68},  // protocol bits 01
        {0x68},
    };
    // The first head announces 0xFFFE >> 2 = 16383 bytes; a worker waiting for them would swallow
    // the login. The clock does not move between noise and login, so the quiet time cannot be what
    // frees it.
    for (const auto& noise : noises) {
        SCOPED_TRACE(::testing::PrintToString(noise));
        sent.clear();
        // A new worker for each noise, so that no kept tail reaches the next case.
        Make(0);
        Take(w->OnBytes(noise, now));
        const auto got = Feed(Login(4));
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].Afn, 0x00);
        EXPECT_EQ(got[0].Seq, 0x74);
        EXPECT_EQ(w->State(), S::LoggedIn);
    }
}

TEST_F(UpgradeWorkerTest, ALoginInPiecesIsConfirmedOnceAndAStaleOneIsGivenUp) {
    Make(0);
    const auto login = term.Build(Login(2));
    const auto part = [&login](size_t from, size_t to) {
        return std::vector<uint8_t>(login.begin() + static_cast<long>(from), login.begin() + static_cast<long>(to));
    };
    // The first cut falls inside the length field and the second behind the head, so both kinds of
    // unfinished frame are kept.
    EXPECT_TRUE(Take(w->OnBytes(part(0, 3), now)).empty());
    EXPECT_TRUE(Take(w->OnBytes(part(3, 9), now)).empty());
    ASSERT_EQ(Take(w->OnBytes(part(9, login.size()), now)).size(), 1u);

    // The start of a login, then nothing for longer than the quiet time: the rest that comes
    // late is no frame.
    Make(100);
    Take(w->OnBytes(part(0, 9), now));
    // One millisecond past the limit and no pass in between: the age of the kept tail is judged
    // when the next bytes come in.
    now += TUpgradeTime(TFrameTail::DefaultQuietMs + 1);
    EXPECT_TRUE(Take(w->OnBytes(part(9, login.size()), now)).empty());
    EXPECT_EQ(w->State(), S::Connected);
    EXPECT_EQ(Feed(Login(3)).size(), 1u);
}

TEST_F(UpgradeWorkerTest, ReportBitOnEveryCheckIntervalAndTheLastSegmentNeverOnAResend) {
    SendingAt(100);
    std::vector<Frame> segs;
    int t = 100;
    // The bound on t ends the loop if the worker never gets to Finishing.
    while (w->State() != S::Finishing && t < 2000) {
        for (const Frame& f : At(++t)) segs.push_back(f);
        // A clean report answers the checkpoint at once; otherwise the worker would sit there for
        // 50 s. The highest received of 0 does not move the current segment back.
        if (w->State() == S::Checkpoint) Feed(Status(25, 0, 0xFF));
    }
    std::vector<int> numbers, reports;
    for (int word : SegmentWords(segs)) {
        numbers.push_back(word & 0x7FFF);
        if (word & 0x8000) reports.push_back(word & 0x7FFF);
    }
    ASSERT_EQ(numbers.size(), 25u);
    EXPECT_EQ(numbers.front(), 1);
    EXPECT_EQ(numbers.back(), 25);
    // Every tenth segment asks for a report, and 25 does because it is the last.
    EXPECT_THAT(reports, ElementsAre(10, 20, 25));
    EXPECT_EQ(console.Progress.back(), 25);

    // Segment 7 reported missing while finishing: resent without the report bit.
    Feed(Status(25, 25, 0xFF));
    // A full bitmap does not end the upgrade; that takes the confirmation fed at the end of this
    // test.
    EXPECT_EQ(w->State(), S::Finishing);
    auto status = Status(25, 25, 0xFF);
    // The bitmap starts at byte 4 and its lowest bit is segment 1, so the cleared bit 6 is segment
    // 7.
    status.Data[4] = 0b10111111;
    Feed(status);
    EXPECT_EQ(w->State(), S::Resending);
    const auto resent = SegmentWords(At(++t));
    EXPECT_THAT(resent, ElementsAre(7));
    EXPECT_EQ(w->State(), S::Sending);
    ASSERT_EQ(console.Resends.size(), 1u);
    EXPECT_EQ(console.Resends[0], std::make_pair(1, 1));
    // With the list empty and all segments sent, the next pass asks again whether the upgrade is
    // complete, without a new 50 s wait.
    const auto query = At(++t);
    ASSERT_EQ(query.size(), 1u);
    EXPECT_EQ(query[0].Fn, 4);
    EXPECT_EQ(w->State(), S::Finishing);
    Feed(Up(0x00, 1));
    EXPECT_EQ(w->State(), S::Idle);
    EXPECT_TRUE(console.Completed());
}

TEST_F(UpgradeWorkerTest, CleanRepliesSpeedUpOnlyASlowLine) {
    struct Row {
        int Interval, Check;
        std::vector<int> Intervals, Checks;
    };
    // Intervals of 1 and 2 s are left as they are. From 9 s the interval drops to 4 and then 2,
    // where it stays, while the reports become rarer: after 30 segments, then 80.
    for (const Row& r : {Row{1, 10, {1, 1, 1}, {10, 10, 10}}, Row{2, 10, {2, 2, 2}, {10, 10, 10}},
                         Row{9, 10, {4, 2, 2}, {30, 80, 80}}}) {
        settings.SegmentInterval = r.Interval;
        settings.CheckInterval = r.Check;
        SendingAt(100);
        std::vector<int> intervals, checks;
        for (int i = 0; i < 3; ++i) {
            Feed(Status(25, 0, 0xFF));
            EXPECT_EQ(w->State(), S::Sending);
            intervals.push_back(w->SegmentInterval());
            checks.push_back(w->CheckInterval());
        }
        EXPECT_EQ(intervals, r.Intervals) << r.Interval;
        EXPECT_EQ(checks, r.Checks) << r.Interval;
    }
}

TEST_F(UpgradeWorkerTest, MissingListStopsAtTheCurrentSegmentAndAtItsRoom) {
    SendingAt(100);
    At(101);
    At(102);  // segments 1 and 2 sent
    // The reply speaks of 100 segments, all missing, but the list ends at the highest received, 5:
    // segments beyond it may simply not have been sent yet.
    Feed(Status(100, 5, 0x00, 13));
    EXPECT_EQ(w->Session().CurSegment, 5);  // moved up to the highest received
    ASSERT_EQ(w->Session().MissingCount, 5);
    EXPECT_EQ(w->Session().Missing[4], 5);
    EXPECT_EQ(w->State(), S::Resending);

    Feed(Status(3000, 3000, 0x00));
    // The list has room for 2048 numbers and takes the lowest ones first; the other 952 are left
    // out without an overflow.
    ASSERT_EQ(w->Session().MissingCount, 2048);
    EXPECT_EQ(w->Session().Missing[0], 1);
    EXPECT_EQ(w->Session().Missing[2047], 2048);
    // The rest comes back with the next reply, as far as its 258 bitmap bytes reach.
    auto next = Status(3000, 3000, 0x00);
    // These 256 bytes mark the first 256 * 8 = 2048 segments as received. Reading 258 bytes
    // reaches segment 258 * 8 = 2064, which leaves 2049 to 2064, 16 numbers.
    std::fill(next.Data.begin() + 4, next.Data.begin() + 4 + 256, 0xFF);
    Feed(next);
    ASSERT_EQ(w->Session().MissingCount, 16);
    EXPECT_EQ(w->Session().Missing[0], 2049);
    EXPECT_EQ(w->Session().Missing[15], 2064);
}

TEST_F(UpgradeWorkerTest, MoreMissingThanTheFileHoldsResetsTheTerminalAndEnds) {
    SendingAt(100);
    At(101);
    // Thirty is within what the reply allows, so the list is filled; the comparison with the
    // file's 25 segments is acted on in the next pass, after one resend.
    Feed(Status(40, 30, 0x00));  // 30 missing of a 25-segment file
    const auto got = At(102);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_THAT(SegmentWords(got), ElementsAre(1));
    EXPECT_EQ(got[1].Afn, 0x01);
    EXPECT_TRUE(stopped);
}

TEST_F(UpgradeWorkerTest, AGoneRowEndsTheWorkerAtTheNextSegment) {
    SendingAt(100);
    console.RowPresent = false;
    // The row is missed when a segment falls due, and that segment is not sent any more.
    EXPECT_TRUE(At(101).empty());
    EXPECT_TRUE(stopped);
}

TEST_F(UpgradeWorkerTest, DeniesOfUpgradeRecords) {
    struct Row {
        uint16_t Fn;
        uint8_t Code;
        S Next;
        const char* Message;  // nullptr: nothing shown
        int Failed;
        bool StatusRequest;
    };
    // Message and failure count are independent: F2 counts a failure without showing a text, F9
    // shows one without counting, and F1 with code 20 does neither. Code 0 has no text of its own
    // and is shown as its number. F1 with code 1 is no failure: the worker asks which segments the
    // terminal has.
    const Row rows[] = {
        {1, 1, S::Checkpoint, nullptr, 0, true},     {1, 5, S::Idle, "错误: 文件类型为无效", 1, false},
        {1, 0, S::Idle, "错误: 0", 1, false},        {1, 20, S::Idle, nullptr, 0, false},
        {3, 16, S::Idle, "错误: 用户取消", 1, false}, {2, 1, S::Idle, nullptr, 1, false},
        {9, 3, S::Idle, "错误: 磁盘空间不足", 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "F" << r.Fn << " code " << int(r.Code));
        // A new console empties the reports and the failure count, so each row is judged by its
        // own denial.
        console = FakeUpgradeConsole();
        console.LoadFile(2500, 100);
        StartingAt(100);
        const auto got = Feed(Deny(r.Fn, r.Code));
        EXPECT_EQ(w->State(), r.Next);
        if (r.StatusRequest) {
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0].Afn, 0x13);
            EXPECT_EQ(got[0].Fn, 3);
            // The word 0x8000, low byte first: segment 0 with the report bit and no file data
            // behind it.
            EXPECT_THAT(got[0].Data, ElementsAre(0x00, 0x80));
        } else {
            EXPECT_TRUE(got.empty());
        }
        std::vector<std::string> shown;
        for (const auto& rep : console.Reports)
            if (!rep.Message.empty()) shown.push_back(rep.Message);
        if (r.Message)
            EXPECT_THAT(shown, ElementsAre(r.Message));
        else
            EXPECT_TRUE(shown.empty());
        // The text has been handed over with the report and must not stay behind to be shown
        // again.
        EXPECT_TRUE(w->Session().Message.empty());
        EXPECT_EQ(console.TaskFailed, r.Failed);
        EXPECT_FALSE(console.Completed());
    }
    // A short item and a plain denial only stop the task in hand.
    StartingAt(100);
    // The item has its AFN and the four bytes for F1, but the code is missing.
    Feed(Up(0x00, 3, {0x13, 0x00, 0x00, 0x01, 0x00}));
    EXPECT_EQ(w->State(), S::Idle);
    SendingAt(100);
    Feed(Up(0x00, 2));
    EXPECT_EQ(w->State(), S::Idle);
}

TEST_F(UpgradeWorkerTest, SecondLoginReturnsToTheVersionQueryKeepingTheSegment) {
    SendingAt(100);
    At(101);
    At(102);
    At(103);
    ASSERT_EQ(w->Session().CurSegment, 3);
    Feed(Login(9));
    EXPECT_EQ(w->State(), S::LoggedIn);
    // The login came at 103, so LoggedIn ends at 108 and the query goes at 113, as after a first
    // login.
    At(108);
    EXPECT_EQ(w->State(), S::QueryingVersion);
    const auto got = At(113);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].Afn, 0x09);
    // The position outlives the login; a reset to 0 here would lose how far the file had got.
    EXPECT_EQ(w->Session().CurSegment, 3);
}

TEST_F(UpgradeWorkerTest, IdleLimitClosesTheConnection) {
    IdleAt(100);
    // The last frame came in at 100. A quiet time of exactly 960 s is still allowed here; one
    // second more closes.
    At(100 + 960);
    EXPECT_FALSE(closed);
    At(100 + 961);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(stopped);
}

TEST_F(UpgradeWorkerTest, NoNetworkEndsTheWorker) {
    EXPECT_TRUE(AnyNetworkInterfaceUp());  // loopback at least
    IdleAt(100);
    w->NetworkPresent = [] { return false; };
    At(101);
    EXPECT_TRUE(stopped);
}

TEST_F(UpgradeWorkerTest, PauseHoldsTheUpgradeEvenAgainstALateReply_CancelStopsIt) {
    SendingAt(100);
    At(101);
    w->PauseWorker(true);
    EXPECT_EQ(w->State(), S::Idle);
    // The report would let a sending worker go on, but a paused one must not be woken by it.
    Feed(Status(25, 1, 0xFF));
    EXPECT_TRUE(At(110).empty());
    EXPECT_EQ(w->State(), S::Idle);
    w->PauseWorker(false);
    EXPECT_EQ(w->State(), S::Sending);
    // Segment 1 went before the pause, so the upgrade carries on with 2 and repeats nothing.
    EXPECT_THAT(SegmentWords(At(111)), ElementsAre(2));

    w->SendCancel();
    const auto got = TakeQueued();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].Afn, 0x13);
    EXPECT_EQ(got[0].Fn, 2);
    EXPECT_EQ(w->State(), S::Idle);
    // Unlike a pause, cancelling gives up the position.
    EXPECT_EQ(w->Session().CurSegment, 0);
}

TEST_F(UpgradeWorkerTest, ALateVersionAnswerKeepsTheUpgradeGoing) {
    StartingAt(100);
    Feed(Version());
    // The same answer moves a querying worker to Idle; here that would drop the start record still
    // waiting for its confirmation.
    EXPECT_EQ(w->State(), S::Starting);
    Feed(Up(0x00, 1));
    Feed(Version());
    EXPECT_EQ(w->State(), S::Sending);
    EXPECT_THAT(SegmentWords(At(101)), ElementsAre(1));
}

TEST_F(UpgradeWorkerTest, StartWithoutAFileStaysIdle) {
    // An image with nothing loaded builds an empty start record, so there is nothing to send.
    console.Image = TUpgradeFileImage();
    IdleAt(100);
    EXPECT_FALSE(w->StartUpgrade());
    EXPECT_EQ(w->State(), S::Idle);
    EXPECT_TRUE(TakeQueued().empty());
}

TEST_F(UpgradeWorkerTest, AddressSwitchWithTheConsolePasswordAndTheCheck) {
    // Set before SwitchingAt, which builds the worker with these frame settings.
    frames.Is16BytePW = true;
    for (int i = 0; i < 16; ++i) frames.PW16[static_cast<size_t>(i)] = static_cast<uint8_t>(i + 1);
    SwitchingAt(100);
    ASSERT_EQ(sent.back().Afn, 0x04);
    EXPECT_EQ(sent.back().Fn, 3);
    const std::vector<uint8_t>& d = sent.back().Data;
    ASSERT_EQ(d.size(), 28u + 16u);
    // Four address bytes, then the port low byte first: 0x2329 = 9001. The password follows the 28
    // bytes of settings, so the last byte is 16.
    EXPECT_THAT(std::vector<uint8_t>(d.begin(), d.begin() + 6), ElementsAre(0x0A, 0x00, 0x00, 0x01, 0x29, 0x23));
    EXPECT_EQ(d.back(), 16);

    // A confirmation alone does not finish the switch: the worker reads the settings back and
    // compares them.
    const auto check = Feed(Up(0x00, 1));
    ASSERT_EQ(check.size(), 1u);
    EXPECT_EQ(check[0].Afn, 0x0A);
    EXPECT_EQ(check[0].Fn, 3);
    EXPECT_EQ(w->State(), S::Checking);

    auto other = console.Switch;
    other.MainPort = 9002;
    // A port that differs leaves the worker in Checking and nothing is logged, so a later matching
    // answer can still succeed.
    Feed(Up(0x0A, 3, other.Bytes()));
    EXPECT_EQ(w->State(), S::Checking);
    EXPECT_EQ(console.SwitchLogged, 0);
    const std::vector<uint8_t> wanted = console.Switch.Bytes();
    // Twenty of the 28 bytes agree as far as they go, but a short answer is no match.
    Feed(Up(0x0A, 3, std::vector<uint8_t>(wanted.begin(), wanted.begin() + 20)));
    EXPECT_EQ(console.SwitchLogged, 0);
    // The settings that went are checked, whatever the console's are now: a refusal of them is
    // not told of a switch that went.
    const std::vector<uint8_t> sentBytes = console.Switch.Bytes();
    console.SwitchRefused = true;
    console.Switch.MainPort = 9003;
    Feed(Up(0x0A, 3, sentBytes));
    EXPECT_EQ(console.SwitchLogged, 1);
    EXPECT_EQ(w->State(), S::Idle);

    // Worker frames keep the 2-byte password.
    w->RequestReset();
    const auto reset = At(101);
    ASSERT_EQ(reset.size(), 1u);
    EXPECT_EQ(reset[0].Data.size(), 2u);
}

TEST_F(UpgradeWorkerTest, ASwitchWhoseSettingsCannotGoSendsNothingAndStaysIdle) {
    console.SwitchRefused = true;
    IdleAt(100);
    EXPECT_FALSE(w->StartAddressSwitch());
    EXPECT_EQ(w->State(), S::Idle);
    // The refusal comes before anything is queued, and the pass after it must find nothing left
    // over either.
    EXPECT_TRUE(TakeQueued().empty());
    EXPECT_TRUE(At(101).empty());
}

TEST_F(UpgradeWorkerTest, FrontEndWorkerAsksForItsChannelFirst) {
    Make(100, TUpgradeVariant::FrontEnd);
    ASSERT_TRUE(w->SetFrontEnd("9101-00AB", true));
    // Taken straight from the worker because the request is plain text, which the simulator's
    // frame codec is not meant to read.
    const auto request = w->TakeFrames();
    ASSERT_EQ(request.size(), 1u);
    EXPECT_EQ(std::string(request[0].begin(), request[0].end()), "ATCT9101+00AB+3001");
    EXPECT_THAT(console.LogLines, ElementsAre("下发请求连接命令：ATCT9101+00AB+3001  长度=18"));
    // The session keeps the digits as decimal 91 and 1, while the frames carry them as 0x91 and
    // 0x01; the part behind the dash is read as hexadecimal.
    EXPECT_EQ(w->Session().A1High, 91);
    EXPECT_EQ(w->Session().A1Low, 1);
    EXPECT_EQ(w->Session().TermAddr, 0x00AB);
    Take(w->Begin(now));
    EXPECT_THAT(console.FrontEndRows, ElementsAre("9101-00AB"));

    At(101);
    EXPECT_EQ(w->State(), S::Connected);
    const std::string busy = "ATCT0003", granted = "ATCT0001";
    // A busy answer is logged and the worker keeps waiting, so the grant that follows still
    // counts.
    Take(w->OnBytes(reinterpret_cast<const uint8_t*>(busy.data()), busy.size(), now));
    Take(w->OnBytes(reinterpret_cast<const uint8_t*>(granted.data()), granted.size(), now));
    EXPECT_EQ(console.LogLines.back(), "请求成功，透明方式发送");
    EXPECT_EQ(console.LogLines[1], "通道繁忙，稍后重试");
    At(102);
    EXPECT_EQ(w->State(), S::QueryingVersion);
    const auto query = At(105);
    ASSERT_EQ(query.size(), 1u);
    EXPECT_EQ(query[0].A1High, 0x91);
    EXPECT_EQ(query[0].A1Low, 0x01);
    EXPECT_EQ(query[0].A2, 0x00AB);
    EXPECT_EQ(query[0].Seq, 0x70);

    Feed(Up(0x00, 4));
    ASSERT_FALSE(console.Reports.empty());
    EXPECT_EQ(console.Reports.back().Message, "错误: 前置机没有找到该终端");
    // The front end not knowing the terminal ends the work in hand, not the worker or its
    // connection.
    EXPECT_EQ(w->State(), S::Idle);
    EXPECT_FALSE(stopped);

    // Without the channel granted within the reply wait the worker ends.
    Make(200, TUpgradeVariant::FrontEnd);
    ASSERT_TRUE(w->SetFrontEnd("9101-0001", true));
    Take(w->Begin(now));
    // Begun at 200 with a reply wait of 5 s: 204 is still in time, 205 is not.
    At(204);
    EXPECT_FALSE(stopped);
    At(205);
    EXPECT_TRUE(stopped);
    // Without the dash the address cannot be split and is refused.
    EXPECT_FALSE(w->SetFrontEnd("91010001", false));
}

TEST_F(UpgradeWorkerTest, AFrontEndWorkerWhoseFirstPassComesLateStillQueries) {
    // Ready (no channel to ask for, or the channel granted) before its first pass: the reply
    // wait having passed by then does not end it.
    for (const bool provincial : {false, true}) {
        SCOPED_TRACE(provincial);
        Make(300, TUpgradeVariant::FrontEnd);
        ASSERT_TRUE(w->SetFrontEnd("9101-0001", provincial));
        w->TakeFrames();
        Take(w->Begin(now));
        if (provincial) {
            const std::string granted = "ATCT0001";
            Take(w->OnBytes(reinterpret_cast<const uint8_t*>(granted.data()), granted.size(), now));
        }
        // Nine seconds after Begin, beyond the 5 s reply wait, and the first pass this worker
        // gets.
        At(309);
        EXPECT_FALSE(stopped);
        EXPECT_EQ(w->State(), S::QueryingVersion);
        const auto query = At(315);
        ASSERT_EQ(query.size(), 1u);
        EXPECT_EQ(query[0].Afn, 0x09);
    }
}

TEST_F(UpgradeWorkerTest, TheReplyWaitStartsOnceTheRowIsThere) {
    // The window takes 10 s to serve the row: the channel still has its whole reply wait.
    Make(400, TUpgradeVariant::FrontEnd);
    ASSERT_TRUE(w->SetFrontEnd("9101-0001", true));
    w->TakeFrames();
    int reads = 0;
    // The first reading gives 400 and later ones 410, as if adding the row had taken 10 s. Counted
    // from the first reading the wait would be over at 405, and the pass at 414 would end the
    // worker.
    Take(w->Begin([&] { return TUpgradeTime((reads++ == 0 ? 400 : 410) * 1000); }));
    EXPECT_THAT(console.FrontEndRows, ElementsAre("9101-0001"));
    At(414);
    EXPECT_FALSE(stopped);
    At(415);
    EXPECT_TRUE(stopped);
}
