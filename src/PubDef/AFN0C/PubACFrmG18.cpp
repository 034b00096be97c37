#include "PubDef/AFN0C/PubACFrmG18.h"

#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"

namespace {

// The statistics table's columns: the total, then rates 1 to 4.
constexpr int TotalColumn = 2;
constexpr size_t RateColumns = 4;

// Fills one statistics row while the unit is displayed; without a table it does nothing.
class TStatisticsRow {
public:
    explicit TStatisticsRow(IDataStatisticsSink* Sink) : Sink(Sink) {
        if (Sink) Sink->BeginUpdate();
    }
    ~TStatisticsRow() {
        if (Sink) Sink->EndUpdate();
    }
    TStatisticsRow(const TStatisticsRow&) = delete;
    TStatisticsRow& operator=(const TStatisticsRow&) = delete;

    void Add() {
        if (Sink) Row = Sink->AddRow();
    }
    void Set(int Column, const std::string& Text) {
        if (Sink) Sink->SetCell(Row, Column, Text);
    }

private:
    IDataStatisticsSink* Sink;
    int Row = 0;
};

}  // namespace

void TAFNC_FG18_class::Display() {
    TAFNC_Basic_Class::Display();
    TStatisticsRow Stats(Statistics);
    OutFormat15("抄表时间 =", Rec.MutablePtr("Time"), "");
    Stats.Add();
    Stats.Set(0, IntToStr(FramePn()));
    // The time bytes as the line above left them, latest first.
    const uint8_t* Time = Rec.Ptr("Time");
    Stats.Set(1, Format("%.2x-%.2x-%.2x %.2x:%.2x", Time[4], Time[3], Time[2], Time[1], Time[0]));
    Output("费率数 = " + IntToStr(static_cast<int64_t>(Rec.Uint("M"))) + "个", 0);
    const std::string Caption = GetItemName();
    std::string Value;
    OutFormat14(Caption + " = ", Rec.Ptr("Total"), "kWh", Value);
    Stats.Set(TotalColumn, Value);
    for (size_t r = 0; r < Rec.Loaded("Rate"); ++r) {
        OutFormat14("费率" + IntToStr(static_cast<int64_t>(r + 1)) + Caption + " = ", Rec.Ptr("Rate", r), "kWh", Value);
        if (r < RateColumns) Stats.Set(TotalColumn + 1 + static_cast<int>(r), Value);
    }
    Output("", 0);
}

void TAFNC_FG181_class::Display() {
    TAFNC_Basic_Class::Display();
    OutFormat15("抄表时间 =", Rec.MutablePtr("Time"), "");
    Output("费率数 = " + IntToStr(static_cast<int64_t>(Rec.Uint("M"))) + "个", 0);
    const std::string Caption = GetItemName();
    OutFormat11(Caption + " = ", Rec.Ptr("Total"), "kWh");
    for (size_t r = 0; r < Rec.Loaded("Rate"); ++r)
        OutFormat11("费率" + IntToStr(static_cast<int64_t>(r + 1)) + Caption + " = ", Rec.Ptr("Rate", r), "kWh");
    Output("", 0);
}
