/*
 * Checks what the event record classes have in common: creation, loading from a buffer or stream,
 * how many bytes a record claims, and the display helpers. Loading copies the available bytes into
 * Rec, zeroes the rest and returns the record's full length, by which a caller steps to the next
 * record or sees that the data ended early. That length is fixed by the class except for ERC3,
 * which derives it from Le. Small test classes supply captions or a layout of their own so that
 * the shared bases and helpers can be displayed directly.
 */
#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PubDef/AFN0E/Erc1To8.h"
#include "PubDef/AFN0E/PubClsMgr0E.h"
#include "PubDef/AFN0E/TERCBasicObject.h"
#include "PubDef/Common/Globals.h"

using ::testing::ElementsAre;

namespace {

const std::string Head = "------------------报文结构解析-------------------";

// Gives null for a code that is not registered, so tests using codes from a buffer check the
// result first.
std::unique_ptr<TERCBasicObject> Make(int code) {
    const auto* cls = EventRegistry<TClassManager0E>().FindClass(code);
    return cls ? cls->Create() : nullptr;
}

// Exactly the bytes given on the heap, so that a read past them is seen by the sanitizer.
int LoadExact(TERCBasicObject& obj, const std::vector<uint8_t>& bytes) {
    std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), copy.get());
    // An empty input is passed as a null pointer with size 0, so loading must accept that pair.
    return obj.LoadFromBuffer(bytes.empty() ? nullptr : copy.get(), bytes.size());
}

TEST(ErcFrameworkTest, CreateClearsTheSpareWordAndSetsTheFlag) {
    const std::unique_ptr<TERCBasicObject> obj = Make(2);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->Spare, 0u);
    EXPECT_EQ(obj->Flag, 1);
    EXPECT_FALSE(obj->OnOutput);
    EXPECT_STREQ(obj->ClassName(), "TERC2Object");
}

// The class's body length decides, whatever Le says.
TEST(ErcFrameworkTest, FixedRecordsConsumeTwoPlusTheirBodyLength) {
    // Each count is the body length plus the two header bytes, for example 2 + 14 = 16 for ERC1.
    // The Le values lie below, at and above real body lengths, and none may change the result.
    const struct {
        int code;
        int consumed;
    } cases[] = {{1, 16}, {2, 8}, {4, 9}, {5, 12}, {6, 16}, {7, 18}, {8, 10}};
    for (const auto& c : cases) {
        for (int le : {0, 6, 20, 255}) {
            std::vector<uint8_t> rec(c.consumed, 0x11);
            rec[0] = static_cast<uint8_t>(c.code);
            rec[1] = static_cast<uint8_t>(le);
            const auto obj = Make(c.code);
            EXPECT_EQ(LoadExact(*obj, rec), c.consumed) << c.code << " Le " << le;
            EXPECT_EQ(obj->Erc, c.code);
            EXPECT_EQ(obj->Le, le);
        }
    }
}

// The item count is (Le - 6) / 4 rounded down, and 0 when Le is below 6. Le 13 leaves 7 bytes and
// so one item; Le 255 leaves 249 and so 62.
TEST(ErcFrameworkTest, Erc3ItemsComeFromLe) {
    const struct {
        int le;
        size_t items;
    } cases[] = {{0, 0}, {2, 0}, {5, 0}, {6, 0}, {9, 0}, {10, 1}, {13, 1}, {14, 2}, {255, 62}};
    for (const auto& c : cases) {
        std::vector<uint8_t> rec(8 + 4 * c.items, 0);
        rec[0] = 3;
        rec[1] = static_cast<uint8_t>(c.le);
        // Each item byte holds its own offset. The longest record has 256 bytes, so no value
        // repeats and reading at a wrong offset shows up.
        for (size_t i = 8; i < rec.size(); ++i) rec[i] = static_cast<uint8_t>(i);
        TERC3Object obj;
        EXPECT_EQ(LoadExact(obj, rec), static_cast<int>(rec.size())) << c.le;
        ASSERT_EQ(obj.Rec.Count("Item"), c.items) << c.le;
        // The guard keeps items - 1 from wrapping around, as size_t is unsigned.
        if (c.items > 0) {
            EXPECT_EQ(obj.Rec.Ptr("Item", c.items - 1)[3], rec.back());
        }
    }
}

