// The file-download list, the file-transfer form and the FTP upgrade command end to end,
// offscreen: the real main window and its menu items, the forms answered through
// Dialogs::exec's test runner, the send engine on the front-end channel and the loopback
// terminal confirming each segment; files in the test's program folder.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <map>
#include <string>
#include <vector>

#include "PubDef/Common/Encoding.h"
#include "fakes/HexText.h"
#include "fakes/LoopbackConsole.h"
#include "platform/TableFile.h"
#include "platform/WaitLoop.h"
#include "tools/AFF1Set.h"
#include "tools/AFF97Set.h"
#include "tools/FileSegments.h"
#include "tools/UFileDownload.h"

namespace {
using Bytes = std::vector<uint8_t>;

// One segment as the terminal received it.
struct Segment {
    std::string Header;  // the 11 header bytes
    Bytes Data;
};

class FileTransferEndToEnd : public LoopbackConsoleTest {
protected:
    void TearDown() override {
        SetWaitClockSpeed(1);
        LoopbackConsoleTest::TearDown();
    }

    std::string Path(const char* name) { return env.File(name); }
    std::string Write(const char* name, const Bytes& bytes) {
        QFile f(QString::fromStdString(Path(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        return Path(name);
    }
    std::string ReadRaw(const char* name) {
        QFile f(QString::fromStdString(Path(name)));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll().toStdString();
    }
    // The attributes of each downFile of ff01.xml.
    std::vector<std::map<std::string, std::string>> SavedRows() {
        QDomDocument doc;
        EXPECT_TRUE(doc.setContent(QString::fromStdString(TableFile::ReadXmlText(Path("ff01.xml")))));
        std::vector<std::map<std::string, std::string>> rows;
        for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            std::map<std::string, std::string> row;
            const QDomNamedNodeMap a = e.attributes();
            for (int i = 0; i < a.count(); ++i) row[a.item(i).nodeName().toStdString()] = a.item(i).nodeValue().toStdString();
            rows.push_back(row);
        }
        return rows;
    }
    // ff01.xml with one row: file, of size bytes in segments of 10, from segment curSeg.
    void ListOne(const std::string& file, int size, int curSeg) {
        QFile xml(QString::fromStdString(Path("ff01.xml")));
        ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
        xml.write(QByteArray::fromStdString(
            "<l><downFile fileName=\"" + file + "\" fileID=\"1\" fileOrder=\"0\" fileSize=\"" + std::to_string(size) +
            "\" fileSeg=\"" + std::to_string((size + 9) / 10) + "\" segSize=\"10\" curSeg=\"" + std::to_string(curSeg) +
            "\"/></l>"));
    }
    static Bytes Counting(int n, int from = 1) {
        Bytes b;
        for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(from + i));
        return b;
    }

    // The AFN 0FH F1 units the terminal received.
    std::vector<Segment> Segments() {
        std::vector<Segment> out;
        for (const TerminalSim::Frame& f : sim.ReceivedOf(0x0F, 1)) {
            if (f.Data.size() < 11) continue;
            const size_t len = f.Data[9] | (f.Data[10] << 8);
            out.push_back({Hex(Bytes(f.Data.begin(), f.Data.begin() + 11)),
                           Bytes(f.Data.begin() + 11, f.Data.begin() + 11 + static_cast<long>(len))});
        }
        return out;
    }
    bool SentCount(size_t n) {
        return TerminalSim::WaitFor([&] { return sim.ReceivedOf(0x0F, 1).size() >= n; });
    }
    static void Select(QDialog& d, int row) {
        auto* list = d.findChild<QTreeWidget*>("tlDownFiles");
        list->setCurrentItem(list->topLevelItem(row));
    }
    // Boxes and dialogs; what a handler tells is the notice's.
    std::vector<std::string> Boxes() const {
        std::vector<std::string> out;
        for (const auto& c : prompt.calls)
            if (c.kind != RecordingPrompt::Kind::Notice) out.push_back(c.text);
        return out;
    }
};

// ---------------------------------------------------------------- file download list

TEST_F(FileTransferEndToEnd, DownloadSendsEachSegmentAfterItsConfirmation) {
    {
        QFile f(QString::fromStdString(Path("ff01.xml")));
        f.open(QIODevice::WriteOnly);
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<list/>\n");
    }
    const std::string exact = Write("exact.bin", Counting(30));
    const std::string more = Write("more.bin", Counting(31, 0x40));
    script.Then("TFFileDownload", [&](QDialog& d) {
        Press(d, "RzBitBtn3");
        Press(d, "RzBitBtn3");
        Select(d, 0);
        Press(d, "btnDownAll");
        TerminalSim::WaitFor([&] { return FFileDownload->Rows().State(0) == TRowState::Done; });
        Select(d, 1);
        Press(d, "btnDownAll");
        TerminalSim::WaitFor([&] { return FFileDownload->Rows().State(1) == TRowState::Done; });
        EXPECT_EQ(FFileDownload->RunningRow(), -1);
        Press(d, "btnSave");
        d.reject();
    });
    script.Then("TFaddDownFile", [&](QDialog& d) {
        SetControl(d, "edtfileName", QString::fromStdString(exact));
        SetControl(d, "edtFileID", "10");
        SetControl(d, "edtFileOrder", "3");
        // A segment larger than one frame carries is refused where it is entered.
        SetControl(d, "edtSegSize", 16339);
        Press(d, "btnOK");
        EXPECT_TRUE(d.isVisible());
        SetControl(d, "edtSegSize", 10);
        Press(d, "btnOK");
    });
    script.Then("TFaddDownFile", {{"edtfileName", QString::fromStdString(more)}, {"edtSegSize", 10}}, "btnOK");
    Trigger("mniN5");
    EXPECT_TRUE(script.AllRun());
    EXPECT_TRUE(FFileDownload.isNull());

    const std::vector<Segment> s = Segments();
    ASSERT_EQ(s.size(), 7u);
    // Identifier "10" is 0AH; the last segment alone carries attribute 01H; total, number
    // and length little-endian.
    EXPECT_EQ(s[0].Header, "0A 00 03 03 00 00 00 00 00 0A 00");
    EXPECT_EQ(s[1].Header, "0A 00 03 03 00 01 00 00 00 0A 00");
    EXPECT_EQ(s[2].Header, "0A 01 03 03 00 02 00 00 00 0A 00");
    EXPECT_EQ(s[0].Data, Counting(10));
    EXPECT_EQ(s[2].Data, Counting(10, 21));
    EXPECT_EQ(s[3].Header, "01 00 00 04 00 00 00 00 00 0A 00");
    EXPECT_EQ(s[5].Header, "01 00 00 04 00 02 00 00 00 0A 00");
    EXPECT_EQ(s[6].Header, "01 01 00 04 00 03 00 00 00 01 00");
    EXPECT_EQ(s[6].Data, Bytes{0x40 + 30});

    EXPECT_EQ(Boxes(), (std::vector<std::string>{"每段大小不能超过16338字节！", "保存完毕，共保存了 2 项"}));
    const std::map<std::string, std::string> second = {{"fileName", more}, {"fileID", "01"}, {"fileOrder", "00"},
                                                         {"fileSize", "31"}, {"fileSeg", "4"}, {"segSize", "10"},
                                                         {"curSeg", "3"}};
    const auto saved = SavedRows();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].at("fileID"), "10");
    EXPECT_EQ(saved[1], second);
    // The answers were the window's: none is explained in the uplink pane.
    for (const std::string& line : Lines(*window->RichEdit2)) EXPECT_EQ(line.find("收到当前段标识"), std::string::npos);
}

