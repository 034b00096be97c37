#include "platform/ConfirmedSend.h"

#include <utility>

#include "platform/EditorHost.h"
#include "platform/UiPrompt.h"
#include "platform/WaitLoop.h"

TConfirmedSender::TConfirmedSender(IEditorHost& host, uint8_t answerAfn, int answerFn, TSendTarget target,
                                   const char* what)
    : host_(host), answerAfn_(answerAfn), answerFn_(answerFn), target_(std::move(target)), what_(what) {}

TConfirmedSender::TResult TConfirmedSender::Run(const std::vector<TSendFrameStream>& frames, uint8_t afn, uint16_t fn,
                                                uint16_t pn) {
    RefuseWhileWaiting();
    TResult result;
    stopped_ = false;
    confirmed_ = 0;
    // Heard while the run lasts; an answer that came before it is not this run's.
    if (TReplySubscriptions* replies = host_.Replies())
        answers_ = replies->Subscribe(answerAfn_, answerFn_, [this](const TReplyEvent& event) {
            if (target_.Answered(event)) confirmed_ = 1;
        });
    struct TEnd {
        TReplySubscription& s;
        ~TEnd() { s.Reset(); }
    } end{answers_};
    for (size_t i = 0; i < frames.size(); ++i) {
        bool confirmed = false;
        for (try_ = 0; try_ <= Resends && !confirmed; ++try_) {
            // The send completes the stream it is given; the kept original serves the resends.
            TSendFrameStream copy = frames[i];
            TSendOutcome outcome;
            {
                // What a frame that does not go tells is said once, as the run's stop.
                TToldHold hold;
                host_.SendFrameFor(copy, afn, fn, pn, target_);
                if (!host_.Listed(target_)) {
                    result.Stopped = result.Gone = true;
                    return result;
                }
                outcome = host_.Outcome();
                if (!outcome.Left()) {
                    const QStringList held = hold.Texts();
                    if (outcome.Why.empty())
                        outcome.Why = held.isEmpty() ? std::string("报文未发出") : held.back().toStdString();
                    hold.Clear();
                }
            }
            // The run stops at its first frame that did not go: no resend, nothing more sent.
            if (!outcome.Left()) {
                const TToldAbout about({.Terminal = QString::fromStdString(
                                            outcome.Terminal.empty() ? target_.Address : outcome.Terminal)});
                Prompt().Message(StoppedText(outcome.Why, QString::fromUtf8(what_)));
                result.Stopped = true;
                result.NotSent = outcome.Why;
                return result;
            }
            confirmed = WaitFlag(confirmed_, WaitMs, what_) == 0;
            if (stopped_) {
                result.Stopped = true;
                return result;
            }
        }
        if (!confirmed) {
            result.Failed = static_cast<long>(i);
            return result;
        }
        ++result.Confirmed;
        if (Progress) Progress(result.Confirmed, frames.size());
    }
    return result;
}

void TConfirmedSender::Stop() {
    stopped_ = true;
    confirmed_ = 1;
}
