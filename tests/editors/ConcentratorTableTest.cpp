// The concentrator meter table (F10 of terminal types 0 and 1) and its item dialog, offscreen:
// the grouped set and query against a recording host that plays the terminal, the files it
// keeps, and the item dialog's checks and batch add.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <functional>
#include <memory>

#include "editors/UA4f10Set_HexwellJiZhongQi.h"
#include "fakes/RecordingEditorHost.h"
#include "platform/FormBuilder.h"
#include "platform/WaitLoop.h"

namespace {

using TRow = TControlValues::TRow;
using TRows = TControlValues::TRows;

// A table row by its thirteen cells, ticked.
TRow Row(const std::vector<std::string>& cells, bool ticked = true) {
    TRow r;
    const auto& fields = TFA4F10_HexwellJiZhongQi::Fields();
    for (size_t c = 0; c < cells.size(); ++c) r[fields[c]] = cells[c];
    r[kRowChecked] = ticked ? "1" : "0";
    return r;
}

TRow Meter(int no, bool ticked = true) {
    return Row({std::to_string(no), std::to_string(no), "3", "2", "30", "000000000009", "123456", "4", "6", "2", "123",
                "1", "2"},
               ticked);
}

// The record of Meter(1): port 2 at code 3 (62H), protocol 30, address 9 as typed, password
// 123456, 4 tariffs, 6 integer and 2 decimal digits (09H), collector 123 in BCD, class 1/2.
const std::string kMeter1 = "01 00 01 00 62 1E 09 00 00 00 00 00 40 E2 01 00 00 00 04 09 23 01 00 00 00 00 12";

// The host plays the terminal: onSend runs after each frame with the number sent so far.
class ConcentratorTable : public RecordingEditorTest {
protected:
    void SetUp() override {
        RecordingEditorTest::SetUp();
        SetWaitClockSpeed(50);
        TEditorHost& h = EditorHost();
        h.SendFrame = [this, record = h.SendFrame](TSendFrameStream& s, uint8_t afn, uint16_t fn, uint16_t pn) {
            record(s, afn, fn, pn);
            EXPECT_EQ(pn, 0);
            EXPECT_EQ(fn, 10);
            if (onSend) onSend(sent.size());
            return true;
        };
        const TEditorEntry* e = FindEditorByMenuItem("AFN4FN010");
        ASSERT_NE(e, nullptr);
        auto opened = e->Open();
        form.reset(dynamic_cast<TFA4F10_HexwellJiZhongQi*>(opened.release()));
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(FA4F10_HexwellJiZhongQi.data(), form.get());
    }
    void TearDown() override {
        form.reset();
        SetWaitClockSpeed(1);
        RecordingEditorTest::TearDown();
    }

    void SetRows(const TRows& rows) {
        TControlValues v;
        v.Table("lvPeiZhiCanShu") = rows;
        WriteControls(*form, v);
    }
    TRows Rows() const { return ReadControls(*form).Rows("lvPeiZhiCanShu"); }
    void Press(const char* button) { ::Press(*form, QString::fromLatin1(button)); }
    void Set(const char* edit, const char* text) { SetControl(*form, QString::fromLatin1(edit), QString::fromUtf8(text)); }
    // The terminal's confirmation (AFN 00H F1) as the dispatch hands it over.
    void Confirm() { Reply(0x00, 1, TUnitBytes{}); }
    // An F10 answer as the dispatch hands it over.
    void Answer(const std::vector<uint8_t>& data) { Reply(10, data); }
    std::vector<std::string> Boxes() const {
        std::vector<std::string> t;
        for (const auto& c : prompt.calls)
            if (c.kind == RecordingPrompt::Kind::Box) t.push_back(c.text);
        return t;
    }

    std::function<void(size_t)> onSend;
    std::unique_ptr<TFA4F10_HexwellJiZhongQi> form;
};

// Leading bytes of a frame: its count, then the first record's number.
std::string Head(const TSent& frame) { return frame.Data.substr(0, 11); }

TEST_F(ConcentratorTable, SetPassSendsEachGroupAfterTheConfirmationOfTheOneBefore) {
    SetRows({Meter(1), Meter(2), Meter(3, false), Meter(4), Meter(5), Meter(6)});
    Set("edtSingleNum", "2");
    Set("edtDelay", "5");
    int confirmed = 0;
    onSend = [&](size_t n) {
        EXPECT_EQ(confirmed, static_cast<int>(n) - 1) << "frame " << n << " before the confirmation of the one before";
        QTimer::singleShot(1, [&] {
            ++confirmed;
            Confirm();
        });
    };
    Press("BtnOK");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].Data.substr(0, 6 + kMeter1.size() + 6), "02 00 " + kMeter1 + " 02 00");
    EXPECT_EQ(Head(sent[1]), "02 00 04 00");
    EXPECT_EQ(Head(sent[2]), "01 00 06 00");
    EXPECT_EQ(sent[2].Data.size(), std::string("01 00 ").size() + kMeter1.size());
    EXPECT_TRUE(prompt.calls.empty());
    EXPECT_FALSE(form->plMSG->isVisible());
}

