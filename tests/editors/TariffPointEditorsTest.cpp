// The tariff, measuring-point and meter-reading run editors (F17-F29, F33, F215 G, F220, F221,
// F801) as forms, offscreen: opened by their commands, run by a dialog script, their frames
// taken by a recording host, their answers published as the dispatch hands them over.
#include <QLabel>
#include <QTreeWidget>

#include "editors/A4F33Set.h"
#include "editors/A4PointSets.h"
#include "editors/A4TariffSets.h"
#include "fakes/RecordingEditorHost.h"

namespace {

// Joins a control's name stem and its number without padding: N("CB", 7) is "CB7", N("CB", 47) is
// "CB47".
std::string N(const char* prefix, int n) { return prefix + std::to_string(n); }

// Adds nothing to its base; the tests that open forms use it, while those that work on values
// alone are plain TESTs.
class TariffPointForms : public RecordingEditorTest {};

// The last eleven bytes of an F18 unit in which only the first byte is set. The unit has twelve:
// 48 periods of two bits are 96 bits.
const std::string k11Zeros = "00 00 00 00 00 00 00 00 00 00 00";

}  // namespace

// ---- data units from values --------------------------------------------------------------

TEST(TariffPointValues, PeriodStatesCoefficientsAndWiringEncodeAsTheTerminalReadsThem) {
    TControlValues v18;
    for (int n = 0; n < 48; ++n) v18.SetIndex(N("CB", n), 0);
    // Index 2 in the first period lands in the low two bits of the first byte, so the unit starts
    // with 02 and the other 47 periods stay zero.
    v18.SetIndex("CB0", 2);
    auto f18 = NewUnit<TAFN4_F18_Class>();
    BuildA4F18(v18, *f18);
    EXPECT_EQ(UnitHex(*f18), "02 " + k11Zeros);

    // 5 % down is A.4 with the direction bit: 85H.
    auto f19 = NewUnit<TAFN4_F19_Class>();
    BuildA4F19(TControlValues().Set("RatioEdit", "5").SetIndex("ComboBox1", 1), *f19);
    EXPECT_EQ(UnitHex(*f19), "85");
    // Decoding has to give back the same controls and the same texts: the digits 05 come back as
    // "5", and the direction bit as index 1.
    EXPECT_EQ(A4F19Values(*f19), TControlValues().Set("RatioEdit", "5").SetIndex("ComboBox1", 1));

    // The wiring byte of each item, and back: 7 (phase A) selects item 3.
    const struct {
        // The index in PowerStyleComboBox, counted from 0.
        int item;
        // For items 2 to 5 the low two bits are 3 and the next two count up from 0: 03H, 07H, 0BH,
        // 0FH. 0BH is binary 1011, which the F25 form below sends for B相.
        uint8_t wiring;
    } wirings[] = {{0, 0x01}, {1, 0x02}, {2, 0x03}, {3, 0x07}, {4, 0x0B}, {5, 0x0F}};
    for (const auto& w : wirings) {
        SCOPED_TRACE(w.item);
        auto f25 = NewUnit<TAFN4_F25Item_Class>();
        BuildA4F25(TControlValues()
                       .Set("VolRatioEdit", "1")
                       .Set("CurRatioEdit", "2")
                       .Set("FixVolEdit", "220")
                       .Set("MaxCurEdit", "1.5")
                       .Set("DBEdit1", "3")
                       .SetIndex("PowerStyleComboBox", w.item),
                   *f25);
        // The byte is read from the record by its name, so this check does not depend on how the
        // other fields are encoded.
        EXPECT_EQ(f25->Rec.Uint("Connection"), w.wiring);
        EXPECT_EQ(A4F25Values(*f25).Index("PowerStyleComboBox"), w.item);
    }
    // A new unit that was not built from values. No item of the table above has the byte 0, and -1
    // is a combo box's index for no selection.
    auto none = NewUnit<TAFN4_F25Item_Class>();
    EXPECT_EQ(A4F25Values(*none).Index("PowerStyleComboBox"), -1);  // wiring 0 selects nothing
}

