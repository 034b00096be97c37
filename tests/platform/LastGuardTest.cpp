// The last guard where the application dispatches events: what a slot, timer, posted call or
// event handler without a guard of its own lets escape is told as RunGuarded tells it, and the
// program goes on.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <functional>
#include <stdexcept>
#include <vector>

#include "PubDef/Common/Errors.h"
#include "fakes/RecordingPrompt.h"
#include "platform/Application.h"
#include "platform/WaitLoop.h"
#include "fakes/SafetyBound.h"

namespace {

using TBody = std::function<void()>;

// An object whose own event handler runs the body.
class TReceiver : public QObject {
public:
    explicit TReceiver(TBody body) : body_(std::move(body)) {}
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        body_();
        return true;
    }

private:
    TBody body_;
};

// Each way in from the message loop runs the body once and returns when it has run.
struct TWay {
    const char* Name;
    std::function<void(const TBody&)> Deliver;
};

const std::vector<TWay>& Ways() {
    static const std::vector<TWay> ways = {
        {"slot of a clicked button",
         [](const TBody& body) {
             QPushButton button;
             button.show();
             QObject::connect(&button, &QPushButton::clicked, &button, body);
             QTest::mouseClick(&button, Qt::LeftButton);
         }},
        {"timer",
         [](const TBody& body) {
             bool ran = false;
             QTimer timer;
             timer.setSingleShot(true);
             QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
                 ran = true;
                 body();
             });
             timer.start(0);
             EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, kSafetyBoundMs));
         }},
        {"posted call",
         [](const TBody& body) {
             bool ran = false;
             QObject context;
             QMetaObject::invokeMethod(
                 &context,
                 [&] {
                     ran = true;
                     body();
                 },
                 Qt::QueuedConnection);
             EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, kSafetyBoundMs));
         }},
        {"event handler",
         [](const TBody& body) {
             bool ran = false;
             TReceiver receiver([&] {
                 ran = true;
                 body();
             });
             QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
             EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, kSafetyBoundMs));
         }},
    };
    return ways;
}

TEST(LastGuard, TheTestsRunTheProgramsApplication) {
    EXPECT_NE(dynamic_cast<TApplication*>(QCoreApplication::instance()), nullptr);
}

TEST(LastGuard, WhatEscapesIsToldAsRunGuardedTellsItAndTheLoopGoesOn) {
    for (const TWay& way : Ways()) {
        RecordingPrompt prompt;
        way.Deliver([] { throw SilentAbort(); });
        EXPECT_TRUE(prompt.calls.empty()) << way.Name;
        way.Deliver([] { throw ConversionError("'x' 不是有效的整数值"); });
        way.Deliver([] { throw 42; });
        ASSERT_EQ(prompt.calls.size(), 2u) << way.Name;
        EXPECT_EQ(prompt.calls[0].kind, RecordingPrompt::Kind::Box) << way.Name;
        EXPECT_EQ(prompt.calls[0].icon, UiPrompt::Icon::Error) << way.Name;
        EXPECT_EQ(prompt.calls[0].text, "'x' 不是有效的整数值") << way.Name;
        EXPECT_EQ(prompt.calls[1].text, "Unknown error") << way.Name;
        // The same way still serves.
        bool ran = false;
        way.Deliver([&] { ran = true; });
        EXPECT_TRUE(ran) << way.Name;
        EXPECT_EQ(prompt.calls.size(), 2u) << way.Name;
    }
}

// A prompt that notes the thread each box was asked for on.
class TThreadPrompt : public RecordingPrompt {
public:
    std::vector<QThread*> threads;

protected:
    Answer ShowBox(Icon icon, const QString& title, const QString& text, Buttons buttons) override {
        threads.push_back(QThread::currentThread());
        return RecordingPrompt::ShowBox(icon, title, text, buttons);
    }
};

TEST(LastGuard, WhatEscapesOnAnotherThreadIsToldOnTheWindowsThread) {
    TThreadPrompt prompt;
    QThread worker;
    worker.start();
    QObject context;
    context.moveToThread(&worker);
    QMetaObject::invokeMethod(&context, [] { throw std::runtime_error("坏了"); }, Qt::QueuedConnection);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !prompt.calls.empty(); }, kSafetyBoundMs));
    worker.quit();
    worker.wait();
    ASSERT_EQ(prompt.calls.size(), 1u);
    EXPECT_EQ(prompt.calls[0].text, "坏了");
    EXPECT_EQ(prompt.threads, std::vector<QThread*>{QThread::currentThread()});
}

// A wait's condition runs from the wait's own loop: what it throws ends the wait and reaches
// the waiter, not the last guard.
TEST(LastGuard, AWaitsConditionThatThrowsEndsTheWaitForItsCaller) {
    RecordingPrompt prompt;
    int asked = 0;
    EXPECT_THROW(WaitUntil(
                     [&]() -> bool {
                         if (++asked == 1) throw std::runtime_error("条件出错");
                         return true;
                     },
                     -1, "测试"),
                 std::runtime_error);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(WaitRunning());
    EXPECT_TRUE(prompt.calls.empty());
}

}  // namespace
