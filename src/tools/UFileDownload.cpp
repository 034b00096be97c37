/*
 * Keeps a list of files and sends them to a terminal segment by segment. The add dialog checks its
 * input and leaves a finished row in Row, which the form puts into its list; the list is loaded
 * from an XML file when the form is built and written back by SaveFileList. The transfer itself is
 * driven by run_, which calls back into the form for the rows, the file name and the bytes of each
 * segment. Answers go through HandleSegmentReply, which hands run_ the saving of the list as a
 * callback. Only one row can be in transfer at a time.
 */
#include "tools/UFileDownload.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "PubDef/Common/Errors.h"
#include "PubDef/Common/SysUtils.h"
#include "console/SendEngine.h"
#include "console/ToolOpeners.h"
#include "console/UnitMain.h"
#include "platform/Dialogs.h"
#include "platform/FormBuilder.h"
#include "platform/Guarded.h"
#include "platform/ProgramDir.h"
#include "platform/SpinBox.h"
#include "platform/TableFile.h"
#include "platform/UiPrompt.h"
#include "tools/Upgrade/UpgradeWorker.h"
#include "platform/TreeList.h"
#include "platform/TypedFields.h"

// A QPointer, so it turns null by itself when the form is destroyed.
QPointer<TFFileDownload> FFileDownload;

std::string DownFileListName() { return ProgramFile("ff01.xml"); }

