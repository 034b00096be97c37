#pragma once
// One application for the whole GUI test executable, the program's own (its last guard
// included), on the offscreen platform.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/Application.h"

class QtAppEnvironment : public ::testing::Environment {
public:
    // name becomes argv[0]; it is cut to fit the fixed buffer.
    explicit QtAppEnvironment(const char* name) { std::strncpy(name_, name, sizeof(name_) - 1); }

    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QApplication::instance()) app_ = std::make_unique<TApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[16] = {};
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<TApplication> app_;
};

// Registers the environment with GoogleTest, which owns it from then on.
inline ::testing::Environment* RegisterQtAppEnvironment(const char* name) {
    return ::testing::AddGlobalTestEnvironment(new QtAppEnvironment(name));
}
