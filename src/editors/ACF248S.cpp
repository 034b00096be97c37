/*
 * Turns a decoded F248 answer into item and value rows, appends them to a table, and exports that
 * table as one record per meter. Each form's fill hands its unit to F248Rows and the result to
 * AppendAnswer; an export reads the table back with TableRows and regroups it in F248Records by
 * matching the item texts. Those texts are therefore a contract between F248Rows and F248Records,
 * and a wording changed in one must change in the other. A query button just sends: answers arrive
 * later through the subscriptions made in the form constructors. OpenResultView picks the form by
 * AFN, and the static initialiser at the end ties it to the menu.
 */
#include "editors/ACF248S.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <array>
#include <map>

#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "console/MenuTable.h"
#include "console/ReplyDispatch.h"
#include "editors/EditorBase.h"
#include "platform/DateEdit.h"
#include "platform/FormBuilder.h"
#include "platform/Guarded.h"
#include "platform/Spreadsheet.h"
#include "platform/UiPrompt.h"
#include "platform/TreeList.h"

QPointer<TACF248SForm> ACF248SForm;
QPointer<TADF248SForm> ADF248SForm;

namespace {
// Besides being shown, this text is data: F248Records compares a date row with it to tell a
// missing date, which closes an answer, from a known one, which may open the next.
constexpr const char* kNoItem = "无该项数据";
constexpr const char* kTagItem = "日冻结类数据时标";
constexpr const char* kDateItem = "抄表日期";
constexpr const char* kCountItem = "上传电表个数";
// The number of rate columns in an export record. F248Rows stops at a meter with M above 4, so
// that limit and this constant belong together.
constexpr int kRates = 4;

// One EEH byte anywhere makes the whole field missing, so a partly filled value is not shown as a
// number. EEH is not a pair of BCD digits, so it cannot occur in a valid BCD date.
bool AnyEE(const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (p[i] == 0xEE) return true;
    return false;
}

// A reading with any EEH byte is missing.
std::string Reading(const TRecord<AfncF248MeterLayout>& meter, TFieldName<AfncF248MeterLayout> field, size_t i = 0) {
    // The raw bytes are tested before Value decodes them. A present reading gets four decimals, so
    // 12.5 is shown as "12.5000".
    return AnyEE(meter.Ptr(field, i), 5) ? std::string(kNoItem) : Format("%6.4f", meter.Value(field, i));
}

template <class T>
T* Child(QWidget& form, const char* name) {
    // Gives null when no child has both this name and this type. The callers use the result
    // untested, so the names must match those given to BuildControls.
    return form.findChild<T*>(QString::fromLatin1(name));
}
}  // namespace

// ---- rows of an answer ----------------------------------------------------------------------

TF248Rows F248Rows(const uint8_t* DayTag, const uint8_t* Date, uint64_t Count,
                   const TRecordList<AfncF248MeterLayout>& Meters) {
    TF248Rows out;
    auto& rows = out.Rows;
    // The tag bytes run day, month, year in BCD: 15H 03H 24H becomes "2024年03月15日". A null DayTag
    // gives no tag row at all, unlike a missing tag, which gives a row saying so.
    if (DayTag)
        rows.push_back({kTagItem, AnyEE(DayTag, 3) ? std::string(kNoItem)
                                                   : Format("20%.2d年%.2d月%.2d日", BcdToByte(DayTag[2]),
                                                            BcdToByte(DayTag[1]), BcdToByte(DayTag[0]))});
    // FFH bytes of the reading time count as missing.
    std::array<uint8_t, 5> date{};
    // Folding FFH into EEH lets the one AnyEE test cover both marks, on a copy that leaves the
    // caller's bytes alone. Date must point to five readable bytes, minute first and year last.
    for (size_t i = 0; i < date.size(); ++i) date[i] = Date[i] == 0xFF ? 0xEE : Date[i];
    const bool dateMissing = AnyEE(date.data(), date.size());
    // A known date goes before the count and a missing one after the meters; F248Records relies on
    // both positions. Bytes 30H 08H 15H 03H 24H give "2024年03月15 08:30".
    if (!dateMissing)
        rows.push_back({kDateItem, Format("20%.2d年%.2d月%.2d %.2d:%.2d", BcdToByte(date[4]), BcdToByte(date[3]),
                                          BcdToByte(date[2]), BcdToByte(date[1]), BcdToByte(date[0]))});
    // A count of EEH means no data, and it also keeps the meter loop below from running.
    rows.push_back({kCountItem, Count == 0xEE ? std::string("无数据") : Format("%2d", Count)});
    // The loop runs over the meters actually loaded, not up to Count, so a short answer still
    // shows what it brought.
    for (size_t k = 0; Count != 0xEE && k < Meters.Loaded(); ++k) {
        const auto& meter = Meters[k];
        const int i = static_cast<int>(k) + 1;
        const uint64_t m = meter.Uint("M");
        // A meter with too many rates ends the list, but the rows gathered so far stay. With Count
        // 3 and M = 5 in the second meter, k is 1, so the first meter is kept and the mismatch is
        // reported; at k = 3 the list would end without a report.
        if (m > 4) {
            out.CountMismatch = k < Count;
            break;
        }
        const uint8_t* da = meter.Ptr("DA");
        rows.push_back({Format("第%2d个电表测量点号", i), Format("%2d", DecodePn(da[0], da[1]))});
        rows.push_back({Format("第%2d个电表费率数", i), Format("%2d", m)});
        // IntToStr gives "第1个" where the "%2d" of the neighbouring rows gives "第 1个". The patterns
        // in F248Records accept both forms.
        rows.push_back({"第" + IntToStr(i) + "个电表正向有功总电能示值", Reading(meter, "Total")});
        for (size_t r = 0; r < meter.Loaded("Rate"); ++r)
            rows.push_back({Format("第%2d个电表费率%2d正向有功总电能示值", i, static_cast<int>(r) + 1),
                            Reading(meter, "Rate", r)});
    }
    if (dateMissing) rows.push_back({kDateItem, kNoItem});
    return out;
}

