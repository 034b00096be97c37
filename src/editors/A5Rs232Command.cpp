// F61 of AFN 05H: the terminal's console switched to RS232 over the serial port, a command of
// its own without form (apart from the control forms, so that they need not know the main window).
#include "console/MenuTable.h"
#include "console/UnitMain.h"
#include "editors/A5ControlForms.h"

const std::vector<uint8_t>& Rs232Command() {
    static const std::vector<uint8_t> bytes{0x72, 0x73, 0x32, 0x33, 0x32, 0x0A, 0x0D};
    return bytes;
}

void SwitchToRs232(TMainForm& window) {
    TCOMMER& port = window.Channels().FCommer;
    port.SetBaudRate(115200);
    const std::vector<uint8_t>& bytes = Rs232Command();
    if (!port.WriteData(bytes.data(), bytes.size())) return;
    // The terminal must get the command at 115200 before the port drops back.
    port.Drain(2000);
    window.RichEdit1->Add("rs232");
    port.SetBaudRate(9600);
}

void RegisterControlCommands(TMenuHandlers& handlers) {
    handlers.SetByName("AFN5FN061", [](TMainForm& window, const TMenuRow&) { SwitchToRs232(window); });
}