// The remembered text is 48 indexes parted by bars. A bar after the last is written by FormatA4F21
// but not required by ParseA4F21.
TEST(TariffPointValues, TheRememberedTariffPeriodsNeedFortyEightIndexes) {
    std::string ok;
    for (int n = 0; n < 48; ++n) ok += n == 0 ? "1|" : "0|";
    const std::vector<int> parsed = ParseA4F21(ok);
    // Ends the test on a wrong size, since the next line reads the first element.
    ASSERT_EQ(parsed.size(), 48u);
    EXPECT_EQ(parsed[0], 1);
    EXPECT_EQ(FormatA4F21(parsed), ok);
    std::string plain = "0";  // the default: 48 zeros without a closing bar
    for (int n = 1; n < 48; ++n) plain += "|0";
    EXPECT_EQ(ParseA4F21(plain).size(), 48u);
    // Damaged text gives an empty vector and no exception. Tried are three entries, 49 entries, a
    // letter, the index 48, which is one past the highest of 0 to 47, and no text.
    for (const std::string& damaged : {std::string("1|2|3|"), ok + "0|", std::string(ok).replace(0, 1, "x"),
                                       std::string(ok).replace(0, 1, "48"), std::string()})
        EXPECT_TRUE(ParseA4F21(damaged).empty()) << damaged;
}

// The hour may have one digit but the minutes need two: "5:30" is taken and "12:3" is not. The
// colon is required too, so "1230" is refused.
TEST(TariffPointValues, PeriodTimesTakeHoursAndMinutesOfTheDay) {
    EXPECT_EQ(PeriodTime("5:30"), (TDataFormat19Rec{5, 30}));
    // The last minute of the day; hour 24 and minute 60 are the first values refused.
    EXPECT_EQ(PeriodTime("23:59"), (TDataFormat19Rec{23, 59}));
    for (const char* bad : {"24:00", "12:60", "1230", "12:3", ":30", ""})
        EXPECT_THROW(PeriodTime(bad), ConversionError) << bad;
}

// ---- F21 -----------------------------------------------------------------------------------

TEST_F(TariffPointForms, F21RemembersItsPeriodsAndSendsOnEveryCommitWhileOpen) {
    std::vector<int> first;
    bool openAfterCommits = false;
    script.Then("TA4F21SetForm", [&](QDialog& d) {
        const TControlValues v = ReadControls(d);
        // Read before anything is changed, so these are the indexes the form opens with when
        // nothing is remembered.
        for (int n = 0; n < 48; ++n) first.push_back(v.Index(N("FLParaCheckBox", n)));
        SetControl(d, "FLParaCheckBox0", 1);
        Press(d, "CommitButton");
        // Pressed a second time with nothing changed, since each commit has to send and leave the
        // form open.
        Press(d, "CommitButton");
        openAfterCommits = d.isVisible();
        Press(d, "CloseButton");
    });
    Run("AFN4FN021");
    EXPECT_EQ(first, std::vector<int>(48, 0));
    EXPECT_TRUE(openAfterCommits);
    // The expected unit is 49 bytes: one for each of the 48 periods, the first set to 1, and a
    // closing 04.
    std::string unit = "01";
    for (int n = 1; n < 48; ++n) unit += " 00";
    unit += " 04";
    const TSent frame{0x04, 21, 0, unit};
    EXPECT_EQ(sent, (std::vector<TSent>{frame, frame}));
    // The first four characters are the first two entries: the changed index and an untouched one.
    EXPECT_EQ(ReadRemembered("FormParam", "A4F21", "").substr(0, 4), "1|0|");
    // The global pointer reads null once the form is closed, so the next command starts a new form
    // and has to take its values from what was remembered.
    EXPECT_TRUE(A4F21SetForm.isNull());

    // Starts at -1, an index the check below refuses, so a step that did not run cannot pass.
    int reopened = -1;
    script.Then("TA4F21SetForm", [&](QDialog& d) {
        reopened = ReadControls(d).Index("FLParaCheckBox0");
        Press(d, "CloseButton");
    });
    Run("AFN4FN021");
    EXPECT_EQ(reopened, 1);
    // Checked before the next part, which provokes a prompt: remembered text in good order is
    // taken silently.
    EXPECT_TRUE(prompt.calls.empty());

    // Three entries where 48 are needed. ParseA4F21 gives nothing for such text, and the form is
    // expected to open with zeros and one prompt.
    WriteRemembered("FormParam", "A4F21", "1|2|3|");
    std::vector<int> damaged;
    script.Then("TA4F21SetForm", [&](QDialog& d) {
        const TControlValues v = ReadControls(d);
        for (int n = 0; n < 48; ++n) damaged.push_back(v.Index(N("FLParaCheckBox", n)));
        Press(d, "CloseButton");
    });
    Run("AFN4FN021");
    EXPECT_EQ(damaged, std::vector<int>(48, 0));
    EXPECT_EQ(Texts(), std::vector<std::string>{"参数不正确,请联系开发人员！"});
}

