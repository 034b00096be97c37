/*
 * Writes a table of texts to an .xlsx workbook with libxlsxwriter, and reads the first sheet of
 * one back with libzip and QXmlStreamReader. A write fills a temporary workbook and renames it
 * over the target once closing it has succeeded. A read locates the parts of the archive, loads
 * the shared strings, and then the cells, which refer to those strings by index. The cells land in
 * a sparse Sheet that keeps non-empty texts alone. Problems found on the way are thrown as Error
 * with a Chinese message, and limits on part size, cell count and text bound what a read takes
 * into memory.
 */
#include "platform/Spreadsheet.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <unistd.h>

#include <xlsxwriter.h>
#include <zip.h>

namespace Spreadsheet {

namespace {


// std::tolower is undefined for negative values other than EOF, so the bytes of a UTF-8 name past
// 0x7F have to go in as unsigned char.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The extension comes with its dot and in lower case: "A.XLSX" gives ".xlsx". A name that is
// nothing but ".xlsx" has no extension by the rules of std::filesystem and gives an empty text.
std::string Extension(const std::string& fileName) {
    const std::filesystem::path p(fileName);
    return Lower(p.extension().string());
}

// ---------------------------------------------------------------- writing

// Text as valid UTF-8 (invalid sequences become U+FFFD), so the workbook's XML stays valid.
std::string ValidUtf8(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())).toStdString();
}

std::string WriterError(lxw_error e) { return lxw_strerror(e); }

// One sheet of text cells, each column as wide as its longest text.
lxw_format* CellFormat(lxw_workbook* wb, const Style& style, const std::string& numFormat) {
    // The workbook owns the format and frees it when it is closed, so callers keep the bare
    // pointer no longer than that.
    lxw_format* f = workbook_add_format(wb);
    format_set_num_format(f, numFormat.c_str());
    if (style.FontSize > 0) format_set_font_size(f, style.FontSize);
    if (style.Borders) format_set_border(f, LXW_BORDER_THIN);
    return f;
}

// Cells go in as strings whatever their column's format, so "007" keeps its zeros. The caller
// closes the workbook, also when this throws.
void Fill(lxw_workbook* wb, const Table& rows, const std::string& sheetName, const std::string& fileName,
          const Style& style) {
    lxw_worksheet* ws = workbook_add_worksheet(wb, ValidUtf8(sheetName).c_str());
    // libxlsxwriter gives no sheet for a name Excel refuses, such as one over 31 characters or one
    // holding a character like "/" or "?".
    if (!ws) throw Error("工作表名称不合法：" + sheetName);
    // "@" is the text format: a number later typed into such a cell stays text as well.
    lxw_format* textFormat = CellFormat(wb, style, "@");
    std::map<size_t, lxw_format*> columnFormats;
    for (const auto& [column, numFormat] : style.ColumnFormats) columnFormats[column] = CellFormat(wb, style, numFormat);
    const auto formatOf = [&](size_t c) {
        auto it = columnFormats.find(c);
        return it == columnFormats.end() ? textFormat : it->second;
    };
    size_t columns = 0;
    // The longest row sets the width of the bordered range; without borders each row ends at its
    // own last cell.
    for (const Row& row : rows) columns = std::max(columns, row.size());

    std::vector<int> widths;
    for (size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        // The check comes before this row's texts are written, because lxw_col_t is narrower than
        // size_t and a larger index would wrap to a wrong column.
        if (row.size() > kMaxCols) throw Error("列数超过电子表格的上限：" + fileName);
        if (widths.size() < row.size()) widths.resize(row.size(), 0);
        // With borders every cell of the range is written, so the empty ones get theirs too.
        const size_t cells = style.Borders ? columns : row.size();
        for (size_t c = 0; c < cells; ++c) {
            const auto rr = static_cast<lxw_row_t>(r);
            const auto cc = static_cast<lxw_col_t>(c);
            if (c >= row.size() || row[c].empty()) {
                // A blank is stored for the sake of its format, which carries the border; without
                // borders an empty cell is left out of the file.
                if (style.Borders) worksheet_write_blank(ws, rr, cc, formatOf(c));
                continue;
            }
            const std::string text = ValidUtf8(row[c]);
            const lxw_error e = worksheet_write_string(ws, rr, cc, text.c_str(), formatOf(c));
            // One refused text, for example one past the 32,767 characters a cell can hold, ends
            // the whole write rather than leaving a gap in the table.
            if (e != LXW_NO_ERROR) throw Error("无法写入电子表格（" + WriterError(e) + "）：" + fileName);
            widths[c] = std::max(widths[c], TextWidth(text));
        }
    }
    constexpr double kDefaultWidth = 8.43;
    for (size_t c = 0; c < widths.size(); ++c) {
        // Two characters of margin are added, and 255 is the widest column Excel takes. A longest
        // text of 6 gives 8.0 and keeps the default width; one of 7 gives 9.0 and sets it.
        const double w = std::min(255.0, widths[c] + 2.0);
        if (w > kDefaultWidth)
            worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), w, nullptr);
    }
}

