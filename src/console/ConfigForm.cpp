/*
 * Builds the frame-settings dialog from a table of named controls and carries values between those
 * controls and a private copy of the settings. Binding tables link control names to record fields,
 * with ranges taken from the configuration keys; the same tables show, check and read back the
 * values. The constructor creates the controls, fills the combo boxes, connects the buttons and
 * then calls FormCreate to show the record. OK stores the key selection and some flags and checks
 * the numbers before it accepts, and GetConfig then builds the resulting record. The control names
 * are the only link between these parts, so a renamed control must be renamed in each of them.
 */
#include "console/ConfigForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "PubDef/Common/SysUtils.h"
#include "PubDef/Share/PubShare.h"
#include "platform/FormBindings.h"
#include "platform/FormBuilder.h"
#include "platform/Guarded.h"
#include "platform/InputChecks.h"
#include "platform/UiPrompt.h"

// A QPointer turns null by itself when the dialog is destroyed, so it does not keep a stale
// address.
QPointer<TConfigForm> ConfigForm;

namespace {
using TRec = TMainStationConfigRecord;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A flag shown ticked only for the value 1 and stored as 1 / 0.
template <class M>
TFieldAccess<TRec, bool> Flag(M TRec::*m) {
    // The template lets int and uint8_t fields share one accessor. A field holding 2 shows
    // unticked, and reading the form back then stores 0.
    return {[m](const TRec& r) { return r.*m == 1; }, [m](TRec& r, bool on) { r.*m = on ? 1 : 0; }};
}

// The list is in display order, and each Group needs its EndGroup, since the controls between them
// belong to that group.
std::vector<TControlDef> Controls() {
    std::vector<TControlDef> d{Ctl::Label("", QStringLiteral("密码")),
                               Ctl::Radio("rb2Bytes", QStringLiteral("2字节")),
                               Ctl::Group(QString(), 2, false, "gb2Bytes"),
                               Ctl::Edit("edtPW1", QString()),
                               Ctl::Edit("edtPW2", QString()),
                               Ctl::EndGroup(),
                               Ctl::Radio("rb16Bytes", QStringLiteral("16字节")),
                               Ctl::Group(QString(), 8, false, "gb16Bytes")};
    // The constructor and Password16 build these same names from "edt16PW" and a number from 1 to
    // 16, so the pattern must hold without gaps.
    static const char* const pw16[16] = {"edt16PW1",  "edt16PW2",  "edt16PW3",  "edt16PW4",  "edt16PW5",  "edt16PW6",
                                         "edt16PW7",  "edt16PW8",  "edt16PW9",  "edt16PW10", "edt16PW11", "edt16PW12",
                                         "edt16PW13", "edt16PW14", "edt16PW15", "edt16PW16"};
    for (const char* n : pw16) d.push_back(Ctl::Edit(n, QString()));
    // cbESAMPort, ComboBox2 and ComboBox3 have no items here; the constructor adds them in loops.
    const std::vector<TControlDef> rest{
        Ctl::EndGroup(),
        Ctl::Check("chk1", QStringLiteral("AFN06下行是否带PW")),
        Ctl::Group(QStringLiteral("报文"), 2),
        Ctl::Combo("cbFCV", QStringLiteral("FCV"), {QStringLiteral("无效"), QStringLiteral("有效")}),
        Ctl::Check("ckTP", QStringLiteral("时间标识TP")),
        Ctl::Edit("EdtA2", QStringLiteral("终端地址A2")),
        Ctl::Edit("EdtA11", QStringLiteral("行政区位码A1")),
        Ctl::Edit("EdtA12", QString()),
        Ctl::Edit("EdtMSA", QStringLiteral("主站地址MSA")),
        Ctl::Check("CbGroupAddr", QStringLiteral("组地址")),
        Ctl::Check("CbRandom", QStringLiteral("主站否认AFN02")),
        Ctl::Check("chk2", QStringLiteral("主站无响应")),
        Ctl::EndGroup(),
        Ctl::Check("cbESAM", QStringLiteral("ESAM加密")),
        Ctl::Group(QStringLiteral("ESAM计算MAC"), 1, false, "gbESAM"),
        Ctl::Combo("cbESAMPort", QStringLiteral("端口"), {}),
        Ctl::Combo("ComboBox1", QStringLiteral("密钥"),
                   {QStringLiteral("00-第一套密钥"), QStringLiteral("01-第二套密钥")}),
        Ctl::Combo("ComboBox2", QString(), {}),
        Ctl::Combo("ComboBox3", QString(), {}),
        Ctl::Edit("Edit1", QStringLiteral("ESAM序列号")).AsReadOnly(),
        Ctl::Edit("Edit2", QStringLiteral("主站时间")).AsReadOnly(),
        Ctl::EndGroup(),
        Ctl::Group(QString(), 2),
        Ctl::Check("chkAFN00", QStringLiteral("确认否认提示"))
            .WithHint(QStringLiteral("选中后,确认地址后加*,否认地址后加#")),
        Ctl::Check("chkSetParams", QStringLiteral("批量设置参数"))
            .WithHint(QStringLiteral("选中后,设置参数时将地址列表按顺序逐个设置")),
        Ctl::EndGroup(),
        Ctl::Group(QString(), 2),
        Ctl::Button("BitBtn1", QStringLiteral("确定")),
        Ctl::Button("BitBtn2", QStringLiteral("取消")),
        Ctl::EndGroup()};
    d.insert(d.end(), rest.begin(), rest.end());
    return d;
}

// The fields every mode shows and stores: A2 a word, the parts of A1 a byte each, the MSA the
// seven high bits of A3; each takes what its key of Config.INI holds.
const TFormBindings<TRec>& Common() {
    // The bindings hold no record of their own. They are built once, and the record is passed in
    // at each Show or Build.
    static const TFormBindings<TRec> b = [] {
        const TConfigKeys& k = ConfigKeys();
        TFormBindings<TRec> f;
        f.Number("EdtA2", Member(&TRec::A2), k.A2.Range)
            .Number("EdtA11", Member(&TRec::A11), k.A11.Range)
            .Number("EdtA12", Member(&TRec::A12), k.A12.Range, QStringLiteral("行政区位码A1"))
            .Number("EdtMSA", Member(&TRec::MSA), k.MSA.Range)
            .Check("ckTP", {[](const TRec& r) { return r.TP != 0; }, [](TRec& r, bool on) { r.TP = on ? 1 : 0; }})
            // Any value but 0 sets the bit: it shows as "有效".
            .Enum("cbFCV", TFormBindings<TRec>::TInt{[](const TRec& r) { return int64_t{r.FCV != 0 ? 1 : 0}; },
                                                     [](TRec& r, int64_t i) { r.FCV = i == 1 ? 1 : 0; }})
            .Check("chk1", Flag(&TRec::AFN06PW))
            .Check("CbGroupAddr", Flag(&TRec::A3))
            .Check("cbESAM", Flag(&TRec::ESAMEncrypt));
        return f;
    }();
    return b;
}

// The password of each mode, a byte each (named as Config.INI keeps them); only the chosen
// mode's edits are read back.
const TFormBindings<TRec>& Password2() {
    // Kept apart from the 16-byte table so that Check and Build can run for one mode alone: an
    // unusable entry in the disabled group does not get in the way of OK.
    static const TFormBindings<TRec> b = [] {
        TFormBindings<TRec> f;
        const TConfigKeys& k = ConfigKeys();
        f.Number("edtPW1", Member(&TRec::PW1), k.PW[0].Range, QStringLiteral("PW1"))
            .Number("edtPW2", Member(&TRec::PW2), k.PW[1].Range, QStringLiteral("PW2"));
        return f;
    }();
    return b;
}

const TFormBindings<TRec>& Password16() {
    static const TFormBindings<TRec> b = [] {
        TFormBindings<TRec> f;
        // The target is an array element, which a plain member pointer cannot name, so each pair
        // of lambdas captures its own copy of i. Capturing by reference would leave the lambdas
        // with a variable that is gone after the loop.
        for (int i = 0; i < 16; ++i) {
            const std::string name = "edt16PW" + IntToStr(i + 1);
            f.Number(name.c_str(),
                     TFormBindings<TRec>::TInt{[i](const TRec& r) { return int64_t{r.PW16[i]}; },
                                               [i](TRec& r, int64_t v) { r.PW16[i] = static_cast<uint8_t>(v); }},
                     ConfigKeys().PW[i].Range, QString::fromStdString("PW" + IntToStr(i + 1)));
        }
        return f;
    }();
    return b;
}
}  // namespace