TEST_F(ConcentratorTable, SetPassEndsAtAGroupLeftUnconfirmedAfterTwoResends) {
    struct TCase {
        int confirmedGroups;
        size_t frames;
        std::string message;
    };
    const TCase cases[] = {
        {0, 3, "发送失败！没有设置成功的项!"},
        // The second group is completed by row 4: rows up to 4 - 2 were set.
        {1, 4, "发送失败！已设置成功的列表号：[1-2]"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.message);
        sent.clear();
        prompt.calls.clear();
        SetRows({Meter(1), Meter(2), Meter(3), Meter(4), Meter(5)});
        Set("edtSingleNum", "2");
        Set("edtDelay", "0");
        onSend = [&](size_t n) {
            if (static_cast<int>(n) <= c.confirmedGroups) Confirm();
        };
        Press("BtnOK");
        ASSERT_EQ(sent.size(), c.frames);
        // The resends are the same frame.
        EXPECT_EQ(sent[c.frames - 1], sent[c.frames - 3]);
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.message});
    }
}

// The group size and the delay are refused by their labels, never wrapped into another number.
TEST_F(ConcentratorTable, ANumberEntryThatIsNoIntIsRefusedByItsLabel) {
    SetRows({Meter(1)});
    const struct {
        const char* edit;
        const char* text;
        const char* button;
        const char* refusal;
    } cases[] = {
        {"edtSingleNum", "4294967298", "BtnOK", "一次下发个数：数值范围为-2147483648~2147483647"},
        {"edtSingleNum", "x", "btnQuery", "一次下发个数：'x' 不是有效的整数值"},
        {"edtDelay", "", "BtnOK", "间隔延迟：'' 不是有效的整数值"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        prompt.calls.clear();
        Set("edtSingleNum", "2");
        Set("edtDelay", "5");
        Set(c.edit, c.text);
        prompt.answers = {UiPrompt::Answer::Cancel};  // the query's question: the list stays
        RunGuarded([&] { Press(c.button); });
        EXPECT_EQ(Boxes().back(), c.refusal);
        EXPECT_EQ(Rows().size(), 1u);
    }
    EXPECT_TRUE(sent.empty());
}

TEST_F(ConcentratorTable, SetPassGroupSizesAndStop) {
    // Negative: everything ticked in one frame without waiting, also nothing; 0: nothing at all.
    SetRows({Meter(1, false)});
    Set("edtSingleNum", "-1");
    Press("BtnOK");
    EXPECT_EQ(sent, (std::vector<TSent>{{0x04, 10, 0, "00 00"}}));
    sent.clear();
    SetRows({Meter(1), Meter(2)});
    Set("edtSingleNum", "0");
    Press("BtnOK");
    EXPECT_TRUE(sent.empty());

    // "停止" while the first group waits: nothing more goes out.
    SetRows({Meter(1), Meter(2), Meter(3), Meter(4), Meter(5)});
    Set("edtSingleNum", "2");
    Set("edtDelay", "5");
    onSend = [&](size_t) { QTimer::singleShot(1, [&] { Press("BitBtn1"); }); };
    Press("BtnOK");
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(form->GroupSize, -1);
    EXPECT_TRUE(prompt.calls.empty());
}

// A row that cannot be sent is named by its row and column before anything goes out.
TEST_F(ConcentratorTable, ARowThatIsNoRecordStopsTheSetPassBeforeAnyFrame) {
    TRow noPassword = Meter(2);
    noPassword["TongXunMiMa"] = "";
    const struct {
        TRow row;
        std::string message;
    } cases[] = {
        {Row({"3", "3", "3", "2", "30"}), "第3行“通讯地址”：'' 不是有效的整数值"},
        {noPassword, "第3行“通讯密码”：'' 不是有效的整数值"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        sent.clear();
        prompt.calls.clear();
        SetRows({Meter(1), Meter(2), c.row, Meter(4)});
        Set("edtSingleNum", "2");
        onSend = [&](size_t) { Confirm(); };
        RunGuarded([&] { Press("BtnOK"); });
        EXPECT_TRUE(sent.empty());
        EXPECT_EQ(prompt.onlyText(), c.message);
        EXPECT_FALSE(form->plMSG->isVisible());
    }
}

// A new user's item dialog makes a row that can be sent as it stands.
TEST_F(ConcentratorTable, TheItemDialogsDefaultsMakeARowThatCanBeSent) {
    script.Then("TFZhuangZhiCanShu", {}, "BtnOK");
    Press("BtnAdd");
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Rows()[0].at("TongXunMiMa"), "0");
    Set("edtSingleNum", "-1");
    Press("BtnOK");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Head(sent[0]), "01 00 01 00");
    EXPECT_TRUE(prompt.calls.empty());
}