TEST_F(FileTransferEndToEnd, DownloadAnswersAndResumePoints) {
    Write("empty.bin", {});
    const std::string name = Path("升级包.bin");
    {
        QFile f(QString::fromStdString(name));
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(60, 'x'));
        // A list kept in GBK, as gb2312 documents are.
        QFile xml(QString::fromStdString(Path("ff01.xml")));
        xml.open(QIODevice::WriteOnly);
        const std::string text = "<?xml version=\"1.0\" encoding=\"gb2312\"?>\n<root>"
                                 "<downFile fileName=\"" + Path("empty.bin") +
                                 "\" fileID=\"1\" fileOrder=\"0\" fileSize=\"0\" fileSeg=\"0\" segSize=\"10\" curSeg=\"0\"/>"
                                 "<downFile fileName=\"" + name +
                                 "\" fileID=\"1\" fileOrder=\"0\" fileSize=\"60\" fileSeg=\"6\" segSize=\"10\" curSeg=\"3\"/>"
                                 "</root>\n";
        xml.write(QByteArray::fromStdString(Utf8ToGbk(text)));
    }
    prompt.answers = {UiPrompt::Answer::Ok};
    script.Then("TFFileDownload", [&](QDialog& d) {
        ASSERT_EQ(FFileDownload->Rows().Text(1, DownFile::Name), name);
        // An empty file: nothing is sent.
        Select(d, 0);
        Press(d, "btnDownAll");
        Press(d, "btnStop");
        // "续传" from curSeg 3; another number confirmed: the segment again; -1 at 5: curSeg 6
        // saved, the row still running until stopped.
        sim.File.AnswerOnce = {{3, 7}, {5, -1}};
        Select(d, 1);
        Press(d, "btnDownContinue");
        TerminalSim::WaitFor([&] { return sim.File.Segments.size() == 4; });
        TerminalSim::WaitFor([&] { return FFileDownload->Rows().State(1) == TRowState::Idle; });
        EXPECT_EQ(FFileDownload->RunningRow(), 1);
        Press(d, "btndel");
        Press(d, "btnStop");
        // -1 at segment 0: the version message.
        sim.File.AnswerOnce = {{0, -1}};
        Press(d, "btnDownAll");
        TerminalSim::WaitFor([&] { return sim.File.Segments.size() == 5; });
        // Told by the answer's handler: a downlink line, not a box.
        TerminalSim::WaitFor([&] { return Has(*window->RichEdit1, "文件版本信息不对！请核对文件版本信息后在下传！"); });
        Press(d, "btnStop");
        // The deletion once nothing runs: asked, then done.
        Select(d, 0);
        Press(d, "btndel");
        EXPECT_EQ(FFileDownload->Rows().Count(), 1);
        d.reject();
    });
    Trigger("mniN5");
    EXPECT_EQ(sim.File.Segments, (std::vector<uint32_t>{3, 3, 4, 5, 0}));
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"发送文件出错！down.curSeg=0", "正在下传该文件，不能删除！",
                                                 "确定要删除 " + Path("empty.bin") + " 吗？"}));
    EXPECT_TRUE(Has(*window->RichEdit1, "文件版本信息不对！请核对文件版本信息后在下传！"));
    EXPECT_EQ(prompt.Notices(), std::vector<std::string>{"文件版本信息不对！请核对文件版本信息后在下传！"});
    // Saved at the error answer, still in GBK.
    const std::map<std::string, std::string> row = {{"fileName", name}, {"fileID", "1"},     {"fileOrder", "0"},
                                                    {"fileSize", "60"}, {"fileSeg", "6"},    {"segSize", "10"},
                                                    {"curSeg", "6"}};
    const auto saved = SavedRows();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1], row);
    EXPECT_NE(ReadRaw("ff01.xml").find(Utf8ToGbk("升级包.bin")), std::string::npos);
}

