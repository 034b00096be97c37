/*
 * Turns the internal event records F130 to F136 into text lines. Each Display prints the common
 * event header through TERCBasicObject first, then its own title, the time and the fields of Rec,
 * read by the names its layout gives them. Codes are turned into text by tables or comparisons,
 * and a code outside the known range prints no line of its own, except in the program restore
 * record, which keeps the label.
 */
#include "PubDef/AFN0E/Erc130To136.h"

#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "PubDef/Frame/ItemOut.h"

namespace {

// Four octets in decimal joined by ".".
std::string IpText(const uint8_t* P) { return Format("%d.%d.%d.%d", P[0], P[1], P[2], P[3]); }

}  // namespace

void TERC130Object::Display() {
    // Indexed directly by the cause byte. Entry 6 is a notice that the cause should be 0 to 5, so
    // a cause of 6 prints that notice and 7 or more prints nothing.
    static const char* const Causes[7] = {"掉线类型为：关机或复位",  "掉线类型为：参数更改", "掉线类型为：PPP链路断线",
                                          "掉线类型为：TCP链路断线", "掉线类型为：心跳超时", "掉线类型为：流量超定值",
                                          "掉线类型为0-5,请确认"};
    TERCBasicObject::Display();
    Output("【INNERERC1：网络上线掉线记录】", 0);
    OutTime("Time", "发生时间  ：");
    const uint64_t event = Rec.Uint("Event");
    if (event == 0) Output("事件标志为：上线", 0);
    if (event == 1) Output("事件标志为：掉线", 0);
    // The cause is shown whatever the event flag says, so an online event with cause 0 also prints
    // the first offline text.
    const uint64_t cause = Rec.Uint("Cause");
    if (cause < 7) Output(Causes[cause], 0);
    const uint64_t channel = Rec.Uint("Channel");
    if (channel == 1) Output("信道类型为：GPRS", 0);
    if (channel == 4) Output("信道类型为：以太网", 0);
    OutputParts(0, "本地IP地址：", IpText(Rec.Ptr("LocalIp")));
    OutputParts(0, "远程IP地址：", IpText(Rec.Ptr("RemoteIp")));
    OutputParts(0, "远程端口  ：", Rec.Text("RemotePort"));
}

void TERC131Object::Display() {
    static const char* const Kinds[11] = {
        "故障类型为：未检测到通讯模块",  "故障类型为：AT指令初始化失败", "故障类型为：SIM卡检测失败",
        "故障类型为：CSQ检测失败",       "故障类型为：GPRS网络检测失败", "故障类型为：APN设置失败",
        "故障类型为：GPRS网络ATTCH失败", "故障类型为：AT99拨号失败",     "故障类型为：PPP认证失败",
        "故障类型为：TCP连接失败",       "故障类型为：登陆报文无应答"};
    TERCBasicObject::Display();
    Output("【INNERERC1:网络故障记录】", 0);
    OutTime();
    const uint64_t fault = Rec.Uint("Fault");
    if (fault == 0) Output("故障标志为：恢复", 0);
    if (fault == 1) Output("故障标志为：发生", 0);
    const uint64_t kind = Rec.Uint("Kind");
    // The bound must match the size of Kinds, since the byte from the record is the index.
    if (kind < 11) Output(Kinds[kind], 0);
    OutputParts(0, "信号强度为：", Rec.Text("Signal"));
    OutputParts(0, "本地IP地址为：", IpText(Rec.Ptr("LocalIp")));
    OutputParts(0, "远程IP地址为：", IpText(Rec.Ptr("RemoteIp")));
    OutputParts(0, "远程端口为：", Rec.Text("RemotePort"));
}

void TERC132Object::Display() {
    TERCBasicObject::Display();
    Output("【INNERERC1:时钟异常记录】", 0);
    OutTime();
    // The two flags are tested independently: both lines appear when both bits are set, none when
    // neither is.
    if (Rec.Bit("Flags", 0)) Output("异常类型为对时事件", 0);
    if (Rec.Bit("Flags", 1)) Output("异常类型为时间突变事件", 0);
    OutField(*this, "异常前时间   =", Rec, "Before", "");
    OutField(*this, "异常后时间   =", Rec, "After", "");
}

