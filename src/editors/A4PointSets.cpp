/*
 * Defines and registers the editors of measuring-point parameters, from ratios and limits to
 * data-ID states and meter flags. Five of them are flat editors, given as a control list and field
 * bindings that serve both building a unit and showing one. F220 and F221 have form classes, with
 * a Build and a Values function for the two directions. On the F220 form the trees hold the data:
 * a double click copies a row's state into the edits, "保存" packs the edits back into the row, and
 * the unit is built from the rows, so edits that were not saved are not sent.
 */
#include "editors/A4PointSets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/FormatValue.h"
#include "PubDef/Share/PubShare.h"
#include "editors/EditorEntry.h"
#include "editors/FlatEditor.h"
#include "platform/Guarded.h"
#include "platform/InputChecks.h"
#include "platform/TypedFields.h"
#include "platform/UiPrompt.h"

QPointer<TFlatForm<TAFN4_F25Item_Class>> A4F25SetForm;
QPointer<TA4F220SetForm> A4F220SetForm;
QPointer<TA4F221SetForm> A4F221SetForm;

namespace {

// The registrations below use this string while static objects are initialized, which within one
// source file happens from top to bottom. It therefore has to stay above them, as do the field
// accessors they name.
const QString kPointName = QStringLiteral("信息点标识");

std::string Indexed(const char* prefix, int n, const char* suffix = "") { return prefix + IntToStr(n) + suffix; }

// The edit's text against a closed range, in the plain message box.
std::function<void(QWidget&)> IntRange(std::string edit, int32_t min, int32_t max) {
    // The name and limits are captured by value because the check runs long after this call has
    // returned. The edit is looked up at that time, so the form need not exist when the check is
    // made.
    return [=](QWidget& f) { CheckIntRange(f.findChild<QLineEdit*>(QString::fromStdString(edit)), min, max); };
}
std::function<void(QWidget&)> FloatRange(std::string edit, double min, double max) {
    return [=](QWidget& f) { CheckFloatRange(f.findChild<QLineEdit*>(QString::fromStdString(edit)), min, max); };
}

}  // namespace

// ---- F25 -----------------------------------------------------------------------------------

namespace {
using U25 = TAFN4_F25Item_Class;
// Items 0-2 are wirings 1-3, the phase items 3-5 are 7, 11 and 15; no item chosen builds
// nothing ("请选择电源接线方式").
const TFieldAccess<U25, int64_t> connection = {
    [](const U25& u) {
        // Integer division maps the phase codes: 7 / 4 + 2 = 3, 11 / 4 + 2 = 4 and 15 / 4 + 2 = 5.
        // Code 3 takes the same branch, 3 / 4 + 2 = 2. Code 0 gives -1, which is no item.
        const int g = static_cast<int>(u.Rec.Uint("Connection"));
        return int64_t{g < 3 ? g - 1 : g / 4 + 2};
    },
    [](U25& u, int64_t i) {
        ShowCheckError(i < 0, QStringLiteral("请选择电源接线方式"));
        // The inverse of the getter: item 1 gives 2, and items 3, 4 and 5 give 4 * 3 - 5 = 7, 11
        // and 15. The check above has to come first, or an index of -1 would be stored as code 0.
        u.Rec.SetUint("Connection", static_cast<uint8_t>(i <= 2 ? i + 1 : 4 * i - 5));
    }};

// The edits stand for the one row of PNParaClientDataSet (fields VolRatio, CurRatio, FixVol,
// MaxCur, Edfh).
[[maybe_unused]] const bool registered25 = RegisterFlatEditor<U25>(
    {
    .Form = "TA4F25SetForm",
    .Caption = QStringLiteral("测量点基本参数"),
    .Controls = {Ctl::Edit("VolRatioEdit", QStringLiteral("电压互感器倍率")),
                 Ctl::Edit("CurRatioEdit", QStringLiteral("电流互感器倍率")),
                 Ctl::Edit("FixVolEdit", QStringLiteral("额定电压")), Ctl::Edit("MaxCurEdit", QStringLiteral("额定电流")),
                 Ctl::Edit("DBEdit1", QStringLiteral("额定负荷")),
                 Ctl::Combo("PowerStyleComboBox", QStringLiteral("电源接线方式"),
                            {QStringLiteral("三相三线"), QStringLiteral("三相四线"), QStringLiteral("不确定"),
                             QStringLiteral("A相"), QStringLiteral("B相"), QStringLiteral("C相")},
                            -1)},
    // The wiring first: without it nothing else is read.
    .Fields = TFormBindings<U25>()
                  .Enum("PowerStyleComboBox", connection)
                  .Int("VolRatioEdit", "VoltageRatio", 0, 65535)
                  .Int("CurRatioEdit", "CurrentRatio", 0, 65535)
                  .Number("FixVolEdit", "RatedVoltage")
                  .Number("MaxCurEdit", "RatedCurrent")
                  .Number("DBEdit1", "RatedLoad"),
    .Point = TFlatPoint{QStringLiteral("测量点号"), 1, 65535, kPointName, true, false, true},
    },
    &A4F25SetForm);
}  // namespace

