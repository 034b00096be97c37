/*
 * Pins down the contents and lookup rules of the catalogues that map an Fn to its name, group and
 * Pn kind. Most tests read the shared lists built at start-up; those about insertion or the
 * terminal type build a list of their own or rebuild ArgConstList. The terminal type is global
 * state that a list reads while it is being built, so it must be set before the build and put back
 * afterwards. Keys and AssertText turn a list's keys and a failed lookup into values that can be
 * compared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PubDef/Catalog/PubArgConst.h"
#include "PubDef/Catalog/PubD1Const.h"
#include "PubDef/Catalog/PubD2Const.h"
#include "PubDef/Catalog/TA10ConstList.h"
#include "PubDef/Catalog/TA5ConstList.h"
#include "PubDef/Catalog/TA6ConstList.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Globals.h"

namespace {

// Every test leaves the terminal type and ArgConstList as the program starts with them.
class CatalogTest : public ::testing::Test {
protected:
    // The list itself is not rebuilt here; a test relies on start-up or on the TearDown before it
    // for that.
    void SetUp() override { Globals().Reset(); }
    // The reset comes first because the rebuild takes its names from the current terminal type;
    // the other way round, the next test would see the names of the last type used.
    void TearDown() override {
        Globals().Reset();
        RebuildArgConstList();
    }
};

// Collects the keys in list order, duplicates included, from whichever list offers Count and
// Strings.
template <class L>
std::vector<std::string> Keys(const L& list) {
    std::vector<std::string> keys;
    for (int i = 0; i < list.Count(); ++i) keys.push_back(list.Strings(i));
    return keys;
}

// Runs f and returns the text of the assertion it raises. Other exceptions pass through and fail
// the calling test.
std::string AssertText(const std::function<void()>& f) {
    try {
        f();
    } catch (const EAssertionFailed& e) {
        return e.what();
    }
    // This text matches none of the prefixes the callers look for, so a lookup that wrongly
    // succeeds fails the comparison.
    return "<no assertion>";
}

TEST_F(CatalogTest, CountsAndOrder) {
    // The counts are of entries, not of different Fns: Fn 250, for one, is in this list twice.
    EXPECT_EQ(ArgConstList->Count(), 134);
    EXPECT_EQ(D1ConstList->Count(), 202);
    EXPECT_EQ(D2ConstList->Count(), 173);
    EXPECT_EQ(A5ConstList->Count(), 38);
    EXPECT_EQ(A6ConstList->Count(), 17);
    EXPECT_EQ(A10ConstList->Count(), 6);

    // The data catalogues are sorted by key and can be walked in Fn order.
    for (auto keys : {Keys(*ArgConstList), Keys(*D1ConstList), Keys(*D2ConstList)})
        EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    EXPECT_TRUE(ArgConstList->Sorted());
    // Keys are compared as text, and padding to three digits is what makes that order agree with
    // the numeric one.
    EXPECT_EQ(ArgConstList->Strings(ArgConstList->Count() - 1), "801");
    // Each key must belong to the object stored beside it, or a lookup would return the data of
    // another Fn.
    for (int i = 0; i < D1ConstList->Count(); ++i)
        EXPECT_EQ(D1ConstList->Objects(i).Fn, std::stoi(D1ConstList->Strings(i)));

    // The others keep the order they were written in.
    EXPECT_FALSE(A5ConstList->Sorted());
    EXPECT_EQ(Keys(*A10ConstList), (std::vector<std::string>{"001", "009", "010", "011", "012", "013"}));
    EXPECT_EQ(A5ConstList->Strings(0), "001");
    EXPECT_EQ(A5ConstList->Strings(37), "058");
    EXPECT_EQ(A6ConstList->Strings(0), "005");
    EXPECT_EQ(A6ConstList->Strings(16), "021");
}

// The sign is not counted as a digit, so -5 becomes -005. A key of four digits is not cut, but as
// text 1000 sorts before 801, so text order matches Fn order just up to 999.
TEST_F(CatalogTest, KeysHaveAtLeastThreeDigits) {
    EXPECT_EQ(FnKey(5), "005");
    EXPECT_EQ(FnKey(801), "801");
    EXPECT_EQ(FnKey(1000), "1000");
    EXPECT_EQ(FnKey(-5), "-005");
    const int i5 = ArgConstList->IndexOfFn(5);
    // ASSERT stops the test here, before a negative index is used on the list.
    ASSERT_GE(i5, 0);
    EXPECT_EQ(ArgConstList->Strings(i5), "005");
    EXPECT_EQ(ArgConstList->GetName(5), "终端消息认证参数设置");
    EXPECT_EQ(ArgConstList->GetName(801), "终端抄读电压电流时段设置");
    EXPECT_EQ(ArgConstList->Objects(ArgConstList->IndexOfFn(801)).Group, 101);
}

// Fns 250 and 203 are each entered twice under different names. A lookup must find the first
// entry, which needs both an insertion that keeps equal keys in the order added and a search that
// ends at the first of them.
TEST_F(CatalogTest, FirstEntryAddedWins) {
    EXPECT_EQ(ArgConstList->GetName(250), "行政区域码和终端地址");
    EXPECT_EQ(D1ConstList->GetName(203), "终端参数CRC");
    EXPECT_EQ(D1ConstList->GetPnKind(203), 0);

    // The later entries stay in the list, right behind the ones found.
    const int a = ArgConstList->IndexOfFn(250);
    EXPECT_EQ(ArgConstList->Objects(a).Group, 8);
    EXPECT_EQ(ArgConstList->Strings(a + 1), "250");
    EXPECT_EQ(ArgConstList->Objects(a + 1).Name, "终端地址设置");
    const int d = D1ConstList->IndexOfFn(203);
    EXPECT_EQ(D1ConstList->Objects(d + 1).Name, "最近十次C相过载记录");
    EXPECT_EQ(D1ConstList->Objects(d + 1).PnKind, 2);

    // An entry added to a catalogue already sorted goes behind its namesakes too.
    TD1ConstList list;
    // A local list is extended, so the shared D1ConstList keeps its 202 entries for the other
    // tests.
    list.AddItem(99, 1, "later", 0);
    EXPECT_EQ(list.Count(), 203);
    EXPECT_EQ(list.GetName(1), "终端版本信息");
    // Directly behind the first entry for Fn 1, not at the end of the list: the insertion keeps
    // the list sorted.
    EXPECT_EQ(list.Objects(list.IndexOfFn(1) + 1).Name, "later");
}

TEST_F(CatalogTest, ArgConstListFollowsTheTerminalTypeWhenRebuilt) {
    struct Case {
        int Fn;
        const char* Type0;
        const char* Type1;
        uint8_t Pn0, Pn1;
    };
    // The names of these four Fns depend on the terminal type. Fn 223 also changes its Pn kind,
    // from 0 to 2, and the leading space in the type 1 name of Fn 219 is part of the name.
    const Case cases[] = {
        {219, "资产表号", " LCD参数信息", 0, 0},
        {220, "数据ID的状态信息", "终端上行通道方式", 0, 0},
        {223, "采集器是否带地址", "表序号映射信息", 0, 2},
        {224, "终端地址码(Ostrel)", "trace配置记录", 0, 0},
    };
    Globals().CurTermType = 1;
    // Choosing the type alone changes nothing until the catalogue is rebuilt.
    EXPECT_EQ(ArgConstList->GetName(219), "资产表号");
    RebuildArgConstList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Fn);
        EXPECT_EQ(ArgConstList->GetName(c.Fn), c.Type1);
        EXPECT_EQ(ArgConstList->Objects(ArgConstList->IndexOfFn(c.Fn)).PnKind, c.Pn1);
    }
    // The type exchanges entries and adds none, so the count stays as it was for type 0.
    EXPECT_EQ(ArgConstList->Count(), 134);

    // Going back to 0 shows that a rebuild replaces the earlier contents instead of adding to
    // them.
    Globals().CurTermType = 0;
    RebuildArgConstList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Fn);
        EXPECT_EQ(ArgConstList->GetName(c.Fn), c.Type0);
        EXPECT_EQ(ArgConstList->Objects(ArgConstList->IndexOfFn(c.Fn)).PnKind, c.Pn0);
    }
    // Any type other than 1 takes the common names.
    Globals().CurTermType = 2;
    RebuildArgConstList();
    EXPECT_EQ(ArgConstList->GetName(219), "资产表号");
}

// The constructor reads the terminal type once. The shared list, built before the type was
// changed, keeps its name for Fn 12, while a list constructed under type 1 has the other one.
TEST_F(CatalogTest, D1ConstListKeepsTheNameOfStartUp) {
    Globals().CurTermType = 1;
    EXPECT_EQ(D1ConstList->GetName(12), "终端网络信号品质");
    TD1ConstList later;
    EXPECT_EQ(later.GetName(12), "控制输出回路开关接入状态量及变位标志");
    Globals().CurTermType = 0;
    EXPECT_EQ(TD1ConstList().GetName(12), "终端网络信号品质");
}

TEST_F(CatalogTest, MissingFnRaisesAssertion) {
    const std::string arg = AssertText([] { ArgConstList->GetName(40); });
    // rfind with position 0 tests for a prefix, which leaves the source line number in the message
    // open.
    EXPECT_EQ(arg.rfind("Unknown FN=40 (PubArgConst.cpp, line ", 0), 0u) << arg;

    EXPECT_EQ(AssertText([] { ArgConstList->GetName(0); }).rfind("Unknown FN=0 (", 0), 0u);

    // The other catalogues raise the bare assertion.
    const std::function<void()> missing[] = {
        [] { D1ConstList->GetName(400); },   [] { D1ConstList->GetPnKind(407); }, [] { D2ConstList->GetName(201); },
        [] { D2ConstList->GetPnKind(208); }, [] { A5ConstList->GetName(3); },     [] { A6ConstList->GetName(1); },
        [] { A10ConstList->GetName(2); },
    };
    for (const auto& f : missing) {
        const std::string text = AssertText(f);
        EXPECT_EQ(text.rfind("Assertion failure (", 0), 0u) << text;
    }
}

// Freeze kind and Pn kind are separate values: Fn 49 has Pn kind 0 with freeze kind 1, Fn 44 has 2
// with 3, and Fn 138 has 3 with 4.
TEST_F(CatalogTest, D2EntriesCarryFreezeAndPnKind) {
    EXPECT_EQ(D2ConstList->GetPnKind(49), 0);
    const TD2ExpObj& f49 = D2ConstList->Objects(D2ConstList->IndexOfFn(49));
    EXPECT_EQ(f49.FreezeKind, 1);
    EXPECT_EQ(f49.Group, 7);
    EXPECT_EQ(f49.Name, "终端日供电时间、日复位累计次数");
    const TD2ExpObj& f44 = D2ConstList->Objects(D2ConstList->IndexOfFn(44));
    EXPECT_EQ(f44.PnKind, 2);
    EXPECT_EQ(f44.FreezeKind, 3);
    const TD2ExpObj& f138 = D2ConstList->Objects(D2ConstList->IndexOfFn(138));
    EXPECT_EQ(f138.PnKind, 3);
    EXPECT_EQ(f138.FreezeKind, 4);
}

TEST_F(CatalogTest, NamesAreKeptByteForByte) {
    // Odd characters and punctuation as the names carry them.
    EXPECT_EQ(ArgConstList->GetName(57), "终端声音告警允许\u2215禁止设置");
    // The escape is the division slash U+2215, which looks like an ordinary slash but has other
    // bytes, so retyping it would break the match.
    EXPECT_EQ(ArgConstList->GetName(88), "电能表资产编号(Ostrel)");
    EXPECT_EQ(ArgConstList->GetName(152), "sim卡号码");
    EXPECT_EQ(D1ConstList->GetName(25), "当前三相及总有/无功功率、功率因数，三相电压、电流、零序电流");
    EXPECT_EQ(D1ConstList->GetName(179), "当日电压统计数据(新376.1)");
    EXPECT_EQ(D2ConstList->GetName(162), "正向无功（组合无功1）电能示值（总、费率1~M））");
    EXPECT_EQ(D2ConstList->GetName(211), "日冻结三相电压、电流不平衡度95%概率值");
    EXPECT_EQ(A5ConstList->GetName(53), "校准A相有功1.0L");
    EXPECT_EQ(A6ConstList->GetName(12), "会话初始化/恢复");
    EXPECT_EQ(A10ConstList->GetName(13), "查询对批量电表下发任务的执行状态(新376.1)");

    // Groups and Pn kinds where a group mixes them or breaks the usual numbering.
    EXPECT_EQ(D1ConstList->Objects(D1ConstList->IndexOfFn(240)).Group, 25);
    EXPECT_EQ(D1ConstList->GetPnKind(135), 0);
    // Neighbouring Fns may differ, as 134 and 135 do here, so a Pn kind cannot be derived from the
    // Fn's range.
    EXPECT_EQ(D1ConstList->GetPnKind(134), 3);
    EXPECT_EQ(D1ConstList->GetPnKind(246), 2);
    EXPECT_EQ(ArgConstList->Objects(ArgConstList->IndexOfFn(33)).PnKind, 1);
    EXPECT_EQ(ArgConstList->Objects(ArgConstList->IndexOfFn(92)).PnKind, 7);
    EXPECT_EQ(ArgConstList->Objects(ArgConstList->IndexOfFn(104)).Group, 19);
}

}  // namespace
