// A stand-in for the vendor libraries StationSec, GridSec and CipherBox: one shared library
// that exports every function of the three. Each call is recorded (name and input arguments
// in order, integers in decimal) and answers the code a test set for that function (default:
// the library's success code), writing into each out buffer the bytes a test set for it
// (default: nothing; the callers' buffers are zero-filled). Tests steer it through the
// FakeSec_* functions (see FakeSecLib.h).
#include <cstring>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/SecLibs.h"

namespace {

// Exports C functions that do no cryptography: they log their inputs and hand back canned answers.
// The vendor-named exports run in a fixed order: Record logs the inputs, Out fills the out buffers
// if there are any, and Result picks the return code. All of it rests on the one State behind S(),
// which the FakeSec_* functions fill with answers before the code under test runs and read back
// afterwards. Since the three libraries share that state, their calls land in one log in the order
// they were made. Static assertions at the end tie the signatures to SecLibs::Abi.
struct Call {
    std::string name;
    std::vector<std::string> args;
};

// Answers are looked up by function name and are not used up by a call, so one setting serves
// repeated calls until it is replaced or FakeSec_Reset assigns a fresh State.
struct State {
    std::vector<Call> calls;
    std::map<std::string, int> results;
    // Keyed by function name and out index together, so {"UpdateSM1Key", 0} and {"UpdateSM1Key",
    // 2} hold separate bytes.
    std::map<std::pair<std::string, int>, std::string> outputs;
};

// The static is built on first use, so it exists whichever export is called first. Callers get a
// reference and change the shared object itself.
State& S() {
    static State s;
    return s;
}

// Copies the text, so the log stays as it was at the call even if the caller reuses its buffer. A
// null pointer becomes "(null)", since building a std::string from null is undefined; an empty
// string stays empty and can be told apart from it.
std::string Arg(const char* s) { return s ? std::string(s) : std::string("(null)"); }
std::string Arg(int v) { return std::to_string(v); }

// Overload resolution picks the Arg for each argument's type, so strings and integers can be mixed
// in one call.
template <class... A>
void Record(const char* name, A... args) {
    // Braces evaluate the pack from left to right, which keeps the logged arguments in the order
    // passed. With no arguments the list is empty, as for OpenDevice.
    S().calls.push_back({name, {Arg(args)...}});
}

// Uses find rather than operator[], which would insert 0 for a function with no code set. For
// GridSec, whose success is 1, that 0 would replace the default.
int Result(const char* name, int success) {
    auto it = S().results.find(name);
    return it == S().results.end() ? success : it->second;
}

// Copies exactly the stored bytes and adds no NUL: "A1B2" writes 4 bytes, and the string ends
// there because the buffer was zeroed beforehand. No buffer size is passed in, so the test must
// set no more than the caller's buffer holds. A null buffer or an index with nothing set writes
// nothing.
void Out(const char* name, int index, char* buf) {
    auto it = S().outputs.find({name, index});
    if (it != S().outputs.end() && buf) memcpy(buf, it->second.data(), it->second.size());
}

constexpr int kStation = 0;  // StationSec success
constexpr int kGrid = 1;     // GridSec success
constexpr int kBox = 0;      // CipherBox success

}  // namespace

// C linkage keeps the plain name in the symbol table, so dlsym finds "MACVerify" as written.
// Default visibility keeps the symbol exported even when the build hides symbols by default.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

// ---- control ------------------------------------------------------------------------------
FAKE_EXPORT void FakeSec_Reset() { S() = State{}; }
// The name must match the string the export passes to Result. Another spelling is stored without
// complaint and never looked up.
FAKE_EXPORT void FakeSec_SetResult(const char* function, int code) { S().results[function] = code; }
// The bytes written into out argument index (0 the first out argument of the function);
// len < 0 takes data up to its NUL.
FAKE_EXPORT void FakeSec_SetOutput(const char* function, int index, const char* data, int len) {
    // An explicit length keeps NUL bytes inside the data, where strlen would stop at the first
    // one. Setting the same function and index again replaces the earlier bytes.
    S().outputs[{function, index}] = std::string(data, len < 0 ? strlen(data) : size_t(len));
}
FAKE_EXPORT int FakeSec_CallCount() { return int(S().calls.size()); }
// The pointer leads into the logged string, so copy the text before another call is recorded or
// the state is reset. An index outside the log makes at() throw std::out_of_range.
FAKE_EXPORT const char* FakeSec_CallName(int i) { return S().calls.at(size_t(i)).name.c_str(); }
// Counts inputs only, as out buffers are not recorded: 4 for MACVerify, 0 for InternalAuth.
FAKE_EXPORT int FakeSec_CallArgCount(int i) { return int(S().calls.at(size_t(i)).args.size()); }
FAKE_EXPORT const char* FakeSec_CallArg(int i, int j) { return S().calls.at(size_t(i)).args.at(size_t(j)).c_str(); }

