#include "console/Console.h"

#include "platform/UiPrompt.h"

TConsole::TConsole(TMainStationConfigRecord& Config, TChannelSettings& Settings, QWidget* Owner)
    : Channels(Config, Settings, Owner),
      Terms(Config, Owner),
      Send(Config, Settings, Channels, Terms),
      Front(Send),
      Receive(Config, Settings, Channels, Terms, Dispatch) {
    auto down = [this](const std::string& Text, uint8_t Level) {
        if (Downlink) Downlink(Text, Level);
    };
    auto up = [this](const std::string& Text, uint8_t Level) {
        if (Uplink) Uplink(Text, Level);
    };
    Channels.Hooks.OutputMessage = [down](const std::string& Text) { down(Text, 0); };
    Send.Hooks.OutputMessage = down;
    Front.OutputMessage2 = up;
    Terms.SendTermArchive = [this](uint8_t Low, uint8_t High) { Front.SendTermArchive(Low, High); };
    Receive.OutputMessage = down;
    Receive.OutputMessage2 = up;
    Receive.PlugEngine(Send, Front);
    // The read hooks and the serial component become the path's.
    Receive.Wire();
    // What a handler has to tell the operator is a downlink line (and the notice's, which is
    // where the operator sees it).
    SetHandlerSink(this, [down](const QString& Text) { down(Text.toStdString(), 0); });
}

TConsole::~TConsole() { ClearHandlerSink(this); }
