// The commands of the production form (frmProduce.h): communication parameters, plans and the
// lock, address, clock and reset, parameter check and calibration.
#include "tools/frmProduce.h"
#include "tools/frmProduceShared.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cstdlib>
#include <memory>
#include <limits>

#include "PubDef/AFN04/PubA4FrmG1.h"
#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "PubDef/AFN04/TAFN4_F240_Class.h"
#include "PubDef/AFN05/TAFN5_Basic_Class.h"
#include "PubDef/AFN0C/PubACFrmG1.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "console/FrameHelpers.h"
#include "console/ReplyDispatch.h"
#include "console/ToolOpeners.h"
#include "editors/A4F1Set.h"
#include "editors/A4F4Set.h"
#include "editors/A4F7Set.h"
#include "editors/EditorBase.h"
#include "editors/EditorEntry.h"
#include "platform/FormBuilder.h"
#include "platform/Guarded.h"
#include "platform/IniFile.h"
#include "platform/InputChecks.h"
#include "platform/ProgramDir.h"
#include "platform/TypedFields.h"
#include "platform/UiPrompt.h"
#include "platform/WaitLoop.h"
#include "tools/ParamImage.h"

using namespace ProduceShared;

namespace {

// One key of a plan section: its control and the value used when the key is missing.
enum class TKeyKind { Text, Bool, Index };
// Both LoadPlan and BtnPlanClick walk the same table, so a row added there is restored and saved
// without further code. Kind decides which typed accessor of the ini file and of the control
// values is used, and it must suit the control named in the row.
struct TPlanKey {
    // Key names can mislead. The key MastIPEdit belongs to the control edtMastIPEdit of the F7
    // group, while the control MastIPEdit of the F3 group is stored under MastIP. Renaming a key
    // makes plans already saved fall back to the default for that row.
    const char* Key;
    const char* Control;
    TKeyKind Kind;
    // LoadPlan takes this for Text rows. Bool and Index rows fall back to the 1 and 0 written in
    // its switch, which the "1" and "0" in the table mirror, so the two places have to be changed
    // together.
    const char* Default;
};
// Addresses and the SMS centre default to values that name nobody.
const TPlanKey kPlanKeys[] = {
    {"MastIP", "MastIPEdit", TKeyKind::Text, "0.0.0.0"},
    {"BackIP", "BackIPEdit", TKeyKind::Text, "0.0.0.0"},
    {"GateWayIP", "GateWayIPEdit", TKeyKind::Text, "0.0.0.0"},
    {"ProxyIP", "ProxyIPEdit", TKeyKind::Text, "0.0.0.0"},
    {"MastPort", "MastPortEdit", TKeyKind::Text, "8601"},
    {"BackPort", "BackPortEdit", TKeyKind::Text, "8601"},
    {"GateWayPort", "GateWayPortEdit", TKeyKind::Text, "8601"},
    {"ProxyPort", "ProxyPortEdit", TKeyKind::Text, "8601"},
    {"APN", "APNEdit", TKeyKind::Text, "cmnet"},
    {"Z", "ZEdit", TKeyKind::Text, "0000000000000000"},
    {"SM", "SMEdit", TKeyKind::Text, "0000000000000000"},
    {"RTS", "RTSEdit", TKeyKind::Text, "50"},
    {"SendDelay", "SendDelayEdit", TKeyKind::Text, "1"},
    {"TimeOut", "TimeOutEdit", TKeyKind::Text, "5"},
    {"RetryNum", "RetryNumEdit", TKeyKind::Text, "3"},
    {"HeartCycle", "HeartCycleEdit", TKeyKind::Text, "15"},
    {"1Type", "cb1Type", TKeyKind::Bool, "1"},
    {"2Type", "cb2Type", TKeyKind::Bool, "1"},
    {"3Type", "cb3Type", TKeyKind::Bool, "1"},
    {"MastIPEdit", "edtMastIPEdit", TKeyKind::Text, "0.0.0.0"},
    {"GateWayIPEdit", "edtGateWayIPEdit", TKeyKind::Text, "0.0.0.0"},
    {"ProxyIPEdit", "edtProxyIPEdit", TKeyKind::Text, "0.0.0.0"},
    {"NetMaskIPEdit", "edtNetMaskIPEdit", TKeyKind::Text, "255.255.255.1"},
    {"ProxyType", "cbProxyType", TKeyKind::Index, "0"},
    {"ProxyPortEdit", "edtProxyPortEdit", TKeyKind::Text, "0"},
    {"ConnectType", "cbConnectType", TKeyKind::Index, "0"},
    {"UserNameLen", "edtUserNameLen", TKeyKind::Text, "0"},
    {"PWDLen", "edtPWDLen", TKeyKind::Text, "0"},
    {"UserName", "edtUserName", TKeyKind::Text, ""},
    {"PWD", "edtPWD", TKeyKind::Text, ""},
    {"ListeningPort", "edtListeningPort", TKeyKind::Text, "0"},
};

// The text fields of each group by object name. SetLocked goes through all four lists, and
// BtnCommParamGetClick also empties the F3, F4 and F7 lists before asking, so a field added to one
// of those takes part in both.
const char* const kF1Edits[] = {"RTSEdit", "SendDelayEdit", "TimeOutEdit", "RetryNumEdit", "HeartCycleEdit"};
const char* const kF3Edits[] = {"MastIPEdit",    "MastPortEdit", "BackIPEdit",    "BackPortEdit", "GateWayIPEdit",
                                "GateWayPortEdit", "ProxyIPEdit", "ProxyPortEdit", "APNEdit"};
const char* const kF4Edits[] = {"ZEdit", "SMEdit"};
const char* const kF7Edits[] = {"edtMastIPEdit",  "edtNetMaskIPEdit", "edtGateWayIPEdit", "edtProxyIPEdit",
                                "edtProxyPortEdit", "edtUserNameLen",  "edtUserName",      "edtPWDLen",
                                "edtPWD",           "edtListeningPort"};
// The order matters: Button1Click pairs entry i with the unit's fields PA, PB, PC, QA, QB, QC by
// index, so entry 3 (QAEdit) fills QA. Reordering one list alone would send values under the wrong
// field.
const char* const kPowerEdits[] = {"PAEdit", "PBEdit", "PCEdit", "QAEdit", "QBEdit", "QCEdit"};

// Holds TermAddrFN, the choice between F201 and F250 for the address. It stands outside the
// numbered plan sections, so one setting serves whichever plan is loaded.
constexpr const char* kProduction = "Production";

// The decimal number typed into an edit as the single-precision float the calibration commands
// send, rounded to the nearest one; a number no float holds is refused naming the edit.
float SingleOf(const QLineEdit& edit) {
    return NamedField(EditLabel(edit), [&] { return TypedSingle(Str(edit.text())); });
}
// The name of the form's waits between its frames, in the message that refuses another.
constexpr const char* kWaitName = "生产调试";

}  // namespace