TEST_F(ConcentratorTable, GroupedQueryWaitsForEachAnswerAndAppendsItsRows) {
    // One record: number 7, address typed 1234567890, collector 99.
    const std::vector<uint8_t> answer = {0x01, 0x00, 0x07, 0x00, 0x02, 0x00, 0x62, 0x1E, 0x90, 0x78, 0x56, 0x34,
                                         0x12, 0x00, 0x40, 0xE2, 0x01, 0x00, 0x00, 0x00, 0x04, 0x09, 0x99, 0x00,
                                         0x00, 0x00, 0x00, 0x00, 0x12};
    SetRows({Meter(1)});
    Set("edtSingleNum", "2");
    Set("edtDelay", "5");
    prompt.answers = {UiPrompt::Answer::Ok};  // "是否要清空列表"
    script.Then("TGetFrm", {{"txtStart", "1"}, {"Cnt", "5"}}, "Button1");
    int answered = 0;
    onSend = [&](size_t n) {
        EXPECT_EQ(answered, static_cast<int>(n) - 1);
        QTimer::singleShot(1, [&] {
            ++answered;
            Answer(answer);
        });
    };
    Press("btnQuery");
    EXPECT_EQ(sent, (std::vector<TSent>{{0x0A, 10, 0, "02 00 01 00 02 00"},
                                        {0x0A, 10, 0, "02 00 03 00 04 00"},
                                        {0x0A, 10, 0, "01 00 05 00"}}));
    const TRows rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], Row({"7", "2", "3", "2", "30", "1234567890", "123456", "4", "6", "2", "99", "1", "2"}, false));
    EXPECT_EQ(form->LCount->text(), "3");
}

TEST_F(ConcentratorTable, QueryInOneFrameFailureAndCancel) {
    // Size 0 has no grouping: one frame with every number, no wait.
    Set("edtSingleNum", "0");
    prompt.answers = {UiPrompt::Answer::Cancel, UiPrompt::Answer::Cancel, UiPrompt::Answer::Cancel};
    script.Then("TGetFrm", {{"txtStart", "1"}, {"Cnt", "3"}}, "Button1");
    Press("btnQuery");
    EXPECT_EQ(sent, (std::vector<TSent>{{0x0A, 10, 0, "03 00 01 00 02 00 03 00"}}));

    // A group that stays unanswered: the frame and two resends, then the message.
    sent.clear();
    Set("edtSingleNum", "1");
    Set("edtDelay", "0");
    script.Then("TGetFrm", {{"txtStart", "1"}, {"Cnt", "2"}}, "Button1");
    Press("btnQuery");
    EXPECT_EQ(sent, std::vector<TSent>(3, TSent{0x0A, 10, 0, "01 00 01 00"}));
    EXPECT_EQ(Boxes().back(), "重发之后仍失败!");

    // Cancelled: nothing sent, and no two-byte count is expected any more.
    sent.clear();
    script.Then("TGetFrm", {}, "Button2");
    Press("btnQuery");
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(Globals().CurArgQueryFn, 0);
}

// ---- files ----------------------------------------------------------------------------------

