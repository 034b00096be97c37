/*
 * Checks the catalogue of event names and the registries that map event codes to record classes.
 * Both are keyed by the code as unpadded decimal text and keep their entries in order, so the
 * tests compare whole lists of keys and class names before trying single lookups. The catalogue
 * and the standard registry differ by one code: 60 has a class but no name. The remaining tests
 * cover the internal registries, how an answer's Fn selects one, and the output callback a
 * registry can hold.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PubDef/AFN0E/PubClsMgr0E.h"
#include "PubDef/AFN0E/PubClsMgr0EE.h"
#include "PubDef/AFN0E/PubErcConst.h"
#include "PubDef/Common/Errors.h"

using ::testing::ElementsAreArray;

namespace {

// Reads the keys through Count and Strings, so the result follows the list's index order. The
// overload below does the same for a registry, and the tests rely on that order.
std::vector<std::string> Keys(const TErcConstList& list) {
    std::vector<std::string> keys;
    for (int i = 0; i < list.Count(); ++i) keys.push_back(list.Strings(i));
    return keys;
}

std::vector<std::string> Keys(const TErcClassManager& registry) {
    std::vector<std::string> keys;
    for (const auto& item : registry.Items()) keys.push_back(item.Key);
    return keys;
}

// Names come out in the same order as Keys gives the codes, so position i in both lists is one
// registration.
std::vector<std::string> ClassNames(const TErcClassManager& registry) {
    std::vector<std::string> names;
    for (int i = 0; i < registry.Count(); ++i) names.push_back(registry.Items()[i].ClassName);
    return names;
}

TEST(ErcCatalogTest, HoldsTheStandardCodesInOrderUnderUnpaddedKeys) {
    std::vector<std::string> expected;
    for (int code = 1; code <= 49; ++code) expected.push_back(std::to_string(code));
    // The codes after 49 have gaps, so they are listed singly: 49 + 4 = 53 entries.
    for (const char* code : {"51", "52", "65", "66"}) expected.push_back(code);
    EXPECT_THAT(Keys(ErcConstList), ElementsAreArray(expected));
    // The numeric code and the text key of an entry must agree, since lookups go by the text.
    for (int i = 0; i < ErcConstList.Count(); ++i)
        EXPECT_EQ(std::to_string(ErcConstList.Objects(i).Code), ErcConstList.Strings(i));
    // Keys are compared as text: "07" is not "7". Indexes count from 0, so code 7 sits at index 6.
    EXPECT_EQ(ErcConstList.IndexOf("07"), -1);
    EXPECT_EQ(ErcConstList.IndexOf("7"), 6);
}

TEST(ErcCatalogTest, IsKnownAndGetName) {
    for (int code : {0, -1, 50, 53, 60, 64, 67, 256}) EXPECT_FALSE(ErcConstList.IsKnown(code)) << code;
    for (int code : {1, 49, 51, 52, 65, 66}) EXPECT_TRUE(ErcConstList.IsKnown(code)) << code;

    EXPECT_EQ(ErcConstList.GetName(1), "数据初始化和版本变更记录");
    EXPECT_EQ(ErcConstList.GetName(14), "终端停/上电事件");
    EXPECT_EQ(ErcConstList.GetName(20), "密码错误记录");
    EXPECT_EQ(ErcConstList.GetName(31), "485抄表失败事件记录");
    EXPECT_EQ(ErcConstList.GetName(49), "电流不平衡");
    EXPECT_EQ(ErcConstList.GetName(51), "电能表停上电事件(Kelmora)");
    EXPECT_EQ(ErcConstList.GetName(52), "采集器门节点开闭事件(Kelmora)");
    EXPECT_EQ(ErcConstList.GetName(66), "电子门锁报警事件");
    // A code without an entry raises an assertion error and gives no empty name, so callers ask
    // IsKnown first when the code may be unlisted.
    EXPECT_THROW(ErcConstList.GetName(60), EAssertionFailed);
}

// A list of one's own keeps the order it was filled in; the first entry of a key is found.
TEST(ErcCatalogTest, AddItemAppendsAndTheFirstEntryOfAKeyWins) {
    // A new list already holds the 53 standard entries; the two added here make 55, and the first
    // of them is at index 53.
    TErcConstList list;
    // The reference is read after a second append, so growing the list must leave existing entries
    // where they are.
    const TErcExpObj& added = list.AddItem(70, "first");
    list.AddItem(70, "second");
    EXPECT_EQ(added.Code, 70);
    EXPECT_EQ(list.Count(), 55);
    EXPECT_EQ(list.Strings(53), "70");
    // Lookup stops at the first match, so a later duplicate stays in the list but does not replace
    // the name.
    EXPECT_EQ(list.GetName(70), "first");
    EXPECT_TRUE(list.IsKnown(70));
}

TEST(ErcRegistryTest, StandardRegistryHasItsFiftyFourCodesInOrder) {
    const TClassManager0E registry;
    std::vector<std::string> keys, names;
    for (int code = 1; code <= 49; ++code) keys.push_back(std::to_string(code));
    for (const char* code : {"51", "52", "60", "65", "66"}) keys.push_back(code);
    // Keys and names pair up by position: 35 + 6 + 8 + 5 names match the 49 + 5 keys. Adding a
    // code means adding to both lists at the same place.
    for (int code = 1; code <= 35; ++code) names.push_back("TERC" + std::to_string(code) + "Object");
    for (int code = 36; code <= 41; ++code) names.push_back("TERC" + std::to_string(code) + "CORObject");
    for (int code = 42; code <= 49; ++code) names.push_back("TERC" + std::to_string(code) + "Object");
    // A class name need not carry its code: 51 is served by TERC42ZRObject and 52 by
    // TERC38ZRObject.
    for (const char* name : {"TERC42ZRObject", "TERC38ZRObject", "TERC60Object", "TERC65Object", "TERC66Object"})
        names.push_back(name);
    EXPECT_THAT(Keys(registry), ElementsAreArray(keys));
    EXPECT_THAT(ClassNames(registry), ElementsAreArray(names));
}

TEST(ErcRegistryTest, StandardRegistryLookups) {
    const TClassManager0E& registry = EventRegistry<TClassManager0E>();
    // Every code answers the class it is registered with.
    for (const auto& item : registry.Items()) {
        const auto* cls = registry.FindClass(std::stoi(item.Key));
        ASSERT_NE(cls, nullptr) << item.Key;
        EXPECT_STREQ(cls->ClassName, item.ClassName);
        // The object built must report the name it was registered under, which catches an entry
        // whose name and factory belong to different classes.
        EXPECT_STREQ(cls->Create()->ClassName(), item.ClassName);
    }
    EXPECT_EQ(registry.FindClassName(36), "TERC36CORObject");
    EXPECT_EQ(registry.FindClassName(51), "TERC42ZRObject");
    EXPECT_EQ(registry.FindClassName(52), "TERC38ZRObject");
    EXPECT_EQ(registry.FindClassName(60), "TERC60Object");
    // A miss gives a null class and an empty name without throwing. The codes sit in the gaps and
    // just outside the ranges.
    for (int code : {0, 50, 53, 59, 61, 64, 67, 256}) {
        EXPECT_EQ(registry.FindClass(code), nullptr) << code;
        EXPECT_EQ(registry.FindClassName(code), "") << code;
    }
}

// Each internal registry numbers its own events from 1, so key "1" means a different class in each
// of them and a code is meaningless without its registry.
TEST(ErcRegistryTest, InternalEventRegistries) {
    struct Case {
        // A reference is enough because EventRegistry hands out one lasting instance per type; it
        // also lets different registry types share this table through their base.
        const TErcClassManager& registry;
        std::vector<std::string> keys;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {EventRegistry<TClassManager0EE>(), {"1"}, {"TERC130Object"}},
        {EventRegistry<TClassManager0E131>(), {"1"}, {"TERC131Object"}},
        {EventRegistry<TClassManager0E132>(), {"1"}, {"TERC132Object"}},
        {EventRegistry<TClassManager0E133>(), {"1"}, {"TERC133Object"}},
        {EventRegistry<TClassManager0E134>(),
         {"1", "2", "3", "4"},
         {"TERC1341Object", "TERC1342Object", "TERC1343Object", "TERC1344Object"}},
        {EventRegistry<TClassManager0E135>(), {"1"}, {"TERC135Object"}},
        {EventRegistry<TClassManager0E136>(), {"1"}, {"TERC136Object"}},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(Keys(c.registry), ElementsAreArray(c.keys));
        EXPECT_THAT(ClassNames(c.registry), ElementsAreArray(c.names));
        for (const auto& item : c.registry.Items()) {
            const auto* cls = c.registry.FindClass(std::stoi(item.Key));
            // Stops the test here, as the next line uses cls.
            ASSERT_NE(cls, nullptr) << item.ClassName;
            EXPECT_STREQ(cls->Create()->ClassName(), item.ClassName);
        }
    }
    EXPECT_EQ(EventRegistry<TClassManager0E134>().FindClassName(4), "TERC1344Object");
    EXPECT_EQ(EventRegistry<TClassManager0E134>().FindClassName(5), "");
    EXPECT_EQ(EventRegistry<TClassManager0E135>().FindClass(2), nullptr);
    EXPECT_EQ(EventRegistry<TClassManager0E135>().FindClassName(2), "");
}

TEST(ErcRegistryTest, OneRegistryPerKindChosenByTheAnswersFn) {
    EXPECT_EQ(&EventRegistry<TClassManager0E>(), &EventRegistry<TClassManager0E>());
    // Comparing addresses proves that the very same instance is returned. Fn 1, 2 and 3 share the
    // standard registry, while 130 to 136 each have their own.
    for (int fn : {1, 2, 3}) EXPECT_EQ(EventRegistryOfFn(fn), &EventRegistry<TClassManager0E>()) << fn;
    EXPECT_EQ(EventRegistryOfFn(130), &EventRegistry<TClassManager0EE>());
    EXPECT_EQ(EventRegistryOfFn(131), &EventRegistry<TClassManager0E131>());
    EXPECT_EQ(EventRegistryOfFn(132), &EventRegistry<TClassManager0E132>());
    EXPECT_EQ(EventRegistryOfFn(133), &EventRegistry<TClassManager0E133>());
    EXPECT_EQ(EventRegistryOfFn(134), &EventRegistry<TClassManager0E134>());
    EXPECT_EQ(EventRegistryOfFn(135), &EventRegistry<TClassManager0E135>());
    EXPECT_EQ(EventRegistryOfFn(136), &EventRegistry<TClassManager0E136>());
    // Values just outside both ranges give null, so a caller must check before using the registry.
    for (int fn : {0, 4, 129, 137, 248}) EXPECT_EQ(EventRegistryOfFn(fn), nullptr) << fn;
}

TEST(ErcRegistryTest, KeepsTheOutputEventItIsGiven) {
    std::vector<std::string> lines;
    // A local registry is used because the callback captures lines by reference; on the shared
    // instance it would outlive this test.
    const TClassManager0E registry([&](const std::string& t, uint8_t) { lines.push_back(t); });
    registry.Output("x", 0);
    EXPECT_EQ(lines, std::vector<std::string>{"x"});
    // Giving one instance a callback must not affect the shared one.
    EXPECT_FALSE(EventRegistry<TClassManager0E>().OnOutput);
}

}  // namespace
