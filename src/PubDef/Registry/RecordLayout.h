#pragma once
// Record layouts: the one way a data unit's bytes are declared (see src/PubDef/README.md).
//
// A layout is an ordered list of named fields, built at compile time:
//
//   inline constexpr auto F5Layout = MakeLayout(
//       Bits("Protect", 1),
//       Bits("GroupFlags", 1),
//       Group("Group", 6).CountBy("GroupFlags", CountBits),   // the next six fields repeat
//       Bin("Scheme", 1), Bits("Periods", 1), Bits("PowerCtrl", 1),
//       Bits("EnergyCtrl", 1), Bits("PowerTurns", 1), Bits("EnergyTurns", 1));
//
// A field is a binary number (little-endian), a BCD number, an appendix-A format, raw bytes,
// fixed-size GBK text or a bit set. It occurs once, a fixed number of times (.Times(n)), or as
// often as an earlier field says (.CountBy("Field", Rule)). A Group field makes the fields that
// follow it one element that repeats as a whole.
//
// From the layout follow the record's length, the bounded load (nothing is read past the bytes
// given; what is missing reads as zero and the record is short), the bytes written back, the
// all-EE test of each field and the access by name. A name is checked when it is compiled:
// Rec.Uint("Scheme") resolves "Scheme" to its field index at compile time, and a name the
// layout lacks does not compile; a name built at run time goes through Rec.Field(name), which
// throws EAssertionFailed for a name the layout lacks. TRecord<Layout> holds the bytes of one
// record: a fixed layout in place, a counted one in one buffer; loading allocates nothing per
// field and builds no text.
#include <algorithm>
#include <array>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/FormatValue.h"
#include "PubDef/Frame/MemoryStream.h"

enum class TFieldKind : uint8_t {
    Bin,    // unsigned binary number, little-endian, 1 to 8 bytes
    Bcd,    // BCD number, lowest digit pair first, 1 to 8 bytes
    Fmt,    // an appendix-A format (FormatNo); a number through Rec.Value, else Rec.Decode/Encode<TDataFormatNNClass>
    Raw,    // bytes kept as they came
    Text,   // GBK text of fixed size, NUL-padded
    Bits,   // a bit set, bit 0 = bit 0 of the first byte
    Group,  // the next GroupFields fields form one element that repeats
};

// Turns the value of a count field into a repeat count. A negative count makes the record
// invalid: its length is 0, which the walks refuse with the short-data report.
using TCountRule = int (*)(uint64_t Value);

inline constexpr int CountValue(uint64_t v) { return static_cast<int>(v & 0xFFFFFFFFu); }
// N - 1 (orders 2 to N); a count of 0 makes the record invalid.
inline constexpr int CountMinusOne(uint64_t v) { return static_cast<int>(v & 0xFFFFFFFFu) - 1; }
// The set bits (counted in a few instructions where the processor has no count of its own).
inline constexpr int CountBits(uint64_t v) {
    v = v - ((v >> 1) & 0x5555555555555555u);
    v = (v & 0x3333333333333333u) + ((v >> 2) & 0x3333333333333333u);
    v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<int>((v * 0x0101010101010101u) >> 56);
}
inline constexpr int CountPlusOne(uint64_t v) { return static_cast<int>(v & 0xFFFFFFFFu) + 1; }
inline constexpr int CountLow7(uint64_t v) { return static_cast<int>(v & 0x7F); }
// The count, up to the Room elements a record keeps (a unit that says more keeps its first Room).
template <int Room>
constexpr int CountAtMost(uint64_t v) {
    return v < static_cast<uint64_t>(Room) ? static_cast<int>(v) : Room;
}
// One element when bit B of the value is set, none otherwise (a block present by its flag).
template <unsigned B>
inline constexpr int CountBit(uint64_t v) {
    return static_cast<int>((v >> B) & 1);
}

struct TField {
    const char* Name = "";
    TFieldKind Kind = TFieldKind::Raw;
    uint16_t Size = 0;                 // bytes of one element (a Group: its element, set by MakeLayout)
    uint16_t Repeat = 1;               // fixed element count when CountFrom is empty
    uint8_t FormatNo = 0;              // Fmt: the appendix-A number
    uint8_t GroupFields = 0;           // Group: how many following fields form its element
    const char* CountFrom = nullptr;   // an earlier field whose value gives the count
    TCountRule Rule = nullptr;         // applied to that value; nullptr: the value itself
    const char* CountFrom2 = nullptr;  // a second count field: the count is the product of both
    TCountRule Rule2 = nullptr;

    // Resolved by MakeLayout.
    int16_t CountIndex = -1;   // index of CountFrom
    int16_t CountIndex2 = -1;  // index of CountFrom2
    int16_t Parent = -1;       // the Group this field is part of
    uint16_t InGroup = 0;      // offset inside the group's element
    uint16_t Stride = 0;       // distance between two elements of this field

    constexpr TField Times(uint16_t n) const {
        TField f = *this;
        f.Repeat = n;
        return f;
    }
    constexpr TField CountBy(const char* Field, TCountRule R = CountValue) const {
        TField f = *this;
        f.CountFrom = Field;
        f.Rule = R;
        return f;
    }
    // A second factor of a counted field: .CountBy("Density", Points).TimesCount("M", CountPlusOne)
    // repeats the element Points(Density) x (M + 1) times (a block per point, M + 1 values each).
    constexpr TField TimesCount(const char* Field, TCountRule R = CountValue) const {
        TField f = *this;
        f.CountFrom2 = Field;
        f.Rule2 = R;
        return f;
    }
};

// Bytes of appendix-A format No (0 for a number without a fixed size).
constexpr uint16_t FormatSize(int No) {
    constexpr uint16_t sizes[] = {0, 6, 2, 4, 1, 2, 2, 2, 2, 3, 3, 4, 6, 4, 5,
                                  5, 4, 4, 3, 2, 3, 2, 1, 3, 2, 3, 2, 4, 5};
    return No > 0 && No < static_cast<int>(sizeof sizes / sizeof sizes[0]) ? sizes[No] : 0;
}

