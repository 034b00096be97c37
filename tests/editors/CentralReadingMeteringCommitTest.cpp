// The centralised-reading, home-terminal and metering editors, offscreen: the frames their
// commits send byte for byte, and the checks that keep a commit from sending.
#include "editors/CentralReadingMeteringFixture.h"
#include "fakes/TypedOnOk.h"

using namespace central_reading_metering_test;


// Every case must send exactly one frame and raise no box. Fields a case does not fill go out as
// the form opened with them, so the expected bytes pin those opening values too: changing a
// default breaks cases that never mention the field.
TEST_F(CentralReadingMetering, EachEditorSendsItsFieldsByteForByte) {
    // The fill step is a function rather than a list of values, because tables and grids need rows
    // added or buttons pressed before the commit.
    struct Case {
        const char* item;
        const char* form;
        std::function<void(QDialog&)> fill;
        const char* commit;
        TSent expected;
    };
    // The values are captured by copy: the returned function is stored in the table and runs long
    // after the parameter f is gone.
    auto fills = [](DialogScript::Fills f) {
        return [f](QDialog& d) {
            for (const auto& [name, value] : f) SetControl(d, name, value);
        };
    };
    // Whether a field is BCD or binary differs by form: in F241 a typed 10 travels as 10H, while
    // in F104 a typed 81 travels as 51H. F229 packs one bit per box: it opens as 0EH, and setting
    // box 1, clearing box 3 and setting box 7 gives 4BH. The wire order can differ from the field
    // numbers: F111 sends edt4, edt3, edt2 and then edt5, so 30 08 15 04. In F35 the second added
    // row is left untouched and goes out as 1.
    const std::vector<Case> cases = {
        {"AFN4FN241", "TA4F241SetForm",
         fills({{"CbFrequency", "1-每周对时一次"}, {"EdtBegin", "7"}, {"EdtBegHour", "4"}, {"EdtBegMinute", "5"},
                {"EdtIntervalMinute", "3"}}),
         "BtnSet", {4, 241, 0, "01 07 04 05 03"}},
        // Typed digits travel as BCD.
        {"AFN4FN241", "TA4F241SetForm", fills({{"EdtIntervalMinute", "10"}, {"EdtBegHour", "23"}}), "BtnSet",
         {4, 241, 0, "00 00 23 05 10"}},
        {"AFN4FN242", "TA4F242SetForm", fills({{"EdtDelayMinute", "30"}}), "CommitButton", {4, 242, 0, "30"}},
        {"AFN4FN064BT", "TSetBeginTimeForm", fills({{"EdtHour", 23}, {"EdtMin", 5}, {"EndHour", 1}, {"EndMin", 30}}),
         "CommitButton", {4, 64, 0, "23 05 01 30"}},
        {"AFN4FN061", "TSetInputForm", fills({{"CheckBox3", true}}), "BtnOK", {4, 61, 0, "04"}},
        {"N2191", "TA4F223SetForm", fills({{"cbbRTB", "不带地址"}}), "CommitButton", {4, 223, 0, "A3"}},
        {"N2191", "TA4F223SetForm", fills({{"cbbRTB", "带地址"}}), "CommitButton", {4, 223, 0, "C3"}},
        {"AFN4FN229COR", "TA4F229CORSetForm", fills({}), "CommitButton", {4, 229, 0, "0E"}},
        {"AFN4FN229COR", "TA4F229CORSetForm", fills({{"ComboBox1", "1-是"}, {"ComboBox3", "0-否"}, {"ComboBox7", "1-是"}}),
         "CommitButton", {4, 229, 0, "4B"}},
        // "全体信息点" sends FFFFH whatever the point field holds.
        {"AFN4FN032", "TA4F32SetForm", fills({{"edt1", " 1234 "}, {"edtcontrol", "5"}, {"chk1", true}}),
         "CommitButton", {4, 32, 0xFFFF, "34 12"}},
        {"AFN4FN032", "TA4F32SetForm", fills({{"edt1", "0050"}, {"edtcontrol", "5"}}), "CommitButton",
         {4, 32, 5, "50 00"}},
        {"mniN1061", "TA4F106SetForm",
         [](QDialog& d) {
             // The point field gives the Pn of the frame and is not part of the data, which starts
             // with the row count 01. The identifier 12345678 is then sent low pair first,
             // followed by its level.
             SetControl(d, "edt1", "2");
             TypeRows(d, "lstTrunkAddr", "btn1", {{"12345678", "02"}});
         },
         "CommitButton", {4, 106, 2, "01 78 56 34 12 02"}},
        {"mniN1041", "TA4F104SetForm", fills({{"edt2", "3"}, {"xzqhEdit", "81"}, {"edt1", "2"}}), "CommitButton",
         {4, 104, 3, "51 02"}},
        {"mniN1051", "TA4F105SetForm", fills({{"edt1", "4"}, {"xzqhEdit", "2"}}), "CommitButton", {4, 105, 4, "02"}},
        {"mniN1071", "TA4F107SetForm", fills({{"edt1", "1"}, {"xzqhEdit", "15"}, {"Edit1", "1"}}), "CommitButton",
         {4, 107, 1, "0F 01"}},
        {"AFN4FN100", "TA4F100SetForm", [](QDialog& d) { TypeRows(d, "tlFeiLv", "btnAdd", {{"100"}, {"2500.5"}}); },
         "CommitButton", {4, 100, 0, "02 00 00 00 01 00 50 00 25"}},
        {"AFN4FN062YK", "TA4F62YKSetForm", fills({{"edt1", "-12.5"}}), "CommitButton", {4, 62, 0, "00 25 81"}},
        {"AFN4FN027", "TA4F27SetFrm", fills({{"Pt", "3"}, {"RA", "1.5"}, {"BC", "0.25"}}), "CommitButton",
         {4, 27, 3, "00 15 " + std::string("00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 ") + "50 02"}},
        {"AFN4FN089NT", "TA4F89SetForm", fills({{"DBEdit1", "1.5"}, {"DBEdit4", "1234"}}), "CommitButton",
         {4, 89, 0, "00 50 01 00 00 00 00 00 00 00 00 00 00 00 34 12"}},
        {"AFN4FN111", "TA4F111SetForm",
         fills({{"edtCommNum", "2"}, {"cbbTasksingal", "1--启动"}, {"edt2", "15"}, {"edt3", "8"}, {"edt4", "30"},
                {"edt5", "4"}}),
         "CommitButton", {4, 111, 0, "02 01 30 08 15 04"}},
        // No flag chosen sends 0.
        {"AFN4FN111", "TA4F111SetForm", fills({}), "CommitButton", {4, 111, 0, "01 00 00 00 00 00"}},
        {"AFN4FN030", "TFrmAFN4F30", fills({{"cbChaoBiao", "停抄"}, {"edtPn", "5"}}), "CommitButton", {4, 30, 5, "01"}},
        {"AFN4FN031", "TA4F31SetForm",
         [](QDialog& d) { TypeRows(d, "tlAddrs", "btnAdd", {{"999988887777"}, {"1"}}); }, "CommitButton",
         {4, 31, 1, "02 77 77 88 88 99 99 01 00 00 00 00 00"}},
        {"AFN4FN035", "TA4F35SetForm", [](QDialog& d) { TypeRows(d, "tlXuHao", "btnAdd", {{"2040"}, {}}); },
         "CommitButton", {4, 35, 0, "02 F8 07 01 00"}},
        {"AFN4FN089GB", "TAFN4F89SetFrm",
         [](QDialog& d) {
             auto* grid = Named<TDataSetGrid>(d, "DBGrid1");
             grid->SetRows({{{"Idx", "2"}, {"Pt", "5"}, {"Address", "123456789012"}, {"LineNo", "12"}, {"BoxNo", "3"}},
                            {{"Idx", "1"}, {"Pt", "6"}, {"Address", "7"}, {"LineNo", "0"}, {"BoxNo", "0"}},
                            {{"Idx", "3"}, {"Pt", "1"}, {"Address", "0"}, {"LineNo", "0"}, {"BoxNo", "9999"}}});
         },
         "CommitButton",
         {4, 89, 0,
          "03 00 02 00 05 00 12 90 78 56 34 12 12 00 03 00 01 00 06 00 07 00 00 00 00 00 00 00 00 00 03 00 01 00 00 00 00 "
          "00 00 00 00 00 99 99"}},
        {"AFN4FN096GB", "TA4F96Frm",
         [](QDialog& d) {
             SetControl(d, "Num", "2");
             // The rows exist only once the button has filled the list from Num. Without this
             // press topLevelItem would return null below.
             Press(d, "btnFill");
             TTreeList& l = ListNamed(d, "List");
             // Column 2 holds the value to send; the columns before it hold the name and the row
             // number. 300 goes out as the binary word 2C 01.
             l.topLevelItem(0)->setText(2, "7");
             l.topLevelItem(1)->setText(2, "300");
         },
         "CommitButton", {4, 96, 0, "02 07 00 2C 01"}},
        {"AFN4FN097GB", "TA4F97Frm", fills({{"R2", true}}), "CommitButton", {4, 97, 0, "01"}},
        {"AFN4FN097GB", "TA4F97Frm", fills({}), "CommitButton", {4, 97, 0, "00"}},
        {"AFN4FN97COR", "TA4F97CORSetForm", fills({{"edtStart", "3"}, {"edtEnd", "5"}, {"cbb1", "D0-1-有效"}}),
         "CommitButton", {4, 97, 0, "01 01 01 03 00 03 00 04 00 05 00"}},
        // Random points: the header alone.
        {"AFN4FN97COR", "TA4F97CORSetForm", fills({{"chk1", true}, {"edt1", "12"}}), "CommitButton",
         {4, 97, 0, "02 0C 01 01 00"}},
        {"AFN4FN98COR", "TA4F98CORSetForm", fills({{"cbb1", "3-0x03"}}), "CommitButton",
         {4, 98, 0, "01 00 03 00 05 00 1E 00 00 06 50 06 03"}},
        {"AFN4FN090HT", "TA4F90SetForm", fills({{"edtMP", "0012"}, {"edtAddr", "000000123456"}, {"edtPn", "2"}}),
         "CommitButton", {4, 90, 2, "12 00 56 34 12 00 00 00"}},
        // A length above the text pads with zero bytes (below it refuses: TypedTextsTest).
        {"AFN4FN091HT", "TA4F91SetForm",
         fills({{"edtUserIDLen", "5"}, {"edtUserID", " ab "}, {"edtUserNameLen", "2"}, {"edtUserName", "中"}}),
         "CommitButton", {4, 91, 0, "05 61 62 00 00 00 02 D6 D0"}},
        {"AFN4FN092", "TA4F92SetForm",
         fills({{"edtPn", "4"}, {"edtUserIDLen", "1"}, {"edtUserID", "L"}, {"edtUserNameLen", "3"}, {"edtUserName", "110"}}),
         "CommitButton", {4, 92, 4, "01 4C 03 31 31 30"}},
        {"AFN4FN094", "TA4F94SetForm",
         fills({{"edtPn", "3"}, {"dtTd_d", "2024-03-05"}, {"cbFlag", "电费"}, {"edtResidue", "1234"}}), "CommitButton",
         {4, 94, 3, "05 03 24 01 34 12 00 40"}},
        {"AFN4FN095", "TA4F95SetForm", fills({{"edtPn", "2"}, {"MesKindEdit", "0"}, {"MesCodeEdit", "7"}, {"Memo1", "中a"}}),
         "CommitButton", {4, 95, 2, "07 03 D6 D0 61"}},
        {"AFN4FN091COR", "TA4F91CORSetForm",
         fills({{"ComboBox1", "西经"}, {"xzqhEdit", "116"}, {"Edit2", "23"}, {"Edit4", "4.5"}, {"ComboBox2", "南纬"},
                {"AddrEdit", "39"}, {"Edit1", "54"}, {"Edit3", "0"}}),
         "CommitButton", {4, 91, 0, "50 04 23 16 81 00 00 54 39 80"}},
    };
    for (const Case& c : cases) {
        // Only the frames are emptied for each case. The boxes are left to pile up, so the check
        // after the loop covers them all.
        sent.clear();
        DialogScript script;
        script.Then(c.form, [&](QDialog& d) {
            c.fill(d);
            Press(d, c.commit);
        });
        Run(c.item);
        EXPECT_TRUE(script.AllRun()) << c.item;
        // Anything the script recorded as an error, such as a step that went wrong inside the
        // form, is printed with the case and not lost behind a missing frame.
        EXPECT_TRUE(script.errors.isEmpty()) << script.errors.join("; ").toStdString();
        // A fatal check is needed because the next line reads sent[0]. When a form refuses the
        // commit, the text of the first box is printed and names the reason.
        ASSERT_EQ(sent.size(), 1u) << c.item << " " << (prompt.calls.empty() ? "" : prompt.calls[0].text);
        EXPECT_EQ(sent[0], c.expected) << c.item;
    }
    // The streamed text is evaluated only when the check fails, and then there is at least one
    // call, so the index is valid.
    EXPECT_TRUE(prompt.calls.empty()) << prompt.calls[0].text;
}

