/*
 * Lets the operator edit the meter table in a grid and turns its rows into the records of an F10
 * unit. The form only supplies the grid; BuildA4F10 reads the cells by column key, packs them into
 * one item per row and hands the items to the unit. The registration at the end ties the two
 * together: on sending, it builds a new unit, sets the shared CurArgQueryFn and then writes the
 * unit to the stream, in that order.
 */
#include "editors/A4F10Set.h"

#include <algorithm>

#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "editors/EditorEntry.h"
#include "editors/TableCells.h"

QPointer<TA4F10SetForm> A4F10SetForm;

namespace {
// Both the grid and BuildA4F10 use this name, so the rows are found only while they agree.
constexpr const char* DataSet = "MeterCfgClientDataSet";

const TTableColumns& Columns() {
    static const TTableColumns columns = {
        {"IDX", QStringLiteral("序号")},
        {"OWNER", QStringLiteral("测量点号")},
        {"COMMPORT", QStringLiteral("端口")},
        {"Commbuta",
         QStringLiteral("波特率"),
         {QStringLiteral("0：300"), QStringLiteral("1：600"), QStringLiteral("2：1200"), QStringLiteral("3：2400"),
          QStringLiteral("4：4800"), QStringLiteral("5：7200"), QStringLiteral("6：9600"), QStringLiteral("7：19200")}},
        {"PROTTYPE",
         QStringLiteral("规约类型"),
         {QStringLiteral("00：无效"), QStringLiteral("01：DL/T645"), QStringLiteral("02：交流采样"),
          QStringLiteral("30：DL/T645-2007"), QStringLiteral("31：串行接口连接窄带低压载波通信模块")}},
        {"COMMADDR", QStringLiteral("通讯地址")},
        {"COMMPSWD", QStringLiteral("通讯密码")},
        {"D0D1",
         QStringLiteral("小数位"),
         {QStringLiteral("0:1位小数"), QStringLiteral("1:2位小数"), QStringLiteral("2:3位小数"),
          QStringLiteral("3:4位小数")}},
        {"D2D3",
         QStringLiteral("整数位"),
         {QStringLiteral("0:4位整数"), QStringLiteral("1:5位整数"), QStringLiteral("2:6位整数"),
          QStringLiteral("3:7位整数")}},
        {"D4D7", QStringLiteral("费率数")},
        // Shown, never sent.
        {"SecNo", QStringLiteral("采集器通信地址")},
        {"MetetNo", QStringLiteral("大类号")},
        {"TypeNo", QStringLiteral("小类号")}};
    return columns;
}
}  // namespace

TA4F10SetForm::TA4F10SetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F10SetForm", QStringLiteral("终端电能表/交流采样装置配置参数"), 10) {
    Build({Ctl::Grid("DBGrid1", DataSet, Columns())});
    Query.Way = TQuerySpec::CountedTable;
}

// Old items are cleared first, so filling the same unit twice does not double its records.
void BuildA4F10(const TControlValues& v, TAFN4_F10_Class& unit) {
    unit.ClearItems();
    for (const TTableRow& row : TableRows(v.Rows(DataSet), Columns())) {
        auto item = TAFN4_ArgGrpItem_Class::Create<TAFN4_F10Item_Class>();
        auto& r = item->Rec;
        r.SetUint("No", static_cast<uint64_t>(row.Int("IDX", 0, MaxOfBytes(2))));
        r.SetUint("Pn", static_cast<uint64_t>(row.Int("OWNER", 0, MaxOfBytes(2))));
        // The port takes the low five bits and the baud code the three above: port 2 with "6：9600"
        // gives 2 + 6 * 32 = 194. The largest pair, 31 and 7, gives 255 and still fits one byte.
        r.SetUint("PortBaud", static_cast<uint64_t>(row.Int("COMMPORT", 0, 31) | row.FirstDigit("Commbuta") << 5));
        // Code is needed because these entries have two digits: "30：DL/T645-2007" must give 30,
        // where the first digit alone would give 3.
        r.SetUint("Protocol", static_cast<uint64_t>(row.Code("PROTTYPE", 0, MaxOfBytes(1))));
        r.Encode<TDataFormat12Class>("Address", static_cast<uint64_t>(row.Int("COMMADDR", 0, MaxOfDigits(12))));
        // Declared inside the loop and zeroed, so a short password leaves no bytes of the previous
        // row behind.
        uint8_t password[6] = {};
        row.Convert("COMMPSWD",
                    [&](const std::string& text) { TextToField(TypedGbk(text, sizeof password), password, sizeof password); });
        r.SetBytes("Password", password, sizeof password);
        item->SetDecimalDigitsCode(row.FirstDigit("D0D1"));
        item->SetIntegerDigitsCode(row.FirstDigit("D2D3"));
        item->SetRateCount(static_cast<int>(row.Int("D4D7", 0, 31)));
        unit.Items.push_back(std::move(item));
    }
}

namespace {

// Only the terminal types without the concentrator table editor.
bool NotConcentrator(int termType) { return termType != 0 && termType != 1; }

[[maybe_unused]] const bool registered = RegisterEditor<TA4F10SetForm, TAFN4_F10_Class>({
    .MenuItems = {"AFN4FN010"},
    .Fn = 10,
    .Form = &A4F10SetForm,
    .LinkCheckFirst = true,
    .Build =
        [](TA4F10SetForm& form, TSendFrameStream& stream) {
            auto unit = TAFN4_ItemBasic_Class::Create<TAFN4_F10_Class>();
            BuildA4F10(form.Values(), *unit);
            // This is shared state and must be set before WriteToStream; nothing here puts the
            // earlier value back.
            Globals().CurArgQueryFn = 10;  // a two-byte count
            unit->WriteToStream(stream, 0);
        },
    .ForTermType = NotConcentrator,
});
}  // namespace
