/*
 * Walks a record's field table to work out where each field lies and how often it occurs, then
 * reads elements through the result. For a counted record MeasureRecord fills Offsets and Counts,
 * which TRecordView needs before it can address anything; RecountRecord repeats that over bytes
 * already held. The view's number, bit, EE and text readers get their bytes from Ptr, which
 * settles bounds and missing data for them.
 */
#include "PubDef/Registry/RecordLayout.h"

#include <algorithm>
#include <limits>

#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"

namespace {

// Bytes at or past End read as zero.
uint64_t NumberAt(const TField& F, const uint8_t* P, size_t Avail) {
    uint64_t v = 0;
    // Goes from the last byte to the first, as the lowest byte comes first: 34H 12H gives 1234 as
    // Bcd and 1234H as binary.
    for (size_t k = F.Size; k-- > 0;) {
        const uint8_t b = k < Avail ? P[k] : 0;
        v = F.Kind == TFieldKind::Bcd ? v * 100 + (b >> 4) * 10 + (b & 0x0F) : (v << 8) | b;
    }
    return v;
}

}  // namespace

void layout_detail::RefuseNumber(const char* Field, double Value, const TFieldRange& R) {
    AssertFail(Format("字段%s：数值%s超出范围", Field, FloatToStr(Value)) + R.Text(), __FILE__, __LINE__);
}

void layout_detail::RefuseUint(const TField& F, uint64_t Value) {
    // Only a field of fewer than eight bytes refuses a number.
    const std::string range = F.Kind == TFieldKind::Bcd ? TFieldRange::OfDigits(2 * F.Size).Text()
                                                        : Format("0~%u", (uint64_t{1} << (8 * F.Size)) - 1);
    AssertFail(Format("字段%s：数值%u超出范围", F.Name, Value) + range, __FILE__, __LINE__);
}

uint8_t* ScratchElement(size_t Size) {
    // One buffer per thread serves all calls, so a pointer lent earlier sees its bytes zeroed by
    // the next call.
    thread_local uint8_t scratch[MaxFieldSize];
    std::fill_n(scratch, std::min<size_t>(Size, MaxFieldSize), uint8_t{0});
    return scratch;
}

TRecordMeasure MeasureRecord(const TField* Fields, size_t N, const uint8_t* Data, size_t DataLen, uint32_t* Offsets,
                             uint32_t* Counts, size_t From, size_t FromPos) {
    constexpr uint64_t Limit = std::numeric_limits<int32_t>::max();
    TRecordMeasure m;
    uint64_t pos = FromPos;
    bool storedSet = false;
    for (size_t i = From; i < N; ++i) {
        const TField& f = Fields[i];
        // A member takes its place from its group, which stands earlier in the table and is
        // already measured. pos stays put because the group's own Size covers its members.
        if (f.Parent >= 0) {
            Offsets[i] = Offsets[f.Parent] + f.InGroup;
            Counts[i] = Counts[f.Parent];
            continue;
        }
        // The value of count field C through Rule; a negative answer makes the record invalid.
        auto counted = [&](int16_t C, TCountRule Rule) -> uint64_t {
            // Count fields precede the fields they count, so this offset is already set.
            const size_t at = Offsets[C];
            const size_t avail = at < DataLen ? DataLen - at : 0;
            const int n = Rule(NumberAt(Fields[C], Data ? Data + at : nullptr, Data ? avail : 0));
            if (n < 0) m.Invalid = true;
            return n < 0 ? 0 : static_cast<uint64_t>(n);
        };
        uint64_t count = f.Repeat;
        if (f.CountIndex >= 0) count = counted(f.CountIndex, f.Rule);
        // Both factors are below 2^31: the product stays within 64 bits.
        if (f.CountIndex2 >= 0) count = std::min(count * counted(f.CountIndex2, f.Rule2), Limit + 1);
        const uint64_t end = pos + count * f.Size;
        if (end > Limit) {
            m.Invalid = true;
            // With no elements pos does not move, so the offsets of later fields still fit 32
            // bits.
            count = 0;
        }
        Offsets[i] = static_cast<uint32_t>(pos);
        Counts[i] = static_cast<uint32_t>(count);
        const uint64_t fieldEnd = pos + count * f.Size;
        if (!storedSet && DataLen < fieldEnd) {
            // Keep the element the data end in, zero-filled, so that it reads whole.
            const uint64_t in = DataLen > pos ? DataLen - pos : 0;
            // Rounds up to whole elements: a field at 10 with Size 4 and DataLen 17 has 7 bytes
            // in, rounded to 8, so Stored is 18.
            m.Stored = static_cast<size_t>(pos + (in + f.Size - 1) / f.Size * f.Size);
            storedSet = true;
        }
        pos = fieldEnd;
    }
    m.Length = static_cast<size_t>(pos);
    if (!storedSet) m.Stored = m.Length;
    return m;
}

