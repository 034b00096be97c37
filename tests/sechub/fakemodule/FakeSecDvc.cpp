// A device module for the tests: devices that act by their names and record each call.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "fakemodule/FakeSecDvcApi.h"
#include "sechub/SecDvc.h"

// Keeps these functions visible to dlsym even when the module is built with hidden symbols.
#define FAKE_API __attribute__((visibility("default")))

namespace {

class CFakeSecDvc;

// Guards the call record, the list of live devices and the handler stored in each device.
std::mutex g_lock;
std::string g_calls;
std::vector<CFakeSecDvc*> g_live;
std::string g_loadDir;

// The constructor of the global object runs while the module is being loaded, so it sees the
// current directory of that moment. g_loadDir is declared earlier and therefore already
// constructed.
struct LoadDirRecorder {
    LoadDirRecorder() {
        char buf[4096];
        if (getcwd(buf, sizeof buf)) {
            g_loadDir = buf;
        }
    }
} g_loadDirRecorder;

void Record(const std::string& line) {
    std::lock_guard<std::mutex> guard(g_lock);
    g_calls += line;
    g_calls += '\n';
}

class CFakeSecDvc final : public CSecDvc {
public:
    explicit CFakeSecDvc(const std::string& name) : m_name(name) {
        // Starts at the first '+', so the label before it is skipped. For "a+refuse.-5+num.4" pos
        // is 1 and next is 11, which gives the 9 characters "refuse.-5"; the next round gives
        // "num.4".
        size_t pos = name.find('+');
        while (pos != std::string::npos) {
            size_t next = name.find('+', pos + 1);
            std::string token = name.substr(pos + 1, next == std::string::npos ? next : next - pos - 1);
            if (token.rfind("refuse.", 0) == 0) {
                // Steps over the 7 characters of "refuse." to the number. A repeated number token
                // overwrites the earlier value, while fail tokens add up in a set.
                m_refuse = atoi(token.c_str() + 7);
            } else if (token.rfind("code.", 0) == 0) {
                m_code = atoi(token.c_str() + 5);
            } else if (token.rfind("num.", 0) == 0) {
                m_num = atoi(token.c_str() + 4);
            } else if (token.rfind("fail.", 0) == 0) {
                m_fail.insert(token.substr(5));
            }
            pos = next;
        }
        // Registers the device once its name is parsed, so that FakeSecDvc_Remove can find it. The
        // destructor takes it out again.
        std::lock_guard<std::mutex> guard(g_lock);
        g_live.push_back(this);
    }

    ~CFakeSecDvc() override {
        std::lock_guard<std::mutex> guard(g_lock);
        g_live.erase(std::remove(g_live.begin(), g_live.end(), this), g_live.end());
    }

// Adds a comma only when the operation has arguments, so an operation without any still expands to
// a valid call of Handle with just its name.
#define FAKE_ARGS(...) __VA_OPT__(, ) __VA_ARGS__
#define FAKE_OP(kind, ret, name, params, args) \
    ret name params override { return Handle<ret>(#name FAKE_ARGS args); }
    SHB_SECDVC_OPERATIONS(FAKE_OP)
#undef FAKE_OP

    const std::string& Name() const { return m_name; }

    // Takes no lock itself; the caller must hold g_lock, as the handler fields are written under
    // it.
    void RemovalHandler(SHB_RemoveHandler& handler, SHB_ARG& data) const {
        handler = m_handler;
        data = m_handlerData;
    }

private:
    // Records the call first, because Release deletes the object and its name with it. The return
    // type then picks the answer: nothing, the device's name, or a code from Answer. The text
    // belongs to the device and ends with it.
    template <typename R, typename... A>
    R Handle(const char* op, A... a) {
        Record(fake::CallText(m_name, op, a...));
        if constexpr (std::is_void_v<R>) {
            return;
        } else if constexpr (std::is_pointer_v<R>) {
            return m_name.c_str();
        } else {
            return Answer(op, a...);
        }
    }

    // Takes the argument lists that fit neither overload below. Opening looks only at the refuse
    // token, so code and fail tokens have no effect on it.
    template <typename... A>
    int Answer(const char* op, A...) {
        if (strcmp(op, "OpenSecMod") == 0 || strcmp(op, "OpenSecModEx") == 0) {
            return m_refuse;
        }
        if (strcmp(op, "Release") == 0) {
            // The destructor also removes the device from g_live. No member may be used after this
            // line.
            delete this;
            return 0;
        }
        return Result(op);
    }

    // Chosen for a handler with its data, as a plain function wins over the template on an equal
    // match. The code token is ignored: the answer is 0 or the fail code.
    int Answer(const char* op, SHB_RemoveHandler handler, SHB_ARG data) {
        std::lock_guard<std::mutex> guard(g_lock);
        m_handler = handler;
        m_handlerData = data;
        return m_fail.count(op) ? fake::kFailCode : 0;
    }

    int Answer(const char* op, int* number) {
        // m_num stays -1 without a num token, and the caller's number is then left as it was. The
        // number is written even when the operation is told to fail.
        if (m_num >= 0 && number) {
            *number = m_num;
        }
        return Result(op);
    }

    // A fail token for the operation wins over the code token.
    int Result(const char* op) const { return m_fail.count(op) ? fake::kFailCode : m_code; }

    std::string m_name;
    int m_refuse = 0;
    int m_code = 0;
    int m_num = -1;
    std::set<std::string> m_fail;
    SHB_RemoveHandler m_handler = nullptr;
    SHB_ARG m_handlerData = 0;
};

}  // namespace

extern "C" {

FAKE_API int DllGetClassObject(const char* dvcName, CSecDvc** ppDvc) {
    std::string name = dvcName ? dvcName : "";
    Record(name + ":Create");
    // The creation is recorded before this check, so rejected requests show up too. A rejection
    // leaves *ppDvc untouched, while "+nullobj" sets it to null and still answers 0.
    if (name.find("+reject") != std::string::npos) {
        return fake::kRejectCode;
    }
    if (name.find("+nullobj") != std::string::npos) {
        *ppDvc = nullptr;
        return 0;
    }
    *ppDvc = new CFakeSecDvc(name);
    return 0;
}

FAKE_API const char* FakeSecDvc_Calls(void) {
    // The caller gets a copy that later records do not change. The pointer holds until the next
    // call of this function.
    static std::string copy;
    std::lock_guard<std::mutex> guard(g_lock);
    copy = g_calls;
    return copy.c_str();
}

FAKE_API void FakeSecDvc_ClearCalls(void) {
    std::lock_guard<std::mutex> guard(g_lock);
    g_calls.clear();
}

FAKE_API int FakeSecDvc_Remove(const char* dvcName, int* called) {
    SHB_RemoveHandler handler = nullptr;
    SHB_ARG data = 0;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        // Takes the first live device with that name and copies its handler and data while the
        // lock is held.
        for (CFakeSecDvc* dvc : g_live) {
            if (dvc->Name() == dvcName) {
                dvc->RemovalHandler(handler, data);
                break;
            }
        }
    }
    *called = handler != nullptr;
    // Called without the lock: the handler may well call back into the device.
    return handler ? handler(data) : 0;
}

FAKE_API int FakeSecDvc_LiveCount(void) {
    std::lock_guard<std::mutex> guard(g_lock);
    return static_cast<int>(g_live.size());
}

FAKE_API const char* FakeSecDvc_LoadDir(void) { return g_loadDir.c_str(); }

}  // extern "C"
