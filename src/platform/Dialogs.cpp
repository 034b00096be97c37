#include "platform/Dialogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>
#include <exception>
#include <stdexcept>
#include <utility>

#include "PubDef/Common/Errors.h"
#include "platform/ActionName.h"
#include "platform/Guarded.h"
#include "platform/ScreenFit.h"
#include "platform/WaitLoop.h"

namespace {
Dialogs::Runner g_runner;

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
    FitToScreen(form);
    const TActionLoop names;
    return g_runner ? g_runner(form) : form.exec();
}

void Dialogs::Run(QDialog* form, std::function<TAfter(QDialog& form, int result)> then) {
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
            if (after == TAfter::Free)
                WhenNoWaitRuns([form = QPointer<QDialog>(form)] {
                    if (form) form->deleteLater();
                });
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
    } else if (auto* s = Find<QSpinBox>(root, name)) {
        s->setValue(value.toInt());
    } else if (auto* d = Find<QDoubleSpinBox>(root, name)) {
        d->setValue(value.toDouble());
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
