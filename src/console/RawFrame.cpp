#include "console/RawFrame.h"

#include <algorithm>
#include <stdexcept>

#include "PubDef/Common/Errors.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "PubDef/Share/PubShare.h"
#include "console/FrameHelpers.h"
#include "console/SendEngine.h"
#include "console/TermList.h"

namespace {
// Why a frame the channel did not take stayed, as the send engine's pane says it.
std::string NotTakenWhy(int channel) {
    switch (channel) {
        case 0:
            return "报文未发出：串口未打开";
        case 1:
            return "报文未发出：与前置机连接已断开";
        case 2:
            return "报文未发出：终端连接已断开";
        default:
            return "报文未发出";
    }
}
}  // namespace

void SendRawFrame(TSendEngine& engine, const TRawFrameInput& Form) {
    if (Form.SetEdt1) Form.SetEdt1(IntToStr(Form.SendNumber));
    // Why it did not go, and whose frame it was: a text that is no frame, unless found
    // otherwise.
    std::string why = "自定义报文不合法";
    std::string terminal;
    bool shown = false;
    // The lines under the frame have said whom it did not reach.
    bool told = false;
    try {
        const std::vector<uint8_t> bytes = RawFrameBytes(Form);
        if (!Form.Radio3 && !CheckFrame(bytes.data(), static_cast<int>(bytes.size())))
            throw std::runtime_error("数据错误");

        TSendFrameStream stream;
        stream.Assign(bytes.data(), bytes.size());
        stream.SetPosition(0);
        if (Form.Radio3) {
            engine.Line("下发报文: \n" + BytesToHexDump(bytes));
        } else {
            stream.OnOutput = [&engine](const std::string& text, uint8_t level) { engine.Line(text, level); };
            stream.DumpRawFrame("Send Frame (" + TSendEngine::NowText() + ")");
            stream.AnalyzeFrame(nullptr, true);
        }
        shown = true;

        const int channel = engine.Settings().FChannelType;
        // The frame carries its own address; the terminals only say where it goes.
        std::vector<TSendTarget> selectedNow;
        if (!Form.Targets && (channel == 2 || channel == 3)) selectedNow = engine.TakeTargets();
        std::vector<TSendTarget>& targets = Form.Targets ? *Form.Targets : selectedNow;
        if (!targets.empty()) terminal = targets.front().Address;
        TSendOutcome outcome = TSendOutcome::Went(terminal);
        bool written = true;
        switch (channel) {
            case 0:
            case 1:
                written = engine.WriteBytes(channel, bytes.data(), bytes.size(), kNoConnection);
                break;
            case 2: {
                std::vector<TermConnId> connections;
                // A terminal that is offline has no connection to take its frame.
                std::vector<bool> offline;
                for (TSendTarget& target : targets) {
                    const int item = engine.TargetItem(target);
                    if (item < 1) {
                        why = NotListedText(target);
                        terminal = target.Address;
                        throw std::runtime_error("数据错误");
                    }
                    target.Connection = engine.ConnectionOf(item);
                    offline.push_back(!engine.Terms().IsOnline(item));
                    connections.push_back(target.Connection);
                }
                if (engine.Hooks.OnWrite) engine.Hooks.OnWrite(2, bytes);
                std::vector<TermConnId> failed;
                if (engine.Channels().SendToConnections(stream, connections, &failed)) break;
                // Said under the frame for each terminal that did not take it, by name: the
                // others did; the first is why the frame did not go.
                why = "请选择终端！！！";
                for (size_t i = 0; i < targets.size(); ++i) {
                    if (std::find(failed.begin(), failed.end(), targets[i].Connection) == failed.end()) continue;
                    const std::string reason = offline[i] ? "终端不在线！！！" : "终端连接已断开。";
                    engine.Line("以上报文未发出（终端" + targets[i].Address + "）：" + reason);
                    if (told) continue;
                    told = true;
                    why = offline[i] ? "终端不在线！！！" : NotTakenWhy(2);
                    terminal = targets[i].Address;
                }
                throw std::runtime_error("数据错误");
            }
            case 3:
                if (!targets.empty() && engine.TargetItem(targets.front()) < 1) {
                    why = NotListedText(targets.front());
                    throw std::runtime_error("数据错误");
                }
                outcome.Kind = TSendOutcome::TKind::Queued;
                outcome.Call = engine.WebSend(terminal, stream, TWsSendKind::Raw);
                break;
            default:
                written = false;
                break;
        }
        if (!written) {
            why = NotTakenWhy(channel);
            throw std::runtime_error("数据错误");
        }
        engine.SetOutcome(outcome);
    } catch (const std::exception&) {
        engine.SetOutcome(TSendOutcome::NotSent(why, terminal));
        // The pane showed it as sent: it says it did not go, and why.
        if (shown && !told)
            engine.Line(why.rfind("报文未发出", 0) == 0 ? "以上" + why + "。" : "以上报文未发出：" + why);
        engine.Line("周期发送：自定义报文不合法！");
        throw TRawFrameError(why);
    }
}
