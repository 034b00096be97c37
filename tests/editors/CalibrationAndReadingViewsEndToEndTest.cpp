// The manual calibration form and the class-1 reading view through the real main window,
// offscreen, on the front-end channel to a simulated terminal on loopback: opened by their
// menu item or hot key, run by a dialog script, their frames sent by the send engine and the
// terminal's answers brought back by the receive path.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <memory>
#include <vector>

#include "console/TermList.h"
#include "console/TermType.h"
#include "console/UnitMain.h"
#include "editors/ACF248S.h"
#include "editors/EditorBase.h"
#include "editors/WireEditors.h"
#include "editors/frmA5F5X.h"
#include "fakes/LoopbackConsole.h"
#include "fakes/RecordingPrompt.h"
#include "fakes/TerminalSim.h"
#include "platform/Dialogs.h"
#include "platform/FormBuilder.h"
#include "platform/IniFile.h"
#include "platform/TreeList.h"

namespace {

class CalibrationAndViewsEndToEnd : public LoopbackConsoleTest {};

TEST_F(CalibrationAndViewsEndToEnd, ReadingViewFromTheMenuListsTheAnsweredMeters) {
    // Reading time 2024-03-15 12:45, one meter (point 3) of one rate: 1234.5678 and 1000.0001.
    sim.Canned[{0x0C, 248}] = {0x45, 0x12, 0x15, 0x03, 0x24, 0x01, 0x04, 0x01, 0x01,
                                0x78, 0x56, 0x34, 0x12, 0x00, 0x01, 0x00, 0x00, 0x10, 0x00};
    std::vector<std::map<std::string, std::string>> rows;
    script.Then("TACF248SForm", [&](QDialog& d) {
        Press(d, "btnQuery");
        auto* list = d.findChild<TTreeList*>("cxTreeList");
        TerminalSim::WaitFor([&] { return list->topLevelItemCount() >= 6; });
        rows = list->Rows();
        Press(d, "btnClose");
    });
    window->MenuItem(QStringLiteral("AFNCF248"))->trigger();
    EXPECT_TRUE(script.AllRun());
    const auto requests = sim.ReceivedOf(0x0C, 248);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Raw[14], 0xFF);  // Pn FFFFH: the DA of all points, FFH 00H
    EXPECT_EQ(requests[0].Raw[15], 0x00);
    const std::vector<std::map<std::string, std::string>> expected = {
        {{"cxTLItemName", "抄表日期"}, {"cxTLItemValue", "2024年03月15 12:45"}},
        {{"cxTLItemName", "上传电表个数"}, {"cxTLItemValue", " 1"}},
        {{"cxTLItemName", "第 1个电表测量点号"}, {"cxTLItemValue", " 3"}},
        {{"cxTLItemName", "第 1个电表费率数"}, {"cxTLItemValue", " 1"}},
        {{"cxTLItemName", "第1个电表正向有功总电能示值"}, {"cxTLItemValue", "1234.5678"}},
        {{"cxTLItemName", "第 1个电表费率 1正向有功总电能示值"}, {"cxTLItemValue", "1000.0001"}},
    };
    EXPECT_EQ(rows, expected);
    EXPECT_TRUE(ACF248SForm.isNull());
}

TEST_F(CalibrationAndViewsEndToEnd, ManualCalibrationByF7ShowsConfirmationAndDenial) {
    sim.Confirms.insert({0x05, 201});
    QString confirmed, denied;
    script.Then("TA5F5XForm", [&](QDialog& d) {
        auto* hint = d.findChild<QLabel*>("LHint");
        Press(d, "BtnInit");
        TerminalSim::WaitFor([&] { return hint->text() == QStringLiteral("终端确认！"); });
        confirmed = hint->text();
        Press(d, "BtnClearAll");  // the terminal denies AFN 01H F10
        TerminalSim::WaitFor([&] { return hint->text() == QStringLiteral("终端否认！"); });
        denied = hint->text();
        Press(d, "BtnCancel");
    });
    window->FormKeyDown(Qt::Key_F7);
    EXPECT_TRUE(script.AllRun());
    EXPECT_EQ(confirmed, QStringLiteral("终端确认！"));
    EXPECT_EQ(denied, QStringLiteral("终端否认！"));
    EXPECT_EQ(sim.ReceivedOf(0x05, 201).size(), 1u);
    EXPECT_EQ(sim.ReceivedOf(0x01, 10).size(), 1u);
    EXPECT_TRUE(A5F5XForm.isNull());  // freed when closed with Cancel
}

}  // namespace
