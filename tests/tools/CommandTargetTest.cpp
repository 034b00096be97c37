// Commands that send over time (file segments, a confirmed table, a test scheme, a paced point
// list, a production sequence) or after a dialog, against the real main window (offscreen)
// with "固定选择终端地址" off: on the terminal server, terminals A and B on their own loopback
// connections, a command started for A while B answers in A's place and beats between its
// frames or during its dialog (so the selection moves to B); on the web-service channel, a small local HTTP endpoint standing in for the
// service, whose every reply carries B's answer too.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QXmlStreamReader>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "VerifyMeter/BenchSource.h"
#include "VerifyMeter/UnitHPU.h"
#include "console/TermType.h"
#include "console/UnitMain.h"
#include "editors/EditorBase.h"
#include "editors/UA4f10Set_HexwellJiZhongQi.h"
#include "editors/WireEditors.h"
#include "fakes/HexText.h"
#include "fakes/HttpEndpoint.h"
#include "fakes/LoopbackConsole.h"
#include "fakes/LoopbackPeers.h"
#include "fakes/MainFormEnv.h"
#include "fakes/RecordingPrompt.h"
#include "fakes/TerminalSim.h"
#include "fakes/XDesktop.h"
#include "fakes/XQueuedInput.h"
#include "fakes/benchlib/FakeBenchLib.h"
#include "platform/Dialogs.h"
#include "platform/FormBuilder.h"
#include "platform/Guarded.h"
#include "platform/IniFile.h"
#include "platform/WaitLoop.h"
#include "tools/AFF1Set.h"
#include "tools/SelfDefFrame.h"
#include "tools/UFileDownload.h"
#include "tools/UQueryF1.h"
#include "tools/frmProduce.h"
#include "tools/frmScheme.h"
#include "fakes/SafetyBound.h"

namespace {
using Bytes = std::vector<uint8_t>;
using Frame = TerminalSim::Frame;
// Only a safety net: every wait here ends on its event, also on a busy machine.
constexpr int kSafetyMs = 120000;
// A frame typed for A: AFN 0CH F2 (its clock) to 1234-0001.
const char* const kFrameForA = "68 32 00 32 00 68 4B 34 12 01 00 02 0C 70 00 00 02 00 12 16";

// The segment number a file segment carries (header bytes 5-8).
uint32_t SegmentOf(const Frame& f) {
    return f.Data.size() < 9 ? 0xFFFFFFFF
                             : static_cast<uint32_t>(f.Data[5] | (f.Data[6] << 8) | (f.Data[7] << 16) | (f.Data[8] << 24));
}

// A terminal's answer to a frame of a command: the segment confirmed, or AFN 00H F1.
TerminalSim::Uplink AnswerTo(const Frame& f) {
    TerminalSim::Uplink u;
    u.Seq = f.Seq & 0x0F;
    if (f.Afn == 0x0F) {
        const uint32_t n = SegmentOf(f);
        u.Afn = 0x0F;
        u.Fn = 1;
        u.Data = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16),
                  static_cast<uint8_t>(n >> 24)};
    } else {
        u.Afn = 0x00;
        u.Fn = 1;
        u.Func = 11;
    }
    return u;
}

Bytes Counting(int n) {
    Bytes b;
    for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(i + 1));
    return b;
}

void SelectRow(QDialog& d, int row) {
    auto* list = d.findChild<QTreeWidget*>("tlDownFiles");
    list->setCurrentItem(list->topLevelItem(row));
}

// A concentrator table row of meter no, ticked.
TControlValues::TRow Meter(int no) {
    const std::vector<std::string> cells = {std::to_string(no), std::to_string(no), "3", "2", "30", "000000000009",
                                            "123456", "4", "6", "2", "123", "1", "2"};
    TControlValues::TRow r;
    const auto& fields = TFA4F10_HexwellJiZhongQi::Fields();
    for (size_t c = 0; c < cells.size(); ++c) r[fields[c]] = cells[c];
    r[kRowChecked] = "1";
    return r;
}

// The main window started on a channel; terminal type 0 (so F10 is the concentrator's table).
class CommandWindow : public ::testing::Test {
protected:
    void Start(int channel, const std::function<void(IniFile&)>& configure = {}) {
        {
            IniFile ini(env.File("Config.INI"));
            ini.WriteInteger("Server", "ChannelType", channel);
            ini.WriteInteger("Server", "Port", ClosedLoopbackPort());  // the terminal server on a free port
            ini.WriteInteger("Config", "MSA", 1);
        }
        if (configure) {
            IniFile com(env.File("COMconfig.ini"));
            configure(com);
        }
        StartMainWindow(script, window);
        if (HasFatalFailure()) return;
        ASSERT_FALSE(window->cbAutoTerAddr->isChecked());
        // Nothing passes on the wait clock but what a test lets pass, and the no-answer timers
        // (real-time intervals of a slowed clock) never tick: every step waits for its event.
        SetWaitClockSpeed(0.001);
        HoldWaitClock(true);
    }
    void TearDown() override {
        HoldWaitClock(false);
        SetWaitClockSpeed(1);
        EndMainWindow(script, window);
    }

