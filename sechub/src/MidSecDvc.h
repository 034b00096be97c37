// The proxy device: holds the default devices, opens the first that accepts and
// forwards to it; after a removal it opens again on the next operation.
#pragma once

#include <atomic>
#include <vector>

#include "sechub/SecDvc.h"

class CMyMidSecDvc final : public CSecDvc {
public:
    CMyMidSecDvc() = default;
    ~CMyMidSecDvc() override;
    CMyMidSecDvc(const CMyMidSecDvc&) = delete;
    CMyMidSecDvc& operator=(const CMyMidSecDvc&) = delete;

    // Takes ownership; the list keeps the order of the calls.
    void AddDevice(CSecDvc* dvc) { m_devices.push_back(dvc); }

// Forwarding kinds whose rule is the same for every operation of the kind.
#define SHB_MID_ENSURE(ret, name, params, args) \
    ret name params override {                  \
        CSecDvc* dvc = nullptr;                 \
        int result = EnsureOpen(dvc);           \
        if (result != 0) {                      \
            return result;                      \
        }                                       \
        return dvc->name args;                  \
    }
#define SHB_MID_ENSURE_TEXT(ret, name, params, args) \
    ret name params override {                       \
        CSecDvc* dvc = nullptr;                      \
        if (EnsureOpen(dvc) != 0) {                  \
            return nullptr;                          \
        }                                            \
        return dvc->name args;                       \
    }
#define SHB_MID_ACTIVE(ret, name, params, args) \
    ret name params override {                  \
        CSecDvc* dvc = m_active.load();         \
        return dvc ? dvc->name args : 0;        \
    }
#define SHB_MID_ACTIVE_VOID(ret, name, params, args) \
    ret name params override {                       \
        if (CSecDvc* dvc = m_active.load()) {        \
            dvc->name args;                          \
        }                                            \
    }
#define SHB_MID_ANY(ret, name, params, args)  \
    ret name params override {                \
        if (CSecDvc* dvc = m_active.load()) { \
            return dvc->name args;            \
        }                                     \
        int result = SHB_ERR_NO_DEVICE;       \
        for (CSecDvc * dvc : m_devices) {     \
            result = dvc->name args;          \
            if (result == 0) {                \
                break;                        \
            }                                 \
        }                                     \
        return result;                        \
    }
// The other kinds are written out in the source file.
#define SHB_MID_OWN(ret, name, params) ret name params override;
#define SHB_MID_OPEN(ret, name, params, args) SHB_MID_OWN(ret, name, params)
#define SHB_MID_OPEN_SHORT(ret, name, params, args) SHB_MID_OWN(ret, name, params)
#define SHB_MID_STATUS(ret, name, params, args) SHB_MID_OWN(ret, name, params)
#define SHB_MID_DEVNUM(ret, name, params, args) SHB_MID_OWN(ret, name, params)
#define SHB_MID_CLOSE(ret, name, params, args) SHB_MID_OWN(ret, name, params)
#define SHB_MID_REMOVE(ret, name, params, args) SHB_MID_OWN(ret, name, params)
#define SHB_MID_RELEASE(ret, name, params, args) SHB_MID_OWN(ret, name, params)
#define SHB_MID_OPERATION(kind, ret, name, params, args) SHB_MID_##kind(ret, name, params, args)

    SHB_SECDVC_OPERATIONS(SHB_MID_OPERATION)

private:
    // Opens with 0 and the stored open arguments unless a device is open; on 0 the
    // open device is in dvc.
    int EnsureOpen(CSecDvc*& dvc);
    // Installed on the open device; userData is the proxy.
    static int MyRemoveHandler(SHB_ARG userData);

    std::vector<CSecDvc*> m_devices;
    // A device may report its removal from its own thread, so these three are atomic.
    std::atomic<CSecDvc*> m_active{nullptr};
    std::atomic<SHB_RemoveHandler> m_userHandler{nullptr};
    std::atomic<SHB_ARG> m_userData{0};
    SHB_ARG m_openArg2 = 16;
    uint16_t m_openArg3 = 0;
};
