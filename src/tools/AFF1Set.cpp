#include "tools/AFF1Set.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Common/SysUtils.h"
#include "console/Config.h"
#include "console/MenuTable.h"
#include "console/UnitMain.h"
#include "platform/Dialogs.h"
#include "platform/FormBuilder.h"
#include "platform/Guarded.h"
#include "platform/TypedFields.h"
#include "platform/UiPrompt.h"
#include "platform/WaitLoop.h"
#include "tools/UFileDownload.h"
#include "platform/TreeList.h"

QPointer<TAFF1SetForm> AFF1SetForm;

namespace {
constexpr int kNoAnswerMs = 30000;
constexpr int kFtpOrder = 1;
constexpr int kGroupOrder = 2;

QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

// ---------------------------------------------------------------- the data units

std::string FtpBytes(const TControlValues& v) {
    std::string bytes;
    // Each part goes as typed or is refused naming its field: a character GBK lacks, or more
    // bytes than the segment has room for.
    const auto add = [&bytes](std::string_view label, const std::string& part) {
        const size_t room = static_cast<size_t>(kMaxSegmentSize) - std::min<size_t>(bytes.size(), kMaxSegmentSize);
        bytes += NamedField(label, [&] { return TypedGbk(part, room); });
    };
    add("服务器程序文件路径", Trim(v.Text("edtMainDir")));
    if (v.Checked("CheckBox2")) {
        add("用户名", "," + Trim(v.Text("edtUserName")));
        add("密码", (v.Checked("CheckBox3") ? "/" : "") + Trim(v.Text("edtPWD")));
    }
    return bytes;
}

std::vector<uint8_t> FileTransferUnit(const TControlValues& v) {
    const auto id = static_cast<uint8_t>(v.Index("ComboBox1"));
    const auto order = static_cast<uint8_t>(v.Index("ComboBox3"));
    const auto attribute = static_cast<uint8_t>(order == kFtpOrder ? 0 : v.Index("ComboBox2"));
    if (order != kGroupOrder && id == 0) return ClearUnit(attribute, order);
    std::vector<uint8_t> data;
    if (order == kFtpOrder) {
        const std::string gbk = FtpBytes(v);
        data.assign(gbk.begin(), gbk.end());
    }
    return SegmentUnit({id, attribute, order, 1, 0}, data);
}

void AFNFFN001Click(TMainForm& window) {
    // Every way of the form sends frames that would wait: refused before it shows.
    window.SendEngine().RefuseRequestWhileWaiting();
    // What goes on OK goes to the terminal selected now, whatever the form's time selects.
    TSendTarget target = window.SendEngine().TakeTarget();
    std::unique_ptr<TAFF1SetForm> form(new TAFF1SetForm(&window));
    AFF1SetForm = form.get();
    if (Dialogs::exec(*form) != QDialog::Accepted) return;
    window.CheckFrontLink();
    const std::vector<uint8_t> unit = FileTransferUnit(ReadControls(*form));
    TSendFrameStream stream;
    stream.Write(unit.data(), unit.size());
    window.SendEngine().SendFrameFor(stream, 0x0F, 1, 0, target);
}

// ---------------------------------------------------------------- the form

TAFF1SetForm::TAFF1SetForm(QWidget* owner)
    : QDialog(owner),
      rounds_(this, [this] { return TickBlocked(); }, [this] { Round(); }, [this] { EndIfNothingResumes(); }) {
    setObjectName(QStringLiteral("TAFF1SetForm"));
    setWindowTitle(QStringLiteral("文件传输"));
    resize(560, 520);
    const TFtpSettings ftp = ReadFtpSettings();
    auto* layout = new QVBoxLayout(this);
    BuildControls(
        *this, *layout,
        {Ctl::Group(QStringLiteral("数据内容"), 1, false, "gbData"),
         Ctl::Combo("ComboBox1", QStringLiteral("文件标识"),
                    {QStringLiteral("00H：清除传输文件，恢复到升级前状态"), QStringLiteral("01H：终端升级文件"),
                     QStringLiteral("02H：远程（上行）通讯模块升级文件"), QStringLiteral("03H：本地通讯模块升级文件"),
                     QStringLiteral("04H：采集器升级的采集器地址文件"), QStringLiteral("05H：采集器升级的采集器程序文件"),
                     QStringLiteral("06H：采集器通信模块升级的地址文件"),
                     QStringLiteral("07H：采集器通信模块升级的程序文件")},
                    1),
         Ctl::Combo("ComboBox2", QStringLiteral("文件属性"),
                    {QStringLiteral("00H：起始、中间帧"), QStringLiteral("01H：结束帧")}, 0),
         Ctl::Combo("ComboBox3", QStringLiteral("文件指令"),
                    {QStringLiteral("00H：报文方式传输"), QStringLiteral("01H：FTP方式传输"),
                     QStringLiteral("02H：启动组地址升级")},
                    1),
         Ctl::Check("CheckBox5", QStringLiteral("倒序"), true)
             .WithHint(QStringLiteral("报文方式传输时，选中则文件数据倒序下发")),
         Ctl::Group({}, 2, false, "gbNoAnswer"),
         Ctl::Check("CheckBox4", QStringLiteral("终端无应答")).WithHint(QStringLiteral("请不要手动选中或取消")),
         Ctl::Edit("Edit1", QStringLiteral("延时秒"), QStringLiteral("1")),
         Ctl::Group(QStringLiteral("FTP方式传输"), 1, false, "gbFtp"),
         Ctl::Edit("edtMainDir", QStringLiteral("服务器程序文件路径："), QStringLiteral("ftp://")),
         Ctl::Edit("edtUserName", QStringLiteral("用户名："), Q(ftp.User)),
         Ctl::Edit("edtPWD", QStringLiteral("密码："), Q(ftp.Password)),
         Ctl::Check("CheckBox1", QStringLiteral("明文显示")),
         Ctl::Check("CheckBox2", QStringLiteral("是否带逗号"), true),
         Ctl::Check("CheckBox3", QStringLiteral("是否带'/'"), true),
         Ctl::Group(QStringLiteral("报文方式传输"), 1, false, "gbMessages"),
         Ctl::Edit("edtfileName", QStringLiteral("文件地址")),
         Ctl::Button("btnOpen", QStringLiteral("打开")),
         Ctl::Spin("edtSegSize", QStringLiteral("长度"), 0, 99999999, 200),
         Ctl::Button("btnDelFile", QStringLiteral("删除文件")),
         Ctl::Tree("tlDownFiles", {{SendFile::Segments, QStringLiteral("总段数")},
                                   {SendFile::CurSeg, QStringLiteral("当前段标识")},
                                   {SendFile::SegSize, QStringLiteral("每段长度/字节")},
                                   {SendFile::Size, QStringLiteral("文件大小/字节")}}),
         Ctl::EndGroup(),
         Ctl::Button("btnOK", QStringLiteral("确定/下发")),
         Ctl::Button("btnCancel", QStringLiteral("取消/停止")),
         Ctl::Button("RzBitBtn2", QStringLiteral("续传"))});
    const auto child = [this](auto*& member, const char* name) {
        member = findChild<std::remove_reference_t<decltype(*member)>*>(QString::fromLatin1(name));
    };
    child(ComboBox1, "ComboBox1");
    child(ComboBox2, "ComboBox2");
    child(ComboBox3, "ComboBox3");
    child(CheckBox4, "CheckBox4");
    child(Edit1, "Edit1");
    child(CheckBox5, "CheckBox5");
    child(edtMainDir, "edtMainDir");
    child(edtUserName, "edtUserName");
    child(edtPWD, "edtPWD");
    child(CheckBox1, "CheckBox1");
    child(CheckBox2, "CheckBox2");
    child(CheckBox3, "CheckBox3");
    child(edtfileName, "edtfileName");
    child(edtSegSize, "edtSegSize");
    child(tlDownFiles, "tlDownFiles");
    child(gbNoAnswer_, "gbNoAnswer");
    child(gbFtp_, "gbFtp");
    child(gbMessages_, "gbMessages");
    tlDownFiles->setSelectionMode(QAbstractItemView::SingleSelection);
    // Row 0 running from the start: the answer to a group-address start is taken before any
    // transfer has ended.
    run_.Row = 0;
    edtPWD->setEchoMode(QLineEdit::Password);
    gbNoAnswer_->setVisible(false);
    gbMessages_->setVisible(false);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(ClockInterval(kNoAnswerMs));

    const auto button = [this](const char* name, void (TAFF1SetForm::*click)()) {
        connect(findChild<QPushButton*>(QString::fromLatin1(name)), &QPushButton::clicked, this,
                guarded([this, click] { (this->*click)(); }));
    };
    button("btnOK", &TAFF1SetForm::btnOKClick);
    button("btnCancel", &TAFF1SetForm::btnCancelClick);
    button("RzBitBtn2", &TAFF1SetForm::RzBitBtn2Click);
    button("btnOpen", &TAFF1SetForm::btnOpenClick);
    button("btnDelFile", &TAFF1SetForm::btnDelFileClick);
    connect(Timer2, &QTimer::timeout, this, guarded([this] { Timer2Timer(); }));
    connect(edtfileName, &QLineEdit::textChanged, this, guarded([this] { edtfileNameChange(); }));
    connect(edtSegSize, &QSpinBox::valueChanged, this, guarded([this] { edtSegSizeChange(); }));
    connect(ComboBox3, &QComboBox::currentIndexChanged, this, guarded([this] { ComboBox3Change(); }));
    connect(CheckBox4, &QCheckBox::toggled, this, guarded([this] { CheckBox4Click(); }));
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool clear) {
        edtPWD->setEchoMode(clear ? QLineEdit::Normal : QLineEdit::Password);
    });
    connect(CheckBox2, &QCheckBox::toggled, this, [this](bool comma) {
        if (!comma) CheckBox3->setChecked(false);
        CheckBox3->setEnabled(comma);
    });

    if (TMainForm* window = MainForm.data())
        replies_ = window->ReplyDispatch().Replies().Subscribe(0x0F, 1, [this](const TReplyEvent& event) {
            // Not explained while the form exists; the download window answers first.
            event.Taken = true;
            if (FFileDownload || CheckBox4->isChecked()) return;
            // Only the answer of the transfer's terminal moves it on.
            if (!target_.Answered(event)) return;
            const TToldAbout about(About());
            if (const auto confirmed = ConfirmedSegment(event)) RunGuarded([&] { HandleSegmentReply(*confirmed); });
        });
}