    int ItemOf(const std::string& address) {
        for (int i = 1; i < window->TermList().Count(); ++i)
            if (TTermList::RemoveChars(window->TermList().Caption(i), "*#") == address) return i;
        return -1;
    }
    void SelectOnly(const std::string& address) {
        TTermList& list = window->TermList();
        for (int i : list.SelectedItems()) list.SetSelected(i, false);
        list.SetSelected(ItemOf(address), true);
    }
    std::string WriteFile(const char* name, const Bytes& bytes) {
        QFile f(QString::fromStdString(env.File(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        return env.File(name);
    }
    // ff01.xml with one row: the file in segments of 10 bytes, from segment 0.
    void DownloadList(const std::string& file, int segments) {
        const std::string text = "<l><downFile fileName=\"" + file + "\" fileID=\"1\" fileOrder=\"0\" fileSize=\"" +
                                 std::to_string(segments * 10) + "\" fileSeg=\"" + std::to_string(segments) +
                                 "\" segSize=\"10\" curSeg=\"0\"/></l>";
        WriteFile("ff01.xml", Bytes(text.begin(), text.end()));
    }
    // 文件下装 of the listed file, from "重新下传" until its last segment is confirmed.
    void Download() {
        script.Then("TFFileDownload", [](QDialog& d) {
            SelectRow(d, 0);
            Press(d, "btnDownAll");
            EXPECT_TRUE(TerminalSim::WaitFor([] { return FFileDownload->Rows().State(0) == TRowState::Done; }, kSafetyMs));
            d.reject();
        });
        window->MenuItem("mniN5")->trigger();
    }
    // 文件传输 in messages of 10 bytes, until the last segment is confirmed.
    void Transfer(const std::string& file) {
        script.Then("TAFF1SetForm", [file](QDialog& d) {
            SetControl(d, "ComboBox3", 0);
            SetControl(d, "edtfileName", QString::fromStdString(file));
            SelectRow(d, 0);
            SetControl(d, "edtSegSize", 10);
            Press(d, "btnOK");
            EXPECT_TRUE(TerminalSim::WaitFor(
                [] { return AFF1SetForm->Rows().State(0) == TRowState::Done && AFF1SetForm->RunningRow() == -1; },
                kSafetyMs));
            d.reject();
        });
        window->MenuItem("AFNFFN001")->trigger();
    }

    // A cycle of the tools started for the terminal selected: the clock query, or the period
    // send of a frame typed for A. The test ticks it (its period is longer than any test).
    struct TCycleRun {
        std::function<void()> Start;        // started, its first frame sent
        std::function<void()> Tick;         // one frame more
        std::function<bool()> Running;      // its timer
        std::function<QString()> State;     // the form's state line
        std::function<QString()> Received;  // the clock query's "收到"
        std::function<void()> Stop;         // the operator's stop
    };
    void RunCycle(bool clock, const std::function<void(TCycleRun&)>& body) {
        if (clock) {
            script.Then("TFQueryF1", [&](QDialog& d) {
                auto& q = static_cast<TFQueryF1&>(d);
                SetControl(q, "edtsec", QStringLiteral("600000"));
                TCycleRun run{[&] {
                                  Press(q, "btnStart");
                                  window->tmrQueryF1Timer();
                              },
                              [&] { window->tmrQueryF1Timer(); }, [&] { return window->tmrQueryF1->isActive(); },
                              [&] { return q.lblState->text(); }, [&] { return q.EdtRec->text(); },
                              [&] { Press(q, "btnStop"); }};
                body(run);
                Press(q, "btnStop");
                d.reject();
            });
            window->MenuItem("mniN6")->trigger();
            EXPECT_TRUE(script.AllRun());
            return;
        }
        window->MenuItem("N4")->trigger();
        TSelfDefForm& self = *window->findChildren<TSelfDefForm*>().back();
        SetControl(self, "Frame", QString::fromLatin1(kFrameForA));
        SetControl(self, "edttime", QStringLiteral("600000"));
        TCycleRun run{[&] { Press(self, "Button1"); }, [&] { self.tmr1Timer(); },
                      [&] { return self.tmr1->isActive(); }, [&] { return self.lblState->text(); },
                      [] { return QString(); }, [&] { Press(self, "btnStop"); }};
        body(run);
        Press(self, "btnStop");
        self.close();
    }

    // A transfer of a file in segments of 10 bytes, started from its form for the terminal
    // selected: 文件下装 of the listed file (DownloadList), 文件传输 in messages (answers
    // awaited) or by group address ("终端无应答" ticked: one segment a tick, no answer awaited).
    enum class TWay { Download, Messages, Group };
    struct TTransfer {
        const char* Tool;
        QTimer* Timer;                    // the no-answer timer, or the group way's delay
        std::function<void()> Tick;       // one tick of it, from the test
        std::function<int()> Running;     // the running row
        std::function<TFileRows()> Rows;  // the form's list
    };
    void RunTransfer(TWay way, const std::string& file, const std::function<void(TTransfer&)>& body) {
        if (way == TWay::Download) {
            DownloadList(file, 4);
            script.Then("TFFileDownload", [&](QDialog& d) {
                TTransfer t{"文件下装", FFileDownload->Timer2, [] { FFileDownload->Timer2Timer(); },
                            [] { return FFileDownload->RunningRow(); }, [] { return FFileDownload->Rows(); }};
                SelectRow(d, 0);
                Press(d, "btnDownAll");
                body(t);
                d.reject();
            });
            window->MenuItem("mniN5")->trigger();
        } else {
            script.Then("TAFF1SetForm", [&](QDialog& d) {
                TTransfer t{"文件传输", AFF1SetForm->Timer2, [] { AFF1SetForm->Timer2Timer(); },
                            [] { return AFF1SetForm->RunningRow(); }, [] { return AFF1SetForm->Rows(); }};
                SetControl(d, "ComboBox3", way == TWay::Group ? 2 : 0);
                if (way == TWay::Group) {
                    SetControl(d, "Edit1", "1");
                    SetControl(d, "CheckBox4", true);
                }
                SetControl(d, "edtfileName", QString::fromStdString(file));
                SelectRow(d, 0);
                SetControl(d, "edtSegSize", 10);
                Press(d, "btnOK");
                body(t);
                d.reject();
            });
            window->MenuItem("AFNFFN001")->trigger();
        }
        EXPECT_TRUE(script.AllRun());
    }
    // Starts the transfer of the tool's form for the terminal selected: 文件下装 of the listed
    // file's row, 文件传输 of file in messages of 10 bytes.
    static void StartTransfer(QDialog& d, bool download, const std::string& file) {
        if (!download) {
            SetControl(d, "ComboBox3", 0);
            SetControl(d, "edtfileName", QString::fromStdString(file));
        }
        SelectRow(d, 0);
        if (!download) SetControl(d, "edtSegSize", 10);
        Press(d, download ? "btnDownAll" : "btnOK");
    }
    // The tool's transfer has ended: its row done and nothing running.
    static bool TransferDone(bool download) {
        if (download) return FFileDownload && FFileDownload->Rows().State(0) == TRowState::Done;
        return AFF1SetForm && AFF1SetForm->Rows().State(0) == TRowState::Done && AFF1SetForm->RunningRow() == -1;
    }
    // 文件下装 or 文件传输 of file (three segments) started for A and closed inside another
    // command's wait (a test scheme's pause) once its first segment went; closed() runs there
    // after the close: the channel's confirmation of that segment, handled. The same tool chosen
    // again (文件下装 inside the wait, where it shows without a loop of its own; 文件传输 after it,
    // as it is refused inside one) runs a new transfer to its end, its segments confirmed. sent()
    // counts the segments the channel carried; its count once closed() has returned is returned.
    int CloseInsideAWait(bool download, const std::string& file, const std::function<int()>& sent,
                         const std::function<void()>& closed) {
        int afterClose = -1;
        QPointer<QDialog> first;
        const auto closeInside = [&](QDialog& d) {
            EXPECT_TRUE(TerminalSim::WaitFor([&] { return sent() == 1; }, kSafetyMs));
            EXPECT_TRUE(WaitRunning());
            first = &d;
            d.reject();
            closed();
            afterClose = sent();
        };
        const auto again = [&](QDialog& d) {
            SelectOnly("1234-0001");
            StartTransfer(d, download, file);
            EXPECT_TRUE(TerminalSim::WaitFor([&] { return TransferDone(download); }, kSafetyMs));
            d.reject();
        };
        bool ran = false;
        struct TRan {
            bool& ran;
            ~TRan() { ran = true; }
        };
        if (download) {
            DownloadList(file, 3);
            QTimer::singleShot(0, [&] {
                const TRan mark{ran};
                window->MenuItem("mniN5")->trigger();
                if (!FFileDownload) return ADD_FAILURE() << "not shown";
                StartTransfer(*FFileDownload, true, file);
                closeInside(*FFileDownload);
                window->MenuItem("mniN5")->trigger();
                if (!FFileDownload || FFileDownload.data() == first) return ADD_FAILURE() << "no new window";
                again(*FFileDownload);
            });
            WaitUntil([&] { return ran; }, -1, "测试方案");
            EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, kSafetyBoundMs));
        } else {
            script.Then("TAFF1SetForm", [&](QDialog& d) {
                StartTransfer(d, false, file);
                QTimer::singleShot(0, &d, [&] {
                    const TRan mark{ran};
                    closeInside(d);
                });
                WaitUntil([&] { return ran; }, -1, "测试方案");
            });
            window->MenuItem("AFNFFN001")->trigger();
            EXPECT_TRUE(first.isNull());
            script.Then("TAFF1SetForm", again);
            window->MenuItem("AFNFFN001")->trigger();
        }
        EXPECT_TRUE(script.AllRun());
        return afterClose;
    }
    // A tick of the transfer's timer whose retry rounds pause a millisecond, not a second,
    // until over.
    void TickRounds(TTransfer& t, const std::function<bool()>& over) {
        SetWaitClockSpeed(1000);
        t.Tick();
        EXPECT_TRUE(TerminalSim::WaitFor(over, kSafetyMs));
        SetWaitClockSpeed(0.001);
    }
    // The commands over time that forms run for the terminal selected, each from its form
    // opened by its menu item, until it ended: 电能表配置设置 (three meters, one a frame, each
    // confirmed), 生产调试's 读取 (F1, F3 and F4 with pauses), 自动校表 (positions 1 and 2 on the
    // fake bench) and 手动校表's 校电压电流 (F202, then F25). The wait clock moves on only while
    // no web-service call is under way or queued, so a call ends before the next step.
    struct TFormRun {
        const char* Tool;
        std::function<void()> Run;
    };
    std::vector<TFormRun> FormRuns() {
        IniFile(env.File("Config.INI")).WriteString(BenchLib::kSection, BenchLib::kKey, FakeBenchLib::Path());
        BenchLib::Disconnect();
        THP8320::PortLister = [] { return QStringList{QStringLiteral("COM1"), QStringLiteral("COM3")}; };
        const auto driven = [this](const std::function<void()>& run) {
            QTimer clock;
            QObject::connect(&clock, &QTimer::timeout, [this] {
                if (window->Channels().WebCallsPending() == 0) AdvanceWaitClock(100);
            });
            clock.start(1);
            run();
        };
        return {
            {"电能表配置设置",
             [this, driven] {
                 driven([this] {
                     script.Then("TFA4F10_HexwellJiZhongQi", [](QDialog& d) {
                         auto& form = dynamic_cast<TFA4F10_HexwellJiZhongQi&>(d);
                         TControlValues v;
                         v.Table("lvPeiZhiCanShu") = {Meter(1), Meter(2), Meter(3)};
                         WriteControls(form, v);
                         SetControl(form, "edtSingleNum", "1");
                         Press(form, "BtnOK");
                         form.TableSaved = 1;
                         d.reject();
                     });
                     window->MenuItem("AFN4FN010")->trigger();
                 });
             }},
            {"生产调试",
             [this, driven] {
                 driven([this] {
                     script.Then("TProduceForm", [](QDialog& d) {
                         for (const char* g : {"CBF1", "CBF3", "CBF4"}) SetControl(d, g, true);
                         Press(d, "BtnCommParamGet");
                         d.reject();
                     });
                     window->MenuItem("P1")->trigger();
                 });
             }},
            {"自动校表",
             [this, driven] {
                 driven([this] {
                     prompt.answers.push_back(UiPrompt::Answer::Yes);
                     script.Then("TfrmVerifyMain", [](QDialog& d) {
                         SetControl(d, "cb3", false);
                         SetControl(d, "cb4", false);
                         Press(d, "butVerify");
                         const QStringList log = d.findChild<QPlainTextEdit*>("memoLog")->toPlainText().split('\n');
                         EXPECT_TRUE(log.back().endsWith(QStringLiteral("自动校表已停止！"))) << log.back().toStdString();
                         d.reject();
                     });
                     window->MenuItem("N3")->trigger();
                 });
                 // The question that started the run.
                 std::erase_if(prompt.calls, [](const RecordingPrompt::Call& c) {
                     return c.text.rfind("确认是", 0) == 0;
                 });
             }},
            {"手动校表",
             [this] {
                 // Its blocking pause moves the held clock on by itself; a call's deadline passes
                 // only as the test lets it.
                 script.Then("TA5F5XForm", [this](QDialog& d) {
                     Press(d, "BtnCaliCV");
                     // Closing the form is the operator's stop: it waits for the command's calls.
                     EXPECT_TRUE(TerminalSim::WaitFor([this] { return window->Channels().WebCallsPending() == 0; },
                                                      kSafetyMs));
                     d.reject();
                 });
                 window->MenuItem("N6")->trigger();
             }},
        };
    }

    // 手动校表's 校电压电流, pressed in its form opened from the menu, which is closed once the
    // command's calls have ended (the close is the operator's stop).
    void CalibrateVoltageAndCurrent() {
        script.Then("TA5F5XForm", [this](QDialog& d) {
            Press(d, "BtnCaliCV");
            EXPECT_TRUE(TerminalSim::WaitFor([this] { return window->Channels().WebCallsPending() == 0; }, kSafetyMs));
            d.reject();
        });
        window->MenuItem("N6")->trigger();
        EXPECT_TRUE(script.AllRun());
    }
    using TFramesAt = std::vector<std::pair<uint16_t, int64_t>>;  // Fn, and the wait clock then

    // The notice's texts; each about the tool and 1234-0001, and no box.
    std::vector<std::string> Told(const char* tool) {
        for (const RecordingPrompt::Call& n : prompt.Of(RecordingPrompt::Kind::Notice)) {
            EXPECT_EQ(n.about.Terminal, QStringLiteral("1234-0001")) << n.text;
            EXPECT_EQ(n.about.Tool, QString::fromUtf8(tool)) << n.text;
        }
        EXPECT_TRUE(prompt.Of(RecordingPrompt::Kind::Box).empty()) << prompt.Of(RecordingPrompt::Kind::Box)[0].text;
        return prompt.Notices();
    }

    MainFormEnv env;
    RecordingPrompt prompt;
    DialogScript script;
    std::unique_ptr<TMainForm> window;
};

// What the rounds of a tick say when the transfer's segments did not go: "停止下传" (or
// "取消/停止") finds nothing running.
const std::string kNothingRuns = "^_^还没开始下传文件^_^";

// ---------------------------------------------------------------- the terminal server

class CommandTargetTest : public CommandWindow {
protected:
    void SetUp() override {
        Start(2);
        if (HasFatalFailure()) return;
        const auto port = static_cast<quint16>(window->Channels().SvrSocket.ListeningPort());
        b.A2 = 2;
        for (TerminalSim* t : {&a, &b}) {
            t->DialServer(port);
            ASSERT_TRUE(TerminalSim::WaitFor([t] { return t->Connected(); }, kSafetyMs));
            t->Login();
            ASSERT_TRUE(TerminalSim::WaitFor([t] { return !t->ReceivedOf(0x00, 1).empty(); }, kSafetyMs));
        }
        a.AnswerRequests = false;  // A answers the command's frames when the test says
        window->SendEngine().Hooks.OnWrite = [this](int, const Bytes& bytes) {
            Bytes copy = bytes;
            for (const Frame& f : TerminalSim::Parse(copy))
                if (Of(f)) ++written_;
        };
    }

    // A frame of the command: its AFN and its Fn (0: any).
    bool Of(const Frame& f) const { return f.Afn == afn_ && (fn_ == 0 || f.Fn == fn_); }

    // Each frame of the command (afn, fn) that A receives: B answers it as A would, with its
    // own address, then beats; its second heartbeat confirmed, B's frames have all been handled
    // (the selection is B's), and A answers the frame, or the command's pause passes.
    void Drive(uint8_t afn, uint16_t fn, bool answered, int pauseMs) {
        afn_ = afn;
        fn_ = fn;
        written_ = 0;
        writtenAtRelease_.clear();
        a.OnFrame = [this, answered](const Frame& f) {
            if (!Of(f)) return;
            frame_ = f;
            beats_ = 2;
            if (answered) b.Send(AnswerTo(f));
            b.Heartbeat();
        };
        b.OnFrame = [this, answered, pauseMs](const Frame& f) {
            if (Of(f)) {
                // A frame that went astray: answered by both, so that the command goes on
                // and the test ends with what went where.
                if (answered) {
                    b.Send(AnswerTo(f));
                    a.Send(AnswerTo(f));
                } else
                    AdvanceWaitClock(pauseMs + 1);
                return;
            }
            if (f.Afn != 0x00 || f.Fn != 1 || beats_ == 0) return;
            if (--beats_ > 0) {
                b.Heartbeat();
                return;
            }
            writtenAtRelease_.push_back(written_);
            if (answered)
                a.Send(AnswerTo(*frame_));
            else
                AdvanceWaitClock(pauseMs + 1);  // a millisecond more: the clock counts in fractions
        };
    }

