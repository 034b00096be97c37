/*
 * Formats event records of terminals, meters and collectors as captioned text lines, from values
 * already in Rec. Each Display prints the base lines and its title, then the fields of its own
 * record. OutField renders values that have a data format, while Uint gives plain numbers to be
 * masked, compared or shown in hex. A coded value is compared with the size of its text table
 * before it is used as an index. PointLine and AddressText give point numbers and addresses the
 * same form wherever they are used.
 */
#include "PubDef/AFN0E/Erc36To66.h"

#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/Frame/ItemOut.h"

namespace {

// "测量点号  = " and bits 0-11 of the Pn word.
std::string PointLine(uint16_t PnWord) { return "测量点号  = " + IntToStr(PnWord & 0x0FFF); }

// Six address bytes from the last to the first, two hex digits each.
std::string AddressText(uint64_t Address) { return Format("%.12x", Address); }

}  // namespace

void TERC36CORObject::Display() {
    TERCBasicObject::Display();
    Output("【ERC36：控制输出回路开关接入状态量变位记录】", 0);
    OutTime("Time", "发生时间:");
    // Both bytes are shown as two hex digits and, as the captions say, not split into single
    // inputs.
    OutputFormat(0, "状态变位(未解析): %.2x", Rec.Uint("Change"));
    OutputFormat(0, "变位后状态(未解析): %.2x", Rec.Uint("State"));
}

// Both records caption the energies as the terminal-box record does.
void TERCOpeningObject::Display() {
    // The order is that of the Energy entries: indexes 0-5 are the values before the opening, 6-11
    // the same six quantities after it.
    static const char* const Energies[12] = {
        "开端钮盒前正向有功总电能:",     "开端钮盒前反向有功总电能:",     "开端钮盒前第一象限无功总电能:",
        "开端钮盒前第二象限无功总电能:", "开端钮盒前第三象限无功总电能:", "开端钮盒前第四象限无功总电能:",
        "开端钮盒后正向有功总电能:",     "开端钮盒后反向有功总电能:",     "开端钮盒后第一象限无功总电能:",
        "开端钮盒后第二象限无功总电能:", "开端钮盒后第三象限无功总电能:", "开端钮盒后第四象限无功总电能:"};
    TERCBasicObject::Display();
    // Title() and OpeningsLabel() supply the texts that depend on the record; the rest of the
    // output is common to both.
    Output(Title(), 0);
    OutTime("Time", "发生时间:");
    Output(PointLine(PnWord()), 0);
    OutField(*this, OpeningsLabel(), Rec, "Openings", "");
    OutField(*this, "发生时刻:", Rec, "Start", "");
    OutField(*this, "结束时刻:", Rec, "End", "");
    for (size_t i = 0; i < 12; ++i) OutField(*this, Energies[i], Rec, "Energy", "", i);
}

void TERC39CORObject::Display() {
    TERCBasicObject::Display();
    Output("【ERC39：补抄失败事件记录】", 0);
    OutTime("Time", "发生时间:");
    // OutStartLine gets the whole Pn word, while PointLine keeps bits 0-11: 0x8005 prints point 5.
    OutStartLine(PnWord());
    Output(PointLine(PnWord()), 0);
    OutField(*this, "最近一次抄表成功时间:", Rec, "LastTime", "");
    OutField(*this, "最近一次抄表成功正向有功总电能示值:", Rec, "Active", "kWh");
    OutField(*this, "最近一次抄表成功正向无功总电能示值:", Rec, "Reactive", "kvarh");
}

void TERC40CORObject::Display() {
    static const char* const Devices[3] = {"设备类型  = 终端外接传感器", "设备类型  = 采集器", "设备类型  = 电能表"};
    static const char* const Anomalies[3] = {"磁场异常类型  = 高频磁场异常", "磁场异常类型  = 工频磁场异常",
                                             "磁场异常类型  = 强磁场异常"};
    TERCBasicObject::Display();
    Output("【ERC40：磁场异常事件记录】", 0);
    OutTime("Time", "发生时间:");
    OutStartLine(PnWord());
    Output(PointLine(PnWord()), 0);
    const uint64_t device = Rec.Uint("Device");
    // The value comes from the data, so it is checked before indexing; 3 and above show as
    // reserved.
    Output(device < 3 ? Devices[device] : "设备类型  = 保留", 0);
    // The address keeps its leading zeros: 0x1234 prints as 000000001234.
    OutputParts(0, "设备地址  = ", AddressText(Rec.Uint("Address")));
    const uint64_t anomaly = Rec.Uint("Anomaly");
    Output(anomaly < 3 ? Anomalies[anomaly] : "磁场异常类型  = 其它", 0);
}

