#pragma once
// AFN 04H load-control parameters per total-add group (Pn = the group): F41 period power-control
// limits, F42 factory-rest control, F43 sliding time of the power calculation, F44 business
// suspension, F45 power-control turns, F46 monthly energy-control limit, F47 purchased energy
// (fee) control, F48 energy-control turns.
#include <cstdint>

#include "PubDef/AFN04/PubA4FrmBas.h"

// A group of one record per total-add group, FixedLength bytes a record.
template <class TItem, int FixedLength>
class TAFN4_TotalAddGroup_Class : public TAFN4_GroupOf_Class<TItem, 1, TAFN4_FixGroup_Class> {
public:
    int GetFixedItemDataLength() const override { return FixedLength; }
};

// ---- F41 ----------------------------------------------------------------------------------

// The editor's form of the record: per scheme 1-3 its use flag, then per scheme eight period
// use flags and eight limits (A.2, kW). 1 = used.
inline constexpr auto Afn4F41EditLayout = MakeLayout(Bin("SchemeUsed", 1).Times(3), Group("Scheme", 2).Times(3),
                                                     Bin("PeriodUsed", 1).Times(8), Fmt(2, "Limit").Times(8));

// The wire form: scheme flags, then per scheme used a period-flag byte and a limit per flagged
// period. Loading fills the editor's form; writing packs it into the wire image first.
class TAFN4_F41Item_Class : public TAFN4_GroupItem_Class {
    TB_UNIT(TAFN4_F41Item_Class, 41)
public:
    static constexpr int WireRoom = 1 + 3 * (1 + 2 * 8);

    TRecord<Afn4F41EditLayout> Edit;
    uint8_t Wire[WireRoom] = {};
    int WireLength = 1;

    void Clear() override;
    void DisplayItem() override;
    void LoadFromFrame(const TBasciFrameStream& Stream, size_t DataLen) override;
    void WriteToStream(TMemoryStream& Stream, int ItemNo) override;
    int GetDataLength() const override { return WireLength; }

    // Packs the editor's form into the wire image.
    void BuildRecord();

    // Scheme 0-2, period 0-7.
    bool IsSchemeUsed(int Scheme) const { return Edit.Uint("SchemeUsed", Scheme) == 1; }
    bool IsPeriodUsed(int Scheme, int Period) const { return Edit.Uint("PeriodUsed", Scheme, Period) == 1; }
};

class TAFN4_F41Group_Class : public TAFN4_TotalAddGroup_Class<TAFN4_F41Item_Class, 75> {
    TB_UNIT(TAFN4_F41Group_Class, 41)
};

// ---- F42 to F48 ---------------------------------------------------------------------------

// Weekdays: bit 1 Monday ... bit 7 Sunday.
inline constexpr auto Afn4F42ItemLayout =
    MakeLayout(Fmt(2, "Limit"), Fmt(19, "Start"), Bin("HalfHours", 1), Bits("Weekdays", 1));
class TAFN4_F42Item_Class : public TAFN4_Layout_Class<Afn4F42ItemLayout, TAFN4_GroupItem_Class> {
    TB_UNIT(TAFN4_F42Item_Class, 42)
public:
    void DisplayItem() override;
};
class TAFN4_F42Group_Class : public TAFN4_TotalAddGroup_Class<TAFN4_F42Item_Class, 6> {
    TB_UNIT(TAFN4_F42Group_Class, 42)
};

inline constexpr auto Afn4F43ItemLayout = MakeLayout(Bin("SlidingMinutes", 1));
class TAFN4_F43Item_Class : public TAFN4_Layout_Class<Afn4F43ItemLayout, TAFN4_GroupItem_Class> {
    TB_UNIT(TAFN4_F43Item_Class, 43)
public:
    void DisplayItem() override;
};
class TAFN4_F43Group_Class : public TAFN4_TotalAddGroup_Class<TAFN4_F43Item_Class, 1> {
    TB_UNIT(TAFN4_F43Group_Class, 43)
};

inline constexpr auto Afn4F44ItemLayout = MakeLayout(Fmt(20, "StartDate"), Fmt(20, "EndDate"), Fmt(2, "Limit"));
class TAFN4_F44Item_Class : public TAFN4_Layout_Class<Afn4F44ItemLayout, TAFN4_GroupItem_Class> {
    TB_UNIT(TAFN4_F44Item_Class, 44)
public:
    void DisplayItem() override;
};
class TAFN4_F44Group_Class : public TAFN4_TotalAddGroup_Class<TAFN4_F44Item_Class, 8> {
    TB_UNIT(TAFN4_F44Group_Class, 44)
};

inline constexpr auto Afn4F45ItemLayout = MakeLayout(Bits("Turns", 1));  // bit n-1: turn n controlled
class TAFN4_F45Item_Class : public TAFN4_Layout_Class<Afn4F45ItemLayout, TAFN4_GroupItem_Class> {
    TB_UNIT(TAFN4_F45Item_Class, 45)
public:
    void DisplayItem() override;
};
class TAFN4_F45Group_Class : public TAFN4_TotalAddGroup_Class<TAFN4_F45Item_Class, 1> {
    TB_UNIT(TAFN4_F45Group_Class, 45)
};

inline constexpr auto Afn4F46ItemLayout = MakeLayout(Fmt(3, "Limit"), Fmt(4, "AlarmCoefficient"));
class TAFN4_F46Item_Class : public TAFN4_Layout_Class<Afn4F46ItemLayout, TAFN4_GroupItem_Class> {
    TB_UNIT(TAFN4_F46Item_Class, 46)
public:
    void DisplayItem() override;
};
class TAFN4_F46Group_Class : public TAFN4_TotalAddGroup_Class<TAFN4_F46Item_Class, 5> {
    TB_UNIT(TAFN4_F46Group_Class, 46)
};

inline constexpr auto Afn4F47ItemLayout =
    MakeLayout(Bin("OrderNo", 4), Bin("AppendFlag", 1), Fmt(3, "Purchased"), Fmt(3, "AlarmLimit"), Fmt(3, "TripLimit"));
class TAFN4_F47Item_Class : public TAFN4_Layout_Class<Afn4F47ItemLayout, TAFN4_GroupItem_Class> {
    TB_UNIT(TAFN4_F47Item_Class, 47)
public:
    void DisplayItem() override;
};
class TAFN4_F47Group_Class : public TAFN4_TotalAddGroup_Class<TAFN4_F47Item_Class, 17> {
    TB_UNIT(TAFN4_F47Group_Class, 47)
};

inline constexpr auto Afn4F48ItemLayout = MakeLayout(Bits("Turns", 1));  // bit n-1: turn n controlled
class TAFN4_F48Item_Class : public TAFN4_Layout_Class<Afn4F48ItemLayout, TAFN4_GroupItem_Class> {
    TB_UNIT(TAFN4_F48Item_Class, 48)
public:
    void DisplayItem() override;
};
class TAFN4_F48Group_Class : public TAFN4_TotalAddGroup_Class<TAFN4_F48Item_Class, 1> {
    TB_UNIT(TAFN4_F48Group_Class, 48)
};