// Neither function names a field: the bindings registered above for this unit type do the work in
// both directions, so a change of field is made there.
void BuildA4F25(const TControlValues& v, TAFN4_F25Item_Class& unit) { BuildFlat(v, unit); }
TControlValues A4F25Values(const TAFN4_F25Item_Class& unit) { return FlatValues(unit); }

// ---- F26 -----------------------------------------------------------------------------------

namespace {

// The edit and caption of each limit, in the order of the unit's limits.
struct TLimitEdit {
    const char* Edit;
    const char* Caption;
};
// F26Fields pairs these rows with Afn4F26LimitFields by position, so moving a row here without
// moving its counterpart would put a value into the wrong limit.
constexpr TLimitEdit kLimitEdits[] = {
    {"VolUpEdit", "电压合格上限"},
    {"VolDownEdit", "电压合格下限"},
    {"VolLimitEdit", "电压断相门限"},
    {"VolUpUpEdit", "电压上上限(过压门限)"},
    {"VolDownDownEdit", "电压下下限(欠压门限)"},
    {"PhaseCurUpUpEdit", "相电流上上限(过流门限)"},
    {"PhaseCurUpEdit", "相电流上限(额定电流门限)"},
    {"ZeroCurUpDBEdit", "零序电流上限"},
    {"PowerUpUpEdit", "视在功率上上限"},
    {"PowerUpEdit", "视在功率上限"},
    {"VolUnbalanceEdit", "三相电压不平衡限值"},
    {"CurUnbalanceEdit", "三相电流不平衡限值"},
};
// Compares the counts alone: a row added or removed on one side stops the build, two rows swapped
// do not.
static_assert(std::size(kLimitEdits) == std::size(Afn4F26Limits));

std::vector<TControlDef> F26Controls() {
    std::vector<TControlDef> defs{Ctl::Group({}, 2)};
    for (const TLimitEdit& l : kLimitEdits) defs.push_back(Ctl::Edit(l.Edit, QString::fromUtf8(l.Caption)));
    defs.push_back(Ctl::Edit("TimeLimitEdit", QStringLiteral("连续失压时间限值")));
    defs.push_back(Ctl::Group(QStringLiteral("越限持续时间 / 越限恢复系数"), 2));
    // One duration and coefficient per limit that has them.
    int n = 0;
    // n counts just the limits that have a duration, so the names run on without gaps: if the
    // third limit had none, the fourth would get T3. The X edits are made under the same
    // condition, while F26Fields numbers them by Back; the names match as long as the same limits
    // have both.
    for (const TAfn4F26LimitFields& l : Afn4F26LimitFields)
        if (l.Time) {
            ++n;
            defs.push_back(Ctl::Edit(Indexed("T", n).c_str(), QString::fromStdString(Indexed("T", n))));
            defs.push_back(Ctl::Edit(Indexed("X", n).c_str(), QString::fromStdString(Indexed("X", n))));
        }
    defs.push_back(Ctl::EndGroup());
    return defs;
}

// The n-th duration and coefficient (T<n>, X<n>) belong to the n-th limit that has them. The
// limits are checked first, then the durations, then the coefficients, the last two in the
// plain box of their range.
TFormBindings<TAFN4_F26Item_Class> F26Fields() {
    using U = TAFN4_F26Item_Class;
    TFormBindings<U> b;
    for (size_t i = 0; i < Afn4F26LimitFields.size(); ++i) b.Number(kLimitEdits[i].Edit, Afn4F26LimitFields[i].Value);
    b.Number("TimeLimitEdit", "VoltageLossTime");
    int n = 0;
    for (const TAfn4F26LimitFields& l : Afn4F26LimitFields)
        if (l.Time) {
            // The numbering has to follow F26Controls, which made the edits: n goes up only for a
            // limit with a duration. The range check is bound ahead of the field, so a value such
            // as 256 is refused in the plain box before it is converted.
            const std::string edit = Indexed("T", ++n);
            b.Custom(IntRange(edit, 0, 255)).Number(edit.c_str(), *l.Time);
        }
    // The limits of every X edit come from the format of this one field, so the coefficients have
    // to share that format.
    const TFormatCodec& back = FormatCodec(TRecord<Afn4F26ItemLayout>::FormatOf("OverVoltageBack"));
    // The coefficients are numbered from 1 again, apart from the durations.
    n = 0;
    for (const TAfn4F26LimitFields& l : Afn4F26LimitFields)
        if (l.Back) {
            const std::string edit = Indexed("X", ++n);
            b.Custom(FloatRange(edit, back.Min, back.Max)).Number(edit.c_str(), *l.Back);
        }
    return b;
}

// F26Controls and F26Fields are called once, as this entry is initialized; they describe the form
// and touch no widget.
[[maybe_unused]] const bool registered26 = RegisterFlatEditor<TAFN4_F26Item_Class>({
    .Form = "TA4F26SetForm",
    .Caption = QStringLiteral("测量点限值参数"),
    .Controls = F26Controls(),
    .Fields = F26Fields(),
    .Point = TFlatPoint{QStringLiteral("测量点号"), 1, 64, kPointName, false, false, true},
});

}  // namespace

