// The golden decode corpus: every file tests/PubDef/golden/<AFN>/<name>.case is one data unit
// (or, for 0E, a run of event records) with the explanation lines it must give, written out
// literally. Each case runs through the path received units take. The file format is in
// src/PubDef/README.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "PubDef/AFN05/TClassManager05.h"
#include "PubDef/AFN06/TClassManager06.h"
#include "PubDef/AFN09/TClassManager09.h"
#include "PubDef/AFN10/TClassManager10.h"
#include "PubDef/AFN0A/TClassManager0A.h"
#include "PubDef/AFN0C/PubClsMgr0C.h"
#include "PubDef/AFN0D/PubClsMgr0D.h"
#include "PubDef/AFN0E/PubClsMgr0E.h"
#include "PubDef/AFN0E/PubClsMgr0EE.h"
#include "PubDef/AFN0F/TClassManager0F.h"
#include "PubDef/Catalog/PubArgConst.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "PubDef/Monitor/UnitWalk.h"
#include "PubDef/Receive/ReplyDispatcher.h"
#include "PubDef/Receive/ReplyUnit.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using Lines = std::vector<std::string>;

struct TCase {
    std::string Path;
    int Afn = -1;
    int Fn = 0;
    int Pn = 0;
    int TermType = 0;
    Bytes Data;
    bool HasWrite = false;
    Bytes Write;
    Lines Expected;
};