TEST_F(TariffPointForms, SameValueShortcutsSetEveryPeriodOrHour) {
    TA4F18SetForm f18;
    SetControl(f18, "cbb1", 2);  // not yet ticked: nothing follows
    // The last of the 48 boxes stands for the rest: the choice of 2 must not have reached it.
    EXPECT_EQ(ReadControls(f18).Index("CB47"), 0);
    SetControl(f18, "chk1", true);
    // A new choice made after the tick. A Qt combo box reports an index change only when the index
    // differs, so the test goes from 2 to 1 and does not set 2 again.
    SetControl(f18, "cbb1", 1);
    TA4F21SetForm f21;
    SetControl(f21, "CheckBox1", true);
    // 47 is the highest index a period may have.
    SetControl(f21, "ComboBox1", 47);
    const TControlValues v18 = ReadControls(f18), v21 = ReadControls(f21);
    for (int n = 0; n < 48; ++n) {
        EXPECT_EQ(v18.Index(N("CB", n)), 1) << n;
        EXPECT_EQ(v21.Index(N("FLParaCheckBox", n)), 47) << n;
    }
    TA4F23SetForm f23;
    // One tick stands for 24 hours, one bit each, which makes three bytes of FF.
    SetControl(f23, "cbSelectAll", true);
    auto f23unit = NewUnit<TAFN4_F23_Class>();
    BuildA4F23(ReadControls(f23), *f23unit);
    EXPECT_EQ(UnitHex(*f23unit), "FF FF FF");
    // Clearing the tick clears the hours as well. The boxes are numbered from 1, so 24 is the
    // last.
    SetControl(f23, "cbSelectAll", false);
    EXPECT_FALSE(ReadControls(f23).Checked("AlmParaCheckBox24"));
}

// ---- F22, F801: answers that add rows -------------------------------------------------------

TEST_F(TariffPointForms, F22RefusesA256thRateAndListsEachAnswerAfterTheLast) {
    TA4F22SetForm form;
    // One click more than the table takes: 255 rows stay, and the count label agrees with them.
    for (int i = 0; i < 256; ++i) form.btnAddClick();
    EXPECT_EQ(ReadControls(form).Rows("tlFeiLv").size(), 255u);
    EXPECT_EQ(form.findChild<QLabel*>("lblCount")->text(), "255");

    // The address of the global pointer, taken before Open(), so that *var below gives the form
    // the command opened and not the local one above.
    auto* var = &A4F22SetForm;
    const TEditorEntry* e = FindEditorByMenuItem("AFN4FN022");
    auto open = e->Open();
    // 12 元 and 345 厘 (A.3, the unit flag in bit 6 of the last byte).
    const std::vector<uint8_t> answer{0x02, 0x12, 0x00, 0x00, 0x40, 0x45, 0x03, 0x00, 0x00};
    // The leading 02 counts the rates, and four bytes follow for each, low digits first: 45 03 00
    // 00 is 345. The same answer comes twice to show that its rows are added and do not replace
    // the earlier ones.
    Reply(22, answer);
    Reply(22, answer);
    const TControlValues::TRows rows = ReadControls(**var).Rows("tlFeiLv");
    const TControlValues::TRows twice = {{{"Value", "12"}, {"Unit", "元"}},
                                         {{"Value", "345"}, {"Unit", "厘"}},
                                         {{"Value", "12"}, {"Unit", "元"}},
                                         {{"Value", "345"}, {"Unit", "厘"}}};
    EXPECT_EQ(rows, twice);
    EXPECT_EQ((*var)->findChild<QLabel*>("lblCount")->text(), "4");
}

