/*
 * Turns loaded event records into text lines and, for ERC35, also loads and stores them. Each
 * Display runs the base Display before its own lines, either directly or inside OutOverLimitHead
 * or OutReadingPair. Fields are read from Rec by their layout names, repeated ones with an index
 * from 0; where a count in the data sets how many there are, the loop runs to Loaded. Flag bytes
 * and status words are split by shifts and masks, and their texts sit in tables indexed by bit or
 * by value. The stream methods of ERC35 depend on each other's byte order.
 */
#include "PubDef/AFN0E/Erc22To35.h"

#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "PubDef/Frame/ItemOut.h"

// ---- ERC22, ERC23 ---------------------------------------------------------------------------

void TERC22Object::Display() {
    TERCBasicObject::Display();
    Output("【ERC22：有功总电能量差动越限事件记录】", 0);
    OutTime();
    // One byte carries the group number and the start flag: 0x85 is group 5 with the event
    // starting, 0x05 the same group recovering.
    const uint8_t group = static_cast<uint8_t>(Rec.Uint("Group"));
    OutputFormat(0, "电能量差动组号   = %d", group & 0x3F);
    Output((group & 0x80) ? "起/止标志  = 发生" : "起/止标志  = 恢复", 0);
    OutField(*this, "越限时对比总加组有功总电能量 = ", Rec, "CompEnergy", "");
    OutField(*this, "越限时参照总加组有功总电能量 = ", Rec, "RefEnergy", "");
    OutputFormat(0, "越限时差动越限相对偏差值     = %d", Rec.Uint("RelDeviation"));
    OutField(*this, "越限时差动越限绝对偏差值     = ", Rec, "AbsDeviation", "");
    // The points are numbered from 0.
    OutputFormat(0, "对比总加组测量点数量        = %d", Rec.Uint("CompCount"));
    // The line above shows the count byte as received; the loop follows the number of readings
    // actually loaded, so it does not ask for one that is not there.
    for (size_t i = 0; i < Rec.Loaded("CompReading"); ++i)
        OutField(*this, Format("越限时对比总加组第%d测量点有功总电能示值", i), Rec, "CompReading", "", i);
    OutputFormat(0, "参照总加组测量点数量        = %d", Rec.Uint("RefCount"));
    for (size_t i = 0; i < Rec.Loaded("RefReading"); ++i)
        OutField(*this, Format("越限时参照总加组第%d测量点有功总电能示值", i), Rec, "RefReading", "", i);
}

void TERC23Object::Display() {
    TERCBasicObject::Display();
    Output("【ERC23：电控告警事件记录】", 0);
    OutTime();
    OutputFormat(0, "总加组号   = %d", Rec.Uint("Group") & 0x3F);
    // Turns are shown from 1 but stored from bit 0, so 0x05 lists turns 1 and 3.
    std::string turns = "投入轮次： ";
    for (unsigned turn = 1; turn <= 8; ++turn)
        if (Rec.Bit("Turns", turn - 1)) turns += IntToStr(turn) + " ";
    Output(turns + "投入", 0);
    // The kind decides what the two values mean: for 1 the month's energy and its setting, for 2
    // the remainder and the trip threshold. For other kinds the values are not printed, as no
    // caption fits them.
    switch (Rec.Uint("Kind")) {
        case 1:
            Output("电控类别: 月电控", 0);
            OutField(*this, "告警时被控总加组月总加电能量 = ", Rec, "Value", "", 0);
            OutField(*this, "告警时被控总加组月电控定值 = ", Rec, "Value", "", 1);
            break;
        case 2:
            Output("电控类别: 购电控", 0);
            OutField(*this, "告警时被控总加组剩余电能量（费） = ", Rec, "Value", "", 0);
            OutField(*this, "告警时被控总加组购电控跳闸门限 = ", Rec, "Value", "", 1);
            break;
        default:
            Output("电控类别: 其它未知", 0);
    }
}

// ---- ERC24 to ERC26 -------------------------------------------------------------------------

