// The switch editors and F69 of A4UplinkForms.h; the network editors are in A4UplinkNetwork.cpp.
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
#include "platform/TypedFields.h"

// Lets the operator set one parameter of 0 or 1 per form, shown as an edit mirrored by two radio
// buttons, and registers an editor for each form. TSwitchForm does the work from a TSwitchSpec;
// the classes derived from it supply only names, captions, the start value and how other values
// are shown. The edit holds the value and the buttons follow it. On sending, RegisterSwitchEditor
// puts Value() into one field of a new unit; on an answer it hands that field to ShowValue. F69 is
// a number rather than a switch and is described by a table of controls and bindings instead.
QPointer<TA4F64GSetForm> A4F64GSetForm;
QPointer<TA4F70SetForm> A4F70SetForm;
QPointer<TA4F71SetForm> A4F71SetForm;
QPointer<TA4F77SetForm> A4F77SetForm;
QPointer<TA4F78SetForm> A4F78SetForm;
QPointer<TA4F79SetForm> A4F79SetForm;

// ---- the switch editors --------------------------------------------------------------------

TSwitchForm::TSwitchForm(QWidget* owner, const char* className, const QString& caption, uint16_t fn,
                         const TSwitchSpec& spec)
    : TEditorForm(owner, className, caption, fn), spec_(spec) {
    // Build has to come first, since the lookups below find the edit and the buttons by the names
    // given here. Initial sets the text and the tick together: F64 starts with 1, so the edit
    // shows "1" and UDPRadio is ticked.
    Build({Ctl::Edit(spec.Edit, spec.EditCaption, QString::number(spec.Initial)),
           Ctl::Radio(spec.Radio0, spec.Caption0, spec.Initial == 0),
           Ctl::Radio(spec.Radio1, spec.Caption1, spec.Initial == 1)});
    // OK checks what the edit shows, naming it; nothing is checked while the operator types.
    Checks = {CustomCheck([](TEditorForm& f) { static_cast<TSwitchForm&>(f).Value(); })};
    // The signal is clicked, which Qt does not emit for setChecked, so a tick made by EditChanged
    // or ShowValue never writes back into the edit.
    for (int value : {0, 1}) {
        auto* radio = findChild<QRadioButton*>(QString::fromUtf8(value ? spec.Radio1 : spec.Radio0));
        connect(radio, &QRadioButton::clicked, this, [this, value] { EditNamed(spec_.Edit)->setText(QString::number(value)); });
    }
    // textChanged also fires for setText, so a click on a button comes through EditChanged too;
    // there it ticks the button that is already ticked, which changes nothing.
    connect(EditNamed(spec.Edit), &QLineEdit::textChanged, this, guarded([this] { EditChanged(); }));
}

void TSwitchForm::EditChanged() {
    // ShowValue sets this flag around its own setText and settles the buttons itself afterwards.
    if (filling_) return;
    const QString text = EditNamed(spec_.Edit)->text();
    // The text is compared exactly, so "01" or an emptied edit leaves the last tick standing.
    if (text == "0" || text == "1")
        findChild<QRadioButton*>(QString::fromUtf8(text == "1" ? spec_.Radio1 : spec_.Radio0))->setChecked(true);
}

// Reads the edit alone, never the buttons, which may still show an older choice while the edit
// holds other text. It runs for the OK check and again when the unit is built. The range 0 to 1 is
// applied before the cast, so the cast cuts nothing off.
uint8_t TSwitchForm::Value() {
    QLineEdit* edit = EditNamed(spec_.Edit);
    return static_cast<uint8_t>(FocusRefused(*edit, [edit] { return EditWhole(*edit, TFieldRange::Whole(0, 1)); }));
}

// An answered 2 is shown as "2" in the edit; F64 and F77 then clear both buttons, while the other
// forms keep the tick they had.
void TSwitchForm::ShowValue(uint64_t value) {
    filling_ = true;
    EditNamed(spec_.Edit)->setText(QString::number(value));
    filling_ = false;
    auto* radio0 = findChild<QRadioButton*>(QString::fromUtf8(spec_.Radio0));
    auto* radio1 = findChild<QRadioButton*>(QString::fromUtf8(spec_.Radio1));
    if (value <= 1) {
        (value ? radio1 : radio0)->setChecked(true);
    } else if (spec_.ClearForOther) {
        // Qt does not let the ticked button of an auto-exclusive group be unticked, so exclusivity
        // is lifted for the change and restored at once.
        for (QRadioButton* r : {radio0, radio1}) {
            r->setAutoExclusive(false);
            r->setChecked(false);
            r->setAutoExclusive(true);
        }
    }
}

namespace {
// Captions shared by F71, F77, F78 and F79, where kNoNeed labels the value 0 and kNeed the value
// 1.
const QString kNeed = QStringLiteral("需要");
const QString kNoNeed = QStringLiteral("不需要");
}  // namespace

TA4F64GSetForm::TA4F64GSetForm(QWidget* owner)
    : TSwitchForm(owner, "TA4F64GSetForm", QStringLiteral("TCP/UDP通讯方式"), 64,
                  {"TUEdit", QStringLiteral("TCP/UDP"), "TCPRadio", "TCP", "UDPRadio", "UDP", 1, true}) {}

