#include "console/ToolOpeners.h"

#include <QComboBox>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "PubDef/Common/SysUtils.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "PubDef/Share/PubShare.h"
#include "console/FrameHelpers.h"
#include "console/MenuTable.h"
#include "console/UnitMain.h"
#include "platform/Dialogs.h"
#include "platform/ScreenFit.h"
#include "platform/TypedFields.h"
#include "platform/WaitLoop.h"

namespace {
// How an opener treats its form.
enum class TLife {
    Modal,             // a new instance shown modally, freed after
    FreedOnOk,         // freed when closed with OK; otherwise kept hidden until the next opening
    FreedOnCancel,     // freed when closed with Cancel; otherwise kept hidden until the next opening
    WhenEmpty,         // created only when its form variable is empty (cleared as it closes); freed
                       // after
    SendOnOk,          // modal; OK: link check and its data unit sent with Pn 0; freed after
    Modeless,          // a new instance each time, shown modeless, owned by the main window, freed
                       // once closed and its run has ended (TToolRun)
    MultiDataId,       // the multi data-identifier query
};

struct TToolRow {
    const char* Item;
    TLife Life;
    uint8_t Afn = 0;
    uint16_t Fn = 0;
};

const TToolRow kToolRows[] = {
    {"P1", TLife::FreedOnOk},                 // production set-up
    {"N5", TLife::WhenEmpty},                 // terminal upgrade
    {"FTP1", TLife::SendOnOk, 0x0F, 97},      // FTP upgrade
    {"N3", TLife::Modal},                     // automatic calibration
    {"N6", TLife::FreedOnCancel},             // manual calibration
    {"C1", TLife::Modal},                     // parameter manager: "关闭" is Cancel, so freed on close
    {"N4", TLife::Modeless},                  // self-defined frames
    {"mniN5", TLife::Modal},                  // file download: a kept window took every 0FH F1 answer
    {"mniN6", TLife::Modal},                  // cyclic clock query
    {"mniN7", TLife::Modeless},               // frame parser
    {"NScheme", TLife::Modeless},             // test schemes
    {"N13", TLife::MultiDataId},              // multi data-identifier query
    {"mniN18", TLife::FreedOnCancel},         // data statistics
    {"AFN10F001", TLife::Modal},              // transparent forwarding: the form sends itself
    {"AFN10F009", TLife::SendOnOk, 0x10, 9},  // meter reading forwarding
};

const TToolRow* FindRow(const std::string& item) {
    for (const TToolRow& r : kToolRows)
        if (item == r.Item) return &r;
    return nullptr;
}

std::map<std::string, TToolForm>& Forms() {
    static std::map<std::string, TToolForm> forms;
    return forms;
}

bool Serves(const TMenuRow& row) { return FindRow(row.Name) && FindToolForm(row.Name); }

// ---- freeing a form only where nothing of it runs

// Marks a form its opener kept hidden once its run through Dialogs::Run has returned.
const char* const kKeptHidden = "termbenchKeptHidden";

// A form left hidden by an earlier opening goes before the next one is made, once no wait runs
// (its own, maybe: it would return into a form that has gone). One still in its modal run
// (closed inside a wait of its own) is freed as that run returns, a newer one having taken its
// place.
void FreeKept(const TToolForm& tool) {
    QDialog* kept = tool.Current();
    if (!kept || kept->isVisible() || !kept->property(kKeptHidden).toBool()) return;
    if (WaitRunning())
        Dialogs::FreeClosed(*kept);
    else
        delete kept;
}

// A form closed for good: gone for the operator at once, its variable cleared, so that the
// next choice makes a new one whatever frees this one later.
Dialogs::TAfter Freed(const std::function<void(QDialog&)>& forget, QDialog& form) {
    if (forget) forget(form);
    return Dialogs::TAfter::Free;
}

// Every opening runs its form through Dialogs::Run: modal as ever, but while a wait runs the
// form shows without a loop of its own and what follows its closing runs then.
void RunThenFree(const TToolForm& tool, QDialog* form) {
    Dialogs::Run(form, [forget = tool.Forget](QDialog& f, int) { return Freed(forget, f); });
}

// ---- modeless windows

const char* const kFreedWhenClosed = "termbenchFreedWhenClosed";

bool RunGoesOn(const QDialog& form) {
    const auto* run = dynamic_cast<const TToolRun*>(&form);
    return run && run->RunGoesOn();
}

// Frees a modeless tool's window once it is closed and nothing of it runs: it hears the close
// as the form's own run does, after it.
class TClosedToolFreer : public QObject {
public:
    explicit TClosedToolFreer(QDialog& form) : QObject(&form), closed_(form, [&form] { ToolRunEnded(form); }) {}

private:
    TOnClose closed_;
};

void FreeWhenClosed(QDialog& form) {
    // A window shown again (a period send that runs unseen) has its freer.
    if (form.property(kFreedWhenClosed).toBool()) return;
    form.setProperty(kFreedWhenClosed, true);
    new TClosedToolFreer(form);
}
}  // namespace

