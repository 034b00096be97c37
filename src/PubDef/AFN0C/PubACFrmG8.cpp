#include "PubDef/AFN0C/PubACFrmG8.h"

#include "PubDef/Common/Format.h"

void TAFNC_F57_Class::Display() {
    OutputFormat(0, "谐波次数=%d", Rec.Int("N"));
    const char* const voltages[][2] = {
        {"UA", "A相%2d次谐波电压 = "}, {"UB", "B相%2d次谐波电压 = "}, {"UC", "C相%2d次谐波电压 = "}};
    for (size_t p = 0; p < 3; ++p) {
        if (p > 0) Output("", 0);
        for (size_t i = 0; i < Rec.Loaded(Rec.Field(voltages[p][0])); ++i)
            OutFormat07(Format(voltages[p][1], static_cast<int>(i) + 2), Rec.Ptr(Rec.Field(voltages[p][0]), i), "");
    }
    const char* const currents[][2] = {
        {"IA", "A相%2d次谐波电流 = "}, {"IB", "B相%2d次谐波电流 = "}, {"IC", "C相%2d次谐波电流 = "}};
    for (const auto& c : currents) {
        Output("", 0);
        Output("", 0);
        for (size_t i = 0; i < Rec.Loaded(Rec.Field(c[0])); ++i)
            OutFormat06(Format(c[1], static_cast<int>(i) + 2), Rec.Ptr(Rec.Field(c[0]), i), "");
    }
    Output("", 0);
}

void TAFNC_F58_Class::Display() {
    OutputFormat(0, "谐波次数=%d", Rec.Int("N"));
    // Field, label; a total has no order.
    const char* const parts[][2] = {{"TotalUA", "A相总谐波电压含有率 = "}, {"UA", "A相%2d次谐波电压含有率 = "},
                                    {"TotalUB", "B相总谐波电压含有率 = "}, {"UB", "B相%2d次谐波电压含有率 = "},
                                    {"TotalUC", "C相总谐波电压含有率 = "}, {"UC", "C相%2d次谐波电压含有率 = "},
                                    {"IA", "A相%2d次谐波电流含有率 = "},   {"IB", "B相%2d次谐波电流含有率 = "},
                                    {"IC", "C相%2d次谐波电流含有率 = "}};
    for (const auto& p : parts) {
        if (std::string_view(p[0]).starts_with("Total")) {
            OutFormat05(p[1], Rec.MutablePtr(Rec.Field(p[0])), "");
            continue;
        }
        for (size_t i = 0; i < Rec.Loaded(Rec.Field(p[0])); ++i)
            OutFormat05(Format(p[1], static_cast<int>(i) + 2), Rec.MutablePtr(Rec.Field(p[0]), i), "");
    }
    Output("", 0);
}