TEST_F(FileTransferEndToEnd, DownloadRefusesASegmentSizeNoFrameCarries) {
    const std::string file = Write("a.bin", Counting(20));
    {
        // Sizes as a list written by hand may hold them: none, beyond any frame, the largest
        // number the list takes.
        QFile xml(QString::fromStdString(Path("ff01.xml")));
        xml.open(QIODevice::WriteOnly);
        std::string text = "<l>";
        for (const char* seg : {"0", "16339", "2147483647"})
            text += "<downFile fileName=\"" + file + "\" fileID=\"1\" fileOrder=\"0\" fileSize=\"20\" fileSeg=\"3\" "
                    "segSize=\"" + seg + "\" curSeg=\"2\"/>";
        xml.write(QByteArray::fromStdString(text + "</l>"));
    }
    script.Then("TFFileDownload", [&](QDialog& d) {
        for (int row = 0; row < 3; ++row) {
            Select(d, row);
            Press(d, "btnDownContinue");
            EXPECT_FALSE(FFileDownload->Timer2->isActive()) << row;
            Press(d, "btnStop");
        }
        d.reject();
    });
    Trigger("mniN5");
    EXPECT_TRUE(sim.ReceivedOf(0x0F, 1).empty());
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"请填写段大小！", "每段大小不能超过16338字节！",
                                                 "每段大小不能超过16338字节！"}));
}

