#include "editors/A4UplinkForms.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>

#include "PubDef/AFN04/PubA4FrmG10.h"
#include "PubDef/AFN04/PubA4FrmG8.h"
#include "PubDef/AFN04/PubA4FrmG9.h"
#include "PubDef/AFN04/PubA4Texts.h"
#include "PubDef/AFN04/TAFN4_F90COR_Class.h"
#include "PubDef/Common/SysUtils.h"
#include "console/ReplyDispatch.h"
#include "editors/FlatEditor.h"
#include "platform/Guarded.h"
#include "platform/InputChecks.h"
#include "platform/UiPrompt.h"

QPointer<TA4F64GSetForm> A4F64GSetForm;
QPointer<TA4F70SetForm> A4F70SetForm;
QPointer<TA4F71SetForm> A4F71SetForm;
QPointer<TA4F77SetForm> A4F77SetForm;
QPointer<TA4F78SetForm> A4F78SetForm;
QPointer<TA4F79SetForm> A4F79SetForm;
QPointer<TVLanWorkForm> VLanWorkForm;
QPointer<TA4F63FrmFK> A4F63FrmFK;
QPointer<TA4F89Set_QV> A4F89Set_QV;
QPointer<TA4F227CORSetForm> A4F227CORSetForm;

namespace {


// A message box and SilentAbort, for the checks an opener makes after its form closed.
[[noreturn]] void Refuse(const QString& message) {
    Prompt().Information(message);
    throw SilentAbort();
}

}  // namespace

// ---- the switch editors --------------------------------------------------------------------

TSwitchForm::TSwitchForm(QWidget* owner, const char* className, const QString& caption, uint16_t fn,
                         const TSwitchSpec& spec)
    : TEditorForm(owner, className, caption, fn), spec_(spec) {
    Build({Ctl::Edit(spec.Edit, spec.EditCaption, QString::number(spec.Initial)),
           Ctl::Radio(spec.Radio0, spec.Caption0, spec.Initial == 0),
           Ctl::Radio(spec.Radio1, spec.Caption1, spec.Initial == 1)});
    Checks = {IntCheck(spec.Edit, 0, 1)};
    for (int value : {0, 1}) {
        auto* radio = findChild<QRadioButton*>(QString::fromUtf8(value ? spec.Radio1 : spec.Radio0));
        connect(radio, &QRadioButton::clicked, this, [this, value] { EditNamed(spec_.Edit)->setText(QString::number(value)); });
    }
    connect(EditNamed(spec.Edit), &QLineEdit::textChanged, this, guarded([this] { EditChanged(); }));
}

void TSwitchForm::EditChanged() {
    if (filling_) return;
    QLineEdit* edit = EditNamed(spec_.Edit);
    const QString text = edit->text();
    if (text == "0" || text == "1") {
        findChild<QRadioButton*>(QString::fromUtf8(text == "1" ? spec_.Radio1 : spec_.Radio0))->setChecked(true);
        return;
    }
    // An empty edit is the operator on the way to another digit.
    if (spec_.Reset < 0 || text.isEmpty()) return;
    Prompt().Information(QStringLiteral("数据不合法！"));
    edit->setText(QString::number(spec_.Reset));
}

void TSwitchForm::ShowValue(uint64_t value) {
    filling_ = true;
    EditNamed(spec_.Edit)->setText(QString::number(value));
    filling_ = false;
    auto* radio0 = findChild<QRadioButton*>(QString::fromUtf8(spec_.Radio0));
    auto* radio1 = findChild<QRadioButton*>(QString::fromUtf8(spec_.Radio1));
    if (value <= 1) {
        (value ? radio1 : radio0)->setChecked(true);
    } else if (spec_.ClearForOther) {
        for (QRadioButton* r : {radio0, radio1}) {
            r->setAutoExclusive(false);
            r->setChecked(false);
            r->setAutoExclusive(true);
        }
    }
}

namespace {
const QString kNeed = QStringLiteral("需要");
const QString kNoNeed = QStringLiteral("不需要");
}  // namespace