TAbout TAFF1SetForm::About() const { return {Q(target_.Address), windowTitle()}; }

TAFF1SetForm::~TAFF1SetForm() {
    replies_.Reset();
    Timer2->stop();
    run_.CloseFile();
}

void TAFF1SetForm::TickLogs() {
    if (TMainForm* window = MainForm.data()) {
        window->cbLogDown->setChecked(true);
        window->cbLogUp->setChecked(true);
    }
}

void TAFF1SetForm::ComboBox3Change() {
    const int order = ComboBox3->currentIndex();
    gbNoAnswer_->setVisible(order != kFtpOrder);
    gbFtp_->setVisible(order == kFtpOrder);
    gbMessages_->setVisible(order != kFtpOrder);
}

void TAFF1SetForm::CheckBox4Click() {
    Timer2->setInterval(ClockInterval(CheckBox4->isChecked() ? static_cast<int>(StrToInt(Edit1->text().toStdString())) * 1000
                                                             : kNoAnswerMs));
}

void TAFF1SetForm::edtfileNameChange() {
    const QString name = edtfileName->text().trimmed();
    if (name.isEmpty()) return;
    const int segSize = edtSegSize->value();
    if (segSize == 0) return Prompt().Message(QStringLiteral("请填写每段大小！"));
    if (segSize > kMaxSegmentSize) return Prompt().Message(SegmentSizeTooLargeText());
    // A text that names no readable file (yet) adds nothing.
    QFile file;
    if (!OpenForReading(file, name)) return;
    const int64_t size = file.size();
    Rows().Add({{SendFile::Segments, std::to_string(SegmentCount(size, segSize))},
                {SendFile::CurSeg, "0"},
                {SendFile::SegSize, std::to_string(segSize)},
                {SendFile::Size, std::to_string(size)}});
}

