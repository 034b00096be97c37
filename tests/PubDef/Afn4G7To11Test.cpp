// AFN 04H F49, F57-F88 and F240: what the golden corpus does not show — the accessors the
// editors fill records with, defaults, Pn kinds and lengths, and the F84 table's own rules.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PubDef/AFN04/PubA4FrmG10.h"
#include "PubDef/AFN04/PubA4FrmG11.h"
#include "PubDef/AFN04/PubA4FrmG2.h"
#include "PubDef/AFN04/PubA4FrmG8.h"
#include "PubDef/AFN04/PubA4FrmG9.h"
#include "PubDef/AFN04/TAFN4_F240_Class.h"
#include "PubDef/AFN0A/TClassManager0A.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Globals.h"
#include "Afn4TestSupport.h"

using ::testing::ElementsAre;

namespace {

using namespace afn4test;

class Afn4G7To11 : public Afn4Fixture {};

TEST_F(Afn4G7To11, PnKindsAndLengthsOfTheRegisteredClasses) {
    TClassManager0A registry;
    struct Row {
        // The number FindClass looks up, which need not be an Fn the terminal knows: the class
        // found under 36 is checked like the others.
        int Key;
        int PnKind;
        int Length;
    };
    // Groups answer the length of one point's record; F65/F66 the record's room.
    const Row rows[] = {{49, 4, 1},  {57, 0, 3},    {60, 0, 80},   {62, 0, 3},  {250, 0, 4}, {36, 0, 4}, {64, 0, 4},
                        {251, 2, 1}, {65, 2, 1033}, {66, 2, 1033}, {67, 2, 1},  {70, 2, 1},  {71, 2, 1}, {73, 0, 48},
                        {74, 0, 10}, {75, 0, 16},   {85, 0, 6},    {88, 0, 15}, {240, 0, 4}};
    for (const Row& r : rows) {
        auto unit = registry.FindClass(r.Key)->Create();
        EXPECT_EQ(unit->GetPnKind(), r.PnKind) << r.Key;
        EXPECT_EQ(unit->GetDataLength(), r.Length) << r.Key;
    }
    // F63's length follows its count.
    auto f63 = registry.FindClass(63)->Create();
    EXPECT_EQ(f63->GetDataLength(), 1);
    // The length is 1 + 18 × count. With count 0 it stays 1 although 37 bytes arrived; with count
    // 2 it is 37.
    f63->LoadFromFrame(Frame(63, Bytes(1 + 2 * 18, 0x00)), 37);
    EXPECT_EQ(f63->GetDataLength(), 1);
    Bytes two(1 + 2 * 18, 0x00);
    two[0] = 2;
    f63->LoadFromFrame(Frame(63, two), two.size());
    EXPECT_EQ(f63->GetDataLength(), 37);
    EXPECT_EQ(Write(*f63), two);
}

TEST_F(Afn4G7To11, F57HourFlagsAddressOneBitEach) {
    auto f57 = TAFN4_ItemBasic_Class::Create<TAFN4_F57_Class>();
    // Hours 0 and 23 land in bit 0 of byte 0 and bit 7 of byte 2. Hour 9 is set and then cleared,
    // so byte 1 must come out as 0. Reading an hour outside 0-23 gives false, without an
    // exception.
    f57->SetHourFlag(0, true);
    f57->SetHourFlag(9, true);
    f57->SetHourFlag(23, true);
    f57->SetHourFlag(24, true);  // no such hour
    f57->SetHourFlag(9, false);
    EXPECT_EQ(Write(*f57), (Bytes{0x01, 0x00, 0x80}));
    EXPECT_TRUE(f57->GetHourFlag(23));
    EXPECT_FALSE(f57->GetHourFlag(24));
    EXPECT_FALSE(f57->GetHourFlag(-1));
}

TEST_F(Afn4G7To11, TaskPeriodAccessorsKeepTheOtherBits) {
    TAFN4_F65Item_Class f65;
    // The unit sits in the top two bits and the value in the low six. From 7FH (01 111111), unit 2
    // gives BFH (10 111111), and value 5 then gives 85H (10 000101).
    f65.Rec.SetUint("Period", 0x7F);
    f65.SetPeriodUnit(2);
    EXPECT_EQ(f65.Rec.Uint("Period"), 0xBFu);
    f65.SetPeriod(5);
    EXPECT_EQ(f65.Rec.Uint("Period"), 0x85u);
    EXPECT_EQ(f65.GetPeriodUnit(), 2);
    EXPECT_EQ(f65.GetPeriod(), 5);

    // Identifiers are written back as many as the count says.
    TAFN4_F66Item_Class f66;
    f66.Rec.SetUint("Count", 1);
    f66.Rec.SetUint("DT1", 0x01, 0);
    TMemoryStream out;
    f66.WriteToStream(out, 0);
    // Nine bytes come first, the count being the last of them, then four bytes per identifier. DT1
    // of the first identifier is therefore byte 11.
    EXPECT_EQ(out.Bytes(), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0}));
}

