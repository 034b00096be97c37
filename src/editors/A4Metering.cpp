#include "editors/A4Metering.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <functional>

#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "editors/A4CentralReading.h"
#include "editors/EditorEntry.h"
#include "editors/EditorLists.h"
#include "platform/InputChecks.h"
#include "platform/UiPrompt.h"

QPointer<TA4F241SetForm> A4F241SetForm;
QPointer<TA4F242SetForm> A4F242SetForm;
QPointer<TSetBeginTimeForm> SetBeginTimeForm;
QPointer<TA4F104SetForm> A4F104SetForm;
QPointer<TA4F105SetForm> A4F105SetForm;
QPointer<TA4F106SetForm> A4F106SetForm;
QPointer<TA4F107SetForm> A4F107SetForm;
QPointer<TA4F100SetForm> A4F100SetForm;
QPointer<TA4F62YKSetForm> A4F62YKSetForm;
QPointer<TA4F32SetForm> A4F32SetForm;
QPointer<TA4F27SetFrm> A4F27SetFrm;
QPointer<TSetInputForm> SetInputForm;
QPointer<TA4F89SetForm> A4F89SetForm;
QPointer<TA4F223SetForm> A4F223SetForm;
QPointer<TA4F229CORSetForm> A4F229CORSetForm;
QPointer<TA4F111SetForm> A4F111SetForm;
QPointer<TA4F112SetForm> A4F112SetForm;

namespace {

// Typed digits taken as BCD ("12" is 12H).
uint8_t BcdByte(const TControlValues& v, const char* name) {
    return static_cast<uint8_t>(StrToInt("$" + TrimmedText(v, name)));
}
// A BCD byte as the digits it holds, so that it is sent again as it came.
std::string BcdText(uint64_t b) { return Format("%X", static_cast<unsigned>(b)); }

// The request of the form's Fn for the point in a field of the form, unchecked.
void RequestForEdit(TEditorForm& f, const char* edit) {
    const auto pn = static_cast<uint16_t>(StrToInt(Trim(f.EditNamed(QString::fromUtf8(edit))->text().toStdString())));
    if (EditorHost().SendRequest) EditorHost().SendRequest(0x0A, f.Fn, pn);
}

// A field left with a value outside its range: the message and the focus back. Focus lost to a
// message box or another window checks nothing.
bool LeaveCheck(QLineEdit& edit, int64_t min, int64_t max, const QString& message) {
    if (!edit.isEnabled()) return true;
    const auto value = TryStrToInt(Trim(edit.text().toStdString()));
    if (value && *value >= min && *value <= max) return true;
    Prompt().Information(message);
    edit.setFocus();
    return false;
}
bool IsLeaving(QEvent* event) {
    if (event->type() != QEvent::FocusOut) return false;
    const Qt::FocusReason r = static_cast<QFocusEvent*>(event)->reason();
    return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
}

TButtonNames F241Buttons() {
    return {"BtnSet", QStringLiteral("设置(&O)"), "BtnCancel", QStringLiteral("取消(&C)"), "BtnSearch",
            QStringLiteral("查询(&Q)")};
}

}  // namespace

// ---- F241 ----------------------------------------------------------------------------------

TA4F241SetForm::TA4F241SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F241SetForm", QStringLiteral("终端对电表对时机制的参数"), 241, F241Buttons()) {
    using namespace Ctl;
    Build({Combo("CbFrequency", QStringLiteral("对时频率"),
                 {QStringLiteral("0-每日对时一次"), QStringLiteral("1-每周对时一次"), QStringLiteral("2-每月对时一次")}),
           Edit("EdtBegin", QStringLiteral("对时开始时间"), QStringLiteral("0")), Label("LbBegin", QString()),
           Edit("EdtBegHour", QStringLiteral("对时开始小时"), QStringLiteral("4")),
           Label("", QStringLiteral("请输入0~23之间的数字")),
           Edit("EdtBegMinute", QStringLiteral("对时开始分钟"), QStringLiteral("5")),
           Label("", QStringLiteral("请输入0~59之间的数字")),
           Edit("EdtIntervalMinute", QStringLiteral("报警误差间隔分钟"), QStringLiteral("3")),
           Label("", QStringLiteral("请输入1~255之间的数字"))});
    EditNamed(QStringLiteral("EdtBegin"))->setEnabled(false);
    connect(findChild<QComboBox*>(QStringLiteral("CbFrequency")), &QComboBox::currentIndexChanged, this,
            [this](int i) { FrequencyChanged(i); });
    for (const char* name : {"EdtBegin", "EdtBegHour", "EdtBegMinute", "EdtIntervalMinute"})
        EditNamed(QString::fromUtf8(name))->installEventFilter(this);
}

