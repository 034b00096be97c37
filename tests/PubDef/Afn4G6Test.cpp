// Control parameters per total-add group F41-F48 beyond their golden cases: F41's two forms of
// its record and the fixed-group lengths.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PubDef/AFN04/PubA4FrmG6.h"
#include "Afn4TestSupport.h"

using ::testing::ElementsAre;

namespace {

using namespace afn4test;

class Afn4G6 : public Afn4Fixture {};

TEST_F(Afn4G6, F41LoadsTheEditorFormAndWritesItBack) {
    auto fresh = TAFN4_ItemBasic_Class::Create<TAFN4_F41Item_Class>();
    EXPECT_EQ(Write(*fresh), Bytes{0x00});

    auto item = TAFN4_ItemBasic_Class::Create<TAFN4_F41Item_Class>();
    item->LoadFromFrame(Frame(41, {0x05, 0x01, 0x20, 0x81, 0x02, 0x50, 0x81}, 1), 7);
    EXPECT_EQ(item->GetDataLength(), 7);
    EXPECT_TRUE(item->IsSchemeUsed(2));
    EXPECT_TRUE(item->IsPeriodUsed(2, 1));
    EXPECT_FALSE(item->IsPeriodUsed(2, 0));

    // A scheme dropped in the editor leaves byte 0.
    item->Edit.SetUint("SchemeUsed", 0, 2);
    EXPECT_EQ(Write(*item), (Bytes{0x01, 0x01, 0x20, 0x81}));
    EXPECT_EQ(item->GetDataLength(), 4);

    // A period used without a value writes the editor's zero value.
    item->Edit.SetUint("PeriodUsed", 1, 0, 7);
    EXPECT_EQ(Write(*item), (Bytes{0x01, 0x81, 0x20, 0x81, 0x00, 0x00}));
}

TEST_F(Afn4G6, FixedGroupsMeasureSixtyFourRecords) {
    const struct {
        int Fn, Fixed;
    } groups[] = {{41, 75}, {42, 6}, {43, 1}, {44, 8}, {45, 1}, {46, 5}, {47, 17}, {48, 1}};
    for (const auto& g : groups) {
        SCOPED_TRACE(g.Fn);
        Unit unit(g.Fn);
        EXPECT_EQ(unit.Obj->GetPnKind(), 1);
        EXPECT_EQ(unit.Obj->GetDataLength(), (g.Fixed + 2) * 64);
    }
}

TEST_F(Afn4G6, EmptyGroupShowsItsHeadingAndHasOnlyItem255) {
    Unit unit(42);
    EXPECT_EQ(unit.Obj->GetDataLength(), 512);
    EXPECT_THAT(unit.Display(), ElementsAre(D49, "F42 厂休功控参数 ", D49));
    EXPECT_TRUE(unit.Obj->HasItem(255));
    EXPECT_FALSE(unit.Obj->HasItem(5));
    unit.Load({0x20, 0x81, 0x30, 0x08, 0x04, 0x82}, 5);
    EXPECT_TRUE(unit.Obj->HasItem(5));
}

}  // namespace
