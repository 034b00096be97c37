// The per-Fn functions of the editors without widgets: control values to the bytes of the
// data unit, and the bytes of an answer to the values the controls show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/Globals.h"
#include "editors/A4F12Set.h"
#include "editors/A4F1Set.h"
#include "editors/A4F2Set.h"
#include "editors/A4F3Set.h"
#include "editors/A4F4Set.h"
#include "editors/A4F5Set.h"
#include "editors/A4F6Set.h"
#include "editors/A4F7Set.h"
#include "editors/A4F8Set.h"
#include "editors/AA4F1Set.h"
#include "editors/AA4F2Set.h"
#include "editors/AA4F3Set.h"
#include "editors/frm04F16.h"
#include "fakes/HexText.h"
#include "fakes/RecordingPrompt.h"

namespace {

// Checks the editors' conversions in both directions by exact bytes. Wire takes control values
// through a build function into a unit and returns what the unit writes, as hex; Shown goes the
// other way, from hex through Answer and LoadAnswer to the values. Answer leaves the data length
// in Globals().CurDataLen, where LoadAnswer reads it, so the two must run in that order with no
// other Answer between them. The fixture resets Globals around each test, which keeps a length
// from reaching the next one. TUnit is deduced from the signature of the function passed in.
template <class TUnit>
std::string Wire(void (*build)(const TControlValues&, TUnit&), const TControlValues& v) {
    auto unit = TAFN4_ItemBasic_Class::Create<TUnit>();
    build(v, *unit);
    TMemoryStream s;
    unit->WriteToStream(s, 0);
    return Hex(s.Bytes());
}

// The data unit of an answer of Fn, as the dispatch hands it over.
TBasciFrameStream Answer(uint16_t fn, const std::string& hex) {
    const std::vector<uint8_t> data = HexBytes(hex);
    TBasciFrameStream f;
    f.SetFn(fn);
    // The data unit starts at offset 18 of the frame, so the position has to be set before the
    // write.
    f.SetPosition(18);
    f.Write(data.data(), data.size());
    // The length travels beside the frame, not in it, and holds until the next Answer or Reset.
    Globals().CurDataLen = static_cast<int>(data.size());
    return f;
}

// The unit of an answer frame, loaded as its class does, bounded by the data.
template <class TUnit>
std::unique_ptr<TUnit> LoadAnswer(const TBasciFrameStream& frame) {
    auto unit = TAFN4_ItemBasic_Class::Create<TUnit>();
    // A negative length is raised to 0 first; cast to size_t as it is, it would become a huge
    // bound.
    unit->LoadFromFrame(frame, static_cast<size_t>(std::max(Globals().CurDataLen, 0)));
    return unit;
}

// Answer is evaluated as an argument, so CurDataLen is set before LoadAnswer reads it. The loaded
// unit is a temporary that lives until the return expression ends, long enough for values to hand
// back its result by value.
template <class TUnit>
TControlValues Shown(TControlValues (*values)(const TUnit&), uint16_t fn, const std::string& hex) {
    return values(*LoadAnswer<TUnit>(Answer(fn, hex)));
}

// Texts are given as the controls hold them, a ticked box as "1" and a number in decimal. Tests
// that compare a whole TControlValues must list each field the answer sets, unticked boxes
// included.
TControlValues Values(std::initializer_list<std::pair<const char*, const char*>> fields) {
    TControlValues v;
    for (const auto& [name, text] : fields) v.Set(name, text);
    return v;
}

// The prompt member records the messages of refused values, so a test can check the text as well
// as the exception.
class EditorValues : public ::testing::Test {
protected:
    void SetUp() override { Globals().Reset(); }
    void TearDown() override { Globals().Reset(); }
    RecordingPrompt prompt;
};

}  // namespace

