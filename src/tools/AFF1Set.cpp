#include "tools/AFF1Set.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Common/SysUtils.h"
#include "console/Config.h"
#include "console/MenuTable.h"
#include "console/UnitMain.h"
#include "platform/Dialogs.h"
#include "platform/FormBuilder.h"
#include "platform/Guarded.h"
#include "platform/SpinBox.h"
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
// The seconds between the group way's segments: as many as a timer holds in milliseconds.
const TFieldRange kDelaySeconds = TFieldRange::Whole(1, std::numeric_limits<int>::max() / 1000);

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A segment size a row takes: one segment fits in a frame.
bool SegmentSizeTaken(int size) { return size >= 1 && size <= kMaxSegmentSize; }
}  // namespace

// ---------------------------------------------------------------- the data units

std::string FtpBytes(const TControlValues& v) {
    std::string bytes;
    // Each part goes as typed, without the blanks around it, or is refused naming its field: a
    // control character (where the edit holds it, around the text too), a character GBK lacks,
    // or more bytes than the segment has room for.
    const auto add = [&bytes, &v](std::string_view label, const std::string& head, const char* edit) {
        const size_t room = static_cast<size_t>(kMaxSegmentSize) - std::min<size_t>(bytes.size(), kMaxSegmentSize);
        bytes += NamedField(label, [&] {
                     RefuseControlChars(v.Text(edit));
                     return TypedGbk(head + Trim(v.Text(edit)), room);
                 }).Bytes();
    };
    add("服务器程序文件路径", "", "edtMainDir");
    if (v.Checked("CheckBox2")) {
        add("用户名", ",", "edtUserName");
        add("密码", v.Checked("CheckBox3") ? "/" : "", "edtPWD");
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
    const std::vector<uint8_t> unit = FileTransferUnit(form->FtpValues());
    TSendFrameStream stream;
    stream.Write(unit.data(), unit.size());
    window.SendEngine().SendFrameFor(stream, 0x0F, 1, 0, target);
}

// ---------------------------------------------------------------- the form

TAFF1SetForm::TAFF1SetForm(QWidget* owner)
    : QDialog(owner),
      // Row 0 running from the start: the answer to a group-address start is taken before any
      // transfer has ended.
      run_(*this, {.What = "文件传输", .LastEndsWait = true, .FirstRow = 0},
           {.Rows = [this] { return Rows(); },
            .FileOf = [this](int) { return edtfileName->text().trimmed(); },
            .Unit = [this](int row, int64_t number) { return Unit(row, number); },
            .Resume = [this] { Resume(false); },
            .Answer = [this](int32_t confirmed) { HandleSegmentReply(confirmed); },
            // The download window answers first; the group way awaits no answer.
            .Takes = [this] { return !FFileDownload && !CheckBox4->isChecked(); }}) {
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
    child(gbData_, "gbData");
    child(gbNoAnswer_, "gbNoAnswer");
    child(gbFtp_, "gbFtp");
    child(gbMessages_, "gbMessages");
    tlDownFiles->setSelectionMode(QAbstractItemView::SingleSelection);
    edtPWD->setEchoMode(QLineEdit::Password);
    gbNoAnswer_->setVisible(false);
    gbMessages_->setVisible(false);
    Timer2 = run_.Timer();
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
    connect(edtSegSize, &TSpinBox::valueChanged, this, guarded([this] { edtSegSizeChange(); }));
    connect(ComboBox3, &QComboBox::currentIndexChanged, this, guarded([this] { ComboBox3Change(); }));
    connect(CheckBox4, &QCheckBox::toggled, this, guarded([this] { CheckBox4Click(); }));
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool clear) {
        edtPWD->setEchoMode(clear ? QLineEdit::Normal : QLineEdit::Password);
    });
    connect(CheckBox2, &QCheckBox::toggled, this, [this](bool comma) {
        if (!comma) CheckBox3->setChecked(false);
        CheckBox3->setEnabled(comma);
    });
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
    int ms = kNoAnswerMs;
    if (CheckBox4->isChecked()) {
        // Read as the box is ticked: a "延时秒" typed since the group way started, and no delay,
        // keeps the one its start checked.
        const std::optional<int64_t> seconds = TryStrToInt(Trim(Edit1->text().toStdString()));
        ms = seconds && kDelaySeconds.HoldsWhole(*seconds) ? static_cast<int>(*seconds) * 1000 : groupDelayMs_;
    }
    Timer2->setInterval(ClockInterval(ms));
}

