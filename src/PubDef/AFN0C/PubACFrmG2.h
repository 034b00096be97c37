#pragma once
// Class-1 data of the terminal's own state (Pn 0): switch inputs (F9), traffic (F10), reading
// status (F11), signal quality or control outputs (F12), meter search results (F13), missing
// file segments (F14), hourly energies (F15) and the small-data summaries (F16, Fn 400).
#include <cstdint>
#include <string>

#include "PubDef/AFN0C/TAFNC_Basic_Class.h"

// State flags ST and change flags CD of eight inputs, bit 0 = input 1 (F9, and F12 of the
// Vavodo edition).
inline constexpr auto AfncStCdLayout = MakeLayout(Bin("ST", 1), Bin("CD", 1));

// F9 终端状态量及变位标志.
class TAFNC_F9_Class : public TAFNC_Layout_Class<AfncStCdLayout> {
    TB_UNIT(TAFNC_F9_Class, 9)
public:
    void Display() override;
};

// F10 终端与主站当日、月通信流量: bytes of today and of this month.
inline constexpr auto AfncF10Layout = MakeLayout(Bin("Day", 4), Bin("Month", 4));
class TAFNC_F10FK_Class : public TAFNC_Layout_Class<AfncF10Layout> {
    TB_UNIT(TAFNC_F10FK_Class, 10)
public:
    void Display() override;
};

// F11 终端集中抄表状态信息: n reading-status records, one per port. At most 31 are shown;
// the length counts all n.
inline constexpr auto AfncF11Layout =
    MakeLayout(Bin("N", 1), Group("Port", 7).CountBy("N"), Bin("PortNo", 1), Bin("Meters", 2), Bits("State", 1),
               Bin("Blocks", 2), Bin("KeyBlocks", 1), Fmt(1, "Start"), Fmt(1, "End"));
class TAFNC_F11_Class : public TAFNC_Layout_Class<AfncF11Layout> {
    TB_UNIT(TAFNC_F11_Class, 11)
public:
    static constexpr size_t MaxShown = 31;
    void Display() override;
};

// F12 终端网络信号品质 (A.5); explained without the header.
inline constexpr auto AfncF12Layout = MakeLayout(Fmt(5, "Signal"));
class TAFNC_F12_Class : public TAFNC_Layout_Class<AfncF12Layout> {
    TB_UNIT(TAFNC_F12_Class, 12)
public:
    void Display() override;
};

// F12 of the Vavodo edition: control-output states ST and changes CD, without the header.
class TAFNC_F12COR_Class : public TAFNC_Layout_Class<AfncStCdLayout> {
    TB_UNIT(TAFNC_F12COR_Class, 12)
public:
    void Display() override;
};

// Results in a frame: EEEEH means none.
inline constexpr int CountUnlessNoData(uint64_t v) { return v == 0xEEEE ? 0 : static_cast<int>(v); }

// F13 搜索到的电表信息: results found m, results in this frame n, n results.
inline constexpr auto AfncF13Layout =
    MakeLayout(Bin("Found", 2), Bin("N", 2), Group("Result", 3).CountBy("N", CountUnlessNoData), Fmt(12, "Meter"),
               Bin("Protocol", 1), Fmt(12, "Collector"));
class TAFNC_F13COR_Class : public TAFNC_Layout_Class<AfncF13Layout> {
    TB_UNIT(TAFNC_F13COR_Class, 13)
public:
    void Display() override;
};

// F14 文件传输未收到数据段: group number, bit j of byte i set when segment 8i + j is missing.
inline constexpr auto AfncF14Layout = MakeLayout(Bin("GroupNo", 2), Bits("Missing", 128));
class TAFNC_F14COR_Class : public TAFNC_Layout_Class<AfncF14Layout> {
    TB_UNIT(TAFNC_F14COR_Class, 14)
public:
    void Display() override;
};

// F15: date (BCD year, month, day, three bytes unexplained), n meters with 24 hourly forward
// active energy totals each (small-data format 1); explained without the header.
inline constexpr auto AfncF15Layout =
    MakeLayout(Bcd("Year", 1), Bcd("Month", 1), Bcd("Day", 1), Raw("Spare", 3), Bin("N", 1),
               Group("Meter", 3).CountBy("N"), Bin("MeterNo", 2), Raw("Pad", 1), Raw("Energy", 4).Times(24));
class TAFNC_F15_Class : public TAFNC_Layout_Class<AfncF15Layout> {
    TB_UNIT(TAFNC_F15_Class, 15)
public:
    void Display() override;
};

// Small data: time (BCD year, month, day, hour, two bytes unexplained) and the meter count.
inline constexpr auto AfncSmallDataHead =
    MakeLayout(Bcd("Year", 1), Bcd("Month", 1), Bcd("Day", 1), Bcd("Hour", 1), Raw("Spare", 2), Bin("Count", 1));
// One meter: number, selection byte, then the block of every set selection bit in bit order.
inline constexpr auto AfncSmallDataMeter =
    MakeLayout(Bin("MeterNo", 2), Bin("Select", 1),                                            //
               Group("B0", 1).CountBy("Select", CountBit<0>), Raw("FwdActive", 4).Times(5),    // total, rates 1-4
               Group("B1", 1).CountBy("Select", CountBit<1>), Raw("FwdReactive", 4).Times(5),  // total, rates 1-4
               Raw("RevActive", 4).CountBy("Select", CountBit<2>),                             //
               Raw("RevReactive", 4).CountBy("Select", CountBit<3>),                           //
               Group("B4", 1).CountBy("Select", CountBit<4>), Raw("Voltage", 2).Times(3),      // A, B, C
               Group("B5", 1).CountBy("Select", CountBit<5>), Raw("Current", 2).Times(3),      // A, B, C
               Group("B6", 1).CountBy("Select", CountBit<6>), Raw("Power", 3).Times(4),        // total, A, B, C
               Group("B7", 1).CountBy("Select", CountBit<7>), Raw("Factor", 2).Times(4));      // total, A, B, C

// The small-data summaries: the time, then the meter records one after another.
class TAFNC_SmallData_Class : public TAFNC_Basic_Class {
    TB_CLASS(TAFNC_SmallData_Class)
public:
    TRecord<AfncSmallDataHead> Head;
    TRecordList<AfncSmallDataMeter> Meters;

    int GetDataLength() const override;
    void LoadFromBuffer(const uint8_t* Data, size_t DataLen) override;
    void WriteToStream(TMemoryStream& Stream) const override;
    void Display() override;
    // The caption of the member.
    virtual std::string GetItemName() const = 0;
};

// F16 读总表采样间隔点历史综合数据.
class TAFNC_F16_Class : public TAFNC_SmallData_Class {
    TB_UNIT(TAFNC_F16_Class, 16)
public:
    std::string GetItemName() const override;
};

// Fn 400 某块或所有电表某日0点综合数据; the catalogue has no name for it.
class TAFNC_F13_Class : public TAFNC_SmallData_Class {
    TB_UNIT(TAFNC_F13_Class, 400)
public:
    std::string GetItemName() const override;
};
