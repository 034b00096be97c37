// The entries of the AFN 05H control commands F1 to F42 and their data units: what each form of
// A5ControlForms.cpp builds and sends on OK. F49 on and the AFN 01H reset are in
// A5CommandEntries.cpp.
#include <QPlainTextEdit>
#include <memory>
#include <utility>
#include <vector>

#include "PubDef/AFN05/TAFN5_Basic_Class.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "editors/A5ControlForms.h"
#include "editors/EditorEntry.h"
#include "platform/CommandWatch.h"
#include "platform/DateEdit.h"
#include "platform/TypedFields.h"

namespace {

void BuildA5F1(const TControlValues& v, TAFN5_F1_Class& unit) {
    unit.SetLimitTime(static_cast<int>(v.Int("LimitTimeEdit")));
    unit.SetAlarmDelay(static_cast<int>(v.Int("DelayTimeEdit")));
}

void BuildA5F2(const TControlValues&, TAFN5_F2_Class&) {}

// Periods from the boxes; the scheme goes out as typed minus 1 (0 becomes FFH).
void BuildA5F9(const TControlValues& v, TAFN5_F9_Class& unit) {
    for (unsigned i = 0; i < 8; ++i) unit.Rec.SetBit("Periods", i, v.Checked("CheckBox" + IntToStr(i + 1)));
    unit.Rec.SetUint("Scheme", static_cast<uint64_t>(v.Int("StyleEdit") - 1) & 0xFF);
}

// The groups of F9's frames (checked first) and its unit.
struct TA5F9Frames {
    std::vector<std::pair<uint8_t, uint8_t>> Groups;
    std::unique_ptr<TAFN5_F9_Class> Unit;
};
TA5F9Frames A5F9Frames(TA5F9SetForm& form) {
    const TControlValues v = form.Values();
    TA5F9Frames f{F9Groups(v.Text("ControlEdit")), NewUnit<TAFN5_F9_Class>()};
    BuildA5F9(v, *f.Unit);
    return f;
}

// Every group's frame to the command's terminal, whatever a frame that comes before its call
// goes out selects. The groups are a command over time: it ends at its first frame that did not
// go, or whose call failed (what it still had queued does not go), told once.
void SendA5F9(TA5F9SetForm& form, TSendTarget& target) {
    static TCommandRuns runs;
    const auto [groups, unit] = A5F9Frames(form);
    if (!EditorHost().SendFrameDAFor) return;
    IEditorHost& host = EditorHostInterface();
    TCommandWatch& watch = runs.Start();
    watch.Arm(*host.Commands(), {target}, "时段功控投入", [](const TSendOutcome&) { return true; });
    for (const auto& [da1, da2] : groups) {
        TSendFrameStream stream;
        WriteUnit(*unit, stream);
        if (!watch.Send([&] { host.SendFrameDAFor(stream, 0x05, 9, da1, da2, target); }).Left()) return;
    }
}

void BuildA5F12(const TControlValues& v, TAFN5_F12_Class& unit) {
    unit.Rec.SetUint("SlideTime", Byte(v, "SlipTimeEdit"));
    // The sign of the A.4 coefficient is the combo's direction, kept for a ratio of 0 too (-0).
    const double ratio = static_cast<double>(v.Int("RatioEdit"));
    unit.Rec.SetValue("Coefficient", v.Index("ComboBox1") == 1 ? -ratio : ratio);
    unit.Rec.SetUint("FreezeDelay", Byte(v, "DelayTimeEdit"));
    unit.Rec.SetUint("ControlTime", Byte(v, "edtControlTime"));
    for (size_t i = 0; i < 4; ++i) unit.Rec.SetUint("AlarmTime", Byte(v, ("edtAlamTime" + IntToStr(i + 1)).c_str()), i);
}

void BuildA5F25(const TControlValues& v, TAFN5_F25_Class& unit) { unit.Rec.SetUint("Duration", Byte(v, "SlipTimeEdit")); }

void BuildA5F31(TA5F31SetForm& form, TAFN5_F31_Class& unit) {
    const QDate d = form.DateTimePicker1->Date();
    const QTime t = form.DateTimePicker2->Time();
    TDataFormat01Rec r;
    r.Year = static_cast<uint8_t>(d.year() % 100);
    r.Week = static_cast<uint8_t>(d.dayOfWeek());
    r.Month = static_cast<uint8_t>(d.month());
    r.Day = static_cast<uint8_t>(d.day());
    r.Hour = static_cast<uint8_t>(t.hour());
    r.Minute = static_cast<uint8_t>(t.minute());
    r.Second = static_cast<uint8_t>(t.second());
    unit.Rec.Encode<TDataFormat01Class>("Time", r);
}

void BuildA5F32(TA5F32SetForm& form, TAFN5_F32_Class& unit) {
    const TControlValues v = form.Values();
    unit.SetMessageKind(static_cast<int>(v.Int("MesKindEdit")));
    unit.SetMessageNo(static_cast<int>(v.Int("MesCodeEdit")));
    const std::string text = form.Memo1->toPlainText().toStdString();
    // The memo's lines go out as the operator typed them, each line end a line feed.
    unit.SetText(NamedField("信息内容", [&] { return TypedGbkLines(text, TAFN5_F32_Class::MaxText); }));
}

void BuildCapacitor(const TControlValues& v, TAFN5_Capacitor_Class& unit) {
    for (unsigned i = 0; i < 16; ++i) unit.Rec.SetBit("Groups", i, v.Checked("CheckBox" + IntToStr(i + 1)));
}
void BuildA5F41(const TControlValues& v, TAFN5_F41_Class& unit) { BuildCapacitor(v, unit); }
void BuildA5F42(const TControlValues& v, TAFN5_F42_Class& unit) { BuildCapacitor(v, unit); }

[[maybe_unused]] const bool registered[] = {
    RegisterEditor<TA5F1SetForm, TAFN5_F1_Class>({
        .MenuItems = {"AFN5FN001"},
        .Afn = 0x05,
        .Fn = 1,
        .Form = &A5F1SetForm,
        .Pn = TPnSource::ControlEdit,
        .Build = UnitFromValues<TA5F1SetForm>(BuildA5F1),
    }),
    RegisterEditor<TA5F2SetForm, TAFN5_F2_Class>({
        .MenuItems = {"AFN5FN002"},
        .Afn = 0x05,
        .Fn = 2,
        .Form = &A5F2SetForm,
        .Pn = TPnSource::ControlEdit,
        .Build = UnitFromValues<TA5F2SetForm>(BuildA5F2),
    }),
    RegisterEditor<TA5F9SetForm, TAFN5_F9_Class>({
        .MenuItems = {"AFN5FN009"},
        .Afn = 0x05,
        .Fn = 9,
        .Form = &A5F9SetForm,
        .Build = UnitFromValues<TA5F9SetForm>(BuildA5F9),
        .Send = SendA5F9,
        .Check = [](TA5F9SetForm& f) { A5F9Frames(f); },
    }),
    RegisterEditor<TA5F12SetForm, TAFN5_F12_Class>({
        .MenuItems = {"AFN5FN012"},
        .Afn = 0x05,
        .Fn = 12,
        .Form = &A5F12SetForm,
        .Pn = TPnSource::ControlEdit,
        .Build = UnitFromValues<TA5F12SetForm>(BuildA5F12),
    }),
    RegisterEditor<TA5F25SetForm, TAFN5_F25_Class>({
        .MenuItems = {"AFN5FN025"},
        .Afn = 0x05,
        .Fn = 25,
        .Form = &A5F25SetForm,
        .Build = UnitFromValues<TA5F25SetForm>(BuildA5F25),
    }),
    RegisterEditor<TA5F31SetForm, TAFN5_F31_Class>({
        .MenuItems = {"AFN5FN031"},
        .Afn = 0x05,
        .Fn = 31,
        .Form = &A5F31SetForm,
        .Build = UnitFromForm<TA5F31SetForm>(BuildA5F31),
    }),
    RegisterEditor<TA5F32SetForm, TAFN5_F32_Class>({
        .MenuItems = {"AFN5FN032"},
        .Afn = 0x05,
        .Fn = 32,
        .Form = &A5F32SetForm,
        .Build = UnitFromForm<TA5F32SetForm>(BuildA5F32),
    }),
    RegisterEditor<TA5F41SetForm, TAFN5_F41_Class>({
        .MenuItems = {"AFN5FN041"},
        .Afn = 0x05,
        .Fn = 41,
        .Form = &A5F41SetForm,
        .Pn = TPnSource::ControlEdit,
        .Build = UnitFromValues<TA5F41SetForm>(BuildA5F41),
    }),
    RegisterEditor<TA5F42SetForm, TAFN5_F42_Class>({
        .MenuItems = {"AFN5FN042"},
        .Afn = 0x05,
        .Fn = 42,
        .Form = &A5F42SetForm,
        .Pn = TPnSource::ControlEdit,
        .Build = UnitFromValues<TA5F42SetForm>(BuildA5F42),
    }),
};

}  // namespace

