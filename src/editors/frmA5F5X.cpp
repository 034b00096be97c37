#include "editors/frmA5F5X.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "PubDef/AFN05/TAFN5_Basic_Class.h"
#include "PubDef/AFN0C/PubACFrmG4.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "console/ReplyDispatch.h"
#include "console/ToolOpeners.h"
#include "editors/EditorBase.h"
#include "platform/FormBuilder.h"
#include "platform/Guarded.h"
#include "platform/InputChecks.h"
#include "platform/TypedFields.h"
#include "platform/WaitLoop.h"

QPointer<TA5F5XForm> A5F5XForm;

namespace {
template <class T>
T* Child(QWidget& form, const char* name) {
    return form.findChild<T*>(QString::fromLatin1(name));
}
}  // namespace

TA5F5XForm::TA5F5XForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TA5F5XForm"));
    setWindowTitle(QStringLiteral("手动校表"));
    auto* layout = new QVBoxLayout(this);
    BuildControls(*this, *layout,
                  {Ctl::Label("LHint", QStringLiteral("提示：       ")),
                   Ctl::Group(QStringLiteral("误差校准"), 2, false, "GroupBox1"),
                   Ctl::Radio("RBA10", QStringLiteral("分A 1.0")), Ctl::Edit("EdtA10", {}),
                   Ctl::Radio("RBB10", QStringLiteral("分B 1.0")), Ctl::Edit("EdtB10", {}),
                   Ctl::Radio("RBC10", QStringLiteral("分C 1.0")), Ctl::Edit("EdtC10", {}),
                   Ctl::Radio("RBA05", QStringLiteral("分A 0.5L")), Ctl::Edit("EdtA05", {}, {}, 16),
                   Ctl::Radio("RBB05", QStringLiteral("分B 0.5L")), Ctl::Edit("EdtB05", {}),
                   Ctl::Radio("RBC05", QStringLiteral("分C 0.5L")), Ctl::Edit("EdtC05", {}, {}, 16),
                   Ctl::EndGroup(),
                   Ctl::Button("BtnInit", QStringLiteral("初始化")),
                   Ctl::Button("BtnCali", QStringLiteral("误差校准")),
                   Ctl::Button("BtnCaliCV", QStringLiteral("校电压电流")),
                   Ctl::Button("BtnClearAll", QStringLiteral("总清")),
                   Ctl::Button("BtnClear", QStringLiteral("清除")),
                   Ctl::Button("BtnCancel", QStringLiteral("取消"))});
    LHint = Child<QLabel>(*this, "LHint");
    const auto on = [this](const char* name, void (TA5F5XForm::*click)()) {
        connect(Child<QPushButton>(*this, name), &QPushButton::clicked, this, guarded([this, click] { (this->*click)(); }));
    };
    on("BtnInit", &TA5F5XForm::BtnInitClick);
    on("BtnCali", &TA5F5XForm::BtnCaliClick);
    on("BtnCaliCV", &TA5F5XForm::BtnCaliCVClick);
    on("BtnClearAll", &TA5F5XForm::BtnClearAllClick);
    on("BtnClear", &TA5F5XForm::BtnClearClick);
    connect(Child<QPushButton>(*this, "BtnCancel"), &QPushButton::clicked, this, &QDialog::reject);
    if (EditorHost().Replies) SubscribeAnswers();
}

void TA5F5XForm::Hint(const char* text) { LHint->setText(QString::fromUtf8(text)); }

void TA5F5XForm::SubscribeAnswers() {
    TReplySubscriptions& replies = *EditorHost().Replies;
    SubscribeAfn00WhileOpen(replies, *this, [this](const TReplyEvent& e) {
        if (isVisible()) Hint(Afn00AnswerText(e.Fn));
    });
    // The voltages' digits as they came, then the six bytes from the first current on as three
    // pairs, high byte first; only from an answer that holds all of them.
    SubscribeWhileOpen(
        replies, *this, 0x0C, 25, Typed<TAFNC_F25_Class>([this](const TAFNC_F25_Class& u, const TReplyEvent& e) {
            constexpr size_t kPairs = 3;
            if (e.DataLen < u.Rec.Offset("Current") + 2 * kPairs || !isVisible()) return;
            const auto hex = [](uint8_t b) { return Format("%.2x", b); };
            std::string texts[std::size(kA5F5XChoices)];
            for (size_t i = 0; i < 3; ++i) {
                const uint8_t* v = u.Rec.Ptr("Voltage", i);  // A.7: tenths and units, then tens and hundreds
                const std::string low = hex(v[0]);
                texts[i] = hex(v[1]) + low.substr(0, 1) + "." + low.substr(1, 1);
            }
            const uint8_t* pairs = u.Rec.Ptr("Current");
            for (size_t i = 0; i < kPairs; ++i) texts[3 + i] = hex(pairs[2 * i + 1]) + "." + hex(pairs[2 * i]);
            for (size_t i = 0; i < std::size(kA5F5XChoices); ++i)
                Child<QLineEdit>(*this, kA5F5XChoices[i].Edit)->setText(QString::fromStdString(texts[i]));
        }),
        TReplyStage::Received);
}

