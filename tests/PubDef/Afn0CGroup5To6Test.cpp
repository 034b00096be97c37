#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Afn0CTestSupport.h"
#include "PubDef/AFN0C/PubACFrmG5.h"
#include "PubDef/AFN0C/PubACFrmG6.h"
#include "PubDef/AFN0C/PubACFrmG19.h"
#include "PubDef/AFN0C/PubClsMgr0C.h"

namespace {

class Group5To6Test : public Afn0CUnitTest {
protected:
    TClassManager0C manager{nullptr};
};

// The length follows the loaded M; M = EEH keeps each unit's own rule. Displaying the unit
// changes neither the length nor the bytes written back.
TEST_F(Group5To6Test, LengthFollowsTheLoadedRateCountAndSurvivesDisplay) {
    struct {
        int Fn;
        uint8_t M;
        int Length;
    } cases[] = {
        {33, 4, 91},    {33, 0, 23},  {33, 0xEE, 4069},  {34, 2, 57},    {36, 2, 48},     {36, 0xEE, 3352}, {35, 2, 48},
        {35, 0xEE, 76}, {37, 0, 23},  {37, 0xEE, 91},    {38, 0xEE, 91}, {39, 1, 34},     {40, 0xEE, 76},   {41, 0, 5},
        {145, 4, 41},   {145, 0, 13}, {152, 0xEE, 1679}, {41, 2, 13},    {48, 0xEE, 957},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("F" + std::to_string(c.Fn) + " M " + std::to_string(c.M));
        const bool Fifth = c.Fn >= 41 && c.Fn <= 48;  // the day and month units lead with M
        std::vector<uint8_t> b(static_cast<size_t>(c.Length), 0x11);
        b[Fifth ? 0 : 5] = c.M;
        const auto* cls = manager.FindClass(c.Fn);
        ASSERT_NE(cls, nullptr);
        std::unique_ptr<TAFNC_Basic_Class> unit = cls->Create();
        unit->FrameStream = &frame;
        unit->OnOutput = [this](const std::string& t, uint8_t) { lines.push_back(t); };
        unit->LoadFromBuffer(b.data(), b.size());
        EXPECT_EQ(unit->GetDataLength(), c.Length);
        unit->Display();
        EXPECT_EQ(unit->GetDataLength(), c.Length);
        TMemoryStream s;
        unit->WriteToStream(s);
        EXPECT_EQ(s.Bytes(), b);
    }
}

// M = EEH on a unit read with four rates shows four rate lines per block.
TEST_F(Group5To6Test, NoRateCountShowsFourRatesPerBlock) {
    std::vector<uint8_t> b(76, 0xEE);
    auto unit = Shown<TAFNC_F35_Class>(b);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "费率数M   = 无数据"), 1);
    size_t rateLines = 0;
    for (const auto& l : lines) rateLines += l.find("费率 ") != std::string::npos;
    EXPECT_EQ(rateLines, 16u);
}

}  // namespace
