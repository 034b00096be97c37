/*
 * Builds AFN 0DH data units through the class registry and compares them with a table of expected
 * lengths and kinds. The first test feeds each listed unit the same filler bytes with three
 * different point counts, then checks the unit's numbers, its length and the bytes it writes back.
 * The second covers the rate curves, whose length depends on two count bytes instead of one. Both
 * reset the globals before they create the registry, and each case loads into a fresh unit.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PubDef/AFN0D/PubClsMgr0D.h"
#include "PubDef/Common/Globals.h"

namespace {

struct TUnitRow {
    // One expected row. With PointSize nonzero the length is Fixed + points * PointSize, so F73
    // with 3 points is 7 + 3 * 2 = 13 bytes; with PointSize 0 the length is Fixed whatever byte 6
    // holds.
    int Fn;
    int PointSize;  // bytes per curve point (per rate value for the rate curves); 0: fixed unit
    int Fixed;      // the fixed length, or the head before the points
    int PnKind;
    int FreezeKind;
};

// The length rule, the Pn kind and the freeze kind the header shows, of every unit built here.
const TUnitRow Rows[] = {
    {73, 2, 7, 1, 4},   {74, 2, 7, 1, 4},   {75, 4, 7, 1, 4},   {76, 4, 7, 1, 4},   {81, 3, 7, 2, 4},
    {88, 3, 7, 2, 4},   {89, 2, 7, 2, 4},   {91, 2, 7, 2, 4},   {92, 3, 7, 2, 4},   {95, 3, 7, 2, 4},
    {97, 4, 7, 2, 4},   {100, 4, 7, 2, 4},  {101, 4, 7, 2, 4},  {104, 4, 7, 2, 4},  {105, 2, 7, 2, 4},
    {108, 2, 7, 2, 4},  {138, 2, 7, 3, 0},  {145, 4, 7, 2, 4},  {148, 4, 7, 2, 4},  {109, 6, 7, 1, 0},
    {110, 6, 7, 1, 0},  {113, 0, 117, 2, 1}, {115, 0, 117, 2, 1}, {116, 0, 117, 2, 1}, {118, 0, 117, 2, 1},
    {121, 0, 80, 2, 0}, {123, 0, 80, 2, 0}, {65, 0, 8, 1, 3},   {66, 0, 8, 1, 3},   {129, 0, 17, 3, 1},
    {130, 0, 16, 3, 1}, {153, 0, 23, 2, 1}, {155, 0, 23, 2, 1}, {154, 0, 20, 2, 4}, {156, 0, 20, 2, 4},
    {157, 0, 22, 2, 4}, {159, 0, 22, 2, 4}, {158, 0, 19, 2, 4}, {160, 0, 19, 2, 4}, {210, 0, 44, 2, 1},
    {211, 0, 7, 2, 1},  {212, 0, 6, 2, 3},
};

TEST(Afn0DUnitTable, LengthsKindsAndWriteBackFollowTheUnit) {
    Globals().Reset();
    const TClassManager0D registry(nullptr);
    // Sized for the longest unit in the table: a 7-byte head and 255 points of 6 bytes (F109,
    // F110), 1537 bytes in all.
    const std::vector<uint8_t> data(7 + 255 * 6, 0x11);
    for (const TUnitRow& row : Rows) {
        SCOPED_TRACE(row.Fn);
        const auto* cls = registry.FindClass(row.Fn);
        ASSERT_NE(cls, nullptr);
        for (uint8_t points : {0, 3, 255}) {
            std::vector<uint8_t> bytes = data;
            bytes[6] = points;  // the point count of a curve tag
            auto unit = cls->Create();
            unit->LoadFromBuffer(bytes.data(), bytes.size());
            EXPECT_EQ(unit->GetFn(), row.Fn);
            EXPECT_EQ(unit->GetPnKind(), row.PnKind);
            EXPECT_EQ(unit->GetFreezeKind(), row.FreezeKind);
            const int length = row.PointSize ? row.Fixed + points * row.PointSize : row.Fixed;
            EXPECT_EQ(unit->GetDataLength(), length);
            // The wire bytes come back as they came, the time tag first.
            TMemoryStream out;
            unit->WriteToStream(out);
            EXPECT_EQ(out.Bytes(), std::vector<uint8_t>(bytes.begin(), bytes.begin() + length));
        }
    }
}

TEST(Afn0DUnitTable, RateCurvesCountTheTotalAndEveryRatePerPoint) {
    Globals().Reset();
    const TClassManager0D registry(nullptr);
    // Length is 8 + 4 * (M + 1) * Points: the total and M rates, 4 bytes each, for every point.
    // Two points with M = 4 give 8 + 4 * 5 * 2 = 48. With no points the 8-byte head remains. An M
    // of 0xEE is counted as the plain number 238, hence the 239.
    struct {
        int Points, M, Length;
    } const cases[] = {{0, 4, 8}, {2, 4, 48}, {1, 2, 20}, {3, 0, 20}, {255, 255, 8 + 4 * 256 * 255}, {0, 0xEE, 8},
                       {1, 0xEE, 8 + 4 * 239}};
    for (int fn : {111, 112, 149, 150, 151, 152}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "F" << fn << " n " << c.Points << " M " << c.M);
            std::vector<uint8_t> bytes(8 + 4 * 256 * 255, 0);
            bytes[6] = static_cast<uint8_t>(c.Points);
            bytes[7] = static_cast<uint8_t>(c.M);
            auto unit = registry.FindClass(fn)->Create();
            unit->LoadFromBuffer(bytes.data(), bytes.size());
            EXPECT_EQ(unit->GetDataLength(), c.Length);
        }
    }
}

}  // namespace