class ConcentratorFiles : public ConcentratorTable {
protected:
    std::string Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)).toStdString(); }
    void Save(const std::string& path, int filter = 0) {
        prompt.files.push_back(QString::fromStdString(path));
        prompt.filterIndexes.push_back(filter);
        prompt.answers.push_back(UiPrompt::Answer::Ok);
        Press("btnSaveTo");
    }
    void Import(const std::string& path) {
        prompt.files.push_back(QString::fromStdString(path));
        Press("btnImport");
    }
    static QByteArray Bytes(const std::string& path) {
        QFile f(QString::fromStdString(path));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(ConcentratorFiles, XmlKeepsTheTickedRowsAndImportsAppend) {
    SetRows({Meter(1), Meter(2, false), Row({"3", "0", "0", "1", "45", "12", "0", "1", "4", "1", "0", "15", "0"})});
    form->TableSaved = 0;
    Save(Path("table"), 2);  // no extension: the xml filter's
    const std::string file = Path("table.xml");
    EXPECT_EQ(Boxes().back(), "保存了 2 项");
    EXPECT_EQ(form->TableSaved, 1);
    const QByteArray bytes = Bytes(file);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"gb2312\"?>")) << bytes.left(60).toStdString();
    EXPECT_TRUE(bytes.contains("\xD0\xF2\xBA\xC5"));  // "序号" in GBK
    EXPECT_EQ(bytes.count("<Row>"), 2);
    EXPECT_EQ(bytes.count("<Cell>"), 26);

    // Saving again replaces the rows.
    Save(file);
    EXPECT_EQ(Bytes(file).count("<Row>"), 2);

    TRows expected = {Meter(1), Rows()[2]};
    expected[1][kRowChecked] = "1";
    SetRows({});
    Import(file);
    Import(file);
    TRows twice = expected;
    twice.insert(twice.end(), expected.begin(), expected.end());
    EXPECT_EQ(Rows(), twice);
    EXPECT_EQ(form->LCount->text(), "4");
    EXPECT_TRUE(form->findChild<QCheckBox*>("CheckBox1")->isChecked());
}

TEST_F(ConcentratorFiles, SpreadsheetsRoundTripAndOtherFilesAreRefused) {
    SetRows({Meter(1), Meter(2)});
    for (const char* name : {"t.xlsx", "t.xls", "t.XML"}) {
        SCOPED_TRACE(name);
        Save(Path(name));
        // Workbook content under every name but an exact ".xml".
        EXPECT_TRUE(Bytes(Path(name)).startsWith("PK"));
    }
    SetRows({});
    Import(Path("t.xls"));
    EXPECT_EQ(Rows(), (TRows{Meter(1), Meter(2)}));

    prompt.calls.clear();
    {
        QFile f(dir.filePath("old.xls"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 old");
    }
    Import(Path("old.xls"));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find(".xlsx"), std::string::npos) << Boxes()[0];
    EXPECT_EQ(Rows().size(), 2u);
}

TEST_F(ConcentratorFiles, BadXmlFilesAreReportedAndNothingIsAdded) {
    struct TCase {
        const char* text;
        const char* message;
    };
    const TCase cases[] = {{"<root><Rows>", "文件格式不对!保存失败！"},
                           {"<root><Rows><Row><Cell>1</Cell></Row></Rows></root>", "文件格式不对，没有列名字段！保存失败！"}};
    for (const TCase& c : cases) {
        prompt.calls.clear();
        QFile f(dir.filePath("bad.xml"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.text);
        f.close();
        Import(Path("bad.xml"));
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.message});
        EXPECT_TRUE(Rows().empty());
    }
    // Saving into a file that is no XML writes nothing.
    {
        QFile f(dir.filePath("bad.xml"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(cases[0].text);
    }
    prompt.calls.clear();
    SetRows({Meter(1)});
    Save(Path("bad.xml"));
    EXPECT_EQ(Boxes().back(), "打开文件出错!");
    EXPECT_EQ(Bytes(Path("bad.xml")), QByteArray(cases[0].text));
}

// ---- item dialog ------------------------------------------------------------------------------

TEST_F(ConcentratorTable, ItemDialogChecksItsFieldsInOrder) {
    struct TCase {
        const char* edit;
        const char* text;
        const char* message;
    };
    const TCase cases[] = {{"tbXuHao", "2041", "序号值超出范围！"},     {"tbXuHao", "0", "序号值超出范围！"},
                           {"tbCeLiangDianHao", "2041", "测量点号超出范围！"}, {"tbDuanKouHao", "32", "端口号超出范围！"},
                           {"tbFeiLvGeShu", "49", "费率个数超出范围！"}, {"tbZhengShuGeShu", "3", "整数个数超出范围！"},
                           {"tbXiaoShuGeShu", "5", "小数个数超出范围！"}, {"tbDaLeiHao", "16", "大类号超出范围！"},
                           {"tbXiaoLeiHao", "16", "小类号超出范围！"},
                           // no number at all: named by the field's label
                           {"tbDuanKouHao", "x", "端口号：'x' 不是有效的整数值"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.message);
        prompt.calls.clear();
        bool open = false;
        script.Then("TFZhuangZhiCanShu", [&](QDialog& d) {
            SetControl(d, c.edit, QString::fromUtf8(c.text));
            ::Press(d, "BtnOK");
            open = d.isVisible();
            ::Press(d, "BtnCancel");
        });
        Press("BtnAdd");
        EXPECT_TRUE(open);
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.message});
        EXPECT_TRUE(Rows().empty());
    }
}

