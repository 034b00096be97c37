/*
 * Builds a dialog for setting up and checking one terminal, sends its frames and shows what comes
 * back. SendUnit writes a frame into a stream and records in asked_ the terminal it goes to; the
 * answer handlers for confirmations, clock and CRC compare each reply with asked_, so a command
 * has to pass through SendUnit before its reply counts. A TSequence fixes that terminal for
 * several frames and stops at the first one that does not go. Controls are found by object name
 * throughout, so they must exist before signals are connected or answers subscribed. The text of
 * the system time edit, refreshed each second, is also the reference for the terminal's clock
 * error.
 */
#include "tools/frmProduce.h"
#include "tools/frmProduceShared.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cstdlib>

#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "PubDef/AFN04/TAFN4_F240_Class.h"
#include "PubDef/AFN0C/PubACFrmG1.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "console/FrameHelpers.h"
#include "console/ReplyDispatch.h"
#include "console/ToolOpeners.h"
#include "editors/EditorBase.h"
#include "editors/EditorEntry.h"
#include "platform/FormBuilder.h"
#include "platform/Guarded.h"
#include "platform/IniFile.h"
#include "platform/InputChecks.h"
#include "platform/ProgramDir.h"
#include "platform/UiPrompt.h"
#include "platform/WaitLoop.h"

// Becomes null by itself when the dialog is destroyed. The registration at the end of the file is
// given its address.
QPointer<TProduceForm> ProduceForm;

// Shared by all instances and replaceable. RefreshSysTime reads it, so another clock changes both
// the time shown and the difference worked out for the terminal.
std::function<QDateTime()> TProduceForm::Clock = [] { return QDateTime::currentDateTime(); };

using namespace ProduceShared;

namespace {

// A date-time text "y-m-d h:n:s" (any separators) in seconds; nothing when it does not hold
// six numbers that make a date.
std::optional<int64_t> SecondsOf(const std::string& text) {
    // cur is -1 between numbers, which keeps "no digit yet" apart from a number that is 0. A run
    // of separators therefore adds nothing to n.
    std::vector<int64_t> n;
    int64_t cur = -1;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            cur = (cur < 0 ? 0 : cur) * 10 + (c - '0');
            // Stops a long run of digits before the repeated multiplication by ten could overflow.
            if (cur > 100000) return std::nullopt;
        } else if (cur >= 0) {
            n.push_back(cur);
            cur = -1;
        }
    }
    // The last number usually has no separator after it, so it is still pending when the loop
    // ends.
    if (cur >= 0) n.push_back(cur);
    if (n.size() != 6) return std::nullopt;
    const int64_t y = n[0], m = n[1], d = n[2];
    // A minus sign counts as a separator, so no number is negative and hours, minutes and seconds
    // need only an upper bound.
    if (m < 1 || m > 12 || d < 1 || d > 31 || n[3] > 23 || n[4] > 59 || n[5] > 59) return std::nullopt;
    // Days from the civil date (proleptic Gregorian).
    const int64_t yy = y - (m <= 2);
    // The year starts in March here, which puts the leap day at its end; January and February
    // belong to the year before. Subtracting 399 makes the division round down for a negative yy:
    // year 0 in January gives yy = -1 and era -1, not 0.
    const int64_t era = (yy >= 0 ? yy : yy - 399) / 400;
    const int64_t yoe = yy - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 moves day zero to 1970-01-01. For 2024-03-01, era is 5, yoe 24, doy 0 and doe 8766,
    // so days = 730485 + 8766 - 719468 = 19783.
    const int64_t days = era * 146097 + doe - 719468;
    return days * 86400 + n[3] * 3600 + n[4] * 60 + n[5];
}

// The production terminal answers AFN 0CH F203 with the CRC of its parameters (the registry
// files another unit under F203).
inline constexpr auto ParamCrcLayout = MakeLayout(Bin("Crc", 4));
class TParamCrcReply : public TAFNC_Layout_Class<ParamCrcLayout> {
    TB_UNIT(TParamCrcReply, 203)
};

}  // namespace

// ---- the form ------------------------------------------------------------------------------

