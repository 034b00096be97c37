#include "platform/TableFile.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <cstdio>

#include <optional>

#include "PubDef/Common/Encoding.h"
#include "platform/BoundedRead.h"
#include "platform/Spreadsheet.h"

namespace TableFile {

namespace {

// GBK and its subsets; everything else is taken as UTF-8.
bool IsGbkName(const QString& encoding) {
    const QString e = encoding.toLower();
    return e == QLatin1String("gb2312") || e == QLatin1String("gbk") || e == QLatin1String("gb18030") ||
           e == QLatin1String("cp936");
}

QString DeclaredEncoding(const std::string& text) {
    static const QRegularExpression re(QStringLiteral(R"(^\s*<\?xml[^>]*encoding\s*=\s*["']([^"']+)["'])"));
    const auto m = re.match(QString::fromLatin1(text.substr(0, 200)));
    return m.hasMatch() ? m.captured(1) : QString();
}

// The "<?xml ... ?>" the text begins with, or "".
std::string Declaration(const std::string& text) {
    const size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos || text.compare(start, 5, "<?xml") != 0) return {};
    const size_t end = text.find("?>", start);
    return end == std::string::npos ? std::string() : text.substr(start, end + 2 - start);
}

// GBK text as UTF-8, or nothing when a byte sequence is no GBK character.
std::optional<std::string> StrictGbkToUtf8(std::string_view gbk) {
    TTextConverter cv("GBK", "UTF-8");
    std::string out;
    out.reserve(gbk.size() * 3 / 2 + 4);
    if (!cv.Convert(gbk, out, [](std::string_view, bool, std::string&) -> size_t { return 0; })) return std::nullopt;
    return out;
}

// UTF-8 text as GBK; a character GBK has no code for is written as a character reference,
// which reads back as the character. Such a character can come only from a reference in a text
// or attribute value, or from a cell written, where a reference stands.
std::string Utf8ToGbkXml(std::string_view utf8) {
    TTextConverter cv("UTF-8", "GBK");
    if (!cv.IsOpen()) return Utf8ToGbk(utf8);
    std::string out;
    out.reserve(utf8.size() + 8);
    cv.Convert(utf8, out, [](std::string_view rest, bool, std::string& o) -> size_t {
        // The character at the start of rest: its code point from its UTF-8 bytes.
        const auto lead = static_cast<unsigned char>(rest[0]);
        const size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (n == 1 || n > rest.size()) {
            o.push_back('?');  // no UTF-8: not text any XML holds
            return 1;
        }
        uint32_t code = lead & (0x7F >> n);
        for (size_t i = 1; i < n; ++i) code = (code << 6) | (static_cast<unsigned char>(rest[i]) & 0x3F);
        char ref[16];
        std::snprintf(ref, sizeof ref, "&#x%X;", static_cast<unsigned>(code));
        o += ref;
        return n;
    });
    return out;
}

// Where the first character that XML text cannot hold stands (a control character other than
// tab, line feed and carriage return; U+FFFE, U+FFFF), or npos. No XML holds one, not even as a
// reference: the parsers take some of them (after a processing instruction's target, in a
// document type) and the document model then writes them so that its own parser refuses the file.
size_t NonXmlChar(std::string_view utf8) {
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return i;
        if (c == 0xEF && (utf8.substr(i + 1, 2) == "\xBF\xBE" || utf8.substr(i + 1, 2) == "\xBF\xBF")) return i;
    }
    return std::string_view::npos;
}

// Refuses text nested deeper than any table; the parsers that follow (a DOM takes time and
// stack per level) never see such a document. Errors of form are left to them.
void CheckDepth(const std::string& utf8, const std::string& fileName) {
    // Decoded already: the declaration's encoding does not apply again.
    QXmlStreamReader xml(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    int depth = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
            case QXmlStreamReader::StartElement:
                if (++depth > kMaxXmlDepth)
                    throw Error(Error::TooDeep, "XML 文件嵌套超过 " + std::to_string(kMaxXmlDepth) + " 层：" + fileName);
                break;
            case QXmlStreamReader::EndElement: --depth; break;
            default: break;
        }
    }
}

// Whether the text is a document both parsers take, names as written (a prefix nobody declared
// is a name like any other).
bool WellFormed(const QString& text) {
    if (!QDomDocument().setContent(text)) return false;
    QXmlStreamReader xml(text);
    xml.setNamespaceProcessing(false);
    while (!xml.atEnd()) xml.readNext();
    return !xml.hasError();
}

