/*
 * Shows the load-control parameters of a total-add group as text and converts the F41 record
 * between its two forms. On the wire F41 holds only the schemes and periods in use: LoadFromFrame
 * spreads them into the fixed grid Edit, and BuildRecord packs that grid into Wire before it is
 * written. Both directions must keep the same order, scheme flags first, then for each used scheme
 * its period flags and limits. The other records are loaded by their base class, and DisplayItem
 * formats the fields of Rec.
 */
#include "PubDef/AFN04/PubA4FrmG6.h"

#include "PubDef/AFN04/PubA4Texts.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"

namespace {

// A.2 power limit: value, mantissa and multiplier after the label's format.
std::string LimitLine(const char* Fmt, const TDataFormat02Rec& Limit) {
    // The label's format must take three values in this order: %f for the value, %d for the
    // mantissa and %f for the multiplier.
    return Format(Fmt, Limit.Value, Limit.Mantissa, Limit.Multiplier);
}

// A.3 energy with its unit flag and unit text.
std::string EnergyLine(const std::string& Label, const TDataFormat03Rec& Energy) {
    // The label is joined outside the format, so its characters are not read as format directives.
    return Label +
           Format("%d (Unit=%d %s)", Energy.Value, Energy.UnitFlag, TDataFormat03Class::UnitText(Energy.UnitFlag));
}

// Turn n controlled when bit n-1 is set.
void OutputTurns(const TDebugOuputObject& Out, const char* Title, uint8_t Turns) {
    Out.Output(Title, 0);
    // Eight lines come out whatever the flags: 05H marks turns 1 and 3 as controlled and the other
    // six as not.
    for (int n = 1; n <= 8; ++n) Out.Output(IntToStr(n) + ((Turns >> (n - 1)) & 1 ? " 受控" : " 不受控"), 0);
}

}  // namespace

// ---- F41 ----------------------------------------------------------------------------------

void TAFN4_F41Item_Class::Clear() {
    Edit.Reset();
    std::fill(std::begin(Wire), std::end(Wire), 0);
    // An empty record still has its scheme-flag byte, so the length starts at 1.
    WireLength = 1;
}

void TAFN4_F41Item_Class::BuildRecord() {
    Wire[0] = 0;
    WireLength = 1;
    for (int s = 0; s < 3; ++s) {
        // An unused scheme takes no bytes, even when period flags are still set under it in Edit.
        if (!IsSchemeUsed(s)) continue;
        Wire[0] = static_cast<uint8_t>(Wire[0] | (1u << s));
        // The flag byte stands before the limits, so its place is taken first and filled through
        // the reference. With all schemes and periods used the length reaches 1 + 3 * (1 + 16) =
        // 52, which is WireRoom.
        uint8_t& periods = Wire[WireLength++];
        periods = 0;
        for (int p = 0; p < 8; ++p)
            if (IsPeriodUsed(s, p)) periods = static_cast<uint8_t>(periods | (1u << p));
        for (int p = 0; p < 8; ++p) {
            if (!IsPeriodUsed(s, p)) continue;
            const uint8_t* limit = Edit.Ptr("Limit", s, p);
            Wire[WireLength++] = limit[0];
            Wire[WireLength++] = limit[1];
        }
    }
}

void TAFN4_F41Item_Class::WriteToStream(TMemoryStream& Stream, int) {
    // Edits change Edit only; without packing first, the bytes and length of an earlier state
    // would be written.
    BuildRecord();
    Stream.Write(Wire, static_cast<size_t>(WireLength));
}

void TAFN4_F41Item_Class::LoadFromFrame(const TBasciFrameStream& Stream, size_t DataLen) {
    // After the reset, schemes and periods the frame does not flag count as unused.
    Edit.Reset();
    TBoundedReader reader = FrameReader(Stream, DataLen);
    const uint8_t schemes = reader.Byte();
    // The length is counted along while Wire stays untouched until BuildRecord. Scheme flags 01H
    // with period flags 05H give 1 + 1 + 2 * 2 = 6.
    WireLength = 1;
    for (int s = 0; s < 3; ++s) {
        if (!((schemes >> s) & 1)) continue;
        Edit.SetUint("SchemeUsed", 1, s);
        const uint8_t periods = reader.Byte();
        ++WireLength;
        for (int p = 0; p < 8; ++p) {
            if (!((periods >> p) & 1)) continue;
            uint8_t limit[2] = {};
            reader.Read(limit, 2);
            Edit.SetUint("PeriodUsed", 1, s, p);
            Edit.SetBytes("Limit", limit, 2, s, p);
            WireLength += 2;
        }
    }
    SetShortData(reader.Short(), Stream.GetPn());
}

