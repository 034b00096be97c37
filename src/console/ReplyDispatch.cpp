#include "console/ReplyDispatch.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "PubDef/AFN09/TClassManager09.h"
#include "PubDef/AFN0A/TClassManager0A.h"
#include "console/SendEngine.h"
#include "platform/Dialogs.h"
#include "platform/UiPrompt.h"

void TReplyDispatch::PlugRegistries(const TClassManager09* M09, const TClassManager0A* M0A,
                                    const TClassManager0AA* M0AA, const TClassManager0C* M0C,
                                    const TClassManager0D* M0D) {
    TReplyRegistries& r = Core.Registries;
    r.Manager09 = M09 ? ReplyUnitSource(*M09) : TReplyUnitSource();
    r.Manager0A = M0A ? ReplyUnitSource(*M0A) : TReplyUnitSource();
    r.Manager0AA = M0AA ? ReplyUnitSource(*M0AA) : TReplyUnitSource();
    r.Manager0C = M0C;
    r.Manager0D = M0D;
}

void TReplyDispatch::PlugEngine(TSendEngine& Engine) {
    TReplyHooks& h = Core.Hooks;
    h.Expectation = [&Engine] {
        TTimeTagExpectation e;
        e.Afn = Engine.CheckAfn;
        e.Fn = Engine.CheckFn;
        e.Kind = Engine.CheckTagKind;
        e.A15 = Engine.CheckTagA15;
        e.A20 = Engine.CheckTagA20;
        e.A21 = Engine.CheckTagA21;
        return e;
    };
    h.SetLinkSeq = [&Engine](int Seq) { Engine.FLinkSeq = Seq; };
    h.Information = [](const std::string& Text) { Prompt().Information(QString::fromStdString(Text)); };
    Core.Slots.MacAfterRandom = [&Engine](const TBasciFrameStream& Frame) { Engine.MacAfterRandom(Frame); };
    if (!Core.Slots.CloseFormCheckDate)
        Core.Slots.CloseFormCheckDate = [this] {
            if (FormCheckDate) FormCheckDate->close();
        };
}

TReplyForm TReplyDispatch::FormSlot(std::function<QWidget*()> Form, bool WhileShowing) {
    TReplyForm f;
    f.IsOpen = [Form, WhileShowing] {
        QWidget* w = Form();
        return w && (!WhileShowing || w->isVisible());
    };
    auto control = [Form](const std::string& Name) -> QWidget* {
        QWidget* w = Form();
        return w ? w->findChild<QWidget*>(QString::fromStdString(Name)) : nullptr;
    };
    f.GetText = [control](const std::string& Control) -> std::string {
        QWidget* w = control(Control);
        if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
        if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
        if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText().toStdString();
        if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText().toStdString();
        if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText().toStdString();
        return {};
    };
    f.SetText = [control](const std::string& Control, const std::string& Text) {
        QWidget* w = control(Control);
        const QString text = QString::fromStdString(Text);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText(text);
        else if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(text);
        else if (auto* c = qobject_cast<QComboBox*>(w))
            c->setCurrentText(text);
        else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
            p->setPlainText(text);
        else if (auto* t = qobject_cast<QTextEdit*>(w))
            t->setPlainText(text);
    };
    f.AddLine = [control](const std::string& Memo, const std::string& Line) {
        QWidget* w = control(Memo);
        const QString line = QString::fromStdString(Line);
        if (auto* p = qobject_cast<QPlainTextEdit*>(w))
            p->appendPlainText(line);
        else if (auto* t = qobject_cast<QTextEdit*>(w))
            t->append(line);
    };
    return f;
}

void TReplyDispatch::showwaitdate(QWidget* Owner) {
    if (FormCheckDate.isNull() && CreateFormCheckDate) FormCheckDate = CreateFormCheckDate(Owner);
    if (FormCheckDate.isNull()) return;
    Dialogs::exec(*FormCheckDate);
}