// ---- StationSec ---------------------------------------------------------------------------
FAKE_EXPORT int MS_OpenPort() {
    Record("MS_OpenPort");
    return Result("MS_OpenPort", kStation);
}
FAKE_EXPORT int MS_ClosePort() {
    Record("MS_ClosePort");
    return Result("MS_ClosePort", kStation);
}
FAKE_EXPORT int MACVerify(const char* keySet, int keyIndex, const char* serial, const char* data, char* out) {
    // Logging comes before Out, so the inputs are kept as they were passed even if a caller gives
    // the same buffer for input and output.
    Record("MACVerify", keySet, keyIndex, serial, data);
    Out("MACVerify", 0, out);
    // The out bytes are written whatever code is set, so a test can combine a failure code with a
    // filled buffer.
    return Result("MACVerify", kStation);
}
FAKE_EXPORT int GroupBroadcast(const char* keySet, const char* keyGroup, const char* serial, int zero,
                               const char* groupAddr, const char* fixedTime, const char* data, char* out) {
    // The argument named zero is logged like the others, so a test can check what the caller
    // really passed.
    Record("GroupBroadcast", keySet, keyGroup, serial, zero, groupAddr, fixedTime, data);
    Out("GroupBroadcast", 0, out);
    return Result("GroupBroadcast", kStation);
}
FAKE_EXPORT int GetCipherMeterKey(int keyState, const char* meterAddr, int taskType, char* out) {
    Record("GetCipherMeterKey", keyState, meterAddr, taskType);
    Out("GetCipherMeterKey", 0, out);
    return Result("GetCipherMeterKey", kStation);
}
FAKE_EXPORT int GenerateTimeTask(int kind, const char* taskData, char* out) {
    Record("GenerateTimeTask", kind, taskData);
    Out("GenerateTimeTask", 0, out);
    return Result("GenerateTimeTask", kStation);
}
FAKE_EXPORT int SymmetricKeyUpdate(const char* keyVersion, int keyCount, const char* keyNumbers, const char* serial,
                                   char* out) {
    Record("SymmetricKeyUpdate", keyVersion, keyCount, keyNumbers, serial);
    Out("SymmetricKeyUpdate", 0, out);
    return Result("SymmetricKeyUpdate", kStation);
}
FAKE_EXPORT int CACertificateUpdate(const char* certState, const char* certType, const char* certSerial,
                                    const char* pubKey, char* out) {
    Record("CACertificateUpdate", certState, certType, certSerial, pubKey);
    Out("CACertificateUpdate", 0, out);
    return Result("CACertificateUpdate", kStation);
}
FAKE_EXPORT int InternalAuth(char* out) {
    Record("InternalAuth");
    Out("InternalAuth", 0, out);
    return Result("InternalAuth", kStation);
}
FAKE_EXPORT int ExternalAuth(const char* keyState, const char* serial, const char* answer1, const char* answer2,
                             char* out) {
    Record("ExternalAuth", keyState, serial, answer1, answer2);
    Out("ExternalAuth", 0, out);
    return Result("ExternalAuth", kStation);
}
FAKE_EXPORT int CertificateStateChange(const char* keyState, const char* switchType, const char* serial,
                                       const char* answer, char* out) {
    Record("CertificateStateChange", keyState, switchType, serial, answer);
    Out("CertificateStateChange", 0, out);
    return Result("CertificateStateChange", kStation);
}
FAKE_EXPORT int SetOfflineCounter(const char* keyState, const char* serial, const char* counter, char* out) {
    Record("SetOfflineCounter", keyState, serial, counter);
    Out("SetOfflineCounter", 0, out);
    return Result("SetOfflineCounter", kStation);
}
FAKE_EXPORT int ChangeDataAuthorize(const char* random, char* out) {
    Record("ChangeDataAuthorize", random);
    Out("ChangeDataAuthorize", 0, out);
    return Result("ChangeDataAuthorize", kStation);
}
FAKE_EXPORT int SessionInitRec(const char* serial, const char* certType, const char* fixed01, const char* sessionType,
                               const char* masterRandom, char* out) {
    Record("SessionInitRec", serial, certType, fixed01, sessionType, masterRandom);
    Out("SessionInitRec", 0, out);
    return Result("SessionInitRec", kStation);
}
FAKE_EXPORT int SessionKeyConsult(const char* serial, const char* certType, const char* answer, char* out) {
    Record("SessionKeyConsult", serial, certType, answer);
    Out("SessionKeyConsult", 0, out);
    return Result("SessionKeyConsult", kStation);
}
FAKE_EXPORT int SessionRecoveryVerify(const char* serial, const char* answer) {
    // With no out parameter there is no call to Out, so bytes set for this function have no
    // effect.
    Record("SessionRecoveryVerify", serial, answer);
    return Result("SessionRecoveryVerify", kStation);
}
FAKE_EXPORT int SessionConsultVerify(const char* answer) {
    Record("SessionConsultVerify", answer);
    return Result("SessionConsultVerify", kStation);
}

