// The fake device module as the tests see it: how it records calls, and its extra
// exports for inspection.
//
// A fake device acts by its name, tokens joined by '+', the first being its label:
//   refuse.N   OpenSecMod/OpenSecModEx answer N (default 0: accepts)
//   code.N     every other operation answers N (default 0)
//   fail.Op    operation Op answers -99
//   num.N      GetDeviceNum writes N to its out argument
//   reject     DllGetClassObject answers 7 and gives no device
//   nullobj    DllGetClassObject answers 0 but gives no device
// Every call is recorded as "<device name>:<operation>(<arg>,<arg>...)", in order.
#pragma once

#include <stdint.h>

#include <string>
#include <type_traits>

namespace fake {

constexpr int kFailCode = -99;
constexpr int kRejectCode = 7;

template <typename A>
long long ArgValue(A a) {
    if constexpr (std::is_pointer_v<A>) {
        return static_cast<long long>(reinterpret_cast<intptr_t>(a));
    } else {
        return static_cast<long long>(a);
    }
}

template <typename... A>
std::string CallText(const std::string& dvc, const char* op, A... a) {
    std::string text = dvc + ":" + op + "(";
    bool first = true;
    ((text += (first ? "" : ",") + std::to_string(ArgValue(a)), first = false), ...);
    return text + ")";
}

}  // namespace fake

extern "C" {
// All calls recorded so far, one a line.
typedef const char* (*FakeCallsFn)(void);
typedef void (*FakeClearCallsFn)(void);
// Reports the removal of the live device of that name to its removal handler; *called
// tells whether a handler was there, the result is the handler's.
typedef int (*FakeRemoveFn)(const char* dvcName, int* called);
// Number of device objects not yet released.
typedef int (*FakeLiveCountFn)(void);
// Current directory at the time the module was loaded.
typedef const char* (*FakeLoadDirFn)(void);
}
