#include "console/RawFrame.h"

#include <stdexcept>

#include "PubDef/Common/Errors.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "PubDef/Share/PubShare.h"
#include "console/FrameHelpers.h"
#include "console/SendEngine.h"
#include "console/TermList.h"

void SendRawFrame(TSendEngine& engine, const TRawFrameInput& Form) {
    if (Form.SetEdt1) Form.SetEdt1(IntToStr(Form.SendNumber));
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

        TTermList& terms = engine.Terms();
        const int item = terms.FirstSelected();
        const int channel = engine.Settings().FChannelType;
        bool written = true;
        switch (channel) {
            case 0:
            case 1:
                written = engine.WriteBytes(channel, bytes.data(), bytes.size(), kNoConnection);
                break;
            case 2:
                if (engine.Hooks.OnWrite) engine.Hooks.OnWrite(2, bytes);
                written = engine.Channels().SendToSelectedTerminals(stream);
                break;
            case 3:
                engine.WebSend(item >= 1 ? terms.Caption(item) : std::string(), stream, TWsSendKind::Raw);
                break;
            default:
                written = false;
                break;
        }
        if (!written) throw std::runtime_error("数据错误");
    } catch (const std::exception&) {
        engine.Line("周期发送：自定义报文不合法！");
        throw std::runtime_error("数据错误");
    }
}
