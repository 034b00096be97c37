// The reply subscriptions: handlers by (AFN, Fn) that live as long as their subscription, and
// the typed handler over the loaded unit or, without one, a unit of its own class.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PubDef/AFN04/PubA4FrmG1.h"
#include "PubDef/Receive/ReplySubscriptions.h"

namespace {

// Writes from position 18 on, where the data of a frame's first unit begins, and ends the frame
// with the last byte given.
TBasciFrameStream Frame(const std::vector<uint8_t>& data) {
    TBasciFrameStream f;
    f.SetPosition(18);
    for (uint8_t b : data) f.WriteByte(b);
    return f;
}

TEST(ReplySubscriptions, HandlersRunByAfnAndFnWhileTheirSubscriptionLives) {
    TReplySubscriptions replies;
    std::vector<std::string> calls;
    const TBasciFrameStream f = Frame({});
    // The returned object has to be kept: the handler is removed when its subscription ends.
    auto a = replies.Subscribe(0x0A, 1, [&](const TReplyEvent&) { calls.push_back("a"); });
    TReplySubscription b = replies.Subscribe(0x0A, 1, [&](const TReplyEvent&) { calls.push_back("b"); });
    auto other = replies.Subscribe(0xAA, 1, [&](const TReplyEvent&) { calls.push_back("other"); });
    replies.Publish({0x0A, 1, f});
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));

    calls.clear();
    {
        // Moving hands the registration over without removing it. The handler goes when moved
        // leaves this block, so the next Publish reaches "a" alone.
        TReplySubscription moved = std::move(b);
        EXPECT_FALSE(b.Active());
        EXPECT_TRUE(moved.Active());
    }
    replies.Publish({0x0A, 1, f});
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    a.Reset();
    EXPECT_FALSE(replies.Has(0x0A, 1));
    EXPECT_TRUE(replies.Has(0xAA, 1));
}

TEST(ReplySubscriptions, AHandlerRemovedByAnEarlierOneDoesNotRunAndSubscriptionsOutliveTheirSource) {
    // Declared outside the block so that it is destroyed after replies, the order this test is
    // about.
    TReplySubscription second;
    std::vector<std::string> calls;
    {
        TReplySubscriptions replies;
        const TBasciFrameStream f = Frame({});
        auto first = replies.Subscribe(0x0F, 1, [&](const TReplyEvent& e) {
            calls.push_back("first");
            // Removes a handler of the same key while Publish is still running; the second one
            // must then be skipped, not called.
            second.Reset();
            e.Taken = true;
        });
        second = replies.Subscribe(0x0F, 1, [&](const TReplyEvent&) { calls.push_back("second"); });
        EXPECT_TRUE(replies.Publish({0x0F, 1, f}));
        EXPECT_FALSE(replies.Publish({0x0F, 2, f}));
        // Subscribes again so that second is active at the moment replies is destroyed.
        second = replies.Subscribe(0x0F, 1, [](const TReplyEvent&) {});
    }
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    EXPECT_FALSE(second.Active());
    second.Reset();  // the subscriptions are gone: nothing to remove
}

TEST(ReplySubscriptions, TypedHandlerTakesTheLoadedUnitOrLoadsItsOwnBoundedByTheData) {
    // The sixth byte, 0x0F, is the heartbeat, hence the 15 expected below.
    const TBasciFrameStream f = Frame({0x0A, 0x14, 0x2C, 0x21, 0x05, 0x0F});
    std::vector<int> heartbeats;
    auto handler = Typed<TAFN4_F1_Class>(
        [&](const TAFN4_F1_Class& unit, const TReplyEvent&) { heartbeats.push_back(unit.Rec.Int("Heartbeat")); });

    auto loaded = TAFN4_ItemBasic_Class::Create<TAFN4_F1_Class>();
    // 99 differs from the 15 in the frame, so the result tells whether the handler took this unit
    // or read the bytes.
    loaded->Rec.SetUint("Heartbeat", 99);
    handler(TReplyEvent{0x0A, 1, f, 6, loaded.get()});
    handler(TReplyEvent{0x0A, 1, f, 6});
    // Another class under the key, or a short unit: its own object, never read past the data.
    auto other = TAFN4_ItemBasic_Class::Create<TAFN4_F3_Class>();
    handler(TReplyEvent{0x0A, 1, f, 6, other.get()});
    // Three bytes end before the heartbeat, so 15 here would mean a read past the given length.
    handler(TReplyEvent{0x0A, 1, f, 3});
    ASSERT_EQ(heartbeats.size(), 4u);
    EXPECT_EQ(heartbeats[0], 99);
    EXPECT_EQ(heartbeats[1], 15);
    EXPECT_EQ(heartbeats[2], 15);
    EXPECT_NE(heartbeats[3], 15);
}

}  // namespace
