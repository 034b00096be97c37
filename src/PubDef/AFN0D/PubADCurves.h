#pragma once
// Class-2 curves of one quantity: total-add group power and energy (F73-F76), measuring-point
// power, voltage, current, energy, readings and power factor (F81-F108), the DC analog curve
// (F138) and the quadrant reactive readings (F145-F148).
#include <string>

#include "PubDef/AFN0D/TAFND_Basic_Class.h"
#include "PubDef/Frame/ItemOut.h"

// The curve tag Td_c, then one value of appendix-A format No per point.
template <int No>
consteval auto MakeCurveLayout() {
    return CurveLayout(Fmt(No, "Point").CountBy("Points"));
}
template <int No>
inline constexpr auto CurvePointsLayout = MakeCurveLayout<No>();

// How a curve family shows its start time and its points: one table row per family.
struct TCurveView {
    enum TStart : uint8_t {
        Decoded,   // "起始时间  = 20yy年mm月dd日 hh时mm分 " from the digits, EEH or not
        Format15,  // OutFormat15 with StartTitle
    };
    TStart Start;
    const char* StartTitle;  // for Format15
    const char* Label;       // "%s" the item name (families with one), then "%d" the point number
    const char* Unit;
};

// A curve of values of format No; PnKind 1 (total-add group), 2 (measuring point) or 3 (DC
// analog point).
template <int No, uint8_t PnKind>
class TAFND_Curve_Basic_Class : public TAFND_Layout_Class<CurvePointsLayout<No>, 4> {
public:
    uint8_t GetPnKind() const override { return PnKind; }

protected:
    using TCurveBase = TAFND_Layout_Class<CurvePointsLayout<No>, 4>;

    // The header, the start time, density and point count, as View says.
    void DisplayCurveTag(const TCurveView& View) {
        if (View.Start == TCurveView::Decoded) return TCurveBase::Display();
        TAFND_Basic_Class::Display();
        OutField(*this, View.StartTitle, this->Rec, "Td_c", "");
        this->OutputFormat(0, "数据密度  = %d", this->Rec.Int("Density"));
        this->OutputFormat(0, "数据点数  = %d", this->Rec.Int("Points"));
    }
    // The tag lines, one line per point (in its format's formatter) and an empty line; Item
    // fills the label's "%s".
    void DisplayCurve(const TCurveView& View, const std::string& Item) {
        DisplayCurveTag(View);
        for (size_t i = 0; i < this->Rec.Loaded("Point"); ++i) {
            const int no = static_cast<int>(i) + 1;
            const std::string title = Item.empty() ? Format(View.Label, no) : Format(View.Label, Item, no);
            OutField(*this, title, this->Rec, "Point", View.Unit, i);
        }
        this->Output("", 0);
    }
};

// The base of a curve group: its members differ in the item name.
template <int No, uint8_t PnKind>
class TAFND_CurveItem_Class : public TAFND_Curve_Basic_Class<No, PnKind> {
public:
    virtual std::string GetItemName() const = 0;
};

class TAFND_G10_PowerClass : public TAFND_CurveItem_Class<2, 1> {
public:
    void Display() override;
};
// Each point is labelled by its own unit flag, without the point number.
class TAFND_G10_EnergyClass : public TAFND_CurveItem_Class<3, 1> {
public:
    void Display() override;
};
class TAFND_G11_Class : public TAFND_CurveItem_Class<9, 2> {
public:
    void Display() override;
};
class TAFND_G12_VolClass : public TAFND_CurveItem_Class<7, 2> {
public:
    void Display() override;
};
class TAFND_G12_CurClass : public TAFND_CurveItem_Class<25, 2> {
public:
    void Display() override;
};
class TAFND_G13_EnergyClass : public TAFND_CurveItem_Class<13, 2> {
public:
    void Display() override;
};
class TAFND_G13_EnergyIdenClass : public TAFND_CurveItem_Class<11, 2> {
public:
    void Display() override;
};
class TAFND_G14_Class : public TAFND_CurveItem_Class<5, 2> {
public:
    void Display() override;
};
class TAFND_G19_Class : public TAFND_CurveItem_Class<11, 2> {
public:
    void Display() override;
};

