// Compiled by ctest, never linked: the open field of a forwarding answer (LoadAnswer) and the
// place of a field in an answer (Rec.Offset, as the calibration form reads 0CH F25) take the
// layout's checked name, so a misspelt field does not compile instead of failing when the
// answer arrives (ANSWER_FIELD_MISSPELT and OFFSET_MISSPELT fail with
// the_layout_has_no_field_of_this_name).
#include <cstddef>

#include "PubDef/AFN0C/PubACFrmG4.h"
#include "PubDef/AFN10/TAFN10_Basic_Class.h"

class TAnswer : public TAFN10_Layout_Class<Afn10F1ReqLayout, Afn10F1Layout> {
public:
    void LoadFromFrame(const TBasciFrameStream& Stream, size_t DataLen) override {
#if defined(ANSWER_FIELD_MISSPELT)
        LoadAnswer(Rec, Stream, DataLen, "Contents");
#else
        LoadAnswer(Rec, Stream, DataLen, "Content");
#endif
    }
};

size_t CurrentAt(const TAFNC_F25_Class& Unit) {
#if defined(ANSWER_FIELD_OFFSET_MISSPELT)
    return Unit.Rec.Offset("Curent");
#else
    return Unit.Rec.Offset("Current");
#endif
}
