/*
 * Supplies the reading and printing steps the event records share, and the complete explanations
 * of the three group bases. A group's Display asks the descendant for its title through GetTitle,
 * lets OutGroupHead write the header, time, start/stop and measuring point lines, then prints its
 * own fields from Rec. The Pn word carries two facts, split by ErcStartStopText and ErcPnText.
 */
#include "PubDef/AFN0E/TERCBasicObject.h"

#include <algorithm>
#include <cstring>

#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "PubDef/Frame/ItemOut.h"

void ErcStartStopText(uint16_t PnWord, std::string& Text) { Text = (PnWord & 0x8000) ? "发生" : "恢复"; }

// Bits 12 to 15 are masked off, so the start flag does not leak into the number: 0x8005 gives
// point 5, and ErcStartStopText gives "发生" for it.
void ErcPnText(uint16_t PnWord, std::string& Text) { Text = IntToStr(PnWord & 0x0FFF); }

// ---- TERCBasicObject ------------------------------------------------------------------------

void TERCBasicObject::Display() { Output("------------------报文结构解析-------------------", 0); }

void TERCBasicObject::ReadStream(TMemoryStream& Stream, void* Dest, size_t Count) {
    const size_t n = Stream.Read(Dest, Count);
    // A short read leaves the tail of Dest untouched, so it is cleared here; otherwise callers
    // such as LoadFromStream would take uninitialized stack bytes as Erc and Le.
    if (n < Count) std::memset(static_cast<uint8_t*>(Dest) + n, 0, Count - n);
}

void TERCBasicObject::LoadFromStream(TMemoryStream& Stream) {
    uint8_t head[2];
    ReadStream(Stream, head, 2);
    Erc = head[0];
    Le = head[1];
}

void TERCBasicObject::SaveToStream(TMemoryStream& Stream) const {
    Stream.WriteByte(Erc);
    Stream.WriteByte(Le);
}

void TERCBasicObject::OutTime(uint8_t* Time, std::string_view Label) const { OutFormat15(Label, Time, ""); }

std::string TERCBasicObject::DotTimeText(const uint8_t* Time) {
    const TDataFormat15Rec t = TDataFormat15Class::Decode(Time);
    return Format("20%.2d.%.2d.%.2d %.2d:%.2d", t.Year, t.Month, t.Day, t.Hour, t.Minute);
}

void TERCBasicObject::OutPnLine(uint16_t PnWord) const { OutputFormat(0, "测量点号   = %d", PnWord & 0x0FFF); }

void TERCBasicObject::OutStartLine(uint16_t PnWord) const {
    std::string text;
    ErcStartStopText(PnWord, text);
    OutputParts(0, "起/止标志  = ", text);
}

void TERCBasicObject::OutBitRow(const std::string& Label, unsigned Bits, int Count) const {
    std::string numbers = Label;
    // Twelve blanks match the label width, so each value stands under its bit number as long as
    // the numbers have one digit. Bits 0x05 with Count 3 gives "0  1  2  " above "1  0  1  ".
    std::string values(12, ' ');
    for (int i = 0; i < Count; ++i) {
        numbers += Format("%d  ", i);
        values += Format("%d  ", (Bits >> i) & 1);
    }
    Output(numbers, 0);
    Output(values, 0);
}

void TERCBasicObject::OutTwoBitType(const std::string& Label, uint8_t Flags,
                                    const std::array<const char*, 4>& Texts) const {
    // An 8-bit value shifted by 6 is 0 to 3, so it always fits the four texts; 0x80 picks
    // Texts[2].
    const int kind = Flags >> 6;
    Output(Label + Format("= %d %s", kind, Texts[kind]), 0);
}

void TERCBasicObject::OutGroupHead(const std::string& Title, uint8_t* Time, uint16_t PnWord) {
    // The qualified name bypasses virtual dispatch. A plain Display() would run the descendant's
    // override, which calls this method again without end.
    TERCBasicObject::Display();
    OutputParts(0, "【", Title, "】");
    OutTime(Time);
    std::string text;
    ErcStartStopText(PnWord, text);
    OutputParts(0, "起/止标志 :", text);
    ErcPnText(PnWord, text);
    OutputParts(0, "测量点 :", text);
}

// ---- Group bases ----------------------------------------------------------------------------

namespace {

// The phases of bits 0 to 2 of the flag byte.
const char* const PhaseTexts[8] = {"", "A", "B", "A,B", "C", "A,C", "B,C", "A,B,C"};

}  // namespace

void TERC40Object_Grp::Display() {
    std::string text;
    GetTitle(text);
    OutGroupHead(text, Rec.MutablePtr("Time"), static_cast<uint16_t>(Rec.Uint("PnWord")));
    // The mask keeps the index within the eight texts whatever the upper bits hold; 0x05 has bits
    // 0 and 2 set and shows "A,C".
    Output(std::string("异常标志 :") + PhaseTexts[Rec.Uint("Phases") & 0x07], 0);
    OutField(*this, "发生时的Ua/Uab   =", Rec, "Ua", "");
    OutField(*this, "发生时的Ub   =", Rec, "Ub", "");
    OutField(*this, "发生时的Uc/Ucb  =", Rec, "Uc", "");
    OutField(*this, "发生时的Ia = ", Rec, "Ia", "");
    OutField(*this, "发生时的Ib = ", Rec, "Ib", "");
    OutField(*this, "发生时的Ic = ", Rec, "Ic", "");
    OutField(*this, "发生时电能表正向有功总电能示值 = ", Rec, "Energy", "");
    Output("", 0);
}

void TERC42Object_Grp::Display() {
    std::string text;
    GetTitle(text);
    OutGroupHead(text, Rec.MutablePtr("Time"), static_cast<uint16_t>(Rec.Uint("PnWord")));
    OutField(*this, "发生时电能表正向有功总电能示值 = ", Rec, "Energy", "");
    Output("", 0);
}

void TERC48Object_Grp::Display() {
    std::string text;
    GetTitle(text);
    OutGroupHead(text, Rec.MutablePtr("Time"), static_cast<uint16_t>(Rec.Uint("PnWord")));
    // The title is already printed, so text is reused for the caption the descendant gives.
    text = GetItemName();
    OutField(*this, text + " = ", Rec, "Value", "");
    Output("", 0);
}
