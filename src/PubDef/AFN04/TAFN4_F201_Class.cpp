/*
 * Turns the terminal's own parameter records into labelled lines of text and supplies default
 * values for some of them. Both jobs work on the unit's Rec, whose fields are reached by the names
 * that the header's layouts declare. Each Display first asks BeginDisplay or ReportShortData
 * whether to go on, and the two answer in opposite senses: false from the first or true from the
 * second ends it. Where a byte holds BCD, IntToHex prints it, since its hex digits are then the
 * decimal ones.
 */
#include "PubDef/AFN04/TAFN4_F201_Class.h"

#include "PubDef/AFN04/PubA4Texts.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "PubDef/Frame/ItemOut.h"

// ---- F201 ---------------------------------------------------------------------------------

int TAFN4_F201_Class::GetFn() const { return Globals().CurFn == 89 ? 89 : 201; }

// ---- F202-F206 ----------------------------------------------------------------------------

void TAFN4_F202_Class::Clear() {
    // Minutes are BCD, but these defaults are below 10, so the plain constants are already valid;
    // 15 minutes would have to be written 0x15. The last pair, for a stopped, runaway or
    // inaccurate meter, gets 5 minutes and the others 2. The eight writes cover the whole layout.
    static constexpr uint8_t Defaults[8] = {2, 2, 2, 2, 2, 2, 5, 5};
    for (size_t i = 0; i < 8; ++i) Rec.SetUint("Minutes", Defaults[i], i);
}

void TAFN4_F202_Class::Display(int) {
    if (!BeginDisplay()) return;
    static const char* const Labels[8] = {
        "判断电流回路异常、电压回路异常、相序异常发生时间:",
        "判断电流回路异常、电压回路异常、相序异常恢复时间:",
        "判断谐波越限、直流模拟量越限、电流电压不平衡、有功总电能量差动越限发生时间:",
        "判断谐波越限、直流模拟量越限、电流电压不平衡、有功总电能量差动越限恢复时间:",
        "判断电压越限、电流越限、视在功率越限发生时间:",
        "判断电压越限、电流越限、视在功率越限恢复时间:",
        "判断电能表停走、电能表飞走、电能量超差发生时间:",
        "判断电能表停走、电能表飞走、电能量超差恢复时间:",
    };
    // The BCD digits are shown as they stand: 0x15 comes out as 15 minutes, where a decimal
    // conversion would give 21.
    for (size_t i = 0; i < 8; ++i) Output(Labels[i] + IntToHex(Rec.Uint("Minutes", i), 2) + "分", 0);
}

void TAFN4_F203_Class::Display(int) {
    if (!BeginDisplay()) return;
    Output(Format2HandlingLine(Rec.Uint("Format2")), 0);
    Output(OfficialReleaseLine(Rec.Uint("Release")), 0);
    OutField(*this, "系统来电时间或来电计数器满刷新的新时间= ", Rec, "PowerOnTime", "");
}

void TAFN4_F203G_Class::Display(int) {
    if (ReportShortData()) return;
    OutputParts(0, "端口配置属性:", IntToHex(Rec.Uint("PortUse"), 2), "(0:抄表 1:通讯（包括级联） 2:本地调试 其他：备有)");
}

void TAFN4_F204_Class::Display(int) {
    if (!BeginDisplay()) return;
    static const char* const Parities[] = {"0-无校验", "1-奇校验", "2-偶校验"};
    static const char* const StopBits[] = {"0-1位", "1-1.5位", "2-2位"};
    static const char* const Valid[] = {"否", "是"};
    OutputParts(0, "测量点号码：", Rec.Text("Point"));
    OutputParts(0, "通信数据位：", Rec.Text("DataBits"), "位");
    OutputParts(0, "通信校验方式：", PickText(Rec.Uint("Parity"), Parities));
    OutputParts(0, "通信停止位：", PickText(Rec.Uint("StopBits"), StopBits));
    OutputParts(0, "电能表通讯用户名：", Rec.Text("UserName"));
    OutputParts(0, "电能表通讯密码：", Rec.Text("Password"));
    OutputParts(0, "月结算日电能表结算日：", Rec.Text("SettleDay"));
    OutputParts(0, "有效标志：", PickText(Rec.Uint("Valid"), Valid));
}

void TAFN4_F204G_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutputParts(0, "电表总数 ： ", Rec.Text("Count"));
    Output("序号 测量点号 通信数据位 通信校验方式 通信停止位 通信用户名 通信密码 月结算日", 0);
    static constexpr const char* Gap = "    ";
    // The order must follow the heading line above, as nothing else ties a column to its title. No
    // is absent because it starts the row without a gap.
    static constexpr decltype(Rec)::TName Columns[] = {"Point",    "DataBits", "Parity",   "StopBits",
                                                       "UserName", "Password", "SettleDay"};
    // The bound is what Rec reports as loaded for No, not the Count printed above.
    for (size_t i = 0; i < Rec.Loaded("No"); ++i) {
        std::string row = Rec.Text("No", i);
        for (const auto field : Columns) row += Gap + Rec.Text(field, i);
        Output(row, 0);
    }
}

