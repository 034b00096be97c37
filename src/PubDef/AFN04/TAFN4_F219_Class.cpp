/*
 * Shows the records of F219 to F229 as labelled lines and converts the read states of meter data
 * items between packed bits and structures. A state takes four bits, a valid flag and a failure
 * count; a main word packs eight of them and a sub byte one, and both go through the same pair of
 * conversion functions. F220 joins the parts: it takes each packed value from Rec, decodes it and
 * passes it with a name from the two tables to a display helper. Each Display stops at once when
 * BeginDisplay returns false or ReportShortData returns true.
 */
#include "PubDef/AFN04/TAFN4_F219_Class.h"

#include <bit>

#include "PubDef/AFN04/PubA4Texts.h"
#include "PubDef/Catalog/PubD1Const.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"

// ---- Read states of the data identifiers --------------------------------------------------

const char* const DataIdMainNames[31] = {
    "有功功率数据块",
    "无功功率数据块",
    "功率因数数据块",
    "电压数据块",
    "电流数据块",
    "视在功率数据块",
    "电表运行状态字",
    "(当前)正向有功电能数据块",
    "(当前)正向无功电能数据块",
    "(当前)一象限无功电能数据块",
    "(当前)四象限无功电能数据块",
    "(当前)反向有功电能数据块",
    "(当前)反向无功电能数据块",
    "(当前)二象限无功电能数据块",
    "(当前)三象限无功电能数据块",
    "(当前)正向有功总最大需量数据块",
    "(当前)反向有功总最大需量数据块",
    "上一结算日正向有功电能数据块",
    "上一结算日正向无功电能数据块",
    "上一结算日一象限无功电能数据块",
    "上一结算日四象限无功电能数据块",
    "上一结算日反向有功电能数据块",
    "上一结算日反向无功电能数据块",
    "上一结算日二象限无功电能数据块",
    "上一结算日三象限无功电能数据块",
    "上一结算日正向有功总最大需量数据块",
    "上一结算日正向无功总最大需量数据块",
    "上一结算日反向有功总最大需量数据块",
    "上一结算日反向无功总最大需量数据块",
    "A相正向有功电能示值",
    "A相反向有功电能示值",
};

// The index is the only link between a name and its entry in the Sub array of F220, so inserting
// or moving a line relabels the entries after it. With the size fixed at 59, an extra name fails
// to compile, but a missing one leaves a null pointer at the end, which must not reach the
// std::string title of Display.
const char* const DataIdSubNames[59] = {
    "A相正向有功电能示值",
    "A相反向有功电能示值",
    "A相组合无功1电能示值",
    "A相组合无功2电能示值",
    "B相正向有功电能示值",
    "B相反向有功电能示值",
    "B相组合无功1电能示值",
    "B相组合无功2电能示值",
    "C相正向有功电能示值",
    "C相反向有功电能示值",
    "C相组合无功1电能示值",
    "C相组合无功2电能示值",
    "上1结算日A相正向有功电能示值",
    "上1结算日A相反向有功电能示值",
    "上1结算日A相组合无功1电能示值",
    "上1结算日A相组合无功2电能示值",
    "上1结算日B相正向有功电能示值",
    "上1结算日B相反向有功电能示值",
    "上1结算日B相组合无功1电能示值",
    "上1结算日B相组合无功2电能示值",
    "上1结算日C相正向有功电能示值",
    "上1结算日C相反向有功电能示值",
    "上1结算日C相组合无功1电能示",
    "上1结算日C相组合无功2电能示值",
    "电能表断电状态",
    "最近一次电能表远程控制通电时间",
    "最近一次电能表远程控制断电时间",
    "编程开关操作次数",
    "最近一次编程开关操作时间",
    "电表尾盖打开次数",
    "最近一次尾盖打开时间",
    "电能表时钟修改次数",
    "电表时段修改次数",
    "最近一次电表时段修改时间",
    "断相总次数",
    "A断相次数数据块",
    "B断相次数数据块",
    "C断相次数数据块",
    "断相总累计时间",
    "A断相总累计时间",
    "B断相总累计时间",
    "C断相总累计时间",
    "（上1次）断相起始时刻",
    "（上1次）A相断相起始时刻",
    "（上1次）B相断相起始时刻",
    "（上1次）C相断相起始时刻",
    "（上1次）断相结束时刻",
    "（上1次）A相断相结束时刻",
    "（上1次）B相断相结束时刻",
    "（上1次）C相断相结束时刻",
    "日期及周次",
    "电池工作时间",
    "电表请零次数",
    "最近一次电表清零时间",
    "最大需量清零次数",
    "最近一次最大需量清零时间",
    "事件请零次数",
    "最近一次事件清零时间",
    "无效",
};

