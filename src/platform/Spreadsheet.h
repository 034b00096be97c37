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

// The cells of a sheet that hold text, kept by row and column, so memory follows the cells
// present and not the sheet's extent.
class Sheet {
public:
    // The text of a cell (row and column from 0: row 0 is sheet row 1); "" when empty.
    const std::string& Text(size_t row, size_t col) const;
    // One past the last row that holds a cell.
    size_t RowCount() const { return rows_.empty() ? 0 : rows_.rbegin()->first + 1; }
    size_t CellCount() const { return cells_; }
    // A row from column A to its last cell, empty texts between.
    Row Cells(size_t row) const;
    // Every row the same way (for a sheet known to be small).
    Table ToTable() const;
    // An empty text clears the cell.
    void Set(size_t row, size_t col, std::string text);

private:
    std::map<size_t, std::map<size_t, std::string>> rows_;
    size_t cells_ = 0;
};

// The sheet limits of the format, and what a reader holds at most.
constexpr size_t kMaxRows = 1048576;       // row 1,048,576
constexpr size_t kMaxCols = 16384;         // column XFD
constexpr size_t kMaxCells = 500000;       // cells with text, and shared strings
constexpr size_t kMaxPartSize = 32 << 20;  // one inflated part of the archive
// The text of all cells: a shared string is copied into every cell that names it, so a small
// archive could otherwise ask for any amount of memory.
constexpr size_t kMaxTextSize = 64 << 20;

// The cells of the workbook's first sheet. Raises Error for a file that is no workbook, a
// cell beyond the sheet limits, more cells than kMaxCells or more text than kMaxTextSize, or a
// part that inflates beyond kMaxPartSize. Needs nothing but QtCore and libzip; the reader's entry point.
Sheet ReadXlsx(const std::string& fileName);

// The display width of a text in character cells: wide (CJK) characters count two.
int TextWidth(const std::string& text);

// A number as stored in a sheet ("1.23456789012E+11", "5.0") in plain decimal
// ("123456789012", "5"); a text that is no number comes back unchanged.
std::string PlainNumber(const std::string& text);

}  // namespace Spreadsheet
