#pragma once
// An editor host that records what forms send, for tests without a console.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PubDef/Frame/PubFrmDef.h"
#include "PubDef/Receive/ReplySubscriptions.h"
#include "platform/CommandWatch.h"
#include "platform/EditorHost.h"
#include "platform/SecLibs.h"

class FakeEditorHost : public IEditorHost {
public:
    struct Sent {
        uint8_t afn;
        uint16_t fn;
        uint16_t pn;
        std::vector<uint8_t> data;  // the data unit written into the stream
    };
    std::vector<Sent> sent;
    std::vector<std::string> down, up;
    // Runs after each recorded frame (a terminal that answers, for instance).
    std::function<void(const Sent&)> onSend;

    QWidget* MainWindow() override { return nullptr; }
    void CheckFrontLink() override {}
    bool SendFrame(TSendFrameStream& s, uint8_t afn, uint16_t fn, uint16_t pn) override {
        const uint8_t* d = s.GetDataArea();
        const uint8_t* end = s.Memory() + s.Size();
        sent.push_back({afn, fn, pn, d ? std::vector<uint8_t>(d, end) : std::vector<uint8_t>{}});
        if (onSend) onSend(sent.back());
        return true;
    }
    bool SendFrameDA(TSendFrameStream& s, uint8_t afn, uint16_t fn, uint8_t, uint8_t) override {
        return SendFrame(s, afn, fn, 0);
    }
    // The terminal a command takes: 1234-0001, on no connection.
    TSendTarget target{1, "1234-0001", 0x34, 0x12, 0x0001, 0};
    // The terminals each frame to a command's terminal went to.
    std::vector<TSendTarget> sentTo;
    TReplySubscriptions replies;
    TSendTarget TakeTarget() override { return target; }
    bool SendFrameFor(TSendFrameStream& s, uint8_t afn, uint16_t fn, uint16_t pn, TSendTarget& to) override {
        // A terminal that has left the list gets nothing, as from the send engine.
        if (!listed) {
            ++refused;
            outcome = TSendOutcome::NotSent("终端" + to.Address + "已不在列表中", to.Address);
            return false;
        }
        sentTo.push_back(to);
        outcome = goes ? TSendOutcome::Went(to.Address) : TSendOutcome::NotSent(notSentWhy, to.Address);
        if (!goes) return false;
        return SendFrame(s, afn, fn, pn);
    }
    // Whether a frame to a command's terminal goes; why one that does not.
    bool goes = true;
    std::string notSentWhy = "报文未发出：串口未打开";
    TSendOutcome outcome;
    TSendOutcome Outcome() override { return outcome; }
    // The engine a form's run sends through: the sends above, without web-service calls.
    class Engine : public ICommandSends {
    public:
        explicit Engine(FakeEditorHost& host) : host_(host) {}
        bool Listed(const TSendTarget&) const override { return host_.listed; }
        std::shared_ptr<void> WhenGone(std::function<void(const std::vector<uint64_t>&)>) override {
            return std::make_shared<int>(0);
        }
        const TSendOutcome& Outcome() const override { return host_.outcome; }
        void SetOutcome(TSendOutcome o) override { host_.outcome = std::move(o); }
        TWsDone ExchangeCallDone(TWsDone done) override { return std::exchange(done_, std::move(done)); }
        void DropCalls(const std::vector<uint64_t>&) override {}
        bool CallQueued(uint64_t) const override { return false; }
        std::weak_ptr<void> Life() const override { return life_; }

    private:
        FakeEditorHost& host_;
        TWsDone done_;
        std::shared_ptr<void> life_ = std::make_shared<int>(0);
    };
    Engine engine{*this};
    ICommandSends* Commands() override { return &engine; }
    // Whether the command's terminal is still listed, and the sends refused since it is not.
    bool listed = true;
    int refused = 0;
    bool Listed(const TSendTarget&) override { return listed; }
    bool SendFrameDAFor(TSendFrameStream& s, uint8_t afn, uint16_t fn, uint8_t, uint8_t, TSendTarget& to) override {
        return SendFrameFor(s, afn, fn, 0, to);
    }
    bool SendRequestFor(uint8_t afn, uint16_t fn, uint16_t pn, TSendTarget& to) override {
        TSendFrameStream s;
        return SendFrameFor(s, afn, fn, pn, to);
    }
    bool SendFrameTo(TSendFrameStream& s, uint8_t afn, uint16_t fn, uint16_t pn, const TFrameSender&) override {
        return SendFrame(s, afn, fn, pn);
    }
    TReplySubscriptions* Replies() override { return &replies; }
    bool QueryFn(uint8_t, uint16_t, uint8_t) override { return true; }
    bool SendRequest(uint8_t afn, uint16_t fn, uint16_t pn) override {
        TSendFrameStream s;
        return SendFrame(s, afn, fn, pn);
    }
    void QueryHistory(uint8_t, uint16_t, uint8_t, uint8_t) override {}
    void QueryCurve(uint8_t, uint16_t, uint8_t) override {}
    void DownLine(const std::string& t) override { down.push_back(t); }
    void UpLine(const std::string& t) override { up.push_back(t); }
    IStationSec& StationSec() override { return ::StationSec(); }
    IGridSec& GridSec() override { return ::GridSec(); }
    ICipherBox& CipherBox() override { return ::CipherBox(); }
};
