#include "PubDef/Receive/ReplyDispatcher.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "PubDef/AFN0C/PubACFrmG4.h"
#include "PubDef/Catalog/PubD1Const.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "PubDef/Monitor/UnitWalk.h"
#include "PubDef/Share/PubShare.h"

namespace {

constexpr size_t DADTSize = 4;
const std::string ResultLine = "--------------------Result----------------------";
const std::string ResultLine3 = "----------------------Result---------------------";

// The frame's data area and the bytes of it that are really there.
size_t RoomOf(const TBasciFrameStream& Frame) { return Frame.Size() > 18 ? Frame.Size() - 18 : 0; }

std::vector<uint8_t> DataBytes(const TBasciFrameStream& Frame, size_t Len) {
    const uint8_t* d = Frame.GetDataArea();
    if (!d) return {};
    Len = std::min(Len, RoomOf(Frame));
    return std::vector<uint8_t>(d, d + Len);
}

template <class TUnit>
std::vector<uint8_t> WireBytes(const TUnit& Unit) {
    TMemoryStream s;
    Unit.WriteToStream(s);
    return s.Bytes();
}

std::string Hex2(uint8_t b) { return Format("%.2x", b); }

// A date-time text "y-m-d h:n:s" (any separators) in seconds; nothing when it does not hold
// six numbers that make a date.
std::optional<int64_t> SecondsOf(const std::string& Text) {
    std::vector<int64_t> n;
    int64_t cur = -1;
    for (char c : Text) {
        if (c >= '0' && c <= '9') {
            cur = (cur < 0 ? 0 : cur) * 10 + (c - '0');
            if (cur > 100000) return std::nullopt;
        } else if (cur >= 0) {
            n.push_back(cur);
            cur = -1;
        }
    }
    if (cur >= 0) n.push_back(cur);
    if (n.size() != 6) return std::nullopt;
    const int64_t y = n[0], m = n[1], d = n[2];
    if (m < 1 || m > 12 || d < 1 || d > 31 || n[3] > 23 || n[4] > 59 || n[5] > 59) return std::nullopt;
    // Days from the civil date (proleptic Gregorian).
    const int64_t yy = y - (m <= 2);
    const int64_t era = (yy >= 0 ? yy : yy - 399) / 400;
    const int64_t yoe = yy - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t days = era * 146097 + doe - 719468;
    return days * 86400 + n[3] * 3600 + n[4] * 60 + n[5];
}

// Index of the highest set bit + 1; 0 for no bit.
int HighestBit(uint8_t b) {
    int n = 0;
    while (b) {
        ++n;
        b >>= 1;
    }
    return n;
}

struct TAfn0ARow {
    const char* Vavodo;  // terminal type 1
    const char* Other;
};

const std::map<int, TAfn0ARow>& Afn0ATable() {
    static const std::map<int, TAfn0ARow> table = [] {
        std::map<int, TAfn0ARow> t;
        auto range = [&t](int from, int to) {
            for (int fn = from; fn <= to; ++fn) t[fn] = {nullptr, nullptr};
        };
        range(1, 31);
        range(33, 39);
        range(41, 49);
        range(57, 71);
        range(73, 79);
        range(81, 85);
        range(88, 98);
        range(100, 100);
        range(105, 107);
        range(111, 112);
        range(151, 152);
        range(162, 162);
        range(197, 199);
        range(201, 206);
        range(208, 227);
        range(229, 229);
        range(240, 243);
        range(252, 252);
        range(801, 801);
        auto both = [&t](int fn, const char* name) { t[fn] = {name, name}; };
        both(8, "FillA4F_8Answer");
        both(9, "FillA4F8Answer");
        both(36, "FillA4F63FKAnswer");
        both(252, "FillA4F63FKAnswer");
        both(38, "FillA4F38Answer");
        both(39, "FillA4F38Answer");
        both(62, "FillA4F62YKAnswer");
        both(63, "FillA4F63GAnswer");
        both(64, "FillA4F64GAnswer");
        both(217, "FillA4F63Answer");
        both(89, "FillA4F201Answer");
        both(201, "FillA4F201Answer");
        both(90, "FillA4F90CORAnswer");
        both(91, "FillA4F91CORAnswer");
        both(97, "FillA4F97CORAnswer");
        both(98, "FillA4F98CORAnswer");
        both(225, "FillA4F225CORAnswer");
        both(226, "FillA4F226CORAnswer");
        both(227, "FillA4F227CORAnswer");
        both(229, "FillA4F229CORAnswer");
        both(96, "FillA4F96GBAnswer");
        t[203] = {"FillA4F203Answer", "FillA4F203GAnswer"};
        t[204] = {"FillA4F204Answer", "FillA4F204GAnswer"};
        t[208] = {"FillA4F208Answer", "FillA4F208GAnswer"};
        t[215] = {"FillA4F215Answer", "FillA4F215GAnswer"};
        t[219] = {"FillA4F219CORAnswer", "FillA4F219Answer"};
        t[220] = {"FillA4F220WJAnswer", "FillA4F220Answer"};
        t[222] = {"FillA4F222newAnswer", "FillA4F222Answer"};
        t[223] = {"FillA4F223CORAnswer", "FillA4F223Answer"};
        t[224] = {"FillA4F224CORAnswer", "FillA4F224Answer"};
        return t;
    }();
    return table;
}

}  // namespace

