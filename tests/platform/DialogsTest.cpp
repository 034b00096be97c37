// A closed form takes no input, whatever was queued before its close was handled: no button,
// key, wheel, shortcut, context menu or touch of it runs, nor a menu of it left open; shown again
// it takes input as before. The input is given as Qt's test functions give it, or sent to its
// control as Qt delivers it (a wheel, a context menu, a touch), offscreen and on an X desktop
// alike; on an X desktop with a window manager a click is also queued behind the close as the
// operator's is while the program handles nothing (a blocking pause), and Qt handles it in order
// afterwards.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointingDevice>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "fakes/XDesktop.h"
#include "fakes/XQueuedInput.h"
#include "platform/Dialogs.h"

namespace {

// A control that takes touches itself (as a view scrolled by a finger does): runs touched at the
// end of each touch on it.
class TouchPad : public QWidget {
public:
    TouchPad(QWidget* parent, std::function<void()> touched) : QWidget(parent), touched_(std::move(touched)) {
        setAttribute(Qt::WA_AcceptTouchEvents);
        setMinimumHeight(32);
    }

protected:
    bool event(QEvent* e) override {
        switch (e->type()) {
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
                e->accept();
                return true;
            case QEvent::TouchEnd:
                touched_();
                e->accept();
                return true;
            default:
                return QWidget::event(e);
        }
    }

private:
    std::function<void()> touched_;
};

// A form with a control for each kind of input, counting what each ran.
class InputForm : public QDialog {
public:
    InputForm() {
        setObjectName(QStringLiteral("InputForm"));
        resize(320, 240);
        auto* layout = new QVBoxLayout(this);
        send = new QPushButton(QStringLiteral("发送"), this);
        pad = new TouchPad(this, [this] { ++ran["touch"]; });
        cancel = new QPushButton(QStringLiteral("取消"), this);
        edit = new QLineEdit(this);
        spin = new QSpinBox(this);
        spin->setRange(0, 100);
        for (QWidget* w : std::initializer_list<QWidget*>{send, pad, cancel, edit, spin}) layout->addWidget(w);
        for (QPushButton* b : {send, cancel}) b->setAutoDefault(false);
        QObject::connect(send, &QPushButton::clicked, this, [this] { ++ran["button"]; });
        QObject::connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        QObject::connect(edit, &QLineEdit::textEdited, this, [this] { ++ran["key"]; });
        QObject::connect(spin, &QSpinBox::valueChanged, this, [this] { ++ran["wheel"]; });
        send->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(send, &QWidget::customContextMenuRequested, this, [this] { ++ran["context menu"]; });
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
        addAction(action);
        QObject::connect(action, &QAction::triggered, this, [this] { ++ran["action"]; });
        auto* shortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+T")), this);
        QObject::connect(shortcut, &QShortcut::activated, this, [this] { ++ran["shortcut"]; });
    }

    QPushButton* send;
    TouchPad* pad;
    QPushButton* cancel;
    QLineEdit* edit;
    QSpinBox* spin;
    std::map<std::string, int> ran;

private:
    // A form with a run hears its closes so.
    TOnClose closed_{*this, [] {}};
};

QPoint Middle(const QWidget& w) { return w.rect().center(); }

// Each kind of input, given as the operator's: what it runs is counted by its name.
struct TInput {
    const char* name;
    std::function<void(InputForm&)> give;
};

const QPointingDevice* TouchScreen() {
    static QPointingDevice* const device = QTest::createTouchDevice();
    return device;
}

const TInput kInputs[] = {
    {"button", [](InputForm& f) { QTest::mouseClick(f.send, Qt::LeftButton, {}, Middle(*f.send)); }},
    {"key", [](InputForm& f) { QTest::keyClick(f.edit, Qt::Key_7); }},
    {"wheel",
     [](InputForm& f) {
         const QPointF at = Middle(*f.spin);
         QWheelEvent wheel(at, f.spin->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                           false);
         QApplication::sendEvent(f.spin, &wheel);
     }},
    {"action", [](InputForm& f) { QTest::keyClick(f.edit, Qt::Key_R, Qt::ControlModifier); }},
    {"shortcut", [](InputForm& f) { QTest::keyClick(f.edit, Qt::Key_T, Qt::ControlModifier); }},
    {"context menu",
     [](InputForm& f) {
         QContextMenuEvent menu(QContextMenuEvent::Mouse, Middle(*f.send), f.send->mapToGlobal(Middle(*f.send)));
         QApplication::sendEvent(f.send, &menu);
     }},
    // A finger put on the pad and lifted.
    {"touch",
     [](InputForm& f) {
         const QPointF at = Middle(*f.pad);
         const std::pair<QEvent::Type, QEventPoint::State> steps[] = {{QEvent::TouchBegin, QEventPoint::State::Pressed},
                                                                      {QEvent::TouchEnd, QEventPoint::State::Released}};
         for (const auto& [type, state] : steps) {
             QTouchEvent touch(type, TouchScreen(), Qt::NoModifier,
                               {QEventPoint(0, state, at, f.pad->mapToGlobal(at))});
             QApplication::sendEvent(f.pad, &touch);
         }
     }},
};

// Every kind of input: taken while the form is open, none run once it is closed (Cancel, its X,
// hidden by the program), taken again once it is shown again.
TEST(DialogsTest, AClosedFormTakesNoInputUntilItIsShownAgain) {
    const std::pair<const char*, std::function<void(QDialog&)>> closes[] = {
        {"Cancel", [](QDialog& d) { d.reject(); }},
        {"its X", [](QDialog& d) { d.close(); }},
        {"hidden by the program", [](QDialog& d) { d.hide(); }},
    };
    for (const auto& [how, close] : closes) {
        SCOPED_TRACE(how);
        InputForm form;
        const auto showAndGiveAll = [&] {
            form.show();
            form.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&form, kDesktopSafetyMs));
            form.edit->setFocus();
            for (const TInput& input : kInputs) input.give(form);
        };
        showAndGiveAll();
        for (const TInput& input : kInputs) EXPECT_EQ(form.ran[input.name], 1) << "open: " << input.name;