void TERC24Object::Display() {
    // The four texts stand for the values 0 to 3 of flag bits 7-6, so their order matters: 0x41 is
    // phase A with type 1, above the upper-upper limit. The head also prints the base lines, which
    // must not be printed again here.
    OutOverLimitHead("【ERC24：电压越限记录】", {"备用", "越上上限", "越下下限", "备用"});
    OutVoltages();
}

void TERC25Object::Display() {
    // Type 2 differs from the voltage record: here it is the upper limit, there the lower-lower
    // one.
    OutOverLimitHead("【ERC25：电流越限记录】", {"备用", "越上上限", "越上限", "备用"});
    OutCurrents();
}

void TERC26Object::Display() {
    OutOverLimitHead("【ERC26：视在功率越限记录】", {"备用", "越视在功率上上限", "越视在功率上限", "备用"});
    OutputFormat(0, "发生时的视在功率     = %2.4f", Rec.Value("Power"));
    OutputFormat(0, "发生时的视在功率限值 = %2.4f", Rec.Value("Limit"));
}

// ---- ERC27 to ERC31 -------------------------------------------------------------------------

void TERC27Object::Display() {
    TERCBasicObject::Display();
    Output("【ERC27：电能表示度下降记录】", 0);
    OutPointHead();
    OutputFormat(0, "下降前电能表正向有功总电能示值     = %6.4f", Rec.Value("Before"));
    OutputFormat(0, "下降后电能表正向有功总电能示值     = %6.4f", Rec.Value("After"));
}

// First and Second are used as format strings, so each needs exactly one floating-point
// placeholder. Threshold is a plain label, because OutField formats that value itself. The base
// Display is called here, so callers add only their texts.
void TERCReadingPairObject::OutReadingPair(const char* Title, const char* First, const char* Second,
                                           const char* Threshold) {
    TERCBasicObject::Display();
    Output(Title, 0);
    OutPointHead();
    OutputFormat(0, First, Rec.Value("First"));
    OutputFormat(0, Second, Rec.Value("Second"));
    OutField(*this, Threshold, Rec, "Threshold", "");
}

void TERC28Object::Display() {
    OutReadingPair("【ERC28：电能量超差记录】", "电能量超差发生时对应正向有功总电能示值 = %6.4f",
                   "电能量超差发生时正向有功总电能示值     = %6.4f", "电能量超差阈值                         = ");
}

void TERC29Object::Display() {
    OutReadingPair("【ERC29：电能表飞走记录】", "电能表飞走发生前正向有功总电能示值     = %6.4f",
                   "电能表飞走发生后正向有功总电能示值     = %6.4f", "电能表飞走阈值                         = ");
}

void TERC30Object::Display() {
    TERCBasicObject::Display();
    Output("【ERC30：电能表停走记录】", 0);
    OutPointHead();
    OutputFormat(0, "电能表停走发生时正向有功总电能示值     = %6.4f", Rec.Value("Reading"));
    // This threshold is a plain binary byte and prints as an integer, unlike the A.22 threshold of
    // ERC28 and ERC29.
    OutputFormat(0, "电能表停走阈值                         = %d", Rec.Uint("Threshold"));
}

void TERC31Object::Display() {
    TERCBasicObject::Display();
    Output("【ERC31：485抄表失败事件记录】", 0);
    OutPointHead();
    OutField(*this, "最近一次抄表成功时间   =", Rec, "LastTime", "");
    OutField(*this, "最近一次抄表成功正向有功总电能示值 = ", Rec, "Active", "");
    OutField(*this, "最近一次抄表成功正向无功总电能示值 = ", Rec, "Reactive", "");
    Output("", 0);
}

// ---- ERC32 to ERC35 -------------------------------------------------------------------------

void TERC32Object::Display() {
    TERCBasicObject::Display();
    Output("【ERC32：终端与主站通信流量超门限事件记录】", 0);
    OutTime();
    OutputParts(0, "当日已发生流量: ", Rec.Text("DayTraffic"), " 字节");
    OutputParts(0, "月通信流量门限: ", Rec.Text("MonthLimit"), " 字节");
    Output("", 0);
}

namespace {

// A status-word bit: its label and the texts of its two values.
struct TStatusBit {
    const char* Label;
    const char* Clear;
    const char* Set;
};

}  // namespace

