/*
 * Moves the upgrade console's settings and the upgrade file's properties between an ini file and
 * their records, and brings the file to be sent into memory. A load takes the value already in the
 * record as the default for each key; a save gathers its writes in one batch and commits them at
 * the end. The keys with a checked range come from one shared table, so loaders and dialogs hold
 * to the same limits. LoadUpgradeFile works from the record rather than the ini file, so
 * LoadUpdateInfo or a dialog has to fill the properties first.
 */
#include "tools/Upgrade/UpdatePara.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "PubDef/AFN13/Afn13Records.h"
#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Format.h"
#include "platform/IniFile.h"

namespace {
constexpr const char* kPara = "UPDATE_PARA";
constexpr const char* kAddr = "AddrList";
constexpr const char* kInfo = "UPDATEINFO";

// Strips spaces and tabs from both ends and leaves line breaks alone. A text of nothing but blanks
// becomes empty, which LoadUpgradeFile then refuses as a path.
std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    const size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// The texts of [UPDATEINFO] under the labels of "文件属性设置": the one list a save writes and a
// check reads, so the dialog refuses on its OK every text the save would (the other keys are
// numbers, which any file holds).
template <class TEach>
void EachInfoText(const TxUpdateFile& f, TEach&& each) {
    each("FilePath", f.FilePath, "文件路径");
    each("FileVer", f.FileVer, "文件版本");
}

// False when the file cannot be opened or the stream goes bad while reading; bytes may then hold a
// part of it, so callers use them only after true. An empty file gives true and no bytes.
bool ReadWhole(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // Stream buffer iterators take every byte as it is; formatted reading would skip bytes that
    // look like white space.
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}
}  // namespace

// The parts are joined with nothing between them, so "12," and "34" give "12,34" while "12" and
// "34" give "1234". A separator has to stand in the parts themselves.
std::string TxSocketPara::JoinedAddrList() const {
    std::string all;
    for (const auto& part : TermAddrList) all += part;
    return all;
}

// The table is built on the first call and shared from then on. Initialising a local static is
// thread-safe in C++, so the returned reference can be used from several threads.
const TUpdateParaKeys& UpdateParaKeys() {
    static const TUpdateParaKeys keys = [] {
        // The switch ports are two bytes of a frame's data unit, 0 where no address is set.
        const TFieldRange switchPort = TFieldRange::OfBytes(2);
        const TFieldRange byte = TFieldRange::OfBytes(1);
        TUpdateParaKeys k;
        k.SrvPort = TSettingKey::Number(kPara, "SRV_PORT", PortRange());
        k.FMPort = TSettingKey::Number(kPara, "FMPort", switchPort);
        k.FBPort = TSettingKey::Number(kPara, "FBPort", switchPort);
        k.FileKind = TSettingKey::Number(kInfo, "FileKind", byte);
        k.RebootTimes = TSettingKey::Number(kInfo, "RebootTimes", byte);
        k.TermOper = TSettingKey::Number(kInfo, "TermOper", byte);
        return k;
    }();
    return keys;
}

// Starts from a fresh record, so a key the file lacks gets the default from TxSocketPara, not a
// value the console had before.
TxSocketPara LoadUpdatePara(const std::string& iniFile) {
    const IniFile ini(iniFile);
    const TUpdateParaKeys& k = UpdateParaKeys();
    TxSocketPara p;
    // The ports with a key in the table go through ReadSetting, which checks the range; the plain
    // ReadInteger calls below apply no range of this file's.
    p.SrvPort = ReadSetting(ini, k.SrvPort, p.SrvPort);
    p.MaxConnNum = ini.ReadInteger(kPara, "MAX_CONNNUM", p.MaxConnNum);
    p.MaxThreadCach = ini.ReadInteger(kPara, "MAX_THREADCACH", p.MaxThreadCach);
    p.CollDataDelay = ini.ReadInteger(kPara, "COLLDATA_DELAY", p.CollDataDelay);
    p.TermHBDelay = ini.ReadInteger(kPara, "TERMHB_DELAY", p.TermHBDelay);
    p.LoginDelay = ini.ReadInteger(kPara, "Login_Delay", p.LoginDelay);
    p.MaxTask = ini.ReadInteger(kPara, "Max_Task", p.MaxTask);
    p.CheckoutPacks = ini.ReadInteger(kPara, "CheckoutPacks", p.CheckoutPacks);
    p.MainIP = ini.ReadString(kPara, "MainIP", p.MainIP);
    p.MainPort = ini.ReadInteger(kPara, "MainPort", p.MainPort);
    p.StandbyIP = ini.ReadString(kPara, "StandbyIP", p.StandbyIP);
    p.StandbyPort = ini.ReadInteger(kPara, "StandbyPort", p.StandbyPort);
    p.APN = ini.ReadString(kPara, "APN", p.APN);
    p.FMIP = ini.ReadString(kPara, "FMIP", p.FMIP);
    p.FMPort = ReadSetting(ini, k.FMPort, p.FMPort);
    p.FBIP = ini.ReadString(kPara, "FBIP", p.FBIP);
    p.FBPort = ReadSetting(ini, k.FBPort, p.FBPort);
    p.FAPN = ini.ReadString(kPara, "FAPN", p.FAPN);
    // Keys count from 1 and the array from 0: element 0 is TermAddrList1 and element 4 is
    // TermAddrList5. A missing part reads as empty and adds nothing to the joined list.
    for (size_t i = 0; i < p.TermAddrList.size(); ++i)
        p.TermAddrList[i] = ini.ReadString(kAddr, "TermAddrList" + std::to_string(i + 1), "");
    return p;
}

