/*
 * Prints eight kinds of event record as Chinese text lines, from field values that Rec already
 * holds. Every Display runs the base class's Display first, then writes its title and the fields
 * it takes from Rec by name, so a field renamed in a layout must be renamed here too. The records
 * are only read. Flag bytes are tested bit by bit, so one byte can give several lines or none.
 * Powers, energies and the parameter list go through free functions that get the output object as
 * an argument.
 */
#include "PubDef/AFN0E/Erc1To8.h"

#include "PubDef/Catalog/PubArgConst.h"
#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/Format.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "PubDef/Frame/PubFrmDef.h"

namespace {

// An A.2 power with its mantissa and multiplier; Fmt takes the three in that order.
void OutPower(const TDebugOuputObject& Out, const char* Fmt, const uint8_t* P) {
    const TDataFormat02Rec r = TDataFormat02Class::Decode(P);
    Out.OutputFormat(0, Fmt, r.Value, r.Mantissa, r.Multiplier);
}

// An A.3 energy with its unit flag and unit text.
void OutEnergy(const TDebugOuputObject& Out, const char* Fmt, const uint8_t* P) {
    const TDataFormat03Rec r = TDataFormat03Class::Decode(P);
    Out.OutputFormat(0, Fmt, r.Value, r.UnitFlag, TDataFormat03Class::UnitText(r.UnitFlag));
}

// The name of a parameter Fn; empty for one the catalogue lacks.
std::string ArgumentName(int Fn) {
    // A catalogue that is not set counts as a failed search (-1), so the caller still prints its
    // line, with the name left blank.
    const int i = ArgConstList ? ArgConstList->IndexOfFn(Fn) : -1;
    return i >= 0 ? ArgConstList->Objects(i).Name : std::string();
}

}  // namespace

void TERC1Object::Display() {
    TERCBasicObject::Display();
    Output("【ERC1:数据初始化和版本变更记录】", 0);
    if (Rec.Bit("Flags", 0)) {
        Output("数据初始化和版本变更记录", 0);
        OutTime();
    }
    // The two flags are independent: 0x03 prints both blocks, 0x02 only the version block, and
    // 0x00 nothing after the title.
    if (!Rec.Bit("Flags", 1)) return;
    Output("终端版本变更", 0);
    OutputParts(0, "    版本变更时间        = ", DotTimeText(Rec.Ptr("Time")));
    OutputParts(0, "    变更前软件版本号    = ", Rec.Text("OldVersion"));
    OutputParts(0, "    变更后软件版本号    = ", Rec.Text("NewVersion"));
}

void TERC2Object::Display() {
    TERCBasicObject::Display();
    Output("【ERC2:参数丢失记录】", 0);
    if (Rec.Bit("Flags", 0)) {
        Output("终端参数丢失", 0);
        OutTime();
    }
    // Both losses share the record's single time. This block prints it under its own label instead
    // of calling OutTime, so with both bits set the time appears twice.
    if (Rec.Bit("Flags", 1)) {
        Output("测量点参数丢失", 0);
        OutputParts(0, "    发生时间        = ", DotTimeText(Rec.Ptr("Time")));
    }
}

// The Fn of an identifier counts modulo 256 (F801 shows as F33).
void OutParamChangeItems(const TDebugOuputObject& Out, const TRecord<Erc3Layout>& Rec) {
    // The limit is the number of items loaded, which the layout derives from Le: Le = 14 leaves 8
    // bytes after the six fixed ones, so two items of 4 bytes.
    for (size_t i = 0; i < Rec.Loaded("Item"); ++i) {
        const uint8_t* item = Rec.Ptr("Item", i);
        // The reduced Fn serves both the printed number and the name lookup, so the two agree on
        // one line.
        const int fn = FnOfDADT(item) % 256;
        Out.OutputFormat(0, "%.2d   FN=%2d  PN=%2d  %s", static_cast<int>(i + 1), fn, PnOfDADT(item), ArgumentName(fn));
    }
}

void TERC3Object::Display() {
    TERCBasicObject::Display();
    Output("【ERC3:参数变更记录】", 0);
    OutTime();
    OutParamChangeItems(*this, Rec);
}

