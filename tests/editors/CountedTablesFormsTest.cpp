// The parameter query dialog, the counted queries and the table editors as forms, offscreen:
// opened by their commands, answered by a dialog script, their frames taken by a recording
// host.
#include <QCheckBox>
#include <QLabel>
#include <memory>

#include "editors/A4F10Set.h"
#include "editors/A4F11Set.h"
#include "editors/A4F204GSet.h"
#include "editors/GetParam.h"
#include "fakes/RecordingEditorHost.h"
#include "platform/IniFile.h"

namespace {

using TRows = TControlValues::TRows;

std::vector<std::string> Listed(const TGetFrm& f) {
    std::vector<std::string> out;
    for (int64_t n : f.Numbers()) out.push_back(IntToStr(n));
    return out;
}

class CountedTablesForms : public RecordingEditorTest {
protected:
    void Query(uint16_t fn) {
        RunGuarded([fn] { CountedTableQuery(fn, nullptr); });
    }
};

}  // namespace

// The list follows the two fields while the operator types, and nothing else happens there: no
// box, and no field rewritten (a field that was no number once put "0" into "结束" and a box up).
TEST_F(CountedTablesForms, TheListFollowsTheRangeWithoutAWordWhileTyping) {
    struct {
        const char* start;
        const char* end;
        std::vector<std::string> listed;
    } const cases[] = {
        {"5", "5", {"5"}}, {"3", "6", {"3", "4", "5", "6"}}, {"1", "0", {}}, {"4", "2", {}}, {"0", "3", {}},
        {"1", "", {}},     {"1", "x", {}},                    {" ", "3", {}}, {"a", "3", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + ".." + c.end);
        TGetFrm f;
        f.show();
        prompt.calls.clear();
        SetControl(f, "Cnt", QString::fromUtf8(c.end));
        SetControl(f, "txtStart", QString::fromUtf8(c.start));
        EXPECT_EQ(Listed(f), c.listed);
        EXPECT_EQ(f.txtStart->text().toStdString(), c.start);
        EXPECT_EQ(f.Cnt->text().toStdString(), c.end);
        EXPECT_TRUE(prompt.calls.empty());
    }
}

// OK reads the fields as they show: one that is no number, or none the numbers take, is refused
// naming it; what the caller cannot send of the list is refused by "结束", the field it runs
// to. The dialog stays open with the range as typed, nothing is remembered or sent, and the
// range put right there goes out.
TEST_F(CountedTablesForms, OkRefusesARangeNamingItsFieldAndKeepsIt) {
    IniFile ini(dir.path().toStdString() + "/Config.INI");
    struct {
        const char* start;
        const char* end;
        const char* refusal;
        const char* field;  // put right
        const char* corrected;
        const char* data;
    } const cases[] = {
        {"1", "256", "结束：序号个数和序号不能超过255!", "Cnt", "255", "FF 01 02"},
        {"1", "", "结束：'' 不是有效的整数值", "Cnt", "2", "02 01 02"},
        {"1", "2x", "结束：'2x' 不是有效的整数值", "Cnt", "2", "02 01 02"},
        {"a", "3", "起始：'a' 不是有效的整数值", "txtStart", "3", "01 03"},
        {"-1", "3", "起始：数值范围为0~65535", "txtStart", "2", "02 02 03"},
        {"1", "70000", "结束：数值范围为0~65535", "Cnt", "1", "01 01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        prompt.calls.clear();
        sent.clear();
        ini.DeleteKey("Config", "pnend");
        bool open = false;
        std::string kept, remembered;
        DialogScript script;
        script.Then("TGetFrm", [&](QDialog& d) {
            SetControl(d, "Cnt", QString::fromUtf8(c.end));
            SetControl(d, "txtStart", QString::fromUtf8(c.start));
            Press(d, "Button1");
            open = d.isVisible();
            kept = d.findChild<QLineEdit*>("txtStart")->text().toStdString() + ".." +
                   d.findChild<QLineEdit*>("Cnt")->text().toStdString();
            remembered = ini.ReadString("Config", "pnend", "none");
            SetControl(d, c.field, QString::fromUtf8(c.corrected));
            Press(d, "Button1");
        });
        Query(13);
        EXPECT_TRUE(script.AllRun());
        EXPECT_TRUE(open);
        EXPECT_EQ(kept, std::string(c.start) + ".." + c.end);
        EXPECT_EQ(remembered, "none");
        EXPECT_EQ(prompt.onlyText(), c.refusal);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].Fn, 13);
        EXPECT_EQ(sent[0].Data.substr(0, std::string(c.data).size()), c.data);
    }
}

