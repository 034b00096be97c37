#include "PubDef/AFN0D/PubADFrmG28.h"

namespace {

// The start time, density and point count of a curve.
template <class TRec>
void ShowCurveHead(const TDebugOuputObject& Out, TRec& Rec) {
    Out.OutFormat15("终端抄表时间", Rec.MutablePtr("Td_c"), "");
    Out.OutputFormat(0, "数据密度  = %d", Rec.Int("Density"));
    Out.OutputFormat(0, "数据点数  = %d", Rec.Int("Points"));
}

}  // namespace

void TAFND_F217_Class::Display() {
    TAFND_Basic_Class::Display();
    Output("台区集中抄表载波主节点白噪声曲线数据", 0);
    ShowCurveHead(*this, Rec);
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
        OutputFormat(0, "噪声比值 %d = %d", no, Rec.Int("Ratio", i));
        OutFormat12(Format("对应噪声比值 %d 的主节点地址", no), Rec.Ptr("Address", i), "");
    }
    Output("", 0);
}

void TAFND_F219_Class::Display() {
    TAFND_Basic_Class::Display();
    ShowCurveHead(*this, Rec);
    for (size_t i = 0; i < Rec.Loaded("Point"); ++i) {
        OutFormat09("有功功率    =", Rec.MutablePtr("P", i), "(kW)");
        OutFormat09("无功功率    =", Rec.MutablePtr("Q", i), "(kW)");
        OutFormat07("A相电压     = ", Rec.Ptr("Ua", i), " (V)");
        OutFormat07("B相电压     = ", Rec.Ptr("Ub", i), " (V)");
        OutFormat07("C相电压     = ", Rec.Ptr("Uc", i), " (V)");
        OutFormat25("A相电流     = ", Rec.MutablePtr("Ia", i), " (A)");
        OutFormat25("B相电流     = ", Rec.MutablePtr("Ib", i), " (A)");
        OutFormat25("C相电流     = ", Rec.MutablePtr("Ic", i), " (A)");
        OutFormat11("正向有功总电能量示值= ", Rec.Ptr("Forward", i), " kWh");
        OutFormat11("一象限无功总电能量示值= ", Rec.Ptr("Quad1", i), " kvarh");
        OutFormat11("四象限无功总电能量示值= ", Rec.Ptr("Quad4", i), " kvarh");
    }
    Output("", 0);
}

void TAFND_F220_Class::Display() {
    TAFND_Basic_Class::Display();
    Output("日冻结电能表购、用电信息", 0);
    OutFormat20("日冻结时标", Rec.Ptr("Td_d"), "");
    OutFormat15("终端抄表时间", Rec.MutablePtr("Time"), "");
    OutFormat08("购电次数", Rec.Ptr("Count"), "次");
    std::string Value;
    OutFormat14("剩余金额", Rec.Ptr("Remain"), "元", Value);
    OutFormat14("累计购电金额", Rec.Ptr("Bought"), "元", Value);
    Output("", 0);
}

void TAFND_F221_Class::Display() {
    TAFND_Basic_Class::Display();
    OutFormat20("日冻结数据时标=", Rec.Ptr("Td_d"), "");
    OutByte("日接收最小信号强度=", static_cast<uint8_t>(Rec.Uint("MinSignal")), "");
    OutFormat19("日接收最小信号强度发生时间=", Rec.MutablePtr("MinSignalAt"), "");
    OutByte("日接收最大信号强度=", static_cast<uint8_t>(Rec.Uint("MaxSignal")), "");
    OutFormat19("日接收最大信号强度发生时间=", Rec.MutablePtr("MaxSignalAt"), "");
    OutByte("日接收最小功率=", static_cast<uint8_t>(Rec.Uint("MinPower")), "");
    OutFormat19("日接收最小功率发生时间=", Rec.MutablePtr("MinPowerAt"), "");
    OutByte("日接收最大功率=", static_cast<uint8_t>(Rec.Uint("MaxPower")), "");
    OutFormat19("日接收最大功率发生时间=", Rec.MutablePtr("MaxPowerAt"), "");
    Output("", 0);
}