std::string TermAddressText(const TBasciFrameStream& Frame, int AddrType) {
    if (AddrType == 1) return Format("%.2d%.2d-%.5d", Frame.GetA1High(), Frame.GetA1Low(), Frame.GetA2());
    return Format("%.2d%.2d-%.4x", Frame.GetA1High(), Frame.GetA1Low(), Frame.GetA2());
}

// ---- output helpers -------------------------------------------------------------------------

void TReplyDispatcher::Up(const std::string& Text) const {
    if (Hooks.Uplink) Hooks.Uplink(Text, 0);
}

void TReplyDispatcher::Down(const std::string& Text) const {
    if (Hooks.Downlink) Hooks.Downlink(Text, 0);
}

void TReplyDispatcher::Color(const char* Name) const {
    if (Hooks.SetPaneColor) Hooks.SetPaneColor(Name);
}

bool TReplyDispatcher::UpShown() const { return Hooks.Uplink.Wants(0); }

void TReplyDispatcher::InvalidFn(int Fn) const {
    if (!UpShown()) return;
    const std::string rule(50, '=');
    Up(rule);
    Up("无效FN:F" + IntToStr(Fn) + " 以下无法被解析");
    Up(rule);
}

void TReplyDispatcher::ShortData(int Fn, int Pn) const {
    if (!UpShown()) return;
    TDebugOuputObject out;
    out.OnOutput = Hooks.Uplink;
    OutputShortData(out, Fn, Pn);
}

void TReplyDispatcher::Answer(const std::string& Name, const TBasciFrameStream& Frame) const {
    const auto it = Slots.Answers.find(Name);
    if (it != Slots.Answers.end() && it->second) it->second(Frame);
}

// ---- the walk over the units ----------------------------------------------------------------

