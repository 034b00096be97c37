#pragma once
// The text sink of the protocol core and the data-item formatters.
//
// Every object that explains something hands finished lines to one sink; the main window
// owns the sink, the core only produces lines. Levels: 0 explanation line, 1 raw hex dump,
// 3 frame-search error.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "PubDef/Common/Format.h"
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
//
// Copies of a sink share its procedure, so that handing one sink to every object of a walk
// costs no copy of the procedure; assigning a sink its own copy again changes nothing.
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
    TDebugOuputEvent(F proc, uint32_t levels = AllLevels) : FLevels(levels) {
        TProc p(std::move(proc));
        if (p) FProc = std::make_shared<const TProc>(std::move(p));
    }
    TDebugOuputEvent(const TDebugOuputEvent&) = default;
    TDebugOuputEvent(TDebugOuputEvent&&) noexcept = default;
    TDebugOuputEvent& operator=(const TDebugOuputEvent& other) {
        if (FProc != other.FProc) FProc = other.FProc;
        FLevels = other.FLevels;
        return *this;
    }
    TDebugOuputEvent& operator=(TDebugOuputEvent&&) noexcept = default;

    explicit operator bool() const { return static_cast<bool>(FProc); }
    // Passes the line on when the sink wants its level.
    void operator()(const std::string& text, uint8_t level) const {
        if (Wants(level)) (*FProc)(text, level);
    }
    // True when a line of this level reaches someone.
    bool Wants(uint8_t level) const { return FProc && (FLevels & LevelBit(level)) != 0; }
    uint32_t Levels() const { return FLevels; }

private:
    std::shared_ptr<const TProc> FProc;
    uint32_t FLevels = AllLevels;
};

// A line buffer lent for the building of one line. The buffers are the thread's and are reused
// for every line, so building a line allocates nothing once they have grown; a sink that builds
// a line of its own while it takes one gets the next buffer.
class TLineBuffer {
public:
    TLineBuffer();
    ~TLineBuffer();
    TLineBuffer(const TLineBuffer&) = delete;
    TLineBuffer& operator=(const TLineBuffer&) = delete;

    std::string& Text() { return *FText; }

private:
    std::string* FText;
};

namespace debug_output_detail {
inline void AppendPart(std::string& Line, std::string_view Part) { Line += Part; }
template <class C>
    requires std::is_same_v<C, char>
void AppendPart(std::string& Line, C Part) {
    Line += Part;
}
// The line of a format or of parts, built in a reused line buffer and handed to Sink, only when
// it shows the level: the one body of both output classes' OutputFormat and OutputParts.
template <class... A>
void OutputFormatTo(const TDebugOuputEvent& Sink, uint8_t level, std::string_view fmt, A... args) {
    if (!Sink.Wants(level)) return;
    TLineBuffer line;
    FormatTo(line.Text(), fmt, args...);
    Sink(line.Text(), level);
}
template <class... A>
void OutputPartsTo(const TDebugOuputEvent& Sink, uint8_t level, const A&... parts) {
    if (!Sink.Wants(level)) return;
    TLineBuffer line;
    (AppendPart(line.Text(), parts), ...);
    Sink(line.Text(), level);
}
}  // namespace debug_output_detail

class TDebugOuputObject {
public:
    TDebugOuputObject() = default;
    virtual ~TDebugOuputObject() = default;

    // Unassigned by default; creators of child objects copy their own sink into each child.
    TDebugOuputEvent OnOutput;

    // Passes the line to the sink; without a sink the line is dropped. A text that is no string
    // is handed over in a reused line buffer.
    void Output(const std::string& text, uint8_t level) const;
    void Output(std::string_view text, uint8_t level) const;
    void Output(const char* text, uint8_t level) const { Output(std::string_view(text), level); }
    // The line Format(fmt, args...) would give, built in a reused line buffer, and only when the
    // sink shows the level.
    template <class... A>
    void OutputFormat(uint8_t level, std::string_view fmt, A... args) const {
        debug_output_detail::OutputFormatTo(OnOutput, level, fmt, args...);
    }
    // The parts (texts, or single characters) one after another as one line, built in a reused
    // line buffer, and only when the sink shows the level.
    template <class... A>
    void OutputParts(uint8_t level, const A&... parts) const {
        debug_output_detail::OutputPartsTo(OnOutput, level, parts...);
    }
    // True when the sink shows lines of this level: test it before building a line.
    bool Shows(uint8_t level) const { return OnOutput.Wants(level); }

