#include "platform/CommandWatch.h"

#include <QString>
#include <algorithm>
#include <exception>
#include <utility>

#include "PubDef/Common/Errors.h"
#include "platform/UiPrompt.h"
#include "platform/WaitLoop.h"

struct TCommandWatch::TState {
    ICommandSends* engine = nullptr;
    std::weak_ptr<void> engineLife;  // the engine is gone once this expires
    std::vector<TSendTarget> targets;
    const char* what = "";
    TEnd end;
    TGoesOn goesOn;
    std::shared_ptr<void> gone;
    bool armed = false;
    bool ended = false;
    // Counts armings and ends: a call of an earlier one does nothing when it ends.
    uint64_t generation = 0;
    std::vector<uint64_t> calls;  // queued or under way, oldest first

    ICommandSends* Engine() const { return engine && !engineLife.expired() ? engine : nullptr; }
    // What the command's messages are about: the terminal named, else its first, and the tool.
    TAbout About(const std::string& terminal) const {
        const std::string t = !terminal.empty() ? terminal : targets.empty() ? std::string() : targets.front().Address;
        return {.Terminal = QString::fromStdString(t), .Tool = QString::fromUtf8(what)};
    }
};

TCommandWatch::TCommandWatch() : state_(std::make_shared<TState>()) {}

TCommandWatch::~TCommandWatch() { Disarm(); }

void TCommandWatch::Arm(ICommandSends& engine, std::vector<TSendTarget> targets, const char* what, TEnd end,
                        TGoesOn goesOn) {
    // A command started again is a new one: what the last still had queued does not go.
    Disarm();
    TState& s = *state_;
    s.engine = &engine;
    s.engineLife = engine.Life();
    std::erase_if(targets, [](const TSendTarget& t) { return t.Empty(); });
    s.targets = std::move(targets);
    s.what = what;
    s.end = std::move(end);
    s.goesOn = std::move(goesOn);
    s.armed = true;
    s.ended = false;
    if (s.targets.empty()) return;
    s.gone = engine.WhenGone([weak = std::weak_ptr<TState>(state_)](const std::vector<uint64_t>& ids) {
        const std::shared_ptr<TState> state = weak.lock();
        if (!state) return;
        for (const TSendTarget& t : state->targets)
            if (std::find(ids.begin(), ids.end(), t.Entry) != ids.end()) {
                End(state, TSendOutcome::NotSent(NotListedText(t), t.Address));
                return;
            }
    });
}

void TCommandWatch::Disarm() {
    TState& s = *state_;
    DropCalls(s);
    s.gone.reset();
    s.targets.clear();
    s.end = nullptr;
    s.goesOn = nullptr;
    s.armed = false;
    s.ended = false;
}

void TCommandWatch::DropCalls(TState& s) {
    // Its calls are no longer wanted from here: also those the watch never counted (a frame's
    // that waited for its MAC) go with the ones it did.
    ++s.generation;
    const std::vector<uint64_t> calls = std::exchange(s.calls, {});
    if (ICommandSends* engine = s.Engine()) engine->DropCalls(calls);
}

bool TCommandWatch::Running() const { return state_->armed && !state_->ended; }

bool TCommandWatch::Gone() {
    TState& s = *state_;
    if (s.ended) return true;
    ICommandSends* engine = s.Engine();
    if (!engine || !s.armed) return false;
    for (const TSendTarget& t : s.targets)
        if (!engine->Listed(t)) {
            End(state_, TSendOutcome::NotSent(NotListedText(t), t.Address));
            return true;
        }
    return false;
}

std::vector<uint64_t> TCommandWatch::Calls() const { return state_->calls; }

std::vector<uint64_t> TCommandWatch::Queued() const {
    const TState& s = *state_;
    std::vector<uint64_t> queued;
    if (ICommandSends* engine = s.Engine())
        for (uint64_t call : s.calls)
            if (engine->CallQueued(call)) queued.push_back(call);
    return queued;
}

bool TCommandWatch::Stop(const std::string& why) { return End(state_, TSendOutcome::NotSent(why)); }

