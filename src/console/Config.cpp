/*
 * Moves settings between the INI file in the program's folder and two structures plus a few
 * globals. A table built once gives many numeric keys their section, name and range, and the
 * readers pass an entry of it with a default. ReadConfig fills the caller's record and channel
 * together with ESAMPort and the update server globals, and WriteConfig stores those same globals
 * again. ReadConfig therefore has to run before the first WriteConfig, or the starting values
 * replace what the file held. The load limits and the FTP settings are only read here and are
 * returned by value.
 */
#include "console/Config.h"

#include <limits>

#include "PubDef/Common/SysUtils.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

// The starting value equals the default ReadConfig passes for this key, so the port is the same
// before a read and after reading a file without the key.
int ESAMPort = 1;
std::string UpdateFilesIP = kDefaultUpdateFilesIP;
int UpdateFilesPort = 9444;
// WriteConfig stores this text but ReadConfig does not load it, so the value in the program wins
// over the one in the file.
std::string ProjectVersion = "3.0.38";
// ReadConfig and WriteConfig leave the Esam values from here on alone, so a new run starts again
// with these values.
int EsamKeyState = 0;
int EsamKeyGroup = 0x01;
int EsamKeyIndex = 0x20;
std::array<uint8_t, 8> EsamChipSerial{};
uint8_t EsamChipState = 0;
std::array<uint8_t, 4> EsamCounter{};
std::array<uint8_t, 8> EsamKeyVersion{};

std::string ConfigFileName() { return ProgramFile("Config.INI"); }

