/*
 * Gives class-2 units their title and common header. Display looks up the title by Fn through
 * CatalogName and passes it on with the freeze kind, which derived classes override.
 */
#include "PubDef/AFN0D/TAFND_Basic_Class.h"

#include "PubDef/Catalog/PubD2Const.h"

namespace {

// The time-zone readings F201 to F208 have no catalogue entry; these are their menu names.
const char* const TimeZoneNames[] = {
    "第一时区冻结正向有功电能示值", "第二时区冻结正向有功电能示值", "第三时区冻结正向有功电能示值",
    "第四时区冻结正向有功电能示值", "第五时区冻结正向有功电能示值", "第六时区冻结正向有功电能示值",
    "第七时区冻结正向有功电能示值", "第八时区冻结正向有功电能示值",
};

}  // namespace

std::string_view TAFND_Basic_Class::CatalogName(int Fn) const {
    // A catalogue entry wins over the table below; a null catalogue falls through to it.
    if (D2ConstList && D2ConstList->IndexOfFn(Fn) >= 0) return D2ConstList->NameView(Fn);
    // F201 is index 0 and F208 index 7.
    if (Fn >= 201 && Fn <= 208) return TimeZoneNames[Fn - 201];
    return "";
}

void TAFND_Basic_Class::Display() {
    if (!Shows(0)) return;
    TLineBuffer head;
    FormatTo(head.Text(), "冻结类型=%s  ", KindName(FreezeKindNames, GetFreezeKind()));
    OutputUnitHeader("------------------报文内容解析-------------------", GetFn(), CatalogName(GetFn()), head.Text(),
                     GetPnKind());
}
