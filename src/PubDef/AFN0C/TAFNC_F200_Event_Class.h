#pragma once
// Class-1 units that carry a meter's last ten log records of one kind, the most recent first:
// total loss of voltage (F183), programming (F199), meter clearing (F200), power failure (F208),
// demand clearing (F217), event clearing (F218), time setting (F219). Each record is written, then an empty line.
#include <cstdint>
#include <string>

#include "PubDef/AFN0C/PubACFrmG4.h"
#include "PubDef/AFN0C/TAFNC_Basic_Class.h"

// An operator code as decimal text: the bytes from the last to the first, each in decimal
// without separator; "无该数据项" as soon as a byte is FFH.
std::string OperatorCodeText(const uint8_t* Code);

inline constexpr auto AfncF183Layout =
    MakeLayout(Group("Rec", 3).Times(10), Fmt(50, "Start", 6), Fmt(25, "Current"), Fmt(50, "End", 6));
// F183: total loss of voltage.
class TAFNC_F183_Class : public TAFNC_Layout_Class<AfncF183Layout, PnPoint> {
    TB_UNIT(TAFNC_F183_Class, 183)
public:
    void Display() override;
};

inline constexpr auto AfncF199Layout =
    MakeLayout(Group("Rec", 3).Times(10), Fmt(50, "Time", 6), Fmt(52, "Operator", 4), Fmt(52, "Ident", 4).Times(10));
// F199: programming, with the ten data identifiers programmed.
class TAFNC_F199_Class : public TAFNC_Layout_Class<AfncF199Layout, PnPoint> {
    TB_UNIT(TAFNC_F199_Class, 199)
public:
    void Display() override;
};

// Energies at the clearing: forward and reverse active, quadrants 1 to 4 reactive; total, A, B, C.
inline constexpr auto AfncF200Layout =
    MakeLayout(Group("Rec", 3).Times(10), Fmt(50, "Time", 6), Fmt(52, "Operator", 4), Fmt(11, "Energy").Times(24));
class TAFNC_F200_Event_Class : public TAFNC_Layout_Class<AfncF200Layout, PnPoint> {
    TB_CLASS(TAFNC_F200_Event_Class)
public:
    void Display() override;
    virtual std::string GetItemName() const = 0;
};
// F200: meter clearing.
class TAFNC_F200_Class : public TAFNC_F200_Event_Class {
    TB_UNIT(TAFNC_F200_Class, 200)
public:
    std::string GetItemName() const override;
};

inline constexpr auto AfncF208Layout = MakeLayout(Group("Rec", 2).Times(10), Fmt(50, "Start", 6), Fmt(50, "End", 6));
// F208: power failure.
class TAFNC_F208_Class : public TAFNC_Layout_Class<AfncF208Layout, PnPoint> {
    TB_UNIT(TAFNC_F208_Class, 208)
public:
    void Display() override;
};

// One demand clearing: the maxima before it with their times, forward and reverse active and
// quadrants 1 to 4 reactive; total, A, B, C.
inline constexpr auto AfncF217Record = MakeLayout(Fmt(50, "Time", 6), Fmt(52, "Operator", 4),
                                                  Group("Pair", 2).Times(24), Fmt(23, "Demand"), Fmt(15, "DemandTime"));
// F217: demand clearing.
class TAFNC_F217_Class : public TAFNC_RecordArray_Class<AfncF217Record, 10, PnPoint> {
    TB_UNIT(TAFNC_F217_Class, 217)
public:
    void Display() override;
};

inline constexpr auto AfncF218Layout =
    MakeLayout(Group("Rec", 3).Times(10), Fmt(50, "Time", 6), Fmt(52, "Operator", 4), Fmt(52, "Ident", 4));
// F218: event clearing, with the identifier of the events cleared.
class TAFNC_F218_Class : public TAFNC_Layout_Class<AfncF218Layout, PnPoint> {
    TB_UNIT(TAFNC_F218_Class, 218)
public:
    void Display() override;
};

inline constexpr auto AfncF219Layout =
    MakeLayout(Group("Rec", 3).Times(10), Fmt(52, "Operator", 4), Fmt(50, "Before", 6), Fmt(50, "After", 6));
// F219: time setting.
class TAFNC_F219_Class : public TAFNC_Layout_Class<AfncF219Layout, PnPoint> {
    TB_UNIT(TAFNC_F219_Class, 219)
public:
    void Display() override;
};