const TConfigKeys& ConfigKeys() {
    // The table is filled on the first call and then shared. The returned reference stays valid
    // for later calls, and the form bindings take their ranges from it.
    static const TConfigKeys keys = [] {
        const auto config = [](const std::string& key, TFieldRange range) {
            return TSettingKey::Number("Config", key, range);
        };
        const TFieldRange flag = TFieldRange::Whole(0, 1);
        const TFieldRange anyWhole =
            TFieldRange::Whole(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        const TFieldRange byte = TFieldRange::OfBytes(1);
        TConfigKeys k;
        k.Is16BytePW = config("Is16BytePW", flag);
        // The array counts from 0 and the key names from 1: PW[0] is "PW1" and PW[15] is "PW16".
        for (int i = 0; i < 16; ++i) k.PW[i] = config("PW" + IntToStr(i + 1), byte);
        k.AFN00Flag = config("AFN00Flag", flag);
        k.ESAMEncrypt = config("ESAMEncrypt", flag);
        k.ESAMPort = config("ESAMPort", TFieldRange::Whole(1, 9));
        k.A2 = config("A2", TFieldRange::OfBytes(2));
        k.A11 = config("A11", byte);
        k.A12 = config("A12", byte);
        k.A3 = config("A3", flag);
        k.AFN06PW = config("AFN06PW", flag);
        k.RanAFN02 = config("RanAFN02", byte);
        k.MSA = config("MSA", TFieldRange::Whole(0, 127));
        k.TP = config("TP", anyWhole);
        k.FCV = config("FCV", anyWhole);
        k.AddrType = config("AddrType", flag);
        k.TermType = config("TermType", flag);
        k.ServerPort = TSettingKey::Number("Server", "ServerPort", PortRange());
        // The key "Port" also exists under "FTPServer"; only the section keeps the two apart.
        k.ListenPort = TSettingKey::Number("Server", "Port", PortRange());
        k.ComId = TSettingKey::Number("Server", "Comid", TFieldRange::Whole(1, 999999));
        k.ComParity = TSettingKey::Number("Server", "ComParity", TFieldRange::Whole(0, 2));
        // The key text here and in WriteConfig must stay the same, letter for letter. If only one
        // of them changed, a saved rate would no longer be found and the default of 9600 would
        // run.
        k.BaudRate = TSettingKey::Number("Server", "BaudRare", BaudRateRange());
        k.UpdateFilesPort = TSettingKey::Number("UpdateProject", "UpdateFilesPort", PortRange());
        k.FtpPort = TSettingKey::Number("FTPServer", "Port", PortRange());
        return k;
    }();
    return keys;
}

void ReadConfig(TMainStationConfigRecord& config, TChannelSettings& channel) {
    const IniFile ini(ConfigFileName());
    const TConfigKeys& k = ConfigKeys();
    config.Is16BytePW = ReadSetting(ini, k.Is16BytePW, 0);
    // The mode is read first because it decides which password fields are filled. PW1 and PW2 of
    // the file serve both modes: they are the first two of the sixteen bytes, or the two
    // parameters.
    if (config.Is16BytePW != 0) {
        for (int i = 0; i < 16; ++i) config.PW16[i] = static_cast<uint8_t>(ReadSetting(ini, k.PW[i], 0));
    } else {
        config.PW1 = ReadSetting(ini, k.PW[0], 0);
        config.PW2 = ReadSetting(ini, k.PW[1], 0);
    }
    config.AFN00Flag = ReadSetting(ini, k.AFN00Flag, 0);
    config.ESAMEncrypt = ReadSetting(ini, k.ESAMEncrypt, 0);
    ESAMPort = ReadSetting(ini, k.ESAMPort, 1);
    config.A2 = ReadSetting(ini, k.A2, 0);
    config.A11 = ReadSetting(ini, k.A11, 0);
    config.A12 = ReadSetting(ini, k.A12, 0);
    // The key's range is 0 to 1, so the narrowing cast loses nothing; the byte range of RanAFN02
    // below serves the same purpose.
    config.A3 = static_cast<uint8_t>(ReadSetting(ini, k.A3, 0));
    config.AFN06PW = ReadSetting(ini, k.AFN06PW, 0);
    config.RanAFN02 = static_cast<uint8_t>(ReadSetting(ini, k.RanAFN02, 0));
    config.MSA = ReadSetting(ini, k.MSA, 0);
    config.TP = ReadSetting(ini, k.TP, 0);
    config.FCV = ReadSetting(ini, k.FCV, 0);
    config.PubKey1 = ini.ReadString("TerminalRegister", "pubkey1", "");
    config.PubKey2 = ini.ReadString("TerminalRegister", "pubkey2", "");

    // Text values have no entry in the table and are taken as they stand in the file.
    channel.FServerAddress = ini.ReadString("Server", "ServerAddress", "127.0.0.1");
    channel.FServerPort = ReadSetting(ini, k.ServerPort, 8602);
    channel.FListenPort = ReadSetting(ini, k.ListenPort, 8601);
    // Another channel type is no cut value: the send engine names it ("通讯方式出现异常！").
    channel.FChannelType = ini.ReadInteger("Server", "ChannelType", 0);
    channel.FComId = ReadSetting(ini, k.ComId, 1);
    // The empty default means that no device was typed; WriteConfig keeps to this by removing the
    // key for an empty name.
    channel.FComDevice = ini.ReadString("Server", "ComDevice", "");
    channel.FComParity = ReadSetting(ini, k.ComParity, 0);
    channel.FBaudRate = ReadSetting(ini, k.BaudRate, 9600);

    UpdateFilesIP = ini.ReadString("UpdateProject", "UpdateFilesIP", kDefaultUpdateFilesIP);
    UpdateFilesPort = ReadSetting(ini, k.UpdateFilesPort, 9444);
}

// The temporary IniFile lives until the whole expression is done, so it outlasts the read.
int ReadAddrType() { return ReadSetting(IniFile(ConfigFileName()), ConfigKeys().AddrType, 0); }

void WriteConfig(const TMainStationConfigRecord& config, const TChannelSettings& channel) {
    IniFile ini(ConfigFileName());
    // The writes below belong to this batch, which is committed at the end. A new key has to be
    // written before that Commit.
    IniFile::Batch batch(ini);
    ini.WriteInteger("Config", "Is16BytePW", config.Is16BytePW);
    // Only the keys of the chosen mode are written. In 2-byte mode PW3 to PW16 stay in the file as
    // they were, while PW1 and PW2 are replaced in either mode.
    if (config.Is16BytePW != 0) {
        for (int i = 0; i < 16; ++i) ini.WriteInteger("Config", "PW" + IntToStr(i + 1), config.PW16[i]);
    } else {
        ini.WriteInteger("Config", "PW1", config.PW1);
        ini.WriteInteger("Config", "PW2", config.PW2);
    }
    ini.WriteInteger("Config", "AFN00Flag", config.AFN00Flag);
    ini.WriteInteger("Config", "ESAMEncrypt", config.ESAMEncrypt);
    ini.WriteInteger("Config", "ESAMPort", ESAMPort);
    ini.WriteInteger("Config", "A2", config.A2);
    ini.WriteInteger("Config", "A11", config.A11);
    ini.WriteInteger("Config", "A12", config.A12);
    ini.WriteInteger("Config", "A3", config.A3);
    ini.WriteInteger("Config", "AFN06PW", config.AFN06PW);
    ini.WriteInteger("Config", "RanAFN02", config.RanAFN02);
    ini.WriteInteger("Config", "MSA", config.MSA);
    ini.WriteInteger("Config", "TP", config.TP);
    ini.WriteInteger("Config", "FCV", config.FCV);

    ini.WriteString("Server", "ServerAddress", channel.FServerAddress);
    ini.WriteInteger("Server", "ServerPort", channel.FServerPort);
    ini.WriteInteger("Server", "Port", channel.FListenPort);
    ini.WriteInteger("Server", "ChannelType", channel.FChannelType);
    ini.WriteInteger("Server", "Comid", channel.FComId);
    // Skipping the write would leave an earlier device name in the file, and the next ReadConfig
    // would bring it back.
    if (channel.FComDevice.empty())
        ini.DeleteKey("Server", "ComDevice");
    else
        ini.WriteString("Server", "ComDevice", channel.FComDevice);
    ini.WriteInteger("Server", "ComParity", channel.FComParity);
    ini.WriteInteger("Server", "BaudRare", channel.FBaudRate);

    ini.WriteString("UpdateProject", "ProjectVersion", ProjectVersion);
    ini.WriteString("UpdateProject", "UpdateFilesIP", UpdateFilesIP);
    ini.WriteInteger("UpdateProject", "UpdateFilesPort", UpdateFilesPort);
    batch.Commit();
}

TLoadLimits ReadLoadLimits() {
    const IniFile ini(ConfigFileName());
    // The fresh structure supplies the defaults twice: as the fallback for a missing key, and as
    // the value that stays when the file holds 0 or less. MaxLines=0 leaves 20000, MaxLines=1
    // gives 1.
    TLoadLimits l;
    const int quiet = ini.ReadInteger("Receive", "SplitFrameQuietMs", l.SplitFrameQuietMs);
    const int lines = ini.ReadInteger("Panes", "MaxLines", l.PaneMaxLines);
    if (quiet > 0) l.SplitFrameQuietMs = quiet;
    if (lines > 0) l.PaneMaxLines = lines;
    return l;
}

TFtpSettings ReadFtpSettings() {
    const IniFile ini(ConfigFileName());
    TFtpSettings s;
    // Only the port goes through the key table; the three limits below are read as plain integers
    // and tested here.
    s.Port = ReadSetting(ini, ConfigKeys().FtpPort, 21);
    s.Home = ini.ReadString("FTPServer", "Home", ProgramFile("qm417k"));
    s.User = ini.ReadString("FTPServer", "User", "qm417k");
    s.Password = ini.ReadString("FTPServer", "Password", "qm417k");
    // A value below 1 would refuse every client or close every session at once.
    const int sessions = ini.ReadInteger("FTPServer", "MaxSessions", s.MaxSessions);
    const int login = ini.ReadInteger("FTPServer", "LoginTimeout", s.LoginSeconds);
    const int idle = ini.ReadInteger("FTPServer", "IdleTimeout", s.IdleSeconds);
    // Each limit is tested by itself, so one unusable value does not discard the others:
    // MaxSessions=0 with IdleTimeout=60 keeps the default number of sessions and takes the 60
    // seconds.
    if (sessions >= 1) s.MaxSessions = sessions;
    if (login >= 1) s.LoginSeconds = login;
    if (idle >= 1) s.IdleSeconds = idle;
    return s;
}