bool TReplyDispatcher::dealRcvObj(TBasciFrameStream& Frame, uint64_t Socket, int& DataLen, int Index) {
    size_t left = DataLen < 0 ? 0 : std::min(static_cast<size_t>(DataLen), RoomOf(Frame));
    uint8_t* area = Frame.GetDataArea();
    if (Index > 0) {
        // The next unit's DA/DT become the frame's, its data move to the data area.
        if (left < DADTSize || !area) {
            DataLen = -1;
            return true;
        }
        std::memcpy(Frame.GetDADTArea(), area, DADTSize);
        left -= DADTSize;
        std::memmove(area, area + DADTSize, left);
    }

    Globals().CurDataLen = static_cast<int>(left);
    Globals().CurFn = Frame.GetFn();
    Globals().CurPn = Frame.GetPn();

    int used = -1;  // bytes of the unit; -1 ends the frame
    switch (Frame.GetAFN()) {
        case 0x00:
            ShowAfn00Result(Frame, left);
            ShowReplySummary(Frame, left);
            break;
        case 0x01:
        case 0x03:
        case 0x0B:
            break;
        case 0x02:
            used = LinkFrame(Frame, Socket, left);
            break;
        case 0x04:
        case 0x0A:
            used = ParamReply(Frame, left, false);
            break;
        case 0x05:
            used = BufferUnit(Registries.Manager05, Frame, left);
            break;
        case 0x06:
            used = SecurityReply(Frame, left);
            break;
        case 0x08:
            ShowAfn08List(Frame, area, left, Frame.GetFn());
            break;
        case 0x09:
            if (Frame.GetFn() == 248) Globals().Afn09F248Flag = 1;
            used = BufferUnit(Registries.Manager09, Frame, left);
            break;
        case 0x0C:
        case 0x0D:
        case 0x1D:
            used = MonitorUnits(Frame, left);
            break;
        case 0x0E:
            DispatchAfn0EReply(Frame);
            break;
        case 0x0F:
            used = FileReply(Frame, left);
            break;
        case 0x10:
            used = FrameUnitEnd(Registries.Manager10, Frame, left);
            break;
        case 0xAA:
            used = ParamReply(Frame, left, true);
            break;
        default:
            used = 0;
            break;
    }

    if (used < 0) {
        DataLen = -1;
        return true;
    }
    const size_t pos = std::min(static_cast<size_t>(used), left);
    if (pos == left) {
        DataLen = -1;
        return true;
    }
    std::memmove(area, area + pos, left - pos);
    DataLen = static_cast<int>(left - pos);
    return true;
}

// ---- AFN 02H ----------------------------------------------------------------------------------

int TReplyDispatcher::LinkFrame(const TBasciFrameStream& Frame, uint64_t Socket, size_t DataLen) {
    FLinkA2 = Frame.GetA2();
    FLinkA1Lo = Frame.GetA1Low();
    FLinkA1Hi = Frame.GetA1High();
    FLinkSeq = Frame.GetSeq();
    if (Hooks.SetLinkSeq) Hooks.SetLinkSeq(FLinkSeq);

    const int fn = Frame.GetFn();
    if (fn < 1 || fn > 3) return -1;
    Color("红色");
    if (UpShown()) LinkFrameLines(Frame, fn, DataLen);
    if (fn != 2 && Hooks.MarkTerminalOnline)
        Hooks.MarkTerminalOnline(TermAddressText(Frame, Settings.AddrType), Socket);
    if (fn == 1 && Settings.AutoTerAddr && Hooks.ReselectKeptTerminal) Hooks.ReselectKeptTerminal();
    return -1;
}

void TReplyDispatcher::LinkFrameLines(const TBasciFrameStream& Frame, int fn, size_t DataLen) const {
    const std::string at(18, '@');
    const std::string a2 = IntToStr(Frame.GetA2());
    Up(at);
    if (fn == 1) {
        Up("终端" + a2 + "登录.");
    } else if (fn == 2) {
        Up("终端" + a2 + "退出登录.");
    } else {
        Up("终端" + a2 + "心跳.");
        const uint8_t* d = Frame.GetDataArea();
        if (d && DataLen >= 6)
            Up(Format("终端" + a2 + "日历时钟 %.2x-%.2x-%.2x %.2x:%.2x:%.2x 星期%d", d[5], d[4] & 0x1F, d[3], d[2],
                      d[1], d[0], d[4] >> 5));
        else
            ShortData(fn, Frame.GetPn());
    }
    Up(at);
}

// ---- AFN 00H ----------------------------------------------------------------------------------