void TAFN4_F205_Class::Display(int) {
    if (ReportShortData()) return;
    OutField(*this, "总底度  =", Rec, "Reading", "", 0);
    for (size_t i = 1; i < 15; ++i) OutField(*this, Format("第%d费率  =", static_cast<int>(i)), Rec, "Reading", "", i);
}

void TAFN4_F206_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutputParts(0, "电压突变系数为:", FloatToStr(Rec.Value("Coefficient")));
}

// ---- F208 ---------------------------------------------------------------------------------

void TAFN4_F208_Class::Display(int) {
    if (!BeginDisplay()) return;
    std::string channel;
    // The codes have gaps, so a table indexed by them would not fit. An unlisted code such as 2
    // leaves the string empty, and the label is printed with nothing after it.
    switch (Rec.Uint("Channel")) {
        case 0x00: channel = "0-SMS"; break;
        case 0x01: channel = "1-Gprs/Cdma"; break;
        case 0x04: channel = "4-Ethernet"; break;
        case 0x09: channel = "9-级联"; break;
        case 0xFF: channel = "FF-无效"; break;
        default: break;
    }
    // The position is the wire code, so 2 means 9600 here. The port bytes of F208G give that speed
    // code 5 and F216 gives it code 6, so the tables are not interchangeable.
    static const char* const Bauds[] = {"1200", "2400", "9600", "115200"};
    static const char* const Rs232[] = {"0-通讯(376.1)", "1-调试"};
    static const char* const Port485D[] = {"0-主动抄表", "1-被抄(376.1)", "2-被抄(07)"};
    static const char* const TimeTag[] = {"0-不加", "1-加"};
    OutputParts(0, "主站首选信道类型:", channel);
    OutputParts(0, "本地串口通讯波特率:", PickText(Rec.Uint("Baud"), Bauds));
    OutputParts(0, "Rs232功能:", PickText(Rec.Uint("Rs232"), Rs232));
    OutputParts(0, "485-D功能:", PickText(Rec.Uint("Port485D"), Port485D));
    OutputParts(0, "掉电后关机的延时时间(分钟):", Rec.Text("ShutDownDelay"));
    OutputParts(0, "上行报文是否附加时标:", PickText(Rec.Uint("TimeTag"), TimeTag));
}

void TAFN4_F208G_Class::Clear() {
    // One entry per byte of the layout, in its order. The port default 75 is 0x4B: baud code 2
    // (1200), one stop bit, even parity, 8 data bits. The other port default, 163, is 0xA3: baud
    // code 5 (9600), one stop bit, no parity, 8 data bits.
    static constexpr uint8_t Defaults[15] = {100, 100, 54, 1, 0, 1, 0, 0, 75, 75, 163, 163, 163, 5, 0};
    // Loading a fresh record and assigning it replaces Rec as a whole, so nothing of its former
    // contents stays behind.
    TRecord<Afn4F208GLayout> rec;
    rec.Load(Defaults, sizeof Defaults);
    Rec = rec;
}

void TAFN4_F208G_Class::Display(int) {
    if (ReportShortData()) return;
    const auto hex = [this](decltype(Rec)::TName Field, int Digits) { return IntToHex(Rec.Uint(Field), Digits); };
    OutputParts(0, "终端本地IP:", A4DottedIp(Rec.Ptr("Ip")));
    OutputParts(0, "TCP/UDP模式选择(0：TCP、1：UDP):", hex("TcpUdp", 1));
    OutputParts(0, "主站首选信道类型:", hex("Channel", 1));
    Output("(FF：无效；00：SMS；01：Gprs/Cdma；02：远红外03：DTMF；04：Ethernet；05：近红外；06：RS232；07：CSD； "
           "08：Radio;  09：级联485，0a：UnicodeSMS)",
           0);
    OutputParts(0, "上行报文是否附加密报头(1：附加、0：不附加):", hex("EncryptedHeader", 1));
    OutputParts(0, "参数锁定(1：锁定，0：开锁):", hex("ParamLock", 1));
    OutputParts(0, "远红外端口设置:", hex("FarInfrared", 2));
    Output("(端口设置 D0～D1：0~3依次表示数据位为5~8位  D2：0为偶校验，1为奇校验  D3：0为无校验，1为有校验 "
           "D4：0为1位停止位，1为2位停止位 D5~D7：0~7依次表示300，600，1200，2400，4800，9600，19200，38400)",
           0);
    OutputParts(0, "近红外端口设置:", hex("NearInfrared", 2));
    OutputParts(0, "本地串口设置:", hex("LocalSerial", 2));
    OutputParts(0, "无线模块串口参数:", hex("WirelessSerial", 2));
    OutputParts(0, "485级联端口设置:", hex("Cascade485", 2));
    OutputParts(0, "掉电后关机的延时时间:", hex("ShutDownDelay", 2));
    OutputParts(0, "上行报文是否附加时标(0-不加，1-加):", hex("TimeTag", 2));
}

