/*
 * Turns received AFN 09H data units into lines of explanation. Loading fills records and notes
 * whether the bytes sufficed; Display then reads the records by field name. Each concrete Display
 * starts with BeginDisplay, which writes either the header or the short-data report, and stops
 * when it returns false. F6 (with F7) and F11 have loading code of their own, since what they
 * declare depends on a leading field that may itself be cut off. The templates at the top are
 * shared by units with the same port fields or Fn bitmaps.
 */
#include "PubDef/AFN09/TAFN09_Basic_Class.h"

#include <bit>

#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "PubDef/Frame/ItemOut.h"

namespace {

std::string Dec(int64_t v) { return IntToStr(v); }

// The MAC and port lines of F2 and F10 (their records share the port fields).
template <class TRec>
void OutMacAndPorts(const TDebugOuputObject& Out, const TRec& Rec, bool WithTerminalType) {
    // The index is a three-bit value, so eight entries cover every possible code; codes 4 to 7 all
    // read as reserved.
    static const char* const TermTypes[8] = {"专变", "公变抄表", "变电站抄表", "台区低压集抄",
                                             "备用", "备用",     "备用",       "备用"};
    for (int i = 0; i < 6; ++i) Out.OutputParts(0, "MAC", Dec(i + 1), " = ", Dec(Rec.Int("MAC", i)));
    Out.OutputParts(0, "通信端口数量 = ", Dec(Rec.Int("PortCount")));
    // The loop follows the port records actually loaded, while the line above prints the count the
    // answer declares.
    for (size_t p = 0; p < Rec.Loaded("PortWord"); ++p) {
        const int k = static_cast<int>(p) + 1;
        // For example, 0x2041 in F2 gives terminal type 1 (bits 15-13), a standard asynchronous
        // port (bit 7 clear), interface code 2 (bits 6-5) and port number 1 (bits 4-0).
        const uint64_t w = Rec.Uint("PortWord", p);
        Out.OutputParts(0, "【第", Dec(k), "个通信端口的端口号及信息字:】");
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
                // Code 2 has a meaning of its own only in F2; F10 passes false and shows it as
                // reserved.
                kind = WithTerminalType ? "串行接口连接窄带低压载波通信模块" : "保留";
                break;
            default:
                kind = "保留";
                break;
        }
        Out.Output(std::string("通讯口类型 = ") + kind, 0);
        Out.OutputParts(0, "本通信口的端口号 = ", Dec(static_cast<int64_t>(w & 0x1F)));
        Out.OutputParts(0, "本端口支持的最高波特率（bps） = ", Dec(static_cast<int64_t>(Rec.Uint("MaxBaudRate", p))));
        Out.OutputParts(0, "第", Dec(k), "个通信端口支持的设备个数= ", Dec(Rec.Int("DeviceCount", p)));
        Out.OutputParts(0, "第", Dec(k), "个通信端口支持的最大接收缓存区字节数 = ", Dec(Rec.Int("RecvBufSize", p)));
        Out.OutputParts(0, "第", Dec(k), "个通信端口支持的最大发送缓存区字节数 = ", Dec(Rec.Int("SendBufSize", p)));
        Out.Output("", 0);
    }
}

// Pads to three digits so that labels keep one width and the marks below line up: 7 gives F007, 42
// gives F042, 248 gives F248.
std::string FnLabel(int Fn) {
    if (Fn < 10) return "F00" + Dec(Fn);
    if (Fn < 100) return "F0" + Dec(Fn);
    return "F" + Dec(Fn);
}

// Two lines a group: the labels of its eight Fn, then a check mark under each supported one.
template <class TRec>
void OutFnGroups(const TDebugOuputObject& Out, const TRec& Rec, const std::string& LabelPrefix,
                 const std::string& CheckPrefix) {
    for (size_t i = 0; i < Rec.Loaded("Bitmap"); ++i) {
        const uint64_t bitmap = Rec.Uint("Bitmap", i);
        std::string labels = LabelPrefix + Format("%.2d", static_cast<int>(i + 1)) + ":";
        std::string checks = CheckPrefix;
        for (int j = 0; j < 8; ++j) {
            // Fn numbers start at 1 and run on across groups: bit 3 of the third bitmap (i = 2) is
            // 8 * 2 + 3 + 1 = 20, shown as F020.
            labels += FnLabel(static_cast<int>(8 * i) + j + 1) + "  ";
            checks += (bitmap >> j) & 1 ? " √   " : "      ";
        }
        Out.Output(labels, 0);
        Out.Output(checks, 0);
    }
}

// The byte of a one-byte field read as BCD.
template <class TRec>
int Bcd(const TRec& Rec, typename TRec::TName Field, size_t I = 0) {
    return BcdToByte(static_cast<uint8_t>(Rec.Uint(Field, I)));
}

}  // namespace

