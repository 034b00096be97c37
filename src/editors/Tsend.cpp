/*
 * Editor for a block of bytes to be forwarded through a terminal port, together with the serial
 * settings and timeouts. Commit does the whole job: BuildTSendHead fills the fixed fields from the
 * controls, ForwardContent turns the memo into bytes, and the finished unit is written to a stream
 * and sent.
 */
#include "editors/Tsend.h"

#include <QString>
#include <sstream>

#include "PubDef/Common/Errors.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/Share/PubShare.h"
#include "editors/A10Relays.h"
#include "editors/EditorEntry.h"
#include "platform/UiPrompt.h"

QPointer<TTSendForm> TSendForm;

TTSendForm::TTSendForm(QWidget* owner)
    : TEditorForm(owner, "TTSendForm", QStringLiteral("透明转发数据"), 1, ForwardButtons()) {
    using namespace Ctl;
    // BuildTSendHead sends the item indexes of the combo boxes, not their texts, so reordering or
    // inserting items changes the bits on the wire.
    Build({
        Group(QStringLiteral("转发命令")),
        Edit("PortEdit", QStringLiteral("终端通信端口号"), QStringLiteral("2")),
        Group(QStringLiteral("透明转发通信控制字"), 2),
        Combo("BandBox", QStringLiteral("波特率"), {"300", "600", "1200", "2400", "4800", "7200", "9600", "19200"}, 3),
        Combo("StopBox", QStringLiteral("停止位"), {"1", "2"}),
        Combo("YwjyBox", QStringLiteral("有无校验位"), {QStringLiteral("无"), QStringLiteral("有")}, 1),
        Combo("JoBox", QStringLiteral("奇/偶校验位"), {QStringLiteral("偶校验"), QStringLiteral("奇校验")}),
        Combo("WsBox", QStringLiteral("位数"), {"5", "6", "7", "8"}, 3),
        EndGroup(),
        Edit("BWEdit", QStringLiteral("透明转发接收等待报文超时时间"), QStringLiteral("127")),
        Combo("cbRecTimeUnit", QString(), {"10ms", "1s"}),
        Edit("ZJEdit", QStringLiteral("透明转发接收等待字节超时时间"), QStringLiteral("200")),
        Label("", QStringLiteral("10ms")),
        Memo("Memo1", QString::fromUtf8(kForwardLabel) + QLatin1Char(':')),
    });
    // The limit of 127 keeps BWEdit within seven bits, because the time unit is added above them
    // as 128.
    Checks = {IntCheck("BWEdit", 0, 127), IntCheck("ZJEdit", 0, 255), IntCheck("PortEdit", 1, 31)};
    SendsItself = true;
}

// Whatever can be refused in the input comes before DataUnit is replaced and before the link
// check, so a refusal leaves the previous unit in place and sends nothing.
void TTSendForm::Commit() {
    const TControlValues v = Values();
    auto unit = NewUnit<TAFN10_F1_Class>();
    BuildTSendHead(v, *unit);
    const auto content = ForwardContent(v.Text("Memo1"));
    if (!content) {
        Prompt().Message(QStringLiteral("转发的数据错误！"));
        // The operator has just read the reason in the message box, so the exception only ends the
        // commit.
        throw SilentAbort();
    }
    // The length field has room for more, the terminal's buffer does not.
    if (content->size() > kMaxForwardBytes) {
        Prompt().Message(QStringLiteral("转发的数据不能超过%1字节！").arg(kMaxForwardBytes));
        throw SilentAbort();
    }
    unit->Req.SetUint("Length", content->size());
    for (size_t i = 0; i < content->size(); ++i) unit->Req.SetUint("Content", (*content)[i], i);
    DataUnit = std::move(unit);

    TEditorHost& host = EditorHost();
    if (host.CheckFrontLink) host.CheckFrontLink();
    TSendFrameStream stream;
    WriteUnit(*DataUnit, stream);
    if (host.SendFrame) host.SendFrame(stream, 0x10, 1, 0);
}

// Lines are joined before the digits are paired, so a pair may be split by a blank or a line
// break: "6" followed by "8 16" gives 0x68, 0x16. Nothing is returned for pairs that are not
// hexadecimal, while an odd digit count raises an error.
std::optional<std::vector<uint8_t>> ForwardContent(const std::string& memo) {
    std::string joined;
    std::istringstream lines(memo);
    for (std::string line; std::getline(lines, line);) joined += Trim(line);
    std::string hex;
    for (char c : Trim(joined))
        if (c != ' ') hex += c;
    // A digit without its pair is refused first, naming the field; a pair that is no hex
    // number is the form's own word.
    if (hex.size() % 2 != 0) return NamedField(kForwardLabel, [&] { return TypedHex(hex); });
    try {
        return TypedHex(hex);
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

void BuildTSendHead(const TControlValues& v, TAFN10_F1_Class& unit) {
    const auto number = [&v](const char* edit) { return static_cast<uint64_t>(StrToInt(Trim(v.Text(edit)))); };
    unit.Req.SetUint("Port", number("PortEdit"));
    // Packs the indexes into one byte: baud rate in bits 5 to 7, stop bits in bit 4, parity on in
    // bit 3, odd parity in bit 2, data bits in bits 0 and 1. 2400 baud, 1 stop bit, even parity
    // and 8 data bits give 96 + 0 + 8 + 0 + 3 = 107.
    const int control = v.Index("BandBox") * 32 + v.Index("StopBox") * 16 + v.Index("YwjyBox") * 8 +
                        v.Index("JoBox") * 4 + v.Index("WsBox");
    unit.Req.SetUint("Control", static_cast<uint8_t>(control));
    // The top bit carries the unit: 100 with "1s" gives 128 + 100 = 228, with "10ms" plain 100.
    unit.Req.SetUint("FrameTimeout", static_cast<uint64_t>(v.Index("cbRecTimeUnit")) * 128 + number("BWEdit"));
    unit.Req.SetUint("ByteTimeout", number("ZJEdit"));
}

namespace {
// Initialised for the sake of the RegisterEditor call, which runs during static initialisation;
// the value itself is not read.
[[maybe_unused]] const bool registered = RegisterEditor<TTSendForm, TAFN10_F1_Class>({
    .MenuItems = {"AFN10F001"},
    .Afn = 0x10,
    .Fn = 1,
    .Form = &TSendForm,
});
}  // namespace