void TReplyDispatcher::ShowAfn00Result(const TBasciFrameStream& Frame, size_t DataLen) {
    const int fn = Frame.GetFn();
    // The lines are built only when the pane shows them; the flags and marks are set anyway.
    const bool shown = UpShown();
    const std::string a2 = shown ? IntToStr(Frame.GetA2()) : std::string();
    auto address = [&] {
        std::string a = TermAddressText(Frame, Settings.AddrType);
        a.erase(std::remove(a.begin(), a.end(), '-'), a.end());
        return a;
    };
    const std::vector<uint8_t> d = shown ? DataBytes(Frame, DataLen) : std::vector<uint8_t>();
    auto calibrationBox = [this] {
        if (Slots.VerifyFormOpen && Slots.VerifyFormOpen() && Hooks.Information)
            Hooks.Information("请确认已按编程键了吗？请重新开始校表！");
    };

    switch (fn) {
        case 1:
            Globals().Afn00Reply = 1;
            Color("红色");
            if (shown) {
                Up(ResultLine);
                Up("终端" + a2 + "确认所发请求.");
            }
            if (Settings.AFN00Flag == 1 && Hooks.MarkAnswered) Hooks.MarkAnswered(address(), "*");
            break;
        case 2:
            calibrationBox();
            Color("红色");
            if (shown) {
                Up(ResultLine);
                Up("终端" + a2 + "否认所发请求.");
            }
            if (Settings.AFN00Flag == 1 && Hooks.MarkAnswered) Hooks.MarkAnswered(address(), "#");
            break;
        case 3: {
            calibrationBox();
            Color("红色");
            if (!shown) break;
            Up(ResultLine3);
            Up("终端" + a2 + "对所发请求按数据单元标识进行逐个确认或否认.");
            if (d.empty()) break;
            Up(Format("AFN=%.2d", d[0]));
            for (size_t k = 1; k + 5 <= d.size(); k += 5) {
                const uint8_t* item = &d[k];
                Up(Format("DA1=%0.2X DA2=%0.2X DT1=%0.2X DT2=%0.2X ERR=%0.2X", item[0], item[1], item[2], item[3],
                          item[4]));
                std::string text;
                AnswerCodeText(item[4], text);
                Up(Format("PN=%0.2d FN=%0.2d ERR=%0.2d(%s)", DecodePn(item[0], item[1]), DecodeFn(item[2], item[3]),
                          item[4], text));
            }
            break;
        }
        case 4:
            Color("红色");
            if (!shown) break;
            Up(ResultLine);
            if (d.empty()) break;
            if (d[0] == 1) {
                Up("终端" + a2 + "签名校验错误.");
            } else if (d[0] == 2) {
                Up("密文校验错误.");
            } else if (d[0] == 3) {
                Up("对称MAC验证失败.");
                if (d.size() >= 9) Up("当前终端随机数:" + BytesToHex(&d[1], 8));
                if (d.size() >= 17) Up("当前终端模块序列号:" + BytesToHex(&d[9], 8));
            }
            break;
        default:
            break;
    }
}

void TReplyDispatcher::ShowReplySummary(const TBasciFrameStream& Frame) { ShowReplySummary(Frame, RoomOf(Frame)); }

void TReplyDispatcher::ShowReplySummary(const TBasciFrameStream& Frame, size_t DataLen) {
    const int fn = Frame.GetFn();
    switch (Frame.GetAFN()) {
        case 0x00:
            if (Slots.A5F5XForm.Open()) Slots.A5F5XForm.Set("LHint", fn == 1 ? "终端确认！" : "终端否认！");
            if (Slots.ProduceForm.Open())
                Slots.ProduceForm.Add("InfoMemo", fn == 1 ? "接收：终端确认！" : "接收：终端否认！");
            break;
        case 0x0C:
            Class1Summary(fn, DataBytes(Frame, DataLen));
            break;
        default:
            break;
    }
}

