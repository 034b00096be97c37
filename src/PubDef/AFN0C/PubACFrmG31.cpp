/*
 * Prints the concentrator's extension units F248 to F251: meter energies, flash statistics,
 * versions with event counts, and the state of the wireless network. Each Display runs the basic
 * class's Display, then turns the fields of Rec into lines. F248 also has a list, Items, with one
 * record per meter; its output sits in the free function ShowF248Meters, which takes the count and
 * list as arguments and so does not depend on the class's state. Lists are walked by what was
 * loaded, not by the count field.
 */
#include "PubDef/AFN0C/PubACFrmG31.h"

#include <string>

#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/Frame/ItemOut.h"
#include "PubDef/Frame/PubFrmDef.h"

// ---- F248 --------------------------------------------------------------------------------

uint16_t TAFNC_F248_Class::MeterPn(size_t I) const {
    const uint8_t* da = Items[I].Ptr("DA");
    return DecodePn(da[0], da[1]);
}

void ShowF248Meters(const TDebugOuputObject& Out, uint64_t Count, const TRecordList<AfncF248MeterLayout>& Meters) {
    if (Count == 0xEE) {
        Out.Output("上传电表个数   = 无数据", 0);
        return;
    }
    Out.OutputFormat(0, "上传电表个数   = %2d", Count);
    Out.Output("", 0);
    // Bounded by the loaded meters, so a list shorter than the printed Count is shown as far as it
    // goes.
    for (size_t k = 0; k < Meters.Loaded(); ++k) {
        const auto& meter = Meters[k];
        const int i = static_cast<int>(k) + 1;
        const uint64_t m = meter.Uint("M");
        // Tested before anything of this meter is printed. If the third meter has M = 5, meters 1
        // and 2 stay in the output, the mismatch line follows, and later meters are dropped.
        if (m > TAFNC_F248_Class::MaxRates) {
            Out.Output("回复报文中测量点个数不符", 0);
            return;
        }
        const uint8_t* da = meter.Ptr("DA");
        Out.OutputFormat(0, "第%2d个电表测量点号   = %2d", i, DecodePn(da[0], da[1]));
        Out.OutputFormat(0, "第%2d个电表费率数   = %2d", i, m);
        OutField(Out, "第" + IntToStr(i) + "个电表正向有功总电能示值     = ", meter, "Total", "");
        for (size_t j = 0; j < meter.Loaded("Rate"); ++j)
            OutField(Out, Format("第%2d个电表费率%2d正向有功总电能示值 = ", i, static_cast<int>(j) + 1), meter, "Rate",
                     "", j);
        Out.Output("", 0);
    }
}

void TAFNC_F248_Class::Display() {
    TAFNC_Basic_Class::Display();
    OutField(*this, "抄表日期 = ", Rec, "Date", "");
    // Count goes over raw, EEH included, because ShowF248Meters makes the no-data test itself;
    // ItemCount turns the same value into zero items.
    ShowF248Meters(*this, Rec.Uint("Count"), Items);
}

// ---- F249 --------------------------------------------------------------------------------

void TAFNC_F249_Class::Display() {
    TAFNC_Basic_Class::Display();
    // Counts are signed 32-bit numbers, shown even when they hold EEH.
    auto count = [this](decltype(Rec)::TName Field) { return static_cast<int32_t>(Rec.Uint(Field)); };
    // The cast decides how large values look: FFFFFFFFH prints as -1, and four EEH bytes print as
    // -286331154.
    OutputFormat(0, "上一小时写flash次数为: %d次", count("Writes"));
    OutputFormat(0, "上一小时读flash次数为：%d次", count("Reads"));
    OutputFormat(0, "上一小时最大写flash次数为：%d次", count("MaxWrites"));
    OutputFormat(0, "上一小时最大读flash次数为：%d次", count("MaxReads"));
    OutputFormat(0, "上一小时最大写flash次数时间为：%d分", Rec.Int("MaxWritesMinute"));
    OutputFormat(0, "上一小时最大读flash次数时间为：%d分", Rec.Int("MaxReadsMinute"));
    OutputFormat(0, "上一分钟前写flash总次数为：%d次", count("TotalWrites"));
    OutputFormat(0, "上一分钟前读flash总次数为：%d次", count("TotalReads"));
}

