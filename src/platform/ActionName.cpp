#include "platform/ActionName.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>

namespace {
thread_local const TActionScope* t_scope = nullptr;
// Nested loops now: a click noted in an outer loop names nothing inside an inner one.
thread_local int t_loops = 0;

struct TNoted {
    QPointer<const QObject> source;
    QString name;
    int loops = 0;
    unsigned generation = 0;
};
thread_local TNoted t_noted;

void Note(const QObject& source, const QString& caption) {
    const unsigned generation = t_noted.generation + 1;
    t_noted = {&source, ActionCaption(caption), t_loops, generation};
    // The click's handlers run while the event that caused it is delivered; once control is
    // back in the loop, the click is over.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app,
            [generation] {
                if (t_noted.generation == generation) t_noted = {{}, {}, 0, generation};
            },
            Qt::QueuedConnection);
}

// The events a click on a button or a pop-up item is delivered in: a mouse release, a key
// (space on a button, Enter in a menu), the timer of an animated click (Enter in a dialog, a
// button's shortcut), an item's shortcut.
class TInputTracker final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonRelease:
            case QEvent::KeyRelease:
            case QEvent::KeyPress:
            case QEvent::Timer:
                break;
            case QEvent::Shortcut:
                if (auto* action = qobject_cast<QAction*>(watched)) NoteClicked(*action);
                break;
            default:
                return false;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(watched)) {
            if (event->type() != QEvent::KeyPress) NoteClicked(*button);
        } else if (auto* menu = qobject_cast<QMenu*>(watched)) {
            if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyPress)
                if (const QAction* action = menu->activeAction()) NoteClicked(*action);
        }
        return false;
    }
};
}  // namespace

QString ActionCaption(const QString& caption) {
    static const QRegularExpression accelerator(QStringLiteral("\\(&.\\)"));
    // Blanks that only space out a Chinese caption ("升  源").
    static const QRegularExpression spacing(QStringLiteral("(?<=[^\\x{0}-\\x{7F}])\\s+(?=[^\\x{0}-\\x{7F}])"));
    QString s = caption;
    s.remove(accelerator);
    s.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    s.remove(QLatin1Char('&'));
    s.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    s.remove(spacing);
    return s.simplified();
}

TActionScope::TActionScope(const QString& name) : name_(name), outer_(t_scope) { t_scope = this; }

TActionScope::~TActionScope() { t_scope = outer_; }

TActionLoop::TActionLoop() : scopes_(t_scope) {
    t_scope = nullptr;
    ++t_loops;
}

TActionLoop::~TActionLoop() {
    t_scope = scopes_;
    --t_loops;
}

QString CurrentAction() {
    for (const TActionScope* s = t_scope; s; s = s->outer_)
        if (!s->name_.isEmpty()) return s->name_;
    if (t_noted.source && t_noted.loops == t_loops) return t_noted.name;
    return {};
}

void NoteClicked(const QAbstractButton& button) { Note(button, button.text()); }

void NoteClicked(const QAction& action) { Note(action, action.text()); }

void InstallInputTracker() {
    static QPointer<TInputTracker> tracker;
    QCoreApplication* app = QCoreApplication::instance();
    if (tracker || !app) return;
    tracker = new TInputTracker(app);
    app->installEventFilter(tracker);
}