constexpr TField Bin(const char* Name, uint16_t Size) { return TField{Name, TFieldKind::Bin, Size}; }
constexpr TField Bcd(const char* Name, uint16_t Size) { return TField{Name, TFieldKind::Bcd, Size}; }
constexpr TField Fmt(int No, const char* Name) {
    TField f{Name, TFieldKind::Fmt, FormatSize(No)};
    f.FormatNo = static_cast<uint8_t>(No);
    return f;
}
// A format of its own size (the program's own formats, or a format whose size the table lacks).
constexpr TField Fmt(int No, const char* Name, uint16_t Size) {
    TField f{Name, TFieldKind::Fmt, Size};
    f.FormatNo = static_cast<uint8_t>(No);
    return f;
}
constexpr TField Raw(const char* Name, uint16_t Size) { return TField{Name, TFieldKind::Raw, Size}; }
constexpr TField Text(const char* Name, uint16_t Size) { return TField{Name, TFieldKind::Text, Size}; }
constexpr TField Bits(const char* Name, uint16_t Bytes) { return TField{Name, TFieldKind::Bits, Bytes}; }
constexpr TField Group(const char* Name, uint8_t Fields) {
    TField f{Name, TFieldKind::Group, 0};
    f.GroupFields = Fields;
    return f;
}

// The largest element of a field, so that an element not loaded reads as zero bytes.
inline constexpr uint16_t MaxFieldSize = 4096;

namespace layout_detail {
constexpr bool Same(const char* a, const char* b) { return std::string_view(a) == std::string_view(b); }
[[noreturn]] inline void LayoutError(const char*) { throw "layout error"; }
}  // namespace layout_detail

template <size_t N>
struct TLayout {
    std::array<TField, N> Fields{};
    bool Fixed = true;       // no field is counted by another
    uint32_t FixedSize = 0;  // the length of a fixed layout

    static constexpr size_t FieldCount = N;

    constexpr int IndexOf(std::string_view Name) const {
        for (size_t i = 0; i < N; ++i)
            if (std::string_view(Fields[i].Name) == Name) return static_cast<int>(i);
        return -1;
    }
};

// Builds a layout: resolves counts and groups and checks the declaration; a wrong one does not
// compile (in a constexpr variable).
template <class... F>
consteval auto MakeLayout(F... fs) {
    using namespace layout_detail;
    TLayout<sizeof...(F)> L{{TField(fs)...}};
    constexpr size_t N = sizeof...(F);
    for (size_t i = 0; i < N; ++i) {
        TField& f = L.Fields[i];
        for (size_t j = 0; j < i; ++j)
            if (Same(L.Fields[j].Name, f.Name)) LayoutError("two fields of one name");
        if (f.CountFrom) {
            for (size_t j = 0; j < i; ++j)
                if (Same(L.Fields[j].Name, f.CountFrom)) f.CountIndex = static_cast<int16_t>(j);
            if (f.CountIndex < 0) LayoutError("a count comes from an earlier field");
            const TField& c = L.Fields[f.CountIndex];
            if (c.Kind == TFieldKind::Group || c.Parent >= 0 || c.Repeat != 1 || c.CountFrom || c.Size > 8)
                LayoutError("a count field is a single number outside groups");
            if (f.Parent >= 0) LayoutError("a field inside a group has no count of its own");
            L.Fixed = false;
        }
        if (f.CountFrom2) {
            if (!f.CountFrom) LayoutError("a second count follows a first");
            for (size_t j = 0; j < i; ++j)
                if (Same(L.Fields[j].Name, f.CountFrom2)) f.CountIndex2 = static_cast<int16_t>(j);
            if (f.CountIndex2 < 0) LayoutError("a count comes from an earlier field");
            const TField& c = L.Fields[f.CountIndex2];
            if (c.Kind == TFieldKind::Group || c.Parent >= 0 || c.Repeat != 1 || c.CountFrom || c.Size > 8)
                LayoutError("a count field is a single number outside groups");
        }
        if (f.Kind == TFieldKind::Group) {
            if (f.Parent >= 0) LayoutError("groups do not nest");
            uint16_t size = 0;
            for (size_t k = i + 1; k <= i + f.GroupFields; ++k) {
                if (k >= N) LayoutError("a group takes fields that follow it");
                TField& m = L.Fields[k];
                if (m.Kind == TFieldKind::Group || m.CountFrom) LayoutError("group members are fixed");
                m.Parent = static_cast<int16_t>(i);
                m.InGroup = size;
                size = static_cast<uint16_t>(size + m.Size * m.Repeat);
            }
            f.Size = size;
        } else if (f.Size == 0 || f.Size > MaxFieldSize) {
            LayoutError("a field has a size of 1 to MaxFieldSize bytes");
        }
        if ((f.Kind == TFieldKind::Bin || f.Kind == TFieldKind::Bcd) && f.Size > 8)
            LayoutError("numbers are 1 to 8 bytes");
    }
    for (size_t i = 0; i < N; ++i) {
        TField& f = L.Fields[i];
        f.Stride = f.Parent >= 0 ? L.Fields[f.Parent].Size : f.Size;
        if (f.Parent < 0) L.FixedSize += static_cast<uint32_t>(f.Size) * f.Repeat;
    }
    if (!L.Fixed) L.FixedSize = 0;
    return L;
}

namespace layout_detail {
constexpr TField Unresolved(TField f) {
    f.CountIndex = f.CountIndex2 = f.Parent = -1;
    f.InGroup = f.Stride = 0;
    if (f.Kind == TFieldKind::Group) f.Size = 0;
    return f;
}
template <const auto& X, const auto& Y, size_t... I, size_t... J>
consteval auto Join(std::index_sequence<I...>, std::index_sequence<J...>) {
    return MakeLayout(Unresolved(X.Fields[I])..., Unresolved(Y.Fields[J])...);
}
}  // namespace layout_detail