// The one switch form that starts with 0, so PDU is ticked when it opens.
TA4F70SetForm::TA4F70SetForm(QWidget* owner)
    : TSwitchForm(owner, "TA4F70SetForm", QStringLiteral("SMS模式"), 70,
                  {"SMSModalEdit", QStringLiteral("SMS模式"), "RadioPDU", QStringLiteral("PDU方式"), "RadioText",
                   QStringLiteral("TEXT方式"), 0, false}) {}

TA4F71SetForm::TA4F71SetForm(QWidget* owner)
    : TSwitchForm(owner, "TA4F71SetForm", QStringLiteral("是否需要短信主动上送"), 71,
                  {"NeedSendMessageEdit", QStringLiteral("是否需要短信主动上送"), "RadioUnNeed", kNoNeed, "RadioNeed",
                   kNeed, 1, false}) {}

TA4F77SetForm::TA4F77SetForm(QWidget* owner)
    : TSwitchForm(owner, "TA4F77SetForm", QStringLiteral("是否需要Dorvan密码校验"), 77,
                  {"NeedQZCheckEdit", QStringLiteral("是否需要Dorvan密码校验"), "RadioUnNeed", kNoNeed, "RadioNeed",
                   kNeed, 1, true}) {}

TA4F78SetForm::TA4F78SetForm(QWidget* owner)
    : TSwitchForm(owner, "TA4F78SetForm", QStringLiteral("是否需要Flash文件"), 78,
                  {"NeedFlashEdit", QStringLiteral("是否需要Flash文件"), "RadioUnNeed", kNoNeed, "RadioNeed", kNeed, 1,
                   false}) {}

TA4F79SetForm::TA4F79SetForm(QWidget* owner)
    : TSwitchForm(owner, "TA4F79SetForm", QStringLiteral("调试模式/非调试模式设置"), 79,
                  {"NeedSetEdit", QStringLiteral("调试模式/非调试模式设置"), "RadioUnNeed", kNoNeed, "RadioNeed", kNeed,
                   1, false}) {}

// ---- the entries ---------------------------------------------------------------------------

namespace {

// A switch editor of one byte: the byte is the edit's number; the answer shows it.
template <class TForm, class TUnit>
bool RegisterSwitchEditor(const char* item, uint16_t fn, QPointer<TForm>* var, TFieldNameOf_t<TUnit> field) {
    return RegisterEditor<TForm, TUnit>({
        .MenuItems = {item},
        .Fn = fn,
        .Form = var,
        .Build =
            [field](TForm& f, TSendFrameStream& s) {
                // Each build fills a new unit, so nothing is carried over from an earlier send.
                // The same field name serves Build and Fill, which keeps both directions on one
                // field.
                auto unit = NewUnit<TUnit>();
                unit->Rec.SetUint(field, f.Value());
                WriteUnit(*unit, s);
            },
        .Fill = [field](TForm& f, const TUnit& u) { f.ShowValue(u.Rec.Uint(field)); },
    });
}

[[maybe_unused]] const bool registered64 =
    RegisterSwitchEditor<TA4F64GSetForm, TAFN4_F64GItem_Class>("AFN4FN064G", 64, &A4F64GSetForm, "Mode");

// The control and its binding meet only through the name "RetialNumberEdit", so a change of
// spelling has to be made in both places.
[[maybe_unused]] const bool registered69 = RegisterFlatEditor<TAFN4_F69Item_Class>({
    .Form = "TTA4F69SetForm",
    .Caption = QStringLiteral("永久在线模式下周期内重拨次数"),
    .Controls = {Ctl::Edit("RetialNumberEdit", QStringLiteral("永久在线模式下周期内重拨次数"), "0").WithHint(QStringLiteral("次"))},
    .Fields = TFormBindings<TAFN4_F69Item_Class>().Int("RetialNumberEdit", "Redials", 0, 255),
});
[[maybe_unused]] const bool registered70 =
    RegisterSwitchEditor<TA4F70SetForm, TAFN4_F70Item_Class>("AFN4FN070", 70, &A4F70SetForm, "Mode");
[[maybe_unused]] const bool registered71 = RegisterSwitchEditor<TA4F71SetForm, TAFN4_F71Item_Class>(
    "AFN4FN071", 71, &A4F71SetForm, "Report");
[[maybe_unused]] const bool registered77 =
    RegisterSwitchEditor<TA4F77SetForm, TAFN4_F77_Class>("AFN4FN077", 77, &A4F77SetForm, "Switch");
[[maybe_unused]] const bool registered78 =
    RegisterSwitchEditor<TA4F78SetForm, TAFN4_F78_Class>("AFN4FN078", 78, &A4F78SetForm, "Switch");
[[maybe_unused]] const bool registered79 =
    RegisterSwitchEditor<TA4F79SetForm, TAFN4_F79_Class>("AFN4FN079", 79, &A4F79SetForm, "Switch");

}  // namespace
