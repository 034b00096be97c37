// AFN 0FH file-transfer units: the two requests and the registry. The answers' explanations
// are golden cases (tests/PubDef/golden/0F).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandTestSupport.h"
#include "PubDef/AFN0F/TClassManager0F.h"

using ::testing::ElementsAre;

namespace {

// Numbers go out low byte first: 300 as 2C 01, 299 as 2B 01 00 00, 512 as 00 02. The third byte
// belongs to nothing set here and stays zero.
TEST(Afn0F, SegmentHeaderIsElevenBytes) {
    auto f1 = TAFNF_Base_Class::Create<TAFNF_F1_Class>();
    f1->Rec.SetUint("FileId", 1);
    f1->Rec.SetUint("Attribute", 1);
    f1->Rec.SetUint("Total", 300);
    f1->Rec.SetUint("Segment", 299);
    f1->Rec.SetUint("SegmentLength", 512);
    EXPECT_EQ(Written(*f1), (Bytes{1, 1, 0, 0x2C, 0x01, 0x2B, 0x01, 0, 0, 0x00, 0x02}));
}

TEST(Afn0F, FtpUpgradeRecord) {
    auto f97 = TAFNF_Base_Class::Create<TAFNF_F97_Class>();
    const uint8_t ip[] = {1, 2, 3, 4};
    f97->Rec.SetBytes("MainIp", ip, 4);
    f97->Rec.SetUint("MainPort", 21);
    f97->SetText("User", TypedGbk("0123456789", 10));  // the field full, no terminator
    // The last argument is the index of the file name slot. Index 3 lands at byte 116, and its 10
    // bytes end the 126-byte record.
    f97->SetText("File", TypedGbk("app.bin", 10), 3);
    EXPECT_THROW(f97->SetText("Password", TypedGbk("0123456789A", 11)), EAssertionFailed);  // never cut
    const Bytes b = Written(*f97);
    ASSERT_EQ(b.size(), 126u);
    // The address keeps its written order, while port 21 goes out low byte first as 15 00 at bytes
    // 6 and 7. Bytes 4 and 5 were not set and stay zero.
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 8), (Bytes{1, 2, 3, 4, 0, 0, 0x15, 0}));
    EXPECT_EQ(std::string(b.begin() + 16, b.begin() + 26), "0123456789");
    EXPECT_EQ(b[26], 0);
    EXPECT_EQ(std::string(b.begin() + 116, b.begin() + 123), "app.bin");
    EXPECT_EQ(b[123], 0);
}

TEST(Afn0F, RegistryHoldsTheTwoAnswers) {
    const TClassManager0F m;
    std::vector<std::string> keys;
    for (const auto& item : m.Items()) keys.push_back(item.Key);
    EXPECT_THAT(keys, ElementsAre("1", "98"));
    EXPECT_STREQ(m.FindClass(1)->Create()->ClassName(), "TAFNF_F1UP_Class");
    EXPECT_STREQ(m.FindClass(98)->Create()->ClassName(), "TAFNF_F98_Class");
    // F97 has a class but no registry entry, so the lookup gives null and a caller must test for
    // that before Create.
    EXPECT_EQ(m.FindClass(97), nullptr);
}

}  // namespace
