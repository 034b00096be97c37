#include "PubDef/AFN09/TAFN09_Basic_Class.h"

#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"

namespace {

std::string Dec(int64_t v) { return IntToStr(v); }

// Port records of F2 and F10.
bool LoadPorts(TBoundedReader& Reader, uint8_t Count, std::vector<TAFN09_PortInfo>& Ports) {
    Ports.clear();
    for (unsigned k = 0; k < Count; ++k) {
        if (!Reader.Need(12)) return false;
        TAFN09_PortInfo port;
        port.PortWord = Reader.Word();
        port.MaxBaudRate = Reader.DWord();
        port.DeviceCount = Reader.Word();
        port.RecvBufSize = Reader.Word();
        port.SendBufSize = Reader.Word();
        Ports.push_back(port);
    }
    return true;
}

void OutMacAndPorts(const TDebugOuputObject& Out, const std::array<uint8_t, 6>& Mac, uint8_t PortCount,
                    const std::vector<TAFN09_PortInfo>& Ports, bool WithTerminalType) {
    static const char* const TermTypes[8] = {"专变", "公变抄表", "变电站抄表", "台区低压集抄",
                                             "备用", "备用",     "备用",       "备用"};
    for (int i = 0; i < 6; ++i) Out.Output("MAC" + Dec(i + 1) + " = " + Dec(Mac[i]), 0);
    Out.Output("通信端口数量 = " + Dec(PortCount), 0);
    int k = 0;
    for (const TAFN09_PortInfo& port : Ports) {
        ++k;
        const unsigned w = port.PortWord;
        Out.Output("【第" + Dec(k) + "个通信端口的端口号及信息字:】", 0);
        if (WithTerminalType) Out.Output(std::string("终端类型 = ") + TermTypes[(w >> 13) & 7], 0);
        Out.Output(std::string("通信端口类型 = ") + ((w & 0x80) ? "非标准异步串行口" : "标准异步串行口"), 0);
        const char* kind;
        switch ((w >> 5) & 3) {
            case 0:
                kind = "直接RS485接口";
                break;
            case 1:
                kind = "直接RS232接口";
                break;
            case 2:
                kind = WithTerminalType ? "串行接口连接窄带低压载波通信模块" : "保留";
                break;
            default:
                kind = "保留";
                break;
        }
        Out.Output(std::string("通讯口类型 = ") + kind, 0);
        Out.Output("本通信口的端口号 = " + Dec(w & 0x1F), 0);
        Out.Output("本端口支持的最高波特率（bps） = " + Dec(port.MaxBaudRate), 0);
        Out.Output("第" + Dec(k) + "个通信端口支持的设备个数= " + Dec(port.DeviceCount), 0);
        Out.Output("第" + Dec(k) + "个通信端口支持的最大接收缓存区字节数 = " + Dec(port.RecvBufSize), 0);
        Out.Output("第" + Dec(k) + "个通信端口支持的最大发送缓存区字节数 = " + Dec(port.SendBufSize), 0);
        Out.Output("", 0);
    }
}

// Group count n, then the bitmaps present; false when they were not all there.
bool LoadFnGroups(TBoundedReader& Reader, TAFN09_FnGroups& Groups) {
    Groups.GroupCount = Reader.Byte();
    Groups.Bitmaps.clear();
    if (Reader.Short()) return false;
    const size_t n = Groups.GroupCount <= Reader.Remaining() ? Groups.GroupCount : Reader.Remaining();
    Groups.Bitmaps.resize(n);
    Reader.Read(Groups.Bitmaps.data(), n);
    return Reader.Need(Groups.GroupCount - n);
}

std::string FnLabel(int Fn) {
    if (Fn < 10) return "F00" + Dec(Fn);
    if (Fn < 100) return "F0" + Dec(Fn);
    return "F" + Dec(Fn);
}

// Two lines a group: the labels of its eight Fn, then a check mark under each supported one.
void OutFnGroups(const TDebugOuputObject& Out, const std::vector<uint8_t>& Bitmaps, const std::string& LabelPrefix,
                 const std::string& CheckPrefix) {
    for (size_t i = 0; i < Bitmaps.size(); ++i) {
        std::string labels = LabelPrefix + Format("%.2d", static_cast<int>(i + 1)) + ":";
        std::string checks = CheckPrefix;
        for (int j = 0; j < 8; ++j) {
            labels += FnLabel(static_cast<int>(8 * i) + j + 1) + "  ";
            checks += (Bitmaps[i] >> j) & 1 ? " √   " : "      ";
        }
        Out.Output(labels, 0);
        Out.Output(checks, 0);
    }
}

int Bcd(uint8_t b) { return BcdToByte(b); }

}  // namespace