void TAFF1SetForm::edtfileNameChange() {
    pendingFile_.clear();
    const QString name = edtfileName->text().trimmed();
    if (name.isEmpty()) return;
    // Silent while the operator types: a text that names no readable file (yet) adds nothing, and
    // a file named while 长度 is no size a row takes waits for one.
    QFile file;
    if (!OpenForReading(file, name)) return;
    const std::optional<int> segSize = edtSegSize->Number();
    if (!segSize || !SegmentSizeTaken(*segSize)) {
        pendingFile_ = name;
        return;
    }
    AddFileRow(file.size(), *segSize);
}

void TAFF1SetForm::AddFileRow(int64_t size, int segSize) {
    Rows().Add({{SendFile::Segments, std::to_string(SegmentCount(size, segSize))},
                {SendFile::CurSeg, "0"},
                {SendFile::SegSize, std::to_string(segSize)},
                {SendFile::Size, std::to_string(size)}});
}

void TAFF1SetForm::edtSegSizeChange() {
    // Silent while the operator types: a size no row takes (0 on the way to another, one past a
    // frame, a text pasted that is no number of 长度) changes nothing; the start refuses it.
    const std::optional<int> shown = edtSegSize->Number();
    if (!shown || !SegmentSizeTaken(*shown)) return;
    const int segSize = *shown;
    // The file named while 长度 took no row has its row now.
    if (!pendingFile_.isEmpty()) {
        QFile file;
        if (OpenForReading(file, std::exchange(pendingFile_, QString()))) AddFileRow(file.size(), segSize);
        return;
    }
    TFileRows rows = Rows();
    const int row = rows.Selected();
    if (row < 0) return;
    rows.SetText(row, SendFile::SegSize, std::to_string(segSize));
    rows.SetText(row, SendFile::Segments,
                 std::to_string(SegmentCount(StrToInt(rows.Text(row, SendFile::Size)), segSize)));
}

void TAFF1SetForm::CheckFileFields(bool start, bool group) {
    if (group)
        groupDelayMs_ = static_cast<int>(FocusRefused(*Edit1, [this] { return EditWhole(*Edit1, kDelaySeconds); })) * 1000;
    const QString name = edtfileName->text().trimmed();
    QFile file;
    if (start && name.isEmpty()) RefuseField(*edtfileName, "文件地址", "请选择要下传的文件！");
    if (start && !OpenForReading(file, name)) RefuseField(*edtfileName, "文件地址", CannotOpenText(name).toStdString());
    // 长度 as it shows: a text that is no number of its range, or a size the rows could not take,
    // is refused, not left behind the row's.
    const int segSize = edtSegSize->Value();
    if (segSize == 0) RefuseField(*edtSegSize, "长度", "请填写每段大小！");
    if (!SegmentSizeTaken(segSize)) RefuseField(*edtSegSize, "长度", SegmentSizeTooLargeText().toStdString());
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
    if (run_.Sends(row)) return Prompt().Message(QStringLiteral("正在下传该文件，不能删除！"));
    if (Prompt().Question(QStringLiteral("确定要删除所选文件"), {}, UiPrompt::Buttons::OkCancel) != UiPrompt::Answer::Ok)
        return;
    rows.Remove(row);
    run_.Removed(row);
}

void TAFF1SetForm::RefuseIfSendWaits() const {
    if (TMainForm* window = MainForm.data()) window->SendEngine().RefuseRequestWhileWaiting();
}

std::optional<TSegmentTransfer::TUnit> TAFF1SetForm::Unit(int Row, int64_t Number) {
    TFileRows rows = Rows();
    lastId_ = static_cast<uint8_t>(ComboBox1->currentIndex());
    const int64_t total = StrToInt(rows.Text(Row, SendFile::Segments));
    const std::optional<uint8_t> attribute = SegmentAttribute(Number, total);
    if (!attribute) {
        Prompt().Message(Q(SegmentErrorText(Number)));
        return std::nullopt;
    }
    ComboBox2->setCurrentIndex(*attribute);
    lastOrder_ = static_cast<uint8_t>(ComboBox3->currentIndex());
    std::vector<uint8_t> data = ReadSegment(run_.File(), Number, StrToInt(rows.Text(Row, SendFile::SegSize)));
    if (CheckBox5->isChecked()) std::reverse(data.begin(), data.end());
    const TSegmentHeader header{lastId_, *attribute, lastOrder_, static_cast<uint16_t>(total),
                                static_cast<uint32_t>(Number)};
    return TSegmentTransfer::TUnit{.Bytes = SegmentUnit(header, data), .Last = *attribute == 1, .NoPassword = false};
}

