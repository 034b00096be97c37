#pragma once
// The outside security libraries StationSec (card reader or cipher machine of the master
// station), GridSec (public keys, terminal registration, MAC by terminal random number) and
// CipherBox (cipher machine on the network). Each is a vendor shared library opened at run
// time from the path in Config.INI [SecLibs] (keys StationSec, GridSec, CipherBox; a relative
// path is taken beside the program; defaults libStationSec.so, libGridSec.so, libCipherBox.so
// beside the program). Every function is resolved by its own name.
//
// Conventions of every call:
// - Texts go in as NUL-terminated ASCII (hex digits, two-digit choices), in the order given;
//   hex text is two upper-case digits a byte, no separators, in the library's byte order.
// - Outputs are zero-filled caller buffers of a fixed size (the k...Chars constants below);
//   the wrappers give back the text up to the first NUL and never read past the buffer, even
//   when the library fills it to the last byte.
// - Results are the library's code: StationSec and CipherBox 0 = success, GridSec 1 = success
//   (100 = "打开端口失败" for every GridSec call).
// - A library that cannot be opened, or a function it does not export, raises SecLibError on
//   the call (the other functions of a loaded library keep working). A failed open is tried
//   again on the next call. Callers that guard MS_OpenPort use OpenStationSecPort()
//   (console/SecPolicy.h).
//
// All calls run on the main thread, one at a time. No handle is kept by the callers:
// StationSec is bracketed by MS_OpenPort / MS_ClosePort around each step, GridSec takes the
// port index on every call, CipherBox is connected by its menu commands.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Raised by a call into a library that is not loaded, or into a function it lacks.
class SecLibError : public std::runtime_error {
public:
    explicit SecLibError(const std::string& msg) : std::runtime_error(msg) {}
};

namespace SecLibs {
constexpr int kStationSecOk = 0;
constexpr int kGridSecOk = 1;
constexpr int kCipherBoxOk = 0;
constexpr int kGridSecPortFailed = 100;  // "打开端口失败" for every GridSec call

// Output buffer sizes in characters (NUL included).
constexpr size_t kStationSecOutChars = 8204;  // SessionInitRec's, used for every call
constexpr size_t kGridSecOutChars = 513;      // every GridSec output but TerminalRegister2
constexpr size_t kTerminalRegister2OutChars = 512;
constexpr size_t kVerifyPublicKeyOutBytes = 128;  // raw bytes, not text
constexpr size_t kGetR1OutChars = 101;
constexpr size_t kSessionInitOut1Chars = 2049;
constexpr size_t kSessionInitOutNChars = 100;  // out2 to out4

// Config.INI section and keys of the library paths.
constexpr const char* kSection = "SecLibs";

}  // namespace SecLibs

// StationSec: 0 = success, any other value is the library's error code.
class IStationSec {
public:
    virtual ~IStationSec() = default;

    virtual int MS_OpenPort() = 0;
    virtual int MS_ClosePort() = 0;
    // keySet: 2 hex digits; keyIndex: integer; serial: 16 hex digits; data: frame hex text.
    virtual int MACVerify(const std::string& keySet, int keyIndex, const std::string& serial, const std::string& data,
                          std::string& out) = 0;
    // keyGroup: 2 hex digits; zero: always 0; groupAddr: A2 text; fixedTime: 12 decimal digits.
    virtual int GroupBroadcast(const std::string& keySet, const std::string& keyGroup, const std::string& serial,
                               int zero, const std::string& groupAddr, const std::string& fixedTime,
                               const std::string& data, std::string& out) = 0;
    // keyState: 0 test, 1 formal; meterAddr: 16 hex digits.
    virtual int GetCipherMeterKey(int keyState, const std::string& meterAddr, int taskType, std::string& out) = 0;
    // kind: always 4.
    virtual int GenerateTimeTask(int kind, const std::string& taskData, std::string& out) = 0;
    // keyNumbers: 2 hex digits each, concatenated.
    virtual int SymmetricKeyUpdate(const std::string& keyVersion, int keyCount, const std::string& keyNumbers,
                                   const std::string& serial, std::string& out) = 0;
    virtual int CACertificateUpdate(const std::string& certState, const std::string& certType,
                                    const std::string& certSerial, const std::string& pubKey, std::string& out) = 0;
    virtual int InternalAuth(std::string& out) = 0;
    virtual int ExternalAuth(const std::string& keyState, const std::string& serial, const std::string& answer1,
                             const std::string& answer2, std::string& out) = 0;
    virtual int CertificateStateChange(const std::string& keyState, const std::string& switchType,
                                       const std::string& serial, const std::string& answer, std::string& out) = 0;
    // counter: 8 hex digits.
    virtual int SetOfflineCounter(const std::string& keyState, const std::string& serial, const std::string& counter,
                                  std::string& out) = 0;
    // random: 56 hex digits.
    virtual int ChangeDataAuthorize(const std::string& random, std::string& out) = 0;
    // fixed01: the text "01"; masterRandom: 32 hex digits.
    virtual int SessionInitRec(const std::string& serial, const std::string& certType, const std::string& fixed01,
                               const std::string& sessionType, const std::string& masterRandom, std::string& out) = 0;
    virtual int SessionKeyConsult(const std::string& serial, const std::string& certType, const std::string& answer,
                                  std::string& out) = 0;
    // 0 = verified.
    virtual int SessionRecoveryVerify(const std::string& serial, const std::string& answer) = 0;
    virtual int SessionConsultVerify(const std::string& answer) = 0;
};

