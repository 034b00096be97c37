/*
 * Prints load curves as text: the curve tag lines, then one line per loaded point and an empty
 * line. Most Display methods pair a row of the view table with the name from GetItemName and pass
 * both to the DisplayCurve template of the base. The group energy curve runs its own point loop,
 * because its caption depends on each value.
 */
#include "PubDef/AFN0D/PubADCurves.h"

#include "PubDef/DataFormat/PubDatFmt.h"
#include "PubDef/Frame/ItemOut.h"

namespace {

// One row per family: start line, point label, unit.
constexpr TCurveView PowerView{TCurveView::Decoded, "", "%s%d        = ", ""};
// Only the start style counts here: this family's Display builds its own captions, so label and
// unit stay empty.
constexpr TCurveView EnergyView{TCurveView::Decoded, "", "", ""};
// Format15 makes DisplayCurveTag print the start time under this title and add the density and
// point count itself, instead of calling the layout class's Display.
constexpr TCurveView PointPowerView{TCurveView::Format15, "起始时间 =", "%s%d        = ", ""};
constexpr TCurveView VoltageView{TCurveView::Decoded, "", "%s%d        = ", ""};
constexpr TCurveView CurrentView{TCurveView::Decoded, "", "%s%d        = ", ""};
constexpr TCurveView PointEnergyView{TCurveView::Decoded, "", "%s%d        = ", ""};
constexpr TCurveView ReadingView{TCurveView::Decoded, "", "%s%d        = ", ""};
// The power-factor label ends in a lone percent sign, which prints nothing.
constexpr TCurveView PowerFactorView{TCurveView::Decoded, "", "%s%d        = ", ""};
constexpr TCurveView QuadrantView{TCurveView::Format15, "起始时间  =", "%s %d       = ", " Kwh"};
// This label takes only %d, so it must go with an empty item name, which makes DisplayCurve pass
// just the point number: index 0 prints 直流模拟量冻结数据1.
constexpr TCurveView DcAnalogView{TCurveView::Decoded, "", "直流模拟量冻结数据%d        = ", ""};

}  // namespace

void TAFND_G10_PowerClass::Display() { DisplayCurve(PowerView, GetItemName()); }

void TAFND_G10_EnergyClass::Display() {
    DisplayCurveTag(EnergyView);
    const std::string item = GetItemName();
    for (size_t i = 0; i < Rec.Loaded("Point"); ++i) {
        // The flag is decoded for each point, so one curve may mix units: nonzero gives the MWh
        // caption, zero the kWh one.
        const bool mwh = Rec.Decode<TDataFormat03Class>("Point", i).UnitFlag != 0;
        OutField(*this, Format(mwh ? "%s (MWh、元)= " : "%s (kWh、厘)= ", item), Rec, "Point", "", i);
    }
    Output("", 0);
}

void TAFND_G11_Class::Display() { DisplayCurve(PointPowerView, GetItemName()); }
void TAFND_G12_VolClass::Display() { DisplayCurve(VoltageView, GetItemName()); }
void TAFND_G12_CurClass::Display() { DisplayCurve(CurrentView, GetItemName()); }
void TAFND_G13_EnergyClass::Display() { DisplayCurve(PointEnergyView, GetItemName()); }
void TAFND_G13_EnergyIdenClass::Display() { DisplayCurve(ReadingView, GetItemName()); }
void TAFND_G14_Class::Display() { DisplayCurve(PowerFactorView, GetItemName()); }
void TAFND_G19_Class::Display() { DisplayCurve(QuadrantView, GetItemName()); }
void TAFND_F138_Class::Display() { DisplayCurve(DcAnalogView, ""); }
