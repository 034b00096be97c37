// The manual calibration form and the data statistics form, offscreen: their frames taken by a
// recording host, their answers loaded as the dispatch loads them, their export written into a
// temporary folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <memory>
#include <string>
#include <vector>

#include "editors/dataBlock.h"
#include "editors/frmA5F5X.h"
#include "fakes/ConsoleRig.h"
#include "fakes/TerminalSim.h"
#include "platform/FormBuilder.h"
#include "platform/TreeList.h"
#include "platform/Spreadsheet.h"
#include "platform/WaitLoop.h"
#include "editors/RecordingHostFixture.h"

using ::testing::ElementsAre;

namespace {

// ---- manual calibration --------------------------------------------------------------------

class ManualCalibration : public RecordingHost {
protected:
    void SetUp() override {
        // The base fixture is set up before the form is built, so the form never exists without
        // it.
        RecordingHost::SetUp();
        form = std::make_unique<TA5F5XForm>(nullptr);
    }
    std::unique_ptr<TA5F5XForm> form;
};

TEST_F(ManualCalibration, ErrorCommandOfTheChosenPhase) {
    // One press of BtnCali on a form with one edit filled. An empty sent list means that no frame
    // may go out, and an empty message means that no prompt may appear.
    struct Case {
        const char* radio;  // nullptr: none chosen
        const char* edit;
        const char* text;
        std::vector<TSent> sent;
        std::string message;
    };
    // The three data bytes are BCD, lowest digits first, with three decimals. The top bit of the
    // last byte is the sign, so -0.125 gives 25 01 80 and 12.5 gives 00 25 01. That bit leaves
    // three bits for the hundreds digit, which is why 799.999 (99 99 79) is the largest value.
    const Case cases[] = {
        {"RBB05", "EdtB05", "-0.125", {{"frame", 0x05, 207, 0, {0x25, 0x01, 0x80}}}, ""},
        {"RBA10", "EdtA10", "12.5", {{"frame", 0x05, 203, 0, {0x00, 0x25, 0x01}}}, ""},
        {"RBC05", "EdtC05", "", {}, "应该输入数值!"},
        {"RBC10", "EdtC10", "1.2.3", {}, "输入的数值不正确!"},
        // A.25 holds 799.999: one step more is refused naming the choice, never cut to its digits.
        {"RBB05", "EdtB05", "799.999", {{"frame", 0x05, 207, 0, {0x99, 0x99, 0x79}}}, ""},
        {"RBA05", "EdtA05", "-800", {}, "分A 0.5L：数值范围为-799.999~799.999"},
        {nullptr, "EdtA10", "1", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The recordings belong to the fixture and would otherwise carry over from one case to the
        // next.
        sent.clear();
        prompt.calls.clear();
        // A fresh form drops the radio choice and text of the previous case. The new form is
        // constructed before the assignment destroys the old one, so two exist for a moment.
        form = std::make_unique<TA5F5XForm>(nullptr);
        if (c.radio) SetControl(*form, c.radio, true);
        SetControl(*form, c.edit, QString::fromUtf8(c.text));
        Press(*form, "BtnCali");
        EXPECT_EQ(sent, c.sent);
        // The hint is expected in every case, even when the value is refused or no phase is
        // chosen.
        EXPECT_EQ(form->LHint->text().toStdString(), "提示：发送校准误差命令...");
        if (c.message.empty())
            EXPECT_TRUE(prompt.calls.empty());
        else
            EXPECT_EQ(prompt.onlyText(), c.message);
    }
}

TEST_F(ManualCalibration, PlainCommandsAndTheVoltageCurrentSequence) {
    // Two edits are filled so that the check at the end, that all are empty, can fail.
    SetControl(*form, "EdtA10", "220.1");
    SetControl(*form, "EdtC05", "1.5");
    Press(*form, "BtnInit");
    EXPECT_EQ(form->LHint->text().toStdString(), "提示：发送初始化命令...");
    Press(*form, "BtnClearAll");
    EXPECT_EQ(form->LHint->text().toStdString(), "提示：发送总清命令...");
    // A frame handled while the first request goes (an answer that comes meanwhile) selects
    // terminal 2: the second request still goes to terminal 1.
    const auto request = EditorHost().SendRequestFor;
    // The wrapper calls the copy taken above; going through the host's own member again would
    // recurse without end. The selection changes only after the call returns, so the first request
    // still sees the old one.
    EditorHost().SendRequestFor = [this, request](uint8_t afn, uint16_t fn, uint16_t pn, TSendTarget& to) {
        const bool sent = request(afn, fn, pn, to);
        selected = 2;
        return sent;
    };
    // The faster clock covers this one press. Setting it back to 1 keeps it from affecting waits
    // in later tests.
    SetWaitClockSpeed(1000);
    Press(*form, "BtnCaliCV");
    SetWaitClockSpeed(1);
    EXPECT_EQ(form->LHint->text().toStdString(), "提示：发送校准电压电流命令...");
    EXPECT_THAT(sent, ElementsAre(TSent{"query", 0x05, 201, 0, {}}, TSent{"query", 0x01, 10, 0, {}},
                                  TSent{"request", 0x05, 202, 0, {}, 1}, TSent{"request", 0x0C, 25, 1, {}, 1}));
    // "校电压电流" clears the edits first.
    for (const TA5F5XChoice& c : kA5F5XChoices)
        EXPECT_TRUE(form->findChild<QLineEdit*>(c.Edit)->text().isEmpty()) << c.Edit;
}

// ---- data statistics ------------------------------------------------------------------------

class DataStatistics : public RecordingHost {
protected:
    // A class-1 F129 answer of point pn, reading time 2024-03-15 12:45, total and four rates.
    void Receive(uint16_t pn, uint8_t afn = 0x0C, uint16_t fn = 129) {
        TerminalSim::Uplink u;
        u.Afn = afn;
        u.Fn = fn;
        u.Pn = pn;
        // The time is BCD from minute to year: 45 12 15 03 24 is shown as 24-03-15 12:45. The
        // final 4 is the number of rates.
        u.Data = {0x45, 0x12, 0x15, 0x03, 0x24, 4};
        // Five values follow, the total at i = 0 and then the rates. Point 5 gets 500 to 504, so a
        // value in the wrong row or column shows up.
        for (int i = 0; i <= 4; ++i) {
            const Bytes v = A14(100 * pn + i, 0);
            u.Data.insert(u.Data.end(), v.begin(), v.end());
        }
        // The answer goes in as a whole frame through the receive path, so parsing and dispatch
        // are tested along with the form.
        const Bytes frame = sim.Build(u);
        rig.path->ParseInBuf(frame.data(), static_cast<int>(frame.size()), 0);
    }
    ConsoleRig rig{0};
    TerminalSim sim;
};

TEST_F(DataStatistics, AnswersFillTheOpenFormOnlyAndExportToASheet) {
    BindEditorHost(rig.console, nullptr);
    auto form = std::make_unique<TForm1>(nullptr);
    Receive(1);
    Receive(2);
    EXPECT_EQ(form->cxTreeList->topLevelItemCount(), 2);
    Press(*form, "btnClear");
    EXPECT_EQ(form->cxTreeList->topLevelItemCount(), 0);
    // Points 3 to 5 arrive after the clear, so rows[0] being point 3 shows that the old rows are
    // gone.
    for (uint16_t pn : {3, 4, 5}) Receive(pn);
    const auto rows = form->cxTreeList->Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].at("PN"), "3");
    EXPECT_EQ(rows[0].at("TIME"), "24-03-15 12:45");
    EXPECT_EQ(rows[2].at("RATE4"), "504.0000");