// ---------------------------------------------------------------- reading

class Archive {
public:
    // A failed open does not throw: the libzip code is kept, so that NotAWorkbook can tell an
    // unreadable file from one that is no archive. Check ok() before Has or Read, which hand the
    // handle straight to libzip.
    explicit Archive(const std::string& fileName) : fileName_(fileName) {
        int err = 0;
        zip_ = zip_open(fileName.c_str(), ZIP_RDONLY, &err);
        if (!zip_) error_ = err;
    }
    ~Archive() {
        // Discarding closes the archive without writing anything back to the file.
        if (zip_) zip_discard(zip_);
    }
    // The handle has one owner; a copy would discard it a second time.
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool ok() const { return zip_ != nullptr; }
    int error() const { return error_; }

    bool Has(const std::string& name) const { return zip_name_locate(zip_, name.c_str(), 0) >= 0; }

    // Unpacks a whole part into memory. The size comes from the archive's directory and is checked
    // against the limit before the buffer is allocated.
    QByteArray Read(const std::string& name) const {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(zip_, name.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            throw Error("电子表格文件已损坏（缺少 " + name + "）：" + fileName_);
        // A bigger part is no table anyone keeps; refusing it keeps a crafted archive from
        // exhausting memory.
        if (st.size > kMaxPartSize) throw Error("电子表格文件过大（" + name + " 解压后超过 32 MB）：" + fileName_);
        zip_file_t* f = zip_fopen(zip_, name.c_str(), 0);
        if (!f) throw Error("电子表格文件已损坏（无法读取 " + name + "）：" + fileName_);
        QByteArray data;
        data.resize(static_cast<qsizetype>(st.size));
        const zip_int64_t n = zip_fread(f, data.data(), st.size);
        // Closed before the result is judged, so the throw below does not leave the part open.
        zip_fclose(f);
        // Fewer bytes than the directory promised count as damage; otherwise the tail of the
        // buffer would reach the XML reader with undefined content.
        if (n < 0 || static_cast<zip_uint64_t>(n) != st.size)
            throw Error("电子表格文件已损坏（无法读取 " + name + "）：" + fileName_);
        return data;
    }

private:
    std::string fileName_;
    zip_t* zip_ = nullptr;
    int error_ = 0;
};

bool StartsWith(const QByteArray& data, const char* magic, int n) {
    return data.size() >= n && std::equal(magic, magic + n, data.constData());
}

// Picks the message for a file ReadXlsx cannot use. An archive that opened but holds no workbook
// has error 0 and so passes the first test.
[[noreturn]] void NotAWorkbook(const std::string& fileName, const Archive& archive) {
    if (archive.error() == ZIP_ER_OPEN || archive.error() == ZIP_ER_NOENT || archive.error() == ZIP_ER_READ) {
        throw Error("无法打开文件：" + fileName);
    }
    // An older binary workbook (.xls) is a compound document with this signature.
    QByteArray head;
    if (FILE* f = std::fopen(fileName.c_str(), "rb")) {
        char buf[8];
        const size_t n = std::fread(buf, 1, sizeof buf, f);
        std::fclose(f);
        head = QByteArray(buf, static_cast<qsizetype>(n));
    }
    // The signature catches an old workbook renamed to .xlsx, the extension one whose head could
    // not be read or does not match.
    if (StartsWith(head, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) || Extension(fileName) == ".xls")
        throw Error("不支持 .xls 格式的电子表格，请先另存为 .xlsx 格式：" + fileName);
    throw Error("不是 .xlsx 格式的电子表格文件：" + fileName);
}

[[noreturn]] void BadXml(const std::string& fileName, const std::string& part, const QXmlStreamReader& xml) {
    throw Error("电子表格文件已损坏（" + part + "：" + xml.errorString().toStdString() + "）：" + fileName);
}

// "_xHHHH_" stands for the character HHHH in the strings of a workbook.
std::string Unescape(const QString& s) {
    // Most strings hold no escape and skip the scan.
    if (!s.contains(QStringLiteral("_x"))) return s.toStdString();
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size();) {
        // An escape is seven characters long, so i + 6 has to be inside the text. "_x000D_"
        // becomes a carriage return, and "_x005F_x000D_" becomes the literal "_x000D_": the first
        // seven characters give "_", and the rest no longer starts with one.
        if (s[i] == u'_' && i + 6 < s.size() && s[i + 1] == u'x' && s[i + 6] == u'_') {
            bool ok = false;
            const uint code = s.mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                // The code is one UTF-16 unit. Collecting units in a QString lets two escaped
                // surrogate halves join into one character before the conversion to UTF-8.
                out += QChar(static_cast<char16_t>(code));
                i += 7;
                continue;
            }
        }
        out += s[i++];
    }
    return out.toStdString();
}

