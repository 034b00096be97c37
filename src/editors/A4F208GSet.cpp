#include "editors/A4F208GSet.h"

#include "PubDef/Common/SysUtils.h"
#include "editors/EditorEntry.h"

QPointer<TA4F208GSetForm> A4F208GSetForm;

namespace {
struct TPort {
    const char* Prefix;  // of its four combo boxes
    TFieldName<Afn4F208GLayout> Field;  // of the data unit
    const char* Title;
};
constexpr TPort Ports[] = {{"CBRInf", "FarInfrared", "远红外端口设置"},
                           {"CBLInf", "NearInfrared", "近红外端口设置"},
                           {"CBSer", "LocalSerial", "本地串口设置"},
                           {"CBWlm", "WirelessSerial", "无线模块串口设置"},
                           {"CBJoin485", "Cascade485", "485级联端口设置"}};

std::string Box(const TPort& p, const char* what) { return std::string(p.Prefix) + what; }
}  // namespace

TA4F208GSetForm::TA4F208GSetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F208GSetForm", QStringLiteral("通讯类增补参数配置"), 208) {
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
    Build(defs);
}

uint8_t PortControlByte(int dataBits, int baud, int parity, int stopBits) {
    const int parityBits = parity == 1 ? 0x08 : parity == 2 ? 0x0C : 0;
    return static_cast<uint8_t>((dataBits & 3) | (baud & 7) << 5 | (stopBits & 1) << 4 | parityBits);
}

void BuildA4F208G(const TControlValues& v, TAFN4_F208G_Class& unit) {
    auto& r = unit.Rec;
    const TIPAddress ip = OpenerIpCheck(v, "JoinAddr1Edit");
    r.SetBytes("Ip", ip.data(), 4);
    r.SetUint("TcpUdp", static_cast<uint8_t>(v.Index("CBTcpUdp")));
    r.SetUint("Channel", static_cast<uint8_t>(v.Index("CBMastFastChannel")));
    r.SetUint("EncryptedHeader", static_cast<uint8_t>(v.Index("CBUpMessageAddKey")));
    r.SetUint("ParamLock", static_cast<uint8_t>(v.Index("CBParamLock")));
    for (const TPort& p : Ports)
        r.SetUint(p.Field, PortControlByte(v.Index(Box(p, "Databits")), v.Index(Box(p, "Baudrate")),
                                       v.Index(Box(p, "Parity")), v.Index(Box(p, "Stopbits"))));
    r.SetUint("ShutDownDelay", static_cast<uint8_t>(StrToInt(Trim(v.Text("DelayEdit")))));
    r.SetUint("TimeTag", static_cast<uint8_t>(v.Index("CBFlag")));
}

TControlValues A4F208GValues(const TAFN4_F208G_Class& unit) {
    const auto& r = unit.Rec;
    TControlValues v;
    v.Set("JoinAddr1Edit", DottedIp(r.Ptr("Ip")));
    v.SetIndex("CBTcpUdp", r.Int("TcpUdp"));
    v.SetIndex("CBMastFastChannel", r.Int("Channel"));
    v.SetIndex("CBUpMessageAddKey", r.Int("EncryptedHeader"));
    v.SetIndex("CBParamLock", r.Int("ParamLock"));
    for (const TPort& p : Ports) {
        const int b = r.Int(p.Field);
        v.SetIndex(Box(p, "Databits"), b & 3);
        v.SetIndex(Box(p, "Baudrate"), b >> 5 & 7);
        v.SetIndex(Box(p, "Parity"), (b & 0x08) ? 1 + (b >> 2 & 1) : 0);
        v.SetIndex(Box(p, "Stopbits"), b >> 4 & 1);
    }
    v.Set("DelayEdit", IntToStr(r.Int("ShutDownDelay")));
    v.SetIndex("CBFlag", r.Int("TimeTag"));
    return v;
}

namespace {
[[maybe_unused]] const bool registered = RegisterEditor<TA4F208GSetForm, TAFN4_F208G_Class>({
    .MenuItems = {"AFN4FN208G"},
    .Fn = 208,
    .Form = &A4F208GSetForm,
    .Build = UnitFromValues<TA4F208GSetForm>(BuildA4F208G),
    .Fill = FillFromValues<TA4F208GSetForm>(A4F208GValues),
    .ForTermType = TermTypes::NotVavodo,
});
}  // namespace
