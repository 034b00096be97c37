#pragma once
// The one application of a benchmark program of the program layers, offscreen unless the
// environment names another platform.
// It is never destroyed: at exit Qt's own globals may already be gone, and destroying the
// application after them crashed the program now and then.
#include "platform/Application.h"

inline QApplication& App() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        return new TApplication(argc, argv);
    }();
    return *app;
}