namespace {
constexpr int kNoAnswerMs = 5000;
// Loading and saving both walk this array, so a field added here is read and written alike. An
// attribute of the file that isn't named here is lost at the next save.
constexpr const char* kFields[] = {DownFile::Name,     DownFile::Id,      DownFile::Order, DownFile::Size,
                                   DownFile::Segments, DownFile::SegSize, DownFile::CurSeg};

QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

// ---------------------------------------------------------------- the add dialog

TFaddDownFile::TFaddDownFile(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TFaddDownFile"));
    setWindowTitle(QStringLiteral("添加下装文件"));
    auto* layout = new QVBoxLayout(this);
    // The names given here are the object names looked up by findChild below. A name changed in
    // one place only gives a null pointer there.
    BuildControls(*this, *layout,
                  {Ctl::Group({}, 2),
                   Ctl::Edit("edtFileID", QStringLiteral("文件标识"), QStringLiteral("01"), 2),
                   Ctl::Label("", QStringLiteral("H")),
                   Ctl::Edit("edtFileOrder", QStringLiteral("文件指令"), QStringLiteral("00"), 2),
                   Ctl::Label("", QStringLiteral("H")),
                   Ctl::Spin("edtSegSize", QStringLiteral("每段大小"), 0, 99999999, 2000),
                   Ctl::Label("", QStringLiteral("字节")),
                   Ctl::Edit("edtfileName", QStringLiteral("文件地址")),
                   Ctl::Button("btnBrowse", QStringLiteral("浏览")),
                   Ctl::EndGroup(),
                   Ctl::Button("btnOK", QStringLiteral("确定")),
                   Ctl::Button("btnCancel", QStringLiteral("取消"))});
    edtFileID = findChild<QLineEdit*>(QStringLiteral("edtFileID"));
    edtFileOrder = findChild<QLineEdit*>(QStringLiteral("edtFileOrder"));
    edtSegSize = findChild<TSpinBox*>(QStringLiteral("edtSegSize"));
    edtSegSize->setGroupSeparatorShown(true);
    edtfileName = findChild<QLineEdit*>(QStringLiteral("edtfileName"));
    connect(findChild<QPushButton*>(QStringLiteral("btnOK")), &QPushButton::clicked, this,
            guarded([this] { btnOKClick(); }));
    connect(findChild<QPushButton*>(QStringLiteral("btnCancel")), &QPushButton::clicked, this, &QDialog::reject);
    connect(findChild<QPushButton*>(QStringLiteral("btnBrowse")), &QPushButton::clicked, this,
            guarded([this] { btnBrowseClick(); }));
}

void TFaddDownFile::btnBrowseClick() {
    // A cancelled file dialog returns an empty name, and the path already in the field stays.
    const QString file = Prompt().OpenFileName(QStringLiteral("打开"), {}, {});
    if (!file.isEmpty()) edtfileName->setText(file);
}

void TFaddDownFile::btnOKClick() {
    // The trimmed copy serves this test only; the file is opened and stored under the text as it
    // stands in the field.
    const QString name = edtfileName->text().trimmed();
    if (name.isEmpty()) return Prompt().Message(QStringLiteral("请选择要下传的文件！"));
    if (edtFileID->text().trimmed().isEmpty()) return Prompt().Message(QStringLiteral("请填写文件标识！"));
    if (edtFileOrder->text().trimmed().isEmpty()) return Prompt().Message(QStringLiteral("请填写文件指令！"));
    // Each goes out as one byte of the segments' head: a number it does not hold is refused.
    EditWhole(*edtFileID, TFieldRange::OfBytes(1));
    EditWhole(*edtFileOrder, TFieldRange::OfBytes(1));
    // 每段大小 as it shows, refused naming it when it is no number of its range.
    const int segSize = edtSegSize->Value();
    // The spin box starts at 0, so a zero can get this far and must be turned away before
    // SegmentCount divides the file by it.
    if (segSize == 0) return Prompt().Message(QStringLiteral("请填写段大小！"));
    // One segment must fit in one frame.
    if (segSize > kMaxSegmentSize) return Prompt().Message(SegmentSizeTooLargeText());
    // The name goes into the list and its file as it stands: a control character the field does
    // not show is refused naming the field, not looked for as part of a file's name.
    RefuseEditControlChars(*edtfileName, TControlCharsAt::Anywhere);
    // Opened only to prove that the file can be read and to take its size; the local QFile closes
    // when the function ends. The transfer reads through run_.File() instead.
    QFile file;
    if (!OpenForReading(file, edtfileName->text())) return Prompt().Message(CannotOpenText(edtfileName->text()));
    const int64_t size = file.size();
    // Everything is kept as text, in the form the list and its XML attributes use. The segment
    // count is fixed here, and Unit later reads it from the row rather than working it out again,
    // so Segments and SegSize have to stay in step.
    Row = {{DownFile::Name, edtfileName->text().toStdString()},
           {DownFile::Id, edtFileID->text().toStdString()},
           {DownFile::Order, edtFileOrder->text().toStdString()},
           {DownFile::Size, std::to_string(size)},
           {DownFile::Segments, std::to_string(SegmentCount(size, segSize))},
           {DownFile::SegSize, std::to_string(segSize)},
           {DownFile::CurSeg, "0"}};
    // Reached only after every check has passed. The refusals above return without closing the
    // dialog, so the user can correct the field and try again.
    accept();
}

// ---------------------------------------------------------------- the download list

TFFileDownload::TFFileDownload(QWidget* owner)
    : QDialog(owner),
      run_(*this, {.What = "文件下装", .NoAnswerMs = kNoAnswerMs, .RoundsOnce = true},
           {.Rows = [this] { return Rows(); },
            .FileOf = [this](int row) { return Q(Rows().Text(row, DownFile::Name)); },
            .Unit = [this](int row, int64_t number) { return Unit(row, number); },
            .Resume = [this] { StartRow(true, true); },
            .Answer = [this](int32_t confirmed) { HandleSegmentReply(confirmed); },
            .Takes = {}}) {
    // The callbacks given to run_ above ask for the rows afresh at each call. Unit also reads
    // cbNoPass, which is set further down, so no segment may be asked for before the constructor
    // has got that far.
    setObjectName(QStringLiteral("TFFileDownload"));
    setWindowTitle(QStringLiteral("文件下装"));
    resize(820, 420);
    auto* layout = new QVBoxLayout(this);
    BuildControls(*this, *layout,
                  {Ctl::Tree("tlDownFiles",
                             {{DownFile::Name, QStringLiteral("文件名称")},
                              {DownFile::Id, QStringLiteral("文件标识")},
                              {DownFile::Order, QStringLiteral("文件指令")},
                              {DownFile::Size, QStringLiteral("文件大小")},
                              {DownFile::Segments, QStringLiteral("文件段数")},
                              {DownFile::SegSize, QStringLiteral("每段大小")},
                              {DownFile::CurSeg, QStringLiteral("当前需发段号")}}),
                   Ctl::Group({}, 5),
                   Ctl::Button("btnDownAll", QStringLiteral("重新下传")),
                   Ctl::Button("btnDownContinue", QStringLiteral("续传")),
                   Ctl::Button("btnStop", QStringLiteral("停止下传")),
                   Ctl::Button("RzBitBtn3", QStringLiteral("添加文件")),
                   Ctl::Button("btnSave", QStringLiteral("保存")),
                   Ctl::Button("btndel", QStringLiteral("删除所选")),
                   Ctl::Check("cbNoPass", QStringLiteral("无密码区")),
                   Ctl::Button("btnVelmar", QStringLiteral("连接省前置机")),
                   Ctl::EndGroup()});
    tlDownFiles = findChild<TTreeList*>(QStringLiteral("tlDownFiles"));
    // Deleting works on one selected row, so the tree mustn't allow several.
    tlDownFiles->setSelectionMode(QAbstractItemView::SingleSelection);
    cbNoPass = findChild<QCheckBox*>(QStringLiteral("cbNoPass"));
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    layout->addWidget(StatusBar1);
    // The timer belongs to run_; the form only borrows it to connect the timeout below.
    Timer2 = run_.Timer();

    // The lambda inside takes the member pointer by value because it is called long after this
    // helper has gone. The name must be that of a button built above, or the click is connected to
    // nothing.
    const auto button = [this](const char* name, void (TFFileDownload::*click)()) {
        connect(findChild<QPushButton*>(QString::fromLatin1(name)), &QPushButton::clicked, this,
                guarded([this, click] { (this->*click)(); }));
    };
    button("btnDownAll", &TFFileDownload::btnDownAllClick);
    button("btnDownContinue", &TFFileDownload::btnDownContinueClick);
    button("btnStop", &TFFileDownload::btnStopClick);
    button("RzBitBtn3", &TFFileDownload::RzBitBtn3Click);
    button("btnSave", &TFFileDownload::btnSaveClick);
    button("btndel", &TFFileDownload::btndelClick);
    button("btnVelmar", &TFFileDownload::btnVelmarClick);
    connect(Timer2, &QTimer::timeout, this, guarded([this] { Timer2Timer(); }));
    connect(tlDownFiles, &QTreeWidget::itemClicked, this, guarded([this](QTreeWidgetItem* item) {
                // The position in the tree serves as the row number for Rows().
                const int row = tlDownFiles->indexOfTopLevelItem(item);
                StatusBar1->showMessage(QStringLiteral("下装文件: ") + Q(Rows().Text(row, DownFile::Name)));
            }));

    // A front-end link that stays down is reported; the list opens all the same.
    try {
        if (TMainForm* window = MainForm.data()) window->CheckFrontLink();
    } catch (const SilentAbort&) {
    }
    // Comes last because it fills the tree and may show an error.
    LoadFileList();
}

// Rows are added without clearing those already there, so calling this on a filled list would
// double them. An empty error string is the sign of success: a failed parse, a missing root and a
// read error each put their text into it.
void TFFileDownload::LoadFileList() {
    doc_.clear();
    listRefused_ = false;
    // No list yet (first use) is an empty list; "保存" creates the file.
    if (!QFileInfo::exists(Q(DownFileListName()))) return;
    QString error;
    try {
        const std::string text = TableFile::ReadXmlText(DownFileListName());
        int line = 0, column = 0;
        if (!doc_.setContent(Q(text), &error, &line, &column))
            error = QStringLiteral("%1 (%2:%3)").arg(error).arg(line).arg(column);
        else if (doc_.documentElement().isNull())
            error = QStringLiteral("no document element");
    } catch (const TableFile::Error& e) {
        error = QString::fromStdString(e.what());
        // These three kinds block saving, so the file on disk can't be overwritten by a list that
        // never took in its content. After other failures, such as malformed XML, the flag stays
        // false and the next save replaces the file.
        listRefused_ = e.Kind == TableFile::Error::WrongEncoding || e.Kind == TableFile::Error::TooDeep ||
                       e.Kind == TableFile::Error::TooLarge;
    }
    // The declaration is written back as it was read (its encoding names the file's).
    declaration_.clear();
    // Qt keeps the XML declaration as a processing instruction named "xml". It is taken out of the
    // document because SaveFileList puts declaration_ in front of the text itself; left in, it
    // would be written twice.
    for (QDomNode n = doc_.firstChild(); !n.isNull(); n = n.nextSibling())
        if (n.isProcessingInstruction() && n.nodeName() == QStringLiteral("xml")) {
            declaration_ = QStringLiteral("<?xml %1?>\n").arg(n.nodeValue());
            doc_.removeChild(n);
            break;
        }
    if (!error.isEmpty()) {
        // Drops a half-parsed tree, so that SaveFileList finds no root and builds a new one.
        doc_.clear();
        Prompt().Error(Q(DownFileListName()) + QStringLiteral(": ") + error);
        return;
    }
    TFileRows rows = Rows();
    // The element names aren't checked: every child of the root becomes a row, and an attribute it
    // lacks becomes empty text.
    for (QDomElement e = doc_.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        std::vector<std::pair<const char*, std::string>> fields;
        for (const char* f : kFields) fields.emplace_back(f, e.attribute(QString::fromLatin1(f)).toStdString());
        rows.Add(fields);
    }
}

// Returns the number of rows written, or -1 when the file was left alone. "保存" reports the -1; the
// save that runs during a transfer ignores it.
int TFFileDownload::SaveFileList() {
    // A file refused for its encoding or its size stays as it is.
    if (listRefused_) return -1;
    // A list that could not be read is written anew.
    if (doc_.documentElement().isNull()) {
        // Also the path of the first save, when no file existed and doc_ is still empty.
        doc_.clear();
        declaration_ = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
        doc_.appendChild(doc_.createElement(QStringLiteral("downFiles")));
    }
    // A root that was read keeps its name and attributes; only its children are replaced. Comments
    // and unknown elements inside it go with them.
    QDomElement root = doc_.documentElement();
    while (!root.firstChild().isNull()) root.removeChild(root.firstChild());
    const TFileRows rows = Rows();
    for (int r = 0; r < rows.Count(); ++r) {
        QDomElement e = doc_.createElement(QStringLiteral("downFile"));
        for (const char* f : kFields) e.setAttribute(QString::fromLatin1(f), Q(rows.Text(r, f)));
        root.appendChild(e);
    }
    // The declaration has to come first in an XML file, hence the order of the two parts.
    TableFile::WriteXmlText(DownFileListName(), (declaration_ + doc_.toString(2)).toStdString());
    return rows.Count();
}

// Builds the segment with this number for run_, or returns nothing after telling the user why. The
// row is read anew for each segment, and all checks come before the header, where the values are
// narrowed to their field widths.
std::optional<TSegmentTransfer::TUnit> TFFileDownload::Unit(int Row, int64_t Number) {
    // Shows the text and yields the empty result, so that each check can refuse in one statement.
    const auto refuse = [](const QString& text) {
        Prompt().Message(text);
        return std::nullopt;
    };
    TFileRows rows = Rows();
    const int64_t id = StrToInt(rows.Text(Row, DownFile::Id));
    const int64_t total = StrToInt(rows.Text(Row, DownFile::Segments));
    const int64_t order = StrToInt(rows.Text(Row, DownFile::Order));
    // The list file may hold any number: one past its byte is refused, not cut.
    const TFieldRange byte = TFieldRange::OfBytes(1);
    // Unchecked, 256 would be cut to 0 by the cast to uint8_t below and go out as a different
    // number. The first value that fails ends the function.
    for (const auto& [value, label] : {std::pair{id, "文件标识"}, std::pair{order, "文件指令"}})
        if (!byte.Holds(static_cast<double>(value))) return refuse(Q(FieldRefusal(label, RangeRefusal(byte))));
    const int64_t segSize = StrToInt(rows.Text(Row, DownFile::SegSize));
    const std::optional<uint8_t> attribute = SegmentAttribute(Number, total);
    // No attribute means that the number doesn't fit the row's segment total, so the message names
    // the number.
    if (!attribute) return refuse(Q(SegmentErrorText(Number)));
    // The list file may hold any size: one frame carries a segment of at most kMaxSegmentSize.
    if (segSize < 1) return refuse(QStringLiteral("请填写段大小！"));
    if (segSize > kMaxSegmentSize) return refuse(SegmentSizeTooLargeText());
    const TSegmentHeader header{static_cast<uint8_t>(id), *attribute, static_cast<uint8_t>(order),
                                static_cast<uint16_t>(total), static_cast<uint32_t>(Number)};
    // Attribute 1 marks the final segment, which run_ learns through Last. The password box is
    // read for each segment, so a change during a transfer counts from the next segment built.
    return TSegmentTransfer::TUnit{.Bytes = SegmentUnit(header, ReadSegment(run_.File(), Number, segSize)),
                                   .Last = *attribute == 1,
                                   .NoPassword = cbNoPass->isChecked()};
}

// TakeAnswer decides whether the answer belongs to the transfer; one it doesn't take changes
// nothing here. The text passed on is for a refusal.
void TFFileDownload::HandleSegmentReply(int32_t Confirmed) {
    // After a refusal the row stays the running one, its file open, until "停止下传".
    if (run_.TakeAnswer())
        run_.Confirmed(Confirmed, QStringLiteral("文件版本信息不对！请核对文件版本信息后在下传！"),
                       [this] { SaveFileList(); });
}

// Row() is -1 when no transfer holds a row. As a refused row stays the running one, a new start
// after a refusal needs "停止下传" first. Only the Resume callback of run_ passes round as true; the
// buttons give just resume.
void TFFileDownload::StartRow(bool resume, bool round) {
    if (run_.Row() != -1)
        return Prompt().Message(QStringLiteral("正在下传文件，一次只能下传一个文件，请等待..."));
    run_.Start(resume, round, !round);
}

// Differs from "续传" only in resume, so the check for a running transfer covers both.
void TFFileDownload::btnDownAllClick() { StartRow(false); }

void TFFileDownload::btnDownContinueClick() { StartRow(true); }

// The operator's stop: what the transfer still has queued does not go.
void TFFileDownload::btnStopClick() { run_.Stop(); }

void TFFileDownload::RzBitBtn3Click() {
    // The dialog has the form as its parent, but the unique_ptr deletes it on return; otherwise
    // each use would leave one more hidden child until the form closes.
    std::unique_ptr<TFaddDownFile> dialog(new TFaddDownFile(this));
    if (Dialogs::exec(*dialog) != QDialog::Accepted) return;
    // Changes the list in memory only; the file follows with the next save.
    Rows().Add(dialog->Row);
}

void TFFileDownload::btnSaveClick() {
    const int n = SaveFileList();
    // Only a negative count is a failure. An empty list is saved normally and reported as 0 items.
    if (n < 0) {
        Prompt().Error(Q(DownFileListName()) + QStringLiteral(": 文件无法读取，未保存，也未改写。"));
        return;
    }
    Prompt().Message(QStringLiteral("保存完毕，共保存了 ") + QString::number(n) + QStringLiteral(" 项"));
}

void TFFileDownload::btndelClick() {
    TFileRows rows = Rows();
    const int row = rows.Selected();
    if (row < 0) return;
    // Asked before the confirmation, so the user isn't offered a deletion that can't happen.
    if (run_.Sends(row)) return Prompt().Message(QStringLiteral("正在下传该文件，不能删除！"));
    const QString text = QStringLiteral("确定要删除 ") + Q(rows.Text(row, DownFile::Name)) + QStringLiteral(" 吗？");
    if (Prompt().Question(text, {}, UiPrompt::Buttons::OkCancel) != UiPrompt::Answer::Ok) return;
    rows.Remove(row);
    // run_ knows its row by number, so it has to hear of the removal. With row 3 in transfer and
    // row 1 deleted, the file moves to row 2 while the old number would point one row too far.
    run_.Removed(row);
}

void TFFileDownload::btnVelmarClick() {
    TMainForm* window = MainForm.data();
    if (!window) return;
    // The request goes straight to ClientSocket1, so the other channel types are turned away
    // before a terminal is looked for.
    if (window->FChannelType != 1)
        return Prompt().Message(QStringLiteral("通讯方式不是TCP客户端模式,暂不支持..."));
    // Any index below 1 counts as no selection.
    const int term = window->TermList().FirstSelected();
    if (term < 1) return Prompt().Message(QStringLiteral("请先选择终端！"));
    const std::string request = FrontEndChannelRequest(
        TSendEngine::CleanCaption(window->TermList().Caption(term), window->FChannelType == 2));
    // Written to the socket directly, past run_ and its segment handling, so a transfer's state
    // isn't touched. The length is passed explicitly, so a zero byte wouldn't cut the request
    // short.
    window->Channels().ClientSocket1.SendBuf(reinterpret_cast<const uint8_t*>(request.data()), request.size());
    window->OutputMessage("下发请求连接命令：" + request, 0);
}

namespace {
// The registration is a side effect of initialising this constant when the program starts; its
// value isn't read, hence maybe_unused. The address of FFileDownload goes along, which ties the
// menu entry to that pointer.
[[maybe_unused]] const bool registered = RegisterToolForm<TFFileDownload>("mniN5", &FFileDownload);
}  // namespace