// ---- F209-F216 ----------------------------------------------------------------------------

void TAFN4_F209_Class::Display(int) {
    if (!BeginDisplay()) return;
    // The index is twice the phase, plus 0 for short or 1 for open circuit: entry 3 is phase B,
    // open.
    static const char* const Labels[6] = {"A相CT短路参考值:", "A相CT开路参考值:", "B相CT短路参考值:",
                                          "B相CT开路参考值:", "C相CT短路参考值:", "C相CT开路参考值:"};
    for (size_t i = 0; i < 6; ++i) Output(Labels[i] + IntToHex(Rec.Uint("CtReference", i), 2), 0);
}

void TAFN4_F210_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutputParts(0, "脉冲/状态量切换标志位(置\"1\"：脉冲量输入，置\"0\"：状态量输入):", IntToHex(Rec.Uint("PulseFlags"), 2));
}

void TAFN4_F211_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutField(*this, "月电量控轮次电量:   = ", Rec, "TurnEnergy", "");
}

void TAFN4_F212_Class::Clear() {
    // The base Clear comes first because Spare gets no value here; called after the two
    // assignments it could undo them.
    TAFN4_Layout_Class::Clear();
    Rec.SetUint("TripInterval", 1);
    Rec.SetUint("Closing", 2);
}

void TAFN4_F212_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutputParts(0, "补跳间隔周期:", IntToHex(Rec.Uint("TripInterval"), 2));
    OutputParts(0, "合闸持续时间:", IntToHex(Rec.Uint("Closing"), 2));
}

// AlarmTime is the whole layout, so no other byte is left for the base Clear to handle.
void TAFN4_F213_Class::Clear() { Rec.SetUint("AlarmTime", 1); }

void TAFN4_F213_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutputParts(0, "电控告警时间:", IntToHex(Rec.Uint("AlarmTime"), 2));
}

void TAFN4_F214_Class::Clear() {
    Rec.SetUint("OverloadTime", 5);
    Rec.SetUint("RecoveryTime", 5);
}

void TAFN4_F214_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutputParts(0, "超过定值告警跳闸的过负荷持续时间:", IntToHex(Rec.Uint("OverloadTime"), 2));
    OutputParts(0, "超过定值告警跳闸恢复的负荷恢复持续时间:", IntToHex(Rec.Uint("RecoveryTime"), 2));
}

void TAFN4_F215_Class::Clear() {
    // The rated current is a formatted two-byte field, so its default is given as bytes in record
    // order. The other three are single BCD bytes: 0x70 is displayed as 70 and 0x85 as 85.
    static constexpr uint8_t Current[2] = {0x00, 0x05};
    Rec.SetBytes("RatedCurrent", Current, 2);
    Rec.SetUint("StartVoltage", 0x70);
    Rec.SetUint("RecoveryVoltage", 0x85);
    Rec.SetUint("StartCurrent", 0x10);
}

void TAFN4_F215_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutField(*this, "额定电流（二次侧）  =", Rec, "RatedCurrent", "");
    OutputParts(0, "启动电压:", IntToHex(Rec.Uint("StartVoltage"), 2));
    OutputParts(0, "恢复电压:", IntToHex(Rec.Uint("RecoveryVoltage"), 2));
    OutputParts(0, "启动电流:", IntToHex(Rec.Uint("StartCurrent"), 2));
}

void TAFN4_F215G_Class::Clear() {
    Rec.SetUint("RatedCurrent", 5);
    Rec.SetUint("StartVoltage", 112);
    Rec.SetUint("RecoveryVoltage", 133);
    Rec.SetUint("StartCurrent", 16);
}

void TAFN4_F215G_Class::Display(int) {
    if (ReportShortData()) return;
    OutField(*this, "额定电流（二次侧）  =", Rec, "RatedCurrent", "");
    OutputParts(0, "启动电压:", Rec.Text("StartVoltage"), "%");
    OutputParts(0, "恢复电压:", Rec.Text("RecoveryVoltage"), "%");
    OutputParts(0, "启动电流:", Rec.Text("StartCurrent"), "%");
}

