#pragma once
// Spreadsheet files: rows of text cells in and out of the first sheet of an .xlsx workbook.
// Writing stores every cell as text (leading zeros survive) and sizes the columns to their
// longest text, counting wide (CJK) characters double. Reading gives every cell as the text
// it holds: shared and inline strings as written, numbers in plain decimal without ".0" or
// exponent (a 12-digit address reads back as typed). Other file types are refused with a
// clear message.
#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace Spreadsheet {

using Row = std::vector<std::string>;  // cells from column A on, UTF-8
using Table = std::vector<Row>;        // rows from row 1 on

// Raised with a message fit to show the operator.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& msg) : std::runtime_error(msg) {}
};

// Whether the file name ends in ".xlsx" (any case).
bool IsXlsxName(const std::string& fileName);

// Writes the rows into a new workbook with one sheet, replacing an existing file only once
// the new one is complete. Raises Error.
void WriteXlsx(const std::string& fileName, const Table& rows, const std::string& sheetName = "Sheet1");

// How an export lays out its sheet.
struct Style {
    double FontSize = 0;                          // 0: the writer's default
    bool Borders = false;                         // thin borders on every cell of the rows' range
    std::map<size_t, std::string> ColumnFormats;  // number format of a column (0-based) in place of "@"
    bool AnyName = false;                         // .xlsx content under a name of any extension
};
void WriteXlsx(const std::string& fileName, const Table& rows, const std::string& sheetName, const Style& style);

// The cells of the workbook's first sheet. Row i of the result is sheet row i + 1; missing
// rows and cells are empty, and trailing empty cells of a row are dropped. Raises Error.
Table ReadXlsx(const std::string& fileName);

// The display width of a text in character cells: wide (CJK) characters count two.
int TextWidth(const std::string& text);

// A number as stored in a sheet ("1.23456789012E+11", "5.0") in plain decimal
// ("123456789012", "5"); a text that is no number comes back unchanged.
std::string PlainNumber(const std::string& text);

}  // namespace Spreadsheet
