#pragma once
// The text sink of the protocol core and the data-item formatters.
//
// Every object that explains something hands finished lines to one sink; the main window
// owns the sink, the core only produces lines. Levels: 0 explanation line, 1 raw hex dump,
// 3 frame-search error.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "PubDef/Frame/MemoryStream.h"

// A text sink: a procedure that takes a finished line and its level, and the set of levels
// it shows.
//
//   TDebugOuputEvent sink = [](const std::string& text, uint8_t level) { ... };  // every level
//   TDebugOuputEvent raw([](const std::string& text, uint8_t) { ... }, TDebugOuputEvent::LevelBit(1));
//
// The sink receives only lines of the levels in its set. Producers ask `Wants(level)` (or
// `Shows(level)` on the objects below) before they build a line, so a level the sink does not
// show costs no formatting at all. An unassigned sink, or one whose set is empty, wants
// nothing.
class TDebugOuputEvent {
public:
    using TProc = std::function<void(const std::string& text, uint8_t level)>;
    static constexpr uint32_t AllLevels = 0xFFFFFFFFu;
    static constexpr uint32_t LevelBit(uint8_t level) { return level < 32 ? 1u << level : 0u; }

    TDebugOuputEvent() = default;
    TDebugOuputEvent(std::nullptr_t) {}
    template <class F, std::enable_if_t<std::is_invocable_v<const F&, const std::string&, uint8_t> &&
                                            !std::is_same_v<std::decay_t<F>, TDebugOuputEvent>,
                                        int> = 0>
    TDebugOuputEvent(F proc, uint32_t levels = AllLevels) : FProc(std::move(proc)), FLevels(levels) {}

    explicit operator bool() const { return static_cast<bool>(FProc); }
    // Passes the line on when the sink wants its level.
    void operator()(const std::string& text, uint8_t level) const {
        if (Wants(level)) FProc(text, level);
    }
    // True when a line of this level reaches someone.
    bool Wants(uint8_t level) const { return FProc && (FLevels & LevelBit(level)) != 0; }
    uint32_t Levels() const { return FLevels; }

private:
    TProc FProc;
    uint32_t FLevels = AllLevels;
};

class TDebugOuputObject {
public:
    TDebugOuputObject() = default;
    virtual ~TDebugOuputObject() = default;

    // Unassigned by default; creators of child objects copy their own sink into each child.
    TDebugOuputEvent OnOutput;

    // Passes the line to the sink; without a sink the line is dropped.
    void Output(const std::string& text, uint8_t level) const;
    // True when the sink shows lines of this level: test it before building a line.
    bool Shows(uint8_t level) const { return OnOutput.Wants(level); }

    // Data-item formatters. Each writes one level-0 line: title + value + unit text, or
    // title + "无该项数据" when the item holds the no-data filler. `data` points at the item's
    // wire bytes (least significant first). The formatters that take a non-const buffer
    // first turn every FFH byte of the item into EEH, in the caller's buffer.
    void OutByte(const std::string& title, uint8_t data, const std::string& unitText) const;
    void OutWord(const std::string& title, const uint8_t* data, const std::string& unitText) const;
    void OutFormat01(const std::string& title, uint8_t* data, const std::string& unitText) const;
    void OutFormat02(const std::string& title, const uint8_t* data, const std::string& unitText) const;
    // Appends "kWh" or "MWh" by the item's unit flag; unitText is not used.
    void OutFormat03(const std::string& title, const uint8_t* data, const std::string& unitText) const;
    void OutFormat05(const std::string& title, uint8_t* data, const std::string& unitText) const;
    void OutFormat06(const std::string& title, const uint8_t* data, const std::string& unitText) const;
    void OutFormat07(const std::string& title, const uint8_t* data, const std::string& unitText) const;
    void OutFormat08(const std::string& title, const uint8_t* data, const std::string& unitText) const;
    void OutFormat09(const std::string& title, uint8_t* data, const std::string& unitText) const;
    void OutFormat10(const std::string& title, uint8_t* data, const std::string& unitText) const;
    void OutFormat11(const std::string& title, const uint8_t* data, const std::string& unitText) const;
    void OutFormat12(const std::string& title, const uint8_t* data, const std::string& unitText) const;
    void OutFormat13(const std::string& title, const uint8_t* data, const std::string& unitText) const;
    // valueText receives the value text alone, or "无效数据" when the item has no data.
    void OutFormat14(const std::string& title, const uint8_t* data, const std::string& unitText,
                     std::string& valueText) const;
    void OutFormat15(const std::string& title, uint8_t* data, const std::string& unitText) const;
    void OutFormat17(const std::string& title, uint8_t* data, const std::string& unitText) const;
    void OutFormat18(const std::string& title, const uint8_t* data, const std::string& unitText) const;
    void OutFormat19(const std::string& title, uint8_t* data, const std::string& unitText) const;
    void OutFormat20(const std::string& title, const uint8_t* data, const std::string& unitText) const;
    void OutFormat21(const std::string& title, uint8_t* data, const std::string& unitText) const;
    void OutFormat22(const std::string& title, const uint8_t* data, const std::string& unitText) const;
    void OutFormat23(const std::string& title, uint8_t* data, const std::string& unitText) const;
    void OutFormat24(const std::string& title, const uint8_t* data, const std::string& unitText) const;
    void OutFormat24MonDay(const std::string& title, uint8_t* data, const std::string& unitText) const;
    void OutFormat25(const std::string& title, uint8_t* data, const std::string& unitText) const;
    void OutFormat26(const std::string& title, uint8_t* data, const std::string& unitText) const;
    void OutFormat28(const std::string& title, const uint8_t* data, const std::string& unitText) const;
    void OutFormat50(const std::string& title, uint8_t* data, const std::string& unitText) const;
    void OutFormat51(const std::string& title, uint8_t* data, const std::string& unitText) const;
    void OutFormat52(const std::string& title, const uint8_t* data, const std::string& unitText) const;
    void OutHex4(const std::string& title, const uint8_t* data, const std::string& unitText) const;
    // Small-data formats: any FFH byte means no data; EEH is not tested.
    void OutSmallData(const std::string& title, const uint8_t* data, const std::string& unitText) const;
    void OutSmallData2(const std::string& title, const uint8_t* data, const std::string& unitText) const;
    void OutSmallData3(const std::string& title, const uint8_t* data, const std::string& unitText) const;
    void OutSmallData4(const std::string& title, const uint8_t* data, const std::string& unitText) const;
    void OutSmallData5(const std::string& title, const uint8_t* data, const std::string& unitText) const;

private:
    void OutNoData(const std::string& title) const;
};

// An in-memory stream with the same sink.
class TDebugOuputStream : public TMemoryStream {
public:
    TDebugOuputStream() = default;

    TDebugOuputEvent OnOutput;

    void Output(const std::string& text, uint8_t level) const;
    bool Shows(uint8_t level) const { return OnOutput.Wants(level); }
};
