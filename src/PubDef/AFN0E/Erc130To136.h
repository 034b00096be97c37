#pragma once
// The internal event records of AFN 0EH F130 to F136: the first byte is the record kind (1, or
// 1 to 4 for F134), and each Fn has its own registry (PubClsMgr0EE.h).
#include "PubDef/AFN0E/Erc1To8.h"
#include "PubDef/AFN0E/TERCBasicObject.h"

// F130 network online and offline: event flag, offline cause, channel, local and remote IP
// addresses (first octet first), remote port.
inline constexpr auto Erc130Layout =
    MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("Event", 1), Bin("Cause", 1), Bin("Channel", 1), Raw("LocalIp", 4),
               Raw("RemoteIp", 4), Bin("RemotePort", 2));
class TERC130Object : public TERCLayoutObject<Erc130Layout> {
    TB_EVENT(TERC130Object, 1)
public:
    void Display() override;
};

// F131 network fault: fault flag, fault kind, signal strength, addresses and port.
inline constexpr auto Erc131Layout =
    MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("Fault", 1), Bin("Kind", 1), Bin("Signal", 1), Raw("LocalIp", 4),
               Raw("RemoteIp", 4), Bin("RemotePort", 2));
class TERC131Object : public TERCLayoutObject<Erc131Layout> {
    TB_EVENT(TERC131Object, 1)
public:
    void Display() override;
};

// F132 clock anomaly: flags (bit 0 clock setting, bit 1 clock jump), clock before and after (A.1).
inline constexpr auto Erc132Layout =
    MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bits("Flags", 1), Fmt(1, "Before"), Fmt(1, "After"));
class TERC132Object : public TERCLayoutObject<Erc132Layout> {
    TB_EVENT(TERC132Object, 1)
public:
    void Display() override;
};

// F133 reset: reset kind, abnormal tasks (bit b = task b + 1), voltages (A.7), battery voltage.
inline constexpr auto Erc133Layout = MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("Kind", 1), Bits("Tasks", 4),
                                                Fmt(7, "U").Times(3), Bin("Battery", 2));
class TERC133Object : public TERCLayoutObject<Erc133Layout> {
    TB_EVENT(TERC133Object, 1)
public:
    void Display() override;
};

// F134 kinds 1 to 3: a time and a count.
inline constexpr auto Erc134Layout = MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("Count", 4));
class TERC134CountObject : public TERCLayoutObject<Erc134Layout> {
public:
    void Display() override;

protected:
    virtual const char* Title() const = 0;
    virtual const char* CountLabel() const = 0;
};

// Factory-mode settings.
class TERC1341Object : public TERC134CountObject {
    TB_EVENT(TERC1341Object, 1)
protected:
    const char* Title() const override { return "【INNERERC1:终端出厂设置模式记录】"; }
    const char* CountLabel() const override { return "设置总次数为："; }
};

// Entries into safe mode.
class TERC1342Object : public TERC134CountObject {
    TB_EVENT(TERC1342Object, 2)
protected:
    const char* Title() const override { return "【INNERERC2:终端进入安全模式记录】"; }
    const char* CountLabel() const override { return "进入次数为："; }
};

// Parameter restores after formatting.
class TERC1343Object : public TERC134CountObject {
    TB_EVENT(TERC1343Object, 3)
protected:
    const char* Title() const override { return "【INNERERC3:终端格式化后恢复参数记录】"; }
    const char* CountLabel() const override { return "发生总次数为："; }
};

// F134 kind 4, program restore: count, cause, software versions before and after (26 characters).
inline constexpr auto Erc1344Layout = MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("Count", 4), Bin("Cause", 1),
                                                 Text("Before", 26), Text("After", 26));
class TERC1344Object : public TERCLayoutObject<Erc1344Layout> {
    TB_EVENT(TERC1344Object, 4)
public:
    void Display() override;
};

// F135 exception: flags, exception address, error status and address registers, stack pointer,
// task, registers 0 to 15 and a second time (A.1).
inline constexpr auto Erc135Layout = MakeLayout(ErcCode, ErcLe, Fmt(15, "Time"), Bin("Info", 4), Bin("IntAddress", 4),
                                                Bin("ErrStatus", 4), Bin("ErrAddress", 4), Bin("StackPointer", 4),
                                                Bin("Task", 4), Bin("Register", 4).Times(16), Fmt(1, "Time2"));
class TERC135Object : public TERCLayoutObject<Erc135Layout> {
    TB_EVENT(TERC135Object, 1)
public:
    void Display() override;
};

// F136 parameter change: the record of ERC3 under its own title.
class TERC136Object : public TERCLayoutObject<Erc3Layout> {
    TB_EVENT(TERC136Object, 1)
public:
    void Display() override;
};
