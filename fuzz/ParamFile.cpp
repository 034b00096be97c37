// Arbitrary bytes as the parameter manager's parameter-set file, read into one stored page of
// the form as the form holds it when it opens: the reading ends normally or with a conversion
// error, every text it gives the form is UTF-8, the tables the form holds keep their rows and
// the others get no more than the file has key lines for, and reading the same file again
// gives the same values (checked for a sample).
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzCommon.h"
#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Common/SysUtils.h"
#include "platform/IniFile.h"
#include "tools/ParamFile.h"

namespace {

// The tables the form fills when it opens: capacitor groups, compensation modes, rates.
TControlValues OpenedForm() {
    TControlValues v;
    auto& caps = v.Table("ClientDataSet1");
    for (int i = 0; i < 16; ++i) caps.push_back({{"Dxp", "组" + IntToStr(i)}});
    const char* const modes[] = {"共补", "分补A相", "分补B相", "分补C相", "分补AB相", "分补AC相", "分补BC相"};
    auto& modeRows = v.Table("ClientDataSet2");
    for (int i = 0; i < 7; ++i) modeRows.push_back({{"Idx", IntToStr(i)}, {"Dep", modes[i]}});
    auto& rates = v.Table("DLFLClientDataSet");
    for (int i = 1; i <= 14; ++i) rates.push_back({{"IDX", "0"}, {"EXP", IntToStr(i)}, {"PRCUNIT", "kWh、厘"}});
    return v;
}

TControlValues Read(const IniFile& ini, const TControlValues& form, int page, int subPage, bool& stopped) {
    ParamFile::TPageReader reader(ini, form, subPage);
    stopped = false;
    try {
        reader.Read(page);
    } catch (const ConversionError&) {
        stopped = true;
    }
    return reader.Changes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Byte 0: bits 0-2 the page (0-5, 9, 10), bits 3-5 the sub-page less one. The rest is the file.
    uint8_t ctl;
    if (!TakeControlByte(data, size, ctl)) return 0;
    static const int kPages[] = {0, 1, 2, 3, 4, 5, 9, 10};
    const int page = kPages[ctl & 7];
    const int subPage = ((ctl >> 3) & 7) + 1;
    FuzzCheck(ParamFile::Stored(page));

    const std::string path = FuzzTempDir() + ParamFile::kFileName;
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    static const TControlValues form = OpenedForm();
    const IniFile ini(path, IniFile::TWriteEncoding::Gbk);
    bool stopped = false, stoppedAgain = false;
    const TControlValues changes = Read(ini, form, page, subPage, stopped);
    // Read again for a sample of the inputs only: it doubles the cost.
    if (FuzzBuildsText(data, size, 8))
        FuzzCheck(Read(ini, form, page, subPage, stoppedAgain) == changes && stopped == stoppedAgain);

    for (const auto& [name, text] : changes.Fields()) FuzzCheck(IsValidUtf8(name) && IsValidUtf8(text));
    for (const auto& [dataSet, rows] : changes.Tables()) {
        const size_t opened = form.Rows(dataSet).size();
        // The tables of the opened form keep their rows; the others get a row per key group.
        if (opened) FuzzCheck(rows.size() == opened);
        else FuzzCheck(rows.size() <= size / 2);
        for (const auto& row : rows)
            for (const auto& [field, text] : row) FuzzCheck(IsValidUtf8(text));
    }
    return 0;
}
