#pragma once
// The one place where a command that sends over time (a file transfer, a cycle, a period send,
// a test scheme, a paced point list, a form's sequence or confirmed table, a calibration run)
// sends its frames, ends on its own and says so. Armed when the command takes its terminals,
// the watch sends each frame of the command (Send) and reads the send's one outcome
// (TSendOutcome). It owns the web-service calls the command queued and hears how each ends. The
// command ends once: when one of its terminals leaves the list (at once, through the engine's
// WhenGone, or when Gone() finds it gone before a send or a tick), and at its first frame that
// did not go, whatever the channel and the reason (the terminal offline, the link down, a
// refused send, a call that failed or was dropped), told once about the terminal whose frame it
// was. The end is given that outcome, for the form's own state line; it stops the command's
// timers, retry rounds and posted steps, and answers whether the command was under way (a
// command with calls of its own queued or under way is). If so the operator is told once, in
// the notice whether the command's form is open or not, about the command and the terminal:
// "<why>，<what>已停止。" ("终端<address>已不在列表中，…" for a terminal gone); what the failing
// send told meanwhile is said by that one entry. The end drops the calls the command still has
// queued (none goes out) and abandons its call under way whose request has not been written yet
// (nothing of it reaches the service); a call of it that ends after the end, after Disarm or
// after the watch is armed again (one written before) does nothing. Gone() stays true until the
// watch is armed again, so nothing of the command starts again. A terminal that is listed but
// offline ends nothing by itself; a command without terminal (none was selected) is never gone:
// its sends say so.
//
// The operator's stop and a closed window (the form's TOnClose, platform/Dialogs.h) are Disarm:
// the calls still queued are dropped, the one under way is abandoned unless written, and
// nothing of the command is heard any more.
//
// A command that goes on after a frame that did not go (a transfer: its timer and retry rounds
// try again) gives goesOn: its own stop of that step, which answers whether a tick or round
// will resume it. If so the failure is told in the notice about the command and its terminal (a
// repeat counts on its entry), and the command is not ended.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/SendOutcome.h"
#include "platform/SendTarget.h"

// What a command's watch needs of the engine that sends its frames (the console's send engine;
// tests give a fake).
class ICommandSends {
public:
    virtual ~ICommandSends() = default;
    // Whether a command's terminal is still listed.
    virtual bool Listed(const TSendTarget& Target) const = 0;
    // Calls gone with the list entries that left the list, for as long as the handle lives.
    virtual std::shared_ptr<void> WhenGone(std::function<void(const std::vector<uint64_t>& entries)> gone) = 0;
    // The outcome of the last send routine; SetOutcome clears it before a send.
    virtual const TSendOutcome& Outcome() const = 0;
    virtual void SetOutcome(TSendOutcome outcome) = 0;
    // Where the call of the next web-service send reports how it ended; the one replaced.
    virtual TWsDone ExchangeCallDone(TWsDone done) = 0;
    // The command has stopped (its sends' ExchangeWanted answers false from now): its calls,
    // those of ids and any other, go unheard and untold; those still queued are dropped, and
    // the one under way is abandoned when its request has not been written yet.
    virtual void DropCalls(const std::vector<uint64_t>& ids) = 0;
    // Whether a call is still queued, not yet posted.
    virtual bool CallQueued(uint64_t id) const = 0;
    // Expires with the engine: a watch that outlives it drops nothing through it.
    virtual std::weak_ptr<void> Life() const = 0;
    // Whether the frame being sent is still wanted, asked by a send routine that waits (the
    // connect of a link that is down), so that a command stopped meanwhile sends nothing after;
    // the one replaced. An engine whose sends never wait may ignore it.
    virtual std::function<bool()> ExchangeWanted(std::function<bool()> wanted) { return wanted; }
};

class TCommandWatch {
public:
    using TEnd = std::function<bool(const TSendOutcome& why)>;
    using TGoesOn = std::function<bool(const TSendOutcome& why)>;
    TCommandWatch();
    ~TCommandWatch();
    TCommandWatch(const TCommandWatch&) = delete;  // the list's handler and the calls hold it
    TCommandWatch& operator=(const TCommandWatch&) = delete;
    void Arm(ICommandSends& engine, std::vector<TSendTarget> targets, const char* what, TEnd end,
             TGoesOn goesOn = {});
    // The command has been stopped by the operator, or ended: its calls still queued are
    // dropped, the one under way abandoned unless written, and nothing of it is watched any more.
    void Disarm();
    // Whether the watch is armed and the command has not ended.
    bool Running() const;
    // Whether the command has ended since it was armed: one of its terminals has left the list
    // (the command is ended now, once, if it just went), or it stopped on its own.
    bool Gone();
    // One frame of the command: send runs one send routine of the engine to the command's
    // terminal. Its outcome, read from the engine: a call it queued is the command's; a frame
    // that did not go (a send that raised included: a SilentAbort of a link that is down or a
    // refusal, any other error told as its text) ends the command as above, or with goesOn is
    // told as a failure. Nothing is sent before the watch is armed, after Disarm or once the
    // command has ended.
    TSendOutcome Send(const std::function<void()>& send);
    // The command stops on its own for why: ended and told as above, once, about its first
    // terminal. False when the watch is not armed, has ended the command already,
    // or the end found nothing under way.
    bool Stop(const std::string& why);
    // The command's web-service calls queued or under way, oldest first; those still queued
    // (the end drops them).
    std::vector<uint64_t> Calls() const;
    std::vector<uint64_t> Queued() const;

private:
    struct TState;
    // A frame of the command did not go: goesOn, or the end. Whether it was said (false: the
    // command had nothing under way, and the caller tells it).
    static bool NotSent(const std::shared_ptr<TState>& state, const TSendOutcome& why);
    static bool End(const std::shared_ptr<TState>& state, const TSendOutcome& why);
    // Drops the calls still queued and abandons the one under way unless written; those
    // written end unheard.
    static void DropCalls(TState& state);
    std::shared_ptr<TState> state_;
};

// The watches of commands that return while calls of theirs may still end (a paced point list,
// the F9 groups): each command started gets a watch of its own, kept until it has ended or none
// of its calls is queued or under way, so a later command never drops another's calls.
class TCommandRuns {
public:
    // A new watch, to arm; those done are let go: ended, or without a call queued or under way.
    // A watch whose command still runs has no call between its frames on most channels, so this
    // is safe only while no two commands of one TCommandRuns run at once. They do not: such a
    // command either returns without running the message loop, or runs it only in waits (a paced
    // point list's pauses, a frame's wait for the front-end link to connect) that refuse a second
    // one before it starts a watch (platform/WaitLoop.h).
    TCommandWatch& Start();

private:
    std::vector<std::unique_ptr<TCommandWatch>> watches_;
};
