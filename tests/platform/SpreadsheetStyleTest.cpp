// Export sheets with their layout: font size, thin borders on the whole range (empty cells
// too), column number formats, the sheet name, and .xlsx content under an ".xls" name.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>

#include <zip.h>

#include "platform/Spreadsheet.h"

namespace {

// Returns one entry of the zip archive, unpacked, as raw bytes. An archive that does not open or
// an entry that is not there gives an empty string, in which a later find yields npos, so the
// expectation on it fails.
std::string Part(const std::string& file, const char* name) {
    int err = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_RDONLY, &err);
    if (!z) return {};
    zip_stat_t st;
    std::string out;
    if (zip_stat(z, name, 0, &st) == 0) {
        zip_file_t* f = zip_fopen(z, name, 0);
        // st.size is the unpacked size, so a single read fills the string with the whole entry.
        out.resize(st.size);
        zip_fread(f, out.data(), st.size);
        zip_fclose(f);
    }
    // Closes the archive without writing anything back, as it was only read.
    zip_discard(z);
    return out;
}

TEST(SpreadsheetStyle, ExportLayoutUnderAnyName) {
    QTemporaryDir dir;
    const std::string file = dir.filePath("out.xls").toStdString();
    Spreadsheet::Style style;
    style.FontSize = 10;
    style.Borders = true;
    style.ColumnFormats = {{1, "yyyy-m-d h:mm;@"}};
    style.AnyName = true;
    Spreadsheet::WriteXlsx(file, {{"点", "时间", "值"}, {"1", "", "2.5"}}, "抄回数据", style);

    // The empty cell of the second row has to come back as an empty string, keeping "2.5" in the
    // third column.
    EXPECT_EQ(Spreadsheet::ReadXlsx(file).ToTable(), (Spreadsheet::Table{{"点", "时间", "值"}, {"1", "", "2.5"}}));
    EXPECT_NE(Part(file, "xl/workbook.xml").find("name=\"抄回数据\""), std::string::npos);
    const std::string styles = Part(file, "xl/styles.xml");
    EXPECT_NE(styles.find("<sz val=\"10\"/>"), std::string::npos);
    EXPECT_NE(styles.find("formatCode=\"yyyy-m-d h:mm;@\""), std::string::npos);
    EXPECT_NE(styles.find("<left style=\"thin\">"), std::string::npos);
    // B2 is that empty cell: it must still be written with a style index, since a cell left out of
    // the sheet would carry no border.
    EXPECT_NE(Part(file, "xl/worksheets/sheet1.xml").find("<c r=\"B2\" s="), std::string::npos);  // bordered blank

    // The same .xls path is refused once AnyName is off.
    style.AnyName = false;
    EXPECT_THROW(Spreadsheet::WriteXlsx(file, {{"x"}}, "s", style), Spreadsheet::Error);
}

}  // namespace
