#pragma once
// The test bench's source server: sets the bench's outputs, switches them, reads the error
// each position measures and passes raw commands to the positions. It is a vendor shared
// library opened at run time from the path in Config.INI [BenchLib] Source (a relative path
// is taken beside the program; default libBenchSource.so beside the program); every function
// is resolved by its own name. The library is connected (Bench_Connect) when it is opened on
// the first call and disconnected (Bench_Disconnect) by BenchLib::Disconnect.
//
// A library that cannot be opened, or a function it lacks, raises BenchError on the call; the
// next call tries to open it again. All calls run on the main thread, one at a time.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

class BenchError : public std::runtime_error {
public:
    explicit BenchError(const std::string& msg) : std::runtime_error(msg) {}
};

// The results the system relies on: -1 for a switching operation that was done, "-1" for an
// error that was read.
namespace BenchLib {
constexpr int16_t kDone = -1;
constexpr const char* kRead = "-1";
constexpr const char* kSection = "BenchLib";
constexpr const char* kKey = "Source";
// Text buffers handed to the library, NUL included.
constexpr size_t kTextChars = 256;
}  // namespace BenchLib

class IBenchSource {
public:
    virtual ~IBenchSource() = default;

    virtual void SetPort(int port) = 0;
    virtual void SetWiring(int code) = 0;
    virtual void SetPhaseAngles(double b, double c) = 0;
    virtual void SetVoltage(double volts) = 0;
    virtual void SetPhaseValues(double a, double b, double c) = 0;
    virtual void SetCurrent(double amperes) = 0;
    virtual void SetLoads(double a, double b, double c) = 0;
    // Settings the server takes by name ("PF", "lPFA", "lPFB", "lPFC", "IABC").
    virtual void SetNamed(const std::string& name, const std::string& value) = 0;
    virtual void SetFrequency(double hertz) = 0;
    virtual void SetPulseConstant(double constant) = 0;
    virtual void SetTurns(int turns) = 0;
    virtual int16_t ApplySettings() = 0;
    virtual int16_t OutputOn() = 0;
    virtual int16_t OutputOff() = 0;
    virtual int16_t OutputDown() = 0;
    // "-1" when the position's error was read; the error itself then comes from ErrorText.
    virtual std::string ReadPositionError(int16_t position) = 0;
    virtual std::string ErrorText() = 0;
    // A raw command: a text of 16-bit characters.
    virtual std::string SendCommand(const std::u16string& command) = 0;
};

// The server in use: the vendor's, opened on first call.
IBenchSource& BenchSource();

namespace BenchLib {
std::string LibraryPath();
// Disconnects and closes the vendor library; the next call opens it again.
void Disconnect();
}  // namespace BenchLib

// The exported C functions of a bench library. Texts are NUL-terminated; out buffers are
// caller buffers of kTextChars characters.
namespace BenchLib::Abi {
extern "C" {
using Connect = void (*)();
using Disconnect = void (*)();
using SetPort = void (*)(int port);
using SetWiring = void (*)(int code);
using SetPhaseAngles = void (*)(double b, double c);
using SetVoltage = void (*)(double volts);
using SetPhaseValues = void (*)(double a, double b, double c);
using SetCurrent = void (*)(double amperes);
using SetLoads = void (*)(double a, double b, double c);
using SetNamed = void (*)(const char* name, const char* value);
using SetFrequency = void (*)(double hertz);
using SetPulseConstant = void (*)(double constant);
using SetTurns = void (*)(int turns);
using ApplySettings = int16_t (*)();
using OutputOn = int16_t (*)();
using OutputOff = int16_t (*)();
using OutputDown = int16_t (*)();
using ReadPositionError = void (*)(int16_t position, char* out);
using ErrorText = void (*)(char* out);
using SendCommand = void (*)(const char16_t* command, int length, char* out);
}
}  // namespace BenchLib::Abi
