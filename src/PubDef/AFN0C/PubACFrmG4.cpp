/*
 * Prints the meter data of a measuring point, F25 to F32. F25 to F27, F29 and F30 describe their
 * output as tables of rows, which ShowRows walks to pair labels with the elements of a field. F28
 * decodes status words bit by bit through its own tables, and F31 and F32 share ShowPhases, which
 * builds labels from a prefix and a phase letter. In each case the basic class's Display runs
 * first, and the order of the tables is the order of the output.
 */
#include "PubDef/AFN0C/PubACFrmG4.h"

#include <string>
#include <type_traits>

#include "PubDef/Common/Format.h"
#include "PubDef/Frame/ItemOut.h"

namespace {

// The lines of a field: one label per element, in element order, in the field's format (or
// in Out, for a field that is no format).
template <const auto& L>
struct TItemRow {
    TFieldName<L> Field;
    // The number of labels sets how many elements are read, so it must not exceed the field's
    // repeat count in the layout. The list does not own its strings' array, which lives as long as
    // the call that builds the rows; a row must not be stored for later.
    std::initializer_list<const char*> Labels;
    const char* Unit;
    // Null sends the row through OutField; a function here gets a pointer to the element's raw
    // bytes instead.
    TItemOut Out = nullptr;
};

// The type_identity_t wrapper keeps Rows out of template deduction: L comes from Rec alone, and
// callers can then pass a plain braced list. Rec is not const because the raw path asks for a
// mutable pointer.
template <const auto& L>
void ShowRows(const TDebugOuputObject& O, TRecord<L>& Rec,
              std::type_identity_t<std::initializer_list<TItemRow<L>>> Rows) {
    for (const TItemRow<L>& row : Rows) {
        size_t i = 0;
        for (const char* label : row.Labels) {
            if (row.Out)
                row.Out(O, label, Rec.MutablePtr(row.Field, i), row.Unit);
            else
                OutField(O, label, Rec, row.Field, row.Unit, i);
            // Counts elements on both paths and restarts at 0 for the next row, so the label's
            // place in the list is the element index.
            ++i;
        }
    }
}

}  // namespace

// ---- F25 ---------------------------------------------------------------------------------

void TAFNC_F25_Class::Display() {
    TAFNC_Basic_Class::Display();
    // Label order carries the meaning of the elements. The four-element power and factor fields
    // start with the total, then A, B, C; Voltage starts at phase A, and Current has the
    // zero-sequence value at index 3. A swapped label would name the wrong phase without any
    // error.
    ShowRows(*this, Rec,
             {
                 {"Time", {"抄表日期        = "}, ""},
                 {"Active",
                  {"当前总有功功率  = ", "当前A相有功功率 = ", "当前B相有功功率 = ", "当前C相有功功率 = "},
                  " (kW)"},
                 {"Reactive",
                  {"当前总无功功率  = ", "当前A相无功功率 = ", "当前B相无功功率 = ", "当前C相无功功率 = "},
                  " (kvar)"},
                 {"Factor",
                  {"当前总功率因数  = ", "当前A相功率因数 = ", "当前B相功率因数 = ", "当前C相功率因数 = "},
                  " (%)"},
                 {"Voltage", {"当前A相电压     = ", "当前B相电压     = ", "当前C相电压     = "}, " (V)"},
                 {"Current",
                  {"当前A相电流     = ", "当前B相电流     = ", "当前C相电流     = ", "当前零序电流    = "},
                  " (A)"},
                 {"Apparent",
                  {"当前总视在功率  = ", "当前A相视在功率 = ", "当前B相视在功率 = ", "当前C相视在功率 = "},
                  " (Kva)"},
             });
}

// ---- F26 ---------------------------------------------------------------------------------

void TAFNC_F26_Class::Display() {
    TAFNC_Basic_Class::Display();
    // In the four-element fields index 0 is the total or the latest break overall, and 1 to 3 are
    // phases A to C.
    ShowRows(*this, Rec,
             {
                 {"Time", {"抄表日期 = "}, ""},
                 {"Breaks",
                  {"总断相次数           = ", "A相断相次数          = ", "B相断相次数          = ",
                   "C相断相次数          = "},
                  " (次)"},
                 {"BreakMinutes",
                  {"断相时间累计值       = ", "A相断相时间累计值    = ", "B相断相时间累计值    = ",
                   "C相断相时间累计值    = "},
                  " (min)"},
                 {"BreakStart",
                  {"最近一次断相起始时刻 = ", "A相最近断相起始时刻  = ", "B相最近断相起始时刻  = ",
                   "C相最近断相起始时刻  = "},
                  ""},
                 {"BreakEnd",
                  {"最近一次断相结束时刻 = ", "A相最近断相结束时刻  = ", "B相最近断相结束时刻  = ",
                   "C相最近断相结束时刻  = "},
                  ""},
             });
}