Bytes ParseHex(const std::string& Text, const std::string& Where) {
    Bytes out;
    std::string digits;
    for (char c : Text)
        if (!std::isspace(static_cast<unsigned char>(c))) digits += c;
    if (digits.size() % 2 != 0) throw std::runtime_error(Where + ": odd number of hex digits");
    for (size_t i = 0; i < digits.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return out;
}

TCase ParseCase(const fs::path& Path) {
    TCase c;
    c.Path = Path.string();
    std::ifstream in(Path, std::ios::binary);
    std::string line;
    bool inLines = false;
    int no = 0;
    while (std::getline(in, line)) {
        ++no;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string where = c.Path + ":" + std::to_string(no);
        if (inLines) {
            if (line.size() < 2 || line.front() != '|' || line.back() != '|')
                throw std::runtime_error(where + ": an expected line is written |text|");
            c.Expected.push_back(line.substr(1, line.size() - 2));
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) throw std::runtime_error(where + ": key: value expected");
        const std::string key = line.substr(0, colon);
        const std::string value = Trim(line.substr(colon + 1));
        if (key == "afn")
            c.Afn = std::stoi(value, nullptr, 16);
        else if (key == "fn")
            c.Fn = std::stoi(value);
        else if (key == "pn")
            c.Pn = std::stoi(value);
        else if (key == "termtype")
            c.TermType = std::stoi(value);
        else if (key == "data") {
            const Bytes more = ParseHex(value, where);
            c.Data.insert(c.Data.end(), more.begin(), more.end());
        } else if (key == "write") {
            c.HasWrite = true;
            if (value != "same") {
                const Bytes more = ParseHex(value, where);
                c.Write.insert(c.Write.end(), more.begin(), more.end());
            } else {
                c.Write = c.Data;
            }
        } else if (key == "lines")
            inLines = true;
        else
            throw std::runtime_error(where + ": unknown key " + key);
    }
    if (c.Afn < 0) throw std::runtime_error(c.Path + ": no afn");
    return c;
}

// The received frame: header with the unit's DA/DT, the data, then CS and 16H.
TBasciFrameStream MakeFrame(const TCase& C) {
    TBasciFrameStream frame;
    frame.SetAFN(static_cast<uint8_t>(C.Afn));
    frame.SetPn(static_cast<uint16_t>(C.Pn));
    frame.SetFn(static_cast<uint16_t>(C.Fn));
    frame.SetPosition(18);
    frame.Write(C.Data.data(), C.Data.size());
    const uint8_t tail[] = {0x00, 0x16};
    frame.Write(tail, 2);
    return frame;
}

// Lines as the pane shows them: a text of several lines is several lines.
struct TSink {
    Lines Got;
    TDebugOuputEvent Event() {
        return [this](const std::string& Text, uint8_t) {
            size_t from = 0;
            for (;;) {
                const size_t at = Text.find("\r\n", from);
                Got.push_back(Text.substr(from, at == std::string::npos ? std::string::npos : at - from));
                if (at == std::string::npos) break;
                from = at + 2;
            }
        };
    }
};

struct TResult {
    Lines Shown;
    bool Written = false;
    Bytes Write;
};

// Every registry a case reads from. The program keeps one of each for its whole run and lends
// their objects from frame to frame, so a case must decode the same from a shared set.
struct TRegistries {
    TClassManager05 m05{nullptr};
    TClassManager06 m06{nullptr};
    TClassManager10 m10{nullptr};
    TClassManager0F m0F{nullptr};
    TClassManager0A m0A{nullptr};
    TClassManager0AA m0AA{nullptr};
    TClassManager09 m09{nullptr};
    TClassManager0C m0C{nullptr};
    TClassManager0D m0D{nullptr};
};

// The command families (05H, 06H, 0FH, 10H) as the reply dispatch drives them, so its
// short-data and invalid-Fn reports are part of the lines; the unit is written back from a
// fresh load (10H through EncodeDataUnit).
TResult RunCommandCase(const TCase& C, TSink& Sink, const TRegistries& R) {
    TResult r;
    [[maybe_unused]] const auto& [m05, m06, m10, m0F, m0A, m0AA, m09, m0C, m0D] = R;
    TReplyDispatcher dispatch;
    dispatch.Hooks.Uplink = Sink.Event();
    dispatch.Registries.Manager05 = ReplyUnitSource(m05);
    dispatch.Registries.Manager06 = ReplyUnitSource(m06);
    dispatch.Registries.Manager10 = ReplyUnitSource(m10);
    dispatch.Registries.Manager0F = ReplyUnitSource(m0F);
    TBasciFrameStream frame = MakeFrame(C);
    int left = static_cast<int>(C.Data.size());
    dispatch.dealRcvObj(frame, 0, left, 0);

    // Answers of 05H and 06H load from their bytes, those of 0FH from the frame; 10H answers
    // are not requests and are not written back.
    TMemoryStream out;
    const auto writeBack = [&](const auto& Registry, auto Load) {
        if (const auto* cls = Registry.FindClass(C.Fn)) {
            auto obj = cls->Create();
            Load(*obj);
            obj->WriteToStream(out);
            r.Written = true;
        }
    };
    const auto fromBuffer = [&](auto& Obj) { Obj.LoadFromBuffer(C.Data.data(), C.Data.size()); };
    if (C.Afn == 0x05) writeBack(m05, fromBuffer);
    if (C.Afn == 0x06) writeBack(m06, fromBuffer);
    if (C.Afn == 0x0F) writeBack(m0F, [&](auto& Obj) { Obj.LoadFromFrame(frame, C.Data.size()); });
    r.Write = out.Bytes();
    return r;
}

TResult RunCase(const TCase& C, const TRegistries& R) {
    TResult r;
    [[maybe_unused]] const auto& [m05, m06, m10, m0F, m0A, m0AA, m09, m0C, m0D] = R;
    TSink sink;
    const TBasciFrameStream frame = MakeFrame(C);
    const size_t len = C.Data.size();
    switch (C.Afn) {
        case 0x04:
        case 0x0A:
        case 0xAA: {
            const TClassManager<TAFN4_ItemBasic_Class>& m =
                C.Afn == 0xAA ? static_cast<const TClassManager<TAFN4_ItemBasic_Class>&>(m0AA) : m0A;
            // The Fn in hand, as the reply dispatch sets it (F201 also serves F89 by it).
            Globals().CurFn = C.Fn;
            // The registry key of the Fn as the reply dispatch chooses it by terminal type.
            const int key = C.Afn == 0xAA ? C.Fn : TReplyDispatcher::Afn0AKey(C.Fn, C.TermType);
            auto unit = ReplyUnitSource(m)(key, frame, sink.Event());
            if (!unit) throw std::runtime_error(C.Path + ": no class for the Fn");
            unit->Load(frame, len);
            unit->Display();
            auto obj = m.FindClass(key)->Create();
            obj->LoadFromFrame(frame, len);
            TMemoryStream out;
            obj->WriteToStream(out, C.Pn);
            r.Write = out.Bytes();
            r.Written = true;
            break;
        }
        case 0x09: {
            auto unit = ReplyUnitSource(m09)(C.Fn, frame, sink.Event());
            if (!unit) throw std::runtime_error(C.Path + ": no class for the Fn");
            unit->Load(frame, len);
            unit->Display();
            break;
        }
        case 0x0C:
        case 0x0D:
        case 0x1D: {
            TUnitWalkContext ctx;
            ctx.Output = sink.Event();
            WalkDataUnits(frame, static_cast<int>(len), ctx, m0C, m0D);
            TMemoryStream out;
            if (C.Afn == 0x0C) {
                if (const auto* cls = m0C.FindClass(C.Fn)) {
                    auto obj = cls->Create();
                    obj->LoadFromBuffer(C.Data.data(), len);
                    obj->WriteToStream(out);
                    r.Written = true;
                }
            } else if (const auto* cls = m0D.FindClass(C.Fn)) {
                auto obj = cls->Create();
                obj->LoadFromBuffer(C.Data.data(), len);
                obj->WriteToStream(out);
                r.Written = true;
            }
            r.Write = out.Bytes();
            break;
        }
        case 0x0E: {
            // A run of event records, each found by its first byte in the registry of the Fn
            // (none given: the standard one), stepped over by the bytes its class says it takes.
            const TErcClassManager* registry = EventRegistryOfFn(C.Fn == 0 ? 1 : C.Fn);
            if (!registry) throw std::runtime_error(C.Path + ": no event registry for the Fn");
            const TErcClassManager& m = *registry;
            TMemoryStream out;
            size_t pos = 0;
            while (pos < len) {
                const auto* cls = m.FindClass(C.Data[pos]);
                if (!cls) throw std::runtime_error(C.Path + ": no class for event code " + std::to_string(C.Data[pos]));
                auto rec = cls->Create();
                rec->OnOutput = sink.Event();
                const int used = rec->LoadFromBuffer(C.Data.data() + pos, len - pos);
                rec->Display();
                rec->SaveToStream(out);
                pos += static_cast<size_t>(used);
            }
            r.Write = out.Bytes();
            r.Written = true;
            break;
        }
        case 0x05:
        case 0x06:
        case 0x0F:
        case 0x10:
            r = RunCommandCase(C, sink, R);
            break;
        default:
            throw std::runtime_error(C.Path + ": no path for this AFN");
    }
    r.Shown = sink.Got;
    return r;
}

std::vector<fs::path> CaseFiles() {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(GOLDEN_DIR))
        if (e.is_regular_file() && e.path().extension() == ".case") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

class GoldenCorpus : public ::testing::TestWithParam<fs::path> {
protected:
    void SetUp() override {
        Globals().Reset();
        RebuildArgConstList();
    }
    void TearDown() override { Globals().Reset(); }
};

TEST_P(GoldenCorpus, DecodesToTheWrittenLines) {
    const TCase c = ParseCase(GetParam());
    Globals().CurTermType = c.TermType;
    RebuildArgConstList();  // its names follow the terminal type, as after choosing it
    const TRegistries fresh;
    const TResult r = RunCase(c, fresh);
    EXPECT_EQ(r.Shown, c.Expected) << c.Path;
    if (c.HasWrite) {
        ASSERT_TRUE(r.Written) << c.Path << ": this family writes nothing back";
        EXPECT_EQ(r.Write, c.Write) << c.Path;
    }
}

std::string CaseName(const ::testing::TestParamInfo<fs::path>& Info) {
    std::string name = fs::relative(Info.param, GOLDEN_DIR).replace_extension().string();
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenCorpus, ::testing::ValuesIn(CaseFiles()), CaseName);

TEST(GoldenCorpusFiles, TheCorpusFolderIsFound) { EXPECT_FALSE(CaseFiles().empty()); }

// One set of registries for the whole corpus (one per terminal type, as the program builds
// them again when the type changes), forwards and backwards: no unit shows what an earlier unit
// of its class left in the object it borrowed.
TEST(GoldenCorpusShared, EveryCaseDecodesFromSharedRegistriesAsFromFreshOnes) {
    std::vector<TCase> cases;
    for (const fs::path& f : CaseFiles()) cases.push_back(ParseCase(f));
    std::map<int, std::unique_ptr<TRegistries>> shared;
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t n = 0; n < cases.size(); ++n) {
            const TCase& c = cases[pass == 0 ? n : cases.size() - 1 - n];
            Globals().Reset();
            Globals().CurTermType = c.TermType;
            RebuildArgConstList();
            auto& registries = shared[static_cast<int>(c.TermType)];
            if (!registries) registries = std::make_unique<TRegistries>();
            EXPECT_EQ(RunCase(c, *registries).Shown, c.Expected) << c.Path << (pass ? " (backwards)" : "");
        }
    }
    Globals().Reset();
}

}  // namespace
