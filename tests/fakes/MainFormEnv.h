#pragma once
// What every test that builds a TMainForm needs: a program folder of its own, no serial
// device to open, and the end of the program recorded instead of done.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "PubDef/Common/Globals.h"
#include "console/SCommer.h"
#include "console/UnitMain.h"
#include "platform/ProgramDir.h"

class MainFormEnv {
public:
    MainFormEnv() {
        SetProgramDir(dir.path().toStdString() + "/");
        TCOMMER::SetPortLister([] { return std::vector<std::string>{}; });
        Globals().Reset();
        TMainForm::ApplicationTerminate = [this] { ++terminated; };
    }
    ~MainFormEnv() {
        TMainForm::ApplicationTerminate = [] { QCoreApplication::quit(); };
        TCOMMER::SetPortLister({});
        SetProgramDir("");
        Globals().Reset();
    }
    MainFormEnv(const MainFormEnv&) = delete;
    MainFormEnv& operator=(const MainFormEnv&) = delete;

    std::string File(const char* name) const { return dir.path().toStdString() + "/" + name; }

    QTemporaryDir dir;
    int terminated = 0;
};