TEST_F(ConcentratorTable, BatchAddIncrementsTheTickedColumns) {
    script.Then("TFZhuangZhiCanShu", {{"tbXuHao", "8"},
                                     {"tbTongXunDiZhi", "000000000009"},
                                     {"tbTongXunMiMa", "5"},
                                     {"cbTongXunSuLv", 6},
                                     {"cbBatchAdd", true},
                                     {"edtBatchCount", "3"},
                                     {"cbXuHao", true},
                                     {"cbTongXunDiZhi", true},
                                     {"cbTongXunMiMa", true}},
                "btnBatchAdd");
    Press("BtnAdd");
    const TRows rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    auto cells = [](const TRow& r) {
        return std::vector<std::string>{r.at("XuHao"), r.at("TongXunDiZhi"), r.at("TongXunMiMa"), r.at("TongXunSuLv"),
                                        r.at("XieYi"), r.at("CeLiangDianHao"), r.at(kRowChecked)};
    };
    EXPECT_EQ(cells(rows[0]), (std::vector<std::string>{"8", "000000000009", "5", "6", "30", "1", "1"}));
    EXPECT_EQ(cells(rows[1]), (std::vector<std::string>{"9", "10", "6", "6", "30", "1", "1"}));
    EXPECT_EQ(cells(rows[2]), (std::vector<std::string>{"10", "11", "7", "6", "30", "1", "1"}));
    EXPECT_EQ(form->TableSaved, 0);

    // Closing with unsaved changes asks; Cancel keeps the form open.
    form->show();
    prompt.answers = {UiPrompt::Answer::Cancel};
    Press("BtnCancel");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Boxes().back(), "你做的修改还没保存到配置文件中，确定关闭吗？");
}

// The batch is made and checked as OK is pressed: a count that is no number or past the meter
// numbers (one that is no number lost all that was typed; 2000000000 added rows for minutes), or
// an increment that fails (the address added a row, then stopped), is refused with the dialog open
// and what was typed kept, and no row is added; put right, the batch joins the table.
TEST_F(ConcentratorTable, BatchAddIsCheckedBeforeTheDialogCloses) {
    struct TCase {
        std::vector<std::pair<QString, QVariant>> fills;
        const char* button;
        const char* refusal;
        const char* edit;  // the field put right, and its text
        const char* corrected;
        std::vector<std::string> addresses;  // of the rows added
    };
    const TCase cases[] = {
        {{{"edtBatchCount", "x"}}, "BtnOK", "增加个数：'x' 不是有效的整数值", "edtBatchCount", "2", {"1", "1"}},
        {{{"edtBatchCount", "2000000000"}}, "btnBatchAdd", "增加个数：数值范围为1~2040", "edtBatchCount", "2", {"1", "1"}},
        {{{"edtBatchCount", "3"}, {"tbTongXunDiZhi", "12AB"}, {"cbTongXunDiZhi", true}},
         "btnBatchAdd",
         "请确认通讯地址为BCD码!",
         "tbTongXunDiZhi",
         "12",
         {"12", "13", "14"}},
        {{{"edtBatchCount", "2"}, {"tbTongXunMiMa", "99999999999"}, {"cbTongXunMiMa", true}},
         "BtnOK",
         "通讯密码：'99999999999' 不是有效的整数值",
         "tbTongXunMiMa",
         "5",
         {"1", "1"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.refusal);
        prompt.calls.clear();
        SetRows({});
        bool open = false;
        QString typed, kept;
        size_t rowsMeanwhile = 1;
        script.Then("TFZhuangZhiCanShu", [&](QDialog& d) {
            SetControl(d, "cbBatchAdd", true);
            for (const auto& [name, value] : c.fills) SetControl(d, name, value);
            typed = d.findChild<QLineEdit*>(c.edit)->text();
            ::Press(d, c.button);
            open = d.isVisible();
            kept = d.findChild<QLineEdit*>(c.edit)->text();
            rowsMeanwhile = Rows().size();
            SetControl(d, c.edit, QString::fromUtf8(c.corrected));
            ::Press(d, c.button);
        });
        Press("BtnAdd");
        EXPECT_TRUE(open);
        EXPECT_EQ(kept, typed);
        EXPECT_EQ(rowsMeanwhile, 0u);
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.refusal});
        std::vector<std::string> addresses;
        for (const TRow& r : Rows()) addresses.push_back(r.at("TongXunDiZhi"));
        EXPECT_EQ(addresses, c.addresses);
        EXPECT_TRUE(sent.empty());
    }
}

