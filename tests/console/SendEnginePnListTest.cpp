// The send engine's Pn lists and queries: grouped and split lists, their pacing on the wait
// loop's clock, lists refused before the first frame, queries refused before their dialog
// without a terminal, and the tags queries carry.
#include <functional>

#include "SendEngineFixture.h"

#include "PubDef/Common/Format.h"
#include "platform/WaitLoop.h"

using namespace send_engine_test;

TEST_F(SendEngineTest, GroupedPnListGoesOutAsThePartsSequencePacedBy500ms) {
    OpenSerial();
    Select(1);
    int asked = -1;
    bool oneNumber = true;
    engine->Hooks.InputPn = [&](uint8_t kind, bool one) {
        asked = kind;
        oneNumber = one;
        return std::optional<TPnInput>(TPnInput{"1,2,9,0", 0, 0});
    };
    engine->QueryFn(0x0C, 25, 2);
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(oneNumber);
    EXPECT_EQ(events, (std::vector<std::string>{"frame", "delay 500", "frame", "delay 500", "frame", "delay 500"}));
    ASSERT_EQ(writes.size(), 3u);
    auto da = [&](size_t i) { return Format("%.2x %.2x", writes[i].second[14], writes[i].second[15]); };
    EXPECT_EQ(da(0), "00 00");  // Pn 0 alone, first
    EXPECT_EQ(da(1), "03 01");  // Pn 1, 2
    EXPECT_EQ(da(2), "01 02");  // Pn 9
    for (const auto& w : writes) EXPECT_EQ(Format("%.2x %.2x", w.second[16], w.second[17]), "01 03");  // F25

    // A kind that reads a list elsewhere (the DC analog points) asks here for one number.
    engine->QueryFn(0x0C, 73, 3);
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(oneNumber);
}

TEST_F(SendEngineTest, SplitPnListSendsOneFramePerPnInListOrder) {
    OpenSerial();
    Select(1);
    engine->Hooks.InputPn = [](uint8_t, bool) { return std::optional<TPnInput>(TPnInput{"9,1,2040", 0, 1}); };
    EXPECT_TRUE(engine->QueryFn(0x0C, 25, 1));
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(events, (std::vector<std::string>{"frame", "delay 500", "frame", "delay 500", "frame", "delay 500"}));
    std::vector<std::string> das;
    for (const auto& w : writes) das.push_back(Format("%.2x %.2x", w.second[14], w.second[15]));
    EXPECT_EQ(das, (std::vector<std::string>{"01 02", "01 01", "80 FF"}));
    std::vector<int> seqs;
    for (const auto& w : writes) seqs.push_back(w.second[13] & 0x0F);
    EXPECT_EQ(seqs, (std::vector<int>{0, 1, 2}));
}

