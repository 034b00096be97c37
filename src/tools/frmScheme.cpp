#include "tools/frmScheme.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "PubDef/Common/SysUtils.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "console/SendEngine.h"
#include "console/ToolOpeners.h"
#include "console/UnitMain.h"
#include "platform/FormBuilder.h"
#include "platform/Guarded.h"
#include "platform/WaitLoop.h"
#include "platform/TreeList.h"
#include "platform/TypedFields.h"
#include "platform/UiPrompt.h"

QPointer<TFormScheme> FormScheme;
std::vector<std::pair<uint8_t, std::string>> SchemeAfnList;
int32_t NextSchemeItemId = 0;

namespace {
const char* const kNotSent = "未发送";
const char* const kSent = "已发送";
}  // namespace

TFormScheme::TFormScheme(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TFormScheme"));
    setWindowTitle(QStringLiteral("测试方案"));
    auto* layout = new QVBoxLayout(this);
    BuildControls(*this, *layout,
                  {Ctl::Group(QStringLiteral("功能项"), 2),
                   Ctl::Combo("CbAFN", QStringLiteral("AFN"), {}).AsEditable(),
                   Ctl::Edit("EdtFN", QStringLiteral("FN"), QStringLiteral("1"), 3),
                   Ctl::Edit("edt1", QStringLiteral("PN"), QStringLiteral("1"), 3),
                   Ctl::Button("BtnAdd", QStringLiteral("添加(&A)")),
                   Ctl::EndGroup(),
                   Ctl::Label("", QStringLiteral("方案项")),
                   Ctl::Tree("cxTreeList",
                             {{kSchemeNo, QStringLiteral("序号")},
                              {kSchemeAfn, QStringLiteral("AFN")},
                              {kSchemeFn, QStringLiteral("FN")},
                              {kSchemeStatus, QStringLiteral("状态")},
                              {kSchemePn, QStringLiteral("PN")}}),
                   Ctl::Edit("EdtInterval", QStringLiteral("报文间隔时间"), QStringLiteral("1000")),
                   Ctl::Label("", QStringLiteral("毫秒")),
                   Ctl::Button("BtnSend", QStringLiteral("下发(&C)")),
                   Ctl::Button("BtnSave", QStringLiteral("保存(&S)"))});
    CbAFN = findChild<QComboBox*>(QStringLiteral("CbAFN"));
    EdtFN = findChild<QLineEdit*>(QStringLiteral("EdtFN"));
    edt1 = findChild<QLineEdit*>(QStringLiteral("edt1"));
    BtnAdd = findChild<QPushButton*>(QStringLiteral("BtnAdd"));
    cxTreeList = findChild<TTreeList*>(QStringLiteral("cxTreeList"));
    EdtInterval = findChild<QLineEdit*>(QStringLiteral("EdtInterval"));
    BtnSend = findChild<QPushButton*>(QStringLiteral("BtnSend"));
    BtnSave = findChild<QPushButton*>(QStringLiteral("BtnSave"));
    connect(BtnAdd, &QPushButton::clicked, this, guarded([this] { BtnAddClick(); }));
    connect(BtnSend, &QPushButton::clicked, this, guarded([this] { BtnSendClick(); }));
}

void TFormScheme::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) RunGuarded([this] { FormShow(); });
}

void TFormScheme::Closed() {
    UnmarkCalls(0);
    rowCalls_.clear();
    watch_.Disarm();
    running_ = false;
}

void TFormScheme::FormShow() {
    SchemeAfnList = {{0x0C, "请求1类数据（实时数据）"}, {0x0D, "请求2类数据（历史数据）"}};
    CbAFN->clear();
    for (const auto& [code, name] : SchemeAfnList) CbAFN->addItem(QString::fromStdString(name));
    CbAFN->setCurrentIndex(0);
    EdtFN->setText(QStringLiteral("1"));
    EdtInterval->setText(QStringLiteral("1000"));
    NextSchemeItemId = 0;
}

uint8_t TFormScheme::AfnCodeOfName(const std::string& name) {
    for (const auto& [code, entry] : SchemeAfnList)
        if (entry == name) return code;
    return 17;
}