// ---- TAFN09_Basic_Class -------------------------------------------------------------------

void TAFN09_Basic_Class::WriteToStream(TMemoryStream&) {
    AssertFail(std::string(ClassName()) + ".WriteToStream is abstract", __FILE__, __LINE__);
}

void TAFN09_Basic_Class::Display() { BeginDisplay(); }

bool TAFN09_Basic_Class::BeginDisplay() {
    if (FShortData) {
        OutputShortData(*this, GetFn(), FramePn());
        return false;
    }
    const std::string title = Format("F%d %s ", GetFn(), "");
    OutputHeader(UnitHeadLine, title, PnLine(GetPnKind()));
    return true;
}

// Terminals send ASCII; any other byte is read in the terminal's code page.
std::string TAFN09_Basic_Class::AsciiText(const uint8_t* Data, size_t Count) {
    std::string s;
    for (size_t i = 0; i < Count; ++i)
        if (Data[i] != 0) s += static_cast<char>(Data[i]);
    return IsValidUtf8(s) ? s : GbkToUtf8(s);
}

// ---- F1 -----------------------------------------------------------------------------------

void TAFN09_F1_Class::Display() {
    if (!BeginDisplay()) return;
    Output("厂商代号 : " + AsciiText(Rec.VendorCode, sizeof Rec.VendorCode), 0);
    Output("设备编号 : " + AsciiText(Rec.DeviceNo, sizeof Rec.DeviceNo), 0);
    Output("终端软件版本号 : " + AsciiText(Rec.SoftVersion, sizeof Rec.SoftVersion), 0);
    OutFormat20("终端软件发布日期  =", Rec.SoftDate, "");
    Output("终端配置容量信息码 : " + AsciiText(Rec.CapacityCode, sizeof Rec.CapacityCode), 0);
    Output("终端通信规约版本号 : " + AsciiText(Rec.ProtocolVersion, sizeof Rec.ProtocolVersion), 0);
    Output("终端硬件版本号 : " + AsciiText(Rec.HardVersion, sizeof Rec.HardVersion), 0);
    OutFormat20("终端硬件发布日期  =", Rec.HardDate, "");
    Output("", 0);
}

// ---- F2 -----------------------------------------------------------------------------------

int TAFN09_F2_Class::GetDataLength() const { return 17 + 12 * PortCount; }

void TAFN09_F2_Class::LoadFromBuffer(const uint8_t* Data, size_t DataLen) {
    TBoundedReader reader(Data, DataLen);
    PulseInputs = reader.Byte();
    SwitchInputs = reader.Byte();
    AnalogInputs = reader.Byte();
    SwitchOutputs = reader.Byte();
    MaxMeters = reader.Word();
    MaxRecvBuf = reader.Word();
    MaxSendBuf = reader.Word();
    reader.Read(MAC.data(), MAC.size());
    PortCount = reader.Byte();
    if (reader.Short()) PortCount = 0;  // a count that was not received declares nothing
    Ports.clear();
    if (!reader.Short()) LoadPorts(reader, PortCount, Ports);
    SetShortData(reader.Short());
}

