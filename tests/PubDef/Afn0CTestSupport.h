#pragma once
// A fixture for class-1 unit tests: creates a unit on the family constructor, loads bytes
// (bounded by their count) and collects its lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PubDef/AFN0C/TAFNC_Basic_Class.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Frame/PubFrmDef.h"

class Afn0CUnitTest : public ::testing::Test {
protected:
    void SetUp() override { Globals().Reset(); }
    void TearDown() override { Globals().Reset(); }

    template <class T>
    std::unique_ptr<T> Shown(const std::vector<uint8_t>& Bytes) {
        auto unit = TAFNC_Basic_Class::Create<T>();
        unit->FrameStream = &frame;
        unit->OnOutput = [this](const std::string& t, uint8_t) { lines.push_back(t); };
        unit->LoadFromBuffer(Bytes.data(), Bytes.size());
        unit->Display();
        return unit;
    }

    TBasciFrameStream frame;  // Pn 0
    std::vector<std::string> lines;
};