void TReplyDispatcher::Class1Summary(int Fn, const std::vector<uint8_t>& d) {
    if (Fn == 25 && d.size() >= 49 && Slots.A5F5XForm.Open()) {
        const TReplyForm& f = Slots.A5F5XForm;
        auto volts = [&d](size_t lo) {
            const std::string low = Hex2(d[lo]);
            return Hex2(d[lo + 1]) + low.substr(0, 1) + "." + low.substr(1, 1);
        };
        f.Set("EdtA10", volts(37));
        f.Set("EdtB10", volts(39));
        f.Set("EdtC10", volts(41));
        f.Set("EdtA05", Hex2(d[44]) + "." + Hex2(d[43]));
        f.Set("EdtB05", Hex2(d[46]) + "." + Hex2(d[45]));
        f.Set("EdtC05", Hex2(d[48]) + "." + Hex2(d[47]));
    }
    if (Fn == 203 && d.size() >= 4 && Slots.ProduceForm.Open()) {
        const TReplyForm& f = Slots.ProduceForm;
        const int64_t got = static_cast<int64_t>(d[0]) | (static_cast<int64_t>(d[1]) << 8) |
                            (static_cast<int64_t>(d[2]) << 16) | (static_cast<int64_t>(d[3]) << 24);
        const std::optional<int64_t> expected = TryStrToInt(Trim(f.Get("Crc16Edit")));
        f.Add("InfoMemo",
              expected && *expected == got ? "接收：参数校验成功！" : "接收：参数校验错误！！！！！！！！！");
    }
    if (Fn == 2 && d.size() >= 6 && Slots.ProduceForm.Open()) {
        const TReplyForm& f = Slots.ProduceForm;
        f.Add("InfoMemo", "接收：终端时间返回");
        const std::string rtu = Format("20%.2x-%x-%x ", d[5], d[4] & 0x1F, d[3]) + Format("%x:%x:%x", d[2], d[1], d[0]);
        f.Set("RtuTimeEdit", rtu);
        const auto sys = SecondsOf(f.Get("SysTimeEdit"));
        const auto term = SecondsOf(rtu);
        if (sys && term) f.Set("diffTimeEdit", IntToStr(std::llabs(*sys - *term)));
    }
}

// ---- AFN 04H, 0AH, AAH ----------------------------------------------------------------------

int TReplyDispatcher::Afn0AKey(int Fn, int TermType) {
    if (TermType == 3 && Fn == 29) return 220;
    if (TermType == 0 || TermType == 5 || TermType == 6) {
        if (Fn == 63) return 250;
        if (Fn == 64) return 251;
    }
    return Fn;
}

int TReplyDispatcher::ParamReply(const TBasciFrameStream& Frame, size_t DataLen, bool Private) {
    const int fn = Frame.GetFn();
    if (Private) {
        DispatchAfnAAReply(Frame);
    } else {
        DispatchAfn0AReply(Frame);
        if (Frame.GetAFN() == 0x0A && fn == 10) Globals().Afn0AReply = 1;
    }
    const TReplyUnitSource& source = Private ? Registries.Manager0AA : Registries.Manager0A;
    const int key = Private ? fn : Afn0AKey(fn, Globals().CurTermType);
    auto unit = source ? source(key, Frame, Hooks.Uplink) : nullptr;
    if (!unit) {
        InvalidFn(fn);
        return -1;
    }
    static constexpr int Ending[] = {10, 11, 13, 14, 15, 33, 38, 39, 65, 66, 84};
    const bool ends = Private || std::find(std::begin(Ending), std::end(Ending), fn) != std::end(Ending);
    // Units that end the frame are loaded only to be shown; the others also to step on.
    if (ends && !Settings.ContentView) return -1;
    unit->Load(Frame, DataLen);
    ShowLoaded(*unit);
    // Counted tables have no length of their own: they are never measured.
    return ends ? -1 : StepOver(*unit, DataLen);
}

// A unit that did not load whole has reported it while showing itself; a stated length
// beyond the bytes left then ends the frame.
void TReplyDispatcher::ShowLoaded(TReplyUnit& Unit) {
    if (!Settings.ContentView) return;
    Color("红色");
    Unit.Display();
}

