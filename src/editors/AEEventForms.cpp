/*
 * Lays out the dialogs that request event records by two one-byte values, and registers a menu
 * entry for each kind of request. TAEFormBase builds the shared controls and range checks; the
 * derived classes supply title and Fn, and three of them also subscribe to the answer that carries
 * the current event counter. On OK the checks run first, then BuildEventRequest writes the two
 * fields as the data unit. One form class may serve several entries, in which case a preset
 * changes its Fn or its labels before it is shown.
 */
#include "editors/AEEventForms.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "PubDef/AFN0C/PubACFrmG1.h"
#include "PubDef/Common/SysUtils.h"
#include "console/ReplyDispatch.h"
#include "editors/EditorEntry.h"
#include "platform/Guarded.h"

QPointer<TAEEntryForm> AEEntryForm;
QPointer<TAEyibanForm> AEyibanForm;
QPointer<TAEInnerForm> AEInnerForm;
QPointer<TAE130Form> AE130Form;
QPointer<TAE131Form> AE131Form;
QPointer<TAE132Form> AE132Form;
QPointer<TAE133Form> AE133Form;
QPointer<TAE134Form> AE134Form;
QPointer<TAE135Form> AE135Form;
QPointer<TAE136Form> AE136Form;

namespace {

TButtonNames EventButtons() {
    TButtonNames b;
    // The empty name suppresses the query button: the TEditorForm constructor creates none for it
    // and leaves QueryButton null.
    b.Commit = "OKButton";
    b.Close = "CancelButton";
    b.Query = "";
    return b;
}

// Used both to build the labels and to find them again by their text, so the two places cannot
// drift apart.
const QString kStartLabel = QStringLiteral("请求事件记录起始指针");
const QString kEndLabel = QStringLiteral("请求事件记录结束指针");

}  // namespace

TAEFormBase::TAEFormBase(QWidget* owner, const char* className, const QString& caption, uint16_t fn, uint16_t ecFn)
    : TEditorForm(owner, className, caption, fn, EventButtons()), ecFn_(ecFn) {
    using namespace Ctl;
    // ECEdit is read-only because ShowEventCounter fills it from an answer.
    Build({Group(QStringLiteral("EC"), 1, false, "GroupBox1"), Edit("StartEdit", kStartLabel, QStringLiteral("0")),
           Edit("EndEdit", kEndLabel, QStringLiteral("0")), Edit("ECEdit", QStringLiteral("EC")).AsReadOnly(),
           Button("Button1", QStringLiteral("获取EC值")), EndGroup()});
    // The labels by name, for the openers that relabel them.
    for (QLabel* l : findChildren<QLabel*>()) {
        // The labels are recognised by text, so this has to happen before ByEventCode, which looks
        // them up by these names and changes the texts.
        if (l->text() == kStartLabel) l->setObjectName(QStringLiteral("Label1"));
        if (l->text() == kEndLabel) l->setObjectName(QStringLiteral("Label2"));
        if (l->text() == QStringLiteral("EC")) l->setObjectName(QStringLiteral("Label3"));
    }
    connect(findChild<QPushButton*>(QStringLiteral("Button1")), &QPushButton::clicked, this,
            guarded([this] { ECButtonClick(); }));
    // The range matches the single byte each value is sent in. Without the check, 256 would be cut
    // to 0 by the cast in BuildEventRequest.
    Checks = {IntCheck("StartEdit", 0, 255), IntCheck("EndEdit", 0, 255)};
}

void TAEFormBase::ECButtonClick() {
    // Just sends the question; the counter comes back through the subscription made in the derived
    // constructor. Forms built with ecFn 0 stop at the first test.
    if (ecFn_ && EditorHost().QueryFn) EditorHost().QueryFn(0x0C, ecFn_, 0);
}

void TAEFormBase::ShowEventCounter(uint8_t ec) {
    // The end pointer follows the counter, while StartEdit keeps what the user entered. A counter
    // of 17 puts "17" into both fields.
    SetValues(TControlValues().Set("ECEdit", IntToStr(ec)).Set("EndEdit", IntToStr(ec)));
}

