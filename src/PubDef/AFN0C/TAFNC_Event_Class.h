#pragma once
// Class-1 units that carry a meter's last ten records of one kind of event, the most recent
// first. Four bases, one per record layout, hold the ten records and explain them; each unit
// only names its event (GetItemName).
#include <string>
#include <vector>

#include "PubDef/AFN0C/PubACFrmG4.h"
#include "PubDef/AFN0C/TAFNC_Basic_Class.h"

// The quantities of one phase at the start of an event: four energies (forward active, reverse
// active, combined reactive 1 and 2), voltage, current, active and reactive power, power factor.
#define TB_EVENT_PHASE(X) \
    Fmt(11, "Start" X).Times(4), Fmt(7, "Volt" X), Fmt(25, "Cur" X), Fmt(9, "P" X), Fmt(9, "Q" X), Fmt(26, "Pf" X)

// 195 bytes: phase quantities and the ampere-hours of the event.
inline constexpr auto AfncEventLayout = MakeLayout(
    Group("Rec", 26).Times(10), Fmt(50, "Start", 6), Fmt(11, "StartTotal").Times(4), TB_EVENT_PHASE("A"),
    TB_EVENT_PHASE("B"), TB_EVENT_PHASE("C"), Fmt(11, "AmpHours").Times(4), Fmt(50, "End", 6),
    Fmt(11, "EndTotal").Times(4), Fmt(11, "EndA").Times(4), Fmt(11, "EndB").Times(4), Fmt(11, "EndC").Times(4));
// 179 bytes: phase quantities, no ampere-hours.
inline constexpr auto AfncEventLostCurLayout =
    MakeLayout(Group("Rec", 25).Times(10), Fmt(50, "Start", 6), Fmt(11, "StartTotal").Times(4), TB_EVENT_PHASE("A"),
               TB_EVENT_PHASE("B"), TB_EVENT_PHASE("C"), Fmt(50, "End", 6), Fmt(11, "EndTotal").Times(4),
               Fmt(11, "EndA").Times(4), Fmt(11, "EndB").Times(4), Fmt(11, "EndC").Times(4));
#undef TB_EVENT_PHASE
// 143 bytes: energies and the maximum unbalance rate.
inline constexpr auto AfncEventUnbalanceLayout = MakeLayout(
    Group("Rec", 11).Times(10), Fmt(50, "Start", 6), Fmt(11, "StartTotal").Times(4), Fmt(11, "StartA").Times(4),
    Fmt(11, "StartB").Times(4), Fmt(11, "StartC").Times(4), Fmt(51, "Unbalance", 3), Fmt(50, "End", 6),
    Fmt(11, "EndTotal").Times(4), Fmt(11, "EndA").Times(4), Fmt(11, "EndB").Times(4), Fmt(11, "EndC").Times(4));
// 140 bytes: energies only.
inline constexpr auto AfncEventReverseLayout = MakeLayout(
    Group("Rec", 10).Times(10), Fmt(50, "Start", 6), Fmt(11, "StartTotal").Times(4), Fmt(11, "StartA").Times(4),
    Fmt(11, "StartB").Times(4), Fmt(11, "StartC").Times(4), Fmt(50, "End", 6), Fmt(11, "EndTotal").Times(4),
    Fmt(11, "EndA").Times(4), Fmt(11, "EndB").Times(4), Fmt(11, "EndC").Times(4));

// The display of the ten records: for each, "最近<n>次<name>事件", one line per item
// "最近<n>次<name><caption>" and an empty line. All ten are written, empty ones too.
template <const auto& L>
class TAFNC_TenRecords_Class : public TAFNC_Layout_Class<L, PnPoint> {
public:
    virtual std::string GetItemName() const = 0;
    void Display() override;

protected:
    struct TLine {
        std::string Field;
        size_t Sub;
        std::string Caption;
    };
    // The item lines of one record, in the order they are written, each in its field's format.
    virtual const std::vector<TLine>& Lines() const = 0;
};

class TAFNC_Event_Class : public TAFNC_TenRecords_Class<AfncEventLayout> {
    TB_CLASS(TAFNC_Event_Class)
protected:
    const std::vector<TLine>& Lines() const override;
};

class TAFNC_Event_LostCur_Class : public TAFNC_TenRecords_Class<AfncEventLostCurLayout> {
    TB_CLASS(TAFNC_Event_LostCur_Class)
protected:
    const std::vector<TLine>& Lines() const override;
};

class TAFNC_Event_Unblacne_Class : public TAFNC_TenRecords_Class<AfncEventUnbalanceLayout> {
    TB_CLASS(TAFNC_Event_Unblacne_Class)
protected:
    const std::vector<TLine>& Lines() const override;
};

class TAFNC_Event_NiXiangXu_Class : public TAFNC_TenRecords_Class<AfncEventReverseLayout> {
    TB_CLASS(TAFNC_Event_NiXiangXu_Class)
protected:
    const std::vector<TLine>& Lines() const override;
};

TB_ITEM(TAFNC_F175_Class, TAFNC_Event_NiXiangXu_Class, 175, "电压逆相序")
TB_ITEM(TAFNC_F176_Class, TAFNC_Event_NiXiangXu_Class, 176, "电流逆相序")
TB_ITEM(TAFNC_F181_Class, TAFNC_Event_Class, 181, "B相断相")
TB_ITEM(TAFNC_F182_Class, TAFNC_Event_Class, 182, "C相断相")
TB_ITEM(TAFNC_F185_Class, TAFNC_Event_LostCur_Class, 185, "A相失流")
TB_ITEM(TAFNC_F187_Class, TAFNC_Event_LostCur_Class, 187, "C相失流")
TB_ITEM(TAFNC_F188_Class, TAFNC_Event_LostCur_Class, 188, "A相过流")
TB_ITEM(TAFNC_F189_Class, TAFNC_Event_LostCur_Class, 189, "B相过流")
TB_ITEM(TAFNC_F190_Class, TAFNC_Event_LostCur_Class, 190, "C相过流")
TB_ITEM(TAFNC_F191_Class, TAFNC_Event_Unblacne_Class, 191, "电压不平衡")
TB_ITEM(TAFNC_F192_Class, TAFNC_Event_Unblacne_Class, 192, "电流不平衡")
TB_ITEM(TAFNC_F193_Class, TAFNC_Event_LostCur_Class, 193, "A相断流")
TB_ITEM(TAFNC_F194_Class, TAFNC_Event_LostCur_Class, 194, "B相断流")
TB_ITEM(TAFNC_F195_Class, TAFNC_Event_LostCur_Class, 195, "C相断流")
TB_ITEM(TAFNC_F196_Class, TAFNC_Event_NiXiangXu_Class, 196, "A相潮流反向")
// Also filed under key 198.
TB_ITEM(TAFNC_F197_Class, TAFNC_Event_NiXiangXu_Class, 197, "B相潮流反向")
TB_ITEM(TAFNC_F201_Class, TAFNC_Event_NiXiangXu_Class, 201, "A相过载")
TB_ITEM(TAFNC_F202_Class, TAFNC_Event_NiXiangXu_Class, 202, "B相过载")
TB_ITEM(TAFNC_F203_Class, TAFNC_Event_NiXiangXu_Class, 203, "C相过载")