void TAFN09_F2_Class::Display() {
    if (!BeginDisplay()) return;
    Output("脉冲量输入路数 = " + Dec(PulseInputs), 0);
    Output("开关量输入路数 = " + Dec(SwitchInputs), 0);
    Output("直流模拟量输入路数     = " + Dec(AnalogInputs), 0);
    Output("开关量输出路数（轮次） = " + Dec(SwitchOutputs), 0);
    Output("支持的抄电能表/交流采样装置最多个数    = " + Dec(MaxMeters), 0);
    Output("支持的终端上行通信最大接收缓存区字节数 = " + Dec(MaxRecvBuf), 0);
    Output("支持的终端上行通信最大发送缓存区字节数 = " + Dec(MaxSendBuf), 0);
    OutMacAndPorts(*this, MAC, PortCount, Ports, true);
    Output("", 0);
}

// ---- F3 -----------------------------------------------------------------------------------

void TAFN09_F3_Class::LoadFromBuffer(const uint8_t* Data, size_t DataLen) {
    TBoundedReader reader(Data, DataLen);
    MaxPoints = reader.Word();
    MaxGroups = reader.Byte();
    MaxTasks = reader.Byte();
    MaxDiffGroups = reader.Byte();
    MaxTariffs = reader.Byte();
    PointDensity = reader.Byte();
    reader.Read(GroupDensity.data(), GroupDensity.size());
    DailyDays = reader.Byte();
    MonthlyDays = reader.Byte();
    PowerSchemes = reader.Byte();
    MaxHarmonic = reader.Byte();
    CapacitorGroups = reader.Byte();
    KeyUsers = reader.Byte();
    UserClassFlags = reader.Word();
    reader.Read(SubClassCounts.data(), SubClassCounts.size());
    SetShortData(reader.Short());
}

void TAFN09_F3_Class::Display() {
    if (!BeginDisplay()) return;
    Output("支持的测量点最多点数 = " + Dec(MaxPoints), 0);
    Output("支持的总加组最多组数 = " + Dec(MaxGroups), 0);
    Output("支持的任务最多个数 = " + Dec(MaxTasks), 0);
    Output("支持的有功总电能量差动组最多组数 = " + Dec(MaxDiffGroups), 0);
    Output("支持的最大费率数 = " + Dec(MaxTariffs), 0);
    Output("支持的测量点数据最大冻结密度 = " + Dec(PointDensity), 0);
    Output("支持的总加组有功功率数据最大冻结密度 = " + Dec(GroupDensity[0]), 0);
    Output("支持的总加组无功功率数据最大冻结密度 = " + Dec(GroupDensity[1]), 0);
    Output("支持的总加组有功电能量数据最大冻结密度 = " + Dec(GroupDensity[2]), 0);
    Output("支持的总加组无功电能量数据最大冻结密度 = " + Dec(GroupDensity[3]), 0);
    Output("支持的日数据最多存放天数 = " + Dec(DailyDays), 0);
    Output("支持的月数据最多存放天数 = " + Dec(MonthlyDays), 0);
    Output("支持的时段功控定值方案最多个数 = " + Dec(PowerSchemes), 0);
    Output("支持的谐波检测最高谐波次数 = " + Dec(MaxHarmonic), 0);
    Output("支持的无功补偿电容器组最多组数 = " + Dec(CapacitorGroups), 0);
    Output("支持的集中抄表重点户最多户数 = " + Dec(KeyUsers), 0);
    Output("【支持的用户大类号标志:】", 0);
    for (int n = 1; n <= 16; ++n)
        Output(Dec(n) + ((UserClassFlags >> (n - 1)) & 1 ? "号用户大类  =   支持" : "号用户大类  = 不支持"), 0);
    for (int n = 1; n <= 16; ++n)
        Output("支持用户大类号为" + Dec(n) + "的用户小类号个数= " + Dec(SubClassCounts[n - 1]), 0);
    Output("", 0);
}

