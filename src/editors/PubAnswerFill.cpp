/*
 * Decodes a terminal's parameter answer and shows it in the editor of its Fn and, for F1, F3, F4
 * and F7, in the production form as well. The decoding runs even when neither is open; each target
 * is tested separately, so one can be filled without the other. RegisterAnswerFills enters the
 * routines into the dispatch's slots under their names, which is how a received frame reaches
 * them.
 */
#include "editors/PubAnswerFill.h"

#include "editors/A4F12Set.h"
#include "editors/A4F1Set.h"
#include "editors/A4F2Set.h"
#include "editors/A4F3Set.h"
#include "editors/A4F4Set.h"
#include "editors/A4F5Set.h"
#include "editors/A4F6Set.h"
#include "editors/A4F7Set.h"
#include "editors/A4F8Set.h"
#include "editors/AA4F1Set.h"
#include "editors/AA4F2Set.h"
#include "editors/AA4F3Set.h"
#include "editors/frm04F16.h"

namespace {

// A null form counts as closed, which covers direct calls that leave out Produce.
bool Open(const TReplyForm* form) { return form && form->Open(); }

}  // namespace

void FillReplyForm(const TReplyForm& form, const TControlValues& values) {
    for (const auto& [name, text] : values.Fields()) form.Set(name, text);
}

void FillA4F1Answer(const TBasciFrameStream& Frame, const TReplyForm* Produce) {
    auto unit = LoadAnswer<TAFN4_F1_Class>(Frame);
    TControlValues v = A4F1Values(*unit);
    if (A4F1SetForm) A4F1SetForm->SetValues(v);
    // The editor has been filled by now, so a closed production form ends only the second half.
    if (!Open(Produce)) return;
    // The production form names its boxes cb1Type ... cb3Type.
    for (const char* n : {"1", "2", "3"}) {
        const std::string from = std::string("cb") + n + "type", to = std::string("cb") + n + "Type";
        Produce->Set(to, v.Text(from));
    }
    // These boxes bear the same name in both forms. Only they and the three types are copied here,
    // where F3, F4 and F7 hand over all their fields.
    for (const char* n : {"RTSEdit", "SendDelayEdit", "TimeOutEdit", "RetryNumEdit", "HeartCycleEdit"})
        Produce->Set(n, v.Text(n));
    Produce->Add("InfoMemo", "接收：参数F1返回");
}

// The unit class is deduced from the parameter of A4F2Values, so the conversion function alone
// decides how the frame is decoded.
void FillA4F2Answer(const TBasciFrameStream& Frame) { FillAnswer(Frame, A4F2SetForm, A4F2Values); }

void FillA4F3Answer(const TBasciFrameStream& Frame, const TReplyForm* Produce) {
    auto unit = LoadAnswer<TAFN4_F3_Class>(Frame);
    const TControlValues v = A4F3Values(*unit);
    if (A4F3SetForm) A4F3SetForm->SetValues(v);
    if (!Open(Produce)) return;
    Produce->Add("InfoMemo", "接收：参数F3返回");
    FillReplyForm(*Produce, v);
}

void FillA4F4Answer(const TBasciFrameStream& Frame, const TReplyForm* Produce) {
    auto unit = LoadAnswer<TAFN4_F4_Class>(Frame);
    const TControlValues v = A4F4Values(*unit);
    if (A4F4SetForm) A4F4SetForm->SetValues(v);
    if (!Open(Produce)) return;
    Produce->Add("InfoMemo", "接收：参数F4返回");
    FillReplyForm(*Produce, v);
}

void FillA4F5Answer(const TBasciFrameStream& Frame) { FillAnswer(Frame, A4F5SetForm, A4F5Values); }
void FillA4F6Answer(const TBasciFrameStream& Frame) { FillAnswer(Frame, A4F6SetForm, A4F6Values); }

void FillA4F7Answer(const TBasciFrameStream& Frame, const TReplyForm* Produce) {
    auto unit = LoadAnswer<TAFN4_F7_Class>(Frame);
    // This editor takes the decoded unit and the Pn rather than control values, so A4F7Values is
    // needed only for the production form.
    if (A4F7SetForm) A4F7SetForm->ShowParams(*unit, Frame.GetPn());
    if (!Open(Produce)) return;
    FillReplyForm(*Produce, A4F7Values(*unit));
    Produce->Add("InfoMemo", "接收：参数F7返回");
}

void FillA4F8Answer(const TBasciFrameStream& Frame) { FillAnswer(Frame, A4F8SetForm, A4F8Values); }
void FillA4F12Answer(const TBasciFrameStream& Frame) { FillAnswer(Frame, A4F12SetForm, A4F12Values); }
void FillA4F16Answer(const TBasciFrameStream& Frame) { FillAnswer(Frame, VLanUserForm, A4F16Values); }
void FillAA4F1Answer(const TBasciFrameStream& Frame) { FillAnswer(Frame, AA4F1SetForm, AA4F1Values); }
void FillAA4F2Answer(const TBasciFrameStream& Frame) { FillAnswer(Frame, AA4F2SetForm, AA4F2Values); }
void FillAA4F3Answer(const TBasciFrameStream& Frame) { FillAnswer(Frame, AA4F3SetForm, AA4F3Values); }

void RegisterAnswerFills(TReplySlots& Slots) {
    // Default arguments are not part of a function pointer's type, so the routines with a Produce
    // parameter need a table of their own and a wrapper.
    static const std::pair<const char*, void (*)(const TBasciFrameStream&)> fills[] = {
        {"FillA4F2Answer", FillA4F2Answer},   {"FillA4F5Answer", FillA4F5Answer},
        {"FillA4F6Answer", FillA4F6Answer},   {"FillA4F8Answer", FillA4F8Answer},
        {"FillA4F12Answer", FillA4F12Answer}, {"FillA4F16Answer", FillA4F16Answer},
        {"FillAA4F1Answer", FillAA4F1Answer}, {"FillAA4F2Answer", FillAA4F2Answer},
        {"FillAA4F3Answer", FillAA4F3Answer},
    };
    for (const auto& [name, fill] : fills) Slots.Answers[name] = fill;
    static const std::pair<const char*, void (*)(const TBasciFrameStream&, const TReplyForm*)> produced[] = {
        {"FillA4F1Answer", FillA4F1Answer},
        {"FillA4F3Answer", FillA4F3Answer},
        {"FillA4F4Answer", FillA4F4Answer},
        {"FillA4F7Answer", FillA4F7Answer},
    };
    // The handlers live in Slots and so never outlive the slot they read.
    TReplySlots* owner = &Slots;
    // The wrapper holds the address of Slots and looks at ProduceForm when an answer comes, so a
    // form set after registration is found. Slots must stay where it is: handlers copied into
    // another object would still read this one.
    for (const auto& [name, fill] : produced)
        Slots.Answers[name] = [owner, fill](const TBasciFrameStream& f) { fill(f, &owner->ProduceForm); };
}