void TAFN4_F41Item_Class::DisplayItem() {
    OutputItemHeading("总加组号");
    // Schemes and periods count from 0 in Edit and from 1 in the text; unused ones keep a line of
    // their own.
    for (int s = 0; s < 3; ++s) {
        if (!IsSchemeUsed(s)) {
            OutputFormat(0, "方案%d: 无", s + 1);
            continue;
        }
        OutputFormat(0, "方案%d: ", s + 1);
        for (int p = 0; p < 8; ++p) {
            if (!IsPeriodUsed(s, p)) {
                OutputFormat(0, "时段%d功控定值: 无", p + 1);
                continue;
            }
            const TDataFormat02Rec limit = Edit.Decode<TDataFormat02Class>("Limit", s, p);
            OutputFormat(0, "时段%d功控定值 = %f(KW) (数值=%d 系数=%f)", p + 1, limit.Value, limit.Mantissa,
                          limit.Multiplier);
        }
    }
}

// ---- F42 to F48 ---------------------------------------------------------------------------

void TAFN4_F42Item_Class::DisplayItem() {
    static const char* const Days[8] = {"", "周一", "周二", "周三", "周四", "周五", "周六", "周日"};
    OutputItemHeading("总加组号");
    Output(LimitLine("厂休控定值         = %f(KW) (数值 = %d 系数 = %f)", Rec.Decode<TDataFormat02Class>("Limit")), 0);
    const TDataFormat19Rec start = Rec.Decode<TDataFormat19Class>("Start");
    OutputParts(0, "限电起始时间       = ", IntToStr(start.Hour), "时", IntToStr(start.Minute), "分");
    // The number is printed in half hours as stored: 5 means two and a half hours.
    OutputFormat(0, "限电持续时间       = %d(0.5h) ", Rec.Uint("HalfHours"));
    std::string days;
    // Bit 0 names no day, so the loop starts at 1 and Days[0] is a filler. 06H gives "周一、周二", with
    // the separator only between days.
    for (unsigned bit = 1; bit < 8; ++bit)
        if (Rec.Bit("Weekdays", bit)) days += (days.empty() ? "" : "、") + std::string(Days[bit]);
    OutputFormat(0, "每周限电日         = %s ", days);
}

void TAFN4_F43Item_Class::DisplayItem() {
    OutputItemHeading("总加组号");
    OutputFormat(0, "功率控制的功率计算滑差时间       = %d ", Rec.Uint("SlidingMinutes"));
}

void TAFN4_F44Item_Class::DisplayItem() {
    OutputItemHeading("总加组号");
    const TDataFormat20Rec start = Rec.Decode<TDataFormat20Class>("StartDate");
    const TDataFormat20Rec end = Rec.Decode<TDataFormat20Class>("EndDate");
    // The century is fixed text in front of the two-digit year: 24, 3, 5 gives 2024.03.05.
    OutputFormat(0, "报停起始时间  = 20%.2d.%.2d.%.2d ", start.Year, start.Month, start.Day);
    OutputFormat(0, "报停结束时间  = 20%.2d.%.2d.%.2d ", end.Year, end.Month, end.Day);
    Output(LimitLine("报停控功率定值         = %f(KW) (数值=%d 系数=%f)", Rec.Decode<TDataFormat02Class>("Limit")), 0);
}

void TAFN4_F45Item_Class::DisplayItem() {
    OutputItemHeading("总加组号");
    OutputTurns(*this, "功控轮次标志位", static_cast<uint8_t>(Rec.Uint("Turns")));
}

void TAFN4_F46Item_Class::DisplayItem() {
    OutputItemHeading("总加组号");
    Output(EnergyLine("月电量控定值 = ", Rec.Decode<TDataFormat03Class>("Limit")), 0);
    // The coefficient is passed on as its encoded byte, and A4CoefficientText turns it into text.
    OutputParts(0, "报警门限值系数 = ", A4CoefficientText(static_cast<uint8_t>(Rec.Uint("AlarmCoefficient"))));
}

void TAFN4_F47Item_Class::DisplayItem() {
    OutputItemHeading("总加组号");
    // The four bytes are shown as a signed number, so FFFFFFFFH prints as -1.
    OutputFormat(0, "购电单号 = %d ", static_cast<int32_t>(Rec.Uint("OrderNo")));
    OutputFormat(0, "追加/刷新标志 = %.2XH ", Rec.Uint("AppendFlag"));
    // Each of the three amounts has its own unit flag, so the unit is printed on every line and
    // may differ between them.
    Output(EnergyLine("购电量（费）值 = ", Rec.Decode<TDataFormat03Class>("Purchased")), 0);
    Output(EnergyLine("报警门限值 = ", Rec.Decode<TDataFormat03Class>("AlarmLimit")), 0);
    Output(EnergyLine("跳闸门限值 = ", Rec.Decode<TDataFormat03Class>("TripLimit")), 0);
}

void TAFN4_F48Item_Class::DisplayItem() {
    OutputItemHeading("总加组号");
    OutputTurns(*this, "电控轮次标志位", static_cast<uint8_t>(Rec.Uint("Turns")));
}
