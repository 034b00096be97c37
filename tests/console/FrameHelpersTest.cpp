/*
 * Checks the helpers that encode, sum and verify frames, and the reader of an IP address field,
 * mostly by tables of inputs and expected results. Outputs are preset to a value such as 0x55 or
 * 9, so a helper that writes nothing, or writes before it refuses, is noticed. FrameChecksum is
 * tested by itself and then completes the frame on which CheckFrame is tried.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <vector>

#include "PubDef/Common/Errors.h"
#include "console/FrameHelpers.h"
#include "fakes/RecordingPrompt.h"

TEST(FrameHelpers, PnToDA) {
    struct Case {
        uint16_t pn;
        uint8_t da1, da2;
    } cases[] = {{0, 0x00, 0x00}, {1, 0x01, 0x01},  {7, 0x40, 0x01},    {8, 0x80, 0x01},
                 {9, 0x01, 0x02}, {16, 0x80, 0x02}, {2040, 0x80, 0xFF}, {0xFFFF, 0xFF, 0x00}};
    // DA2 is the group of eight counted from 1 and DA1 the bit within it: point 9 is bit 0 of
    // group 2, so 01 02. Point 0 is 00 00, and 0xFFFF has the code FF 00 of its own.
    for (const auto& c : cases) {
        uint8_t da1 = 0x55, da2 = 0x55;
        PnToDA(da1, da2, c.pn);
        EXPECT_EQ(da1, c.da1) << c.pn;
        EXPECT_EQ(da2, c.da2) << c.pn;
    }
    // Past what DA names: raised, not cut to another point.
    uint8_t da1 = 0x55, da2 = 0x55;
    // 2040 is the last point of group 255; 2041 would need group 256, which does not fit into a
    // byte.
    EXPECT_THROW(PnToDA(da1, da2, 2041), EAssertionFailed);
    EXPECT_EQ(da1, 0x55);
}

TEST(FrameHelpers, FnToDT) {
    struct Case {
        uint16_t fn;
        uint8_t dt1, dt2;
    } cases[] = {{0, 0x00, 0x00},  {1, 0x01, 0x00},   {8, 0x80, 0x00},   {9, 0x01, 0x01},
                 {10, 0x02, 0x01}, {248, 0x80, 0x1E}, {2040, 0x80, 0xFE}, {2048, 0x80, 0xFF}};
    // Unlike DA2, DT2 counts its groups from 0: Fn 248 gives 247 / 8 = 30 (1EH) and bit 7. That
    // leaves room up to 2048, one group more than points have.
    for (const auto& c : cases) {
        uint8_t dt1 = 0x55, dt2 = 0x55;
        FnToDT(dt1, dt2, c.fn);
        EXPECT_EQ(dt1, c.dt1) << c.fn;
        EXPECT_EQ(dt2, c.dt2) << c.fn;
    }
    uint8_t dt1 = 0x55, dt2 = 0x55;
    EXPECT_THROW(FnToDT(dt1, dt2, 2049), EAssertionFailed);
    EXPECT_EQ(dt2, 0x55);
}

TEST(FrameHelpers, FrameChecksumSumsFromTheControlField) {
    const std::vector<uint8_t> f = {0x68, 0x32, 0x00, 0x32, 0x00, 0x68, 0x4B, 0xFF, 0x02, 0x10};
    EXPECT_EQ(FrameChecksum(f.data(), 0), 0);
    // The length counts from the start of the frame, but the first six bytes are not summed, so
    // lengths up to 6 give 0.
    EXPECT_EQ(FrameChecksum(f.data(), 6), 0);
    EXPECT_EQ(FrameChecksum(f.data(), 7), 0x4B);
    // The sum 15CH is cut to its low byte, 5CH.
    EXPECT_EQ(FrameChecksum(f.data(), 10), static_cast<uint8_t>(0x4B + 0xFF + 0x02 + 0x10));
}

TEST(FrameHelpers, CheckFrame) {
    // A login frame: L = 12 bytes of user data.
    std::vector<uint8_t> good = {0x68, 0x32, 0x00, 0x32, 0x00, 0x68, 0xC9, 0x34, 0x12,
                                 0x01, 0x00, 0x00, 0x02, 0x70, 0x00, 0x00, 0x01, 0x00};
    // The checksum has to be added before the end mark, or it would be counted over the 16H too.
    good.push_back(FrameChecksum(good.data(), static_cast<int>(good.size())));
    good.push_back(0x16);
    EXPECT_TRUE(CheckFrame(good.data(), static_cast<int>(good.size())));

    // Works on a copy, so each check breaks exactly one byte of the good frame.
    auto broken = [&](size_t at, uint8_t value) {
        auto f = good;
        f[at] = value;
        return CheckFrame(f.data(), static_cast<int>(f.size()));
    };
    EXPECT_FALSE(broken(0, 0x69));
    EXPECT_FALSE(broken(5, 0x00));
    EXPECT_FALSE(broken(good.size() - 1, 0x17));
    EXPECT_FALSE(broken(good.size() - 2, good[good.size() - 2] + 1));
    EXPECT_FALSE(broken(8, 0x13));  // checksum no longer fits
    EXPECT_TRUE(broken(1, 0x99));   // the length fields are not compared

    // Short data never reads past its end.
    for (int len = 0; len < 6; ++len) EXPECT_FALSE(CheckFrame(good.data(), len)) << len;
    // The shortest frame accepted: six bytes of header, no user data, the checksum 0 of nothing
    // and the end mark.
    const uint8_t eight[] = {0x68, 0, 0, 0, 0, 0x68, 0x00, 0x16};
    EXPECT_TRUE(CheckFrame(eight, 8));
    EXPECT_FALSE(CheckFrame(nullptr, 10));
}

TEST(FrameHelpers, ReadIpEditAcceptsDottedAddresses) {
    struct Case {
        const char* text;
        uint8_t ip[4];
    } cases[] = {{"", {0, 0, 0, 0}},
                 {"   ", {0, 0, 0, 0}},
                 {"192.168.1.20", {192, 168, 1, 20}},
                 {" 10.0.0.1 ", {10, 0, 0, 1}},
                 {"0.0.0.0", {0, 0, 0, 0}},
                 {"255.255.255.254", {255, 255, 255, 254}}};
    QLineEdit edit;
    for (const auto& c : cases) {
        // An empty or blank field must overwrite the nines with 0.0.0.0.
        uint8_t ip[4] = {9, 9, 9, 9};
        edit.setText(QString::fromLatin1(c.text));
        EXPECT_TRUE(ReadIpEdit(&edit, ip)) << c.text;
        EXPECT_EQ(std::vector<uint8_t>(ip, ip + 4), std::vector<uint8_t>(c.ip, c.ip + 4)) << c.text;
    }
}

TEST(FrameHelpers, ReadIpEditRefusesAnythingElse) {
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* edit = new QLineEdit(&window);
    window.show();
    for (const char* text : {"1.2.3", "1.2.3.4.5", "256.1.1.1", "1..2.3", "a.b.c.d", "1.2.3.4x", "-1.2.3.4", "1. 2.3.4",
                             "255.255.255.255", "0001.2.3.4"}) {
        RecordingPrompt prompt;
        // The focus starts on the other field, so finding it on edit afterwards proves that the
        // refusal moved it there.
        other->setFocus();
        uint8_t ip[4] = {9, 9, 9, 9};
        edit->setText(QString::fromLatin1(text));
        EXPECT_THROW(ReadIpEdit(edit, ip), SilentAbort) << text;
        EXPECT_EQ(prompt.onlyText(), "IP地址设置不正确") << text;
        EXPECT_EQ(prompt.calls[0].icon, UiPrompt::Icon::Information);
        // The refusal comes before the first byte is written, so the caller's address is kept.
        EXPECT_EQ(ip[0], 9) << text;
        EXPECT_EQ(window.focusWidget(), edit) << text;
    }
}
