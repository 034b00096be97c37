#pragma once
// AFN 04H terminal parameters of the program's own: F201 (also key 89) region code and address,
// F111 self-maintenance tasks, F112 collector-to-meter table, F202-F216 event timing, port,
// release, meter, tariff, communication, CT, pulse, control and cascading settings, and F218
// private settings (which shares the release texts with F203). F203, F204, F208 and F215 come
// in a plain form (the Vavodo edition) and a G form (every other terminal type).
#include <cstdint>

#include "PubDef/AFN04/PubA4FrmBas.h"
#include "PubDef/AFN04/TAFN4_F240_Class.h"

// Serves F201 and F89: the Fn being dispatched names it when it is 89, otherwise it is F201.
class TAFN4_F201_Class : public TAFN4_RegionAddress_Class {
    TB_CLASS(TAFN4_F201_Class)
    static constexpr int Key = 201;
    int GetFn() const override;
};

// Minutes as two BCD digits, an occurrence and a recovery time for each of four kinds of fault.
inline constexpr auto Afn4F202Layout = MakeLayout(Bin("Minutes", 1).Times(8));
class TAFN4_F202_Class : public TAFN4_Layout_Class<Afn4F202Layout> {
    TB_UNIT(TAFN4_F202_Class, 202)
public:
    void Clear() override;
    void Display(int ItemNo) override;
};

inline constexpr auto Afn4F203Layout = MakeLayout(Bin("Format2", 1), Bin("Release", 1), Fmt(15, "PowerOnTime"));
class TAFN4_F203_Class : public TAFN4_KeptLayout_Class<Afn4F203Layout> {
    TB_UNIT(TAFN4_F203_Class, 203)
public:
    void Display(int ItemNo) override;
};

// Port configuration: 0 meter reading, 1 communication (cascading too), 2 local debugging.
inline constexpr auto Afn4F203GLayout = MakeLayout(Bin("PortUse", 1));
class TAFN4_F203G_Class : public TAFN4_Layout_Class<Afn4F203GLayout> {
    TB_UNIT(TAFN4_F203G_Class, 203)
public:
    void Display(int ItemNo) override;
};

// Parity 0 none, 1 odd, 2 even; stop bits 0 one, 1 one and a half, 2 two.
inline constexpr auto Afn4F204Layout =
    MakeLayout(Bin("Point", 1), Bin("DataBits", 1), Bin("Parity", 1), Bin("StopBits", 1), Text("UserName", 16),
               Text("Password", 16), Bin("SettleDay", 1), Bin("Valid", 1));
class TAFN4_F204_Class : public TAFN4_KeptLayout_Class<Afn4F204Layout> {
    TB_UNIT(TAFN4_F204_Class, 204)
public:
    void Display(int ItemNo) override;
};

inline constexpr auto Afn4F204GLayout =
    MakeLayout(Bin("Count", 2), Group("Meter", 8).CountBy("Count"), Bin("No", 2), Bin("Point", 2), Bin("DataBits", 1),
               Bin("Parity", 1), Bin("StopBits", 1), Text("UserName", 16), Text("Password", 16), Bin("SettleDay", 1));
class TAFN4_F204G_Class : public TAFN4_Layout_Class<Afn4F204GLayout> {
    TB_UNIT(TAFN4_F204G_Class, 204)
public:
    void Display(int ItemNo) override;
};

// The total base reading and those of tariffs 1 to 14.
inline constexpr auto Afn4F205Layout = MakeLayout(Fmt(3, "Reading").Times(15));
class TAFN4_F205_Class : public TAFN4_Layout_Class<Afn4F205Layout> {
    TB_UNIT(TAFN4_F205_Class, 205)
public:
    void Display(int ItemNo) override;
};

inline constexpr auto Afn4F206Layout = MakeLayout(Fmt(5, "Coefficient"));
class TAFN4_F206_Class : public TAFN4_KeptLayout_Class<Afn4F206Layout> {
    TB_UNIT(TAFN4_F206_Class, 206)
public:
    void Display(int ItemNo) override;
};

