/*
 * Adapts three vendor shared libraries to the C++ interfaces the program calls. An adapter method
 * passes its strings as C pointers to a function that TVendorLib finds by name, gives it
 * zero-filled buffers for the outputs, and copies these into the caller's strings afterwards. The
 * vendor's return code goes back unchanged, while a library that cannot be opened or lacks the
 * function raises SecLibError. A library is opened by the first call that needs it, from the path
 * LibraryPath works out, and stays open until SecLibs::Unload or the end of the program.
 */
#include "platform/SecLibs.h"

#include <dlfcn.h>

#include <array>
#include <cstring>
#include <map>
#include <utility>

#include "PubDef/Common/SysUtils.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

namespace {

// One vendor library: opened on first use, every listed function looked up at once.
class TVendorLib {
public:
    // Opens nothing, so an adapter can exist where its library is not installed. The name serves
    // as the ini entry, as the stem of the default file name and in the error texts.
    TVendorLib(const char* name, std::vector<const char*> functions) : name_(name), functions_(std::move(functions)) {}
    ~TVendorLib() { Unload(); }
    // A copy would own the same dlopen handle and close it a second time.
    TVendorLib(const TVendorLib&) = delete;
    TVendorLib& operator=(const TVendorLib&) = delete;

    // F is the function pointer type the symbol is called through. dlsym knows no types, so the
    // entry in SecLibs::Abi must match the library's real signature.
    template <class F>
    F Get(const char* function) {
        // Returns at once while the library is open; after an Unload it opens the library again.
        Load();
        auto it = symbols_.find(function);
        // Covers both a name absent from the list given to the constructor and a listed one the
        // library does not export. The error comes only when that function is asked for, so the
        // library's other functions stay usable.
        if (it == symbols_.end() || !it->second) throw SecLibError("安全库 " + name_ + " 缺少函数 " + function);
        return reinterpret_cast<F>(it->second);
    }

    // The addresses die with the handle, so both are dropped together. A pointer obtained from Get
    // must not be kept across this call.
    void Unload() {
        if (handle_) dlclose(handle_);
        handle_ = nullptr;
        symbols_.clear();
    }

private:
    void Load() {
        if (handle_) return;
        // Asked at each opening, not stored.
        const std::string path = SecLibs::LibraryPath(name_);
        // RTLD_NOW makes an unresolved dependency fail here instead of in the middle of a later
        // call; RTLD_LOCAL keeps the library's symbols from being used to resolve those of
        // libraries loaded afterwards.
        void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!h) {
            // dlerror clears its message when read, so it is called once and the pointer kept;
            // should it give null, the path stands in for the reason.
            const char* why = dlerror();
            throw SecLibError("无法加载安全库 " + name_ + ": " + (why ? why : path));
        }
        // Set only after success: a failed opening leaves the object closed, and the next call
        // tries again.
        handle_ = h;
        // A missing symbol is stored as null and reported by Get.
        for (const char* f : functions_) symbols_[f] = dlsym(handle_, f);
    }

    std::string name_;
    std::vector<const char*> functions_;
    void* handle_ = nullptr;
    // Function name to address, filled only while handle_ is open.
    std::map<std::string, void*> symbols_;
};

// A zero-filled caller buffer with one more NUL than the library may fill, so the text read
// back always ends inside it.
class OutBuf {
public:
    explicit OutBuf(size_t chars) : buf_(chars + 1, '\0') {}
    char* data() { return buf_.data(); }
    // Stops at the first NUL, so it suits text only: the bytes 41 00 42 would come back as "A".
    // Binary output has to be read through data().
    std::string Text() const { return std::string(buf_.data(), strnlen(buf_.data(), buf_.size())); }

private:
    std::vector<char> buf_;
};

// Calls the library with one such buffer of `chars` per output, then reads each back.
template <class Call, class... Outs, size_t... I>
int WithOutsAt(std::index_sequence<I...>, size_t chars, Call& call, Outs&... outs) {
    // The index only repeats the construction, once per output: two outputs give I = 0, 1 and two
    // buffers of equal size, handed to the call in the order of outs.
    std::array<OutBuf, sizeof...(Outs)> bufs{((void)I, OutBuf(chars))...};
    // The outputs are copied whatever the code says, so a failing call also replaces the caller's
    // strings, with empty text where the library wrote nothing. If the call throws, they keep
    // their old values.
    const int r = call(bufs[I].data()...);
    ((outs = bufs[I].Text()), ...);
    return r;
}

