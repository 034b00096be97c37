// The network editors of A4UplinkForms.h: F62 virtual private network mode, F63 (G) division code
// and address, F36 traffic threshold, F89 (QV) uplink channel, F90 (COR) wireless parameters,
// F220 (WJ) uplink channel and F227 (COR) communication module settings.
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
#include "platform/TypedFields.h"
#include "platform/UiPrompt.h"

// Builds the network forms and converts between their controls and the data units, in three ways.
// F62 and F89 write their bytes straight to the stream and fill nothing from an answer. F36 and
// F227 pair a form class with a typed unit that is both sent and shown. F63, F90 and F220 are
// tables of controls and bindings, with a getter and setter pair wherever the control's value
// needs converting to or from the stored one. Controls are found by name throughout, so a name in
// a form must match the one used where its value is read or set.
QPointer<TVLanWorkForm> VLanWorkForm;
QPointer<TA4F63FrmFK> A4F63FrmFK;
QPointer<TA4F89Set_QV> A4F89Set_QV;
QPointer<TA4F227CORSetForm> A4F227CORSetForm;

// ---- F62, F36, F89 (QV) ----------------------------------------------------------------

TVLanWorkForm::TVLanWorkForm(QWidget* owner) : TEditorForm(owner, "TVLanWorkForm", QStringLiteral("虚拟专网工作方式"), 62) {
    using namespace Ctl;
    // The order of the modes is part of the data: BuildVLanWork sends the list index plus 1, so
    // the first goes out as 1 and the second as 2. A new mode belongs at the end.
    Build({Combo("RgWorkType", QStringLiteral("公网通信模块（GPRS或CDMA）工作模式"),
                 {QStringLiteral("永久在线模式"), QStringLiteral("被动激活模式")}),
           Edit("EdtStep", QStringLiteral("永久在线模式重拨间隔："), "0").WithHint("s"),
           Edit("EdtTimes", QStringLiteral("被动激活模式重拨次数："), "0"),
           Edit("EdtStopTime", QStringLiteral("被动激活模式连续无通信自动断线时间："), "0").WithHint("min")});
}

// Works on control values and not on the form, and returns five bytes. The first mode with an
// interval of 300 (012CH), 3 redials and 10 minutes gives 01 2C 01 03 0A.
std::vector<uint8_t> BuildVLanWork(const TControlValues& v) {
    // Each range matches the width its number is cast to, two bytes here and one byte for the next
    // two, so an accepted number is not cut off.
    const auto step = static_cast<uint16_t>(EditWhole(v, "EdtStep", TFieldRange::OfBytes(2), "永久在线模式重拨间隔"));
    const auto times = static_cast<uint8_t>(EditWhole(v, "EdtTimes", TFieldRange::OfBytes(1), "被动激活模式重拨次数"));
    const auto stop = static_cast<uint8_t>(
        EditWhole(v, "EdtStopTime", TFieldRange::OfBytes(1), "被动激活模式连续无通信自动断线时间"));
    // The interval goes low byte first.
    return {static_cast<uint8_t>(v.Index("RgWorkType") + 1), static_cast<uint8_t>(step & 0xFF),
            static_cast<uint8_t>(step >> 8), times, stop};
}

// Serves function 36, as its entry below does, although the class name carries 63.
TA4F63FrmFK::TA4F63FrmFK(QWidget* owner) : TEditorForm(owner, "TA4F63FrmFK", QStringLiteral("日通信流量门限"), 36) {
    Build({Ctl::Edit("VolEdit", QStringLiteral("月通信流量门限"))});
    // The limit is the largest unsigned 32-bit number. A signed 32-bit integer ends at 2147483647,
    // so the check has to work in 64 bits.
    Checks = {CustomCheck([](TEditorForm& f) { CheckInt64Range(f.EditNamed("VolEdit"), 0, 4294967295LL); })};
}

TA4F89Set_QV::TA4F89Set_QV(QWidget* owner)
    : TEditorForm(owner, "TA4F89Set_QV", QStringLiteral("终端上行通信口通信参数"), 89) {
    // The digit that opens each item is the byte sent, so the item texts are data as well as
    // labels.
    Build({Ctl::Combo("cbType", QStringLiteral("上行通信通道方式"), {"2 GPRS/CDMA", "4 ETHERNET"})});
}

// ---- F227 (COR) ----------------------------------------------------------------------------

