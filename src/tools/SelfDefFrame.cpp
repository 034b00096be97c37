#include "tools/SelfDefFrame.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <utility>

#include "PubDef/Common/SysUtils.h"
#include "PubDef/Share/PubShare.h"
#include "console/RawFrame.h"
#include "console/SendEngine.h"
#include "console/ToolOpeners.h"
#include "console/UnitMain.h"
#include "platform/FormBuilder.h"
#include "platform/Guarded.h"
#include "platform/TypedFields.h"
#include "platform/UiPrompt.h"
#include "platform/WaitLoop.h"

namespace {
uint64_t g_windows = 0;

// What a window whose period send stopped on its own while it was closed showed: kept by its
// owner once the window is freed, for the next opening.
struct TUnseenRun {
    uint64_t Window = 0;
    TControlValues Controls;
    int32_t SendLimit = 0;
    int32_t SentCount = 0;
    int32_t SendNumber = 0;
};
class TUnseenRuns : public QObject {
public:
    using QObject::QObject;
    std::vector<TUnseenRun> Runs;
};
TUnseenRuns& UnseenRuns(QWidget& owner) {
    for (QObject* child : owner.children())
        if (auto* runs = dynamic_cast<TUnseenRuns*>(child)) return *runs;
    return *new TUnseenRuns(&owner);
}
}  // namespace

TSelfDefForm::TSelfDefForm(QWidget* owner) : QDialog(owner), serial_(++g_windows) {
    setObjectName(QStringLiteral("TSelfDefForm"));
    setWindowTitle(QStringLiteral("自定义报文"));
    auto* layout = new QVBoxLayout(this);
    BuildControls(*this, *layout, {Ctl::Label("DataL", QStringLiteral("数据域"))});
    Frame = new QPlainTextEdit(this);
    Frame->setObjectName(QStringLiteral("Frame"));
    layout->addWidget(Frame, 1);
    BuildControls(*this, *layout,
                  {Ctl::Radio("Radio1", QStringLiteral("完全自定义报文"), true),
                   Ctl::Radio("Radio2", QStringLiteral("部分自定义报文（输入从控制码到CS前的数据）")),
                   Ctl::Radio("Radio3", QStringLiteral("不校验合法性")),
                   Ctl::Group(QStringLiteral(""), 2),
                   Ctl::Edit("edttime", QStringLiteral("周期发送"), QStringLiteral("0")),
                   Ctl::Combo("cbbUnit", QString(),
                              {QStringLiteral("毫秒(0代表不周期发送)"), QStringLiteral("秒(0代表不周期发送)")}),
                   Ctl::Edit("edtSendCount", QStringLiteral("发送次数"), QStringLiteral("0")),
                   Ctl::Label("", QStringLiteral("次(0代表一直发送)")),
                   Ctl::Edit("edt1", QStringLiteral("已发送")),
                   Ctl::EndGroup(),
                   Ctl::Button("Button1", QStringLiteral("确定")),
                   Ctl::Button("btnStop", QStringLiteral("停止发送")),
                   Ctl::Button("btnCancel", QStringLiteral("取消")),
                   Ctl::Label("lblState", {})});
    DataL = findChild<QLabel*>(QStringLiteral("DataL"));
    DataL->setBuddy(Frame);  // a refusal of the text names it by the label
    Radio1 = findChild<QRadioButton*>(QStringLiteral("Radio1"));
    Radio2 = findChild<QRadioButton*>(QStringLiteral("Radio2"));
    Radio3 = findChild<QRadioButton*>(QStringLiteral("Radio3"));
    edttime = findChild<QLineEdit*>(QStringLiteral("edttime"));
    cbbUnit = findChild<QComboBox*>(QStringLiteral("cbbUnit"));
    edtSendCount = findChild<QLineEdit*>(QStringLiteral("edtSendCount"));
    edt1 = findChild<QLineEdit*>(QStringLiteral("edt1"));
    Button1 = findChild<QPushButton*>(QStringLiteral("Button1"));
    btnStop = findChild<QPushButton*>(QStringLiteral("btnStop"));
    btnCancel = findChild<QPushButton*>(QStringLiteral("btnCancel"));
    lblState = findChild<QLabel*>(QStringLiteral("lblState"));
    lblState->setWordWrap(true);
    tmr1 = new QTimer(this);
    tmr1->setObjectName(QStringLiteral("tmr1"));

    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(Radio1, &QRadioButton::clicked, this, guarded([this] { Radio1Click(); }));
    connect(Radio3, &QRadioButton::clicked, this, guarded([this] { Radio1Click(); }));
    connect(Radio2, &QRadioButton::clicked, this, guarded([this] { Radio2Click(); }));
    connect(tmr1, &QTimer::timeout, this, guarded([this] { tmr1Timer(); }));
    connect(btnStop, &QPushButton::clicked, this, guarded([this] { btnStopClick(); }));
    connect(btnCancel, &QPushButton::clicked, this, guarded([this] { btnCancelClick(); }));
    FormCreate();
}

