/*
 * Forwards device operations to one open device out of an ordered list. OpenSecModEx picks that
 * device and stores it in m_active; EnsureOpen runs the same search on demand, so an operation
 * after a removal opens a device again. The removal handler installed on the device clears
 * m_active and passes the event on to the user's handler, possibly from another thread.
 */
#include "MidSecDvc.h"

#include "basekit/BKLog.h"

CMyMidSecDvc::~CMyMidSecDvc() {
    m_active = nullptr;
    for (CSecDvc* dvc : m_devices) {
        dvc->Release();
    }
    m_devices.clear();
}

int CMyMidSecDvc::EnsureOpen(CSecDvc*& dvc) {
    int result = OpenSecModEx(0, m_openArg2, m_openArg3);
    if (result != 0) {
        return result;
    }
    // A removal may have come in between.
    dvc = m_active.load();
    return dvc ? 0 : SHB_ERR_NO_DEVICE;
}

int CMyMidSecDvc::OpenSecModEx(SHB_ARG a1, SHB_ARG a2, uint16_t a3) {
    if (m_active.load()) {
        return 0;
    }
    int result = SHB_ERR_NO_DEVICE;
    CSecDvc* opened = nullptr;
    for (CSecDvc* dvc : m_devices) {
        result = dvc->OpenSecModEx(a1, a2, a3);
        if (result == 0) {
            opened = dvc;
            break;
        }
    }
    // Kept even when no device accepted, so that EnsureOpen retries with the arguments of the last
    // attempt.
    m_openArg2 = a2;
    m_openArg3 = a3;
    if (opened) {
        // m_active is set before the handler goes in; the other way round, a removal reported at
        // once would be overwritten here.
        m_active = opened;
        opened->SetupRemoveHander(&CMyMidSecDvc::MyRemoveHandler, reinterpret_cast<SHB_ARG>(this));
    }
    return result;
}

int CMyMidSecDvc::OpenSecMod(SHB_ARG a1) { return OpenSecModEx(a1, 0, 0); }

int CMyMidSecDvc::GetStatus(SHB_ARG a1) {
    if (m_active.load()) {
        return 0;
    }
    int result = SHB_ERR_NO_DEVICE;
    for (CSecDvc* dvc : m_devices) {
        result = dvc->GetStatus(a1);
        if (result == 0) {
            break;
        }
    }
    return result;
}

int CMyMidSecDvc::GetDeviceNum(int* a1) {
    if (CSecDvc* dvc = m_active.load()) {
        return dvc->GetDeviceNum(a1);
    }
    int result = SHB_ERR_NO_DEVICE;
    for (CSecDvc* dvc : m_devices) {
        result = dvc->GetDeviceNum(a1);
        // Without a place for the number only the answer can be judged.
        if (result == 0 && (!a1 || *a1 > 0)) {
            break;
        }
    }
    return result;
}

int CMyMidSecDvc::CloseSecMod() {
    int result = 0;
    if (CSecDvc* dvc = m_active.load()) {
        result = dvc->CloseSecMod();
        m_active = nullptr;
    }
    m_userHandler = nullptr;
    m_userData = 0;
    return result;
}

int CMyMidSecDvc::SetupRemoveHander(SHB_RemoveHandler a1, SHB_ARG a2) {
    CSecDvc* dvc = nullptr;
    int result = EnsureOpen(dvc);
    if (result == 0) {
        // Data first: a removal that sees the handler must also find its data.
        m_userData = a2;
        m_userHandler = a1;
    }
    return result;
}

int CMyMidSecDvc::Release() {
    delete this;
    return 0;
}

int CMyMidSecDvc::MyRemoveHandler(SHB_ARG userData) {
    auto* self = reinterpret_cast<CMyMidSecDvc*>(userData);
    WriteLog("MyRemoveHandler");
    // The removed device is only forgotten, not closed.
    self->m_active = nullptr;
    // The exchange lets a user handler run at most once per setup; after a removal it must be set
    // again.
    SHB_RemoveHandler handler = self->m_userHandler.exchange(nullptr);
    if (!handler) {
        return 0;
    }
    return handler(self->m_userData.load());
}