// GridSec: the first argument is ESAMPort (1-based cipher port); 1 = success.
class IGridSec {
public:
    virtual ~IGridSec() = default;

    // keyType: 20 master-control key, 21 master-station key; random: 16 hex digits.
    // out: the 128 raw bytes the library writes.
    virtual int VerifyPublicKey(int port, int keyType, const std::string& random, std::vector<uint8_t>& out) = 0;
    virtual int UpdateMainPublicKey(int port, const std::string& moduleSerial, const std::string& termRandom,
                                    std::string& outPubKey, std::string& outSign) = 0;
    virtual int UpdateMainStationPublicKey(int port, const std::string& moduleSerial, const std::string& termRandom,
                                           std::string& outPubKey, std::string& outSign) = 0;
    virtual int UpdateMainStationPublicKeyXC(int port, const std::string& termPubKey, const std::string& termRandom,
                                             std::string& outSessionKey, std::string& outPubKeyM,
                                             std::string& outSign) = 0;
    virtual int TerminalRegister1(int port, const std::string& termRandom, const std::string& masterRandom,
                                  std::string& outSign) = 0;
    virtual int UpdateTerminalSecretKey1(int port, const std::string& termPubKey, const std::string& termRandom,
                                         const std::string& masterRandom, std::string& outSessionKey,
                                         std::string& outSign) = 0;
    // updateType: "00" or "01"; key1..key4: 2 hex digits each.
    virtual int UpdateSM1Key(int port, const std::string& moduleSerial, const std::string& updateType,
                             const std::string& termPubKey, const std::string& key1, const std::string& key2,
                             const std::string& key3, const std::string& key4, const std::string& termRandom,
                             std::string& outSessionKey, std::string& outDownloadKey, std::string& outSign) = 0;
    // encPubKey: 512 hex digits; out: up to 512 characters (512-character buffer).
    virtual int TerminalRegister2(int port, const std::string& encPubKey, std::string& out) = 0;
    virtual int UpdateTerminalSecretKey2(int port, const std::string& sign, const std::string& encPubKey,
                                         const std::string& curPubKey, const std::string& masterRandom,
                                         std::string& out) = 0;
    // afnCode: "03" AFN 01H, "04" 04H, "05" 05H, "06" 0FH, "07" 10H; out: 8 hex digits.
    virtual int CalMAC1(int port, const std::string& moduleSerial, const std::string& termRandom,
                        const std::string& afnCode, const std::string& data, std::string& out) = 0;
};

// CipherBox: 0 = success.
class ICipherBox {
public:
    virtual ~ICipherBox() = default;

    virtual int ConnectDevice(const std::string& address, const std::string& port, const std::string& timeout) = 0;
    virtual int OpenDevice() = 0;
    virtual int CloseDevice() = 0;
    // out: R1 as hex text (101-character buffer).
    virtual int Terminal_Formal_GetR1(std::string& out) = 0;
    // out1: 2049-character buffer, out2 to out4: 100 characters each.
    virtual int Terminal_Formal_SessionInitRec(const std::string& certType, const std::string& serial,
                                               const std::string& fixed01, const std::string& sessionType,
                                               const std::string& r1, std::string& out1, std::string& out2,
                                               std::string& out3, std::string& out4) = 0;
};