// Commit checks keep the form open with the message and nothing is sent.
TEST_F(CentralReadingMetering, CommitChecksKeepTheFormOpenAndSendNothing) {
    // The fill step spoils one field and leaves the others as the form opens, so the expected
    // message can only come from that field.
    struct Case {
        const char* item;
        const char* form;
        std::function<void(QDialog&)> fill;
        const char* commit;
        std::string message;
    };
    // As in the test above, the copy of the values keeps them alive inside the stored function.
    auto fills = [](DialogScript::Fills f) {
        return [f](QDialog& d) {
            for (const auto& [name, value] : f) SetControl(d, name, value);
        };
    };
    // The F89 amounts take at most four digits before the point and four after it: 12345.1 fails
    // on the first limit and 1.12345 on the second. The other numeric cases sit just outside their
    // range, such as 65 for 1 to 64 or 21 for 0 to 20. F95 answers a text that is no number with a
    // message of its own.
    const std::vector<Case> cases = {
        {"AFN4FN095", "TA4F95SetForm", fills({{"MesKindEdit", "8"}}), "CommitButton", "中文信息种类范围为0~7"},
        {"AFN4FN095", "TA4F95SetForm", fills({{"MesCodeEdit", "-1"}}), "CommitButton", "中文信息种类编号为0~7"},
        {"AFN4FN095", "TA4F95SetForm", fills({{"MesKindEdit", "x"}}), "CommitButton", "输入的数值不正确!"},
        {"AFN4FN089NT", "TA4F89SetForm", fills({{"DBEdit2", "12345.1"}}), "CommitButton", "数据超过范围！"},
        {"AFN4FN089NT", "TA4F89SetForm", fills({{"DBEdit3", "1.12345"}}), "CommitButton", "数据超过范围！"},
        // Without a point the integer part alone is checked.
        {"AFN4FN089NT", "TA4F89SetForm", fills({{"DBEdit1", "12345"}}), "CommitButton", "数据超过范围！"},
        {"AFN4FN030", "TFrmAFN4F30", fills({{"edtPn", "65"}}), "CommitButton", "测量点号范围为1~64"},
        {"AFN4FN031", "TA4F31SetForm", fills({{"edtPn", "0"}}), "CommitButton", "测量点号范围为1~64"},
        {"AFN4FN027", "TA4F27SetFrm", fills({{"Pt", "0"}}), "CommitButton", "信息点标识范围为1~64"},
        {"AFN4FN096GB", "TA4F96Frm", fills({{"Num", "21"}}), "CommitButton", "重点户个数范围为0~20"},
    };
    for (const Case& c : cases) {
        prompt.calls.clear();
        sent.clear();
        WhileOpen(c.item, c.form, [&](QDialog& d) {
            c.fill(d);
            Press(d, c.commit);
            // Visibility is checked inside the step, right after the press, while the form is
            // still there to be asked.
            EXPECT_TRUE(d.isVisible()) << c.item;
        });
        // The box is compared whole, so a commit that reports a second problem after the first
        // does not pass unnoticed.
        EXPECT_EQ(prompt.onlyText(), c.message) << c.item;
        EXPECT_TRUE(sent.empty()) << c.item;
    }
}

