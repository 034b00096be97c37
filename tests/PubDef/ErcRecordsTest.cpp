// The event record classes of the standard and internal registries: what each record takes, how
// it loads short data and streams, and ERC35's report to the downlink pane. Their lines are in
// the golden corpus (golden/0E).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PubDef/AFN0E/PubClsMgr0E.h"
#include "PubDef/AFN0E/PubClsMgr0EE.h"
#include "PubDef/Common/Globals.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Exactly the bytes given on the heap, so that a read past them is seen by the sanitizer.
int LoadExact(TERCBasicObject& obj, const std::vector<uint8_t>& bytes) {
    std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size() + 1]);
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return obj.LoadFromBuffer(bytes.empty() ? nullptr : copy.get(), bytes.size());
}

std::unique_ptr<TERCBasicObject> Make(const TErcClassManager& registry, int key) {
    const auto* cls = registry.FindClass(key);
    return cls ? cls->Create() : nullptr;
}

std::vector<uint8_t> Record(int code, int le, size_t length) {
    std::vector<uint8_t> rec(length, 0);
    rec[0] = static_cast<uint8_t>(code);
    rec[1] = static_cast<uint8_t>(le);
    return rec;
}

struct TBody {
    const TErcClassManager* registry;
    int key;
    int body;  // body bytes with zero counts and Le 0
    bool itemsFromLe = false;
};

// Every registered class: 2 + its body, whatever Le says (except where Le counts the items).
std::vector<TBody> Bodies() {
    const TErcClassManager* std0E = &EventRegistry<TClassManager0E>();
    std::vector<TBody> b;
    const int standard[][2] = {{1, 14},  {2, 6},   {4, 7},   {5, 10},  {6, 14},  {7, 16},  {8, 8},   {9, 28},  {10, 28},
                               {11, 24}, {12, 7},  {13, 8},  {14, 11}, {15, 53}, {16, 9},  {17, 27}, {18, 17}, {19, 31},
                               {20, 22}, {21, 6},  {22, 21}, {23, 16}, {24, 14}, {25, 17}, {26, 14}, {27, 17}, {28, 18},
                               {29, 18}, {30, 13}, {31, 21}, {32, 13}, {33, 35}, {34, 8},  {35, 7},  {36, 7},  {37, 70},
                               {38, 70}, {39, 21}, {40, 15}, {41, 14}, {42, 12}, {43, 12}, {44, 28}, {45, 5},  {46, 28},
                               {47, 28}, {48, 9},  {49, 9},  {51, 19}, {52, 27}, {60, 9},  {65, 21}, {66, 6}};
    for (const auto& s : standard) b.push_back({std0E, s[0], s[1]});
    b.push_back({std0E, 3, 6, true});
    b.push_back({&EventRegistry<TClassManager0EE>(), 1, 18});
    b.push_back({&EventRegistry<TClassManager0E131>(), 1, 18});
    b.push_back({&EventRegistry<TClassManager0E132>(), 1, 18});
    b.push_back({&EventRegistry<TClassManager0E133>(), 1, 18});
    for (int kind = 1; kind <= 3; ++kind) b.push_back({&EventRegistry<TClassManager0E134>(), kind, 9});
    b.push_back({&EventRegistry<TClassManager0E134>(), 4, 62});
    b.push_back({&EventRegistry<TClassManager0E135>(), 1, 99});
    b.push_back({&EventRegistry<TClassManager0E136>(), 1, 6, true});
    return b;
}

TEST(ErcRecordsTest, EveryRegisteredClassTakesTwoPlusItsBody) {
    const std::vector<TBody> bodies = Bodies();
    size_t registered = 0;
    for (const TErcClassManager* r : {static_cast<const TErcClassManager*>(&EventRegistry<TClassManager0E>()),
                                      static_cast<const TErcClassManager*>(&EventRegistry<TClassManager0EE>()),
                                      static_cast<const TErcClassManager*>(&EventRegistry<TClassManager0E131>()),
                                      static_cast<const TErcClassManager*>(&EventRegistry<TClassManager0E132>()),
                                      static_cast<const TErcClassManager*>(&EventRegistry<TClassManager0E133>()),
                                      static_cast<const TErcClassManager*>(&EventRegistry<TClassManager0E134>()),
                                      static_cast<const TErcClassManager*>(&EventRegistry<TClassManager0E135>()),
                                      static_cast<const TErcClassManager*>(&EventRegistry<TClassManager0E136>())})
        registered += r->Items().size();
    EXPECT_EQ(bodies.size(), registered);

    for (const TBody& b : bodies) {
        for (int le : {0, 6, 255}) {
            const int expected = 2 + b.body + (b.itemsFromLe && le > 6 ? 4 * ((le - 6) / 4) : 0);
            const auto obj = Make(*b.registry, b.key);
            ASSERT_NE(obj, nullptr) << b.key;
            EXPECT_EQ(LoadExact(*obj, Record(b.key, le, expected)), expected) << obj->ClassName() << " Le " << le;
            EXPECT_EQ(obj->Le, le);
        }
    }
}

