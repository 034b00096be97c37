/*
 * Prints the control and tariff settings F17 to F24 as text and gives access to single periods and
 * hours inside their bit fields. Each Display ends at once if BeginDisplay returns false;
 * otherwise it reads Rec and sends out its lines. F18 and F23 print through their own
 * range-checked getters, so the text follows the same bit order that callers see. F22 also has a
 * file form of fixed size, in which saving and loading must agree on Room.
 */
#include "PubDef/AFN04/PubA4FrmG3.h"

#include "PubDef/AFN04/PubA4Texts.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"

// ---- F17 ----------------------------------------------------------------------------------

void TAFN4_F17_Class::Display(int) {
    if (!BeginDisplay()) return;
    const TDataFormat02Rec limit = Rec.Decode<TDataFormat02Class>("Limit");
    OutputFormat(0, "保安定值         = %f(KW) (数值=%d 系数=%f)", limit.Value, limit.Mantissa, limit.Multiplier);
}

// ---- F18 ----------------------------------------------------------------------------------

int TAFN4_F18_Class::GetPeriodState(int Index) const {
    if (Index < 0 || Index >= 48) return 0;
    // The period's low bit comes first: period 5 uses bits 10 and 11, which are bits 2 and 3 of
    // the second byte. SetPeriodState must keep the same order.
    return static_cast<int>(Rec.Bit("Periods", 2 * Index)) | (static_cast<int>(Rec.Bit("Periods", 2 * Index + 1)) << 1);
}

void TAFN4_F18_Class::SetPeriodState(int Index, int State) {
    if (Index < 0 || Index >= 48) return;
    // Only the two low bits of State are kept, so 3 is stored as it is and 4 is stored as 0.
    Rec.SetBit("Periods", 2 * Index, (State & 1) != 0);
    Rec.SetBit("Periods", 2 * Index + 1, (State & 2) != 0);
}

void TAFN4_F18_Class::Display(int) {
    if (!BeginDisplay()) return;
    // Two bits can also hold 3, so the table needs a fourth entry; that state prints as a blank.
    static const char* const States[4] = {"不控制", "控制1", "控制2", ""};
    for (int n = 0; n < 12; ++n) {
        // Each pass covers two hours, that is four periods. For n = 3, a is 6 and periods 12 to 15
        // run from 6.00 to 8.00; twelve passes cover all 48.
        const int a = 2 * n;
        OutputFormat(0, "%2d.00 - %2d.30 %s", a, a, States[GetPeriodState(4 * n)]);
        OutputFormat(0, "%2d.30 - %2d.00 %s", a, a + 1, States[GetPeriodState(4 * n + 1)]);
        OutputFormat(0, "%2d.00 - %2d.30 %s", a + 1, a + 1, States[GetPeriodState(4 * n + 2)]);
        OutputFormat(0, "%2d.30 - %2d.00 %s", a + 1, a + 2, States[GetPeriodState(4 * n + 3)]);
    }
}

// ---- F19, F20 -----------------------------------------------------------------------------

void TAFN4_F19_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutputParts(0, "时段功控定值浮动系数 = ", A4CoefficientText(static_cast<uint8_t>(Rec.Uint("Coefficient"))));
}

void TAFN4_F20_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutputParts(0, "终端月电能量控定值浮动系数 = ", A4CoefficientText(static_cast<uint8_t>(Rec.Uint("Coefficient"))));
}

// ---- F21 ----------------------------------------------------------------------------------

void TAFN4_F21_Class::Display(int) {
    if (!BeginDisplay()) return;
    for (int i = 0; i < 48; ++i) {
        const int a = i / 2;
        // Even indexes start on the hour, odd ones on the half hour: i = 17 gives a = 8 and the
        // period 8.30 to 9.00. Tariffs are stored from 0, hence the + 1 in the line below.
        const std::string period = i % 2 == 0 ? Format("%2d.00-%2d.30 ", a, a) : Format("%2d.30-%2d.00 ", a, a + 1);
        Output(period + Format("费率%d", Rec.Int("Tariff", i) + 1), 0);
    }
    OutputFormat(0, "费率数=%d", Rec.Int("TariffCount"));
}

// ---- F22 ----------------------------------------------------------------------------------

void TAFN4_F22_Class::Display(int) {
    if (!BeginDisplay()) return;
    // The number of lines follows the Count byte of the record; with a count of 0 no tariff line
    // is printed.
    for (size_t i = 0; i < Rec.Count("Rate"); ++i) {
        const TDataFormat03Rec rate = Rec.Decode<TDataFormat03Class>("Rate", i);
        OutputFormat(0, "第%d费率 = %d (Unit=%d %s)", static_cast<int>(i + 1), rate.Value, rate.UnitFlag,
                      TDataFormat03Class::UnitText(rate.UnitFlag));
    }
}

void TAFN4_F22_Class::LoadFromStream(TMemoryStream& Stream) {
    uint8_t room[Room];
    // Takes the block only if all 1025 bytes could be read; after a shorter read the record keeps
    // its former contents.
    if (Stream.Read(room, Room) == Room) Rec.Load(room, Room);
}

void TAFN4_F22_Class::SaveToStream(TMemoryStream& Stream) {
    TMemoryStream rec;
    Rec.Write(rec);
    // Write yields only the used part, 1 + 4 * m bytes, for instance 17 for four tariffs.
    // Stretching it to Room gives the full block that LoadFromStream insists on. A one-byte count
    // allows at most 255 tariffs, or 1021 bytes, so nothing is cut off.
    rec.SetSize(Room);
    Stream.Write(rec.Memory(), Room);
}

// ---- F23 ----------------------------------------------------------------------------------

bool TAFN4_F23_Class::GetHourFlag(int Hour) const {
    // The range test comes first and short-circuits, so a negative hour never reaches the cast to
    // unsigned.
    return Hour >= 0 && Hour < 24 && Rec.Bit("Hours", static_cast<unsigned>(Hour));
}

void TAFN4_F23_Class::SetHourFlag(int Hour, bool Flag) {
    if (Hour >= 0 && Hour < 24) Rec.SetBit("Hours", static_cast<unsigned>(Hour), Flag);
}

void TAFN4_F23_Class::Display(int) {
    if (!BeginDisplay()) return;
    for (int h = 0; h < 24; ++h) Output(Format("%2d.00-%2d.00 ", h, h + 1) + (GetHourFlag(h) ? "告警" : "不告警"), 0);
}

// ---- F24 ----------------------------------------------------------------------------------

void TAFN4_F24_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutputParts(0, "终端抄表间隔 = ", IntToStr(Rec.Int("Interval")), "(分钟)");
}