// ---- F29 -----------------------------------------------------------------------------------

namespace {
using U29 = TAFN4_F29_Class;
// The display number as its text up to the first zero byte; typed text as its GBK bytes in the
// twelve of the field, refused when they do not hold it.
const TFieldAccess<U29, std::string> displayNo = {
    [](const U29& u) { return u.Rec.Text("DisplayNo"); },
    [](U29& u, const std::string& text) { u.Rec.SetGbk("DisplayNo", TypedGbk(text, 12)); }};

// The 12 of the edit counts characters, while the field holds twelve bytes. In GBK a Chinese
// character takes two, so six of them fill the field and seven, 14 bytes, are refused by
// displayNo. The point is typed in edtPn, one of the form's own controls.
[[maybe_unused]] const bool registered29 = RegisterFlatEditor<U29>({
    .Form = "TA4F29SetForm",
    .Caption = QStringLiteral("终端当地电能表显示号"),
    .Controls = {Ctl::Edit("edtPn", QStringLiteral("测量点："), QStringLiteral("1")),
                 Ctl::Edit("edtDisNum", QStringLiteral("显示号:"), {}, 12)},
    .Fields = TFormBindings<U29>().Text("edtDisNum", displayNo),
    .Buttons = Buttons::SetQueryExit(),
    .Point = TFlatPoint{.CheckName = kPointName, .Checked = true, .Edit = "edtPn", .ShowsAnswerPn = true},
});
}  // namespace

// ---- F220 ----------------------------------------------------------------------------------

