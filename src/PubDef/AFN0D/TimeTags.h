#pragma once
// The hour tag of class-1 hour-frozen data, kept as the wire bytes and decoded only when asked:
//   Td_h  2 bytes  hour (BCD), density (BCD)
// (The class-2 tags Td_d, Td_m and Td_c are fields of the units' record layouts.)
#include <array>
#include <cstddef>
#include <cstdint>

#include "PubDef/DataFormat/PubDatFmt.h"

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
