/*
 * Reads the cells of table rows as numbers and refuses what does not fit with a ConversionError
 * that names row and column. Int, Hex, Number and Whole pass their conversion to Convert, which
 * adds the cell's place to an error; Code and FirstDigit parse the start of the text themselves
 * and call Refuse.
 */
#include "editors/TableCells.h"

#include <cctype>
#include <optional>
#include <string_view>

#include "PubDef/Common/Format.h"

namespace {

std::string RangeText(int64_t min, int64_t max) { return RangeRefusal(TFieldRange::Whole(min, max)); }

}  // namespace

// The columns are kept by reference like the row, so a column list built as a temporary in the
// call would dangle.
TTableRow::TTableRow(const TControlValues::TRow& row, size_t index, const TTableColumns& columns, std::string place)
    : row_(row), index_(index), columns_(columns), place_(std::move(place)) {}

// A field without a column is named by its field name. Index 2 gives "第3行".
std::string TTableRow::Refusal(const char* field, const std::string& why) const {
    std::string title = field;
    for (const TGridField& c : columns_)
        if (std::string_view(c.Name) == field) title = c.Title.toStdString();
    return place_ + Format("第%d行", static_cast<int>(index_) + 1) + "“" + title + "”：" + why;
}

void TTableRow::Refuse(const char* field, const std::string& why) const { throw ConversionError(Refusal(field, why)); }

int64_t TTableRow::Int(const char* field, int64_t min, int64_t max) const {
    // The range test stays outside Convert: a refusal raised inside would be caught and get the
    // cell's place a second time.
    return Within(field, Convert(field, [](const std::string& text) { return StrToInt64(Trim(text)); }), min, max);
}

int64_t TTableRow::Within(const char* field, int64_t value, int64_t min, int64_t max) const {
    if (value < min || value > max) Refuse(field, RangeText(min, max));
    return value;
}

uint64_t TTableRow::Hex(const char* field, int digits) const {
    const TFieldRange r = TFieldRange::OfHexDigits(digits);
    return static_cast<uint64_t>(Convert(field, [&r](const std::string& text) { return TypedWhole(r, text); }));
}

double TTableRow::Number(const char* field, const TFieldRange& r) const {
    return Convert(field, [&r](const std::string& text) { return TypedValue(r, text); });
}

int64_t TTableRow::Whole(const char* field, const TFieldRange& r) const {
    return Convert(field, [&r](const std::string& text) { return TypedWhole(r, text); });
}

int64_t TTableRow::Code(const char* field, int64_t min, int64_t max) const {
    const std::string text = Text(field);
    // Counts the leading digits: "30：DL/T645-2007" gives n = 2 and the code 30. The text is not
    // trimmed, so a leading blank is refused.
    size_t n = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
    if (n == 0) Refuse(field, InvalidValue(text, TValueKind::Integer).what());
    const std::optional<int64_t> v = TryStrToInt64(text.substr(0, n));
    // Digits too many for 64 bits are a number out of range, not a text that is no number.
    if (!v) Refuse(field, RangeText(min, max));
    return Within(field, *v, min, max);
}

int TTableRow::FirstDigit(const char* field) const {
    const std::string text = Text(field);
    // Only one digit is read, so "12:x" would give 1; longer codes need Code.
    if (text.empty() || text[0] < '0' || text[0] > '9') Refuse(field, InvalidValue(text, TValueKind::Integer).what());
    return text[0] - '0';
}

std::vector<TTableRow> TableRows(const TControlValues::TRows& rows, const TTableColumns& columns) {
    std::vector<TTableRow> out;
    out.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) out.emplace_back(rows[i], i, columns);
    return out;
}