void TA4F241SetForm::FrequencyChanged(int index) {
    QLineEdit* begin = EditNamed(QStringLiteral("EdtBegin"));
    auto* hint = findChild<QLabel*>(QStringLiteral("LbBegin"));
    begin->setEnabled(index == 1 || index == 2);
    begin->setText(index == 1 || index == 2 ? QStringLiteral("1") : QStringLiteral("0"));
    hint->setText(index == 1   ? QStringLiteral("请输入1~7之间的数字")
                  : index == 2 ? QStringLiteral("请输入1~31之间的数字")
                               : QString());
}

bool TA4F241SetForm::LeaveField(QLineEdit& edit) {
    const QString name = edit.objectName();
    int64_t min = 0, max = 0;
    if (name == "EdtBegHour")
        max = 23;
    else if (name == "EdtBegMinute")
        max = 59;
    else if (name == "EdtIntervalMinute")
        min = 1, max = 255;
    else
        min = 1, max = findChild<QComboBox*>(QStringLiteral("CbFrequency"))->currentIndex() == 2 ? 31 : 7;
    return LeaveCheck(edit, min, max, QStringLiteral("超出范围"));
}

bool TA4F241SetForm::eventFilter(QObject* watched, QEvent* event) {
    if (IsLeaving(event))
        if (auto* edit = qobject_cast<QLineEdit*>(watched)) LeaveField(*edit);
    return TEditorForm::eventFilter(watched, event);
}

void BuildA4F241(const TControlValues& v, TAFN4_F241_Class& unit) {
    unit.Rec.SetUint("Frequency", static_cast<uint8_t>(v.Index("CbFrequency")));
    unit.Rec.SetUint("Day", BcdByte(v, "EdtBegin"));
    unit.Rec.SetUint("Hour", BcdByte(v, "EdtBegHour"));
    unit.Rec.SetUint("Minute", BcdByte(v, "EdtBegMinute"));
    unit.Rec.SetUint("AlarmMinutes", BcdByte(v, "EdtIntervalMinute"));
}

// ---- F242 ----------------------------------------------------------------------------------

TA4F242SetForm::TA4F242SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F242SetForm", QStringLiteral("终端对电表抄表机制的参数"), 242) {
    using namespace Ctl;
    Build({Edit("EdtDelayMinute", QStringLiteral("抄表延时分钟数"), QStringLiteral("5")),
           Label("", QStringLiteral("请输入1~60之间的数字"))});
    EditNamed(QStringLiteral("EdtDelayMinute"))->installEventFilter(this);
}

bool TA4F242SetForm::LeaveField(QLineEdit& edit) { return LeaveCheck(edit, 1, 60, QStringLiteral("超过范围")); }

bool TA4F242SetForm::eventFilter(QObject* watched, QEvent* event) {
    if (IsLeaving(event))
        if (auto* edit = qobject_cast<QLineEdit*>(watched)) LeaveField(*edit);
    return TEditorForm::eventFilter(watched, event);
}

void BuildA4F242(const TControlValues& v, TAFN4_F242_Class& unit) {
    unit.Rec.SetUint("DelayMinutes", BcdByte(v, "EdtDelayMinute"));
}

// ---- F64 -----------------------------------------------------------------------------------

TSetBeginTimeForm::TSetBeginTimeForm(QWidget* owner)
    : TEditorForm(owner, "TSetBeginTimeForm", QStringLiteral("集中器每天预抄开始时间"), 64) {
    using namespace Ctl;
    Build({Group(QStringLiteral("开始时间"), 2), Spin("EdtHour", QStringLiteral("时"), 0, 23, 0),
           Spin("EdtMin", QStringLiteral("分"), 0, 59, 0), Group(QStringLiteral("结束时间"), 2),
           Spin("EndHour", QStringLiteral("时"), 0, 23, 0), Spin("EndMin", QStringLiteral("分"), 0, 59, 0), EndGroup()});
}

