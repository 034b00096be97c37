#pragma once
// How the console uses the outside security libraries (platform/SecLibs.h): the AFN code of
// a MAC request, the pane line of a failed operation and the guarded port opening.
#include <cstdint>
#include <string>

#include "platform/SecLibs.h"

namespace SecLibs {
// The fixed master-station time (yyMMddhhmmss) every GroupBroadcast call passes.
constexpr const char* kGroupBroadcastTime = "240101000000";

// The AFN code text of CalMAC1: "03" for AFN 01H, "04" 04H, "05" 05H, "06" 0FH, "07" 10H;
// empty for any other AFN.
std::string CalMAC1AfnCode(uint8_t afn);

// The pane line of a failed StationSec or CipherBox operation: ten dashes, the name, " error"
// and the code ("----------MACVerify error5").
std::string ErrorLine(const std::string& operation, int code);
}  // namespace SecLibs

// MS_OpenPort as the guarding callers run it: a call that raises shows "连接加密机失败" and
// answers 0, so the step goes on (and its operation reports what is missing).
int OpenStationSecPort();
