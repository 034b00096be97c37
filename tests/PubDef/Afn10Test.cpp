// AFN 10H forwarding units: the requests EncodeDataUnit writes, the lengths, and the registry.
// Their explanations are golden cases (tests/PubDef/golden/10).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CommandTestSupport.h"
#include "PubDef/AFN10/TClassManager10.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"

using ::testing::ElementsAre;

namespace {

class Afn10 : public ::testing::Test {
protected:
    // The globals outlive a test, so they are reset on both sides: a value left by an earlier test
    // can't change this one, and this one leaves nothing behind.
    void SetUp() override { Globals().Reset(); }
    void TearDown() override { Globals().Reset(); }
};

TEST_F(Afn10, BatchTaskReversesIntoTheOutputOnly) {
    auto f12 = TAFN10_Basic_Class::Create<TAFN10_F12_Class>();
    f12->Req.SetUint("TaskFormat", 0x0102);
    f12->Req.SetUint("TaskType", 1);
    f12->Req.SetUint("TaskLength", 3);
    const uint8_t task[] = {0xA1, 0xA2, 0xA3};
    // TaskData is an array of single bytes, so each byte is set with its own index.
    for (size_t i = 0; i < 3; ++i) f12->Req.SetBytes("TaskData", task + i, 1, i);
    f12->Req.SetUint("MeterCount", 1);
    Bytes meterNo, cipher;
    for (uint8_t i = 0; i < 8; ++i) meterNo.push_back(0x90 + i);
    for (uint8_t i = 0; i < 32; ++i) cipher.push_back(i);
    f12->Req.SetBytes("MeterNo", meterNo.data(), 8, 0);
    f12->Req.SetBytes("KeyCipher", cipher.data(), 32, 0);

    // Format 0x0102 goes out as 02 01, then the type, the length as 03 00, the task bytes
    // backwards, and the meter count as 01 00. The meter number keeps the order it was given in,
    // while the 32 cipher bytes are also reversed.
    Bytes expected{0x02, 0x01, 0x01, 0x03, 0x00, 0xA3, 0xA2, 0xA1, 0x01, 0x00};
    expected.insert(expected.end(), meterNo.begin(), meterNo.end());
    for (int i = 31; i >= 0; --i) expected.push_back(static_cast<uint8_t>(i));
    EXPECT_EQ(Encoded(*f12), expected);
    // If the reversal were done in the stored request, the second write would turn the bytes round
    // again and send A1 A2 A3.
    EXPECT_EQ(Encoded(*f12), expected);  // a second write sends the same bytes
    EXPECT_EQ(f12->GetDataLength(), 0);
}

TEST_F(Afn10, RequestsInWireOrder) {
    auto f1 = TAFN10_Basic_Class::Create<TAFN10_F1_Class>();
    f1->Req.SetUint("Port", 2);
    f1->Req.SetUint("Control", 0x6B);
    f1->Req.SetUint("FrameTimeout", 0x85);
    f1->Req.SetUint("ByteTimeout", 10);
    f1->Req.SetUint("Length", 2);
    const uint8_t content[] = {0x68, 0x16};
    f1->Req.SetBytes("Content", content, 1, 0);
    f1->Req.SetBytes("Content", content + 1, 1, 1);
    EXPECT_EQ(Encoded(*f1), (Bytes{2, 0x6B, 0x85, 10, 2, 0, 0x68, 0x16}));
    // Nothing was received here, yet the length follows the request: 6 bytes of head plus the 2
    // content bytes.
    EXPECT_EQ(f1->GetDataLength(), 2 + 6);

    auto f9 = TAFN10_Basic_Class::Create<TAFN10_F9_Class>();
    f9->Req.SetUint("Port", 1);
    f9->Req.SetUint("RelayCount", 1);
    // The addresses are packed decimal, low byte first: 112233445566 becomes 66 55 44 33 22 11.
    // The shorter 123456 becomes 56 34 12 and is filled up with zeros to 6 bytes. With RelayCount
    // 1 a single relay address is written before the target.
    TDataFormat12Class::Encode(f9->Req.MutablePtr("Relay", 0), 112233445566);
    TDataFormat12Class::Encode(f9->Req.MutablePtr("Target"), 123456);
    f9->Req.SetUint("DataIdType", 1);
    f9->Req.SetUint("DataId", 0x00010000);
    EXPECT_EQ(Encoded(*f9),
              (Bytes{1, 1, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 0x56, 0x34, 0x12, 0, 0, 0, 1, 0, 0, 1, 0}));

    // F11 sends the power-on flag unless told otherwise; F10 the flag it is given.
    auto f11 = TAFN10_Basic_Class::Create<TAFN10_F11_Class>();
    // The password length decides how many password bytes follow. Here one follows; the F10
    // request below leaves the length at 0 and ends right after it.
    f11->Req.SetUint("PasswordLength", 1);
    f11->Req.SetUint("Password", 0x42);
    EXPECT_EQ(Encoded(*f11), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 1, 0x42}));
    auto f10 = TAFN10_Basic_Class::Create<TAFN10_F10_Class>();
    f10->Req.SetUint("Flag", 0xAA);
    EXPECT_EQ(Encoded(*f10), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0xAA, 0}));

    auto f13 = TAFN10_Basic_Class::Create<TAFN10_F13_Class>();
    f13->Req.SetUint("TaskType", 3);
    EXPECT_EQ(Encoded(*f13), Bytes{3});
}

