#pragma once
// What the editor form tests share: a recording editor host, answers as the dispatch hands
// them over, and controls by name.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/Globals.h"
#include "editors/EditorEntry.h"
#include "fakes/RecordingPrompt.h"
#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "platform/ProgramDir.h"

namespace {

inline std::string Hex(const uint8_t* b, size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += (i ? " " : "") + Format("%.2x", b[i]);
    return s;
}

struct TSent {
    uint8_t Afn;
    uint16_t Fn;
    uint16_t Pn;
    std::string Data;  // the data unit, hex
    bool operator==(const TSent&) const = default;
};

inline std::ostream& operator<<(std::ostream& o, const TSent& s) {
    return o << Format("AFN %.2x F%d P%d [", s.Afn, s.Fn, s.Pn) << s.Data << "]";
}

// An answer frame of Fn whose data unit is hex, as the dispatch hands it over.
inline TBasciFrameStream Answer(uint16_t fn, const std::string& hex) {
    TBasciFrameStream f;
    f.SetFn(fn);
    f.SetPosition(18);
    int n = 0;
    for (size_t i = 0; i + 1 < hex.size(); i += 3, ++n)
        f.WriteByte(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    Globals().CurDataLen = n;
    return f;
}

template <class T>
T* Named(QWidget& root, const char* name) {
    T* w = root.findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

inline QString Text(QWidget& root, const char* edit) { return Named<QLineEdit>(root, edit)->text(); }

class EditorForms : public ::testing::Test {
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
        h.SendRequest = [this](uint8_t afn, uint16_t fn, uint16_t pn) {
            sent.push_back({afn, fn, pn, "request"});
            return true;
        };
        h.QueryFn = [this](uint8_t afn, uint16_t fn, uint8_t kind) {
            queries.push_back({afn, fn, kind, ""});
            return true;
        };
    }
    void TearDown() override {
        EditorHost() = TEditorHost{};
        Globals().Reset();
        SetProgramDir("");
    }

    // Runs the set command of a menu item as the menu does: through the slot guard.
    void Run(const char* item) {
        const TEditorEntry* e = FindEditorByMenuItem(item);
        ASSERT_NE(e, nullptr) << item;
        RunGuarded([e] { e->Run(); });
    }
    // An answer of AFN 0AH (or AAH) as the dispatch hands it to the subscribers.
    void Reply(uint8_t afn, uint16_t fn, const std::string& hex) {
        const TBasciFrameStream f = Answer(fn, hex);
        replies.Publish({afn, fn, f, static_cast<size_t>(Globals().CurDataLen)});
    }

    QTemporaryDir dir;
    RecordingPrompt prompt;
    TReplySubscriptions replies;
    std::vector<TSent> sent;
    std::vector<TSent> queries;  // Pn holds the kind
    int linkChecks = 0;
    bool linkDown = false;
};

}  // namespace