// An ERC1 stating Le 20 takes 16 bytes; the next record starts right after them.
TEST(ErcFrameworkTest, TheNextRecordStartsWhereTheClassSays) {
    std::vector<uint8_t> answer(16, 0);
    answer[0] = 1;
    answer[1] = 20;
    // The second record begins at offset 16. Stepping by the stated Le would go to 2 + 20 = 22,
    // inside this record.
    answer.insert(answer.end(), {2, 6, 0x30, 0x15, 0x10, 0x06, 0x24, 0x01});
    size_t pos = 0;
    std::vector<std::string> classes;
    while (pos < answer.size()) {
        const auto obj = Make(answer[pos]);
        ASSERT_NE(obj, nullptr);
        // The returned length moves the position on, so the loop ends exactly at the end only if
        // both classes claim the right size: 16 + 8 = 24.
        pos += obj->LoadFromBuffer(answer.data() + pos, answer.size() - pos);
        classes.push_back(obj->ClassName());
    }
    EXPECT_EQ(pos, answer.size());
    EXPECT_THAT(classes, ElementsAre("TERC1Object", "TERC2Object"));
}

// A record cut short reads only what is there and still answers its full length, so the caller
// sees it runs past the data.
TEST(ErcFrameworkTest, ShortRecordsAreReadOnlyAsFarAsTheBytesGo) {
    TERC5Object erc5;
    // Five bytes are given, so offsets 0-4 are filled and 5-11 stay zero.
    EXPECT_EQ(LoadExact(erc5, {5, 10, 0x30, 0x15, 0x10}), 12);
    EXPECT_EQ(erc5.Rec.Data()[4], 0x10);
    EXPECT_EQ(erc5.Rec.Data()[5], 0);
    EXPECT_EQ(erc5.Rec.Data()[11], 0);

    TERC3Object erc3;
    // Le 14 promises two items, but 11 bytes reach only offset 10. Item 0 starts at 8 and gets 7,
    // 8 and 9; its last byte and the whole of item 1 are zero.
    EXPECT_EQ(LoadExact(erc3, {3, 14, 1, 2, 3, 4, 5, 6, 7, 8, 9}), 16);
    ASSERT_EQ(erc3.Rec.Count("Item"), 2u);
    EXPECT_EQ(erc3.Rec.Ptr("Item", 0)[2], 9);
    EXPECT_EQ(erc3.Rec.Ptr("Item", 0)[3], 0);
    EXPECT_EQ(erc3.Rec.Ptr("Item", 1)[0], 0);

    TERC3Object one;
    // With Le missing it reads as 0, which means no items and just the 8 fixed bytes.
    EXPECT_EQ(LoadExact(one, {3}), 8);
    EXPECT_EQ(one.Le, 0);
    EXPECT_EQ(one.Rec.Count("Item"), 0u);

    TERC1Object none;
    EXPECT_EQ(LoadExact(none, {}), 16);
    EXPECT_EQ(none.Erc, 0);
}

