#pragma once
// How long a test waits at most for the event or state it needs. It only keeps a broken test from
// hanging the suite: a test never relies on it passing, and on a busy core the event may take far
// longer than it takes on an idle one.
inline constexpr int kSafetyBoundMs = 120000;
