// Class-1 units whose length comes from counts in their bytes: hour densities, rate counts,
// harmonic orders, routes and meters. The explanation lines are in the golden corpus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PubDef/AFN0C/PubACFrmG11.h"
#include "PubDef/AFN0C/PubACFrmG22.h"
#include "PubDef/AFN0C/PubACFrmG31.h"
#include "PubDef/AFN0C/PubACFrmG8.h"
#include "PubDef/AFN0C/PubClsMgr0C.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/DataFormat/PubDatFmt.h"

namespace {

using Bytes = std::vector<uint8_t>;

// One unit given by its leading bytes, with the length those bytes must lead to.
struct Case {
    int fn;
    Bytes head;  // the leading bytes; zeros follow up to 512
    int length;
};

TEST(Afn0CUnitLength, FollowsTheCountsInTheUnit) {
    Globals().Reset();
    // Some lengths worked out: F57 with N = 19 is 1 + 12 * 18 = 217. F85 with density 2 and M = 2
    // is 3 + 2 points * 3 values * 4 bytes = 27. F169 has 2 head bytes and 1 + 6n per route, so
    // routes of 1 and 2 entries give 2 + 7 + 13 = 22.
    const Case cases[] = {
        {57, {19}, 217},
        {57, {1}, 1},
        {57, {0}, 0},  // N = 0 has no length
        {58, {19}, 223},
        {58, {1}, 7},
        {58, {0}, 0},
        {85, {0x01, 0x03, 4}, 23},
        {85, {0x01, 0x02, 2}, 27},
        {85, {0x01, 0x01, 0}, 3 + 16},
        {85, {0x01, 0x00, 2}, 0},  // density 0
        {117, {0x01, 0x03, 0xEE}, 3 + 4 * 239},
        {89, {0x13, 0x01}, 14},
        {109, {0x13, 0x03}, 6},
        {89, {0x13, 0x10}, 0},
        {169, {1, 2, 1, 1, 2, 3, 4, 5, 6, 2}, 22},
        {169, {1, 0}, 2},
        {248, {0, 0, 0, 0, 0, 0xEE}, 6},
        {248, {0, 0, 0, 0, 0, 1, 1, 1, 2}, 24},
        {248, {0, 0, 0, 0, 0, 2, 1, 1, 4}, 62},
        {251, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0}, 26},
    };
    const TClassManager0C manager(nullptr);
    for (const Case& c : cases) {
        Bytes data(512, 0);
        std::copy(c.head.begin(), c.head.end(), data.begin());
        // A meter of F248 takes 8 + 5M bytes, 28 for M = 4. The second meter therefore starts at 6
        // + 28 and its M lies 2 bytes further; left at zero, the length would be 42, not 62.
        if (c.fn == 248 && c.length == 62) data[6 + 2 + 28] = 4;  // the second meter's rate count
        auto unit = manager.FindClass(c.fn)->Create();
        unit->LoadFromBuffer(data.data(), data.size());
        EXPECT_EQ(unit->GetDataLength(), c.length) << "F" << c.fn << " case head byte " << int(c.head[0]);
    }
}

TEST(Afn0CUnitLength, ARouteOrMeterPastTheEndDeclaresMoreThanThereIs) {
    // The second route states 3 entries, 19 bytes, but only 7 are there. It still counts as
    // loaded, and the length is the stated 22 although 10 bytes came.
    const Bytes routes = {1, 2, 0, 3, 1, 2, 3, 4, 5, 6};
    TAFNC_F169_Class f169;
    f169.LoadFromBuffer(routes.data(), routes.size());
    EXPECT_EQ(f169.GetDataLength(), 2 + 1 + 19);
    EXPECT_EQ(f169.Items.Loaded(), 2u);

    // Three meters are stated and the bytes end right after the first (6 + 8 = 14), so the length
    // has to exceed 14 for the unit to be seen as short.
    const Bytes meters = {0, 0, 0, 0, 0, 3, 1, 1, 0, 0, 0, 0, 0, 0};
    TAFNC_F248_Class f248;
    f248.LoadFromBuffer(meters.data(), meters.size());
    EXPECT_GT(f248.GetDataLength(), static_cast<int>(meters.size()));
}

TEST(Afn0CUnitLength, F248ReadsEachMeterByName) {
    // Two meters: Pn 2 with one rate, Pn 9 with none.
    const Bytes d = {0x30, 0x08, 0x13, 0x12, 0x26, 2,    0x02, 0x01, 1,    0,    0,    0x01, 0,   0,
                     0,    0,    0x02, 0,    0,    0x01, 0x02, 0,    0x99, 0x99, 0x99, 0x99, 0x09};
    TAFNC_F248_Class unit;
    unit.LoadFromBuffer(d.data(), d.size());
    // 6 head bytes, 13 for the meter with one rate and 8 for the one without.
    ASSERT_EQ(unit.GetDataLength(), static_cast<int>(d.size()));
    EXPECT_FALSE(unit.NoMeters());
    EXPECT_EQ(unit.Rec.Uint("Count"), 2u);
    EXPECT_EQ(unit.Rec.Decode<TDataFormat15Class>("Date").Day, 13);
    ASSERT_EQ(unit.Items.Loaded(), 2u);
    // The two Pn bytes are a bit mask and a group of eight: 02H 01H is the second point of group
    // 1, 01H 02H the first of group 2, hence 9.
    EXPECT_EQ(unit.MeterPn(0), 2);
    EXPECT_EQ(unit.MeterPn(1), 9);
    EXPECT_EQ(unit.Items[0].Uint("M"), 1u);
    EXPECT_DOUBLE_EQ(TDataFormat14Class::Decode(unit.Items[0].Ptr("Total")), 1.0);
    EXPECT_DOUBLE_EQ(TDataFormat14Class::Decode(unit.Items[0].Ptr("Rate", 0)), 2.0);
    EXPECT_DOUBLE_EQ(TDataFormat14Class::Decode(unit.Items[1].Ptr("Total")), 99999.9999);
    EXPECT_EQ(unit.Items[1].Count("Rate"), 0u);
    EXPECT_EQ(unit.GetFn(), 248);
}

}  // namespace