void TAFF1SetForm::edtSegSizeChange() {
    TFileRows rows = Rows();
    const int row = rows.Selected();
    if (row < 0) return Prompt().Message(QStringLiteral("请先选择要下传的文件,再修改每段大小！"));
    const int segSize = edtSegSize->value();
    // 0 while the size is typed anew leaves the row as it is.
    if (segSize == 0) return;
    if (segSize > kMaxSegmentSize) return Prompt().Message(SegmentSizeTooLargeText());
    rows.SetText(row, SendFile::SegSize, std::to_string(segSize));
    rows.SetText(row, SendFile::Segments,
                 std::to_string(SegmentCount(StrToInt(rows.Text(row, SendFile::Size)), segSize)));
}

void TAFF1SetForm::btnOpenClick() {
    const QString file = Prompt().OpenFileName(QStringLiteral("打开"), {}, {});
    if (file.isEmpty()) return;
    edtfileName->clear();
    edtfileName->setText(file);
}

void TAFF1SetForm::btnDelFileClick() {
    TFileRows rows = Rows();
    const int row = rows.Selected();
    if (row < 0) return;
    if (row == run_.Row && run_.File.isOpen()) return Prompt().Message(QStringLiteral("正在下传该文件，不能删除！"));
    if (Prompt().Question(QStringLiteral("确定要删除所选文件"), {}, UiPrompt::Buttons::OkCancel) != UiPrompt::Answer::Ok)
        return;
    rows.Remove(row);
    if (run_.Row > row) --run_.Row;
}