void BuildA4F64(const TControlValues& v, TAFN4_F64_Class& unit) {
    // Bcd fields: the decimal value goes out as its digits.
    unit.Rec.SetUint("StartHour", static_cast<uint64_t>(TrimmedInt(v, "EdtHour")));
    unit.Rec.SetUint("StartMinute", static_cast<uint64_t>(TrimmedInt(v, "EdtMin")));
    unit.Rec.SetUint("StopHour", static_cast<uint64_t>(TrimmedInt(v, "EndHour")));
    unit.Rec.SetUint("StopMinute", static_cast<uint64_t>(TrimmedInt(v, "EndMin")));
}

// ---- F104 to F107 --------------------------------------------------------------------------

TA4F104SetForm::TA4F104SetForm(QWidget* owner) : TEditorForm(owner, "TA4F104SetForm", QStringLiteral("曲线冻结密度"), 104) {
    using namespace Ctl;
    Build({Edit("edt2", QStringLiteral("测量点号"), QStringLiteral("1")),
           Edit("xzqhEdit", QStringLiteral("曲线Fn代号"), QStringLiteral("0")),
           Edit("edt1", QStringLiteral("冻结密度"), QStringLiteral("0"))});
}
void TA4F104SetForm::QueryButtonClick() { RequestForEdit(*this, "edt2"); }

TA4F105SetForm::TA4F105SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F105SetForm", QStringLiteral("电能表数据分级归类参数"), 105) {
    using namespace Ctl;
    Build({Edit("edt1", QStringLiteral("测量点号"), QStringLiteral("1")),
           Edit("xzqhEdit", QStringLiteral("事件分级类号"), QStringLiteral("0"))});
}
void TA4F105SetForm::QueryButtonClick() { RequestForEdit(*this, "edt1"); }

namespace {
const TListButtons& F106Buttons() {
    static const TListButtons b{"lstTrunkAddr", "btn1", "btn2", "lblCount", [](int n) { return QString::number(n); },
                                {{"Identifier", "00000000"}, {"Level", "00"}}, nullptr};
    return b;
}
}  // namespace

TA4F106SetForm::TA4F106SetForm(QWidget* owner) : TEditorForm(owner, "TA4F106SetForm", QStringLiteral("电能表数据分级参数"), 106) {
    using namespace Ctl;
    Build({Edit("edt1", QStringLiteral("数据分级类号"), QStringLiteral("1")),
           Tree("lstTrunkAddr", {{"Identifier", QStringLiteral("电能表数据标识")}, {"Level", QStringLiteral("电能表数据等级")}},
                false, true),
           Label("", QStringLiteral("个数：")), Label("lblCount", QStringLiteral("0")),
           Button("btn1", QStringLiteral("添加")), Button("btn2", QStringLiteral("删除"))});
    ConnectListButtons(*this, F106Buttons());
}
void TA4F106SetForm::QueryButtonClick() { RequestForEdit(*this, "edt1"); }

void TA4F106SetForm::ShowAnswer(const TAFN4_F106_Class& unit) {
    TControlValues v;
    auto& rows = v.Table("lstTrunkAddr");
    // The level as hexadecimal digits, the way the commit reads it.
    for (size_t i = 0; i < unit.Rec.Loaded("Item"); ++i)
        rows.push_back({{"Identifier", IntToHex(unit.Rec.Uint("Identifier", i), 8)},
                        {"Level", IntToHex(unit.Rec.Uint("Level", i), 2)}});
    WriteControls(*this, v);
    RefreshCount(*this, F106Buttons());
}

void BuildA4F106(const TControlValues& v, TAFN4_F106_Class& unit) {
    const auto& rows = v.Rows("lstTrunkAddr");
    unit.Rec.SetUint("Count", rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        unit.Rec.SetUint("Identifier", static_cast<uint32_t>(StrToInt64("$" + TrimmedField(rows[i], "Identifier"))), i);
        unit.Rec.SetUint("Level", static_cast<uint8_t>(StrToInt("$" + TrimmedField(rows[i], "Level"))), i);
    }
}

TA4F107SetForm::TA4F107SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F107SetForm", QStringLiteral("电能表数据分级周期参数"), 107) {
    using namespace Ctl;
    Build({Edit("edt1", QStringLiteral("数据等级号"), QStringLiteral("1")),
           Edit("xzqhEdit", QStringLiteral("周期数值"), QStringLiteral("0")),
           Edit("Edit1", QStringLiteral("周期单位"), QStringLiteral("0"))});
}
void TA4F107SetForm::QueryButtonClick() { RequestForEdit(*this, "edt1"); }

