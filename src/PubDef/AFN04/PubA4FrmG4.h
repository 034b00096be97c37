#pragma once
// AFN 04H measuring-point parameters: F25 basic parameters, F26 limits and F28 power-factor
// segment limits (one record per measuring point), F27 copper- and iron-loss parameters, F29
// local meter display number, F30 stop/resume of concentrated meter reading, F31 attached node
// addresses of a carrier slave node and F32 CT ratio.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "PubDef/AFN04/PubA4FrmBas.h"

// ---- F25 ----------------------------------------------------------------------------------

// Connection: 1 three-phase three-wire, 2 three-phase four-wire, 3 undetermined, 4-7 phase A,
// 8-11 phase B, 12-15 phase C.
inline constexpr auto Afn4F25ItemLayout =
    MakeLayout(Bin("VoltageRatio", 2), Bin("CurrentRatio", 2), Fmt(7, "RatedVoltage"), Fmt(22, "RatedCurrent"),
               Fmt(23, "RatedLoad"), Bin("Connection", 1));
class TAFN4_F25Item_Class : public TAFN4_Layout_Class<Afn4F25ItemLayout, TAFN4_GroupItem_Class> {
    TB_UNIT(TAFN4_F25Item_Class, 25)
public:
    void DisplayItem() override;
};

class TAFN4_F25Group_Class : public TAFN4_GroupOf_Class<TAFN4_F25Item_Class, 2> {
    TB_UNIT(TAFN4_F25Group_Class, 25)
};

// ---- F26 ----------------------------------------------------------------------------------

// Every limit but the first three is followed by its duration (minutes) and its recovery
// coefficient (A.5).
inline constexpr auto Afn4F26ItemLayout =
    MakeLayout(Fmt(7, "VoltageUpper"), Fmt(7, "VoltageLower"), Fmt(7, "PhaseBreak"),                               //
               Fmt(7, "OverVoltage"), Bin("OverVoltageTime", 1), Fmt(5, "OverVoltageBack"),                        //
               Fmt(7, "UnderVoltage"), Bin("UnderVoltageTime", 1), Fmt(5, "UnderVoltageBack"),                     //
               Fmt(25, "OverCurrent"), Bin("OverCurrentTime", 1), Fmt(5, "OverCurrentBack"),                       //
               Fmt(25, "RatedCurrent"), Bin("RatedCurrentTime", 1), Fmt(5, "RatedCurrentBack"),                    //
               Fmt(25, "ZeroCurrent"), Bin("ZeroCurrentTime", 1), Fmt(5, "ZeroCurrentBack"),                       //
               Fmt(23, "ApparentUpperUpper"), Bin("ApparentUpperUpperTime", 1), Fmt(5, "ApparentUpperUpperBack"),  //
               Fmt(23, "ApparentUpper"), Bin("ApparentUpperTime", 1), Fmt(5, "ApparentUpperBack"),                 //
               Fmt(5, "VoltageUnbalance"), Bin("VoltageUnbalanceTime", 1), Fmt(5, "VoltageUnbalanceBack"),         //
               Fmt(5, "CurrentUnbalance"), Bin("CurrentUnbalanceTime", 1), Fmt(5, "CurrentUnbalanceBack"),         //
               Bin("VoltageLossTime", 1));
// The limits in wire order, each with its line (its value in the line's one number). The formats
// are the layout's; a limit has a duration and a recovery coefficient where the layout gives it
// "<Field>Time" and "<Field>Back". Editors walk the same table.
struct TAfn4F26Limit {
    const char* Field;
    const char* Line;
};
inline constexpr TAfn4F26Limit Afn4F26Limits[] = {
    {"VoltageUpper", "电压合格上限          = %3.1f V"},
    {"VoltageLower", "电压合格下限          = %3.1f V"},
    {"PhaseBreak", "电压断相门限          = %3.1f V"},
    {"OverVoltage", "电压上上限（过压门限）= %3.1f V"},
    {"UnderVoltage", "电压下下限（欠压门限）= %3.1f V"},
    {"OverCurrent", "相电流上上限（过流门限）     = %2.2f A"},
    {"RatedCurrent", "相电流上限（额定电流门限）   = %2.2f A"},
    {"ZeroCurrent", "零序电流上限                 = %2.2f A"},
    {"ApparentUpperUpper", "视在功率上上限    = %2.4f kVA"},
    {"ApparentUpper", "视在功率上限      = %2.4f kVA"},
    {"VoltageUnbalance", "三相电压不平衡限值= %3.1f%"},
    {"CurrentUnbalance", "三相电流不平衡限值= %3.1f%"},
};