    TerminalSim a, b;
    // Each case starts afresh: nothing received or told, A alone selected.
    void NextCase() {
        a.Received.clear();
        b.Received.clear();
        prompt.calls.clear();
        SelectOnly("1234-0001");
    }
    uint8_t afn_ = 0;
    uint16_t fn_ = 0;
    int written_ = 0;                    // frames of the command written, to whichever terminal
    std::vector<int> writtenAtRelease_;  // of them, when B's frames before each release were handled
    std::optional<Frame> frame_;
    int beats_ = 0;
};

// Whatever the selection does meanwhile, every frame of a command started for A goes to A on
// A's connection, with A's address, none to B; B's answers move none of them on.
TEST_F(CommandTargetTest, EveryFrameOfACommandGoesToTheTerminalItWasStartedFor) {
    const std::string file = WriteFile("f.bin", Counting(40));  // four segments of 10 bytes
    struct Case {
        const char* name;
        uint8_t afn;
        uint16_t fn;    // 0: any
        bool answered;  // each frame waits for the terminal's answer, else for the pause
        int pauseMs;
        int frames;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"文件下装", 0x0F, 1, true, 0, 4,
         [&] {
             DownloadList(file, 4);
             Download();
         }},
        {"文件传输", 0x0F, 1, true, 0, 4, [&] { Transfer(file); }},
        {"电能表配置设置", 0x04, 10, true, 0, 3,
         [&] {
             script.Then("TFA4F10_HexwellJiZhongQi", [](QDialog& d) {
                 auto& form = dynamic_cast<TFA4F10_HexwellJiZhongQi&>(d);
                 TControlValues v;
                 v.Table("lvPeiZhiCanShu") = {Meter(1), Meter(2), Meter(3)};
                 WriteControls(form, v);
                 SetControl(form, "edtSingleNum", "1");  // one meter a frame
                 Press(form, "BtnOK");
                 form.TableSaved = 1;
                 d.reject();
             });
             window->MenuItem("AFN4FN010")->trigger();
         }},
        {"测试方案", 0x0C, 2, false, 1000, 3,
         [&] {
             window->MenuItem("NScheme")->trigger();
             TFormScheme& scheme = *window->findChildren<TFormScheme*>().back();
             for (const char* pn : {"1", "2", "3"}) {
                 SetControl(scheme, "EdtFN", "2");
                 SetControl(scheme, "edt1", pn);
                 Press(scheme, "BtnAdd");
             }
             Press(scheme, "BtnSend");
             scheme.close();
         }},
        {"分帧下发", 0x0C, 2, false, 500, 3,
         [&] {
             script.Then("TInputPnForm", {{"EdtPN", "1,2,3"}, {"cbb1", 1}}, "BtnOK");
             RunGuarded([&] { window->SendEngine().QueryFn(0x0C, 2, 2); });
         }},
        {"生产调试 通讯参数读取", 0x0A, 0, false, 100, 2,
         [&] {
             TProduceForm produce(window.get());
             produce.show();
             for (const char* box : {"CBF1", "CBF3", "CBF4", "CBF7"})
                 SetControl(produce, box, std::string(box) == "CBF1" || std::string(box) == "CBF3");
             Press(produce, "BtnCommParamGet");  // F1 and F3, each followed by a pause
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        Drive(c.afn, c.fn, c.answered, c.pauseMs);
        c.run();
        EXPECT_TRUE(script.AllRun());

        const std::vector<Frame> got = a.ReceivedOf(c.afn, c.fn);
        EXPECT_EQ(got.size(), static_cast<size_t>(c.frames));
        for (const Frame& f : got) EXPECT_EQ(f.A2, 1);
        if (c.afn == 0x0F) {
            for (size_t k = 0; k < got.size(); ++k) EXPECT_EQ(SegmentOf(got[k]), k);
        }
        EXPECT_TRUE(b.ReceivedOf(c.afn, c.fn).empty());
        EXPECT_EQ(written_, c.frames);
        // Once B's answer and beats before each release were handled, no frame had left early.
        std::vector<int> expected;
        for (int k = 1; k <= c.frames; ++k) expected.push_back(k);
        EXPECT_EQ(writtenAtRelease_, expected);
        // The selection did follow B meanwhile.
        EXPECT_TRUE(window->TermList().Selected(ItemOf("1234-0002")));
        EXPECT_FALSE(window->TermList().Selected(ItemOf("1234-0001")));
        EXPECT_TRUE(prompt.calls.empty()) << (prompt.calls.empty() ? "" : prompt.calls[0].text);
    }
}

// 文件下装 and 文件传输 closed inside another command's wait once their first segment went: the
// terminal's confirmation of that segment, handled inside the wait, sends no segment more; the
// tool chosen again runs a transfer of its own, from segment 0 to its end.
TEST_F(CommandTargetTest, ATransferClosedInsideAnotherCommandsWaitSendsNothingMore) {
    const std::string file = WriteFile("c.bin", Counting(30));
    afn_ = 0x0F;
    fn_ = 1;
    bool confirming = false;  // the new transfer's segments: A confirms each
    a.OnFrame = [&](const Frame& f) {
        if (confirming && f.Afn == 0x0F) a.Send(AnswerTo(f));
    };
    for (const bool download : {true, false}) {
        SCOPED_TRACE(download ? "文件下装" : "文件传输");
        NextCase();
        written_ = 0;
        confirming = false;
        const int afterClose = CloseInsideAWait(
            download, file, [&] { return written_; },
            [&] {
                ASSERT_TRUE(TerminalSim::WaitFor([&] { return a.ReceivedOf(0x0F, 1).size() == 1; }, kSafetyMs));
                a.Send(AnswerTo(a.ReceivedOf(0x0F, 1)[0]));
                // Handled, and what it posted run, once the window has confirmed two heartbeats after it.
                for (int beat = 0; beat < 2; ++beat) {
                    const size_t n = a.ReceivedOf(0x00, 1).size();
                    a.Heartbeat();
                    ASSERT_TRUE(TerminalSim::WaitFor([&] { return a.ReceivedOf(0x00, 1).size() > n; }, kSafetyMs));
                }
                confirming = true;
            });
        EXPECT_EQ(afterClose, 1);
        std::vector<uint32_t> segments;
        for (const Frame& f : a.ReceivedOf(0x0F, 1)) segments.push_back(SegmentOf(f));
        EXPECT_EQ(segments, (std::vector<uint32_t>{0, 0, 1, 2}));
        EXPECT_EQ(written_, 4);
        EXPECT_TRUE(b.ReceivedOf(0x0F).empty());
        EXPECT_TRUE(prompt.calls.empty()) << prompt.calls[0].text;
    }
}

// 手动校表's 校电压电流: F202 goes at the click and F25 four seconds of the wait clock after it went;
// a F202 that does not go (its terminal offline) stops the command there, told once.
TEST_F(CommandTargetTest, ManualCalibrationSendsF25FourSecondsAfterF202Went) {
    TFramesAt at;
    int64_t clicked = 0;
    window->SendEngine().Hooks.OnWrite = [&](int, const Bytes& bytes) {
        Bytes copy = bytes;
        for (const Frame& f : TerminalSim::Parse(copy))
            if (f.Afn == 0x05 || f.Afn == 0x0C) at.emplace_back(f.Fn, WaitClockNowMs() - clicked);
    };
    for (const bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        NextCase();
        at.clear();
        if (!online) {
            a.Close();
            ASSERT_TRUE(
                TerminalSim::WaitFor([&] { return !window->TermList().IsOnline(ItemOf("1234-0001")); }, kSafetyMs));
        }
        clicked = WaitClockNowMs();
        CalibrateVoltageAndCurrent();
        if (online) {
            EXPECT_EQ(at, (TFramesAt{{202, 0}, {25, 4000}}));
            EXPECT_TRUE(prompt.calls.empty()) << prompt.calls[0].text;
        } else {
            EXPECT_TRUE(at.empty());
            EXPECT_EQ(Told("手动校表"), std::vector<std::string>{"终端不在线，手动校表已停止。"});
        }
    }
}

// On the X desktop, as the operator does it: 手动校表 closed during the pause of 校电压电流 (its X,
// 取消 or Escape) and, as nothing seems to happen, 校电压电流 clicked again. Both wait in the X
// server's queue until the pause ends and are handled in order: the close, then the click, which
// reaches a closed form and runs nothing. One F202 and one F25 in all.
class DesktopManualCalibration : public CommandTargetTest {};

TEST_F(DesktopManualCalibration, ClosedDuringItsPauseWithAClickQueuedBehindSendsF202Once) {
    if (!XDesktop()) GTEST_SKIP() << "offscreen nothing is queued by a window system: run under X";
    std::vector<uint16_t> sent;  // the Fn of each frame of the form written
    std::function<void()> inThePause;
    window->SendEngine().Hooks.OnWrite = [&](int, const Bytes& bytes) {
        Bytes copy = bytes;
        for (const Frame& f : TerminalSim::Parse(copy)) {
            if (f.Afn != 0x05 && f.Afn != 0x0C) continue;
            sent.push_back(f.Fn);
            // F202 has gone: the pause follows at once, without the message loop.
            if (f.Fn == 202 && inThePause) std::exchange(inThePause, {})();
        }
    };
    for (const TQueuedClose how : kQueuedCloses) {
        SCOPED_TRACE(QueuedCloseName(how));
        NextCase();
        sent.clear();
        bool queued = false;
        script.Then("TA5F5XForm", [&](QDialog& d) {
            auto* calibrate = d.findChild<QPushButton*>(QStringLiteral("BtnCaliCV"));
            auto* cancel = d.findChild<QPushButton*>(QStringLiteral("BtnCancel"));
            // Escape goes to the window that has the keyboard.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d, kSafetyBoundMs));
            ASSERT_TRUE(QTest::qWaitFor([&] { return XInputFocus() == d.winId(); }, kSafetyMs));
            const TWindowEvents releases(d, QEvent::MouseButtonRelease);
            inThePause = [&] { queued = QueueCloseThenClick(d, how, *cancel, *calibrate); };
            ASSERT_TRUE(ClickWithTheMouse(*calibrate));
            // The first click, then what was queued in its pause: all handled.
            const int clicks = how == TQueuedClose::CancelButton ? 3 : 2;
            ASSERT_TRUE(QTest::qWaitFor([&] { return releases.count == clicks; }, kSafetyMs));
        });
        window->MenuItem("N6")->trigger();
        EXPECT_TRUE(script.AllRun());
        EXPECT_TRUE(script.leftOpen.isEmpty());
        EXPECT_TRUE(queued);
        EXPECT_EQ(sent, (std::vector<uint16_t>{202, 25}));
        EXPECT_TRUE(prompt.calls.empty()) << prompt.calls[0].text;
    }
}

// ---------------------------------------------------------------- cycles

class CycleTargetTest : public CommandTargetTest {
protected:
    // t answers the request f with its clock, then beats twice: its second heartbeat
    // confirmed, its answer and the first heartbeat (which selects it) have been handled.
    void AnswerAndBeat(TerminalSim& t, const Frame& f) {
        TerminalSim::Uplink u;
        u.Afn = 0x0C;
        u.Fn = 2;
        u.Seq = f.Seq & 0x0F;
        u.Data.assign(t.Clock.begin(), t.Clock.end());
        const size_t confirmed = t.ReceivedOf(0x00, 1).size();
        t.Send(u);
        t.Heartbeat();
        t.Heartbeat();
        ASSERT_TRUE(TerminalSim::WaitFor([&] { return t.ReceivedOf(0x00, 1).size() >= confirmed + 2; }, kSafetyMs));
    }
    // A listed again (a test deleted it): it logs in.
    void ListA() {
        if (ItemOf("1234-0001") >= 1) return;
        a.Login();
        ASSERT_TRUE(TerminalSim::WaitFor([&] { return ItemOf("1234-0001") >= 1; }, kSafetyMs));
    }
};

// The clock query and the self-defined frame's period send started for A, while B answers the
// same request and beats between the ticks (so the selection is B's at every tick): every
// tick to A on A's connection, none to B, and only A's answers counted.
TEST_F(CycleTargetTest, EveryTickGoesToTheTerminalTheCycleWasStartedForAndOnlyItsAnswersCount) {
    for (const bool clock : {true, false}) {
        SCOPED_TRACE(clock ? "定时查询日历时钟" : "自定义报文");
        NextCase();
        RunCycle(clock, [&](TCycleRun& run) {
            for (size_t k = 1; k <= 3; ++k) {
                k == 1 ? run.Start() : run.Tick();
                ASSERT_TRUE(TerminalSim::WaitFor([&] { return a.ReceivedOf(0x0C, 2).size() == k; }, kSafetyMs));
                const Frame asked = a.ReceivedOf(0x0C, 2).back();
                AnswerAndBeat(a, asked);
                AnswerAndBeat(b, asked);
                EXPECT_TRUE(window->TermList().Selected(ItemOf("1234-0002")));
                EXPECT_FALSE(window->TermList().Selected(ItemOf("1234-0001")));
                if (clock) {
                    EXPECT_EQ(run.Received(), QString::number(k));
                }
            }
            EXPECT_TRUE(run.Running());
        });
        for (const Frame& f : a.ReceivedOf(0x0C, 2)) EXPECT_EQ(f.A2, 1);
        EXPECT_TRUE(b.ReceivedOf(0x0C).empty());
        EXPECT_TRUE(prompt.calls.empty()) << prompt.calls[0].text;
    }
}

// Deleting the cycle's terminal stops the cycle at once: its form and the notice say why,
// once; nothing more is sent, however far the wait clock moves.
TEST_F(CycleTargetTest, ACycleWhoseTerminalIsDeletedStopsAndSaysWhyOnce) {
    const std::string why = "终端1234-0001已不在列表中";
    for (const bool clock : {true, false}) {
        SCOPED_TRACE(clock ? "定时查询日历时钟" : "自定义报文");
        ListA();
        NextCase();
        RunCycle(clock, [&](TCycleRun& run) {
            run.Start();
            ASSERT_TRUE(TerminalSim::WaitFor([&] { return a.ReceivedOf(0x0C, 2).size() == 1; }, kSafetyMs));
            AnswerAndBeat(b, a.ReceivedOf(0x0C, 2).back());  // the selection is B's
            SelectOnly("1234-0001");
            prompt.answers = {UiPrompt::Answer::Ok};
            window->TermList().DelMenuClick();
            ASSERT_EQ(ItemOf("1234-0001"), -1);
            EXPECT_FALSE(run.Running());
            EXPECT_EQ(run.State(), QStringLiteral("已停止：") + QString::fromStdString(why));

            AdvanceWaitClock(24 * 3600 * 1000);
            AnswerAndBeat(b, a.ReceivedOf(0x0C, 2).back());  // what was posted has run
            EXPECT_FALSE(run.Running());
        });
        EXPECT_EQ(a.ReceivedOf(0x0C).size(), 1u);
        EXPECT_TRUE(b.ReceivedOf(0x0C).empty());
        EXPECT_EQ(prompt.Notices(),
                  std::vector<std::string>{why + "，" + (clock ? "定时查询日历时钟" : "自定义报文") + "已停止。"});
        EXPECT_EQ(prompt.Of(RecordingPrompt::Kind::Box).size(), 1u);  // the question of the deletion
    }
}

// A transfer whose terminal is deleted after its first frame ends there: no further frame to
// anyone, one message, and nothing more however far the clock moves, also when a tick of its
// timer that was already due comes.
TEST_F(CommandTargetTest, ATransferWhoseTerminalIsDeletedEndsAndSaysSoOnce) {
    const std::string file = WriteFile("d.bin", Counting(40));  // four segments of 10 bytes
    afn_ = 0x0F;
    fn_ = 1;
    struct Case {
        const char* name;
        const char* told;
        size_t frames;  // of the transfer, before the deletion
        std::function<void()> open;
    };
    // Each form, once its transfer has sent `frames`: A deleted, the clock moved far, a tick
    // that was due; what the form holds then.
    bool idle = false;
    const auto deleteA = [&](size_t frames, QTimer* timer, const std::function<void()>& tick,
                             const std::function<int()> runningRow) {
        ASSERT_TRUE(TerminalSim::WaitFor([&] { return a.ReceivedOf(0x0F, 1).size() == frames; }, kSafetyMs));
        SelectOnly("1234-0001");
        window->TermList().DelMenu1();
        AdvanceWaitClock(3600 * 1000);
        // A tick that was due comes, its rounds' pauses short on a fast clock.
        SetWaitClockSpeed(1000);
        tick();
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        SetWaitClockSpeed(0.001);
        idle = !timer->isActive() && runningRow() == -1;
    };
    // 文件传输 in messages (order 0) or by group address (2), of 10-byte segments.
    const auto transfer = [&](int order, size_t frames) {
        script.Then("TAFF1SetForm", [&, order, frames](QDialog& d) {
            SetControl(d, "ComboBox3", order);
            SetControl(d, "Edit1", "1");
            SetControl(d, "edtfileName", QString::fromStdString(file));
            SelectRow(d, 0);
            SetControl(d, "edtSegSize", 10);
            Press(d, "btnOK");
            deleteA(frames, AFF1SetForm->Timer2, [] { AFF1SetForm->Timer2Timer(); },
                    [] { return AFF1SetForm->RunningRow(); });
            d.reject();
        });
        window->MenuItem("AFNFFN001")->trigger();
    };
    const Case cases[] = {
        {"文件下装", "终端1234-0001已不在列表中，文件下装已停止。", 1,
         [&] {
             DownloadList(file, 4);
             script.Then("TFFileDownload", [&](QDialog& d) {
                 SelectRow(d, 0);
                 Press(d, "btnDownAll");
                 deleteA(1, FFileDownload->Timer2, [] { FFileDownload->Timer2Timer(); },
                         [] { return FFileDownload->RunningRow(); });
                 d.reject();
             });
             window->MenuItem("mniN5")->trigger();
         }},
        {"文件传输", "终端1234-0001已不在列表中，文件传输已停止。", 1, [&] { transfer(0, 1); }},
        {"文件传输 组地址升级", "终端1234-0001已不在列表中，文件传输已停止。", 2,
         [&] {
             // A takes the group start; the segments follow one per delay, unanswered.
             a.OnFrame = [&](const Frame& f) {
                 if (f.Afn == 0x0F && a.ReceivedOf(0x0F, 1).size() == 1) a.Send(AnswerTo(f));
             };
             transfer(2, 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (ItemOf("1234-0001") < 0) {
            // Listed again, as a new entry, when it logs in.
            a.Login();
            ASSERT_TRUE(TerminalSim::WaitFor([&] { return ItemOf("1234-0001") >= 0; }, kSafetyMs));
        }
        NextCase();
        written_ = 0;
        idle = false;
        c.open();
        EXPECT_TRUE(script.AllRun());
        EXPECT_TRUE(idle);
        EXPECT_EQ(written_, static_cast<int>(c.frames));
        EXPECT_EQ(a.ReceivedOf(0x0F, 1).size(), c.frames);
        EXPECT_TRUE(b.ReceivedOf(0x0F, 1).empty());
        EXPECT_EQ(prompt.Notices(), std::vector<std::string>{c.told});
        EXPECT_EQ(prompt.calls.size(), 1u);
        a.OnFrame = nullptr;
    }
}

// A's connection has closed: A is listed but offline, and a transfer started for it stops at
// its first segment ("终端不在线！！！", the notice's, about the transfer). A logs in again
// before the tick: the tick's rounds send to A once more, and A's answer to the last of them
// takes the transfer on to its end.
TEST_F(CommandTargetTest, ATransferForAListedTerminalThatIsOfflineKeepsItsRoundsAndGoesOnWhenItIsBack) {
    const std::string file = WriteFile("o.bin", Counting(40));  // four segments of 10 bytes
    const auto port = static_cast<quint16>(window->Channels().SvrSocket.ListeningPort());
    const auto online = [&] {
        const int item = ItemOf("1234-0001");
        return item >= 1 && window->TermList().IsOnline(item);
    };
    afn_ = 0x0F;
    fn_ = 1;
    for (const TWay way : {TWay::Download, TWay::Messages}) {
        SCOPED_TRACE(way == TWay::Download ? "文件下装" : "文件传输");
        a.Close();
        ASSERT_TRUE(TerminalSim::WaitFor([&] { return ItemOf("1234-0001") >= 1 && !online(); }, kSafetyMs));
        NextCase();
        written_ = 0;
        // A keeps the segments of the rounds unanswered until the test lets it answer.
        bool answer = false;
        std::vector<Frame> held;
        a.OnFrame = [&](const Frame& f) {
            if (!Of(f)) return;
            if (answer)
                a.Send(AnswerTo(f));
            else
                held.push_back(f);
        };
        RunTransfer(way, file, [&](TTransfer& t) {
            EXPECT_EQ(t.Running(), -1);
            EXPECT_EQ(t.Rows().State(0), TRowState::Idle);
            EXPECT_TRUE(t.Timer->isActive());
            EXPECT_EQ(written_, 0);
            EXPECT_EQ(Told(t.Tool), std::vector<std::string>{"终端不在线！！！"});

            a.DialServer(port);
            ASSERT_TRUE(TerminalSim::WaitFor([&] { return a.Connected(); }, kSafetyMs));
            a.Login();
            ASSERT_TRUE(TerminalSim::WaitFor(online, kSafetyMs));
            // Three rounds, each resuming at segment 0; only the first found nothing running.
            TickRounds(t, [&] { return written_ == 3; });
            EXPECT_EQ(Told(t.Tool), (std::vector<std::string>{"终端不在线！！！", kNothingRuns}));
            ASSERT_TRUE(TerminalSim::WaitFor([&] { return held.size() == 3; }, kSafetyMs));
            answer = true;
            a.Send(AnswerTo(held.back()));
            EXPECT_TRUE(TerminalSim::WaitFor(
                [&] { return t.Rows().State(0) == TRowState::Done && t.Running() == -1; }, kSafetyMs));
        });
        std::vector<uint32_t> segments;
        for (const Frame& f : a.ReceivedOf(0x0F, 1)) segments.push_back(SegmentOf(f));
        EXPECT_EQ(segments, (std::vector<uint32_t>{0, 0, 0, 1, 2, 3}));
        EXPECT_TRUE(b.ReceivedOf(0x0F, 1).empty());
        EXPECT_EQ(prompt.Notices().size(), 2u);
        a.OnFrame = nullptr;
    }
}

// A command over time started for A while A is offline on the terminal server stops at its
// first frame: nothing goes out, and the notice says why once, about A and the command, never
// in a box (not one per frame of a point list).
TEST_F(CommandTargetTest, ACommandOverTimeForAnOfflineTerminalStopsAtItsFirstFrameToldOnce) {
    a.Close();
    ASSERT_TRUE(TerminalSim::WaitFor(
        [&] { return ItemOf("1234-0001") >= 1 && !window->TermList().IsOnline(ItemOf("1234-0001")); }, kSafetyMs));
    window->SendEngine().Hooks.Delay = [](unsigned) {};  // a point list's pacing
    afn_ = 0x0C;
    fn_ = 0;
    struct Case {
        const char* tool;
        std::function<void()> run;
    };
    const auto cycle = [&](bool clock) {
        RunCycle(clock, [&](TCycleRun& run) {
            run.Start();
            EXPECT_FALSE(run.Running());
            EXPECT_EQ(run.State(), QStringLiteral("已停止：终端不在线！！！"));
        });
    };
    std::vector<Case> cases = {
        {"定时查询日历时钟", [&] { cycle(true); }},
        {"自定义报文", [&] { cycle(false); }},
        {"分帧下发",
         [&] {
             script.Then("TInputPnForm", {{"EdtPN", "1,2,3"}, {"cbb1", 1}}, "BtnOK");
             window->MenuItem(QStringLiteral("AFNCF137"))->trigger();
             EXPECT_TRUE(script.AllRun());
         }},
    };
    // The forms' commands: nothing of them is written.
    for (const TFormRun& run : FormRuns())
        cases.push_back({run.Tool, [&, run] {
                             auto& onWrite = window->SendEngine().Hooks.OnWrite;
                             const auto kept = std::exchange(onWrite, [](int, const Bytes&) { ADD_FAILURE(); });
                             run.Run();
                             onWrite = kept;
                             EXPECT_TRUE(script.AllRun());
                         }});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        NextCase();
        c.run();
        EXPECT_EQ(Told(c.tool), std::vector<std::string>{std::string("终端不在线，") + c.tool + "已停止。"});
        EXPECT_TRUE(b.ReceivedOf(0x0C).empty());
    }
    // Nothing of a command reached the channel but the self-defined frame's one try.
    EXPECT_EQ(written_, 1);
}

// A period send of a frame to A and B, B offline: A gets the frame, and the stop names B, whose
// frame did not go.
TEST_F(CommandTargetTest, APeriodSendToTwoTerminalsNamesTheOneWhoseFrameDidNotGo) {
    b.Close();
    ASSERT_TRUE(TerminalSim::WaitFor(
        [&] { return ItemOf("1234-0002") >= 1 && !window->TermList().IsOnline(ItemOf("1234-0002")); }, kSafetyMs));
    NextCase();
    window->TermList().SetSelected(ItemOf("1234-0002"), true);
    RunCycle(false, [&](TCycleRun& run) {
        run.Start();
        EXPECT_FALSE(run.Running());
        EXPECT_EQ(run.State(), QStringLiteral("已停止：终端不在线！！！"));
    });
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return a.ReceivedOf(0x0C, 2).size() == 1; }, kSafetyMs));
    EXPECT_EQ(prompt.Notices(), std::vector<std::string>{"终端不在线，自定义报文已停止。"});
    const std::vector<RecordingPrompt::Call> notices = prompt.Of(RecordingPrompt::Kind::Notice);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].about.Terminal, QStringLiteral("1234-0002"));
    EXPECT_TRUE(prompt.Of(RecordingPrompt::Kind::Box).empty());
}

