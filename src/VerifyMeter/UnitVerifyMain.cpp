#include "VerifyMeter/UnitVerifyMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

#include "PubDef/AFN05/TAFN5_Basic_Class.h"
#include "PubDef/AFN0C/PubACFrmG4.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "VerifyMeter/BenchSource.h"
#include "VerifyMeter/UnitHPU.h"
#include "console/ReplyDispatch.h"
#include "console/ToolOpeners.h"
#include "console/UnitMain.h"
#include "editors/EditorBase.h"
#include "platform/FormBuilder.h"
#include "platform/Guarded.h"
#include "platform/KeyFilter.h"
#include "platform/TypedFields.h"
#include "platform/UiPrompt.h"
#include "platform/WaitLoop.h"

QPointer<TfrmVerifyMain> frmVerifyMain;

namespace {
const QString kHanpu = QStringLiteral("涵 普 台 体");
const QString kKaipu = QStringLiteral("凯 普 台 体");

std::string Num(int n) { return IntToStr(n); }
std::string Name(const char* prefix, int p) { return prefix + IntToStr(p); }

// A limit as its edit holds it, refused naming the edit when it is no number (what a paste put
// there past the key filter).
double TypedLimit(QLineEdit& edit) {
    return FocusRefused(edit, [&] {
        const std::string text = EditText(edit);
        return NamedField(EditLabel(edit), [&] { return StrToFloat(Trim(text)); });
    });
}

// Terminal types: bench voltage, wiring and pulse constant.
struct TTermTypeRow {
    const char* Voltage;
    const char* Wiring;
    const char* Pulse;
};
constexpr TTermTypeRow kTermTypes[] = {
    {"220", "三相四线", "6400"}, {"100", "三相三线", "12800"}, {"57.7", "三相三线", "12800"}};
}  // namespace