bool TAFF1SetForm::TickBlocked() const {
    if (calls_ > 0) return true;
    TMainForm* window = MainForm.data();
    return window && window->SendEngine().TickGivesWay();
}

void TAFF1SetForm::RefuseIfSendWaits() const {
    if (TMainForm* window = MainForm.data()) window->SendEngine().RefuseRequestWhileWaiting();
}

void TAFF1SetForm::SendSegment(int Row, int64_t Number) {
    TMainForm* window = MainForm.data();
    if (!window || watch_.Gone()) return;
    // A tick while this send runs is skipped. A step still posted is not taken after it.
    ++calls_;
    ++serial_;
    struct TEnd {
        int& n;
        ~TEnd() { --n; }
    } end{calls_};
    TFileRows rows = Rows();
    lastId_ = static_cast<uint8_t>(ComboBox1->currentIndex());
    const int64_t total = StrToInt(rows.Text(Row, SendFile::Segments));
    const std::optional<uint8_t> attribute = SegmentAttribute(Number, total);
    if (!attribute) return Prompt().Message(Q(SegmentErrorText(Number)));
    ComboBox2->setCurrentIndex(*attribute);
    lastOrder_ = static_cast<uint8_t>(ComboBox3->currentIndex());

    std::vector<uint8_t> data = ReadSegment(run_.File, Number, StrToInt(rows.Text(Row, SendFile::SegSize)));
    if (CheckBox5->isChecked()) std::reverse(data.begin(), data.end());
    const std::vector<uint8_t> unit =
        SegmentUnit({lastId_, *attribute, lastOrder_, static_cast<uint16_t>(total), static_cast<uint32_t>(Number)}, data);
    TSendFrameStream stream;
    stream.Write(unit.data(), unit.size());
    // The timer as after a send, whether the segment goes or not: stopped by the last segment,
    // else started, so that its next tick goes on (retry rounds, or the group way's next
    // segment). An answer that comes while the frame is sent stops it.
    if (*attribute == 1)
        Timer2->stop();
    else
        Timer2->start();
    // A segment that did not go (a link that is down, the terminal offline, its call failed
    // later) stops the transfer (NotSent), told about the transfer.
    const bool sent = watch_
                          .Send([&] {
                              window->CheckFrontLink();
                              window->SendEngine().SendFrameFor(stream, 0x0F, 1, 0, target_);
                          })
                          .Left();
    if (!sent) return;
    stopped_.clear();
    if (*attribute == 1 && rows.Valid(run_.Row)) rows.SetState(run_.Row, TRowState::Done);
}

bool TAFF1SetForm::NotSent(const TSendOutcome& why) {
    ++serial_;
    run_.CloseFile();
    if (Rows().Valid(run_.Row)) Rows().SetState(run_.Row, TRowState::Idle);
    run_.Row = -1;
    stopped_ = why.Why;
    // The tick or a round still to come goes on.
    return Timer2->isActive() || rounds_.Running();
}

void TAFF1SetForm::EndIfNothingResumes() {
    if (run_.Row == -1 && !Timer2->isActive() && !rounds_.Running() && !stopped_.empty()) watch_.Stop(stopped_);
}

void TAFF1SetForm::Later(const std::function<void()>& step) {
    const int serial = serial_;
    QTimer::singleShot(0, this, guarded([this, serial, step] { Step(serial, step); }));
}

void TAFF1SetForm::Step(int serial, const std::function<void()>& step) {
    if (serial != serial_) return;
    const TToldAbout about(About());
    // Inside a call its send would be refused: it goes once that call has ended.
    if (TickBlocked()) {
        QTimer::singleShot(ClockInterval(100), this, guarded([this, serial, step] { Step(serial, step); }));
        return;
    }
    step();
}

