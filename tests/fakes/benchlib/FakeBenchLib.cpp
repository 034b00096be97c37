// A stand-in for the vendor bench source library: exports every Bench_* function. Each call
// is recorded in order with its arguments (numbers as %g, raw commands as their bytes in hex)
// and the time it came (steady clock); switching operations answer a code a test set
// (default -1, done); each position's error reads answer scripted texts in turn (the last one
// repeats; none scripted: "0"). Tests steer it through the FakeBench_* functions
// (FakeBenchLib.h).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace {

// One recorded call: the function's name without its Bench_ prefix, then its arguments, each after
// a space, as in "SetPort 3".
struct Call {
    std::string text;
    int64_t ns;
};

// Everything a test scripts and everything the library records, kept together so that a reset
// clears it all by assigning a fresh State.
struct State {
    std::vector<Call> calls;
    // Keyed by the name without the prefix, such as "OutputOn"; a name not in the map answers -1.
    std::map<std::string, int> results;
    std::map<int, std::deque<std::string>> errors;
    std::map<int, std::string> readResults;
    // Set by each position read and handed out by the error text call, so the two work as a pair.
    std::string lastError;
};

State& S() {
    static State s;
    return s;
}

int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// %g keeps six significant digits and drops trailing zeros: 220.0 becomes "220" and 1234567
// becomes "1.23457e+06", which is the text a test has to compare with.
std::string Num(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

void Record(const std::string& text) { S().calls.push_back({text, Now()}); }

int16_t Result(const char* name) {
    auto it = S().results.find(name);
    return static_cast<int16_t>(it == S().results.end() ? -1 : it->second);
}

// Writes at most 255 characters and no terminating zero, so the caller must zero the buffer first
// to read it as a string. A null out is skipped.
void Copy(const std::string& text, char* out) {
    if (out) std::memcpy(out, text.data(), std::min<size_t>(text.size(), 255));
}

}  // namespace

// C linkage keeps the names unmangled, so that dlsym finds them by their plain text.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

// ---- control ------------------------------------------------------------------------------
FAKE_EXPORT void FakeBench_Reset() { S() = State{}; }
FAKE_EXPORT void FakeBench_SetResult(const char* function, int code) { S().results[function] = code; }
FAKE_EXPORT void FakeBench_AddError(int position, const char* text) { S().errors[position].push_back(text); }
FAKE_EXPORT void FakeBench_SetReadResult(int position, const char* text) { S().readResults[position] = text; }
FAKE_EXPORT int FakeBench_CallCount() { return int(S().calls.size()); }
// The pointer leads into the recorded call, so copy the text before the next call is recorded or
// the state is reset. An index out of range throws.
FAKE_EXPORT const char* FakeBench_Call(int i) { return S().calls.at(size_t(i)).text.c_str(); }
FAKE_EXPORT int64_t FakeBench_CallTimeNs(int i) { return S().calls.at(size_t(i)).ns; }

// ---- the bench source ----------------------------------------------------------------------
FAKE_EXPORT void Bench_Connect() { Record("Connect"); }
FAKE_EXPORT void Bench_Disconnect() { Record("Disconnect"); }
FAKE_EXPORT void Bench_SetPort(int port) { Record("SetPort " + std::to_string(port)); }
FAKE_EXPORT void Bench_SetWiring(int code) { Record("SetWiring " + std::to_string(code)); }
FAKE_EXPORT void Bench_SetPhaseAngles(double b, double c) { Record("SetPhaseAngles " + Num(b) + " " + Num(c)); }
FAKE_EXPORT void Bench_SetVoltage(double v) { Record("SetVoltage " + Num(v)); }
FAKE_EXPORT void Bench_SetPhaseValues(double a, double b, double c) {
    Record("SetPhaseValues " + Num(a) + " " + Num(b) + " " + Num(c));
}
FAKE_EXPORT void Bench_SetCurrent(double i) { Record("SetCurrent " + Num(i)); }
FAKE_EXPORT void Bench_SetLoads(double a, double b, double c) {
    Record("SetLoads " + Num(a) + " " + Num(b) + " " + Num(c));
}
FAKE_EXPORT void Bench_SetNamed(const char* name, const char* value) {
    Record(std::string("SetNamed ") + name + " " + value);
}
FAKE_EXPORT void Bench_SetFrequency(double hz) { Record("SetFrequency " + Num(hz)); }
FAKE_EXPORT void Bench_SetPulseConstant(double k) { Record("SetPulseConstant " + Num(k)); }
FAKE_EXPORT void Bench_SetTurns(int turns) { Record("SetTurns " + std::to_string(turns)); }
FAKE_EXPORT int16_t Bench_ApplySettings() {
    Record("ApplySettings");
    return Result("ApplySettings");
}
FAKE_EXPORT int16_t Bench_OutputOn() {
    Record("OutputOn");
    return Result("OutputOn");
}
FAKE_EXPORT int16_t Bench_OutputOff() {
    Record("OutputOff");
    return Result("OutputOff");
}
FAKE_EXPORT int16_t Bench_OutputDown() {
    Record("OutputDown");
    return Result("OutputDown");
}
// Puts the read result ("-1" unless scripted) in out and holds the error itself back for the error
// text call. With "0.05" and "0.07" scripted, successive reads yield 0.05, 0.07, 0.07.
FAKE_EXPORT void Bench_ReadPositionError(int16_t position, char* out) {
    Record("ReadPositionError " + std::to_string(position));
    auto r = S().readResults.find(position);
    const std::string result = r == S().readResults.end() ? "-1" : r->second;
    std::deque<std::string>& q = S().errors[position];
    S().lastError = q.empty() ? "0" : q.front();
    // The last text stays in the queue, which is what makes it repeat.
    if (q.size() > 1) q.pop_front();
    Copy(result, out);
}
// Reading the text does not use it up: it stays the same until the next position read.
FAKE_EXPORT void Bench_ErrorText(char* out) {
    Record("ErrorText");
    Copy(S().lastError, out);
}
// length counts 16-bit units, not bytes. Each unit is recorded low byte first, so the units 0xFF01
// 0x3010 give "01 FF 10 30".
FAKE_EXPORT void Bench_SendCommand(const char16_t* command, int length, char* out) {
    std::string hex;
    for (int i = 0; i < length; ++i)
        for (const int b : {command[i] & 0xFF, (command[i] >> 8) & 0xFF}) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%02X", b);
            hex += (hex.empty() ? "" : " ") + std::string(buf);
        }
    Record("SendCommand " + hex);
    Copy("OK", out);
}
