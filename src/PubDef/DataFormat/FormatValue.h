#pragma once
// Appendix-A formats by number: the one table that turns a format's bytes into a number and a
// number into its bytes, with the range the format holds. Records reach it through the format
// their layout declares (Rec.Value / Rec.SetValue), so no caller names a format again.
#include <cstdint>

struct TFormatCodec {
    double (*Decode)(const uint8_t* P) = nullptr;    // nullptr: the format has no number form
    void (*Encode)(uint8_t* P, double X) = nullptr;  // nullptr: not written as a number
    double Min = 0;                                  // the range the format's digits and sign hold
    double Max = 0;
};

// The codec of format No; one without Decode and Encode for a format that is no number.
const TFormatCodec& FormatCodec(int No);