namespace {

// Where the four bits of the parent and of sub-items 1 to 7 lie in a main state word.
constexpr unsigned MainShifts[8] = {24, 28, 16, 20, 8, 12, 0, 4};

// Bit 0 is the valid flag and bits 1 to 3 the failure count, 0 to 7. Nibble 0xB, binary 1011,
// gives valid 1 and 5 failures.
T_DataIdState DecodePair(unsigned Nibble) {
    return T_DataIdState{static_cast<uint8_t>(Nibble & 1), static_cast<uint8_t>((Nibble >> 1) & 7)};
}

// Reverses DecodePair. The masks keep an oversized value out of the neighbouring nibble, at the
// price of wrapping: 8 failures are stored as 0.
unsigned EncodePair(const T_DataIdState& State) { return (State.Valid & 1u) | ((State.Failures & 7u) << 1); }

}  // namespace

T_DataIdMStateRec T_DataIdMStateClass::DecodeState(uint32_t Word) {
    T_DataIdMStateRec state;
    // The shifts take the bytes from the top of the word down, and the low nibble of each byte
    // first. In 0x3B000000 the parent is therefore the B, valid with 5 failures, and sub-item 1
    // the 3, valid with 1 failure.
    for (size_t i = 0; i < 8; ++i) state[i] = DecodePair((Word >> MainShifts[i]) & 0xF);
    return state;
}

uint32_t T_DataIdMStateClass::EncodeState(const T_DataIdMStateRec& State) {
    uint32_t word = 0;
    // The eight shifts are different multiples of 4 from 0 to 28, so the nibbles never overlap,
    // and decoding a word and encoding it again gives the same word.
    for (size_t i = 0; i < 8; ++i) word |= static_cast<uint32_t>(EncodePair(State[i])) << MainShifts[i];
    return word;
}

void T_DataIdMStateClass::Display(const std::string& Title, const T_DataIdMStateRec& State) const {
    Output(Title, 0);
    OutputParts(0, "父项是否有效:", IntToStr(State[0].Valid));
    OutputParts(0, "父项抄读失败次数:", IntToStr(State[0].Failures));
    for (size_t i = 1; i < 8; ++i) {
        const int no = static_cast<int>(i);
        Output(Format("子项%d是否有效:", no) + IntToStr(State[i].Valid), 0);
        Output(Format("子项%d抄读失败次数:", no) + IntToStr(State[i].Failures), 0);
    }
}

T_DataIdState T_DataIdSStateClass::DecodeState(uint8_t Byte) { return DecodePair(Byte & 0xF); }

// The upper four bits come out as zero, and DecodeState ignores them, so 0xFB decoded and encoded
// again becomes 0x0B.
uint8_t T_DataIdSStateClass::EncodeState(const T_DataIdState& State) { return static_cast<uint8_t>(EncodePair(State)); }

void T_DataIdSStateClass::Display(const std::string& Title, const T_DataIdState& State) const {
    Output(Title, 0);
    OutputParts(0, "父项是否有效:", IntToStr(State.Valid));
    OutputParts(0, "父项抄读失败次数:", IntToStr(State.Failures));
}

// ---- F219-F222 ----------------------------------------------------------------------------

void TAFN4_F219_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutputParts(0, "资产表号= ", Rec.Text("AssetNo"));
}