template <class T>
T* TConfigForm::Control(const char* name) const {
    // findChild gives null when no child has both this name and this type. The callers use the
    // result without a test, so name and type must agree with the table in Controls.
    return findChild<T*>(QString::fromLatin1(name));
}

TConfigForm::TConfigForm(QWidget* owner, const TMainStationConfigRecord& config) : QDialog(owner), FConfig(config) {
    setObjectName(QStringLiteral("TConfigForm"));
    setWindowTitle(QStringLiteral("报文配置"));
    // The controls have to exist before the lookups below, which search the children of this
    // dialog.
    BuildControls(*this, *new QVBoxLayout(this), Controls());

    // One item for each port ESAMPort holds.
    auto* port = Control<QComboBox>("cbESAMPort");
    // The item order is the port number less one: USB1 to USB4 take indexes 0 to 3 and COM1 to
    // COM5 take 4 to 8. COM1 is therefore ESAMPort 5, and GetConfig adds the one back.
    for (int i = 1; i <= 4; ++i) port->addItem(QStringLiteral("USB%1").arg(i));
    for (int i = 1; i <= 5; ++i) port->addItem(QStringLiteral("COM%1").arg(i));
    // The items are two-digit hexadecimal texts, "01" to "0A" here and "20" to "33" in the next
    // list. FormCreate finds the current value by this text and BitBtn1Click turns the text back
    // into a number.
    for (int i = 0x01; i <= 0x0A; ++i) Control<QComboBox>("ComboBox2")->addItem(Q(IntToHex(i, 2)));
    for (int i = 0x20; i <= 0x33; ++i) Control<QComboBox>("ComboBox3")->addItem(Q(IntToHex(i, 2)));
    Control<QPushButton>("BitBtn1")->setDefault(true);
    // The sixteen password bytes hold up to three digits each: narrow edits keep the dialog
    // narrow.
    for (int i = 1; i <= 16; ++i) {
        // The width is that of five zeros in the edit's own font plus 12 pixels, so it follows the
        // font in use.
        auto* e = Control<QLineEdit>(("edt16PW" + IntToStr(i)).c_str());
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    }

    // Radio buttons, check boxes and push buttons all derive from QAbstractButton, so one helper
    // connects every kind used here.
    auto click = [this](const char* name, void (TConfigForm::*handler)()) {
        connect(Control<QAbstractButton>(name), &QAbstractButton::clicked, this,
                guarded([this, handler] { (this->*handler)(); }));
    };
    click("rb2Bytes", &TConfigForm::rb2BytesClick);
    click("rb16Bytes", &TConfigForm::rb16BytesClick);
    click("cbESAM", &TConfigForm::cbESAMClick);
    click("CbGroupAddr", &TConfigForm::CbGroupAddrClick);
    click("BitBtn1", &TConfigForm::BitBtn1Click);
    click("BitBtn2", &TConfigForm::BitBtn2Click);

    // Comes last because it selects combo box items by their text, and those items must have been
    // added by then.
    FormCreate();
}