TfrmVerifyMain::TfrmVerifyMain(QWidget* owner) : QDialog(owner), FBench(&HP8320()) {
    setObjectName(QStringLiteral("TfrmVerifyMain"));
    setWindowTitle(QStringLiteral("自动校表"));
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    top->addLayout(left);
    top->addLayout(right);

    std::vector<TControlDef> defs = {
        Ctl::Combo("cbTermType", QStringLiteral("终端类型"),
                   {QStringLiteral("三相四线220V"), QStringLiteral("三相三线100V"), QStringLiteral("三相三线57.7V")}),
        Ctl::Combo("cbEstrade", QStringLiteral("台体类型"), {kHanpu, kKaipu}, 1),
        Ctl::Combo("cbMeters", QStringLiteral("表位数"), {QStringLiteral("4"), QStringLiteral("8"), QStringLiteral("16")}),
        Ctl::Group(QStringLiteral("表位"), 8)};
    for (int p = 1; p <= kPositions; ++p) defs.push_back(Ctl::Check(Name("cb", p).c_str(), QString::number(p)));
    defs.push_back(Ctl::Group(QStringLiteral("台体输出误差值"), 4));
    for (int p = 1; p <= kPositions; ++p)
        defs.push_back(Ctl::Edit(Name("edtError", p).c_str(), QString::number(p), QStringLiteral("0")).AsReadOnly());
    defs.insert(defs.end(), {Ctl::Group(QStringLiteral("设置误差范围"), 2),
                             Ctl::Edit("edtPlusMin", QStringLiteral("增益极小值"), QStringLiteral("-0.10"), 7),
                             Ctl::Edit("edtPlusMax", QStringLiteral("增益极大值"), QStringLiteral("0.10"), 7),
                             Ctl::Edit("edtCurrMin", QStringLiteral("电流极小值"), QStringLiteral("-0.01"), 7),
                             Ctl::Edit("edtCurrMax", QStringLiteral("电流极大值"), QStringLiteral("0.01"), 7),
                             Ctl::EndGroup(),
                             Ctl::Button("butSource", QStringLiteral("升  源")),
                             Ctl::Button("butVerify", QStringLiteral("校  表")),
                             Ctl::Button("butCloseSource", QStringLiteral("关  源")),
                             Ctl::Button("butStop", QStringLiteral("停  止")),
                             Ctl::Memo("memoLog", {})});
    BuildControls(*this, *left, defs);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlBench"));
    right->addWidget(panel);
    FBench->BuildBenchPanel(*panel);

    const auto child = [this]<class T>(T*& to, const std::string& name) {
        to = findChild<T*>(QString::fromStdString(name));
    };
    child(cbTermType, "cbTermType");
    child(cbEstrade, "cbEstrade");
    child(cbMeters, "cbMeters");
    for (int p = 1; p <= kPositions; ++p) {
        child(cb[static_cast<size_t>(p - 1)], Name("cb", p));
        child(edtError[static_cast<size_t>(p - 1)], Name("edtError", p));
    }
    child(edtPlusMin, "edtPlusMin");
    child(edtPlusMax, "edtPlusMax");
    child(edtCurrMin, "edtCurrMin");
    child(edtCurrMax, "edtCurrMax");
    child(butSource, "butSource");
    child(butVerify, "butVerify");
    child(memoLog, "memoLog");
    memoLog->setReadOnly(true);
    // Only digits, "-" and "." are typed into the limits; a paste goes in whole, and "校  表"
    // checks it.
    for (QLineEdit* e : {edtPlusMin, edtPlusMax, edtCurrMin, edtCurrMax})
        SetKeyFilter(*e, KeysOf(QStringLiteral("0123456789-.")));

    const auto on = [this](const char* name, void (TfrmVerifyMain::*click)()) {
        connect(findChild<QPushButton*>(QString::fromLatin1(name)), &QPushButton::clicked, this,
                guarded([this, click] { (this->*click)(); }));
    };
    on("butSource", &TfrmVerifyMain::butSourceClick);
    on("butVerify", &TfrmVerifyMain::butVerifyClick);
    on("butCloseSource", &TfrmVerifyMain::butCloseSourceClick);
    on("butStop", &TfrmVerifyMain::butStopClick);
    connect(cbTermType, &QComboBox::activated, this, guarded([this] { cbTermTypeChange(); }));
    connect(cbEstrade, &QComboBox::activated, this, guarded([this] { cbEstradeChange(); }));
    connect(cbMeters, &QComboBox::currentIndexChanged, this, guarded([this] { cbMetersChange(); }));
    cbMetersChange();

    // The controller waits through the window, so a stop ends a run inside bench waits too.
    FBench->Wait = [this](unsigned ms) { WaitProcessing(ms); };

    if (TReplySubscriptions* replies = EditorHost().Replies) {
        // Only the answers of the run's terminal count: another terminal's denial does not end
        // the run, nor is another meter's reading checked as this one's. A denial asks to start
        // again, before the result lines are shown: in the form's own log, where the operator
        // looks (the receive handler opens no box).
        for (int fn : {2, 3})
            SubscribeWhileOpen(*replies, *this, 0x00, fn, [this](const TReplyEvent& e) {
                if (RunsTerminal(e)) Denied();
            });
        SubscribeWhileOpen(*replies, *this, 0x0C, 25,
                           Typed<TAFNC_F25_Class>([this](const TAFNC_F25_Class& u, const TReplyEvent& e) {
                               if (!RunsTerminal(e)) return;
                               const auto volts = [&u](size_t i) {
                                   return static_cast<int>(u.Rec.Decode<TDataFormat07Class>("Voltage", i));
                               };
                               const auto amps = [&u](size_t i) { return u.Rec.Decode<TDataFormat25Class>("Current", i); };
                               CheckF25Reply(volts(0), volts(1), volts(2), amps(0), amps(1), amps(2));
                           }));
    }
}

TfrmVerifyMain::~TfrmVerifyMain() {
    FBench->Wait = nullptr;
    // Closing the window disconnects the bench server.
    BenchLib::Disconnect();
}

void TfrmVerifyMain::Log(const std::string& line) {
    memoLog->appendPlainText(QTime::currentTime().toString(QStringLiteral("[hh:mm:ss]: ")) + QString::fromStdString(line));
}

bool TfrmVerifyMain::FourWire() const { return cbTermType->currentIndex() == 0; }

bool TfrmVerifyMain::Ticked(int position) const {
    const QCheckBox* box = cb[static_cast<size_t>(position - 1)];
    return box->isEnabled() && box->isChecked();
}

bool TfrmVerifyMain::Marked(int position) const {
    return !cb[static_cast<size_t>(position - 1)]->styleSheet().isEmpty();
}

void TfrmVerifyMain::Mark(int position, bool on) {
    cb[static_cast<size_t>(position - 1)]->setStyleSheet(on ? QStringLiteral("color: red") : QString());
}

