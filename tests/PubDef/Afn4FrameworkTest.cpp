/*
 * Exercises the AFN 04H base classes through tiny record classes defined here, so that each rule
 * shows without a real parameter's layout. Three shapes are covered: a single record, a group that
 * holds one item per Pn, and a counted table whose rows are told apart by a key. Received frames
 * are loaded, merged into the items already held, then displayed into a list of lines or written
 * to a stream. The width of a table's count depends on a global that the table itself resets, so
 * tests set it right before the call that uses it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PubDef/AFN04/PubA4FrmBas.h"
#include "PubDef/Catalog/PubArgConst.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/Globals.h"
#include "Afn4TestSupport.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using afn4test::D49;
using afn4test::E50;
using afn4test::Head;

// Collects the lines an object outputs. The callback holds a pointer to this Sink, so the Sink
// must stay in place and alive for as long as the object may output.
struct Sink {
    std::vector<std::string> lines;
    TDebugOuputEvent Event() {
        return [this](const std::string& t, uint8_t) { lines.push_back(t); };
    }
};

// A received frame: the 18-byte header with DA/DT of Pn and Fn, then the data unit.
TBasciFrameStream Frame(uint16_t pn, uint16_t fn, const std::vector<uint8_t>& data) {
    // The argument order differs from the shared helper: Pn comes first here and last there. Both
    // are 16-bit numbers, so swapping them would compile without complaint.
    return afn4test::Frame(fn, data, pn);
}

// ---- small record classes ----------------------------------------------------------------

inline constexpr auto TwoBytes = MakeLayout(Bin("A", 1), Bin("B", 1));

// Kept outside the object because Init and Clear run inside Create, before a test has an object to
// look at.
std::vector<std::string> CreationSteps;

// A single record of two bytes that logs its creation steps. Clear puts 7 in A, a value a zeroed
// record would not have, so a test can see that Clear ran and that a later load replaced it.
class TTestSingle : public TAFN4_Layout_Class<TwoBytes> {
    TB_CLASS(TTestSingle)
public:
    void Init() override { CreationSteps.push_back("Init"); }
    void Clear() override {
        CreationSteps.push_back("Clear");
        Rec.SetUint("A", 7);
    }
    int GetFn() const override { return 3; }
    void Display(int) override {
        // For a short unit BeginDisplay prints the notice and returns false, so the record's own
        // values must not be printed after it.
        if (!BeginDisplay()) return;
        Output(Format("A=%d B=%d", Rec.Int("A"), Rec.Int("B")), 0);
    }
};

inline constexpr auto OneByte = MakeLayout(Bin("V", 1));

// The item a group holds for one Pn. It prints only its own line, since the headings are printed
// outside DisplayItem, and No is the Pn it was loaded for.
class TTestPointItem : public TAFN4_Layout_Class<OneByte, TAFN4_GroupItem_Class> {
    TB_CLASS(TTestPointItem)
public:
    int GetFn() const override { return 25; }
    void DisplayItem() override { Output(Format("No=%d V=%d", No, Rec.Int("V")), 0); }
};

// A group names its item class through GetItemClass and creates an item when an answer for a new
// Pn arrives. Group and item give the same Fn.
class TTestPointGroup : public TAFN4_Group_Class {
    TB_CLASS(TTestPointGroup)
public:
    int GetFn() const override { return 25; }
    const TAFN4_GroupItemClassRef& GetItemClass() const override {
        return TAFN4_GroupItemClassRef::Of<TTestPointItem>();
    }
};

inline constexpr auto SixBytes = MakeLayout(Raw("B", 6));

class TTestFixItem : public TAFN4_Layout_Class<SixBytes, TAFN4_GroupItem_Class> {
    TB_CLASS(TTestFixItem)
public:
    int GetFn() const override { return 42; }
    void DisplayItem() override { Output(Format("No=%d", No), 0); }
};

// A group with a fixed total length. GetFixedItemDataLength gives the bytes of one record, from
// which the length of the whole unit is worked out.
class TTestFixGroup : public TAFN4_FixGroup_Class {
    TB_CLASS(TTestFixGroup)
public:
    int GetFn() const override { return 42; }
    const TAFN4_GroupItemClassRef& GetItemClass() const override { return TAFN4_GroupItemClassRef::Of<TTestFixItem>(); }
    int GetFixedItemDataLength() const override { return 6; }
};

// Records numbered by a 16-bit word, with one value byte.
inline constexpr auto NumberedRec = MakeLayout(Bin("No", 2), Bin("Value", 1));

class TTestRow : public TAFN4_LayoutItem_Class<NumberedRec> {
    TB_CLASS(TTestRow)
public:
    // The key is the whole 16-bit number. Cut to a byte, rows 1 and 257 would count as the same
    // row and overwrite each other.
    uint16_t GetKey() const override { return static_cast<uint16_t>(Rec.Uint("No")); }
    void DisplayRow() override { Output(Format("%d %d", GetKey(), Rec.Int("Value")), 0); }
};

// A counted table of such rows. The column header is printed once, above the rows, and each row
// then prints its own line.
class TTestTable : public TAFN4_ArgGrp_Class {
    TB_CLASS(TTestTable)
public:
    int GetFn() const override { return 10; }
    const TAFN4_ArgGrpItemClassRef& GetItemClass() const override { return TAFN4_ArgGrpItemClassRef::Of<TTestRow>(); }
    void DisplayTableHeader() override { Output("序号 值", 0); }
};

// The number goes low byte first, so Row(300, 30) is 2C 01 1E.
std::vector<uint8_t> Row(uint16_t no, uint8_t value) { return {uint8_t(no & 0xFF), uint8_t(no >> 8), value}; }

// The count is passed as raw bytes, so a test can choose one or two of them and can promise more
// rows than follow.
std::vector<uint8_t> Table(std::vector<uint8_t> count, const std::vector<std::vector<uint8_t>>& rows) {
    for (const auto& r : rows) count.insert(count.end(), r.begin(), r.end());
    return count;
}

class Afn4Framework : public afn4test::Afn4Fixture {
protected:
    void SetUp() override {
        Afn4Fixture::SetUp();
        // The list is shared by the whole file, so steps logged by an earlier test would otherwise
        // show up in the next one.
        CreationSteps.clear();
    }
    Sink sink;
};

// ---- single records ----------------------------------------------------------------------

TEST_F(Afn4Framework, CreateRunsInitThenClearBeforeTheCreatorTouchesTheObject) {
    auto obj = TAFN4_ItemBasic_Class::Create<TTestSingle>();
    EXPECT_THAT(CreationSteps, ElementsAre("Init", "Clear"));
    // The 7 that Clear stored is already there when Create returns, so values set by a caller
    // afterwards are not wiped.
    EXPECT_EQ(obj->Rec.Uint("A"), 7u);
    EXPECT_STREQ(obj->ClassName(), "TTestSingle");

    // Through a class reference the same steps run and the object answers its class name.
    CreationSteps.clear();
    std::unique_ptr<TAFN4_ItemBasic_Class> viaRef = TClassRef<TAFN4_ItemBasic_Class>::Of<TTestSingle>().Create();
    EXPECT_THAT(CreationSteps, ElementsAre("Init", "Clear"));
    EXPECT_STREQ(viaRef->ClassName(), "TTestSingle");
}

TEST_F(Afn4Framework, SingleRecordLoadsWritesAndExplains) {
    auto obj = TAFN4_ItemBasic_Class::Create<TTestSingle>();
    obj->OnOutput = sink.Event();
    // The frame carries three bytes but the length says 2, so 0x99 is left alone and the unit
    // counts as complete.
    obj->LoadFromFrame(Frame(0, 3, {0x11, 0x22, 0x99}), 2);
    EXPECT_FALSE(obj->IsShortData());
    EXPECT_EQ(obj->GetDataLength(), 2);
    EXPECT_TRUE(obj->HasItem(0));
    EXPECT_EQ(obj->GetFnTitle(), "F3 主站IP地址和端口 ");

    obj->Display(0);
    EXPECT_THAT(sink.lines, ElementsAre(Head, "F3 主站IP地址和端口 ", D49, "A=17 B=34"));

    TMemoryStream out;
    obj->WriteToStream(out, 0);
    EXPECT_EQ(out.Bytes(), (std::vector<uint8_t>{0x11, 0x22}));
}

TEST_F(Afn4Framework, ShortUnitIsReportedAndNothingPastItsBytesIsRead) {
    // DataLen says 1 byte; and a DataLen beyond the stream is cut at the stream's end.
    for (size_t dataLen : {size_t(1), size_t(500)}) {
        Sink s;
        auto obj = TAFN4_ItemBasic_Class::Create<TTestSingle>();
        obj->OnOutput = s.Event();
        obj->LoadFromFrame(Frame(0, 3, {0x11}), dataLen);
        EXPECT_TRUE(obj->IsShortData());
        EXPECT_EQ(obj->Rec.Uint("A"), 0x11u);
        // The byte that didn't arrive reads as zero, while A keeps the byte that did. Display then
        // shows neither, only the notice with Fn and Pn.
        EXPECT_EQ(obj->Rec.Uint("B"), 0u);
        obj->Display(0);
        EXPECT_THAT(s.lines, ElementsAre(E50, "有效报文长度小于数据域长度,以下不解析,FN=3 PN=0", E50));
    }
}

TEST_F(Afn4Framework, AbstractOperationsRaiseAssertions) {
    auto obj = TAFN4_ItemBasic_Class::Create<TTestSingle>();
    EXPECT_THROW(obj->GetItemDataLength(), EAssertionFailed);
    TTestRow row;
    TAFN4_ArgGrpItem_Class& base = row;
    // The qualified name calls the base version directly. A plain base.GetKey() would be
    // dispatched to TTestRow's override and return a key instead of raising.
    EXPECT_THROW(base.TAFN4_ArgGrpItem_Class::GetKey(), EAssertionFailed);
    // An unknown Fn has no title.
    class TNoName : public TAFN4_Single_Class {
    public:
        int GetFn() const override { return 40; }
    } noName;
    EXPECT_THROW(noName.GetFnTitle(), EAssertionFailed);
}

// ---- groups ------------------------------------------------------------------------------

TEST_F(Afn4Framework, GroupMergesAnswersByPn) {
    auto group = TAFN4_ItemBasic_Class::Create<TTestPointGroup>();
    group->OnOutput = sink.Event();
    group->LoadFromFrame(Frame(3, 25, {0x01}), 1);
    group->LoadFromFrame(Frame(3, 25, {0x02}), 1);
    group->LoadFromFrame(Frame(5, 25, {0x05}), 1);
    // 259 is 256 + 3, so a Pn compared by its low byte alone would be merged into item 3.
    group->LoadFromFrame(Frame(259, 25, {0x09}), 1);  // not the item of Pn 3

    ASSERT_EQ(group->Items.size(), 3u);
    EXPECT_EQ(group->Items[0]->No, 3);
    // The second answer for Pn 3 replaced the value 1 in place: the item keeps its position and no
    // second one is added.
    EXPECT_EQ(static_cast<TTestPointItem&>(*group->Items[0]).Rec.Uint("V"), 2u);
    EXPECT_EQ(group->Items[1]->No, 5);
    EXPECT_EQ(group->Items[2]->No, 259);
    EXPECT_STREQ(group->Items[0]->ClassName(), "TTestPointItem");
    EXPECT_EQ(group->FindItem(5), group->Items[1].get());
    EXPECT_EQ(group->FindItem(4), nullptr);

    group->Display(0);
    // The group's title once, then each item's own lines.
    EXPECT_THAT(sink.lines, ElementsAre(D49, "F25 测量点基本参数 ", D49, "No=3 V=2", "No=5 V=5", "No=259 V=9"));
    sink.lines.clear();
    // Display(0) shows all items, while any other number shows the item of that Pn alone, under
    // the full heading.
    group->Display(5);  // the item's own sink is the group's
    EXPECT_THAT(sink.lines, ElementsAre(Head, "F25 测量点基本参数 ", D49, "No=5 V=5"));

    TMemoryStream out;
    group->WriteToStream(out, 3);
    // Only the item's data is written; neither its Pn nor a count goes with it.
    EXPECT_EQ(out.Bytes(), (std::vector<uint8_t>{0x02}));
    // A Pn without an item raises here, whereas FindItem returns null for it. Ask HasItem or
    // FindItem first when the Pn may be absent.
    EXPECT_THROW(group->WriteToStream(out, 4), EAssertionFailed);
    EXPECT_THROW(group->Display(4), EAssertionFailed);
}

TEST_F(Afn4Framework, GroupHasItem255AlwaysAndOtherItemsOnceTheyExist) {
    auto group = TAFN4_ItemBasic_Class::Create<TTestPointGroup>();
    // This is true with no item loaded at all, so a true answer for 255 does not mean that the
    // group holds data.
    EXPECT_TRUE(group->HasItem(255));
    EXPECT_FALSE(group->HasItem(5));
    group->LoadFromFrame(Frame(5, 25, {0x01}), 1);
    EXPECT_TRUE(group->HasItem(5));
    EXPECT_FALSE(group->HasItem(6));
}

TEST_F(Afn4Framework, ShortGroupItemIsReportedInPlaceOfItsLines) {
    auto group = TAFN4_ItemBasic_Class::Create<TTestPointGroup>();
    group->OnOutput = sink.Event();
    // An answer without any data still creates the item of its Pn, marked as short, so the display
    // can say which Pn fell short.
    group->LoadFromFrame(Frame(7, 25, {}), 0);
    ASSERT_EQ(group->Items.size(), 1u);
    group->Display(0);
    EXPECT_THAT(sink.lines, ElementsAre(D49, "F25 测量点基本参数 ", D49, E50,
                                        "有效报文长度小于数据域长度,以下不解析,FN=25 PN=7", E50));
}

TEST_F(Afn4Framework, FixedGroupLengthIsSixtyFourRecordsWithTheirIdentifiers) {
    auto group = TAFN4_ItemBasic_Class::Create<TTestFixGroup>();
    // 64 records of 6 bytes, each with a 2-byte identifier, make 64 * (6 + 2) = 512. The group is
    // still empty, so the length doesn't depend on the items held.
    EXPECT_EQ(group->GetDataLength(), 512);  // the F42 record: 6 bytes
    group->LoadFromFrame(Frame(2, 42, {1, 2, 3, 4, 5, 6}), 6);
    // The same Pn again, with the bytes reversed, so the write below shows that the later answer
    // replaced the first.
    group->LoadFromFrame(Frame(2, 42, {6, 5, 4, 3, 2, 1}), 6);
    ASSERT_EQ(group->Items.size(), 1u);
    EXPECT_TRUE(group->HasItem(2));
    EXPECT_TRUE(group->HasItem(255));
    TMemoryStream out;
    group->WriteToStream(out, 2);
    EXPECT_EQ(out.Bytes(), (std::vector<uint8_t>{6, 5, 4, 3, 2, 1}));
}

// ---- counted tables ----------------------------------------------------------------------

TEST_F(Afn4Framework, TableCountWidthFollowsCurArgQueryFnWhichIsResetAfterUse) {
    auto table = TAFN4_ItemBasic_Class::Create<TTestTable>();
    auto row = TAFN4_ArgGrpItem_Class::Create<TTestRow>();
    row->Rec.SetUint("No", 1);
    row->Rec.SetUint("Value", 0xAA);
    table->Items.push_back(std::move(row));

    // When the global equals the table's own Fn, the count takes two bytes: 01 00, then the row 01
    // 00 AA. The call then sets the global to 0, so the second write falls back to a one-byte
    // count. Whoever needs the wide count must set the global before each call.
    Globals().CurArgQueryFn = 10;
    TMemoryStream first;
    table->WriteToStream(first, 0);
    EXPECT_EQ(first.Bytes(), (std::vector<uint8_t>{1, 0, 1, 0, 0xAA}));
    EXPECT_EQ(Globals().CurArgQueryFn, 0);

    TMemoryStream second;
    table->WriteToStream(second, 0);
    EXPECT_EQ(second.Bytes(), (std::vector<uint8_t>{1, 1, 0, 0xAA}));

    // Any other query Fn (84 ...) keeps the one-byte count and is left alone.
    Globals().CurArgQueryFn = 84;
    TMemoryStream third;
    table->WriteToStream(third, 0);
    EXPECT_EQ(third.Bytes(), second.Bytes());
    EXPECT_EQ(Globals().CurArgQueryFn, 84);
}

TEST_F(Afn4Framework, TableWithSixteenBitCountReadsEveryRecordAndKeepsWordKeysApart) {
    std::vector<std::vector<uint8_t>> rows;
    for (uint16_t no = 1; no <= 300; ++no) rows.push_back(Row(no, static_cast<uint8_t>(no)));
    // 300 is 0x012C, sent as 2C 01. One count byte could not hold it, which is why the query Fn is
    // set before the load.
    const std::vector<uint8_t> data = Table({300 & 0xFF, 300 >> 8}, rows);

    Globals().CurArgQueryFn = 10;
    auto table = TAFN4_ItemBasic_Class::Create<TTestTable>();
    table->LoadFromFrame(Frame(0, 10, data), data.size());
    // Loading uses up the setting just as writing does.
    EXPECT_EQ(Globals().CurArgQueryFn, 0);
    EXPECT_FALSE(table->IsShortData());
    ASSERT_EQ(table->Items.size(), 300u);
    ASSERT_NE(table->FindItem(1), nullptr);
    ASSERT_NE(table->FindItem(257), nullptr);
    EXPECT_NE(table->FindItem(1), table->FindItem(257));
    // Row 257 was given the low byte of its number, 1, as its value. Row 1 has the same value, so
    // the rows are told apart by key and address above, not by value.
    EXPECT_EQ(static_cast<TTestRow*>(table->FindItem(257))->Rec.Uint("Value"), 1u);  // 257 & FF
}

TEST_F(Afn4Framework, TableMergesRecordsByKey) {
    auto table = TAFN4_ItemBasic_Class::Create<TTestTable>();
    table->OnOutput = sink.Event();
    // The count 3 is the number of records sent, not of rows kept: the second record for key 1
    // overwrites the first, which leaves two rows.
    const std::vector<uint8_t> first = Table({3}, {Row(1, 10), Row(2, 20), Row(1, 11)});
    table->LoadFromFrame(Frame(0, 10, first), first.size());
    ASSERT_EQ(table->Items.size(), 2u);
    EXPECT_EQ(static_cast<TTestRow&>(*table->Items[0]).Rec.Uint("Value"), 11u);

    // A later answer replaces known keys and appends new ones.
    const std::vector<uint8_t> second = Table({2}, {Row(2, 22), Row(3, 30)});
    table->LoadFromFrame(Frame(0, 10, second), second.size());
    ASSERT_EQ(table->Items.size(), 3u);

    table->Display(0);
    // The title counts the rows after merging, 3, and the rows keep the order in which their keys
    // first arrived.
    EXPECT_THAT(sink.lines, ElementsAre(D49, "F10 终端电能表/交流采样装置配置参数  (共3项)", D49, "序号 值", D49,
                                        "1 11", "2 22", "3 30"));
}

TEST_F(Afn4Framework, TableAssertsOnPnAndItemNumber) {
    auto table = TAFN4_ItemBasic_Class::Create<TTestTable>();
    // A table belongs to the terminal as a whole, so a Pn other than 0 raises both on loading and
    // on display.
    EXPECT_THROW(table->LoadFromFrame(Frame(1, 10, {0}), 1), EAssertionFailed);
    EXPECT_THROW(table->Display(1), EAssertionFailed);
    // This holds while the table is still empty, so HasItem can't be used to ask whether a row
    // exists; FindItem looks rows up by key.
    EXPECT_TRUE(table->HasItem(7));
}

TEST_F(Afn4Framework, TableCountBeyondTheBytesPresentIsShort) {
    struct Case {
        std::vector<uint8_t> data;
        int queryFn;
        // Whole records expected in Items after the load; a record cut by the end of the data
        // isn't among them.
        size_t loaded;
    };
    const Case cases[] = {
        {{}, 0, 0},                                  // no count at all
        {{5}, 10, 0},                                // half of a 2-byte count
        {Table({5}, {Row(1, 1), Row(2, 2)}), 0, 2},  // 5 promised, 2 present
        {Table({2}, {Row(1, 1), {2, 0}}), 0, 1},     // the second record is cut
    };
    for (const Case& c : cases) {
        Sink s;
        // Set inside the loop because a load that uses the setting clears it. With 10, the single
        // byte 05 is only half of a count.
        Globals().CurArgQueryFn = c.queryFn;
        auto table = TAFN4_ItemBasic_Class::Create<TTestTable>();
        table->OnOutput = s.Event();
        table->LoadFromFrame(Frame(0, 10, c.data), c.data.size());
        EXPECT_TRUE(table->IsShortData());
        // The whole records before the end are kept even though the table is short, but Display
        // prints only the notice in place of the rows.
        EXPECT_EQ(table->Items.size(), c.loaded);
        table->Display(0);
        EXPECT_THAT(s.lines, ElementsAre(E50, "有效报文长度小于数据域长度,以下不解析,FN=10 PN=0", E50));
    }
}

TEST_F(Afn4Framework, TableSavesWithOneCountByteAndLoadsBackMergedByKey) {
    auto table = TAFN4_ItemBasic_Class::Create<TTestTable>();
    const std::vector<uint8_t> data = Table({2}, {Row(1, 10), Row(300, 30)});
    table->LoadFromFrame(Frame(0, 10, data), data.size());

    TMemoryStream file;
    table->SaveToStream(file);
    // The saved form is the same as the received one with a one-byte count, so the file can be
    // compared with the frame's data directly.
    EXPECT_EQ(file.Bytes(), data);

    auto other = TAFN4_ItemBasic_Class::Create<TTestTable>();
    const std::vector<uint8_t> known = Table({1}, {Row(300, 99)});
    other->LoadFromFrame(Frame(0, 10, known), known.size());
    // Saving leaves the stream position at the end, so it must go back to 0 before the count can
    // be read.
    file.SetPosition(0);
    other->LoadFromStream(file);
    ASSERT_EQ(other->Items.size(), 2u);
    // Key 300 was already known, so it keeps the first place and its value changes from 99 to 30;
    // key 1 is new and goes to the end, although it comes first in the file.
    EXPECT_EQ(other->Items[0]->GetKey(), 300);
    EXPECT_EQ(static_cast<TTestRow&>(*other->Items[0]).Rec.Uint("Value"), 30u);
    EXPECT_EQ(other->Items[1]->GetKey(), 1);

    // A file that ends inside a record stops there.
    TMemoryStream cut;
    // Five bytes are the count, the 3-byte first row and one byte of the second. The count still
    // promises 2, and the one row that is whole is loaded.
    cut.Write(data.data(), 5);
    cut.SetPosition(0);
    auto partial = TAFN4_ItemBasic_Class::Create<TTestTable>();
    partial->LoadFromStream(cut);
    EXPECT_EQ(partial->Items.size(), 1u);

    partial->ClearItems();
    EXPECT_THAT(partial->Items, IsEmpty());
}

}  // namespace
