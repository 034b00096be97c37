// What a socket, serial or timer handler has to tell goes to the handler sink as a line; a
// question still asks, and outside a handler every box is shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/RecordingPrompt.h"
#include "platform/UiPrompt.h"
#include "platform/WaitLoop.h"

namespace {

TEST(UiPromptTest, InsideAHandlerABoxThatAsksNothingIsALineOfTheSink) {
    RecordingPrompt prompt;
    std::vector<std::string> lines;
    int owner = 0;
    SetHandlerSink(&owner, [&](const QString& t) { lines.push_back(t.toStdString()); });
    {
        const THandlerScope handler;
        Prompt().Message(QStringLiteral("终端不在线！！！"));
        Prompt().Warning(QStringLiteral("请选择终端!!!"), QStringLiteral("警告!!!"));
        Prompt().Tell(UiPrompt::Icon::Error, {}, QStringLiteral("签名失败"));
        prompt.answers = {UiPrompt::Answer::Ok};
        EXPECT_EQ(Prompt().Question(QStringLiteral("继续？"), {}, UiPrompt::Buttons::OkCancel), UiPrompt::Answer::Ok);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"终端不在线！！！", "请选择终端!!!", "签名失败"}));
    ASSERT_EQ(prompt.calls.size(), 1u);
    EXPECT_EQ(prompt.calls[0].text, "继续？");

    // Outside a handler, and once its owner has gone, the box is shown.
    Prompt().Message(QStringLiteral("A"));
    ClearHandlerSink(&lines);  // not the owner: stays
    ClearHandlerSink(&owner);
    {
        const THandlerScope handler;
        Prompt().Message(QStringLiteral("B"));
    }
    ASSERT_EQ(prompt.calls.size(), 3u);
    EXPECT_EQ(prompt.calls[1].text, "A");
    EXPECT_EQ(prompt.calls[2].text, "B");
    EXPECT_EQ(lines.size(), 3u);
}

}  // namespace