bool ToolRunEnded(QDialog& form) {
    if (!form.property(kFreedWhenClosed).toBool() || form.isVisible() || RunGoesOn(form)) return false;
    Dialogs::FreeClosed(form);
    return true;
}

bool RegisterToolForm(const std::string& item, TToolForm form, const char* file) {
    if (!form.SourceFile) form.SourceFile = file;
    Forms()[item] = std::move(form);
    return true;
}

const TToolForm* FindToolForm(const std::string& item) {
    auto it = Forms().find(item);
    return it == Forms().end() || !it->second.Create ? nullptr : &it->second;
}

void RegisterToolOpeners(TMenuHandlers& handlers) {
    const auto open = [](TMainForm& window, const TMenuRow& row) { OpenTool(window, row.Name); };
    handlers.SetForRows(TMenuKind::Tool, "tools", Serves, open);
    handlers.SetForRows(TMenuKind::Forward, "tools", Serves, open);
}

void CreateStartupToolForms(TMainForm& window) {
    for (const auto& [item, tool] : Forms())
        if (tool.AtStartup && tool.Create) tool.Create(&window)->hide();
}

void OpenTool(TMainForm& window, const std::string& item) {
    const TToolRow* row = FindRow(item);
    const TToolForm* tool = FindToolForm(item);
    if (!row || !tool) return;
    QWidget* owner = &window;
    switch (row->Life) {
        case TLife::Modal:
            RunThenFree(*tool, tool->Create(owner));
            break;
        case TLife::FreedOnOk:
        case TLife::FreedOnCancel: {
            FreeKept(*tool);
            const int freeing = row->Life == TLife::FreedOnOk ? QDialog::Accepted : QDialog::Rejected;
            // Kept hidden, unless a newer one was opened while it ran.
            Dialogs::Run(tool->Create(owner), [freeing, tool](QDialog& form, int result) {
                if (result == freeing || tool->Current() != &form) return Freed(tool->Forget, form);
                form.setProperty(kKeptHidden, true);
                return Dialogs::TAfter::Keep;
            });
            break;
        }
        case TLife::WhenEmpty: {
            QDialog* form = tool->Current();
            // One closed is gone, whatever frees it later: a new one takes its place.
            if (form && Dialogs::Closed(*form)) form = nullptr;
            // Shown already (opened while a wait ran): it stays the one.
            if (form && form->isVisible()) {
                form->raise();
                break;
            }
            RunThenFree(*tool, form ? form : tool->Create(owner));
            break;
        }
        case TLife::SendOnOk: {
            // A frame that would wait: refused before the form shows while another wait runs.
            window.SendEngine().RefuseRequestWhileWaiting();
            // The frame goes to the terminal selected now, whatever the form's time selects.
            QPointer<TMainForm> main(&window);
            Dialogs::Run(tool->Create(owner),
                         [main, build = tool->Build, forget = tool->Forget, row,
                          target = window.SendEngine().TakeTarget()](QDialog& form, int result) mutable {
                             Freed(forget, form);
                             if (result != QDialog::Accepted || !main) return Dialogs::TAfter::Free;
                             main->CheckFrontLink();
                             TSendFrameStream stream;
                             if (build) build(form, stream);
                             main->SendEngine().SendFrameFor(stream, row->Afn, row->Fn, 0, target);
                             return Dialogs::TAfter::Free;
                         });
            break;
        }
        case TLife::Modeless: {
            QDialog* form = tool->Create(owner);
            form->setModal(false);
            FreeWhenClosed(*form);
            FitToScreen(*form);
            form->show();
            break;
        }
        case TLife::MultiDataId:
            N13Click(window);
            break;
    }
}