// A number that is no number ends the handler with the conversion error; nothing is sent.
TEST_F(CentralReadingMetering, TextsThatAreNoNumbersSendNothing) {
    // Each message names the place and quotes the text that failed. In "1,,2" the item between the
    // commas is empty, so the quoted text is empty too: an empty item is refused, not skipped. The
    // F89 case has no values here because its grid is filled in the step below.
    const std::vector<std::tuple<const char*, const char*, DialogScript::Fills, const char*, std::string>> cases = {
        {"AFN4FN089GB", "TAFN4F89SetFrm", {}, "CommitButton", "第1行“通信地址”：'12a' 不是有效的整数值"},
        {"AFN4FN97COR", "TA4F97CORSetForm", {{"EdtPN", "1,,2"}}, "CommitButton", "测量点：'' 不是有效的整数值"},
        {"AFN4FN241", "TA4F241SetForm", {{"EdtBegHour", "x"}}, "BtnSet", "对时开始小时：'x' 不是有效的整数值"},
    };
    for (const auto& [item, form, fills, commit, message] : cases) {
        prompt.calls.clear();
        sent.clear();
        DialogScript script;
        script.Then(form, [&](QDialog& d) {
            // The bad address sits in a grid cell, which needs a whole row. The message counts
            // rows from 1 and names the column by its caption.
            if (std::string(item) == "AFN4FN089GB")
                Named<TDataSetGrid>(d, "DBGrid1")->SetRows({{{"Idx", "1"}, {"Pt", "1"}, {"Address", "12a"}}});
            for (const auto& [name, value] : fills) SetControl(d, name, value);
            Press(d, commit);
        });
        Run(item);
        EXPECT_EQ(prompt.onlyText(), message) << item;
        EXPECT_TRUE(sent.empty()) << item;
    }
}

