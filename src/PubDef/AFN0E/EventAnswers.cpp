/*
 * Walks the event records of an answer and prints them through the panes it is handed.
 * DispatchAfn0EReply picks the loop for the Fn; that loop reads the header, fixes the number of
 * records expected and passes each position to OneRecord, which reports the bytes used or why it
 * stopped. The position moves only after a complete record. F1 and F2 end with a summary, while
 * the other loops print one only when data runs short.
 */
#include "PubDef/AFN0E/EventAnswers.h"

#include "PubDef/AFN0E/PubClsMgr0EE.h"
#include "PubDef/Common/Format.h"

namespace {

// The pointers as received and the records expected.
struct TWindow {
    int Pm = 0;
    int Pn = 0;
    int Total = 0;
};

void Summary(const TEventAnswerPanesRef& p, const char* prefix, int done, const TWindow& w) {
    if (!p.Uplink.Wants(0)) return;
    TLineBuffer line;
    line.Text() = prefix;
    FormatTo(line.Text(), "解析成功事件个数[%d],起始[%d],结束[%d],总个数[%d]!", done, w.Pm, w.Pn, w.Total);
    p.Uplink(line.Text(), 0);
}

enum class TStep { Done, Unknown, Short };

// One record at Data (Left bytes there): found, loaded, printed; Used gets its length. The
// length byte and what the class takes must both be there before anything is printed.
TStep OneRecord(const TErcClassManager& registry, const uint8_t* Data, size_t Left, const TEventAnswerPanesRef& p,
                size_t& Used) {
    // Code and length byte are read below, so both must be present.
    if (Left < 2) return TStep::Short;
    const auto record = registry.Lend(Data[0]);
    if (!record) {
        if (p.Downlink.Wants(0)) p.Downlink(Format("ERC%d处理过程未实现.", Data[0]), 0);
        return TStep::Unknown;
    }
    // The length byte does not count itself or the code: a value of 10 needs 12 bytes.
    if (2u + Data[1] > Left) return TStep::Short;
    record->OnOutput = p.Uplink;
    record->OnDownlink = p.Downlink;
    // The answer's bytes outlive the record's use.
    record->BorrowBytes = true;
    const int n = record->LoadFromBuffer(Data, Left);
    // The count returned by the load becomes the step to the next record. Below 2 it could not
    // cover code and length, and above Left it would carry the caller past the data.
    if (n < 2 || static_cast<size_t>(n) > Left) return TStep::Short;
    if (p.SetPaneColor) p.SetPaneColor("红色");
    if (p.Uplink.Wants(0)) record->Display();
    Used = static_cast<size_t>(n);
    return TStep::Done;
}

// Count records from byte Pos on; the "剩余长度不足…" line when one runs past the data.
void RecordsFrom(const TErcClassManager& registry, const uint8_t* Data, size_t DataLen, size_t Pos, int Count,
                 const TWindow& w, const TEventAnswerPanesRef& p) {
    for (int done = 0; done < Count; ++done) {
        size_t used = 0;
        // The lengths are unsigned, so the subtraction is made only while Pos lies inside the
        // data; otherwise 0 is passed and OneRecord answers Short without reading.
        const TStep step = OneRecord(registry, Data + Pos, Pos < DataLen ? DataLen - Pos : 0, p, used);
        if (step == TStep::Unknown) return;
        if (step == TStep::Short) {
            Summary(p, "剩余长度不足,", done, w);
            return;
        }
        Pos += used;
    }
}

}  // namespace

void ShowEventAnswer(const uint8_t* Data, size_t DataLen, const TEventAnswerPanesRef& Panes) {
    const TErcClassManager& registry = *EventRegistryOfFn(1);
    TWindow w;
    w.Pm = DataLen > 2 ? Data[2] : 0;
    w.Pn = DataLen > 3 ? Data[3] : 0;
    // Pn is exclusive, so equal pointers mean no records. Across the wrap, Pm 254 and Pn 3 give 3
    // + 256 - 254 = 5.
    w.Total = w.Pm <= w.Pn ? w.Pn - w.Pm : w.Pn + 256 - w.Pm;
    size_t consumed = 4;
    int done = 0;
    while (done < w.Total) {
        // Not even a code and a length byte left.
        if (consumed + 2 > DataLen) {
            Summary(Panes, "报文长度不足,", done, w);
            return;
        }
        size_t used = 0;
        const TStep step = OneRecord(registry, Data + consumed, DataLen - consumed, Panes, used);
        // Leaves the loop but still prints the summary, with the records done before the unknown
        // code.
        if (step == TStep::Unknown) break;
        if (step == TStep::Short) {
            Summary(Panes, "剩余长度不足,", done, w);
            return;
        }
        consumed += used;
        ++done;
    }
    Summary(Panes, "", done, w);
}

void ShowEventAnswerCounted(const uint8_t* Data, size_t DataLen, const TEventAnswerPanesRef& Panes) {
    const int count = DataLen > 0 ? Data[0] : 0;
    if (Panes.Uplink.Wants(0)) {
        TLineBuffer line;
        FormatTo(line.Text(), "本帧报文传送的事件数量[%d]", count);
        Panes.Uplink(line.Text(), 0);
    }
    TWindow w;
    // Pm stays 0, so a shortage line shows 0 as start and the count as end.
    w.Pn = count;
    w.Total = count;
    RecordsFrom(*EventRegistryOfFn(3), Data, DataLen, 1, count, w, Panes);
}

void ShowExtEventAnswer(int Fn, const uint8_t* Data, size_t DataLen, const TEventAnswerPanesRef& Panes) {
    const TErcClassManager* registry = EventRegistryOfFn(Fn);
    if (!registry || DataLen < 4) return;
    TWindow w;
    w.Pm = Data[2];
    w.Pn = Data[3];
    // No wrap here, unlike F1 and F2: Pm 2 and Pn 5 give three records, Pm 5 and Pn 2 give none
    // and print nothing.
    if (w.Pn <= w.Pm) return;
    w.Total = w.Pn - w.Pm;
    RecordsFrom(*registry, Data, DataLen, 4, w.Total, w, Panes);
}

void DispatchAfn0EReply(int Fn, const uint8_t* Data, size_t DataLen, const TEventAnswerPanesRef& Panes) {
    // Null data becomes an empty unit on a static byte, so the loops below can offset the pointer
    // and rely on the length alone.
    if (!Data) DataLen = 0;
    static const uint8_t none = 0;
    if (!Data) Data = &none;
    if (Fn == 1 || Fn == 2)
        ShowEventAnswer(Data, DataLen, Panes);
    else if (Fn == 3)
        ShowEventAnswerCounted(Data, DataLen, Panes);
    else if (Fn >= 130 && Fn <= 136)
        ShowExtEventAnswer(Fn, Data, DataLen, Panes);
}
