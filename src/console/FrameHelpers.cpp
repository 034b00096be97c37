/*
 * Checks a frame's fixed bytes and sum, and adapts the protocol core's number coding and address
 * reading to the console.
 */
#include "console/FrameHelpers.h"

#include <QLineEdit>
#include <algorithm>

#include "PubDef/Checks/PubCheck.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "platform/UiPrompt.h"

bool CheckFrame(const uint8_t* data, int len) {
    // With 6 bytes, offset 5 would have to be 68H and 16H at once, so that length fails below too.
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
    // EncodeFn works on a DA/DT field of four bytes; the Fn part is its last two.
    uint8_t dadt[4] = {};
    EncodeFn(dadt, Fn);
    DT1 = dadt[2];
    DT2 = dadt[3];
}

bool ReadIpEdit(QLineEdit* edit, uint8_t* ip) {
    TIPAddress addr{};
    if (!ValidateIPEdit(edit->text().toStdString(), addr).Ok) {
        Prompt().Information(QStringLiteral("IP地址设置不正确"));
        if (edit->isVisible()) edit->setFocus();
        // Leaves before the copy, so ip keeps its old content after a refused text.
        throw SilentAbort();
    }
    std::copy(addr.begin(), addr.end(), ip);
    return true;
}
