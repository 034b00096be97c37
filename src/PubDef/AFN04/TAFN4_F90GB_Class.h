#pragma once
// AFN 04H F90 of the national-standard form: the terminal's centralised-reading communication
// port, its control word (bits 7-5 baud code, bit 4 two stop bits, bit 3 parity on, bit 2 odd
// parity, bits 1-0 data bits - 5), the frame and byte time-outs and the resend count. Written
// by its editor only; F90 answers are read as F90COR.
#include "PubDef/AFN04/PubA4FrmBas.h"

inline constexpr auto Afn4F90GBLayout = MakeLayout(Bin("Port", 1), Bin("Control", 1), Bin("FrameTimeout", 1),
                                                   Bin("ByteTimeout", 1), Bin("Retries", 1));
class TAFN4_F90GB_Class : public TAFN4_Layout_Class<Afn4F90GBLayout> {
    TB_UNIT(TAFN4_F90GB_Class, 90)
public:
    void Display(int ItemNo) override;
};