int TReplyDispatcher::StepOver(const TReplyUnit& Unit, size_t DataLen) {
    const int len = Unit.GetDataLength();
    return len < 0 || static_cast<size_t>(len) > DataLen ? -1 : len;
}

// ---- AFN 05H, 09H ---------------------------------------------------------------------------

int TReplyDispatcher::BufferUnit(const TReplyUnitSource& Source, const TBasciFrameStream& Frame, size_t DataLen) {
    const int fn = Frame.GetFn();
    auto unit = Source ? Source(fn, Frame, Hooks.Uplink) : nullptr;
    if (!unit) {
        InvalidFn(fn);
        return -1;
    }
    unit->Load(Frame, DataLen);
    ShowLoaded(*unit);
    return StepOver(*unit, DataLen);
}

// ---- AFN 06H ----------------------------------------------------------------------------------

int TReplyDispatcher::SecurityReply(const TBasciFrameStream& Frame, size_t DataLen) {
    DispatchAfn06Reply(Frame);
    const int fn = Frame.GetFn();
    auto unit = Registries.Manager06 ? Registries.Manager06(fn, Frame, Hooks.Uplink) : nullptr;
    if (!unit) {
        InvalidFn(fn);
        return -1;
    }
    Color("红色");
    unit->Load(Frame, DataLen);
    const int len = unit->GetDataLength();
    if (len < 0 || static_cast<size_t>(len) > DataLen) {
        ShortData(fn, Frame.GetPn());
        return -1;
    }
    unit->Display();
    if (fn == 5 && FMacArmed != 0) {
        if (Slots.MacAfterRandom) Slots.MacAfterRandom(Frame);
    } else {
        FMacArmed = 1;
    }
    return -1;
}

// ---- AFN 0CH, 0DH, 1DH ------------------------------------------------------------------------

int TReplyDispatcher::MonitorUnits(const TBasciFrameStream& Frame, size_t DataLen) {
    const uint8_t afn = Frame.GetAFN();
    const bool class1 = afn == 0x0C;
    if ((class1 && !Registries.Manager0C) || (!class1 && !Registries.Manager0D)) {
        InvalidFn(Frame.GetFn());
        return -1;
    }
    // The walk takes both registries; the one it does not use may be a stand-in.
    static const TClassManager0C Spare0C(nullptr);
    static const TClassManager0D Spare0D(nullptr);
    const TClassManager0C& m0C = Registries.Manager0C ? *Registries.Manager0C : Spare0C;
    const TClassManager0D& m0D = Registries.Manager0D ? *Registries.Manager0D : Spare0D;

    TUnitWalkContext ctx;
    ctx.ContentView = Settings.ContentView;
    ctx.Output = Hooks.Uplink;
    ctx.SetPaneColor = Hooks.SetPaneColor;
    ctx.OnEventCounters = [this](uint8_t EC1, uint8_t EC2) {
        for (auto [form, ec] : {std::pair{&Slots.AEEntryForm, EC1}, std::pair{&Slots.AEyibanForm, EC2}}) {
            if (!form->Open()) continue;
            form->Set("ECEdit", IntToStr(ec));
            form->Set("EndEdit", IntToStr(ec));
        }
    };
    ctx.OnInnerEventCounter = [this](uint8_t EC3) {
        if (!Slots.AEInnerForm.Open()) return;
        Slots.AEInnerForm.Set("ECEdit", IntToStr(EC3));
        Slots.AEInnerForm.Set("EndEdit", IntToStr(EC3));
    };
    if (class1)
        ctx.OnUnitBytes = [this](const TUnitWalkContext& Ctx, const uint8_t* Data, size_t Left) {
            // Only an open form takes anything from the bytes.
            if (Slots.A5F5XForm.Open() || Slots.ProduceForm.Open())
                Class1Summary(Ctx.Fn, std::vector<uint8_t>(Data, Data + Left));
        };
    ctx.OnClass1Unit = [this](const TUnitWalkContext& Ctx, const TAFNC_Basic_Class& Unit) {
        if (Ctx.Fn == 2 && Slots.QueryF1CountReceived) Slots.QueryF1CountReceived();
        const auto* f25 = Ctx.Fn == 25 && Slots.CheckF25Reply ? dynamic_cast<const TAFNC_F25_Class*>(&Unit) : nullptr;
        if (f25) {
            const auto& r = f25->Rec;
            auto volts = [&r](size_t i) { return static_cast<int>(r.Decode<TDataFormat07Class>("Voltage", i)); };
            auto amps = [&r](size_t i) { return r.Decode<TDataFormat25Class>("Current", i); };
            Slots.CheckF25Reply(volts(0), volts(1), volts(2), amps(0), amps(1), amps(2));
        }
        if ((Ctx.Fn == 248 || Ctx.Fn == 801) && Slots.ACF248Fill) Slots.ACF248Fill(Unit);
    };
    ctx.OnClass2Unit = [this](const TUnitWalkContext& Ctx, const TAFND_Basic_Class& Unit) {
        // 1DH answers fill the view for F248 only.
        const bool fill = Ctx.Fn == 248 || (Ctx.Fn == 801 && Ctx.Afn == 0x0D);
        if (fill && Slots.ADF248Fill) Slots.ADF248Fill(Unit);
    };
    ctx.OnClass2Shown = [this](const TUnitWalkContext& Ctx, const TAFND_Basic_Class& Unit) {
        if (Ctx.Afn == 0x0D) TimeTagCheck(Ctx.Fn, Unit);
    };
    WalkDataUnits(Frame, static_cast<int>(DataLen), ctx, m0C, m0D);
    return -1;
}

