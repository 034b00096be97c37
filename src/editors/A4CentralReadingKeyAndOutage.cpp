// Centralised-reading editors of A4CentralReading.h, second half: key users (F96 GB), stop/resume
// of reading (F97 GB), outage-data collection (F97 COR) and outage-event screening (F98 COR).
#include "editors/A4CentralReading.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidgetItem>

#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "editors/EditorEntry.h"
#include "editors/EditorLists.h"
#include "editors/FlatEditor.h"
#include "editors/QueryInput.h"
#include "editors/TableCells.h"
#include "platform/Guarded.h"
#include "platform/InputChecks.h"
#include "platform/KeyFilter.h"
#include "platform/TreeList.h"
#include "platform/TypedFields.h"

QPointer<TA4F96Frm> A4F96Frm;
QPointer<TA4F97Frm> A4F97Frm;
QPointer<TA4F97CORSetForm> A4F97CORSetForm;

// ---- F96 GB --------------------------------------------------------------------------------

namespace {
std::string KeyUserLabel(size_t k) { return "第" + std::to_string(k) + "个重点户的电能表/交流采样装置序号"; }
const TTableColumns& F96Columns() {
    static const TTableColumns columns = {{"No", QStringLiteral("编号")},
                                          {"Name", QStringLiteral("电能表/交流采样装置序号")},
                                          {"Val", QStringLiteral("序号")}};
    return columns;
}
}  // namespace

TA4F96Frm::TA4F96Frm(QWidget* owner) : TEditorForm(owner, "TA4F96Frm", QStringLiteral("终端集中抄表重点户设置"), 96) {
    using namespace Ctl;
    Build({Edit("Num", QStringLiteral("重点户个数"), QStringLiteral("0")),
           Button("btnFill", QStringLiteral("填充列表")), Tree("List", F96Columns(), false, true)});
    // Digits only are typed; a paste goes in whole, and "填充列表" and OK check it.
    SetKeyFilter(*EditNamed(QStringLiteral("Num")), DigitKey);
    Checks = {NamedIntCheck("Num", 0, 20)};
    connect(findChild<QPushButton*>(QStringLiteral("btnFill")), &QPushButton::clicked, this,
            guarded([this] { FillList(); }));
}

void TA4F96Frm::FillList() {
    // The rows of a count the field takes: what a paste put there that is none is refused naming
    // the field, and fills nothing.
    QLineEdit& num = *EditNamed(QStringLiteral("Num"));
    const int64_t n = FocusRefused(num, [&] { return EditWhole(num, TFieldRange::Whole(0, 20)); });
    TControlValues v;
    auto& rows = v.Table("List");
    for (int64_t k = 1; k <= n; ++k)
        rows.push_back({{"No", std::to_string(k)}, {"Name", KeyUserLabel(static_cast<size_t>(k))}, {"Val", ""}});
    WriteControls(*this, v);
}

void BuildA4F96(const TControlValues& v, TAFN4_F96GB_Class& unit) {
    const int64_t n = TrimmedInt(v, "Num");
    const auto& rows = v.Rows("List");
    unit.Rec.SetUint("Count", static_cast<uint64_t>(n));
    // A row the list lacks is an empty one.
    const TControlValues::TRow missing;
    for (int64_t i = 0; i < n; ++i) {
        const size_t k = static_cast<size_t>(i);
        const TTableRow row(k < rows.size() ? rows[k] : missing, k, F96Columns());
        unit.Rec.SetUint("Point", static_cast<uint64_t>(row.Int("Val", 0, MaxOfBytes(2))), k);
    }
}

TControlValues A4F96Values(const TAFN4_F96GB_Class& unit) {
    TControlValues v;
    v.SetInt("Num", static_cast<int64_t>(unit.Rec.Uint("Count")));
    auto& rows = v.Table("List");
    for (size_t i = 0; i < unit.Rec.Loaded("Point"); ++i)
        rows.push_back({{"No", std::to_string(i + 1)}, {"Name", KeyUserLabel(i + 1)}, {"Val", unit.Rec.Text("Point", i)}});
    return v;
}

// ---- F97 GB --------------------------------------------------------------------------------

TA4F97Frm::TA4F97Frm(QWidget* owner) : TEditorForm(owner, "TA4F97Frm", QStringLiteral("终端集中抄表停抄/投抄设置"), 97) {
    using namespace Ctl;
    Build({Radio("R1", QStringLiteral("停抄")), Radio("R2", QStringLiteral("投抄"))});
}

