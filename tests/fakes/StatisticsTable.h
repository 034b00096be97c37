#pragma once
// The data statistics table as the decoders see it, kept in memory: eight text columns per row;
// a row or cell written outside BeginUpdate/EndUpdate fails the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PubDef/Monitor/DataStatistics.h"

class TStatisticsTable : public IDataStatisticsSink {
public:
    void BeginUpdate() override { ++begins; }
    void EndUpdate() override { ++ends; }
    int AddRow() override {
        EXPECT_EQ(begins, ends + 1) << "row added outside an update";
        rows.emplace_back(8);
        return static_cast<int>(rows.size()) - 1;
    }
    void SetCell(int Row, int Column, const std::string& Text) override {
        EXPECT_EQ(begins, ends + 1) << "cell set outside an update";
        rows.at(Row).at(Column) = Text;
    }
    std::vector<std::vector<std::string>> rows;
    int begins = 0, ends = 0;
};
