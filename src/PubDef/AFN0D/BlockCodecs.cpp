/*
 * Turns the fixed measurement blocks of a loaded record into labelled text lines, finding values
 * by field name plus a repeat index. The record supplies the bytes and Out receives the lines;
 * nothing is kept between calls. Because fields are found by name, day and month records run
 * through the same code although time tags of different lengths precede the block. The templates
 * are defined here and not in the header, so the explicit instantiations at the end make them
 * linkable: a record with another layout needs its own line there.
 */
#include "PubDef/AFN0D/BlockCodecs.h"

namespace {

// The order is that of the phases in the voltage and current blocks: the position of a name here
// also selects the values printed under it.
const char* const Phases[] = {"A", "B", "C"};

}  // namespace

template <class TRec>
void TMaxPowerClass::Display(TRec& Rec, const TDebugOuputObject& Out) {
    // Entry 0 is the three-phase total because the block stores the total ahead of A, B and C;
    // another order would put values under the wrong label.
    static const char* const Names[] = {"三相", "A相", "B相", "C相"};
    for (size_t i = 0; i < 4; ++i) {
        // Power and Time are members of one repeated group, so the same i addresses a matching
        // pair: i = 2 gives phase B's maximum and the moment it occurred.
        OutField(Out, std::string(Names[i]) + "总最大有功功率         = ", Rec, "Power", "", i);
        OutField(Out, std::string(Names[i]) + "总最大有功功率发生时间 = ", Rec, "Time", "", i);
    }
    // The zero-power counters are a separate run behind the four pairs, hence a second pass over
    // the same names.
    for (size_t i = 0; i < 4; ++i)
        Out.OutWord(std::string(Names[i]) + "总有功功率为零时间 = ", Rec.Ptr("ZeroMinutes", i), "");
    Out.Output("", 0);
}

template <class TRec>
void TMaxDemandClass::Display(TRec& Rec, const TDebugOuputObject& Out) {
    static const char* const Names[] = {"三相", "A相", "B相", "C相"};
    for (size_t i = 0; i < 4; ++i) {
        OutField(Out, std::string(Names[i]) + "总有功最大需量         = ", Rec, "Demand", "", i);
        OutField(Out, std::string(Names[i]) + "总有功最大需量发生时间 = ", Rec, "Time", "", i);
    }
}

template <class TRec>
void TVoltageStatisticsDataClass::Display(TRec& Rec, const TDebugOuputObject& Out) {
    // The month block says "日累计时间" too.
    static const char* const Limits[] = {"电压越上上限日累计时间    = ", "电压越下下限日累计时间    = ",
                                         "电压越上限日累计时间      = ", "电压越下限日累计时间      = ",
                                         "电压合格日累计时间        = "};
    for (size_t p = 0; p < 3; ++p) {
        // The 15 counters are one flat run, five per phase in the order of Limits. Phase B above
        // the upper limit (p = 1, k = 2) is 1 * 5 + 2 = 7, and the last one, phase C within
        // limits, is 14.
        for (size_t k = 0; k < 5; ++k)
            Out.OutWord(std::string(Phases[p]) + "相" + Limits[k], Rec.Ptr("Minutes", p * 5 + k), "");
        Out.Output("", 0);
    }
    // Both extremes of a phase and their times share one group, so p alone selects all four
    // fields.
    for (size_t p = 0; p < 3; ++p) {
        const std::string ph = std::string(Phases[p]) + "相";
        // Phase B's label has one blank fewer.
        OutField(Out, ph + (p == 1 ? "电压最大值        = " : "电压最大值         = "), Rec, "Max", "", p);
        OutField(Out, ph + "电压最大值发生时间 = ", Rec, "MaxTime", "", p);
        OutField(Out, ph + "电压最小值         = ", Rec, "Min", "", p);
        OutField(Out, ph + "电压最小值发生时间 = ", Rec, "MinTime", "", p);
        Out.Output("", 0);
    }
    for (size_t p = 0; p < 3; ++p) OutField(Out, std::string(Phases[p]) + "相平均电压 = ", Rec, "Average", "", p);
    Out.Output("", 0);
    static const char* const Rates[] = {"电压越上限率 = ", "电压越下限率 = ", "电压合格率 = "};
    for (size_t p = 0; p < 3; ++p) {
        // Nine rates in a flat run, three per phase: phase C's qualified rate is 2 * 3 + 2 = 8.
        for (size_t k = 0; k < 3; ++k)
            OutField(Out, std::string(Phases[p]) + "相" + Rates[k], Rec, "Rate", "", p * 3 + k);
        // The empty line separates phases, so none follows phase C.
        if (p < 2) Out.Output("", 0);
    }
}