    // The second filter and a name without extension: ".xls".
    prompt.answers = {UiPrompt::Answer::Yes};
    prompt.files = {dir.filePath("stat")};
    prompt.filterIndexes = {1};
    Press(*form, "btnExport");
    EXPECT_EQ(prompt.calls.back().text, "保存了 3 项");
    const Spreadsheet::Table sheet = Spreadsheet::ReadXlsx(dir.filePath("stat.xls").toStdString()).ToTable();
    // One heading row and three points.
    ASSERT_EQ(sheet.size(), 4u);
    EXPECT_THAT(sheet[0], ElementsAre("测量点号", "抄表时间(年-月-日 时:分)", "电表正向有功总电能示值",
                                      "电表费率1正向有功总电能示值", "电表费率2正向有功总电能示值",
                                      "电表费率3正向有功总电能示值", "电表费率4正向有功总电能示值", "时标(年-月-日)"));
    // The row stops one cell short of the eight headings, because the answers built above carry no
    // date for the last column.
    EXPECT_THAT(sheet[3], ElementsAre("5", "24-03-15 12:45", "500.0000", "501.0000", "502.0000", "503.0000", "504.0000"));

    // Closed, it takes nothing more.
    form.reset();
    // The dispatch must hold no pointer to the destroyed form, since the answer for point 6 below
    // still passes through it.
    EXPECT_EQ(rig.dispatch.Core.Statistics, nullptr);
    Receive(6);
}

TEST_F(DataStatistics, QueryByTheChosenItemAndEmptyExport) {
    TForm1 form(nullptr);
    Press(form, "btnQuery");
    SetControl(form, "cbb1", 1);
    Press(form, "btnQuery");
    // The item selected at the start sends a query, while item 1 of cbb1 takes the history route
    // with its own AFN, Fn and Pn.
    EXPECT_THAT(sent, ElementsAre(TSent{"query", 0x0C, 129, 2, {}}, TSent{"history", 0x0D, 161, 32, {}}));
    // No answer was received, so the list is empty and the export ends with this single message.
    Press(form, "btnExport");
    EXPECT_EQ(prompt.onlyText(), "无可导出数据！");
}

}  // namespace
