#pragma once
// Every slot and menu action runs through guarded(): a SilentAbort ends the handler quietly,
// any other exception is reported in an error box through UiPrompt, and none reaches the
// event loop. What a slot, timer, posted call or event handler lets escape all the same is
// caught where the application dispatches events (TApplication, platform/Application.h) and
// told the same way, so the program goes on.
#include <functional>
#include <utility>

void RunGuarded(const std::function<void()>& body);

// Tells the exception being handled as RunGuarded does (a SilentAbort quietly); called only
// inside a catch block. Off the window's thread the telling is posted to it.
void TellCaught();

// The wrapper takes the arguments f takes (a signal may pass more: Qt drops the rest, as the
// call is only valid for the arguments f accepts).
template <class F>
auto guarded(F f) {
    return [f = std::move(f)](
               auto&&... args) -> decltype(std::declval<const F&>()(std::forward<decltype(args)>(args)...), void()) {
        RunGuarded([&] { f(std::forward<decltype(args)>(args)...); });
    };
}