// A batch whose 序号 or 测量点号 counts past 2040 is refused as that number typed would be, with
// the dialog open and no row added (序号 2039 with 3 rows once added 2041, which the set pass sent
// as device F9 07); the batch ending at 2040 is added.
TEST_F(ConcentratorTable, ABatchCountingPastTheLastNumberIsRefused) {
    struct TCase {
        const char* edit;
        const char* box;
        const char* field;
        const char* refusal;
    };
    const TCase cases[] = {{"tbXuHao", "cbXuHao", "XuHao", "序号值超出范围！"},
                           {"tbCeLiangDianHao", "cbCeLiangDianHao", "CeLiangDianHao", "测量点号超出范围！"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.refusal);
        prompt.calls.clear();
        SetRows({});
        bool open = false;
        size_t rowsMeanwhile = 1;
        script.Then("TFZhuangZhiCanShu", [&](QDialog& d) {
            SetControl(d, "cbBatchAdd", true);
            SetControl(d, c.edit, "2039");
            SetControl(d, c.box, true);
            SetControl(d, "edtBatchCount", "3");
            ::Press(d, "btnBatchAdd");
            open = d.isVisible();
            rowsMeanwhile = Rows().size();
            SetControl(d, "edtBatchCount", "2");
            ::Press(d, "BtnOK");
        });
        Press("BtnAdd");
        EXPECT_TRUE(open);
        EXPECT_EQ(rowsMeanwhile, 0u);
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.refusal});
        std::vector<std::string> numbers;
        for (const TRow& r : Rows()) numbers.push_back(r.at(c.field));
        EXPECT_EQ(numbers, (std::vector<std::string>{"2039", "2040"}));
    }

    // A row from a file or a cell edited past them is named before anything goes out.
    TRow device = Meter(1), point = Meter(2);
    device["XuHao"] = "2041";
    point["CeLiangDianHao"] = "2041";
    for (const auto& [row, refusal] : {std::pair{device, "第1行“序号”：数值范围为1~2040"},
                                       std::pair{point, "第1行“测量点号”：数值范围为0~2040"}}) {
        prompt.calls.clear();
        SetRows({row});
        RunGuarded([&] { Press("BtnOK"); });
        EXPECT_EQ(prompt.onlyText(), refusal);
    }
    EXPECT_TRUE(sent.empty());
}

TEST_F(ConcentratorTable, EditKeepsATypedProtocolCodeAndMapsTheEntries) {
    SetRows({Row({"1", "1", "3", "2", "45", "9", "0", "4", "6", "2", "0", "0", "0"}),
             Row({"2", "1", "3", "2", "21", "9", "0", "4", "6", "2", "0", "0", "0"})});
    script.Then("TFZhuangZhiCanShu", {{"tbCeLiangDianHao", "7"}}, "BtnOK");
    form->EditRow(0);
    script.Then("TFZhuangZhiCanShu", [](QDialog& d) {
        EXPECT_FALSE(d.findChild<QCheckBox*>("cbBatchAdd")->isVisible());
        SetControl(d, "cbTongXunXieYi", 3);
        ::Press(d, "BtnOK");
    });
    form->EditRow(1);
    const TRows rows = Rows();
    EXPECT_EQ(rows[0].at("XieYi"), "45");
    EXPECT_EQ(rows[0].at("CeLiangDianHao"), "7");
    EXPECT_EQ(rows[1].at("XieYi"), "30");
    EXPECT_EQ(form->TableSaved, 0);
}

}  // namespace