// A list whose terminal leaves during a pause ends there, told once in the notice, and a list
// started with nothing selected at its first warning: one message, nothing more sent.
TEST_F(SendEngineTest, APointListEndsAtTheFirstSendItsTerminalCannotGet) {
    OpenSerial();
    const struct {
        const char* name;
        int mode;
        bool selected;  // else nothing is selected when the list starts
        size_t frames;
        const char* told;
    } cases[] = {
        {"分帧下发, deleted", 1, true, 1, "终端1234-0001已不在列表中，分帧下发已停止。"},
        {"组帧下发, deleted", 0, true, 1, "终端1234-0001已不在列表中，组帧下发已停止。"},
        {"nothing selected", 1, false, 0, "请选择终端!!!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (terms->Count() < 2) terms->Add("1234-0001");
        Select(c.selected ? 1 : -1);
        writes.clear();
        prompt.calls.clear();
        const int mode = c.mode;
        engine->Hooks.InputPn = [mode](uint8_t, bool) { return std::optional<TPnInput>(TPnInput{"0,1,9", 0, mode}); };
        engine->Hooks.Delay = [this](unsigned) {
            Select(1);
            terms->DelMenu1();
        };
        EXPECT_FALSE(engine->QueryFn(0x0C, 25, 2));
        EXPECT_EQ(writes.size(), c.frames);
        ASSERT_EQ(prompt.calls.size(), 1u);
        EXPECT_EQ(prompt.calls[0].text, c.told);
    }
}

TEST_F(SendEngineTest, PacingRunsOnTheWaitLoopClock) {
    OpenSerial();
    Select(1);
    engine->Hooks.Delay = nullptr;
    SetWaitClockSpeed(1000);
    engine->Hooks.InputPn = [](uint8_t, bool) { return std::optional<TPnInput>(TPnInput{"1,2", 0, 1}); };
    engine->QueryFn(0x0C, 25, 2);
    SetWaitClockSpeed(1);
    EXPECT_EQ(writes.size(), 2u);
}

// A list the point dialog did not check (another caller's) is refused by the dialog's rule, in
// every query that reads one, before anything goes out.
TEST_F(SendEngineTest, PnListOutsideTheGroupsIsRefusedBeforeTheFirstFrame) {
    Select(1);
    engine->Hooks.InputTimeTag = [](uint8_t) { return std::optional<std::vector<uint8_t>>(std::vector<uint8_t>{5, 24}); };
    engine->Hooks.InputCurveTag = [] { return std::optional<std::array<uint8_t, 7>>(std::array<uint8_t, 7>{}); };
    const struct {
        const char* list;
        const char* refusal;
    } cases[] = {
        {"1,2041", "点号：'2041' 数值范围为0~2040"},
        {"0,2048", "点号：'2048' 数值范围为0~2040"},
        {"65535", "点号：'65535' 数值范围为0~2040"},
        {"1,x", "点号：'x' 不是有效的整数值"},
    };
    const std::function<void()> queries[] = {[&] { engine->QueryFn(0x0C, 25, 2); },
                                             [&] { engine->QueryHistory(0x0D, 21, 2, 2); },
                                             [&] { engine->QueryCurve(0x0D, 81, 2); }};
    for (const auto& c : cases) {
        engine->Hooks.InputPn = [&](uint8_t, bool) { return std::optional<TPnInput>(TPnInput{c.list, 0, 0}); };
        for (const auto& query : queries) {
            prompt.calls.clear();
            query();
            EXPECT_EQ(prompt.onlyText(), c.refusal);
        }
    }
    // Cancel sends nothing.
    engine->Hooks.InputPn = [](uint8_t, bool) { return std::optional<TPnInput>(); };
    EXPECT_FALSE(engine->QueryFn(0x0C, 25, 2));
    EXPECT_TRUE(writes.empty());
}

TEST_F(SendEngineTest, QueryFnKindsWithoutListTakeTheirFixedOrSinglePn) {
    Select(1);
    int asked = 0;
    engine->Hooks.InputPn = [&](uint8_t, bool) {
        ++asked;
        return std::optional<TPnInput>(TPnInput{"", 300, 0});
    };
    engine->QueryFn(0x0C, 2, 0);
    engine->QueryFn(0x0C, 2, 6);
    EXPECT_EQ(asked, 0);
    engine->QueryFn(0x05, 1, 4);
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(DecodePn(writes[0].second[14], writes[0].second[15]), 0);
    EXPECT_EQ(DecodePn(writes[1].second[14], writes[1].second[15]), 1);
    EXPECT_EQ(DecodePn(writes[2].second[14], writes[2].second[15]), 300);
    EXPECT_EQ(std::count(events.begin(), events.end(), "delay 500"), 0);
}

TEST_F(SendEngineTest, QueryHistoryAppendsTheTagAndRecordsTheExpectation) {
    Select(1);
    std::vector<std::string> order;
    bool checkOn = true;
    engine->Hooks.CheckDateOn = [&] { return checkOn; };
    engine->Hooks.InputPn = [&](uint8_t, bool) {
        order.push_back("pn");
        return std::optional<TPnInput>(TPnInput{"3,4", 0, 0});
    };
    engine->Hooks.InputTimeTag = [&](uint8_t kind) {
        order.push_back("tag " + std::to_string(kind));
        std::vector<uint8_t> t = kind == 5   ? std::vector<uint8_t>{0x30, 0x12, 0x17, 0x05, 0x24}
                                 : kind == 3 ? std::vector<uint8_t>{0x17, 0x05, 0x24}
                                             : std::vector<uint8_t>{0x05, 0x24};
        return std::optional<std::vector<uint8_t>>(t);
    };
    engine->QueryHistory(0x0D, 161, 3, 2);
    EXPECT_EQ(order, (std::vector<std::string>{"pn", "tag 3"}));
    ASSERT_EQ(writes.size(), 1u);  // Pn 3 and 4 share group 1
    const std::vector<uint8_t>& f = writes[0].second;
    EXPECT_EQ(Format("%.2x %.2x", f[14], f[15]), "0C 01");
    EXPECT_EQ(Format("%.2x %.2x %.2x", f[18], f[19], f[20]), "17 05 24");
    EXPECT_EQ(f.size(), 18u + 3 + 2);
    EXPECT_EQ(engine->CheckTagKind, 3);
    EXPECT_EQ(engine->CheckTagA20, (std::array<uint8_t, 3>{0x17, 0x05, 0x24}));
    EXPECT_EQ(engine->CheckAfn, 0x0D);
    EXPECT_EQ(engine->CheckFn, 161);
    EXPECT_EQ(engine->CheckTarget.Address, "1234-0001");  // the terminal asked
    EXPECT_EQ(engine->CheckTarget.A2, 1);

    // Pn kind 0: no Pn dialog; kind 5 takes the A.15 tag; the check off records nothing new.
    order.clear();
    writes.clear();
    checkOn = false;
    engine->QueryHistory(0x0D, 1, 5, 0);
    EXPECT_EQ(order, (std::vector<std::string>{"tag 5"}));
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].second.size(), 18u + 5 + 2);
    EXPECT_EQ(engine->CheckTagKind, 3);
    checkOn = true;
    engine->QueryHistory(0x0D, 1, 2, 0);
    EXPECT_EQ(engine->CheckTagKind, 2);
    EXPECT_EQ(engine->CheckTagA21, (std::array<uint8_t, 2>{0x05, 0x24}));

    // A cancelled date dialog sends nothing.
    writes.clear();
    engine->Hooks.InputTimeTag = [](uint8_t) { return std::optional<std::vector<uint8_t>>(); };
    engine->QueryHistory(0x0D, 1, 3, 2);
    EXPECT_TRUE(writes.empty());
}