// Joins two layouts, X first: JoinLayouts<Tag, Block>() (a block shared by several units).
template <const auto& X, const auto& Y>
consteval auto JoinLayouts() {
    return layout_detail::Join<X, Y>(std::make_index_sequence<std::remove_cvref_t<decltype(X)>::FieldCount>(),
                                     std::make_index_sequence<std::remove_cvref_t<decltype(Y)>::FieldCount>());
}

// ---- Reading a loaded record -------------------------------------------------------------

// What every record shares, whatever its layout: the fields, where each one lies in the bytes
// and how often it occurs. Records hand one out for each access; it is four pointers and two
// sizes.
struct TRecordView {
    const TField* Fields;
    size_t FieldCount;
    const uint8_t* Bytes;     // the record's stored bytes
    size_t Stored;            // how many are stored (a short record keeps fewer than its length)
    const uint32_t* Offsets;  // per field: offset of element 0
    const uint32_t* Counts;   // per field: element count (a group member: its group's)

    // Elements of a field by its counts, and how many of them were loaded (in part or whole).
    size_t Count(size_t F) const { return Counts[F]; }
    size_t Loaded(size_t F) const;
    // Bytes of element I of field F (a group member: of group element I; Sub indexes a member's
    // own fixed repeats). An element within the counts that was not loaded reads as zero bytes;
    // nullptr only past the counts.
    const uint8_t* Ptr(size_t F, size_t I = 0, size_t Sub = 0) const;
    // True when the element lies within the stored bytes.
    bool Holds(size_t F, size_t I = 0, size_t Sub = 0) const {
        const TField& f = Fields[F];
        return Offsets[F] + I * f.Stride + Sub * f.Size + f.Size <= Stored;
    }
    // The field as a number: Bin little-endian, Bcd decimal, anything else its bytes
    // little-endian (8 bytes at most). 0 when not loaded or past the counts.
    uint64_t Uint(size_t F, size_t I = 0, size_t Sub = 0) const;
    bool Bit(size_t F, unsigned BitNo, size_t I = 0) const;
    // True when every byte of the element is EEH (no data).
    bool IsEE(size_t F, size_t I = 0, size_t Sub = 0) const;
    // The element's text: Bin and Bcd decimal, Text its GBK bytes (up to the first NUL) in
    // UTF-8, Raw and Bits hex upper-case in wire order, Fmt its bytes as hex (use Decode).
    std::string Text(size_t F, size_t I = 0, size_t Sub = 0) const;
    // Text with NUL bytes shown as blanks, the whole field.
    std::string BlankText(size_t F, size_t I = 0, size_t Sub = 0) const;
};

// Measures a record and stores it: offsets and counts of every field, the record's length
// (0 for an invalid count) and how many bytes to keep. Bytes absent from Data count as zero.
// From > 0 starts at field From, at byte FromPos: the offsets and counts of the fields before it
// are already in place, and DataLen is at least FromPos.
struct TRecordMeasure {
    size_t Length = 0;
    size_t Stored = 0;
    bool Invalid = false;
};
TRecordMeasure MeasureRecord(const TField* Fields, size_t N, const uint8_t* Data, size_t DataLen, uint32_t* Offsets,
                             uint32_t* Counts, size_t From = 0, size_t FromPos = 0);
// Recounts from the bytes held (after a change of a count field through Set).
void RecountRecord(const TField* Fields, size_t N, std::vector<uint8_t>& Bytes, uint32_t* Offsets, uint32_t* Counts,
                   size_t& Length);
// A zeroed element of Size bytes that a record lends where it holds no bytes of its own (an
// element of a short record past the bytes that came); what is written there is dropped.
uint8_t* ScratchElement(size_t Size);

namespace layout_detail {
// Where the fields of a layout lie, and how often each occurs, up to its first counted field
// (every field of a layout without counts): known at compile time, so that a fixed record is
// never measured and a counted one only from its first count on.
template <size_t N>
struct TFixedPlaces {
    std::array<uint32_t, N> Off{};
    std::array<uint32_t, N> Cnt{};
    size_t First = N;    // the first top-level field whose place depends on a count
    uint32_t FirstPos = 0;  // its offset
};
template <const auto& L>
consteval auto FixedPlaces() {
    constexpr size_t N = std::remove_cvref_t<decltype(L)>::FieldCount;
    TFixedPlaces<N> p;
    uint32_t pos = 0;
    for (size_t i = 0; i < N; ++i) {
        const TField& f = L.Fields[i];
        if (f.Parent >= 0) {
            p.Off[i] = p.Off[static_cast<size_t>(f.Parent)] + f.InGroup;
            p.Cnt[i] = p.Cnt[static_cast<size_t>(f.Parent)];
            continue;
        }
        if (f.CountIndex >= 0) {
            p.First = i;
            p.FirstPos = pos;
            return p;
        }
        p.Off[i] = pos;
        p.Cnt[i] = f.Repeat;
        pos += static_cast<uint32_t>(f.Size) * f.Repeat;
    }
    p.FirstPos = pos;
    return p;
}
}  // namespace layout_detail

namespace layout_detail {
// Whether a number fits a field as SetUint writes it: a Bcd field's decimal digits, the binary
// bytes of any other.
constexpr bool Fits(const TField& f, uint64_t v) {
    if (f.Kind == TFieldKind::Bcd) {
        for (uint16_t k = 0; k < f.Size && v > 0; ++k) v /= 100;
        return v == 0;
    }
    return f.Size >= 8 || v >> (8 * f.Size) == 0;
}
// The refusals of a number a field does not hold: "字段Limit：数值25.5超出范围0~9.9".
[[noreturn]] void RefuseNumber(const char* Field, double Value, const TFieldRange& R);
[[noreturn]] void RefuseUint(const TField& F, uint64_t Value);

// Called only when a literal field name is not in the layout, which stops the compile there.
void the_layout_has_no_field_of_this_name();
// Called only when the layout declares the named field in another format than the one named.
void the_layout_declares_another_format_for_this_field();
void a_text_field_takes_only_the_gbk_bytes_of_typed_text_use_SetGbk();
void SetGbk_writes_only_a_text_field();
// The value a format's Encode writes (its second parameter).
template <class F>
struct TEncodeArg;
template <class A>
struct TEncodeArg<void (*)(uint8_t*, A)> {
    using type = std::remove_cvref_t<A>;
};
}  // namespace layout_detail