TA4F64GSetForm::TA4F64GSetForm(QWidget* owner)
    : TSwitchForm(owner, "TA4F64GSetForm", QStringLiteral("TCP/UDP通讯方式"), 64,
                  {"TUEdit", QStringLiteral("TCP/UDP"), "TCPRadio", "TCP", "UDPRadio", "UDP", 1, -1, true}) {}

TA4F70SetForm::TA4F70SetForm(QWidget* owner)
    : TSwitchForm(owner, "TA4F70SetForm", QStringLiteral("SMS模式"), 70,
                  {"SMSModalEdit", QStringLiteral("SMS模式"), "RadioPDU", QStringLiteral("PDU方式"), "RadioText",
                   QStringLiteral("TEXT方式"), 0, -1, false}) {}

TA4F71SetForm::TA4F71SetForm(QWidget* owner)
    : TSwitchForm(owner, "TA4F71SetForm", QStringLiteral("是否需要短信主动上送"), 71,
                  {"NeedSendMessageEdit", QStringLiteral("是否需要短信主动上送"), "RadioUnNeed", kNoNeed, "RadioNeed",
                   kNeed, 1, 0, false}) {}

TA4F77SetForm::TA4F77SetForm(QWidget* owner)
    : TSwitchForm(owner, "TA4F77SetForm", QStringLiteral("是否需要Dorvan密码校验"), 77,
                  {"NeedQZCheckEdit", QStringLiteral("是否需要Dorvan密码校验"), "RadioUnNeed", kNoNeed, "RadioNeed",
                   kNeed, 1, 0, true}) {}

TA4F78SetForm::TA4F78SetForm(QWidget* owner)
    : TSwitchForm(owner, "TA4F78SetForm", QStringLiteral("是否需要Flash文件"), 78,
                  {"NeedFlashEdit", QStringLiteral("是否需要Flash文件"), "RadioUnNeed", kNoNeed, "RadioNeed", kNeed, 1,
                   0, false}) {}

TA4F79SetForm::TA4F79SetForm(QWidget* owner)
    : TSwitchForm(owner, "TA4F79SetForm", QStringLiteral("调试模式/非调试模式设置"), 79,
                  {"NeedSetEdit", QStringLiteral("调试模式/非调试模式设置"), "RadioUnNeed", kNoNeed, "RadioNeed", kNeed,
                   1, 1, false}) {}

// ---- F62, F36, F89 (QV) ----------------------------------------------------------------

TVLanWorkForm::TVLanWorkForm(QWidget* owner) : TEditorForm(owner, "TVLanWorkForm", QStringLiteral("虚拟专网工作方式"), 62) {
    using namespace Ctl;
    Build({Combo("RgWorkType", QStringLiteral("公网通信模块（GPRS或CDMA）工作模式"),
                 {QStringLiteral("永久在线模式"), QStringLiteral("被动激活模式")}),
           Edit("EdtStep", QStringLiteral("永久在线模式重拨间隔："), "0").WithHint("s"),
           Edit("EdtTimes", QStringLiteral("被动激活模式重拨次数："), "0"),
           Edit("EdtStopTime", QStringLiteral("被动激活模式连续无通信自动断线时间："), "0").WithHint("min")});
}

std::vector<uint8_t> BuildVLanWork(const TControlValues& v) {
    const auto step = static_cast<uint16_t>(TrimmedInt(v, "EdtStep"));
    return {static_cast<uint8_t>(v.Index("RgWorkType") + 1), static_cast<uint8_t>(step), static_cast<uint8_t>(step >> 8),
            static_cast<uint8_t>(TrimmedInt(v, "EdtTimes")), static_cast<uint8_t>(TrimmedInt(v, "EdtStopTime"))};
}

TA4F63FrmFK::TA4F63FrmFK(QWidget* owner) : TEditorForm(owner, "TA4F63FrmFK", QStringLiteral("日通信流量门限"), 36) {
    Build({Ctl::Edit("VolEdit", QStringLiteral("月通信流量门限"))});
    Checks = {CustomCheck([](TEditorForm& f) {
        CheckInt64Range(QString::fromStdString(Trim(f.EditNamed("VolEdit")->text().toStdString())), 0, 4294967295LL);
    })};
}

