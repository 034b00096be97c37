#include "platform/TableFile.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include "PubDef/Common/Encoding.h"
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

QDomDocument LoadDocument(const std::string& fileName) {
    QDomDocument doc;
    const QString text = QString::fromStdString(ReadXmlText(fileName));
    if (!doc.setContent(text)) throw Error(Error::Unreadable, "文件格式不对：" + fileName);
    return doc;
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
    Spreadsheet::Table sheet;
    try {
        sheet = Spreadsheet::ReadXlsx(fileName);
    } catch (const Spreadsheet::Error& e) {
        throw Error(Error::Unreadable, e.what());
    }
    TTable rows;
    for (size_t r = 1; r < sheet.size(); ++r) {
        const Spreadsheet::Row& cells = sheet[r];
        if (cells.empty() || cells[0].empty()) break;
        TCells row;
        for (const std::string& c : cells) {
            if (c.empty()) break;
            row.push_back(c);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string ReadXmlText(const std::string& fileName) {
    QFile f(QString::fromStdString(fileName));
    if (!f.open(QIODevice::ReadOnly)) throw Error(Error::Unreadable, "无法打开文件：" + fileName);
    const QByteArray bytes = f.readAll();
    const std::string raw(bytes.constData(), static_cast<size_t>(bytes.size()));
    return IsGbkName(DeclaredEncoding(raw)) ? GbkToUtf8(raw) : raw;
}

void WriteXmlText(const std::string& fileName, const std::string& utf8Text) {
    const std::string bytes = IsGbkName(DeclaredEncoding(utf8Text)) ? Utf8ToGbk(utf8Text) : utf8Text;
    QSaveFile f(QString::fromStdString(fileName));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes.data(), static_cast<qint64>(bytes.size())) < 0 || !f.commit())
        throw Error(Error::Unwritable, "无法写入文件：" + fileName);
}

void SaveXml(const std::string& fileName, const std::string& newFileText, const TTable& rows, const char* rowTag,
             const char* cellTag) {
    if (!QFileInfo::exists(QString::fromStdString(fileName))) WriteXmlText(fileName, newFileText);
    QDomDocument doc = LoadDocument(fileName);
    QDomElement list = RowsOf(doc);
    while (!list.firstChild().isNull()) list.removeChild(list.firstChild());
    for (const TCells& cells : rows) {
        QDomElement row = doc.createElement(QString::fromUtf8(rowTag));
        for (const std::string& c : cells) {
            QDomElement cell = doc.createElement(QString::fromUtf8(cellTag));
            cell.appendChild(doc.createTextNode(QString::fromStdString(c)));
            row.appendChild(cell);
        }
        list.appendChild(row);
    }
    // The file keeps its own declaration as written.
    std::string text = doc.toString().toStdString();
    const std::string declaration = Declaration(ReadXmlText(fileName));
    if (!declaration.empty()) {
        const std::string own = Declaration(text);
        text = declaration + (own.empty() ? "\n" + text : text.substr(text.find(own) + own.size()));
    }
    WriteXmlText(fileName, text);
}

TTable LoadXml(const std::string& fileName) {
    QDomDocument doc = LoadDocument(fileName);
    if (doc.documentElement().firstChildElement(QStringLiteral("Heads")).isNull())
        throw Error(Error::NoHeads, "文件格式不对，没有列名字段：" + fileName);
    TTable rows;
    for (QDomElement row = RowsOf(doc).firstChildElement(); !row.isNull(); row = row.nextSiblingElement()) {
        TCells cells;
        for (QDomElement cell = row.firstChildElement(); !cell.isNull(); cell = cell.nextSiblingElement())
            cells.push_back(cell.text().toStdString());
        rows.push_back(std::move(cells));
    }
    return rows;
}

TTable ToCells(const TControlValues::TRows& rows, const std::vector<std::string>& fields) {
    TTable table;
    for (const TControlValues::TRow& row : rows) {
        TCells cells;
        for (const std::string& f : fields) {
            const auto it = row.find(f);
            cells.push_back(it == row.end() ? std::string() : it->second);
        }
        table.push_back(std::move(cells));
    }
    return table;
}

TControlValues::TRows FromCells(const TTable& table, const std::vector<std::string>& fields) {
    TControlValues::TRows rows;
    for (const TCells& cells : table) {
        TControlValues::TRow row;
        // A short row leaves its last fields out.
        for (size_t c = 0; c < fields.size() && c < cells.size(); ++c) row[fields[c]] = cells[c];
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace TableFile
