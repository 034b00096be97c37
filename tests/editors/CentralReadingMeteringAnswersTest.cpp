// The centralised-reading, home-terminal and metering editors, offscreen: their queries, their
// clock fields, and the answers that fill the open editor.
#include "editors/CentralReadingMeteringFixture.h"

#include <QTest>

using namespace central_reading_metering_test;

// The queries of the editors whose Pn is a field: checked where the field is, sent with its Pn.
TEST_F(CentralReadingMetering, QueriesAskForTheFieldsPn) {
    // A case with an empty expected list must send nothing, and one with an empty message must
    // raise no box. A recorded frame reads as function code, Fn, Pn and data, so {0x0A, 94, 3,
    // "request"} is a query of F94 for Pn 3.
    struct Case {
        const char* item;
        const char* form;
        DialogScript::Fills fills;
        const char* query;
        std::vector<TSent> expected;
        std::string message;
    };
    // The Pn comes from a differently named field in several forms (edtPn, Pt, edt1, edt2), or is
    // taken as the form opens when the case fills nothing: F32 then asks for 2, F35 for 0. A
    // single space counts as an empty Pn in F92, and 65 is refused in F31 because its points run
    // from 1 to 64. The last case, F89, expects neither a frame nor a box.
    const std::vector<Case> cases = {
        {"AFN4FN094", "TA4F94SetForm", {{"edtPn", "3"}}, "QueryButton", {{0x0A, 94, 3, "request"}}, ""},
        {"AFN4FN092", "TA4F92SetForm", {{"edtPn", " "}}, "QueryButton", {}, "请输入入户终端号！"},
        {"AFN4FN090HT", "TA4F90SetForm", {{"edtPn", ""}}, "QueryButton", {}, "请输入入户终端号！"},
        {"AFN4FN030", "TFrmAFN4F30", {{"edtPn", "7"}}, "QueryButton", {{0x0A, 30, 7, "request"}}, ""},
        {"AFN4FN031", "TA4F31SetForm", {{"edtPn", "65"}}, "QueryButton", {}, "测量点号范围为1~64"},
        {"AFN4FN027", "TA4F27SetFrm", {{"Pt", "9"}}, "QueryButton", {{0x0A, 27, 9, "request"}}, ""},
        {"AFN4FN035", "TA4F35SetForm", {}, "QueryButton", {{0x0A, 35, 0, "request"}}, ""},
        {"mniN1041", "TA4F104SetForm", {{"edt2", "12"}}, "QueryButton", {{0x0A, 104, 12, "request"}}, ""},
        {"mniN1071", "TA4F107SetForm", {{"edt1", "3"}}, "QueryButton", {{0x0A, 107, 3, "request"}}, ""},
        {"AFN4FN229COR", "TA4F229CORSetForm", {}, "QueryButton", {{0x0A, 229, 0, "request"}}, ""},
        {"AFN4FN241", "TA4F241SetForm", {}, "BtnSearch", {{0x0A, 241, 0, "query"}}, ""},
        {"AFN4FN032", "TA4F32SetForm", {}, "QueryButton", {{0x0A, 32, 2, "query"}}, ""},
        {"AFN4FN112", "TA4F112SetForm", {}, "QueryButton", {{0x0A, 112, 0, "query"}}, ""},
        {"AFN4FN089GB", "TAFN4F89SetFrm", {}, "QueryButton", {}, ""},
    };
    for (const Case& c : cases) {
        // Both recorders keep what earlier cases left, so they are emptied here. Otherwise a frame
        // from one case would be counted against the next.
        prompt.calls.clear();
        sent.clear();
        WhileOpen(c.item, c.form, [&](QDialog& d) {
            for (const auto& [name, value] : c.fills) SetControl(d, name, value);
            Press(d, c.query);
        });
        EXPECT_EQ(sent, c.expected) << c.item;
        // The text is read only when a box came, so a case without a message passes on an empty
        // recorder and fails on a box it did not expect.
        EXPECT_EQ(prompt.calls.empty() ? "" : prompt.onlyText(), c.message) << c.item;
    }
}