void TAFF1SetForm::TakeTarget() {
    if (TMainForm* window = MainForm.data()) {
        target_ = window->SendEngine().TakeTarget();
        // Every way the transfer ends on its own (its terminal gone, a segment that failed with
        // no tick or round left to go on) ends here and is told once by the watch; a stop after
        // a failed send is one when nothing resumes it.
        watch_.Arm(
            window->SendEngine(), {target_}, "文件传输",
            [this](const TSendOutcome&) {
                const bool stopped = !stopped_.empty();
                stopped_.clear();
                return EndRun() || stopped;
            },
            [this](const TSendOutcome& why) { return NotSent(why); });
    }
}

bool TAFF1SetForm::EndRun() {
    TFileRows rows = Rows();
    // A group transfer whose last segment went is done, though its row stays the running one.
    const bool done = rows.Valid(run_.Row) && rows.State(run_.Row) == TRowState::Done;
    const bool running = (run_.File.isOpen() && !done) || Timer2->isActive() || rounds_.Running() ||
                         (groupStart_ && run_.Row != -1);
    groupStart_ = false;
    Timer2->stop();
    ++serial_;
    rounds_.Cancel();
    if (rows.Valid(run_.Row) && !done) rows.SetState(run_.Row, TRowState::Idle);
    run_.Row = -1;
    run_.CloseFile();
    return running;
}

void TAFF1SetForm::StartRow(bool resume, bool round) {
    TFileRows rows = Rows();
    const int row = rows.Selected();
    const QString choose = QStringLiteral("请先选择要下传的文件！");
    if (row < 0) {
        if (round) stopped_ = choose.toStdString();
        return Prompt().Message(choose);
    }
    // A retry round or the group transfer of a terminal that has gone does not start.
    if (watch_.Gone()) return;
    // A transfer still running is replaced: its file goes first.
    run_.CloseFile();
    ++serial_;
    rows.SetState(row, TRowState::Sending);
    run_.Row = row;
    // A round keeps why the start failed, for the stop.
    const TToldTexts told;
    std::string why;
    try {
        run_.Current = resume ? StrToInt(rows.Text(row, SendFile::CurSeg)) : 0;
        const QString name = edtfileName->text().trimmed();
        if (!OpenForReading(run_.File, name)) {
            why = CannotOpenText(name).toStdString();
            throw SilentAbort();
        }
        SendSegment(row, run_.Current);
    } catch (...) {
        ++serial_;
        run_.CloseFile();
        run_.Row = -1;
        rows.SetState(row, TRowState::Idle);
        if (round) stopped_ = StartFailureText(why, told.Texts());
    }
}

void TAFF1SetForm::btnOKClick() { Send(true); }

void TAFF1SetForm::Send(bool takeTarget) {
    const int order = ComboBox3->currentIndex();
    // A send that would wait while another wait runs: refused before anything changes.
    if (order != kFtpOrder) RefuseIfSendWaits();
    if (takeTarget) stopped_.clear();
    TickLogs();
    if (order != kFtpOrder) {
        if (takeTarget) TakeTarget();
        const auto id = static_cast<uint8_t>(ComboBox1->currentIndex());
        TMainForm* window = MainForm.data();
        const auto send = [&](const std::vector<uint8_t>& unit) {
            lastId_ = id;
            lastOrder_ = static_cast<uint8_t>(order);
            TSendFrameStream stream;
            stream.Write(unit.data(), unit.size());
            if (window) window->SendEngine().SendFrameFor(stream, 0x0F, 1, 0, target_);
        };
        if (id == 0) {
            send(ClearUnit(0, static_cast<uint8_t>(order)));
        } else if (order == kGroupOrder && !CheckBox4->isChecked()) {
            // The group transfer's first frame: one that did not go (or whose call fails) ends
            // it, told once.
            groupStart_ = watch_.Send([&] { send(SegmentUnit({id, 0, kGroupOrder, 1, 0}, {})); }).Left();
        } else {
            if (Rows().Selected() < 0) return Prompt().Message(QStringLiteral("请先选择要下传的文件！"));
            StartRow(false);
        }
    }
    if (edtMainDir->text().trimmed().isEmpty()) {
        Prompt().Information(QStringLiteral("请输入程序文件路径！"));
    } else if (order == kFtpOrder) {
        // What OK sends is checked while the form is open: a text it refuses keeps it open.
        FileTransferUnit(ReadControls(*this));
        accept();
    }
}

void TAFF1SetForm::btnCancelClick() {
    if (ComboBox3->currentIndex() == kFtpOrder) return reject();
    // The operator's stop: what the transfer still has queued does not go.
    rounds_.Cancel();
    watch_.Disarm();
    CancelRow();
}

