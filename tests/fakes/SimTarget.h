#pragma once
// A simulated terminal as a command takes it (TakeTarget) while it is selected: its entry
// numbered by its A2, its frames coming on connection (0: not the terminal server).
#include <cstdint>

#include "fakes/TerminalSim.h"
#include "platform/SendTarget.h"

inline TSendTarget TargetOf(const TerminalSim& t, uint64_t connection = 0) {
    TSendTarget target;
    target.Entry = t.A2;
    target.A1Low = t.A1Low;
    target.A1High = t.A1High;
    target.A2 = t.A2;
    target.Connection = connection;
    return target;
}