void TConfigForm::FormCreate() {
    const TMainStationConfigRecord& c = FConfig;
    // Both password groups show the record; the mode picks the one that is read back.
    TControlValues v = Common().Show(c);
    // Values of both modes are loaded, so switching the mode in the open dialog shows the other
    // password already filled in.
    v.Merge(Password2().Show(c)).Merge(Password16().Show(c));
    // Denial and no-answer boxes: 1 and 0 are the plain cases, other values carry the two
    // flags in bit 0 and "any other bit".
    bool random = false, noAnswer = false;
    // Examples: 0x80 ticks only the no-answer box, 0x81 ticks both. A value of 2 also ticks only
    // the no-answer box, and GetConfig then stores it as 0x80.
    if (c.RanAFN02 == 1) {
        random = true;
    } else if (c.RanAFN02 != 0) {
        random = c.RanAFN02 & 0x01;
        noAnswer = true;
    }
    v.SetChecked("CbRandom", random).SetChecked("chk2", noAnswer);
    // The box for setting parameters in sequence starts unticked whatever SetParamsFlag holds, so
    // it has to be chosen anew each time the dialog is built.
    v.SetChecked("chkAFN00", c.AFN00Flag == 1).SetChecked("chkSetParams", false);
    v.SetChecked(c.Is16BytePW != 0 ? "rb16Bytes" : "rb2Bytes", true);
    // The port and key selection show what is in use, so that OK keeps them.
    v.SetIndex("cbESAMPort", ConfigKeys().ESAMPort.Range.Holds(ESAMPort) ? ESAMPort - 1 : 0);
    v.SetIndex("ComboBox1", EsamKeyState == 1 ? 1 : 0);
    // findText gives -1 for a value that is not in the list, and max turns that into the first
    // item. A group of 0x0A is looked up as "0A" and selects index 9.
    v.SetIndex("ComboBox2", std::max(0, Control<QComboBox>("ComboBox2")->findText(Q(IntToHex(EsamKeyGroup, 2)))));
    v.SetIndex("ComboBox3", std::max(0, Control<QComboBox>("ComboBox3")->findText(Q(IntToHex(EsamKeyIndex, 2)))));
    v.Set("Edit1", BytesToHex(EsamChipSerial.data(), EsamChipSerial.size())).Set("Edit2", kMasterStationTime);
    WriteControls(*this, v);
    // Setting a button's state from code does not emit clicked, so the handlers are called
    // directly to bring the groups in line with the values just written.
    c.Is16BytePW != 0 ? rb16BytesClick() : rb2BytesClick();
    cbESAMClick();
}