namespace {

// These names serve twice, for the tree widget on the form and for its table in the control
// values.
constexpr const char* kMain = "CTDATAID_MSTATES";
constexpr const char* kSub = "CTDATAID_SSTATES";
// The loops below index both the name lists and the record's arrays by these counts, so all three
// have to agree.
constexpr int kMainRows = 31, kSubRows = 59;

QTreeWidget* Tree(const QWidget& form, const char* name) {
    return form.findChild<QTreeWidget*>(QString::fromUtf8(name));
}

void SetEdit(TEditorForm& form, const std::string& name, int value) {
    // Two hexadecimal digits, so 3 shows as "03". The states put here are at most 7, where
    // hexadecimal and decimal digits read alike, and StateOf can take the text back as a number.
    form.EditNamed(QString::fromStdString(name))->setText(QString::fromStdString(Format("%.2X", value)));
}

// Names of the detail edits of a main state: the parent, then sub-items 1 to 7.
std::string ValidEdit(size_t i) {
    return i == 0 ? "EdtFatherIsVaild" : Indexed("EdtChild", static_cast<int>(i), "Vaild");
}
std::string FailEdit(size_t i) {
    // The constructor, EditMainRow and BtnC1Click all get the names from this pair of functions,
    // so the spelling "Vaild" matters only in that it is the same everywhere. Item 3 gives
    // "EdtChild3FailNum".
    return i == 0 ? "EdtFatherFailNum" : Indexed("EdtChild", static_cast<int>(i), "FailNum");
}

// A state's text as its count bytes: every digit of the pairs, no more and no fewer (a ninth
// digit was dropped), else the text is no state.
std::vector<uint8_t> StateBytes(const std::string& text, size_t count) {
    // A conversion error is replaced by one that speaks of a state and carries the whole text. A
    // count of 4 asks for eight digits, a count of 1 for two.
    try {
        return TypedHex(text, count);
    } catch (const ConversionError&) {
        throw InvalidValue(text, TValueKind::State);
    }
}

// A state of its two edits: the valid flag (one bit) and the failure count (three bits), each
// refused past its bits naming its edit.
T_DataIdState StateOf(TEditorForm& form, const std::string& valid, const std::string& failures) {
    const auto bits = [&form](const std::string& edit, int64_t max) {
        return static_cast<uint8_t>(
            EditWhole(*form.EditNamed(QString::fromStdString(edit)), TFieldRange::Whole(0, max)));
    };
    // A braced list is evaluated from left to right, so when both edits are out of range the valid
    // flag is the one reported.
    return {bits(valid, 1), bits(failures, 7)};
}

}  // namespace

T_DataIdMStateRec MainStateOfText(const std::string& hex) {
    const std::vector<uint8_t> b = StateBytes(hex, 4);
    // The first pair of the text is the lowest byte: "01020304" becomes 04030201H. The last byte
    // is cast before its shift because it would otherwise be shifted as a signed int, and 80H or
    // more would reach the sign bit.
    return T_DataIdMStateClass::DecodeState(static_cast<uint32_t>(b[0] | b[1] << 8 | b[2] << 16) |
                                            static_cast<uint32_t>(b[3]) << 24);
}

std::string MainStateText(const T_DataIdMStateRec& state) {
    const uint32_t w = T_DataIdMStateClass::EncodeState(state);
    // Low byte first, the order MainStateOfText reads, so 04030201H is written as "01020304".
    const uint8_t b[4] = {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w >> 16),
                          static_cast<uint8_t>(w >> 24)};
    return HexDigits(b, 4);
}