void TERC33Object::Display() {
    // Entry i describes bit i + 1 of word 1; bit 0 has no line.
    static const TStatusBit Word1[5] = {{"需量积算方式 :", "滑差", "区间"},
                                        {"时钟电池 :", "正常", "欠压"},
                                        {"停电抄表电池 :", "正常", "欠压"},
                                        {"有功功率方向 :", "正向", "反向"},
                                        {"无功功率方向 :", "正向", "反向"}};
    // A null label marks a bit without a line (bits 3 and 7). The entries stay in the table so
    // that the index remains the bit number.
    static const char* const Word2[8] = {"A相有功相功率方向 :", "B相有功相功率方向 :", "C相有功相功率方向 :", nullptr,
                                         "A相无功相功率方向 :", "B相无功相功率方向 :", "C相无功相功率方向 :", nullptr};
    static const char* const Supplies[4] = {"主电源", "辅助电源", "电池供电", ""};
    static const char* const PhaseEvents[6] = {"失压 :", "欠压 :", "过压 :", "失流 :", "过流 :", "过载 :"};
    static const char* const Word7[8] = {
        "电压逆相序 :", "电流逆相序 :", "电压不平衡 :", "电流不平衡 :", "保留 :", "保留 :", "保留 :", "保留 :"};
    static const char* const Phases[3] = {"A", "B", "C"};

    TERCBasicObject::Display();
    Output("【ERC33：电能表运行状态字变位事件记录】", 0);
    OutTime();
    OutPnLine(PnWord());
    // The change flags are shown as raw hex, numbered from 1 while the record counts from 0. They
    // do not select what follows: all seven status words are printed whether flagged or not.
    for (size_t n = 0; n < 7; ++n) OutputFormat(0, "电表运行状态字变位标志%d:%.2x", n + 1, Rec.Uint("Change", n));

    auto section = [&](int n) { OutputFormat(0, "【电表运行状态字%d：】", n); };
    // Takes the word number as printed, 1 to 7, and shifts it to the record's index from 0.
    // Passing 0 would wrap round to a huge index.
    auto status = [&](int n) { return static_cast<unsigned>(Rec.Uint("Status", static_cast<size_t>(n - 1))); };
    auto happened = [&](const std::string& label, unsigned word, int bit) {
        Output(label + (((word >> bit) & 1) ? "发生" : "未发生"), 0);
    };

    section(1);
    // With word 1 = 0x0004 only bit 2 is set, so i = 1 reports the clock battery as undervoltage
    // and the other four entries show their clear text.
    for (int i = 0; i < 5; ++i)
        Output(std::string(Word1[i].Label) + (((status(1) >> (i + 1)) & 1) ? Word1[i].Set : Word1[i].Clear), 0);

    Output("", 0);
    section(2);
    for (int bit = 0; bit < 8; ++bit)
        if (Word2[bit]) Output(std::string(Word2[bit]) + (((status(2) >> bit) & 1) ? "反向" : "正向"), 0);

    Output("", 0);
    section(3);
    // Word 3 mixes single bits with a two-bit supply mode in bits 1-2. For 0x0A that gives the
    // first period set, mode 1 (auxiliary supply), programming allowed and the relay closed.
    const unsigned w3 = status(3);
    Output(std::string("当前运行时段 :") + ((w3 & 0x01) ? "第二套" : "第一套"), 0);
    // Supply mode 3 has no name: the label alone.
    Output(std::string("欠压 :") + Supplies[(w3 >> 1) & 0x03], 0);
    Output(std::string("编程允许 :") + ((w3 & 0x08) ? "允许" : "禁止"), 0);
    Output(std::string("继电器状态 :") + ((w3 & 0x10) ? "断" : "通"), 0);

    // Phases A, B and C have words 4, 5 and 6 with the same bit meanings, so one loop serves all
    // three: phase 1 is B and reads word 5.
    for (int phase = 0; phase < 3; ++phase) {
        Output("", 0);
        section(4 + phase);
        const std::string p = Phases[phase];
        const unsigned w = status(4 + phase);
        for (int bit = 0; bit < 6; ++bit) happened(p + "相" + PhaseEvents[bit], w, bit);
        happened(p + "相反向 :", w, 6);
        happened(p + "相断相 :", w, 7);
    }

    // Word 7 follows word 6 without an empty line.
    section(7);
    // The upper four bits are labelled as reserved but still get a line each.
    for (int bit = 0; bit < 8; ++bit) happened(Word7[bit], status(7), bit);
}