TEST_F(CentralReadingMetering, KeyUsersTakeTwentyRowsOfOneTo2040AndTheFirstBadRowIsFocused) {
    WhileOpen("AFN4FN035", "TA4F35SetForm", [&](QDialog& d) {
        TTreeList& list = ListNamed(d, "tlXuHao");
        // One press more than the limit: the twenty-first must add no row, and the label must
        // agree with the list.
        for (int i = 0; i < 21; ++i) Press(d, "btnAdd");
        EXPECT_EQ(list.topLevelItemCount(), 20);
        EXPECT_EQ(Named<QLabel>(d, "lblCount")->text(), "20");
        // The row index counts from 0 and the message from 1, so index 3 is reported as row 4. The
        // values 0 and 2041 lie just outside 1 to 2040, and "1a" takes the separate message for a
        // text that is no number.
        for (const auto& [row, text, message] : std::vector<std::tuple<int, QString, std::string>>{
                 {3, "0", "第4行“电能表/交流采样装置序号”：数值超出范围！"},
                 {5, "2041", "第6行“电能表/交流采样装置序号”：数值超出范围！"},
                 {4, "1a", "第5行“电能表/交流采样装置序号”：非数值！"}}) {
            // The recorder is emptied for each bad row, since the form stays open through all
            // three refusals and their boxes would otherwise add up.
            prompt.calls.clear();
            list.topLevelItem(row)->setText(0, text);
            Press(d, "CommitButton");
            EXPECT_EQ(prompt.onlyText(), message);
            // The refused row becomes the current one, so in a list of twenty the operator lands
            // on the row the message means.
            EXPECT_EQ(list.currentItem(), list.topLevelItem(row));
            // The row is made valid again before the next one is spoiled. Otherwise row 4 of the
            // list would stay the first bad row and be reported every time.
            list.topLevelItem(row)->setText(0, "1");
        }
        // A row is made current explicitly, so the deletion does not depend on where the last
        // refusal left the selection.
        list.setCurrentItem(list.topLevelItem(0));
        Press(d, "btnDel");
        EXPECT_EQ(Named<QLabel>(d, "lblCount")->text(), "19");
    });
    WhileOpen("AFN4FN031", "TA4F31SetForm", [&](QDialog& d) {
        // F31 has a limit of its own, one row higher than F35: twenty-two presses leave 21 rows.
        for (int i = 0; i < 22; ++i) Press(d, "btnAdd");
        EXPECT_EQ(ListNamed(d, "tlAddrs").topLevelItemCount(), 21);
        EXPECT_EQ(Named<QLabel>(d, "lblCount")->text(), "21");
    });
    EXPECT_TRUE(sent.empty());
}