TEST_F(EditorValues, F1PacksRetriesIntoTheTimeoutWordAndReadsItBack) {
    const TControlValues v = Values({{"RTSEdit", "10"},
                                     {"SendDelayEdit", "20"},
                                     {"TimeOutEdit", "300"},
                                     {"RetryNumEdit", "2"},
                                     {"cb1type", "1"},
                                     {"cb2type", "0"},
                                     {"cb3type", "1"},
                                     {"HeartCycleEdit", "15"}});
    EXPECT_EQ(Wire(BuildA4F1, v), "0A 14 2C 21 05 0F");
    // v has to name cb2type as "0", because the answer gives a value to each of the three boxes
    // and the whole set is compared.
    EXPECT_EQ(Shown(A4F1Values, 1, "0A 14 2C 21 05 0F"), v);
    // A field the opener cannot convert stops the build.
    TControlValues bad = v;
    bad.Set("HeartCycleEdit", "x");
    EXPECT_THROW(Wire(BuildA4F1, bad), ConversionError);
}

TEST_F(EditorValues, F2SendsTheRowCountAndAtMostSixteenAddressesHighByteFirst) {
    TControlValues v = Values({{"ZHJAllowCheckBox", "1"}});
    v.Table("ZHJClientDataSet") = {{{"IDX", "1"}}, {{"IDX", "300"}}};
    // The first byte is the row count 2 with bit 7 set for the ticked box, 82. The addresses
    // follow as 00 01 and, for 300, 01 2C.
    EXPECT_EQ(Wire(BuildA4F2, v), "82 00 01 01 2C");

    TControlValues shown = Shown(A4F2Values, 2, "82 00 01 01 2C");
    EXPECT_EQ(shown.Rows("ZHJClientDataSet"), v.Rows("ZHJClientDataSet"));
    EXPECT_TRUE(shown.Checked("ZHJAllowCheckBox"));
    EXPECT_EQ(shown.Text("Label1"), "共2条");

    // Twenty rows: the count says 20, addresses after the sixteenth go as 0.
    TControlValues many = Values({{"ZHJAllowCheckBox", "0"}});
    for (int i = 1; i <= 20; ++i) many.Table("ZHJClientDataSet").push_back({{"IDX", std::to_string(i)}});
    const std::vector<uint8_t> wire = HexBytes(Wire(BuildA4F2, many) + " ");
    // One count byte and twenty words, 1 + 2 * 20 = 41: rows past the sixteenth keep their place
    // in the unit.
    ASSERT_EQ(wire.size(), 41u);
    EXPECT_EQ(wire[0], 20);
    // The sixteenth address starts at 1 + 2 * 15 = 31; the eight bytes from 33 on belong to rows
    // 17 to 20.
    EXPECT_EQ(Hex({wire.begin() + 31, wire.begin() + 33}), "00 10");  // the sixteenth address
    EXPECT_EQ(Hex({wire.begin() + 33, wire.end()}), "00 00 00 00 00 00 00 00");
}

TEST_F(EditorValues, F3SendsMasterAndBackupButChecksAllFourAddresses) {
    TControlValues v = Values({{"MastIPEdit", "192.168.1.2"},
                               {"MastPortEdit", "8000"},
                               {"BackIPEdit", "10.0.0.1"},
                               {"BackPortEdit", "9001"},
                               {"GateWayIPEdit", ""},
                               {"ProxyIPEdit", "1.1.1.1"},
                               {"APNEdit", "cmnet"}});
    const std::string wire = Wire(BuildA4F3, v);
    EXPECT_EQ(wire, "C0 A8 01 02 40 1F 0A 00 00 01 29 23 63 6D 6E 65 74 00 00 00 00 00 00 00 00 00 00 00");

    TControlValues shown = Shown(A4F3Values, 3, wire);
    EXPECT_EQ(shown.Text("MastIPEdit"), "192.168.1.2");
    EXPECT_EQ(shown.Text("BackPortEdit"), "9001");
    EXPECT_EQ(shown.Text("APNEdit"), "cmnet");
    // A backup address of 0.0.0.0 leaves its edit empty; its port is still shown.
    shown = Shown(A4F3Values, 3, "C0 A8 01 02 40 1F 00 00 00 00 29 23 00");
    // This answer has 13 bytes where a sent unit has 28, so it also shows that a short one still
    // loads.
    EXPECT_EQ(shown.Text("BackIPEdit"), "");
    EXPECT_EQ(shown.Text("BackPortEdit"), "9001");

    // A bad gateway address stops the send although the gateway is not sent.
    v.Set("GateWayIPEdit", "1.2.3.999");
    EXPECT_THROW(Wire(BuildA4F3, v), SilentAbort);
    EXPECT_EQ(prompt.onlyText(), "IP地址设置不正确");
}

