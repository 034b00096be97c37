/*
 * Prints event records 9 to 21 as lines of text, one Display per record layout, with ERC9 and
 * ERC10 sharing a single one. A record must be loaded first, since the fields come from Rec by
 * name, and those names have to match the layouts in the header. Each Display calls the base
 * Display, prints a caption and then its fields in order of the calls. Records with a Pn word
 * print time, point and start state through OutPointHead; the others print their times themselves.
 * Flag bytes are split by masks into separate lines.
 */
#include "PubDef/AFN0E/Erc9To21.h"

#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "PubDef/Frame/ItemOut.h"

// ---- ERC9, ERC10 ----------------------------------------------------------------------------

void TERCLoopObject::Display() {
    TERCBasicObject::Display();
    Output(Title(), 0);
    OutPointHead();
    // One byte holds both phases and type: 0x42 has bit 1 set, which gives the phase B line, and
    // 01 in bits 7-6, which is the type.
    const uint8_t flags = static_cast<uint8_t>(Rec.Uint("Flags"));
    OutBitRow("异常标志    ", flags);
    OutPhaseLines(flags, {"D0 A相异常", "D1 B相异常", "D2 C相异常"});
    OutTwoBitType("异常类型   ", flags, Types());
    OutVoltages();
    OutCurrents();
    OutputFormat(0, "发生时电能表正向有功总电能示值  = %6.4f", Rec.Value("Energy"));
}

const char* TERC9Object::Title() const { return "【ERC9：电流回路异常】"; }

const std::array<const char*, 4>& TERC9Object::Types() const {
    // Static because the caller gets a reference, which must stay valid after the return. The four
    // entries cover the four values two bits can take, so unused values need a text too.
    static const std::array<const char*, 4> types = {"备用", "短路", "开路", "反向"};
    return types;
}

const char* TERC10Object::Title() const { return "【ERC10：电压回路异常】"; }

const std::array<const char*, 4>& TERC10Object::Types() const {
    static const std::array<const char*, 4> types = {"备用", "断相", "失压", "备用"};
    return types;
}

// ---- ERC11 to ERC15 -------------------------------------------------------------------------

void TERC11Object::Display() {
    // The first label lacks its closing parenthesis.
    static const char* const Labels[6] = {"∠Ua/Uab （单位：度         = %3.1f", "∠Ub （单位：度）           = %3.1f",
                                          "∠Uc/Ucb （单位：度）       = %3.1f", "∠Ia （单位：度） = %3.1f",
                                          "∠Ib（单位：度）  = %3.1f",           "∠Ic（单位：度）  = %3.1f"};
    TERCBasicObject::Display();
    Output("【ERC11：相序异常】", 0);
    OutPointHead();
    // The labels are themselves the format strings, so each must keep exactly one floating-point
    // conversion. The index ties a label to its repetition of "Angle", hence table and layout must
    // keep the same order and count.
    for (size_t i = 0; i < 6; ++i) OutputFormat(0, Labels[i], Rec.Value("Angle", i));
    OutputFormat(0, "发生时电能表正向有功总电能示值  = %6.4f", Rec.Value("Energy"));
}

void TERC12Object::Display() {
    TERCBasicObject::Display();
    Output("【ERC12：电能表时间超差】", 0);
    OutPointHead();
}

void TERC13Object::Display() {
    static const char* const Faults[6] = {"D0 电能表编程次数或最大需量清零次数发生变化",
                                          "D1 电能表断相次数变化",
                                          "D2 电能表失压次数变化",
                                          "D3 电能表停电次数变化",
                                          "D4 电能表电池欠压",
                                          "D5 电能表失流次数变化"};
    TERCBasicObject::Display();
    Output("【ERC13：电表故障信息】", 0);
    OutPointHead();
    const uint8_t flags = static_cast<uint8_t>(Rec.Uint("Flags"));
    OutBitRow("异常标志    ", flags);
    // Several faults can be reported at once: 0x12 prints the D1 and D4 lines. Bits 6 and 7 have
    // no text, and testing them would index past the table.
    for (int bit = 0; bit < 6; ++bit)
        if (flags & (1 << bit)) Output(Faults[bit], 0);
}

