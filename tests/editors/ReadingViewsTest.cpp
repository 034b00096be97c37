// The meter reading result views, offscreen: their frames taken by a recording host, their
// answers loaded as the dispatch loads them, their exports written into a temporary folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <memory>
#include <string>
#include <vector>

#include "PubDef/Common/Encoding.h"
#include "editors/ACF248S.h"
#include "editors/dataBlock.h"
#include "fakes/TerminalSim.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/FormBuilder.h"
#include "platform/Spreadsheet.h"
#include "editors/RecordingHostFixture.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

struct TMeter {
    uint16_t pn;
    Bytes total;               // 5 bytes A.14
    std::vector<Bytes> rates;  // 5 bytes each
    uint8_t m = 0xFF;          // rate count; 0xFF: rates.size()
};


Bytes Meters(const Bytes& head, uint8_t count, const std::vector<TMeter>& meters) {
    Bytes b = head;
    b.push_back(count);
    for (const TMeter& m : meters) {
        uint8_t dadt[4];
        TerminalSim::EncodeDADT(m.pn, 1, dadt);
        b.insert(b.end(), dadt, dadt + 2);
        b.push_back(m.m == 0xFF ? static_cast<uint8_t>(m.rates.size()) : m.m);
        b.insert(b.end(), m.total.begin(), m.total.end());
        for (const Bytes& r : m.rates) b.insert(b.end(), r.begin(), r.end());
    }
    return b;
}

const Bytes kDate1 = {0x45, 0x12, 0x15, 0x03, 0x24};  // 2024-03-15 12:45
const Bytes kDate2 = {0x30, 0x08, 0x16, 0x03, 0x24};

std::unique_ptr<TAFNC_F248_Class> Class1(const Bytes& b) {
    auto u = TAFNC_Basic_Class::Create<TAFNC_F248_Class>();
    u->LoadFromBuffer(b.data(), b.size());
    return u;
}
std::unique_ptr<TAFND_F248_Class> Class2(const Bytes& b) {
    auto u = TAFND_Basic_Class::Create<TAFND_F248_Class>();
    u->LoadFromBuffer(b.data(), b.size());
    return u;
}

std::vector<TF248Row> Rows(const TF248ViewForm& f) { return f.TableRows(); }

class ReadingViews : public RecordingHost {};

TEST_F(ReadingViews, AnswerRowsWithTagMissingValuesAndMissingDate) {
    Bytes missingTotal = A14(1, 0);
    missingTotal[2] = 0xEE;
    // Class 2: tag 2024-03-14, date with an FFH byte, two meters, the second without total.
    Bytes head = {0x14, 0x03, 0x24};
    Bytes date = kDate1;
    date[0] = 0xFF;
    head.insert(head.end(), date.begin(), date.end());
    TADF248SForm form(nullptr);
    form.fill(*Class2(Meters(head, 2,
                             {{1, A14(1234, 5678), {A14(1000, 1), A14(234, 5677)}},
                              {12, missingTotal, {A14(7, 0)}}})));
    EXPECT_THAT(Rows(form), ElementsAreArray(std::vector<TF248Row>{
                                {"日冻结类数据时标", "2024年03月14日"},
                                {"上传电表个数", " 2"},
                                {"第 1个电表测量点号", " 1"},
                                {"第 1个电表费率数", " 2"},
                                {"第1个电表正向有功总电能示值", "1234.5678"},
                                {"第 1个电表费率 1正向有功总电能示值", "1000.0001"},
                                {"第 1个电表费率 2正向有功总电能示值", "234.5677"},
                                {"第 2个电表测量点号", "12"},
                                {"第 2个电表费率数", " 1"},
                                {"第2个电表正向有功总电能示值", "无该项数据"},
                                {"第 2个电表费率 1正向有功总电能示值", "7.0000"},
                                {"抄表日期", "无该项数据"},
                            }));
    EXPECT_TRUE(prompt.calls.empty());

    // Class 1: meter count EEH; then a meter of five rates within the announced count.
    TACF248SForm view(nullptr);
    view.fill(*Class1(Meters(kDate1, 0xEE, {})));
    EXPECT_THAT(Rows(view), ElementsAre(TF248Row{"抄表日期", "2024年03月15 12:45"}, TF248Row{"上传电表个数", "无数据"}));
    view.fill(*Class1(Meters(kDate1, 2, {{3, A14(1, 0), {A14(1, 0), A14(1, 0), A14(1, 0), A14(1, 0), A14(1, 0)}}})));
    ASSERT_EQ(prompt.calls.size(), 1u);
    EXPECT_EQ(prompt.calls[0].text, "回复报文中测量点个数不符！");
    EXPECT_EQ(prompt.calls[0].title, "注意");
    EXPECT_EQ(Rows(view).size(), 4u);  // the first block stays; the second has no meter rows
}

TEST_F(ReadingViews, QueriesAskForAllPointsWithTheirChecks) {
    TACF248SForm c1(nullptr);
    c1.Fn = 801;
    Press(c1, "btnQuery");
    TADF248SForm c2(nullptr);
    EXPECT_EQ(c2.DateTimePicker1->Date(), QDate::currentDate().addDays(-1));
    c2.DateTimePicker1->setDate(QDate(2024, 3, 14));
    Press(c2, "btnQuery");
    EXPECT_THAT(sent, ElementsAre(TSent{"frame", 0x0C, 801, 0xFFFF, {}}, TSent{"frame", 0x0D, 248, 0xFFFF, {0x14, 0x03, 0x24}}));
    EXPECT_THAT(checks, ElementsAre(std::array<int, 4>{0x0C, 801, 0, 0}, std::array<int, 4>{0x0D, 248, 3, 0x240314}));
}