// Each text takes eight bytes, two digits to a byte. Eleven digits fill five bytes and the high
// half of the sixth, 8F, and FF follows. Read back, 1A BC DE F2 gives 1, then 10 and 11 for A and
// B, nothing for C to F, then 2: "110112".
TEST_F(EditorValues, F4FillsTheDigitsAfterTheTextWithF) {
    const TControlValues v = Values({{"ZEdit", "13812345678"}, {"SMEdit", "0000000000000000"}});
    EXPECT_EQ(Wire(BuildA4F4, v), "13 81 23 45 67 8F FF FF 00 00 00 00 00 00 00 00");
    EXPECT_EQ(Shown(A4F4Values, 4, "13 81 23 45 67 8F FF FF 00 00 00 00 00 00 00 00"), v);
    // Digits 10 and 11 show as their decimal text, 12 to 15 are left out.
    EXPECT_EQ(Shown(A4F4Values, 4, "1A BC DE F2 FF FF FF FF FF FF FF FF FF FF FF FF").Text("ZEdit"), "110112");
    EXPECT_THROW(Wire(BuildA4F4, Values({{"ZEdit", "12a"}, {"SMEdit", ""}})), ConversionError);
}

TEST_F(EditorValues, F5RepeatsTheFormsChecksAndSendsByteAndWord) {
    // The hour is the single byte in front; 1000 is 3E8 and goes low byte first, E8 03.
    EXPECT_EQ(Wire(BuildA4F5, Values({{"HourEdit", "3"}, {"MinEdit", "1000"}})), "03 E8 03");
    EXPECT_EQ(Shown(A4F5Values, 5, "03 E8 03"), Values({{"HourEdit", "3"}, {"MinEdit", "1000"}}));
    // 256 does not fit the hour's byte, and the build function refuses it by itself, with no form
    // having checked it before.
    EXPECT_THROW(Wire(BuildA4F5, Values({{"HourEdit", "256"}, {"MinEdit", "0"}})), SilentAbort);
    EXPECT_EQ(prompt.onlyText(), "数值范围为0~255");
}

TEST_F(EditorValues, F6SendsEightWords) {
    TControlValues v;
    // i * 257 puts i in both bytes of its word, 3 becoming 03 03, so the wire shows at once which
    // edit filled which word.
    for (int i = 1; i <= 8; ++i) v.SetInt("A4F6Edit" + std::to_string(i), i * 257);
    const std::string wire = "01 01 02 02 03 03 04 04 05 05 06 06 07 07 08 08";
    EXPECT_EQ(Wire(BuildA4F6, v), wire);
    EXPECT_EQ(Shown(A4F6Values, 6, wire), v);
}

TEST_F(EditorValues, F7CarriesTheTextsAfterTheirLengths) {
    const TControlValues v = Values({{"edtMastIPEdit", "192.168.0.5"},
                                     {"edtNetMaskIPEdit", "255.255.255.0"},
                                     {"edtGateWayIPEdit", "192.168.0.1"},
                                     {"cbProxyType", "2"},
                                     {"edtProxyIPEdit", "10.1.1.1"},
                                     {"edtProxyPortEdit", "1080"},
                                     {"cbConnectType", "1"},
                                     {"edtUserNameLen", "2"},
                                     {"edtUserName", "ab"},
                                     {"edtPWDLen", "3"},
                                     {"edtPWD", "xyz"},
                                     {"edtListeningPort", "9000"}});
    // The texts have no padding, so all that follows them moves with their lengths: 02 61 62 is
    // "ab", 03 78 79 7A is "xyz", and the listening port comes right after. Both ports go low byte
    // first, 1080 (438) as 38 04 and 9000 (2328) as 28 23.
    const std::string wire = "C0 A8 00 05 FF FF FF 00 C0 A8 00 01 02 0A 01 01 01 38 04 01 02 61 62 03 78 79 7A 28 23";
    EXPECT_EQ(Wire(BuildA4F7, v), wire);
    EXPECT_EQ(Shown(A4F7Values, 7, wire), v);
}