// Channel 0 SMS, 1 GPRS/CDMA, 4 Ethernet, 9 cascading, FFH none; baud 0-3 1200, 2400, 9600,
// 115200; RS232 0 communication, 1 debugging; 485-D 0 reading, 1 read by 376.1, 2 read by 645-2007.
inline constexpr auto Afn4F208Layout = MakeLayout(Bin("Channel", 1), Bin("Baud", 1), Bin("Rs232", 1),
                                                  Bin("Port485D", 1), Bin("ShutDownDelay", 1), Bin("TimeTag", 1));
class TAFN4_F208_Class : public TAFN4_KeptLayout_Class<Afn4F208Layout> {
    TB_UNIT(TAFN4_F208_Class, 208)
public:
    void Display(int ItemNo) override;
};

// The port bytes are port control words: bits 1-0 data bits - 5, bit 2 odd parity, bit 3
// parity on, bit 4 two stop bits, bits 7-5 the baud code.
inline constexpr auto Afn4F208GLayout =
    MakeLayout(Raw("Ip", 4), Bin("TcpUdp", 1), Bin("Channel", 1), Bin("EncryptedHeader", 1), Bin("ParamLock", 1),
               Bin("FarInfrared", 1), Bin("NearInfrared", 1), Bin("LocalSerial", 1), Bin("WirelessSerial", 1),
               Bin("Cascade485", 1), Bin("ShutDownDelay", 1), Bin("TimeTag", 1));
class TAFN4_F208G_Class : public TAFN4_Layout_Class<Afn4F208GLayout> {
    TB_UNIT(TAFN4_F208G_Class, 208)
public:
    void Clear() override;
    void Display(int ItemNo) override;
};

// Short-circuit and open-circuit references of phases A, B and C.
inline constexpr auto Afn4F209Layout = MakeLayout(Bin("CtReference", 1).Times(6));
class TAFN4_F209_Class : public TAFN4_Layout_Class<Afn4F209Layout> {
    TB_UNIT(TAFN4_F209_Class, 209)
public:
    void Display(int ItemNo) override;
};

// A set bit: pulse input, clear: state input.
inline constexpr auto Afn4F210Layout = MakeLayout(Bin("PulseFlags", 1));
class TAFN4_F210_Class : public TAFN4_Layout_Class<Afn4F210Layout> {
    TB_UNIT(TAFN4_F210_Class, 210)
public:
    void Display(int ItemNo) override;
};

inline constexpr auto Afn4F211Layout = MakeLayout(Fmt(3, "TurnEnergy"));
class TAFN4_F211_Class : public TAFN4_Layout_Class<Afn4F211Layout> {
    TB_UNIT(TAFN4_F211_Class, 211)
public:
    void Display(int ItemNo) override;
};

// The third byte is carried and not shown.
inline constexpr auto Afn4F212Layout = MakeLayout(Bin("TripInterval", 1), Bin("Closing", 1), Bin("Spare", 1));
class TAFN4_F212_Class : public TAFN4_Layout_Class<Afn4F212Layout> {
    TB_UNIT(TAFN4_F212_Class, 212)
public:
    void Clear() override;
    void Display(int ItemNo) override;
};

inline constexpr auto Afn4F213Layout = MakeLayout(Bin("AlarmTime", 1));
class TAFN4_F213_Class : public TAFN4_Layout_Class<Afn4F213Layout> {
    TB_UNIT(TAFN4_F213_Class, 213)
public:
    void Clear() override;
    void Display(int ItemNo) override;
};

inline constexpr auto Afn4F214Layout = MakeLayout(Bin("OverloadTime", 1), Bin("RecoveryTime", 1));
class TAFN4_F214_Class : public TAFN4_Layout_Class<Afn4F214Layout> {
    TB_UNIT(TAFN4_F214_Class, 214)
public:
    void Clear() override;
    void Display(int ItemNo) override;
};