// With no terminal selected, a query that asks through a dialog is refused before it: the
// warning once, no dialog, nothing sent and no expectation recorded.
TEST_F(SendEngineTest, QueriesWithADialogAreRefusedBeforeItWhenNoTerminalIsSelected) {
    int asked = 0;
    engine->Hooks.InputPn = [&](uint8_t, bool) {
        ++asked;
        return std::optional<TPnInput>(TPnInput{"1", 1, 0});
    };
    engine->Hooks.InputTimeTag = [&](uint8_t) {
        ++asked;
        return std::optional<std::vector<uint8_t>>(std::vector<uint8_t>{0x17, 0x05, 0x24});
    };
    engine->Hooks.InputCurveTag = [&] {
        ++asked;
        return std::optional<std::array<uint8_t, 7>>();
    };
    const std::function<void()> queries[] = {
        [&] { engine->QueryFn(0x0C, 25, 2); },     [&] { engine->QueryFn(0x05, 1, 4); },
        [&] { engine->QueryHistory(0x0D, 3, 3, 0); }, [&] { engine->QueryHistory(0x0D, 161, 3, 2); },
        [&] { engine->QueryCurve(0x0D, 81, 2); }};
    for (const auto& query : queries) {
        prompt.calls.clear();
        query();
        EXPECT_EQ(prompt.onlyText(), "请选择终端!!!");
    }
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(engine->CheckAfn, 0);
}

TEST_F(SendEngineTest, QueryCurveSendsTheSevenByteTagPerPn) {
    OpenSerial();
    Select(1);
    engine->Hooks.InputPn = [](uint8_t, bool) { return std::optional<TPnInput>(TPnInput{"1,2", 0, 1}); };
    engine->Hooks.InputCurveTag = [] {
        return std::optional<std::array<uint8_t, 7>>({0x00, 0x12, 0x17, 0x05, 0x24, 0x01, 0x60});
    };
    engine->QueryCurve(0x0D, 81, 2);
    ASSERT_EQ(writes.size(), 2u);
    for (const auto& w : writes) {
        ASSERT_EQ(w.second.size(), 18u + 7 + 2);
        EXPECT_EQ(Hex(std::vector<uint8_t>(w.second.begin() + 18, w.second.begin() + 25)), "00 12 17 05 24 01 60");
    }
}

