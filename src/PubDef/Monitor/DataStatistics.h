#pragma once
// The table of the data statistics form as the decoders see it. The console hands one to the
// unit walk while that form is open; the decoders of the forward active energy readings add a
// row per answered point. Columns: 0 measuring point, 1 reading time, 2 total, 3 to 6 rates 1
// to 4, 7 daily time tag.
#include <cstddef>
#include <cstdint>
#include <string>

#include "PubDef/Common/Format.h"

class IDataStatisticsSink {
public:
    virtual ~IDataStatisticsSink() = default;

    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}
    // Appends an empty row; answers its index.
    virtual int AddRow() = 0;
    virtual void SetCell(int Row, int Column, const std::string& Text) = 0;
};

// Fills one row of the table while a unit is displayed; without a table it does nothing.
class TDataStatisticsRow {
public:
    explicit TDataStatisticsRow(IDataStatisticsSink* Sink) : Sink(Sink) {
        if (Sink) Sink->BeginUpdate();
    }
    ~TDataStatisticsRow() {
        if (Sink) Sink->EndUpdate();
    }
    TDataStatisticsRow(const TDataStatisticsRow&) = delete;
    TDataStatisticsRow& operator=(const TDataStatisticsRow&) = delete;

    // Appends the row of measuring point Pn.
    void Add(int Pn) {
        if (!Sink) return;
        Row = Sink->AddRow();
        Sink->SetCell(Row, 0, Format("%d", Pn));
    }
    // The reading time (A.15), its bytes from last to first: "yy-mm-dd hh:nn".
    void SetTime(const uint8_t* Time) {
        if (Sink) Sink->SetCell(Row, 1, Format("%.2x-%.2x-%.2x %.2x:%.2x", Time[4], Time[3], Time[2], Time[1], Time[0]));
    }
    void SetTotal(const std::string& Text) {
        if (Sink) Sink->SetCell(Row, 2, Text);
    }
    // Rate Index + 1; rates past the fourth have no column.
    void SetRate(size_t Index, const std::string& Text) {
        if (Sink && Index < 4) Sink->SetCell(Row, 3 + static_cast<int>(Index), Text);
    }
    // The daily tag (A.20), its bytes from last to first: "yy-mm-dd".
    void SetDayTag(const uint8_t* Tag) {
        if (Sink) Sink->SetCell(Row, 7, Format("%.2x-%.2x-%.2x", Tag[2], Tag[1], Tag[0]));
    }

private:
    IDataStatisticsSink* Sink;
    int Row = 0;
};
