#pragma once
// The table of the data statistics form as the decoders see it. The console hands one to the
// unit walk while that form is open; the decoders of the forward active energy readings add a
// row per answered point. Columns: 0 measuring point, 1 reading time, 2 total, 3 to 6 rates 1
// to 4, 7 daily time tag.
#include <string>

class IDataStatisticsSink {
public:
    virtual ~IDataStatisticsSink() = default;

    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}
    // Appends an empty row; answers its index.
    virtual int AddRow() = 0;
    virtual void SetCell(int Row, int Column, const std::string& Text) = 0;
};
