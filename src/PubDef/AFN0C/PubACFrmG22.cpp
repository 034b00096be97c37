/*
 * Prints relay routes, meter reading state, trip and limit records, module parameters and signal
 * strength. F169 walks a list of routes that each have their own length, while the others read
 * fixed layouts. F171, F173 and F174 share one template Display and supply only its labels through
 * the virtual Labels.
 */
#include "PubDef/AFN0C/PubACFrmG22.h"

#include <string>

#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/Frame/ItemOut.h"

// ---- F169 --------------------------------------------------------------------------------

void TAFNC_F169_Class::Display() {
    TAFNC_Basic_Class::Display();
    Output("集中抄表中继路由信息", 0);
    OutputParts(0, "所属终端通信端口号 = ", Rec.Text("Port"));
    OutputParts(0, "中继路由个数       = ", Rec.Text("Routes"));
    // Route and relay numbers in the text start at 1. A route with zero levels prints its level
    // line and no addresses.
    for (size_t r = 0; r < Items.Loaded(); ++r) {
        const auto& route = Items[r];
        const std::string no = IntToStr(static_cast<int64_t>(r) + 1);
        OutputParts(0, "第 ", no, " 个中继路由级数 = ", route.Text("Levels"));
        for (size_t j = 0; j < route.Loaded("Relay"); ++j)
            OutField(*this,
                     "第 " + no + " 个中继路由的第 " + IntToStr(static_cast<int64_t>(j) + 1) + " 级中继地址:", route,
                     "Relay", "", j);
    }
}

// ---- F170 --------------------------------------------------------------------------------

void TAFNC_F170_Class::Display() {
    TAFNC_Basic_Class::Display();
    Output("集中抄表电表抄读信息", 0);
    OutputParts(0, "所属终端通信端口号 = ", Rec.Text("Port"));
    OutputParts(0, "中继路由级数 = ", Rec.Text("Levels"));
    Output("载波抄读通信相位:", 0);
    static const char* const Phases[] = {" A相", " B相", " C相"};
    // The reading phase in bits 3 (A), 4 (B) and 6 (C); bit 5 shows nothing.
    static const unsigned ReadingBits[] = {3, 4, 6};
    // One pass builds both lines, with k as the real-phase bit and ReadingBits[k] as the reading
    // bit. A Phase of 52H has bits 1, 4 and 6 set: reading phases B and C, real phase B. With no
    // bit set, only the caption remains.
    std::string reading = "抄表相位 = ", real = "电表实际相位 = ";
    for (unsigned k = 0; k < 3; ++k) {
        if (Rec.Bit("Phase", ReadingBits[k])) reading += Phases[k];
        if (Rec.Bit("Phase", k)) real += Phases[k];
    }
    Output(reading, 0);
    Output(real, 0);
    // Two values of 0 to 15 share the byte: 73H prints 7 for sending and 3 for receiving.
    const uint64_t quality = Rec.Uint("Quality");
    Output("载波信号品质:", 0);
    OutputParts(0, "电表发送载波信号品质 = ", IntToStr(static_cast<int64_t>(quality >> 4)));
    OutputParts(0, "电表接收载波信号品质 = ", IntToStr(static_cast<int64_t>(quality & 0x0F)));
    // Only the value 1 counts as success; every other value prints as failure.
    Output(Rec.Uint("Success") == 1 ? "最近一次抄表成功/失败标志 = 成功" : "最近一次抄表成功/失败标志 = 失败", 0);
    OutField(*this, "最近一次抄表成功时间", Rec, "LastSuccess", "");
    OutField(*this, "最近一次抄表失败时间", Rec, "LastFailure", "");
    OutputParts(0, "最近连续失败累计次数 = ", Rec.Text("Failures"));
}

// ---- F171, F173, F174 --------------------------------------------------------------------

const TAFNC_Trip_Basic_Class<24>::TLabels& TAFNC_F171_Class::Labels() const {
    // Display holds the returned reference while it prints, so the labels must outlive this call,
    // hence static. Each label needs its one %d, which receives the record number.
    static const TLabels L{"最近第%d次发生时间  =", "最近第%d次发生时间  =", "最近第%d次发生时的有功功率上限值      =",
                           "最近第%d次发生时的有功功率上限值      ="};
    return L;
}

const TAFNC_Trip_Basic_Class<24>::TLabels& TAFNC_F173_Class::Labels() const {
    static const TLabels L{
        "最近第%d次跳闸时间     =", "最近第%d次合闸时间     =", "最近第%d次跳闸时功率   =", "最近第%d次跳闸时功率   ="};
    return L;
}

// TLabels is a separate type for each format number, so the return type must name the same base,
// 23, that the class derives from.
const TAFNC_Trip_Basic_Class<23>::TLabels& TAFNC_F174_Class::Labels() const {
    static const TLabels L{"最近第%d次第二轮跳闸时间     =", "最近第%d次第二轮合闸时间     =",
                           "最近第%d次第二轮跳闸时功率   =", "最近第%d次第二轮合闸时功率   ="};
    return L;
}

template <int No>
void TAFNC_Trip_Basic_Class<No>::Display() {
    // The base class depends on No, so its members are not found by bare name; this alias and
    // this->Output below make them visible.
    auto& Rec = this->Rec;
    TAFNC_Basic_Class::Display();
    const TLabels& l = Labels();
    // Runs over the layout's fixed ten records; k is the printed number and k - 1 the index.
    for (size_t k = 1; k <= 10; ++k) {
        const int K = static_cast<int>(k);
        OutField(*this, Format(l.FirstTime, K), Rec, "FirstTime", "", k - 1);
        OutField(*this, Format(l.SecondTime, K), Rec, "SecondTime", "", k - 1);
        OutField(*this, Format(l.FirstPower, K), Rec, "FirstPower", "", k - 1);
        OutField(*this, Format(l.SecondPower, K), Rec, "SecondPower", "", k - 1);
        this->Output("", 0);
    }
}

// Display is defined in this source file, so users of the template link against these two
// instantiations. Another format number needs its own line here, after the definition.
template class TAFNC_Trip_Basic_Class<23>;
template class TAFNC_Trip_Basic_Class<24>;

// ---- F172, F204 --------------------------------------------------------------------------

void TAFNC_Module_Basic_Class::Display() {
    TAFNC_Basic_Class::Display();
    const uint8_t* pid = Rec.Ptr("Pid");
    const uint8_t* mac = Rec.Ptr("Mac");
    const uint8_t* ip = Rec.Ptr("Ip");
    // The module id and MAC address are printed from the last byte to the first, the IP address in
    // stored order: MAC bytes 01 to 06 appear as 06-05-04-03-02-01.
    OutputParts(0, "pid:", Format("%2x-%2x-%2x-%2x", pid[3], pid[2], pid[1], pid[0]));
    OutputParts(0, "mac:", Format("%0.2x-%0.2x-%0.2x-%0.2x-%0.2x-%0.2x", mac[5], mac[4], mac[3], mac[2], mac[1], mac[0]));
    OutputParts(0, "ip:", Format("%d.%d.%d.%d", ip[0], ip[1], ip[2], ip[3]));
}

// ---- F240 --------------------------------------------------------------------------------

void TAFNC_F240_Class::Display() {
    TAFNC_Basic_Class::Display();
    OutputParts(0, "信号强度    = ", Rec.Text("Signal"));
}
