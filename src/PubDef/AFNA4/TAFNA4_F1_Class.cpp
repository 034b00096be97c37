/*
 * Prints the AFN A4H parameter records as text lines. Each Display first lets ReportShortData deal
 * with a record that is too short and leaves before any field is read. Values are shown in hex, so
 * day 31 appears as 1F.
 */
#include "PubDef/AFNA4/TAFNA4_F1_Class.h"

#include "PubDef/Common/SysUtils.h"

namespace {

std::string Hex2(uint64_t v) { return IntToHex(v, 2); }

// v = 0 gives the "not caught up" line, any other value the depth in hex.
void OutDepth(const TDebugOuputObject& Out, uint64_t v, const char* noneLine, const char* depthTitle) {
    // The explicit std::string gives both branches one type.
    Out.Output(v == 0 ? std::string(noneLine) : depthTitle + Hex2(v), 0);
}

}  // namespace

void TAFNA4_F1_Class::Display(int) {
    if (ReportShortData()) return;
    const uint64_t v = Rec.Uint("Day");
    // Only 0, 1 to 31 and FFH have a line; 32 to 254 print nothing.
    if (v == 0)
        Output("月数据指定日：未指定", 0);
    else if (v <= 31)
        OutputParts(0, "月数据指定日：", Hex2(v));
    else if (v == 0xFF)
        Output("月数据指定日：电表结算日", 0);
}

void TAFNA4_F2_Class::Display(int) {
    if (ReportShortData()) return;
    OutDepth(*this, Rec.Uint("DayDepth"), "日数据补抄深度：不补抄", "日数据补抄深度（为1时只抄当日数据）：");
    OutDepth(*this, Rec.Uint("MonthDepth"), "月数据补抄深度：不补抄", "月数据补抄深度（为1时只抄当月数据）：");
    OutDepth(*this, Rec.Uint("HourDepth"), "小时数据补抄深度：不补抄", "小时数据补抄深度（为1时只抄当前小时数据）：");
}

void TAFNA4_F3_Class::Display(int) {
    if (ReportShortData()) return;
    OutputParts(0, "平日进入补抄状态的抄表成功率阀值:", Hex2(Rec.Uint("NormalRate")));
    OutputParts(0, "新装表时进入补抄状态的抄表成功率阀值:", Hex2(Rec.Uint("NewMeterRate")));
    OutputParts(0, "进入补抄状态前,不成功表的连续失败次数:", Hex2(Rec.Uint("FailCount")));
}