// ---- F27 ---------------------------------------------------------------------------------

void TAFNC_F27_Class::Display() {
    TAFNC_Basic_Class::Display();
    // BatteryMinutes is declared as four raw bytes, with no data format to print it by, so its row
    // supplies OutHex. The other rows leave Out null.
    ShowRows(*this, Rec,
             {
                 {"Time", {"终端抄表日期              = "}, ""},
                 {"MeterClock", {"电能表日历时钟            = "}, ""},
                 {"BatteryMinutes", {"电池工作时间              = "}, " (min)", OutHex},
                 {"Programs", {"编程总次数                = "}, "   次"},
                 {"LastProgram", {"最近一次编程时间          = "}, ""},
                 {"EnergyClears", {"电量清零总次数            = "}, "   次"},
                 {"LastEnergyClear", {"最近一次电量清零发生时刻  = "}, ""},
                 {"DemandClears", {"需量清零总次数            = "}, "   次"},
                 {"LastDemandClear", {"最近一次需量清零发生时刻  = "}, ""},
                 {"EventClears", {"事件清零总次数            = "}, "   次"},
                 {"LastEventClear", {"最近一次事件清零发生时刻  = "}, ""},
                 {"ClockSets", {"校时总次数                = "}, "   次"},
                 {"LastClockSet", {"最近一次校时发生时刻      = "}, ""},
             });
}

// ---- F28 ---------------------------------------------------------------------------------

namespace {

// One explained bit of a running-status word (1 to 7).
struct TStatusBit {
    // Counted from 1, while the Status elements count from 0: word 3 is element 2.
    int Word;
    // For the power supply entry this is the lower of its two bits.
    int Bit;
    const char* Label;
    const char* Clear;
    // Null marks an entry whose text comes from SupplyTexts, so an ordinary entry must give both
    // texts.
    const char* Set;
};

const char* const Forward = "正向";
const char* const Reverse = "反向";
const char* const NotHappened = "未发生";
const char* const Happened = "发生";

// Words 1, 2, 3 and 7 in display order; word 3 bits 1-2 are the power supply (SupplyTexts).
const TStatusBit StatusBits[] = {
    {1, 1, "需量积算方式 :", "滑差", "区间"},
    {1, 2, "时钟电池 :", "正常", "欠压"},
    {1, 3, "停电抄表电池 :", "正常", "欠压"},
    {1, 4, "有功功率方向 :", Forward, Reverse},
    {1, 5, "无功功率方向 :", Forward, Reverse},
    {2, 0, "A相有功相功率方向 :", Forward, Reverse},
    {2, 1, "B相有功相功率方向 :", Forward, Reverse},
    {2, 2, "C相有功相功率方向 :", Forward, Reverse},
    {2, 4, "A相无功相功率方向 :", Forward, Reverse},
    {2, 5, "B相无功相功率方向 :", Forward, Reverse},
    {2, 6, "C相无功相功率方向 :", Forward, Reverse},
    {3, 0, "当前运行时段 :", "第一套", "第二套"},
    {3, 1, "电源供电方式 :", nullptr, nullptr},
    {3, 3, "编程允许 :", "禁止", "允许"},
    {3, 4, "继电器状态 :", "通", "断"},
    {7, 0, "电压逆相序 :", NotHappened, Happened},
    {7, 1, "电流逆相序 :", NotHappened, Happened},
    {7, 2, "电压不平衡 :", NotHappened, Happened},
    {7, 3, "电流不平衡 :", NotHappened, Happened},
    {7, 4, "保留 :", NotHappened, Happened},
    {7, 5, "保留 :", NotHappened, Happened},
    {7, 6, "保留 :", NotHappened, Happened},
    {7, 7, "保留 :", NotHappened, Happened},
};
// The power supply by bits 1-2 of word 3; the value 3 has no text.
const char* const SupplyTexts[] = {"主电源", "辅助电源", "电池供电", ""};
// Bits 0-7 of words 4, 5 and 6 (phases A, B, C), after the phase letter.
const char* const PhaseFaults[] = {
    "相失压 :", "相欠压 :", "相过压 :", "相失流 :", "相过流 :", "相过载 :", "相反向 :", "相断相 :"};

}  // namespace

