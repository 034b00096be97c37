#pragma once
// A variable set for the rest of a scope: its old value comes back when the scope ends, however
// it ends, so a handler that runs another inside itself finds its own value again after it.
#include <utility>

template <class T>
class TScopedValue {
public:
    TScopedValue(T& var, T value) : var_(var), was_(std::exchange(var, std::move(value))) {}
    ~TScopedValue() { var_ = std::move(was_); }
    TScopedValue(const TScopedValue&) = delete;
    TScopedValue& operator=(const TScopedValue&) = delete;

private:
    T& var_;
    T was_;
};
