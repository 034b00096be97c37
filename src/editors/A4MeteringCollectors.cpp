// Forms of A4Metering.h for collectors and reading modules: rate coefficients (F89),
// collector addressing (F223), reading-module options (F229 COR), the self-maintenance task (F111)
// and the collector-to-meter mapping (F112).
#include "editors/A4Metering.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "editors/A4CentralReading.h"
#include "editors/EditorEntry.h"
#include "editors/EditorLists.h"
#include "editors/TableCells.h"
#include "platform/Guarded.h"
#include "platform/InputChecks.h"
#include "platform/TypedFields.h"
#include "platform/UiPrompt.h"

// Registers five parameter editors while static objects are initialized, each tying menu items to
// a form and to the code that moves its data. Outward, the controls are read as TControlValues,
// and a Build function or a field binding writes them into the unit's record. Inward, the F229 and
// F112 entries have a Fill that turns an answered unit into control values. The F112 form depends
// on order: a change of its count box empties the list, so an answer's count is set before its
// rows.
QPointer<TA4F89SetForm> A4F89SetForm;
QPointer<TA4F229CORSetForm> A4F229CORSetForm;
QPointer<TA4F111SetForm> A4F111SetForm;
QPointer<TA4F112SetForm> A4F112SetForm;

// ---- F89 (coefficients) --------------------------------------------------------------------

namespace {
// Integer part and fraction of at most four digits each.
void CheckCoefficient(TEditorForm& f, int k) {
    QLineEdit* e = f.EditNamed(QStringLiteral("DBEdit%1").arg(k));
    const std::string text = Trim(e->text().toStdString());
    // Characters on each side of the first point are counted; no number is parsed. "1234.5678" has
    // 4 and 4 and passes, "12345" has 5 before the point and is refused. A sign takes one of the
    // four places, and an empty text counts 0 and 0.
    const size_t point = text.find('.');
    const size_t whole = point == std::string::npos ? text.size() : point;
    const size_t fraction = point == std::string::npos ? 0 : text.size() - point - 1;
    ShowCheckError(whole > 4 || fraction > 4, QStringLiteral("数据超过范围！"), e);
}
}  // namespace

TA4F89SetForm::TA4F89SetForm(QWidget* owner) : TEditorForm(owner, "TA4F89SetForm", QStringLiteral("网络表费率系数"), 89) {
    std::vector<TControlDef> defs{Ctl::Group(QStringLiteral("费率系数"))};
    for (int k = 1; k <= 4; ++k) {
        const QByteArray name = QStringLiteral("DBEdit%1").arg(k).toLatin1();
        defs.push_back(Ctl::Edit(name.constData(), QStringLiteral("第%1费率系数").arg(k), QStringLiteral("0")));
    }
    defs.push_back(Ctl::EndGroup());
    Build(defs);
    // k is captured by value because the checks run after this loop has ended, when a reference to
    // it would dangle.
    for (int k = 1; k <= 4; ++k) Checks.push_back(CustomCheck([k](TEditorForm& f) { CheckCoefficient(f, k); }));
}

void BuildA4F89(const TControlValues& v, TAFN4_F89Item_Class& unit) {
    // DBEdit1 fills rate 0 and DBEdit4 rate 3. The label repeats the caption the constructor gives
    // the edit, so change both together.
    for (size_t i = 0; i < 4; ++i) {
        const std::string name = "DBEdit" + std::to_string(i + 1);
        PutEdit(unit.Rec, "Rate", v, name, "第" + std::to_string(i + 1) + "费率系数", i);
    }
}

// ---- F229 COR ------------------------------------------------------------------------------