// A command that asks through a dialog before it sends (the point dialog, the date dialog, the
// counted-table query, the meter range, an editor's OK) is chosen with A selected; B beats while
// the dialog is open, so the selection follows B: the frame goes to A alone.
TEST_F(CommandTargetTest, AFrameAfterADialogGoesToTheTerminalChosenWithTheCommand) {
    struct Case {
        const char* name;
        uint8_t afn;
        uint16_t fn;
        uint16_t pn;
        const char* dialog;
        std::function<void(QDialog&)> confirm;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"点号", 0x0C, 2, 3, "TInputPnForm",
         [](QDialog& d) {
             SetControl(d, "EdtPN", "3");
             Press(d, "BtnOK");
         },
         [&] { RunGuarded([&] { window->SendEngine().QueryFn(0x0C, 2, 3); }); }},
        {"数据时标", 0x0D, 3, 0, "TInputDateForm", [](QDialog& d) { Press(d, "BtnOK"); },
         [&] { RunGuarded([&] { window->SendEngine().QueryHistory(0x0D, 3, 3, 0); }); }},
        {"参数查询", 0x0A, 14, 0, "TGetFrm",
         [](QDialog& d) {
             SetControl(d, "Cnt", "2");
             SetControl(d, "txtStart", "1");
             Press(d, "Button1");
         },
         [&] { window->MenuItem("AFNAFN014")->trigger(); }},
        {"表数量和表序号", 0x0A, 63, 0, "TMeterForm", [](QDialog& d) { Press(d, "Yes"); },
         [&] { window->MenuItem("AFNAFN063")->trigger(); }},
        {"允许合闸", 0x05, 2, 2, "TA5F2SetForm",
         [](QDialog& d) {
             SetControl(d, "ControlEdit", "2");
             Press(d, "CommitButton");
         },
         [&] { window->MenuItem("AFN5FN002")->trigger(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        afn_ = c.afn;
        fn_ = c.fn;
        written_ = 0;
        script.Then(c.dialog, [&](QDialog& d) {
            // B's heartbeat handled (confirmed): the selection is B's.
            b.Heartbeat();
            EXPECT_TRUE(TerminalSim::WaitFor([&] { return !b.ReceivedOf(0x00, 1).empty(); }, kSafetyMs));
            EXPECT_TRUE(window->TermList().Selected(ItemOf("1234-0002")));
            c.confirm(d);
        });
        c.run();
        EXPECT_TRUE(script.AllRun());
        // The frame reached one of them.
        EXPECT_TRUE(TerminalSim::WaitFor(
            [&] { return !a.ReceivedOf(c.afn, c.fn).empty() || !b.ReceivedOf(c.afn, c.fn).empty(); }, kSafetyMs));
        EXPECT_EQ(written_, 1);
        EXPECT_TRUE(b.ReceivedOf(c.afn, c.fn).empty());
        const std::vector<Frame> got = a.ReceivedOf(c.afn, c.fn);
        EXPECT_EQ(got.size(), 1u);
        for (const Frame& f : got) {
            EXPECT_EQ(f.A2, 1);
            EXPECT_EQ(f.Pn, c.pn);
        }
        EXPECT_FALSE(window->TermList().Selected(ItemOf("1234-0001")));
        EXPECT_TRUE(prompt.calls.empty()) << prompt.calls[0].text;
    }
}

// ---------------------------------------------------------------- the web-service channel

// The text between open and close in text.
std::string Between(const std::string& text, const std::string& open, const std::string& close) {
    const size_t from = text.find(open);
    if (from == std::string::npos) return {};
    const size_t to = text.find(close, from + open.size());
    return to == std::string::npos ? std::string() : text.substr(from + open.size(), to - from - open.size());
}

// The sourceXml text of a posted envelope.
std::string SourceXml(const std::string& body) {
    QXmlStreamReader xr(QByteArray::fromStdString(body));
    while (!xr.atEnd())
        if (xr.readNext() == QXmlStreamReader::StartElement && xr.name() == QLatin1String("sourceXml"))
            return xr.readElementText().toStdString();
    return {};
}

class WebTransferTest : public CommandWindow {
protected:
    void SetUp() override {
        Start(3, [this](IniFile& com) {
            com.WriteString("WebService", "WebService地址", http.Url("/axis2/services/PolderDelegator"));
            com.WriteString("WebService", "WebService延时", "600");  // the held clock never reaches it
        });
        if (HasFatalFailure()) return;
        window->Channels().SetWebService(http.Url("/axis2/services/PolderDelegator"));
        window->TermList().Add("1234-0001");
        window->TermList().Add("1234-0002");
        SelectOnly("1234-0001");
        b.A2 = 2;
        // Each call: the terminal named, the segment sent; the reply holds B's answer to it
        // first, then A's, and the selection has moved to B meanwhile.
        http.responder = [this](const HttpEndpoint::Request& r) {
            const std::string xml = SourceXml(r.body);
            addresses.push_back(Between(xml, "<rtuAddress>", "</rtuAddress>"));
            Bytes bytes = HexBytes(Between(xml, "<frameContent>", "</frameContent>"));
            const std::vector<Frame> frames = TerminalSim::Parse(bytes);
            if (frames.size() != 1) return std::optional<HttpEndpoint::Response>();
            segments.push_back(SegmentOf(frames[0]));
            SelectOnly("1234-0002");
            const std::string reply = Hex(b.Build(AnswerTo(frames[0]))) + " " + Hex(a.Build(AnswerTo(frames[0])));
            return std::optional<HttpEndpoint::Response>(
                {200, "text/xml", SoapReturn("<frameContent>" + reply + "</frameContent>")});
        };
    }

    HttpEndpoint http;
    TerminalSim a, b;  // only build the answers
    std::vector<std::string> addresses;
    std::vector<uint32_t> segments;
};

// 手动校表's 校电压电流 over the web service: F202's call reaches the service at the click, and F25's
// four seconds of the wait clock after it ended; a F202 whose call fails stops the command
// there, told once.
TEST_F(WebTransferTest, ManualCalibrationCallsF25FourSecondsAfterF202Went) {
    // The held clock at its own pace: a call's deadline is looked at as often as it is passed.
    SetWaitClockSpeed(1);
    const HttpEndpoint::Responder answer = http.responder;
    std::vector<std::optional<TCallFailure>> cases = {std::nullopt};
    for (const TCallFailure& failure : CallFailures()) cases.emplace_back(failure);
    for (const std::optional<TCallFailure>& failure : cases) {
        SCOPED_TRACE(failure ? failure->why : "answered");
        http.requests.clear();
        prompt.calls.clear();
        SelectOnly("1234-0001");
        TFramesAt at;
        const int64_t clicked = WaitClockNowMs();
        http.responder = [&](const HttpEndpoint::Request& r) {
            Bytes bytes = HexBytes(Between(SourceXml(r.body), "<frameContent>", "</frameContent>"));
            for (const Frame& f : TerminalSim::Parse(bytes)) at.emplace_back(f.Fn, WaitClockNowMs() - clicked);
            if (!failure) return answer(r);
            if (!failure->answer) AdvanceWaitClock(600000);
            return failure->answer;
        };
        CalibrateVoltageAndCurrent();
        ASSERT_TRUE(TerminalSim::WaitFor([&] { return window->Channels().WebCallsPending() == 0; }, kSafetyMs));
        QCoreApplication::processEvents();
        if (!failure) {
            EXPECT_EQ(at, (TFramesAt{{202, 0}, {25, 4000}}));
            EXPECT_TRUE(prompt.calls.empty()) << prompt.calls[0].text;
        } else {
            ASSERT_EQ(at.size(), 1u);
            EXPECT_EQ(at[0].first, 202);
            EXPECT_EQ(Told("手动校表"), std::vector<std::string>{std::string(failure->why) + "，手动校表已停止。"});
        }
    }
    http.responder = answer;
}

// 手动校表 closed while its F202 waits queued behind the operator's call: F202 never reaches the
// service, and the pane's F202 is followed by the line that it did not go.
TEST_F(WebTransferTest, ManualCalibrationClosedWhileItsF202WaitsQueuedSendsNothingAndSaysSo) {
    const HttpEndpoint::Responder answer = http.responder;
    std::vector<uint16_t> called;  // the Fn of each frame that reached the service
    std::optional<HttpEndpoint::Response> held;
    http.responder = [&](const HttpEndpoint::Request& r) {
        Bytes bytes = HexBytes(Between(SourceXml(r.body), "<frameContent>", "</frameContent>"));
        for (const Frame& f : TerminalSim::Parse(bytes)) called.push_back(f.Fn);
        if (called.size() > 1) return answer(r);
        held = answer(r);  // the operator's call is held until the form has closed
        return std::optional<HttpEndpoint::Response>();
    };
    window->SendEngine().SendRequest(0x0C, 2, 0);
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return held.has_value(); }, kSafetyMs));
    // The run waits on F202's call; the form closes once that call is queued.
    QPointer<QDialog> shown;
    QTimer close;
    QObject::connect(&close, &QTimer::timeout, [&] {
        if (shown && shown->isVisible() && window->Channels().WebCallsPending() == 2) shown->reject();
    });
    close.start(1);
    script.Then("TA5F5XForm", [&](QDialog& d) {
        shown = &d;
        Press(d, "BtnCaliCV");
        EXPECT_FALSE(d.isVisible());
    });
    window->MenuItem("N6")->trigger();
    EXPECT_TRUE(script.AllRun());
    ASSERT_TRUE(http.Answer(0, *held));
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return window->Channels().WebCallsPending() == 0; }, kSafetyMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(called, std::vector<uint16_t>{2});

    // The F202 shown, and after it the line with that frame.
    const std::string pane = window->RichEdit1->Text();
    const std::string notSent = std::string(TChannels::kWebCallUnpostedText) + "：";
    const size_t line = pane.find(notSent);
    ASSERT_NE(line, std::string::npos) << pane;
    Bytes dropped = HexBytes(pane.substr(line + notSent.size(), pane.find('\n', line) - line - notSent.size()));
    const std::vector<Frame> frames = TerminalSim::Parse(dropped);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].Fn, 202);
    EXPECT_LT(pane.rfind("Send Frame (", line), line);
    EXPECT_EQ(pane.find(notSent, line + 1), std::string::npos);
    EXPECT_TRUE(prompt.calls.empty()) << prompt.calls[0].text;
    http.responder = answer;
}