// ---- F100 ----------------------------------------------------------------------------------

namespace {
const TListButtons& F100Buttons() {
    static const TListButtons b{"tlFeiLv", "btnAdd", "btnDel", "lblCount", [](int n) { return QString::number(n); },
                                {{"Value", "0"}}, [](int n) { return n < 255; }};
    return b;
}
}  // namespace

TA4F100SetForm::TA4F100SetForm(QWidget* owner) : TEditorForm(owner, "TA4F100SetForm", QStringLiteral("终端阶梯参数"), 100) {
    using namespace Ctl;
    Build({Tree("tlFeiLv", {{"Value", QStringLiteral("阶梯值")}}, false, true), Label("", QStringLiteral("阶梯段数：")),
           Label("lblCount", QStringLiteral("0")), Button("btnAdd", QStringLiteral("添加")),
           Button("btnDel", QStringLiteral("删除"))});
    ConnectListButtons(*this, F100Buttons());
}

void TA4F100SetForm::Commit() {
    const auto rows = Values().Rows("tlFeiLv");
    auto unit = NewUnit<TAFN4_F100_Class>();
    unit->Rec.SetUint("Count", rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        TDataFormat13Class::Encode(unit->Rec.MutablePtr("Step", i), StrToFloat(TrimmedField(rows[i], "Value")));
    DataUnit = std::move(unit);
}

void TA4F100SetForm::ShowAnswer(const TAFN4_F100_Class& unit) {
    TControlValues v;
    auto& rows = v.Table("tlFeiLv");
    for (size_t i = 0; i < unit.Rec.Loaded("Step"); ++i)
        rows.push_back({{"Value", FloatToStr(TDataFormat13Class::Decode(unit.Rec.Ptr("Step", i)))}});
    WriteControls(*this, v);
    RefreshCount(*this, F100Buttons());
}

// ---- F62 YK, F32 ---------------------------------------------------------------------------

TA4F62YKSetForm::TA4F62YKSetForm(QWidget* owner) : TEditorForm(owner, "TA4F62YKSetForm", QStringLiteral("台区线损率上限"), 62) {
    using namespace Ctl;
    Build({Edit("edt1", QStringLiteral("台区线损率阈值参数"), QStringLiteral("0")),
           Label("", QStringLiteral("按格式25输入(±000.000)"))});
}

TA4F32SetForm::TA4F32SetForm(QWidget* owner) : TEditorForm(owner, "TA4F32SetForm", QStringLiteral("CT倍率"), 32) {
    using namespace Ctl;
    Build({Edit("edt1", QStringLiteral("CT倍率"), QStringLiteral("0000")), Label("", QStringLiteral("4位BCD码")),
           Edit("edtcontrol", QStringLiteral("测量点号"), QStringLiteral("1")), Check("chk1", QStringLiteral("全体信息点"))});
    // The point field of this form, with its "全体信息点".
    ControlEdit = EditNamed(QStringLiteral("edtcontrol"));
    AllPointsBox = findChild<QCheckBox*>(QStringLiteral("chk1"));
    Query.Kind = 2;
}

void BuildA4F32(const TControlValues& v, TAFN4_F32_Class& unit) {
    unit.Rec.SetUint("CtRatio", static_cast<uint16_t>(StrToInt("$" + TrimmedText(v, "edt1").substr(0, 4))));
}

// ---- F27 -----------------------------------------------------------------------------------

namespace {
constexpr const char* kF27Fields[][3] = {
    {"RA", "A相电阻RA", "ResistanceA"}, {"XA", "A相电抗XA", "ReactanceA"}, {"GA", "A相电导GA", "ConductanceA"},
    {"BA", "A相电钠BA", "SusceptanceA"}, {"RB", "B相电阻RB", "ResistanceB"}, {"XB", "B相电抗XB", "ReactanceB"},
    {"GB", "B相电导GB", "ConductanceB"}, {"BB", "B相电钠BB", "SusceptanceB"}, {"RC", "C相电阻RC", "ResistanceC"},
    {"XC", "C相电抗XC", "ReactanceC"}, {"GC", "C相电导GC", "ConductanceC"}, {"BC", "C相电钠BC", "SusceptanceC"}};
}  // namespace

TA4F27SetFrm::TA4F27SetFrm(QWidget* owner) : TEditorForm(owner, "TA4F27SetFrm", QStringLiteral("测量点铜损、铁损参数"), 27) {
    std::vector<TControlDef> defs{Ctl::Edit("Pt", QStringLiteral(" 测量点"), QStringLiteral("1")),
                                  Ctl::Group(QStringLiteral("(Ω, S)"), 4)};
    for (const auto& f : kF27Fields) defs.push_back(Ctl::Edit(f[0], QString::fromUtf8(f[1]), QStringLiteral("0")));
    defs.push_back(Ctl::EndGroup());
    Build(defs);
    Checks = {IntCheck("Pt", 1, 64, QStringLiteral("信息点标识"))};
}

void TA4F27SetFrm::QueryButtonClick() { CheckedPointRequest(*this, "Pt", 1, 64, QStringLiteral("信息点标识")); }

void TA4F27SetFrm::Commit() {
    const TControlValues v = Values();
    auto unit = NewUnit<TAFN4_F27_Class>();
    for (const auto& f : kF27Fields) TDataFormat26Class::Encode(unit->Rec.MutablePtr(f[2]), StrToFloat(TrimmedText(v, f[0])));
    DataUnit = std::move(unit);
}

// ---- F61 -----------------------------------------------------------------------------------

TSetInputForm::TSetInputForm(QWidget* owner)
    : TEditorForm(owner, "TSetInputForm", QStringLiteral("直流模拟量接入参数"), 61, Buttons::Old()) {
    std::vector<TControlDef> defs{Ctl::Group(QStringLiteral("接入模拟量输入端口"), 2)};
    for (int k = 1; k <= 8; ++k) {
        const QByteArray name = QStringLiteral("CheckBox%1").arg(k).toLatin1();
        defs.push_back(Ctl::Check(name.constData(), QStringLiteral("第%1路的模拟量输入端口").arg(k)));
    }
    defs.push_back(Ctl::EndGroup());
    Build(defs);
}

void TSetInputForm::Commit() {
    InputFlags = 0;
    for (int k = 1; k <= 8; ++k)
        if (findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(k))->isChecked()) InputFlags |= 1u << (k - 1);
}