TA4F229CORSetForm::TA4F229CORSetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F229CORSetForm", QStringLiteral("抄表模块自定义参数"), 229) {
    // The order here fixes the bits: the n-th entry becomes ComboBox<n>, which BuildA4F229 writes
    // to bit n - 1, so a new option belongs at the end. The number beside a caption is the item
    // selected at first; left untouched, entries 2, 3 and 4 are on and Switches gets bits 1 to 3,
    // 0EH.
    static const std::pair<const char*, int> lists[] = {
        {"是否以实时数据替代日数据 ", 0},       {"是否启用主站设置的抄表间隔 ", 1}, {"是否按04F38配置数据项抄表 ", 1},
        {"是否按04F39配置数据项抄表 ", 1},      {"是否第一轮日抄表优先 ", 0},       {"是否支持带采集器地址通讯 ", 0},
        {"是否按电表日冻结时间存储日数据 ", 0}};
    std::vector<TControlDef> defs;
    int k = 0;
    for (const auto& [caption, index] : lists) {
        const QByteArray name = QStringLiteral("ComboBox%1").arg(++k).toLatin1();
        defs.push_back(Ctl::Combo(name.constData(), QString::fromUtf8(caption),
                                  {QStringLiteral("0-否"), QStringLiteral("1-是")}, index));
    }
    Build(defs);
}

void TA4F229CORSetForm::QueryButtonClick() {
    if (EditorHost().SendRequest) EditorHost().SendRequest(0x0A, 229, 0);
}

void BuildA4F229(const TControlValues& v, TAFN4_F229COR_Class& unit) {
    // A list the form does not have leaves its bit 0.
    for (unsigned k = 1; k <= 8; ++k) unit.Rec.SetBit("Switches", k - 1, v.Index("ComboBox" + std::to_string(k)) == 1);
}

// ---- F111 ----------------------------------------------------------------------------------

TA4F111SetForm::TA4F111SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F111SetForm", QStringLiteral("集中器自维护定时任务参数"), 111) {
    using namespace Ctl;
    Build({Edit("edtCommNum", QStringLiteral("终端通信端口号"), QStringLiteral("1")),
           Combo("cbbTasksingal", QStringLiteral("集中器自维护定时任务允许/禁止标志"),
                 {QStringLiteral("0--禁止"), QStringLiteral("1--启动")}, -1),
           Group(QStringLiteral("集中器自维护起始时间"), 3), Edit("edt2", QStringLiteral("日"), QStringLiteral("0")),
           Edit("edt3", QStringLiteral("时"), QStringLiteral("0")), Edit("edt4", QStringLiteral("分"), QStringLiteral("0")),
           EndGroup(), Edit("edt5", QStringLiteral("集中器自维护允许执行时间"), QStringLiteral("0")),
           Label("", QStringLiteral("时"))});
}

void BuildA4F111(const TControlValues& v, TAFN4_F111Set_Class& unit) {
    PutEdit(unit.Rec, "Port", v, "edtCommNum", "终端通信端口号");
    // The list starts with no item chosen, index -1. Raised to 0, that goes out as item 0,
    // "0--禁止"; the bare cast to a byte would make it 255.
    unit.Rec.SetUint("TaskFlag", static_cast<uint8_t>(std::max(v.Index("cbbTasksingal"), 0)));
    // The start time by the labels of its fields: day, hour, minute, two BCD digits each.
    const auto part = [&v](const char* edit, std::string_view label) {
        return static_cast<uint8_t>(EditWhole(v, edit, TFieldRange::OfDigits(2), label));
    };
    // The three values are given by position, so they must stay in the order day, hour, minute.
    unit.Rec.Encode<TDataFormat18Class>(
        "Start", {part("edt2", "集中器自维护起始时间（日）"), part("edt3", "集中器自维护起始时间（时）"),
                  part("edt4", "集中器自维护起始时间（分）")});
    PutEdit(unit.Rec, "Hours", v, "edt5", "集中器自维护允许执行时间");
}

// ---- F112 ----------------------------------------------------------------------------------

namespace {
const TTableColumns& F112Columns() {
    // These keys name the cells of a row. BuildA4F112 and A4F112Values repeat them as literals, so
    // a renamed key has to change there too.
    static const TTableColumns columns = {{"No", QStringLiteral("电能表序号")},
                                          {"Address", QStringLiteral("电能表地址")},
                                          {"Asset", QStringLiteral("所属采集器资产号")},
                                          {"State", QStringLiteral("变更状态")}};
    return columns;
}
}  // namespace

