#pragma once
// The one way for forms and tools to react to replies: a handler subscribed for an (AFN, Fn)
// runs for every data unit of that AFN and Fn that the reply dispatch walks, with the frame
// (its DA/DT and data area set to the unit) and the data-unit object the dispatch loaded.
//
// A subscription lives as long as its TReplySubscription: a form keeps it while it is open
// and drops it when it closes, so a reply to a closed form changes nothing.
//
//   Sub = Replies.Subscribe(0x0A, 1, Typed<TAFN4_F1_Class>([this](const TAFN4_F1_Class& unit,
//                                                                   const TReplyEvent&) { ... }));
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "PubDef/Frame/DebugOutput.h"
#include "PubDef/Frame/PubFrmDef.h"

// When a unit is handed over. Every unit is handed over once as the dispatch handles it; AFN
// 0CH units are also handed over as they came, before their class is looked up, so that the
// summaries of a unit without class or of a short unit still see its bytes.
enum class TReplyStage { Handled, Received };

struct TReplyEvent {
    uint8_t Afn = 0;
    int Fn = 0;
    // The frame the unit came in (its DA/DT and data area set to the unit, except for the
    // later units of an AFN 0CH, 0DH or 1DH frame).
    const TBasciFrameStream& Frame;
    // The unit's data bytes that are there (from Data on).
    size_t DataLen = 0;
    // The loaded data-unit object; nullptr where the dispatch loads none (no class for the Fn,
    // AFN 00H, 0EH, the 0FH segment answers, the Received stage).
    const TDebugOuputObject* Unit = nullptr;
    // The unit's first data byte; nullptr: the frame's data area.
    const uint8_t* Data = nullptr;
    TReplyStage Stage = TReplyStage::Handled;
    // The connection the frame came on (0 from the serial port, the front-end processor or the
    // web service): with the frame's address it tells which terminal answered.
    uint64_t Socket = 0;

    const uint8_t* Bytes() const { return Data ? Data : Frame.GetDataArea(); }
    // Set by a handler that takes the reply for itself (0FH F1 segment answers step 4 bytes
    // and are not explained).
    mutable bool Taken = false;

    template <class TUnit>
    const TUnit* UnitAs() const {
        return dynamic_cast<const TUnit*>(Unit);
    }
};

using TReplyHandler = std::function<void(const TReplyEvent& Event)>;

class TReplySubscriptions;

// Removes its subscription when destroyed (or reset); harmless after the subscriptions are gone.
class TReplySubscription {
public:
    TReplySubscription() = default;
    TReplySubscription(TReplySubscription&& Other) noexcept { *this = std::move(Other); }
    TReplySubscription& operator=(TReplySubscription&& Other) noexcept;
    TReplySubscription(const TReplySubscription&) = delete;
    TReplySubscription& operator=(const TReplySubscription&) = delete;
    ~TReplySubscription() { Reset(); }

    void Reset();
    bool Active() const;

private:
    friend class TReplySubscriptions;
    struct TState;
    TReplySubscription(std::weak_ptr<TState> State, uint64_t Id) : FState(std::move(State)), FId(Id) {}
    std::weak_ptr<TState> FState;
    uint64_t FId = 0;
};

class TReplySubscriptions {
public:
    TReplySubscriptions();

    [[nodiscard]] TReplySubscription Subscribe(uint8_t Afn, int Fn, TReplyHandler Handler,
                                               TReplyStage Stage = TReplyStage::Handled);
    // True while a handler is subscribed for any Fn of Afn (a walk hands no unit round without).
    bool Any(uint8_t Afn) const;
    // True while a handler is subscribed for (Afn, Fn) at the stage.
    bool Has(uint8_t Afn, int Fn, TReplyStage Stage = TReplyStage::Handled) const;
    // Runs the handlers of the event's (Afn, Fn) and stage in the order they subscribed; a
    // handler removed by an earlier one does not run. True when one of them took the reply.
    bool Publish(const TReplyEvent& Event) const;

private:
    std::shared_ptr<TReplySubscription::TState> FState;
};

// A handler over the data-unit object of class TUnit. When the dispatch loaded no object of
// that class (no registry class, or another class under the Fn's key), one is made and
// loaded from the frame, bounded by the event's data length.
template <class TUnit>
TReplyHandler Typed(std::function<void(const TUnit& Unit, const TReplyEvent& Event)> Handler) {
    return [Handler = std::move(Handler)](const TReplyEvent& Event) {
        if (const TUnit* unit = Event.UnitAs<TUnit>()) return Handler(*unit, Event);
        auto own = TUnit::template Create<TUnit>();
        if constexpr (requires(TUnit & u) { u.LoadFromFrame(Event.Frame, Event.DataLen); }) {
            if (!Event.Data) {
                own->LoadFromFrame(Event.Frame, Event.DataLen);
                return Handler(*own, Event);
            }
        }
        if constexpr (requires(TUnit & u) { u.LoadFromBuffer(Event.Data, Event.DataLen); }) {
            const uint8_t* data = Event.Bytes();
            own->LoadFromBuffer(data, data ? Event.DataLen : 0);
        }
        Handler(*own, Event);
    };
}