void TSelfDefForm::FormCreate() {
    FSendLimit = FSentCount = FSendNumber = 0;
    btnStop->hide();
    tmr1->stop();
}

void TSelfDefForm::SendStep() {
    TMainForm* window = MainForm.data();
    if (!window) return;
    {
        inCall_ = true;
        struct TEnd {
            bool& f;
            ~TEnd() { f = false; }
        } end{inCall_};
        SendOnce(*window);
    }
    // Closed meanwhile, or stopped closed by this send.
    FreeIfEnded();
}

void TSelfDefForm::SendOnce(TMainForm& window) {
    TRawFrameInput input;
    input.Frame = FrameLines();
    input.Radio1 = Radio1->isChecked();
    input.Radio2 = Radio2->isChecked();
    input.Radio3 = Radio3->isChecked();
    input.SendNumber = FSendNumber;
    input.SetEdt1 = [this](const std::string& text) { edt1->setText(QString::fromStdString(text)); };
    input.Targets = &targets_;
    TSendEngine& engine = window.SendEngine();
    if (!tmr1->isActive()) {
        // A single send: what did not go the pane says, and its call is the operator's.
        try {
            SendRawFrame(engine, input);
        } catch (const std::exception&) {
        }
        return;
    }
    // A frame of the period send that did not go, or whose call fails later, stops it: the
    // watch says why, once, about the terminal whose frame it was.
    watch_.Send([&] { SendRawFrame(engine, input); });
}

void TSelfDefForm::StopSending() {
    tmr1->stop();
    btnStop->hide();
    FreeIfEnded();
}

bool TSelfDefForm::RunGoesOn() const { return inCall_ || tmr1->isActive(); }

void TSelfDefForm::FreeIfEnded() {
    if (!ToolRunEnded(*this) || !std::exchange(stoppedUnseen_, false) || !parentWidget()) return;
    TUnseenRun run{.Window = serial_,
                   .Controls = ReadControls(*this),
                   .SendLimit = FSendLimit,
                   .SentCount = FSentCount,
                   .SendNumber = FSendNumber};
    run.Controls.Set("DataL", DataL->text().toStdString()).Set("lblState", lblState->text().toStdString());
    UnseenRuns(*parentWidget()).Runs.push_back(std::move(run));
}

void TSelfDefForm::TakeTargets() {
    TMainForm* window = MainForm.data();
    if (!window) return;
    targets_ = window->SendEngine().TakeTargets();
    // Every way the period send stops on its own (a terminal gone, a send or a call that
    // failed) ends here and is told once by the watch.
    watch_.Arm(window->SendEngine(), targets_, "自定义报文", [this](const TSendOutcome& why) {
        // A period send that has ended ends again only by a call of its own that failed.
        if (!tmr1->isActive() && why.Call == 0) return false;
        lblState->setText(QStringLiteral("已停止：") + QString::fromStdString(why.Why));
        // Closed: the menu shows this run again rather than a new window.
        if (!isVisible()) stoppedUnseen_ = true;
        StopSending();
        return true;
    });
}

bool TSelfDefForm::TickBlocked() const {
    if (inCall_) return true;
    TMainForm* window = MainForm.data();
    return window && window->SendEngine().WebCallBusy();
}

