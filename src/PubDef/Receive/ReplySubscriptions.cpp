/*
 * Keeps reply handlers in one shared state and runs the matching ones when a reply is published.
 * Subscribe adds an entry and returns a handle with a weak reference and the entry's id, so the
 * handle can remove its entry later without keeping the state alive. PerAfn must change together
 * with Entries, since Any and Has trust a zero count without scanning.
 */
#include "PubDef/Receive/ReplySubscriptions.h"

#include <algorithm>
#include <array>

struct TReplySubscription::TState {
    struct TEntry {
        uint64_t Id;
        uint8_t Afn;
        int Fn;
        TReplyStage Stage;
        std::shared_ptr<TReplyHandler> Handler;
    };
    std::vector<TEntry> Entries;
    // Starts at 1, so the id 0 of an empty handle matches no entry.
    uint64_t NextId = 1;
    std::array<uint32_t, 256> PerAfn{};  // entries of each AFN

    bool Contains(uint64_t Id) const {
        return std::any_of(Entries.begin(), Entries.end(), [Id](const TEntry& e) { return e.Id == Id; });
    }
};

TReplySubscription& TReplySubscription::operator=(TReplySubscription&& Other) noexcept {
    if (this != &Other) {
        // The entry held so far goes first; overwriting FId without this would leave its handler
        // subscribed with no handle to remove it.
        Reset();
        FState = std::move(Other.FState);
        FId = Other.FId;
        Other.FState.reset();
        Other.FId = 0;
    }
    return *this;
}

void TReplySubscription::Reset() {
    if (auto state = FState.lock())
        std::erase_if(state->Entries, [this, &state](const TState::TEntry& e) {
            if (e.Id != FId) return false;
            --state->PerAfn[e.Afn];
            return true;
        });
    FState.reset();
    FId = 0;
}

bool TReplySubscription::Active() const {
    auto state = FState.lock();
    return state && state->Contains(FId);
}

TReplySubscriptions::TReplySubscriptions() : FState(std::make_shared<TReplySubscription::TState>()) {}

TReplySubscription TReplySubscriptions::Subscribe(uint8_t Afn, int Fn, TReplyHandler Handler, TReplyStage Stage) {
    const uint64_t id = FState->NextId++;
    FState->Entries.push_back({id, Afn, Fn, Stage, std::make_shared<TReplyHandler>(std::move(Handler))});
    ++FState->PerAfn[Afn];
    return TReplySubscription(FState, id);
}

bool TReplySubscriptions::Any(uint8_t Afn) const { return FState->PerAfn[Afn] != 0; }

bool TReplySubscriptions::Has(uint8_t Afn, int Fn, TReplyStage Stage) const {
    if (FState->PerAfn[Afn] == 0) return false;
    return std::any_of(FState->Entries.begin(), FState->Entries.end(),
                       [&](const auto& e) { return e.Afn == Afn && e.Fn == Fn && e.Stage == Stage; });
}

bool TReplySubscriptions::Publish(const TReplyEvent& Event) const {
    // Handlers may subscribe or leave while the reply is handed round.
    std::vector<std::pair<uint64_t, std::shared_ptr<TReplyHandler>>> due;
    // The copied shared pointers keep a handler alive while it runs, even if it drops its own
    // subscription; handlers added meanwhile wait for the next event.
    for (const auto& e : FState->Entries)
        if (e.Afn == Event.Afn && e.Fn == Event.Fn && e.Stage == Event.Stage) due.emplace_back(e.Id, e.Handler);
    // A handler may destroy the TReplySubscriptions object itself, so the loop uses this local
    // reference and not FState.
    const std::shared_ptr<TReplySubscription::TState> keep = FState;
    for (const auto& [id, handler] : due)
        if (keep->Contains(id) && *handler) (*handler)(Event);
    return Event.Taken;
}