TA4F220SetForm::TA4F220SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F220SetForm", QStringLiteral("数据ID的状态信息"), 220) {
    std::vector<TControlDef> defs{Ctl::Group(QStringLiteral("数据块(双击修改)")),
                                  Ctl::Tree(kMain, {{"Mid", QStringLiteral("序号")},
                                                    {"MName", QStringLiteral("名称")},
                                                    {"MValue", QStringLiteral("值")}}),
                                  Ctl::Label("LBN1", {}), Ctl::Group({}, 4)};
    std::vector<std::string> names;
    // The valid flag and the failure count alternate, so below k / 2 is the item and an even k the
    // valid flag: k = 5 is the failure count of sub-item 2.
    for (size_t i = 0; i < 8; ++i) names.push_back(ValidEdit(i)), names.push_back(FailEdit(i));
    for (size_t k = 0; k < names.size(); ++k) {
        const size_t i = k / 2;
        const QString item = i == 0 ? QStringLiteral("父项") : QStringLiteral("子项%1").arg(i);
        defs.push_back(Ctl::Edit(names[k].c_str(),
                                 item + (k % 2 == 0 ? QStringLiteral("是否有效") : QStringLiteral("抄读失败次数"))));
    }
    defs.push_back(Ctl::EndGroup());
    defs.push_back(Ctl::Button("BtnC1", QStringLiteral("保存")));
    defs.push_back(Ctl::Group(QStringLiteral("数据信息(双击修改)")));
    defs.push_back(Ctl::Tree(
        kSub, {{"NID", QStringLiteral("序号")}, {"NName", QStringLiteral("名称")}, {"NValue", QStringLiteral("值")}}));
    defs.push_back(Ctl::Label("LBN2", {}));
    defs.push_back(Ctl::Edit("EdtFatherIsVaildS", QStringLiteral("父项是否有效")));
    defs.push_back(Ctl::Edit("EdtFatherFailNumS", QStringLiteral("父项抄读失败次数")));
    defs.push_back(Ctl::Button("BtnC2", QStringLiteral("保存")));
    defs.push_back(Ctl::EndGroup());
    Build(defs);
    AddPointField(QStringLiteral("测量点号"), 1, 64, kPointName, true);
    Query.Way = TQuerySpec::PointRequest;
    // The slot passes a row number, not the item. For an item that is not at the top level the
    // index is -1, for which topLevelItem returns null and EditMainRow does nothing.
    connect(Tree(*this, kMain), &QTreeWidget::itemDoubleClicked, this,
            guarded([this](QTreeWidgetItem* item) { EditMainRow(Tree(*this, kMain)->indexOfTopLevelItem(item)); }));
    connect(Tree(*this, kSub), &QTreeWidget::itemDoubleClicked, this,
            guarded([this](QTreeWidgetItem* item) { EditSubRow(Tree(*this, kSub)->indexOfTopLevelItem(item)); }));
    connect(findChild<QPushButton*>(QStringLiteral("BtnC1")), &QPushButton::clicked, this,
            guarded([this] { BtnC1Click(); }));
    connect(findChild<QPushButton*>(QStringLiteral("BtnC2")), &QPushButton::clicked, this,
            guarded([this] { BtnC2Click(); }));
}

void TA4F220SetForm::Preset() {
    TControlValues v;
    auto& main = v.Table(kMain);
    for (int i = 0; i < kMainRows; ++i)
        main.push_back({{"Mid", IntToStr(i + 1)}, {"MName", DataIdMainNames[i]}, {"MValue", "00000000"}});
    auto& sub = v.Table(kSub);
    for (int i = 0; i < kSubRows; ++i)
        sub.push_back({{"NID", IntToStr(i + 1)}, {"NName", DataIdSubNames[i]}, {"NValue", "00"}});
    // LBN1 and LBN2 hold the number, counted from 1, of the row being edited, and the save buttons
    // write to that row. They start at the first row, which is also made the current one below.
    v.Set("LBN1", "1").Set("LBN2", "1");
    SetValues(v);
    for (const char* t : {kMain, kSub}) Tree(*this, t)->setCurrentItem(Tree(*this, t)->topLevelItem(0));
}

void TA4F220SetForm::EditMainRow(int row) {
    QTreeWidgetItem* item = Tree(*this, kMain)->topLevelItem(row);
    if (!item) return;
    findChild<QLabel*>(QStringLiteral("LBN1"))->setText(item->text(0));
    // The label set above remembers the row for BtnC1Click. Element 0 of the state is the parent
    // and 1 to 7 are the sub-items, the order ValidEdit and FailEdit use.
    const T_DataIdMStateRec state = MainStateOfText(item->text(2).toStdString());
    for (size_t i = 0; i < 8; ++i) {
        SetEdit(*this, ValidEdit(i), state[i].Valid);
        SetEdit(*this, FailEdit(i), state[i].Failures);
    }
}

