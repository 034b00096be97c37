#include "PubDef/Frame/DebugOutput.h"

#include "PubDef/Common/Format.h"
#include "PubDef/DataFormat/PubDatFmt.h"

namespace {

const char* const NoDataText = "无该项数据";

bool AnyByte(const uint8_t* p, size_t n, uint8_t v) {
    for (size_t i = 0; i < n; ++i)
        if (p[i] == v) return true;
    return false;
}

bool AnyEE(const uint8_t* p, size_t n) { return AnyByte(p, n, 0xEE); }
bool AnyFF(const uint8_t* p, size_t n) { return AnyByte(p, n, 0xFF); }

// FFH is a byte the terminal never writes; these items read it as the EEH filler.
void FFToEE(uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (p[i] == 0xFF) p[i] = 0xEE;
}

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

void TDebugOuputObject::Output(const std::string& text, uint8_t level) const { OnOutput(text, level); }

void TDebugOuputStream::Output(const std::string& text, uint8_t level) const { OnOutput(text, level); }

void TDebugOuputObject::OutNoData(const std::string& title) const {
    if (Shows(0)) Output(title + NoDataText, 0);
}

void TDebugOuputObject::OutByte(const std::string& title, uint8_t data, const std::string& unitText) const {
    if (!Shows(0)) return;
    if (data == 0xEE) return OutNoData(title);
    Output(title + Format("%d", data) + unitText, 0);
}

void TDebugOuputObject::OutWord(const std::string& title, const uint8_t* data, const std::string& unitText) const {
    if (!Shows(0)) return;
    const uint16_t w = Le16(data);
    if (w == 0xEEEE) return OutNoData(title);
    Output(title + Format("%d", w) + unitText, 0);
}

void TDebugOuputObject::OutFormat01(const std::string& title, uint8_t* data, const std::string&) const {
    FFToEE(data, 6);
    if (!Shows(0)) return;
    if (IsAllEE(data, 6)) return OutNoData(title);
    const TDataFormat01Rec r = TDataFormat01Class::Decode(data);
    Output(title + Format("20%.2d年%.2d月%.2d日  %.2d:%.2d:%.2d 星期%d(7为星期日,0无效)", r.Year, r.Month, r.Day,
                          r.Hour, r.Minute, r.Second, r.Week),
           0);
}

void TDebugOuputObject::OutFormat02(const std::string& title, const uint8_t* data, const std::string& unitText) const {
    if (!Shows(0)) return;
    if (IsAllEE(data, 2)) return OutNoData(title);
    Output(title + Format("%4.3f", TDataFormat02Class::Decode(data).Value) + unitText, 0);
}

void TDebugOuputObject::OutFormat03(const std::string& title, const uint8_t* data, const std::string&) const {
    if (!Shows(0)) return;
    if (IsAllEE(data, 4)) return OutNoData(title);
    const TDataFormat03Rec r = TDataFormat03Class::Decode(data);
    Output(title + Format("%8d", r.Value) + TDataFormat03Class::UnitText(r.UnitFlag), 0);
}

void TDebugOuputObject::OutFormat05(const std::string& title, uint8_t* data, const std::string& unitText) const {
    FFToEE(data, 2);
    if (!Shows(0)) return;
    if (IsAllEE(data, 2)) return OutNoData(title);
    Output(title + Format("%3.1f", TDataFormat05Class::Decode(data)) + unitText, 0);
}

void TDebugOuputObject::OutFormat06(const std::string& title, const uint8_t* data, const std::string& unitText) const {
    if (!Shows(0)) return;
    if (AnyEE(data, 2)) return OutNoData(title);
    Output(title + Format("%2.2f", TDataFormat06Class::Decode(data)) + unitText, 0);
}

void TDebugOuputObject::OutFormat07(const std::string& title, const uint8_t* data, const std::string& unitText) const {
    if (!Shows(0)) return;
    if (AnyFF(data, 2) || AnyEE(data, 2)) return OutNoData(title);
    Output(title + Format("%3.1f", TDataFormat07Class::Decode(data)) + unitText, 0);
}

void TDebugOuputObject::OutFormat08(const std::string& title, const uint8_t* data, const std::string& unitText) const {
    if (!Shows(0)) return;
    if (AnyEE(data, 2)) return OutNoData(title);
    Output(title + Format("%d", TDataFormat08Class::Decode(data)) + unitText, 0);
}

void TDebugOuputObject::OutFormat09(const std::string& title, uint8_t* data, const std::string& unitText) const {
    FFToEE(data, 3);
    if (!Shows(0)) return;
    if (AnyEE(data, 3)) return OutNoData(title);
    Output(title + Format("%2.4f", TDataFormat09Class::Decode(data)) + unitText, 0);
}

void TDebugOuputObject::OutFormat10(const std::string& title, uint8_t* data, const std::string& unitText) const {
    FFToEE(data, 3);
    if (!Shows(0)) return;
    if (AnyEE(data, 3)) return OutNoData(title);
    Output(title + Format("%d", TDataFormat10Class::Decode(data)) + unitText, 0);
}

void TDebugOuputObject::OutFormat11(const std::string& title, const uint8_t* data, const std::string& unitText) const {
    if (!Shows(0)) return;
    if (AnyFF(data, 4) || AnyEE(data, 4)) return OutNoData(title);
    Output(title + Format("%6.2f", TDataFormat11Class::Decode(data)) + unitText, 0);
}

void TDebugOuputObject::OutFormat12(const std::string& title, const uint8_t* data, const std::string& unitText) const {
    if (!Shows(0)) return;
    if (AnyFF(data, 6) || AnyEE(data, 6)) return OutNoData(title);
    Output(title + Format("%x", TDataFormat12Class::Decode(data)) + unitText, 0);
}

void TDebugOuputObject::OutFormat13(const std::string& title, const uint8_t* data, const std::string& unitText) const {
    if (!Shows(0)) return;
    if (AnyEE(data, 4)) return OutNoData(title);
    Output(title + Format("%4.4f", TDataFormat13Class::Decode(data)) + unitText, 0);
}

void TDebugOuputObject::OutFormat14(const std::string& title, const uint8_t* data, const std::string& unitText,
                                    std::string& valueText) const {
    if (AnyEE(data, 5)) {
        valueText = "无效数据";
        return OutNoData(title);
    }
    valueText = Format("%6.4f", TDataFormat14Class::Decode(data));
    if (Shows(0)) Output(title + valueText + unitText, 0);
}

void TDebugOuputObject::OutFormat15(const std::string& title, uint8_t* data, const std::string&) const {
    FFToEE(data, 5);
    if (!Shows(0)) return;
    if (IsAllEE(data, 5)) return OutNoData(title);
    const TDataFormat15Rec r = TDataFormat15Class::Decode(data);
    Output(title + Format("20%.2d年%.2d月%.2d %.2d:%.2d", r.Year, r.Month, r.Day, r.Hour, r.Minute), 0);
}

void TDebugOuputObject::OutFormat17(const std::string& title, uint8_t* data, const std::string&) const {
    FFToEE(data, 4);
    if (!Shows(0)) return;
    if (AnyEE(data, 4)) return OutNoData(title);
    const TDataFormat17Rec r = TDataFormat17Class::Decode(data);
    Output(title + Format("%.2d月%.2d日 %.2d:%.2d", r.Month, r.Day, r.Hour, r.Minute), 0);
}

void TDebugOuputObject::OutFormat18(const std::string& title, const uint8_t* data, const std::string&) const {
    if (!Shows(0)) return;
    if (IsAllEE(data, 3)) return OutNoData(title);
    const TDataFormat18Rec r = TDataFormat18Class::Decode(data);
    Output(title + Format("%.2d日 %.2d:%.2d", r.Day, r.Hour, r.Minute), 0);
}

void TDebugOuputObject::OutFormat19(const std::string& title, uint8_t* data, const std::string&) const {
    FFToEE(data, 2);
    if (!Shows(0)) return;
    if (IsAllEE(data, 2)) return OutNoData(title);
    const TDataFormat19Rec r = TDataFormat19Class::Decode(data);
    Output(title + Format("%.2d:%.2d", r.Hour, r.Minute), 0);
}

void TDebugOuputObject::OutFormat20(const std::string& title, const uint8_t* data, const std::string&) const {
    if (!Shows(0)) return;
    if (IsAllEE(data, 3)) return OutNoData(title);
    const TDataFormat20Rec r = TDataFormat20Class::Decode(data);
    Output(title + Format("20%.2d年%.2d月%.2d日", r.Year, r.Month, r.Day), 0);
}

void TDebugOuputObject::OutFormat21(const std::string& title, uint8_t* data, const std::string&) const {
    FFToEE(data, 2);
    if (!Shows(0)) return;
    if (IsAllEE(data, 2)) return OutNoData(title);
    const TDataFormat21Rec r = TDataFormat21Class::Decode(data);
    Output(title + Format("20%.2d年%.2d月", r.Year, r.Month), 0);
}

void TDebugOuputObject::OutFormat22(const std::string& title, const uint8_t* data, const std::string& unitText) const {
    if (!Shows(0)) return;
    if (data[0] == 0xEE) return OutNoData(title);
    Output(title + Format("%1.1f", TDataFormat22Class::Decode(data)) + unitText, 0);
}

void TDebugOuputObject::OutFormat23(const std::string& title, uint8_t* data, const std::string& unitText) const {
    FFToEE(data, 3);
    if (!Shows(0)) return;
    if (AnyEE(data, 3)) return OutNoData(title);
    Output(title + Format("%2.4f", TDataFormat23Class::Decode(data)) + unitText, 0);
}

void TDebugOuputObject::OutFormat24(const std::string& title, const uint8_t* data, const std::string& unitText) const {
    if (!Shows(0)) return;
    if (AnyEE(data, 3)) return OutNoData(title);
    Output(title + Format("%4.2f", TDataFormat24_class::Decode(data)) + unitText, 0);
}

void TDebugOuputObject::OutFormat24MonDay(const std::string& title, uint8_t* data, const std::string&) const {
    FFToEE(data, 2);
    if (!Shows(0)) return;
    if (IsAllEE(data, 2)) return OutNoData(title);
    const TDataFormat24MonDayRec r = TDataFormat24_Mon_Day_Class::Decode(data);
    Output(title + Format("%.2d月%.2d日", r.Month, r.Day), 0);
}

void TDebugOuputObject::OutFormat25(const std::string& title, uint8_t* data, const std::string& unitText) const {
    FFToEE(data, 3);
    if (!Shows(0)) return;
    if (AnyEE(data, 3)) return OutNoData(title);
    Output(title + Format("%3.3f", TDataFormat25Class::Decode(data)) + unitText, 0);
}

void TDebugOuputObject::OutFormat26(const std::string& title, uint8_t* data, const std::string& unitText) const {
    FFToEE(data, 2);
    if (!Shows(0)) return;
    if (AnyEE(data, 2)) return OutNoData(title);
    Output(title + Format("%4.3f", TDataFormat26Class::Decode(data)) + unitText, 0);
}

void TDebugOuputObject::OutFormat28(const std::string& title, const uint8_t* data, const std::string&) const {
    if (!Shows(0)) return;
    if (IsAllEE(data, 5)) return OutNoData(title);
    const TDataFormat28Rec r = TDataFormat28Class::Decode(data);
    Output(title + Format("%.2d度 %.2d分:%2.2f秒", r.Degrees, r.Minutes, r.Seconds), 0);
}

void TDebugOuputObject::OutFormat50(const std::string& title, uint8_t* data, const std::string&) const {
    FFToEE(data, 6);
    if (!Shows(0)) return;
    if (IsAllEE(data, 6)) return OutNoData(title);
    const TDataFormat50Rec r = TDataFormat50Class::Decode(data);
    Output(title + Format("20%.2d年%.2d月%.2d %.2d:%.2d:%.2d", r.Year, r.Month, r.Day, r.Hour, r.Minute, r.Second), 0);
}

void TDebugOuputObject::OutFormat51(const std::string& title, uint8_t* data, const std::string& unitText) const {
    FFToEE(data, 3);
    if (!Shows(0)) return;
    if (AnyEE(data, 3)) return OutNoData(title);
    Output(title + Format("%f", TDataFormat51Class::Decode(data)) + unitText, 0);
}

void TDebugOuputObject::OutFormat52(const std::string& title, const uint8_t* data, const std::string&) const {
    if (!Shows(0)) return;
    if (IsAllEE(data, 4)) return OutNoData(title);
    std::string text;
    TDataFormat52Class::AppendHex(text, Le32(data));
    Output(title + text, 0);
}

void TDebugOuputObject::OutHex4(const std::string& title, const uint8_t* data, const std::string& unitText) const {
    if (!Shows(0)) return;
    if (AnyEE(data, 4)) return OutNoData(title);
    Output(title + Format("%-.2x%-.2x%-.2x%-.2x", data[3], data[2], data[1], data[0]) + unitText, 0);
}

void TDebugOuputObject::OutSmallData(const std::string& title, const uint8_t* data, const std::string& unitText) const {
    if (!Shows(0)) return;
    if (AnyFF(data, 4)) return OutNoData(title);
    Output(title + Format("%6.2f", TDataFormatsmalldataClass::Decode(data)) + unitText, 0);
}

void TDebugOuputObject::OutSmallData2(const std::string& title, const uint8_t* data,
                                      const std::string& unitText) const {
    if (!Shows(0)) return;
    if (AnyFF(data, 2)) return OutNoData(title);
    Output(title + Format("%3.1f", TDataFormatsmalldata2Class::Decode(data)) + unitText, 0);
}

void TDebugOuputObject::OutSmallData3(const std::string& title, const uint8_t* data,
                                      const std::string& unitText) const {
    if (!Shows(0)) return;
    if (AnyFF(data, 2)) return OutNoData(title);
    Output(title + Format("%2.2f", TDataFormatsmalldata3Class::Decode(data)) + unitText, 0);
}

void TDebugOuputObject::OutSmallData4(const std::string& title, const uint8_t* data,
                                      const std::string& unitText) const {
    if (!Shows(0)) return;
    if (AnyFF(data, 3)) return OutNoData(title);
    Output(title + Format("%2.4f", TDataFormatsmalldata4Class::Decode(data)) + unitText, 0);
}

void TDebugOuputObject::OutSmallData5(const std::string& title, const uint8_t* data,
                                      const std::string& unitText) const {
    if (!Shows(0)) return;
    if (AnyFF(data, 2)) return OutNoData(title);
    Output(title + Format("%3.1f", TDataFormatsmalldata5Class::Decode(data)) + unitText, 0);
}