// The text of a string item (<si> or <is>): its <t> elements, directly or in rich-text runs;
// phonetic hints are not part of the text. The reader stands on the item's start and is left
// on its end.
std::string ReadStringItem(QXmlStreamReader& xml) {
    QString text;
    // Depth counts the open elements, the item itself included. readElementText and
    // skipCurrentElement both consume the matching end tag, so those branches leave it alone; a
    // run <r> raises it and its end lowers it again.
    int depth = 1;
    // Broken XML also makes atEnd true, so the loop ends there and the caller finds the fault with
    // hasError.
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"t")
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
            else if (xml.name() == u"rPh" || xml.name() == u"phoneticPr")
                xml.skipCurrentElement();
            else
                ++depth;
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    return Unescape(text);
}

std::vector<std::string> ReadSharedStrings(const QByteArray& data, const std::string& fileName) {
    std::vector<std::string> strings;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"si") {
            if (strings.size() >= kMaxCells) throw Error("电子表格中的字符串过多：" + fileName);
            // Cells refer to a string by its position, so an item without text still takes its
            // place; leaving it out would shift the strings after it.
            strings.push_back(ReadStringItem(xml));
        }
    }
    if (xml.hasError()) BadXml(fileName, "sharedStrings", xml);
    return strings;
}

// The attribute of that local name in any namespace (the relationship id "r:id").
QString NamespacedAttribute(const QXmlStreamAttributes& attrs, QStringView name) {
    for (const auto& a : attrs)
        if (a.name() == name && !a.namespaceUri().isEmpty()) return a.value().toString();
    return {};
}

// Turns a relationship target into an archive name, which has no leading slash. With base "xl",
// "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml", "/xl/a.xml" gives "xl/a.xml" and
// "../a.xml" gives "a.xml".
std::string PartPath(const std::string& base, std::string target) {
    if (!target.empty() && target.front() == '/') return target.substr(1);
    std::filesystem::path p = std::filesystem::path(base) / target;
    return p.lexically_normal().generic_string();
}

// The usual names serve as defaults, used where the relationships are absent or do not name the
// part.
struct WorkbookParts {
    std::string firstSheet = "xl/worksheets/sheet1.xml";
    std::string sharedStrings = "xl/sharedStrings.xml";
};

// Takes the relationship id of the first sheet listed in the workbook, then looks that id up in
// the relationships. Sheet order is the order of the list, which need not match the numbers in the
// part names.
WorkbookParts FindParts(const Archive& zip, const std::string& fileName) {
    WorkbookParts parts;
    QString firstId;
    {
        QXmlStreamReader xml(zip.Read("xl/workbook.xml"));
        // Reading stops at the first sheet with an id; the rest of the part is not parsed.
        while (!xml.atEnd() && firstId.isEmpty()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"sheet") firstId = NamespacedAttribute(xml.attributes(), u"id");
        }
        if (xml.hasError()) BadXml(fileName, "workbook", xml);
    }
    const std::string rels = "xl/_rels/workbook.xml.rels";
    if (!zip.Has(rels)) return parts;
    QXmlStreamReader xml(zip.Read(rels));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != u"Relationship") continue;
        const auto attrs = xml.attributes();
        const std::string target = attrs.value(QLatin1StringView("Target")).toString().toStdString();
        if (!firstId.isEmpty() && attrs.value(QLatin1StringView("Id")) == firstId)
            parts.firstSheet = PartPath("xl", target);
        else if (attrs.value(QLatin1StringView("Type")).endsWith(u"/sharedStrings"))
            parts.sharedStrings = PartPath("xl", target);
    }
    if (xml.hasError()) BadXml(fileName, "workbook.xml.rels", xml);
    return parts;
}

