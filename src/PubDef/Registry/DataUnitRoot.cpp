#include "PubDef/Registry/DataUnitRoot.h"

#include "PubDef/Common/Format.h"

const char* const TDataUnitRoot::UnitHeadLine = "-------------------报文内容解析------------------";

int TDataUnitRoot::FramePn() const { return FrameStream ? FrameStream->GetPn() : 0; }

std::string TDataUnitRoot::PnLine(uint8_t PnKind) const {
    return Format("PN=%d (%s) ", FramePn(), KindName(PnKindNames, PnKind));
}

void TDataUnitRoot::OutputHeader(const char* HeadLine, const std::string& Title, const std::string& PnText) const {
    Output(HeadLine, 0);
    Output(Title, 0);
    Output(PnText, 0);
    Output(std::string(49, '-'), 0);
}

std::string TMonitorUnit_Class::GetTitle() const { return Format("F%d %s ", GetFn(), GetFnName()); }
