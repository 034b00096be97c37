/*
 * Keeps a table of meter settings as rows of text keyed by field name, and turns the ticked rows
 * into frames for one terminal. Rows come from the item dialog, from a file or from a terminal's
 * answer, and the column order of Columns() ties the tree, the files and the edits together.
 * Sending converts the ticked rows first, then transmits them in groups that each wait for a
 * confirmation, or as one frame without waiting. StopFlag, GroupSize and sender_ are members
 * because the stop button changes or uses them while such a wait is running. TableSaved decides
 * whether closing the form asks first.
 */
#include "editors/UA4f10Set_HexwellJiZhongQi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <climits>
#include <filesystem>
#include <string_view>

#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "editors/EditorEntry.h"
#include "editors/GetParam.h"
#include "editors/TableCells.h"
#include "platform/ConfirmedSend.h"
#include "platform/Guarded.h"
#include "platform/InputChecks.h"
#include "platform/TableFile.h"
#include "platform/TypedFields.h"
#include "platform/UiPrompt.h"
#include "platform/TreeList.h"
#include "platform/WaitLoop.h"

// A QPointer turns null when its form is destroyed. The item dialog lives only as long as the
// click that opened it, so this pointer is null again afterwards.
QPointer<TFZhuangZhiCanShu> FZhuangZhiCanShu;
QPointer<TFA4F10_HexwellJiZhongQi> FA4F10_HexwellJiZhongQi;

// The heads stand in the order of Columns(), because the cells saved under them are laid out in
// that order. A column added, moved or removed there must change here too.
const char* const kF10XmlTemplate =
    "<?xml version=\"1.0\" encoding=\"gb2312\"?>\n"
    "<root>\n"
    "<Heads>\n"
    "<col name=\"序号\"/>\n"
    "<col name=\"测量点号\"/>\n"
    "<col name=\"通讯速率\"/>\n"
    "<col name=\"端口号\"/>\n"
    "<col name=\"协议类型\">0- 无效\n"
    "1- DL/T645规约\n"
    "2- 交流采样装置\n"
    "</col>\n"
    "<col name=\"通讯地址\"/>\n"
    "<col name=\"通讯密码\"/>\n"
    "<col name=\"费率个数\"/>\n"
    "<col name=\"整数位个数\"/>\n"
    "<col name=\"小数位个数\"></col>\n"
    "<col name=\"采集器地址\"></col>\n"
    "<col name=\"大类号\"></col>\n"
    "<col name=\"小类号\"/>\n"
    "</Heads>\n"
    "<Rows></Rows>\n"
    "</root>\n";

