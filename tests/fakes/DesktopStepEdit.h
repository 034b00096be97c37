#pragma once
// On the X desktop, the operator's keys and mouse on a step edit (a spin, date or time edit)
// through the X server: ctrl+V, shift+Insert and the edit's menu 粘贴 (the menu key, then P) paste
// whole, a click on another field leaves the text as it went in, typed keys are filtered and the
// up key steps.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <functional>
#include <string_view>

#include "fakes/XDesktop.h"
#include "platform/StepEdit.h"

struct TDesktopStepCase {
    QString Pasted;      // kept whole by every paste way
    QString Typed;       // typed over the text, through the key filter
    QString TypedShows;  // what the edit then shows
    QString UpShows;     // and after the up key
};

// reset: the text the edit holds before each paste.
inline void ExpectDesktopStepEdit(TStepEdit& edit, QWidget& other, QWidget& window, const std::function<void()>& reset,
                                  const TDesktopStepCase& c) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return XInputFocus() == window.winId(); }, kDesktopSafetyMs));
    const auto keys = [](QStringList args) {
        return QProcess::execute(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + args) == 0;
    };
    const auto shows = [&](const QString& text) {
        return QTest::qWaitFor([&] { return edit.Edit()->text() == text; }, kDesktopSafetyMs);
    };
    for (const char* paste : {"ctrl+v", "shift+Insert", "menu"}) {
        SCOPED_TRACE(paste);
        reset();
        edit.setFocus();
        edit.selectAll();
        QApplication::clipboard()->setText(c.Pasted);
        if (std::string_view(paste) == "menu") {
            ASSERT_TRUE(keys({QStringLiteral("Menu")}));
            ASSERT_TRUE(
                QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, kDesktopSafetyMs));
            ASSERT_TRUE(keys({QStringLiteral("p")}));
        } else {
            ASSERT_TRUE(keys({QString::fromLatin1(paste)}));
        }
        EXPECT_TRUE(shows(c.Pasted)) << edit.Edit()->text().toStdString();
        ASSERT_TRUE(ClickWithTheMouse(other));
        EXPECT_TRUE(QTest::qWaitFor([&] { return other.hasFocus(); }, kDesktopSafetyMs));
        EXPECT_EQ(edit.Edit()->text(), c.Pasted);
    }
    edit.setFocus();
    edit.selectAll();
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("type"), c.Typed}), 0);
    EXPECT_TRUE(shows(c.TypedShows)) << edit.Edit()->text().toStdString();
    ASSERT_TRUE(keys({QStringLiteral("Up")}));
    EXPECT_TRUE(shows(c.UpShows)) << edit.Edit()->text().toStdString();
}