TB_ITEM(TAFND_F73_Class, TAFND_G10_PowerClass, 73, "有功功率")
TB_ITEM(TAFND_F74_Class, TAFND_G10_PowerClass, 74, "无功功率")
TB_ITEM(TAFND_F75_Class, TAFND_G10_EnergyClass, 75, "有功电能量")
TB_ITEM(TAFND_F76_Class, TAFND_G10_EnergyClass, 76, "无功电能量")
TB_ITEM(TAFND_F81_Class, TAFND_G11_Class, 81, "有功功率")
TB_ITEM(TAFND_F82_Class, TAFND_G11_Class, 82, "A相有功功率")
TB_ITEM(TAFND_F83_Class, TAFND_G11_Class, 83, "B相有功功率")
TB_ITEM(TAFND_F84_Class, TAFND_G11_Class, 84, "C相有功功率")
TB_ITEM(TAFND_F85_Class, TAFND_G11_Class, 85, "无功功率")
TB_ITEM(TAFND_F86_Class, TAFND_G11_Class, 86, "A相无功功率")
TB_ITEM(TAFND_F87_Class, TAFND_G11_Class, 87, "B相无功功率")
TB_ITEM(TAFND_F88_Class, TAFND_G11_Class, 88, "C相无功功率")
TB_ITEM(TAFND_F89_Class, TAFND_G12_VolClass, 89, "A相电压")
TB_ITEM(TAFND_F90_Class, TAFND_G12_VolClass, 90, "B相电压")
TB_ITEM(TAFND_F91_Class, TAFND_G12_VolClass, 91, "C相电压")
TB_ITEM(TAFND_F92_Class, TAFND_G12_CurClass, 92, "A相电流")
TB_ITEM(TAFND_F93_Class, TAFND_G12_CurClass, 93, "B相电流")
TB_ITEM(TAFND_F94_Class, TAFND_G12_CurClass, 94, "C相电流")
TB_ITEM(TAFND_F95_Class, TAFND_G12_CurClass, 95, "零序电流")
TB_ITEM(TAFND_F97_Class, TAFND_G13_EnergyClass, 97, "正向有功总电能量")
TB_ITEM(TAFND_F98_Class, TAFND_G13_EnergyClass, 98, "正向无功总电能量")
TB_ITEM(TAFND_F99_Class, TAFND_G13_EnergyClass, 99, "反向有功总电能量")
TB_ITEM(TAFND_F100_Class, TAFND_G13_EnergyClass, 100, "反向无功总电能量")
TB_ITEM(TAFND_F101_Class, TAFND_G13_EnergyIdenClass, 101, "正向有功总电能量示值")
TB_ITEM(TAFND_F102_Class, TAFND_G13_EnergyIdenClass, 102, "正向无功总电能量示值")
TB_ITEM(TAFND_F103_Class, TAFND_G13_EnergyIdenClass, 103, "反向有功总电能量示值")
TB_ITEM(TAFND_F104_Class, TAFND_G13_EnergyIdenClass, 104, "反向无功总电能量示值")
TB_ITEM(TAFND_F105_Class, TAFND_G14_Class, 105, "功率因数")
TB_ITEM(TAFND_F106_Class, TAFND_G14_Class, 106, "A相功率因数")
TB_ITEM(TAFND_F107_Class, TAFND_G14_Class, 107, "B相功率因数")
TB_ITEM(TAFND_F108_Class, TAFND_G14_Class, 108, "C相功率因数")
TB_ITEM(TAFND_F145_Class, TAFND_G19_Class, 145, "一象限无功总电能示值")
TB_ITEM(TAFND_F146_Class, TAFND_G19_Class, 146, "四象限无功总电能示值")
TB_ITEM(TAFND_F147_Class, TAFND_G19_Class, 147, "二象限无功总电能示值")
TB_ITEM(TAFND_F148_Class, TAFND_G19_Class, 148, "三象限无功总电能示值")

// The DC analog curve (A.2 values of a DC analog point); its header names no freeze kind.
class TAFND_F138_Class : public TAFND_Curve_Basic_Class<2, 3> {
    TB_UNIT(TAFND_F138_Class, 138)
public:
    uint8_t GetFreezeKind() const override { return 0; }
    void Display() override;
};
