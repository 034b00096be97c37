// The switch parameters as they go, read the way the forms read typed values: beside the
// settings file's reader, which the fuzz targets take with QtCore alone.
#include <QString>

#include "PubDef/AFN13/Afn13Records.h"
#include "platform/TypedFields.h"
#include "platform/UiPrompt.h"
#include "platform/WaitLoop.h"
#include "tools/Upgrade/UpdatePara.h"

namespace {
// A main address of 0.0.0.0 or port 0 is no address: a terminal switched to it calls nowhere
// from then on and is lost to every master station.
constexpr const char* kUnset = "未设置";

uint16_t SwitchPort(int port, const TSettingKey& key, std::string_view label) {
    return static_cast<uint16_t>(NamedField(label, [&] { return TypedInteger(key.Range, std::to_string(port)); }));
}
}  // namespace

std::vector<uint8_t> BuildSwitchParams(const TxSocketPara& p) {
    const TUpdateParaKeys& k = UpdateParaKeys();
    TUpgradeSwitchParams s;
    s.MainIp = NamedField("主用IP地址", [&] { return TypedIp(p.FMIP); });
    if (s.MainIp == TIPAddress{}) throw ConversionError(FieldRefusal("主用IP地址", kUnset));
    s.MainPort = SwitchPort(p.FMPort, k.FMPort, "主用IP地址端口");
    if (s.MainPort == 0) throw ConversionError(FieldRefusal("主用IP地址端口", kUnset));
    s.BackupIp = NamedField("备用IP地址", [&] { return TypedIp(p.FBIP); });
    s.BackupPort = SwitchPort(p.FBPort, k.FBPort, "备用IP地址端口");
    s.Apn = NamedField("APN", [&] { return TypedGbk(p.FAPN, TUpgradeSwitchParams::ApnBytes); });
    return s.Bytes();
}

std::string SwitchRefusal(const TxSocketPara& p) {
    try {
        BuildSwitchParams(p);
        return {};
    } catch (const ConversionError& e) {
        return e.what();
    }
}

std::vector<uint8_t> SwitchParamsToSend(const TxSocketPara& p) {
    try {
        return BuildSwitchParams(p);
    } catch (const ConversionError& e) {
        const THandlerScope told;
        const TToldAbout about({.Tool = QStringLiteral("终端升级程序")});
        Prompt().Warning(QStringLiteral("切换主站地址未下发：") + QString::fromUtf8(e.what()), QStringLiteral("系统提示"));
        return {};
    }
}

void WarnOfUnsentSwitch(const TxSocketPara& p, bool turnAfter) {
    if (!turnAfter) return;
    const std::string refused = SwitchRefusal(p);
    if (refused.empty()) return;
    Prompt().Warning(QString::fromStdString("升级后切换主站地址不会下发：" + refused + "。请在“系统参数”中设置切换参数。"),
                     QStringLiteral("系统提示"));
}
