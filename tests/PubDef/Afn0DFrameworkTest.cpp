/*
 * Checks the common base of the class-2 units and the registry that creates them. Small test
 * units, built from a layout and a freeze kind, are loaded from bytes and shown, which exercises
 * the header lines, the time tag, the block and the write-back without relying on a real unit. The
 * registry tests then compare the full list of keys and class names with a table written out here,
 * and create every entry. The fixture supplies the frame and collects the lines; the registry
 * tests do without it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PubDef/AFN0D/PubClsMgr0D.h"
#include "PubDef/AFN0D/TAFND_Basic_Class.h"
#include "PubDef/Catalog/PubD2Const.h"
#include "PubDef/Common/Globals.h"

using ::testing::ElementsAre;

namespace {

// A block of two BIN words, shown through OutWord, as day, reading-day and month units.
inline constexpr auto WordsBlock = MakeLayout(Bin("A", 2), Bin("B", 2));
// 3 tag bytes and the 4 of the block: 7 in all.
inline constexpr auto WordsDay = JoinLayouts<TdDay, WordsBlock>();
// The month tag has only 2 bytes, so the same block makes a unit of 6.
inline constexpr auto WordsMon = JoinLayouts<TdMonth, WordsBlock>();

// Kind selects the freeze type named in the third header line: 1 day, 2 reading day, 3 month, 4
// curve. The base depends on the template parameters, so its members are reached through this->.
template <const auto& L, uint8_t Kind>
class TTestWords : public TAFND_Layout_Class<L, Kind> {
public:
    uint8_t GetPnKind() const override { return 2; }
    void Display() override {
        // The base prints the header and the time tag, so it has to run before the block's own
        // lines.
        TAFND_Layout_Class<L, Kind>::Display();
        this->OutWord("甲 = ", this->Rec.Ptr("A"), "");
        this->OutWord("乙 = ", this->Rec.Ptr("B"), "");
    }
};

class TTestDay : public TTestWords<WordsDay, 1> {
    TB_UNIT(TTestDay, 1)
};
class TTestReadingDay : public TTestWords<WordsDay, 2> {
    TB_UNIT(TTestReadingDay, 9)
};
class TTestMon : public TTestWords<WordsMon, 3> {
    TB_UNIT(TTestMon, 17)
};

// A curve of A.7 points, one line each.
inline constexpr auto TestCurve = CurveLayout(Fmt(7, "Point").CountBy("Points"));
// Seven head bytes (start time, density, number of points) and 2 bytes per point, so 3 points make
// 13. The base is a complete type here, and its members need no this->.
class TTestCurve : public TAFND_Layout_Class<TestCurve, 4> {
    TB_UNIT(TTestCurve, 89)
public:
    void Display() override {
        TAFND_Layout_Class::Display();
        // The loop runs on the record's element count, so a curve of 0 points prints nothing after
        // the tag.
        for (size_t i = 0; i < Rec.Count("Point"); ++i)
            OutFormat07(Format("点%d = ", static_cast<int>(i + 1)), Rec.Ptr("Point", i), "");
    }
};

// A unit whose Fn can be changed after creation, so that one object can be asked for the titles of
// several numbers. It uses TB_CLASS and supplies GetFn itself.
class TTestNamed : public TTestWords<WordsMon, 3> {
    TB_CLASS(TTestNamed)
public:
    int Fn = 201;
    int GetFn() const override { return Fn; }
};

class Afn0DFrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        Globals().Reset();
        // The Pn printed in the header comes from the frame, not from the unit's bytes, hence PN=5
        // in the expected lines.
        frame.SetPn(5);
    }
    // Lines are appended to those of earlier calls; a test that shows two units and reads lines by
    // index must clear them in between.
    template <class T>
    std::unique_ptr<T> Shown(const std::vector<uint8_t>& Bytes) {
        auto unit = TAFND_Basic_Class::Create<T>();
        unit->FrameStream = &frame;
        unit->OnOutput = [this](const std::string& t, uint8_t) { lines.push_back(t); };
        unit->LoadFromBuffer(Bytes.data(), Bytes.size());
        unit->Display();
        return unit;
    }
    TBasciFrameStream frame;
    std::vector<std::string> lines;
};

const std::string Head = "------------------报文内容解析-------------------";
const std::string Rule(49, '-');

TEST_F(Afn0DFrameworkTest, DayUnitHeaderTimeTagAndBlock) {
    // Words are low byte first: 34H 12H is 1234H = 4660, and EEH EEH is a word without data.
    auto unit = Shown<TTestDay>({0x15, 0x03, 0x24, 0x34, 0x12, 0xEE, 0xEE});
    EXPECT_EQ(unit->GetDataLength(), 7);
    EXPECT_THAT(lines, ElementsAre(Head, "F1 " + D2ConstList->GetName(1) + " ", "冻结类型=日冻结  PN=5 (测量点号) ",
                                   Rule, "数据时标  = 2024.03.15 ", "甲 = 4660", "乙 = 无该项数据"));
    ASSERT_TRUE(unit->GetTimeTag().has_value());
    EXPECT_EQ(*unit->GetTimeTag(), (TDataFormatDate{2024, 3, 15}));
}

TEST_F(Afn0DFrameworkTest, MonthAndReadingDayUnits) {
    auto mon = Shown<TTestMon>({0x03, 0x24, 1, 0, 2, 0});
    EXPECT_EQ(mon->GetDataLength(), 6);
    EXPECT_EQ(lines[2], "冻结类型=月冻结  PN=5 (测量点号) ");
    EXPECT_EQ(lines[4], "数据时标  = 2024.03 ");
    // A month tag names no day, and its value is given as the first of the month.
    EXPECT_EQ(*mon->GetTimeTag(), (TDataFormatDate{2024, 3, 1}));

    lines.clear();
    Shown<TTestReadingDay>({0x01, 0x12, 0x23, 0, 0, 0, 0});
    EXPECT_EQ(lines[2], "冻结类型=抄表日冻结  PN=5 (测量点号) ");
    EXPECT_EQ(lines[4], "数据时标  = 2023.12.01 ");
}

TEST_F(Afn0DFrameworkTest, TimeTagsWithoutDateGiveNoValue) {
    EXPECT_FALSE(Shown<TTestDay>({0xEE, 0xEE, 0xEE, 0, 0, 0, 0})->GetTimeTag().has_value());
    // Well-formed BCD is not enough: 31 February is no date, and neither is month 13 below.
    EXPECT_FALSE(Shown<TTestDay>({0x31, 0x02, 0x24, 0, 0, 0, 0})->GetTimeTag().has_value());
    EXPECT_FALSE(Shown<TTestMon>({0xEE, 0xEE, 0, 0, 0, 0})->GetTimeTag().has_value());
    EXPECT_FALSE(Shown<TTestMon>({0x13, 0x24, 0, 0, 0, 0})->GetTimeTag().has_value());
}

TEST_F(Afn0DFrameworkTest, DayUnitWritesBackTagAndBlock) {
    const std::vector<uint8_t> bytes = {0x15, 0x03, 0x24, 1, 2, 3, 4};
    auto unit = TAFND_Basic_Class::Create<TTestDay>();
    // Writing back needs neither a frame nor a Display call, only the loaded bytes.
    unit->LoadFromBuffer(bytes.data(), bytes.size());
    TMemoryStream s;
    unit->WriteToStream(s);
    EXPECT_EQ(s.Bytes(), bytes);
}

TEST_F(Afn0DFrameworkTest, CurveWithoutPointsShowsOnlyTheTag) {
    auto unit = Shown<TTestCurve>({0x30, 0x12, 0x15, 0x03, 0x24, 0x02, 0x00});
    EXPECT_EQ(unit->GetDataLength(), 7);
    EXPECT_THAT(lines, ElementsAre(Head, "F89 " + D2ConstList->GetName(89) + " ", "冻结类型=曲线  PN=5 (测量点号) ",
                                   Rule, "起始时间  = 2024年03月15日 12时30分 ", "数据密度  = 2", "数据点数  = 0"));
}

TEST_F(Afn0DFrameworkTest, CurvePointsFollowTheCount) {
    // Three points are stated but the last has only one of its two bytes; the absent one counts as
    // zero. The length stays 7 + 3 * 2 = 13 although 12 bytes came.
    auto unit = Shown<TTestCurve>({0x30, 0x12, 0x15, 0x03, 0x24, 0x02, 0x03, 0x05, 0x22, 0xFF, 0xFF, 0x00});
    EXPECT_EQ(unit->GetDataLength(), 13);
    // Skips four header lines and the three lines of time, density and count.
    EXPECT_THAT(std::vector<std::string>(lines.begin() + 7, lines.end()),
                ElementsAre("点1 = 220.5", "点2 = 无该项数据", "点3 = 0.0"));  // the last point cut short
}

TEST_F(Afn0DFrameworkTest, TitleNamesOfFnWithoutCatalogueEntry) {
    auto unit = TAFND_Basic_Class::Create<TTestNamed>();
    EXPECT_EQ(unit->GetTitle(), "F201 第一时区冻结正向有功电能示值 ");
    unit->Fn = 208;
    EXPECT_EQ(unit->GetTitle(), "F208 第八时区冻结正向有功电能示值 ");
    // Makes sure 32 really has no catalogue entry; otherwise the empty name expected below would
    // prove nothing.
    ASSERT_LT(D2ConstList->IndexOfFn(32), 0);
    unit->Fn = 32;
    EXPECT_EQ(unit->GetTitle(), "F32  ");
}

// ---- TClassManager0D ---------------------------------------------------------------------

std::vector<int> Keys0D() {
    // The runs must stay in ascending order, because the registry's items are compared with this
    // list index by index. Adding or removing a unit means changing a run here and the totals of
    // 186 in the tests.
    std::vector<int> keys;
    auto run = [&keys](int a, int b) {
        for (int k = a; k <= b; ++k) keys.push_back(k);
    };
    run(1, 12);
    run(17, 39);
    run(41, 46);
    run(49, 55);
    run(57, 62);
    run(65, 66);
    run(73, 76);
    run(81, 95);
    run(97, 118);
    run(121, 123);
    run(129, 130);
    run(138, 138);
    run(145, 196);
    run(201, 221);
    run(225, 225);
    run(241, 243);
    run(246, 250);
    run(801, 801);
    return keys;
}

TEST(ClassManager0DTest, KeysInOrderAndTheirClasses) {
    TClassManager0D manager(nullptr);
    const std::vector<int> keys = Keys0D();
    // Both sizes are asserted before the loop, which would otherwise index past the end of keys.
    ASSERT_EQ(manager.Count(), 186);
    ASSERT_EQ(keys.size(), 186u);
    for (int i = 0; i < manager.Count(); ++i) {
        EXPECT_EQ(manager.Items()[i].Key, std::to_string(keys[i])) << i;
        const int k = keys[i];
        // Names follow one pattern except for 109-112 (small "class"), 149-152 ("_QZ") and 801,
        // which shares the class of F248.
        std::string name = "TAFND_F" + std::to_string(k) + "_Class";
        if (k >= 109 && k <= 112) name = "TAFND_F" + std::to_string(k) + "_class";
        if (k >= 149 && k <= 152) name = "TAFND_F" + std::to_string(k) + "_QZ_Class";
        if (k == 801) name = "TAFND_F248_Class";
        EXPECT_EQ(manager.Items()[i].ClassName, name) << k;
    }
}

TEST(ClassManager0DTest, Lookups) {
    TClassManager0D manager(nullptr);
    EXPECT_EQ(manager.FindClassName(801), manager.FindClassName(248));
    EXPECT_EQ(manager.FindClassName(109), "TAFND_F109_class");
    EXPECT_EQ(manager.FindClassName(149), "TAFND_F149_QZ_Class");
    // Gaps inside the key range (13, 200) and numbers outside it (0, -1, 251, 802) get the same
    // answer: an empty name and no class.
    for (int fn : {200, 0, -1, 13, 251, 802}) {
        EXPECT_EQ(manager.FindClassName(fn), "") << fn;
        EXPECT_EQ(manager.FindClass(fn), nullptr) << fn;
    }
    ASSERT_NE(manager.FindClass(801), nullptr);
    // Both keys lead to the same class object, not to two equal ones.
    EXPECT_EQ(manager.FindClass(801), manager.FindClass(248));
    // Every entry is built, creates the class it names and answers the entry's Fn (801: F248's).
    for (const auto& item : manager.Items()) {
        ASSERT_TRUE(item.Built()) << item.Key;
        const auto unit = item.Class->Create();
        EXPECT_STREQ(unit->ClassName(), item.ClassName) << item.Key;
        EXPECT_EQ(unit->GetFn(), item.Key == "801" ? 248 : std::stoi(item.Key)) << item.Key;
    }
}

TEST(ClassManager0DTest, TwoRegistriesAreIndependentAndTypeFree) {
    // The terminal type is changed before each construction, since a registry that depended on it
    // could read it there.
    Globals().CurTermType = 1;
    TClassManager0D a(nullptr);
    Globals().CurTermType = 0;
    TClassManager0D b(nullptr);
    EXPECT_EQ(a.Count(), 186);
    EXPECT_EQ(b.Count(), 186);
    for (int i = 0; i < 186; ++i) EXPECT_STREQ(a.Items()[i].ClassName, b.Items()[i].ClassName);
    // Globals outlive the test, and this one has no fixture to restore them.
    Globals().Reset();
}

}  // namespace
