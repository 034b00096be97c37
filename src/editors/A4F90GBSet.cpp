/*
 * Collects a port number, two time-outs, a resend count and five serial-line lists, and packs them
 * into one unit. The key filter limits typing, Checks test the ranges on the form, and
 * BuildA4F90GB copies the values into the record. The five lists do not get fields of their own
 * but are merged into one control word.
 */
#include "editors/A4F90GBSet.h"

#include <QLineEdit>

#include "PubDef/Common/SysUtils.h"
#include "editors/EditorEntry.h"
#include "editors/PortControlWord.h"
#include "platform/KeyFilter.h"
#include "platform/TypedFields.h"

QPointer<TA4F90GBSetFrm> A4F90GBSetFrm;

namespace {
// These names must equal those of the combos built below, and their order must follow the members
// of TControlWordNames.
constexpr TControlWordNames kLists{"Baud", "St", "Chkis", "chkval", "Dat"};
// Holds the edits that get the digit filter; the same four have a range in Checks.
constexpr const char* kNumbers[] = {"PortNo", "OutTim", "WaTim", "ReSnCunt"};
}  // namespace

TA4F90GBSetFrm::TA4F90GBSetFrm(QWidget* owner)
    : TEditorForm(owner, "TA4F90GBSetFrm", QStringLiteral("终端集中抄表通信参数"), 90,
                  {"Button1", QStringLiteral("确定"), "Button3", QStringLiteral("取消"), "Button2",
                   QStringLiteral("查询")}) {
    using namespace Ctl;
    // In the lists each entry's leading number equals its position, so 9600 is index 6; keep that
    // when adding entries.
    Build({Edit("PortNo", QStringLiteral("终端集中抄表通信端口号"), {}, 3),
           Edit("OutTim", QStringLiteral("接收等待报文超时时间"), {}, 3),
           Edit("WaTim", QStringLiteral("接收等待字节超时时间"), {}, 3),
           Edit("ReSnCunt", QStringLiteral("抄表方（主动站）接收失败重发次数"), {}, 3),
           Combo("Baud", QStringLiteral("波特率"),
                 {"0:300", "1:600", "2:1200", "3:2400", "4:4800", "5:7200", "6:9600", "7:19200"}),
           Combo("St", QStringLiteral("停止位"), {QStringLiteral("0:1位"), QStringLiteral("1:2位")}),
           Combo("Chkis", QStringLiteral("有无校验"), {QStringLiteral("0 :无"), QStringLiteral("1 :有")}),
           // Starts on even parity, as the word it sends.
           Combo("chkval", QStringLiteral("校验方式"), {QStringLiteral("0:偶校验"), QStringLiteral("1:奇校验")}),
           Combo("Dat", QStringLiteral("数据位"),
                 {QStringLiteral("0:5位"), QStringLiteral("1:6位"), QStringLiteral("2:7位"), QStringLiteral("3:8位")})});
    // Digits only are typed; a paste goes in whole, and OK refuses what it cannot take naming the
    // field, as the four share one box.
    for (const char* n : kNumbers) SetKeyFilter(*EditNamed(n), DigitKey);
    Checks = {NamedIntCheck("PortNo", 1, 31), NamedIntCheck("OutTim", 0, 255), NamedIntCheck("WaTim", 0, 255),
              NamedIntCheck("ReSnCunt", 0, 255)};
}

void BuildA4F90GB(const TControlValues& v, TAFN4_F90GB_Class& unit) {
    // The last argument repeats the edit's caption; keep the two alike.
    PutEdit(unit.Rec, "Port", v, "PortNo", "终端集中抄表通信端口号");
    // One word from all five lists, so a change to one of them rewrites the whole field.
    unit.Rec.SetUint("Control", ControlWordOf(v, kLists));
    PutEdit(unit.Rec, "FrameTimeout", v, "OutTim", "接收等待报文超时时间");
    PutEdit(unit.Rec, "ByteTimeout", v, "WaTim", "接收等待字节超时时间");
    PutEdit(unit.Rec, "Retries", v, "ReSnCunt", "抄表方（主动站）接收失败重发次数");
}

// ---- the entry -----------------------------------------------------------------------------

namespace {
[[maybe_unused]] const bool registered = RegisterEditor<TA4F90GBSetFrm, TAFN4_F90GB_Class>({
    .MenuItems = {"AFN4FN090GB"},
    .Fn = 90,
    .Form = &A4F90GBSetFrm,
    .Build = UnitFromValues<TA4F90GBSetFrm>(BuildA4F90GB),
});
}  // namespace