// ---- export records -------------------------------------------------------------------------

std::vector<std::string> F248Head(bool DayTag) {
    // The column order must follow the cell enum in F248Records. There are 3 + 4 + 1 = 8 columns,
    // or 9 with the tag, which stands last so that it can be left off.
    std::vector<std::string> head = {"测量点号", "电表费率数", "电表正向有功总电能示值"};
    for (int r = 1; r <= kRates; ++r) head.push_back(Format("电表费率%d正向有功总电能示值", r));
    head.push_back("抄表日期");
    if (DayTag) head.push_back("日冻结类数据时标");
    return head;
}

// Works in two passes. The first collects meter records and, per answer, its date and tag; the
// second copies date and tag into the records. One pass would not do, because a missing date comes
// after the meters it belongs to.
std::vector<std::vector<std::string>> F248Records(const std::vector<TF248Row>& Rows, bool DayTag) {
    // The optional blank after "第" takes up the padding of "%2d", and the captured number is free
    // of it, so meter numbers compare equal however they were printed.
    static const QRegularExpression point(QStringLiteral("^第\\s*(\\d+)个电表测量点号$"));
    static const QRegularExpression rates(QStringLiteral("^第\\s*(\\d+)个电表费率数$"));
    static const QRegularExpression total(QStringLiteral("^第\\s*(\\d+)个电表正向有功总电能示值$"));
    static const QRegularExpression rate(QStringLiteral("^第\\s*(\\d+)个电表费率\\s*(\\d+)正向有功总电能示值$"));
    // These are cell indexes: the rates take 3 to 6, the date 7 and the tag 8.
    enum { kPoint, kRateCount, kTotal, kRate1, kDate = kRate1 + kRates, kTag };

    // Answers follow one another: a new one begins with its tag, a reading date, or its count
    // once the one before has its count. A missing date is the last row of its own answer.
    std::vector<std::string> dates{""}, tags{""};
    // Indexes dates and tags alike. Both start with one empty entry, so rows seen before any count
    // already have a place to go.
    size_t block = 0;
    bool counted = false;
    // Moves on only once the current answer has its count, so that tag, date and count of one
    // answer share a block. For tag, date, count, meters, tag, date, count, the second tag opens
    // block 1 and clears counted, and the date and count after it stay in block 1.
    const auto nextBlock = [&] {
        if (!counted) return;
        ++block;
        dates.emplace_back();
        tags.emplace_back();
        counted = false;
    };
    // Block is kept as an index rather than a date text, since the date may still be unknown when
    // the record is made. Meter holds the digits captured from the point row.
    struct TRecord {
        std::vector<std::string> Cells;
        size_t Block;
        QString Meter;
    };
    std::vector<TRecord> records;
    for (const TF248Row& row : Rows) {
        const QString item = QString::fromStdString(row.Item);
        if (row.Item == kTagItem) {
            nextBlock();
            tags[block] = row.Value;
        } else if (row.Item == kDateItem) {
            // A missing date belongs to the answer whose count was already seen, so it must not
            // open a new block.
            if (row.Value != kNoItem) nextBlock();
            dates[block] = row.Value;
        } else if (row.Item == kCountItem) {
            // The order matters: with counted set first, nextBlock would split this count from the
            // tag and date of its own answer.
            nextBlock();
            counted = true;
        } else if (const auto m = point.match(item); m.hasMatch()) {
            records.push_back({std::vector<std::string>(kTag + 1), block, m.captured(1)});
            records.back().Cells[kPoint] = row.Value;
        } else if (!records.empty()) {
            TRecord& r = records.back();
            // A row is taken only if its meter number is that of the latest point row; a row of
            // another meter is dropped rather than written into the wrong record.
            if (const auto c = rates.match(item); c.hasMatch() && c.captured(1) == r.Meter) {
                r.Cells[kRateCount] = row.Value;
            } else if (const auto t = total.match(item); t.hasMatch() && t.captured(1) == r.Meter) {
                r.Cells[kTotal] = row.Value;
            } else if (const auto v = rate.match(item); v.hasMatch() && v.captured(1) == r.Meter) {
                const int n = v.captured(2).toInt();
                // Rate 1 goes to cell 3 and rate 4 to cell 6. Without the range test, rate 5 would
                // land in cell 7, the date.
                if (n >= 1 && n <= kRates) r.Cells[kRate1 + n - 1] = row.Value;
            }
        }
    }
    std::vector<std::vector<std::string>> out;
    for (TRecord& r : records) {
        r.Cells[kDate] = dates[r.Block];
        r.Cells[kTag] = tags[r.Block];
        // The tag is the last cell, so dropping it leaves the eight cells that F248Head(false)
        // names.
        if (!DayTag) r.Cells.pop_back();
        out.push_back(std::move(r.Cells));
    }
    return out;
}

