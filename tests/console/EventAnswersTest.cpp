// The AFN 0EH answer loops over hand-made answers: records decoded into the uplink pane, the
// summary lines, a code without class, and answers that end before their records do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/EventAnswers.h"

namespace {

using TBytes = std::vector<uint8_t>;

// ERC14 (power off and on) with a valid power-on time, and its lines.
const TBytes kErc14 = {0x0E, 0x0B, 0x00, 0x30, 0x15, 0x10, 0x06, 0x24, 0x31, 0x15, 0x10, 0x06, 0x24};
// The record is code 0EH (14), length 0BH and 11 bytes: the flags 00, then two times of five BCD
// bytes from minute to year. 30 15 10 06 24 reads as 2024-06-10 15:30. With its two leading bytes
// a record takes 13 bytes.
const std::vector<std::string> kErc14Lines = {
    "------------------报文结构解析-------------------",
    "【ERC14：终端停/上电事件】",
    "属性标志:0",
    "异常停电!",
    "无效停电!",
    "发生时间   = 2024年06月10 15:30",
    "上电时间   = 2024.06.10 15:31",
};

// The left side is taken by value, so chains such as header + kErc14 + kErc14 leave the constants
// as they are.
TBytes operator+(TBytes a, const TBytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Panes {
    std::vector<std::string> up, down;
    std::vector<std::string> colors;
    // The sinks hold a pointer to this object, so it must stay alive and in place while they are
    // used. The byte that comes with a line is dropped; only text and colour names are compared.
    TEventAnswerPanes Sinks() {
        return {[this](const std::string& t, uint8_t) { up.push_back(t); },
                [this](const std::string& t, uint8_t) { down.push_back(t); },
                [this](const std::string& c) { colors.push_back(c); }};
    }
};

std::vector<std::string> Repeat(const std::vector<std::string>& lines, int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.insert(out.end(), lines.begin(), lines.end());
    return out;
}

std::vector<std::string> With(std::vector<std::string> a, const std::string& line) {
    a.push_back(line);
    return a;
}

std::vector<std::string> Cat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(EventAnswers, PointerAnswersOfF1AndF2) {
    struct Case {
        const char* name;
        int fn;
        TBytes data;
        std::vector<std::string> up;
        std::vector<std::string> down;
    };
    // The data is two leading bytes, start and end pointer, then the records. The total is the
    // distance between the pointers modulo 256: from 250 to 2 it is 2 - 250 + 256 = 8. Data that
    // ends before a code and length gives 报文长度不足; a record longer than the rest, 13 bytes wanted
    // and 12 left, gives 剩余长度不足. Code 200 stops the loop, so the valid record behind it is not
    // decoded.
    const Case cases[] = {
        {"two records", 1, TBytes{3, 4, 10, 12} + kErc14 + kErc14,
         With(Repeat(kErc14Lines, 2), "解析成功事件个数[2],起始[10],结束[12],总个数[2]!"), {}},
        {"pointers wrap at 256", 1, TBytes{0, 0, 250, 2},
         {"报文长度不足,解析成功事件个数[0],起始[250],结束[2],总个数[8]!"}, {}},
        {"Pm = Pn", 2, TBytes{0, 0, 7, 7} + kErc14, {"解析成功事件个数[0],起始[7],结束[7],总个数[0]!"}, {}},
        {"second code unregistered", 1, TBytes{0, 0, 0, 3} + kErc14 + TBytes{200, 2, 1, 2} + kErc14,
         With(kErc14Lines, "解析成功事件个数[1],起始[0],结束[3],总个数[3]!"), {"ERC200处理过程未实现."}},
        {"data end after two of three", 2, TBytes{0, 0, 1, 4} + kErc14 + kErc14,
         With(Repeat(kErc14Lines, 2), "报文长度不足,解析成功事件个数[2],起始[1],结束[4],总个数[3]!"), {}},
        {"record runs past the data", 1, TBytes{0, 0, 0, 2} + kErc14 + TBytes(kErc14.begin(), kErc14.end() - 1),
         With(kErc14Lines, "剩余长度不足,解析成功事件个数[1],起始[0],结束[2],总个数[2]!"), {}},
        {"only a code byte left", 1, TBytes{0, 0, 0, 1, 0x0E}, {"报文长度不足,解析成功事件个数[0],起始[0],结束[1],总个数[1]!"},
         {}},
        {"pointers missing", 1, TBytes{0, 0}, {"解析成功事件个数[0],起始[0],结束[0],总个数[0]!"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh panes for each case, so that lines of one case cannot show up in the next.
        Panes p;
        DispatchAfn0EReply(c.fn, c.data.data(), c.data.size(), p.Sinks());
        EXPECT_EQ(p.up, c.up);
        EXPECT_EQ(p.down, c.down);
    }
}

TEST(EventAnswers, CountedAndExtendedAnswersStopAtTheirData) {
    struct Case {
        const char* name;
        int fn;
        TBytes data;
        std::vector<std::string> up;
        std::vector<std::string> down;
    };
    // F3 has a count in place of the pointers, and a summary appears only when its data falls
    // short, with start 0 and the count as end. F130 with its end below its start prints nothing,
    // where F1 would wrap. F132 does not know code 14 although F1 does, so the registries are
    // separate.
    const Case cases[] = {
        {"F3 count 0", 3, TBytes{0}, {"本帧报文传送的事件数量[0]"}, {}},
        {"F3 one record", 3, TBytes{1} + kErc14, Cat({"本帧报文传送的事件数量[1]"}, kErc14Lines), {}},
        {"F3 count past the data", 3, TBytes{2} + kErc14,
         With(Cat({"本帧报文传送的事件数量[2]"}, kErc14Lines),
              "剩余长度不足,解析成功事件个数[1],起始[0],结束[2],总个数[2]!"),
         {}},
        {"F3 unregistered code", 3, TBytes{2, 200, 1, 0} + kErc14, {"本帧报文传送的事件数量[2]"},
         {"ERC200处理过程未实现."}},
        {"F130 Pn below Pm", 130, TBytes{0, 0, 5, 3, 1, 2, 3}, {}, {}},
        {"F131 records past the data", 131, TBytes{0, 0, 3, 5}, {"剩余长度不足,解析成功事件个数[0],起始[3],结束[5],总个数[2]!"},
         {}},
        {"F132 code of another registry", 132, TBytes{0, 0, 0, 1, 0x0E, 0x0B}, {}, {"ERC14处理过程未实现."}},
        {"F4 reaches no loop", 4, TBytes{1} + kErc14, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Panes p;
        DispatchAfn0EReply(c.fn, c.data.data(), c.data.size(), p.Sinks());
        EXPECT_EQ(p.up, c.up);
        EXPECT_EQ(p.down, c.down);
    }
}

TEST(EventAnswers, EveryPrintedRecordTurnsThePaneRed) {
    Panes p;
    const TBytes data = TBytes{0, 0, 0, 2} + kErc14 + kErc14;
    DispatchAfn0EReply(1, data.data(), data.size(), p.Sinks());
    // One entry per record: the colour is set again for the second record even though it is
    // already red.
    EXPECT_EQ(p.colors, (std::vector<std::string>{"红色", "红色"}));
}
