/*
 * Walks the event records of an answer and prints them through the panes. DispatchAfn0EReply picks
 * one of three readings by Fn, which differ in where the number of records comes from: a pair of
 * pointers or a count byte. OneRecord then finds the class for a record's code, loads and displays
 * it, and the length it hands back moves the position to the next record. A short record or an
 * unknown code ends the walk.
 */
#include "console/EventAnswers.h"

#include "PubDef/AFN0E/PubClsMgr0EE.h"
#include "PubDef/Common/Format.h"

namespace {

// The pointers as received and the records expected.
struct TWindow {
    int Pm = 0;
    int Pn = 0;
    int Total = 0;
};

// The prefix becomes part of the format text, so it must hold no percent sign.
std::string Summary(const char* prefix, int done, const TWindow& w) {
    return Format(std::string(prefix) + "解析成功事件个数[%d],起始[%d],结束[%d],总个数[%d]!", done, w.Pm, w.Pn,
                  w.Total);
}

void Up(const TEventAnswerPanes& p, const std::string& line) {
    if (p.Uplink) p.Uplink(line, 0);
}

enum class TStep { Done, Unknown, Short };

// One record at Data (Left bytes there): found, loaded, printed; Used gets its length. The
// length byte and what the class takes must both be there before anything is printed.
TStep OneRecord(const TErcClassManager& registry, const uint8_t* Data, size_t Left, const TEventAnswerPanes& p,
                size_t& Used) {
    // The code and the length byte are both read below, so fewer than two bytes end the step
    // before the lookup.
    if (Left < 2) return TStep::Short;
    const auto* cls = registry.FindClass(Data[0]);
    if (!cls) {
        if (p.Downlink) p.Downlink(Format("ERC%d处理过程未实现.", Data[0]), 0);
        return TStep::Unknown;
    }
    // A length byte of 10 needs 12 bytes counted from the code.
    if (2u + Data[1] > Left) return TStep::Short;
    std::unique_ptr<TERCBasicObject> record = cls->Create();
    record->OnOutput = p.Uplink;
    record->OnDownlink = p.Downlink;
    const int n = record->LoadFromBuffer(Data, Left);
    // A length below 2 would not get past the record's header, and one above Left would put the
    // next record outside the data.
    if (n < 2 || static_cast<size_t>(n) > Left) return TStep::Short;
    if (p.SetPaneColor) p.SetPaneColor("红色");
    record->Display();
    Used = static_cast<size_t>(n);
    return TStep::Done;
}

// Count records from byte Pos on; the "剩余长度不足…" line when one runs past the data.
void RecordsFrom(const TErcClassManager& registry, const uint8_t* Data, size_t DataLen, size_t Pos, int Count,
                 const TWindow& w, const TEventAnswerPanes& p) {
    for (int done = 0; done < Count; ++done) {
        size_t used = 0;
        // Pos may equal DataLen after the last complete record; Left is then 0 and the step
        // reports Short.
        const TStep step = OneRecord(registry, Data + Pos, Pos < DataLen ? DataLen - Pos : 0, p, used);
        if (step == TStep::Unknown) return;
        if (step == TStep::Short) {
            Up(p, Summary("剩余长度不足,", done, w));
            return;
        }
        Pos += used;
    }
}

}  // namespace

void ShowEventAnswer(const uint8_t* Data, size_t DataLen, const TEventAnswerPanes& Panes) {
    const TErcClassManager& registry = *EventRegistryOfFn(1);
    TWindow w;
    w.Pm = DataLen > 2 ? Data[2] : 0;
    w.Pn = DataLen > 3 ? Data[3] : 0;
    // The pointers run modulo 256: from 250 to 3 gives 3 + 256 - 250 = 9 records, and equal
    // pointers give none.
    w.Total = w.Pm <= w.Pn ? w.Pn - w.Pm : w.Pn + 256 - w.Pm;
    size_t consumed = 4;
    int done = 0;
    while (done < w.Total) {
        // Not even a code and a length byte left.
        if (consumed + 2 > DataLen) {
            Up(Panes, Summary("报文长度不足,", done, w));
            return;
        }
        size_t used = 0;
        const TStep step = OneRecord(registry, Data + consumed, DataLen - consumed, Panes, used);
        // Unlike in RecordsFrom, an unknown code still leads to the closing summary, with the
        // records done so far.
        if (step == TStep::Unknown) break;
        if (step == TStep::Short) {
            Up(Panes, Summary("剩余长度不足,", done, w));
            return;
        }
        consumed += used;
        ++done;
    }
    Up(Panes, Summary("", done, w));
}

void ShowEventAnswerCounted(const uint8_t* Data, size_t DataLen, const TEventAnswerPanes& Panes) {
    const int count = DataLen > 0 ? Data[0] : 0;
    Up(Panes, Format("本帧报文传送的事件数量[%d]", count));
    TWindow w;
    w.Pn = count;
    w.Total = count;
    RecordsFrom(*EventRegistryOfFn(3), Data, DataLen, 1, count, w, Panes);
}

void ShowExtEventAnswer(int Fn, const uint8_t* Data, size_t DataLen, const TEventAnswerPanes& Panes) {
    const TErcClassManager* registry = EventRegistryOfFn(Fn);
    if (!registry || DataLen < 4) return;
    TWindow w;
    w.Pm = Data[2];
    w.Pn = Data[3];
    // Pointers that are equal or descending show nothing here; there is no wrap past 255.
    if (w.Pn <= w.Pm) return;
    w.Total = w.Pn - w.Pm;
    RecordsFrom(*registry, Data, DataLen, 4, w.Total, w, Panes);
}

void DispatchAfn0EReply(int Fn, const uint8_t* Data, size_t DataLen, const TEventAnswerPanes& Panes) {
    if (!Data) DataLen = 0;
    static const uint8_t none = 0;
    // A null pointer becomes an empty answer at a real byte, so the readers can form addresses
    // from it.
    if (!Data) Data = &none;
    if (Fn == 1 || Fn == 2)
        ShowEventAnswer(Data, DataLen, Panes);
    else if (Fn == 3)
        ShowEventAnswerCounted(Data, DataLen, Panes);
    else if (Fn >= 130 && Fn <= 136)
        ShowExtEventAnswer(Fn, Data, DataLen, Panes);
}

const std::vector<int>& EventAnswerFns() {
    static const std::vector<int> fns{1, 2, 3, 130, 131, 132, 133, 134, 135, 136};
    return fns;
}

std::vector<TReplySubscription> SubscribeEventAnswers(TReplySubscriptions& Replies,
                                                      std::function<TEventAnswerPanes()> Panes) {
    std::vector<TReplySubscription> subs;
    for (int fn : EventAnswerFns())
        subs.push_back(Replies.Subscribe(0x0E, fn, [Panes](const TReplyEvent& e) {
            // Panes is called for each reply, so a reply uses the panes as they are when it
            // arrives.
            DispatchAfn0EReply(e.Fn, e.Bytes(), e.DataLen, Panes());
        }));
    return subs;
}
