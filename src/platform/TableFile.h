#pragma once
// Tables of text cells kept in files: an .xlsx workbook (head row, then one row per table
// row) or an XML document whose root holds Heads (the column names) and Rows (one element per
// row, one child per cell). XML text is read and written in the encoding its declaration
// names (gb2312 / GBK files stay GBK, a character GBK lacks written as a reference); a file whose
// bytes are not in that encoding, that holds a character no XML holds (a control character but
// tab and line ends), or that is nested deeper than kMaxXmlDepth, is refused and never written
// over. Text holding such a character is never written: the file there stays.
//
// The readers (LoadXlsx, LoadXml, ReadXmlText) need nothing but QtCore and libzip.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace TableFile {

using TCells = std::vector<std::string>;
using TTable = std::vector<TCells>;

// Raised with the kind of failure; the form shows its own text for each.
class Error : public std::runtime_error {
public:
    enum TKind {
        Unreadable,  // missing file, or not a document of its kind
        NoHeads,     // an XML table whose root has no Heads
        Unwritable,
        WrongEncoding,  // XML whose bytes are not in the encoding its declaration names
        TooDeep,        // XML nested deeper than kMaxXmlDepth
        TooLarge        // XML beyond kMaxXmlSize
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

// Far deeper than any table (root, Rows, Row, Cell) or list of this system.
constexpr int kMaxXmlDepth = 64;
constexpr long long kMaxXmlSize = 32ll << 20;

// An XML file as UTF-8 text, decoded by its declaration (a UTF-8 byte-order mark left out),
// checked for the encoding, the characters, the depth and the size; and back. Raise Error.
std::string ReadXmlText(const std::string& fileName);
void WriteXmlText(const std::string& fileName, const std::string& utf8Text);

// Cells by column order and rows by field name (TControlValues::TRows), for the grids and
// lists of a form.
using TFieldRows = std::vector<std::map<std::string, std::string>>;
TTable ToCells(const TFieldRows& rows, const std::vector<std::string>& fields);
TFieldRows FromCells(const TTable& table, const std::vector<std::string>& fields);

}  // namespace TableFile