TEST(FileSegments, TheAttributeMarksTheLastSegmentOfAnyTotal) {
    const struct {
        int64_t number, total;
        std::optional<uint8_t> attribute;
    } cases[] = {{0, 3, 0}, {2, 3, 1}, {3, 3, std::nullopt}, {0, 0, std::nullopt}, {-1, 3, 0},
                 {0, INT64_MIN, std::nullopt}, {INT64_MAX - 1, INT64_MAX, 1}, {INT64_MAX, INT64_MAX, std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(SegmentAttribute(c.number, c.total), c.attribute) << c.number << " of " << c.total;
}

TEST(FileSegments, ASegmentIsReadOnlyWithinTheFileAndOneFrame) {
    QTemporaryDir dir;
    QFile file(dir.filePath("f.bin"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(20, 'a') + QByteArray(10, 'b'));
    file.close();
    ASSERT_TRUE(OpenForReading(file, file.fileName()));
    const struct {
        int64_t number, size;
        size_t expected;
    } cases[] = {{2, 10, 10}, {1, 25, 5}, {3, 10, 0}, {-1, 10, 0}, {0, 0, 0}, {0, -5, 0},
                 {0, kMaxSegmentSize + 1, 0}, {INT64_MAX / 4, 8, 0}};
    for (const auto& c : cases) {
        const std::vector<uint8_t> got = ReadSegment(file, c.number, c.size);
        EXPECT_EQ(got.size(), c.expected) << c.number << " x " << c.size;
    }
    EXPECT_EQ(ReadSegment(file, 2, 10), std::vector<uint8_t>(10, 'b'));
}

TEST_F(FileTransferEndToEnd, DownloadWithoutAnswerResumesThreeTimesThenWaits) {
    const std::string file = Write("a.bin", Counting(20));
    ListOne(file, 20, 1);
    sim.File.Answer = false;
    SetWaitClockSpeed(50);
    script.Then("TFFileDownload", [&](QDialog& d) {
        Select(d, 0);
        Press(d, "btnDownAll");
        TerminalSim::WaitFor([&] { return sim.File.Segments.size() == 4 && !FFileDownload->Timer2->isActive(); });
        // Stopped and resumed from the row's curSeg, three times; then the timer is off.
        TerminalSim::WaitFor([] { return false; }, 300);
        EXPECT_FALSE(FFileDownload->Timer2->isActive());
        EXPECT_EQ(FFileDownload->RunningRow(), 0);
        // An answer of fewer than 4 bytes changes nothing; a whole one confirms the last.
        const auto answer = [&](const Bytes& data) {
            TerminalSim::Uplink u;
            u.Afn = 0x0F;
            u.Fn = 1;
            u.Data = data;
            sim.Send(u);
        };
        answer({0x01, 0x00});
        TerminalSim::WaitFor([] { return false; }, 200);
        EXPECT_EQ(FFileDownload->RunningRow(), 0);
        answer({0x01, 0x00, 0x00, 0x00});
        EXPECT_TRUE(TerminalSim::WaitFor([] { return FFileDownload->Rows().State(0) == TRowState::Done; }));
        d.reject();
    });
    Trigger("mniN5");
    EXPECT_EQ(sim.File.Segments, (std::vector<uint32_t>{0, 1, 1, 1}));
    EXPECT_TRUE(prompt.calls.empty());
}

TEST_F(FileTransferEndToEnd, DownloadAsksTheFrontEndForAChannel) {
    script.Then("TFFileDownload", [](QDialog& d) {
        Press(d, "btnVelmar");
        Press(d, "btnSave");
        d.reject();
    });
    Trigger("mniN5");
    const std::string request = "ATCT1234+0001+3001";
    EXPECT_TRUE(TerminalSim::WaitFor([&] {
        return std::string(sim.Bytes.begin(), sim.Bytes.end()).find(request) != std::string::npos;
    }));
    EXPECT_TRUE(Has(*window->RichEdit1, "下发请求连接命令：" + request));
    // ff01.xml is missing: an empty list without a word; "保存" makes the file.
    EXPECT_EQ(Boxes(), std::vector<std::string>{"保存完毕，共保存了 0 项"});
    EXPECT_TRUE(SavedRows().empty());
}

TEST_F(FileTransferEndToEnd, AListNotInItsDeclaredEncodingIsNeverWrittenOver) {
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<downFiles><downFile fileName=\"" +
                             Utf8ToGbk("升级包.bin") + "\"/></downFiles>\n";
    Write("ff01.xml", Bytes(text.begin(), text.end()));
    script.Then("TFFileDownload", [](QDialog& d) {
        Press(d, "btnSave");
        d.reject();
    });
    Trigger("mniN5");
    ASSERT_EQ(prompt.calls.size(), 2u);
    EXPECT_NE(prompt.calls[0].text.find("UTF-8"), std::string::npos) << prompt.calls[0].text;
    EXPECT_NE(prompt.calls[1].text.find("未改写"), std::string::npos) << prompt.calls[1].text;
    EXPECT_EQ(ReadRaw("ff01.xml"), text);
}

// A list that is not there yet is an empty list; one that is there but damaged is reported
// (and the window still opens, empty).
TEST_F(FileTransferEndToEnd, DownloadListMissingIsEmptyDamagedIsReported) {
    struct Case {
        const char* what;
        const char* content;  // nullptr: no file
        size_t boxes;
    };
    const Case cases[] = {
        {"missing", nullptr, 0},
        {"damaged", "<downFiles><downFile fileName=", 1},
        {"empty list", "<downFiles/>", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(QString::fromStdString(Path("ff01.xml")));
        if (c.content) Write("ff01.xml", Bytes(c.content, c.content + std::strlen(c.content)));
        prompt.calls.clear();
        int rows = -1;
        script.Then("TFFileDownload", [&](QDialog& d) {
            rows = d.findChild<QTreeWidget*>("tlDownFiles")->topLevelItemCount();
            d.reject();
        });
        Trigger("mniN5");
        EXPECT_EQ(rows, 0);
        ASSERT_EQ(prompt.calls.size(), c.boxes);
        if (c.boxes) {
            EXPECT_NE(prompt.calls[0].text.find("ff01.xml"), std::string::npos);
        }
        EXPECT_EQ(QFile::exists(QString::fromStdString(Path("ff01.xml"))), c.content != nullptr);
    }
}

// ---------------------------------------------------------------- file transfer form

TEST_F(FileTransferEndToEnd, TransferInMessagesAfterTheDownloadWindowClosed) {
    script.Then("TFFileDownload", [](QDialog& d) { d.reject(); });
    Trigger("mniN5");
    prompt.calls.clear();
    const std::string file = Write("t.bin", Counting(7));
    script.Then("TAFF1SetForm", [&](QDialog& d) {
        SetControl(d, "ComboBox3", 0);
        SetControl(d, "edtSegSize", 3);
        SetControl(d, "edtfileName", QString::fromStdString(file));
        Select(d, 0);
        Press(d, "btnOK");
        TerminalSim::WaitFor([&] { return AFF1SetForm->Rows().State(0) == TRowState::Done && AFF1SetForm->RunningRow() == -1; });
        d.reject();
    });
    Trigger("AFNFFN001");
    const std::vector<Segment> s = Segments();
    ASSERT_EQ(s.size(), 3u);
    // "倒序": the data of each segment reversed, the header not.
    EXPECT_EQ(s[0].Header, "01 00 00 03 00 00 00 00 00 03 00");
    EXPECT_EQ(Hex(s[0].Data), "03 02 01");
    EXPECT_EQ(Hex(s[1].Data), "06 05 04");
    EXPECT_EQ(s[2].Header, "01 01 00 03 00 02 00 00 00 01 00");
    EXPECT_EQ(Hex(s[2].Data), "07");
    EXPECT_TRUE(window->cbLogDown->isChecked() && window->cbLogUp->isChecked());
    // 长度 changed before any row was there says nothing.
    EXPECT_TRUE(Boxes().empty());
}

// 文件地址 and 长度 are checked as the operator starts the transfer, not while they are typed:
// every key lands without a box (a box came on each key of a file name typed while 长度 was 0,
// and on each key of 长度 with no row chosen or past a frame), a size or a name the rows could
// not take is refused naming its field, focused, with the form as it was and nothing sent, and
// once put right the start sends the file in the segments the row shows.
TEST_F(FileTransferEndToEnd, TransferFieldsAreCheckedAtTheStartNotWhileTyping) {
    const QString file = QString::fromStdString(Write("k.bin", Counting(5)));
    const auto typeInto = [](QWidget* field, const QString& text) {
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    };
    struct Case {
        const char* what;
        std::function<void(QDialog&)> type;  // as the operator types, before the start
        const char* field;                   // the one refused
        std::string refusal;
        std::function<void(QDialog&)> correct;
    };
    const Case cases[] = {
        {"长度 past a frame, the row chosen",
         [&](QDialog& d) {
             typeInto(d.findChild<QWidget*>("edtfileName"), file);
             Select(d, 0);
             typeInto(d.findChild<QWidget*>("edtSegSize"), "20000");
         },
         "edtSegSize", "长度：每段大小不能超过16338字节！",
         [&](QDialog& d) { typeInto(d.findChild<QWidget*>("edtSegSize"), "2"); }},
        {"文件地址 typed while 长度 was 0",
         [&](QDialog& d) {
             typeInto(d.findChild<QWidget*>("edtSegSize"), "0");
             typeInto(d.findChild<QWidget*>("edtfileName"), file);
         },
         "edtSegSize", "长度：请填写每段大小！",
         [&](QDialog& d) {
             // The file named waits for a size: its row comes with it.
             typeInto(d.findChild<QWidget*>("edtSegSize"), "2");
             Select(d, 0);
         }},
        {"文件地址 that names no file",
         [&](QDialog& d) {
             typeInto(d.findChild<QWidget*>("edtSegSize"), "2");
             typeInto(d.findChild<QWidget*>("edtfileName"), file);
             Select(d, 0);
             QTest::keyClicks(d.findChild<QWidget*>("edtfileName"), "x");
         },
         "edtfileName", "文件地址：无法打开文件：" + file.toStdString() + "x",
         [&](QDialog& d) { QTest::keyClick(d.findChild<QWidget*>("edtfileName"), Qt::Key_Backspace); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompt.calls.clear();
        sim.File.Segments.clear();
        const size_t before = sim.ReceivedOf(0x0F, 1).size();
        std::vector<std::string> whileTyping;
        bool open = false, kept = false, focused = false;
        size_t sentAtRefusal = 0;
        script.Then("TAFF1SetForm", [&](QDialog& d) {
            SetControl(d, "ComboBox3", 0);
            c.type(d);
            whileTyping = Boxes();
            const auto shown = [&d] {
                return d.findChild<QLineEdit*>("edtfileName")->text() + "|" +
                       d.findChild<QAbstractSpinBox*>("edtSegSize")->text();
            };
            const QString typed = shown();
            Press(d, "btnOK");
            QCoreApplication::processEvents();
            sentAtRefusal = sim.ReceivedOf(0x0F, 1).size() - before;
            open = d.isVisible();
            kept = shown() == typed;
            const QWidget* field = d.findChild<QWidget*>(c.field);
            focused = d.focusWidget() && (d.focusWidget() == field || d.focusWidget()->parentWidget() == field);
            c.correct(d);
            Press(d, "btnOK");
            // Until the last segment's answer is in: a late one would be the next case's.
            TerminalSim::WaitFor([&] { return AFF1SetForm->Rows().State(0) == TRowState::Done && AFF1SetForm->RunningRow() == -1; });
            d.reject();
        });
        Trigger("AFNFFN001");
        EXPECT_TRUE(script.AllRun());
        EXPECT_TRUE(whileTyping.empty()) << (whileTyping.empty() ? "" : whileTyping[0]);
        EXPECT_TRUE(open);
        EXPECT_TRUE(kept);
        EXPECT_TRUE(focused);
        EXPECT_EQ(sentAtRefusal, 0u);
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.refusal});
        // Put right, the start sends the file in segments of 2, "倒序" reversing each.
        std::vector<Segment> s = Segments();
        s.erase(s.begin(), s.begin() + static_cast<long>(std::min(before, s.size())));
        ASSERT_EQ(s.size(), 3u);
        EXPECT_EQ(s[0].Header, "01 00 00 03 00 00 00 00 00 02 00");
        EXPECT_EQ(Hex(s[0].Data), "02 01");
        EXPECT_EQ(Hex(s[2].Data), "05");
    }
}

TEST_F(FileTransferEndToEnd, GroupUpgradeSendsOneSegmentPerDelay) {
    SetWaitClockSpeed(20);
    const std::string file = Write("g.bin", Counting(9));
    // The segment each tick of the delay has sent (the row's current segment after the tick).
    std::vector<std::string> perTick;
    script.Then("TAFF1SetForm", [&](QDialog& d) {
        SetControl(d, "ComboBox3", 2);
        SetControl(d, "Edit1", "2");
        SetControl(d, "edtSegSize", 3);
        SetControl(d, "edtfileName", QString::fromStdString(file));
        Select(d, 0);
        QObject::connect(AFF1SetForm->Timer2, &QTimer::timeout, &d, [&] {
            perTick.push_back(AFF1SetForm->Rows().Text(0, SendFile::CurSeg));
        });
        Press(d, "btnOK");
        ASSERT_TRUE(SentCount(4));
        EXPECT_TRUE(AFF1SetForm->CheckBox4->isChecked());
        EXPECT_EQ(AFF1SetForm->Timer2->interval(), ClockInterval(2000));
        TerminalSim::WaitFor([&] { return !AFF1SetForm->Timer2->isActive(); });
        EXPECT_FALSE(AFF1SetForm->Timer2->isActive());
        EXPECT_EQ(AFF1SetForm->Rows().State(0), TRowState::Done);
        d.reject();
    });
    Trigger("AFNFFN001");
    const std::vector<Segment> s = Segments();
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].Header, "01 00 02 01 00 00 00 00 00 00 00");
    EXPECT_EQ(s[1].Header, "01 00 02 03 00 00 00 00 00 03 00");
    EXPECT_EQ(s[3].Header, "01 01 02 03 00 02 00 00 00 03 00");
    // After the first segment, one per tick of the 2 s delay, no answer awaited; the last
    // stops the ticks.
    EXPECT_EQ(perTick, (std::vector<std::string>{"1", "2"}));
}

// A confirmation steps a transfer on from the message loop. Stopped and started anew before
// that step runs, the transfer sends only what the new start sends: its segment 0, and the
// same again for an answer that confirms another number; never the stopped run's next segment.
TEST_F(FileTransferEndToEnd, AStepPostedBeforeAStopAndANewStartIsDropped) {
    const std::string file = Write("p.bin", Counting(30));
    ListOne(file, 30, 0);
    sim.File.Answer = false;
    struct Way {
        const char* form;
        const char* item;
        const char* start;
        const char* stop;
        std::function<void(QDialog&)> prepare;
        std::function<void(int32_t)> answer;  // as the receive dispatcher hands it over
    };
    const Way ways[] = {
        {"TFFileDownload", "mniN5", "btnDownAll", "btnStop", [](QDialog& d) { Select(d, 0); },
         [](int32_t confirmed) { FFileDownload->HandleSegmentReply(confirmed); }},
        {"TAFF1SetForm", "AFNFFN001", "btnOK", "btnCancel",
         [&](QDialog& d) {
             SetControl(d, "ComboBox3", 0);
             SetControl(d, "edtfileName", QString::fromStdString(file));
             Select(d, 0);
             SetControl(d, "edtSegSize", 10);
         },
         [](int32_t confirmed) { AFF1SetForm->HandleSegmentReply(confirmed); }},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.form);
        sim.File.Segments.clear();
        script.Then(w.form, [&](QDialog& d) {
            w.prepare(d);
            Press(d, w.start);
            ASSERT_TRUE(TerminalSim::WaitFor([&] { return sim.File.Segments.size() == 1; }));
            w.answer(0);  // segment 1 posted
            Press(d, w.stop);
            Press(d, w.start);
            QCoreApplication::processEvents();
            w.answer(7);  // segment 0 again, posted
            QCoreApplication::processEvents();
            ASSERT_TRUE(TerminalSim::WaitFor([&] { return sim.File.Segments.size() == 3; }));
            Press(d, w.stop);
            d.reject();
        });
        Trigger(w.item);
        EXPECT_TRUE(script.AllRun());
        EXPECT_EQ(sim.File.Segments, (std::vector<uint32_t>{0, 0, 0}));
    }
    EXPECT_TRUE(Boxes().empty()) << Boxes().front();
}

TEST_F(FileTransferEndToEnd, FtpModeIsSentByTheMenuCommandAfterOk) {
    script.Then("TAFF1SetForm", {{"edtMainDir", "ftp://10.0.0.1/up"}}, "btnOK");
    Trigger("AFNFFN001");
    ASSERT_TRUE(SentCount(1));
    const std::vector<Segment> s = Segments();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].Header, "01 00 01 01 00 00 00 00 00 1F 00");
    EXPECT_EQ(std::string(s[0].Data.begin(), s[0].Data.end()), "ftp://10.0.0.1/up,qm417k/qm417k");
    // The form is gone: the answer is explained.
    EXPECT_TRUE(TerminalSim::WaitFor([&] { return Has(*window->RichEdit2, "收到当前段标识= 00000000"); }));

    // An empty path keeps the form open.
    script.Then("TAFF1SetForm", [](QDialog& d) {
        SetControl(d, "edtMainDir", " ");
        Press(d, "btnOK");
        EXPECT_TRUE(d.isVisible());
        Press(d, "btnCancel");
    });
    Trigger("AFNFFN001");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"请输入程序文件路径！"});
    EXPECT_EQ(sim.ReceivedOf(0x0F, 1).size(), 1u);
}

TEST_F(FileTransferEndToEnd, FtpUpgradeCommandSendsF97) {
    script.Then("TAFF97SetForm", {{"ipedtMainIP", "1.2.3.4"}, {"edtMainPort", "21"}}, "btnOK");
    Trigger("FTP1");
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return !sim.ReceivedOf(0x0F, 97).empty(); }));
    const TerminalSim::Frame f = sim.ReceivedOf(0x0F, 97)[0];
    EXPECT_EQ(f.Pn, 0);
    ASSERT_GE(f.Data.size(), 126u);
    EXPECT_EQ(Hex(Bytes(f.Data.begin(), f.Data.begin() + 8)), "01 02 03 04 00 00 15 00");
    EXPECT_TRUE(AFF97SetForm.isNull());
}
}  // namespace