void BuildA4F97GB(const TControlValues& v, TAFN4_F97GB_Class& unit) { unit.Rec.SetUint("Reading", v.Checked("R2") ? 1 : 0); }

// ---- F97 COR -------------------------------------------------------------------------------

namespace {
// The most points one frame carries: its user data holds 3FFFH bytes, of which control, address,
// AFN, SEQ and DA/DT take 12, the 16-byte password and the time tag 22 at most, the unit's header
// 5 and each point 2. A list that goes is sent whole or not at all.
constexpr size_t kMostOutagePoints = (0x3FFF - 12 - 22 - 5) / 2;

std::string TooManyPoints(size_t points) {
    return "共" + std::to_string(points) + "个测量点，一帧最多" + std::to_string(kMostOutagePoints) + "个";
}

// Random points send no list, so no list has to fit.
bool RandomPoints(const TControlValues& v) { return v.Checked("chk1"); }
}  // namespace

TA4F97CORSetForm::TA4F97CORSetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F97CORSetForm", QStringLiteral("停电数据采集配置参数"), 97) {
    using namespace Ctl;
    Build({Combo("cbb1", QStringLiteral("采集标志"), {QStringLiteral("D0-0-无效"), QStringLiteral("D0-1-有效")}),
           Check("chk1", QStringLiteral("随机测量点")),
           Edit("edt1", QStringLiteral("时间间隔(小时) "), QStringLiteral("1"), 3),
           Edit("edt2", QStringLiteral("时间限值(分钟)  "), QStringLiteral("1")),
           Edit("edtStart", QStringLiteral("从")), Edit("edtEnd", QStringLiteral("到")),
           Edit("EdtPN", QStringLiteral("测量点"), QStringLiteral("1"))});
    for (const char* name : {"edtStart", "edtEnd"})
        connect(EditNamed(QString::fromUtf8(name)), &QLineEdit::textChanged, this, guarded([this] { RangeChanged(); }));
    // A range end the fill could not take is refused by its label before the list it left goes: a
    // point the unit's field does not hold, or an end past the points one frame carries.
    Checks = {CustomCheck([](TEditorForm& f) {
        QLineEdit& start = *f.EditNamed(QStringLiteral("edtStart"));
        QLineEdit& end = *f.EditNamed(QStringLiteral("edtEnd"));
        CheckPointRangeEnds(start, end, TRecord<Afn4F97CORLayout>::Range("Point"));
        if (RandomPoints(f.Values())) return;
        const auto range = TypedPointRange(start, end, TRecord<Afn4F97CORLayout>::Range("Point"));
        if (range && range->Start <= range->End && range->Count() > kMostOutagePoints)
            RefuseField(end, EditLabel(f, "edtEnd"),
                        "从" + std::to_string(range->Start) + "到" + std::to_string(range->End) + TooManyPoints(range->Count()));
    })};
}

void TA4F97CORSetForm::RangeChanged() {
    // Only points the unit's point field holds, and no more than a frame carries: a range past
    // either leaves the list, and OK refuses it by its end.
    const auto range = TypedPointRange(*EditNamed(QStringLiteral("edtStart")), *EditNamed(QStringLiteral("edtEnd")),
                                       TRecord<Afn4F97CORLayout>::Range("Point"));
    if (range && range->Start <= range->End && range->Count() <= kMostOutagePoints)
        EditNamed(QStringLiteral("EdtPN"))->setText(range->List());
}

