#pragma once
// Sending a frame typed in hex by the self-defined frame tool ("自定义报文"): the text becomes
// bytes, is wrapped into a frame when only the user data was typed, is checked unless the
// tool says not to, and goes to the current channel as it is: no counter changes and no copy
// into the last frame.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/SendTarget.h"

class TSendEngine;

// What SendRawFrame reads of the tool.
struct TRawFrameInput {
    std::vector<std::string> Frame;  // the lines of its memo
    bool Radio1 = false;             // "完全自定义报文": the whole frame (also when no radio is on)
    bool Radio2 = false;             // "部分自定义报文（输入从控制码到CS前的数据）"
    bool Radio3 = false;             // "不校验合法性": the whole frame, unchecked
    int SendNumber = 0;              // the tool's send counter
    std::function<void(const std::string&)> SetEdt1;  // the tool's edit edt1
    // The terminals the tool's sending was started for (their connections are noted as the
    // frame goes); nullptr: those selected now.
    std::vector<TSendTarget>* Targets = nullptr;
};

// The typed text without separators: lines trimmed and joined by blanks, every "*", "-" and
// blank removed.
std::string RawFrameText(const std::vector<std::string>& lines);
// The bytes that go out: the hex pairs of the text (TypedHex), wrapped as
// 68H L L 68H ... CS 16H with L = n x 4 + 2 when Radio2 is on. Raises ConversionError for a
// pair that is no hex number or a last digit without its pair (never dropped).
std::vector<uint8_t> RawFrameBytes(const TRawFrameInput& Form);

// What SendRawFrame raises: "数据错误", with why the frame did not go (for the tool's stop).
struct TRawFrameError : std::runtime_error {
    explicit TRawFrameError(std::string why) : std::runtime_error("数据错误"), Why(std::move(why)) {}
    std::string Why;
};

// Sends the tool's frame once, after showing its send counter in its edt1: as typed, on the
// terminal server to the connection of each of its terminals, on the web service naming the
// first. Any failure (no hex, a failed check, a terminal no longer listed, a channel that did
// not take the frame) writes "周期发送：自定义报文不合法！" to the downlink pane and raises
// TRawFrameError, which stops the tool's cycle. A frame the pane showed is followed first by the
// line that it did not go: on the terminal server one per terminal that did not take it, naming
// it ("以上报文未发出（终端1234-0002）：终端连接已断开。"), none for those that did.
// On the web-service channel the call is queued. The engine's outcome says what became of the
// frame (the call's id, or why it did not go and whose frame it was), for the tool's watch.
void SendRawFrame(TSendEngine& engine, const TRawFrameInput& Form);