void TProduceForm::Pause(unsigned ms) {
    // Ends early when the sequence ends on its own (told) or is stopped by the window's closing.
    WaitUntil([this] { return !run_.Running(); }, static_cast<int>(ms), kWaitName);
    // Thrown rather than returned, so that the calling click method is left at once: the frames
    // after this pause are not sent, and the TSequence destructor still clears inSequence_ on the
    // way out.
    if (!run_.Running()) throw SilentAbort();
}

// ---- communication parameters --------------------------------------------------------------

void TProduceForm::BtnCommParamSetClick() {
    // A sequence with pauses: refused before anything is checked, shown or sent.
    RefuseWhileWaiting();
    // findChild gives null for an unknown name and the result is used directly, so each name
    // passed here must be the object name of a check box on this form.
    const auto box = [this](const char* name) { return findChild<QCheckBox*>(QString::fromLatin1(name))->isChecked(); };
    const auto edit = [this](const char* name) { return findChild<QLineEdit*>(QString::fromLatin1(name)); };
    if (!box("CBF1") && !box("CBF3") && !box("CBF4") && !box("CBF7")) {
        Prompt().Message(QStringLiteral("请至少选择一个参数！！"));
        return;
    }
    // Every ticked group's fields are checked and its data unit built before the first frame
    // goes: a field refused in any group sends nothing.
    std::unique_ptr<TAFN4_F1_Class> f1;
    std::unique_ptr<TAFN4_F3_Class> f3;
    std::unique_ptr<TAFN4_F7_Class> f7;
    std::unique_ptr<TAFN4_F4_Class> f4;
    if (box("CBF1")) {
        // The numbers read into n are dropped. These calls are made for their range checks;
        // BuildA4F1 takes the values from the snapshot of the controls read afterwards.
        int32_t n = 0;
        CheckIntEdit(edit("RTSEdit"), n, 0, 255, {}, false);
        CheckIntEdit(edit("SendDelayEdit"), n, 0, 255, {}, false);
        // 4095 is the largest number of 12 bits, and the retry limit of 3 the largest of 2 bits,
        // whereas the other fields of this group may fill a whole byte.
        CheckIntEdit(edit("TimeOutEdit"), n, 0, 4095, {}, false);
        CheckIntEdit(edit("RetryNumEdit"), n, 0, 3, {}, false);
        CheckIntEdit(edit("HeartCycleEdit"), n, 0, 255, {}, false);
        const TControlValues v = ReadControls(*this);
        // The F1 editor's build names the confirmation boxes cb1type ... cb3type.
        TControlValues values = v;
        // The names differ only in the case of one letter: for k = "1" the state of cb1Type is
        // entered under cb1type. Without the copies the F1 build would not find the boxes under
        // the names it uses.
        for (const char* k : {"1", "2", "3"})
            values.SetChecked(std::string("cb") + k + "type", v.Checked(std::string("cb") + k + "Type"));
        f1 = NewUnit<TAFN4_F1_Class>();
        BuildA4F1(values, *f1);
    }
    if (box("CBF3")) {
        // The main and backup ports keep variables of their own because they are written into the
        // unit below. The gateway and proxy ports share n, as only their range matters here.
        int32_t mainPort = 0, backupPort = 0, n = 0;
        CheckIntEdit(edit("MastPortEdit"), mainPort, 0, 65535, {}, false);
        CheckIntEdit(edit("BackPortEdit"), backupPort, 0, 65535, {}, false);
        CheckIntEdit(edit("GateWayPortEdit"), n, 0, 65535, {}, false);
        CheckIntEdit(edit("ProxyPortEdit"), n, 0, 65535, {}, false);
        uint8_t main[4], backup[4], gateway[4], proxy[4];
        // All four addresses must read correctly, or the method ends here with nothing sent for
        // any group. The unit itself takes the main and backup addresses with their ports, and the
        // APN.
        if (!ReadIpEdit(edit("MastIPEdit"), main) || !ReadIpEdit(edit("BackIPEdit"), backup) ||
            !ReadIpEdit(edit("GateWayIPEdit"), gateway) || !ReadIpEdit(edit("ProxyIPEdit"), proxy))
            return;
        QLineEdit* apnEdit = edit("APNEdit");
        const TGbkText apn = FocusRefused(*apnEdit, [&] { return EditGbk(*apnEdit, 16); });
        f3 = NewUnit<TAFN4_F3_Class>();
        f3->Rec.SetBytes("MainIp", main, 4);
        f3->Rec.SetUint("MainPort", static_cast<uint64_t>(mainPort));
        f3->Rec.SetBytes("BackupIp", backup, 4);
        f3->Rec.SetUint("BackupPort", static_cast<uint64_t>(backupPort));
        f3->Rec.SetGbk("Apn", apn);
    }
    if (box("CBF4")) {
        // Each number is named as this form labels it.
        for (const char* name : kF4Edits) {
            QLineEdit* number = edit(name);
            // The digits returned are not kept; the call is there to refuse a bad number. The
            // inner wrapper puts the form's label into the refusal, and the outer one ties it to
            // the edit. BuildA4F4 then reads the controls itself.
            FocusRefused(*number,
                         [&] { NamedField(EditLabel(*number), [&] { A4F4Digits(number->text().toStdString()); }); });
        }
        f4 = NewUnit<TAFN4_F4_Class>();
        BuildA4F4(ReadControls(*this), *f4);
    }
    if (box("CBF7")) {
        // Overwritten by each check and not used later: BuildA4F7 reads the addresses from the
        // controls once all checks have passed.
        TIPAddress ip;
        int32_t n = 0;
        CheckIPEdit(edit("edtMastIPEdit"), ip);
        CheckIPEdit(edit("edtNetMaskIPEdit"), ip);
        CheckIPEdit(edit("edtGateWayIPEdit"), ip);
        CheckIPEdit(edit("edtProxyIPEdit"), ip);
        CheckIntEdit(edit("edtProxyPortEdit"), n, 0, 65535, {}, false);
        const auto length = [&](const char* lenEdit, const char* textEdit, const char* msg) {
            int32_t len = 0;
            CheckIntEdit(edit(lenEdit), len, 0, 20, {}, false);
            QLineEdit* text = edit(textEdit);
            // The limit is 255, not 20, so that an overlong text still gets as far as the
            // comparison with its length field. As that length is at most 20, a name of 25 letters
            // is refused there as a mismatch, whatever length was typed.
            const TGbkText gbk = EditGbk(*text, std::numeric_limits<uint8_t>::max());
            // The typed length must equal the size of the GBK text exactly, not merely cover it:
            // "admin" needs 5, and both 4 and 6 are refused. An empty text goes with 0, which is
            // also the plan default.
            ShowCheckError(static_cast<int32_t>(gbk.size()) != len, QString::fromUtf8(msg), text);
        };
        length("edtUserNameLen", "edtUserName", "输入的用户名和定义的长度不一致");
        length("edtPWDLen", "edtPWD", "输入的密码和定义的长度不一致");
        CheckIntEdit(edit("edtListeningPort"), n, 0, 65535, {}, false);
        f7 = NewUnit<TAFN4_F7_Class>();
        BuildA4F7(ReadControls(*this), *f7);
    }

    // Created only after every check, so a refused field or early return never starts a sequence.
    // It lives to the end of the method, which keeps all the frames below on the terminal selected
    // at this moment.
    const TSequence sequence(*this);
    // A unit that is not null stands for a ticked group. The boxes and fields are not read again,
    // so what the operator changes during a pause does not alter the frames still to go.
    if (f1) {
        SendUnit(0x04, 1, [&](TSendFrameStream& s) { WriteUnit(*f1, s); });
        ClearInfo();
        Info("发送：设置通讯参数F1...");
        Pause(100);
    }
    if (f3) {
        SendUnit(0x04, 3, [&](TSendFrameStream& s) { WriteUnit(*f3, s); });
        Info("发送：设置通讯参数F3...");
        Pause(100);
    }
    if (f7) {
        SendUnit(0x04, 7, [&](TSendFrameStream& s) { WriteUnit(*f7, s); });
        Info("发送：设置通讯参数F7...");
        Pause(100);
    }
    // F4 goes last, after F7, and needs no pause behind it. With all four groups ticked the order
    // is F1, F3, F7, F4 with three pauses of 100 ms, about 300 ms of waiting in all.
    if (f4) {
        SendUnit(0x04, 4, [&](TSendFrameStream& s) { WriteUnit(*f4, s); });
        Info("发送：设置通讯参数F4...");
    }
}