// ---- GridSec ------------------------------------------------------------------------------
FAKE_EXPORT int VerifyPublicKey(int port, int keyType, const char* random, char* out) {
    Record("VerifyPublicKey", port, keyType, random);
    Out("VerifyPublicKey", 0, out);
    // Falls back to 1 here, not 0; a test that wants a GridSec call to fail has to set another
    // code.
    return Result("VerifyPublicKey", kGrid);
}
FAKE_EXPORT int UpdateMainPublicKey(int port, const char* moduleSerial, const char* termRandom, char* outPubKey,
                                    char* outSign) {
    Record("UpdateMainPublicKey", port, moduleSerial, termRandom);
    // Indexes count out parameters only, not positions in the signature: outPubKey is 0 and
    // outSign is 1, though they are the fourth and fifth parameters.
    Out("UpdateMainPublicKey", 0, outPubKey);
    Out("UpdateMainPublicKey", 1, outSign);
    return Result("UpdateMainPublicKey", kGrid);
}
FAKE_EXPORT int UpdateMainStationPublicKey(int port, const char* moduleSerial, const char* termRandom, char* outPubKey,
                                           char* outSign) {
    Record("UpdateMainStationPublicKey", port, moduleSerial, termRandom);
    Out("UpdateMainStationPublicKey", 0, outPubKey);
    Out("UpdateMainStationPublicKey", 1, outSign);
    return Result("UpdateMainStationPublicKey", kGrid);
}
FAKE_EXPORT int UpdateMainStationPublicKeyXC(int port, const char* termPubKey, const char* termRandom,
                                             char* outSessionKey, char* outPubKeyM, char* outSign) {
    Record("UpdateMainStationPublicKeyXC", port, termPubKey, termRandom);
    Out("UpdateMainStationPublicKeyXC", 0, outSessionKey);
    Out("UpdateMainStationPublicKeyXC", 1, outPubKeyM);
    Out("UpdateMainStationPublicKeyXC", 2, outSign);
    return Result("UpdateMainStationPublicKeyXC", kGrid);
}
FAKE_EXPORT int TerminalRegister1(int port, const char* termRandom, const char* masterRandom, char* outSign) {
    Record("TerminalRegister1", port, termRandom, masterRandom);
    Out("TerminalRegister1", 0, outSign);
    return Result("TerminalRegister1", kGrid);
}
FAKE_EXPORT int UpdateTerminalSecretKey1(int port, const char* termPubKey, const char* termRandom,
                                         const char* masterRandom, char* outSessionKey, char* outSign) {
    Record("UpdateTerminalSecretKey1", port, termPubKey, termRandom, masterRandom);
    Out("UpdateTerminalSecretKey1", 0, outSessionKey);
    Out("UpdateTerminalSecretKey1", 1, outSign);
    return Result("UpdateTerminalSecretKey1", kGrid);
}
FAKE_EXPORT int UpdateSM1Key(int port, const char* moduleSerial, const char* updateType, const char* termPubKey,
                             const char* key1, const char* key2, const char* key3, const char* key4,
                             const char* termRandom, char* outSessionKey, char* outDownloadKey, char* outSign) {
    // Nine inputs are logged, so termRandom is argument 8, while the out parameters after it start
    // again from index 0.
    Record("UpdateSM1Key", port, moduleSerial, updateType, termPubKey, key1, key2, key3, key4, termRandom);
    Out("UpdateSM1Key", 0, outSessionKey);
    Out("UpdateSM1Key", 1, outDownloadKey);
    Out("UpdateSM1Key", 2, outSign);
    return Result("UpdateSM1Key", kGrid);
}
FAKE_EXPORT int TerminalRegister2(int port, const char* encPubKey, char* out) {
    Record("TerminalRegister2", port, encPubKey);
    Out("TerminalRegister2", 0, out);
    return Result("TerminalRegister2", kGrid);
}
FAKE_EXPORT int UpdateTerminalSecretKey2(int port, const char* sign, const char* encPubKey, const char* curPubKey,
                                         const char* masterRandom, char* out) {
    Record("UpdateTerminalSecretKey2", port, sign, encPubKey, curPubKey, masterRandom);
    Out("UpdateTerminalSecretKey2", 0, out);
    return Result("UpdateTerminalSecretKey2", kGrid);
}
FAKE_EXPORT int CalMAC1(int port, const char* moduleSerial, const char* termRandom, const char* afnCode,
                        const char* data, char* out) {
    Record("CalMAC1", port, moduleSerial, termRandom, afnCode, data);
    Out("CalMAC1", 0, out);
    return Result("CalMAC1", kGrid);
}

