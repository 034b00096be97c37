#pragma once
// The frame and channel settings of the main console, kept in Config.INI in the program's
// folder.
#include <array>
#include <cstdint>
#include <string>

#include "platform/FtpServer.h"
#include "platform/SettingValues.h"

struct TMainStationConfigRecord {
    int AFN00Flag = 0;      // 1: mark confirmed ("*") and denied ("#") terminals in the list
    int SetParamsFlag = 0;  // set parameters for the listed terminals one after another; not stored
    int Is16BytePW = 0;     // 1: 16-byte password, else the 2-byte keyed CRC
    std::array<uint8_t, 16> PW16{};
    int AFN06PW = 0;  // 1: AFN 06H downlink frames carry a password
    int PW1 = 0;      // the two parameters of the 2-byte password
    int PW2 = 0;
    int A2 = 0;
    int A11 = 0;
    int A12 = 0;
    int MSA = 0;           // master-station address, A3 bits 1-7
    uint8_t A3 = 0;        // group-address flag
    uint8_t RanAFN02 = 0;  // bit 0: deny AFN 02H; bit 7: no answer to frames asking for confirmation
    int TP = 0;            // not 0: send the time label
    int FCV = 0;
    int ESAMEncrypt = 0;  // 1: MAC through the security libraries
    std::string PubKey1;
    std::string PubKey2;
    int AddrType = 0;  // 0: A2 of list captions in hex digits, 1: decimal
};

// The channel settings of the main window ([Server] of Config.INI).
struct TChannelSettings {
    std::string FServerAddress = "127.0.0.1";
    int FServerPort = 8602;
    int FListenPort = 8601;
    int FChannelType = 0;  // 0 serial, 1 front-end processor, 2 TCP server, 3 web service
    int FComId = 1;
    // A device typed in the channel dialog ("/dev/ttyUSB0"), opened as it is; empty: the
    // FComId-th serial device ([Server] ComDevice, written only when set).
    std::string FComDevice;
    int FComParity = 0;  // 0 none, 1 odd, 2 even
    int FBaudRate = 9600;
};

// Program-wide settings read or set with the frame settings.
extern int ESAMPort;               // 1-based cipher port
extern std::string UpdateFilesIP;  // update server
extern int UpdateFilesPort;
extern std::string ProjectVersion;  // the program's version text, written to Config.INI
extern int EsamKeyState;            // 0 first key set, 1 second
extern int EsamKeyGroup;            // 01H to 0AH
extern int EsamKeyIndex;            // 20H to 33H
extern std::array<uint8_t, 8> EsamChipSerial;
// The rest of the chip information of the last AFN 06H F11 answer.
extern uint8_t EsamChipState;
extern std::array<uint8_t, 4> EsamCounter;     // as received
extern std::array<uint8_t, 8> EsamKeyVersion;  // most significant byte first

// Default of [UpdateProject] UpdateFilesIP.
inline constexpr const char* kDefaultUpdateFilesIP = "192.168.1.100";
// The fixed master-station time (yyMMddhhmmss) shown by the frame settings.
inline constexpr const char* kMasterStationTime = "200101000000";

// ProgramDir() + "Config.INI".
std::string ConfigFileName();

// The baud rates a serial channel takes (Config.INI, COMconfig.ini and the channel dialog).
inline TFieldRange BaudRateRange() { return TFieldRange::Whole(50, 4000000); }

// What each key of Config.INI that a frame or a channel carries holds. Every reader of these
// keys reads them through this table (a value its field cannot hold is told and the key's
// default runs), and the frame-settings dialog checks its fields with the same ranges. A flag
// that every reader tests against 0 takes any whole number; a flag that some reader tests
// against 1, or reads as an index, holds 0 and 1 alone, so that no reader takes it for
// another value than the rest do.
struct TConfigKeys {
    // [Config]
    TSettingKey Is16BytePW;          // 0, 1: frames go in 16-byte mode only for 1
    std::array<TSettingKey, 16> PW;  // PW1 ... PW16: a byte each (in 2-byte mode PW1 and PW2 are
                                     // the two parameters of the password, a byte each as well)
    TSettingKey AFN00Flag;           // 0, 1
    TSettingKey ESAMEncrypt;         // 0, 1
    TSettingKey ESAMPort;            // 1 ~ 9: USB1 ... USB4, COM1 ... COM5
    TSettingKey A2;                  // two bytes
    TSettingKey A11, A12;            // a byte each
    TSettingKey A3;                  // 0, 1: the group-address flag, bit 0 of A3
    TSettingKey AFN06PW;             // 0, 1
    TSettingKey RanAFN02;            // a byte: bit 0 deny AFN 02H, bit 7 no answer
    TSettingKey MSA;                 // 0 ~ 127: the seven high bits of A3
    TSettingKey TP;                  // any whole number: not 0 sends the time label
    TSettingKey FCV;                 // any whole number: not 0 sets the FCV bit
    TSettingKey AddrType;            // 0 hexadecimal, 1 decimal A2 (both tests are made)
    TSettingKey TermType;            // 0, 1: the chooser's two terminal types
    // [Server]
    TSettingKey ServerPort;  // the front-end processor's port (PortRange)
    TSettingKey ListenPort;  // Port: the terminal server's (PortRange)
    TSettingKey ComId;       // 1 ~ 999999: "COMn", the n-th serial device
    TSettingKey ComParity;   // 0 none, 1 odd, 2 even
    TSettingKey BaudRate;    // BaudRare
    // [UpdateProject] and [FTPServer] (PortRange)
    TSettingKey UpdateFilesPort;
    TSettingKey FtpPort;
};
const TConfigKeys& ConfigKeys();

// File -> config (all but SetParamsFlag and AddrType), channel, ESAMPort, update server.
// Fields whose keys are not read (the password of the other mode) keep their values. A value
// its field cannot hold gives the key's default and is told (platform/SettingValues.h).
void ReadConfig(TMainStationConfigRecord& config, TChannelSettings& channel);
// The same keys back (not the public keys), plus ProjectVersion.
void WriteConfig(const TMainStationConfigRecord& config, const TChannelSettings& channel);
// [Config] AddrType, as the terminal-type chooser stored it (0 when it holds another value).
int ReadAddrType();

// Limits that keep the console responsive under heavy traffic: how long an unfinished frame
// waits for the rest of it ([Receive] SplitFrameQuietMs, milliseconds) and how many lines a
// pane keeps ([Panes] MaxLines). A value below 1 takes the default.
struct TLoadLimits {
    int SplitFrameQuietMs = 5000;
    int PaneMaxLines = 20000;
};
TLoadLimits ReadLoadLimits();

// [FTPServer] of Config.INI: Port (21; read as ConfigKeys().FtpPort), Home (the folder "qm417k"
// beside the program), User and Password ("qm417k"), MaxSessions (200 served at once),
// LoginTimeout (30 seconds to log in and to finish each command line) and IdleTimeout (300
// seconds between commands); a MaxSessions, LoginTimeout or IdleTimeout below 1 takes its
// default.
TFtpSettings ReadFtpSettings();
