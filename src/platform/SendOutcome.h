#pragma once
// What became of one frame handed to a send routine: it went (written on its channel), it is
// queued (its web-service call, whose end is heard later; or, for a MAC that needs the
// terminal's random number, the request for that number went), or it was not sent, and why.
// The send engine gives the outcome of its last send (TSendEngine::Outcome, IEditorHost::Outcome),
// and a command that sends over time reads it there, and only there.
#include <cstdint>
#include <functional>
#include <string>

class QString;
class TToldHold;

struct TSendOutcome {
    enum class TKind { NotSent, Went, Queued };
    TKind Kind = TKind::NotSent;
    // Why it was not sent, as the operator is told it ("终端不在线！！！", "报文未发出：串口未打开",
    // "WebService回复异常：终端不在线" ...); empty while a send has not said.
    std::string Why;
    // The terminal the frame was for, as listed ("1234-0001"); empty when none was known.
    std::string Terminal;
    // The web-service call that carries the frame (queued or under way); 0 for none.
    uint64_t Call = 0;

    bool Left() const { return Kind != TKind::NotSent; }
    static TSendOutcome NotSent(std::string why, std::string terminal = {}, uint64_t call = 0) {
        return {TKind::NotSent, std::move(why), std::move(terminal), call};
    }
    static TSendOutcome Went(std::string terminal = {}) { return {TKind::Went, {}, std::move(terminal), 0}; }
};

// How a web-service call ended. Told: its pane lines said why it failed (the
// service's exception answer, no service object, a reply that is no frame).
struct TWsResult {
    bool Ok = false;
    bool Told = false;
    std::string Why;
    uint64_t Call = 0;     // the call's id
    std::string Terminal;  // the terminal it named, without the list's marks
};
// Hears how a call ended; true when its owner took the ending (said what there was to say, or
// the command it belonged to has ended and it does nothing), so the channel tells nothing of it.
using TWsDone = std::function<bool(const TWsResult&)>;

// Why a send that did not go did not: its outcome's why, else the last text it told (held back by
// hold), else fallback. What hold keeps is forgotten: the one message of the command's stop says it.
std::string NotSentWhy(const TSendOutcome& outcome, TToldHold& hold, const std::string& fallback = "报文未发出");

// How a command that stops at a frame that did not go says so: the why without its own closing
// marks ("终端不在线！！！"), then "，<what>已停止。".
QString StoppedText(const std::string& why, const QString& what);
