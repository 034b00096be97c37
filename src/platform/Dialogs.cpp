#include "platform/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "PubDef/Common/Errors.h"
#include "platform/ActionName.h"
#include "platform/Guarded.h"
#include "platform/ScreenFit.h"
#include "platform/SpinBox.h"
#include "platform/WaitLoop.h"

namespace {
Dialogs::Runner g_runner;

bool Under(const QObject* object, const QObject& form) {
    for (const QObject* o = object; o; o = o->parent())
        if (o == &form) return true;
    return false;
}

// The operator's input: whatever of it a form would act on (a button, a key, a wheel, a shortcut
// of its own or a QAction's, a context menu, a touch, a drop).
bool IsInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::NonClientAreaMouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::NativeGesture:
        case QEvent::Gesture:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        default:
            return false;
    }
}

// A closed form takes no input, whatever was queued for it before its close was handled (a
// click, a key or the window manager's events during a blocking pause): while a closed form is
// alive, every event of the application passes this filter, which drops the input meant for a
// closed form or anything it owns (its controls, its QActions and QShortcuts, its menus). A
// window shown over a closed form that owns it (a form or box opened from it) is the operator's.
// The filter is installed while a closed form is alive, a form counting from its close until it
// is shown again or freed: a form kept after its close (a tool closed with its X, the add-terminal
// dialog) keeps it installed, and every event of the application passing it, for as long as that
// form lives. Only while no closed form is alive does the ordinary event flow not pass it.
class TClosedInput final : public QObject {
public:
    // form is closed from now on; Remove: no longer (shown again, or freed).
    static void Add(const QObject& form) {
        TClosedInput& f = Filter();
        f.forms_.push_back(&form);
        if (f.forms_.size() == 1 && qApp) qApp->installEventFilter(&f);
    }
    static void Remove(const QObject& form) {
        TClosedInput& f = Filter();
        std::erase(f.forms_, &form);
        if (f.forms_.empty() && qApp) qApp->removeEventFilter(&f);
    }

    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (!IsInput(event->type()) || !ForClosedForm(receiver)) return false;
        // Taken, so that nothing else is made of it (no shortcut of a key, no click of a touch);
        // a drop is refused.
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop)
            event->ignore();
        else
            event->accept();
        return true;
    }

private:
    static TClosedInput& Filter() {
        static TClosedInput filter;
        return filter;
    }

    bool ForClosedForm(const QObject* receiver) const {
        for (const QObject* o = receiver; o; o = o->parent()) {
            if (std::find(forms_.begin(), forms_.end(), o) != forms_.end()) return true;
            if (o->isWidgetType() && static_cast<const QWidget*>(o)->isWindow() &&
                static_cast<const QWidget*>(o)->isVisible())
                return false;
        }
        return false;
    }

    std::vector<const QObject*> forms_;  // closed, alive: a few at most
};

// Hears a form's shows and closes, for TOnClose, Dialogs::Closed and the closed forms' input:
// one per form, its child, found by its name. Every form run by Dialogs::exec or Dialogs::Run,
// and every form a run holds a TOnClose on, has one from its first showing on.
const char* const kCloseHubName = "termbenchCloseHub";

class TCloseHub : public QObject {
public:
    explicit TCloseHub(QWidget& form) : QObject(&form), form_(form) {
        setObjectName(QString::fromLatin1(kCloseHubName));
        form.installEventFilter(this);
    }
    // A form freed closed is no longer one.
    ~TCloseHub() override { SetClosed(false); }
    static TCloseHub* Find(const QWidget& form) {
        return static_cast<TCloseHub*>(
            form.findChild<QObject*>(QString::fromLatin1(kCloseHubName), Qt::FindDirectChildrenOnly));
    }
    static TCloseHub& Of(QWidget& form) {
        TCloseHub* hub = Find(form);
        return hub ? *hub : *new TCloseHub(form);
    }