// ---- the views ------------------------------------------------------------------------------

TF248ViewForm::TF248ViewForm(QWidget* owner, bool daily) : QDialog(owner), daily_(daily) {
    auto* layout = new QVBoxLayout(this);
    if (daily) {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(QStringLiteral("起始时间："));
        row->addWidget(label);
        // Starts at yesterday. The picker is created for the daily view alone, and BtnQueryClick
        // uses it without a null test under the same condition.
        DateTimePicker1 = new TDateEdit(QDate::currentDate().addDays(-1));
        label->setBuddy(DateTimePicker1);  // a refusal names the date by it
        DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
        DateTimePicker1->setCalendarPopup(true);
        row->addWidget(DateTimePicker1);
        layout->addLayout(row);
    }
    // The column names given here are the keys AppendAnswer writes and TableRows reads, and the
    // button names are looked up just below.
    BuildControls(*this, *layout,
                  {Ctl::Tree("cxTreeList", {{"cxTLItemName", QStringLiteral("项目")},
                                            {"cxTLItemValue", QStringLiteral("值")}}),
                   Ctl::Button("btnQuery", QStringLiteral("查询(&S)")),
                   Ctl::Button("btnExport", daily ? QStringLiteral("导出为Excel(&E)") : QStringLiteral("导出数据")),
                   Ctl::Button("btnClose", QStringLiteral("关闭(&C)"))});
    cxTreeList = Child<TTreeList>(*this, "cxTreeList");
    cxTreeList->setRootIsDecorated(false);
    connect(Child<QPushButton>(*this, "btnQuery"), &QPushButton::clicked, this, guarded([this] { BtnQueryClick(); }));
    connect(Child<QPushButton>(*this, "btnExport"), &QPushButton::clicked, this, guarded([this] { BtnExportClick(); }));
    connect(Child<QPushButton>(*this, "btnClose"), &QPushButton::clicked, this, &QDialog::reject);
}