enum class TRef { Cell, None, Beyond };

// "AB12" -> column 27 (from 0), row 12 (from 1). None when it is no cell reference, Beyond
// when it names a column past XFD or a row past 1,048,576.
TRef ParseCellRef(QStringView ref, size_t& col, size_t& row) {
    qsizetype i = 0;
    size_t c = 0;
    bool beyond = false;
    for (; i < ref.size(); ++i) {
        const char16_t ch = ref[i].toUpper().unicode();
        if (ch < u'A' || ch > u'Z') break;
        // Letters are digits of base 26 running from 1 to 26: "AB" is 1 * 26 + 2 = 28, which is
        // column 27 from 0.
        c = c * 26 + (ch - u'A' + 1);
        if (c > kMaxCols) {
            beyond = true;
            // Holding the value at the limit keeps a long run of letters from overflowing, while
            // beyond remembers that it was passed. The row number below is held the same way.
            c = kMaxCols;
        }
    }
    // Letters alone or digits alone are no reference.
    if (i == 0 || i == ref.size()) return TRef::None;
    size_t r = 0;
    for (qsizetype k = i; k < ref.size(); ++k) {
        const char16_t ch = ref[k].unicode();
        if (ch < u'0' || ch > u'9') return TRef::None;
        r = r * 10 + (ch - u'0');
        if (r > kMaxRows) {
            beyond = true;
            r = kMaxRows;
        }
    }
    // Tested before beyond, so a row of 0 is no reference even after a column that is too far.
    if (r < 1) return TRef::None;
    if (beyond) return TRef::Beyond;
    col = c - 1;
    row = r;
    return TRef::Cell;
}

[[noreturn]] void Beyond(const std::string& fileName, QStringView ref) {
    throw Error("电子表格中的单元格 " + ref.toString().toStdString() + " 超出表格范围（最大 XFD1048576）：" + fileName);
}

std::string CellText(const QString& type, const QString& value, const std::string& inlineText,
                     const std::vector<std::string>& shared) {
    // The value is an index into the shared strings; one that is no number or past the end gives
    // an empty text, which ReadSheet drops.
    if (type == u"s") {
        bool ok = false;
        const qulonglong i = value.trimmed().toULongLong(&ok);
        return ok && i < shared.size() ? shared[i] : std::string();
    }
    if (type == u"inlineStr") return inlineText;
    if (type == u"b") return value.trimmed() == u"1" ? "TRUE" : "FALSE";
    if (type == u"str" || type == u"e" || type == u"d") return Unescape(value);
    // Any other type is read as a number. The cell's format is not consulted, so a date stored as
    // a number comes out as its serial number.
    return PlainNumber(value.trimmed().toStdString());
}