void TProduceForm::BtnCommParamGetClick() {
    RefuseWhileWaiting();
    const auto box = [this](const char* name) { return findChild<QCheckBox*>(QString::fromLatin1(name))->isChecked(); };
    const auto clear = [this](const char* name) { findChild<QLineEdit*>(QString::fromLatin1(name))->clear(); };
    const bool any = box("CBF1") || box("CBF3") || box("CBF4") || box("CBF7");
    if (!any) {
        Prompt().Message(QStringLiteral("请至少选择一个参数！！"));
        return;
    }
    const TSequence sequence(*this);
    if (box("CBF1")) {
        clear("HeartCycleEdit");
        Query(0x0A, 1);
        Pause(100);
    }
    if (box("CBF3")) {
        // Emptied before the query, not after it: an answer may arrive during the pause, and
        // clearing later would wipe it. What the fields show afterwards is therefore not left over
        // from a plan or an earlier terminal.
        for (const char* e : kF3Edits) clear(e);
        Query(0x0A, 3);
        Pause(100);
    }
    if (box("CBF4")) {
        for (const char* e : kF4Edits) clear(e);
        Query(0x0A, 4);
    }
    if (box("CBF7")) {
        for (const char* e : kF7Edits) clear(e);
        findChild<QComboBox*>(QStringLiteral("cbProxyType"))->setCurrentIndex(0);
        findChild<QComboBox*>(QStringLiteral("cbConnectType"))->setCurrentIndex(0);
        Query(0x0A, 7);
    }
    ClearInfo();
    Info("发送：读取通讯参数F1,F3,F4,F7...");
}

