// Measuring-point parameters F25-F32 beyond their golden cases: groups keyed by Pn, the
// no-data rewrite of F27, the room of F31; and the load-and-write-back sweep over every plain
// record of F25-F48.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PubDef/AFN04/PubA4FrmG4.h"
#include "PubDef/AFN04/PubA4FrmG5.h"
#include "PubDef/AFN04/PubA4FrmG6.h"
#include "Afn4TestSupport.h"

namespace {

using namespace afn4test;

class Afn4G4 : public Afn4Fixture {};

// Bytes 0, 7, 14 ... of a running pattern, so that a field read from the wrong place shows.
Bytes Pattern(size_t n, uint8_t seed = 0x11) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(seed + 7 * i);
    return b;
}

TEST_F(Afn4G4, PointGroupsKeepOneItemPerPnAndStepByOneItem) {
    const struct { int Fn, ItemLength; } groups[] = {{25, 11}, {26, 57}, {28, 4}};
    for (const auto& g : groups) {
        SCOPED_TRACE(g.Fn);
        Unit unit(g.Fn);
        EXPECT_EQ(unit.Obj->GetPnKind(), 2);
        EXPECT_EQ(unit.Obj->GetDataLength(), g.ItemLength);
        EXPECT_EQ(unit.Obj->GetItemDataLength(), g.ItemLength);
        unit.Load(Pattern(g.ItemLength, 0x01), 3).Load(Pattern(g.ItemLength, 0x40), 3);
        auto& group = unit.As<TAFN4_Group_Class>();
        ASSERT_EQ(group.Items.size(), 1u);
        EXPECT_EQ(group.Items[0]->No, 3);
        EXPECT_EQ(Write(*unit.Obj, 3), Pattern(g.ItemLength, 0x40));
    }
}

TEST_F(Afn4G4, F25ItemKeepsItsElevenBytesInAFile) {
    auto item = TAFN4_ItemBasic_Class::Create<TAFN4_F25Item_Class>();
    item->Rec.Load(Pattern(11).data(), 11);
    TMemoryStream file;
    item->SaveToStream(file);
    EXPECT_EQ(file.Bytes(), Pattern(11));
    file.SetPosition(0);
    auto back = TAFN4_ItemBasic_Class::Create<TAFN4_F25Item_Class>();
    back->LoadFromStream(file);
    EXPECT_EQ(Write(*back), Pattern(11));
}

TEST_F(Afn4G4, F27ShowsFFAsNoDataAndKeepsEEInItsRecord) {
    Bytes data(24, 0);
    data[0] = data[1] = 0xFF;
    Unit unit(27);
    unit.Load(data);
    EXPECT_EQ(unit.Display()[3], "A相电阻无该项数据");
    Bytes expected(24, 0);
    expected[0] = expected[1] = 0xEE;
    EXPECT_EQ(Write(*unit.Obj), expected);
}

// A count above the room of F31, F34 or F35: the unit is stepped over whole, shows and writes
// back what the record holds.
TEST_F(Afn4G4, CountsAboveTheRoomKeepTheFirstElementsAndTheWireLength) {
    const struct {
        int Fn;
        size_t Size, Room;
        size_t FirstLines, LinesPerElement;
    } units[] = {{31, 6, 22, 3, 1}, {34, 6, 31, 1, 5}, {35, 2, 21, 1, 1}};
    for (const auto& u : units) {
        SCOPED_TRACE(u.Fn);
        const size_t n = u.Room + 8;
        Bytes data = Pattern(1 + u.Size * n, 0x21);
        data[0] = static_cast<uint8_t>(n);

        Unit unit(u.Fn);
        unit.Load(data);
        EXPECT_FALSE(unit.Obj->IsShortData());
        EXPECT_EQ(unit.Obj->GetDataLength(), static_cast<int>(data.size()));
        EXPECT_EQ(unit.Display().size(), u.FirstLines + u.Room * u.LinesPerElement);
        Bytes held(data.begin(), data.begin() + 1 + u.Size * u.Room);
        held[0] = static_cast<uint8_t>(u.Room);
        EXPECT_EQ(Write(*unit.Obj), held);

        // One byte missing from the whole unit: short, though the room is full.
        Unit cut(u.Fn);
        cut.Load(Bytes(data.begin(), data.end() - 1));
        EXPECT_TRUE(cut.Obj->IsShortData());

        Unit none(u.Fn);
        none.Load({0x00});
        EXPECT_EQ(none.Obj->GetDataLength(), 1);
    }
}

// Every plain record of F25-F48 written back as it came: fixed ones from a pattern, counted
// ones with counts inside their room. Point and group records go through their group (Pn 1).
TEST_F(Afn4G4, PlainRecordsWriteBackTheBytesTheyLoaded) {
    auto counted = [](size_t length, std::vector<std::pair<size_t, uint8_t>> counts) {
        Bytes b = Pattern(length);
        for (auto [at, value] : counts) b[at] = value;
        return b;
    };
    const struct {
        int Fn;
        Bytes Data;
    } cases[] = {
        {25, Pattern(11)},
        {26, Pattern(57)},
        {27, Pattern(24)},
        {28, Pattern(4)},
        {29, Pattern(12)},
        {30, Pattern(1)},
        {31, counted(1 + 6 * 3, {{0, 3}})},
        {32, Pattern(2)},
        {34, counted(1 + 6 * 2, {{0, 2}})},
        {35, counted(1 + 2 * 21, {{0, 21}})},
        {37, counted(7 + 4 * 7, {{6, 0x87}})},
        {42, Pattern(6)},
        {43, Pattern(1)},
        {44, Pattern(8)},
        {45, Pattern(1)},
        {46, Pattern(5)},
        {47, Pattern(17)},
        {48, Pattern(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Fn);
        Unit unit(c.Fn);
        unit.Load(c.Data, 1);
        EXPECT_FALSE(unit.Obj->IsShortData());
        EXPECT_EQ(Write(*unit.Obj, 1), c.Data);
        if (c.Fn < 41) {
            EXPECT_EQ(unit.Obj->GetDataLength(), static_cast<int>(c.Data.size()));
        }
    }
}

}  // namespace