// One size serves all outputs; a function whose outputs differ in size needs its own buffers, as
// in Terminal_Formal_SessionInitRec.
template <class Call, class... Outs>
int WithOuts(size_t chars, Call call, Outs&... outs) {
    return WithOutsAt(std::index_sequence_for<Outs...>{}, chars, call, outs...);
}

// The name is used twice, as the type in SecLibs::Abi and as the symbol looked up: TB_CALL(lib,
// CloseDevice) becomes lib.Get<SecLibs::Abi::CloseDevice>("CloseDevice")(). It must therefore be
// spelled alike in Abi, in the adapter's list and in the library.
#define TB_CALL(lib, fn, ...) lib.Get<SecLibs::Abi::fn>(#fn)(__VA_ARGS__)

// Its functions give at most one output text, which the library takes as the last argument. The
// c_str() pointers are valid only during the call, as long as the caller's strings are left alone.
class TVendorStationSec final : public IStationSec {
public:
    // A method added below needs its function listed here too, or Get reports it missing even when
    // the library exports it. Public so that SecLibs::Unload can reach it.
    TVendorLib lib{"StationSec",
                   {"MS_OpenPort", "MS_ClosePort", "MACVerify", "GroupBroadcast", "GetCipherMeterKey",
                    "GenerateTimeTask", "SymmetricKeyUpdate", "CACertificateUpdate", "InternalAuth", "ExternalAuth",
                    "CertificateStateChange", "SetOfflineCounter", "ChangeDataAuthorize", "SessionInitRec",
                    "SessionKeyConsult", "SessionRecoveryVerify", "SessionConsultVerify"}};

    int MS_OpenPort() override { return TB_CALL(lib, MS_OpenPort); }
    int MS_ClosePort() override { return TB_CALL(lib, MS_ClosePort); }

