#pragma once
// Steering and reading the fake bench library (FakeBenchLib.cpp) from a test. The library is
// built by the project (target fake_benchlib) and its path comes in as FAKE_BENCHLIB_PATH.
//
//   FakeBenchLib fake;              // loads it, clears its state
//   fake.UseFor(dir);               // Config.INI in dir names it as the bench library
//   fake.AddError(1, "0.05");       // position 1 reads 0.05 (then again, unless more follow)
//   fake.SetResult("OutputOn", 0);  // the bench does not switch on
//   ... code under test ...
//   fake.Calls()                    // {"Connect", "SetPort 3", ..., "SendCommand 01 FF 10 30 40 17"}
#include <dlfcn.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "VerifyMeter/BenchSource.h"
#include "platform/IniFile.h"

#ifndef FAKE_BENCHLIB_PATH
#error "FAKE_BENCHLIB_PATH names the fake bench library"
#endif

class FakeBenchLib {
public:
    static const char* Path() { return FAKE_BENCHLIB_PATH; }

    FakeBenchLib() {
        handle_ = dlopen(Path(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) throw std::runtime_error(std::string("fake bench library: ") + dlerror());
        Reset();
    }
    ~FakeBenchLib() {
        BenchLib::Disconnect();
        dlclose(handle_);
    }
    FakeBenchLib(const FakeBenchLib&) = delete;
    FakeBenchLib& operator=(const FakeBenchLib&) = delete;

    // Names the fake in [BenchLib] of dir/Config.INI and drops a library opened before.
    void UseFor(const std::string& programDir) {
        IniFile ini(programDir + "/Config.INI");
        ini.WriteString(BenchLib::kSection, BenchLib::kKey, Path());
        BenchLib::Disconnect();
    }

    void Reset() { Fn<void (*)()>("FakeBench_Reset")(); }
    void SetResult(const std::string& function, int code) {
        Fn<void (*)(const char*, int)>("FakeBench_SetResult")(function.c_str(), code);
    }
    void AddError(int position, const std::string& text) {
        Fn<void (*)(int, const char*)>("FakeBench_AddError")(position, text.c_str());
    }
    void SetReadResult(int position, const std::string& text) {
        Fn<void (*)(int, const char*)>("FakeBench_SetReadResult")(position, text.c_str());
    }
    std::vector<std::string> Calls() const {
        std::vector<std::string> out;
        const int n = Fn<int (*)()>("FakeBench_CallCount")();
        for (int i = 0; i < n; ++i) out.push_back(Fn<const char* (*)(int)>("FakeBench_Call")(i));
        return out;
    }
    // When call i came, in nanoseconds of the steady clock.
    int64_t CallTimeNs(int i) const { return Fn<int64_t (*)(int)>("FakeBench_CallTimeNs")(i); }

private:
    template <class F>
    F Fn(const char* name) const {
        void* p = dlsym(handle_, name);
        if (!p) throw std::runtime_error(std::string("fake bench library lacks ") + name);
        return reinterpret_cast<F>(p);
    }
    void* handle_ = nullptr;
};