// Refuses a document that the document model, which every save of an XML file goes through,
// would write back so that it does not read again: the parsers take a processing instruction
// whose target is no name when "?>" follows at once (<?x~?>), and the model writes it back as
// <?x~ ?>, which they refuse. Errors of form are left to the readers.
void CheckWrittenBack(const std::string& utf8, const std::string& fileName) {
    QDomDocument doc;
    if (!doc.setContent(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())))) return;
    // The declaration is written back as it stands (and the model knows no GBK to write in).
    if (doc.firstChild().isProcessingInstruction() && doc.firstChild().nodeName() == QStringLiteral("xml"))
        doc.removeChild(doc.firstChild());
    if (!WellFormed(doc.toString()))
        throw Error(Error::Unreadable, "文件格式不对（保存后将无法再读取）：" + fileName);
}

// A cell's text as written: QString::fromUtf8 would drop a byte-order mark it begins with.
QString CellText(const std::string& utf8) {
    QStringDecoder decode(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decode(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

// The Rows element, made when a document has none (a table without rows).
QDomElement RowsOf(QDomDocument& doc) {
    QDomElement rows = doc.documentElement().firstChildElement(QStringLiteral("Rows"));
    if (rows.isNull()) rows = doc.documentElement().appendChild(doc.createElement(QStringLiteral("Rows"))).toElement();
    return rows;
}

}  // namespace

void SaveXlsx(const std::string& fileName, const TCells& heads, const TTable& rows, bool anyName) {
    Spreadsheet::Table sheet;
    sheet.push_back(heads);
    sheet.insert(sheet.end(), rows.begin(), rows.end());
    try {
        Spreadsheet::Style style;
        style.AnyName = anyName;
        Spreadsheet::WriteXlsx(fileName, sheet, "Sheet1", style);
    } catch (const Spreadsheet::Error& e) {
        throw Error(Error::Unwritable, e.what());
    }
}

TTable LoadXlsx(const std::string& fileName) {
    Spreadsheet::Sheet sheet;
    try {
        sheet = Spreadsheet::ReadXlsx(fileName);
    } catch (const Spreadsheet::Error& e) {
        throw Error(Error::Unreadable, e.what());
    }
    TTable rows;
    for (size_t r = 1; !sheet.Text(r, 0).empty(); ++r) {
        TCells row;
        for (size_t c = 0; !sheet.Text(r, c).empty(); ++c) row.push_back(sheet.Text(r, c));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string ReadXmlText(const std::string& fileName) {
    QFile f(QString::fromStdString(fileName));
    if (!f.open(QIODevice::ReadOnly)) throw Error(Error::Unreadable, "无法打开文件：" + fileName);
    if (f.size() > kMaxXmlSize) throw Error(Error::TooLarge, "XML 文件过大：" + fileName);
    const QByteArray bytes = ReadUpTo(f, kMaxXmlSize);
    if (bytes.size() > kMaxXmlSize) throw Error(Error::TooLarge, "XML 文件过大：" + fileName);
    std::string raw(bytes.constData(), static_cast<size_t>(bytes.size()));
    // The declaration is ASCII in either encoding; a UTF-8 byte-order mark may stand before it.
    if (raw.compare(0, 3, "\xEF\xBB\xBF") == 0) raw.erase(0, 3);
    const QString declared = DeclaredEncoding(raw);
    std::string text;
    if (IsGbkName(declared)) {
        auto utf8 = StrictGbkToUtf8(raw);
        if (!utf8)
            throw Error(Error::WrongEncoding,
                        "文件内容不是其声明的 " + declared.toStdString() + " 编码，未读取，也不会改写：" + fileName);
        text = std::move(*utf8);
    } else {
        // UTF-8, declared or not; any other encoding is read only when its bytes are UTF-8 too.
        if (!IsValidUtf8(raw))
            throw Error(Error::WrongEncoding,
                        "文件内容不是其声明的 " + (declared.isEmpty() ? std::string("UTF-8") : declared.toStdString()) +
                            " 编码，未读取，也不会改写：" + fileName);
        text = std::move(raw);
    }
    if (NonXmlChar(text) != std::string_view::npos)
        throw Error(Error::Unreadable, "文件格式不对（含有 XML 文件不允许的控制字符）：" + fileName);
    CheckDepth(text, fileName);
    CheckWrittenBack(text, fileName);
    return text;
}

void WriteXmlText(const std::string& fileName, const std::string& utf8Text) {
    // Written, the file would be refused when read: the one there stays.
    if (NonXmlChar(utf8Text) != std::string_view::npos)
        throw Error(Error::Unwritable, "内容含有 XML 文件不能保存的控制字符，文件未写入：" + fileName);
    const std::string bytes = IsGbkName(DeclaredEncoding(utf8Text)) ? Utf8ToGbkXml(utf8Text) : utf8Text;
    QSaveFile f(QString::fromStdString(fileName));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes.data(), static_cast<qint64>(bytes.size())) < 0 || !f.commit())
        throw Error(Error::Unwritable, "无法写入文件：" + fileName);
}

void SaveXml(const std::string& fileName, const std::string& newFileText, const TTable& rows, const char* rowTag,
             const char* cellTag) {
    // A file that does not exist is the template, written only with the rows.
    const std::string original =
        QFileInfo::exists(QString::fromStdString(fileName)) ? ReadXmlText(fileName) : newFileText;
    QDomDocument doc;
    if (!doc.setContent(QString::fromStdString(original))) throw Error(Error::Unreadable, "文件格式不对：" + fileName);
    QDomElement list = RowsOf(doc);
    while (!list.firstChild().isNull()) list.removeChild(list.firstChild());
    for (const TCells& cells : rows) {
        QDomElement row = doc.createElement(QString::fromUtf8(rowTag));
        for (const std::string& c : cells) {
            QDomElement cell = doc.createElement(QString::fromUtf8(cellTag));
            cell.appendChild(doc.createTextNode(CellText(c)));
            row.appendChild(cell);
        }
        list.appendChild(row);
    }
    // The file keeps its own declaration as written.
    std::string text = doc.toString().toStdString();
    const std::string declaration = Declaration(original);
    if (!declaration.empty()) {
        const std::string own = Declaration(text);
        text = declaration + (own.empty() ? "\n" + text : text.substr(text.find(own) + own.size()));
    }
    WriteXmlText(fileName, text);
}

TTable LoadXml(const std::string& fileName) {
    const std::string text = ReadXmlText(fileName);
    // The save works on the document model: a file it cannot take (the stream reader lets a
    // few faults of form pass) is not read either, so what reads can be saved.
    if (!QDomDocument().setContent(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))))
        throw Error(Error::Unreadable, "文件格式不对：" + fileName);
    QXmlStreamReader xml(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    // Names as written, as the document the save works on takes them: a prefix nobody declared
    // ("<a:col/>") must not make a table unreadable whose rows the save would then replace.
    xml.setNamespaceProcessing(false);
    const auto bad = [&] {
        return Error(Error::Unreadable, "文件格式不对（" + xml.errorString().toStdString() + "）：" + fileName);
    };
    if (!xml.readNextStartElement()) throw bad();
    // The root's children: Heads somewhere, the rows of the first Rows.
    bool heads = false, rowsSeen = false;
    TTable rows;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"Heads") {
            heads = true;
            xml.skipCurrentElement();
        } else if (xml.name() == u"Rows" && !rowsSeen) {
            rowsSeen = true;
            while (xml.readNextStartElement()) {
                TCells cells;
                while (xml.readNextStartElement())
                    cells.push_back(xml.readElementText(QXmlStreamReader::IncludeChildElements).toStdString());
                rows.push_back(std::move(cells));
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    // The rest of the document must be well formed too.
    while (!xml.atEnd()) xml.readNext();
    if (xml.hasError()) throw bad();
    if (!heads) throw Error(Error::NoHeads, "文件格式不对，没有列名字段：" + fileName);
    return rows;
}

TTable ToCells(const TFieldRows& rows, const std::vector<std::string>& fields) {
    TTable table;
    for (const auto& row : rows) {
        TCells cells;
        for (const std::string& f : fields) {
            const auto it = row.find(f);
            cells.push_back(it == row.end() ? std::string() : it->second);
        }
        table.push_back(std::move(cells));
    }
    return table;
}

TFieldRows FromCells(const TTable& table, const std::vector<std::string>& fields) {
    TFieldRows rows;
    for (const TCells& cells : table) {
        TFieldRows::value_type row;
        // A short row leaves its last fields out.
        for (size_t c = 0; c < fields.size() && c < cells.size(); ++c) row[fields[c]] = cells[c];
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace TableFile