void TfrmVerifyMain::SetSucceeded(int position, bool on) {
    FSuccess[static_cast<size_t>(position - 1)] = on;
    edtError[static_cast<size_t>(position - 1)]->setStyleSheet(on ? QStringLiteral("color: green") : QString());
}

bool TfrmVerifyMain::RunsTerminal(const TReplyEvent& event) const { return FRunning && FTarget.Answered(event); }

void TfrmVerifyMain::Denied() {
    Log("请确认已按编程键了吗？请重新开始校表！");
    // Sending on would only be denied again.
    if (!FRunning || FStop) return;
    Log("终端否认，自动校表停止");
    Stop();
}

void TfrmVerifyMain::Stop() {
    FStop = true;
    FWake = 1;
}

void TfrmVerifyMain::ThrowIfStopped() const {
    if (FRunning && FStop) throw TStopped{};
}

void TfrmVerifyMain::WaitProcessing(unsigned ms) {
    if (!FRunning) {
        // Outside a run (the raise of "升  源") an earlier stop does not cut the wait short.
        FWake = 0;
        WaitFlag(FWake, static_cast<int>(ms), "升源");
        return;
    }
    ThrowIfStopped();
    WaitFlag(FWake, static_cast<int>(ms), "自动校表");
    ThrowIfStopped();
}

// ---- commands ------------------------------------------------------------------------------

void TfrmVerifyMain::butVerifyClick() {
    // The run waits between its steps: while another wait runs nothing is asked or started.
    RefuseWhileWaiting();
    // A limit the run compares with, past its edit's length or no number, is refused naming it
    // before anything starts.
    CheckFieldLengths(*this);
    for (QLineEdit* e : {edtPlusMin, edtPlusMax, edtCurrMin, edtCurrMax}) TypedLimit(*e);
    // The run's terminal is the one selected when the operator pressed the button: a frame that
    // comes while the question is open may select another.
    const TSendTarget target = EditorHost().TakeTarget ? EditorHost().TakeTarget() : TSendTarget{};
    const QString type = cbTermType->currentText();
    if (Prompt().Question(QStringLiteral("确认是") + type + QStringLiteral("吗？\n请确认编程键已按？")) !=
        UiPrompt::Answer::Yes)
        return;
    butSource->setEnabled(false);
    butVerify->setEnabled(false);
    FStop = false;
    FWake = 0;
    memoLog->clear();
    if (auto* main = qobject_cast<TMainForm*>(EditorHost().MainWindow.data())) main->BtnClearClick();
    FRunning = true;
    FTarget = target;
    // A frame of the run that did not go, or whose call failed, ends the run: its log says
    // why and how it ended, and the notice once.
    if (ICommandSends* engine = EditorHostInterface().Commands())
        FWatch.Arm(*engine, {FTarget}, "自动校表", [this](const TSendOutcome& why) {
            if (!FRunning) return false;
            Log(why.Why);
            Stop();
            return true;
        });
    // Every end of a run logs how it ended and gives the buttons back: "校表完毕！" only after
    // the whole sequence, any other end (a stop, a denial, a bench that did not rise, an
    // error) says the run stopped.
    struct TFinish {
        TfrmVerifyMain* f;
        bool completed = false;
        ~TFinish() {
            f->FWatch.Disarm();
            f->FRunning = false;
            f->Log(completed ? "校表完毕！" : "自动校表已停止！");
            f->butSource->setEnabled(true);
            f->butVerify->setEnabled(true);
        }
    } finish{this};
    try {
        if (cbEstrade->currentText() == kHanpu) {
            Log("涵普台体还未实现自动校表！！！");
            finish.completed = true;
        } else {
            finish.completed = RunAutoCalibration();
        }
    } catch (const TStopped&) {
    }
}

bool TfrmVerifyMain::TryRaise() {
    try {
        return FBench->RaiseSource();
    } catch (const BenchError& e) {
        Log(e.what());
        return false;
    }
}

