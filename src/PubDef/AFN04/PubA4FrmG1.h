#pragma once
// AFN 04H parameters of group 1, all single records of the terminal itself (P0):
// F1 communication parameters, F2 relay forwarding, F3 master-station IP and APN, F4 master
// phone and SMS centre, F5 message authentication, F6 group addresses, F7 terminal IP and
// proxy, F8 uplink working mode (TAFN4_F_8_Class), F9 event-record configuration
// (TAFN4_F8_Class: the name is one off its Fn, and terminals and editors know it so).
#include <bit>
#include <cstdint>
#include <vector>

#include "PubDef/AFN04/PubA4FrmBas.h"
#include "PubDef/Share/PubShare.h"

static_assert(std::endian::native == std::endian::little, "wire records hold little-endian words as they are");

#pragma pack(push, 1)

struct TAFN4_F1_Rec {
    uint8_t Rts;           // data-transmitter delay, in 20 ms
    uint8_t SendDelay;     // permitted transmission delay as initiating station
    uint16_t TimeoutWord;  // bits 11-0 response time-out, bits 13-12 retries
    uint8_t ConfirmFlags;  // bits 0-2: class-1/2/3 reports need the master's confirmation
    uint8_t Heartbeat;     // heartbeat period
};

struct TAFN4_F3_Rec {
    uint8_t MainIp[4];
    uint16_t MainPort;
    uint8_t BackupIp[4];
    uint16_t BackupPort;
    uint8_t Apn[16];  // zero-padded
};

// Two numbers of 16 four-bit digits, the first digit in the high nibble of the first byte.
struct TAFN4_F4_Rec {
    uint8_t Phone[8];
    uint8_t SmsCenter[8];
};

struct TAFN4_F5_Rec {
    uint8_t Scheme;  // 0 none, 255 dedicated hardware
    uint16_t Param;
};

struct TAFN4_F6_Rec {
    uint16_t Addresses[8];
};

// The fixed head of F7, before the user name.
struct TAFN4_F7_Block {
    uint8_t Ip[4];
    uint8_t Mask[4];
    uint8_t Gateway[4];
    uint8_t ProxyType;  // 0 none, 1 http connect, 2 socks4, 3 socks5
    uint8_t ProxyIp[4];
    uint16_t ProxyPort;
    uint8_t ProxyMode;  // 0 no authentication, 1 user name and password
};

struct TAFN4_F_8_Rec {
    uint8_t Mode;             // bit 7 UDP, bits 5-4 mixed/client/server, bits 1-0 online mode
    uint16_t RedialInterval;  // permanent and time-period modes
    uint8_t RedialCount;      // passive mode
    uint8_t IdleTime;         // passive mode: idle time before disconnecting
    uint8_t OnlineHours[3];   // bit k = hour k
};

// Bit k (byte k div 8) stands for ERC k + 1.
struct TAFN4_F8_Rec {
    uint8_t Valid[8];
    uint8_t Important[8];
};

#pragma pack(pop)

class TAFN4_F1_Class : public TAFN4_Record_Class<TAFN4_F1_Rec> {
    TB_CLASS(TAFN4_F1_Class)
public:
    int GetFn() const override { return 1; }
    void Clear() override { Rec = {0, 0, 0, 0, 30}; }
    void Display(int ItemNo) override;

    int GetRetryCount() const { return (Rec.TimeoutWord >> 12) & 3; }
    void SetRetryCount(int Value);
    int GetTimeout() const { return Rec.TimeoutWord & 0xFFF; }
    void SetTimeout(int Value);
    bool GetConfirmClass1() const { return GetByteBit(Rec.ConfirmFlags, 0); }
    void SetConfirmClass1(bool Value) { SetByteBit(Rec.ConfirmFlags, 0, Value); }
    bool GetConfirmClass2() const { return GetByteBit(Rec.ConfirmFlags, 1); }
    void SetConfirmClass2(bool Value) { SetByteBit(Rec.ConfirmFlags, 1, Value); }
    bool GetConfirmClass3() const { return GetByteBit(Rec.ConfirmFlags, 2); }
    void SetConfirmClass3(bool Value) { SetByteBit(Rec.ConfirmFlags, 2, Value); }
};

