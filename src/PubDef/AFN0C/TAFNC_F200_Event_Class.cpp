/*
 * Writes the last ten log records of several kinds, one Display per record layout. Each Display
 * first runs the basic class's own, then loops over the records, passing the record index and, for
 * repeated fields, a running second index to OutField. The captions are listed in the order of the
 * stored values, so that second index alone ties a caption to its value. Demand clearing differs
 * in that its records are separate objects in Records, so no record index is passed there.
 */
#include "PubDef/AFN0C/TAFNC_F200_Event_Class.h"

#include <vector>

#include "PubDef/Common/SysUtils.h"
#include "PubDef/Frame/ItemOut.h"

namespace {

// Turns a zero-based index into the number shown, so record 0 reads 最近1.
std::string K(size_t I) { return IntToStr(static_cast<int64_t>(I + 1)); }

}  // namespace

// Code must point to at least four readable bytes. Each byte is converted as a binary number
// without padding: the bytes 12H, 0, 0, 1 in memory order give "1", "0", "0", "18", hence "10018".
std::string OperatorCodeText(const uint8_t* Code) {
    std::string text;
    for (int i = 3; i >= 0; --i) {
        // Digits already collected are dropped: with FFH in Code[2], the text from Code[3] is lost
        // and only the notice is returned.
        if (Code[i] == 0xFF) return "无该数据项";
        text += IntToStr(Code[i]);
    }
    return text;
}

void TAFNC_F183_Class::Display() {
    TAFNC_Basic_Class::Display();
    for (size_t i = 0; i < 10; ++i) {
        const std::string k = "最近" + K(i);
        Output(k + "全失压事件", 0);
        OutField(*this, k + "次全失压发生时刻 = ", Rec, "Start", "", i);
        OutField(*this, k + "次全失压电流值     = ", Rec, "Current", "", i);
        OutField(*this, k + "次全失压结束时刻 = ", Rec, "End", "", i);
        Output("", 0);
    }
    // Adds one more empty line after the tenth record's own; the other displays here end with the
    // record's.
    Output("", 0);
}

void TAFNC_F199_Class::Display() {
    TAFNC_Basic_Class::Display();
    for (size_t i = 0; i < 10; ++i) {
        const std::string k = "最近" + K(i);
        Output(k + "编程事件", 0);
        OutField(*this, k + "次编程事件发生时刻   = ", Rec, "Time", "", i);
        Output(k + "次编程事件操作码代号 = " + OperatorCodeText(Rec.Ptr("Operator", i)), 0);
        // i picks the record and j one of its ten identifiers; K(j) shows j from 1.
        for (size_t j = 0; j < 10; ++j) OutField(*this, k + "次编程数据标示 = " + K(j), Rec, "Ident", "", i, j);
        Output("", 0);
    }
}

void TAFNC_F200_Event_Class::Display() {
    TAFNC_Basic_Class::Display();
    static const char* const totals[] = {
        "正向有功总电能        = ", "反向有功总电能        = ", "第一象限无功总电能    = ",
        "第二象限无功总电能    = ", "第三象限无功总电能    = ", "第四象限无功总电能    = "};
    static const char* const phases[] = {"正向有功总电能     = ", "反向有功总电能     = ", "第一象限无功总电能 = ",
                                         "第二象限无功总电能 = ", "第三象限无功总电能 = ", "第四象限无功总电能 = "};
    const std::string name = GetItemName();
    for (size_t i = 0; i < 10; ++i) {
        const std::string k = "最近" + K(i);
        Output(k + name + "清零记录", 0);
        OutField(*this, k + "次清零事件发生时刻 = ", Rec, "Time", "", i);
        OutField(*this, k + "时段表编程操作者代码   = ", Rec, "Operator", "", i);
        const std::string label = k + "次" + name + "清零事件发生时";
        // e runs on through both loops and must not restart per phase. The 6 totals take 0 to 5,
        // then A相 starts at 6, B相 at 12 and C相 at 18, which uses up the 24 energies. The
        // second-quadrant value of B相 is therefore 12 + 3 = 15.
        size_t e = 0;
        for (const char* total : totals) OutField(*this, label + total, Rec, "Energy", "", i, e++);
        for (const char* phase : {"A相", "B相", "C相"})
            for (const char* caption : phases) OutField(*this, label + phase + caption, Rec, "Energy", "", i, e++);
        Output("", 0);
    }
}