TA4F89Set_QV::TA4F89Set_QV(QWidget* owner)
    : TEditorForm(owner, "TA4F89Set_QV", QStringLiteral("终端上行通信口通信参数"), 89) {
    Build({Ctl::Combo("cbType", QStringLiteral("上行通信通道方式"), {"2 GPRS/CDMA", "4 ETHERNET"})});
}

// ---- F227 (COR) ----------------------------------------------------------------------------

TA4F227CORSetForm::TA4F227CORSetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F227CORSetForm", QStringLiteral("通信模块自定义参数"), 227) {
    using namespace Ctl;
    Build({Edit("AddrEdit", QStringLiteral("重播等待模式"), "0"), Edit("Edit1", QStringLiteral("PPPoE模式"), "0"),
           Edit("EdtUser", QStringLiteral("虚拟专网用户名")), Edit("EdtPassword", QStringLiteral("虚拟专网密码")),
           Edit("Edit2", QStringLiteral("备用"))});
}

void TA4F227CORSetForm::QueryButtonClick() {
    if (EditorHost().SendRequest) EditorHost().SendRequest(0x0A, 227, 0);
}

void BuildA4F227COR(const TControlValues& v, TAFN4_F227COR_Class& unit) {
    unit.Rec.SetUint("RedialMode", static_cast<uint8_t>(TrimmedInt(v, "AddrEdit")));
    unit.Rec.SetUint("PppoeMode", static_cast<uint8_t>(TrimmedInt(v, "Edit1")));
    // Each text is cut at the last whole character that fits its field.
    TextToField(v.Text("EdtUser"), unit.Rec.MutablePtr("UserName"), 32);
    TextToField(v.Text("EdtPassword"), unit.Rec.MutablePtr("Password"), 32);
    TextToField(v.Text("Edit2"), unit.Rec.MutablePtr("Extra"), 20);
}

TControlValues A4F227CORValues(const TAFN4_F227COR_Class& unit) {
    const auto& r = unit.Rec;
    TControlValues v;
    v.Set("AddrEdit", r.Text("RedialMode"))
        .Set("Edit1", r.Text("PppoeMode"))
        .Set("EdtUser", ZeroTermBytesToStr(r.Ptr("UserName"), 32))
        .Set("EdtPassword", ZeroTermBytesToStr(r.Ptr("Password"), 32))
        .Set("Edit2", ZeroTermBytesToStr(r.Ptr("Extra"), 20));
    return v;
}

// ---- the entries ---------------------------------------------------------------------------