void TAFF1SetForm::btnOKClick() { Send(true); }

void TAFF1SetForm::Send(bool takeTarget) {
    const int order = ComboBox3->currentIndex();
    const auto id = static_cast<uint8_t>(ComboBox1->currentIndex());
    // A send that would wait while another wait runs: refused before anything changes.
    if (order != kFtpOrder) RefuseIfSendWaits();
    // The operator's start of a file's way: the fields it reads are checked before anything goes.
    if (takeTarget && order != kFtpOrder && id != 0) CheckFileFields(true, order == kGroupOrder);
    TickLogs();
    if (order != kFtpOrder) {
        if (takeTarget) run_.Arm();
        if (id == 0 || (order == kGroupOrder && !CheckBox4->isChecked())) {
            lastId_ = id;
            lastOrder_ = static_cast<uint8_t>(order);
        }
        if (id == 0) {
            run_.SendAlone(ClearUnit(0, static_cast<uint8_t>(order)));
        } else if (order == kGroupOrder && !CheckBox4->isChecked()) {
            run_.SendStart(SegmentUnit({id, 0, kGroupOrder, 1, 0}, {}));
        } else {
            if (Rows().Selected() < 0) return Prompt().Message(QStringLiteral("请先选择要下传的文件！"));
            run_.Start(false, false, false);
        }
    }
    if (edtMainDir->text().trimmed().isEmpty()) {
        Prompt().Information(QStringLiteral("请输入程序文件路径！"));
    } else if (order == kFtpOrder) {
        // What OK sends is checked while the form is open: a text it refuses keeps it open.
        FileTransferUnit(FtpValues());
        accept();
    }
}

TControlValues TAFF1SetForm::FtpValues() const { return ReadControls(*gbData_).Merge(ReadControls(*gbFtp_)); }

void TAFF1SetForm::btnCancelClick() {
    if (ComboBox3->currentIndex() == kFtpOrder) return reject();
    // The operator's stop: what the transfer still has queued does not go.
    run_.Stop();
}

void TAFF1SetForm::RzBitBtn2Click() { Resume(true); }

void TAFF1SetForm::Resume(bool takeTarget) {
    RefuseIfSendWaits();
    // A resume whose file no longer opens is the run's to end, as a retry round's is.
    if (takeTarget) CheckFileFields(false, false);
    TickLogs();
    if (takeTarget) run_.Arm();
    // Without the operator: a retry round.
    run_.Start(true, !takeTarget, false);
}

void TAFF1SetForm::HandleSegmentReply(int32_t Confirmed) {
    if (!run_.TakeAnswer() || lastId_ == 0) return;
    if (lastOrder_ == kGroupOrder && !CheckBox4->isChecked() && ComboBox1->currentIndex() != 0) {
        // The terminal took the group start: the file follows without answers, to the same
        // terminal, once this answer's handler has returned.
        run_.StartAnswered();
        CheckBox4->setChecked(true);
        run_.Later([this] { Send(false); });
        return;
    }
    run_.Confirmed(Confirmed, QStringLiteral("检查发现文件错误！请核对文件信息后再下传！"));
}

void TAFF1SetForm::Timer2Timer() {
    if (!CheckBox4->isChecked()) return run_.Tick();
    // The group transfer: the next segment each tick, no answer awaited.
    run_.Tick([this] {
        const int row = Rows().Selected();
        if (row < 0) return Prompt().Message(QStringLiteral("请先选择要下传的文件！"));
        run_.NextUnanswered(row);
    });
}

namespace {
[[maybe_unused]] const bool registered = [] {
    MenuHandlers().SetByName("AFNFFN001", [](TMainForm& window, const TMenuRow&) { AFNFFN001Click(window); });
    return true;
}();
}  // namespace
