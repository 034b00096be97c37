#pragma once
// Tables of text cells kept in files: an .xlsx workbook (head row, then one row per table
// row) or an XML document whose root holds Heads (the column names) and Rows (one element per
// row, one child per cell). XML text is read and written in the encoding its declaration
// names (gb2312 / GBK files stay GBK).
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/FormBuilder.h"

namespace TableFile {

using TCells = std::vector<std::string>;
using TTable = std::vector<TCells>;

// Raised with the kind of failure; the form shows its own text for each.
class Error : public std::runtime_error {
public:
    enum TKind {
        Unreadable,  // missing file, or not a document of its kind
        NoHeads,     // an XML table whose root has no Heads
        Unwritable
    };
    Error(TKind kind, const std::string& msg) : std::runtime_error(msg), Kind(kind) {}
    TKind Kind;
};

// Writes heads as row 1 and the rows below into a new workbook (Spreadsheet); anyName writes
// workbook content under a name of any extension.
void SaveXlsx(const std::string& fileName, const TCells& heads, const TTable& rows, bool anyName = false);
// The rows of the first sheet from row 2 down to the first row whose first cell is empty;
// each row's cells up to its first empty cell.
TTable LoadXlsx(const std::string& fileName);

// Replaces the children of Rows by one element rowTag per row, each cell an element cellTag.
// A file that does not exist is first written from newFileText. Written whole or not at all.
void SaveXml(const std::string& fileName, const std::string& newFileText, const TTable& rows,
             const char* rowTag = "Row", const char* cellTag = "Cell");
// The children of Rows in document order, each its children's texts in order (names are not
// looked at).
TTable LoadXml(const std::string& fileName);

// An XML file as UTF-8 text, decoded by its declaration; and back. Raise Error.
std::string ReadXmlText(const std::string& fileName);
void WriteXmlText(const std::string& fileName, const std::string& utf8Text);

// Cells by column order and rows by field name, for the grids and lists of a form.
TTable ToCells(const TControlValues::TRows& rows, const std::vector<std::string>& fields);
TControlValues::TRows FromCells(const TTable& table, const std::vector<std::string>& fields);

}  // namespace TableFile
