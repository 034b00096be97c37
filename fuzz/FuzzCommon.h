#pragma once
// What the fuzz targets share: the sanitizer's options, the check that stops a run, the text
// sinks, the control byte that leads an input, the sample of inputs whose explanation is
// built, a copy of the input in storage of exactly its size, and a folder of the run's own for
// files.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "PubDef/Common/Encoding.h"
#include "PubDef/Frame/DebugOutput.h"
#include "PubDef/Frame/PubFrmDef.h"

// AddressSanitizer fills the first 4 KB of every new block with a pattern; for readers that
// allocate small strings and buffers by the thousand that costs more than the reading itself.
// It finds nothing (uninitialised reads are not what it checks), so the targets go without it.
// Each target is one file that includes this header once; one that frees much memory on every
// input may also shorten the quarantine (FUZZ_ASAN_OPTIONS defined before the include).
#ifndef FUZZ_ASAN_OPTIONS
#define FUZZ_ASAN_OPTIONS "max_malloc_fill_size=0"
#endif
extern "C" const char* __asan_default_options() { return FUZZ_ASAN_OPTIONS; }

inline void FuzzCheck(bool Ok) {
    if (!Ok) __builtin_trap();
}

// What the sinks took, so that every line is really built.
inline size_t FuzzSunk = 0;

inline void FuzzCountSink(const std::string& Text, uint8_t) { FuzzSunk += Text.size(); }

// As FuzzCountSink; every line must also be valid UTF-8.
inline void FuzzUtf8Sink(const std::string& Text, uint8_t Level) {
    FuzzCheck(IsValidUtf8(Text));
    FuzzCountSink(Text, Level);
}

// Takes the first byte of the input into Ctl; false when the input is empty.
inline bool TakeControlByte(const uint8_t*& Data, size_t& Size, uint8_t& Ctl) {
    if (Size == 0) return false;
    Ctl = Data[0];
    ++Data;
    --Size;
    return true;
}

// Building the text of an explanation costs far more than loading: the text is built for one
// input in Every, picked by a hash of the input's bytes (so an input always runs the same
// way); the others explain into a sink that shows nothing.
inline bool FuzzBuildsText(const uint8_t* Data, size_t Size, uint32_t Every = 4) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (size_t i = 0; i < Size; ++i) h = (h ^ Data[i]) * 16777619u;
    return h % Every == 0;
}

// The sink an explanation writes to: FuzzUtf8Sink when the text is built, else one that
// shows no level (its producers build no line).
inline TDebugOuputEvent FuzzSink(bool BuildText) {
    return BuildText ? TDebugOuputEvent(FuzzUtf8Sink) : TDebugOuputEvent(FuzzUtf8Sink, 0);
}

// The input in storage of exactly its size, so that the sanitizer sees a read past it.
class TExactBytes {
public:
    TExactBytes(const uint8_t* Data, size_t Size) : FBytes(new uint8_t[Size]), FSize(Size) {
        std::copy(Data, Data + Size, FBytes.get());
    }

    // nullptr when there are no bytes.
    const uint8_t* Data() const { return FSize ? FBytes.get() : nullptr; }
    size_t Size() const { return FSize; }

private:
    std::unique_ptr<uint8_t[]> FBytes;
    size_t FSize;
};

// A frame of Head zero bytes followed by the Size bytes of Data, in storage of exactly its size:
// a read past its end is seen.
inline TBasciFrameStream ExactFrame(size_t Head, const uint8_t* Data, size_t Size) {
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[Head + Size]());
    if (Size) std::copy(Data, Data + Size, bytes.get() + Head);
    TBasciFrameStream frame;
    frame.Assign(bytes.get(), Head + Size);
    return frame;
}

// A folder of this process for the files a target writes, removed when the run ends.
inline const std::string& FuzzTempDir() {
    // Never destroyed: the exit handler still needs it.
    static const std::string* const dir = [] {
        // Memory when there is a memory file system: a target writes files for every input.
        const char* base = std::getenv("TMPDIR");
        std::error_code ignored;
        const std::string folder = base && *base                                      ? base
                                   : std::filesystem::is_directory("/dev/shm", ignored) ? "/dev/shm"
                                                                                        : "/tmp";
        std::string pattern = folder + "/termbench-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) __builtin_trap();
        auto* made = new std::string(pattern + "/");
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(FuzzTempDir(), ignored);
        });
        return made;
    }();
    return *dir;
}