// Every meter of both answers with its own answer's date; a meter numbered 100 and a meter of
// two rates in the right columns; the head before each export's records.
TEST_F(ReadingViews, CsvExportTwiceAppendsRecordsOfEachBlock) {
    TACF248SForm view(nullptr);
    std::vector<TMeter> many;
    for (uint16_t k = 1; k <= 100; ++k) many.push_back({k, A14(k, 0), {}});
    many[1] = {2, A14(2, 0), {A14(20, 1), A14(20, 2)}};
    view.fill(*Class1(Meters(kDate1, 100, many)));
    view.fill(*Class1(Meters(kDate2, 1, {{7, A14(3, 5), {A14(1, 1), A14(1, 2), A14(1, 3), A14(1, 4)}}})));

    const QString file = dir.filePath("out.csv");
    for (int i = 0; i < 2; ++i) {
        prompt.answers.push_back(UiPrompt::Answer::Yes);
        prompt.files.push_back(file);
        prompt.filterIndexes.push_back(1);
        Press(view, "btnExport");
    }
    EXPECT_EQ(prompt.calls.back().text, "保存了 101 项");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromStdString(GbkToUtf8(f.readAll().toStdString())).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2 * 102);
    const QString head = "测量点号,电表费率数,电表正向有功总电能示值,电表费率1正向有功总电能示值,电表费率2正向有功总电能示值,"
                         "电表费率3正向有功总电能示值,电表费率4正向有功总电能示值,抄表日期";
    EXPECT_EQ(lines[0], head);
    EXPECT_EQ(lines[102], head);
    EXPECT_EQ(lines[1], " 1, 0,1.0000,,,,,2024年03月15 12:45");
    EXPECT_EQ(lines[2], " 2, 2,2.0000,20.0001,20.0002,,,2024年03月15 12:45");
    EXPECT_EQ(lines[100], "100, 0,100.0000,,,,,2024年03月15 12:45");
    EXPECT_EQ(lines[101], " 7, 4,3.0005,1.0001,1.0002,1.0003,1.0004,2024年03月16 08:30");
}

TEST_F(ReadingViews, ExportStopsAndNamesAndTheDailySheet) {
    TADF248SForm view(nullptr);
    Press(view, "btnExport");
    EXPECT_EQ(prompt.onlyText(), "无可导出数据！");
    EXPECT_EQ(prompt.calls[0].title, "注意");

    Bytes head = {0x14, 0x03, 0x24};
    head.insert(head.end(), kDate1.begin(), kDate1.end());
    view.fill(*Class2(Meters(head, 1, {{5, A14(9, 9), {A14(8, 8)}}})));
    prompt.calls.clear();
    prompt.answers = {UiPrompt::Answer::No};
    Press(view, "btnExport");  // No: no dialog
    prompt.answers = {UiPrompt::Answer::Yes};
    prompt.files = {""};
    Press(view, "btnExport");  // no name: nothing
    EXPECT_EQ(prompt.calls.size(), 3u);

    // A name without extension is saved as ".xls", holding a workbook.
    prompt.answers = {UiPrompt::Answer::Yes};
    prompt.files = {dir.filePath("daily")};
    Press(view, "btnExport");
    EXPECT_EQ(prompt.calls.back().text, "保存了 1 项");
    const Spreadsheet::Table sheet = Spreadsheet::ReadXlsx(dir.filePath("daily.xls").toStdString()).ToTable();
    ASSERT_EQ(sheet.size(), 2u);
    EXPECT_EQ(sheet[0].back(), "日冻结类数据时标");
    EXPECT_THAT(sheet[1], ElementsAre(" 5", " 1", "9.0009", "8.0008", "", "", "", "2024年03月15 12:45", "2024年03月14日"));

    // The class-1 view exports nothing for another extension.
    TACF248SForm c1(nullptr);
    c1.fill(*Class1(Meters(kDate1, 1, {{5, A14(9, 9), {}}})));
    prompt.calls.clear();
    prompt.answers = {UiPrompt::Answer::Yes};
    prompt.files = {dir.filePath("x.txt")};
    Press(c1, "btnExport");
    EXPECT_EQ(prompt.calls.size(), 2u);
    EXPECT_FALSE(QFile::exists(dir.filePath("x.txt")));
}

}  // namespace

namespace {
// An answer without reading date ends with its date row: its meters keep that row's text, and
// the next answer's date does not reach back to them.
TEST(ReadingRecords, EachMeterTakesTheDateOfItsOwnAnswer) {
    const std::vector<TF248Row> rows = {
        {"上传电表个数", " 1"},       {"第 1个电表测量点号", " 4"}, {"第 1个电表费率数", " 0"},
        {"第1个电表正向有功总电能示值", "1.0000"}, {"抄表日期", "无该项数据"},
        {"抄表日期", "2024年03月16 08:30"}, {"上传电表个数", " 1"},   {"第 1个电表测量点号", " 5"},
        {"第 1个电表费率数", " 1"},   {"第1个电表正向有功总电能示值", "2.0000"},
        {"第 1个电表费率 1正向有功总电能示值", "3.0000"},
    };
    EXPECT_THAT(F248Records(rows, false),
                ElementsAre(ElementsAre(" 4", " 0", "1.0000", "", "", "", "", "无该项数据"),
                            ElementsAre(" 5", " 1", "2.0000", "3.0000", "", "", "", "2024年03月16 08:30")));
}
}  // namespace