namespace {

// Fields of a table row, their column titles.
const char* const kXuHao = "XuHao";
const char* const kCeLiangDianHao = "CeLiangDianHao";
const char* const kSuLv = "TongXunSuLv";
const char* const kDuanKou = "DuanKouHao";
const char* const kXieYi = "XieYi";
const char* const kDiZhi = "TongXunDiZhi";
const char* const kMiMa = "TongXunMiMa";
const char* const kFeiLv = "FeiLvGeShu";
const char* const kZhengShu = "ZhengShuGeShu";
const char* const kXiaoShu = "XiaoShuGeShu";
const char* const kCJQ = "CJQDiZhi";
const char* const kDaLei = "DaLeiHao";
const char* const kXiaoLei = "XiaoLeiHao";

// The order here is the contract between the tree's columns, Fields(), the spreadsheet heads and
// the XML template. The list is built on the first call and shared from then on.
const std::vector<TGridField>& Columns() {
    static const std::vector<TGridField> columns = {
        {kXuHao, QStringLiteral("序号")},        {kCeLiangDianHao, QStringLiteral("测量点号")},
        {kSuLv, QStringLiteral("通讯速率")},     {kDuanKou, QStringLiteral("端口号")},
        {kXieYi, QStringLiteral("协议类型")},    {kDiZhi, QStringLiteral("通讯地址")},
        {kMiMa, QStringLiteral("通讯密码")},     {kFeiLv, QStringLiteral("费率个数")},
        {kZhengShu, QStringLiteral("整数位个数")}, {kXiaoShu, QStringLiteral("小数位个数")},
        {kCJQ, QStringLiteral("采集器地址")},    {kDaLei, QStringLiteral("大类号")},
        {kXiaoLei, QStringLiteral("小类号")}};
    return columns;
}

// The position in this list is itself the code stored in the row and sent: "1200" is stored as
// "2". The limits 0 to 7 in FillFrom and F10RecordFromRow follow from these eight entries.
const QStringList kRates = {QStringLiteral("默认"), QStringLiteral("600"),  QStringLiteral("1200"),
                            QStringLiteral("2400"), QStringLiteral("4800"), QStringLiteral("7200"),
                            QStringLiteral("9600"), QStringLiteral("19200")};
// Entry n belongs to entry n of kProtocolCodes, so both lists change together. Each text must
// begin with its two-digit code, because NewRow takes the code from the first two characters.
const QStringList kProtocols = {QStringLiteral("00-无效"),          QStringLiteral("01-DL/T645规约"),
                                QStringLiteral("02-交流采样装置"),  QStringLiteral("30-DL/T645-2007"),
                                QStringLiteral("31-低压载波"),      QStringLiteral("20-Tarrow规约"),
                                QStringLiteral("21-Brenmoor规约")};
// The code each protocol entry stands for.
const int kProtocolCodes[] = {0, 1, 2, 30, 31, 20, 21};

// The edit boxes of the item dialog, by row field.
struct TEditField {
    const char* Edit;
    const char* Field;
};
// NewRow, FillFrom and WriteBack all loop over this table, so an edit box added here is read,
// filled and written back at once. The two combo boxes are handled apart, since they store a code
// and not their text.
const TEditField kEdits[] = {{"tbXuHao", kXuHao},          {"tbCeLiangDianHao", kCeLiangDianHao},
                             {"tbDuanKouHao", kDuanKou},   {"tbTongXunDiZhi", kDiZhi},
                             {"tbTongXunMiMa", kMiMa},     {"tbFeiLvGeShu", kFeiLv},
                             {"tbZhengShuGeShu", kZhengShu}, {"tbXiaoShuGeShu", kXiaoShu},
                             {"tbCJQDiZhi", kCJQ},         {"tbDaLeiHao", kDaLei},
                             {"tbXiaoLeiHao", kXiaoLei}};

// The communication password a new row starts with, unless the settings name one.
const char* const kDefaultMeterPassword = "0";

// A cell incremented by one, read as a 32-bit signed number.
std::string Next32(const std::string& text) {
    // The sum is made in 64 bits, so "2147483647" gives "2147483648" without overflow, and the
    // next call refuses that result. Leading zeros are lost: "0099" becomes "100".
    const int64_t v = StrToInt(Trim(text));
    if (v < INT32_MIN || v > INT32_MAX) throw InvalidValue(text, TValueKind::Integer);
    return IntToStr(v + 1);
}

// A cell incremented by one, read as a decimal number of up to 12 digits; nothing for another text.
std::optional<std::string> NextAddress(const std::string& text) {
    const std::string t = Trim(text);
    // Only decimal digits pass, although the address is later packed one digit per nibble:
    // counting in decimal turns "19" into "20" and never into a digit above 9.
    if (t.empty() || t.size() > 12 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // Twelve nines become a text of thirteen digits, which the next call turns away. Leading zeros
    // are not kept, so "000000000009" becomes "10".
    return IntToStr(StrToInt64(t) + 1);
}

std::string Extension(const std::string& fileName) {
    // The result keeps its dot, as in ".xml", and is empty for a name without an extension, which
    // is how saving knows that it must append one.
    return std::filesystem::path(fileName).extension().string();
}

// The order of the three filters is matched by the extensions array in btnSaveToClick, which is
// indexed by the chosen filter.
const QString kFileFilter =
    QStringLiteral("2007 office excel (*.xlsx);;97-2003 office excel (*.xls);;xml (*.xml)");

}  // namespace

// ---- the item dialog ----------------------------------------------------------------------

TFZhuangZhiCanShu::TFZhuangZhiCanShu(QWidget* owner)
    : TEditorForm(owner, "TFZhuangZhiCanShu", QStringLiteral("电能表/交流采样装置"), 10,
                  {"BtnOK", QStringLiteral("确 定"), "BtnCancel", QStringLiteral("取 消"), "", {}}) {
    // A new user has no password of his own: the row must still be one that can be sent.
    const std::string remembered = Trim(ReadRemembered("FormParam", "A4F10Password", ""));
    // The remembered text is trimmed first, so one made of blanks alone also falls back to the
    // default.
    const QString password = QString::fromStdString(remembered.empty() ? kDefaultMeterPassword : remembered);
    // The object names given here are the only link to the controls: kEdits, kItemChecks and the
    // findChild calls look them up, so a renamed control must be renamed there as well. The
    // protocol box is editable so that a code outside the list can still be shown.
    Build({Ctl::Group(QStringLiteral("电能表/交流采样装置"), 2),
           Ctl::Edit("tbXuHao", QStringLiteral("序号"), QStringLiteral("1")),
           Ctl::Edit("tbCeLiangDianHao", QStringLiteral("测量点号"), QStringLiteral("1")),
           Ctl::Combo("cbTongXunSuLv", QStringLiteral("通讯速率"), kRates, 0),
           Ctl::Edit("tbDuanKouHao", QStringLiteral("端口号"), QStringLiteral("1")),
           Ctl::Combo("cbTongXunXieYi", QStringLiteral("通讯协议"), kProtocols, 3).AsEditable(),
           Ctl::Edit("tbTongXunDiZhi", QStringLiteral("通讯地址"), QStringLiteral("1")),
           Ctl::Edit("tbTongXunMiMa", QStringLiteral("通讯密码"), password),
           Ctl::Edit("tbFeiLvGeShu", QStringLiteral("费率个数"), QStringLiteral("4")),
           Ctl::Edit("tbZhengShuGeShu", QStringLiteral("整数位个数"), QStringLiteral("6")),
           Ctl::Edit("tbXiaoShuGeShu", QStringLiteral("小数位个数"), QStringLiteral("2")),
           Ctl::Edit("tbCJQDiZhi", QStringLiteral("采集器地址"), QStringLiteral("0")),
           Ctl::Edit("tbDaLeiHao", QStringLiteral("大类号"), QStringLiteral("0")),
           Ctl::Edit("tbXiaoLeiHao", QStringLiteral("小类号"), QStringLiteral("0")),
           Ctl::EndGroup(),
           Ctl::Check("cbBatchAdd", QStringLiteral("批量增加")),
           Ctl::Group(QStringLiteral("批量增加选项"), 2, false, "gbBatchAdd"),
           Ctl::Edit("edtBatchCount", QStringLiteral("增加个数："), QStringLiteral("1")),
           Ctl::Button("btnBatchAdd", QStringLiteral("批量增加")),
           Ctl::Check("cbXuHao", QStringLiteral("自增")),
           Ctl::Check("cbCeLiangDianHao", QStringLiteral("自增")),
           Ctl::Check("cbTongXunDiZhi", QStringLiteral("自增")),
           Ctl::Check("cbTongXunMiMa", QStringLiteral("自增")),
           Ctl::Check("cbCJQDiZhi", QStringLiteral("自增")),
           Ctl::EndGroup()});
    auto* group = findChild<QGroupBox*>(QStringLiteral("gbBatchAdd"));
    // The batch box starts unticked, and toggled fires only on a change, so the group has to be
    // hidden by hand once.
    group->setVisible(false);
    auto* box = findChild<QCheckBox*>(QStringLiteral("cbBatchAdd"));
    connect(box, &QCheckBox::toggled, group, &QWidget::setVisible);
    connect(findChild<QPushButton*>(QStringLiteral("btnBatchAdd")), &QPushButton::clicked, this,
            guarded([this] { btnBatchAddClick(); }));
    // The check receives the base form; the cast holds because this constructor puts the check
    // into its own object's list.
    Checks = {CustomCheck([](TEditorForm& f) { static_cast<TFZhuangZhiCanShu&>(f).CheckFields(); })};
}

QLineEdit* TFZhuangZhiCanShu::edit(const char* name) const { return EditNamed(QString::fromLatin1(name)); }

namespace {
// The item dialog's checks, in order: the edit, its row field, its range and message.
struct TItemCheck {
    const char* Edit;
    const char* Field;
    // Both limits are inclusive.
    int Min, Max;
    const char* Message;
};
// The address, the password and the collector address are absent, so CheckFields lets their texts
// through; F10RecordFromRow judges them when the row is sent. The limits of the first two entries
// also serve BatchRows and that conversion.
const TItemCheck kItemChecks[] = {{"tbXuHao", kXuHao, 1, 2040, "序号值超出范围！"},
                                  {"tbCeLiangDianHao", kCeLiangDianHao, 0, 2040, "测量点号超出范围！"},
                                  {"tbDuanKouHao", kDuanKou, 1, 31, "端口号超出范围！"},
                                  {"tbFeiLvGeShu", kFeiLv, 1, 48, "费率个数超出范围！"},
                                  {"tbZhengShuGeShu", kZhengShu, 4, 7, "整数个数超出范围！"},
                                  {"tbXiaoShuGeShu", kXiaoShu, 1, 4, "小数个数超出范围！"},
                                  {"tbDaLeiHao", kDaLei, 0, 15, "大类号超出范围！"},
                                  {"tbXiaoLeiHao", kXiaoLei, 0, 15, "小类号超出范围！"}};
const TItemCheck& ItemCheck(const char* field) {
    // Compared by content, not by pointer. A field without an entry is a programming error and not
    // a user's mistake, hence the assertion instead of a refusal.
    for (const TItemCheck& c : kItemChecks)
        if (std::string_view(c.Field) == field) return c;
    AssertFail(std::string("no check for ") + field, __FILE__, __LINE__);
}
}  // namespace

void TFZhuangZhiCanShu::CheckFields() {
    for (const TItemCheck& c : kItemChecks) {
        QLineEdit* e = edit(c.Edit);
        // No number at all is named by the field's label, as its range is by its message.
        int64_t v = 0;
        try {
            // NamedField puts the label of the edit into the conversion error. The handler below
            // only moves the focus to the box and passes the same error on, so its text still
            // reaches whoever reports it.
            v = NamedField(EditLabel(*this, c.Edit), [e] { return StrToInt(Trim(e->text().toStdString())); });
        } catch (const ConversionError&) {
            e->setFocus();
            throw;
        }
        // The condition is the case to refuse, not the case to accept: 2041 in tbXuHao exceeds
        // 2040 and is refused, while 2040 passes.
        ShowCheckError(v < c.Min || v > c.Max, QString::fromUtf8(c.Message), e);
    }
}

void TFZhuangZhiCanShu::btnBatchAddClick() {
    // The count first, then the fields; a refusal names what it refused and keeps the dialog
    // open.
    TypedBatchCount();
    CheckFields();
    // Commit must come before accept: deriving the rows can still refuse, for example when a
    // number counts past its limit, and then the dialog has to stay open.
    Commit();
    accept();
}

// Added is replaced only once BatchRows has returned the complete list; a refusal on the way
// leaves it as it was.
void TFZhuangZhiCanShu::Commit() { Added = BatchRows(); }

void TFZhuangZhiCanShu::SetBatchAllowed(bool allowed) {
    auto* box = findChild<QCheckBox*>(QStringLiteral("cbBatchAdd"));
    // Hiding the box is not enough, since BatchCount reads its tick whether or not it can be seen.
    // Clearing a set tick also hides the option group through the toggled signal.
    if (!allowed) box->setChecked(false);
    box->setVisible(allowed);
}

int TFZhuangZhiCanShu::TypedBatchCount() const {
    // As many rows as a table has meter numbers: a far count would add rows for minutes.
    return static_cast<int>(EditWhole(*edit("edtBatchCount"), TFieldRange::Whole(1, PnLastNamed)));
}

int TFZhuangZhiCanShu::BatchCount() const {
    // Without the tick the count box is not read at all, so an unusable text left in it cannot
    // hinder adding a single row.
    if (!findChild<QCheckBox*>(QStringLiteral("cbBatchAdd"))->isChecked()) return 1;
    return TypedBatchCount();
}

TControlValues::TRows TFZhuangZhiCanShu::BatchRows() const {
    // This one row is carried through the loop and changed in place, so each copy continues from
    // the one before. With 序号 5, its box ticked and a count of 3, the rows are numbered 5, 6 and
    // 7; fields without a tick repeat.
    TControlValues::TRow row = NewRow();
    TControlValues::TRows rows{row};
    const int count = BatchCount();
    // A numbered column counted past its range (序号 2039 with 3 rows) refuses the batch as the
    // field would refuse that number typed: with its message, no row added.
    const auto increment = [this, &row](const char* field) {
        const TItemCheck& c = ItemCheck(field);
        const int64_t v = StrToInt(Trim(row[field])) + 1;
        // Tested before the row is written. Starting from 2039, the second row gets 2040 and the
        // third would need 2041, which is refused.
        ShowCheckError(v > c.Max, QString::fromUtf8(c.Message), edit(c.Edit));
        row[field] = IntToStr(v);
    };
    // Starts at 1 because the typed row is already in the list. With a count of 1 nothing is
    // derived, so the address and password texts are not examined here.
    for (int k = 1; k < count; ++k) {
        if (Increments("cbXuHao")) increment(kXuHao);
        if (Increments("cbCeLiangDianHao")) increment(kCeLiangDianHao);
        if (Increments("cbTongXunDiZhi")) {
            // NextAddress gives nothing for an empty text, for more than twelve characters or for
            // one that is not a digit, and the batch is then refused at the address box.
            const auto next = NextAddress(row[kDiZhi]);
            if (!next) ShowCheckError(true, QStringLiteral("请确认通讯地址为BCD码!"), edit("tbTongXunDiZhi"));
            row[kDiZhi] = next.value_or(std::string());
        }
        // These two columns count through Next32, so their start value must fit a signed 32-bit
        // number. That is narrower than what F10RecordFromRow accepts for the same columns when
        // they are not counted.
        if (Increments("cbTongXunMiMa")) row[kMiMa] = NamedField("通讯密码", [&] { return Next32(row[kMiMa]); });
        if (Increments("cbCJQDiZhi")) row[kCJQ] = NamedField("采集器地址", [&] { return Next32(row[kCJQ]); });
        rows.push_back(row);
    }
    return rows;
}

bool TFZhuangZhiCanShu::Increments(const char* box) const {
    return findChild<QCheckBox*>(QString::fromLatin1(box))->isChecked();
}

TControlValues::TRow TFZhuangZhiCanShu::NewRow() const {
    TControlValues::TRow row;
    // Texts are stored as typed, blanks included; the places that need a number trim them or parse
    // them later.
    for (const TEditField& f : kEdits) row[f.Field] = edit(f.Edit)->text().toStdString();
    row[kSuLv] = IntToStr(findChild<QComboBox*>(QStringLiteral("cbTongXunSuLv"))->currentIndex());
    // "30-DL/T645-2007" is stored as "30", and a code typed by hand is taken from its first two
    // characters in the same way.
    row[kXieYi] = findChild<QComboBox*>(QStringLiteral("cbTongXunXieYi"))->currentText().left(2).toStdString();
    // A new row starts ticked, so it belongs to the next send unless the user unticks it.
    row[kRowChecked].assign(1, '1');
    return row;
}

void TFZhuangZhiCanShu::FillFrom(const TControlValues::TRow& row) {
    for (const TEditField& f : kEdits) edit(f.Edit)->setText(QString::fromStdString(Cell(row, f.Field)));
    const auto rate = TryStrToInt(Trim(Cell(row, kSuLv)));
    // A rate that is no number or lies outside 0 to 7 selects no entry, so the box appears empty
    // instead of showing a rate the row does not hold.
    findChild<QComboBox*>(QStringLiteral("cbTongXunSuLv"))->setCurrentIndex(rate && *rate >= 0 && *rate < 8 ? static_cast<int>(*rate) : -1);
    auto* protocol = findChild<QComboBox*>(QStringLiteral("cbTongXunXieYi"));
    const std::string code = Cell(row, kXieYi);
    const auto n = TryStrToInt(Trim(code));
    // Compared as numbers, so "01" from NewRow and "1" from WriteBack or an answer both find the
    // second entry. An unlisted code such as 99 finds none and is shown as plain text.
    const int* hit = n ? std::find(std::begin(kProtocolCodes), std::end(kProtocolCodes), *n) : std::end(kProtocolCodes);
    if (hit != std::end(kProtocolCodes))
        protocol->setCurrentIndex(static_cast<int>(hit - std::begin(kProtocolCodes)));
    else
        protocol->setEditText(QString::fromStdString(code));
}

void TFZhuangZhiCanShu::WriteBack(TControlValues::TRow& row) const {
    // The row is changed in place, so what the dialog does not edit, such as the tick, keeps its
    // value.
    for (const TEditField& f : kEdits) row[f.Field] = edit(f.Edit)->text().toStdString();
    row[kSuLv] = IntToStr(findChild<QComboBox*>(QStringLiteral("cbTongXunSuLv"))->currentIndex());
    // Only a listed text replaces the code. An unlisted code that FillFrom showed as plain text
    // matches no entry, so the row keeps it.
    const int entry = kProtocols.indexOf(findChild<QComboBox*>(QStringLiteral("cbTongXunXieYi"))->currentText());
    if (entry >= 0) row[kXieYi] = IntToStr(kProtocolCodes[entry]);
}

// ---- conversions ----------------------------------------------------------------------------

std::unique_ptr<TAFN4_F10Item_HXJZQ_Class> F10RecordFromRow(const TTableRow& row) {
    // Rows from a file or an answer never passed the item dialog, so every number is bounded again
    // here, before the cast that narrows it. For the port and the rate count the limits are wider
    // than the dialog's: a port of 0 passes here.
    auto r = TAFN4_ArgGrpItem_Class::Create<TAFN4_F10Item_HXJZQ_Class>();
    // The numbers the item dialog takes: a device of 1~2040 on a point of 0~2040.
    r->SetNo(static_cast<uint16_t>(row.Int(kXuHao, ItemCheck(kXuHao).Min, ItemCheck(kXuHao).Max)));
    r->SetPn(static_cast<uint16_t>(
        row.Int(kCeLiangDianHao, ItemCheck(kCeLiangDianHao).Min, ItemCheck(kCeLiangDianHao).Max)));
    r->SetBaudCode(static_cast<int>(row.Int(kSuLv, 0, 7)));
    r->SetPort(static_cast<int>(row.Int(kDuanKou, 0, 31)));
    r->SetProtocol(static_cast<uint8_t>(row.Int(kXieYi, 0, MaxOfBytes(1))));
    // Each typed digit becomes one nibble.
    r->SetAddress(static_cast<int64_t>(row.Hex(kDiZhi, 12)));
    r->SetPassword(row.Int(kMiMa, 0, MaxOfBytes(6)));
    r->SetRateCount(static_cast<uint8_t>(row.Int(kFeiLv, 0, MaxOfBytes(1))));
    r->SetIntegerDigits(static_cast<int>(row.Int(kZhengShu, 4, 7)));
    r->SetDecimalDigits(static_cast<int>(row.Int(kXiaoShu, 1, 4)));
    r->SetCollectorAddress(row.Int(kCJQ, 0, MaxOfDigits(12)));
    r->SetUserClass(static_cast<int>(row.Int(kDaLei, 0, 15)));
    r->SetUserSubclass(static_cast<int>(row.Int(kXiaoLei, 0, 15)));
    return r;
}

TControlValues::TRow F10RowFromRecord(const TAFN4_F10Item_HXJZQ_Class& r) {
    // Undoes the nibble packing of the address. Leading zeros are not restored, so an address
    // typed as "0012" reads back as "12".
    auto hex = [](int64_t v) { return Format("%x", v); };
    // The baud rate stays a list position and the protocol a plain number, the forms FillFrom
    // expects. The row arrives unticked, so what a terminal answered is not sent back unless the
    // user or TickAll ticks it.
    return {{kXuHao, IntToStr(r.GetNo())},
            {kCeLiangDianHao, IntToStr(r.GetPn())},
            {kSuLv, IntToStr(r.GetBaudCode())},
            {kDuanKou, IntToStr(r.GetPort())},
            {kXieYi, IntToStr(r.GetProtocol())},
            {kDiZhi, hex(r.GetAddress())},
            {kMiMa, IntToStr(r.GetPassword())},
            {kFeiLv, IntToStr(r.GetRateCount())},
            {kZhengShu, IntToStr(r.GetIntegerDigits())},
            {kXiaoShu, IntToStr(r.GetDecimalDigits())},
            {kCJQ, hex(r.GetCollectorAddress())},
            {kDaLei, IntToStr(r.GetUserClass())},
            {kXiaoLei, IntToStr(r.GetUserSubclass())},
            {kRowChecked, "0"}};
}

// ---- the table form -------------------------------------------------------------------------

TFA4F10_HexwellJiZhongQi::TFA4F10_HexwellJiZhongQi(QWidget* owner)
    : TEditorForm(owner, "TFA4F10_HexwellJiZhongQi", QStringLiteral("终端电能表/交流采样装置配置参数"), 10,
                  {"BtnOK", QStringLiteral("设置所选"), "BtnCancel", QStringLiteral("退出"), "btnQuery",
                   QStringLiteral("查询")}) {
    Build({Ctl::Tree("lvPeiZhiCanShu", Columns(), true),
           Ctl::Label("plMSG", QStringLiteral("正在设置,请耐心等待...")),
           Ctl::Group(QString(), 6),
           Ctl::Label("", QStringLiteral("数量：")),
           Ctl::Label("LCount", QStringLiteral("0")),
           Ctl::Edit("edtSingleNum", QStringLiteral("一次下发个数"), QStringLiteral("-1"))
               .WithHint(QStringLiteral("大于0：每帧下发的装置个数，逐帧等待确认；小于0：全部装置一帧下发，不等确认")),
           Ctl::Edit("edtDelay", QStringLiteral("间隔延迟"), QStringLiteral("5")),
           Ctl::Label("", QStringLiteral("秒")),
           Ctl::Check("CheckBox1", QStringLiteral("全选")),
           Ctl::Button("BtnAdd", QStringLiteral("增加装置")),
           Ctl::Button("BtnDel", QStringLiteral("删除所选")),
           Ctl::Button("btnImport", QStringLiteral("批量导入")),
           Ctl::Button("btnSaveTo", QStringLiteral("保存所选...")),
           Ctl::Button("BitBtn1", QStringLiteral("停止")),
           Ctl::EndGroup()});
    // Commit sends its own frames, group by group, and QueryButtonClick builds its own requests,
    // because both may have to wait between frames.
    SendsItself = true;
    Query.Way = TQuerySpec::None;
    lvPeiZhiCanShu = findChild<TTreeList*>(QStringLiteral("lvPeiZhiCanShu"));
    lvPeiZhiCanShu->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvPeiZhiCanShu->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Two filters are needed: key presses arrive at the tree itself, mouse presses at its
    // viewport.
    lvPeiZhiCanShu->installEventFilter(this);
    lvPeiZhiCanShu->viewport()->installEventFilter(this);
    LCount = findChild<QLabel*>(QStringLiteral("LCount"));
    plMSG = findChild<QLabel*>(QStringLiteral("plMSG"));
    plMSG->setVisible(false);
    auto button = [this](const char* name, void (TFA4F10_HexwellJiZhongQi::*click)()) {
        connect(findChild<QPushButton*>(QString::fromLatin1(name)), &QPushButton::clicked, this,
                guarded([this, click] { (this->*click)(); }));
    };
    button("BtnAdd", &TFA4F10_HexwellJiZhongQi::BtnAddClick);
    button("BtnDel", &TFA4F10_HexwellJiZhongQi::BtnDelClick);
    button("btnImport", &TFA4F10_HexwellJiZhongQi::btnImportClick);
    button("btnSaveTo", &TFA4F10_HexwellJiZhongQi::btnSaveToClick);
    button("BitBtn1", &TFA4F10_HexwellJiZhongQi::BitBtn1Click);
    // Uses clicked and not toggled, so that TickAll can set the box from code without running
    // CheckBox1Click as well.
    connect(findChild<QCheckBox*>(QStringLiteral("CheckBox1")), &QCheckBox::clicked, this,
            guarded([this] { CheckBox1Click(); }));
    connect(lvPeiZhiCanShu, &QTreeWidget::itemDoubleClicked, this, guarded([this](QTreeWidgetItem* item) {
                EditRow(lvPeiZhiCanShu->indexOfTopLevelItem(item));
            }));
    // The count follows the model, so it stays right whichever way rows are inserted or removed.
    // Clearing the tree resets the model and sends neither signal, which is why QueryButtonClick
    // updates the count itself.
    connect(lvPeiZhiCanShu->model(), &QAbstractItemModel::rowsInserted, this, [this] { UpdateCount(); });
    connect(lvPeiZhiCanShu->model(), &QAbstractItemModel::rowsRemoved, this, [this] { UpdateCount(); });
}

TFA4F10_HexwellJiZhongQi::~TFA4F10_HexwellJiZhongQi() {
    // sender_ is set just before a Run and cleared just after it returns, so this asks a wait that
    // is still running to stop.
    if (sender_) sender_->Stop();
}

const std::vector<std::string>& TFA4F10_HexwellJiZhongQi::Fields() {
    static const std::vector<std::string> fields = [] {
        std::vector<std::string> f;
        // Taken from Columns(), so field n is always tree column n; EditRow and the file
        // conversions rely on that.
        for (const TGridField& c : Columns()) f.emplace_back(c.Name);
        return f;
    }();
    return fields;
}

void TFA4F10_HexwellJiZhongQi::UpdateCount() {
    LCount->setText(QString::number(lvPeiZhiCanShu->topLevelItemCount()));
}

int TFA4F10_HexwellJiZhongQi::IntField(const char* name) const {
    // Refused by its label, never wrapped into another number.
    return static_cast<int>(EditWhole(*EditNamed(QString::fromLatin1(name)), TFieldRange::Whole(INT_MIN, INT_MAX)));
}

void TFA4F10_HexwellJiZhongQi::AppendRows(const TControlValues::TRows& rows) {
    lvPeiZhiCanShu->AppendRows(rows);
    UpdateCount();
}

void TFA4F10_HexwellJiZhongQi::TickAll() {
    findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(true);
    // Setting the box emits no clicked signal, so the rows must be ticked by a call of their own.
    lvPeiZhiCanShu->CheckAll(true);
}

void TFA4F10_HexwellJiZhongQi::ShowParams(TAFN4_ItemBasic_Class& obj, uint16_t) {
    // A unit of another type is passed over silently.
    if (auto* unit = dynamic_cast<TAFN4_F10_HXJZQ_Class*>(&obj)) AppendAnswer(*unit);
}

void TFA4F10_HexwellJiZhongQi::AppendAnswer(const TAFN4_F10_HXJZQ_Class& unit) {
    TControlValues::TRows rows;
    for (const auto& item : unit.Items)
        if (auto* r = dynamic_cast<const TAFN4_F10Item_HXJZQ_Class*>(item.get())) rows.push_back(F10RowFromRecord(*r));
    AppendRows(rows);
}

void TFA4F10_HexwellJiZhongQi::BtnAddClick() {
    // The owner would keep the dialog until the form closes; the unique_ptr destroys it when this
    // click ends. The rows must therefore be taken from Added before that.
    std::unique_ptr<TFZhuangZhiCanShu> dialog(new TFZhuangZhiCanShu(this));
    FZhuangZhiCanShu = dialog.get();
    // The dialog's OK made and checked the rows of the batch.
    if (Dialogs::exec(*dialog) != QDialog::Accepted) return;
    AppendRows(dialog->Added);
    TableSaved = 0;
    // Ticks the whole table and not just the new rows, so rows the user had unticked are included
    // in the next send again.
    TickAll();
}

void TFA4F10_HexwellJiZhongQi::EditRow(int index) {
    // An item that is not in the top level gives -1 and opens nothing.
    if (index < 0) return;
    // A local copy: cancelling the dialog leaves the tree untouched, and WriteBack changes only
    // this copy until the loop below carries it into the cells.
    TControlValues::TRows rows = lvPeiZhiCanShu->Rows();
    TControlValues::TRow& row = rows[static_cast<size_t>(index)];
    std::unique_ptr<TFZhuangZhiCanShu> dialog(new TFZhuangZhiCanShu(this));
    FZhuangZhiCanShu = dialog.get();
    // One row is edited in place here, so the batch options have no use.
    dialog->SetBatchAllowed(false);
    dialog->FillFrom(row);
    if (Dialogs::exec(*dialog) != QDialog::Accepted) return;
    dialog->WriteBack(row);
    QTreeWidgetItem* item = lvPeiZhiCanShu->topLevelItem(index);
    const auto& fields = Fields();
    for (size_t c = 0; c < fields.size(); ++c) item->setText(static_cast<int>(c), QString::fromStdString(row[fields[c]]));
    TableSaved = 0;
}

void TFA4F10_HexwellJiZhongQi::BtnDelClick() {
    // Runs from the bottom because taking a row moves the later ones up: going down with rows 1
    // and 2 ticked, removing 1 would put the old 2 in its place and the loop would step over it.
    // Taking an item hands over its ownership, hence the delete.
    for (int r = lvPeiZhiCanShu->topLevelItemCount() - 1; r >= 0; --r)
        if (lvPeiZhiCanShu->topLevelItem(r)->checkState(0) == Qt::Checked) delete lvPeiZhiCanShu->takeTopLevelItem(r);
    UpdateCount();
}

void TFA4F10_HexwellJiZhongQi::CheckBox1Click() {
    lvPeiZhiCanShu->CheckAll(findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->isChecked());
}

void TFA4F10_HexwellJiZhongQi::btnSaveToClick() {
    int filter = 0;
    std::string file = Prompt().ExportFileName(QStringLiteral("保存所选"), kFileFilter, filter).toStdString();
    if (file.empty()) return;
    static const char* const extensions[] = {".xlsx", ".xls", ".xml"};
    // The filter number picks the extension, so filter 2 gives ".xml". The clamp keeps a number
    // outside 0 to 2 within the array.
    if (Extension(file).empty()) file += extensions[std::clamp(filter, 0, 2)];
    if (Prompt().Question(QStringLiteral("注意，保存将全部更新此文件的数据，继续保存吗？"), {},
                          UiPrompt::Buttons::OkCancel) != UiPrompt::Answer::Ok)
        return;
    // Only the ticked rows are saved, in the column order of Fields().
    const TableFile::TTable cells = TableFile::ToCells(lvPeiZhiCanShu->CheckedRows(), Fields());
    if (Extension(file) == ".xml") {
        try {
            TableFile::SaveXml(file, kF10XmlTemplate, cells);
        } catch (const TableFile::Error& e) {
            // Only this kind is answered with a message here; other kinds go on to the caller. In
            // both cases TableSaved stays as it was, since it is set only after a write succeeded.
            if (e.Kind != TableFile::Error::Unreadable) throw;
            Prompt().Message(QStringLiteral("打开文件出错!"));
            return;
        }
    } else {
        TableFile::TCells heads;
        for (const TGridField& c : Columns()) heads.push_back(c.Title.toStdString());
        // An ".xls" name too gets workbook content: the older format cannot be written.
        TableFile::SaveXlsx(file, heads, cells, true);
    }
    TableSaved = 1;
    Prompt().Message(QStringLiteral("保存了 %1 项").arg(cells.size()));
}

void TFA4F10_HexwellJiZhongQi::btnImportClick() {
    const std::string file = Prompt().OpenFileName(QStringLiteral("批量导入"), {}, kFileFilter).toStdString();
    if (file.empty()) return;
    TableFile::TTable cells;
    if (Extension(file) == ".xml") {
        // A file that cannot be loaded returns before the rows are appended, so the table is left
        // as it was.
        try {
            cells = TableFile::LoadXml(file);
        } catch (const TableFile::Error& e) {
            Prompt().Message(e.Kind == TableFile::Error::NoHeads
                                 ? QStringLiteral("文件格式不对，没有列名字段！保存失败！")
                                 : QStringLiteral("文件格式不对!保存失败！"));
            return;
        }
    } else {
        try {
            cells = TableFile::LoadXlsx(file);
        } catch (const TableFile::Error& e) {
            Prompt().Message(QString::fromStdString(e.what()));
            return;
        }
    }
    // Imported rows are added to those already listed. Their values are not range-checked here;
    // F10RecordFromRow does that when they are sent.
    AppendRows(TableFile::FromCells(cells, Fields()));
    TickAll();
}

void TFA4F10_HexwellJiZhongQi::Prepare(TConfirmedSender& sender) const {
    const int64_t delay = IntField("edtDelay");
    // Multiplied in 64 bits and then clamped: 5 seconds give 5000, while 3000000 seconds would
    // give 3000000000 and are cut to INT_MAX instead of wrapping to a negative wait.
    sender.WaitMs = static_cast<int>(std::clamp<int64_t>(delay * 1000, INT_MIN, INT_MAX));
    sender.Resends = 2;
}

void TFA4F10_HexwellJiZhongQi::Commit() {
    // The table goes frame by frame, each confirmed: refused before anything changes while a
    // wait runs (its own run among them).
    RefuseWhileWaiting();
    // Every group goes to the terminal selected now, and only its confirmation sends the next.
    TSendTarget target = EditorHostInterface().TakeTarget();
    const TControlValues::TRows rows = lvPeiZhiCanShu->Rows();
    // Read before anything is shown or changed, because a text that is no number is refused here.
    const int groupSize = IntField("edtSingleNum");
    // Every ticked row is converted before the first frame: a cell that is no number, or one
    // its field cannot hold, is named by its row and column, and nothing is sent.
    std::vector<std::unique_ptr<TAFN4_F10Item_HXJZQ_Class>> records(rows.size());
    // Each record is stored at the index of its row and unticked rows leave a null entry, so the
    // send loop can still walk by row number.
    for (const TTableRow& row : TableRows(rows, Columns()))
        if (row.Text(kRowChecked) == "1") records[row.Index()] = F10RecordFromRow(row);
    plMSG->setText(QStringLiteral("正在设置,请耐心等待..."));
    plMSG->setVisible(true);
    // Its destructor hides the message on every way out, including the early returns and an
    // exception.
    struct THide {
        QLabel* panel;
        ~THide() { panel->setVisible(false); }
    } hide{plMSG};
    auto owned = TAFN4_ItemBasic_Class::Create<TAFN4_F10_HXJZQ_Class>();
    // The reference is taken before the pointer moves into DataUnit. Only the ownership moves, not
    // the object, so it stays valid as long as DataUnit keeps this unit.
    auto& unit = *owned;
    DataUnit = std::move(owned);
    unit.ClearItems();
    LastRow = static_cast<int>(rows.size()) - 1;
    // Held in a member because the stop button sets it to -1 during a wait.
    GroupSize = groupSize;
    StopFlag = 0;
    RetryCount = 0;
    TConfirmedSender sender(EditorHostInterface(), 0x00, 1, target, "电能表配置设置");
    Prepare(sender);
    for (int i = 0; i <= LastRow; ++i) {
        if (auto& record = records[static_cast<size_t>(i)]) unit.Items.push_back(std::move(record));
        // With a size of 2, five rows and rows 0, 1 and 3 ticked, row 1 fills the first frame. Row
        // 3 then waits in the unit until the last row is reached, where the line below sends it as
        // the rest, even though row 4 is unticked.
        const bool full = GroupSize > 0 && unit.Items.size() == static_cast<size_t>(GroupSize);
        const bool rest = GroupSize > 0 && i == LastRow && !unit.Items.empty();
        if (!full && !rest) continue;
        std::vector<TSendFrameStream> frame(1);
        unit.WriteToStream(frame[0], 0);
        // Run keeps the form responsive while it waits, so the stop button must be able to reach
        // this local sender.
        sender_ = &sender;
        const auto result = sender.Run(frame, 0x04, 10, 0);
        sender_ = nullptr;
        RetryCount = sender.Try();
        // Stopped: nothing more goes out.
        if (result.Stopped || StopFlag) return;
        if (!result.Ok()) {
            plMSG->setVisible(false);
            const int done = i + 1 - GroupSize;
            Prompt().Message(i + 1 == GroupSize
                                 ? QStringLiteral("发送失败！没有设置成功的项!")
                                 : QStringLiteral("发送失败！已设置成功的列表号：[1-%1]").arg(done));
            return;
        }
        // Emptied only after the group was confirmed; otherwise the next frame would repeat these
        // items.
        unit.ClearItems();
    }
    // With a negative size the loop has only collected the items, and they leave here in one frame
    // with no wait. The stop button also sets -1, but a stopped run has already returned above.
    if (GroupSize < 0) {
        TSendFrameStream stream;
        unit.WriteToStream(stream, 0);
        EditorHostInterface().SendFrameFor(stream, 0x04, 10, 0, target);
    }
}

void TFA4F10_HexwellJiZhongQi::QueryButtonClick() {
    RefuseWhileWaiting();
    // Taken before the dialogs open, so the query goes to the terminal selected at the click even
    // if the selection changes meanwhile.
    TSendTarget target = EditorHostInterface().TakeTarget();
    // Cancel here only keeps the rows; the query goes on and its answers are added to them.
    if (Prompt().Question(QStringLiteral("是否要清空列表"), {}, UiPrompt::Buttons::OkCancel) == UiPrompt::Answer::Ok) {
        lvPeiZhiCanShu->clear();
        UpdateCount();
    }
    GroupSize = IntField("edtSingleNum");
    int& queryFn = Globals().CurArgQueryFn;
    // Set before the dialog opens. Cancelling the dialog puts 0 back, while an accepted query
    // leaves 10 standing.
    queryFn = 10;
    // The numbers in frames of GroupSize; a size of 0 has no grouping: all numbers in one
    // frame, as a negative size.
    const auto groupsOf = [size = GroupSize](const std::vector<int64_t>& numbers) {
        const size_t n = numbers.size();
        // The step is never 0, or the loop below could not advance on an empty list. Ten numbers
        // with a size of 4 make groups of 4, 4 and 2; a size of 10 or more makes one group.
        const size_t step = size <= 0 || static_cast<size_t>(size) >= n ? std::max<size_t>(n, 1) : static_cast<size_t>(size);
        std::vector<std::vector<int64_t>> groups;
        // The first pass always runs, so even an empty list yields one group and the later use of
        // the first group is valid.
        for (size_t at = 0; at == 0 || at < n; at += step)
            groups.emplace_back(numbers.begin() + static_cast<long>(at),
                                numbers.begin() + static_cast<long>(std::min(n, at + step)));
        return groups;
    };
    std::vector<int64_t> numbers;
    {
        std::unique_ptr<TGetFrm> dialog(new TGetFrm(this));
        // Each frame's count and numbers are checked before the dialog closes.
        dialog->Check = [&groupsOf](const std::vector<int64_t>& listed) {
            // The units are built only for the refusals they may raise and then dropped. The
            // numbers are split exactly as for sending, so what passes here builds again
            // afterwards.
            for (const auto& part : groupsOf(listed)) CountedQueryUnit(part, 2);
        };
        if (Dialogs::exec(*dialog) != QDialog::Accepted) {
            queryFn = 0;
            return;
        }
        // Copied out here because the dialog is destroyed at the end of this block.
        numbers = dialog->Numbers();
    }
    auto frameOf = [](const std::vector<int64_t>& part) {
        const std::vector<uint8_t> bytes = CountedQueryUnit(part, 2);
        TSendFrameStream stream;
        stream.Write(bytes.data(), bytes.size());
        return stream;
    };
    const std::vector<std::vector<int64_t>> groups = groupsOf(numbers);
    // A single frame is sent without waiting for its answer, so the delay and the resends do not
    // apply to it.
    if (groups.size() == 1) {
        TSendFrameStream stream = frameOf(groups.front());
        EditorHostInterface().SendFrameFor(stream, 0x0A, 10, 0, target);
        return;
    }
    std::vector<TSendFrameStream> frames;
    for (const auto& part : groups) frames.push_back(frameOf(part));
    StopFlag = 0;
    TConfirmedSender sender(EditorHostInterface(), 0x0A, 10, target, "电能表配置查询");
    Prepare(sender);
    sender_ = &sender;
    // All frames are known beforehand, so one Run takes the whole list, where Commit starts a Run
    // for each group.
    const auto result = sender.Run(frames, 0x0A, 10, 0);
    sender_ = nullptr;
    RetryCount = sender.Try();
    // A run the user stopped ends without a message, since that is not a failure.
    if (!result.Stopped && result.Failed >= 0) Prompt().Message(QStringLiteral("重发之后仍失败!"));
}

void TFA4F10_HexwellJiZhongQi::BitBtn1Click() {
    // The flags are set before the wait is told to stop, so that Commit already finds StopFlag set
    // when its Run returns and leaves before the next group.
    StopFlag = 1;
    RetryCount = 10;
    GroupSize = -1;
    // The running wait ends as answered, and the pass sends nothing more.
    if (sender_) sender_->Stop();
}

void TFA4F10_HexwellJiZhongQi::reject() {
    // Any answer but OK keeps the form open. Adding or editing a row sets TableSaved to 0, and a
    // completed save sets it to 1.
    if (TableSaved == 0 &&
        Prompt().Question(QStringLiteral("你做的修改还没保存到配置文件中，确定关闭吗？"), {},
                          UiPrompt::Buttons::OkCancel) != UiPrompt::Answer::Ok)
        return;
    TEditorForm::reject();
}

void TFA4F10_HexwellJiZhongQi::ToggleBetweenAnchors() {
    // The anchors may lie in either order, and one is -1 after a click on the empty area; the
    // limits bring both ends into the table. A click on row 6 and a shift-click on row 2 give rows
    // 2 to 6. In an empty table the end is -1 and the loop does not run.
    const int from = std::max(0, std::min(ClickAnchor, ShiftAnchor));
    const int to = std::min(lvPeiZhiCanShu->topLevelItemCount() - 1, std::max(ClickAnchor, ShiftAnchor));
    for (int r = from; r <= to; ++r) {
        QTreeWidgetItem* item = lvPeiZhiCanShu->topLevelItem(r);
        // Rows in the range that are no longer selected keep their tick, so old anchors alone
        // change nothing.
        if (item->isSelected())
            item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

bool TFA4F10_HexwellJiZhongQi::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lvPeiZhiCanShu->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) {
            // A click below the last row hits no item and gives -1. A plain click moves one
            // anchor, a shift-click the other, and a click with Ctrl alone neither. The press is
            // not consumed, so the tree still makes its normal selection.
            const int row = lvPeiZhiCanShu->indexOfTopLevelItem(lvPeiZhiCanShu->itemAt(e->position().toPoint()));
            if (e->modifiers() & Qt::ShiftModifier)
                ShiftAnchor = row;
            else if (!(e->modifiers() & Qt::ControlModifier))
                ClickAnchor = row;
        }
    }
    if (watched == lvPeiZhiCanShu && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        RunGuarded([this] { ToggleBetweenAnchors(); });
        // Consumed, because the tree itself toggles the current row's check box on the space bar
        // and would undo the change for that row.
        return true;
    }
    return TEditorForm::eventFilter(watched, event);
}

namespace {

bool Concentrator(int termType) { return termType == 0 || termType == 1; }

// The variable exists for its initialiser, which registers the form during static initialisation,
// before a menu can ask for it. Fill hands an answer to AppendAnswer, the same path ShowParams
// takes, and the predicate limits the form to terminal types 0 and 1.
[[maybe_unused]] const bool registered = RegisterEditor<TFA4F10_HexwellJiZhongQi, TAFN4_F10_HXJZQ_Class>({
    .MenuItems = {"AFN4FN010"},
    .Fn = 10,
    .Form = &FA4F10_HexwellJiZhongQi,
    .LinkCheckFirst = true,
    .Fill = [](TFA4F10_HexwellJiZhongQi& form, const TAFN4_F10_HXJZQ_Class& unit) { form.AppendAnswer(unit); },
    .ForTermType = Concentrator,
});

}  // namespace
