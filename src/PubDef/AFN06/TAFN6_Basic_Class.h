#pragma once
// The data units of AFN 06H, the terminal security procedures.
//
// A security editor creates the object with Create<T>() (Clear, no frame, Init), fills its
// request record Req (Rec where request and answer are one record) and writes it with
// WriteToStream. The reply dispatch finds the answer's class in TClassManager06, loads it with
// LoadFromBuffer (never past the bytes that remain; what is missing reads as zero), compares
// GetDataLength with the bytes left and explains it with Display.
//
// The byte strings the security libraries exchange arrive least significant byte first; each
// string is reversed on its own while loading (F12, F13, F15, F17, F18) or, for F11, in the
// lines of Display, so that the hex texts read most significant byte first.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "PubDef/Frame/MemoryStream.h"
#include "PubDef/Registry/ClassManager.h"
#include "PubDef/Registry/CommandUnit.h"
#include "PubDef/Registry/DataUnitRoot.h"
#include "PubDef/Registry/RecordLayout.h"

// Create<T>() (Clear, no frame, then Init), the operations in their order and the title lines
// come from TCommandUnit_Class.
class TAFN6_Basic_Class : public TCommandUnit_Class {
    TB_ROOT_CLASS(TAFN6_Basic_Class)
public:
    // Data: the first byte of the data unit; DataLen: the bytes that remain in the frame.
    virtual void LoadFromBuffer(const uint8_t* Data, size_t DataLen);
    // "F<Fn> <name> P0".
    std::string GetFnTitle() const override;

protected:
    // The security catalogue.
    std::string CatalogName(int Fn) const override;
    // Reverses every loaded byte of each named field of Rec in place.
    template <class TRec>
    static void ReverseFields(TRec& Rec, std::initializer_list<typename TRec::TName> Fields) {
        for (const typename TRec::TName f : Fields) {
            const std::span<uint8_t> run = Rec.MutableRun(f);
            if (!run.empty()) ReverseRun(run.data(), run.size());
        }
    }
    // The hex text handed to the session editor (Globals().A6SignData), when it listens.
    static void HandSignData(const std::string& HexText);
    static bool SignDataWanted();

private:
    static void ReverseRun(uint8_t* Data, size_t Count);
};

// A unit whose answer is the record layout L.
template <const auto& L>
class TAFN6_Layout_Class : public TAFN6_Basic_Class {
public:
    TRecord<L> Rec;

    void Clear() override { Rec.Reset(); }
    int GetDataLength() const override { return static_cast<int>(Rec.Length()); }
    void LoadFromBuffer(const uint8_t* Data, size_t DataLen) override { Rec.Load(Data, DataLen); }
};

// A unit whose request is the record layout LReq and whose answer is the layout L. Its length
// is the request's: the dispatch compares the answer with it.
template <const auto& LReq, const auto& L>
class TAFN6_Request_Class : public TAFN6_Layout_Class<L> {
public:
    TRecord<LReq> Req;

    void Clear() override {
        TAFN6_Layout_Class<L>::Clear();
        Req.Reset();
    }
    int GetDataLength() const override { return static_cast<int>(Req.Length()); }
    void WriteToStream(TMemoryStream& Stream) const override { Req.Write(Stream); }
};

// F5: the terminal's random number and module serial number, wire order.
inline constexpr auto Afn6F5Layout = MakeLayout(Raw("TermRandom", 8), Raw("ModuleSerial", 8));
class TAFN6_F5_Class : public TAFN6_Layout_Class<Afn6F5Layout> {
    TB_UNIT(TAFN6_F5_Class, 5)
public:
    void Display() override;
};

// F6 public-key verification: request and answer alike.
inline constexpr auto Afn6F6Layout = MakeLayout(Bin("KeyType", 1), Raw("MasterRandom", 8), Raw("Signature", 128));
class TAFN6_F6_Class : public TAFN6_Layout_Class<Afn6F6Layout> {
    TB_UNIT(TAFN6_F6_Class, 6)
public:
    void Display() override;
    void WriteToStream(TMemoryStream& Stream) const override { Rec.Write(Stream); }
};

// F7 key-update request: the request type; the answer adds the terminal's random number and
// module serial number.
inline constexpr auto Afn6F7ReqLayout = MakeLayout(Bin("RequestType", 1));
inline constexpr auto Afn6F7Layout = MakeLayout(Bin("RequestType", 1), Raw("TermRandom", 8), Raw("ModuleSerial", 8));
class TAFN6_F7_Class : public TAFN6_Request_Class<Afn6F7ReqLayout, Afn6F7Layout> {
    TB_UNIT(TAFN6_F7_Class, 7)
public:
    void Display() override;
};

// F8 key update: kind, key-data length L, L bytes of key data. The answer's header is kept.
inline constexpr auto Afn6F8ReqLayout =
    MakeLayout(Bin("Kind", 1), Bin("KeyLength", 2), Raw("KeyData", 1).CountBy("KeyLength"));
inline constexpr auto Afn6F8Layout = MakeLayout(Bin("Kind", 1), Bin("KeyLength", 2));
class TAFN6_F8_Class : public TAFN6_Request_Class<Afn6F8ReqLayout, Afn6F8Layout> {
    TB_UNIT(TAFN6_F8_Class, 8)
public:
    // The header and four further bytes that are neither kept nor shown.
    int GetDataLength() const override { return 7; }
};

// F9 asymmetric key registration.
inline constexpr auto Afn6F9ReqLayout =
    MakeLayout(Bin("KeyType", 1), Raw("MasterRandom", 8), Raw("TermRandom", 8), Raw("Signature", 128));