const std::vector<std::string>& TProduceForm::PlanNames() {
    // The position in this list is the index of the CBPlan combo box, and showEvent selects by the
    // stored ProducePlanIndex. Inserting or reordering entries makes stored indexes point at other
    // plans.
    static const std::vector<std::string> names = {"默认方案", "方案1", "方案2", "方案3", "方案4", "方案5",
                                                   "方案5",    "方案6", "方案7", "方案8", "方案9"};
    return names;
}

// Works in a fixed order: build the controls, connect them, start the clock, bring the dependent
// controls into their first state, then subscribe to answers. Connecting and the first refresh
// look controls up by name, so neither can move ahead of BuildControls.
TProduceForm::TProduceForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TProduceForm"));
    setWindowTitle(QStringLiteral("生产调试"));
    using namespace Ctl;
    QStringList plans;
    for (const std::string& n : PlanNames()) plans << QString::fromStdString(n);
    const QString port = QStringLiteral("端口");
    // Two columns, so that the form fits a screen 768 pixels high: the communication
    // parameters on the left, the address, clock, reset, check and calibration on the right.
    auto* columns = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    // The names given here are the keys of the later findChild and WriteControls calls, whose
    // results are used directly. Renaming a control means renaming it there too.
    BuildControls(
        *this, *left,
        {Group(QStringLiteral("通讯参数"), 4, false, "GroupComm"),
         Check("CBF1", QStringLiteral("[F1]终端通讯参数")), Check("CBF3", QStringLiteral("[F3] 主站IP地址和端口")),
         Check("CBF4", QStringLiteral("[F4]主站及短信中心号码")), Check("CBF7", QStringLiteral("[F7]  终端IP地址和端口")),
         Combo("CBPlan", QStringLiteral("方案"), plans), Button("BtnPlan", QStringLiteral("修改方案")),
         Check("CBLock", QStringLiteral("锁定"), true), Button("BtnCommParamSet", QStringLiteral("设置")),
         Button("BtnCommParamGet", QStringLiteral("读取")), Button("BtnOK", QStringLiteral("退出")),
         Group(QStringLiteral("[F1]终端通讯参数"), 4, false, "GroupF1"),
         Edit("RTSEdit", QStringLiteral("数传机延时")), Edit("SendDelayEdit", QStringLiteral("允许发送延时")),
         Edit("TimeOutEdit", QStringLiteral("等待响应超时")), Edit("RetryNumEdit", QStringLiteral("重发次数")),
         Check("cb1Type", QStringLiteral("1类")), Check("cb2Type", QStringLiteral("2类")),
         Check("cb3Type", QStringLiteral("3类")), Edit("HeartCycleEdit", QStringLiteral("心跳周期")),
         Group(QStringLiteral("[F3] 主站IP地址和端口"), 4, false, "GroupF3"),
         Edit("MastIPEdit", QStringLiteral("主用IP地址")), Edit("MastPortEdit", port),
         Edit("BackIPEdit", QStringLiteral("备用IP地址")), Edit("BackPortEdit", port),
         Edit("GateWayIPEdit", QStringLiteral("网关地址")), Edit("GateWayPortEdit", port),
         Edit("ProxyIPEdit", QStringLiteral("代理服务器")), Edit("ProxyPortEdit", port),
         Edit("APNEdit", QStringLiteral("APN"), {}, 16),
         Group(QStringLiteral("[F4]主站及短信中心号码"), 2, false, "GroupF4"),
         Edit("ZEdit", QStringLiteral("主站号码")), Edit("SMEdit", QStringLiteral("短信中心")),
         Group(QStringLiteral("[F7]  终端IP地址和端口"), 4, false, "GroupF7"),
         Edit("edtMastIPEdit", QStringLiteral("终端IP地址")), Edit("edtNetMaskIPEdit", QStringLiteral("子网掩码")),
         Edit("edtGateWayIPEdit", QStringLiteral("网关地址")),
         Combo("cbProxyType", QStringLiteral("代理类型"),
               {QStringLiteral("不使用代理"), QStringLiteral("http代理"), QStringLiteral("socks4代理"),
                QStringLiteral("socks5代理")}),
         Edit("edtProxyIPEdit", QStringLiteral("代理服务器地址")), Edit("edtProxyPortEdit", QStringLiteral("代理端口")),
         Combo("cbConnectType", QStringLiteral("代理连接方式"),
               {QStringLiteral("无需验证"), QStringLiteral("需要用户名/密码")}),
         Edit("edtUserNameLen", QStringLiteral("用户名长度m")), Edit("edtUserName", QStringLiteral("用户名")),
         Edit("edtPWDLen", QStringLiteral("密码长度m")), Edit("edtPWD", QStringLiteral("密码")),
         Edit("edtListeningPort", QStringLiteral("终端侦听端口")), EndGroup()});
    // Takes up the spare height so that the groups on the left stay at the top; on the right the
    // memo can grow instead.
    left->addStretch();
    BuildControls(
        *this, *right,
        {Group(QStringLiteral("终端地址"), 4, false, "GroupAddr"),
         Edit("XzqhEdit", QStringLiteral("行政区域码")), Edit("RtuAddrEdit", QStringLiteral("终端地址")),
         Button("BtnAddrParamSet", QStringLiteral("设置")), Button("BtnAddrParamGet", QStringLiteral("读取")),
         Group(QStringLiteral("地址FN"), 3, false, "GroupAddrFn"), Radio("rb201", QStringLiteral("201"), true),
         Radio("rb250", QStringLiteral("250")), Radio("rb240", QStringLiteral("240")),
         Group(QStringLiteral("格式"), 2, false, "GroupAddrFormat"), Radio("rb10", QStringLiteral("10进制"), true),
         Radio("rb16", QStringLiteral("16进制")),
         Group(QStringLiteral("对时"), 3, false, "GroupTime"), Edit("SysTimeEdit", QStringLiteral("系统时间")).AsReadOnly(),
         Edit("RtuTimeEdit", QStringLiteral("终端时间")).AsReadOnly(),
         Edit("diffTimeEdit", QStringLiteral("误差时间")).AsReadOnly(),
         Button("BtnSetTime", QStringLiteral("系统对时")), Button("BtnGetTime", QStringLiteral("读终端时间")),
         Group(QStringLiteral("复位(数据区及交流采样初始化)"), 2, false, "GroupReset"),
         Radio("rbResetF10", QStringLiteral("交流采样总清零（需要编程按键配合）<扩展>"), true),
         Button("BtnReset", QStringLiteral("终端复位")),
         Group(QStringLiteral("参数检测"), 4, false, "GroupCheck"), Edit("FilepathEdit", QStringLiteral("参数文件")),
         Button("BtnSeekFile", QStringLiteral("--")), Edit("Crc16Edit", QStringLiteral("CRC")),
         Button("BtnCheck", QStringLiteral("检测")),
         Group(QStringLiteral("校表控制命令"), 4, false, "GroupCali"), Radio("RadioButton1", QStringLiteral("220"), true),
         Radio("RadioButton2", QStringLiteral("221")), Radio("RadioButton3", QStringLiteral("222")),
         Radio("RadioButton4", QStringLiteral("223")), Edit("PAEdit", QStringLiteral("PA")),
         Edit("PBEdit", QStringLiteral("PB")), Edit("PCEdit", QStringLiteral("PC")), Edit("QAEdit", QStringLiteral("QA")),
         Edit("QBEdit", QStringLiteral("QB")), Edit("QCEdit", QStringLiteral("QC")),
         Edit("DataEdit", QStringLiteral("数据内容")),
         Combo("cbVoltage", QStringLiteral("电压"),
               {QStringLiteral("3-100V"), QStringLiteral("4-220V"), QStringLiteral("5-57.7V")}, 1),
         Combo("cbCurrent", QStringLiteral("电流"),
               {QStringLiteral("1-1A"), QStringLiteral("2-1.5A"), QStringLiteral("3-5A"), QStringLiteral("4-10A"),
                QStringLiteral("5-15A"), QStringLiteral("6-20A")},
               1),
         Button("Button1", QStringLiteral("设置")), EndGroup(), Memo("InfoMemo", {})});
    // Read-only holds for the user's typing alone; Info can still append lines.
    findChild<QPlainTextEdit*>(QStringLiteral("InfoMemo"))->setReadOnly(true);

    // Looks the control up as QAbstractButton, so the same helper serves push buttons, check boxes
    // and radio buttons.
    const auto on = [this](const char* name, void (TProduceForm::*click)()) {
        auto* b = findChild<QAbstractButton*>(QString::fromLatin1(name));
        connect(b, &QAbstractButton::clicked, this, guarded([this, click] { (this->*click)(); }));
    };
    on("BtnCommParamSet", &TProduceForm::BtnCommParamSetClick);
    on("BtnCommParamGet", &TProduceForm::BtnCommParamGetClick);
    on("BtnOK", &TProduceForm::BtnOKClick);
    on("CBLock", &TProduceForm::CBLockClick);
    on("BtnPlan", &TProduceForm::BtnPlanClick);
    on("BtnAddrParamSet", &TProduceForm::BtnAddrParamSetClick);
    on("BtnAddrParamGet", &TProduceForm::BtnAddrParamGetClick);
    // The Fn and format radio buttons are handled in pairs: rb201 with rb10, and rb250 with rb16.
    // rb240 gets no click handler here.
    on("rb201", &TProduceForm::rb201Click);
    on("rb10", &TProduceForm::rb201Click);
    on("rb250", &TProduceForm::rb250Click);
    on("rb16", &TProduceForm::rb250Click);
    on("BtnSetTime", &TProduceForm::BtnSetTimeClick);
    on("BtnGetTime", &TProduceForm::BtnGetTimeClick);
    on("BtnReset", &TProduceForm::BtnResetClick);
    on("BtnSeekFile", &TProduceForm::BtnSeekFileClick);
    on("BtnCheck", &TProduceForm::BtnCheckClick);
    on("Button1", &TProduceForm::Button1Click);
    for (const char* rb : {"RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4"})
        on(rb, &TProduceForm::RadioButtonClick);
    // The activated signal comes only from a choice by the user, not from setCurrentIndex. That is
    // why showEvent has to load the plan itself after selecting it.
    connect(findChild<QComboBox*>(QStringLiteral("CBPlan")), &QComboBox::activated, this,
            guarded([this] { CBPlanSelect(); }));

    // Owned by the form, so it stops and goes with it. The direct RefreshSysTime call below fills
    // the edit at once instead of leaving it empty for the first second.
    FClock = new QTimer(this);
    connect(FClock, &QTimer::timeout, this, [this] { RefreshSysTime(); });
    FClock->start(1000);
    RefreshSysTime();
    // A button checked while it is built emits no clicked signal, so the handler is run once by
    // hand to match the initial choice.
    RadioButtonClick();
    // Matches the CBLock check box, which is built with the same initial value.
    SetLocked(true);

    // Without a reply service the form still opens and can send, but shows no answers. The
    // subscribing methods dereference Replies and rely on this test.
    if (TReplySubscriptions* replies = EditorHost().Replies) {
        SubscribeAnswers();
        SubscribeProduceFills(*replies, *this);
        SubscribeAddressFills();
    }
}