TA4F227CORSetForm::TA4F227CORSetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F227CORSetForm", QStringLiteral("通信模块自定义参数"), 227) {
    using namespace Ctl;
    // BuildA4F227COR and A4F227CORValues use these control names as keys; renaming one means
    // changing all three places.
    Build({Edit("AddrEdit", QStringLiteral("重播等待模式"), "0"), Edit("Edit1", QStringLiteral("PPPoE模式"), "0"),
           Edit("EdtUser", QStringLiteral("虚拟专网用户名")), Edit("EdtPassword", QStringLiteral("虚拟专网密码")),
           Edit("Edit2", QStringLiteral("备用"))});
}

void TA4F227CORSetForm::QueryButtonClick() {
    // SendRequest may be unset in the host, and the button then does nothing.
    if (EditorHost().SendRequest) EditorHost().SendRequest(0x0A, 227, 0);
}

// The way out; A4F227CORValues is its mirror and has to stay in step with it, field by field.
void BuildA4F227COR(const TControlValues& v, TAFN4_F227COR_Class& unit) {
    PutEdit(unit.Rec, "RedialMode", v, "AddrEdit", "重播等待模式");
    PutEdit(unit.Rec, "PppoeMode", v, "Edit1", "PPPoE模式");
    // Each text as its GBK bytes, or refused when its field cannot hold it.
    unit.Rec.SetGbk("UserName", EditGbk(v, "EdtUser", 32, "虚拟专网用户名"));
    // The limits count GBK bytes, not characters: a Chinese character takes two, so 32 bytes hold
    // 16 of them.
    unit.Rec.SetGbk("Password", EditGbk(v, "EdtPassword", 32, "虚拟专网密码"));
    unit.Rec.SetGbk("Extra", EditGbk(v, "Edit2", 20, "备用"));
}

TControlValues A4F227CORValues(const TAFN4_F227COR_Class& unit) {
    const auto& r = unit.Rec;
    TControlValues v;
    // The lengths 32, 32 and 20 repeat the limits of BuildA4F227COR. They bound the read, since a
    // text that fills its field leaves no room for a closing zero.
    v.Set("AddrEdit", r.Text("RedialMode"))
        .Set("Edit1", r.Text("PppoeMode"))
        .Set("EdtUser", ZeroTermBytesToStr(r.Ptr("UserName"), 32))
        .Set("EdtPassword", ZeroTermBytesToStr(r.Ptr("Password"), 32))
        .Set("Edit2", ZeroTermBytesToStr(r.Ptr("Extra"), 20));
    return v;
}

namespace {

// A message box and SilentAbort, for the checks an opener makes after its form closed.
[[noreturn]] void Refuse(const QString& message) {
    // The box comes before the throw because nothing after the throw runs. Callers rely on this
    // function not returning.
    Prompt().Information(message);
    throw SilentAbort();
}

[[maybe_unused]] const bool registered62 = RegisterEditor<TVLanWorkForm, TNoUnit>({
    .MenuItems = {"AFN4FN062V"},
    .Fn = 62,
    .Form = &VLanWorkForm,
    .Build =
        [](TVLanWorkForm& f, TSendFrameStream& s) {
            // The bytes are complete as built, so they are written without a unit class.
            const std::vector<uint8_t> unit = BuildVLanWork(f.Values());
            s.Write(unit.data(), unit.size());
        },
});

// F63 (G): the division code typed as four hexadecimal digits (padded), last two first; longer
// than four digits "行政区域码错误！" and SilentAbort.
using U63 = TAFN4_F63G_Class;
const TFieldAccess<U63, std::string> division = {
    [](const U63& u) {
        // The second byte holds the leading digits: stored bytes 34H 12H are shown as "1234".
        const uint8_t* d = u.Rec.Ptr("Division");
        return IntToHex(d[1], 2) + IntToHex(d[0], 2);
    },
    [](U63& u, std::string text) {
        std::string code = Trim(text);
        // This has to precede the padding: with five digits, 4 - code.size() would wrap round to a
        // huge unsigned count.
        if (code.size() > 4) Refuse(QStringLiteral("行政区域码错误！"));
        // "12" becomes "0012", and an empty text "0000".
        code.insert(0, 4 - code.size(), '0');
        // The "$" makes StrToInt read hexadecimal, so "1234" gives the bytes 34H 12H, the order
        // the getter above expects.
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
                      // Both edits must hold a whole number. AddEdit is looked at first, and if it
                      // fails XzEdit is not examined, as the || below stops there.
                      const auto number = [&f](const char* name) {
                          QLineEdit* edit = f.findChild<QLineEdit*>(name);
                          // A line end or tab inside is named, where the fixed words would not say it.
                          RefuseEditControlChars(*edit, TControlCharsAt::Inside);
                          return TryStrToInt(Trim(edit->text().toStdString()));
                      };
                      ShowCheckError(!number("AddEdit") || !number("XzEdit"), QStringLiteral("数据不合法"));
                  })
                  .Int("AddEdit", "Address", 0, 65535)
                  .Text("XzEdit", division)
                  .Custom([](QWidget& f) {
                      // The code is held to 0 to 9999 as a decimal number, while the setter takes
                      // the same digits as hexadecimal pairs; 1234 therefore passes here and is
                      // stored digit by digit, not as the number 1234.
                      int32_t value = 0;
                      CheckIntEdit(f.findChild<QLineEdit*>("XzEdit"), value, 0, 9999, QString(), false);
                  }),
    .MenuItems = {"AFN4FN063G"},
});