// Each limit's fields, resolved when compiled: its value and, where the layout has them, its
// duration ("<Field>Time") and recovery coefficient ("<Field>Back").
using TAfn4F26Name = TFieldName<Afn4F26ItemLayout>;
struct TAfn4F26LimitFields {
    TAfn4F26Name Value;
    std::optional<TAfn4F26Name> Time;
    std::optional<TAfn4F26Name> Back;
};
namespace afn4f26_detail {
struct TSuffixed {
    char Text[64] = {};
    size_t Size = 0;
    constexpr TSuffixed(std::string_view name, std::string_view suffix) {
        for (char c : name) Text[Size++] = c;
        for (char c : suffix) Text[Size++] = c;
    }
    constexpr operator std::string_view() const { return {Text, Size}; }  // NOLINT: a name
};
consteval TAfn4F26LimitFields FieldsOf(const TAfn4F26Limit& l) {
    const TSuffixed time(l.Field, "Time");
    if (Afn4F26ItemLayout.IndexOf(time) < 0) return {TAfn4F26Name(l.Field), std::nullopt, std::nullopt};
    return {TAfn4F26Name(l.Field), TAfn4F26Name(time), TAfn4F26Name(TSuffixed(l.Field, "Back"))};
}
}  // namespace afn4f26_detail
inline constexpr auto Afn4F26LimitFields = []<size_t... I>(std::index_sequence<I...>) consteval {
    return std::array<TAfn4F26LimitFields, sizeof...(I)>{afn4f26_detail::FieldsOf(Afn4F26Limits[I])...};
}(std::make_index_sequence<std::size(Afn4F26Limits)>{});

class TAFN4_F26Item_Class : public TAFN4_Layout_Class<Afn4F26ItemLayout, TAFN4_GroupItem_Class> {
    TB_UNIT(TAFN4_F26Item_Class, 26)
public:
    void DisplayItem() override;
};

class TAFN4_F26Group_Class : public TAFN4_GroupOf_Class<TAFN4_F26Item_Class, 2> {
    TB_UNIT(TAFN4_F26Group_Class, 26)
};

// ---- F27 ----------------------------------------------------------------------------------

// Per phase A, B, C: resistance, reactance, conductance, susceptance (A.26 each).
inline constexpr auto Afn4F27Layout =
    MakeLayout(Fmt(26, "ResistanceA"), Fmt(26, "ReactanceA"), Fmt(26, "ConductanceA"), Fmt(26, "SusceptanceA"),
               Fmt(26, "ResistanceB"), Fmt(26, "ReactanceB"), Fmt(26, "ConductanceB"), Fmt(26, "SusceptanceB"),
               Fmt(26, "ResistanceC"), Fmt(26, "ReactanceC"), Fmt(26, "ConductanceC"), Fmt(26, "SusceptanceC"));
class TAFN4_F27_Class : public TAFN4_Layout_Class<Afn4F27Layout> {
    TB_UNIT(TAFN4_F27_Class, 27)
public:
    // The record is zero from construction; Clear leaves it as it is.
    void Clear() override {}
    // Turns FFH bytes of a value into EEH in the record as it shows them.
    void Display(int ItemNo) override;
};

// ---- F28 ----------------------------------------------------------------------------------

inline constexpr auto Afn4F28ItemLayout = MakeLayout(Fmt(5, "Segment1"), Fmt(5, "Segment2"));  // percent
class TAFN4_F28Item_Class : public TAFN4_Layout_Class<Afn4F28ItemLayout, TAFN4_GroupItem_Class> {
    TB_UNIT(TAFN4_F28Item_Class, 28)
public:
    void DisplayItem() override;
};

class TAFN4_F28Group_Class : public TAFN4_GroupOf_Class<TAFN4_F28Item_Class, 2> {
    TB_UNIT(TAFN4_F28Group_Class, 28)
};

// ---- F29 to F32 ---------------------------------------------------------------------------

inline constexpr auto Afn4F29Layout = MakeLayout(Text("DisplayNo", 12));
class TAFN4_F29_Class : public TAFN4_Layout_Class<Afn4F29Layout> {
    TB_UNIT(TAFN4_F29_Class, 29)
public:
    void Display(int ItemNo) override;
};

inline constexpr auto Afn4F30Layout = MakeLayout(Bin("Stop", 1));  // 0 resume, 1 stop
class TAFN4_F30_Class : public TAFN4_Layout_Class<Afn4F30Layout> {
    TB_UNIT(TAFN4_F30_Class, 30)
public:
    void Display(int ItemNo) override;
};

// n addresses (A.12); the record keeps the first 22.
inline constexpr auto Afn4F31Layout = MakeLayout(Bin("Count", 1), Fmt(12, "Address").CountBy("Count", CountAtMost<22>));
class TAFN4_F31_Class : public TAFN4_Layout_Class<Afn4F31Layout> {
    TB_UNIT(TAFN4_F31_Class, 31)
public:
    void Display(int ItemNo) override;
    void WriteToStream(TMemoryStream& Stream, int) override { WriteHeld(Rec, Stream, "Count", "Address"); }

protected:
    size_t WireLength() const override { return 1 + 6 * Rec.Uint("Count"); }
};

inline constexpr auto Afn4F32Layout = MakeLayout(Bin("CtRatio", 2));
class TAFN4_F32_Class : public TAFN4_Layout_Class<Afn4F32Layout> {
    TB_UNIT(TAFN4_F32_Class, 32)
public:
    // No record header: the lines start with the field.
    void Display(int ItemNo) override;
};