// Start and recovery voltage and start current in BCD.
inline constexpr auto Afn4F215Layout =
    MakeLayout(Fmt(7, "RatedCurrent"), Bin("StartVoltage", 1), Bin("RecoveryVoltage", 1), Bin("StartCurrent", 1));
class TAFN4_F215_Class : public TAFN4_Layout_Class<Afn4F215Layout> {
    TB_UNIT(TAFN4_F215_Class, 215)
public:
    void Clear() override;
    void Display(int ItemNo) override;
};

// Start and recovery voltage and start current in percent.
inline constexpr auto Afn4F215GLayout =
    MakeLayout(Fmt(22, "RatedCurrent"), Bin("StartVoltage", 1), Bin("RecoveryVoltage", 1), Bin("StartCurrent", 1));
class TAFN4_F215G_Class : public TAFN4_Layout_Class<Afn4F215GLayout> {
    TB_UNIT(TAFN4_F215G_Class, 215)
public:
    void Clear() override;
    void Display(int ItemNo) override;
};

// Role 0 slave, 1 master; polling period in 10 s; baud code 0-7 300 ... 19200; eight slaves.
inline constexpr auto Afn4F216Layout =
    MakeLayout(Bin("Role", 1), Bin("PollPeriod", 1), Bin("Baud", 1), Raw("Slave", 4).Times(8));
class TAFN4_F216_Class : public TAFN4_Layout_Class<Afn4F216Layout> {
    TB_UNIT(TAFN4_F216_Class, 216)
public:
    void Clear() override;
    void Display(int ItemNo) override;
};

// One self-maintenance task: port, flag (0 forbidden, 1 started), start time, hours allowed.
inline constexpr auto Afn4F111EntryLayout =
    MakeLayout(Bin("Port", 1), Bin("TaskFlag", 1), Fmt(18, "Start"), Bin("Hours", 1));
inline constexpr auto Afn4F111Layout = MakeLayout(Group("Entry", 4).Times(31), Bin("Port", 1), Bin("TaskFlag", 1),
                                                  Fmt(18, "Start"), Bin("Hours", 1));

// The answer: the terminal's 31 tasks.
class TAFN4_F111_Class : public TAFN4_KeptLayout_Class<Afn4F111Layout> {
    TB_UNIT(TAFN4_F111_Class, 111)
public:
    void Display(int ItemNo) override;
};

// The request: one task.
class TAFN4_F111Set_Class : public TAFN4_KeptLayout_Class<Afn4F111EntryLayout> {
    TB_UNIT(TAFN4_F111Set_Class, 111)
public:
    void Display(int ItemNo) override;
};

inline constexpr auto Afn4F112Layout = MakeLayout(Bin("Count", 2), Group("Meter", 4).CountBy("Count"), Bin("No", 2),
                                                  Raw("Address", 6), Raw("Asset", 6), Bin("State", 1));
class TAFN4_F112_Class : public TAFN4_KeptLayout_Class<Afn4F112Layout> {
    TB_UNIT(TAFN4_F112_Class, 112)
public:
    void Display(int ItemNo) override;
};

// Password length; data format 2 handling (0 standard, 1 test bench); the RS-232 port's function
// after start (0 debugging, 1 communication); official release; manufacturer and product
// names of 21 bytes each (at most 20 of text, a blank sent as a zero byte); the bytes after the
// product name are carried unchanged.
inline constexpr auto Afn4F218Layout =
    MakeLayout(Bin("PasswordLength", 1), Bin("Format2", 1), Bin("Rs232Default", 1), Bin("Release", 1),
               Text("Manufacturer", 21), Text("Product", 21), Raw("Rest", 258));
class TAFN4_F218_Class : public TAFN4_KeptLayout_Class<Afn4F218Layout> {
    TB_UNIT(TAFN4_F218_Class, 218)
public:
    void Display(int ItemNo) override;
};
