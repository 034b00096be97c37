// F202, how long a measuring point's fault must last before it is recorded as occurred or
// recovered (menu "202  测量点事件发生和恢复的持续时间参数").
#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "editors/FlatEditor.h"

namespace {
using U = TAFN4_F202_Class;

// Even entries are occurrence times and odd ones recovery times, so the order of the edits is also
// the byte order of the unit.
TFlatEditor<U> Declaration() {
    TFlatEditor<U> d{.Form = "TA4F202SetForm",
                     .Caption = QStringLiteral("测量点事件发生和恢复的持续时间"),
                     .Point = TFlatPoint{.Label = QStringLiteral("测量点号"), .Min = 0, .Max = 0, .ZeroOnly = true}};
    constexpr const char* edits[8] = {"CVPOccerEdit",     "CVPResumeEdit",     "HMOccerEdit",       "HMResumeEdit",
                                      "CVPOverOccerEdit", "CVPOverResumeEdit", "StopFastOccerEdit", "StopFastResumeEdit"};
    const QString groups[4] = {QStringLiteral("电流回路异常、电压回路异常、相序异常"),
                               QStringLiteral("谐波越限、直流模拟量越限、电流电压不平衡、差动越限"),
                               QStringLiteral("电压越限、电流越限、视在功率越限"),
                               QStringLiteral("电能表停走、电能表飞走、电能量超差")};
    // Two successive fields share one group name through i / 2. For i = 5 the edit is
    // CVPOverResumeEdit, the label takes groups[2] with the recovery wording, and the value is
    // bound to Minutes at index 5. Reordering the edits alone would therefore put a value under
    // the wrong label and in the wrong byte.
    for (size_t i = 0; i < 8; ++i) {
        const QString when = i % 2 ? QStringLiteral("恢复时间（分）") : QStringLiteral("发生时间（分）");
        d.Controls.push_back(Ctl::Edit(edits[i], QStringLiteral("判断") + groups[i / 2] + when));
        d.Fields.Number(edits[i], "Minutes", i);
    }
    return d;
}
[[maybe_unused]] const bool registered = RegisterFlatEditor<U>(Declaration());
}  // namespace
