#pragma once
// AFN 04H data units that editors send and no answer decodes (answers of these Fn are read by
// the COR or terminal-address variants): F89 meter extension records of the national standard, F89 network-meter rate
// coefficients, F90 home-terminal basics, F91 home-terminal user identity, F97 stop/resume of the national standard.
#include <cstdint>

#include "PubDef/AFN04/PubA4FrmBas.h"
#include "PubDef/AFN04/TAFN4_F90COR_Class.h"

// n records: number, measuring point, address (A.12), line and box numbers (A.8).
inline constexpr auto Afn4F89GBLayout =
    MakeLayout(Bin("Count", 2), Group("Meter", 5).CountBy("Count"), Bin("No", 2), Bin("Point", 2),
               Fmt(12, "Address"), Fmt(8, "LineNo"), Fmt(8, "BoxNo"));
class TAFN4_F89GB_Class : public TAFN4_Layout_Class<Afn4F89GBLayout> {
    TB_UNIT(TAFN4_F89GB_Class, 89)
};

// The rate coefficients 1 to 4 (A.13).
inline constexpr auto Afn4F89ItemLayout = MakeLayout(Fmt(13, "Rate").Times(4));
class TAFN4_F89Item_Class : public TAFN4_Layout_Class<Afn4F89ItemLayout> {
    TB_UNIT(TAFN4_F89Item_Class, 89)
};

// Measuring point (A.8) and home-terminal address (A.12).
inline constexpr auto Afn4F90Layout = MakeLayout(Fmt(8, "Point"), Fmt(12, "Address"));
class TAFN4_F90_Class : public TAFN4_Layout_Class<Afn4F90Layout> {
    TB_UNIT(TAFN4_F90_Class, 90)
};

// User number and user name, each after its length byte.
class TAFN4_F91_Class : public TAFN4_Layout_Class<Afn4TwoTextsLayout> {
    TB_UNIT(TAFN4_F91_Class, 91)
};

// 0 stop reading, 1 resume.
inline constexpr auto Afn4F97GBLayout = MakeLayout(Bin("Reading", 1));
class TAFN4_F97GB_Class : public TAFN4_Layout_Class<Afn4F97GBLayout> {
    TB_UNIT(TAFN4_F97GB_Class, 97)
};