void TAFN4_F219COR_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutputParts(0, "lcd密码= ", NonZeroBytesToStr(Rec.Ptr("LcdPassword"), 8));
    OutputParts(0, "背光时间= ", Rec.Text("Backlight"));
    OutputParts(0, "轮显间隔= ", Rec.Text("RotationInterval"));
    OutputParts(0, "键显恢复时间= ", Rec.Text("KeyRecovery"));
    OutputParts(0, "轮显页面总数= ", Rec.Text("RotationPages"));
    OutputParts(0, "密码有效时间= ", Rec.Text("PasswordValidity"));
    OutputParts(0, "PT CT变比= ", Rec.Text("PtCtRatio"));
    OutputParts(0, "轮显测量点= ", Rec.Text("RotationPoint"));
}

void TAFN4_F220_Class::Display(int) {
    if (ReportShortData()) return;
    T_DataIdMStateClass main;
    // The helper is an object of its own, so it needs this unit's output handler before its first
    // Display; the sub helper below needs the same.
    main.OnOutput = OnOutput;
    for (size_t i = 0; i < 31; ++i)
        main.Display(DataIdMainNames[i],
                     T_DataIdMStateClass::DecodeState(static_cast<uint32_t>(Rec.Uint("Main", i))));
    T_DataIdSStateClass sub;
    sub.OnOutput = OnOutput;
    for (size_t i = 0; i < 59; ++i)
        sub.Display(DataIdSubNames[i], T_DataIdSStateClass::DecodeState(static_cast<uint8_t>(Rec.Uint("Sub", i))));
}

void TAFN4_F220WJ_Class::Display(int) {
    if (!BeginDisplay()) return;
    static const char* const Channels[] = {"ppp", "ethernet", "PPPoE"};
    OutputParts(0, "终端上行通道方式：", PickText(Rec.Uint("Channel"), Channels));
}

void TAFN4_F221_Class::Display(int) {
    if (ReportShortData()) return;
    static const char* const Labels[4] = {"是否存在对象:", "是否三相表:", "是否交流采样装置:", "存储空间是否已初始化:"};
    // Only bits 0 to 3 are shown, one line each: with bits 0 and 2 set the values read 1, 0, 1, 0.
    for (unsigned bit = 0; bit < 4; ++bit) Output(Labels[bit] + IntToStr(Rec.Bit("Flags", bit) ? 1 : 0), 0);
    OutputParts(0, "存储序号:", Rec.Text("StorageNo"));
    OutputParts(0, "对象序号:", Rec.Text("ObjectNo"));
}

void TAFN4_F222_Class::Display(int) {
    if (ReportShortData()) return;
    OutputParts(0, "参数版本号:", Rec.Text("Version"));
}

bool TAFN4_F222new_Class::GetFnFlag(int Fn) const {
    // The range is checked before the cast, which would turn a negative Fn into a huge bit number.
    // The bit number is Fn itself, with no offset: F7 is bit 7.
    TB_ASSERT(Fn >= 0 && Fn <= 255, "F222 key data item out of range: " + IntToStr(Fn));
    return Rec.Bit("KeyItems", static_cast<unsigned>(Fn));
}

void TAFN4_F222new_Class::SetFnFlag(int Fn, bool Flag) {
    TB_ASSERT(Fn >= 0 && Fn <= 255, "F222 key data item out of range: " + IntToStr(Fn));
    Rec.SetBit("KeyItems", static_cast<unsigned>(Fn), Flag);
}

// An Fn the class-1 catalogue lacks is listed with an empty name.
void TAFN4_F222new_Class::Display(int) {
    if (!BeginDisplay()) return;
    int count = 0;
    for (int fn = 0; fn < 256; ++fn) {
        if (!GetFnFlag(fn)) continue;
        ++count;
        // The precision pads the number to two digits, so 5 is shown as F05 and 129 as F129. The
        // catalogue pointer may be null, and the item is then still listed and counted, without a
        // name.
        OutputFormat(0, "F%.2d %s", fn, D1ConstList ? D1ConstList->NameOrEmpty(fn) : std::string());
    }
    OutputFormat(0, "共设置%d项数据项.", count);
}