void TA4F220SetForm::EditSubRow(int row) {
    QTreeWidgetItem* item = Tree(*this, kSub)->topLevelItem(row);
    if (!item) return;
    findChild<QLabel*>(QStringLiteral("LBN2"))->setText(item->text(0));
    // A row of this tree is a single byte with one state, so two digits are expected and there are
    // no sub-items to show.
    const std::vector<uint8_t> b = StateBytes(item->text(2).toStdString(), 1);
    const T_DataIdState s = T_DataIdSStateClass::DecodeState(b[0]);
    SetEdit(*this, "EdtFatherIsVaildS", s.Valid);
    SetEdit(*this, "EdtFatherFailNumS", s.Failures);
}

void TA4F220SetForm::BtnC1Click() {
    const QString no = findChild<QLabel*>(QStringLiteral("LBN1"))->text();
    if (no.isEmpty()) return;
    T_DataIdMStateRec state;
    // All eight pairs are read before the row is touched, so an edit that is refused leaves the
    // row's old value whole.
    for (size_t i = 0; i < 8; ++i) state[i] = StateOf(*this, ValidEdit(i), FailEdit(i));
    // The label counts from 1 and the tree from 0. Just the cell's text changes here; the data
    // unit gets the state when BuildA4F220 reads the rows.
    if (QTreeWidgetItem* item = Tree(*this, kMain)->topLevelItem(static_cast<int>(StrToInt(no.toStdString())) - 1))
        item->setText(2, QString::fromStdString(MainStateText(state)));
    Prompt().Message(QStringLiteral("OK"));
}

void TA4F220SetForm::BtnC2Click() {
    const QString no = findChild<QLabel*>(QStringLiteral("LBN2"))->text();
    if (no.isEmpty()) return;
    const T_DataIdState s = StateOf(*this, "EdtFatherIsVaildS", "EdtFatherFailNumS");
    const uint8_t b = T_DataIdSStateClass::EncodeState(s);
    if (QTreeWidgetItem* item = Tree(*this, kSub)->topLevelItem(static_cast<int>(StrToInt(no.toStdString())) - 1))
        item->setText(2, QString::fromStdString(HexDigits(&b, 1)));
    Prompt().Message(QStringLiteral("OK"));
}

void TA4F220SetForm::ShowParams(TAFN4_ItemBasic_Class& obj, uint16_t) {
    // A unit of another type gives a null pointer from the cast and is ignored.
    if (auto* unit = dynamic_cast<TAFN4_F220_Class*>(&obj)) ShowStates(*unit);
}

void TA4F220SetForm::ShowStates(const TAFN4_F220_Class& unit) {
    // The trees have to be filled first, because the two calls at the end read the states back
    // from the rows' text.
    SetValues(A4F220Values(unit));
    // The rows being edited show the answered states, so that "保存" does not write back old ones.
    auto row = [this](const char* label) {
        // An empty or unreadable label counts as 0 and so gives row -1, which EditMainRow and
        // EditSubRow skip.
        return static_cast<int>(
                   TryStrToInt(findChild<QLabel*>(QString::fromUtf8(label))->text().toStdString()).value_or(0)) -
               1;
    };
    EditMainRow(row("LBN1"));
    EditSubRow(row("LBN2"));
}

void BuildA4F220(const TControlValues& v, TAFN4_F220_Class& unit) {
    const auto& main = v.Rows(kMain);
    for (size_t i = 0; i < main.size() && i < kMainRows; ++i) {
        // A row without the cell counts as an empty text, which StateBytes refuses, so it is not
        // sent as a zero state. Rows past the fixed number are ignored.
        const std::string text = main[i].count("MValue") ? main[i].at("MValue") : std::string();
        const std::vector<uint8_t> b = StateBytes(Trim(text), 4);
        // The bytes go out in the order of the text, with no swapping, which agrees with the first
        // pair being the low byte in MainStateOfText.
        unit.Rec.SetBytes("Main", b.data(), 4, i);
    }
    const auto& sub = v.Rows(kSub);
    for (size_t i = 0; i < sub.size() && i < kSubRows; ++i) {
        const std::string text = sub[i].count("NValue") ? sub[i].at("NValue") : std::string();
        const std::vector<uint8_t> b = StateBytes(Trim(text), 1);
        unit.Rec.SetUint("Sub", b[0], i);
    }
}

