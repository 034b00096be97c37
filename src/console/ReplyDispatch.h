#pragma once
// The reply dispatch of the main window: the dispatch itself (PubDef/Receive/ReplyDispatcher)
// plugged into the window's registries, forms and send engine.
//
// Forms of the editors and tools plug in by their form variable:
//   Dispatch.Slots().ProduceForm = TReplyDispatch::FormSlot(ProduceForm, true);
// and answer handlers by their name:
//   Dispatch.Slots().Answers["FillA4F1Answer"] = [](const TBasciFrameStream& f) { ... };
// An empty slot does nothing.
#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "PubDef/Receive/ReplyDispatcher.h"
#include "console/Channels.h"

class TClassManager09;
class TClassManager0A;
class TClassManager0AA;
class TSendEngine;

class TReplyDispatch {
public:
    TReplyDispatch() = default;
    TReplyDispatch(const TReplyDispatch&) = delete;
    TReplyDispatch& operator=(const TReplyDispatch&) = delete;

    TReplyDispatcher Core;

    TReplySlots& Slots() { return Core.Slots; }
    TReplyHooks& Hooks() { return Core.Hooks; }

    // TMainForm.dealRcvObj.
    bool dealRcvObj(TBasciFrameStream& Frame, TermConnId Socket, int& DataLen, int Index) {
        return Core.dealRcvObj(Frame, Socket, DataLen, Index);
    }
    // The registries, after every build (their owner keeps them).
    void PlugRegistries(const TClassManager09* M09, const TClassManager0A* M0A, const TClassManager0AA* M0AA,
                        const TClassManager0C* M0C, const TClassManager0D* M0D);
    // The send engine's time-tag expectation, MAC release and server counter; the
    // information box through the prompt seam.
    void PlugEngine(TSendEngine& Engine);

    // A form slot on a form unit's variable (which must outlive the slot): open while the
    // variable holds a form (and, with WhileShowing, while it is visible). Controls are found
    // by object name: line edits, labels, combo boxes (their text) and text edits; AddLine
    // appends to a text edit.
    template <class TForm>
    static TReplyForm FormSlot(const QPointer<TForm>& Form, bool WhileShowing) {
        return FormSlot([&Form]() -> QWidget* { return Form.data(); }, WhileShowing);
    }
    // The same on a function that gives the form, or nullptr while there is none.
    static TReplyForm FormSlot(std::function<QWidget*()> Form, bool WhileShowing);

    // The waiting form of the reply time-tag check ("检查返回..."), made by its factory
    // (owner: the main window) when it does not exist. The check closes it.
    QPointer<QDialog> FormCheckDate;
    std::function<QDialog*(QWidget* Owner)> CreateFormCheckDate;
    void showwaitdate(QWidget* Owner);
};
