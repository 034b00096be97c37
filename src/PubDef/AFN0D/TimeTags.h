#pragma once
// The time tags of frozen data, kept as the wire bytes (BCD, smallest unit first) and decoded
// only when asked:
//   Td_d  day tag of class-2 day units         3 bytes  DD MM YY (A.20)
//   Td_m  month tag of class-2 month units     2 bytes  MM YY (A.21)
//   Td_c  curve tag of class-2 curve units     7 bytes  start mm hh DD MM YY (A.15), density m, points n
//   Td_h  hour tag of class-1 hour-frozen data 2 bytes  hour (BCD), density (BCD)
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "PubDef/DataFormat/PubDatFmt.h"

struct TTimeTagDay {
    static constexpr size_t Size = 3;
    std::array<uint8_t, Size> Bytes{};

    TDataFormat20Rec Decode() const { return TDataFormat20Class::Decode(Bytes.data()); }
    // nullopt when the bytes are EEH or give no valid date.
    std::optional<TDataFormatDate> ToDate() const { return TDataFormat20Class::ToVariant(Bytes.data()); }
};

struct TTimeTagMonth {
    static constexpr size_t Size = 2;
    std::array<uint8_t, Size> Bytes{};

    TDataFormat21Rec Decode() const { return TDataFormat21Class::Decode(Bytes.data()); }
    // The first day of the month; nullopt when the bytes are EEH or give no valid month.
    std::optional<TDataFormatDate> ToDate() const { return TDataFormat21Class::ToVariant(Bytes.data()); }
};

struct TTimeTagCurve {
    static constexpr size_t Size = 7;
    std::array<uint8_t, Size> Bytes{};

    // The start time, without a no-data test.
    TDataFormat15Rec Start() const { return TDataFormat15Class::Decode(Bytes.data()); }
    uint8_t Density() const { return Bytes[5]; }
    // The number of points that follow the tag.
    uint8_t Points() const { return Bytes[6]; }
};

struct TTimeTagHour {
    static constexpr size_t Size = 2;
    std::array<uint8_t, Size> Bytes{};

    uint8_t Hour() const { return BcdToByte(Bytes[0]); }
    uint8_t Density() const { return BcdToByte(Bytes[1]); }
    // Points frozen in the hour: 4 for density 1, 2 for density 2, 1 for density 3, and 0 for
    // any other density, which gives the unit no length.
    uint8_t PointsPerHour() const {
        switch (Density()) {
            case 1:
                return 4;
            case 2:
                return 2;
            case 3:
                return 1;
            default:
                return 0;
        }
    }
};