// The caller should go on with the returned record rather than its own: it holds what a later
// start would read, with the port ranges applied.
TxSocketPara SaveUpdatePara(const std::string& iniFile, const TxSocketPara& p) {
    IniFile ini(iniFile);
    IniFile::Batch batch(ini);
    ini.WriteInteger(kPara, "SRV_PORT", p.SrvPort);
    ini.WriteInteger(kPara, "MAX_CONNNUM", p.MaxConnNum);
    ini.WriteInteger(kPara, "MAX_THREADCACH", p.MaxThreadCach);
    ini.WriteInteger(kPara, "COLLDATA_DELAY", p.CollDataDelay);
    ini.WriteInteger(kPara, "TERMHB_DELAY", p.TermHBDelay);
    ini.WriteInteger(kPara, "Login_Delay", p.LoginDelay);
    ini.WriteInteger(kPara, "Max_Task", p.MaxTask);
    ini.WriteInteger(kPara, "CheckoutPacks", p.CheckoutPacks);
    ini.WriteString(kPara, "MainIP", p.MainIP);
    ini.WriteInteger(kPara, "MainPort", p.MainPort);
    ini.WriteString(kPara, "StandbyIP", p.StandbyIP);
    ini.WriteInteger(kPara, "StandbyPort", p.StandbyPort);
    ini.WriteString(kPara, "APN", p.APN);
    ini.WriteString(kPara, "FMIP", p.FMIP, "主用IP地址");
    ini.WriteInteger(kPara, "FMPort", p.FMPort);
    ini.WriteString(kPara, "FBIP", p.FBIP, "备用IP地址");
    ini.WriteInteger(kPara, "FBPort", p.FBPort);
    ini.WriteString(kPara, "FAPN", p.FAPN, "APN");
    for (size_t i = 0; i < p.TermAddrList.size(); ++i)
        ini.WriteString(kAddr, "TermAddrList" + std::to_string(i + 1), p.TermAddrList[i], "升级终端地址列表");
    // The commit has to come before the reload, because LoadUpdatePara opens the file anew and
    // would otherwise read the old values.
    batch.Commit();
    return LoadUpdatePara(iniFile);
}

// Unlike LoadUpdatePara this fills a record that already exists, so a missing key keeps the
// record's present value. A caller that wants the defaults passes a new TxUpdateFile.
void LoadUpdateInfo(const std::string& iniFile, TxUpdateFile& f) {
    const IniFile ini(iniFile);
    const TUpdateParaKeys& k = UpdateParaKeys();
    f.FilePath = ini.ReadString(kInfo, "FilePath", f.FilePath);
    // The key's range is one byte and the default is a byte already, so the cast loses nothing;
    // the same holds for RebootTimes and TermOper.
    f.FileKind = static_cast<uint8_t>(ReadSetting(ini, k.FileKind, f.FileKind));
    f.FileVer = ini.ReadString(kInfo, "FileVer", f.FileVer);
    f.Compress = ini.ReadBool(kInfo, "Compress", f.Compress);
    f.BlockSize = ini.ReadInteger(kInfo, "BlockSize", f.BlockSize);
    f.Reboot = ini.ReadBool(kInfo, "Reboot", f.Reboot);
    f.TurnAfter = ini.ReadBool(kInfo, "TurnAfter", f.TurnAfter);
    f.RebootTimes = static_cast<uint8_t>(ReadSetting(ini, k.RebootTimes, f.RebootTimes));
    f.TermOper = static_cast<uint8_t>(ReadSetting(ini, k.TermOper, f.TermOper));
    f.AutoUpdate = ini.ReadBool(kInfo, "AutoUpdate", f.AutoUpdate);
    f.ClientUpdate = ini.ReadBool(kInfo, "ClientUpdate", f.ClientUpdate);
}