    void Add(const std::shared_ptr<std::function<void()>>& stop) {
        std::erase_if(stops_, [](const auto& s) { return s.expired(); });
        stops_.push_back(stop);
    }
    bool Closed() const { return closed_; }
    uint64_t Closes() const { return closes_; }
    // A hidden form to be freed whose close was not heard (its hub made after it was hidden)
    // counts as closed from now on.
    void MarkClosed() {
        if (closed_) return;
        SetClosed(true);
        ++closes_;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &form_ || event->spontaneous()) return false;
        if (event->type() == QEvent::Show)
            SetClosed(false);
        else if (event->type() == QEvent::Hide && !form_.isVisible())
            Close();
        return false;
    }

private:
    void SetClosed(bool closed) {
        if (closed_ == closed) return;
        closed_ = closed;
        if (closed)
            TClosedInput::Add(form_);
        else
            TClosedInput::Remove(form_);
    }

    void Close() {
        SetClosed(true);
        ++closes_;
        // A menu of the form left open goes with it: nothing in it is chosen.
        while (QWidget* popup = QApplication::activePopupWidget()) {
            if (!Under(popup, form_)) break;
            popup->close();
            if (QApplication::activePopupWidget() == popup) break;
        }
        // A stop may add or drop stops: those of the close's moment run, each once.
        const auto stops = stops_;
        for (const auto& weak : stops)
            if (const auto stop = weak.lock()) RunGuarded([&] { (*stop)(); });
    }

    QWidget& form_;
    std::vector<std::weak_ptr<std::function<void()>>> stops_;
    bool closed_ = false;
    uint64_t closes_ = 0;
};

[[noreturn]] void Fail(const QString& text) { throw std::runtime_error(text.toStdString()); }

template <class T>
T* Find(QWidget& root, const QString& name) {
    return root.findChild<T*>(name);
}
}  // namespace

int Dialogs::exec(QDialog& form) {
    if (WaitRunning()) {
        try {
            RefuseWhileWaiting(ActionCaption(form.windowTitle()));
        } catch (const SilentAbort&) {}
        return QDialog::Rejected;
    }
    // Its closes are heard from its first showing on.
    TCloseHub::Of(form);
    FitToScreen(form);
    const TActionLoop names;
    return g_runner ? g_runner(form) : form.exec();
}

TOnClose::TOnClose(QWidget& form, std::function<void()> stop)
    : stop_(std::make_shared<std::function<void()>>(std::move(stop))) {
    TCloseHub::Of(form).Add(stop_);
}

bool Dialogs::Closed(const QWidget& form) {
    const TCloseHub* hub = TCloseHub::Find(form);
    return hub && hub->Closed();
}

void Dialogs::FreeClosed(QWidget& form) {
    TCloseHub& hub = TCloseHub::Of(form);
    if (!form.isVisible()) hub.MarkClosed();
    WhenNoWaitRuns([form = QPointer<QWidget>(&form), closes = hub.Closes()] {
        // Shown again since, or closed again (that close frees it): not this close's to free.
        const TCloseHub* h = form ? TCloseHub::Find(*form) : nullptr;
        if (!h || !h->Closed() || h->Closes() != closes || form->isVisible()) return;
        form->deleteLater();
    });
}

void Dialogs::Run(QDialog* form, std::function<TAfter(QDialog& form, int result)> then) {
    // A closed form is gone for the operator: an opener that shows one again has lost a new
    // window's place to it.
    if (Closed(*form)) {
        delete form;
        TB_ASSERT(false, "a closed form is shown again");
    }
    // Its closes are heard from its first showing on.
    TCloseHub::Of(*form);
    if (!WaitRunning()) {
        TAfter after = TAfter::Free;
        try {
            const int result = exec(*form);
            if (then) after = then(*form, result);
        } catch (...) {
            delete form;
            throw;
        }
        if (after == TAfter::Free) delete form;
        return;
    }
    FitToScreen(*form);
    QObject::connect(
        form, &QDialog::finished, form,
        [form, then = std::move(then)](int result) {
            TAfter after = TAfter::Free;
            RunGuarded([&] {
                if (then) after = then(*form, result);
            });
            // The form is the sender: freed once the signal has returned, and never under a
            // handler that waits (its own run, maybe), only once no wait runs.
            if (after == TAfter::Free) Dialogs::FreeClosed(*form);
        },
        Qt::SingleShotConnection);
    form->open();
}