template <const auto& L>
class TRecord;
template <const auto& L, class TFormat>
class TFormatFieldName;
template <const auto& L, bool Text>
class TKindFieldName;
// A name for a raw write, and one for a text field's GBK bytes.
template <const auto& L>
using TBytesFieldName = TKindFieldName<L, false>;
template <const auto& L>
using TTextFieldName = TKindFieldName<L, true>;

// An appendix-A format class that knows its number (TDataFormat03Class::No is 3).
template <class TFormat>
concept NumberedFormat = requires {
    { TFormat::No } -> std::convertible_to<int>;
};

// A field name of layout L, resolved to the field's index when it is compiled: every by-name
// access of TRecord<L> takes one, so a literal the layout lacks does not compile, and a literal
// costs no lookup at run time. A name known only at run time is made by TRecord<L>::Field.
template <const auto& L>
class TFieldName {
public:
    template <class T>
        requires std::convertible_to<const T&, std::string_view>
    consteval TFieldName(const T& Name) : FIndex(Resolve(Name)) {}  // NOLINT: a literal converts

    constexpr size_t Index() const { return FIndex; }
    constexpr const char* Name() const { return L.Fields[FIndex].Name; }

private:
    friend class TRecord<L>;
    template <const auto&, class>
    friend class TFormatFieldName;
    template <const auto&, bool>
    friend class TKindFieldName;
    struct TAt {};
    constexpr TFieldName(TAt, size_t I) : FIndex(I) {}
    static consteval size_t Resolve(std::string_view Name) {
        const int i = L.IndexOf(Name);
        if (i < 0) layout_detail::the_layout_has_no_field_of_this_name();
        return static_cast<size_t>(i);
    }

    size_t FIndex;
};

// A field name of layout L whose layout declares it in format TFormat, checked when compiled as
// TFieldName is: Rec.Decode<TDataFormat03Class>("Limit") compiles only when "Limit" is a field
// declared Fmt(3, ...), so no caller names a format other than the layout's.
template <const auto& L, class TFormat>
class TFormatFieldName {
    static_assert(NumberedFormat<TFormat>, "a format class with its number No");

public:
    template <class T>
        requires std::convertible_to<const T&, std::string_view>
    consteval TFormatFieldName(const T& Name) : FIndex(Resolve(Name)) {}  // NOLINT: a literal converts

    constexpr size_t Index() const { return FIndex; }
    constexpr const char* Name() const { return L.Fields[FIndex].Name; }
    // A name checked for its format is a checked name of the layout.
    constexpr operator TFieldName<L>() const {  // NOLINT: it is one
        return TFieldName<L>(typename TFieldName<L>::TAt{}, FIndex);
    }
    // True when the layout declares the field Name in format TFormat.
    static consteval bool Declared(std::string_view Name) {
        const int i = L.IndexOf(Name);
        return i >= 0 && L.Fields[static_cast<size_t>(i)].Kind == TFieldKind::Fmt &&
               L.Fields[static_cast<size_t>(i)].FormatNo == TFormat::No;
    }

private:
    static consteval size_t Resolve(std::string_view Name) {
        const int i = L.IndexOf(Name);
        if (i < 0) layout_detail::the_layout_has_no_field_of_this_name();
        if (!Declared(Name)) layout_detail::the_layout_declares_another_format_for_this_field();
        return static_cast<size_t>(i);
    }

    size_t FIndex;
};

// A field name of layout L for one kind of write, checked when compiled as TFieldName is. A raw
// write (SetBytes, SetUint, MutablePtr, MutableRun) takes a TBytesFieldName, which refuses a text
// field: a text field takes only the GBK bytes of typed text (SetGbk, TGbkText) through a
// TTextFieldName, which names nothing else. So a literal naming a field of the other kind does
// not compile. A name passed on as a TFieldName (a table's, a helper's, a binding's) is checked
// when run (EAssertionFailed): as it converts for a raw write, through Checked for text. A helper
// that writes takes the kind's name, so its callers' literals are checked.
template <const auto& L, bool Text>
class TKindFieldName {
public:
    template <class T>
        requires std::convertible_to<const T&, std::string_view>
    consteval TKindFieldName(const T& Name) : FIndex(Resolve(Name)) {}  // NOLINT: a literal converts
    TKindFieldName(TFieldName<L> F)  // NOLINT: checked when run
        requires(!Text)
        : TKindFieldName(Checked(F)) {}

    constexpr size_t Index() const { return FIndex; }
    constexpr const char* Name() const { return L.Fields[FIndex].Name; }
    constexpr operator TFieldName<L>() const {  // NOLINT: it is one
        return TFieldName<L>(typename TFieldName<L>::TAt{}, FIndex);
    }
    static TKindFieldName Checked(TFieldName<L> F) {
        TB_ASSERT(IsText(F.Index()) == Text,
                  std::string(Text ? "no text field: " : "a text field takes the GBK bytes of typed text: ") + F.Name());
        return TKindFieldName(F.Index(), 0);
    }

private:
    friend class TRecord<L>;
    constexpr TKindFieldName(size_t I, int) : FIndex(I) {}
    static constexpr bool IsText(size_t I) { return L.Fields[I].Kind == TFieldKind::Text; }
    static consteval size_t Resolve(std::string_view Name) {
        const int i = L.IndexOf(Name);
        if (i < 0) layout_detail::the_layout_has_no_field_of_this_name();
        if (IsText(static_cast<size_t>(i)) != Text) {
            if constexpr (Text)
                layout_detail::SetGbk_writes_only_a_text_field();
            else
                layout_detail::a_text_field_takes_only_the_gbk_bytes_of_typed_text_use_SetGbk();
        }
        return static_cast<size_t>(i);
    }

    size_t FIndex;
};