void TFormScheme::BtnAddClick() {
    TSendItem item;
    item.Id = ++NextSchemeItemId;
    const std::string afnName = CbAFN->currentText().toStdString();
    item.Afn = AfnCodeOfName(afnName);
    // Fn and Pn go out as typed: one that DT or DA cannot name is refused, never sent as another.
    item.Fn = static_cast<int32_t>(EditWhole(*EdtFN, FnRange()));
    item.Pn = static_cast<uint16_t>(EditWhole(*edt1, PnRange()));
    item.Status = 1;
    cxTreeList->AppendRows({{{kSchemeNo, IntToStr(item.Id)},
                             {kSchemeAfn, afnName},
                             {kSchemeFn, IntToStr(item.Fn)},
                             {kSchemeStatus, kNotSent},
                             {kSchemePn, IntToStr(item.Pn)}}});
    items_.push_back(item);
}

void TFormScheme::SetStatus(size_t row, const char* text) {
    TControlValues::TRows rows = cxTreeList->Rows();
    if (row >= rows.size()) return;
    rows[row][kSchemeStatus] = text;
    cxTreeList->SetRows(rows);
}

void TFormScheme::UnmarkCalls(uint64_t failed) {
    const std::vector<uint64_t> queued = watch_.Queued();
    for (const auto& [call, row] : rowCalls_)
        if (call == failed || std::find(queued.begin(), queued.end(), call) != queued.end()) SetStatus(row, kNotSent);
}

void TFormScheme::BtnSendClick() {
    // The scheme waits between its rows: while a wait runs (this scheme's own among them) it is
    // refused before a status changes or a row goes out.
    RefuseWhileWaiting();
    const int pause = StrToInt(EdtInterval->text().toStdString());
    TMainForm* window = MainForm.data();
    for (size_t i = 0; i < items_.size(); ++i) SetStatus(i, kNotSent);
    if (!window) return;
    TSendEngine& engine = window->SendEngine();
    // Every row goes to the terminal selected now, whatever frames select during the pauses.
    TSendTarget target = engine.TakeTarget();
    // Every way the scheme stops on its own (its terminal gone, a row that did not go or whose
    // call failed, before or after the last row was queued) ends here and is told once by the
    // watch, which drops the rows still queued: the row that did not go and those are "未发送".
    running_ = true;
    rowCalls_.clear();
    watch_.Arm(engine, {target}, "测试方案", [this](const TSendOutcome& why) {
        UnmarkCalls(why.Call);
        return std::exchange(running_, false);
    });
    // A window closed during the run (Closed) stops it at once; it is freed once this returns,
    // never inside its own pause.
    struct TRun {
        QPointer<TFormScheme> self;
        explicit TRun(TFormScheme& form) : self(&form) { form.sending_ = true; }
        ~TRun() {
            if (!self) return;
            self->running_ = self->sending_ = false;
            ToolRunEnded(*self);
        }
    } const run(*this);
    const QPointer<TFormScheme>& self = run.self;
    for (size_t i = 0; i < items_.size() && running_; ++i) {
        TSendFrameStream stream;
        const TSendOutcome sent = watch_.Send([&] {
            engine.SendFrameFor(stream, items_[i].Afn, static_cast<uint16_t>(items_[i].Fn), items_[i].Pn, target);
        });
        if (!self) return;
        if (!sent.Left()) break;
        if (sent.Call != 0) rowCalls_.emplace_back(sent.Call, i);
        SetStatus(i, kSent);
        if (!running_) break;  // stopped while the row went
        // The pause ends with the scheme's stop.
        const TWaitDeadline paused(pause > 0 ? pause : 0);
        WaitUntil([&] { return !self || !running_ || paused.Passed(); }, -1, "测试方案");
        if (!self) return;
    }
}

namespace {
// One hidden instance from start-up, then a new window for each choice.
[[maybe_unused]] const bool registered = [] {
    RegisterToolForm<TFormScheme>("NScheme", &FormScheme);
    TToolForm tool = *FindToolForm("NScheme");
    tool.AtStartup = true;
    return RegisterToolForm("NScheme", std::move(tool));
}();
}  // namespace
