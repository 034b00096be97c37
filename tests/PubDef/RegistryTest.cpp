/*
 * Checks the registries that map a number to a class, first on a small family declared here, then
 * on the ready-made managers against tables written out by hand. A registry is filled while it is
 * constructed, and Globals().CurTermType settles at that moment which of two classes a key gets,
 * so a test that depends on it sets the global first. Lookups run over entries kept in
 * registration order, and the first entry of a key decides. An entry may hold a name without a
 * class: FindClassName answers it, FindClass gives null.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <string>
#include <vector>

#include "PubDef/AFN09/TClassManager09.h"
#include "PubDef/AFN0A/TClassManager0A.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Registry/ClassManager.h"

using ::testing::ElementsAre;

namespace {

// ---- the mechanism, on a family of its own -----------------------------------------------

class TTestUnit : public TDebugOuputObject {
    TB_ROOT_CLASS(TTestUnit)
public:
    // Sets Created only after construction, so an object made here can be told from one made by a
    // plain constructor call.
    template <class T>
    static std::unique_ptr<T> Create() {
        std::unique_ptr<T> obj(new T());
        obj->Created = true;
        return obj;
    }
    bool Created = false;
};

class TUnitA : public TTestUnit {
    TB_CLASS(TUnitA)
};
class TUnitB : public TTestUnit {
    TB_CLASS(TUnitB)
};
class TUnitC : public TTestUnit {
    TB_CLASS(TUnitC)
};

// Four entries over three keys: 7 is registered twice, TUnitA first, and 9 gets TUnitC under
// terminal type 1 and TUnitA under type 0.
class TTestManager : public TClassManager<TTestUnit> {
public:
    explicit TTestManager(TDebugOuputEvent e = {}) : TClassManager(std::move(e)) {
        Add<TUnitA>(7);
        Add<TUnitB>(12);
        Add<TUnitB>(7);
        AddByTermType<TUnitC, TUnitA>(9);
    }
};

// Keeps duplicates and registration order, which a lookup by key would hide.
std::vector<std::string> Keys(const auto& registry) {
    std::vector<std::string> keys;
    for (const auto& item : registry.Items()) keys.push_back(item.Key);
    return keys;
}

// A null class becomes "(none)", so a failed lookup shows up as a wrong name instead of a null
// dereference inside the test.
const char* NameOf(const auto* cls) { return cls ? cls->ClassName : "(none)"; }

// The loop stops only on a match, so fn must be a registered key; callers take it from Order0A.
// For 250, which is registered twice, it stops at index 55 and never reaches 103.
size_t IndexOfFirst(const auto& registry, int fn) {
    size_t i = 0;
    while (registry.Items()[i].Key != std::to_string(fn)) ++i;
    return i;
}

class Registry : public ::testing::Test {
protected:
    // Reset on both sides: tests leave CurTermType changed, and a registry created later would
    // choose its classes by that leftover value.
    void SetUp() override { Globals().Reset(); }
    void TearDown() override { Globals().Reset(); }
};

TEST_F(Registry, KeepsRegistrationOrderAndTheFirstRegistrationWins) {
    std::vector<std::string> lines;
    TTestManager registry([&](const std::string& t, uint8_t) { lines.push_back(t); });
    // The second 7 stays in the list as an entry of its own; it neither replaces the first nor is
    // dropped, hence a count of 4.
    EXPECT_THAT(Keys(registry), ElementsAre("7", "12", "7", "9"));
    EXPECT_EQ(registry.Count(), 4);
    // Compares addresses, not names: the lookup has to return the very reference object that
    // Of<TUnitA>() gives.
    EXPECT_EQ(registry.FindClass(7), &TClassRef<TTestUnit>::Of<TUnitA>());
    EXPECT_EQ(registry.FindClass(12), &TClassRef<TTestUnit>::Of<TUnitB>());
    // Index 2 is the second registration of 7. It can be reached through Items() only, because
    // FindClass(7) stops at index 0.
    EXPECT_EQ(registry.Items()[2].Class, &TClassRef<TTestUnit>::Of<TUnitB>());
    registry.Output("x", 0);
    EXPECT_THAT(lines, ElementsAre("x"));

    // The registry creates nothing; the caller creates on the class with the family constructor.
    std::unique_ptr<TTestUnit> obj = registry.FindClass(12)->Create();
    EXPECT_STREQ(obj->ClassName(), "TUnitB");
    EXPECT_TRUE(obj->Created);
}

TEST_F(Registry, UnknownNumbersFindNoClass) {
    TTestManager registry;
    // Near misses of the keys 7 and 12: 70 and 120 begin with their digits, -7 differs by the
    // sign, and 65536 + 7 would turn into 7 if the number were cut to 16 bits.
    for (int fn : {0, 8, 70, 120, -7, 65536 + 7}) EXPECT_EQ(registry.FindClass(fn), nullptr) << fn;
}

TEST_F(Registry, TermTypeChoiceIsMadeWhenTheRegistryIsCreated) {
    Globals().CurTermType = 1;
    TTestManager vavodo;
    // The lookups below run with the global at 0 for both registries, so a choice made at lookup
    // time would give them the same class.
    Globals().CurTermType = 0;
    TTestManager other;
    EXPECT_STREQ(NameOf(vavodo.FindClass(9)), "TUnitC");
    EXPECT_STREQ(NameOf(other.FindClass(9)), "TUnitA");
}

// Mixes entries with a class and entries with only a name: 5 has the bare name first, 6 the class
// first, 8 a bare name on both sides, and 9 a class for terminal type 1 only.
class TUnbuiltManager : public TClassManager<TTestUnit> {
public:
    TUnbuiltManager() : TClassManager(nullptr) {
        AddUnbuilt(5, "TUnitX");
        Add<TUnitA>(5);
        Add<TUnitB>(6);
        AddUnbuilt(6, "TUnitY");
        AddByTermType(8, "TUnitV", "TUnitO");
        AddByTermType(9, Entry<TUnitC>(), "TUnitO");
    }
};

TEST_F(Registry, UnbuiltEntriesKeepKeyPlaceAndNameAndFindNoClass) {
    TUnbuiltManager registry;
    std::vector<std::tuple<std::string, std::string, bool>> entries;
    for (const auto& item : registry.Items()) entries.emplace_back(item.Key, item.ClassName, item.Built());
    // Six calls leave six entries: a choice by terminal type stores just the side taken, here the
    // second one because the globals were reset.
    EXPECT_THAT(entries, ElementsAre(std::tuple("5", "TUnitX", false), std::tuple("5", "TUnitA", true),
                                     std::tuple("6", "TUnitB", true), std::tuple("6", "TUnitY", false),
                                     std::tuple("8", "TUnitO", false), std::tuple("9", "TUnitO", false)));
    // The unbuilt first entry of 5 hides the built one behind it.
    EXPECT_EQ(registry.FindClass(5), nullptr);
    EXPECT_EQ(registry.FindClassName(5), "TUnitX");
    // For 6 the order is reversed: the built entry comes first, so the bare name TUnitY behind it
    // has no effect.
    EXPECT_STREQ(NameOf(registry.FindClass(6)), "TUnitB");
    EXPECT_EQ(registry.FindClassName(6), "TUnitB");
    // An empty name means that the key has no entry at all, whereas an unbuilt entry gives null
    // together with its name.
    EXPECT_EQ(registry.FindClassName(7), "");
    EXPECT_EQ(registry.FindClass(7), nullptr);
    EXPECT_EQ(registry.Items()[1].Class, &TClassRef<TTestUnit>::Of<TUnitA>());
}

TEST_F(Registry, TermTypeChoiceWorksWithUnbuiltSides) {
    Globals().CurTermType = 1;
    TUnbuiltManager vavodo;
    EXPECT_EQ(vavodo.FindClassName(8), "TUnitV");
    EXPECT_EQ(vavodo.FindClass(8), nullptr);
    EXPECT_STREQ(NameOf(vavodo.FindClass(9)), "TUnitC");
    EXPECT_EQ(vavodo.FindClassName(9), "TUnitC");
    // Index 5 is the entry of key 9. It is built here, while the same place held the bare name
    // TUnitO in the test above.
    EXPECT_TRUE(vavodo.Items()[5].Built());
}

// ---- TClassManager09 ---------------------------------------------------------------------

TEST_F(Registry, Afn09RegistryByTermType) {
    // Key 10 is the one key whose class changes with the terminal type, so it is the only
    // expectation a case carries.
    struct Case {
        int termType;
        const char* f10;
    };
    // Types 2, 3 and 6 show that the choice asks for exactly 1 and not for any nonzero value.
    for (const Case c : {Case{0, "TAFN09_F10_Class"}, Case{1, "TAFN09_F10COR_Class"}, Case{2, "TAFN09_F10_Class"},
                         Case{3, "TAFN09_F10_Class"}, Case{6, "TAFN09_F10_Class"}}) {
        Globals().CurTermType = c.termType;
        TClassManager09 registry;
        // Gives 0 after type 1 and 1 after every other type, so the global is always moved to the
        // opposite side of the choice.
        Globals().CurTermType = 1 - (c.termType == 1);  // a later change does not touch it
        SCOPED_TRACE(c.termType);
        EXPECT_THAT(Keys(registry), ElementsAre("1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "25", "248"));
        const std::pair<int, const char*> expected[] = {{1, "TAFN09_F1_Class"},   {2, "TAFN09_F2_Class"},
                                                        {3, "TAFN09_F3_Class"},   {4, "TAFN09_F4_Class"},
                                                        {5, "TAFN09_F5_Class"},   {6, "TAFN09_F6_Class"},
                                                        {7, "TAFN09_F7_Class"},   {8, "TAFN09_F8_Class"},
                                                        {9, "TAFN09_F9_Class"},   {10, c.f10},
                                                        {11, "TAFN09_F11_Class"}, {25, "TAFN09_F25_Class"},
                                                        {248, "TAFN09_F25_Class"}};
        for (const auto& [fn, name] : expected) {
            const auto* cls = registry.FindClass(fn);
            EXPECT_STREQ(NameOf(cls), name) << fn;
            if (cls) {
                // The created object is asked for its name as well, which catches a reference that
                // names one class and creates another.
                EXPECT_STREQ(cls->Create()->ClassName(), name);
            }
        }
        // 248 is a second key for the class of 25, and both lead to the same reference object.
        EXPECT_EQ(registry.FindClass(248), registry.FindClass(25));
        // The direct neighbours of the registered keys: 0 and 12 around 1 to 11, then both sides
        // of 25 and of 248.
        for (int fn : {0, 12, 24, 26, 247, 249}) EXPECT_EQ(registry.FindClass(fn), nullptr) << fn;
    }
}

// ---- TClassManager0AA and TClassManager0A ------------------------------------------------

TEST_F(Registry, Afn0AARegistry) {
    TClassManager0AA registry;
    EXPECT_THAT(Keys(registry), ElementsAre("1", "2", "3"));
    // The names begin with TAFNA4, unlike the TAFN4 names that the same numbers have in
    // TClassManager0A, so a mix-up of the two managers fails here.
    EXPECT_STREQ(NameOf(registry.FindClass(1)), "TAFNA4_F1_Class");
    EXPECT_STREQ(NameOf(registry.FindClass(2)), "TAFNA4_F2_Class");
    EXPECT_STREQ(NameOf(registry.FindClass(3)), "TAFNA4_F3_Class");
    EXPECT_EQ(registry.FindClass(4), nullptr);
    EXPECT_EQ(registry.FindClass(0), nullptr);
}

// The registrations of the parameter answers, in order (135 registrations of 134 keys).
const int Order0A[] = {
    1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,  17,  18,  19,  20,  21,  22,  23,
    24,  25,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35,  37,  38,  39,  41,  42,  43,  44,  45,  46,  47,  48,
    49,  57,  58,  59,  60,  61,  62,  63,  64,  250, 251, 36,  65,  66,  67,  68,  69,  70,  71,  73,  74,  75,  76,
    77,  78,  79,  81,  82,  83,  84,  85,  88,  89,  90,  91,  92,  93,  94,  95,  96,  97,  98,  100, 111, 112, 104,
    105, 106, 107, 150, 151, 152, 162, 197, 198, 199, 201, 250, 202, 203, 204, 208, 215, 205, 206, 209, 210, 211, 212,
    213, 214, 216, 218, 219, 220, 223, 224, 221, 222, 225, 226, 227, 229, 240, 241, 242, 243, 244, 801};

// Names the class expected for a key: the listed exceptions first, then the Group names, then the
// plain form. 25 gives TAFN4_F25Group_Class and 24 gives TAFN4_F24_Class. vavodo stands for
// terminal type 1; secondOf250 matters for key 250 alone.
std::string Expected0AName(int key, bool secondOf250, bool vavodo) {
    auto plain = [](int n, const char* suffix = "") { return "TAFN4_F" + std::to_string(n) + suffix + "_Class"; };
    static const std::set<int> groups = {25, 26, 28, 33, 41, 42, 43, 44, 45, 46, 47, 48, 65, 66, 67, 68, 69, 70, 71};
    switch (key) {
        case 8:
            return "TAFN4_F_8_Class";
        // Key 9 carries the number 8 in its class name, so a name cannot be derived from its key
        // here.
        case 9:
            return "TAFN4_F8_Class";
        case 10:
            return "TAFN4_F10_HXJZQ_Class";
        case 36:
            return "TAFN4_F63FK_Class";
        case 62:
            return "TAFN4_F62YK_Class";
        case 250:
            return secondOf250 ? "TAFN4_F250_Class" : "TAFN4_F63G_Class";
        case 251:
            return "TAFN4_F64GGroup_Class";
        // Key 89 shares its class with key 201, which gets the same name through the default
        // branch.
        case 89:
            return "TAFN4_F201_Class";
        case 90:
        case 91:
        case 97:
        case 98:
            return plain(key, "COR");
        case 96:
            return "TAFN4_F96GB_Class";
        // These four take the suffix when the type is not 1: 203 gives TAFN4_F203G_Class, and
        // under type 1 TAFN4_F203_Class.
        case 203:
        case 204:
        case 208:
        case 215:
            return vavodo ? plain(key) : plain(key, "G");
        // The other way round from the group above: here type 1 brings the suffix.
        case 219:
        case 223:
        case 224:
            return vavodo ? plain(key, "COR") : plain(key);
        case 220:
            return vavodo ? "TAFN4_F220WJ_Class" : "TAFN4_F220_Class";
        case 222:
            return "TAFN4_F222new_Class";
        case 225:
        case 226:
        case 227:
        case 229:
            return plain(key, "COR");
        default:
            return groups.count(key) ? plain(key, "Group") : plain(key);
    }
}

// The registrations in order as (key, class name) for the terminal type.
std::vector<std::pair<std::string, std::string>> Expected0A(bool vavodo) {
    std::vector<std::pair<std::string, std::string>> regs;
    bool seen250 = false;
    for (int k : Order0A) {
        regs.emplace_back(std::to_string(k), Expected0AName(k, k == 250 && seen250, vavodo));
        // Set after the entry is added; set earlier, the first 250 would already get the name of
        // the second.
        if (k == 250) seen250 = true;
    }
    return regs;
}

// Checks the hand-written table before others rely on it: 135 entries with 134 distinct keys leave
// room for one duplicate, and the positions pin both 250s and the out-of-sequence 36.
TEST_F(Registry, Afn0AOrderTableItself) {
    // ASSERT, because the fixed indexes below need the full length.
    ASSERT_EQ(std::size(Order0A), 135u);
    ASSERT_EQ(std::set<int>(std::begin(Order0A), std::end(Order0A)).size(), 134u);
    const auto other = Expected0A(false);
    using Reg = std::pair<std::string, std::string>;
    EXPECT_EQ(other[55], Reg("250", "TAFN4_F63G_Class"));
    EXPECT_EQ(other[103], Reg("250", "TAFN4_F250_Class"));
    EXPECT_EQ(other[57], Reg("36", "TAFN4_F63FK_Class"));
}

TEST_F(Registry, Afn0ARegistersItsWholeTableInOrder) {
    for (int termType : {0, 1, 2}) {
        SCOPED_TRACE(termType);
        Globals().CurTermType = termType;
        TClassManager0A registry;
        Globals().CurTermType = termType == 1 ? 0 : 1;  // a later change does not touch it
        std::vector<std::pair<std::string, std::string>> regs;
        for (const auto& item : registry.Items()) {
            regs.emplace_back(item.Key, item.ClassName);
            if (item.Built()) {
                EXPECT_STREQ(item.Class->ClassName, item.ClassName);
                EXPECT_STREQ(item.Class->Create()->ClassName(), item.ClassName);
            }
        }
        // One comparison covers number, order, keys and names of the entries, unbuilt ones
        // included.
        EXPECT_EQ(regs, Expected0A(termType == 1));

        EXPECT_EQ(registry.FindClassName(250), "TAFN4_F63G_Class");
        EXPECT_EQ(registry.FindClassName(89), "TAFN4_F201_Class");
        EXPECT_EQ(registry.FindClassName(220), termType == 1 ? "TAFN4_F220WJ_Class" : "TAFN4_F220_Class");
        EXPECT_EQ(registry.FindClassName(203), termType == 1 ? "TAFN4_F203_Class" : "TAFN4_F203G_Class");
        // Zero and numbers from the gaps of the table; an absent key gives both a null class and
        // an empty name.
        for (int fn : {0, 40, 50, 56, 72, 80, 86, 87, 99, 253, 800}) {
            EXPECT_EQ(registry.FindClass(fn), nullptr) << fn;
            EXPECT_EQ(registry.FindClassName(fn), "") << fn;
        }
        // A key finds a class exactly when its first entry is built.
        for (int fn : Order0A) {
            const auto* cls = registry.FindClass(fn);
            EXPECT_EQ(cls != nullptr, registry.Items()[IndexOfFirst(registry, fn)].Built()) << fn;
            if (cls) {
                EXPECT_EQ(cls->ClassName, registry.FindClassName(fn)) << fn;
            }
        }
    }
}

// The whole table built: every key answers a class of its name for both terminal types, and the
// only entry without class is the second 250, which the first one hides.
TEST_F(Registry, Afn0AAnswersEveryKeyWithABuiltClass) {
    for (int termType : {0, 1}) {
        SCOPED_TRACE(termType);
        Globals().CurTermType = termType;
        TClassManager0A registry;
        for (int fn : Order0A) {
            const auto* cls = registry.FindClass(fn);
            ASSERT_NE(cls, nullptr) << fn;
            // Passes false even when the loop meets the second 250, because a lookup by number
            // answers with the first entry each time.
            EXPECT_EQ(cls->ClassName, Expected0AName(fn, false, termType == 1)) << fn;
        }
        std::vector<std::string> unbuilt;
        for (const auto& item : registry.Items())
            if (!item.Built()) unbuilt.push_back(item.Key + " " + item.ClassName);
        EXPECT_THAT(unbuilt, ElementsAre("250 TAFN4_F250_Class"));
        EXPECT_STREQ(NameOf(registry.FindClass(250)), "TAFN4_F63G_Class");
        EXPECT_EQ(registry.FindClass(89), registry.FindClass(201));
        EXPECT_EQ(registry.FindClass(40), nullptr);
        EXPECT_EQ(registry.FindClass(0), nullptr);
    }
}

}  // namespace
