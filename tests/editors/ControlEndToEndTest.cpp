// The control commands and the event answers on the real main window, offscreen: started with
// the chooser answered, wired as main() wires it, on the front-end channel to a simulated
// terminal on loopback; F61 on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "console/TermType.h"
#include "console/UnitMain.h"
#include "editors/A5ControlForms.h"
#include "editors/EditorBase.h"
#include "editors/WireEditors.h"
#include "fakes/LoopbackConsole.h"
#include "fakes/PtyPair.h"
#include "fakes/RecordingPrompt.h"
#include "fakes/TerminalSim.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"

namespace {

// Tests trigger real menu items on the main window, let a script fill in and press any dialog that
// opens, then compare what the simulated terminal received with what the operator sees in the logs
// and boxes. The script has to be queued before the trigger, because the menu command runs its
// dialog to the end. Frames and answers travel asynchronously, so a test waits for a condition
// before it reads them.
class ControlEndToEnd : public LoopbackConsoleTest {};

}  // namespace

TEST_F(ControlEndToEnd, F9FromTheMenuReachesTheTerminalAsOneFramePerGroupOfEight) {
    // DA1 has one bit per group within a block of eight and DA2 is the block number from 1. Groups
    // 1,2,9 therefore split into 03 01 (groups 1 and 2) and 01 02 (group 9, the first of block
    // two).
    script.Then("TA5F9SetForm", {{"ControlEdit", "1,2,9"}, {"StyleEdit", "1"}, {"CheckBox2", true}}, "CommitButton");
    window->MenuItem(QStringLiteral("AFN5FN009"))->trigger();
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return sim.ReceivedOf(0x05, 9).size() == 2; }));
    const auto frames = sim.ReceivedOf(0x05, 9);
    // DA1 and DA2 as sent, then the period flags and the scheme.
    EXPECT_EQ(std::vector<uint8_t>(frames[0].Raw.begin() + 14, frames[0].Raw.begin() + 16),
              (std::vector<uint8_t>{0x03, 0x01}));
    EXPECT_EQ(std::vector<uint8_t>(frames[1].Raw.begin() + 14, frames[1].Raw.begin() + 16),
              (std::vector<uint8_t>{0x01, 0x02}));
    // Both frames repeat the same data: CheckBox2 is bit 1 of the period flags, giving 02, and
    // scheme 1 goes out as 00.
    for (const auto& f : frames) {
        ASSERT_GE(f.Data.size(), 2u);
        EXPECT_EQ(std::vector<uint8_t>(f.Data.begin(), f.Data.begin() + 2), (std::vector<uint8_t>{0x02, 0x00}));
    }
    EXPECT_TRUE(A5F9SetForm.isNull());
    EXPECT_TRUE(script.AllRun());
}

TEST_F(ControlEndToEnd, EventRequestAndItsAnswerPrintTheRecords) {
    script.Then("TAEEntryForm", {{"StartEdit", "10"}, {"EndEdit", "11"}}, "OKButton");
    window->MenuItem(QStringLiteral("AFNEFN001"))->trigger();
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return !sim.ReceivedOf(0x0E, 1).empty(); }));
    const auto request = sim.ReceivedOf(0x0E, 1)[0];
    ASSERT_GE(request.Data.size(), 2u);
    EXPECT_EQ(request.Data[0], 10);
    EXPECT_EQ(request.Data[1], 11);

    TerminalSim::Uplink answer;
    answer.Afn = 0x0E;
    answer.Fn = 1;
    // After two leading bytes come the range 10 to 11 and one record: 0E is ERC14 and 0B its
    // length, 11 bytes, made of the flag byte 00 and two five-byte BCD times with the minute
    // first. 30 15 10 06 24 thus reads as 15:30 on day 10 of month 6, year 24.
    answer.Data = {0x05, 0x00, 10, 11, 0x0E, 0x0B, 0x00, 0x30, 0x15, 0x10, 0x06, 0x24, 0x31, 0x15, 0x10, 0x06, 0x24};
    sim.Send(answer);
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return Has(*window->RichEdit2, "解析成功事件个数[1],起始[10],结束[11],总个数[1]!"); }));
    const auto up = Lines(*window->RichEdit2);
    const auto at = std::find(up.begin(), up.end(), "【ERC14：终端停/上电事件】");
    ASSERT_NE(at, up.end());
    EXPECT_EQ(std::vector<std::string>(at, at + 6),
              (std::vector<std::string>{"【ERC14：终端停/上电事件】", "属性标志:0", "异常停电!", "无效停电!",
                                        "发生时间   = 2024年06月10 15:30", "上电时间   = 2024.06.10 15:31"}));
}

