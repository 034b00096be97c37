#pragma once
// Counts the heap allocations of the benchmark program that includes this header (in its one
// source): every operator new of the process goes through the counter below.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {

inline std::atomic<uint64_t> Allocations{0};

// The allocations made while it lives.
class TAllocationCount {
public:
    TAllocationCount() : FStart(Allocations.load(std::memory_order_relaxed)) {}
    uint64_t Count() const { return Allocations.load(std::memory_order_relaxed) - FStart; }

private:
    uint64_t FStart;
};

inline void* CountedAlloc(std::size_t n) {
    Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace bench

void* operator new(std::size_t n) { return bench::CountedAlloc(n); }
void* operator new[](std::size_t n) { return bench::CountedAlloc(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return bench::CountedAlloc(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return bench::CountedAlloc(n);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