bool TfrmVerifyMain::RunAutoCalibration() {
    FBench->SetPhase(QStringLiteral("IABC"));
    FBench->SetPowerFactor(QStringLiteral("1.0L"));
    if (!TryRaise()) {
        Log("升源失败, 自动校表退出");
        return false;
    }
    Log("升源成功");
    const auto send = [this](uint8_t afn, uint16_t fn, uint16_t pn) {
        TSendFrameStream stream;
        SendToTarget(stream, afn, fn, pn, true);
    };
    for (int p = 1; p <= kPositions; ++p) {
        if (!Ticked(p)) continue;
        ThrowIfStopped();
        FBench->SendPositionCommand(p);
        WaitProcessing(2000);
        Log("第" + Num(p) + "表位下初始化命令！");
        send(0x05, 201, 0);
        WaitProcessing(1000);
    }
    WaitProcessing(500);
    for (int p = 1; p <= kPositions; ++p) {
        if (!Ticked(p)) continue;
        ThrowIfStopped();
        Mark(p, true);
        FBench->SendPositionCommand(p);
        WaitProcessing(1000);
        send(0x05, 202, 0);
        WaitProcessing(1000);
        Mark(p, false);
    }
    for (int p = 1; p <= kPositions; ++p) {
        if (!Ticked(p)) continue;
        ThrowIfStopped();
        Mark(p, true);
        for (int i = 0; i < FBench->MaxTries(); ++i) {
            ThrowIfStopped();
            WaitProcessing(500);
            FBench->SendPositionCommand(p);
            WaitProcessing(1000);
            send(0x0C, 25, 1);
            WaitProcessing(3000);
            if (FF25Result == 1) {
                FF25Result = 0;
                Log("第" + Num(p) + "号表校电压电流成功");
                break;
            }
            send(0x05, 202, 0);
        }
        Mark(p, false);
    }
    const bool fourWire = FourWire();
    FBench->SetPowerFactor(QStringLiteral("1.0L"));
    PowerStep(QStringLiteral("IA"), 203, false);
    if (fourWire) PowerStep(QStringLiteral("IB"), 204, false);
    PowerStep(QStringLiteral("IC"), 205, false);
    FBench->SetPowerFactor(QStringLiteral("0.5L"));
    PowerStep(QStringLiteral("IA"), 206, true);
    if (fourWire) PowerStep(QStringLiteral("IB"), 207, true);
    PowerStep(QStringLiteral("IC"), 208, true);
    FBench->SetPhase(QStringLiteral("IABC"));
    FBench->SetPowerFactor(QStringLiteral("1.0L"));
    FBench->RaiseSource();
    return true;
}

void TfrmVerifyMain::SendError(uint16_t fn, double error) {
    auto unit = TAFN5_F5X_Class::Create<TAFN5_F5X_Class>();
    unit->SetError(error);
    TSendFrameStream stream;
    unit->WriteToStream(stream);
    SendToTarget(stream, 0x05, fn, 0);
}

void TfrmVerifyMain::SendToTarget(TSendFrameStream& stream, uint8_t afn, uint16_t fn, uint16_t pn, bool linkCheck) {
    if (!EditorHost().SendFrameFor) return;
    const auto send = [&] {
        if (linkCheck && EditorHost().CheckFrontLink) EditorHost().CheckFrontLink();
        EditorHost().SendFrameFor(stream, afn, fn, pn, FTarget);
    };
    // Outside a run (a step tried alone) there is nothing to end.
    if (!FRunning) {
        send();
        return;
    }
    // A link that stays down is a frame that did not go, as any other.
    FWatch.Send(send);
    ThrowIfStopped();
}