void RecountRecord(const TField* Fields, size_t N, std::vector<uint8_t>& Bytes, uint32_t* Offsets, uint32_t* Counts,
                   size_t& Length) {
    // Only offsets move here, not bytes: a field behind a resized one then reads whatever lies at
    // its new place, so set counts before the fields that follow them.
    const TRecordMeasure m = MeasureRecord(Fields, N, Bytes.data(), Bytes.size(), Offsets, Counts);
    Length = m.Invalid ? 0 : m.Length;
    Bytes.resize(Length, 0);
}

size_t TRecordView::Loaded(size_t F) const {
    const TField& f = Fields[F];
    // Steps back to the start of the group, so a member reports the group elements reached.
    const size_t base = Offsets[F] - f.InGroup;
    if (Stored <= base || f.Stride == 0) return 0;
    const size_t n = (Stored - base + f.Stride - 1) / f.Stride;
    return n < Counts[F] ? n : Counts[F];
}

const uint8_t* TRecordView::Ptr(size_t F, size_t I, size_t Sub) const {
    const TField& f = Fields[F];
    if (I >= Counts[F] || (f.Parent >= 0 ? Sub >= f.Repeat : Sub != 0)) return nullptr;
    const size_t at = Offsets[F] + I * f.Stride + Sub * f.Size;
    // An element past the bytes that came reads as zero.
    static const uint8_t Zeros[MaxFieldSize] = {};
    // An element only partly inside Stored reads as zero throughout.
    return at + f.Size <= Stored ? Bytes + at : Zeros;
}

uint64_t TRecordView::Uint(size_t F, size_t I, size_t Sub) const {
    const uint8_t* p = Ptr(F, I, Sub);
    if (!p) return 0;
    // Works on a copy, since the field table is shared by every record of the layout.
    TField f = Fields[F];
    if (f.Kind != TFieldKind::Bcd) f.Kind = TFieldKind::Bin;
    if (f.Size > 8) f.Size = 8;
    return NumberAt(f, p, f.Size);
}

bool TRecordView::Bit(size_t F, unsigned BitNo, size_t I) const {
    const uint8_t* p = Ptr(F, I);
    // Bit 10, for example, is bit 2 of byte 1.
    return p && BitNo / 8 < Fields[F].Size && ((p[BitNo / 8] >> (BitNo % 8)) & 1);
}

bool TRecordView::IsEE(size_t F, size_t I, size_t Sub) const {
    const uint8_t* p = Ptr(F, I, Sub);
    if (!p) return false;
    for (size_t k = 0; k < Fields[F].Size; ++k)
        if (p[k] != 0xEE) return false;
    return true;
}

std::string TRecordView::Text(size_t F, size_t I, size_t Sub) const {
    const TField& f = Fields[F];
    const uint8_t* p = Ptr(F, I, Sub);
    if (!p) return "";
    switch (f.Kind) {
        case TFieldKind::Bin:
        case TFieldKind::Bcd:
            return IntToStr(static_cast<int64_t>(Uint(F, I, Sub)));
        case TFieldKind::Text: {
            // A text that fills its field has no NUL, so the size bounds the scan as well.
            size_t n = 0;
            while (n < f.Size && p[n] != 0) ++n;
            return GbkToUtf8(std::string(reinterpret_cast<const char*>(p), n));
        }
        default: {
            static const char hex[] = "0123456789ABCDEF";
            std::string s;
            for (size_t k = 0; k < f.Size; ++k) {
                s += hex[p[k] >> 4];
                s += hex[p[k] & 0x0F];
            }
            return s;
        }
    }
}

std::string TRecordView::BlankText(size_t F, size_t I, size_t Sub) const {
    const uint8_t* p = Ptr(F, I, Sub);
    if (!p) return "";
    // Taking the full size keeps bytes behind the first NUL. Blanking before the conversion splits
    // no character, as a GBK trail byte is never 0.
    std::string s(reinterpret_cast<const char*>(p), Fields[F].Size);
    for (char& c : s)
        if (c == '\0') c = ' ';
    return GbkToUtf8(s);
}
