// Arbitrary bytes as the text file of the residential meter list's "批量导入" (F63), read into
// the list's rows as the form reads it: every row has its ten columns in UTF-8, the flags are
// a byte and the collected items a number, and no row comes without the twelve blanks of its
// thirteen fields (blanks are never made by the GBK reading).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCommon.h"
#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/SysUtils.h"
#include "editors/MeterImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TExactBytes file(data, size);
    const std::string_view bytes(reinterpret_cast<const char*>(file.Data()), file.Size());
    const std::vector<std::vector<std::string>> rows = ImportMeterFile(bytes);

    FuzzCheck(rows.size() * 12 <= static_cast<size_t>(std::count(bytes.begin(), bytes.end(), ' ')));
    for (const auto& row : rows) {
        FuzzCheck(row.size() == 10);
        for (const std::string& cell : row) FuzzCheck(IsValidUtf8(cell));
        const auto flags = TryStrToInt(row[6]);
        FuzzCheck(flags && *flags >= 0 && *flags <= 255);
        FuzzCheck(TryStrToInt(row[7]).has_value());
    }
    return 0;
}