void TERC41CORObject::Display() {
    TERCBasicObject::Display();
    Output("【ERC41：对时事件记录】", 0);
    // This record prints no occurrence time of its own, only the clock's time before and after the
    // setting.
    Output(PointLine(static_cast<uint16_t>(Rec.Uint("PnWord"))), 0);
    OutField(*this, "对时前时间:", Rec, "Before", "");
    OutField(*this, "对时后时间:", Rec, "After", "");
}

void TERC45Object::Display() {
    TERCBasicObject::Display();
    Output("【ERC45:终端电池失效】", 0);
    OutTime();
}

// The title shows this record as ERC51, whatever number the class name carries.
void TERC42ZRObject::Display() {
    TERCBasicObject::Display();
    Output("【ERC51：电能表停上电事件记录(Kelmora)】", 0);
    OutputParts(0, "电能表地址为 : ", std::string(" "), AddressText(Rec.Uint("Address")));
    OutputFormat(0, "开合事件累计发生次数为 : %d ", Rec.Uint("Count"));
    OutField(*this, "停电发生时间为: ", Rec, "FailTime", "");
    OutField(*this, "上电时间为: ", Rec, "ReturnTime", "");
}

// Shown as ERC52, again unlike the class name. The four times are two pairs, start and end of the
// first opening and then of the latest, in the order of Labels.
void TERC38ZRObject::Display() {
    static const char* const Labels[4] = {
        "第一次开合发生时间为: ", "第一次开合结束时间为: ", "最近一次开合发生时间为: ", "最近一次开合结束时间为: "};
    TERCBasicObject::Display();
    Output("【ERC52：采集器门节点开闭事件记录(Kelmora)】", 0);
    OutputParts(0, "采集器地址为 : ", std::string(" "), AddressText(Rec.Uint("Address")));
    OutputParts(0, "开合事件累计发生次数为 : ", Rec.Text("Count"));
    for (size_t i = 0; i < 4; ++i) OutField(*this, Labels[i], Rec, "Opening", "", i);
}

void TERC60Object::Display() {
    TERCBasicObject::Display();
    Output("【ERC60：通信测试请求事件】", 0);
    OutTime();
    OutHex4("附加信息   =", Rec.Ptr("Info"), "");
    Output("", 0);
}

void TERC65Object::Display() {
    static const char* const Phases[3] = {"A", "B", "C"};
    TERCBasicObject::Display();
    Output("【ERC65:失压事件】", 0);
    OutTime();
    // Bit 7 picks the word for all six lines: 0x80 captions the voltages and currents as those at
    // occurrence, a clear bit as those at recovery.
    const std::string prefix = (Rec.Uint("Flags") & 0x80) ? "发生" : "恢复";
    for (size_t i = 0; i < 3; ++i) OutField(*this, prefix + "时" + Phases[i] + "相电压:", Rec, "U", "", i);
    for (size_t i = 0; i < 3; ++i) OutField(*this, prefix + "时" + Phases[i] + "相电流:", Rec, "I", "", i);
}

void TERC66Object::Display() {
    static const char* const States[6] = {"正常", "非法开启", "正常开启", "低电压", "门开启超时", "脉冲信号输出线断开"};
    TERCBasicObject::Display();
    Output("【ERC66:电子门锁报警事件】", 0);
    OutTime();
    const uint64_t state = Rec.Uint("State");
    // A state of 6 or more gets no line at all, unlike the unknown codes of ERC40, which have a
    // fallback text.
    if (state < 6) Output(States[state], 0);
}
