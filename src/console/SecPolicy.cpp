/*
 * Maps AFN bytes to the code text of a MAC request, formats failure lines, and opens the station
 * security port so that an exception becomes a message and a 0.
 */
#include "console/SecPolicy.h"

#include <QString>
#include <exception>

#include "PubDef/Common/SysUtils.h"
#include "platform/UiPrompt.h"

namespace SecLibs {

std::string CalMAC1AfnCode(uint8_t afn) {
    switch (afn) {
        case 0x01:
            return "03";
        case 0x04:
            return "04";
        case 0x05:
            return "05";
        case 0x0F:
            return "06";
        case 0x10:
            return "07";
        default:
            return {};
    }
}

std::string ErrorLine(const std::string& operation, int code) {
    return "----------" + operation + " error" + IntToStr(code);
}

}  // namespace SecLibs

int OpenStationSecPort() {
    try {
        // Only exceptions derived from std::exception become 0; anything else thrown still reaches
        // the caller.
        return StationSec().MS_OpenPort();
    } catch (const std::exception&) {
        Prompt().Message(QStringLiteral("连接加密机失败"));
        return 0;
    }
}
