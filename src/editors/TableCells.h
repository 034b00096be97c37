#pragma once
// Cells of the table editors' rows, as their builds, openers and answer fills read and write
// them.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <QStringList>

#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/FormatValue.h"
#include "platform/FormBuilder.h"

// The columns of a table: field names and the titles the operator reads (the same list the
// form's grid or tree list is built from).
using TTableColumns = std::vector<TGridField>;

// The text of a field of a row; "" for a field the row does not hold.
inline std::string Cell(const TControlValues::TRow& row, const char* field) {
    const auto it = row.find(field);
    return it == row.end() ? std::string() : it->second;
}

// One row of a table as a build reads it. A cell that cannot become what its field takes is
// refused, naming the cell by its row (counted from 1, as the rows are shown) and its column:
//
//   第3行“通讯密码”：'' 不是有效的整数值
//   第2行“端口号”：数值范围为0~31
//
// An empty cell is no number and is refused like any other text; a field with a default
// shows it in the cell of a new row instead. A number its field cannot hold is refused too,
// so that no typed value is cut down on its way into the data unit. Every table that sends
// its cells reads them here, so each refusal reads the same; the editor's check runs the
// build before anything is sent, and the form keeps what was typed.
class TTableRow {
public:
    // place: what comes before "第N行" (the master row of a detail table), usually nothing.
    TTableRow(const TControlValues::TRow& row, size_t index, const TTableColumns& columns, std::string place = {});

    const TControlValues::TRow& Cells() const { return row_; }
    size_t Index() const { return index_; }

    // The text as it stands; "" for a field the row does not hold.
    std::string Text(const char* field) const { return Cell(row_, field); }
    // The text without its surrounding blanks.
    std::string Trimmed(const char* field) const { return Trim(Text(field)); }
    // The integer the text holds (decimal, or hexadecimal after "$" or "0x"), within min..max.
    int64_t Int(const char* field, int64_t min = std::numeric_limits<int64_t>::min(),
                int64_t max = std::numeric_limits<int64_t>::max()) const;
    // The text's hexadecimal digits as a number, at most digits of them.
    uint64_t Hex(const char* field, int digits) const;
    // The number the text gives a field of range r (TypedValue): sent as typed, rounded as a
    // format keeps it, or refused ("第2行“阶梯值”：数值范围为0~9999.9999").
    double Number(const char* field, const TFieldRange& r) const;
    // The whole number the text gives a field of whole numbers of range r (TypedWhole), refused
    // naming the cell: a point within PnRange(), an Fn within FnRange().
    int64_t Whole(const char* field, const TFieldRange& r) const;
    // The text into field F (element I) of a record, with the field's range (TRecord::SetText);
    // a value the field does not take is refused naming the cell, and the record is left as it
    // was: row.Put(unit->Rec, "Step", "Value", row.Index()).
    template <class TRecord>
    void Put(TRecord& rec, typename TRecord::TName F, const char* field, size_t I = 0, size_t Sub = 0) const {
        Convert(field, [&](const std::string& text) { rec.SetText(F, text, I, Sub); });
    }
    // value, read from the cell some other way, within min..max.
    int64_t Within(const char* field, int64_t value, int64_t min, int64_t max) const;
    // A pick-list cell by the number its item begins with ("30：DL/T645-2007" is 30, "1:反向"
    // is 1), within min..max.
    int64_t Code(const char* field, int64_t min, int64_t max) const;
    // A pick-list cell read by its first character ("1:反向" is 1).
    int FirstDigit(const char* field) const;

    // The text of a refusal of the cell: the cell's place, then why.
    std::string Refusal(const char* field, const std::string& why) const;
    [[noreturn]] void Refuse(const char* field, const std::string& why) const;
    // The result of convert(text); a ConversionError it raises is raised again naming the cell.
    template <class TConvert>
    auto Convert(const char* field, TConvert&& convert) const -> decltype(convert(std::string())) {
        const std::string text = Text(field);
        try {
            return convert(text);
        } catch (const ConversionError& e) {
            Refuse(field, e.what());
        }
    }

private:
    const TControlValues::TRow& row_;
    size_t index_;
    const TTableColumns& columns_;
    std::string place_;
};

// The rows of a table with their readers, in order. The readers refer to the rows, which must
// outlive them (hence no temporary rows).
std::vector<TTableRow> TableRows(const TControlValues::TRows& rows, const TTableColumns& columns);
std::vector<TTableRow> TableRows(TControlValues::TRows&& rows, const TTableColumns& columns) = delete;

// The largest number of bytes unsigned bytes hold (0xFF, 0xFFFF, ...).
constexpr int64_t MaxOfBytes(int bytes) {
    return bytes >= 8 ? std::numeric_limits<int64_t>::max() : (int64_t{1} << (8 * bytes)) - 1;
}
// The largest number of digits decimal digits hold (99, 9999, 999999999999 ...).
constexpr int64_t MaxOfDigits(int digits) {
    int64_t v = 0;
    for (int i = 0; i < digits; ++i) v = v * 10 + 9;
    return v;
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
