#pragma once
// The reply dispatch of the main window: the dispatch itself (PubDef/Receive/ReplyDispatcher)
// plugged into the window's registries and send engine.
//
// Forms and tools react to replies by subscribing a handler for an (AFN, Fn) while they are
// open (SubscribeWhileOpen); the subscription goes with the form.
#include <QDialog>
#include <QObject>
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

    TReceiveHooks& Hooks() { return Core.Hooks; }
    TReplySubscriptions& Replies() { return Core.Replies; }

    // TMainForm.dealRcvObj.
    bool dealRcvObj(TBasciFrameStream& Frame, TermConnId Socket, int& DataLen, int Index) {
        return Core.dealRcvObj(Frame, Socket, DataLen, Index);
    }
    // The registries, after every build (their owner keeps them).
    void PlugRegistries(const TClassManager09* M09, const TClassManager0A* M0A, const TClassManager0AA* M0AA,
                        const TClassManager0C* M0C, const TClassManager0D* M0D);
    // The send engine's time-tag expectation, MAC release and server counter.
    void PlugEngine(TSendEngine& Engine);

    // The waiting form of the reply time-tag check ("检查返回..."), made by its factory
    // (owner: the main window) when it does not exist. The check closes it.
    QPointer<QDialog> FormCheckDate;
    std::function<QDialog*(QWidget* Owner)> CreateFormCheckDate;
    void showwaitdate(QWidget* Owner);
};

// Subscribes Handler for (Afn, Fn) at the stage for as long as Owner exists.
void SubscribeWhileOpen(TReplySubscriptions& Replies, QObject& Owner, uint8_t Afn, int Fn, TReplyHandler Handler,
                        TReplyStage Stage = TReplyStage::Handled);

// Subscribes Handler for every AFN 00H answer (F1 confirms, F2 to F4 deny) for as long as
// Owner exists.
void SubscribeAfn00WhileOpen(TReplySubscriptions& Replies, QObject& Owner, const TReplyHandler& Handler);
// The forms' line for an AFN 00H answer: "终端确认！" for F1, "终端否认！" for the others.
const char* Afn00AnswerText(int Fn);
