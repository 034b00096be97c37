#pragma once
// The text sink of the protocol core and the data-item formatters.
//
// Every object that explains something hands finished lines to one sink; the main window
// owns the sink, the core only produces lines. Levels: 0 explanation line, 1 raw hex dump,
// 3 frame-search error.
#include <cstdint>
#include <functional>
#include <string>

#include "PubDef/Frame/MemoryStream.h"

using TDebugOuputEvent = std::function<void(const std::string& text, uint8_t level)>;

class TDebugOuputObject {
public:
    TDebugOuputObject() = default;
    virtual ~TDebugOuputObject() = default;

    // Unassigned by default; creators of child objects copy their own sink into each child.
    TDebugOuputEvent OnOutput;

    // Passes the line to the sink; without a sink the line is dropped.
    void Output(const std::string& text, uint8_t level) const;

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
};