// "获取EC值" with the front-end link down, as the operator clicks it: the box says so once,
// nothing is sent and the form stays open. The F130 to F136 forms' button asks for nothing.
TEST_F(ControlEndToEnd, EventCounterRequestWithTheLinkDownIsRefusedAndTheFormStaysOpen) {
    sim.Close();  // the processor goes, and nothing listens where it was
    TClientSocket& link = window->Channels().ClientSocket1;
    // The client socket learns through the event loop that its peer has gone; pressing the button
    // before that could still find the link up.
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return !link.Active(); }));
    // Counted before and after, since the log may already hold sends from start-up.
    const auto sentLines = [&] {
        const auto down = Lines(*window->RichEdit1);
        return std::count_if(down.begin(), down.end(), [](const std::string& l) { return l.rfind("Send Frame (", 0) == 0; });
    };
    const auto sentBefore = sentLines();
    const int counter = window->SendEngine().SendCounter;
    struct TCase {
        const char* Item;
        const char* Form;
        bool Asks;
    };
    for (const TCase c : {TCase{"AFNEFN001", "TAEEntryForm", true}, TCase{"AFNEFN241", "TAEEntryForm", true},
                          TCase{"AFNEFN242", "TAEEntryForm", true}, TCase{"AFNEFN002", "TAEyibanForm", true},
                          TCase{"AFNEFN003N", "TAEInnerForm", true}, TCase{"AFNEFN130", "TAE130Form", false},
                          TCase{"AFNEFN136", "TAE136Form", false}}) {
        prompt.calls.clear();
        bool open = false;
        script.Then(c.Form, [&](QDialog& d) {
            Press(d, "Button1");
            // Read between the two presses, because CancelButton closes the form in any case.
            open = d.isVisible();
            Press(d, "CancelButton");
        });
        Trigger(c.Item);
        EXPECT_TRUE(script.AllRun()) << c.Item;
        EXPECT_TRUE(open) << c.Item;
        if (!c.Asks) {
            EXPECT_TRUE(prompt.calls.empty()) << c.Item;
            continue;
        }
        ASSERT_EQ(prompt.calls.size(), 1u) << c.Item;
        EXPECT_EQ(prompt.calls[0].kind, RecordingPrompt::Kind::Box) << c.Item;
        EXPECT_EQ(prompt.calls[0].text, "与前置机连接已断开.") << c.Item;
    }
    // The refusal must come before a frame is numbered, so the counter stands still as well as the
    // log.
    EXPECT_EQ(window->SendEngine().SendCounter, counter);
    EXPECT_EQ(sentLines(), sentBefore);
}

TEST_F(ControlEndToEnd, F61WritesTheCommandAtHighSpeedThenDropsBack) {
    TCOMMER& port = window->Channels().FCommer;
    // Port closed: nothing written, the high speed kept.
    window->MenuItem(QStringLiteral("AFN5FN061"))->trigger();
    EXPECT_EQ(port.BaudRate(), 115200);
    EXPECT_FALSE(Has(*window->RichEdit1, "rs232"));

    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    port.SetCommPort(pty.slavePath());
    // A speed other than 115200, so the last check can tell a drop back from a port left at the
    // high speed by the first trigger.
    port.SetBaudRate(9600);
    ASSERT_EQ(port.OpenPort(), 0);
    // Done after OpenPort, when the port has its own hold on the slave end.
    pty.CloseSlave();
    window->MenuItem(QStringLiteral("AFN5FN061"))->trigger();
    EXPECT_EQ(pty.Read(7, 5000), Rs232Command());
    EXPECT_EQ(port.BaudRate(), 9600);
    EXPECT_TRUE(Has(*window->RichEdit1, "rs232"));
    port.ClosePort();
}
