#pragma once
// Units of free keys for the walk and receive tests, with the registries that hold them: a
// class-2 day unit and a class-1 hour unit.
#include "PubDef/AFN0C/PubClsMgr0C.h"
#include "PubDef/AFN0C/TAFNC_Basic_Class.h"
#include "PubDef/AFN0D/PubClsMgr0D.h"
#include "PubDef/AFN0D/TAFND_Basic_Class.h"
#include "PubDef/Common/SysUtils.h"

namespace TestUnits {

// A class-2 day unit with a 2-byte block (key 13 is free in the class-2 table); it adds a row
// to the statistics table while one is open.
inline constexpr auto DayUnitLayout = DayLayout(Raw("Count", 2));
class TDayUnit : public TAFND_Layout_Class<DayUnitLayout, 1> {
    TB_UNIT(TDayUnit, 13)
public:
    void Display() override {
        TAFND_Layout_Class::Display();
        OutWord("计数 = ", Rec.Ptr("Count"), "次");
        if (Statistics) Statistics->SetCell(Statistics->AddRow(), 0, IntToStr(FramePn()));
    }
};
class TTestManager0D : public TClassManager0D {
public:
    TTestManager0D() : TClassManager0D(nullptr) { Add<TDayUnit>(); }
};

// A class-1 hour unit (key 51 is free in the class-1 table): density 9 gives it no length.
inline constexpr auto HourUnitLayout =
    MakeLayout(Bcd("Hour", 1), Bcd("Density", 1), Raw("Value", 1).CountBy("Density", HourPoints));
class THourUnit : public TAFNC_Hour_Basic_Class<HourUnitLayout> {
    TB_UNIT(THourUnit, 51)
};
class TTestManager0C : public TClassManager0C {
public:
    TTestManager0C() : TClassManager0C(nullptr) { Add<THourUnit>(51); }
};

}  // namespace TestUnits
