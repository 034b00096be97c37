#pragma once
// AFN 04H group 9, one record per task or measuring point (Pn kind 2): F65 and F66 timed
// reports of class-1 and class-2 data, F67 and F68 their start/stop commands, F69 redials per
// period, F70 SMS mode, F71 SMS active report.
#include <cstdint>
#include <string>

#include "PubDef/AFN04/PubA4FrmBas.h"

// A timed-report task: period unit (bits 7-6: minute, hour, day, month) and period (bits
// 5-0), send base time, curve extraction ratio R and n data-unit identifiers.
inline constexpr auto Afn4TaskItemLayout =
    MakeLayout(Bin("Period", 1), Fmt(1, "BaseTime"), Bin("Ratio", 1), Bin("Count", 1),
               Group("Ident", 4).CountBy("Count"), Bin("DA1", 1), Bin("DA2", 1), Bin("DT1", 1), Bin("DT2", 1));

// What F65 and F66 records share; they differ in the catalogue of the identifiers' names.
class TAFN4_TaskItem_Class : public TAFN4_Layout_Class<Afn4TaskItemLayout, TAFN4_GroupItem_Class> {
    TB_CLASS(TAFN4_TaskItem_Class)
public:
    // The record's room: 256 identifiers, whatever it holds.
    static constexpr int ItemLength = 9 + 4 * 256;

    int GetDataLength() const override { return ItemLength; }
    void DisplayItem() override;

    int GetPeriodUnit() const { return static_cast<int>(Rec.Uint("Period") >> 6); }
    void SetPeriodUnit(int Unit);
    int GetPeriod() const { return static_cast<int>(Rec.Uint("Period") & 0x3F); }
    void SetPeriod(int Period);

protected:
    // The name of a data Fn, empty when the catalogue lacks it.
    virtual std::string IdentName(int Fn) const = 0;
    // False: a task without identifiers shows its number block only.
    virtual bool ShowsEmptyTask() const = 0;
};

class TAFN4_F65Item_Class : public TAFN4_TaskItem_Class {
    TB_UNIT(TAFN4_F65Item_Class, 65)
protected:
    std::string IdentName(int Fn) const override;
    bool ShowsEmptyTask() const override { return true; }
};

class TAFN4_F66Item_Class : public TAFN4_TaskItem_Class {
    TB_UNIT(TAFN4_F66Item_Class, 66)
protected:
    std::string IdentName(int Fn) const override;
    bool ShowsEmptyTask() const override { return false; }
};

// 55H start the task, AAH stop it.
inline constexpr auto Afn4TaskStateLayout = MakeLayout(Bin("State", 1));
class TAFN4_F67Item_Class : public TAFN4_Layout_Class<Afn4TaskStateLayout, TAFN4_GroupItem_Class> {
    TB_UNIT(TAFN4_F67Item_Class, 67)
public:
    void DisplayItem() override;
};

class TAFN4_F68Item_Class : public TAFN4_F67Item_Class {
    TB_UNIT(TAFN4_F68Item_Class, 68)
};

inline constexpr auto Afn4F69ItemLayout = MakeLayout(Bin("Redials", 1));
class TAFN4_F69Item_Class : public TAFN4_Layout_Class<Afn4F69ItemLayout, TAFN4_GroupItem_Class> {
    TB_UNIT(TAFN4_F69Item_Class, 69)
public:
    void DisplayItem() override;
};

// 0 PDU, 1 TEXT.
inline constexpr auto Afn4F70ItemLayout = MakeLayout(Bin("Mode", 1));
class TAFN4_F70Item_Class : public TAFN4_Layout_Class<Afn4F70ItemLayout, TAFN4_GroupItem_Class> {
    TB_UNIT(TAFN4_F70Item_Class, 70)
public:
    void DisplayItem() override;
};

// 0 no SMS active report, 1 needed.
inline constexpr auto Afn4F71ItemLayout = MakeLayout(Bin("Report", 1));
class TAFN4_F71Item_Class : public TAFN4_Layout_Class<Afn4F71ItemLayout, TAFN4_GroupItem_Class> {
    TB_UNIT(TAFN4_F71Item_Class, 71)
public:
    void DisplayItem() override;
};

class TAFN4_F65Group_Class : public TAFN4_GroupOf_Class<TAFN4_F65Item_Class, 2> {
    TB_UNIT(TAFN4_F65Group_Class, 65)
};

class TAFN4_F66Group_Class : public TAFN4_GroupOf_Class<TAFN4_F66Item_Class, 2> {
    TB_UNIT(TAFN4_F66Group_Class, 66)
};

class TAFN4_F67Group_Class : public TAFN4_GroupOf_Class<TAFN4_F67Item_Class, 2> {
    TB_UNIT(TAFN4_F67Group_Class, 67)
};

class TAFN4_F68Group_Class : public TAFN4_GroupOf_Class<TAFN4_F68Item_Class, 2> {
    TB_UNIT(TAFN4_F68Group_Class, 68)
};

class TAFN4_F69Group_Class : public TAFN4_GroupOf_Class<TAFN4_F69Item_Class, 2> {
    TB_UNIT(TAFN4_F69Group_Class, 69)
};

class TAFN4_F70Group_Class : public TAFN4_GroupOf_Class<TAFN4_F70Item_Class, 2> {
    TB_UNIT(TAFN4_F70Group_Class, 70)
};

class TAFN4_F71Group_Class : public TAFN4_GroupOf_Class<TAFN4_F71Item_Class, 2> {
    TB_UNIT(TAFN4_F71Group_Class, 71)
};