namespace {

// A switch editor of one byte: the byte is the edit's number; the answer shows it.
template <class TForm, class TUnit>
bool RegisterSwitchEditor(const char* item, uint16_t fn, QPointer<TForm>* var, const char* edit,
                          TFieldNameOf_t<TUnit> field) {
    return RegisterEditor<TForm, TUnit>({
        .MenuItems = {item},
        .Fn = fn,
        .Form = var,
        .Build =
            [edit, field](TForm& f, TSendFrameStream& s) {
                auto unit = NewUnit<TUnit>();
                unit->Rec.SetUint(field, static_cast<uint8_t>(StrToInt(Trim(f.EditNamed(edit)->text().toStdString()))));
                WriteUnit(*unit, s);
            },
        .Fill = [field](TForm& f, const TUnit& u) { f.ShowValue(u.Rec.Uint(field)); },
    });
}

[[maybe_unused]] const bool registered64 =
    RegisterSwitchEditor<TA4F64GSetForm, TAFN4_F64GItem_Class>("AFN4FN064G", 64, &A4F64GSetForm, "TUEdit", "Mode");

[[maybe_unused]] const bool registered69 = RegisterFlatEditor<TAFN4_F69Item_Class>({
    .Form = "TTA4F69SetForm",
    .Caption = QStringLiteral("永久在线模式下周期内重拨次数"),
    .Controls = {Ctl::Edit("RetialNumberEdit", QStringLiteral("永久在线模式下周期内重拨次数"), "0").WithHint(QStringLiteral("次"))},
    .Fields = TFormBindings<TAFN4_F69Item_Class>().Int("RetialNumberEdit", "Redials", 0, 255),
});
[[maybe_unused]] const bool registered70 =
    RegisterSwitchEditor<TA4F70SetForm, TAFN4_F70Item_Class>("AFN4FN070", 70, &A4F70SetForm, "SMSModalEdit", "Mode");
[[maybe_unused]] const bool registered71 = RegisterSwitchEditor<TA4F71SetForm, TAFN4_F71Item_Class>(
    "AFN4FN071", 71, &A4F71SetForm, "NeedSendMessageEdit", "Report");
[[maybe_unused]] const bool registered77 =
    RegisterSwitchEditor<TA4F77SetForm, TAFN4_F77_Class>("AFN4FN077", 77, &A4F77SetForm, "NeedQZCheckEdit", "Switch");
[[maybe_unused]] const bool registered78 =
    RegisterSwitchEditor<TA4F78SetForm, TAFN4_F78_Class>("AFN4FN078", 78, &A4F78SetForm, "NeedFlashEdit", "Switch");
[[maybe_unused]] const bool registered79 =
    RegisterSwitchEditor<TA4F79SetForm, TAFN4_F79_Class>("AFN4FN079", 79, &A4F79SetForm, "NeedSetEdit", "Switch");

[[maybe_unused]] const bool registered62 = RegisterEditor<TVLanWorkForm, TNoUnit>({
    .MenuItems = {"AFN4FN062V"},
    .Fn = 62,
    .Form = &VLanWorkForm,
    .Build =
        [](TVLanWorkForm& f, TSendFrameStream& s) {
            const std::vector<uint8_t> unit = BuildVLanWork(f.Values());
            s.Write(unit.data(), unit.size());
        },
});

// F63 (G): the division code typed as four hexadecimal digits (padded), last two first; longer
// than four digits "行政区域码错误！" and SilentAbort.
using U63 = TAFN4_F63G_Class;
const TFieldAccess<U63, std::string> division = {
    [](const U63& u) {
        const uint8_t* d = u.Rec.Ptr("Division");
        return IntToHex(d[1], 2) + IntToHex(d[0], 2);
    },
    [](U63& u, std::string text) {
        std::string code = Trim(text);
        if (code.size() > 4) Refuse(QStringLiteral("行政区域码错误！"));
        code.insert(0, 4 - code.size(), '0');
        const uint8_t bytes[2] = {static_cast<uint8_t>(StrToInt("$" + code.substr(2, 2))),
                                  static_cast<uint8_t>(StrToInt("$" + code.substr(0, 2)))};
        u.Rec.SetBytes("Division", bytes, 2);
    }};

[[maybe_unused]] const bool registered63 = RegisterFlatEditor<U63>({
    .Form = "TA4F63GSetForm",
    .Caption = QStringLiteral("行政区域码和终端地址"),
    .Controls = {Ctl::Edit("XzEdit", QStringLiteral("行政区域码")), Ctl::Edit("AddEdit", QStringLiteral("终端地址"))},
    .Fields = TFormBindings<U63>()
                  .Custom([](QWidget& f) {
                      const auto number = [&f](const char* edit) {
                          return TryStrToInt(Trim(f.findChild<QLineEdit*>(edit)->text().toStdString()));
                      };
                      ShowCheckError(!number("AddEdit") || !number("XzEdit"), QStringLiteral("数据不合法"));
                  })
                  .Int("AddEdit", "Address", 0, 65535)
                  .Text("XzEdit", division)
                  .Custom([](QWidget& f) {
                      int32_t value = 0;
                      CheckIntEdit(f.findChild<QLineEdit*>("XzEdit"), value, 0, 9999, QString(), false);
                  }),
    .MenuItems = {"AFN4FN063G"},
});

void ShowThreshold(TA4F63FrmFK& f, const TAFN4_F63FK_Class& u) {
    f.EditNamed("VolEdit")->setText(QString::fromStdString(u.Rec.Text("Threshold")));
}

[[maybe_unused]] const bool registered36 = RegisterEditor<TA4F63FrmFK, TAFN4_F63FK_Class>({
    .MenuItems = {"AFN4FN036"},
    .Fn = 36,
    .Form = &A4F63FrmFK,
    .Build =
        [](TA4F63FrmFK& f, TSendFrameStream& s) {
            auto unit = NewUnit<TAFN4_F63FK_Class>();
            unit->Rec.SetUint("Threshold",
                              static_cast<uint32_t>(StrToInt64(Trim(f.EditNamed("VolEdit")->text().toStdString()))));
            WriteUnit(*unit, s);
        },
    // The F252 answer is the same threshold.
    .Preset =
        [](TA4F63FrmFK& f) {
            if (!EditorHost().Replies) return;
            TA4F63FrmFK* form = &f;
            SubscribeWhileOpen(*EditorHost().Replies, f, 0x0A, 252,
                               Typed<TAFN4_F63FK_Class>([form](const TAFN4_F63FK_Class& u, const TReplyEvent&) {
                                   ShowThreshold(*form, u);
                               }));
        },
    .Fill = ShowThreshold,
});

[[maybe_unused]] const bool registered89 = RegisterEditor<TA4F89Set_QV, TNoUnit>({
    .MenuItems = {"AFN4FN089QV"},
    .Fn = 89,
    .Form = &A4F89Set_QV,
    .Build =
        [](TA4F89Set_QV& f, TSendFrameStream& s) {
            s.WriteByte(static_cast<uint8_t>(LeadingNumber(f.findChild<QComboBox*>("cbType")->currentText().toStdString())));
        },
});

const QStringList& PowerItems() {
    static const QStringList items{QStringLiteral("00：最高发射功率"), QStringLiteral("01：次高发射功率"),
                                   QStringLiteral("02：次低发射功率"), QStringLiteral("03：最低发射功率"),
                                   QStringLiteral("255：保持不变")};
    return items;
}

// Power items 0-3 are the codes 0-3, item 4 is 255 (and any other code answered).
const TFieldAccess<TAFN4_F90COR_Class, int64_t> power = {
    [](const TAFN4_F90COR_Class& u) {
        const auto p = u.Rec.Uint("Power");
        return p <= 3 ? static_cast<int64_t>(p) : 4;
    },
    [](TAFN4_F90COR_Class& u, int64_t item) { u.Rec.SetUint("Power", item == 4 ? 0xFF : std::max<int64_t>(0, item)); }};

[[maybe_unused]] const bool registered90 = RegisterFlatEditor<TAFN4_F90COR_Class>({
    .Form = "TA4F90CORSetForm",
    .Caption = QStringLiteral("无线通信参数"),
    .Controls = {Ctl::Edit("xzqhEdit", QStringLiteral("无线信道组"), "0"),
                 Ctl::Combo("ComboBox1", QStringLiteral("无线网络发射功率"), PowerItems())},
    .Fields = TFormBindings<TAFN4_F90COR_Class>().Int("xzqhEdit", "ChannelGroup", 0, 255).Enum("ComboBox1", power),
    .MenuItems = {"AFN4FN090COR"},
});

// No channel chosen sends ppp.
const TFieldAccess<TAFN4_F220WJ_Class, int64_t> channel = {
    [](const TAFN4_F220WJ_Class& u) { return static_cast<int64_t>(u.Rec.Uint("Channel")); },
    [](TAFN4_F220WJ_Class& u, int64_t item) { u.Rec.SetUint("Channel", std::max<int64_t>(0, item)); }};

[[maybe_unused]] const bool registered220 = RegisterFlatEditor<TAFN4_F220WJ_Class>({
    .Form = "TA4F220WJSetForm",
    .Caption = QStringLiteral("终端上行通道方式"),
    .Controls = {Ctl::Combo("cbbRTB", QStringLiteral("上行通道方式"), {"ppp", "ethernet", "PPPoE"})},
    .Fields = TFormBindings<TAFN4_F220WJ_Class>().Enum("cbbRTB", channel),
    .MenuItems = {"AFN4FN220WJ"},
    .ForTermType = TermTypes::Vavodo,
    .AtStartup = true,
});

[[maybe_unused]] const bool registered227 = RegisterEditor<TA4F227CORSetForm, TAFN4_F227COR_Class>({
    .MenuItems = {"AFN4FN227COR"},
    .Fn = 227,
    .Form = &A4F227CORSetForm,
    .LinkCheck = false,
    .Build = UnitFromValues<TA4F227CORSetForm>(BuildA4F227COR),
    .Fill = FillFromValues<TA4F227CORSetForm>(A4F227CORValues),
});

}  // namespace