std::vector<std::string> TSelfDefForm::FrameLines() const {
    std::vector<std::string> lines;
    for (const QString& line : Frame->toPlainText().split('\n')) lines.push_back(line.toStdString());
    return lines;
}

void TSelfDefForm::Button1Click() {
    if (Frame->toPlainText().trimmed().isEmpty()) {
        Prompt().Message(QStringLiteral("输入不能为空!"));
        return;
    }
    // The typed text is judged as the operator starts, before anything goes or a period starts:
    // every digit goes out, or the text is refused naming it by its label, the window as it was.
    NamedField(FieldLabel(DataL->text().toStdString()), [this] { return TypedHex(RawFrameText(FrameLines())); });
    // Errors stop the sending without a message of the window's own; the console has put
    // its line into the downlink pane.
    try {
        FSentCount = 0;
        const int period = StrToInt(Trim(edttime->text().toStdString()));
        FSendLimit = StrToInt(Trim(edtSendCount->text().toStdString()));
        ++FSendNumber;
        if (period >= 0) {
            lblState->clear();
            TakeTargets();
        }
        if (period == 0) {
            ++FSentCount;
            SendStep();
        } else if (period > 0) {
            tmr1->setInterval(cbbUnit->currentIndex() == 1 ? period * 1000 : period);
            tmr1->start();
            btnStop->show();
            ++FSentCount;
            SendStep();
        }
    } catch (const std::exception&) {
        StopSending();
    }
}

void TSelfDefForm::tmr1Timer() {
    // A tick while a web-service call is under way or queued (its own, or the operator's) is
    // skipped: not counted and not shown, and the cycle goes on.
    if (TickBlocked() || watch_.Gone()) return;
    const TToldAbout about({.Tool = windowTitle()});
    ++FSendNumber;
    if (FSendLimit != 0 && FSentCount >= FSendLimit) {
        StopSending();
        return;
    }
    ++FSentCount;
    SendStep();
}

void TSelfDefForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    stoppedUnseen_ = false;
}

TSelfDefForm* TSelfDefForm::OpenAgain(QWidget& owner) {
    TSelfDefForm* running = nullptr;
    for (TSelfDefForm* form : owner.findChildren<TSelfDefForm*>(Qt::FindDirectChildrenOnly))
        if (!form->isVisible() && form->tmr1->isActive() && (!running || form->serial_ > running->serial_))
            running = form;
    std::vector<TUnseenRun>& runs = UnseenRuns(owner).Runs;
    const auto last = std::max_element(runs.begin(), runs.end(),
                                       [](const TUnseenRun& a, const TUnseenRun& b) { return a.Window < b.Window; });
    if (last == runs.end() || (running && running->serial_ > last->Window)) return running;
    auto* form = new TSelfDefForm(&owner);
    form->serial_ = last->Window;
    WriteControls(*form, last->Controls);
    form->FSendLimit = last->SendLimit;
    form->FSentCount = last->SentCount;
    form->FSendNumber = last->SendNumber;
    runs.erase(last);
    return form;
}

void TSelfDefForm::Radio1Click() {
    if (Radio1->isChecked()) DataL->setText(QStringLiteral("完全自定义报文"));
}

void TSelfDefForm::Radio2Click() { DataL->setText(QStringLiteral("部分自定义报文")); }

void TSelfDefForm::btnStopClick() {
    tmr1->stop();
    // What the period send still has queued does not go.
    watch_.Disarm();
    FreeIfEnded();
}

void TSelfDefForm::btnCancelClick() { hide(); }

namespace {
// Modeless and kept by no variable: a closed window is freed once its period send has ended. A
// new window for each choice, unless a closed one's period send runs or stopped on its own
// unseen.
[[maybe_unused]] const bool registered = [] {
    RegisterToolForm<TSelfDefForm>("N4", static_cast<QPointer<TSelfDefForm>*>(nullptr));
    TToolForm tool = *FindToolForm("N4");
    tool.Create = [](QWidget* owner) -> QDialog* {
        if (owner)
            if (TSelfDefForm* again = TSelfDefForm::OpenAgain(*owner)) return again;
        return new TSelfDefForm(owner);
    };
    return RegisterToolForm("N4", std::move(tool));
}();
}  // namespace