// ---- TAFN09_Basic_Class -------------------------------------------------------------------

void TAFN09_Basic_Class::WriteToStream(TMemoryStream&) {
    // Reached only when a class without its own WriteToStream is asked to write; it reports the
    // failure instead of leaving an empty unit behind.
    AssertFail(std::string(ClassName()) + ".WriteToStream is abstract", __FILE__, __LINE__);
}

// The result can be ignored here because nothing follows the header or the report. An override
// that writes fields has to test it.
void TAFN09_Basic_Class::Display() { BeginDisplay(); }

// Relies on the short flag of the last load, so LoadFromBuffer must come first. GetFn is called
// once on either path; keep it so, because in F25 the call uses up a global flag and a second one
// would return another number.
bool TAFN09_Basic_Class::BeginDisplay() {
    if (FShortData) {
        OutputShortData(*this, GetFn(), FramePn());
        return false;
    }
    // The empty string argument leaves two blanks after the number: Fn 9 gives "F9" followed by
    // two spaces.
    const std::string title = Format("F%d %s ", GetFn(), "");
    OutputHeader(UnitHeadLine, title, PnLine(GetPnKind()));
    return true;
}

// Terminals send ASCII; any other byte is read in the terminal's code page.
std::string TAFN09_Basic_Class::AsciiText(const uint8_t* Data, size_t Count) {
    // Zero bytes are dropped wherever they stand, not just at the end: 41 00 42 (hex) becomes
    // "AB". A field of zeros gives an empty text.
    std::string s;
    for (size_t i = 0; i < Count; ++i)
        if (Data[i] != 0) s += static_cast<char>(Data[i]);
    // Plain ASCII is already valid UTF-8 and passes unchanged; only text that fails the check is
    // converted from GBK.
    return IsValidUtf8(s) ? s : GbkToUtf8(s);
}

// ---- F1 -----------------------------------------------------------------------------------

void TAFN09_F1_Class::Display() {
    if (!BeginDisplay()) return;
    OutputParts(0, "厂商代号 : ", AsciiField("VendorCode"));
    OutputParts(0, "设备编号 : ", AsciiField("DeviceNo"));
    OutputParts(0, "终端软件版本号 : ", AsciiField("SoftVersion"));
    // The dates are format A.20 fields, not ASCII, so they go through OutField rather than
    // AsciiField.
    OutField(*this, "终端软件发布日期  =", Rec, "SoftDate", "");
    OutputParts(0, "终端配置容量信息码 : ", AsciiField("CapacityCode"));
    OutputParts(0, "终端通信规约版本号 : ", AsciiField("ProtocolVersion"));
    OutputParts(0, "终端硬件版本号 : ", AsciiField("HardVersion"));
    OutField(*this, "终端硬件发布日期  =", Rec, "HardDate", "");
    Output("", 0);
}

// ---- F2 -----------------------------------------------------------------------------------

void TAFN09_F2_Class::Display() {
    if (!BeginDisplay()) return;
    OutputParts(0, "脉冲量输入路数 = ", Dec(Rec.Int("PulseInputs")));
    OutputParts(0, "开关量输入路数 = ", Dec(Rec.Int("SwitchInputs")));
    OutputParts(0, "直流模拟量输入路数     = ", Dec(Rec.Int("AnalogInputs")));
    OutputParts(0, "开关量输出路数（轮次） = ", Dec(Rec.Int("SwitchOutputs")));
    OutputParts(0, "支持的抄电能表/交流采样装置最多个数    = ", Dec(Rec.Int("MaxMeters")));
    OutputParts(0, "支持的终端上行通信最大接收缓存区字节数 = ", Dec(Rec.Int("MaxRecvBuf")));
    OutputParts(0, "支持的终端上行通信最大发送缓存区字节数 = ", Dec(Rec.Int("MaxSendBuf")));
    // True adds the terminal type line for each port, which F10 leaves out.
    OutMacAndPorts(*this, Rec, true);
    Output("", 0);
}

// ---- F3 -----------------------------------------------------------------------------------