void TProduceForm::BtnOKClick() { accept(); }

// ---- plans and the lock --------------------------------------------------------------------

void TProduceForm::LoadPlan(int index) {
    const IniFile ini = Config();
    // The section is found by the entry's position, not its name, because two entries share a
    // name. Entry 5 reads the section named kPlanSection followed by 5, so reordering the plan
    // list would attach saved plans to other names.
    const std::string section = kPlanSection + IntToStr(index);
    // Values are gathered here and written to the form in one go at the end, so no control changes
    // until every key has been read.
    TControlValues v;
    for (const TPlanKey& k : kPlanKeys) {
        switch (k.Kind) {
            case TKeyKind::Text:
                v.Set(k.Control, ini.ReadString(section, k.Key, k.Default));
                break;
            case TKeyKind::Bool:
                v.SetChecked(k.Control, ini.ReadInteger(section, k.Key, 1) != 0);
                break;
            case TKeyKind::Index:
                v.SetIndex(k.Control, ini.ReadInteger(section, k.Key, 0));
                break;
        }
    }
    // A missing key counts as 201. Any stored number other than 201 selects rb250, not just 250
    // itself.
    const bool f201 = ini.ReadInteger(kProduction, "TermAddrFN", 201) == 201;
    v.SetChecked(f201 ? "rb201" : "rb250", true);
    WriteControls(*this, v);
}