std::string TAFNC_F200_Class::GetItemName() const { return "电表"; }

void TAFNC_F208_Class::Display() {
    TAFNC_Basic_Class::Display();
    for (size_t i = 0; i < 10; ++i) {
        const std::string k = "最近" + K(i) + "次";
        Output(k + "掉电事件记录", 0);
        OutField(*this, k + "掉电开始时间 = ", Rec, "Start", "", i);
        OutField(*this, k + "掉电结束时间 = ", Rec, "End", "", i);
        Output("", 0);
    }
}

void TAFNC_F217_Class::Display() {
    TAFNC_Basic_Class::Display();
    // Name and blanks of each demand caption; its time caption is eight columns narrower.
    struct TPair {
        std::string Name;
        // Must be at least 8, because the time caption subtracts 8 from this unsigned value and a
        // smaller one would wrap to a huge count. The smallest used is 11.
        size_t Blanks;
    };
    // The position in this list is the index of the Pair group, so the order must stay that of the
    // record: six totals, then six entries per phase, 24 in all. B相 with quadrant 2 lands at 6 + 6
    // + 3 = 15.
    std::vector<TPair> pairs = {{"正向有功总", 14}, {"反向有功总", 14}};
    for (const char* q : {"1", "2", "3", "4"}) pairs.push_back({std::string(q) + "象限无功", 15});
    for (const char* phase : {"A相", "B相", "C相"}) {
        pairs.push_back({std::string(phase) + "正向有功总", 11});
        pairs.push_back({std::string(phase) + "反向有功总", 11});
        for (const char* q : {"1", "2", "3", "4"}) pairs.push_back({std::string(phase) + q + "象限无功", 12});
    }
    for (size_t i = 0; i < Records.size(); ++i) {
        auto& rec = Records[i];
        const std::string k = "最近" + K(i);
        Output(k + "需量清零事件", 0);
        OutField(*this, k + "次需量清零事件发生时刻 = ", rec, "Time", "");
        OutField(*this, k + "时段表编程操作者代码   = ", rec, "Operator", "");
        for (size_t j = 0; j < pairs.size(); ++j) {
            const std::string name = k + "需量清零前" + pairs[j].Name + "最大需量";
            OutField(*this, name + std::string(pairs[j].Blanks, ' ') + "= ", rec, "Demand", "", j);
            // 发生时间 fills eight columns, so eight blanks fewer keep the equals signs aligned: 14
            // blanks for the total's demand, 6 for its time.
            OutField(*this, name + "发生时间" + std::string(pairs[j].Blanks - 8, ' ') + "= ", rec, "DemandTime", "", j);
        }
        Output("", 0);
    }
}

void TAFNC_F218_Class::Display() {
    TAFNC_Basic_Class::Display();
    for (size_t i = 0; i < 10; ++i) {
        const std::string k = "最近" + K(i);
        Output(k + "事件清零事件", 0);
        OutField(*this, k + "次事件清零事件发生时刻   = ", Rec, "Time", "", i);
        Output(k + "次事件清零事件操作码代号 = " + OperatorCodeText(Rec.Ptr("Operator", i)), 0);
        OutField(*this, k + "次事件清零数据标识码     = ", Rec, "Ident", "", i);
        Output("", 0);
    }
}

void TAFNC_F219_Class::Display() {
    TAFNC_Basic_Class::Display();
    for (size_t i = 0; i < 10; ++i) {
        const std::string k = "最近" + K(i) + "次";
        Output(k + "校时事件记录", 0);
        OutField(*this, k + "校时操作者代码 = ", Rec, "Operator", "", i);
        OutField(*this, k + "校时前时间     = ", Rec, "Before", "", i);
        OutField(*this, k + "校时后时间     = ", Rec, "After", "", i);
        Output("", 0);
    }
}