// ---- F223-F229 ----------------------------------------------------------------------------

void TAFN4_F223_Class::Display(int) {
    if (!BeginDisplay()) return;
    const uint64_t addressing = Rec.Uint("Addressing");
    // The two tests are the whole decoding: for a value other than A3 and C3 hex no line follows.
    if (addressing == 0xA3) Output("采集器不带地址", 0);
    if (addressing == 0xC3) Output("采集器带地址", 0);
}

void TAFN4_F223COR_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutputParts(0, "测量点对应序号= ", Rec.Text("Index"));
}

void TAFN4_F224_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutputRegionAddress(*this, Rec);
    // Codes 0 and 2 have the unknown text in the table itself; the same text is passed to PickText
    // as the fallback for codes beyond 4.
    static const char* const Supplies[] = {"未知", "单相供电", "未知", "三相三线", "三相四线"};
    OutputParts(0, "供电方式:", PickText(Rec.Uint("Supply"), Supplies, "未知"));
}

void TAFN4_F224COR_Class::Display(int) {
    if (!BeginDisplay()) return;
    const uint64_t trace = Rec.Uint("Trace");
    OutputParts(0, "trace配置记录= ", IntToHex(trace, 8));
    std::string on;
    for (int bit = 0; bit < 32; ++bit)
        if ((trace >> bit) & 1) on += IntToStr(bit + 1) + "、";
    OutputParts(0, "trace打开= ", on);
}

void TAFN4_F225COR_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutputParts(0, "测量点序号= ", Rec.Text("Index"));
}

void TAFN4_F226COR_Class::Display(int) {
    if (!BeginDisplay()) return;
    // The field carries the bit pattern of a float, so it is reinterpreted and not converted:
    // 0x41200000 becomes 10. The cast to 32 bits is needed because bit_cast demands operands of
    // equal size.
    const float energy = std::bit_cast<float>(static_cast<uint32_t>(Rec.Uint("TurnEnergy")));
    OutputParts(0, "月电控轮次电量= ", FloatToStr(energy));
    OutputParts(0, "购电单号= ", Rec.Text("OrderNo"));
    OutputParts(0, "电控告警持续时间(min)= ", Rec.Text("AlarmMinutes"));
    OutputParts(0, "跳闸告警前功率超限维持时间= ", Rec.Text("OverLimitHold"));
    OutputParts(0, "合闸前低功率维持时间= ", Rec.Text("LowPowerHold"));
    OutputParts(0, "跳闸输出方式中的跳闸时间(100ms)= ", Rec.Text("TripTime"));
    OutputParts(0, "上电后是否保电= ", Rec.Text("PowerOnProtect"));
    OutputParts(0, "功率降下来后是否合闸= ", Rec.Text("CloseAfterDrop"));
}

void TAFN4_F227COR_Class::Display(int) {
    if (!BeginDisplay()) return;
    OutputParts(0, "重播等待模式= ", Rec.Text("RedialMode"));
    OutputParts(0, "PPPoE模式= ", Rec.Text("PppoeMode"));
    Output(VpnUserLine(Rec.Ptr("UserName"), 32), 0);
    Output(VpnPasswordLine(Rec.Ptr("Password"), 32), 0);
    Output(VpnPasswordLine(Rec.Ptr("Extra"), 20), 0);
}

void TAFN4_F229COR_Class::Display(int) {
    if (!BeginDisplay()) return;
    static const char* const Labels[8] = {"是否以实时数据替代日数据", "是否启用主站设置的抄表间隔",
                                          "是否按04F38配置数据项抄表", "是否按04F39配置数据项抄表",
                                          "是否第一轮日抄表优先",     "是否支持带采集器地址通讯",
                                          "是否按电表日冻结时间存储日数据", "备用"};
    // The label is wrapped in std::string because two C strings cannot be added. Bit 7, labelled
    // as spare, is printed like the rest.
    for (unsigned bit = 0; bit < 8; ++bit) Output(std::string(Labels[bit]) + (Rec.Bit("Switches", bit) ? ": 是" : ": 否"), 0);
}