// Changes the meaning of the two fields but not their names or ranges, so the same checks and the
// same two-byte build still serve: the first byte is now the event code, the second the number of
// events.
void TAEFormBase::ByEventCode() {
    const QString caption = QStringLiteral("按事件代码ERC请求事件");
    setWindowTitle(caption);
    findChild<QGroupBox*>(QStringLiteral("GroupBox1"))->setTitle(caption);
    for (const char* name : {"Label3", "ECEdit", "Button1"}) findChild<QWidget*>(QString::fromLatin1(name))->hide();
    findChild<QLabel*>(QStringLiteral("Label1"))->setText(QStringLiteral("请求事件代码ERC"));
    findChild<QLabel*>(QStringLiteral("Label2"))->setText(QStringLiteral("请求最近发生的事件数量"));
}

// Starts with Fn 1; the presets for 241 and 242 change it later. Of the F7 answer this form takes
// EC1.
TAEEntryForm::TAEEntryForm(QWidget* owner)
    : TAEFormBase(owner, "TAEEntryForm", QStringLiteral("请求重要事件"), 1, 7) {
    if (TReplySubscriptions* replies = EditorHost().Replies)
        SubscribeWhileOpen(*replies, *this, 0x0C, 7,
                           Typed<TAFNC_F7_Class>([this](const TAFNC_F7_Class& u, const TReplyEvent&) {
                               ShowEventCounter(static_cast<uint8_t>(u.Rec.Uint("EC1")));
                           }));
}

// A Fn other than these three leaves the title as it is.
void TAEEntryForm::UpdateCaption() {
    if (Fn == 1) setWindowTitle(QStringLiteral("请求重要事件"));
    if (Fn == 241) setWindowTitle(QStringLiteral("请求失压事件"));
    if (Fn == 242) setWindowTitle(QStringLiteral("请求电子门锁报警事件"));
}

// Fn is public and may change after construction, so the title is brought into line again each
// time the form is shown.
void TAEEntryForm::showEvent(QShowEvent* event) {
    UpdateCaption();
    TAEFormBase::showEvent(event);
}

// Listens to the same F7 answer as TAEEntryForm but takes EC2, so one answer can update both forms
// if both exist.
TAEyibanForm::TAEyibanForm(QWidget* owner)
    : TAEFormBase(owner, "TAEyibanForm", QStringLiteral("请求一般事件"), 2, 7) {
    if (TReplySubscriptions* replies = EditorHost().Replies)
        SubscribeWhileOpen(*replies, *this, 0x0C, 7,
                           Typed<TAFNC_F7_Class>([this](const TAFNC_F7_Class& u, const TReplyEvent&) {
                               ShowEventCounter(static_cast<uint8_t>(u.Rec.Uint("EC2")));
                           }));
}

// Its counter comes from F407 instead of F7, as EC3.
TAEInnerForm::TAEInnerForm(QWidget* owner)
    : TAEFormBase(owner, "TAEInnerForm", QStringLiteral("请求内部事件"), 3, 407) {
    if (TReplySubscriptions* replies = EditorHost().Replies)
        SubscribeWhileOpen(*replies, *this, 0x0C, 407,
                           Typed<TAFNC_F407_Class>([this](const TAFNC_F407_Class& u, const TReplyEvent&) {
                               ShowEventCounter(static_cast<uint8_t>(u.Rec.Uint("EC3")));
                           }));
}

// These seven forms pass 0 as ecFn and subscribe to nothing, so their counter button has no
// effect.
TAE130Form::TAE130Form(QWidget* owner) : TAEFormBase(owner, "TAE130Form", QStringLiteral("请求网络上下线事件"), 130, 0) {}
TAE131Form::TAE131Form(QWidget* owner) : TAEFormBase(owner, "TAE131Form", QStringLiteral("请求网络故障事件"), 131, 0) {}
TAE132Form::TAE132Form(QWidget* owner) : TAEFormBase(owner, "TAE132Form", QStringLiteral("请求时钟异常事件"), 132, 0) {}
TAE133Form::TAE133Form(QWidget* owner) : TAEFormBase(owner, "TAE133Form", QStringLiteral("请求终端复位事件"), 133, 0) {}
TAE134Form::TAE134Form(QWidget* owner) : TAEFormBase(owner, "TAE134Form", QStringLiteral("请求内部事件"), 134, 0) {}
TAE135Form::TAE135Form(QWidget* owner)
    : TAEFormBase(owner, "TAE135Form", QStringLiteral("请求终端异常记录事件"), 135, 0) {}
