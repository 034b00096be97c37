#pragma once
// The parameter answer fill: when a terminal answers a parameter query (AFN 0AH, or AAH for
// the private AFN A4H parameters), the routine of the answered Fn decodes the data unit and,
// when the editor of that Fn is open, writes the values into its controls. A few also fill
// the production set-up form. The receive dispatch calls the routines by name.
//
// Every routine follows one procedure: create the data-unit object of its Fn, load it from the
// frame (bounded by the data the dispatch says the frame holds, Globals().CurDataLen), test
// the editor's form variable and, only when it holds a form, fill it.
#include <QPointer>

#include "PubDef/AFN04/PubA4FrmBas.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "PubDef/Receive/ReplyDispatcher.h"
#include "editors/EditorBase.h"

// Produce: the production set-up form, filled too while it is open (F1, F3, F4, F7).
void FillA4F1Answer(const TBasciFrameStream& Frame, const TReplyForm* Produce = nullptr);
void FillA4F2Answer(const TBasciFrameStream& Frame);
void FillA4F3Answer(const TBasciFrameStream& Frame, const TReplyForm* Produce = nullptr);
void FillA4F4Answer(const TBasciFrameStream& Frame, const TReplyForm* Produce = nullptr);
void FillA4F5Answer(const TBasciFrameStream& Frame);
void FillA4F6Answer(const TBasciFrameStream& Frame);
void FillA4F7Answer(const TBasciFrameStream& Frame, const TReplyForm* Produce = nullptr);
// Fn 9 (its class and editor are named after F8).
void FillA4F8Answer(const TBasciFrameStream& Frame);
void FillA4F12Answer(const TBasciFrameStream& Frame);
void FillA4F16Answer(const TBasciFrameStream& Frame);
void FillAA4F1Answer(const TBasciFrameStream& Frame);
void FillAA4F2Answer(const TBasciFrameStream& Frame);
void FillAA4F3Answer(const TBasciFrameStream& Frame);

// The routines into the dispatch's answer slots by name. The routines that also fill the
// production form reach it as Slots.ProduceForm at the time of the answer.
void RegisterAnswerFills(TReplySlots& Slots);

// ---- the common procedure ----------------------------------------------------------------

// The data unit of the frame, as its class loads it.
template <class TUnit>
std::unique_ptr<TUnit> LoadAnswer(const TBasciFrameStream& Frame) {
    auto unit = TAFN4_ItemBasic_Class::Create<TUnit>();
    unit->LoadFromFrame(Frame, static_cast<size_t>(std::max(Globals().CurDataLen, 0)));
    return unit;
}

// Load, then the values into the open editor (nothing when var is null).
template <class TUnit, class TForm>
void FillAnswer(const TBasciFrameStream& Frame, const QPointer<TForm>& var, TControlValues (*values)(const TUnit&)) {
    auto unit = LoadAnswer<TUnit>(Frame);
    if (var) var->SetValues(values(*unit));
}

// Load, then the object to the open editor's ShowParams with the frame's Pn.
template <class TUnit, class TForm>
void ShowAnswer(const TBasciFrameStream& Frame, const QPointer<TForm>& var) {
    auto unit = LoadAnswer<TUnit>(Frame);
    if (var) var->ShowParams(*unit, Frame.GetPn());
}

// Values into a form of the dispatch (the production form): texts as they are, check boxes
// "1" / "0", combo boxes their index.
void FillReplyForm(const TReplyForm& form, const TControlValues& values);