inline constexpr auto Afn6F9Layout = MakeLayout(Bin("RequestType", 1), Raw("PublicKey", 256));
class TAFN6_F9_Class : public TAFN6_Request_Class<Afn6F9ReqLayout, Afn6F9Layout> {
    TB_UNIT(TAFN6_F9_Class, 9)
public:
    void Display() override;
};

// F10 asymmetric key update.
inline constexpr auto Afn6F10ReqLayout = MakeLayout(Bin("KeyType", 1), Raw("SessionKey", 128), Raw("MasterRandom", 8),
                                                    Raw("TermRandom", 8), Raw("Signature", 128));
inline constexpr auto Afn6F10Layout = MakeLayout(Bin("RequestType", 1), Raw("PublicKey", 152), Raw("Signature", 128));
class TAFN6_F10_Class : public TAFN6_Request_Class<Afn6F10ReqLayout, Afn6F10Layout> {
    TB_UNIT(TAFN6_F10_Class, 10)
public:
    void Display() override;
};

// F11 terminal information: chip serial, certificate serial and key version in wire order.
inline constexpr auto Afn6F11Layout = MakeLayout(Raw("ChipSerial", 8), Raw("CertSerial", 16), Bin("Counter", 4),
                                                 Bin("ChipState", 1), Raw("KeyVersion", 8));
class TAFN6_F11_Class : public TAFN6_Layout_Class<Afn6F11Layout> {
    TB_UNIT(TAFN6_F11_Class, 11)
public:
    // Shows the three strings reversed; the record keeps wire order.
    void Display() override;
};

// F12 session initialisation (session ID 0) or resumption: the layout follows the ID byte.
inline constexpr int Afn6F12CertBytes(uint64_t L) { return static_cast<int>(L & 0xFFFF) - 114; }
inline constexpr auto Afn6F12NewLayout = MakeLayout(
    Bin("Length", 2), Bin("Version", 1), Bin("SessionId", 1), Raw("CrlSerial", 16), Raw("MasterCertSerial", 16),
    Raw("TermCert", 1).CountBy("Length", Afn6F12CertBytes), Raw("Eks2R2", 16), Raw("S2", 64));
inline constexpr auto Afn6F12ResumeLayout = MakeLayout(Bin("Length", 2), Bin("Version", 1), Bin("SessionId", 1),
                                                       Raw("Eks2R2", 16), Raw("R3", 16), Raw("MAC3", 4));
class TAFN6_F12_Class : public TAFN6_Basic_Class {
    TB_UNIT(TAFN6_F12_Class, 12)
public:
    TRecord<Afn6F12NewLayout> New;
    TRecord<Afn6F12ResumeLayout> Resumed;

    void Clear() override;
    // New session: L + 2, or -1 (short) when L leaves no room for the certificate; resumed
    // session: L - 58.
    int GetDataLength() const override;
    void LoadFromBuffer(const uint8_t* Data, size_t DataLen) override;
    void Display() override;
    bool IsNewSession() const { return FNewSession; }

private:
    bool FNewSession = true;
};

// F13 session negotiation: R3 and MAC3.
inline constexpr auto Afn6F13Layout = MakeLayout(Raw("R3", 16), Raw("MAC3", 4));
class TAFN6_F13_Class : public TAFN6_Layout_Class<Afn6F13Layout> {
    TB_UNIT(TAFN6_F13_Class, 13)
public:
    void LoadFromBuffer(const uint8_t* Data, size_t DataLen) override;
    void Display() override;
};

// F15 certificate update: certificate serial number and terminal public key.
inline constexpr auto Afn6F15Layout = MakeLayout(Raw("CertSerial", 16), Raw("PublicKey", 64));
class TAFN6_F15_Class : public TAFN6_Layout_Class<Afn6F15Layout> {
    TB_UNIT(TAFN6_F15_Class, 15)
public:
    void LoadFromBuffer(const uint8_t* Data, size_t DataLen) override;
    void Display() override;
};

// F17 internal authentication: request R4 (reversed by its editor), answer R4 ciphertext and R5.
inline constexpr auto Afn6F17ReqLayout = MakeLayout(Raw("R4", 16));
inline constexpr auto Afn6F17Layout = MakeLayout(Raw("R4Cipher", 16), Raw("R5", 16));
class TAFN6_F17_Class : public TAFN6_Request_Class<Afn6F17ReqLayout, Afn6F17Layout> {
    TB_UNIT(TAFN6_F17_Class, 17)
public:
    int GetDataLength() const override { return static_cast<int>(Rec.Length()); }
    void LoadFromBuffer(const uint8_t* Data, size_t DataLen) override;
    void Display() override;
};

// F18 external authentication: 16 bytes out (composed by its editor), R6 back.
inline constexpr auto Afn6F18Layout = MakeLayout(Raw("R6", 16));
class TAFN6_F18_Class : public TAFN6_Layout_Class<Afn6F18Layout> {
    TB_UNIT(TAFN6_F18_Class, 18)
public:
    void LoadFromBuffer(const uint8_t* Data, size_t DataLen) override;
    void Display() override;
    void WriteToStream(TMemoryStream& Stream) const override { Rec.Write(Stream); }
};

// F19 state switch: nothing of the answer is kept.
class TAFN6_F19_Class : public TAFN6_Basic_Class {
    TB_UNIT(TAFN6_F19_Class, 19)
public:
    int GetDataLength() const override { return 22; }
};
