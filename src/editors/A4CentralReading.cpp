#include "editors/A4CentralReading.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidgetItem>

#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "editors/EditorEntry.h"
#include "editors/EditorLists.h"
#include "editors/FlatEditor.h"
#include "platform/Guarded.h"
#include "platform/InputChecks.h"
#include "platform/TreeList.h"

QPointer<TA4F31SetForm> A4F31SetForm;
QPointer<TA4F35SetForm> A4F35SetForm;
QPointer<TAFN4F89SetFrm> AFN4F89SetFrm;
QPointer<TA4F96Frm> A4F96Frm;
QPointer<TA4F97Frm> A4F97Frm;
QPointer<TA4F97CORSetForm> A4F97CORSetForm;

namespace {

const TListButtons& F31Buttons() {
    // At most 21 rows: one is added while 20 or fewer are there.
    static const TListButtons b{"tlAddrs", "btnAdd", "btnDel", "lblCount",
                                [](int n) { return QString::number(n); }, {{"Address", ""}},
                                [](int n) { return n <= 20; }};
    return b;
}

const TListButtons& F35Buttons() {
    static const TListButtons b{"tlXuHao", "btnAdd", "btnDel", "lblCount",
                                [](int n) { return QString::number(n); }, {{"XuHao", "1"}},
                                [](int n) { return n < 20; }};
    return b;
}

}  // namespace

void CheckedPointRequest(TEditorForm& form, const char* edit, int32_t min, int32_t max, const QString& name) {
    int32_t pn = 0;
    CheckIntEdit(form.EditNamed(QString::fromUtf8(edit)), pn, min, max, name, false);
    if (EditorHost().SendRequest) EditorHost().SendRequest(0x0A, form.Fn, static_cast<uint16_t>(pn));
}

// ---- F31 -----------------------------------------------------------------------------------

TA4F31SetForm::TA4F31SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F31SetForm", QStringLiteral("载波从节点附属节点地址"), 31) {
    using namespace Ctl;
    Build({Edit("edtPn", QStringLiteral("测量点号"), QStringLiteral("1")),
           Tree("tlAddrs", {{"Address", QStringLiteral("从节点附属节点地址")}}, false, true),
           Label("", QStringLiteral("个数：")), Label("lblCount", QStringLiteral("0")),
           Button("btnAdd", QStringLiteral("添加")), Button("btnDel", QStringLiteral("删除"))});
    Checks = {IntCheck("edtPn", 1, 64, QStringLiteral("测量点号"))};
    ConnectListButtons(*this, F31Buttons());
}

void TA4F31SetForm::QueryButtonClick() { CheckedPointRequest(*this, "edtPn", 1, 64, QStringLiteral("测量点号")); }

void TA4F31SetForm::Commit() {
    const TControlValues v = Values();
    const auto& rows = v.Rows("tlAddrs");
    auto unit = NewUnit<TAFN4_F31_Class>();
    unit->Rec.SetUint("Count", rows.size());
    // All twelve digits of an address count.
    for (size_t i = 0; i < rows.size(); ++i)
        unit->Rec.Encode<TDataFormat12Class>("Address",
                                             static_cast<uint64_t>(StrToInt64(TrimmedField(rows[i], "Address"))), i);
    Pn = static_cast<uint16_t>(TrimmedInt(v, "edtPn"));
    DataUnit = std::move(unit);
}

void TA4F31SetForm::ShowAnswer(const TAFN4_F31_Class& unit, uint16_t pn) {
    TControlValues v;
    v.SetInt("edtPn", pn);
    auto& rows = v.Table("tlAddrs");
    for (size_t i = 0; i < unit.Rec.Loaded("Address"); ++i)
        rows.push_back({{"Address", IntToHex(unit.Rec.Decode<TDataFormat12Class>("Address", i), 12)}});
    WriteControls(*this, v, TRowFill::Append);
    RefreshCount(*this, F31Buttons());
}

// ---- F35 -----------------------------------------------------------------------------------

TA4F35SetForm::TA4F35SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F35SetForm", QStringLiteral("台区集中抄表重点户设置"), 35) {
    using namespace Ctl;
    Build({Tree("tlXuHao", {{"XuHao", QStringLiteral("电能表/交流采样装置序号")}}, false, true),
           Label("", QStringLiteral("重点户个数:")), Label("lblCount", QStringLiteral("0")),
           Button("btnAdd", QStringLiteral("添加")), Button("btnDel", QStringLiteral("删除"))});
    Checks = {CustomCheck([](TEditorForm& f) { static_cast<TA4F35SetForm&>(f).CheckRows(); })};
    ConnectListButtons(*this, F35Buttons());
}

void TA4F35SetForm::QueryButtonClick() {
    if (EditorHost().SendRequest) EditorHost().SendRequest(0x0A, 35, 0);
}