bool TReplyDispatcher::CHECKTD(uint8_t, int Fn, const TAFND_Basic_Class& Unit, const TTimeTagExpectation& Expect) {
    const std::vector<uint8_t> d = WireBytes(Unit);
    auto starts = [&d](const auto& Tag) {
        return d.size() >= Tag.size() && std::equal(Tag.begin(), Tag.end(), d.begin());
    };
    if (Fn == 248) return starts(Expect.A20);
    const uint8_t freeze = Unit.GetFreezeKind();
    switch (Expect.Kind) {
        case 3:
            return (freeze == 1 || freeze == 2) && starts(Expect.A20);
        case 2:
            return freeze == 3 && starts(Expect.A21);
        case 5:
            return freeze == 4 && starts(Expect.A15);
        default:
            return false;
    }
}

void TReplyDispatcher::TimeTagCheck(int Fn, const TAFND_Basic_Class& Unit) {
    if (!Settings.CheckDate || !Hooks.Expectation) return;
    const TTimeTagExpectation expect = Hooks.Expectation();
    if (expect.Afn != 0x0D || expect.Fn != Fn) return;
    if (Slots.CloseFormCheckDate) Slots.CloseFormCheckDate();
    Up(CHECKTD(0x0D, Fn, Unit, expect) ? "时标核对正确!" : "时标核对错误!");
}

// ---- AFN 08H ----------------------------------------------------------------------------------

void TReplyDispatcher::ShowAfn08List(const TBasciFrameStream& Frame, const uint8_t* Data, size_t Left, int Fn) {
    Afn08Shown = 0;
    if (!Data) Left = 0;
    for (;;) {
        if (Afn08Shown >= Afn08DataLen) return;
        const auto* cls = Registries.Manager0C ? Registries.Manager0C->FindClass(Fn) : nullptr;
        if (!cls) {
            InvalidFn(Fn);
            return;
        }
        auto unit = cls->Create();
        unit->FrameStream = &Frame;
        unit->OnOutput = Hooks.Uplink;
        unit->LoadFromBuffer(Data, Left);
        const int len = unit->GetDataLength();
        // The list never passes the end of the frame's data; a unit of no length would read
        // the next DA/DT out of its own bytes.
        if (len < 1 || static_cast<size_t>(len) > Left) {
            ShortData(Fn, Frame.GetPn());
            return;
        }
        if (Settings.ContentView) {
            Color("红色");
            std::string name;
            if (D1ConstList && D1ConstList->IndexOfFn(Fn) >= 0) name = D1ConstList->GetName(Fn);
            const std::string rule(28, '-');
            Up(rule);
            Up("F" + IntToStr(Fn) + "  " + name);
            Up(rule);
            unit->Display();
        }
        Afn08Shown += len;
        if (Afn08Shown >= Afn08DataLen) return;
        Data += len;
        Left -= static_cast<size_t>(len);
        if (Left < DADTSize) return;
        // The next unit: DA1 DA2 skipped, its Fn from DT1 alone.
        Fn = HighestBit(Data[2]);
        Data += DADTSize;
        Left -= DADTSize;
        Afn08Shown += static_cast<int>(DADTSize);
    }
}