void TERC133Object::Display() {
    static const char* const Kinds[4] = {"复位类型为：内部异常复位", "复位类型为：掉电复位",
                                         "复位类型为：远程复位指令复位", "复位类型为：其他原因复位"};
    static const char* const Voltages[3] = {"发生时的Ua/Uab为：%3.1f", "发生时的Ub为：%3.1f", "发生时的UcUcb为：%3.1f"};
    TERCBasicObject::Display();
    Output("【INNERERC1:终端复位记录】", 0);
    OutTime("Time", "复位时间   =");
    const uint64_t kind = Rec.Uint("Kind");
    // Kinds count from 1 in the record and from 0 in the table, so kind 2 reads Kinds[1]. The
    // lower bound keeps 0 from wrapping round to a huge index.
    if (kind >= 1 && kind <= 4) Output(Kinds[kind - 1], 0);
    // Prints one line for each set bit of the four-byte mask, numbering tasks from 1: a mask of
    // 0x05 names tasks 1 and 3.
    for (unsigned b = 0; b < 32; ++b)
        if (Rec.Bit("Tasks", b)) OutputParts(0, "导致复位的异常任务为：任务", IntToStr(b + 1));
    // Each string in Voltages is a format with one number, so its order must follow the three U
    // values of the layout.
    for (size_t i = 0; i < 3; ++i) OutputFormat(0, Voltages[i], Rec.Value("U", i));
    OutputParts(0, "外部电池电压为：", Rec.Text("Battery"));
}

// Shared by F134 kinds 1 to 3, whose classes differ in the title and count label they return here.
// Kind 4 has more fields and its own Display.
void TERC134CountObject::Display() {
    TERCBasicObject::Display();
    Output(Title(), 0);
    OutTime("Time", "发生时间为：");
    Output(CountLabel() + Rec.Text("Count"), 0);
}

void TERC1344Object::Display() {
    TERCBasicObject::Display();
    Output("【INNERERC4:终端程序恢复记录】", 0);
    OutTime("Time", "最近一次发生时间为：");
    OutputParts(0, "发生总次数为：", Rec.Text("Count"));
    std::string cause;
    // Codes 0 to 3 and 16 to 19 are two separate groups, application and bootloader, with 255 for
    // unknown. Any other code leaves the text empty, so the label below is printed with nothing
    // after it.
    switch (Rec.Uint("Cause")) {
        case 0:
            cause = "其它原因";
            break;
        case 1:
            cause = "应用中的恢复备份程序";
            break;
        case 2:
            cause = "应用中的u盘升级";
            break;
        case 3:
            cause = "应用中的远程升级";
            break;
        case 16:
            cause = "bootloader中的恢复备份程序";
            break;
        case 17:
            cause = "bootloader中的u盘升级";
            break;
        case 18:
            cause = "bootloader中的串口升级";
            break;
        case 19:
            cause = "bootloader中的掌机升级";
            break;
        case 255:
            cause = "未知原因";
            break;
        default:
            break;
    }
    OutputParts(0, "发生原因为：", cause);
    // Zero bytes show as blanks.
    OutputParts(0, "程序恢复前终端内部软件版本号为：  ", Rec.BlankText("Before"));
    OutputParts(0, "程序恢复后终端内部软件版本号为：  ", Rec.BlankText("After"));
}

void TERC135Object::Display() {
    TERCBasicObject::Display();
    Output("【INNERERC1:终端异常记录】", 0);
    OutTime("Time", "发生时间为：");
    OutputParts(0, "信息标志为：", Rec.Text("Info"));
    // Pads to eight hex digits, the full width of a four-byte field: 0x1F prints as 0x0000001f.
    OutputFormat(0, "异常中断地址为：0x%.8x", Rec.Uint("IntAddress"));
    OutputFormat(0, "错误状态寄存器为：0x%.8x", Rec.Uint("ErrStatus"));
    OutputFormat(0, "错误地址寄存器为：0x%.8x", Rec.Uint("ErrAddress"));
    OutputFormat(0, "堆栈指针为：0x%.8x", Rec.Uint("StackPointer"));
    OutputParts(0, "任务号为：", Rec.Text("Task"));
    // The bound equals the repeat count of Register in Erc135Layout; change both together.
    for (size_t i = 0; i < 16; ++i) OutputFormat(0, "寄存器%d为：0x%.8x", i, Rec.Uint("Register", i));
    OutField(*this, "发生时间为：", Rec, "Time2", "");
}

// Reads its fields through Erc3Layout, so a change to the fields of ERC3 also affects this
// display.
void TERC136Object::Display() {
    TERCBasicObject::Display();
    Output("【INNERERC1:参数变更记录】", 0);
    OutTime("Time", "发生时间为: ");
    OutputParts(0, "启动站地址为: ", Rec.Text("Station"));
    OutParamChangeItems(*this, Rec);
}