TEST_F(TariffPointForms, F801AnswersAddTheirPeriodsAndSetTheDays) {
    const TEditorEntry* e = FindEditorByMenuItem("AFN4FN801");
    auto form = e->Open();
    // Days 1 and 31, one period 08:30-17:05.
    const std::vector<uint8_t> answer{0x01, 0x00, 0x00, 0x40, 0x01, 0x30, 0x08, 0x05, 0x17};
    // The first four bytes are days, low byte first: bit 0 is day 1 and bit 30, the 40H of the
    // last byte, is day 31. Then come the count 01 and the period, minutes before hours: 30 08 is
    // 08:30 and 05 17 is 17:05.
    Reply(801, answer);
    Reply(801, answer);
    const TControlValues v = ReadControls(*form);
    // Two answers with one period each give two rows, while the days are set anew and stay the
    // same.
    EXPECT_EQ(v.Rows("tlShiDuan").size(), 2u);
    EXPECT_EQ(v.Rows("tlShiDuan")[1], (TControlValues::TRow{{"Start", "08:30"}, {"End", "17:05"}}));
    // cb0 is day 1 and cb30 day 31, so the box number is one less than the day.
    EXPECT_TRUE(v.Checked("cb0") && v.Checked("cb30") && !v.Checked("cb1"));
    EXPECT_EQ(form->findChild<QLabel*>("lblCount")->text(), "2");
}

// ---- F25, F26, F29: commits and checks -------------------------------------------------------

TEST_F(TariffPointForms, PointEditorsRefuseBadFieldsAndSendNothing) {
    const struct {
        const char* item;
        const char* form;
        // What this case changes after the valid defaults, including its bad field where it has
        // one. The F25 case names no wiring, which is itself what is refused.
        std::vector<std::pair<QString, QVariant>> fills;
        const char* message;
    } cases[] = {
        {"AFN4FN025", "TA4F25SetForm", {{"VolRatioEdit", "1"}, {"CurRatioEdit", "1"}}, "请选择电源接线方式"},
        {"AFN4FN026", "TA4F26SetForm", {{"T1", "256"}}, "数据不能超过0~255"},
        {"AFN4FN026", "TA4F26SetForm", {{"X1", "abc"}}, "输入数据不对！"},
        {"AFN4FN028", "TA4F28SetForm", {{"CurRatioEdit", "800"}}, "数据不能超过-799.9~799.9"},
        {"AFN4FN029", "TA4F29SetForm", {{"edtPn", "65"}}, "信息点标识范围为1~64"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item + std::string(" ") + c.message);
        prompt.calls.clear();
        // Every other field holds a valid number.
        script.Then(c.form, [&](QDialog& d) {
            // Only empty edits get the "0"; values the form opened with stay.
            for (QLineEdit* edit : d.findChildren<QLineEdit*>())
                if (edit->text().isEmpty()) edit->setText("0");
            // T1 to T9 and X1 to X9 belong to F26. On the other forms findChild gives null for a
            // name they lack, and the edit is passed over.
            for (int n = 1; n <= 9; ++n)
                for (const char* p : {"T", "X"})
                    if (auto* e = d.findChild<QLineEdit*>(QString::fromStdString(N(p, n)))) e->setText("1");
            // Has to come after the defaults, or the 256 of T1 would be overwritten by the "1"
            // above.
            for (const auto& [name, value] : c.fills) SetControl(d, name, value);
            Press(d, c.form == std::string("TA4F29SetForm") ? "btnSet" : "CommitButton");
        });
        Run(c.item);
        EXPECT_EQ(Texts(), std::vector<std::string>{c.message});
        // Not cleared between the cases, as none of them may add a frame.
        EXPECT_TRUE(sent.empty());
    }
}