// ---- AFN 0FH, 10H -----------------------------------------------------------------------------

int TReplyDispatcher::FileReply(const TBasciFrameStream& Frame, size_t DataLen) {
    if (Frame.GetFn() == 1) {
        const bool taken = (Slots.FileDownloadSegmentReply && Slots.FileDownloadSegmentReply(Frame)) ||
                           (Slots.AFF1SegmentReply && Slots.AFF1SegmentReply(Frame));
        if (taken) return static_cast<int>(std::min<size_t>(4, DataLen));
    }
    return FrameUnitEnd(Registries.Manager0F, Frame, DataLen);
}

int TReplyDispatcher::FrameUnitEnd(const TReplyUnitSource& Source, const TBasciFrameStream& Frame, size_t DataLen) {
    const int fn = Frame.GetFn();
    auto unit = Source ? Source(fn, Frame, Hooks.Uplink) : nullptr;
    if (!unit) {
        InvalidFn(fn);
        return -1;
    }
    if (Settings.ContentView) {
        unit->Load(Frame, DataLen);
        unit->Display();
    }
    return -1;
}

// ---- answer dispatchers ---------------------------------------------------------------------

void TReplyDispatcher::DispatchAfn06Reply(const TBasciFrameStream& Frame) {
    switch (const int fn = Frame.GetFn()) {
        case 7:
        case 9:
        case 10:
        case 11:
        case 12:
        case 13:
        case 15:
        case 17:
        case 18:
            Answer("HandleA6F" + IntToStr(fn) + "Answer", Frame);
            break;
        default:
            break;
    }
}

void TReplyDispatcher::DispatchAfnAAReply(const TBasciFrameStream& Frame) {
    const int fn = Frame.GetFn();
    if (fn >= 1 && fn <= 3) Answer("FillAA4F" + IntToStr(fn) + "Answer", Frame);
}

void TReplyDispatcher::DispatchAfn0EReply(const TBasciFrameStream& Frame) {
    const int fn = Frame.GetFn();
    if (fn == 1 || fn == 2)
        Answer("ShowEventAnswer", Frame);
    else if (fn == 3)
        Answer("ShowEventAnswerCounted", Frame);
    else if (fn >= 130 && fn <= 136)
        Answer("ShowExtEventAnswer" + IntToStr(fn), Frame);
}

void TReplyDispatcher::DispatchAfn0AReply(const TBasciFrameStream& Frame) {
    const std::string name = Afn0AAnswerName(Frame.GetFn(), Globals().CurTermType);
    if (!name.empty()) Answer(name, Frame);
}

std::string TReplyDispatcher::Afn0AAnswerName(int Fn, int TermType) {
    const auto& table = Afn0ATable();
    const auto it = table.find(Fn);
    if (it == table.end()) return "";
    const char* name = TermType == 1 ? it->second.Vavodo : it->second.Other;
    return name ? name : "FillA4F" + IntToStr(Fn) + "Answer";
}

const std::vector<int>& TReplyDispatcher::Afn0AAnswerFns() {
    static const std::vector<int> fns = [] {
        std::vector<int> v;
        for (const auto& [fn, row] : Afn0ATable()) v.push_back(fn);
        return v;
    }();
    return fns;
}