void TA5F5XForm::BtnInitClick() {
    Hint("提示：发送初始化命令...");
    if (EditorHost().QueryFn) EditorHost().QueryFn(0x05, 201, 0);
}

void TA5F5XForm::BtnCaliClick() {
    Hint("提示：发送校准误差命令...");
    for (const TA5F5XChoice& c : kA5F5XChoices) {
        auto* radio = Child<QRadioButton>(*this, c.Radio);
        if (!radio->isChecked()) continue;
        QLineEdit* edit = Child<QLineEdit>(*this, c.Edit);
        // Past the edit's length the value is refused naming the choice, before it is read.
        EditText(*edit);
        CheckFloatEdit(edit, false, true);
        // A.25 as typed, rounded to three decimals, or refused naming the choice.
        const double error = NamedField(radio->text().toStdString(), [&] {
            return TypedValue(TRecord<Afn5ErrorLayout>::Range("Error"), edit->text().toStdString());
        });
        auto unit = TAFN5_F5X_Class::Create<TAFN5_F5X_Class>();
        unit->SetError(error);
        TSendFrameStream stream;
        unit->WriteToStream(stream);
        if (EditorHost().SendFrame) EditorHost().SendFrame(stream, 0x05, c.Fn, 0);
        return;
    }
}

void TA5F5XForm::BtnCaliCVClick() {
    // The command may wait for its first frame's call: while another wait runs it is refused
    // before anything shows or goes.
    RefuseWhileWaiting();
    // Both requests go to the terminal selected now, whatever frames that come while the first
    // call runs select.
    TSendTarget target = EditorHost().TakeTarget ? EditorHost().TakeTarget() : TSendTarget{};
    Hint("提示：发送校准电压电流命令...");
    LHint->repaint();
    BtnClearClick();
    if (!EditorHost().SendRequestFor) return;
    // A command over time: it stops at its first frame that did not go, or whose call failed,
    // told once; closing the window stops it.
    IEditorHost& host = EditorHostInterface();
    if (ICommandSends* engine = host.Commands())
        watch_.Arm(*engine, {target}, "手动校表", [](const TSendOutcome&) { return true; });
    const TSendOutcome f202 = watch_.Send([&] { host.SendRequestFor(0x05, 202, 0, target); });
    if (!f202.Left()) return;
    // The pause starts once F202 has gone: a web-service call is only queued by its send, and
    // goes out from the message loop, so it is waited for to its end (which ends the command
    // when it failed).
    if (f202.Call != 0)
        WaitUntil(
            [this, call = f202.Call] {
                const std::vector<uint64_t> calls = watch_.Calls();
                return !watch_.Running() || std::find(calls.begin(), calls.end(), call) == calls.end();
            },
            -1, "手动校表");
    if (!watch_.Running()) return;
    // Without running the message loop: an answer that comes meanwhile is handled only after
    // the F25 request has gone out.
    BlockingSleep(kCaliPauseMs);
    watch_.Send([&] { host.SendRequestFor(0x0C, 25, 1, target); });
}

void TA5F5XForm::BtnClearAllClick() {
    Hint("提示：发送总清命令...");
    if (EditorHost().QueryFn) EditorHost().QueryFn(0x01, 10, 0);
}

void TA5F5XForm::BtnClearClick() {
    for (const TA5F5XChoice& c : kA5F5XChoices) Child<QLineEdit>(*this, c.Edit)->clear();
}

namespace {
[[maybe_unused]] const bool registered = RegisterToolForm<TA5F5XForm>("N6", &A5F5XForm);
}  // namespace