void TERC4Object::Display() {
    TERCBasicObject::Display();
    Output("【ERC4：状态量变位记录:】", 0);
    OutTime();
    OutBitRow("状态变位    ", static_cast<unsigned>(Rec.Uint("Changed")));
    OutBitRow("变位后状态  ", static_cast<unsigned>(Rec.Uint("State")));
}

void TERC5Object::Display() {
    TERCBasicObject::Display();
    Output("【 ERC5：遥控跳闸记录:】", 0);
    OutTime();
    OutBitRow("跳闸轮次    ", static_cast<unsigned>(Rec.Uint("Turns")));
    OutPower(*this, "跳闸时功率（总加功率）       = %f(KW) (数值=%d 系数=%f)", Rec.Ptr("PowerAtTrip"));
    OutPower(*this, "跳闸后2分钟的功率（总加功率）= %f(KW) (数值=%d 系数=%f)", Rec.Ptr("PowerAfter"));
}

void TERC6Object::Display() {
    static const char* const Kinds[4] = {"  时段控", "  厂休控", "  营业报停控", "  当前功率下浮控"};
    TERCBasicObject::Display();
    Output("【ERC6：功控跳闸记录】", 0);
    OutTime();
    // Bits 0-5 hold the group number; the mask drops the two upper bits, so 0x45 shows as 5.
    OutputFormat(0, "总加组号   = %d", Rec.Int("Group") & 0x3F);
    OutBitRow("跳闸轮次    ", static_cast<unsigned>(Rec.Uint("Turns")));
    // Kinds can be combined, so they are gathered on one line: 0x05 gives the texts of bits 0 and
    // 2. With no bit set the label stands alone.
    std::string kind = "功控类别   = ";
    for (int bit = 0; bit < 4; ++bit)
        if (Rec.Bit("Kind", bit)) kind += Kinds[bit];
    Output(kind, 0);
    OutPower(*this, "跳闸时功率（总加功率）       = %f(KW) (数值=%d 系数=%f)", Rec.Ptr("PowerAtTrip"));
    OutPower(*this, "跳闸后2分钟的功率（总加功率）= %f(KW) (数值=%d 系数=%f)", Rec.Ptr("PowerAfter"));
    OutPower(*this, "跳闸时功率定值               = %f(KW) (数值=%d 系数=%f)", Rec.Ptr("Setting"));
}

void TERC7Object::Display() {
    TERCBasicObject::Display();
    Output("【ERC7：电控跳闸记录】", 0);
    OutTime();
    OutputFormat(0, "总加组号   = %d", Rec.Int("Group") & 0x3F);
    OutBitRow("跳闸轮次    ", static_cast<unsigned>(Rec.Uint("Turns")));
    std::string kind = "电控类别   = ";
    if (Rec.Bit("Kind", 0)) kind += "  月电控";
    if (Rec.Bit("Kind", 1)) kind += "  购电控";
    Output(kind, 0);
    OutEnergy(*this, "跳闸时电能量（总加电能量） = %d (Unit=%d %s)", Rec.Ptr("Energy"));
    OutEnergy(*this, "跳闸时电能量定值           = %d (Unit=%d %s)", Rec.Ptr("Setting"));
}

void TERC8Object::Display() {
    // The index in the table is the bit number in Changes, so the order must not change.
    static const char* const Changes[6] = {"D0 电能表费率时段变化",     "D1 电能表编程时间更改",
                                           "D2 电能表抄表日更改",       "D3 电能表脉冲常数更改",
                                           "D4 电能表的互感器倍率更改", "D5 电能表最大需量清零"};
    TERCBasicObject::Display();
    Output("【ERC8：电能表参数变更】", 0);
    OutTime();
    OutPnLine(static_cast<uint16_t>(Rec.Uint("PnWord")));
    for (int bit = 0; bit < 6; ++bit)
        if (Rec.Bit("Changes", bit)) Output(Changes[bit], 0);
    // Bits 6 and 7 share one line, printed once even when both are set.
    if (Rec.Uint("Changes") & 0xC0) Output("D6~D7 备用", 0);
}
