#pragma once
// Class-2 curves with several values per point: the voltage and current phase angles (F109,
// F110), the reverse active and reactive readings by rate (F111, F112) and the measuring
// point's readings by rate of the regional meters (F149-F152).
#include <string>

#include "PubDef/AFN0D/TAFND_Basic_Class.h"

// Per point three phase angles (A.5).
inline constexpr auto AngleCurveLayout =
    CurveLayout(Group("Angle", 3).CountBy("Points"), Fmt(5, "First"), Fmt(5, "Second"), Fmt(5, "Third"));

// The rate count M, then per point the total and M rate readings (A.11).
inline constexpr auto RateCurveLayout =
    CurveLayout(Bin("M", 1), Fmt(11, "Value").CountBy("Points").TimesCount("M", CountPlusOne));

// A phase-angle curve of a total-add group; its header names no freeze kind.
class TAFND_Angle_Basic_Class : public TAFND_Layout_Class<AngleCurveLayout, 4> {
public:
    uint8_t GetPnKind() const override { return 1; }
    uint8_t GetFreezeKind() const override { return 0; }
    void Display() override;

protected:
    // The labels of the three angles, "%d" the point number.
    virtual const char* const* AngleLabels() const = 0;
};

class TAFND_F109_class : public TAFND_Angle_Basic_Class {
    TB_UNIT(TAFND_F109_class, 109)
protected:
    const char* const* AngleLabels() const override;
};

class TAFND_F110_class : public TAFND_Angle_Basic_Class {
    TB_UNIT(TAFND_F110_class, 110)
protected:
    const char* const* AngleLabels() const override;
};

// A reverse reading curve by rate of a total-add group; its header names no freeze kind. An M of
// EEH has no readings to show.
class TAFND_RateCurve_Basic_Class : public TAFND_Layout_Class<RateCurveLayout, 4> {
public:
    uint8_t GetPnKind() const override { return 1; }
    uint8_t GetFreezeKind() const override { return 0; }
    void Display() override;

protected:
    virtual const char* TotalLabel() const = 0;
    virtual const char* RateLabel() const = 0;  // "%d" the rate
    virtual const char* RateUnit() const = 0;
};

class TAFND_F111_class : public TAFND_RateCurve_Basic_Class {
    TB_UNIT(TAFND_F111_class, 111)
protected:
    const char* TotalLabel() const override { return "反向有功总电能量示值= "; }
    const char* RateLabel() const override { return "反向有功费率%d电能量示值= "; }
    const char* RateUnit() const override { return "kwh"; }
};

class TAFND_F112_class : public TAFND_RateCurve_Basic_Class {
    TB_UNIT(TAFND_F112_class, 112)
protected:
    const char* TotalLabel() const override { return "反向无功总电能量示值= "; }
    const char* RateLabel() const override { return "反向无功费率%d电能量示值= "; }
    const char* RateUnit() const override { return "kvarh"; }
};

// The regional readings by rate of a measuring point; they print no header and M as received.
class TAFND_G19_QZ_Class : public TAFND_Layout_Class<RateCurveLayout, 4> {
public:
    void Display() override;
    virtual std::string GetItemName() const = 0;
};

TB_ITEM(TAFND_F149_QZ_Class, TAFND_G19_QZ_Class, 149, "正向有功")
TB_ITEM(TAFND_F150_QZ_Class, TAFND_G19_QZ_Class, 150, "正向无功")
TB_ITEM(TAFND_F151_QZ_Class, TAFND_G19_QZ_Class, 151, "反向有功")
TB_ITEM(TAFND_F152_QZ_Class, TAFND_G19_QZ_Class, 152, "反向无功")
