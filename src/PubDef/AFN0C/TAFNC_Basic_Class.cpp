#include "PubDef/AFN0C/TAFNC_Basic_Class.h"

#include "PubDef/Catalog/PubD1Const.h"
#include "PubDef/Common/Format.h"

std::string TAFNC_Basic_Class::CatalogName(int Fn) const {
    // Some Fn with a class have no catalogue entry; the header then shows no name.
    return D1ConstList && D1ConstList->IndexOfFn(Fn) >= 0 ? D1ConstList->GetName(Fn) : std::string();
}

void TAFNC_Basic_Class::Display() { OutputHeader(UnitHeadLine, GetTitle(), PnLine(GetPnKind())); }