void BuildA4F97COR(const TControlValues& v, TAFN4_F97COR_Class& unit) {
    unit.Rec.SetUint("Flags", static_cast<uint8_t>(v.Index("cbb1")) | (v.Checked("chk1") ? 2u : 0u));
    PutEdit(unit.Rec, "Interval", v, "edt1", "时间间隔(小时)");
    PutEdit(unit.Rec, "TimeLimit", v, "edt2", "时间限值(分钟)");
    std::vector<int64_t> points;
    const std::string list = TrimmedText(v, "EdtPN");
    if (!list.empty()) {
        size_t start = 0;
        for (;;) {
            const size_t comma = list.find(',', start);
            const std::string point = list.substr(start, comma - start);
            points.push_back(NamedField("测量点", [&] { return TypedWhole(unit.Rec.Range("Point"), point); }));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    // Sent, the list goes whole in one frame or is refused.
    if (!RandomPoints(v) && points.size() > kMostOutagePoints)
        throw ConversionError(FieldRefusal("测量点", TooManyPoints(points.size())));
    unit.Rec.SetUint("MeterCount", points.size());
    for (size_t i = 0; i < points.size(); ++i) unit.Rec.SetUint("Point", static_cast<uint64_t>(points[i]), i);
}

TControlValues A4F97CORValues(const TAFN4_F97COR_Class& unit) {
    TControlValues v;
    v.SetIndex("cbb1", unit.Rec.Bit("Flags", 0) ? 1 : 0)
        .SetChecked("chk1", unit.Rec.Bit("Flags", 1))
        .Set("edt1", unit.Rec.Text("Interval"))
        .Set("edt2", unit.Rec.Text("TimeLimit"));
    // Random points: the list stays as it is.
    if (!unit.Rec.Bit("Flags", 1)) {
        std::string points;
        for (size_t i = 0; i < unit.Rec.Loaded("Point"); ++i) points += (i ? "," : "") + unit.Rec.Text("Point", i);
        v.Set("EdtPN", points);
    }
    return v;
}

namespace {

[[maybe_unused]] const bool f96 = RegisterEditor<TA4F96Frm, TAFN4_F96GB_Class>({
    .MenuItems = {"AFN4FN096GB"},
    .Fn = 96,
    .Form = &A4F96Frm,
    .Build = UnitFromValues<TA4F96Frm>(BuildA4F96),
    .Fill = FillFromValues<TA4F96Frm>(A4F96Values),
});

[[maybe_unused]] const bool f97 = RegisterEditor<TA4F97Frm, TAFN4_F97GB_Class>({
    .MenuItems = {"AFN4FN097GB"},
    .Fn = 97,
    .Form = &A4F97Frm,
    .Build = UnitFromValues<TA4F97Frm>(BuildA4F97GB),
});

[[maybe_unused]] const bool f97cor = RegisterEditor<TA4F97CORSetForm, TAFN4_F97COR_Class>({
    .MenuItems = {"AFN4FN97COR"},
    .Fn = 97,
    .Form = &A4F97CORSetForm,
    .Build = UnitFromValues<TA4F97CORSetForm>(BuildA4F97COR),
    .Fill = FillFromValues<TA4F97CORSetForm>(A4F97CORValues),
});

using U98 = TAFN4_F98COR_Class;
[[maybe_unused]] const bool f98cor = RegisterFlatEditor<U98>({
    .Form = "TA4F98CORSetForm",
    .Caption = QStringLiteral("停电事件甄别限值参数"),
    .Controls = {Ctl::Edit("edtpsw", QStringLiteral("停电时间最小有效间隔(分钟) "), QStringLiteral("1")),
                 Ctl::Edit("edtlcdtime", QStringLiteral("停电时间最大有效间隔(分钟) "), QStringLiteral("3")),
                 Ctl::Edit("edtinttime", QStringLiteral("停电事件起止时间偏差限值(分钟)"), QStringLiteral("5")),
                 Ctl::Edit("edt1", QStringLiteral("停电事件时间区段偏差限值(秒)"), QStringLiteral("30")),
                 Ctl::Edit("edt2", QStringLiteral("终端停电发生电压限值"), QStringLiteral("60")),
                 Ctl::Edit("edt3", QStringLiteral("终端停电恢复电压限值"), QStringLiteral("65")),
                 Ctl::Combo("cbb1", QStringLiteral("停电事件主动上报标志位"),
                            {QStringLiteral("0-0x00"), QStringLiteral("1-0x01"), QStringLiteral("2-0x02"),
                             QStringLiteral("3-0x03")})},
    .Fields = TFormBindings<U98>()
                  .Number("edtpsw", "MinInterval")
                  .Number("edtlcdtime", "MaxInterval")
                  .Number("edtinttime", "StartEndLimit")
                  .Number("edt1", "SectionLimit")
                  .Number("edt2", "CutVoltage")
                  .Number("edt3", "RecoverVoltage")
                  .Enum("cbb1", FieldNumber<U98>("ReportFlags")),
    .MenuItems = {"AFN4FN98COR"},
});

}  // namespace