namespace {

// The times by the format of the block's layout: A.18 daily, A.17 monthly.
template <class TRec>
void ShowUnbalance(TRec& Rec, const TDebugOuputObject& Out) {
    Out.OutWord("电流不平衡度越限日累计时间    = ", Rec.Ptr("CurrentMinutes"), "");
    Out.OutWord("电压不平衡度越限日累计时间    = ", Rec.Ptr("VoltageMinutes"), "");
    OutField(Out, "电流不平衡最大值         = ", Rec, "CurrentMax", "");
    OutField(Out, "电流不平衡最大值发生时间 = ", Rec, "CurrentTime", "");
    OutField(Out, "电压不平衡最大值         = ", Rec, "VoltageMax", "");
    OutField(Out, "电压不平衡最大值发生时间 = ", Rec, "VoltageTime", "");
    Out.Output("", 0);
}

}  // namespace

template <class TRec>
void TDegreeOfUnbalanceTimeClass::Display(TRec& Rec, const TDebugOuputObject& Out) {
    ShowUnbalance(Rec, Out);
}

template <class TRec>
void TDegreeOfUnbalanceTimeMonthClass::Display(TRec& Rec, const TDebugOuputObject& Out) {
    // Both unbalance layouts come from MakeUnbalanceBlock with the same field names, so the helper
    // needs no branch for day or month.
    ShowUnbalance(Rec, Out);
}

template <class TRec>
void TCurrentOutOfLimitDataClass::Display(TRec& Rec, const TDebugOuputObject& Out) {
    for (size_t p = 0; p < 3; ++p) {
        const std::string ph = std::string(Phases[p]) + "相";
        // Two counters per phase, upper-upper first: phase C takes 4 and 5, which leaves 6 for
        // zero sequence.
        Out.OutWord(ph + "电流越上上限累计时间    = ", Rec.Ptr("Minutes", p * 2), "");
        Out.OutWord(ph + "电流越上限累计时间      = ", Rec.Ptr("Minutes", p * 2 + 1), "");
    }
    Out.OutWord("零序电流越上限累计时间     = ", Rec.Ptr("Minutes", 6), "");
    Out.Output("", 0);
    static const char* const Names[] = {"A相", "B相", "C相", "零序"};
    // Zero sequence has a full group of its own here, so it joins the loop as i = 3, whereas above
    // it has a single counter.
    for (size_t i = 0; i < 4; ++i) {
        OutField(Out, std::string(Names[i]) + "电流最大值         = ", Rec, "Current", "", i);
        OutField(Out, std::string(Names[i]) + "电流最大值发生时间 = ", Rec, "Time", "", i);
    }
}

template <class TRec>
void TApparentPowerOutOfLimitTimeClass::Display(TRec& Rec, const TDebugOuputObject& Out) {
    Out.OutWord("视在功率越上上限累计时间    = ", Rec.Ptr("Minutes", 0), "");
    Out.OutWord("视在功率越上限累计时间      = ", Rec.Ptr("Minutes", 1), "");
    Out.Output("", 0);
}

// The records the codecs are used with.
template void TMaxPowerClass::Display(TRecord<MaxPowerDayLayout>&, const TDebugOuputObject&);
template void TMaxPowerClass::Display(TRecord<MaxPowerMonLayout>&, const TDebugOuputObject&);
template void TMaxDemandClass::Display(TRecord<MaxDemandDayLayout>&, const TDebugOuputObject&);
template void TMaxDemandClass::Display(TRecord<MaxDemandMonLayout>&, const TDebugOuputObject&);
template void TVoltageStatisticsDataClass::Display(TRecord<VolStatDayLayout>&, const TDebugOuputObject&);
template void TVoltageStatisticsDataClass::Display(TRecord<VolStatMonLayout>&, const TDebugOuputObject&);
// This record is the bare block with no time tag in front.
template void TVoltageStatisticsDataClass::Display(TRecord<VolStatBlock>&, const TDebugOuputObject&);
template void TDegreeOfUnbalanceTimeClass::Display(TRecord<UnbalanceDayLayout>&, const TDebugOuputObject&);
template void TDegreeOfUnbalanceTimeMonthClass::Display(TRecord<UnbalanceMonLayout>&, const TDebugOuputObject&);
template void TCurrentOutOfLimitDataClass::Display(TRecord<CurrentOutOfLimitDayLayout>&, const TDebugOuputObject&);
template void TCurrentOutOfLimitDataClass::Display(TRecord<CurrentOutOfLimitMonLayout>&, const TDebugOuputObject&);
template void TApparentPowerOutOfLimitTimeClass::Display(TRecord<ApparentPowerDayLayout>&, const TDebugOuputObject&);
template void TApparentPowerOutOfLimitTimeClass::Display(TRecord<ApparentPowerMonLayout>&, const TDebugOuputObject&);