// ---- F89 (coefficients) --------------------------------------------------------------------

namespace {
// Integer part and fraction of at most four digits each.
void CheckCoefficient(TEditorForm& f, int k) {
    QLineEdit* e = f.EditNamed(QStringLiteral("DBEdit%1").arg(k));
    const std::string text = Trim(e->text().toStdString());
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
    for (int k = 1; k <= 4; ++k) Checks.push_back(CustomCheck([k](TEditorForm& f) { CheckCoefficient(f, k); }));
}

void BuildA4F89(const TControlValues& v, TAFN4_F89Item_Class& unit) {
    for (size_t i = 0; i < 4; ++i) {
        const std::string name = "DBEdit" + std::to_string(i + 1);
        TDataFormat13Class::Encode(unit.Rec.MutablePtr("Rate", i), StrToFloat(TrimmedText(v, name.c_str())));
    }
}

// ---- F223 ----------------------------------------------------------------------------------

TA4F223SetForm::TA4F223SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F223SetForm", QStringLiteral("IV 代载波路由模块模式"), 223) {
    Build({Ctl::Combo("cbbRTB", QStringLiteral("采集器是否带地址"), {QStringLiteral("带地址"), QStringLiteral("不带地址")})});
}

void BuildA4F223(const TControlValues& v, TAFN4_F223_Class& unit) {
    unit.Rec.SetUint("Addressing", v.Index("cbbRTB") == 0 ? 0xC3 : 0xA3);
}

// ---- F229 COR ------------------------------------------------------------------------------

TA4F229CORSetForm::TA4F229CORSetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F229CORSetForm", QStringLiteral("抄表模块自定义参数"), 229) {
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
    unit.Rec.SetUint("Port", static_cast<uint8_t>(TrimmedInt(v, "edtCommNum")));
    unit.Rec.SetUint("TaskFlag", static_cast<uint8_t>(std::max(v.Index("cbbTasksingal"), 0)));
    // The start time by the labels of its fields: day, hour, minute.
    TDataFormat18Class::Encode(unit.Rec.MutablePtr("Start"),
                               {static_cast<uint8_t>(TrimmedInt(v, "edt2")), static_cast<uint8_t>(TrimmedInt(v, "edt3")),
                                static_cast<uint8_t>(TrimmedInt(v, "edt4"))});
    unit.Rec.SetUint("Hours", static_cast<uint8_t>(TrimmedInt(v, "edt5")));
}