void TF248ViewForm::BtnQueryClick() {
    TEditorHost& h = EditorHost();
    TSendFrameStream stream;
    if (!daily_) {
        // The check is set before the request goes out, so it is in place when an answer comes.
        // Kind 0 makes the bound host leave out tag kind and day.
        if (h.SetTimeTagCheck) h.SetTimeTagCheck(0x0C, static_cast<int16_t>(Fn), 0, 0);
        if (h.SendFrame) h.SendFrame(stream, 0x0C, Fn, 0xFFFF);
        return;
    }
    const QDate d = DateTimePicker1->Date();
    // The day is sent as BCD, with the year cut to two digits: 15 March 2024 becomes 15H 03H 24H.
    const uint8_t tag[3] = {ByteToBcd(static_cast<uint8_t>(d.day())), ByteToBcd(static_cast<uint8_t>(d.month())),
                            ByteToBcd(static_cast<uint8_t>(d.year() % 100))};
    // The three tag bytes are packed low byte first, giving 240315H for that date, so the check
    // holds the same day that the request carries.
    if (h.SetTimeTagCheck) h.SetTimeTagCheck(0x0D, static_cast<int16_t>(Fn), 3, tag[0] | tag[1] << 8 | tag[2] << 16);
    stream.Write(tag, sizeof tag);
    if (h.SendFrame) h.SendFrame(stream, 0x0D, Fn, 0xFFFF);
}

// Earlier answers stay in the table; nothing is cleared here. Repainting is held back while the
// rows are added, and the mismatch warning comes last, when the rows it speaks of are already
// there.
void TF248ViewForm::AppendAnswer(const TF248Rows& Answer) {
    TControlValues::TRows rows;
    for (const TF248Row& r : Answer.Rows) rows.push_back({{"cxTLItemName", r.Item}, {"cxTLItemValue", r.Value}});
    cxTreeList->setUpdatesEnabled(false);
    cxTreeList->AppendRows(rows);
    cxTreeList->setUpdatesEnabled(true);
    if (Answer.CountMismatch) Prompt().Warning(QStringLiteral("回复报文中测量点个数不符！"), QStringLiteral("注意"));
}

std::vector<TF248Row> TF248ViewForm::TableRows() const {
    std::vector<TF248Row> rows;
    for (const auto& r : cxTreeList->Rows()) rows.push_back({r.at("cxTLItemName"), r.at("cxTLItemValue")});
    return rows;
}

void TF248ViewForm::BtnExportClick() {
    if (cxTreeList->topLevelItemCount() == 0) {
        Prompt().Warning(QStringLiteral("无可导出数据！"), QStringLiteral("注意"));
        return;
    }
    if (Prompt().Question(QStringLiteral("是否确定导出数据？")) != UiPrompt::Answer::Yes) return;
    int filter = 0;
    QString file = Prompt().ExportFileName(
        {}, daily_ ? QStringLiteral("97-2003 office excel (*.xls)")
                   : QStringLiteral("97-2003 office excel .xls (*.xls);;*.Csv (*.csv)"),
        filter);
    if (file.isEmpty()) return;
    // Lower-casing makes ".XLS" and ".xls" equal. A name without an extension, such as "report",
    // becomes "report.xls".
    QString ext = QFileInfo(file).suffix().toLower();
    if (ext.isEmpty()) {
        file += QStringLiteral(".xls");
        ext = QStringLiteral("xls");
    }
    const auto records = F248Records(TableRows(), daily_);
    // The daily view writes a sheet whatever the extension; the other view lets the extension
    // decide.
    if (daily_ || ext == QStringLiteral("xls"))
        ExportSheet(file, records);
    else if (ext == QStringLiteral("csv"))
        ExportCsv(file, records);
    else
        return;  // another extension exports nothing
    // Counts meters, not lines, as the head is not among the records. Both writers throw on
    // failure, so this message appears only after a successful write.
    Prompt().Message(QStringLiteral("保存了 %1 项").arg(records.size()));
}

void TF248ViewForm::ExportCsv(const QString& file, const std::vector<std::vector<std::string>>& records) {
    // The head goes before every export's records, also when the file is appended to.
    std::string text;
    const auto line = [&text](const std::vector<std::string>& cells) {
        for (size_t i = 0; i < cells.size(); ++i) text += (i ? "," : "") + cells[i];
        text += "\r\n";
    };
    line(F248Head(daily_));
    for (const auto& r : records) line(r);
    QFile f(file);
    // The whole text is converted at once, so the length written can be compared with one known
    // size.
    const std::string gbk = Utf8ToGbk(text);
    // A short write is treated like a failed open. The throw after the message keeps
    // BtnExportClick from going on to report a success.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append) ||
        f.write(gbk.data(), static_cast<qint64>(gbk.size())) != static_cast<qint64>(gbk.size())) {
        Prompt().Error(QStringLiteral("无法写入文件：") + file);
        throw SilentAbort();
    }
}

