// AFN 06H security units: lengths, requests, the session editor's hook, F11's repeatable
// explanation and the registry. Their explanations are golden cases (tests/PubDef/golden/06).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CommandTestSupport.h"
#include "PubDef/AFN06/TClassManager06.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Common/SysUtils.h"

using ::testing::ElementsAreArray;

namespace {

// The value wraps past 0xFF: Range(0x00, 286) runs from 0x00 to 0xFF and then on from 0x00 to
// 0x1D. Consecutive values make a reversed field easy to recognise.
Bytes Range(uint8_t From, size_t Count) {
    Bytes b(Count);
    for (size_t i = 0; i < Count; ++i) b[i] = static_cast<uint8_t>(From + i);
    return b;
}

// Joins the parts in order, so a test can spell a message field by field and leave the offsets to
// the lengths of the parts.
Bytes Cat(std::initializer_list<Bytes> Parts) {
    Bytes all;
    for (const Bytes& p : Parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Builds a unit and loads it as a received answer. A listener in Globals().A6SignData has to be
// set before this call, because the hook runs during the load; OnOutput can wait until Display.
template <class T>
std::unique_ptr<T> Loaded(const Bytes& Data) {
    auto obj = TAFN6_Basic_Class::Create<T>();
    obj->LoadFromBuffer(Data.data(), Data.size());
    return obj;
}

class Afn06 : public ::testing::Test {
protected:
    void SetUp() override { Globals().Reset(); }
    // The hooks set below capture vectors that live in one test's body, so they must not stay in
    // Globals() once that test has ended.
    void TearDown() override { Globals().Reset(); }
};

TEST_F(Afn06, SessionAnswerLengthFollowsItsIdAndL) {
    // Resumed session: L - 58.
    EXPECT_EQ(Loaded<TAFN6_F12_Class>(Cat({{98, 0, 1, 1}, Bytes(36)}))->GetDataLength(), 40);
    // New session, L = 400: a 286-byte certificate, L + 2 bytes.
    const Bytes cert = Range(0x00, 286);
    // L is low byte first: 0x90 0x01 is 400. It counts all that follows it: the 2 id bytes, 32
    // bytes, the certificate and 80 bytes, so the certificate gets 400 - 114 = 286. With L = 100
    // the same sum is -14.
    auto fresh = Loaded<TAFN6_F12_Class>(Cat({{0x90, 0x01, 1, 0}, Bytes(32), cert, Bytes(80)}));
    EXPECT_TRUE(fresh->IsNewSession());
    EXPECT_EQ(fresh->GetDataLength(), 402);
    EXPECT_EQ(fresh->New.Count("TermCert"), 286u);
    // The last byte sent comes first in the record: index 285 of the range, which wraps to 0x1D.
    EXPECT_EQ(fresh->New.Ptr("TermCert")[0], 285 & 0xFF);  // reversed
    // L = 100 leaves no room for a certificate: never a length the dispatch accepts.
    EXPECT_LT(Loaded<TAFN6_F12_Class>(Cat({{100, 0, 1, 0}, Bytes(200)}))->GetDataLength(), 0);
    // Nothing at all: no crash, not accepted either.
    EXPECT_LT(Loaded<TAFN6_F12_Class>(Bytes{})->GetDataLength(), 0);
}

TEST_F(Afn06, SessionEditorHookGetsTheReversedStrings) {
    std::vector<std::string> got;
    // Without a listener nothing is handed on.
    Loaded<TAFN6_F13_Class>(Range(1, 20));
    // From here on, loading an F12 or F13 answer hands its hex text to this listener; no Display
    // is needed.
    Globals().A6SignData = [&](const std::string& Hex) { got.push_back(Hex); };

    // The 16 bytes and the 4 bytes are reversed each on its own, not as one run of 20: the text
    // starts with 10 and ends with A1.
    Loaded<TAFN6_F13_Class>(Cat({Range(0x01, 16), {0xA1, 0xA2, 0xA3, 0xA4}}));
    // L is not part of the text handed on. The id stays in wire order as 0A0B, and the fields of
    // 16, 16 and 4 bytes behind it are each reversed.
    Loaded<TAFN6_F12_Class>(Cat({{98, 0, 0x0A, 0x0B}, Range(0x00, 16), Range(0x10, 16), Range(0x20, 4)}));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], "100F0E0D0C0B0A090807060504030201A4A3A2A1");
    EXPECT_EQ(got[0].size(), 40u);
    EXPECT_EQ(got[1],
              "0A0B"
              "0F0E0D0C0B0A09080706050403020100"
              "1F1E1D1C1B1A19181716151413121110"
              "23222120");
}

// A new session stating a 286-byte certificate of which 10 bytes came: the record keeps only
// the bytes that came, reverses those, and the hex handed on reads the rest as zeros.
TEST_F(Afn06, AShortSessionAnswerReversesOnlyTheBytesThatCame) {
    std::vector<std::string> got;
    Globals().A6SignData = [&](const std::string& Hex) { got.push_back(Hex); };
    // 4 head bytes, 32 bytes and 10 of the certificate came: the 46 that Stored() reports below.
    auto f12 = Loaded<TAFN6_F12_Class>(Cat({{0x90, 0x01, 1, 0}, Bytes(32), Range(0x00, 10)}));
    ASSERT_TRUE(f12->IsNewSession());
    EXPECT_TRUE(f12->New.Short());
    EXPECT_EQ(f12->New.Stored(), 46u);
    // Reversing the full 286 would have moved these ten bytes to the far end and put zeros first.
    // Here 9 leads and 0 closes the ten.
    EXPECT_EQ(f12->New.Ptr("TermCert")[0], 9);
    EXPECT_EQ(f12->New.Ptr("TermCert")[9], 0);
    ASSERT_EQ(got.size(), 1u);
    // The text starts with 4 digits for the id and 64 for the two 16-byte fields; the certificate
    // is the next 572.
    const std::string cert = got[0].substr(4 + 64, 2 * 286);
    EXPECT_EQ(cert, "09080706050403020100" + std::string(2 * 276, '0'));
    EXPECT_EQ(got[0].size(), 4u + 2 * (16 + 16 + 286 + 16 + 64));
}

// An answer that stops right after its head holds no bytes of the session at all.
TEST_F(Afn06, ASessionAnswerWithNothingAfterItsHeadShowsZeros) {
    std::vector<std::string> got;
    Globals().A6SignData = [&](const std::string& Hex) { got.push_back(Hex); };
    auto f12 = Loaded<TAFN6_F12_Class>(Bytes{0x90, 0x01, 1, 0});
    std::vector<std::string> lines;
    f12->OnOutput = [&](const std::string& t, uint8_t) { lines.push_back(t); };
    f12->Display();
    // Still one call after the load and the Display: explaining the unit does not hand the text on
    // a second time.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].substr(4), std::string(2 * (16 + 16 + 286 + 16 + 64), '0'));
}

// The values are shown in reverse of their wire order. Had Display turned the bytes round inside
// the record, the second run would show them the other way, which comparing the two runs catches.
TEST_F(Afn06, TerminalInformationShowsTheSameOnEveryDisplay) {
    auto f11 = Loaded<TAFN6_F11_Class>(Cat({Range(1, 8), Range(0x10, 16), {1, 0, 0, 0, 2}, Range(0xA1, 8)}));
    std::vector<std::string> lines;
    f11->OnOutput = [&](const std::string& t, uint8_t) { lines.push_back(t); };
    f11->Display();
    const std::vector<std::string> first = lines;
    lines.clear();
    f11->Display();
    EXPECT_EQ(lines, first);
    ASSERT_EQ(first.size(), 8u);
    EXPECT_EQ(first[0], std::string(49, '-'));
    EXPECT_EQ(first[1], "F11 获取终端信息 P0");
    EXPECT_EQ(first[3], "芯片序列号0807060504030201");
    // The counter came as 01 00 00 00, low byte first.
    EXPECT_EQ(first[5], "计数器00000001");
    // The record keeps wire order.
    EXPECT_EQ(f11->Rec.Text("ChipSerial"), "0102030405060708");
}

// Length is what GetDataLength answers for a fresh unit; Written is the size of its request. The
// two differ where the answer is not shaped like the request: F11 asks with no bytes and its
// answer has 37. F12 has no row, since its length depends on the answer loaded.
TEST_F(Afn06, RequestsAndTheLengthsTheDispatchComparesWith) {
    struct Row {
        int Fn;
        int Length;
        size_t Written;
    };
    const TClassManager06 m;
    for (const Row& row : std::vector<Row>{{5, 16, 0},
                                           {6, 137, 137},
                                           {7, 1, 1},
                                           {8, 7, 3},
                                           {9, 145, 145},
                                           {10, 273, 273},
                                           {11, 37, 0},
                                           {13, 20, 0},
                                           {15, 80, 0},
                                           {17, 32, 16},
                                           {18, 16, 16},
                                           {19, 22, 0}}) {
        auto obj = m.FindClass(row.Fn)->Create();
        EXPECT_EQ(obj->GetDataLength(), row.Length) << row.Fn;
        TMemoryStream s;
        obj->WriteToStream(s);
        EXPECT_EQ(s.Size(), row.Written) << row.Fn;
        EXPECT_EQ(obj->GetFnTitle().substr(obj->GetFnTitle().size() - 3), " P0") << row.Fn;
    }

    auto f8 = TAFN6_Basic_Class::Create<TAFN6_F8_Class>();
    f8->Req.SetUint("Kind", 2);
    f8->Req.SetUint("KeyLength", 3);
    const uint8_t key[] = {0xAA, 0xBB, 0xCC};
    // The last argument is the offset within KeyData, so the three calls fill neighbouring bytes.
    f8->Req.SetBytes("KeyData", key, 1, 0);
    f8->Req.SetBytes("KeyData", key + 1, 1, 1);
    f8->Req.SetBytes("KeyData", key + 2, 1, 2);
    TMemoryStream s8;
    f8->WriteToStream(s8);
    // KeyLength takes two bytes, low byte first (3, 0). The request now has 6 bytes, yet the data
    // length stays 7, as for the empty unit in the table.
    EXPECT_EQ(s8.Bytes(), (Bytes{2, 3, 0, 0xAA, 0xBB, 0xCC}));
    EXPECT_EQ(f8->GetDataLength(), 7);

    // The F7 answer is kept beside the request byte.
    auto f7 = TAFN6_Basic_Class::Create<TAFN6_F7_Class>();
    // Request and answer both have a RequestType. They get different values, 8 and 3, so that a
    // load writing over the request would show.
    f7->Req.SetUint("RequestType", 8);
    f7->LoadFromBuffer(Range(3, 17).data(), 17);
    TMemoryStream s7;
    f7->WriteToStream(s7);
    EXPECT_EQ(s7.Bytes(), Bytes{8});
    EXPECT_EQ(f7->Rec.Int("RequestType"), 3);
}

TEST_F(Afn06, RegistryKeysInOrder) {
    const TClassManager06 m;
    std::vector<std::string> keys;
    for (const auto& item : m.Items()) {
        keys.push_back(item.Key);
        // A class registered under the wrong key would explain another unit's data, so each must
        // answer the Fn of its key.
        EXPECT_EQ(IntToStr(item.Class->Create()->GetFn()), item.Key);
    }
    EXPECT_THAT(keys, ElementsAreArray({"5", "6", "7", "8", "9", "10", "11", "12", "13", "15", "17", "18", "19"}));
    for (int fn : {14, 16, 20, 21}) EXPECT_EQ(m.FindClass(fn), nullptr) << fn;
}

}  // namespace