void TAFF1SetForm::CancelRow() {
    Timer2->stop();
    stopped_.clear();
    groupStart_ = false;
    if (run_.Row == -1) return Prompt().Message(QStringLiteral("^_^还没开始下传文件^_^"));
    ++serial_;
    Rows().SetState(run_.Row, TRowState::Idle);
    run_.Row = -1;
    run_.CloseFile();
}

void TAFF1SetForm::RzBitBtn2Click() { Resume(true); }

void TAFF1SetForm::Resume(bool takeTarget) {
    RefuseIfSendWaits();
    TickLogs();
    if (takeTarget) {
        stopped_.clear();
        TakeTarget();
    }
    // Without the operator: a retry round.
    StartRow(true, !takeTarget);
}

void TAFF1SetForm::HandleSegmentReply(int32_t Confirmed) {
    Timer2->stop();
    // The terminal answered: no round of a tick without answer is needed any more.
    rounds_.Cancel();
    TFileRows rows = Rows();
    if (run_.Row == -1 || lastId_ == 0 || watch_.Gone()) return;
    if (lastOrder_ == kGroupOrder && !CheckBox4->isChecked() && ComboBox1->currentIndex() != 0) {
        // The terminal took the group start: the file follows without answers, to the same
        // terminal, once this answer's handler has returned.
        groupStart_ = false;
        CheckBox4->setChecked(true);
        Later([this] { Send(false); });
        return;
    }
    if (!rows.Valid(run_.Row)) return;
    // The next segment (or the same again) leaves once this answer's handler has returned.
    run_.OnAnswer(rows, Confirmed, QStringLiteral("检查发现文件错误！请核对文件信息后再下传！"),
                  [this](int64_t segment) {
                      Later([this, segment] {
                          if (run_.Row != -1) SendSegment(run_.Row, segment);
                      });
                  });
}

void TAFF1SetForm::Timer2Timer() {
    // A tick of a transfer whose terminal has gone ends it (once).
    if (watch_.Gone()) return;
    // A tick inside a call (the form's own, or another wait its send would be refused by), or
    // while the rounds of a tick before run, is skipped: no segment counted, nothing shown, and
    // the timer goes on.
    if (TickBlocked() || rounds_.Running()) return;
    const TToldAbout about(About());
    try {
        if (CheckBox4->isChecked()) {
            // The group transfer: the next segment each tick, no answer awaited.
            TFileRows rows = Rows();
            const int row = rows.Selected();
            if (row < 0) return Prompt().Message(QStringLiteral("请先选择要下传的文件！"));
            run_.Row = row;
            if (run_.Current != StrToInt(rows.Text(row, SendFile::Segments)) - 1) {
                // After a segment that did not go (its file closed) the transfer goes on with
                // the next: the file is opened again, as a start opens it.
                if (!run_.File.isOpen()) {
                    const QString name = edtfileName->text().trimmed();
                    if (!OpenForReading(run_.File, name)) {
                        run_.Row = -1;
                        Timer2->stop();
                        stopped_ = CannotOpenText(name).toStdString();
                        return EndIfNothingResumes();
                    }
                    rows.SetState(row, TRowState::Sending);
                }
                ++run_.Current;
                rows.SetText(row, SendFile::CurSeg, std::to_string(run_.Current));
                SendSegment(row, run_.Current);
            } else {
                rows.SetState(row, TRowState::Done);
                run_.Row = -1;
                run_.Current = 0;
                run_.CloseFile();
                Timer2->stop();
            }
            return;
        }
        // No answer within the time: three rounds of stop and resume, a second apart. They run
        // from the message loop (the first once what waits there is handled), never inside
        // this tick.
        rounds_.Start(3);
    } catch (...) {
        Timer2->stop();
        throw;
    }
}

void TAFF1SetForm::Round() {
    if (watch_.Gone()) return rounds_.Cancel();
    const TToldAbout about(About());
    // What a round tells (its stop's "^_^还没开始下传文件^_^" when a failed send had stopped the
    // transfer, a send that fails again) is the notice's, about the transfer; a repeat counts
    // on its entry.
    const TToldHold notice(About());
    try {
        CancelRow();
        Resume(false);  // to the transfer's terminal
    } catch (...) {
        Timer2->stop();
        throw;
    }
}

namespace {
[[maybe_unused]] const bool registered = [] {
    MenuHandlers().SetByName("AFNFFN001", [](TMainForm& window, const TMenuRow&) { AFNFFN001Click(window); });
    return true;
}();
}  // namespace
