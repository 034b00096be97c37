#include "platform/KeyFilter.h"

#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

namespace {

// Lives as a child of its edit, so it goes with it.
class TEditKeyFilter : public QObject {
public:
    TEditKeyFilter(QWidget& edit, TKeyTakes takes, TKeyDropped dropped)
        : QObject(&edit), takes_(std::move(takes)), dropped_(std::move(dropped)) {
        edit.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != parent()) return false;
        if (event->type() == QEvent::KeyPress) return DropsKey(*static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::InputMethod) FilterCommit(*static_cast<QInputMethodEvent*>(event));
        return false;
    }

private:
    bool DropsKey(const QKeyEvent& key) const {
        // A paste by key goes in whole, as by the menu.
        if (key.matches(QKeySequence::Paste)) return false;
        // Control keys (backspace, Enter, Escape ...) and commands with ctrl (select all ...)
        // put no character into the edit; with alt as well, ctrl types one (AltGr).
        const QString text = key.text();
        if (text.isEmpty() || !text.front().isPrint()) return false;
        const Qt::KeyboardModifiers mods = key.modifiers();
        if (mods.testFlag(Qt::ControlModifier) && !mods.testFlag(Qt::AltModifier)) return false;
        bool drops = false;
        for (const QChar c : text) drops = drops || !takes_(c);
        if (drops) Tell(text);
        return drops;
    }

    void FilterCommit(QInputMethodEvent& event) const {
        const QString commit = event.commitString();
        QString kept;
        for (const QChar c : commit)
            if (takes_(c)) kept += c;
        if (kept.size() == commit.size()) return;
        Tell(commit);
        event.setCommitString(kept, event.replacementStart(), event.replacementLength());
    }

    void Tell(const QString& text) const {
        if (!dropped_) return;
        for (const QChar c : text)
            if (!takes_(c)) dropped_(c);
    }

    TKeyTakes takes_;
    TKeyDropped dropped_;
};

}  // namespace

void SetKeyFilter(QWidget& edit, TKeyTakes takes, TKeyDropped dropped) {
    new TEditKeyFilter(edit, std::move(takes), std::move(dropped));
}

bool DigitKey(QChar c) { return c >= u'0' && c <= u'9'; }

TKeyTakes KeysOf(QString characters) {
    return [characters = std::move(characters)](QChar c) { return characters.contains(c); };
}
