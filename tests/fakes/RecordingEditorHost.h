#pragma once
// Editor tests without a main window: the editor host records what the editors send, answers
// reach them through a reply subscription table of the test's own, prompts are recorded.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "PubDef/Common/Format.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "PubDef/Receive/ReplySubscriptions.h"
#include "editors/EditorBase.h"
#include "editors/EditorEntry.h"
#include "fakes/RecordingPrompt.h"
#include "platform/Guarded.h"
#include "platform/ProgramDir.h"

inline std::string Hex(const uint8_t* b, size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += (i ? " " : "") + Format("%.2X", b[i]);
    return s;
}

// A frame or request an editor sent: its data unit in hex, or "request" / "query".
struct TSent {
    uint8_t Afn;
    uint16_t Fn;
    uint16_t Pn;
    std::string Data;
    bool operator==(const TSent&) const = default;
};

inline std::ostream& operator<<(std::ostream& o, const TSent& s) {
    return o << Format("AFN %.2X F%d P%d [", s.Afn, s.Fn, s.Pn) << s.Data << "]";
}

class RecordingEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        SetProgramDir(dir.path().toStdString() + "/");
        Globals().Reset();
        TEditorHost& h = EditorHost();
        h = TEditorHost{};
        h.Replies = &replies;
        h.CheckFrontLink = [this] { ++linkChecks; };
        h.SendFrame = [this](TSendFrameStream& s, uint8_t afn, uint16_t fn, uint16_t pn) {
            sent.push_back({afn, fn, pn, Hex(s.Memory() + 18, s.Size() - 18)});
            return true;
        };
        h.SendRequest = [this](uint8_t afn, uint16_t fn, uint16_t pn) {
            sent.push_back({afn, fn, pn, "request"});
            return true;
        };
        h.QueryFn = [this](uint8_t afn, uint16_t fn, uint8_t kind) {
            sent.push_back({afn, fn, kind, "query"});
            return true;
        };
    }
    void TearDown() override {
        EditorHost() = TEditorHost{};
        Globals().Reset();
        SetProgramDir("");
    }

    void Run(const char* item) {
        const TEditorEntry* e = FindEditorByMenuItem(item);
        ASSERT_NE(e, nullptr) << item;
        RunGuarded([e] { e->Run(); });
    }
    // An answer of AFN 0AH with its data unit and Pn, as the dispatch hands it to the subscribers.
    void Reply(uint16_t fn, const std::vector<uint8_t>& data, uint16_t pn = 0) {
        TBasciFrameStream f;
        f.SetFn(fn);
        f.SetPn(pn);
        f.SetPosition(18);
        for (uint8_t b : data) f.WriteByte(b);
        Globals().CurDataLen = static_cast<int>(data.size());
        replies.Publish({0x0A, fn, f, data.size()});
    }

    QTemporaryDir dir;
    RecordingPrompt prompt;
    TReplySubscriptions replies;
    std::vector<TSent> sent;
    int linkChecks = 0;
};
