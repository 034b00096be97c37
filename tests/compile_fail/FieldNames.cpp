// Compiled by ctest, never linked: a record accessor given a literal field name compiles only
// when the layout has that field, and a name held in a variable compiles only through Field.
#include <string>

#include "PubDef/Registry/RecordLayout.h"

inline constexpr auto Layout = MakeLayout(Bin("Scheme", 1), Bcd("Hour", 1), Raw("Rest", 2).Times(2));

uint64_t Read(const TRecord<Layout>& Rec, const std::string& Name) {
#if defined(FIELD_NAME_RIGHT)
    return Rec.Uint("Scheme") + Rec.Uint(Rec.Field(Name));
#elif defined(FIELD_NAME_MISSPELT)
    (void)Name;
    return Rec.Uint("Schema");
#elif defined(FIELD_NAME_AT_RUN_TIME)
    return Rec.Uint(Name);
#endif
}