void TF248ViewForm::ExportSheet(const QString& file, const std::vector<std::vector<std::string>>& records) {
    Spreadsheet::Table sheet = {F248Head(daily_)};
    sheet.insert(sheet.end(), records.begin(), records.end());
    Spreadsheet::Style style;
    style.FontSize = 10;
    style.Borders = true;
    style.AnyName = true;
    // The library's own message is shown, then SilentAbort ends the export before the saved count
    // is announced.
    try {
        Spreadsheet::WriteXlsx(file.toStdString(), sheet, "抄回数据", style);
    } catch (const Spreadsheet::Error& e) {
        Prompt().Error(QString::fromStdString(e.what()));
        throw SilentAbort();
    }
}

TACF248SForm::TACF248SForm(QWidget* owner) : TF248ViewForm(owner, false) {
    setObjectName(QStringLiteral("TACF248SForm"));
    setWindowTitle(QStringLiteral("请求1类数据F248"));
    // Without a subscription table the form still opens, but no answer reaches it. F248 and F801
    // share one unit class and so one handler.
    if (TReplySubscriptions* replies = EditorHost().Replies)
        for (int fn : {248, 801})
            SubscribeWhileOpen(*replies, *this, 0x0C, fn,
                               Typed<TAFNC_F248_Class>([this](const TAFNC_F248_Class& u, const TReplyEvent&) { fill(u); }));
}

void TACF248SForm::fill(const TAFNC_F248_Class& Obj) {
    // Class-1 data has no day tag; the null leaves the tag row out.
    AppendAnswer(F248Rows(nullptr, Obj.Rec.Ptr("Date"), Obj.Rec.Uint("Count"), Obj.Items));
}

TADF248SForm::TADF248SForm(QWidget* owner) : TF248ViewForm(owner, true) {
    setObjectName(QStringLiteral("TADF248SForm"));
    setWindowTitle(QStringLiteral("请求2类数据F248"));
    if (TReplySubscriptions* replies = EditorHost().Replies) {
        const auto handler =
            Typed<TAFND_F248_Class>([this](const TAFND_F248_Class& u, const TReplyEvent&) { fill(u); });
        // One handler serves three subscriptions; AFN 1DH is listened to for F248 only.
        SubscribeWhileOpen(*replies, *this, 0x0D, 248, handler);
        SubscribeWhileOpen(*replies, *this, 0x0D, 801, handler);
        SubscribeWhileOpen(*replies, *this, 0x1D, 248, handler);
    }
}

void TADF248SForm::fill(const TAFND_F248_Class& Obj) {
    AppendAnswer(F248Rows(Obj.Rec.Ptr("Td_d"), Obj.Rec.Ptr("Date"), Obj.Rec.Uint("Count"), Obj.Items));
}

// ---- openers --------------------------------------------------------------------------------

namespace {
template <class TForm>
void RunView(QPointer<TForm>& var, uint16_t fn, const char* caption801) {
    // The preset runs before the form is shown, so Fn is right by the first query. A Fn other than
    // 801 keeps the title set in the constructor, and the empty last argument means that nothing
    // follows an OK.
    OpenEditor<TForm>(
        var,
        [fn, caption801](TForm& f) {
            f.Fn = fn;
            if (fn == 801) f.setWindowTitle(QString::fromUtf8(caption801));
        },
        {});
}
}  // namespace

void OpenResultView(uint8_t Afn, uint16_t Fn) {
    if (Afn == 0x0C) {
        RunView(ACF248SForm, Fn, "请求1类数据F801");
        return;
    }
    // Anything but 0CH ends up here; the menu filter below lets through just 0CH and 0DH.
    RunView(ADF248SForm, Fn, "请求2类数据F801");
    if (EditorHost().CheckDateOn && EditorHost().CheckDateOn() && EditorHost().ShowWaitDate) EditorHost().ShowWaitDate();
}

namespace {
// Initialising this constant performs the registration at program start; its value is not used.
[[maybe_unused]] const bool registered = [] {
    MenuHandlers().SetForRows(
        TMenuKind::ResultView, "resultviews", [](const TMenuRow& row) { return row.Afn == 0x0C || row.Afn == 0x0D; },
        [](TMainForm&, const TMenuRow& row) {
            OpenResultView(static_cast<uint8_t>(row.Afn), static_cast<uint16_t>(row.Fn));
        });
    return true;
}();
}  // namespace