    int MACVerify(const std::string& keySet, int keyIndex, const std::string& serial, const std::string& data,
                  std::string& out) override {
        return WithOut(out, [&](char* o) {
            return TB_CALL(lib, MACVerify, keySet.c_str(), keyIndex, serial.c_str(), data.c_str(), o);
        });
    }
    // The argument named zero is forwarded as received, not forced to 0.
    int GroupBroadcast(const std::string& keySet, const std::string& keyGroup, const std::string& serial, int zero,
                       const std::string& groupAddr, const std::string& fixedTime, const std::string& data,
                       std::string& out) override {
        return WithOut(out, [&](char* o) {
            return TB_CALL(lib, GroupBroadcast, keySet.c_str(), keyGroup.c_str(), serial.c_str(), zero,
                           groupAddr.c_str(), fixedTime.c_str(), data.c_str(), o);
        });
    }
    int GetCipherMeterKey(int keyState, const std::string& meterAddr, int taskType, std::string& out) override {
        return WithOut(
            out, [&](char* o) { return TB_CALL(lib, GetCipherMeterKey, keyState, meterAddr.c_str(), taskType, o); });
    }
    int GenerateTimeTask(int kind, const std::string& taskData, std::string& out) override {
        return WithOut(out, [&](char* o) { return TB_CALL(lib, GenerateTimeTask, kind, taskData.c_str(), o); });
    }
    int SymmetricKeyUpdate(const std::string& keyVersion, int keyCount, const std::string& keyNumbers,
                           const std::string& serial, std::string& out) override {
        return WithOut(out, [&](char* o) {
            return TB_CALL(lib, SymmetricKeyUpdate, keyVersion.c_str(), keyCount, keyNumbers.c_str(), serial.c_str(),
                           o);
        });
    }
    int CACertificateUpdate(const std::string& certState, const std::string& certType, const std::string& certSerial,
                            const std::string& pubKey, std::string& out) override {
        return WithOut(out, [&](char* o) {
            return TB_CALL(lib, CACertificateUpdate, certState.c_str(), certType.c_str(), certSerial.c_str(),
                           pubKey.c_str(), o);
        });
    }
    int InternalAuth(std::string& out) override {
        return WithOut(out, [&](char* o) { return TB_CALL(lib, InternalAuth, o); });
    }
    int ExternalAuth(const std::string& keyState, const std::string& serial, const std::string& answer1,
                     const std::string& answer2, std::string& out) override {
        return WithOut(out, [&](char* o) {
            return TB_CALL(lib, ExternalAuth, keyState.c_str(), serial.c_str(), answer1.c_str(), answer2.c_str(), o);
        });
    }
    int CertificateStateChange(const std::string& keyState, const std::string& switchType, const std::string& serial,
                               const std::string& answer, std::string& out) override {
        return WithOut(out, [&](char* o) {
            return TB_CALL(lib, CertificateStateChange, keyState.c_str(), switchType.c_str(), serial.c_str(),
                           answer.c_str(), o);
        });
    }
    int SetOfflineCounter(const std::string& keyState, const std::string& serial, const std::string& counter,
                          std::string& out) override {
        return WithOut(out, [&](char* o) {
            return TB_CALL(lib, SetOfflineCounter, keyState.c_str(), serial.c_str(), counter.c_str(), o);
        });
    }
    int ChangeDataAuthorize(const std::string& random, std::string& out) override {
        return WithOut(out, [&](char* o) { return TB_CALL(lib, ChangeDataAuthorize, random.c_str(), o); });
    }
    int SessionInitRec(const std::string& serial, const std::string& certType, const std::string& fixed01,
                       const std::string& sessionType, const std::string& masterRandom, std::string& out) override {
        return WithOut(out, [&](char* o) {
            return TB_CALL(lib, SessionInitRec, serial.c_str(), certType.c_str(), fixed01.c_str(), sessionType.c_str(),
                           masterRandom.c_str(), o);
        });
    }
    int SessionKeyConsult(const std::string& serial, const std::string& certType, const std::string& answer,
                          std::string& out) override {
        return WithOut(out, [&](char* o) {
            return TB_CALL(lib, SessionKeyConsult, serial.c_str(), certType.c_str(), answer.c_str(), o);
        });
    }
    // Without an output text the return code is the whole answer, so no buffer is involved.
    int SessionRecoveryVerify(const std::string& serial, const std::string& answer) override {
        return TB_CALL(lib, SessionRecoveryVerify, serial.c_str(), answer.c_str());
    }
    int SessionConsultVerify(const std::string& answer) override {
        return TB_CALL(lib, SessionConsultVerify, answer.c_str());
    }

private:
    template <class Call>
    static int WithOut(std::string& out, Call call) {
        return WithOuts(SecLibs::kStationSecOutChars, call, out);
    }
};

// Unlike the station library's functions, these take a port first and may fill up to three
// outputs.
class TVendorGridSec final : public IGridSec {
public:
    TVendorLib lib{"GridSec",
                   {"VerifyPublicKey", "UpdateMainPublicKey", "UpdateMainStationPublicKey",
                    "UpdateMainStationPublicKeyXC", "TerminalRegister1", "UpdateTerminalSecretKey1", "UpdateSM1Key",
                    "TerminalRegister2", "UpdateTerminalSecretKey2", "CalMAC1"}};

