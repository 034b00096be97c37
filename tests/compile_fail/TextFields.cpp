// Compiled by ctest, never linked: a text field of a record takes only the GBK bytes the one
// conversion of typed text gave (TGbkText): a string, raw bytes or a pointer into the field do
// not compile (TEXT_FIELD_RAW_BYTES and TEXT_FIELD_POINTER fail with
// a_text_field_takes_only_the_gbk_bytes_of_typed_text_use_SetGbk, TEXT_FIELD_STRING and
// TEXT_FIELD_RECORD_MEMBER name TGbkText), and SetGbk takes no field of another kind.
#include <cstdint>
#include <string>

#include "PubDef/AFN13/Afn13Records.h"
#include "PubDef/Registry/RecordLayout.h"

inline constexpr auto Layout = MakeLayout(Bin("Port", 2), Raw("Ip", 4), Text("Apn", 16));

void Write(TRecord<Layout>& Rec, const std::string& Typed) {
#if defined(TEXT_FIELD_RIGHT)
    Rec.SetGbk("Apn", TypedGbk(Typed, Rec.TextSize("Apn")));
    Rec.SetBytes("Ip", Typed.data(), 4);
    TUpgradeStartRecord r;
    r.Version = TypedGbk(Typed, TUpgradeStartRecord::VersionBytes);
#elif defined(TEXT_FIELD_RAW_BYTES)
    Rec.SetBytes("Apn", Typed.data(), Typed.size());
#elif defined(TEXT_FIELD_POINTER)
    (void)Typed;
    Rec.MutablePtr("Apn")[0] = 0x41;
#elif defined(TEXT_FIELD_STRING)
    Rec.SetGbk("Apn", Typed);
#elif defined(TEXT_FIELD_RECORD_MEMBER)
    TUpgradeStartRecord r;
    r.Version = Typed;
#elif defined(TEXT_FIELD_OTHER_KIND)
    Rec.SetGbk("Ip", TypedGbk(Typed, 4));
#endif
}