// Shared by the entry's Fill and by the F252 subscription, so both answers are shown alike.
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
            // The label is passed along so that a refused text is reported under the field's name.
            NamedField("月通信流量门限",
                       [&] { unit->Rec.SetText("Threshold", f.EditNamed("VolEdit")->text().toStdString()); });
            WriteUnit(*unit, s);
        },
    // The F252 answer is the same threshold.
    .Preset =
        [](TA4F63FrmFK& f) {
            // Without a reply source the form still opens and sends; it just does not follow F252.
            if (!EditorHost().Replies) return;
            TA4F63FrmFK* form = &f;
            // The handler runs long after Preset has returned and reaches the form through a plain
            // pointer, so the subscription must not outlast the form; that is why it is tied to f.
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
            // "4 ETHERNET" sends the byte 4: the number comes from the text, not from the position
            // in the list.
            s.WriteByte(static_cast<uint8_t>(LeadingNumber(f.findChild<QComboBox*>("cbType")->currentText().toStdString())));
        },
});

// The list is made on the first call, which comes from the initialiser of registered90. The
// positions matter, as the access pair below maps item numbers to codes.
const QStringList& PowerItems() {
    static const QStringList items{QStringLiteral("00：最高发射功率"), QStringLiteral("01：次高发射功率"),
                                   QStringLiteral("02：次低发射功率"), QStringLiteral("03：最低发射功率"),
                                   QStringLiteral("255：保持不变")};
    return items;
}

// Power items 0-3 are the codes 0-3, item 4 is 255 (and any other code answered).
const TFieldAccess<TAFN4_F90COR_Class, int64_t> power = {
    [](const TAFN4_F90COR_Class& u) {
        // An answered 2 shows item 2, but a 7 shows item 4, and sending the form then writes 255
        // and not 7. A negative item is written as 0.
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

// The item's position is the channel code itself: ppp 0, ethernet 1, PPPoE 2. Reordering the list
// would change what is sent and how answers are shown.
[[maybe_unused]] const bool registered220 = RegisterFlatEditor<TAFN4_F220WJ_Class>({
    .Form = "TA4F220WJSetForm",
    .Caption = QStringLiteral("终端上行通道方式"),
    .Controls = {Ctl::Combo("cbbRTB", QStringLiteral("上行通道方式"), {"ppp", "ethernet", "PPPoE"})},
    .Fields = TFormBindings<TAFN4_F220WJ_Class>().Enum("cbbRTB", channel),
    .MenuItems = {"AFN4FN220WJ"},
    .ForTermType = TermTypes::Vavodo,
    .AtStartup = true,
});

// Both directions go through control values, so the two conversion functions never touch a widget.
// This is the one entry here that switches LinkCheck off.
[[maybe_unused]] const bool registered227 = RegisterEditor<TA4F227CORSetForm, TAFN4_F227COR_Class>({
    .MenuItems = {"AFN4FN227COR"},
    .Fn = 227,
    .Form = &A4F227CORSetForm,
    .LinkCheck = false,
    .Build = UnitFromValues<TA4F227CORSetForm>(BuildA4F227COR),
    .Fill = FillFromValues<TA4F227CORSetForm>(A4F227CORValues),
});

}  // namespace