// The same over the web service: the first segment's call is under way when the window closes,
// and its reply, which confirms that segment, comes inside the wait; no call follows it, and the
// tool chosen again runs a transfer of its own to its end.
TEST_F(WebTransferTest, ATransferClosedInsideAnotherCommandsWaitCallsNothingMore) {
    const std::string file = WriteFile("c.bin", Counting(30));
    const HttpEndpoint::Responder answer = http.responder;
    for (const bool download : {true, false}) {
        SCOPED_TRACE(download ? "文件下装" : "文件传输");
        segments.clear();
        http.requests.clear();
        prompt.calls.clear();
        SelectOnly("1234-0001");
        // The first call's reply is held until the window has closed.
        std::optional<HttpEndpoint::Response> held;
        http.responder = [&](const HttpEndpoint::Request& r) {
            if (http.requests.size() > 1) return answer(r);
            held = answer(r);
            return std::optional<HttpEndpoint::Response>();
        };
        const int afterClose = CloseInsideAWait(
            download, file, [&] { return static_cast<int>(http.requests.size()); },
            [&] {
                ASSERT_TRUE(held && http.Answer(0, *held));
                ASSERT_TRUE(TerminalSim::WaitFor([&] { return window->Channels().WebCallsPending() == 0; }, kSafetyMs));
                QCoreApplication::processEvents();
            });
        EXPECT_EQ(afterClose, 1);
        EXPECT_EQ(segments, (std::vector<uint32_t>{0, 0, 1, 2}));
        EXPECT_TRUE(prompt.calls.empty()) << prompt.calls[0].text;
    }
    http.responder = answer;
}

