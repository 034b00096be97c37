#include "basekit/BKLock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "basekit/BKLog.h"

namespace {

void InitRecursive(pthread_mutex_t* m) {
    pthread_mutexattr_t a;
    pthread_mutexattr_init(&a);
    pthread_mutexattr_settype(&a, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(m, &a);
    pthread_mutexattr_destroy(&a);
}

// The event itself; on the heap for a private signal, in shared memory for a named one.
struct EventCore {
    pthread_mutex_t mu;
    pthread_cond_t cv;
    int signaled;
    int manual;
    int ready;  // named only: set once the fields above are initialised
};

struct SignalHandle {
    EventCore* core = nullptr;
    bool named = false;
    int fd = -1;
    char name[48] = {};
    std::atomic<int> waiters{0};
};

void InitCore(EventCore* c, bool shared, int manual, int signaled) {
    pthread_mutexattr_t ma;
    pthread_mutexattr_init(&ma);
    pthread_condattr_t ca;
    pthread_condattr_init(&ca);
    pthread_condattr_setclock(&ca, CLOCK_MONOTONIC);
    if (shared) {
        // A process that dies inside the lock must not leave it locked for the others.
        pthread_mutexattr_setpshared(&ma, PTHREAD_PROCESS_SHARED);
        pthread_mutexattr_setrobust(&ma, PTHREAD_MUTEX_ROBUST);
        pthread_condattr_setpshared(&ca, PTHREAD_PROCESS_SHARED);
    }
    pthread_mutex_init(&c->mu, &ma);
    pthread_cond_init(&c->cv, &ca);
    pthread_mutexattr_destroy(&ma);
    pthread_condattr_destroy(&ca);
    c->signaled = signaled ? 1 : 0;
    c->manual = manual ? 1 : 0;
}

void DestroyCore(EventCore* c) {
    pthread_cond_destroy(&c->cv);
    pthread_mutex_destroy(&c->mu);
}

bool LockCore(EventCore* c) {
    int rc = pthread_mutex_lock(&c->mu);
    if (rc == EOWNERDEAD) {
        pthread_mutex_consistent(&c->mu);
        rc = 0;
    }
    return rc == 0;
}

// Users of a named event are counted by the system, not by a counter in the shared
// memory, so a process that ends without closing is no longer counted: each open file
// description holds a shared lock on byte 1 while attached, and byte 0 serialises
// opening and closing. Open-file-description locks are dropped by the kernel at exit.
bool RangeLock(int fd, short type, off_t byte, bool wait) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = byte;
    fl.l_len = 1;
    for (;;) {
        if (fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0) return true;
        if (errno != EINTR) return false;
    }
}

bool OthersAttached(int fd) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 1;
    fl.l_len = 1;
    if (fcntl(fd, F_OFD_GETLK, &fl) != 0) return true;
    return fl.l_type != F_UNLCK;
}

SignalHandle* OpenNamed(int id, int manual, int signaled) {
    auto* h = new (std::nothrow) SignalHandle;
    if (!h) return nullptr;
    h->named = true;
    std::snprintf(h->name, sizeof h->name, "/KR207_Signal%d", id);
    for (int attempt = 0; attempt < 100; ++attempt) {
        int fd = shm_open(h->name, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) break;
        if (!RangeLock(fd, F_WRLCK, 0, true)) {
            close(fd);
            break;
        }
        struct stat st;
        if (fstat(fd, &st) != 0) {
            close(fd);
            break;
        }
        if (st.st_nlink == 0) {
            // The last user removed the name after we opened it: open a fresh one.
            close(fd);
            continue;
        }
        if (st.st_size < static_cast<off_t>(sizeof(EventCore)) && ftruncate(fd, sizeof(EventCore)) != 0) {
            close(fd);
            break;
        }
        void* p = mmap(nullptr, sizeof(EventCore), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (p == MAP_FAILED) {
            close(fd);
            break;
        }
        auto* core = static_cast<EventCore*>(p);
        if (!core->ready || !OthersAttached(fd)) {
            // First user, or every earlier user has gone: the caller's kind and state apply.
            if (core->ready) DestroyCore(core);
            InitCore(core, true, manual, signaled);
            core->ready = 1;
        }
        RangeLock(fd, F_RDLCK, 1, true);
        RangeLock(fd, F_UNLCK, 0, false);
        h->core = core;
        h->fd = fd;
        return h;
    }
    delete h;
    return nullptr;
}

void CloseNamed(SignalHandle* h) {
    RangeLock(h->fd, F_WRLCK, 0, true);
    // Our shared lock on byte 1 becomes exclusive only when no other user holds it.
    if (RangeLock(h->fd, F_WRLCK, 1, false)) {
        DestroyCore(h->core);
        h->core->ready = 0;
        shm_unlink(h->name);
    }
    munmap(h->core, sizeof(EventCore));
    close(h->fd);  // drops our locks
}

timespec Deadline(int ms) {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    t.tv_sec += ms / 1000;
    t.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
    if (t.tv_nsec >= 1000000000L) {
        t.tv_sec += 1;
        t.tv_nsec -= 1000000000L;
    }
    return t;
}

struct SemaphoreCore {
    pthread_mutex_t mu;
    pthread_cond_t cv;
    int count;
    int max;
};

}  // namespace