// The plan replaces what the controls hold without asking, so edits that were not stored with
// BtnPlanClick are lost when another entry is picked.
void TProduceForm::CBPlanSelect() { LoadPlan(findChild<QComboBox*>(QStringLiteral("CBPlan"))->currentIndex()); }

void TProduceForm::BtnPlanClick() {
    // SetLocked also disables the BtnPlan button; this test keeps the rule for a call that reaches
    // the method by another way.
    if (findChild<QCheckBox*>(QStringLiteral("CBLock"))->isChecked()) {
        Prompt().Information(QStringLiteral("参数锁定，禁止修改参数！"), QStringLiteral("系统提示"));
        return;
    }
    auto* plan = findChild<QComboBox*>(QStringLiteral("CBPlan"));
    if (Prompt().Question(QStringLiteral("即将存储为方案[") + plan->currentText() + QStringLiteral("]，确定？")) !=
        UiPrompt::Answer::Yes)
        return;
    IniFile ini = Config();
    // Opened before the first write, so that ProducePlanIndex and the plan's keys belong to the
    // same batch and take effect together at Commit.
    IniFile::Batch batch(ini);
    // Stored in kPlanSection without a number, apart from the plans themselves. It records the
    // entry last saved; CBPlanSelect does not write it.
    ini.WriteInteger(kPlanSection, "ProducePlanIndex", plan->currentIndex());
    const std::string section = kPlanSection + IntToStr(plan->currentIndex());
    const TControlValues v = ReadControls(*this);
    for (const TPlanKey& k : kPlanKeys) {
        switch (k.Kind) {
            // Texts are stored as typed, without the range checks made before sending. A port of
            // 70000 can be saved in a plan and is refused only when BtnCommParamSetClick checks it
            // against 65535.
            case TKeyKind::Text:
                // A text the file cannot hold is refused naming its field, the plan not saved.
                ini.WriteString(section, k.Key, v.Text(k.Control), EditLabel(*this, k.Control));
                break;
            case TKeyKind::Bool:
                ini.WriteInteger(section, k.Key, v.Checked(k.Control) ? 1 : 0);
                break;
            case TKeyKind::Index:
                ini.WriteInteger(section, k.Key, v.Index(k.Control));
                break;
        }
    }
    batch.Commit();
    Prompt().Message(QStringLiteral("保存完成！"));
}

