#pragma once
// The fixture of the editor form tests, without a main window: the editor host records what
// the editors send (frames, requests and queries, in order), the downlink lines and the link
// checks; answers reach them through a reply subscription table of the test's own, prompts
// are recorded and modal forms run by a dialog script.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "PubDef/Receive/ReplySubscriptions.h"
#include "editors/EditorBase.h"
#include "editors/EditorEntry.h"
#include "fakes/HexText.h"
#include "fakes/FramesOfCommands.h"
#include "fakes/RecordingPrompt.h"
#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "platform/ProgramDir.h"

// What an editor asked the host for. Data is the data unit in hex for a frame, "request" for a
// request of one Pn and "query" for a query through the point dialog, whose Pn holds the kind;
// a frame sent with its two identifier bytes given holds DA2 << 8 | DA1 as its Pn.
struct TSent {
    uint8_t Afn;
    uint16_t Fn;
    uint16_t Pn;
    std::string Data;
    bool operator==(const TSent&) const = default;
};

inline std::ostream& operator<<(std::ostream& o, const TSent& s) {
    return o << Format("AFN %.2x F%d P%d [", s.Afn, s.Fn, s.Pn) << s.Data << "]";
}

// The data unit of an answer: bytes, or hex pairs separated by one blank.
struct TUnitBytes {
    std::vector<uint8_t> Bytes;
    TUnitBytes() = default;
    TUnitBytes(std::initializer_list<uint8_t> b) : Bytes(b) {}
    TUnitBytes(std::vector<uint8_t> b) : Bytes(std::move(b)) {}
    TUnitBytes(const std::string& hex) : Bytes(HexBytes(hex)) {}
    TUnitBytes(const char* hex) : TUnitBytes(std::string(hex)) {}
};

// An answer frame of Fn and Pn with its data unit, as the dispatch hands it over (the data
// length global set).
inline TBasciFrameStream Answer(uint16_t fn, const TUnitBytes& unit, uint16_t pn = 0) {
    TBasciFrameStream f;
    f.SetFn(fn);
    f.SetPn(pn);
    f.SetPosition(18);
    for (uint8_t b : unit.Bytes) f.WriteByte(b);
    Globals().CurDataLen = static_cast<int>(unit.Bytes.size());
    return f;
}

// The data unit a unit writes, in hex.
template <class TUnit>
std::string UnitHex(TUnit& unit) {
    TSendFrameStream s;
    WriteUnit(unit, s);
    return Hex(s.Memory() + 18, s.Size() - 18);
}

// "XX" n times, blank-separated.
inline std::string Times(const char* byte, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? " " : "") + std::string(byte);
    return s;
}

template <class T>
T* Named(QWidget& root, const char* name) {
    T* w = root.findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

inline QString Text(QWidget& root, const char* edit) { return Named<QLineEdit>(root, edit)->text(); }

class RecordingEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        SetProgramDir(dir.path().toStdString() + "/");
        Globals().Reset();
        TEditorHost& h = EditorHost();
        h = TEditorHost{};
        h.Replies = &replies;
        h.CheckFrontLink = [this] {
            ++linkChecks;
            if (linkDown) {
                Prompt().Information(QStringLiteral("与前置机连接已断开."));
                throw SilentAbort();
            }
        };
        h.SendFrame = [this](TSendFrameStream& s, uint8_t afn, uint16_t fn, uint16_t pn) {
            sent.push_back({afn, fn, pn, Hex(s.Memory() + 18, s.Size() - 18)});
            return true;
        };
        h.SendFrameDA = [this](TSendFrameStream& s, uint8_t afn, uint16_t fn, uint8_t da1, uint8_t da2) {
            sent.push_back({afn, fn, static_cast<uint16_t>(da2 << 8 | da1), Hex(s.Memory() + 18, s.Size() - 18)});
            return true;
        };
        SendCommandsThroughSendFrame(h);
        h.SendRequest = [this](uint8_t afn, uint16_t fn, uint16_t pn) {
            sent.push_back({afn, fn, pn, "request"});
            return true;
        };
        h.QueryFn = [this](uint8_t afn, uint16_t fn, uint8_t kind) {
            sent.push_back({afn, fn, kind, "query"});
            return true;
        };
        h.Downlink = [this](const std::string& line, uint8_t) { down.push_back(line); };
    }
    void TearDown() override {
        EditorHost() = TEditorHost{};
        Globals().Reset();
        SetProgramDir("");
        EXPECT_TRUE(script.errors.isEmpty()) << script.errors.join("; ").toStdString();
    }

    // Runs the set command of a menu item through the slot guard, whatever the terminal type.
    void Run(const char* item) {
        const TEditorEntry* e = FindEditorByMenuItem(item);
        ASSERT_NE(e, nullptr) << item;
        RunGuarded([e] { e->Run(); });
    }
    // A case of a table of editors: the menu item, its form with what is typed into it and the
    // button that commits it, and the one frame it sends.
    struct TSendCase {
        const char* Item;
        const char* Form;
        DialogScript::Fills Fills;
        const char* Commit;
        TSent Expected;
    };
    // Runs each case on its own with a script of its own: the script runs whole and without
    // error, no prompt is shown and the case's frame is all that is sent.
    void RunSendCases(const std::vector<TSendCase>& cases) {
        for (const TSendCase& c : cases) {
            SCOPED_TRACE(c.Item);
            sent.clear();
            DialogScript steps;
            steps.Then(c.Form, c.Fills, c.Commit);
            Run(c.Item);
            EXPECT_TRUE(steps.AllRun());
            EXPECT_TRUE(steps.errors.isEmpty()) << steps.errors.join("; ").toStdString();
            EXPECT_TRUE(prompt.calls.empty()) << (prompt.calls.empty() ? "" : prompt.calls[0].text);
            EXPECT_EQ(sent, std::vector<TSent>{c.Expected});
        }
    }
    // An answer of AFN 0AH (or afn) as the dispatch hands it to the subscribers.
    void Reply(uint16_t fn, const TUnitBytes& unit, uint16_t pn = 0) { Reply(0x0A, fn, unit, pn); }
    void Reply(uint8_t afn, uint16_t fn, const TUnitBytes& unit, uint16_t pn = 0) {
        const TBasciFrameStream f = Answer(fn, unit, pn);
        replies.Publish({afn, fn, f, unit.Bytes.size()});
    }
    // The texts of the prompts shown, in order.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& c : prompt.calls) out.push_back(c.text);
        return out;
    }

    QTemporaryDir dir;
    RecordingPrompt prompt;
    DialogScript script;  // for the tests that do not script their forms themselves
    TReplySubscriptions replies;
    std::vector<TSent> sent;
    std::vector<std::string> down;  // the lines of the downlink pane
    int linkChecks = 0;
    bool linkDown = false;  // the link check fails as the console's does with the link down
};