// 文件下装 and 文件传输 closed while the call of their next segment (posted from the reply to the
// one before) is under way, with the operator's own call queued behind it: a call whose request
// has not left yet is abandoned, and nothing of it reaches the service; one whose request the
// service has goes on, and its reply, which confirms it, moves nothing. The operator's call goes
// next either way (a call of the transfer would have reached the service before it), and
// nothing is told.
TEST_F(WebTransferTest, ATransferClosedWhileItsNextSegmentsCallIsUnderWaySendsNothingAfter) {
    const std::string file = WriteFile("n.bin", Counting(30));
    const HttpEndpoint::Responder answer = http.responder;
    std::function<void(const std::string&)>& output = window->Channels().Hooks.OutputMessage;
    const std::function<void(const std::string&)> shown = output;
    // The segment of a frame text (a request line, a posted call), or -1 for any other frame.
    const auto segmentIn = [](const std::string& text) {
        Bytes bytes = HexBytes(Between(text, "<frameContent>", "</frameContent>"));
        const std::vector<Frame> frames = TerminalSim::Parse(bytes);
        return frames.size() == 1 && frames[0].Afn == 0x0F ? static_cast<int64_t>(SegmentOf(frames[0])) : -1;
    };
    for (const bool download : {true, false})
        for (const bool written : {false, true}) {
            SCOPED_TRACE(std::string(download ? "文件下装" : "文件传输") + (written ? ", written" : ", not written"));
            http.requests.clear();
            prompt.calls.clear();
            SelectOnly("1234-0001");
            if (download) DownloadList(file, 3);
            // What reached the service: segments, and -1 for the operator's call.
            std::vector<int64_t> called;
            std::optional<HttpEndpoint::Response> held;
            http.responder = [&](const HttpEndpoint::Request& r) {
                called.push_back(segmentIn(SourceXml(r.body)));
                std::optional<HttpEndpoint::Response> reply = answer(r);
                if (!written || called.back() != 1) return reply;
                held = reply;
                return std::optional<HttpEndpoint::Response>();
            };
            QPointer<QDialog> form;
            const auto closeBehind = [&] {
                window->SendEngine().SendRequest(0x0C, 2, 0);
                EXPECT_EQ(window->Channels().WebCallsPending(), 2u);
                form->reject();
            };
            // Segment 1's call is posted right after its request line: the form closes from the
            // message loop before anything else happens there.
            output = [&](const std::string& line) {
                shown(line);
                if (!written && segmentIn(line) == 1)
                    QMetaObject::invokeMethod(window.get(), closeBehind, Qt::QueuedConnection);
            };
            script.Then(download ? "TFFileDownload" : "TAFF1SetForm", [&](QDialog& d) {
                form = &d;
                StartTransfer(d, download, file);
                if (written) {
                    ASSERT_TRUE(TerminalSim::WaitFor([&] { return held.has_value(); }, kSafetyMs));
                    closeBehind();
                    ASSERT_TRUE(http.Answer(1, *held));
                }
                EXPECT_TRUE(TerminalSim::WaitFor([&] { return !called.empty() && called.back() == -1; }, kSafetyMs));
            });
            window->MenuItem(download ? "mniN5" : "AFNFFN001")->trigger();
            EXPECT_TRUE(script.AllRun());
            EXPECT_TRUE(form.isNull() || !form->isVisible());
            ASSERT_TRUE(TerminalSim::WaitFor([&] { return window->Channels().WebCallsPending() == 0; }, kSafetyMs));
            QCoreApplication::processEvents();
            EXPECT_EQ(called, (written ? std::vector<int64_t>{0, 1, -1} : std::vector<int64_t>{0, -1}));
            EXPECT_TRUE(prompt.calls.empty()) << prompt.calls[0].text;
        }
    output = shown;
    http.responder = answer;
}

// Five segments over the web service, each confirmed inside its own call: after the last, the
// form is idle (no timer that could send again or show a box, however far the clock moves);
// every segment went to A once, in order, though the selection was B's.
TEST_F(WebTransferTest, AFinishedTransferIsIdleAndWentToItsTerminal) {
    const std::string file = WriteFile("w.bin", Counting(50));
    for (const bool download : {true, false}) {
        SCOPED_TRACE(download ? "文件下装" : "文件传输");
        addresses.clear();
        segments.clear();
        http.requests.clear();
        prompt.calls.clear();
        SelectOnly("1234-0001");
        bool idle = false;
        if (download) {
            DownloadList(file, 5);
            script.Then("TFFileDownload", [&](QDialog& d) {
                SelectRow(d, 0);
                Press(d, "btnDownAll");
                EXPECT_TRUE(TerminalSim::WaitFor([] { return FFileDownload->Rows().State(0) == TRowState::Done; }, kSafetyMs));
                idle = FFileDownload->RunningRow() == -1 && !FFileDownload->Timer2->isActive();
                d.reject();
            });
            window->MenuItem("mniN5")->trigger();
        } else {
            script.Then("TAFF1SetForm", [&](QDialog& d) {
                SetControl(d, "ComboBox3", 0);
                SetControl(d, "edtfileName", QString::fromStdString(file));
                SelectRow(d, 0);
                SetControl(d, "edtSegSize", 10);
                Press(d, "btnOK");
                EXPECT_TRUE(TerminalSim::WaitFor([] {
                    return AFF1SetForm->Rows().State(0) == TRowState::Done && AFF1SetForm->RunningRow() == -1;
                }, kSafetyMs));
                idle = !AFF1SetForm->Timer2->isActive();
                d.reject();
            });
            window->MenuItem("AFNFFN001")->trigger();
        }
        EXPECT_TRUE(script.AllRun());
        EXPECT_TRUE(idle);
        EXPECT_EQ(segments, (std::vector<uint32_t>{0, 1, 2, 3, 4}));
        EXPECT_EQ(addresses, std::vector<std::string>(5, "12340001"));
        EXPECT_EQ(http.requests.size(), 5u);
        EXPECT_TRUE(prompt.calls.empty()) << prompt.calls[0].text;
    }
}

// The cycles over the web service: every call names the cycle's terminal, though each reply
// moves the selection to B.
TEST_F(WebTransferTest, EveryCallOfACycleNamesTheTerminalItWasStartedFor) {
    for (const bool clock : {true, false}) {
        SCOPED_TRACE(clock ? "定时查询日历时钟" : "自定义报文");
        addresses.clear();
        prompt.calls.clear();
        SelectOnly("1234-0001");
        // A call is posted and its reply handled when it comes: each tick after the last ended.
        const auto called = [&](size_t n) {
            return TerminalSim::WaitFor(
                [&] { return addresses.size() == n && !window->SendEngine().WebCallBusy(); }, kSafetyMs);
        };
        RunCycle(clock, [&](TCycleRun& run) {
            run.Start();
            ASSERT_TRUE(called(1));
            run.Tick();
            ASSERT_TRUE(called(2));
            run.Tick();
            ASSERT_TRUE(called(3));
            EXPECT_TRUE(run.Running());
        });
        EXPECT_EQ(addresses, std::vector<std::string>(3, "12340001"));
        EXPECT_TRUE(prompt.calls.empty()) << prompt.calls[0].text;
    }
}

// A command whose frames follow each other in calls of their own (F9 for groups 1 and 9): the
// selection moves to B during the first call, and the second frame still names A.
TEST_F(WebTransferTest, EveryFrameOfACommandNamesItsTerminal) {
    script.Then("TA5F9SetForm", {{"ControlEdit", "1,9"}, {"StyleEdit", "1"}}, "CommitButton");
    window->MenuItem("AFN5FN009")->trigger();
    EXPECT_TRUE(script.AllRun());
    // Calls are posted: wait until both went and the last one ended.
    EXPECT_TRUE(TerminalSim::WaitFor(
        [&] { return addresses.size() == 2 && !window->SendEngine().WebCallBusy(); }, kSafetyMs));
    EXPECT_EQ(addresses, std::vector<std::string>(2, "12340001"));
    EXPECT_TRUE(prompt.calls.empty()) << prompt.calls[0].text;
}