// ---------------------------------------------------------------- CMyMutex

CMyMutex::CMyMutex() { InitRecursive(&m_cs); }
CMyMutex::~CMyMutex() { pthread_mutex_destroy(&m_cs); }

bool CMyMutex::Lock() {
    pthread_mutex_lock(&m_cs);
    return true;
}

bool CMyMutex::UnLock() {
    pthread_mutex_unlock(&m_cs);
    return true;
}

bool CMyMutex::TryLock() { return pthread_mutex_trylock(&m_cs) == 0; }

// ---------------------------------------------------------------- CRWMutex

CRWMutex::CRWMutex() { InitRecursive(&m_cs); }
CRWMutex::~CRWMutex() { pthread_mutex_destroy(&m_cs); }

void CRWMutex::EnterOrLeaveRead(bool enter) {
    if (enter)
        pthread_mutex_lock(&m_cs);
    else
        pthread_mutex_unlock(&m_cs);
}

void CRWMutex::EnterOrLeaveWrite(bool enter) { EnterOrLeaveRead(enter); }

// ---------------------------------------------------------------- CSignal

CSignal::CSignal() : CSignal(1, -1, 0, 0) {}

CSignal::CSignal(int manualReset, int id, int spare, int initSignaled)
    : m_closing(false), m_id(id), m_spare(spare), m_handle(nullptr) {
    if (id != -1) {
        m_handle = OpenNamed(id, manualReset, initSignaled);
        return;
    }
    auto* h = new (std::nothrow) SignalHandle;
    if (!h) return;
    h->core = new (std::nothrow) EventCore{};
    if (!h->core) {
        delete h;
        return;
    }
    InitCore(h->core, false, manualReset, initSignaled);
    m_handle = h;
}

CSignal::~CSignal() {
    auto* h = static_cast<SignalHandle*>(m_handle);
    if (!h) return;
    m_closing = true;
    // Wake only; the shared state stays as it is for other processes using the name.
    if (LockCore(h->core)) {
        pthread_cond_broadcast(&h->core->cv);
        pthread_mutex_unlock(&h->core->mu);
    }
    // Our waiters see the closing flag and leave; give them a bounded time to do so.
    for (int i = 0; i < 5000 && h->waiters.load() > 0; ++i) {
        timespec ts{0, 1000000L};
        nanosleep(&ts, nullptr);
    }
    if (h->waiters.load() > 0) return;  // a waiter never left: keep the event alive
    if (h->named) {
        CloseNamed(h);
    } else {
        DestroyCore(h->core);
        delete h->core;
    }
    delete h;
}

int CSignal::Wait(int ms) {
    auto* h = static_cast<SignalHandle*>(m_handle);
    if (!h || m_closing) return -1;
    h->waiters.fetch_add(1);
    int result = -1;
    if (LockCore(h->core)) {
        EventCore* c = h->core;
        const bool forever = ms < 0;
        const timespec until = forever ? timespec{} : Deadline(ms);
        bool timedOut = (ms == 0);
        for (;;) {
            if (m_closing) {
                result = -1;
                break;
            }
            if (c->signaled) {
                if (!c->manual) c->signaled = 0;
                result = 0;
                break;
            }
            if (timedOut) {
                result = 1;
                break;
            }
            int rc = forever ? pthread_cond_wait(&c->cv, &c->mu) : pthread_cond_timedwait(&c->cv, &c->mu, &until);
            if (rc == ETIMEDOUT) {
                timedOut = true;
            } else if (rc == EOWNERDEAD) {
                pthread_mutex_consistent(&c->mu);
            } else if (rc != 0) {
                result = -1;
                break;
            }
        }
        pthread_mutex_unlock(&c->mu);
    }
    h->waiters.fetch_sub(1);
    return result;
}

