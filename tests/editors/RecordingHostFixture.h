// The editor host with recording sends shared by the calibration, reading view and statistics
// form tests.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "PubDef/Common/Globals.h"
#include "editors/EditorBase.h"
#include "fakes/RecordingPrompt.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct TSent {
    std::string how;  // "frame", "query", "history", "request"
    uint8_t afn;
    uint16_t fn;
    int pnOrKind;
    Bytes data;
    uint16_t to = 0;  // the A2 of a command's terminal; 0: the selection
    bool operator==(const TSent&) const = default;
};

// The editor host with recording sends; restored after each test.
class RecordingHost : public ::testing::Test {
protected:
    void SetUp() override {
        Globals().Reset();
        TEditorHost& h = EditorHost();
        h = TEditorHost{};
        h.SendFrame = [this](TSendFrameStream& s, uint8_t afn, uint16_t fn, uint16_t pn) {
            const uint8_t* d = s.GetDataArea();
            const uint8_t* end = s.Memory() + s.Size();
            sent.push_back({"frame", afn, fn, pn, d ? Bytes(d, end) : Bytes{}});
            return true;
        };
        h.QueryFn = [this](uint8_t afn, uint16_t fn, uint8_t kind) {
            sent.push_back({"query", afn, fn, kind, {}});
            return true;
        };
        // Terminal 1234-selected is the selection a command takes.
        h.TakeTarget = [this] { return TSendTarget{selected, "", 0x34, 0x12, selected, 0}; };
        h.SendRequestFor = [this](uint8_t afn, uint16_t fn, uint16_t pn, TSendTarget& to) {
            sent.push_back({"request", afn, fn, pn, {}, to.A2});
            return true;
        };
        h.Outcome = [] { return TSendOutcome::Went(); };  // every send goes
        h.QueryHistory = [this](uint8_t afn, uint16_t fn, uint8_t tag, uint8_t kind) {
            sent.push_back({"history", afn, fn, tag * 10 + kind, {}});
        };
        h.SetTimeTagCheck = [this](uint8_t afn, int16_t fn, int kind, int day) {
            checks.push_back({afn, fn, kind, day});
        };
    }
    void TearDown() override { EditorHost() = TEditorHost{}; }

    uint16_t selected = 1;
    std::vector<TSent> sent;
    std::vector<std::array<int, 4>> checks;
    RecordingPrompt prompt;
    QTemporaryDir dir;
};

Bytes A14(uint32_t whole, uint16_t frac) {
    auto bcd = [](unsigned v) { return static_cast<uint8_t>((v / 10 % 10) << 4 | v % 10); };
    return {bcd(frac), bcd(frac / 100), bcd(whole), bcd(whole / 100), bcd(whole / 10000)};
}

}  // namespace
