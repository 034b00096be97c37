/*
 * Writes the last ten programming records for tariff tables, time zones, combination mode and
 * settlement days. The two table units keep their records as separate objects in Records and
 * flatten nested tables into one running index; the other two address a single Rec by record
 * index. Either way the basic class's Display runs first.
 */
#include "PubDef/AFN0C/TAFNC_F220_Class.h"

#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/Frame/ItemOut.h"

namespace {

std::string N(size_t I) { return IntToStr(static_cast<int64_t>(I + 1)); }

}  // namespace

void TAFNC_F220_Class::Display() {
    TAFNC_Basic_Class::Display();
    for (size_t i = 0; i < Records.size(); ++i) {
        auto& rec = Records[i];
        const std::string k = "最近" + N(i);
        Output(k + "次时段表编程记录", 0);
        OutField(*this, k + "次时段表编程记录发生时刻 = ", rec, "Time", "");
        OutField(*this, k + "次时段表编程操作者代码   = ", rec, "Operator", "");
        // Counts on across sets and tables, because the record stores all 224 segments as one flat
        // group. The index equals (set * 8 + t) * 14 + s: the second set's third table, fifth
        // segment is (8 + 2) * 14 + 4 = 144.
        size_t seg = 0;
        for (const char* set : {"次第一套时段表编程第", "次第二套时段表编程第"})
            for (size_t t = 0; t < 8; ++t) {
                Output(k + set + N(t) + "时段表 = ", 0);
                for (size_t s = 0; s < 14; ++s, ++seg) {
                    OutField(*this, "时段" + N(s) + "时间 = ", rec, "Start", "", seg);
                    OutputParts(0, "时段", N(s), "费率 = ", rec.Text("Rate", seg));
                }
            }
        Output("", 0);
    }
}

void TAFNC_F221_Class::Display() {
    TAFNC_Basic_Class::Display();
    for (size_t i = 0; i < Records.size(); ++i) {
        auto& rec = Records[i];
        const std::string k = "最近" + N(i);
        Output(k + "次时区表编程记录", 0);
        OutField(*this, k + "次时区表编程记录发生时刻 = ", rec, "Time", "");
        OutField(*this, k + "次时区表编程操作者代码   = ", rec, "Operator", "");
        // Also runs on across both sets: the first takes zones 0 to 13, the second 14 to 27, while
        // the caption number z restarts at 1.
        size_t zone = 0;
        for (const auto& [head, name] :
             {std::pair{"次第一套时段表编程第 = ", "第一套时时区"}, std::pair{"次第二套时段表编程", "第二套时时区"}}) {
            Output(k + head, 0);
            for (size_t z = 0; z < 14; ++z, ++zone) {
                OutField(*this, name + N(z) + "时间 = ", rec, "Start", "", zone);
                Output(name + N(z) + "时段表号 = " + rec.Text("Table", zone), 0);
            }
        }
        Output("", 0);
    }
}

void TAFNC_F222_Class::Display() {
    TAFNC_Basic_Class::Display();
    for (size_t i = 0; i < 10; ++i) {
        const std::string k = N(i) + "次";
        OutputParts(0, "最近", k, "有功组合方式编程记录");
        OutField(*this, "最近" + k + "有功组合方式编程发生时刻     = ", Rec, "Time", "", i);
        OutField(*this, "最近" + k + "有功组合方式编程操作者代码   = ", Rec, "Operator", "", i);
        // The mode byte appears as lowercase hexadecimal without prefix or padding, so 05H reads
        // "5".
        OutputParts(0, "第", k, "有功组合方式编程前的有功组合方式特征字=", Format("%x", static_cast<unsigned>(Rec.Uint("Mode", i))));
        Output("", 0);
    }
}

void TAFNC_F223_Class::Display() {
    TAFNC_Basic_Class::Display();
    for (size_t i = 0; i < 10; ++i) {
        const std::string k = "最近" + N(i) + "次";
        Output(k + "结算日编程记录", 0);
        OutField(*this, k + "结算日编程记录发生时刻     = ", Rec, "Time", "", i);
        OutField(*this, k + "结算日编程记录操作者代码   = ", Rec, "Operator", "", i);
        for (size_t j = 0; j < 3; ++j)
            OutFormat24MonDay("第" + N(j) + "结算日编程前每月第" + N(j) + "结算日数据  =", Rec.MutablePtr("Day", i, j),
                              "");
        Output("", 0);
    }
}