TControlValues A4F220Values(const TAFN4_F220_Class& unit) {
    TControlValues v;
    auto& main = v.Table(kMain);
    // The number of rows is fixed and does not depend on the unit; names come by position, and
    // each state shows as eight digits here and as two in the second table.
    for (size_t i = 0; i < kMainRows; ++i)
        main.push_back({{"Mid", IntToStr(static_cast<int>(i) + 1)},
                        {"MName", DataIdMainNames[i]},
                        {"MValue", HexDigits(unit.Rec.Ptr("Main", i), 4)}});
    auto& sub = v.Table(kSub);
    for (size_t i = 0; i < kSubRows; ++i)
        sub.push_back({{"NID", IntToStr(static_cast<int>(i) + 1)},
                       {"NName", DataIdSubNames[i]},
                       {"NValue", HexDigits(unit.Rec.Ptr("Sub", i), 1)}});
    return v;
}

// ---- F221 ----------------------------------------------------------------------------------

TA4F221SetForm::TA4F221SetForm(QWidget* owner) : TEditorForm(owner, "TA4F221SetForm", QStringLiteral("电表信息"), 221) {
    static const char* const captions[] = {"是否存在对象", "是否三相表", "是否交流采样装置", "存储空间是否已初始化"};
    std::vector<TControlDef> defs;
    std::vector<std::string> names;
    // "是" and "否" buttons alternate, so for a pair n counted from 0 the name at 2 * n is RbT and
    // the next one RbF.
    for (int n = 1; n <= 4; ++n) names.push_back(Indexed("RbT", n)), names.push_back(Indexed("RbF", n));
    for (int n = 0; n < 4; ++n) {
        // Each pair in a box of its own, so that the two exclude each other.
        defs.push_back(Ctl::Group(QString::fromUtf8(captions[n]), 2));
        defs.push_back(Ctl::Radio(names[2 * n].c_str(), QStringLiteral("是")));
        defs.push_back(Ctl::Radio(names[2 * n + 1].c_str(), QStringLiteral("否")));
    }
    defs.push_back(Ctl::EndGroup());
    defs.push_back(Ctl::Edit("EdtstoreNo", QStringLiteral("存储序号")));
    defs.push_back(Ctl::Edit("EdtobjNo", QStringLiteral("对象序号")));
    Build(defs);
    AddPointField(QStringLiteral("测量点号"), 1, 64, kPointName, true);
    Query.Way = TQuerySpec::PointRequest;
}

void TA4F221SetForm::ShowParams(TAFN4_ItemBasic_Class& obj, uint16_t) {
    if (auto* unit = dynamic_cast<TAFN4_F221_Class*>(&obj)) SetValues(A4F221Values(*unit));
}

void BuildA4F221(const TControlValues& v, TAFN4_F221_Class& unit) {
    // The "是" button alone decides the bit: RbT1 and RbT3 checked give 05H. A pair with neither
    // button checked goes out as 0, like "否".
    for (int n = 1; n <= 4; ++n) unit.Rec.SetBit("Flags", static_cast<unsigned>(n - 1), v.Checked(Indexed("RbT", n)));
    PutEdit(unit.Rec, "StorageNo", v, "EdtstoreNo", "存储序号");
    PutEdit(unit.Rec, "ObjectNo", v, "EdtobjNo", "对象序号");
}

TControlValues A4F221Values(const TAFN4_F221_Class& unit) {
    TControlValues v;
    for (int n = 1; n <= 4; ++n) {
        const bool on = unit.Rec.Bit("Flags", static_cast<unsigned>(n - 1));
        // Both buttons of a pair are set because Qt does not let the checked button of an
        // exclusive group be unchecked directly; a "是" goes off when its "否" goes on.
        v.SetChecked(Indexed("RbT", n), on).SetChecked(Indexed("RbF", n), !on);
    }
    return v.SetInt("EdtstoreNo", static_cast<int64_t>(unit.Rec.Uint("StorageNo")))
        .SetInt("EdtobjNo", static_cast<int64_t>(unit.Rec.Uint("ObjectNo")));
}