// The start day follows the frequency: daily disabled and 0, weekly and monthly with their hints.
TEST_F(CentralReadingMetering, TheStartDayFollowsTheFrequency) {
    // The form opens on the daily frequency, which is why the start day is already disabled before
    // anything is chosen.
    WhileOpen("AFN4FN241", "TA4F241SetForm", [&](QDialog& d) {
        QLineEdit* begin = Named<QLineEdit>(d, "EdtBegin");
        EXPECT_FALSE(begin->isEnabled());
        SetControl(d, "CbFrequency", "1-每周对时一次");
        EXPECT_TRUE(begin->isEnabled());
        // Leaving daily replaces the 0 with 1, the lowest day the weekly and monthly ranges
        // accept, so the new choice does not start out of range.
        EXPECT_EQ(begin->text(), "1");
        EXPECT_EQ(Named<QLabel>(d, "LbBegin")->text(), "请输入1~7之间的数字");
        SetControl(d, "CbFrequency", "2-每月对时一次");
        EXPECT_EQ(Named<QLabel>(d, "LbBegin")->text(), "请输入1~31之间的数字");
        // Going back to daily must undo both earlier changes: the field is disabled with 0 in it,
        // which is the second byte of a daily frame, and the hint is cleared.
        SetControl(d, "CbFrequency", "0-每日对时一次");
        EXPECT_FALSE(begin->isEnabled());
        EXPECT_EQ(begin->text(), "0");
        EXPECT_EQ(Named<QLabel>(d, "LbBegin")->text(), "");
    });
}