void TAFN09_F3_Class::Display() {
    if (!BeginDisplay()) return;
    OutputParts(0, "支持的测量点最多点数 = ", Dec(Rec.Int("MaxPoints")));
    OutputParts(0, "支持的总加组最多组数 = ", Dec(Rec.Int("MaxGroups")));
    OutputParts(0, "支持的任务最多个数 = ", Dec(Rec.Int("MaxTasks")));
    OutputParts(0, "支持的有功总电能量差动组最多组数 = ", Dec(Rec.Int("MaxDiffGroups")));
    OutputParts(0, "支持的最大费率数 = ", Dec(Rec.Int("MaxTariffs")));
    OutputParts(0, "支持的测量点数据最大冻结密度 = ", Dec(Rec.Int("PointDensity")));
    // GroupDensity holds four values under one name, and the index alone tells them apart: active
    // power, reactive power, active energy, reactive energy. Labels and indexes must stay in step
    // with the layout.
    OutputParts(0, "支持的总加组有功功率数据最大冻结密度 = ", Dec(Rec.Int("GroupDensity", 0)));
    OutputParts(0, "支持的总加组无功功率数据最大冻结密度 = ", Dec(Rec.Int("GroupDensity", 1)));
    OutputParts(0, "支持的总加组有功电能量数据最大冻结密度 = ", Dec(Rec.Int("GroupDensity", 2)));
    OutputParts(0, "支持的总加组无功电能量数据最大冻结密度 = ", Dec(Rec.Int("GroupDensity", 3)));
    OutputParts(0, "支持的日数据最多存放天数 = ", Dec(Rec.Int("DailyDays")));
    OutputParts(0, "支持的月数据最多存放天数 = ", Dec(Rec.Int("MonthlyDays")));
    OutputParts(0, "支持的时段功控定值方案最多个数 = ", Dec(Rec.Int("PowerSchemes")));
    OutputParts(0, "支持的谐波检测最高谐波次数 = ", Dec(Rec.Int("MaxHarmonic")));
    OutputParts(0, "支持的无功补偿电容器组最多组数 = ", Dec(Rec.Int("CapacitorGroups")));
    OutputParts(0, "支持的集中抄表重点户最多户数 = ", Dec(Rec.Int("KeyUsers")));
    Output("【支持的用户大类号标志:】", 0);
    // User classes count from 1 and bits from 0: flags 0x0005 mark classes 1 and 3 as supported.
    for (int n = 1; n <= 16; ++n)
        Output(Dec(n) + (Rec.Bit("UserClasses", n - 1) ? "号用户大类  =   支持" : "号用户大类  = 不支持"), 0);
    // All sixteen counts are printed, including those of classes flagged as unsupported above.
    for (int n = 1; n <= 16; ++n)
        OutputParts(0, "支持用户大类号为", Dec(n), "的用户小类号个数= ", Dec(Rec.Int("SubClassCount", n - 1)));
    Output("", 0);
}

// ---- F4, F5 -------------------------------------------------------------------------------

void TAFN09_F4_ClassGrp::Display() {
    if (!BeginDisplay()) return;
    OutputParts(0, "支持的信息类组数 = ", Dec(Rec.Int("GroupCount")));
    // The five blanks stand for the width of the group label, a double-width character, two digits
    // and a colon, so that the marks start below the first Fn.
    OutFnGroups(*this, Rec, "组", "     ");
    Output("", 0);
}

// ---- F6, F7 -------------------------------------------------------------------------------

int TAFN09_F6_Class::GetDataLength() const { return static_cast<int>(Head.Length() + Classes.Length()); }

// Loads in two steps, because the number of lists is the number of set flag bits. Flags 0x0005 ask
// for two lists; with group counts 1 and 3 the unit takes 2 + (1 + 1) + (1 + 3) = 8 bytes.
void TAFN09_F6_Class::LoadFromBuffer(const uint8_t* Data, size_t DataLen) {
    Head.Load(Data, DataLen);
    // Flags that were not received whole declare nothing.
    const size_t classes = Head.Short() ? 0 : static_cast<size_t>(std::popcount(Head.Uint("UserClasses")));
    // The subtraction is unsigned, so it must not run when the flags are incomplete: with one byte
    // received it would wrap to a huge length.
    const size_t rest = Head.Short() ? 0 : DataLen - Head.Length();
    // With nothing left the list gets a null pointer and length 0, yet still the number of classes
    // expected, so flagged classes without data make the unit short.
    Classes.Load(rest ? Data + Head.Length() : nullptr, rest, classes);
    SetShortData(Head.Short() || Classes.Short());
}

void TAFN09_F6_Class::Display() {
    if (!BeginDisplay()) return;
    OutputParts(0, "[支持的用户大类号标志(flag)] 为", Dec(static_cast<int64_t>(Head.Uint("UserClasses"))));
    std::string numbers, checks;
    for (int n = 1; n <= 16; ++n) {
        numbers += "  " + Dec(n);
        checks += Head.Bit("UserClasses", n - 1) ? "  √" : "   ";
    }
    Output(numbers, 0);
    Output(checks, 0);
    // One block for each flagged class, in bit order. The number printed is the position in
    // Classes, not the user class: with flags 0x0005 the second block belongs to class 3.
    for (size_t i = 0; i < Classes.Loaded(); ++i) {
        OutputParts(0, "[用户", Dec(static_cast<int64_t>(i) + 1), "信息]");
        OutputParts(0, "支持的信息类组数 = ", Dec(Classes[i].Int("GroupCount")));
        OutFnGroups(*this, Classes[i], "", "");
    }
    Output("", 0);
}