// Edits become read-only rather than disabled, so their text can still be selected and copied.
// Read-only stops typing but not setText, so program code can still fill them. The plan list is
// disabled too, which keeps the operator from loading another plan over locked values.
void TProduceForm::SetLocked(bool locked) {
    for (const char* e : kF1Edits) findChild<QLineEdit*>(QString::fromLatin1(e))->setReadOnly(locked);
    for (const char* e : kF4Edits) findChild<QLineEdit*>(QString::fromLatin1(e))->setReadOnly(locked);
    for (const char* e : kF3Edits) findChild<QLineEdit*>(QString::fromLatin1(e))->setReadOnly(locked);
    for (const char* e : kF7Edits) findChild<QLineEdit*>(QString::fromLatin1(e))->setReadOnly(locked);
    for (const char* c : {"cbProxyType", "cbConnectType", "CBPlan", "BtnPlan"})
        findChild<QWidget*>(QString::fromLatin1(c))->setEnabled(!locked);
}

void TProduceForm::CBLockClick() { SetLocked(findChild<QCheckBox*>(QStringLiteral("CBLock"))->isChecked()); }

// ---- address -------------------------------------------------------------------------------

void TProduceForm::BtnAddrParamGetClick() {
    // Comes before the fields are emptied, so a refused request leaves the address shown as it
    // was.
    RefuseIfRequestWaits();
    findChild<QLineEdit*>(QStringLiteral("XzqhEdit"))->clear();
    findChild<QLineEdit*>(QStringLiteral("RtuAddrEdit"))->clear();
    ClearInfo();
    Info("发送：读取终端地址...");
    Query(0x0A, findChild<QRadioButton*>(QStringLiteral("rb201"))->isChecked() ? 201 : 250);
}

void TProduceForm::BtnAddrParamSetClick() {
    RefuseIfRequestWaits();
    const auto edit = [this](const char* name) { return findChild<QLineEdit*>(QString::fromLatin1(name)); };
    const QString area = findChild<QLineEdit*>(QStringLiteral("XzqhEdit"))->text().trimmed();
    const QString addr = findChild<QLineEdit*>(QStringLiteral("RtuAddrEdit"))->text().trimmed();
    if (area.isEmpty() || addr.isEmpty()) {
        Prompt().Message(QStringLiteral("请输入值！"));
        return;
    }
    // Both read within their two bytes before anything is shown or sent.
    const bool decimal = findChild<QRadioButton*>(QStringLiteral("rb10"))->isChecked();
    // Only the address follows rb10; the division is read as hexadecimal in either case. Typing
    // 1234 as the address sends 1234 (0x04D2) with rb10 ticked and 0x1234 (4660) without it.
    const TFieldRange word = decimal ? TFieldRange::OfBytes(2) : TFieldRange::OfHexDigits(4);
    auto unit = NewUnit<TAFN4_F201_Class>();
    unit->Rec.SetUint("Division", static_cast<uint64_t>(EditWhole(*edit("XzqhEdit"), TFieldRange::OfHexDigits(4))));
    unit->Rec.SetUint("Address", static_cast<uint64_t>(EditWhole(*edit("RtuAddrEdit"), word)));
    ClearInfo();
    Info("发送：设置终端地址...");
    // The same F201 unit serves both functions; only the number in the frame differs.
    // BtnAddrParamGetClick makes the same choice, so setting and reading address the same
    // function.
    const uint16_t fn = findChild<QRadioButton*>(QStringLiteral("rb201"))->isChecked() ? 201 : 250;
    SendUnit(0x04, fn, [&](TSendFrameStream& s) { WriteUnit(*unit, s); });
}

// Written at once, without saving a plan. LoadPlan reads it back, so the choice survives a change
// of plan.
void TProduceForm::rb201Click() { Config().WriteInteger(kProduction, "TermAddrFN", 201); }

void TProduceForm::rb250Click() { Config().WriteInteger(kProduction, "TermAddrFN", 250); }

// ---- clock and reset -----------------------------------------------------------------------

