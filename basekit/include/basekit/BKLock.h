// Lock and signal classes of Basekit.
#pragma once

#include <pthread.h>

#include <atomic>

#include "basekit/BKExport.h"

// Process-local recursive lock (a thread may enter it again while it holds it).
class BASEKIT_API CMyMutex {
public:
    CMyMutex();
    virtual ~CMyMutex();
    CMyMutex(const CMyMutex&) = delete;
    CMyMutex& operator=(const CMyMutex&) = delete;

    bool Lock();
    bool UnLock();
    bool TryLock();

private:
    pthread_mutex_t m_cs;
};

// Readers and writers exclude each other alike: one recursive lock behind both doors.
class BASEKIT_API CRWMutex {
public:
    CRWMutex();
    virtual ~CRWMutex();
    CRWMutex(const CRWMutex&) = delete;
    CRWMutex& operator=(const CRWMutex&) = delete;

    void EnterOrLeaveRead(bool enter);
    void EnterOrLeaveWrite(bool enter);

private:
    pthread_mutex_t m_cs;
};

// Event ("signal"), manual or auto reset. An identifier other than -1 names it
// "KR207_Signal<id>" system-wide, so processes using the same identifier share it.
class BASEKIT_API CSignal {
public:
    CSignal();
    CSignal(int manualReset, int id, int spare, int initSignaled);
    virtual ~CSignal();
    CSignal(const CSignal&) = delete;
    CSignal& operator=(const CSignal&) = delete;

    // 0 signalled, 1 time-out, -1 failure or the signal is being destroyed.
    // ms == -1 waits without limit.
    int Wait(int ms);
    bool TurnOn();
    bool TurnOff();

private:
    std::atomic<bool> m_closing;
    [[maybe_unused]] int m_id;  // kept: the object's size is part of the exported layout
    [[maybe_unused]] int m_spare;
    void* m_handle;
};

// Writer-preferring gate: a writer bars new readers, then waits for those inside.
class BASEKIT_API KtnEvent {
public:
    KtnEvent();
    KtnEvent(const KtnEvent&) = delete;
    KtnEvent& operator=(const KtnEvent&) = delete;

    int BeginGet();  // 0, or -1 when the wait failed
    int EndGet();    // 0
    int BeginSet();  // 0, or -2 when a wait failed; same thread must call EndSet
    int EndSet();    // 0
    int TryGet();    // 0 gate open, 1 closed, -1 failure
    int TrySet();    // 0 no readers, 1 readers inside, -1 failure

private:
    CSignal m_noReaders;
    CSignal m_gate;
    int m_readers;
    CMyMutex m_entryLock;
    CMyMutex m_countLock;
    CMyMutex m_writerLock;
};

// Counting semaphore whose initial and maximum counts are both the given count.
class BASEKIT_API CKTNSemaphore {
public:
    CKTNSemaphore(int count = 50);
    virtual ~CKTNSemaphore();
    CKTNSemaphore(const CKTNSemaphore&) = delete;
    CKTNSemaphore& operator=(const CKTNSemaphore&) = delete;

    virtual int Lock(int timeout);  // time-out not used: waits without limit; 1
    virtual int Unlock();           // releases one count; 1

private:
    void* m_handle;
};
