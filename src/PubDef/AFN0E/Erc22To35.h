#pragma once
// Event records ERC22 to ERC35. Every record starts with its occurrence time (A.15) after the
// code and Le.
#include <array>

#include "PubDef/AFN0E/ErcPointObject.h"
#include "PubDef/AFN0E/TERCBasicObject.h"

// Active energy differential over-limit: group (bits 0-5) and start flag (bit 7), both groups'
// energies, the deviations, then the readings of each group's points, each list after its count.
inline constexpr auto Erc22Layout = MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("Group", 1), Fmt(3, "CompEnergy"),
                                               Fmt(3, "RefEnergy"), Bin("RelDeviation", 1), Fmt(3, "AbsDeviation"),
                                               Bin("CompCount", 1), Fmt(14, "CompReading").CountBy("CompCount"),
                                               Bin("RefCount", 1), Fmt(14, "RefReading").CountBy("RefCount"));
class TERC22Object : public TERCLayoutObject<Erc22Layout> {
    TB_EVENT(TERC22Object, 22)
public:
    void Display() override;
};

// Energy-control alarm: group, turns switched in, kind (1 monthly, 2 purchase), two A.3 values.
inline constexpr auto Erc23Layout = MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("Group", 1), Bits("Turns", 1),
                                               Bin("Kind", 1), Fmt(3, "Value").Times(2));
class TERC23Object : public TERCLayoutObject<Erc23Layout> {
    TB_EVENT(TERC23Object, 23)
public:
    void Display() override;
};

// The voltage, current and apparent-power over-limit records: phases (bits 0-2) and type
// (bits 7-6) of the flags, then their values.
template <const auto& L>
class TERCOverLimitObject : public TERCPointObject<L> {
protected:
    // The head lines, the flags' bit row, phases and type.
    void OutOverLimitHead(const char* Title, const std::array<const char*, 4>& Types) {
        this->TERCBasicObject::Display();
        this->Output(Title, 0);
        this->OutPointHead();
        const uint8_t flags = static_cast<uint8_t>(this->Rec.Uint("Flags"));
        this->OutBitRow("越限标志    ", flags);
        this->OutPhaseLines(flags, {"D0 A相发生越限", "D1 B相发生越限", "D2 C相发生越限"});
        this->OutTwoBitType("越限类型   ", flags, Types);
    }
};

inline constexpr auto Erc24Layout =
    MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("PnWord", 2), Bin("Flags", 1), Fmt(7, "U").Times(3));
class TERC24Object : public TERCOverLimitObject<Erc24Layout> {
    TB_EVENT(TERC24Object, 24)
public:
    void Display() override;
};

inline constexpr auto Erc25Layout =
    MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("PnWord", 2), Bin("Flags", 1), Fmt(25, "I").Times(3));
class TERC25Object : public TERCOverLimitObject<Erc25Layout> {
    TB_EVENT(TERC25Object, 25)
public:
    void Display() override;
};

// Apparent power and its limit (A.23).
inline constexpr auto Erc26Layout =
    MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("PnWord", 2), Bin("Flags", 1), Fmt(23, "Power"), Fmt(23, "Limit"));
class TERC26Object : public TERCOverLimitObject<Erc26Layout> {
    TB_EVENT(TERC26Object, 26)
public:
    void Display() override;
};

// Meter reading decrease: the reading before and after (A.14).
inline constexpr auto Erc27Layout =
    MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("PnWord", 2), Fmt(14, "Before"), Fmt(14, "After"));
class TERC27Object : public TERCPointObject<Erc27Layout> {
    TB_EVENT(TERC27Object, 27)
public:
    void Display() override;
};

// Energy out of tolerance and meter running fast: two readings and the threshold (A.22).
inline constexpr auto Erc28Layout = MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("PnWord", 2), Fmt(14, "First"),
                                               Fmt(14, "Second"), Fmt(22, "Threshold"));
// Both show the head lines, the two readings and the threshold; only their texts differ.
class TERCReadingPairObject : public TERCPointObject<Erc28Layout> {
protected:
    // First and Second are formats of the two readings; Threshold is the threshold's label.
    void OutReadingPair(const char* Title, const char* First, const char* Second, const char* Threshold);
};

class TERC28Object : public TERCReadingPairObject {
    TB_EVENT(TERC28Object, 28)
public:
    void Display() override;
};

class TERC29Object : public TERCReadingPairObject {
    TB_EVENT(TERC29Object, 29)
public:
    void Display() override;
};

// Meter stopped: the reading and the threshold byte.
inline constexpr auto Erc30Layout =
    MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("PnWord", 2), Fmt(14, "Reading"), Bin("Threshold", 1));
class TERC30Object : public TERCPointObject<Erc30Layout> {
    TB_EVENT(TERC30Object, 30)
public:
    void Display() override;
};

// RS-485 reading failure: the last successful reading's time and its active and reactive totals.
inline constexpr auto Erc31Layout = MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("PnWord", 2), Fmt(15, "LastTime"),
                                               Fmt(14, "Active"), Fmt(11, "Reactive"));
class TERC31Object : public TERCPointObject<Erc31Layout> {
    TB_EVENT(TERC31Object, 31)
public:
    void Display() override;
};

// Communication traffic over its threshold: the day's traffic and the monthly threshold.
inline constexpr auto Erc32Layout =
    MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("DayTraffic", 4), Bin("MonthLimit", 4));
class TERC32Object : public TERCLayoutObject<Erc32Layout> {
    TB_EVENT(TERC32Object, 32)
public:
    void Display() override;
};

// Meter running-status words changed: the change flags of words 1 to 7, then the words.
inline constexpr auto Erc33Layout =
    MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("PnWord", 2), Bin("Change", 2).Times(7), Bin("Status", 2).Times(7));
class TERC33Object : public TERCPointObject<Erc33Layout> {
    TB_EVENT(TERC33Object, 33)
public:
    void Display() override;
};

// CT abnormal: phases (bits 0-2) and type (bits 7-6).
inline constexpr auto Erc34Layout = MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("PnWord", 2), Bin("Flags", 1));
class TERC34Object : public TERCPointObject<Erc34Layout> {
    TB_EVENT(TERC34Object, 34)
public:
    void Display() override;
};

// Unknown meters found: port (bits 0-5), then one block per meter after its count: address
// (A.12), phases (bits 5-7) and carrier quality (bits 0-3), protocol (bits 0-1).
inline constexpr auto Erc35Layout =
    MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("Port", 1), Bin("Count", 1), Group("Meter", 3).CountBy("Count"),
               Fmt(12, "Address"), Bin("Phase", 1), Bin("Protocol", 1));
class TERC35Object : public TERCLayoutObject<Erc35Layout> {
    TB_EVENT(TERC35Object, 35)
public:
    // Also writes "Result=" and the bytes taken to the downlink sink, when there is one.
    int LoadFromBuffer(const uint8_t* Buffer, size_t DataLen) override;
    // The stream holds the code, Le and the seven fixed body bytes only.
    void LoadFromStream(TMemoryStream& Stream) override;
    void SaveToStream(TMemoryStream& Stream) const override;
    void Display() override;
};
