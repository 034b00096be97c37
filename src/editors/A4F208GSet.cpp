/*
 * Declares the F208 editor for terminal types other than Vavodo as data: a list of controls and a
 * list of bindings between those controls and record fields. Five serial ports share one pattern,
 * so both lists are generated from the Ports table, and Box gives the two sides the same control
 * names. The four combo boxes of a port all work on a single byte, which PortPart reads and
 * updates piecewise using the bit layout of PortControlByte. The order of the bindings therefore
 * matters within a port.
 */
#include "editors/A4F208GSet.h"

#include "PubDef/Checks/PubCheck.h"
#include "PubDef/Common/SysUtils.h"
#include "platform/InputChecks.h"

uint8_t PortControlByte(int dataBits, int baud, int parity, int stopBits) {
    // A parity index other than 1 or 2 counts as no parity.
    const int parityBits = parity == 1 ? 0x08 : parity == 2 ? 0x0C : 0;
    // Each index is masked to its own width so that it cannot spill into a neighbouring part; a
    // baud index of 8 would wrap to 0. For 8 data bits (3), 9600 (5), even parity (1) and one stop
    // bit (0) the result is 0x03 | 0xA0 | 0x08 = 0xAB.
    return static_cast<uint8_t>((dataBits & 3) | (baud & 7) << 5 | (stopBits & 1) << 4 | parityBits);
}

