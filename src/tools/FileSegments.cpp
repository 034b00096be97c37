#include "tools/FileSegments.h"

#include <QApplication>
#include <QFileInfo>
#include <QStyle>
#include <QTreeWidgetItem>

#include "PubDef/AFN0F/TAFNF_Base_Class.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/Receive/ReplySubscriptions.h"
#include "platform/FormBuilder.h"
#include "platform/UiPrompt.h"

QString SegmentSizeTooLargeText() {
    return QStringLiteral("每段大小不能超过%1字节！").arg(kMaxSegmentSize);
}

int64_t SegmentCount(int64_t fileSize, int64_t segSize) {
    return fileSize / segSize + (fileSize % segSize != 0 ? 1 : 0);
}

std::optional<uint8_t> SegmentAttribute(int64_t number, int64_t total) {
    if (number < total - 1) return uint8_t{0};
    if (number == total - 1) return uint8_t{1};
    return std::nullopt;
}

std::string SegmentErrorText(int64_t number) { return "发送文件出错！down.curSeg=" + std::to_string(number); }

namespace {
TMemoryStream Header(const TSegmentHeader& h, size_t length) {
    auto unit = TAFNF_Base_Class::Create<TAFNF_F1_Class>();
    unit->Rec.SetUint("FileId", h.FileId);
    unit->Rec.SetUint("Attribute", h.Attribute);
    unit->Rec.SetUint("Command", h.Command);
    unit->Rec.SetUint("Total", h.Total);
    unit->Rec.SetUint("Segment", h.Segment);
    unit->Rec.SetUint("SegmentLength", length & 0xFFFF);
    TMemoryStream s;
    unit->WriteToStream(s);
    return s;
}
}  // namespace

std::vector<uint8_t> SegmentUnit(const TSegmentHeader& header, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> bytes = Header(header, data.size()).Bytes();
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

std::vector<uint8_t> ClearUnit(uint8_t attribute, uint8_t command) {
    TSegmentHeader h;
    h.Attribute = attribute;
    h.Command = command;
    const std::vector<uint8_t> bytes = Header(h, 0).Bytes();
    return {bytes.begin(), bytes.begin() + 5};
}

std::vector<uint8_t> ReadSegment(QFile& file, int64_t number, int64_t segSize) {
    if (!file.seek(number * segSize)) return {};
    const QByteArray b = file.read(segSize);
    return {b.begin(), b.end()};
}

std::optional<int32_t> ConfirmedSegment(const TReplyEvent& event) {
    const uint8_t* d = event.Bytes();
    if (!d || event.DataLen < 4) return std::nullopt;
    return static_cast<int32_t>(static_cast<uint32_t>(d[0]) | static_cast<uint32_t>(d[1]) << 8 |
                                static_cast<uint32_t>(d[2]) << 16 | static_cast<uint32_t>(d[3]) << 24);
}

bool OpenForReading(QFile& file, const QString& name) {
    if (file.isOpen()) file.close();
    file.setFileName(name);
    return QFileInfo(name).isFile() && file.open(QIODevice::ReadOnly);
}

// ---------------------------------------------------------------- the lists of files

namespace {
constexpr int kStateRole = Qt::UserRole + 1;

QIcon StateIcon(TRowState state) {
    QStyle* style = QApplication::style();
    switch (state) {
        case TRowState::Sending:
            return style->standardIcon(QStyle::SP_MediaPlay);
        case TRowState::Done:
            return style->standardIcon(QStyle::SP_DialogApplyButton);
        case TRowState::Idle:
            break;
    }
    return style->standardIcon(QStyle::SP_MediaStop);
}
}  // namespace

int TFileRows::Count() const { return list_.topLevelItemCount(); }

int TFileRows::Selected() const {
    const QList<QTreeWidgetItem*> items = list_.selectedItems();
    if (!items.isEmpty()) return list_.indexOfTopLevelItem(items.first());
    return -1;
}

QTreeWidgetItem* TFileRows::Item(int row) const { return Valid(row) ? list_.topLevelItem(row) : nullptr; }

int TFileRows::Column(const char* field) const {
    const std::vector<std::string> fields = list_.FieldNames();
    for (size_t c = 0; c < fields.size(); ++c)
        if (fields[c] == field) return static_cast<int>(c);
    return -1;
}

std::string TFileRows::Text(int row, const char* field) const {
    const QTreeWidgetItem* item = Item(row);
    const int c = Column(field);
    return item && c >= 0 ? item->text(c).toStdString() : std::string();
}

void TFileRows::SetText(int row, const char* field, const std::string& text) {
    QTreeWidgetItem* item = Item(row);
    const int c = Column(field);
    if (item && c >= 0) item->setText(c, QString::fromStdString(text));
}

TRowState TFileRows::State(int row) const {
    const QTreeWidgetItem* item = Item(row);
    return item ? static_cast<TRowState>(item->data(0, kStateRole).toInt()) : TRowState::Idle;
}

void TFileRows::SetState(int row, TRowState state) {
    if (QTreeWidgetItem* item = Item(row)) {
        item->setData(0, kStateRole, static_cast<int>(state));
        item->setIcon(0, StateIcon(state));
    }
}

void TFileRows::Add(const std::vector<std::pair<const char*, std::string>>& fields) {
    TControlValues::TRow row;
    for (const auto& [name, text] : fields) row[name] = text;
    list_.AppendRows({row});
    SetState(Count() - 1, TRowState::Idle);
}

void TFileRows::Remove(int row) { delete Item(row); }

// ---------------------------------------------------------------- the run of one row

void TSegmentRun::OnAnswer(TFileRows& rows, int32_t confirmed, const QString& refusedAtStart,
                           const std::function<void(int64_t)>& send, const std::function<void()>& afterRefusal) {
    if (confirmed == Current) {
        if (Current == StrToInt(rows.Text(Row, kSegmentsField)) - 1) {
            rows.SetState(Row, TRowState::Done);
            Row = -1;
            Current = 0;
            CloseFile();
        } else {
            ++Current;
            rows.SetText(Row, kCurSegField, std::to_string(Current));
            send(Current);
        }
    } else if (confirmed == -1) {
        if (Current == 0) {
            Prompt().Message(refusedAtStart);
        } else {
            rows.SetText(Row, kCurSegField, std::to_string(Current + 1));
            if (afterRefusal) afterRefusal();
            rows.SetState(Row, TRowState::Idle);
        }
    } else {
        send(Current);
    }
}