// Addresses travel high byte first. The writer sends each held word high byte first; the
// loader keeps the first byte received as the low byte, so readers of a loaded object swap
// the bytes to get the address. Terminals and the answer fill rely on this.
class TAFN4_F2_Class : public TAFN4_Single_Class {
    TB_CLASS(TAFN4_F2_Class)
public:
    uint8_t Flags = 0;  // bit 7 relay allowed, bits 6-0 address count
    std::vector<uint16_t> Addresses;

    int GetFn() const override { return 2; }
    void Clear() override { Flags = 0; }
    void Display(int ItemNo) override;
    void LoadFromFrame(const TBasciFrameStream& Stream, size_t DataLen) override;
    void WriteToStream(TMemoryStream& Stream, int ItemNo) override;
    int GetDataLength() const override { return 2 * GetAddressCount() + 1; }

    bool GetRelayEnabled() const { return Flags & 0x80; }
    void SetRelayEnabled(bool Value) { SetByteBit(Flags, 7, Value); }
    int GetAddressCount() const { return Flags & 0x7F; }
    // Also resizes Addresses to the count.
    void SetAddressCount(int Value);
};

class TAFN4_F3_Class : public TAFN4_Record_Class<TAFN4_F3_Rec> {
    TB_CLASS(TAFN4_F3_Class)
public:
    int GetFn() const override { return 3; }
    void Clear() override { Rec = {}; }
    void Display(int ItemNo) override;
};

class TAFN4_F4_Class : public TAFN4_Record_Class<TAFN4_F4_Rec> {
    TB_CLASS(TAFN4_F4_Class)
public:
    int GetFn() const override { return 4; }
    // Every digit FH: both numbers empty.
    void Clear() override;
    void Display(int ItemNo) override;

    // Digit i (0-15) of a number.
    int GetPhoneDigit(int i) const { return GetDigit(Rec.Phone, i); }
    void SetPhoneDigit(int i, int Digit) { SetDigit(Rec.Phone, i, Digit); }
    int GetSmsCenterDigit(int i) const { return GetDigit(Rec.SmsCenter, i); }
    void SetSmsCenterDigit(int i, int Digit) { SetDigit(Rec.SmsCenter, i, Digit); }

private:
    static int GetDigit(const uint8_t (&Number)[8], int i);
    static void SetDigit(uint8_t (&Number)[8], int i, int Digit);
};

class TAFN4_F5_Class : public TAFN4_Record_Class<TAFN4_F5_Rec> {
    TB_CLASS(TAFN4_F5_Class)
public:
    int GetFn() const override { return 5; }
    void Clear() override { Rec = {}; }
    void Display(int ItemNo) override;
};

class TAFN4_F6_Class : public TAFN4_Record_Class<TAFN4_F6_Rec> {
    TB_CLASS(TAFN4_F6_Class)
public:
    int GetFn() const override { return 6; }
    void Clear() override { Rec = {}; }
    void Display(int ItemNo) override;
};

// The user name and the password are at most 20 bytes: longer lengths in an answer are cut
// to 20 (the surplus bytes are stepped over), and the writer sends at most 20.
class TAFN4_F7_Class : public TAFN4_Single_Class {
    TB_CLASS(TAFN4_F7_Class)
public:
    static constexpr uint8_t MaxTextLen = 20;

    TAFN4_F7_Block Block{};
    uint8_t UserLen = 0;  // m
    uint8_t UserName[MaxTextLen + 1] = {};
    uint8_t PasswordLen = 0;  // n
    uint8_t Password[MaxTextLen + 1] = {};
    uint16_t ListenPort = 0;

    int GetFn() const override { return 7; }
    void Clear() override { Block = {}; }
    void Display(int ItemNo) override;
    void LoadFromFrame(const TBasciFrameStream& Stream, size_t DataLen) override;
    void WriteToStream(TMemoryStream& Stream, int ItemNo) override;
    int GetDataLength() const override;
};

class TAFN4_F_8_Class : public TAFN4_Record_Class<TAFN4_F_8_Rec> {
    TB_CLASS(TAFN4_F_8_Class)
public:
    int GetFn() const override { return 8; }
    // The online hours are kept.
    void Clear() override;
    void Display(int ItemNo) override;
};

// F9, the event-record configuration.
class TAFN4_F8_Class : public TAFN4_Record_Class<TAFN4_F8_Rec> {
    TB_CLASS(TAFN4_F8_Class)
public:
    int GetFn() const override { return 9; }
    void Clear() override { Rec = {}; }
    void Display(int ItemNo) override;
};