namespace {

using U = TAFN4_F208G_Class;
using TName = TFieldName<Afn4F208GLayout>;

struct TPort {
    const char* Prefix;  // of its four combo boxes
    TName Field;
    const char* Title;
};
// A row here yields both the controls and the bindings of a port, and the row order is the order
// of the groups on the form.
constexpr TPort Ports[] = {{"CBRInf", "FarInfrared", "远红外端口设置"},
                           {"CBLInf", "NearInfrared", "近红外端口设置"},
                           {"CBSer", "LocalSerial", "本地串口设置"},
                           {"CBWlm", "WirelessSerial", "无线模块串口设置"},
                           {"CBJoin485", "Cascade485", "485级联端口设置"}};

// Joins prefix and part, so "CBSer" and "Parity" give "CBSerParity". Controls and Fields must both
// go through here, or a binding would name a control that does not exist.
std::string Box(const TPort& p, const char* what) { return std::string(p.Prefix) + what; }

std::vector<TControlDef> Controls() {
    using namespace Ctl;
    std::vector<TControlDef> defs = {
        Edit("JoinAddr1Edit", QStringLiteral("终端本地IP")),
        Combo("CBTcpUdp", QStringLiteral("TCP、UDP模式选择"), {QStringLiteral("0-TCP"), QStringLiteral("1-UDP")}),
        Combo("CBMastFastChannel", QStringLiteral("主站首选信道类型"),
              {QStringLiteral("0-SMS"), QStringLiteral("1-Gprs/Cdma"), QStringLiteral("2-远红外"), QStringLiteral("3-DTMF"),
               QStringLiteral("4-Ethernet"), QStringLiteral("5-近红外"), QStringLiteral("6-RS232"), QStringLiteral("7-CSD"),
               QStringLiteral("8-Radio"), QStringLiteral("9-级联485"), QStringLiteral("10-UnicodeSMS")}),
        Combo("CBUpMessageAddKey", QStringLiteral("是否附加加密报头"), {QStringLiteral("0-不附加"), QStringLiteral("1-附加")}),
        Combo("CBParamLock", QStringLiteral("参数锁定"), {QStringLiteral("0-开锁"), QStringLiteral("1-锁定")}),
    };
    // Each port opens its own group without closing it; the single EndGroup after the loop keeps
    // the delay and time tag controls out of the last port's group.
    for (const TPort& p : Ports) {
        defs.push_back(Group(QString::fromUtf8(p.Title), 4));
        defs.push_back(Combo(Box(p, "Databits").c_str(), QString(),
                             {QStringLiteral("0-5位数据位"), QStringLiteral("1-6位数据位"), QStringLiteral("2-7位数据位"),
                              QStringLiteral("3-8位数据位")}));
        defs.push_back(Combo(Box(p, "Baudrate").c_str(), QString(),
                             {QStringLiteral("0-300"), QStringLiteral("1-600"), QStringLiteral("2-1200"),
                              QStringLiteral("3-2400"), QStringLiteral("4-4800"), QStringLiteral("5-9600"),
                              QStringLiteral("6-19200"), QStringLiteral("7-38400")}));
        defs.push_back(Combo(Box(p, "Parity").c_str(), QString(),
                             {QStringLiteral("0-无校验"), QStringLiteral("1-偶校验"), QStringLiteral("2-奇校验")}));
        defs.push_back(Combo(Box(p, "Stopbits").c_str(), QString(),
                             {QStringLiteral("0-1位停止位"), QStringLiteral("1-2位停止位")}));
    }
    defs.push_back(EndGroup());
    defs.push_back(Edit("DelayEdit", QStringLiteral("掉电后关机的延时时间（分钟）")));
    defs.push_back(
        Combo("CBFlag", QStringLiteral("上行报文中是否附加时标"), {QStringLiteral("0-不附加"), QStringLiteral("1-附加")}));
    return defs;
}

// One part of a port's control byte: its item from the byte, and the item's bits into the
// byte (mask: the part's bits). The data bits come first and start the byte afresh.
TFieldAccess<U, int64_t> PortPart(TName field, uint8_t mask, int (*item)(int b), uint8_t (*bits)(int item)) {
    // Both lambdas capture by value, because they outlive this call inside the bindings.
    return {[=](const U& u) { return int64_t{item(u.Rec.Int(field))}; },
            [=](U& u, int64_t i) {
                // Clears just this part and keeps the others. With 0xAB in the byte and baud item
                // 6, 0xAB & ~0xE0 leaves 0x0B, and adding 0xC0 gives 0xCB. The data bits start
                // from 0 instead, so nothing of an earlier value survives; the four masks together
                // cover all eight bits.
                const int kept = mask == 0x03 ? 0 : u.Rec.Int(field) & ~mask;
                u.Rec.SetUint(field, static_cast<uint8_t>(kept | bits(static_cast<int>(i))));
            }};
}

TFormBindings<U> Fields() {
    TFormBindings<U> b;
    // The IP is checked as it is built ("IP地址设置不正确"), without its blanks; an empty text
    // is 0.0.0.0.
    b.Text("JoinAddr1Edit", {[](const U& u) { return DottedIp(u.Rec.Ptr("Ip")); },
                             [](U& u, const std::string& text) {
                                 // A line end or tab between the parts is named by its place.
                                 RefuseInnerControlChars(text);
                                 TIPAddress a{};
                                 // The check comes before the bytes are stored, so a refused
                                 // address does not reach the record.
                                 RaiseValuesCheck(ValidateIPEdit(text, a));
                                 u.Rec.SetBytes("Ip", a.data(), a.size());
                             }})
        .Enum("CBTcpUdp", FieldNumber<U>("TcpUdp"))
        .Enum("CBMastFastChannel", FieldNumber<U>("Channel"))
        .Enum("CBUpMessageAddKey", FieldNumber<U>("EncryptedHeader"))
        .Enum("CBParamLock", FieldNumber<U>("ParamLock"));
    // Reading runs the other way: 0xCB gives data bits item 3, baud item 6, parity item 1 and stop
    // bits item 0.
    for (const TPort& p : Ports) {
        // Must stay the first binding of the port: writing the data bits resets the byte, which
        // would erase a part written before it.
        b.Enum(Box(p, "Databits").c_str(),
               PortPart(p.Field, 0x03, [](int v) { return v & 3; }, [](int i) { return PortControlByte(i, 0, 0, 0); }))
            .Enum(Box(p, "Baudrate").c_str(), PortPart(
                                                  p.Field, 0xE0, [](int v) { return v >> 5 & 7; },
                                                  [](int i) { return PortControlByte(0, i, 0, 0); }))
            .Enum(Box(p, "Parity").c_str(), PortPart(
                                                p.Field, 0x0C, [](int v) { return (v & 0x08) ? 1 + (v >> 2 & 1) : 0; },
                                                [](int i) { return PortControlByte(0, 0, i, 0); }))
            .Enum(Box(p, "Stopbits").c_str(),
                  PortPart(p.Field, 0x10, [](int v) { return v >> 4 & 1; }, [](int i) { return PortControlByte(0, 0, 0, i); }));
    }
    b.Number("DelayEdit", "ShutDownDelay")
        .Enum("CBFlag", FieldNumber<U>("TimeTag"));
    return b;
}

// Controls and Fields run during static initialisation; the Ports table they loop over is
// constexpr and so is ready by then.
[[maybe_unused]] const bool registered = RegisterFlatEditor<U>({
    .Form = "TA4F208GSetForm",
    .Caption = QStringLiteral("通讯类增补参数配置"),
    .Controls = Controls(),
    .Fields = Fields(),
    .MenuItems = {"AFN4FN208G"},
    .ForTermType = TermTypes::NotVavodo,
});

}  // namespace

void BuildA4F208G(const TControlValues& v, TAFN4_F208G_Class& unit) { BuildFlat(v, unit); }
TControlValues A4F208GValues(const TAFN4_F208G_Class& unit) { return FlatValues(unit); }
