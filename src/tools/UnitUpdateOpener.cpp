// "升级终端" opens the upgrade console; the console reads the main console's frame and
// front-end settings through these links.
#include "console/ToolOpeners.h"
#include "console/UnitMain.h"
#include "tools/UnitUpdate.h"

namespace {
bool Register() {
    TUpdateConsoleLinks& links = UpdateConsoleLinks();
    links.FrameSettings = [] {
        TUpgradeFrameSettings s;
        if (MainForm) {
            s.Is16BytePW = MainForm->FConfig.Is16BytePW == 1;
            s.PW16 = MainForm->FConfig.PW16;
            s.PW1 = MainForm->FConfig.PW1;
            s.PW2 = MainForm->FConfig.PW2;
        }
        return s;
    };
    links.FrontEnd = [] {
        if (!MainForm) return std::pair<std::string, int>{"127.0.0.1", 8602};
        return std::pair<std::string, int>{MainForm->FServerAddress, MainForm->FServerPort};
    };
    return RegisterToolForm<TfrmUpdate>("N5", &frmUpdate);
}
[[maybe_unused]] const bool registered = Register();
}  // namespace