TEST_F(EditorValues, F9SetsOneBitPerEventCodeInEachMask) {
    const TControlValues v = Values({{"ACTCheckBox1", "1"},
                                     {"ACTCheckBox60", "1"},
                                     {"LevelCheckBox2", "1"},
                                     {"LevelCheckBox9", "1"},
                                     {"LevelCheckBox3", "0"}});
    // Code n is bit (n - 1) % 8 of byte (n - 1) / 8 in its mask. Code 60 gives byte 7, bit 3, the
    // 08. The Level mask starts at byte 8, so its code 2 is the 02 there and code 9 the 01 in the
    // byte after.
    EXPECT_EQ(Wire(BuildA4F8, v), "01 00 00 00 00 00 00 08 02 01 00 00 00 00 00 00");

    // The functions are named A4F8, but the answer they read is that of Fn 9.
    const TControlValues shown = Shown(A4F8Values, 9, "01 00 00 00 00 00 00 08 02 01 00 00 00 00 00 00");
    EXPECT_TRUE(shown.Checked("ACTCheckBox1"));
    EXPECT_TRUE(shown.Checked("ACTCheckBox60"));
    EXPECT_FALSE(shown.Checked("ACTCheckBox2"));
    EXPECT_TRUE(shown.Checked("LevelCheckBox9"));
    EXPECT_EQ(shown.Fields().size(), 128u);  // all 64 of each: boxes the form lacks are skipped there
    EXPECT_EQ(A4F8EventCodes().size(), 46u);
}

TEST_F(EditorValues, F12SendsAccessAndAttributeButNotTheAlarmBoxes) {
    const TControlValues v =
        Values({{"CheckBox1", "1"}, {"CheckBox8", "1"}, {"CheckBox9", "1"}, {"CheckBox16", "1"}, {"CheckBox17", "1"}});
    // Boxes 1 to 8 make the first byte and 9 to 16 the second, lowest number in bit 0: 1 and 8
    // give 81, as do 9 and 16. Box 17 is ticked but adds no byte.
    EXPECT_EQ(Wire(BuildA4F12, v), "81 81");
    const TControlValues shown = Shown(A4F12Values, 12, "03 80");
    EXPECT_TRUE(shown.Checked("CheckBox1"));
    EXPECT_TRUE(shown.Checked("CheckBox2"));
    EXPECT_FALSE(shown.Checked("CheckBox3"));
    EXPECT_TRUE(shown.Checked("CheckBox16"));
    EXPECT_FALSE(shown.Has("CheckBox17"));
}

TEST_F(EditorValues, F16SendsEachTextInItsThirtyTwoBytesOrRefusesIt) {
    // Wire cannot be used here: BuildA4F16 takes the account made by A4F16Account, not the control
    // values.
    auto wire = [](const TControlValues& v) {
        auto unit = TAFN4_ItemBasic_Class::Create<TAFN4_F16_Class>();
        BuildA4F16(A4F16Account(v), *unit);
        TMemoryStream s;
        unit->WriteToStream(s, 0);
        return s.Bytes();
    };
    // The temporary string behind c_str() lives until this whole statement ends, so the pointer
    // holds throughout the call.
    const std::vector<uint8_t> b = wire(Values({{"EdtUser", "用户"}, {"EdtPassword", std::string(32, 'p').c_str()}}));
    ASSERT_EQ(b.size(), 64u);
    EXPECT_EQ(Hex({b.begin(), b.begin() + 5}), "D3 C3 BB A7 00");  // GBK on the wire
    // A text of exactly 32 bytes fills its field and leaves no room for a closing zero, so reading
    // it back must stop at the field's end.
    EXPECT_EQ(std::string(b.begin() + 32, b.end()), std::string(32, 'p'));

    // A two-byte character that does not fit whole refuses the text, naming its field.
    try {
        // 31 letters and one two-byte character make 33 bytes. The try block is there because the
        // message itself is compared, which EXPECT_THROW cannot do.
        wire(Values({{"EdtUser", (std::string(31, 'a') + "用").c_str()}}));
        ADD_FAILURE() << "sent";
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "虚拟专网用户名：长度为33字节，最多32字节");
    }

    std::string hex = Hex(b);
    const TControlValues shown = Shown(A4F16Values, 16, hex);
    EXPECT_EQ(shown.Text("EdtUser"), "用户");
    EXPECT_EQ(shown.Text("EdtPassword"), std::string(32, 'p'));
}