// The libraries in use: the vendor's, loaded on first call; CipherBox's unless a test
// installed another.
IStationSec& StationSec();
IGridSec& GridSec();
ICipherBox& CipherBox();
// Installs a stand-in for CipherBox (not owned); nullptr restores the vendor library.
void SetCipherBox(ICipherBox* lib);

namespace SecLibs {
// The path a library is opened from ("StationSec", "GridSec" or "CipherBox").
std::string LibraryPath(const std::string& name);
// Closes the vendor libraries; the next call opens them again from Config.INI (tests).
void Unload();
}  // namespace SecLibs

// The exported C functions as the vendor libraries declare them (the platform's one calling
// convention; texts NUL-terminated; out arguments are the caller buffers above).
namespace SecLibs::Abi {
extern "C" {
// StationSec
using MS_OpenPort = int (*)();
using MS_ClosePort = int (*)();
using MACVerify = int (*)(const char* keySet, int keyIndex, const char* serial, const char* data, char* out);
using GroupBroadcast = int (*)(const char* keySet, const char* keyGroup, const char* serial, int zero,
                               const char* groupAddr, const char* fixedTime, const char* data, char* out);
using GetCipherMeterKey = int (*)(int keyState, const char* meterAddr, int taskType, char* out);
using GenerateTimeTask = int (*)(int kind, const char* taskData, char* out);
using SymmetricKeyUpdate = int (*)(const char* keyVersion, int keyCount, const char* keyNumbers, const char* serial,
                                   char* out);
using CACertificateUpdate = int (*)(const char* certState, const char* certType, const char* certSerial,
                                    const char* pubKey, char* out);
using InternalAuth = int (*)(char* out);
using ExternalAuth = int (*)(const char* keyState, const char* serial, const char* answer1, const char* answer2,
                             char* out);
using CertificateStateChange = int (*)(const char* keyState, const char* switchType, const char* serial,
                                       const char* answer, char* out);
using SetOfflineCounter = int (*)(const char* keyState, const char* serial, const char* counter, char* out);
using ChangeDataAuthorize = int (*)(const char* random, char* out);
using SessionInitRec = int (*)(const char* serial, const char* certType, const char* fixed01, const char* sessionType,
                               const char* masterRandom, char* out);
using SessionKeyConsult = int (*)(const char* serial, const char* certType, const char* answer, char* out);
using SessionRecoveryVerify = int (*)(const char* serial, const char* answer);
using SessionConsultVerify = int (*)(const char* answer);
// GridSec
using VerifyPublicKey = int (*)(int port, int keyType, const char* random, char* out);
using UpdateMainPublicKey = int (*)(int port, const char* moduleSerial, const char* termRandom, char* outPubKey,
                                    char* outSign);
using UpdateMainStationPublicKey = UpdateMainPublicKey;
using UpdateMainStationPublicKeyXC = int (*)(int port, const char* termPubKey, const char* termRandom,
                                             char* outSessionKey, char* outPubKeyM, char* outSign);
using TerminalRegister1 = int (*)(int port, const char* termRandom, const char* masterRandom, char* outSign);
using UpdateTerminalSecretKey1 = int (*)(int port, const char* termPubKey, const char* termRandom,
                                         const char* masterRandom, char* outSessionKey, char* outSign);
using UpdateSM1Key = int (*)(int port, const char* moduleSerial, const char* updateType, const char* termPubKey,
                             const char* key1, const char* key2, const char* key3, const char* key4,
                             const char* termRandom, char* outSessionKey, char* outDownloadKey, char* outSign);
using TerminalRegister2 = int (*)(int port, const char* encPubKey, char* out);
using UpdateTerminalSecretKey2 = int (*)(int port, const char* sign, const char* encPubKey, const char* curPubKey,
                                         const char* masterRandom, char* out);
using CalMAC1 = int (*)(int port, const char* moduleSerial, const char* termRandom, const char* afnCode,
                        const char* data, char* out);
// CipherBox
using ConnectDevice = int (*)(const char* address, const char* port, const char* timeout);
using OpenDevice = int (*)();
using CloseDevice = int (*)();
using Terminal_Formal_GetR1 = int (*)(char* out);
using Terminal_Formal_SessionInitRec = int (*)(const char* certType, const char* serial, const char* fixed01,
                                               const char* sessionType, const char* r1, char* out1, char* out2,
                                               char* out3, char* out4);
}
}  // namespace SecLibs::Abi
