#include "editors/A6Commands.h"

#include <QLineEdit>
#include <memory>

#include "PubDef/AFN06/TAFN6_Basic_Class.h"
#include "PubDef/Common/SysUtils.h"
#include "console/FUpdateFiles2.h"
#include "console/MenuTable.h"
#include "console/ReplyDispatch.h"
#include "console/UnitMain.h"
#include "editors/A6Answers.h"
#include "editors/A6AuthSets.h"
#include "editors/A6KeySets.h"
#include "editors/EditorBase.h"
#include "platform/Dialogs.h"

namespace {

// A form that runs its procedure itself: the link checked, the form shown modally from its
// variable, freed and the variable cleared when it closes.
template <class TForm>
TMenuHandlers::Handler SelfContained(QPointer<TForm>& var) {
    return [&var](TMainForm&, const TMenuRow&) {
        if (EditorHost().RefuseRequestWhileWaiting) EditorHost().RefuseRequestWhileWaiting();
        if (EditorHost().CheckFrontLink) EditorHost().CheckFrontLink();
        OpenEditor<TForm>(var, {}, {});
    };
}

// A request without data unit whose answer's random number is only shown.
void UnarmedQuery(TMainForm& window, const TMenuRow& row) {
    window.ReplyDispatch().Core.FMacArmed = 0;
    if (EditorHost().QueryFn) EditorHost().QueryFn(0x06, static_cast<uint16_t>(row.Fn), 0);
}

// A device command's line: ok, or failed and the result.
void Outcome(int result, const char* ok, const char* failed) {
    A6::Down(result == 0 ? std::string(ok) : failed + IntToStr(result));
}

}  // namespace

void AFN6FN006Click() {
    // Its frame would wait: refused before the form shows while another wait runs.
    if (EditorHost().RefuseRequestWhileWaiting) EditorHost().RefuseRequestWhileWaiting();
    // F6 goes to the terminal selected now, whatever the form's time selects.
    auto target = std::make_shared<TSendTarget>(EditorHost().TakeTarget ? EditorHost().TakeTarget() : TSendTarget{});
    OpenEditor<TFPubKeyCheck>(FPubKeyCheck, {}, [target](TFPubKeyCheck& form) {
        if (EditorHost().CheckFrontLink) EditorHost().CheckFrontLink();
        auto unit = TAFN6_F6_Class::Create<TAFN6_F6_Class>();
        unit->Rec.SetUint("KeyType", static_cast<uint64_t>(form.Index("cbPubKeyType") + 1));
        unit->Rec.SetBytes("MasterRandom", form.Buffer.data(), 8);
        unit->Rec.SetBytes("Signature", form.Buffer.data() + 8, 128);
        A6::Send(*target, 6, [&unit](TMemoryStream& s) { unit->WriteToStream(s); });
    });
}

void N14Click() {
    std::unique_ptr<TFUpdateFiles2> form(new TFUpdateFiles2(EditorHost().MainWindow.data()));
    FUpdateFiles2 = form.get();
    if (Dialogs::exec(*form) != QDialog::Accepted) return;
    const int r = EditorHost().CipherBox().ConnectDevice(
        form->edtServerIP->text().toStdString(), form->edtPort->text().toStdString(), form->Edit1->text().toStdString());
    Outcome(r, "打开设备1成功", "打开设备1失败");
}

void RegisterSecurityCommands(TMenuHandlers& h) {
    for (const char* name : {"AFN6FN005", "AFN6FN011", "N16", "AFN6FN015"}) h.SetByName(name, UnarmedQuery);
    h.SetByName("AFN6FN006", [](TMainForm&, const TMenuRow&) { AFN6FN006Click(); });
    h.SetByName("N7", SelfContained(FA6F8N1Set));
    h.SetByName("N8", SelfContained(FA6F8N2Set));
    h.SetByName("N10", SelfContained(FA6F8N3Set));
    h.SetByName("N11", SelfContained(FA6F8N8Set));
    h.SetByName("AFN6FN009", SelfContained(FA6F9Set));
    h.SetByName("AFN6FN010", SelfContained(FA6F10Set));
    h.SetByName("AFN6FN012", SelfContained(FA6F12Set));
    h.SetByName("AFN6FN014", SelfContained(FA6F13Set));
    h.SetByName("AFN6FN016", SelfContained(FA6F16Set));
    h.SetByName("AFN6FN019", SelfContained(FA6F19Set));
    h.SetByName("AFN6FN020", SelfContained(FA6F20Set));
    h.SetByName("AFN6FN021", SelfContained(FA6F21Set));
    h.SetByName("N17", [open = SelfContained(FA6F12SetNEW)](TMainForm& window, const TMenuRow& row) {
        // The start-up instance gives way to the one the operator works with.
        delete FA6F12SetNEW.data();
        open(window, row);
    });
    h.SetByName("N14", [](TMainForm&, const TMenuRow&) { N14Click(); });
    h.SetByName("N21", [](TMainForm&, const TMenuRow&) {
        Outcome(EditorHost().CipherBox().OpenDevice(), "打开设备2成功", "打开设备2失败");
    });
    h.SetByName("N15", [](TMainForm&, const TMenuRow&) {
        Outcome(EditorHost().CipherBox().CloseDevice(), "关闭设备成功", "关闭设备失败");
    });
}

void WireSecurity(TMainForm& window) {
    RegisterSecurityCommands(MenuHandlers());
    window.RefreshMenuHandlers();
    SubscribeA6Answers(window.ReplyDispatch().Replies(), window);
    delete FA6F12SetNEW.data();
    FA6F12SetNEW = new TFA6F12SetNEW(&window);
}
