// Compiled by ctest, never linked: a record accessor given a literal field name compiles only
// when the layout has that field, and a name held in a variable compiles only through Field.
// Decode and Encode of a format compile only on a field the layout declares in that format
// (FIELD_NAME_FORMAT_OTHER fails with the_layout_declares_another_format_for_this_field).
#include <string>

#include "PubDef/DataFormat/PubDatFmt.h"
#include "PubDef/Registry/RecordLayout.h"

inline constexpr auto Layout =
    MakeLayout(Bin("Scheme", 1), Bcd("Hour", 1), Raw("Rest", 2).Times(2), Fmt(3, "Energy"), Fmt(20, "Date"));

uint64_t Read(TRecord<Layout>& Rec, const std::string& Name) {
#if defined(FIELD_NAME_RIGHT)
    Rec.Encode<TDataFormat03Class>("Energy", {12, 0});
    return Rec.Uint("Scheme") + Rec.Uint(Rec.Field(Name)) + Rec.Decode<TDataFormat20Class>("Date").Day;
#elif defined(FIELD_NAME_FORMAT_OTHER)
    (void)Name;
    Rec.Encode<TDataFormat20Class>("Energy", {1, 2, 3});
    return Rec.Decode<TDataFormat03Class>("Date").UnitFlag;
#elif defined(FIELD_NAME_MISSPELT)
    (void)Name;
    return Rec.Uint("Schema");
#elif defined(FIELD_NAME_AT_RUN_TIME)
    return Rec.Uint(Name);
#endif
}