void SaveUpdateInfo(const std::string& iniFile, const TxUpdateFile& f) {
    IniFile ini(iniFile);
    IniFile::Batch batch(ini);
    // The texts go through the list CheckUpdateInfo also walks. A new text property belongs in
    // EachInfoText, or the dialog's check would miss it.
    EachInfoText(f, [&](const char* key, const std::string& value, const char* label) {
        ini.WriteString(kInfo, key, value, label);
    });
    ini.WriteInteger(kInfo, "FileKind", f.FileKind);
    ini.WriteBool(kInfo, "Compress", f.Compress);
    ini.WriteInteger(kInfo, "BlockSize", f.BlockSize);
    ini.WriteBool(kInfo, "Reboot", f.Reboot);
    ini.WriteBool(kInfo, "TurnAfter", f.TurnAfter);
    ini.WriteInteger(kInfo, "RebootTimes", f.RebootTimes);
    ini.WriteInteger(kInfo, "TermOper", f.TermOper);
    ini.WriteBool(kInfo, "AutoUpdate", f.AutoUpdate);
    ini.WriteBool(kInfo, "ClientUpdate", f.ClientUpdate);
    batch.Commit();
}

void CheckUpdateInfo(const std::string& iniFile, const TxUpdateFile& f, std::string_view onlyKey) {
    const IniFile ini(iniFile);
    EachInfoText(f, [&](const char* key, const std::string& value, const char* label) {
        // An empty onlyKey checks both texts. The comparison is exact, so a key that EachInfoText
        // does not list checks nothing and raises nothing.
        if (onlyKey.empty() || onlyKey == key) ini.CheckString(kInfo, key, value, label);
    });
}

// Works in the order name and version, bytes to send, uncompressed size, segment count, and
// touches the image's properties only when all of these have passed. Message is set on each
// refusal found here.
bool LoadUpgradeFile(TxUpdateFile& f, std::string& Message) {
    // Cleared before the first check, so every early return leaves the image unloaded, even when
    // an earlier file was in memory.
    f.Image.Loaded = false;
    const std::string path = Trim(f.FilePath);
    // With Compress, "a.bin" is read from "a.bin.Z", which must already exist since nothing here
    // compresses. The name in the start record still comes from path and stays "a.bin".
    const std::string sentPath = f.Compress ? path + ".Z" : path;
    // What the start record carries of the file's properties, checked before it is read.
    TGbkText name, version;
    try {
        name = NamedField("文件路径", [&] { return UpgradeFileName(path); });
        version = NamedField("文件版本", [&] { return TypedGbk(f.FileVer, TUpgradeStartRecord::VersionBytes); });
    } catch (const ConversionError& e) {
        Message = e.what();
        return false;
    }
    std::vector<uint8_t> sent;
    // The empty path is tested by itself: with Compress, sentPath would be ".Z" and could name a
    // real file.
    if (path.empty() || !ReadWhole(sentPath, sent)) {
        Message = "打开" + sentPath + "文件异常！";
        return false;
    }
    uint32_t fileSize = 0;
    // The start record carries both sizes, so the uncompressed file must be there too, though its
    // bytes are not read. Opened at its end, the stream's position is its size.
    if (f.Compress) {
        std::ifstream plain(path, std::ios::binary | std::ios::ate);
        if (!plain) {
            Message = "打开" + path + "文件异常！";
            return false;
        }
        fileSize = static_cast<uint32_t>(plain.tellg());
    }
    // A block of 0 divides by zero, one of 2996 or more is never sent, and more than 32767
    // segments do not fit the segment number.
    const int64_t block = f.BlockSize;
    // Rounds up so that a last partial block counts: 1201 bytes in blocks of 500 give (1201 + 499)
    // / 500 = 3. The test for block < 1 comes first to keep the division from running on 0.
    const int64_t count = block < 1 ? 0 : (static_cast<int64_t>(sent.size()) + block - 1) / block;
    if (block < 1 || block > TxUpdateFile::MaxBlockSize || count > TxUpdateFile::MaxSegments) {
        Message = Format("文件块大小必须在1到%d字节之间，且分段数不超过%d！", TxUpdateFile::MaxBlockSize,
                         TxUpdateFile::MaxSegments);
        return false;
    }
    // The properties go in before Load, which reads Compress to assign the two sizes and BlockSize
    // to count the segments.
    f.Image.FileKind = f.FileKind;
    f.Image.Version = version;
    f.Image.Compress = f.Compress;
    f.Image.BlockSize = f.BlockSize;
    f.Image.Reboot = f.Reboot;
    f.Image.RebootTimes = f.RebootTimes;
    // The bytes are moved, not copied, so sent must not be used after this call.
    f.Image.Load(std::move(sent), name, fileSize);
    return f.Image.Loaded;
}