// F241 and F242 check their fields on OK, not as the operator leaves one: a field typed and left
// out of range says nothing and the focus goes where the operator puts it (a box came and the
// focus was forced back); OK refuses the field by its label, focused, the form open with the text
// kept, and sends its digits as BCD once put right.
TEST_F(CentralReadingMetering, ClockFieldsAreCheckedOnOkNotOnLeaving) {
    // Each case types one bad value, expects its refusal, then types the corrected value and
    // expects one frame. The frame also shows that the other fields kept the values the form
    // opened with.
    struct Case {
        const char* item;
        const char* form;
        const char* commit;
        const char* frequency;  // nullptr: as the form opens (daily)
        const char* edit;
        const char* typed;
        std::string refusal;
        const char* corrected;
        TSent sent;
    };
    // The F241 bytes are frequency, start day, hour, minute and alarm interval. As opened they are
    // 00 00 04 05 03, so an hour of 23 gives 00 00 23 05 03. Most bad values lie one step outside
    // a bound and are corrected to the bound itself: hour 24 is refused and 23 is sent, day 8 is
    // refused weekly and 7 is sent.
    const Case cases[] = {
        {"AFN4FN241", "TA4F241SetForm", "BtnSet", nullptr, "EdtBegHour", "24", "对时开始小时：数值范围为0~23", "23",
         {4, 241, 0, "00 00 23 05 03"}},
        {"AFN4FN241", "TA4F241SetForm", "BtnSet", nullptr, "EdtBegHour", "1A", "对时开始小时：'1A' 不是有效的整数值", "12",
         {4, 241, 0, "00 00 12 05 03"}},
        {"AFN4FN241", "TA4F241SetForm", "BtnSet", nullptr, "EdtBegMinute", "60", "对时开始分钟：数值范围为0~59", "59",
         {4, 241, 0, "00 00 04 59 03"}},
        {"AFN4FN241", "TA4F241SetForm", "BtnSet", nullptr, "EdtIntervalMinute", "0", "报警误差间隔分钟：数值范围为1~99",
         "99", {4, 241, 0, "00 00 04 05 99"}},
        // A third digit has no room in the BCD byte (255 went out as 55H).
        {"AFN4FN241", "TA4F241SetForm", "BtnSet", nullptr, "EdtIntervalMinute", "255", "报警误差间隔分钟：数值范围为1~99",
         "10", {4, 241, 0, "00 00 04 05 10"}},
        {"AFN4FN241", "TA4F241SetForm", "BtnSet", "1-每周对时一次", "EdtBegin", "8", "对时开始时间：数值范围为1~7", "7",
         {4, 241, 0, "01 07 04 05 03"}},
        {"AFN4FN241", "TA4F241SetForm", "BtnSet", "2-每月对时一次", "EdtBegin", "32", "对时开始时间：数值范围为1~31", "31",
         {4, 241, 0, "02 31 04 05 03"}},
        {"AFN4FN242", "TA4F242SetForm", "CommitButton", nullptr, "EdtDelayMinute", "61", "抄表延时分钟数：数值范围为1~60",
         "60", {4, 242, 0, "60"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edit) + " " + c.typed);
        prompt.calls.clear();
        sent.clear();
        // The observations are stored while the form is open and asserted after Run, when the
        // widgets they came from may be gone.
        bool quietOnLeaving = false, open = false, focused = false;
        QString typed, kept;
        DialogScript script;
        script.Then(c.form, [&](QDialog& d) {
            // The frequency has to be chosen before the typing, because choosing one rewrites
            // EdtBegin and would overwrite the typed day.
            if (c.frequency) SetControl(d, "CbFrequency", QString::fromUtf8(c.frequency));
            QLineEdit* edit = Named<QLineEdit>(d, c.edit);
            edit->clear();
            // The text goes in as key events, one character at a time as an operator would type
            // it, so whatever the field does on each key also runs.
            QTest::keyClicks(edit, QString::fromUtf8(c.typed));
            // The focus-out event is sent straight to the field, so the check does not depend on
            // an active window when run offscreen. sendEvent returns after the handlers have run,
            // so a box raised on leaving is already recorded on the next line.
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QCoreApplication::sendEvent(edit, &out);
            quietOnLeaving = prompt.calls.empty();
            typed = edit->text();
            // The first press must be refused. Visibility, text and focus are read before the
            // field is cleared, since the correction below changes them.
            Press(d, c.commit);
            open = d.isVisible();
            kept = edit->text();
            focused = d.focusWidget() == edit;
            edit->clear();
            QTest::keyClicks(edit, QString::fromUtf8(c.corrected));
            Press(d, c.commit);
        });
        Run(c.item);
        EXPECT_TRUE(script.AllRun());
        EXPECT_TRUE(quietOnLeaving);
        EXPECT_EQ(typed, QString::fromUtf8(c.typed));
        EXPECT_TRUE(open);
        EXPECT_EQ(kept, typed);
        EXPECT_TRUE(focused);
        // One box is expected for the whole case: none on leaving, one on the first press, none on
        // the second.
        EXPECT_EQ(prompt.onlyText(), c.refusal);
        // Comparing with a list of one frame also proves that the refused press sent nothing.
        EXPECT_EQ(sent, std::vector<TSent>{c.sent});
    }
}

