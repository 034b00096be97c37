// The console without a window, as the tests of its parts set it up: a program folder of its
// own for the settings files, and the parts the tests reach.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "console/Config.h"
#include "console/Console.h"
#include "platform/ProgramDir.h"

class ConsoleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        SetProgramDir(dir_.path().toStdString());
    }
    void TearDown() override {
        console.reset();
        SetProgramDir("");
    }
    // The console of config and settings as they stand now.
    void StartConsole() {
        console = std::make_unique<TConsole>(config, settings);
        ch = &console->Channels;
        terms = &console->Terms;
        engine = &console->Send;
    }

    QTemporaryDir dir_;
    TMainStationConfigRecord config;
    TChannelSettings settings;
    std::unique_ptr<TConsole> console;
    TChannels* ch = nullptr;
    TTermList* terms = nullptr;
    TSendEngine* engine = nullptr;
};
