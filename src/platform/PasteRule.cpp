#include "platform/PasteRule.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include "platform/TypedFields.h"

namespace {
bool EndsWithLineEnd(const QString& text) { return text.endsWith(u'\n') || text.endsWith(u'\r'); }

// Watches every event of the application for the ways a paste enters a one-line edit. Where the
// text pasted ends with no line end, the edit pastes it itself, as ever.
class TPasteRule final : public QObject {
public:
    explicit TPasteRule(QApplication& app) : QObject(&app) { app.installEventFilter(this); }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
                return Key(receiver, *static_cast<QKeyEvent*>(event));
            case QEvent::Show:
                Menu(receiver);
                return false;
            case QEvent::Drop:
                return Drop(receiver, *static_cast<QDropEvent*>(event));
            case QEvent::MouseButtonRelease:
                return SelectionPaste(receiver, *static_cast<QMouseEvent*>(event));
            default:
                return false;
        }
    }

private:
    // ctrl+V, shift+Insert.
    static bool Key(QObject* receiver, const QKeyEvent& key) {
        if (!key.matches(QKeySequence::Paste)) return false;
        // The edit itself, or that of the spin, date, time or combo box that has the focus.
        QLineEdit* edit = LineEditOf(receiver);
        if (!edit || edit->isReadOnly() || !EndsWithLineEnd(QGuiApplication::clipboard()->text())) return false;
        PasteOneLine(*edit);
        return true;
    }

    // The edit's menu, as the edit (or its spin or date box) made it: its 粘贴 pastes by the rule.
    static void Menu(QObject* receiver) {
        auto* menu = qobject_cast<QMenu*>(receiver);
        if (!menu || menu->objectName() != QLatin1String("qt_edit_menu")) return;
        auto* edit = qobject_cast<QLineEdit*>(menu->parent());
        if (!edit || menu->property(kRuled).toBool()) return;
        menu->setProperty(kRuled, true);
        const QString paste = QLineEdit::tr("&Paste");
        for (QAction* action : menu->actions()) {
            if (action->text() != paste && !action->text().startsWith(paste + u'\t')) continue;
            QObject::disconnect(action, nullptr, edit, nullptr);
            QObject::connect(action, &QAction::triggered, edit, [edit] { PasteOneLine(*edit); });
        }
    }

    // A drop: the edit takes it as it takes any drop, with the text the rule gives.
    static bool Drop(QObject* receiver, QDropEvent& drop) {
        auto* edit = qobject_cast<QLineEdit*>(receiver);
        const QMimeData* mime = drop.mimeData();
        if (!edit || edit->isReadOnly() || !mime || !mime->hasText() || !EndsWithLineEnd(mime->text())) return false;
        QMimeData text;
        text.setText(OneLinePaste(mime->text()));
        QDropEvent ruled(drop.position(), drop.possibleActions(), &text, drop.buttons(), drop.modifiers());
        ruled.setDropAction(drop.dropAction());
        QCoreApplication::sendEvent(edit, &ruled);
        drop.setDropAction(ruled.dropAction());
        drop.setAccepted(ruled.isAccepted());
        return true;
    }

    // The X selection pasted by the middle button.
    static bool SelectionPaste(QObject* receiver, const QMouseEvent& click) {
        auto* edit = qobject_cast<QLineEdit*>(receiver);
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!edit || click.button() != Qt::MiddleButton || edit->isReadOnly() || !clipboard->supportsSelection() ||
            !EndsWithLineEnd(clipboard->text(QClipboard::Selection)))
            return false;
        edit->deselect();
        PasteOneLine(*edit, true);
        return true;
    }

    static constexpr const char* kRuled = "pasteRule";
};
}  // namespace

QString OneLinePaste(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && (text[end - 1] == u'\n' || text[end - 1] == u'\r')) --end;
    return text.left(end);
}

void PasteOneLine(QLineEdit& edit, bool selection) {
    edit.insert(
        OneLinePaste(QGuiApplication::clipboard()->text(selection ? QClipboard::Selection : QClipboard::Clipboard)));
}

void InstallPasteRule(QApplication& app) { new TPasteRule(app); }
