#include "PubDef/AFN0C/TAFNC_Basic_Class.h"

#include "PubDef/Catalog/PubD1Const.h"
#include "PubDef/Common/Format.h"

std::string_view TAFNC_Basic_Class::CatalogName(int Fn) const {
    // Some Fn with a class have no catalogue entry; the header then shows no name.
    return D1ConstList ? D1ConstList->NameView(Fn) : std::string_view();
}

void TAFNC_Basic_Class::Display() { OutputUnitHeader(UnitHeadLine, GetFn(), CatalogName(GetFn()), {}, GetPnKind()); }