TEST_F(Afn10, AnswerLengthsAndBoundedContent) {
    TBasciFrameStream frame;
    // The data unit starts after the 18-byte frame header, so the position is moved there before
    // the unit is written.
    frame.SetPosition(18);
    const Bytes f13{1, 5, 0, 2, 0, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8};
    frame.Write(f13.data(), f13.size());
    auto obj = TAFN10_Basic_Class::Create<TAFN10_F13_Class>();
    obj->LoadFromFrame(frame, 1000);  // a caller that overstates is cut at the frame
    // The 5 head bytes and two entries of 8 bytes make 21, exactly what the frame holds, so the
    // claimed 1000 doesn't make the unit short.
    EXPECT_EQ(obj->GetDataLength(), 8 * 2 + 5);
    EXPECT_FALSE(obj->IsShortData());

    // An F1 answer keeps at most 1024 content bytes.
    TBasciFrameStream big;
    big.SetPosition(18);
    Bytes f1{1, 0x00, 0x08};  // L = 2048
    f1.resize(3 + 2048, 0x5A);
    big.Write(f1.data(), f1.size());
    auto one = TAFN10_Basic_Class::Create<TAFN10_F1_Class>();
    one->LoadFromFrame(big, f1.size());
    EXPECT_EQ(one->Rec.Loaded("Content"), 1024u);
    std::vector<std::string> lines;
    one->OnOutput = [&](const std::string& t, uint8_t) { lines.push_back(t); };
    one->Display();
    EXPECT_EQ(lines[5], "长度 = 2048字节");
    // Display prints the received length, 2048, but only the content kept: 1024 bytes at 16 to a
    // line give 64 lines after 7 others.
    EXPECT_EQ(lines.size(), 7u + 1024 / 16);
}

TEST_F(Afn10, RegistryKeysInOrder) {
    const TClassManager10 m;
    std::vector<std::string> keys;
    for (const auto& item : m.Items()) {
        keys.push_back(item.Key);
        // The key text must match the Fn of the unit its class creates, or a lookup would build
        // the wrong unit. The order is numeric, with 9 before 10.
        EXPECT_EQ(IntToStr(item.Class->Create()->GetFn()), item.Key);
    }
    EXPECT_THAT(keys, ElementsAre("1", "9", "10", "11", "12", "13"));
    EXPECT_EQ(m.FindClass(2), nullptr);
}

}  // namespace
