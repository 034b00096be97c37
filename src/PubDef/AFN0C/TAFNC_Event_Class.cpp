/*
 * Writes a meter's ten event records as captioned lines, with one shared loop driven by a table
 * per event class. A table entry pairs a layout field name with an index inside that field and a
 * caption; TLines supplies the groups of entries that the tables have in common. Display fetches
 * the table through the virtual Lines and walks it once per record. Fields are found by name, so a
 * table and its layout must change together.
 */
#include "PubDef/AFN0C/TAFNC_Event_Class.h"

#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"

namespace {

// TLine is a protected nested type that code outside the classes cannot name, so each Lines passes
// its own in as the template argument.
template <class TLine>
struct TLines {
    std::vector<TLine> L;

    void Totals(const std::string& When, const char* TimeCaption, const char* Prefix) {
        L.push_back({When, 0, TimeCaption});
        const char* names[] = {
            "正向有功总电能     = ", "反向有功总电能     = ", "组合无功1总电能    = ", "组合无功2总电能    = "};
        // The index selects one of the field's four values: with When "End" and i = 2 the entry
        // reads the third EndTotal value.
        for (size_t i = 0; i < 4; ++i) L.push_back({When + "Total", i, std::string(Prefix) + names[i]});
    }
    void Energies(const std::string& Field, const std::string& Prefix, const std::string& Phase) {
        const char* names[] = {
            "相正向有功电能    = ", "相反向有功电能    = ", "相组合无功1总电能 = ", "相组合无功2总电能 = "};
        for (size_t i = 0; i < 4; ++i) L.push_back({Field + Phase, i, Prefix + Phase + names[i]});
    }
    void Quantities(const std::string& Phase) {
        // Four energies and five single values make nine lines per phase. Only layouts that also
        // hold Volt, Cur, P, Q and Pf fields can use this group.
        Energies("Start", "发生时刻", Phase);
        const std::string p = "发生时刻" + Phase;
        L.push_back({"Volt" + Phase, 0, p + "相电压            = "});
        L.push_back({"Cur" + Phase, 0, p + "相电流            = "});
        L.push_back({"P" + Phase, 0, p + "相有功功率        = "});
        L.push_back({"Q" + Phase, 0, p + "相无功功率        = "});
        L.push_back({"Pf" + Phase, 0, p + "相功率因数        = "});
    }
    void AmpHours() {
        const char* names[] = {"期间总安时数               = ", "期间A相安时数              = ",
                               "期间B相安时数              = ", "期间C相安时数              = "};
        for (size_t i = 0; i < 4; ++i) L.push_back({"AmpHours", i, names[i]});
    }
    void Start() { Totals("Start", "发生时刻 = ", "发生时刻"); }
    void End() {
        Totals("End", "结束时刻                   = ", "结束时刻");
        for (const char* phase : {"A", "B", "C"}) Energies("End", "结束时刻", phase);
    }
    void StartEnergies() {
        for (const char* phase : {"A", "B", "C"}) Energies("Start", "发生时刻", phase);
    }
};

}  // namespace

template <const auto& L>
void TAFNC_TenRecords_Class<L>::Display() {
    TAFNC_Basic_Class::Display();
    const std::string name = GetItemName();
    const std::vector<TLine>& lines = Lines();
    // n counts from 1 for the captions, while the record index n - 1 counts from 0: 最近1次 is record
    // 0.
    for (size_t n = 1; n <= 10; ++n) {
        const std::string head = "最近" + IntToStr(static_cast<int>(n)) + "次" + name;
        this->Output(head + "事件", 0);
        for (const TLine& line : lines)
            OutField(*this, head + line.Caption, this->Rec, this->Rec.Field(line.Field), "", n - 1, line.Sub);
        this->Output("", 0);
    }
}

// The body of Display is visible only in this source, so a base with another layout needs its own
// instantiation here or linking fails.
template class TAFNC_TenRecords_Class<AfncEventLayout>;
template class TAFNC_TenRecords_Class<AfncEventLostCurLayout>;
template class TAFNC_TenRecords_Class<AfncEventUnbalanceLayout>;
template class TAFNC_TenRecords_Class<AfncEventReverseLayout>;

// The ampere-hours are written between the phase B and C groups, though they follow C on the wire.
const std::vector<TAFNC_Event_Class::TLine>& TAFNC_Event_Class::Lines() const {
    // Built on the first call and shared by all objects of the class, so the returned reference
    // stays valid. It comes to 53 lines: 5 for the start, 27 for the phases, 4 ampere-hours and 17
    // for the end.
    static const std::vector<TLine> lines = [] {
        TLines<TLine> t;
        t.Start();
        t.Quantities("A");
        t.Quantities("B");
        t.AmpHours();
        t.Quantities("C");
        t.End();
        return t.L;
    }();
    return lines;
}

const std::vector<TAFNC_Event_LostCur_Class::TLine>& TAFNC_Event_LostCur_Class::Lines() const {
    static const std::vector<TLine> lines = [] {
        TLines<TLine> t;
        t.Start();
        for (const char* phase : {"A", "B", "C"}) t.Quantities(phase);
        t.End();
        return t.L;
    }();
    return lines;
}

const std::vector<TAFNC_Event_Unblacne_Class::TLine>& TAFNC_Event_Unblacne_Class::Lines() const {
    static const std::vector<TLine> lines = [] {
        TLines<TLine> t;
        t.Start();
        t.StartEnergies();
        t.L.push_back({"Unbalance", 0, "最大不平衡率               = "});
        t.End();
        return t.L;
    }();
    return lines;
}

const std::vector<TAFNC_Event_NiXiangXu_Class::TLine>& TAFNC_Event_NiXiangXu_Class::Lines() const {
    static const std::vector<TLine> lines = [] {
        TLines<TLine> t;
        t.Start();
        t.StartEnergies();
        t.End();
        return t.L;
    }();
    return lines;
}