// ---- F4, F5 -------------------------------------------------------------------------------

int TAFN09_F4_ClassGrp::GetDataLength() const { return 1 + Groups.GroupCount; }

void TAFN09_F4_ClassGrp::LoadFromBuffer(const uint8_t* Data, size_t DataLen) {
    TBoundedReader reader(Data, DataLen);
    LoadFnGroups(reader, Groups);
    SetShortData(reader.Short());
}

void TAFN09_F4_ClassGrp::Display() {
    if (!BeginDisplay()) return;
    Output("支持的信息类组数 = " + Dec(Groups.GroupCount), 0);
    OutFnGroups(*this, Groups.Bitmaps, "组", "     ");
    Output("", 0);
}

// ---- F6, F7 -------------------------------------------------------------------------------

int TAFN09_F6_Class::GetDataLength() const { return FDeclaredLength; }

void TAFN09_F6_Class::LoadFromBuffer(const uint8_t* Data, size_t DataLen) {
    TBoundedReader reader(Data, DataLen);
    UserClassFlags = reader.Word();
    Classes.clear();
    FDeclaredLength = 2;
    if (reader.Short()) UserClassFlags = 0;  // flags that were not received declare nothing
    for (int n = 1; n <= 16; ++n) {
        if (!((UserClassFlags >> (n - 1)) & 1)) continue;
        if (reader.Short()) {
            ++FDeclaredLength;  // a class after the end still takes its count byte
            continue;
        }
        TUserClass uc;
        uc.ClassNo = n;
        LoadFnGroups(reader, uc.Groups);
        FDeclaredLength += 1 + uc.Groups.GroupCount;
        Classes.push_back(std::move(uc));
    }
    SetShortData(reader.Short());
}

void TAFN09_F6_Class::Display() {
    if (!BeginDisplay()) return;
    Output("[支持的用户大类号标志(flag)] 为" + Dec(UserClassFlags), 0);
    std::string numbers, checks;
    for (int n = 1; n <= 16; ++n) {
        numbers += "  " + Dec(n);
        checks += (UserClassFlags >> (n - 1)) & 1 ? "  √" : "   ";
    }
    Output(numbers, 0);
    Output(checks, 0);
    int number = 0;
    for (const TUserClass& uc : Classes) {
        Output("[用户" + Dec(++number) + "信息]", 0);
        Output("支持的信息类组数 = " + Dec(uc.Groups.GroupCount), 0);
        OutFnGroups(*this, uc.Groups.Bitmaps, "", "");
    }
    Output("", 0);
}

// ---- F8 -----------------------------------------------------------------------------------

void TAFN09_F8_Class::Display() {
    if (!BeginDisplay()) return;
    for (int i = 0; i < 8; ++i) {
        std::string labels, checks;
        for (int j = 0; j < 8; ++j) {
            labels += (i == 0 ? "ERC0" : "ERC") + Dec(8 * i + j + 1) + "  ";
            checks += Rec.Bit("Events", 8 * i + j) ? " √    " : "       ";
        }
        Output(labels, 0);
        Output(checks, 0);
    }
    Output("", 0);
}

// ---- F9 -----------------------------------------------------------------------------------

void TAFN09_F9_Class::Display() {
    if (!BeginDisplay()) return;
    Output("厂商代号 : " + AsciiText(Rec.VendorCode, sizeof Rec.VendorCode), 0);
    Output("模块型号 : " + AsciiText(Rec.ModuleModel, sizeof Rec.ModuleModel), 0);
    Output("终端软件版本号 : " + AsciiText(Rec.SoftVersion, sizeof Rec.SoftVersion), 0);
    OutFormat20("软件发布日期  =", Rec.SoftDate, "");
    Output("硬件版本号 : " + AsciiText(Rec.HardVersion, sizeof Rec.HardVersion), 0);
    OutFormat20("硬件发布日期  =", Rec.HardDate, "");
    Output("SIM卡ICCID : " + AsciiText(Rec.Iccid, sizeof Rec.Iccid), 0);
    Output("", 0);
}

