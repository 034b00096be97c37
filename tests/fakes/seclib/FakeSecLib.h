#pragma once
// Steering and reading the fake security library (FakeSecLib.cpp) from a test. The library
// is built by the project (target fake_seclib) and its path comes in as FAKE_SECLIB_PATH.
//
//   FakeSecLib fake;                 // loads it, clears its state
//   fake.UseFor(dir);                // Config.INI in dir names it for all three libraries
//   fake.SetResult("MACVerify", 5);
//   fake.SetOutput("MACVerify", 0, "A1B2C3D4");
//   ... code under test ...
//   fake.Calls()[0].Text()           // "MACVerify(00, 34, 0102030405060708, 6801...)"
#include <dlfcn.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/IniFile.h"
#include "platform/SecLibs.h"

#ifndef FAKE_SECLIB_PATH
#error "FAKE_SECLIB_PATH names the fake security library"
#endif

class FakeSecLib {
public:
    struct Call {
        std::string name;
        std::vector<std::string> args;  // inputs in order, integers in decimal
        std::string Text() const {
            std::string s = name + "(";
            for (size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + args[i];
            return s + ")";
        }
    };

    static const char* Path() { return FAKE_SECLIB_PATH; }

    FakeSecLib() {
        handle_ = dlopen(Path(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) throw std::runtime_error(std::string("fake security library: ") + dlerror());
        Reset();
    }
    ~FakeSecLib() {
        SecLibs::Unload();
        dlclose(handle_);
    }
    FakeSecLib(const FakeSecLib&) = delete;
    FakeSecLib& operator=(const FakeSecLib&) = delete;

    // Writes [SecLibs] of dir/Config.INI so that every library is the fake, and drops any
    // library opened before.
    void UseFor(const std::string& programDir) {
        IniFile ini(programDir + "/Config.INI");
        for (const char* lib : {"StationSec", "GridSec", "CipherBox"}) ini.WriteString(SecLibs::kSection, lib, Path());
        SecLibs::Unload();
    }

    void Reset() { Fn<void (*)()>("FakeSec_Reset")(); }
    void SetResult(const std::string& function, int code) {
        Fn<void (*)(const char*, int)>("FakeSec_SetResult")(function.c_str(), code);
    }
    void SetOutput(const std::string& function, int index, const std::string& bytes) {
        Fn<void (*)(const char*, int, const char*, int)>("FakeSec_SetOutput")(function.c_str(), index, bytes.data(),
                                                                              int(bytes.size()));
    }

    std::vector<Call> Calls() const {
        std::vector<Call> calls;
        const int n = Fn<int (*)()>("FakeSec_CallCount")();
        auto name = Fn<const char* (*)(int)>("FakeSec_CallName");
        auto argc = Fn<int (*)(int)>("FakeSec_CallArgCount");
        auto arg = Fn<const char* (*)(int, int)>("FakeSec_CallArg");
        for (int i = 0; i < n; ++i) {
            Call c{name(i), {}};
            for (int j = 0; j < argc(i); ++j) c.args.push_back(arg(i, j));
            calls.push_back(std::move(c));
        }
        return calls;
    }
    // The calls as texts, in order.
    std::vector<std::string> CallTexts() const {
        std::vector<std::string> out;
        for (const Call& c : Calls()) out.push_back(c.Text());
        return out;
    }

private:
    template <class F>
    F Fn(const char* name) const {
        void* p = dlsym(handle_, name);
        if (!p) throw std::runtime_error(std::string("fake security library lacks ") + name);
        return reinterpret_cast<F>(p);
    }

    void* handle_ = nullptr;
};