void TAFN4_F216_Class::Clear() {
    // The defaults are the slave role, one 10-second step between polls, and baud code 6, which is
    // 9600 in this unit's table because 7200 takes code 5.
    Rec.SetUint("Role", 0);
    Rec.SetUint("PollPeriod", 1);
    Rec.SetUint("Baud", 6);
    for (size_t i = 0; i < 8; ++i) Rec.SetUint("Slave", 0xFFFFFFFF, i);
}

void TAFN4_F216_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutputParts(0, "级联配置（0：级联从，1：级联主）:", IntToHex(Rec.Uint("Role"), 1));
    OutputParts(0, "级联主查询级联从周期(10秒):", IntToHex(Rec.Uint("PollPeriod"), 1));
    OutputParts(0, "级联端口通讯波特率(0~7依次表示300、600、1200、2400、4800、7200、9600、19200):", IntToHex(Rec.Uint("Baud"), 1));
    for (size_t i = 0; i < 8; ++i) Output(Format("级联从终端地址%d:", static_cast<int>(i + 1)) + Rec.Text("Slave", i), 0);
}

// ---- F111, F112 ---------------------------------------------------------------------------

namespace {

// The lines of one self-maintenance task; no flag line for a flag other than 0 and 1.
template <class TUnit>
void OutputTask(const TUnit& Unit, size_t I) {
    // Both F111 units can use this template because their layouts share the names Port, TaskFlag,
    // Start and Hours; a field renamed in one must be renamed in the other.
    static const char* const Flags[] = {"集中器自维护定时任务标志：禁止", "集中器自维护定时任务标志：启动"};
    Unit.OutputParts(0, "终端通信端口号:", Unit.Rec.Text("Port", I));
    // The comparison is also the bounds check of the two-entry table, which a flag of 2 would
    // overrun.
    if (Unit.Rec.Uint("TaskFlag", I) < 2) Unit.Output(Flags[Unit.Rec.Uint("TaskFlag", I)], 0);
    OutField(Unit, "集中器自维护起始时间：", Unit.Rec, "Start", "", I);
    Unit.OutputParts(0, "集中器自维护允许执行时间;", Unit.Rec.Text("Hours", I), "时");
}

// The bytes from last to first as hex.
std::string ReversedHex(const uint8_t* Data, size_t Count) {
    std::string text;
    // The test comes before the decrement, so the body sees Count - 1 down to 0 without the
    // unsigned index wrapping, and a Count of 0 gives an empty string. Bytes 56 34 12 come out as
    // 123456.
    for (size_t i = Count; i-- > 0;) text += IntToHex(Data[i], 2);
    return text;
}

}  // namespace

void TAFN4_F111_Class::Display(int) {
    if (ReportShortData()) return;
    for (size_t i = 0; i < 31; ++i) OutputTask(*this, i);
}

void TAFN4_F111Set_Class::Display(int) {
    if (ReportShortData()) return;
    OutputTask(*this, 0);
}

void TAFN4_F112_Class::Display(int) {
    if (ReportShortData()) return;
    OutputParts(0, "本次采集器与电能表参数对应关系数量 ： ", Rec.Text("Count"));
    for (size_t i = 0; i < Rec.Loaded("No"); ++i) {
        OutputParts(0, "电能表序号：", Rec.Text("No", i));
        // The address and the asset number are turned round for reading, last byte first. The 6 is
        // the length of both Raw fields and must change with them.
        OutputParts(0, "电能表地址:", ReversedHex(Rec.Ptr("Address", i), 6));
        OutputParts(0, "所属采集器资产号:", ReversedHex(Rec.Ptr("Asset", i), 6));
        OutputParts(0, "变更状态：", Rec.Text("State", i));
    }
}

// ---- F218 ---------------------------------------------------------------------------------

void TAFN4_F218_Class::Display(int) {
    if (ReportShortData()) return;
    // The codes run opposite to those of F208, where 0 is communication and 1 debugging.
    static const char* const Rs232[] = {"0-调试", "1-通讯"};
    OutputParts(0, "密码长度:", Rec.Text("PasswordLength"), "字节");
    Output(Format2HandlingLine(Rec.Uint("Format2")), 0);
    OutputParts(0, "终端启动后Rs232默认功能：", PickText(Rec.Uint("Rs232Default"), Rs232));
    Output(OfficialReleaseLine(Rec.Uint("Release")), 0);
    // Each name field is 21 bytes wide but only 20 are handed over, so its last byte is never
    // displayed.
    OutputParts(0, "厂家名称:", NonZeroBytesToStr(Rec.Ptr("Manufacturer"), 20));
    OutputParts(0, "产品名称:", NonZeroBytesToStr(Rec.Ptr("Product"), 20));
}