void TA4F35SetForm::CheckRows() {
    TTreeList& list = ListNamed(*this, "tlXuHao");
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        const std::string text = Trim(list.topLevelItem(i)->text(0).toStdString());
        const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
        const std::optional<int64_t> value = digits ? TryStrToInt(text) : std::nullopt;
        if (value && *value >= 1 && *value <= 2040) continue;
        list.setCurrentItem(list.topLevelItem(i));
        ShowCheckError(true, value || digits ? QStringLiteral("数值超出范围！") : QStringLiteral("非数值！"), &list);
    }
}

void TA4F35SetForm::Commit() {
    const auto rows = Values().Rows("tlXuHao");
    auto unit = NewUnit<TAFN4_F35_Class>();
    unit->Rec.SetUint("Count", rows.size());
    for (size_t i = 0; i < rows.size(); ++i) unit->Rec.SetUint("Meter", StrToInt(TrimmedField(rows[i], "XuHao")), i);
    DataUnit = std::move(unit);
}

void TA4F35SetForm::ShowAnswer(const TAFN4_F35_Class& unit) {
    TControlValues v;
    auto& rows = v.Table("tlXuHao");
    for (size_t i = 0; i < unit.Rec.Loaded("Meter"); ++i) rows.push_back({{"XuHao", unit.Rec.Text("Meter", i)}});
    WriteControls(*this, v);
    RefreshCount(*this, F35Buttons());
}

// ---- F89 GB --------------------------------------------------------------------------------

TAFN4F89SetFrm::TAFN4F89SetFrm(QWidget* owner)
    : TEditorForm(owner, "TAFN4F89SetFrm", QStringLiteral("终端电能表/交流采样装置配置参数（集中抄表扩充部分）"), 89,
                  Buttons::Standard()) {
    using namespace Ctl;
    Build({Grid("DBGrid1", "DsF89",
                {{"Idx", QStringLiteral("序号")},
                 {"Pt", QStringLiteral("测量点")},
                 {"Address", QStringLiteral("通信地址")},
                 {"LineNo", QStringLiteral("线路编号")},
                 {"BoxNo", QStringLiteral("表箱编号")}}),
           Navigator("DBNavigator1", "DBGrid1")});
    // Its query button does nothing.
    Query.Way = TQuerySpec::None;
}

void BuildA4F89GB(const TControlValues& v, TAFN4_F89GB_Class& unit) {
    const auto& rows = v.Rows("DsF89");
    unit.Rec.SetUint("Count", rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        unit.Rec.SetUint("No", StrToInt(TrimmedField(rows[i], "Idx")), i);
        unit.Rec.SetUint("Point", StrToInt(TrimmedField(rows[i], "Pt")), i);
        unit.Rec.Encode<TDataFormat12Class>("Address",
                                            static_cast<uint64_t>(StrToInt64(TrimmedField(rows[i], "Address"))), i);
        unit.Rec.SetValue("LineNo", static_cast<int32_t>(StrToInt(TrimmedField(rows[i], "LineNo"))), i);
        unit.Rec.SetValue("BoxNo", static_cast<int32_t>(StrToInt(TrimmedField(rows[i], "BoxNo"))), i);
    }
}

// ---- F96 GB --------------------------------------------------------------------------------

namespace {
std::string KeyUserLabel(size_t k) { return "第" + std::to_string(k) + "个重点户的电能表/交流采样装置序号"; }
}  // namespace

TA4F96Frm::TA4F96Frm(QWidget* owner) : TEditorForm(owner, "TA4F96Frm", QStringLiteral("终端集中抄表重点户设置"), 96) {
    using namespace Ctl;
    Build({Edit("Num", QStringLiteral("重点户个数"), QStringLiteral("0")),
           Button("btnFill", QStringLiteral("填充列表")),
           Tree("List",
                {{"No", QStringLiteral("编号")},
                 {"Name", QStringLiteral("电能表/交流采样装置序号")},
                 {"Val", QStringLiteral("序号")}},
                false, true)});
    EditNamed(QStringLiteral("Num"))->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), this));
    Checks = {IntCheck("Num", 0, 20, QStringLiteral("重点户个数"))};
    connect(findChild<QPushButton*>(QStringLiteral("btnFill")), &QPushButton::clicked, this,
            guarded([this] { FillList(); }));
}

