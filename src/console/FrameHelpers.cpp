#include "console/FrameHelpers.h"

#include <QLineEdit>
#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "PubDef/Common/Errors.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "platform/UiPrompt.h"

bool CheckFrame(const uint8_t* data, int len) {
    if (data == nullptr || len < 6) return false;
    return data[0] == 0x68 && data[5] == 0x68 && data[len - 1] == 0x16 && data[len - 2] == FrameChecksum(data, len - 2);
}

uint8_t FrameChecksum(const uint8_t* data, int n) {
    uint8_t sum = 0;
    for (int i = 6; i < n; ++i) sum = static_cast<uint8_t>(sum + data[i]);
    return sum;
}

void PnToDA(uint8_t& DA1, uint8_t& DA2, uint16_t Pn) { EncodePnDA(DA1, DA2, Pn); }

void FnToDT(uint8_t& DT1, uint8_t& DT2, uint16_t Fn) {
    uint8_t dadt[4] = {};
    EncodeFn(dadt, Fn);
    DT1 = dadt[2];
    DT2 = dadt[3];
}

namespace {
// Four decimal numbers 0-255 joined by dots, nothing else.
std::optional<std::array<uint8_t, 4>> ParseIpv4(const std::string& s) {
    std::array<uint8_t, 4> bytes{};
    size_t pos = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (pos >= s.size() || s[pos] != '.') return std::nullopt;
            ++pos;
        }
        const size_t start = pos;
        unsigned v = 0;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && pos - start < 3)
            v = v * 10 + static_cast<unsigned>(s[pos++] - '0');
        if (pos == start || v > 255) return std::nullopt;
        bytes[part] = static_cast<uint8_t>(v);
    }
    if (pos != s.size()) return std::nullopt;
    return bytes;
}
}  // namespace

bool ReadIpEdit(QLineEdit* edit, uint8_t* ip) {
    const std::string text = Trim(edit->text().toStdString());
    if (text.empty()) {
        std::fill(ip, ip + 4, uint8_t{0});
        return true;
    }
    const auto addr = ParseIpv4(text);
    // The broadcast address counts as no address, as the system's address conversion has it.
    if (!addr || *addr == std::array<uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFF}) {
        Prompt().Information(QStringLiteral("IP地址设置不正确"));
        if (edit->isVisible()) edit->setFocus();
        throw SilentAbort();
    }
    std::copy(addr->begin(), addr->end(), ip);
    return true;
}
