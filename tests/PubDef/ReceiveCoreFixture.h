#pragma once
// The receive loop and the reply dispatch without a window: the fixture of ReceiveCoreTest.cpp
// and the other Receive*Test.cpp files, frames as a terminal sends them and units of families
// not built.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "PubDef/AFN05/TClassManager05.h"
#include "PubDef/AFN06/TClassManager06.h"
#include "PubDef/AFN09/TClassManager09.h"
#include "PubDef/AFN0F/TClassManager0F.h"
#include "PubDef/AFN10/TClassManager10.h"
#include "PubDef/AFN0A/TClassManager0A.h"
#include "PubDef/AFN0C/TAFNC_Basic_Class.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/AFN0C/PubACFrmG1.h"
#include "PubDef/AFN0C/PubACFrmG4.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "PubDef/Receive/ReceiveLoop.h"
#include "PubDef/Share/PubShare.h"
#include "TestUnits.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace ReceiveCore {

struct TUnit {
    uint16_t Pn;
    uint16_t Fn;
    std::vector<uint8_t> Data;
};

struct TFrameOpts {
    uint8_t A1Low = 0x34, A1High = 0x12;
    uint16_t A2 = 0x0001;
    int MSA = 1;
    uint8_t Con = 0;
    uint8_t Seq = 5;
    bool EC = false;  // ACD set, two EC bytes 07H 03H after the data
    bool Tp = false;
};

// An uplink frame as a terminal sends it, units in order.
inline std::vector<uint8_t> Uplink(uint8_t Afn, const std::vector<TUnit>& Units, const TFrameOpts& o = {}) {
    TSendFrameStream f;
    f.SetDIR(1);
    f.SetPRM(0);
    f.SetAFN(Afn);
    f.SetPn(Units[0].Pn);
    f.SetFn(Units[0].Fn);
    f.SetA1Low(o.A1Low);
    f.SetA1High(o.A1High);
    const uint8_t a2[2] = {static_cast<uint8_t>(o.A2), static_cast<uint8_t>(o.A2 >> 8)};
    f.SetPosition(9);
    f.Write(a2, 2);
    f.SetMSA(static_cast<uint8_t>(o.MSA));
    f.SetCON(o.Con);
    f.SetSeq(o.Seq);
    f.SetACD(o.EC ? 1 : 0);
    f.SetPosition(18);
    f.Write(Units[0].Data.data(), Units[0].Data.size());
    for (size_t i = 1; i < Units.size(); ++i) {
        uint8_t dadt[4];
        EncodePn(dadt, Units[i].Pn);
        EncodeFn(dadt, Units[i].Fn);
        f.Write(dadt, 4);
        f.Write(Units[i].Data.data(), Units[i].Data.size());
    }
    if (o.EC) {
        const uint8_t ec[2] = {0x07, 0x03};
        f.Write(ec, 2);
    }
    if (o.Tp) f.SetTp(1);
    f.FinishFrame(false);
    f.SetFuncCodeByAFN();
    f.FillCS();
    return f.Bytes();
}

inline std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A unit of a registry family not built yet: a fixed length, lines that show what it saw.
class TFakeUnit : public TReplyUnit, public TDebugOuputObject {
public:
    // The Fn it stands for is the registry's key; the unit itself needs only its length.
    TFakeUnit(int, int Len, TDebugOuputEvent Out) : FLen(Len), FOut(std::move(Out)) {}
    void Load(const TBasciFrameStream& Frame, size_t DataLen) override {
        FSeen = Format("load F%d PN%d left %d first %.2x", Frame.GetFn(), Frame.GetPn(), static_cast<int>(DataLen),
                       DataLen ? Frame.GetDataArea()[0] : 0);
    }
    int GetDataLength() const override { return FLen; }
    void Display() override { FOut(FSeen, 0); }
    const TDebugOuputObject* Object() const override { return this; }

private:
    int FLen;
    TDebugOuputEvent FOut;
    std::string FSeen;
};

inline TReplyUnitSource FakeSource(std::map<int, int> Lengths) {
    return [Lengths](int Fn, const TBasciFrameStream&, const TDebugOuputEvent& Out) -> std::unique_ptr<TReplyUnit> {
        const auto it = Lengths.find(Fn);
        if (it == Lengths.end()) return nullptr;
        return std::make_unique<TFakeUnit>(Fn, it->second, Out);
    };
}

