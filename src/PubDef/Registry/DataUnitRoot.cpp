/*
 * Builds the header lines of received data units, taking the Pn from the attached frame.
 */
#include "PubDef/Registry/DataUnitRoot.h"

#include "PubDef/Common/Format.h"

const char* const TDataUnitRoot::UnitHeadLine = "-------------------报文内容解析------------------";

namespace {
const char* const Dashes = "-------------------------------------------------";  // 49
}

int TDataUnitRoot::FramePn() const { return FrameStream ? FrameStream->GetPn() : 0; }

// KindName drops the top bit of PnKind, so 81H picks the same name as 01H.
std::string TDataUnitRoot::PnLine(uint8_t PnKind) const {
    return Format("PN=%d (%s) ", FramePn(), KindName(PnKindNames, PnKind));
}

void TDataUnitRoot::OutputHeader(const char* HeadLine, const std::string& Title, const std::string& PnText) const {
    Output(HeadLine, 0);
    Output(Title, 0);
    Output(PnText, 0);
    Output(Dashes, 0);
}

void TDataUnitRoot::OutputUnitHeader(const char* HeadLine, int Fn, std::string_view FnName, std::string_view PnHead,
                                     uint8_t PnKind) const {
    // Leaves before any formatting when Shows(0) is false, so a walk over many units does not
    // build text that nobody sees.
    if (!Shows(0)) return;
    Output(HeadLine, 0);
    OutputFormat(0, "F%d %s ", Fn, FnName);
    OutputFormat(0, "%sPN=%d (%s) ", PnHead, FramePn(), KindName(PnKindNames, PnKind));
    Output(Dashes, 0);
}

std::string TMonitorUnit_Class::GetTitle() const { return Format("F%d %s ", GetFn(), GetFnName()); }
