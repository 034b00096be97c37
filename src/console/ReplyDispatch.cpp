/*
 * Connects the shared reply dispatcher to the window's registries and send engine, and ties reply
 * handlers to the life of a form. The plug methods fill fields of Core: registry sources, and
 * callbacks that go back to the engine when a reply is being handled. The subscribing functions
 * hang a holder object on the form, so no form has to unsubscribe by itself.
 */
#include "console/ReplyDispatch.h"

#include "PubDef/AFN09/TClassManager09.h"
#include "PubDef/AFN0A/TClassManager0A.h"
#include "console/SendEngine.h"
#include "platform/Dialogs.h"

void TReplyDispatch::PlugRegistries(const TClassManager09* M09, const TClassManager0A* M0A,
                                    const TClassManager0AA* M0AA, const TClassManager0C* M0C,
                                    const TClassManager0D* M0D) {
    TReplyRegistries& r = Core.Registries;
    // A null manager is replaced by an empty source, so plugging again after a build without it
    // drops the earlier source.
    r.Manager09 = M09 ? ReplyUnitSource(*M09) : TReplyUnitSource();
    r.Manager0A = M0A ? ReplyUnitSource(*M0A) : TReplyUnitSource();
    r.Manager0AA = M0AA ? ReplyUnitSource(*M0AA) : TReplyUnitSource();
    r.Manager0C = M0C;
    r.Manager0D = M0D;
}

void TReplyDispatch::PlugEngine(TSendEngine& Engine) {
    TReceiveHooks& h = Core.Hooks;
    // The engine is captured by reference and read at each call, so the expectation follows the
    // request current at that moment; the engine must outlive these hooks.
    h.Expectation = [&Engine] {
        TTimeTagExpectation e;
        e.Afn = Engine.CheckAfn;
        e.Fn = Engine.CheckFn;
        e.Kind = Engine.CheckTagKind;
        e.A15 = Engine.CheckTagA15;
        e.A20 = Engine.CheckTagA20;
        e.A21 = Engine.CheckTagA21;
        const TSendTarget& asked = Engine.CheckTarget;
        e.Asked = !asked.Empty();
        e.A1Low = asked.A1Low;
        e.A1High = asked.A1High;
        e.A2 = asked.A2;
        e.Socket = asked.Connection;
        return e;
    };
    h.SetLinkSeq = [&Engine](int Seq) { Engine.FLinkSeq = Seq; };
    h.MacAfterRandom = [&Engine](const TBasciFrameStream& Frame, uint64_t Socket) {
        Engine.MacAfterRandom(Frame, Socket);
    };
    // A hook installed earlier is kept, whereas the three above are overwritten on every call.
    if (!h.CloseTimeTagWait)
        h.CloseTimeTagWait = [this] {
            if (FormCheckDate) FormCheckDate->close();
        };
}

void TReplyDispatch::showwaitdate(QWidget* Owner) {
    // The QPointer turns null when the form is deleted, so the factory then runs again.
    if (FormCheckDate.isNull() && CreateFormCheckDate) FormCheckDate = CreateFormCheckDate(Owner);
    if (FormCheckDate.isNull()) return;
    Dialogs::exec(*FormCheckDate);
}

namespace {
// Holds a subscription as a child of its form, so it ends when the form is freed.
class TSubscriptionHolder : public QObject {
public:
    TSubscriptionHolder(QObject* Owner, TReplySubscription Sub) : QObject(Owner), FSub(std::move(Sub)) {}

private:
    TReplySubscription FSub;
};
}  // namespace

void SubscribeWhileOpen(TReplySubscriptions& Replies, QObject& Owner, uint8_t Afn, int Fn, TReplyHandler Handler,
                        TReplyStage Stage) {
    new TSubscriptionHolder(&Owner, Replies.Subscribe(Afn, Fn, std::move(Handler), Stage));
}

void SubscribeAfn00WhileOpen(TReplySubscriptions& Replies, QObject& Owner, const TReplyHandler& Handler) {
    for (int fn : {1, 2, 3, 4}) SubscribeWhileOpen(Replies, Owner, 0x00, fn, Handler);
}

const char* Afn00AnswerText(int Fn) { return Fn == 1 ? "终端确认！" : "终端否认！"; }