// ---- F10 ----------------------------------------------------------------------------------

int TAFN09_F10_Class::GetDataLength() const { return 7 + 12 * PortCount; }

void TAFN09_F10_Class::LoadFromBuffer(const uint8_t* Data, size_t DataLen) {
    TBoundedReader reader(Data, DataLen);
    reader.Read(MAC.data(), MAC.size());
    PortCount = reader.Byte();
    if (reader.Short()) PortCount = 0;
    Ports.clear();
    if (!reader.Short()) LoadPorts(reader, PortCount, Ports);
    SetShortData(reader.Short());
}

void TAFN09_F10_Class::Display() {
    if (!BeginDisplay()) return;
    OutMacAndPorts(*this, MAC, PortCount, Ports, false);
    Output("", 0);
}

// ---- F10COR -------------------------------------------------------------------------------

void TAFN09_F10COR_Class::Display() {
    if (!BeginDisplay()) return;
    std::string address;
    for (uint8_t b : Rec.Address) address += Dec(Bcd(b));
    Output("模块地址 : " + address, 0);
    Output("厂商代码 : " + AsciiText(Rec.VendorCode, sizeof Rec.VendorCode), 0);
    Output("芯片代码 : " + AsciiText(Rec.ChipCode, sizeof Rec.ChipCode), 0);
    Output(
        "版本日期 : " + Dec(Bcd(Rec.Date[2])) + "年 " + Dec(Bcd(Rec.Date[1])) + "月 " + Dec(Bcd(Rec.Date[0])) + "日 ",
        0);
    Output("版本 : " + Dec(Bcd(Rec.Version[0])) + Dec(Bcd(Rec.Version[1])), 0);
    Output("", 0);
}

// ---- F11 ----------------------------------------------------------------------------------

int TAFN09_F11_Class::GetDataLength() const { return 4 + ListLength; }

void TAFN09_F11_Class::LoadFromBuffer(const uint8_t* Data, size_t DataLen) {
    TBoundedReader reader(Data, DataLen);
    PointCount = reader.Word();
    ListLength = reader.Word();
    if (reader.Short()) ListLength = 0;
    const size_t n = ListLength <= reader.Remaining() ? ListLength : reader.Remaining();
    List.resize(n);
    reader.Read(List.data(), n);
    reader.Need(ListLength - n);
    SetShortData(reader.Short());
}

void TAFN09_F11_Class::Display() {
    if (!BeginDisplay()) return;
    Output("有效测量点数量: " + Dec(PointCount), 0);
    Output("有效测量点列表长度: " + Dec(ListLength), 0);
    for (size_t i = 0; i + 1 < List.size(); i += 2)
        for (int bit = 0; bit < 8; ++bit)
            if ((List[i] >> bit) & 1)
                Output(Format("有效测量点号: %d ", DecodePn(static_cast<uint8_t>(1u << bit), List[i + 1])), 0);
    Output("", 0);
}

// ---- F25 ----------------------------------------------------------------------------------

int TAFN09_F25_Class::GetFn() const {
    uint8_t& flag = Globals().Afn09F248Flag;
    if (flag != 0) {
        flag = 0;
        return 248;
    }
    return 25;
}

void TAFN09_F25_Class::Display() {
    if (!BeginDisplay()) return;
    Output("厂商代码 : " + AsciiText(Rec.VendorCode, sizeof Rec.VendorCode), 0);
    Output("芯片代码 : " + AsciiText(Rec.ChipCode, sizeof Rec.ChipCode), 0);
    OutFormat20("版本日期  =", Rec.Date, "");
    Output("版本:" + IntToHex(Rec.Version, 2), 0);
    Output("", 0);
}