TEST_F(CountedTablesForms, TheRangeIsRememberedOnlyWhileRecordLastIsTicked) {
    DialogScript script;
    script.Then("TGetFrm", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "参数查询");
        EXPECT_EQ(d.findChild<QLineEdit*>("txtStart")->text(), "1");  // the defaults 1 and 0
        EXPECT_EQ(d.findChild<QLineEdit*>("Cnt")->text(), "0");
        SetControl(d, "Cnt", "7");
        SetControl(d, "txtStart", "3");
        Press(d, "Button1");
    });
    script.Then("TGetFrm", [](QDialog& d) {
        EXPECT_EQ(d.findChild<QLineEdit*>("txtStart")->text(), "3");
        EXPECT_EQ(d.findChild<QLineEdit*>("Cnt")->text(), "7");
        EXPECT_EQ(static_cast<TGetFrm&>(d).Numbers().size(), 5u);
        SetControl(d, "cbRec", false);
        Press(d, "Button1");
    });
    Query(11);
    IniFile ini(dir.path().toStdString() + "/Config.INI");
    EXPECT_EQ(ini.ReadInteger("Config", "pnbeg", -1), 3);
    EXPECT_EQ(ini.ReadInteger("Config", "pnend", -1), 7);
    Query(11);
    EXPECT_EQ(ini.ReadInteger("Config", "pnbeg", -1), 1);
    EXPECT_EQ(ini.ReadInteger("Config", "pnend", -1), 0);
    EXPECT_TRUE(script.AllRun());
    EXPECT_TRUE(script.errors.isEmpty()) << script.errors.join("; ").toStdString();
    // The second query still asked for the five numbers shown.
    EXPECT_EQ(sent, (std::vector<TSent>{{0x0A, 11, 0, "05 03 04 05 06 07"}, {0x0A, 11, 0, "05 03 04 05 06 07"}}));
}

TEST_F(CountedTablesForms, CountedQueriesSendTheirNumbersOrNothing) {
    DialogScript script;
    auto range = [&script](const char* start, const char* end, const char* button = "Button1") {
        script.Then("TGetFrm", {{"Cnt", end}, {"txtStart", start}}, button);
    };
    range("1", "3");
    Query(11);
    range("1", "2");
    Query(10);
    EXPECT_EQ(Globals().CurArgQueryFn, 10);  // the answer's table has a two-byte count
    range("1", "0");
    Query(34);
    range("1", "2", "Button2");
    Query(10);
    EXPECT_EQ(Globals().CurArgQueryFn, 0);  // cancelled: no answer to read with two bytes
    range("1", "1");
    Query(84);
    EXPECT_EQ(Globals().CurArgQueryFn, 84);
    Globals().CurArgQueryFn = 0;
    EXPECT_TRUE(script.AllRun());
    EXPECT_EQ(sent, (std::vector<TSent>{{0x0A, 11, 0, "03 01 02 03"},
                                        {0x0A, 10, 0, "02 00 01 00 02 00"},
                                        {0x0A, 34, 0, "00"},
                                        {0x0A, 84, 0, "01 00 01 00"}}));
    EXPECT_TRUE(prompt.calls.empty());
    EXPECT_EQ(linkChecks, 0);
}