void Dialogs::SetRunner(Runner runner) { g_runner = std::move(runner); }

void SetControl(QWidget& root, const QString& name, const QVariant& value) {
    if (auto* e = Find<QLineEdit>(root, name)) {
        e->setText(value.toString());
    } else if (auto* b = Find<QAbstractButton>(root, name)) {
        if (b->isChecked() != value.toBool()) b->click();
    } else if (auto* c = Find<QComboBox>(root, name)) {
        if (value.typeId() == QMetaType::QString) {
            const int i = c->findText(value.toString());
            if (i >= 0) {
                c->setCurrentIndex(i);
            } else if (c->isEditable()) {
                c->setEditText(value.toString());
            } else {
                Fail(QStringLiteral("%1 has no item %2").arg(name, value.toString()));
            }
        } else {
            c->setCurrentIndex(value.toInt());
        }
    } else if (auto* t = Find<TSpinBox>(root, name)) {
        // A number as a fill puts it; a text whole, as the operator pastes it.
        if (value.typeId() == QMetaType::QString)
            t->Edit()->setText(value.toString());
        else
            t->setValue(value.toInt());
    } else if (auto* p = Find<QPlainTextEdit>(root, name)) {
        p->setPlainText(value.toString());
    } else if (auto* t = Find<QTextEdit>(root, name)) {
        t->setPlainText(value.toString());
    } else if (root.findChild<QWidget*>(name)) {
        Fail(QStringLiteral("%1: cannot set a control of this kind").arg(name));
    } else {
        Fail(QStringLiteral("no control %1 in %2").arg(name, root.objectName()));
    }
}

void Press(QWidget& root, const QString& name) {
    auto* b = Find<QAbstractButton>(root, name);
    if (!b) Fail(QStringLiteral("no button %1 in %2").arg(name, root.objectName()));
    // As the operator's click: what it runs is named by the button.
    const TActionScope scope(ActionCaption(b->text()));
    b->click();
}

DialogScript::DialogScript() {
    Dialogs::SetRunner([this](QDialog& form) { return Run(form); });
}

DialogScript::~DialogScript() { Dialogs::SetRunner({}); }

DialogScript& DialogScript::Then(const QString& formName, Action action) {
    steps_.push_back({formName, std::move(action)});
    return *this;
}

DialogScript& DialogScript::Then(const QString& formName, Fills fills, const QString& button) {
    return Then(formName, [fills = std::move(fills), button](QDialog& form) {
        for (const auto& [name, value] : fills) SetControl(form, name, value);
        Press(form, button);
    });
}

int DialogScript::Run(QDialog& form) {
    const QString name = form.objectName();
    shown << name;
    if (steps_.empty() || steps_.front().form != name) {
        unexpected << name;
        return QDialog::Rejected;
    }
    Step step = std::move(steps_.front());
    steps_.pop_front();
    // The step runs once the form's modal loop is up, as a user's input would.
    QTimer::singleShot(0, &form, [this, &form, name, action = std::move(step.action)] {
        bool failed = false;
        try {
            action(form);
        } catch (const std::exception& e) {
            failed = true;
            errors << name + QStringLiteral(": ") + QString::fromUtf8(e.what());
        }
        if (form.isVisible()) {
            if (!failed) leftOpen << name;
            form.reject();
        }
    });
    return form.exec();
}