// ---- F112 ----------------------------------------------------------------------------------

TA4F112SetForm::TA4F112SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F112SetForm", QStringLiteral("采集器与电能表参数对应关系"), 112) {
    using namespace Ctl;
    Build({Edit("edtcount", QStringLiteral("本次数量"), QStringLiteral("0")),
           Tree("dxTreeList1",
                {{"No", QStringLiteral("电能表序号")},
                 {"Address", QStringLiteral("电能表地址")},
                 {"Asset", QStringLiteral("所属采集器资产号")},
                 {"State", QStringLiteral("变更状态")}},
                false, true)});
    connect(EditNamed(QStringLiteral("edtcount")), &QLineEdit::textChanged, this, [this] { CountChanged(); });
    // The commit button has no action.
    disconnect(CommitButton, nullptr, this, nullptr);
}

void TA4F112SetForm::CountChanged() {
    const auto n = TryStrToInt(Trim(EditNamed(QStringLiteral("edtcount"))->text().toStdString()));
    if (!n || *n < 0) return;
    TControlValues v;
    v.Table("dxTreeList1").assign(static_cast<size_t>(*n), {});
    WriteControls(*this, v);
}

namespace {
// Twelve digits, the text's first pair the field's last byte.
void TwelveDigits(const std::string& text, uint8_t* field) {
    std::string digits = Trim(text);
    if (digits.size() < 12) digits.insert(0, 12 - digits.size(), '0');
    for (size_t i = 0; i < 6; ++i) field[5 - i] = static_cast<uint8_t>(StrToInt("$" + digits.substr(2 * i, 2)));
}
std::string ReversedHex(const uint8_t* field) {
    std::string s;
    for (int i = 5; i >= 0; --i) s += Format("%.2X", field[i]);
    return s;
}
}  // namespace

void BuildA4F112(const TControlValues& v, TAFN4_F112_Class& unit) {
    const auto count = static_cast<size_t>(static_cast<uint16_t>(TrimmedInt(v, "edtcount")));
    const auto& rows = v.Rows("dxTreeList1");
    unit.Rec.SetUint("Count", count);
    for (size_t i = 0; i < count && i < rows.size(); ++i) {
        unit.Rec.SetUint("No", static_cast<uint16_t>(StrToInt(TrimmedField(rows[i], "No"))), i);
        TwelveDigits(TrimmedField(rows[i], "Address"), unit.Rec.MutablePtr("Address", i));
        TwelveDigits(TrimmedField(rows[i], "Asset"), unit.Rec.MutablePtr("Asset", i));
        unit.Rec.SetUint("State", static_cast<uint8_t>(StrToInt(TrimmedField(rows[i], "State").substr(0, 2))), i);
    }
}

