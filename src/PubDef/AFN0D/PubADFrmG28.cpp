/*
 * Writes the text lines for three curves and two daily frozen records. Each Display starts with
 * the standard header; the curves then share ShowCurveHead for start time, density and point count
 * and loop over their points, while the daily records print their tag and a fixed list of fields.
 * Every unit here ends with an empty line.
 */
#include "PubDef/AFN0D/PubADFrmG28.h"

#include "PubDef/Frame/ItemOut.h"

namespace {

// The start time, density and point count of a curve.
template <class TRec>
void ShowCurveHead(const TDebugOuputObject& Out, TRec& Rec) {
    OutField(Out, "终端抄表时间", Rec, "Td_c", "");
    Out.OutputFormat(0, "数据密度  = %d", Rec.Int("Density"));
    // This is the count as received; the callers loop over the loaded entries instead, so the two
    // numbers come from different sources.
    Out.OutputFormat(0, "数据点数  = %d", Rec.Int("Points"));
}

}  // namespace

void TAFND_F217_Class::Display() {
    TAFND_Basic_Class::Display();
    Output("台区集中抄表载波主节点白噪声曲线数据", 0);
    ShowCurveHead(*this, Rec);
    // Ratio repeats by itself in this layout, so it is its own loop bound. F218 and F219 repeat a
    // group and ask for the loaded number of Point.
    for (size_t i = 0; i < Rec.Loaded("Ratio"); ++i)
        OutputFormat(0, "噪声比值%d = %d", static_cast<int>(i + 1), Rec.Int("Ratio", i));
    Output("", 0);
}

void TAFND_F218_Class::Display() {
    TAFND_Basic_Class::Display();
    Output("台区集中抄表载波主节点色噪声曲线数据", 0);
    ShowCurveHead(*this, Rec);
    for (size_t i = 0; i < Rec.Loaded("Point"); ++i) {
        const int no = static_cast<int>(i + 1);
        // Ratio and Address are members of the group Point, so the same index i picks both values
        // of one point.
        OutputFormat(0, "噪声比值 %d = %d", no, Rec.Int("Ratio", i));
        OutField(*this, Format("对应噪声比值 %d 的主节点地址", no), Rec, "Address", "", i);
    }
    Output("", 0);
}

void TAFND_F219_Class::Display() {
    TAFND_Basic_Class::Display();
    ShowCurveHead(*this, Rec);
    // Points carry no number in the output. Each adds eleven lines, so two points give 22, and
    // only the fixed order of the lines shows where the next point starts.
    for (size_t i = 0; i < Rec.Loaded("Point"); ++i) {
        OutField(*this, "有功功率    =", Rec, "P", "(kW)", i);
        OutField(*this, "无功功率    =", Rec, "Q", "(kW)", i);
        OutField(*this, "A相电压     = ", Rec, "Ua", " (V)", i);
        OutField(*this, "B相电压     = ", Rec, "Ub", " (V)", i);
        OutField(*this, "C相电压     = ", Rec, "Uc", " (V)", i);
        OutField(*this, "A相电流     = ", Rec, "Ia", " (A)", i);
        OutField(*this, "B相电流     = ", Rec, "Ib", " (A)", i);
        OutField(*this, "C相电流     = ", Rec, "Ic", " (A)", i);
        OutField(*this, "正向有功总电能量示值= ", Rec, "Forward", " kWh", i);
        OutField(*this, "一象限无功总电能量示值= ", Rec, "Quad1", " kvarh", i);
        OutField(*this, "四象限无功总电能量示值= ", Rec, "Quad4", " kvarh", i);
    }
    Output("", 0);
}

void TAFND_F220_Class::Display() {
    TAFND_Basic_Class::Display();
    Output("日冻结电能表购、用电信息", 0);
    OutField(*this, "日冻结时标", Rec, "Td_d", "");
    OutField(*this, "终端抄表时间", Rec, "Time", "");
    OutField(*this, "购电次数", Rec, "Count", "次");
    OutField(*this, "剩余金额", Rec, "Remain", "元");
    OutField(*this, "累计购电金额", Rec, "Bought", "元");
    Output("", 0);
}

void TAFND_F221_Class::Display() {
    TAFND_Basic_Class::Display();
    OutField(*this, "日冻结数据时标=", Rec, "Td_d", "");
    // The signal and power fields are one byte wide in the layout, so the cast loses nothing.
    OutByte("日接收最小信号强度=", static_cast<uint8_t>(Rec.Uint("MinSignal")), "");
    OutField(*this, "日接收最小信号强度发生时间=", Rec, "MinSignalAt", "");
    OutByte("日接收最大信号强度=", static_cast<uint8_t>(Rec.Uint("MaxSignal")), "");
    OutField(*this, "日接收最大信号强度发生时间=", Rec, "MaxSignalAt", "");
    OutByte("日接收最小功率=", static_cast<uint8_t>(Rec.Uint("MinPower")), "");
    OutField(*this, "日接收最小功率发生时间=", Rec, "MinPowerAt", "");
    OutByte("日接收最大功率=", static_cast<uint8_t>(Rec.Uint("MaxPower")), "");
    OutField(*this, "日接收最大功率发生时间=", Rec, "MaxPowerAt", "");
    Output("", 0);
}