bool CSignal::TurnOn() {
    auto* h = static_cast<SignalHandle*>(m_handle);
    if (!h || !LockCore(h->core)) return true;
    // Already set: nobody can be blocked on it, every waiter was woken when it was set.
    if (!h->core->signaled) {
        h->core->signaled = 1;
        pthread_cond_broadcast(&h->core->cv);
    }
    pthread_mutex_unlock(&h->core->mu);
    return true;
}

bool CSignal::TurnOff() {
    auto* h = static_cast<SignalHandle*>(m_handle);
    if (!h || !LockCore(h->core)) return true;
    h->core->signaled = 0;
    pthread_mutex_unlock(&h->core->mu);
    return true;
}

// ---------------------------------------------------------------- KtnEvent

KtnEvent::KtnEvent() : m_noReaders(1, -1, 0, 1), m_gate(1, -1, 0, 1), m_readers(0) {}

int KtnEvent::BeginGet() {
    m_entryLock.Lock();
    // Readers queue here behind the entry lock while a writer holds the gate shut.
    if (m_gate.Wait(-1) != 0) {
        m_entryLock.UnLock();
        return -1;
    }
    m_countLock.Lock();
    ++m_readers;
    m_noReaders.TurnOff();
    m_countLock.UnLock();
    m_entryLock.UnLock();
    return 0;
}

int KtnEvent::EndGet() {
    m_countLock.Lock();
    if (--m_readers == 0) m_noReaders.TurnOn();
    m_countLock.UnLock();
    return 0;
}

int KtnEvent::BeginSet() {
    m_writerLock.Lock();
    m_entryLock.Lock();
    m_gate.TurnOff();
    m_entryLock.UnLock();
    for (;;) {
        m_countLock.Lock();
        const int readers = m_readers;
        m_countLock.UnLock();
        if (readers <= 0) return 0;
        if (m_noReaders.Wait(-1) != 0) {
            // Do not leave the gate shut and the writer lock held after a failure.
            m_gate.TurnOn();
            m_writerLock.UnLock();
            return -2;
        }
    }
}

int KtnEvent::EndSet() {
    m_gate.TurnOn();
    m_writerLock.UnLock();
    return 0;
}

int KtnEvent::TryGet() { return m_gate.Wait(0); }
int KtnEvent::TrySet() { return m_noReaders.Wait(0); }

// ---------------------------------------------------------------- CKTNSemaphore

CKTNSemaphore::CKTNSemaphore(int count) : m_handle(nullptr) {
    ThWriteLog("INFO: Don't Support for WINDOWS!");
    if (count <= 0) {
        ThWriteLog("INFO: Create Semaphore lost!");
        return;
    }
    auto* s = new (std::nothrow) SemaphoreCore;
    if (!s) {
        ThWriteLog("INFO: Create Semaphore lost!");
        return;
    }
    pthread_mutex_init(&s->mu, nullptr);
    pthread_cond_init(&s->cv, nullptr);
    s->count = count;
    s->max = count;
    m_handle = s;
}

CKTNSemaphore::~CKTNSemaphore() {
    auto* s = static_cast<SemaphoreCore*>(m_handle);
    if (!s) return;
    pthread_cond_destroy(&s->cv);
    pthread_mutex_destroy(&s->mu);
    delete s;
}

int CKTNSemaphore::Lock(int /*timeout*/) {
    auto* s = static_cast<SemaphoreCore*>(m_handle);
    if (!s) return 1;
    pthread_mutex_lock(&s->mu);
    while (s->count == 0) pthread_cond_wait(&s->cv, &s->mu);
    --s->count;
    pthread_mutex_unlock(&s->mu);
    return 1;
}

int CKTNSemaphore::Unlock() {
    auto* s = static_cast<SemaphoreCore*>(m_handle);
    if (!s) return 1;
    pthread_mutex_lock(&s->mu);
    // Releasing beyond the maximum count is refused, as by the system semaphore.
    if (s->count < s->max) {
        ++s->count;
        pthread_cond_signal(&s->cv);
    }
    pthread_mutex_unlock(&s->mu);
    return 1;
}
