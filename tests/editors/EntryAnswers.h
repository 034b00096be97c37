#pragma once
// The answer that fills an editor entry's form with values its commit takes, as the terminal
// sends it: the bytes of a new object of its unit, or a sample of the entry's own where that
// object is no answer the editor could send again.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "editors/EditorEntry.h"

inline std::vector<uint8_t> EntryAnswer(const TEditorEntry& e) {
    // Answers in place of the units whose new object is no answer the editor could send
    // again: a time without a date (F203 of type 1), data bits below 5 (F204 of type 1),
    // slaves with an administrative code (F216, which sends two zero bytes there).
    std::vector<uint8_t> f204(38, 0);
    f204[0] = 1, f204[1] = 8, f204[37] = 1;
    std::vector<uint8_t> f216{0x01, 0x0A, 0x06};
    for (int i = 0; i < 8; ++i) f216.insert(f216.end(), {0x00, 0x00, 0x2C, 0x01});
    std::map<std::pair<int, int>, std::vector<uint8_t>> samples = {{{0x04, 216}, f216}};
    // Load control, tasks, capacitors and DC analog: their forms refuse zero periods,
    // months and limits, and write a zero A.2 value with its exponent.
    std::vector<uint8_t> f73;
    for (int g = 0; g < 16; ++g) f73.insert(f73.end(), {0x40, 0x00, 0x80});
    samples[{0x04, 42}] = {0x00, 0x80, 0x30, 0x08, 0x02, 0x82};
    samples[{0x04, 43}] = {0x05};
    samples[{0x04, 44}] = {0x15, 0x01, 0x24, 0x20, 0x02, 0x24, 0x00, 0x81};
    samples[{0x04, 46}] = {0x00, 0x01, 0x00, 0x00, 0x90};
    samples[{0x04, 47}] = {0x01, 0x00, 0x00, 0x00, 0xAA, 0x00, 0x01, 0x00, 0x00,
                           0x10, 0x00, 0x00, 0x40, 0x05, 0x00, 0x00, 0x00};
    samples[{0x04, 65}] = {0x01, 0x30, 0x20, 0x10, 0x15, 0x21, 0x24, 0x02, 0x00};
    samples[{0x04, 66}] = {0x41, 0x30, 0x20, 0x10, 0x15, 0x21, 0x24, 0x02, 0x01, 0x03, 0x01, 0x03, 0x00};
    samples[{0x04, 73}] = f73;
    samples[{0x04, 76}] = {0x02};
    samples[{0x04, 81}] = {0x00, 0xC4, 0x00, 0xA2};
    samples[{0x04, 82}] = {0x00, 0xC4, 0x00, 0xA2};
    // Fields whose zero the form refuses: a tariff count, an interval, a wiring code.
    std::vector<uint8_t> f21(48, 0);
    f21.push_back(4);
    samples[{0x04, 21}] = f21;
    samples[{0x04, 24}] = {5};
    samples[{0x04, 241}] = {0x01, 0x07, 0x04, 0x05, 0x10};  // an alarm interval of 1~99
    samples[{0x04, 242}] = {0x05};                          // a reading delay of 1~60
    // One device of the concentrator table (its answers append rows).
    std::vector<uint8_t> f10 = {0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x62, 0x1E};
    f10.resize(2 + 27, 0);
    samples[{0x04, 10}] = f10;
    samples[{0x04, 17}] = {0x00, 0x80};  // zero as the A.2 encoder writes it
    samples[{0x04, 25}] = {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1};
    // F38 / F39 write their groups field by field (the new object writes nothing); F224
    // of other types than 1 has no power supply code 0.
    const std::vector<uint8_t> groups{0x00, 0x01, 0x03, 0x01, 0x80};
    samples[{0x04, 38}] = groups;
    samples[{0x04, 39}] = groups;
    if (e.Serves(0) && !e.Serves(1)) samples[{0x04, 224}] = {0x01, 0x91, 0x02, 0x00, 0x04};
    // A date in the remaining-energy tag; a collector addressing code (F223 of type 0).
    samples[{0x04, 94}] = {0x05, 0x03, 0x24, 0x00, 0x00, 0x00, 0x00, 0x00};
    if (e.Serves(0) && !e.Serves(1)) samples[{0x04, 223}] = {0xA3};
    if (e.Serves(1) && !e.Serves(0)) {
        samples[{0x04, 203}] = {0x00, 0x01, 0x07, 0x14, 0x05, 0x03, 0x24};
        samples[{0x04, 204}] = f204;
    }
    const auto sample = samples.find({e.Afn, e.Fn});
    return sample != samples.end() ? sample->second : e.DefaultUnit();
}

// The Pn of that answer: the point editors take it, and their commits check it (F29, F30, F31).
inline uint16_t EntryAnswerPn(const TEditorEntry& e) { return e.Afn == 0x04 && e.Fn >= 29 && e.Fn <= 31 ? 1 : 0; }