// A form's command over time whose first call fails (no answer within its time-out, an HTTP
// error, the service's exception answer): that call is the only one, what the command queued
// behind it never reaches the service, the command stops, and the notice says so once about the
// command and its terminal.
TEST_F(WebTransferTest, AFormsCommandWhoseCallFailsStopsThereToldOnce) {
    // The held clock at its own pace: a call's deadline is looked at as often as it is
    // passed; no timer here ticks by itself.
    SetWaitClockSpeed(1);
    for (const TCallFailure& failure : CallFailures())
        for (const TFormRun& run : FormRuns()) {
            SCOPED_TRACE(std::string(run.Tool) + " " + failure.why);
            http.requests.clear();
            prompt.calls.clear();
            http.responder = [&failure](const HttpEndpoint::Request&) {
                if (!failure.answer) AdvanceWaitClock(600000);
                return failure.answer;
            };
            run.Run();
            EXPECT_TRUE(script.AllRun());
            ASSERT_TRUE(TerminalSim::WaitFor([&] { return window->Channels().WebCallsPending() == 0; }, kSafetyMs));
            QCoreApplication::processEvents();
            EXPECT_EQ(http.requests.size(), 1u);
            EXPECT_EQ(Told(run.Tool), std::vector<std::string>{std::string(failure.why) + "，" + run.Tool + "已停止。"});
        }
}

// A form closed while its run waits on its first call: the close is the operator's stop, so
// nothing the run had still to send reaches the service, and the end of that call (it fails)
// tells nothing.
TEST_F(WebTransferTest, AFormClosedWhileItsRunWaitsOnItsCallSendsNothingMore) {
    SetWaitClockSpeed(1);
    http.responder = [](const HttpEndpoint::Request&) { return std::optional<HttpEndpoint::Response>(); };
    IniFile(env.File("Config.INI")).WriteString(BenchLib::kSection, BenchLib::kKey, FakeBenchLib::Path());
    BenchLib::Disconnect();
    THP8320::PortLister = [] { return QStringList{QStringLiteral("COM1"), QStringLiteral("COM3")}; };
    struct Case {
        const char* form;
        const char* item;
        std::function<void(QDialog&)> start;  // returns once the run has ended
    };
    const Case cases[] = {
        {"TFA4F10_HexwellJiZhongQi", "AFN4FN010",
         [](QDialog& d) {
             auto& form = dynamic_cast<TFA4F10_HexwellJiZhongQi&>(d);
             TControlValues v;
             v.Table("lvPeiZhiCanShu") = {Meter(1), Meter(2), Meter(3)};
             WriteControls(form, v);
             SetControl(form, "edtSingleNum", "1");
             form.TableSaved = 1;
             Press(form, "BtnOK");
         }},
        {"TProduceForm", "P1",
         [](QDialog& d) {
             for (const char* g : {"CBF1", "CBF3", "CBF4"}) SetControl(d, g, true);
             Press(d, "BtnCommParamGet");
         }},
        {"TfrmVerifyMain", "N3",
         [this](QDialog& d) {
             prompt.answers.push_back(UiPrompt::Answer::Yes);
             SetControl(d, "cb3", false);
             SetControl(d, "cb4", false);
             Press(d, "butVerify");
         }},
        {"TA5F5XForm", "N6", [](QDialog& d) { Press(d, "BtnCaliCV"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        http.requests.clear();
        prompt.calls.clear();
        // The clock moves on while no call is under way; the form closes once its first call is.
        QPointer<QDialog> shown;
        QTimer drive;
        QObject::connect(&drive, &QTimer::timeout, [&] {
            if (window->Channels().WebCallsPending() == 0) AdvanceWaitClock(100);
            if (shown && shown->isVisible() && http.requests.size() == 1) shown->reject();
        });
        drive.start(1);
        script.Then(c.form, [&](QDialog& d) {
            shown = &d;
            c.start(d);
            EXPECT_TRUE(TerminalSim::WaitFor([&] { return http.requests.size() == 1; }, kSafetyMs));
            if (d.isVisible()) d.reject();
        });
        window->MenuItem(c.item)->trigger();
        EXPECT_TRUE(script.AllRun());
        ASSERT_TRUE(http.Answer(0, ExceptionAnswer()));
        ASSERT_TRUE(TerminalSim::WaitFor([&] { return window->Channels().WebCallsPending() == 0; }, kSafetyMs));
        QCoreApplication::processEvents();
        EXPECT_EQ(http.requests.size(), 1u);
        EXPECT_TRUE(prompt.Notices().empty()) << prompt.Notices()[0];
    }
}

// ---------------------------------------------------------------- a channel switched mid-command

// The clock query started on the terminal server for A, then the channel switched to the
// front-end processor, the web service and the terminal server again, a tick on each: every
// answer of A, whichever channel brought it, counts as the cycle's.
class ChannelSwitchTest : public CommandWindow {
protected:
    void SetUp() override {
        Start(2);
        if (HasFatalFailure()) return;
        serverPort = static_cast<quint16>(window->Channels().SvrSocket.ListeningPort());
        DialIn();
        // A behind the front-end processor, and in the service's replies.
        frontPort = front.ListenAsFrontEnd();
        http.responder = [this](const HttpEndpoint::Request& r) {
            const std::string xml = SourceXml(r.body);
            Bytes bytes = HexBytes(Between(xml, "<frameContent>", "</frameContent>"));
            const std::vector<Frame> frames = TerminalSim::Parse(bytes);
            if (frames.size() != 1) return std::optional<HttpEndpoint::Response>();
            TerminalSim::Uplink u;
            u.Afn = 0x0C;
            u.Fn = 2;
            u.Seq = frames[0].Seq & 0x0F;
            u.Data.assign(a.Clock.begin(), a.Clock.end());
            return std::optional<HttpEndpoint::Response>(
                {200, "text/xml", SoapReturn("<frameContent>" + Hex(a.Build(u)) + "</frameContent>")});
        };
    }
    void DialIn() {
        a.DialServer(serverPort);
        ASSERT_TRUE(TerminalSim::WaitFor([this] { return a.Connected(); }, kSafetyMs));
        a.Login();
        ASSERT_TRUE(TerminalSim::WaitFor([this] { return ItemOf("1234-0001") >= 1 &&
                                                         window->TermList().IsOnline(ItemOf("1234-0001")); },
                                         kSafetyMs));
        SelectOnly("1234-0001");
    }
    void Switch(const DialogScript::Fills& values) {
        script.Then("TSetServerForm", values, "BtnOK");
        window->MenuItem(QStringLiteral("BtnServer"))->trigger();
        EXPECT_TRUE(script.AllRun());
    }

    quint16 serverPort = 0, frontPort = 0;
    TerminalSim a, front;
    HttpEndpoint http;
};

TEST_F(ChannelSwitchTest, ACommandsTerminalKeepsItsAnswersOnEveryChannelItsFramesGoOn) {
    RunCycle(true, [&](TCycleRun& run) {
        const auto answered = [&](int n) {
            EXPECT_TRUE(TerminalSim::WaitFor([&] { return run.Received() == QString::number(n); }, kSafetyMs))
                << run.Received().toStdString();
        };
        run.Start();
        answered(1);
        Switch({{"RBTcpip", true}, {"EdtAddress", "127.0.0.1"}, {"EdtPort", QString::number(frontPort)}});
        ASSERT_TRUE(TerminalSim::WaitFor([&] { return window->Channels().ClientSocket1.Connected(); }, kSafetyMs));
        run.Tick();
        answered(2);
        Switch({{"rb1", true}, {"edt1", QString::fromStdString(http.Url("/axis2/services/PolderDelegator"))}});
        run.Tick();
        answered(3);
        Switch({{"RBTcpipServer", true}, {"EdtServerPort", QString::number(serverPort)}});
        a.Close();
        DialIn();
        run.Tick();
        answered(4);
        EXPECT_TRUE(run.Running());
    });
    EXPECT_EQ(window->QueryF1Last.Sent, 4);
    EXPECT_EQ(window->QueryF1Last.Received, 4);
    EXPECT_TRUE(prompt.Notices().empty()) << prompt.Notices()[0];
}

// ---------------------------------------------------------------- the front-end link down

// The front-end channel with no processor listening: the cycles stop at their first frame, told
// once in the notice; a point list is refused before its first frame, with the one box of a
// link that is down.
class LinkDownTest : public CommandWindow {
protected:
    void SetUp() override {
        // A port no processor listens on.
        int port = 0;
        {
            QTcpServer closed;
            ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
            port = closed.serverPort();
        }
        {
            IniFile ini(env.File("Config.INI"));
            ini.WriteString("Server", "ServerAddress", "127.0.0.1");
            ini.WriteInteger("Server", "ServerPort", port);
        }
        Start(1);
        if (HasFatalFailure()) return;
        window->TermList().Add("1234-0001");
        SelectOnly("1234-0001");
        ASSERT_TRUE(TerminalSim::WaitFor([&] { return !window->Channels().ClientSocket1.Active(); }, kSafetyMs));
    }
};

TEST_F(LinkDownTest, ACommandOverTimeStopsAtItsFirstFrameToldOnce) {
    const std::string why = "报文未发出：与前置机连接已断开";
    for (const bool clock : {true, false}) {
        const char* tool = clock ? "定时查询日历时钟" : "自定义报文";
        SCOPED_TRACE(tool);
        prompt.calls.clear();
        RunCycle(clock, [&](TCycleRun& run) {
            run.Start();
            EXPECT_FALSE(run.Running());
            EXPECT_EQ(run.State(), QStringLiteral("已停止：") + QString::fromStdString(why));
        });
        EXPECT_EQ(Told(tool), std::vector<std::string>{why + "，" + tool + "已停止。"});
    }
    for (const TFormRun& run : FormRuns()) {
        // The table's editor checks the link before it shows: it does not open.
        if (run.Tool == std::string("电能表配置设置")) continue;
        SCOPED_TRACE(run.Tool);
        prompt.calls.clear();
        run.Run();
        EXPECT_TRUE(script.AllRun());
        EXPECT_EQ(Told(run.Tool), std::vector<std::string>{why + "，" + run.Tool + "已停止。"});
    }
    prompt.calls.clear();
    script.Then("TInputPnForm", {{"EdtPN", "1,2,3"}, {"cbb1", 1}}, "BtnOK");
    window->MenuItem(QStringLiteral("AFNCF137"))->trigger();
    EXPECT_TRUE(script.AllRun());
    EXPECT_EQ(prompt.onlyText(), "与前置机连接已断开.");
}

// The front-end link still connecting (a processor whose queue of connections is full answers
// no connect): an operator's command waits for the connect before its first frame. Its stop
// meanwhile (its form closed) ends that wait at once: the frame is not sent after it (it went
// once the link came up), and the link is not reported down to a command that was stopped.
class LinkConnectingTest : public CommandWindow {
protected:
    void SetUp() override {
        ASSERT_TRUE(processor_.Full());
        {
            IniFile ini(env.File("Config.INI"));
            ini.WriteString("Server", "ServerAddress", "127.0.0.1");
            ini.WriteInteger("Server", "ServerPort", processor_.Port());
        }
        Start(1);
        if (HasFatalFailure()) return;
        window->TermList().Add("1234-0001");
        SelectOnly("1234-0001");
    }
    FullLoopbackListener processor_;
};

TEST_F(LinkConnectingTest, AFormClosedWhileItsFirstFrameWaitsForTheLinkEndsTheWaitAndSendsNothing) {
    TClientSocket& link = window->Channels().ClientSocket1;
    ASSERT_TRUE(link.Active() && !link.Connected());
    bool closed = false, connecting = false;
    script.Then("TProduceForm", [&](QDialog& d) {
        for (const char* g : {"CBF1", "CBF3", "CBF4"}) SetControl(d, g, true);
        // The operator closes the form while 读取's first frame waits for the connect.
        QTimer::singleShot(0, &d, [&] {
            EXPECT_TRUE(WaitRunning());
            d.reject();
            closed = true;
        });
        Press(d, "BtnCommParamGet");
        // The wait ended at the close, not at the connect nor at its time-out.
        connecting = link.Active() && !link.Connected();
    });
    window->MenuItem("P1")->trigger();
    EXPECT_TRUE(script.AllRun());
    EXPECT_TRUE(closed);
    EXPECT_TRUE(connecting);
    // Nothing said: the command was the operator's to stop, and the link is not its to report.
    EXPECT_TRUE(prompt.calls.empty()) << (prompt.calls.empty() ? "" : prompt.calls[0].text);
}

// ---------------------------------------------------------------- a send that fails

// On a serial channel whose port did not open, no frame leaves: every command that sends over
// time stops at its first frame, its form shows it stopped, and the notice says why once,
// naming the tool and its terminal. A transfer stops too, but its timer's tick tries again.
class FailedSendTest : public CommandWindow {
protected:
    // What a file segment that did not go is told as: the pane does not show it on this channel.
    static std::string SegmentNotSent(int segment) {
        return "文件传输报文（段号" + std::to_string(segment) + "）未发出：串口未打开";
    }
    void SetUp() override {
        IniFile(env.File("Config.INI")).WriteString("Server", "ComDevice", env.File("no-such-port"));
        Start(0);
        if (HasFatalFailure()) return;
        window->TermList().Add("1234-0001");
        SelectOnly("1234-0001");
    }
};

TEST_F(FailedSendTest, ACycleOrASchemeStopsAtAFrameThatDidNotGoAndSaysWhyOnce) {
    const std::string why = "报文未发出：串口未打开";
    const auto stopped = QStringLiteral("已停止：") + QString::fromStdString(why);
    struct Case {
        const char* tool;
        std::function<void()> run;
        std::string why{};  // a frame the pane did not show names itself
    };
    std::vector<Case> cases = {
        {"定时查询日历时钟", [&] { RunCycle(true, [&](TCycleRun& run) {
             run.Start();
             EXPECT_FALSE(run.Running());
             EXPECT_EQ(run.State(), stopped);
         }); }},
        {"自定义报文", [&] { RunCycle(false, [&](TCycleRun& run) {
             run.Start();
             EXPECT_FALSE(run.Running());
             EXPECT_EQ(run.State(), stopped);
         }); }},
        {"测试方案",
         [&] {
             window->MenuItem("NScheme")->trigger();
             TFormScheme& scheme = *window->findChildren<TFormScheme*>().back();
             for (const char* pn : {"1", "2"}) {
                 SetControl(scheme, "edt1", pn);
                 Press(scheme, "BtnAdd");
             }
             Press(scheme, "BtnSend");
             for (const auto& row : ReadControls(scheme).Rows("cxTreeList")) EXPECT_EQ(row.at(kSchemeStatus), "未发送");
             scheme.close();
         }},
        {"分帧下发",
         [&] {
             script.Then("TInputPnForm", {{"EdtPN", "1,2,3"}, {"cbb1", 1}}, "BtnOK");
             window->MenuItem(QStringLiteral("AFNCF137"))->trigger();
         }},
        {"文件传输",
         [&] {
             // The group way's start, its answer awaited.
             const std::string file = WriteFile("g.bin", Counting(40));
             script.Then("TAFF1SetForm", [file](QDialog& d) {
                 SetControl(d, "ComboBox3", 2);
                 SetControl(d, "CheckBox4", false);
                 SetControl(d, "edtfileName", QString::fromStdString(file));
                 Press(d, "btnOK");
                 EXPECT_FALSE(AFF1SetForm->Timer2->isActive());
                 d.reject();
             });
             window->MenuItem("AFNFFN001")->trigger();
         },
         "文件传输报文未发出：串口未打开"},
    };
    for (const TFormRun& run : FormRuns()) cases.push_back({run.Tool, run.Run});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        prompt.calls.clear();
        c.run();
        EXPECT_TRUE(script.AllRun());
        EXPECT_EQ(prompt.Notices(),
                  std::vector<std::string>{(c.why.empty() ? why : c.why) + "，" + c.tool + "已停止。"});
        for (const RecordingPrompt::Call& n : prompt.Of(RecordingPrompt::Kind::Notice)) {
            EXPECT_EQ(n.about.Terminal, QStringLiteral("1234-0001"));
            EXPECT_EQ(n.about.Tool, QString::fromUtf8(c.tool));
        }
        EXPECT_TRUE(prompt.Of(RecordingPrompt::Kind::Box).empty());
    }
}

// A transfer whose segment did not go stops (row stopped, file closed) with its timer on, and
// the tick goes on as for a segment without answer; each failure is the notice's, about the
// transfer and its terminal. 文件下装: three rounds, then it has ended, told once. 文件传输 in
// messages: three rounds every tick, for as long as the form is open. The group way: the next
// segment each tick, until the last one failed ends it.
TEST_F(FailedSendTest, ATransferWhoseSegmentsDoNotGoIsTriedAgainByItsTimerUntilNothingResumesIt) {
    const std::string why = SegmentNotSent(0);
    const std::string file = WriteFile("s.bin", Counting(40));
    using Texts = std::vector<std::string>;
    const auto stopped = [&](TTransfer& t) {
        EXPECT_EQ(t.Running(), -1);
        EXPECT_EQ(t.Rows().State(0), TRowState::Idle);
    };
    {
        SCOPED_TRACE("文件下装");
        prompt.calls.clear();
        RunTransfer(TWay::Download, file, [&](TTransfer& t) {
            stopped(t);
            EXPECT_TRUE(t.Timer->isActive());
            EXPECT_EQ(Told(t.Tool), Texts{why});
            // The last round's failure is the stop.
            TickRounds(t, [&] { return prompt.Notices().size() == 7; });
            stopped(t);
            EXPECT_FALSE(t.Timer->isActive());
            EXPECT_EQ(Told(t.Tool), (Texts{why, kNothingRuns, why, kNothingRuns, why, kNothingRuns,
                                           why + "，文件下装已停止。"}));
        });
    }
    {
        SCOPED_TRACE("文件传输");
        prompt.calls.clear();
        RunTransfer(TWay::Messages, file, [&](TTransfer& t) {
            stopped(t);
            EXPECT_TRUE(t.Timer->isActive());
            EXPECT_EQ(Told(t.Tool), Texts{why});
            Texts told{why};
            for (int tick = 1; tick <= 2; ++tick) {
                SCOPED_TRACE(tick);
                for (int round = 0; round < 3; ++round) told.insert(told.end(), {kNothingRuns, why});
                TickRounds(t, [&] { return prompt.Notices().size() == told.size(); });
                stopped(t);
                EXPECT_TRUE(t.Timer->isActive());
                EXPECT_EQ(Told(t.Tool), told);
            }
        });
    }
    {
        SCOPED_TRACE("文件传输 组地址升级");
        prompt.calls.clear();
        RunTransfer(TWay::Group, file, [&](TTransfer& t) {
            Texts told{why};
            for (int segment = 1; segment <= 3; ++segment) {
                SCOPED_TRACE(segment);
                stopped(t);
                EXPECT_TRUE(t.Timer->isActive());
                EXPECT_EQ(Told(t.Tool), told);
                t.Tick();
                EXPECT_EQ(t.Rows().Text(0, SendFile::CurSeg), std::to_string(segment));
                told.push_back(segment < 3 ? SegmentNotSent(segment) : SegmentNotSent(segment) + "，文件传输已停止。");
            }
            stopped(t);
            EXPECT_FALSE(t.Timer->isActive());
            EXPECT_EQ(Told(t.Tool), told);
        });
    }
}

// The pane does not show file segments on this channel: a segment that did not go adds no line
// under the F2 shown before it (which says that F2 did not go, once), and is told once, by its
// number, in the notice.
TEST_F(FailedSendTest, ASegmentThatDidNotGoIsToldOnceByItsNumberAndNotUnderTheFrameBefore) {
    const std::string file = WriteFile("s.bin", Counting(40));
    TPane& pane = window->PaneLogs().Down();
    const auto paneLines = [&pane] {
        std::vector<std::string> out;
        for (const QString& l : QString::fromStdString(pane.Text()).split('\n')) out.push_back(l.toStdString());
        return out;
    };
    EXPECT_FALSE(window->SendEngine().SendRequest(0x0C, 2, 0));
    const std::vector<std::string> shown = paneLines();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "以上报文未发出：串口未打开。");
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                            [](const std::string& l) { return l.find("未发出") != std::string::npos; }),
              1);
    for (const TWay way : {TWay::Download, TWay::Messages}) {
        prompt.calls.clear();
        RunTransfer(way, file, [&](TTransfer& t) {
            EXPECT_EQ(t.Running(), -1);
            EXPECT_EQ(Told(t.Tool), std::vector<std::string>{SegmentNotSent(0)});
        });
        EXPECT_EQ(paneLines(), shown);
    }
}