        form.ran.clear();
        close(form);
        ASSERT_TRUE(Dialogs::Closed(form));
        for (const TInput& input : kInputs) input.give(form);
        for (const TInput& input : kInputs) EXPECT_EQ(form.ran[input.name], 0) << "closed: " << input.name;
        EXPECT_EQ(form.edit->text().toStdString(), "7");

        // Shown again (the self-defined frame tool shows its closed window so): it takes input.
        showAndGiveAll();
        for (const TInput& input : kInputs) EXPECT_EQ(form.ran[input.name], 1) << "shown again: " << input.name;
        form.hide();
    }
}

// A form run by Dialogs::exec hears its closes without a run of its own: once closed it takes no
// input either.
TEST(DialogsTest, AFormRunWithoutARunOfItsOwnTakesNoInputOnceClosed) {
    QDialog form;
    form.setObjectName(QStringLiteral("PlainForm"));
    auto* ok = new QPushButton(QStringLiteral("确定"), &form);
    int ran = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++ran; });
    DialogScript script;
    script.Then("PlainForm", [&](QDialog& d) {
        d.reject();
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    EXPECT_EQ(Dialogs::exec(form), QDialog::Rejected);
    EXPECT_TRUE(script.AllRun());
    EXPECT_EQ(ran, 0);
}

// A key given to a closed form is no shortcut of the window the operator sees, and a menu of the
// form left open closes with it: nothing in it runs.
TEST(DialogsTest, AClosedFormsKeysAndMenusRunNothingElsewhere) {
    QWidget home;
    int homeRan = 0;
    auto* quit = new QAction(&home);
    quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    quit->setShortcutContext(Qt::ApplicationShortcut);
    home.addAction(quit);
    QObject::connect(quit, &QAction::triggered, [&] { ++homeRan; });
    home.show();
    const auto activate = [](QWidget& w) {
        w.activateWindow();
        return QTest::qWaitForWindowActive(&w, kDesktopSafetyMs);
    };

    InputForm form;
    form.show();
    ASSERT_TRUE(activate(form));
    form.edit->setFocus();
    form.reject();
    ASSERT_TRUE(activate(home));
    QTest::keyClick(form.edit, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(homeRan, 0);
    QTest::keyClick(&home, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(homeRan, 1);

    form.show();
    ASSERT_TRUE(activate(form));
    auto* menu = new QMenu(&form);
    int chosen = 0;
    QAction* item = menu->addAction(QStringLiteral("删除"));
    QObject::connect(item, &QAction::triggered, [&] { ++chosen; });
    menu->popup(form.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu, kDesktopSafetyMs));
    form.reject();
    EXPECT_FALSE(menu->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    EXPECT_EQ(chosen, 0);
}

// On the X desktop: input queued behind a form's close while the program handles none (the X,
// 取消 or Escape, then a click on 发送) is handled in order once it runs its loop again, and
// the click runs nothing; the form shown again takes the operator's click.
TEST(DesktopClosedInputTest, AClickQueuedBehindAFormsCloseRunsNothing) {
    if (!XDesktop()) GTEST_SKIP() << "offscreen nothing is queued by a window system: run under X";
    for (const TQueuedClose how : kQueuedCloses) {
        SCOPED_TRACE(QueuedCloseName(how));
        InputForm form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form, kDesktopSafetyMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return XInputFocus() == form.winId(); }, kDesktopSafetyMs));
        const TWindowEvents releases(form, QEvent::MouseButtonRelease);
        // Queued without the loop running between: the close, then the click.
        ASSERT_TRUE(QueueCloseThenClick(form, how, *form.cancel, *form.send));
        const int clicks = how == TQueuedClose::CancelButton ? 2 : 1;
        ASSERT_TRUE(QTest::qWaitFor([&] { return releases.count == clicks; }, kDesktopSafetyMs));
        EXPECT_TRUE(Dialogs::Closed(form));
        EXPECT_EQ(form.ran["button"], 0);

        form.ran.clear();
        form.show();
        ASSERT_TRUE(ClickWithTheMouse(*form.send));
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.ran["button"] == 1; }, kDesktopSafetyMs));
    }
}

}  // namespace