void TfrmVerifyMain::PowerStep(const QString& phase, uint16_t fn, bool pf05) {
    for (int p = 1; p <= kPositions; ++p) SetSucceeded(p, false);
    const std::string label = phase.toStdString() + (pf05 ? "相功率(0.5L)" : "相功率(1.0L)");
    const double gainMin = TypedLimit(*edtPlusMin);
    const double gainMax = TypedLimit(*edtPlusMax);
    FBench->LowerSource();
    FBench->SetPhase(phase);
    WaitProcessing(50);
    FBench->RaiseSource();
    bool first = true;
    for (int pass = 1; pass <= FBench->MaxTries(); ++pass) {
        ThrowIfStopped();
        for (int p = 1; p <= kPositions; ++p) {
            if (!Ticked(p) || Succeeded(p)) continue;
            ThrowIfStopped();
            Log("第" + Num(p) + "表位第" + Num(pass) + "次校对" + label + "！");
            Mark(p, true);
            if (pf05) WaitProcessing(5000);
            WaitProcessing(first ? 12000 : 2000);
            first = false;
            if (!FBench->ReadPositionError(p)) {
                Mark(p, false);
                continue;
            }
            const std::string text = FBench->ErrorText();
            edtError[static_cast<size_t>(p - 1)]->setText(QString::fromStdString(text));
            // A text that is no number, and 100.99 or more, is the bench's "no reading".
            const double raw = TryStrToFloat(Trim(text)).value_or(100.99);
            if (raw >= 100.99) {
                Mark(p, false);
                continue;
            }
            const double e = raw >= 0 ? raw - raw / 100 : raw + raw / 10;
            if (gainMin <= e && e <= gainMax && e >= 0) {
                Mark(p, false);
                SetSucceeded(p, true);
                Log("第" + Num(p) + "号表校" + label + "成功");
                continue;
            }
            // An error past what the terminal's error format holds is no reading either: sent,
            // it would reach the terminal as another number.
            if (!TRecord<Afn5ErrorLayout>::Range("Error").Holds(e)) {
                Mark(p, false);
                continue;
            }
            FBench->SendPositionCommand(p);
            WaitProcessing(300);
            SendError(fn, e);
            WaitProcessing(200);
            Mark(p, false);
        }
        bool all = true;
        for (int p = 1; p <= kPositions; ++p)
            if (Ticked(p) && !Succeeded(p)) all = false;
        if (all) {
            Log("全部选中的表位" + label + "校对成功！");
            return;
        }
    }
}

void TfrmVerifyMain::CheckF25Reply(int Ua, int Ub, int Uc, double Ia, double Ib, double Ic) {
    FF25Result = 2;
    const bool fourWire = FourWire();
    if (fourWire) {
        const int v = FBench->BenchVoltage();
        if (Ua != v || Ub != v || Uc != v) return;
    }
    const auto min = TryStrToFloat(edtCurrMin->text().trimmed().toStdString());
    const auto max = TryStrToFloat(edtCurrMax->text().trimmed().toStdString());
    if (!min || !max) return;
    const double i = FBench->BenchCurrent();
    const auto within = [&](double measured) { return *min <= i - measured && i - measured <= *max; };
    if (!within(Ia) || (fourWire && !within(Ib)) || !within(Ic)) return;
    FF25Result = 1;
}

void TfrmVerifyMain::butSourceClick() {
    // Raising waits for the source to settle: refused before the bench is touched.
    RefuseWhileWaiting();
    if (Prompt().Question(QStringLiteral("确认是") + cbTermType->currentText() + QStringLiteral("吗？")) !=
        UiPrompt::Answer::Yes)
        return;
    FBench->SetPowerFactor(QStringLiteral("1.0L"));
    FBench->SetPhase(QStringLiteral("IABC"));
    Log(TryRaise() ? "升源成功" : "升源失败");
}

void TfrmVerifyMain::butCloseSourceClick() {
    Stop();
    bool ok = false;
    try {
        ok = FBench->CloseSource();
    } catch (const BenchError& e) {
        Log(e.what());
    }
    Log(ok ? "关源成功" : "关源失败");
}

void TfrmVerifyMain::butStopClick() { Stop(); }

void TfrmVerifyMain::cbTermTypeChange() {
    const int i = cbTermType->currentIndex();
    if (i < 0 || i > 2) return;
    const TTermTypeRow& r = kTermTypes[i];
    FBench->SetVoltage(QString::fromUtf8(r.Voltage));
    FBench->SetWiring(QString::fromUtf8(r.Wiring));
    FBench->SetPulseConstant(QString::fromUtf8(r.Pulse));
}

void TfrmVerifyMain::cbEstradeChange() {
    cbMeters->setCurrentText(cbEstrade->currentText() == kHanpu ? QStringLiteral("8") : QStringLiteral("4"));
    cbMetersChange();
}

void TfrmVerifyMain::cbMetersChange() {
    const int n = cbMeters->currentText().toInt();
    for (int p = 1; p <= kPositions; ++p) {
        QCheckBox* box = cb[static_cast<size_t>(p - 1)];
        box->setEnabled(p <= n);
        box->setChecked(p <= n);
    }
}

namespace {
[[maybe_unused]] const bool registered = RegisterToolForm<TfrmVerifyMain>("N3", &frmVerifyMain);
}  // namespace