TEST(ErcFrameworkTest, StreamsMoveTheSameBytes) {
    const std::vector<uint8_t> rec = {6, 14, 0x30, 0x15, 0x10, 0x06, 0x24, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    TERC6Object a;
    a.LoadFromBuffer(rec.data(), rec.size());
    TMemoryStream stream;
    a.SaveToStream(stream);
    EXPECT_EQ(stream.Bytes(), rec);
    // Saving leaves the position at the end, so it must go back to the start before the second
    // object can read.
    stream.SetPosition(0);
    TERC6Object b;
    b.LoadFromStream(stream);
    EXPECT_EQ(b.Erc, 6);
    EXPECT_EQ(b.Le, 14);
    EXPECT_TRUE(std::equal(b.Rec.Data(), b.Rec.Data() + rec.size(), a.Rec.Data()));

    // ERC3 reads the items Le gives and writes those its Le gives.
    const std::vector<uint8_t> rec3 = {3, 14, 1, 2, 3, 4, 5, 6, 0, 0, 1, 0, 0, 0, 2, 0};
    TMemoryStream s3;
    s3.Write(rec3.data(), rec3.size());
    s3.SetPosition(0);
    TERC3Object c;
    c.LoadFromStream(s3);
    ASSERT_EQ(c.Rec.Count("Item"), 2u);
    EXPECT_EQ(c.Rec.Ptr("Item", 1)[2], 2);
    // The item count follows the current Le, not the one that was loaded: (10 - 6) / 4 = 1. Saving
    // then writes 8 + 4 = 12 bytes and leaves out the second item.
    c.Rec.SetUint("Le", 10);
    ASSERT_EQ(c.Rec.Count("Item"), 1u);
    TMemoryStream out;
    c.SaveToStream(out);
    std::vector<uint8_t> expected(rec3.begin(), rec3.begin() + 12);
    expected[1] = 10;
    EXPECT_EQ(out.Bytes(), expected);

    // A stream that ends early leaves the rest zero.
    TMemoryStream shortStream;
    shortStream.Write(rec.data(), 4);
    shortStream.SetPosition(0);
    TERC6Object d;
    // Put in before loading to show that a short load clears old content and does not merge with
    // it.
    d.Rec.SetUint("Group", 0x55);
    d.LoadFromStream(shortStream);
    EXPECT_EQ(d.Rec.Data()[3], 0x15);
    EXPECT_EQ(d.Rec.Data()[4], 0);
    EXPECT_EQ(d.Rec.Uint("Group"), 0u);
}

// Bit 15 of the word tells occurrence (set) from recovery (clear), and the low 12 bits are the
// point number: F123H gives 123H, or 291. One string is reused throughout, so each call must
// replace the text and not append.
TEST(ErcFrameworkTest, PnWordTexts) {
    std::string text;
    ErcStartStopText(0x8001, text);
    EXPECT_EQ(text, "发生");
    ErcStartStopText(0x7FFF, text);
    EXPECT_EQ(text, "恢复");
    ErcPnText(0x8001, text);
    EXPECT_EQ(text, "1");
    ErcPnText(0xF123, text);
    EXPECT_EQ(text, "291");
}

// The group bases as their descendants use them: only the captions come from the class.
class TTestErc40 : public TERC40Object_Grp {
public:
    void GetTitle(std::string& Title) const override { Title = "ERC44:过压"; }
};
class TTestErc42 : public TERC42Object_Grp {
public:
    void GetTitle(std::string& Title) const override { Title = "ERC42:电压逆向序"; }
    // The name goes in front of " = " and the value; a class that does not supply one shows an
    // empty name there.
    std::string GetItemName() const override { return "发生时电能表正向有功总电能示值"; }
};
class TTestErc48 : public TERC48Object_Grp {
public:
    void GetTitle(std::string& Title) const override { Title = "ERC48:电压不平衡"; }
    // The unit is part of the name, as the value is printed as a bare number.
    std::string GetItemName() const override { return "发生时的电压不平衡度(%)"; }
};

// Loads and displays one record, checking the claimed length on the way. The sink is bound to the
// local list, so each call takes a fresh object that is displayed only here.
std::vector<std::string> Lines(TERCBasicObject& obj, const std::vector<uint8_t>& rec, int consumed) {
    std::vector<std::string> lines;
    obj.OnOutput = [&](const std::string& t, uint8_t) { lines.push_back(t); };
    EXPECT_EQ(LoadExact(obj, rec), consumed);
    obj.Display();
    return lines;
}

TEST(ErcFrameworkTest, Group40Lines) {
    const std::vector<uint8_t> rec = {44,   28,   0x30, 0x15, 0x10, 0x06, 0x24, 0x01, 0x80, 0x05,  //
                                      0x05, 0x24, 0x10, 0x23, 0xFF, 0x22,                    // 240.5 231.0 no data
                                      0x00, 0x15, 0x00, 0x00, 0x00, 0x00, 0xEE, 0xEE, 0xEE,  // 1.500 0.000 no data
                                      0x00, 0x50, 0x34, 0x12, 0x00};                         // 1234.5000
    TTestErc40 obj;
    // The word 8001H gives occurrence and point 1; flag 05H sets bits 0 and 2 for A and C. Values
    // are BCD, low byte first: 05H 24H is 2405 with one decimal, 240.5. A single FFH byte is
    // enough to make the Uc voltage no data. An empty line ends the record.
    EXPECT_THAT(Lines(obj, rec, 30),
                ElementsAre(Head, "【ERC44:过压】", "发生时间   =2024年06月10 15:30", "起/止标志 :发生", "测量点 :1",
                            "异常标志 :A,C", "发生时的Ua/Uab   =240.5", "发生时的Ub   =231.0",
                            "发生时的Uc/Ucb  =无该项数据", "发生时的Ia = 1.500", "发生时的Ib = 0.000",
                            "发生时的Ic = 无该项数据", "发生时电能表正向有功总电能示值 = 1234.5000", ""));

    const char* const phases[8] = {"", "A", "B", "A,B", "C", "A,C", "B,C", "A,B,C"};
    for (int flags = 0; flags < 8; ++flags) {
        std::vector<uint8_t> r = rec;
        // The upper five bits are set to show that they are ignored; only bits 0-2 choose the
        // phases, so 6 gives B,C.
        r[9] = static_cast<uint8_t>(0xF8 | flags);
        TTestErc40 o;
        EXPECT_EQ(Lines(o, r, 30).at(5), std::string("异常标志 :") + phases[flags]);
    }
}

TEST(ErcFrameworkTest, Group42And48Lines) {
    TTestErc42 erc42;
    EXPECT_THAT(Lines(erc42, {42, 12, 0x30, 0x15, 0x10, 0x06, 0x24, 0x01, 0x00, 0x00, 0x50, 0x34, 0x12, 0x00}, 14),
                ElementsAre(Head, "【ERC42:电压逆向序】", "发生时间   =2024年06月10 15:30", "起/止标志 :恢复",
                            "测量点 :1", "发生时电能表正向有功总电能示值 = 1234.5000", ""));

    TTestErc48 erc48;
    // 02H 88H is the word 8802H: bit 15 marks occurrence and 802H is point 2050. 25H 01H is 0125
    // with one decimal, 12.5.
    EXPECT_THAT(Lines(erc48, {48, 9, 0x30, 0x15, 0x10, 0x06, 0x24, 0x02, 0x88, 0x25, 0x01}, 11),
                ElementsAre(Head, "【ERC48:电压不平衡】", "发生时间   =2024年06月10 15:30", "起/止标志 :发生",
                            "测量点 :2050", "发生时的电压不平衡度(%) = 12.5", ""));

    // The bases alone have empty captions.
    TERC48Object_Grp base;
    // The code byte is EEH as well: loading does not check that the code belongs to the class.
    const auto lines = Lines(base, std::vector<uint8_t>(11, 0xEE), 11);
    EXPECT_EQ(lines.at(1), "【】");
    EXPECT_EQ(lines.at(5), " = 无该项数据");
}

// Helpers for later records: a two-bit row (as ERC17 has) and a two-bit type.
inline constexpr auto TestRowsLayout = MakeLayout(ErcCode, ErcLe, Bits("Flags", 1));
// Replaces Display completely, so no heading, title or time is printed, only the two helpers'
// lines.
class TTestRows : public TERCLayoutObject<TestRowsLayout> {
public:
    void Display() override {
        const auto flags = static_cast<uint8_t>(Rec.Uint("Flags"));
        // The width 2 limits both the caption row and the bit row: bits 0 and 1 of 81H print as 1
        // and 0.
        OutBitRow("越限标志    ", flags, 2);
        // The type is taken from the top two bits: 81H is 1000 0001 in binary, so they give 2,
        // which picks the third text.
        OutTwoBitType("异常类型   ", flags, {"zero", "one", "two", "three"});
    }
};

TEST(ErcFrameworkTest, ShortBitRowAndTwoBitType) {
    TTestRows obj;
    EXPECT_THAT(Lines(obj, {17, 1, 0x81}, 3),
                ElementsAre("越限标志    0  1  ", "            1  0  ", "异常类型   = 2 two"));
}

// An object without a sink may still be displayed. FFH bytes set each flag, so the optional lines
// are reached too and must cope with the unset callback.
TEST(ErcFrameworkTest, WithoutSinkNothingIsWritten) {
    const auto obj = Make(8);
    const std::vector<uint8_t> rec(10, 0xFF);
    obj->LoadFromBuffer(rec.data(), rec.size());
    EXPECT_NO_THROW(obj->Display());
}

}  // namespace
