// The residential meter list of F63, offscreen: the text import, the record dialog, deleting,
// the opener's records of the checked rows and the F217 answer that fills the list.
#include <gmock/gmock.h>

#include <QFile>
#include <QLabel>
#include <memory>

#include "editors/frm04F63.h"
#include "fakes/RecordingEditorHost.h"
#include "platform/FormBuilder.h"
#include "platform/TreeList.h"

namespace {

using TRow = TControlValues::TRow;
using TRows = TControlValues::TRows;

// Pairs the cells with the form's Fields() by position, so the order must be theirs: number, type,
// address, constant, collector, terminal, packed flags, data items, interval and digits. Cells
// left out at the end set no key, which is how Meter({"9"}, false) makes a row with a number
// alone.
TRow Meter(const std::vector<std::string>& cells, bool checked) {
    TRow r;
    const auto& fields = TConfigAmmeterForm::Fields();
    for (size_t c = 0; c < cells.size(); ++c) r[fields[c]] = cells[c];
    r[kRowChecked] = checked ? "1" : "0";
    return r;
}

class ResidentMeterList : public RecordingEditorTest {
protected:
    // The form goes before the base teardown, so it does not outlive what the base fixture set up
    // for it.
    void TearDown() override {
        form.reset();
        RecordingEditorTest::TearDown();
    }

    const TEditorEntry& Entry() {
        const TEditorEntry* e = FindEditorByMenuItem("AFN4FN063");
        EXPECT_NE(e, nullptr);
        return *e;
    }
    void Open() {
        // The opener hands over ownership; the cast relies on this menu item opening a
        // TConfigAmmeterForm. The global pointer must name the same object, because the answer
        // handler has no other way to the open list in these tests.
        form.reset(static_cast<TConfigAmmeterForm*>(Entry().Open().release()));
        ASSERT_EQ(ConfigAmmeterForm.data(), form.get());
    }
    void SetRows(TConfigAmmeterForm& f, const TRows& rows) {
        TControlValues v;
        v.Table("EmList") = rows;
        WriteControls(f, v);
    }
    TRows Rows() const { return ReadControls(*form).Rows("EmList"); }
    // Each call overwrites the same meters.txt. The QFile closes when the function returns, so the
    // whole text is on disk before the form opens it.
    std::string ImportFile(const std::string& text) {
        const QString path = dir.filePath("meters.txt");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), static_cast<qint64>(text.size()));
        return path.toStdString();
    }

    std::unique_ptr<TConfigAmmeterForm> form;
};

TEST_F(ResidentMeterList, ImportPacksTheFlagsAndStopsAtTheFirstShortLine) {
    Open();
    SetRows(*form, {Meter({"9"}, false)});  // emptied by the import
    prompt.files.push_back(QString::fromStdString(ImportFile(
        "序号 类型 地址 常数 采集器 端子 户 功能 状态 规约 数据项 间隔 位数\r\n"
        "1 2 000000000123 1200 5 3 1 2 1 0 FF 15 6\r\n"
        "2 1 456 800 0 1 0 0 1 0 3 60 8\r\n"
        "3 1 789 800 0 1 0 0 1 0 3 60\r\n"
        "4 1 789 800 0 1 0 0 1 0 3 60 8\r\n")));
    ::Press(*form, "BitBtn1");
    // The flags 1 2 1 0 of the first line become 200 and the flags 0 0 1 0 of the second become 8:
    // state 1 gives the 8, household 1 and function 2 add 192. The data items are read as
    // hexadecimal, FF giving 255. The third line has 12 columns instead of 13, and the complete
    // fourth line after it is not taken either.
    EXPECT_EQ(Rows(), (TRows{Meter({"1", "2", "000000000123", "1200", "5", "3", "200", "255", "15", "6"}, true),
                             Meter({"2", "1", "456", "800", "0", "1", "8", "3", "60", "8"}, true)}));
    EXPECT_EQ(form->LCount->text(), "2");

    // A cancelled file dialog leaves the list empty.
    prompt.files.push_back(QString());
    ::Press(*form, "BitBtn1");
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(form->LCount->text(), "0");

    // A file beyond the bound is refused with a message, not read.
    std::string huge = "序号 类型 地址 常数 采集器 端子 户 功能 状态 规约 数据项 间隔 位数\r\n";
    // One byte past the bound, filled up with line ends behind a valid heading, so the size alone
    // is the reason for the refusal.
    huge.resize(static_cast<size_t>(kMaxMeterImportBytes) + 1, '\n');
    prompt.files.push_back(QString::fromStdString(ImportFile(huge)));
    prompt.calls.clear();
    ::Press(*form, "BitBtn1");
    EXPECT_TRUE(Rows().empty());
    ASSERT_FALSE(prompt.calls.empty());
    EXPECT_THAT(prompt.calls.back().text, ::testing::HasSubstr("文件过大"));
}