TControlValues A4F112Values(const TAFN4_F112_Class& unit) {
    TControlValues v;
    v.Set("edtcount", unit.Rec.Text("Count"));
    auto& rows = v.Table("dxTreeList1");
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

// ---- the entries ---------------------------------------------------------------------------

namespace {

template <class TForm>
std::function<void(TForm&)> SetFn(uint16_t fn) {
    return [fn](TForm& f) { f.Fn = fn; };
}

[[maybe_unused]] const bool f241 = RegisterEditor<TA4F241SetForm, TAFN4_F241_Class>({
    .MenuItems = {"AFN4FN241"},
    .Fn = 241,
    .Form = &A4F241SetForm,
    .Build = UnitFromValues<TA4F241SetForm>(BuildA4F241),
    .Fill =
        [](TA4F241SetForm& f, const TAFN4_F241_Class& u) {
            f.SetValues(TControlValues().SetIndex("CbFrequency", static_cast<int>(u.Rec.Uint("Frequency"))));
            f.SetValues(TControlValues()
                            .Set("EdtBegin", BcdText(u.Rec.Uint("Day")))
                            .Set("EdtBegHour", BcdText(u.Rec.Uint("Hour")))
                            .Set("EdtBegMinute", BcdText(u.Rec.Uint("Minute")))
                            .Set("EdtIntervalMinute", BcdText(u.Rec.Uint("AlarmMinutes"))));
        },
});

[[maybe_unused]] const bool f242 = RegisterEditor<TA4F242SetForm, TAFN4_F242_Class>({
    .MenuItems = {"AFN4FN242"},
    .Fn = 242,
    .Form = &A4F242SetForm,
    .Build = UnitFromValues<TA4F242SetForm>(BuildA4F242),
    .Fill =
        [](TA4F242SetForm& f, const TAFN4_F242_Class& u) {
            f.SetValues(TControlValues().Set("EdtDelayMinute", BcdText(u.Rec.Uint("DelayMinutes"))));
        },
});

[[maybe_unused]] const bool f64 = RegisterEditor<TSetBeginTimeForm, TAFN4_F64_Class>({
    .MenuItems = {"AFN4FN064BT"},
    .Fn = 64,
    .Form = &SetBeginTimeForm,
    .Build = UnitFromValues<TSetBeginTimeForm>(BuildA4F64),
});

[[maybe_unused]] const bool f104 = RegisterEditor<TA4F104SetForm, TAFN4_F104_Class>({
    .MenuItems = {"mniN1041"},
    .Fn = 104,
    .Form = &A4F104SetForm,
    .Pn = TPnSource::NamedEdit,
    .PnEdit = "edt2",
    // Two bytes straight into the stream.
    .Build =
        [](TA4F104SetForm& f, TSendFrameStream& s) {
            const TControlValues v = f.Values();
            s.WriteByte(static_cast<uint8_t>(TrimmedInt(v, "xzqhEdit")));
            s.WriteByte(static_cast<uint8_t>(TrimmedInt(v, "edt1")));
        },
    .Preset = SetFn<TA4F104SetForm>(104),
    .AtStartup = true,
});

[[maybe_unused]] const bool f105 = RegisterEditor<TA4F105SetForm, TAFN4_F105_Class>({
    .MenuItems = {"mniN1051"},
    .Fn = 105,
    .Form = &A4F105SetForm,
    .Pn = TPnSource::NamedEdit,
    .PnEdit = "edt1",
    .Build = UnitFromValues<TA4F105SetForm>(+[](const TControlValues& v, TAFN4_F105_Class& u) {
        u.Rec.SetUint("ClassNo", static_cast<uint8_t>(TrimmedInt(v, "xzqhEdit")));
    }),
    .Preset = SetFn<TA4F105SetForm>(105),
    .Fill = [](TA4F105SetForm& f, const TAFN4_F105_Class& u) {
        f.SetValues(TControlValues().Set("xzqhEdit", u.Rec.Text("ClassNo")));
    },
    .AtStartup = true,
});

[[maybe_unused]] const bool f106 = RegisterEditor<TA4F106SetForm, TAFN4_F106_Class>({
    .MenuItems = {"mniN1061"},
    .Fn = 106,
    .Form = &A4F106SetForm,
    .Pn = TPnSource::NamedEdit,
    .PnEdit = "edt1",
    .Build = UnitFromValues<TA4F106SetForm>(BuildA4F106),
    .Preset = SetFn<TA4F106SetForm>(106),
    .Fill = [](TA4F106SetForm& f, const TAFN4_F106_Class& u) { f.ShowAnswer(u); },
    .AtStartup = true,
});

[[maybe_unused]] const bool f107 = RegisterEditor<TA4F107SetForm, TAFN4_F107_Class>({
    .MenuItems = {"mniN1071"},
    .Fn = 107,
    .Form = &A4F107SetForm,
    .Pn = TPnSource::NamedEdit,
    .PnEdit = "edt1",
    .Build = UnitFromValues<TA4F107SetForm>(+[](const TControlValues& v, TAFN4_F107_Class& u) {
        u.Rec.SetUint("Value", static_cast<uint8_t>(TrimmedInt(v, "xzqhEdit")));
        u.Rec.SetUint("Unit", static_cast<uint8_t>(TrimmedInt(v, "Edit1")));
    }),
    .Preset = SetFn<TA4F107SetForm>(107),
    .Fill = [](TA4F107SetForm& f, const TAFN4_F107_Class& u) {
        f.SetValues(TControlValues().Set("xzqhEdit", u.Rec.Text("Value")).Set("Edit1", u.Rec.Text("Unit")));
    },
    .AtStartup = true,
});

[[maybe_unused]] const bool f100 = RegisterEditor<TA4F100SetForm, TAFN4_F100_Class>({
    .MenuItems = {"AFN4FN100"},
    .Fn = 100,
    .Form = &A4F100SetForm,
    .Build = FormDataUnit<TA4F100SetForm>(),
    .Fill = [](TA4F100SetForm& f, const TAFN4_F100_Class& u) { f.ShowAnswer(u); },
});

[[maybe_unused]] const bool f62 = RegisterEditor<TA4F62YKSetForm, TAFN4_F62YK_Class>({
    .MenuItems = {"AFN4FN062YK"},
    .Fn = 62,
    .Form = &A4F62YKSetForm,
    .Build = UnitFromValues<TA4F62YKSetForm>(+[](const TControlValues& v, TAFN4_F62YK_Class& u) {
        TDataFormat25Class::Encode(u.Rec.MutablePtr("LossRateLimit"), StrToFloat(TrimmedText(v, "edt1")));
    }),
    .Fill = [](TA4F62YKSetForm& f, const TAFN4_F62YK_Class& u) {
        f.SetValues(TControlValues().Set("edt1", FloatToStr(TDataFormat25Class::Decode(u.Rec.Ptr("LossRateLimit")))));
    },
    .AtStartup = true,
});

[[maybe_unused]] const bool f32 = RegisterEditor<TA4F32SetForm, TAFN4_F32_Class>({
    .MenuItems = {"AFN4FN032"},
    .Fn = 32,
    .Form = &A4F32SetForm,
    .Pn = TPnSource::ControlEdit,
    .Build = UnitFromValues<TA4F32SetForm>(BuildA4F32),
    .AtStartup = true,
});

[[maybe_unused]] const bool f27 = RegisterEditor<TA4F27SetFrm, TAFN4_F27_Class>({
    .MenuItems = {"AFN4FN027"},
    .Fn = 27,
    .Form = &A4F27SetFrm,
    .Pn = TPnSource::NamedEdit,
    .LinkCheck = false,
    .PnEdit = "Pt",
    .Build = FormDataUnit<TA4F27SetFrm>(),
    .Fill =
        [](TA4F27SetFrm& f, const TAFN4_F27_Class& u) {
            TControlValues v;
            for (const auto& field : kF27Fields) v.Set(field[0], FloatToStr(TDataFormat26Class::Decode(u.Rec.Ptr(field[2]))));
            f.SetValues(v);
        },
});

[[maybe_unused]] const bool f61 = RegisterEditor<TSetInputForm, TAFN4_F61_Class>({
    .MenuItems = {"AFN4FN061"},
    .Fn = 61,
    .Form = &SetInputForm,
    .Build = UnitFromForm<TSetInputForm>(+[](TSetInputForm& f, TAFN4_F61_Class& u) {
        u.Rec.SetUint("Inputs", f.InputFlags);
    }),
    .Fill =
        [](TSetInputForm& f, const TAFN4_F61_Class& u) {
            TControlValues v;
            for (unsigned k = 1; k <= 8; ++k) v.SetChecked("CheckBox" + std::to_string(k), u.Rec.Bit("Inputs", k - 1));
            f.SetValues(v);
        },
});

[[maybe_unused]] const bool f89 = RegisterEditor<TA4F89SetForm, TAFN4_F89Item_Class>({
    .MenuItems = {"AFN4FN089NT"},
    .Fn = 89,
    .Form = &A4F89SetForm,
    .Build = UnitFromValues<TA4F89SetForm>(BuildA4F89),
});

[[maybe_unused]] const bool f223 = RegisterEditor<TA4F223SetForm, TAFN4_F223_Class>({
    .MenuItems = {"N2191"},
    .Fn = 223,
    .Form = &A4F223SetForm,
    .Build = UnitFromValues<TA4F223SetForm>(BuildA4F223),
    .Fill =
        [](TA4F223SetForm& f, const TAFN4_F223_Class& u) {
            f.SetValues(TControlValues().SetIndex("cbbRTB", u.Rec.Uint("Addressing") == 0xC3 ? 0 : 1));
        },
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
            WriteControls(f, TControlValues(v).Set("edtcount", v.Text("edtcount")));
        },
    .AtStartup = true,
});

}  // namespace