// Selects and loads the stored plan at every show, not just the first. An index outside the list,
// such as -1 or one left from a longer list, falls back to 0, and LoadPlan gets the corrected
// index.
void TProduceForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    RunGuarded([this] {
        const int index = Config().ReadInteger(kPlanSection, "ProducePlanIndex", 0);
        auto* plan = findChild<QComboBox*>(QStringLiteral("CBPlan"));
        plan->setCurrentIndex(index >= 0 && index < plan->count() ? index : 0);
        LoadPlan(plan->currentIndex());
    });
}

// SubscribeAnswers parses this text back with SecondsOf, so the format must keep six numbers in
// the order year, month, day, hour, minute, second.
void TProduceForm::RefreshSysTime() {
    findChild<QLineEdit*>(QStringLiteral("SysTimeEdit"))->setText(Clock().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

void TProduceForm::Info(const std::string& line) {
    findChild<QPlainTextEdit*>(QStringLiteral("InfoMemo"))->appendPlainText(QString::fromStdString(line));
}

void TProduceForm::ClearInfo() { findChild<QPlainTextEdit*>(QStringLiteral("InfoMemo"))->clear(); }

namespace {
// Falls back to a default-constructed target when the host supplies no TakeTarget.
TSendTarget SelectedTerminal() { return EditorHost().TakeTarget ? EditorHost().TakeTarget() : TSendTarget{}; }
}  // namespace

// Takes the selected terminal once for the whole sequence. While inSequence_ is set SendUnit
// leaves asked_ alone, so choosing another terminal midway cannot split the frames between two.
// asked_ must be set before Arm, which is given it as the target.
TProduceForm::TSequence::TSequence(TProduceForm& form) : form_(form) {
    form_.asked_ = SelectedTerminal();
    form_.inSequence_ = true;
    // A sequence ends at its first frame that did not go, told once; a call of it that fails
    // later drops what it still had queued.
    if (ICommandSends* engine = EditorHostInterface().Commands())
        form_.run_.Arm(*engine, {form_.asked_}, "生产调试", [](const TSendOutcome&) { return true; });
}

// Lets the caller's write function fill the stream, then sends it to asked_. Outside a sequence
// the frame is sent directly; inside one it goes through run_, which reports whether it left.
void TProduceForm::SendUnit(uint8_t afn, uint16_t fn, const std::function<void(TSendFrameStream&)>& write,
                            bool linkCheck) {
    TSendFrameStream stream;
    write(stream);
    // A single frame goes to the terminal selected as it is sent; either way that terminal is
    // the one asked, before the frame leaves (a web-service call brings its answer in the call).
    if (!inSequence_) asked_ = SelectedTerminal();
    // The link check is part of the sending step, so within a sequence a failed check is handled
    // by run_ like a frame that did not go.
    const auto send = [&] {
        if (linkCheck && EditorHost().CheckFrontLink) EditorHost().CheckFrontLink();
        if (EditorHost().SendFrameFor) EditorHost().SendFrameFor(stream, afn, fn, 0, asked_);
    };
    if (!inSequence_) {
        send();
        return;
    }
    // A frame of a sequence that did not go (its link down too) ends the sequence there, told
    // once.
    if (!run_.Send(send).Left()) throw SilentAbort();
}

// A read request: the writer adds nothing, so the unit carries no data, and the front link is
// checked first.
void TProduceForm::Query(uint8_t afn, uint16_t fn) { SendUnit(afn, fn, [](TSendFrameStream&) {}, true); }

// asked_ holds just the latest target. Once a command has gone to another terminal, a late answer
// from the earlier one no longer matches.
bool TProduceForm::FromAsked(const TReplyEvent& event) const { return asked_.Answered(event); }

void TProduceForm::RefuseIfRequestWaits() {
    if (EditorHost().RefuseRequestWhileWaiting) EditorHost().RefuseRequestWhileWaiting();
}

// ---- the answers to its commands -----------------------------------------------------------

// Each says something of the production terminal (it confirmed, its clock is off by so much,
// its parameters are right): taken only from the terminal the form asked, never from another
// terminal that answers meanwhile.
void TProduceForm::SubscribeAnswers() {
    TReplySubscriptions& replies = *EditorHost().Replies;
    SubscribeAfn00WhileOpen(replies, *this, [this](const TReplyEvent& e) {
        if (isVisible() && FromAsked(e)) Info(std::string("接收：") + Afn00AnswerText(e.Fn));
    });
    // The clock as its digits came, and its distance to the computer's clock.
    SubscribeWhileOpen(
        replies, *this, 0x0C, 2, Typed<TAFNC_F2_Class>([this](const TAFNC_F2_Class& u, const TReplyEvent& e) {
            // Tested before the clock bytes are read, so that a record too short for them is
            // dropped. Answers arriving while the form is hidden are ignored as well.
            if (u.Rec.Short() || !isVisible() || !FromAsked(e)) return;
            Info("接收：终端时间返回");
            const uint8_t* c = u.Rec.Ptr("Clock");  // A.1: second, minute, hour, day, week and month, year
            // The bytes are BCD, so printing them in hex gives their decimal digits. The mask
            // removes the weekday bits above the month: 0xB2 becomes 0x12 and prints as 12. Bytes
            // 30 05 13 01 A3 24 give "2024-3-1 13:5:30".
            const std::string rtu =
                Format("20%.2x-%x-%x ", c[5], c[4] & 0x1F, c[3]) + Format("%x:%x:%x", c[2], c[1], c[0]);
            findChild<QLineEdit*>(QStringLiteral("RtuTimeEdit"))->setText(QString::fromStdString(rtu));
            const auto sys = SecondsOf(Str(findChild<QLineEdit*>(QStringLiteral("SysTimeEdit"))->text()));
            const auto term = SecondsOf(rtu);
            // The distance is in seconds and without sign: a terminal 30 seconds slow and one 30
            // seconds fast both show 30. When either text does not parse, such as a clock filled
            // with FF bytes, the edit keeps its previous content, while the terminal time above is
            // shown regardless.
            if (sys && term)
                findChild<QLineEdit*>(QStringLiteral("diffTimeEdit"))
                    ->setText(QString::fromStdString(IntToStr(std::llabs(*sys - *term))));
        }),
        TReplyStage::Received);
    SubscribeWhileOpen(replies, *this, 0x0C, 203,
                       Typed<TParamCrcReply>([this](const TParamCrcReply& u, const TReplyEvent& e) {
                           if (u.Rec.Short() || !isVisible() || !FromAsked(e)) return;
                           // Text that is not a number yields no value and is reported as a
                           // mismatch. Comparing as 64-bit integers keeps a four-byte CRC with its
                           // top bit set positive.
                           const std::optional<int64_t> expected =
                               TryStrToInt(Trim(Str(findChild<QLineEdit*>(QStringLiteral("Crc16Edit"))->text())));
                           Info(expected && *expected == static_cast<int64_t>(u.Rec.Uint("Crc"))
                                    ? "接收：参数校验成功！"
                                    : "接收：参数校验错误！！！！！！！！！");
                       }),
                       TReplyStage::Received);
}

// ---- the answers of F89, F201 and F240 -----------------------------------------------------

void TProduceForm::SubscribeAddressFills() {
    // Subscribes to the parameter read-back, AFN 0AH, and puts the address it brings into the same
    // two edits that the user fills in.
    TReplySubscriptions& replies = *EditorHost().Replies;
    // Decimal when the radio button named decimalRb is checked, else four hex digits.
    const auto fill = [this](uint64_t division, uint64_t address, const char* decimalRb) {
        if (!isVisible()) return;
        Info("接收：终端地址参数");
        const bool decimal = findChild<QRadioButton*>(QString::fromLatin1(decimalRb))->isChecked();
        TControlValues v;
        // The division code is shown in hex whatever the radio buttons say; only the address
        // follows them. Address 4660 appears as 4660 in decimal and as 1234 in hex.
        v.Set("XzqhEdit", IntToHex(division, 4));
        v.Set("RtuAddrEdit", decimal ? IntToStr(static_cast<int64_t>(address)) : IntToHex(address, 4));
        WriteControls(*this, v);
    };
    // An Fn that an editor entry gives a production fill (SubscribeProduceFills) is served
    // by it; whichever entry of the Fn registered first, the answer fills once.
    const auto served = [](uint16_t fn) { return HasProduceFill(0x04, fn); };
    // F89 and F201 are read with the same record class, so one handler serves both. It captures
    // fill by value, because the handler runs after this method has returned.
    for (uint16_t fn : {uint16_t(89), uint16_t(201)})
        if (!served(fn))
            SubscribeWhileOpen(replies, *this, 0x0A, fn,
                               Typed<TAFN4_F201_Class>([fill](const TAFN4_F201_Class& u, const TReplyEvent&) {
                                   fill(u.Rec.Uint("Division"), u.Rec.Uint("Address"), "rb10");
                               }));
    if (!served(240))
        SubscribeWhileOpen(replies, *this, 0x0A, 240,
                           Typed<TAFN4_F240_Class>([fill](const TAFN4_F240_Class& u, const TReplyEvent&) {
                               fill(u.Rec.Uint("Division"), u.Rec.Uint("Address"), "rb240");
                           }));
}

namespace {
// Exists for the side effect of its initializer, which registers the form under "P1" during static
// initialization; the value itself is not read.
[[maybe_unused]] const bool registered = RegisterToolForm<TProduceForm>("P1", &ProduceForm);
}  // namespace
