#pragma once
// Class-1 extension units of a concentrator: the forward active energy of all its meters
// (F248, also under key 801), flash statistics (F249), versions and internal event counts
// (F250) and the wireless network state (F251).
#include <cstddef>
#include <cstdint>

#include "PubDef/AFN0C/TAFNC_Basic_Class.h"

// F248: reading date (A.15), meter count n (EEH: no meters), then per meter its measuring
// point as a DA pair, its rate count M, the total and M rate indications (A.14).
inline constexpr auto AfncF248Layout = MakeLayout(Fmt(15, "Date"), Bin("Count", 1));
inline constexpr auto AfncF248MeterLayout =
    MakeLayout(Raw("DA", 2), Bin("M", 1), Fmt(14, "Total"), Fmt(14, "Rate").CountBy("M"));
class TAFNC_F248_Class : public TAFNC_ListLayout_Class<AfncF248Layout, AfncF248MeterLayout> {
    TB_UNIT(TAFNC_F248_Class, 248)
public:
    // The most rates a meter may carry; a meter with more ends the explanation.
    static constexpr uint64_t MaxRates = 4;

    uint8_t GetPnKind() const override { return 2; }
    void Display() override;
    // The count byte says there is no data.
    bool NoMeters() const { return Rec.Uint("Count") == 0xEE; }
    // The measuring point of meter I (0-based), from its DA pair.
    uint16_t MeterPn(size_t I) const;

protected:
    size_t ItemCount() const override { return NoMeters() ? 0 : Rec.Uint("Count"); }
};

// The meter list of F248 (class-1 and class-2): the count line (EEH: no meters read), then per
// meter its point, rates and indications; a meter with more than MaxRates rates ends the list.
void ShowF248Meters(const TDebugOuputObject& Out, uint64_t Count, const TRecordList<AfncF248MeterLayout>& Meters);

// F249: flash writes and reads of the last hour, their per-minute maxima and the minutes of
// those (BCD), and the totals up to the last minute.
inline constexpr auto AfncF249Layout =
    MakeLayout(Bin("Writes", 4), Bin("Reads", 4), Bin("MaxWrites", 4), Bin("MaxReads", 4), Bcd("MaxWritesMinute", 1),
               Bcd("MaxReadsMinute", 1), Bin("TotalWrites", 4), Bin("TotalReads", 4));
class TAFNC_F249_Class : public TAFNC_Layout_Class<AfncF249Layout> {
    TB_UNIT(TAFNC_F249_Class, 249)
public:
    void Display() override;
};

// F250: four version texts and the counts of internal events F130 to F136.
inline constexpr auto AfncF250Layout = MakeLayout(Raw("TermVersion", 4), Raw("InnerVersion", 26), Raw("CommVersion", 7),
                                                  Raw("CarrierVersion", 7), Bin("EventCount", 4).Times(7));
class TAFNC_F250_Class : public TAFNC_Layout_Class<AfncF250Layout> {
    TB_UNIT(TAFNC_F250_Class, 250)
public:
    void Display() override;
};

// F251: maker code, version date (day, month, year, BCD), module version, node counts, then
// the offline and the faulty node addresses (A.12).
inline constexpr auto AfncF251Layout =
    MakeLayout(Bin("Maker", 1), Bcd("Day", 1), Bcd("Month", 1), Bcd("Year", 1), Bin("Version", 2), Bin("Nodes", 2),
               Bin("Online", 2), Bin("Offline", 2), Bin("Faulty", 2), Fmt(12, "OfflineNode").CountBy("Offline"),
               Fmt(12, "FaultyNode").CountBy("Faulty"));
class TAFNC_F251_Class : public TAFNC_Layout_Class<AfncF251Layout> {
    TB_UNIT(TAFNC_F251_Class, 251)
public:
    void Display() override;
};