TA4F112SetForm::TA4F112SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F112SetForm", QStringLiteral("采集器与电能表参数对应关系"), 112) {
    using namespace Ctl;
    Build({Edit("edtcount", QStringLiteral("本次数量"), QStringLiteral("0")),
           Tree("dxTreeList1", F112Columns(), false, true)});
    // textChanged, unlike textEdited, also fires when the program sets the text; the Fill of the
    // F112 entry relies on this to have the rows laid out. The edit has to exist first, so Build
    // comes before.
    connect(EditNamed(QStringLiteral("edtcount")), &QLineEdit::textChanged, this, guarded([this] { CountChanged(); }));
    // The commit button has no action.
    disconnect(CommitButton, nullptr, this, nullptr);
}

void TA4F112SetForm::CountChanged() {
    // This runs at each change of the text, so typing "12" lays out one row and then twelve. Text
    // that does not convert leaves the list as it is; an accepted count replaces every row by an
    // empty one, and cells already filled are lost.
    const auto n = TryStrToInt(Trim(EditNamed(QStringLiteral("edtcount"))->text().toStdString()));
    // Only a count the unit's count word holds: a larger one would build rows without end.
    if (!n || *n < 0 || !TRecord<Afn4F112Layout>::Range("Count").HoldsWhole(*n)) return;
    TControlValues v;
    v.Table("dxTreeList1").assign(static_cast<size_t>(*n), {});
    WriteControls(*this, v);
}

namespace {
// Twelve hexadecimal digits, the text's first pair the field's last byte.
void TwelveDigits(const TTableRow& row, const char* cell, uint8_t* field) {
    // The cell becomes one number whose low byte is stored first: "112233445566" gives 66 55 44 33
    // 22 11. A short "123" gives 23 01 00 00 00 00, which is how missing leading digits turn into
    // zeros.
    const uint64_t digits = row.Hex(cell, 12);
    for (size_t i = 0; i < 6; ++i) field[i] = static_cast<uint8_t>(digits >> (8 * i));
}
std::string ReversedHex(const uint8_t* field) {
    // Undoes TwelveDigits by walking from byte 5 down to byte 0: 23 01 00 00 00 00 reads back as
    // "000000000123".
    std::string s;
    for (int i = 5; i >= 0; --i) s += Format("%.2X", field[i]);
    return s;
}
}  // namespace

void BuildA4F112(const TControlValues& v, TAFN4_F112_Class& unit) {
    const auto count = static_cast<size_t>(EditWhole(v, "edtcount", unit.Rec.Range("Count"), "本次数量"));
    const auto& rows = v.Rows("dxTreeList1");
    unit.Rec.SetUint("Count", count);
    const std::vector<TTableRow> cells = TableRows(rows, F112Columns());
    // The smaller of the count and the number of rows ends the loop. After an answer of three
    // records the list has six rows, and with a count of 3 the empty ones make no record.
    for (size_t i = 0; i < count && i < cells.size(); ++i) {
        const TTableRow& row = cells[i];
        unit.Rec.SetUint("No", static_cast<uint64_t>(row.Int("No", 0, MaxOfBytes(2))), i);
        TwelveDigits(row, "Address", unit.Rec.MutablePtr("Address", i));
        TwelveDigits(row, "Asset", unit.Rec.MutablePtr("Asset", i));
        // The state is the number of the cell's first two characters.
        const int64_t state =
            row.Convert("State", [](const std::string& text) { return StrToInt(Trim(text).substr(0, 2)); });
        // The check for 0 to 255 comes before the cast, since a negative number cast to unsigned
        // would become a huge one. A cell "12-x" arrives here as 12.
        unit.Rec.SetUint("State", static_cast<uint64_t>(row.Within("State", state, 0, MaxOfBytes(1))), i);
    }
}

TControlValues A4F112Values(const TAFN4_F112_Class& unit) {
    TControlValues v;
    v.Set("edtcount", unit.Rec.Text("Count"));
    auto& rows = v.Table("dxTreeList1");
    // The rows follow the records the unit has loaded, while edtcount shows its count field as it
    // came. Three records make three filled rows, and the resize below adds three empty ones.
    const size_t n = unit.Rec.Loaded("Meter");
    for (size_t i = 0; i < n; ++i)
        rows.push_back({{"No", unit.Rec.Text("No", i)},
                        {"Address", ReversedHex(unit.Rec.Ptr("Address", i))},
                        {"Asset", ReversedHex(unit.Rec.Ptr("Asset", i))},
                        {"State", unit.Rec.Text("State", i)}});
    // The empty rows of the count, after the filled ones.
    rows.resize(2 * n);
    return v;
}