TAE136Form::TAE136Form(QWidget* owner) : TAEFormBase(owner, "TAE136Form", QStringLiteral("终端参数变更记录"), 136, 0) {}

void CreateStartupEventForms(QWidget* window) {
    // The QPointer turns null when its form is destroyed, so this test never sees a dangling form.
    // OpenEditor later replaces the instance when the menu entry is used.
    if (!AEInnerForm) AEInnerForm = new TAEInnerForm(window);
}

// ---- the entries -------------------------------------------------------------------------------

namespace {

// The two pointers (or the event code and the count) as the data unit.
template <class TForm>
void BuildEventRequest(TForm& form, TSendFrameStream& stream) {
    // Start first, end second: 3 and 10 are sent as 03H 0AH. The casts lose nothing, as the form's
    // checks have limited both values to 0 to 255.
    const TControlValues v = form.Values();
    stream.WriteByte(static_cast<uint8_t>(v.Int("StartEdit")));
    stream.WriteByte(static_cast<uint8_t>(v.Int("EndEdit")));
}

template <class TForm>
bool RegisterEventRequest(const char* item, uint16_t fn, QPointer<TForm>* var,
                          std::function<void(TForm&)> preset = {}) {
    // An empty preset means that the form is shown as its constructor left it.
    return RegisterEditor<TForm, TNoUnit>({
        .MenuItems = {item},
        .Afn = 0x0E,
        .Fn = fn,
        .Form = var,
        .Build = BuildEventRequest<TForm>,
        .Preset = std::move(preset),
    });
}

void EntryFn(TAEEntryForm& form, uint16_t fn) {
    // Fn must be set first, because UpdateCaption chooses the title by it.
    form.Fn = fn;
    form.UpdateCaption();
}

// The array exists for the registrations its initialisers make. Fn 3 appears twice: once on
// TAEyibanForm relabelled for event codes, once on TAEInnerForm with plain pointers.
[[maybe_unused]] const bool registered[] = {
    RegisterEventRequest<TAEEntryForm>("AFNEFN001", 1, &AEEntryForm),
    RegisterEventRequest<TAEyibanForm>("AFNEFN002", 2, &AEyibanForm),
    RegisterEventRequest<TAEyibanForm>("AFNEFN003", 3, &AEyibanForm, [](TAEyibanForm& f) { f.ByEventCode(); }),
    RegisterEventRequest<TAEEntryForm>("AFNEFN241", 241, &AEEntryForm, [](TAEEntryForm& f) { EntryFn(f, 241); }),
    RegisterEventRequest<TAEEntryForm>("AFNEFN242", 242, &AEEntryForm, [](TAEEntryForm& f) { EntryFn(f, 242); }),
    RegisterEventRequest<TAEInnerForm>("AFNEFN003N", 3, &AEInnerForm),
    RegisterEventRequest<TAE130Form>("AFNEFN130", 130, &AE130Form),
    RegisterEventRequest<TAE131Form>("AFNEFN131", 131, &AE131Form),
    RegisterEventRequest<TAE132Form>("AFNEFN132", 132, &AE132Form),
    RegisterEventRequest<TAE133Form>("AFNEFN133", 133, &AE133Form),
    RegisterEventRequest<TAE134Form>("AFNEFN134", 134, &AE134Form),
    RegisterEventRequest<TAE135Form>("AFNEFN135", 135, &AE135Form),
    RegisterEventRequest<TAE136Form>("AFNEFN136", 136, &AE136Form),
};

}  // namespace
