/*
 * Displays the per-task and per-point records of group 9 and packs the period byte of timed-report
 * tasks. F65 and F66 run through one DisplayItem, which calls back into the subclass for the names
 * of data items and for the choice of showing a task without identifiers. Each identifier can
 * stand for several point and function pairs, and these are expanded to one line per pair.
 */
#include "PubDef/AFN04/PubA4FrmG9.h"

#include "PubDef/AFN04/PubA4Texts.h"
#include "PubDef/Catalog/PubD1Const.h"
#include "PubDef/Catalog/PubD2Const.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "PubDef/Frame/PubFrmDef.h"

// ---- F65, F66 -----------------------------------------------------------------------------

void TAFN4_TaskItem_Class::SetPeriodUnit(int Unit) {
    // Replaces bits 7-6 and keeps the period: 0x0F with unit 2 becomes 0x8F. Only two bits of Unit
    // are used, so 4 acts as 0.
    Rec.SetUint("Period", (Rec.Uint("Period") & 0x3F) | ((static_cast<uint64_t>(Unit) & 3) << 6));
}

// The counterpart of SetPeriodUnit, so the two may be called in either order. 0x8F with period 30
// becomes 0x9E; a period of 64 wraps to 0.
void TAFN4_TaskItem_Class::SetPeriod(int Period) {
    Rec.SetUint("Period", (Rec.Uint("Period") & 0xC0) | (static_cast<uint64_t>(Period) & 0x3F));
}

void TAFN4_TaskItem_Class::DisplayItem() {
    OutputItemHeading("任务代码");
    const size_t n = Rec.Count("Ident");
    // F66 stops here for an empty task, whereas F65 goes on to show its period and base time.
    if (n == 0 && !ShowsEmptyTask()) return;
    static const char* const Units[4] = {"分", "时", "日", "月"};
    OutputFormat(0, "周期单位          = %s", Units[GetPeriodUnit()]);
    OutputFormat(0, "定时发送周期      = %d", GetPeriod());
    OutputFormat(0, "曲线数据抽取倍率R = %d", Rec.Int("Ratio"));
    const TDataFormat01Rec t = Rec.Decode<TDataFormat01Class>("BaseTime");
    // The century is fixed text, so year 24 prints as 2024.
    OutputFormat(0, "发送基准时间      = 20%.2d年%.2d月%.2d日 %.2d时%.2d分%.2d秒", t.Year, t.Month, t.Day, t.Hour,
                  t.Minute, t.Second);
    OutputFormat(0, "数据单元标识个数n = %d", static_cast<int>(n));
    // Every Pn bit of DA1 (Pn 0 alone when DA1 is 0) with every Fn bit of DT1.
    for (size_t i = 0; i < n; ++i) {
        const auto da1 = static_cast<uint8_t>(Rec.Uint("DA1", i));
        const auto da2 = static_cast<uint8_t>(Rec.Uint("DA2", i));
        const auto dt1 = static_cast<uint8_t>(Rec.Uint("DT1", i));
        const auto dt2 = static_cast<uint8_t>(Rec.Uint("DT2", i));
        for (int j = 0; j < 8; ++j) {
            // DA1 = 0 lets only j = 0 through, giving a single pass for Pn 0. DA1 = 05H with DT1 =
            // 03H gives two points times two functions, hence four lines. DT1 = 0 gives none.
            if (da1 == 0 ? j != 0 : !(da1 & (1u << j))) continue;
            // A mask with one bit is passed, so that each call decodes one point; DA2 plays no
            // part when DA1 is 0.
            const int pn = da1 == 0 ? 0 : DecodePn(static_cast<uint8_t>(1u << j), da2);
            for (int k = 0; k < 8; ++k) {
                if (!(dt1 & (1u << k))) continue;
                const int fn = DecodeFn(static_cast<uint8_t>(1u << k), dt2);
                // The leading number is the identifier's position, so lines expanded from the same
                // identifier repeat it.
                OutputFormat(0, "%.2d FN=%.2d PN=%.2d %s", static_cast<int>(i + 1), fn, pn, IdentName(fn));
            }
        }
    }
}

// Without a loaded catalogue the name is empty and the line still shows its numbers.
std::string TAFN4_F65Item_Class::IdentName(int Fn) const { return D1ConstList ? D1ConstList->NameOrEmpty(Fn) : ""; }

std::string TAFN4_F66Item_Class::IdentName(int Fn) const { return D2ConstList ? D2ConstList->NameOrEmpty(Fn) : ""; }

// ---- F67-F71 ------------------------------------------------------------------------------

void TAFN4_F67Item_Class::DisplayItem() {
    OutputItemHeading("任务代码");
    const uint64_t state = Rec.Uint("State");
    // Any value other than the two commands shows as invalid. F68 inherits this display.
    OutputFormat(0, "任务状态  = %s", state == 0x55 ? "启动" : state == 0xAA ? "停止" : "无效");
}

void TAFN4_F69Item_Class::DisplayItem() {
    OutputItemHeading("测量点号 ");
    OutputParts(0, "永久在线模式下周期内重拨次数  = ", Rec.Text("Redials"), " 次");
}

void TAFN4_F70Item_Class::DisplayItem() {
    static const char* const Modes[] = {"PDU方式", "TEXT方式"};
    OutputFormat(0, "SMS模式   = %s", PickText(Rec.Uint("Mode"), Modes));
}

void TAFN4_F71Item_Class::DisplayItem() {
    OutputItemHeading("测量点号 ");
    OutputFormat(0, "是否需要短信主动上送 = %s", PickText(Rec.Uint("Report"), NeededTexts));
}
