#pragma once
// Cells of the table editors' rows, as their openers and answer fills read and write them.
#include <algorithm>
#include <cstdint>
#include <string>

#include <QStringList>

#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/SysUtils.h"
#include "platform/FormBuilder.h"

// The text of a field of a row; "" for a field the row does not hold.
inline std::string Cell(const TControlValues::TRow& row, const char* field) {
    const auto it = row.find(field);
    return it == row.end() ? std::string() : it->second;
}

// An integer cell; an empty one reads as 0, any other text raises ConversionError.
inline int64_t IntCell(const TControlValues::TRow& row, const char* field) {
    const std::string text = Trim(Cell(row, field));
    return text.empty() ? 0 : StrToInt64(text);
}

// The code of a pick-list cell read by its first character ("1:反向" is 1); a cell that does
// not begin with a digit raises ConversionError.
inline int FirstDigit(const TControlValues::TRow& row, const char* field) {
    return static_cast<int>(StrToInt(Cell(row, field).substr(0, 1)));
}

// The item of a pick list for a code read back from an answer; "" for a code outside it.
inline std::string PickText(const QStringList& items, uint64_t code) {
    return code < static_cast<uint64_t>(items.size()) ? items[static_cast<int>(code)].toStdString() : std::string();
}

// The text of a zero-filled GBK field, up to its first zero byte.
inline std::string FieldText(const uint8_t* field, size_t size) {
    const size_t n = static_cast<size_t>(std::find(field, field + size, 0) - field);
    return GbkToUtf8(std::string_view(reinterpret_cast<const char*>(field), n));
}
