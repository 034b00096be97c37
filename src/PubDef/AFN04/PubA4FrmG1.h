#pragma once
// AFN 04H parameters of group 1, all single records of the terminal itself (P0):
// F1 communication parameters, F2 relay forwarding, F3 master-station IP and APN, F4 master
// phone and SMS centre, F5 message authentication, F6 group addresses, F7 terminal IP and
// proxy, F8 uplink working mode (TAFN4_F_8_Class), F9 event-record configuration
// (TAFN4_F8_Class: the name is one off its Fn, and terminals and editors know it so).
#include <bit>
#include <cstdint>
#include <string_view>

#include "PubDef/AFN04/PubA4FrmBas.h"
#include "PubDef/Share/PubShare.h"

// F1: delays, the response time-out word (bits 11-0 time-out, bits 13-12 retries), the flags of
// the reports that need the master's confirmation (bits 0-2: class 1, 2, 3) and the heartbeat.
inline constexpr auto Afn4F1Layout = MakeLayout(Bin("Rts", 1), Bin("SendDelay", 1), Bin("TimeoutWord", 2),
                                                Bits("ConfirmFlags", 1), Bin("Heartbeat", 1));
class TAFN4_F1_Class : public TAFN4_Layout_Class<Afn4F1Layout> {
    TB_UNIT(TAFN4_F1_Class, 1)
public:
    // Zeros, with a heartbeat of 30.
    void Clear() override;
    void Display(int ItemNo) override;

    int GetRetryCount() const { return static_cast<int>((Rec.Uint("TimeoutWord") >> 12) & 3); }
    void SetRetryCount(int Value);
    int GetTimeout() const { return static_cast<int>(Rec.Uint("TimeoutWord") & 0xFFF); }
    void SetTimeout(int Value);
    bool GetConfirmClass1() const { return Rec.Bit("ConfirmFlags", 0); }
    void SetConfirmClass1(bool Value) { Rec.SetBit("ConfirmFlags", 0, Value); }
    bool GetConfirmClass2() const { return Rec.Bit("ConfirmFlags", 1); }
    void SetConfirmClass2(bool Value) { Rec.SetBit("ConfirmFlags", 1, Value); }
    bool GetConfirmClass3() const { return Rec.Bit("ConfirmFlags", 2); }
    void SetConfirmClass3(bool Value) { Rec.SetBit("ConfirmFlags", 2, Value); }
};

// F2: flags (bit 7 relay allowed, bits 6-0 address count) and the addresses. Addresses travel
// high byte first. The writer sends each held word high byte first; the loader keeps the first
// byte received as the low byte, so readers of a loaded object swap the bytes to get the
// address. Terminals and the answer fill rely on this.
inline constexpr auto Afn4F2Layout = MakeLayout(Bits("Flags", 1), Bin("Address", 2).CountBy("Flags", CountLow7));
class TAFN4_F2_Class : public TAFN4_Layout_Class<Afn4F2Layout> {
    TB_UNIT(TAFN4_F2_Class, 2)
public:
    void Display(int ItemNo) override;
    void WriteToStream(TMemoryStream& Stream, int ItemNo) override;

    bool GetRelayEnabled() const { return Rec.Bit("Flags", 7); }
    void SetRelayEnabled(bool Value) { Rec.SetBit("Flags", 7, Value); }
    int GetAddressCount() const { return static_cast<int>(Rec.Uint("Flags") & 0x7F); }
    // The addresses past the new count are dropped, new ones are 0.
    void SetAddressCount(int Value);
    // The held word of address Index (0-based); 0 past the count.
    uint16_t GetAddress(int Index) const { return static_cast<uint16_t>(Rec.Uint("Address", Index)); }
    // Nothing past the count.
    void SetAddress(int Index, uint16_t Value);
};

inline constexpr auto Afn4F3Layout = MakeLayout(Raw("MainIp", 4), Bin("MainPort", 2), Raw("BackupIp", 4),
                                                Bin("BackupPort", 2), Text("Apn", 16));
class TAFN4_F3_Class : public TAFN4_Layout_Class<Afn4F3Layout> {
    TB_UNIT(TAFN4_F3_Class, 3)
public:
    void Display(int ItemNo) override;
};