void TERC34Object::Display() {
    static const char* const Types[4] = {"异常类型=无效", "异常类型=一次侧短路", "异常类型=二次侧短路",
                                         "异常类型=二次侧开路"};
    static const char* const Phases[3] = {"A 相 = ", "B 相 = ", "C 相 = "};
    TERCBasicObject::Display();
    Output("【ERC34：CT异常事件记录】", 0);
    OutPointHead();
    const uint8_t flags = static_cast<uint8_t>(Rec.Uint("Flags"));
    OutBitRow("异常标志    ", flags);
    // The cast to eight bits keeps this index within 0 to 3. For 0x81 the type is 2, a
    // secondary-side short circuit, and the loop below marks phase A alone.
    Output(Types[flags >> 6], 0);
    for (int bit = 0; bit < 3; ++bit)
        Output(std::string(Phases[bit]) + ((flags & (1 << bit)) ? "有事件" : "无事件"), 0);
}

// The base class does the loading; its result is reported whatever it is and returned unchanged,
// so the sink has no influence on the caller.
int TERC35Object::LoadFromBuffer(const uint8_t* Buffer, size_t DataLen) {
    const int used = TERCLayoutObject::LoadFromBuffer(Buffer, DataLen);
    if (OnDownlink) OnDownlink("Result=" + IntToStr(used), 0);
    return used;
}

void TERC35Object::LoadFromStream(TMemoryStream& Stream) {
    // Nine bytes are the code, Le, five time bytes, the port and the count. No meter block is
    // among them, even when the count is not zero.
    uint8_t fixed[9];
    ReadStream(Stream, fixed, sizeof fixed);
    LoadRecord(fixed, sizeof fixed, false);
}

// The write order must match the nine bytes that LoadFromStream reads: the base part first, then
// time, port and count. A field added on one side only would shift whatever follows in the stream.
void TERC35Object::SaveToStream(TMemoryStream& Stream) const {
    TERCBasicObject::SaveToStream(Stream);
    Stream.Write(Rec.Ptr("Time"), 5);
    Stream.WriteByte(static_cast<uint8_t>(Rec.Uint("Port")));
    Stream.WriteByte(static_cast<uint8_t>(Rec.Uint("Count")));
}

void TERC35Object::Display() {
    TERCBasicObject::Display();
    Output("【ERC35：发现未知电表事件记录】", 0);
    OutTime();
    OutputParts(0, "终端通信端口号   =", IntToStr(Rec.Uint("Port") & 0x3F));
    OutputParts(0, "发现块数   =", Rec.Text("Count"));
    static const char* const Phases[3] = {"电表所在相别 A 相 = ", "电表所在相别 B 相 = ", "电表所在相别 C 相 = "};
    for (size_t k = 0; k < Rec.Loaded("Meter"); ++k) {
        OutField(*this, "第" + IntToStr(k + 1) + "块未知电表通信地址", Rec, "Address", "", k);
        // One byte holds the phases in bits 5-7 and the carrier quality in bits 0-3. For 0xA3,
        // phases A and C are valid, B is not, and the quality is 3.
        const unsigned phase = static_cast<unsigned>(Rec.Uint("Phase", k));
        for (int bit = 0; bit < 3; ++bit)
            Output(std::string(Phases[bit]) + (((phase >> (5 + bit)) & 1) ? "有效" : "无效"), 0);
        OutputParts(0, "载波信号品质 = ", IntToStr(phase & 0x0F));
        // Only the two low bits count, so 0x05 is read as protocol 1; values 2 and 3 are reserved.
        switch (Rec.Uint("Protocol", k) & 0x03) {
            case 0:
                Output("电表通信协议 = 0  DL/T645-1997", 0);
                break;
            case 1:
                Output("电表通信协议 = 1  DL/T645-2007", 0);
                break;
            default:
                Output("备用", 0);
        }
    }
}