// ---- the entries ---------------------------------------------------------------------------

namespace {

using U28 = TAFN4_F28Item_Class;
// The edits stand for the one row of PNGLYSLimitClientDataSet (fields Val1, Val2).
[[maybe_unused]] const bool registered28 = RegisterFlatEditor<U28>({
    .Form = "TA4F28SetForm",
    .Caption = QStringLiteral("测量点功率因数分段限值"),
    .Controls = {Ctl::Edit("VolRatioEdit", QStringLiteral("功率因数分段限值1")),
                 Ctl::Edit("CurRatioEdit", QStringLiteral("功率因数分段限值2"))},
    .Fields = TFormBindings<U28>()
                  .Custom(FloatRange("VolRatioEdit", -799.9, 799.9))
                  .Number("VolRatioEdit", "Segment1")
                  .Custom(FloatRange("CurRatioEdit", -799.9, 799.9))
                  .Number("CurRatioEdit", "Segment2"),
    .Point = TFlatPoint{.Label = QStringLiteral("测量点号"), .CheckName = kPointName, .Checked = true},
});

using U215 = TAFN4_F215G_Class;
// Only the query checks the point.
[[maybe_unused]] const bool registered215 = RegisterFlatEditor<U215>({
    .Form = "TA4F215GSetForm",
    .Caption = QStringLiteral("测量点限值补充参数"),
    .Controls = {Ctl::Edit("RatingCurrentEdit", QStringLiteral("额定电流（二次侧）")),
                 Ctl::Edit("StartupVolageEdit", QStringLiteral("启动电压（额定电压的百分比）")),
                 Ctl::Edit("ResumeVolageEdit", QStringLiteral("恢复电压（额定电压的百分比）")),
                 Ctl::Edit("StartupCurrentEdit", QStringLiteral("启动电流（额定电流的百分比）"))},
    .Fields = TFormBindings<U215>()
                  .Number("RatingCurrentEdit", "RatedCurrent")
                  .Number("StartupVolageEdit", "StartVoltage")
                  .Number("ResumeVolageEdit", "RecoveryVoltage")
                  .Number("StartupCurrentEdit", "StartCurrent"),
    .Point = TFlatPoint{.Label = QStringLiteral("测量点号"), .CheckName = kPointName},
    .MenuItems = {"AFN4FN215G"},
    .ForTermType = TermTypes::NotVavodo,
});
// The point comes from ControlEdit, the field AddPointField makes in the constructor. An answer
// given to Fill ends in ShowStates, just as one given to ShowParams does.
[[maybe_unused]] const bool registered220 = RegisterEditor<TA4F220SetForm, TAFN4_F220_Class>({
    .MenuItems = {"AFN4FN220"},
    .Fn = 220,
    .Form = &A4F220SetForm,
    .Pn = TPnSource::ControlEdit,
    .Build = UnitFromValues<TA4F220SetForm>(BuildA4F220),
    .Preset = [](TA4F220SetForm& form) { form.Preset(); },
    .Fill = [](TA4F220SetForm& form, const TAFN4_F220_Class& unit) { form.ShowStates(unit); },
    .ForTermType = TermTypes::NotVavodo,
});
[[maybe_unused]] const bool registered221 = RegisterEditor<TA4F221SetForm, TAFN4_F221_Class>({
    .MenuItems = {"AFN4FN221"},
    .Fn = 221,
    .Form = &A4F221SetForm,
    .Pn = TPnSource::ControlEdit,
    .Build = UnitFromValues<TA4F221SetForm>(BuildA4F221),
    .Preset =
        [](TA4F221SetForm& form) {
            TControlValues v;
            // Checking "是" is enough here, since the buttons of a pair exclude each other and "否"
            // goes off by itself. Committed untouched, the form gives flags of 0FH.
            for (int n = 1; n <= 4; ++n) v.SetChecked(Indexed("RbT", n), true);
            form.SetValues(v.Set("EdtstoreNo", "0").Set("EdtobjNo", "0"));
        },
    .Fill = FillFromValues<TA4F221SetForm>(A4F221Values),
});

}  // namespace