// Walks rows and cells in file order. rowNo is the current row from 1 and colNo the next free
// column from 0; they place the cells that carry no reference.
Sheet ReadSheet(const QByteArray& data, const std::vector<std::string>& shared, const std::string& fileName) {
    Sheet sheet;
    QXmlStreamReader xml(data);
    size_t rowNo = 0;
    size_t colNo = 0;
    size_t textSize = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == u"row") {
            const auto rowAttrs = xml.attributes();
            const QStringView attr = rowAttrs.value(QLatin1StringView("r"));
            bool ok = false;
            const qulonglong r = attr.toULongLong(&ok);
            if (ok && r > kMaxRows) Beyond(fileName, QString(QStringLiteral("A") + attr.toString()));
            // A row number counts only when it moves forward; a missing, zero or repeated one
            // means the row after the last.
            rowNo = ok && r > rowNo ? static_cast<size_t>(r) : rowNo + 1;
            if (rowNo > kMaxRows) Beyond(fileName, QString(QStringLiteral("A%1").arg(rowNo)));
            colNo = 0;
            continue;
        }
        if (xml.name() != u"c") continue;
        const auto attrs = xml.attributes();
        const QString type = attrs.value(QLatin1StringView("t")).toString();
        size_t col = colNo, row = rowNo;
        const QStringView ref = attrs.value(QLatin1StringView("r"));
        switch (ParseCellRef(ref, col, row)) {
            case TRef::Cell: break;
            // A cell met before any row goes to row 1; with 0 the row - 1 below would wrap around.
            case TRef::None: row = std::max<size_t>(rowNo, 1); break;
            case TRef::Beyond: Beyond(fileName, ref);
        }
        // Reached by a cell without a reference that follows one in the last column, XFD.
        if (col >= kMaxCols) Beyond(fileName, QString(QStringLiteral("R%1C%2").arg(row).arg(col + 1)));
        QString value;
        std::string inlineText;
        // Each branch has to consume its child to the end tag, or the loop would lose its place in
        // the cell. A formula is skipped, and the result stored beside it in <v> is taken.
        while (xml.readNextStartElement()) {
            if (xml.name() == u"v")
                value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            else if (xml.name() == u"is")
                inlineText = ReadStringItem(xml);
            else
                xml.skipCurrentElement();
        }
        // The position moves on before empty cells are dropped, so they still take up a column:
        // after C5, a cell without a reference is D5.
        rowNo = row;
        colNo = col + 1;
        std::string text = CellText(type, value, inlineText, shared);
        if (text.empty()) continue;
        // Counted per cell, not per distinct string, so one long shared string used by many cells
        // counts each time.
        textSize += text.size();
        if (textSize > kMaxTextSize) throw Error("电子表格中的文字过多：" + fileName);
        // A cell given twice keeps its last non-empty text.
        sheet.Set(row - 1, col, std::move(text));
        if (sheet.CellCount() > kMaxCells) throw Error("电子表格中的单元格过多：" + fileName);
    }
    // The reader stops quietly at broken XML; without this test half a sheet would pass for a
    // whole one.
    if (xml.hasError()) BadXml(fileName, "sheet", xml);
    return sheet;
}

// Characters drawn two columns wide, mainly Chinese, Japanese and Korean ones and full-width
// forms. It takes whole code points, since the last range lies past U+FFFF.
bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace

bool IsXlsxName(const std::string& fileName) { return Extension(fileName) == ".xlsx"; }

// Gaps share one static empty text, so a reference can be returned for them too. The lookup adds
// no row.
const std::string& Sheet::Text(size_t row, size_t col) const {
    static const std::string empty;
    const auto r = rows_.find(row);
    if (r == rows_.end()) return empty;
    const auto c = r->second.find(col);
    return c == r->second.end() ? empty : c->second;
}

Row Sheet::Cells(size_t row) const {
    Row cells;
    const auto r = rows_.find(row);
    if (r == rows_.end() || r->second.empty()) return cells;
    // The row's map is ordered, so its last key is the rightmost filled column: texts in columns 0
    // and 3 give four entries, with 1 and 2 empty.
    cells.resize(r->second.rbegin()->first + 1);
    for (const auto& [col, text] : r->second) cells[col] = text;
    return cells;
}

Table Sheet::ToTable() const {
    // The rows are indexed unchecked below, so RowCount has to reach past the last filled row.
    // Rows in between stay empty.
    Table table(RowCount());
    for (const auto& [row, cells] : rows_) table[row] = Cells(row);
    return table;
}

// Keeps three things true for the readers: no empty text is stored, no row is left without cells,
// and cells_ is the number of texts held. Setting an empty text therefore removes the cell.
void Sheet::Set(size_t row, size_t col, std::string text) {
    if (text.empty()) {
        const auto r = rows_.find(row);
        if (r != rows_.end() && r->second.erase(col)) {
            --cells_;
            if (r->second.empty()) rows_.erase(r);
        }
        return;
    }
    auto& cells = rows_[row];
    const auto [it, added] = cells.insert_or_assign(col, std::move(text));
    // Overwriting a cell leaves the count as it is.
    if (added) ++cells_;
}

int TextWidth(const std::string& text) {
    int width = 0;
    for (char32_t c : QString::fromStdString(text).toUcs4()) width += IsWide(c) ? 2 : 1;
    return width;
}

