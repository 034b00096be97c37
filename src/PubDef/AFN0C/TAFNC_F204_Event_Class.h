#pragma once
// Class-1 units that carry a meter's last ten records of voltage statistics (F205 to F207),
// cover openings (F224, F225) and demand over-limits (F209 to F213, F216), the most recent first.
// A base per record layout writes the ten records; the members name the quantity.
#include <string>

#include "PubDef/AFN0C/PubACFrmG4.h"
#include "PubDef/AFN0C/TAFNC_Basic_Class.h"

inline constexpr auto AfncVoltageStatLayout =
    MakeLayout(Group("Rec", 9).Times(10), Fmt(10, "Minutes"), Fmt(51, "QualifiedRate", 3), Fmt(51, "OverRate", 3),
               Fmt(10, "AboveMinutes"), Fmt(10, "BelowMinutes"), Fmt(7, "Highest"), Fmt(17, "HighestTime"),
               Fmt(7, "Lowest"), Fmt(17, "LowestTime"));
// Voltage qualification statistics of one phase. Not the module parameters unit F204.
class TAFNC_F204_Event_Class : public TAFNC_Layout_Class<AfncVoltageStatLayout, PnPoint> {
    TB_CLASS(TAFNC_F204_Event_Class)
public:
    void Display() override;
    virtual void GetItemName(std::string& Name) const = 0;
};

// Energies before and after: forward and reverse active, quadrants 1 to 4 reactive.
inline constexpr auto AfncCoverLayout =
    MakeLayout(Group("Rec", 3).Times(10), Fmt(50, "Start", 6), Fmt(50, "End", 6), Fmt(11, "Energy").Times(12));
// Cover or terminal-cover openings.
class TAFNC_F224_event_Class : public TAFNC_Layout_Class<AfncCoverLayout, PnPoint> {
    TB_CLASS(TAFNC_F224_event_Class)
public:
    void Display() override;
    virtual void GetItemName(std::string& Name) const = 0;
};

inline constexpr auto AfncOverDemandLayout = MakeLayout(
    Group("Rec", 4).Times(10), Fmt(50, "Start", 6), Fmt(50, "End", 6), Fmt(23, "MaxDemand"), Fmt(15, "MaxDemandTime"));
// Demand over-limits of one direction or quadrant.
class TAFNC_Over_DM_Class : public TAFNC_Layout_Class<AfncOverDemandLayout, PnPoint> {
    TB_CLASS(TAFNC_Over_DM_Class)
public:
    void Display() override;
    virtual void GetItemName(std::string& Name) const = 0;
    virtual void GetMaxItemName(std::string& Name) const = 0;
};

#define TB_DEMAND_UNIT(Name, FnNo)                          \
    class Name : public TAFNC_Over_DM_Class {               \
        TB_UNIT(Name, FnNo)                                 \
    public:                                                 \
        void GetItemName(std::string& N) const override;    \
        void GetMaxItemName(std::string& N) const override; \
    };

TB_NAMED_UNIT(TAFNC_F205_Class, TAFNC_F204_Event_Class, 205)
TB_NAMED_UNIT(TAFNC_F206_Class, TAFNC_F204_Event_Class, 206)
TB_NAMED_UNIT(TAFNC_F207_Class, TAFNC_F204_Event_Class, 207)
TB_NAMED_UNIT(TAFNC_F224_Class, TAFNC_F224_event_Class, 224)
TB_NAMED_UNIT(TAFNC_F225_Class, TAFNC_F224_event_Class, 225)
TB_DEMAND_UNIT(TAFNC_F209_Class, 209)
TB_DEMAND_UNIT(TAFNC_F210_Class, 210)
TB_DEMAND_UNIT(TAFNC_F211_Class, 211)
TB_DEMAND_UNIT(TAFNC_F212_Class, 212)
TB_DEMAND_UNIT(TAFNC_F213_Class, 213)
TB_DEMAND_UNIT(TAFNC_F216_Class, 216)

#undef TB_DEMAND_UNIT
