#pragma once
// One data-unit object of a reply, as the reply dispatch drives it, whatever its family.
//
// The families differ in small ways (AFN 04H units load from the frame and display an item,
// AFN 09H units load from a buffer); ReplyUnitSource(registry) hides that, so the dispatch
// asks every registry the same way and a registry of a later family plugs in with one line:
//   Registries.Manager05 = ReplyUnitSource(*FManager05);
// The source holds a reference to the registry: plug it again after the registry is rebuilt.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "PubDef/Frame/DebugOutput.h"
#include "PubDef/Frame/PubFrmDef.h"

class TReplyUnit {
public:
    virtual ~TReplyUnit() = default;
    // Loads the unit of Frame (its data start at the frame's data area, offset 18); DataLen
    // bytes of it remain. Never reads past them.
    virtual void Load(const TBasciFrameStream& Frame, size_t DataLen) = 0;
    // The bytes the unit occupies after its DA/DT, as it declares them.
    virtual int GetDataLength() const = 0;
    virtual void Display() = 0;
    // The data-unit object itself, for the handlers that read it (nullptr: none to read).
    virtual const TDebugOuputObject* Object() const { return nullptr; }
};

// Makes the object of Fn's class with its text output (and, where the family has one, its
// frame) set; nullptr when the registry has no class for Fn.
using TReplyUnitSource =
    std::function<std::unique_ptr<TReplyUnit>(int Fn, const TBasciFrameStream& Frame, const TDebugOuputEvent& Output)>;

template <class TObj>
class TReplyUnitOf : public TReplyUnit {
public:
    explicit TReplyUnitOf(std::unique_ptr<TObj> Obj) : FObj(std::move(Obj)) {}

    void Load(const TBasciFrameStream& Frame, size_t DataLen) override {
        if constexpr (requires(TObj & o) { o.LoadFromFrame(Frame, DataLen); }) {
            FObj->LoadFromFrame(Frame, DataLen);
        } else {
            const uint8_t* data = Frame.GetDataArea();
            FObj->LoadFromBuffer(data, data ? DataLen : 0);
        }
    }
    int GetDataLength() const override { return FObj->GetDataLength(); }
    void Display() override {
        // Families whose Display takes an item show the whole unit with item 0.
        if constexpr (requires(TObj & o) { o.Display(0); })
            FObj->Display(0);
        else
            FObj->Display();
    }
    const TDebugOuputObject* Object() const override { return FObj.get(); }

private:
    std::unique_ptr<TObj> FObj;
};

template <class TManager>
TReplyUnitSource ReplyUnitSource(const TManager& Manager) {
    return [&Manager](int Fn, const TBasciFrameStream& Frame,
                      const TDebugOuputEvent& Output) -> std::unique_ptr<TReplyUnit> {
        const auto* cls = Manager.FindClass(Fn);
        if (!cls) return nullptr;
        auto obj = cls->Create();
        using TObj = typename decltype(obj)::element_type;
        obj->OnOutput = Output;
        if constexpr (requires(TObj & o) { o.FrameStream = &Frame; }) obj->FrameStream = &Frame;
        return std::make_unique<TReplyUnitOf<TObj>>(std::move(obj));
    };
}