TEST_F(Afn4G7To11, F73GroupAccessorsAndClear) {
    auto f73 = TAFN4_ItemBasic_Class::Create<TAFN4_F73_Class>();
    // Clear leaves every capacity at 0 in A.2 (00 80).
    const Bytes cleared = Write(*f73);
    // A group is three bytes, the mode followed by the two capacity bytes. The 80H is the
    // multiplier 1, so a zero capacity is not all zero bytes.
    for (int g = 0; g < 16; ++g) {
        EXPECT_EQ(cleared[3 * g], 0x00);
        EXPECT_EQ(cleared[3 * g + 1], 0x00);
        EXPECT_EQ(cleared[3 * g + 2], 0x80);
        EXPECT_EQ(f73->GetCapacity(g), 0.0);
    }

    f73->SetPhaseU(3, true);
    f73->SetPhaseW(3, true);
    f73->SetCompensationMode(3, 2);
    // Phases U, V and W are bits 0 to 2 and the mode is the top two bits: U and W give 05H, and
    // mode 2 adds 80H.
    EXPECT_EQ(f73->Rec.Uint("Mode", 3), 0x85u);
    f73->SetCompensationMode(3, 7);  // not a mode: stored as 0, the phases kept
    EXPECT_EQ(f73->Rec.Uint("Mode", 3), 0x05u);
    f73->SetPhaseU(3, false);
    EXPECT_FALSE(f73->GetPhaseU(3));
    EXPECT_TRUE(f73->GetPhaseW(3));
    EXPECT_FALSE(f73->GetPhaseV(3));

    f73->SetCapacity(5, 12.5);
    // Group 5 keeps its capacity in bytes 16 and 17 (3 × 5 + 1). 12.5 is stored as 125 × 0.1:
    // digits 25 and 1, with the multiplier bits 101 making the high byte A1H.
    EXPECT_EQ(Write(*f73)[16], 0x25);
    EXPECT_EQ(Write(*f73)[17], 0xA1);
    // EE EE marks a capacity without data. The getter then returns no value, which callers must
    // tell apart from a capacity of 0.
    const uint8_t none[2] = {0xEE, 0xEE};
    f73->Rec.SetBytes("Capacity", none, 2, 5);
    EXPECT_FALSE(f73->GetCapacity(5).has_value());
}