    // The one output here that is bytes rather than text, so it bypasses WithOut, which would cut
    // it at the first zero byte.
    int VerifyPublicKey(int port, int keyType, const std::string& random, std::vector<uint8_t>& out) override {
        // Room for a library that writes text instead of bytes; the caller takes 128 bytes.
        OutBuf buf(SecLibs::kGridSecOutChars);
        const int r = TB_CALL(lib, VerifyPublicKey, port, keyType, random.c_str(), buf.data());
        const auto* p = reinterpret_cast<const uint8_t*>(buf.data());
        // A fixed count is copied whatever r is; bytes the library left unwritten arrive as 0. The
        // count must stay within the buffer allocated above.
        out.assign(p, p + SecLibs::kVerifyPublicKeyOutBytes);
        return r;
    }
    // Outputs are matched by position alone: a fills outPubKey and b fills outSign. Reordering
    // either the lambda's arguments or the trailing list would swap the two results without a
    // compile error.
    int UpdateMainPublicKey(int port, const std::string& moduleSerial, const std::string& termRandom,
                            std::string& outPubKey, std::string& outSign) override {
        return WithOut(
            [&](char* a, char* b) {
                return TB_CALL(lib, UpdateMainPublicKey, port, moduleSerial.c_str(), termRandom.c_str(), a, b);
            },
            outPubKey, outSign);
    }
    int UpdateMainStationPublicKey(int port, const std::string& moduleSerial, const std::string& termRandom,
                                   std::string& outPubKey, std::string& outSign) override {
        return WithOut(
            [&](char* a, char* b) {
                return TB_CALL(lib, UpdateMainStationPublicKey, port, moduleSerial.c_str(), termRandom.c_str(), a, b);
            },
            outPubKey, outSign);
    }
    // Here the first buffer is the session key, not the public key: a, b and c go to
    // outSessionKey, outPubKeyM and outSign.
    int UpdateMainStationPublicKeyXC(int port, const std::string& termPubKey, const std::string& termRandom,
                                     std::string& outSessionKey, std::string& outPubKeyM,
                                     std::string& outSign) override {
        return WithOut(
            [&](char* a, char* b, char* c) {
                return TB_CALL(lib, UpdateMainStationPublicKeyXC, port, termPubKey.c_str(), termRandom.c_str(), a, b,
                               c);
            },
            outSessionKey, outPubKeyM, outSign);
    }
    int TerminalRegister1(int port, const std::string& termRandom, const std::string& masterRandom,
                          std::string& outSign) override {
        return WithOut(
            [&](char* a) { return TB_CALL(lib, TerminalRegister1, port, termRandom.c_str(), masterRandom.c_str(), a); },
            outSign);
    }
    int UpdateTerminalSecretKey1(int port, const std::string& termPubKey, const std::string& termRandom,
                                 const std::string& masterRandom, std::string& outSessionKey,
                                 std::string& outSign) override {
        return WithOut(
            [&](char* a, char* b) {
                return TB_CALL(lib, UpdateTerminalSecretKey1, port, termPubKey.c_str(), termRandom.c_str(),
                               masterRandom.c_str(), a, b);
            },
            outSessionKey, outSign);
    }
    // All four keys are passed on each call; an empty one reaches the library as an empty C
    // string, not as a null pointer.
    int UpdateSM1Key(int port, const std::string& moduleSerial, const std::string& updateType,
                     const std::string& termPubKey, const std::string& key1, const std::string& key2,
                     const std::string& key3, const std::string& key4, const std::string& termRandom,
                     std::string& outSessionKey, std::string& outDownloadKey, std::string& outSign) override {
        return WithOut(
            [&](char* a, char* b, char* c) {
                return TB_CALL(lib, UpdateSM1Key, port, moduleSerial.c_str(), updateType.c_str(), termPubKey.c_str(),
                               key1.c_str(), key2.c_str(), key3.c_str(), key4.c_str(), termRandom.c_str(), a, b, c);
            },
            outSessionKey, outDownloadKey, outSign);
    }
    // Calls WithOuts directly because this output has its own size instead of the one WithOut
    // gives the others.
    int TerminalRegister2(int port, const std::string& encPubKey, std::string& out) override {
        return WithOuts(
            SecLibs::kTerminalRegister2OutChars,
            [&](char* a) { return TB_CALL(lib, TerminalRegister2, port, encPubKey.c_str(), a); }, out);
    }
    int UpdateTerminalSecretKey2(int port, const std::string& sign, const std::string& encPubKey,
                                 const std::string& curPubKey, const std::string& masterRandom,
                                 std::string& out) override {
        return WithOut(
            [&](char* a) {
                return TB_CALL(lib, UpdateTerminalSecretKey2, port, sign.c_str(), encPubKey.c_str(), curPubKey.c_str(),
                               masterRandom.c_str(), a);
            },
            out);
    }
    int CalMAC1(int port, const std::string& moduleSerial, const std::string& termRandom, const std::string& afnCode,
                const std::string& data, std::string& out) override {
        return WithOut(
            [&](char* a) {
                return TB_CALL(lib, CalMAC1, port, moduleSerial.c_str(), termRandom.c_str(), afnCode.c_str(),
                               data.c_str(), a);
            },
            out);
    }

private:
    template <class Call, class... Outs>
    static int WithOut(Call call, Outs&... outs) {
        return WithOuts(SecLibs::kGridSecOutChars, call, outs...);
    }
};

