// Arbitrary bytes as what a terminal sends an upgrade worker, in reads of the input's choice,
// between passes of the clock and the console's commands, as the worker's shell drives it:
// every frame the worker writes is one whole frame, its lists of missing segments stay within
// their room, and a worker that has ended is left (the shell stops with it).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "../tests/fakes/FakeUpgradeConsole.h"
#include "FuzzCommon.h"
#include "PubDef/Frame/BareReadFrameStream.h"
#include "tools/Upgrade/UpgradeWorker.h"

namespace {

bool OneWholeFrame(const std::vector<uint8_t>& f) {
    TBareReadFrameStream bare;
    bare.LoadBytes(f.data(), f.size());
    bool last = false;
    int len = 0;
    return bare.ReadFrame(last, len) && bare.ReadPtr == 0 && static_cast<size_t>(len) == f.size();
}

void Check(const TUpgradeWorker& w, const TUpgradeStep& step, bool provincial) {
    for (const auto& f : step.Frames) {
        // The front-end processor's channel request is text.
        if (provincial && f.size() >= 4 && std::equal(f.begin(), f.begin() + 4, "ATCT")) continue;
        FuzzCheck(OneWholeFrame(f));
    }
    const TxSession& s = w.Session();
    FuzzCheck(s.MissingCount >= 0 && s.MissingCount <= static_cast<int>(TxSession::MissingRoom));
    FuzzCheck(w.ResendPosition() >= 0 && w.ResendPosition() <= std::max(s.MissingCount, 0));
    FuzzCheck(s.CurSegment >= 0);
    for (int i = 0; i < s.MissingCount; ++i) FuzzCheck(s.Missing[static_cast<size_t>(i)] >= 1);
    FuzzCheck(step.Stop == w.Ended());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Byte 0: bit 0 a front-end worker (bit 1: on the provincial channel, bit 2: granted at
    // once), bits 3-4 the segments between status queries less one, bit 5 a segment a second
    // (else none between), bit 6 16-byte passwords, bit 7 segments of 228 bytes (else 100). Then steps, each a byte: bits 0-1 0 and 1
    // a read of as many bytes as the next byte says, 2 a pass of the clock bits 2-7 seconds
    // later, 3 the console command bits 2-4; the bytes of a read follow it.
    uint8_t ctl;
    if (!TakeControlByte(data, size, ctl)) return 0;
    FakeUpgradeConsole console;
    console.LoadFile(1200, 100 + (ctl & 0x80));  // 12 or 6 segments
    TUpgradeSettings settings{16, (ctl & 0x20) ? 1 : 0, 5, ((ctl >> 3) & 3) + 1};
    TUpgradeFrameSettings frames;
    frames.Is16BytePW = ctl & 0x40;
    TUpgradeWorker w(console, settings, frames);
    w.NetworkPresent = [] { return true; };
    const bool provincial = (ctl & 1) && (ctl & 2);
    TUpgradeTime now{1000};
    if (ctl & 1) {
        FuzzCheck(w.SetFrontEnd("9101-00AB", provincial));
        Check(w, TUpgradeStep{w.TakeFrames(), false, false}, provincial);
    }
    Check(w, w.Begin(now), provincial);
    if (provincial && (ctl & 4)) {
        const uint8_t granted[] = {'A', 'T', 'C', 'T', '0', '0', '0', '1'};
        Check(w, w.OnBytes(granted, sizeof granted, now), provincial);
    }

    size_t pos = 0;
    while (pos < size && !w.Ended()) {
        const uint8_t op = data[pos++];
        switch (op & 3) {
            case 0:
            case 1: {
                size_t n = pos < size ? data[pos++] : 0;
                if (op & 1) n = n * 64 + (op >> 2);  // a long read
                n = std::min(n, size - pos);
                // A read in storage of its own size: a read past it is seen.
                const TExactBytes read(data + pos, n);
                pos += n;
                Check(w, w.OnBytes(read.Data(), read.Size(), now), provincial);
                break;
            }
            case 2:
                now += TUpgradeTime(1000LL * (op >> 2));
                Check(w, w.Tick(now), provincial);
                break;
            case 3:
                switch ((op >> 2) & 7) {
                    case 0: w.StartUpgrade(); break;
                    case 1: w.PauseWorker(true); break;
                    case 2: w.PauseWorker(false); break;
                    case 3: w.RequestReset(); break;
                    case 4: w.StartAddressSwitch(); break;
                    case 5: w.SendCancel(); break;
                    default: w.SetLinkOpen((op >> 5) & 1); break;
                }
                Check(w, TUpgradeStep{w.TakeFrames(), false, w.Ended()}, provincial);
                break;
        }
    }
    w.Finish();
    return 0;
}