void TERC14Object::Display() {
    TERCBasicObject::Display();
    Output("【ERC14：终端停/上电事件】", 0);
    const uint8_t attr = static_cast<uint8_t>(Rec.Uint("Attr"));
    OutputParts(0, "属性标志:", IntToStr(attr));
    // The two attribute bits are independent and each prints a line whether set or clear: 0x02
    // gives an abnormal but valid power-off.
    Output((attr & 0x01) ? "正常停电!" : "异常停电!", 0);
    Output((attr & 0x02) ? "有效停电!" : "无效停电!", 0);
    // This layout has no field "Time", so the field and its label are named explicitly here.
    OutTime("FailTime", "发生时间   = ");
    // The return time is tested for the no-data pattern before it is formatted, so a missing time
    // prints as invalid instead of as a date.
    if (Rec.IsEE("ReturnTime"))
        Output("上电时间   = 无效数据", 0);
    else
        OutputParts(0, "上电时间   = ", DotTimeText(Rec.Ptr("ReturnTime")));
}

void TERC15Object::Display() {
    TERCBasicObject::Display();
    Output("【ERC15：谐波越限告警】", 0);
    OutPointHead();
    const uint8_t flags = static_cast<uint8_t>(Rec.Uint("Flags"));
    // Bit 7 selects the quantity and bits 0 to 2 the phases, all joined on one line: 0x85 gives
    // the current caption followed by Iab/Ia and Icb/Ic. With no phase bit set the caption stands
    // alone.
    const bool current = flags & 0x80;
    static const char* const Currents[3] = {" Iab/Ia", " Ib", " Icb/Ic"};
    static const char* const Voltages[3] = {" Uab/Ua", " Ub", " Ucb/Uc"};
    std::string line = current ? "谐波电流越限:" : "谐波电压越限: ";
    for (int bit = 0; bit < 3; ++bit)
        if (flags & (1 << bit)) line += current ? Currents[bit] : Voltages[bit];
    Output(line, 0);
    Output("其它信息无法显示", 0);
}

// ---- ERC16 to ERC21 -------------------------------------------------------------------------

void TERC16Object::Display() {
    TERCBasicObject::Display();
    Output("【ERC16：直流模拟量越限记录】", 0);
    OutTime();
    const uint8_t point = static_cast<uint8_t>(Rec.Uint("Point"));
    const uint8_t limits = static_cast<uint8_t>(Rec.Uint("Limits"));
    // The mask removes the start flag from the point number: 0x83 is point 3 with the event
    // starting.
    OutputFormat(0, "直流模拟量点号   = %d", point & 0x3F);
    Output((point & 0x80) ? "起/止标志  = 发生" : "起/止标志  = 恢复", 0);
    // Upper and lower limit each have their own bit, so both lines are printed and both may show
    // an occurrence.
    Output((limits & 0x01) ? "越上限  = 发生" : "越上限  = 恢复", 0);
    Output((limits & 0x02) ? "越下限  = 发生" : "越下限  = 恢复", 0);
    OutField(*this, "越限时直流模拟量数据 = ", Rec, "Value", "");
}

void TERC17Object::Display() {
    TERCBasicObject::Display();
    Output("【ERC17：电压/电流不平衡度越限记录】", 0);
    OutPointHead();
    const uint8_t flags = static_cast<uint8_t>(Rec.Uint("Flags"));
    OutBitRow("异常标志    ", flags, 2);
    // The two bits are tested separately, as voltage and current may be out of balance together.
    // Both rates are printed below whatever the flags say.
    if (flags & 0x01) Output("D0 电压不平衡度越限", 0);
    if (flags & 0x02) Output("D1 电流不平衡度越限", 0);
    // The percent sign is part of the text, not of the format.
    Output(Format("发生时的电压不平衡度  = %3.1f", Rec.Value("UUnbalance")) + "（%）", 0);
    Output(Format("发生时的电流不平衡度  = %3.1f", Rec.Value("IUnbalance")) + "（%）", 0);
    OutVoltages();
    OutCurrents();
}