TEST_F(EditorValues, A4HMonthDayTakesFFAsTheSettlementDay) {
    struct Case {
        const char* text;
        const char* wire;
    };
    for (const Case& c : {Case{"FF", "FF"}, Case{"31", "1F"}, Case{"0", "00"}})
        EXPECT_EQ(Wire(BuildAA4F1, Values({{"edtMonthDate", c.text}})), c.wire) << c.text;
    // Only capital FF is taken as the special value; "ff" is treated as a number and fails to
    // convert.
    EXPECT_THROW(Wire(BuildAA4F1, Values({{"edtMonthDate", "ff"}})), ConversionError);
    EXPECT_THROW(Wire(BuildAA4F1, Values({{"edtMonthDate", "256"}})), ConversionError);  // never its low byte
    EXPECT_EQ(Shown(AA4F1Values, 1, "FF").Text("edtMonthDate"), "FF");
    EXPECT_EQ(Shown(AA4F1Values, 1, "00").Text("edtMonthDate"), "0");
}

TEST_F(EditorValues, A4HDepthsAndThresholdsAreOneByteEach) {
    const TControlValues depths = Values({{"edt1", "0"}, {"edt2", "12"}, {"edt3", "96"}});
    // The values go in the order of the edits, in plain binary: 12 is 0C and 96 is 60.
    EXPECT_EQ(Wire(BuildAA4F2, depths), "00 0C 60");
    EXPECT_EQ(Shown(AA4F2Values, 2, "00 0C 60"), depths);
    // 255 is the largest value a byte holds and must come back unchanged.
    const TControlValues limits = Values({{"edt1", "90"}, {"edt2", "100"}, {"edt3", "255"}});
    EXPECT_EQ(Wire(BuildAA4F3, limits), "5A 64 FF");
    EXPECT_EQ(Shown(AA4F3Values, 3, "5A 64 FF"), limits);
}

TEST_F(EditorValues, AnswerLoadsAreBoundedByTheReceivedData) {
    // Two bytes of a six-byte F1: the rest stays as the class clears it, nothing is read beyond.
    TBasciFrameStream f = Answer(1, "0A 14 2C 21 05 0F");
    // This has to follow Answer, which has just set the length to 6. Shown would not do here,
    // since it calls Answer itself and would overwrite the 2.
    Globals().CurDataLen = 2;
    const TControlValues shown = A4F1Values(*LoadAnswer<TAFN4_F1_Class>(f));
    EXPECT_EQ(shown.Text("RTSEdit"), "10");
    // The two bytes cover RTSEdit and SendDelayEdit; the timeout word starts at the third, so it
    // shows the cleared 0 and not 300.
    EXPECT_EQ(shown.Text("TimeOutEdit"), "0");
    // A length beyond the frame is bounded by the frame.
    Globals().CurDataLen = 1000;
    // 15 is the sixth and last byte, so the load took all the frame holds despite the length of
    // 1000.
    EXPECT_EQ(A4F1Values(*LoadAnswer<TAFN4_F1_Class>(f)).Text("HeartCycleEdit"), "15");
}