// The bytes of one record of layout L.
//
// A record holds its bytes (a fixed layout in place, a counted one in one buffer), or, after
// Borrow, reads them where they lie. Copies of a record always hold their own bytes.
template <const auto& L>
class TRecord {
    static constexpr size_t N = std::remove_cvref_t<decltype(L)>::FieldCount;
    static constexpr bool Fixed = L.Fixed;

public:
    TRecord() { Reset(); }
    TRecord(const TRecord& Other) { CopyFrom(Other); }
    TRecord& operator=(const TRecord& Other) {
        if (this != &Other) CopyFrom(Other);
        return *this;
    }
    TRecord(TRecord&& Other) noexcept { MoveFrom(Other); }
    TRecord& operator=(TRecord&& Other) noexcept {
        if (this != &Other) MoveFrom(Other);
        return *this;
    }

    // Loads from the DataLen bytes at Data; never reads past them. Returns the record's length
    // by its counts (0 when a count is invalid); Short() tells whether it did not fit.
    size_t Load(const uint8_t* Data, size_t DataLen) { return Take(Data, DataLen, false); }
    // As Load, but a record the bytes hold whole is read where it lies, without a copy: the
    // caller keeps the DataLen bytes at Data alive and unchanged while it reads the record (up
    // to the next Load, Borrow or Reset). A short record is copied as Load copies it.
    size_t Borrow(const uint8_t* Data, size_t DataLen) { return Take(Data, DataLen, true); }
    // Zero bytes: every count 0.
    void Reset() {
        FBorrowed = nullptr;
        if constexpr (Fixed) {
            FBytes.fill(0);
            FLength = L.FixedSize;
        } else {
            // The record of no bytes is measured once per layout.
            static const TEmpty Empty = [] {
                TEmpty e;
                const TRecordMeasure m = MeasureRecord(L.Fields.data(), N, nullptr, 0, e.Off.data(), e.Cnt.data());
                e.Length = m.Invalid ? 0 : m.Length;
                e.Stored = m.Stored;
                return e;
            }();
            FBytes.assign(Empty.Stored, 0);
            FOff = Empty.Off;
            FCnt = Empty.Cnt;
            FLength = Empty.Length;
        }
        FShort = false;
    }
    // The record's length by its counts.
    size_t Length() const { return FLength; }
    // True when the record did not load whole (or a count is invalid). Such a record holds only
    // the bytes that came (up to the end of the element they end in) and never grows.
    bool Short() const { return FShort; }
    // The record back in wire layout: Length() bytes, those not loaded as zero.
    void Write(TMemoryStream& Stream) const {
        const size_t stored = StoredSize();
        const size_t n = stored < FLength ? stored : FLength;
        Stream.Write(Bytes(), n);
        for (size_t i = n; i < FLength; ++i) Stream.WriteByte(0);
    }
    // The stored bytes, and how many there are.
    const uint8_t* Data() const { return Bytes(); }
    size_t Stored() const { return StoredSize(); }

    TRecordView View() const {
        if constexpr (Fixed)
            return {L.Fields.data(), N, Bytes(), StoredSize(), Places.Off.data(), Places.Cnt.data()};
        else
            return {L.Fields.data(), N, Bytes(), StoredSize(), FOff.data(), FCnt.data()};
    }
    // Access by field name: a literal is checked and resolved when compiled (TName); a name
    // built at run time goes through Field. An index from Idx("Name") serves loops.
    using TName = TFieldName<L>;
    // A name checked against the format the layout declares (Decode, Encode).
    template <NumberedFormat TFormat>
    using TFormatName = TFormatFieldName<L, TFormat>;
    // A name for a raw write (no text field), and one of a text field.
    using TBytesName = TBytesFieldName<L>;
    using TTextName = TTextFieldName<L>;
    static TName Field(std::string_view Name) {
        const int i = L.IndexOf(Name);
        TB_ASSERT(i >= 0, "no field " + std::string(Name));
        return TName(typename TName::TAt{}, static_cast<size_t>(i));
    }
    static constexpr size_t Idx(TName F) { return F.Index(); }
    size_t Count(TName F) const { return View().Count(F.Index()); }
    size_t Loaded(TName F) const { return View().Loaded(F.Index()); }
    // Where element 0 of a field lies in the record's bytes.
    size_t Offset(TName F) const { return View().Offsets[F.Index()]; }
    const uint8_t* Ptr(TName F, size_t I = 0, size_t Sub = 0) const { return View().Ptr(F.Index(), I, Sub); }
    uint64_t Uint(TName F, size_t I = 0, size_t Sub = 0) const { return View().Uint(F.Index(), I, Sub); }
    int Int(TName F, size_t I = 0, size_t Sub = 0) const { return static_cast<int>(Uint(F, I, Sub)); }
    bool Bit(TName F, unsigned BitNo, size_t I = 0) const { return View().Bit(F.Index(), BitNo, I); }
    bool IsEE(TName F, size_t I = 0, size_t Sub = 0) const { return View().IsEE(F.Index(), I, Sub); }
    std::string Text(TName F, size_t I = 0, size_t Sub = 0) const { return View().Text(F.Index(), I, Sub); }
    std::string BlankText(TName F, size_t I = 0, size_t Sub = 0) const {
        return View().BlankText(F.Index(), I, Sub);
    }
    // A field in the format its layout declares (a date, a record, a value with its flags):
    // Rec.Decode<TDataFormat20Class>("Date"); a name the layout declares in another format does
    // not compile. An element past the counts decodes zero bytes.
    template <NumberedFormat TFormat>
    auto Decode(std::type_identity_t<TFormatFieldName<L, TFormat>> F, size_t I = 0, size_t Sub = 0) const {
        return DecodeAt<TFormat>(F.Index(), I, Sub);
    }
    // The same for a name a helper passes on as TName: the format is checked when run
    // (EAssertionFailed for another format).
    template <NumberedFormat TFormat, std::same_as<TName> N>
    auto Decode(N F, size_t I = 0, size_t Sub = 0) const {
        CheckFormat<TFormat>(F.Index());
        return DecodeAt<TFormat>(F.Index(), I, Sub);
    }
    // Writes a field in the format its layout declares, where MutablePtr points (a short record
    // drops what it writes past its bytes); past the counts it raises EAssertionFailed:
    // Rec.Encode<TDataFormat01Class>("Time", t).
    template <NumberedFormat TFormat>
    void Encode(std::type_identity_t<TFormatFieldName<L, TFormat>> F,
                const typename layout_detail::TEncodeArg<decltype(&TFormat::Encode)>::type& X, size_t I = 0,
                size_t Sub = 0) {
        const size_t f = F.Index();
        uint8_t* p = Writable(f, I, Sub);
        TB_ASSERT(p != nullptr, std::string("no element of field ") + L.Fields[f].Name);
        TFormat::Encode(p, X);
        AfterSet(f);
    }