// ---------------------------------------------------------------- multi data-identifier query

const std::vector<std::string>& MultiDataIdAfnItems() {
    static const std::vector<std::string> items = {"04-设置参数",   "05-控制命令",     "09-请求终端配置及信息",
                                                   "0A-查询参数",   "0B-请求任务数据", "0C-请求1类数据",
                                                   "0D-请求2类数据"};
    return items;
}

std::optional<TMultiDataIdFrame> MultiDataIdFrame(const std::string& afnText, const std::vector<TMultiDataIdRow>& rows) {
    // An empty table sends nothing.
    if (rows.empty()) return std::nullopt;
    TMultiDataIdFrame frame;
    frame.Afn = static_cast<uint8_t>(StrToInt("$" + afnText.substr(0, 2)));
    for (size_t i = 0; i < rows.size(); ++i) {
        // Fn and Pn as typed: one that DT or DA cannot name is refused naming the cell, never
        // sent as another.
        const auto number = [i](const std::string& text, const char* column, const TFieldRange& range) {
            const std::string cell = "第" + std::to_string(i + 1) + "行“" + column + "”";
            return static_cast<uint16_t>(NamedField(cell, [&] { return TypedWhole(range, text); }));
        };
        const uint16_t fn = number(rows[i].Fn, "FN", FnRange());
        const uint16_t pn = number(rows[i].Pn, "PN", PnRange());
        if (i == 0) {
            frame.Fn = fn;
            frame.Pn = pn;
        } else {
            uint8_t id[4];
            PnToDA(id[0], id[1], pn);
            FnToDT(id[2], id[3], fn);
            frame.Data.insert(frame.Data.end(), id, id + 4);
        }
        const std::vector<uint8_t> data =
            NamedField("第" + std::to_string(i + 1) + "行“数据内容”", [&] { return TypedHex(rows[i].Data); });
        frame.Data.insert(frame.Data.end(), data.begin(), data.end());
    }
    return frame;
}

namespace {
// The frame the closed form checked, to the command's terminal; none, nothing.
void SendMultiDataId(TMainForm& window, QDialog& form, TSendTarget& target) {
    const auto* checked = dynamic_cast<const TMultiDataIdChecked*>(&form);
    if (!checked || !checked->Frame) return;
    const TMultiDataIdFrame& frame = *checked->Frame;
    TSendFrameStream stream;
    if (!frame.Data.empty()) stream.Write(frame.Data.data(), frame.Data.size());
    window.SendEngine().SendFrameFor(stream, frame.Afn, frame.Fn, frame.Pn, target);
}
}  // namespace

void N13Click(TMainForm& window) {
    const TToolForm* tool = FindToolForm("N13");
    if (!tool) return;
    window.SendEngine().RefuseRequestWhileWaiting();
    // The first click frees the instance made at start-up; one shown already (opened while a
    // wait ran) stays the one; one closed goes as its close freed it.
    if (QDialog* old = tool->Current(); old && !Dialogs::Closed(*old)) {
        if (old->isVisible()) {
            old->raise();
            return;
        }
        delete old;
    }
    std::unique_ptr<QDialog> form(tool->Create(nullptr));
    if (auto* combo = form->findChild<QComboBox*>(QStringLiteral("CbAFNType"))) {
        combo->clear();
        for (const std::string& item : MultiDataIdAfnItems()) combo->addItem(QString::fromStdString(item));
        combo->setCurrentIndex(0);
    }
    QPointer<TMainForm> main(&window);
    // The frame goes to the terminal selected now, whatever the form's time selects.
    Dialogs::Run(form.release(), [main, forget = tool->Forget, target = window.SendEngine().TakeTarget()](
                                     QDialog& form, int result) mutable {
        Freed(forget, form);
        if (result == QDialog::Accepted && main) SendMultiDataId(*main, form, target);
        return Dialogs::TAfter::Free;
    });
}