// ---- F250 --------------------------------------------------------------------------------

void TAFNC_F250_Class::Display() {
    TAFNC_Basic_Class::Display();
    // A leading blank, then the characters; 00H and EEH show as blanks.
    auto version = [this](decltype(Rec)::TName Field) {
        // The field is raw bytes without a terminator, so its length comes from the layout; this
        // lets one helper serve fields of 4, 7 and 26 bytes.
        const uint8_t* p = Rec.Ptr(Field);
        std::string s(1, ' ');
        for (size_t k = 0; k < AfncF250Layout.Fields[Rec.Idx(Field)].Size; ++k)
            s += p[k] == 0x00 || p[k] == 0xEE ? ' ' : static_cast<char>(p[k]);
        // Converted once the text is complete, since a GBK character can span two bytes and could
        // not be converted byte by byte.
        return GbkToUtf8(s);
    };
    OutputParts(0, "终端软件版本号为： ", version("TermVersion"));
    OutputParts(0, "终端内部软件版本号为： ", version("InnerVersion"));
    OutputParts(0, "终端通讯模块版本号为： ", version("CommVersion"));
    OutputParts(0, "终端载波模块版本号为： ", version("CarrierVersion"));
    // Index k picks both the label and the EventCount element, from F130 at 0 to F136 at 6. The
    // order here must follow the layout, and the loop bound of 7 must match both.
    static const char* const Events[] = {
        "内部事件-其它内部事件总发生次数 (F130)为： ", "内部事件-网络上下线记录总发生次数 (F131)为： ",
        "内部事件-网络故障记录总发生次数 (F132)为： ", "内部事件-时钟异常记录总发生次数 (F133)为： ",
        "内部事件-终端复位记录总发生次数 (F134)为： ", "内部事件-终端异常记录总发生次数 (F135)为： ",
        "内部事件-参数更改记录总发生次数 (F136)为： "};
    for (size_t k = 0; k < 7; ++k) Output(Events[k] + Rec.Text("EventCount", k), 0);
}

// ---- F251 --------------------------------------------------------------------------------

void TAFNC_F251_Class::Display() {
    TAFNC_Basic_Class::Display();
    static const char* const Makers[] = {"未知",   "东软",   "鼎信", "晓程", "弥亚微",      "瑞斯康",
                                         "力合微", "友讯达", "桑锐", "未知", "电科院(朗金)"};
    // The code indexes Makers directly: the table covers 0 to 10, and 11 or above falls back to
    // the unknown text, as do entries 0 and 9.
    const uint64_t maker = Rec.Uint("Maker");
    Output(std::string("模块厂家 =  ") + (maker < std::size(Makers) ? Makers[maker] : "未知"), 0);
    // The record holds day, month, year; the line names its fields to print them year first.
    OutputParts(0, "版本日期 =  ", Rec.Text("Year"), "年 ", Rec.Text("Month"), "月 ", Rec.Text("Day"), "日 ");
    OutputParts(0, "模块版本号为 =  ", IntToHex(Rec.Uint("Version"), 4));
    OutputParts(0, "网络节点总数 =  ", Rec.Text("Nodes"));
    OutputParts(0, "在线节点总数 =  ", Rec.Text("Online"));
    OutputParts(0, "离线节点总数 =  ", Rec.Text("Offline"));
    OutputParts(0, "故障节点总数 =  ", Rec.Text("Faulty"));
    // Numbered from 1 and bounded by the loaded addresses, so the list can be shorter than the
    // offline total printed above; the faulty list works alike.
    for (size_t i = 0; i < Rec.Loaded("OfflineNode"); ++i)
        OutField(*this, "第" + IntToStr(static_cast<int64_t>(i) + 1) + "离线节点地址 =  ", Rec, "OfflineNode", "", i);
    for (size_t i = 0; i < Rec.Loaded("FaultyNode"); ++i)
        OutField(*this, "第" + IntToStr(static_cast<int64_t>(i) + 1) + "故障节点地址 =  ", Rec, "FaultyNode", "", i);
}
