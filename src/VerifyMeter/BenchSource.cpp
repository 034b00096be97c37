/*
 * Forwards bench calls to C functions looked up by name in a shared library that is loaded on
 * demand. Interface methods pass through Get, which runs Open first, so callers need no connect
 * step. The library handle is the only state: null means closed, and Close returns it to null so
 * that a later call loads the library again. One static object serves both BenchSource and
 * BenchLib::Disconnect.
 */
#include "VerifyMeter/BenchSource.h"

#include <dlfcn.h>

#include <cstring>

#include "PubDef/Common/SysUtils.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

namespace {

class TVendorBench final : public IBenchSource {
public:
    ~TVendorBench() override { Close(); }

    // Does nothing when no library is open, so an explicit disconnect followed by the destructor
    // is harmless.
    void Close() {
        if (!handle_) return;
        // Must run before dlclose, which may unmap the code f points to. A library without this
        // export is simply closed.
        if (auto f = reinterpret_cast<BenchLib::Abi::Disconnect>(dlsym(handle_, "Bench_Disconnect"))) f();
        dlclose(handle_);
        handle_ = nullptr;
    }

    void SetPort(int port) override { Get<BenchLib::Abi::SetPort>("Bench_SetPort")(port); }
    void SetWiring(int code) override { Get<BenchLib::Abi::SetWiring>("Bench_SetWiring")(code); }
    void SetPhaseAngles(double b, double c) override { Get<BenchLib::Abi::SetPhaseAngles>("Bench_SetPhaseAngles")(b, c); }
    void SetVoltage(double v) override { Get<BenchLib::Abi::SetVoltage>("Bench_SetVoltage")(v); }
    void SetPhaseValues(double a, double b, double c) override {
        Get<BenchLib::Abi::SetPhaseValues>("Bench_SetPhaseValues")(a, b, c);
    }
    void SetCurrent(double i) override { Get<BenchLib::Abi::SetCurrent>("Bench_SetCurrent")(i); }
    void SetLoads(double a, double b, double c) override { Get<BenchLib::Abi::SetLoads>("Bench_SetLoads")(a, b, c); }
    void SetNamed(const std::string& name, const std::string& value) override {
        Get<BenchLib::Abi::SetNamed>("Bench_SetNamed")(name.c_str(), value.c_str());
    }
    void SetFrequency(double hz) override { Get<BenchLib::Abi::SetFrequency>("Bench_SetFrequency")(hz); }
    void SetPulseConstant(double k) override { Get<BenchLib::Abi::SetPulseConstant>("Bench_SetPulseConstant")(k); }
    void SetTurns(int turns) override { Get<BenchLib::Abi::SetTurns>("Bench_SetTurns")(turns); }
    int16_t ApplySettings() override { return Get<BenchLib::Abi::ApplySettings>("Bench_ApplySettings")(); }
    int16_t OutputOn() override { return Get<BenchLib::Abi::OutputOn>("Bench_OutputOn")(); }
    int16_t OutputOff() override { return Get<BenchLib::Abi::OutputOff>("Bench_OutputOff")(); }
    int16_t OutputDown() override { return Get<BenchLib::Abi::OutputDown>("Bench_OutputDown")(); }
    std::string ReadPositionError(int16_t position) override {
        auto f = Get<BenchLib::Abi::ReadPositionError>("Bench_ReadPositionError");
        return WithText([&](char* out) { f(position, out); });
    }
    std::string ErrorText() override {
        auto f = Get<BenchLib::Abi::ErrorText>("Bench_ErrorText");
        return WithText([&](char* out) { f(out); });
    }
    std::string SendCommand(const std::u16string& command) override {
        auto f = Get<BenchLib::Abi::SendCommand>("Bench_SendCommand");
        // The length counts 16-bit units, not bytes: a six-byte command arrives as 3.
        return WithText([&](char* out) { f(command.c_str(), static_cast<int>(command.size()), out); });
    }

private:
    // F must match the exported function's real signature, since dlsym returns an untyped address
    // and nothing checks the cast.
    template <class F>
    F Get(const char* name) {
        Open();
        void* p = dlsym(handle_, name);
        // Only this call fails; the library stays open and connected for the functions it does
        // have.
        if (!p) throw BenchError("台体库缺少函数 " + std::string(name));
        return reinterpret_cast<F>(p);
    }

    void Open() {
        if (handle_) return;
        const std::string path = BenchLib::LibraryPath();
        // RTLD_NOW makes unresolved functions fail here, with a reason, instead of in the middle
        // of a bench operation.
        void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!h) {
            const char* why = dlerror();
            // The operator learns which file was looked for and where its name is set.
            throw BenchError("无法加载台体库 " + path + "（Config.INI [" + BenchLib::kSection + "] " +
                             BenchLib::kKey + "）: " + std::string(why ? why : "?"));
        }
        // Set only after a successful load, so a failed one leaves null and the next call tries
        // again. Bench_Connect is optional.
        handle_ = h;
        if (auto f = reinterpret_cast<BenchLib::Abi::Connect>(dlsym(handle_, "Bench_Connect"))) f();
    }

    // The library writes into a zero-filled buffer one NUL longer than it may fill.
    template <class Call>
    static std::string WithText(Call call) {
        std::vector<char> buf(BenchLib::kTextChars + 1, '\0');
        call(buf.data());
        // Cuts at the first NUL. If the library fills all 256 characters, the 257th is still zero
        // and the result has 256; an untouched buffer gives an empty string.
        return std::string(buf.data(), strnlen(buf.data(), buf.size()));
    }

    void* handle_ = nullptr;
};

TVendorBench& Vendor() {
    static TVendorBench vendor;
    return vendor;
}

}  // namespace

IBenchSource& BenchSource() { return Vendor(); }

namespace BenchLib {

std::string LibraryPath() {
    const IniFile ini(ProgramFile("Config.INI"));
    std::string path = Trim(ini.ReadString(kSection, kKey, ""));
    if (path.empty()) path = "libBenchSource.so";
    // The default above guarantees a non-empty path, which front() requires.
    return path.front() == '/' ? path : ProgramFile(path);
}

void Disconnect() { Vendor().Close(); }

}  // namespace BenchLib