// Spells a number without an exponent or needless zeros, working on its digits so that nothing is
// rounded. "1.5E3" has digits "15" with the point after 1; the exponent moves it to 4, which gives
// "1500". Text that is no such number comes back unchanged.
std::string PlainNumber(const std::string& text) {
    // sign, digits, optional fraction, optional exponent: nothing else is a number here
    size_t i = 0;
    std::string sign;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        if (text[i] == '-') sign = "-";
        ++i;
    }
    std::string digits;
    long point = -1;  // digits before the decimal point
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits += c;
        } else if (c == '.' && point < 0) {
            point = static_cast<long>(digits.size());
        } else {
            break;
        }
    }
    if (digits.empty()) return text;
    if (point < 0) point = static_cast<long>(digits.size());
    if (i < text.size()) {
        if (text[i] != 'E' && text[i] != 'e') return text;
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
        if (i == text.size()) return text;
        long exp = 0;
        for (; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9') return text;
            exp = exp * 10 + (text[i] - '0');
            // The format holds doubles; a longer exponent is no number a sheet writes.
            if (exp > 400) return text;
        }
        // The point may now lie outside the digits: "2.5E-3" has digits "25" and point 1 - 3 = -2,
        // so two zeros go in front and the result is "0.0025".
        point += negative ? -exp : exp;
    }
    // Place the point: pad with zeros on either side as needed.
    if (point < 0) {
        digits.insert(0, static_cast<size_t>(-point), '0');
        point = 0;
    }
    if (point > static_cast<long>(digits.size())) digits.append(static_cast<size_t>(point) - digits.size(), '0');
    std::string whole = digits.substr(0, static_cast<size_t>(point));
    std::string frac = digits.substr(static_cast<size_t>(point));
    // For zeros alone the search gives npos, which min turns into the full length; the empty
    // result then becomes "0".
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    if (whole.empty()) whole = "0";
    // With no digit but 0 the search gives npos, and npos + 1 wraps to 0, so the whole fraction
    // goes: "1.00" becomes "1".
    frac.erase(frac.find_last_not_of('0') + 1);
    // "-0.0" reads as "0".
    if (whole == "0" && frac.empty()) sign.clear();
    return sign + whole + (frac.empty() ? "" : "." + frac);
}

void WriteXlsx(const std::string& fileName, const Table& rows, const std::string& sheetName) {
    WriteXlsx(fileName, rows, sheetName, Style{});
}

void WriteXlsx(const std::string& fileName, const Table& rows, const std::string& sheetName, const Style& style) {
    if (!style.AnyName && !IsXlsxName(fileName)) throw Error("只能保存为 .xlsx 格式的电子表格文件：" + fileName);
    // Checked before anything is created, and it keeps the row index within what lxw_row_t holds.
    if (rows.size() > kMaxRows) throw Error("行数超过电子表格的上限：" + fileName);

    // The workbook is built beside the target and moved over it only when complete, so a
    // failed write never destroys an existing file.
    const std::string temp = fileName + ".~" + std::to_string(::getpid()) + ".xlsx";
    lxw_workbook* wb = workbook_new(temp.c_str());
    if (!wb) throw Error("无法创建电子表格文件：" + fileName);
    try {
        Fill(wb, rows, sheetName, fileName, style);
    } catch (...) {
        // Closing frees the workbook but may also write the temporary file, so the removal has to
        // come after it.
        workbook_close(wb);
        std::remove(temp.c_str());
        throw;
    }
    // libxlsxwriter writes the file at this point, so a full disk or a folder without write
    // permission shows up here rather than in Fill.
    const lxw_error e = workbook_close(wb);
    if (e != LXW_NO_ERROR) {
        std::remove(temp.c_str());
        throw Error("无法保存电子表格文件（" + WriterError(e) + "）：" + fileName);
    }
    std::error_code ec;
    // The temporary file lies in the target's folder, hence normally on the same file system,
    // where a rename replaces an existing file in one step.
    std::filesystem::rename(temp, fileName, ec);
    if (ec) {
        std::remove(temp.c_str());
        throw Error("无法保存电子表格文件（" + ec.message() + "）：" + fileName);
    }
}

Sheet ReadXlsx(const std::string& fileName) {
    Archive zip(fileName);
    // ok() comes first because Has needs an open archive. A zip of another kind opens but has no
    // workbook part and is refused here.
    if (!zip.ok() || !zip.Has("xl/workbook.xml")) NotAWorkbook(fileName, zip);
    const WorkbookParts parts = FindParts(zip, fileName);
    std::vector<std::string> shared;
    // A workbook without shared strings is valid, for instance one holding numbers alone. The
    // strings have to be loaded before the sheet, whose cells look them up at once.
    if (zip.Has(parts.sharedStrings)) shared = ReadSharedStrings(zip.Read(parts.sharedStrings), fileName);
    if (!zip.Has(parts.firstSheet)) throw Error("电子表格文件中没有工作表：" + fileName);
    return ReadSheet(zip.Read(parts.firstSheet), shared, fileName);
}

}  // namespace Spreadsheet