// ControlEdit gives the point, 3, in the frame. In the unit 64 00 is 100 and 05 00 is 5, binary
// with the low byte first; 00 22 is 220.0 and 15 is 1.5, decimal digits with one place after the
// point; the last byte is the wiring, 0B for B相.
TEST_F(TariffPointForms, F25SendsTheWiringOfItsChoiceToThePoint) {
    script.Then("TA4F25SetForm",
                {{"ControlEdit", "3"},
                 {"VolRatioEdit", "100"},
                 {"CurRatioEdit", "5"},
                 {"FixVolEdit", "220"},
                 {"MaxCurEdit", "1.5"},
                 {"DBEdit1", "0"},
                 {"PowerStyleComboBox", QStringLiteral("B相")}},
                "CommitButton");
    Run("AFN4FN025");
    EXPECT_EQ(sent, (std::vector<TSent>{{0x04, 25, 3, "64 00 05 00 00 22 15 00 00 00 0B"}}));
}

// F19 and F20 share one A.4 byte between the ratio edit and the direction combo.
TEST_F(TariffPointForms, CoefficientFormsSendTheRatioWithItsDirection) {
    const struct {
        const char* item;
        const char* form;
        uint16_t fn;
        // The text as typed; the blank before 79 must not make it a bad number.
        const char* ratio;
        // Index 1 sets the top bit, so 05 becomes 85; index 0 leaves it clear and 79 goes as it
        // is. With that bit taken the tens digit has three bits left, which makes 79 the largest
        // ratio.
        int direction;
        const char* wire;
    } cases[] = {{"AFN4FN019", "TA4F19SetForm", 19, "5", 1, "85"}, {"AFN4FN020", "TA4F20SetForm", 20, " 79", 0, "79"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        sent.clear();
        script.Then(c.form, {{"RatioEdit", c.ratio}, {"ComboBox1", c.direction}}, "CommitButton");
        Run(c.item);
        EXPECT_EQ(sent, (std::vector<TSent>{{0x04, c.fn, 0, c.wire}}));
    }
}

// Each limit in its own format (A.7, A.25 signed, A.23, A.5), durations and coefficients after
// the fourth limit on, and the answer shown back in the same edits.
TEST_F(TariffPointForms, F26WritesEachLimitInItsFormatAndShowsTheAnswerBack) {
    // The fields that are not zero. 235.4 goes as 54 23, -1.25 as 50 12 80 and 12.3456 as 56 34
    // 12: decimal digits, low byte first, with 80H in the last byte of a signed value for the
    // minus.
    const std::vector<std::pair<QString, QVariant>> fills = {
        {"VolUpEdit", "235.4"},     {"VolDownEdit", "198"},        {"VolLimitEdit", "150"},
        {"VolUpUpEdit", "260"},     {"PhaseCurUpUpEdit", "-1.25"}, {"PowerUpUpEdit", "12.3456"},
        {"VolUnbalanceEdit", "30"}, {"TimeLimitEdit", "15"},       {"X1", "-1.5"},
    };
    const std::string wire =
        "54 23 80 19 00 15 00 26 01 15 80 00 00 02 00 00 50 12 80 03 00 00 00 00 00 04 00 00 00 00 00 05 00 00 "
        "56 34 12 06 00 00 00 00 00 07 00 00 00 03 08 00 00 00 00 09 00 00 0F";
    script.Then("TA4F26SetForm", [&](QDialog& d) {
        for (QLineEdit* edit : d.findChildren<QLineEdit*>())
            if (edit->text().isEmpty()) edit->setText("0");
        SetControl(d, "ControlEdit", "2");
        // Each duration is its own number, so one written in the wrong place shows in the frame:
        // 01 follows the fourth limit and 09 stands near the end. The coefficients are zero until
        // X1 gets its -1.5 from the fills.
        for (int n = 1; n <= 9; ++n) {
            SetControl(d, QString::fromStdString(N("T", n)), QString::number(n));
            SetControl(d, QString::fromStdString(N("X", n)), "0");
        }
        // Comes last, or the loop above would put X1 back to "0".
        for (const auto& [name, value] : fills) SetControl(d, name, value);
        Press(d, "CommitButton");
    });
    Run("AFN4FN026");
    EXPECT_EQ(sent, (std::vector<TSent>{{0x04, 26, 2, wire}}));

    auto form = FindEditorByMenuItem("AFN4FN026")->Open();
    // The bytes expected of the commit serve as the answer for the same point, 2, so encoding and
    // decoding are held to one wire form.
    Reply(26, wire, 2);
    const TControlValues v = ReadControls(*form);
    // The texts must come back as they were typed: "198" may not turn into "198.0".
    for (const auto& [name, value] : fills)
        EXPECT_EQ(v.Text(name.toStdString()), value.toString().toStdString()) << name.toStdString();
    EXPECT_EQ(v.Text("T9"), "9");
    EXPECT_EQ(v.Text("X2"), "0");
    EXPECT_EQ(v.Text("PhaseCurUpEdit"), "0");
}

TEST_F(TariffPointForms, F29ShowsTheAnsweredPointAndSendsToThePointItHolds) {
    const TEditorEntry* e = FindEditorByMenuItem("AFN4FN029");
    {
        // The block ends this form before the command below opens another.
        auto form = e->Open();
        // The answer is for point 5 and holds twelve bytes, the characters 123 and nine zeros; the
        // zeros must not show in the edit.
        Reply(29, {'1', '2', '3', 0, 0, 0, 0, 0, 0, 0, 0, 0}, 5);
        const TControlValues v = ReadControls(*form);
        EXPECT_EQ(v.Text("edtPn"), "5");
        EXPECT_EQ(v.Text("edtDisNum"), "123");
    }
    script.Then("TA4F29SetForm", {{"edtPn", "7"}, {"edtDisNum", "AB"}}, "btnSet");
    Run("AFN4FN029");
    // A is 41H and B is 42H, filled up with zeros to twelve bytes. The point is the 7 typed into
    // edtPn.
    EXPECT_EQ(sent, (std::vector<TSent>{{0x04, 29, 7, "41 42 00 00 00 00 00 00 00 00 00 00"}}));
}

// ---- F220 ----------------------------------------------------------------------------------

TEST_F(TariffPointForms, F220EditsAStateThroughItsDetailsAndSavesItBack) {
    const TEditorEntry* e = FindEditorByMenuItem("AFN4FN220");
    auto owned = e->Open();
    // The cast gives access to the form's own handlers, which the test calls directly.
    auto& form = static_cast<TA4F220SetForm&>(*owned);
    const TControlValues preset = ReadControls(form);
    // The sizes are asserted because the checks below index up to the last row of both tables.
    ASSERT_EQ(preset.Rows("CTDATAID_MSTATES").size(), 31u);
    ASSERT_EQ(preset.Rows("CTDATAID_SSTATES").size(), 59u);
    EXPECT_EQ(preset.Rows("CTDATAID_MSTATES")[29].at("MName"), "A相正向有功电能示值");
    EXPECT_EQ(preset.Rows("CTDATAID_MSTATES")[30].at("MName"), "A相反向有功电能示值");
    EXPECT_EQ(preset.Rows("CTDATAID_SSTATES")[58].at("NName"), "无效");
    EXPECT_EQ(preset.Rows("CTDATAID_SSTATES")[0].at("NValue"), "00");

    auto* main = form.findChild<QTreeWidget*>("CTDATAID_MSTATES");
    // Column 2 holds the state as eight hex digits. In the last one, 3, the lowest bit is the
    // valid flag and the bits above it count the failures: 3 is valid with one failure.
    main->topLevelItem(1)->setText(2, "00000003");
    // The row is counted from 0, the label from 1, so row 1 shows as "2".
    form.EditMainRow(1);
    TControlValues v = ReadControls(form);
    EXPECT_EQ(form.findChild<QLabel*>("LBN1")->text(), "2");
    EXPECT_EQ(v.Text("EdtFatherIsVaild"), "01");
    EXPECT_EQ(v.Text("EdtFatherFailNum"), "01");
    EXPECT_EQ(v.Text("EdtChild1Vaild"), "00");

    // Sub-item 1 valid with two failures: the high nibble of the last byte, 5.
    SetControl(form, "EdtChild1Vaild", "1");
    SetControl(form, "EdtChild1FailNum", "2");
    // Writes the details back into the row being edited: 2 failures × 2 + 1 for valid is 5, put
    // before the father's 3, which stays.
    form.BtnC1Click();
    EXPECT_EQ(main->topLevelItem(1)->text(2), "00000053");
    EXPECT_EQ(Texts(), std::vector<std::string>{"OK"});

    auto unit = NewUnit<TAFN4_F220_Class>();
    BuildA4F220(ReadControls(form), *unit);
    // The eight digits are four bytes in the order they are sent, 00 00 00 53. Read low byte
    // first, the 53 becomes the top byte of the number.
    EXPECT_EQ(unit->Rec.Uint("Main", 1), 0x53000000u);

    // Eight characters, but not all hex digits, so opening the details is refused.
    main->topLevelItem(2)->setText(2, "0000zz00");
    EXPECT_THROW(form.EditMainRow(2), ConversionError);
    // A state with a digit more or less is no state: a ninth digit went out dropped.
    for (const char* typed : {"000000531", "0000005", "0000000053"}) {
        main->topLevelItem(2)->setText(2, QString::fromLatin1(typed));
        EXPECT_THROW(BuildA4F220(ReadControls(form), *unit), ConversionError) << typed;
    }
}

TEST_F(TariffPointForms, F221StartsWithEveryFlagSetAndShowsTheAnsweredFlags) {
    const TEditorEntry* e = FindEditorByMenuItem("AFN4FN221");
    auto form = e->Open();
    TControlValues v = ReadControls(*form);
    for (int n = 1; n <= 4; ++n) EXPECT_TRUE(v.Checked(N("RbT", n)));
    EXPECT_EQ(v.Text("EdtstoreNo"), "0");
    // 05 is binary 0101: flags 1 and 3 are set, 2 and 4 are not, and for those the RbF button is
    // checked. The numbers are low byte first: 02 01 is 1 × 256 + 2 = 258.
    Reply(221, {0x05, 0x02, 0x01, 0x03, 0x00});
    v = ReadControls(*form);
    EXPECT_TRUE(v.Checked("RbT1") && v.Checked("RbF2") && v.Checked("RbT3") && v.Checked("RbF4"));
    EXPECT_EQ(v.Text("EdtstoreNo"), "258");
    EXPECT_EQ(v.Text("EdtobjNo"), "3");
}

// ---- F33 -----------------------------------------------------------------------------------

TEST_F(TariffPointForms, F33BuildsABlockFromTheItemDialog) {
    int periods = 0;
    QString count;
    QStringList row;
    script.Then("TA4F33SetForm", [&](QDialog& d) {
        // Opens the item dialog and returns when that is closed, so the second step below runs
        // inside this press. Both steps have to be queued before Run.
        Press(d, "btnAdd");
        auto* item = d.findChild<QTreeWidget*>("tlParameter")->topLevelItem(0);
        // A missing row leaves the list empty and fails the comparison below, instead of reading
        // through a null item.
        for (int c = 0; item && c < 7; ++c) row << item->text(c);
        Press(d, "btnSet");
    });
    bool clearedPairs = true;  // the second button of each pair starts checked
    script.Then("TFA4F33SetItemFrom", [&](QDialog& d) {
        const TControlValues start = ReadControls(d);
        for (int n = 0; n < 6; ++n)
            clearedPairs = clearedPairs && start.Checked(N("rbD", n) + "_0") && !start.Checked(N("rbD", n) + "_1");
        // One press more than the list takes: 25 periods stay.
        for (int i = 0; i < 26; ++i) Press(d, "btnAdd");
        periods = d.findChild<QTreeWidget*>("tlShiDuan")->topLevelItemCount();
        count = d.findChild<QLabel*>("lblCount")->text();
        auto* list = d.findChild<QTreeWidget*>("tlShiDuan");
        for (int i = 0; i < 25; ++i) {
            // The current row is set again before each deletion, as the former one is gone. After
            // 25 rounds no period is left, and the block ends with the count 00.
            list->setCurrentItem(list->topLevelItem(0));
            Press(d, "btnDel");
        }
        // The second button of pair 1 sets bit 1 of the control word, which gives 0002H.
        SetControl(d, "rbD1_1", true);
        SetControl(d, "cb0", true);
        SetControl(d, "cb30", true);
        SetControl(d, "edtDay", "5");
        SetControl(d, "medtJiaoShi", "12:30");
        Press(d, "btnOK");
    });
    Run("AFN4FN033");
    EXPECT_TRUE(clearedPairs);
    EXPECT_EQ(periods, 25);
    EXPECT_EQ(count, "25");
    EXPECT_EQ(row, (QStringList{"1", "", "", "00:00", "1", "5日12:30", ""}));
    // Count, port 1, control word 0002H, days 40000001H, 00:00, interval 1, A.18 day 5 12:30,
    // no period.
    EXPECT_EQ(sent, (std::vector<TSent>{{0x04, 33, 0, "01 01 02 00 01 00 00 40 00 00 01 30 12 05 00"}}));
}

TEST_F(TariffPointForms, F33RefusesA32ndBlockAndAnAnswerReplacesTheList) {
    const TEditorEntry* e = FindEditorByMenuItem("AFN4FN033");
    auto owned = e->Open();
    auto& form = static_cast<TA4F33SetForm&>(*owned);
    // One block of 18 bytes: port 2, control word 0, day 1, 08:30, interval 15, clock time day 1
    // 00:00, then one period from 06:00 to 07:00.
    const std::vector<uint8_t> block{0x02, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x30, 0x08,
                                     0x0F, 0x00, 0x00, 0x01, 0x01, 0x00, 0x06, 0x00, 0x07};
    // With braces this is one byte of value 31, the count of blocks, and not 31 elements.
    std::vector<uint8_t> full{31};
    for (int i = 0; i < 31; ++i) full.insert(full.end(), block.begin(), block.end());
    Reply(33, full);
    EXPECT_EQ(form.findChild<QTreeWidget*>("tlParameter")->topLevelItemCount(), 31);
    form.btnAddClick();  // refused before the dialog opens
    EXPECT_TRUE(script.shown.isEmpty());
    // The refused click must not have added a block to the data behind the list either.
    EXPECT_EQ(form.Group().Items.size(), 31u);

    std::vector<uint8_t> two{2};
    for (int i = 0; i < 2; ++i) two.insert(two.end(), block.begin(), block.end());
    two[1 + block.size()] = 3;  // the second block is port 3
    Reply(33, two);
    const TControlValues::TRows rows = ReadControls(form).Rows("tlParameter");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].at("Port"), "3");
    EXPECT_EQ(rows[0].at("ReadTime"), "08:30");
    // The clock time is shown without leading zeros, unlike ReadTime in the same row.
    EXPECT_EQ(rows[0].at("ClockTime"), "1日0:0");
    EXPECT_EQ(form.findChild<QLabel*>("lblCount")->text(), "2");
    TSendFrameStream s;
    e->Build(form, s);
    // The first 18 bytes of the frame are passed over; what follows has to equal the answer byte
    // for byte, so nothing of the earlier 31 blocks may remain.
    EXPECT_EQ(std::vector<uint8_t>(s.Memory() + 18, s.Memory() + s.Size()), two);

    // The first block edited in place (its period kept), the second deleted.
    auto* list = form.findChild<QTreeWidget*>("tlParameter");
    list->setCurrentItem(list->topLevelItem(0));
    // Queued before EditFocused, which opens the dialog. Only the interval is filled in, so the
    // other fields and the period must survive the round through the dialog.
    script.Then("TFA4F33SetItemFrom", {{"edtIntervalMinute", "9"}}, "btnOK");
    form.EditFocused();
    // The deletion works on the current row, so the second block has to be chosen first.
    list->setCurrentItem(list->topLevelItem(1));
    form.btnDelClick();
    std::vector<uint8_t> edited{1};
    edited.insert(edited.end(), block.begin(), block.end());
    // The count takes one byte, and the interval is at offset 9 of the block.
    edited[1 + 9] = 9;
    // A new stream, as the first still holds the frame built before the edit.
    TSendFrameStream s2;
    e->Build(form, s2);
    EXPECT_EQ(std::vector<uint8_t>(s2.Memory() + 18, s2.Memory() + s2.Size()), edited);
    EXPECT_EQ(ReadControls(form).Rows("tlParameter")[0].at("Interval"), "9");
    EXPECT_EQ(form.findChild<QLabel*>("lblCount")->text(), "1");
}