// Answers fill the open editor.
TEST_F(CentralReadingMetering, AnswersFillTheOpenEditor) {
    // The data bytes are the body of the answer and pn is the point it arrives for. The before
    // step is optional and puts something in the form first, to show what the answer replaces and
    // what it leaves.
    struct Case {
        const char* item;
        const char* form;
        uint16_t fn;
        std::vector<uint8_t> data;
        uint16_t pn;
        std::function<void(QDialog&)> before;
        std::function<void(QDialog&)> check;
    };
    auto text = [](QDialog& d, const char* name) { return Named<QLineEdit>(d, name)->text().toStdString(); };
    auto index = [](QDialog& d, const char* name) { return Named<QComboBox>(d, name)->currentIndex(); };
    // Numbers arrive low byte first. Counts and points are binary, so 2C 01 is 300, while clock
    // fields, addresses and amounts are BCD. In F100 the bytes 00 50 00 25 read backwards as
    // 25005000, which with four decimals is 2500.5. In F62 the top bit of the last byte is the
    // sign: 00 25 81 gives 012500 with a minus, shown as -12.5.
    const std::vector<Case> cases = {
        {"AFN4FN241", "TA4F241SetForm", 241, {0x01, 0x07, 0x04, 0x05, 0x10}, 0, nullptr,
         [&](QDialog& d) {
             EXPECT_EQ(index(d, "CbFrequency"), 1);
             // The bytes 07 04 05 show without leading zeros as 7, 4 and 5, and 10H shows as 10,
             // not 16, because the fields are BCD.
             EXPECT_EQ(text(d, "EdtBegin") + text(d, "EdtBegHour") + text(d, "EdtBegMinute") + "|" +
                           text(d, "EdtIntervalMinute"),
                       "745|10");
         }},
        // Random points leave the list; otherwise the points are listed.
        {"AFN4FN97COR", "TA4F97CORSetForm", 97, {0x03, 0x02, 0x09, 0x01, 0x00, 0x07, 0x00}, 0,
         [](QDialog& d) { SetControl(d, "EdtPN", "8,9"); },
         [&](QDialog& d) {
             // The first byte 03 holds two flags: bit 0 selects entry 1 of cbb1 and bit 1 marks
             // random points. With bit 1 set, point 7 from the answer is not shown and the typed
             // 8,9 stays.
             EXPECT_EQ(index(d, "cbb1"), 1);
             EXPECT_EQ(text(d, "EdtPN") + "|" + text(d, "edt1") + "|" + text(d, "edt2"), "8,9|2|9");
         }},
        {"AFN4FN97COR", "TA4F97CORSetForm", 97, {0x00, 0x02, 0x09, 0x02, 0x00, 0x07, 0x00, 0x2C, 0x01}, 0, nullptr,
         [&](QDialog& d) { EXPECT_EQ(text(d, "EdtPN"), "7,300"); }},
        {"AFN4FN98COR", "TA4F98CORSetForm", 98, {0x02, 0, 0x04, 0, 0x06, 0, 0x1F, 0, 0x05, 0x06, 0x50, 0x06, 0x02}, 0,
         nullptr,
         [&](QDialog& d) {
             // The first four values are binary words, so 1F 00 is 31. The next two are BCD with
             // one decimal: 05 06 reads as 0605, that is 60.5, and 50 06 reads as 0650, shown as
             // 65 without its zero decimal.
             EXPECT_EQ(text(d, "edtpsw") + text(d, "edtlcdtime") + text(d, "edtinttime") + "|" + text(d, "edt1") + "|" +
                           text(d, "edt2") + "|" + text(d, "edt3"),
                       "246|31|60.5|65");
             EXPECT_EQ(index(d, "cbb1"), 2);
         }},
        {"N2191", "TA4F223SetForm", 223, {0xC3}, 0, [](QDialog& d) { SetControl(d, "cbbRTB", "不带地址"); },
         [&](QDialog& d) { EXPECT_EQ(Named<QComboBox>(d, "cbbRTB")->currentText(), "带地址"); }},
        {"N2191", "TA4F223SetForm", 223, {0xA0}, 0, nullptr,
         [&](QDialog& d) { EXPECT_EQ(Named<QComboBox>(d, "cbbRTB")->currentText(), "不带地址"); }},
        // The answer's Pn becomes the home-terminal number.
        {"AFN4FN092", "TA4F92SetForm", 92, {0x02, 0xD6, 0xD0, 0x03, 0x31, 0x00, 0x00}, 6, nullptr,
         [&](QDialog& d) {
             // Each text follows its length byte. D6 D0 is one Chinese character in GBK, so the
             // length is 2 for a single character. The name is 31 00 00: the length field keeps 3
             // while the padding zeros are dropped and only "1" is shown.
             EXPECT_EQ(text(d, "edtPn") + "|" + text(d, "edtUserIDLen") + text(d, "edtUserID") + "|" +
                           text(d, "edtUserNameLen") + text(d, "edtUserName"),
                       "6|2中|31");
             // The form's own Pn has to change along with the field, not just the text on screen.
             EXPECT_EQ(static_cast<TEditorForm&>(d).Pn, 6);
         }},
        {"AFN4FN094", "TA4F94SetForm", 94, {0x05, 0x03, 0x24, 0x01, 0x34, 0x12, 0x00, 0x40}, 3, nullptr,
         [&](QDialog& d) {
             // The date bytes are day, month and two-digit year, so 05 03 24 becomes 2024-03-05.
             // The amount follows the flag byte: 34 12 00 reads as 1234.
             EXPECT_EQ(text(d, "edtPn") + "|" + text(d, "dtTd_d") + "|" + text(d, "edtResidue"), "3|2024-03-05|1234");
             // Both indexes are checked in one number: 11 means entry 1 in each box. The flag
             // comes from the byte 01, the unit from the 40H bit in the last byte.
             EXPECT_EQ(index(d, "cbFlag") * 10 + index(d, "cbUnits"), 11);
         }},
        // F95 shows the form's own Pn, not the answer's.
        {"AFN4FN095", "TA4F95SetForm", 95, {0x23, 0x02, 0x41, 0x42}, 9, nullptr,
         [&](QDialog& d) {
             // One byte carries both values: in 23H the high half 2 is the kind and the low half 3
             // is the code.
             EXPECT_EQ(text(d, "edtPn") + "|" + text(d, "MesKindEdit") + text(d, "MesCodeEdit"), "0|23");
             EXPECT_EQ(d.findChild<QPlainTextEdit*>("Memo1")->toPlainText(), "AB");
         }},
        {"AFN4FN091COR", "TA4F91CORSetForm", 91, {0x50, 0x04, 0x23, 0x16, 0x81, 0x00, 0x00, 0x54, 0x39, 0x00}, 0,
         [](QDialog& d) { SetControl(d, "ComboBox2", "南纬"); },
         [&](QDialog& d) {
             // The degrees are 16 81, low byte first. The top bit of 81H marks west and selects
             // entry 1; the rest reads as 0116, the 116 degrees checked below.
             EXPECT_EQ(index(d, "ComboBox1"), 1);
             EXPECT_EQ(index(d, "ComboBox2"), 1);  // left as it was
             // Each coordinate arrives as seconds with two decimals, then minutes, then degrees:
             // 50 04, 23, 16 81 becomes 116/23/4.50.
             EXPECT_EQ(text(d, "xzqhEdit") + "/" + text(d, "Edit2") + "/" + text(d, "Edit4") + " " + text(d, "AddrEdit") +
                           "/" + text(d, "Edit1") + "/" + text(d, "Edit3"),
                       "116/23/4.50 39/54/0.00");
         }},
        {"AFN4FN030", "TFrmAFN4F30", 30, {0x01}, 12, nullptr,
         [&](QDialog& d) { EXPECT_EQ(text(d, "edtPn") + "|" + std::to_string(index(d, "cbChaoBiao")), "12|1"); }},
        // Addresses are appended to those listed.
        {"AFN4FN031", "TA4F31SetForm", 31, {0x01, 0x12, 0x90, 0x78, 0x56, 0x34, 0x12}, 4,
         [](QDialog& d) { TypeRows(d, "tlAddrs", "btnAdd", {{"5"}}); },
         [&](QDialog& d) {
             EXPECT_EQ(text(d, "edtPn"), "4");
             // The six address bytes are reversed, so 12 90 78 56 34 12 becomes 123456789012. The
             // row typed beforehand stays first, and the count label covers both rows.
             EXPECT_EQ(ListText(d, "tlAddrs"), "[Address=5;][Address=123456789012;]");
             EXPECT_EQ(Named<QLabel>(d, "lblCount")->text(), "2");
         }},
        {"AFN4FN035", "TA4F35SetForm", 35, {0x02, 0xF8, 0x07, 0x01, 0x00}, 0, nullptr,
         [&](QDialog& d) { EXPECT_EQ(ListText(d, "tlXuHao"), "[XuHao=2040;][XuHao=1;]"); }},
        {"AFN4FN096GB", "TA4F96Frm", 96, {0x02, 0x07, 0x00, 0x2C, 0x01}, 0, nullptr,
         [&](QDialog& d) {
             EXPECT_EQ(text(d, "Num"), "2");
             EXPECT_EQ(ListText(d, "List"),
                       "[Name=第1个重点户的电能表/交流采样装置序号;No=1;Val=7;]"
                       "[Name=第2个重点户的电能表/交流采样装置序号;No=2;Val=300;]");
         }},
        {"mniN1061", "TA4F106SetForm", 106, {0x02, 0x78, 0x56, 0x34, 0x12, 0x02, 0x01, 0x00, 0x00, 0x00, 0x10}, 0, nullptr,
         [&](QDialog& d) {
             // Identifiers keep their leading zeros and are shown with eight digits, so 01 00 00
             // 00 is 00000001. The level keeps two digits.
             EXPECT_EQ(ListText(d, "lstTrunkAddr"), "[Identifier=12345678;Level=02;][Identifier=00000001;Level=10;]");
             EXPECT_EQ(Named<QLabel>(d, "lblCount")->text(), "2");
         }},
        {"AFN4FN100", "TA4F100SetForm", 100, {0x01, 0x00, 0x50, 0x00, 0x25}, 0, nullptr,
         [&](QDialog& d) { EXPECT_EQ(ListText(d, "tlFeiLv"), "[Value=2500.5;]"); }},
        {"AFN4FN061", "TSetInputForm", 61, {0x84}, 0, nullptr,
         [&](QDialog& d) {
             // Bit n of the byte drives CheckBox n+1: 84H has bits 2 and 7 set, so boxes 3 and 8
             // are checked and box 1 is not.
             EXPECT_TRUE(Named<QCheckBox>(d, "CheckBox3")->isChecked());
             EXPECT_TRUE(Named<QCheckBox>(d, "CheckBox8")->isChecked());
             EXPECT_FALSE(Named<QCheckBox>(d, "CheckBox1")->isChecked());
         }},
        {"AFN4FN229COR", "TA4F229CORSetForm", 229, {0x41}, 0, nullptr,
         [&](QDialog& d) { EXPECT_EQ(index(d, "ComboBox1") * 100 + index(d, "ComboBox2") * 10 + index(d, "ComboBox7"), 101); }},
        // The records, then one empty row per record.
        {"AFN4FN112", "TA4F112SetForm", 112,
         {0x01, 0x00, 0x05, 0x00, 0x12, 0x90, 0x78, 0x56, 0x34, 0x12, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x02}, 0, nullptr,
         [&](QDialog& d) {
             EXPECT_EQ(text(d, "edtcount"), "1");
             // The asset number keeps its leading zero at twelve digits, unlike the record number,
             // which arrives as the word 05 00 and shows as 5.
             EXPECT_EQ(ListText(d, "dxTreeList1"),
                       "[Address=123456789012;Asset=010203040506;No=5;State=2;][Address=;Asset=;No=;State=;]");
         }},
        {"AFN4FN062YK", "TA4F62YKSetForm", 62, {0x00, 0x25, 0x81}, 0, nullptr,
         [&](QDialog& d) { EXPECT_EQ(text(d, "edt1"), "-12.5"); }},
        {"AFN4FN027", "TA4F27SetFrm", 27, std::vector<uint8_t>{0x00, 0x15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                                0, 0, 0, 0x50, 0x02},
         0, nullptr,
         [&](QDialog& d) { EXPECT_EQ(text(d, "RA") + "|" + text(d, "XA") + "|" + text(d, "BC"), "1.5|0|0.25"); }},
    };
    for (const Case& c : cases) {
        // Each case opens its form afresh, so nothing filled by one answer can satisfy the check
        // of the next.
        WhileOpen(c.item, c.form, [&](QDialog& d) {
            if (c.before) c.before(d);
            Reply(c.fn, c.data, c.pn);
            c.check(d);
        });
    }
    // The recorder is never emptied in this test, so the one check covers all the cases: taking an
    // answer must not send anything.
    EXPECT_TRUE(sent.empty());
}