TSendOutcome TCommandWatch::Send(const std::function<void()>& send) {
    const std::shared_ptr<TState> state = state_;
    ICommandSends* engine = state->Engine();
    // Before it was armed, once it was stopped or has ended: nothing of the command goes.
    if (!engine || !state->armed || Gone()) return TSendOutcome::NotSent("报文未发出");
    // What the send tells of a failure is said once, by the command's stop or failure.
    TToldHold hold;
    // The call the send queues is the command's, of this arming.
    const uint64_t generation = state->generation;
    const TWsDone outerDone =
        engine->ExchangeCallDone([weak = std::weak_ptr<TState>(state), generation](const TWsResult& r) {
            const std::shared_ptr<TState> s = weak.lock();
            // Its command has ended, was stopped or started again: the call does nothing.
            if (!s || s->generation != generation || !s->armed || s->ended) return true;
            std::erase(s->calls, r.Call);
            if (r.Ok) return true;
            // Said as the command's failure or stop; a frame that waited for no call of its own
            // (one queued for its MAC) of a command with nothing under way is the engine's to tell.
            return NotSent(s, TSendOutcome::NotSent(r.Why, r.Terminal, r.Call));
        });
    // A send that waits asks whether the frame is still the command's to send.
    std::function<bool()> outerWanted =
        engine->ExchangeWanted([weak = std::weak_ptr<TState>(state), generation] {
            const std::shared_ptr<TState> s = weak.lock();
            return s && s->generation == generation && s->armed && !s->ended;
        });
    struct TRestore {
        ICommandSends& e;
        const TWsDone& outer;
        std::function<bool()>& outerWanted;
        ~TRestore() {
            e.ExchangeCallDone(outer);
            e.ExchangeWanted(std::move(outerWanted));
        }
    } restore{*engine, outerDone, outerWanted};
    engine->SetOutcome(TSendOutcome::NotSent({}));
    std::string raised;
    try {
        send();
    } catch (const SilentAbort&) {
        // A link that is down or a refusal: told, and the outcome or the held text says why.
    } catch (const std::exception& e) {
        raised = e.what();
    }
    TSendOutcome outcome = engine->Outcome();
    if (!raised.empty() && outcome.Left()) outcome = TSendOutcome::NotSent(raised);
    if (outcome.Left()) {
        if (outcome.Call != 0 && state->generation == generation) state->calls.push_back(outcome.Call);
        return outcome;
    }
    outcome.Why = NotSentWhy(outcome, hold, raised.empty() ? "报文未发出" : raised);
    NotSent(state, outcome);
    return outcome;
}

bool TCommandWatch::NotSent(const std::shared_ptr<TState>& state, const TSendOutcome& why) {
    if (!state->armed || state->ended) return true;
    if (state->goesOn) {
        // The step's own stop first: whether a tick or round resumes the command.
        const TGoesOn goesOn = state->goesOn;
        if (goesOn(why)) {
            // A failure the tick or a round will try again: the notice's, counted when it repeats.
            if (state->armed && !state->ended)
                TToldHold::ToNotice(state->About(why.Terminal), QString::fromStdString(why.Why));
            return true;
        }
    }
    return End(state, why);
}

bool TCommandWatch::End(const std::shared_ptr<TState>& state, const TSendOutcome& whyGiven) {
    TState& s = *state;
    if (!s.armed || s.ended) return false;
    s.ended = true;
    // The end may disarm or arm this watch again, or clear what why refers to: it runs on
    // copies.
    const TSendOutcome why = whyGiven;
    const TAbout about = s.About(why.Terminal);
    const QString what = QString::fromUtf8(s.what);
    const TEnd end = s.end;
    const uint64_t generation = s.generation;
    // A command with calls of its own queued or under way is under way.
    const bool calls = why.Call != 0 || !s.calls.empty();
    const bool underWay = end ? end(why) : false;
    // The end dropped what it still had queued, unless it armed the watch again meanwhile.
    if (s.generation == generation) DropCalls(s);
    if (!underWay && !calls) return false;
    const QString text = StoppedText(why.Why, what);
    // This entry says what the failing step told of it.
    TToldHold::Forget(QString::fromStdString(why.Why));
    // From inside the list's change, a tick or a call's end: the notice's, never a box, about
    // the terminal whose frame did not go and the command.
    const THandlerScope told;
    const TToldAbout aboutScope(about);
    Prompt().Message(text);
    return true;
}

TCommandWatch& TCommandRuns::Start() {
    // A watch without calls is let go though it may still be armed: its command has returned,
    // as no two commands of these runs run at once (see the header).
    std::erase_if(watches_, [](const std::unique_ptr<TCommandWatch>& w) { return !w->Running() || w->Calls().empty(); });
    return *watches_.emplace_back(std::make_unique<TCommandWatch>());
}