TEST_F(ResidentMeterList, OnlyTheCheckedRowsAreSent) {
    const TRows rows = {Meter({"1", "1", "111", "1", "1", "1", "8", "1", "15", "6"}, false),
                        Meter({"2", "4", "000000000123", "1200", "258", "3", "200", "255", "15", "6"}, true),
                        Meter({"3", "1", "333", "1", "1", "1", "8", "1", "15", "6"}, false)};
    script.Then("TConfigAmmeterForm", [&](QDialog& d) {
        // Run() makes its own form, so the rows go into the dialog the script receives and not
        // into the fixture's form, which stays empty here.
        SetRows(static_cast<TConfigAmmeterForm&>(d), rows);
        ::Press(d, "BtnOK");
    });
    RunGuarded([this] { Entry().Run(); });
    // The record in order: count 01, number 2 as 02 00, type 04, the address 000000000123 as six
    // bytes with the last digits first, constant 1200 as B0 04, collector 258 as 02 01, terminal
    // 03, flags C8, data items FF, interval 0F and digits 06. Numbers of two bytes go low byte
    // first.
    EXPECT_EQ(sent, (std::vector<TSent>{{0x04, 63, 0, "01 02 00 04 23 01 00 00 00 00 B0 04 02 01 03 C8 FF 0F 06"}}));
    EXPECT_TRUE(ConfigAmmeterForm.isNull());
}

TEST_F(ResidentMeterList, MoreThan255CheckedRowsAreRefused) {
    // The count before the records is a single byte, so 256 is the smallest number of checked rows
    // that cannot be sent.
    TRows rows(256, Meter({"1", "1", "1", "1", "1", "1", "8", "1", "15", "6"}, true));
    script.Then("TConfigAmmeterForm", [&](QDialog& d) {
        SetRows(static_cast<TConfigAmmeterForm&>(d), rows);
        ::Press(d, "BtnOK");
    });
    RunGuarded([this] { Entry().Run(); });
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(prompt.calls.size(), 1u);
    EXPECT_EQ(prompt.calls[0].text, "选中的电表不能超过255个!");
}

TEST_F(ResidentMeterList, AddDeleteSelectAllAndQuery) {
    Open();
    SetRows(*form, {Meter({"1", "1", "1", "1", "1", "1", "8", "1", "15", "6"}, true),
                    Meter({"2", "1", "2", "1", "1", "1", "8", "1", "15", "6"}, true)});
    script.Then("TAddAmmeterForm", {{"CmbType", 9},
                                    {"EdtAmAddr", "123456789012"},
                                    {"EdtAddr", "300"},
                                    {"EdtNo", "2"},
                                    {"EdtsTime", "15"},
                                    {"EdtBit", "6"},
                                    {"EdtConstant", "1600"},
                                    {"RgUser", 1},
                                    {"RgCon", 2},
                                    {"Rgstate", 1},
                                    {"CheckBox1", true},
                                    {"CheckBox8", true}},
                "BitBtn1");
    ::Press(*form, "BtnAdd");
    TRows rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    // Type item 9 becomes 10, the item index plus one. The three radio groups pack into 200 as in
    // the import, and CheckBox1 and CheckBox8 set the lowest and highest bit, 1 + 128 = 129. The
    // new row takes the next number and comes unchecked.
    EXPECT_EQ(rows[2], Meter({"3", "10", "123456789012", "1600", "300", "2", "200", "129", "15", "6"}, false));
    EXPECT_EQ(form->LCount->text(), "3");

    // Deleting row 2 of 3 renumbers the last one.
    form->EmList->setCurrentItem(form->EmList->topLevelItem(1));
    ::Press(*form, "BtnDel");
    rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].at("No"), "2");
    // The address tells that the row now numbered 2 is the former row 3 and not the deleted one.
    EXPECT_EQ(rows[1].at("Address"), "123456789012");
    EXPECT_EQ(form->LCount->text(), "2");

    SetControl(*form, "CheckBox1", true);
    for (const TRow& r : Rows()) EXPECT_EQ(r.at(kRowChecked), "1");
    SetControl(*form, "CheckBox1", false);
    for (const TRow& r : Rows()) EXPECT_EQ(r.at(kRowChecked), "0");

    ::Press(*form, "Button1");
    EXPECT_EQ(sent, (std::vector<TSent>{{0x0A, 63, 0, "query"}}));
}

TEST_F(ResidentMeterList, F217AnswerFillsTheOpenList) {
    Reply(217, {0x00});  // no form: nothing happens
    Open();
    SetRows(*form, {Meter({"5"}, true)});
    // The same record layout as the sent frame, here with number 258 as 02 01. The answer replaces
    // the row put in before, and its rows come unchecked, so none is sent back without being
    // chosen.
    Reply(217, {0x01, 0x02, 0x01, 0x04, 0x23, 0x01, 0x00, 0x00, 0x00, 0x00, 0xB0, 0x04, 0x02, 0x01, 0x03, 0xC8, 0xFF,
              0x0F, 0x06});
    EXPECT_EQ(Rows(), (TRows{Meter({"258", "4", "000000000123", "1200", "258", "3", "200", "255", "15", "6"}, false)}));
    EXPECT_EQ(form->LCount->text(), "1");
    // A count of zero is a valid answer and empties the list.
    Reply(217, {0x00});
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(form->LCount->text(), "0");
}

}  // namespace