// Answers of F90, F91 and F97 fill the COR editors; their other editors take none. F111's
// answer fills nothing.
TEST_F(CentralReadingMetering, EditorsOfAnotherVariantTakeNoAnswer) {
    for (const auto& [item, form, fn] : std::vector<std::tuple<const char*, const char*, uint16_t>>{
             {"AFN4FN090HT", "TA4F90SetForm", 90},
             {"AFN4FN091HT", "TA4F91SetForm", 91},
             {"AFN4FN097GB", "TA4F97Frm", 97},
             {"AFN4FN089NT", "TA4F89SetForm", 89},
             {"AFN4FN089GB", "TAFN4F89SetFrm", 89},
             {"AFN4FN064BT", "TSetBeginTimeForm", 64},
             {"AFN4FN111", "TA4F111SetForm", 111}}) {
        // The check runs while the form is open and asks whether anything waits for the answer
        // under function code 0AH and this Fn. No answer has to be delivered.
        WhileOpen(item, form, [&, fn = fn, item = item](QDialog&) { EXPECT_FALSE(replies.Has(0x0A, fn)) << item; });
    }
}

TEST_F(CentralReadingMetering, TheMappingEditorNeverConfirmsAndItsRowsFollowTheCount) {
    WhileOpen("AFN4FN112", "TA4F112SetForm", [&](QDialog& d) {
        SetControl(d, "edtcount", "3");
        EXPECT_EQ(ListNamed(d, "dxTreeList1").topLevelItemCount(), 3);
        // A text that is no number must not clear the table, since rows already filled in would be
        // lost while the operator retypes the count.
        SetControl(d, "edtcount", "x");
        EXPECT_EQ(ListNamed(d, "dxTreeList1").topLevelItemCount(), 3);
        // A count past the unit's count word leaves the rows as they are.
        SetControl(d, "edtcount", "99999999999");
        EXPECT_EQ(ListNamed(d, "dxTreeList1").topLevelItemCount(), 3);
        // The press must leave the form open and send nothing, so the frame layout cannot be
        // checked through the editor. The second half of the test calls the builder directly for
        // that.
        Press(d, "CommitButton");
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_TRUE(sent.empty());
    // The builder alone: short texts completed with leading zeros, the first pair last.
    TControlValues v;
    v.Set("edtcount", "2");
    // In the first row 258 is 0102H and goes out as 02 01, the asset is trimmed and sent as 34 12
    // followed by zeros, and only the leading 01 of the state text is used. The third row lies
    // beyond the count of 2 and must not be written, so its missing cells do no harm.
    v.Table("dxTreeList1") = {{{"No", "258"}, {"Address", "123456789012"}, {"Asset", " 1234 "}, {"State", "01 变更"}},
                              {{"No", "1"}, {"Address", "1"}, {"Asset", "0"}, {"State", "2"}},
                              {{"No", "9"}}};
    auto unit = NewUnit<TAFN4_F112_Class>();
    BuildA4F112(v, *unit);
    TSendFrameStream s;
    unit->WriteToStream(s, 0);
    // The first 18 bytes of the stream are skipped, so the comparison begins at the count word 02
    // 00.
    EXPECT_EQ(Hex(s.Memory() + 18, s.Size() - 18),
              "02 00 02 01 12 90 78 56 34 12 34 12 00 00 00 00 01 01 00 01 00 00 00 00 00 00 00 00 00 00 00 02");
}
