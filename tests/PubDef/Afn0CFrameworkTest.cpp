/*
 * Exercises data units through their common interface, then the registry that maps keys to unit
 * classes. A unit is created, loaded from bytes and asked for fields, length or displayed lines,
 * which the fixture's sink collects. The registry half builds TClassManager0C, compares its class
 * names with Expected0C over a wide key range and creates units from what it finds. Both halves
 * share Globals(), which the fixture resets before each test. The terminal type there must be set
 * before a manager is constructed, because the manager keeps the choice it made then.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PubDef/AFN0C/PubACFrmG1.h"
#include "PubDef/AFN0C/PubACFrmG12.h"
#include "PubDef/AFN0C/PubClsMgr0C.h"
#include "PubDef/AFN0C/TAFNC_Basic_Class.h"
#include "PubDef/Catalog/PubD1Const.h"
#include "PubDef/Common/Globals.h"

using ::testing::ElementsAre;

namespace {

// A measuring-point unit of the catalogue's Fn 25, for the header.
inline constexpr auto TestF25Layout = MakeLayout(Raw("Value", 4));
class TTestF25 : public TAFNC_Layout_Class<TestF25Layout> {
    TB_UNIT(TTestF25, 25)
public:
    // Kind 2 goes with the 测量点号 label that the header test expects beside the PN.
    uint8_t GetPnKind() const override { return 2; }
};

// Counted records.
inline constexpr auto TestCountedLayout = MakeLayout(Bin("Count", 2), Raw("Rec", 5).CountBy("Count"));
// The two-byte count drives the five-byte records, so the length is 2 + 5 * Count.
class TTestCounted : public TAFNC_Layout_Class<TestCountedLayout> {
    TB_UNIT(TTestCounted, 1)
};

class Afn0CFrameworkTest : public ::testing::Test {
protected:
    // Some tests change CurTermType, and without the reset that value would reach the next test.
    void SetUp() override { Globals().Reset(); }
    std::vector<std::string> lines;
    // The callback holds this, so a unit must not output after the fixture is gone. It appends to
    // lines and ignores the second argument.
    TDebugOuputEvent Sink() {
        return [this](const std::string& t, uint8_t) { lines.push_back(t); };
    }
};

TEST_F(Afn0CFrameworkTest, HeaderOfAMeasuringPointUnit) {
    TBasciFrameStream frame;
    frame.SetPn(3);
    auto unit = TAFNC_Basic_Class::Create<TTestF25>();
    EXPECT_EQ(unit->FrameStream, nullptr);
    // The unit points at the local frame, so the frame is declared first and outlives it. It is
    // set before Display because the header takes its PN from there.
    unit->FrameStream = &frame;
    unit->OnOutput = Sink();
    unit->Display();
    EXPECT_THAT(lines, ElementsAre("-------------------报文内容解析------------------",
                                   "F25 当前三相及总有/无功功率、功率因数，三相电压、电流、零序电流 ",
                                   "PN=3 (测量点号) ", std::string(49, '-')));
    EXPECT_EQ(unit->GetTitle().back(), ' ');
    EXPECT_EQ(unit->ClassName(), std::string("TTestF25"));
}

// With no frame the PN falls back to 0, and with no catalogue name the title keeps both separating
// blanks, hence the two spaces after F407.
TEST_F(Afn0CFrameworkTest, HeaderWithoutFrameOrCatalogueNameDoesNotFail) {
    auto unit = TAFNC_Basic_Class::Create<TAFNC_F407_Class>();
    unit->OnOutput = Sink();
    unit->Display();
    // Stops the test before lines[1] and lines[2] are read from a list that is too short.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], "F407  ");
    EXPECT_EQ(lines[2], "PN=0 (P0) ");
}

// The record buffer has its full 30 bytes before any load, so reading fields of a fresh unit gives
// zeros.
TEST_F(Afn0CFrameworkTest, FieldsStayZeroUntilLoaded) {
    auto unit = TAFNC_Basic_Class::Create<TAFNC_F1_Class>();
    EXPECT_EQ(std::vector<uint8_t>(unit->Rec.Data(), unit->Rec.Data() + 30), std::vector<uint8_t>(30, 0));
    auto f7 = TAFNC_Basic_Class::Create<TAFNC_F7_Class>();
    EXPECT_EQ(f7->Rec.Uint("EC1"), 0u);
    EXPECT_EQ(f7->GetDataLength(), 2);
}

TEST_F(Afn0CFrameworkTest, HourUnitLengthFollowsTheDensity) {
    // A known density gives 2 + 3 * points bytes, for example 2 + 3 * 4 = 14 for density 1. An
    // unknown one gives 0, not the 2 leading bytes.
    struct Case {
        uint8_t density;
        int points;
        int length;
    };
    // 3-byte values (F89); a density without a point count gives no length.
    const Case cases[] = {{0x01, 4, 14}, {0x02, 2, 8}, {0x03, 1, 5}, {0x00, 0, 0}, {0x04, 0, 0}, {0xFF, 0, 0}};
    for (const Case& c : cases) {
        // The buffer is 14 bytes for every density, so for the shorter ones the surplus must not
        // add to the length. The first byte 0x13 reads as hour 13, digit by digit.
        const uint8_t bytes[] = {0x13, c.density, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        auto unit = TAFNC_Basic_Class::Create<TAFNC_F89_Class>();
        unit->LoadFromBuffer(bytes, sizeof bytes);
        EXPECT_EQ(unit->GetPointCount(), c.points) << int(c.density);
        EXPECT_EQ(unit->GetDataLength(), c.length) << int(c.density);
        EXPECT_EQ(unit->GetHour(), 13);
    }
    auto unit = TAFNC_Basic_Class::Create<TAFNC_F89_Class>();
    // Density 2 needs 8 bytes and only 6 are given. The second value starts with 0xB1 and is
    // filled up with zeros, and writing yields the full 8 bytes.
    const uint8_t d2[] = {0x13, 0x02, 0xA1, 0xA2, 0xA3, 0xB1};  // second point cut short
    unit->LoadFromBuffer(d2, sizeof d2);
    ASSERT_NE(unit->Rec.Ptr("Value", 1), nullptr);
    EXPECT_EQ(unit->Rec.Ptr("Value", 1)[0], 0xB1);
    EXPECT_EQ(unit->Rec.Ptr("Value", 1)[1], 0);
    EXPECT_EQ(unit->Rec.Ptr("Value", 2), nullptr);
    TMemoryStream s;
    unit->WriteToStream(s);
    EXPECT_EQ(s.Size(), 8u);
}

TEST_F(Afn0CFrameworkTest, HugeCountsAreMeasuredButNotStored) {
    // The count is 65535, but only 7 bytes follow: one record of 5 and 2 bytes of the next. The
    // length follows the count, while storage follows the data, so record 1 holds 6, 7 and then
    // zeros.
    const uint8_t bytes[] = {0xFF, 0xFF, 1, 2, 3, 4, 5, 6, 7};
    auto unit = TAFNC_Basic_Class::Create<TTestCounted>();
    unit->LoadFromBuffer(bytes, sizeof bytes);
    EXPECT_EQ(unit->GetDataLength(), 2 + 5 * 65535);
    ASSERT_EQ(unit->Rec.Loaded("Rec"), 2u);  // one whole record and the one cut short
    EXPECT_EQ(unit->Rec.Ptr("Rec", 1)[1], 7);
    EXPECT_EQ(unit->Rec.Ptr("Rec", 1)[2], 0);
}

// ---- TClassManager0C ---------------------------------------------------------------------

// The class a key answers, as the table of effective answers lists it.
std::string Expected0C(int key, int termType) {
    // Both ends of the range are included.
    auto in = [key](int a, int b) { return key >= a && key <= b; };
    auto plain = [key] { return "TAFNC_F" + std::to_string(key) + "_Class"; };
    if (key == 10) return "TAFNC_F10FK_Class";
    if (key == 12) return termType == 1 ? "TAFNC_F12COR_Class" : "TAFNC_F12_Class";
    if (key == 13 || key == 14) return "TAFNC_F" + std::to_string(key) + "COR_Class";
    if (in(28, 32)) return "TAFNC_F" + std::to_string(key) + "GB_Class";
    if (in(85, 88)) return "TAFNC_F" + std::to_string(key) + "_class";
    if (in(117, 120)) return "TAFNC_F" + std::to_string(key) + "_QZ_Class";
    // Keys such as 160, 198, 400 and 801 answer a class whose name carries another number.
    if (key == 160) return "TAFNC_F158_Class";
    if (key == 165 || key == 166 || in(177, 180) || key == 245) return "TAFNC_F" + std::to_string(key) + "COR_Class";
    if (key == 198) return "TAFNC_F197_Class";
    if (key == 400) return "TAFNC_F13_Class";
    if (key == 407) return "TAFNC_F407_Class";
    if (key == 801) return "TAFNC_F248_Class";
    // These ranges leave out the keys handled above, so the order of the tests does not affect the
    // answer.
    if (in(1, 9) || key == 11 || in(15, 27) || in(33, 49) || key == 57 || key == 58 || in(65, 67) || key == 73 ||
        in(81, 84) || in(89, 103) || in(105, 116) || key == 121 || in(129, 159) || key == 161 || key == 162 ||
        in(167, 176) || in(181, 183) || key == 185 || in(187, 197) || in(199, 213) || in(216, 225) || in(240, 244) ||
        in(246, 251))
        return plain();
    // Unregistered keys, including zero and negative ones, answer an empty name.
    return "";
}

TEST_F(Afn0CFrameworkTest, RegistryAnswersEveryKeyAsTheTableSays) {
    for (int termType : {0, 1, 2}) {
        Globals().CurTermType = termType;
        TClassManager0C manager(nullptr);
        // Counts registrations, not distinct keys, as some keys are registered more than once.
        EXPECT_EQ(manager.Count(), 221);
        for (int key = -2; key <= 1000; ++key)
            EXPECT_EQ(manager.FindClassName(key), Expected0C(key, termType)) << "key " << key << " type " << termType;
    }
}

TEST_F(Afn0CFrameworkTest, RegistryKeepsDuplicatesAndFirstRegistrationWins) {
    TClassManager0C manager(nullptr);
    std::vector<std::string> of159, of165, of203;
    for (int i = 0; i < manager.Count(); ++i) {
        const std::string& key = manager.Items()[i].Key;
        if (key == "159") of159.push_back(manager.Items()[i].ClassName);
        if (key == "165") of165.push_back(manager.Items()[i].ClassName);
        if (key == "203") of203.push_back(manager.Items()[i].ClassName);
    }
    // A lookup answers the first entry in this order, so 159 gives TAFNC_F159_Class and the later
    // TAFNC_F158_Class is never reached by that key.
    EXPECT_THAT(of159, ElementsAre("TAFNC_F159_Class", "TAFNC_F159_Class", "TAFNC_F158_Class"));
    EXPECT_THAT(of165, ElementsAre("TAFNC_F165COR_Class", "TAFNC_F165_Class"));
    EXPECT_THAT(of203, ElementsAre("TAFNC_F203_Class", "TAFNC_F203_Class"));
    EXPECT_EQ(manager.Items().front().Key, "1");
    // Items keep registration order, not numeric order: 400, 407 and 801 are registered too, yet
    // 251 comes last.
    EXPECT_EQ(manager.Items().back().Key, "251");
}

TEST_F(Afn0CFrameworkTest, RegistryBuiltBeforeATypeChangeKeepsItsF12) {
    // The type is read during construction, so the first manager keeps its F12COR after the global
    // changes.
    Globals().CurTermType = 1;
    TClassManager0C before(nullptr);
    Globals().CurTermType = 0;
    TClassManager0C after(nullptr);
    EXPECT_EQ(before.FindClassName(12), "TAFNC_F12COR_Class");
    EXPECT_EQ(after.FindClassName(12), "TAFNC_F12_Class");
}

TEST_F(Afn0CFrameworkTest, RegistryCreatesBuiltClassesAndAnswersNoneForTheOthers) {
    TClassManager0C manager(nullptr);
    // Each key listed here must create a unit reporting that same number. Key 801 is checked
    // apart, since its unit reports 248.
    std::vector<int> built = {400, 407};
    for (int fn = 1; fn <= 32; ++fn) built.push_back(fn);
    for (int fn : {49, 57, 58, 65, 66, 67, 73, 169, 170, 171, 172, 173, 174, 204, 240, 248, 249, 250, 251})
        built.push_back(fn);
    for (int fn = 81; fn <= 121; ++fn)
        if (fn != 104) built.push_back(fn);
    for (int fn : built) {
        const auto* cls = manager.FindClass(fn);
        // A missing class has to end the test here, because the pointer is used next.
        ASSERT_NE(cls, nullptr) << fn;
        auto unit = cls->Create();
        EXPECT_EQ(unit->GetFn(), fn);
        EXPECT_EQ(unit->ClassName(), manager.FindClassName(fn));
    }
    for (int fn : {50, 104, 0, -1, 252}) EXPECT_EQ(manager.FindClass(fn), nullptr) << fn;
    ASSERT_NE(manager.FindClass(801), nullptr);
    EXPECT_EQ(manager.FindClass(801)->Create()->GetFn(), 248);
}

}  // namespace