void TERC18Object::Display() {
    static const char* const Causes[3] = {"自锁原因: 过压", "自锁原因: 装置故障", "自锁原因: 执行回路故障"};
    TERCBasicObject::Display();
    Output("【ERC18：电容器投切自锁记录】", 0);
    OutPointHead();
    for (unsigned bit = 0; bit < 3; ++bit)
        if (Rec.Bit("Causes", bit)) Output(Causes[bit], 0);
    // Groups count from 1 and bits from 0, so group 9 is bit 8 and needs the second byte of the
    // field. A line is printed for unlocked groups as well; both texts take the same single
    // number.
    for (unsigned g = 1; g <= 9; ++g)
        OutputFormat(0, Rec.Bit("Groups", g - 1) ? "第%d组电容器组自锁" : "第%d组电容器组未自锁", g);
    OutField(*this, "越限发生时功率因数 = ", Rec, "PowerFactor", "");
    OutField(*this, "越限发生时无功功率 = ", Rec, "Reactive", "");
    OutField(*this, "越限发生时电压     = ", Rec, "Voltage", "");
}

void TERC19Object::Display() {
    static const char* const Labels[5] = {"购电量值   = ", "报警门限   = ", "跳闸门限   = ",
                                          "本次购电前剩余电能量（费）   = ", "本次购电后剩余电能量（费）   = "};
    TERCBasicObject::Display();
    Output("【ERC19：购电参数设置记录】", 0);
    OutTime();
    OutputFormat(0, "总加组号   = %d", Rec.Uint("Group") & 0x3F);
    // The order number is a 32-bit unsigned number.
    OutputFormat(0, "购电单号   = %d", static_cast<uint32_t>(Rec.Uint("OrderNo")));
    // Only the two exact byte values are accepted; anything else is shown as unknown rather than
    // taken for one of them.
    switch (Rec.Uint("Mode")) {
        case 0x55:
            Output("追加/刷新标志  = 追加", 0);
            break;
        case 0xAA:
            Output("追加/刷新标志  = 刷新", 0);
            break;
        default:
            Output("追加/刷新标志  = 未知", 0);
    }
    // The labels follow the order of the five amounts in the record, so reordering them would
    // caption the wrong amount.
    for (size_t i = 0; i < 5; ++i) OutField(*this, Labels[i], Rec, "Amount", "", i);
}

void TERC20Object::Display() {
    TERCBasicObject::Display();
    Output("【ERC20：消息认证错误记录】", 0);
    OutTime();
    const uint8_t* pw = Rec.Ptr("Password");
    std::string decimal, hex;
    // The same 16 bytes are written in two notations. Decimal puts a blank after all but the last
    // byte, hex puts one before each: bytes 1 and 171 at the start give "1 171 " and " 01 ab". The
    // bound must match the length of "Password" in the layout.
    for (int i = 0; i < 16; ++i) {
        decimal += Format(i < 15 ? "%d " : "%d", pw[i]);
        hex += Format(" %.2x", pw[i]);
    }
    OutputParts(0, "    错误密码        = ", decimal, "  [", hex, "]");
    const uint8_t msa = static_cast<uint8_t>(Rec.Uint("Msa"));
    OutputFormat(0, "    MSA             = %d  [%.2x]", msa, msa);
}

void TERC21Object::Display() {
    static const char* const Faults[5] = {"终端主板内存故障", "时钟故障", "主板通信故障", "485抄表故障", "显示板故障"};
    TERCBasicObject::Display();
    Output("【ERC21：终端故障记录】", 0);
    OutTime();
    const int code = Rec.Int("Code");
    // Codes start at 1 and the table at 0, so code 4 reads entry 3. The range test comes before
    // the lookup, which keeps 0 and codes above 5 from indexing outside the table.
    OutputFormat(0, "    终端故障编码    = %d  %s", code, code >= 1 && code <= 5 ? Faults[code - 1] : "未知故障");
}