// Meant to follow an accepted dialog: AFN00Flag and SetParamsFlag have no binding, and reach the
// result only through FConfig, where BitBtn1Click stores them.
void TConfigForm::GetConfig(TMainStationConfigRecord& config) {
    const TControlValues v = ReadControls(*this);
    ESAMPort = v.Index("cbESAMPort") + 1;
    // Starting from the stored copy keeps the fields that have no control, such as the public
    // keys, and the password of the mode not chosen.
    TMainStationConfigRecord c = FConfig;
    c.Is16BytePW = v.Checked("rb16Bytes") ? 1 : 0;
    (c.Is16BytePW ? Password16() : Password2()).Build(v, c);
    Common().Build(v, c);
    // The value is rebuilt from the two boxes alone: both ticked give 0x81 (129), none gives 0.
    // Other bits of the earlier value are dropped.
    c.RanAFN02 = static_cast<uint8_t>((v.Checked("CbRandom") ? 0x01 : 0) | (v.Checked("chk2") ? 0x80 : 0));
    // The caller's record is assigned only after both Build calls have returned, so it does not
    // end up half filled when one of them raises.
    config = c;
}

void TConfigForm::BitBtn1Click() {
    const TControlValues v = ReadControls(*this);
    EsamKeyState = v.Index("ComboBox1");
    // The "$" prefix marks the text as hexadecimal: "33" becomes 0x33, which is 51, and not 33.
    EsamKeyGroup = static_cast<int>(StrToInt("$" + Control<QComboBox>("ComboBox2")->currentText().toStdString()));
    EsamKeyIndex = static_cast<int>(StrToInt("$" + Control<QComboBox>("ComboBox3")->currentText().toStdString()));
    FConfig.A3 = v.Checked("CbGroupAddr") ? 1 : 0;
    FConfig.AFN00Flag = v.Checked("chkAFN00") ? 1 : 0;
    FConfig.SetParamsFlag = v.Checked("chkSetParams") ? 1 : 0;
    // The text is trimmed first, so " 0 " gets this message too. The return leaves the dialog open
    // for another entry.
    if (Trim(v.Text("EdtMSA")) == "0") {
        Prompt().Message(QStringLiteral("MSA不能为0 ！"));
        return;
    }
    // The MSA travels in the seven high bits of A3: a larger value would reach the terminal
    // cut to its low seven bits (300 as 44), so it is refused here.
    int32_t msa = 0;
    // The lower bound is 1 although the key in the file may hold 0; the upper bound of 127 comes
    // from the key. The number in msa is not used further, as GetConfig reads the edit again.
    CheckIntEdit(Control<QLineEdit>("EdtMSA"), msa, 1, static_cast<int32_t>(ConfigKeys().MSA.Range.Max),
                 QStringLiteral("MSA"), false);
    // Every other number within what it travels in, before the dialog closes.
    (v.Checked("rb16Bytes") ? Password16() : Password2()).Check(*this);
    // Runs the range checks of the common fields while the dialog is still open; accept stands
    // last so that it follows every check.
    Common().Check(*this);
    accept();
}

// The form's copy is left unused and the ESAM globals are not touched, so cancelling changes no
// setting.
void TConfigForm::BitBtn2Click() { reject(); }

// The unused group is disabled but stays visible with its values, so they are still there when the
// mode is switched back.
void TConfigForm::rb2BytesClick() {
    Control<QGroupBox>("gb2Bytes")->setEnabled(true);
    Control<QGroupBox>("gb16Bytes")->setEnabled(false);
}

void TConfigForm::rb16BytesClick() {
    Control<QGroupBox>("gb16Bytes")->setEnabled(true);
    Control<QGroupBox>("gb2Bytes")->setEnabled(false);
}

// Hiding the group only affects the display: GetConfig takes the port, and BitBtn1Click the keys,
// whether or not the box is ticked.
void TConfigForm::cbESAMClick() { Control<QGroupBox>("gbESAM")->setVisible(Control<QCheckBox>("cbESAM")->isChecked()); }