using TestUnits::TDayUnit;
using TestUnits::THourUnit;
using TestUnits::TTestManager0C;
using TestUnits::TTestManager0D;

inline const std::string Equals50(50, '=');

class ReceiveCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Globals().Reset();
        TReceiveHooks& h = dispatch.Hooks;
        h.Uplink = [this](const std::string& t, uint8_t) { up.push_back(t); };
        h.Downlink = [this](const std::string& t, uint8_t) { down.push_back(t); };
        h.SetPaneColor = [this](const std::string& c) {
            colors.push_back(c);
            up.push_back("<" + c + ">");
        };
        h.MarkTerminalOnline = [this](const std::string& a, uint64_t c) { online.emplace_back(a, c); };
        h.MarkAnswered = [this](const std::string& a, const std::string& m) { marked.push_back(a + m); };
        h.ReselectKeptTerminal = [this] { ++reselected; };
        dispatch.Registries.Manager09 = ReplyUnitSource(manager09);
        dispatch.Registries.Manager0C = &manager0C;
        dispatch.Registries.Manager0D = &manager0D;

        // One set of hooks for the loop and the dispatch.
        TReceiveHooks& r = loop.Hooks;
        EXPECT_EQ(&r, &h);
        r.TimeText = [] { return std::string("2025-01-02 03:04:05.006"); };
        r.SendAnswer = [this](uint8_t afn, uint16_t fn, uint8_t kind, uint8_t seq, const TFrameSender& to) {
            sent.push_back(Format("answer %.2x F%d kind %d seq %d", afn, fn, kind, seq));
            sentTo.push_back(To(to));
            return leaves;
        };
        r.SendRequest = [this](uint8_t afn, uint16_t fn, uint16_t pn, const TFrameSender& to) {
            sent.push_back(Format("request %.2x F%d P%d", afn, fn, pn));
            sentTo.push_back(To(to));
            return leaves;
        };
        r.SendFrame = [this](const std::vector<uint8_t>& unit, uint8_t afn, uint16_t fn, uint16_t pn,
                             const TFrameSender& to) {
            sent.push_back(Format("frame %.2x F%d P%d ", afn, fn, pn) + BytesToHex(unit));
            sentTo.push_back(To(to));
            return leaves;
        };
        loop.Settings.MSA = 1;
    }

    void Parse(const std::vector<uint8_t>& bytes, uint64_t conn = kNoConnection) {
        loop.ParseInBuf(bytes.data(), static_cast<int>(bytes.size()), conn);
    }
    // A fresh registry answers the replies of one family (a 0AH one picks its classes by the
    // terminal type set now); the fixture keeps it alive.
    template <class TManager>
    TManager& UseRegistry(TReplyUnitSource& Slot) {
        auto manager = std::make_shared<TManager>();
        Slot = ReplyUnitSource(*manager);
        registries.push_back(manager);
        return *manager;
    }
    void UseRegistry0A() { UseRegistry<TClassManager0A>(dispatch.Registries.Manager0A); }
    bool UpHas(const std::string& s) const { return std::find(up.begin(), up.end(), s) != up.end(); }
    size_t Count(const std::string& s) const { return std::count(up.begin(), up.end(), s); }

    TClassManager09 manager09;
    TTestManager0C manager0C;
    TTestManager0D manager0D;
    TReplyDispatcher dispatch;
    TReceiveLoop loop{dispatch};
    std::vector<std::shared_ptr<void>> registries;
    // An answer's sender: "<A1 high byte><A1 low byte>-<A2 hex> conn <socket>".
    static std::string To(const TFrameSender& t) {
        return Format("%.2x%.2x-%.4x conn %d", t.A1High, t.A1Low, t.A2, static_cast<int>(t.Socket));
    }
    std::vector<std::string> up, down, colors, marked, sent, sentTo;
    // What the answer hooks tell: whether the answer left.
    bool leaves = true;
    std::vector<TReplySubscription> subs;
    std::vector<std::pair<std::string, uint64_t>> online;
    int reselected = 0;
};

}  // namespace ReceiveCore