TEST_F(CentralReadingMetering, OutagePointsFollowFromAndTo) {
    WhileOpen("AFN4FN97COR", "TA4F97CORSetForm", [&](QDialog& d) {
        QLineEdit* points = Named<QLineEdit>(d, "EdtPN");
        SetControl(d, "edtStart", "3");
        SetControl(d, "edtEnd", "5");
        EXPECT_EQ(points->text(), "3,4,5");
        // Equal ends are a valid range of one point, not an empty one.
        SetControl(d, "edtEnd", "3");
        EXPECT_EQ(points->text(), "3");
        // A range that runs backwards, or a field that is no number, leaves the list.
        SetControl(d, "edtEnd", "2");
        // By now the end is 2 and the start still 3, a backwards range. The start then becomes a
        // text that is no number. The single check below covers both steps, as either one could
        // have changed the list.
        SetControl(d, "edtStart", "x");
        EXPECT_EQ(points->text(), "3");
        // A bound past the point field's two bytes leaves the list too, rather than building
        // one without end.
        SetControl(d, "edtStart", "65535");
        // 4294967296 is 2 to the power 32 and would become 0 if cut to 32 bits, so the bound has
        // to be tested on the full value before it is narrowed.
        SetControl(d, "edtEnd", "4294967296");
        EXPECT_EQ(points->text(), "3");
        // The largest point itself is accepted: both ends at 65535 give a list of one. A loop over
        // the range must also stop there without wrapping round to 0.
        SetControl(d, "edtEnd", "65535");
        EXPECT_EQ(points->text(), "65535");
    });
}