// Two numbers of 16 four-bit digits, the first digit in the high nibble of the first byte.
inline constexpr auto Afn4F4Layout = MakeLayout(Raw("Phone", 8), Raw("SmsCenter", 8));
class TAFN4_F4_Class : public TAFN4_Layout_Class<Afn4F4Layout> {
    TB_UNIT(TAFN4_F4_Class, 4)
public:
    // Every digit FH: both numbers empty.
    void Clear() override;
    void Display(int ItemNo) override;

    // Digit i (0-15) of a number.
    int GetPhoneDigit(int i) const { return GetDigit("Phone", i); }
    void SetPhoneDigit(int i, int Digit) { SetDigit("Phone", i, Digit); }
    int GetSmsCenterDigit(int i) const { return GetDigit("SmsCenter", i); }
    void SetSmsCenterDigit(int i, int Digit) { SetDigit("SmsCenter", i, Digit); }

private:
    int GetDigit(TFieldName<Afn4F4Layout> Number, int i) const;
    void SetDigit(TBytesFieldName<Afn4F4Layout> Number, int i, int Digit);
};

// Scheme 0 none, 255 dedicated hardware.
inline constexpr auto Afn4F5Layout = MakeLayout(Bin("Scheme", 1), Bin("Param", 2));
class TAFN4_F5_Class : public TAFN4_Layout_Class<Afn4F5Layout> {
    TB_UNIT(TAFN4_F5_Class, 5)
public:
    void Display(int ItemNo) override;
};

inline constexpr auto Afn4F6Layout = MakeLayout(Bin("Address", 2).Times(8));
class TAFN4_F6_Class : public TAFN4_Layout_Class<Afn4F6Layout> {
    TB_UNIT(TAFN4_F6_Class, 6)
public:
    void Display(int ItemNo) override;
};

// F7: terminal IP, mask and gateway, the proxy (type 0 none, 1 http connect, 2 socks4, 3 socks5;
// mode 0 no authentication, 1 user name and password), the user name of m bytes, the password of
// n bytes and the listening port: 24 + m + n bytes, whatever m and n an answer carries.
inline constexpr auto Afn4F7Layout =
    MakeLayout(Raw("Ip", 4), Raw("Mask", 4), Raw("Gateway", 4), Bin("ProxyType", 1), Raw("ProxyIp", 4),
               Bin("ProxyPort", 2), Bin("ProxyMode", 1), Bin("UserLen", 1), Text("UserName", 1).CountBy("UserLen"),
               Bin("PasswordLen", 1), Text("Password", 1).CountBy("PasswordLen"), Bin("ListenPort", 2));
class TAFN4_F7_Class : public TAFN4_Layout_Class<Afn4F7Layout> {
    TB_UNIT(TAFN4_F7_Class, 7)
public:
    // The longest user name or password the editor sends.
    static constexpr uint8_t MaxTextLen = 20;

    // Zeroes the 20 bytes before the user name; the texts are kept.
    void Clear() override;
    void Display(int ItemNo) override;
    // "UserName" or "Password" as text, up to its first zero byte.
    std::string TextOf(TFieldName<Afn4F7Layout> Field) const;
    // Sets a length byte and the text after it, padded with zeros to Len; a text longer than Len
    // raises EAssertionFailed (the conversion was given Len).
    void SetText(TFieldName<Afn4F7Layout> LenField, TTextFieldName<Afn4F7Layout> Field, uint8_t Len, const TGbkText& Text);
};

// F8: the mode byte (bit 7 UDP, bits 5-4 mixed/client/server, bits 1-0 online mode), the redial
// interval (permanent and time-period modes), the redial count and idle time (passive mode), and
// the online hours (bit k = hour k).
inline constexpr auto Afn4F_8Layout = MakeLayout(Bits("Mode", 1), Bin("RedialInterval", 2), Bin("RedialCount", 1),
                                                 Bin("IdleTime", 1), Bits("OnlineHours", 3));
class TAFN4_F_8_Class : public TAFN4_Layout_Class<Afn4F_8Layout> {
    TB_UNIT(TAFN4_F_8_Class, 8)
public:
    // The online hours are kept.
    void Clear() override;
    void Display(int ItemNo) override;
};

// F9, the event-record configuration. Bit k stands for ERC k + 1.
inline constexpr auto Afn4F9Layout = MakeLayout(Bits("Valid", 8), Bits("Important", 8));
class TAFN4_F8_Class : public TAFN4_Layout_Class<Afn4F9Layout> {
    TB_UNIT(TAFN4_F8_Class, 9)
public:
    void Display(int ItemNo) override;
};