    // The appendix-A format the layout declares for a field (0 for a field of another kind).
    static constexpr int FormatOf(TName F) {
        return L.Fields[F.Index()].FormatNo;
    }
    // The numbers a field takes: a Fmt field what its format holds (FormatCodec), a Bin field
    // what its bytes hold, a Bcd field its digits. A field of any other kind holds no number.
    static TFieldRange Range(TName F) {
        const TField& d = L.Fields[F.Index()];
        if (d.Kind == TFieldKind::Bin || d.Kind == TFieldKind::Bcd) return UintRange(F);
        const TFormatCodec& c = FormatCodec(d.Kind == TFieldKind::Fmt ? d.FormatNo : -1);
        TB_ASSERT(c.Encode != nullptr, std::string("no number for field ") + d.Name);
        return {&c, 0, 0};
    }
    // The numbers SetUint writes into a field: a Bcd field its digits, any other its bytes.
    static TFieldRange UintRange(TName F) {
        const TField& d = L.Fields[F.Index()];
        return d.Kind == TFieldKind::Bcd ? TFieldRange::OfDigits(2 * d.Size) : TFieldRange::OfBytes(d.Size);
    }
    // Typed text into a field as its number (TypedValue with the field's Range): sent as typed,
    // rounded as a format keeps it, or refused with a ConversionError saying why ("数值范围为
    // 0~9.9") while the record stays as it was. The caller names the field as the operator reads
    // it (a table's cell: TTableRow::Put).
    void SetText(TName F, std::string_view Text, size_t I = 0, size_t Sub = 0) {
        const TFieldRange r = Range(F);
        if (r.Decimal())
            SetValue(F, TypedValue(r, Text), I, Sub);
        else
            SetUint(F, static_cast<uint64_t>(TypedWhole(r, Text)), I, Sub);
    }
    // A number by the layout: a Fmt field through its format, a Bin or Bcd field as it stands.
    // An element past the counts reads as zero bytes.
    double Value(TName F, size_t I = 0, size_t Sub = 0) const {
        const TRecordView v = View();
        const size_t f = F.Index();
        const TField& d = L.Fields[f];
        if (d.Kind == TFieldKind::Bin || d.Kind == TFieldKind::Bcd) return static_cast<double>(v.Uint(f, I, Sub));
        const TFormatCodec& c = FormatCodec(d.Kind == TFieldKind::Fmt ? d.FormatNo : -1);
        TB_ASSERT(c.Decode != nullptr, std::string("no number in field ") + d.Name);
        static constexpr uint8_t zeros[16] = {};
        const uint8_t* p = v.Ptr(f, I, Sub);
        return c.Decode(p ? p : zeros);
    }
    // Writes a number by the layout, as Value reads it, rounded half to even to the digits the
    // field keeps (a Bin or Bcd field: a whole number). A number the field does not hold once
    // rounded (Range: a digit more than it has, a sign it lacks) raises EAssertionFailed naming
    // the field, and nothing is written: a typed value is checked before (SetText), so only a
    // form that forgot its check meets this.
    void SetValue(TName F, double X, size_t I = 0, size_t Sub = 0) {
        const size_t f = F.Index();
        const TField& d = L.Fields[f];
        const TFieldRange r = Range(F);
        if (!r.Holds(X)) layout_detail::RefuseNumber(d.Name, X, r);
        if (!r.Decimal()) return SetUint(F, static_cast<uint64_t>(Round(X)), I, Sub);
        uint8_t* p = Held(f, I, Sub);
        TB_ASSERT(p != nullptr, std::string("no element of field ") + d.Name);
        r.Codec->Encode(p, X);
        AfterSet(f);
    }