TEST_F(CountedTablesForms, F11EditorSendsItsRowsAndItsQueryAnswerRebuildsThem) {
    Globals().CurArgQueryFn = 10;  // left by an F10 query whose answer never came
    DialogScript script;
    script.Then("TA4F11SetForm", [&](QDialog& d) {
        EXPECT_EQ(Globals().CurArgQueryFn, 0);
        TControlValues v;
        v.Table("MaiChongConfigClientDataSet") = {
            {{"PORT", "1"}, {"OWNER", "1"}, {"ATTR", "1:正向无功"}, {"MeterConst", "100"}},
            {{"PORT", "2"}, {"OWNER", "1"}, {"ATTR", "2:反向有功"}, {"MeterConst", "200"}}};
        WriteControls(d, v);
        Press(d, "CommitButton");
    });
    script.Then("TA4F11SetForm", [&](QDialog& d) {
        Press(d, "QueryButton");
        // The answer: two inputs, the second with an attribute outside the list.
        Reply(11, {0x02, 0x03, 0x04, 0x01, 0x10, 0x00, 0x05, 0x06, 0x09, 0x20, 0x00});
        EXPECT_EQ(ReadControls(d).Rows("MaiChongConfigClientDataSet"),
                  (TRows{{{"PORT", "3"}, {"OWNER", "4"}, {"ATTR", "1:正向无功"}, {"MeterConst", "16"}},
                         {{"PORT", "5"}, {"OWNER", "6"}, {"ATTR", ""}, {"MeterConst", "32"}}}));
        EXPECT_EQ(d.findChild<QLabel*>("Label1")->text(), "共2条");
        Press(d, "CloseButton");
    });
    script.Then("TGetFrm", {{"Cnt", "2"}, {"txtStart", "1"}}, "Button1");
    Run("AFN4FN011");
    Run("AFN4FN011");
    EXPECT_TRUE(script.AllRun());
    EXPECT_TRUE(script.errors.isEmpty()) << script.errors.join("; ").toStdString();
    EXPECT_EQ(sent, (std::vector<TSent>{{0x04, 11, 0, "02 01 01 01 64 00 02 01 02 C8 00"},
                                        {0x0A, 11, 0, "02 01 02"}}));
    EXPECT_TRUE(A4F11SetForm.isNull());
    // A late answer finds no form.
    Reply(11, {0x00});
}

TEST_F(CountedTablesForms, F10EditorServesOtherTerminalTypesAndChecksTheLinkBeforeItOpens) {
    DialogScript script;
    // Type 0: the concentrator table, which sends by itself.
    script.Then("TFA4F10_HexwellJiZhongQi", {}, "BtnCancel");
    Run("AFN4FN010");
    EXPECT_TRUE(script.AllRun());
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(linkChecks, 1);
    script.shown.clear();

    Globals().CurTermType = 3;
    linkDown = true;
    Run("AFN4FN010");
    EXPECT_TRUE(script.shown.isEmpty());
    EXPECT_EQ(linkChecks, 2);

    linkDown = false;
    script.Then("TA4F10SetForm", [](QDialog& d) {
        TControlValues v;
        v.Table("MeterCfgClientDataSet") = {{{"IDX", "1"},
                                             {"OWNER", "1"},
                                             {"COMMPORT", "2"},
                                             {"Commbuta", "3：2400"},
                                             {"PROTTYPE", "30：DL/T645-2007"},
                                             {"COMMADDR", "1"},
                                             {"D0D1", "0:1位小数"},
                                             {"D2D3", "0:4位整数"},
                                             {"D4D7", "4"}}};
        WriteControls(d, v);
        Press(d, "CommitButton");
    });
    Run("AFN4FN010");
    EXPECT_TRUE(script.AllRun());
    EXPECT_EQ(linkChecks, 3);
    ASSERT_EQ(sent.size(), 1u);
    // Two-byte count; port 2 at 2400 baud (62H), protocol 30.
    EXPECT_EQ(sent[0].Data.substr(0, 24), "01 00 01 00 01 00 62 1E ");
    EXPECT_EQ(Globals().CurArgQueryFn, 0);
}

TEST_F(CountedTablesForms, TheF204SupplementTakesAnswersOnlyOutsideTheVavodoType) {
    DialogScript script;
    const std::vector<uint8_t> answer = {0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x08, 0x01, 0x02};
    std::vector<uint8_t> full = answer;
    full.resize(2 + 40, 0);
    full[2 + 39] = 15;
    script.Then("TA4F204GSetForm", [&](QDialog& d) {
        Globals().CurTermType = 1;
        Reply(204, full);
        EXPECT_TRUE(ReadControls(d).Rows("MeterCfgClientDataSet204").empty());
        Globals().CurTermType = 0;
        Reply(204, full);
        EXPECT_EQ(ReadControls(d).Rows("MeterCfgClientDataSet204"),
                  (TRows{{{"IDX", "2"},
                          {"OWNER", "3"},
                          {"COMMDataBits", "8"},
                          {"COMMParity", "1-奇校验"},
                          {"COMMStopBits", "2-2位"},
                          {"COMMUser", ""},
                          {"UerPwd", ""},
                          {"Closingday", "15"}}}));
        Press(d, "CloseButton");
    });
    Run("AFN4FN204G");
    EXPECT_TRUE(script.AllRun());
    EXPECT_TRUE(script.errors.isEmpty()) << script.errors.join("; ").toStdString();
}
