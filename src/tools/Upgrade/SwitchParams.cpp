// The switch parameters as they go, read the way the forms read typed values: beside the
// settings file's reader, which the fuzz targets take with QtCore alone.
#include <QString>

#include "PubDef/AFN13/Afn13Records.h"
#include "platform/TypedFields.h"
#include "platform/UiPrompt.h"
#include "platform/WaitLoop.h"
#include "tools/Upgrade/UpdatePara.h"

namespace {
uint16_t SwitchPort(int port, const TSettingKey& key, std::string_view label) {
    return static_cast<uint16_t>(NamedField(label, [&] { return TypedInteger(key.Range, std::to_string(port)); }));
}
}  // namespace

std::vector<uint8_t> BuildSwitchParams(const TxSocketPara& p) {
    const TUpdateParaKeys& k = UpdateParaKeys();
    TUpgradeSwitchParams s;
    s.MainIp = NamedField("主用IP地址", [&] { return TypedIp(p.FMIP); });
    s.MainPort = SwitchPort(p.FMPort, k.FMPort, "主用IP地址端口");
    s.BackupIp = NamedField("备用IP地址", [&] { return TypedIp(p.FBIP); });
    s.BackupPort = SwitchPort(p.FBPort, k.FBPort, "备用IP地址端口");
    s.Apn = NamedField("APN", [&] { return TypedGbk(p.FAPN, TUpgradeSwitchParams::ApnBytes); });
    return s.Bytes();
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
