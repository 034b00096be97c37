#pragma once
// Every slot and menu action runs through guarded(): a SilentAbort ends the handler quietly,
// any other exception is reported in a message box, and none reaches the event loop.
#include <functional>

void RunGuarded(const std::function<void()>& body);

template <class F>
auto guarded(F f) {
    return [f = std::move(f)](auto&&... args) {
        RunGuarded([&] { f(std::forward<decltype(args)>(args)...); });
    };
}
