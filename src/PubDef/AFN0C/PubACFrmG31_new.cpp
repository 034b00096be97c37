/*
 * Prints the state of the terminal itself (F241 to F247) and the voltage statistics of a measuring
 * point (F179, F180). Apart from the statistics, each Display runs the basic class's Display and
 * then prints fields of Rec, using the element index to pair a repeated field with its label or
 * number.
 */
#include "PubDef/AFN0C/PubACFrmG31_new.h"

#include <string>

#include "PubDef/Common/SysUtils.h"
#include "PubDef/Frame/ItemOut.h"

void TAFNC_F241_Class::Display() {
    TAFNC_Basic_Class::Display();
    OutField(*this, "登录时间:", Rec, "Time", "");
}

void TAFNC_F242_Class::Display() {
    TAFNC_Basic_Class::Display();
    OutputParts(0, "登录次数:", IntToStr(static_cast<int32_t>(Rec.Uint("Count"))));
    // The line above prints the count as sent; this loop follows the times actually loaded.
    // CountLogins accepts at most 2729, that is (16383 - 4) / 6 rounded down.
    for (size_t i = 0; i < Rec.Loaded("Time"); ++i) OutField(*this, "登录时间:", Rec, "Time", "", i);
}

void TAFNC_F243_Class::Display() {
    TAFNC_Basic_Class::Display();
    // The element index is the hour, padded to two digits: element 7 prints as 07:00.
    for (size_t h = 0; h < 24; ++h) OutputFormat(0, "%.2d:00 信号强度=%d", h, Rec.Int("Signal", h));
}

void TAFNC_F244_Class::Display() {
    TAFNC_Basic_Class::Display();
    // Used as format strings, so each needs its one %d, in the order of the Minutes elements.
    static const char* const Lines[] = {"A相总累计失压时间=%d",  "B相总累计失压时间=%d", "C相总累计失压时间=%d",
                                        "AB相总累计失压时间=%d", "BC相总累计失压时间=%d", "AC相总累计失压时间=%d",
                                        "ABC相总累计失压时间=%d"};
    for (size_t i = 0; i < 7; ++i) OutputFormat(0, Lines[i], static_cast<int32_t>(Rec.Uint("Minutes", i)));
    OutField(*this, "上次清零日期时间=", Rec, "Cleared", "");
}

void TAFNC_F245COR_Class::Display() {
    TAFNC_Basic_Class::Display();
    OutputParts(0, "终端当前事件类型总数:", IntToStr(Rec.Int("Count")));
    // Erc and Events belong to one repeated group, so the loaded count of Erc bounds both and
    // index k reads a matching pair.
    for (size_t k = 0; k < Rec.Loaded("Erc"); ++k) {
        const int i = static_cast<int>(k) + 1;
        OutputFormat(0, "终端当前第%d类事件代码ERC=%d", i, Rec.Int("Erc", k));
        OutputFormat(0, "终端当前第%d类事件数量=%d", i, Rec.Int("Events", k));
    }
}

void TAFNC_F246_Class::Display() {
    TAFNC_Basic_Class::Display();
    OutField(*this, "掉电总次数 =", Rec, "Total", "");
    for (size_t k = 0; k < 10; ++k) {
        const std::string no = IntToStr(static_cast<int>(k) + 1);
        OutField(*this, "上" + no + "次停上电事件停电时间=", Rec, "Outage", "", k);
        OutField(*this, "上" + no + "次停上电事件上电时间=", Rec, "Restore", "", k);
    }
}

void TAFNC_F247_Class::Display() {
    TAFNC_Basic_Class::Display();
    // Looks at bit 0 alone; the other bits of the byte do not affect the text.
    Output(std::string("电池状态 =") + (Rec.Bit("State", 0) ? "电池未失效!" : "电池失效!"), 0);
}

// F180 inherits this method, so day and month print the same lines. The basic class's Display is
// not called here.
void TAFNC_F179COR_Class::Display() { TVoltageStatisticsDataClass::Display(Rec, *this); }