void TProduceForm::BtnSetTimeClick() {
    RefuseIfRequestWaits();
    ClearInfo();
    Info("发送：系统对时命令...");
    // Read once, so that all fields describe the same instant. With separate reads around 10:59:59
    // the hour could come from before the change and the minute from after it, giving 10:00:00
    // instead of 11:00:00.
    const QDateTime now = Clock();
    TDataFormat01Rec t;
    // The field takes the years since 2000, so 2024 becomes 24. The computer's year must not be
    // below 2000, as the result is stored unsigned.
    t.Year = static_cast<uint8_t>(now.date().year() - 2000);
    t.Week = static_cast<uint8_t>(now.date().dayOfWeek());  // Monday 1 ... Sunday 7
    t.Month = static_cast<uint8_t>(now.date().month());
    t.Day = static_cast<uint8_t>(now.date().day());
    t.Hour = static_cast<uint8_t>(now.time().hour());
    t.Minute = static_cast<uint8_t>(now.time().minute());
    t.Second = static_cast<uint8_t>(now.time().second());
    auto unit = NewUnit<TAFN5_F31_Class>();
    unit->Rec.Encode<TDataFormat01Class>("Time", t);
    SendUnit(0x05, 31, [&](TSendFrameStream& s) { WriteUnit(*unit, s); });
}

void TProduceForm::BtnGetTimeClick() {
    RefuseIfRequestWaits();
    ClearInfo();
    Info("发送：读取终端时间命令...");
    Query(0x0C, 2);
}

void TProduceForm::BtnResetClick() {
    // The stricter refusal is used because the Pause below runs a wait of its own; the single
    // requests of this form use RefuseIfRequestWaits instead.
    RefuseWhileWaiting();
    ClearInfo();
    Info("发送：复位命令...");
    const TSequence sequence(*this);
    Query(0x01, 2);
    // Besides spacing the two commands by half a second, this is where a failed first one shows:
    // if the sequence has ended, Pause throws and F10 is not sent.
    Pause(500);
    Query(0x01, 10);
}

// ---- parameter check -----------------------------------------------------------------------

void TProduceForm::BtnSeekFileClick() {
    const QString path = Prompt().OpenFileName(QStringLiteral("请选择你要导入的文件："),
                                               QString::fromStdString(ProgramDir()), QStringLiteral("*.cfg"));
    if (path.isEmpty()) return;
    findChild<QLineEdit*>(QStringLiteral("FilepathEdit"))->setText(path);
    const std::optional<uint16_t> crc = ParamImage::Crc(Str(path));
    // Failure is the empty optional and not a zero, because 0 is a possible CRC and has to be
    // accepted.
    if (!crc) {
        Prompt().Message(QStringLiteral("无法读取文件：") + path);
        return;
    }
    // Shown in decimal: a CRC of 0xABCD appears as 43981.
    findChild<QLineEdit*>(QStringLiteral("Crc16Edit"))->setText(QString::number(*crc));
}

void TProduceForm::BtnCheckClick() {
    RefuseIfRequestWaits();
    // Read as the answer's check reads it: a field that shows nothing but a control character is
    // empty.
    if (Trim(findChild<QLineEdit*>(QStringLiteral("Crc16Edit"))->text().toStdString()).empty()) {
        Prompt().Message(QStringLiteral("请先选择参数文件读取crc！"));
        return;
    }
    // Sent before the pane is cleared, so a query that ends in an exception leaves the earlier
    // messages standing.
    Query(0x0C, 203);
    ClearInfo();
    Info("发送：召测终端参数CRC F203...");
}

// ---- calibration commands ------------------------------------------------------------------

void TProduceForm::RadioButtonClick() {
    const auto checked = [this](const char* rb) { return findChild<QRadioButton*>(QString::fromLatin1(rb))->isChecked(); };
    // RadioButton1 to RadioButton4 stand for F220, F221, F222 and F223. Button1Click tests the
    // same buttons for the same functions, so a change of the mapping has to be made in both
    // methods.
    const bool f222 = checked("RadioButton3"), f223 = checked("RadioButton4");
    // F220 and F221 each send one number and share DataEdit, so switching between them keeps the
    // value typed.
    const bool single = checked("RadioButton1") || checked("RadioButton2");
    const auto show = [this](const char* name, bool visible) {
        ShowWithLabel(*findChild<QWidget*>(QString::fromLatin1(name)), visible);
    };
    for (const char* e : kPowerEdits) show(e, f222);
    show("DataEdit", single);
    show("cbVoltage", f223);
    show("cbCurrent", f223);
}