void TA4F96Frm::FillList() {
    const int64_t n = StrToInt(Trim(EditNamed(QStringLiteral("Num"))->text().toStdString()));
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
    for (int64_t i = 0; i < n; ++i) {
        const size_t k = static_cast<size_t>(i);
        unit.Rec.SetUint("Point", StrToInt(k < rows.size() ? TrimmedField(rows[k], "Val") : std::string()), k);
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
        connect(EditNamed(QString::fromUtf8(name)), &QLineEdit::textChanged, this, [this] { RangeChanged(); });
}

void TA4F97CORSetForm::RangeChanged() {
    const auto s = TryStrToInt(Trim(EditNamed(QStringLiteral("edtStart"))->text().toStdString()));
    const auto e = TryStrToInt(Trim(EditNamed(QStringLiteral("edtEnd"))->text().toStdString()));
    if (!s || !e || *s > *e) return;
    std::string points;
    for (int64_t p = *s; p <= *e; ++p) points += (p == *s ? "" : ",") + std::to_string(p);
    EditNamed(QStringLiteral("EdtPN"))->setText(QString::fromStdString(points));
}

void BuildA4F97COR(const TControlValues& v, TAFN4_F97COR_Class& unit) {
    unit.Rec.SetUint("Flags", static_cast<uint8_t>(v.Index("cbb1")) | (v.Checked("chk1") ? 2u : 0u));
    unit.Rec.SetUint("Interval", static_cast<uint8_t>(TrimmedInt(v, "edt1")));
    unit.Rec.SetUint("TimeLimit", static_cast<uint8_t>(TrimmedInt(v, "edt2")));
    std::vector<int64_t> points;
    const std::string list = TrimmedText(v, "EdtPN");
    if (!list.empty()) {
        size_t start = 0;
        for (;;) {
            const size_t comma = list.find(',', start);
            points.push_back(StrToInt(Trim(list.substr(start, comma - start))));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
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

// ---- the entries ---------------------------------------------------------------------------

namespace {

[[maybe_unused]] const bool f30 = RegisterFlatEditor<TAFN4_F30_Class>({
    .Form = "TFrmAFN4F30",
    .Caption = QStringLiteral("台区集中抄表停抄/投抄设置"),
    .Controls = {Ctl::Combo("cbChaoBiao", QStringLiteral("抄表方式"), {QStringLiteral("投抄"), QStringLiteral("停抄")}),
                 Ctl::Edit("edtPn", QStringLiteral("测量点号"), QStringLiteral("1"))},
    .Fields = TFormBindings<TAFN4_F30_Class>().Enum("cbChaoBiao", FieldNumber<TAFN4_F30_Class>("Stop")),
    .Point = TFlatPoint{.CheckName = QStringLiteral("测量点号"), .Checked = true, .Edit = "edtPn", .ShowsAnswerPn = true},
});

[[maybe_unused]] const bool f31 = RegisterEditor<TA4F31SetForm, TAFN4_F31_Class>({
    .MenuItems = {"AFN4FN031"},
    .Fn = 31,
    .Form = &A4F31SetForm,
    .Pn = TPnSource::FormPn,
    .Build = FormDataUnit<TA4F31SetForm>(),
    .FillPn = [](TA4F31SetForm& f, const TAFN4_F31_Class& u, uint16_t pn) { f.ShowAnswer(u, pn); },
});

[[maybe_unused]] const bool f35 = RegisterEditor<TA4F35SetForm, TAFN4_F35_Class>({
    .MenuItems = {"AFN4FN035"},
    .Fn = 35,
    .Form = &A4F35SetForm,
    .Build = FormDataUnit<TA4F35SetForm>(),
    .Fill = [](TA4F35SetForm& f, const TAFN4_F35_Class& u) { f.ShowAnswer(u); },
});

[[maybe_unused]] const bool f89 = RegisterEditor<TAFN4F89SetFrm, TAFN4_F89GB_Class>({
    .MenuItems = {"AFN4FN089GB"},
    .Fn = 89,
    .Form = &AFN4F89SetFrm,
    .Build = UnitFromValues<TAFN4F89SetFrm>(BuildA4F89GB),
});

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
using TF98Name = TFieldName<Afn4F98CORLayout>;
// A word as its decimal text, and a voltage (A.7) as the text of its value; both read back
// without blanks.
TFieldAccess<U98, std::string> Word(TF98Name field) {
    return {[field](const U98& u) { return u.Rec.Text(field); },
            [field](U98& u, const std::string& text) { u.Rec.SetUint(field, static_cast<uint16_t>(StrToInt(Trim(text)))); }};
}
TFieldAccess<U98, std::string> Volts(TF98Name field) {
    return {[field](const U98& u) { return FloatToStr(u.Rec.Value(field)); },
            [field](U98& u, const std::string& text) { u.Rec.SetValue(field, StrToFloat(Trim(text))); }};
}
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
                  .Text("edtpsw", Word("MinInterval"))
                  .Text("edtlcdtime", Word("MaxInterval"))
                  .Text("edtinttime", Word("StartEndLimit"))
                  .Text("edt1", Word("SectionLimit"))
                  .Text("edt2", Volts("CutVoltage"))
                  .Text("edt3", Volts("RecoverVoltage"))
                  .Enum("cbb1", FieldNumber<U98>("ReportFlags")),
    .MenuItems = {"AFN4FN98COR"},
});

}  // namespace
