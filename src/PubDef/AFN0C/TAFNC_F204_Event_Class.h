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
    virtual std::string GetItemName() const = 0;
};

// Energies before and after: forward and reverse active, quadrants 1 to 4 reactive.
inline constexpr auto AfncCoverLayout =
    MakeLayout(Group("Rec", 3).Times(10), Fmt(50, "Start", 6), Fmt(50, "End", 6), Fmt(11, "Energy").Times(12));
// Cover or terminal-cover openings.
class TAFNC_F224_event_Class : public TAFNC_Layout_Class<AfncCoverLayout, PnPoint> {
    TB_CLASS(TAFNC_F224_event_Class)
public:
    void Display() override;
    virtual std::string GetItemName() const = 0;
};

inline constexpr auto AfncOverDemandLayout = MakeLayout(
    Group("Rec", 4).Times(10), Fmt(50, "Start", 6), Fmt(50, "End", 6), Fmt(23, "MaxDemand"), Fmt(15, "MaxDemandTime"));
// Demand over-limits of one direction or quadrant.
class TAFNC_Over_DM_Class : public TAFNC_Layout_Class<AfncOverDemandLayout, PnPoint> {
    TB_CLASS(TAFNC_Over_DM_Class)
public:
    void Display() override;
    virtual std::string GetItemName() const = 0;
    virtual std::string GetMaxItemName() const = 0;
};

// A member of the demand over-limits: its class name, Fn and the names of its demand.
#define TB_DEMAND_UNIT(Name, FnNo, Item, MaxItem)                        \
    class Name : public TAFNC_Over_DM_Class {                            \
        TB_UNIT(Name, FnNo)                                              \
    public:                                                              \
        std::string GetItemName() const override { return Item; }        \
        std::string GetMaxItemName() const override { return MaxItem; }  \
    };

TB_ITEM(TAFNC_F205_Class, TAFNC_F204_Event_Class, 205, "B相电压")
TB_ITEM(TAFNC_F206_Class, TAFNC_F204_Event_Class, 206, "C相电压")
TB_ITEM(TAFNC_F207_Class, TAFNC_F204_Event_Class, 207, "电压")
TB_ITEM(TAFNC_F224_Class, TAFNC_F224_event_Class, 224, "开表盖")
TB_ITEM(TAFNC_F225_Class, TAFNC_F224_event_Class, 225, "开端钮盖")
TB_DEMAND_UNIT(TAFNC_F209_Class, 209, "正向有功需量", "正向有功最大需量")
TB_DEMAND_UNIT(TAFNC_F210_Class, 210, "反向有功需量", "反向有功最大需量")
TB_DEMAND_UNIT(TAFNC_F211_Class, 211, "第1象限无功需量", "第1象限无功最大需量")
TB_DEMAND_UNIT(TAFNC_F212_Class, 212, "第2象限无功需量", "第2象限无功最大需量")
TB_DEMAND_UNIT(TAFNC_F213_Class, 213, "第3象限无功需量", "第3象限无功最大需量")
TB_DEMAND_UNIT(TAFNC_F216_Class, 216, "第4象限无功需量", "第4象限无功最大需量")

#undef TB_DEMAND_UNIT