TEST_F(Afn4G7To11, DefaultsOfTheAddressUnitsAndUnitsThatKeepTheirRecord) {
    auto f85 = TAFN4_ItemBasic_Class::Create<TAFN4_F85_Class>();
    EXPECT_EQ(Write(*f85), (Bytes{0x00, 0x00, 0x01, 0x91, 0x02, 0x00}));
    f85->LoadFromFrame(Frame(85, {0x34, 0x12, 0x00, 0x00, 0x09, 0x00}), 6);
    // The last four bytes go back to the default address, region code 9101 low byte first and
    // terminal address 2.
    f85->Clear();  // the manufacturer code stays
    EXPECT_EQ(Write(*f85), (Bytes{0x34, 0x12, 0x01, 0x91, 0x02, 0x00}));

    auto f240 = TAFN4_ItemBasic_Class::Create<TAFN4_F240_Class>();
    EXPECT_EQ(Write(*f240), (Bytes{0x01, 0x91, 0x02, 0x00}));

    // F63G, F63FK and F88 leave their record alone when cleared.
    auto f63g = TAFN4_ItemBasic_Class::Create<TAFN4_F63G_Class>();
    f63g->LoadFromFrame(Frame(63, {0x01, 0x43, 0x39, 0x30}), 4);
    f63g->Clear();
    EXPECT_EQ(Write(*f63g), (Bytes{0x01, 0x43, 0x39, 0x30}));
    auto f63fk = TAFN4_ItemBasic_Class::Create<TAFN4_F63FK_Class>();
    f63fk->LoadFromFrame(Frame(36, {0x01, 0x02, 0x03, 0x04}), 4);
    f63fk->Clear();
    EXPECT_EQ(Write(*f63fk), (Bytes{0x01, 0x02, 0x03, 0x04}));
    auto f88 = TAFN4_ItemBasic_Class::Create<TAFN4_F88_Class>();
    EXPECT_EQ(Write(*f88), Bytes(15, 0x00));
}

TEST_F(Afn4G7To11, F84RecordAccessors) {
    TAFN4_F84Item_Class rec;
    rec.SetNo(7);
    rec.SetBaudCode(6);
    rec.SetPort(2);
    // Port and baud code share one byte, the port in the low bits and the baud code in the top
    // three. 2 and then 1 give port 3, and with baud code 6 the byte is C3H.
    rec.SetPort(1);  // ORed in: port 3
    rec.SetProtocol(30);
    // The decimal number is stored as BCD, low byte first: 56 34 12. GetAddress returns those
    // digits packed, so 123456 set here reads back as 0x123456. The password is plain binary and
    // reads back unchanged.
    rec.SetAddress(123456);
    rec.SetPassword(0x010203);
    TMemoryStream out;
    rec.WriteToStream(out);
    EXPECT_EQ(out.Bytes(), (Bytes{7, 0xC3, 30, 0x56, 0x34, 0x12, 0, 0, 0, 0x03, 0x02, 0x01, 0, 0, 0}));
    EXPECT_EQ(rec.GetKey(), 7);
    EXPECT_EQ(rec.GetPort(), 3);
    EXPECT_EQ(rec.GetBaudCode(), 6);
    EXPECT_EQ(rec.GetAddress(), 0x123456);
    EXPECT_EQ(rec.GetPassword(), 0x010203);

    TAFN4_F11Item_Class other;
    // Assign accepts only its own kind of record; an item of another class is refused with an
    // exception.
    EXPECT_THROW(rec.Assign(other), EAssertionFailed);
}

TEST_F(Afn4G7To11, F84KeepsOneCountByteAppendsAndTakesAnyPn) {
    const Bytes one = {1, 5, 0x61, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    auto f84 = TAFN4_ItemBasic_Class::Create<TAFN4_F84_Class>();
    // With an F10 query pending, F33 writes a two-byte count and resets the global. F84 must do
    // neither, on loading or on writing, so the value is checked after both.
    Globals().CurArgQueryFn = 10;
    f84->LoadFromFrame(Frame(84, one, 3), one.size());
    f84->LoadFromFrame(Frame(84, one), one.size());  // the same number again: appended
    EXPECT_EQ(f84->Items.size(), 2u);
    EXPECT_EQ(Globals().CurArgQueryFn, 10);

    TMemoryStream out;
    f84->WriteToStream(out, 0);
    const Bytes written = out.Bytes();
    // One count byte and two records of 15 bytes, both under number 5. The first came with Pn 3
    // and the second without one, yet both are in the same list.
    ASSERT_EQ(written.size(), 1u + 2 * 15);
    EXPECT_EQ(written[0], 2);
    EXPECT_EQ(Globals().CurArgQueryFn, 10);
}

}  // namespace
