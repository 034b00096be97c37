/*
 * Edits a table of meters and turns it into a byte sequence and back. Sending goes through
 * A4F204GUnit, which appends the row count and each row's fields by hand, and the registered Build
 * writes those bytes straight to the stream. An answer takes the other route: it arrives as a
 * TAFN4_F204G_Class record, from which A4F204GValues rebuilds the rows. The two directions share
 * the data set name, the column keys, the item lists and the reversed text layout, so a change to
 * one of these concerns both.
 */
#include "editors/A4F204GSet.h"

#include <algorithm>

#include "PubDef/Common/Encoding.h"
#include "editors/EditorEntry.h"
#include "editors/GetParam.h"
#include "editors/TableCells.h"

QPointer<TA4F204GSetForm> A4F204GSetForm;

namespace {
// The grid, the build and the fill all find the table by this name.
constexpr const char* DataSet = "MeterCfgClientDataSet204";
constexpr size_t TextSize = 16;
// The build takes the item's first digit while the fill picks an item by the received number, so
// each item's leading digit must equal its position.
const QStringList& Parities() {
    static const QStringList items{QStringLiteral("0-无校验"), QStringLiteral("1-奇校验"), QStringLiteral("2-偶校验")};
    return items;
}
const QStringList& StopBits() {
    static const QStringList items{QStringLiteral("0-1位"), QStringLiteral("1-1.5位"), QStringLiteral("2-2位")};
    return items;
}
// Low byte first: 300 is 0x012C and goes out as 2C 01. Bits above the sixteenth are dropped, so
// callers have to keep the value in range.
void PutWord(std::vector<uint8_t>& out, int64_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
// The cell's text zero-filled to 16 bytes, last byte first: terminals keep these fields
// reversed. A text the field cannot hold is refused naming the cell.
void PutReversed(std::vector<uint8_t>& out, const TTableRow& row, const char* cell) {
    uint8_t field[TextSize];
    row.Convert(cell, [&field](const std::string& text) { TextToField(TypedGbk(text, TextSize), field, TextSize); });
    // The zero filling is reversed with the text, so it ends up in front: "AB" leaves as fourteen
    // zero bytes followed by 42 41.
    std::reverse(field, field + TextSize);
    out.insert(out.end(), field, field + TextSize);
}
const TTableColumns& Columns() {
    // Built on first use and shared from then on. The keys here must match those the build reads
    // and the fill writes.
    static const TTableColumns columns = {
        {"IDX", QStringLiteral("序号")},
        {"OWNER", QStringLiteral("测量点")},
        {"COMMDataBits",
         QStringLiteral("通讯数据位"),
         {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")}},
        {"COMMParity", QStringLiteral("校验位"), Parities()},
        {"COMMStopBits", QStringLiteral("停止位"), StopBits()},
        {"COMMUser", QStringLiteral("通讯用户名")},
        {"UerPwd", QStringLiteral("通讯密码")},
        {"Closingday", QStringLiteral("月结算日")}};
    return columns;
}
std::string ReversedText(const uint8_t* field) {
    uint8_t copy[TextSize];
    // Undoes PutReversed in a copy, as the record is read-only here: fourteen zeros, 42, 41 become
    // 41, 42 and the zeros, from which the text is read.
    std::reverse_copy(field, field + TextSize, copy);
    return FieldText(copy, TextSize);
}
}  // namespace

TA4F204GSetForm::TA4F204GSetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F204GSetForm", QStringLiteral("终端电能表/交流采样装置增补"), 204) {
    Build({Ctl::Grid("DBGrid1", DataSet, Columns())});
}

void TA4F204GSetForm::QueryButtonClick() { CountedTableQuery(204, nullptr); }

std::vector<uint8_t> A4F204GUnit(const TControlValues& v) {
    const auto& rows = v.Rows(DataSet);
    std::vector<uint8_t> out;
    // The count precedes the rows, so an empty table still gives two zero bytes. Two rows give 2 +
    // 2 * 40 = 82 bytes.
    PutWord(out, static_cast<int64_t>(rows.size()));
    for (const TTableRow& row : TableRows(rows, Columns())) {
        // The bounds of each number match the bytes it is given, since the casts below and PutWord
        // would silently cut off anything larger.
        PutWord(out, row.Int("IDX", 0, MaxOfBytes(2)));
        PutWord(out, row.Int("OWNER", 0, MaxOfBytes(2)));
        out.push_back(static_cast<uint8_t>(row.Int("COMMDataBits", 0, MaxOfBytes(1))));
        out.push_back(static_cast<uint8_t>(row.FirstDigit("COMMParity")));
        out.push_back(static_cast<uint8_t>(row.FirstDigit("COMMStopBits")));
        PutReversed(out, row, "COMMUser");
        PutReversed(out, row, "UerPwd");
        out.push_back(static_cast<uint8_t>(row.Int("Closingday", 0, MaxOfBytes(1))));
    }
    return out;
}

TControlValues A4F204GValues(const TAFN4_F204G_Class& unit) {
    TControlValues v;
    auto& rows = v.Table(DataSet);
    const auto& r = unit.Rec;
    // Runs over the meters Loaded reports, so an answer without any gives an empty table.
    for (size_t i = 0; i < r.Loaded("Meter"); ++i)
        rows.push_back({{"IDX", IntToStr(r.Int("No", i))},
                        {"OWNER", IntToStr(r.Int("Point", i))},
                        {"COMMDataBits", IntToStr(r.Int("DataBits", i))},
                        {"COMMParity", PickText(Parities(), r.Uint("Parity", i))},
                        {"COMMStopBits", PickText(StopBits(), r.Uint("StopBits", i))},
                        {"COMMUser", ReversedText(r.Ptr("UserName", i))},
                        {"UerPwd", ReversedText(r.Ptr("Password", i))},
                        {"Closingday", IntToStr(r.Int("SettleDay", i))}});
    return v;
}

namespace {
[[maybe_unused]] const bool registered = RegisterEditor<TA4F204GSetForm, TAFN4_F204G_Class>({
    .MenuItems = {"AFN4FN204G"},
    .Fn = 204,
    .Form = &A4F204GSetForm,
    .Build =
        [](TA4F204GSetForm& form, TSendFrameStream& stream) {
            // The unit is complete before the first byte is written, so a cell refused on the way
            // leaves the stream without a partial table.
            const std::vector<uint8_t> unit = A4F204GUnit(form.Values());
            stream.Write(unit.data(), unit.size());
        },
    .Fill = FillFromValues<TA4F204GSetForm>(A4F204GValues),
    .ForTermType = TermTypes::NotVavodo,
});
}  // namespace