// The counts inside ERC22 and ERC35 decide their length; Le sizes F136's items.
TEST(ErcRecordsTest, CountsInTheBodyOrLeDecideTheVariableLengths) {
    const auto& std0E = EventRegistry<TClassManager0E>();
    const struct {
        const TErcClassManager* registry;
        int key;
        int le;
        std::vector<std::pair<size_t, uint8_t>> counts;  // offset in the record, value
        int consumed;
    } cases[] = {
        {&std0E, 22, 0, {{21, 2}, {32, 0}}, 33},
        {&std0E, 22, 0, {{21, 1}, {27, 3}}, 43},
        {&std0E, 22, 0, {{21, 0}, {22, 255}}, 23 + 5 * 255},
        {&std0E, 35, 0, {{8, 3}}, 33},
        {&EventRegistry<TClassManager0E136>(), 1, 3, {}, 8},
        {&EventRegistry<TClassManager0E136>(), 1, 9, {}, 8},
        {&EventRegistry<TClassManager0E136>(), 1, 14, {}, 16},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> rec = Record(c.key, c.le, c.consumed);
        for (const auto& [at, value] : c.counts) rec[at] = value;
        const auto obj = Make(*c.registry, c.key);
        EXPECT_EQ(LoadExact(*obj, rec), c.consumed) << obj->ClassName();
    }
}

// A record cut anywhere reads only the bytes there are and still answers its full length, so
// that the answer loop sees it runs past the data.
TEST(ErcRecordsTest, CutRecordsAnswerTheirFullLength) {
    for (const TBody& b : Bodies()) {
        const int full = 2 + b.body;
        const std::vector<uint8_t> rec = Record(b.key, 0, full);
        for (int cut = 0; cut < full; ++cut) {
            const auto obj = Make(*b.registry, b.key);
            obj->OnOutput = [](const std::string&, uint8_t) {};
            EXPECT_EQ(LoadExact(*obj, std::vector<uint8_t>(rec.begin(), rec.begin() + cut)), full)
                << obj->ClassName() << " cut at " << cut;
            obj->Display();
        }
    }
}

TEST(ErcRecordsTest, Erc35ReportsItsLengthToTheDownlinkSinkOnly) {
    const auto& registry = EventRegistry<TClassManager0E>();
    std::vector<std::string> up, down;
    auto obj = Make(registry, 35);
    obj->OnOutput = [&](const std::string& t, uint8_t) { up.push_back(t); };
    obj->OnDownlink = [&](const std::string& t, uint8_t) { down.push_back(t); };
    EXPECT_EQ(LoadExact(*obj, {35, 7, 0x30, 0x15, 0x10, 0x06, 0x24, 0x02, 0x00}), 9);
    EXPECT_THAT(down, ElementsAre("Result=9"));
    EXPECT_THAT(up, IsEmpty());
    obj->Display();
    for (const std::string& line : up) EXPECT_EQ(line.find("Result"), std::string::npos) << line;

    // One block: 17 bytes, reported even when the data stop short of them.
    down.clear();
    std::vector<uint8_t> one = Record(35, 15, 9);
    one[8] = 1;
    EXPECT_EQ(LoadExact(*obj, one), 17);
    EXPECT_THAT(down, ElementsAre("Result=17"));

    // Loading from a stream and the other records say nothing there; without a sink nothing
    // is written.
    down.clear();
    TMemoryStream stream;
    stream.Write(one.data(), one.size());
    stream.SetPosition(0);
    obj->LoadFromStream(stream);
    auto erc34 = Make(registry, 34);
    erc34->OnDownlink = obj->OnDownlink;
    LoadExact(*erc34, Record(34, 8, 10));
    EXPECT_THAT(down, IsEmpty());
    auto silent = Make(registry, 35);
    EXPECT_EQ(LoadExact(*silent, one), 17);
}

// ERC35 streams its code, Le and seven fixed body bytes, not the meter blocks; ERC22 both lists.
TEST(ErcRecordsTest, StreamsOfTheCountedRecords) {
    const auto& registry = EventRegistry<TClassManager0E>();
    std::vector<uint8_t> erc35 = Record(35, 15, 17);
    erc35[7] = 0x1F;
    erc35[8] = 1;
    erc35[9] = 0x56;
    const std::vector<uint8_t> next = {21, 6, 0x30, 0x15, 0x10, 0x06, 0x24, 0x01};

    TMemoryStream in;
    in.Write(erc35.data(), 9);
    in.Write(next.data(), next.size());
    in.SetPosition(0);
    auto a = Make(registry, 35);
    a->LoadFromStream(in);
    EXPECT_EQ(in.Position(), 9u);
    TMemoryStream out;
    a->SaveToStream(out);
    EXPECT_EQ(out.Bytes(), std::vector<uint8_t>(erc35.begin(), erc35.begin() + 9));

    auto b = Make(registry, 35);
    LoadExact(*b, erc35);
    TMemoryStream out2;
    b->SaveToStream(out2);
    EXPECT_EQ(out2.Bytes(), std::vector<uint8_t>(erc35.begin(), erc35.begin() + 9));

    // ERC22 with one compared and two reference readings, followed by another record.
    std::vector<uint8_t> erc22 = Record(22, 31, 38);
    erc22[21] = 1;
    erc22[22] = 0x99;
    erc22[27] = 2;
    erc22[37] = 0x77;
    TMemoryStream in22;
    in22.Write(erc22.data(), erc22.size());
    in22.Write(next.data(), next.size());
    in22.SetPosition(0);
    auto c = Make(registry, 22);
    c->LoadFromStream(in22);
    EXPECT_EQ(in22.Position(), erc22.size());
    TMemoryStream out22;
    c->SaveToStream(out22);
    EXPECT_EQ(out22.Bytes(), erc22);
}

}  // namespace