namespace {

// The constant exists for its initializer, which makes the registration; nothing reads it, hence
// maybe_unused. The other entries work the same way.
[[maybe_unused]] const bool f89 = RegisterEditor<TA4F89SetForm, TAFN4_F89Item_Class>({
    .MenuItems = {"AFN4FN089NT"},
    .Fn = 89,
    .Form = &A4F89SetForm,
    .Build = UnitFromValues<TA4F89SetForm>(BuildA4F89),
});

using U223 = TAFN4_F223_Class;
// Item 0 ("带地址") is C3H; any other byte shows as item 1, which builds A3H.
const TFieldAccess<U223, int64_t> addressing = {
    [](const U223& u) { return int64_t{u.Rec.Uint("Addressing") == 0xC3 ? 0 : 1}; },
    [](U223& u, int64_t index) { u.Rec.SetUint("Addressing", index == 0 ? 0xC3 : 0xA3); }};
[[maybe_unused]] const bool f223 = RegisterFlatEditor<U223>({
    .Form = "TA4F223SetForm",
    .Caption = QStringLiteral("IV 代载波路由模块模式"),
    .Controls = {Ctl::Combo("cbbRTB", QStringLiteral("采集器是否带地址"),
                            {QStringLiteral("带地址"), QStringLiteral("不带地址")})},
    .Fields = TFormBindings<U223>().Enum("cbbRTB", addressing),
    .MenuItems = {"N2191"},
    .ForTermType = TermTypes::NotVavodo,
});

[[maybe_unused]] const bool f229 = RegisterEditor<TA4F229CORSetForm, TAFN4_F229COR_Class>({
    .MenuItems = {"AFN4FN229COR"},
    .Fn = 229,
    .Form = &A4F229CORSetForm,
    .LinkCheck = false,
    .Build = UnitFromValues<TA4F229CORSetForm>(BuildA4F229),
    .Fill =
        [](TA4F229CORSetForm& f, const TAFN4_F229COR_Class& u) {
            TControlValues v;
            // The reverse of BuildA4F229: an answer of 0EH selects item 1 in ComboBox2 to
            // ComboBox4 and item 0 for the other bits.
            for (unsigned k = 1; k <= 8; ++k) v.SetIndex("ComboBox" + std::to_string(k), u.Rec.Bit("Switches", k - 1) ? 1 : 0);
            f.SetValues(v);
        },
    .AtStartup = true,
});

// Its answer fills nothing.
[[maybe_unused]] const bool f111 = RegisterEditor<TA4F111SetForm, TAFN4_F111Set_Class>({
    .MenuItems = {"AFN4FN111"},
    .Fn = 111,
    .Form = &A4F111SetForm,
    .Build = UnitFromValues<TA4F111SetForm>(BuildA4F111),
    .AtStartup = true,
});

[[maybe_unused]] const bool f112 = RegisterEditor<TA4F112SetForm, TAFN4_F112_Class>({
    .MenuItems = {"AFN4FN112"},
    .Fn = 112,
    .Form = &A4F112SetForm,
    .Build = UnitFromValues<TA4F112SetForm>(BuildA4F112),
    .Fill =
        [](TA4F112SetForm& f, const TAFN4_F112_Class& u) {
            const TControlValues v = A4F112Values(u);
            // The count first: its change handler lays out the rows the answer then fills.
            f.SetValues(TControlValues().Set("edtcount", v.Text("edtcount")));
            // The rows need this second step because the first, by changing the count, ran
            // CountChanged and emptied the list. The count is the same text again, and QLineEdit
            // emits no textChanged for an unchanged text, so the rows stay.
            WriteControls(f, TControlValues(v).Set("edtcount", v.Text("edtcount")));
        },
    .AtStartup = true,
});

}  // namespace
