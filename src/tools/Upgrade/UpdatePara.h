#pragma once
// The upgrade console's settings ([UPDATE_PARA], [AddrList]) and its upgrade file ([UPDATEINFO]
// and the bytes in memory), shared by the console, its workers and its settings dialogs.
#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/SettingValues.h"
#include "tools/Upgrade/UpgradeFileImage.h"

// What the keys of the upgrade console hold whose values open its server or travel in frames
// ([UPDATE_PARA] SRV_PORT, FMPort, FBPort; [UPDATEINFO] FileKind, RebootTimes, TermOper, each a
// byte of the upgrade file's head). The loaders read them through these (a value past its field
// is told and its default runs), and the dialogs check the same ranges.
struct TUpdateParaKeys {
    TSettingKey SrvPort;  // PortRange: the port the console listens on
    TSettingKey FMPort;   // two bytes of the switch parameters (0: no address set)
    TSettingKey FBPort;
    TSettingKey FileKind;     // a byte
    TSettingKey RebootTimes;  // a byte
    TSettingKey TermOper;     // a byte
};
const TUpdateParaKeys& UpdateParaKeys();

struct TxSocketPara {
    int SrvPort = 9001;
    int MaxConnNum = 1000;     // shown and stored only
    int MaxThreadCach = 1000;  // stored only: every connection gets a thread of its own
    int CollDataDelay = 1;     // seconds
    int TermHBDelay = 16;      // minutes
    int LoginDelay = 5;        // seconds
    int MaxTask = 10;
    int CheckoutPacks = 10;
    // Front-end keys, stored only.
    std::string MainIP = "127.0.0.1";
    int MainPort = 8603;
    std::string StandbyIP = "127.0.0.1";
    int StandbyPort = 8603;
    std::string APN = "VAZEV";
    // The address switch.
    std::string FMIP;
    int FMPort = 0;
    std::string FBIP;
    int FBPort = 0;
    std::string FAPN = "VAZEV";
    // [AddrList] TermAddrList1 ... TermAddrList5; readers join them first.
    std::array<std::string, 5> TermAddrList;

    std::string JoinedAddrList() const;
    bool operator==(const TxSocketPara&) const = default;
};

// Reads the settings from the ini file (defaults for missing keys).
TxSocketPara LoadUpdatePara(const std::string& iniFile);
// Writes every key of Para, then reads the file back.
TxSocketPara SaveUpdatePara(const std::string& iniFile, const TxSocketPara& Para);

// The address switch's parameters. They live in SwitchParams.cpp, not in UpdatePara.cpp beside
// the settings file's reader: they read the settings as the forms read typed values and tell in
// the notice, while the fuzz targets take the reader with QtCore alone.
//
// The 28 switch bytes of FMIP, FMPort, FBIP, FBPort, FAPN, each as it stands or refused: an
// address the one address reader refuses (not four decimal parts 0~255), a port past two bytes,
// an APN GBK cannot hold or longer than 16 bytes raise ConversionError naming the field as
// "系统参数" labels it ("主用IP地址：IP地址设置不正确"), and nothing is built. So does a main
// address that is not set (empty or 0.0.0.0, "主用IP地址：未设置") or a main port of 0: a
// terminal switched there would call nowhere. An empty backup address goes as 0.0.0.0.
std::vector<uint8_t> BuildSwitchParams(const TxSocketPara& Para);
// Why BuildSwitchParams refuses Para, or empty when the switch can go.
std::string SwitchRefusal(const TxSocketPara& Para);
// The switch bytes when a switch would go, the one way a switch gets its bytes: settings
// BuildSwitchParams refuses are told in the notice (never a box: a worker's hand-over asks),
// naming the field, and the answer is empty, so that nothing is sent.
std::vector<uint8_t> SwitchParamsToSend(const TxSocketPara& Para);
// Where the operator can still set the switch (the switch after the upgrade confirmed, the server
// started): with TurnAfter, a switch that would not go is told in a warning, which stops nothing.
void WarnOfUnsentSwitch(const TxSocketPara& Para, bool TurnAfter);

// The upgrade file record: the properties kept in [UPDATEINFO] and, once loaded, the bytes sent.
struct TxUpdateFile {
    static constexpr int MaxBlockSize = 2995;  // 4 + size stays below 3000
    static constexpr int MaxSegments = 32767;  // the segment number has 15 bits

    std::string FilePath;
    uint8_t FileKind = 0;
    std::string FileVer;
    bool Compress = true;
    int BlockSize = 500;
    bool Reboot = true;
    bool TurnAfter = true;
    uint8_t RebootTimes = 30;
    uint8_t TermOper = 0;
    // Actions of the console, kept in the same section.
    bool AutoUpdate = true;
    bool ClientUpdate = false;

    // Filled by LoadUpgradeFile; Image.Loaded tells whether the file is in memory.
    TUpgradeFileImage Image;

    bool Loaded() const { return Image.Loaded; }
};

// [UPDATEINFO] into the record's properties (the image stays as it is) and back.
void LoadUpdateInfo(const std::string& iniFile, TxUpdateFile& File);
void SaveUpdateInfo(const std::string& iniFile, const TxUpdateFile& File);
// Raises the IniFile::Unsavable a SaveUpdateInfo of File would (a text the file's encoding
// cannot hold, named by the file dialog's label), and writes nothing; with OnlyKey ("FilePath",
// "FileVer"), for that key's text alone.
void CheckUpdateInfo(const std::string& iniFile, const TxUpdateFile& File, std::string_view OnlyKey = {});

// Reads the file to send (FilePath + ".Z" when compressed) into File.Image. False with the
// message to show when it cannot be loaded; the image then stays unloaded. The file's name and
// version go into the start record as they stand (UpgradeFileName, at most 4 bytes of GBK) or
// the file is not loaded, the message naming the field ("文件版本：长度为5字节，最多4字节").
bool LoadUpgradeFile(TxUpdateFile& File, std::string& Message);

// The image under the console's file lock: segment reads come from worker hand-overs while a
// reload replaces it on the window's thread.
class TLockedUpgradeFile {
public:
    TxUpdateFile& File() { return file_; }
    const TxUpdateFile& File() const { return file_; }
    std::mutex& Lock() { return lock_; }
    std::vector<uint8_t> ReadUpgradeSegment(int Index, bool& Last) {
        std::lock_guard<std::mutex> g(lock_);
        return file_.Image.ReadUpgradeSegment(Index, Last);
    }

private:
    TxUpdateFile file_;
    std::mutex lock_;
};
