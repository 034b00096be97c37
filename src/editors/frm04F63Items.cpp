/*
 * Collects one meter's data in a dialog, and Commit packs it into a one-meter F63 record that the
 * meter list turns into a row once the dialog is accepted.
 */
#include "editors/frm04F63Items.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "PubDef/Common/SysUtils.h"
#include "PubDef/DataFormat/PubDatFmt.h"
#include "platform/TypedFields.h"

QPointer<TAddAmmeterForm> AddAmmeterForm;

TAddAmmeterForm::TAddAmmeterForm(QWidget* owner)
    : TEditorForm(owner, "TAddAmmeterForm", QStringLiteral("电表资料信息"), 63,
                  {"BitBtn1", QStringLiteral("确 定"), "BitBtn2", QStringLiteral("取 消"), "", {}}) {
    // The order of the combo entries is part of the encoding, since Commit works from their
    // indexes: the sixth meter type has index 5 and is stored as 6, matching its 06H. Reordering
    // or inserting entries changes what is sent.
    Build({Ctl::Combo("CmbType", QStringLiteral("电表类型："),
                      {QStringLiteral("01H：单费率485分表"), QStringLiteral("02H：单费率载波分表"),
                       QStringLiteral("03H：单费率485台区总表"), QStringLiteral("04H：多费率485分表"),
                       QStringLiteral("05H：多费率载波分表"), QStringLiteral("06H：多费率台区总表"),
                       QStringLiteral("07H：单费率脉冲分表"), QStringLiteral("08H：单费率脉冲总表"),
                       QStringLiteral("09H：多费率脉冲分表"), QStringLiteral("0AH：多费率脉冲总表")}),
           Ctl::Edit("EdtAmAddr", QStringLiteral("电表地址：")),
           Ctl::Edit("EdtAddr", QStringLiteral("所属采集器地址：")),
           Ctl::Edit("EdtNo", QStringLiteral("所属采集器端子号：")),
           Ctl::Edit("EdtsTime", QStringLiteral("采集间隔：")),
           Ctl::Edit("EdtBit", QStringLiteral("表位数：")),
           Ctl::Edit("EdtConstant", QStringLiteral("电表常数：")),
           Ctl::Combo("RgUser", QStringLiteral("户标识"), {QStringLiteral("普通户"), QStringLiteral("重点户")}),
           Ctl::Combo("RgCon", QStringLiteral("表计功能"),
                      {QStringLiteral("无拉合闸"), QStringLiteral("具有外置拉合闸"), QStringLiteral("有拉合闸")}),
           Ctl::Combo("Rgstate", QStringLiteral("表计状态"), {QStringLiteral("停用"), QStringLiteral("使用")}),
           Ctl::Combo("RgDl", QStringLiteral("规约类型"), {QStringLiteral("DLT645规约")}),
           Ctl::Group(QStringLiteral("采集数据项"), 2, false, "GBData"),
           Ctl::Check("CheckBox1", QStringLiteral("正向有功数据块")),
           Ctl::Check("CheckBox2", QStringLiteral("正向无功数据块")),
           Ctl::Check("CheckBox3", QStringLiteral("反向有功总电量")),
           Ctl::Check("CheckBox4", QStringLiteral("反向无功总电量")),
           Ctl::Check("CheckBox5", QStringLiteral("A/B/C相电压数据")),
           Ctl::Check("CheckBox6", QStringLiteral("A/B/C电流数据")),
           Ctl::Check("CheckBox7", QStringLiteral("总、A、B、C有功功率数据")),
           Ctl::Check("CheckBox8", QStringLiteral("总、A、B、C功率因数数据")),
           Ctl::EndGroup()});
}

void TAddAmmeterForm::Commit() {
    const TControlValues v = Values();
    // Filled locally and moved into Record at the end, so a refused field leaves the earlier
    // Record untouched.
    TRecord<Afn4F63Layout> r;
    r.SetUint("Count", 1);
    const auto number = [&r](TFieldName<Afn4F63Layout> field, int64_t value) { r.SetUint(field, static_cast<uint64_t>(value)); };
    number("Type", v.Index("CmbType") + 1);
    // Every number within its field: a thirteenth address digit or a constant past two bytes is
    // refused naming the edit, and the dialog stays open with what was typed.
    r.Encode<TDataFormat12Class>(
        "Address", static_cast<uint64_t>(EditWhole(v, "EdtAmAddr", TFieldRange::OfDigits(12), "电表地址")));
    // The slots follow BuildA4F63, not the order of the edits on the dialog: constant, collector,
    // port.
    PutEdit(r, "Number1", v, "EdtConstant", "电表常数");
    PutEdit(r, "Number2", v, "EdtAddr", "所属采集器地址");
    PutEdit(r, "Number3", v, "EdtNo", "所属采集器端子号");
    // Four choices share one byte: RgUser in bit 7, RgCon in bits 5-6, Rgstate in bits 3-4, RgDl
    // in bits 0-2. The masks keep each index inside its own bits. With 重点户, 具有外置拉合闸, 使用 and
    // DLT645规约 the indexes are 1, 1, 1 and 0, giving 0x80 + 0x20 + 0x08 = 0xA8.
    number("Flags", ((v.Index("RgUser") & 1) << 7) | ((v.Index("RgCon") & 3) << 5) | ((v.Index("Rgstate") & 3) << 3) |
                        (v.Index("RgDl") & 7));
    // Box names count from 1 and bits from 0: ticking CheckBox1 and CheckBox5 sets bits 0 and 4.
    for (int bit = 0; bit < 8; ++bit)
        if (v.Checked("CheckBox" + std::to_string(bit + 1))) r.SetBit("Number4", static_cast<unsigned>(bit), true);
    PutEdit(r, "Number5", v, "EdtsTime", "采集间隔");
    PutEdit(r, "Number6", v, "EdtBit", "表位数");
    Record = std::move(r);
}