// A transfer stopped by a segment that did not go, resumed by the operator on a file that does
// not open: the start ends without a message of its own, and the timer of the run before stops
// with it, so no tick resumes either.
TEST_F(FailedSendTest, AResumeWhoseFileDoesNotOpenLeavesNoTickToResumeIt) {
    const std::string file = WriteFile("s.bin", Counting(40));
    const QString away = QString::fromStdString(file) + QStringLiteral(".away");
    for (const TWay way : {TWay::Download, TWay::Messages}) {
        SCOPED_TRACE(way == TWay::Download ? "文件下装" : "文件传输");
        prompt.calls.clear();
        RunTransfer(way, file, [&](TTransfer& t) {
            ASSERT_TRUE(t.Timer->isActive());
            ASSERT_TRUE(QFile::rename(QString::fromStdString(file), away));
            if (way == TWay::Download)
                Press(*FFileDownload, "btnDownContinue");
            else
                Press(*AFF1SetForm, "RzBitBtn2");
            EXPECT_FALSE(t.Timer->isActive());
            EXPECT_EQ(t.Running(), -1);
            EXPECT_EQ(t.Rows().State(0), TRowState::Idle);
            EXPECT_EQ(Told(t.Tool), std::vector<std::string>{SegmentNotSent(0)});
            ASSERT_TRUE(QFile::rename(away, QString::fromStdString(file)));
        });
    }
}

// A transfer stopped by a segment that did not go, whose terminal then leaves the list, ends
// at once, told once: its timer is off, and a tick that was due starts no round.
TEST_F(FailedSendTest, ATransferStoppedSoWhoseTerminalLeavesTheListEndsWithoutRounds) {
    const std::string file = WriteFile("s.bin", Counting(40));
    for (const TWay way : {TWay::Download, TWay::Messages}) {
        SCOPED_TRACE(way == TWay::Download ? "文件下装" : "文件传输");
        if (ItemOf("1234-0001") < 0) window->TermList().Add("1234-0001");
        SelectOnly("1234-0001");
        prompt.calls.clear();
        RunTransfer(way, file, [&](TTransfer& t) {
            ASSERT_TRUE(t.Timer->isActive());
            window->TermList().DelMenu1();
            ASSERT_EQ(ItemOf("1234-0001"), -1);
            EXPECT_FALSE(t.Timer->isActive());
            const std::vector<std::string> told{SegmentNotSent(0),
                                                "终端1234-0001已不在列表中，" + std::string(t.Tool) + "已停止。"};
            EXPECT_EQ(Told(t.Tool), told);
            SetWaitClockSpeed(1000);
            t.Tick();
            for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
            SetWaitClockSpeed(0.001);
            EXPECT_EQ(t.Running(), -1);
            EXPECT_EQ(Told(t.Tool), told);
        });
    }
}

}  // namespace