// No box comes while the operator types a range end, and an end the list cannot take leaves the
// list as it was. OK then refuses that end by its label, focused, the form open with the text
// kept, instead of sending the last list that passed while "从" or "到" shows another range; the
// end put right fills the list, and OK sends the points it shows.
TEST_F(CentralReadingMetering, OutageRangeEndsAreCheckedOnOkNotWhileTyping) {
    struct Case {
        const char* edit;
        const char* typed;
        std::string refusal;
        const char* corrected;
        std::string points;  // as sent: the count, then each point
    };
    // Each case starts from the range 3 to 5 and changes one end. With the start corrected to 4,
    // two points go out: 02 00 for the count, then 04 00 and 05 00. With the start corrected to 5,
    // the same end leaves a single point.
    const Case cases[] = {
        {"edtEnd", "70000", "到：数值范围为0~65535", "5", "03 00 03 00 04 00 05 00"},
        {"edtStart", "x", "从：'x' 不是有效的整数值", "4", "02 00 04 00 05 00"},
        {"edtStart", "-3", "从：数值范围为0~65535", "5", "01 00 05 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        prompt.calls.clear();
        sent.clear();
        TTypedOnOk typed;
        DialogScript script;
        script.Then("TA4F97CORSetForm", [&](QDialog& d) {
            // A valid range is entered first so that the list holds 3,4,5 when the bad end is
            // typed. That is the stale list a commit must not send.
            SetControl(d, "edtStart", "3");
            SetControl(d, "edtEnd", "5");
            QLineEdit* edit = Named<QLineEdit>(d, c.edit);
            typed = TypeAndPress(d, *edit, QString::fromUtf8(c.typed), "CommitButton", prompt);
            // The correction is typed in the same open form, which shows that the refusal left it
            // usable and that the list follows the field again.
            Retype(*edit, QString::fromUtf8(c.corrected));
            Press(d, "CommitButton");
        });
        Run("AFN4FN97COR");
        EXPECT_TRUE(script.AllRun());
        ExpectRefusedAndKept(typed, QString::fromUtf8(c.typed));
        // A single box for the whole case means that neither the typing nor the corrected commit
        // raised one.
        EXPECT_EQ(prompt.onlyText(), c.refusal);
        // The list has one frame, the one from the second press. The data starts with 00 01 01: no
        // flag set, then edt1 and edt2 as the form opened.
        EXPECT_EQ(sent, (std::vector<TSent>{{4, 97, 0, "00 01 01 " + c.points}}));
    }
}

// Every point of the list goes, in one frame: "从" 3 "到" 8174 fills the 8172 points a frame
// carries (a list longer than Qt's 32767 characters of an edit) and sends them all. A range or a
// typed list of more points than a frame carries is refused on OK, by "到" or by "测量点", the
// form open, nothing sent; random points send no list, so any range goes with them.
TEST_F(CentralReadingMetering, OutagePointsGoWholeOrAreRefusedOnOk) {
    // The expected data is built here from the range, as text in the same form the recorder uses.
    // After the flag byte and the two opening values come the count and each point, low byte
    // first: for 3 to 8174 the count 8172 is 1FECH and goes out as EC 1F, and the last point 8174
    // as EE 1F.
    const auto unit = [](const char* flags, int64_t first, int64_t last) {
        std::string hex = std::string(flags) + " 01 01 " + Format("%.2X %.2X", (last - first + 1) & 0xFF, (last - first + 1) >> 8);
        for (int64_t p = first; p <= last; ++p) hex += Format(" %.2X %.2X", p & 0xFF, p >> 8);
        return hex;
    };
    // The typed list has 8173 points, one more than fits. At 39757 characters it is also longer
    // than the edit's usual limit, so a field that cut it would hold fewer points and could slip
    // under the count.
    std::string typedList;
    for (int p = 1; p <= 8173; ++p) typedList += (p > 1 ? "," : "") + std::to_string(p);
    struct Case {
        const char* start;
        const char* end;
        std::string list;  // typed into the list after the range, when not empty
        bool random;
        std::string refusal;  // none: sent
        std::string data;
    };
    // The first two cases stand on either side of the limit: 3 to 8174 is 8172 points and is sent,
    // 3 to 8175 is 8173 and is refused. The count in the message includes both ends. With the ends
    // empty the list itself is to blame, so the message names it. With random points only the
    // header goes out, with flag 02 and a count of 1.
    const Case cases[] = {
        {"3", "8174", "", false, "", unit("00", 3, 8174)},
        {"3", "8175", "", false, "到：从3到8175共8173个测量点，一帧最多8172个", ""},
        {"3", "9000", "", false, "到：从3到9000共8998个测量点，一帧最多8172个", ""},
        {"1", "65535", "", false, "到：从1到65535共65535个测量点，一帧最多8172个", ""},
        {"", "", typedList, false, "测量点：共8173个测量点，一帧最多8172个", ""},
        {"3", "9000", "", true, "", "02 01 01 01 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + c.end + (c.random ? " random" : ""));
        prompt.calls.clear();
        sent.clear();
        bool open = false;
        int listLength = 0;
        DialogScript script;
        script.Then("TA4F97CORSetForm", [&](QDialog& d) {
            SetControl(d, "chk1", c.random);
            SetControl(d, "edtStart", c.start);
            SetControl(d, "edtEnd", c.end);
            // The list is typed after the range, because setting the ends can rewrite it.
            if (!c.list.empty()) SetControl(d, "EdtPN", QString::fromStdString(c.list));
            // The length is read before the commit, while the form still holds the text as it was
            // taken in.
            listLength = static_cast<int>(Named<QLineEdit>(d, "EdtPN")->text().size());
            Press(d, "CommitButton");
            open = d.isVisible();
            // A form still open after the press is dismissed without a second commit, so the boxes
            // and frames recorded come from the one press.
            if (open) d.reject();
        });
        Run("AFN4FN97COR");
        EXPECT_TRUE(script.AllRun());
        if (c.refusal.empty()) {
            EXPECT_TRUE(prompt.calls.empty());
            // The check is fatal because sent[0] is read next.
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].Fn, 97);
            // Compared whole, but not printed: thousands of points.
            EXPECT_EQ(sent[0].Data.size(), c.data.size());
            EXPECT_TRUE(sent[0].Data == c.data);
            // The checks after this line are for refused cases only.
            continue;
        }
        EXPECT_EQ(prompt.onlyText(), c.refusal);
        EXPECT_TRUE(open);
        EXPECT_TRUE(sent.empty());
        // Only the typed list has a known length to compare. It proves that the refusal counted
        // all 8173 points as typed.
        if (!c.list.empty()) {
            EXPECT_EQ(listLength, static_cast<int>(c.list.size()));  // not cut at 32767
        }
    }
}
