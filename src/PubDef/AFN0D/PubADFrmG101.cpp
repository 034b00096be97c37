/*
 * Prints a day-frozen meter list and two sets of flash read and write statistics. The flash units
 * share ShowCount, which prints a count or its no-data text, and HourByte, which converts a BCD
 * hour or day byte. HourByte also writes to the byte it is given, so showing these units can alter
 * the record, and the order of calls matters.
 */
#include "PubDef/AFN0D/PubADFrmG101.h"

#include <string>

#include "PubDef/DataFormat/PubDatFmt.h"
#include "PubDef/Frame/ItemOut.h"

void TAFND_F248_Class::Display() {
    TAFND_Basic_Class::Display();
    OutField(*this, "日冻结类数据时标 = ", Rec, "Td_d", "");
    OutField(*this, "抄表日期 = ", Rec, "Date", "");
    ShowF248Meters(*this, Rec.Uint("Count"), Items);
}

namespace {

// A count's line: Label + "无该项数据" when its four bytes are EEH, else Label + count + "次".
template <class TRec>
void ShowCount(const TDebugOuputObject& Out, const TRec& Rec, typename TRec::TName Field, const std::string& Label) {
    // The EEH test comes first, since four such bytes would otherwise print as -286331154. The
    // cast fits the value to %d, so counts from 80000000H up come out negative.
    Out.Output(Rec.IsEE(Field) ? Label + "无该项数据" : Label + Format("%d次", static_cast<int32_t>(Rec.Uint(Field))),
               0);
}

// An hour or day byte (BCD) after its FFH has become EEH.
uint8_t HourByte(uint8_t* P) {
    // Storing EEH back merges the two no-data marks into one, which lets hourTime in F250 test for
    // EEH alone.
    if (*P == 0xFF) *P = 0xEE;
    return BcdToByte(*P);
}

}  // namespace

void TAFND_F249_Class::Display() {
    TAFND_Layout_Class::Display();
    ShowCount(*this, Rec, "MinuteWrites", "分钟最大写flash次数为：");
    OutField(*this, "分钟最大写flash次数时间为：", Rec, "MinuteWritesTime", "");
    ShowCount(*this, Rec, "MinuteReads", "分钟最大读flash次数为：");
    OutField(*this, "分钟最大读flash次数时间为：", Rec, "MinuteReadsTime", "");
    ShowCount(*this, Rec, "HourWrites", "小时最大写flash次数为：");
    OutputFormat(0, "小时最大写flash次数时间为：%d时", HourByte(Rec.MutablePtr("HourWritesHour")));
    ShowCount(*this, Rec, "HourReads", "小时最大读flash次数为：");
    OutputFormat(0, "小时最大读flash次数时间为：%d时", HourByte(Rec.MutablePtr("HourReadsHour")));
    ShowCount(*this, Rec, "DayWrites", "日写flash总次数为：");
    ShowCount(*this, Rec, "DayReads", "日读flash总次数为：");
}

void TAFND_F250_Class::Display() {
    TAFND_Layout_Class::Display();
    ShowCount(*this, Rec, "MinuteWrites", "分钟最大写flash次数为：");
    OutField(*this, "分钟最大写flash次数时间为：", Rec, "MinuteWritesTime", "");
    ShowCount(*this, Rec, "MinuteReads", "分钟最大读flash次数为：");
    OutField(*this, "分钟最大读flash次数时间为：", Rec, "MinuteReadsTime", "");
    // Hour first, then day; both without data: the bare no-data text. The format's lone
    // trailing "%" prints nothing.
    auto hourTime = [this](decltype(Rec)::TName Field, const char* Fmt) {
        // HourByte needs a writable pointer. The field must be two bytes long, as t[1] is used
        // too.
        uint8_t* t = Rec.MutablePtr(Field);
        // Both conversions must run before the test below, because they turn FFH into EEH in
        // place.
        const uint8_t hour = HourByte(t), day = HourByte(t + 1);
        // The arguments are in the reverse of the byte order, as the text names the day first:
        // bytes 14H 05H give 05日14时. One missing byte is not enough for the no-data text.
        Output(t[0] == 0xEE && t[1] == 0xEE ? std::string("无该项数据") : Format(Fmt, day, hour), 0);
    };
    ShowCount(*this, Rec, "HourWrites", "小时最大写flash次数为：");
    hourTime("HourWritesTime", "小时最大写flash次数时间为：%.2d日%.2d时%");
    ShowCount(*this, Rec, "HourReads", "小时最大读flash次数为：");
    hourTime("HourReadsTime", "小时最大读flash次数时间为：%.2d日%.2d时%");
    ShowCount(*this, Rec, "DayWrites", "日最大写flash次数为：");
    // The day is read by value, so unlike the hour bytes it is not rewritten in the record; BCD
    // 31H prints as 31.
    OutputFormat(0, "日最大写flash次数时间为：%d日", BcdToByte(static_cast<uint8_t>(Rec.Uint("DayWritesDay"))));
    ShowCount(*this, Rec, "DayReads", "日最大读flash次数为：");
    OutputFormat(0, "日最大读flash次数时间为：%d日", BcdToByte(static_cast<uint8_t>(Rec.Uint("DayReadsDay"))));
    OutputFormat(0, "月写flash总次数为：%d次", static_cast<int32_t>(Rec.Uint("MonthWrites")));
    OutputFormat(0, "月读flash总次数为：%d次", static_cast<int32_t>(Rec.Uint("MonthReads")));
}