// Its outputs have sizes of their own, so each method names its constant and there is no common
// WithOut.
class TVendorCipherBox final : public ICipherBox {
public:
    TVendorLib lib{
        "CipherBox",
        {"ConnectDevice", "OpenDevice", "CloseDevice", "Terminal_Formal_GetR1", "Terminal_Formal_SessionInitRec"}};

    // Port and timeout travel as text and are not parsed or checked here.
    int ConnectDevice(const std::string& address, const std::string& port, const std::string& timeout) override {
        return TB_CALL(lib, ConnectDevice, address.c_str(), port.c_str(), timeout.c_str());
    }
    int OpenDevice() override { return TB_CALL(lib, OpenDevice); }
    int CloseDevice() override { return TB_CALL(lib, CloseDevice); }
    int Terminal_Formal_GetR1(std::string& out) override {
        return WithOuts(
            SecLibs::kGetR1OutChars, [&](char* a) { return TB_CALL(lib, Terminal_Formal_GetR1, a); }, out);
    }
    int Terminal_Formal_SessionInitRec(const std::string& certType, const std::string& serial,
                                       const std::string& fixed01, const std::string& sessionType,
                                       const std::string& r1, std::string& out1, std::string& out2, std::string& out3,
                                       std::string& out4) override {
        // The first output has a different size from the other three, which the single size of
        // WithOuts cannot express.
        OutBuf a(SecLibs::kSessionInitOut1Chars), b(SecLibs::kSessionInitOutNChars), c(SecLibs::kSessionInitOutNChars),
            d(SecLibs::kSessionInitOutNChars);
        const int r = TB_CALL(lib, Terminal_Formal_SessionInitRec, certType.c_str(), serial.c_str(), fixed01.c_str(),
                              sessionType.c_str(), r1.c_str(), a.data(), b.data(), c.data(), d.data());
        // Read only after the call has filled the buffers, and on a failing code as well.
        out1 = a.Text();
        out2 = b.Text();
        out3 = c.Text();
        out4 = d.Text();
        return r;
    }
};

#undef TB_CALL

// Built on first use and returned as the concrete type, so that SecLibs::Unload can reach its lib
// member, which the interface does not give.
TVendorStationSec& VendorStationSec() {
    static TVendorStationSec lib;
    return lib;
}
TVendorGridSec& VendorGridSec() {
    static TVendorGridSec lib;
    return lib;
}
TVendorCipherBox& VendorCipherBox() {
    static TVendorCipherBox lib;
    return lib;
}

// Null means the vendor's box is used. The pointer is not owned.
ICipherBox* gCipherBox = nullptr;

}  // namespace

IStationSec& StationSec() { return VendorStationSec(); }
IGridSec& GridSec() { return VendorGridSec(); }
// Chosen at each call, so a reference taken earlier still means the box that was set then.
ICipherBox& CipherBox() { return gCipherBox ? *gCipherBox : VendorCipherBox(); }
// The object must outlive its use here; passing null brings the vendor's box back.
void SetCipherBox(ICipherBox* lib) { gCipherBox = lib; }

namespace SecLibs {

std::string LibraryPath(const std::string& name) {
    const IniFile ini(ProgramFile("Config.INI"));
    std::string path = Trim(ini.ReadString(kSection, name, ""));
    // A blank entry counts as none after Trim; the default also guarantees that front() below has
    // a character to read.
    if (path.empty()) path = "lib" + name + ".so";
    return path.front() == '/' ? path : ProgramFile(path);
}

// Closes whatever is open and leaves the adapters usable, as their next call loads again. A box
// given to SetCipherBox is not touched. No call into a library may be running meanwhile, since its
// code is unmapped.
void Unload() {
    VendorStationSec().lib.Unload();
    VendorGridSec().lib.Unload();
    VendorCipherBox().lib.Unload();
}

}  // namespace SecLibs