// Prints the seven change words in hex first, then explains each status word under its own
// heading. Words 4 to 6 have the same bit meanings for phases A to C and use PhaseFaults; the
// others use StatusBits.
void TAFNC_F28GB_Class::Display() {
    TAFNC_Basic_Class::Display();
    OutField(*this, "终端抄表日期       = ", Rec, "Time", "");
    // Four hex digits cover the 16-bit word with leading zeros: 12H prints as 0012.
    for (int i = 1; i <= 7; ++i) OutputFormat(0, "电表运行状态字变位标志%d = %.4x", i, Rec.Uint("Change", i - 1));
    Output("", 0);
    for (int n = 1; n <= 7; ++n) {
        const uint64_t word = Rec.Uint("Status", n - 1);
        auto bit = [word](int b) { return ((word >> b) & 1) != 0; };
        OutputFormat(0, "【电表运行状态字%d：】", n);
        // The letter follows from the word number: n = 5 gives 'A' + 1, phase B. StatusBits has no
        // entries for these words, so the loop after this block prints nothing for them.
        if (n >= 4 && n <= 6) {
            const std::string phase(1, static_cast<char>('A' + (n - 4)));
            for (int b = 0; b < 8; ++b) Output(phase + PhaseFaults[b] + (bit(b) ? Happened : NotHappened), 0);
        }
        // The whole table is scanned for every word, so an entry's place matters only relative to
        // others of the same word.
        for (const TStatusBit& s : StatusBits) {
            if (s.Word != n) continue;
            // The mask keeps the supply index within 0 to 3, the size of SupplyTexts. With word 3
            // = 0004H, (4 >> 1) & 3 = 2 selects battery supply; the value 3 leaves the label with
            // no text after it.
            const char* text = s.Set ? (bit(s.Bit) ? s.Set : s.Clear) : SupplyTexts[(word >> s.Bit) & 3];
            Output(std::string(s.Label) + text, 0);
        }
        // Separates the words; none follows the seventh.
        if (n < 7) Output("", 0);
    }
}

// ---- F29 and F30 -------------------------------------------------------------------------

void TAFNC_F29GB_Class::Display() {
    TAFNC_Basic_Class::Display();
    ShowRows(*this, Rec, {{"Copper", {"当前铜损有功总电能示值= "}, ""}, {"Iron", {"当前铁损有功总电能示值= "}, ""}});
}

void TAFNC_F30GB_Class::Display() {
    TAFNC_Basic_Class::Display();
    ShowRows(
        *this, Rec,
        {{"Copper", {"上一结算日铜损有功总电能补偿量= "}, ""}, {"Iron", {"上一结算日铁损有功总电能补偿量= "}, ""}});
}

// ---- F31 and F32 -------------------------------------------------------------------------

void TAFNC_PhaseEnergy_Class::ShowPhases(const char* Prefix) {
    struct TPhaseItem {
        decltype(Rec)::TName Field;
        const char* Label;  // after the prefix and the phase letter
    };
    // Labels start right after the phase letter. A row added here appears for all three phases, in
    // both F31 and F32.
    static constexpr TPhaseItem Items[] = {
        {"FwdActive", "相正向有功电能示值 = "},
        {"RevActive", "相反向有功电能示值 = "},
        {"Reactive1", "相组合无功1电能示值= "},
        {"Reactive2", "相组合无功2电能示值= "},
    };
    TAFNC_Basic_Class::Display();
    OutField(*this, "抄表时间 = ", Rec, "Time", "");
    for (size_t p = 0; p < 3; ++p) {
        const std::string phase = std::string(Prefix) + static_cast<char>('A' + p);
        for (const TPhaseItem& item : Items) OutField(*this, phase + item.Label, Rec, item.Field, "", p);
    }
}

void TAFNC_F31GB_Class::Display() { ShowPhases("当前"); }

void TAFNC_F32GB_Class::Display() { ShowPhases("上一结算日"); }
