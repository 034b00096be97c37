// AFN 04H F90-F98, F100-F199, F241-F244 and F801: what the golden corpus does not show — the
// rooms of the counted records, lengths by the count received, the accessors editors use and
// the registry entries.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PubDef/AFN04/TAFN4_F100_Class.h"
#include "PubDef/AFN04/TAFN4_F90COR_Class.h"
#include "PubDef/AFN0A/TClassManager0A.h"
#include "PubDef/Common/Globals.h"
#include "Afn4TestSupport.h"

namespace {

using namespace afn4test;

class Afn4Extended : public Afn4Fixture {};

TEST_F(Afn4Extended, CountedRecordsKeepTheirRoomAndAnswerTheLengthReceived) {
    // F104: 200 pairs, of which 129 are kept and shown; only the count is written.
    Bytes f104(1 + 2 * 200, 0x01);
    f104[0] = 200;
    Unit u104(104);
    u104.Load(f104);
    EXPECT_FALSE(u104.Obj->IsShortData());
    EXPECT_EQ(u104.Obj->GetDataLength(), 401);
    const Lines shown = u104.Display();
    ASSERT_EQ(shown.size(), 3u + 1 + 2 * 129);
    EXPECT_EQ(shown.back(), "曲线129的冻结密度 = 1");
    EXPECT_EQ(Write(*u104.Obj), Bytes{200});

    // F801: 30 periods, of which 25 are kept and written with their number.
    Bytes f801 = {0, 0, 0, 0, 30};
    for (int i = 0; i < 30; ++i) f801.insert(f801.end(), {0x00, 0x08, 0x00, 0x09});
    Unit u801(801);
    u801.Load(f801);
    EXPECT_FALSE(u801.Obj->IsShortData());
    EXPECT_EQ(u801.Obj->GetDataLength(), 125);
    const Lines periods = u801.Display();
    EXPECT_THAT(periods, ::testing::Contains("允许抄读电压、电流时段数  = 30"));
    EXPECT_EQ(periods.back(), "第25个允许抄表时段结束时间 = 9 : 0");
    Bytes kept(f801.begin(), f801.begin() + 5 + 4 * 25);
    kept[4] = 25;
    EXPECT_EQ(Write(*u801.Obj), kept);

    // F95: the length byte counts, whatever the record keeps.
    Bytes f95(2 + 120, 'A');
    f95[1] = 120;
    Unit u95(95);
    u95.Load(f95);
    EXPECT_FALSE(u95.Obj->IsShortData());
    EXPECT_EQ(u95.Obj->GetDataLength(), 122);
}

TEST_F(Afn4Extended, F97CORRandomPointsAreReadAndMeasuredButNotWritten) {
    Unit u(97);
    u.Load({0x02, 2, 30, 2, 0, 5, 0, 7, 0});
    EXPECT_EQ(u.Obj->GetDataLength(), 9);
    EXPECT_EQ(u.As<TAFN4_F97COR_Class>().Rec.Uint("Point", 1), 7u);
    EXPECT_EQ(Write(*u.Obj), (Bytes{0x02, 2, 30, 2, 0}));
    EXPECT_EQ(u.Display().size(), 3u + 5);

    // The same points chosen by the master station are written.
    auto& rec = u.As<TAFN4_F97COR_Class>().Rec;
    rec.SetBit("Flags", 1, false);
    EXPECT_EQ(Write(*u.Obj), (Bytes{0x00, 2, 30, 2, 0, 5, 0, 7, 0}));
}

TEST_F(Afn4Extended, F96GBHoldsItsPointsAndF100ClearZeroesItsRecord) {
    Unit f96(96);
    f96.Load({2, 5, 0, 7, 0});
    const auto& points = f96.As<TAFN4_F96GB_Class>().Rec;
    ASSERT_EQ(points.Count("Point"), 2u);
    EXPECT_EQ(points.Uint("Point", 0), 5u);
    EXPECT_EQ(points.Uint("Point", 1), 7u);

    Unit f100(100);
    f100.Load({1, 0, 0, 0, 1});
    f100.Obj->Clear();
    EXPECT_EQ(f100.Obj->GetDataLength(), 1);
    EXPECT_EQ(Write(*f100.Obj), Bytes{0});
}

TEST_F(Afn4Extended, F95NibbleSettersKeepTheOtherNibble) {
    auto f95 = TAFN4_ItemBasic_Class::Create<TAFN4_F95_Class>();
    f95->SetMessageLevel(0x1A);  // the low four bits: 0AH
    f95->SetMessageNo(3);
    EXPECT_EQ(f95->GetMessageLevel(), 0x0A);
    EXPECT_EQ(f95->GetMessageNo(), 3);
    f95->SetMessageNo(0xFF);
    EXPECT_EQ(f95->GetMessageLevel(), 0x0A);
    EXPECT_EQ(f95->Rec.Uint("LevelNo"), 0xAFu);
    f95->SetMessageLevel(0);
    EXPECT_EQ(f95->Rec.Uint("LevelNo"), 0x0Fu);
}

TEST_F(Afn4Extended, RegistryBuildsTheseKeysForBothTerminalTypes) {
    const int keys[] = {90,  91,  92,  93,  94,  95,  96,  97,  98,  100, 104, 105, 106,
                        107, 150, 151, 152, 162, 197, 198, 199, 241, 242, 243, 244, 801};
    for (int termType : {0, 1}) {
        Globals().CurTermType = termType;
        TClassManager0A registry;
        for (int key : keys) {
            const auto* cls = registry.FindClass(key);
            ASSERT_NE(cls, nullptr) << key;
            auto unit = cls->Create();
            EXPECT_EQ(unit->GetFn(), key);
            EXPECT_EQ(unit->GetPnKind(), 0) << key;
        }
    }
}

}  // namespace
