#pragma once
// AFN 04H extended parameters of the terminal itself (P0): F100 ladder energy thresholds, F104
// curve freeze densities, F105-F107 meter data classification, F150 measuring-point state, F151
// RS-485 port roles, F152 and F243 SIM card number, F162 terminal identity change, F197 terminal
// name, F198 system run identifier, F199 preset APNs, F241 clock-setting of meters, F242
// meter-reading delay, F244 terminal parameter password. F241-F244 write no record header.
// Clear keeps the record (it is zero after construction), except F100's.
#include <cstdint>

#include "PubDef/AFN04/PubA4FrmBas.h"

// ---- F100, F104, F105, F106, F107 ---------------------------------------------------------

// m ladder steps in A.13 (kWh); the count byte bounds them to 255.
inline constexpr auto Afn4F100Layout = MakeLayout(Bin("Count", 1), Fmt(13, "Step").CountBy("Count"));
class TAFN4_F100_Class : public TAFN4_Layout_Class<Afn4F100Layout> {
    TB_UNIT(TAFN4_F100_Class, 100)
public:
    void Display(int ItemNo) override;
};

// n curves whose freeze density differs from the default: Fn code and density; the record
// keeps 129 pairs and answers the length by the count received.
inline constexpr auto Afn4F104Layout = MakeLayout(Bin("Count", 1), Group("Curve", 2).CountBy("Count", CountAtMost<129>),
                                                  Bin("Fn", 1), Bin("Density", 1));
class TAFN4_F104_Class : public TAFN4_KeptLayout_Class<Afn4F104Layout> {
    TB_UNIT(TAFN4_F104_Class, 104)
public:
    void Display(int ItemNo) override;
    // Only read and shown: the count byte alone is written.
    void WriteToStream(TMemoryStream& Stream, int ItemNo) override;

protected:
    size_t WireLength() const override { return 1 + 2 * Rec.Uint("Count"); }
};

inline constexpr auto Afn4F105Layout = MakeLayout(Bin("ClassNo", 1));
class TAFN4_F105_Class : public TAFN4_KeptLayout_Class<Afn4F105Layout> {
    TB_UNIT(TAFN4_F105_Class, 105)
public:
    void Display(int ItemNo) override;
};

// n meter data items: identifier and level.
inline constexpr auto Afn4F106Layout =
    MakeLayout(Bin("Count", 1), Group("Item", 2).CountBy("Count"), Bin("Identifier", 4), Bin("Level", 1));
class TAFN4_F106_Class : public TAFN4_KeptLayout_Class<Afn4F106Layout> {
    TB_UNIT(TAFN4_F106_Class, 106)
public:
    void Display(int ItemNo) override;
};

// Period value and unit: 1 minute, 2 hour, 3 day, 4 month.
inline constexpr auto Afn4F107Layout = MakeLayout(Bin("Value", 1), Bin("Unit", 1));
class TAFN4_F107_Class : public TAFN4_KeptLayout_Class<Afn4F107Layout> {
    TB_UNIT(TAFN4_F107_Class, 107)
public:
    void Display(int ItemNo) override;
};

// ---- F150, F151, F152, F162 ---------------------------------------------------------------

// Bit k of byte j stands for point 8j + k.
inline constexpr auto Afn4F150Layout = MakeLayout(Bits("Valid", 256), Bits("Changed", 256));
class TAFN4_F150_Class : public TAFN4_KeptLayout_Class<Afn4F150Layout> {
    TB_UNIT(TAFN4_F150_Class, 150)
public:
    void Display(int ItemNo) override;

private:
    // The points of one flag set, 16 a line, then the count line.
    void DisplayPoints(TFieldName<Afn4F150Layout> Field, const char* Label, const char* CountHead,
                       const char* CountTail);
};

