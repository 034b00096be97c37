/*
 * Exercises protocol frames held as byte streams, from coding single numbers into DA/DT up to a
 * whole frame and its printed explanation. An outgoing frame starts as an 18-byte head whose bytes
 * the setters overwrite; data is written behind it, FinishFrame adds the tail, and FillPW and
 * FillCS then overwrite their places in that tail. The order counts, because the password is
 * computed over head bytes and the checksum over head, data and password. Received frames are
 * built from raw bytes in a TBareReadFrameStream, starting at its ReadPtr. Printed text goes to a
 * list handed in or to the OnOutput sink, and the tests compare it line by line.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "PubDef/Common/Errors.h"
#include "PubDef/Frame/PubFrmDef.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// One captured output line with its level. The defaulted comparison lets ElementsAre and EXPECT_EQ
// match text and level together.
struct Line {
    std::string text;
    int level;
    bool operator==(const Line&) const = default;
};

// The vector is returned by value, so a snapshot taken before a call can still be compared after
// the frame has changed.
std::vector<uint8_t> Bytes(const TMemoryStream& s) { return s.Bytes(); }

// Writes at the stream's current position. A new TSendFrameStream stands at 18, so the bytes land
// right behind its head.
void AppendBytes(TMemoryStream& s, const std::vector<uint8_t>& b) { s.Write(b.data(), b.size()); }

// Stands in for a receive buffer; readPtr is the offset at which the frame begins, so bytes ahead
// of it are not part of the frame.
TBareReadFrameStream Bare(const std::vector<uint8_t>& bytes, int32_t readPtr = 0) {
    TBareReadFrameStream bare;
    AppendBytes(bare, bytes);
    bare.ReadPtr = readPtr;
    return bare;
}

// tm_year counts from 1900 and tm_mon from 0, so this is 15 June 2024, 12:45:30. Seconds, minutes,
// hours and day all differ, which makes a swapped field in a time label show up.
std::tm FixedTime() {
    std::tm t{};
    t.tm_year = 124;
    t.tm_mon = 5;
    t.tm_mday = 15;
    t.tm_hour = 12;
    t.tm_min = 45;
    t.tm_sec = 30;
    return t;
}

// The clock hook is static and so shared by all send frames. Resetting it in the destructor keeps
// the fixed time out of later tests, even when a failed ASSERT leaves the test early.
class ClockGuard {
public:
    ClockGuard() { TSendFrameStream::SetClockHook(FixedTime); }
    ~ClockGuard() { TSendFrameStream::SetClockHook(nullptr); }
};

// The 49-hyphen rule that separates the parts of both the analysis and the raw dump.
const std::string Dashes(49, '-');

}  // namespace

// ---- Pn / Fn coding ----------------------------------------------------------------------

struct PnRow {
    uint16_t pn;
    uint8_t da1, da2;
};

// DA2 is a group number counted from 1 and DA1 has one bit for the point within its group of
// eight. Point 9 gives (9-1)/8+1 = 2 and bit 0, so 01 02. Point 0 and PnAllPoints stand outside
// this formula.
TEST(FrameCoding, PnEncodesAsTheTableSays) {
    const PnRow rows[] = {
        {0, 0x00, 0x00}, {1, 0x01, 0x01},    {8, 0x80, 0x01},
        {9, 0x01, 0x02}, {2040, 0x80, 0xFF}, {PnAllPoints, 0xFF, 0x00},
    };
    for (const PnRow& r : rows) {
        // Preset to a pattern, so that an encoder that skipped a byte would fail even in the rows
        // that expect 00.
        uint8_t da1 = 0xAA, da2 = 0xAA;
        EncodePnDA(da1, da2, r.pn);
        EXPECT_EQ(da1, r.da1) << "Pn " << r.pn;
        EXPECT_EQ(da2, r.da2) << "Pn " << r.pn;
        uint8_t dadt[4] = {0xAA, 0xAA, 0x5A, 0x5A};
        EncodePn(dadt, r.pn);
        EXPECT_THAT(dadt, ElementsAre(r.da1, r.da2, 0x5A, 0x5A)) << "EncodePn leaves DT alone";
    }
}

// Decoding is (DA2-1)*8 plus the bit's index: 01 02 gives 8+1 = 9. With DA2 = 0 the result goes
// below zero and wraps in 16 bits, so 01 00 gives 1-8 = -7, read as 65529. The pair 00 00 is the
// exception and gives 0.
TEST(FrameCoding, PnDecodes) {
    const PnRow rows[] = {
        {0, 0x00, 0x00},     {1, 0x01, 0x01},    {8, 0x80, 0x01},
        {9, 0x01, 0x02},     {2040, 0x80, 0xFF}, {0, 0x03, 0x01},  // two bits: index 0
        {65528, 0xFF, 0x00},  // 0 - 8 modulo 65536; the all-points form is not read back
        {65529, 0x01, 0x00},
    };
    for (const PnRow& r : rows) {
        EXPECT_EQ(DecodePn(r.da1, r.da2), r.pn) << int(r.da1) << " " << int(r.da2);
        const uint8_t dadt[4] = {r.da1, r.da2, 0, 0};
        EXPECT_EQ(PnOfDADT(dadt), r.pn);
    }
}

// Unlike DA2, the Fn group in DT2 counts from 0, so Fn 248 gives 247/8 = 30 = 1E and bit 7 = 80.
// This lets Fn reach 2048 (group FF), while points stop at 2040.
TEST(FrameCoding, FnEncodesAndDecodes) {
    struct Row {
        uint16_t fn;
        uint8_t dt1, dt2;
    };
    const Row rows[] = {{0, 0x00, 0x00},   {1, 0x01, 0x00},    {8, 0x80, 0x00},   {9, 0x01, 0x01},
                        {248, 0x80, 0x1E}, {2040, 0x80, 0xFE}, {2041, 0x01, 0xFF}, {2048, 0x80, 0xFF}};
    for (const Row& r : rows) {
        uint8_t dadt[4] = {0x5A, 0x5A, 0xAA, 0xAA};
        EncodeFn(dadt, r.fn);
        EXPECT_THAT(dadt, ElementsAre(0x5A, 0x5A, r.dt1, r.dt2)) << "Fn " << r.fn;
        EXPECT_EQ(DecodeFn(r.dt1, r.dt2), r.fn);
        EXPECT_EQ(FnOfDADT(dadt), r.fn);
    }
    // DT2 = 01 still adds its 8, and only the index within the group falls to 0.
    EXPECT_EQ(DecodeFn(0x06, 0x01), 8) << "several bits count 0";
}

// A point or Fn that DA/DT cannot name raises and writes nothing: its group would wrap and name
// another (point 2041 went out as DA 01 00, 3000 as P952, Fn 2049 as F1).
TEST(FrameCoding, NumbersPastWhatDaAndDtNameRaiseAndWriteNothing) {
    // 2041 is the first point past the last group, and 65534 sits right below the all-points
    // value, so 65535 alone escapes the limit.
    for (const uint16_t pn : {2041, 3000, 65534}) {
        uint8_t dadt[4] = {0x11, 0x22, 0x33, 0x44};
        EXPECT_THROW(EncodePnDA(dadt[0], dadt[1], pn), EAssertionFailed) << pn;
        EXPECT_THROW(EncodePn(dadt, pn), EAssertionFailed) << pn;
        // Checked after both calls, so a byte written by either encoder before it raised would be
        // seen here.
        EXPECT_THAT(dadt, ElementsAre(0x11, 0x22, 0x33, 0x44)) << pn;
    }
    for (const uint16_t fn : {2049, 3000, 65535}) {
        uint8_t dadt[4] = {0x11, 0x22, 0x33, 0x44};
        EXPECT_THROW(EncodeFn(dadt, fn), EAssertionFailed) << fn;
        EXPECT_THAT(dadt, ElementsAre(0x11, 0x22, 0x33, 0x44)) << fn;
    }
    try {
        uint8_t da1 = 0, da2 = 0;
        EncodePnDA(da1, da2, 2041);
        // Reached only if nothing was raised. The try block is used because the message itself is
        // checked, and EXPECT_THROW would discard it.
        ADD_FAILURE() << "point 2041 was encoded";
    } catch (const EAssertionFailed& e) {
        EXPECT_THAT(e.what(), ::testing::StartsWith("点号2041超出DA的范围0~2040或65535"));
    }
    // The frame keeps its identifier.
    TSendFrameStream f;
    f.SetPn(9);
    f.SetFn(2);
    EXPECT_THROW(f.SetPn(2041), EAssertionFailed);
    EXPECT_THROW(f.SetFn(2049), EAssertionFailed);
    // Bytes 14 to 17 are DA1, DA2, DT1 and DT2: point 9 is 01 02 and Fn 2 is 02 00, both untouched
    // by the refused calls.
    EXPECT_THAT(std::vector<uint8_t>(f.Memory() + 14, f.Memory() + 18), ElementsAre(0x01, 0x02, 0x02, 0x00));

    // The ranges the readers of typed points and Fn keep to say the same.
    for (const int64_t pn : {0, 1, 2040, 65535}) EXPECT_TRUE(PnRange().HoldsWhole(pn)) << pn;
    // 65534 and 65536 surround the one accepted high value, which shows that the range has a gap
    // and does not simply run up to 65535.
    for (const int64_t pn : {-1, 2041, 65534, 65536}) EXPECT_FALSE(PnRange().HoldsWhole(pn)) << pn;
    // A list of points does not take the all-points value that a single point field accepts.
    EXPECT_FALSE(PnListRange().HoldsWhole(65535));
    EXPECT_TRUE(FnRange().HoldsWhole(2048));
    EXPECT_FALSE(FnRange().HoldsWhole(2049));
    EXPECT_EQ(RangeRefusal(PnRange()), "数值范围为0~2040或65535");
    // Blanks around a typed number are ignored. A number out of range raises ConversionError here,
    // not the EAssertionFailed of the encoders.
    EXPECT_EQ(TypedWhole(PnRange(), " 65535 "), 65535);
    EXPECT_THROW(TypedWhole(PnRange(), "2041"), ConversionError);
}

// Every number the coding took before: the same bytes where DA/DT name it, a raise elsewhere.
TEST(FrameCoding, EveryPnAndFnEncodesAsBeforeOrRaises) {
    // The formula is written out again instead of calling the encoder, so the comparison does not
    // depend on the code under test.
    const auto oldDA = [](uint16_t pn) -> std::pair<uint8_t, uint8_t> {
        if (pn == 0) return {0, 0};
        if (pn == PnAllPoints) return {0xFF, 0x00};
        return {static_cast<uint8_t>(1u << ((pn - 1) % 8)), static_cast<uint8_t>((pn - 1) / 8 + 1)};
    };
    const auto oldDT = [](uint16_t fn) -> std::pair<uint8_t, uint8_t> {
        if (fn == 0) return {0, 0};
        return {static_cast<uint8_t>(1u << ((fn - 1) % 8)), static_cast<uint8_t>((fn - 1) / 8)};
    };
    int named = 0;
    // The counter is an int because a uint16_t would wrap from 65535 to 0 and the loop would not
    // end.
    for (int n = 0; n <= 0xFFFF; ++n) {
        const auto v = static_cast<uint16_t>(n);
        uint8_t dadt[4] = {};
        if (n <= 2040 || n == 0xFFFF) {
            ++named;
            EncodePn(dadt, v);
            ASSERT_EQ(std::make_pair(dadt[0], dadt[1]), oldDA(v)) << "Pn " << n;
            // The all-points value does not survive the round trip: it goes out as FF 00, which
            // decodes as 0-8 modulo 65536 = 65528.
            ASSERT_EQ(DecodePn(dadt[0], dadt[1]), n == 0xFFFF ? 65528 : n) << "Pn " << n;
        } else {
            ASSERT_THROW(EncodePn(dadt, v), EAssertionFailed) << "Pn " << n;
        }
        if (n <= 2048) {
            EncodeFn(dadt, v);
            ASSERT_EQ(std::make_pair(dadt[2], dadt[3]), oldDT(v)) << "Fn " << n;
            ASSERT_EQ(DecodeFn(dadt[2], dadt[3]), n) << "Fn " << n;
        } else {
            ASSERT_THROW(EncodeFn(dadt, v), EAssertionFailed) << "Fn " << n;
        }
    }
    // The points 0 to 2040 are 2041 numbers, and the all-points value makes 2042.
    EXPECT_EQ(named, 2042);
}

// The index counts from 1, which leaves 0 free to mean that no bit or more than one bit is set.
TEST(FrameCoding, BitToIndex) {
    EXPECT_EQ(BitToIndex(0x01), 1);
    EXPECT_EQ(BitToIndex(0x80), 8);
    EXPECT_EQ(BitToIndex(0x00), 0);
    EXPECT_EQ(BitToIndex(0x81), 0);
}

TEST(FrameCoding, StreamPnFnRoundTrip) {
    TSendFrameStream f;
    f.SetPn(PnAllPoints);
    f.SetFn(248);
    EXPECT_THAT(std::vector<uint8_t>(f.Memory() + 14, f.Memory() + 18), ElementsAre(0xFF, 0x00, 0x80, 0x1E));
    // 04 is the third bit and 03 the third group, so the point is (3-1)*8+3 = 19. The Fn set
    // before must stay 248, since DA and DT are separate bytes.
    f.SetDA(0x04, 0x03);
    EXPECT_EQ(f.GetPn(), 19);
    EXPECT_EQ(f.GetFn(), 248);
}

// ---- Small routines ----------------------------------------------------------------------

TEST(FrameRoutines, KeyedCrc16) {
    const uint8_t one[] = {0x01};
    // The key takes the place of the polynomial. With A001 and a start value of 0, the byte 01
    // gives C0C1, the familiar table entry of the reflected CRC-16.
    EXPECT_EQ(CalcKeyedCrc16(0xA001, one, 1), 0xC0C1);
    // No bytes leave the start value 0 whatever the key is, and the pointer may then be null.
    EXPECT_EQ(CalcKeyedCrc16(0x1234, nullptr, 0), 0);
    EXPECT_EQ(CalcKeyedCrc16(0xFFFF, one, 0), 0);
}

TEST(FrameRoutines, CalcCSIsTheSumModulo256) {
    const uint8_t b[] = {0xFF, 0x02, 0x80, 0x80};
    // FF+02+80+80 is 201 hex, of which the low byte 01 remains.
    EXPECT_EQ(TBasciFrameStream::CalcCS(b, 4), 0x01);
    EXPECT_EQ(TBasciFrameStream::CalcCS(b, 0), 0x00);
}

// The second argument is a minimum width. A longer number keeps its digits, and building a
// password key from decimal digits relies on that.
TEST(FrameRoutines, IntToStrNPadsAndNeverCuts) {
    EXPECT_EQ(IntToStrN(5, 2), "05");
    EXPECT_EQ(IntToStrN(123, 2), "123");
    EXPECT_EQ(IntToStrN(0, 2), "00");
}

TEST(FrameRoutines, AnswerCodeText) {
    const std::pair<int, const char*> rows[] = {
        {0, "正确"}, {1, "出错"}, {254, "电表无所请求的数据"}, {255, "补抄时间区间错误"}, {2, "未知错误"}};
    for (auto [code, text] : rows) {
        // The starting text shows that the routine replaces the string and does not append to it.
        std::string s = "x";
        AnswerCodeText(code, s);
        EXPECT_EQ(s, text);
    }
}

TEST(FrameRoutines, KindNames) {
    EXPECT_STREQ(PnKindNames[0], "P0");
    // The top bit is masked off before the lookup, so 82 selects entry 2.
    EXPECT_STREQ(PnKindNames[0x82 & 0x7F], "测量点号");
    EXPECT_STREQ(PnKindNames[7], "入户终端号");
    EXPECT_STREQ(FreezeKindNames[0], "");
    EXPECT_STREQ(FreezeKindNames[4], "曲线");
}

TEST(FrameRoutines, StreamToHexTexts) {
    TMemoryStream s;
    // Eighteen bytes run past sixteen, which shows that the dump form puts its hyphen after the
    // eighth byte only and does not break the line.
    for (int i = 0; i < 18; ++i) s.WriteByte(static_cast<uint8_t>(0xA0 + i));
    std::string hex;
    StreamToHex(s, hex);
    EXPECT_EQ(hex.substr(0, 9), "A0 A1 A2 ");
    EXPECT_EQ(hex.size(), 18u * 3);
    EXPECT_EQ(hex.back(), ' ');

    StreamToHexDump(s, hex);
    EXPECT_EQ(hex, "A0 A1 A2 A3 A4 A5 A6 A7-A8 A9 AA AB AC AD AE AF B0 B1");

    TMemoryStream empty;
    // hex still holds the previous dump, so the empty result proves that the string is cleared
    // when there is nothing to write.
    StreamToHex(empty, hex);
    EXPECT_EQ(hex, "");
}

// ---- Stream fields -----------------------------------------------------------------------

TEST(FrameStream, TemplateAndFirFin) {
    TBasciFrameStream b;
    EXPECT_THAT(Bytes(b), ElementsAreArray({0x68, 0, 0, 0, 0, 0x68, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(b.Position(), 18u);

    TSendFrameStream s;
    // 60 is FIR and FIN both set, so a new send frame counts as a complete single one unless the
    // caller changes that.
    EXPECT_EQ(s.Memory()[13], 0x60);
    EXPECT_EQ(s.Position(), 18u);
    EXPECT_EQ(s.GetPn(), 0);
}

TEST(FrameStream, SettersChangeOnlyTheirBits) {
    TSendFrameStream f;
    f.SetFuncCode(0xFF);  // low nibble only
    EXPECT_EQ(f.Memory()[6], 0x0F);
    // From here the four upper bits of the control byte are set one by one: DIR 80, PRM 40, FCB 20
    // and FCV 10. With the low nibble 0F they make FF.
    f.SetDIR(1);
    f.SetPRM(1);
    f.SetFCB(1);
    f.SetFCV(1);
    EXPECT_EQ(f.Memory()[6], 0xFF);
    f.SetPRM(2);  // any value but 1 clears
    EXPECT_EQ(f.Memory()[6], 0xBF);
    // ACD was not set by name. It shares bit 20 with FCB, and the direction of the frame decides
    // which meaning holds.
    EXPECT_EQ(f.GetACD(), 1);
    EXPECT_EQ(f.GetFuncCode(), 0x0F);

    // MSA fills the upper seven bits of A3 and the group flag is bit 0, so 7F shifted left by one
    // plus the kept 1 gives FF.
    f.SetA3(0x01);
    f.SetMSA(0x7F);
    EXPECT_EQ(f.Memory()[11], 0xFF) << "bit 0 kept";
    f.SetGroupAddr(0);
    EXPECT_EQ(f.GetMSA(), 0x7F);
    EXPECT_EQ(f.GetGroupAddr(), 0);

    // Only the low nibble of 1F is stored, turning 60 into 6F. TpV (80) and CON (10) then make FF,
    // and clearing FIR (40) leaves BF.
    f.SetSeq(0x1F);
    EXPECT_EQ(f.Memory()[13], 0x6F);
    f.SetTpV(1);
    f.SetCON(1);
    f.SetFIR(0);
    EXPECT_EQ(f.Memory()[13], 0xBF);
    EXPECT_EQ(f.GetSeq(), 0x0F);
    EXPECT_EQ(f.GetFIN(), 1);

    f.SetA1Low(0x21);
    f.SetA1High(0x43);
    EXPECT_EQ(f.Memory()[7], 0x21) << "stored unchanged";
    EXPECT_EQ(f.GetA1Low(), 21) << "read as BCD";
    EXPECT_EQ(f.GetA1High(), 43);
    // A2 is stored low byte first, so 34 12 reads as 1234 hex; unlike A1 it is not BCD.
    f.GetHeadArea()[9] = 0x34;
    f.GetHeadArea()[10] = 0x12;
    EXPECT_EQ(f.GetA2(), 0x1234);
    EXPECT_EQ(f.GetDataArea(), f.Memory() + 18);
    EXPECT_EQ(f.GetDADTArea(), f.Memory() + 14);
    EXPECT_EQ(f.GetAppLayerArea(), f.Memory() + 12);
    EXPECT_EQ(f.GetAppLayerLen(), 4);
}

// An address or password parameter its field cannot hold raises and leaves the frame as it
// was: 200 would go out as MSA 72, a PW1 of 300 would key the password as 44.
TEST(FrameStream, MsaAndPasswordParametersPastTheirFieldRaiseInsteadOfBeingCut) {
    TSendFrameStream f;
    f.SetA3(0x01);
    f.SetMSA(127);
    f.SetPWParams(255, 0);
    const std::vector<uint8_t> before = Bytes(f);
    for (int msa : {128, 200, -1}) EXPECT_THROW(f.SetMSA(msa), EAssertionFailed) << msa;
    // Each pair breaks the limit with one value. After 0/300, PW1 must still be 255, so both
    // values have to be checked before either is stored.
    for (const auto& [pw1, pw2] : {std::pair{256, 0}, std::pair{0, 300}, std::pair{-1, 0}})
        EXPECT_THROW(f.SetPWParams(pw1, pw2), EAssertionFailed) << pw1 << "/" << pw2;
    EXPECT_EQ(Bytes(f), before);
    EXPECT_EQ(f.GetMSA(), 127);
    EXPECT_EQ(f.GetGroupAddr(), 1);
    EXPECT_EQ(f.PW1, 255);
    EXPECT_EQ(f.PW2, 0);
    try {
        // No ADD_FAILURE is needed after this call, because the loop above already shows that 200
        // raises; this block is for the message text.
        f.SetMSA(200);
    } catch (const EAssertionFailed& e) {
        EXPECT_EQ(std::string(e.what()).rfind("主站地址MSA=200超出范围0~127", 0), 0u) << e.what();
    }
}

// EC needs an uplink frame with ACD set and an AFN other than 02. A password needs a downlink
// frame, one of six AFN values and the caller's consent through withPW.
TEST(FrameStream, HasECAndNeedPW) {
    struct Row {
        uint8_t dir, acd, afn;
        bool withPW;
        bool hasEC, needPW;
    };
    const Row rows[] = {
        {1, 1, 0x0C, true, true, false},                                     // uplink: EC, never PW
        {1, 1, 0x02, true, false, false},                                    // AFN 02H has no EC
        {1, 0, 0x0C, true, false, false}, {1, 0, 0x04, true, false, false},  // uplink frames carry no PW
        {0, 0, 0x04, true, false, true},  {0, 0, 0x04, false, false, false},
        {0, 0, 0x0A, true, false, false},  // AFN 0AH: no PW
        {0, 1, 0xA4, true, false, true},   // FCB set: still downlink
    };
    const uint8_t pwAfns[] = {0x01, 0x04, 0x05, 0x06, 0x10, 0xA4};
    for (const Row& r : rows) {
        TSendFrameStream f;
        f.SetDIR(r.dir);
        f.SetACD(r.acd);
        f.SetAFN(r.afn);
        EXPECT_EQ(f.HasEC(), r.hasEC) << int(r.dir) << int(r.acd) << " AFN " << int(r.afn);
        EXPECT_EQ(f.NeedPW(r.withPW), r.needPW) << int(r.dir) << int(r.acd) << " AFN " << int(r.afn);
    }
    // A new frame is downlink because its control byte is 00. Counting over all 256 AFN values and
    // then naming the six proves that no other AFN asks for a password.
    int withPW = 0;
    for (int afn = 0; afn < 256; ++afn) {
        TSendFrameStream f;
        f.SetAFN(static_cast<uint8_t>(afn));
        withPW += f.NeedPW(true);
    }
    EXPECT_EQ(withPW, 6);
    for (uint8_t afn : pwAfns) {
        TSendFrameStream f;
        f.SetAFN(afn);
        EXPECT_TRUE(f.NeedPW(true)) << int(afn);
    }
}

// The function code depends on both AFN and PRM; AFN 04, for example, gives 10 with PRM 1 and 0
// with PRM 0. AFN 13 and A4 give 0 either way.
TEST(FrameStream, FuncCodeByAFN) {
    struct Row {
        uint8_t afn, prm1, prm0;
    };
    const Row rows[] = {{0x00, 0, 11}, {0x01, 1, 0},  {0x02, 9, 11}, {0x03, 10, 8}, {0x04, 10, 0}, {0x05, 10, 0},
                        {0x06, 11, 8}, {0x0A, 11, 8}, {0x0B, 10, 8}, {0x0C, 11, 8}, {0x0D, 11, 8}, {0x0E, 11, 8},
                        {0x0F, 10, 0}, {0x10, 10, 8}, {0x13, 0, 0},  {0xA4, 0, 0}};
    for (const Row& r : rows) {
        for (uint8_t prm : {1, 0}) {
            TSendFrameStream f;
            f.SetFuncCode(0x0F);  // cleared first
            f.SetDIR(1);
            f.SetPRM(prm);
            f.SetAFN(r.afn);
            f.SetFuncCodeByAFN();
            EXPECT_EQ(f.GetFuncCode(), prm ? r.prm1 : r.prm0) << "AFN " << int(r.afn) << " PRM " << int(prm);
            // DIR was set to 1, so the upper nibble must stay C0 with PRM and 80 without it.
            EXPECT_EQ(f.Memory()[6] & 0xF0, 0xC0 & (prm ? 0xC0 : 0x80)) << "upper bits kept";
        }
    }
}

// ---- Completion --------------------------------------------------------------------------

TEST(FrameCompletion, EmptyRequestHasL32H) {
    TSendFrameStream f;
    f.FinishFrame(false);
    ASSERT_EQ(f.Size(), 20u);
    // The length counts the 12 bytes from the control byte to DT2. It is shifted left by two with
    // 2 in the low bits: 12*4+2 = 50 = 32 hex, stored low byte first and written twice.
    EXPECT_THAT(std::vector<uint8_t>(f.Memory(), f.Memory() + 6), ElementsAre(0x68, 0x32, 0x00, 0x32, 0x00, 0x68));
    EXPECT_EQ(f.GetL1(), 12);
    EXPECT_EQ(f.GetL2(), 12);
    EXPECT_EQ(f.GetUserDataLen(), 12);
    EXPECT_EQ(f.Memory()[19], 0x16);
}

// The key is the decimal digits of PW1 followed by those of PW2, padded to two: 5 and 7 give 507,
// 123 and 4 give 12304. For 255 and 255 the number 255255 does not fit 16 bits and is cut to
// 58647.
TEST(FrameCompletion, PasswordKeys) {
    struct Row {
        uint8_t pw1, pw2;
        uint16_t key;
        uint16_t pw;
        const char* line;
    };
    // The header of each frame: C..DT2 = 00 00 00 00 00 00 04 60 00 00 01 00.
    const Row rows[] = {
        {5, 7, 507, 0x01B6, "00 00 00 00 00 00 04 60 00 00 01 00 PW=01B6"},
        {123, 4, 12304, 0x3A77, "00 00 00 00 00 00 04 60 00 00 01 00 PW=3A77"},
        {0, 0, 0, 0x0000, "00 00 00 00 00 00 04 60 00 00 01 00 PW=0000"},
        {255, 255, 255255 % 65536, 0x7D35, "00 00 00 00 00 00 04 60 00 00 01 00 PW=7D35"},
    };
    for (const Row& r : rows) {
        TSendFrameStream f;
        f.SetAFN(0x04);
        f.SetFn(1);
        f.PW1 = r.pw1;
        f.PW2 = r.pw2;
        std::vector<Line> out;
        // CalcPW reports the 12 bytes it used and its result at level 0. The sink holds a
        // reference to out, which has to live as long as the frame can print.
        f.OnOutput = [&](const std::string& t, uint8_t level) { out.push_back({t, level}); };
        // Checks the table row itself against the CRC routine over bytes 6 to 17, so a mismatch in
        // CalcPW below points at the key and not at the row.
        ASSERT_EQ(CalcKeyedCrc16(r.key, f.Memory() + 6, 12), r.pw) << "key " << r.key;
        EXPECT_EQ(f.CalcPW(), r.pw) << int(r.pw1) << "/" << int(r.pw2);
        EXPECT_THAT(out, ElementsAre(Line{r.line, 0}));
    }
}

// SetTp also sets TpV. The label holds the given byte, then seconds, minutes, hours and day in
// BCD, low unit first, and a final 0.
TEST(FrameCompletion, SetTpReadsTheClockHook) {
    ClockGuard clock;
    TSendFrameStream f;
    f.SetTp(0x07);
    EXPECT_EQ(f.GetTpV(), 1);
    EXPECT_THAT(f.Tp, ElementsAre(0x07, 0x30, 0x45, 0x12, 0x15, 0x00));
}

TEST(FrameCompletion, SixteenBytePWSitsImmediatelyBeforeTp) {
    ClockGuard clock;
    TSendFrameStream f;
    f.SetAFN(0x04);
    f.WriteByte(0xD0);
    // Has to be set before FinishFrame, which reserves 16 bytes instead of 2 according to it.
    f.Is16BytePW = true;
    f.SetTp(0x01);
    f.FinishFrame(true);
    ASSERT_EQ(f.Size(), 18u + 1 + 16 + 6 + 2);
    // The password bytes may be supplied after FinishFrame, since FillPW copies them into the room
    // already reserved.
    for (size_t i = 0; i < 16; ++i) f.PW16[i] = static_cast<uint8_t>(0xB0 + i);
    f.FillPW(true);
    const uint8_t* m = f.Memory();
    EXPECT_EQ(m[18], 0xD0);
    EXPECT_EQ(m[19], 0xB0);
    EXPECT_EQ(m[34], 0xBF) << "last PW byte right before Tp";
    EXPECT_THAT(std::vector<uint8_t>(m + 35, m + 41), ElementsAre(0x01, 0x30, 0x45, 0x12, 0x15, 0x00));
}

TEST(FrameCompletion, TwoBytePWWithoutTpSitsBeforeCS) {
    TSendFrameStream f;
    f.SetAFN(0x05);
    f.PW1 = 5;
    f.PW2 = 7;
    f.FinishFrame(true);
    // 18 bytes of head, 2 of password, then the checksum and the end byte.
    ASSERT_EQ(f.Size(), 22u);
    EXPECT_EQ(f.Memory()[18], 5) << "placeholders";
    EXPECT_EQ(f.Memory()[19], 7);
    f.FillPW(true);
    // 5 and 7 give the key 507, and the result is stored low byte first.
    const uint16_t pw = CalcKeyedCrc16(507, f.Memory() + 6, 12);
    EXPECT_EQ(f.Memory()[18], pw & 0xFF);
    EXPECT_EQ(f.Memory()[19], pw >> 8);
    f.FillCS();
    // The checksum runs over 14 bytes, the 12 of the head and the 2 of the password, so FillCS
    // must come after FillPW.
    EXPECT_EQ(f.Memory()[20], TBasciFrameStream::CalcCS(f.Memory() + 6, 14));
    EXPECT_EQ(f.Memory()[21], 0x16);
}

// Asking for a password is not enough: with AFN 0A, FinishFrame reserves no room, and FillPW must
// then leave the frame alone instead of overwriting other bytes.
TEST(FrameCompletion, NoPWWhereNotNeeded) {
    TSendFrameStream f;
    f.SetAFN(0x0A);
    f.FinishFrame(true);
    EXPECT_EQ(f.Size(), 20u);
    const std::vector<uint8_t> before = Bytes(f);
    f.FillPW(true);
    EXPECT_EQ(Bytes(f), before);
}

TEST(FrameCompletion, RefusesUserDataBeyondFourteenBits) {
    TSendFrameStream fits;
    // The length field has 14 bits, so at most 16383. The 12 head bytes from the control byte on
    // count towards it, which leaves 16371 for data.
    std::vector<uint8_t> data(16383 - 12, 0x11);
    AppendBytes(fits, data);
    fits.FinishFrame(false);
    EXPECT_EQ(fits.GetL1(), 16383);

    TSendFrameStream over;
    over.SetAFN(0x04);
    data.resize(16383 - 12 - 1);  // one data byte short of the limit, then a 2-byte PW
    AppendBytes(over, data);
    const std::vector<uint8_t> before = Bytes(over);
    // 12 head bytes, 16370 of data and 2 of password make 16384, one too many. The limit is
    // checked before anything is appended, so the caller keeps a usable frame.
    EXPECT_THROW(over.FinishFrame(true), std::length_error);
    EXPECT_EQ(Bytes(over), before) << "frame left unchanged";
}

// ---- Received frames ---------------------------------------------------------------------

TEST(ReceiveFrame, CopiesFromReadPtrAndReadsEC) {
    // Uplink AFN 0CH with ACD: data 2 bytes, EC 05 09, no Tp.
    const std::vector<uint8_t> frame = {0x68, 0x42, 0x00, 0x42, 0x00, 0x68, 0xA8, 0x01, 0x12, 0x05, 0x04, 0x04,
                                        0x0C, 0x60, 0x00, 0x00, 0x01, 0x00, 0xAA, 0xBB, 0x05, 0x09, 0x00, 0x16};
    // Three foreign bytes go in front, so a copy that started at 0 instead of ReadPtr would differ
    // from the frame.
    std::vector<uint8_t> chunk = {0x11, 0x22, 0x33};
    chunk.insert(chunk.end(), frame.begin(), frame.end());
    // The second argument selects the password size: 1 means 16 bytes, and 0, used further down,
    // means 2.
    TReceiveFrameStream r(Bare(chunk, 3), 1);
    EXPECT_EQ(Bytes(r), frame);
    EXPECT_TRUE(r.Is16BytePW);
    EXPECT_TRUE(r.HasEC());
    EXPECT_EQ(r.GetEC1(), 0x05) << "four bytes before the end";
    EXPECT_EQ(r.GetEC2(), 0x09);
    EXPECT_FALSE(TReceiveFrameStream(Bare(frame), 0).Is16BytePW);

    // A send frame can also be built from a received buffer, and it starts at ReadPtr as well.
    TSendFrameStream resend(Bare(chunk, 3));
    EXPECT_EQ(Bytes(resend), frame);
}

// SEQ is E0, so TpV is set and six bytes of time label stand between EC and the checksum. In these
// 30 bytes EC1 is at 30-10 = 20.
TEST(ReceiveFrame, ECWithTimeLabelIsTenBytesBeforeTheEnd) {
    std::vector<uint8_t> frame = {0x68, 0x5A, 0x00, 0x5A, 0x00, 0x68, 0xA8, 0x01, 0x12, 0x05,
                                  0x04, 0x04, 0x0C, 0xE0, 0x00, 0x00, 0x01, 0x00, 0xAA, 0xBB,
                                  0x05, 0x09, 0x01, 0x30, 0x45, 0x12, 0x15, 0x00, 0x00, 0x16};
    TReceiveFrameStream r(Bare(frame), 0);
    EXPECT_EQ(r.GetEC1(), 0x05);
    EXPECT_EQ(r.GetEC2(), 0x09);
}

// With two bytes, four back from the end lies before the start, so both counters read as 0 instead
// of reaching outside the buffer.
TEST(ReceiveFrame, ECOfATinyFrameStaysInside) {
    TReceiveFrameStream r(Bare({0x68, 0x16}), 0);
    EXPECT_EQ(r.GetEC1(), 0);
    EXPECT_EQ(r.GetEC2(), 0);
    TReceiveFrameStream none(Bare({0x68}, 5), 0);
    EXPECT_EQ(none.Size(), 0u) << "ReadPtr past the end copies nothing";
}

// ---- Golden frame ------------------------------------------------------------------------

namespace {

// AFN 04H F3 to terminal 1201/1029 from master station 2, 22 data bytes, 2-byte PW keyed 507,
// time label with PFC 5.
TSendFrameStream BuildGoldenFrame(std::vector<Line>* output) {
    TSendFrameStream f;
    if (output) f.OnOutput = [output](const std::string& t, uint8_t level) { output->push_back({t, level}); };
    f.SetDIR(0);
    f.SetPRM(1);
    f.SetA1Low(0x01);
    f.SetA1High(0x12);
    f.GetHeadArea()[9] = 0x05;
    f.GetHeadArea()[10] = 0x04;
    f.SetMSA(2);
    f.SetGroupAddr(0);
    f.SetAFN(0x04);
    f.SetSeq(3);
    f.SetCON(1);
    f.SetPn(0);
    f.SetFn(3);
    for (uint8_t b = 1; b <= 22; ++b) f.WriteByte(b);
    f.Is16BytePW = false;
    // Called before FinishFrame, which appends the label and includes it in the length.
    f.SetTp(0x05);
    f.FinishFrame(true);
    // Changes the control byte to 4A. It must run before FillPW and FillCS, since both results
    // cover that byte.
    f.SetFuncCodeByAFN();
    f.PW1 = 5;
    f.PW2 = 7;
    f.FillPW(true);
    f.FillCS();
    return f;
}

}  // namespace

TEST(FrameGolden, BytesAnalysisAndDump) {
    ClockGuard clock;
    std::vector<Line> out;
    TSendFrameStream f = BuildGoldenFrame(&out);

    // 18 head, 22 data, 2 password, 6 label and 2 closing bytes make 50. The length is 50-8 = 42,
    // coded as 42*4+2 = AA.
    EXPECT_THAT(Bytes(f),
                ElementsAreArray({0x68, 0xAA, 0x00, 0xAA, 0x00, 0x68, 0x4A, 0x01, 0x12, 0x05, 0x04, 0x04, 0x04,
                                  0xF3, 0x00, 0x00, 0x04, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,
                                  0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15,
                                  0x16, 0x34, 0x00, 0x05, 0x30, 0x45, 0x12, 0x15, 0x00, 0x37, 0x16}));
    EXPECT_THAT(out, ElementsAre(Line{"4A 01 12 05 04 04 04 F3 00 00 04 00 PW=0034", 0}));

    std::vector<std::string> lines;
    // The return value counts the 22 data bytes alone. Size=28 in the text also includes the six
    // bytes from AFN to DT2.
    EXPECT_EQ(f.AnalyzeFrame(&lines, true), 22);
    EXPECT_THAT(lines,
                ElementsAre("------------------报文结构解析-------------------", "Analyze Frame,Length=50", Dashes,
                            "  L = [AA 00]  42  L = [AA 00]  42", "  C = [4A] DIR=0 PRM=1 FCB=0 FCV=0 FUNCCODE=10",
                            " A1 = [01 12]", " A2 = [05 04]  1029", " A3 = [04] AddressFlag=Single  MSA=2",
                            "DAT = [04 F3 00 00 04 00 01 02 03 04 05 06 07 08 09 0A",
                            "       0B 0C 0D 0E 0F 10 11 12 13 14 15 16]", "      AFN=[04]  FN=3  PN=0 Size=28",
                            "      SEQ=[F3]  DA1=0  DA2=0  DT1=4  DT2=0", "      TPV=1 FIR=1 FIN=1 CON=1 PSEQ=3",
                            " PW = [34 00]", " TP = [05 30 45 12 15 00 ]", " CS = [37]", Dashes));

    out.clear();
    EXPECT_EQ(f.AnalyzeFrame(nullptr, true), 22);
    // An ASSERT, because the loop below indexes out by the size of lines.
    ASSERT_EQ(out.size(), lines.size()) << "without Lines, the same lines go to the sink at level 0";
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(out[i], (Line{lines[i], 0}));

    out.clear();
    f.DumpRawFrame("Send Frame (2024-06-15 12:45:30.000)");
    // The raw dump goes out at level 1, while the analysis uses level 0. It breaks after 16 bytes
    // and pads with blanks, so the trailing blanks belong to the expected text.
    EXPECT_THAT(out, ElementsAre(Line{"-------------------原始报文----------------------", 1},
                                 Line{"Send Frame (2024-06-15 12:45:30.000)", 1}, Line{Dashes, 1},
                                 Line{"68 AA 00 AA 00 68 4A 01 12 05 04 04 04 F3 00 00    ", 1},
                                 Line{"04 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E    ", 1},
                                 Line{"0F 10 11 12 13 14 15 16 34 00 05 30 45 12 15 00    ", 1},
                                 Line{"37 16                                           ", 1}, Line{Dashes, 1}));
}

TEST(FrameGolden, RefillAfterAHeaderChange) {
    ClockGuard clock;
    TSendFrameStream f = BuildGoldenFrame(nullptr);
    // SEQ is among the bytes that feed the password and the checksum, so both are stale after this
    // call and have to be refilled, the password first.
    f.SetSeq(4);
    f.FillPW(true);
    f.FillCS();
    const uint16_t pw = CalcKeyedCrc16(507, f.Memory() + 6, 12);
    EXPECT_EQ(f.Memory()[40], pw & 0xFF);
    EXPECT_EQ(f.Memory()[41], pw >> 8);
    // 42 bytes starting at byte 6 end at 47, the last byte of the time label, and the checksum
    // follows at 48.
    EXPECT_EQ(f.Memory()[48], TBasciFrameStream::CalcCS(f.Memory() + 6, 42));
    EXPECT_EQ(f.Size(), 50u) << "FillPW and FillCS only overwrite";
}

// ---- Structure explanation of uplink and broken frames -----------------------------------

TEST(FrameAnalyze, UplinkWithECAnd16BytePWMode) {
    const std::vector<uint8_t> frame = {0x68, 0x42, 0x00, 0x42, 0x00, 0x68, 0xA8, 0x01, 0x12, 0x05, 0x04, 0x05,
                                        0x0C, 0x61, 0x01, 0x01, 0x01, 0x00, 0xAA, 0xBB, 0x05, 0x09, 0xC1, 0x16};
    // The 16-byte mode must have no effect here: an uplink frame has no password, so 24 bytes less
    // 18 of head, 2 of EC and 2 closing ones leave 2 of data.
    TReceiveFrameStream r(Bare(frame), 1);
    std::vector<std::string> lines;
    EXPECT_EQ(r.AnalyzeFrame(&lines, true), 2);
    EXPECT_THAT(lines, ElementsAre("------------------报文结构解析-------------------", "Analyze Frame,Length=24",
                                   Dashes, "  L = [42 00]  16  L = [42 00]  16",
                                   "  C = [A8] DIR=1 PRM=0 ACD=1(hefHaveEvent) FUNCCODE=8", " A1 = [01 12]",
                                   " A2 = [05 04]  1029", " A3 = [05] AddressFlag=Group MSA=2",
                                   "DAT = [0C 61 01 01 01 00 AA BB]", "      AFN=[0C]  FN=1  PN=1 Size=8",
                                   "      SEQ=[61]  DA1=1  DA2=1  DT1=1  DT2=0", "      TPV=0 FIR=1 FIN=1 CON=0 RSEQ=1",
                                   " EC = [05 09]", " CS = [C1]", Dashes));
}

TEST(FrameAnalyze, SixteenByteDataUnitClosesOnAContinuationLine) {
    TSendFrameStream f;
    f.SetAFN(0x0C);
    // Ten data bytes plus the six from AFN to DT2 fill a printed row of 16 exactly, which pushes
    // the closing bracket onto a line of its own.
    for (int i = 0; i < 10; ++i) f.WriteByte(0x11);
    f.FinishFrame(false);
    std::vector<std::string> lines;
    f.AnalyzeFrame(&lines, false);
    EXPECT_EQ(lines[8], "DAT = [0C 60 00 00 00 00 11 11 11 11 11 11 11 11 11 11");
    EXPECT_EQ(lines[9], "      ]");
}

// Each part is printed only if its bytes exist. In the cut data unit L gives 12, so the checksum
// is at 6+12 = 18, the byte 99; in the last row L gives 16383, far past the end, and no CS line
// appears.
TEST(FrameAnalyze, BrokenFramesPrintOnlyWhatExists) {
    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;
        std::vector<std::string> lines;  // after the three opening lines, before the closing dashes
        // The data length AnalyzeFrame has to return, 0 where the tail leaves no data. The last
        // row has 32-18-2-6-2 = 4.
        int dataLen;
    };
    const Row rows[] = {
        {"empty", {}, {}, 0},
        {"head only", {0x68, 0x32, 0x00, 0x32, 0x00, 0x68}, {"  L = [32 00]  12  L = [32 00]  12"}, 0},
        {"up to A2",
         {0x68, 0x32, 0x00, 0x32, 0x00, 0x68, 0x4A, 0x01, 0x12, 0x05, 0x04},
         {"  L = [32 00]  12  L = [32 00]  12", "  C = [4A] DIR=0 PRM=1 FCB=0 FCV=0 FUNCCODE=10", " A1 = [01 12]",
          " A2 = [05 04]  1029"},
         0},
        {"uplink with ACD cut in DA: no EC over the head",
         {0x68, 0x32, 0x00, 0x32, 0x00, 0x68, 0xA8, 0x01, 0x12, 0x05, 0x04, 0x04, 0x0C, 0x60, 0x01},
         {"  L = [32 00]  12  L = [32 00]  12", "  C = [A8] DIR=1 PRM=0 ACD=1(hefHaveEvent) FUNCCODE=8",
          " A1 = [01 12]", " A2 = [05 04]  1029", " A3 = [04] AddressFlag=Single  MSA=2", "DAT = []"},
         0},
        {"PW and Tp past a cut data unit",
         {0x68, 0x32, 0x00, 0x32, 0x00, 0x68, 0x4A, 0x01, 0x12, 0x05, 0x04, 0x04, 0x04, 0xF3, 0x00, 0x00, 0x01, 0x00,
          0x99},
         {"  L = [32 00]  12  L = [32 00]  12", "  C = [4A] DIR=0 PRM=1 FCB=0 FCV=0 FUNCCODE=10", " A1 = [01 12]",
          " A2 = [05 04]  1029", " A3 = [04] AddressFlag=Single  MSA=2", "DAT = []",
          "      AFN=[04]  FN=1  PN=0 Size=0", "      SEQ=[F3]  DA1=0  DA2=0  DT1=1  DT2=0",
          "      TPV=1 FIR=1 FIN=1 CON=1 PSEQ=3", " CS = [99]"},
         0},
        {"L far beyond the end, no end byte",
         {0x68, 0xFF, 0xFF, 0xFF, 0xFF, 0x68, 0x4A, 0x01, 0x12, 0x05, 0x04, 0x04, 0x04, 0xF3, 0x00, 0x00,
          0x01, 0x00, 0xD1, 0xD2, 0xD3, 0xD4, 0x34, 0x00, 0x05, 0x30, 0x45, 0x12, 0x15, 0x00, 0x37, 0x99},
         {"  L = [FF FF]  16383  L = [FF FF]  16383", "  C = [4A] DIR=0 PRM=1 FCB=0 FCV=0 FUNCCODE=10", " A1 = [01 12]",
          " A2 = [05 04]  1029", " A3 = [04] AddressFlag=Single  MSA=2", "DAT = [04 F3 00 00 01 00 D1 D2 D3 D4]",
          "      AFN=[04]  FN=1  PN=0 Size=10", "      SEQ=[F3]  DA1=0  DA2=0  DT1=1  DT2=0",
          "      TPV=1 FIR=1 FIN=1 CON=1 PSEQ=3", " PW = [34 00]", " TP = [05 30 45 12 15 00 ]"},
         4},
    };
    for (const Row& r : rows) {
        TReceiveFrameStream f(Bare(r.bytes), 0);
        std::vector<std::string> lines;
        EXPECT_EQ(f.AnalyzeFrame(&lines, true), r.dataLen) << r.name;
        std::vector<std::string> expected = {"------------------报文结构解析-------------------",
                                             "Analyze Frame,Length=" + std::to_string(r.bytes.size()), Dashes};
        expected.insert(expected.end(), r.lines.begin(), r.lines.end());
        expected.push_back(Dashes);
        EXPECT_EQ(lines, expected) << r.name;

        std::vector<Line> dump;
        f.OnOutput = [&](const std::string& t, uint8_t level) { dump.push_back({t, level}); };
        f.DumpRawFrame("T");
        // Four fixed lines (heading, title and two rules) plus one for each started row of 16
        // bytes: 19 bytes give (19+15)/16 = 2, and an empty frame gives none.
        EXPECT_EQ(dump.size(), 4 + (r.bytes.size() + 15) / 16) << r.name;
    }
}

// With neither a list nor a sink the text is dropped. CalcPW is included because it reports its
// result through the same sink.
TEST(FrameAnalyze, NoSinkNoText) {
    TSendFrameStream f;
    f.FinishFrame(false);
    EXPECT_NO_THROW(f.AnalyzeFrame(nullptr, true));
    EXPECT_NO_THROW(f.DumpRawFrame("x"));
    EXPECT_NO_THROW(f.CalcPW());
}