void TProduceForm::Button1Click() {
    RefuseIfRequestWaits();
    // The hook is optional and skipped when not set. As the link is looked after here, before the
    // entries are read, the SendUnit call at the end leaves its linkCheck at false.
    if (EditorHost().CheckFrontLink) EditorHost().CheckFrontLink();
    const auto checked = [this](const char* rb) { return findChild<QRadioButton*>(QString::fromLatin1(rb))->isChecked(); };
    const auto text = [this](const char* e) { return Str(findChild<QLineEdit*>(QString::fromLatin1(e))->text().trimmed()); };
    // Returns nothing, which lets the branches below show the message and leave the method in one
    // statement, return missing().
    const auto missing = [] {
        Prompt().Message(QStringLiteral("请输入数值！"));
    };
    uint16_t fn = 0;
    // Filled by the chosen branch and used after it has ended. Each branch therefore captures its
    // unit as a shared_ptr by value: this keeps the unit alive, and std::function needs a callable
    // that can be copied, which one holding a unique_ptr is not.
    std::function<void(TSendFrameStream&)> write;
    if (checked("RadioButton3")) {
        for (const char* e : kPowerEdits)
            if (text(e).empty()) return missing();
        auto unit = std::shared_ptr<TAFN5_F222_Class>(NewUnit<TAFN5_F222_Class>());
        const TFieldName<Afn5F222Layout> fields[] = {"PA", "PB", "PC", "QA", "QB", "QC"};
        // Signed 32-bit numbers: a larger one is refused, not cut.
        const TFieldRange int32 =
            TFieldRange::Whole(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
        for (size_t i = 0; i < 6; ++i)
            unit->Set(fields[i], static_cast<int32_t>(
                                     EditWhole(*findChild<QLineEdit*>(QString::fromLatin1(kPowerEdits[i])), int32)));
        fn = 222;
        write = [unit](TSendFrameStream& s) { WriteUnit(*unit, s); };
    } else if (checked("RadioButton1") || checked("RadioButton2")) {
        // Tested before the conversion, so an empty field gets the plain request for a value and
        // not a refusal of its number.
        if (text("DataEdit").empty()) return missing();
        const float value = SingleOf(*findChild<QLineEdit*>(QStringLiteral("DataEdit")));
        fn = checked("RadioButton1") ? 220 : 221;
        if (fn == 220) {
            auto unit = std::shared_ptr<TAFN5_F220_Class>(NewUnit<TAFN5_F220_Class>());
            unit->SetValue(value);
            write = [unit](TSendFrameStream& s) { WriteUnit(*unit, s); };
        } else {
            auto unit = std::shared_ptr<TAFN5_F221_Class>(NewUnit<TAFN5_F221_Class>());
            unit->SetValue(value);
            write = [unit](TSendFrameStream& s) { WriteUnit(*unit, s); };
        }
    } else if (checked("RadioButton4")) {
        auto unit = std::shared_ptr<TAFN5_F223_Class>(NewUnit<TAFN5_F223_Class>());
        // The codes come from list positions: the first voltage entry sends 3 and the second 4,
        // while the first current entry sends 1. Inserting or moving an entry in either list
        // changes the codes sent for those after it.
        unit->Rec.SetUint("VoltageCode", findChild<QComboBox*>(QStringLiteral("cbVoltage"))->currentIndex() + 3);
        unit->Rec.SetUint("CurrentCode", findChild<QComboBox*>(QStringLiteral("cbCurrent"))->currentIndex() + 1);
        fn = 223;
        write = [unit](TSendFrameStream& s) { WriteUnit(*unit, s); };
    } else {
        // With no button chosen nothing is sent and the pane stays as it is, so fn never reaches
        // SendUnit as 0.
        return;
    }
    SendUnit(0x05, fn, write);
    ClearInfo();
    Info("发送：控制命令参数F" + IntToStr(fn) + "...");
}
