/*
 * Writes the shared title lines of command units, or the short-data report in their place.
 */
#include "PubDef/Registry/CommandUnit.h"

#include "PubDef/Registry/BoundedLoad.h"

void TCommandUnit_Class::Display() { BeginDisplay(); }
void TCommandUnit_Class::WriteToStream(TMemoryStream&) const {}

const char* TCommandUnit_Class::TitleEndLine() const { return "-------------------报文内容解析------------------"; }

bool TCommandUnit_Class::ReportShortData() const {
    if (!FShortData) return false;
    OutputShortData(*this, GetFn(), FramePn());
    return true;
}

// On false the caller has nothing more to write, since the report stands in place of the
// explanation.
bool TCommandUnit_Class::BeginDisplay() {
    if (ReportShortData()) return false;
    Output("-------------------------------------------------", 0);
    Output(GetFnTitle(), 0);
    Output(TitleEndLine(), 0);
    return true;
}