    // Writing: the element's bytes in wire layout (Size bytes), or a number in the field's kind.
    // A record holds every element of its counts after Set; a count field set anew recounts.
    // The pointer is into the record's own bytes (an invalid record's too), or nullptr past the
    // counts. A short record never grows: it lends an element past the bytes that came as a
    // zeroed scratch element whose changes are dropped, and the setters refuse such an element.
    uint8_t* MutablePtr(TBytesName F, size_t I = 0, size_t Sub = 0) { return Writable(F.Index(), I, Sub); }
    // The elements of a field outside groups as one run of bytes in the record's own bytes, for a
    // change in place across them: all of them, or in a short record those the bytes that came
    // reach.
    std::span<uint8_t> MutableRun(TBytesName F) {
        const size_t f = F.Index();
        TB_ASSERT(L.Fields[f].Parent < 0, std::string("a group member is no run: ") + F.Name());
        Own();
        if (!FShort) Complete();
        const TRecordView v = View();
        const size_t from = v.Offsets[f];
        const size_t end = std::min<size_t>(from + size_t{v.Counts[f]} * L.Fields[f].Size, v.Stored);
        if (end <= from) return {};
        return {const_cast<uint8_t*>(v.Bytes) + from, end - from};
    }
    void SetBytes(TBytesName F, const void* Src, size_t Count, size_t I = 0, size_t Sub = 0) {
        const size_t f = F.Index();
        uint8_t* p = Held(f, I, Sub);
        TB_ASSERT(p != nullptr && Count <= L.Fields[f].Size, std::string("no room for field ") + F.Name());
        std::copy_n(static_cast<const uint8_t*>(Src), Count, p);
        AfterSet(f);
    }
    // A text field's GBK bytes as the one conversion of typed text gave them (TypedGbk), the rest
    // of the field zero: element I of a field of several bytes, or the whole run of a field of
    // one-byte elements counted by an earlier field (set the count first). A text longer than
    // the room raises EAssertionFailed naming the field and writes nothing: the conversion was
    // given the field's size (TextSize), which refuses it naming what the operator typed.
    void SetGbk(TTextName F, const TGbkText& T, size_t I = 0) {
        const size_t f = F.Index();
        const TField& d = L.Fields[f];
        if (d.Size == 1 && d.Parent < 0) {
            const std::span<uint8_t> run = MutableRun(TBytesName(f, 0));
            TB_ASSERT(run.size() == size_t{View().Count(f)} && T.size() <= run.size(),
                      std::string("no room for field ") + d.Name);
            T.Fill(run.data(), run.size());
        } else {
            uint8_t* p = Held(f, I, 0);
            TB_ASSERT(p != nullptr && T.size() <= d.Size, std::string("no room for field ") + d.Name);
            T.Fill(p, d.Size);
        }
        AfterSet(f);
    }
    // The bytes a text field holds: its size, or for a run of one-byte elements their count.
    size_t TextSize(TTextName F, size_t I = 0) const {
        const TField& d = L.Fields[F.Index()];
        return d.Size == 1 && d.Parent < 0 ? size_t{View().Count(F.Index())} : (View().Ptr(F.Index(), I) ? d.Size : 0);
    }
    // A number into a field: a Bcd field its decimal digits, any other field its bytes in binary,
    // little-endian. A number with more digits or bytes than the field raises EAssertionFailed
    // naming the field, and nothing is written; where only the low bits are meant, the caller
    // masks them.
    void SetUint(TBytesName F, uint64_t Value, size_t I = 0, size_t Sub = 0) {
        const size_t f = F.Index();
        const TField& d = L.Fields[f];
        if (!layout_detail::Fits(d, Value)) layout_detail::RefuseUint(d, Value);
        uint8_t* p = Held(f, I, Sub);
        TB_ASSERT(p != nullptr, std::string("no element of field ") + F.Name());
        for (size_t k = 0; k < d.Size; ++k) {
            uint8_t b;
            if (d.Kind == TFieldKind::Bcd) {
                b = static_cast<uint8_t>((Value % 10) | (((Value / 10) % 10) << 4));
                Value /= 100;
            } else {
                b = static_cast<uint8_t>(Value & 0xFF);
                Value >>= 8;
            }
            p[k] = b;
        }
        AfterSet(f);
    }
    void SetBit(TName F, unsigned BitNo, bool On, size_t I = 0) {
        const size_t f = F.Index();
        uint8_t* p = Held(f, I, 0);
        TB_ASSERT(p != nullptr && BitNo / 8 < L.Fields[f].Size, "no such bit");
        p[BitNo / 8] =
            static_cast<uint8_t>(On ? p[BitNo / 8] | (1u << (BitNo % 8)) : p[BitNo / 8] & ~(1u << (BitNo % 8)));
    }

private:
    template <class TFormat>
    auto DecodeAt(size_t f, size_t I, size_t Sub) const {
        static constexpr uint8_t zeros[16] = {};
        const uint8_t* p = View().Ptr(f, I, Sub);
        return TFormat::Decode(p ? p : zeros);
    }
    template <class TFormat>
    static void CheckFormat(size_t f) {
        TB_ASSERT(L.Fields[f].Kind == TFieldKind::Fmt && L.Fields[f].FormatNo == TFormat::No,
                  std::string("another format for field ") + L.Fields[f].Name);
    }
    const uint8_t* Bytes() const { return FBorrowed ? FBorrowed : FBytes.data(); }
    size_t StoredSize() const {
        if (FBorrowed) return FBorrowedSize;
        return FBytes.size();
    }