// ---- CipherBox ----------------------------------------------------------------------------
FAKE_EXPORT int ConnectDevice(const char* address, const char* port, const char* timeout) {
    // Port and timeout are strings here, unlike GridSec's integer port, so they are logged exactly
    // as given: "08" stays "08".
    Record("ConnectDevice", address, port, timeout);
    return Result("ConnectDevice", kBox);
}
FAKE_EXPORT int OpenDevice() {
    Record("OpenDevice");
    return Result("OpenDevice", kBox);
}
FAKE_EXPORT int CloseDevice() {
    Record("CloseDevice");
    return Result("CloseDevice", kBox);
}
FAKE_EXPORT int Terminal_Formal_GetR1(char* out) {
    Record("Terminal_Formal_GetR1");
    Out("Terminal_Formal_GetR1", 0, out);
    return Result("Terminal_Formal_GetR1", kBox);
}
FAKE_EXPORT int Terminal_Formal_SessionInitRec(const char* certType, const char* serial, const char* fixed01,
                                               const char* sessionType, const char* r1, char* out1, char* out2,
                                               char* out3, char* out4) {
    // certType comes before serial, the reverse of SessionInitRec, so expected argument lists
    // cannot be shared between the two.
    Record("Terminal_Formal_SessionInitRec", certType, serial, fixed01, sessionType, r1);
    Out("Terminal_Formal_SessionInitRec", 0, out1);
    Out("Terminal_Formal_SessionInitRec", 1, out2);
    Out("Terminal_Formal_SessionInitRec", 2, out3);
    Out("Terminal_Formal_SessionInitRec", 3, out4);
    return Result("Terminal_Formal_SessionInitRec", kBox);
}

// Every export keeps the vendor's signature.
#define FAKE_SAME(fn) static_assert(std::is_same_v<decltype(&fn), SecLibs::Abi::fn>, #fn)
// Checked at compile time because a symbol looked up by name carries no type: a wrong parameter
// list would still load and then misread its arguments when called. A mismatch stops the build and
// names the function.
FAKE_SAME(MS_OpenPort);
FAKE_SAME(MS_ClosePort);
FAKE_SAME(MACVerify);
FAKE_SAME(GroupBroadcast);
FAKE_SAME(GetCipherMeterKey);
FAKE_SAME(GenerateTimeTask);
FAKE_SAME(SymmetricKeyUpdate);
FAKE_SAME(CACertificateUpdate);
FAKE_SAME(InternalAuth);
FAKE_SAME(ExternalAuth);
FAKE_SAME(CertificateStateChange);
FAKE_SAME(SetOfflineCounter);
FAKE_SAME(ChangeDataAuthorize);
FAKE_SAME(SessionInitRec);
FAKE_SAME(SessionKeyConsult);
FAKE_SAME(SessionRecoveryVerify);
FAKE_SAME(SessionConsultVerify);
FAKE_SAME(VerifyPublicKey);
FAKE_SAME(UpdateMainPublicKey);
FAKE_SAME(UpdateMainStationPublicKey);
FAKE_SAME(UpdateMainStationPublicKeyXC);
FAKE_SAME(TerminalRegister1);
FAKE_SAME(UpdateTerminalSecretKey1);
FAKE_SAME(UpdateSM1Key);
FAKE_SAME(TerminalRegister2);
FAKE_SAME(UpdateTerminalSecretKey2);
FAKE_SAME(CalMAC1);
FAKE_SAME(ConnectDevice);
FAKE_SAME(OpenDevice);
FAKE_SAME(CloseDevice);
FAKE_SAME(Terminal_Formal_GetR1);
// A newly added vendor export needs its own line in this list, since nothing else here compares
// its signature.
FAKE_SAME(Terminal_Formal_SessionInitRec);