// ---- F8 -----------------------------------------------------------------------------------

void TAFN09_F8_Class::Display() {
    if (!BeginDisplay()) return;
    // Eight rows of eight events: i = 4 and j = 2 read bit 34, which is ERC35.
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
    OutputParts(0, "厂商代号 : ", AsciiField("VendorCode"));
    OutputParts(0, "模块型号 : ", AsciiField("ModuleModel"));
    OutputParts(0, "终端软件版本号 : ", AsciiField("SoftVersion"));
    OutField(*this, "软件发布日期  =", Rec, "SoftDate", "");
    OutputParts(0, "硬件版本号 : ", AsciiField("HardVersion"));
    OutField(*this, "硬件发布日期  =", Rec, "HardDate", "");
    OutputParts(0, "SIM卡ICCID : ", AsciiField("Iccid"));
    Output("", 0);
}

// ---- F10 ----------------------------------------------------------------------------------

void TAFN09_F10_Class::Display() {
    if (!BeginDisplay()) return;
    OutMacAndPorts(*this, Rec, false);
    Output("", 0);
}

// ---- F10COR -------------------------------------------------------------------------------

void TAFN09_F10COR_Class::Display() {
    if (!BeginDisplay()) return;
    std::string address;
    for (size_t i = 0; i < Rec.Count("Address"); ++i) address += Dec(Bcd(Rec, "Address", i));
    OutputParts(0, "模块地址 : ", address);
    OutputParts(0, "厂商代码 : ", AsciiField("VendorCode"));
    OutputParts(0, "芯片代码 : ", AsciiField("ChipCode"));
    // The bytes arrive as day, month, year and are printed year first; reading them by name makes
    // the order in the layout irrelevant here.
    OutputParts(0, "版本日期 : ", Dec(Bcd(Rec, "Year")), "年 ", Dec(Bcd(Rec, "Month")), "月 ", Dec(Bcd(Rec, "Day")), "日 ");
    OutputParts(0, "版本 : ", Dec(Bcd(Rec, "Version", 0)), Dec(Bcd(Rec, "Version", 1)));
    Output("", 0);
}

// ---- F11 ----------------------------------------------------------------------------------

void TAFN09_F11_Class::LoadFromBuffer(const uint8_t* Data, size_t DataLen) {
    // A list length that was not received whole declares no list.
    constexpr size_t CountBytes = 4;  // PointCount and ListLength
    // With three bytes, half of ListLength would be missing and the rest could pass for a length,
    // so the layout is given no bytes at all. Exactly four bytes load normally.
    TAFN09_Layout_Class::LoadFromBuffer(Data, DataLen < CountBytes ? 0 : DataLen);
}

void TAFN09_F11_Class::Display() {
    if (!BeginDisplay()) return;
    OutputParts(0, "有效测量点数量: ", Dec(Rec.Int("PointCount")));
    OutputParts(0, "有效测量点列表长度: ", Dec(Rec.Int("ListLength")));
    // Steps by DA1 DA2 pairs. Writing the test as i + 1 keeps both reads inside the loaded bytes,
    // skips an odd last byte and copes with an empty list.
    for (size_t i = 0; i + 1 < Rec.Loaded("List"); i += 2) {
        const uint64_t da1 = Rec.Uint("List", i), da2 = Rec.Uint("List", i + 1);
        // DA1 is a bit mask, so one pair can name up to eight points. Each set bit is decoded on
        // its own: 0x05 leads to two calls, with 0x01 and 0x04.
        for (int bit = 0; bit < 8; ++bit)
            if ((da1 >> bit) & 1)
                Output(
                    Format("有效测量点号: %d ", DecodePn(static_cast<uint8_t>(1u << bit), static_cast<uint8_t>(da2))),
                    0);
    }
    Output("", 0);
}

// ---- F25 ----------------------------------------------------------------------------------

int TAFN09_F25_Class::GetFn() const {
    // A reference, so that the reset below reaches the global although the method is const. Asking
    // for the number before Display would use up the flag and the title would show F25; a caller
    // that needs it twice must keep the first result.
    uint8_t& flag = Globals().Afn09F248Flag;
    if (flag != 0) {
        flag = 0;
        return 248;
    }
    return 25;
}

void TAFN09_F25_Class::Display() {
    if (!BeginDisplay()) return;
    OutputParts(0, "厂商代码 : ", AsciiField("VendorCode"));
    OutputParts(0, "芯片代码 : ", AsciiField("ChipCode"));
    OutField(*this, "版本日期  =", Rec, "Date", "");
    // The version is shown as two hex digits, so 0x1A reads 1A. The Spare byte after it counts in
    // the length but is not printed.
    OutputParts(0, "版本:", IntToHex(Rec.Int("Version"), 2));
    Output("", 0);
}