    // Data-item formatters. Each writes one level-0 line: title + value + unit text, or
    // title + "无该项数据" when the item holds the no-data filler. `data` points at the item's
    // wire bytes (least significant first). The formatters that take a non-const buffer
    // first turn every FFH byte of the item into EEH, in the caller's buffer.
    void OutByte(std::string_view title, uint8_t data, std::string_view unitText) const;
    void OutWord(std::string_view title, const uint8_t* data, std::string_view unitText) const;
    void OutFormat01(std::string_view title, uint8_t* data, std::string_view unitText) const;
    void OutFormat02(std::string_view title, const uint8_t* data, std::string_view unitText) const;
    // Appends "kWh" or "MWh" by the item's unit flag; unitText is not used.
    void OutFormat03(std::string_view title, const uint8_t* data, std::string_view unitText) const;
    void OutFormat05(std::string_view title, uint8_t* data, std::string_view unitText) const;
    void OutFormat06(std::string_view title, const uint8_t* data, std::string_view unitText) const;
    void OutFormat07(std::string_view title, const uint8_t* data, std::string_view unitText) const;
    void OutFormat08(std::string_view title, const uint8_t* data, std::string_view unitText) const;
    void OutFormat09(std::string_view title, uint8_t* data, std::string_view unitText) const;
    void OutFormat10(std::string_view title, uint8_t* data, std::string_view unitText) const;
    void OutFormat11(std::string_view title, const uint8_t* data, std::string_view unitText) const;
    void OutFormat12(std::string_view title, const uint8_t* data, std::string_view unitText) const;
    void OutFormat13(std::string_view title, const uint8_t* data, std::string_view unitText) const;
    // valueText receives the value text alone, or "无效数据" when the item has no data.
    void OutFormat14(std::string_view title, const uint8_t* data, std::string_view unitText,
                     std::string& valueText) const;
    void OutFormat15(std::string_view title, uint8_t* data, std::string_view unitText) const;
    void OutFormat17(std::string_view title, uint8_t* data, std::string_view unitText) const;
    void OutFormat18(std::string_view title, const uint8_t* data, std::string_view unitText) const;
    void OutFormat19(std::string_view title, uint8_t* data, std::string_view unitText) const;
    void OutFormat20(std::string_view title, const uint8_t* data, std::string_view unitText) const;
    void OutFormat21(std::string_view title, uint8_t* data, std::string_view unitText) const;
    void OutFormat22(std::string_view title, const uint8_t* data, std::string_view unitText) const;
    void OutFormat23(std::string_view title, uint8_t* data, std::string_view unitText) const;
    void OutFormat24(std::string_view title, const uint8_t* data, std::string_view unitText) const;
    void OutFormat24MonDay(std::string_view title, uint8_t* data, std::string_view unitText) const;
    void OutFormat25(std::string_view title, uint8_t* data, std::string_view unitText) const;
    void OutFormat26(std::string_view title, uint8_t* data, std::string_view unitText) const;
    void OutFormat28(std::string_view title, const uint8_t* data, std::string_view unitText) const;
    void OutFormat50(std::string_view title, uint8_t* data, std::string_view unitText) const;
    void OutFormat51(std::string_view title, uint8_t* data, std::string_view unitText) const;
    void OutFormat52(std::string_view title, const uint8_t* data, std::string_view unitText) const;
    void OutHex4(std::string_view title, const uint8_t* data, std::string_view unitText) const;
    // Small-data formats: any FFH byte means no data; EEH is not tested.
    void OutSmallData(std::string_view title, const uint8_t* data, std::string_view unitText) const;
    void OutSmallData2(std::string_view title, const uint8_t* data, std::string_view unitText) const;
    void OutSmallData3(std::string_view title, const uint8_t* data, std::string_view unitText) const;
    void OutSmallData4(std::string_view title, const uint8_t* data, std::string_view unitText) const;
    void OutSmallData5(std::string_view title, const uint8_t* data, std::string_view unitText) const;

private:
    void OutNoData(std::string_view title) const;
    // Title, what Format(fmt, args...) gives, and the unit text, as one level-0 line.
    template <class... A>
    void OutTitled(std::string_view title, std::string_view unitText, std::string_view fmt, A... args) const;
};

// An in-memory stream with the same sink.
class TDebugOuputStream : public TMemoryStream {
public:
    TDebugOuputStream() = default;

    TDebugOuputEvent OnOutput;

    void Output(const std::string& text, uint8_t level) const;
    void Output(std::string_view text, uint8_t level) const;
    void Output(const char* text, uint8_t level) const { Output(std::string_view(text), level); }
    // As TDebugOuputObject::OutputFormat.
    template <class... A>
    void OutputFormat(uint8_t level, std::string_view fmt, A... args) const {
        debug_output_detail::OutputFormatTo(OnOutput, level, fmt, args...);
    }
    // As TDebugOuputObject::OutputParts.
    template <class... A>
    void OutputParts(uint8_t level, const A&... parts) const {
        debug_output_detail::OutputPartsTo(OnOutput, level, parts...);
    }
    bool Shows(uint8_t level) const { return OnOutput.Wants(level); }
};