    size_t Take(const uint8_t* Data, size_t DataLen, bool MayBorrow) {
        if (!Data) DataLen = 0;
        FBorrowed = nullptr;
        if constexpr (Fixed) {
            FLength = L.FixedSize;
            FShort = DataLen < L.FixedSize;
            if (MayBorrow && !FShort) {
                FBorrowed = Data;
                FBorrowedSize = L.FixedSize;
                return FLength;
            }
            const size_t n = DataLen < L.FixedSize ? DataLen : L.FixedSize;
            std::copy_n(Data, n, FBytes.begin());
            std::fill(FBytes.begin() + n, FBytes.end(), uint8_t{0});
        } else {
            TRecordMeasure m;
            if (DataLen >= Places.FirstPos) {
                // The fields before the first count lie where the layout puts them.
                std::copy_n(Places.Off.begin(), Places.First, FOff.begin());
                std::copy_n(Places.Cnt.begin(), Places.First, FCnt.begin());
                m = MeasureRecord(L.Fields.data(), N, Data, DataLen, FOff.data(), FCnt.data(), Places.First,
                                  Places.FirstPos);
            } else {
                m = MeasureRecord(L.Fields.data(), N, Data, DataLen, FOff.data(), FCnt.data());
            }
            FLength = m.Invalid ? 0 : m.Length;
            FShort = m.Invalid || DataLen < m.Length;
            if (MayBorrow && !FShort) {
                FBorrowed = Data;
                FBorrowedSize = m.Stored;
                return FLength;
            }
            FBytes.assign(m.Stored, 0);
            std::copy_n(Data, DataLen < m.Stored ? DataLen : m.Stored, FBytes.begin());
        }
        return FLength;
    }
    // Borrowed bytes become the record's own.
    void Own() {
        if (!FBorrowed) return;
        if constexpr (Fixed)
            std::copy_n(FBorrowed, L.FixedSize, FBytes.begin());
        else
            FBytes.assign(FBorrowed, FBorrowed + FBorrowedSize);
        FBorrowed = nullptr;
    }
    void CopyFrom(const TRecord& Other) {
        if (Other.FBorrowed) {
            if constexpr (Fixed)
                std::copy_n(Other.FBorrowed, L.FixedSize, FBytes.begin());
            else
                FBytes.assign(Other.FBorrowed, Other.FBorrowed + Other.FBorrowedSize);
        } else {
            FBytes = Other.FBytes;
        }
        FBorrowed = nullptr;
        FOff = Other.FOff;
        FCnt = Other.FCnt;
        FLength = Other.FLength;
        FShort = Other.FShort;
    }
    void MoveFrom(TRecord& Other) {
        if (Other.FBorrowed) return CopyFrom(Other);
        FBytes = std::move(Other.FBytes);
        FBorrowed = nullptr;
        FOff = Other.FOff;
        FCnt = Other.FCnt;
        FLength = Other.FLength;
        FShort = Other.FShort;
    }
    // The element in the record's own bytes, for a change in place: a record that loaded whole
    // (or was built) is completed first; a short one lends a scratch element past its bytes.
    uint8_t* Writable(size_t F, size_t I, size_t Sub) {
        Own();
        if (!FShort) Complete();
        const TRecordView v = View();
        const uint8_t* p = v.Ptr(F, I, Sub);
        if (p == nullptr || v.Holds(F, I, Sub)) return const_cast<uint8_t*>(p);
        return ScratchElement(L.Fields[F].Size);
    }
    // The element in the record's own bytes; nullptr past the counts and, in a short record,
    // past the bytes that came.
    uint8_t* Held(size_t F, size_t I, size_t Sub) {
        uint8_t* p = Writable(F, I, Sub);
        return p && View().Holds(F, I, Sub) ? p : nullptr;
    }
    // Keeps every byte of the elements of the counts, so that writing reaches each element in
    // the record's own bytes. An invalid record (length 0) keeps its fields' counts: it holds
    // their bytes too, and still writes nothing.
    void Complete() {
        if constexpr (!Fixed) {
            size_t end = FLength;
            if (FLength == 0)
                for (size_t i = 0; i < N; ++i)
                    if (L.Fields[i].Parent < 0) end = std::max<size_t>(end, FOff[i] + size_t{FCnt[i]} * L.Fields[i].Size);
            if (FBytes.size() < end) FBytes.resize(end, 0);
        }
    }
    void AfterSet(size_t f) {
        if constexpr (!Fixed) {
            for (size_t k = 0; k < N; ++k)
                if (L.Fields[k].CountIndex == static_cast<int16_t>(f) ||
                    L.Fields[k].CountIndex2 == static_cast<int16_t>(f)) {
                    RecountRecord(L.Fields.data(), N, FBytes, FOff.data(), FCnt.data(), FLength);
                    return;
                }
        }
    }

    using TStore = std::conditional_t<Fixed, std::array<uint8_t, (Fixed ? L.FixedSize : 1)>, std::vector<uint8_t>>;
    // A counted record measures itself; a fixed one takes its places from the layout.
    static constexpr size_t Measured = Fixed ? 0 : N;
    struct TEmpty {
        std::array<uint32_t, Measured> Off{};
        std::array<uint32_t, Measured> Cnt{};
        size_t Length = 0;
        size_t Stored = 0;
    };
    static constexpr auto Places = layout_detail::FixedPlaces<L>();

    TStore FBytes{};
    const uint8_t* FBorrowed = nullptr;  // the bytes read where they lie (Borrow), or nullptr
    size_t FBorrowedSize = 0;
    std::array<uint32_t, Measured> FOff{};
    std::array<uint32_t, Measured> FCnt{};
    size_t FLength = 0;
    bool FShort = false;
};

// Loads Rec from the bytes of Stream at its position and steps over them; false (Rec and the
// position unchanged) when the stream ends before the record does.
template <class TRec>
bool LoadLayoutFromStream(TRec& Rec, TMemoryStream& Stream) {
    const size_t pos = Stream.Position();
    const size_t left = pos < Stream.Size() ? Stream.Size() - pos : 0;
    TRec rec;
    rec.Load(left ? Stream.Memory() + pos : nullptr, left);
    if (rec.Short()) return false;
    Rec = rec;
    Stream.SetPosition(pos + Rec.Length());
    return true;
}

// Records of layout L one after another, each as long as its own counts make it (records whose
// size follows a flag of their own). Count records are loaded from Data, never past DataLen;
// records the data do not reach are not kept and count with the length of a record of zero
// bytes.
template <const auto& L>
class TRecordList {
public:
    // Returns the length of the Count records by their counts (0 when a count is invalid).
    size_t Load(const uint8_t* Data, size_t DataLen, size_t Count) {
        if (!Data) DataLen = 0;
        FRecords.clear();
        FCount = Count;
        FLength = 0;
        FShort = false;
        size_t pos = 0;
        bool invalid = false;
        for (size_t i = 0; i < Count; ++i) {
            if (pos >= DataLen) {
                const size_t empty = TRecord<L>().Length();
                invalid = invalid || empty == 0;
                FLength += empty * (Count - i);
                FShort = true;
                break;
            }
            TRecord<L>& rec = FRecords.emplace_back();
            const size_t n = rec.Load(Data + pos, DataLen - pos);
            invalid = invalid || n == 0;
            FShort = FShort || rec.Short();
            pos += n;
            FLength += n;
        }
        if (invalid) FLength = 0;
        FShort = FShort || invalid;
        return FLength;
    }
    void Reset() { Load(nullptr, 0, 0); }

    size_t Count() const { return FCount; }
    // The records the data reached, in part or whole.
    size_t Loaded() const { return FRecords.size(); }
    const TRecord<L>& operator[](size_t I) const { return FRecords[I]; }
    TRecord<L>& operator[](size_t I) { return FRecords[I]; }
    size_t Length() const { return FLength; }
    bool Short() const { return FShort; }
    // The records back in wire layout: Length() bytes, those not loaded as zero.
    void Write(TMemoryStream& Stream) const {
        if (FLength == 0) return;
        size_t n = 0;
        for (const TRecord<L>& rec : FRecords) {
            rec.Write(Stream);
            n += rec.Length();
        }
        for (; n < FLength; ++n) Stream.WriteByte(0);
    }

private:
    std::vector<TRecord<L>> FRecords;
    size_t FCount = 0;
    size_t FLength = 0;
    bool FShort = false;
};