// Bit 0 port 485I (1 AC-sampling port read by others), bit 1 port 485II (1 upload port);
// a clear bit is a meter-reading port.
inline constexpr auto Afn4F151Layout = MakeLayout(Bits("Roles", 1));
class TAFN4_F151_Class : public TAFN4_KeptLayout_Class<Afn4F151Layout> {
    TB_UNIT(TAFN4_F151_Class, 151)
public:
    void Display(int ItemNo) override;
};

// The SIM card number of F152 and F243.
inline constexpr auto Afn4SimCardLayout = MakeLayout(Raw("Number", 8));
class TAFN4_F152_Class : public TAFN4_KeptLayout_Class<Afn4SimCardLayout> {
    TB_UNIT(TAFN4_F152_Class, 152)
public:
    void Display(int ItemNo) override;
};

// Reserved is a signed 32-bit number; Spare is not shown.
inline constexpr auto Afn4F162Layout =
    MakeLayout(Bin("Enable", 2), Bin("Division", 2), Bin("Address", 2), Text("DeviceNo", 8), Bin("CommType", 1),
               Bin("Rs232Control", 1), Bin("RsCommType", 1), Bin("Region", 1), Bin("Manufacturer", 1),
               Bin("Reserved", 4), Raw("Spare", 4), Bin("Checksum", 1));
class TAFN4_F162_Class : public TAFN4_KeptLayout_Class<Afn4F162Layout> {
    TB_UNIT(TAFN4_F162_Class, 162)
public:
    void Display(int ItemNo) override;
};

// ---- F197, F198, F199 ---------------------------------------------------------------------

// The record holds the name in the reverse order of the answer's bytes; it is written as held.
inline constexpr auto Afn4F197Layout = MakeLayout(Raw("Name", 30));
class TAFN4_F197_Class : public TAFN4_KeptLayout_Class<Afn4F197Layout> {
    TB_UNIT(TAFN4_F197_Class, 197)
public:
    void LoadFromFrame(const TBasciFrameStream& Stream, size_t DataLen) override;
    void Display(int ItemNo) override;
};

inline constexpr auto Afn4F198Layout = MakeLayout(Text("RunId", 20));
class TAFN4_F198_Class : public TAFN4_KeptLayout_Class<Afn4F198Layout> {
    TB_UNIT(TAFN4_F198_Class, 198)
public:
    void Display(int ItemNo) override;
};

inline constexpr auto Afn4F199Layout = MakeLayout(Text("Apn", 16).Times(4));
class TAFN4_F199_Class : public TAFN4_KeptLayout_Class<Afn4F199Layout> {
    TB_UNIT(TAFN4_F199_Class, 199)
public:
    void Display(int ItemNo) override;
};

// ---- F241, F242, F243, F244 ---------------------------------------------------------------

// Frequency 0 daily, 1 weekly, 2 monthly; start day, hour and minute; alarm deviation interval.
inline constexpr auto Afn4F241Layout =
    MakeLayout(Bin("Frequency", 1), Bin("Day", 1), Bin("Hour", 1), Bin("Minute", 1), Bin("AlarmMinutes", 1));
class TAFN4_F241_Class : public TAFN4_KeptLayout_Class<Afn4F241Layout> {
    TB_UNIT(TAFN4_F241_Class, 241)
public:
    void Display(int ItemNo) override;
};

inline constexpr auto Afn4F242Layout = MakeLayout(Bin("DelayMinutes", 1));
class TAFN4_F242_Class : public TAFN4_KeptLayout_Class<Afn4F242Layout> {
    TB_UNIT(TAFN4_F242_Class, 242)
public:
    void Display(int ItemNo) override;
};

class TAFN4_F243_Class : public TAFN4_KeptLayout_Class<Afn4SimCardLayout> {
    TB_UNIT(TAFN4_F243_Class, 243)
public:
    void Display(int ItemNo) override;
};

inline constexpr auto Afn4F244Layout = MakeLayout(Bin("Password", 2));
class TAFN4_F244_Class : public TAFN4_KeptLayout_Class<Afn4F244Layout> {
    TB_UNIT(TAFN4_F244_Class, 244)
public:
    void Display(int ItemNo) override;
};
